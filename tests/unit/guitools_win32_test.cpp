// ToolControls and ToolButtons on live tool bars: the size a bar fits to,
// Radio groups, the default action of message 2129, properties reaching
// the buttons, child windows over placeholders, menu bars on tool bars with
// the keyboard moving between their drop-down menus, and the pointer
// messages that only the bar's own thread may send.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controls/toolbar_win32.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitab.h"
#include "guiwinfixture.h"
#include "ole/ctlid.h"
#include "state/aplerror.h"
#include "winshell/winkeyboard.h"
#include "winshell/winutil.h"

namespace {

// What a form's window was sent while watched: drop-down notifications and commands.
struct Seen {
    int dropdowns = 0, commands = 0;
    int lastitem = 0;
    WPARAM lastcommand = 0;
};
Seen seen;
WNDPROC watchedbase;
LRESULT CALLBACK watcher(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == UINT(TBN_DROPDOWN)) {
        seen.dropdowns++;
        seen.lastitem = reinterpret_cast<NMTOOLBARW*>(lp)->iItem;
    }
    if (m == WM_COMMAND && lp) seen.commands++, seen.lastcommand = wp;
    return CallWindowProcW(watchedbase, w, m, wp, lp);
}

// Keys typed while a drop-down menu is open, one a tick, with the button
// whose menu is open noted before each and after the last.
std::vector<WORD> menukeys;
std::string droptrace;
int dropticks;
bool dropdone;
void CALLBACK typeindrop(HWND, UINT, UINT_PTR id, DWORD) {
    HWND p = FindWindowW(L"#32768", nullptr);
    bool open = p && IsWindowVisible(p);
    if (++dropticks > 60) {
        if (open) EndMenu();
        KillTimer(nullptr, id);
        dropdone = true;
        return;
    }
    if (!open) return;
    int at = toolbar_dropping();
    droptrace += at < 0 ? '-' : char('0' + at);
    if (menukeys.empty()) {
        EndMenu();
        KillTimer(nullptr, id);
        dropdone = true;
        return;
    }
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = menukeys.front();
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    menukeys.erase(menukeys.begin());
}

