// Small services of the I-beam operator's own object.
#include "sysfns/ibeamsvc.h"

#include <cstring>

#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "exec/bcformat.h"
#include "exec/scan.h"
#include "format/utf.h"
#include "guiobj/coords.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/nativebuf.h"
#include "session/complete.h"
#include "session/jwmtext.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"
#include "sysfns/guitables.h"
#include "sysfns/quadsym.h"
#include "sysfns/quadvar.h"
#include "tools/dpi.h"
#include "tools/status.h"

namespace {

constexpr int32_t MSG_BADCODE = 475;   // "Invalid conversion code"
constexpr int32_t MSG_BADRIGHT = 42;   // "Invalid right argument"
constexpr int32_t MAXDPIPERCENT = 1000;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ibeam", 100 + line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
void result(W v) { reg(REG_RESULT).pocket = v; }

// The first element of the array in slot as a 32-bit integer (the
// prototype of an empty one); DOMAIN ERROR (with msg) for what is not a
// whole number.
int32_t firstint(W* slot, int32_t msg = 0) {
    AccCursor c;
    acc_openas_msg(&c, slot, ET_INT32, msg);
    if (c.count > 1) acc_step(&c);
    // the cursor lives in this frame: the slot forgets it before the frame
    // goes, or the next compaction would move positions in a dead frame
    slot[1] = slot[2] = 0;
    return c.value.i32;
}

// ---- switches ------------------------------------------------------------------------------
bool emagread, trapread, clearmarks;
int32_t emag, traps;

int32_t clampemag(int64_t v) { return v == -1 ? -1 : v < 3 ? 2 : v > 34 ? 34 : int32_t(v); }

// A vector of n texts made by text(i, buffer), each a 2-byte character
// vector, in the result register.
template <class F>
void textvector(UW n, F text) {
    result(itemvector(n, [&](UW i) {
        char16_t buf[64];
        text(i, buf);
        return A(mkwstr(buf));
    }));
}
W ascii(const char* s) { return A(mkstr8(s, std::strlen(s))); }
// prefix followed by name, 0-ended, into buf of 64 units.
void prefixed(char16_t* buf, char16_t prefix, const char16_t* name) {
    buf[0] = prefix;
    UW k = 0;
    while (name[k] && k < 62) buf[k + 1] = name[k], k++;
    buf[k + 1] = 0;
}

}  // namespace

int32_t codeemagnitude() {
    if (!emagread) emag = clampemag(setting_int(u"APL_CODE_E_MAGNITUDE", 34)), emagread = true;
    return emag;
}
int32_t trapflags() {
    if (!trapread) traps = int32_t(setting_int(u"TrapFlags", 2)), trapread = true;
    return traps;
}
bool clearmarksonsave() { return clearmarks; }

void ibeam1234(int32_t) {
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_SIMPLE) fail(ERR_DOMAIN, 0, 1);
    uint32_t t = ptype(P(w));
    if (t != ET_FLOAT && t != ET_CMPX && t != ET_DECF_BID && t != ET_DECF_DPD) fail(ERR_DOMAIN, 0, 2);
    UW width = t == ET_FLOAT ? 8 : 16;
    uint32_t rank = prank(P(w));
    UW n = pocketcount(P(w));
    W* z = getarray(ET_WCHAR8, rank ? rank : 1, mulchk(n, 2 * width));
    W* p = P(right());
    if (rank) std::memcpy(pshape(z), pshape(p), rank * sizeof(UW));
    pshape(z)[rank ? rank - 1 : 0] = (rank ? pshape(p)[rank - 1] : 1) * 2 * width;
    static const char digits[] = "0123456789abcdef";
    const uint8_t* src = static_cast<const uint8_t*>(pdata(p));
    uint8_t* dst = static_cast<uint8_t*>(pdata(z));
    for (UW i = 0; i < n * width; i++) {
        dst[2 * i] = uint8_t(digits[src[i] >> 4]);
        dst[2 * i + 1] = uint8_t(digits[src[i] & 15]);
    }
    result(A(z));
}

void ibeam10(int32_t) {
    int32_t v = firstint(&right());
    result(A(mkint(codeemagnitude())));
    emag = clampemag(v);
}

