// Log files byte by byte for the tests: whole files read and written, the
// header and record fields as the file holds them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

inline std::string bytesof(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        std::fclose(f);
    }
    return s;
}

inline void putbytes(const std::string& path, const std::string& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
}

inline std::string w32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string w64(int64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// The 12-byte header: signature with its version, the second word, the count.
inline std::string header(uint8_t version, int32_t second, int32_t count) {
    return std::string("\xAA\x07", 2) + char(version) + '\0' + w32(uint32_t(second)) + w32(uint32_t(count));
}
// A record of 4-byte characters.
inline std::string rec32(const std::u32string& s) {
    std::string r = w32(0x09000009) + w64(int64_t(s.size()));
    for (char32_t c : s) r += w32(c);
    return r;
}
