// ButtonEdit, Spinner and Calendar windows: where the ButtonEdit's children
// go (at Windows 6.1 and 10), DropDown from its button and the Down arrow,
// no key checks in a Numeric ButtonEdit; a Spinner's arrows: their
// acceleration, a step shown, Items, and BadValue for typed text that does
// not parse; a Calendar's SelDate in its control and the user's choice read
// back.  Keys, steps and choices come as the messages the controls send.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/buttonedit.h"
#include "controls/buttonedit_win32.h"
#include "controls/calendar.h"
#include "exec/defn.h"
#include "graphics/fonts_win32.h"
#include "guiwinfixture.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winmenuobj.h"

namespace {

class GuiFields : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();   // ⎕FX of the callbacks
        savedversion = osversion;
        run(U"'F'⎕WC'Form' 'Fields' (10 10) (300 400) ('Coord' 'Pixel') ('Event' 'Close' 1)");
        // each event's count in the variable of its name
        run(U"⎕FX'count m' '⍎(2⊃m),''+←1'''");
        run(U"DropDown←KeyError←BadValue←KeyPress←SelDateChange←0");
    }
    void TearDown() override {
        osversion = savedversion;
        GuiWindowFixture::TearDown();
    }
    uint32_t savedversion;
    static void pump() {
        for (int i = 0; i < 5; i++) pumppending(0), Sleep(1);
    }
    // The events queued so far dispatched by a wait on F, ended by its Close.
    static void dispatch() {
        pump();
        run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
        pump();
    }
    // The windows of the visible objects shown, as the event loop's settling shows them.
    static void show() {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            uint8_t* r = guirec_try(n);
            if (r && r[RB_KIND] == SK_WINDOW && (recflags(r) & GF_VISIBLE))
                if (HWND w = recget<HWND>(r, WR_WINDOW)) ShowWindow(w, SW_SHOWNA);
        }
    }
    static RECT childrect(HWND w, int id) {
        RECT r{};
        HWND c = GetDlgItem(w, id);
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::u16string text(HWND w) {
        wchar_t t[256] = {};
        GetWindowTextW(w, t, 255);
        return std::u16string(t, t + lstrlenW(t));
    }
    // A key typed in window w as the system posts it to the focus: down, its character, up.
    static void key(HWND w, WPARAM vk, wchar_t ch) {
        show();
        SetForegroundWindow(windowof("F"));
        SetFocus(w);
        pump();
        PostMessageW(w, WM_KEYDOWN, vk, 1);
        if (ch) PostMessageW(w, WM_CHAR, ch, 1);
        PostMessageW(w, WM_KEYUP, vk, LPARAM(0xC0000001));
        dispatch();
    }
    // One step of the arrows of Spinner w (a negative delta steps up).
    static void arrow(HWND w, int delta) {
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = GetDlgItem(w, 2);
        nm.hdr.idFrom = 2;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = delta;
        SendMessageW(w, WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&nm));
        dispatch();
    }
    void saveon(bool failed, const char* tag) {
        if (failed) win_saveimage(windowof("F"), (std::string("guifields-") + tag + ".bmp").c_str());
    }
};

struct GeometryCase {
    const char* what;
    uint32_t winver;
    const char* align;
};

TEST_F(GuiFields, ButtonEditPlacesItsFieldAndButtonByItsSideAndTheWindowsVersion) {
    const GeometryCase cases[] = {{"right at 10", 10u << 16, "Right"}, {"left at 10", 10u << 16, "Left"},
                                  {"right at 6.1", BE_WIN61, "Right"}, {"left at 6.1", BE_WIN61, "Left"}};
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        osversion = c.winver;
        run(U"'F.B'⎕WC'ButtonEdit' 'abc' (20 10) (25 150) ('Align' '" + wide(c.align) + U"')");
        HWND w = windowof("F.B");
        ASSERT_NE(w, nullptr);
        RECT client;
        GetClientRect(w, &client);
        int h = client.bottom, wd = client.right;
        RECT edit = childrect(w, 2), button = childrect(w, 1);
        wchar_t cls[32] = {};
        GetClassNameW(GetDlgItem(w, 1), cls, 32);
        bool toolbar = lstrcmpiW(cls, TOOLBARCLASSNAMEW) == 0;
        bool left = c.align[0] == 'L';
        // the button at the left edge and the field right after it, or the button at the right edge
        EXPECT_EQ(button.left, left ? 0 : toolbar ? wd - h + 1 + (c.winver == BE_WIN61 ? -3 : 0) : wd - h);
        EXPECT_EQ(edit.left, left ? h : 2);
        // 6.1 gives the field three pixels less
        EXPECT_EQ(edit.right - edit.left, wd - h - 4 - (c.winver == BE_WIN61 ? 3 : 0));
        EXPECT_EQ(text(GetDlgItem(w, 2)), u"abc");
        saveon(HasFailure(), "geometry");
    }
}

