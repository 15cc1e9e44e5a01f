// The development tools' resource library under Wine: every template, menu
// and picture the tools load by name is in it with the control and command
// numbers their code uses, and pop-up menus come from it before the
// program's own copies.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reslib_win32.h"
#include "tools/devframe_win32.h"

namespace {

// ---- dialog templates ------------------------------------------------------------------------

const WORD* skipsz(const WORD* p) {
    if (*p == 0xFFFF) return p + 2;
    while (*p) p++;
    return p + 1;
}

// The named extended dialog template; null when the module has none.
const WORD* dialogtemplate(HMODULE m, const wchar_t* name) {
    HRSRC r = m ? FindResourceW(m, name, RT_DIALOG) : nullptr;
    auto* p = r ? static_cast<const WORD*>(LockResource(LoadResource(m, r))) : nullptr;
    return p && p[0] == 1 && p[1] == 0xFFFF ? p : nullptr;
}

// The control ids of an extended dialog template; empty without one.
std::set<int> dialogids(HMODULE m, const wchar_t* name) {
    std::set<int> ids;
    const WORD* p = dialogtemplate(m, name);
    if (!p) return ids;
    DWORD style = *reinterpret_cast<const DWORD*>(p + 6);
    WORD count = p[8];
    const WORD* q = skipsz(skipsz(skipsz(p + 13)));  // menu, class, title
    if (style & (DS_SETFONT | DS_SHELLFONT)) q = skipsz(q + 3);
    for (WORD i = 0; i < count; i++) {
        q = reinterpret_cast<const WORD*>((reinterpret_cast<uintptr_t>(q) + 3) & ~uintptr_t(3));
        ids.insert(int(*reinterpret_cast<const int32_t*>(q + 10)));
        q = skipsz(skipsz(q + 12));  // class, title
        q = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(q + 1) + *q);
    }
    return ids;
}

std::string missing(const std::set<int>& have, const std::vector<int>& want) {
    std::string out;
    for (int id : want)
        if (!have.count(id)) out += std::to_string(id) + " ";
    return out;
}

struct Template {
    const char* name;
    std::vector<int> ids;
};

class ResLibDialog : public ::testing::TestWithParam<Template> {};

TEST_P(ResLibDialog, CarriesTheControlsItsCodeUses) {
    HMODULE lib = reslib_built();
    ASSERT_NE(lib, nullptr);
    std::string n = GetParam().name;
    std::wstring name(n.begin(), n.end());
    ASSERT_NE(dialogtemplate(lib, name.c_str()), nullptr) << "no extended template " << n;
    EXPECT_EQ(missing(dialogids(lib, name.c_str()), GetParam().ids), "") << n;
}

// Templates whose code makes all their controls are listed without ids.
const Template templates[] = {
    {"TARGET", {100, 101, 1, 2}},
    {"CONFIRM", {100, 101, 102, 103, 104, 201, 202, 203, 1, 2, 3}},
    {"COLOURS", {}},
    {"SearchOptions", {100,  102, 4100, 202, 204, 216, 208, 16584, 4,   8,   16,  512, 201, 232, 456, 103,
                       1224, 712, 264,  328, 104, 106, 110, 111,   114, 115, 2248, 107, 108, 118, 119}},
    {"SPYMESSAGES", {848, 849, 850, 851, 852, 871, 513, 514, 516, 520, 528, 544, 592, 853, 854,
                     855, 856, 857, 864, 865, 866, 867, 868, 870}},
    {"SPYOBJECTS", {513, 514, 516, 520, 528, 592, 853, 854, 855, 856, 857, 869, 870}},
    {"WINDOWTYPES", {3, 4, 5, 6, 1, 2}},
    {"WINDOWSELECT", {869, 1, 2}},
    {"PRINTINGMESG", {1, 2}},
    {"PROPERTIES", {100, 101, 102, 103, 104, 105, 106, 112, 113, 114, 115, 120, 300, 1105, 1106}},
    {"DISPVALUE", {102, 200, 201}},
    {"EVENTS", {}},
    {"MONITOR", {}},
    {"OLEFN", {350}},
    {"ENUM", {350}},
    {"MAPNAMES", {1, 2, 100}},
};
#define EXPORTPAGE(name)                                                                                        \
    Template {                                                                                                  \
        name, { 408, 409, 410, 411, 413, 450, 451, 452, 453, 455, 456, 457, 458, 459, 460, 470, 471, 472, 473 } \
    }
