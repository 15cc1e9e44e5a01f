// The user's input to GUI objects' windows, typed and clicked through
// SendInput or sent as messages, checked on the windows and the events:
// KeyPress and its callbacks, the dialog keys, the tab order, radio groups,
// the mouse, the wheel, context menus, dropped files and the insert mode.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "exec/defn.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitab.h"
#include "guiobj/guitable.h"
#include "guiwinsetup.h"
#include "memory/pockutil.h"
#include "runline.h"
#include "state/symtab.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmouse.h"
#include "winshell/winutil.h"

namespace {

// The clicks (BN_CLICKED) a form's window received, by the button's window.
std::vector<HWND> clicks;
WNDPROC formproc;
LRESULT CALLBACK recorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED && lp) clicks.push_back(reinterpret_cast<HWND>(lp));
    return CallWindowProcW(formproc, w, m, wp, lp);
}

void statusfield(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

class GuiInput : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(guiwindows_start(&services));
        defn_init();   // ⎕FX of the callbacks
        // a StatusField is drawn by its bar: made here without a window
        if (!guisvc.create[GC_STATUSFIELD]) guisvc.create[GC_STATUSFIELD] = statusfield;
        clicks.clear();
        mouse_reset();
        win_wheelreset();
        kbd_setinsertmode(0);
    }
    void windowsgone() override {
        shellcleanup();
        guisvc = services;
        guitabhooks = {};
    }
    GuiServices services;
    // The next event that ends a wait on F; a Close queued behind it stands
    // in when the input made none (and is taken away when it did).
    static void waitfor() {
        apl("⎕FX'm←waitfor' '0⎕NQ''F'' ''Close''' 'm←⎕DQ''F''' '→(''Close''≡2⊃m)/0' 'x←⎕DQ''F'''");
        apl("m←waitfor");
    }
    // A line written in UTF-8 as the interpreter reads it.
    static std::u32string wide(const std::string& s) {
        std::u32string r;
        for (size_t i = 0; i < s.size();) {
            unsigned char c = s[i];
            int k = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
            char32_t v = k ? c & (0x3F >> k) : c;
            for (int j = 1; j <= k; j++) v = (v << 6) | (s[i + j] & 0x3F);
            r += v;
            i += k + 1;
        }
        return r;
    }
    // Whether APL expression e is true.
    static bool holds(const std::string& e) { return runquiet(wide("r←÷" + e).c_str()) == 0; }
    static void apl(const std::string& line) { run(wide(line)); }
    // A variable's value written out: characters as they are, numbers in
    // decimal, nested items in parentheses.
    static std::string describe(W v) {
        if (!isref(v)) return "?";
        W* a = P(v);
        std::string s;
        if (pkind(a) == PK_NESTED) {
            for (UW i = 0; i < pocketcount(a); i++) s += "(" + describe(static_cast<W*>(pdata(a))[i]) + ")";
        } else if (typeinfo[ptype(a)].flags & TF_CHAR) {
            for (UW i = 0; i < pocketcount(a); i++) s += char(gui_charat(a, i));
        } else {
            for (UW i = 0; i < pocketcount(a); i++) s += (i ? " " : "") + std::to_string(val_intat(a, i));
        }
        return s;
    }
    static std::string shownexpr(const std::string& e) {
        apl("shown←" + e);
        return "[" + shown(u"shown") + "]";
    }
    static std::string shown(const char16_t* name) {
        W* node = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, sym_insert, nullptr);
        return node ? describe(symget(node)) : "(none)";
    }
    static HWND windowof(const std::string& name) {
        uint8_t* r = guirec_try(objectnamed(name));
        return r ? recget<HWND>(r, WR_WINDOW) : nullptr;
    }
    // The messages waiting are handled, for a while so that made input arrives.
    static void pump(DWORD ms = 60) { win_pump(ms); }
    // A click of the left button at screen point p.
    static void clickat(POINT p) {
        SetCursorPos(p.x, p.y);
        pump(20);
        INPUT in[2]{};
        for (INPUT& i : in) i.type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        pump();
    }
    // The events queued so far are dispatched by a wait on the objects named
    // (the forms it leaves out are disabled meanwhile): the wait ends at F's
    // Close (bound with action 1), and what they posted is handled.
    static void dispatch(const std::string& on = "'F'") {
        pump();
        apl("0⎕NQ'F' 'Close' ⋄ ⎕DQ" + on);
        pump();
    }
    // A form on top with the focus on one of its objects.
    static void focus(const std::string& name) {
        show();
        SetForegroundWindow(windowof("F"));
        SetFocus(windowof(name));
        pump(20);
    }
    // Keys typed: each with the modifiers of mods (1 Shift, 2 Ctrl, 4 Alt) held.
    static void type(std::initializer_list<WORD> keys, int mods = 0) {
        std::vector<INPUT> in;
        addmods(&in, mods, false);
        for (WORD k : keys) {
            addkey(&in, k, false);
            addkey(&in, k, true);
        }
        addmods(&in, mods, true);
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        pump();
    }
    static std::string text(HWND w) {
        wchar_t t[512] = {};
        GetWindowTextW(w, t, 511);
        std::string s;
        for (wchar_t* p = t; *p; p++) s += char(*p);
        return s;
    }
    // The name of the object of a window ('' for none).
    static std::string nameof(HWND w) {
        int32_t n = win_objectof(w);
        if (!n) return "";
        W v = gui_objnsname(n);
        std::string s;
        for (UW i = 0; i < pocketcount(P(v)); i++) s += char(gui_charat(P(v), i));
        _relpref(&v);
        return s.substr(2);
    }
    static bool checked(const std::string& name) { return SendMessageW(windowof(name), BM_GETCHECK, 0, 0) != 0; }
    // A failing case leaves the form's image beside the output.
    static void saveimage(const std::string& tag) {
        if (HWND form = windowof("F")) win_saveimage(form, ("guiinput-" + tag + ".bmp").c_str());
    }
    // F, shown (as the event loop's settling would show it).
    static void form(const std::string& extra = "") {
        apl("'F'⎕WC'Form' 'Input' (10 10) (300 400) ('Coord' 'Pixel') ('Event' 'Close' 1)" + extra);
    }
    // The windows of the visible objects shown, as the event loop's settling shows them.
    static void show() {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            uint8_t* r = guirec_try(n);
            if (r && r[RB_KIND] == SK_WINDOW && (recflags(r) & GF_VISIBLE))
                if (HWND w = recget<HWND>(r, WR_WINDOW)) ShowWindow(w, SW_SHOWNA);
        }
    }
};

