// The Find Objects window over the search engine.
#include "tools/findobjwin_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "controls/prompts_win32.h"
#include "editor/jwm.h"
#include "exec/names.h"
#include "editor/jwmsearch.h"
#include "exec/names.h"
#include "format/utf.h"
#include "state/nspath.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/findobj.h"
#include "tools/findopts.h"
#include "tools/findrepl_win32.h"
#include "tools/explorer_win32.h"
#include "tools/memberops_win32.h"
#include "tools/wslist.h"
#include "tools/wslist_win32.h"
#include "winshell/winapp.h"
#include "tools/objprops.h"
#include "tools/objprops_win32.h"
#include "winshell/wincells.h"
#include "winshell/winicons.h"

HWND findobj_window, findobj_page;

namespace {

constexpr int TEXTCAP = 256;             // units of a criterion's text, its 0 among them
constexpr int32_t SESSIONMENUCMD = 61497;
constexpr int MESSAGEWIDTH = 100;

// The window's state, one set for the process.
struct FindWindowState {
    WNDPROC sheetproc;
    bool searching;
    bool closing;      // closed while searching: destroyed when the search ends
    bool grown;        // the results list and status bar made
    int scope;         // 0 local, 1 global
    int sortcommand;   // the results' sort (0: by name, as found)
    bool sortdown;
};
FindWindowState fw;

// The criteria of the running search, too large for a stack frame.
SearchCriteria criteria;
char32_t texts[4][TEXTCAP];
char16_t location[1024];

struct TextSetting {
    int control;
    const char16_t* name;
    const char16_t* def;
};
constexpr TextSetting TEXTSETTINGS[] = {
    {FOW_NAMED, u"Search\\Named", u""},      {FOW_LOOKIN, u"Search\\LookIn", u""},
    {FOW_MINSIZE, u"Search\\MinSize", u"0"}, {FOW_MAXSIZE, u"Search\\MaxSize", u"0"},
    {FOW_OWNER, u"Search\\Owner", u""},      {FOW_MONTHS, u"Search\\Months", u"1"},
    {FOW_DAYS, u"Search\\Days", u"1"},
};

bool checked(int id) { return IsDlgButtonChecked(findobj_page, id) == BST_CHECKED; }
void enable(int id, bool on) { EnableWindow(GetDlgItem(findobj_page, id), on); }
HWND results() { return findobj_window ? GetDlgItem(findobj_window, FOW_RESULTS) : nullptr; }
HWND statusbar() { return findobj_window ? GetDlgItem(findobj_window, FOW_STATUS) : nullptr; }

uint32_t storedsetting(const char16_t* name, uint32_t def) {
    const char16_t* v = get_setting(name, SET_USUAL);
    if (!v || !*v) return def;
    uint32_t n = 0;
    for (; *v >= u'0' && *v <= u'9'; v++) n = n * 10 + uint32_t(*v - u'0');
    return n;
}

// ---- the page's rules ------------------------------------------------------------------------

void symbolrule() {
    bool fns = checked(8) || checked(16);
    enable(FC_SYMBOL, fns && GetWindowTextLengthW(GetDlgItem(findobj_page, FRC_TEXT)) > 0);
}

// As symbol reference looks only in functions and operators.
void classrule() {
    bool refs = checked(FC_SYMBOL);
    for (int box : FO_CLASSBOXES) enable(box, !refs || box == 8 || box == 16);
}

void textrule() {
    bool text = GetWindowTextLengthW(GetDlgItem(findobj_page, FRC_TEXT)) > 0;
    for (int id : {FC_MATCHCASE, FC_REGEX, FC_WHOLEWORD}) enable(id, text);
    symbolrule();
}

void sizerule() {
    bool on = checked(FO_SIZE);
    for (int id : {int(FOW_MINSIZE), int(FOW_MAXSIZE), 118, 119}) enable(id, on);
}

// A time option chosen: its own fields on, the others off, the group checked.
void timeoption(int id) {
    for (int f : {FOW_FROM, FOW_TO, FOW_MONTHS, FOW_DAYS}) enable(f, false);
    enable(FOW_OWNER, true);
    CheckDlgButton(findobj_page, FO_MODIFIED, BST_CHECKED);
    if (id == FO_BETWEEN) enable(FOW_FROM, true), enable(FOW_TO, true);
    if (id == FO_MONTHS) enable(FOW_MONTHS, true);
    if (id == FO_DAYS) enable(FOW_DAYS, true);
}

void timegroup() {
    if (!checked(FO_MODIFIED)) {
        for (int f : {FOW_OWNER, FOW_FROM, FOW_TO, FOW_MONTHS, FOW_DAYS}) enable(f, false);
        return;
    }
    for (int id : {FO_MONTHS, FO_DAYS, FO_BETWEEN})
        if (checked(id)) return timeoption(id);
    timeoption(FO_ANYTIME);
}

// The shared options' boxes, which win over the stored bits.
void showshared() {
    int32_t o = jwm_searchmode();
    struct {
        int id;
        int32_t bit;
    } boxes[] = {{FC_MATCHCASE, JSM_MATCHCASE}, {FC_WHOLEWORD, JSM_WHOLEWORD}, {FC_REGEX, JSM_REGEX},
                 {FC_SYMBOL, JSM_SYMBOL},       {FC_WRAP, JSM_WRAP}};
    for (auto& b : boxes) CheckDlgButton(findobj_page, b.id, o & b.bit ? BST_CHECKED : BST_UNCHECKED);
}

void loadopts() {
    uint32_t classes = storedsetting(u"Search\\Classes", FO_DEFAULTCLASSES);
    uint32_t flags = storedsetting(u"Search\\Flags", FO_DEFAULTFLAGS);
    for (int box : FO_CLASSBOXES) CheckDlgButton(findobj_page, box, classes & uint32_t(box) ? BST_CHECKED : BST_UNCHECKED);
    for (int box : FO_FLAGBOXES) CheckDlgButton(findobj_page, box, flags & findobj_flagbit(box) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(findobj_page, FC_WRAP, flags & findobj_flagbit(FC_WRAP) ? BST_CHECKED : BST_UNCHECKED);
    classrule();
    timegroup();
    sizerule();
    for (const TextSetting& t : TEXTSETTINGS) {
        const char16_t* v = get_setting(t.name, SET_USUAL);
        bool usable = v && std::char_traits<char16_t>::length(v) < 254;
        const char16_t* text = usable ? v : t.def;
        if (*text) SetDlgItemTextW(findobj_page, t.control, reinterpret_cast<const wchar_t*>(text));
    }
    showshared();
    textrule();
}

uint32_t flagsof() {
    uint32_t f = 0;
    for (int box : FO_FLAGBOXES)
        if (checked(box)) f |= findobj_flagbit(box);
    if (checked(FC_WRAP)) f |= findobj_flagbit(FC_WRAP);
    return f;
}

uint32_t classboxes() {
    uint32_t c = 0;
    for (int box : FO_CLASSBOXES)
        if (checked(box)) c |= uint32_t(box);
    return c;
}

void saveopts() {
    if ((optionword & OW_NOSESSION) || !findobj_page) return;
    char16_t n[16];
    auto number = [&](const char16_t* name, uint32_t v) {
        char t[16];
        std::snprintf(t, sizeof t, "%u", v);
        for (int i = 0; i < 16; i++)
            if (!(n[i] = char16_t(t[i]))) break;
        regwritestring(name, n);
    };
    number(u"Search\\Classes", uint32_t(findobj_classmask(classboxes())));
    number(u"Search\\Flags", flagsof());
    wchar_t t[TEXTCAP];
    for (const TextSetting& s : TEXTSETTINGS) {
        GetDlgItemTextW(findobj_page, s.control, t, TEXTCAP);
        regwritestring(s.name, reinterpret_cast<const char16_t*>(t));
    }
}

void pagecommand(int id, int code) {
    switch (id) {
    case 8:
    case 16: symbolrule(); break;
    case FC_SYMBOL:
        classrule();
        [[fallthrough]];
    case FC_MATCHCASE:
    case FC_REGEX:
    case FC_WHOLEWORD:
    case FC_WRAP: find_setopt(findobj_page, id, find_optionbit(id)); break;
    case FO_MODIFIED: timegroup(); break;
    case FO_MONTHS:
    case FO_DAYS:
    case FO_BETWEEN:
    case FO_ANYTIME:
        if (checked(id)) timeoption(id);
        break;
    case FO_SIZE: sizerule(); break;
    case FRC_TEXT:
        if (code == CBN_EDITCHANGE) textrule();
        if (code == CBN_SELCHANGE) find_pickhistory(findobj_page, FRC_TEXT);
        break;
    default: break;
    }
}

// ---- dates ------------------------------------------------------------------------------------

// Seconds since 1970 at the local midnight that starts the day.
int64_t localmidnight(int y, int m, int d) {
    SYSTEMTIME local{}, utc{};
    // a day past the end of its month runs on through the calendar's own arithmetic
    local.wYear = WORD(y), local.wMonth = WORD(m), local.wDay = 1;
    FILETIME f;
    if (!SystemTimeToFileTime(&local, &f)) return -1;
    ULARGE_INTEGER u{{f.dwLowDateTime, f.dwHighDateTime}};
    u.QuadPart += uint64_t(d - 1) * 864000000000ull;
    f.dwLowDateTime = u.LowPart, f.dwHighDateTime = u.HighPart;
    if (!FileTimeToSystemTime(&f, &local) || !TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
        !SystemTimeToFileTime(&utc, &f))
        return -1;
    u = ULARGE_INTEGER{{f.dwLowDateTime, f.dwHighDateTime}};
    return int64_t(u.QuadPart / 10000000ull) - 11644473600ll;
}

// A date field's "yyyy-mm-dd": false when it is not a date.
bool datefield(int id, int* y, int* m, int* d) {
    wchar_t t[32];
    GetDlgItemTextW(findobj_page, id, t, 32);
    wchar_t end;
    return std::swscanf(t, L"%d-%d-%d%lc", y, m, d, &end) == 3 && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31 &&
           *y >= 1601 && *y <= 30827;
}

void showdate(int id, int64_t daysago) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME f;
    SystemTimeToFileTime(&now, &f);
    ULARGE_INTEGER u{{f.dwLowDateTime, f.dwHighDateTime}};
    u.QuadPart -= uint64_t(daysago) * 864000000000ull;
    f.dwLowDateTime = u.LowPart, f.dwHighDateTime = u.HighPart;
    FileTimeToSystemTime(&f, &now);
    wchar_t t[32];
    std::swprintf(t, 32, L"%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    SetDlgItemTextW(findobj_page, id, t);
}

int updown(int id) { return int(SendDlgItemMessageW(findobj_page, id, UDM_GETPOS32, 0, 0)); }

// The time range of the criteria: false for a date field that is no date.
bool timerange() {
    criteria.timefrom = criteria.timeto = -1;
    if (!checked(FO_MODIFIED) || checked(FO_ANYTIME)) return true;
    SYSTEMTIME now;
    GetLocalTime(&now);
    int64_t tomorrow = localmidnight(now.wYear, now.wMonth, now.wDay + 1);
    if (checked(FO_BETWEEN)) {
        int y1, m1, d1, y2, m2, d2;
        if (!datefield(FOW_FROM, &y1, &m1, &d1) || !datefield(FOW_TO, &y2, &m2, &d2)) return false;
        criteria.timefrom = localmidnight(y1, m1, d1);
        criteria.timeto = localmidnight(y2, m2, d2 + 1);
    } else if (checked(FO_MONTHS)) {
        int y = now.wYear, m = now.wMonth, d = now.wDay;
        findobj_monthsback(&y, &m, &d, updown(FOW_MONTHSUPDOWN));
        criteria.timefrom = localmidnight(y, m, d);
        criteria.timeto = tomorrow;
    } else {
        criteria.timefrom = localmidnight(now.wYear, now.wMonth, now.wDay - updown(FOW_DAYSUPDOWN));
        criteria.timeto = tomorrow;
    }
    return true;
}

// ---- the search ------------------------------------------------------------------------------

size_t fieldtext(int id, char32_t* out) {
    wchar_t t[TEXTCAP];
    GetDlgItemTextW(findobj_page, id, t, TEXTCAP);
    return wtochar32(out, TEXTCAP, reinterpret_cast<const char16_t*>(t));
}

int64_t sizefield(int id) {
    HWND f = GetDlgItem(findobj_page, id);
    if (!f) return -1;
    wchar_t t[TEXTCAP];
    GetWindowTextW(f, t, TEXTCAP);
    return findobj_sizebytes(reinterpret_cast<const char16_t*>(t));
}

// The full name of the current namespace in location.
void currentlocation() {
    W* ns = curns();
    UW n = ns ? nspathput(ns, nullptr) : 0;
    if (n >= sizeof location / sizeof *location) n = 0;
    if (n) nspathput(ns, location + n);
    location[n] = 0;
}

bool insession() {
    static const char16_t se[] = u"\u2395SE";
    return std::char_traits<char16_t>::compare(location, se, 3) == 0 && (location[3] == 0 || location[3] == u'.');
}

void simpletext(const wchar_t* text) {
    if (HWND s = statusbar()) SendMessageW(s, SB_SETTEXTW, SB_SIMPLEID, LPARAM(text));
}

int progress(int entering, void*) {
    if (!entering) return 1;
    if (findobj_stop) return 0;
    currentlocation();
    if (!(insession() ? checked(FO_SESSION) : checked(FO_SUBSPACES))) return 0;
    wchar_t t[1100];
    std::swprintf(t, 1100, L"Searching %ls", reinterpret_cast<const wchar_t*>(location));
    simpletext(t);
    return 1;
}

void itemname(HWND list, int i, wchar_t* buf, int cap) {
    LVITEMW it{};
    it.iSubItem = FOCOL_NAME;
    it.pszText = buf;
    it.cchTextMax = cap;
    buf[0] = 0;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&it));
}

