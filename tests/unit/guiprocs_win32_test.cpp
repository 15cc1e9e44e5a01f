// The window procedures of GUI objects: what the user and the system do to
// the windows (clicks, drags, notifications, the root window's requests)
// becomes events and answers, checked on live windows.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <thread>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "ole/ctlid.h"
#include "winshell/winclass.h"
#include "winshell/winformproc.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "winshell/winroot.h"
#include "winshell/winsizing.h"
#include "winshell/winsmwin.h"

namespace {

class GuiProcs : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
    }
    // What the window system does from outside a line (callbacks may run): as after start-up.
    template <class F>
    static void asystem(F f) {
        EXPECT_EQ(caughtrun(f), 0u);
    }
    // Run the window messages that come until done() holds or ms pass: whether it held.
    static bool pumpuntil(const std::function<bool()>& done, int ms = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pumppending(0);
            Sleep(5);
        }
        return true;
    }
    static bool queued() { return evq_take(false) != 0; }
    static SIZE sizeof_(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }
    // Show a top-level window in front and let it settle.
    static void tofront(HWND w) {
        ShowWindow(w, SW_SHOW);
        SetForegroundWindow(w);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UpdateWindow(w);
        pumpuntil([] { return false; }, 100);
    }
};

// A click on a Button reaches its Select callback through the form's
// command, with the event named as its Event entry names it; a repaint
// reports the area painted.
TEST_F(GuiProcs, AClickOnAButtonRunsItsSelectCallback) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Posn' 100 100)('Size' 150 250)('Event' 'Close' 1)");
    run(U"⎕FX'cb m' 'M←m' '0⎕NQ''F'' ''Close'''");
    run(U"'F.B'⎕WC'Button'('Caption' 'Press')('Posn' 20 20)('Size' 30 80)('Event' 'Select' 'cb')");
    run(U"'F.B'⎕WS'Visible' 1");
    HWND f = windowof("F"), b = windowof("F.B");
    ASSERT_TRUE(f && b);
    tofront(f);
    RECT r;
    GetWindowRect(b, &r);
    mouseto({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    mousebutton(true);
    mousebutton(false);
    bool got = pumpuntil(queued);
    if (!got) win_saveimage(f, "guiprocs-click.bmp");
    ASSERT_TRUE(got) << "the click queued no event";
    // the wait the session's ⎕DQ'F' makes
    asystem([&] {
        W z = gui_dqwait(objectnamed("F"));
        _relpref(&z);
    });
    EXPECT_TRUE(holds(U"(,⊂'#.F.B')≡1↑M"));
    EXPECT_TRUE(holds(U"(,⊂'Select')≡1↓2↑M"));

    // A repaint of the whole form (shown already, which costs a second
    // under Wine) reports its client area; one with nothing to paint, nothing.
    run(U"'F'⎕WS'Event' 'Expose' 1");
    while (W rec = evq_take(true)) _relpref(&rec);
    UpdateWindow(f);
    EXPECT_FALSE(queued()) << "nothing to paint";
    RedrawWindow(f, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    W rec = evq_take(false);
    ASSERT_TRUE(isref(rec));
    RECT client;
    GetClientRect(f, &client);
    int32_t event = evrec_desc(P(rec))->event;
    int64_t top = evrec_desc(P(rec))->arg[0], left = evrec_desc(P(rec))->arg[1], height = evrec_desc(P(rec))->arg[2],
            width = evrec_desc(P(rec))->arg[3];
    EXPECT_EQ(event, 32);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(height, client.bottom);
    EXPECT_EQ(width, client.right);
}

// Configure, run at once before a window moves, refuses the user's sizing
// and moving but not the changes that an MDI activation makes; a message
// with other numbers moves the window there.
TEST_F(GuiProcs, ConfigureDecidesWhetherTheWindowMoves) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Posn' 50 60)('Size' 200 300)");
    run(U"⎕FX'r←refuse m' 'r←0' 'N←N+1'");
    run(U"N←0");
    run(U"'F'⎕WS'Event' 'Configure' 'refuse'");
    HWND f = windowof("F");
    ASSERT_NE(f, nullptr);
    struct Case {
        int code;
        bool moves, asked;
        const char* why;
    };
    const Case cases[] = {
        {CH_SIZING, false, true, "the user's sizing loop"},
        {CH_MOVING, false, true, "the user's moving loop"},
        {4, true, true, "a minimised MDI child activated"},
        {5, true, true, "a maximised MDI child activated"},
        {9, true, true, "an MDI child minimised by an activation"},
        {CH_NONE, true, false, "no pending change: no Configure"},
    };
    for (const Case& c : cases) {
        RECT before, after;
        GetWindowRect(f, &before);
        run(U"N←0");
        asystem([&] {
            setshowstate(f, c.code);
            SetWindowPos(f, nullptr, before.left + 7, before.top + 5, before.right - before.left + 20,
                         before.bottom - before.top + 10, SWP_NOZORDER | SWP_NOACTIVATE);
            setshowstate(f, CH_NONE);
        });
        GetWindowRect(f, &after);
        EXPECT_EQ(!EqualRect(&before, &after), c.moves) << c.why;
        EXPECT_EQ(holds(U"N>0"), c.asked) << c.why;
    }
    // a changed message: height 177 and width 188 at the place asked for
    run(U"⎕FX'r←reshape m' 'r←m' 'r[5 6]←177 188'");
    run(U"'F'⎕WS'Event' 'Configure' 'reshape'");
    RECT before, after;
    GetWindowRect(f, &before);
    asystem([&] {
        setshowstate(f, CH_SIZING);
        SetWindowPos(f, nullptr, before.left + 3, before.top + 4, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        setshowstate(f, CH_NONE);
    });
    GetWindowRect(f, &after);
    EXPECT_EQ(after.left, before.left + 3);
    EXPECT_EQ(after.top, before.top + 4);
    EXPECT_EQ(after.right - after.left, 188);
    EXPECT_EQ(after.bottom - after.top, 177);
}

// An MDI activation that maximises the child activated happens although
// its Configure callback refuses.
TEST_F(GuiProcs, AnMdiActivationIsNotRefused) {
    run(U"⎕FX'r←refuse m' 'r←0' 'N←N+1'");
    run(U"N←0");
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 400)");
    run(U"'F.M'⎕WC'MDIClient'");
    run(U"'F.M.A'⎕WC'SubForm'('Coord' 'RealPixel')('Posn' 10 10)('Size' 100 150)");
    run(U"'F.M.B'⎕WC'SubForm'('Coord' 'RealPixel')('Posn' 40 40)('Size' 100 150)");
    HWND client = windowof("F.M"), a = windowof("F.M.A"), b = windowof("F.M.B");
    ASSERT_TRUE(client && a && b);
    SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    ASSERT_TRUE(IsZoomed(a));
    run(U"'F.M.A' 'F.M.B'⎕WS¨⊂'Event' 'Configure' 'refuse'");
    asystem([&] { SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0); });
    EXPECT_TRUE(IsZoomed(b)) << "the child activated took the maximised place";
    EXPECT_TRUE(holds(U"N>0")) << "Configure was offered";
    EXPECT_EQ(showstate(a), CH_NONE) << "no pending change is left behind";
    EXPECT_EQ(showstate(b), CH_NONE);
}

