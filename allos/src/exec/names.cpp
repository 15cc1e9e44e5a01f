// Names in the executor: the symbol cache, resolution by name class, the
// namespace path and member access.
#include "exec/names.h"

#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "operators/prod.h"
#include "sysfns/apfns.h"
#include "sysfns/isolates.h"
#include "sysfns/quadcons.h"
#include "sysfns/quadvar.h"
#include "wsimage/extws.h"

namespace {
constexpr int MAXSEGMENTS = 256;    // a chain of 255 periods at most
constexpr UW NAMEBUF = 1024;
// The frame that keeps a namespace current until a system variable reached
// through a member access is assigned (the frame of a call made there).
constexpr uint32_t MK_NSCALL = 144;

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

// The dfn operator in a protected slot made to run in the current namespace
// whatever namespace applies it: a copy of it names the namespace.
void ophere(W* slot) {
    pocketunshare(slot);
    W* d = P(*slot);
    W home = d[DF_HOME];
    W* ns = curns();
    d[DF_HOME] = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
    if (isref(home)) _relpref(&home);
}

// The function of a class-3 or class-4 node (a function value stands for
// its function), with a reference.
}  // namespace

W fnof(W v) {
    if (isrecord(v) && P(v)[DR_OP] == 0 && P(v)[DR_RIGHT] == 0) return si_ref(P(v)[DR_LEFT]);
    return si_ref(v);
}

W* pathfind(W* node) {
    ProtectedLocal path;
    protpush(&path, quadvarget(SV_QPATH));
    W* p = isref(path.pocket) ? P(path.pocket) : nullptr;
    W* found = nullptr;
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
            if ((cls == NC_FN || cls == NC_OP) && isref(symget(hit))) found = hit;
        }
    }
    protdrop(&path);
    return found;
}

namespace {

// A function of the node's name found on ⎕PATH, bound to its namespace.
bool pathsearch(W* node, W* out) {
    W* hit = pathfind(node);
    if (hit) *out = nsbound(fnof(symget(hit)), hit[SYM_OWNER]);
    return hit != nullptr;
}

// f's value, with any error it raises placed at the name's position at.
template <class F>
W atname(W at, F f) {
    W saved = errpos();
    errpos() = at;
    W r = f();
    errpos() = saved;
    return r;
}

// oolookup with *node kept: a base class resolved on the way allocates, so
// the node may have moved when it returns.
int memberlookup(W** node, int assigning, W* out, bool dotted) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(*node)));
    int r = oolookup(*node, assigning, out, dotted);
    *node = P(keep.pocket);
    protdrop(&keep);
    return r;
}

// A member of the current object that an assignment reaches (a field), or null.
W* membertarget(W** node, bool dotted) {
    if (symclass(*node) != NC_UNDEF || ownlocal(*node)) return nullptr;
    W got = 0;
    // a method found is no target: the record made for it goes again
    int r = memberlookup(node, 1, &got, dotted);
    W* t = r == 1 && isref(got) && pkind(P(got)) == PK_SYMBOL ? P(got) : nullptr;
    si_drop(&got);
    return t;
}

