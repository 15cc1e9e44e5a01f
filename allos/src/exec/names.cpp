// Names in the executor: the symbol cache, resolution by name class, the
// namespace path and member access.
#include "exec/names.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "operators/prod.h"
#include "sysfns/quadcons.h"
#include "sysfns/quadvar.h"

namespace {
constexpr int MAXSEGMENTS = 256;    // a chain of 255 periods at most
constexpr UW NAMEBUF = 1024;
// The frame that keeps a namespace current until a system variable reached
// through a member access is assigned (the frame of a call made there).
constexpr uint32_t MK_NSCALL = 144;
// The frame of a segment read in each namespace of an array of them (the
// distributed dot's frame).
constexpr uint32_t MK_DISTSEG = 81;

// Name texts copied out of the heap for messages and path lookups.
char16_t namebuf[NAMEBUF];

// The node's name, 0-ended in namebuf (cut at the buffer's end); its length.
UW copyname(W* node) {
    UW n = symnamelen(node);
    if (n >= NAMEBUF) n = NAMEBUF - 1;
    std::memcpy(namebuf, symname(node), n * sizeof(char16_t));
    namebuf[n] = 0;
    return n;
}

[[noreturn]] void undefined(W* node, W at) {
    errpos() = at;
    symundefined(node, "parse", 2745);
}

[[noreturn]] void break_syntax(W at) {
    errpos() = at;
    aplerror(ERR_SYNTAX, 0, 0, "parse", 3609);
}

// A function found in namespace ns (a reference) is bound to it.
W nsbound(W f, W ns) {
    ProtectedLocal keep[2];   // both may move while the record is made
    protpushn(keep, 2);
    keep[0].pocket = f;
    keep[1].pocket = si_ref(ns);
    W* r = mkderived(CODE_NSFN);
    kindword(r) |= DR_CLOSED;
    for (int i = 0; i < 2; i++) {
        r[i == 0 ? DR_LEFT : DR_RIGHT] = keep[i].pocket;
        keep[i].pocket = 0;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return A(r);
}

// The function in a protected slot replaced by a record binding it to the
// current namespace; the record takes over the slot's reference, so that no
// allocation ever finds it held twice.
void bindhere(W* slot) {
    W fn = *slot;
    *slot = 0;
    *slot = nsbound(fn, curns()[NS_SELF]);
}

// The function of a class-3 or class-4 node (a function value stands for
// its function), with a reference.
W fnof(W v) {
    if (isrecord(v) && P(v)[DR_OP] == 0 && P(v)[DR_RIGHT] == 0) return si_ref(P(v)[DR_LEFT]);
    return si_ref(v);
}

// A function of the node's name in a namespace that ⎕PATH names: the item ↑
// searches the parents of the current namespace, any other item is a
// qualified namespace name.  Only functions and operators are taken.
bool pathsearch(W* node, W* out) {
    ProtectedLocal path;
    protpush(&path, quadvarget(SV_QPATH));
    W* p = isref(path.pocket) ? P(path.pocket) : nullptr;
    bool found = false;
    if (p && isarray(p) && ptype(p) == ET_WCHAR16) {
        UW n = pocketcount(p), len = copyname(node);
        char16_t name[NAMEBUF];
        std::memcpy(name, namebuf, (len + 1) * sizeof(char16_t));
        for (UW i = 0; i < n && !found;) {
            const char16_t* s = static_cast<const char16_t*>(pdata(P(path.pocket)));
            while (i < n && s[i] == u' ') i++;
            UW j = i;
            while (j < n && s[j] != u' ') j++;
            if (j == i) break;
            W* hit = nullptr;
            if (j - i == 1 && s[i] == u'↑') {
                for (W* ns = nsparent(curns()); ns && !hit; ns = nsparent(ns))
                    if (!(ns[NS_FLAGS] & NSF_CLASSSCRIPT)) hit = find_symbol_in(P(ns[NS_TREE]), name, len, ET_WCHAR16, 1);
            } else if (j - i + 1 + len < NAMEBUF) {
                std::memcpy(namebuf, s + i, (j - i) * sizeof(char16_t));
                namebuf[j - i] = u'.';
                std::memcpy(namebuf + (j - i) + 1, name, len * sizeof(char16_t));
                hit = nslookup16(namebuf, j - i + 1 + len);
            }
            i = j;
            uint32_t cls = hit ? symclass(hit) : NC_UNDEF;
            if ((cls == NC_FN || cls == NC_OP) && isref(symget(hit))) {
                *out = nsbound(fnof(symget(hit)), hit[SYM_OWNER]);
                found = true;
            }
        }
    }
    protdrop(&path);
    return found;
}

// Resolve a node by its name class: 1 with a value (or, as an assignment
// target, the node itself) in *out, 2 with a function.  The path is searched
// for an undefined name when path is set.
// Inside the parentheses of (A B)←, where every name is a target.
bool intargetlist() {
    W* f = sitop();
    return f && ptag(f) == frametag(FC_CONTEXT, 1) && reinterpret_cast<uint8_t*>(f + CF_FLAGS)[XF_TARGET];
}

int namevalue(W* node, W at, bool path, W* out) {
    if (execflags[XF_TARGET]) {
        if (!intargetlist()) execflags[XF_TARGET] = 0;
        *out = si_ref(A(node));
        return 1;
    }
    W v = symget(node);
    uint32_t cls = symclass(node);
    if (!isref(v)) {
        if (cls == NC_UNDEF && path && pathsearch(node, out)) return 2;
        undefined(node, at);
    }
    if (cls == NC_FN || cls == NC_OP) {
        *out = fnof(v);
        return 2;
    }
    *out = si_ref(v);
    return 1;
}

// A system name in a member access: a variable's value (as a target, its
// node) or a niladic name's value in *out, class 1; a system function, class 2.
int syssegment(uint8_t c, int b, W end, W* out) {
    if (c == TK_SYSFN) {
        if (b < 239 - (NHANDLERS - 2) || b > 239 - CODE_SYSFIRST) break_syntax(end);
        *out = 239 - b;
        return 2;
    }
    if (c == TK_SYSNILADIC) {
        W saved = errpos();
        errpos() = end;
        quadcons(b);
        errpos() = saved;
        *out = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        return 1;
    }
    if (b >= NSYSVARS) break_syntax(end);
    if (execflags[XF_TARGET]) {
        execflags[XF_TARGET] = 0;
        *out = si_ref(P(rootarea[RW_SYSVARS])[3 + b]);
        return 1;
    }
    W v = quadvarget(b);
    if (!isref(v)) {
        errpos() = end;
        aplerror(ERR_VALUE, 0, 0, "parse", 1891);
    }
    *out = v;
    return 1;
}

// ⍺ ⍵ ∇ ⍺⍺ ⍵⍵ in a member access (⍵.v): a value in *out, class 1, or a
// function, class 2; an operator is no segment.
int specialsegment(int k, W end, W* out) {
    W saved = errpos();
    errpos() = end;
    int cls = dfnsym(k);
    errpos() = saved;
    if (cls == 1) {
        *out = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        return 1;
    }
    W f = itemreg();
    itemreg() = 0;
    if (cls != 2) {
        if (isref(f)) _relpref(&f);
        break_syntax(end);
    }
    *out = f;
    return 2;
}

// One segment of a member access, its last byte at offset end.
int segment(W end, bool path, W* out) {
    uint8_t* b = linebase();
    uint8_t c = b[end];
    if (c >= TK_NAME) return namevalue(symslot(c - TK_NAME), end, path, out);
    if (c == TK_LONG && b[end - 3] == TK_NAME) return namevalue(symslot(b[end - 2] << 8 | b[end - 1]), end, path, out);
    if (c == TK_ROOT || c == TK_PARENT) {
        *out = nsvalue(c == TK_PARENT);
        return 1;
    }
    if (c == TK_SYSFN || c == TK_SYSVAR || c == TK_SYSNILADIC) return syssegment(c, b[end - 1], end, out);
    if (c == TK_SPECIAL && !execflags[XF_TARGET]) return specialsegment(b[end - 1], end, out);
    break_syntax(end);
}

// The segments of the chain whose end marker is at offset at: their last
// bytes, rightmost first, and the byte before each.
struct Chain {
    W at;
    int n;
    W ends[MAXSEGMENTS];
    W before[MAXSEGMENTS];
};

void collect(Chain* ch, W at) {
    const uint8_t* base = linebase();
    // Each token 28 or 29 holds the distance back to the byte before its left segment.
    W last = at - 3, dist = base[at - 2] << 8 | base[at - 1];
    ch->at = at;
    ch->n = 0;
    for (;;) {
        if (ch->n == MAXSEGMENTS) {
            errpos() = at;
            aplerror(ERR_LIMIT, 0, 0, "parse", 3353);
        }
        W before = last - dist;
        ch->ends[ch->n] = last;
        ch->before[ch->n++] = before;
        if (base[before] != TK_MEMBER) break;
        dist = base[before - 2] << 8 | base[before - 1];
        last = before - 3;
    }
}

// A segment in parentheses, or an indexed one (x[i].v), is read by the token
// reader.
bool readsegment(const Chain* ch, int i) {
    uint8_t c = linebase()[ch->ends[i]];
    return c == TK_RPAR || c == TK_RBRACK;
}

void startsegment(const Chain* ch, int i, uint8_t target) {
    if (i == 0 && target) {
        errpos() = ch->ends[0];
        aplerror(ERR_NONCE, 0, 0, "parse", 3500);   // an indexed member as a target
    }
    W at = ch->at, stop = ch->before[i], end = ch->ends[i];
    if (isref(itemreg())) _relpref(&itemreg());
    itemreg() = 0;
    si_pushctx(1);
    W* f = si_pushframe(MK_SPACEMARK, 4, 0);
    f[MS_END] = at;
    f[MS_SEG] = i;
    f[MS_STOP] = stop;
    f[MS_TARGET] = target;
    std::memset(execflags, 0, EXECFLAGBYTES);
    segmentreset();
    readpos() = linebase() + end;
}

// What one namespace of an array of them gave: 1 a value, 2 a function, 4 a
// monadic and 8 a dyadic operator.  Two kinds in one array are a SYNTAX ERROR.
enum : int { SK_VALUE = 1, SK_FN = 2, SK_OP1 = 4, SK_OP2 = 8 };
int segkind(int cls, W v) {
    if (cls != 2 || !isdfnop(v)) return cls;
    return (P(v)[DF_FLAGS] & DFF_KIND) == 5 ? SK_OP2 : SK_OP1;
}
bool mixedkinds(int kinds) { return (kinds & (kinds - 1)) != 0; }
// The class a gathered result is delivered with: 1 values, 2 functions, 4 operators.
int kindclass(int kinds) { return kinds >= SK_OP1 ? 4 : kinds == SK_FN ? 2 : 1; }

// The results gathered from an array of namespaces in *slot (a register
// slot or protected local): functions become an array of functions (a
// code-82 record), operators an array of operators (83, 84), values a nested
// array made simple where it can be.
void collected(W* slot, int kinds) {
    if (kindclass(kinds) == 1) return pocketsimplify(slot);   // values, or nothing from no namespace
    W* fa = mkderived(kinds == SK_FN ? CODE_FNARRAY : kinds == SK_OP1 ? CODE_OPARRAY1 : CODE_OPARRAY2);
    if (kinds == SK_FN) kindword(fa) |= DR_CLOSED;
    fa[DR_RIGHT] = *slot;
    *slot = A(fa);
}

// Evaluate the rest of a chain in each namespace of an array of them: the
// values, in the array's shape, in *out, class 1; or the functions, each
// bound to its namespace, as an array of functions (a code-82 record), class
// 2.  Values and functions mixed are a SYNTAX ERROR.  As an assignment's
// target, the names found in each namespace, which the arrow assigns as it
// does (A B)←V; a system variable there would be assigned in one namespace
// only.  Parenthesised segments past the first are not read here.
int eachnamespace(const Chain* ch, int i, uint8_t target, W* out) {
    if (target && linebase()[ch->ends[0]] == TK_SYSVAR) {
        errpos() = ch->ends[0];
        aplerror(ERR_NONCE, 0, 0, "parse", 3501);
    }
    ProtectedLocal spaces, res, got;
    protpush(&spaces, *out);
    *out = 0;
    protpush(&res);
    protpush(&got);
    W* a = P(spaces.pocket);
    uint32_t rank = prank(a);
    UW count = pocketcount(a);
    W* r = getarray(ET_NESTED, rank, count);
    a = P(spaces.pocket);
    for (uint32_t k = 0; k < rank; k++) pshape(r)[k] = pshape(a)[k];
    std::memset(pdata(r), 0, count * sizeof(W));
    res.pocket = A(r);
    int kinds = 0;   // 1 values, 2 functions
    for (UW k = 0; k < count; k++) {
        W* ns = nsderef(P(static_cast<W*>(pdata(P(spaces.pocket)))[k]));
        for (int j = i - 1;; j--) {
            nssetcur(ns);
            if (readsegment(ch, j)) {
                errpos() = ch->ends[j];
                aplerror(ERR_NONCE, 0, 0, "parse", 3502);
            }
            slotrelease(&got.pocket);
            if (j == 0) execflags[XF_TARGET] = target;
            int cls = segment(ch->ends[j], false, &got.pocket);
            if (j == 0) {
                kinds |= segkind(cls, got.pocket);
                if (mixedkinds(kinds)) break_syntax(ch->ends[0]);
                if (kinds == SK_FN) bindhere(&got.pocket);
                break;
            }
            if (cls != 1) break_syntax(ch->ends[j]);
            ns = isref(got.pocket) ? nsderef(P(got.pocket)) : nullptr;
            if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & NSF_OBJREP)) break_syntax(ch->ends[j]);
        }
        static_cast<W*>(pdata(P(res.pocket)))[k] = got.pocket;
        got.pocket = 0;
    }
    collected(&res.pocket, kinds);
    *out = res.pocket;
    res.pocket = 0;
    protdrop(&got);
    protdrop(&res);
    protdrop(&spaces);
    return kindclass(kinds);
}