// The colour at the middle of the icon a push button shows.
COLORREF iconcolour(HWND button) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    if (!icon) return CLR_INVALID;
    HDC screen = GetDC(nullptr), dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 16, 16), was = static_cast<HBITMAP>(SelectObject(dc, bm));
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    COLORREF c = GetPixel(dc, 8, 8);
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST_F(GuiFields, ButtonEditShowsTheImageOfItsImageIndexAndTheFirstForANegativeOne) {
    run(U"⎕IO←0");
    run(U"'L'⎕WC'ImageList' ('Size' 16 16)");
    run(U"'L.R'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥255 0 0))");
    run(U"'L.G'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥0 255 0))");
    run(U"'F.B'⎕WC'ButtonEdit' '' (20 10) (25 150) ('ImageListObj' 'L') ('ImageIndex' ¯1)");
    HWND w = windowof("F.B");
    ASSERT_NE(w, nullptr);
    HWND button = GetDlgItem(w, 1);
    wchar_t cls[32] = {};
    GetClassNameW(button, cls, 32);
    // without visual styles the button is a push button showing an icon
    ASSERT_EQ(lstrcmpiW(cls, L"Button"), 0);
    EXPECT_EQ(iconcolour(button), RGB(255, 0, 0));
    auto first = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    run(U"'F.B'⎕WS'ImageIndex' 1");
    EXPECT_EQ(iconcolour(button), RGB(0, 255, 0));
    run(U"⎕IO←1");
    saveon(HasFailure(), "image");
    // each icon shown is freed: the one replaced at once, the last with the window
    auto last = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(first, &info));
    run(U"⎕EX'F.B'");
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(GetIconInfo(last, &info));
}

// Wine draws without visual styles: the tool-bar form is shown by taking
// every window for a themed one, which is what chooses that form.
bool alwaysthemed(HWND) { return true; }
// The image-list and button-size messages a tool bar is sent.
std::vector<std::pair<UINT, LPARAM>> barsent;
WNDPROC barbase;
LRESULT CALLBACK barspy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == TB_SETIMAGELIST || m == TB_SETHOTIMAGELIST || m == TB_SETDISABLEDIMAGELIST ||
        m == TB_SETPRESSEDIMAGELIST || m == TB_SETBUTTONSIZE)
        barsent.emplace_back(m, lp);
    return CallWindowProcW(barbase, w, m, wp, lp);
}