struct KeyPressCase {
    const char* what;
    const char* action;     // E's KeyPress entry
    const char* typed;      // E's text after the A key
};

TEST_F(GuiInput, AKeyIsTypedAfterItsKeyPressAsTheCallbackSays) {
    apl("⎕FX'r←swallow m' 'r←0'");
    apl("⎕FX'r←other m' 'r←m' 'r[3 4 5]←''b'' 98 66'");
    const KeyPressCase cases[] = {
        {"without a callback the key is typed", "0", "a"},
        {"a callback returning 0 swallows it", "'swallow'", ""},
        {"a callback returning another key types that key", "'other'", "b"},
    };
    form();
    apl("'F.E'⎕WC'Edit' '' (10 10) (24 200)");
    for (const KeyPressCase& c : cases) {
        apl(std::string("'F.E'⎕WS'Event' 'KeyPress' ") + c.action);
        SetWindowTextW(windowof("F.E"), L"");
        focus("F.E");
        type({'A'});
        dispatch();
        EXPECT_EQ(text(windowof("F.E")), c.typed) << c.what;
        if (HasFailure()) saveimage("keypress");
    }
    // a character typed as itself
    SetWindowTextW(windowof("F.E"), L"");
    apl("'F.E'⎕WS'Event' 'KeyPress' 0");
    focus("F.E");
    INPUT iota[2]{};
    for (INPUT& i : iota) {
        i.type = INPUT_KEYBOARD;
        i.ki.wScan = 0x2373;
        i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    iota[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, iota, sizeof(INPUT));
    dispatch();
    wchar_t typed[8] = {};
    GetWindowTextW(windowof("F.E"), typed, 8);
    EXPECT_EQ(std::wstring(typed), L"\x2373");
    // a KeyPress that APL code queues or performs types its key
    for (const char* nq : {"⎕NQ'F.E' 'KeyPress' 'x'", "2⎕NQ'F.E' 'KeyPress' 'x'"}) {
        SetWindowTextW(windowof("F.E"), L"");
        apl("'F.E'⎕WS'Event' 'KeyPress' 0");
        apl(nq);
        dispatch();
        EXPECT_EQ(text(windowof("F.E")), "x") << nq;
    }
}

struct DialogKeyCase {
    const char* what;
    const char* field;
    WORD key;
    int mods;
    const char* pressed;   // the button pressed ('' none)
    const char* text;      // the field's text after
};

TEST_F(GuiInput, EnterAndEscPressTheFormsButtonsUnlessTheFieldTakesThem) {
    form();
    apl("'F.E1'⎕WC'Edit' '' (10 10) (24 200)");
    apl("'F.EM'⎕WC'Edit' '' (40 10) (60 200) ('Style' 'Multi')");
    apl("'F.EW'⎕WC'Edit' '' (110 10) (60 200) ('Style' 'Multi') ('WantsReturn' 1)");
    apl("'F.OK'⎕WC'Button' 'OK' (180 10) ('Default' 1)");
    apl("'F.CA'⎕WC'Button' 'Cancel' (180 100) ('Cancel' 1)");
    apl("'F.GO'⎕WC'Button' '&Go' (180 200)");
    formproc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(windowof("F"), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recorder)));
    const DialogKeyCase cases[] = {
        {"Enter in a field presses the Default button", "F.E1", VK_RETURN, 0, "F.OK", ""},
        {"Ctrl+Enter in a single-line field is swallowed", "F.E1", VK_RETURN, 2, "", ""},
        {"Ctrl+Enter reaches a multi-line field", "F.EM", VK_RETURN, 2, "", "\r\n"},
        {"Enter reaches a field that wants it", "F.EW", VK_RETURN, 0, "", "\r\n"},
        {"Ctrl+Tab reaches a multi-line field", "F.EM", VK_TAB, 2, "", "\t"},
        {"Esc presses the Cancel button", "F.E1", VK_ESCAPE, 0, "F.CA", ""},
        {"Alt with the letter a caption marks presses its button", "F.E1", 'G', 4, "F.GO", ""},
        {"a letter without Alt is the field's", "F.E1", 'G', 0, "", "g"},
        {"a letter typed on a button presses the button it marks", "F.OK", 'G', 0, "F.GO", "OK"},
    };
    for (const DialogKeyCase& c : cases) {
        for (const char* f : {"F.E1", "F.EM", "F.EW"}) SetWindowTextW(windowof(f), L"");
        clicks.clear();
        focus(c.field);
        type({c.key}, c.mods);
        dispatch();
        std::string got;
        for (HWND b : clicks) got += nameof(b);
        EXPECT_EQ(got, c.pressed) << c.what;
        EXPECT_EQ(text(windowof(c.field)), c.text) << c.what;
        if (HasFailure()) saveimage("dialogkeys");
    }
}

