// Panes of the docking framework on real windows, with Forms as their
// containers: their places on each edge and floating, accept masks under the
// same-thread rule, windows kept or made again as panes move, the drag that
// floats a pane with Ctrl held, the caption cut with "...", saved placements,
// size limits, Ctrl+Tab, the docker and window-list menus, the caption's
// tooltips, the menu bar following the focus and the Status pane.
#define OEMRESOURCE
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "reslib_win32.h"

#include "guiwinfixture.h"
#include "controls/shadow_win32.h"
#include "controls/splittree.h"
#include "appshell/sesscmd.h"
#include "guiobj/guiplace.h"
#include "tools/dock_win32.h"
#include "themecanvas_win32.h"
#include "tools/dpi.h"
#include "tools/statuswin_win32.h"
#include "winshell/winapp.h"
#include "winshell/winbox.h"
#include "winshell/wincells.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsession.h"

namespace {

constexpr UINT MOVEANDRELEASE = WM_APP + 7;
// The framework's messages a test pane heard: (message, wparam, lparam, window).
struct Heard {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    HWND w;
};
std::vector<Heard> heard;
// Other messages a test pane records when they are listed here; a focus
// notice is recorded with the losing window as its lparam.
std::vector<UINT> listen;
int32_t menukeyboard;   // the keyboard flag of the last docker-menu request
POINT dragto;
// The overlay window while the drag went on, its extended style and place.
HWND overlayseen;
LONG_PTR overlayex;
RECT overlayat;
RECT created;   // where the last creation call was asked to put its window

// What test panes answer of the framework's questions.
struct Answers {
    bool hasmin;
    SIZE minsize;
    const wchar_t* tipname;   // the name part of the caption's tooltips
    bool ownctrltab;
    wchar_t menuchoice;       // the mnemonic typed into the docker menu
    bool clientedge;          // new windows have WS_EX_CLIENTEDGE
} answers;
// The docker menu's items as it was about to show: (text, id; 0 for a separator).
std::vector<std::pair<std::wstring, UINT>> dockeritems;
UINT_PTR menutimer;   // the timer that closes the docker menu should nothing else

void readitems(HMENU m, std::vector<std::pair<std::wstring, UINT>>* out) {
    out->clear();
    for (int i = 0; i < GetMenuItemCount(m); i++) {
        wchar_t t[64] = {};
        GetMenuStringW(m, UINT(i), t, 64, MF_BYPOSITION);
        bool sep = GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_SEPARATOR;
        out->push_back({t, sep ? 0u : GetMenuItemID(m, i)});
    }
}

LRESULT CALLBACK testpaneproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == DM_RECREATED || msg == DM_REDOCKED) heard.push_back({msg, wp, lp, w});
    if (std::find(listen.begin(), listen.end(), msg) != listen.end())
        heard.push_back({msg, wp, msg == DM_FOCUS && lp ? LPARAM(reinterpret_cast<DockFocus*>(lp)->losing) : lp, w});
    if (msg == DM_CONTEXTMENU && lp && privatemessageallowed()) menukeyboard = reinterpret_cast<const DockMenuRequest*>(lp)->keyboard;
    if (msg == DM_MINSIZE && answers.hasmin) {
        *reinterpret_cast<SIZE*>(lp) = answers.minsize;
        return 1;
    }
    if (msg == DM_TIPNAME && answers.tipname) {
        wcsncpy(reinterpret_cast<wchar_t*>(lp), answers.tipname, wp);
        return 1;
    }
    if (msg == DM_OWNCTRLTAB) return answers.ownctrltab;
    if (msg == DM_MENUFLAGS) {
        readitems(reinterpret_cast<HMENU>(lp), &dockeritems);
        // the menu takes the typed mnemonic; without one (or should it not) it is closed
        if (answers.menuchoice) PostMessageW(w, WM_CHAR, answers.menuchoice, 0);
        menutimer = SetTimer(nullptr, 0, answers.menuchoice ? 3000 : 50, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
        return 0;
    }
    if (msg == MOVEANDRELEASE) {
        // the drag has begun: the pointer moves, then the button comes up
        overlayseen = overlay_window();
        overlayex = overlayseen ? GetWindowLongPtrW(overlayseen, GWL_EXSTYLE) : 0;
        if (overlayseen) GetWindowRect(overlayseen, &overlayat);
        SetCursorPos(dragto.x, dragto.y);
        PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, 0);
        PostMessageW(w, lp ? WM_CANCELMODE : WM_LBUTTONUP, 0, 0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

HWND createtestpane(uint32_t, const DockCreateParams* p) {
    static ATOM cls = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = testpaneproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"QuorelTestPane";
        c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        return RegisterClassW(&c);
    }();
    (void)cls;
    bool chosen = p->width == DOCK_DEFAULTPOS;
    created = {p->x, p->y, p->x + p->width, p->y + p->height};
    return CreateWindowExW(answers.clientedge ? WS_EX_CLIENTEDGE : 0, L"QuorelTestPane", L"Pane", p->style, chosen ? CW_USEDEFAULT : p->x,
                           chosen ? CW_USEDEFAULT : p->y, chosen ? CW_USEDEFAULT : p->width,
                           chosen ? CW_USEDEFAULT : p->height, p->parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

std::string text(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}
RECT inparent(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
void keep(HWND form, const char* name, bool always) {
    if (always || ::testing::Test::HasFailure()) win_saveimage(form, (std::string(name) + ".bmp").c_str(), true);   // the screen shows the drawn captions
}

// The reminder boxes shown: their instruction, content and title.
struct Shown {
    std::wstring instruction, content, title;
};
std::vector<Shown> reminders;
bool tickreminder;
HRESULT WINAPI recordbox(const TASKDIALOGCONFIG* c, int* chosen, int*, BOOL* ticked) {
    reminders.push_back({c->pszMainInstruction, c->pszContent, c->pszWindowTitle});
    *chosen = IDOK;
    *ticked = tickreminder;
    return S_OK;
}

class DockPanes : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        keptbox = taskdialogfn;
        taskdialogfn = recordbox;
        confirmwrite(L"SaveSessionReminder", -1);   // no ticked answer from an earlier run
        reminders.clear();
        answers = {};
        listen.clear();
        heard.clear();
        menukeyboard = -1;
        // the panes' saved records live on the Session object
        session = standinsession();
        ASSERT_GT(session, 1);
        dock_savedreset();
    }
    void TearDown() override {
        dock_exit();
        dock_savedreset();
        taskdialogfn = keptbox;
        confirmwrite(L"SaveSessionReminder", -1);
        GuiWindowFixture::TearDown();
    }
    TaskDialogFn keptbox;
    int32_t session = 0;
    // A Form whose client area is 800 by 600, made a container with mask.
    static HWND container(const char* name, uint32_t mask) {
        std::string n = name;
        EXPECT_EQ(runquiet((U"'" + std::u32string(n.begin(), n.end()) + U"'⎕WC'Form'('Coord' 'Pixel')").c_str()), 0u);
        HWND f = windowof(name);
        RECT r{0, 0, 800, 600};
        AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(f, GWL_STYLE)), GetMenu(f) != nullptr,
                           DWORD(GetWindowLongPtrW(f, GWL_EXSTYLE)));
        SetWindowPos(f, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(f, SW_SHOWNA);
        EXPECT_TRUE(colourbox_subclass(f, 0x80000000, int32_t(mask), nullptr, nullptr, 0));
        return f;
    }
    // A new pane of key with flags, floating: its window.
    static HWND floatingpane(const wchar_t* name, uint32_t key, uint32_t flags = 0x7E) {
        EXPECT_EQ(dock_define(nullptr, name, createtestpane, key, flags, 0), 1);
        HWND w = dock_show(nullptr, key, nullptr);
        EXPECT_NE(w, nullptr) << std::hex << key;
        return w;
    }
    // A new floating pane of key in a tool frame, its border and caption height.
    static HWND toolpane(uint32_t key, int* border, int* caption) {
        *border = 2, *caption = GetSystemMetrics(SM_CYCAPTION);
        return floatingpane(L"Tool", key, 0x7E | PF_TOOLFRAME);
    }
    // A new pane of key on edge, docked in container f: its window.
    static HWND dockedpane(HWND f, const wchar_t* name, uint32_t key, int32_t edge) {
        EXPECT_EQ(dock_define(nullptr, name, createtestpane, key, 0x7E, edge), 1);
        HWND w = dock_show(f, key, nullptr);
        EXPECT_NE(w, nullptr) << std::hex << key;
        return w;
    }
};

TEST_F(DockPanes, PanesTakeTheirEdgeOrFloatAtTheDefaultPlace) {
    HWND f = container("F", 0xFFFFFFFFu);
    struct {
        uint32_t key;
        int32_t edge;
        const char* place;   // asked of the creation callback, in the container's client area
        uint32_t vertical;
    } rows[] = {{0x80001009u, 9, "0 447 800 600", 0},
                {0x80001006u, 6, "0 0 203 600", PF_VERTCAPTION},
                {0x80001003u, 3, "0 0 800 153", 0}};
    for (auto& r : rows) {
        ASSERT_EQ(dock_define(nullptr, L"Edge pane", createtestpane, r.key, 0x7E, r.edge), 1);
        DockPane* p = dock_findkey(r.key);
        HWND w = dock_show(f, r.key, nullptr);
        ASSERT_NE(w, nullptr) << r.edge;
        EXPECT_EQ(GetParent(w), f);
        EXPECT_TRUE(is_childwindow(w));
        EXPECT_EQ(p->flags & (PF_VERTCAPTION | PF_DOCKED), r.vertical | PF_DOCKED) << r.edge;
        EXPECT_EQ(p->window, w);
        EXPECT_EQ(text(created), r.place) << r.edge;
        // the split host then lays it out beside its bar, on the same edge
        RECT at = inparent(w);
        if (r.edge == 9) {
            EXPECT_EQ(at.bottom, 600);
            EXPECT_NEAR(at.top, 447, 4) << text(at);
        }
        DestroyWindow(w);
        EXPECT_EQ(p->window, nullptr) << "the slot is cleared with the window";
    }
    keep(f, "dockedges", false);
    // floating with no saved placement
    ASSERT_EQ(dock_define(nullptr, L"Floater", createtestpane, 0x80001100u, 0x7E, 0), 1);
    HWND w = dock_show(nullptr, 0x80001100u, nullptr);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(text(r), "100 100 800 500");
    EXPECT_FALSE(is_childwindow(w));
    EXPECT_EQ(dock_findkey(0x80001100u)->flags & PF_DOCKED, 0u);
    DestroyWindow(w);
    EXPECT_EQ(dock_show(nullptr, 0x80009999u, nullptr), nullptr) << "an unknown key";
    EXPECT_EQ(dock_find(L"fLoAtEr"), dock_findkey(0x80001100u)) << "names are found ignoring case";
}

// The answer to a message sent from another thread, this one pumping meanwhile.
LRESULT fromotherthread(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    volatile LONG done = 0;
    LRESULT answer = 0;
    std::thread other([&] {
        answer = SendMessageW(w, msg, wp, lp);
        InterlockedExchange(&done, 1);
    });
    while (!done) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(1);
    }
    other.join();
    return answer;
}

