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
#include "controls/prompts_win32.h"
#include "graphics/printer_win32.h"
#include "platform/penv.h"
#include "reslib_win32.h"
#include "session/sesslog.h"
#include "session/settingrows.h"
#include "tools/cfgdialog.h"
#include "tools/cfgentry.h"
#include "tools/cfgdialog_win32.h"
#include "winshell/winbox.h"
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

// ---- the keyboard layout and the browse buttons ----------------------------------------------

constexpr wchar_t LAYOUTS[] = L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\";
// An APL layout, listed always, and one of a language nobody has loaded, listed only with all.
constexpr const wchar_t* APLLAYOUT = L"E0990C0C";
constexpr const wchar_t* OTHERLAYOUT = L"00000C1A";

class CfgLayoutWindows : public CfgDialogWindows {
protected:
    void SetUp() override {
        CfgDialogWindows::SetUp();
        seed(APLLAYOUT, L"Quorel Test APL");
        seed(OTHERLAYOUT, L"Quorel Test Other");
        // the user has US English loaded (Wine counts every layout of the registry as loaded)
        savedloaded = cfg_loadedlayouts;
        cfg_loadedlayouts = [](int cap, HKL* out) {
            if (cap) out[0] = reinterpret_cast<HKL>(uintptr_t(0x04090409));
            return cap ? 1 : 0;
        };
    }
    void TearDown() override {
        cfg_loadedlayouts = savedloaded;
        for (const wchar_t* id : {APLLAYOUT, OTHERLAYOUT})
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(LAYOUTS) + id).c_str());
        CfgDialogWindows::TearDown();
    }
    static void seed(const wchar_t* id, const wchar_t* text) {
        HKEY k;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(LAYOUTS) + id).c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, L"Layout Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }
    int (*savedloaded)(int, HKL*) = nullptr;
};

// Whether the combo lists the text.
bool listed(HWND sheet, int id, const wchar_t* text) {
    return SendDlgItemMessageW(page(sheet), id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)) != CB_ERR;
}

