// The editor's status, colour, search box and gutter services on a real
// edit form: the Edit Type dialog, the user's date and time forms, the mode
// StatusFields, the window colours following the colour scheme, the
// toolbar's search box setting the search text and showing the matches, and
// the gutter's cells, tools, separators and repaints on the text window.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "appshell/devforms.h"
#include "appshell/devtoolbar.h"
#include "appshell/devwin.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "controls/prompts_win32.h"
#include "dialogcloser_win32.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editsearch.h"
#include "editor/editstatus.h"
#include "editor/editstatus_win32.h"
#include "editor/editwin_win32.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "format/textsearch.h"
#include "editwintables_win32.h"
#include "guiwinfixture.h"
#include "tools/schemes_win32.h"
#include "guiwinsetup.h"
#include "sifixture.h"
#include "memory/memory.h"
#include "winshell/windevform.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"
#include "winshell/wintoolbar.h"

namespace {

class EditorStatusWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        kept.keep();
        keptschemes = schemesvc;
        keptsearchstate = editsearch;
        keptcolours = editorcolours;
        std::memcpy(keptclasses, editcolours, sizeof editcolours);
        keptloaded = editorcoloursloaded;
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        keptjwm = jwm;
        // the forms' display entries are the editor's, whatever ran before
        editdevwin_init();
        editorwin_install();
        form = traceopen(DW_EDITOR, 3, 30, 10, L"f", nullptr, nullptr, 0, nullptr);
        ASSERT_NE(form, nullptr);
        text = textofform(form);
        protpush(&ed, A(editobj_new(EDT_FUNCTION)));
        eo(&ed.pocket)->window = hwnd();
        eo(&ed.pocket)->cols = 30;
        jwm = jwm_startstate(true);
        jwm_newtable();
        jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, hwnd(), ed.pocket);
        cell = devcell();
    }
    void windowsgone() override {
        if (HasFailure() && form) win_saveimage(form, "EditorStatusWindows-failed.bmp", true);
        jwm_release();
        jwm = keptjwm;
        protdrop(&ed);
        if (IsWindow(form)) DestroyWindow(form);
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        kept.restore();
        schemesvc = keptschemes;
        editsearch = keptsearchstate;
        editorcolours = keptcolours;
        std::memcpy(editcolours, keptclasses, sizeof editcolours);
        editorcoloursloaded = keptloaded;
        GuiWindowFixture::windowsgone();
    }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    W hwnd() const { return W(reinterpret_cast<intptr_t>(text)); }
    // The edit object's lines from an APL expression of nested lines.
    void lines(const std::u32string& expr) {
        run(U"zz←" + expr);
        W v = symget(look(u"zz"));
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = si_ref(v);
        editref_reload(&ed.pocket);
    }
    // The toolbar's search box, made as an editor's toolbar makes it.
    HWND searchbox() {
        HWND tb = GetDlgItem(form, DFC_TOOLBAR);
        if (tb && !GetDlgItem(tb, TBC_SEARCH)) makesearchbox(tb, DW_EDITOR);
        return searchboxof(text);
    }
    // The search box over a coloured text of those lines, matches highlighted.
    HWND highlighting(const std::u32string& expr) {
        lines(expr);
        eo(&ed.pocket)->colouring = 1;
        editsearch.highlight = 1;
        return searchbox();
    }
    // The window's information as an editor's, with the table's search options.
    static void editorinfo() {
        devwinsvc.info = [](void*, DevWindowInfo* i) {
            *i = DevWindowInfo{};
            i->kind = DW_EDITOR;
            i->searchopts = uint32_t(jwm_searchmode());
            return true;
        };
    }
    static std::u32string searchtext() {
        const char32_t* t = nullptr;
        size_t n = jwm_searchtext(&t);
        return std::u32string(t, t + n);
    }
    HWND form = nullptr, text = nullptr;
    ProtectedLocal ed;
    SIZE cell{};
    JwmState keptjwm{};
    EditorWindowTables kept;
    SchemeServices keptschemes;
    EditSearchState keptsearchstate{};
    SchemeColours keptcolours;
    uint8_t keptclasses[2][256][3];   // the editors' colour classes
    bool keptloaded = false;
    uint32_t columns[EDITTYPES];
};

