// Real windows of GUI objects made by ⎕WC: their window styles, default
// rectangles and destruction, checked on the windows themselves.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiwinfixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisettle.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiwinsetup.h"
#include "memory/pockutil.h"
#include "runline.h"
#include "state/space.h"
#include "state/symtab.h"
#include "winshell/winambient.h"
#include "winshell/winapp.h"
#include "winshell/winbars.h"
#include "winshell/winclass.h"
#include "winshell/wincontrols.h"
#include "winshell/wincreate.h"
#include "winshell/wincursor.h"
#include "winshell/winlayout.h"
#include "winshell/winmethods.h"
#include "appshell/msgbox.h"
#include "winshell/winmodal.h"
#include "winshell/winprops.h"
#include "graphics/imageobjs_win32.h"
#include "iconfile_win32.h"
#include "winshell/winstate.h"

namespace {

using GuiWindows = GuiWindowFixture;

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
        {U"'F3.S1'⎕WC'Static'('Style' 'BlackFrame')", "F3.S1", SS_TYPEMASK | WS_TABSTOP, SS_BLACKFRAME,
         "a Static's frame, no tab stop"},
        {U"'F3.S2'⎕WC'Static'('Style' 'GreyBox')", "F3.S2", SS_TYPEMASK, SS_GRAYRECT, "either spelling of grey"},
        {U"'F3.LC'⎕WC'List'('MultiColumn' 1)('SortItems' 1)", "F3.LC", LBS_MULTICOLUMN | LBS_SORT | LBS_MULTIPLESEL,
         LBS_MULTICOLUMN | LBS_SORT, "items in columns, sorted"},
        {U"'F3.LB'⎕WC'List'('Style' 'Multi')('VScroll' ¯1)", "F3.LB",
         LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL,
         LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL,
         "a multiple-choice list"},
        {U"'F3.C1'⎕WC'Combo'('Style' 'Simple')", "F3.C1", 3 | CBS_AUTOHSCROLL, CBS_SIMPLE, "a simple combo box"},
        {U"'F3.C2'⎕WC'Combo'('Style' 'DropEdit')('HScroll' ¯1)", "F3.C2", 3 | CBS_AUTOHSCROLL,
         CBS_DROPDOWN | CBS_AUTOHSCROLL, "an edit field over the list"},
        {U"'F3.C3'⎕WC'Combo'('Style' 'Drop')", "F3.C3", 3, CBS_DROPDOWNLIST, "a list only"},
        {U"'F3.G'⎕WC'Group'('Caption' 'Things')", "F3.G",
         BS_TYPEMASK | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | WS_BORDER,
         BS_GROUPBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, "a Group draws its own frame"},
        {U"'F3.V'⎕WC'Scroll'", "F3.V", SBS_VERT, SBS_VERT, "vertical unless told"},
        {U"'F3.H'⎕WC'Scroll'('HScroll' ¯1)", "F3.H", SBS_VERT, 0, "horizontal"},
        {U"'F3.P'⎕WC'ProgressBar'('Style' 'Vert')", "F3.P", PBS_VERTICAL, PBS_VERTICAL, "a vertical progress bar"},
        {U"'F3.T'⎕WC'TrackBar'('VScroll' ¯1)('TickAlign' 'Both')('HasTicks' 1)", "F3.T",
         TBS_VERT | TBS_AUTOTICKS | TBS_NOTHUMB | TBS_BOTH, TBS_VERT | TBS_AUTOTICKS | TBS_BOTH,
         "a vertical track bar with ticks and a thumb"},
        {U"'F3.T2'⎕WC'TrackBar'('ShowThumb' 0)('HasTicks' 0)('TickAlign' 'Left')", "F3.T2",
         TBS_VERT | TBS_AUTOTICKS | TBS_NOTICKS | TBS_NOTHUMB | TBS_BOTH | TBS_TOP, TBS_NOTHUMB | TBS_TOP | TBS_NOTICKS,
         "no ticks, no thumb"},
        {U"'F3.R'⎕WC'RichEdit'('Style' 'Multi')('VScroll' ¯1)", "F3.R", ES_MULTILINE | ES_AUTOVSCROLL,
         ES_MULTILINE | ES_AUTOVSCROLL, "rich text scrolls down by itself"},
        {U"'F3.SB'⎕WC'StatusBar'", "F3.SB", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_POPUP,
         WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, "a bar is a child window"},
    };
    for (const Case& c : cases) {
        run(c.make);
        EXPECT_EQ(styleof(c.name) & c.mask, c.want) << c.why;
    }
    // The scroll bars of lists and combo boxes come and go with their
    // contents: the style they are made with asks for them.
    auto made = [](const char* name) {
        // both found before either record is read: finding one may move the other
        int32_t p = objectnamed("F3"), n = objectnamed(name);
        return win_style(guirec(p), guirec(n));
    };
    EXPECT_EQ(made("F3.LB") & (WS_VSCROLL | WS_HSCROLL), uint32_t(WS_VSCROLL));
    EXPECT_EQ(made("F3.C2") & (WS_VSCROLL | WS_HSCROLL), uint32_t(WS_HSCROLL));
    run(U"'F3.LD'⎕WC'List'('MultiColumn' 1)('VScroll' ¯1)");
    EXPECT_EQ(made("F3.LD") & (WS_VSCROLL | WS_HSCROLL), uint32_t(WS_VSCROLL | WS_HSCROLL))
        << "a list in columns scrolls both ways";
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
    EXPECT_TRUE(win_saveimage(form, "guiwindows-sample.bmp"));
    EXPECT_TRUE(win_saveimage(form, "guiwindows-sample.bmp"));
}

// A drop-down combo box's height holds its rows of the controls' font: ten
// at most when Rows is not given, Rows when it is; its record keeps them.
TEST_F(GuiWindows, AComboDropsItsRows) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 400 300)");
    run(U"'F.A'⎕WC'Combo'('Items' (25⍴⊂'item'))");
    run(U"'F.B'⎕WC'Combo'('Items' (25⍴⊂'item'))('Rows' 3)");
    run(U"'F.C'⎕WC'Combo'('Items' (4⍴⊂'item'))");
    run(U"'F.D'⎕WC'Combo'('Rows' 2)('Size' 300 100)");
    HWND form = windowof("F");
    HDC dc = GetDC(form);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE w;
    GetTextExtentPoint32W(dc, L"W", 1, &w);
    SelectObject(dc, old);
    ReleaseDC(form, dc);
    struct Case {
        const char* name;
        int rows;
    };
    for (Case c : {Case{"F.A", 10}, Case{"F.B", 3}, Case{"F.C", 4}, Case{"F.D", 2}}) {
        HWND cb = windowof(c.name);
        ASSERT_NE(cb, nullptr) << c.name;
        // the list as it drops: whole rows of its items' height
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(cb, &info));
        SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
        RECT list;
        GetClientRect(info.hwndList, &list);
        SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
        int item = int(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0));
        EXPECT_EQ(list.bottom, c.rows * item) << c.name;
        std::string want = std::to_string(c.rows);
        EXPECT_TRUE(holds(wide(want.c_str()) + U"≡'" + wide(c.name) + U"'⎕WG'Rows'")) << c.name << ": Rows read back";
    }
    EXPECT_EQ(runquiet(U"'F.E'⎕WC'Combo'('Rows' ¯1)"), 11u);
    EXPECT_EQ(runquiet(U"'F.E'⎕WC'Combo'('Rows' 40000)"), 10u);
}

// Scroll bars keep to an edge, bars dock to their side, a progress bar is
// one scroll bar high, half its container wide and centred.
TEST_F(GuiWindows, EdgeControlsAndBarsTakeTheirSides) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 400)");
    RECT client;
    GetClientRect(windowof("F"), &client);
    const int W = client.right, H = client.bottom, cx = GetSystemMetrics(SM_CXVSCROLL),
              cy = GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        const char32_t* make;
        const char* name;
        RECT want;
    };
    const Case cases[] = {
        {U"'F.V'⎕WC'Scroll'", "F.V", {0, 0, cx, H}},
        {U"'F.R'⎕WC'Scroll'('Align' 'Right')", "F.R", {W - cx, 0, W, H}},
        {U"'F.H'⎕WC'Scroll'('HScroll' ¯1)", "F.H", {0, H - cy, W, H}},
        {U"'F.P'⎕WC'ProgressBar'", "F.P", {(W - W / 2) / 2, (H - cy) / 2, (W - W / 2) / 2 + W / 2, (H - cy) / 2 + cy}},
        {U"'F.S'⎕WC'StatusBar'", "F.S", {0, H - 24, W, H}},
        {U"'F.T'⎕WC'StatusBar'('Align' 'Top')", "F.T", {0, 0, W, 24}},
        {U"'F.M'⎕WC'MDIClient'", "F.M", {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        run(c.make);
        RECT r = placeof(c.name);
        EXPECT_EQ(r.left, c.want.left) << c.name;
        EXPECT_EQ(r.top, c.want.top) << c.name;
        EXPECT_EQ(r.right, c.want.right) << c.name;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.name;
    }
}

// Scroll bars, track bars and progress bars hold their Thumb inside their
// limits: a thumb above the Range stops at it, a Range below the thumb
// takes it down, and ⎕WG gives the thumb the control holds.
TEST_F(GuiWindows, AThumbStaysInsideItsLimits) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.S'⎕WC'Scroll'('Range' 100)('Thumb' 40)");
    run(U"'F.T'⎕WC'TrackBar'('Limits' 0 50)('Thumb' 10)");
    run(U"'F.P'⎕WC'ProgressBar'('Limits' 0 200)('Thumb' 150)");
    auto pos = [](const char* name) -> int {
        HWND w = windowof(name);
        if (std::strcmp(name, "F.S") == 0) return GetScrollPos(w, SB_CTL);
        return int(SendMessageW(w, std::strcmp(name, "F.T") == 0 ? TBM_GETPOS : PBM_GETPOS, 0, 0));
    };
    struct Case {
        const char32_t* line;
        const char* name;
        int want;
    };
    const Case cases[] = {
        {U"", "F.S", 40},
        {U"", "F.T", 10},
        {U"", "F.P", 150},
        {U"'F.S'⎕WS'Thumb' 500", "F.S", 100},   // stops at the upper limit
        {U"'F.S'⎕WS'Range' 30", "F.S", 30},     // taken down with the limit
        {U"'F.S'⎕WS'Thumb' 7", "F.S", 7},
        {U"'F.T'⎕WS'Thumb' 70", "F.T", 50},
        {U"'F.T'⎕WS'Limits' 60 80", "F.T", 60},   // pushed up with the lower limit
        {U"'F.P'⎕WS'Thumb' 250", "F.P", 200},
        {U"'F.P'⎕WS'Thumb' ¯5", "F.P", 0},
    };
    for (const Case& c : cases) {
        if (*c.line) run(c.line);
        EXPECT_EQ(pos(c.name), c.want) << c.name;
        std::string want = std::to_string(c.want);
        EXPECT_TRUE(holds(wide(want.c_str()) + U"≡'" + wide(c.name) + U"'⎕WG'Thumb'")) << c.name;
    }
    EXPECT_EQ(SendMessageW(windowof("F.T"), TBM_GETRANGEMAX, 0, 0), 80);
    EXPECT_EQ(runquiet(U"'F.S'⎕WS'Range' 0"), 11u) << "below the lower limit";
    EXPECT_TRUE(holds(U"30≡'F.S'⎕WG'Range'")) << "and the range is kept";
    EXPECT_TRUE(holds(U"60 80≡'F.T'⎕WG'Limits'"));
    EXPECT_EQ(runquiet(U"'F.T'⎕WS'Limits' 9 8"), 11u) << "the upper limit below the lower";
    EXPECT_EQ(runquiet(U"'F.P'⎕WS'Limits' ¯1 8"), 11u) << "a progress bar counts from 0 up";
}

