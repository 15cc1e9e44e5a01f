// Dates of the Calendar and DateTimePicker.
#include "controls/calendar.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "format/textproc.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "session/daynum.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

CtlDate idntosystemtime(int32_t idn) {
    CtlDate d{};
    d.hour = 8;
    if (idn < -DAYBASE) return d;
    int32_t y, m, day;
    daytodate(int64_t(idn) + DAYBASE, &y, &m, &day);
    d.year = uint16_t(y);
    d.month = uint16_t(m + 1);
    d.day = uint16_t(day);
    d.weekday = uint16_t(((idn % 7) + 7) % 7);
    return d;
}

int32_t systemtimetoidn(const CtlDate& d) {
    int32_t n;
    datetoday(&n, d.year, d.month, d.day);
    return n;
}

void systemtimetorecord(const CtlDate& d, int32_t out[4]) {
    out[0] = systemtimetoidn(d);
    out[1] = d.hour;
    out[2] = d.minute;
    out[3] = d.second;
}

namespace {

constexpr int calstyleprops[CS_COUNT] = {GP_HASTODAY, GP_CIRCLETODAY, GP_WEEKNUMBERS};

int32_t monthof(int32_t idn) {
    CtlDate d = idntosystemtime(idn);
    return d.year * 12 + d.month - 1;
}
int32_t firstofmonth(int32_t month) {
    CtlDate d{};
    d.year = uint16_t(month / 12), d.month = uint16_t(month % 12 + 1), d.day = 1;
    return systemtimetoidn(d);
}

}  // namespace

int calendar_calstyleindex(int prop) {
    for (int i = 0; i < CS_COUNT; i++)
        if (calstyleprops[i] == prop) return i;
    return -1;
}

void datetime_stagecalstyle(int prop, W* v) {
    int i = calendar_calstyleindex(prop);
    if (i < 0) return;
    int32_t code = val_bool(v);
    propstage.dtpcalstyles = (propstage.dtpcalstyles & ~(3 << 2 * i)) | code << 2 * i;
}

W datetime_calstyle(int32_t n, int prop) {
    const uint8_t* r = guirec(n);
    int i = calendar_calstyleindex(prop);
    int32_t codes = r[RB_CLASS] == GC_DATETIMEPICKER ? recget<int32_t>(r, CR_CALSTYLES) : CALSTYLES_LEFT;
    int32_t code = codes >> 2 * i & 3;
    return A(mkint(code == 2 ? i != CS_WEEKNUMBERS : code));
}

void datetime_setcalstyle(int32_t n, int prop) {
    uint8_t* r = guirec(n);
    int i = calendar_calstyleindex(prop);
    if (r[RB_CLASS] != GC_DATETIMEPICKER || i < 0) return;
    int32_t mask = 3 << 2 * i;
    recset<int32_t>(r, CR_CALSTYLES, (recget<int32_t>(r, CR_CALSTYLES) & ~mask) | (propstage.dtpcalstyles & mask));
}

uint32_t datetime_calstylebits(uint32_t style, int32_t codes, int first, int last) {
    if (first < 0) first = 0;
    if (last < 0) last = CS_COUNT - 1;
    if (first > last) std::swap(first, last);
    if (last >= CS_COUNT) return style;
    // each bit set when its property is off, but week numbers shown when on
    static constexpr uint32_t bits[CS_COUNT] = {MC_NOTODAY, MC_NOTODAYCIRCLE, MC_WEEKNUMBERS};
    for (int i = first; i <= last; i++) {
        int32_t code = codes >> 2 * i & 3;
        if (code == 2) continue;
        bool set = i == CS_WEEKNUMBERS ? code == 1 : code == 0;
        style = set ? style | bits[i] : style & ~bits[i];
    }
    return style;
}

uint32_t datetime_formatstyle(uint32_t style, int field) {
    static constexpr uint32_t byfield[] = {0, 0, 0x4, 0xC, 0x9, 0};
    uint32_t f = field >= 0 && field < int(std::size(byfield)) ? byfield[field] : 0;
    return (style & ~0xDu) | f;
}

UW datetime_customformat(int32_t n, char16_t* out, UW cap) {
    out[0] = 0;
    W* o = guiobj_at(n);
    if (!o || guirec_of(o)[RB_CLASS] != GC_DATETIMEPICKER) return 0;
    W f = static_cast<W*>(pdata(P(P(o[GO_STORE])[PS_VALUES])))[PVI_CUSTOMFORMAT];
    return isref(f) && cap ? pocktotext(P(f), out, cap - 1) : 0;
}

DayStateRecord daystate_new(int32_t first, int32_t last) {
    DayStateRecord r{};
    r.first = first, r.last = last;
    return r;
}