TEST_F(GuiFields, AThemedButtonEditsButtonIsAToolBarWithItsStyleAndFourImageLists) {
    run(U"'F.P'⎕WC'ButtonEdit' '' (60 10) (25 150) ('Style' 'List')");
    HWND plain = windowof("F.P");
    ASSERT_NE(plain, nullptr);
    wchar_t cls[32] = {};
    GetClassNameW(GetDlgItem(plain, 1), cls, 32);
    EXPECT_EQ(lstrcmpiW(cls, L"Button"), 0) << "no visual styles: a push button whatever its Style";
    auto saved = buttonedit_themed;
    buttonedit_themed = alwaysthemed;
    osversion = 10u << 16;
    run(U"'L1' 'L2' 'L3' 'L4' ⎕WC¨⊂'ImageList' ('Size' 16 16)");
    run(U"'L1.R'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥255 0 0))");
    run(U"'L1.G'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥0 255 0))");
    run(U"'F.B'⎕WC'ButtonEdit' 'abc' (20 10) (25 150) ('ImageListObj' ('L1' 'L2' 'L3' 'L4')) ('ImageIndex' 2)");
    run(U"'F.T'⎕WC'ButtonEdit' '' (100 10) (25 150) ('Style' 'List') ('Transparent' 0)");
    osversion = BE_WIN61;
    run(U"'F.S'⎕WC'ButtonEdit' '' (140 10) (25 150)");
    RECT seven = childrect(windowof("F.S"), 1), sevenfield = childrect(windowof("F.S"), 2);
    osversion = 10u << 16;
    buttonedit_themed = saved;
    HWND w = windowof("F.B");
    ASSERT_NE(w, nullptr);
    HWND bar = GetDlgItem(w, 1);
    GetClassNameW(bar, cls, 32);
    ASSERT_EQ(lstrcmpiW(cls, TOOLBARCLASSNAMEW), 0);
    constexpr LONG_PTR fixed = WS_CHILD | WS_VISIBLE | CCS_VERT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;
    LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    EXPECT_EQ(style & fixed, fixed);
    EXPECT_EQ(style & (TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT), TBSTYLE_FLAT | TBSTYLE_TRANSPARENT)
        << "flat and transparent when neither is given";
    // normal, hot, disabled and pressed images, each from its own list (Wine
    // keeps no pressed list: what the bar was sent is checked too), and a
    // button as wide as the icons and the field's height and 2 high
    static constexpr UINT reads[] = {TB_GETIMAGELIST, TB_GETHOTIMAGELIST, TB_GETDISABLEDIMAGELIST};
    int32_t b = objectnamed("F.B");
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        HIMAGELIST want = win_imagelistnamed(b, k);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, reads[k], 0, 0)), want);
    }
    barsent.clear();
    barbase = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barspy)));
    run(U"'F.B'⎕WS'ImageListObj' ('L4' 'L3' 'L2' 'L1')");
    SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barbase));
    RECT client;
    GetClientRect(w, &client);
    int h = client.bottom, wd = client.right;
    const std::vector<std::pair<UINT, LPARAM>> want = {
        {TB_SETIMAGELIST, LPARAM(win_imagelistnamed(b, 0))},
        {TB_SETHOTIMAGELIST, LPARAM(win_imagelistnamed(b, 1))},
        {TB_SETDISABLEDIMAGELIST, LPARAM(win_imagelistnamed(b, 2))},
        {TB_SETPRESSEDIMAGELIST, LPARAM(win_imagelistnamed(b, 3))},
        {TB_SETBUTTONSIZE, MAKELPARAM(16, h + 2)}};
    EXPECT_EQ(barsent, want);
    EXPECT_NE(win_imagelistnamed(b, 3), win_imagelistnamed(b, 0));
    // one button showing image ImageIndex
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 1);
    TBBUTTON one{};
    SendMessageW(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(one.iBitmap, 1);
    // past the top and bottom, one pixel into the right edge
    RECT button = childrect(w, 1);
    EXPECT_EQ(button.left, wd - h + 1);
    EXPECT_EQ(button.top, -3);
    EXPECT_EQ(button.right - button.left, h);
    EXPECT_EQ(button.bottom - button.top, h + 5);
    // at 6.1 the bar is three pixels wider and starts three pixels sooner
    EXPECT_EQ(seven.left, wd - h + 1 - 3);
    EXPECT_EQ(seven.right - seven.left, h + 3);
    EXPECT_EQ(sevenfield.right - sevenfield.left, wd - h - 4 - 3);
    run(U"'F.B'⎕WS'ImageIndex' ¯1");
    SendMessageW(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(one.iBitmap, 0) << "a negative index shows the first image";
    // the Style and Transparent given, and set later
    HWND list = GetDlgItem(windowof("F.T"), 1);
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & (TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT), TBSTYLE_LIST);
    run(U"'F.T'⎕WS('Style' 'FlatButtons')('Transparent' 1)");
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & (TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT),
              TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & fixed, fixed);
    saveon(HasFailure(), "toolbar");
}

TEST_F(GuiFields, ButtonEditRaisesDropDownFromItsButtonAndTheDownArrow) {
    run(U"'F.B'⎕WC'ButtonEdit' '' (20 10) (25 150) ('Event' ('DropDown' 'count') ('KeyPress' 'count'))");
    HWND w = windowof("F.B");
    ASSERT_NE(w, nullptr);
    HWND edit = GetDlgItem(w, 2), button = GetDlgItem(w, 1);
    // the Down arrow typed in the field: its KeyPress first, then DropDown instead of the key
    key(edit, VK_DOWN, 0);
    EXPECT_TRUE(holds(U"1 1≡KeyPress DropDown"));
    // a click on the button
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    dispatch();
    EXPECT_TRUE(holds(U"2≡DropDown"));
    // other keys reach the field
    key(edit, 'X', L'x');
    EXPECT_EQ(text(edit), u"x");
    EXPECT_TRUE(holds(U"2≡DropDown"));
    saveon(HasFailure(), "dropdown");
}