// Every item of an array is a namespace (an array of rank 1 or more).
bool namespacearray(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED) return false;
    W* a = P(v);
    const W* items = static_cast<const W*>(pdata(a));
    for (UW k = 0, n = pocketcount(a); k < n; k++)
        if (!isnsvalue(items[k])) return false;
    return true;
}

// f.g where the names f and g are both functions: no member of a function
// can be named, so the period is an inner product's (the scanner cannot tell
// a function's name from a namespace's).  The derived function goes to the
// registers; false, nothing changed, when g names no function.
bool innerproduct(const Chain* ch, ProtectedLocal* got) {
    // Only a name that holds a function now: anything else keeps the member
    // access's own error.
    const uint8_t* b = linebase();
    W end = ch->ends[0];
    uint8_t c = b[end];
    W* node = c >= TK_NAME ? symslot(c - TK_NAME)
              : c == TK_LONG && b[end - 3] == TK_NAME ? symslot(b[end - 2] << 8 | b[end - 1])
                                                       : nullptr;
    if (!node || symclass(node) != NC_FN || !isref(symget(node))) return false;
    ProtectedLocal right;
    protpush(&right);
    if (segment(ch->ends[0], false, &right.pocket) != 2) {
        protdrop(&right);
        return false;
    }
    W* d = mkderived(CODE_DOT);
    d[DR_LEFT] = got->pocket;
    d[DR_RIGHT] = right.pocket;
    got->pocket = right.pocket = 0;
    protdrop(&right);
    protdrop(got);
    nspop();
    readpos() = linebase() + ch->before[ch->n - 1];
    itemreg() = A(d);
    functionclass();
    return true;
}

