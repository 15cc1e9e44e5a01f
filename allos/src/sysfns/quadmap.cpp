// ⎕MAP: a file's bytes as the data of an array, mapped rather than read.
//
// The array's pocket lies outside every heap, just after its data's start: a
// record of RECWORDS words before the data ties it to the mapping, and the
// pocket's header is the record's last words.  Releasing the pocket unmaps
// the file.  Without a left argument the file holds its own pocket header
// on its first page and the data from the second page on; with one, the
// left argument gives the type and shape of data taken from an offset on.
#include "sysfns/quadmap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pmap.h"
#include "platform/pmem.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

namespace {

constexpr int CODE_MAP = 199;
constexpr uint32_t ERR_FILEACCESS = 19, ERR_FILENAME = 22, ERR_FILEDAMAGED = 23;
enum : int32_t {
    MSG_NAMETOOLONG = 53, MSG_BADCODE = 475, MSG_CANNOTMAP = 554, MSG_SIZEFAILED = 555, MSG_TOOBIG = 556,
    MSG_TOOSMALL = 557, MSG_TOOMANYBITS = 558, MSG_NOPAGES = 560, MSG_NAMETYPE = 564, MSG_RIGHTVECTOR = 565,
    MSG_TOOMANYITEMS = 566, MSG_ACCESS = 567, MSG_OFFSET = 568, MSG_OFFSETW = 569, MSG_ALIGN = 570,
    MSG_LEFTLENGTH = 572, MSG_UNDEFINED = 573, MSG_NOLEFT = 23, MSG_FULLSHAPE = 563,
};

// The record's words.
constexpr int RECWORDS = 156;
enum : int {
    R_STORAGE = 0, R_NAME = 1, R_NEXT = 129, R_VIEW = 130, R_DATAEND = 131, R_VIEWBASE = 132, R_START = 134,
    R_END = 135, R_FLAGS = 136, R_POCKET = 137,
};
constexpr UW NAMEUNITS = 255;   // held in the record; longer names are allocated
constexpr W MF_EXTRA = 1, MF_GUARD = 2, MF_WRITE = 4, MF_DIRTY = 8, MF_FLUSHED = 16;
// Room before the data for the record and the header.
constexpr UW RECBYTES = RECWORDS * sizeof(W);
// Name storage: in the record, allocated apart, allocation failed, a
// committed block that is no file.
constexpr W NAME_HELD = 0, NAME_ALLOCATED = 1, NAME_LOST = 2, NAME_BLOCK = 3;
// What the list of mapped files shows for a committed block.
constexpr char32_t BLOCKNAME[] = U"[memory block]";
// Names of files: at most this many characters.
constexpr UW NAMEMAX = 260;

W* maplist;   // newest record

// The constant-pool entry that 8792⌶ takes as its right argument.
constexpr int POOL_NULLSPACE = 8;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line, uint64_t os = 0) { aplerror(en, msg, os, "quadmap", line); }
uint64_t oscode(int e) { return uint64_t(uint32_t(e)) << 32; }

// Data-representation codes and the element types they name.
struct TypeCode {
    int32_t code;
    uint32_t type;
};
constexpr TypeCode typecodes[] = {
    {11, ET_BOOL},   {83, ET_INT8},     {163, ET_INT16},  {323, ET_INT32},  {645, ET_FLOAT},
    {1289, ET_CMPX}, {1287, ET_DECF_BID}, {80, ET_WCHAR8}, {160, ET_WCHAR16}, {320, ET_WCHAR32},
};

// What the arguments ask for.
struct MapRequest {
    char32_t name[NAMEMAX + 1];
    UW namelen;
    bool write;
    uint64_t offset;
    uint32_t type, rank;
    UW shape[15];
    int undefined;   // the shape item that is ¯1, or -1
};

// A character array in slot as 4-byte characters; msg for what is not a
// simple character vector or scalar.
const char32_t* chars(W* slot, UW* n, int32_t msg) {
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR)) fail(ERR_DOMAIN, msg, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, msg, __LINE__);
    if (ptype(p) != ET_WCHAR32) {
        UW n = pocketcount(p);
        W* q = getarray(ET_WCHAR32, 1, n + 1);
        arrtostr32(P(*slot), static_cast<char32_t*>(pdata(q)), n);   // read again: it may have moved
        truncarray(q, n);
        _relpref(slot);
        *slot = A(q);
        p = q;
    }
    *n = pocketcount(p);
    return static_cast<const char32_t*>(pdata(p));
}

