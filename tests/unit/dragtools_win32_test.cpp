// The Locator tracked on a real form: the figure snapped to its steps, the
// arrow keys moving the pointer, and the Locator event that ends it, with
// the figure's picture kept as locator.bmp.
#include <windows.h>

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/sessform.h"
#include "exec/defn.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "ole/comhost.h"
#include "tools/guitools_win32.h"

namespace {

// What the tracking drew last, and its pixels on the top edge and just above.
DragPoint seenstart, seencurrent;
COLORREF onedge, outside;
bool saved;
HCURSOR seencursor;

// Input the user gives once the tracking has begun (posted at its first figure).
struct Input {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Input> script;
// The interpreter's busy count while the tracking ran.
int busyseen;

void remember(HWND w, DragPoint start, DragPoint current) {
    for (const Input& i : script) PostMessageW(w, i.msg, i.wp, i.lp);
    script.clear();
    busyseen = busycount(1);
    busycount(0);
    seenstart = start, seencurrent = current;
    seencursor = GetCursor();
    HDC dc = GetDC(w);
    onedge = GetPixel(dc, (start.x + current.x) / 2, start.y);
    outside = GetPixel(dc, (start.x + current.x) / 2, start.y - 3);
    ReleaseDC(w, dc);
    if (current == DragPoint{110, 110} && !saved) saved = win_saveimage(w, "locator.bmp", true);
}

// The Locator event left in the queue: its first value and its start and end points (y x).
struct Ending {
    int32_t code;
    std::array<int64_t, 4> points;
    bool operator==(const Ending&) const = default;
};
Ending locatorevent() {
    Ending e{-1, {}};
    evq_eachdesc(
        [](EventDesc* d, void* a) {
            if (d->event == 80 && (d->flags & EVR_LIVE))
                *static_cast<Ending*>(a) = Ending{d->extra, {d->arg[0], d->arg[1], d->arg[2], d->arg[3]}};
        },
        &e);
    return e;
}

class DragTools : public GuiWindowFixture {
protected:
    // The form F 300 by 300 shown, with Locator F.L made from props: the
    // window the Locator draws in.
    static HWND formwithlocator(const std::u32string& props) {
        EXPECT_EQ(runquiet(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Posn' 20 20) ('Size' 300 300)"), 0u);
        EXPECT_EQ(runquiet((U"'F.L'⎕WC'Locator' ('Event' 'Locator' 1)" + props).c_str()), 0u);
        showform("F");
        return win_containerwindow(objectnamed("F"));
    }
};

TEST_F(DragTools, ALocatorSnapsToItsStepsAndReportsWhereItEnded) {
    HWND f = formwithlocator(U" ('Style' 'Rect') ('Posn' 100 100) ('Size' 0 0) ('Step' 10 10)");
    ASSERT_NE(f, nullptr);
    locator_drawnhook = remember;
    saved = false;
    // once it tracks, the mouse goes to (114,106) and the button comes up there
    script = {{WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(114, 106)}, {WM_LBUTTONUP, 0, MAKELPARAM(114, 106)}};
    int busy = busycount(1) - 1;
    busycount(0);
    run(U"r←⎕DQ'F.L'");
    locator_drawnhook = nullptr;
    EXPECT_EQ(seenstart, (DragPoint{100, 100}));
    EXPECT_EQ(seencurrent, (DragPoint{110, 110})) << "each distance rounded to a step of 10";
    EXPECT_NE(onedge, outside) << "the rectangle is drawn inverted over the form";
    EXPECT_TRUE(saved);
    // shift state 0, ended by the left button's release; start y x, end y x
    EXPECT_EQ(locatorevent(), (Ending{514, {100, 100, 110, 110}}));
    EXPECT_TRUE(IsWindowEnabled(f));
    EXPECT_EQ(busyseen, busy + 2) << "the input marked busy while it tracks";
    EXPECT_EQ(busycount(1), busy + 1) << "and not busy after";
    busycount(0);
}

TEST_F(DragTools, InputWaitingWhenALocatorStartsEndsItAtOnce) {
    HWND f = formwithlocator(U" ('Style' 'Line') ('Posn' 40 50) ('Size' 20 30) ('Step' 0 0)");
    ASSERT_NE(f, nullptr);
    locator_drawnhook = remember;
    seenstart = seencurrent = DragPoint{-1, -1};
    const struct {
        const char* what;
        UINT msg;
        WPARAM wp;
        int32_t code;
    } rows[] = {
        {"Enter", WM_KEYDOWN, VK_RETURN, VK_RETURN},
        {"a letter with Alt", WM_SYSKEYDOWN, 'X', 'X'},
        {"a right-button press", WM_RBUTTONDOWN, 0, WM_RBUTTONDOWN},
        {"a left button let go", WM_LBUTTONUP, 0, WM_LBUTTONUP},
    };
    for (const auto& r : rows) {
        run(U"⎕EX'F.L'");
        run(U"'F.L'⎕WC'Locator' ('Event' 'Locator' 1) ('Style' 'Line') ('Posn' 40 50) ('Size' 20 30) ('Step' 0 0)");
        PostMessageW(f, r.msg, r.wp, MAKELPARAM(200, 200));
        run(U"r←⎕DQ'F.L'");
        EXPECT_EQ(locatorevent(), (Ending{r.code, {40, 50, 60, 80}})) << r.what << ": ended where it started";
        MSG left;
        EXPECT_FALSE(PeekMessageW(&left, f, r.msg, r.msg, PM_NOREMOVE)) << r.what << " is taken";
    }
    locator_drawnhook = nullptr;
    EXPECT_EQ(seencurrent, (DragPoint{-1, -1})) << "no figure was drawn";
}

TEST_F(DragTools, ArrowKeysMoveALocatorTenPixelsAndAnyOtherKeyEndsIt) {
    HWND f = formwithlocator(U" ('Style' 'Line') ('Posn' 40 50) ('Size' 0 0) ('Step' 0 0)");
    ASSERT_NE(f, nullptr);
    POINT at{70, 60};
    ClientToScreen(f, &at);
    SetCursorPos(at.x, at.y);
    PostMessageW(f, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(f, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(f, WM_KEYDOWN, VK_SHIFT, 0);   // passed over
    PostMessageW(f, WM_KEYDOWN, VK_RETURN, 0);
    run(U"r←⎕DQ'F.L'");
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x - at.x, 10);
    EXPECT_EQ(now.y - at.y, 10);
    EXPECT_EQ(locatorevent(), (Ending{13, {40, 50, 70, 80}})) << "ended by Enter, at the pointer";
    // with Ctrl held one pixel a press
    run(U"⎕EX'F.L'");
    run(U"'F.L'⎕WC'Locator' ('Event' 'Locator' 1) ('Style' 'Line') ('Posn' 40 50) ('Size' 0 0) ('Step' 0 0)");
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    GetCursorPos(&at);
    PostMessageW(f, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageW(f, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(f, WM_KEYDOWN, VK_CONTROL, 0);   // Ctrl alone does nothing
    PostMessageW(f, WM_KEYDOWN, VK_ESCAPE, 0);
    run(U"r←⎕DQ'F.L'");
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    GetCursorPos(&now);
    EXPECT_EQ(now.x - at.x, -1);
    EXPECT_EQ(now.y - at.y, -1);
    EXPECT_EQ(locatorevent().code, 2 * 65536 + VK_ESCAPE) << "the shift state says Ctrl";
}

TEST_F(DragTools, ALocatorTracksUnderItsOwnCursorAndAnEllipseEndsOnTheRightButton) {
    HWND f = formwithlocator(U" ('Style' 'Ellipse') ('Posn' 60 60) ('Size' 40 80) ('Cursor' 1)");
    ASSERT_NE(f, nullptr);
    locator_drawnhook = remember;
    script = {{WM_MOUSEMOVE, 0, MAKELPARAM(150, 90)}, {WM_RBUTTONUP, 0, MAKELPARAM(150, 90)}};
    HCURSOR before = GetCursor();
    run(U"r←⎕DQ'F.L'");
    locator_drawnhook = nullptr;
    EXPECT_EQ(seencursor, LoadCursorW(nullptr, IDC_WAIT)) << "Cursor 1 is the hourglass";
    EXPECT_EQ(GetCursor(), before) << "and the cursor before comes back";
    // an area's far corner starts a pixel in from Posn + Size; the mouse then takes it
    EXPECT_EQ(locatorevent(), (Ending{WM_RBUTTONUP, {60, 60, 90, 150}}));
}

// The cursor the form's window sets for itself when asked, as the mouse moves over it.
HCURSOR askedcursor;
void askcursor(HWND w, DragPoint, DragPoint) {
    for (const Input& i : script) PostMessageW(w, i.msg, i.wp, i.lp);
    script.clear();
    SetCursor(nullptr);
    SendMessageW(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    askedcursor = GetCursor();
}

TEST_F(DragTools, WhileALocatorTracksItsCursorIsTheFormsToo) {
    HWND f = formwithlocator(U" ('Style' 'Rect') ('Posn' 60 60) ('Size' 10 10) ('Cursor' 1)");
    ASSERT_NE(f, nullptr);
    run(U"'F'⎕WS'Cursor' 3");
    locator_drawnhook = askcursor;
    askedcursor = nullptr;
    script = {{WM_MOUSEMOVE, 0, MAKELPARAM(90, 90)}, {WM_LBUTTONUP, 0, MAKELPARAM(90, 90)}};
    run(U"r←⎕DQ'F.L'");
    locator_drawnhook = nullptr;
    EXPECT_EQ(askedcursor, LoadCursorW(nullptr, IDC_WAIT)) << "the Locator's, not the form's I-beam";
    askcursor(f, {}, {});
    EXPECT_EQ(askedcursor, LoadCursorW(nullptr, IDC_IBEAM)) << "the form's own once the tracking is over";
    EXPECT_EQ(locator_cursor(), nullptr);
}

// The records of event ev queued for object n: (extra, its four values).
std::vector<std::array<int64_t, 5>> events(int ev, int32_t n) {
    struct Want {
        int ev;
        int32_t n;
        std::vector<std::array<int64_t, 5>> found;
    } w{ev, n, {}};
    evq_eachdesc(
        [](EventDesc* d, void* a) {
            auto* w = static_cast<Want*>(a);
            if (d->event == w->ev && d->object == w->n && (d->flags & EVR_LIVE))
                w->found.push_back({d->extra, d->arg[0], d->arg[1], d->arg[2], d->arg[3]});
        },
        &w);
    return w.found;
}

// Button F.B at x 100, y 50, 60 wide and 30 high, that may be dragged and
// may get drag handles, its Configure and its form's DragDrop queued.
class HandleWindows : public DragTools {
protected:
    void SetUp() override {
        DragTools::SetUp();
        run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Posn' 20 20) ('Size' 300 300) ('Event' 'DragDrop' 1)");
        run(U"'F.B'⎕WC'Button' 'B' (50 100) (30 60) ('Dragable' 1) ('Event' 'Configure' 1)");
        b = objectnamed("F.B");
        recsetflags(guirec(b), recflags(guirec(b)) | 2);
        showform("F");
    }
    // Handle row's rectangle in the form's client area.
    static RECT handleplace(int row) {
        HWND h = draghandle_window(row);
        RECT r{};
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Handle row pressed at its middle, the mouse moved by (dx, dy) and released.
    static void pull(int row, int dx, int dy) {
        HWND h = draghandle_window(row);
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2 + dx, 2 + dy));
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(2 + dx, 2 + dy));
    }
    int32_t b;
};

TEST_F(HandleWindows, EightFivePixelSquaresSitOnTheCornersAndEdgeCentres) {
    ASSERT_EQ(draghandle_attach(b), 1);
    EXPECT_EQ(draghandle_attach(b), 1) << "the owner already";
    const RECT want[DH_COUNT] = {{98, 48, 103, 53},   {128, 48, 133, 53}, {158, 48, 163, 53}, {158, 63, 163, 68},
                                 {158, 78, 163, 83}, {128, 78, 133, 83}, {98, 78, 103, 83},  {98, 63, 103, 68}};
    for (int row = 0; row < DH_COUNT; row++) {
        RECT r = handleplace(row);
        EXPECT_TRUE(EqualRect(&r, &want[row])) << row << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        EXPECT_TRUE(IsWindowVisible(draghandle_window(row))) << row;
    }
    // a Form takes none and the handles stay where they are
    EXPECT_EQ(draghandle_attach(objectnamed("F")), 0);
    EXPECT_EQ(draghandle_window(0), nullptr) << "a refused request still takes them from the owner";
    EXPECT_EQ(draghandle_attach(b), 1);
    EXPECT_EQ(draghandle_detach(objectnamed("F")), 0);
    EXPECT_EQ(draghandle_detach(b), 1);
    EXPECT_EQ(draghandle_window(0), nullptr);
}

TEST_F(HandleWindows, PullingTheBottomRightHandleReportsTheGrownRectangle) {
    ASSERT_EQ(draghandle_attach(b), 1);
    pull(4, 10, 5);
    // top, left, height + 5, width + 10 in the form's client area
    EXPECT_EQ(events(31, b), (std::vector<std::array<int64_t, 5>>{{0, 50, 100, 35, 70}}));
    // back where it began: nothing more
    pull(4, 0, 0);
    // the top-left handle: right by 7 then left by 7
    pull(0, 7, 0);
    pull(0, -7, 0);
    auto moved = events(31, b);
    ASSERT_EQ(moved.size(), 3u) << "the pull that came back reports nothing";
    // the handle stays where it was, as Configure is APL's: each pull counts from the object
    EXPECT_EQ(moved[1], (std::array<int64_t, 5>{0, 50, 107, 30, 53}));
    EXPECT_EQ(moved[2], (std::array<int64_t, 5>{0, 50, 93, 30, 67}));
    draghandle_detach(b);
}

// An object inside a Grid (its cell editor) stands for the Grid: the
// handles go round the Grid.
TEST_F(HandleWindows, WhatLiesInAGridGivesTheGridTheHandles) {
    run(U"'F.G'⎕WC'Grid'('Posn' 150 20)('Size' 100 200)");
    run(U"'F.G.E'⎕WC'Edit'");
    int32_t g = objectnamed("F.G"), e = objectnamed("F.G.E");
    ASSERT_GT(e, 0);
    EXPECT_EQ(draghandle_attach(e), 0) << "the Grid may not have them";
    recsetflags(guirec(g), recflags(guirec(g)) | 2);
    ASSERT_EQ(draghandle_attach(e), 1);
    RECT top = handleplace(0), bottom = handleplace(4), grid = placeof("F.G");
    EXPECT_EQ(top.left, grid.left - 2);
    EXPECT_EQ(top.top, grid.top - 2);
    EXPECT_EQ(bottom.left, grid.right - 2);
    EXPECT_EQ(bottom.top, grid.bottom - 2);
    EXPECT_EQ(draghandle_detach(e), 0) << "the Grid owns them";
    EXPECT_EQ(draghandle_detach(g), 1);
}

// Moved by a pull or a drag, an object's attached edges keep their
// distances from the parent's edges from where it was put.
TEST_F(HandleWindows, AnObjectPutElsewhereKeepsItsAttachmentFromThere) {
    run(U"'F.C'⎕WC'Button' 'C' (200 20) (30 60) ('Dragable' 1) ('Attach' 'Bottom' 'Left' 'Bottom' 'Left')");
    int32_t c = objectnamed("F.C");
    recsetflags(guirec(c), recflags(guirec(c)) | 2);
    ASSERT_EQ(draghandle_attach(c), 1);
    pull(1, 0, -20);   // the top edge up by 20
    RECT r = placeof("F.C");
    ASSERT_EQ(r.top, 180);
    ASSERT_EQ(r.bottom, 230);
    draghandle_detach(c);
    // the form 40 taller: the button 40 lower than where the pull left it
    RECT fc;
    GetClientRect(windowof("F"), &fc);
    run(U"'F'⎕WS'Size' 340 300");
    RECT now;
    GetClientRect(windowof("F"), &now);
    ASSERT_EQ(now.bottom - fc.bottom, 40);
    r = placeof("F.C");
    EXPECT_EQ(r.top, 220);
    EXPECT_EQ(r.bottom, 270);
    EXPECT_EQ(r.left, 20);
}

TEST_F(HandleWindows, APullNobodyTakesResizesTheObject) {
    run(U"'F.B'⎕WS'Event' 'Configure' 0");
    ASSERT_EQ(draghandle_attach(b), 1);
    pull(4, 10, 5);
    EXPECT_TRUE(events(31, b).empty());
    RECT r = placeof("F.B");
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 70);
    EXPECT_EQ(r.bottom - r.top, 35);
    EXPECT_TRUE(truth(U"(50 100)(35 70)≡'F.B'⎕WG'Posn' 'Size'")) << "its properties follow";
    RECT h = handleplace(4);
    EXPECT_EQ(h.left, 168) << "the handles follow it";
    draghandle_detach(b);
}

TEST_F(HandleWindows, HostedControlsSeeUserModeOffWhileAHandleIsPulled) {
    ASSERT_EQ(draghandle_attach(b), 1);
    HWND h = draghandle_window(4);
    const int before = mousetrack_count;
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(mousetrack_count, before + 1) << "while the handle is held";
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 9));
    EXPECT_EQ(mousetrack_count, before + 1);
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
    EXPECT_EQ(mousetrack_count, before) << "released";
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
    EXPECT_EQ(mousetrack_count, before) << "a release without a drag counts nothing";
    draghandle_detach(b);
}

TEST_F(HandleWindows, AnObjectDroppedOnItselfGoesToItsParent) {
    HWND bw = windowof("F.B");
    POINT p{110, 60};
    MapWindowPoints(GetParent(bw), nullptr, &p, 1);
    ASSERT_TRUE(drag_start(b, 0, p));
    EXPECT_FALSE(drag_start(objectnamed("F"), 0, p)) << "one drag at a time, and never a Form";
    dragtrack({p.x + 5, p.y + 3});
    dragdrop({p.x + 5, p.y + 3});
    RECT r;
    GetWindowRect(bw, &r);
    // the dragged object, its new left and top, its width and height (screen pixels), no shift
    auto drops = events(11, objectnamed("F"));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::array<int64_t, 5>{b, drag_pack(r.left + 5, r.top + 3), drag_pack(60, 30), 0, 0}));
    // a drag that ends where it began posts nothing
    ASSERT_TRUE(drag_start(b, 0, p));
    dragtrack({p.x + 5, p.y});
    dragtrack(p);
    dragdrop(p);
    EXPECT_EQ(events(11, objectnamed("F")).size(), 1u);
}

// The button-up messages a window was sent or posted, by their point.
std::vector<POINT> buttonups;
WNDPROC buttonproc;
LRESULT CALLBACK recordbuttonup(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONUP) buttonups.push_back({int16_t(LOWORD(lp)), int16_t(HIWORD(lp))});
    return CallWindowProcW(buttonproc, w, m, wp, lp);
}

