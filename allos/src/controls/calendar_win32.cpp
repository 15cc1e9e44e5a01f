// A Calendar's selection and its month calendar.
#include "controls/calendar_win32.h"

#include <cstring>

#include "controls/calendar.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "state/stack.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"

namespace {

constexpr int EV_SELDATECHANGE = 265, EV_DATETIMECHANGE = 267;
// Set while the program gives the control its selection: the notification it sends is not the user's.
bool settingsel;

SYSTEMTIME systime(int32_t idn) {
    SYSTEMTIME s{};
    if (idn == IDN_NONE) return s;
    CtlDate d = idntosystemtime(idn);
    s = {d.year, d.month, d.weekday, d.day, d.hour, d.minute, d.second, d.ms};
    return s;
}

int32_t dayof(const SYSTEMTIME& s) {
    return systemtimetoidn(CtlDate{s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond,
                                   s.wMilliseconds});
}

HWND windowof(int32_t n, int cls) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == cls ? recget<HWND>(r, WR_WINDOW) : nullptr;
}
HWND calendarof(int32_t n) { return windowof(n, GC_CALENDAR); }

// A control's date and time as the record keeps them: day number and packed time.
void keepdatetime(int32_t n, const SYSTEMTIME& s) {
    uint8_t* r = guirec(n);
    recset<int32_t>(r, CR_SELFIRST, dayof(s));
    recset<int32_t>(r, CR_SELLAST, s.wHour | s.wMinute << 8 | s.wSecond << 16);
}

// The control's selection: first and last day.
void getsel(HWND w, int32_t* first, int32_t* last) {
    SYSTEMTIME s[2]{};
    if (SendMessageW(w, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&s[0]))) {
        *first = *last = dayof(s[0]);
        return;
    }
    SendMessageW(w, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(s));
    *first = dayof(s[0]);
    *last = dayof(s[1]);
}

}  // namespace

void calendarsetsel(int32_t n) {
    HWND w = calendarof(n);
    if (!w) return;
    const uint8_t* r = guirec(n);
    int32_t first = recget<int32_t>(r, CR_SELFIRST), last = recget<int32_t>(r, CR_SELLAST);
    SYSTEMTIME s[2] = {systime(first), systime(last == IDN_NONE ? first : last)};
    bool single = r[RB_STYLE] == ST_SINGLE;
    settingsel = true;
    if (single) SendMessageW(w, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s[0]));
    else SendMessageW(w, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(s));
    settingsel = false;
}

void calendar_created(int32_t n) {
    HWND w = calendarof(n);
    if (!w) return;
    calendar_apply(n, 0);
    if (recget<int32_t>(guirec(n), CR_SELFIRST) != IDN_NONE) return calendarsetsel(n);
    int32_t first, last;
    getsel(w, &first, &last);
    uint8_t* r = guirec(n);
    recset<int32_t>(r, CR_SELFIRST, first);
    recset<int32_t>(r, CR_SELLAST, last);
}

void calendarselchange(int32_t n) {
    HWND w = calendarof(n);
    if (!w || settingsel) return;
    int32_t first, last;
    getsel(w, &first, &last);
    uint8_t* r = guirec(n);
    int32_t kept = recget<int32_t>(r, CR_SELLAST);
    if (first == recget<int32_t>(r, CR_SELFIRST) && last == (kept == IDN_NONE ? first : kept)) return;
    gui_postevent(EV_SELDATECHANGE, n, 0, first, last, 0, 0, nullptr);
    r = guirec(n);
    recset<int32_t>(r, CR_SELFIRST, first);
    recset<int32_t>(r, CR_SELLAST, last);
}