void takename(MapRequest* rq, W* slot) {
    UW n;
    const char32_t* s = chars(slot, &n, MSG_NAMETYPE);
    while (n && s[n - 1] == U' ') n--;
    if (n > NAMEMAX) fail(ERR_DOMAIN, MSG_NAMETOOLONG, __LINE__);
    std::memcpy(rq->name, s, n * sizeof(char32_t));
    rq->name[n] = 0;
    rq->namelen = n;
}

void takeaccess(MapRequest* rq, W* slot) {
    UW n;
    const char32_t* s = chars(slot, &n, MSG_ACCESS);
    if (n != 1) fail(ERR_LENGTH, MSG_ACCESS, __LINE__);
    char32_t c = s[0] | 0x20;
    if (c != U'r' && c != U'w') fail(ERR_DOMAIN, MSG_ACCESS, __LINE__);
    rq->write = c == U'w';
}

// One number of an argument; errors carry msg.
double number(W* slot, int32_t msg) {
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, msg, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, msg, __LINE__);
    if (pocketcount(p) != 1) fail(ERR_LENGTH, msg, __LINE__);
    return pock_realat(p, 0, 0);
}

// The right argument: a name, or (name, access), or with a left argument
// also (name, access, offset).
void parseright(MapRequest* rq, bool withleft) {
    rq->write = false;
    rq->offset = 0;
    W* p = P(reg(REG_RIGHT).pocket);
    if (!isarray(p)) fail(ERR_DOMAIN, MSG_NAMETYPE, __LINE__);
    if (pkind(p) != PK_NESTED) return takename(rq, &reg(REG_RIGHT).pocket);
    if (prank(p) > 1) fail(ERR_RANK, MSG_RIGHTVECTOR, __LINE__);
    UW n = pocketcount(p);
    if (n == 0 || n > (withleft ? 3u : 2u)) fail(ERR_LENGTH, MSG_TOOMANYITEMS, __LINE__);
    ProtectedLocal item;
    protpush(&item);
    acc_item(&item.pocket, p, 0);
    takename(rq, &item.pocket);
    if (n > 1) {
        slotrelease(&item.pocket);
        acc_item(&item.pocket, P(reg(REG_RIGHT).pocket), 1);
        takeaccess(rq, &item.pocket);
    }
    if (n > 2) {
        slotrelease(&item.pocket);
        acc_item(&item.pocket, P(reg(REG_RIGHT).pocket), 2);
        double d = number(&item.pocket, MSG_OFFSET);
        double w = std::nearbyint(d);
        if (!(d >= -1e-14) || std::fabs(d - w) > 1e-14 || w >= 9.2e18) fail(ERR_DOMAIN, MSG_OFFSET, __LINE__);
        rq->offset = uint64_t(w);
        if (rq->offset && rq->write) fail(ERR_NONCE, MSG_OFFSETW, __LINE__);
        if (rq->offset % sizeof(W)) fail(ERR_DOMAIN, MSG_ALIGN, __LINE__);
    }
    protdrop(&item);
}

// The left argument: a type code, then the shape (one item may be ¯1).
void parseleft(MapRequest* rq) {
    W* p = P(reg(REG_LEFT).pocket);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, 0, __LINE__);
    UW n = pocketcount(p);
    if (n < 1 || n > 16) fail(ERR_LENGTH, MSG_LEFTLENGTH, __LINE__);
    rq->undefined = -1;
    for (UW i = 0; i < n; i++) {
        double d = pock_realat(p, i, 0);
        if (d != std::nearbyint(d) || std::fabs(d) > 9e18) fail(ERR_DOMAIN, i ? MSG_UNDEFINED : MSG_BADCODE, __LINE__);
        int64_t v = int64_t(d);
        if (i == 0) {
            rq->type = NTYPES;
            for (const TypeCode& t : typecodes)
                if (t.code == v) rq->type = t.type;
            if (rq->type == NTYPES) fail(ERR_DOMAIN, MSG_BADCODE, __LINE__);
            continue;
        }
        if (v == -1 && rq->undefined < 0) rq->undefined = int(i - 1);
        else if (v < 0) fail(ERR_DOMAIN, MSG_UNDEFINED, __LINE__);
        rq->shape[i - 1] = UW(v);
    }
    rq->rank = uint32_t(n - 1);
}

