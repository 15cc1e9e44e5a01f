// The configuration dialog's sheet and its shared page procedure.
#include "tools/cfgdialog_win32.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <cwchar>

#include "appshell/captions.h"
#include "appshell/kblayout.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/prompts_win32.h"
#include "format/utf.h"
#include "graphics/printer_win32.h"
#include "session/config.h"
#include "session/settingrows.h"
#include "tools/cfgdialog.h"
#include "tools/cfgentry.h"
#include "tools/devframe_win32.h"
#include "tools/dirlist_win32.h"
#include "tools/dpi.h"
#include "tools/kbpage_win32.h"
#include "tools/listcols_win32.h"
#include "tools/schemes_win32.h"
#include "winshell/windevform.h"
#include "winshell/winbox.h"
#include "winshell/winfiledlg.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"

namespace {

constexpr const char* CONFIGCAPTION = "Quorel APL Configuration";
constexpr const char* VESSACAPTION = "Quorel Vessa Configuration";
constexpr int ID_APLLABEL = 199, ID_INTABLE = 161, ID_OUTTABLE = 165, ID_INPATH = 163, ID_OUTPATH = 164,
              ID_SHORTCUTS = 500, ID_DMX = 800, ID_DMXOTHER = 801, ID_INIFILE = 180, ID_MARGININCH = 256,
              ID_MARGINCM = 257, ID_WRAPTEXT = 260, ID_WRAPSPACES = 261, ID_PRINTSCHEME = 240, ID_VALUESCHEME = 422,
              ID_PRINTER = 274, ID_PRINTERTEXT = 273, ID_PRINTERPROPS = 276, ID_PRINTFONT = 246,
              ID_PRINTFONTTEXT = 269;
constexpr int MARGINIDS[] = {249, 251, 253, 255};
constexpr int PRINTWHAT[] = {CFG_PRINTALL, CFG_PRINTLOG, CFG_PRINTSELECTION};
constexpr int PRINTTEXTS[] = {245, 247, 258, 259, 281, 283, 285};
// The marker of a formatted field that takes no typed characters.
constexpr int32_t WP_NOTYPING = 103;
constexpr UINT PM_REMEMBERPAGE = WM_USER + 100;
constexpr UINT_PTR FILTERSUB = 71, PATHSUB = 72;

// One sheet at a time.
struct Dialog {
    bool open, filling;
    int32_t mode, selection, accepted, startpage;
    HWND sheet;
    int marginunit;   // 1 while inches are in force, 0 centimetres
};
Dialog dlg = {false, false, 0, 0, 0, 0, nullptr, 1};
wchar_t folders[2][CFG_TABLECAP];   // where each translation table was last listed from

const wchar_t* w(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
wchar_t* w(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
char16_t* u(wchar_t* s) { return reinterpret_cast<char16_t*>(s); }

bool isclass(HWND c, const wchar_t* name) {
    wchar_t cls[16];
    return GetClassNameW(c, cls, 16) && _wcsicmp(cls, name) == 0;
}
bool iscombo(HWND c) { return isclass(c, L"COMBOBOX"); }
bool has(HWND page, int id) { return GetDlgItem(page, id) != nullptr; }
bool checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
void enable(HWND page, int id, bool on) {
    if (HWND c = GetDlgItem(page, id)) EnableWindow(c, on);
}

const CfgControls pagecontrols = {
    [](void* p, int32_t id) { return has(HWND(p), id); },
    [](void* p, int32_t id) { return checked(HWND(p), id); },
    [](void* p, int32_t id, bool on) { enable(HWND(p), id, on); },
};

// Line k of a multi-line edit of the page.
long pageline(void* page, int32_t id, int32_t k, char16_t* buf, size_t cap) {
    HWND e = GetDlgItem(HWND(page), id);
    if (!e || cap < 2 || k >= SendMessageW(e, EM_GETLINECOUNT, 0, 0)) return -1;
    buf[0] = char16_t(cap - 1 > 0xffff ? 0xffff : cap - 1);   // EM_GETLINE's room
    LRESULT n = SendMessageW(e, EM_GETLINE, WPARAM(k), LPARAM(buf));
    buf[n] = 0;
    return long(n);
}

// ---- translation tables ---------------------------------------------------------------------

int tablewhich(int id) { return id == ID_OUTTABLE || id == ID_OUTPATH; }
const wchar_t* tableext(int which) { return which ? L".VOT" : L".VIN"; }

// The folder's tables listed into the combo: false when the folder cannot be listed.
bool listtables(HWND page, int which, const wchar_t* folder) {
    wchar_t pattern[CFG_TABLECAP + 16];
    std::swprintf(pattern, CFG_TABLECAP + 16, L"%ls\\*%ls", folder, tableext(which));
    return DlgDirListComboBoxW(page, pattern, which ? ID_OUTTABLE : ID_INTABLE, 0, DDL_READWRITE) != 0;
}

// The combo's text remembered; the first line of the search path holding
// that table selected and its folder listed.
void filltables(HWND page, int which) {
    int combo = which ? ID_OUTTABLE : ID_INTABLE, path = which ? ID_OUTPATH : ID_INPATH;
    GetDlgItemTextW(page, combo, w(cfg_tablename[which]), CFG_TABLECAP);
    char16_t line[CFG_TABLECAP];
    for (int32_t k = 0;; k++) {
        long n = pageline(page, path, k, line, CFG_TABLECAP);
        if (n < 0) break;
        if (n == 0) continue;
        wchar_t full[MAX_PATH], file[MAX_PATH * 2];
        if (!GetFullPathNameW(w(line), MAX_PATH, full, nullptr)) continue;
        size_t f = wcslen(full);
        const wchar_t* sep = f && full[f - 1] != L'\\' && full[f - 1] != L'/' ? L"\\" : L"";
        std::swprintf(file, MAX_PATH * 2, L"%ls%ls%ls", full, sep, w(cfg_tablename[which]));
        if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) continue;
        HWND e = GetDlgItem(page, path);
        LRESULT at = SendMessageW(e, EM_LINEINDEX, WPARAM(k), 0);
        SendMessageW(e, EM_SETSEL, WPARAM(at), LPARAM(at + n));
        wcsncpy(folders[which], full, CFG_TABLECAP - 1);
        listtables(page, which, full);
        SetDlgItemTextW(page, combo, w(cfg_tablename[which]));
        return;
    }
}

// The caret's line of a search-path edit taken as the folder of its tables.
void pickpath(HWND edit) {
    HWND page = GetParent(edit);
    int which = tablewhich(GetDlgCtrlID(edit)), combo = which ? ID_OUTTABLE : ID_INTABLE;
    LRESULT k = SendMessageW(edit, EM_LINEFROMCHAR, WPARAM(-1), 0);
    char16_t line[CFG_TABLECAP];
    long n = pageline(page, GetDlgCtrlID(edit), int32_t(k), line, CFG_TABLECAP);
    if (n < 0) return;
    LRESULT at = SendMessageW(edit, EM_LINEINDEX, WPARAM(k), 0);
    SendMessageW(edit, EM_SETSEL, WPARAM(at), LPARAM(at + n));
    bool refused = cfg_networkpath(page, line, size_t(n));
    if (!refused) {
        wchar_t full[MAX_PATH];
        if (GetFullPathNameW(w(line), MAX_PATH, full, nullptr) && listtables(page, which, full)) {
            if (_wcsicmp(full, folders[which]) != 0) {
                wcsncpy(folders[which], full, CFG_TABLECAP - 1);
                SendDlgItemMessageW(page, combo, CB_SETCURSEL, 0, 0);
                cfg_markchanged(combo, 1);
            } else {
                SetDlgItemTextW(page, combo, w(cfg_tablename[which]));
            }
            return;
        }
        SendDlgItemMessageW(page, combo, CB_RESETCONTENT, 0, 0);
        char path[CFG_TABLECAP * 3 + 1];
        WideCharToMultiByte(CP_UTF8, 0, w(line), -1, path, sizeof path, nullptr, nullptr);
        boxshowf(page, VESSACAPTION, MB_SYSTEMMODALBOX, 0, "Invalid Search Path:  %s\r\n", path);
    } else {
        SendDlgItemMessageW(page, combo, CB_RESETCONTENT, 0, 0);
    }
    SetDlgItemTextW(page, combo, w(cfg_tablename[which]));
    filltables(page, which);
}

LRESULT CALLBACK pathproc(HWND e, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (m) {
    case EM_SETSEL:
        // the dialog's select-all on focus would hide the chosen line
        if (int(wp) == -1 || int(lp) == -1) return 0;
        break;
    case WM_LBUTTONDBLCLK:
        DefSubclassProc(e, WM_LBUTTONDOWN, wp, lp);
        pickpath(e);
        return 0;
    case WM_NCDESTROY: RemoveWindowSubclass(e, pathproc, PATHSUB); break;
    default: break;
    }
    return DefSubclassProc(e, m, wp, lp);
}

// ---- typing filters -------------------------------------------------------------------------

LRESULT CALLBACK filterproc(HWND e, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR kind) {
    if (m == WM_CHAR) {
        // the text as it will be around the caret: without its selection
        wchar_t text[CFG_TEXTCAP + 1];
        int n = GetWindowTextW(e, text, CFG_TEXTCAP + 1);
        DWORD from = 0, to = 0;
        SendMessageW(e, EM_GETSEL, WPARAM(&from), LPARAM(&to));
        if (to > DWORD(n)) to = DWORD(n);
        if (from > to) from = to;
        wmemmove(text + from, text + to, size_t(n) - to + 1);
        if (!cfg_typedchar(int32_t(kind), u(text), int32_t(from), char16_t(wp), window_prop_get(e, WP_NOTYPING) != 0))
            return 0;
    } else if (m == WM_NCDESTROY) {
        RemoveWindowSubclass(e, filterproc, FILTERSUB);
    }
    return DefSubclassProc(e, m, wp, lp);
}

// ---- saved responses ----------------------------------------------------------------------

constexpr int ID_RESPONSES = 520, ID_SELECTALL = 521, ID_DELETERESPONSES = 522;
constexpr const char16_t* RESPONSELAYOUT = u"SAVEDRESPONSES";

// The answers stored by boxes that need not ask again: one item per value
// of the "Confirmations" key.
void listresponses(HWND page) {
    HWND list = GetDlgItem(page, ID_RESPONSES);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    char16_t key[2048];
    HKEY k;
    if (!registrykey(u"Confirmations\\x", key, 2048) ||
        RegOpenKeyExW(HKEY_CURRENT_USER, w(key), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return;
    wchar_t name[256];
    for (DWORD i = 0;; i++) {
        DWORD n = 256;
        if (RegEnumValueW(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = int(i);
        it.pszText = name;
        SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&it));
    }
    RegCloseKey(k);
}

void initresponses(HWND page) {
    HWND list = GetDlgItem(page, ID_RESPONSES);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = const_cast<wchar_t*>(L"Title");
    c.cx = dpi_scale(150);
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, LPARAM(&c));
    loadcolumns(list, RESPONSELAYOUT);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    listresponses(page);
}

void responsebuttons(HWND page, int id) {
    HWND list = GetDlgItem(page, ID_RESPONSES);
    LVITEMW it{};
    if (id == ID_SELECTALL) {
        it.stateMask = it.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&it));
        return;
    }
    for (int at = -1; (at = int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(at), LVNI_SELECTED))) >= 0;) {
        static constexpr char16_t base[] = u"Confirmations\\";
        char16_t path[300];
        wchar_t name[256];
        it.iSubItem = 0;
        it.pszText = name;
        it.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(at), LPARAM(&it));
        size_t n = 0;
        for (const char16_t* part : {base, static_cast<const char16_t*>(u(name))})
            for (const char16_t* p = part; *p && n + 1 < 300; p++) path[n++] = *p;
        path[n] = 0;
        regdeletevalue(path);
    }
    listresponses(page);
}