TEST_F(GuiFields, FocusMovingInsideAButtonEditIsNoLostFocus) {
    run(U"LostFocus←GotFocus←0");
    run(U"'F.B'⎕WC'ButtonEdit' '' (20 10) (25 150) ('Event' ('GotFocus' 'count') ('LostFocus' 'count'))");
    run(U"'F.E'⎕WC'Edit' '' (60 10) (25 150)");
    HWND w = windowof("F.B");
    ASSERT_NE(w, nullptr);
    show();
    SetForegroundWindow(windowof("F"));
    // the focus given to the ButtonEdit goes on to its field
    SetFocus(w);
    dispatch();
    EXPECT_EQ(GetFocus(), GetDlgItem(w, 2));
    EXPECT_TRUE(holds(U"1 0≡GotFocus LostFocus"));
    // from the field to the button and back: still the ButtonEdit's
    SetFocus(GetDlgItem(w, 1));
    SetFocus(GetDlgItem(w, 2));
    dispatch();
    EXPECT_TRUE(holds(U"1 0≡GotFocus LostFocus"));
    // to another object: LostFocus
    SetFocus(windowof("F.E"));
    dispatch();
    EXPECT_TRUE(holds(U"1 1≡GotFocus LostFocus"));
    // straight into the field from outside: GotFocus
    SetFocus(GetDlgItem(w, 2));
    dispatch();
    EXPECT_TRUE(holds(U"2 1≡GotFocus LostFocus"));
    EXPECT_EQ(GetFocus(), GetDlgItem(w, 2));
    saveon(HasFailure(), "focus");
}

TEST_F(GuiFields, ANumericButtonEditTakesKeysUnchecked) {
    run(U"'F.B'⎕WC'ButtonEdit' '' (20 10) (25 150) ('FieldType' 'Numeric') ('Event' 'KeyError' 'count')");
    run(U"'F.E'⎕WC'Edit' '' (60 10) (25 150) ('FieldType' 'Numeric') ('Event' 'KeyError' 'count')");
    // a KeyError the key raises is queued as the key is handed back: a second wait runs it
    key(GetDlgItem(windowof("F.B"), 2), 'A', L'a');
    dispatch();
    EXPECT_TRUE(holds(U"0≡KeyError"));
    EXPECT_EQ(text(GetDlgItem(windowof("F.B"), 2)), u"a");
    // an Edit of the same type refuses the letter
    key(windowof("F.E"), 'A', L'a');
    dispatch();
    EXPECT_TRUE(holds(U"1≡KeyError"));
    EXPECT_EQ(text(windowof("F.E")), u"");
    saveon(HasFailure(), "numeric");
}