struct FocusCase {
    const char* what;
    const char* from;
    WORD key;
    int mods;
    const char* to;
    const char* checks;   // R1 R2 R3 S1 checked after
};

TEST_F(GuiInput, TabFollowsTheTabOrderAndArrowsSelectRadioButtons) {
    form();
    apl("'F.A'⎕WC'Button' 'A' (10 10)");
    apl("'F.B'⎕WC'Button' 'B' (10 100)");
    apl("'F.C'⎕WC'Button' 'C' (10 190) ('TabIndex' 0)");
    apl("'F.G'⎕WC'Group' 'G' (40 10) (100 150)");
    for (const char* r : {"R1", "R2", "R3"})
        apl(std::string("'F.G.") + r + "'⎕WC'Button' '" + r + "' (" + std::to_string(15 + 25 * (r[1] - '1')) +
            " 10) ('Style' 'Radio')");
    apl("'F.G2'⎕WC'Group' 'G2' (40 170) (60 150)");
    apl("'F.G2.S1'⎕WC'Button' 'S1' (20 10) ('Style' 'Radio') ('State' 1)");
    apl("'F.DG'⎕WC'Group' 'DG' (150 10) (60 150) ('Active' 0)");
    apl("'F.DG.D'⎕WC'Button' 'D' (20 10)");
    // a page whose tab is not the selected one is a hidden SubForm
    apl("'F.P'⎕WC'SubForm' ('Posn' 220 10) ('Size' 60 150) ('Visible' 0)");
    apl("'F.P.E'⎕WC'Edit' '' (5 5) (24 100)");
    const FocusCase cases[] = {
        {"Tab follows TabIndex", "F.C", VK_TAB, 0, "F.A", "0001"},
        {"Tab onto a radio group does not select", "F.B", VK_TAB, 0, "F.G.R1", "0001"},
        {"an arrow onto a radio button selects it, not in another Group", "F.G.R1", VK_DOWN, 0, "F.G.R2", "0101"},
        {"an arrow moves the selection on", "F.G.R2", VK_DOWN, 0, "F.G.R3", "0011"},
        {"Tab enters a group at its selected button", "F.B", VK_TAB, 0, "F.G.R3", "0011"},
        {"Tab leaves the group for the next", "F.G.R3", VK_TAB, 0, "F.G2.S1", "0011"},
        {"Tab skips a disabled Group and a hidden page and wraps at the end", "F.G2.S1", VK_TAB, 0, "F.C", "0011"},
        {"Shift+Tab wraps back", "F.C", VK_TAB, 1, "F.G2.S1", "0011"},
    };
    for (const FocusCase& c : cases) {
        focus(c.from);
        type({c.key}, c.mods);
        dispatch();
        EXPECT_EQ(nameof(GetFocus()), c.to) << c.what;
        std::string got;
        for (const char* r : {"F.G.R1", "F.G.R2", "F.G.R3", "F.G2.S1"}) got += checked(r) ? '1' : '0';
        EXPECT_EQ(got, c.checks) << c.what;
        if (HasFailure()) saveimage("tabs");
    }
    // the records follow the windows' checks
    EXPECT_TRUE(holds("(F.G.R1.State F.G.R3.State F.G2.S1.State)≡0 1 1"));
    // the tab list I-beam walks the same orders: by Tab, and by the arrows in a group
    EXPECT_TRUE(holds("(2030⌶F.C 0 0)≡F.C F.A F.B F.G.R3 F.G2.S1"));
    EXPECT_TRUE(holds("(2030⌶F.C 0 1)≡F.C F.G2.S1 F.G.R3 F.B F.A"));
    EXPECT_TRUE(holds("(2030⌶F.G.R1 1 0)≡F.G.R1 F.G.R2 F.G.R3"));
}

