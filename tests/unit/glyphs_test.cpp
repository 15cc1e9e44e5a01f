// Caption-button glyphs: their lines at each display scale, the numbers that
// are no glyph, and the quarter-turn transforms about the box's centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apltest.h"
#include "controls/glyphs.h"
#include "guiobj/coords.h"

namespace {

// The walk as text: "m x,y" for a move, "l x,y" for a line.
std::string walktext(int32_t glyph, FrameBox r, int32_t inset, int32_t w, bool* drawn) {
    std::string s;
    *drawn = glyph_walk(glyph, r, inset, w,
                        [](void* c, const FrameStep& st) {
                            std::string& t = *static_cast<std::string*>(c);
                            if (!t.empty()) t += ' ';
                            t += (st.line ? "l " : "m ") + std::to_string(st.x) + "," + std::to_string(st.y);
                            EXPECT_EQ(st.pen, FP_CURRENT);
                        },
                        &s);
    return s;
}

struct GlyphCase {
    const char* what;
    int32_t glyph, inset, w;
    const char* walk;
};

const GlyphCase glyphcases[] = {
    {"close at 100 percent", GLYPH_CLOSE, 4, 1, "m 4,4 l 12,12 m 12,4 l 4,12"},
    {"close at 200 percent", GLYPH_CLOSE, 8, 2, "m 8,8 l 8,8 m 8,8 l 8,8"},
    {"minimise", GLYPH_MINIMISE, 4, 1, "m 4,12 l 12,12 m 12,11 l 4,11"},
    {"maximise", GLYPH_MAXIMISE, 4, 1, "m 4,4 l 12,4 m 12,5 l 4,5 l 4,12 l 12,12 l 12,4"},
    {"restore", GLYPH_RESTORE, 4, 1, "m 6,4 l 12,4 l 12,10 m 4,6 l 10,6 l 10,12 l 4,12 l 4,6"},
    {"restore with a wide pen", GLYPH_RESTORE, 4, 2, "m 6,4 l 12,4 l 12,10 m 4,7 l 9,7 l 9,12 l 4,12 l 4,7"},
    {"glyph 0", 0, 4, 1, ""},
    {"glyph 5", 5, 4, 1, ""},
    {"a negative glyph", -3, 4, 1, ""},
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, DrawsItsLinesInsideTheBox) {
    const GlyphCase& c = GetParam();
    bool drawn = false;
    EXPECT_EQ(walktext(c.glyph, {0, 0, 16, 16}, c.inset, c.w, &drawn), c.walk);
    EXPECT_EQ(drawn, c.walk[0] != 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Glyphs, ::testing::ValuesIn(glyphcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// The scale the glyph pen and inset follow.
class GlyphScale : public ::testing::Test {
protected:
    CoordScale saved = coordscale;
    void TearDown() override { coordscale = saved; }
};

TEST_F(GlyphScale, PenIsOnePixelUpTo150PercentAndTwoAt200) {
    const struct {
        int mode;
        int32_t percent, width, inset;
    } rows[] = {{0, 200, 1, 4}, {1, 100, 1, 4}, {1, 150, 1, 6}, {1, 200, 2, 8}};
    for (const auto& r : rows) {
        coordscale = CoordScale{r.mode, r.percent};
        EXPECT_EQ(glyph_penwidth(), r.width) << r.mode << " " << r.percent;
        EXPECT_EQ(coord_scalepx(4), r.inset) << r.mode << " " << r.percent;
    }
}

// A point through the transform.
void apply(const float m[6], float x, float y, float* ox, float* oy) {
    *ox = x * m[0] + y * m[2] + m[4];
    *oy = x * m[1] + y * m[3] + m[5];
}

TEST(GlyphTurns, QuarterTurnsKeepTheCentreAndTurnTheTopEdgeClockwise) {
    FrameBox r{10, 20, 26, 36};   // centre (18, 28)
    // where the box's top-centre point (18, 20) goes, by the count of turns
    const struct {
        int32_t turns;
        float x, y;
    } rows[] = {{1, 26, 28}, {2, 18, 36}, {3, 10, 28}};
    for (const auto& t : rows) {
        float m[6], x, y;
        ASSERT_EQ(glyph_xform(t.turns, r, m), GX_SET) << t.turns;
        apply(m, 18, 28, &x, &y);
        EXPECT_FLOAT_EQ(x, 18) << t.turns;
        EXPECT_FLOAT_EQ(y, 28) << t.turns;
        apply(m, 18, 20, &x, &y);
        EXPECT_FLOAT_EQ(x, t.x) << t.turns;
        EXPECT_FLOAT_EQ(y, t.y) << t.turns;
    }
    float m[6];
    EXPECT_EQ(glyph_xform(0, r, m), GX_NONE);
    EXPECT_EQ(glyph_xform(4, r, m), GX_MODEONLY);
    EXPECT_EQ(glyph_xform(-1, r, m), GX_MODEONLY);
}

TEST(GlyphTurns, MaximiseTurnedOnceHasItsDoubleEdgeOnTheRight) {
    float m[6];
    ASSERT_EQ(glyph_xform(1, {0, 0, 16, 16}, m), GX_SET);
    std::vector<FrameStep> steps;
    glyph_walk(GLYPH_MAXIMISE, {0, 0, 16, 16}, 4, 1,
               [](void* c, const FrameStep& s) { static_cast<std::vector<FrameStep>*>(c)->push_back(s); }, &steps);
    ASSERT_EQ(steps.size(), 7u);
    // the two top lines become columns at x 12 and 11 from y 4 to 12
    const float want[4][2] = {{12, 4}, {12, 12}, {11, 12}, {11, 4}};
    for (int i = 0; i < 4; i++) {
        float x, y;
        apply(m, float(steps[size_t(i)].x), float(steps[size_t(i)].y), &x, &y);
        EXPECT_FLOAT_EQ(x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(y, want[i][1]) << i;
    }
}

}  // namespace