std::u32string stamp(int64_t secs, int32_t flags, int32_t cap = 128) {
    char32_t out[128];
    int32_t n = editstatussvc.timestamp(secs, flags, out, cap);
    return std::u32string(out, out + n);
}

std::string u8(const std::u32string& s) {
    std::string r;
    for (char32_t c : s) r += c < 128 ? char(c) : '?';
    return r;
}

size_t colons(const std::u32string& s) { return std::count(s.begin(), s.end(), U':'); }

// 2021-03-04 15:06:07 UTC: no time zone moves it out of 2021.
constexpr int64_t MARCH2021 = 1614870367;

TEST_F(EditorStatusWindows, TheTimeStampHasTheDateAndTheTimeTheFlagsAskFor) {
    const std::u32string shortdate = stamp(MARCH2021, 0), longdate = stamp(MARCH2021, 1);
    EXPECT_NE(shortdate.find(U"2021"), std::u32string::npos) << u8(shortdate);
    EXPECT_NE(longdate.find(U"2021"), std::u32string::npos) << u8(longdate);
    EXPECT_GT(longdate.size(), shortdate.size()) << "the long date names the month";
    EXPECT_EQ(colons(shortdate), 0u) << "no time without flag 4";
    const std::u32string minutes = stamp(MARCH2021, 4), seconds = stamp(MARCH2021, 12);
    EXPECT_EQ(minutes.substr(0, shortdate.size() + 1), shortdate + U" ") << "the time follows the date after a blank";
    EXPECT_EQ(colons(minutes), 1u) << u8(minutes);
    EXPECT_EQ(colons(seconds), 2u) << u8(seconds);
    EXPECT_NE(seconds.find(U":07"), std::u32string::npos) << "the seconds only with flag 8: " << u8(seconds);
    EXPECT_EQ(stamp(MARCH2021, 12, 3), seconds.substr(0, 3)) << "no more than the room";
    EXPECT_EQ(stamp(-5, 12), U"") << "a time stamp before 1970 gives nothing";
}

TEST_F(EditorStatusWindows, TheModeStatusFieldsShowInsertAndKeyboardModes) {
    run(U"'F'⎕WC'Form' ⋄ 'F.SB'⎕WC'StatusBar'");
    run(U"'F.SB.I'⎕WC'StatusField' ('Style' 'InsRep') ⋄ 'F.SB.K'⎕WC'StatusField' ('Style' 'KeyMode')");
    run(U"'F.SB.O'⎕WC'StatusField' ('Text' 'other')");
    jwm_statustext(7, U"RepXYZ", 3);
    jwm_statustext(6, U"M2", 2);
    EXPECT_TRUE(holds(U"F.SB.I.Text≡'Rep'"));
    EXPECT_TRUE(holds(U"F.SB.K.Text≡'M2'"));
    EXPECT_TRUE(holds(U"F.SB.O.Text≡'other'")) << "a field of no mode style keeps its text";
    jwm_setinsert(-1);
    jwm_setinsert(1);
    EXPECT_TRUE(holds(U"F.SB.I.Text≡'Ins'"));
}

// What the dialog showed and what the user does in it.
struct TypeDialogCase {
    const char* what;
    uint32_t type;
    int shownbutton;         // checked on opening
    bool nameenabled;
    int pick;                // the button the user checks, 0 none
    const wchar_t* typed;    // the name typed, null: left alone
    WPARAM answer;
    int32_t result;
    const char16_t* name;    // the name after
};
const TypeDialogCase* dialogcase;
std::string dialogseen;

void lookatdialog(HWND d) {
    const TypeDialogCase& c = *dialogcase;
    wchar_t name[64] = {};
    GetDlgItemTextW(d, PROMPT_NAMEFIELD, name, 64);
    dialogseen = std::string(name, name + wcslen(name)) + "|";
    for (int id = 100; id <= 109; id++)
        if (IsDlgButtonChecked(d, id) == BST_CHECKED) dialogseen += std::to_string(id);
    dialogseen += IsWindowEnabled(GetDlgItem(d, PROMPT_NAMEFIELD)) ? "|enabled" : "|disabled";
    if (c.pick) {
        for (int id = 100; id <= 109; id++) CheckDlgButton(d, id, BST_UNCHECKED);
        CheckDlgButton(d, c.pick, BST_CHECKED);
    }
    if (c.typed) SetDlgItemTextW(d, PROMPT_NAMEFIELD, c.typed);
}

