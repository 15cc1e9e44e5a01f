// Refactor on live windows: Refactor as Method's "MAPNAMES" dialog of the
// resource library over a prepared selection shows its title, buttons and
// read-only call field in their places (its image kept), OK takes the call
// field's text and Cancel leaves the state; the editor menu's Refactor items
// follow the section around the cursor, and Add text as Property goes in
// through the editor's command.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/devwin.h"
#include "editfixture.h"
#include "exec/idioms.h"
#include "exec/scan.h"
#include "guiwinsetup.h"
#include "reslib_win32.h"
#include "sysfns/quadsym.h"
#include "tools/dpi.h"
#include "tools/refactor.h"
#include "tools/refactor_win32.h"

namespace {

// What the dialog showed, read by a thread timer inside its modal loop.
struct Seen {
    HWND dialog = nullptr;
    std::wstring title, ok, cancel, call;
    LONG callstyle = 0;
    RECT client{}, okrect{}, cancelrect{}, callrect{};
    bool image = false;
    const wchar_t* typed = nullptr;   // put into the call field before the button
    int button = IDOK;
    int ticks = 0;
};
Seen seen;

std::wstring text(HWND w) {
    wchar_t t[1100];
    GetWindowTextW(w, t, 1100);
    return t;
}
RECT inclient(HWND d, int id) {
    RECT r{};
    HWND c = GetDlgItem(d, id);
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

BOOL CALLBACK finddialog(HWND w, LPARAM) {
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w) || text(w) != L"Refactor as Method") return TRUE;
    seen.dialog = w;
    return FALSE;
}

void CALLBACK readdialog(HWND, UINT, UINT_PTR id, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), finddialog, 0);
    HWND d = seen.dialog;
    // read once it has been shown and painted a while
    if (!d || ++seen.ticks < 4) return;
    KillTimer(nullptr, id);
    seen.title = text(d);
    seen.ok = text(GetDlgItem(d, IDOK));
    seen.cancel = text(GetDlgItem(d, IDCANCEL));
    seen.call = text(GetDlgItem(d, 100));
    seen.callstyle = GetWindowLongW(GetDlgItem(d, 100), GWL_STYLE);
    GetClientRect(d, &seen.client);
    seen.okrect = inclient(d, IDOK);
    seen.cancelrect = inclient(d, IDCANCEL);
    seen.callrect = inclient(d, 100);
    seen.image = win_saveimage(d, "refactor.bmp", true);
    if (seen.typed) SetDlgItemTextW(d, 100, seen.typed);
    PostMessageW(d, WM_COMMAND, MAKEWPARAM(seen.button, BN_CLICKED), 0);
}

std::u32string text32(W t) {
    std::u32string s;
    for (UW i = 0, n = isref(t) ? pocketcount(P(t)) : 0; i < n; i++) s += char32_t(charat(P(t), i));
    return s;
}

class RefactorWindows : public EditFixture {
protected:
    static void SetUpTestSuite() {
        sysnameinit();
        cskw_init();
        idiomtrie_build();
    }
    void SetUp() override {
        EditFixture::SetUp();
        ASSERT_NE(reslib_built(), nullptr);
        lib = new ResLibraryAs(reslib_built());
        seen = Seen{};
        savedsvc = devwinsvc;
    }
    void TearDown() override {
        if (begun) refactor_end(&st);
        devwinsvc = savedsvc;
        delete lib;
        EditFixture::TearDown();
    }
    // The state of the selected lines, prepared as Refactor as Method does.
    void prepare(const std::u32string& line) {
        run(U"zzsel←,⊂,'" + line + U"'");
        refactor_begin(&st, symget(look(u"zzsel")));
        begun = true;
        refactor_prepare(&st);
    }
    bool rundialog() {
        SetTimer(nullptr, 0, 50, readdialog);
        return refactor_dialog(nullptr, &st);
    }
    ResLibraryAs* lib = nullptr;
    DevWindowService savedsvc;
    RefactorState st{};
    bool begun = false;
};