// The place that keeps the list in the order of the names.
int sortedplace(HWND list, const wchar_t* name) {
    int lo = 0, hi = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    wchar_t t[TEXTCAP];
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        itemname(list, mid, t, TEXTCAP);
        if (lstrcmpiW(t, name) <= 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

void addhit(W* symbol, void*, const char16_t* message) {
    HWND list = results();
    if (!list) return;
    currentlocation();
    wchar_t name[TEXTCAP];
    UW n = symnamelen(symbol);
    if (n >= TEXTCAP) n = TEXTCAP - 1;
    std::memcpy(name, symname(symbol), n * sizeof(wchar_t));
    name[n] = 0;
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = sortedplace(list, name);
    it.pszText = name;
    int at = int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&it)));
    if (at < 0) return;
    wslist_callbacktexts(list, at);
    it.iItem = at;
    it.iSubItem = FOCOL_LOCATION;
    it.pszText = reinterpret_cast<wchar_t*>(location);
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&it));
    if (message) {
        it.iSubItem = FOCOL_MESSAGE;
        it.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(message));
        SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&it));
        if (SendMessageW(list, LVM_GETCOLUMNWIDTH, FOCOL_MESSAGE, 0) == 0)
            SendMessageW(list, LVM_SETCOLUMNWIDTH, FOCOL_MESSAGE, MESSAGEWIDTH);
    }
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (frame_dialogmessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void buttons(bool searching) {
    HWND w = findobj_window;
    EnableWindow(GetDlgItem(w, FOW_STOP), searching);
    EnableWindow(GetDlgItem(w, FOW_FINDNOW), !searching);
    EnableWindow(GetDlgItem(w, FOW_NEWSEARCH), !searching);
    int def = searching ? FOW_STOP : FOW_FINDNOW, other = searching ? FOW_FINDNOW : FOW_STOP;
    SendDlgItemMessageW(w, def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendDlgItemMessageW(w, other, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(w, DM_SETDEFID, WPARAM(def), 0);
    if (searching && GetFocus() == GetDlgItem(w, FOW_FINDNOW)) SetFocus(GetDlgItem(w, FOW_STOP));
}

void layout() {
    HWND w = findobj_window, list = results(), status = statusbar();
    if (!w) return;
    RECT c, b, tab;
    GetClientRect(w, &c);
    HWND tabs = PropSheet_GetTabControl(w);
    GetWindowRect(GetDlgItem(w, FOW_FINDNOW), &b);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&b), 2);
    GetWindowRect(tabs, &tab);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&tab), 2);
    if (status) SendMessageW(status, WM_SIZE, 0, 0);
    if (list) {
        int reserve = dpi_scale(22);
        MoveWindow(list, tab.left, tab.bottom + 10, b.right - tab.left, c.bottom - reserve - 10 - (tab.bottom + 10), TRUE);
    }
    if (status) {
        int parts[2] = {int(c.right * 3 / 4), -1};
        SendMessageW(status, SB_SETPARTS, 2, LPARAM(parts));
    }
}

