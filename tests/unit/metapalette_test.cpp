// The palette of a metafile's pens and brushes: black first, each colour
// once in the order made, 256 at most, and records too short for a colour.
#include "graphics/metapalette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record of the given function with colour c at byte at, bytes long.
std::vector<uint8_t> record(uint16_t fn, size_t at, uint32_t c, size_t bytes) {
    std::vector<uint8_t> r(bytes, 0);
    r[0] = uint8_t(bytes / 2);
    r[4] = uint8_t(fn), r[5] = uint8_t(fn >> 8);
    for (int i = 0; i < 4 && at + size_t(i) < bytes; i++) r[at + size_t(i)] = uint8_t(c >> (8 * i));
    return r;
}

TEST(MetaPalette, PensAndBrushesAddTheirColoursOnce) {
    MetaPalette p;
    metapalette_start(&p);
    auto add = [&p](const std::vector<uint8_t>& r) { metapalette_record(&p, r.data(), r.size()); };
    add(record(0x02FA, 12, 0x0000FF, 16));      // a red pen
    add(record(0x02FC, 8, 0x00FF00, 14));       // a green brush
    add(record(0x02FC, 8, 0x020000FF, 14));     // red again, whatever the flag byte
    add(record(0x02FA, 12, 0x000000, 16));      // black is there from the start
    add(record(0x0418, 8, 0xFF0000, 20));       // a rectangle takes no colour
    add(record(0x02FA, 12, 0xFF0000, 14));      // too short for the colour
    add(record(0x02FC, 8, 0x123456, 10));
    ASSERT_EQ(p.count, 3);
    EXPECT_EQ(p.colour[0], 0u);
    EXPECT_EQ(p.colour[1], 0x0000FFu);
    EXPECT_EQ(p.colour[2], 0x00FF00u);
}

TEST(MetaPalette, StopsAt256Entries) {
    MetaPalette p;
    metapalette_start(&p);
    for (uint32_t i = 1; i <= 300; i++) {
        std::vector<uint8_t> r = record(0x02FC, 8, i, 14);
        metapalette_record(&p, r.data(), r.size());
    }
    EXPECT_EQ(p.count, 256);
    EXPECT_EQ(p.colour[255], 255u) << "the first 255 colours after black";
}

}  // namespace
