// What the development forms, toolbar, margins, menus and status line see of
// an editor through the window service: the state of the window, its lines
// with their marks, the columns, search options, the name at the cursor,
// the outline, scrolling and the status texts, each read from a real edit
// object registered in the window table.  A window with no record answers as
// no development window.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/devwin.h"
#include "editfixture.h"
#include "runline.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editopen.h"
#include "editor/editsearch.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "format/textsearch.h"
#include "state/aplerror.h"
#include "state/symtab.h"

namespace {

void* win(intptr_t h) { return reinterpret_cast<void*>(h); }
void* const EDIT = win(101);
void* const OTHER = win(102);
void* const NOWINDOW = win(555);

std::string u16(const char16_t* s) {
    std::u32string t;
    while (s && *s) t += char32_t(*s++);
    return u8(t);
}

class EditorDevWin : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        savedview = editviewsvc;
        savedgutter = guttersvc;
        saveddevwin = devwinsvc;
        savededitdevwin = editdevwinsvc;
        guttersvc.settingsreadonly = [] { return true; };
        editdevwin_init();
    }
    void TearDown() override {
        devwinsvc = saveddevwin;
        editdevwinsvc = savededitdevwin;
        editviewsvc = savedview;
        guttersvc = savedgutter;
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        EditWindowFixture::TearDown();
    }
    void showcolumns(uint32_t type, uint32_t bits) { edittypes[edittype_row(type)].columns = bits; }
    DevWindowInfo info(void* w = EDIT) {
        DevWindowInfo i{};
        EXPECT_TRUE(devwinsvc.info(w, &i));
        return i;
    }
    std::string status(int32_t part, int32_t format = 0, int32_t cap = 256) {
        char16_t buf[256];
        int32_t n = devwinsvc.statustext(EDIT, part, format, buf, cap);
        EXPECT_EQ(buf[n], 0);
        return u16(buf);
    }
    // A second edit object as window handle 102 of kind.
    void second(int32_t kind) {
        protpush(&other, A(editobj_new(EDT_FUNCTION)));
        jwm_newwindow(kind, 0, 0, 0, 0, 0, 102, other.pocket);
    }

    uint32_t columns[EDITTYPES];
    EditViewService savedview;
    GutterService savedgutter;
    DevWindowService saveddevwin;
    EditDevWinService savededitdevwin;
    ProtectedLocal other;
};

// ---- the table ---------------------------------------------------------------------------------

TEST_F(EditorDevWin, TheDisplayEntriesAreFilledAndTheRecordsLeftToTheirOwner) {
    EXPECT_NE(devwinsvc.info, devwinsvc_standin.info);
    EXPECT_NE(devwinsvc.statustext, devwinsvc_standin.statustext);
    EXPECT_EQ(devwinsvc.windowbyid, devwinsvc_standin.windowbyid);
    EXPECT_EQ(devwinsvc.bind, devwinsvc_standin.bind);
    EXPECT_EQ(devwinsvc.docommand, devwinsvc_standin.docommand);
    EXPECT_EQ(devwinsvc.runcode, devwinsvc_standin.runcode);
    EXPECT_EQ(devwinsvc.keptrect, devwinsvc_standin.keptrect);
}

TEST_F(EditorDevWin, AWindowWithNoRecordIsNoDevelopmentWindow) {
    bind(JK_EDITOR);
    numbered(3, 3);
    DevWindowInfo i{};
    DevLine l{};
    DevName n{};
    DevScroll v{}, h{};
    OutlineNode sentinel{};
    OutlineNode* nodes = &sentinel;
    for (void* w : {NOWINDOW, static_cast<void*>(nullptr), win(100)}) {
        EXPECT_FALSE(devwinsvc.info(w, &i));
        EXPECT_FALSE(devwinsvc.line(w, 0, &l));
        EXPECT_FALSE(devwinsvc.currentname(w, &n));
        EXPECT_FALSE(devwinsvc.scrollstate(w, &v, &h));
        EXPECT_EQ(devwinsvc.rowof(w, 0), -1);
        EXPECT_EQ(devwinsvc.outlines(w, &nodes), 0);
        EXPECT_EQ(nodes, nullptr);
        EXPECT_FALSE(devwinsvc.hastree(w));
        char16_t buf[8] = u"xxxxxxx";
        EXPECT_EQ(devwinsvc.statustext(w, 0, 0, buf, 8), 0);
        EXPECT_EQ(buf[0], 0);
        // nothing changes through a window that is none
        devwinsvc.setmarks(w, 1, LF_STOP);
        devwinsvc.togglecolumn(w, MC_LINENUMBERS);
        devwinsvc.setsearch(w, SO_CASE, U"q", 1);
        devwinsvc.scroll(w, 0x115, 3, 0);
    }
    EXPECT_EQ(eline(ref(), 1)->flags & LF_MARKS, 0);
    EXPECT_FALSE(gutter_shown(ref(), GC_LINENUMBERS));
    EXPECT_EQ(jwm_searchmode() & SO_CASE, 0);
    EXPECT_EQ(E()->topline, 0);
    // two windows of no record are ordered by the forms' own records
    EXPECT_EQ(devwinsvc.windoworder(NOWINDOW, win(556)), devwinsvc_standin.windoworder(NOWINDOW, win(556)));
    EXPECT_EQ(devwinsvc.outermosttracer(NOWINDOW), NOWINDOW);
}