const Template exportpages[] = {EXPORTPAGE("OLEEVENTS"), EXPORTPAGE("OLEFNS"), EXPORTPAGE("OLEVARS"),
                                EXPORTPAGE("XOLEFN"),    EXPORTPAGE("XOLEVAR"), EXPORTPAGE("NETEVENTS"),
                                EXPORTPAGE("NETFNS"),    EXPORTPAGE("NETVARS"), EXPORTPAGE("XNETFN"),
                                EXPORTPAGE("XNETVAR")};
#undef EXPORTPAGE

std::string templatename(const ::testing::TestParamInfo<Template>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Tools, ResLibDialog, ::testing::ValuesIn(templates), templatename);
INSTANTIATE_TEST_SUITE_P(ObjectProperties, ResLibDialog, ::testing::ValuesIn(exportpages), templatename);

// The configuration dialog's pages by mode: together they hold a control for
// every setting of their sheet, the page-specific controls on their page.
std::set<int> pageids(const std::vector<const wchar_t*>& pages) {
    std::set<int> all;
    for (const wchar_t* p : pages) {
        EXPECT_NE(dialogtemplate(reslib_built(), p), nullptr) << "page missing: " << std::wstring(p);
        std::set<int> ids = dialogids(reslib_built(), p);
        all.insert(ids.begin(), ids.end());
    }
    return all;
}

TEST(ResLibPages, TheGeneralPagesHoldEverySettingsControl) {
    ASSERT_NE(reslib_built(), nullptr);
    std::set<int> ids = pageids({L"General", L"UnicodeKeyboard", L"SPECIALKEYS", L"SAVEDRESPONSES", L"Workspace",
                                 L"HELP", L"Windows", L"Session", L"Tracer", L"Intellisense", L"Vesk", L"UCMD",
                                 L"OBJECTSYNTAX"});
    const std::vector<int> settings = {
        213, 125, 162, 127, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144,
        149, 151, 152, 150, 160, 145, 147, 148, 167, 224, 225, 121, 178, 179, 420, 421, 422, 450, 800, 801,
        802, 803, 452, 180, 161, 165, 163, 164, 170, 171, 172, 173, 221, 176, 175, 182, 177, 181, 200, 201,
        202, 214, 203, 212, 166, 204, 211, 216, 217, 207, 208, 209, 215, 210, 168, 61632, 61631, 61634, 128, 220,
        400, 401, 402, 403, 404, 405, 406, 413, 407, 408, 409, 410, 411, 412, 414, 510, 512, 513, 514, 511,
        305, 300, 306, 301, 302, 303, 304, 223, 522, 521, 601, 600, 602, 603, 700, 702, 810, 811, 226, 227};
    EXPECT_EQ(missing(ids, settings), "");
    // the keyboard shortcuts, saved responses, APL labels and .NET text
    EXPECT_EQ(missing(ids, {500, 520, 199, 701, 703}), "");
    EXPECT_EQ(missing(dialogids(reslib_built(), L"SPECIALKEYS"), {500}), "");
    EXPECT_EQ(missing(dialogids(reslib_built(), L"SAVEDRESPONSES"), {520, 521, 522}), "");
}

