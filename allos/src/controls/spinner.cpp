// The Spinner's numbers, steps and texts.
#include "controls/spinner.h"

#include <cmath>
#include <cstring>

#include "appshell/kbqueue.h"
#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "format/textproc.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "structural/match.h"

namespace {

enum : int { EV_BADVALUE = 180, EV_SPIN = 420, EV_SETSPINNERTEXT = 421 };
constexpr int ITEMSWORD = GO_SLOT + 3;
constexpr UW TEXTMAX = 255;
constexpr uint32_t GF_WRAP = 0x400;   // Wrap, in the flag word

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }

// The object's Items when it has some (borrowed; it moves with the heap).
W itemsword(int32_t n) {
    W v = guiobj_at(n)[ITEMSWORD];
    return isref(v) && pocketcount(P(v)) ? v : 0;
}

// Field types that show their value as plain number text.
bool plaintext(int32_t type) { return type == FT_NONE || type == FT_PASSWORD || type == FT_CHAR; }

// A number shown by the spinner's field type, Decimals and FormatString.
bool formatted(int32_t n, double v, char16_t* buf) {
    FieldSpec s = fieldobj_spec(n);
    s.value = FieldValue{};
    s.value.type = ET_FLOAT;
    std::memcpy(s.value.value, &v, sizeof v);
    const char16_t* t = fieldobj_format(&s, fieldobj_formatof(n));
    if (!t || t == fieldnotext) return false;
    UW k = 0;
    while (t[k] && k < TEXTMAX) buf[k] = t[k], k++;
    buf[k] = 0;
    return true;
}

bool plainnumber(double v, char16_t* buf) {
    W* x = mkfloat(v);
    bool ok = valueastext(x, buf, TEXTMAX);
    _relpref(reinterpret_cast<W*>(&x));
    return ok;
}

// The text of item k (1-based) of spinner n's items.
bool itemtext(int32_t n, W items, int64_t k, char16_t* buf) {
    W* a = P(items);
    UW count = pkind(a) == PK_NESTED ? pocketcount(a) : prank(a) == 2 ? pshape(a)[0] : ischar(a) ? 1 : pocketcount(a);
    if (k < 1 || UW(k) > count) return false;
    W* item = a;
    UW at = UW(k - 1);
    if (pkind(a) == PK_NESTED) {
        item = P(itemsof(a)[at]);
        at = 0;
        if (pkind(item) == PK_NESTED || !pocketcount(item)) return false;
    } else if (prank(a) == 2) {
        if (!pshape(a)[1]) return false;
        at *= pshape(a)[1];
    }
    if (ischar(item)) {
        const char16_t* t = textitemw(a, UW(k - 1));
        UW len = 0;
        while (t[len] && len < TEXTMAX) buf[len] = t[len], len++;
        buf[len] = 0;
        return len != 0;
    }
    if (pkind(item) != PK_SIMPLE) return false;
    return formatted(n, pock_realat(item, at, 0), buf);
}

// Item i of spinner n's items taken as a list, as a new value: a nested
// vector's item, a matrix's row, a simple text whole, a number of a numeric
// vector.
W listitem(int32_t n, UW i) {
    W* a = P(itemsword(n));
    if (pkind(a) == PK_NESTED) return si_ref(itemsof(a)[i]);
    if (prank(a) == 2) {
        UW cols = pshape(a)[1];
        if (ischar(a)) {
            char16_t row[1024];
            UW k = textitem16(a, i, row, 1023);
            row[k] = 0;
            return A(mkwstr(row));
        }
        W* v = getarray(ET_FLOAT, 1, cols);
        a = P(itemsword(n));   // the items may have moved
        for (UW j = 0; j < cols; j++) static_cast<double*>(pdata(v))[j] = pock_realat(a, i * cols + j, 0);
        return A(v);
    }
    if (ischar(a)) return si_ref(A(a));
    return A(mkfloat(pock_realat(a, i, 0)));
}

UW listcount(W* a) {
    if (pkind(a) == PK_NESTED) return pocketcount(a);
    if (prank(a) == 2) return pshape(a)[0];
    return ischar(a) ? 1 : pocketcount(a);
}

// The text-changed mark.
int textmark(int32_t n) { return guirec(n)[SPR_TEXTMARK]; }

// A value shown: the text, or the empty text, through SetSpinnerText when
// the Event list acts on it.
void showtext(int32_t n, double v, const char16_t* text) {
    if (!gui_inputblocked(n) && gui_eventaction(n, EV_SETSPINNERTEXT) != EA_DEFAULT) {
        ProtectedLocal t;
        protpush(&t, A(mkwstr(text)));
        int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        gui_postevent(EV_SETSPINNERTEXT, n, 0, bits, 0, 0, 0, &t.pocket);
        protdrop(&t);
        return;
    }
    spinsettext(n, text, 1);
}

// The Value follows the value: emptied for a field that holds text.
void setvalueword(int32_t n, double v) {
    W x = plaintext(fieldobj_spec(n).fieldtype) ? si_ref(rootarea[RW_ZILDE]) : A(mkfloat(v));
    putword(static_cast<W*>(pdata(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES])))[PVI_VALUE], x);
}

}  // namespace

