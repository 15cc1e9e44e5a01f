// ⎕AVU: checking a new mapping, its search index, the mapping in force, the
// snapshot stack that translation works on, and the upgrade of older images.
#include "sysfns/quadavu.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "classes/oo_core.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/space.h"

const uint16_t avu_default[AVUSIZE] = {
    0x0000, 0x0008, 0x000A, 0x000D, 0x0020, 0x000C, 0x0006, 0x0007, 0x001B, 0x0009, 0x2336, 0x026B, 0x0025, 0x0027, 0x237A, 0x2375,
    0x005F, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x0001, 0x0002, 0x00AF, 0x002E, 0x236C,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x0003, 0x22A2, 0x00A5, 0x0024, 0x00A3, 0x00A2,
    0x2206, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x0004, 0x0005, 0x00FD, 0x00B7, 0x007F,
    0x2359, 0x00C1, 0x00C2, 0x00C3, 0x00C7, 0x00C8, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D2, 0x00D3, 0x00D4,
    0x00D5, 0x00D9, 0x00DA, 0x00DB, 0x00DD, 0x00FE, 0x00E3, 0x00EC, 0x00F0, 0x00F2, 0x00F5, 0x007B, 0x20AC, 0x007D, 0x22A3, 0x2337,
    0x00A8, 0x00C0, 0x00C4, 0x00C5, 0x00C6, 0x2368, 0x00C9, 0x00D1, 0x00D6, 0x00D8, 0x00DC, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E4,
    0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00ED, 0x00EE, 0x00EF, 0x00F1, 0x005B, 0x002F, 0x233F, 0x005C, 0x2340,
    0x003C, 0x2264, 0x003D, 0x2265, 0x003E, 0x2260, 0x2228, 0x2227, 0x002D, 0x002B, 0x00F7, 0x00D7, 0x003F, 0x220A, 0x2374, 0x007E,
    0x2191, 0x2193, 0x2373, 0x25CB, 0x002A, 0x2308, 0x230A, 0x2207, 0x2218, 0x0028, 0x2282, 0x2283, 0x2229, 0x222A, 0x22A5, 0x22A4,
    0x007C, 0x003B, 0x002C, 0x2371, 0x2372, 0x2352, 0x234B, 0x2349, 0x233D, 0x2296, 0x235F, 0x2339, 0x0021, 0x2355, 0x234E, 0x236B,
    0x236A, 0x2261, 0x2262, 0x00F3, 0x00F4, 0x00F6, 0x00F8, 0x0022, 0x0023, 0x001E, 0x0026, 0x00B4, 0x2518, 0x2510, 0x250C, 0x2514,
    0x253C, 0x2500, 0x251C, 0x2524, 0x2534, 0x252C, 0x2502, 0x0040, 0x00F9, 0x00FA, 0x00FB, 0x005E, 0x00FC, 0x0060, 0x2223, 0x00B6,
    0x003A, 0x2377, 0x00BF, 0x00A1, 0x22C4, 0x2190, 0x2192, 0x235D, 0x0029, 0x005D, 0x001F, 0x00A0, 0x00A7, 0x2395, 0x235E, 0x2363,
};

