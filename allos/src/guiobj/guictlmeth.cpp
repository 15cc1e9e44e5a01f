// Methods of progress bars, calendars, splitters and property sheets.
#include "guiobj/guictlmeth.h"

#include <cstring>

#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guiitemmeth.h"
#include "guiobj/guilayout.h"
#include "guiobj/guimethods.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/daynum.h"
#include "state/aplerror.h"
#include "state/stack.h"

int32_t ctl_daynumber(const CtlDate& d) {
    int32_t n = 0;
    if (datevalid(d.year, d.month, d.day)) datetoday(&n, d.year, d.month, d.day);
    return n;
}

namespace {

enum : int { EV_PROGRESSSTEP = 250, EV_GETVISIBLERANGE = 262, EV_GETDAYSTATES = 266, EV_GETMINSIZE = 275,
             EV_SPLITTING = 281, EV_ENDSPLIT = 282,
             EV_PAGEACTIVATE = 360, EV_SETWIZARD = 365, EV_SETFINISHTEXT = 366, EV_CANCELTOCLOSE = 367 };
constexpr uint32_t PBM_SETPOS = 0x402, MCM_GETMONTHRANGE = 4103, MCM_SETDAYSTATE = 4104, MCM_GETMINREQRECT = 4105,
                   PSM_CANCELTOCLOSE = 1131, PSM_SETWIZBUTTONS = 1136, PSM_SETFINISHTEXTW = 1145;
constexpr uintptr_t GMR_DAYSTATE = 1;
constexpr uint32_t PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4;
constexpr int MAXMONTHS = 14;
constexpr UW TEXTMAX = 255;

// Item n as text cut to the reader's 255 characters, into buf: false when absent.
bool textitem(UW n, char16_t (&buf)[TEXTMAX + 1]) {
    W t = msg_text(n, false);
    if (!t) return false;
    UW k = pocketcount(P(t)) - 1;
    if (k > TEXTMAX) k = TEXTMAX;
    std::memcpy(buf, pdata(P(t)), k * sizeof(char16_t));
    buf[k] = 0;
    _relpref(&t);
    return true;
}


// The months a calendar shows, partly shown ones with them: their count
// (0 when it cannot tell) and the first and last dates.
int monthrange(int32_t n, CtlDate (&range)[2]) {
    std::memset(range, 0, sizeof range);
    return int(guisvc.calendarsend(n, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<intptr_t>(range)));
}

void visiblerange(int32_t n) {
    if (!guisvc.calendarsend) return;
    CtlDate range[2];
    if (!monthrange(n, range)) APLERR(ERR_DOMAIN);
    W* z = getarray(ET_INT32, 1, 2);
    static_cast<int32_t*>(pdata(z))[0] = ctl_daynumber(range[0]);
    static_cast<int32_t*>(pdata(z))[1] = ctl_daynumber(range[1]);
    gui_methodresult(A(z));
}

// The smallest window that shows a whole month: its frame included, in the
// Calendar's own units.
void minsize(int32_t n) {
    int32_t rect[4] = {};
    if (!guisvc.ctlsend(n, MCM_GETMINREQRECT, 0, reinterpret_cast<intptr_t>(rect))) APLERR(ERR_DOMAIN);
    int32_t w = rect[2] - rect[0], h = rect[3] - rect[1];
    if (guisvc.framesize) guisvc.framesize(n, &w, &h);
    gui_methodresult(gui_pixelextent(n, h, w));
}

// Item 4's day numbers made bold in the months shown: a Calendar's, or a
// DateTimePicker's while its calendar is dropped down (closed, it has none).
void daystates(int32_t n) {
    bool picker = gui_iscontrol(n, GC_DATETIMEPICKER);
    if ((!picker && !gui_iscontrol(n, GC_CALENDAR)) || !guisvc.calendarsend) APLERR(ERR_DOMAIN);
    ProtectedLocal days;
    protpush(&days);
    if (W it = msg_item(4); isref(it)) {
        if (prank(P(it)) > 1 || pkind(P(it)) != PK_SIMPLE) APLERR(ERR_DOMAIN);
        days.pocket = si_ref(it);
        arr_addint(&days.pocket, 0);
    }
    CtlDate range[2];
    int count = monthrange(n, range);
    if (!count && !picker) APLERR(ERR_DOMAIN);
    if (count && count <= MAXMONTHS) {
        uint32_t masks[MAXMONTHS] = {};
        W* v = isref(days.pocket) ? P(days.pocket) : nullptr;
        cal_daymasks(range, count, v ? static_cast<int32_t*>(pdata(v)) : nullptr, v ? pocketcount(v) : 0, masks);
        guisvc.calendarsend(n, MCM_SETDAYSTATE, uintptr_t(count), reinterpret_cast<intptr_t>(masks));
    }
    protdrop(&days);
}

// The wizard's buttons: Back, Next and Finish each enabled when its switch
// is on; a text given names the Finish button.
void wizard(int32_t n, int fromapl) {
    uint32_t flags = (gui_argint(fromapl, 2, 1, 0) ? PSWIZB_BACK : 0) | (gui_argint(fromapl, 3, 1, 1) ? PSWIZB_NEXT : 0) |
                     (gui_argint(fromapl, 4, 0, 2) ? PSWIZB_FINISH : 0);
    guisvc.ctlsend(n, PSM_SETWIZBUTTONS, 0, intptr_t(flags));
    char16_t text[TEXTMAX + 1];
    if (fromapl && textitem(5, text) && text[0])
        guisvc.ctlsend(n, PSM_SETFINISHTEXTW, 0, reinterpret_cast<intptr_t>(text));
}

void finishtext(int32_t n) {
    char16_t text[TEXTMAX + 1];
    bool given = textitem(2, text);
    guisvc.ctlsend(n, PSM_SETFINISHTEXTW, 0, given ? reinterpret_cast<intptr_t>(text) : 0);
}

// Splitting and EndSplit: the Splitter goes where the message's rectangle
// (y, x, height, width in its units; 32765 or more, or none, keeps that
// value) says.
void movesplit(int32_t n) {
    PixRect at;
    int32_t pw = 0, ph = 0;
    if (!guisvc.splitterplace || !guisvc.splitterplace(n, &at, false, &pw, &ph)) return;
    int32_t cur[4] = {at.top, at.left, at.bottom - at.top, at.right - at.left};
    CoordRanges rg = gui_ranges(guiparent(n));
    int code = gui_coordsystem(n);
    for (int i = 0; i < 4; i++) {
        W it = msg_item(UW(2 + i));
        if (!isref(it) || pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_NUMERIC) ||
            !pocketcount(P(it)))
            continue;
        double v = val_real(P(it));
        if (!(v < POSN_NONE)) continue;
        bool vertical = i % 2 == 0;
        cur[i] = coord_round(coord_convert(code, CO_PIXEL, v, vertical ? ph : pw, vertical ? rg.ylo : rg.xlo,
                                           vertical ? rg.yhi : rg.xhi, i >= 2));
    }
    at = {cur[1], cur[0], cur[1] + cur[3], cur[0] + cur[2]};
    guisvc.splitterplace(n, &at, true, &pw, &ph);
}

}  // namespace