TEST_F(GuiInput, ArrowsStayInTheControlsThatMoveWithThem) {
    form();
    apl("'F.B'⎕WC'Button' 'B' (10 10)");
    apl("'F.D'⎕WC'DateTimePicker' ('Posn' 40 10) ('Size' 24 160)");
    apl("'F.C'⎕WC'Calendar' ('Posn' 70 10)");
    apl("'F.E'⎕WC'Button' 'E' (10 100)");
    for (const char* from : {"F.D", "F.C"})
        for (WORD key : {VK_DOWN, VK_RIGHT}) {
            focus(from);
            type({key});
            dispatch();
            EXPECT_EQ(nameof(GetFocus()), from) << from << " key " << key;
            if (HasFailure()) saveimage("ownarrows");
        }
    // a Button's arrows do move the focus on
    focus("F.B");
    type({VK_RIGHT});
    dispatch();
    EXPECT_NE(nameof(GetFocus()), "F.B");
}

TEST_F(GuiInput, AClickIsAMouseDownInTheFormsPixelsNamedAsItsEntry) {
    for (const char* entry : {"'MouseDown'", "1"}) {
        form(std::string(" ('Event' ") + entry + " 1)");
        pump();
        show();
        POINT p{20, 10};
        ClientToScreen(windowof("F"), &p);
        SetForegroundWindow(windowof("F"));
        clickat(p);
        waitfor();
        EXPECT_TRUE(holds("(2↓6↑m)≡10 20 1 0")) << entry << ": " << shown(u"m");
        EXPECT_TRUE(holds(std::string("(2⊃m)≡") + (entry[0] == '1' ? "1" : "'MouseDown'"))) << entry;
        if (HasFailure()) saveimage("click");
        apl("⎕EX'F'");
    }
}