bool spin_is(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW && (r[RB_CLASS] == GC_SPINNER || r[RB_CLASS] == GC_UPDOWN);
}

void objcoords(int32_t n, double out[4]) {
    W v = guiobj_at(n)[SPIN_COORDS];
    for (int i = 0; i < 4; i++) out[i] = 0;
    if (!isref(v)) return;
    W* a = P(v);
    bool floats = pkind(a) == PK_SIMPLE && ptype(a) == ET_FLOAT && prank(a) == 1;
    for (UW i = 0; i < 4 && i < pocketcount(a); i++) {
        double x = pock_realat(a, i, 0);
        out[i] = floats ? x : std::trunc(x);
    }
}

void setobjcoords(int32_t n, const double in[4]) {
    double c[4] = {in[0], in[1], in[2], in[3]};
    if (c[SPIN_VALUE] < c[SPIN_MIN]) c[SPIN_VALUE] = c[SPIN_MIN];
    if (c[SPIN_VALUE] > c[SPIN_MAX]) c[SPIN_VALUE] = c[SPIN_MAX];
    W& w = guiobj_at(n)[SPIN_COORDS];
    if (!(isref(w) && pcount(P(w)) == 1 && ptype(P(w)) == ET_FLOAT && pocketcount(P(w)) == 4)) {
        W v = A(getarray(ET_FLOAT, 1, 4));
        W& again = guiobj_at(n)[SPIN_COORDS];
        if (isref(again)) _relpref(&again);
        again = v;
    }
    std::memcpy(pdata(P(guiobj_at(n)[SPIN_COORDS])), c, sizeof c);
}

void spin_build(int32_t n) {
    if (!spin_is(n)) return;
    const double* s = propstage.spin;
    setobjcoords(n, s);
}

int spin_acceltable(double lo, double hi, double s, SpinAccel* out) {
    int count = 1;
    for (double c = s; c < (hi - lo) * 0.25 && count < SPIN_ACCELMAX; c *= 2) count++;
    for (int j = 0; j < count; j++) out[j] = {uint32_t(j), 1u << j};
    return count;
}

double spin_stepped(const double c[4], int32_t delta, bool wrap, double* change) {
    double lo = c[SPIN_MIN], hi = c[SPIN_MAX], s = c[SPIN_STEP];
    *change = -(double(delta) * s);
    double v = c[SPIN_VALUE] + *change;
    if (wrap) {
        if (v > hi) v = lo + (v - hi) - s;
        else if (v < lo) v = hi + (v - lo) + s;
        return v;
    }
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

bool spinvaluetext(int32_t n, double v, char16_t* buf) {
    buf[0] = 0;
    if (W items = itemsword(n)) return itemtext(n, items, int64_t(std::trunc(v)), buf);
    if (plaintext(fieldobj_spec(n).fieldtype)) return plainnumber(v, buf);
    return formatted(n, v, buf);
}

int32_t spinfinditem(int32_t n, W x) {
    int32_t found = -1;
    ProtectedLocal want, item;
    protpush(&want, si_ref(x));
    protpush(&item);
    guarded([&] {
        W items = itemsword(n);
        if (!items) return;
        for (UW i = 0, k = listcount(P(items)); i < k; i++) {
            slotrelease(&item.pocket);
            item.pocket = listitem(n, i);
            if (arrmatch(item.pocket, want.pocket)) {
                found = int32_t(i + 1);
                return;
            }
        }
    });
    protdrop(&item);
    protdrop(&want);
    return found;
}

bool spinvalidate(int32_t n) {
    const uint8_t* r = guirec(n);
    FieldSpec s = fieldobj_spec(n);
    if (r[RB_CLASS] == GC_UPDOWN || itemsword(n) || !textmark(n) || plaintext(s.fieldtype)) return true;
    double c[4];
    objcoords(n, c);
    int ok = fieldobj_check(n, &s);
    double v;
    std::memcpy(&v, s.value.value, sizeof v);
    if (ok == 1 && s.value.type == ET_FLOAT && v >= c[SPIN_MIN] && v <= c[SPIN_MAX]) {
        c[SPIN_VALUE] = v;
        setobjcoords(n, c);
        return true;
    }
    ProtectedLocal t;
    protpush(&t, GetSingleProp(n, GP_TEXT));
    if (!gui_postevent(EV_BADVALUE, n, 0, 0, 0, 0, 0, &t.pocket) && keybeep) keybeep();
    protdrop(&t);
    return false;
}

void spinsettext(int32_t n, const char16_t* text, int mark) {
    text_set(n, GO_SLOT, A(mkwstr(text)));
    guirec(n)[SPR_TEXTMARK] = uint8_t(mark);
}

void spinshowvalue(int32_t n) {
    double c[4];
    objcoords(n, c);
    char16_t t[TEXTMAX + 1];
    if (!spinvaluetext(n, c[SPIN_VALUE], t)) t[0] = 0;
    showtext(n, c[SPIN_VALUE], t);
}

void spin_itemsrange(int32_t n) {
    W items = guiobj_at(n)[ITEMSWORD];
    double c[4];
    objcoords(n, c);
    c[SPIN_MIN] = 1;
    c[SPIN_MAX] = double(isref(items) ? listcount(P(items)) : 0);
    setobjcoords(n, c);
    spinshowvalue(n);
}

void spin_takevalue(int32_t n, double v) {
    double c[4];
    objcoords(n, c);
    c[SPIN_VALUE] = v;
    setobjcoords(n, c);
    objcoords(n, c);
    if (guirec(n)[RB_CLASS] == GC_SPINNER) spinshowvalue(n);
    setvalueword(n, c[SPIN_VALUE]);
    if (guisvc.spinchanged) guisvc.spinchanged(n);
}

void spinsetvalue(int32_t n, W x) {
    double c[4];
    objcoords(n, c);
    char16_t t[TEXTMAX + 1];
    t[0] = 0;
    if (itemsword(n)) {
        int32_t p = isref(x) ? spinfinditem(n, x) : -1;
        if (p >= 1) {
            c[SPIN_VALUE] = p;
            if (!spinvaluetext(n, p, t)) t[0] = 0;
        } else {
            c[SPIN_VALUE] = c[SPIN_MIN];
            putword(static_cast<W*>(pdata(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES])))[PVI_VALUE],
                    si_ref(rootarea[RW_ZILDE]));
        }
    } else if (!isref(x) || pkind(P(x)) != PK_SIMPLE) {
        c[SPIN_VALUE] = c[SPIN_MIN];
    } else if (ischar(P(x))) {
        pocktotext(P(x), t, TEXTMAX);
        c[SPIN_VALUE] = c[SPIN_MIN];
    } else if (pocketcount(P(x))) {
        double v = pock_realat(P(x), 0, 0);
        if (!spinvaluetext(n, v, t)) t[0] = 0;
        // a number outside the limits changes only the text
        if (v >= c[SPIN_MIN] && v <= c[SPIN_MAX]) c[SPIN_VALUE] = v;
    }
    setobjcoords(n, c);
    spinsettext(n, t, 1);
}