// AlphaBlend below 256 or a MaskCol makes a Form's window layered with that
// opacity and colour key; AlphaBlend 256 with no MaskCol makes it plain.
TEST_F(GuiWindows, AlphaBlendAndMaskColLayerTheForm) {
    run(U"'F'⎕WC'Form'('AlphaBlend' 128)");
    HWND f = windowof("F");
    ASSERT_NE(f, nullptr);
    struct Case {
        const char32_t* line;
        bool layered;
        BYTE alpha;
        COLORREF key;
        DWORD flags;
    };
    const Case cases[] = {
        {U"", true, 128, 0, LWA_ALPHA},   // as made
        {U"'F'⎕WS'AlphaBlend' 255", true, 255, 0, LWA_ALPHA},
        {U"'F'⎕WS'AlphaBlend' 256", false, 0, 0, 0},
        {U"'F'⎕WS'MaskCol' (10 20 30)", true, 0, RGB(10, 20, 30), LWA_COLORKEY},
        {U"'F'⎕WS'AlphaBlend' 0", true, 0, RGB(10, 20, 30), LWA_ALPHA | LWA_COLORKEY},
        {U"'F'⎕WS('AlphaBlend' 256)('MaskCol' 0)", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        if (*c.line) run(c.line);
        bool layered = GetWindowLongPtrW(f, GWL_EXSTYLE) & WS_EX_LAYERED;
        EXPECT_EQ(layered, c.layered);
        if (!layered) continue;
        BYTE alpha = 0;
        COLORREF key = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(f, &key, &alpha, &flags));
        EXPECT_EQ(flags, c.flags);
        if (flags & LWA_ALPHA) EXPECT_EQ(alpha, c.alpha);
        if (flags & LWA_COLORKEY) EXPECT_EQ(key, c.key);
    }
    EXPECT_TRUE(holds(U"256 0≡'F'⎕WG'AlphaBlend' 'MaskCol'"));
    run(U"'F'⎕WS'MaskCol' (1 2 3)");
    EXPECT_TRUE(holds(U"(1 2 3)≡'F'⎕WG'MaskCol'"));
    EXPECT_EQ(runquiet(U"'F'⎕WS'AlphaBlend' 257"), 11u);
    EXPECT_EQ(runquiet(U"'F'⎕WS'AlphaBlend' ¯1"), 11u);
}

// ParaFormat gives a RichEdit's paragraph its alignment, indents and tab
// stops; the control takes 32 tab stops at most.
TEST_F(GuiWindows, ParaFormatShapesTheParagraph) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.R'⎕WC'RichEdit'('Style' 'Multi')('ParaFormat' ('Centre' 100 0 100))");
    HWND r = windowof("F.R");
    ASSERT_NE(r, nullptr);
    auto format = [r] {
        PARAFORMAT pf{};
        pf.cbSize = sizeof pf;
        pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_TABSTOPS;
        SendMessageW(r, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
        return pf;
    };
    PARAFORMAT pf = format();
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    EXPECT_EQ(pf.dxStartIndent, 100);
    EXPECT_EQ(pf.dxRightIndent, 100);
    run(U"'F.R'⎕WS'ParaFormat' ('Right' ⍬ ⍬ ⍬ ⍬ (720×⍳32))");
    pf = format();
    EXPECT_EQ(pf.wAlignment, PFA_RIGHT) << "set on the live control";
    EXPECT_EQ(pf.cTabCount, 32);
    EXPECT_EQ(pf.rgxTabs[31], 720 * 32);
    EXPECT_EQ(runquiet(U"'F.R'⎕WS'ParaFormat' ('Left' ⍬ ⍬ ⍬ ⍬ (⍳33))"), 10u) << "33 tab stops";
    EXPECT_EQ(format().cTabCount, 32) << "and the paragraph keeps its own";
    EXPECT_EQ(runquiet(U"'F.S'⎕WC'RichEdit'('ParaFormat' ('Left' ⍬ ⍬ ⍬ ⍬ (⍳33)))"), 10u);
    EXPECT_EQ(objectnamed("F.S"), 0) << "no object is left";
    EXPECT_EQ(runquiet(U"'F.R'⎕WS'ParaFormat' 'Middle'"), 11u);
    EXPECT_EQ(runquiet(U"'F.R'⎕WS'ParaFormat' ('Left' 1 2 3 4 5 6)"), 5u);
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
    // Every control class goes with its object, unbound from it.
    run(U"'H'⎕WC'Form'");
    for (const char32_t* cls : {U"List", U"Combo", U"Group", U"Scroll", U"TrackBar", U"ProgressBar", U"Static",
                                U"StatusBar", U"ToolBar", U"TabBar", U"RichEdit"}) {
        run(U"'H.X'⎕WC'" + std::u32string(cls) + U"'");
        HWND x = windowof("H.X");
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(GetParent(x), windowof("H"));
        EXPECT_GT(win_objectof(x), 1);
        run(U"⎕EX'H.X'");
        EXPECT_FALSE(IsWindow(x));
    }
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

// A later ⎕WS of Posn, Size and Caption moves, sizes and relabels the live
// window; a number not given keeps the window's own.
TEST_F(GuiWindows, WindowsFollowALaterPosnSizeAndCaption) {
    // a bare pop-up: its client area is the whole window
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Posn' 10 10)('Size' 200 200)('Border' 0)('Sizeable' 0)"
        U"('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)");
    run(U"'F.B'⎕WC'Button'('Posn' 10 20)('Size' 30 40)('Caption' 'One')");
    auto text = [](const char* name) {
        wchar_t t[64];
        GetWindowTextW(windowof(name), t, 64);
        return std::wstring(t);
    };
    struct Case {
        const char32_t* line;
        const char* name;
        RECT want;
    };
    const Case cases[] = {
        {U"'F.B'⎕WS'Posn' 15 25", "F.B", {25, 15, 65, 45}},
        {U"'F.B'⎕WS'Size' 35 45", "F.B", {25, 15, 70, 50}},
        {U"'F.B'⎕WS'Posn' ⍬ 5", "F.B", {5, 15, 50, 50}},
        {U"'F.B'⎕WS('Posn' 0 0)('Size' 10 10)", "F.B", {0, 0, 10, 10}},
        {U"'F'⎕WS'Posn' 30 40", "F", {40, 30, 240, 230}},
        {U"'F'⎕WS'Size' 250 ⍬", "F", {40, 30, 240, 280}},
    };
    for (const Case& c : cases) {
        run(c.line);
        RECT r;
        GetWindowRect(windowof(c.name), &r);
        if (GetWindowLongPtrW(windowof(c.name), GWL_STYLE) & WS_CHILD) r = placeof(c.name);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << "after " << &c - cases << ": " << r.left << " " << r.top << " "
                                            << r.right << " " << r.bottom;
    }
    run(U"'F.B'⎕WS'Caption' 'Two'");
    EXPECT_EQ(text("F.B"), L"Two");
    run(U"'F'⎕WS'Caption' 'A form'");
    EXPECT_EQ(text("F"), L"A form");
}