// ---- the keyboard layout ---------------------------------------------------------------------

constexpr int ID_LAYOUT = 600, ID_LAYOUTALL = 602, ID_LAYOUTCONFIGURE = 603;
constexpr wchar_t LAYOUTSKEY[] = L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts";
constexpr int LAYOUTTEXTCAP = 256;

// f(identifier, display text) for each installed layout the combo lists
// (every one with all); true as soon as f is.
template <class F>
bool eachlayout(bool all, F f) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, LAYOUTSKEY, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    HKL loaded[64];
    const int n = std::clamp(cfg_loadedlayouts(64, loaded), 0, 64);
    uint16_t languages[64];
    for (int i = 0; i < n; i++) languages[i] = LOWORD(reinterpret_cast<uintptr_t>(loaded[i]));
    bool found = false;
    wchar_t id[16], text[LAYOUTTEXTCAP];
    for (DWORD i = 0; !found; i++) {
        DWORD len = 16;
        const LONG r = RegEnumKeyExW(k, i, id, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;   // no identifier of eight digits
        if (r != ERROR_SUCCESS) break;
        DWORD size = sizeof text;
        if (!cfg_layoutlisted(u(id), all, languages, size_t(n)) ||
            RegGetValueW(k, id, L"Layout Text", RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
            continue;
        found = f(id, text);
    }
    RegCloseKey(k);
    return found;
}

// The combo refilled, the text it showed selected again when it is still listed.
void filllayouts(HWND page) {
    HWND c = GetDlgItem(page, ID_LAYOUT);
    if (!c) return;
    wchar_t shown[LAYOUTTEXTCAP];
    GetWindowTextW(c, shown, LAYOUTTEXTCAP);
    SendMessageW(c, CB_RESETCONTENT, 0, 0);
    eachlayout(checked(page, ID_LAYOUTALL), [c](const wchar_t*, const wchar_t* text) {
        SendMessageW(c, CB_ADDSTRING, 0, LPARAM(text));
        return false;
    });
    SendMessageW(c, CB_SETCURSEL, WPARAM(SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(shown))), 0);
}

// The input-method configuration of the layout the combo shows.
void configurelayout(HWND page) {
    wchar_t shown[LAYOUTTEXTCAP], id[16] = {};
    GetDlgItemTextW(page, ID_LAYOUT, shown, LAYOUTTEXTCAP);
    const bool found = shown[0] && eachlayout(true, [&](const wchar_t* key, const wchar_t* text) {
        if (wcscmp(text, shown)) return false;
        wcsncpy(id, key, 15);
        return true;
    });
    HKL layout = found ? LoadKeyboardLayoutW(id, KLF_NOTELLSHELL) : nullptr;
    if (!layout || !ImmConfigureIMEW(layout, page, IME_CONFIG_GENERAL, nullptr)) {
        boxshowf(page, CONFIGCAPTION, MB_WARNICON, 0, "Could not configure selected layout.");
        return;
    }
    boxshowf(page, CONFIGCAPTION, MB_INFOICON, 0,
             "Changes to a layout's settings may not take effect until you restart any applications that are "
             "using it.");
    kbd_probe();
}

void keyboardlayout(HWND page, int id, WPARAM wp) {
    if (!wp || (id == ID_LAYOUTALL && HIWORD(wp) == BN_CLICKED)) filllayouts(page);
    if (id == ID_LAYOUTCONFIGURE && HIWORD(wp) == BN_CLICKED) configurelayout(page);
}

// ---- the browse buttons ---------------------------------------------------------------------

constexpr int ID_SESSIONFILE = 177, ID_LOGFILE = 300, ID_LOGBROWSE = 306;

// The file chosen in the session's file dialog of command put into field id.
void browse(HWND page, int command, int field) {
    char32_t path[CFG_TEXTCAP + 1];
    cfg_filedialog(page, path, CFG_TEXTCAP + 1, command);
    if (!path[0]) return;
    char16_t text[2 * CFG_TEXTCAP + 1];
    if (utf16_text(text, 2 * CFG_TEXTCAP + 1, path, std::char_traits<char32_t>::length(path)) == SIZE_MAX) return;
    SetDlgItemTextW(page, field, w(text));
}

// ---- the .NET page ---------------------------------------------------------------------------

constexpr int ID_NETVERSION = 700, ID_NETTEXT = 701, ID_NETUSECONFIG = 702;
constexpr wchar_t NDPKEY[] = L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP";
constexpr int NETTEXTCAP = 2048, CONFIGPATHCAP = MAX_PATH + 8;

// The program's configuration file: its own path with ".config".
bool configfile(wchar_t* path) {
    const DWORD n = GetModuleFileNameW(nullptr, path, CONFIGPATHCAP - 8);
    if (!n || n >= CONFIGPATHCAP - 8) return false;
    wcscpy(path + n, L".config");
    return true;
}

bool readable(const wchar_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// The installed versions of .NET Framework 4, from the registry.
void fillversions(HWND page) {
    HWND c = GetDlgItem(page, ID_NETVERSION);
    SendMessageW(c, CB_RESETCONTENT, 0, 0);
    HKEY k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, NDPKEY, 0, KEY_READ, &k) != ERROR_SUCCESS) return;
    wchar_t name[256];
    for (DWORD i = 0;; i++) {
        DWORD len = 256;
        const LONG r = RegEnumKeyExW(k, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS) break;
        if (cfg_netversion(u(name))) SendMessageW(c, CB_ADDSTRING, 0, LPARAM(name));
    }
    RegCloseKey(k);
}