// The results list and the status bar, made at the first search.
void grow() {
    HWND w = findobj_window;
    HINSTANCE inst = HINSTANCE(GetWindowLongPtrW(w, GWLP_HINSTANCE));
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 10, 10, w,
                                HMENU(INT_PTR(FOW_RESULTS)), inst, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    if (aplfonts[0]) SendMessageW(list, WM_SETFONT, WPARAM(aplfonts[0]), 0);
    wslist_addcolumns(list, u"Search");
    wslist_setmode(list, wslist_loadmode(u"Search", WSLIST_REPORT), true);
    CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, w,
                    HMENU(INT_PTR(FOW_STATUS)), inst, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + dpi_scale(200), SWP_NOMOVE | SWP_NOZORDER);
    fw.grown = true;
    layout();
}

void searcherror(const char16_t* text) {
    aplmessagebox(findobj_window, text, u"Search Error", MB_OK, IDOK);
}

void findnow() {
    findobj_stop = false;
    fw.searching = true;
    buttons(true);
    if (!fw.grown) grow();
    HWND list = results(), status = statusbar();
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, FOCOL_MESSAGE, 0);
    // the hits come in name order
    wslist_sortarrow(list, fw.sortcommand, -1);
    fw.sortcommand = 0, fw.sortdown = false;
    SendMessageW(status, SB_SETTEXTW, 1, LPARAM(L"0 bytes selected"));
    SendMessageW(status, SB_SIMPLE, TRUE, 0);
    simpletext(L"");

    criteria = SearchCriteria{};
    criteria.lookinlen = fieldtext(FOW_LOOKIN, texts[0]);
    criteria.namelen = fieldtext(FOW_NAMED, texts[1]);
    criteria.textlen = fieldtext(FRC_TEXT, texts[2]);
    criteria.ownerlen = checked(FO_MODIFIED) ? fieldtext(FOW_OWNER, texts[3]) : 0;
    criteria.lookin = texts[0], criteria.name = texts[1], criteria.text = texts[2], criteria.owner = texts[3];
    criteria.classmask = findobj_classmask(classboxes());
    if (checked(FO_SIZE)) criteria.sizemin = sizefield(FOW_MINSIZE), criteria.sizemax = sizefield(FOW_MAXSIZE);
    criteria.options = findobj_options(flagsof());
    criteria.progress = progress;
    criteria.hit = addhit;
    criteria.user = findobj_page;
    int code = 100;   // a date field that is no date
    if (timerange()) {
        findobj_pump = pump;
        code = findobj_find(&criteria);
        findobj_pump = nullptr;
    }
    fw.searching = false;
    if (fw.closing) {
        DestroyWindow(findobj_window);
        return;
    }
    if (code == 0) {
        wchar_t t[TEXTCAP];
        GetDlgItemTextW(findobj_page, FRC_TEXT, t, TEXTCAP);
        jwm_setsearchtext(texts[2], 0);
        find_pushsearch(GetDlgItem(findobj_page, FRC_TEXT), t);
    } else {
        searcherror(findobj_message(code));
    }
    wchar_t t[64];
    std::swprintf(t, 64, L"%i object(s) found in %ls", int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)),
                  fw.scope ? L"Global Scope" : L"Local Scope");
    SendMessageW(status, SB_SIMPLE, FALSE, 0);
    SendMessageW(status, SB_SETTEXTW, 0, LPARAM(t));
    buttons(false);
}