TEST_F(DockPanes, AcceptMasksActOnlyForTheirOwnThread) {
    HWND f = container("F", 0x80000010u);
    struct {
        uint32_t key;
        LRESULT answer;
    } rows[] = {{0x80000001u, -1}, {0x80000010u, 1}, {0x80000000u, 1}, {0x80000011u, -1}};
    for (auto& r : rows) EXPECT_EQ(SendMessageW(f, DM_ACCEPTS, r.key, -1), r.answer) << std::hex << r.key;
    // another thread's requests are passed on untouched: the window's own answers
    HWND pane = dockedpane(f, L"Asked", 0x80000010u, 3);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(SendMessageW(pane, DM_KEY, 0, 0), LRESULT(0x80000010u));
    struct {
        HWND to;
        UINT msg;
        WPARAM wp;
    } asked[] = {{f, DM_ACCEPTS, 0x80000001u}, {pane, DM_KEY, 0}, {pane, DM_CONTAINER, 0}};
    for (auto& a : asked) EXPECT_EQ(fromotherthread(a.to, a.msg, a.wp, -1), 0) << a.msg;
    HWND g = container("G", 0);
    EXPECT_EQ(SendMessageW(g, DM_ACCEPTS, 0x80000010u, -1), -1) << "mask 0 takes no pane";
}

TEST_F(DockPanes, ReDockingKeepsTheWindowAndMovingMakesANewOne) {
    HWND f = container("F", 0xFFFFFFFFu), g = container("G", 0xFFFFFFFFu);
    SetWindowPos(g, nullptr, 150, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const uint32_t key = 0x80001200u;
    ASSERT_EQ(dock_define(nullptr, L"Mover", createtestpane, key, 0x7E, 12), 1);
    heard.clear();
    HWND first = dock_show(f, key, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(heard.empty());
    // again in the same container: the window stays and hears 5193
    EXPECT_EQ(dock_show(f, key, nullptr), first);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, UINT(DM_REDOCKED));
    // made again in place: the split holds the new window where the old one was
    heard.clear();
    RECT was = inparent(first);
    HWND again = HWND(SendMessageW(first, DM_RECREATE, 0, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetParent(again), f);
    EXPECT_EQ(text(inparent(again)), text(was));
    uint32_t state = 0;
    EXPECT_EQ(SendMessageW(f, SM_PANEFLAGS, WPARAM(again), LPARAM(&state)), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, UINT(DM_RECREATED));
    first = again;
    // into another container: a new window takes the old one's contents
    heard.clear();
    HWND second = dock_show(g, key, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetParent(second), g);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, UINT(DM_RECREATED));
    EXPECT_EQ(heard[0].w, second);
    EXPECT_EQ(HWND(heard[0].wp), first);
    EXPECT_EQ(HWND(heard[0].lp), second);
    // undocked: floating in a new window again
    heard.clear();
    HWND third = dock_undock(nullptr, key);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(is_childwindow(third));
    EXPECT_FALSE(IsWindow(second));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].msg, UINT(DM_RECREATED));
    DestroyWindow(third);
}

void holdctrl(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(DockPanes, DragsFloatWithCtrlDockOverAContainerAndCancel) {
    HWND f = container("F", 0xFFFFFFFFu), g = container("G", 0xFFFFFFFFu);
    SetWindowPos(g, HWND_TOP, 600, 300, 400, 300, SWP_NOACTIVATE);
    RECT gc;
    GetClientRect(g, &gc);
    MapWindowPoints(g, HWND_DESKTOP, reinterpret_cast<POINT*>(&gc), 2);
    enum Ends { FLOATS, DOCKSING, STAYS };
    struct {
        const char* name;
        bool ctrl, cancel;
        POINT to;   // where the pointer goes, from the caption's start point unless over G
        Ends ends;
        bool composed;   // the desktop is composed: the outline is drawn on the overlay
    } rows[] = {{"Ctrl held", true, false, {-30, -200}, FLOATS, false},
                {"over G", false, false, {gc.left + 5, (gc.top + gc.bottom) / 2}, DOCKSING, false},
                {"cancelled", false, true, {-30, -200}, STAYS, false},
                // at G's right edge, clear of F whichever of the two is on top
                {"over G, composed", false, false, {gc.right - 5, (gc.top + gc.bottom) / 2}, DOCKSING, true},
                {"Ctrl held, composed", true, false, {-30, -200}, FLOATS, true}};
    uint32_t key = 0x80001300u;
    bool (*kept)() = overlay_composition;
    for (auto& r : rows) {
        overlay_composition = r.composed ? +[] { return true; } : +[] { return false; };
        overlayseen = nullptr;
        HWND w = dockedpane(f, L"Dragged", ++key, 9);
        listen = {DM_ADJUSTPREVIEW};
        heard.clear();
        ASSERT_NE(w, nullptr);
        RECT start;
        GetWindowRect(w, &start);
        POINT from{start.left + 40, start.top + 8};
        SetCursorPos(from.x, from.y);
        dragto = r.ends == DOCKSING ? r.to : POINT{from.x + r.to.x, from.y + r.to.y};
        holdctrl(r.ctrl);
        PostMessageW(w, MOVEANDRELEASE, 0, r.cancel);
        dock_drag(w, key, -1);
        holdctrl(false);
        overlay_composition = kept;
        EXPECT_EQ(overlay_window(), nullptr) << r.name << ": the overlay goes with the drag";
        EXPECT_EQ(overlayseen != nullptr, r.composed) << r.name;
        if (overlayseen) {
            LONG_PTR want = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
            EXPECT_EQ(overlayex & want, want) << r.name << ": input passes through it";
            int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
            RECT screen{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
            EXPECT_EQ(text(overlayat), text(screen)) << r.name;
        }
        HWND now = dock_findkey(key)->window;
        ASSERT_NE(now, nullptr) << r.name;
        if (r.ends == STAYS) {
            EXPECT_EQ(now, w) << r.name;
            EXPECT_EQ(GetParent(now), f) << r.name;
            continue;
        }
        EXPECT_NE(now, w) << r.name;
        EXPECT_FALSE(IsWindow(w)) << r.name;
        if (r.ends == DOCKSING) {
            auto previews = std::count_if(heard.begin(), heard.end(),
                                          [&](const Heard& h) { return h.msg == DM_ADJUSTPREVIEW && h.w == w; });
            EXPECT_EQ(previews, 2) << r.name << ": G shows where the pane goes while it is dragged, and on the drop";
            EXPECT_EQ(GetParent(now), g) << r.name;
            EXPECT_TRUE(dock_findkey(key)->flags & PF_DOCKED) << r.name;
            keep(g, "dockdrop", false);
            continue;
        }
        EXPECT_FALSE(is_childwindow(now)) << r.name;
        RECT at;
        GetWindowRect(now, &at);
        OffsetRect(&start, r.to.x, r.to.y);
        EXPECT_EQ(text(at), text(start)) << r.name << ": floating where the outline was";
        DestroyWindow(now);
    }
}

TEST_F(DockPanes, DockerCommandsCollapseToggleAndUndock) {
    HWND f = container("F", 0xFFFFFFFFu);
    const uint32_t key = 0x80001500u;
    HWND w = dockedpane(f, L"Commanded", key, 9);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    auto split = [&] {
        uint32_t s = 0;
        SendMessageW(f, SM_PANEFLAGS, WPARAM(w), LPARAM(&s));
        return s & 0x20180u;
    };
    ASSERT_EQ(split(), 0x20000u) << "the bottom pane is its split's second child";
    struct {
        UINT command;
        uint32_t state;   // with the second-child bit
    } rows[] = {{SC_MINIMIZE, 0x20100u}, {SC_RESTORE, 0x20000u}, {SC_MAXIMIZE, 0x20080u}, {SC_RESTORE, 0x20000u}};
    for (auto& r : rows) {
        SendMessageW(w, WM_SYSCOMMAND, r.command, 0);
        EXPECT_EQ(split(), r.state) << std::hex << r.command;
    }
    // the caption buttons give the same commands: minimise, then the same button restores
    SendMessageW(w, WM_NCLBUTTONUP, HTMINBUTTON, 0);
    EXPECT_EQ(split(), 0x20100u);
    SendMessageW(w, WM_NCLBUTTONUP, HTMINBUTTON, 0);
    EXPECT_EQ(split(), 0x20000u);
    SendMessageW(w, WM_COMMAND, DC_DOCKABLE, 0);
    EXPECT_EQ(p->flags & PF_DOCKABLE, 0u);
    SendMessageW(w, WM_COMMAND, DC_DOCKABLE, 0);
    EXPECT_EQ(p->flags & PF_DOCKABLE, PF_DOCKABLE);
    RECT withcaption, without;
    GetClientRect(w, &withcaption);
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    GetClientRect(w, &without);
    EXPECT_EQ(without.bottom - withcaption.bottom, GetSystemMetrics(SM_CYCAPTION)) << "the hidden caption gives its room";
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    EXPECT_EQ(p->flags & PF_HIDECAPTION, 0u);
    SendMessageW(w, WM_COMMAND, DC_UNDOCK, 0);
    HWND now = p->window;
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(is_childwindow(now));
    EXPECT_FALSE(IsWindow(w));
    DestroyWindow(now);
}

TEST_F(DockPanes, DockSessionItemPutsAPaneBesideItsTarget) {
    HWND f = container("F", 0xFFFFFFFFu);
    HWND target = dockedpane(f, L"Target", 0x80001600u, 3);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(dock_define(nullptr, L"Beside", createtestpane, 0x80001601u, 0x7E, 0), 1);
    RECT tc;
    GetClientRect(target, &tc);
    struct {
        int32_t flags;
        RECT asked;   // in the target's client area
    } rows[] = {{12, {tc.right - 100, 0, tc.right, tc.bottom}}, {0, {0, 0, tc.right, 100}}};
    for (auto& r : rows) {
        ASSERT_TRUE(dock_beside(L"beside", L"Target", r.flags, 100, 0)) << r.flags;
        HWND w = dock_findkey(0x80001601u)->window;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GetParent(w), target);
        EXPECT_EQ(text(created), text(r.asked)) << r.flags;
        EXPECT_EQ(dock_findkey(0x80001601u)->flags & PF_VERTCAPTION, r.flags & 4 ? PF_VERTCAPTION : 0u);
    }
    EXPECT_FALSE(dock_beside(L"NoSuchPane", L"Target", 12, 100, 0));
    // the panes directly inside the container, visited until one answers
    intptr_t seen = dock_forchildren(f, [](HWND c, void*) -> intptr_t { return intptr_t(c); }, nullptr);
    EXPECT_EQ(HWND(seen), target);
}

TEST_F(DockPanes, ACaptionTooLongEndsInDots) {
    HWND f = container("F", 0xFFFFFFFFu);
    const uint32_t key = 0x80001400u;
    HWND w = dockedpane(f, L"Captioned", key, 9);
    ASSERT_NE(w, nullptr);
    wchar_t shown[300];
    struct {
        const wchar_t* title;
        bool cut;
    } rows[] = {{L"Status", false},
                {L"A caption much too long to be shown whole on its pane, even one that runs along the whole "
                 L"bottom of a form eight hundred pixels wide, with its three buttons at the end",
                 true}};
    for (auto& r : rows) {
        SetWindowTextW(w, r.title);
        size_t n = dock_captiontext(w, shown, 300);
        std::wstring s(shown, n);
        if (r.cut) {
            ASSERT_GT(n, 5u);
            EXPECT_EQ(s.substr(n - 3), L"...");
            EXPECT_EQ(std::wstring(r.title).substr(0, n - 3), s.substr(0, n - 3));
        } else {
            EXPECT_EQ(s, r.title);
        }
    }
    // the caption answers hit tests: its buttons and the strip around them
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&cr), 2);
    ASSERT_GT(cr.top, wr.top) << "the caption takes the top of the pane";
    int y = (wr.top + cr.top) / 2;
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(cr.right - 8, y)), HTCLOSE);
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(cr.left + 30, y)), HTCAPTION);
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(cr.left + 30, cr.top + 20)), HTCLIENT);
    RedrawWindow(f, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    keep(f, "dockcaption", true);
}

