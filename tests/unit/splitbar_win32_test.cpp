// Dock hosts and splitter bars on real windows: the host's subclass, its
// messages under the same-thread rule, the docking hit test in screen
// coordinates, bars dragged with and without full-window dragging, and the
// Splitter object's events and Posn.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/splitbar_win32.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "winshell/wincontrols.h"

namespace {

using SplitWindows = GuiWindowFixture;

RECT inhost(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
std::string text(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}
HWND child(HWND parent) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
}
// Saves the host's image beside the test's output when the test failed.
void imageiffailed(HWND host, const char* name) {
    if (::testing::Test::HasFailure()) win_saveimage(host, (std::string(name) + ".bmp").c_str());
}

// A bar dragged by the messages the mouse would bring: pressed at its
// centre, moved by each of steps along x (each() told how far it has gone),
// released.
void drag(HWND bar, const std::vector<int>& steps, const std::function<void(int moved)>& each = nullptr) {
    RECT b;
    GetWindowRect(bar, &b);
    POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    SetCursorPos(at.x, at.y);
    // the mouse's messages give the point in the bar's client coordinates where the bar is now
    auto send = [bar](UINT msg, WPARAM keys, POINT p) {
        ScreenToClient(bar, &p);
        SendMessageW(bar, msg, keys, MAKELPARAM(p.x, p.y));
    };
    send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    POINT p = at;
    for (int s : steps) {
        p.x += s;
        send(WM_MOUSEMOVE, MK_LBUTTON, p);
        if (each) each(p.x - at.x);
    }
    send(WM_LBUTTONUP, 0, p);
}

std::u32string posnis(int x) {
    std::string n = std::to_string(x);
    return std::u32string(n.begin(), n.end()) + U"=2⊃'F.S'⎕WG'Posn'";
}

struct FullDrag {
    BOOL was = FALSE;
    explicit FullDrag(bool on) {
        SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &was, 0);
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, on, nullptr, 0);
    }
    ~FullDrag() { SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, was, nullptr, 0); }
};