// The configuration text of the version chosen, empty for none.
void showconfigtext(HWND page) {
    HWND c = GetDlgItem(page, ID_NETVERSION);
    wchar_t version[256] = {};
    const LRESULT at = SendMessageW(c, CB_GETCURSEL, 0, 0);
    if (at >= 0 && SendMessageW(c, CB_GETLBTEXTLEN, WPARAM(at), 0) < 256)
        SendMessageW(c, CB_GETLBTEXT, WPARAM(at), LPARAM(version));
    char16_t text[NETTEXTCAP + 1];
    cfg_netconfigtext(u(version), text, NETTEXTCAP + 1);
    SetDlgItemTextW(page, ID_NETTEXT, w(text));
}

void dotnet(HWND page, int id, WPARAM wp) {
    if (!wp) {
        if (id == ID_NETVERSION) fillversions(page);
        wchar_t path[CONFIGPATHCAP];
        check(page, ID_NETUSECONFIG, configfile(path) && readable(path));
    } else {
        cfg_markchanged(ID_NETUSECONFIG, 1);
    }
    showconfigtext(page);
}

void writefailed(HWND page, const wchar_t* path, DWORD error) {
    wchar_t reason[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason, 512,
                   nullptr);
    for (size_t n = wcslen(reason); n && (reason[n - 1] == L'\r' || reason[n - 1] == L'\n'); n--) reason[n - 1] = 0;
    wchar_t text[1600];
    std::swprintf(text, 1600,
                  L"There was a problem writing configuration information to \"%ls\".\r\nPlease check the file and "
                  L"its location.\r\nThe error returned was %i (\"%ls\")",
                  path, int(error), reason);
    boxshow(page, u(text), u"Quorel APL Configuration", MB_WARNICON, 0);
}

