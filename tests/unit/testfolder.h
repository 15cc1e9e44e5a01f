// A folder of its own for a test's files, emptied when made and removed
// when dropped, with the few file steps the file tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"

struct TestFolder {
    std::filesystem::path dir;

    // A fresh folder named after prefix and the running test.
    void make(const std::string& prefix) {
        dir = std::filesystem::path(
            owntemp(prefix + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void drop() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string file(const char* name) const { return (dir / name).string(); }
    // Bytes as the characters of the same codes.
    static std::u32string wide(const std::string& s) {
        std::u32string w;
        for (char c : s) w += char32_t(uint8_t(c));
        return w;
    }
    static void put(const std::string& f, const std::string& bytes) {
        std::ofstream o(f, std::ios::binary);
        o << bytes;
    }
    // The file's bytes, "(none)" when it cannot be read.
    static std::string get(const std::string& f) {
        std::ifstream i(f, std::ios::binary);
        if (!i) return "(none)";
        std::ostringstream s;
        s << i.rdbuf();
        return s.str();
    }
};