// The user's sizing loop makes a Form 50 by 30 larger (each step of it as
// the system's loop makes it, the change marked as the user's): an attached
// Button keeps its distance to the corner; with a Configure callback that
// answers 0 the Form keeps its size.  (Under Wine without a window manager
// the system hands its own loop to the absent manager, so the steps are
// made here.)
TEST_F(GuiProcs, TheUsersSizingMovesAttachedChildrenUnlessConfigureRefuses) {
    struct Case {
        bool refuse;
        SIZE growth;
    };
    const Case cases[] = {{false, {50, 30}}, {true, {0, 0}}};
    for (const Case& c : cases) {
        run(U"⎕FX'r←refuse m' 'r←0' 'N←N+1'");
        run(U"N←0");
        run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Posn' 100 100)('Size' 200 300)");
        run(U"'F.B'⎕WC'Button'('Posn' 140 230)('Size' 25 50)('Attach' 'Bottom' 'Right' 'Bottom' 'Right')");
        if (c.refuse) run(U"'F'⎕WS'Event' 'Configure' 'refuse'");
        HWND f = windowof("F");
        ASSERT_NE(f, nullptr);
        RECT wr, cr0, br0;
        GetWindowRect(f, &wr);
        GetClientRect(f, &cr0);
        br0 = placeof("F.B");
        asystem([&] {
            int before = setshowstate(f, CH_SIZING);
            for (SIZE step : {SIZE{25, 15}, SIZE{50, 30}})
                SetWindowPos(f, nullptr, 0, 0, wr.right - wr.left + step.cx, wr.bottom - wr.top + step.cy,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            setshowstate(f, before);
        });
        RECT cr1, br1;
        GetClientRect(f, &cr1);
        br1 = placeof("F.B");
        const char* how = c.refuse ? "refused" : "sized";
        if (cr1.right - cr0.right != c.growth.cx) win_saveimage(f, "guiprocs-drag.bmp");
        EXPECT_EQ(cr1.right - cr0.right, c.growth.cx) << how;
        EXPECT_EQ(cr1.bottom - cr0.bottom, c.growth.cy) << how;
        EXPECT_EQ(cr1.right - br1.right, cr0.right - br0.right) << how << ": the distance to the right edge";
        EXPECT_EQ(cr1.bottom - br1.bottom, cr0.bottom - br0.bottom) << how << ": the distance to the bottom edge";
        EXPECT_EQ(br1.right - br1.left, br0.right - br0.left) << how << ": the size it had";
        EXPECT_EQ(holds(U"N>0"), c.refuse) << "Configure ran while the user sized";
        run(U"⎕EX'F'");
    }
}

// GetTipText runs at once: a message ending in a text shows that text, 0
// shows none, and without a callback there is no tip.
TEST_F(GuiProcs, GetTipTextGivesTheTipShown) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button'");
    run(U"⎕FX'r←hello m' 'r←(¯1↓m),⊂''Hello''' 'T←m'");
    run(U"⎕FX'r←none m' 'r←0'");
    HWND f = windowof("F");
    int32_t b = objectnamed("F.B");
    struct Case {
        const char32_t* binding;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {U"'F.B'⎕WS'Event' 'GetTipText' 'hello'", L"Hello"},
        {U"'F.B'⎕WS'Event' 'GetTipText' 'none'", L""},
        {U"'F.B'⎕WS'Event' 'GetTipText' 0", L""},
    };
    for (const Case& c : cases) {
        run(c.binding);
        wchar_t text[80] = L"offered";
        NMTVGETINFOTIPW tip{};
        tip.hdr = {windowof("F.B"), UINT_PTR(guictlid(b)), UINT(TVN_GETINFOTIPW)};
        tip.pszText = text;
        tip.cchTextMax = 80;
        tip.lParam = 3;
        asystem([&] { SendMessageW(f, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip)); });
        EXPECT_STREQ(text, c.shown) << std::string(c.binding, c.binding + 40).c_str();
    }
    EXPECT_TRUE(holds(U"5=≢T")) << "the callback got the item, the sub-item and the tip offered";
    EXPECT_TRUE(holds(U"'offered'≡5⊃T"));
}