namespace {

constexpr int AVUITEM = 9;   // ⎕AVU's item in the system-variable vector

AvuSnapshot* avutop;

// A fresh keep-type vector of 256 elements of the given type.
W* avuvector(uint32_t type) {
    W* p = getarray(type, 1, AVUSIZE);
    kindword(p) |= KW_KEEPTYPE;
    return p;
}

bool isvec(W v, uint32_t type) {
    if (!isref(v)) return false;
    W* p = P(v);
    return pkind(p) == PK_SIMPLE && ptype(p) == type && prank(p) == 1 && pocketcount(p) == AVUSIZE;
}

// The two-item form is well made.
bool avuform(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (pkind(p) != PK_NESTED || prank(p) != 1 || pocketcount(p) != 2) return false;
    W* items = static_cast<W*>(pdata(p));
    return isvec(items[0], ET_INT32) && isvec(items[1], ET_INT8);
}

// ⎕AVU's word in the current system-variable vector, or null.
W* avuslot() {
    W v = stateentry(SE_SYSVARS);
    if (!isref(v) || pkind(P(v)) != PK_NESTED || pocketcount(P(v)) <= AVUITEM) return nullptr;
    return static_cast<W*>(pdata(P(v))) + AVUITEM;
}

const int32_t* codesof(W* form) { return static_cast<const int32_t*>(pdata(P(static_cast<W*>(pdata(form))[0]))); }
const uint8_t* orderof(W* form) { return static_cast<const uint8_t*>(pdata(P(static_cast<W*>(pdata(form))[1]))); }

// Store a new form (one reference more) in word slot, releasing the old one.
void setform(W* slot, W form) {
    W old = *slot;
    pcount(P(form))++;
    *slot = form;
    if (isref(old)) _relpref(&old);
}

// The ⎕AVU (the two-item form or the bare vector) of a namespace or an
// instance part, or 0.
W nsavu(W* ns) {
    W* home = sysvarword(ns);
    W sv = home ? *home : 0;
    if (!isref(sv) || pkind(P(sv)) != PK_NESTED || pocketcount(P(sv)) <= AVUITEM) return 0;
    W v = static_cast<W*>(pdata(P(sv)))[AVUITEM];
    if (avuform(v)) return static_cast<W*>(pdata(P(v)))[0];
    return isvec(v, ET_INT32) ? v : 0;
}

bool holds(W codes, uint32_t cp) {
    const int32_t* c = static_cast<const int32_t*>(pdata(P(codes)));
    for (int i = 0; i < AVUSIZE; i++)
        if (uint32_t(c[i]) == cp) return true;
    return false;
}

int popall(uint32_t) {
    avustack(AVU_POPALL);
    return 0;
}

}  // namespace

W* avu_buildindex(W* slot) {
    W* order = avuvector(ET_INT8);
    ProtectedLocal keep;
    protpush(&keep, A(order));
    W* form = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(form));
    items[0] = *slot;
    items[1] = keep.pocket;
    *slot = 0;
    keep.pocket = 0;
    protdrop(&keep);
    const int32_t* codes = codesof(form);
    uint8_t* pos = static_cast<uint8_t*>(pdata(P(items[1])));
    for (int i = 0; i < AVUSIZE; i++) pos[i] = uint8_t(i);
    std::sort(pos, pos + AVUSIZE, [codes](uint8_t a, uint8_t b) { return uint32_t(codes[a]) < uint32_t(codes[b]); });
    return form;
}

W* avu_assign() {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v)) {
        W* a = P(v);
        if (!isarray(a)) APLERR(ERR_DOMAIN);
        if (prank(a) != 1) APLERR(ERR_RANK);
        if (pocketcount(a) != AVUSIZE) APLERR(ERR_LENGTH);
    }
    ProtectedLocal codes;
    protpush(&codes, A(avuvector(ET_INT32)));
    int32_t* d = static_cast<int32_t*>(pdata(P(codes.pocket)));
    if (!isref(v)) {
        for (int i = 0; i < AVUSIZE; i++) d[i] = avu_default[i];
    } else {
        uint64_t seen[65536 / 64] = {};
        acc_openas(&acc_right, &reg(REG_RIGHT).pocket, ET_INT32);
        for (int i = 0; i < AVUSIZE; i++) {
            acc_step(&acc_right);
            int32_t x = acc_right.value.i32;
            if (x < 0 || x > 65535) APLERR(ERR_DOMAIN);
            uint64_t bit = uint64_t(1) << (x & 63);
            if (seen[x >> 6] & bit) APLERR(ERR_DOMAIN);
            seen[x >> 6] |= bit;
            static_cast<int32_t*>(pdata(P(codes.pocket)))[i] = x;
        }
    }
    W* form = avu_buildindex(&codes.pocket);
    protdrop(&codes);
    return form;
}

bool avu_valid() {
    W* slot = avuslot();
    if (!slot) return false;
    if (avuform(*slot)) return true;
    if (!isvec(*slot, ET_INT32)) return false;
    // A bare vector from an older image: give it its index.
    ProtectedLocal codes;
    protpush(&codes, *slot);
    pcount(P(codes.pocket))++;
    ProtectedLocal form;
    protpush(&form, A(avu_buildindex(&codes.pocket)));
    setform(avuslot(), form.pocket);
    protdrop(&form);
    protdrop(&codes);
    return true;
}

bool avu_soundin(W vector, bool needed) {
    if (!isref(vector)) return !needed;
    W* v = P(vector);
    if (pkind(v) != PK_NESTED || pocketcount(v) <= UW(AVUITEM)) return !needed;
    W item = static_cast<W*>(pdata(v))[AVUITEM];
    return item ? avuform(item) || isvec(item, ET_INT32) : !needed;
}