// Resolve a node by its name class: 1 with a value (or, as an assignment
// target, the node itself) in *out, 2 with a function.  path is set for a
// name no period precedes: the path is searched for it when undefined; a
// name after a period is read from outside the space the period entered.
int namevalue(W* node, W at, bool path, W* out) {
    if (execflags[XF_TARGET]) {
        if (!intargetlist()) execflags[XF_TARGET] = 0;
        W* member = membertarget(&node, !path);
        *out = si_ref(A(member ? member : node));
        return 1;
    }
    // after ⎕BASE, and for names the object's own table lacks: its members
    if (oobaseflag || (!isref(symget(node)) && symclass(node) == NC_UNDEF && !ownlocal(node))) {
        int r = int(atname(at, [&] { return W(memberlookup(&node, 0, out, !path)); }));
        if (r > 0) return r;
    }
    W v = symget(node);
    uint32_t cls = symclass(node);
    if (cls == NC_PROP) return int(atname(at, [&] { return W(oomemberread(node, out)); }));
    if (!isref(v)) {
        if (cls == NC_UNDEF && path && pathsearch(node, out)) return 2;
        undefined(node, at);
    }
    if (cls == NC_FN || cls == NC_OP) {
        if (isref(v) && memspace[EXTFIRSTSPACE].limit) v = extws_localise(node);   // an external workspace's
        if (isref(v) && pkind(P(v)) == PK_FUNCTION) atname(at, [&] { return oodirectcall(v), W(0); });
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
// The symbol node of a segment that is a name, else null.
W* segmentnode(W end) {
    uint8_t* b = linebase();
    uint8_t c = b[end];
    if (c >= TK_NAME) return symslot(c - TK_NAME);
    if (c == TK_LONG && b[end - 3] == TK_NAME) return symslot(b[end - 2] << 8 | b[end - 1]);
    return nullptr;
}

// A private member of the class a period entered, named there from outside
// it, is not found.
void privatecheck(W end) {
    if (W* node = segmentnode(end); node && ooprivatemember(node, curns())) undefined(node, end);
}

int segment(W end, bool path, W* out) {
    uint8_t* b = linebase();
    uint8_t c = b[end];
    if (W* node = segmentnode(end)) return namevalue(node, end, path, out);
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
    // ns.(a b)←x and ns.(2↑v)←x: the names and selections in parentheses
    // are the targets, read in the namespace.
    bool names = i == 0 && target && linebase()[ch->ends[0]] == TK_RPAR;
    if (i == 0 && target && !names) {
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
    // the segment is read as an expression: a function being assigned
    // ((ns).f←{⍵}) is one again once it is read
    f[MS_TARGET] = target | W(assignmode) << 8;
    std::memset(execflags, 0, EXECFLAGBYTES);
    segmentreset();
    execflags[XF_TARGET] = names;
    readpos() = linebase() + end;
}

// What one namespace of an array of them gave: 1 a value, 2 a function, 4 a
// monadic and 8 a dyadic operator.  Two kinds in one array are a SYNTAX ERROR.
enum : int { SK_VALUE = 1, SK_FN = 2, SK_OP1 = 4, SK_OP2 = 8 };
int segkind(int cls, W v) {
    if (cls != 2 || !isdfnop(v)) return cls;
    return isdyadicop(v) ? SK_OP2 : SK_OP1;
}
bool mixedkinds(int kinds) { return (kinds & (kinds - 1)) != 0; }
// The class a gathered result is delivered with: 1 values, 2 functions, 4 operators.
int kindclass(int kinds) { return kinds >= SK_OP1 ? 4 : kinds == SK_FN ? 2 : 1; }

// The results gathered from an array of namespaces in *slot (a register
// slot or protected local): functions become an array of functions (a
// code-82 record), operators an array of operators (83, 84), values a nested
// array made simple where it can be.
void collected(W* slot, int kinds) {
    if (kindclass(kinds) == 1) {
        // Values.  An empty array's is made from what its prototype gave,
        // as each makes one.
        if (pocketcount(P(*slot)) == 0) {
            reg(REG_RESULT).pocket = *slot;
            *slot = 0;
            opemptyproto();
            *slot = reg(REG_RESULT).pocket;
            reg(REG_RESULT).pocket = 0;
        }
        return pocketsimplify(slot);
    }
    W* fa = mkderived(kinds == SK_FN ? CODE_FNARRAY : kinds == SK_OP1 ? CODE_OPARRAY1 : CODE_OPARRAY2);
    if (kinds == SK_FN) kindword(fa) |= DR_CLOSED;
    fa[DR_RIGHT] = *slot;
    *slot = A(fa);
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

// The index in the line's symbols of the name whose token ends at end, or
// -1 when the token is not a name.
W nametoken(W end) {
    const uint8_t* b = linebase();
    uint8_t c = b[end];
    if (c >= TK_NAME) return c - TK_NAME;
    return c == TK_LONG && b[end - 3] == TK_NAME ? W(b[end - 2]) << 8 | b[end - 1] : -1;
}

// The text of segments i-1 to 0 of the chain joined by periods (a.b), into
// *out; false when one of them is not a plain name.
bool membername(const Chain* ch, int i, W* out) {
    UW len = 0;
    for (int j = i - 1; j >= 0; j--) {
        W k = nametoken(ch->ends[j]);
        if (k < 0) return false;
        len += symnamelen(P(P(symvecreg())[3 + k])) + (j ? 1 : 0);
    }
    W* text = getarray(ET_WCHAR16, 1, len);
    char16_t* d = static_cast<char16_t*>(pdata(text));
    for (int j = i - 1; j >= 0; j--) {
        W* node = P(P(symvecreg())[3 + nametoken(ch->ends[j])]);
        UW n = symnamelen(node);
        std::memcpy(d, symname(node), n * sizeof(char16_t));
        d += n;
        if (j) *d++ = u'.';
    }
    *out = A(text);
    return true;
}

// f.g where the names f and g are both functions: no member of a function
// can be named, so the period is an inner product's (the scanner cannot tell
// a function's name from a namespace's).  The derived function goes to the
// registers; false, nothing changed, when g names no function.
bool innerproduct(const Chain* ch, ProtectedLocal* got) {
    // Only a name that holds a function now: anything else keeps the member
    // access's own error.
    W k = nametoken(ch->ends[0]);
    W* node = k >= 0 ? symslot(k) : nullptr;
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

// Where a call the chain makes (a niladic function, method or property read)
// is shown: an error it signals into the line points at the chain's first
// token, as a call of a plain name points at the name.
W chaincall(const Chain* ch) {
    return ch->before[ch->n - 1] + 1;
}

// The value (cls 1), function (2) or array of operators (4) v that the whole
// chain gave goes to the registers, and reading goes on before the chain.
void chaindeliver(const Chain* ch, int cls, W v) {
    readpos() = linebase() + ch->before[ch->n - 1];
    if (cls >= 2) {
        itemreg() = v;
        if (oonilmethod(v)) errpos() = chaincall(ch), oonilcall();
        return cls == 2 ? functionclass() : operatoritem();
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    valueclass();
}

// (a b).x, (a b).(expr), (a b).x.(e): the rest of the chain is read once in
// each namespace of the array, under a frame that keeps the array, the
// results, the item and the segment reached and the kinds of result met.  A
// segment in parentheses is left to the token reader, after which the frame
// resumes through the operator table's row 81 (opdistdot); the others are
// read here.  An empty array reads the chain once,
// in its prototype, and what that gives is the prototype of the empty result.
constexpr uint32_t TAG_DISTSEG = frametag(FC_MARKER, MK_DISTSEG);
enum : int {
    DS_SPACES = 5, DS_RESULT = 6, DS_PROTO = 7,   // slots: the array, the results, the prototype's namespace
    DS_INDEX = 8, DS_COUNT = 9, DS_KINDS = 10,    // the item reached, the items to read, the kinds met
    DS_AT = 11, DS_FROM = 12, DS_SEG = 13,        // the chain, its first segment past the array, the one reached
    DS_TARGET = 14, DS_WORDS = 15                 // the last segment names the targets of an assignment
};

// The chain's last segment, the target in each namespace of an array of
// them, is one that cannot be assigned through the array.
[[noreturn]] void distunassignable(const Chain* ch) {
    errpos() = ch->ends[0];
    aplerror(ERR_NONCE, 0, 0, "parse", 3502);
}

// Make the namespace of the item the frame at the head has reached current.
void distspace() {
    W* f = sitop();
    W v = f[DS_PROTO] ? f[DS_PROTO] : static_cast<W*>(pdata(P(f[DS_SPACES])))[f[DS_INDEX]];
    nssetcur(nsderef(P(v)));
}

// Segment DS_SEG of the current item gave got (class cls): read the next
// segment in the namespace it names, or keep it as the item's result and go
// to the next item.  False when every item is read and the results are
// delivered.
bool distgot(ProtectedLocal* got, int cls) {
    W* f = sitop();
    Chain ch;
    collect(&ch, f[DS_AT]);
    int j = int(f[DS_SEG]);
    if (j > 0) {
        W* ns = cls == 1 && isref(got->pocket) ? nsderef(P(got->pocket)) : nullptr;
        if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & NSF_OBJREP)) break_syntax(ch.ends[j]);
        nssetcur(ns);
        protdrop(got);
        sitop()[DS_SEG] = j - 1;
        return true;
    }
    if (!got->pocket) {   // no value: nothing to collect
        errpos() = chaincall(&ch);
        aplerror(ERR_VALUE, 0, 0, "parse", 3503);
    }
    // A target in each namespace is one name, (v) as v, or an isolate's
    // member already assigned: a system variable would be assigned in one
    // namespace only, and a list of names or a selection has no strand of
    // names to go in.
    W t = got->pocket;
    if (f[DS_TARGET] && !isolate_assigned(t) &&
        (!isref(t) || pkind(P(t)) != PK_SYMBOL || symclass(P(t)) == NC_SYS))
        distunassignable(&ch);
    // a niladic function or method (or a property read) runs in the item's
    // namespace; its value comes back here through the frame's row
    if (cls == 2 && !f[DS_TARGET] && (isniladicfn(got->pocket) || oonilmethod(got->pocket))) {
        itemreg() = got->pocket;
        got->pocket = 0;
        protdrop(got);
        errpos() = chaincall(&ch);
        if (oonilmethod(itemreg())) oonilcall();
        niladiccall();
    }
    int kind = segkind(cls, got->pocket);
    if (kind == SK_FN) bindhere(&got->pocket);   // a function runs where it was found
    else if (kind != SK_VALUE) ophere(&got->pocket);
    f = sitop();
    f[DS_KINDS] |= kind;
    if (mixedkinds(int(f[DS_KINDS]))) break_syntax(ch.ends[0]);
    // An empty array's one result goes to its prototype word, item 0.
    static_cast<W*>(pdata(P(f[DS_RESULT])))[f[DS_PROTO] ? 0 : f[DS_INDEX]] = got->pocket;
    got->pocket = 0;
    protdrop(got);
    if (++f[DS_INDEX] < f[DS_COUNT]) {
        f[DS_SEG] = f[DS_FROM];
        distspace();
        return true;
    }
    int kinds = int(f[DS_KINDS]);
    ProtectedLocal res;
    protpush(&res, f[DS_RESULT]);
    f[DS_RESULT] = 0;
    si_pop();
    collected(&res.pocket, kinds);
    W v = res.pocket;
    res.pocket = 0;
    protdrop(&res);
    nspop();
    chaindeliver(&ch, kindclass(kinds), v);
    return false;
}

// The namespace being read is an isolate: the names of segments j to 0 are
// asked of it (or assigned there, as a target), and the answer comes back to
// the frame's row as a segment in parentheses does.  Nothing when the
// namespace is none or a segment no name.
void distisolate(const Chain* ch, int j, uint8_t target) {
    W* ns = curns();
    if (!(ns[NS_FLAGS] & NSF_ISOLATE)) return;
    ProtectedLocal got, name;
    protpush(&got, si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns)));
    protpush(&name);
    if (membername(ch, j + 1, &name.pocket)) {
        W* f = sitop();
        f[DS_SEG] = 0;
        nsrestore(P(f[F_LINK]));   // iSyntax and iEvaluate are the caller's
        // an assignment's errors are the arrow's, as (ns1 ns2).x←v gives them
        if (target) isolate_distset(&got, &name, sitop()[DS_SPACES], UW(sitop()[DS_INDEX]));
        errpos() = ch->ends[0];
        isolate_member(&got, &name, 0);
    }
    protdrop(&name);
    protdrop(&got);
}

// Read the current item's segments from the one the frame has reached, up
// to a segment in parentheses (left to the token reader) or to the end.
void distwalk() {
    for (;;) {
        W* f = sitop();
        Chain ch;
        collect(&ch, f[DS_AT]);
        int j = int(f[DS_SEG]);
        uint8_t target = j == 0 ? uint8_t(f[DS_TARGET]) : 0;
        if (readsegment(&ch, j)) return startsegment(&ch, j, target);
        distisolate(&ch, j, uint8_t(f[DS_TARGET]));
        ProtectedLocal got;
        protpush(&got);
        execflags[XF_TARGET] = target;
        privatecheck(ch.ends[j]);
        int cls = segment(ch.ends[j], false, &got.pocket);
        if (!distgot(&got, cls)) return;
    }
}

// The array of namespaces in got gave segment i of the chain: read the rest
// of it in each of them.  As an assignment's target the names found in each
// namespace are assigned as (A B)←V assigns them (distgot); a bracket right
// of the chain would index that list of names, not each name.
void distribute(const Chain* ch, int i, ProtectedLocal* got, uint8_t target) {
    if (target && (linebase()[ch->ends[0]] == TK_SYSVAR || fnreg() == CODE_BRACKETFN)) distunassignable(ch);
    if (target && !pocketcount(P(got->pocket))) {
        // No namespace, no variable: the assignment assigns none.
        W* none = getarray(ET_NESTED, 1, 0);
        static_cast<W*>(pdata(none))[0] = si_ref(rootarea[RW_ZILDE]);
        protdrop(got);
        nspop();
        return chaindeliver(ch, 1, A(none));
    }
    W* f = si_pushframe(MK_DISTSEG, DS_WORDS - 5, 3);
    f[DS_SPACES] = got->pocket;
    got->pocket = 0;
    protdrop(got);
    f[DS_INDEX] = f[DS_KINDS] = 0;
    f[DS_AT] = ch->at;
    f[DS_FROM] = f[DS_SEG] = i - 1;
    f[DS_TARGET] = target;
    W* a = P(f[DS_SPACES]);
    uint32_t rank = prank(a);
    UW count = pocketcount(a);
    f[DS_COUNT] = W(count ? count : 1);
    W* r = getarray(ET_NESTED, rank, count);
    a = P(sitop()[DS_SPACES]);
    std::memcpy(pshape(r), pshape(a), rank * sizeof(UW));
    sitop()[DS_RESULT] = A(r);
    if (!count) {
        // The prototype of an array of namespaces stands for one of their
        // kind: made real, a copy of a plain namespace or a new instance,
        // whose constructor runs through the executor.
        ProtectedLocal proto;
        protpush(&proto);
        acc_item(&proto.pocket, P(sitop()[DS_SPACES]), 0);
        errpos() = ch->ends[i];
        return protofilldist(&proto);
    }
    distspace();
    distwalk();
}

// Whether the chain, left of an arrow, ends in a function that modifies the
// target left of the chain (v ns.f←x), as a plain name does.
bool modifierchain(const Chain* ch) {
    W* node = segmentnode(ch->ends[0]);
    return node && symclass(node) == NC_FN && !isniladicfn(symget(node)) &&
           targetat(linebase() + ch->before[ch->n - 1]) && !intargetlist();
}

// A method record whose function is bound to the current namespace (the
// instance it was found in) runs there already: a second binding would only
// switch into it twice.
bool boundmethod(W v) {
    if (!isrecord(v) || P(v)[DR_OP] != CODE_VIEWCALL) return false;
    W l = P(v)[DR_LEFT];
    return isrecord(l) && P(l)[DR_OP] == CODE_NSFN && P(l)[DR_RIGHT] == curns()[NS_SELF];
}

// The chain goes on after segment i gave class cls and the value or function
// in got (the space context of the access at the head); the last segment's
// result is delivered to the registers.
void chainfrom(const Chain* ch, int i, int cls, ProtectedLocal* got, uint8_t target) {
    if (cls == 2 && i == 1 && !target && !readsegment(ch, 0) && innerproduct(ch, got)) return;
    while (i > 0) {
        // An enclosed namespace stands for the namespace.
        if (cls == 1 && isref(got->pocket) && pkind(P(got->pocket)) == PK_NESTED && prank(P(got->pocket)) == 0 &&
            isnsvalue(static_cast<W*>(pdata(P(got->pocket)))[0])) {
            W item = si_ref(static_cast<W*>(pdata(P(got->pocket)))[0]);
            slotrelease(&got->pocket);
            got->pocket = item;
        }
        if (cls == 1 && namespacearray(got->pocket)) return distribute(ch, i, got, target);
        W* ns = cls == 1 && isref(got->pocket) ? nsderef(P(got->pocket)) : nullptr;
        if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & NSF_OBJREP)) break_syntax(ch->ends[i]);
        // The names asked of an isolate (iso.x, iso.a.b) are answered by the
        // workspace's functions, as the line sees its symbols.
        if (ns[NS_FLAGS] & NSF_ISOLATE) {
            ProtectedLocal name;
            protpush(&name);
            if (membername(ch, i, &name.pocket)) {
                nspop();
                readpos() = linebase() + ch->before[ch->n - 1];
                errpos() = ch->ends[0];
                isolate_member(got, &name, target);
            }
            protdrop(&name);
        }
        nssetcur(ns);
        i--;
        if (i == 0) execflags[XF_TARGET] = target;
        slotrelease(&got->pocket);
        if (readsegment(ch, i)) {
            protdrop(got);
            return startsegment(ch, i, target);
        }
        privatecheck(ch->ends[i]);
        // v ns.f←x: a function reached through the namespace is the
        // modifier; the name left of it is the target.
        if (i == 0 && target && modifierchain(ch)) {
            target = 0;
            execflags[XF_TARGET] = 0;
            cls = segment(ch->ends[0], false, &got->pocket);
            execflags[XF_TARGET] = 1;
            continue;
        }
        cls = segment(ch->ends[i], false, &got->pocket);
    }
    // A function runs in the namespace where it was found; an operator is
    // delivered as one, to take its operands.
    if (cls == 2 && isdfnop(got->pocket)) {
        cls = 4;
        if (istradop(got->pocket)) bindhere(&got->pocket);
        else ophere(&got->pocket);
    } else if (cls == 2 && !oonilmethod(got->pocket) && !boundmethod(got->pocket)) {
        bindhere(&got->pocket);
    }
    W g = got->pocket;
    if (cls == 1 && target && isref(g) && pkind(P(g)) == PK_SYMBOL && symclass(P(g)) == NC_SYS) {
        // A system variable is assigned in the namespace: it stays current
        // until the assignment is made.
        si_pushframe(MK_NSCALL, 0, 0);
    } else {
        nspop();
        // In a list of targets ((a ns.b)←x) the names left of it are targets too.
        if (target && intargetlist()) execflags[XF_TARGET] = 1;
    }
    W v = got->pocket;
    got->pocket = 0;
    protdrop(got);
    chaindeliver(ch, cls, v);
}
}  // namespace