TEST_F(GuiFields, SpinnerArrowsStepShowAndCheck) {
    run(U"'F.S'⎕WC'Spinner' ('Posn' 20 10) ('Size' 25 100) ('Limits' 0 10) ('Thumb' 9)");
    HWND w = windowof("F.S");
    ASSERT_NE(w, nullptr);
    HWND edit = GetDlgItem(w, 1), updown = GetDlgItem(w, 2);
    ASSERT_NE(updown, nullptr);
    // steps of 1, 2 and 4 after 0, 1 and 2 seconds
    UDACCEL acc[8] = {};
    ASSERT_EQ(SendMessageW(updown, UDM_GETACCEL, 8, reinterpret_cast<LPARAM>(acc)), 3);
    for (UINT j = 0; j < 3; j++) {
        EXPECT_EQ(acc[j].nSec, j);
        EXPECT_EQ(acc[j].nInc, 1u << j);
    }
    EXPECT_EQ(text(edit), u"9");
    // the arrows a scroll bar wide at the right, the field beside them
    RECT client, field = childrect(w, 1), arrows = childrect(w, 2);
    GetClientRect(w, &client);
    int a = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(field.left, 0);
    EXPECT_EQ(field.right - field.left, client.right - a);
    EXPECT_EQ(arrows.left, client.right - a + 1);
    EXPECT_EQ(arrows.bottom - arrows.top, client.bottom);
    run(U"'F.L'⎕WC'Spinner' ('Posn' 100 10) ('Size' 25 100) ('Align' 'Left')");
    EXPECT_EQ(childrect(windowof("F.L"), 1).left, a);
    EXPECT_EQ(childrect(windowof("F.L"), 2).left, 0);
    arrow(w, -1);
    EXPECT_TRUE(holds(U"10≡F.S.Thumb"));
    EXPECT_EQ(text(edit), u"10");
    // no Wrap: the top holds
    arrow(w, -1);
    EXPECT_TRUE(holds(U"10≡F.S.Thumb"));
    // the items a value points at
    run(U"'F.I'⎕WC'Spinner' ('Posn' 60 10) ('Size' 25 100) ('Items' 'Red' 'Green' 'Blue') ('Limits' 1 3) ('Thumb' 2)");
    EXPECT_EQ(text(GetDlgItem(windowof("F.I"), 1)), u"Green");
    arrow(windowof("F.I"), -1);
    EXPECT_EQ(text(GetDlgItem(windowof("F.I"), 1)), u"Blue");
    // new Items set the range: 1 to their number
    run(U"'F.S'⎕WS'Items' ('Red' 'Green' 'Blue' 'Grey')");
    EXPECT_TRUE(holds(U"1 4≡'F.S'⎕WG'Limits'"));
    EXPECT_TRUE(holds(U"4≡F.S.Thumb")) << "the value kept within the new range";
    EXPECT_EQ(text(edit), u"Grey");
    run(U"'F.S'⎕WS'Items' (2 5⍴'AlphaOmega')");
    EXPECT_TRUE(holds(U"1 2≡'F.S'⎕WG'Limits'"));
    EXPECT_EQ(text(edit), u"Omega");
    saveon(HasFailure(), "spinner");
}

TEST_F(GuiFields, ASpinnersChildrenAreOfItsOwnClassesAndKeepTheirWays) {
    run(U"'F.S'⎕WC'Spinner' ('Posn' 20 10) ('Size' 25 100) ('Limits' 0 10) ('Thumb' 4) ('Event' 'KeyPress' 'count')");
    HWND w = windowof("F.S");
    ASSERT_NE(w, nullptr);
    HWND edit = GetDlgItem(w, 1), updown = GetDlgItem(w, 2);
    const struct {
        HWND child;
        const wchar_t* base;
    } kids[] = {{edit, L"QuorelSpinEdit"}, {updown, L"QuorelSpinUpDown"}};
    for (const auto& k : kids) {
        wchar_t cls[64] = {};
        GetClassNameW(k.child, cls, 64);
        EXPECT_EQ(std::wstring(cls), std::wstring(classname(k.base)));
    }
    // the arrows keep no position: the value is the Spinner's
    SendMessageW(updown, UDM_SETPOS, 0, 9);
    EXPECT_TRUE(holds(U"4≡F.S.Thumb"));
    EXPECT_EQ(text(edit), u"4");
    // the focus given to the arrows goes to the field
    show();
    SetForegroundWindow(windowof("F"));
    SetFocus(updown);
    pump();
    EXPECT_EQ(GetFocus(), edit);
    // a key typed in the field is the Spinner's KeyPress before the field takes it
    key(edit, '7', L'7');
    EXPECT_TRUE(holds(U"1≡KeyPress"));
    EXPECT_NE(text(edit).find(u'7'), std::u16string::npos) << "the field took it";
    saveon(HasFailure(), "spinclasses");
}

TEST_F(GuiFields, ACurrencySpinnerWithUnparsableTextRaisesBadValueAndKeepsItsValue) {
    run(U"'F.S'⎕WC'Spinner' ('Posn' 20 10) ('Size' 25 100) ('Limits' 0 100) ('Thumb' 5) ('FieldType' 'Currency')"
        U"('Event' 'BadValue' 'count')");
    HWND w = windowof("F.S");
    ASSERT_NE(w, nullptr);
    // the user's edit of the field
    SetWindowTextW(GetDlgItem(w, 1), L"abc");
    arrow(w, -1);
    EXPECT_TRUE(holds(U"(1≡BadValue)∧5≡F.S.Thumb"));
    saveon(HasFailure(), "badvalue");
}

