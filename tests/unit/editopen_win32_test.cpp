// Editors and tracers in windows of their own: ⎕ED opens a visible form
// whose text window paints the function's lines, keys typed into it reach
// the editor through the input queue and the key loop, EP fixes the
// function and closes the form, a tracer opens as a form of its own, and
// the mouse selects in the text window and moves the cursor.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "appshell/cells.h"
#include "appshell/devwin.h"
#include "appshell/kbcommands.h"
#include "appshell/kbqueue.h"
#include "appshell/schemes.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editfix.h"
#include "editor/editframe_win32.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editsearch.h"
#include "editor/editstatus_win32.h"
#include "editor/editstatus.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/editwin_win32.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/quaded.h"
#include "editor/seltext.h"
#include "editor/tracer.h"
#include "exec/defn.h"
#include "exec/startup.h"
#include "state/stack.h"
#include "sysfns/qmarks.h"
#include "tools/devframe_win32.h"
#include "format/utf.h"
#include "guiobj/kbshortcut.h"
#include "editwintables_win32.h"
#include "guiwinfixture.h"
#include "guiwinsetup.h"
#include "sifixture.h"
#include "memory/memory.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "winshell/windevform.h"
#include "winshell/winclass.h"
#include "winshell/selcapture.h"
#include "winshell/winselrec.h"
#include "winshell/winsessmouse.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"

namespace {

// The key loop's wait while a test types: the program's pump, until the
// test's condition holds or time runs out, when the session is sent the
// Enter that ends the loop.
bool (*loopdone)();
DWORD loopdeadline;
void loopwait() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    pumppending(0);
    if (!loopdone() && GetTickCount() < loopdeadline) return;
    keywaithook = [] { pumppending(0); };
    pushkey(CMD_TOWINDOW);
    pushkey(-1);
    pushkey(CMD_ER);
}

// The keys the tests type and their commands (EP on Ctrl+F12, which has none of its own).
struct BoundKey {
    int32_t code, vk, mods;
};
constexpr BoundKey bound[] = {{CMD_DC, VK_DOWN, 0}, {CMD_RL, VK_END, 0}, {CMD_LC, VK_LEFT, 0}, {EDCMD_EP, VK_F12, 2}};

