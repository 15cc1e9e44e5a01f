// Real windows of GUI objects made by ⎕WC: their window styles, default
// rectangles and destruction, checked on the windows themselves.
#include <windows.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/symtab.h"
#include "winshell/winambient.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"

namespace {

class GuiWindows : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        wincreate_install();
        servicelevelreset();
        ASSERT_TRUE(registerclasses());
    }
    void windowsgone() override {
        if (parentwindow) DestroyWindow(parentwindow);
        parentwindow = nullptr;
        unregisterclasses();
    }
    // The object whose name (relative to #) is name; 0 for none.
    static int32_t objectnamed(const char* name) {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            if (!guiobj_at(n)) continue;
            W v = gui_objnsname(n);
            W* t = P(v);
            std::string s;
            for (UW i = 0; i < pocketcount(t); i++) s += char(gui_charat(t, i));
            _relpref(&v);
            if (s == std::string("#.") + name) return n;
        }
        return 0;
    }
    // Its window; null for none.
    static HWND windowof(const char* name) {
        uint8_t* r = guirec_try(objectnamed(name));
        return r ? recget<HWND>(r, WR_WINDOW) : nullptr;
    }
    static uint32_t styleof(const char* name) {
        HWND w = windowof(name);
        EXPECT_NE(w, nullptr) << name;
        return w ? uint32_t(GetWindowLongPtrW(w, GWL_STYLE)) : 0;
    }
    // The window's rectangle in its parent's client area.
    static RECT placeof(const char* name) {
        HWND w = windowof(name);
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(GuiWindows, StylesComeFromTheProperties) {
    struct Case {
        const char32_t* make;
        const char* name;
        uint32_t mask, want;
        const char* why;
    };
    // The Form's frame: the bits a frame can have, and WS_POPUP, WS_CLIPCHILDREN.
    const uint32_t frame = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX |
                           WS_MINIMIZEBOX | WS_CHILD;
    const Case cases[] = {
        {U"'F1'⎕WC'Form'('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)('Sizeable' 0)('Border' 0)", "F1",
         frame | WS_BORDER, WS_POPUP | WS_CLIPCHILDREN, "no buttons, not moveable, not sizeable: a bare pop-up"},
        {U"'F4'⎕WC'Form'('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)('Sizeable' 0)", "F4",
         frame | WS_BORDER, WS_POPUP | WS_CLIPCHILDREN | WS_BORDER, "Border 1, the default, draws a line round it"},
        {U"'F2'⎕WC'Form'('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)('Sizeable' 1)", "F2", frame,
         WS_POPUP | WS_CLIPCHILDREN | WS_THICKFRAME | WS_BORDER, "sizeable: a frame but no caption"},
        {U"'F3'⎕WC'Form'('MaxButton' 0)('MinButton' 1)('SysMenu' 0)", "F3", frame,
         WS_CLIPCHILDREN | WS_CAPTION | WS_MINIMIZEBOX | WS_THICKFRAME, "a button brings the caption"},
        {U"'F3.E1'⎕WC'Edit'('Justify' 'Right')", "F3.E1", ES_MULTILINE | ES_RIGHT | WS_CHILD,
         ES_MULTILINE | ES_RIGHT | WS_CHILD, "a right-justified single-line Edit is multi-line"},
        {U"'F3.E2'⎕WC'Edit'('HScroll' ¯1)", "F3.E2", ES_AUTOHSCROLL | WS_HSCROLL | ES_MULTILINE, ES_AUTOHSCROLL,
         "HScroll ¯1 on a single line scrolls without a bar"},
        {U"'F3.E3'⎕WC'Edit'('Style' 'Multi')('HScroll' ¯1)('VScroll' ¯2)", "F3.E3",
         ES_AUTOHSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
         WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, "a multi-line Edit gets the bar"},
        {U"'F3.L1'⎕WC'Label'('Justify' 'Centre')", "F3.L1", SS_TYPEMASK, 0, "a centred Label is no SS_CENTER"},
        {U"'F3.L2'⎕WC'Label'('Justify' 'Right')", "F3.L2", SS_TYPEMASK, SS_RIGHT, "a right-justified Label"},
        {U"'F3.B1'⎕WC'Button'('Caption' ('Two',(⎕UCS 10),'lines'))", "F3.B1", BS_MULTILINE | BS_TYPEMASK,
         BS_MULTILINE | BS_PUSHBUTTON, "a line feed in the caption"},
        {U"'F3.B2'⎕WC'Button'('Caption' 'One')('Style' 'Check')", "F3.B2", BS_MULTILINE | BS_TYPEMASK,
         BS_AUTOCHECKBOX, "a check box"},
        {U"'F3.B3'⎕WC'Button'('Style' 'Radio')('Justify' 'Left')", "F3.B3", BS_TYPEMASK | BS_CENTER,
         BS_AUTORADIOBUTTON | BS_LEFT, "a left-justified radio button"},
    };
    for (const Case& c : cases) {
        run(c.make);
        EXPECT_EQ(styleof(c.name) & c.mask, c.want) << c.why;
    }
}

TEST_F(GuiWindows, DefaultRectanglesAreMeasuredAndCentred) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 400)('Sizeable' 0)('BCol' 200 220 255)");
    run(U"'F.P'⎕WC'Button'('Caption' 'Press me')");
    run(U"'F.C'⎕WC'Button'('Caption' 'Press me')('Style' 'Check')");
    run(U"'F.G'⎕WC'Button'('Caption' 'Press me')('Posn' 5 7)('Size' 20 30)");
    HWND form = windowof("F");
    ASSERT_NE(form, nullptr);
    RECT client;
    GetClientRect(form, &client);
    // The caption as the control shows it, plus 10 each way, centred with truncation.
    HDC dc = GetDC(form);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, L"Press me", -1, &text, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(form, dc);
    int w = text.right + 10, h = text.bottom + 10;
    RECT p = placeof("F.P"), c = placeof("F.C"), g = placeof("F.G");
    EXPECT_EQ(p.right - p.left, w);
    EXPECT_EQ(p.bottom - p.top, h);
    EXPECT_EQ(p.left, (client.right - w) / 2);
    EXPECT_EQ(p.top, (client.bottom - h) / 2);
    EXPECT_EQ(c.right - c.left, w + 13) << "a check box is 13 pixels wider";
    EXPECT_EQ(g.left, 7);
    EXPECT_EQ(g.top, 5);
    EXPECT_EQ(g.right - g.left, 30) << "what is given stays";
    EXPECT_EQ(g.bottom - g.top, 20);

    // A sample form's image, kept with the test's output.
    run(U"'F.E'⎕WC'Edit'('Posn' 10 10)('Size' 24 200)");
    HDC sdc = GetDC(form);
    HDC mdc = CreateCompatibleDC(sdc);
    RECT wr;
    GetWindowRect(form, &wr);
    int iw = wr.right - wr.left, ih = wr.bottom - wr.top;
    HBITMAP bm = CreateCompatibleBitmap(sdc, iw, ih);
    HGDIOBJ was = SelectObject(mdc, bm);
    EXPECT_TRUE(PrintWindow(form, mdc, 0));
    // each control where it sits in the form's client area
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT cr;
        GetWindowRect(c, &cr);
        SetViewportOrgEx(mdc, cr.left - wr.left, cr.top - wr.top, nullptr);
        PrintWindow(c, mdc, 0);
    }
    SetViewportOrgEx(mdc, 0, 0, nullptr);
    BITMAPINFOHEADER bi{sizeof bi, iw, ih, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::string pixels(size_t((iw * 3 + 3) & ~3) * ih, '\0');
    SelectObject(mdc, was);
    GetDIBits(mdc, bm, 0, ih, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof fh + sizeof bi)};
    if (FILE* f = std::fopen("guiwindows-sample.bmp", "wb")) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi, sizeof bi, 1, f);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
    DeleteObject(bm);
    DeleteDC(mdc);
    ReleaseDC(form, sdc);
}