// A Scroll's callback runs while its parent's scroll message waits: 0
// refuses the scroll, a message with another code and position moves the
// thumb there, anything else lets the proposed position stand; an Event
// entry of 1 queues the event and the bar moves at once.  Dragging the
// thumb runs ThumbDrag at once with the thumb's position.
TEST_F(GuiProcs, ScrollCallbacksRunWhileTheBarWaits) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.S'⎕WC'Scroll'('Range' 100)('Thumb' 40)");
    run(U"⎕FX'r←refuse m' 'M←m' 'r←0'");
    run(U"⎕FX'r←toseventy m' 'M←m' 'r←m' 'r[3 4]←0 70'");
    run(U"⎕FX'r←bottom m' 'M←m' 'r←m' 'r[3 4]←3 0'");
    run(U"⎕FX'r←keep m' 'M←m' 'r←1'");
    run(U"⎕FX'drag m' 'M←m'");
    HWND f = windowof("F"), bar = windowof("F.S");
    ASSERT_TRUE(f && bar);
    struct Case {
        const char32_t* binding;
        WPARAM code;
        int want;            // the thumb afterwards
        const char32_t* got;  // what the callback was given (1 when it did not run)
        bool queued;
        const char* why;
    };
    const Case cases[] = {
        {U"'F.S'⎕WS'Event' 'Scroll' 0", SB_LINEDOWN, 41, U"1", false, "no callback: a line down"},
        {U"'F.S'⎕WS'Event' 'Scroll' 'refuse'", SB_LINEDOWN, 40, U"1 41≡M[3 4]", false, "refused"},
        {U"'F.S'⎕WS'Event' 'Scroll' 'toseventy'", SB_LINEUP, 70, U"¯1 39≡M[3 4]", false, "moved elsewhere"},
        {U"'F.S'⎕WS'Event' 'Scroll' 'bottom'", SB_LINEUP, 100, U"1", false, "another code: to the end"},
        {U"'F.S'⎕WS'Event' 'Scroll' 'keep'", MAKEWPARAM(SB_THUMBPOSITION, 65), 65, U"0 65≡M[3 4]", false,
         "the thumb dropped"},
        {U"'F.S'⎕WS'Event' 'Scroll' 1", SB_LINEDOWN, 41, U"1", true, "queued: the bar moves"},
    };
    for (const Case& c : cases) {
        run(c.binding);
        run(U"'F.S'⎕WS'Thumb' 40");
        run(U"M←1");
        while (W rec = evq_take(true)) _relpref(&rec);
        asystem([&] { SendMessageW(f, WM_VSCROLL, c.code, reinterpret_cast<LPARAM>(bar)); });
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.want) << c.why;
        EXPECT_TRUE(holds(wide(std::to_string(c.want).c_str()) + U"≡'F.S'⎕WG'Thumb'")) << c.why;
        EXPECT_TRUE(holds(c.got)) << c.why;
        EXPECT_EQ(queued(), c.queued) << c.why;
    }
    run(U"'F.S'⎕WS'Event' 'ThumbDrag' 'drag'");
    run(U"M←1");
    while (W rec = evq_take(true)) _relpref(&rec);
    asystem([&] { SendMessageW(f, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 57), reinterpret_cast<LPARAM>(bar)); });
    EXPECT_TRUE(holds(U"57≡3⊃M")) << "ThumbDrag ran at once with the thumb's place";
    EXPECT_FALSE(queued());
    // the form's own bars: VScroll and HScroll, run at once the same way
    for (int bar : {SB_VERT, SB_HORZ}) {
        SetScrollRange(f, bar, 0, 100, FALSE);
        const char32_t* name = bar == SB_VERT ? U"VScroll" : U"HScroll";
        UINT m = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        struct Own {
            const char32_t* callback;
            int want;
        };
        for (const Own& o : {Own{U"0", 21}, Own{U"'refuse'", 20}, Own{U"'toseventy'", 70}}) {
            run(U"'F'⎕WS'Event' '" + std::u32string(name) + U"' " + o.callback);
            SetScrollPos(f, bar, 20, FALSE);
            run(U"M←1");
            asystem([&] { SendMessageW(f, m, SB_LINEDOWN, 0); });
            EXPECT_EQ(GetScrollPos(f, bar), o.want) << std::string(o.callback, o.callback + 4).c_str();
            if (o.want != 21)
                EXPECT_TRUE(holds(U"(1 21≡M[3 4])∧(⊂'" + std::u32string(name) + U"')≡M[2]")) << "ran at once";
        }
        run(U"'F'⎕WS'Event' '" + std::u32string(name) + U"' 0");
    }
    EXPECT_FALSE(queued());
    // a TrackBar's callback runs at once with the TrackBar's own position
    run(U"'F.T'⎕WC'TrackBar'('Limits' 0 50)('Thumb' 10)('Event' 'Scroll' 'keep')");
    run(U"M←1");
    asystem([&] { SendMessageW(f, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(windowof("F.T"))); });
    EXPECT_TRUE(holds(U"1 10≡M[3 4]")) << "the TrackBar's Scroll ran at once";
    EXPECT_FALSE(queued());
}