// The value (cls 1), function (2) or array of operators (4) v that the whole
// chain gave goes to the registers, and reading goes on before the chain.
void chaindeliver(const Chain* ch, int cls, W v) {
    readpos() = linebase() + ch->before[ch->n - 1];
    if (cls >= 2) {
        itemreg() = v;
        return cls == 2 ? functionclass() : operatoritem();
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    valueclass();
}

// (ns1 ns2).(expr): the parenthesised segment is read once in each namespace
// of the array, by the token reader, under a frame that keeps the array, the
// results, the item reached and the kinds of result met (1 values, 2
// functions).  Each reading comes back to distresume.
constexpr uint32_t TAG_DISTSEG = frametag(FC_MARKER, MK_DISTSEG);
enum : int { DS_SPACES = 5, DS_RESULT = 6, DS_INDEX = 7, DS_KINDS = 8, DS_AT = 9, DS_WORDS = 10 };

// Read the segment in the namespace of the item the frame at the head has reached.
void distnext() {
    W* f = sitop();
    nssetcur(nsderef(P(static_cast<W*>(pdata(P(f[DS_SPACES])))[f[DS_INDEX]])));
    Chain ch;
    collect(&ch, f[DS_AT]);
    startsegment(&ch, 0, 0);
}

void diststart(const Chain* ch, ProtectedLocal* got, uint8_t target) {
    W* a = P(got->pocket);
    UW count = pocketcount(a);
    // As a target the segment would name variables in each namespace; with
    // no namespace there is no prototype to read it in.
    if (target || count == 0) {
        errpos() = ch->ends[0];
        aplerror(ERR_NONCE, 0, 0, "parse", 3502);
    }
    W* f = si_pushframe(MK_DISTSEG, DS_WORDS - 5, 2);
    f[DS_SPACES] = got->pocket;
    got->pocket = 0;
    protdrop(got);
    f[DS_INDEX] = f[DS_KINDS] = 0;
    f[DS_AT] = ch->at;
    a = P(f[DS_SPACES]);
    uint32_t rank = prank(a);
    W* r = getarray(ET_NESTED, rank, count);
    a = P(sitop()[DS_SPACES]);
    std::memcpy(pshape(r), pshape(a), rank * sizeof(UW));
    std::memset(pdata(r), 0, count * sizeof(W));
    sitop()[DS_RESULT] = A(r);
    distnext();
}

// One reading gave got (cls 1 a value, 2 a function): keep it and read the
// next, or deliver what every namespace gave.
void distresume(ProtectedLocal* got, int cls) {
    W* f = sitop();
    if (!got->pocket) {   // no value: nothing to collect
        errpos() = f[DS_AT];
        aplerror(ERR_VALUE, 0, 0, "parse", 3503);
    }
    int kind = segkind(cls, got->pocket);
    if (kind == SK_FN) bindhere(&got->pocket);   // a function runs where it was found
    f = sitop();
    f[DS_KINDS] |= kind;
    if (mixedkinds(int(f[DS_KINDS]))) break_syntax(f[DS_AT]);
    UW k = UW(f[DS_INDEX]);
    static_cast<W*>(pdata(P(f[DS_RESULT])))[k] = got->pocket;
    got->pocket = 0;
    protdrop(got);
    if (++f[DS_INDEX] < W(pocketcount(P(f[DS_SPACES])))) return distnext();
    int kinds = int(f[DS_KINDS]);
    W at = f[DS_AT];
    ProtectedLocal res;
    protpush(&res, f[DS_RESULT]);
    f[DS_RESULT] = 0;
    si_pop();
    collected(&res.pocket, kinds);
    W v = res.pocket;
    res.pocket = 0;
    protdrop(&res);
    nspop();
    Chain ch;
    collect(&ch, at);
    chaindeliver(&ch, kindclass(kinds), v);
}

// The chain goes on after segment i gave class cls and the value or function
// in got (the space context of the access at the head); the last segment's
// result is delivered to the registers.
void chainfrom(const Chain* ch, int i, int cls, ProtectedLocal* got, uint8_t target) {
    if (cls == 2 && i == 1 && !target && !readsegment(ch, 0) && innerproduct(ch, got)) return;
    bool fnarray = false;
    while (i > 0) {
        // An enclosed namespace stands for the namespace.
        if (cls == 1 && isref(got->pocket) && pkind(P(got->pocket)) == PK_NESTED && prank(P(got->pocket)) == 0 &&
            isnsvalue(static_cast<W*>(pdata(P(got->pocket)))[0])) {
            W item = si_ref(static_cast<W*>(pdata(P(got->pocket)))[0]);
            slotrelease(&got->pocket);
            got->pocket = item;
        }
        if (cls == 1 && namespacearray(got->pocket)) {
            if (i == 1 && readsegment(ch, 0)) return diststart(ch, got, target);
            cls = eachnamespace(ch, i, target, &got->pocket);
            i = 0;
            fnarray = cls >= 2;
            break;
        }
        W* ns = cls == 1 && isref(got->pocket) ? nsderef(P(got->pocket)) : nullptr;
        if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & NSF_OBJREP)) break_syntax(ch->ends[i]);
        nssetcur(ns);
        i--;
        if (i == 0) execflags[XF_TARGET] = target;
        slotrelease(&got->pocket);
        if (readsegment(ch, i)) {
            protdrop(got);
            return startsegment(ch, i, target);
        }
        cls = segment(ch->ends[i], false, &got->pocket);
    }
    // A function runs in the namespace where it was found (the functions of
    // an array of them are bound already).
    if (cls == 2 && !fnarray) bindhere(&got->pocket);
    W g = got->pocket;
    if (cls == 1 && target && isref(g) && pkind(P(g)) == PK_SYMBOL && symclass(P(g)) == NC_SYS) {
        // A system variable is assigned in the namespace: it stays current
        // until the assignment is made.
        si_pushframe(MK_NSCALL, 0, 0);
    } else {
        nspop();
    }
    W v = got->pocket;
    got->pocket = 0;
    protdrop(got);
    chaindeliver(ch, cls, v);
}
}  // namespace