TEST_F(GuiWindows, DestructionTakesTheWindowsWithTheObjects) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button'('Caption' 'OK')");
    run(U"'F.L'⎕WC'Label'('Caption' 'Name')");
    HWND f = windowof("F"), b = windowof("F.B"), l = windowof("F.L");
    ASSERT_TRUE(f && b && l);
    EXPECT_EQ(GetParent(b), f);
    EXPECT_GT(GetDlgCtrlID(b), 0) << "a control identifier";
    EXPECT_GT(win_objectof(b), 1) << "bound to its object";
    // A control destroyed alone leaves its Form.
    run(U"⎕EX'F.B'");
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(f));
    // The Form goes with what it holds.
    run(U"⎕EX'F'");
    EXPECT_FALSE(IsWindow(f));
    EXPECT_FALSE(IsWindow(l));
    // A name given to a new Form replaces the old one's window.
    run(U"'G'⎕WC'Form'");
    HWND g1 = windowof("G");
    run(U"'G'⎕WC'Form'");
    EXPECT_FALSE(IsWindow(g1));
    EXPECT_TRUE(IsWindow(windowof("G")));
}

// An MDI client makes its SubForms and takes them away; it holds 100 at most.
TEST_F(GuiWindows, AnMdiClientHoldsAHundredSubForms) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.M'⎕WC'MDIClient'");
    HWND client = windowof("F.M");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetParent(client), windowof("F"));
    for (int i = 1; i <= 100; i++) {
        std::string n = std::to_string(i);
        run(U"'F.M.C" + std::u32string(n.begin(), n.end()) + U"'⎕WC'SubForm'");
    }
    HWND first = windowof("F.M.C1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), client);
    EXPECT_TRUE(GetWindowLongPtrW(first, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_NE(windowof("F.M.C100"), nullptr) << "the 100th is made";
    EXPECT_EQ(runquiet(U"'F.M.X'⎕WC'SubForm'"), 10u) << "the 101st is LIMIT ERROR";
    EXPECT_EQ(objectnamed("F.M.X"), 0) << "and leaves no object";
    // Destroyed through its client, which lets the next one in.
    run(U"⎕EX'F.M.C1'");
    EXPECT_FALSE(IsWindow(first));
    run(U"'F.M.X'⎕WC'SubForm'");
    EXPECT_NE(windowof("F.M.X"), nullptr);
}

// Default 1 makes a Push button its form's default push button, taking the
// look and the Default property from the one before; any other button
// cannot be the default and loses its Default.
TEST_F(GuiWindows, DefaultMovesBetweenPushButtons) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.B1'⎕WC'Button'('Caption' 'One')('Default' 1)");
    run(U"'F.B2'⎕WC'Button'('Caption' 'Two')");
    run(U"'F.C'⎕WC'Button'('Caption' 'Three')('Style' 'Check')");
    auto look = [](const char* name) { return styleof(name) & BS_TYPEMASK; };
    auto dflt = [](const char* name) { return (recflags(guirec(objectnamed(name))) >> 8) & 1; };
    EXPECT_EQ(look("F.B1"), uint32_t(BS_DEFPUSHBUTTON)) << "made as the default";
    run(U"'F.B2'⎕WS'Default' 1");
    EXPECT_EQ(look("F.B2"), uint32_t(BS_DEFPUSHBUTTON));
    EXPECT_EQ(look("F.B1"), uint32_t(BS_PUSHBUTTON)) << "the first loses the look";
    EXPECT_EQ(dflt("F.B1"), 0u) << "and its Default";
    EXPECT_EQ(dflt("F.B2"), 1u);
    run(U"'F.C'⎕WS'Default' 1");
    EXPECT_EQ(dflt("F.C"), 0u) << "a check box is never the default";
    EXPECT_EQ(look("F.B2"), uint32_t(BS_DEFPUSHBUTTON)) << "and leaves the default where it was";
    run(U"'F.B2'⎕WS'Default' 0");
    EXPECT_EQ(look("F.B2"), uint32_t(BS_PUSHBUTTON)) << "no default is left";
}

// A child attached to its container's far edges follows them when the
// container grows, keeping its size; one attached to nothing stays.
TEST_F(GuiWindows, AttachedEdgesFollowTheContainer) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 200 300)");
    run(U"'F.B'⎕WC'Button'('Posn' 10 20)('Size' 30 40)('Attach' 'Bottom' 'Right' 'Bottom' 'Right')");
    run(U"'F.N'⎕WC'Button'('Posn' 10 20)('Size' 30 40)('Attach' 'None' 'None' 'None' 'None')");
    run(U"'F.W'⎕WC'Button'('Posn' 10 20)('Size' 30 40)('Attach' 'Top' 'Left' 'Bottom' 'Right')");
    RECT client;
    GetClientRect(windowof("F"), &client);
    SIZE grown{client.right + 50, client.bottom + 30};
    struct Case {
        const char* name;
        RECT want;
    };
    const Case cases[] = {
        {"F.B", {70, 40, 110, 70}},   // moved by 50 and 30
        {"F.N", {20, 10, 60, 40}},    // left alone
        {"F.W", {20, 10, 110, 70}},   // stretched with both far edges
    };
    for (const Case& c : cases) {
        RECT r = placeof(c.name);
        ASSERT_TRUE(attachapply(windowof(c.name), &r, grown)) << c.name;
        EXPECT_EQ(r.left, c.want.left) << c.name;
        EXPECT_EQ(r.top, c.want.top) << c.name;
        EXPECT_EQ(r.right, c.want.right) << c.name;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.name;
    }
    EXPECT_NE(runquiet(U"'F.X'⎕WC'Button'('Attach' 'Bottom' 'Right')"), 0u) << "four words";
    EXPECT_NE(runquiet(U"'F.X'⎕WC'Button'('Attach' 'Up' 'Left' 'Down' 'Right')"), 0u) << "known words";
}

