// Icon and cursor files written by the tests: one image of size × size
// 32-bit pixels all of one colour, with an empty AND mask.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

// A size × size icon file of pixels all of colour c, or a cursor file with
// its hot spot at (7, 3), written at path: whether it was.
inline bool writeiconfile(const char* path, bool cursor, uint32_t c, uint32_t size = 16) {
    std::string b;
    auto put16 = [&b](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&b](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    const uint32_t pixels = size * size * 4, mask = size * ((size + 31) / 32 * 4), all = 40 + pixels + mask;
    put16(0), put16(cursor ? 2 : 1), put16(1);
    b += char(size & 255), b += char(size & 255), b += char(0), b += char(0);
    put16(cursor ? 7 : 1), put16(cursor ? 3 : 32), put32(all), put32(6 + 16);
    put32(40), put32(size), put32(2 * size), put16(1), put16(32), put32(0), put32(pixels + mask);
    put32(0), put32(0), put32(0), put32(0);
    for (uint32_t i = 0; i < size * size; i++) put32(c);
    b.append(mask, '\0');
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && written;
}

// Such an icon file of colour c named name in the temporary folder: its
// path, empty when it could not be written.
inline std::string tempiconfile(const char* name, uint32_t c) {
    char dir[260];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + name;
    return writeiconfile(path.c_str(), false, c) ? path : std::string();
}