// Each brush handed to Windows lives until twenty later ones were: the
// 21st frees the 1st.
TEST_F(GuiProcs, TheTwentyFirstDeferredBrushFreesTheFirst) {
    deferfree_flush();
    HBRUSH brushes[21];
    for (HBRUSH& b : brushes) b = CreateSolidBrush(RGB(1, 2, 3));
    for (int i = 0; i < 20; i++) deferfree(brushes[i]);
    EXPECT_EQ(GetObjectType(brushes[0]), DWORD(OBJ_BRUSH)) << "twenty are kept";
    deferfree(brushes[20]);
    EXPECT_EQ(GetObjectType(brushes[0]), 0u) << "the first went";
    EXPECT_EQ(GetObjectType(brushes[1]), DWORD(OBJ_BRUSH)) << "the second stays";
    EXPECT_EQ(deferfree_count(), 20);
    deferfree(HGDIOBJ(nullptr));
    EXPECT_EQ(deferfree_count(), 20) << "nothing is not kept";
    deferfree_flush();
    for (HBRUSH b : brushes) EXPECT_EQ(GetObjectType(b), 0u);
}

// The SM object's inner window fills its client area in whole cells,
// centred, at least one cell.
TEST_F(GuiProcs, TheSmWindowHoldsWholeCells) {
    struct Case {
        int w, h;
        SIZE cell;
        RECT want;
    };
    const Case cases[] = {
        {805, 410, {10, 20}, {2, 5, 802, 405}},
        {800, 400, {10, 20}, {0, 0, 800, 400}},
        {7, 9, {10, 20}, {3, 4, 13, 24}},
    };
    ASSERT_TRUE(registermainclasses());
    for (const Case& c : cases) {
        RECT r = sm_fitcells(c.w, c.h, c.cell);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << c.w << "x" << c.h << ": " << r.left << " " << r.top << " " << r.right
                                            << " " << r.bottom;
    }
    HWND frame = CreateWindowExW(0, classname(L"QuorelSMObj"), L"", WS_POPUP, 0, 0, 805, 410, nullptr,
                                 nullptr, shellinstance, nullptr);
    ASSERT_NE(frame, nullptr);
    HWND inner = sm_innerwindow();
    EXPECT_TRUE(inner && GetParent(inner) == frame);
    for (SIZE client : {SIZE{805, 410}, SIZE{333, 222}}) {
        SetWindowPos(frame, nullptr, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOZORDER);
        RECT c, r;
        GetClientRect(frame, &c);
        GetWindowRect(inner, &r);
        MapWindowPoints(HWND_DESKTOP, frame, reinterpret_cast<POINT*>(&r), 2);
        RECT want = sm_fitcells(c.right, c.bottom, sm_cellsize(inner));
        EXPECT_TRUE(inner && EqualRect(&r, &want)) << client.cx << "x" << client.cy;
    }
    DestroyWindow(frame);
    EXPECT_EQ(sm_innerwindow(), nullptr);
}

