// Objects linked to the files they were fixed from: the spaces a fix from a
// file made keep that file's record as their source, and its functions and
// operators hold it in their link records; these I-beams list, describe and
// drop those links.
#include "classes/oo_links.h"

#include <cstdio>
#include <utility>

#include "classes/oo_core.h"
#include "classes/oo_fix.h"
#include "classes/oo_memberpos.h"
#include "exec/apply.h"
#include "files/pff.h"
#include "files/qnfiles.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "session/daynum.h"
#include "session/scriptfile.h"
#include "session/scripttext.h"
#include "state/aplerror.h"
#include "state/records.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"

namespace {

constexpr int32_t MSG_NORMALISE = 498;
constexpr UW PATHCAP = 4096;

W* items(W* v) { return static_cast<W*>(pdata(v)); }

// The absolute form of the file name held by the character array a, by its
// text (the file need not exist), as UTF-8 with every backslash a slash,
// into out; false when it cannot be made.
bool linkpath(W* a, char* out) {
    static char32_t in[SCRIPTNAMEMAX + 1], full[NAMEMAX * 2 + 2];
    UW n = pocketcount(a), k;
    if (n == 0 || n > SCRIPTNAMEMAX) return false;
    arrtostr32(a, in, n);
    for (UW i = 0; i < n; i++)
        if (in[i] == 0) return false;
    if (!absolutename(in, n, full, &k)) return false;
    W m = toutf8(full, 4, k, reinterpret_cast<uint8_t*>(out), PATHCAP - 1, UTF8_RAW);
    if (m < 0) return false;
    out[m] = 0;
    return true;
}

// Two absolute names compared without regard to case, as the file system may.
bool samepath(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (; *a && lower(*a) == lower(*b); a++, b++) {}
    return lower(*a) == lower(*b);
}

// Whether source record rec holds a file's record in place of its lines.
bool fromfile(W rec) {
    W file = isref(rec) && pkind(P(rec)) == PK_NESTED ? items(P(rec))[0] : 0;
    return isframe(file) && fsubkind(P(file)) == SUB_SCRIPTFILE;
}

// The source reference {source record, first line, count} of a space linked
// to a file, or null.
W* linkref(W* space) {
    W ref = ooinfoitem(space, CI_SOURCE);
    if (!isref(ref) || pkind(P(ref)) != PK_NESTED || pocketcount(P(ref)) != 3) return nullptr;
    return fromfile(items(P(ref))[0]) ? P(ref) : nullptr;
}

// The link record {source record, first line, count} of the function or
// operator that symbol node holds, when its source is a file; or null.
W* fnlink(W* node) {
    if (symclass(node) != NC_FN && symclass(node) != NC_OP) return nullptr;
    W v = symget(node);
    W* s = isref(v) ? linkslot(P(v)) : nullptr;
    return s && isref(*s) && hastag(P(*s), TAG_LINK) && fromfile(P(*s)[LR_OBJECT]) ? P(*s) : nullptr;
}

// A linked object as a walk keeps it: a space (its reference) or the symbol
// node of a function or operator.  Its file record, first line and count.
struct Linked {
    W* file;
    W first, count;
};
bool linked(W obj, Linked* l) {
    if (isnsvalue(obj)) {
        W* ref = linkref(oons(obj));
        if (!ref) return false;
        *l = {P(items(P(items(ref)[0]))[0]), pock_scalarint(P(items(ref)[1]), 0), pock_scalarint(P(items(ref)[2]), 0)};
        return true;
    }
    W* r = isref(obj) && pkind(P(obj)) == PK_SYMBOL ? fnlink(P(obj)) : nullptr;
    if (r) *l = {P(items(P(r[LR_OBJECT]))[0]), r[LR_A], r[LR_B]};
    return r;
}

// What a walk keeps of the block b (a reference), or 0.
using KeepFn = W (*)(W* b, const char* path);

// A space, function or operator linked to a file; with path, to the file of
// that absolute name.
W linkedobject(W* b, const char* path) {
    static char other[PATHCAP];
    if (pkind(b) != PK_SYMBOL && !isnamespace(b)) return 0;
    W obj = isnamespace(b) && isref(b[NS_SELF]) ? b[NS_SELF] : A(b);
    Linked l;
    if (!linked(obj, &l) || (path && (!linkpath(P(l.file[SF_NAME]), other) || !samepath(path, other)))) return 0;
    return obj;
}

W filerecord(W* b, const char*) { return isframe(A(b)) && fsubkind(b) == SUB_SCRIPTFILE ? A(b) : 0; }

// One walk of the heap, which allocates nothing: what keep keeps goes, with
// one more reference, into v (room for n).  Their number.
UW heapwalk(KeepFn keep, const char* path, W* v, UW n) {
    UW k = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        W r = *b < 0 ? keep(b, path) : 0;
        if (!r) continue;
        if (v && k < n) items(v)[k] = si_ref(r);
        k++;
    }
    return k;
}