void calendar_apply(int32_t n, int prop) {
    HWND w = calendarof(n);
    if (HWND d = windowof(n, GC_DATETIMEPICKER)) {
        w = reinterpret_cast<HWND>(SendMessageW(d, DTM_GETMONTHCAL, 0, 0));
        int i = calendar_calstyleindex(prop);
        if (w && (prop == 0 || i >= 0)) datetimesetcalstyles(n, prop ? i : 0, prop ? i : CS_COUNT - 1);
    }
    if (!w) return;
    // looked up each time: a change the control reports may run a callback, and the heap moves
    auto kept = [n](int p) {
        const uint8_t* r = guirec_try(n);
        return r ? recget<int32_t>(r, calendar_settingat(p)) : IDN_NONE;
    };
    auto given = [&](int p) { return (prop == 0 || prop == p) && kept(p) != IDN_NONE; };
    if (given(GP_FIRSTDAY)) SendMessageW(w, MCM_SETFIRSTDAYOFWEEK, 0, kept(GP_FIRSTDAY));
    if (given(GP_MAXSELCOUNT)) SendMessageW(w, MCM_SETMAXSELCOUNT, WPARAM(kept(GP_MAXSELCOUNT)), 0);
    if (given(GP_MONTHDELTA)) SendMessageW(w, MCM_SETMONTHDELTA, WPARAM(kept(GP_MONTHDELTA)), 0);
    if (given(GP_TODAY)) {
        SYSTEMTIME t = systime(kept(GP_TODAY));
        SendMessageW(w, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&t));
    }
    if (prop == 0 || prop == GP_CALENDARCOLS) {
        // background, month, text, title, title text, trailing days: each its own or the system's
        static constexpr int index[CAL_COLOURS] = {MCSC_BACKGROUND, MCSC_MONTHBK, MCSC_TEXT, MCSC_TITLEBK,
                                                   MCSC_TITLETEXT, MCSC_TRAILINGTEXT};
        static constexpr int system[CAL_COLOURS] = {COLOR_ACTIVECAPTION, COLOR_WINDOW, COLOR_WINDOWTEXT,
                                                    COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT, COLOR_MENU};
        for (int i = 0; i < CAL_COLOURS; i++) {
            uint8_t cell[4];
            calendar_colcell(n, i, cell);
            COLORREF c = GetSysColor(system[i]);
            cellcolour(cell, &c);
            SendMessageW(w, MCM_SETCOLOR, WPARAM(index[i]), LPARAM(c));
        }
    }
    if (prop == 0 || prop == GP_MINDATE || prop == GP_MAXDATE) {
        // the range with the limits given; nothing when neither is
        SYSTEMTIME range[2] = {systime(kept(GP_MINDATE)), systime(kept(GP_MAXDATE))};
        WPARAM which = (kept(GP_MINDATE) != IDN_NONE ? GDTR_MIN : 0) | (kept(GP_MAXDATE) != IDN_NONE ? GDTR_MAX : 0);
        if (which) SendMessageW(w, MCM_SETRANGE, which, reinterpret_cast<LPARAM>(range));
    }
}

void datetimeset(int32_t n) {
    HWND w = windowof(n, GC_DATETIMEPICKER);
    if (!w) return;
    const uint8_t* r = guirec(n);
    int32_t date = recget<int32_t>(r, CR_SELFIRST), time = recget<int32_t>(r, CR_SELLAST);
    if (date == IDN_NONE) return;
    if (date == IDN_NODATE) {
        SendMessageW(w, DTM_SETSYSTEMTIME, GDT_NONE, 0);
        return;
    }
    SYSTEMTIME s = systime(date);
    s.wHour = WORD(time & 0xFF), s.wMinute = WORD(time >> 8 & 0xFF), s.wSecond = WORD(time >> 16 & 0xFF);
    SendMessageW(w, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&s));
}

void datetime_created(int32_t n) {
    HWND w = windowof(n, GC_DATETIMEPICKER);
    if (!w) return;
    datetimeapplycustom(n);
    if (recget<int32_t>(guirec(n), CR_SELFIRST) != IDN_NONE) return datetimeset(n);
    SYSTEMTIME s{};
    if (SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)) == GDT_VALID) keepdatetime(n, s);
}

W dtp_value(int32_t n) {
    HWND w = windowof(n, GC_DATETIMEPICKER);
    SYSTEMTIME s{};
    if (!w || SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)) != GDT_VALID)
        return si_ref(rootarea[RW_ZILDE]);
    keepdatetime(n, s);
    return calendar_datetime(n);
}

void datetimechange(int32_t n, const NMDATETIMECHANGE* c) {
    if (!windowof(n, GC_DATETIMEPICKER)) return;
    if (c->dwFlags == GDT_NONE) {
        gui_eventnow(EV_DATETIMECHANGE, n, 0, -1, -1, -1, -1);
        return;
    }
    const SYSTEMTIME& s = c->st;
    const uint8_t* r = guirec(n);
    int32_t date = dayof(s), time = s.wHour | s.wMinute << 8 | s.wSecond << 16;
    if (date == recget<int32_t>(r, CR_SELFIRST) && time == recget<int32_t>(r, CR_SELLAST)) return;
    keepdatetime(n, s);
    gui_eventnow(EV_DATETIMECHANGE, n, 0, date, s.wHour, s.wMinute, s.wSecond);
}