TEST_F(EditorStatusWindows, TheEditTypeDialogShowsTheTypeAndGivesTheChosenButton) {
    const TypeDialogCase cases[] = {
        {"a function: its button, the name fixed", EDT_FUNCTION, 101, false, 109, nullptr, IDOK, 109, u"foo"},
        {"a character vector renamed as a matrix", EDT_CHARVECTOR, 108, true, 102, L"a.b", IDOK, 102, u"a.b"},
        {"OK with the type kept", EDT_NESTEDARRAY, 105, true, 0, nullptr, IDOK, 105, u"foo"},
        {"Cancel", EDT_NAMESPACE, 109, true, 101, L"zz", IDCANCEL, 0, u"foo"},
    };
    for (const TypeDialogCase& c : cases) {
        dialogcase = &c;
        dialogseen.clear();
        char16_t name[256] = u"foo";
        int32_t got;
        {
            DialogCloser closer(c.answer, lookatdialog);
            ASSERT_TRUE(closer.started());
            got = editstatussvc.typedialog(name, 255, c.type);
        }
        const std::string shown = std::string("foo|") + std::to_string(c.shownbutton) +
                                  (c.nameenabled ? "|enabled" : "|disabled");
        EXPECT_EQ(dialogseen, shown) << c.what;
        EXPECT_EQ(got, c.result) << c.what;
        EXPECT_EQ(std::u16string(name), c.name) << c.what;
    }
}

TEST_F(EditorStatusWindows, TheWindowColoursFollowTheScheme) {
    schemes_install();
    for (int k = 0; k < 256; k++) {
        editorcolours.bg[k][0] = uint8_t(k), editorcolours.bg[k][1] = 1, editorcolours.bg[k][2] = 2;
        editorcolours.fg[k][0] = 3, editorcolours.fg[k][1] = uint8_t(k), editorcolours.fg[k][2] = 4;
    }
    editorcoloursloaded = true;
    pump();
    ValidateRect(text, nullptr);
    schemesvc.recolour();
    const uint8_t cls = jedit_windowclass(&ed.pocket);
    const uint8_t* back = jedit_windowcolour(hwnd());
    const uint8_t* gutter = jedit_guttercolour(hwnd());
    EXPECT_EQ(std::string(back, back + 3), std::string({char(cls), 1, 2})) << "the background of the window's class";
    EXPECT_EQ(std::string(gutter, gutter + 3), std::string({3, char(cls), 4})) << "the gutter's text: the foreground";
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(text, &dirty, FALSE)) << "the editor is repainted";
    editorcolours.bg[cls][1] = 99;
    EXPECT_EQ(jedit_windowcolour(hwnd())[1], 1) << "nothing changes until the scheme says so";
    schemesvc.recolour();
    EXPECT_EQ(jedit_windowcolour(hwnd())[1], 99);
}

struct SearchBoxCase {
    const char* what;
    const wchar_t* typed;
    uint32_t opts;
    intptr_t matches;   // the count the box keeps, -1 nothing searched for
};

TEST_F(EditorStatusWindows, WhatTheSearchBoxHoldsIsSearchedForAndItsMatchesCounted) {
    HWND box = highlighting(U"(,'abc')(,'xAbxab')(,'none')");
    ASSERT_NE(box, nullptr);
    editorinfo();
    const SearchBoxCase cases[] = {
        {"every match of the text, case ignored", L"ab", 0, 3},
        {"matching the case", L"ab", JSM_MATCHCASE, 2},
        {"no match", L"zq", 0, 0},
        {"whole words only", L"abc", JSM_WHOLEWORD, 1},
        {"an empty box", L"", 0, -1},
    };
    for (const SearchBoxCase& c : cases) {
        SetWindowTextW(box, c.typed);
        jwm_setsearchmode(int32_t(c.opts));
        toolbarcommand(text, TBC_SEARCH, CBN_EDITCHANGE);
        const std::wstring typed = c.typed;
        EXPECT_EQ(searchtext(), std::u32string(typed.begin(), typed.end())) << c.what;
        EXPECT_EQ(jwm_searchmode(), int32_t(c.opts)) << c.what << ": the options kept";
        EXPECT_EQ(window_prop_get(box, WP_SEARCHCOUNT), c.matches) << c.what;
    }
}