// Another thread's requests reach the root window as numbers of pending
// requests, carried out on the interpreter's thread; a number that names
// none (or a pointer sent as one) is dropped.
struct Recorded : RootRequest {
    DWORD thread = 0;
    WPARAM wp = 0;
};
LRESULT record(RootRequest* q, WPARAM wp) {
    auto* r = static_cast<Recorded*>(q);
    r->thread = GetCurrentThreadId();
    r->wp = wp;
    return 41;
}

TEST_F(GuiProcs, TheRootWindowCarriesOutNumberedRequests) {
    if (!parentwindow) makeparentwindow();
    for (UINT msg : {UINT(RM_DROPOBJECTS), UINT(RM_COMCALL), UINT(RM_THREADS), UINT(RM_SERVICE)}) {
        Recorded q;
        q.carry = record;
        uintptr_t number = requestadd(RQ_ROOT, &q);
        ASSERT_NE(number, 0u);
        std::atomic<int> phase{0};
        LRESULT answers[3] = {};
        std::thread other([&] {
            answers[0] = SendMessageW(parentwindow, msg, 7, LPARAM(number));
            // taken: the same number again, and the record's address, name nothing
            answers[1] = SendMessageW(parentwindow, msg, 8, LPARAM(number));
            answers[2] = SendMessageW(parentwindow, msg, 9, reinterpret_cast<LPARAM>(&q));
            phase = 1;
        });
        EXPECT_TRUE(pumpuntil([&] { return phase == 1; })) << msg;
        other.join();
        EXPECT_EQ(q.thread, GetCurrentThreadId()) << msg;
        EXPECT_EQ(q.wp, 7u) << msg;
        EXPECT_EQ(answers[0], 41) << msg;
        EXPECT_EQ(answers[1], 0) << msg;
        EXPECT_EQ(answers[2], 0) << msg;
    }
}