// A Timer's timer has its object number for identifier, on the hidden parent
// window, and goes with it.
TEST_F(GuiWindows, DestroyingATimerKillsItsTimer) {
    run(U"'T'⎕WC'Timer'('Interval' 50)");
    run(U"'U'⎕WC'Timer'('Interval' 70)");
    int32_t t = objectnamed("T"), u = objectnamed("U");
    ASSERT_TRUE(t && u && parentwindow);
    EXPECT_EQ(guirec(t)[RB_CLASS], GC_TIMER);
    run(U"⎕EX'T'");
    EXPECT_FALSE(KillTimer(parentwindow, UINT_PTR(t))) << "killed with its object";
    EXPECT_TRUE(KillTimer(parentwindow, UINT_PTR(u))) << "the other one still runs";
}

// ---- what a hosted control asks of its site ------------------------------------------------------

TEST_F(GuiWindows, TheExtenderAnswersItsStandardPropertiesAndLeavesTheRest) {
    run(U"'F'⎕WC'Form' 'Hosting' ('BCol' 1 2 3) ⋄ 'F.B'⎕WC'Button' ('Caption' 'Go')");
    int32_t f = objectnamed("F");
    ASSERT_NE(f, 0);
    struct Case {
        DISPID id;
        HRESULT hr;
        const char* why;
    };
    const Case cases[] = {
        {-709, DISP_E_MEMBERNOTFOUND, "user mode is an ambient, not an extender property"},
        {-800, DISP_E_MEMBERNOTFOUND, "the first of the ids it leaves"},
        {-803, DISP_E_MEMBERNOTFOUND, "the last of them"},
        {-516, DISP_E_MEMBERNOTFOUND, "the font"},
        {-502, DISP_E_MEMBERNOTFOUND, "the end of the run from -505"},
        {-506, E_FAIL, "between the runs"},
        {-501, S_OK, "the background colour"},
        {-500, S_OK, "auto size"},
        {-499, E_FAIL, "an id beside them"},
        {-804, E_FAIL, "below the first run"},
        {12345, E_FAIL, "a control's own id"},
    };
    for (const Case& c : cases) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(win_extenderget(f, c.id, &v), c.hr) << c.why;
        VariantClear(&v);
    }
    VARIANT v;
    ASSERT_EQ(win_extenderget(f, DISPID_CAPTION, &v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(v.bstrVal, SysStringLen(v.bstrVal)), L"Hosting");
    VariantClear(&v);
    ASSERT_EQ(win_extenderget(f, DISPID_HWND, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I8);
    EXPECT_EQ(reinterpret_cast<HWND>(v.llVal), windowof("F"));
    ASSERT_EQ(win_extenderget(f, DISPID_BACKCOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, int32_t(RGB(1, 2, 3)));
    ASSERT_EQ(win_extenderget(f, DISPID_FORECOLOR, &v), S_OK);
    EXPECT_EQ(uint32_t(v.lVal), 0x80000000u | COLOR_WINDOWTEXT) << "the default foreground is a system colour";
    ASSERT_EQ(win_extenderget(f, DISPID_ENABLED, &v), S_OK);
    EXPECT_EQ(v.lVal, 1);
    EnableWindow(windowof("F"), FALSE);
    ASSERT_EQ(win_extenderget(f, DISPID_ENABLED, &v), S_OK);
    EXPECT_EQ(v.lVal, 0) << "read from the window";
    EXPECT_EQ(win_extenderget(f, DISPID_TEXT, nullptr), DISP_E_PARAMNOTFOUND);
    // the ambient colours come from the container, but not from the Root
    ASSERT_EQ(win_ambientdefault(objectnamed("F.B"), DISPID_AMBIENT_BACKCOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, int32_t(RGB(1, 2, 3)));
    EXPECT_EQ(win_ambientdefault(f, DISPID_AMBIENT_BACKCOLOR, &v), E_FAIL);
    EXPECT_EQ(win_ambientdefault(objectnamed("F.B"), DISPID_AMBIENT_USERMODE, &v), E_FAIL);
}

TEST_F(GuiWindows, AmbientIdsHaveTheirNames) {
    EXPECT_STREQ(win_ambientname(-709), L"DISPID_AMBIENT_USERMODE");
    EXPECT_STREQ(win_ambientname(-705), L"DISPID_AMBIENT_LOCALEID");
    EXPECT_STREQ(win_ambientname(-716), L"DISPID_AMBIENT_APPEARANCE");
    EXPECT_STREQ(win_ambientname(-701), L"DISPID_AMBIENT_BACKCOLOR");
    EXPECT_STREQ(win_ambientname(-1), L"DISPID_AMBIENT_UNKNOWN");
    EXPECT_STREQ(win_ambientname(-999), L"");
    EXPECT_STREQ(win_ambientname(-717), L"");
}

TEST_F(GuiWindows, TypeCodesBecomeTypeDescriptions) {
    struct Case {
        int code;
        VARTYPE vt, inner;
    };
    const Case cases[] = {
        {0x4003, VT_PTR, VT_I4},        {0x2003, VT_SAFEARRAY, VT_I4}, {0x4000 | 265, VT_PTR, VT_UI1},
        {0x8000 | 266, VT_SAFEARRAY, VT_BSTR}, {265, VT_UI1, 0},       {266, VT_BSTR, 0},
        {256, VT_USERDEFINED, 0},       {260, VT_USERDEFINED, 0},      {3, VT_I4, 0},
        {8, VT_BSTR, 0},                {261, 261, 0},
    };
    for (const Case& c : cases) {
        TYPEDESC out{}, spare{};
        win_typedesc(c.code, &out, &spare);
        EXPECT_EQ(out.vt, c.vt) << std::hex << c.code;
        if (c.inner) {
            EXPECT_EQ(out.lptdesc, &spare) << std::hex << c.code;
            EXPECT_EQ(spare.vt, c.inner) << std::hex << c.code;
        }
    }
}

// ---- members as names ---------------------------------------------------------------------------------

TEST_F(GuiWindows, AFormsPropertiesAreNamesOfItsNamespace) {
    run(U"'F'⎕WC'Form' 'One' ('Event' 'Close' 1) ⋄ F.Caption←'Two' ⋄ C←'F'⎕WG'Caption'");
    run(U"E←F.Event ⋄ A←'F'⎕WG'Event' ⋄ OK←(C≡'Two'),(E≡A),(⊂'Close')∊⊃¨E");
    run(U"R←F ⋄ ⎕EX'F' ⋄ OK,←0=≢⎕WN'#'");
    W* node = find_symbol_in(P(rootns()[NS_TREE]), u"OK", 2, ET_WCHAR16, 1);
    ASSERT_NE(node, nullptr);
    for (UW i = 0; i < 4; i++) EXPECT_EQ(pock_intat(P(symget(node)), i, -1), 1) << "check " << i;
    EXPECT_EQ(runquiet(U"R.Caption"), uint32_t(ERR_VALUE)) << "the Form has gone with its name";
}

}  // namespace
