// Cell editors the ActiveX host holds, in a Grid made with ⎕WC: the current
// cell's control given the cell's value and placed by the host (UserMode
// off around it), never moved as a window; a .NET client control moved as
// a window; cells whose editor is a hosted control shown by the control's
// image drawn with each cell's value in place of their texts.  (This build
// hosts no controls: a Button stands for one, the host's table records.)
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/netbridge.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "guiwinfixture.h"
#include "memory/pockutil.h"
#include "ole/comhost.h"

namespace {

std::vector<std::string> calls;
std::string num(int64_t v) { return std::to_string(v); }
std::string rect(const PixRect& r) { return num(r.left) + " " + num(r.top) + " " + num(r.right) + " " + num(r.bottom); }
int32_t shown;   // the value the control holds

ComHostServices host() {
    ComHostServices s{};
    s.getvalue = [](int32_t) { return A(mkint(shown)); };
    s.setvalue = [](int32_t, W* v) {
        shown = pock_intat(P(*v), 0, -1);
        calls.push_back("set " + num(shown));
        return 1;
    };
    s.drawimage = [](int32_t, void*, const PixRect* r) {
        calls.push_back("draw " + num(shown) + " at " + rect(*r));
        return 1;
    };
    s.ambientchange = [](int32_t, int32_t d) { calls.push_back("ambient " + num(d) + " " + num(mousetrack_count)); };
    s.setrect = [](int32_t, const PixRect* r, bool) { calls.push_back("rect " + rect(*r)); };
    return s;
}

class GridHosted : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        calls.clear();
        shown = 0;
        saved = comhostsvc;
        comhostsvc = host();
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 300)('Values'(3 4⍴⍳12))('CellWidths' 60)");
        run(U"'F.G.X'⎕WC'Button'('Posn' 150 200)('Size' 20 30)");
        g = objectnamed("F.G");
        x = objectnamed("F.G.X");
        w = windowof("F.G");
        xw = windowof("F.G.X");
        ASSERT_NE(xw, nullptr);
        showform("F");
    }
    void TearDown() override {
        if (HasFailure() && w) {
            std::string file = std::string("gridhosted_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            win_saveimage(GetAncestor(w, GA_ROOT), file.c_str(), true);
        }
        if (x) guirec(x)[RB_CLASS] = GC_BUTTON;
        comhostsvc = saved;
        netbridge = nullptr;
        GuiWindowFixture::TearDown();
    }
    // The Button stands for a control of class cls, the grid's editor.
    void standin(int cls) {
        guirec(x)[RB_CLASS] = uint8_t(cls);
        run(U"'F.G'⎕WS'Input' 'F.G.X'");
    }
    RECT inside(HWND e) {
        RECT r;
        GetWindowRect(e, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int32_t g = 0, x = 0;
    HWND w = nullptr, xw = nullptr;
    ComHostServices saved{};
};

TEST_F(GridHosted, TheHostPlacesAnActiveXEditorWithTheCellsValue) {
    standin(GC_OCXCONTROL);
    grid_movecell(g, 2, 1, 0, false, false, 0, false);
    calls.clear();
    RECT before = inside(xw);
    ASSERT_TRUE(grid_placeeditor(g, false, 0, true));
    PixRect at;
    ASSERT_TRUE(grid_editorrect(g, &at));
    EXPECT_EQ(calls, (std::vector<std::string>{"set 7", "ambient -709 1", "rect " + rect(at), "ambient -709 0"}));
    RECT after = inside(xw);
    EXPECT_TRUE(EqualRect(&before, &after)) << "not moved as a window";
    EXPECT_EQ(mousetrack_count, 0);
}

TEST_F(GridHosted, ANetClientIsGivenTheValueAndMovedAsAWindow) {
    static const NetBridge bridge = {nullptr, nullptr, nullptr, nullptr, nullptr, [](int32_t, W* v) {
                                         calls.push_back("net " + num(pock_intat(P(*v), 0, -1)));
                                         return 0;
                                     }};
    netbridge = &bridge;
    standin(GC_NETCLIENT);
    grid_movecell(g, 1, 2, 0, false, false, 0, false);
    calls.clear();
    ASSERT_TRUE(grid_placeeditor(g, false, 0, true));
    PixRect at;
    ASSERT_TRUE(grid_editorrect(g, &at));
    EXPECT_EQ(calls, (std::vector<std::string>{"net 10"}));
    RECT r = inside(xw);
    EXPECT_EQ(rect(PixRect{r.left, r.top, r.right, r.bottom}), rect(at));
}

TEST_F(GridHosted, CellsShowTheControlsImageWithTheirOwnValues) {
    standin(GC_OCXCONTROL);
    run(U"'F.G'⎕WS'ShowInput' 1");
    grid_movecell(g, 0, 0, 0, false, false, 0, false);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(GetDC(nullptr), 300, 200);
    HGDIOBJ was = SelectObject(dc, bm);
    std::vector<std::wstring> texts;
    static std::vector<std::wstring>* seen;
    seen = &texts;
    grid_textseen = [](int32_t, const wchar_t* t, int k, const RECT*, UINT) { seen->push_back(std::wstring(t, k)); };
    shown = 99;
    calls.clear();
    RECT all{0, 0, 300, 200};
    grid_paintcells(g, dc, &all);
    grid_textseen = nullptr;
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    EXPECT_TRUE(texts.empty()) << "no cell text under the images";
    // column by column, each cell's value put in, drawn one pixel right of
    // and below the cell's corner, the control's own value put back; the
    // current cell (1 at 0, 0) is the control itself
    PixRect c;
    ASSERT_TRUE(grid_cellrect(g, 0, 1, &c));
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "set 5");
    EXPECT_EQ(calls[1].rfind("draw 5 at " + num(c.left + 1) + " " + num(c.top + 1) + " ", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2], "set 99");
    int draws = 0;
    for (const std::string& s : calls) {
        draws += s.rfind("draw", 0) == 0;
        EXPECT_NE(s.rfind("draw 1 ", 0), 0u) << "the current cell drawn";
    }
    EXPECT_GE(draws, 8) << "the other visible cells";
    EXPECT_EQ(shown, 99);
}

}  // namespace