// A click in a StatusBar's size grip sizes the Form from its corner as the
// default processing of the MouseDown its callback has seen; a callback
// that returns 0 keeps it from that.
TEST_F(GuiInput, AClickInTheSizeGripSizesTheFormAfterItsMouseDown) {
    apl("⎕FX'cb m' 'seen←m[2]'");
    apl("⎕FX'r←swallow m' 'seen←m[2] ⋄ r←0'");
    for (const char* action : {"'cb'", "'swallow'"}) {
        form();
        apl(std::string("'F.S'⎕WC'StatusBar' ('Event' 'MouseDown' ") + action + ")");
        apl("seen←⍬");
        pump();
        show();
        HWND s = windowof("F.S");
        RECT r;
        GetClientRect(s, &r);
        POINT p{r.right - 4, r.bottom - 4};
        ClientToScreen(s, &p);
        SetForegroundWindow(windowof("F"));
        syscommand_watch(windowof("F"));
        clickat(p);
        dispatch();
        EXPECT_TRUE(holds("(⊂'MouseDown')≡seen")) << action << ": " << shown(u"seen");
        EXPECT_EQ(syscommand_last == SC_SIZE + WMSZ_BOTTOMRIGHT, action[1] == 'c') << action;
        syscommand_unwatch(windowof("F"));
        if (HasFailure()) saveimage("grip");
        apl("⎕EX'F'");
    }
}

TEST_F(GuiInput, MovesWheelsContextMenusAndDropsBecomeEvents) {
    apl("moves←⍬ ⋄ ⎕FX'count m' 'moves,←⊂m[3 4]'");
    form(" ('Event' ('MouseMove' 'count') ('ContextMenu' 1) ('DropFiles' 1) ('DropObjects' 1)) ('AcceptFiles' 1)");
    apl("'F.E'⎕WC'Edit' '' (10 10) (60 200) ('Style' 'Multi') ('VScroll' ¯1)");
    HWND f = windowof("F"), e = windowof("F.E");
    // two moves to one point, then one to another
    for (LPARAM at : {MAKELPARAM(30, 40), MAKELPARAM(30, 40), MAKELPARAM(31, 40)}) SendMessageW(f, WM_MOUSEMOVE, 0, at);
    dispatch();
    // (the pointer itself may move over the form meanwhile)
    EXPECT_TRUE(holds("1=+/moves∊⊂40 30"));
    EXPECT_TRUE(holds("(⊂40 31)∊moves"));
    // less than a notch scrolls nothing until the rest makes one
    std::wstring lines;
    for (int i = 0; i < 40; i++) lines += L"line\r\n";
    SetWindowTextW(e, lines.c_str());
    UINT perline = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perline, 0);
    SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, -60), 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, -60), 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), LRESULT(perline));
    // Shift+F10 asks for the form's context menu
    focus("F.E");
    type({VK_F10}, 1);
    dispatch();
    waitfor();
    EXPECT_TRUE(holds("(2⊃m)≡'ContextMenu'")) << shown(u"m");
    // files dropped on a child that takes none go to its container, each name whole
    std::wstring names = L"C:\\a.txt";
    names += L'\0';
    names += L"C:\\" + std::wstring(297, L'x');
    names += L'\0';
    names += L'\0';
    HGLOBAL g = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* d = static_cast<DROPFILES*>(GlobalLock(g));
    d->pFiles = sizeof(DROPFILES);
    d->fWide = TRUE;
    std::memcpy(d + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(g);
    SendMessageW(e, WM_DROPFILES, reinterpret_cast<WPARAM>(g), 0);
    waitfor();
    EXPECT_TRUE(holds("(2↑m)≡'#.F' 'DropFiles'")) << shown(u"m");
    EXPECT_TRUE(holds("(≢¨3⊃m)≡8 300"));
    // a drop through a mapping acts only when this thread sends it
    HANDLE map = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, nullptr);
    PostMessageW(f, WM_GUIDROPOBJECTS, reinterpret_cast<WPARAM>(map), 0);
    pump();
    waitfor();
    EXPECT_TRUE(holds("(2⊃m)≡'Close'"));
    SendMessageW(f, WM_GUIDROPOBJECTS, reinterpret_cast<WPARAM>(map), 0);
    waitfor();
    EXPECT_TRUE(holds("(2⊃m)≡'DropObjects'")) << shown(u"m");
    CloseHandle(map);
    if (HasFailure()) saveimage("mouse");
}