// ---- info -----------------------------------------------------------------------------------

TEST_F(EditorDevWin, InfoOfAFunctionEditor) {
    showcolumns(EDT_FUNCTION, 0x3a);
    bind(JK_EDITOR);
    numbered(30, 10);
    E()->topline = 7;
    DevWindowInfo i = info();
    EXPECT_EQ(i.kind, DW_EDITOR);
    EXPECT_EQ(i.edittype, EDT_FUNCTION);
    EXPECT_FALSE(i.readonly);
    EXPECT_EQ(i.columns, mcbit(MC_TSM) | mcbit(MC_OUTLINE) | mcbit(MC_TEXT) | mcbit(MC_LONGLINE));
    EXPECT_FALSE(i.treeview);
    EXPECT_EQ(i.syntax, SYN_NONE);
    EXPECT_FALSE(i.canundo);
    EXPECT_FALSE(i.canredo);
    EXPECT_FALSE(i.selection);
    EXPECT_FALSE(i.innermost);
    EXPECT_FALSE(i.wholescript);
    EXPECT_GT(i.charwidth, 0);
    EXPECT_GT(i.rowheight, 0);
    EXPECT_EQ(i.toprow, 7);
    EXPECT_EQ(i.linenumberwidth, 0);
    // the tree bit is the tree pane, no margin column; line numbers as wide as their column
    showcolumns(EDT_FUNCTION, 0x13e);
    i = info();
    EXPECT_TRUE(i.treeview);
    EXPECT_EQ(i.columns, mcbit(MC_TSM) | mcbit(MC_LINENUMBERS) | mcbit(MC_OUTLINE) | mcbit(MC_TEXT) | mcbit(MC_LONGLINE));
    EXPECT_EQ(i.linenumberwidth, int32_t(jedit_lnwidth(30)));
    // the cell of the window's font, asked by the window's handle
    editdevwinsvc.cellsize = [](W hwnd, int32_t* w, int32_t* h) { *w = 9, *h = hwnd == 101 ? 17 : 0; };
    i = info();
    EXPECT_EQ(i.charwidth, 9);
    EXPECT_EQ(i.rowheight, 17);
}

TEST_F(EditorDevWin, InfoGivesReadOnlyForAMixedArrayAndTheTracerKind) {
    openvalue(U"1 'a' 2");
    bind(JK_EDITOR);
    DevWindowInfo i = info();
    EXPECT_EQ(i.edittype, EDT_MIXEDARRAY);
    EXPECT_TRUE(i.readonly);
    openvalue(U"'abc' 'de'");
    EXPECT_FALSE(info().readonly);
    jwm_record(jwm_indexbyhandle(101))[JR_KIND] = JK_TRACER;
    EXPECT_EQ(info().kind, DW_TRACER);
}

TEST_F(EditorDevWin, InfoFollowsUndoAndRedo) {
    bind(JK_EDITOR);
    settexts({U"abc"});
    cursor(0, 3);
    type(U"d");
    jedit_linein(ref());
    DevWindowInfo i = info();
    EXPECT_TRUE(i.canundo);
    EXPECT_FALSE(i.canredo);
    jedit_undo(ref(), UNDO_UNDO);
    i = info();
    EXPECT_FALSE(i.canundo);
    EXPECT_TRUE(i.canredo);
}

