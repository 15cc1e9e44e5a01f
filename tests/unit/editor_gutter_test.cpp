// The gutter columns of editor windows: the column sets kept in the settings,
// switching a column for every window of a type, the columns' pixel places
// for clicks, tooltips and painting, and the window calls they make.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "editfixture.h"
#include "editor/editdisp.h"
#include "editor/gutter.h"
#include "editor/jwm.h"

namespace {

std::vector<std::string> gcalls;

std::string rect(const GutterRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class EditorGutter : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        gcalls.clear();
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        for (int i = 0; guttercolumns[i].id; i++) saved[i] = guttercolumns[i];
        setenv("INIFILE", "/nonexistent/quorel-gutter/settings", 1);
        regbasereset();
        guttersvc = GutterService{};
        guttersvc.cellwidth = [](W) { return 8; };
        guttersvc.clientheight = [](W) { return 100; };
        guttersvc.invalidaterect = [](W h, const GutterRect* r) {
            gcalls.push_back("invalidate " + std::to_string(h) + " " + rect(*r));
        };
        guttersvc.writesetting = [](const char16_t* n, const char16_t* t) {
            gcalls.push_back("write " + u8(std::u32string(n, n + std::char_traits<char16_t>::length(n))) + "=" +
                             u8(std::u32string(t, t + std::char_traits<char16_t>::length(t))));
            return true;
        };
        E()->cols = 40;
    }
    void TearDown() override {
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        for (int i = 0; guttercolumns[i].id; i++) guttercolumns[i] = saved[i];
        guttersvc = GutterService{};
        unsetenv("EDITOR_COLUMNS_FUNCTION");
        unsetenv("INIFILE");
        regbasereset();
        EditWindowFixture::TearDown();
    }
    static GutterColumn* column(int32_t id) {
        for (GutterColumn* c = guttercolumns; c->id; c++)
            if (c->id == id) return c;
        return nullptr;
    }
    static void showonly(uint32_t type, std::initializer_list<int32_t> ids) {
        uint32_t bits = 1u << GC_TEXT;
        for (int32_t id : ids) bits |= 1u << id;
        edittypes[edittype_row(type)].columns = bits;
    }
    uint32_t columns[EDITTYPES];
    GutterColumn saved[16];
};

// ---- the column sets in the settings ----------------------------------------------------------------

struct LoadCase {
    const char* name;
    uint32_t type;
    const char* setting;   // Editor\Columns\Function, null: absent
    uint32_t bits;
};
class EditorGutterLoad : public EditorGutter, public testing::WithParamInterface<LoadCase> {};

TEST_P(EditorGutterLoad, TheSetOfAnEditTypeComesFromItsSettingWithTheTextAlwaysIn) {
    const LoadCase& c = GetParam();
    if (c.setting) setenv("EDITOR_COLUMNS_FUNCTION", c.setting, 1);
    EXPECT_EQ(edittype_loadcolumns(c.type), c.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorGutterLoad,
    testing::Values(LoadCase{"FunctionDefault", EDT_FUNCTION, nullptr, 0x3a},
                    LoadCase{"FunctionZeroStillShowsText", EDT_FUNCTION, "0", 0x10},
                    LoadCase{"FunctionLineNumbers", EDT_FUNCTION, "62", 0x3e},
                    LoadCase{"EmptyIsTheDefault", EDT_FUNCTION, "", 0x3a},
                    LoadCase{"ArrayDefault", EDT_CHARARRAY, "0", 0x10},
                    LoadCase{"NativeFileDefault", EDT_NATIVEFILE, nullptr, 0x10},
                    LoadCase{"NamespaceDefault", EDT_NAMESPACE, nullptr, 0x17a},
                    LoadCase{"MultipleDefault", EDT_MULTIPLE, nullptr, 0x17a},
                    LoadCase{"SessionTextOnly", EDT_SESSION, nullptr, 0x10},
                    LoadCase{"UnknownTextOnly", EDT_UNKNOWN, nullptr, 0x10}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorGutter, SavingWritesTheDecimalSetUnlessTheSettingsAreReadOnly) {
    edittype_savecolumns(EDT_CLASS, 0x17a);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"write Editor\\Columns\\Class=378"}));
    guttersvc.settingsreadonly = [] { return true; };
    edittype_savecolumns(EDT_CLASS, 0x10);
    EXPECT_EQ(gcalls.size(), 1u);
}

// ---- switching ----------------------------------------------------------------------------------------