// Everything keep keeps, as a vector in the result register.
void gather(KeepFn keep, const char* path) {
    slotrelease(&reg(REG_RESULT).pocket);
    for (UW n = heapwalk(keep, path, nullptr, 0);;) {
        W* v = getarray(ET_NESTED, 1, n);
        for (UW i = 0; i < n; i++) items(v)[i] = 0;
        // an empty list still has a prototype to show
        if (n == 0) items(v)[0] = si_ref(rootarea[RW_ZILDE]);
        reg(REG_RESULT).pocket = A(v);
        // the allocation may have collected what nothing held: fewer found, and again
        UW found = heapwalk(keep, path, v, n);
        if (found == n) return;
        slotrelease(&reg(REG_RESULT).pocket);
        n = found;
    }
}

// A nested vector of the n values in the protected locals k (k[0] first),
// which are then unlinked.
W vectorof(ProtectedLocal* k, int n) {
    W* v = getarray(ET_NESTED, 1, UW(n));
    for (int i = 0; i < n; i++) items(v)[i] = k[i].pocket, k[i].pocket = 0;
    k[0].pocket = A(v);
    pocketsimplify(&k[0].pocket);
    W out = k[0].pocket;
    k[0].pocket = 0;
    prot_cutback(&k[n - 1]);
    return out;
}

// A check value as 8 hexadecimal digits.
W hexcheck(W check) {
    char t[16];
    std::snprintf(t, sizeof t, "%08x", unsigned(uint32_t(check)));
    return A(mkcstr8(t));
}

// A time in milliseconds from 1970 (UTC) as year month day hour minute
// second millisecond.
W timestamp(int64_t ms) {
    int64_t day = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - day * 86400000;
    int32_t epoch;
    datetoday(&epoch, 1970, 1, 1);
    int32_t y, m, d;
    daytodate(epoch + DAYBASE + day, &y, &m, &d);
    const int32_t parts[7] = {y, m + 1, d, int32_t(rest / 3600000), int32_t(rest / 60000 % 60), int32_t(rest / 1000 % 60),
                              int32_t(rest % 1000)};
    W* v = getarray(ET_INT32, 1, 7);
    for (int i = 0; i < 7; i++) static_cast<int32_t*>(pdata(v))[i] = parts[i];
    squeeze_array(v);
    return A(v);
}