TEST_F(EditorDevWin, ATracerShowsTheWholeScriptWhenItsMemberIsPartOfTheText) {
    bind(JK_TRACER);
    numbered(8, 8);
    EXPECT_FALSE(info().wholescript);
    E()->memberfirst = 2;
    E()->membercount = 3;
    EXPECT_TRUE(info().wholescript);
    E()->memberfirst = 0;
    E()->membercount = 8;
    EXPECT_FALSE(info().wholescript);
}

// ---- lines and marks --------------------------------------------------------------------------

TEST_F(EditorDevWin, LinesAreCountedFromTheTopRowPastFoldedLines) {
    bind(JK_EDITOR);
    numbered(8, 4);
    E()->topline = 1;
    fold(2, 3);
    struct Case {
        int32_t row, index;
    };
    for (Case c : {Case{0, 1}, Case{1, 4}, Case{3, 6}, Case{4, 7}}) {
        DevLine l{};
        ASSERT_TRUE(devwinsvc.line(EDIT, c.row, &l)) << c.row;
        EXPECT_EQ(l.index, c.index) << c.row;
        EXPECT_EQ(u8(std::u32string(l.text, size_t(l.length))), std::to_string(c.index)) << c.row;
    }
    DevLine l{};
    EXPECT_FALSE(devwinsvc.line(EDIT, 5, &l));
    EXPECT_FALSE(devwinsvc.line(EDIT, -1, &l));
}

TEST_F(EditorDevWin, ALineGivesItsMarksAndKindsButNotTheColouringBits) {
    bind(JK_EDITOR);
    numbered(4, 4);
    eline(ref(), 2)->flags = LF_STOP | LF_TRACE | 0x8 | 0x200 | 0x1 | 0x2802 | 0x4000000;
    DevLine l{};
    ASSERT_TRUE(devwinsvc.line(EDIT, 2, &l));
    EXPECT_EQ(l.flags, LF_STOP | LF_TRACE | LF_LONG);
    EXPECT_EQ(l.kind, LK_ALLMARKS | LK_COMPILED);
    EXPECT_EQ(l.compilestatus, 0);
    EXPECT_EQ(l.reason, nullptr);
}

TEST_F(EditorDevWin, ALineCheckedOutGivesTheTextAsTyped) {
    bind(JK_EDITOR);
    settexts({U"ab", U"cd"});
    cursor(1, 2);
    type(U"xy");
    DevLine l{};
    ASSERT_TRUE(devwinsvc.line(EDIT, 1, &l));
    EXPECT_EQ(u8(std::u32string(l.text, size_t(l.length))), "cdxy");
}

TEST_F(EditorDevWin, TheCheckReasonsOfALineAreItsCompileStatusNewestFirst) {
    bind(JK_EDITOR);
    numbered(3, 3);
    run(U"zz←⍬ 'not compiled: branch'");
    run(U"zz←zz 'not compiled: ⍎'");
    eline(ref(), 1)->reasons = si_ref(symget(look(u"zz")));
    DevLine l{};
    ASSERT_TRUE(devwinsvc.line(EDIT, 1, &l));
    EXPECT_EQ(l.compilestatus, 1);
    EXPECT_EQ(u16(l.reason), "not compiled: ⍎\nnot compiled: branch");
}

TEST_F(EditorDevWin, SettingMarksKeepsOnlyTheMarkBitsAndMarksThemChanged) {
    bind(JK_EDITOR);
    numbered(4, 4);
    eline(ref(), 3)->flags = 0x8 | LF_MONITOR;
    devwinsvc.setmarks(EDIT, 3, 0xFFFF & ~LF_MONITOR);
    EXPECT_EQ(eline(ref(), 3)->flags, W(0x8 | LF_STOP | LF_TRACE));
    EXPECT_EQ(E()->markschanged, 1);
    DevLine l{};
    ASSERT_TRUE(devwinsvc.line(EDIT, 3, &l));
    EXPECT_EQ(l.flags, LF_STOP | LF_TRACE);
    // past the text nothing happens
    devwinsvc.setmarks(EDIT, 4, LF_STOP);
    devwinsvc.setmarks(EDIT, -1, LF_STOP);
    EXPECT_EQ(E()->linecount, 4);
}