// The messages a container heard after the framework's: recorded, then passed on.
std::vector<Heard> toldcontainer;
LRESULT CALLBACK recordingcontainer(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == SM_PANEMIN || msg == SM_PANEMAX || msg == SM_PANESIZE) toldcontainer.push_back({msg, wp, lp, w});
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetPropW(w, L"QuorelTestKept")), w, msg, wp, lp);
}
void recordcontainer(HWND f) {
    SetPropW(f, L"QuorelTestKept", HANDLE(GetWindowLongPtrW(f, GWLP_WNDPROC)));
    SetWindowLongPtrW(f, GWLP_WNDPROC, LONG_PTR(recordingcontainer));
}
int32_t told(UINT msg, HWND pane) {
    for (auto it = toldcontainer.rbegin(); it != toldcontainer.rend(); ++it)
        if (it->msg == msg && HWND(it->wp) == pane) return int32_t(it->lp);
    return INT32_MIN;
}

TEST_F(DockPanes, SizeLimitsReachTheSplitAcrossItWithTheFrameAdded) {
    HWND f = container("F", 0xFFFFFFFFu);
    recordcontainer(f);
    struct {
        const char* name;
        int32_t edge;
        bool hasmin;
        bool vertical;
    } rows[] = {{"bottom, minimum asked", 9, true, false},
                {"left, minimum asked", 6, true, true},
                {"nothing asked", 9, false, false}};
    uint32_t key = 0x80001700u;
    for (auto& r : rows) {
        toldcontainer.clear();
        answers.hasmin = r.hasmin;
        answers.minsize = {120, 80};
        HWND w = dockedpane(f, L"Limited", ++key, r.edge);
        ASSERT_NE(w, nullptr) << r.name;
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        int32_t want = !r.hasmin ? -1
                       : r.vertical ? 120 + (wr.right - wr.left) - cr.right
                                    : 80 + (wr.bottom - wr.top) - cr.bottom;
        EXPECT_EQ(told(SM_PANEMIN, w), want) << r.name;
        EXPECT_EQ(told(SM_PANEMAX, w), -1) << r.name << ": no maximum asked";
        // asked again when the window's answer changes
        answers.minsize = {200, 100};
        toldcontainer.clear();
        SendMessageW(w, DM_LIMITS, 0, 0);
        if (r.hasmin) {
            EXPECT_EQ(told(SM_PANEMIN, w), want + (r.vertical ? 80 : 20)) << r.name;
        }
        // a hidden caption gives its room: the limit shrinks by it for a horizontal caption
        toldcontainer.clear();
        SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
        if (r.hasmin && !r.vertical) {
            EXPECT_EQ(told(SM_PANEMIN, w), want + 20 - GetSystemMetrics(SM_CYCAPTION)) << r.name;
        }
        DestroyWindow(w);
    }
}

TEST_F(DockPanes, FloatingPlacesAndFlagsAreSavedAndShownAgain) {
    const uint32_t key = 0x80001800u;
    HWND w = floatingpane(L"Placed", key);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    MoveWindow(w, 150, 120, 500, 300, TRUE);
    DestroyWindow(w);
    // made again where it was left
    w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(text(r), "150 120 650 420");
    EXPECT_EQ(text(created), "150 120 650 420") << "asked of the creation callback";
    DockPlacement pl{};
    ASSERT_EQ(SendMessageW(w, DM_FLOATPLACE, WPARAM(-1), LPARAM(&pl)), 1);
    EXPECT_EQ(text(pl.rect), "150 120 650 420") << "the drag's outline takes this size";
    // a maximised pane comes back maximised, over its normal rectangle
    ShowWindow(w, SW_MAXIMIZE);
    DestroyWindow(w);
    w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    EXPECT_EQ(text(r), "150 120 650 420");
    // Dockable switched off is stored, shown again with the pane, and reminded of
    SendMessageW(w, WM_COMMAND, DC_DOCKABLE, 0);
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].instruction, L"You must save your session file for this change to be remembered");
    EXPECT_EQ(reminders[0].content, L"");
    EXPECT_EQ(reminders[0].title, L"Quorel Vessa-64");
    DestroyWindow(w);
    p->flags |= PF_DOCKABLE;
    w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(p->flags & PF_DOCKABLE, 0u) << "the saved flags apply";
    // ticked once, the reminder is not shown again
    tickreminder = true;
    SendMessageW(w, WM_COMMAND, DC_DOCKABLE, 0);
    SendMessageW(w, WM_COMMAND, DC_DOCKABLE, 0);
    tickreminder = false;
    EXPECT_EQ(reminders.size(), 2u);
    // a window that asks not to be saved keeps the last saved place; a docked one saves none
    DestroyWindow(w);
    HWND f = container("F", 0xFFFFFFFFu);
    w = dock_show(f, key, nullptr);
    ASSERT_NE(w, nullptr);
    MoveWindow(w, 0, 0, 100, 100, TRUE);
    w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    GetWindowRect(w, &r);
    EXPECT_EQ(text(r), "150 120 650 420") << "docked moves were not saved as floating places";
    DestroyWindow(w);
}

TEST_F(DockPanes, CtrlTabMovesBetweenTheDockedPanesOfASplit) {
    HWND f = container("F", 0xFFFFFFFFu);
    HWND a = dockedpane(f, L"Upper", 0x80001900u, 3), b = dockedpane(f, L"Lower", 0x80001901u, 9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    HWND next = HWND(SendMessageW(f, SM_PREVWINDOW, 0, LPARAM(b)));
    ASSERT_EQ(next, a) << "the split's answer for the lower pane";
    struct {
        const char* name;
        HWND from;
        bool own;
        bool taken;
        HWND then;
    } rows[] = {{"lower to upper", b, false, true, a},
                {"the pane takes the key itself", b, true, false, b},
                {"nothing before the first", a, false, false, a}};
    for (auto& r : rows) {
        SetFocus(r.from);
        answers.ownctrltab = r.own;
        EXPECT_EQ(dock_ctrltab(GetFocus(), false), r.taken) << r.name;
        EXPECT_EQ(GetFocus(), r.then) << r.name;
    }
    answers.ownctrltab = false;
    // a floating pane passes the key on
    ASSERT_EQ(dock_define(nullptr, L"Apart", createtestpane, 0x80001902u, 0x7E, 0), 1);
    HWND apart = dock_show(nullptr, 0x80001902u, nullptr);
    ASSERT_NE(apart, nullptr);
    SetFocus(apart);
    EXPECT_FALSE(dock_ctrltab(apart, false));
    EXPECT_EQ(GetFocus(), apart);
    DestroyWindow(apart);
    // through the keyboard hook: Ctrl+Tab typed in the lower pane
    dock_init();
    SetForegroundWindow(f);
    SetFocus(b);
    std::vector<INPUT> in;
    addmods(&in, 2, false);
    addkey(&in, VK_TAB, false);
    addkey(&in, VK_TAB, true);
    addmods(&in, 2, true);
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
    DWORD end = GetTickCount() + 300;
    while (GetFocus() != a && GetTickCount() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) TranslateMessage(&m), DispatchMessageW(&m);
        Sleep(2);
    }
    EXPECT_EQ(GetFocus(), a) << "typed Ctrl+Tab";
}

// The docker menu requested of pane w: the answer.  The timer that would
// close it goes with it, so that it cannot close a later test's menu.
LRESULT showdocker(HWND w, const DockMenuRequest* q) {
    menutimer = 0;
    LRESULT r = SendMessageW(w, DM_CONTEXTMENU, 0, LPARAM(q));
    if (menutimer) KillTimer(nullptr, menutimer);
    return r;
}

