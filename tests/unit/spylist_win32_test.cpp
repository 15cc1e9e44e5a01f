// The Event Viewer's list helpers on a real list view: its columns, the
// rows' objects, the selected rows walked, and objects made to blink.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include <gtest/gtest.h>

#include "controls/spylist_win32.h"
#include "guiwinfixture.h"

namespace {

using GuiSpyList = GuiWindowFixture;

void addrow(HWND v, int i, const wchar_t* name) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = const_cast<wchar_t*>(name);
    SendMessageW(v, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
}
void select(HWND v, int i) {
    LVITEMW it{};
    it.stateMask = LVIS_SELECTED;
    it.state = LVIS_SELECTED;
    SendMessageW(v, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&it));
}
// The colours of a window's top rows as the window holds them. Not read from
// the screen: the test processes beside this one share the display, and one's
// window made or closed over this one would change the screen's pixels.
std::vector<COLORREF> pixels(HWND w) {
    std::vector<COLORREF> v;
    HDC dc = GetWindowDC(w);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 40; x++) v.push_back(GetPixel(dc, x, y));
    ReleaseDC(w, dc);
    return v;
}

TEST_F(GuiSpyList, ColumnsRowsAndBlinking) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.B'⎕WC'Button'('Caption' 'OK')('Posn' 10 10)('Size' 30 80)");
    run(U"'F.V'⎕WC'ListView'('Posn' 60 10)('Size' 200 350)");
    HWND v = windowof("F.V");
    ASSERT_NE(v, nullptr);
    spy_columns(v);
    struct Column {
        const wchar_t* title;
        int width, format;
    };
    const Column want[] = {
        {L"ObjectName", 200, LVCFMT_LEFT},  {L"ObjectType", 100, LVCFMT_LEFT}, {L"EventName", 100, LVCFMT_LEFT},
        {L"EventNumber", 100, LVCFMT_LEFT}, {L"Parameters", 200, LVCFMT_LEFT}, {L"Action", 200, LVCFMT_LEFT},
        {L"ThreadID", 100, LVCFMT_RIGHT},   {L"NQed", 100, LVCFMT_RIGHT},      {L"EventID", 100, LVCFMT_RIGHT},
        {L"Timestamp", 150, LVCFMT_RIGHT},
    };
    for (int i = 0; i < 10; i++) {
        wchar_t title[32] = {};
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        c.pszText = title;
        c.cchTextMax = 32;
        ASSERT_TRUE(SendMessageW(v, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c))) << i;
        EXPECT_STREQ(title, want[i].title);
        EXPECT_EQ(c.cx, want[i].width) << i;
        EXPECT_EQ(c.fmt & LVCFMT_JUSTIFYMASK, want[i].format) << i;
    }
    // rows name their objects in full; a name of nothing is no object
    addrow(v, 0, L"#.F.B");
    addrow(v, 1, L"#.F.Gone");
    addrow(v, 2, L"#.F.B");
    addrow(v, 3, L"#.F");
    EXPECT_EQ(spy_rowobject(v, 0), objectnamed("F.B"));
    EXPECT_EQ(spy_rowobject(v, 1), 0);
    EXPECT_EQ(spy_rowobject(v, 3), objectnamed("F"));
    // the selected rows in order, until one answers
    select(v, 1);
    select(v, 3);
    std::vector<int> seen;
    auto note = [](HWND, int row, void* data) -> int32_t {
        static_cast<std::vector<int>*>(data)->push_back(row);
        return 0;
    };
    EXPECT_EQ(lv_eachselected(v, note, &seen), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    auto stop = [](HWND, int row, void*) -> int32_t { return row + 10; };
    EXPECT_EQ(lv_eachselected(v, stop, nullptr), 11);
    // blinking leaves the screen as it was (the new windows shown at once)
    HWND f = windowof("F"), b = windowof("F.B");
    ShowWindow(f, SW_SHOWNOACTIVATE);
    UpdateWindow(f);
    ShowWindow(b, SW_SHOWNOACTIVATE);
    // every paint the showing causes done first
    for (int i = 0; i < 3; i++) {
        UpdateWindow(f);
        pumppending(0);
        Sleep(30);
    }
    std::vector<COLORREF> before = pixels(b);
    ASSERT_NE(before[0], CLR_INVALID) << "the button's pixels cannot be read";
    spy_flashobject(objectnamed("F.B"));
    EXPECT_EQ(pixels(b), before);
    select(v, 0);
    select(v, 2);
    spy_flashselected(v);
    EXPECT_EQ(pixels(b), before);
}

}  // namespace