// ---- columns, search, syntax -------------------------------------------------------------------

TEST_F(EditorDevWin, TogglingAColumnFlipsItForTheWindowsType) {
    showcolumns(EDT_FUNCTION, 0x3a);
    bind(JK_EDITOR);
    devwinsvc.togglecolumn(EDIT, MC_LINENUMBERS);
    EXPECT_NE(info().columns & mcbit(MC_LINENUMBERS), 0u);
    EXPECT_TRUE(gutter_shown(ref(), GC_LINENUMBERS));
    devwinsvc.togglecolumn(EDIT, MC_OUTLINE);
    EXPECT_EQ(info().columns, mcbit(MC_TSM) | mcbit(MC_LINENUMBERS) | mcbit(MC_TEXT) | mcbit(MC_LONGLINE));
    devwinsvc.togglecolumn(EDIT, MC_LINENUMBERS);
    EXPECT_EQ(info().columns & mcbit(MC_LINENUMBERS), 0u);
}

TEST_F(EditorDevWin, SearchOptionsAndTextAreTheTablesShared) {
    bind(JK_EDITOR);
    jwm_setsearchmode(JSM_WRAP);
    devwinsvc.setsearch(EDIT, SO_CASE | SO_WORD, U"abc", 3);
    EXPECT_EQ(jwm_searchmode(), JSM_WRAP | JSM_MATCHCASE | JSM_WHOLEWORD);
    const char32_t* t = nullptr;
    size_t n = jwm_searchtext(&t);
    EXPECT_EQ(u8(std::u32string(t, n)), "abc");
    EXPECT_EQ(info().searchopts, SO_CASE | SO_WORD);
    // no text keeps the text
    devwinsvc.setsearch(EDIT, SO_REGEX | SO_HIDDEN, nullptr, -1);
    EXPECT_EQ(jwm_searchmode(), JSM_WRAP | JSM_REGEX | JSM_FOLDED);
    n = jwm_searchtext(&t);
    EXPECT_EQ(u8(std::u32string(t, n)), "abc");
    EXPECT_EQ(info().searchopts, SO_REGEX | SO_HIDDEN);
    devwinsvc.setsearch(EDIT, 0, U"", 0);
    EXPECT_EQ(jwm_searchtext(&t), 0u);
}

// A search text that does not compile leaves none; it is reported only when
// the caller asks (a search run from the box, not the box being typed in).
int32_t searchreported;
TEST_F(EditorDevWin, ASearchTextThatDoesNotCompileIsReportedWhenAsked) {
    bind(JK_EDITOR);
    const JwmSearchService kept = jwmsearchsvc;
    jwmsearchsvc.report = [](int32_t code) { searchreported = code; };
    struct Case {
        const char* what;
        uint32_t opts;
        const char32_t* text;
        int32_t reported;
        size_t kept;   // the search text's length afterwards
    };
    const Case cases[] = {
        {"a bad expression, reported", SO_REGEX | SO_REPORT, U"a(", TS_PATTERN, 0},
        {"a bad expression while typed: not reported", SO_REGEX, U"a(", 0, 0},
        {"the same text literally compiles", SO_REPORT, U"a(", 0, 2},
        {"a good expression", SO_REGEX | SO_REPORT, U"a(b)", 0, 4},
    };
    for (const Case& c : cases) {
        searchreported = 0;
        devwinsvc.setsearch(EDIT, c.opts, c.text, int32_t(std::char_traits<char32_t>::length(c.text)));
        EXPECT_EQ(searchreported, c.reported) << c.what;
        const char32_t* t = nullptr;
        EXPECT_EQ(jwm_searchtext(&t), c.kept) << c.what;
        EXPECT_EQ(info().searchopts & SO_REPORT, 0u) << "no option of its own: " << c.what;
    }
    jwmsearchsvc = kept;
}

TEST_F(EditorDevWin, TheSyntaxItemsSetTheColouringMode) {
    bind(JK_EDITOR);
    struct Case {
        int32_t command, syntax;
    };
    for (Case c : {Case{61537, SYN_JSON}, Case{61538, SYN_XML}, Case{61536, SYN_APL}, Case{61535, SYN_NONE}}) {
        devwinsvc.option(EDIT, c.command);
        EXPECT_EQ(info().syntax, c.syntax) << c.command;
        EXPECT_EQ(E()->colouring, c.syntax) << c.command;
    }
    devwinsvc.option(EDIT, 61537);
    EXPECT_EQ(status(0), " Function ( coloured as JSON )");
    EXPECT_EQ(editcalls.posts.back(), 3);
    // no other command changes it
    devwinsvc.option(EDIT, 61539);
    devwinsvc.option(EDIT, 61534);
    EXPECT_EQ(E()->colouring, SYN_JSON);
}