class GuiTools : public GuiWindowFixture {
protected:
    static void run(const std::u32string& line) { GuiFixture::run(line); }
    static void pump(DWORD ms = 60) {
        DWORD end = GetTickCount() + ms;
        do {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            Sleep(2);
        } while (GetTickCount() < end);
    }
    // The first button's menu of bar w dropped down and keys typed in it:
    // the buttons whose menus opened.
    static std::string droptyping(HWND w, const std::vector<WORD>& keys) {
        return dropafter([w] { PostMessageW(w, PM_TOOLDROP, 0, 0); }, keys);
    }
    // The same for a menu that start opens.
    template <class F>
    static std::string dropafter(F start, const std::vector<WORD>& keys) {
        // the pointer away from the bar: the menu opens as from the keyboard
        mouseto({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
        pump(20);
        menukeys = keys;
        droptrace.clear();
        dropticks = 0;
        dropdone = false;
        UINT_PTR timer = SetTimer(nullptr, 0, 80, typeindrop);
        start();
        // a menu that has not opened a moment after the start does not open
        for (int i = 0; i < 100 && !dropdone; i++) {
            pump(25);
            HWND p = FindWindowW(L"#32768", nullptr);
            if (i >= 8 && droptrace.empty() && !(p && IsWindowVisible(p))) break;
        }
        KillTimer(nullptr, timer);
        pump(30);
        return droptrace;
    }
    static int idof(const char* name) { return guictlid(objectnamed(name)); }
    static HWND bar() { return windowof("F.T"); }
    static int height(const char* name) {
        RECT r = placeof(name);
        return r.bottom - r.top;
    }
    // Each named button's checked state, x or ., in order.
    static std::string checks(std::initializer_list<const char*> names) {
        std::string s;
        for (const char* b : names) s += SendMessageW(bar(), TB_ISBUTTONCHECKED, WPARAM(idof(b)), 0) ? 'x' : '.';
        return s;
    }
    static std::string states(std::initializer_list<const char*> names) {
        std::string s;
        for (const char* b : names) s += holds(U"1≡'" + wide(b) + U"'⎕WG'State'") ? 'x' : '.';
        return s;
    }
    // The texts of the bar's buttons, | between them.
    static std::string texts(HWND w) {
        std::string s;
        int count = int(SendMessageW(w, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            TBBUTTON b{};
            SendMessageW(w, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b));
            wchar_t t[64] = {};
            SendMessageW(w, TB_GETBUTTONTEXTW, WPARAM(b.idCommand), reinterpret_cast<LPARAM>(t));
            if (i) s += '|';
            for (wchar_t* p = t; *p; p++) s += char(*p);
        }
        return s;
    }
    static void form() { run(U"'F'⎕WC'Form' 'Tools' (10 10) (240 420) ('Coord' 'Pixel')"); }
    // Menus on a menu bar on the tool bar: Alpha (alphafirst making its
    // first entry), Beta (disabled), Empty (no items), one with an empty
    // caption, Hidden, Zed.
    static void menubar(const std::u32string& alphafirst) {
        run(U"'F.T.MB'⎕WC'MenuBar'");
        run(U"'F.T.MB.A'⎕WC'Menu' '&Alpha'");
        run(alphafirst);
        run(U"'F.T.MB.A.I2'⎕WC'MenuItem' 'Two'");
        run(U"'F.T.MB.B'⎕WC'Menu' '&Beta' ('Active' 0) ⋄ 'F.T.MB.B.I'⎕WC'MenuItem' 'B'");
        run(U"'F.T.MB.E'⎕WC'Menu' 'Empty'");
        run(U"'F.T.MB.N'⎕WC'Menu' '' ⋄ 'F.T.MB.N.I'⎕WC'MenuItem' 'N'");
        run(U"'F.T.MB.H'⎕WC'Menu' '&Hidden' ⋄ 'F.T.MB.H.I'⎕WC'MenuItem' 'H'");
        run(U"'F.T.MB.Z'⎕WC'Menu' '&Zed' ⋄ 'F.T.MB.Z.I'⎕WC'MenuItem' 'Z'");
    }
    void saveimage(const char* tag) {
        if (HasFailure())
            if (HWND f = windowof("F")) win_saveimage(f, (std::string("guitools-") + tag + ".bmp").c_str());
    }
};

struct FitCase {
    const char32_t* props;
    int margin;   // the height beyond the buttons' own extent
};

TEST_F(GuiTools, ABarFitsItsButtonsAndOneWithoutButtonsKeepsItsSize) {
    const FitCase cases[] = {
        {U"", 6},
        {U"('Divider' 0)", 4},
    };
    for (const FitCase& c : cases) {
        form();
        run(U"'F.T'⎕WC'ToolControl' ('Posn' 0 0) ('Size' 50 420)" + std::u32string(c.props));
        EXPECT_EQ(height("F.T"), 50) << "a bar without buttons keeps its size";
        run(U"'F.T.B1'⎕WC'ToolButton' 'Open'");
        run(U"'F.T.B2'⎕WC'ToolButton' 'Save'");
        RECT item{};
        SendMessageW(bar(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_GT(item.bottom, 0);
        EXPECT_EQ(height("F.T"), c.margin + item.bottom + item.top) << "props " << c.margin;
        EXPECT_EQ(texts(bar()), "Open|Save");
        // the last button gone, the bar keeps the size it had
        int before = height("F.T");
        run(U"⎕EX¨'F.T.B1' 'F.T.B2'");
        EXPECT_EQ(SendMessageW(bar(), TB_BUTTONCOUNT, 0, 0), 0);
        EXPECT_EQ(height("F.T"), before);
        saveimage("fit");
        run(U"⎕EX'F'");
    }
}

struct RadioStep {
    const char32_t* line;
    const char* after;   // R1 R2 P R3 R4
};

TEST_F(GuiTools, CheckingARadioUnchecksOnlyTheRadiosNextToIt) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    for (const char32_t* b : {U"R1", U"R2", U"P", U"R3", U"R4"})
        run(U"'F.T." + std::u32string(b) + U"'⎕WC'ToolButton' '" + b + U"' ('Style' '" +
            (std::u32string(b) == U"P" ? U"Push" : U"Radio") + U"')");
    EXPECT_TRUE(holds(U"'Radio' 'Push'≡{⍵⎕WG'Style'}¨'F.T.R1' 'F.T.P'"));
    const RadioStep steps[] = {
        {U"'F.T.R1'⎕WS'State' 1", "x...."},
        {U"'F.T.R2'⎕WS'State' 1", ".x..."},
        {U"'F.T.R3'⎕WS'State' 1", ".x.x."},   // the Push splits the runs
        {U"'F.T.R4'⎕WS'State' 1", ".x..x"},
        {U"'F.T.R1'⎕WS'State' 1", "x...x"},
        {U"'F.T.R4'⎕WS'State' 0", "x...."},
    };
    for (const RadioStep& s : steps) {
        run(s.line);
        EXPECT_EQ(checks({"F.T.R1", "F.T.R2", "F.T.P", "F.T.R3", "F.T.R4"}), s.after)
            << std::string(s.line, s.line + 12);
        EXPECT_EQ(states({"F.T.R1", "F.T.R2", "F.T.P", "F.T.R3", "F.T.R4"}), s.after) << "State follows";
    }
    // a Radio made checked unchecks its neighbours at once
    run(U"'F.T.R0'⎕WC'ToolButton' 'R0' ('Style' 'Radio') ('State' 1)");
    EXPECT_EQ(checks({"F.T.R3", "F.T.R4", "F.T.R0"}), "..x");
    EXPECT_EQ(checks({"F.T.R1"}), "x") << "across the Push";
    saveimage("radio");
}

struct PressCase {
    const char* what;
    const char* button;
    bool dropdown, command;
    const char* checked;   // the Check button afterwards
};

TEST_F(GuiTools, MessageTwentyOneTwentyNineActsAsAClickDoes) {
    form();
    run(U"'F.T'⎕WC'ToolControl' ('ShowDropDown' 0)");
    run(U"'F.T.D'⎕WC'ToolButton' 'Drop' ('Style' 'DropDown')");
    run(U"'F.T.P'⎕WC'ToolButton' 'Push'");
    run(U"'F.T.C'⎕WC'ToolButton' 'Check' ('Style' 'Check')");
    run(U"'F.U'⎕WC'ToolControl' ('Posn' 100 0)");
    run(U"'F.U.D'⎕WC'ToolButton' 'Drop' ('Style' 'DropDown')");
    EXPECT_TRUE(holds(U"0 1≡{⍵⎕WG'ShowDropDown'}¨'F.T' 'F.U'"));
    EXPECT_FALSE(SendMessageW(windowof("F.T"), TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
    HWND f = windowof("F");
    watchedbase = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watcher)));
    const PressCase cases[] = {
        {"a DropDown on a bar without arrows drops down and is not chosen", "F.T.D", true, false, "."},
        {"a Push is chosen", "F.T.P", false, true, "."},
        {"a Check toggles on", "F.T.C", false, true, "x"},
        {"and off", "F.T.C", false, true, "."},
        {"a DropDown on a bar with arrows is chosen", "F.U.D", false, true, "."},
    };
    for (const PressCase& c : cases) {
        seen = Seen{};
        std::string name = c.button;
        HWND on = windowof(name.substr(0, 3).c_str());
        SendMessageW(on, WM_GUIPRESS, 0, objectnamed(c.button));
        pump(30);
        EXPECT_EQ(seen.dropdowns, c.dropdown ? 1 : 0) << c.what;
        if (c.dropdown) {
            EXPECT_EQ(seen.lastitem, idof(c.button)) << c.what;
        }
        EXPECT_EQ(seen.commands, c.command ? 1 : 0) << c.what;
        if (c.command) {
            EXPECT_EQ(seen.lastcommand, MAKEWPARAM(idof(c.button), 1)) << c.what;
        }
        EXPECT_EQ(checks({"F.T.C"}), c.checked) << c.what;
    }
    // an object that is no button of the bar does nothing
    seen = Seen{};
    for (const char* other : {"F.U.D", "F", "F.T"}) SendMessageW(bar(), WM_GUIPRESS, 0, objectnamed(other));
    SendMessageW(bar(), WM_GUIPRESS, 0, 99999);
    pump(30);
    EXPECT_EQ(seen.dropdowns + seen.commands, 0);
    SetWindowLongPtrW(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedbase));
    saveimage("press");
}

TEST_F(GuiTools, APopupDropsDownUnderItsButtonAndTheArrowsMoveBetweenPopups) {
    form();
    run(U"'F.M'⎕WC'Menu' ⋄ 'F.M.I'⎕WC'MenuItem' 'Item'");
    run(U"'F.T'⎕WC'ToolControl' ('ShowDropDown' 0)");
    run(U"'F.T.D'⎕WC'ToolButton' 'Drop' ('Style' 'DropDown') ('Popup' 'F.M')");
    run(U"'F.T.P'⎕WC'ToolButton' 'Push'");
    run(U"'F.T.N'⎕WC'ToolButton' 'None' ('Style' 'DropDown') ('Popup' 'F.NOTHING')");
    run(U"'F.T.E'⎕WC'ToolButton' 'Again' ('Style' 'DropDown') ('Popup' 'F.M')");
    EXPECT_TRUE(holds(U"'F.M'≡'F.T.D'⎕WG'Popup'"));
    showform("F");
    HWND w = bar();
    HWND f = windowof("F");
    watchedbase = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watcher)));
    seen = Seen{};
    popupseen = RECT{};
    SetTimer(nullptr, 0, 60, closepopup);
    SendMessageW(w, WM_GUIPRESS, 0, objectnamed("F.T.D"));
    pump(30);
    RECT b{};
    SendMessageW(w, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&b));
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(seen.dropdowns, 1);
    EXPECT_EQ(seen.commands, 0) << "dropping down is no choice";
    EXPECT_EQ(popupseen.left, b.left) << "the menu opens under its button";
    EXPECT_EQ(popupseen.top, b.bottom);
    // a Popup that names nothing opens nothing (and does not wait)
    seen = Seen{};
    SendMessageW(w, WM_GUIPRESS, 0, objectnamed("F.T.N"));
    EXPECT_EQ(seen.dropdowns, 1);
    EXPECT_EQ(toolbar_dropping(), -1);
    SetWindowLongPtrW(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedbase));
    // Right passes over the buttons without a menu, and wraps
    EXPECT_EQ(droptyping(w, {VK_RIGHT, VK_RIGHT}), "030");
    saveimage("popup");
}