TEST_F(GuiFields, ACalendarShowsItsSelDateAndKeepsTheUsersChoice) {
    run(U"'F.M'⎕WC'Calendar' ('Posn' 10 10) ('Style' 'Multi') ('SelDate' 36525 36527)"
        U"('Event' 'SelDateChange' 'count')");
    run(U"'F.C'⎕WC'Calendar' ('Posn' 10 200) ('SelDate' 36525)");
    HWND multi = windowof("F.M"), single = windowof("F.C");
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(single, nullptr);
    SYSTEMTIME s[2]{};
    SendMessageW(multi, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(s[0].wYear * 10000 + s[0].wMonth * 100 + s[0].wDay, 20000101);
    EXPECT_EQ(s[1].wYear * 10000 + s[1].wMonth * 100 + s[1].wDay, 20000103);
    ASSERT_TRUE(SendMessageW(single, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(s)));
    EXPECT_EQ(s[0].wYear * 10000 + s[0].wMonth * 100 + s[0].wDay, 20000101);
    // a set SelDate goes to the control; a range on a Single calendar is refused
    run(U"F.C.SelDate←36526");
    SendMessageW(single, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(s[0].wDay, 2);
    EXPECT_EQ(runquiet(U"F.C.SelDate←10 20"), ERR_DOMAIN);
    EXPECT_TRUE(holds(U"36526 36526≡F.C.SelDate"));
    // the user picks 10 January 2000: SelDateChange, and SelDate follows
    SYSTEMTIME pick{2000, 1, 1, 10, 0, 0, 0, 0};
    SYSTEMTIME range[2] = {pick, pick};
    SendMessageW(multi, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
    NMSELCHANGE nm{};
    nm.nmhdr.hwndFrom = multi;
    nm.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(multi));
    nm.nmhdr.code = MCN_SELCHANGE;
    nm.stSelStart = nm.stSelEnd = pick;
    SendMessageW(GetParent(multi), WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    dispatch();
    EXPECT_TRUE(holds(U"(1≡SelDateChange)∧36534 36534≡F.M.SelDate"));
    // the same choice again changes nothing
    SendMessageW(GetParent(multi), WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    dispatch();
    EXPECT_TRUE(holds(U"1≡SelDateChange"));
    // the settings of the months shown reach the control
    run(U"'F.M'⎕WS('MinDate' 36525)('MaxDate' 36600)('FirstDay' 6)('MaxSelCount' 14)");
    SYSTEMTIME limits[2]{};
    EXPECT_EQ(SendMessageW(multi, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(limits[0].wYear * 10000 + limits[0].wMonth * 100 + limits[0].wDay, 20000101);
    EXPECT_EQ(limits[1].wYear * 10000 + limits[1].wMonth * 100 + limits[1].wDay, 20000316);
    EXPECT_EQ(LOWORD(SendMessageW(multi, MCM_GETFIRSTDAYOFWEEK, 0, 0)), 6);
    EXPECT_EQ(SendMessageW(multi, MCM_GETMAXSELCOUNT, 0, 0), 14);
    // its colours: given, a system colour, the default
    run(U"'F.M'⎕WS'CalendarCols' ((255 0 0) ¯9 0 0 0 0)");
    EXPECT_EQ(COLORREF(SendMessageW(multi, MCM_GETCOLOR, MCSC_BACKGROUND, 0)), RGB(255, 0, 0));
    EXPECT_EQ(COLORREF(SendMessageW(multi, MCM_GETCOLOR, MCSC_MONTHBK, 0)), GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_EQ(COLORREF(SendMessageW(multi, MCM_GETCOLOR, MCSC_TEXT, 0)), GetSysColor(COLOR_WINDOWTEXT));
    saveon(HasFailure(), "calendar");
}

TEST_F(GuiFields, ADateTimePickerShowsItsDateTimeAndRunsDateTimeChange) {
    run(U"⎕FX'seen m' 'Seen←2↓m'");
    run(U"'F.D'⎕WC'DateTimePicker' ('Posn' 10 10) ('DateTime' 36525 13 45 30) ('Event' 'DateTimeChange' 'seen')");
    HWND w = windowof("F.D");
    ASSERT_NE(w, nullptr);
    SYSTEMTIME s{};
    ASSERT_EQ(SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)), GDT_VALID);
    EXPECT_EQ(s.wYear * 10000 + s.wMonth * 100 + s.wDay, 20000101);
    EXPECT_EQ(s.wHour * 10000 + s.wMinute * 100 + s.wSecond, 134530);
    run(U"F.D.DateTime←36526 8 0 0");
    SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s));
    EXPECT_EQ(s.wDay * 100 + s.wHour, 208);
    // the user's change: DateTimeChange with the day number and the time, and DateTime follows
    NMDATETIMECHANGE nm{};
    nm.nmhdr.hwndFrom = w;
    nm.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(w));
    nm.nmhdr.code = DTN_DATETIMECHANGE;
    nm.dwFlags = GDT_VALID;
    nm.st = SYSTEMTIME{2000, 1, 1, 10, 9, 30, 0, 0};
    SendMessageW(GetParent(w), WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    EXPECT_TRUE(holds(U"(36534 9 30 0≡Seen)∧36534 9 30 0≡F.D.DateTime"));
    EXPECT_EQ(runquiet(U"F.D.DateTime←36534 25"), ERR_DOMAIN);
    saveon(HasFailure(), "datetime");
}

// The month calendar a DateTimePicker drops down, opened by a click on its arrow.
HWND dropdown(HWND picker) {
    RECT c;
    GetClientRect(picker, &c);
    LPARAM at = MAKELPARAM(c.right - 4, c.bottom / 2);
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(picker, WM_LBUTTONUP, 0, at);
    return reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
}

TEST_F(GuiFields, ADateTimePickerTakesItsFieldTypeCustomFormatAndDropDownStyles) {
    run(U"'F.D'⎕WC'DateTimePicker' ('Posn' 10 10) ('Size' 25 200) ('DateTime' 36525 13 45 30)"
        U"('FieldType' 'Custom') ('CustomFormat' 'yyyy''!''') ('HasToday' 0) ('WeekNumbers' 1)");
    HWND w = windowof("F.D");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w), u"2000!") << "the custom format shown";
    run(U"F.D.CustomFormat←'dd'");
    EXPECT_EQ(text(w), u"01");
    // a FieldType other than Custom: the format bits of its style, its own format
    const struct {
        const char32_t* field;
        LONG_PTR bits;
    } fields[] = {{U"LongDate", DTS_LONGDATEFORMAT}, {U"DateCentury", DTS_SHORTDATECENTURYFORMAT},
                  {U"Time", DTS_TIMEFORMAT}, {U"Date", 0}};
    for (const auto& f : fields) {
        run(U"F.D.FieldType←'" + std::u32string(f.field) + U"'");
        EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & 0xD, f.bits) << std::u32string(f.field).size();
        EXPECT_NE(text(w), u"01") << "the custom format given up";
    }
    run(U"F.D.FieldType←'Custom'");
    EXPECT_EQ(text(w), u"01") << "Custom again: the kept format";
    // its drop-down calendar takes HasToday, CircleToday and WeekNumbers as it opens
    HWND cal = dropdown(w);
    ASSERT_NE(cal, nullptr) << "the calendar dropped down";
    LONG_PTR s = GetWindowLongPtrW(cal, GWL_STYLE);
    EXPECT_TRUE(s & MCS_NOTODAY);
    EXPECT_FALSE(s & MCS_NOTODAYCIRCLE) << "a code not given leaves the control's own";
    EXPECT_TRUE(s & MCS_WEEKNUMBERS);
    // and a change while it is open
    run(U"F.D.WeekNumbers←0");
    run(U"F.D.HasToday←1");
    s = GetWindowLongPtrW(cal, GWL_STYLE);
    EXPECT_FALSE(s & MCS_WEEKNUMBERS);
    EXPECT_FALSE(s & MCS_NOTODAY);
    SendMessageW(cal, WM_KEYDOWN, VK_ESCAPE, 0);
    dispatch();
    // a Style UpDown and a check box are the picker's own window's
    run(U"'F.U'⎕WC'DateTimePicker' ('Posn' 40 10) ('Style' 'UpDown') ('HasCheckBox' 1)");
    EXPECT_EQ(GetWindowLongPtrW(windowof("F.U"), GWL_STYLE) & (DTS_UPDOWN | DTS_SHOWNONE), DTS_UPDOWN | DTS_SHOWNONE);
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & DTS_SHOWNONE, 0);
    // a Calendar's are its own window's
    run(U"'F.C'⎕WC'Calendar' ('Posn' 60 10) ('WeekNumbers' 1) ('CircleToday' 0)");
    s = GetWindowLongPtrW(windowof("F.C"), GWL_STYLE);
    EXPECT_TRUE(s & MCS_WEEKNUMBERS);
    EXPECT_TRUE(s & MCS_NOTODAYCIRCLE);
    EXPECT_FALSE(s & MCS_NOTODAY);
    run(U"'F.C'⎕WS('WeekNumbers' 0)('HasToday' 0)");
    s = GetWindowLongPtrW(windowof("F.C"), GWL_STYLE);
    EXPECT_FALSE(s & MCS_WEEKNUMBERS) << "set on the live control";
    EXPECT_TRUE(s & MCS_NOTODAY);
    EXPECT_TRUE(s & MCS_NOTODAYCIRCLE);
    saveon(HasFailure(), "dtformat");
}

