// The Event Viewer's options, filter and rows.
#include "tools/spylog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appshell/w3task.h"
#include "format/display.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/settings.h"
#include "state/stack.h"
#include "sysfns/host.h"

SpyOptions spyopts;
void* spywindow;

namespace {

constexpr int32_t HIGHEVENTS = 1000;
constexpr int DEFAULTWIDTHS[SPYCOLUMNS] = {200, 100, 100, 100, 200, 200, 100, 100, 100, 150};

struct IntSetting {
    const char16_t* path;
    int32_t SpyOptions::*field;
};
constexpr IntSetting INTSETTINGS[] = {
    {u"Event Viewer\\aplfont", &SpyOptions::aplfont},       {u"Event Viewer\\paused", &SpyOptions::paused},
    {u"Event Viewer\\topmost", &SpyOptions::topmost},       {u"Event Viewer\\flags", &SpyOptions::flags},
    {u"Event Viewer\\mode", &SpyOptions::mode},             {u"Event Viewer\\maxentries", &SpyOptions::maxentries},
};
constexpr const char16_t* EVENTSPATH = u"Event Viewer\\events";
constexpr const char16_t* TYPESPATH = u"Event Viewer\\types";

// A decimal setting's value; false when it is missing or no number.
bool readint(const char16_t* path, int32_t* out) {
    const char16_t* v = get_setting(path, SET_USUAL);
    if (!v || !*v) return false;
    char digits[16];
    size_t k = 0;
    for (; v[k] && k + 1 < sizeof digits; k++) {
        if (v[k] > 127) return false;
        digits[k] = char(v[k]);
    }
    if (v[k]) return false;
    digits[k] = 0;
    char* end;
    long n = std::strtol(digits, &end, 10);
    if (*end || end == digits) return false;
    *out = int32_t(n);
    return true;
}

void readset(const char16_t* path, uint8_t* set) {
    uint8_t got[SPYSETBYTES];
    if (regreadbytes(path, got, sizeof got) == sizeof got) std::memcpy(set, got, sizeof got);
}

int wantsfor(int32_t n, int32_t event, int kind) { return spy_filter(n, event, kind); }

// Whether the ancestors of n meet s before the Root or an object without parent.
bool descends(int32_t n, int32_t s) {
    for (int32_t p = guiparent(n); p; p = guiparent(p)) {
        if (p == s) return true;
        if (p == 1) return false;
    }
    return false;
}

size_t putascii(const char* s, char16_t* out, size_t cap) {
    size_t k = 0;
    for (; s[k] && k + 1 < cap; k++) out[k] = char16_t(s[k]);
    if (cap) out[k] = 0;
    return k;
}

// Item i of the nested vector in slot displayed as one line of out (rows
// joined by a blank, cut at SPYCELLCAP - 1 units), under a recovery point
// of its own; false when a character lies beyond 16 bits or the display
// failed.
bool argline(W* slot, UW i, char16_t* out) {
    out[0] = 0;
    si_pushregs(1, 3);
    reg(REG_RIGHT).pocket = si_ref(static_cast<W*>(pdata(P(*slot)))[i]);
    si_pushmark();
    dispsync();
    bool ok = guarded([] { disparray(DM_MATRIX); });
    si_popmark();
    // the display taken out of the register before the registers come back
    W z = ok ? reg(REG_RESULT).pocket : 0;
    if (ok) reg(REG_RESULT).pocket = 0;
    si_popregs(1, 3);
    if (!isref(z)) return false;
    W* m = P(z);
    UW rows = prank(m) == 2 ? pshape(m)[0] : 1, cols = prank(m) == 2 ? pshape(m)[1] : pocketcount(m);
    size_t k = 0;
    for (UW r = 0; ok && r < rows && k + 1 < SPYCELLCAP; r++) {
        if (r) out[k++] = u' ';
        for (UW c = 0; ok && c < cols && k + 1 < SPYCELLCAP; c++) {
            char32_t ch = gui_charat(m, r * cols + c);
            ok = ch <= 0xFFFF;
            if (ok) out[k++] = char16_t(ch);
        }
    }
    out[k] = 0;
    _relpref(&z);
    return ok;
}

}  // namespace