// A click at the middle of button index of bar w, as the user makes it.
void clickbutton(HWND w, int index, int dx = 0) {
    RECT r{};
    SendMessageW(w, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    mouseto({dx ? r.right + dx : (r.left + r.right) / 2, (r.top + r.bottom) / 2});
    mousebutton(true);
    mousebutton(false);
}

TEST_F(GuiTools, TheUsersClicksCheckRadiosAndDropPopupsDown) {
    form();
    run(U"'F.M'⎕WC'Menu' ⋄ 'F.M.I'⎕WC'MenuItem' 'Item'");
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.R1'⎕WC'ToolButton' 'One' ('Style' 'Radio') ('State' 1)");
    run(U"'F.T.R2'⎕WC'ToolButton' 'Two' ('Style' 'Radio')");
    run(U"'F.T.D'⎕WC'ToolButton' 'Drop' ('Style' 'DropDown') ('Popup' 'F.M')");
    showform("F");
    HWND w = bar();
    clickbutton(w, 1);
    pump(80);
    EXPECT_EQ(states({"F.T.R1", "F.T.R2"}), ".x") << "State follows the click";
    // the arrow of the drop-down button, at its right edge
    popupseen = RECT{};
    SetTimer(nullptr, 0, 60, closepopup);
    clickbutton(w, 2, -3);
    for (int i = 0; i < 40 && !popupseen.bottom; i++) pump(25);
    RECT b{};
    SendMessageW(w, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&b));
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(popupseen.left, b.left) << "the Popup opens under its button";
    EXPECT_EQ(popupseen.top, b.bottom);
    EXPECT_EQ(toolbar_dropping(), -1);
    saveimage("clicks");
}