// A search run from the box reports an expression that does not compile in
// the "Search Error" box, owned by the focus window, which has the focus back
// after it; typing it reports nothing.
struct SearchBoxShown {
    int count = 0;
    void* owner = nullptr;
    std::u16string text, caption;
} searchboxes;
TEST_F(EditorStatusWindows, ASearchRunFromTheBoxReportsAnExpressionThatDoesNotCompile) {
    HWND box = highlighting(U"(,'abc')(,'xab')");
    ASSERT_NE(box, nullptr);
    editorinfo();
    const BoxServices keptbox = boxsvc;
    const char* popups = getenv("QUOREL_NOPOPUPS");
    const std::string keptpopups = popups ? popups : "";
    unsetenv("QUOREL_NOPOPUPS");
    searchboxes = SearchBoxShown{};
    boxsvc.show = [](void* owner, const char16_t* text, const char16_t* caption, uint32_t) {
        searchboxes.count++;
        searchboxes.owner = owner, searchboxes.text = text, searchboxes.caption = caption;
        SetFocus(nullptr);   // as a box takes it
        return int(IDOK);
    };
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    SetFocus(text);
    jwm_setsearchmode(JSM_REGEX);
    SetWindowTextW(box, L"a(");
    toolbarcommand(text, TBC_SEARCH, CBN_EDITCHANGE);
    EXPECT_EQ(searchboxes.count, 0) << "typing reports nothing";
    EXPECT_EQ(searchtext(), U"") << "and leaves no search text";
    toolbarcommand(text, 313, BN_CLICKED);
    EXPECT_EQ(searchboxes.count, 1) << "the search run reports it";
    EXPECT_NE(searchboxes.caption.find(u"Search Error"), std::u16string::npos);
    EXPECT_EQ(searchboxes.text, std::u16string(textsearch_error(TS_PATTERN))) << "the expression library's message";
    EXPECT_FALSE(searchboxes.text.empty());
    EXPECT_EQ(searchboxes.owner, static_cast<void*>(text)) << "owned by the focus window";
    EXPECT_EQ(GetFocus(), text) << "the focus back where it was";
    EXPECT_EQ(searchtext(), U"");
    // a good expression from the box is searched for without a report
    SetWindowTextW(box, L"a(b)");
    toolbarcommand(text, 313, BN_CLICKED);
    EXPECT_EQ(searchboxes.count, 1);
    EXPECT_EQ(searchtext(), U"a(b)");
    EXPECT_EQ(window_prop_get(box, WP_SEARCHCOUNT), 2);
    boxsvc = keptbox;
    if (popups) setenv("QUOREL_NOPOPUPS", keptpopups.c_str(), 1);
}

TEST_F(EditorStatusWindows, AnOptionAloneKeepsTheTextAndCountsAgain) {
    HWND box = highlighting(U"(,'abc')(,'ABC')");
    ASSERT_NE(box, nullptr);
    SetWindowTextW(box, L"abc");
    devwinsvc.setsearch(text, 0, U"abc", 3);
    EXPECT_EQ(window_prop_get(box, WP_SEARCHCOUNT), 2);
    devwinsvc.setsearch(text, JSM_MATCHCASE, nullptr, -1);
    EXPECT_EQ(searchtext(), U"abc");
    EXPECT_EQ(jwm_searchmode(), JSM_MATCHCASE);
    EXPECT_EQ(window_prop_get(box, WP_SEARCHCOUNT), 1);
    eo(&ed.pocket)->colouring = 0;
    devwinsvc.setsearch(text, 0, nullptr, -1);
    EXPECT_EQ(window_prop_get(box, WP_SEARCHCOUNT), -1) << "a window without colouring highlights nothing";
}

