// The clear workspace, the shared constants and the small-integer cache.
#include "memory/wsinit.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/pool.h"
#include "state/event.h"
#include "state/nsroot.h"
#include "state/symtab.h"
#include "sysfns/quadsym.h"

void (*sysvar_reset)(int i) = nullptr;

constexpr int INTCACHELO = -128, INTCACHEHI = 127;
constexpr uint32_t KW_SYSNAME = NC_SYS << 12;
constexpr char16_t QUAD = u'\u2395';

// Root words of the first four pool constants.
static const int constroots[4] = {RW_ZERO, RW_ONE, RW_ZILDE, RW_EMPTYSTR};

// A reference vector (kind 2) of m empty slots, count 1.
static W* refvector(int m) {
    W* p = getspace(3 + m);
    pcount(p) = 1;
    kindword(p) = PK_REFVEC | uint32_t(m) << 4;
    std::memset(p + 3, 0, m * sizeof(W));
    return p;
}

// The node of system variable i, named from the system-name table; a number
// that names no variable gets ⎕UNUSED.  ⎕ and ⍞ (11 and 12) are named by
// their own symbol, without a quad in front.
static W* sysvarnode(int i) {
    char16_t name[16];
    SysNameRow r = {nullptr, uint32_t(i), SNK_VAR};
    const char16_t* s = sysnamelookup(&r) ? r.name : u"UNUSED";
    int len = 0;
    if (i != 11 && i != 12) name[len++] = QUAD;
    while (*s) name[len++] = *s++;
    return sym_newnode(name, UW(len), KW_SYSNAME | uint32_t(i) << 4);
}

// A simple array made in its narrowest type, with its data bytes.
static W* simple(uint32_t type, uint32_t rank, UW count, const void* data) {
    W* p = getarray(type, rank, count);
    std::memset(pdata(p), 0, (pwords(p) - 3 - rank) * sizeof(W));   // a scalar's data word held the count
    if (count) std::memcpy(pdata(p), data, count * typeinfo[type].bytes);
    kindword(p) |= KW_NARROWEST;
    return p;
}

static W* int8scalar(int v) {
    int8_t b = int8_t(v);
    return simple(ET_INT8, 0, 1, &b);
}

static W* text(const char* s) { return simple(ET_WCHAR8, 1, std::strlen(s), s); }

static W* enclose(int rootword) {
    W* p = getarray(ET_NESTED, 0, 1);
    W v = rootarea[rootword];
    if (isref(v)) pcount(P(v))++;
    p[3] = v;
    return p;
}

// Pool constant i, count 1.
static W* poolconst(int i) {
    static const int8_t items[3] = {0, 1, 2};
    switch (i) {
    case 0: return int8scalar(0);
    case 1: return int8scalar(1);
    case 2: return simple(ET_INT8, 1, 0, nullptr);
    case 3: return simple(ET_WCHAR8, 1, 0, nullptr);
    case 4: case 5: case 6: return simple(ET_INT8, 1, 1, &items[i - 4]);
    case 7: return simple(ET_WCHAR8, 0, 1, " ");
    case 8: {
        W* ns = nsnew();
        ns[NS_FLAGS] = NSF_VARIABLE;
        if (isref(ns[NS_PARENT])) _relpref(&ns[NS_PARENT]);   // the same constant whenever made
        return ns;
    }
    case 9: return enclose(RW_EMPTYSTR);
    case 10: return enclose(RW_ZILDE);
    case 11: return int8scalar(-1);
    case 12: return text("Quorel");
    case 13: return text("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    default: return text("0123456789");
    }
}

W sharedconst(int i) {
    W v = P(P(rootarea[RW_POOL])[3 + i])[5];
    pcount(P(v))++;
    return v;
}

// Make constant i, intern it and put its node in pool slot i; the first four
// are also kept in their root words, as the very pockets the nodes hold.
static void pooladd(int i) {
    ProtectedLocal keep;
    protpush(&keep);
    W* holder = i < 4 ? &rootarea[constroots[i]] : &keep.pocket;
    *holder = A(poolconst(i));
    W* n = poolintern(POOL_INSERT, P(*holder));
    if (n[5] != *holder) {   // an equal constant was there already
        _relpref(holder);
        pcount(P(n[5]))++;
        *holder = n[5];
    }
    pcount(n)++;
    P(rootarea[RW_POOL])[3 + i] = A(n);
    protdrop(&keep);
}

void poolcomplete() {
    W v = rootarea[RW_POOL];
    int m = isref(v) ? int((kindword(P(v)) >> 4) & 0xFFF) : 0;
    if (m == NPOOLCONSTS) return;
    if (m != 5 && m != 10 && m != 12 && m != 13 && m != 14) syserrcode(251);
    pocketresize(&rootarea[RW_POOL], NPOOLCONSTS - m);
    kindword(P(rootarea[RW_POOL])) = PK_REFVEC | uint32_t(NPOOLCONSTS) << 4;
    for (int i = m; i < NPOOLCONSTS; i++) pooladd(i);
}

// The cache of interned scalars -128 to 127 (root word 44): each is made as an
// int32 scalar and interning narrows it to int8.
static void intcachebuild() {
    if (isref(rootarea[RW_INTCACHE])) _relpref(&rootarea[RW_INTCACHE]);
    rootarea[RW_INTCACHE] = A(getarray(ET_NESTED, 1, INTCACHEHI - INTCACHELO + 1));
    for (int v = INTCACHELO; v <= INTCACHEHI; v++) {
        W* s = getarray(ET_INT32, 0, 1);
        s[3] = 0;
        *static_cast<int32_t*>(pdata(s)) = v;
        ProtectedLocal keep;
        protpush(&keep, A(s));
        W* n = poolintern(POOL_INSERT, P(keep.pocket));
        pcount(P(n[5]))++;
        P(rootarea[RW_INTCACHE])[4 + v - INTCACHELO] = n[5];
        protdrop(&keep);
    }
    intcache_lo = INTCACHELO;
    intcache_hi = INTCACHEHI;
}

// The value of a cache item; an item that is no integer scalar reads as 1.
static int64_t intitem(W v) {
    if (!isref(v)) return 1;
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || prank(p) != 0) return 1;
    void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: return *static_cast<uint8_t*>(d) >> 7;
    case ET_INT8: return *static_cast<int8_t*>(d);
    case ET_INT16: return *static_cast<int16_t*>(d);
    case ET_INT32: return *static_cast<int32_t*>(d);
    case ET_INT64: return *static_cast<int64_t*>(d);
    default: return 1;
    }
}