// Bytes of data of count elements of type.
bool databytes(uint32_t type, UW count, UW* bytes) {
    if (type == ET_BOOL) return *bytes = (count + 7) / 8, true;
    return !__builtin_mul_overflow(count, UW(typeinfo[type].bytes), bytes);
}

// The product of the shape; false on overflow (unless a later item is 0).
bool shapeproduct(const UW* shape, uint32_t rank, UW* count) {
    UW c = 1;
    bool over = false;
    for (uint32_t i = 0; i < rank; i++) {
        if (shape[i] == 0) return *count = 0, true;
        if (__builtin_mul_overflow(c, shape[i], &c)) over = true;
    }
    *count = c;
    return !over;
}

// Open the requested file; FILE NAME ERROR when there is none, FILE ACCESS
// ERROR otherwise.
int openmapped(const MapRequest* rq, uint64_t* size) {
    char utf[NAMEMAX * 4 + 1];
    W k = toutf8(rq->name, 4, rq->namelen, reinterpret_cast<uint8_t*>(utf), sizeof utf - 1, UTF8_RAW);
    if (k < 0) fail(ERR_DOMAIN, MSG_NAMETYPE, __LINE__);
    utf[k] = 0;
    int err;
    bool missing;
    int fd = pmap_open(utf, rq->write, &err, &missing);
    if (fd < 0) fail(missing ? ERR_FILENAME : ERR_FILEACCESS, missing ? 0 : MSG_CANNOTMAP, __LINE__, oscode(err));
    if (!pmap_filesize(fd, size)) {
        pmap_close(fd);
        fail(ERR_DOMAIN, MSG_SIZEFAILED, __LINE__);
    }
    if (int64_t(*size) < 0) {
        pmap_close(fd);
        fail(ERR_LIMIT, MSG_TOOBIG, __LINE__);
    }
    return fd;
}

// Fill in the record before the data at d, link it first and finish the
// pocket whose header ends at d; the pocket.
W* finishmap(const MapRequest* rq, const MapView& v, char* d, W flags) {
    W* rec = reinterpret_cast<W*>(d) - RECWORDS;
    std::memset(rec, 0, (RECWORDS - 3 - rq->rank) * sizeof(W));
    rec[R_STORAGE] = NAME_HELD;
    if (rq->namelen <= NAMEUNITS) {
        std::memcpy(rec + R_NAME, rq->name, (rq->namelen + 1) * sizeof(char32_t));
    } else if (auto* s = static_cast<char32_t*>(std::malloc((rq->namelen + 1) * sizeof(char32_t)))) {
        std::memcpy(s, rq->name, (rq->namelen + 1) * sizeof(char32_t));
        rec[R_STORAGE] = NAME_ALLOCATED;
        rec[R_NAME] = W(s);
    } else {
        rec[R_STORAGE] = NAME_LOST;
    }
    rec[R_NEXT] = A(maplist);
    rec[R_VIEW] = rec[R_VIEWBASE] = W(v.view);
    rec[R_DATAEND] = W(v.view + v.viewlen);
    rec[R_START] = W(v.start);
    rec[R_END] = W(v.start + v.size);
    rec[R_FLAGS] = flags;
    W* p = reinterpret_cast<W*>(d) - 3 - rq->rank;
    rec[R_POCKET] = A(p);
    maplist = rec;
    pcount(p) = 1;
    kindword(p) |= KW_KEEPTYPE | KW_MAPPED;
    return p;
}

// Whether the view ends within a word of a granule's end, so that a page
// must follow it for the last word to be read whole.
bool needguard(UW mapped) {
    UW g = pmem_granularity();
    return (g - mapped % g) % g < sizeof(W);
}

