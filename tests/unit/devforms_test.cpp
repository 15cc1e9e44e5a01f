// The development forms' arithmetic: flags, titles, the cascade, the fit in
// whole cells, the children's places, status parts and variants, the ruler,
// kept show states and the save question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "appshell/devforms.h"
#include "appshell/w3task.h"
#include "memory/pockutil.h"
#include "state/threadfns.h"
#include "threadfixture.h"

namespace {

// Settings given through the environment for one test, gone after it.
class DevFormSettings : public testing::Test {
protected:
    void TearDown() override {
        for (const char* n : used) unsetenv(n);
        editonlyflag_standin = false;
    }
    void set(const char* name, const char* value) {
        setenv(name, value, 1);
        used.push_back(name);
    }
    std::vector<const char*> used;
};

TEST_F(DevFormSettings, OpeningFlagsFollowVentroModeAndEditorOnly) {
    EXPECT_EQ(formopenflags(DF_NOFOCUS), DF_NOFOCUS);
    set("VentroMode", "1");
    EXPECT_EQ(formopenflags(DF_TREE), DF_TREE | DF_UNDOCKED);
    set("VentroMode", "0");
    editonlyflag_standin = true;
    EXPECT_EQ(formopenflags(0), DF_EDITONLY | DF_UNDOCKED);
}

TEST_F(DevFormSettings, EditorOnlyFromTheCommandLine) {
    // found when the items are built, once
    const char16_t* items[] = {u"ws", u"-EDITONLY"};
    setcmditems(2, items);
    EXPECT_TRUE(editonly_standin());
    const char16_t* others[] = {u"-EDITONLYX", u"-EDITONLY=1", u"-editonly"};
    setcmditems(3, others);
    EXPECT_FALSE(editonly_standin()) << "only the word itself, not a setting";
    setcmditems(0, nullptr);
    EXPECT_FALSE(editonly_standin());
}

TEST_F(DevFormSettings, CascadeInCellsByKind) {
    struct Case {
        int kind;
        FormCascade want;
    };
    // defaults: first form at 0 0, each next 3 cells right and 3 down
    for (Case c : {Case{DW_TRACER, {0, 0, 24, 48}}, Case{DW_EDITOR, {0, 0, 24, 48}}}) {
        FormCascade f = formcascade(c.kind, 8, 16);
        EXPECT_EQ(f.firstx, c.want.firstx);
        EXPECT_EQ(f.firsty, c.want.firsty);
        EXPECT_EQ(f.stepx, c.want.stepx) << c.kind;
        EXPECT_EQ(f.stepy, c.want.stepy) << c.kind;
    }
    set("trace_offset_x", "5");
    set("trace_first_y", "2");
    set("edit_first_x", "4");
    FormCascade t = formcascade(DW_TRACER, 8, 16), e = formcascade(DW_EDITOR, 8, 16);
    EXPECT_EQ(t.stepx, 40);
    EXPECT_EQ(t.firsty, 32);
    EXPECT_EQ(t.firstx, 0);
    EXPECT_EQ(e.firstx, 32);
    EXPECT_EQ(e.stepx, 24);
}

// A layout whose text window is the form less a frame, less a stray pixel
// row or column when asked, and no smaller than a minimum form.
struct Layout {
    int framew, frameh, extraw, extrah, minw, minh;
    int calls;
};
void laidout(void* ctx, int w, int h, int* tw, int* th) {
    auto* l = static_cast<Layout*>(ctx);
    l->calls++;
    *tw = std::max(w, l->minw) - l->framew + l->extraw;
    *th = std::max(h, l->minh) - l->frameh + l->extrah;
}

TEST(FormFit, CorrectsInWholeCells) {
    struct Case {
        const char* what;
        Layout layout;
        int w, h, wantw, wanth, maxw, maxh;
        int endw, endh;
    };
    const Case cases[] = {
        {"exact", {10, 40, 0, 0, 0, 0, 0}, 650, 440, 640, 400, 2000, 2000, 650, 440},
        // a text window one pixel too wide or high (a frame that changed as the
        // form moved) shrinks the form by a cell and grows it back, still one
        // over: the last step takes the pixel off
        {"one too wide", {10, 40, 1, 1, 0, 0, 0}, 650, 440, 640, 400, 2000, 2000, 649, 439},
        {"shrinks", {10, 40, 0, 0, 0, 0, 0}, 666, 472, 640, 400, 2000, 2000, 650, 440},
        // whole cells also from a start that is not a whole number of cells away
        {"grows", {10, 40, 0, 0, 0, 0, 0}, 500, 300, 640, 400, 2000, 2000, 650, 440},
        // growing stops at the virtual screen
        {"screen bound", {10, 40, 0, 0, 0, 0, 0}, 500, 300, 640, 400, 530, 340, 532, 348},
        // a form that cannot get smaller does not hold the loop
        {"minimum", {10, 40, 0, 0, 700, 500, 0}, 710, 540, 640, 400, 2000, 2000, -2, -4},
    };
    for (const Case& c : cases) {
        Layout l = c.layout;
        int w = c.w, h = c.h;
        formfit(&w, &h, c.wantw, c.wanth, 8, 16, c.maxw, c.maxh, laidout, &l);
        EXPECT_EQ(w, c.endw) << c.what;
        EXPECT_EQ(h, c.endh) << c.what;
    }
}

TEST(FormRects, ChildrenAroundTheContainer) {
    FormRects r = formrects(600, 400, 22, 30);
    auto eq = [](DevRect a, DevRect b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(eq(r.status, {0, 378, 600, 400}));
    EXPECT_TRUE(eq(r.toolbar, {0, 0, 600, 30}));
    EXPECT_TRUE(eq(r.container, {0, 30, 600, 378}));
    // without bars the container is the whole client area
    EXPECT_TRUE(eq(formrects(600, 400, 0, 0).container, {0, 0, 600, 400}));
    // a client area lower than the bars leaves the container empty, not inverted
    DevRect c = formrects(600, 40, 22, 30).container;
    EXPECT_EQ(c.bottom, c.top);
    DevRect ruler, text;
    containerrects(500, 300, 18, &ruler, &text);
    EXPECT_TRUE(eq(ruler, {0, 0, 500, 18}));
    EXPECT_TRUE(eq(text, {0, 18, 500, 300}));
    containerrects(500, 300, 0, &ruler, &text);
    EXPECT_TRUE(eq(text, {0, 0, 500, 300}));
}

TEST(StatusBar, PartsByParent) {
    int32_t e[3];
    ASSERT_EQ(statusparts(true, 1000, e), 2);
    EXPECT_EQ(e[0], 400);
    EXPECT_EQ(e[1], -1);
    ASSERT_EQ(statusparts(false, 1000, e), 3);
    EXPECT_EQ(e[0], 400);
    EXPECT_EQ(e[1], 600);
    EXPECT_EQ(e[2], -1);
}

// Narrow parents: the edges stay in order and never negative, and meet the
// wide layout at 800 pixels.
TEST(StatusBar, PartsOfNarrowParents) {
    struct Case {
        bool popup;
        int width;
        int32_t first, second;
    };
    const Case cases[] = {
        {false, 1200, 400, 800}, {false, 800, 400, 400}, {false, 799, 399, 399}, {false, 300, 150, 150},
        {false, 0, 0, 0},        {false, -5, 0, 0},      {true, 300, 300, -1},   {true, 1200, 400, -1},
    };
    for (const Case& c : cases) {
        int32_t e[3] = {};
        int n = statusparts(c.popup, c.width, e);
        EXPECT_EQ(e[0], c.first) << c.width << (c.popup ? " pop-up" : "");
        EXPECT_EQ(e[1], c.second) << c.width << (c.popup ? " pop-up" : "");
        if (n == 3) EXPECT_EQ(e[2], -1);
    }
}

TEST(StatusBar, PositionVariantThatFits) {
    struct Case {
        int widths[4];
        int partw, want;
    };
    const Case cases[] = {
        {{200, 120, 60, 30}, 250, 0},
        {{200, 120, 60, 30}, 200, 1},   // less than, not equal
        {{200, 120, 60, 30}, 61, 2},
        {{200, 120, 60, 30}, 20, 3},    // none fits: the shortest
    };
    for (const Case& c : cases) EXPECT_EQ(statusvariant(c.widths, 4, c.partw), c.want) << c.partw;
    EXPECT_EQ(statusformats(true)[0], 7);
    EXPECT_EQ(statusformats(true)[3], 0);
    EXPECT_EQ(statusformats(false)[0], 15);
    EXPECT_EQ(statusformats(false)[3], 1);
}

TEST(Ruler, TicksAndDragColumns) {
    RulerTick t0 = rulertick(0, 8, 16), t2 = rulertick(2, 8, 16);
    EXPECT_EQ(t0.x, 7);
    EXPECT_EQ(t2.x, 23);
    EXPECT_EQ(t0.y0, 14);
    EXPECT_EQ(t0.y1, 10);
    EXPECT_EQ(rulertick(0, 7, 15).y1, 9);   // 3h/4 in whole pixels
    EXPECT_EQ(rulerticks(100, 8), 12);
    EXPECT_EQ(rulerticks(100, 0), 0);
    struct Case {
        int x, start, want;
    };
    // left of the start column, also by less than a cell, moves nothing
    for (Case c : {Case{40, 16, 3}, Case{16, 16, 0}, Case{13, 16, -1}, Case{0, 16, -1}})
        EXPECT_EQ(rulerdragcolumn(c.x, c.start, 8), c.want) << c.x;
}

TEST(FormState, KeptAndRestored) {
    EXPECT_EQ(formstatekept(true, true, false), -1);
    EXPECT_EQ(formstatekept(false, true, false), 2);
    EXPECT_EQ(formstatekept(false, false, true), 3);
    EXPECT_EQ(formstatekept(false, false, false), 8);
    EXPECT_EQ(formstateshow(false, 0), SHOW_NORMAL);   // nothing kept: shown normally
    EXPECT_EQ(formstateshow(true, -1), SHOW_HIDE);
    EXPECT_EQ(formstateshow(true, 8), SHOW_NORMAL);
    EXPECT_EQ(formstateshow(true, 2), 2);
    EXPECT_EQ(formstateshow(true, 3), 3);
}

int answer;
int asked;
int ask(void*) {
    asked++;
    return answer;
}

TEST_F(DevFormSettings, ConfirmingTheEndOfAnEdit) {
    struct Case {
        const char* setting;
        int command;
        bool changed;
        int answer;
        int want;
        bool asks;
    };
    const Case cases[] = {
        {nullptr, CMD_EP, false, ANSWER_NO, CMD_EP, false},   // unchanged: as given
        {nullptr, CMD_EP, true, ANSWER_NO, CMD_EP, false},    // confirm_fix 0 (default)
        {nullptr, CMD_AB, true, ANSWER_NO, CMD_AB, false},
        {"confirm_close", CMD_AB, true, ANSWER_YES, CMD_EP, true},
        {"confirm_close", CMD_AB, true, ANSWER_NO, CMD_QT, true},
        {"confirm_close", CMD_AB, true, ANSWER_CANCEL, 0, true},
        {"confirm_fix", CMD_EP, true, ANSWER_NO, CMD_QT, true},
        {"confirm_abort", CMD_QT, true, ANSWER_YES, CMD_EP, true},
        {"confirm_abort", CMD_EP, true, ANSWER_YES, CMD_EP, false},   // another command's setting
        {nullptr, -50, true, ANSWER_CANCEL, 0, true},                 // other commands always ask
    };
    for (const Case& c : cases) {
        for (const char* n : {"confirm_close", "confirm_fix", "confirm_abort"}) unsetenv(n);
        if (c.setting) set(c.setting, "1");
        answer = c.answer;
        asked = 0;
        EXPECT_EQ(confirmcommand(c.command, c.changed, ask, nullptr), c.want) << c.setting << " " << c.command;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.setting << " " << c.command;
    }
}

TEST(ChangedPrompt, Text) {
    char16_t buf[200];
    size_t n = changedtext(u"foo - Quorel Vessa-64 - more", buf, 200);
    EXPECT_EQ(std::u16string(buf, n),
              u"The object \"foo\" has changed.\r\nDo you want to save the changes?");
    n = changedtext(u"#.ns.bar", buf, 200);
    EXPECT_EQ(std::u16string(buf), u"The object \"#.ns.bar\" has changed.\r\nDo you want to save the changes?");
    // a small buffer keeps its terminator
    n = changedtext(u"foo", buf, 8);
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::u16string(buf), u"The obj");
}

class FormTitle : public WaitingThreadsWs {
protected:
    void TearDown() override {
        thr_activate(0);
        WaitingThreadsWs::TearDown();
    }
    static std::u16string title(const char16_t* t) {
        char16_t buf[300];
        size_t n = formtitle(t, buf, 300);
        return std::u16string(buf, n);
    }
};

TEST_F(FormTitle, CarriesTheThreadOfAnotherThread) {
    EXPECT_EQ(title(u"foo"), u"foo");   // thread 0: the title alone
    ASSERT_EQ(runquiet(U"t←w&¨1 2 3"), 0u);
    // thread 0 waits a moment: the others start and wait in ⎕TGET
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    thr_activate(3);
    EXPECT_EQ(title(u"foo"), u"foo (Tid:3)");
    // made first: making it may move the thread's record
    W name = A(mkwstr(u"worker"));
    W* t = runningthread();
    W old = t[THR_TNAME];
    t[THR_TNAME] = name;
    if (isref(old)) _relpref(&old);
    EXPECT_EQ(title(u"foo"), u"foo (Tid:3 (worker))");
    // a title of 245 characters or more is left alone
    std::u16string longer(245, u'x');
    EXPECT_EQ(title(longer.c_str()), longer);
    std::u16string shorter(244, u'x');
    EXPECT_EQ(title(shorter.c_str()), shorter + u" (Tid:3 (worker))");
}

}  // namespace
