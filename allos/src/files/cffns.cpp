// The component-file system functions: creating, tying and untying files,
// reading and writing components, sizes, properties, erasing and renaming.
#include "files/cffns.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "exec/apply.h"
#include "exec/aplio.h"
#include "exec/resultwanted.h"
#include "files/cfcheck.h"
#include "files/cfengine.h"
#include "files/qnfiles.h"
#include "files/xvar.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/variant.h"
#include "platform/pintr.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/stack.h"
#include "sysfns/quaddl.h"

namespace {

constexpr int CODE_FHOLD = 152, CODE_FRDAC = 154, CODE_FSTAC = 161, CODE_FHIST = 215;
constexpr int CODE_FAPPEND = 148, CODE_FCREATE = 149, CODE_FDROP = 150, CODE_FERASE = 151, CODE_FRENAME = 155,
              CODE_FRDCI = 156, CODE_FREAD = 157, CODE_FREPLACE = 158, CODE_FRESIZE = 159, CODE_FSIZE = 160,
              CODE_FSTIE = 162, CODE_FTIE = 163, CODE_FUNTIE = 164, CODE_FPROPS = 210, CODE_FCOPY = 211,
              CODE_FCHK = 212;
constexpr int32_t MSG_VARIANT = 2;
constexpr uint32_t ERR_TRANSLATION = 92;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "qfile", line); }
[[noreturn]] void badoption(int line) { aplerror(ERR_DOMAIN, MSG_VARIANT, 0, "qfile", line, u": bad option value"); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
W& result() { return reg(REG_RESULT).pocket; }

// A tie number as the shy result (or the result a chosen tie number forces).
void tieresult(int32_t tie, bool forced) {
    if (forced || resultwanted()) result() = A(mkint(tie));
}

// ---- file names -------------------------------------------------------------------------------

char32_t namebuf[NAMEMAX + 8];
UW given;

// The left argument (or the item in slot) as a file name: characters, at most
// a vector, trailing blanks dropped, 1 to 260 of them; the extension ext is
// added when the name has none.
void cfname(W v, const char16_t* ext) {
    W* p = P(v);
    if (!isref(v) || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR))
        fail(ERR_CFNAME, CM_BADNAME, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, CM_BADNAME, __LINE__);
    UW n = pocketcount(p);
    if (n > 4096) fail(ERR_CFNAME, CM_BADNAME, __LINE__);
    char32_t tmp[4097];
    arrtostr32(p, tmp, n);
    while (n && tmp[n - 1] == U' ') n--;
    if (n == 0 || n > 260) fail(ERR_CFNAME, CM_BADNAME, __LINE__);
    std::memcpy(namebuf, tmp, n * sizeof(char32_t));
    given = n;
    UW comp, dot;
    nameparts(namebuf, n, &comp, &dot);
    if (ext && dot == n) {
        UW e = 0;
        while (ext[e]) e++;
        if (n + e > UW(NAMEMAX)) fail(ERR_CFNAME, CM_BADNAME, __LINE__);
        for (UW i = 0; i < e; i++) namebuf[n + i] = ext[i];
        n += e;
    }
    namebuf[n] = 0;
}

}  // namespace

const char32_t* cf_argname(W v, const char16_t* ext, uint32_t* length) {
    cfname(v, ext);
    *length = uint32_t(given);
    return namebuf;
}