// The private messages that carry a pointer or a handle act only when the
// window's own thread sends them, never when posted or sent by another
// thread.
TEST_F(GuiProcs, PointerMessagesActOnlyForTheirOwnThread) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Posn' 30 40)('Size' 100 200)('Caption' 'Mine')('BCol' 255 0 0)");
    run(U"'F.B'⎕WC'Button'('Event' 'ColorChange' 1)");
    HWND f = windowof("F");
    int32_t b = objectnamed("F.B");
    ASSERT_TRUE(f && b);
    struct Probe {
        const char* name;
        UINT msg;
        std::function<void(WPARAM*, LPARAM*)> prepare;
        std::function<bool()> acted;
        std::function<void()> undo;
    };
    wchar_t text[32];
    RECT moveto{5, 6, 105, 86}, area;
    COLORREF colour = RGB(1, 2, 3);
    int32_t point[2] = {3, 4};
    uint16_t shownbits = 0x1234;
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"One");
    HDC mdc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(GetDC(f), 4, 4);
    SelectObject(mdc, bm);
    RECT small{0, 0, 4, 4};
    const Probe probes[] = {
        {"text", PM_GETTEXT, [&](WPARAM* w, LPARAM* l) { text[0] = 0, *w = 32, *l = reinterpret_cast<LPARAM>(text); },
         [&] { return std::wcscmp(text, L"Mine") == 0; }, [] {}},
        {"geometry", PM_SETGEOMETRY, [&](WPARAM* w, LPARAM* l) { *w = 6, *l = reinterpret_cast<LPARAM>(&moveto); },
         [&] {
             RECT r;
             GetWindowRect(f, &r);
             return r.left == 5 && r.top == 6;
         },
         [&] { MoveWindow(f, 40, 30, 200, 100, FALSE); }},
        {"background", PM_BACKGROUND,
         [&](WPARAM* w, LPARAM* l) {
             FillRect(mdc, &small, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
             *w = reinterpret_cast<WPARAM>(mdc), *l = reinterpret_cast<LPARAM>(&small);
         },
         [&] { return GetPixel(mdc, 1, 1) == RGB(255, 0, 0); }, [] {}},
        {"colour", PM_COLORCHOSEN,
         [&](WPARAM* w, LPARAM* l) { *w = WPARAM(guictlid(b)), *l = reinterpret_cast<LPARAM>(&colour); }, queued,
         [] {
             while (W rec = evq_take(true)) _relpref(&rec);
         }},
        {"split area", 3031,
         [&](WPARAM* w, LPARAM* l) { area = {9, 9, 9, 9}, *w = 0, *l = reinterpret_cast<LPARAM>(&area); },
         [&] { return area.left == 0 && area.right > 0; }, [] {}},
        {"shown", PM_SHOW, [&](WPARAM* w, LPARAM* l) { *w = reinterpret_cast<WPARAM>(&shownbits), *l = 0; },
         [&] { return (recget<uint32_t>(guirec(objectnamed("F")), WR_FLAGS2) & 0x7FFF) == 0x1234; },
         [&] {
             uint8_t* r = guirec(objectnamed("F"));
             recset<uint32_t>(r, WR_FLAGS2, recget<uint32_t>(r, WR_FLAGS2) & ~0x7FFFu);
         }},
        {"menu bar", PM_MENUBAR, [&](WPARAM* w, LPARAM* l) { *w = 0, *l = reinterpret_cast<LPARAM>(menu); },
         [&] { return GetMenu(f) == menu; }, [&] { SetMenu(f, nullptr); }},
        {"point", PM_POINTOK, [&](WPARAM* w, LPARAM* l) { *w = 0, *l = reinterpret_cast<LPARAM>(point); }, nullptr,
         [] {}},
    };
    for (const Probe& p : probes) {
        WPARAM wp;
        LPARAM lp;
        // from another thread
        p.prepare(&wp, &lp);
        LRESULT theirs = 0;
        std::atomic<bool> sent{false};
        std::thread other([&] {
            theirs = SendMessageW(f, p.msg, wp, lp);
            sent = true;
        });
        pumpuntil([&] { return sent.load(); });
        other.join();
        if (p.acted) {
            EXPECT_FALSE(p.acted()) << p.name << ": sent by another thread";
        } else {
            EXPECT_EQ(theirs, 0) << p.name << ": sent by another thread";
        }
        // posted
        p.prepare(&wp, &lp);
        PostMessageW(f, p.msg, wp, lp);
        pumppending(0);
        if (p.acted) {
            EXPECT_FALSE(p.acted()) << p.name << ": posted";
        }
        // sent by the window's own thread
        p.prepare(&wp, &lp);
        LRESULT mine = SendMessageW(f, p.msg, wp, lp);
        if (p.acted) {
            EXPECT_TRUE(p.acted()) << p.name << ": sent by its own thread";
        } else {
            EXPECT_EQ(mine, 1) << p.name << ": sent by its own thread";
        }
        p.undo();
    }
    DeleteDC(mdc);
    DeleteObject(bm);
    DestroyMenu(menu);
}

