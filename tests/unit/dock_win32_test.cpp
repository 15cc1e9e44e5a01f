// Panes of the docking framework on real windows, with Forms as their
// containers: their places on each edge and floating, accept masks under the
// same-thread rule, windows kept or made again as panes move, the drag that
// floats a pane with Ctrl held, and the caption cut with "...".
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "guiwinfixture.h"
#include "controls/splittree.h"
#include "tools/dock_win32.h"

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
POINT dragto;
RECT created;   // where the last creation call was asked to put its window

LRESULT CALLBACK testpaneproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == DM_RECREATED || msg == DM_REDOCKED) heard.push_back({msg, wp, lp, w});
    if (msg == MOVEANDRELEASE) {
        // the drag has begun: the pointer moves, then the button comes up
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
    return CreateWindowExW(0, L"QuorelTestPane", L"Pane", p->style, chosen ? CW_USEDEFAULT : p->x,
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

class DockPanes : public GuiWindowFixture {
protected:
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
    } rows[] = {{"Ctrl held", true, false, {-30, -200}, FLOATS},
                {"over G", false, false, {gc.left + 5, (gc.top + gc.bottom) / 2}, DOCKSING},
                {"cancelled", false, true, {-30, -200}, STAYS}};
    uint32_t key = 0x80001300u;
    for (auto& r : rows) {
        HWND w = dockedpane(f, L"Dragged", ++key, 9);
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

}  // namespace