TEST_F(DockPanes, TheDockerMenuHasItsItemsAndSendsItsCommands) {
    HWND f = container("F", 0xFFFFFFFFu);
    const uint32_t key = 0x80001A00u;
    HWND w = dockedpane(f, L"Menued", key, 9);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    const std::vector<std::pair<std::wstring, UINT>> all = {
        {L"&Restore", 61728}, {L"Mi&nimize", 61472}, {L"Ma&ximize", 61488}, {L"&Close", 61536}, {L"", 0},
        {L"&UnDock", 62528},  {L"&Dockable", 62480}, {L"&Above Session", 62496}, {L"&Hide Caption", 62512}};
    DockMenuRequest q{0, int32_t(p->flags), -1};
    ASSERT_EQ(showdocker(w, &q), 1);
    EXPECT_EQ(dockeritems, all);
    // the flags take items away
    struct {
        uint32_t flags;
        UINT gone;
    } rows[] = {{PF_NOHIDEITEM, DC_CAPTION}, {PF_NOABOVEITEM, DC_ABOVESESSION}};
    for (auto& r : rows) {
        p->flags |= r.flags;
        ASSERT_EQ(showdocker(w, &q), 1);
        auto want = all;
        for (auto it = want.begin(); it != want.end(); ++it)
            if (it->second == r.gone) {
                want.erase(it);
                break;
            }
        EXPECT_EQ(dockeritems, want) << std::hex << r.flags;
        p->flags &= ~r.flags;
    }
    // no docker menu at all
    p->flags |= PF_NOMENU;
    dockeritems.clear();
    EXPECT_EQ(showdocker(w, &q), 0);
    EXPECT_TRUE(dockeritems.empty());
    p->flags &= ~PF_NOMENU;
    // the pane part appended to another menu: its items, their states docked, then removed
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, 8, L"&Copy");
    EXPECT_EQ(SendMessageW(w, DM_ADDITEMS, WPARAM(other), 0), 5);
    std::vector<std::pair<std::wstring, UINT>> got;
    readitems(other, &got);
    const std::vector<std::pair<std::wstring, UINT>> part = {
        {L"&Copy", 8}, {L"", 0}, {L"&UnDock", 62528}, {L"&Dockable", 62480}, {L"&Above Session", 62496},
        {L"&Hide Caption", 62512}};
    EXPECT_EQ(got, part);
    SendMessageW(w, WM_INITMENUPOPUP, WPARAM(other), 0);
    EXPECT_EQ(GetMenuState(other, DC_DOCKABLE, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(other, DC_ABOVESESSION, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(other, DC_UNDOCK, MF_BYCOMMAND) & MF_GRAYED, 0u) << "docked: UnDock is on";
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    SendMessageW(w, WM_INITMENUPOPUP, WPARAM(other), 0);
    wchar_t t[64];
    GetMenuStringW(other, DC_CAPTION, t, 64, MF_BYCOMMAND);
    EXPECT_STREQ(t, L"S&how Caption");
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    EXPECT_EQ(SendMessageW(w, DM_REMOVEITEMS, WPARAM(other), 0), 1);
    readitems(other, &got);
    EXPECT_EQ(got, decltype(got)({{L"&Copy", 8}}));
    // choosing "&UnDock" with its mnemonic floats the pane
    answers.menuchoice = L'u';
    ASSERT_EQ(showdocker(w, &q), 1);
    answers.menuchoice = 0;
    HWND now = p->window;
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(is_childwindow(now)) << "UnDock chosen";
    // floating: UnDock and the caption item are off
    SendMessageW(now, DM_ADDITEMS, WPARAM(other), 0);
    SendMessageW(now, WM_INITMENUPOPUP, WPARAM(other), 0);
    EXPECT_EQ(GetMenuState(other, DC_UNDOCK, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(other, DC_CAPTION, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    DestroyMenu(other);
    DestroyWindow(now);
}

// The text the caption's tooltip shows for button kind of pane w.
std::wstring tipof(HWND w, UINT_PTR kind) {
    NMTTDISPINFOW di{};
    di.hdr.hwndFrom = reinterpret_cast<HWND>(window_prop_get(w, WP_DOCKTIP));
    di.hdr.idFrom = kind;
    di.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(w, WM_NOTIFY, kind, LPARAM(&di));
    return di.lpszText ? di.lpszText : L"";
}

TEST_F(DockPanes, CaptionButtonsHaveTooltipsNamingThePane) {
    HWND f = container("F", 0xFFFFFFFFu);
    const uint32_t key = 0x80001B00u;
    HWND w = dockedpane(f, L"Tipped", key, 9);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    auto tip = reinterpret_cast<HWND>(window_prop_get(w, WP_DOCKTIP));
    ASSERT_NE(tip, nullptr);
    wchar_t cls[64];
    GetClassNameW(tip, cls, 64);
    EXPECT_STREQ(cls, TOOLTIPS_CLASSW);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), f) << "a popup's owner is the pane's top-level window";
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3) << "one per button";
    struct {
        UINT command;   // 0: as placed
        UINT_PTR kind;
        const wchar_t* tip;
    } rows[] = {{0, 1, L"Minimize Tipped"}, {0, 2, L"Maximize Tipped"}, {0, 3, L"Close Tipped"},
                {SC_MINIMIZE, 1, L"Restore Tipped"}, {SC_MINIMIZE, 2, L"Maximize Tipped"},
                {SC_MAXIMIZE, 2, L"Restore Tipped"}, {SC_MAXIMIZE, 1, L"Minimize Tipped"}};
    for (auto& r : rows) {
        SendMessageW(w, WM_SYSCOMMAND, r.command ? r.command : SC_RESTORE, 0);
        EXPECT_EQ(tipof(w, r.kind), r.tip) << r.command << " " << r.kind;
    }
    SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    answers.tipname = L"the pane's own name";
    EXPECT_EQ(tipof(w, 3), L"Close the pane's own name");
    answers.tipname = nullptr;
    // a hidden caption has no tools; shown again, the three come back
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    SendMessageW(w, WM_COMMAND, DC_CAPTION, 0);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    // one button fewer without the close button
    p->flags &= ~PF_CLOSEBUTTON;
    SendMessageW(w, DM_SHOWCAPTION, 0, 1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    DestroyWindow(w);
    EXPECT_FALSE(IsWindow(tip)) << "the tooltip goes with its pane";
}

TEST_F(DockPanes, TheMenuBarFollowsThePaneWithTheFocus) {
    dock_init();
    HWND f = container("F", 0xFFFFFFFFu);
    HWND a = dockedpane(f, L"Menu pane", 0x80001C00u, 3), b = dockedpane(f, L"Plain pane", 0x80001C01u, 9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    HMENU panemenu = CreateMenu(), own = CreateMenu();
    AppendMenuW(panemenu, MF_STRING, 1, L"&Pane");
    AppendMenuW(own, MF_STRING, 2, L"&Form");
    SendMessageW(a, DM_SETMENU, 0, LPARAM(&panemenu));
    EXPECT_EQ(dock_findkey(0x80001C00u)->menu, panemenu);
    SendMessageW(f, DM_SETMENU, 0, LPARAM(&own));
    SetFocus(a);
    EXPECT_EQ(GetMenu(f), panemenu) << "the focused pane's menu";
    SetFocus(b);
    EXPECT_EQ(GetMenu(f), own) << "a pane without one: the container's";
    // a floating pane shows its menu in its own bar
    ASSERT_EQ(dock_define(nullptr, L"Floating menu", createtestpane, 0x80001C02u, 0x7E, 0), 1);
    HMENU floatmenu = CreateMenu();
    AppendMenuW(floatmenu, MF_STRING, 3, L"&Float");
    dock_findkey(0x80001C02u)->menu = floatmenu;
    HWND c = dock_show(nullptr, 0x80001C02u, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetMenu(c), floatmenu);
    DestroyWindow(c);
    SetMenu(f, nullptr);
    DestroyMenu(own);
    DestroyMenu(panemenu);
}

TEST_F(DockPanes, TheWindowListNamesTheContainersPanes) {
    HWND f = container("F", 0xFFFFFFFFu);
    HWND a = dockedpane(f, L"First", 0x80001D00u, 3);
    HWND b = dockedpane(f, L"Unlisted", 0x80001D01u, 9);
    HWND c = dockedpane(f, L"Last", 0x80001D02u, 12);
    ASSERT_TRUE(a && b && c);
    SetWindowTextW(a, L"Alpha");
    SetWindowTextW(b, L"Beta");
    SetWindowTextW(c, L"Gamma");
    dock_findkey(0x80001D01u)->flags |= PF_UNLISTED;
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 100, L"&Tile");
    SetFocus(a);
    for (int round = 0; round < 2; round++) {   // rebuilt, not added to
        dock_windowmenu(f, m);
        std::vector<std::pair<std::wstring, UINT>> got;
        readitems(m, &got);
        ASSERT_EQ(got.size(), 4u) << round;
        EXPECT_EQ(got[0], std::make_pair(std::wstring(L"&Tile"), 100u));
        EXPECT_EQ(got[1].second, 0u) << "the separator";
        EXPECT_EQ(GetMenuItemID(m, 1), UINT(DC_WINDOWLIST));
        // the newest record heads the registry: Gamma at 0, Alpha at 2
        std::vector<std::pair<std::wstring, UINT>> panes(got.begin() + 2, got.end());
        std::sort(panes.begin(), panes.end());
        EXPECT_EQ(panes, decltype(panes)({{L"Alpha", 63002}, {L"Gamma", 63000}})) << round;
        EXPECT_EQ(GetMenuState(m, 63002, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED)) << "the focus is in Alpha";
        EXPECT_EQ(GetMenuState(m, 63000, MF_BYCOMMAND) & MF_CHECKED, 0u);
    }
    // choosing an entry gives its pane the focus
    SendMessageW(f, WM_COMMAND, 63000, 0);
    EXPECT_EQ(GetFocus(), c);
    // a container without panes keeps no separator
    HWND g = container("G", 0xFFFFFFFFu);
    HMENU n = CreatePopupMenu();
    AppendMenuW(n, MF_STRING, 100, L"&Tile");
    dock_windowmenu(g, n);
    EXPECT_EQ(GetMenuItemCount(n), 1);
    DestroyMenu(n);
    DestroyMenu(m);
}

TEST_F(DockPanes, TheStatusPaneDocksFloatsAndComesBackWhereItWasLeft) {
    ASSERT_NE(reslib_built(), nullptr);
    ResLibraryAs lib(reslib_built());   // the Status window is made only with it
    dock_definepanes();
    DockPane* p = dock_findkey(PANE_STATUS);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dock_find(L"status"), p);
    HWND f = container("F", 0xFFFFFFFFu);
    HWND docked = dock_show(f, PANE_STATUS, nullptr);
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked, statuswindow);
    EXPECT_EQ(GetParent(docked), f);
    EXPECT_EQ(GetDlgItem(docked, 2), nullptr) << "no Close button while docked";
    HWND edit = GetDlgItem(docked, 100);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"kept across the move");
    // floating: a new window at the default place, the text moved into it
    HWND floating = dock_show(nullptr, PANE_STATUS, nullptr);
    ASSERT_NE(floating, nullptr);
    EXPECT_FALSE(IsWindow(docked));
    EXPECT_EQ(floating, statuswindow);
    EXPECT_FALSE(is_childwindow(floating));
    EXPECT_NE(GetDlgItem(floating, 2), nullptr) << "its Close button";
    EXPECT_EQ(GetDlgItem(floating, 100), edit);
    RECT r;
    GetWindowRect(floating, &r);
    EXPECT_EQ(text(r), "100 100 800 500");
    EXPECT_NE(GetForegroundWindow(), floating) << "shown without activation";
    // moved and closed, it comes back where it was left
    MoveWindow(floating, 220, 140, 600, 350, TRUE);
    SendMessageW(floating, WM_COMMAND, 2, 0);
    ASSERT_EQ(statuswindow, nullptr);
    HWND again = dock_show(nullptr, PANE_STATUS, nullptr);
    ASSERT_NE(again, nullptr);
    GetWindowRect(again, &r);
    EXPECT_EQ(text(r), "220 140 820 490");
    DestroyWindow(again);
}