bool intcache_sound() {
    W v = rootarea[RW_INTCACHE];
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1) return true;
    W* c = P(v);
    UW n = pocketcount(c);
    int64_t lo = n ? intitem(c[4]) : 0;
    for (UW k = 0; k < n; k++) {
        W* p = isref(c[4 + k]) ? P(c[4 + k]) : nullptr;
        if (!p || pkind(p) != PK_SIMPLE || prank(p) || !wholetype(ptype(p)) || intitem(c[4 + k]) != lo + int64_t(k))
            return false;
    }
    return lo >= INT32_MIN && lo + int64_t(n) - 1 <= INT32_MAX;
}

void smallintreload(int flag) {
    W v = rootarea[RW_INTCACHE];
    if (isref(v) && pkind(P(v)) == PK_NESTED && prank(P(v)) == 1 && pocketcount(P(v))) {
        W* c = P(v);
        int64_t lo = intitem(c[4]), hi = intitem(c[3 + pocketcount(c)]);
        intcache_lo = int32_t(lo);
        intcache_hi = int32_t(hi);
        if (!(flag && lo == 1 && hi == 1)) return;
    }
    intcachebuild();
}

void wsbasics() {
    rootarea[RW_ANCHOR] = A(sym_newnode(u"\uFFFF", 1, 0));
    rootarea[RW_SYSVARS] = A(refvector(NSYSVARS));
    for (int i = 0; i < NSYSVARS; i++) {
        W* n = sysvarnode(i);
        P(rootarea[RW_SYSVARS])[3 + i] = A(n);
    }
    static const int stateitems[3] = {3, 9, 12};
    for (int i = 0; i < 3; i++) stateentry(4 + i) = A(getarray(ET_NESTED, 1, stateitems[i]));
    poolinit();
    rootarea[RW_POOL] = A(refvector(NPOOLCONSTS));
    for (int i = 0; i < NPOOLCONSTS; i++) pooladd(i);
    intcachebuild();
    nsrootinit();
    si_pushbase();
    thr_init();
}

void sysvars_complete() {
    W m = W((kindword(P(rootarea[RW_SYSVARS])) >> 4) & 0xFFF);
    if (m >= NSYSVARS) return;
    W* v = refvector(NSYSVARS);   // the old vector read after the allocation
    W* old = P(rootarea[RW_SYSVARS]);
    std::memcpy(v + 3, old + 3, size_t(m) * sizeof(W));   // the references move
    std::memset(old + 3, 0, size_t(m) * sizeof(W));
    _relpref(&rootarea[RW_SYSVARS]);
    rootarea[RW_SYSVARS] = A(v);
    for (W i = m; i < NSYSVARS; i++) {
        W* n = sysvarnode(int(i));
        P(rootarea[RW_SYSVARS])[3 + i] = A(n);
    }
}

void wsinit() {
    wsobtain();
    wsbasics();
    if (sysvar_reset)
        for (int i = 23; i >= 0; i--)
            if (i != 13) sysvar_reset(i);
    compact(0, -1);
}

bool wsclearing;

void wsfresh() {
    bool pending = strongintr_pending;
    strongintr_pending = false;
    wsinit();
    if (sysvar_reset) sysvar_reset(13);
    compact(0, -1);
    strongintr_pending = pending;
    event_signal(EV_FRESHWS);
    gccounters = GcCounters{};
}