W* symslot(W k) {
    W v = symvecreg();
    if (!isref(v) || k >= W(symveccount(P(v)))) syserror(11, "code: %i ", int(k));
    W* node = P(P(v)[3 + k]);
    W* ns = curns();
    if (!ns || !(kindword(node) & SYMK_OWNED) || node[SYM_OWNER] == ns[NS_SELF] || symclass(node) == NC_SYS)
        return node;
    // The line was bound in another namespace: the name is re-bound here once.
    W* found = sym_findlike(sym_insert, node);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(found)));
    pocketunshare(&symvecreg());
    W* vec = P(symvecreg());
    W old = vec[3 + k];
    vec[3 + k] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    _relpref(&old);
    return P(vec[3 + k]);
}

void nameref(W k, W at) {
    W v;
    if (namevalue(symslot(k), at, true, &v) == 2) {
        itemreg() = v;
        if (isdfnop(v)) return operatoritem();
        if (isniladicfn(v)) niladiccall();
        return functionclass();
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    valueclass();
}

W nsvalue(bool parent) {
    W* ns = parent ? nsderef(curns()) : rootns();
    if (parent && ns) {
        if (W* up = nsparent(ns)) ns = up;
    }
    if (!ns) syserror(11, "code: %i ", parent ? TK_PARENT : TK_ROOT);
    return si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
}

void memberref(uint8_t* p) {
    Chain ch;
    collect(&ch, W(p - linebase()));
    // Each segment is evaluated in the namespace the one before it names;
    // only the last can be an assignment target.
    uint8_t target = execflags[XF_TARGET];
    execflags[XF_TARGET] = 0;
    nspush();
    int i = ch.n - 1;
    if (i == 0) execflags[XF_TARGET] = target;
    if (readsegment(&ch, i)) return startsegment(&ch, i, target);
    ProtectedLocal got;
    protpush(&got, 0);
    int cls = segment(ch.ends[i], true, &got.pocket);
    chainfrom(&ch, i, cls, &got, target);
}

void memberresume() {
    flushpending();
    W* f = sitop();
    W at = f[MS_END];
    int i = int(f[MS_SEG]);
    uint8_t target = uint8_t(f[MS_TARGET]);
    ProtectedLocal got;
    protpush(&got, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    int cls = 1;
    if (!got.pocket) {
        got.pocket = itemreg();   // a function in parentheses
        itemreg() = 0;
        cls = 2;
    }
    si_pop();
    si_popctx();
    if (W* top = sitop(); top && ptag(top) == TAG_DISTSEG) return distresume(&got, cls);
    Chain ch;
    collect(&ch, at);
    chainfrom(&ch, i, cls, &got, target);
}

void membertargetdone() {
    W* f = sitop();
    if (f && ptag(f) == frametag(FC_MARKER, MK_NSCALL)) {
        si_pop();
        nspop();
    }
}

W* nslookup16(const char16_t* text, UW length) {
    ProtectedLocal saved;
    protpush(&saved, si_ref(A(curns())));
    W* node = nullptr;
    for (UW i = 0;;) {
        UW j = i;
        while (j < length && text[j] != u'.') j++;
        const char16_t* s = text + i;
        UW len = j - i;
        while (len && *s == u' ') s++, len--;
        while (len && s[len - 1] == u' ') len--;
        bool lastpart = j >= length;
        W* cur = curns();
        if (len == 1 && s[0] == u'#') {
            nssetcur(rootns());
        } else if (len == 2 && s[0] == u'#' && s[1] == u'#') {
            if (cur != rootns() && !nscurisclass()) nssetcur(nsparent(cur));
        } else if (len == 3 && s[0] == u'⎕' && (s[1] | 0x20) == u's' && (s[2] | 0x20) == u'e') {
            W* se = sessionns();
            if (!se) break;
            nssetcur(se);
        } else {
            W* x = len ? find_symbol_in(P(cur[NS_TREE]), s, len, ET_WCHAR16, 1) : nullptr;
            if (!x) break;
            if (lastpart) {
                node = x;
                break;
            }
            W v = symget(x);
            W* ns = isref(v) && (symclass(x) == NC_NS || symclass(x) == NC_OBJNS) ? nsderef(P(v)) : nullptr;
            if (!ns || !isnamespace(ns)) break;
            nssetcur(ns);
        }
        if (lastpart) break;
        i = j + 1;
    }
    nssetcur(P(saved.pocket));
    protdrop(&saved);
    return node;
}