class EditorForms : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        defn_init();
        quaded_init();
        editopen_init();
        wincells_install();
        kept.keep();
        keptwait = keywaithook;
        keptstate = jwm;
        keptsi = sihooks;
        qmarks_init();
        tracer_init();
        // the forms' display entries are the editor's, whatever ran before
        editdevwin_init();
        editorwin_install();
        // the session: a plain window of its own, whose Enter ends the key loop
        session = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        jwmkinds[JK_SESSION].command = [](W*, int32_t code, W*) { return code == CMD_ER ? 1 : 0; };
        jwm = jwm_startstate(true);
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, jwm_handleword(session), 0);
        jwm.current = 0;
        wasinexec = inexec;
        inexec = 0;
        flushinput();
        // the keys typed are bound as the table's defaults bind them, whatever
        // an earlier test changed
        kbsc_load(KbscSettings{nullptr, nullptr});
        kbd_noapllayout = false;
        for (auto [code, vk, mods] : bound) kbsc_assign(code, vk, mods);
        for (auto [code, vk, mods] : bound) ASSERT_EQ(kbsc_command(vk, mods), code);
    }
    void windowsgone() override {
        if (HasFailure() && IsWindow(form)) win_saveimage(form, "EditorForms-failed.bmp", true);
        kbsc_assign(EDCMD_EP, 0, 0);
        kbsc_settables(nullptr, 0, nullptr, 0);
        jwm_closeall();
        jwm_release();
        jwm = keptstate;
        sihooks = keptsi;
        kept.restore();
        keywaithook = keptwait;
        inexec = wasinexec;
        flushinput();
        editopen_leave();
        DestroyWindow(session);
        GuiWindowFixture::windowsgone();
    }
    // An editor opened with ⎕ED on name: its id, its form and text window
    // in the fixture, settled and painted.
    int32_t open(const std::u32string& name) {
        run(U"⎕ED'" + name + U"'");
        int32_t id = jwm_record(jwm.count - 1)[JR_ID];
        text = devwindow(id);
        form = formof(text);
        win_settlepaint(form);
        return id;
    }
    // The lines of window id's edit object.
    std::vector<std::u32string> lines(int32_t id) {
        ProtectedLocal ed;
        protpush(&ed);
        editref_set(&ed.pocket, jwm_indexbyid(id));
        std::vector<std::u32string> r;
        for (W i = 0; isref(ed.pocket) && i < eo(&ed.pocket)->linecount; i++) {
            W t = jedit_linetext(&ed.pocket, i);
            std::u32string s;
            for (UW j = 0; isref(t) && j < pocketcount(P(t)); j++) s += char32_t(charat(P(t), j));
            r.push_back(s);
        }
        protdrop(&ed);
        return r;
    }
    // Whether any pixel of the text window's cell (row, col) differs from
    // the row's background, read at its right end (whatever colour the
    // scheme gives the row).
    bool inked(int row, int col) {
        const SIZE c = devcell();
        RECT client;
        GetClientRect(text, &client);
        COLORREF back = win_pixel(text, client.right - 2, row * c.cy + c.cy / 2);
        for (int y = row * c.cy; y < (row + 1) * c.cy; y++)
            for (int x = col * c.cx; x < (col + 1) * c.cx; x++)
                if (win_pixel(text, x, y) != back) return true;
        return false;
    }
    // Whether row shows ink in any of its first n cells.
    bool rowinked(int row, int n) {
        for (int col = 0; col < n; col++)
            if (inked(row, col)) return true;
        return false;
    }
    // Keys typed into the text window, then the key loop run until done.
    void typeinto(const std::vector<INPUT>& keys, bool (*done)()) {
        SetForegroundWindow(form);
        SetFocus(text);
        win_pump(50);
        ASSERT_EQ(GetFocus(), text);
        std::vector<INPUT> in = keys;
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        loopdone = done;
        loopdeadline = GetTickCount() + 3000;
        keywaithook = loopwait;
        W line = jwm_run();
        if (isref(line)) _relpref(&line);
    }
    static void key(std::vector<INPUT>* in, WORD vk, int mods = 0) {
        addmods(in, mods, false);
        addkey(in, vk, false);
        addkey(in, vk, true);
        addmods(in, mods, true);
    }
    HWND session = nullptr, form = nullptr, text = nullptr;
    int32_t wasinexec = 0;
    EditorWindowTables kept;
    void (*keptwait)();
    JwmState keptstate;
    SiHooks keptsi;
};

TEST_F(EditorForms, EditAFunctionOpensAVisibleFormThatPaintsItsLines) {
    run(U"⎕FX 'r←f' 'r←42'");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(istraceform(form));
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(devwinsvc.kindof(text), DW_EDITOR);
    EXPECT_EQ(devwinsvc.idof(text), id);
    EXPECT_EQ(jwm_handlebyid(id), W(int32_t(reinterpret_cast<intptr_t>(text))));
    wchar_t caption[64] = {};
    GetWindowTextW(form, caption, 64);
    EXPECT_STREQ(caption, L"f");
    std::vector<std::u32string> want{U"r←f", U"r←42"};
    ASSERT_EQ(lines(id), want);
    // the two lines are painted, the row below them is blank
    const LinePaint* p = jwm_linepaint(jwm_handlebyid(id), 0, 0, 20);
    ASSERT_NE(p, nullptr);
    int textcol = int(std::u32string(p->chars, p->chars + 20).find(U"r←f"));
    ASSERT_GE(textcol, 0);
    EXPECT_TRUE(inked(0, textcol)) << "the r of the header";
    EXPECT_TRUE(inked(1, textcol + 3)) << "the 4 of 42";
    EXPECT_FALSE(inked(1, textcol + 6)) << "past the line";
    EXPECT_FALSE(rowinked(3, 20)) << "below the text";
}