// A container sized by ⎕WS lays its children out for its new client area:
// one held to the far edges moves by the growth, a pixel child attached to
// nothing keeps its share (x 100 of 200 wide goes to 150 of 300).
TEST_F(GuiWindows, ChildrenFollowTheirContainersNewSize) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 200 200)('Border' 0)('Sizeable' 0)"
        U"('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)");
    run(U"'F.C'⎕WC'Button'('Posn' 150 160)('Size' 20 30)('Attach' 'Bottom' 'Right' 'Bottom' 'Right')");
    run(U"'F.N'⎕WC'Button'('Posn' 10 100)('Size' 20 40)('Attach' 'None' 'None' 'None' 'None')");
    run(U"'F.T'⎕WC'Button'('Posn' 10 10)('Size' 20 40)('Attach' 'Top' 'Left' 'Top' 'Left')");
    RECT client;
    GetClientRect(windowof("F"), &client);
    ASSERT_EQ(client.right, 200) << "a bare pop-up";
    // the rectangles for a given new client area, the windows left where they are
    RECT c = win_attachrect(objectnamed("F.C"), {0, 0, 200, 200}, {0, 0, 250, 230});
    EXPECT_EQ(c.left, 210);
    EXPECT_EQ(c.top, 180);
    EXPECT_EQ(c.right - c.left, 30) << "same size";
    EXPECT_EQ(placeof("F.C").left, 160);
    run(U"'F'⎕WS'Size' 200 300");
    struct Case {
        const char* name;
        RECT want;
    };
    const Case cases[] = {
        {"F.C", {260, 150, 290, 170}},   // moved by 100 across
        {"F.N", {150, 10, 210, 30}},     // scaled with the width
        {"F.T", {10, 10, 50, 30}},       // held where it was
    };
    for (const Case& k : cases) {
        RECT r = placeof(k.name);
        EXPECT_TRUE(EqualRect(&r, &k.want)) << k.name << ": " << r.left << " " << r.top << " " << r.right << " "
                                            << r.bottom;
    }
}

// New user ranges move the User children: a new span scales them, a new
// origin alone scrolls them.
TEST_F(GuiWindows, NewUserRangesMoveTheUserChildren) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 200 400)('Border' 0)('Sizeable' 0)"
        U"('MaxButton' 0)('MinButton' 0)('SysMenu' 0)('Moveable' 0)('XRange' 0 100)('YRange' 0 100)");
    run(U"'F.A'⎕WC'Button'('Coord' 'User')('Posn' 10 20)('Size' 20 40)");
    run(U"'F.B'⎕WC'Edit'('Coord' 'User')('Posn' 50 50)('Size' 10 10)");
    RECT a = placeof("F.A"), b = placeof("F.B");
    EXPECT_EQ(a.left, 80);
    EXPECT_EQ(a.right - a.left, 160);
    run(U"'F'⎕WS'XRange' 0 200");
    RECT a2 = placeof("F.A"), b2 = placeof("F.B");
    EXPECT_EQ(a2.left, 40);
    EXPECT_EQ(a2.right - a2.left, 80) << "half as wide";
    EXPECT_EQ(b2.right - b2.left, (b.right - b.left) / 2);
    EXPECT_EQ(a2.top, a.top) << "the other way stays";
    EXPECT_EQ(a2.bottom, a.bottom);
    // the same span from 10: the contents scroll 20 pixels to the left
    run(U"'F'⎕WS'XRange' 10 210");
    EXPECT_EQ(placeof("F.A").left, 20);
    EXPECT_EQ(placeof("F.B").left, b2.left - 20);
}

// Visible and Active set by ⎕WS change the live window; ⎕WG gives them back.
TEST_F(GuiWindows, VisibleAndActiveReachTheWindow) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button'('Caption' 'OK')");
    // shown and hidden (a child, whose form stays hidden: showing a form
    // costs a second under Wine, and the State test shows one), enabled and
    // disabled
    auto visible = [](const char* name) { return (GetWindowLongPtrW(windowof(name), GWL_STYLE) & WS_VISIBLE) != 0; };
    run(U"'F.B'⎕WS'Visible' 1");
    EXPECT_TRUE(visible("F.B"));
    run(U"'F.B'⎕WS'Visible' 0");
    EXPECT_FALSE(visible("F.B"));
    EXPECT_TRUE(holds(U"0 1≡'F.B'⎕WG'Visible' 'Active'"));
    run(U"'F.B'⎕WS'Active' 0");
    EXPECT_FALSE(IsWindowEnabled(windowof("F.B")));
    run(U"'F.B'⎕WS'Active' 1");
    EXPECT_TRUE(IsWindowEnabled(windowof("F.B")));
}

// ('Active' 0) given to ⎕WC makes the window disabled from the start, in
// every class; without it the window takes input.
TEST_F(GuiWindows, ActiveGivenAtCreationReachesTheWindow) {
    run(U"'F'⎕WC'Form'");
    const char32_t* classes[] = {U"Button", U"Edit", U"Label", U"List", U"Combo", U"Scroll", U"Group",
                                 U"TrackBar", U"TreeView", U"ListView", U"SubForm", U"RichEdit", U"Spinner"};
    for (const char32_t* c : classes) {
        std::u32string cls = c;
        run(U"'F.A'⎕WC'" + cls + U"'('Active' 0)");
        run(U"'F.B'⎕WC'" + cls + U"'");
        SCOPED_TRACE(std::string(cls.begin(), cls.end()));
        EXPECT_FALSE(IsWindowEnabled(windowof("F.A")));
        EXPECT_TRUE(holds(U"0≡'F.A'⎕WG'Active'"));
        EXPECT_TRUE(IsWindowEnabled(windowof("F.B")));
        run(U"'F.A'⎕WS'Active' 1");
        EXPECT_TRUE(IsWindowEnabled(windowof("F.A")));
    }
    run(U"'G'⎕WC'Form'('Active' 0)");
    EXPECT_FALSE(IsWindowEnabled(windowof("G")));
}

// Cursor numbers load the system's cursors; a Form's shows over its client
// area only; a Cursor on the Root shows over every object.
TEST_F(GuiWindows, CursorsComeFromTheObjectOrTheRoot) {
    struct Id {
        int32_t k;
        int id;
    };
    for (Id c : {Id{0, 32512}, Id{1, 32514}, Id{3, 32513}, Id{11, 32646}, Id{14, 32649}, Id{15, 32512},
                 Id{16, 0}, Id{-1, 0}})
        EXPECT_EQ(win_cursorid(c.k), c.id) << c.k;
    auto sys = [](LPCWSTR id) { return LoadCursorW(nullptr, id); };
    run(U"'F'⎕WC'Form'('Cursor' 3)");
    run(U"'F.B'⎕WC'Button'('Cursor' 14)");
    run(U"'F.N'⎕WC'Button'");
    int32_t f = objectnamed("F"), b = objectnamed("F.B"), n = objectnamed("F.N");
    struct Case {
        int32_t object;
        int hit;
        HCURSOR want;
        const char* why;
    };
    const Case own[] = {
        {f, HTCLIENT, sys(IDC_IBEAM), "a Form's cursor over its client area"},
        {f, -2, sys(IDC_IBEAM), "and for code -2"},
        {f, HTCAPTION, nullptr, "not over its caption"},
        {b, HTCLIENT, sys(IDC_HAND), "a Button's own"},
        {b, HTBORDER, sys(IDC_HAND), "anywhere on it"},
        {n, HTCLIENT, nullptr, "none given: the system's"},
    };
    for (const Case& c : own) EXPECT_EQ(win_cursor(c.object, c.hit), c.want) << c.why;
    run(U"'F'⎕WS'Cursor' 1");
    EXPECT_EQ(win_cursor(f, HTCAPTION), sys(IDC_WAIT)) << "the hourglass shows over the caption too";
    run(U"'.'⎕WS'Cursor' 1");
    for (int32_t o : {b, n}) EXPECT_EQ(win_cursor(o, HTCLIENT), sys(IDC_WAIT)) << "the Root's for every object";
}

// IconPosn of a Form never minimised is ¯1 ¯1; one given places the
// minimised icon and is given back.
TEST_F(GuiWindows, IconPosnPlacesTheMinimisedIcon) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')");
    run(U"'G'⎕WC'Form'('Coord' 'RealPixel')('IconPosn' 5 6)");
    auto minposition = [](const char* name) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(windowof(name), &wp);
        return std::to_string(wp.ptMinPosition.x) + " " + std::to_string(wp.ptMinPosition.y);
    };
    EXPECT_TRUE(holds(U"(¯1 ¯1)≡'F'⎕WG'IconPosn'")) << "never minimised";
    EXPECT_EQ(minposition("G"), "6 5") << "given when made";
    run(U"'F'⎕WS'IconPosn' 10 20");
    EXPECT_EQ(minposition("F"), "20 10");
    EXPECT_TRUE(holds(U"10 20≡'F'⎕WG'IconPosn'"));
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case refused[] = {{U"'F'⎕WS'IconPosn' 10", 5}, {U"'F'⎕WS'IconPosn' 1 2 3", 5},
                            {U"'F'⎕WS'IconPosn' 40000 0", 10}, {U"'F'⎕WS'IconPosn' 'ab'", 11}};
    for (const Case& c : refused) EXPECT_EQ(runquiet(c.line), c.error) << &c - refused;
    EXPECT_TRUE(holds(U"10 20≡'F'⎕WG'IconPosn'")) << "a refused value changes nothing";
}