// ---- the name at the cursor ----------------------------------------------------------------------

TEST_F(EditorDevWin, TheNameAtTheCursorWithItsClassAndLine) {
    run(U"⎕FX 'r←goo x' 'r←x'");
    run(U"⎕EX 'hoo'");
    bind(JK_EDITOR);
    settexts({U"a←goo[3] hoo", U"", U"   "});
    struct Case {
        W line, col;
        const char* name;
        int32_t nameclass, at;
    };
    for (Case c : {Case{0, 3, "goo", NC_FN, 3}, Case{0, 5, "goo", NC_FN, 3}, Case{0, 11, "hoo", 0, 0},
                   Case{0, 0, "a", NC_UNDEF, 0}}) {
        cursor(c.line, c.col);
        DevName n{};
        ASSERT_TRUE(devwinsvc.currentname(EDIT, &n)) << c.col;
        EXPECT_EQ(u16(n.name), c.name) << c.col;
        EXPECT_EQ(u16(n.help), c.name) << c.col;
        EXPECT_EQ(n.nameclass, c.nameclass) << c.col;
        EXPECT_EQ(n.line, c.at) << c.col;
    }
    cursor(1, 0);
    DevName n{};
    EXPECT_FALSE(devwinsvc.currentname(EDIT, &n));
}

TEST_F(EditorDevWin, TheNameIsLookedUpInTheWindowsNamespace) {
    run(U"⎕EX 'inner'");
    run(U"ns←⎕NS ''");
    run(U"ns.⎕FX 'r←inner' 'r←1'");
    bind(JK_EDITOR);
    settexts({U"inner"});
    cursor(0, 2);
    DevName n{};
    ASSERT_TRUE(devwinsvc.currentname(EDIT, &n));
    EXPECT_EQ(n.nameclass, NC_UNDEF);
    E()->space = si_ref(symget(look(u"ns")));
    ASSERT_TRUE(devwinsvc.currentname(EDIT, &n));
    EXPECT_EQ(u16(n.name), "inner");
    EXPECT_EQ(n.nameclass, NC_FN);
    // the current namespace is the root again
    W* node = sym_findtext(u"inner", 5);
    EXPECT_TRUE(!node || symclass(node) == NC_UNDEF);
}

TEST_F(EditorDevWin, FindingTheNameLeavesTheLineBeingEditedAsItWas) {
    bind(JK_EDITOR);
    settexts({U"goo 1", U"zz"});
    cursor(0, 0);
    type(U"h");
    DevName n{};
    ASSERT_TRUE(devwinsvc.currentname(EDIT, &n));
    EXPECT_EQ(u16(n.name), "hgoo");
    EXPECT_EQ(E()->bufline, 0);
    EXPECT_EQ(joined(texts()), "[hgoo 1][zz]");
    // another line than the one checked out
    cursor(1, 1);
    ASSERT_TRUE(devwinsvc.currentname(EDIT, &n));
    EXPECT_EQ(u16(n.name), "zz");
    EXPECT_EQ(n.nameclass, NC_VAR);
    EXPECT_EQ(E()->bufline, 0);
    EXPECT_EQ(joined(texts()), "[hgoo 1][zz]");
}

// ---- errors inside the entries ---------------------------------------------------------------------

// The entries run inside window messages, with no recovery point across the
// system's frames: an APL error signalled in one (here by the window calls
// it makes) ends that entry with a beep, and the table still answers.
int32_t beeps = 0;
[[noreturn]] void wsfull() { APLERR(ERR_WSFULL); }

struct FailingEntry {
    const char* name;
    void (*call)(void* window);
};

void PrintTo(const FailingEntry& e, std::ostream* os) { *os << e.name; }

class EditorDevWinErrors : public EditorDevWin, public testing::WithParamInterface<FailingEntry> {};