// The configuration file written again: an existing one replaced when the
// user agrees, the page's text written as UTF-8 while the box is checked.
void writeconfigfile(HWND page) {
    wchar_t path[CONFIGPATHCAP];
    if (!configfile(path)) return;
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
        ConfirmRecord ask{L"IgnoreConfigFileOverwrite", nullptr, nullptr, false, 0};
        if (gui_msgbox(page, L"The configuration file exists. OK to overwrite?", L"Quorel APL Configuration",
                       MB_YESNO | MB_ICONQUESTION, IDNO, &ask) != IDYES)
            return;
        if (!DeleteFileW(path)) {
            boxshow(page, u"Could not delete config file", u"Quorel APL Configuration", MB_WARNICON, 0);
            return;
        }
    }
    if (!checked(page, ID_NETUSECONFIG)) return;
    wchar_t text[NETTEXTCAP + 1];
    const int n = GetDlgItemTextW(page, ID_NETTEXT, text, NETTEXTCAP + 1);
    char bytes[NETTEXTCAP];
    const int size = n ? WideCharToMultiByte(CP_UTF8, 0, text, n, bytes, NETTEXTCAP, nullptr, nullptr) : 0;
    if (n && !size) return writefailed(page, path, GetLastError());
    HANDLE h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return writefailed(page, path, GetLastError());
    DWORD written = 0;
    const bool whole = WriteFile(h, bytes, DWORD(size), &written, nullptr) && written == DWORD(size);
    const DWORD error = whole ? 0 : GetLastError();
    CloseHandle(h);
    if (whole) return;
    DeleteFileW(path);
    writefailed(page, path, error);
}