TEST(ResLibPages, EachPrintSheetHoldsThePrintingControls) {
    ASSERT_NE(reslib_built(), nullptr);
    const std::vector<int> printing = {240, 286, 287, 243, 246, 267, 249, 251, 253, 255, 256, 257, 268, 276, 258,
                                       259, 260, 261, 262, 263, 245, 247, 280, 281, 282, 283, 284, 285, 274, 269,
                                       273, 264, 265, 266};
    struct Sheet {
        const char* mode;
        std::vector<const wchar_t*> pages;
        std::vector<int> extra;
    } sheets[] = {
        {"explorer print", {L"Printp1", L"Margins", L"Headfooter", L"Printexplorer"}, {270, 272}},
        {"object print", {L"Printnorm", L"Printp1", L"Margins", L"Headfooter"}, {270, 272}},
        {"session print", {L"Printsession", L"Printp1", L"Margins", L"Headfooter"}, {270, 271, 272}},
        {"print configuration", {L"Printp1", L"Margins", L"Headfooter", L"Printsetup"}, {}},
    };
    for (const Sheet& s : sheets) {
        std::set<int> ids = pageids(s.pages);
        EXPECT_EQ(missing(ids, printing), "") << s.mode;
        EXPECT_EQ(missing(ids, s.extra), "") << s.mode;
    }
}

TEST(ResLibPages, MapNamesIsAlsoInTheProgram) {
    std::string p = QUOREL_PROGRAM;
    HMODULE exe = LoadLibraryExW((L"Z:" + std::wstring(p.begin(), p.end())).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(missing(dialogids(exe, L"MAPNAMES"), {1, 2, 100}), "");
    EXPECT_EQ(dialogtemplate(exe, L"COLOURS"), nullptr) << "the others are the library's alone";
    FreeLibrary(exe);
}

// ---- menus -----------------------------------------------------------------------------------

void menuids(HMENU m, std::set<int>* out) {
    for (int i = 0, n = GetMenuItemCount(m); i < n; i++) {
        if (HMENU sub = GetSubMenu(m, i))
            menuids(sub, out);
        else if (!(GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_SEPARATOR))
            out->insert(int(GetMenuItemID(m, i)));
    }
}

struct Menu {
    const char* name;
    const wchar_t* resource;
    int submenu;  // the submenu that holds the ids, -1: anywhere in the menu
    std::vector<int> ids;
};

class ResLibMenu : public ::testing::TestWithParam<Menu> {};

TEST_P(ResLibMenu, CarriesTheCommandsItsWindowHandles) {
    ASSERT_NE(reslib_built(), nullptr);
    HMENU menu = LoadMenuW(reslib_built(), GetParam().resource);
    ASSERT_NE(menu, nullptr);
    std::set<int> ids;
    if (GetParam().submenu < 0) {
        menuids(menu, &ids);
    } else {
        HMENU sub = GetSubMenu(menu, GetParam().submenu);
        ASSERT_NE(sub, nullptr);
        menuids(sub, &ids);
    }
    EXPECT_EQ(missing(ids, GetParam().ids), "");
    DestroyMenu(menu);
}

const Menu menus[] = {
    {"StatusMenu", L"StatusMenu", 1, {2, 3, 4, 8, 16, 32}},
    {"DebuggerMenu",
     L"DebuggerMenu",
     -1,
     {61572, 61573, 61574, 61575, 61584, 61585, 61586, 61621, 61622, 61624, 61625, 61627}},
    {"DebuggerThreadsPopup",
     L"DebuggerThreadsPopup",
     0,
     {61619, 61620, 61621, 61622, 61623, 61624, 61625, 61627, 61628, 61629}},
    {"SpyMenu", L"SpyMenu", -1, {10, 11, 12, 13, 14, 15, 769, 770, 772, 872, 873, 880, 1024, 1033}},
    // the caption names the mode from the first submenu
    {"SpyMenuModes", L"SpyMenu", 0, {769, 770, 772}},
    {"SpyPopup", L"SpyPopup", 0, {1536, 1537, 1538, 1539, 1540, 1541}},
    {"WSViewPopup", L"WSViewPopup", 0, {11, 12, 13, 14, 18, 21, 31, 32}},
    {"WSlistDrag", L"WSlistDrag", 0, {13, 14, 34}},
    {"FindObjectsMenuBar",
     MAKEINTRESOURCEW(1205),
     -1,
     {1, 11, 12, 13, 14, 21, 31, 32, 36, 37, 150, 151, 152, 501, 502, 503, 504, 505, 506, 507, 508, 520, 521, 800}},
    {"FindObjectsResults", MAKEINTRESOURCEW(1210), 0, {11, 12, 13, 14, 21, 36}},
    // Insert Item: 256 plus the member kind
    {"OOViewPopup", L"OOViewPopup", 0, {256 + 50, 256 + 52, 256 + 54, 256 + 56, 256 + 60, 256 + 61, 256 + 255}},
    {"PropsPopup", L"PropsPopup", 0, {21}},
    {"MetaViewPopup", L"MetaViewPopup", 0, {256, 257}},
    {"LanguageBarPopup", L"LanguageBarPopup", 0, {100, 101, 103, 104, 105}},
    {"OlePopup", L"OlePopup", 0, {400, 401, 402, 403, 404, 405, 406, 407}},
};
INSTANTIATE_TEST_SUITE_P(Tools, ResLibMenu, ::testing::ValuesIn(menus),
                         [](const ::testing::TestParamInfo<Menu>& i) { return std::string(i.param.name); });

// ---- pictures --------------------------------------------------------------------------------

struct Dib {
    const BITMAPINFOHEADER* head = nullptr;
    const RGBQUAD* palette = nullptr;
    const BYTE* bits = nullptr;
    int stride = 0;
    int index(int x, int y) const {  // y from the bottom row
        BYTE b = bits[y * stride + (head->biBitCount == 8 ? x : x / 2)];
        return head->biBitCount == 8 ? b : x % 2 ? b & 15 : b >> 4;
    }
    COLORREF colour(int i) const { return RGB(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue); }
};

Dib dibof(const wchar_t* name) {
    Dib d;
    HMODULE lib = reslib_built();
    HRSRC r = lib ? FindResourceW(lib, name, RT_BITMAP) : nullptr;
    if (!r) return d;
    d.head = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(lib, r)));
    int colours = d.head->biClrUsed ? int(d.head->biClrUsed) : d.head->biBitCount <= 8 ? 1 << d.head->biBitCount : 0;
    d.palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(d.head) + d.head->biSize);
    d.bits = reinterpret_cast<const BYTE*>(d.palette + colours);
    d.stride = int((d.head->biWidth * d.head->biBitCount + 31) / 32 * 4);
    return d;
}