// State minimises, maximises and restores a shown Form, waits for a hidden
// one to be shown, and checks a check box.
TEST_F(GuiWindows, StateShowsAFormAndChecksAButton) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 100 100)");
    run(U"'F.C'⎕WC'Button'('Style' 'Check')('State' 1)");
    run(U"'F.P'⎕WC'Button'");
    HWND f = windowof("F");
    auto checked = [] { return SendMessageW(windowof("F.C"), BM_GETCHECK, 0, 0); };
    EXPECT_EQ(checked(), BST_CHECKED) << "made checked";
    run(U"'F.C'⎕WS'State' 0");
    EXPECT_EQ(checked(), BST_UNCHECKED);
    run(U"'F.P'⎕WS'State' 1");
    EXPECT_TRUE(holds(U"1≡'F.P'⎕WG'State'")) << "a push button keeps it";
    EXPECT_EQ(runquiet(U"'F.C'⎕WS'State' 2"), 11u) << "a Button has two states";
    EXPECT_EQ(runquiet(U"'F'⎕WS'State' 3"), 11u);
    run(U"'F'⎕WS'State' 1");
    EXPECT_FALSE(IsWindowVisible(f)) << "a hidden form stays hidden";
    run(U"'F'⎕WS'Visible' 1");
    EXPECT_TRUE(IsIconic(f)) << "and is shown minimised";
    EXPECT_TRUE(IsWindowVisible(f));
    run(U"'F'⎕WS'State' 2");
    EXPECT_TRUE(IsZoomed(f));
    run(U"'F'⎕WS'State' 0");
    EXPECT_FALSE(IsZoomed(f) || IsIconic(f));
    EXPECT_TRUE(holds(U"0≡'F'⎕WG'State'"));
    run(U"'F'⎕WS'Visible' 0");
    EXPECT_FALSE(IsWindowVisible(f));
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


// ⎕DQ on one of two forms disables the other (a Windows timer looks while it
// waits and then posts the Close that ends it); at the end each form is
// enabled as its Active property says.
struct DqLook {
    int32_t close;
    HWND forms[3];
    bool enabled[3];
};
DqLook dqlook;
void CALLBACK dqlooktimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    for (int i = 0; i < 3; i++) dqlook.enabled[i] = IsWindowEnabled(dqlook.forms[i]);
    gui_postevent(33, dqlook.close, 0, 0, 0, 0, 0, nullptr);
}

TEST_F(GuiWindows, ADqDisablesTheFormsItDoesNotWaitOn) {
    run(U"'F1'⎕WC'Form'('Event' 'Close' 1)");
    run(U"'F2'⎕WC'Form'");
    run(U"'F3'⎕WC'Form'('Active' 0)");
    dqlook = {objectnamed("F1"), {windowof("F1"), windowof("F2"), windowof("F3")}, {}};
    SetTimer(nullptr, 0, 1, dqlooktimer);
    // the program's pump, which the window tests do not install
    gui_pump = [](bool) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    };
    run(U"r←⎕DQ'F1'");
    gui_pump = nullptr;
    EXPECT_TRUE(holds(U"'#.F1' 'Close'≡2↑r"));
    EXPECT_TRUE(dqlook.enabled[0]);
    EXPECT_FALSE(dqlook.enabled[1]);
    EXPECT_FALSE(dqlook.enabled[2]);
    EXPECT_TRUE(IsWindowEnabled(windowof("F1")));
    EXPECT_TRUE(IsWindowEnabled(windowof("F2")));
    EXPECT_FALSE(IsWindowEnabled(windowof("F3")));
    // the ⎕DQ left the Active properties as they were
    EXPECT_TRUE(holds(U"(0≡'F3'⎕WG'Active')∧1≡'F1'⎕WG'Active'"));
    EXPECT_TRUE(holds(U"1≡'F2'⎕WG'Active'"));
}

// ⎕DQ gives the first object it waits on the focus and puts its window on
// top; a focus already inside it stays where it is.  On the Root it brings
// forward the Root's first child form that is shown and takes input.  While
// a window of another module is active no form is brought forward, but the
// forms not waited on are still disabled.  A Windows timer looks while the
// ⎕DQ waits and then closes the form that ends it.
struct ForwardLook {
    HWND close;
    HWND windows[4];   // the candidates for the top of the z-order
    HWND watch;        // a form whose enabled state is looked at
    HWND focus, active, top;
    bool enabled;
};
ForwardLook fwdlook;
void CALLBACK fwdtimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    fwdlook.focus = GetFocus();
    fwdlook.active = GetActiveWindow();
    fwdlook.enabled = IsWindowEnabled(fwdlook.watch);
    fwdlook.top = nullptr;
    for (HWND w = GetTopWindow(nullptr); w && !fwdlook.top; w = GetWindow(w, GW_HWNDNEXT))
        for (HWND c : fwdlook.windows)
            if (c == w) fwdlook.top = w;
    PostMessageW(fwdlook.close, WM_CLOSE, 0, 0);
}

TEST_F(GuiWindows, ADqGivesTheFormItWaitsOnTheFocusAndPutsItOnTop) {
    run(U"'F0'⎕WC'Form'('Active' 0)");
    run(U"'F1'⎕WC'Form'('Event' 'Close' 1) ⋄ 'F1.E'⎕WC'Edit'");
    run(U"'F2'⎕WC'Form'('Event' 'Close' 1) ⋄ 'F2.E'⎕WC'Edit'");
    gui_settle(0);
    // a window of another module: a system class's, made under user32's instance
    HWND alien = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                                 GetModuleHandleW(L"user32.dll"), nullptr);
    ASSERT_NE(alien, nullptr);
    auto win = [&](const char* name) { return std::strcmp(name, "alien") == 0 ? alien : windowof(name); };
    struct Case {
        const char* focus;   // where the focus is before the ⎕DQ
        const char* raised;  // put on top without activation before it
        const char32_t* dq;
        const char* close;   // closed to end it
        const char* wantfocus;
        const char* wanttop;
        bool f2enabled;      // F2's state during the wait
        const char* why;
    };
    const Case cases[] = {
        {"F2.E", "F2", U"⎕DQ'F1'", "F1", "F1", "F1", false, "the focus in another form moves to the form waited on"},
        {"F1.E", "F2", U"⎕DQ'F1'", "F1", "F1.E", "F1", false, "a focus inside the form waited on stays"},
        {"F2.E", "F2", U"⎕DQ'#'", "F1", "F1", "F1", true,
         "on the Root, its first child form that is shown and takes input (F0 takes none)"},
        {"alien", "alien", U"⎕DQ'F1'", "F1", "alien", "alien", false,
         "another module's window is active: nothing is brought forward"},
    };
    gui_pump = [](bool) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    };
    for (const Case& c : cases) {
        if (std::strcmp(c.focus, "alien") == 0)
            SetActiveWindow(alien);
        else
            SetFocus(win(c.focus));
        if (GetFocus() != win(c.focus)) {
            ADD_FAILURE() << c.why << ": the focus could not be put there";
            continue;
        }
        SetWindowPos(win(c.raised), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        fwdlook = {win(c.close), {windowof("F0"), windowof("F1"), windowof("F2"), alien}, windowof("F2"),
                   nullptr, nullptr, nullptr, true};
        SetTimer(nullptr, 0, 5, fwdtimer);
        run(U"r←" + std::u32string(c.dq));
        EXPECT_TRUE(holds(U"'Close'≡2⊃r")) << c.why;
        EXPECT_EQ(fwdlook.focus, win(c.wantfocus)) << c.why;
        EXPECT_EQ(fwdlook.top, win(c.wanttop)) << c.why;
        EXPECT_EQ(fwdlook.enabled, c.f2enabled) << c.why;
        if (std::strcmp(c.wantfocus, "alien") != 0)
            EXPECT_EQ(fwdlook.active, win(c.close)) << c.why << ": the form is the active window";
        if (HasFailure()) win_saveimage(windowof("F1"), "guiwindows-dqforward.bmp");
    }
    gui_pump = nullptr;
    DestroyWindow(alien);
}

// A MsgBox watched with a Form runs its box modally, owned by the form that
// held the focus when the ⎕DQ began, or else by the active window (the form
// the ⎕DQ brought forward): every other form is disabled while it shows, the
// owner takes its input, and each gets back exactly the state it had; the
// answer is the MsgBox's event.
struct BoxLook {
    HWND forms[3];
    bool enabled[3];
    HWND owner;
    bool modal;
    std::wstring text, caption;
    UINT type;
};
BoxLook boxlook;
int lookbox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    for (int i = 0; i < 3; i++) boxlook.enabled[i] = IsWindowEnabled(boxlook.forms[i]);
    boxlook.owner = owner;
    boxlook.modal = modaldialog;
    boxlook.text = text, boxlook.caption = caption, boxlook.type = type;
    return IDNO;
}

TEST_F(GuiWindows, AMsgBoxRunsModallyAndEveryFormGetsItsStateBack) {
    run(U"'F1'⎕WC'Form'");
    run(U"'F2'⎕WC'Form'('Active' 0)");
    run(U"'F3'⎕WC'Form' ⋄ 'F3.E'⎕WC'Edit'");
    run(U"'M'⎕WC'MsgBox' 'Sure?' ('First line' 'second')('Style' 'Query')('Btns' 'Yes' 'No')('Event' 'MsgBtn2' 1)");
    gui_settle(0);
    struct Case {
        const char* focus;   // where the focus is when the ⎕DQ begins (null: nowhere)
        const char* owner;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, "F1", "no focus: the active window, the Form brought forward, owns the box"},
        {"F3.E", "F3", "the form that had the focus owns the box, though the ⎕DQ disabled it"},
    };
    HWND forms[3] = {windowof("F1"), windowof("F2"), windowof("F3")};
    auto saved = msgbox_showfn;
    for (const Case& c : cases) {
        SetFocus(c.focus ? windowof(c.focus) : nullptr);
        boxlook = {{forms[0], forms[1], forms[2]}, {}, nullptr, false, L"", L"", 0};
        msgbox_showfn = lookbox;
        run(U"r←⎕DQ'F1' 'M'");
        msgbox_showfn = saved;
        EXPECT_TRUE(holds(U"'#.M' 'MsgBtn2'≡2↑r")) << c.why;
        EXPECT_TRUE(boxlook.modal) << c.why;
        EXPECT_FALSE(modaldialog) << c.why;
        EXPECT_EQ(boxlook.owner, windowof(c.owner)) << c.why;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(boxlook.enabled[i], forms[i] == boxlook.owner) << c.why << ": F" << i + 1 << " while it shows";
            EXPECT_EQ(window_prop_get(forms[i], 43), 0) << c.why << ": F" << i + 1 << "'s kept state is gone";
        }
        EXPECT_EQ(boxlook.caption, L"Sure?");
        EXPECT_EQ(boxlook.text, L"First line\r\nsecond");
        EXPECT_EQ(boxlook.type, UINT(MB_YESNO | MB_ICONQUESTION));
        EXPECT_TRUE(IsWindowEnabled(forms[0])) << c.why;
        EXPECT_FALSE(IsWindowEnabled(forms[1])) << c.why;
        EXPECT_TRUE(IsWindowEnabled(forms[2])) << c.why;
    }
    // a No of Yes/No/Cancel is MsgBtn2, a Cancel MsgBtn3, and of OK/Cancel MsgBtn2
    EXPECT_EQ(msgbox_event(IDNO, MB_YESNOCANCEL), 62);
    EXPECT_EQ(msgbox_event(IDCANCEL, MB_YESNOCANCEL), 63);
    EXPECT_EQ(msgbox_event(IDCANCEL, MB_OKCANCEL), 62);
    EXPECT_EQ(msgbox_event(IDRETRY, MB_RETRYCANCEL), 61);
}