TEST_F(DockPanes, AnMdiChildPaneKeepsItsSizeOnlyWhereMdiChildrenDock) {
    HWND f = container("F", 0xFFFFFFFFu);
    ASSERT_EQ(runquiet(U"'E'⎕WC'Form'('Coord' 'Pixel')"), 0u);
    HWND e = windowof("E");
    ASSERT_TRUE(colourbox_subclass(e, 0x80000008, 0, nullptr, nullptr, 9));
    HWND w = dockedpane(f, L"Child", 0x80001E00u, 9);
    ASSERT_NE(w, nullptr);
    dock_findkey(0x80001E00u)->flags |= PF_MDICHILD;
    RECT now;
    GetWindowRect(w, &now);
    struct {
        HWND to;
        LRESULT answer;
    } rows[] = {{e, 1}, {f, -1}};
    for (auto& r : rows) {
        DockPlacement pl{};
        pl.rect = {300, 200, 310, 210};
        pl.cursor = {305, 205};
        EXPECT_EQ(SendMessageW(r.to, DM_PREVIEW, WPARAM(w), LPARAM(&pl)), r.answer);
        if (r.answer == 1) {
            EXPECT_EQ(text(pl.rect), text({300, 200, 300 + now.right - now.left, 200 + now.bottom - now.top}));
        }
    }
    // the docker menu has no caption item for it
    HMENU m = CreatePopupMenu();
    SendMessageW(w, DM_ADDITEMS, WPARAM(m), 0);
    SendMessageW(w, WM_INITMENUPOPUP, WPARAM(m), 0);
    EXPECT_EQ(GetMenuState(m, DC_CAPTION, MF_BYCOMMAND), UINT(-1));
    DestroyMenu(m);
    DestroyWindow(w);
}


// The ink pixels of canvas c in columns [from, to).
int inked(const Canvas& c, COLORREF ink, int from, int to) {
    int n = 0;
    for (int y = 0; y < c.h; y++)
        for (int x = from; x < to && x < c.w; x++) n += c.at(x, y) == ink;
    return n;
}

TEST_F(DockPanes, OwnerDrawnWindowListItemsAreMeasuredAndDrawn) {
    HWND f = container("F", 0xFFFFFFFFu);
    const uint32_t key = 0x80002100u;
    HWND w = dockedpane(f, L"Drawn", key, 9);
    ASSERT_NE(w, nullptr);
    dock_findkey(key)->flags |= PF_OWNERDRAWN;
    SetWindowTextW(w, L"Owner drawn");
    HMENU m = CreatePopupMenu();
    dock_windowmenu(f, m);
    // the separator, then the pane's item
    ASSERT_EQ(GetMenuItemCount(m), 2);
    UINT id = GetMenuItemID(m, 1);
    EXPECT_GE(id, UINT(DC_WINDOWLIST));
    EXPECT_LE(id, UINT(DC_WINDOWLISTEND));
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(m, 1, TRUE, &mi));
    EXPECT_TRUE(mi.fType & MFT_OWNERDRAW);
    EXPECT_EQ(HWND(mi.dwItemData), w) << "the item carries its pane";
    DestroyMenu(m);
    // measured: the text in the session's font and 24 pixels more
    HDC dc = GetDC(f);
    HGDIOBJ was = aplfonts[0] ? SelectObject(dc, aplfonts[0]) : nullptr;
    SIZE z{};
    GetTextExtentPoint32W(dc, L"Owner drawn", 11, &z);
    if (was) SelectObject(dc, was);
    ReleaseDC(f, dc);
    MEASUREITEMSTRUCT ms{ODT_MENU, 0, id, 0, 0, ULONG_PTR(w)};
    EXPECT_EQ(SendMessageW(f, WM_MEASUREITEM, 0, LPARAM(&ms)), TRUE);
    EXPECT_EQ(ms.itemWidth, UINT(z.cx + 24));
    EXPECT_EQ(ms.itemHeight, UINT(z.cy));
    // drawn: the colours of its state, the text from dpi(20), the mark in front when checked
    BITMAP check{};
    HBITMAP cb = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECK));
    GetObjectW(cb, sizeof check, &check);
    DeleteObject(cb);
    struct {
        const char* name;
        UINT state;
        int back, ink;
        bool mark;
    } rows[] = {{"plain", 0, COLOR_MENU, COLOR_MENUTEXT, false},
                {"selected", ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, false},
                {"checked", ODS_CHECKED, COLOR_MENU, COLOR_MENUTEXT, true},
                {"selected and checked", ODS_SELECTED | ODS_CHECKED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, true}};
    int lead = dpi_scale(20);
    for (auto& r : rows) {
        Canvas c(int(ms.itemWidth), std::max(int(ms.itemHeight), int(check.bmHeight)) + 4);
        DRAWITEMSTRUCT di{ODT_MENU, 0, id, ODA_DRAWENTIRE, r.state, nullptr, c.dc, {0, 0, c.w, c.h}, ULONG_PTR(w)};
        EXPECT_EQ(SendMessageW(f, WM_DRAWITEM, 0, LPARAM(&di)), TRUE) << r.name;
        COLORREF back = GetSysColor(r.back), ink = GetSysColor(r.ink);
        EXPECT_EQ(c.at(c.w - 1, 0), back) << r.name;
        EXPECT_EQ(c.at(0, c.h - 1), back) << r.name;
        EXPECT_GT(inked(c, ink, lead, c.w), 0) << r.name << ": the text";
        EXPECT_EQ(inked(c, ink, 0, lead) > 0, r.mark) << r.name << ": the check mark";
        EXPECT_EQ(inked(c, ink, 0, check.bmWidth / 4), 0) << r.name << ": nothing before the mark";
    }
    // an item that is no window-list item is left to the container's own drawing
    Canvas c(40, 20);
    DRAWITEMSTRUCT other{ODT_MENU, 0, 100, ODA_DRAWENTIRE, 0, nullptr, c.dc, {0, 0, 40, 20}, ULONG_PTR(w)};
    SendMessageW(f, WM_DRAWITEM, 0, LPARAM(&other));
    EXPECT_TRUE(c.untouched());
    DestroyWindow(w);
}

TEST_F(DockPanes, TheSystemMenuOfAFloatingPaneHoldsTheDockerItems) {
    const uint32_t key = 0x80002200u;
    HWND w = floatingpane(L"Floater", key);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, nullptr);
    std::vector<std::pair<std::wstring, UINT>> got;
    readitems(sys, &got);
    const std::vector<std::pair<std::wstring, UINT>> part = {
        {L"", 0}, {L"&UnDock", 62528}, {L"&Dockable", 62480}, {L"&Above Session", 62496}, {L"&Hide Caption", 62512}};
    ASSERT_GE(got.size(), part.size());
    EXPECT_EQ(decltype(got)(got.end() - 5, got.end()), part);
    // shown again, the window keeps one set
    size_t before = got.size();
    SendMessageW(w, DM_BEFORESHOW, 0, -1);
    readitems(sys, &got);
    EXPECT_EQ(got.size(), before);
    // they act as system commands: Dockable toggles with its reminder, the menu shows it
    uint32_t dockable = p->flags & PF_DOCKABLE;
    EXPECT_EQ(SendMessageW(w, WM_SYSCOMMAND, DC_DOCKABLE, 0), 0);
    EXPECT_EQ(p->flags & PF_DOCKABLE, dockable ^ PF_DOCKABLE);
    EXPECT_EQ(reminders.size(), 1u);
    SendMessageW(w, WM_INITMENUPOPUP, WPARAM(sys), MAKELPARAM(0, 1));
    EXPECT_EQ(GetMenuState(sys, DC_DOCKABLE, MF_BYCOMMAND) & MF_CHECKED, dockable ? 0u : UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(sys, DC_UNDOCK, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED)) << "floating";
    SendMessageW(w, WM_SYSCOMMAND, DC_CAPTION, 0);
    EXPECT_TRUE(p->flags & PF_HIDECAPTION);
    SendMessageW(w, WM_SYSCOMMAND, DC_CAPTION, 0);
    EXPECT_FALSE(p->flags & PF_HIDECAPTION);
    DestroyWindow(w);
    // without "&Above Session" for a pane that has none
    w = floatingpane(L"Floater 2", key + 1, 0x7E | PF_NOABOVEITEM);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetMenuState(GetSystemMenu(w, FALSE), DC_ABOVESESSION, MF_BYCOMMAND), UINT(-1));
    EXPECT_NE(GetMenuState(GetSystemMenu(w, FALSE), DC_UNDOCK, MF_BYCOMMAND), UINT(-1));
    DestroyWindow(w);
}

