// The grid window's private messages that carry a pointer: a size request
// (its rectangle) and a colour button editor's colour act only when the
// grid's own thread sends them, never when another thread sends them or
// anyone posts them.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcommit.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "ole/ctlid.h"
#include "winshell/winformproc.h"
#include "winshell/winnotify.h"
#include "winshell/winsizing.h"

namespace {

constexpr int COLORCHANGE = 430;

class GridPrivate : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 250)('Values'(3 4⍴0))");
        run(U"'F.G.B'⎕WC'Button'('Event' 'ColorChange' 1)");
        b = objectnamed("F.G.B");
        w = windowof("F.G");
        ASSERT_NE(w, nullptr);
        ASSERT_GT(b, 0);
    }
    void TearDown() override {
        win_programgeometry = false;
        if (w && HasFailure()) {
            std::string file = std::string("gridaudit_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            win_saveimage(windowof("F"), file.c_str());
        }
        while (W rec = evq_take(true)) _relpref(&rec);
        GuiWindowFixture::TearDown();
    }
    // The grid's place in its parent's client area.
    RECT place() const {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool placedat(const RECT& want) const {
        RECT now = place();
        return EqualRect(&want, &now) != 0;
    }
    int32_t b = 0;
    HWND w = nullptr;
};

struct Sent {
    HWND w;
    UINT m;
    WPARAM wp;
    LPARAM lp;
    LRESULT answer;
};
DWORD WINAPI sendfrom(void* p) {
    auto* s = static_cast<Sent*>(p);
    s->answer = SendMessageW(s->w, s->m, s->wp, s->lp);
    return 0;
}
// Message m sent to w by another thread while this one takes it: the answer.
LRESULT sendacross(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    Sent s{w, m, wp, lp, -1};
    HANDLE t = CreateThread(nullptr, 0, sendfrom, &s, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &t, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG q;
        PeekMessageW(&q, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseHandle(t);
    return s.answer;
}

TEST_F(GridPrivate, ASizeRequestMovesTheGridOnlyFromItsOwnThread) {
    const RECT before = place();
    RECT to{5, 6, 105, 86};
    // the request comes while the program places objects itself
    win_programgeometry = true;
    EXPECT_EQ(sendacross(w, PM_SETGEOMETRY, 0, reinterpret_cast<LPARAM>(&to)), 0);
    EXPECT_TRUE(placedat(before)) << "not from another thread";
    PostMessageW(w, PM_SETGEOMETRY, 0, reinterpret_cast<LPARAM>(&to));
    pumppending(0);
    EXPECT_TRUE(placedat(before)) << "not posted";
    SendMessageW(w, PM_SETGEOMETRY, 0, 0);
    EXPECT_TRUE(placedat(before)) << "no rectangle: nothing";
    SendMessageW(w, PM_SETGEOMETRY, 0, reinterpret_cast<LPARAM>(&to));
    EXPECT_TRUE(placedat(to)) << "its own thread's request";
}

TEST_F(GridPrivate, AChosenColourIsTakenOnlyFromItsOwnThread) {
    COLORREF colour = RGB(1, 2, 3);
    const WPARAM id = WPARAM(guictlid(b));
    grid_setmodified(b, 0);
    EXPECT_EQ(sendacross(w, PM_COLORCHOSEN, id, reinterpret_cast<LPARAM>(&colour)), 0);
    EXPECT_EQ(queuedevents(b, COLORCHANGE), 0) << "not from another thread";
    EXPECT_FALSE(grid_editormodified(b)) << "not marked by another thread";
    PostMessageW(w, PM_COLORCHOSEN, id, reinterpret_cast<LPARAM>(&colour));
    pumppending(0);
    EXPECT_EQ(queuedevents(b, COLORCHANGE), 0) << "not posted";
    EXPECT_FALSE(grid_editormodified(b)) << "not marked when posted";
    EXPECT_EQ(SendMessageW(w, PM_COLORCHOSEN, id, reinterpret_cast<LPARAM>(&colour)), 1);
    EXPECT_EQ(queuedevents(b, COLORCHANGE), 1) << "its own thread's colour";
    EXPECT_TRUE(grid_editormodified(b)) << "the editor is marked changed";
}

}  // namespace
