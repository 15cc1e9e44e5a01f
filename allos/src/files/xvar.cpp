// External variables kept in component files: tying the file, writing a
// value as its tree of node and leaf blocks, reading it back, and freeing
// the old tree once a new value is in place.
#include "files/xvar.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "exec/vref.h"
#include "files/cfengine.h"
#include "files/cffns.h"
#include "files/qnfiles.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadxt.h"

namespace {

// Words of the reference: the tie, the item path's length, the length of the
// file's name and the name itself (4-byte characters, two to a word), by
// which a reference that outlived its tie (a saved and loaded or a copied
// workspace) finds its file again.
constexpr int XV_TIE = 4, XV_PATH = 5, XV_NAMELEN = 6, XV_NAME = 7;
constexpr int32_t CM_XVNAMESPACE = 453;   // "External variables do not support namespaces"
// Deeper trees than this are taken for damage rather than followed.
constexpr int MAXLEVELS = 1000;

// A tie record is named in a reference by its index and the serial number
// it was given when tied, so that a reference outliving its tie (a saved
// and loaded workspace) names nothing instead of another file.
uint32_t serials[NCFTIES];
uint32_t lastserial;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "xvar", line); }

TieRecord* tieof(W* ref) {
    UW h = UW(ref[XV_TIE]), i = h & 0xFFFF;
    if (i == 0 || i > UW(NCFTIES)) return nullptr;
    TieRecord* t = &cftable[i - 1];
    return t->tie == -1 && serials[i - 1] == uint32_t(h >> 16) ? t : nullptr;
}

// The file name a reference keeps: its length (0 for a temporary file, or a
// reference from a workspace that kept none) and characters.
UW namelen(W* ref) {
    UW n = pwords(ref) > XV_NAMELEN ? UW(ref[XV_NAMELEN]) : 0;
    return n <= UW(pwords(ref) - XV_NAME) * 2 && n <= UW(NAMEMAX) ? n : 0;
}
const char32_t* refname(W* ref) { return reinterpret_cast<const char32_t*>(ref + XV_NAME); }

// Tie the file of an external variable (a 0-ended name, in a buffer of the
// caller's): one that exists, else a new one (a temporary one for an empty
// name).  given: the characters of the name the user gave.  The tie's word
// for a reference.
W opentie(const char32_t* keep, uint32_t given) {
    cfwords[0] = -1;
    cfpass = 0;
    CfOpen o = {OP_FTIE, 0, 0, 0, 0, 0, keep, given, 1};
    char u[NAMEUTF8];
    PnfsStat st;
    if (!*keep || !nutf8(keep, u) || pnfs_stat(u, true, &st) != 0) o.kind = CF_EXTVAR, o.op = OP_FCREATE;
    TieRecord* t = cfopen(&o);
    cfopen_done();
    UW i = UW(t - cftable);
    serials[i] = ++lastserial;
    return W(i + 1) | W(serials[i]) << 16;
}

// 32-bit words of the file, in its byte order.
uint32_t get32(uint64_t at) {
    uint32_t v;
    cfread(at, &v, 4);
    return cfcur->h.swapped ? __builtin_bswap32(v) : v;
}
void put(uint64_t at, const uint32_t* w, UW n) {
    uint32_t b[2 + 2 * 15];
    for (UW i = 0; i < n; i++) b[i] = cfcur->h.swapped ? __builtin_bswap32(w[i]) : w[i];
    if (!cfwrite(at, b, n * 4)) cferror(ERR_CFSYSTEM, CM_NOWRITE, errno, __LINE__);
}
uint32_t pos32(uint64_t at) {
    if (at > 0xFFFFFFFFu) fail(ERR_LIMIT, 0, __LINE__);
    return uint32_t(at);
}

bool holdsns(W v, int depth) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (!isarray(p)) return pkind(p) == PK_FRAME;
    if (pkind(p) != PK_NESTED || depth > MAXLEVELS) return false;
    const W* items = static_cast<const W*>(pdata(p));
    for (UW i = 0, n = pocketcount(p) ? pocketcount(p) : 1; i < n; i++)
        if (holdsns(items[i], depth + 1)) return true;
    return false;
}

// ---- writing ------------------------------------------------------------------------------------

