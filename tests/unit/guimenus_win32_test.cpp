// Menus of GUI objects on live windows: entries at the places their Posn
// asks for, states that follow the properties, choices by the keyboard and
// by accelerators as Select events, DropDown, popups, owner-drawn sizes,
// mnemonics, moving past separators and the trimmed system menu.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guiclass.h"
#include "guiwinfixture.h"
#include "ole/ctlid.h"
#include "winshell/winmenu.h"
#include "winshell/winmenuobj.h"
#include "winshell/winpaint.h"

namespace {

// Keys typed once a menu loop has opened (the keys that open it are handled
// while ⎕DQ runs); a loop still open after half a second is ended.
std::vector<INPUT> inmenu;
int menuticks;
bool menuseen;
void CALLBACK typeinmenu(HWND w, UINT, UINT_PTR id, DWORD) {
    HWND p = FindWindowW(L"#32768", nullptr);
    bool open = p && IsWindowVisible(p);
    // once the loop waits for input
    menuseen |= open && menuloopwindow;
    if (open && menuloopwindow && !inmenu.empty()) {
        SendInput(UINT(inmenu.size()), inmenu.data(), sizeof(INPUT));
        inmenu.clear();
    }
    if (++menuticks > 25) {
        if (open) EndMenu();
        KillTimer(w, id);
    }
}

class GuiMenus : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
    }
    static void run(const std::u32string& line) { GuiFixture::run(line); }
    static HMENU menuof(const char* name) { return menu_handle(objectnamed(name)); }
    // The texts of a menu's entries in their order.
    static std::string entries(HMENU m) {
        std::string s;
        for (int i = 0; i < GetMenuItemCount(m); i++) {
            wchar_t t[64] = {};
            GetMenuStringW(m, UINT(i), t, 64, MF_BYPOSITION);
            if (i) s += ' ';
            for (wchar_t* p = t; *p; p++) s += char(*p);
        }
        return s;
    }
    // What the system holds for entry pos of menu m, the fields of mask filled.
    static MENUITEMINFOW iteminfo(HMENU m, int pos, UINT mask) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = mask;
        GetMenuItemInfoW(m, UINT(pos), TRUE, &mi);
        return mi;
    }
    static void pump(DWORD ms = 80) { win_pump(ms); }
    // Keys typed in one go, each with its modifiers (2 Ctrl, 4 Alt) held.
    struct Key {
        WORD vk;
        int mods;
    };
    static std::vector<INPUT> keyinput(const std::vector<Key>& keys) {
        std::vector<INPUT> in;
        for (const Key& k : keys) {
            addmods(&in, k.mods, false);
            addkey(&in, k.vk, false);
            addkey(&in, k.vk, true);
            addmods(&in, k.mods, true);
        }
        return in;
    }
    static void type(std::initializer_list<Key> keys) {
        std::vector<INPUT> in = keyinput(keys);
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        pump();
    }
    // Keys typed once the menu that line (else the queued input) opens is
    // open, and the events of the choice made there dispatched.
    static void choose(const std::vector<Key>& keys, const std::u32string& line = U"") {
        inmenu = keyinput(keys);
        menuticks = 0;
        menuseen = false;
        HWND sink = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        SetTimer(sink, 1, 20, typeinmenu);
        if (line.empty()) dispatch();
        else run(line);
        dispatch();
        DestroyWindow(sink);
        inmenu.clear();
    }
    // The events queued so far dispatched by a wait on F that ends at its Close.
    static void dispatch() {
        pump();
        run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
        pump();
    }
    // F with a menu bar: File (Open, Save) and Edit.
    static void menus(const std::u32string& open = U"") {
        run(U"'F'⎕WC'Form' 'Menus' (10 10) (200 300) ('Coord' 'Pixel') ('Event' 'Close' 1)");
        run(U"'F.MB'⎕WC'MenuBar'");
        run(U"'F.MB.FILE'⎕WC'Menu' '&File'");
        run(U"'F.MB.FILE.OPEN'⎕WC'MenuItem' '&Open'" + open);
        run(U"'F.MB.FILE.SAVE'⎕WC'MenuItem' '&Save'");
        run(U"'F.MB.EDIT'⎕WC'Menu' '&Edit'");
    }
    static void saveimage(const char* tag) {
        if (HWND f = windowof("F")) win_saveimage(f, (std::string("guimenus-") + tag + ".bmp").c_str());
    }
};