// The eight facts of the linked object in *slot (as a walk keeps it): the
// space, or the function's or operator's name; the space that holds it; 9, 3
// or 4; the file's name, the first line and count of its part of the file,
// the check value and the time stamp.  The defaults for anything else.
W linkfacts(W* slot) {
    ProtectedLocal k[8];
    protpushn(k, 8);
    Linked l;
    if (!*slot || !linked(*slot, &l)) {
        k[0].pocket = sharedconst(PC_EMPTYSTR);
        k[1].pocket = sharedconst(PC_BLANK);
        k[3].pocket = sharedconst(PC_ZILDE);
        k[6].pocket = hexcheck(0);
        k[7].pocket = timestamp(0);
        for (int i : {2, 4, 5}) k[i].pocket = sharedconst(PC_ZERO);
        return vectorof(k, 8);
    }
    // the plain facts first: what follows allocates
    W first = l.first, count = l.count, check = l.file[SF_CHECK];
    int64_t time = int64_t(uint64_t(uint32_t(l.file[SF_TIMELO])) | uint64_t(l.file[SF_TIMEHI]) << 32);
    k[3].pocket = si_ref(l.file[SF_NAME]);
    W kind = 9;
    if (isnsvalue(*slot)) {
        k[0].pocket = si_ref(*slot);
        W* parent = nsparent(oons(*slot));
        k[1].pocket = parent ? si_ref(isref(parent[NS_SELF]) ? parent[NS_SELF] : A(parent)) : sharedconst(PC_BLANK);
    } else {
        W* node = P(*slot);
        kind = symclass(node) == NC_OP ? 4 : 3;
        bool owned = (kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER]);
        k[1].pocket = owned ? si_ref(node[SYM_OWNER]) : sharedconst(PC_BLANK);
        k[0].pocket = A(mknamestrat(slot));
    }
    k[2].pocket = A(mkint(kind));
    k[4].pocket = A(mkint(first));
    k[5].pocket = A(mkint(count));
    k[6].pocket = hexcheck(check);
    k[7].pocket = timestamp(time);
    return vectorof(k, 8);
}

// The five facts of the file record in *slot: its name, encoding, check
// value, line end and 0; the defaults for none.
W filefacts(W* slot) {
    static const char* const encodings[] = {"", "ANSI", "UTF-16LE", "UTF-8", "UTF-16BE"};
    ProtectedLocal k[5];
    protpushn(k, 5);
    W* f = *slot ? P(*slot) : nullptr;
    W enc = f ? f[SF_ENCODING] : 0;
    k[0].pocket = f ? si_ref(f[SF_NAME]) : sharedconst(PC_ZILDE);
    k[1].pocket = A(mkcstr8(enc >= 0 && enc <= ENC_UTF16BE ? encodings[enc] : ""));
    k[2].pocket = hexcheck(f ? P(*slot)[SF_CHECK] : 0);
    k[3].pocket = A(mkcstr8(f && P(*slot)[SF_LINEEND] == LE_CRLF ? "CRLF" : "LF"));
    k[4].pocket = sharedconst(PC_ZERO);
    return vectorof(k, 5);
}

// Each item of the vector in the result register replaced by what facts
// makes of it; an empty vector becomes one of facts's defaults.
void describe(W (*facts)(W* slot)) {
    ProtectedLocal one;
    protpush(&one);
    UW n = pocketcount(P(reg(REG_RESULT).pocket));
    if (n == 0) {
        one.pocket = facts(&one.pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = vectorof(&one, 1);
        return;
    }
    for (UW i = 0; i < n; i++) {
        one.pocket = items(P(reg(REG_RESULT).pocket))[i];
        items(P(reg(REG_RESULT).pocket))[i] = 0;
        W v = facts(&one.pocket);
        items(P(reg(REG_RESULT).pocket))[i] = v;
        slotrelease(&one.pocket);
    }
    protdrop(&one);
}

// The object ⍵ stands for, as a walk keeps it (borrowed), when it is linked:
// a space by reference, or a name (qualified unless local, then in the
// current namespace only) of a space, function or operator; 0 for anything
// else.
W linkedarg(bool local) {
    W v = reg(REG_RIGHT).pocket;
    Linked l;
    if (isnsvalue(v)) return linked(v, &l) ? v : 0;
    W* a = isref(v) ? P(v) : nullptr;
    if (!a || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR) || prank(a) > 1) APLERR(ERR_DOMAIN);
    W* node = local ? find_symbol_arr(nullptr, a) : namelookup(a);
    W value = node ? symget(node) : 0;
    W obj = isnsvalue(value) ? value : node ? A(node) : 0;
    return obj && linked(obj, &l) ? obj : 0;
}