void spy_defaults() {
    spyopts.aplfont = 1;
    spyopts.paused = 0;
    spyopts.topmost = 0;
    spyopts.flags = SPY_ALLOBJECTS;
    spyopts.mode = SPY_RAISED;
    spyopts.maxentries = 500;
    spyopts.selected = 0;
    std::memset(spyopts.events, 255, sizeof spyopts.events);
    std::memset(spyopts.types, 255, sizeof spyopts.types);
}

void spy_loadsettings() {
    int32_t most = spyopts.maxentries;
    for (const IntSetting& s : INTSETTINGS) readint(s.path, &(spyopts.*s.field));
    // a list kept to no rows would log nothing
    if (spyopts.maxentries < 1) spyopts.maxentries = most;
    readset(EVENTSPATH, spyopts.events);
    readset(TYPESPATH, spyopts.types);
}

void spy_savesettings() {
    if (optionword & OW_NOSESSION) return;
    for (const IntSetting& s : INTSETTINGS) {
        char digits[16];
        char16_t text[16];
        std::snprintf(digits, sizeof digits, "%i", spyopts.*s.field);
        putascii(digits, text, 16);
        regwritestring(s.path, text);
    }
    regwritebytes(EVENTSPATH, spyopts.events, sizeof spyopts.events);
    regwritebytes(TYPESPATH, spyopts.types, sizeof spyopts.types);
}

bool spy_eventon(int32_t event) {
    if (event >= HIGHEVENTS) return spyopts.flags & SPY_HIGHEVENTS;
    return event >= 0 && (spyopts.events[event >> 3] >> (event & 7) & 1);
}

void spy_seteventon(int32_t event, bool on) {
    if (event < 0 || event >= HIGHEVENTS) return;
    uint8_t bit = uint8_t(1u << (event & 7));
    spyopts.events[event >> 3] = on ? spyopts.events[event >> 3] | bit : spyopts.events[event >> 3] & ~bit;
}

int spy_filter(int32_t n, int32_t event, int kind) {
    if (!spywindow || spyopts.paused || !(kind & spyopts.mode) || !spy_eventon(event)) return 0;
    int32_t f = spyopts.flags;
    if (f & SPY_ALLOBJECTS) return 1;
    if (f & SPY_BYTYPE) {
        const uint8_t* r = guirec_try(n);
        if (!r) return 0;
        int cls = r[RB_KIND] == 0 ? 0 : r[RB_CLASS];
        return spyopts.types[cls] != 0;
    }
    int32_t s = spyopts.selected;
    if (n == s) return 1;
    if (!s) return 0;
    if ((f & SPY_PARENT) && n == guiparent(s)) return 1;
    if ((f & SPY_DESCENDANTS) && descends(n, s)) return 1;
    if ((f & SPY_THREAD) && gui_objthread(n) == gui_objthread(s)) return 1;
    return 0;
}

void spy_setwindow(void* window) {
    spywindow = window;
    spysvc.wants = window ? wantsfor : nullptr;
}

void spy_toggletopmost() { spyopts.topmost = ~spyopts.topmost; }

int spy_defaultwidth(int column) { return column >= 0 && column < SPYCOLUMNS ? DEFAULTWIDTHS[column] : 0; }

int spy_togglewidth(int column, int width) { return width ? 0 : spy_defaultwidth(column); }