void spindelta(int32_t n, int32_t delta) {
    if (!spinvalidate(n)) return;
    double c[4], change;
    objcoords(n, c);
    double v = spin_stepped(c, delta, recflags(guirec(n)) & GF_WRAP, &change);
    int64_t a1, a2;
    std::memcpy(&a1, &v, sizeof v);
    std::memcpy(&a2, &change, sizeof change);
    uint32_t now = guisvc.tickcount ? guisvc.tickcount() : 0;
    if (!gui_postevent(EV_SPIN, n, int32_t(now), a1, a2, 0, 0, nullptr)) spin_setthumb(n, v);
}

void spin_setthumb(int32_t n, double v) {
    // the window side takes a value only while the arrows are shown
    if (guisvc.spinvisible && !guisvc.spinvisible(n)) return;
    spin_takevalue(n, v);
}

void spin_defaultspin(int32_t n) {
    if (!spin_is(n)) return;
    W it = msg_item(2);
    if (!isref(it) || pkind(P(it)) != PK_SIMPLE || ischar(P(it)) || !pocketcount(P(it))) return;
    spin_setthumb(n, pock_realat(P(it), 0, 0));
}

void spin_defaultsettext(int32_t n) {
    if (!spin_is(n)) return;
    W t = msg_text(3, false);
    if (!t) return;
    ProtectedLocal text;
    protpush(&text, t);
    char16_t buf[TEXTMAX + 1];
    UW k = pocketcount(P(text.pocket)) - 1;
    if (k > TEXTMAX) k = TEXTMAX;
    std::memcpy(buf, pdata(P(text.pocket)), k * sizeof(char16_t));
    buf[k] = 0;
    protdrop(&text);
    spinsettext(n, buf, 0);
}

W spin_property(int32_t n, int prop) {
    double c[4];
    objcoords(n, c);
    if (prop == GP_LIMITS) {
        W* v = getarray(ET_FLOAT, 1, 2);
        static_cast<double*>(pdata(v))[0] = c[SPIN_MIN];
        static_cast<double*>(pdata(v))[1] = c[SPIN_MAX];
        squeeze_array(v);
        return A(v);
    }
    W* z = mkfloat(c[prop == GP_THUMB ? SPIN_VALUE : SPIN_STEP]);
    squeeze_array(z);
    return A(z);
}

void spin_setproperty(int32_t n, int prop) {
    const double* s = propstage.spin;
    if (prop == GP_THUMB) return spin_setthumb(n, s[SPIN_VALUE]);
    double c[4];
    objcoords(n, c);
    if (prop == GP_LIMITS) c[SPIN_MIN] = s[SPIN_MIN], c[SPIN_MAX] = s[SPIN_MAX];
    if (prop == GP_STEP) c[SPIN_STEP] = s[SPIN_STEP];
    setobjcoords(n, c);
    if (guisvc.spinaccel) guisvc.spinaccel(n);
}