W* symrebind(W k) {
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

// Inside the parentheses of (A B)←, where every name is a target.
bool intargetlist() {
    W* f = sitop();
    return f && ptag(f) == frametag(FC_CONTEXT, 1) && reinterpret_cast<uint8_t*>(f + CF_FLAGS)[XF_TARGET];
}

// Whether the token ending at p can be the target of a modified assignment:
// a name, an indexed name, a list in parentheses, a member or a system variable.
bool targetat(const uint8_t* p) {
    uint8_t c = *p;
    return c >= 112 || (c == 95 && p[-3] == 112) || c == 99 || c == 97 || c == 29 || c == 62;
}

bool endstargets(W** node) {
    switch (symclass(*node)) {
    case NC_FN: case NC_OP: case NC_METHOD: return true;
    case NC_UNDEF: break;
    default: return false;
    }
    if (isref(symget(*node)) || ownlocal(*node)) return false;
    // A member of the current object, or a function a ⎕PATH space holds.
    ProtectedLocal keep, got;
    protpush(&keep, si_ref(A(*node)));
    protpush(&got);
    W* n = *node;
    int r = memberlookup(&n, 1, &got.pocket, false);
    bool fn = r == 2 || (r <= 0 && pathsearch(n, &got.pocket));
    *node = P(keep.pocket);
    protdrop(&got);
    protdrop(&keep);
    return fn;
}

// v f←x: a function named between the arrow and a target is the modifier,
// the target still to come.
int modifiername(W* node, W at, W* out) {
    execflags[XF_TARGET] = 0;
    int cls = namevalue(node, at, true, out);
    execflags[XF_TARGET] = 1;
    return cls;
}

namespace {

// A defined function with a right argument (no niladic call, no operator),
// named in a namespace that is no class or instance (no direct-call check),
// with no external workspace attached (no localising of its functions).
bool plainfn(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FUNCTION || !(fnhdrflags(P(v)) & HF_RIGHT)) return false;
    W* ns = curns();
    return !memspace[EXTFIRSTSPACE].limit && (!ns || !(ns[NS_FLAGS] & (OOF_CLASS | OOF_INSTANCE)));
}

}  // namespace