void spy_addrow(const SpyListOps* ops, void* list, const SpyRow* row) {
    char16_t number[16], thread[16], nqed[4], id[16], param[SPYCELLCAP];
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", row->event);
    putascii(digits, number, 16);
    std::snprintf(digits, sizeof digits, "%i", row->thread);
    putascii(digits, thread, 16);
    putascii(row->supplied ? "1" : "0", nqed, 4);
    std::snprintf(digits, sizeof digits, "%u", row->seq);
    putascii(digits, id, 16);
    W* msg = row->message && isref(*row->message) ? P(*row->message) : nullptr;
    UW args = msg && pkind(msg) == PK_NESTED && pocketcount(msg) > 2 ? pocketcount(msg) - 2 : 0;
    bool fits = true;
    if (!msg) putascii("N/A", param, SPYCELLCAP);
    else if (args) fits = argline(row->message, 2, param);
    else param[0] = 0;
    const char16_t* texts[SPYCOLUMNS] = {row->object, row->classname, row->eventname, number, param,
                                         row->action, thread, nqed, id, row->stamp};
    ops->append(list, texts, int32_t(row->seq));
    // each further argument on a row of its own below the event's
    static const char16_t none[1] = {0};
    for (UW i = 1; fits && i < args; i++) {
        fits = argline(row->message, 2 + i, param);
        const char16_t* more[SPYCOLUMNS] = {none, none, none, none, param, none, none, none, none, none};
        ops->append(list, more, 0);
    }
    int count = ops->count(list);
    if (count > 0) ops->reveal(list, count - 1);
    for (; count > spyopts.maxentries && count > 0; count--) ops->droptop(list);
}

size_t spy_caption(const char16_t* modetext, char16_t* out, size_t cap) {
    if (!cap) return 0;
    size_t k = putascii("Spy (", out, cap);
    for (const char16_t* s = modetext; s && *s && k + 1 < cap; s++)
        if (*s != u'&') out[k++] = *s;
    if (k + 1 < cap) out[k++] = u')';
    out[k] = 0;
    return k;
}

size_t spy_actionnames(const char16_t* const* actions, size_t count, char16_t* out, size_t cap) {
    if (!cap) return 0;
    size_t k = 0;
    for (size_t i = 0; i < count; i++) {
        const char16_t* a = actions[i];
        if (!a || !*a || (*a >= u'0' && *a <= u'9')) continue;
        size_t n = 0;
        while (a[n]) n++;
        if (n > 2 && a[n - 1] == u'&' && a[n - 2] == u' ') n -= 2;
        // a name that does not fit whole is left out
        if (k + n + 2 > cap) break;
        for (size_t j = 0; j < n; j++) out[k++] = a[j];
        out[k++] = u',';
    }
    out[k] = 0;
    return k;
}

const int spyobjectcontrols[10] = {864, 854, 865, 855, 866, 856, 867, 857, 868, 870};

bool spy_optenabled(int id, int32_t flags) {
    bool objectcontrol = false;
    for (int c : spyobjectcontrols) objectcontrol |= c == id;
    bool filterbox = id >= SPYBOX_FIRST && id <= SPYBOX_LAST;
    if (id == SPYTYPESBUTTON) return (flags & SPY_BYTYPE) && !(flags & SPY_ALLOBJECTS);
    if (flags & SPY_ALLOBJECTS) return id == SPYBOX_FIRST + SPY_ALLOBJECTS || !(objectcontrol || filterbox);
    if (flags & SPY_BYTYPE) return id == SPYBOX_FIRST + SPY_BYTYPE || !(objectcontrol || filterbox);
    return true;
}

size_t spy_counttext(int checked, int rows, char16_t* out, size_t cap) {
    char text[64];
    std::snprintf(text, sizeof text, "%i event(s) of %i selected", checked, rows);
    return putascii(text, out, cap);
}

bool spy_typebox(const int32_t group[4], int index, int32_t box[4]) {
    constexpr int PERROW = 4, ROWGAP = 15, HEIGHT = 15;
    int32_t width = (group[2] - group[0] - 20) / PERROW;
    int32_t x = group[0] + 10 + (index % PERROW) * width, y = group[1] + 20 + (index / PERROW) * ROWGAP;
    if (index < 0 || width <= 0 || y + HEIGHT > group[3]) return false;
    box[0] = x, box[1] = y, box[2] = x + width, box[3] = y + HEIGHT;
    return true;
}
