// A character grid that frame walks are drawn on by the device's line rule
// (start covered, end not): one letter per pen, H highlight, S shadow, F
// frame, C face, P the pen selected before, '.' nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frames.h"

namespace {

struct Grid {
    int32_t w, h;
    std::vector<std::string> rows;
    int32_t x = 0, y = 0;
    int32_t offgrid = 0;   // pixels that fell outside the grid
    Grid(int32_t width, int32_t height) : w(width), h(height), rows(size_t(height), std::string(size_t(width), '.')) {}
    void plot(int32_t px, int32_t py, char c) {
        if (px < 0 || py < 0 || px >= w || py >= h) offgrid++;
        else rows[size_t(py)][size_t(px)] = c;
    }
    std::string text() const {
        std::string s;
        for (const std::string& r : rows) s += r + "\n";
        return s;
    }
};

void sink(void* ctx, const FrameStep& s) {
    Grid& g = *static_cast<Grid*>(ctx);
    if (s.line) {
        ASSERT_TRUE(s.x == g.x || s.y == g.y) << "frames draw only straight lines";
        char c = "HSFCP"[s.pen];
        int32_t dx = (s.x > g.x) - (s.x < g.x), dy = (s.y > g.y) - (s.y < g.y);
        for (int32_t px = g.x, py = g.y; px != s.x || py != s.y; px += dx, py += dy) g.plot(px, py, c);
    }
    g.x = s.x, g.y = s.y;
}

}  // namespace