void newsearch() {
    if (HWND list = results()) SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    loadopts();
}

void close() {
    findobj_stop = true;
    if (fw.searching) {
        fw.closing = true;
        return;
    }
    DestroyWindow(findobj_window);
}

void selectall(bool invert) {
    HWND list = results();
    if (!list) return;
    int n = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; i++) {
        LVITEMW it{};
        it.stateMask = LVIS_SELECTED;
        bool was = SendMessageW(list, LVM_GETITEMSTATE, WPARAM(i), LVIS_SELECTED) != 0;
        it.state = (invert ? !was : true) ? LVIS_SELECTED : 0;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(i), LPARAM(&it));
    }
}

void setscope(int scope) {
    HWND list = results();
    if (list && scope != fw.scope) {
        int answer = aplmessagebox(findobj_window, u"Changing scope will force a new search.\nContinue?",
                                   u"Find Objects -- changing scope", MB_YESNOBOX, BOX_YES);
        if (answer != BOX_YES) return;
    }
    fw.scope = scope;
    if (list) findnow();
}

void finderror(void* owner, const char16_t* text) { boxshow(owner, text, u"Find Error", 0x10, 0); }
// The selected result's Object Properties: its location and name.
void properties() {
    HWND list = results();
    const int row = list ? ListView_GetNextItem(list, -1, LVNI_SELECTED) : -1;
    if (row < 0) return;
    wchar_t name[TEXTCAP], location[TEXTCAP], full[2 * TEXTCAP + 1];
    itemname(list, row, name, TEXTCAP);
    ListView_GetItemText(list, row, FOCOL_LOCATION, location, TEXTCAP);
    std::swprintf(full, 2 * TEXTCAP + 1, L"%ls.%ls", location, name);
    objprops_dialog(findobj_window, nslookup16(reinterpret_cast<char16_t*>(full), UW(wcslen(full))), OPP_PROPERTIES);
}

