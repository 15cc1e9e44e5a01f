// System variables: their slots, checks, defaults and reading.
#include "sysfns/quadvar.h"

#include <cctype>
#include <cstring>
#include <string>

#include "bridge/netusing.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/decconv.h"
#include "numeric/rand.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/nsroot.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/dmx.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/trap.h"
#include "sysfns/host.h"
#include "sysfns/qsave.h"
#include "sysfns/quadavu.h"

W* (*smassign_hook)();

namespace {

// Where a variable lives: the record (a state entry) and the item in it.
constexpr int8_t INTHREAD = 7;   // the running thread's record
constexpr int TR_TNAME = 19, TR_OLDTNAME = 5;
constexpr W THREADRECREFS = 21;
struct VarPlace {
    int8_t entry;   // 4 session, 5 workspace, 6 the current namespace, 7 the thread; -1 none
    int8_t item;
};
constexpr VarPlace places[NSYSVARINDEX] = {
    {6, 0}, {6, 1}, {6, 2}, {5, 0}, {6, 4}, {4, 0}, {6, 5}, {6, 6}, {5, 3},
    {5, 2}, {5, 4}, {-1, 0}, {-1, 0}, {4, 1}, {-1, 0}, {6, 3}, {4, 2}, {6, 7},
    {6, 8}, {6, 9}, {INTHREAD, 0}, {6, 11}, {6, 10}, {INTHREAD, 1}, {5, 6}, {5, 5},
};

// ⎕TNAME's (item 0) and ⎕DMX's (item 1) words in the running thread's
// record, or null.  An older, smaller record keeps the name in word 5.  An
// empty name slot reads as the empty character vector, stored on first use.
W* threadslot(int item) {
    W* t = runningthread();
    if (!t) return nullptr;
    if (item == 1) return &t[TR_DMX];
    W* slot = &t[pwords(t) == THRWORDS && t[4] == THREADRECREFS ? TR_TNAME : TR_OLDTNAME];
    if (!isref(*slot)) *slot = si_ref(rootarea[RW_EMPTYSTR]);
    return slot;
}

// The variables with a default from the settings.
struct VarDefault {
    int index;
    int32_t value, lo, hi;
    const char16_t* setting;
};
VarDefault defaults[] = {
    {SV_QDIV, 0, 0, 1, u"DEFAULT_DIV"}, {SV_QIO, 1, 0, 1, u"DEFAULT_IO"},
    {SV_QPP, 10, 1, 34, u"DEFAULT_PP"}, {SV_QPW, 76, 42, 32767, u"SESSION_COLS"},
    {SV_QRTL, 0, 0, 32767, u"DEFAULT_RTL"}, {SV_QML, 1, 0, 3, u"DEFAULT_ML"},
    {SV_QWX, 3, 0, 3, u"DEFAULT_WX"}, {SV_QFR, 645, 645, 1287, u"DEFAULT_FR"},
};

const VarDefault* defaultrow(int i) {
    for (const VarDefault& d : defaults)
        if (d.index == i || (i == SV_WSFR && d.index == SV_QFR)) return &d;
    return nullptr;
}

// Read the defaults from the settings once.
void readdefaults() {
    static bool done;
    if (done) return;
    done = true;
    for (VarDefault& d : defaults) {
        const char16_t* s = get_setting(d.setting, SET_USUAL);
        if (!s || !*s) continue;
        int64_t v = 0;
        bool neg = *s == u'-' || *s == u'\u00AF';
        if (neg) s++;
        bool ok = *s != 0;
        for (; *s && ok; s++) {
            if (*s < u'0' || *s > u'9' || v > 100000000) ok = false;
            else v = v * 10 + (*s - u'0');
        }
        if (!ok) continue;
        if (neg) v = -v;
        if (d.index == SV_QPW) {
            // The setting counts the session's columns.
            if (v >= 43 && v <= 32768) d.value = int32_t(v - 1);
        } else if (d.index == SV_QFR) {
            if (v == 645 || v == 1287) d.value = int32_t(v);
        } else if (v >= d.lo && v <= d.hi) {
            d.value = int32_t(v);
        }
    }
}

W* keep(W* p) {
    kindword(p) |= KW_KEEPTYPE;
    return p;
}

W* int32scalar(int32_t v) {
    W* p = getarray(ET_INT32, 0, 1);
    *static_cast<int32_t*>(pdata(p)) = v;
    return keep(p);
}

W* floatscalar(double x) {
    W* p = getarray(ET_FLOAT, 0, 1);
    *static_cast<double*>(pdata(p)) = x;
    return keep(p);
}

W* decscalar(Decimal128 d) {
    W* p = getarray(ET_DECF_BID, 0, 1);
    std::memcpy(pdata(p), &d, sizeof d);
    return keep(p);
}

Decimal128 decfromtext(const char* s) {
    char buf[48];
    std::strncpy(buf, s, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    _IDEC_flags f = 0;
    return bid128_from_string(buf, BID_ROUNDING_TO_NEAREST, &f);
}

// A character vector of 4-byte characters from text.
W* str32(const char32_t* s, UW n) {
    W* p = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(p), s, n * sizeof(char32_t));
    return p;
}

W* rightval() {
    W v = reg(REG_RIGHT).pocket;
    return isref(v) ? P(v) : nullptr;
}

// One element, as the wanted type, into acc_right.value.
void oneelement(int32_t want) {
    W* v = rightval();
    if (!isarray(v)) APLERR(ERR_DOMAIN);
    if (pocketcount(v) != 1) APLERR(ERR_LENGTH);
    acc_openas(&acc_right, &reg(REG_RIGHT).pocket, want);
}

bool ischar(W* v) { return isarray(v) && pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }

// An empty nested array of rank 1 or 0×13 whose prototype is the shared
// constant in root word proto.
W* emptynested(int rank, int proto) {
    W* p = rank == 1 ? getarray(ET_NESTED, 1, 0) : getmatrix(ET_NESTED, 0, 13);
    static_cast<W*>(pdata(p))[0] = si_ref(rootarea[proto]);
    return p;
}

// A simple character scalar or vector as 4-byte characters; RANK ERROR above
// rank 1, DOMAIN ERROR for anything but characters.
W* charvector(UW maxlen, UW* len) {
    W* v = rightval();
    if (!ischar(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (n > maxlen) return nullptr;
    W* p = getarray(ET_WCHAR32, 1, n);
    char32_t* d = static_cast<char32_t*>(pdata(p));
    acc_openas(&acc_right, &reg(REG_RIGHT).pocket, ET_WCHAR32);
    for (UW i = 0; i < n; i++) {
        acc_step(&acc_right);
        d[i] = acc_right.value.u32;
    }
    *len = n;
    return p;
}

// The extension of a name: the position of its last ".", or -1 when the
// name has none after its last separator.
int64_t extpos(const char32_t* s, UW n) {
    for (UW i = n; i-- > 0;) {
        if (s[i] == U'.') return int64_t(i);
        if (s[i] == U'/' || s[i] == U'\\' || s[i] == U':') break;
    }
    return -1;
}

// The values that an assignment of these variables takes.
bool ctallowed(double x) { return x >= 0 && x <= 2.3283064365386963e-10; }
bool intallowed(int i, int32_t v) {
    const VarDefault* d = defaultrow(i);
    return i == SV_QWX ? v == 0 || v == 1 || v == 3 : d->index == SV_QFR ? v == 645 || v == 1287 : v >= d->lo && v <= d->hi;
}
bool dctallowed(Decimal128 v) {
    _IDEC_flags f = 0;
    Decimal128 limit = decfromtext("2.3283064365386962890625E-10");
    Decimal128 zero = bid128_from_int32(0);
    return !bid128_quiet_less(v, zero, &f) && !bid128_quiet_greater(v, limit, &f) && !bid128_isNaN(v);
}

// The value for variable i built from the right argument, or its default when
// the register is empty.  The result carries one reference.
W* buildvalue(int i) {
    bool reset = rightval() == nullptr;
    const VarDefault* d = defaultrow(i);
    switch (i) {
    case SV_QCT: {
        if (reset) return floatscalar(1e-14);
        oneelement(ET_FLOAT);
        double x = acc_right.value.d;
        if (!ctallowed(x)) APLERR(ERR_DOMAIN);
        return floatscalar(x);
    }
    case SV_QDIV:
    case SV_QIO: {
        int32_t v = d->value;
        if (!reset) {
            oneelement(ET_FLOAT);
            double x = acc_right.value.d;
            if (x != 0 && x != 1) APLERR(ERR_DOMAIN);
            v = int32_t(x);
        }
        return mkint(v);
    }
    case SV_QPP:
    case SV_QPW:
    case SV_QRTL:
    case SV_QML:
    case SV_QWX:
    case SV_QFR:
    case SV_WSFR: {
        if (reset) return int32scalar(d->value);
        oneelement(ET_FLOAT);
        int32_t v;
        if (!dblint32(acc_right.value.d, &v)) APLERR(ERR_DOMAIN);
        if (!intallowed(i, v)) APLERR(ERR_DOMAIN);
        return int32scalar(v);
    }
    case SV_QLX: {
        if (reset) return getarray(ET_WCHAR32, 1, 0);
        UW n;
        return charvector(UW(1) << 40, &n);
    }
    case SV_QPATH: {
        if (reset) return keep(getarray(ET_WCHAR16, 1, 0));
        UW n;
        ProtectedLocal text;
        protpush(&text, A(charvector(UW(1) << 40, &n)));
        const char32_t* s = static_cast<const char32_t*>(pdata(P(text.pocket)));
        for (UW k = 0; k < n; k++)
            if (s[k] > 0xFFFF) APLERR(ERR_DOMAIN);
        W* q = getarray(ET_WCHAR16, 1, n);
        s = static_cast<const char32_t*>(pdata(P(text.pocket)));
        for (UW k = 0; k < n; k++) static_cast<char16_t*>(pdata(q))[k] = char16_t(s[k]);
        protdrop(&text);
        return keep(q);
    }
    case SV_QWSID: {
        if (reset) return keep(str32(U"CLEAR WS", 8));
        UW n;
        W* p = charvector(259, &n);
        if (!p) aplerror(ERR_LENGTH, MSG_NAMETOOLONG, 0, __FILE_NAME__, __LINE__);
        if (n && extpos(static_cast<const char32_t*>(pdata(p)), n) >= 0) {
            // The extension was given: enclosed, which marks it so.
            ProtectedLocal text;
            protpush(&text, A(keep(p)));
            W* box = getarray(ET_NESTED, 0, 1);
            static_cast<W*>(pdata(box))[0] = text.pocket;
            text.pocket = 0;
            protdrop(&text);
            return box;
        }
        const char16_t* ext = wsext_primary(0);
        UW e = ext ? std::char_traits<char16_t>::length(ext) : 0;
        ProtectedLocal text;
        protpush(&text, A(p));
        if (n + e > 259) aplerror(ERR_LENGTH, MSG_NAMETOOLONG, 0, __FILE_NAME__, __LINE__);
        W* q = getarray(ET_WCHAR32, 1, n + e);
        char32_t* t = static_cast<char32_t*>(pdata(q));
        std::memcpy(t, pdata(P(text.pocket)), n * sizeof(char32_t));
        for (UW k = 0; k < e; k++) t[n + k] = ext[k];
        protdrop(&text);
        return keep(q);
    }
    case SV_QDCT:
    case SV_WSDCT: {
        if (reset) return decscalar(decfromtext("1E-28"));
        oneelement(ET_DECF_BID);
        Decimal128 v;
        std::memcpy(&v, acc_right.value.dec, sizeof v);
        if (!dctallowed(v)) APLERR(ERR_DOMAIN);
        return decscalar(v);
    }
    case SV_QRL:
        return mkint(0);   // unset: the next use builds the default
    case SV_QTRAP:
        return reset ? trap_emptyval() : trap_set();
    case SV_QAVU:
        return avu_assign();
    case SV_QTNAME: {
        if (reset) return P(si_ref(rootarea[RW_EMPTYSTR]));
        W* v = rightval();
        if (!ischar(v)) APLERR(ERR_DOMAIN);
        if (prank(v) > 1) APLERR(ERR_RANK);
        return P(si_ref(A(v)));
    }
    // ⎕SM's value comes with the screen manager.
    case SV_QSM:
        if (reset) return emptynested(2, RW_ZERO);
        if (smassign_hook) return smassign_hook();
        APLERR(ERR_NONCE);
    case SV_QUSING:
        if (reset) return emptynested(1, RW_EMPTYSTR);
        return net_usingvalue();
    case SV_QSE:
        if (reset) return nsnewsession();
        APLERR(ERR_SYNTAX);
    case SV_QDMX:
        if (reset) return nullptr;
        APLERR(ERR_NONCE);
    default:
        if (reset) return nullptr;
        APLERR(ERR_SYNTAX);
    }
}

W* recorditem(int entry, int item, bool forwrite) {
    if (entry == INTHREAD) return threadslot(item);
    W rec = stateentry(entry);
    if (!isref(rec) || pkind(P(rec)) != PK_NESTED || int64_t(pocketcount(P(rec))) <= item) return nullptr;
    if (entry == SE_SYSVARS) {
        // Copy on write: the namespace's vector becomes its own first.
        W* first = nssysvarslot(SV_CT, forwrite ? 1 : 0);
        if (first) return first + item;
    }
    return static_cast<W*>(pdata(P(stateentry(entry)))) + item;
}

}  // namespace

int quadvarscope(int i) {
    if (i < 0 || i >= NSYSVARINDEX) return 2;
    switch (places[i].entry) {
    case 4: return 0;
    case 5: return 1;
    default: return i == SV_QTNAME ? 1 : 2;
    }
}

W* quadvarslot_try(int i) {
    if (i < 0 || i >= NSYSVARINDEX || places[i].entry < 0) return nullptr;
    return recorditem(places[i].entry, places[i].item, false);
}

W* quadvarslot_write(int i) {
    if (i < 0 || i >= NSYSVARINDEX || places[i].entry < 0) return nullptr;
    return recorditem(places[i].entry, places[i].item, true);
}

W* quadvarslot(int i) {
    if (i == SV_QUAD || i == SV_QUOTEQUAD) APLERR(ERR_SYNTAX);
    return quadvarslot_try(i);
}

void quadvarassign(int i) {
    // The output channels have their own road.
    if (i == SV_QUAD || i == SV_QUOTEQUAD) {
        quadvarset(i, 0, 0);
        return;
    }
    // The random link keeps its generator's state beside the seed.
    if (i == SV_QRL && rightval()) return rl_assign();
    readdefaults();
    W* v = buildvalue(i);
    if (!v) return;
    slotrelease(&reg(5).pocket);
    reg(5).pocket = A(v);
    const VarPlace& pl = places[i];
    W* slot = pl.entry < 0 ? nullptr : recorditem(pl.entry, pl.item, true);
    if (!slot) {
        slotrelease(&reg(5).pocket);
        return;
    }
    W old = *slot;
    *slot = reg(5).pocket;
    reg(5).pocket = 0;
    if (isref(old)) _relpref(&old);
}

void sysvarreset(int i) {
    // The right argument waits aside where the collector sees it.
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
    quadvarassign(i);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

void sysvarloadreset() {
    for (int i : {SV_QPW, SV_QPATH, SV_QSE}) sysvarreset(i);
    for (int i = 0; i < NSYSVARINDEX; i++) {
        if (quadvarscope(i) != 1) continue;
        // ⎕TNAME has no slot without the thread system.
        W* slot = quadvarslot_try(i);
        if (slot && !isref(*slot)) sysvarreset(i);
    }
}

namespace {

// Names of system variables find their values where these routines keep
// them; a variable without a slot keeps its value in its name.
// A write to a namespace-scoped variable first gives the namespace its own
// copy of a shared vector.
W* nameslot(int i, int forwrite) {
    if (forwrite && quadvarscope(i) == 2)
        if (W* slot = nssysvarslot(i, 1)) return slot;
    if (W* slot = quadvarslot_try(i)) return slot;
    return &P(P(rootarea[RW_SYSVARS])[3 + i])[SYM_VALUE];
}

}  // namespace

void sysvarinit() {
    sysvar_reset = sysvarreset;
    sysvarslot_hook = nameslot;
    sihooks.quadvarscope = quadvarscope;
    trap_init();
    avu_init();
    // ⎕DMX reads the diagnostic record through its property getters.
    dmx_init();
}

W quadvarget(int i) {
    switch (i) {
    case SV_QWSID: return quadwsidget();
    case SV_QTRAP: return trapview();
    case SV_QAVU: return si_ref(static_cast<W*>(pdata(avu_current()))[0]);
    case SV_QDMX: return dmx_get();
    case SV_QRL: return rl_get();
    default: {
        W* slot = quadvarslot(i);
        return slot ? si_ref(*slot) : 0;
    }
    }
}

namespace {

// The first element of array p of an integer type in *v; false for another type.
bool intelement(W* p, int32_t* v) {
    switch (ptype(p)) {
    case ET_BOOL: *v = (*static_cast<uint8_t*>(pdata(p)) & 0x80) ? 1 : 0; return true;
    case ET_INT8: *v = *static_cast<int8_t*>(pdata(p)); return true;
    case ET_INT16: *v = *static_cast<int16_t*>(pdata(p)); return true;
    case ET_INT32: *v = *static_cast<int32_t*>(pdata(p)); return true;
    default: return false;
    }
}

// Whether v, loaded as the value of variable i, is one that its assignment
// could have left: for a variable whose values it checks, a simple scalar
// of a number type (held whole in its pocket) with an allowed value.
// Nothing is a value too: the load or the readers give the default.
bool loadedvalue_sound(int i, W v) {
    bool ct = i == SV_QCT, dct = i == SV_QDCT || i == SV_WSDCT;
    if (!isref(v) || !(ct || dct || defaultrow(i))) return true;
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || prank(p) != 0 || pwords(p) < arraywords(ptype(p), 0, 1)) return false;
    int32_t n;
    bool isint = intelement(p, &n);
    if (ct) return isint ? ctallowed(n) : ptype(p) == ET_FLOAT && ctallowed(*static_cast<double*>(pdata(p)));
    if (!dct) return isint && intallowed(i, n);
    if (isint) return dctallowed(bid128_from_int32(n));
    Decimal128 d;
    if (ptype(p) != ET_DECF_BID) return false;
    std::memcpy(&d, pdata(p), sizeof d);
    return dctallowed(d);
}

}  // namespace

bool sysvarrecord_sound(int entry, W record) {
    if (!isref(record) || pkind(P(record)) != PK_NESTED) return true;
    W* items = static_cast<W*>(pdata(P(record)));
    for (int i = 0; i < NSYSVARINDEX; i++)
        if (places[i].entry == entry && UW(places[i].item) < pocketcount(P(record)) &&
            !loadedvalue_sound(i, items[places[i].item]))
            return false;
    return true;
}

int32_t sysvarint(int i, int32_t def) {
    W* slot = quadvarslot_try(i);
    if (!slot || !isref(*slot)) return def;
    W* p = P(*slot);
    int32_t v;
    return isarray(p) && pocketcount(p) == 1 && intelement(p, &v) ? v : def;
}

W quadwsidget() {
    W* slot = quadvarslot(SV_QWSID);
    if (!slot || !isref(*slot)) return 0;
    // An enclosed name is one given with its extension.
    W* v = P(*slot);
    if (pkind(v) == PK_NESTED) slot = static_cast<W*>(pdata(v));
    if (!isref(*slot)) return 0;
    v = P(*slot);
    if (pkind(v) != PK_SIMPLE || ptype(v) != ET_WCHAR32 || prank(v) != 1) return si_ref(*slot);
    UW n = pocketcount(v);
    const char32_t* s = static_cast<const char32_t*>(pdata(v));
    int64_t dot = extpos(s, n);
    if (n == 0 || n > 259 || dot < 0) return si_ref(*slot);
    for (UW k = 0; k < n; k++)
        if (s[k] == U'\u2337') return si_ref(*slot);
    // The extension is dropped when it is one of the workspace extensions.
    const char16_t* list = wsext_list(0);
    for (const char16_t* e = list; e && *e;) {
        const char16_t* end = e;
        while (*end && *end != u':') end++;
        UW el = UW(end - e);
        if (el && el == n - UW(dot)) {
            bool same = true;
            for (UW k = 0; k < el && same; k++) {
                char32_t a = s[dot + int64_t(k)], b = e[k];
                if (a < 128) a = char32_t(std::tolower(int(a)));
                if (b < 128) b = char32_t(std::tolower(int(b)));
                same = a == b;
            }
            if (same) {
                // Read the text again after making room: the heap may move.
                wsreserve(arraywords(ET_WCHAR32, 1, UW(dot)));
                W* held = P(*quadvarslot(SV_QWSID));
                if (pkind(held) == PK_NESTED) held = P(static_cast<W*>(pdata(held))[0]);
                return A(str32(static_cast<const char32_t*>(pdata(held)), UW(dot)));
            }
        }
        e = *end ? end + 1 : end;
    }
    return si_ref(*slot);
}
