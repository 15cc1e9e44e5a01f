// The configuration dialog on live windows: the page each mode opens on,
// entries refused with the sheet kept open on their page, the margins
// converted between units, the print radios without a selection, the
// search paths' network refusal and what OK stores.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "reslib_win32.h"
#include "session/sesslog.h"
#include "session/settingrows.h"
#include "tools/cfgentry.h"
#include "tools/cfgdialog_win32.h"
#include "winshell/winsesscmd.h"

namespace {

std::wstring basekey() {
    const char* b = regbase();
    char16_t k[1024];
    size_t n = native_to16(b, strlen(b), k, 1000);
    return std::wstring(reinterpret_cast<wchar_t*>(k), n);
}

std::string narrow(const std::wstring& s) {
    std::string o;
    for (wchar_t c : s) o += c < 0x80 ? char(c) : '?';
    return o;
}

std::vector<std::string> boxes;

// The steps run one by one inside the sheet's loop, each from a timer, with
// the sheet; the last one closes it.
std::vector<std::function<void(HWND)>> steps;
size_t nextstep;
void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND sheet = cfg_sheetwindow();
    if (!sheet) return;
    if (nextstep >= steps.size()) {
        KillTimer(nullptr, id);
        PropSheet_PressButton(sheet, PSBTN_CANCEL);   // a test that forgot to close
        return;
    }
    steps[nextstep++](sheet);
}

int run(int32_t mode, int32_t selection, std::vector<std::function<void(HWND)>> s) {
    steps = std::move(s);
    nextstep = 0;
    UINT_PTR t = SetTimer(nullptr, 0, 30, tick);
    int r = config_dialog(mode, nullptr, selection);
    KillTimer(nullptr, t);
    EXPECT_EQ(nextstep, steps.size()) << "steps left undone";
    return r;
}

HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
int pageindex(HWND sheet) { return TabCtrl_GetCurSel(PropSheet_GetTabControl(sheet)); }
void settext(HWND sheet, int id, const wchar_t* text) { SetDlgItemTextW(page(sheet), id, text); }
std::wstring text(HWND window, int id) {
    wchar_t t[512];
    GetDlgItemTextW(window, id, t, 512);
    return t;
}
void click(HWND sheet, int id) { SendDlgItemMessageW(page(sheet), id, BM_CLICK, 0, 0); }
bool ischecked(HWND sheet, int id) { return IsDlgButtonChecked(page(sheet), id) == BST_CHECKED; }
bool isenabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(page(sheet), id)); }
auto ok = [](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_OK); };
auto cancel = [](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_CANCEL); };
auto go = [](int at) { return [at](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, at); }; };

// The stored text of a setting, "" when there is none.
std::string stored(const char16_t* name) {
    char16_t t[256];
    long n = regreadbase(name, t, 256);
    std::string o;
    for (long k = 0; k < n; k++) o += t[k] < 0x80 ? char(t[k]) : '?';
    return o;
}

class CfgDialogWindows : public ::testing::Test {
protected:
    ResLibraryAs lib{reslib_built()};
    BoxServices savedbox;
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_NE(reslib_built(), nullptr);
        sessionless = false;
        regbasereset();
        RegDeleteTreeW(HKEY_CURRENT_USER, basekey().c_str());
        savedbox = boxsvc;
        boxes.clear();
        boxsvc.show = [](void*, const char16_t* t, const char16_t*, uint32_t) {
            std::string s;
            for (; *t; t++) s += *t < 0x80 ? char(*t) : '?';
            boxes.push_back(s);
            return int(BOX_YES);
        };
        unsetenv("QUOREL_NOPOPUPS");
    }
    void TearDown() override {
        boxsvc = savedbox;
        RegDeleteTreeW(HKEY_CURRENT_USER, basekey().c_str());
        sessionless = true;
        regbasereset();
    }
};