// ExitWindows enables the shutdown privilege before anything closes: a token
// without it (the adjustment answers ERROR_NOT_ALL_ASSIGNED) refuses, and
// the method then gives DOMAIN ERROR with the session going on.
BOOL WINAPI opentoken(HANDLE, DWORD, PHANDLE h) {
    *h = nullptr;
    return TRUE;
}
BOOL WINAPI lookupshutdown(LPCWSTR, LPCWSTR name, PLUID id) {
    id->LowPart = 19, id->HighPart = 0;
    return std::wcscmp(name, L"SeShutdownPrivilege") == 0;
}
DWORD adjustanswer;
BOOL WINAPI adjustas(HANDLE, BOOL, PTOKEN_PRIVILEGES p, DWORD, PTOKEN_PRIVILEGES, PDWORD) {
    SetLastError(adjustanswer);
    return p->PrivilegeCount == 1 && p->Privileges[0].Attributes == SE_PRIVILEGE_ENABLED;
}
int shutdowncalls;
bool refuseshutdown(uint32_t, bool now) {
    shutdowncalls += now;
    return false;
}

TEST_F(GuiWindows, ExitWindowsClosesNothingWithoutTheShutdownPrivilege) {
    adjustanswer = ERROR_NOT_ALL_ASSIGNED;
    EXPECT_FALSE(shutdownprivilege(opentoken, lookupshutdown, adjustas));
    adjustanswer = ERROR_SUCCESS;
    EXPECT_TRUE(shutdownprivilege(opentoken, lookupshutdown, adjustas));
    auto saved = guisvc.shutdown;
    guisvc.shutdown = refuseshutdown;
    shutdowncalls = 0;
    EXPECT_EQ(runquiet(U"2⎕NQ'#' 'ExitWindows' 0"), 11u);
    guisvc.shutdown = saved;
    EXPECT_EQ(shutdowncalls, 0);
    run(U"'F'⎕WC'Form'");
}

// GetTextSize measures its lines in the object's font: two lines are twice
// as high as one, the width is the widest line's.
TEST_F(GuiWindows, GetTextSizeMeasuresTheLinesOfAText) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')");
    run(U"a←2⎕NQ'F' 'GetTextSize' 'Hello'");
    run(U"b←2⎕NQ'F' 'GetTextSize' ('Hello' 'Hi')");
    run(U"c←2⎕NQ'F' 'GetTextSize' (2 5⍴'HelloHi   ')");
    EXPECT_TRUE(holds(U"(∧/a>0)∧(b≡c)∧b≡(2×1⊃a),2⊃a"));
    EXPECT_TRUE(holds(U"0 0≡2⎕NQ'F' 'GetTextSize'"));
    EXPECT_EQ(runquiet(U"2⎕NQ'F' 'GetTextSize' (2 2 2⍴'a')"), 4u);
}

// ---- the other control classes ------------------------------------------------------------------------

