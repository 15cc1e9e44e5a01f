// The image of the workspace as it is now, saved to a temporary file that
// is read back and removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wsimage/wsfile.h"

// The bytes of the saved image; empty when it could not be saved.
inline std::vector<uint8_t> savedimage(const char* name) {
    const std::string file = testing::TempDir() + name;
    std::vector<uint8_t> image;
    if (wssave(file.c_str(), IK_WS) != 0) return image;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        for (int c; (c = std::fgetc(in)) != EOF;) image.push_back(uint8_t(c));
        std::fclose(in);
    }
    std::remove(file.c_str());
    return image;
}