namespace {

bool exists(const char32_t* name) {
    char u[NAMEUTF8];
    PnfsStat st;
    return nutf8(name, u) && pnfs_stat(u, true, &st) == 0;
}

// The file a name given to ⎕FTIE stands for: as given when it has an
// extension, else with the first extension of CFEXT under which it exists.
void findfile() {
    UW comp, dot;
    nameparts(namebuf, given, &comp, &dot);
    if (dot != given) return;
    const char16_t* l = cfext_list(0);
    for (;;) {
        UW n = given;
        while (*l && *l != u':' && n < UW(NAMEMAX)) namebuf[n++] = *l++;
        namebuf[n] = 0;
        if (exists(namebuf)) return;
        while (*l && *l != u':') l++;
        if (!*l) break;
        l++;
    }
    namebuf[given] = 0;
    errno = ENOENT;
    cferrno(CM_NOOPEN, __LINE__);
}

// ---- creating and tying -----------------------------------------------------------------------

struct CreateOpts {
    int64_t j, c, z, s, u, b;
};

int64_t optint(W* value) {
    W* p = P(*value);
    int64_t v;
    if (!isref(*value) || !isarray(p) || prank(p) != 0) badoption(__LINE__);
    if (!cfint(p, 0, &v)) return -1;
    return v;
}

// The options of ⎕FCREATE by id (0 the principal option, J): the values
// each takes and the message for any other.
struct CreateRule {
    int64_t lo, hi;
    int32_t msg;
    int64_t CreateOpts::*field;
};
constexpr CreateRule createrules[] = {
    {0, 3, MSG_VARIANT, &CreateOpts::j},    {0, 3, CM_BADJOURNAL, &CreateOpts::j},
    {0, 1, CM_BADSUMS, &CreateOpts::c},     {0, 1, CM_BADZIP, &CreateOpts::z},
    {64, 64, CM_BADSPAN, &CreateOpts::s},   {0, 1, CM_BADPROPVALUE, &CreateOpts::u},
    {0, 1, CM_BADTRANSACT, &CreateOpts::b},
};

// Apply the value v of the creation option id.
void createopt(CreateOpts* o, int32_t id, int64_t v) {
    const CreateRule& r = createrules[id];
    if (v < r.lo || v > r.hi) {
        if (id == 0) badoption(__LINE__);
        fail(ERR_DOMAIN, r.msg, __LINE__);
    }
    o->*r.field = id == 4 ? 1 : v;
    // a lone level also says whether there are checksums
    if (id == 0) o->c = v != 0;
}

void fcreate_opt(int32_t id, W* value, void* data) { createopt(static_cast<CreateOpts*>(data), id, optint(value)); }

// The combination rules of the four properties and compression.
void propscheck(int64_t c, int64_t j, int64_t s, int64_t u, int64_t b, bool zgiven, int64_t z) {
    if (j >= 2 && !c) fail(ERR_DOMAIN, CM_NEEDSUMS, __LINE__);
    if (z && ((!j && !c) || !s)) fail(ERR_DOMAIN, zgiven ? CM_ZIPKIND : CM_ZIPSET, __LINE__);
    if (!s && u) fail(ERR_TRANSLATION, CM_SMALLOPT, __LINE__);
    if (b && !(j && c && s)) fail(ERR_DOMAIN, CM_TRANSACTPROPS, __LINE__);
}

void quadfcreate() {
    uint8_t code = DEFAULT_QFILE;
    CreateOpts o = {code & 3, (code >> 2) & 1, -1, 1, 1, (code >> 4) & 1};
    variantopts(sitop(), optfcreate, 1, fcreate_opt, &o);
    bool zgiven = o.z >= 0;
    if (!zgiven) o.z = 0;
    propscheck(o.c, o.j, 1, o.u, o.b, zgiven, o.z);
    CfProps p = {1, uint8_t(o.c), uint8_t(o.j), uint8_t(o.b)};
    uint8_t kind = cf_kind(&p);
    if (!kind) fail(ERR_INTERNAL, 0, __LINE__);
    // the name, or the name and a size limit
    W l = left();
    uint64_t limit = 0;
    if (isref(l) && isarray(P(l)) && pkind(P(l)) == PK_NESTED) {
        if (prank(P(l)) != 1) fail(ERR_RANK, CM_NAMESIZE, __LINE__);
        if (pshape(P(l))[0] != 2) fail(ERR_LENGTH, CM_NAMESIZE, __LINE__);
        W* items = static_cast<W*>(pdata(P(l)));
        W* s = P(items[1]);
        int64_t v;
        if (!isref(items[1]) || !isarray(s) || pocketcount(s) != 1 || !cfint(s, 0, &v) || v < 0)
            fail(ERR_DOMAIN, CM_BADSIZE, __LINE__);
        if (v >= 1 && v <= 303) fail(ERR_CFFULL, CM_BADSIZE, __LINE__);
        limit = uint64_t(v);
        l = items[0];
    }
    cfname(l, cfext_primary(0));
    static const int32_t elements[] = {CM_BADTIE, CM_BADSPAN};
    cfargs(1, true, CM_ARGTIESPAN, elements);
    if (pocketcount(P(right())) == 2 && cfwords[2] != 64) fail(ERR_DOMAIN, CM_BADSPAN, __LINE__);
    cfpass = 0;
    bool chosen = cfwords[0] == 0;
    CfOpen op = {OP_FCREATE, kind, 0, 0, 0, limit, namebuf, uint32_t(given), 0};
    TieRecord* t = cfopen(&op);
    if (o.z) {
        t->h.propbits |= 1;
        t->dirty = 1;
    }
    if (!o.u) {
        // characters are kept as ⎕AV positions
        t->h.arch &= uint8_t(~4);
        t->dirty = 1;
    }
    cfbegin(2, AC_NONE);
    cfend(false);
    cfopen_done();
    tieresult(t->tie, chosen);
}

struct TieOpts {
    int64_t frozen, concurrent, readonly;
};

void ftie_opt(int32_t id, W* value, void* data) {
    auto* o = static_cast<TieOpts*>(data);
    int64_t v = optint(value);
    if (v < 0 || v > 1) badoption(__LINE__);
    (id == 1 ? o->frozen : id == 2 ? o->concurrent : o->readonly) = v;
}

void cftie(bool shared) {
    TieOpts o = {0, 0, 0};
    variantopts(sitop(), optftie, 0, ftie_opt, &o);
    if (o.concurrent && (!o.frozen || shared))
        aplerror(ERR_DOMAIN, MSG_VARIANT, 0, "qfile", __LINE__,
                 u": 'Concurrent' option is only valid with 'Frozen', exclusively tied, files");
    static const int32_t elements[] = {CM_BADTIE, CM_BADPASS};
    cfargs(1, true, CM_ARGTIEPASS, elements);
    bool chosen = cfwords[0] == 0;
    if (!chosen && cftie_find(cfwords[0])) fail(ERR_CFTIE, CM_TIEINUSE, __LINE__);
    cfname(left(), nullptr);
    findfile();
    uint8_t share = o.concurrent ? 2 : shared ? 1 : 0;
    CfOpen op = {shared ? OP_FSTIE : OP_FTIE, 0, share, uint8_t(o.frozen), uint8_t(o.readonly), 0, namebuf,
                 uint32_t(given), 0};
    TieRecord* t = cfopen(&op);
    cfbegin(1, shared ? AC_ANY : AC_TIE);
    cfend(false);
    cfopen_done();
    tieresult(t->tie, chosen);
}

void quadftie() { cftie(false); }
void quadfstie() { cftie(true); }

void quadfuntie() {
    W* p = P(right());
    if (!isref(right()) || !isarray(p) || pkind(p) != PK_SIMPLE) fail(ERR_DOMAIN, CM_BADTIE, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, CM_BADTIE, __LINE__);
    UW n = pocketcount(p);
    for (UW i = 0; i < n; i++) {
        int64_t v;
        if (!cfint(p, i, &v) || v < -2147483648LL || v > 2147483647) fail(ERR_DOMAIN, CM_BADTIE, __LINE__);
    }
    bool want = resultwanted();
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_INT32, 1, n)));
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        int64_t v;
        cfint(P(right()), i, &v);
        TieRecord* t = v > 0 ? cftie_find(v) : nullptr;
        if (!t) continue;
        t->op = OP_FUNTIE;
        cfcur = t;
        cfclose();
        static_cast<int32_t*>(pdata(P(r.pocket)))[k++] = int32_t(v);
    }
    truncarray(P(r.pocket), k);
    squeeze_array(P(r.pocket));
    if (want) {
        result() = r.pocket;
        r.pocket = 0;
    }
    protdrop(&r);
}

// ---- reading and writing ----------------------------------------------------------------------

// The slot of a component number, checked against the file.
uint64_t compslot(int64_t c) {
    const CfHeader& h = cfcur->h;
    if (c < 0 || c > 4294967295LL) cferror(ERR_DOMAIN, CM_BADCOMP, 0, __LINE__);
    if (uint64_t(c) < h.first || uint64_t(c) >= h.next) cferror(ERR_CFINDEX, CM_NOCOMP, 0, __LINE__);
    return cf_slot(&h, uint32_t(c));
}

// The block of a component; an empty slot is a link to nothing.
uint64_t compblock(int64_t c) {
    uint64_t at = cfindex_get(compslot(c));
    if (!at) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    return at;
}

void stamp() {
    uint32_t s, us;
    cfnow(&s, &us);
    CfHeader& h = cfcur->h;
    h.lastuser = cfuser();
    h.ltime = s;
    h.lfrac = us;
}

// Whole-file changes wait until the tie's transaction is over.
void notintrans(const TieRecord* t) {
    if (cf_intrans(t)) fail(ERR_CFACCESS, CM_TRANSACTING, __LINE__);
}

void mustwrite_ok(TieRecord* t) {
    if (t->roopt) cferror(ERR_CFACCESS, CM_READONLY, 0, __LINE__);
}

void quadfappend() {
    TieRecord* t = cftie_op(OP_FAPPEND, 1);
    mustwrite_ok(t);
    cfbegin(2, AC_APPEND);
    CfHeader& h = t->h;
    if (h.next > 4294967293u) cferror(ERR_CFFULL, CM_MAXCOMP, 0, __LINE__);
    uint32_t n = h.next;
    uint64_t addr = cfwrite_new(&left(), n);
    cfindex_append(cf_slot(&h, n), addr);
    h.next++;
    stamp();
    cfend(true);
    if (resultwanted()) result() = A(mkuint(n));
}

void quadfreplace() {
    TieRecord* t = cftie_op(OP_FREPLACE, 2);
    mustwrite_ok(t);
    cfbegin(2, AC_REPLACE);
    int64_t c = cfwords[1];
    uint64_t slot = compslot(c), old = cfindex_get(slot);
    bool committed = trans_cow(slot);
    stamp();
    if (!old || committed || !cfwrite_inplace(old, &left(), uint32_t(c))) {
        uint64_t addr = cfwrite_new(&left(), uint32_t(c));
        cfindex_replace(slot, addr);
        if (old && !committed) cffree_comp(old);
    }
    cfend(true);
    if (resultwanted()) result() = A(mkuint(uint64_t(c)));
}