TEST_F(GuiTools, PropertiesReachTheButtons) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.A'⎕WC'ToolButton' 'Alpha'");
    run(U"'F.T.B'⎕WC'ToolButton' 'Beta' ('Active' 0)");
    run(U"'F.T.C'⎕WC'ToolButton' '' ('Visible' 0)");
    HWND w = bar();
    auto enabled = [&](const char* b) { return SendMessageW(w, TB_ISBUTTONENABLED, WPARAM(idof(b)), 0) != 0; };
    auto hidden = [&](const char* b) { return SendMessageW(w, TB_ISBUTTONHIDDEN, WPARAM(idof(b)), 0) != 0; };
    EXPECT_TRUE(enabled("F.T.A"));
    EXPECT_FALSE(enabled("F.T.B"));
    EXPECT_TRUE(hidden("F.T.C"));
    EXPECT_EQ(texts(w), "Alpha|Beta|") << "an empty caption has no text";
    run(U"'F.T.A'⎕WS'Caption' 'First'");
    run(U"'F.T.B'⎕WS'Active' 1");
    run(U"'F.T.C'⎕WS'Visible' 1");
    EXPECT_EQ(texts(w), "First|Beta|") << "the caption changes in place";
    EXPECT_TRUE(enabled("F.T.B"));
    EXPECT_FALSE(hidden("F.T.C"));
    run(U"'F.T.A'⎕WS'Style' 'Check'");
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_STYLE;
    SendMessageW(w, TB_GETBUTTONINFOW, WPARAM(idof("F.T.A")), reinterpret_cast<LPARAM>(&bi));
    EXPECT_EQ(bi.fsStyle & 0xF, BTNS_CHECK);
    EXPECT_TRUE(holds(U"'Check'≡'F.T.A'⎕WG'Style'"));
    // the bar's switches follow
    run(U"'F.T'⎕WS'ShowDropDown' 0");
    EXPECT_FALSE(SendMessageW(w, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
    EXPECT_TRUE(holds(U"0≡'F.T'⎕WG'ShowDropDown'"));
    run(U"'F.T'⎕WS'Style' 'List'");
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & 0x1800, TBSTYLE_LIST);
    EXPECT_TRUE(holds(U"'List'≡'F.T'⎕WG'Style'"));
    EXPECT_EQ(texts(w), "First|Beta|") << "every button rebuilt, in its place";
    EXPECT_TRUE(holds(U"1≡'F.T'⎕WG'ShowCaptions'"));
    run(U"'F.T'⎕WS'ShowCaptions' 0");
    EXPECT_EQ(texts(w), "||") << "no captions";
    EXPECT_TRUE(holds(U"0≡'F.T'⎕WG'ShowCaptions'"));
    run(U"'F.T.D'⎕WC'ToolButton' 'Late'");
    EXPECT_EQ(texts(w), "|||") << "nor on a button made now";
    run(U"'F.T'⎕WS'ShowCaptions' 1");
    EXPECT_EQ(texts(w), "First|Beta||Late");
    saveimage("props");
}