struct Sample {
    const char* tab;
    const wchar_t* picture;
    const wchar_t* map;
    std::vector<COLORREF> keys;
};

class ResLibSample : public ::testing::TestWithParam<Sample> {};

// Each element of the tab is painted in its key colour in the map, and the
// picture paints it with the same palette entry, which recolouring rewrites.
TEST_P(ResLibSample, PaintsEveryElementInItsKeyColourWithTheMapsIndices) {
    Dib pic = dibof(GetParam().picture), map = dibof(GetParam().map);
    ASSERT_NE(pic.head, nullptr);
    ASSERT_NE(map.head, nullptr);
    for (const Dib* d : {&pic, &map}) {
        EXPECT_TRUE(d->head->biBitCount == 4 || d->head->biBitCount == 8);
        EXPECT_EQ(d->head->biCompression, DWORD(BI_RGB));
    }
    ASSERT_EQ(pic.head->biWidth, map.head->biWidth);
    ASSERT_EQ(pic.head->biHeight, map.head->biHeight);
    std::set<COLORREF> painted;
    int disagree = 0;
    for (int y = 0; y < map.head->biHeight; y++)
        for (int x = 0; x < map.head->biWidth; x++) {
            COLORREF c = map.colour(map.index(x, y));
            painted.insert(c);
            for (COLORREF k : GetParam().keys)
                if (c == k && pic.index(x, y) != map.index(x, y)) disagree++;
        }
    for (COLORREF k : GetParam().keys)
        EXPECT_TRUE(painted.count(k)) << std::hex << "key colour " << k << " not painted";
    EXPECT_EQ(disagree, 0);
}