void quadfread() {
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_NESTED) {
        cftie_op(OP_FREAD, 2);
        cfbegin(1, AC_READ);
        cfread_comp(compblock(cfwords[1]), &result(), nullptr);
        cfend(false);
        return;
    }
    // the nested form: tie, component numbers, optional passnumber
    W* p = P(w);
    if (prank(p) > 1) fail(ERR_RANK, CM_ARGTIECOMP, __LINE__);
    UW k = pocketcount(p);
    if (k != 2 && k != 3) fail(ERR_LENGTH, CM_ARGTIECOMP, __LINE__);
    W* items = static_cast<W*>(pdata(p));
    int64_t tie, pass = 0;
    W* tp = P(items[0]);
    if (!isref(items[0]) || !isarray(tp) || pocketcount(tp) != 1 || !cfint(tp, 0, &tie) || tie < 1 ||
        tie > 2147483647)
        fail(ERR_DOMAIN, CM_BADTIE, __LINE__);
    if (k == 3) {
        W* pp = P(items[2]);
        if (!isref(items[2]) || !isarray(pp) || pocketcount(pp) != 1 || !cfint(pp, 0, &pass) ||
            pass < -2147483648LL || pass > 2147483647)
            fail(ERR_DOMAIN, CM_BADPASS, __LINE__);
    }
    W* cp = P(items[1]);
    if (!isref(items[1]) || !isarray(cp) || pkind(cp) != PK_SIMPLE) fail(ERR_DOMAIN, CM_BADCOMP, __LINE__);
    if (prank(cp) > 1) fail(ERR_RANK, CM_BADCOMP, __LINE__);
    TieRecord* t = cftie_find(tie);
    if (!t) fail(ERR_CFTIE, CM_NOTIE, __LINE__);
    t->op = OP_FREAD;
    cfcur = t;
    cfpass = int32_t(pass);
    ProtectedLocal comps;
    protpush(&comps, si_ref(items[1]));
    UW n = pocketcount(P(comps.pocket));
    if (n == 0) {
        protdrop(&comps);
        result() = A(getarray(ET_INT8, 1, 0));
        return;
    }
    cfbegin(1, AC_READ);
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) {
        int64_t c;
        if (!cfint(P(comps.pocket), i, &c)) cferror(ERR_DOMAIN, CM_BADCOMP, 0, __LINE__);
        ProtectedLocal item;
        protpush(&item);
        cfread_comp(compblock(c), &item.pocket, nullptr);
        static_cast<W*>(pdata(P(out.pocket)))[i] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
    }
    cfend(false);
    pocketsimplify(&out.pocket);
    result() = out.pocket;
    out.pocket = 0;
    protdrop(&out);
    protdrop(&comps);
}

void quadfdrop() {
    static const int32_t elements[] = {CM_BADTIE, CM_BADCOUNT, CM_BADPASS};
    TieRecord* t = cftie_op(OP_FDROP, 2, CM_ARGTIECOUNT, elements);
    int64_t c = cfwords[1];
    if (c < -4294967296LL || c > 4294967295LL) fail(ERR_DOMAIN, CM_BADCOUNT, __LINE__);
    mustwrite_ok(t);
    cfbegin(2, AC_DROP);
    CfHeader& h = t->h;
    uint64_t k = uint64_t(c < 0 ? -c : c);
    if (k > h.next - h.first) cferror(ERR_CFINDEX, CM_TOOFEW, 0, __LINE__);
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_INT32, 1, k)));
    uint32_t from = c > 0 ? h.first : uint32_t(h.next - k);
    for (uint64_t i = 0; i < k; i++) static_cast<int32_t*>(pdata(P(r.pocket)))[i] = int32_t(from + i);
    if (k) stamp();
    for (uint64_t i = 0; i < k; i++) {
        uint64_t slot = cf_slot(&h, c > 0 ? h.first : h.next - 1);
        cfindex_clear(slot, !trans_cow(slot));
        if (c > 0) {
            h.first++;
            h.slotbase++;
        } else {
            h.next--;
        }
        t->dirty = 1;
        cfstep();
    }
    // an open transaction keeps its slots until it ends
    if (k && !t->base) cfindex_shrink();
    cfend(k != 0);
    // numbers past 2^31 travel as floats
    if (resultwanted()) {
        if (uint64_t(from) + k > 2147483648ull) {
            W* f = getarray(ET_FLOAT, 1, k);
            for (uint64_t i = 0; i < k; i++) static_cast<double*>(pdata(f))[i] = double(uint64_t(from) + i);
            result() = A(f);
        } else {
            squeeze_array(P(r.pocket));
            result() = r.pocket;
            r.pocket = 0;
        }
    }
    protdrop(&r);
}

void quadfrdci() {
    cftie_op(OP_FRDCI, 2);
    cfbegin(1, AC_RDCI);
    CfCompHeader c;
    cfread_comp(compblock(cfwords[1]), nullptr, &c);
    cfend(false);
    W* r = getarray(ET_FLOAT, 1, 3);
    double* d = static_cast<double*>(pdata(r));
    d[0] = double(c.length + cf_complen(cfcur));
    d[1] = double(c.user);
    d[2] = std::trunc((double(c.seconds) * 1000000 + c.fraction) * 0.00006);
    squeeze_array(r);
    result() = A(r);
}

void quadfsize() {
    TieRecord* t = cftie_op(OP_FSIZE, 1);
    cfbegin(1, AC_ANY);
    int64_t size = pnfs_size(t->fd);
    if (size < 0) cferror(ERR_CFACCESS, CM_NOSTATUS, errno, __LINE__);
    cfend(false);
    uint64_t limit = t->h.large ? t->h.limit : 4294967295ull;
    W* r = getarray(ET_FLOAT, 1, 4);
    double* d = static_cast<double*>(pdata(r));
    d[0] = t->h.first;
    d[1] = t->h.next;
    d[2] = double(size);
    d[3] = limit == 0 || limit == ~uint64_t(0) ? 18446744073709551616.0 : double(limit);
    squeeze_array(r);
    result() = A(r);
}

void quadfresize() {
    TieRecord* t = cftie_op(OP_FRESIZE, 1);
    notintrans(t);
    mustwrite_ok(t);
    int64_t limit = -1;
    if (left()) {
        W* l = P(left());
        if (!isref(left()) || !isarray(l)) fail(ERR_DOMAIN, CM_BADSIZE, __LINE__);
        if (prank(l) > 1) fail(ERR_RANK, CM_BADSIZE, __LINE__);
        if (pocketcount(l) != 1) fail(ERR_LENGTH, CM_BADSIZE, __LINE__);
        if (!cfint(l, 0, &limit) || limit < 0) fail(ERR_DOMAIN, CM_BADSIZE, __LINE__);
    }
    cfbegin(2, AC_RESIZE);
    // a raised or removed limit, or one the file already fits, holds while
    // compacting: the old one could refuse the very move that frees the file, and
    // a lowered one must not be passed by a block moved past the end; any other
    // is checked against the result
    uint64_t newlimit = limit > 0 ? uint64_t(limit) : ~uint64_t(0);
    uint64_t oldlimit = t->h.limit ? t->h.limit : ~uint64_t(0);
    if (limit >= 0 && t->h.large && (newlimit >= oldlimit || cffree_final() + cf_minblock(t) <= newlimit)) {
        t->h.limit = newlimit;
        t->dirty = 1;
    }
    // an open transaction's committed state lies in blocks the index no longer names
    CfProps p{};
    bool changed = !cf_props(t->h.kind, &p) || !p.journal;
    if (!t->h.second) {
        if (changed) cfcompact();
        else cfshrink();
    }
    if (limit >= 0 && t->h.large) {
        uint64_t final = cffree_final();
        if (limit && uint64_t(limit) < final + cf_minblock(t)) cferror(ERR_CFFULL, CM_TOOBIG, 0, __LINE__);
        t->h.limit = newlimit;
        changed = true;
    }
    cfend(changed);
    tieresult(t->tie, false);
}

// ---- properties, erasing, renaming ------------------------------------------------------------