// The common controls, the program's own control classes and the sheets:
// each of its class, with the styles its properties ask for, and gone
// with its object.
TEST_F(GuiWindows, EveryControlClassIsMadeWithItsStyles) {
    struct Case {
        const char32_t* make;
        const char* name;
        const wchar_t* base;   // the class, null for a standard dialog's
        uint32_t mask, want;
        const char* why;
    };
    const uint32_t tree = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
    const uint32_t view = LVS_NOCOLUMNHEADER | LVS_AUTOARRANGE | LVS_NOLABELWRAP | LVS_SINGLESEL | LVS_NOSORTHEADER;
    const Case cases[] = {
        {U"'F.T1'⎕WC'TreeView'", "F.T1", L"QuorelTree", tree | WS_TABSTOP | WS_CHILD,
         TVS_EDITLABELS | WS_TABSTOP | WS_CHILD, "no buttons or lines unless asked"},
        {U"'F.T2'⎕WC'TreeView'('HasButtons' 1)('HasLines' 2)", "F.T2", L"QuorelTree", tree, tree,
         "buttons, and lines to the root"},
        {U"'F.T3'⎕WC'TreeView'('HasLines' 1)", "F.T3", L"QuorelTree", tree, TVS_HASLINES | TVS_EDITLABELS,
         "lines between the items only"},
        {U"'F.V1'⎕WC'ListView'", "F.V1", L"QuorelView", view, LVS_AUTOARRANGE | LVS_NOSORTHEADER,
         "a header, arranged, wrapped unless told"},
        {U"'F.V2'⎕WC'ListView'('Header' 0)('AutoArrange' 0)('Wrap' 0)('Style' 'Single')", "F.V2", L"QuorelView",
         view, LVS_NOCOLUMNHEADER | LVS_NOLABELWRAP | LVS_SINGLESEL | LVS_NOSORTHEADER, "none of them, one at a time"},
        {U"'F.U1'⎕WC'UpDown'", "F.U1", L"QuorelUpDown", UDS_WRAP | UDS_HORZ, UDS_WRAP, "up and down"},
        {U"'F.U2'⎕WC'UpDown'('HScroll' ¯1)", "F.U2", L"QuorelUpDown", UDS_WRAP | UDS_HORZ, UDS_WRAP | UDS_HORZ,
         "left and right"},
        {U"'F.C1'⎕WC'Calendar'('Style' 'Multi')", "F.C1", L"QuorelCalendar", MCS_MULTISELECT | MCS_DAYSTATE,
         MCS_MULTISELECT | MCS_DAYSTATE, "a range of days, some shown bold"},
        {U"'F.D1'⎕WC'DateTimePicker'('Align' 'Right')", "F.D1", L"QuorelDateTimePicker",
         DTS_RIGHTALIGN | WS_TABSTOP | DTS_TIMEFORMAT | DTS_LONGDATEFORMAT, DTS_RIGHTALIGN | WS_TABSTOP,
         "its calendar drops at the right"},
        {U"'F.D2'⎕WC'DateTimePicker'('FieldType' 'Time')", "F.D2", L"QuorelDateTimePicker",
         DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT, DTS_TIMEFORMAT, "a time"},
        {U"'F.D3'⎕WC'DateTimePicker'('FieldType' 'LongDate')", "F.D3", L"QuorelDateTimePicker",
         DTS_TIMEFORMAT | DTS_LONGDATEFORMAT | DTS_SHORTDATECENTURYFORMAT, DTS_LONGDATEFORMAT, "a long date"},
        {U"'F.D4'⎕WC'DateTimePicker'('FieldType' 'DateCentury')", "F.D4", L"QuorelDateTimePicker",
         DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT, DTS_SHORTDATECENTURYFORMAT, "a short date with its century"},
        {U"'F.X1'⎕WC'ComboEx'('Style' 'Simple')", "F.X1", L"QuorelComboEx", 3 | WS_TABSTOP, CBS_SIMPLE | WS_TABSTOP,
         "a list always shown"},
        {U"'F.K1'⎕WC'CoolBar'('Align' 'Bottom')", "F.K1", L"QuorelCoolBar",
         RBS_VARHEIGHT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_BOTTOM | WS_CHILD,
         RBS_VARHEIGHT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_BOTTOM | WS_CHILD, "bands along the bottom"},
        {U"'F.Q1'⎕WC'ToolControl'('Align' 'Left')", "F.Q1", L"QuorelCoolTool",
         TBSTYLE_FLAT | CCS_VERT | TBSTYLE_WRAPABLE | CCS_NORESIZE | TBSTYLE_TRANSPARENT,
         TBSTYLE_FLAT | CCS_VERT | TBSTYLE_WRAPABLE | CCS_NORESIZE, "buttons down the left side"},
        {U"'F.Q2'⎕WC'ToolControl'", "F.Q2", L"QuorelCoolTool", CCS_VERT | TBSTYLE_FLAT, TBSTYLE_FLAT,
         "buttons along the top"},
        {U"'F.A1'⎕WC'TabControl'", "F.A1", L"QuorelTab", TCS_TOOLTIPS | WS_CLIPCHILDREN,
         TCS_TOOLTIPS | WS_CLIPCHILDREN, "tabs with tips"},
        {U"'F.G1'⎕WC'Grid'('HScroll' ¯3)", "F.G1", L"QuorelGrid", WS_HSCROLL | WS_VSCROLL | WS_GROUP | WS_CHILD,
         WS_HSCROLL | WS_CHILD, "a bar always there, and no group"},
        {U"'F.S1'⎕WC'Spinner'", "F.S1", L"QuorelSpinner", 0xFFFF | WS_CLIPCHILDREN | WS_CHILD,
         WS_CLIPCHILDREN | WS_CHILD, "the field's own bits go to its procedure"},
        {U"'F.E1'⎕WC'ButtonEdit'", "F.E1", L"QuorelButtonEdit", 0xFFFF | WS_CLIPCHILDREN, WS_CLIPCHILDREN,
         "so do a button field's"},
        {U"'TF'⎕WC'TipField'", "TF", L"QuorelTip", WS_POPUP | WS_BORDER | WS_CHILD, WS_POPUP | WS_BORDER,
         "a pop-up of its own"},
        {U"'F.P1'⎕WC'PropertySheet'", "F.P1", nullptr, WS_CHILD, 0, "a sheet of its own"},
    };
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 400)");
    for (const Case& c : cases) {
        run(c.make);
        HWND w = windowof(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(styleof(c.name) & c.mask, c.want) << c.name << ": " << c.why;
        EXPECT_EQ(win_objectof(w), objectnamed(c.name)) << c.name << " is bound to its object";
        wchar_t got[128];
        GetClassNameW(w, got, 128);
        if (c.base) {
            const wchar_t* want = classname(c.base);
            EXPECT_EQ(std::wcscmp(got, want), 0) << c.name << "'s class";
        }
    }
    EXPECT_EQ(GetWindowLongPtrW(windowof("TF"), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetParent(windowof("F.T1")), windowof("F"));
    LRESULT ex = SendMessageW(windowof("F.V1"), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    EXPECT_EQ(ex & (LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP), LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP);
    EXPECT_TRUE(holds(U"2 0 0 1≡'F.T2' 'F.V2' 'F.V2' 'F.V1'⎕WG¨'HasLines' 'Header' 'AutoArrange' 'Wrap'"));
    EXPECT_EQ(runquiet(U"'F.T4'⎕WC'TreeView'('HasLines' 3)"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"'Time' ''≡'F.D2' 'F.D1'⎕WG¨⊂'FieldType'"));
    EXPECT_EQ(runquiet(U"'F.D5'⎕WC'DateTimePicker'('FieldType' 'Numeric')"), uint32_t(ERR_DOMAIN));
    // Each goes with its object, its window released.
    for (const Case& c : cases) {
        HWND w = windowof(c.name);
        run(U"⎕EX'" + wide(c.name) + U"'");
        EXPECT_FALSE(IsWindow(w)) << c.name;
        EXPECT_EQ(win_objectof(w), 0) << c.name << " leaves no binding";
    }
}

// Common controls older than a class needs: the Status window says which
// version it takes and the object is not made (LIMIT ERROR, no name left);
// a class the library is new enough for is made.
TEST_F(GuiWindows, ControlsTheCommonControlsAreTooOldForAreNotMade) {
    struct Case {
        int version;
        const char32_t* make;
        const char* name;
        bool made;
    };
    const Case cases[] = {
        {470, U"'F.X'⎕WC'ComboEx'", "F.X", true},          {470, U"'F.C'⎕WC'Calendar'", "F.C", true},
        {470, U"'F.K'⎕WC'CoolBar'", "F.K", false},         {470, U"'F.Q'⎕WC'ToolControl'", "F.Q", false},
        {470, U"'F.A'⎕WC'TabControl'", "F.A", false},      {469, U"'F.D'⎕WC'DateTimePicker'", "F.D", false},
        {400, U"'F.Y'⎕WC'ComboEx'", "F.Y", false},         {471, U"'F.T'⎕WC'TabControl'", "F.T", true},
    };
    run(U"'F'⎕WC'Form'");
    for (const Case& c : cases) {
        win_comctl = c.version;
        testing::internal::CaptureStderr();
        uint32_t e = runquiet(c.make);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(e, c.made ? 0u : uint32_t(ERR_LIMIT)) << c.name;
        EXPECT_EQ(said, c.made ? "" : "Version 4.71 or greater of comctl32.dll is required.\n") << c.name;
        EXPECT_EQ(objectnamed(c.name) != 0, c.made) << c.name;
    }
    win_comctl = -1;
}

// The defaults of their rectangles: an UpDown is the extent of "Default" + 10,
// a DateTimePicker 17 characters wide and as tall as a closed combo box,
// a TabControl fills its form, the bars of buttons are 30 high, a Calendar
// takes the size its month needs, a TipField none.
TEST_F(GuiWindows, TheOtherControlsTakeTheirDefaultRectangles) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 400)");
    run(U"'F.U'⎕WC'UpDown'");
    run(U"'F.D'⎕WC'DateTimePicker'");
    run(U"'F.T'⎕WC'TabControl'");
    run(U"'F.Q'⎕WC'ToolControl'");
    run(U"'F.C'⎕WC'Calendar'('Posn' 5 6)");
    run(U"'TF'⎕WC'TipField'");
    HWND form = windowof("F");
    RECT client;
    GetClientRect(form, &client);
    RECT up = textrect(form, L"Default"), w = textrect(form, L"W");
    RECT u = placeof("F.U"), d = placeof("F.D"), t = placeof("F.T"), q = placeof("F.Q"), c = placeof("F.C");
    EXPECT_EQ(u.right - u.left, up.right + 10);
    EXPECT_EQ(u.bottom - u.top, up.bottom + 10);
    EXPECT_EQ(u.left, (client.right - (up.right + 10)) / 2) << "centred";
    EXPECT_EQ(d.right - d.left, 17 * w.right) << "15 characters and a margin of two";
    EXPECT_EQ(d.left, (client.right - 17 * w.right) / 2);
    EXPECT_TRUE(EqualRect(&t, &client)) << "a TabControl fills the area";
    EXPECT_EQ(q.bottom - q.top, 30) << "one row of buttons";
    EXPECT_EQ(q.right - q.left, client.right);
    EXPECT_EQ(c.left, 6);
    EXPECT_EQ(c.top, 5);
    RECT need{};
    ASSERT_TRUE(SendMessageW(windowof("F.C"), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
    EXPECT_EQ(c.right - c.left, need.right - need.left) << "the month it shows";
    RECT tip;
    GetWindowRect(windowof("TF"), &tip);
    EXPECT_TRUE(IsRectEmpty(&tip));
}

// Size on a drop-down combo box gives its window the rows of its list
// besides; the record keeps the height asked for.
TEST_F(GuiWindows, ACombosSizeLeavesRoomForItsRows) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 400 300)");
    run(U"'F.C'⎕WC'Combo'('Items' (25⍴⊂'item'))('Rows' 10)");
    HWND cb = windowof("F.C");
    RECT w = textrect(windowof("F"), L"W");
    RECT closed;
    GetWindowRect(cb, &closed);
    int field = closed.bottom - closed.top;
    run(U"'F.C'⎕WS'Size' (" + wide(std::to_string(field).c_str()) + U" 150)");
    RECT dropped;
    SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // the list drops over the window's height below the field
    EXPECT_EQ(dropped.bottom - dropped.top, 10 * w.bottom) << "ten rows of the font";
    EXPECT_TRUE(holds(wide(std::to_string(field).c_str()) + U" 150≡'F.C'⎕WG'Size'")) << "the height asked for";
    EXPECT_TRUE(holds(U"10≡'F.C'⎕WG'Rows'")) << "the rows the window holds";
}