void daystate_realign(DayStateRecord* r, int32_t first, int32_t last) {
    uint32_t old[DAYSTATE_MONTHS];
    std::memcpy(old, r->masks, sizeof old);
    int32_t from = monthof(r->first), to = monthof(first);
    bool keeping = false;
    for (int j = 0; j < DAYSTATE_MONTHS; j++) {
        int32_t start = firstofmonth(to + j);
        // from the first month that begins inside the old range on
        keeping = keeping || (start >= r->first && start <= r->last);
        int32_t k = to + j - from;
        r->masks[j] = keeping && k >= 0 && k < DAYSTATE_MONTHS ? old[k] : 0;
    }
    r->first = firstofmonth(to);
    r->last = firstofmonth(monthof(last));
}

void calendarchecksel(int style, int32_t first, int32_t last) {
    if (style == ST_SINGLE && last != IDN_NONE && last != first) APLERR(ERR_DOMAIN);
    for (int32_t d : {first, last})
        if (d != IDN_NONE && d < IDN_FIRST) APLERR(ERR_DOMAIN);
}

void datetimeread(W* value, int32_t* date, int32_t* time) {
    if (prank(value) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(value);
    if (n > 4) APLERR(ERR_LENGTH);
    int32_t got[4] = {};
    for (UW i = 0; i < n; i++) got[i] = val_intat(value, i);
    // a time of day packs into bytes: 60 stands for a leap second or minute
    for (UW i = 1; i < n; i++)
        if (got[i] < 0 || got[i] > (i == 1 ? 23 : 60)) APLERR(ERR_DOMAIN);
    *date = n ? got[0] : IDN_NODATE;
    *time = n ? got[1] | got[2] << 8 | got[3] << 16 : IDN_NODATE;
}

uint32_t datetimeparse(W* value, int32_t* date, int32_t* time) {
    int32_t d = 0, t = 0;
    if (!guarded([&] { datetimeread(value, &d, &t); })) return guarderror;
    *date = d;
    *time = t;
    return 0;
}

int calendar_stagestyle(int32_t obj) {
    if (propseen[GP_STYLE]) return propstage.style;
    // a Style may still come in a list being made: its rule waits for the whole list
    return obj ? guirec(obj)[RB_STYLE] : ST_MULTI;
}

void calendar_stagecheck() {
    if (propstage.cls == GC_CALENDAR && propseen[GP_SELDATE])
        calendarchecksel(propstage.style, propstage.seldate[0], propstage.seldate[1]);
}

namespace {

constexpr int settingprops[CAL_SETTINGS] = {GP_MAXDATE, GP_MINDATE, GP_TODAY, GP_MONTHDELTA, GP_FIRSTDAY,
                                            GP_MAXSELCOUNT};
constexpr int settingwords[CAL_SETTINGS] = {CR_MAXDATE, CR_MINDATE, CR_TODAY, CR_MONTHDELTA, CR_FIRSTDAY,
                                            CR_MAXSELCOUNT};

int settingindex(int prop) {
    for (int i = 0; i < CAL_SETTINGS; i++)
        if (settingprops[i] == prop) return i;
    return -1;
}

}  // namespace

int calendar_settingat(int prop) {
    int i = settingindex(prop);
    return i < 0 ? -1 : settingwords[i];
}

void calendar_stagesetting(int prop, W* v) {
    if (calendar_calstyleindex(prop) >= 0) return datetime_stagecalstyle(prop, v);
    int i = settingindex(prop);
    if (i < 0) return;
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (pocketcount(v) == 0) {
        propstage.calsettings[i] = IDN_NONE;
        return;
    }
    int32_t x = val_int(v);
    bool ok = prop == GP_FIRSTDAY ? x >= 0 && x <= 6 : prop == GP_MAXSELCOUNT ? x >= 1
              : prop == GP_MONTHDELTA                 ? x >= 0
                                                      : x >= IDN_FIRST;
    if (!ok) APLERR(ERR_DOMAIN);
    propstage.calsettings[i] = x;
}

W calendar_setting(int32_t n, int prop) {
    int at = calendar_settingat(prop);
    const uint8_t* r = guirec(n);
    bool kept = at >= 0 && (r[RB_CLASS] == GC_CALENDAR || r[RB_CLASS] == GC_DATETIMEPICKER);
    int32_t x = kept ? recget<int32_t>(r, at) : IDN_NONE;
    return x == IDN_NONE ? si_ref(rootarea[RW_ZILDE]) : A(mkint(x));
}

void calendar_setsetting(int32_t n, int prop) {
    uint8_t* r = guirec(n);
    int i = settingindex(prop);
    if (i >= 0 && (r[RB_CLASS] == GC_CALENDAR || r[RB_CLASS] == GC_DATETIMEPICKER))
        recset<int32_t>(r, settingwords[i], propstage.calsettings[i]);
}

void calendar_stagecols(W* slot) {
    if (prank(P(*slot)) != 1) APLERR(ERR_RANK);
    if (pocketcount(P(*slot)) != CAL_COLOURS) APLERR(ERR_LENGTH);
    for (int i = 0; i < CAL_COLOURS; i++) {
        W* v = P(*slot);
        if (pkind(v) == PK_NESTED) {
            val_colour(P(static_cast<W*>(pdata(v))[i]), propstage.calcols[i]);
            continue;
        }
        // a simple vector's numbers are one colour each
        ProtectedLocal one;
        protpush(&one, A(mkint(val_intat(v, UW(i)))));
        val_colour(P(one.pocket), propstage.calcols[i]);
        protdrop(&one);
    }
    propstage.calcolsgiven = true;
}

void calendar_buildcols(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || (r[RB_CLASS] != GC_CALENDAR && r[RB_CLASS] != GC_DATETIMEPICKER) || !propstage.calcolsgiven) return;
    calendar_setcols(n);
}