// A window's own context menu opens at the point a ContextMenu method gives
// in the object's units, and after a ContextMenu event the window raised
// at the point of the request; FrameContextMenu opens the frame's menu.
TEST_F(GuiInput, TheContextMenuMethodsOpenTheWindowsOwnMenuAtTheirPoint) {
    apl("got←⍬ ⋄ ⎕FX'onmenu m' 'got,←⊂m'");
    form();
    apl("'F.E'⎕WC'Edit' 'text' (20 30) (60 200) ('Event' 'ContextMenu' 'onmenu')");
    show();
    HWND f = windowof("F"), e = windowof("F.E");
    RECT ec;
    GetClientRect(e, &ec);
    struct {
        const char* setup;
        const char* method;   // '' opens the menu through a request of the window's own
        HWND at;
        POINT want;           // client point of at
    } rows[] = {
        {"'F.E'⎕WS'Coord' 'Pixel'", "2⎕NQ'F.E' 'ContextMenu' '' 20 30", e, {30, 20}},
        {"'F.E'⎕WS'Coord' 'Prop'", "2⎕NQ'F.E' 'ContextMenu' 'F' 50 25", e, {(ec.right + 2) / 4, (ec.bottom + 1) / 2}},
        {"'F.E'⎕WS'Coord' 'Pixel'", "", e, {40, 15}},
        // above the client area lies the caption: the system menu opens there
        {"", "2⎕NQ'F' 'FrameContextMenu' '' ¯8 60", f, {60, -8}},
    };
    for (const auto& r : rows) {
        if (*r.setup) apl(r.setup);
        POINT want = r.want;
        ClientToScreen(r.at, &want);
        popupseen = RECT{};
        UINT_PTR t = SetTimer(nullptr, 0, 30, closepopup);
        if (*r.method) {
            EXPECT_TRUE(holds(std::string("1≡") + r.method)) << r.method;
        } else {
            apl("got←⍬");
            SendMessageW(e, WM_CONTEXTMENU, WPARAM(e), MAKELPARAM(want.x, want.y));
            dispatch();
            // the callback saw the request's point in the Edit's units, and its
            // default processing opened the menu there
            EXPECT_TRUE(holds("got≡,⊂'#.F.E' 'ContextMenu' '' 15 40")) << shown(u"got");
        }
        KillTimer(nullptr, t);
        EXPECT_NEAR(popupseen.left, want.x, 3) << r.method;
        EXPECT_NEAR(popupseen.top, want.y, 3) << r.method;
    }
    if (HasFailure()) saveimage("contextmenu");
}

// The pointer moved from one button onto its sibling and then off the
// program's windows: each button is told that it came and went, with the
// object on the other side (none outside the program) and the relation of
// the two windows (5: siblings).
TEST_F(GuiInput, ThePointerCrossingObjectsGivesMouseEnterAndMouseLeave) {
    form();
    for (const char* b : {"'F.A'⎕WC'Button' 'A' (20 20)", "'F.B'⎕WC'Button' 'B' (20 200)"})
        apl(std::string(b) + " (40 80) ('Event' ('MouseEnter' 1) ('MouseLeave' 1))");
    pump();
    show();
    SetForegroundWindow(windowof("F"));
    pump(20);
    auto moveto = [](POINT p) {
        mouseto(p);
        pump(100);
    };
    auto middle = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    int32_t a = objectnamed("F.A"), b = objectnamed("F.B");
    moveto(middle(windowof("F.A")));
    moveto(middle(windowof("F.B")));
    moveto({GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3});
    pump(600);
    struct Crossing {
        int32_t event, object, other;
        int64_t relation;
    };
    std::vector<Crossing> got;
    while (W rec = evq_take(true)) {
        const EventDesc* d = evrec_desc(P(rec));
        if (d->object == a || d->object == b) got.push_back({d->event, d->object, d->extra, d->arg[0]});
        _relpref(&rec);
    }
    const Crossing want[] = {{6, a, 0, 0}, {7, a, b, 5}, {6, b, a, 5}, {7, b, 0, 0}};
    ASSERT_EQ(got.size(), std::size(want)) << "the crossings told";
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].event, want[i].event) << i;
        EXPECT_EQ(got[i].object, want[i].object) << i;
        // the first came from wherever the pointer was before
        if (i == 0) continue;
        EXPECT_EQ(got[i].other, want[i].other) << i;
        EXPECT_EQ(got[i].relation, want[i].relation) << i;
    }
    // over the form's frame from a button, then away: the form is told too
    apl("'F'⎕WS'Event' ('MouseEnter' 1) ('MouseLeave' 1)");
    int32_t f = objectnamed("F");
    moveto(middle(windowof("F.A")));
    while (W rec = evq_take(true)) _relpref(&rec);
    RECT frame;
    GetWindowRect(windowof("F"), &frame);
    moveto({(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2});
    moveto({GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3});
    pump(600);
    got.clear();
    while (W rec = evq_take(true)) {
        const EventDesc* d = evrec_desc(P(rec));
        got.push_back({d->event, d->object, d->extra, d->arg[0]});
        _relpref(&rec);
    }
    // the button's parent is the form (2), the form's child the button (1)
    const Crossing framed[] = {{7, a, f, 2}, {6, f, a, 1}, {7, f, 0, 0}};
    ASSERT_EQ(got.size(), std::size(framed)) << "the crossings over the frame";
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].event, framed[i].event) << i;
        EXPECT_EQ(got[i].object, framed[i].object) << i;
        EXPECT_EQ(got[i].other, framed[i].other) << i;
        EXPECT_EQ(got[i].relation, framed[i].relation) << i;
    }
    if (HasFailure()) saveimage("crossing");
}