void nameref(W k, W at) {
    W* node = symslot(k);
    W v;
    // Left of the targets read so far (a b←x), a name that reads as a
    // function ends them: f a←x applies f to what a is given.
    bool more = execflags[XF_TARGET] && reg(REG_LEFT).pocket && !intargetlist();
    if (more && endstargets(&node)) execflags[XF_TARGET] = 0;
    bool target = execflags[XF_TARGET];
    // A variable's value, the usual case, takes none of namevalue's turns;
    // nor does a function that takes a right argument, outside a class.
    if (!target && !oobaseflag && symclass(node) == NC_VAR && isref(v = symget(node))) {
        v = si_ref(v);
    } else if (!target && !oobaseflag && symclass(node) == NC_FN && plainfn(symget(node))) {
        itemreg() = si_ref(symget(node));
        return functionclass();
    } else if ((target && !more && !intargetlist() && symclass(node) == NC_FN && !isniladicfn(symget(node)) &&
                targetat(readpos()) ? modifiername(node, at, &v) : namevalue(node, at, true, &v)) == 2) {
        itemreg() = v;
        if (isdfnop(v)) return operatoritem();
        // an error the call signals into this line points at the call
        if (isniladicfn(v) || isextniladic(v) || oonilmethod(v)) errpos() = at;
        if (isniladicfn(v)) niladiccall();
        if (isextniladic(v)) extcall_niladic();
        if (oonilmethod(v)) oonilcall();
        return functionclass();
    } else if (isolate_proxies) {
        isolate_nametarget(v);   // p[i]←x, p f←x through a proxy that p holds
    }
    // Every name the arrow's target mode reads is a target (a b c←x).
    if (target) execflags[XF_TARGET] = 1;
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

namespace {

// inst.name read, where inst is a variable holding an instance other than
// the current namespace: a member that reads the same from outside is found
// without entering the instance and leaving it again.  False, nothing
// changed, when the chain must be walked.
bool instancemember(const Chain* ch) {
    if (ch->n != 2 || execflags[XF_TARGET]) return false;
    W k = nametoken(ch->ends[0]);
    W* node = k >= 0 ? segmentnode(ch->ends[1]) : nullptr;
    W v = node && symclass(node) == NC_VAR ? symget(node) : 0;
    W* ns = isref(v) ? nsderef(P(v)) : nullptr;
    if (!ns || ns == curns() || !isnamespace(ns) || (ns[NS_FLAGS] & (NSF_OBJREP | NSF_ISOLATE))) return false;
    W got = 0;
    int cls = int(atname(ch->ends[0], [&] { return W(oolookupin(ns, P(P(symvecreg())[3 + k]), &got)); }));
    if (cls <= 0) return false;
    chaindeliver(ch, cls, got);
    return true;
}

}  // namespace

W memberchainstart(W at) {
    Chain ch;
    collect(&ch, at);
    return ch.before[ch.n - 1];
}

W membertargetnode(W at) {
    Chain ch;
    collect(&ch, at);
    uint8_t target = execflags[XF_TARGET];
    execflags[XF_TARGET] = 0;
    nspush();
    ProtectedLocal got;
    protpush(&got, 0);
    for (int i = ch.n - 1; i > 0; i--) {
        if (readsegment(&ch, i)) break_syntax(ch.ends[i]);
        if (i < ch.n - 1) privatecheck(ch.ends[i]);
        int cls = segment(ch.ends[i], i == ch.n - 1, &got.pocket);
        W* ns = cls == 1 && isref(got.pocket) ? nsderef(P(got.pocket)) : nullptr;
        if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & (NSF_OBJREP | NSF_ISOLATE))) break_syntax(ch.ends[i]);
        nssetcur(ns);
        slotrelease(&got.pocket);
    }
    if (!segmentnode(ch.ends[0])) break_syntax(ch.ends[0]);
    privatecheck(ch.ends[0]);
    execflags[XF_TARGET] = 1;
    segment(ch.ends[0], false, &got.pocket);
    execflags[XF_TARGET] = target;
    nspop();
    W node = got.pocket;
    got.pocket = 0;
    protdrop(&got);
    return node;
}