TEST_F(CfgDialogWindows, ModeTwoOpensOnTheKeyboardShortcutsAndModeZeroWhereTheLastEnded) {
    std::wstring caption, tab;
    bool list = false;
    int second = -1;
    EXPECT_EQ(run(2, 0,
                  {[&](HWND sheet) {
                       wchar_t t[128];
                       GetWindowTextW(sheet, t, 128);
                       caption = t;
                       TCITEMW it{TCIF_TEXT};
                       it.pszText = t;
                       it.cchTextMax = 128;
                       TabCtrl_GetItem(PropSheet_GetTabControl(sheet), pageindex(sheet), &it);
                       tab = t;
                       list = GetDlgItem(page(sheet), 500) != nullptr;
                       second = config_dialog(0, nullptr, 0);   // one at a time
                   },
                   cancel}),
              0);
    EXPECT_EQ(narrow(caption), "Quorel Vessa-64 Configuration");
    EXPECT_EQ(narrow(tab), "Keyboard Shortcuts");
    EXPECT_TRUE(list);
    EXPECT_EQ(second, 0);
    int at = -1;
    run(0, 0, {[&](HWND sheet) { at = pageindex(sheet); }, go(6), cancel});
    EXPECT_EQ(at, 2);
    run(0, 0, {[&](HWND sheet) { at = pageindex(sheet); }, cancel});
    EXPECT_EQ(at, 6);
    // past the last of the print configuration's four pages: the first
    run(13, 0, {[&](HWND sheet) { at = pageindex(sheet); }, cancel});
    EXPECT_EQ(at, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CfgDialogWindows, ARefusedSizeKeepsTheSheetOnItsPageAndAnAcceptedOneIsStored) {
    bool open = false;
    int at = -1;
    std::vector<std::string> refused;
    EXPECT_EQ(run(0, 0,
                  {go(0), [](HWND sheet) { settext(sheet, 125, L"256 M"); }, ok,
                   [&](HWND sheet) {
                       open = IsWindow(sheet);
                       at = pageindex(sheet);
                       refused = boxes;
                       boxes.clear();
                       settext(sheet, 125, L"256M");
                   },
                   ok}),
              1);
    EXPECT_TRUE(open);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(refused, std::vector<std::string>{"256 M is an invalid entry for maxws.\r\n"});
    EXPECT_EQ(stored(u"maxws"), "256M");
    // maxws takes effect only at the next start
    EXPECT_EQ(boxes, std::vector<std::string>{"Changes will take effect the next time Quorel Vessa-64 is started"});
}

TEST_F(CfgDialogWindows, FrameworkRefusesAllButItsTwoValues) {
    std::vector<std::string> seen;
    std::wstring label;
    auto tryfr = [&](const wchar_t* v) {
        return [&, v](HWND sheet) {
            seen.insert(seen.end(), boxes.begin(), boxes.end());
            boxes.clear();
            settext(sheet, 182, v);
            PropSheet_PressButton(sheet, PSBTN_OK);
        };
    };
    EXPECT_EQ(run(0, 0,
                  {go(4),
                   [&](HWND sheet) {
                       // every 199 label shows its "%" as the quad
                       for (HWND c = GetWindow(page(sheet), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                           if (GetDlgCtrlID(c) == 199) {
                               wchar_t t[32];
                               GetWindowTextW(c, t, 32);
                               label += std::wstring(t) + L",";
                           }
                       settext(sheet, 182, L"700");
                   },
                   ok, tryfr(L"2000"), tryfr(L"1287")}),
              1);
    EXPECT_NE(label.find(L"\x2395" L"FR,"), std::wstring::npos) << narrow(label);
    EXPECT_EQ(label.find(L'%'), std::wstring::npos) << narrow(label);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "The value 700 is not valid for default_fr.\r\nPermitted values are 645 or 1287");
    EXPECT_EQ(seen[1],
              "The value specified (2000) for default_fr is not within the allowed range.\r\nThe permitted range is "
              "645 to 1287");
    EXPECT_EQ(stored(u"default_fr"), "1287");
}

TEST_F(CfgDialogWindows, MarginsConvertBetweenInchesAndCentimetres) {
    std::wstring cm, back;
    bool inches = false, disabled = false;
    EXPECT_EQ(run(13, 0,
                  {go(1),
                   [&](HWND sheet) {
                       inches = ischecked(sheet, 256);
                       disabled = !isenabled(sheet, 249);   // margins are off
                       click(sheet, 267);
                       settext(sheet, 249, L"1");
                       click(sheet, 257);
                       cm = text(page(sheet), 249);
                       click(sheet, 256);
                       back = text(page(sheet), 249);
                   },
                   ok}),
              1);
    EXPECT_TRUE(inches);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(narrow(cm), "2.54");
    EXPECT_EQ(narrow(back), "1.00");
    EXPECT_EQ(stored(u"Printing\\MarginLeft"), "1.00");
    EXPECT_EQ(stored(u"Printing\\MarginInch"), "1");
    EXPECT_EQ(stored(u"Printing\\MarginCM"), "0");
    EXPECT_EQ(stored(u"Printing\\UseMargins"), "1");
    EXPECT_TRUE(boxes.empty());   // printing settings take effect at once
}

struct PrintCase {
    const char* name;
    int32_t mode;
    int32_t selection;
    const char* button;
    bool all, log, sel, selenabled;
};

class CfgPrintDialogs : public CfgDialogWindows, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(CfgPrintDialogs, TheSelectionRadioNeedsASelection) {
    const PrintCase& c = GetParam();
    regwriteint(u"Printing\\PrintSelText", 1);
    int at = c.mode == 10 ? 3 : 0;
    std::wstring button;
    bool all = false, log = false, sel = false, selenabled = false;
    EXPECT_EQ(run(c.mode, c.selection,
                  {go(at),
                   [&](HWND sheet) {
                       button = text(sheet, IDOK);
                       all = ischecked(sheet, 270);
                       log = ischecked(sheet, 271);
                       sel = ischecked(sheet, 272);
                       selenabled = isenabled(sheet, 272);
                   },
                   cancel}),
              0);
    EXPECT_EQ(narrow(button), c.button);
    EXPECT_EQ(all, c.all);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(sel, c.sel);
    EXPECT_EQ(selenabled, c.selenabled);
}

INSTANTIATE_TEST_SUITE_P(Modes, CfgPrintDialogs,
                         ::testing::Values(PrintCase{"SessionFallsBackToThisLog", 12, 0, "Print", false, true, false, false},
                                           PrintCase{"ObjectsFallBackToAll", 11, 0, "Print", true, false, false, false},
                                           PrintCase{"ExplorerKeepsTheStored", 10, 0, "Print", false, false, true, false},
                                           PrintCase{"WithASelection", 12, 1, "Print", false, false, true, true}),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });

TEST_F(CfgDialogWindows, ANetworkSearchPathIsRefusedOnADoubleClick) {
    std::wstring table;
    run(0, 0,
        {go(1),
         [&](HWND sheet) {
             settext(sheet, 161, L"apl.vin");
             HWND e = GetDlgItem(page(sheet), 163);
             SetWindowTextW(e, L"\\\\server\\share");
             SendMessageW(e, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
             table = text(page(sheet), 161);
         },
         cancel});
    EXPECT_EQ(narrow(table), "");   // the name remembered when the page was made
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Unable to resolve network path:  \\\\server\\share\r\nPlease map this network drive onto a drive letter.");
}

TEST_F(CfgDialogWindows, DependentsFollowTheirCheckBoxAndTypingIsFiltered) {
    bool before = false, after = false, history = false;
    std::wstring typed;
    run(0, 0,
        {go(9),
         [&](HWND sheet) {
             before = isenabled(sheet, 401);
             click(sheet, 400);
             after = isenabled(sheet, 401);
             history = isenabled(sheet, 403);
             HWND e = GetDlgItem(page(sheet), 401);
             SetWindowTextW(e, L"");
             for (wchar_t c : std::wstring(L"1a.2")) SendMessageW(e, WM_CHAR, c, 0);
             typed = text(page(sheet), 401);
         },
         cancel});
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    // the history size follows the history box, which lists it last
    EXPECT_TRUE(history);
    EXPECT_EQ(narrow(typed), "12");
}

TEST_F(CfgDialogWindows, SavedResponsesAreListedAndDeleted) {
    regwritestring(u"Confirmations\\Overwrite", u"6");
    regwritestring(u"Confirmations\\CloseAll", u"7");
    LRESULT listed = -1, after = -1;
    std::wstring column;
    run(0, 0,
        {go(3),
         [&](HWND sheet) {
             HWND list = GetDlgItem(page(sheet), 520);
             listed = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
             wchar_t t[32] = {};
             LVCOLUMNW c{};
             c.mask = LVCF_TEXT;
             c.pszText = t;
             c.cchTextMax = 32;
             SendMessageW(list, LVM_GETCOLUMNW, 0, LPARAM(&c));
             column = t;
             click(sheet, 521);
             click(sheet, 522);
             after = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
         },
         cancel});
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(narrow(column), "Title");
    EXPECT_EQ(after, 0);
    EXPECT_EQ(stored(u"Confirmations\\Overwrite"), "");
    EXPECT_EQ(stored(u"Confirmations\\CloseAll"), "");
}

TEST_F(CfgDialogWindows, ASettingThatActsAtOnceNeedsNoRestartNotice) {
    EXPECT_EQ(run(0, 0, {go(8), [](HWND sheet) { settext(sheet, 204, L"8"); }, ok}), 1);
    EXPECT_EQ(stored(u"TabStops"), "8");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CfgDialogWindows, CancelStoresNothing) {
    EXPECT_EQ(run(0, 0, {go(0), [](HWND sheet) { settext(sheet, 125, L"512M"); }, cancel}), 0);
    EXPECT_EQ(stored(u"maxws"), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CfgDialogWindows, TheConfigureCommandOpensTheSheet) {
    SessCmdServices saved = sesscmdsvc;
    LogServices savedlog = logsvc;
    winsesscmd_install();
    steps = {[](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_CANCEL); }};
    nextstep = 0;
    UINT_PTR t = SetTimer(nullptr, 0, 30, tick);
    EXPECT_EQ(sessioncommand(nullptr, 61491, 1), 1);
    KillTimer(nullptr, t);
    sesscmdsvc = saved;
    logsvc = savedlog;
    EXPECT_EQ(nextstep, 1u);
}

}  // namespace