// OnTop keeps a Form above the others and lets it go again; Cancel is held
// by one Push button of a form at a time.
TEST_F(GuiWindows, OnTopAndCancel) {
    run(U"'F'⎕WC'Form'('OnTop' 1)");
    run(U"'G'⎕WC'Form'");
    auto topmost = [](const char* name) { return (GetWindowLongPtrW(windowof(name), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    EXPECT_TRUE(topmost("F"));
    EXPECT_FALSE(topmost("G"));
    run(U"'F'⎕WS'OnTop' 0 ⋄ 'G'⎕WS'OnTop' 1");
    EXPECT_FALSE(topmost("F"));
    EXPECT_TRUE(topmost("G"));
    EXPECT_TRUE(holds(U"0 1≡'F' 'G'⎕WG¨⊂'OnTop'"));
    run(U"'F.B1'⎕WC'Button'('Cancel' 1)");
    run(U"'F.B2'⎕WC'Button'");
    run(U"'F.C'⎕WC'Button'('Style' 'Check')('Cancel' 1)");
    run(U"'G.B'⎕WC'Button'('Cancel' 1)");
    EXPECT_TRUE(holds(U"1 0 0 1≡'F.B1' 'F.B2' 'F.C' 'G.B'⎕WG¨⊂'Cancel'")) << "a check box never has it";
    run(U"'F.B2'⎕WS'Cancel' 1");
    EXPECT_TRUE(holds(U"0 1 1≡'F.B1' 'F.B2' 'G.B'⎕WG¨⊂'Cancel'")) << "it moves within its form only";
    run(U"'F.B1'⎕WS'Cancel' 0");
    EXPECT_TRUE(holds(U"0 1≡'F.B1' 'F.B2'⎕WG¨⊂'Cancel'")) << "0 on another button leaves it";
}

// A bar with HScroll ¯1 shows its scroll buttons, marked on its window;
// the queued windows show at the settle; the saved focus comes back.
TEST_F(GuiWindows, ScrollMarksSettleAndFocus) {
    run(U"'F'⎕WC'Form'('Visible' 0)");
    run(U"'F.T'⎕WC'ToolBar'('HScroll' ¯1)");
    run(U"'F.S'⎕WC'StatusBar'");
    int32_t t = objectnamed("F.T"), st = objectnamed("F.S");
    EXPECT_EQ(window_prop_get(windowof("F.T"), WP_HBARSCROLL), 1);
    EXPECT_TRUE(bar_isshown(t, true));
    EXPECT_FALSE(bar_isshown(t, false));
    EXPECT_FALSE(bar_isshown(st, true));
    EXPECT_EQ(bar_buttonsize(st), 65);
    EXPECT_TRUE(bar_setshown(t, true, false)) << "it was shown";
    EXPECT_EQ(window_prop_get(windowof("F.T"), WP_HBARSCROLL), 0);
    // A Form's own bar starts at 1; a bar of a bar that scrolls with buttons is not set.
    run(U"'G'⎕WC'Form'('VScroll' ¯1)('Visible' 0)");
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(windowof("G"), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 1);
    // Made in one go, shown at the settle: the children, not the hidden form.
    gui_settle(0);
    run(U"'F.E'⎕WC'Edit' ⋄ 'F.B'⎕WC'Button'");
    EXPECT_EQ(gui_settlecount(), 2);
    EXPECT_FALSE(IsWindowVisible(windowof("F.B")));
    auto shown = [](const char* name) { return (GetWindowLongPtrW(windowof(name), GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown("F.E"));
    gui_settle(0);
    EXPECT_TRUE(shown("F.E"));
    EXPECT_TRUE(shown("F.B"));
    EXPECT_FALSE(shown("F"));
    EXPECT_EQ(gui_settlecount(), 0);
    // The focus saved for this thread is given back once.
    HWND e = windowof("F.E"), b = windowof("F.B");
    win_savefocus(e);
    SetFocus(b);
    EXPECT_EQ(win_restorefocus(), GetFocus() == e);
    EXPECT_FALSE(win_restorefocus()) << "forgotten once used";
    win_savefocus(e);
    run(U"⎕EX'F.E'");
    EXPECT_FALSE(win_restorefocus()) << "forgotten with its object";
}

// A bar whose contents are wider than it scrolls them with buttons of its
// own: shown while the contents do not fit, stopping at either end.
LRESULT CALLBACK countscrolls(HWND w, UINT m, WPARAM wp, LPARAM lp);
WNDPROC barproc;
int scrolls, lastcode;
LRESULT CALLBACK countscrolls(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HSCROLL) scrolls++, lastcode = LOWORD(wp);
    return CallWindowProcW(barproc, w, m, wp, lp);
}

TEST_F(GuiWindows, ABarScrollsWhatDoesNotFit) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 200 300)('Visible' 0)");
    run(U"'F.T'⎕WC'ToolBar'('HScroll' ¯2)('Size' 30 100)('Attach' 'Top' 'Left' 'Top' 'Left')");
    run(U"'F.T.A'⎕WC'Button'('Posn' 0 0)('Size' 20 80)('Attach' 'Top' 'Left' 'Top' 'Left')");
    run(U"'F.T.B'⎕WC'Button'('Posn' 0 80)('Size' 20 80)('Attach' 'Top' 'Left' 'Top' 'Left')");
    int32_t t = objectnamed("F.T");
    HWND w = windowof("F.T");
    bar_updatescroll(t);
    EXPECT_TRUE(bar_isshown(t, true)) << "160 pixels of buttons in 100";
    EXPECT_FALSE(bar_isshown(t, false));
    EXPECT_EQ(bar_position(t, true), 1);
    auto left = [](const char* name) { return placeof(name).left; };
    EXPECT_TRUE(bar_scroll(t, true, 1));
    EXPECT_GT(bar_position(t, true), 1);
    EXPECT_TRUE(bar_scroll(t, true, 2));
    int end = bar_position(t, true);
    EXPECT_EQ(left("F.T.A"), 1 - end) << "moved by as much";
    EXPECT_TRUE(bar_scroll(t, true, 2));
    EXPECT_EQ(bar_position(t, true), end) << "it stops at the end";
    EXPECT_TRUE(bar_scroll(t, true, -2));
    EXPECT_TRUE(bar_scroll(t, true, -1));
    EXPECT_EQ(bar_position(t, true), 1) << "and at the start";
    EXPECT_EQ(left("F.T.A"), 0);
    EXPECT_FALSE(bar_scroll(t, true, 3));

    // The strip at the bar's left end: hit, drawn, pressed.
    RECT win;
    GetWindowRect(w, &win);
    POINT second{win.left + 16 + 8, (win.top + win.bottom) / 2};
    EXPECT_TRUE(bar_hittest(t, second));
    EXPECT_FALSE(bar_hittest(t, POINT{win.left + 90, second.y}));
    EXPECT_TRUE(bar_click(t, second, true));
    barproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countscrolls)));
    scrolls = 0;
    PostMessageW(w, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(bar_click(t, second, false));
    EXPECT_EQ(scrolls, 1) << "one scroll for a press let go at once";
    EXPECT_EQ(lastcode, SB_LINEUP) << "the second button steps a line back";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), countscrolls) << "its procedure back";
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barproc));
    int width = win.right - win.left, height = win.bottom - win.top;
    HDC wdc = GetWindowDC(w), dc = CreateCompatibleDC(wdc);
    HBITMAP bm = CreateCompatibleBitmap(wdc, width, height);
    HGDIOBJ was = SelectObject(dc, bm);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    bar_paintbuttons(t, dc);
    EXPECT_EQ(GetPixel(dc, 4, height / 2 - 5), GetSysColor(COLOR_BTNFACE)) << "a button's face";
    EXPECT_EQ(GetPixel(dc, 80, height / 2), RGB(0, 0, 0)) << "nothing beyond it";
    SelectObject(dc, was);
    DeleteObject(bm);
    DeleteDC(dc);
    ReleaseDC(w, wdc);

    // Widened until all fits, it shows no buttons.
    run(U"'F.T'⎕WS'Size' 30 200");
    bar_updatescroll(t);
    EXPECT_FALSE(bar_isshown(t, true));
}

// A Splitter is a thin window across the middle of what the docked bars
// leave of its form; a second one splits the pane right of (or below) the first.
TEST_F(GuiWindows, ASplitterCrossesTheFreeArea) {
    run(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 300 401)('Visible' 0)");
    HWND form = windowof("F");
    RECT client;
    GetClientRect(form, &client);
    run(U"'F.V'⎕WC'Splitter'('Style' 'Vert')");
    int32_t v = objectnamed("F.V");
    HWND vw = win_splitterwindow(v);
    ASSERT_NE(vw, nullptr);
    EXPECT_EQ(win_objectof(vw), v);
    wchar_t got[128];
    GetClassNameW(vw, got, 128);
    EXPECT_EQ(std::wcscmp(got, classname(L"QuorelSplitter")), 0);
    auto place = [form](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT a = place(vw);
    // the middle of a 3-pixel strip across the middle, halvings truncated
    EXPECT_EQ(a.left, (2 * ((client.right - 3) / 2) + 3) / 2 - 1) << "the middle";
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.bottom, client.bottom) << "top to bottom";
    // Across what a bottom StatusBar leaves.
    run(U"'F.S'⎕WC'StatusBar'");
    run(U"'F.H'⎕WC'Splitter'('Style' 'Horz')");
    RECT bar = placeof("F.S"), h = place(win_splitterwindow(objectnamed("F.H")));
    EXPECT_EQ(h.top, (2 * ((bar.top - 3) / 2) + 3) / 2 - 1) << "the middle of the area above the bar";
    EXPECT_EQ(h.left, a.right) << "across the pane right of the first bar";
    EXPECT_EQ(h.right, client.right);
    run(U"⎕EX'F.V'");
    EXPECT_FALSE(IsWindow(vw));
}

// The character screen's window: one SM object lives at a time.
TEST_F(GuiWindows, ANewSMTakesThePlaceOfTheOld) {
    ASSERT_TRUE(registermainclasses());
    run(U"'F'⎕WC'Form'");
    run(U"'F.S1'⎕WC'SM'('Border' 1)");
    HWND s1 = windowof("F.S1");
    ASSERT_NE(s1, nullptr);
    wchar_t got[128];
    GetClassNameW(s1, got, 128);
    EXPECT_EQ(std::wcscmp(got, classname(L"QuorelSMObj")), 0);
    EXPECT_EQ(styleof("F.S1") & (WS_CHILD | WS_BORDER | WS_TABSTOP), uint32_t(WS_CHILD | WS_BORDER | WS_TABSTOP));
    run(U"'F.S2'⎕WC'SM'");
    EXPECT_NE(windowof("F.S2"), nullptr);
    EXPECT_FALSE(IsWindow(s1)) << "the first has gone";
    EXPECT_EQ(objectnamed("F.S1"), 0);
}

// ⎕DQ keeps the window that had the focus when it began and gives the focus
// back to it: at the end of the callback that ran the ⎕DQ, or at the next
// settle after a ⎕DQ of the session.  A Windows timer moves the focus into
// the form waited on and closes it; a window left waiting for the
// focus from before does not take it when the ⎕DQ begins.
struct FocusLook {
    HWND until;         // the timer acts once this window is disabled (null: at once)
    HWND moveto;        // where it puts the focus
    HWND close;         // the window it closes
    HWND seen, moved;   // the focus when it acted, and after the move
};
FocusLook focuslook;
void CALLBACK focustimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (focuslook.until && IsWindowEnabled(focuslook.until)) return;
    KillTimer(nullptr, id);
    focuslook.seen = GetFocus();
    SetFocus(focuslook.moveto);
    focuslook.moved = GetFocus();
    PostMessageW(focuslook.close, WM_CLOSE, 0, 0);
}