// A header click: the results by its column, the order turned round when
// the column is the sorted one.
void sortby(int id) {
    HWND list = results();
    if (!list) return;
    fw.sortdown = id == fw.sortcommand && !fw.sortdown;
    wslist_sortarrow(list, fw.sortcommand, -1);
    fw.sortcommand = id;
    wslist_sortby(list, id, (fw.sortdown ? WSLIST_SORTDOWN : 0) | (fw.scope ? WSLIST_SORTGLOBAL : 0));
}

void sheetcommand(int id) {
    switch (id) {
    case FOW_FINDNOW: findnow(); break;
    case FOW_STOP: findobj_stop = true; break;
    case FOW_NEWSEARCH: newsearch(); break;
    case 1:
    case 2:
    case FOW_CLOSE:
    case 170:
    case 171: close(); break;
    case 31:
    case 32: selectall(id == 32); break;
    case 520:
    case 521: setscope(id == 520); break;
    case 21: properties(); break;
    case WSLIST_LARGEICONS:
    case WSLIST_SMALLICONS:
    case WSLIST_LIST:
    case WSLIST_REPORT:
        if (HWND list = results()) wslist_setmode(list, id, true);
        wslist_savemode(u"Search", id);
        break;
    default:
        if (id >= WSLIST_SORTFIRST && id <= WSLIST_SORTLAST) {
            sortby(id);
            break;
        }
        if (id >= WSLIST_COLUMNFIRST && id <= WSLIST_COLUMNLAST) {
            if (HWND list = results()) wslist_togglecolumn(list, id - WSLIST_COLUMNFIRST);
        } else if (memberops_command(findobj_window, results(), id, u"#", fw.scope, finderror) == 2) {
            explorer_refresh();
            findobj_checkerror();
        }
        break;
    }
}