const Sample samples[] = {
    {"Syntax",
     L"BM_SYNTAX",
     L"BM_SYNTAX",
     {RGB(255, 0, 0),     RGB(192, 0, 0),     RGB(128, 128, 0),   RGB(64, 64, 0),     RGB(255, 255, 0),
      RGB(192, 192, 0),   RGB(255, 0, 255),   RGB(192, 0, 192),   RGB(128, 128, 128), RGB(64, 64, 64),
      RGB(0, 255, 255),   RGB(0, 192, 192),   RGB(0, 255, 0),     RGB(0, 192, 0),     RGB(0, 0, 255),
      RGB(0, 0, 192),     RGB(0, 128, 0),     RGB(0, 64, 0),      RGB(0, 0, 128),     RGB(0, 0, 64),
      RGB(0, 128, 128),   RGB(0, 64, 64),     RGB(128, 0, 0),     RGB(64, 0, 0),      RGB(128, 0, 128),
      RGB(64, 0, 64),     RGB(160, 160, 160), RGB(32, 32, 32),    RGB(160, 160, 0),   RGB(32, 32, 0),
      RGB(0, 160, 160),   RGB(0, 32, 32),     RGB(160, 0, 160),   RGB(32, 0, 32),     RGB(255, 255, 192),
      RGB(192, 192, 128), RGB(192, 255, 255), RGB(128, 192, 192), RGB(96, 0, 0),      RGB(0, 96, 0),
      RGB(255, 255, 255)}},
    {"Variables",
     L"BM_VARS",
     L"BM_VARS",
     {RGB(128, 0, 0), RGB(255, 0, 0), RGB(0, 0, 128), RGB(0, 255, 0), RGB(128, 128, 0), RGB(255, 255, 0),
      RGB(0, 128, 0), RGB(0, 0, 255), RGB(0, 128, 128), RGB(255, 0, 255), RGB(128, 0, 128), RGB(0, 255, 255),
      RGB(128, 128, 255), RGB(255, 128, 128)}},
    {"Session",
     L"BM_SESSION",
     L"BM_SESSION",
     {RGB(128, 0, 0), RGB(255, 0, 0), RGB(0, 0, 128), RGB(0, 255, 0), RGB(128, 128, 0), RGB(255, 255, 0),
      RGB(0, 128, 0), RGB(0, 0, 255), RGB(0, 128, 128), RGB(255, 0, 255)}},
    {"Status", L"BM_STATUS", L"BM_STATUSM", {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}},
};
INSTANTIATE_TEST_SUITE_P(ColourDialog, ResLibSample, ::testing::ValuesIn(samples),
                         [](const ::testing::TestParamInfo<Sample>& i) { return std::string(i.param.tab); });

TEST(ResLibStrips, TheMemberListAndExplorerStripsHold22SquareImages) {
    for (const wchar_t* name : {L"CLASSES", L"EXPLORER"}) {
        Dib d = dibof(name);
        ASSERT_NE(d.head, nullptr);
        EXPECT_EQ(d.head->biWidth, 22 * d.head->biHeight);
        EXPECT_EQ(d.head->biHeight, 16);
    }
}

// ---- pop-up menus by name --------------------------------------------------------------------