// ---- rows and hooks -------------------------------------------------------------------------

void showtext(HWND page, const SettingRow* r) {
    const char16_t* t = cfg_text(r);
    SetDlgItemTextW(page, r->id, t ? w(t) : L"");
}

// The margin unit radios: the stored one in force, inches when neither is.
void setupmargins(HWND page) {
    SettingRow *inch = settingrow(ID_MARGININCH), *cm = settingrow(ID_MARGINCM);
    if (!inch->value && !cm->value) {
        check(page, ID_MARGININCH, true);
        if (!dlg.marginunit) inch->changed = cm->changed = 1;
        dlg.marginunit = 1;
    } else {
        dlg.marginunit = inch->value != 0;
    }
}

// The other unit's radio clicked: the four margins converted.
void switchmargins(HWND page, int id) {
    int inches = id == ID_MARGININCH;
    if (!checked(page, id) || inches == dlg.marginunit) return;
    for (int m : MARGINIDS) {
        wchar_t text[64], out[64];
        int n = GetDlgItemTextW(page, m, text, 64);
        cfg_convertmargin(u(text), size_t(n), !inches, u(out), 64);
        SetDlgItemTextW(page, m, out);
        cfg_markchanged(m, 1);
    }
    dlg.marginunit = inches;
    settingrow(ID_MARGININCH)->value = inches;
    settingrow(ID_MARGINCM)->value = !inches;
    cfg_markchanged(ID_MARGININCH, 1);
    cfg_markchanged(ID_MARGINCM, 1);
}

// The print-what radios: one checked, and only one.
void setupprintwhat(HWND page) {
    int32_t on = 0;
    for (int id : PRINTWHAT)
        if (has(page, id) && checked(page, id)) on = id;
    int32_t instead = cfg_printwhat(dlg.mode, dlg.selection == 1, has(page, CFG_PRINTLOG), on);
    if (instead && has(page, instead)) {
        for (int id : PRINTWHAT) check(page, id, id == instead);
        for (int id : PRINTWHAT) cfg_markchanged(id, 1);
    }
}

void printing(HWND page, int id, WPARAM wp) {
    if (!wp) {
        // the texts printed with the listing are typed as in the session
        if (std::find(std::begin(PRINTTEXTS), std::end(PRINTTEXTS), id) != std::end(PRINTTEXTS))
            subclasscontrol(GetDlgItem(page, id));
        if (id == ID_PRINTSCHEME) {
            char16_t name[256];
            const char16_t* t = cfg_text(settingrow(ID_PRINTSCHEME));
            size_t k = 0;
            for (; t && t[k] && k + 1 < 256; k++) name[k] = t[k];
            name[k] = 0;
            scheme_fillcombo(page, ID_PRINTSCHEME, name);
            printerfont_show(GetDlgItem(page, ID_PRINTFONTTEXT));
            enable(page, ID_PRINTFONT, printerfont_canchoose());
        } else if (id == ID_PRINTER) {
            const char16_t* stored = cfg_text(settingrow(ID_PRINTER));
            printer_fillcombo(GetDlgItem(page, ID_PRINTER), stored ? w(stored) : nullptr);
            printer_showport(GetDlgItem(page, ID_PRINTER), GetDlgItem(page, ID_PRINTERTEXT));
        } else if (id == ID_MARGININCH) {
            setupmargins(page);
        } else if (id == ID_WRAPSPACES && !checked(page, ID_WRAPTEXT) && !checked(page, ID_WRAPSPACES)) {
            check(page, ID_WRAPSPACES, true);
            cfg_markchanged(ID_WRAPTEXT, 1);
            cfg_markchanged(ID_WRAPSPACES, 1);
        }
        return;
    }
    if (id == ID_PRINTER && HIWORD(wp) == CBN_SELCHANGE) {
        printer_configdiscard();
        printer_showport(GetDlgItem(page, ID_PRINTER), GetDlgItem(page, ID_PRINTERTEXT));
    }
    if (HIWORD(wp) != BN_CLICKED) return;
    if (id == ID_PRINTERPROPS) printer_properties(GetDlgItem(page, ID_PRINTER), page);
    if (id == ID_PRINTFONT && printerfont_choose(page)) printerfont_show(GetDlgItem(page, ID_PRINTFONTTEXT));
    if (id == ID_MARGININCH || id == ID_MARGINCM) switchmargins(page, id);
    if (id == ID_WRAPTEXT || id == ID_WRAPSPACES) {
        cfg_markchanged(ID_WRAPTEXT, 1);
        cfg_markchanged(ID_WRAPSPACES, 1);
    }
    if ((id == CFG_PRINTALL || id == CFG_PRINTLOG || id == CFG_PRINTSELECTION) && checked(page, id)) {
        for (int other : PRINTWHAT)
            if (other != id) check(page, other, false);
        if (dlg.mode != CFG_PRINTSETUP)
            for (int other : PRINTWHAT) cfg_markchanged(other, 1);
    }
}