// L ⎕MAP R.
W* mapshaped(MapRequest* rq) {
    parseleft(rq);
    parseright(rq, true);
    uint64_t size;
    int fd = openmapped(rq, &size);
    auto failclosed = [fd](uint32_t en, int32_t msg, int line) {
        pmap_close(fd);
        fail(en, msg, line);
    };
    if (rq->offset > size) failclosed(ERR_LENGTH, MSG_TOOSMALL, __LINE__);
    UW avail = size - rq->offset;
    if (rq->undefined >= 0) {
        UW n = avail;
        if (rq->type == ET_BOOL && __builtin_mul_overflow(avail, UW(8), &n)) failclosed(ERR_LIMIT, MSG_TOOMANYBITS, __LINE__);
        for (uint32_t i = 0; i < rq->rank; i++)
            if (int(i) != rq->undefined && rq->shape[i]) n /= rq->shape[i];
        if (rq->type != ET_BOOL) n >>= typeinfo[rq->type].log2bytes;
        rq->shape[rq->undefined] = n;
    }
    UW count, bytes;
    if (!shapeproduct(rq->shape, rq->rank, &count) || !databytes(rq->type, count, &bytes))
        failclosed(ERR_LIMIT, 0, __LINE__);
    // Data past the end of the file would fault when read, not when mapped.
    if (bytes > avail) failclosed(ERR_FILEACCESS, MSG_CANNOTMAP, __LINE__);
    UW g = pmem_granularity();
    UW h = rq->offset % g;
    UW mapped = bytes + h;
    bool extra = h < RECBYTES;
    bool guard = needguard(mapped);
    MapView v;
    int e = pmap_file(fd, rq->offset - h, mapped, rq->write ? PMAP_SHARED : PMAP_COPY, extra ? g : 0, guard, &v);
    pmap_close(fd);
    if (e) fail(ERR_FILEACCESS, MSG_CANNOTMAP, __LINE__, oscode(e));
    char* d = v.view + h;
    W* p = reinterpret_cast<W*>(d) - 3 - rq->rank;
    psize(p) = -arraywords(rq->type, rq->rank, count);
    kindword(p) = freshkind(rq->type, rq->rank);
    std::memcpy(pshape(p), rq->shape, rq->rank * sizeof(UW));
    return finishmap(rq, v, d, (extra ? MF_EXTRA : 0) | (guard ? MF_GUARD : 0) | (rq->write ? MF_WRITE : 0));
}

// The header a file keeps on its first page: marks, the header's offset m,
// and the pocket header from m to the page's end.
struct FileHeader {
    uint8_t mark, version, off[2], accepted;
};

// Whether the first page of a mapped file describes a simple array whose
// data fits in the bytes after the page: the header must end the page, its
// type be simple and not char8, its rank at most 15 and its size word agree.
// The mark byte that once let a file pass on the offset alone is no longer
// trusted: file bytes must never stand for pockets of references.
bool headerok(const char* view, UW page, UW size, uint32_t* rank) {
    auto* h = reinterpret_cast<const FileHeader*>(view);
    if (size < page || h->mark != 0xAA || h->version != 10) return false;
    UW m = UW(h->off[0]) | UW(h->off[1]) << 8;
    if (m < page - 152 || m >= page || m % sizeof(W)) return false;
    auto* p = reinterpret_cast<W*>(const_cast<char*>(view) + m);
    uint32_t t = ptype(p), r = prank(p);
    if (pkind(p) != PK_SIMPLE || t >= NTYPES || t == ET_CHAR8 || t == ET_NESTED || (typeinfo[t].flags & TF_REFS))
        return false;
    if (m + (3 + r) * sizeof(W) != page || pcount(p) != 0) return false;
    UW count, bytes;
    if (!shapeproduct(pshape(p), r, &count) || !databytes(t, count, &bytes)) return false;
    if (count > (UW(1) << 62) || -psize(p) != arraywords(t, r, count)) return false;
    *rank = r;
    return true;
}