struct PlaceCase {
    const char* what;
    const char32_t* line;
    const char* order;       // the entries of File afterwards
    const char32_t* posns;   // what the entries' Posn read
};

TEST_F(GuiMenus, EntriesGoWhereTheirPosnSaysAndTheirSiblingsMakeRoom) {
    const PlaceCase cases[] = {
        {"without Posn at the end", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X'", "&Open &Save X", U"1 2 3"},
        {"Posn 1 first, the others one on", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ('Posn' 1)", "X &Open &Save", U"2 3 1"},
        {"Posn 0 first", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ('Posn' 0)", "X &Open &Save", U"2 3 1"},
        {"Posn beyond the entries at the end", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ('Posn' 9)", "&Open &Save X", U"1 2 3"},
        {"a move to the front", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ⋄ 'F.MB.FILE.X'⎕WS'Posn' 1", "X &Open &Save",
         U"2 3 1"},
        {"a move to the middle", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ('Posn' 1) ⋄ 'F.MB.FILE.X'⎕WS'Posn' 2",
         "&Open X &Save", U"1 3 2"},
        {"a deleted entry closes the gap", U"'F.MB.FILE.X'⎕WC'MenuItem' 'X' ('Posn' 1) ⋄ ⎕EX'F.MB.FILE.OPEN'",
         "X &Save", U"2 1"},
    };
    for (const PlaceCase& c : cases) {
        menus();
        run(c.line);
        EXPECT_EQ(entries(menuof("F.MB.FILE")), c.order) << c.what;
        // the entries there are, Open first unless it went
        EXPECT_TRUE(holds(U"(" + std::u32string(c.posns) +
                          U")≡∊{⍵⎕WG'Posn'}¨'F.MB.FILE.'∘,¨(0=⎕NC'F.MB.FILE.OPEN')↓'OPEN' 'SAVE' 'X'"))
            << c.what;
        EXPECT_EQ(entries(GetMenu(windowof("F"))), "&File &Edit") << c.what;
        // the objects are listed in the menu's order
        EXPECT_TRUE(holds(U"(⎕WN'F.MB.FILE')≡'F.MB.FILE.'∘,¨{⍵[⍋∊{('F.MB.FILE.',⍵)⎕WG'Posn'}¨⍵]}(0=⎕NC'F.MB.FILE.OPEN')↓'OPEN' 'SAVE' 'X'")) << c.what;
        if (HasFailure()) run(U"⎕←⎕WN'F.MB.FILE'");
        run(U"⎕EX'F'");
    }
}

TEST_F(GuiMenus, AVertSeparatorStartsAColumnUntilItGoes) {
    menus();
    HMENU file = menuof("F.MB.FILE");
    auto breaks = [&](int pos) { return (iteminfo(file, pos, MIIM_FTYPE).fType & MFT_MENUBARBREAK) != 0; };
    run(U"'F.MB.FILE.V'⎕WC'Separator' ('Style' 'Vert') ('Posn' 2)");
    EXPECT_TRUE(holds(U"2 3≡{⍵⎕WG'Posn'}¨'F.MB.FILE.V' 'F.MB.FILE.SAVE'"));
    EXPECT_FALSE(breaks(0));
    EXPECT_TRUE(breaks(2)) << "the entry after it begins a column";
    run(U"'F.MB.FILE.V'⎕WS'Posn' 1");
    EXPECT_TRUE(breaks(1)) << "moved before Open, which now begins the column";
    EXPECT_FALSE(breaks(2)) << "Save has lost its break";
    run(U"⎕EX'F.MB.FILE.V'");
    EXPECT_EQ(entries(file), "&Open &Save");
    EXPECT_FALSE(breaks(0)) << "the break goes with it";
    EXPECT_FALSE(breaks(1));
}

TEST_F(GuiMenus, CheckedActiveAndCaptionReachTheEntries) {
    menus();
    HMENU file = menuof("F.MB.FILE");
    auto state = [&](const char* name) {
        return GetMenuState(file, UINT(guictlid(objectnamed(name))), MF_BYCOMMAND);
    };
    run(U"'F.MB.FILE.OPEN'⎕WS'Checked' 1");
    EXPECT_TRUE(state("F.MB.FILE.OPEN") & MF_CHECKED);
    run(U"'F.MB.FILE.OPEN'⎕WS'Checked' 0");
    EXPECT_FALSE(state("F.MB.FILE.OPEN") & MF_CHECKED);
    run(U"'F.MB.FILE.SAVE'⎕WS'Active' 0");
    EXPECT_TRUE(state("F.MB.FILE.SAVE") & MF_GRAYED);
    EXPECT_TRUE(holds(U"0≡'F.MB.FILE.SAVE'⎕WG'Active'"));
    run(U"'F.MB.FILE.SAVE'⎕WS'Active' 1");
    EXPECT_FALSE(state("F.MB.FILE.SAVE") & MF_GRAYED);
    run(U"'F.MB.FILE.SAVE'⎕WS'Caption' 'Save &as'");
    EXPECT_EQ(entries(file), "&Open Save &as");
    // radio items: one of a run is checked, a Separator ends the run
    run(U"'F.MB.EDIT.A'⎕WC'MenuItem' 'A' ('Style' 'Radio')");
    run(U"'F.MB.EDIT.B'⎕WC'MenuItem' 'B' ('Style' 'Radio')");
    run(U"'F.MB.EDIT.S'⎕WC'Separator'");
    run(U"'F.MB.EDIT.C'⎕WC'MenuItem' 'C' ('Style' 'Radio') ('Checked' 1)");
    run(U"'F.MB.EDIT.A'⎕WS'Checked' 1 ⋄ 'F.MB.EDIT.B'⎕WS'Checked' 1");
    EXPECT_TRUE(holds(U"0 1 1≡{⍵⎕WG'Checked'}¨'F.MB.EDIT.A' 'F.MB.EDIT.B' 'F.MB.EDIT.C'"));
    HMENU edit = menuof("F.MB.EDIT");
    EXPECT_FALSE(GetMenuState(edit, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(edit, 2, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(GuiMenus, AnItemChosenByTheKeyboardOrByItsAcceleratorIsSelected) {
    // each item's callback notes the item and the event
    run(U"⎕FX'onopen m' 'sel,←⊂''open''(2⊃m)'");
    run(U"⎕FX'onsave m' 'sel,←⊂''save''(2⊃m)'");
    run(U"⎕FX'ondrop m' 'drop,←⊂2⊃m'");
    run(U"sel←drop←⍬");
    menus(U" ('Event' 'Select' 'onopen') ('Accelerator' (79 2))");
    run(U"'F.MB.FILE'⎕WS'Event' 'DropDown' 'ondrop'");
    run(U"'F.MB.FILE.SAVE'⎕WS'Accelerator' (83 4)");
    run(U"'F.MB.FILE.SAVE'⎕WS'Event' 'Select' 'onsave'");
    run(U"'F.E'⎕WC'Edit' '' (10 10) (24 100)");
    showform("F");
    // Alt+F opens the menu loop
    struct AccelCase {
        const char* what;
        Key key;
        const char32_t* selected;
    };
    const AccelCase cases[] = {
        {"Ctrl+O in the Edit", {'O', 2}, U",⊂'open' 'Select'"},
        {"Alt+S, given by ⎕WS, in the Edit", {'S', 4}, U",⊂'save' 'Select'"},
        {"O alone is typed", {'O', 0}, U"⍬"},
    };
    for (const AccelCase& c : cases) {
        run(U"sel←⍬");
        SetFocus(windowof("F.E"));
        type({c.key});
        dispatch();
        EXPECT_TRUE(holds(U"sel≡" + std::u32string(c.selected))) << c.what;
        if (HasFailure()) run(U"⎕←sel");
        EXPECT_EQ(GetWindowTextLengthW(windowof("F.E")), c.key.mods ? 0 : 1) << c.what;
    }
    // Alt+F opens File, whose DropDown runs at once, and O chooses Open (whose
    // identifier is IDOK's); Down and Enter choose Save (IDCANCEL's)
    struct MenuKeyCase {
        const char* what;
        std::vector<Key> keys;
        const char32_t* selected;
    };
    const MenuKeyCase menucases[] = {
        {"O", {{'O', 0}}, U",⊂'open' 'Select'"},
        {"Down, Enter", {{VK_DOWN, 0}, {VK_RETURN, 0}}, U",⊂'save' 'Select'"},
        {"Esc, Esc", {{VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, U"⍬"},
    };
    for (const MenuKeyCase& c : menucases) {
        run(U"sel←drop←⍬");
        SetFocus(windowof("F"));
        type({{'F', 4}});
        choose(c.keys);
        EXPECT_TRUE(menuseen) << c.what << ": Alt+F opens the menu";
        EXPECT_TRUE(holds(U"drop≡,⊂'DropDown'")) << c.what;
        EXPECT_TRUE(holds(U"sel≡" + std::u32string(c.selected))) << c.what;
        EXPECT_EQ(menuloopwindow, nullptr) << c.what << ": the menu loop is over";
        if (HasFailure()) saveimage("altkey");
    }
    // an inactive item's accelerator does nothing
    run(U"sel←⍬ ⋄ 'F.MB.FILE.OPEN'⎕WS'Active' 0");
    type({{'O', 2}});
    dispatch();
    EXPECT_TRUE(holds(U"sel≡⍬"));
    EXPECT_EQ(accelkey(windowof("F.E"), VK_CONTROL, 2), 0) << "a modifier is never an accelerator";
}

TEST_F(GuiMenus, APopupOpensWhereItsPosnSaysOrAtTheCursor) {
    run(U"'F'⎕WC'Form' 'Popup' (10 10) (200 300) ('Coord' 'Pixel')");
    run(U"⎕FX'ondrop m' 'drop,←⊂2⊃m'");
    run(U"drop←⍬");
    run(U"'F.P'⎕WC'Menu' ('Event' 'DropDown' 'ondrop')");
    run(U"'F.P.A'⎕WC'MenuItem' 'Alpha'");
    showform("F");
    SetCursorPos(150, 120);
    for (int given = 0; given < 2; given++) {
        if (given) run(U"'F.P'⎕WS'Posn' 30 40");
        popupseen = RECT{};
        UINT_PTR t = SetTimer(nullptr, 0, 30, closepopup);
        popupmenu(objectnamed("F.P"));
        KillTimer(nullptr, t);
        POINT want{150, 120};
        if (given) {
            want = {40, 30};
            ClientToScreen(windowof("F"), &want);
        }
        EXPECT_NEAR(popupseen.left, want.x, 3) << (given ? "at its Posn" : "at the cursor");
        EXPECT_NEAR(popupseen.top, want.y, 3) << (given ? "at its Posn" : "at the cursor");
        POINT c;
        GetCursorPos(&c);
        EXPECT_EQ(c.x, 150) << "the cursor goes back";
    }
    EXPECT_TRUE(holds(U"drop≡'DropDown' 'DropDown'")) << "DropDown each time it opens";
}

TEST_F(GuiMenus, AWaitOnAMenuShowsItAsAPopupAndItsChoiceIsSelected) {
    run(U"⎕FX'onpick m' 'sel,←⊂2⊃m'");
    run(U"sel←⍬");
    run(U"'F'⎕WC'Form' 'Popup' (10 10) (200 300) ('Coord' 'Pixel') ('Event' 'Close' 1)");
    run(U"'F.P'⎕WC'Menu'");
    run(U"'F.P.A'⎕WC'MenuItem' 'Alpha' ('Event' 'Select' 'onpick')");
    showform("F");
    choose({{VK_DOWN, 0}, {VK_RETURN, 0}}, U"⎕DQ'F.P'");
    EXPECT_TRUE(menuseen) << "the popup opened";
    EXPECT_TRUE(holds(U"sel≡,⊂'Select'"));
}

TEST_F(GuiMenus, AnOwnerDrawnEntryIsMeasuredByItsFont) {
    menus();
    run(U"'F.MB.FILE.BIG'⎕WC'MenuItem' 'Big' ('Font' 'Courier New')");
    run(U"'F.MB.FILE.RED'⎕WC'MenuItem' 'Red' ('BCol' 255 0 0)");
    run(U"'F.MB.FILE.S'⎕WC'Separator'");
    HMENU file = menuof("F.MB.FILE");
    // one entry drawn by its own look makes the whole popup owner-drawn
    for (int i = 0; i < GetMenuItemCount(file); i++)
        EXPECT_TRUE(GetMenuState(file, UINT(i), MF_BYPOSITION) & MF_OWNERDRAW) << i;
    HWND f = windowof("F");
    auto measure = [&](const char* name) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemData = ULONG_PTR(objectnamed(name));
        EXPECT_EQ(menu_measure(f, &m), 1);
        return m;
    };
    LOGFONTW lf{};
    GetObjectW(menufont(), sizeof lf, &lf);
    wcscpy(lf.lfFaceName, L"Courier New");
    HFONT cn = CreateFontIndirectW(&lf);
    HDC dc = GetDC(f);
    HGDIOBJ was = SelectObject(dc, cn);
    SIZE e;
    GetTextExtentPoint32W(dc, L"Big", 3, &e);
    SelectObject(dc, was);
    ReleaseDC(f, dc);
    DeleteObject(cn);
    EXPECT_EQ(measure("F.MB.FILE.BIG").itemHeight, UINT(e.cy * 1.4)) << "its own font: 1.4 times its text";
    EXPECT_EQ(measure("F.MB.FILE.RED").itemHeight, UINT(GetSystemMetrics(SM_CYMENU) + 2)) << "the menu font";
    MEASUREITEMSTRUCT s = measure("F.MB.FILE.S");
    EXPECT_EQ(s.itemWidth, 10u);
    EXPECT_EQ(s.itemHeight, 9u);
    // drawn on a bitmap: the red entry's background is its BCol
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{{sizeof(BITMAPINFOHEADER), 60, 20, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits;
    HBITMAP bm = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bm);
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.hDC = mem;
    d.rcItem = {0, 0, 60, 20};
    d.itemData = ULONG_PTR(objectnamed("F.MB.FILE.RED"));
    menuitem_draw(&d);
    EXPECT_EQ(GetPixel(mem, 58, 2), RGB(255, 0, 0));
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}

// An entry of a popup with an ImageIndex shows that image of its Menu's
// ImageListObj: the first list's normally, the second's highlighted, the
// third's disabled; the system leaves the drawing to the menu's owner.
TEST_F(GuiMenus, AnEntryWithAnImageIndexShowsItsMenusImageForItsState) {
    run(U"⎕IO←0");
    const char32_t* lists[] = {U"RED", U"GREEN", U"BLUE"};
    const char32_t* colours[] = {U"255 0 0", U"0 255 0", U"0 0 255"};
    for (int i = 0; i < 3; i++) {
        run(U"'" + std::u32string(lists[i]) + U"'⎕WC'ImageList' ('Size' 16 16)");
        run(U"'" + std::u32string(lists[i]) + U".B'⎕WC'Bitmap' ('CBits' (16 16⍴256⊥" + colours[i] + U"))");
    }
    menus();
    run(U"'F.MB.FILE'⎕WS'ImageListObj' ('RED' 'GREEN' 'BLUE')");
    run(U"'F.MB.FILE.PIC'⎕WC'MenuItem' 'Pic' ('ImageIndex' 0)");
    run(U"'F.MB.FILE.SUB'⎕WC'Menu' 'Sub'");
    EXPECT_TRUE(holds(U"0≡'F.MB.FILE.PIC'⎕WG'ImageIndex'"));
    EXPECT_TRUE(holds(U"¯1≡'F.MB.FILE.OPEN'⎕WG'ImageIndex'")) << "none given";
    EXPECT_TRUE(holds(U"'RED' 'GREEN' 'BLUE'≡'F.MB.FILE'⎕WG'ImageListObj'"));
    run(U"⎕IO←1");
    EXPECT_TRUE(holds(U"1≡'F.MB.FILE.PIC'⎕WG'ImageIndex'")) << "read back in the origin of the reading";
    HMENU file = menuof("F.MB.FILE");
    auto hbmp = [&](int pos) { return iteminfo(file, pos, MIIM_BITMAP).hbmpItem; };
    EXPECT_EQ(hbmp(2), HBMMENU_CALLBACK) << "Pic, third";
    EXPECT_EQ(hbmp(0), nullptr) << "Open has no image";
    int32_t pic = objectnamed("F.MB.FILE.PIC"), sub = objectnamed("F.MB.FILE.SUB");
    EXPECT_EQ(menu_objfromdraw(UINT_PTR(guictlid(pic)), file), pic);
    EXPECT_EQ(menu_objfromdraw(reinterpret_cast<UINT_PTR>(menuof("F.MB.FILE.SUB")), file), sub);
    EXPECT_EQ(menu_objfromdraw(UINT_PTR(guictlid(pic)), menuof("F.MB.EDIT")), 0) << "not an entry of Edit";
    struct DrawCase {
        const char* what;
        const char* entry;
        UINT state;
        COLORREF seen;
    };
    const DrawCase cases[] = {
        {"normal: the first list", "F.MB.FILE.PIC", 0, RGB(255, 0, 0)},
        {"highlighted: the second", "F.MB.FILE.PIC", ODS_SELECTED, RGB(0, 255, 0)},
        {"disabled: the third", "F.MB.FILE.PIC", ODS_DISABLED | ODS_SELECTED, RGB(0, 0, 255)},
        {"no ImageIndex: nothing", "F.MB.FILE.OPEN", 0, RGB(255, 255, 255)},
    };
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{{sizeof(BITMAPINFOHEADER), 20, 20, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits;
    HBITMAP bm = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bm);
    for (const DrawCase& c : cases) {
        RECT all{0, 0, 20, 20};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_MENU;
        d.itemID = UINT(guictlid(objectnamed(c.entry)));
        d.itemState = c.state;
        d.hwndItem = reinterpret_cast<HWND>(file);
        d.hDC = mem;
        d.rcItem = {2, 2, 18, 18};
        menuitem_draw(&d);
        EXPECT_EQ(GetPixel(mem, 8, 8), c.seen) << c.what;
        EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255)) << c.what << ": drawn from the rectangle's corner";
    }
    // the images' size is what the system makes room for
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = UINT(guictlid(pic));
    menu_measure(windowof("F"), &m);
    EXPECT_EQ(m.itemWidth, 16u);
    EXPECT_EQ(m.itemHeight, 16u);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    // an ImageIndex taken away takes the image with it; a move keeps it
    run(U"'F.MB.FILE.PIC'⎕WS'Posn' 1");
    EXPECT_EQ(hbmp(0), HBMMENU_CALLBACK) << "moved first";
    run(U"'F.MB.FILE.PIC'⎕WS'ImageIndex' 0");
    EXPECT_EQ(hbmp(0), nullptr);
    EXPECT_EQ(runquiet(U"'F.MB.FILE'⎕WS'ImageListObj' ('RED' 'GREEN' 'BLUE' 'RED')"), uint32_t(ERR_LENGTH));
    EXPECT_EQ(runquiet(U"'F.MB.FILE'⎕WS'ImageListObj' 42"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"'RED' 'GREEN' 'BLUE'≡'F.MB.FILE'⎕WG'ImageListObj'")) << "kept after the refusals";
    run(U"⎕EX'F' 'RED' 'GREEN' 'BLUE'");
}

struct MnemonicCase {
    const char* what;
    wchar_t typed;
    bool popup;
    LRESULT answer;
};

TEST_F(GuiMenus, AMnemonicExecutesAnEntryOrClosesTheLoopForAToolButton) {
    menus();
    run(U"'F.TC'⎕WC'ToolControl'");
    HWND tc = windowof("F.TC");
    ASSERT_NE(tc, nullptr);
    SendMessageW(tc, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    INT_PTR label = SendMessageW(tc, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(L"&Tools\0"));
    TBBUTTON b{I_IMAGENONE, 901, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, label};
    SendMessageW(tc, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
    const MnemonicCase cases[] = {
        {"an item's letter in a popup", L's', true, MAKELRESULT(1, MNC_EXECUTE)},
        {"lower or upper case alike", L'O', true, MAKELRESULT(0, MNC_EXECUTE)},
        {"no item's letter", L'z', true, 0},
        {"a tool button's letter on the bar", L't', false, MAKELRESULT(0, MNC_CLOSE)},
        {"no button's letter", L'q', false, 0},
    };
    int32_t f = objectnamed("F");
    for (const MnemonicCase& c : cases)
        EXPECT_EQ(menuchar(f, c.typed, c.popup ? MF_POPUP : 0, c.popup ? menuof("F.MB.FILE") : GetMenu(windowof("F"))),
                  c.answer)
            << c.what;
}

struct SkipCase {
    const char* what;
    const char* from;    // the entry highlighted before (empty: none)
    const char* sep;     // the separator highlighted now
    UINT key;            // the key posted to the menu window (0: none)
};

TEST_F(GuiMenus, KeyboardMovementPassesSeparatorsButStopsAtTheEnds) {
    menus();
    run(U"'F.MB.EDIT.TOP'⎕WC'Separator' ('BCol' 0 0 255)");
    run(U"'F.MB.EDIT.A'⎕WC'MenuItem' 'A'");
    run(U"'F.MB.EDIT.MID'⎕WC'Separator'");
    run(U"'F.MB.EDIT.B'⎕WC'MenuItem' 'B'");
    run(U"'F.MB.EDIT.END'⎕WC'Separator'");
    const SkipCase cases[] = {
        {"down over a middle separator", "F.MB.EDIT.A", "F.MB.EDIT.MID", VK_DOWN},
        {"up over a middle separator", "F.MB.EDIT.B", "F.MB.EDIT.MID", VK_UP},
        {"up onto the first entry stops", "F.MB.EDIT.A", "F.MB.EDIT.TOP", 0},
        {"down onto the last entry stops", "F.MB.EDIT.B", "F.MB.EDIT.END", 0},
        {"from another menu down onto the last stops", "F.MB.FILE.OPEN", "F.MB.EDIT.END", 0},
        {"from another menu down onto the first", "F.MB.FILE.OPEN", "F.MB.EDIT.TOP", VK_DOWN},
    };
    HWND sink = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    menuloopwindow = sink;
    for (const SkipCase& c : cases) {
        MSG m;
        while (PeekMessageW(&m, sink, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        }
        menu_skipseparator(objectnamed(c.from));
        menu_skipseparator(objectnamed(c.sep));
        UINT got = PeekMessageW(&m, sink, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) ? UINT(m.wParam) : 0;
        EXPECT_EQ(got, c.key) << c.what;
    }
    menuloopwindow = nullptr;
    DestroyWindow(sink);
}

TEST_F(GuiMenus, AnMdiFrameShowsTheMenuBarOfItsActiveChildElseItsOwn) {
    run(U"'F'⎕WC'Form' 'Frame' ('Coord' 'RealPixel') ('Size' 300 400)");
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu' 'Frame'");
    run(U"'F.MDI'⎕WC'MDIClient'");
    run(U"'F.MDI.A'⎕WC'SubForm' ('Coord' 'RealPixel') ('Posn' 10 10) ('Size' 100 150)");
    run(U"'F.MDI.A.MB'⎕WC'MenuBar' ⋄ 'F.MDI.A.MB.M'⎕WC'Menu' 'Child A'");
    run(U"'F.MDI.B'⎕WC'SubForm' ('Coord' 'RealPixel') ('Posn' 40 40) ('Size' 100 150)");
    HWND frame = windowof("F"), client = windowof("F.MDI");
    ASSERT_TRUE(frame && client);
    auto activate = [&](const char* child) {
        SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(windowof(child)), 0);
        return entries(GetMenu(frame));
    };
    EXPECT_EQ(activate("F.MDI.A"), "Child A") << "a child with a menu bar";
    EXPECT_EQ(activate("F.MDI.B"), "Frame") << "a child without one";
    EXPECT_EQ(activate("F.MDI.A"), "Child A") << "back again";
}

TEST_F(GuiMenus, TheHighlightedEntryShowsItsHintUntilTheMenuCloses) {
    menus(U" ('Hint' 'Opens a file')");
    run(U"'F.L'⎕WC'Label' '' (150 10) (20 200) ⋄ 'F'⎕WS'HintObj' 'F.L'");
    HWND f = windowof("F");
    HMENU file = menuof("F.MB.FILE");
    UINT open = UINT(guictlid(objectnamed("F.MB.FILE.OPEN"))), save = UINT(guictlid(objectnamed("F.MB.FILE.SAVE")));
    struct HintCase {
        const char* what;
        WPARAM wp;
        LPARAM lp;
        const char32_t* shown;
    };
    const HintCase cases[] = {
        {"an item", MAKEWPARAM(open, MF_HILITE), LPARAM(file), U"Opens a file"},
        {"an item without a hint", MAKEWPARAM(save, MF_HILITE), LPARAM(file), U""},
        {"an item again", MAKEWPARAM(open, MF_HILITE), LPARAM(file), U"Opens a file"},
        {"the menu closed", MAKEWPARAM(0, 0xFFFF), 0, U""},
    };
    for (const HintCase& c : cases) {
        SendMessageW(f, WM_MENUSELECT, c.wp, c.lp);
        EXPECT_TRUE(holds(U"(,'" + std::u32string(c.shown) + U"')≡,'F.L'⎕WG'Caption'")) << c.what;
    }
}

struct SysMenuCase {
    const char* what;
    const char32_t* props;
    bool minimize, maximize, restore, move, size;
};

TEST_F(GuiMenus, TheSystemMenuKeepsWhatTheFormCanDo) {
    const SysMenuCase cases[] = {
        {"everything", U"", true, true, true, true, true},
        {"no maximise button", U"('MaxButton' 0)", true, false, true, true, true},
        {"no border buttons", U"('MaxButton' 0) ('MinButton' 0)", false, false, false, true, true},
        {"maximise without minimise", U"('MinButton' 0)", false, true, true, true, true},
        {"fixed in place and size", U"('Moveable' 0) ('Sizeable' 0)", true, true, true, false, false},
    };
    for (const SysMenuCase& c : cases) {
        run(U"'F'⎕WC'Form' 'Sys' " + std::u32string(c.props));
        HWND w = windowof("F");
        trimsysmenu(w, objectnamed("F"));
        HMENU m = GetSystemMenu(w, FALSE);
        auto has = [&](UINT id) { return GetMenuState(m, id, MF_BYCOMMAND) != UINT(-1); };
        EXPECT_EQ(has(SC_MINIMIZE), c.minimize) << c.what;
        EXPECT_EQ(has(SC_MAXIMIZE), c.maximize) << c.what;
        EXPECT_EQ(has(SC_RESTORE), c.restore) << c.what;
        EXPECT_EQ(has(SC_MOVE), c.move) << c.what;
        EXPECT_EQ(has(SC_SIZE), c.size) << c.what;
        EXPECT_TRUE(has(SC_CLOSE)) << c.what;
        run(U"⎕EX'F'");
    }
}

}  // namespace