// DMXOutputOnError as two boxes: 800 its 2, 801 its 1.
void dmx(HWND page, WPARAM wp) {
    SettingRow* r = settingrow(ID_DMX);
    if (!wp) {
        int64_t v = r->value ? r->value : 2;   // unset shows as 2
        check(page, ID_DMX, v & 2);
        check(page, ID_DMXOTHER, v & 1);
    } else {
        r->changed = 1;
    }
    r->value = (checked(page, ID_DMX) ? 2 : 0) + (checked(page, ID_DMXOTHER) ? 1 : 0);
}

void initfullscript(HWND page, SettingRow* r, WPARAM wp) {
    HWND c = GetDlgItem(page, r->id);
    if (!wp) {
        SendMessageW(c, CB_RESETCONTENT, 0, 0);
        SendMessageW(c, CB_ADDSTRING, 0, LPARAM(L"Only Functions"));
        SendMessageW(c, CB_ADDSTRING, 0, LPARAM(L"Everything"));
        SendMessageW(c, CB_SETCURSEL, WPARAM(r->value), 0);
        return;
    }
    if (HIWORD(wp) != CBN_SELCHANGE) return;
    LRESULT at = SendMessageW(c, CB_GETCURSEL, 0, 0);
    if (at >= 0) r->value = at;
    r->changed = 1;
}

void inifile(HWND page) {
    HWND e = GetDlgItem(page, ID_INIFILE);
    SendMessageW(e, EM_SETREADONLY, TRUE, 0);
    wchar_t text[CFG_TEXTCAP + 32];
    GetWindowTextW(e, text + 18, CFG_TEXTCAP);
    if (wcsncmp(text + 18, L"HKEY_", 5) == 0) return;
    wmemcpy(text, L"HKEY_CURRENT_USER\\", 18);
    SetWindowTextW(e, text);
}

void runhook(HWND page, SettingRow* r, WPARAM wp, LPARAM) {
    int id = r->id;
    switch (r->hook) {
    case CH_DIRLISTS:
        if (!wp) cfg_dirlistfield(page, id);
        break;
    case CH_VENTROMODE:
        if (id == 147) devconfig.ventromode = checked(page, id);
        break;
    case CH_AUTOPW:
        devconfig.autopw = checked(page, id);
        break;
    case CH_VALUETIPS:
        if (!wp && id == ID_VALUESCHEME) {
            char16_t name[256] = {};
            if (const char16_t* t = cfg_text(r))
                for (size_t k = 0; t[k] && k + 1 < 256; k++) name[k] = t[k];
            scheme_fillcombo(page, ID_VALUESCHEME, name);
        }
        break;
    case CH_DMX: dmx(page, wp); break;
    case CH_INIFILE: inifile(page); break;
    case CH_AUTOCOMPLETE:
        if (!wp)
            for (int k = 407; k <= 412; k++) cfg_hotkeyfield(page, k);
        break;
    case CH_INITFULLSCRIPT: initfullscript(page, r, wp); break;
    case CH_RESPONSEBUTTONS:
        if (HIWORD(wp) == BN_CLICKED) responsebuttons(page, id);
        break;
    case CH_PRINTING: printing(page, id, wp); break;
    case CH_KEYBOARDLAYOUT: keyboardlayout(page, id, wp); break;
    case CH_DOTNET: dotnet(page, id, wp); break;
    case CH_SESSIONFILE:
        if (HIWORD(wp) == BN_CLICKED) browse(page, CFG_SESSIONDIALOG, ID_SESSIONFILE);
        break;
    case CH_LOGFILE:
        if (id == ID_LOGBROWSE && HIWORD(wp) == BN_CLICKED) browse(page, CFG_LOGDIALOG, ID_LOGFILE);
        break;
    default: break;
    }
}

// Every label 199 shows its first "%" as the quad in the APL font.
void apllabels(HWND page) {
    HFONT font = devformsvc.aplfont ? devformsvc.aplfont() : nullptr;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(c) != ID_APLLABEL) continue;
        wchar_t text[32];
        GetWindowTextW(c, text, 32);
        if (wchar_t* p = wcschr(text, L'%')) *p = 0x2395;
        SetWindowTextW(c, text);
        if (font) SendMessageW(c, WM_SETFONT, WPARAM(font), TRUE);
    }
}