// Write the value in slot: a nested array as a node whose slots name its
// items' blocks, anything else as one leaf.  Its block's position.
uint32_t putvalue(W* slot, int depth) {
    if (!isref(*slot)) fail(ERR_DOMAIN, 0, __LINE__);
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_NESTED) return pos32(cfwrite_new(slot, CF_SLOT_EXTVAR));
    if (depth > MAXLEVELS) fail(ERR_LIMIT, 0, __LINE__);
    uint32_t r = prank(p);
    UW count = pocketcount(p), n = count ? count : 1;
    if (n > 2147483647) fail(ERR_LIMIT, 0, __LINE__);
    uint32_t head[2 + 15];
    head[0] = uint32_t(-int32_t(n));
    head[1] = r;
    for (uint32_t k = 0; k < r; k++) {
        if (pshape(p)[k] > 0xFFFFFFFFu) fail(ERR_LIMIT, 0, __LINE__);
        head[2 + k] = uint32_t(pshape(p)[k]);
    }
    uint64_t at = cfalloc(8 + 4 * n + 4 * r);
    uint32_t node = pos32(at);
    // the slots stay 0 until their items are written
    put(at, head, 2);
    put(at + 8 + 4 * n, head + 2, r);
    for (UW i = 0; i < n; i++) {
        uint32_t zero = 0;
        put(at + 8 + 4 * i, &zero, 1);
    }
    for (UW i = 0; i < n; i++) {
        ProtectedLocal item;
        protpush(&item, static_cast<const W*>(pdata(P(*slot)))[i]);
        if (isref(item.pocket)) pcount(P(item.pocket))++;
        uint32_t child = putvalue(&item.pocket, depth + 1);
        protdrop(&item);
        put(at + 8 + 4 * i, &child, 1);
    }
    return node;
}

// Free the tree whose root block is at pos.
void freetree(uint64_t pos, int depth) {
    if (depth > MAXLEVELS) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    int32_t first = int32_t(get32(pos));
    if (first > 0) return cffree_comp(pos);
    uint64_t n = uint64_t(-int64_t(first)), r = get32(pos + 4);
    if (first == 0 || r > 15) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    for (uint64_t i = n; i-- > 0;) {
        uint32_t child = get32(pos + 8 + 4 * i);
        if (!child) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
        freetree(child, depth + 1);
    }
    cffree(pos, 8 + 4 * n + 4 * r);
}

// ---- reading ------------------------------------------------------------------------------------

void getvalue(W* slot, uint64_t pos, int depth) {
    if (depth > MAXLEVELS) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    int32_t first = int32_t(get32(pos));
    if (first > 0) return cfread_comp(pos, slot, nullptr);
    uint32_t r = get32(pos + 4);
    UW n = UW(-int64_t(first));
    if (first == 0 || r > 15) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    UW shape[15], count = 1;
    for (uint32_t k = 0; k < r; k++) {
        shape[k] = get32(pos + 8 + 4 * n + 4 * k);
        count = shape[k] && count > UW(2147483647) / shape[k] ? 0 : count * shape[k];
    }
    if ((count ? count : 1) != n) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    slotrelease(slot);
    W* a = getarray(ET_NESTED, r, count);
    std::memcpy(pshape(a), shape, r * sizeof(W));
    *slot = A(a);
    for (UW i = 0; i < n; i++) {
        uint32_t child = get32(pos + 8 + 4 * i);
        if (!child) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
        ProtectedLocal item;
        protpush(&item);
        getvalue(&item.pocket, child, depth + 1);
        P(*slot)[3 + r + i] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
    }
    pocketsimplify(slot);
}

// ---- the reference's fetch and store ------------------------------------------------------------

// The reference's tie, made again from the name it keeps when the tie is
// gone (the workspace was saved and loaded, or the variable copied).
TieRecord* retie(W* ref) {
    if (TieRecord* t = tieof(ref)) return t;
    UW n = namelen(ref);
    if (!n) return nullptr;
    char32_t file[NAMEMAX + 1];
    std::memcpy(file, refname(ref), n * sizeof(char32_t));
    file[n] = 0;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ref)));   // tying may move the reference
    W h = opentie(file, uint32_t(n));
    P(keep.pocket)[XV_TIE] = h;
    ref = P(keep.pocket);
    protdrop(&keep);
    return tieof(ref);
}

TieRecord* current(W* ref) {
    TieRecord* t = retie(ref);
    if (!t) fail(ERR_VALUE, 0, __LINE__);
    cfcur = t;
    cfpass = 0;
    return t;
}

W fetch(W* slot, int, int) {
    TieRecord* t = current(P(*slot));
    ProtectedLocal value;
    protpush(&value);
    cfbegin(1, AC_NONE);
    if (!t->h.root) {
        cfend(false);
        fail(ERR_VALUE, 0, __LINE__);
    }
    getvalue(&value.pocket, t->h.root, 0);
    cfend(false);
    // the reference holds the value until the slot takes it
    W* ref = P(*slot);
    if (isref(ref[VR_VALUE])) _relpref(&ref[VR_VALUE]);
    ref[VR_VALUE] = value.pocket;
    value.pocket = 0;
    protdrop(&value);
    return vref_take(slot);
}