void ibeam182(int32_t) {
    W a = left();
    if (!isref(a) || !isarray(P(a)) || prank(P(a)) > 1 || pocketcount(P(a)) != 1) fail(ERR_RANK, 0, 3);
    static const int32_t codes[][2] = {{11, ET_BOOL},     {80, ET_WCHAR8},  {83, ET_INT8},   {160, ET_WCHAR16},
                                       {163, ET_INT16},   {320, ET_WCHAR32}, {323, ET_INT32}, {645, ET_FLOAT},
                                       {1287, ET_DECF_BID}, {1289, ET_CMPX}};
    int32_t code = pock_scalarint(P(a), MSG_BADCODE);
    int32_t type = -1;
    for (const auto& c : codes)
        if (c[0] == code) type = c[1];
    if (type < 0) fail(ERR_DOMAIN, MSG_BADCODE, 4);
    retype(&right(), uint32_t(type));
    result(right());
    right() = 0;
}

void ibeam600(int32_t) {
    int32_t v = firstint(&right());
    result(A(mkint(trapflags())));
    traps = v;
}

void ibeam2035(int32_t) {
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_SIMPLE || !(typeinfo[ptype(P(w))].flags & TF_CHAR))
        fail(ERR_DOMAIN, 0, 5);
    if (prank(P(w)) != 1) fail(ERR_RANK, 0, 6);
    char32_t name[256];
    UW n = arrtostr32(P(w), name, 255);
    char16_t wide[256];
    for (UW i = 0; i < n; i++) wide[i] = name[i] < 0x10000 ? char16_t(name[i]) : u'?';
    int was = n == pocketcount(P(w)) ? gui_setpixeltype(wide, int(n)) : -1;
    if (was < 0) fail(ERR_DOMAIN, 0, 7);
    result(A(mkwstr(coordname(was))));
}

void ibeam2033(int32_t) {
    if (!guisvc.headerstyle) fail(ERR_NONCE, 0, 60);
    result(A(mkint(guisvc.headerstyle(firstint(&right(), MSG_BADRIGHT)))));
}

void ibeam2034(int32_t) {
    W w = right();
    // a percentage below 1 would make every unscaling divide by zero
    int32_t v = isref(w) && isarray(P(w)) && pocketcount(P(w)) ? firstint(&right(), MSG_BADRIGHT) : 0;
    if (v < 1 || v > MAXDPIPERCENT) fail(ERR_DOMAIN, MSG_BADRIGHT, 10);
    result(A(mkint(dpi_setpercent(v))));
}

void ibeam2023(int32_t) { result(A(mkint(jwm_closeall()))); }

void ibeam2328(int32_t) {
    W w = right();
    bool numeric = isref(w) && isarray(P(w)) && pkind(P(w)) == PK_SIMPLE && (typeinfo[ptype(P(w))].flags & TF_NUMERIC);
    int32_t v = numeric ? firstint(&right(), MSG_BADRIGHT) : 0;
    result(A(mkint(jwm_focusswitch)));
    jwm_focusswitch = v;
}

void ibeam2036(int32_t) {
    W w = right();
    int32_t v = isref(w) && isarray(P(w)) ? firstint(&right(), MSG_BADRIGHT) : -1;
    if (v < 0 || v > 1) fail(ERR_DOMAIN, MSG_BADRIGHT, 11);
    result(A(mkint(status_setautoshow(v))));
}

void ibeam2400(int32_t) {
    W w = right();
    int32_t v = isref(w) && isarray(P(w)) ? firstint(&right()) : -1;
    if (v < 0 || v > 1) fail(ERR_DOMAIN, 0, 8);
    result(A(mkint(int32_t(clearmarks) | bcmode << 1)));
    clearmarks = v;
    bcmode = 0;
}

void ibeam2401(int32_t) {
    W w = right();
    int32_t v = isref(w) && isarray(P(w)) ? firstint(&right()) : -1;
    if (v < 0 || v > 1) fail(ERR_DOMAIN, 0, 9);
    result(A(mkint(guitable_switch(v))));
}

void sysnamelist(uint32_t kind) {
    const SysNameRow* taken[NSYSNAMES];
    UW n = 0;
    for (const SysNameRow& r : sysnametable)
        if (r.kind == kind && (r.code & SNF_AVAILABLE)) taken[n++] = &r;
    textvector(n, [&](UW i, char16_t* buf) { prefixed(buf, u'⎕', taken[i]->name); });
}

void guieventlist() {
    result(itemvector(NGUIEVENTS, [](UW i) {
        return itemvector(2, [&](UW k) { return k ? ascii(guievents[i].name) : A(mkint(guievents[i].number)); });
    }));
}