// MCN_GETDAYSTATE as a month calendar sends it for the months it shows.
const MONTHDAYSTATE* askdaystates(HWND cal) {
    NMDAYSTATE nm{};
    nm.nmhdr.hwndFrom = cal;
    nm.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(cal));
    nm.nmhdr.code = MCN_GETDAYSTATE;
    SYSTEMTIME range[2]{};
    nm.cDayState = int(SendMessageW(cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
    nm.stStart = range[0];
    SendMessageW(GetParent(cal), WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return nm.prgDayState;
}

TEST_F(GuiFields, ACalendarAskedForItsBoldDaysGetsThemAndRaisesGetDayStates) {
    run(U"⎕FX'seen m' 'Seen←2↓m'");
    run(U"Seen←⍬");
    run(U"'F.C'⎕WC'Calendar' ('Posn' 10 10) ('SelDate' 36540) ('Event' 'GetDayStates' 'seen')");
    HWND cal = windowof("F.C");
    ASSERT_NE(cal, nullptr);
    SYSTEMTIME range[2]{};
    int months = int(SendMessageW(cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
    ASSERT_GT(months, 0);
    ASSERT_LE(months, 14);
    const MONTHDAYSTATE* first = askdaystates(cal);
    ASSERT_NE(first, nullptr) << "the control is handed the kept days";
    for (int i = 0; i < months; i++) {
        EXPECT_EQ(first[i], 0u) << "none bold yet, month " << i;
    }
    dispatch();
    // the first and last day shown: the range of a new record
    auto idnof = [](const SYSTEMTIME& s, bool first) {
        CtlDate d{};
        d.year = s.wYear, d.month = s.wMonth, d.day = first ? 1 : s.wDay;
        return std::to_string(systemtimetoidn(d));
    };
    std::string shown = idnof(range[0], false) + " " + idnof(range[1], false);
    EXPECT_TRUE(holds(U"Seen≡" + wide(shown.c_str()) + U" ⍬")) << "and no days yet: " << shown;
    // days made bold by the method (after the first and last day of its
    // message), one outside the months shown
    run(U"2⎕NQ'F.C' 'GetDayStates' 0 0 (36526 36540 40000)");
    const MONTHDAYSTATE* again = askdaystates(cal);
    ASSERT_NE(again, nullptr);
    dispatch();
    // a kept record moved to the months shown: their first days
    std::string months1 = idnof(range[0], true) + " " + idnof(range[1], true);
    EXPECT_TRUE(holds(U"Seen≡" + wide(months1.c_str()) + U" ⍬")) << months1;
    int jan = range[0].wMonth == 1 ? 0 : 1;   // January 2000 among the months shown
    EXPECT_EQ(again[jan], (1u << 1) | (1u << 15));
    for (int i = 0; i < months; i++)
        if (i != jan) {
            EXPECT_EQ(again[i], 0u) << "month " << i;
        }
    // the control takes bold days (it has MCS_DAYSTATE)
    EXPECT_TRUE(GetWindowLongPtrW(cal, GWL_STYLE) & MCS_DAYSTATE);
    MONTHDAYSTATE none[14] = {};
    EXPECT_TRUE(SendMessageW(cal, MCM_SETDAYSTATE, WPARAM(months), reinterpret_cast<LPARAM>(none)));
    saveon(HasFailure(), "daystate");
}

}  // namespace