// The rows' background is the scheme's colour of their class, black when the
// scheme says black; before any scheme filled the table, the session's.
TEST_F(EditorForms, ARowsBackgroundIsTheSchemesEvenWhenBlack) {
    const SchemeColours keptcolours = editorcolours;
    uint8_t keptclasses[2][256][3];
    std::memcpy(keptclasses, editcolours, sizeof editcolours);
    const bool keptloaded = editorcoloursloaded;
    const CellRGB keptback = sesscellback;
    sesscellback = CellRGB{0x20, 0x40, 0x60};
    struct Case {
        const char* what;
        bool loaded;
        uint8_t back;   // every class's background, grey levels
        COLORREF want;
    };
    const Case cases[] = {
        {"a black scheme", true, 0, RGB(0, 0, 0)},
        {"a grey scheme", true, 0x80, RGB(0x80, 0x80, 0x80)},
        {"no scheme yet", false, 0, RGB(0x20, 0x40, 0x60)},
    };
    run(U"⎕FX 'r←f' 'r←42'");
    open(U"f");
    ASSERT_NE(text, nullptr);
    for (const Case& c : cases) {
        std::memset(editorcolours.bg, c.back, sizeof editorcolours.bg);
        std::memset(editorcolours.fg, 0xFF, sizeof editorcolours.fg);
        std::memset(editcolours, 0, sizeof editcolours);
        editorcoloursloaded = c.loaded;
        editcolours_load();
        InvalidateRect(text, nullptr, TRUE);
        win_settlepaint(form);
        RECT client;
        GetClientRect(text, &client);
        const SIZE cell = devcell();
        EXPECT_EQ(win_pixel(text, client.right - 2, cell.cy / 2), c.want) << c.what << ": the first row";
        EXPECT_EQ(win_pixel(text, client.right - 2, cell.cy + cell.cy / 2), c.want) << c.what << ": the second row";
        if (HasFailure()) break;
    }
    editorcolours = keptcolours;
    std::memcpy(editcolours, keptclasses, sizeof editcolours);
    editorcoloursloaded = keptloaded;
    sesscellback = keptback;
}

TEST_F(EditorForms, TheThumbPast65535ScrollsToItsWholePosition) {
    run(U"⎕FX 'r←f' ('r←0 ⍝',70100⍴'x')");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    // the bar as a drag leaves it: the message's word holds 70000's low 16 bits
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 70200, 0, 70000, 0};
    SetScrollInfo(GetParent(text), SB_HORZ, &si, FALSE);
    SendMessageW(text, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF), 0);
    ProtectedLocal ed;
    protpush(&ed);
    editref_set(&ed.pocket, jwm_indexbyid(id));
    ASSERT_TRUE(isref(ed.pocket));
    EXPECT_EQ(eo(&ed.pocket)->leftcol, 70000) << "not 4464";
    protdrop(&ed);
}

