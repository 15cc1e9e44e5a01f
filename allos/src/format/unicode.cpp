// The ⎕AV to Unicode table with its reverse lookup, the key characters, and
// the status of files as the console tells its streams apart.
#include "format/unicode.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "sysfns/quadavu.h"

namespace {

constexpr uint32_t DIRECT = 9728;   // code points looked up by a direct table

struct AvTables {
    uint16_t uni[AVUSIZE];
    bool loaded, built;
    uint8_t direct[DIRECT];   // code point → position (0: none)
    struct Rec {
        uint32_t cp;
        uint8_t pos;
    } sorted[AVUSIZE];
};
AvTables av;

void load() {
    if (av.loaded) return;
    std::copy(avu_default, avu_default + AVUSIZE, av.uni);
    av.loaded = true;
}

// The reverse tables, built on first use and after a replacement.
void build() {
    load();
    if (av.built) return;
    std::fill(av.direct, av.direct + DIRECT, uint8_t(0));
    for (int p = 0; p < AVUSIZE; p++) {
        if (av.uni[p] < DIRECT) av.direct[av.uni[p]] = uint8_t(p);
        av.sorted[p] = {av.uni[p], uint8_t(p)};
    }
    std::stable_sort(av.sorted, av.sorted + AVUSIZE, [](const AvTables::Rec& a, const AvTables::Rec& b) { return a.cp < b.cp; });
    av.built = true;
}

// The key characters in runs: each character of a run counts the key code down by one.
struct KeyRun {
    uint16_t first, last;
    int32_t key;
};
constexpr KeyRun keyruns[] = {
    {0xF700, 0xF70A, -256}, {0xF800, 0xF856, -3},   {0xF857, 0xF858, -107}, {0xF859, 0xF85E, -92},
    {0xF85F, 0xF860, -99},  {0xF861, 0xF861, -112}, {0xF862, 0xF863, -110}, {0xF864, 0xF864, -109},
    {0xF865, 0xF86A, -113}, {0xF886, 0xF887, -101}, {0xF88D, 0xF890, -103},
};
constexpr int NKEYS = 124;

struct KeyRec {
    int32_t key;
    uint16_t c;
};
struct Keys {
    KeyRec recs[NKEYS];
    bool sorted;
};
Keys keys;

void sortkeys() {
    int n = 0;
    for (const KeyRun& r : keyruns)
        for (uint32_t c = r.first; c <= r.last; c++) keys.recs[n++] = {r.key - int32_t(c - r.first), uint16_t(c)};
    std::sort(keys.recs, keys.recs + n, [](const KeyRec& a, const KeyRec& b) { return a.c < b.c; });
    for (int i = 1; i < n; i++)
        if (keys.recs[i].c == keys.recs[i - 1].c) syserror(789, "code: %d", 789);
    keys.sorted = true;
}

// The table as a 256-element int32 vector.
W* tablevector() {
    W* v = getarray(ET_INT32, 1, AVUSIZE);
    for (int i = 0; i < AVUSIZE; i++) static_cast<int32_t*>(pdata(v))[i] = av.uni[i];
    return v;
}

}  // namespace

const uint16_t* avtouni() {
    load();
    return av.uni;
}

int unitoav(uint32_t cp) {
    build();
    if (cp < DIRECT) return av.direct[cp];
    const AvTables::Rec* b = av.sorted;
    const AvTables::Rec* e = b + AVUSIZE;
    const AvTables::Rec* r = std::lower_bound(b, e, cp, [](const AvTables::Rec& a, uint32_t c) { return a.cp < c; });
    return r != e && r->cp == cp ? r->pos : 0;
}

int32_t chartokey(uint32_t c) {
    if (!keys.sorted) sortkeys();
    if (c < keys.recs[0].c || c > keys.recs[NKEYS - 1].c) return 0;
    const KeyRec* b = keys.recs;
    const KeyRec* e = b + NKEYS;
    const KeyRec* r = std::lower_bound(b, e, c, [](const KeyRec& a, uint32_t ch) { return a.c < ch; });
    return r != e && r->c == c ? r->key : 0;
}

void setunicodetable() {
    load();
    W& slot = reg(5).pocket;
    W* a = isref(slot) ? P(slot) : nullptr;
    if (!a || !pocketcount(a)) {
        W* v = tablevector();
        slotrelease(&reg(5).pocket);
        reg(5).pocket = A(v);
        return;
    }
    if (!isarray(a) || prank(a) != 1) aplerror(ERR_RANK, 0, 0, "unicode", __LINE__);
    if (pocketcount(a) != AVUSIZE) aplerror(ERR_LENGTH, 0, 0, "unicode", __LINE__);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) aplerror(ERR_DOMAIN, 0, 0, "unicode", __LINE__);
    uint16_t next[AVUSIZE];
    static bool seen[65535];
    std::fill(seen, seen + 65535, false);
    for (int i = 0; i < AVUSIZE; i++) {
        double d = pock_realat(a, UW(i), -1);
        if (d != std::floor(d) || d < 0 || d > 65534 || seen[int(d)]) aplerror(ERR_DOMAIN, 0, 0, "unicode", __LINE__);
        seen[int(d)] = true;
        next[i] = uint16_t(d);
    }
    // the result first: the table changes only when nothing can fail any more
    W* v = tablevector();
    std::copy(next, next + AVUSIZE, av.uni);
    av.built = false;
    slotrelease(&reg(5).pocket);
    reg(5).pocket = A(v);
}

// ---- file status ----------------------------------------------------------------------------------

namespace {

void setsize(const PnfsStat* st, FileStatus* r) {
    r->sizehigh = uint32_t(st->size >> 32);
    r->sizelow = uint32_t(st->size);
}

// The record of a file whose status was read (ok) or not.
void status(bool ok, const PnfsStat* st, FileStatus* r, FileStatusFill fill) {
    *r = FileStatus{};
    if (!ok) {
        r->volume = errno;
        return;
    }
    switch (st->kind) {
    case PNK_FILE:
    case PNK_DIR:
        return fill(st, r);
    case PNK_DEVICE: r->kind = FSK_DEVICE; return;
    case PNK_OTHER: r->kind = FSK_PIPE; return;
    default: r->kind = FSK_UNKNOWN; return;
    }
}

}  // namespace

void fileinfo_id(const PnfsStat* st, FileStatus* r) {
    r->kind = FSK_BYID;
    r->volume = int32_t(st->device);
    r->idhigh = uint32_t(st->inode >> 32);
    r->idlow = uint32_t(st->inode);
    setsize(st, r);
}

void fileinfo_time(const PnfsStat* st, FileStatus* r) {
    r->kind = FSK_BYTIME;
    r->volume = int32_t(st->device);
    r->idhigh = uint32_t(uint64_t(st->mtime) >> 32);
    r->idlow = uint32_t(st->mtime);
    setsize(st, r);
}

int filetype(int fd) {
    PnfsStat st;
    if (pnfs_fstat(fd, &st) != 0) return 3;   // a type that cannot be told
    switch (st.kind) {
    case PNK_FILE:
    case PNK_DIR: return 0;
    case PNK_DEVICE: return 3;
    case PNK_OTHER: return 15;
    default: return -1;
    }
}

void fileinfo(int fd, FileStatus* r, FileStatusFill fill) {
    PnfsStat st;
    errno = 0;
    status(pnfs_fstat(fd, &st) == 0, &st, r, fill);
}

void filestat(FileStatus* r, const char* name) {
    PnfsStat st;
    errno = 0;
    status(pnfs_stat(name, true, &st) == 0, &st, r, fileinfo_time);
}