TEST_F(GuiTools, AButtonShowsItsImageFromTheBarsImageList) {
    run(U"'RED'⎕WC'ImageList' ('Size' 16 16)");
    run(U"'RED.B'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥255 0 0))");
    form();
    run(U"'F.T'⎕WC'ToolControl' ('ImageListObj' 'RED')");
    run(U"'F.T.A'⎕WC'ToolButton' 'Red' ('ImageIndex' 0)");
    run(U"'F.T.B'⎕WC'ToolButton' 'None'");
    EXPECT_TRUE(holds(U"'RED'≡'F.T'⎕WG'ImageListObj'"));
    EXPECT_TRUE(holds(U"0 ¯1≡{⍵⎕WG'ImageIndex'}¨'F.T.A' 'F.T.B'"));
    HWND w = bar();
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(w, TB_GETIMAGELIST, 0, 0)),
              imagelist_handle(objectnamed("RED")));
    showform("F");
    UpdateWindow(w);
    // how many of a button's pixels are red
    auto red = [&](int index) {
        RECT r{};
        SendMessageW(w, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        int count = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) count += win_pixel(w, x, y) == RGB(255, 0, 0);
        return count;
    };
    EXPECT_EQ(red(0), 16 * 16) << "the whole image";
    EXPECT_EQ(red(1), 0);
    run(U"'F.T.A'⎕WS'ImageIndex' ¯1 ⋄ 'F.T.B'⎕WS'ImageIndex' 0");
    UpdateWindow(w);
    EXPECT_EQ(red(0), 0) << "its image gone";
    EXPECT_EQ(red(1), 16 * 16) << "the other's shown";
    EXPECT_FALSE(runquiet(U"'F.T.B'⎕WS'ImageIndex' 'x'") == 0) << "an image is a number";
    saveimage("image");
}

TEST_F(GuiTools, AChildWindowSitsOverADisabledPlaceholderAsWideAsItself) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.A'⎕WC'ToolButton' 'Alpha'");
    run(U"'F.T.C'⎕WC'Combo' ('Size' ⍬ 90)");
    HWND w = bar();
    ASSERT_EQ(SendMessageW(w, TB_BUTTONCOUNT, 0, 0), 2);
    int slot = idof("F.T.C");
    EXPECT_FALSE(SendMessageW(w, TB_ISBUTTONENABLED, WPARAM(slot), 0));
    RECT r{};
    SendMessageW(w, TB_GETRECT, WPARAM(slot), reinterpret_cast<LPARAM>(&r));
    RECT c = placeof("F.T.C");
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(c.left, r.left) << "the child sits on its placeholder";
    EXPECT_GE(c.top, r.top);
    run(U"'F.T.C'⎕WS'Size' ⍬ 130");
    SendMessageW(w, TB_GETRECT, WPARAM(slot), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right - r.left, 130) << "the placeholder follows the child's width";
    EXPECT_EQ(placeof("F.T.C").left, r.left);
    run(U"⎕EX'F.T.C'");
    EXPECT_EQ(SendMessageW(w, TB_BUTTONCOUNT, 0, 0), 1) << "the placeholder goes with the child";
    saveimage("child");
}