// A row's full name (its Location, ".", its Name) or its Location.
LRESULT itemrequest(UINT m, ItemNameRequest* r) {
    HWND list = results();
    if (!privatemessageallowed() || !list || !r || !r->buf || r->cap <= 0) return 0;
    wchar_t name[TEXTCAP], where[1024];
    itemname(list, r->item, name, TEXTCAP);
    LVITEMW it{};
    it.iSubItem = FOCOL_LOCATION;
    it.pszText = where;
    it.cchTextMax = 1024;
    where[0] = 0;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(r->item), LPARAM(&it));
    auto* out = reinterpret_cast<wchar_t*>(r->buf);
    if (m == WM_ITEMLOCATION) std::swprintf(out, size_t(r->cap), L"%ls", where);
    else std::swprintf(out, size_t(r->cap), L"%ls.%ls", where, name);
    return m == WM_ITEMNAME ? LRESULT(std::wcslen(name)) : 1;
}

LRESULT CALLBACK sheetproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL || lp == 0 || GetParent(HWND(lp)) == w) {
            sheetcommand(LOWORD(wp));
            return 0;
        }
        break;
    case WM_CLOSE: close(); return 0;
    case WM_FINDCLOSE: close(); return 0;
    case WM_FINDREFRESH:
        if (!fw.scope) simpletext(L"");
        return 0;
    case PM_FONTS:
        if (HWND list = results()) SendMessageW(list, WM_SETFONT, wp, TRUE);
        for (int id : {int(FOW_NAMED), int(FOW_LOOKIN), int(FRC_TEXT)})
            if (HWND c = GetDlgItem(findobj_page, id)) SendMessageW(c, WM_SETFONT, wp, TRUE);
        return 0;
    case WM_FINDOPTIONS: showshared(); return 0;
    case WM_USER: return FINDOBJECTS_ANSWER + (fw.searching ? 1 : 0);
    case WM_ITEMNAME:
    case WM_ITEMLOCATION: return itemrequest(m, reinterpret_cast<ItemNameRequest*>(lp));
    case WM_NOTIFY: {
        // hits dragged out to an explorer
        auto* h = reinterpret_cast<NMHDR*>(lp);
        HWND list = results();
        if (!list || h->hwndFrom != list) break;
        switch (h->code) {
        case LVN_BEGINDRAG:
        case LVN_BEGINRDRAG:
            wslist_drag(list, reinterpret_cast<NMLISTVIEW*>(h)->iItem, h->code == LVN_BEGINRDRAG, fw.scope != 0);
            return 0;
        case LVN_GETDISPINFOW: {
            // the cells of shown columns, worked out as they are painted
            auto* d = reinterpret_cast<NMLVDISPINFOW*>(lp);
            if (d->item.iSubItem && !ListView_GetColumnWidth(list, d->item.iSubItem)) return 0;
            char16_t full[1024];
            wslist_fullname(list, d->item.iItem, full, 1024);
            wslist_itemtext(w, d, full, fw.scope != 0);
            return 0;
        }
        case LVN_COLUMNCLICK: wslist_headerclick(w, reinterpret_cast<NMLISTVIEW*>(lp)); return 0;
        }
        break;
    }
    case WM_CONTEXTMENU:
        // the results' pop-up, when something is selected
        if (HWND list = results(); list && HWND(wp) == list && ListView_GetSelectedCount(list) > 0) {
            showpopup(w, MAKEINTRESOURCEW(1210), short(LOWORD(lp)), short(HIWORD(lp)));
            return 0;
        }
        break;
    case WM_INITMENUPOPUP:
        if (HWND list = results(); list && GetMenuState(HMENU(wp), WSLIST_COLUMNFIRST, MF_BYCOMMAND) != UINT(-1)) {
            wslist_columnmenu(list, HMENU(wp), WSLIST_COLUMNFIRST);
            return 0;
        }
        break;
    case WM_SIZE: {
        LRESULT r = CallWindowProcW(fw.sheetproc, w, m, wp, lp);
        layout();
        return r;
    }
    case WM_DESTROY: {
        saveopts();
        WNDPROC old = fw.sheetproc;
        findobj_window = findobj_page = findobjects_dialog = nullptr;
        fw = FindWindowState{};
        return CallWindowProcW(old, w, m, wp, lp);
    }
    default: break;
    }
    return CallWindowProcW(fw.sheetproc, w, m, wp, lp);
}