// ⎕MAP R.
W* mapplain(MapRequest* rq) {
    parseright(rq, false);
    uint64_t size;
    int fd = openmapped(rq, &size);
    UW page = pmem_pagesize();
    bool guard = needguard(size);
    MapView v;
    int e = size ? pmap_file(fd, 0, size, rq->write ? PMAP_SHARED : PMAP_COPY, 0, guard, &v) : 0;
    if (!e && size && rq->write) {
        e = pmap_privatefirst(fd, &v);
        if (e) pmap_unmap(&v);
    }
    pmap_close(fd);
    if (!size) fail(ERR_FILEDAMAGED, MSG_TOOSMALL, __LINE__);
    if (e) fail(ERR_FILEACCESS, MSG_CANNOTMAP, __LINE__, oscode(e));
    uint32_t rank;
    if (!headerok(v.view, page, size, &rank)) {
        pmap_unmap(&v);
        fail(ERR_NONCE, 0, __LINE__);
    }
    W* p = reinterpret_cast<W*>(v.view + page) - 3 - rank;
    UW count, bytes;
    shapeproduct(pshape(p), rank, &count);
    databytes(ptype(p), count, &bytes);
    if (bytes > size - page) {
        pmap_unmap(&v);
        fail(ERR_FILEDAMAGED, MSG_TOOSMALL, __LINE__);
    }
    rq->rank = rank;
    return finishmap(rq, v, v.view + page, (guard ? MF_GUARD : 0) | (rq->write ? MF_WRITE : 0));
}

MapView recordview(W* rec) {
    return {reinterpret_cast<char*>(rec[R_START]), UW(rec[R_END] - rec[R_START]),
            reinterpret_cast<char*>(rec[R_VIEWBASE]), UW(rec[R_DATAEND] - rec[R_VIEWBASE])};
}

// Write the view back to its file when it was changed since the last time.
void flushrecord(W* rec) {
    if (!(rec[R_FLAGS] & MF_DIRTY)) return;
    rec[R_FLAGS] = (rec[R_FLAGS] | MF_FLUSHED) & ~MF_DIRTY;
    MapView v = recordview(rec);
    pmap_flush(&v);
}

W* recordof(W* p) {
    for (W* rec = maplist; rec; rec = P(rec[R_NEXT]))
        if (rec[R_POCKET] == A(p)) return rec;
    return nullptr;
}

// Unmap the record's region: everything needed is read before the record goes.
void unmaprecord(W* rec, bool flush) {
    if (flush) flushrecord(rec);
    MapView v = recordview(rec);
    if (rec[R_STORAGE] == NAME_ALLOCATED) std::free(reinterpret_cast<void*>(rec[R_NAME]));
    if (rec[R_STORAGE] == NAME_BLOCK) pmem_release(v.start, v.size);
    else pmap_unmap(&v);
}

bool mappedfree(W* p) { return mapunmap(p, true); }

void unmapall(bool flush) {
    while (W* rec = maplist) {
        maplist = P(rec[R_NEXT]);
        unmaprecord(rec, flush);
    }
}

// A variable whose value is a mapped array loses it before the workspace goes.
W* dropmapped(W* p) {
    if (pkind(p) != PK_SYMBOL || symclass(p) != NC_VAR) return p;
    W v = p[SYM_VALUE];
    if (isref(v) && pkind(P(v)) == PK_SIMPLE && (kindword(P(v)) & KW_MAPPED)) symset(p, 0, NC_UNDEF);
    return p;
}

// Interpreter events: the workspace being cleared or left drops the
// variables that hold mapped arrays and unmaps everything, written out; a
// load that finds mappings still alive is an internal fault.
int mapevent(int code) {
    switch (code) {
    case EV_RESETHOOKS:
        heapwalk(dropmapped);
        unmapall(true);
        break;
    case EV_LOAD2:
        if (maplist) syserror(179, "code: %d", 179);
        break;
    case EV_LEAVE:
        mapflushall();
        break;
    }
    return 0;
}

}  // namespace

void mapflushall() {
    for (W* rec = maplist; rec; rec = P(rec[R_NEXT])) flushrecord(rec);
}