TEST_F(EditorGutter, SwitchingLineNumbersOnInOneFunctionWindowShowsThemInEvery) {
    showonly(EDT_FUNCTION, {});
    settexts(std::vector<std::u32string>(13, U"x"));
    int32_t id = bind(JK_EDITOR);
    ProtectedLocal other;
    protpush(&other, A(editobj_new(EDT_FUNCTION)));
    EXPECT_FALSE(gutter_shown(&other.pocket, GC_LINENUMBERS));
    EXPECT_EQ(u8(std::u32string(jedit_displayline(ref(), 0, JK_EDITOR, 0)->chars, 3)), "x  ");
    gutter_toggle(GC_LINENUMBERS, jwm_indexbyid(id), -1);
    EXPECT_TRUE(gutter_shown(&other.pocket, GC_LINENUMBERS));
    EXPECT_FALSE(gutter_off(GC_LINENUMBERS, 101));
    const DisplayLine* d = jedit_displayline(ref(), 0, JK_EDITOR, 0);
    EXPECT_EQ(u8(std::u32string(d->chars, d->chars + 4)), "[0] ");
    d = jedit_displayline(ref(), 12, JK_EDITOR, 0);
    EXPECT_EQ(u8(std::u32string(d->chars, d->chars + 5)), "[12] ");
    // the column from its left edge to the window's right edge, and the setting
    EXPECT_EQ(gcalls, (std::vector<std::string>{"write Editor\\Columns\\Function=20", "invalidate 101 0,0-320,100"}));
    gutter_toggle(GC_LINENUMBERS, jwm_indexbyid(id), 0);
    EXPECT_TRUE(gutter_off(GC_LINENUMBERS, 101));
    protdrop(&other);
}

TEST_F(EditorGutter, TheTreeBitOnlyChangesTheSet) {
    showonly(EDT_NAMESPACE, {});
    E()->edittype = EDT_NAMESPACE;
    int32_t id = bind(JK_EDITOR);
    gutter_toggle(GC_TREE, jwm_indexbyid(id), 1);
    EXPECT_EQ(edittypes[edittype_row(EDT_NAMESPACE)].columns, 0x110u);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"write Editor\\Columns\\Namespace=272"})) << "nothing to repaint";
}

TEST_F(EditorGutter, SwitchingTheOutlineOffShowsFoldedLinesAgain) {
    settexts({U"a", U"b", U"c"});
    eline(ref(), 1)->fold = 2;
    int32_t id = bind(JK_EDITOR);
    int32_t heard = 0;
    static int32_t* seen;
    seen = &heard;
    column(GC_BYTECODE)->onoff = [](W*, int32_t on) { *seen = 10 + on; };
    gutter_toggle(GC_OUTLINE, jwm_indexbyid(id), 1);
    EXPECT_EQ(eline(ref(), 1)->fold, 2) << "switched on: folds stay";
    gutter_toggle(GC_OUTLINE, jwm_indexbyid(id), 0);
    EXPECT_EQ(eline(ref(), 1)->fold, 0);
    gutter_toggle(GC_BYTECODE, jwm_indexbyid(id), 1);
    EXPECT_EQ(heard, 11) << "the column hears its new state";
}

// ---- widths and places in pixels ------------------------------------------------------------------------

struct WidthCase {
    const char* name;
    int lines;
    int32_t pixels;
};
class EditorGutterWidth : public EditorGutter, public testing::WithParamInterface<WidthCase> {};