INT_PTR CALLBACK pageproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG: {
        findobj_page = d;
        dlg_subclass(d, nullptr, 0x12F, 0);
        HWND combo = GetDlgItem(d, FRC_TEXT);
        find_fillhistory(combo, &findhistory);
        for (int id : {FOW_MONTHSUPDOWN, FOW_DAYSUPDOWN}) {
            SendDlgItemMessageW(d, id, UDM_SETRANGE32, 0, 999);
            SendDlgItemMessageW(d, id, UDM_SETPOS32, 0, 1);
        }
        showdate(FOW_FROM, 30);
        showdate(FOW_TO, 0);
        loadopts();
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo, &info);
        for (HWND f : {GetDlgItem(d, FOW_NAMED), GetDlgItem(d, FOW_LOOKIN), info.hwndItem})
            if (f) subclasscontrol(f);
        return TRUE;
    }
    case WM_COMMAND: pagecommand(LOWORD(wp), HIWORD(wp)); return FALSE;
    case WM_FINDOPTIONS: showshared(); return TRUE;
    default: return FALSE;
    }
}

void initsheet(HWND w) {
    findobj_window = findobjects_dialog = w;
    fw.sheetproc = WNDPROC(SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(sheetproc)));
    dlg_subclass(w, L"WSSearch", DF_PROPSHEET | DF_NOFONT, SESSIONMENUCMD);
    SetWindowLongW(w, GWL_EXSTYLE, GetWindowLongW(w, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
    SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | WS_THICKFRAME);
    HFONT font = HFONT(SendMessageW(w, WM_GETFONT, 0, 0));
    const struct {
        int id;
        const wchar_t* text;
    } rows[] = {{FOW_FINDNOW, L"F&ind Now"}, {FOW_STOP, L"Sto&p"}, {FOW_NEWSEARCH, L"Ne&w Search"}, {FOW_CLOSE, L"&Close"}};
    for (int i = 0; i < 4; i++) {
        RECT r{260, 40 + 20 * i, 260 + 45, 40 + 20 * i + 14};
        MapDialogRect(w, &r);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND b = CreateWindowExW(0, L"BUTTON", rows[i].text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, w,
                                 HMENU(INT_PTR(rows[i].id)), HINSTANCE(GetWindowLongPtrW(w, GWLP_HINSTANCE)), nullptr);
        if (font) SendMessageW(b, WM_SETFONT, WPARAM(font), 0);
    }
    EnableWindow(GetDlgItem(w, FOW_STOP), FALSE);
    for (int id : {IDOK, IDCANCEL})
        if (HWND b = GetDlgItem(w, id)) DestroyWindow(b);
    if (HMENU menu = LoadMenuW(reslibrary, MAKEINTRESOURCEW(1205))) SetMenu(w, menu);
}