TEST_F(GuiWindows, ADqGivesTheFocusBackToTheWindowThatHadItWhenItBegan) {
    defn_init();   // ⎕FX of the callback
    run(U"'A'⎕WC'Form'('Event' 'Close' 1) ⋄ 'A.E1'⎕WC'Edit'('Posn' 5 5) ⋄ 'A.E2'⎕WC'Edit'('Posn' 40 5)");
    run(U"'A.B'⎕WC'Button'('Posn' 70 5)('Event' 'Select' 'dialog')");
    run(U"'D'⎕WC'Form' ⋄ 'D.E'⎕WC'Edit'");
    run(U"⎕FX'dialog m' '⎕DQ''D''' '⎕NQ''A'' ''Close'''");
    gui_settle(0);
    HWND e1 = windowof("A.E1"), e2 = windowof("A.E2"), de = windowof("D.E");
    SetFocus(e1);
    ASSERT_EQ(GetFocus(), e1);
    gui_pump = [](bool) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    };
    // A callback's ⎕DQ on a second form (the first one disabled meanwhile):
    // the focus comes back once the callback has run.
    focuslook = {windowof("A"), de, windowof("D"), nullptr, nullptr};
    SetTimer(nullptr, 0, 5, focustimer);
    run(U"⎕NQ'A.B' 'Select' ⋄ r←⎕DQ'A'");
    EXPECT_EQ(focuslook.moved, de) << "the timer ran inside the callback's ⎕DQ";
    EXPECT_EQ(GetFocus(), e1);
    // A ⎕DQ of the session: back at the next settle, once.
    run(U"'D'⎕WC'Form'('Event' 'Close' 1) ⋄ 'D.E'⎕WC'Edit'");
    gui_settle(0);
    de = windowof("D.E");
    SetFocus(e1);
    win_savefocus(e2);
    focuslook = {nullptr, de, windowof("D"), nullptr, nullptr};
    SetTimer(nullptr, 0, 5, focustimer);
    run(U"r←⎕DQ'D'");
    gui_pump = nullptr;
    EXPECT_EQ(focuslook.seen, windowof("D")) << "the ⎕DQ gave D the focus, not the window waiting from before";
    EXPECT_EQ(focuslook.moved, de);
    EXPECT_EQ(GetFocus(), de);
    gui_settle(1);
    EXPECT_EQ(GetFocus(), e1);
    EXPECT_FALSE(win_restorefocus());
}

// With the windows themed, the first settle opens the "WINDOW" theme data
// and keeps it: no settle then brings the focus window's form to the top,
// though the focus still goes back to the window waiting for it; unthemed,
// the settle brings that form to the top.
int themeopens;
BOOL WINAPI themedyes() { return TRUE; }
BOOL WINAPI themedno() { return FALSE; }
HANDLE WINAPI openwindowtheme(HWND, LPCWSTR cls) {
    themeopens++;
    return std::wcscmp(cls, L"WINDOW") == 0 ? reinterpret_cast<HANDLE>(uintptr_t(1)) : nullptr;
}

TEST_F(GuiWindows, WithThemesOnASettleLeavesTheOrderOfTheWindows) {
    run(U"'F1'⎕WC'Form' ⋄ 'F1.E'⎕WC'Edit' ⋄ 'F2'⎕WC'Form' ⋄ 'F2.E'⎕WC'Edit'");
    gui_settle(0);
    HWND f1 = windowof("F1"), f2 = windowof("F2"), e1 = windowof("F1.E"), e2 = windowof("F2.E");
    auto above = [](HWND a, HWND b) {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w == a || w == b) return w == a;
        return false;
    };
    SetFocus(e1);
    SetWindowPos(f2, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(above(f2, f1));
    ThemeCalls saved = win_themecalls;
    HANDLE kept = win_windowtheme;
    win_windowtheme = nullptr;
    win_themecalls = {themedyes, openwindowtheme};
    themeopens = 0;
    for (int i = 0; i < 2; i++) {
        gui_settle(1);
        EXPECT_EQ(themeopens, 1) << "opened at the first settle, kept";
        EXPECT_TRUE(above(f2, f1)) << "settle " << i;
    }
    SetFocus(e2);
    win_savefocus(e1);
    gui_settle(1);
    EXPECT_EQ(GetFocus(), e1);
    EXPECT_TRUE(above(f2, f1));
    // unthemed: the focus window's form comes to the top
    win_windowtheme = nullptr;
    win_themecalls = {themedno, openwindowtheme};
    gui_settle(1);
    EXPECT_EQ(themeopens, 1);
    EXPECT_TRUE(above(f1, f2));
    win_themecalls = saved;
    win_windowtheme = kept;
}

// Twenty-four objects queued: the list grows by ten at a time and settles
// all of them.
TEST_F(GuiWindows, TheSettleListGrowsByTen) {
    gui_settle(0);
    run(U"'F'⎕WC'Form'('Visible' 0)");
    gui_settle(0);
    for (int i = 1; i <= 24; i++) run(U"'F.B" + wide(std::to_string(i).c_str()) + U"'⎕WC'Button'");
    EXPECT_EQ(gui_settlecount(), 24);
    EXPECT_EQ(gui_settlecapacity(), 30);
    gui_settle(0);
    EXPECT_EQ(gui_settlecapacity(), 0);
    EXPECT_TRUE(GetWindowLongPtrW(windowof("F.B24"), GWL_STYLE) & WS_VISIBLE);
    // Objects made and destroyed without a settle leave no entries behind.
    for (int i = 0; i < 30; i++) run(U"'F.X'⎕WC'Button' ⋄ ⎕EX'F.X'");
    EXPECT_LE(gui_settlecapacity(), 10);
}

// ---- resource objects ----------------------------------------------------------------------------------

// Cursor and Icon objects load their files; a Form shows its CursorObj; an
// ImageList takes the icons and cursors made in it; a Metafile without a
// file is an empty recording; a file that cannot be read makes nothing.
TEST_F(GuiWindows, ResourceObjectsHoldTheirHandles) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string cur = std::string(dir) + "quorel_test.cur", ico = std::string(dir) + "quorel_test.ico";
    // a cursor file of the system's cursor size, which it is loaded at
    ASSERT_TRUE(writeiconfile(cur.c_str(), true, 0xFF0000FFu, 32));
    ASSERT_TRUE(writeiconfile(ico.c_str(), false, 0xFF00FF00u));
    run(U"'C'⎕WC'Cursor'('File' '" + wide(cur.c_str()) + U"')");
    run(U"'I'⎕WC'Icon'('File' '" + wide(ico.c_str()) + U"')");
    run(U"'F'⎕WC'Form'('CursorObj' C)");
    auto handle = [](const char* name, int at) { return recget<HANDLE>(guirec(objectnamed(name)), at); };
    auto cursor = static_cast<HCURSOR>(handle("C", RR_FIRST));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon) << "a cursor";
    EXPECT_EQ(info.xHotspot, 7u);
    EXPECT_EQ(info.yHotspot, 3u);
    DeleteObject(info.hbmColor), DeleteObject(info.hbmMask);
    ASSERT_TRUE(GetIconInfo(static_cast<HICON>(handle("I", RR_FIRST)), &info));
    EXPECT_TRUE(info.fIcon) << "an icon";
    DeleteObject(info.hbmColor), DeleteObject(info.hbmMask);
    EXPECT_EQ(win_cursor(objectnamed("F"), HTCLIENT), cursor) << "the Form's cursor is the object's";

    run(U"'L'⎕WC'ImageList'('Size' 16 16)");
    run(U"'L.I'⎕WC'Icon'('File' '" + wide(ico.c_str()) + U"')");
    run(U"'L.C'⎕WC'Cursor'('File' '" + wide(cur.c_str()) + U"')");
    auto list = static_cast<HIMAGELIST>(handle("L", RR_IMAGELIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2) << "both went into the list";
    run(U"'M'⎕WC'ImageList'('Size' 20 24)");
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(static_cast<HIMAGELIST>(handle("M", RR_IMAGELIST)), &cx, &cy));
    EXPECT_EQ(cx, 24) << "Size is height, width";
    EXPECT_EQ(cy, 20);
    EXPECT_TRUE(holds(U"20 24≡'M'⎕WG'Size'"));
    run(U"'MF'⎕WC'Metafile'('Size' 100 200)");
    EXPECT_NE(handle("MF", RR_METAFILE), nullptr);

    EXPECT_EQ(runquiet(U"'X'⎕WC'Cursor'('File' 'no such file.cur')"), 102u) << "FILE ERROR";
    EXPECT_EQ(objectnamed("X"), 0) << "no object is left";
    EXPECT_EQ(runquiet(U"'X'⎕WC'Icon'"), 0u) << "nothing to load: an Icon with no image yet";
    EXPECT_EQ(recget<HANDLE>(guirec(objectnamed("X")), RR_FIRST), nullptr);
    // A cursor goes with its object.
    run(U"⎕EX'C'");
    EXPECT_FALSE(GetIconInfo(cursor, &info));
    std::remove(cur.c_str());
    std::remove(ico.c_str());
}

// A Cursor given by name shows over the forms that name it, whether it was
// made before or after the name was given, and not once it has gone.
TEST_F(GuiWindows, ACursorGivenByNameShowsOverTheFormsThatNameIt) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string cur = std::string(dir) + "quorel_named.cur";
    ASSERT_TRUE(writeiconfile(cur.c_str(), true, 0xFF0000FFu));
    run(U"'F'⎕WC'Form'('CursorObj' 'C')");
    EXPECT_EQ(win_cursor(objectnamed("F"), HTCLIENT), nullptr) << "no such Cursor yet";
    run(U"'C'⎕WC'Cursor'('File' '" + wide(cur.c_str()) + U"')");
    auto cursor = recget<HCURSOR>(guirec(objectnamed("C")), RR_FIRST);
    ASSERT_NE(cursor, nullptr);
    run(U"'G'⎕WC'Form'('Cursor' '#.C')");
    EXPECT_EQ(win_cursor(objectnamed("F"), HTCLIENT), cursor) << "made after the name was given";
    EXPECT_EQ(win_cursor(objectnamed("G"), HTCLIENT), cursor) << "made before";
    run(U"⎕EX'C'");
    EXPECT_EQ(win_cursor(objectnamed("F"), HTCLIENT), nullptr) << "gone with its object";
    std::remove(cur.c_str());
}

}  // namespace