bool mapunmap(W* p, bool flush) {
    for (W** link = &maplist; *link; link = reinterpret_cast<W**>(&(*link)[R_NEXT])) {
        W* rec = *link;
        if (rec[R_POCKET] != A(p)) continue;
        *link = P(rec[R_NEXT]);
        unmaprecord(rec, flush);
        return true;
    }
    return false;
}

void mapdirty(W* p) {
    if (W* rec = recordof(p); rec && (rec[R_FLAGS] & MF_WRITE)) rec[R_FLAGS] |= MF_DIRTY;
}

W mapflags(W* p) {
    W* rec = recordof(p);
    return rec ? rec[R_FLAGS] : -1;
}

W* mappednames() {
    UW n = 0;
    for (W* r = maplist; r; r = P(r[R_NEXT])) {
        if (r[R_STORAGE] == NAME_LOST) fail(ERR_LENGTH, 0, __LINE__);
        n++;
    }
    ProtectedLocal res;
    protpush(&res, A(getarray(ET_NESTED, 1, n)));
    UW i = 0;
    for (W* r = maplist; r; r = P(r[R_NEXT]), i++) {
        const char32_t* s = r[R_STORAGE] == NAME_ALLOCATED ? reinterpret_cast<const char32_t*>(r[R_NAME])
                                              : reinterpret_cast<const char32_t*>(r + R_NAME);
        W* name = mkstr32(s);
        static_cast<W*>(pdata(P(res.pocket)))[i] = A(name);
    }
    if (!n) static_cast<W*>(pdata(P(res.pocket)))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    return vecofheld(&res, 1);
}

void quadmap() {
    MapRequest rq;
    W* p = reg(REG_LEFT).pocket ? mapshaped(&rq) : mapplain(&rq);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(p);
}

void ibeam8792() {
    W r = reg(REG_RIGHT).pocket;
    if (r != P(P(rootarea[RW_POOL])[3 + POOL_NULLSPACE])[5]) fail(ERR_DOMAIN, 0, __LINE__);
    if (!reg(REG_LEFT).pocket) fail(ERR_SYNTAX, MSG_NOLEFT, __LINE__);
    MapRequest rq;
    parseleft(&rq);
    if (rq.undefined >= 0) fail(ERR_DOMAIN, MSG_FULLSHAPE, __LINE__);
    UW count, bytes;
    if (!shapeproduct(rq.shape, rq.rank, &count) || !databytes(rq.type, count, &bytes) || bytes > (UW(1) << 56))
        fail(ERR_LIMIT, MSG_CANNOTMAP, __LINE__);
    // A page for the record and header; the data's last word whole.
    UW page = pmem_pagesize(), g = pmem_granularity();
    UW commit = (page + bytes + page - 1) / page * page;
    bool extra = commit - page - bytes < sizeof(W);
    if (extra) commit += page;
    UW reserved = (commit + g - 1) / g * g;
    char* block = static_cast<char*>(pmem_reserve(reserved, 0));
    if (!block) fail(ERR_LIMIT, MSG_CANNOTMAP, __LINE__);
    if (!pmem_commit(block, commit)) {
        pmem_release(block, reserved);
        fail(ERR_LIMIT, MSG_CANNOTMAP, __LINE__);
    }
    std::memcpy(rq.name, BLOCKNAME, sizeof BLOCKNAME);
    rq.namelen = sizeof BLOCKNAME / sizeof *BLOCKNAME - 1;
    char* d = block + page;
    W* p = reinterpret_cast<W*>(d) - 3 - rq.rank;
    psize(p) = -arraywords(rq.type, rq.rank, count);
    kindword(p) = freshkind(rq.type, rq.rank);
    std::memcpy(pshape(p), rq.shape, rq.rank * sizeof(UW));
    MapView v = {block, reserved, block, UW(page + bytes)};
    p = finishmap(&rq, v, d, MF_EXTRA | (extra ? MF_GUARD : 0));
    reinterpret_cast<W*>(d)[-RECWORDS + R_STORAGE] = NAME_BLOCK;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(p);
}

void quadmap_init() {
    static const HandlerRow rows[] = {{CODE_MAP, quadmap, quadmap}};
    sethandlers(rows);
    memhooks.mappedfree = mappedfree;
    event_sethandler(ES_MAPPED, mapevent);
}