TEST_F(EditorStatusWindows, TheHighlightReadsAtMostWhatItAsksOfTheBox) {
    HWND box = searchbox();
    ASSERT_NE(box, nullptr);
    const wchar_t wide[] = {L'a', L'b', 0xD835, 0xDC00, L'c', L'd', 0};
    SetWindowTextW(box, wide);
    char32_t buf[8] = {};
    EXPECT_EQ(editsearchsvc.searchbox(&ed.pocket, buf, 8), 5u);
    EXPECT_EQ(std::u32string(buf, buf + 5), U"ab\U0001D400cd") << "a pair of surrogates is one character";
    EXPECT_EQ(editsearchsvc.searchbox(&ed.pocket, buf, 3), 3u);
    EXPECT_EQ(std::u32string(buf, buf + 3), U"ab\U0001D400");
    DestroyWindow(box);
    EXPECT_EQ(editsearchsvc.searchbox(&ed.pocket, buf, 8), 0u) << "no box: no text";
    jwm_release();
    devwinsvc.setsearch(text, 0, U"ab", 2);   // no window table: nothing happens
    jwm_newtable();
}

TEST_F(EditorStatusWindows, GutterColumnsArePlacedInTheWindowsCells) {
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_LINENUMBERS | 1u << GC_OUTLINE | 1u << GC_TEXT;
    RECT client;
    GetClientRect(text, &client);
    const int32_t numbers = int32_t(gutter_colwidth(&ed.pocket, &guttercolumns[0])) * cell.cx;
    GutterRect r;
    gutter_rect(hwnd(), GC_OUTLINE, &r);
    EXPECT_EQ(r.left, numbers);
    EXPECT_EQ(r.right, numbers + 2 * cell.cx) << "the outline boxes are two cells";
    EXPECT_EQ(r.bottom, client.bottom) << "the full client height";
    int32_t origin = -1;
    const GutterColumn* hit = gutter_hit(hwnd(), numbers + cell.cx, &origin);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->id, GC_OUTLINE);
    EXPECT_EQ(origin, numbers);
    hit = gutter_hit(hwnd(), 10000, &origin);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->id, GC_RIGHTMARK) << "beyond all columns: the last";

    pump();
    ValidateRect(text, nullptr);
    gutter_toggle(GC_OUTLINE, 0, 0);
    RECT dirty{};
    ASSERT_TRUE(GetUpdateRect(text, &dirty, FALSE)) << "switching a column repaints it";
    EXPECT_EQ(dirty.left, numbers);
    EXPECT_EQ(dirty.right, std::min<LONG>(30 * cell.cx, client.right)) << "to the window's right edge";
}

TEST_F(EditorStatusWindows, EachColumnHasAToolOverItsRectangle) {
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_OUTLINE | 1u << GC_TEXT | 1u << GC_RIGHTMARK;
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, text, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    const W tw = W(reinterpret_cast<intptr_t>(tip));
    gutter_tooltips(hwnd(), tw);
    gutter_tooltips(hwnd(), tw);   // again: the old tools go first
    int tools = 0;
    for (const GutterColumn* c = guttercolumns; c->id; c++) tools++;
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), tools);
    struct Want {
        int32_t id;
        LONG left, right;
    } wants[] = {{GC_LINENUMBERS, 0, 0}, {GC_OUTLINE, 0, 2 * cell.cx}, {GC_BYTECODE, 0, 0}};
    for (const Want& w : wants) {
        TTTOOLINFOW t{};
        t.cbSize = sizeof t;
        t.hwnd = text;
        t.uId = UINT_PTR(w.id);
        ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&t))) << w.id;
        EXPECT_EQ(t.rect.left, w.left) << w.id;
        EXPECT_EQ(t.rect.right, w.right) << w.id << (w.right ? "" : ": a hidden column's tool is empty");
    }
    DestroyWindow(tip);
}