void cal_daymasks(const CtlDate (&shown)[2], int count, const int32_t* idn, uint64_t k, uint32_t* masks) {
    std::memset(masks, 0, size_t(count) * sizeof *masks);
    int32_t from = shown[0].year * 12 + shown[0].month - 1, lo = ctl_daynumber(shown[0]), hi = ctl_daynumber(shown[1]);
    for (uint64_t i = 0; i < k; i++) {
        if (idn[i] < lo || idn[i] > hi || idn[i] < -DAYBASE) continue;
        int32_t y, m, d;
        daytodate(int64_t(idn[i]) + DAYBASE, &y, &m, &d);
        int32_t at = y * 12 + m - from;
        if (at >= 0 && at < count) masks[at] |= 1u << (d - 1);
    }
}

int32_t gui_ctlmethods(int32_t n, int32_t ev, int perform, int fromapl) {
    switch (ev) {
    case EV_PROGRESSSTEP:
        if (gui_iscontrol(n, GC_PROGRESSBAR)) {
            const uint8_t* r = guirec(n);
            guisvc.ctlsend(n, PBM_SETPOS, uintptr_t(recget<int32_t>(r, WR_THUMB) + recget<int32_t>(r, WR_STEP)), 0);
        }
        return 1;
    case EV_GETVISIBLERANGE:
        if (perform && gui_iscontrol(n, GC_CALENDAR)) visiblerange(n);
        return 1;
    case EV_GETMINSIZE:
        if (perform && gui_iscontrol(n, GC_CALENDAR)) minsize(n);
        return 1;
    case EV_SPLITTING:
    case EV_ENDSPLIT:
        if (perform && fromapl && guirec(n)[RB_KIND] == GC_SPLITTER) movesplit(n);
        return 1;
    case EV_GETDAYSTATES:
        if (fromapl) daystates(n);
        return 1;
    case EV_SETWIZARD:
        if (perform && gui_iscontrol(n, GC_PROPERTYSHEET)) wizard(n, fromapl);
        return 1;
    case EV_SETFINISHTEXT:
        if (perform && gui_iscontrol(n, GC_PROPERTYSHEET)) finishtext(n);
        return 1;
    case EV_CANCELTOCLOSE:
        if (perform && gui_iscontrol(n, GC_PROPERTYSHEET)) guisvc.ctlsend(n, PSM_CANCELTOCLOSE, 0, 0);
        return 1;
    case EV_PAGEACTIVATE:
        if (perform && fromapl && gui_iscontrol(n, GC_PROPERTYPAGE) && guisvc.pageselect) guisvc.pageselect(n);
        return 1;
    default:
        return gui_itemmethods(n, ev, perform, fromapl);
    }
}