TEST_F(GuiTools, AMenuBarOnAToolBarShowsItsMenusAsButtons) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    menubar(U"'F.T.MB.A.I1'⎕WC'MenuItem' 'One'");
    HWND w = bar();
    EXPECT_EQ(texts(w), "&Alpha|&Beta|Empty| |&Hidden|&Zed") << "an empty caption makes a one-blank button";
    TBBUTTON b{};
    SendMessageW(w, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b));
    EXPECT_FALSE(b.fsState & TBSTATE_ENABLED) << "a disabled menu's button is disabled";
    EXPECT_TRUE(IsMenu(reinterpret_cast<HMENU>(b.dwData))) << "a menu's button holds its submenu";
    // a menu added later gets its button
    run(U"'F.T.MB.L'⎕WC'Menu' 'Late'");
    EXPECT_EQ(texts(w), "&Alpha|&Beta|Empty| |&Hidden|&Zed|Late");
    run(U"⎕EX'F.T.MB.L'");
    EXPECT_EQ(texts(w), "&Alpha|&Beta|Empty| |&Hidden|&Zed");
    saveimage("menubar");
}

struct DropCase {
    const char* what;
    const char32_t* alphafirst;
    std::vector<WORD> keys;
    const char* trace;   // the button whose menu is open before each key and after the last
};

TEST_F(GuiTools, WithADropDownOpenLeftAndRightMoveToTheNextDropDownButton) {
    const DropCase cases[] = {
        {"Right skips the disabled, empty and hidden buttons and wraps", U"'F.T.MB.A.I1'⎕WC'MenuItem' 'One'",
         {VK_RIGHT, VK_RIGHT, VK_RIGHT}, "0350"},
        {"Left goes back the same way", U"'F.T.MB.A.I1'⎕WC'MenuItem' 'One'", {VK_LEFT, VK_LEFT, VK_LEFT}, "0530"},
        {"Right on a submenu opens it; Right on its plain item moves on",
         U"'F.T.MB.A.S'⎕WC'Menu' 'Sub' ⋄ 'F.T.MB.A.S.X'⎕WC'MenuItem' 'X'", {VK_RIGHT, VK_RIGHT}, "003"},
    };
    for (const DropCase& c : cases) {
        form();
        run(U"'F.T'⎕WC'ToolControl'");
        menubar(c.alphafirst);
        HWND w = bar();
        TBBUTTON hide{};
        SendMessageW(w, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&hide));
        SendMessageW(w, TB_HIDEBUTTON, WPARAM(hide.idCommand), 1);
        showform("F");
        EXPECT_EQ(droptyping(w, c.keys), c.trace) << c.what;
        EXPECT_EQ(toolbar_dropping(), -1) << "no menu is left open";
        saveimage("drop");
        run(U"⎕EX'F'");
    }
}

struct AltCase {
    WORD key;
    const char* trace;
};

TEST_F(GuiTools, AltAndAMnemonicOpenAMenuOfTheBar) {
    const AltCase cases[] = {
        {'Z', "5"},
        {'A', "0"},
        {'B', ""},   // Beta is disabled
        {'Q', ""},   // no button has it
    };
    for (const AltCase& c : cases) {
        run(U"'F'⎕WC'Form' 'Tools' (10 10) (240 420) ('Coord' 'Pixel') ('Event' 'Close' 1)");
        run(U"'F.T'⎕WC'ToolControl'");
        menubar(U"'F.T.MB.A.I1'⎕WC'MenuItem' 'One'");
        showform("F");
        std::string trace = dropafter([&] {
            INPUT in[4] = {};
            for (INPUT& i : in) i.type = INPUT_KEYBOARD;
            in[0].ki.wVk = in[3].ki.wVk = VK_MENU;
            in[1].ki.wVk = in[2].ki.wVk = c.key;
            in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(4, in, sizeof(INPUT));
            pump(40);
            // the keys are typed once their KeyPress events have run
            run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
        }, {});
        EXPECT_EQ(trace, c.trace) << char(c.key);
    }
    saveimage("alt");
}

TEST_F(GuiTools, AltShowsTheMnemonicsOfAMenuBarOnAToolBar) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    menubar(U"'F.T.MB.A.I1'⎕WC'MenuItem' 'One'");
    HWND w = bar();
    // the flags the bar draws its texts with (a change of none reads them)
    auto hidden = [&] { return (SendMessageW(w, TB_SETDRAWTEXTFLAGS, 0, 0) & DT_HIDEPREFIX) != 0; };
    BOOL always = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    EXPECT_EQ(hidden(), !always) << "hidden until the keyboard is used";
    showform("F");
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_MENU;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in[0], sizeof(INPUT));
    pump(40);
    EXPECT_FALSE(hidden()) << "shown while Alt is down";
    SendInput(1, &in[1], sizeof(INPUT));
    pump(40);
    SetFocus(windowof("F"));
    pump(20);
    EXPECT_EQ(hidden(), !always) << "hidden again when the bar loses the focus";
    saveimage("cues");
}