int CALLBACK sheetcallback(HWND w, UINT m, LPARAM) {
    if (m == PSCB_INITIALIZED) initsheet(w);
    return 0;
}

}  // namespace

void findobj_checkerror() {
    HWND list = results();
    if (!list) return;
    char16_t name[1024];
    for (int i = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; i--) {
        wslist_fullname(list, i, name, 1024);
        W* node = nslookup16(name, UW(std::char_traits<char16_t>::length(name)));
        if (!node || symclass(node) == NC_UNDEF) SendMessageW(list, LVM_DELETEITEM, WPARAM(i), 0);
    }
}

int findobj_open() {
    memberops_wininstall();
    if (findobj_window) {
        SetActiveWindow(findobj_window);
        SetFocus(findobj_window);
        return 0;
    }
    if (!reslibrary) return 1;
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_USETITLE;
    page.hInstance = reslibrary;
    page.pszTemplate = L"SearchOptions";
    page.pszTitle = L"Options";
    page.pfnDlgProc = pageproc;
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_MODELESS | PSH_NOAPPLYNOW | PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOCONTEXTHELP | PSH_USEICONID;
    h.hInstance = GetModuleHandleW(nullptr);
    h.pszIcon = L"aplIcon";
    h.pszCaption = L"Find Objects";
    h.nPages = 1;
    h.ppsp = &page;
    h.pfnCallback = sheetcallback;
    HWND w = HWND(PropertySheetW(&h));
    if (w && w != HWND(-1)) ShowWindow(w, SW_SHOW);
    return 1;
}

void findobjwin_install() {
    sesscmdsvc.findobjects = [] { findobj_open(); };
}