void fillpage(HWND page) {
    apllabels(page);
    for (UW i = 0; i < settingrowcount(); i++) {
        SettingRow* r = settingrowat(i);
        HWND c = GetDlgItem(page, r->id);
        if (!c) continue;
        switch (r->kind) {
        case SK_INT:
        case SK_BOOL: {
            wchar_t t[32];
            std::swprintf(t, 32, L"%lli", (long long)r->value);
            SetWindowTextW(c, t);
            break;
        }
        case SK_DECIMAL: showtext(page, r); break;
        case SK_TEXT:
        case SK_FILE:
            showtext(page, r);
            SendMessageW(c, iscombo(c) ? CB_LIMITTEXT : EM_LIMITTEXT, CFG_TEXTCAP, 0);
            break;
        case SK_CHECK:
        case SK_ACTION: check(page, r->id, r->value != 0); break;
        case SK_HOTKEY: SendMessageW(c, WM_USER + 1, WPARAM(r->value), 0); break;
        default: break;
        }
        r->changed = 0;
        if (r->kind != SK_CONTROL) runhook(page, r, 0, 0);
        cfg_enabledeps(page, pagecontrols, r);
        if (r->kind == SK_COMBO && cfg_text(r)) {
            LRESULT at = SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(w(cfg_text(r))));
            if (at >= 0) SendMessageW(c, CB_SETCURSEL, WPARAM(at), 0);
            runhook(page, r, MAKEWPARAM(r->id, CBN_SELCHANGE), LPARAM(c));
        }
        if (r->kind == SK_INT || r->kind == SK_BOOL || r->kind == SK_DECIMAL)
            SetWindowSubclass(c, filterproc, FILTERSUB, DWORD_PTR(r->kind));
    }
    cfg_applyswitches(page, pagecontrols);
}

// Every changed row of the page read back and checked: 0 at the first refusal.
int readpage(HWND page) {
    for (UW i = 0; i < settingrowcount(); i++) {
        SettingRow* r = settingrowat(i);
        HWND c = GetDlgItem(page, r->id);
        if (!r->changed || !c) continue;
        wchar_t text[CFG_TEXTCAP + 1];
        int n = 0;
        switch (r->kind) {
        case SK_INT:
        case SK_BOOL:
            n = GetWindowTextW(c, text, CFG_TEXTCAP + 1);
            if (!cfg_readnumber(page, u(text), size_t(n), r)) return 0;
            break;
        case SK_DECIMAL:
        case SK_TEXT:
        case SK_FILE:
        case SK_COMBO:
            n = GetWindowTextW(c, text, CFG_TEXTCAP + 1);
            if (!cfg_readtext(page, u(text), size_t(n), r)) return 0;
            break;
        case SK_CHECK:
        case SK_ACTION:
            r->value = checked(page, r->id);
            if (r->hook == CH_DOTNET) writeconfigfile(page);
            break;
        case SK_HOTKEY: r->value = int64_t(SendMessageW(c, WM_USER + 2, 0, 0)); break;
        default: break;
        }
    }
    if (has(page, ID_SHORTCUTS)) kbsc_savepage(page);
    return 1;
}

void command(HWND page, WPARAM wp, LPARAM lp) {
    if (dlg.filling) return;
    SettingRow* r = settingrow(LOWORD(wp));
    PropSheet_Changed(dlg.sheet, page);
    if (!r) return;
    r->changed = 1;
    runhook(page, r, wp, lp);
    cfg_enabledeps(page, pagecontrols, r);
    cfg_applyswitches(page, pagecontrols);
}

void initpage(HWND page) {
    dlg_subclass(page, nullptr, 47, 0);
    if (!dlg.sheet) dlg.sheet = GetParent(page);
    dlg.filling = true;
    fillpage(page);
    for (int id : {ID_INPATH, ID_OUTPATH})
        if (HWND e = GetDlgItem(page, id)) {
            SetWindowSubclass(e, pathproc, PATHSUB, 0);
            filltables(page, tablewhich(id));
        }
    if (has(page, ID_SHORTCUTS)) kbsc_initpage(page);
    if (has(page, ID_RESPONSES)) initresponses(page);
    if (cfg_printsnow(dlg.mode)) {
        SetDlgItemTextW(dlg.sheet, IDOK, L"Print");
        enable(page, CFG_PRINTSELECTION, dlg.selection == 1);
    }
    if (cfg_printmode(dlg.mode) && (has(page, CFG_PRINTALL) || has(page, CFG_PRINTSELECTION))) setupprintwhat(page);
    dlg.filling = false;
}

}  // namespace

int (*cfg_filedialog)(HWND owner, char32_t* path, size_t cap, int command) = wsfiledialog;
int (*cfg_loadedlayouts)(int cap, HKL* out) = GetKeyboardLayoutList;

HWND cfg_sheetwindow() { return dlg.open ? dlg.sheet : nullptr; }