int64_t propvalue(const TieRecord* t, char32_t c) {
    CfProps p{};
    cf_props(t->h.kind, &p);
    switch (c) {
    case U'B': return p.transactions;
    case U'C': return p.checksums;
    case U'E': return t->h.swapped ? 1 : 0;
    case U'J': return p.journal;
    case U'S': return t->h.large ? 64 : 32;
    case U'U': return t->h.large && (t->h.arch & 4) ? 1 : 0;
    case U'Z': return t->h.propbits & 1;
    default: cferror(ERR_DOMAIN, CM_BADPROPNAME, 0, __LINE__);
    }
}

// A property letter of a character scalar.
char32_t propletter(W v) {
    W* p = P(v);
    if (!isref(v) || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR))
        cferror(ERR_DOMAIN, CM_BADPROPNAME, 0, __LINE__);
    if (prank(p) != 0) cferror(ERR_RANK, CM_PROPSLEFT, 0, __LINE__);
    char32_t c[2];   // the letter and the 0 after it
    arrtostr32(p, c, 1);
    return c[0];
}

// Switching checksums on: every component and the access matrix is written
// again with a trailer, keeping its writer and time, before the kind changes.
// Placeholders of lost components stay as they are.
void addsums(TieRecord* t) {
    ProtectedLocal v;
    protpush(&v);
    CfHeader& h = t->h;
    for (uint64_t c = h.first; c <= h.next; c++) {
        // the round after the last component: the access matrix
        bool matrix = c == h.next;
        uint64_t slot = matrix ? 0 : cf_slot(&h, uint32_t(c)), at = matrix ? h.amaddr : cfindex_get(slot);
        if (!at) continue;
        CfCompHeader hdr;
        cfread_comp(at, nullptr, &hdr);
        if (hdr.seconds == 0) continue;
        cfread_comp(at, &v.pocket, &hdr);
        t->sealing = 1;
        uint64_t addr = cfwrite_new(&v.pocket, matrix ? CF_SLOT_MATRIX : uint32_t(c), &hdr);
        t->sealing = 0;
        if (matrix) h.amaddr = addr;
        else cfindex_replace(slot, addr);
        cffree_comp(at);
        t->dirty = 1;
        cfstep();
    }
    protdrop(&v);
}

void propsset(TieRecord* t) {
    W l = left();
    W* lp = P(l);
    if (prank(lp) > 1) fail(ERR_RANK, CM_PROPSLEFT, __LINE__);
    // a two-item vector whose second item is simple is one pair
    UW n = pocketcount(lp);
    W* items = static_cast<W*>(pdata(lp));
    bool one = n == 2 && (!isref(items[1]) || pkind(P(items[1])) == PK_SIMPLE);
    if (one) n = 1;
    notintrans(t);
    mustwrite_ok(t);
    cfbegin(2, AC_STAC);
    const char32_t letters[] = U"BCJUZ";
    int64_t now[5], set[5];
    int where[5] = {-1, -1, -1, -1, -1};
    for (int i = 0; i < 5; i++) now[i] = set[i] = propvalue(t, letters[i]);
    static const int32_t level[5] = {CM_BADTRANSACT, CM_BADSUMS, CM_BADJOURNAL, CM_BADPROPVALUE, CM_BADZIP};
    uint8_t order[64];
    if (n > 5 * 2) cferror(ERR_DOMAIN, CM_DUPPROP, 0, __LINE__);
    for (UW i = 0; i < n; i++) {
        // the access check in cfbegin may have moved the argument
        W pair = one ? left() : static_cast<W*>(pdata(P(left())))[i];
        W* pp = P(pair);
        if (!isref(pair) || !isarray(pp) || prank(pp) != 1) cferror(ERR_RANK, CM_PROPSLEFT, 0, __LINE__);
        if (pshape(pp)[0] != 2 || pkind(pp) != PK_NESTED) cferror(ERR_LENGTH, CM_PROPSLEFT, 0, __LINE__);
        W* two = static_cast<W*>(pdata(pp));
        char32_t c = propletter(two[0]);
        int k = 0;
        while (k < 5 && letters[k] != c) k++;
        if (k == 5) cferror(ERR_DOMAIN, CM_BADPROPNAME, 0, __LINE__);
        W* vp = P(two[1]);
        int64_t v;
        if (!isref(two[1]) || !isarray(vp) || prank(vp) != 0) cferror(ERR_RANK, CM_PROPSLEFT, 0, __LINE__);
        if (!cfint(vp, 0, &v)) cferror(ERR_DOMAIN, CM_BADPROPVALUE, 0, __LINE__);
        if (where[k] >= 0) cferror(ERR_DOMAIN, CM_DUPPROP, 0, __LINE__);
        if (v < 0 || v > (c == U'J' ? 3 : 1)) cferror(ERR_DOMAIN, level[k], 0, __LINE__);
        where[k] = int(i);
        order[i] = uint8_t(k);
        set[k] = v;
    }
    int64_t s = t->h.large ? 1 : 0;
    bool changed = false;
    propscheck(set[1], set[2], s, where[3] >= 0 ? set[3] : 0, set[0], where[4] >= 0, set[4]);
    if (set[1] != now[1] || set[2] != now[2] || set[0] != now[0] || set[3] != now[3])
        if (t->share) cferror(ERR_DOMAIN, CM_MUSTEXCL, 0, __LINE__);
    if (set[3] != now[3]) {
        // components keep the form they were written in (each carries its
        // own architecture byte); new ones take the file's
        t->h.arch = uint8_t(set[3] ? t->h.arch | 4 : t->h.arch & ~4);
        t->dirty = 1;
        changed = true;
    }
    if (set[1] != now[1] || set[2] != now[2] || set[0] != now[0]) {
        // checksums or a journal need the extended header; without both it shrinks
        bool extended = set[1] || set[2];
        if (extended) cfhdr_extend();
        if (set[1] && !now[1]) addsums(t);
        CfProps p = {uint8_t(s), uint8_t(set[1]), uint8_t(set[2]), uint8_t(set[0])};
        if (extended) {
            t->h.kind = cf_kind(&p);
            t->h.hflags |= 1;
        } else {
            cfhdr_shrink(cf_kind(&p));
        }
        t->remote |= uint8_t(t->remote << 1);   // the header's new length goes through to the server
        changed = true;
    }
    changed = changed || set[4] != now[4];
    if (changed) t->h.propbits = (t->h.propbits & ~1u) | uint32_t(set[4]);
    W* r = getarray(ET_INT8, 1, n);
    for (UW i = 0; i < n; i++) static_cast<int8_t*>(pdata(r))[i] = int8_t(now[order[i]]);
    result() = A(r);
    cfend(changed);
}

void quadfprops() {
    TieRecord* t = cftie_op(OP_FPROPS, 1);
    W l = left();
    W* lp = P(l);
    if (!isref(l) || !isarray(lp)) fail(ERR_DOMAIN, CM_PROPSLEFT, __LINE__);
    if (pkind(lp) == PK_NESTED) return propsset(t);
    if (!(typeinfo[ptype(lp)].flags & TF_CHAR)) fail(ERR_DOMAIN, CM_PROPSLEFT, __LINE__);
    if (prank(lp) > 1) fail(ERR_RANK, CM_PROPSLEFT, __LINE__);
    UW n = pocketcount(lp);
    cfbegin(1, AC_READ);
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_INT8, 1, n)));
    char32_t letters[257];
    if (n > 256) cferror(ERR_DOMAIN, CM_BADPROPNAME, 0, __LINE__);
    arrtostr32(P(left()), letters, n);
    for (UW i = 0; i < n; i++) static_cast<int8_t*>(pdata(P(r.pocket)))[i] = int8_t(propvalue(t, letters[i]));
    cfend(false);
    result() = r.pocket;
    r.pocket = 0;
    protdrop(&r);
}