TEST_F(EditorForms, KeysTypedIntoTheWindowChangeItsText) {
    run(U"⎕FX 'r←f' 'r←42'");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    std::vector<INPUT> in;
    key(&in, VK_DOWN);
    key(&in, VK_END);
    key(&in, '7');
    key(&in, VK_LEFT);
    key(&in, '0');
    static DWORD started;
    started = GetTickCount();
    typeinto(in, [] { return GetTickCount() - started > 600 && !typeaheadcount(); });
    std::vector<std::u32string> want{U"r←f", U"r←4207"};
    EXPECT_EQ(lines(id), want);
    win_settlepaint(form);
    const LinePaint* p = jwm_linepaint(jwm_handlebyid(id), 1, 0, 20);
    ASSERT_NE(p, nullptr);
    int at = int(std::u32string(p->chars, p->chars + 20).find(U"r←4207"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(inked(1, at + 5)) << "the 7 typed is painted";
}

TEST_F(EditorForms, ExitFixesTheFunctionAndClosesTheForm) {
    run(U"⎕FX 'r←f' 'r←42'");
    open(U"f");
    ASSERT_NE(text, nullptr);
    std::vector<INPUT> in;
    key(&in, VK_DOWN);
    key(&in, VK_END);
    key(&in, '1');
    key(&in, VK_F12, 2);
    static HWND typed;
    typed = text;
    typeinto(in, [] { return !IsWindow(typed); });
    EXPECT_FALSE(IsWindow(text)) << "the text window went with the fix";
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(jwm.count, 1) << "only the session is left";
    EXPECT_TRUE(truth(U"(⎕CR'f')≡2 5⍴'r←f  r←421'"));
    EXPECT_TRUE(truth(U"421≡f"));
}

TEST_F(EditorForms, WithAnEditorFrameTheEditorOpensInsideItAsItsStateSays) {
    struct Case {
        const char* state;
        bool maximised;
    } cases[] = {{"3", true}, {"1", false}};
    auto kept = frame_store;
    frame_store = [](const char16_t*, const char16_t*) { return true; };
    run(U"⎕FX 'r←f' 'r←42'");
    for (const Case& c : cases) {
        setenv("EditorState", c.state, 1);
        RECT r{40, 40, 640, 480};
        HWND frame = editor_create(nullptr, &r, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
        ShowWindow(frame, SW_SHOWNA);
        win_pump(20);
        int32_t id = open(U"f");
        ASSERT_NE(text, nullptr) << c.state;
        EXPECT_EQ(GetParent(form), editorclient) << c.state;
        EXPECT_EQ(bool(IsZoomed(form)), c.maximised) << "EditorState " << c.state;
        EXPECT_TRUE(rowinked(1, 20)) << c.state;
        // the manager's removal takes the child from the frame, which stays
        jwm_closewindow(id, 0);
        win_pump(20);
        EXPECT_FALSE(IsWindow(form)) << c.state;
        EXPECT_TRUE(IsWindow(frame));
        if (HasFailure()) win_saveimage(frame, "EditorForms-frame-failed.bmp", true);
        DestroyWindow(frame);
        form = text = nullptr;
    }
    unsetenv("EditorState");
    frame_store = kept;
}

TEST_F(EditorForms, ClosingTheFormEndsTheEditor) {
    run(U"⎕FX 'r←f' 'r←42'");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    SendMessageW(form, WM_CLOSE, 0, 0);
    win_pump(20);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(jwm_indexbyid(id), -1) << "the window left the table";
    EXPECT_EQ(devwindow(id), nullptr);
    EXPECT_TRUE(truth(U"42≡f"));
}

TEST_F(EditorForms, ATracerOpensAsAFormOfItsOwn) {
    run(U"⎕FX 'r←g' 'r←1' 'r←2'");
    reg(REG_RIGHT) = RegisterSlot{si_ref(A(look(u"g"))), 0, 0};
    int32_t id = jedit_open(JK_TRACER, 1, 0, 0, nullptr, 0, 0, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    ASSERT_GT(id, 0);
    text = devwindow(id);
    ASSERT_NE(text, nullptr);
    form = formof(text);
    win_settlepaint(form);
    EXPECT_TRUE(istraceform(form));
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(devwinsvc.kindof(text), DW_TRACER);
    EXPECT_TRUE(rowinked(0, 20));
    EXPECT_TRUE(rowinked(2, 20));
    // the manager's removal takes the form with it
    jwm_closewindow(id, 0);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(devwindow(id), nullptr);
}

TEST_F(EditorForms, AStopOpensATracerOnTheStoppedFrame) {
    run(U"⎕FX 'r←h' 'r←1' 'r←2' 'r←3'");
    run(U"2 ⎕STOP'h'");
    ASSERT_EQ(runquiet(U"h"), 1001u) << "h stops";
    ASSERT_TRUE(truth(U"1=≢⎕LC")) << "h stopped";
    // the session's step on a suspension: tracers for the frames without one
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t index = jwm_curtraced();
    ASSERT_GT(index, 0);
    int32_t id = jwm_record(index)[JR_ID];
    text = devwindow(id);
    ASSERT_NE(text, nullptr);
    form = formof(text);
    win_settlepaint(form);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(devwinsvc.kindof(text), DW_TRACER);
    std::vector<std::u32string> want{U"r←h", U"r←1", U"r←2", U"r←3"};
    EXPECT_EQ(lines(id), want);
    const LinePaint* p = jwm_linepaint(jwm_handlebyid(id), 2, 0, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->line, 2);
    EXPECT_TRUE(rowinked(2, 20)) << "the stopped line is painted";
    // the frame cleared, its tracer's form goes
    run(U"→");
    EXPECT_TRUE(truth(U"0=≢⎕LC"));
    EXPECT_FALSE(IsWindow(form));
}

// The clipboard's Unicode text, "<none>" without one.
std::wstring cliptext() {
    std::wstring s = L"<none>";
    if (!OpenClipboard(nullptr)) return L"<not open>";
    if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) {
        s = static_cast<const wchar_t*>(GlobalLock(g));
        GlobalUnlock(g);
    }
    CloseClipboard();
    return s;
}
void clipempty() {
    if (OpenClipboard(nullptr)) EmptyClipboard(), CloseClipboard();
}

// The mouse selection's window side as the program installs it: the
// selection records kept on the windows, the copy through the window table.
class EditorFormsCopy : public EditorForms {
protected:
    void SetUp() override {
        EditorForms::SetUp();
        keptsel = selsvc, keptmouse = selmousesvc, keptkeys = sesskeysvc;
        winselrec_install();
        selcapture_install();
        clipempty();
    }
    void windowsgone() override {
        selslot_release();
        selsvc = keptsel, selmousesvc = keptmouse, sesskeysvc = keptkeys;
        EditorForms::windowsgone();
    }
    SelWindowServices keptsel;
    SelMouseServices keptmouse;
    SessKeyServices keptkeys;
};

TEST_F(EditorFormsCopy, CopyPutsTheSelectionOnTheClipboardAndCutRemovesIt) {
    run(U"⎕FX 'r←f' 'r←42' 'r←r+1'");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    const std::vector<std::u32string> all{U"r←f", U"r←42", U"r←r+1"};
    struct Case {
        const char* what;
        int32_t code, startrow, startcol, endrow, endcol, block;
        const wchar_t* clip;
        std::vector<std::u32string> after;
    };
    const Case cases[] = {
        {"a stream", CMD_CP, 0, 2, 2, 3, 0, L"f\r\nr←42\r\nr←r", all},
        {"a block", CMD_CP, 0, 0, 2, 2, 1, L"r←\r\nr←\r\nr←", all},
        {"a cut", CMD_CT, 1, 0, 2, 2, 0, L"r←42\r\nr←", {U"r←f", U"r+1"}},
    };
    for (const Case& c : cases) {
        clipempty();
        selset(text, c.startrow, c.startcol, c.endrow, c.endcol, c.block, true);
        jwm_docommand(jwm_indexbyid(id), c.code);
        EXPECT_EQ(cliptext(), c.clip) << c.what;
        EXPECT_EQ(lines(id), c.after) << c.what;
    }
}

// Another program's hold on the clipboard: a thread of this one keeps it open.
struct ClipHolder {
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr), done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    bool held = false;
    ClipHolder() {
        thread = CreateThread(nullptr, 0, [](void* p) -> DWORD {
            auto* h = static_cast<ClipHolder*>(p);
            // held for a window of its own, as another program holds it
            HWND w = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            h->held = w && OpenClipboard(w) != 0;
            SetEvent(h->opened);
            WaitForSingleObject(h->done, 5000);
            if (h->held) CloseClipboard();
            if (w) DestroyWindow(w);
            return 0;
        }, this, 0, nullptr);
        WaitForSingleObject(opened, 5000);
    }
    ~ClipHolder() {
        SetEvent(done);
        WaitForSingleObject(thread, 5000);
        for (HANDLE x : {thread, opened, done}) CloseHandle(x);
    }
};

TEST_F(EditorFormsCopy, ACutKeepsTheTextWhenTheClipboardTakesNothing) {
    run(U"⎕FX 'r←f' 'r←42'");
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    {
        ClipHolder other;
        ASSERT_TRUE(other.held);
        selset(text, 1, 0, 1, 4, 0, true);
        jwm_docommand(jwm_indexbyid(id), CMD_CT);
    }
    EXPECT_EQ(lines(id), (std::vector<std::u32string>{U"r←f", U"r←42"})) << "nothing cut";
    EXPECT_EQ(cliptext(), L"<none>");
    // once the clipboard is free the same cut goes through
    selset(text, 1, 0, 1, 4, 0, true);
    jwm_docommand(jwm_indexbyid(id), CMD_CT);
    EXPECT_EQ(cliptext(), L"r←42");
    EXPECT_EQ(lines(id), (std::vector<std::u32string>{U"r←f", U""}));
}

TEST_F(EditorFormsCopy, TheSelectionIsPaintedOverItsTextBesideTheGutterWhenScrolled) {
    // the program's mapping of the editors' cells, which the repaint of a selection's rows uses
    winsessmouse_install();
    std::u32string fx = U"⎕FX 'r←f'";
    for (int i = 1; i <= 12; i++) fx += U" 'r←r+" + std::u32string(1, char32_t(U'a' + i)) + U"123456'";
    run(fx);
    int32_t id = open(U"f");
    ASSERT_NE(text, nullptr);
    constexpr W TOP = 4, LEFT = 2;
    {
        ProtectedLocal ed;
        protpush(&ed);
        editref_set(&ed.pocket, jwm_indexbyid(id));
        eo(&ed.pocket)->topline = TOP;
        eo(&ed.pocket)->leftcol = LEFT;
        protdrop(&ed);
    }
    InvalidateRect(text, nullptr, FALSE);
    UpdateWindow(text);
    // the window column of text column 0: where the top line's text shows
    const LinePaint* p = jwm_linepaint(jwm_handleword(text), 0, 0, 40);
    ASSERT_NE(p, nullptr);
    const int shown = int(std::u32string(p->chars, p->chars + 40).find(U"+e123456"));
    ASSERT_GT(shown, 0);
    const int origin = shown - 3;
    ASSERT_GT(origin + LEFT, 0) << "a gutter is shown";
    const SIZE cell = devcell();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto lit = [&](int line, int col) {
        return win_pixel(text, (origin + col) * cell.cx + 1, int(line - TOP) * cell.cy + 1) == highlight;
    };
    struct Cell {
        int line, col;
        bool selected;
    };
    struct Case {
        const char* what;
        int32_t startrow, startcol, endrow, endcol, block;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"within a line", 5, 3, 5, 6, 0, {{5, 3, true}, {5, 5, true}, {5, 2, false}, {5, 6, false}, {4, 3, false}}},
        {"across lines", 6, 4, 7, 3, 0, {{6, 4, true}, {6, 3, false}, {7, 2, true}, {7, 3, false}, {8, 2, false}}},
        {"a block", 5, 2, 6, 5, 1, {{5, 2, true}, {6, 4, true}, {6, 1, false}, {7, 3, false}}},
    };
    for (const Case& c : cases) {
        selset(text, c.startrow, c.startcol, c.endrow, c.endcol, c.block, true);
        UpdateWindow(text);
        for (const Cell& k : c.cells)
            EXPECT_EQ(lit(k.line, k.col), k.selected) << c.what << ": line " << k.line << ", column " << k.col;
    }
}

}  // namespace