TEST_P(EditorDevWinErrors, AnErrorInsideEndsTheEntryWithABeep) {
    bind(JK_EDITOR);
    numbered(8, 4);
    editviewsvc.outlineat = [](W*, W line) -> const EditOutline* {
        static const EditOutline block{1, 3, 0, 0};
        return line == 1 ? &block : nullptr;
    };
    beeps = 0;
    jwmsvc.beep = [] { beeps++; };
    const EditHooks kepthooks = edithooks;
    const EditViewService keptview = editviewsvc;
    edithooks.post = [](W*, uint32_t, W) { wsfull(); };
    edithooks.invalidate = [](W*) { wsfull(); };
    editviewsvc.invalidaterows = [](W*, W, W) { wsfull(); };
    editviewsvc.invalidateframe = [](W*) { wsfull(); };
    editviewsvc.refreshmatches = [](W*) { wsfull(); };
    guttersvc.invalidaterect = [](W, const GutterRect*) { wsfull(); };
    const EditSearchService keptsearch = editsearchsvc;
    editsearchsvc.matchcount = [](W*, W) { wsfull(); };
    ProtectedLocal* const top = prothead;
    // after start-up, where an error that got out would end here
    EXPECT_EQ(caughtrun([] { GetParam().call(EDIT); }), 0u) << "nothing got out of the entry";
    EXPECT_EQ(beeps, 1) << "the error was signalled and dropped";
    EXPECT_EQ(prothead, top) << "the entry's protected locals are gone";
    edithooks = kepthooks;
    editviewsvc = keptview;
    guttersvc = savedgutter;
    editsearchsvc = keptsearch;
    EXPECT_EQ(info().kind, JK_EDITOR) << "the window still answers";
    EXPECT_EQ(E()->linecount, 8);
}

OutlineNode* firstnode(void* w) {
    OutlineNode* nodes = nullptr;
    return devwinsvc.outlines(w, &nodes) ? nodes : nullptr;
}

const FailingEntry failingentries[] = {
    {"marks", [](void* w) { devwinsvc.setmarks(w, 2, LF_STOP); }},
    {"search", [](void* w) { devwinsvc.setsearch(w, SO_CASE, U"3", 1); }},
    {"syntax", [](void* w) { devwinsvc.option(w, 61537); }},
    {"fold", [](void* w) { devwinsvc.fold(w, firstnode(w)); }},
    {"column", [](void* w) { devwinsvc.togglecolumn(w, MC_LINENUMBERS); }},
    {"scroll", [](void* w) { devwinsvc.scroll(w, 0x115, 3, 0); }},
};
INSTANTIATE_TEST_SUITE_P(Entries, EditorDevWinErrors, testing::ValuesIn(failingentries),
                         [](const testing::TestParamInfo<FailingEntry>& i) { return std::string(i.param.name); });

// ---- outline, rows, scrolling --------------------------------------------------------------------

const EditOutline* blockof(W*, W line) {
    static const EditOutline blocks[] = {{1, 3, 0, 0}, {5, 5, 0, 0}};
    for (const EditOutline& b : blocks)
        if (b.first == line) return &b;
    return nullptr;
}

TEST_F(EditorDevWin, OutlineNodesFoldAndKeepTheirHotState) {
    bind(JK_EDITOR);
    numbered(8, 8);
    OutlineNode* nodes = nullptr;
    EXPECT_EQ(devwinsvc.outlines(EDIT, &nodes), 0);
    editviewsvc.outlineat = blockof;
    ASSERT_EQ(devwinsvc.outlines(EDIT, &nodes), 2);
    EXPECT_EQ(nodes[0].first, 1);
    EXPECT_EQ(nodes[0].last, 3);
    EXPECT_FALSE(nodes[0].folded);
    EXPECT_EQ(nodes[1].first, 5);
    EXPECT_EQ(nodes[1].last, 5);
    devwinsvc.fold(EDIT, &nodes[0]);
    EXPECT_TRUE(nodes[0].folded);
    EXPECT_EQ(devwinsvc.rowof(EDIT, 2), -1);
    EXPECT_EQ(devwinsvc.rowof(EDIT, 4), 2);
    nodes[0].state |= OS_HOT;
    ASSERT_EQ(devwinsvc.outlines(EDIT, &nodes), 2);
    EXPECT_TRUE(nodes[0].folded);
    EXPECT_EQ(nodes[0].state, OS_HOT);
    EXPECT_EQ(nodes[1].state, 0u);
    // the outline menu: every block below the hot node opened, then to its last line
    devwinsvc.option(EDIT, 61610);
    EXPECT_EQ(eline(ref(), 2)->fold, 0);
    EXPECT_EQ(devwinsvc.rowof(EDIT, 2), 2);
    devwinsvc.option(EDIT, 61609);
    EXPECT_EQ(E()->curline, 3);
    // folding again unfolds
    devwinsvc.fold(EDIT, &nodes[0]);
    devwinsvc.fold(EDIT, &nodes[0]);
    EXPECT_FALSE(nodes[0].folded);
    EXPECT_EQ(devwinsvc.rowof(EDIT, 3), 3);
}