// Wait a tenth of a second between attempts on a file another process holds.
template <class F>
bool retried(F attempt) {
    for (int k = 0; k < 25; k++) {
        if (attempt()) return true;
        if (errno == ENOENT) return false;
        if (k < 24) waitms(100);
    }
    return false;
}

void quadferase() {
    TieRecord* t = cftie_op(OP_FERASE, 1);
    notintrans(t);
    if (t->share == 1) fail(ERR_CFACCESS, CM_MUSTEXCL, __LINE__);
    if (t->share == 2) fail(ERR_CFACCESS, CM_READONLY, __LINE__);
    cfbegin(1, AC_ERASE);
    cfend(false);
    cfname(left(), nullptr);
    const char32_t* full = cf_name(t);
    if (given != t->namelen || std::memcmp(namebuf, full, given * sizeof(char32_t)) != 0)
        fail(ERR_CFNAME, CM_MISMATCH, __LINE__);
    UW n = given;
    while (full[n] && n < UW(NAMEMAX)) namebuf[n] = full[n], n++;
    namebuf[n] = 0;
    int32_t tie = t->tie;
    cfcur = t;
    cfclose();
    char u[NAMEUTF8];
    if (!nutf8(namebuf, u)) cferrno(CM_NODELETE, __LINE__);
    if (!retried([&u] { return pnfs_remove(u) == 0; })) aplerror(ERR_CFACCESS, CM_NODELETE, oserrno(errno), "qfile", __LINE__);
    tieresult(tie, false);
}

void quadfrename() {
    TieRecord* t = cftie_op(OP_FRENAME, 1);
    cfname(left(), cfext_primary(0));
    if (t->share == 1) fail(ERR_CFACCESS, CM_MUSTEXCL, __LINE__);
    if (t->share == 2) fail(ERR_CFACCESS, CM_READONLY, __LINE__);
    cfbegin(1, AC_RENAME);
    cfend(false);
    if (exists(namebuf)) fail(ERR_CFNAME, CM_EXISTS, __LINE__);
    char from[NAMEUTF8], to[NAMEUTF8];
    if (!nutf8(cf_name(t), from) || !nutf8(namebuf, to)) cferrno(CM_NORENAME, __LINE__);
    if (!retried([&from, &to] { return pnfs_renamenew(from, to) == 0; }))
        aplerror(ERR_CFACCESS, CM_NORENAME, oserrno(errno), "qfile", __LINE__);
    cfrename(t, namebuf, uint32_t(given));
    tieresult(t->tie, false);
}

// ---- access, history, holds ------------------------------------------------------------------

constexpr int32_t CM_BADMATRIXSPEC = 421, CM_HOLDARG = 433;

void quadfstac() {
    TieRecord* t = cftie_op(OP_FSTAC, 1);
    ProtectedLocal m;
    protpush(&m, si_ref(left()));
    W* p = P(m.pocket);
    if (!isref(m.pocket) || !isarray(p) || pkind(p) != PK_SIMPLE) fail(ERR_DOMAIN, CM_BADMATRIXSPEC, __LINE__);
    if (prank(p) < 1 || prank(p) > 2) fail(ERR_RANK, CM_BADMATRIXSPEC, __LINE__);
    UW n = pocketcount(p), cols = prank(p) == 2 ? pshape(p)[1] : n;
    if (cols != 3) fail(ERR_LENGTH, CM_BADMATRIXSPEC, __LINE__);
    for (UW i = 0; i < n; i++) {
        int64_t v;
        if (!cfint(p, i, &v) || v < -2147483648LL || v > 2147483647) fail(ERR_DOMAIN, CM_BADMATRIXSPEC, __LINE__);
    }
    W* r = getmatrix(ET_INT32, n / 3, 3);
    p = P(m.pocket);
    for (UW i = 0; i < n; i++) {
        int64_t v;
        cfint(p, i, &v);
        static_cast<int32_t*>(pdata(r))[i] = int32_t(v);
    }
    slotrelease(&m.pocket);
    m.pocket = A(r);
    mustwrite_ok(t);
    cfbegin(2, AC_STAC);
    // The new matrix first: a failed write leaves the old one in force.
    const uint64_t old = t->h.amaddr;
    t->h.amaddr = cfwrite_new(&m.pocket, CF_SLOT_MATRIX);
    // the committed state of an open transaction keeps its matrix
    if (old && !(t->base && old == t->committed.amaddr)) cffree_comp(old);
    t->h.amchanges++;
    cfend(true);
    protdrop(&m);
    tieresult(t->tie, false);
}

void quadfrdac() {
    TieRecord* t = cftie_op(OP_FRDAC, 1);
    cfbegin(1, AC_RDAC);
    if (t->h.amaddr) cfread_comp(t->h.amaddr, &result(), nullptr);
    else result() = A(getmatrix(ET_INT8, 0, 3));
    cfend(false);
}

// Sixtieths of a second since 1970.
double sixtieths(uint64_t seconds, uint64_t micro) {
    return std::trunc((double(seconds) * 1000000 + double(micro)) * 0.00006);
}

void quadfhist() {
    TieRecord* t = cftie_op(OP_FHIST, 1);
    cfbegin(1, AC_HIST);
    W* r = getmatrix(ET_FLOAT, 5, 2);
    std::memset(pdata(r), 0, 10 * sizeof(double));
    result() = A(r);
    const CfHeader& h = t->h;
    if (cf_extended(&h)) {
        uint64_t cu = h.ctime ? h.creator : 0, ct = h.ctime, cf = h.cfrac;
        // small-span files count milliseconds
        uint64_t scale = h.large ? 1 : 1000;
        uint64_t mu = cu, mt = ct, mf = cf * scale;
        if (h.amaddr) {
            CfCompHeader c;
            cfread_comp(h.amaddr, nullptr, &c);
            mu = c.user, mt = c.seconds, mf = c.fraction;
        }
        const double rows[5][2] = {{double(cu), sixtieths(ct, cf * scale)},
                                   {0, 0},
                                   {double(mu), sixtieths(mt, mf)},
                                   {0, 0},
                                   {double(h.lastuser), sixtieths(h.ltime, h.lfrac * scale)}};
        std::memcpy(pdata(P(result())), rows, sizeof rows);
    }
    cfend(false);
    squeeze_array(P(result()));
}