// While a pop-up menu is open: its command ids are noted, then keys choose
// the item `pick` places down (0: the menu is closed with nothing chosen).
std::set<int> popupseen_ids;
int popuppick, popupticks;
void CALLBACK choosepopup(HWND, UINT, UINT_PTR id, DWORD) {
    HWND p = FindWindowW(L"#32768", nullptr);
    if (!p || !IsWindowVisible(p)) {
        if (++popupticks > 200) KillTimer(nullptr, id);
        return;
    }
    KillTimer(nullptr, id);
    popupseen_ids.clear();
    if (HMENU m = reinterpret_cast<HMENU>(SendMessageW(p, MN_GETHMENU, 0, 0))) menuids(m, &popupseen_ids);
    if (!popuppick) {
        EndMenu();
        return;
    }
    for (int i = 0; i < popuppick; i++) PostMessageW(p, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(p, WM_KEYDOWN, VK_RETURN, 0);
}
void openwith(int pick) {
    popuppick = pick;
    popupticks = 0;
    popupseen_ids.clear();
    SetTimer(nullptr, 0, 20, choosepopup);
}

std::vector<WPARAM> commands;
LRESULT CALLBACK recordproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) commands.push_back(wp);
    return DefWindowProcW(w, m, wp, lp);
}

class PopupMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(reslib_built(), nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorelPopupOwner";
        RegisterClassW(&wc);
        owner = CreateWindowExW(0, L"QuorelPopupOwner", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        SetForegroundWindow(owner);
        commands.clear();
    }
    void TearDown() override { DestroyWindow(owner); }
    void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    HWND owner = nullptr;
};

TEST_F(PopupMenus, AMenuNeitherModuleHasIsNotShown) {
    ResLibraryAs lib(reslib_built());
    EXPECT_EQ(showpopup_cmd(owner, L"NoSuchMenu", 100, 100), -1);
    EXPECT_EQ(showpopup(owner, L"NoSuchMenu", 100, 100), -1);
    // the library's own menus are gone with the library
    ResLibraryAs none(nullptr);
    EXPECT_EQ(showpopup_cmd(owner, L"StatusMenu", 100, 100), -1);
    EXPECT_EQ(showpopup_cmd(owner, MAKEINTRESOURCEW(1210), 100, 100), -1);
}

TEST_F(PopupMenus, TheChosenCommandIsReturnedOrSent) {
    ResLibraryAs lib(reslib_built());
    openwith(2);
    EXPECT_EQ(showpopup_cmd(owner, L"WSlistDrag", 100, 100), 14) << "the second item, copy";
    EXPECT_EQ(popupseen_ids, (std::set<int>{13, 14, 34})) << "its first submenu shown";
    pump();
    EXPECT_TRUE(commands.empty()) << "returned, not sent";

    openwith(0);
    EXPECT_EQ(showpopup_cmd(owner, L"WSlistDrag", 100, 100), 0) << "nothing chosen";

    openwith(1);
    EXPECT_NE(showpopup(owner, MAKEINTRESOURCEW(1210), 100, 100), 0);
    pump();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0]), 11) << "the first item reached the window";
}

TEST_F(PopupMenus, TheLibraryComesFirstThenTheProgram) {
    ResLibraryAs lib(reslib_built());
    HMODULE own = GetModuleHandleW(nullptr);
    // both have MAPNAMES; only the program has the hot key field's menu
    EXPECT_EQ(resmodule(L"MAPNAMES", RT_DIALOG), reslib_built());
    EXPECT_EQ(resmodule(L"HOTKEYPOPUP", RT_MENU), own);
    EXPECT_EQ(resmodule(L"NoSuchMenu", RT_MENU), nullptr);
    openwith(1);
    EXPECT_EQ(showpopup_cmd(owner, L"HOTKEYPOPUP", 100, 100), 777) << "the program's copy serves";
    {
        ResLibraryAs none(nullptr);
        EXPECT_EQ(resmodule(L"MAPNAMES", RT_DIALOG), own);
    }
    EXPECT_EQ(resmodule(L"MAPNAMES", RT_DIALOG), reslib_built());
}

}  // namespace