TEST_F(EditorDevWin, ARowIsShownOnlyInViewAndOutsideFolds) {
    bind(JK_EDITOR);
    numbered(10, 4);
    E()->topline = 2;
    struct Case {
        int32_t line, row;
    };
    for (Case c : {Case{2, 0}, Case{5, 3}, Case{6, -1}, Case{1, -1}, Case{-1, -1}, Case{10, -1}})
        EXPECT_EQ(devwinsvc.rowof(EDIT, c.line), c.row) << c.line;
    fold(3, 3);
    for (Case c : {Case{3, -1}, Case{4, 1}, Case{6, 3}}) EXPECT_EQ(devwinsvc.rowof(EDIT, c.line), c.row) << c.line;
}

TEST_F(EditorDevWin, TheScrollBarsMoveTheViewAndShowWhereItIs) {
    FixedGutter g;
    g.set(EDT_FUNCTION, 3);
    bind(JK_EDITOR);
    std::vector<std::u32string> t(20, U"x");
    t[4] = std::u32string(30, U'y');
    settexts(t);
    E()->rows = 5;
    E()->cols = 10;
    DevScroll v{}, h{};
    struct Case {
        uint32_t msg;
        int32_t request, pos;
        int32_t top, left;
    };
    const Case cases[] = {
        {0x115, 3, 0, 4, 0},    // a page down
        {0x115, 1, 0, 5, 0},    // a line down
        {0x115, 7, 0, 15, 0},   // to the end: the last page
        {0x115, 2, 0, 11, 0},   // a page up
        {0x115, 4, 7, 7, 0},    // the thumb at shown line 7
        {0x115, 6, 0, 0, 0},    // to the top
        {0x114, 7, 0, 0, 23},   // the right end: widest and gutter less the columns
        {0x114, 0, 0, 0, 22},   // a column left
        {0x114, 4, 2, 0, 2},    // the thumb
        {0x114, 6, 0, 0, 0},    // the left end
        {0x114, 8, 0, 0, 0},    // the end of a scroll changes nothing
    };
    for (const Case& c : cases) {
        devwinsvc.scroll(EDIT, c.msg, c.request, c.pos);
        ASSERT_TRUE(devwinsvc.scrollstate(EDIT, &v, &h));
        EXPECT_EQ(E()->topline, c.top) << c.msg << " " << c.request;
        EXPECT_EQ(E()->leftcol, c.left) << c.msg << " " << c.request;
        EXPECT_EQ(v.pos, c.top) << c.msg << " " << c.request;
        EXPECT_EQ(h.pos, c.left) << c.msg << " " << c.request;
    }
    EXPECT_EQ(v.min, 0);
    EXPECT_EQ(v.max, 19);
    EXPECT_EQ(v.page, 5);
    EXPECT_EQ(h.min, 0);
    EXPECT_EQ(h.max, 32);
    EXPECT_EQ(h.page, 10);
    // folded lines are no rows of the bar
    fold(1, 6);
    devwinsvc.scroll(EDIT, 0x115, 7, 0);
    ASSERT_TRUE(devwinsvc.scrollstate(EDIT, &v, &h));
    EXPECT_EQ(v.max, 13);
    EXPECT_EQ(v.pos, 9);
    EXPECT_EQ(E()->topline, 15);
    g.restore();
}

// ---- tree, order, stacks -------------------------------------------------------------------------