TEST_F(SplitWindows, DockHostSubclassesOnceAndObeysOnlyItsOwnThread) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    HWND host = windowof("F");
    auto before = GetWindowLongPtrW(host, GWLP_WNDPROC);
    EXPECT_EQ(dockhostinit(host), 1);
    auto after = GetWindowLongPtrW(host, GWLP_WNDPROC);
    EXPECT_NE(after, before);
    EXPECT_EQ(dockhostinit(host), 0);
    EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), after) << "subclassed once";
    RECT client;
    GetClientRect(host, &client);
    HWND a = child(host), b = child(host);
    SplitRequest q{SN_VERT, 3, a, b, 0, 100, 20, 7, 0};
    // posted, a pointer from anywhere: refused
    PostMessageW(host, SM_INSERT, 0, reinterpret_cast<LPARAM>(&q));
    pumppending(0);
    EXPECT_EQ(SendMessageW(host, SM_COUNTNODES, 0, 0), 1);
    auto bar = reinterpret_cast<HWND>(SendMessageW(host, SM_INSERT, 0, reinterpret_cast<LPARAM>(&q)));
    ASSERT_NE(bar, nullptr);
    wchar_t cls[64];
    GetClassNameW(bar, cls, 64);
    EXPECT_STREQ(cls, classname(L"QuorelSplitter"));
    EXPECT_EQ(text(inhost(bar)), "99 0 102 " + std::to_string(client.bottom));
    EXPECT_EQ(text(inhost(a)), "0 0 99 " + std::to_string(client.bottom));
    EXPECT_EQ(inhost(b).left, 102);
    EXPECT_EQ(SendMessageW(host, SM_COUNTNODES, 0, 0), 3);
    EXPECT_EQ(SendMessageW(host, SM_COUNTBARS, 0, 0), 1);
    EXPECT_EQ(SendMessageW(bar, SM_GETID, 0, 0), 7);
    // the hit test in screen coordinates: 31 pixels inside pane a is inside it
    POINT origin{0, 0};
    ClientToScreen(host, &origin);
    struct {
        int x, y, zone;
    } hits[] = {{31, 100, DZ_NONE}, {30, 100, DZ_LEFT}, {50, 3, DZ_TOP}, {60, client.bottom - 30, DZ_BOTTOM}};
    for (auto& h : hits) {
        SCOPED_TRACE(h.x);
        DockHitTest t{0, {}, origin.x + h.x, origin.y + h.y};
        EXPECT_EQ(SendMessageW(host, SM_HITTEST, 0, reinterpret_cast<LPARAM>(&t)), h.zone != DZ_NONE);
        EXPECT_EQ(t.zone, h.zone);
        if (h.zone != DZ_NONE) {
            EXPECT_EQ(t.target.left, origin.x);
            EXPECT_EQ(t.target.right, origin.x + 99);
        }
    }
    // posted to the bar: neither a move nor its removal acts
    PostMessageW(bar, SM_SETPOS, 1, 150);
    PostMessageW(bar, SM_REMOVEBAR, 0, 0);
    pumppending(0);
    EXPECT_TRUE(IsWindow(bar));
    EXPECT_EQ(inhost(bar).left, 99);
    EXPECT_EQ(SendMessageW(bar, SM_SETPOS, 1, 150), 1);
    EXPECT_EQ(inhost(bar).left, 149);
    EXPECT_EQ(SendMessageW(bar, SM_SETPOS, 1, 100), 1);
    // a one-pane layout saves nothing; two panes do
    uint8_t* blob = nullptr;
    EXPECT_EQ(split_save(dockhost_of(host), &blob), 104u + 96 * 3);
    std::free(blob);
    // removing one of two panes: the other fills the host and the bar goes
    PostMessageW(host, SM_REMOVEPANE, 0, reinterpret_cast<LPARAM>(a));
    pumppending(0);
    EXPECT_EQ(SendMessageW(host, SM_COUNTBARS, 0, 0), 1) << "a posted removal is refused";
    EXPECT_EQ(SendMessageW(host, SM_REMOVEPANE, 0, reinterpret_cast<LPARAM>(a)), 1);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(text(inhost(b)), text(client));
    EXPECT_EQ(split_save(dockhost_of(host), &blob), 0u);
    imageiffailed(host, "dockhost");
    dockhost_free(host);
    EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), before);
}

TEST_F(SplitWindows, DraggedIntoMinimumPinsAndKeepsStoredPosition) {
    FullDrag full(true);
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    HWND host = windowof("F");
    dockhostinit(host);
    HWND a = child(host), b = child(host);
    SplitRequest q{SN_VERT, 3, a, b, 0, 100, 20, 7, 0};
    auto bar = reinterpret_cast<HWND>(SendMessageW(host, SM_INSERT, 0, reinterpret_cast<LPARAM>(&q)));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(host, SM_PANEMIN, reinterpret_cast<WPARAM>(a), 50), 1);
    drag(bar, {-30, -30, -30});
    SplitNode* n = splitbar_node(bar);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->flags & SN_PINNED, SN_PINNEAR);
    EXPECT_EQ(inhost(bar).left, 51) << "held at the first pane's minimum";
    EXPECT_EQ(n->pos, 100) << "the position from before the drag stays stored";
    // the minimum gone, a final move puts the bar back where it was stored
    SendMessageW(host, SM_PANEMIN, reinterpret_cast<WPARAM>(a), -1);
    split_pin(dockhost_of(host), n, 0);
    EXPECT_EQ(inhost(bar).left, 99);
    imageiffailed(host, "pinned");
}

struct DragCase {
    const char* name;
    bool full;
    std::vector<int> steps;
    int splitting, endsplit;
    int left;   // where the bar ends
};