// Two panes of a Form: the first with a menu of its own; the Form with another.
struct MenuPanes {
    HWND f, a, b;
    HMENU panemenu, own;
};
MenuPanes menupanes(HWND f) {
    MenuPanes m{f, nullptr, nullptr, CreateMenu(), CreateMenu()};
    EXPECT_EQ(dock_define(nullptr, L"Menu pane", createtestpane, 0x80002300u, 0x7E, 3), 1);
    EXPECT_EQ(dock_define(nullptr, L"Plain pane", createtestpane, 0x80002301u, 0x7E, 9), 1);
    m.a = dock_show(f, 0x80002300u, nullptr);
    m.b = dock_show(f, 0x80002301u, nullptr);
    AppendMenuW(m.panemenu, MF_STRING, 1, L"&Pane");
    AppendMenuW(m.own, MF_STRING, 2, L"&Form");
    SendMessageW(m.a, DM_SETMENU, 0, LPARAM(&m.panemenu));
    SendMessageW(f, DM_SETMENU, 0, LPARAM(&m.own));
    return m;
}
void dropmenus(const MenuPanes& m) {
    SetMenu(m.f, nullptr);
    DestroyMenu(m.own);
    DestroyMenu(m.panemenu);
}
size_t heardof(UINT msg, HWND w) {
    return size_t(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.msg == msg && h.w == w; }));
}

TEST_F(DockPanes, FocusMenuCommandsReachThePaneThatOwnsTheMenuBar) {
    dock_init();
    HWND f = container("F", 0xFFFFFFFFu);
    MenuPanes m = menupanes(f);
    ASSERT_TRUE(m.a && m.b);
    SetFocus(m.a);
    ASSERT_EQ(GetMenu(f), m.panemenu);
    // a new menu of the focused pane shows at once
    HMENU second = CreateMenu();
    AppendMenuW(second, MF_STRING, 3, L"&Second");
    SendMessageW(m.a, DM_SETMENU, 0, LPARAM(&second));
    EXPECT_EQ(GetMenu(f), second);
    SendMessageW(m.a, DM_SETMENU, 0, LPARAM(&m.panemenu));
    EXPECT_EQ(GetMenu(f), m.panemenu);
    // a menu changed behind the framework's back shows when the frame menus are refreshed
    dock_findkey(0x80002300u)->menu = second;
    EXPECT_EQ(SendMessageW(m.a, DM_FRAMEMENUS, 0, 0), 1);
    EXPECT_EQ(GetMenu(f), second);
    SendMessageW(m.a, DM_SETMENU, 0, LPARAM(&m.panemenu));
    listen = {WM_COMMAND, WM_MENUSELECT, WM_ENTERIDLE, WM_INITMENUPOPUP};
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, f, nullptr, nullptr, nullptr);
    struct {
        const char* name;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        bool forwarded;
    } rows[] = {{"a menu command", WM_COMMAND, 100, 0, true},
                {"an accelerator", WM_COMMAND, MAKEWPARAM(101, 1), 0, true},
                {"a docker command", WM_COMMAND, 62500, 0, false},
                {"the last docker command", WM_COMMAND, 62744, 0, false},
                {"a control's notice", WM_COMMAND, 100, LPARAM(control), false},
                {"a menu selected", WM_MENUSELECT, MAKEWPARAM(1, MF_STRING), LPARAM(m.panemenu), true},
                {"the menu idle", WM_ENTERIDLE, MSGF_MENU, 0, true},
                {"a popup opening", WM_INITMENUPOPUP, WPARAM(m.panemenu), 0, true}};
    for (auto& r : rows) {
        heard.clear();
        SendMessageW(f, r.msg, r.wp, r.lp);
        EXPECT_EQ(heardof(r.msg, m.a), r.forwarded ? 1u : 0u) << r.name;
        EXPECT_EQ(heardof(r.msg, m.b), 0u) << r.name;
    }
    // a command posted by the menu bar reaches it through the program's loop
    heard.clear();
    PostMessageW(f, WM_COMMAND, 100, 0);
    win_pump(50);
    EXPECT_EQ(heardof(WM_COMMAND, m.a), 1u) << "posted";
    // with the focus in a pane without a menu the bar is the Form's own: nothing is forwarded
    SetFocus(m.b);
    ASSERT_EQ(GetMenu(f), m.own);
    heard.clear();
    SendMessageW(f, WM_COMMAND, 100, 0);
    EXPECT_EQ(heardof(WM_COMMAND, m.a) + heardof(WM_COMMAND, m.b), 0u);
    // a posted window-list command gives its pane the focus
    SetWindowTextW(m.b, L"Plain");
    UINT ida = 0;
    HMENU list = CreatePopupMenu();
    dock_windowmenu(f, list);
    for (int i = 0; i < GetMenuItemCount(list); i++) {
        wchar_t t[64] = {};
        GetMenuStringW(list, UINT(i), t, 64, MF_BYPOSITION);
        if (!wcscmp(t, L"Pane")) ida = GetMenuItemID(list, i);
    }
    DestroyMenu(list);
    ASSERT_NE(ida, 0u);
    PostMessageW(f, WM_COMMAND, ida, 0);
    win_pump(50);
    EXPECT_EQ(GetFocus(), m.a);
    listen.clear();
    DestroyWindow(m.a);
    DestroyWindow(m.b);
    dropmenus(m);
    DestroyMenu(second);
}

TEST_F(DockPanes, FocusAltEqualsOpensTheDockerMenuOfTheFocusedPane) {
    dock_init();
    HWND f = container("F", 0xFFFFFFFFu);
    MenuPanes m = menupanes(f);
    ASSERT_TRUE(m.a && m.b);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, m.a, nullptr, nullptr, nullptr);
    SetFocus(edit);
    struct {
        const char* name;
        wchar_t key;
        HWND focus;
        bool shown;
    } rows[] = {{"= in a window inside a pane", L'=', edit, true},
                {"another key", L'x', edit, false},
                {"= with the focus in no pane", L'=', f, false}};
    for (auto& r : rows) {
        SetFocus(r.focus);
        dockeritems.clear();
        menukeyboard = -1;
        LRESULT a = SendMessageW(f, WM_MENUCHAR, MAKEWPARAM(r.key, MF_POPUP), LPARAM(GetMenu(f)));
        EXPECT_EQ(HIWORD(a) == MNC_CLOSE, r.shown) << r.name << ": the menu bar's loop ends";
        win_pump(300);
        EXPECT_EQ(!dockeritems.empty(), r.shown) << r.name;
        EXPECT_EQ(menukeyboard, r.shown ? 1 : -1) << r.name << ": asked from the keyboard";
    }
    // a posted request carries a number: one that was never handed out shows nothing
    dockeritems.clear();
    PostMessageW(m.a, DM_CONTEXTMENU, DM_BYNUMBER, 12345);
    win_pump(100);
    EXPECT_TRUE(dockeritems.empty());
    // typed: Alt+= in the edit ends in the same menu
    SetFocus(edit);
    dockeritems.clear();
    std::vector<INPUT> keys;
    addmods(&keys, 4, false);
    addkey(&keys, VK_OEM_PLUS, false);
    addkey(&keys, VK_OEM_PLUS, true);
    addmods(&keys, 4, true);
    SetForegroundWindow(f);
    SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
    for (int i = 0; i < 40 && dockeritems.empty(); i++) win_pump(50);
    EXPECT_FALSE(dockeritems.empty()) << "Alt+= typed";
    DestroyWindow(m.a);
    DestroyWindow(m.b);
    dropmenus(m);
}