std::string boxtext(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string boxtext(const RefactorBox& b) { return boxtext(RECT{b.left, b.top, b.right, b.bottom}); }

TEST_F(RefactorWindows, TheDialogShowsTheCallAndOKTakesTheFieldsText) {
    prepare(U"z←x+y");
    seen.typed = L"q←get_y x";
    EXPECT_TRUE(rundialog());
    ASSERT_NE(seen.dialog, nullptr) << "the dialog was shown";
    EXPECT_EQ(seen.title, L"Refactor as Method");
    EXPECT_EQ(seen.ok, L"&OK");
    EXPECT_EQ(seen.cancel, L"&Cancel");
    EXPECT_EQ(seen.call, L" y ←get_y x ");
    EXPECT_TRUE(seen.callstyle & ES_READONLY);
    EXPECT_TRUE(seen.image) << "refactor.bmp kept";
    const RefactorLayout l = refactor_layout(seen.client.right, seen.client.bottom, dpi_scale);
    EXPECT_EQ(boxtext(seen.cancelrect), boxtext(l.cancel)) << "Cancel at the bottom right";
    EXPECT_EQ(boxtext(seen.okrect), boxtext(l.ok)) << "OK beside it";
    EXPECT_EQ(boxtext(seen.callrect), boxtext(l.call)) << "the call field above the preview's place";
    EXPECT_EQ(text32(st.slot[RS_CALL].pocket), U"q←get_y x") << "the field's text is the call";
    EXPECT_FALSE(IsWindow(seen.dialog)) << "gone after OK";
}

TEST_F(RefactorWindows, CancelKeepsTheCallAsMade) {
    prepare(U"z←x+y");
    seen.typed = L"changed";
    seen.button = IDCANCEL;
    EXPECT_FALSE(rundialog());
    ASSERT_NE(seen.dialog, nullptr);
    EXPECT_EQ(text32(st.slot[RS_CALL].pocket), U" y ←get_y x ");
}

// A class script with a namespace inside, in an editor whose window is that handle.
const std::vector<std::u32string> SCRIPT = {U":Class K", U"∇ r←One", U"r←1", U"∇",
                                            U":Namespace N", U"∇ Deep", U"∇", U":EndNamespace", U":EndClass"};
constexpr W TEXTWINDOW = 0x4d1;
HWND textwindow() { return static_cast<HWND>(jwm_window(TEXTWINDOW)); }

struct MenuCase {
    const char* name;
    W line;
    bool field, property, method, move;
};
const MenuCase menucases[] = {
    {"InTheClass", 2, true, true, true, true},
    {"InTheNamespace", 5, false, false, true, true},
};
class RefactorMenu : public RefactorWindows, public testing::WithParamInterface<MenuCase> {};

bool enabled(HMENU m, UINT id) { return !(GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED); }

TEST_P(RefactorMenu, TheItemsFollowTheSectionAroundTheCursor) {
    const MenuCase& c = GetParam();
    settexts(SCRIPT);
    E()->edittype = EDT_CLASS;
    E()->colouring = 1;
    inwindow(JK_EDITOR, TEXTWINDOW);
    jedit_setcursor(ref(), c.line, 0);
    HMENU m = CreatePopupMenu();
    for (UINT id = RF_ADDFIELD; id <= RF_MOVETOCLASS; id++) AppendMenuW(m, MF_STRING, id, L"item");
    refactor_menu(textwindow(), m);
    EXPECT_EQ(enabled(m, RF_ADDFIELD), c.field);
    EXPECT_EQ(enabled(m, RF_ADDPROPERTY), c.property);
    EXPECT_EQ(enabled(m, RF_ADDMETHOD), c.method);
    EXPECT_EQ(enabled(m, RF_MOVETOCLASS), c.move);
    DestroyMenu(m);
}
INSTANTIATE_TEST_SUITE_P(Places, RefactorMenu, testing::ValuesIn(menucases),
                         [](const testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

const char16_t* currentname;
bool fakename(void*, DevName* out) {
    *out = DevName{currentname, 2, 0, nullptr};
    return currentname != nullptr;
}

TEST_F(RefactorWindows, AddTextAsPropertyPutsElevenLinesIntoTheClass) {
    settexts(SCRIPT);
    E()->edittype = EDT_CLASS;
    E()->colouring = 1;
    inwindow(JK_EDITOR, TEXTWINDOW);
    jedit_setcursor(ref(), 1, 0);
    devwinsvc.currentname = fakename;
    currentname = u"Total";
    EXPECT_TRUE(refactor_command(textwindow(), RF_ADDPROPERTY));
    std::vector<std::u32string> want = SCRIPT;
    const std::vector<std::u32string> property = {U":Property Total", U"", U"∇r←get", U"r←0", U"∇", U"",
                                                  U"∇set args", U"∇", U":EndProperty", U"", U""};
    want.insert(want.begin() + 1, property.begin(), property.end());
    EXPECT_EQ(texts(), want);
    EXPECT_EQ(E()->curline, 2) << "on the empty line below :Property Total";
    currentname = nullptr;
    EXPECT_TRUE(refactor_command(textwindow(), RF_ADDFIELD));
    EXPECT_EQ(texts(), want) << "without a current object nothing";
    EXPECT_FALSE(refactor_command(textwindow(), 61605)) << "not a Refactor command";
}

}  // namespace