TEST_F(CfgLayoutWindows, TheComboListsAllLayoutsOnlyWhileShowAllIsCheckedAndKeepsItsChoice) {
    bool apl = false, other = true, allapl = false, allother = false;
    std::wstring kept;
    run(0, 0,
        {go(1),
         [&](HWND sheet) {
             if (!ischecked(sheet, 601)) click(sheet, 601);   // the layout's fields in use
             apl = listed(sheet, 600, L"Quorel Test APL");
             other = listed(sheet, 600, L"Quorel Test Other");
             HWND combo = GetDlgItem(page(sheet), 600);
             SendMessageW(combo, CB_SETCURSEL,
                          WPARAM(SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Quorel Test APL"))), 0);
             click(sheet, 602);
             allapl = listed(sheet, 600, L"Quorel Test APL");
             allother = listed(sheet, 600, L"Quorel Test Other");
             kept = text(page(sheet), 600);
         },
         cancel});
    EXPECT_TRUE(apl) << "an APL layout is listed";
    EXPECT_FALSE(other) << "a language not loaded is not";
    EXPECT_TRUE(allapl);
    EXPECT_TRUE(allother) << "Show all lists every layout";
    EXPECT_EQ(narrow(kept), "Quorel Test APL") << "the refill keeps the choice";
}

TEST_F(CfgLayoutWindows, ALayoutWithoutAnInputMethodCannotBeConfigured) {
    run(0, 0,
        {go(1),
         [&](HWND sheet) {
             HWND combo = GetDlgItem(page(sheet), 600);
             SendMessageW(combo, CB_SETCURSEL,
                          WPARAM(SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Quorel Test APL"))), 0);
             click(sheet, 603);
         },
         cancel});
    EXPECT_EQ(boxes, std::vector<std::string>{"Could not configure selected layout."});
}

int browsed;
std::vector<int> browsecommands;
int pickfile(HWND, char32_t* path, size_t cap, int command) {
    browsecommands.push_back(command);
    const std::u32string chosen = browsed++ ? U"C:\\logs\\day.dlf" : U"C:\\sessions\\mine.dse";
    if (cap > chosen.size()) std::copy(chosen.c_str(), chosen.c_str() + chosen.size() + 1, path);
    return command;
}

TEST_F(CfgDialogWindows, TheBrowseButtonsPutTheChosenFilesIntoTheirFields) {
    auto saved = cfg_filedialog;
    cfg_filedialog = pickfile;
    browsed = 0;
    browsecommands.clear();
    std::wstring session, log;
    run(0, 0,
        {go(0),
         [&](HWND sheet) {
             click(sheet, 181);
             session = text(page(sheet), 177);
         },
         go(7),
         [&](HWND sheet) {
             if (!ischecked(sheet, 305)) click(sheet, 305);
             click(sheet, 306);
             log = text(page(sheet), 300);
         },
         cancel});
    cfg_filedialog = saved;
    EXPECT_EQ(narrow(session), "C:\\sessions\\mine.dse");
    EXPECT_EQ(narrow(log), "C:\\logs\\day.dlf");
    EXPECT_EQ(browsecommands, (std::vector<int>{CFG_SESSIONDIALOG, CFG_LOGDIALOG}));
}

// ---- the .NET page -----------------------------------------------------------------------------

constexpr wchar_t NDP[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP";

std::wstring configpath() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::wstring(exe) + L".config";
}
std::string filebytes(const std::wstring& path) {
    std::string r;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return r;
    char b[4096];
    DWORD n = 0;
    if (ReadFile(h, b, sizeof b, &n, nullptr)) r.assign(b, n);
    CloseHandle(h);
    return r;
}

int overwriteasked;
HRESULT WINAPI sayyes(const TASKDIALOGCONFIG*, int* button, int*, BOOL*) {
    overwriteasked++;
    *button = IDYES;
    return S_OK;
}

class CfgNetWindows : public CfgDialogWindows {
protected:
    void SetUp() override {
        CfgDialogWindows::SetUp();
        // the versions the registry lists: two of .NET Framework 4 and an older one
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, NDP);
        for (const wchar_t* v : {L"v4", L"v4.0", L"v3.5"}) {
            HKEY k;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(NDP) + L"\\" + v).c_str(), 0, nullptr, 0,
                                      KEY_WRITE, nullptr, &k, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(k);
        }
        DeleteFileW(configpath().c_str());
        savedtask = taskdialogfn;
        taskdialogfn = sayyes;
        overwriteasked = 0;
        RegDeleteTreeW(HKEY_CURRENT_USER, (basekey() + L"\\Confirmations").c_str());
    }
    void TearDown() override {
        taskdialogfn = savedtask;
        DeleteFileW(configpath().c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, NDP);
        CfgDialogWindows::TearDown();
    }
    TaskDialogFn savedtask;
};

void choose(HWND sheet, int id, const wchar_t* item) {
    HWND combo = GetDlgItem(page(sheet), id);
    SendMessageW(combo, CB_SETCURSEL, WPARAM(SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(item))), 0);
    SendMessageW(page(sheet), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
}

TEST_F(CfgNetWindows, TheVersionsComeFromTheRegistryAndOKWritesTheConfigurationFile) {
    LRESULT versions = 0;
    bool four = false, fourzero = false, three = true, usedbefore = true, enabledbefore = true, enabledafter = false;
    std::wstring configtext;
    run(0, 0,
        {go(0),
         [&](HWND sheet) {
             versions = SendDlgItemMessageW(page(sheet), 700, CB_GETCOUNT, 0, 0);
             four = listed(sheet, 700, L"v4");
             fourzero = listed(sheet, 700, L"v4.0");
             three = listed(sheet, 700, L"v3.5");
             usedbefore = ischecked(sheet, 702);
             enabledbefore = isenabled(sheet, 700);
             click(sheet, 702);
             enabledafter = isenabled(sheet, 700) && isenabled(sheet, 701);
             choose(sheet, 700, L"v4");
             configtext = text(page(sheet), 701);
         },
         ok});
    EXPECT_EQ(versions, 2);
    EXPECT_TRUE(four && fourzero);
    EXPECT_FALSE(three) << "only .NET Framework 4";
    EXPECT_FALSE(usedbefore) << "no configuration file yet";
    EXPECT_FALSE(enabledbefore);
    EXPECT_TRUE(enabledafter);
    EXPECT_NE(narrow(configtext).find("<supportedRuntime version=\"v4.0\"/>"), std::string::npos);
    EXPECT_EQ(filebytes(configpath()), narrow(configtext)) << "the text written as it showed";
    EXPECT_EQ(overwriteasked, 0) << "nothing to overwrite";

    bool usednow = false;
    run(0, 0,
        {go(0),
         [&](HWND sheet) {
             usednow = ischecked(sheet, 702);
             click(sheet, 702);
         },
         ok});
    EXPECT_TRUE(usednow) << "the file exists now";
    EXPECT_EQ(overwriteasked, 1) << "asked before the file goes";
    EXPECT_EQ(GetFileAttributesW(configpath().c_str()), INVALID_FILE_ATTRIBUTES) << "unchecked: only deleted";
}

// ---- the printer list ---------------------------------------------------------------------------

TEST_F(CfgDialogWindows, ThePrinterPageListsTheProfilesPrintersWithTheStoredOneChosen) {
    for (const wchar_t* name : {L"Quorel Test A", L"Quorel Test B"}) WriteProfileStringW(L"devices", name, L"winspool,FILE:");
    regwritestring(u"Printing\\PrinterField", u"Quorel Test B");
    bool a = false, b = false;
    std::wstring chosen;
    run(CFG_PRINTSETUP, 0,
        {go(3),
         [&](HWND sheet) {
             a = listed(sheet, 274, L"Quorel Test A");
             b = listed(sheet, 274, L"Quorel Test B");
             chosen = text(page(sheet), 274);
         },
         cancel});
    for (const wchar_t* name : {L"Quorel Test A", L"Quorel Test B"}) WriteProfileStringW(L"devices", name, nullptr);
    EXPECT_TRUE(a && b) << "the printers of the devices section";
    EXPECT_EQ(narrow(chosen), "Quorel Test B") << "the stored one chosen";
}

TEST_F(CfgDialogWindows, TheSetupPageShowsThePrintingFontAndOffersItsButtonOnlyWithAPrinter) {
    const SessionPrintFont saved = sessionprintfont;
    sessionprintfont = SessionPrintFont{L"Courier New", 12, FW_NORMAL, false};
    HDC dc = defaultprinter_dc();
    const bool printer = dc != nullptr;
    if (dc) DeleteDC(dc);
    std::wstring font;
    bool button = !printer;
    run(CFG_PRINTSETUP, 0,
        {go(0),
         [&](HWND sheet) {
             font = text(page(sheet), 269);
             button = isenabled(sheet, 246);
         },
         cancel});
    sessionprintfont = saved;
    EXPECT_EQ(narrow(font), "Courier New ,  12");
    EXPECT_EQ(button, printer) << "the font is chosen among the default printer's";
}

TEST_F(CfgDialogWindows, TheHeaderAndFooterTextsAreTypedAsInTheSession) {
    WNDPROC header = nullptr, footer = nullptr;
    run(CFG_PRINTSETUP, 0,
        {go(2),
         [&](HWND sheet) {
             header = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(page(sheet), 245), GWLP_WNDPROC));
             footer = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(page(sheet), 247), GWLP_WNDPROC));
         },
         cancel});
    EXPECT_EQ(header, editsubclass_proc);
    EXPECT_EQ(footer, editsubclass_proc);
}

}  // namespace