void memberref(uint8_t* p) {
    Chain ch;
    collect(&ch, W(p - linebase()));
    if (instancemember(&ch)) return;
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
    const uint8_t* head = linebase() + ch.ends[i];
    oobasehead = ch.n == 2 && head[0] == TK_SYSNILADIC && head[-1] == QC_BASE;
    int cls = segment(ch.ends[i], true, &got.pocket);
    chainfrom(&ch, i, cls, &got, target);
}

namespace {

// What a segment in parentheses gave, from the registers into got: a value
// (class 1) or a function or operator (class 2).
int segmentvalue(ProtectedLocal* got) {
    protpush(got, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    if (got->pocket) return 1;
    got->pocket = itemreg();
    itemreg() = 0;
    // An operator alone in parentheses stands for itself, not for a derived
    // function still waiting for its operand.
    W* r = isref(got->pocket) ? P(got->pocket) : nullptr;
    if (r && pkind(r) == PK_DERIVED && !(kindword(r) & DR_TRAIN) && !r[DR_LEFT] && !r[DR_RIGHT] && isdfnop(r[DR_OP])) {
        W op = si_ref(r[DR_OP]);
        slotrelease(&got->pocket);
        got->pocket = op;
    }
    return 2;
}

}  // namespace

void memberresume() {
    flushpending();
    W* f = sitop();
    W at = f[MS_END];
    int i = int(f[MS_SEG]);
    uint8_t target = uint8_t(f[MS_TARGET]);
    assignmode = int32_t(f[MS_TARGET] >> 8);
    si_pop();
    si_popctx();
    // Over an array of namespaces the distributed dot's frame goes on.
    if (W* top = sitop(); top && ptag(top) == TAG_DISTSEG) opapply(1, MK_DISTSEG);
    ProtectedLocal got;
    int cls = segmentvalue(&got);
    Chain ch;
    collect(&ch, at);
    chainfrom(&ch, i, cls, &got, target);
}

void distprotomade(W made) {
    ProtectedLocal proto;
    protpush(&proto, made);
    Chain ch;
    collect(&ch, sitop()[DS_AT]);
    if (!isnsvalue(proto.pocket)) break_syntax(ch.ends[sitop()[DS_FROM] + 1]);
    sitop()[DS_PROTO] = proto.pocket;
    proto.pocket = 0;
    protdrop(&proto);
    distspace();
    distwalk();
}

void opdistdot(int, W) {
    ProtectedLocal got;
    int cls = segmentvalue(&got);
    if (distgot(&got, cls)) distwalk();
    statejump(PS_READ);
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
            if (W* up = cur != rootns() && !nscurisclass() ? nsparent(cur) : nullptr) nssetcur(up);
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
            // a variable holding a reference (ns←⎕NS'') leads on as a space does
            W* ns = isref(v) && (symclass(x) == NC_NS || symclass(x) == NC_OBJNS || isnsvalue(v)) ? nsderef(P(v)) : nullptr;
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