bool datetimeapplycustom(int32_t n) {
    HWND w = windowof(n, GC_DATETIMEPICKER);
    if (!w || recget<int32_t>(guirec(n), WR_DATEFIELD) != DTF_CUSTOM) return false;
    char16_t text[DTF_FORMATMAX + 1];
    if (!datetime_customformat(n, text, DTF_FORMATMAX + 1)) return false;
    return SendMessageW(w, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

void datetimesetformat(int32_t n) {
    HWND w = windowof(n, GC_DATETIMEPICKER);
    if (!w || datetimeapplycustom(n)) return;
    auto style = uint32_t(GetWindowLongPtrW(w, GWL_STYLE));
    SetWindowLongPtrW(w, GWL_STYLE, LONG_PTR(datetime_formatstyle(style, recget<int32_t>(guirec(n), WR_DATEFIELD))));
    // the format of the style it now has
    SendMessageW(w, DTM_SETFORMATW, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
}

void datetimesetcustom(int32_t n) { datetimeapplycustom(n); }

void datetimesetcalstyles(int32_t n, int first, int last) {
    HWND d = windowof(n, GC_DATETIMEPICKER);
    HWND c = d ? reinterpret_cast<HWND>(SendMessageW(d, DTM_GETMONTHCAL, 0, 0)) : nullptr;
    if (!c) return;
    auto style = uint32_t(GetWindowLongPtrW(c, GWL_STYLE));
    uint32_t now = datetime_calstylebits(style, recget<int32_t>(guirec(n), CR_CALSTYLES), first, last);
    if (now == style) return;
    SetWindowLongPtrW(c, GWL_STYLE, LONG_PTR(now));
    if ((now ^ style) & MCS_WEEKNUMBERS) {
        // week numbers widen the months: the calendar takes the size they need
        RECT need{};
        if (SendMessageW(c, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)) &&
            AdjustWindowRectEx(&need, now, FALSE, DWORD(GetWindowLongPtrW(c, GWL_EXSTYLE))))
            SetWindowPos(c, nullptr, 0, 0, need.right - need.left, need.bottom - need.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(c, nullptr, TRUE);
}

namespace {

constexpr int32_t WP_DAYSTATE = 10;
constexpr int EV_GETDAYSTATES = 266;

void freedaystate(intptr_t v) { delete reinterpret_cast<DayStateRecord*>(v); }

// The bold days kept by object n's own window, made when asked for and absent.
DayStateRecord* daystaterecord(HWND own, bool make) {
    auto* r = reinterpret_cast<DayStateRecord*>(window_prop_get(own, WP_DAYSTATE));
    if (r || !make) return r;
    r = new DayStateRecord{};
    window_prop_set(own, WP_DAYSTATE, reinterpret_cast<intptr_t>(r), freedaystate);
    return r;
}

// The first and last day a month calendar shows, the months partly shown with them: their count.
int shownrange(HWND c, int32_t* first, int32_t* last) {
    SYSTEMTIME s[2]{};
    auto k = int(SendMessageW(c, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(s)));
    *first = dayof(s[0]);
    *last = dayof(s[1]);
    return k;
}

}  // namespace

void calendargetdaystate(int32_t n, HWND c, NMDAYSTATE* ds) {
    const uint8_t* rec = guirec_try(n);
    HWND own = rec ? recget<HWND>(rec, WR_WINDOW) : nullptr;
    if (!own || !c) return;
    int32_t first, last;
    shownrange(c, &first, &last);
    DayStateRecord* r = daystaterecord(own, false);
    if (r) {
        daystate_realign(r, first, last);
    } else {
        r = daystaterecord(own, true);
        *r = daystate_new(first, last);
    }
    static_assert(sizeof(MONTHDAYSTATE) == sizeof *r->masks);
    ds->prgDayState = reinterpret_cast<MONTHDAYSTATE*>(r->masks);
    gui_postevent(EV_GETDAYSTATES, n, 0, r->first, r->last, 0, 0, nullptr);
}

void calendar_keepdaystates(int32_t n, HWND c, int count, const uint32_t* masks) {
    const uint8_t* rec = guirec_try(n);
    HWND own = rec ? recget<HWND>(rec, WR_WINDOW) : nullptr;
    if (!own || !c || count < 0 || count > DAYSTATE_MONTHS) return;
    DayStateRecord* r = daystaterecord(own, true);
    int32_t first, last;
    shownrange(c, &first, &last);
    *r = daystate_new(first, last);
    std::memcpy(r->masks, masks, size_t(count) * sizeof *masks);
}