TEST_F(EditorStatusWindows, TheMarksColumnsSeparatorsAreLinesOfAlternatePixels) {
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_MARKS | 1u << GC_TEXT;
    GutterColumn& marks = guttercolumns[2];
    ASSERT_EQ(marks.id, GC_MARKS);
    const GutterColumn kept = marks;
    marks.width = [](W*) { return W(3); };
    HDC screen = GetDC(text);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 40);
    ReleaseDC(text, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 200, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(200, 0, 0));
    PAINTSTRUCT ps{};
    ps.hdc = dc;
    SetWindowPos(form, nullptr, 0, 0, 400, 120, SWP_NOMOVE | SWP_NOZORDER);
    gutter_paint(hwnd(), &ps);
    const int right = 3 * cell.cx - 2;
    std::string column;
    for (int y = 0; y < 6; y++) column += GetPixel(dc, right, y) == RGB(200, 0, 0) ? '#' : '.';
    EXPECT_TRUE(column == "#.#.#." || column == ".#.#.#") << column << ": 2 pixels left of the right edge";
    EXPECT_EQ(GetPixel(dc, right + 3, 1), RGB(255, 255, 255)) << "nothing right of it";
    EXPECT_EQ(GetPixel(dc, right + 3, 0), RGB(255, 255, 255));
    POINT org{};
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0) << "the origin is restored";
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    marks = kept;
}

// The tree pane's items, each as its text and line, children in brackets.
std::string treeitems(HWND tree, HTREEITEM item) {
    std::string r;
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[64] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_PARAM;
        it.hItem = item;
        it.pszText = text;
        it.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        if (!r.empty()) r += " ";
        for (wchar_t* c = text; *c; c++) r += char(*c);
        r += "@" + std::to_string(it.lParam);
        if (HTREEITEM child = TreeView_GetChild(tree, item)) r += "[" + treeitems(tree, child) + "]";
    }
    return r;
}

TEST_F(EditorStatusWindows, TheTreeListsAClassScriptsMembersAndAChosenOneMovesTheCursorThere) {
    bool (*kept)(void*) = devwinsvc.hastree;
    devwinsvc.hastree = [](void*) { return true; };
    lines(U"':Class K' ':Field Public v←0' '∇ r←One' 'r←1' '∇' ':Class In' '∇ Deep' '∇' ':EndClass' ':EndClass'");
    eo(&ed.pocket)->edittype = EDT_CLASS;
    editstatussvc.showtree(&ed.pocket);
    HWND tree = GetDlgItem(form, DFC_TREE);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(treeitems(tree, TreeView_GetRoot(tree)), "v@1 One@2 In@5[Deep@6]");
    NMTREEVIEWW nm{};
    nm.hdr = {tree, UINT_PTR(DFC_TREE), UINT(TVN_SELCHANGEDW)};
    nm.itemNew.lParam = 6;
    nm.action = TVC_UNKNOWN;
    SendMessageW(form, WM_NOTIFY, DFC_TREE, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(eo(&ed.pocket)->curline, 0) << "a selection the pane makes itself moves nothing";
    nm.action = TVC_BYMOUSE;
    SendMessageW(form, WM_NOTIFY, DFC_TREE, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(eo(&ed.pocket)->curline, 6);
    EXPECT_EQ(eo(&ed.pocket)->curcol, 0);
    // a member more: the pane is filled again as the text's outline is made again
    lines(U"':Class K' '∇ Two' '∇' ':EndClass'");
    editstatussvc.refreshtree(&ed.pocket);
    EXPECT_EQ(treeitems(tree, TreeView_GetRoot(tree)), "Two@1");
    devwinsvc.hastree = kept;
}

TEST_F(EditorStatusWindows, ShowingTheTreeMakesThePaneOnce) {
    bool (*kept)(void*) = devwinsvc.hastree;
    devwinsvc.hastree = [](void*) { return true; };
    editstatussvc.showtree(&ed.pocket);
    HWND tree = GetDlgItem(form, DFC_TREE);
    ASSERT_NE(tree, nullptr);
    editstatussvc.showtree(&ed.pocket);
    EXPECT_EQ(GetDlgItem(form, DFC_TREE), tree) << "shown again: the same pane";
    RECT pane, container;
    GetWindowRect(tree, &pane);
    GetWindowRect(GetDlgItem(form, DFC_CONTAINER), &container);
    EXPECT_TRUE(pane.right <= container.left || container.right <= pane.left) << "the form is laid out again beside it";
    devwinsvc.hastree = kept;
}

}  // namespace