void cfg_dirlistfield(HWND page, int id) {
    HWND old = GetDlgItem(page, id);
    if (!old || !isclass(old, L"EDIT")) return;
    wchar_t text[CFG_TEXTCAP + 1];
    GetWindowTextW(old, text, CFG_TEXTCAP + 1);
    bool enabled = IsWindowEnabled(old), visible = GetWindowLongW(old, GWL_STYLE) & WS_VISIBLE;
    RECT r;
    GetWindowRect(old, &r);
    MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&r), 2);
    HWND after = GetWindow(old, GW_HWNDPREV);
    DestroyWindow(old);
    HWND d = dirlist_create(page, id, WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0) | (enabled ? 0 : WS_DISABLED),
                            r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!d) return;
    SetWindowPos(d, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowTextW(d, text);
}

INT_PTR CALLBACK cfg_pageproc(HWND page, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG: initpage(page); return TRUE;
    case WM_COMMAND:
        if (cfg_ischange(HIWORD(wp))) command(page, wp, lp);
        return 0;
    case WM_MENUCOMMAND: command(page, wp, lp); return 0;
    case PM_REMEMBERPAGE: {
        LRESULT at = SendMessageW(dlg.sheet, PSM_HWNDTOINDEX, WPARAM(page), 0);
        if (at >= 0) dlg.startpage = int32_t(at);
        return 0;
    }
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->code == PSN_SETACTIVE) {
            PostMessageW(page, PM_REMEMBERPAGE, 0, 0);
        } else if (h->code == PSN_APPLY) {
            SetWindowLongPtrW(page, DWLP_MSGRESULT, readpage(page) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
            return TRUE;
        } else if (h->code == PSN_RESET) {
            dlg.accepted = 0;
        }
        return 0;
    }
    case WM_DESTROY:
        if (HWND list = GetDlgItem(page, ID_RESPONSES)) savecolumns(list, RESPONSELAYOUT);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HWND c = HWND(lp);
        if (IsWindowEnabled(c) || !isclass(c, L"EDIT")) return 0;
        SetBkColor(HDC(wp), GetSysColor(COLOR_BTNFACE));
        SetTextColor(HDC(wp), GetSysColor(COLOR_BTNSHADOW));
        return INT_PTR(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return 0;
    }
}

int config_dialog(int32_t mode, HWND owner, int32_t selection) {
    const CfgSheet* s = cfg_sheet(mode);
    if (dlg.open || !s) return 0;
    dlg.open = true;
    if (!cfgpagesvc.line) cfgpagesvc.line = pageline;
    cfg_loadvalues();
    dlg.mode = mode;
    dlg.selection = selection;
    dlg.sheet = nullptr;
    HWND focus = cfg_printmode(mode) ? GetFocus() : nullptr;
    auto enableall = [](BOOL on) { devwindows_each([on](HWND t) { EnableWindow(GetAncestor(t, GA_ROOT), on); }); };
    if (mode == CFG_PRINTSETUP) enableall(FALSE);
    PROPSHEETPAGEW pages[16] = {};
    int32_t count = 0;
    for (int32_t i = 0; i < s->count && i < 16; i++) {
        HMODULE m = resmodule(w(s->pages[i].name), RT_DIALOG);
        if (!m) continue;
        PROPSHEETPAGEW& p = pages[count++];
        p.dwSize = sizeof p;
        p.dwFlags = PSP_USETITLE;
        p.hInstance = m;
        p.pszTemplate = w(s->pages[i].name);
        p.pszTitle = w(s->pages[i].title);
        p.pfnDlgProc = cfg_pageproc;
    }
    char16_t caption[128];
    cfg_caption(mode, caption, 128);
    dlg.startpage = cfg_startpage(mode, dlg.startpage);
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USEICONID | PSH_NOCONTEXTHELP;
    h.hwndParent = owner ? owner : sessionform;
    h.hInstance = GetModuleHandleW(nullptr);
    h.pszIcon = L"aplIcon";
    h.pszCaption = w(caption);
    h.nPages = UINT(count);
    h.nStartPage = UINT(dlg.startpage < count ? dlg.startpage : 0);
    h.ppsp = pages;
    // the tables' listing moves the current directory
    static wchar_t cwd[MAX_PATH];
    DWORD hascwd = GetCurrentDirectoryW(MAX_PATH, cwd);
    dlg.accepted = 1;
    INT_PTR r = count ? PropertySheetW(&h) : 0;
    if (r > 0 && dlg.accepted) {
        if (cfg_savevalues() && mode == CFG_GENERAL)
            boxshowf(sessionform, CONFIGCAPTION, 0, 0, "Changes will take effect the next time %s is started",
                     "Quorel Vessa-64");
        config_load();
    } else {
        dlg.accepted = 0;
    }
    cfg_freevalues();
    if (hascwd && hascwd < MAX_PATH) SetCurrentDirectoryW(cwd);
    dlg.open = false;
    dlg.sheet = nullptr;
    if (mode == CFG_PRINTSETUP) enableall(TRUE);
    DWORD me = GetCurrentThreadId();
    HWND now = GetFocus();
    if (focus && IsWindow(focus) && GetWindowThreadProcessId(focus, nullptr) == me &&
        (!now || GetWindowThreadProcessId(now, nullptr) == me))
        SetFocus(focus);
    return dlg.accepted;
}