W* avu_inforce() {
    if (avu_valid()) return P(*avuslot());
    int was = curspace();
    if (was == MAINSPACE) return nullptr;
    setspace(MAINSPACE);
    W* form = avu_valid() ? P(*avuslot()) : nullptr;
    setspace(was);
    return form;
}

W* avu_current() {
    W* form = avu_inforce();
    if (!form) APLERR(ERR_VALUE);
    return form;
}

AvuSnapshot* avustack(int op) {
    switch (op) {
    case AVU_PUSH: {
        W* form = avu_current();
        auto* s = static_cast<AvuSnapshot*>(std::malloc(sizeof(AvuSnapshot)));
        if (!s) aplerror(ERR_LIMIT, MSG_OUTOFMEMORY, oserrno(ENOMEM), __FILE_NAME__, __LINE__);
        std::memcpy(s->codes, codesof(form), sizeof s->codes);
        std::memcpy(s->order, orderof(form), sizeof s->order);
        s->next = avutop;
        avutop = s;
        return s;
    }
    case AVU_POP:
        if (AvuSnapshot* s = avutop) {
            avutop = s->next;
            std::free(s);
        }
        return avutop;
    case AVU_OLDEST: {
        AvuSnapshot* s = avutop;
        while (s && s->next) s = s->next;
        return s;
    }
    case AVU_POPALL:
        while (avutop) avustack(AVU_POP);
        return nullptr;
    default:
        return avutop;
    }
}

int avu_translate(const AvuSnapshot* s, uint32_t cp) {
    int lo = 0, hi = AVUSIZE;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        uint32_t c = s->codes[s->order[mid]];
        if (c == cp) return s->order[mid];
        if (c < cp) lo = mid + 1;
        else hi = mid;
    }
    aplerror(ERR_TRANSLATION, MSG_NOTINAVU, 0, __FILE_NAME__, __LINE__, unsigned(cp));
}

uint32_t avu_code(int pos) {
    uint32_t c = avustack(AVU_PUSH)->codes[pos & 0xFF];
    avustack(AVU_POP);
    return c;
}

void avu_setall() {
    ProtectedLocal form;
    protpush(&form, A(avu_assign()));
    static W value;
    value = form.pocket;
    heapwalkdata(
        [](W* p, void*) {
            if (W* w = sysvarword(p)) {
                W sv = *w;
                if (isref(sv) && pkind(P(sv)) == PK_NESTED && pocketcount(P(sv)) > AVUITEM)
                    setform(static_cast<W*>(pdata(P(sv))) + AVUITEM, value);
            }
            return p;
        },
        nullptr);
    if (W* slot = avuslot()) setform(slot, form.pocket);
    protdrop(&form);
}

void avu_forceall() {
    const char16_t* s = get_setting(u"FORCE_AVU3", SET_USUAL);
    if (!s || !*s) return;
    int64_t v = 0;
    for (; *s >= u'0' && *s <= u'9' && v <= 65535; s++) v = v * 10 + (*s - u'0');
    if (*s || v > 65535) return;   // negative or not a code point
    static uint32_t cp;
    cp = uint32_t(v);
    // One namespace or instance part at a time: the walk must not allocate.
    for (;;) {
        static W* found;
        found = nullptr;
        heapwalkdata(
            [](W* p, void*) -> W* {
                if (pkind(p) != PK_FRAME || !sysvarword(p)) return p;
                W codes = nsavu(p);
                if (!codes || holds(codes, cp)) return p;
                found = p;
                return nullptr;
            },
            nullptr);
        if (!found) return;
        // A new vector: another namespace may hold the old one with its own index.
        ProtectedLocal ns, codes;
        protpush(&ns, A(found));
        pcount(found)++;
        protpush(&codes, A(avuvector(ET_INT32)));
        std::memcpy(pdata(P(codes.pocket)), pdata(P(nsavu(P(ns.pocket)))), AVUSIZE * sizeof(int32_t));
        static_cast<int32_t*>(pdata(P(codes.pocket)))[3] = int32_t(cp);
        ProtectedLocal form;
        protpush(&form, A(avu_buildindex(&codes.pocket)));
        W sv = *sysvarword(P(ns.pocket));
        setform(static_cast<W*>(pdata(P(sv))) + AVUITEM, form.pocket);
        protdrop(&form);
        protdrop(&codes);
        protdrop(&ns);
    }
}

void avu_init() { errhook_set(EH_AVUPOPALL, popall); }