// The source of space ns when its file link goes: nothing for a plain
// namespace, but a class keeps the lines its file now holds, as a source
// record of its own, for its source and the copies made from it.
void droplink(W* ns) {
    if (!ooisclass(ns)) return ooinfoset(ns, CI_SOURCE, 0);
    ProtectedLocal k[3];   // the class, its file's lines, the new source record
    protpushn(k, 3);
    k[0].pocket = si_ref(A(ns));
    k[1].pocket = scriptsrc(ns, false);
    W* rec = getarray(ET_NESTED, 1, SR_ITEMS);
    W* was = P(items(P(ooinfoitem(P(k[0].pocket), CI_SOURCE)))[0]);
    for (int i = 0; i < SR_ITEMS; i++) items(rec)[i] = i == SR_LINES ? 0 : si_ref(items(was)[i]);
    items(rec)[SR_LINES] = std::exchange(k[1].pocket, 0);
    k[2].pocket = A(rec);
    // the same first line and count, now of the lines kept
    W* ref = getarray(ET_NESTED, 1, 3);
    W* old = P(ooinfoitem(P(k[0].pocket), CI_SOURCE));
    items(ref)[0] = std::exchange(k[2].pocket, 0);
    items(ref)[1] = si_ref(items(old)[1]);
    items(ref)[2] = si_ref(items(old)[2]);
    k[2].pocket = A(ref);
    ooinfoset(P(k[0].pocket), CI_SOURCE, k[2].pocket);
    prot_cutback(&k[2]);
}

}  // namespace

void ibeam5174(int32_t) {
    static char path[PATHCAP];
    W* a = P(reg(REG_RIGHT).pocket);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR) || prank(a) > 1) APLERR(ERR_DOMAIN);
    if (!linkpath(a, path)) aplerror(ERR_DOMAIN, MSG_NORMALISE, 0, __FILE_NAME__, __LINE__);
    gather(linkedobject, path);
}

void ibeam5175(int32_t) {
    W* a = P(reg(REG_RIGHT).pocket);
    if (pkind(a) != PK_NESTED || prank(a) != 1) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < pocketcount(a); i++) {
        W* line = isref(items(a)[i]) ? P(items(a)[i]) : nullptr;
        if (!line || pkind(line) != PK_SIMPLE || prank(line) > 1 || (pocketcount(line) && !(typeinfo[ptype(line)].flags & TF_CHAR)))
            APLERR(ERR_DOMAIN);
    }
    int kind, format;
    int found = classifylines(&reg(REG_RIGHT).pocket, &kind, &format);
    W* v = getarray(ET_INT32, 1, 3);
    static_cast<int32_t*>(pdata(v))[0] = found;
    static_cast<int32_t*>(pdata(v))[1] = kind;
    static_cast<int32_t*>(pdata(v))[2] = format;
    squeeze_array(v);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(v);
}

void ibeam5176(int32_t) {
    gather(filerecord, nullptr);
    describe(filefacts);
}

void ibeam5177(int32_t) {
    gather(linkedobject, nullptr);
    describe(linkfacts);
}

void ibeam5178(int32_t) {
    W obj = linkedarg(false);
    if (isnsvalue(obj)) droplink(oons(obj));
    else if (obj) linkclear(P(symget(P(obj))));
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = sharedconst(obj ? PC_ONE : PC_ZERO);
}

void ibeam5179(int32_t) {
    ProtectedLocal one;
    protpush(&one, si_ref(linkedarg(true)));
    W v = linkfacts(&one.pocket);
    protdrop(&one);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}