struct FocusCase {
    const char* button;
    bool canfocus;
};

// With ButtonsAcceptFocus the buttons take the focus in the tab order and
// the bar is no stop of its own; without it the bar is the stop and no
// button takes the focus.
TEST_F(GuiTools, ButtonsAcceptFocusLetsTheEnabledShownButtonsTakeTheFocus) {
    form();
    run(U"'F.E'⎕WC'Edit' '' (100 10) (20 80)");
    run(U"'F.T'⎕WC'ToolControl' ('ButtonsAcceptFocus' 1)");
    run(U"'F.T.A'⎕WC'ToolButton' 'A'");
    run(U"'F.T.B'⎕WC'ToolButton' 'B' ('Active' 0)");
    run(U"'F.T.S'⎕WC'ToolButton' '' ('Style' 'Separator')");
    run(U"'F.T.H'⎕WC'ToolButton' 'H' ('Visible' 0)");
    run(U"'F.T.C'⎕WC'ToolButton' 'C'");
    EXPECT_TRUE(holds(U"1≡'F.T'⎕WG'ButtonsAcceptFocus'"));
    const FocusCase cases[] = {
        {"F.T.A", true}, {"F.T.B", false}, {"F.T.S", false}, {"F.T.H", false}, {"F.T.C", true},
    };
    for (const FocusCase& c : cases) EXPECT_EQ(toolbutton_canfocus(objectnamed(c.button)), c.canfocus) << c.button;
    EXPECT_FALSE(toolbutton_canfocus(objectnamed("F.E"))) << "no ToolButton";
    int32_t t = objectnamed("F.T");
    EXPECT_EQ(gui_istabstop(t, 1), 0) << "the buttons are the stops";
    EXPECT_EQ(gui_istabstop(objectnamed("F.T.A"), 1), objectnamed("F.T.A"));
    EXPECT_EQ(gui_istabstop(objectnamed("F.T.B"), 1), 0);
    showform("F");
    // Tab from the Edit: the bar's first button that takes the focus
    EXPECT_EQ(gui_tabnext(objectnamed("F.E"), false, 1), objectnamed("F.T.A"));
    HWND w = bar();
    EXPECT_EQ(toolbar_hotobject(w), 0) << "no button hot yet";
    EXPECT_TRUE(toolbar_focusbutton(objectnamed("F.T.C")));
    EXPECT_EQ(GetFocus(), w) << "the bar holds the focus for its button";
    EXPECT_EQ(SendMessageW(w, TB_GETHOTITEM, 0, 0), 4);
    EXPECT_EQ(toolbar_hotobject(w), objectnamed("F.T.C"));
    run(U"'F.T.B'⎕WS'Active' 1 ⋄ 'F.T.H'⎕WS'Visible' 1");
    EXPECT_TRUE(toolbutton_canfocus(objectnamed("F.T.B")));
    EXPECT_TRUE(toolbutton_canfocus(objectnamed("F.T.H")));
    // switched off: the bar is the stop again, no button is
    run(U"'F.T'⎕WS'ButtonsAcceptFocus' 0");
    EXPECT_TRUE(holds(U"0≡'F.T'⎕WG'ButtonsAcceptFocus'"));
    EXPECT_FALSE(toolbutton_canfocus(objectnamed("F.T.A")));
    EXPECT_EQ(gui_istabstop(t, 1), t);
    EXPECT_EQ(gui_tabnext(objectnamed("F.E"), false, 1), t) << "Tab goes to the bar itself";
    run(U"'F.U'⎕WC'ToolControl' ('Posn' 150 0) ⋄ 'F.U.A'⎕WC'ToolButton' 'A'");
    EXPECT_TRUE(holds(U"0≡'F.U'⎕WG'ButtonsAcceptFocus'")) << "off unless given";
    EXPECT_FALSE(toolbutton_canfocus(objectnamed("F.U.A")));
    EXPECT_NE(runquiet(U"'F.U'⎕WS'ButtonsAcceptFocus' 2"), 0u);
    EXPECT_TRUE(holds(U"0≡'F.U'⎕WG'ButtonsAcceptFocus'")) << "a refused value changes nothing";
    saveimage("focus");
}