TEST_F(DockPanes, FocusPanesHearTheApplicationLeftAndAClickComing) {
    dock_init();
    HWND f = container("F", 0xFFFFFFFFu);
    MenuPanes m = menupanes(f);
    ASSERT_TRUE(m.a && m.b);
    listen = {DM_FOCUS};
    SetFocus(m.a);
    heard.clear();
    SendMessageW(f, WM_ACTIVATEAPP, FALSE, 0);
    ASSERT_EQ(heardof(DM_FOCUS, m.a), 1u) << "leaving the application";
    EXPECT_EQ(heard[0].wp, 0u);
    EXPECT_EQ(HWND(heard[0].lp), m.a);
    heard.clear();
    SendMessageW(f, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(heardof(DM_FOCUS, m.a), 0u) << "coming back tells nothing";
    // a click coming into the other pane: its frame menu at once, the focus left where it is
    SetFocus(m.b);
    ASSERT_EQ(GetMenu(f), m.own);
    heard.clear();
    LRESULT r = SendMessageW(m.a, WM_MOUSEACTIVATE, WPARAM(f), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(r, MA_ACTIVATE) << "the window's own answer";
    EXPECT_EQ(GetMenu(f), m.panemenu);
    EXPECT_EQ(GetFocus(), m.b);
    EXPECT_GE(heardof(DM_FOCUS, m.a), 1u);
    bool blost = false;
    for (auto& h : heard)
        if (h.msg == DM_FOCUS && h.w == m.b && h.wp == 0 && HWND(h.lp) == m.b) blost = true;
    EXPECT_TRUE(blost) << "the pane with the focus hears it going";
    listen.clear();
    DestroyWindow(m.a);
    DestroyWindow(m.b);
    dropmenus(m);
}

TEST_F(DockPanes, FocusNoWindowIsActivatedWhileAnObjectsWindowIsMade) {
    dock_init();
    HWND f = container("F", 0xFFFFFFFFu);
    HWND w = dockedpane(f, L"Focused", 0x80002400u, 9);
    ASSERT_NE(w, nullptr);
    SetForegroundWindow(f);
    SetActiveWindow(f);
    SetFocus(w);
    ASSERT_EQ(GetActiveWindow(), f);
    struct {
        const char* name;
        bool creating;
    } rows[] = {{"an object's window being made", true}, {"a window of no object", false}};
    for (auto& r : rows) {
        SetActiveWindow(f);
        SetFocus(w);
        RECT box{300, 300, 400, 360};
        HWND popup = r.creating ? win_makewindow(win_objectof(f), 0, L"QuorelTestPane", L"Popup", WS_POPUP | WS_VISIBLE,
                                                 box, nullptr, nullptr)
                                : CreateWindowExW(0, L"QuorelTestPane", L"Popup", WS_POPUP | WS_VISIBLE, 300, 300, 100,
                                                  60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(popup, nullptr) << r.name;
        EXPECT_TRUE(IsWindowVisible(popup)) << r.name;
        EXPECT_EQ(GetActiveWindow() == f, r.creating) << r.name;
        EXPECT_EQ(GetFocus() == w, r.creating) << r.name << ": the focus stays in the pane";
        DestroyWindow(popup);
    }
    DestroyWindow(w);
}


TEST_F(DockPanes, PanesAnswerForTheirCaptionTheirMenuAndTheirContainer) {
    HWND f = container("F", 0xFFFFFFFFu);
    recordcontainer(f);
    int32_t t = GetSystemMetrics(SM_CYCAPTION);
    // the caption's share of the frame, on its side
    struct {
        const char* name;
        int32_t edge;
        uint32_t more;   // flags added
        const char* grown;
    } rows[] = {{"top", 3, 0, "0 -T 100 100"},
                {"left", 6, 0, "-T 0 100 100"},
                {"bottom", 9, PF_FARCAPTION, "0 0 100 100+T"},
                {"right", 12, PF_FARCAPTION, "0 0 100+T 100"},
                {"hidden", 3, PF_HIDECAPTION, "0 0 100 100"}};
    uint32_t key = 0x80002500u;
    for (auto& r : rows) {
        HWND w = dockedpane(f, L"Shared", ++key, r.edge);
        ASSERT_NE(w, nullptr) << r.name;
        dock_findkey(key)->flags |= r.more;
        RECT rc{0, 0, 100, 100};
        EXPECT_EQ(SendMessageW(w, DM_CAPTIONSHARE, 0, LPARAM(&rc)), 1) << r.name << ": docked";
        std::string want = r.grown;
        for (size_t at; (at = want.find("100+T")) != std::string::npos;) want.replace(at, 5, std::to_string(100 + t));
        for (size_t at; (at = want.find('T')) != std::string::npos;) want.replace(at, 1, std::to_string(t));
        EXPECT_EQ(text(rc), want) << r.name;
        DestroyWindow(w);
    }
    HWND loose = floatingpane(L"Loose", ++key);
    ASSERT_NE(loose, nullptr);
    RECT rc{0, 0, 100, 100};
    EXPECT_EQ(SendMessageW(loose, DM_CAPTIONSHARE, 0, LPARAM(&rc)), 0) << "floating";
    EXPECT_EQ(text(rc), "0 0 100 100");
    EXPECT_EQ(SendMessageW(loose, DM_FRAMEMENUS, 0, 0), 0) << "floating";
    EXPECT_EQ(SendMessageW(loose, DM_TOCONTAINER, 5, 6), 0) << "no container";
    DestroyWindow(loose);
    // which pane has a menu; a request handed to the container
    HWND w = dockedpane(f, L"Asked", ++key, 9);
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(key);
    HMENU mine = CreateMenu(), other = CreateMenu();
    p->menu = mine;
    HWND found = nullptr;
    EXPECT_EQ(SendMessageW(w, DM_PANEOFMENU, WPARAM(other), LPARAM(&found)), 1);
    EXPECT_EQ(found, nullptr) << "another menu";
    EXPECT_EQ(SendMessageW(w, DM_PANEOFMENU, WPARAM(mine), LPARAM(&found)), 1);
    EXPECT_EQ(found, w);
    p->menu = nullptr;
    DestroyMenu(mine);
    DestroyMenu(other);
    toldcontainer.clear();
    SendMessageW(w, DM_TOCONTAINER, 7, 8);
    ASSERT_EQ(told(SM_PANESIZE, HWND(7)), 8) << "passed on as it came";
    // the split's collapse tells the pane to redraw its buttons, from its state now
    SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    p->state = 0;
    EXPECT_EQ(SendMessageW(w, DM_BUTTONS, 0, 0), 1);
    EXPECT_NE(dock_otherside(uint32_t(p->state)), 0u) << "maximised";
    SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    DestroyWindow(w);
}


TEST_F(DockPanes, ADockedPaneDrawsItsClientEdgeItselfInsideTheCaption) {
    HWND f = container("F", 0xFFFFFFFFu);
    int32_t t = GetSystemMetrics(SM_CYCAPTION);
    struct {
        const char* name;
        bool clientedge;
        int32_t edge;   // the pixels each side loses to it
    } rows[] = {{"with a client edge", true, 2}, {"without", false, 0}};
    uint32_t key = 0x80002600u;
    for (auto& r : rows) {
        answers.clientedge = r.clientedge;
        HWND w = dockedpane(f, L"Edged", ++key, 9);
        answers.clientedge = false;
        ASSERT_NE(w, nullptr) << r.name;
        DockPane* p = dock_findkey(key);
        EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << r.name;
        EXPECT_EQ(SendMessageW(w, DM_OWNEDGE, 0, 0), r.clientedge ? PF_OWNEDGE : 0) << r.name;
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        EXPECT_EQ((wr.right - wr.left) - cr.right, 2 * r.edge) << r.name;
        EXPECT_EQ((wr.bottom - wr.top) - cr.bottom, 2 * r.edge + t) << r.name;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x - wr.left, r.edge) << r.name;
        EXPECT_EQ(origin.y - wr.top, t + r.edge) << r.name << ": the edge lies inside the caption";
        if (r.clientedge) {
            // sunken: dark above, light below, the caption's face beyond it
            RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            HDC dc = GetWindowDC(w);
            int mid = (wr.right - wr.left) / 2, h = wr.bottom - wr.top;
            EXPECT_EQ(GetPixel(dc, mid, t), GetSysColor(COLOR_BTNSHADOW)) << "the edge's top";
            EXPECT_EQ(GetPixel(dc, mid, t + 1), GetSysColor(COLOR_3DDKSHADOW));
            EXPECT_EQ(GetPixel(dc, mid, h - 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the edge's bottom";
            EXPECT_EQ(GetPixel(dc, 0, t + 4), GetSysColor(COLOR_BTNSHADOW)) << "the edge's left";
            ReleaseDC(w, dc);
            keep(f, "dockedge", false);
            // floating, a new window with its own edge: the framework draws none
            answers.clientedge = true;
            HWND loose = dock_show(nullptr, key, nullptr);
            answers.clientedge = false;
            ASSERT_NE(loose, nullptr);
            EXPECT_EQ(p->flags & PF_OWNEDGE, 0u);
            EXPECT_NE(GetWindowLongPtrW(loose, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
            DestroyWindow(loose);
        } else {
            DestroyWindow(w);
        }
    }
}

// The colour at (x, y) of w's whole window.
COLORREF framepixel(HWND w, int x, int y) {
    HDC dc = GetWindowDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}
bool anypixel(HWND w, RECT r, COLORREF want) {
    HDC dc = GetWindowDC(w);
    bool found = false;
    for (int y = r.top; y < r.bottom && !found; y++)
        for (int x = r.left; x < r.right && !found; x++) found = GetPixel(dc, x, y) == want;
    ReleaseDC(w, dc);
    return found;
}

TEST_F(DockPanes, ToolFrameAFloatingToolFrameHasAThinBorderAndItsOwnCaption) {
    const int b = 2, t = GetSystemMetrics(SM_CYCAPTION);
    struct {
        const char* name;
        uint32_t flags;
        bool own;   // the framework's frame, else Windows' own
    } rows[] = {{"tool frame", 0x7E | PF_TOOLFRAME, true},
                {"tool frame with no caption of the framework's", 0x7E | PF_TOOLFRAME | PF_NOCAPTION, false},
                {"plain floating pane", 0x7E, false}};
    uint32_t key = 0x80002700u;
    for (auto& r : rows) {
        HWND w = floatingpane(L"Tool", ++key, r.flags);
        ASSERT_NE(w, nullptr) << r.name;
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        RECT want{0, 0, 0, 0};
        if (r.own) {
            want = {-b, -b - t, b, b};
        } else {
            AdjustWindowRectEx(&want, DWORD(GetWindowLongPtrW(w, GWL_STYLE)), GetMenu(w) != nullptr,
                               DWORD(GetWindowLongPtrW(w, GWL_EXSTYLE)));
        }
        EXPECT_EQ((wr.right - wr.left) - cr.right, want.right - want.left) << r.name;
        EXPECT_EQ((wr.bottom - wr.top) - cr.bottom, want.bottom - want.top) << r.name;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.y - wr.top, -want.top) << r.name;
        if (!r.own) {
            DestroyWindow(w);
            continue;
        }
        int cx = wr.right - wr.left, cy = wr.bottom - wr.top, mid = b + t / 2;
        struct {
            const char* where;
            int x, y;
            LRESULT code;
        } hits[] = {{"caption", b + 40, mid, HTCAPTION},
                    {"close button", cx - b - 8, mid, HTCLOSE},
                    {"maximise button", cx - b - 26, mid, HTMAXBUTTON},
                    {"minimise button", cx - b - 44, mid, HTMINBUTTON},
                    {"between the buttons", cx - b - 17, mid, HTCAPTION},
                    {"client", cx / 2, cy / 2, HTCLIENT},
                    {"client's first row", cx / 2, b + t, HTCLIENT},
                    {"top-left corner", 0, 0, HTTOPLEFT},
                    {"left border", 0, cy / 2, HTLEFT},
                    {"bottom-right corner", cx - 1, cy - 1, HTBOTTOMRIGHT}};
        for (auto& h : hits)
            EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + h.x, wr.top + h.y)), h.code) << h.where;
        // painted by the framework: face-coloured border and caption, etched along the top, the title in it
        RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(framepixel(w, 0, cy / 2), face) << "left border";
        EXPECT_EQ(framepixel(w, cx / 2, cy - 1), face) << "bottom border";
        EXPECT_EQ(framepixel(w, b + 5, mid), face) << "caption before its text";
        EXPECT_EQ(framepixel(w, b + 5, b), GetSysColor(COLOR_BTNSHADOW)) << "etched line";
        EXPECT_EQ(framepixel(w, b + 5, b + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "etched line";
        EXPECT_TRUE(anypixel(w, {b + 10, b + 2, b + 60, b + t}, GetSysColor(COLOR_BTNTEXT))) << "the title";
        EXPECT_EQ(framepixel(w, b, b + t), GetSysColor(COLOR_WINDOW)) << "the client begins inside the border";
        keep(w, "toolframe", false);
        DestroyWindow(w);
    }
}

TEST_F(DockPanes, ToolFrameDeactivatingKeepsTheFrameOursAndPaintsWhatWasPending) {
    int b, t;
    HWND w = toolpane(0x80002710u, &b, &t);
    ASSERT_NE(w, nullptr);
    UpdateWindow(w);
    RECT cr;
    GetClientRect(w, &cr);
    // a client blotted out and waiting to be painted again
    HDC dc = GetDC(w);
    FillRect(dc, &cr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    InvalidateRect(w, nullptr, TRUE);
    for (BOOL active : {FALSE, TRUE}) {
        EXPECT_TRUE(SendMessageW(w, WM_NCACTIVATE, active, 0)) << active;
        EXPECT_TRUE(IsWindowVisible(w)) << "drawing is suspended only meanwhile";
        EXPECT_EQ(framepixel(w, b + 5, b + t / 2), GetSysColor(COLOR_BTNFACE)) << "no default caption: " << active;
        EXPECT_EQ(framepixel(w, 0, 40), GetSysColor(COLOR_BTNFACE)) << "no default border: " << active;
    }
    EXPECT_EQ(framepixel(w, b + 20, b + t + 20), GetSysColor(COLOR_WINDOW)) << "the pending painting was done";
    keep(w, "toolframeactivate", false);
    DestroyWindow(w);
}

TEST_F(DockPanes, ToolFrameButtonsMaximiseToTheWholeParentMinimiseRestoreAndClose) {
    int b, t;
    HWND w = toolpane(0x80002720u, &b, &t);
    ASSERT_NE(w, nullptr);
    RECT desk, wr, cr;
    GetClientRect(GetDesktopWindow(), &desk);
    auto click = [&](WPARAM hit) {
        GetWindowRect(w, &wr);
        SendMessageW(w, WM_NCLBUTTONUP, hit, MAKELPARAM(wr.left, wr.top));
    };
    auto nonclient = [&] {
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        return std::to_string((wr.right - wr.left) - cr.right) + " " + std::to_string((wr.bottom - wr.top) - cr.bottom);
    };
    std::string framed = std::to_string(2 * b) + " " + std::to_string(2 * b + t);
    click(HTMAXBUTTON);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(nonclient(), "0 0") << "maximised, no frame";
    EXPECT_EQ(text(wr), text(desk));
    SetWindowPos(w, nullptr, 40, 40, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(w, &wr);
    EXPECT_EQ(text(wr), text(desk)) << "a maximised tool frame keeps to its parent's client area";
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(b + 40, b + t / 2)), HTCLIENT) << "and has no caption";
    click(HTMAXBUTTON);
    EXPECT_FALSE(IsZoomed(w)) << "maximise shows restore while maximised";
    EXPECT_EQ(nonclient(), framed);
    EXPECT_EQ(text(wr), "100 100 800 500");
    click(HTMINBUTTON);
    EXPECT_TRUE(IsIconic(w));
    click(HTMINBUTTON);
    EXPECT_FALSE(IsIconic(w)) << "minimise shows restore while minimised";
    EXPECT_EQ(nonclient(), framed);
    EXPECT_EQ(text(wr), "100 100 800 500");
    keep(w, "toolframebuttons", false);
    click(HTCLOSE);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(DockPanes, ToolFrameACaptionClickThatDoesNotDragStartsNoMove) {
    int b, t;
    HWND w = toolpane(0x80002730u, &b, &t);
    ASSERT_NE(w, nullptr);
    listen = {WM_ENTERSIZEMOVE};
    RECT before, after;
    GetWindowRect(w, &before);
    // the button comes up before the mouse moves; should a move begin anyway, a later release ends it
    PostMessageW(w, WM_LBUTTONUP, 0, 0);
    UINT_PTR guard = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
    });
    SendMessageW(w, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(before.left + 40, before.top + b + t / 2));
    KillTimer(nullptr, guard);
    EXPECT_TRUE(heard.empty()) << "a move that would follow the pointer until the next click";
    GetWindowRect(w, &after);
    EXPECT_EQ(text(after), text(before));
    DestroyWindow(w);
}

}  // namespace

// [ResetDocking] from the session menu: the panes docked in the session's
// window that are no GUI objects float again, a GUI object's stays, and the
// saved placements and layouts go.
TEST_F(DockPanes, ResetDockingFloatsTheSessionsPanesAndForgetsTheirPlaces) {
    HWND s = container("S", 0xFFFFFFFFu);
    const int32_t object = objectnamed("S");
    HWND stray = dockedpane(s, L"Stray", 0x80001E00u, 9);
    HWND own = dockedpane(s, L"Object pane", uint32_t(object), 3);
    ASSERT_TRUE(stray && own);
    ASSERT_TRUE(dock_saveplacement(0x80001E00u, {120, 130, 520, 430}, 0));
    ASSERT_TRUE(dock_saveflags(0x80001E01u, 0x7E));
    ASSERT_TRUE(gui_storeblob(session, 0, reinterpret_cast<const uint8_t*>("layout"), 6));
    HWND keptform = sessionform;
    SessCmdServices keptsvc = sesscmdsvc;
    sessionform = s;
    winsesscmd_install();
    EXPECT_EQ(sessioncommand(nullptr, SC_RESETDOCKING, 1), 1);
    sesscmdsvc = keptsvc;
    sessionform = keptform;
    DockPane* p = dock_findkey(0x80001E00u);
    ASSERT_NE(p->window, nullptr);
    EXPECT_FALSE(is_childwindow(p->window)) << "floating";
    EXPECT_EQ(GetParent(p->window), nullptr);
    EXPECT_EQ(p->flags & PF_DOCKED, 0u);
    RECT r;
    GetWindowRect(p->window, &r);
    EXPECT_EQ(text(r), "120 130 520 430") << "shown where it was saved, before the places went";
    DockPane* q = dock_findkey(uint32_t(object));
    EXPECT_EQ(q->window, own);
    EXPECT_TRUE(is_childwindow(own)) << "a live GUI object's pane stays docked";
    DockSaved saved;
    EXPECT_FALSE(dock_savedfind(0x80001E00u, &saved));
    EXPECT_FALSE(dock_savedfind(0x80001E01u, &saved));
    size_t n = 0;
    EXPECT_EQ(gui_placeblob(session, 0, &n), nullptr) << "the session window's layout";
    keep(s, "resetdocking", false);
    DestroyWindow(p->window);
    DestroyWindow(own);
    dock_unregister(uint32_t(object));
}

// A container's split layout is kept on its GUI object under its layout key
// when the container goes, and given back to it when asked to restore it.
TEST_F(DockPanes, AContainersSplitLayoutIsKeptOnItsObjectAndGivenBack) {
    HWND f = container("F", 0xFFFFFFFFu);
    // the area the panes leave is the client's, which a restored layout gives back to it
    HWND client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, f, nullptr, nullptr, nullptr);
    SendMessageW(f, DM_SETCLIENT, WPARAM(client), 0);
    ASSERT_NE(dockedpane(f, L"Upper layout", 0x80001F00u, 3), nullptr);
    ASSERT_NE(dockedpane(f, L"Lower layout", 0x80001F01u, 9), nullptr);
    const int32_t object = objectnamed("F");
    size_t n = 0;
    EXPECT_EQ(gui_placeblob(object, int32_t(0x80000000u), &n), nullptr);
    const LRESULT nodes = SendMessageW(f, SM_COUNTNODES, 0, 0);
    ASSERT_GE(nodes, 3);
    SendMessageW(f, SM_HOSTGOING, 0, 0);
    const uint8_t* b = gui_placeblob(object, int32_t(0x80000000u), &n);
    ASSERT_NE(b, nullptr);
    int32_t count = 0;
    std::memcpy(&count, b, 4);
    EXPECT_EQ(count, int32_t(nodes));
    EXPECT_EQ(n, size_t(8 + 96 * (count + 1)));
    EXPECT_EQ(gui_placeblob(session, int32_t(0x80000000u), &n), nullptr) << "not on the Session object";
    SendMessageW(f, DM_RESTORELAYOUT, 0, 0);
    EXPECT_EQ(SendMessageW(f, SM_COUNTNODES, 0, 0), nodes) << "the same tree again";
    keep(f, "restoredlayout", false);
}
namespace {

// A CoolBar is a pane from the moment it is made: however its window goes,
// by erasing its form or as the program ends, its registration goes with it.
struct BarGoneCase {
    const char* how;
    void (*destroy)();
};
class DockPanesBarGone : public DockPanes, public testing::WithParamInterface<BarGoneCase> {};

TEST_P(DockPanesBarGone, ADestroyedCoolBarLeavesNoPaneBehind) {
    EXPECT_EQ(runquiet(U"'F'⎕WC'Form' ⋄ 'F.CB'⎕WC'CoolBar'"), 0u);
    const int32_t bar = objectnamed("F.CB");
    HWND w = windowof("F.CB");
    ASSERT_NE(w, nullptr);
    DockPane* p = dock_findkey(uint32_t(bar));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->window, w);
    GetParam().destroy();
    ASSERT_FALSE(IsWindow(w));
    EXPECT_EQ(dock_findkey(uint32_t(bar)), nullptr) << "a later object of the same number would find it";
}

INSTANTIATE_TEST_SUITE_P(, DockPanesBarGone,
                         testing::Values(BarGoneCase{"ItsFormErased", [] { EXPECT_EQ(runquiet(U"⎕EX'F'"), 0u); }},
                                         // as a test's end does it: the objects forgotten first
                                         BarGoneCase{"TheProgramEnding", [] {
                                                         gui_resettable();
                                                         shellcleanup();
                                                     }}),
                         [](const testing::TestParamInfo<BarGoneCase>& i) { return std::string(i.param.how); });

}  // namespace