TEST_F(SplitWindows, SplitterDragEvents) {
    const DragCase cases[] = {
        {"full-window drag", true, {20, 20, 20}, 3, 1, 160},
        {"outline drag", false, {20, 20, 20}, 0, 1, 160},
        {"pressed and released", true, {}, 0, 1, 100},
        {"pressed and released, outline", false, {}, 0, 1, 100},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        FullDrag full(c.full);
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
        run(U"'F.S'⎕WC'Splitter'('Style' 'Vert')('Posn' 0 100)('Size' 200 3)");
        run(U"'F.S'⎕WS'Event' 'Splitting' 1");
        run(U"'F.S'⎕WS'Event' 'EndSplit' 1");
        int32_t s = objectnamed("F.S");
        HWND bar = win_splitterwindow(s);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(inhost(bar).left, 100) << "over its rectangle";
        EXPECT_EQ(inhost(bar).right, 103);
        // Posn follows each live step, and stays while only the outline moves
        drag(bar, c.steps, [&](int moved) { EXPECT_TRUE(holds(posnis(c.full ? 100 + moved : 100))) << moved; });
        EXPECT_EQ(queuedevents(s, 281), c.splitting);
        EXPECT_EQ(queuedevents(s, 282), c.endsplit);
        EXPECT_EQ(inhost(bar).left, c.left);
        EXPECT_TRUE(holds(posnis(c.left)));
        imageiffailed(windowof("F"), "splitterdrag");
        run(U"⎕EX'F'");
    }
}

// SplitObj1 and SplitObj2 fill the panes on either side of the bar and follow it.
TEST_F(SplitWindows, SplitterPanesFollowTheBar) {
    FullDrag full(true);
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    run(U"'F.A'⎕WC'Button'('Posn' 5 5)('Size' 20 20)");
    run(U"'F.B'⎕WC'Edit'('Posn' 5 50)('Size' 20 20)");
    run(U"'F.S'⎕WC'Splitter'('Style' 'Vert')('Posn' 0 100)('Size' 200 3)('SplitObj1' 'F.A')('SplitObj2' 'F.B')");
    HWND host = windowof("F"), bar = win_splitterwindow(objectnamed("F.S"));
    ASSERT_NE(bar, nullptr);
    RECT client;
    GetClientRect(host, &client);
    EXPECT_EQ(text(inhost(windowof("F.A"))), "0 0 100 " + std::to_string(client.bottom));
    EXPECT_EQ(text(inhost(windowof("F.B"))), "103 0 " + std::to_string(client.right) + " " + std::to_string(client.bottom));
    EXPECT_TRUE(holds(U"'F.A'≡'F.S'⎕WG'SplitObj1'"));
    drag(bar, {30});
    EXPECT_EQ(inhost(windowof("F.A")).right, 130);
    EXPECT_EQ(inhost(windowof("F.B")).left, 133);
    // panes given again later: the left one now holds the Edit, the right nothing
    run(U"'F.S'⎕WS('SplitObj1' 'F.B')('SplitObj2' '')");
    EXPECT_EQ(inhost(windowof("F.B")).left, 0);
    EXPECT_EQ(inhost(windowof("F.B")).right, 130);
    imageiffailed(host, "splitterpanes");
}