TEST_F(HandleWindows, TheDraggedObjectSeesTheButtonGoUpWhereItWasDropped) {
    HWND bw = windowof("F.B"), fw = GetParent(bw);
    buttonups.clear();
    buttonproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordbuttonup)));
    POINT p{110, 60};
    MapWindowPoints(fw, nullptr, &p, 1);
    ASSERT_TRUE(drag_start(b, 0, p));
    dragtrack({p.x + 40, p.y + 20});
    dragdrop({p.x + 40, p.y + 20});
    MSG m;
    while (PeekMessageW(&m, bw, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) DispatchMessageW(&m);
    SetWindowLongPtrW(bw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonproc));
    ASSERT_EQ(buttonups.size(), 1u) << "one button-up, after the drop";
    EXPECT_EQ(buttonups[0].x, 150) << "in the form's client coordinates";
    EXPECT_EQ(buttonups[0].y, 80);
}

TEST_F(HandleWindows, ADropOnTheFormsTitleBarHasNoTarget) {
    HWND bw = windowof("F.B"), fw = windowof("F");
    RECT frame, client;
    GetWindowRect(fw, &frame);
    GetClientRect(fw, &client);
    POINT corner{0, 0};
    ClientToScreen(fw, &corner);
    ASSERT_GT(corner.y, frame.top + 2) << "the form has a title bar";
    POINT p{110, 60};
    MapWindowPoints(GetParent(bw), nullptr, &p, 1);
    // dropped on the title bar: the form refuses the point and nobody hears of it
    POINT title{corner.x + 50, (frame.top + corner.y) / 2};
    ASSERT_EQ(WindowFromPoint(title), fw);
    ASSERT_TRUE(drag_start(b, 0, p));
    dragtrack(title);
    dragdrop(title);
    EXPECT_TRUE(events(11, objectnamed("F")).empty());
    EXPECT_TRUE(holds(U"50 100≡'F.B'⎕WG'Posn'")) << "nor is the button moved";
    // the same drag ending inside the client area is the form's
    ASSERT_TRUE(drag_start(b, 0, p));
    dragtrack({corner.x + 50, corner.y + 200});
    dragdrop({corner.x + 50, corner.y + 200});
    EXPECT_EQ(events(11, objectnamed("F")).size(), 1u);
}