// ⎕FHOLD: tie numbers, or a matrix of tie numbers over passnumbers.
void quadfhold() {
    W w = right();
    W* p = P(w);
    if (!isref(w) || !isarray(p)) fail(ERR_DOMAIN, CM_HOLDARG, __LINE__);
    if (prank(p) > 2) fail(ERR_RANK, CM_HOLDARG, __LINE__);
    UW rows = 1, cols = pocketcount(p);
    if (prank(p) == 2) {
        if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_RANK, CM_HOLDARG, __LINE__);
        rows = pshape(p)[0];
        cols = pshape(p)[1];
        if (rows != 1 && rows != 2) fail(ERR_LENGTH, CM_HOLDARG, __LINE__);
    }
    constexpr UW MOST = 4 * NCFTIES;
    if (cols > MOST) fail(ERR_LIMIT, CM_HOLDARG, __LINE__);
    TieRecord* list[MOST];
    int32_t pass[MOST];
    for (UW i = 0; i < cols; i++) {
        W* item = p;
        UW at = i;
        if (pkind(p) == PK_NESTED) {
            W v = static_cast<W*>(pdata(p))[i];
            if (!isref(v) || !isarray(P(v))) fail(ERR_DOMAIN, CM_HOLDARG, __LINE__);
            item = P(v);
            at = 0;
            if (pkind(item) == PK_NESTED) fail(ERR_DOMAIN, CM_HOLDARG, __LINE__);
        }
        int64_t v;
        if (typeinfo[ptype(item)].flags & TF_CHAR) {
            // a name stands for an external variable's tie
            list[i] = xv_named(p, i);
            p = P(right());
        } else {
            if ((item != p && pocketcount(item) != 1) || !cfint(item, at, &v)) fail(ERR_DOMAIN, CM_BADTIE, __LINE__);
            list[i] = v >= 1 && v <= 2147483647 ? cftie_find(v) : nullptr;
            if (!list[i]) fail(ERR_CFTIE, CM_NOTIE, __LINE__);
        }
        list[i]->op = OP_FHOLD;
        pass[i] = 0;
        if (rows == 2) {
            if (!cfint(p, cols + i, &v) || v < -2147483648LL || v > 2147483647) fail(ERR_DOMAIN, CM_BADPASS, __LINE__);
            pass[i] = int32_t(v);
        }
    }
    cfhold_release();
    // all or none, retried until another process lets go
    while (cols && !cfhold_try(list, pass, cols)) waitms(1);
    if (!resultwanted()) return;
    // reading an access matrix may have moved the argument
    if (prank(P(right())) < 2) {
        result() = si_ref(right());
        return;
    }
    W* r = getarray(ET_INT32, 1, cols);
    for (UW i = 0; i < cols; i++) static_cast<int32_t*>(pdata(r))[i] = list[i]->tie;
    result() = A(r);
}

// ---- copying ----------------------------------------------------------------------------------

constexpr int32_t CM_FROZEN = 446;
constexpr int32_t AC_COPY = AC_READ | AC_RDCI | AC_RDAC;

struct CopyOpts {
    CreateOpts p;
    int64_t timeout, raw;
    bool timed;
};

void fcopy_opt(int32_t id, W* value, void* data) {
    auto* o = static_cast<CopyOpts*>(data);
    int64_t v = optint(value);
    if (id == 7) {
        if (v < 0) badoption(__LINE__);
        o->timeout = v;
        o->timed = true;
    } else if (id == 8) {
        if (v < 0 || v > 1) badoption(__LINE__);
        o->raw = v;
    } else {
        createopt(&o->p, id, v);
    }
}

// Read the source's component c (its access matrix for CF_SLOT_MATRIX) into
// slot: its value with its header in hdr, or its block as it lies.
void copyin(TieRecord* src, int32_t pass, uint32_t c, W* slot, CfCompHeader* hdr, bool raw) {
    cfcur = src;
    cfpass = pass;
    cfbegin(1, AC_COPY);
    uint64_t at = c == CF_SLOT_MATRIX ? src->h.amaddr : compblock(c);
    if (raw) cfread_raw(at, slot);
    else cfread_comp(at, slot, hdr);
    cfend(false);
}

// Write what copyin read as the target's next component (or its access
// matrix), under the source's writer and time.  A target this call made is
// its own (under a substitute user it would otherwise refuse the appends:
// until its matrix comes last only the owner, the process's user, has access).
void copyout(TieRecord* tgt, uint32_t c, W* slot, const CfCompHeader* hdr, bool raw, bool made) {
    cfcur = tgt;
    cfpass = tgt->pass;
    bool matrix = c == CF_SLOT_MATRIX;
    cfbegin(2, made ? AC_NONE : matrix ? AC_STAC : AC_APPEND);
    CfHeader& h = tgt->h;
    if (!matrix && h.next > 4294967293u) cferror(ERR_CFFULL, CM_MAXCOMP, 0, __LINE__);
    uint64_t addr = raw ? cfwrite_raw(slot) : cfwrite_new(slot, c, hdr);
    if (matrix) {
        h.amaddr = addr;
        h.amchanges++;
    } else {
        cfindex_append(cf_slot(&h, h.next), addr);
        h.next++;
    }
    cfend(true);
}

uint64_t nowms() {
    uint32_t s, us;
    cfnow(&s, &us);
    return uint64_t(s) * 1000 + us / 1000;
}

void quadfcopy() {
    TieRecord* src = cftie_op(OP_FCOPY, 1);
    int32_t pass = cfpass;
    cfbegin(1, AC_COPY);
    const CfHeader sh = src->h;
    cfend(false);
    CfProps sp{};
    cf_props(sh.kind, &sp);
    int64_t zdefault = sh.large && cf_extended(&sh) ? sh.propbits & 1 : 0;
    CopyOpts o = {{sp.journal, sp.checksums, zdefault, 1, sh.large && (sh.arch & 4) ? 1 : 0, sp.transactions},
                  0, 0, false};
    variantopts(sitop(), optfcopy, 1, fcopy_opt, &o);
    CreateOpts& p = o.p;
    propscheck(p.c, p.j, 1, p.u, p.b, p.z != zdefault, p.z);
    CfProps np = {1, uint8_t(p.c), uint8_t(p.j), uint8_t(p.b)};
    uint8_t kind = cf_kind(&np);
    if (!kind) fail(ERR_INTERNAL, 0, __LINE__);
    W l = left();
    W* lp = P(l);
    bool resume = o.timed && isref(l) && isarray(lp) && pkind(lp) == PK_SIMPLE &&
                  (typeinfo[ptype(lp)].flags & TF_NUMERIC);
    if (!resume) cfname(l, cfext_primary(0));
    if (o.raw && !sh.large) fail(ERR_CFACCESS, CM_SMALLOPT, __LINE__);
    // blocks copied as they lie verify only under the checksumming they were written with
    if (o.raw && p.c != sp.checksums) fail(ERR_DOMAIN, CM_BADSUMS, __LINE__);
    if (o.timed && !src->frozen) fail(ERR_DOMAIN, CM_FROZEN, __LINE__);
    TieRecord* tgt;
    uint32_t c = sh.first;
    if (resume) {
        if (prank(lp) != 1) fail(ERR_RANK, CM_BADLEFT, __LINE__);
        if (pocketcount(lp) != 2) fail(ERR_LENGTH, CM_BADLEFT, __LINE__);
        int64_t v[2];
        for (UW i = 0; i < 2; i++)
            if (!cfint(lp, i, &v[i])) fail(ERR_DOMAIN, CM_BADLEFT, __LINE__);
        tgt = v[0] >= 1 && v[0] <= 2147483647 ? cftie_find(v[0]) : nullptr;
        if (!tgt) fail(ERR_CFTIE, CM_NOTIE, __LINE__);
        if (v[1] != tgt->h.next || v[1] < sh.first || v[1] >= sh.next) fail(ERR_DOMAIN, CM_BADCOMP, __LINE__);
        if (tgt->readonly || tgt->roopt) fail(ERR_CFACCESS, CM_READONLY, __LINE__);
        c = uint32_t(v[1]);
    } else {
        cfwords[0] = 0;
        cfpass = 0;
        CfOpen op = {OP_FCOPY, kind, 0, 0, 0, 0, namebuf, uint32_t(given), 0};
        tgt = cfopen(&op);
        tgt->h.first = tgt->h.next = sh.first;
        if (p.z) tgt->h.propbits |= 1;
        if (!p.u) tgt->h.arch &= uint8_t(~4);   // characters as ⎕AV positions
        tgt->dirty = 1;
        // a copy that fails goes (it never has its name); a resumed one
        // keeps the components its earlier calls wrote (the file may be one
        // the user tied and shares)
        cfbegin(2, AC_NONE);
        cfend(false);
    }
    ProtectedLocal buf;
    protpush(&buf);
    CfCompHeader hdr;
    uint64_t start = nowms();
    bool stopped = false;
    while (c < sh.next && !stopped) {
        if (intr_arrived) {
            intr_arrived = 0;
            fail(ERR_INTERRUPT, 0, __LINE__);
        }
        copyin(src, pass, c, &buf.pocket, &hdr, o.raw);
        copyout(tgt, c, &buf.pocket, &hdr, o.raw, !resume);
        c++;
        stopped = o.timeout && c < sh.next && nowms() - start > uint64_t(o.timeout);
    }
    // the access matrix last: it may deny the owner the appends
    if (!stopped && sh.amaddr && !tgt->h.amaddr) {
        copyin(src, pass, CF_SLOT_MATRIX, &buf.pocket, &hdr, o.raw);
        copyout(tgt, CF_SLOT_MATRIX, &buf.pocket, &hdr, o.raw, !resume);
    }
    protdrop(&buf);
    cfopen_done();
    if (!stopped) {
        result() = A(mkint(tgt->tie));
        return;
    }
    // component numbers past 2^31 travel as floats
    W* r = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(r))[0] = tgt->tie;
    static_cast<double*>(pdata(r))[1] = tgt->h.next;
    squeeze_array(r);
    result() = A(r);
}