TEST_P(EditorGutterWidth, FunctionLineNumbersWidenWithTheLineCount) {
    showonly(EDT_FUNCTION, {GC_FNLINENUMBERS});
    settexts(std::vector<std::u32string>(size_t(GetParam().lines), U"x"));
    bind(JK_EDITOR);
    EXPECT_EQ(gutter_charwidth(101, GC_FNLINENUMBERS), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Lines, EditorGutterWidth,
                         testing::Values(WidthCase{"Ten", 10, 32}, WidthCase{"Eleven", 11, 40},
                                         WidthCase{"AHundredAndOne", 101, 48}),
                         [](const auto& i) { return std::string(i.param.name); });

struct HitCase {
    const char* name;
    int32_t x;
    int32_t id, origin;
};
class EditorGutterHit : public EditorGutter, public testing::WithParamInterface<HitCase> {};

TEST_P(EditorGutterHit, TheColumnUnderThePointer) {
    // line numbers 4, outline 2, text 33, right marker 1: 8 pixels a cell
    showonly(EDT_FUNCTION, {GC_LINENUMBERS, GC_OUTLINE, GC_RIGHTMARK});
    bind(JK_EDITOR);
    int32_t origin = -1;
    const GutterColumn* c = gutter_hit(101, GetParam().x, &origin);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, GetParam().id);
    EXPECT_EQ(origin, GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(Places, EditorGutterHit,
                         testing::Values(HitCase{"LineNumbers", 0, GC_LINENUMBERS, 0},
                                         HitCase{"LastPixelOfNumbers", 31, GC_LINENUMBERS, 0},
                                         HitCase{"HiddenColumnsTakeNoRoom", 32, GC_OUTLINE, 32},
                                         HitCase{"Text", 48, GC_TEXT, 48},
                                         HitCase{"RightMarker", 312, GC_RIGHTMARK, 312},
                                         HitCase{"BeyondAllGoesToTheLast", 5000, GC_RIGHTMARK, 312}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorGutter, AClickGoesToTheColumnUnderItWhenItTakesThatKind) {
    showonly(EDT_FUNCTION, {GC_OUTLINE, GC_RIGHTMARK});
    bind(JK_EDITOR);
    column(GC_OUTLINE)->click = [](W* ref, W hwnd, int32_t x, int32_t y, int32_t origin) {
        gcalls.push_back("click " + std::to_string(hwnd) + " " + std::to_string(x) + "," + std::to_string(y) +
                         " from " + std::to_string(origin) + " lines " + std::to_string(eo(ref)->linecount));
        return int32_t(1);
    };
    EXPECT_EQ(gutter_click(101, 9, 20, -1), GC_OUTLINE);
    EXPECT_EQ(gutter_click(101, 9, 20, GC_MARKS), 0) << "only the marks column asked for";
    EXPECT_EQ(gutter_click(101, 30, 20, -1), 0) << "the text has no handler here";
    EXPECT_EQ(gcalls, (std::vector<std::string>{"click 101 9,20 from 0 lines 1"}));
    GutterRect r;
    gutter_rect(101, GC_TEXT, &r);
    EXPECT_EQ(rect(r), "16,0-312,100");
}

TEST_F(EditorGutter, ToolsCoverEachColumnAndHiddenOnesAreEmpty) {
    showonly(EDT_FUNCTION, {GC_OUTLINE});
    bind(JK_EDITOR);
    guttersvc.removetool = [](W, W, int32_t id) { gcalls.push_back("remove " + std::to_string(id)); };
    guttersvc.addtool = [](W t, W, int32_t id, const GutterRect* r) {
        gcalls.push_back("add " + std::to_string(t) + " " + std::to_string(id) + " " + rect(*r));
    };
    gutter_tooltips(101, 7);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"remove 2", "add 7 2 0,0-0,0", "remove 6", "add 7 6 0,0-0,0",
                                                "remove 1", "add 7 1 0,0-0,0", "remove 3", "add 7 3 0,0-16,100",
                                                "remove 7", "add 7 7 0,0-0,0", "remove 4", "add 7 4 16,0-320,100",
                                                "remove 5", "add 7 5 0,0-0,0"}));
    gcalls.clear();
    column(GC_OUTLINE)->tooltip = [](W, int32_t x, W line, void*) {
        gcalls.push_back("tip " + std::to_string(x) + " " + std::to_string(line));
    };
    gutter_tooltip(101, 3, 5, nullptr, GUTTER_TIPTEXT);
    gutter_tooltip(101, 3, 5, nullptr, -520);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"tip 3 5"})) << "only a request for text";
}

TEST_F(EditorGutter, PaintingMovesToEachShownColumnWithItsSeparators) {
    showonly(EDT_FUNCTION, {GC_MARKS, GC_OUTLINE});
    column(GC_MARKS)->width = [](W*) { return W(2); };
    column(GC_OUTLINE)->paint = [](W, void*) { gcalls.push_back("paint outline"); };
    column(GC_OUTLINE)->paintline = [](W, void*, W line, const void*) {
        gcalls.push_back("line " + std::to_string(line));
    };
    bind(JK_EDITOR);
    guttersvc.saveorigin = [](void*, int32_t x) { gcalls.push_back("origin " + std::to_string(x)); };
    guttersvc.restore = [](void*) { gcalls.push_back("restore"); };
    guttersvc.separator = [](void*, int32_t x, int32_t h) {
        gcalls.push_back("separator " + std::to_string(x) + " " + std::to_string(h));
    };
    guttersvc.textcolour = [](void*, const uint8_t*) { gcalls.push_back("colour"); };
    gutter_paint(101, nullptr);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"origin 0", "separator 14 100", "separator -1 100", "restore",
                                                "origin 16", "paint outline", "restore", "origin 32", "restore"}));
    gcalls.clear();
    gutter_paintline(101, nullptr, 4, nullptr);
    EXPECT_EQ(gcalls, (std::vector<std::string>{"colour", "origin 16", "line 4", "restore"}));
}

}  // namespace