// A mouse event queued for a callback holds the window's own handling of
// its message back until the event's default processing: a press on an
// Edit gives it the focus only then, and never when the callback answers
// 0; a Button let go before its MouseDown callback ran is clicked once
// then, not left pressed.
TEST_F(GuiInput, AQueuedMouseEventLetsTheWindowHandleItsMessageAfterTheCallback) {
    apl("⎕FX'r←yes m' 'r←1'");
    apl("⎕FX'r←no m' 'r←0'");
    apl("⎕FX'sel m' 'S←S+1'");
    auto click = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        clickat(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
    struct Case {
        const char* entry;
        bool before, after;   // whether the Edit has the focus before the wait and after it
    };
    const Case cases[] = {
        {"", true, true},
        {" ('Event' 'MouseDown' 'yes')", false, true},
        {" ('Event' 'MouseDown' 'no')", false, false},
    };
    for (const Case& c : cases) {
        form();
        apl("'F.O'⎕WC'Edit' 'other' (10 10) (25 100)");
        apl(std::string("'F.E'⎕WC'Edit' 'text' (50 10) (25 100)") + c.entry);
        focus("F.O");
        click(windowof("F.E"));
        EXPECT_EQ(GetFocus() == windowof("F.E"), c.before) << c.entry;
        dispatch();
        EXPECT_EQ(GetFocus() == windowof("F.E"), c.after) << c.entry;
        if (HasFailure()) saveimage("replay");
        apl("⎕EX'F'");
    }
    form();
    apl("S←0");
    apl("'F.B'⎕WC'Button' 'B' (20 20) (30 80) ('Event' ('MouseDown' 'yes') ('Select' 'sel'))");
    focus("F.B");
    HWND b = windowof("F.B");
    click(b);
    EXPECT_TRUE(holds("S=0")) << "the click waits for its MouseDown";
    // the MouseDown's callback, then the Select the click made
    dispatch();
    dispatch();
    EXPECT_TRUE(holds("S=1")) << shown(u"S");
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "not left pressed";
    EXPECT_NE(GetCapture(), b);
    if (HasFailure()) saveimage("replaybutton");
}

TEST_F(GuiInput, InsertTogglesTheInsertModeThatAStatusFieldShows) {
    form();
    apl("'F.E'⎕WC'Edit' '' (10 10) (24 200)");
    apl("'F.SB'⎕WC'StatusBar' ⋄ 'F.SB.S'⎕WC'StatusField' ('Style' 'InsRep')");
    for (const char* shown : {"Ins", "Rep"}) {
        focus("F.E");
        type({VK_INSERT});
        dispatch();
        EXPECT_TRUE(holds(std::string("F.SB.S.Text≡'") + shown + "'")) << shown;
    }
}

struct SysMenuCase {
    const char* what;
    const char* settings;
    const char* present;   // Restore Move Size Minimize Maximize
};

TEST_F(GuiInput, AFormsSystemMenuHasOnlyWhatItsFrameAllows) {
    const SysMenuCase cases[] = {
        {"every border button and frame", "", "11111"},
        {"no border buttons", " ('MaxButton' 0) ('MinButton' 0)", "01100"},
        {"a minimise button alone", " ('MaxButton' 0)", "11110"},
        {"not moveable", " ('Moveable' 0)", "10111"},
        {"not sizeable", " ('Sizeable' 0)", "11011"},
    };
    for (const SysMenuCase& c : cases) {
        form(c.settings);
        HMENU m = GetSystemMenu(windowof("F"), FALSE);
        std::string got;
        for (UINT cmd : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            got += GetMenuState(m, cmd, MF_BYCOMMAND) == UINT(-1) ? '0' : '1';
        EXPECT_EQ(got, c.present) << c.what;
        apl("⎕EX'F'");
    }
}

struct ArrowCase {
    WORD key;
    int code;
};

TEST_F(GuiInput, ArrowsScrollAScrollBarCtrlF6GoesToTheNextFormAndHelpGoesToTheWindowsObject) {
    form(" ('Event' ('Close' 1) ('Help' 1))");
    apl("'F.S'⎕WC'Scroll' (10 10) (20 150) ('Event' 'Scroll' 1)");
    apl("'F.E'⎕WC'Edit' '' (40 10) (24 150) ('Event' 'Help' 1)");
    // Up scrolls by a line, Left by a page, and the other way round
    const ArrowCase arrows[] = {{VK_UP, -1}, {VK_LEFT, -2}, {VK_DOWN, 1}, {VK_RIGHT, 2}};
    for (const ArrowCase& a : arrows) {
        focus("F.S");
        type({a.key});
        dispatch();
        waitfor();
        EXPECT_TRUE(holds("(2↑m)≡'#.F.S' 'Scroll'")) << shown(u"m");
        EXPECT_TRUE(holds("(3⊃m)≡" + std::to_string(a.code))) << a.key << ": " << shown(u"m");
    }
    // a Label never takes the focus, a Scroll only when scroll bars count
    apl("'F.L'⎕WC'Label' 'L' (70 10)");
    show();
    EXPECT_FALSE(canfocus(objectnamed("F.L"), true));
    EXPECT_FALSE(canfocus(objectnamed("F.S"), false));
    EXPECT_TRUE(canfocus(objectnamed("F.S"), true));
    EXPECT_TRUE(canfocus(objectnamed("F.E"), false));
    // a help request for a window goes to its object with the point in it
    HELPINFO h{sizeof h, HELPINFO_WINDOW, 0, windowof("F.E"), 0, {5, 7}};
    ClientToScreen(windowof("F.E"), &h.MousePos);
    SendMessageW(windowof("F"), WM_HELP, 0, reinterpret_cast<LPARAM>(&h));
    waitfor();
    // (y x in the Edit's pixels, 0: asked by the mouse)
    EXPECT_TRUE(holds("m≡'#.F.E' 'Help' 7 5 0")) << shown(u"m");
    // Ctrl+F6 moves to the next form that takes input: not to one a wait on
    // F alone disables, but to one the wait takes part too
    apl("'F2'⎕WC'Form' 'Other' (50 50) (100 100) ('Coord' 'Pixel')");
    focus("F.E");
    type({VK_F6}, 2);
    dispatch();
    EXPECT_EQ(nameof(GetFocus()), "F.E");
    focus("F.E");
    type({VK_F6}, 2);
    dispatch("'F' 'F2'");
    EXPECT_EQ(nameof(GetFocus()), "F2");
    if (HasFailure()) saveimage("arrows");
}

TEST_F(GuiInput, ThePointerOverAnObjectShowsItsHintInTheHintObjectOfItsForm) {
    form(" ('HintObj' 'F.SB.S')");
    apl("'F.E'⎕WC'Edit' '' (10 10) (24 150) ('Hint' 'Type here')");
    apl("'F.B'⎕WC'Button' 'B' (40 10) ('Hint' 'Press')");
    apl("'F.L'⎕WC'Label' 'L' (70 10) ('Hint' 'Lost') ('HintObj' 'Nope.X')");
    apl("'F.SB'⎕WC'StatusBar' ⋄ 'F.SB.S'⎕WC'StatusField'");
    EXPECT_TRUE(holds("F.E.Hint≡'Type here'"));
    struct {
        const char* over;
        const char* shown;
    } moves[] = {{"F.E", "Type here"}, {"F.B", "Press"}, {"F", ""}, {"F.L", ""}};
    for (const auto& m : moves) {
        // (as the window procedures run: after start-up)
        EXPECT_EQ(caughtrun([&] { SendMessageW(windowof(m.over), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); }), 0u);
        EXPECT_TRUE(holds(std::string("F.SB.S.Text≡,'") + m.shown + "'")) << m.over << ": " << shownexpr("F.SB.S.Text");
    }
}

}  // namespace