// Every object's window answers whether a point of its client area is one a drop may land on.
TEST_F(HandleWindows, EveryObjectsWindowAnswersWhetherAPointIsItsOwn) {
    run(U"'F.S'⎕WC'PropertySheet' ('Style' 'Standard')");
    run(U"'F.S.P'⎕WC'PropertyPage' 'One'");
    run(U"'F.E'⎕WC'Edit' '' (100 10) (20 100)");
    for (const char* name : {"F", "F.B", "F.E", "F.S", "F.S.P"}) {
        HWND w = windowof(name);
        ASSERT_NE(w, nullptr) << name;
        const struct {
            int32_t x, y;
            LRESULT ok;
        } rows[] = {{5, 5, 1}, {0, 0, 1}, {-1, 5, 0}, {5, -1, 0}};
        for (const auto& r : rows) {
            int32_t at[2] = {r.x, r.y};
            EXPECT_EQ(SendMessageW(w, 2191, 0, reinterpret_cast<LPARAM>(at)), r.ok) << name << " at " << r.x << " " << r.y;
        }
    }
}

TEST_F(HandleWindows, PressingTheObjectGivesItTheHandlesAndDragsIt) {
    HWND bw = windowof("F.B");
    SendMessageW(bw, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_NE(draghandle_window(0), nullptr) << "the press gives it the handles";
    EXPECT_EQ(GetCapture(), bw);
    SendMessageW(bw, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
    SendMessageW(bw, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
    EXPECT_EQ(GetCapture(), nullptr);
    RECT r;
    GetWindowRect(bw, &r);
    auto drops = events(11, objectnamed("F"));
    ASSERT_EQ(drops.size(), 1u) << "dropped on itself: its form has it";
    EXPECT_EQ(drops[0][0], b);
    EXPECT_EQ(drops[0][1], drag_pack(r.left + 20, r.top + 10));
    // the handles follow the object when it moves
    SetWindowPos(bw, nullptr, 120, 60, 60, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT h = handleplace(0);
    EXPECT_EQ(h.left, 118);
    EXPECT_EQ(h.top, 58);
    run(U"⎕EX'F.B'");
    EXPECT_EQ(draghandle_window(0), nullptr) << "and go with it";
}

TEST_F(HandleWindows, DragHandleSizeSetsTheSquaresOfTheNextHandles) {
    _putenv("DragHandleSize=9");
    ASSERT_EQ(draghandle_attach(b), 1);
    RECT r = handleplace(0);
    // centred on (100,50): 9 wide from 100 - 4
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 46);
    EXPECT_EQ(r.right - r.left, 9);
    EXPECT_EQ(r.bottom - r.top, 9);
    draghandle_detach(b);
    _putenv("DragHandleSize=0");   // no size: the default
    ASSERT_EQ(draghandle_attach(b), 1);
    r = handleplace(0);
    EXPECT_EQ(r.left, 98);
    EXPECT_EQ(r.right - r.left, 5);
    draghandle_detach(b);
    _putenv("DragHandleSize=");
}

TEST_F(HandleWindows, TheOwnersWindowLosingTheFocusTakesTheHandlesAway) {
    run(U"'F.E'⎕WC'Edit' '' (150 100) (20 60)");
    HWND bw = windowof("F.B");
    SetFocus(bw);
    ASSERT_EQ(draghandle_attach(b), 1);
    WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(bw, GWLP_WNDPROC));
    SetFocus(windowof("F.E"));
    EXPECT_EQ(draghandle_window(0), nullptr);
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(bw, GWLP_WNDPROC)), own)
        << "the button's own procedure is back";
}