namespace {

// The mouse on an editor's text window, its selection services as the
// program installs them.  The pointer is put where the button is let go,
// as the capture reads the release's position from the message.
class EditorMouse : public EditorFormsCopy {
protected:
    void SetUp() override {
        EditorFormsCopy::SetUp();
        winsessmouse_install();
        run(U"⎕FX 'r←f' 'r←42' 'r←r+1'");
        id = open(U"f");
        ASSERT_NE(text, nullptr);
        SetForegroundWindow(form);
        SetFocus(text);
        win_pump(50);
        const LinePaint* p = jwm_linepaint(jwm_handlebyid(id), 0, 0, 20);
        ASSERT_NE(p, nullptr);
        textcol = int(std::u32string(p->chars, p->chars + 20).find(U"r←f"));
        ASSERT_GE(textcol, 0);
    }
    // The client pixel at the middle of text cell (row, col).
    LPARAM at(int row, int col) const {
        const SIZE c = devcell();
        return MAKELPARAM((textcol + col) * c.cx + c.cx / 2, row * c.cy + c.cy / 2);
    }
    // The screen point at the middle of text cell (row, col) of text window
    // w (null: the fixture's), whose gutter is as wide.
    POINT screenat(int row, int col, HWND w = nullptr) const {
        POINT p{GET_X_LPARAM(at(row, col)), GET_Y_LPARAM(at(row, col))};
        ClientToScreen(w ? w : text, &p);
        return p;
    }
    // A press at one cell, the pointer moved to another and let go there,
    // as the user's mouse gives them, with the modifiers of mods held
    // (1 Shift, 2 Ctrl).
    void drag(int row, int col, int torow, int tocol, int mods = 0, HWND to = nullptr) {
        std::vector<INPUT> down, up;
        addmods(&down, mods, false);
        addmods(&up, mods, true);
        if (mods) SendInput(UINT(down.size()), down.data(), sizeof(INPUT));
        mouseto(screenat(row, col));
        mousebutton(true);
        mouseto(screenat(torow, tocol, to));
        mousebutton(false);
        if (mods) SendInput(UINT(up.size()), up.data(), sizeof(INPUT));
        win_pump(60);
    }
    // The selected text, its lines joined by '|'.
    std::u32string selected() {
        std::u32string r;
        SessPasteLines d{};
        if (jwm_seltoslot(text) && selslot_lines(&d))
            for (int64_t i = 0; i < d.count; i++) r += (i ? U"|" : U"") + std::u32string(d.text[i], size_t(d.length[i]));
        selslot_release();
        return r;
    }
    // The editor's cursor line and column.
    std::pair<W, W> cursor() {
        ProtectedLocal ed;
        protpush(&ed);
        editref_set(&ed.pocket, jwm_indexbyid(id));
        std::pair<W, W> r{eo(&ed.pocket)->curline, eo(&ed.pocket)->curcol};
        protdrop(&ed);
        return r;
    }
    bool pointerhere() {
        POINT p{};
        GetCursorPos(&p);
        return WindowFromPoint(p) == text;
    }
    int32_t id = 0;
    int textcol = 0;
};

TEST_F(EditorMouse, APressDraggedSelectsTheTextBetweenAndTheCursorFollows) {
    struct Case {
        const char* what;
        int row, col, torow, tocol;
        std::u32string want;
        W line, column;   // the cursor after the release
    };
    const Case cases[] = {
        {"within a line", 1, 0, 1, 3, U"r←4", 1, 3},
        {"across lines", 0, 2, 2, 1, U"f|r←42|r", 2, 1},
        {"upwards", 2, 3, 1, 2, U"42|r←r", 1, 2},
        {"below the text, to the last line", 1, 2, 6, 1, U"42|r", 2, 1},
    };
    for (const Case& c : cases) {
        seldeselect(text, true, false);
        drag(c.row, c.col, c.torow, c.tocol);
        if (!pointerhere()) GTEST_SKIP() << "the pointer is not over the text window";
        EXPECT_EQ(selected(), c.want) << c.what;
        EXPECT_EQ(cursor(), std::make_pair(c.line, c.column)) << c.what;
    }
}

TEST_F(EditorMouse, AClickMovesTheCursorAndClearsTheSelection) {
    selset(text, 0, 0, 0, 2, 0, true);
    drag(1, 3, 1, 3);
    if (!pointerhere()) GTEST_SKIP() << "the pointer is not over the text window";
    EXPECT_EQ(cursor(), std::make_pair(W(1), W(3)));
    EXPECT_EQ(selected(), U"");
}

TEST_F(EditorMouse, AShiftClickExtendsTheSelectionFromItsAnchor) {
    struct Case {
        const char* what;
        int row, col;
        std::u32string want;
        W line, column;
    };
    // after a drag from (1, 1) to (1, 3)
    const Case cases[] = {
        {"further down", 2, 2, U"←42|r←", 2, 2},
        {"before the anchor", 0, 1, U"←f|r", 0, 1},
    };
    seldeselect(text, true, false);
    drag(1, 1, 1, 3);
    ASSERT_EQ(selected(), U"←4");
    for (const Case& c : cases) {
        drag(c.row, c.col, c.row, c.col, 1);
        if (!pointerhere()) GTEST_SKIP() << "the pointer is not over the text window";
        EXPECT_EQ(selected(), c.want) << c.what;
        EXPECT_EQ(cursor(), std::make_pair(c.line, c.column)) << c.what;
    }
}

TEST_F(EditorMouse, ASelectionDraggedInTheEditorMovesOrCopiesItsText) {
    struct Case {
        const char* what;
        int32_t startrow, startcol, endrow, endcol;   // selected before
        int row, col, torow, tocol, mods;             // the drag
        std::vector<std::u32string> after;
        std::u32string selection;
    };
    // each case goes on from the text the one before left
    const Case cases[] = {
        {"moved to a line's end", 1, 2, 1, 4, 1, 2, 2, 5, 0, {U"r←f", U"r←", U"r←r+142"}, U"42"},
        {"copied with Ctrl", 0, 0, 0, 1, 0, 0, 1, 2, 2, {U"r←f", U"r←r", U"r←r+142"}, U"r"},
        {"dropped on itself: nothing", 2, 0, 2, 3, 2, 1, 2, 2, 0, {U"r←f", U"r←r", U"r←r+142"}, U""},
    };
    for (const Case& c : cases) {
        selset(text, c.startrow, c.startcol, c.endrow, c.endcol, 0, true);
        drag(c.row, c.col, c.torow, c.tocol, c.mods);
        if (!pointerhere()) GTEST_SKIP() << "the pointer is not over the text window";
        EXPECT_EQ(lines(id), c.after) << c.what;
        EXPECT_EQ(selected(), c.selection) << c.what;
    }
}

TEST_F(EditorMouse, ASelectionDroppedOnAnotherEditorGoesThereInPlaceOfItsSelection) {
    const HWND ftext = text, fform = form;
    const int32_t fid = id;
    run(U"⎕FX 'r←g' 'r←7'");
    open(U"g");
    // (the new editor need not be the table's last window)
    int32_t gid = -1;
    for (int32_t i = 0; i < jwm.count; i++)
        if (jwm_kind(i) == JK_EDITOR && jwm_record(i)[JR_ID] != fid) gid = int32_t(jwm_record(i)[JR_ID]);
    ASSERT_GE(gid, 0);
    const HWND gtext = devwindow(gid);
    form = formof(gtext);
    ASSERT_NE(gtext, ftext);
    SetWindowPos(fform, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    SetWindowPos(form, HWND_TOP, 0, 400, 0, 0, SWP_NOSIZE);
    win_settlepaint(form);
    text = ftext, id = fid;
    selset(gtext, 0, 2, 0, 3, 0, true);   // "g", which the drop replaces
    selset(ftext, 1, 2, 1, 4, 0, true);   // "42"
    drag(1, 2, 1, 2, 0, gtext);
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) != gtext) GTEST_SKIP() << "the pointer is not over the other editor";
    EXPECT_EQ(lines(gid), (std::vector<std::u32string>{U"r←", U"r←427"}));
    EXPECT_EQ(lines(fid), (std::vector<std::u32string>{U"r←f", U"r←42", U"r←r+1"})) << "the source keeps its text";
    EXPECT_EQ(GetFocus(), gtext);
}