// The user's close: without a Close binding the Form goes, and its name;
// with one the event is queued and the Form stays until it is handled.
TEST_F(GuiProcs, ClosingAFormRaisesClose) {
    run(U"'F'⎕WC'Form'");
    asystem([&] { SendMessageW(windowof("F"), WM_CLOSE, 0, 0); });
    EXPECT_TRUE(holds(U"0=⎕NC'F'")) << "closed at once";
    run(U"'F'⎕WC'Form'('Event' 'Close' 1)");
    HWND f = windowof("F");
    asystem([&] { SendMessageW(f, WM_CLOSE, 0, 0); });
    EXPECT_TRUE(IsWindow(f));
    EXPECT_TRUE(holds(U"9=⎕NC'F'"));
    W rec = evq_take(false);
    ASSERT_TRUE(isref(rec));
    int32_t event = evrec_desc(P(rec))->event;
    EXPECT_EQ(event, 33);
}

// Minimising through the system menu raises StateChange: taken by an Event
// entry the Form keeps its state; with none it is minimised at once.
TEST_F(GuiProcs, TheSystemMenuChangesStateThroughStateChange) {
    run(U"'F'⎕WC'Form'('Event' 'StateChange' 1)");
    HWND f = windowof("F");
    asystem([&] { SendMessageW(f, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    EXPECT_FALSE(IsIconic(f)) << "the event waits to be handled";
    W rec = evq_take(false);
    ASSERT_TRUE(isref(rec));
    int32_t event = evrec_desc(P(rec))->event;
    int64_t state = evrec_desc(P(rec))->arg[0];
    EXPECT_EQ(event, 35);
    EXPECT_EQ(state, 1) << "minimised";
    run(U"'F'⎕WS'Event' 'StateChange' 0");
    asystem([&] { SendMessageW(f, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    EXPECT_TRUE(IsIconic(f));
    EXPECT_TRUE(holds(U"1='F'⎕WG'State'")) << "the record follows the window";
}

// A form answers which Button is its default; 0 when it has none.
TEST_F(GuiProcs, AFormNamesItsDefaultButton) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.A'⎕WC'Button'");
    EXPECT_EQ(SendMessageW(windowof("F"), PM_DEFAULTBUTTON, 0, 0), 0);
    run(U"'F.B'⎕WC'Button'('Default' 1)");
    EXPECT_EQ(SendMessageW(windowof("F"), PM_DEFAULTBUTTON, 0, 0), objectnamed("F.B"));
}

// Checking a Radio Button unchecks the Radio Buttons beside it, not those
// in a Group.
TEST_F(GuiProcs, ARadioButtonUnchecksItsSiblingsOnly) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.R1'⎕WC'Button'('Style' 'Radio')('Posn' 10 10)");
    run(U"'F.R2'⎕WC'Button'('Style' 'Radio')('Posn' 40 10)");
    run(U"'F.G'⎕WC'Group'('Posn' 70 10)('Size' 80 120)");
    run(U"'F.G.R3'⎕WC'Button'('Style' 'Radio')('Posn' 20 10)");
    for (const char* n : {"F.R2", "F.G.R3"}) SendMessageW(windowof(n), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(windowof("F.R1"), BM_SETCHECK, BST_CHECKED, 0);
    auto checked = [&](const char* n) { return SendMessageW(windowof(n), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_TRUE(checked("F.R1"));
    EXPECT_FALSE(checked("F.R2")) << "its sibling";
    EXPECT_TRUE(checked("F.G.R3")) << "one in another container";
}

}  // namespace