// A picture shown on a button: its image added to the bar's images with the
// stock button grey in the system's shadow colour, the button put in again
// at its place; an object that is no Bitmap or Icon changes nothing.
TEST_F(GuiTools, APictureOnAButtonShowsInTheSystemColours) {
    // left half the stock 128 grey, right half red
    run(U"'P'⎕WC'Bitmap' ('CBits' (15 16⍴(8⍴256⊥128 128 128),8⍴256⊥255 0 0))");
    run(U"'IC'⎕WC'Icon' ('Bits' (16 16⍴1)) ('CMap' (2 3⍴0 0 0 0 0 255))");
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.A'⎕WC'ToolButton' 'Alpha'");
    run(U"'F.T.B'⎕WC'ToolButton' 'Beta'");
    HWND w = bar();
    auto imageof = [&](int index) {
        TBBUTTON b{};
        SendMessageW(w, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b));
        return b.iBitmap;
    };
    ASSERT_EQ(imageof(1), -1);
    EXPECT_FALSE(toolbutton_showpicture(objectnamed("F.T.B"), objectnamed("F"))) << "a Form is no picture";
    EXPECT_FALSE(toolbutton_showpicture(objectnamed("F.T.B"), 0));
    EXPECT_EQ(imageof(1), -1);
    toolbutton_setpicture(objectnamed("F.T.B"));
    EXPECT_EQ(imageof(1), -1) << "a button without a Picture keeps its image";
    ASSERT_TRUE(toolbutton_showpicture(objectnamed("F.T.B"), objectnamed("P")));
    int first = imageof(1);
    EXPECT_GE(first, 0);
    EXPECT_EQ(texts(w), "Alpha|Beta") << "in its place, with its caption";
    EXPECT_EQ(SendMessageW(w, TB_COMMANDTOINDEX, WPARAM(idof("F.T.B")), 0), 1);
    showform("F");
    UpdateWindow(w);
    RECT r{};
    SendMessageW(w, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int red = 0, grey = 0, shaded = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            COLORREF c = win_pixel(w, x, y);
            red += c == RGB(255, 0, 0);
            grey += c == RGB(128, 128, 128);
            shaded += c == shadow;
        }
    EXPECT_EQ(red, 15 * 8) << "the picture is drawn whole";
    if (shadow != RGB(128, 128, 128)) {
        EXPECT_EQ(grey, 0) << "no stock grey is left";
        EXPECT_GE(shaded, 15 * 8) << "it is the shadow colour";
    }
    // an Icon's image too, as a further image of the bar
    ASSERT_TRUE(toolbutton_showpicture(objectnamed("F.T.A"), objectnamed("IC")));
    EXPECT_GT(imageof(0), first);
    EXPECT_EQ(imageof(1), first);
    saveimage("picture");
}

TEST_F(GuiTools, PointerMessagesActOnlyFromTheBarsOwnThread) {
    form();
    run(U"'F.T'⎕WC'ToolControl'");
    HWND w = bar();
    struct Request {
        int32_t lead;
        RECT r;
    };
    Request other{7, {-1, -1, -1, -1}};
    LRESULT answer = -1;
    std::atomic<bool> done{false};
    std::thread t([&] {
        answer = SendMessageW(w, 5174, 0, reinterpret_cast<LPARAM>(&other));
        done = true;
    });
    // this thread answers the other's message while it pumps
    for (int i = 0; i < 400 && !done; i++) pump(5);
    t.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(other.r.left, -1) << "another thread's pointer is not written through";
    Request own{7, {}};
    EXPECT_EQ(SendMessageW(w, 5174, 0, reinterpret_cast<LPARAM>(&own)), 1);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_TRUE(EqualRect(&own.r, &r));
    EXPECT_EQ(own.lead, 7);
}

// The guard a bar holds while it fits itself is given back when an APL
// error jumps out of the fitting, so that the bar fits again later.
TEST_F(GuiTools, AGuardFlagIsGivenBackWhenAnErrorJumpsOut) {
    static JmpBuf out;
    static bool held, inside;
    held = inside = false;
    const ErrorCallback before = error_callback;
    const bool started = aplstarted;
    aplstarted = true;   // errors reach the callbacks
    error_callback = [](uint32_t code) { fast_longjmp(out, int(code)); };
    if (fast_setjmp(out) == 0)
        withflag_kept(held, [] {
            inside = held;
            APLERR(ERR_DOMAIN);
        });
    error_callback = before;
    aplstarted = started;
    EXPECT_TRUE(inside) << "set while the call runs";
    EXPECT_FALSE(held) << "given back after the jump";
    withflag_kept(held, [] { inside = held; });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(held) << "and after a call that returns";
}

}  // namespace