// Aligned right, a bar keeps its distance from the right edge as the form
// grows; one not aligned keeps its distance from the left.
TEST_F(SplitWindows, SplitterAlignedRightFollowsTheRightEdge) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    run(U"'F.R'⎕WC'Splitter'('Style' 'Vert')('Posn' 0 300)('Size' 200 3)('Align' 'Right')");
    run(U"'F.L'⎕WC'Splitter'('Style' 'Vert')('Posn' 0 100)('Size' 200 3)");
    HWND r = win_splitterwindow(objectnamed("F.R")), l = win_splitterwindow(objectnamed("F.L"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(splitbar_node(r)->flags & SN_FAR, SN_FAR);
    EXPECT_TRUE(holds(U"'Right'≡'F.R'⎕WG'Align'"));
    EXPECT_EQ(inhost(r).left, 300);
    run(U"'F'⎕WS'Size' 200 500");
    EXPECT_EQ(inhost(r).left, 400);
    EXPECT_EQ(inhost(l).left, 100);
    run(U"'F'⎕WS'Size' 200 350");
    EXPECT_EQ(inhost(r).left, 250);
    imageiffailed(windowof("F"), "splitteralign");
}

// Visible and Active hide and disable the bar; a Cursor of the Splitter's
// own shows over it instead of the resize cursor.
TEST_F(SplitWindows, SplitterVisibleActiveAndCursor) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    run(U"'F.S'⎕WC'Splitter'('Style' 'Vert')");
    HWND bar = win_splitterwindow(objectnamed("F.S"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
    run(U"'F.S'⎕WS'Visible' 0");
    EXPECT_FALSE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(splitbar_node(bar)->flags & SN_HIDDEN, SN_HIDDEN);
    run(U"'F.S'⎕WS('Visible' 1)('Active' 0)");
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowEnabled(bar));
    run(U"'F.S'⎕WS'Active' 1");
    EXPECT_TRUE(IsWindowEnabled(bar));
    SendMessageW(bar, WM_SETCURSOR, reinterpret_cast<WPARAM>(bar), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    run(U"'F.S'⎕WS'Cursor' 1");
    SendMessageW(bar, WM_SETCURSOR, reinterpret_cast<WPARAM>(bar), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
}

// The colour a window paints at its client point (x, y).
COLORREF painted(HWND w, int x, int y) {
    HDC screen = GetDC(w), dc = CreateCompatibleDC(screen);
    RECT r;
    GetWindowRect(w, &r);
    HBITMAP bm = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    HGDIOBJ was = SelectObject(dc, bm);
    PrintWindow(w, dc, 0);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    ReleaseDC(w, screen);
    return c;
}

TEST_F(SplitWindows, SplitterPaintsInItsBCol) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 400)");
    run(U"'F.S'⎕WC'Splitter'('Style' 'Vert')('BCol' 255 0 0)");
    HWND bar = win_splitterwindow(objectnamed("F.S"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(splitbar_node(bar)->flags & SN_COLOUR, SN_COLOUR);
    EXPECT_EQ(painted(bar, 1, 50), RGB(255, 0, 0));
    EXPECT_TRUE(holds(U"(255 0 0)≡'F.S'⎕WG'BCol'"));
    run(U"'F.S'⎕WS'BCol' 0 0 255");
    EXPECT_EQ(painted(bar, 1, 50), RGB(0, 0, 255));
    run(U"'F.S'⎕WS'BCol' 0");   // the default: the button face
    EXPECT_EQ(splitbar_node(bar)->flags & SN_COLOUR, 0u);
    EXPECT_EQ(painted(bar, 1, 50), GetSysColor(COLOR_BTNFACE));
    imageiffailed(windowof("F"), "splitterbcol");
}

// A Splitter without Posn splits the last pane of the chain of second panes
// in the middle; Posn set later moves the bar there.
TEST_F(SplitWindows, SplitterPlacesAndMoves) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 401)");
    HWND host = windowof("F");
    RECT client;
    GetClientRect(host, &client);
    run(U"'F.A'⎕WC'Splitter'('Style' 'Vert')");
    HWND a = win_splitterwindow(objectnamed("F.A"));
    int32_t mid = (2 * ((client.right - 3) / 2) + 3) / 2;
    EXPECT_EQ(inhost(a).left, mid - 1);
    run(U"'F.B'⎕WC'Splitter'('Style' 'Vert')");
    HWND b = win_splitterwindow(objectnamed("F.B"));
    int32_t lo = mid - 1 + 3, mid2 = (2 * ((lo + client.right - 3) / 2) + 3) / 2;
    EXPECT_EQ(inhost(b).left, mid2 - 1) << "the middle of the second pane";
    run(U"'F.A'⎕WS'Posn' 0 50");
    EXPECT_EQ(inhost(a).left, 50);
    EXPECT_TRUE(holds(U"50=2⊃'F.A'⎕WG'Posn'"));
    EXPECT_EQ(SendMessageW(host, SM_COUNTBARS, 0, 0), 2);
    run(U"⎕EX'F.B'");
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(SendMessageW(host, SM_COUNTBARS, 0, 0), 1);
    imageiffailed(host, "splitterplaces");
}

}  // namespace