// A drag that starts with a press on a container's window: the child under
// the press (a Label lets it through) moves, and the container's DragDrop
// callback sees the dragged object, the new Y X height width in the
// container's units and the shift state.
class ContainerDrags : public DragTools {
protected:
    // Label `label` in `container` pressed through the container's window at
    // client point (x, y), moved by (dx, dy) and released: the label's screen
    // rectangle before.
    static RECT dragthrough(const char* container, const char* label, int x, int y, int dx, int dy) {
        HWND c = win_containerwindow(objectnamed(container)), l = windowof(label);
        RECT before{};
        GetWindowRect(l, &before);
        SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        EXPECT_EQ(GetCapture(), c) << "the press on the container drags its child";
        SendMessageW(c, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
        SendMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
        EXPECT_EQ(GetCapture(), nullptr);
        return before;
    }
    void SetUp() override {
        DragTools::SetUp();
        defn_init();   // ⎕FX of the callbacks
        run(U"⎕FX'catch x' 'got←x'");
        run(U"⎕FX'r←refuse x' 'got←x' 'r←0'");
    }
};

TEST_F(ContainerDrags, ALabelDraggedThroughItsFormIsDroppedItemByItem) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Posn' 20 20) ('Size' 300 300) ('Event' ('DragDrop' 'catch') ('Close' 1))");
    run(U"'F.L'⎕WC'Label' 'drag me' (50 100) (20 60) ('Dragable' 1)");
    showform("F");
    RECT was = dragthrough("F", "F.L", 110, 60, 20, 10);
    int32_t l = objectnamed("F.L");
    int w = was.right - was.left, h = was.bottom - was.top;
    auto drops = events(11, objectnamed("F"));
    ASSERT_EQ(drops.size(), 1u);
    // the record: the dragged object, left × 65536 + top and width × 65536 + height on the screen, the shift state
    EXPECT_EQ(drops[0], (std::array<int64_t, 5>{l, drag_pack(was.left + 20, was.top + 10), drag_pack(w, h), 0, 0}));
    run(U"0⎕NQ'F' 'Close' ⋄ e←⎕DQ'F'");
    EXPECT_TRUE(holds(U"8=⍴got"));
    EXPECT_TRUE(holds(U"'F.L'≡¯3↑3⊃got")) << "the dragged object";
    EXPECT_TRUE(holds(U"60 120 " + wide(std::to_string(h).c_str()) + U" " + wide(std::to_string(w).c_str()) +
                      U" 0≡3↓got"))
        << "Y X height width in the form's pixels, and no shift";
    EXPECT_TRUE(holds(U"60 120≡'F.L'⎕WG'Posn'")) << "the callback left the default move";
}

