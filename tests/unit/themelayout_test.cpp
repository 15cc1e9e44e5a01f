// The state numbers and layouts of the themed drawing, and the header
// style that I-beam 2033 switches.
#include <gtest/gtest.h>

#include "controls/themelayout.h"

namespace {

TEST(ThemeLayout, StateNumbers) {
    struct Case {
        bool a, b;
        int32_t push, check, combo, edit;   // push (pressed, hot), check (checked, hot), combo (enabled, hot), edit (hot, focused)
    };
    const Case cases[] = {{false, false, 1, 1, 4, 1}, {false, true, 2, 2, 2, 3}, {true, false, 3, 5, 1, 2},
                          {true, true, 2, 6, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(themestate_push(c.a, c.b), c.push) << c.a << c.b;
        EXPECT_EQ(themestate_check(c.a, c.b), c.check) << c.a << c.b;
        EXPECT_EQ(themestate_combo(c.a, c.b), c.combo) << c.a << c.b;
        EXPECT_EQ(themestate_edit(c.a, c.b), c.edit) << c.a << c.b;
    }
}

// Inside a 4-pixel margin: the 17-pixel glyph on the left (None, Right),
// on the right (Left), or sharing the whole rectangle with the caption.
TEST(ThemeLayout, CheckGlyphAndCaptionByAlignment) {
    struct Case {
        int32_t align;
        FrameBox glyph, text;
    };
    const FrameBox r{10, 5, 110, 25};
    const Case cases[] = {
        {ALIGN_NONE, {14, 5, 31, 25}, {32, 5, 106, 25}},  {ALIGN_RIGHT, {14, 5, 31, 25}, {32, 5, 106, 25}},
        {ALIGN_LEFT, {89, 5, 106, 25}, {14, 5, 88, 25}},  {ALIGN_TOP, {14, 5, 106, 25}, {14, 5, 106, 25}},
        {ALIGN_CENTER, {14, 5, 106, 25}, {14, 5, 106, 25}}, {ALIGN_CENTRE, {14, 5, 106, 25}, {14, 5, 106, 25}},
    };
    for (const Case& c : cases) {
        CheckLayout l = themecheck_layout(r, c.align);
        auto same = [](FrameBox a, FrameBox b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(l.glyph, c.glyph)) << "align " << c.align << ": glyph " << l.glyph.left << ".." << l.glyph.right;
        EXPECT_TRUE(same(l.text, c.text)) << "align " << c.align << ": text " << l.text.left << ".." << l.text.right;
    }
    // aligned Left: the box 4 pixels in from the right edge, the text ending 22 from it
    CheckLayout left = themecheck_layout(r, ALIGN_LEFT);
    EXPECT_EQ(r.right - left.glyph.right, 4);
    EXPECT_EQ(r.right - left.text.right, 22);
}

// The style starts at 1; only 0, 1 and 2 change it; each change answers
// the style before.  After version 6.0 style 1 adds a pixel to the height,
// style 2 the edge line.
TEST(ThemeLayout, HeaderStyleSwitchAndItsRectangles) {
    int32_t start = headerstyle_swap(-1);
    ASSERT_EQ(start, headerstyle_now());
    headerstyle_swap(1);
    const FrameBox r{0, 0, 50, 20};
    struct Step {
        int32_t set, was, now;
        int32_t bottom60, bottomlater;
        bool linelater;
    };
    const Step steps[] = {{7, 1, 1, 21, 22, false}, {0, 1, 0, 21, 21, false}, {-1, 0, 0, 21, 21, false},
                          {2, 0, 2, 21, 21, true},  {3, 2, 2, 21, 21, true},  {1, 2, 1, 21, 22, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(headerstyle_swap(s.set), s.was) << "set " << s.set;
        EXPECT_EQ(headerstyle_now(), s.now);
        EXPECT_EQ(headeritem_rect(r, false).right, 51);
        EXPECT_EQ(headeritem_rect(r, false).bottom, s.bottom60) << "set " << s.set;
        EXPECT_EQ(headeritem_rect(r, true).bottom, s.bottomlater) << "set " << s.set;
        EXPECT_FALSE(headeritem_edgeline(false));
        EXPECT_EQ(headeritem_edgeline(true), s.linelater) << "set " << s.set;
    }
    headerstyle_swap(start);
}

TEST(Frames, EffectiveEdgeStyle) {
    EXPECT_EQ(edgestyle_eff(EDGE_DEFAULT, 2, true), EDGE_NONE);
    EXPECT_EQ(edgestyle_eff(EDGE_DEFAULT, 1, false), EDGE_NONE);
    EXPECT_EQ(edgestyle_eff(EDGE_RECESS, 2, true), EDGE_NONE) << "a Button's Recess";
    EXPECT_EQ(edgestyle_eff(EDGE_RECESS, 11, true), EDGE_RECESS) << "a Group's Recess";
    EXPECT_EQ(edgestyle_eff(EDGE_RECESS, 1, false), EDGE_RECESS) << "a Form's";
    EXPECT_EQ(edgestyle_eff(EDGE_GROOVE, 2, true), EDGE_GROOVE);
}

}  // namespace