// ---- checking ---------------------------------------------------------------------------------

constexpr int32_t CM_CONCURRENT = 404, CM_NOSUMS = 405, CM_BADOPTION = 411;

void fchk_opt(int32_t id, W* value, void* data) {
    auto* o = static_cast<FchkOptions*>(data);
    if (id == 1) {
        int32_t task = variantfind(optfchkvalues, value, 1);
        o->taskscan = task == 1;
        o->repair = 0;
        o->force = task != 1;
        o->rebuild = task == 2;
        o->map = task == 3;
        return;
    }
    int64_t v = optint(value);
    if (v < 0 || v > 1) badoption(__LINE__);
    int32_t b = int32_t(v);
    if (id == 0 || id == 2) o->repairvalue = b;
    else if (id == 3) o->forcevalue = b;
    else if (id == 4) o->concurrent = b;
    else o->debugopt = b;
}

// One option word of the left argument; an empty one is none when empty.
void fchk_word(W* p, bool empty, FchkOptions* o) {
    static const char32_t* const words[] = {U"FORCE", U"REPAIR", U"REBUILD", U"_MAP", U"CONCURRENT"};
    if (prank(p) > 1) fail(ERR_RANK, CM_BADOPTION, __LINE__);
    UW n = pocketcount(p);
    if (n == 0 && empty) return;
    if (n == 0) fail(ERR_LENGTH, CM_BADOPTION, __LINE__);
    if (!(typeinfo[ptype(p)].flags & TF_CHAR) || n > 10) fail(ERR_DOMAIN, CM_BADOPTION, __LINE__);
    char32_t w[11];
    arrtostr32(p, w, n);
    for (UW i = 0; i < n; i++)
        if (w[i] >= U'a' && w[i] <= U'z') w[i] -= 32;
    int k = 0;
    while (k < 5 && !(std::char_traits<char32_t>::length(words[k]) == n && std::memcmp(words[k], w, n * 4) == 0)) k++;
    if (k == 5) fail(ERR_DOMAIN, CM_BADOPTION, __LINE__);
    if (k == 0) o->force = 1;
    if (k == 1) o->repair = 1;
    if (k == 2) o->rebuild = o->force = 1;
    if (k == 3) o->map = o->force = 1;
    if (k == 4) o->concurrent = 1;
}

void quadfchk() {
    FchkOptions o = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    variantopts(sitop(), optfchk, 1, fchk_opt, &o);
    if (o.taskscan) {
        o.repair = o.repairvalue;
        o.force = o.forcevalue;
    }
    if (W l = left()) {
        W* p = P(l);
        if (!isref(l) || !isarray(p)) fail(ERR_DOMAIN, CM_BADOPTION, __LINE__);
        if (pkind(p) == PK_SIMPLE) {
            fchk_word(p, true, &o);
        } else {
            if (pkind(p) != PK_NESTED) fail(ERR_DOMAIN, CM_BADOPTION, __LINE__);
            if (prank(p) > 1) fail(ERR_RANK, CM_BADOPTION, __LINE__);
            for (UW i = 0; i < pocketcount(p); i++) {
                W item = static_cast<W*>(pdata(p))[i];
                if (!isref(item) || !isarray(P(item)) || pkind(P(item)) != PK_SIMPLE)
                    fail(ERR_DOMAIN, CM_BADOPTION, __LINE__);
                fchk_word(P(item), false, &o);
            }
        }
    }
    if (o.concurrent && (o.repair || o.rebuild || o.map)) fail(ERR_DOMAIN, CM_CONCURRENT, __LINE__);
    if (o.debugopt) {
        W* r = getarray(ET_INT8, 1, 5);
        int8_t* d = static_cast<int8_t*>(pdata(r));
        d[0] = int8_t(o.force), d[1] = int8_t(o.repair), d[2] = int8_t(o.rebuild), d[3] = int8_t(o.map);
        d[4] = int8_t(o.concurrent);
        result() = A(r);
        return;
    }
    cfname(right(), nullptr);
    findfile();
    cfwords[0] = cfwords[1] = cfwords[2] = 0;
    cfpass = 0;
    CfOpen op = {OP_FCHK, 0, uint8_t(o.concurrent ? 2 : 0), 0, 0, 0, namebuf, uint32_t(given), 0};
    // until it is untied at the end, an error unties the file
    TieRecord* t = cfopen(&op);
    if (o.concurrent) {
        PnfsStat st;
        o.mtime = pnfs_fstat(t->fd, &st) == 0 ? st.mtime : 0;
    } else {
        // what the journal holds is applied first
        cfbegin(1, AC_ANY);
        cfend(false);
    }
    CfProps p{};
    cf_props(t->h.kind, &p);
    if (o.repair || o.rebuild) {
        if (!t->h.large) cferror(ERR_CFACCESS, CM_SMALLOPT, 0, __LINE__);
        if (!p.checksums) cferror(ERR_DOMAIN, CM_NOSUMS, 0, __LINE__);
    }
    ProtectedLocal r;
    protpush(&r);
    int found = o.rebuild ? FCHK_REBUILD : fchk_walk(&o, o.repair, &r.pocket);
    if (found == FCHK_REBUILD) {
        // the result is that of a walk of the file as rebuilt
        fchk_rebuild();
        FchkOptions after = o;
        after.force = 1;
        found = fchk_walk(&after, false, &r.pocket);
    }
    // the next check without FORCE walks a damaged file again
    if (found == FCHK_DAMAGED && !t->readonly) cfmark_inprogress();
    cfopen_done();
    cfcur = t;
    cfclose();
    result() = r.pocket;
    r.pocket = 0;
    protdrop(&r);
}

}  // namespace