// DragDrop's own processing asked for from APL: Y and X are in the target's
// units, whole or not.
TEST_F(ContainerDrags, AGivenDropMessageIsReadInTheTargetsUnits) {
    run(U"'F'⎕WC'Form' ('Coord' 'Prop') ('Posn' 5 5) ('Size' 50 50)");
    run(U"'F.L'⎕WC'Label' 'drag me' (10 10) (5 20) ('Dragable' 1)");
    showform("F");
    run(U"1 ⎕NQ'F' 'DragDrop' 'F.L' 50 25 5 20");
    EXPECT_TRUE(holds(U"1>|50 25-'F.L'⎕WG'Posn'")) << "half way down and a quarter across the form";
    EXPECT_EQ(runquiet(U"1 ⎕NQ'F' 'DragDrop' 'F.L' 12.5 30.5 5 20"), 0u) << "a fractional place is no error";
    EXPECT_TRUE(holds(U"1>|12.5 30.5-'F.L'⎕WG'Posn'"));
}

TEST_F(ContainerDrags, ALabelInAGroupIsDroppedOnTheGroupInItsUnits) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel') ('Posn' 20 20) ('Size' 300 300) ('Event' 'Close' 1)");
    run(U"'F.G'⎕WC'Group' '' (30 30) (200 200) ('Event' 'DragDrop' 'refuse')");
    run(U"'F.G.L'⎕WC'Label' 'in a group' (80 40) (20 60) ('Dragable' 1)");
    showform("F");
    RECT was = dragthrough("F.G", "F.G.L", 45, 85, 15, 5);
    auto drops = events(11, objectnamed("F.G"));
    ASSERT_EQ(drops.size(), 1u) << "the group under the drop has it";
    EXPECT_EQ(drops[0][1], drag_pack(was.left + 15, was.top + 5));
    run(U"0⎕NQ'F' 'Close' ⋄ e←⎕DQ'F'");
    EXPECT_TRUE(holds(U"85 55≡2↑3↓got")) << "Y X in the group's client area";
    EXPECT_TRUE(holds(U"80 40≡'F.G.L'⎕WG'Posn'")) << "a callback answering 0 keeps it where it was";
    // pressed where no child lies, the group itself is not Dragable: nothing is dragged
    HWND g = win_containerwindow(objectnamed("F.G"));
    SendMessageW(g, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150));
    SendMessageW(g, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(170, 160));
    SendMessageW(g, WM_LBUTTONUP, 0, MAKELPARAM(170, 160));
    EXPECT_TRUE(events(11, objectnamed("F.G")).empty());
    EXPECT_TRUE(holds(U"(30 30)(200 200)≡'F.G'⎕WG'Posn' 'Size'"));
}

}  // namespace