void guiproplists() {
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, 3)));
    std::memset(pdata(P(z.pocket)), 0, 3 * sizeof(W));
    W t = itemvector(NGUIPROPS, [](UW i) { return ascii(guipropnames[i]); });
    static_cast<W*>(pdata(P(z.pocket)))[0] = t;
    t = itemvector(NGUICLASSES, [](UW i) { return ascii(guiclassnames[i]); });
    static_cast<W*>(pdata(P(z.pocket)))[1] = t;
    W* m = getarray(ET_INT8, 2, UW(NGUIPROPS) * NGUICLASSES);
    pshape(m)[0] = NGUIPROPS;
    pshape(m)[1] = NGUICLASSES;
    int8_t* b = static_cast<int8_t*>(pdata(m));
    std::memset(b, 0, UW(NGUIPROPS) * NGUICLASSES);
    for (const GuiPropRun& r : guiproprows)
        for (int p = r.first; p <= r.last; p++) b[p * NGUICLASSES + r.cls] = int8_t(r.bits);
    static_cast<W*>(pdata(P(z.pocket)))[2] = A(m);
    result(z.pocket);
    z.pocket = 0;
    protdrop(&z);
}

void cmdnamelist() {
    textvector(NSYSCMDS, [](UW i, char16_t* buf) { prefixed(buf, u')', syscmdtable[i].name); });
}

void keywordlist() {
    const char16_t* taken[NKEYWORDS];
    UW n = 0;
    for (const ControlKeyword& k : controlkeywords)
        if (k.display[0] == u':') taken[n++] = k.display;
    textvector(n, [&](UW i, char16_t* buf) { prefixed(buf, u':', taken[i] + 1); });
}

void sysvarlists() {
    // The names of the variables by index; the channels and the store's
    // internal copies have none.
    static constexpr const char16_t* names[NSYSVARINDEX] = {
        u"CT", u"DIV", u"IO",  u"LX",    u"PP",  u"PW",    u"RL", u"RTL", u"TRAP", u"SM",    u"WSID", nullptr, nullptr,
        u"SE", nullptr, u"ML", u"PATH", u"WX", u"USING", u"AVU", u"TNAME", u"FR", u"DCT", u"DMX", nullptr, nullptr};
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, 3)));
    for (int scope = 0; scope < 3; scope++) static_cast<W*>(pdata(P(z.pocket)))[scope] = 0;
    for (int scope = 0; scope < 3; scope++) {
        int taken[NSYSVARINDEX];
        UW n = 0;
        for (int i = 0; i < NSYSVARINDEX; i++)
            if (names[i] && quadvarscope(i) == scope) taken[n++] = i;
        textvector(n, [&](UW i, char16_t* buf) { prefixed(buf, u'⎕', names[taken[i]]); });
        static_cast<W*>(pdata(P(z.pocket)))[scope] = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    result(z.pocket);
    z.pocket = 0;
    protdrop(&z);
}

void ibeam2350(int32_t) {
    constexpr int POOL_NULL = 8;   // ⎕NULL's entry in the constant pool
    W w = right();
    if (w != P(P(rootarea[RW_POOL])[3 + POOL_NULL])[5]) {
        if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_NESTED || prank(P(w)) != 1) fail(ERR_DOMAIN, 0, 9);
        const W* item = static_cast<const W*>(pdata(P(w)));
        for (UW i = 0; i < pocketcount(P(w)); i++) {
            W* p = isref(item[i]) ? P(item[i]) : nullptr;
            if (p && isarray(p) && prank(p) == 1 &&
                (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR)))
                fail(ERR_DOMAIN, 0, 10);
        }
    }
    // No GUI object is current: the list in force is the empty one, and
    // nothing is stored.
    ProtectedLocal held;
    protpush(&held, si_ref(rootarea[RW_EMPTYSTR]));
    result(A(vecofheld(&held, 0)));
}

namespace {

char32_t* acbuf;
UW accap;

}  // namespace