TEST_F(EditorMouse, ADropOnAReadOnlyEditorIsRefusedAndChangesNothing) {
    selset(text, 1, 2, 1, 4, 0, true);
    {
        ProtectedLocal ed;
        protpush(&ed);
        editref_set(&ed.pocket, jwm_indexbyid(id));
        eo(&ed.pocket)->readonly = 1;
        protdrop(&ed);
    }
    drag(1, 2, 2, 5);
    if (!pointerhere()) GTEST_SKIP() << "the pointer is not over the text window";
    EXPECT_EQ(lines(id), (std::vector<std::u32string>{U"r←f", U"r←42", U"r←r+1"}));
    EXPECT_EQ(cursor(), std::make_pair(W(2), W(5))) << "the release moves the cursor";
}

TEST_F(EditorMouse, ADoubleClickSelectsTheNameThere) {
    struct Case {
        const char* what;
        int row, col;
        std::u32string want;
    };
    const Case cases[] = {
        {"the result name", 1, 0, U"r"},
        {"the function's name", 0, 2, U"f"},
        {"no name on a number", 1, 3, U""},
    };
    for (const Case& c : cases) {
        seldeselect(text, true, false);
        SendMessageW(text, WM_LBUTTONDBLCLK, MK_LBUTTON, at(c.row, c.col));
        EXPECT_EQ(selected(), c.want) << c.what;
        EXPECT_EQ(cursor().first, W(c.row)) << c.what;
    }
}

}  // namespace