void calendar_setcols(int32_t n) {
    W* v = getarray(ET_INT32, 1, CAL_COLOURS);
    // packed cells, not numbers: a collection must not narrow them
    kindword(v) |= KW_KEEPTYPE;
    std::memcpy(pdata(v), propstage.calcols, sizeof propstage.calcols);
    W& w = guiobj_at(n)[CALCOLS_WORD];
    if (isref(w)) _relpref(&w);
    w = A(v);
}

void calendar_colcell(int32_t n, int i, uint8_t out[4]) {
    std::memset(out, 0, 4);
    W v = guiobj_at(n)[CALCOLS_WORD];
    if (isref(v) && ptype(P(v)) == ET_INT32 && pocketcount(P(v)) == CAL_COLOURS) std::memcpy(out, static_cast<int32_t*>(pdata(P(v))) + i, 4);
}

W calendar_cols(int32_t n) {
    return itemvector(CAL_COLOURS, [n](UW i) {
        uint8_t cell[4];
        calendar_colcell(n, int(i), cell);
        return gui_colourvalue(cell);
    });
}

void calendar_build(uint8_t* r, int cls) {
    if (cls != GC_CALENDAR && cls != GC_DATETIMEPICKER) return;
    for (int i = 0; i < CAL_SETTINGS; i++) recset<int32_t>(r, settingwords[i], propstage.calsettings[i]);
    recset<int32_t>(r, CR_SELFIRST, propstage.seldate[0]);
    recset<int32_t>(r, CR_SELLAST, propstage.seldate[1]);
    if (cls == GC_DATETIMEPICKER) recset<int32_t>(r, CR_CALSTYLES, propstage.dtpcalstyles);
}

W calendar_datetime(int32_t n) {
    const uint8_t* r = guirec(n);
    int32_t date = recget<int32_t>(r, CR_SELFIRST), time = recget<int32_t>(r, CR_SELLAST);
    if (r[RB_CLASS] != GC_DATETIMEPICKER || date == IDN_NONE || date == IDN_NODATE) return si_ref(rootarea[RW_ZILDE]);
    W* v = getarray(ET_INT32, 1, 4);
    int32_t* d = static_cast<int32_t*>(pdata(v));
    d[0] = date, d[1] = time & 0xFF, d[2] = time >> 8 & 0xFF, d[3] = time >> 16 & 0xFF;
    squeeze_array(v);
    return A(v);
}

void calendar_setdatetime(int32_t n) {
    uint8_t* r = guirec(n);
    if (r[RB_CLASS] != GC_DATETIMEPICKER) return;
    recset<int32_t>(r, CR_SELFIRST, propstage.seldate[0]);
    recset<int32_t>(r, CR_SELLAST, propstage.seldate[1]);
}

W calendar_seldate(int32_t n) {
    const uint8_t* r = guirec(n);
    int32_t first = r[RB_CLASS] == GC_CALENDAR ? recget<int32_t>(r, CR_SELFIRST) : IDN_NONE;
    int32_t last = recget<int32_t>(r, CR_SELLAST);
    if (first == IDN_NONE) return si_ref(rootarea[RW_ZILDE]);
    return gui_intpair(first, last == IDN_NONE ? first : last);
}

void calendar_setseldate(int32_t n) {
    uint8_t* r = guirec(n);
    if (r[RB_CLASS] != GC_CALENDAR) return;
    recset<int32_t>(r, CR_SELFIRST, propstage.seldate[0]);
    recset<int32_t>(r, CR_SELLAST, propstage.seldate[1]);
}