void cfbeam(int32_t n) {
    int32_t msg = n == 3004 ? CM_BADSUMS : n == 3005 ? CM_BADJOURNAL : CM_BADOPTVALUE;
    uint8_t code = DEFAULT_QFILE;
    int64_t was[3] = {(code >> 3) & 1 ? 64 : 32, (code >> 2) & 1, code & 3};
    if (n == 3006) {
        W* r = getarray(ET_INT8, 1, 3);
        for (int i = 0; i < 3; i++) static_cast<int8_t*>(pdata(r))[i] = int8_t(was[i]);
        result() = A(r);
        return;
    }
    W w = right();
    if (n == 3317) {
        int64_t v;
        if (isref(w) && isarray(P(w)) && prank(P(w)) != 0) fail(ERR_RANK, msg, __LINE__);
        if (!isref(w) || !isarray(P(w)) || !cfint(P(w), 0, &v) || v < 0 || v > 4294967295LL)
            fail(ERR_DOMAIN, msg, __LINE__);
        uint32_t old = cfsubuser();
        cfsubuser_set(uint32_t(v));
        if (resultwanted()) result() = A(mkfloat(double(old)));
        return;
    }
    if (isref(w) && isarray(P(w)) && pocketcount(P(w)) != 1) fail(ERR_LENGTH, msg, __LINE__);
    int64_t v;
    if (!isref(w) || !isarray(P(w)) || !cfint(P(w), 0, &v)) fail(ERR_DOMAIN, msg, __LINE__);
    bool boolean = n == 3002 || n == 3008 || n == 3009;
    if (boolean ? v < 0 || v > 1 : v < -2147483648LL || v > 2147483647) fail(ERR_DOMAIN, msg, __LINE__);
    if (n == 3009) {
        result() = A(getarray(ET_INT8, 1, 0));
        return;
    }
    int64_t old = n == 3002 ? cfverify : n == 3008 ? -1 : was[n - 3003];
    CfProps p = {uint8_t((code >> 3) & 1), uint8_t((code >> 2) & 1), uint8_t(code & 3), uint8_t((code >> 4) & 1)};
    if (n == 3003) {
        if (v != 64) fail(ERR_DOMAIN, msg, __LINE__);
        p.large = 1;
    } else if (n == 3004) {
        if (v < 0 || v > 1) fail(ERR_DOMAIN, msg, __LINE__);
        p.checksums = uint8_t(v);
    } else if (n == 3005) {
        if (v < 0 || v > 3) fail(ERR_DOMAIN, msg, __LINE__);
        p.journal = uint8_t(v);
    }
    if (n >= 3003 && n <= 3005) {
        if (!cf_kind(&p)) fail(ERR_DOMAIN, n == 3003 ? msg : CM_NEEDSUMS, __LINE__);
        DEFAULT_QFILE = uint8_t(p.transactions * 16 + p.large * 8 + p.checksums * 4 + p.journal);
    }
    if (n == 3002) cfverify = v;
    if (resultwanted()) result() = A(mkint(int32_t(old)));
}

// 3320: the process's transaction identifier becomes ⍵; 3323: ⍺ says
// whether tie ⍵ is left out of the transaction.  Each gives the previous value.
void cftrans(int32_t n) {
    if (n == 3320) {
        W w = right();
        if (isref(w) && isarray(P(w)) && pocketcount(P(w)) != 1) fail(ERR_LENGTH, CM_BADRIGHT, __LINE__);
        int64_t v;
        if (!isref(w) || !isarray(P(w)) || !cfint(P(w), 0, &v)) fail(ERR_DOMAIN, CM_BADRIGHT, __LINE__);
        uint64_t was = cftid;
        if (uint64_t(v) != was)
            for (TieRecord& t : cftable) t.exempt = 0;
        cftid = uint64_t(v);
        if (resultwanted()) result() = A(mkfloat(double(was)));
        return;
    }
    W l = left();
    if (isref(l) && isarray(P(l)) && pocketcount(P(l)) != 1) fail(ERR_LENGTH, CM_BADLEFT, __LINE__);
    int64_t b;
    if (!isref(l) || !isarray(P(l)) || !cfint(P(l), 0, &b) || b < 0 || b > 1) fail(ERR_DOMAIN, CM_BADLEFT, __LINE__);
    TieRecord* t = cftie_op(OP_FPROPS, 1);
    if (!cftid) fail(ERR_CFACCESS, CM_NOTID, __LINE__);
    cfbegin(1, AC_ANY);
    cfend(false);
    CfProps p{};
    if (!cf_props(t->h.kind, &p) || !p.transactions) fail(ERR_CFACCESS, CM_NOTRANSACT, __LINE__);
    int32_t was = t->exempt;
    t->exempt = uint8_t(b);
    result() = A(mkint(was));
}

void cfbeamties(int32_t) {
    W w = right();
    if (isref(w) && isarray(P(w)) && pocketcount(P(w)) != 1) fail(ERR_LENGTH, CM_BADRIGHT, __LINE__);
    int64_t v;
    if (!isref(w) || !isarray(P(w)) || !cfint(P(w), 0, &v)) fail(ERR_DOMAIN, CM_BADRIGHT, __LINE__);
    if (v < 0 || (v && !cftie_find(v))) fail(ERR_CFTIE, CM_NOTIE, __LINE__);
    int32_t lost = 0;
    for (TieRecord& t : cftable) {
        if (t.tie <= 0 || (v && t.tie != v)) continue;
        PnfsStat held, named;
        char u[NAMEUTF8];
        lost += pnfs_fstat(t.fd, &held) != 0 || !nutf8(cf_name(&t), u) || pnfs_stat(u, true, &named) != 0 ||
                held.device != named.device || held.inode != named.inode;
    }
    if (resultwanted()) result() = A(mkint(lost));
}

W* quadfnums() {
    UW n = 0;
    for (const TieRecord& t : cftable) n += t.tie > 0;
    W* r = getarray(ET_INT32, 1, n);
    int32_t* d = static_cast<int32_t*>(pdata(r));
    for (const TieRecord& t : cftable)
        if (t.tie > 0) *d++ = t.tie;
    squeeze_array(r);
    return r;
}

W* quadfnames() {
    UW n = 0, w = 0;
    for (const TieRecord& t : cftable)
        if (t.tie > 0) {
            n++;
            if (t.namelen > w) w = t.namelen;
        }
    W* r = getmatrix(ET_WCHAR32, n, w);
    char32_t* d = static_cast<char32_t*>(pdata(r));
    for (const TieRecord& t : cftable) {
        if (t.tie <= 0) continue;   // the system's own ties are not the user's
        const char32_t* s = cf_name(&t);
        for (UW j = 0; j < w; j++) *d++ = j < t.namelen ? s[j] : U' ';
    }
    squeeze_array(r);
    return r;
}

void cffns_init() {
    cfengine_init();
    xvar_init();
    sethandler(CODE_FCREATE, nullptr, quadfcreate);
    sethandler(CODE_FTIE, nullptr, quadftie);
    sethandler(CODE_FSTIE, nullptr, quadfstie);
    sethandler(CODE_FUNTIE, quadfuntie, nullptr);
    sethandler(CODE_FAPPEND, nullptr, quadfappend);
    sethandler(CODE_FREPLACE, nullptr, quadfreplace);
    sethandler(CODE_FREAD, quadfread, nullptr);
    sethandler(CODE_FDROP, quadfdrop, nullptr);
    sethandler(CODE_FRDCI, quadfrdci, nullptr);
    sethandler(CODE_FSIZE, quadfsize, nullptr);
    sethandler(CODE_FRESIZE, quadfresize, quadfresize);
    sethandler(CODE_FPROPS, nullptr, quadfprops);
    sethandler(CODE_FERASE, nullptr, quadferase);
    sethandler(CODE_FRENAME, nullptr, quadfrename);
    sethandler(CODE_FSTAC, nullptr, quadfstac);
    sethandler(CODE_FRDAC, quadfrdac, nullptr);
    sethandler(CODE_FHIST, quadfhist, nullptr);
    sethandler(CODE_FHOLD, quadfhold, nullptr);
    sethandler(CODE_FCOPY, nullptr, quadfcopy);
    sethandler(CODE_FCHK, quadfchk, quadfchk);
}