// The right register's value becomes the variable's: the new tree is written
// whole before it replaces the old one, whose blocks are then freed.
void store(W* ref, int) {
    if (holdsns(reg(REG_RIGHT).pocket, 0)) fail(ERR_DOMAIN, CM_XVNAMESPACE, __LINE__);
    TieRecord* t = current(ref);
    cfbegin(2, AC_NONE);
    t->h.amaddr = putvalue(&reg(REG_RIGHT).pocket, 0);
    t->dirty = 1;
    if (uint64_t old = t->h.root) freetree(old, 0);
    t->h.root = t->h.amaddr;
    t->h.amaddr = 0;
    cfend(true);
}

// The last reference to a tie goes (the name expunged or given another
// value): the file is untied.
int release(W* p) {
    if (TieRecord* t = tieof(p)) {
        TieRecord* was = cfcur;
        cfcur = t;
        guarded([] { cfclose(); });
        cfcur = was == t ? nullptr : was;
    }
    return 0;
}

// The workspace goes (clear, load, the end): its ties go with it.  The
// references of a loaded workspace name ties of the process that saved it;
// each ties its file by name again when first used.
int xvevent(int code) {
    if (code != EV_RESETHOOKS && code != EV_FRESHWS) return 0;
    for (TieRecord& t : cftable)
        if (t.tie == -1) {
            cfcur = &t;
            guarded([] { cfclose(); });
        }
    if (code == EV_FRESHWS)
        for (W* b = heapstart; b < heapend && *b; b += pwords(b))
            if (*b < 0 && pkind(b) == PK_RESOURCE && vrefkind(b) == VR_FILEVAR) b[XV_TIE] = 0;
    return 0;
}

}  // namespace

bool xv_is(W v) { return isvref(v) && vrefkind(P(v)) == VR_FILEVAR; }

void xv_tie(W name) {
    W* p = P(name);
    uint32_t given = 0;
    const char32_t* file = U"";
    if (pocketcount(p)) file = cf_argname(name, u".VXV", &given);
    char32_t keep[NAMEMAX + 8];
    std::memcpy(keep, file, (given ? std::char_traits<char32_t>::length(file) + 1 : 1) * sizeof(char32_t));
    // a temporary file goes with its tie: its reference keeps no name
    UW n = given ? std::char_traits<char32_t>::length(keep) : 0;
    slotrelease(&reg(REG_RESULT).pocket);
    W* ref = vref_new(XV_NAME + W((n + 1) / 2), VR_FILEVAR);
    reg(REG_RESULT).pocket = A(ref);
    ref[XV_NAMELEN] = W(n);
    std::memcpy(ref + XV_NAME, keep, n * sizeof(char32_t));
    W h = opentie(keep, given);
    P(reg(REG_RESULT).pocket)[XV_TIE] = h;
}

void xv_detach(W* ref) {
    // what it holds belongs to the workspace it came from
    ref[VR_VALUE] = 0;
    ref[XV_TIE] = 0;
}

W* xv_filename(W* ref) {
    TieRecord* t = tieof(ref);
    UW n = t ? std::char_traits<char32_t>::length(cf_name(t)) : namelen(ref);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ref)));   // the name it keeps moves with it
    W* r = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(r), t ? cf_name(t) : refname(P(keep.pocket)), n * sizeof(char32_t));
    protdrop(&keep);
    return r;
}

TieRecord* xv_named(W* p, UW i) {
    // the name: item i of a simple character array, or the whole of a nested item
    W name;
    if (pkind(p) == PK_SIMPLE) {
        W* c = getarray(ET_WCHAR32, 1, 1);
        static_cast<char32_t*>(pdata(c))[0] = charat(P(reg(REG_RIGHT).pocket), i);
        name = A(c);
    } else {
        name = si_ref(static_cast<const W*>(pdata(p))[i]);
    }
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = name;
    namenode();
    W* node = P(reg(REG_RIGHT).pocket);
    W v = symclass(node) == NC_VAR ? symget(node) : 0;
    TieRecord* t = xv_is(v) ? retie(P(v)) : nullptr;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    if (!t) fail(ERR_CFTIE, 0, __LINE__);
    return t;
}


void xvar_init() {
    vreffetch[VR_FILEVAR] = fetch;
    vrefstore[VR_FILEVAR] = store;
    setreshook(VR_FILEVAR, release);
    event_addhandler(xvevent);
}