void ibeam2020(int32_t) {
    int32_t sel = 3;
    if (W a = left()) {
        if (!isref(a) || !isarray(P(a)) || prank(P(a))) fail(ERR_RANK, 0, 20);
        if (pkind(P(a)) != PK_SIMPLE || !(typeinfo[ptype(P(a))].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, 21);
        sel = pock_scalarint(P(a), 0);
        if (sel < 1 || sel > 3) fail(ERR_DOMAIN, 0, 21);
    }
    W w = right();
    if (!isref(w) || !isarray(P(w)) || prank(P(w)) != 1) fail(ERR_RANK, 0, 22);
    auto chars = [](W t) { return isref(t) && isarray(P(t)) && pkind(P(t)) == PK_SIMPLE && (typeinfo[ptype(P(t))].flags & TF_CHAR); };
    int64_t pos = 0, flags = 257;
    W text = w;
    if (!chars(w)) {
        if (pkind(P(w)) != PK_NESTED) fail(ERR_DOMAIN, 0, 23);
        const UW n = pshape(P(w))[0];
        if (n != 1 && n != 3) fail(ERR_LENGTH, 0, 24);
        const W* item = static_cast<const W*>(pdata(P(w)));
        text = item[n - 1];
        if (n == 3) {
            for (int k = 0; k < 2; k++)
                if (!isref(item[k]) || !isarray(P(item[k])) || pkind(P(item[k])) != PK_SIMPLE) fail(ERR_DOMAIN, 0, 25);
            pos = pock_scalarint(P(item[0]), 0);
            flags = pock_scalarint(P(item[1]), 0);
            if (pos == -1) pos = 0;
            if (flags == -1) flags = 257;
        }
    }
    if (!chars(text) || prank(P(text)) != 1 || pos < 0 || UW(pos) > pshape(P(text))[0]) fail(ERR_DOMAIN, 0, 26);
    // The text as 4-byte characters outside the heap, which the gathering
    // of the names may move.
    const UW n = pshape(P(text))[0];
    char32_t* t = growbuffer(acbuf, accap, n + 1);
    const uint32_t cw = typeinfo[ptype(P(text))].bytes;
    const void* d = pdata(P(text));
    for (UW i = 0; i < n; i++)
        t[i] = cw == 1 ? static_cast<const uint8_t*>(d)[i] : cw == 2 ? static_cast<const uint16_t*>(d)[i] : static_cast<const uint32_t*>(d)[i];
    UW at = pos ? UW(pos) : n;
    UW from = 0;
    uint32_t used = uint32_t(flags);
    if (sel != 2) {
        used = jwm_textpos(t, n, &at, &from, uint32_t(flags));
        if (from == NOTEXT) from = at;
    }
    const UW upto = at;
    if (sel == 1) {
        W* z = getarray(ET_WCHAR32, 1, upto - from);
        std::memcpy(pdata(z), acbuf + from, (upto - from) * 4);
        squeeze_array(z);
        return result(A(z));
    }
    ProtectedLocal names;
    protpush(&names);
    AcGather g{&names.pocket, 0};
    UW replace = 0;
    autocomplete(acbuf + from, upto - from, int32_t(used), acresultappend, &g, &replace);
    W out = 0;
    acresultfinish(&g, replace, &out);
    protdrop(&names);
    result(out);
}

int (*themedpick_hook)(int open, char16_t* name);

namespace {

// The pick's mode: the left argument's value, 1 for an open dialog and 0
// for a save; an open one without a left argument.
int pickmode() {
    W a = left();
    if (!a) return 1;
    if (!isref(a) || !isarray(P(a)) || pkind(P(a)) != PK_SIMPLE || !(typeinfo[ptype(P(a))].flags & TF_NUMERIC))
        fail(ERR_DOMAIN, 0, 34);
    if (prank(P(a)) > 1) fail(ERR_RANK, 0, 35);
    if (pocketcount(P(a)) != 1) fail(ERR_LENGTH, 0, 36);
    int32_t mode = pock_scalarint(P(a), 0);
    if (mode != 0 && mode != 1) fail(ERR_DOMAIN, 0, 37);
    return mode;
}

}  // namespace

void ibeam10001(int32_t) {
    if (!themedpick_hook) fail(ERR_NONCE, 0, 30);
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_SIMPLE || !(typeinfo[ptype(P(w))].flags & TF_CHAR))
        fail(ERR_DOMAIN, MSG_BADRIGHT, 31);
    if (prank(P(w)) > 1) fail(ERR_RANK, 0, 32);
    // the pick's room holds the name and its 0: a longer name is not cut into another one
    char16_t name[2 * THEMEDPICKCAP];
    UW units = pocketcount(P(w)) < THEMEDPICKCAP ? arraytowide(name, 2 * THEMEDPICKCAP, P(w), 1) : THEMEDPICKCAP;
    if (units >= THEMEDPICKCAP) fail(ERR_LIMIT, 0, 33);
    name[units] = 0;
    int code = themedpick_hook(pickmode(), name);
    UW chosen = 0;
    while (name[chosen]) chosen++;
    W none = 0;
    result(itemvector(2, [&](UW i) { return A(i ? fromwide(name, &none, 0, chosen, 0) : mkint(code)); }));
}