TEST_F(EditorDevWin, TheThumbReachesPositionsPast16Bits) {
    FixedGutter g;
    g.set(EDT_FUNCTION, 3);
    bind(JK_EDITOR);
    settexts({U"x", std::u32string(70100, U'y')});
    E()->rows = 5;
    E()->cols = 10;
    devwinsvc.scroll(EDIT, 0x114, 5, 70000);
    EXPECT_EQ(E()->leftcol, 70000) << "not the position's low 16 bits (4464)";
    devwinsvc.scroll(EDIT, 0x114, 4, 65536);
    EXPECT_EQ(E()->leftcol, 65536);
    g.restore();
}

TEST_F(EditorDevWin, AScriptHasATreeUnlessItWasOpenedWithout) {
    showcolumns(EDT_NAMESPACE, 0x17a);
    showcolumns(EDT_FUNCTION, 0x13a);
    bind(JK_EDITOR);
    E()->edittype = EDT_NAMESPACE;
    EXPECT_TRUE(devwinsvc.hastree(EDIT));
    E()->openflags = EOF_NOTREE;
    EXPECT_FALSE(devwinsvc.hastree(EDIT));
    E()->openflags = EOF_EXTERNAL;
    EXPECT_FALSE(devwinsvc.hastree(EDIT));
    E()->openflags = 0;
    showcolumns(EDT_NAMESPACE, 0x7a);
    EXPECT_FALSE(devwinsvc.hastree(EDIT));
    E()->edittype = EDT_FUNCTION;
    EXPECT_FALSE(devwinsvc.hastree(EDIT));
}

TEST_F(EditorDevWin, WindowsAreOrderedByTheTable) {
    bind(JK_EDITOR);
    second(JK_EDITOR);
    struct Case {
        void *a, *b;
        bool above;
    };
    for (Case c : {Case{EDIT, OTHER, true}, Case{OTHER, EDIT, true}, Case{EDIT, NOWINDOW, true},
                   Case{NOWINDOW, EDIT, false}, Case{EDIT, win(100), false}})
        EXPECT_EQ(devwinsvc.windoworder(c.a, c.b), c.above) << c.a << " " << c.b;
    EXPECT_FALSE(devwinsvc.samestack(EDIT, OTHER));
}

TEST_F(EditorDevWin, TracersAreOfOneStack) {
    bind(JK_TRACER);
    second(JK_TRACER);
    EXPECT_TRUE(devwinsvc.samestack(EDIT, OTHER));
    EXPECT_FALSE(devwinsvc.samestack(EDIT, NOWINDOW));
    // of two tracers one lies above the other
    EXPECT_NE(devwinsvc.windoworder(OTHER, EDIT), devwinsvc.windoworder(EDIT, OTHER));
    // with no frame traced a tracer is its own outermost
    EXPECT_EQ(devwinsvc.outermosttracer(EDIT), EDIT);
    jwm_record(jwm_indexbyhandle(102))[JR_KIND] = JK_EDITOR;
    EXPECT_FALSE(devwinsvc.samestack(EDIT, OTHER));
}

// ---- the status texts ---------------------------------------------------------------------------

TEST_F(EditorDevWin, TheStatusTextsOfAFunction) {
    run(U"⎕FX 'r←zz x' 'r←x'");
    opename(u"zz", NC_FN);
    bind(JK_EDITOR);
    E()->modified = 1;
    cursor(1, 2);
    EXPECT_EQ(status(0), " Modified Function");
    EXPECT_EQ(status(2), " Pos: 1/2,2");
    // who fixed it last, with the lead when the format asks for it
    EXPECT_EQ(status(1, 2).rfind(" Last saved by: ", 0), 0u);
    EXPECT_NE(status(1, 0).rfind(" Last saved by: ", 0), 0u);
    EXPECT_NE(status(1, 0), "");
    // a short buffer gets what fits
    EXPECT_EQ(status(0, 0, 6), " Modi");
    EXPECT_EQ(status(3), "");
}

TEST_F(EditorDevWin, TheStatusTextsOfAValueGiveItsShapeInTheFormatAsked) {
    openvalue(U"2 3⍴⍳6");
    bind(JK_EDITOR);
    EXPECT_EQ(status(0), " Readonly Numeric Array");
    struct Case {
        int32_t format;
        const char* text;
    };
    for (Case c : {Case{1, " 2x3"}, Case{3, "Shape: 2x3"}, Case{0, " "}, Case{5, " 2x3 (1)"}})
        EXPECT_EQ(status(1, c.format), c.text) << c.format;
}

}  // namespace
