// Isolates: the mark that makes a namespace an isolate, and the requests
// that a name asked of one makes of the workspace's iSyntax and iEvaluate.
//
// A request runs under a frame (class 5, sub-kind 219) above a context frame
// that keeps the executor's registers: word 5 holds the member's handle (the
// isolate and the name, as iSyntax and iEvaluate receive it), word 6 the
// phase.  When the called function returns, the operator table's row 219
// takes its result and either starts the next request or gives the value,
// or the function, to the step that asked.
#include "sysfns/isolates.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "classes/oo_core.h"
#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/dfns.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "exec/token.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/modassign.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "sysfns/perfmon.h"

namespace {

constexpr int MSG_BADLEFT = 41;       // "Invalid left argument"
constexpr int MSG_FNASSIGN = 616;     // "invalid assignment into an isolate"
constexpr int MSG_NOFUNCTION = 617;   // "isolate function %ls does not exist or is not valid"

// Request frame words, and the phases a request goes through.
// IR_MODIFY: the code of the primitive that modifies, or the function.
// IR_FN to IR_ITEM: the registers of a step that waits for a proxy's value,
// IR_STATE the run-loop state it goes on at, IR_SLOT the register that takes
// the value.
// IR_SPACE: the namespace whose iEvaluate answers (none: the current one);
// IR_PROXY: the proxy asked for.
// IR_MEMBER, IR_NAME, IR_INDEX: an assignment to a member that waits for
// the proxies of its value (the member's handle, or the isolate, the name
// and the position of the namespace in the array assigned through).
enum : int {
    IR_HANDLE = 5, IR_ITEMS, IR_MODIFY, IR_FN, IR_LEFT, IR_RIGHT, IR_RESULT, IR_ITEM, IR_SPACE, IR_PROXY,
    IR_MEMBER, IR_NAME, IR_PHASE, IR_WANT, IR_STATE, IR_SLOT, IR_ASSIGN, IR_INDEX, IR_WORDS
};
enum : W {
    PH_SYNTAX = 1, PH_NOTICE, PH_CALL, PH_SET, PH_MODIFY, PH_INDEX, PH_DISTSET, PH_DISTMODIFY, PH_FETCH, PH_ASSIGNED,
    PH_INNER, PH_OPERAND, PH_SELECT, PH_STRAND, PH_STRANDGET, PH_MODIFIED, PH_STRANDMODIFIED, PH_MEMBERVALUE, PH_TARGET,
    PH_DISTVALUE, PH_SELMODIFY, PH_EACH, PH_SELMODIFIED
};
// A proxy: a value reference whose word 4 is the member's handle and word
// 6 the namespace whose iEvaluate answers for it; word 5 is 1 while its
// value word holds the value asked for a selective assignment under way.
constexpr uint32_t VR_ISOLATE = 23;
enum : int { PX_HANDLE = 4, PX_HELD, PX_SPACE, PX_WORDS };
// The kinds iSyntax answers, and the bit of a function that can be called.
constexpr W IS_VALUE = 2, IS_FUNCTION = 3, IS_CALLABLE = 4;
// The request codes iEvaluate receives: a value or an assignment, a call.
constexpr int32_t RQ_VALUE = 2, RQ_CALL = 3;
// Idioms that are modified assignments, and the primitives they modify by.
constexpr W IDIOM_CATASSIGN = CODE_IDIOMFIRST + 42, IDIOM_CATFIRSTASSIGN = CODE_IDIOMFIRST + 47;
constexpr W IDIOM_DROPASSIGN = CODE_IDIOMFIRST + 60;
constexpr W CODE_CAT = 33, CODE_CATFIRST = 34, CODE_DROP = 37, CODE_COMMUTE = 74;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line, const char16_t* text = nullptr) {
    aplerror(en, msg, 0, "isolates", line, text);
}

// iEvaluate (which 0) or iSyntax (1), found in the current namespace: a dfn
// (as a name holds it, inside a function value) or a traditional function.
W isolatefn(int which);
W rightproxy();
[[noreturn]] void membervalue(W phase, ProtectedLocal* member, ProtectedLocal* name, ProtectedLocal* space, UW index);
void putanswer(ProtectedLocal* k, std::initializer_list<int> regs);

// The same, found in the namespace that the reference space refers to.
W isolatefnat(W space, int which) {
    ProtectedLocal keep;   // the switch's frame may move it
    protpush(&keep, si_ref(space));
    nspush();
    nssetcur(nsderef(P(keep.pocket)));
    W fn = isolatefn(which);
    nspop();
    protdrop(&keep);
    return fn;
}

W isolatefn(int which) {
    static const char16_t* const names[] = {u"iEvaluate", u"iSyntax"};
    const char16_t* name = names[which];
    W* node = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
    W v = node && symclass(node) != NC_UNDEF ? symget(node) : 0;
    W inner = isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[DR_OP] == 0 ? P(v)[DR_LEFT] : v;
    if (!isref(inner) || !(pkind(P(inner)) == PK_FUNCTION || hastag(P(inner), TAG_DFN)))
        fail(ERR_DOMAIN, MSG_NOFUNCTION, 1, name);
    return v;
}

// iEvaluate's argument: a nested vector of the handle in *handle (a
// protected local's), the request code, a number and the items in more
// (null-ended; empty slots left out).
W* requestvector(const W* handle, int32_t code, int32_t flags, W* const* more) {
    ProtectedLocal nums[2];   // the request code and the number, made before the vector
    protpushn(nums, 2);
    nums[0].pocket = A(mkint(code));
    nums[1].pocket = A(mkint(flags));
    UW n = 3;
    for (W* const* m = more; *m; m++) n += isref(**m) ? 1 : 0;
    W* v = getarray(ET_NESTED, 1, n);
    W* items = static_cast<W*>(pdata(v));
    items[0] = si_ref(*handle);
    items[1] = nums[0].pocket;
    items[2] = nums[1].pocket;
    nums[0].pocket = nums[1].pocket = 0;
    protdrop(&nums[0]);
    protdrop(&nums[1]);
    UW k = 3;
    for (W* const* m = more; *m; m++)
        if (isref(**m)) items[k++] = si_ref(**m);
    return v;
}

// The request frame, on top: it keeps the handle and whether the step that
// asked wants a result.
W* requestframe() {
    uint8_t want = execflags[XF_NEEDRESULT];
    W* f = si_pushframe(MK_ISOLATE, IR_WORDS - 5, IR_NAME - IR_HANDLE + 1);
    f[IR_WANT] = want;
    return f;
}

// Call the function fn (iEvaluate or iSyntax, or a modifying function) on
// the argument in the right register, and on left (a reference moved in,
// when given), for the request frame on top, which then waits in phase.
[[noreturn]] void requestcall(W fn, W phase, W left = 0) {
    sitop()[IR_PHASE] = phase;
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = left;
    slotrelease(&reg(REG_RESULT).pocket);
    si_drop(&fnreg());
    fnreg() = si_ref(fn);
    execflags[XF_NEEDRESULT] = 1;
    applyfn(0);
    syserror(11, "code: %i ", int(phase));   // a defined function never returns here
}

// x f y for the function value f, applied as a call of its own for the
// request frame on top, which waits in phase for its result: other threads
// may run meanwhile, and an error in f suspends it where it failed.  k: y,
// x and f, protected locals dropped here; the frame holds f too.
[[noreturn]] void requestapply(ProtectedLocal* k, W phase) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = k[0].pocket;
    W x = k[1].pocket, f = k[2].pocket;
    k[0].pocket = k[1].pocket = 0;
    prot_cutback(&k[2]);
    requestcall(f, phase, x);
}

// The request frame on top asks iEvaluate or iSyntax of its namespace.
[[noreturn]] void request(int which, W phase) {
    W space = sitop()[IR_SPACE];
    requestcall(isref(space) ? isolatefnat(space, which) : isolatefn(which), phase);
}

// The right register takes iEvaluate's argument for the frame's handle.
void evaluatearg(int32_t code, int32_t flags, W* const* more) {
    ProtectedLocal handle;
    protpush(&handle, si_ref(sitop()[IR_HANDLE]));
    W* v = requestvector(&handle.pocket, code, flags, more);
    protdrop(&handle);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
}

// iSyntax's answer in the result register: its kind and bits.
void syntaxanswer(W* kind, W* bits) {
    W r = reg(REG_RESULT).pocket;
    W* a = isref(r) ? P(r) : nullptr;
    if (!a || !isarray(a) || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, 2);
    if (pocketcount(a) != 2) fail(ERR_LENGTH, 0, 3);
    double k = pock_realat(a, 0, 0), b = pock_realat(a, 1, 0);
    if (k != std::floor(k) || b != std::floor(b) || std::fabs(b) > 2147483647.0) fail(ERR_DOMAIN, 0, 4);
    *kind = W(k);
    *bits = W(b);
}

// The request and the context below it go: the executor's registers are
// back as the step that asked left them, and the called function's result
// is returned (one reference).
W finish() {
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    ProtectedLocal keep;
    protpush(&keep, v);
    uint8_t want = uint8_t(sitop()[IR_WANT]);
    si_pop();
    si_popctx();
    execflags[XF_NEEDRESULT] = want;
    v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

// The items of a bracket pending right of an assignment's target, as a
// nested vector in *out (an item 0 for an elided axis); nothing when there
// is none.
void bracketvector(W* out) {
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    if (int n = bracketitems(ix)) {
        W* v = getarray(ET_NESTED, 1, UW(n));
        for (int i = 0; i < n; i++) {
            static_cast<W*>(pdata(v))[i] = ix[i].pocket;
            ix[i].pocket = 0;
        }
        *out = A(v);
    }
    prot_cutback(&ix[MAXRANK - 1]);
}

// iEvaluate is told to assign the value in *value (a protected local,
// dropped here), as the fourth item of its argument.
[[noreturn]] void setrequest(ProtectedLocal* value, W phase = PH_SET) {
    W* const more[] = {&value->pocket, nullptr};
    evaluatearg(RQ_VALUE, 0, more);
    protdrop(value);
    request(0, phase);
}

// x f y for a function value f (a derived function or a dfn, as in
// iso.v↓⍨←n; f y when x is 0), run at once: the result, a new reference;
// the function's own error is this statement's.
W applyfnvalue(W f, W x, W y) {
    ProtectedLocal k[4];   // the function, its arguments, its result
    protpushn(k, 4);
    k[0].pocket = si_ref(f);
    k[1].pocket = si_ref(x);
    k[2].pocket = si_ref(y);
    uint32_t err = runnow_quiet(u"isolate", x ? &k[1].pocket : nullptr, &k[2].pocket, &k[0].pocket, &k[3].pocket);
    if (err) fail(err, dmx_hasargs(lasterr.msgno) ? 0 : lasterr.msgno, 18);
    W z = k[3].pocket;
    k[3].pocket = 0;
    prot_cutback(&k[3]);
    if (!isref(z)) fail(ERR_VALUE, 0, 10);
    return z;
}

// x f y for the primitive f (or a function value) and the values x and y:
// the result, a new reference.  The argument registers are left empty.
// *fills is set when instances in the result wait to be made: the caller
// hands it to fillsrequest (its constructors then run as ⎕NEW's do).
W applyprim(W f, W x, W y, bool* fills) {
    *fills = false;
    if (isref(f)) return applyfnvalue(f, x, y);
    if (f == IDIOM_DROPASSIGN) return applyprim(CODE_DROP, y, x, fills);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    reg(REG_LEFT).pocket = si_ref(x);
    reg(REG_RIGHT).pocket = si_ref(y);
    fnreg() = f;
    applyfn(1 | APPLY_FILLSLEFT);
    *fills = f < CODE_SYSFIRST && fillpending;
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    fnreg() = 0;
    if (!isref(z)) fail(ERR_VALUE, 0, 10);
    return z;
}

// The instances in z (a primitive's result, a new reference) are made
// through the executor under the request frame on top, which then goes on
// in phase with z, as after a function value's call.
[[noreturn]] void fillsrequest(W z, W phase) {
    sitop()[IR_PHASE] = phase;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z;
    protofillrun();
    statejump(PS_RETURNED);
}

// V (a new reference) stored at the simple positions pos of the array in
// *value (a protected local), which takes the updated array.
void storeat(ProtectedLocal* value, W pos, W v) {
    reg(REG_STORETARGET).pocket = value->pocket;
    value->pocket = 0;
    reg(REG_STOREPOSITIONS).pocket = si_ref(pos);
    reg(REG_RIGHT).pocket = v;
    iassstore(1);
    value->pocket = reg(REG_STORETARGET).pocket;
    reg(REG_STORETARGET) = RegisterSlot{};
    slotrelease(&reg(REG_STOREPOSITIONS).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// The assigned value, held by the context frame below the request frame.
W assigned() { return P(sitop()[F_LINK])[CF_RIGHT]; }

// iEvaluate gave the member's value in the result register: the function
// of the modified assignment takes it and the assigned value (through an
// array of namespaces, this isolate's item of it, kept in the frame), and
// the member is assigned the result.
[[noreturn]] void modifyanswer(bool dist) {
    W y = dist ? sitop()[IR_ITEMS] : assigned();
    if (W f = sitop()[IR_MODIFY]; isref(f)) {
        // a function value runs as a call of its own
        ProtectedLocal k[3];   // y, x, f
        protpushn(k, 3);
        k[2].pocket = si_ref(f);
        k[1].pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
        k[0].pocket = si_ref(y);
        requestapply(k, PH_MODIFIED);
    }
    ProtectedLocal x;
    protpush(&x, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    bool fills;
    W z = applyprim(sitop()[IR_MODIFY], x.pocket, y, &fills);
    protdrop(&x);
    if (fills) fillsrequest(z, PH_MODIFIED);
    ProtectedLocal keep;
    protpush(&keep, z);
    setrequest(&keep, dist ? PH_DISTSET : PH_SET);
}

// The i-th of the positions in *pos (1-based) of the array in *value takes
// the value in *z (protected locals, z the newest, dropped here).
void storeone(ProtectedLocal* value, const ProtectedLocal* pos, UW i, ProtectedLocal* z) {
    int64_t k = static_cast<const int64_t*>(pdata(P(pos->pocket)))[i];
    ProtectedLocal at;
    protpush(&at, A(getarray(ET_INT64, 0, 1)));
    static_cast<int64_t*>(pdata(P(at.pocket)))[0] = k;
    kindword(P(at.pocket)) |= KW_KEEPTYPE;
    W v = z->pocket;
    z->pocket = 0;
    storeat(value, at.pocket, v);
    protdrop(&at);
    protdrop(z);
}

// Each position of pos from the i-th on (1-based, in order) in the array in
// *value takes its element f the matching item of the assigned value, f the
// request's modifying function (read at each use: a function value moves):
// a position named twice takes f twice, as A[2 2]+←1 adds 2.  A function
// value runs as a call of its own, and the instances in a primitive's result
// are made through the executor: the frame keeps the array, the positions
// and i meanwhile (*value and *pos dropped), and eachanswer goes on.
void modifyeach(ProtectedLocal* value, ProtectedLocal* pos, UW from = 0) {
    UW n = pocketcount(P(pos->pocket)), nb = pocketcount(P(assigned()));
    if (nb != 1) iassconform(P(pos->pocket), P(assigned()));
    auto wait = [&](UW i) {
        W* f = sitop();
        f[IR_MEMBER] = value->pocket;
        f[IR_NAME] = pos->pocket;
        f[IR_INDEX] = W(i);
        value->pocket = pos->pocket = 0;
        prot_cutback(value);
    };
    for (UW i = from; i < n; i++) {
        UW at = UW(static_cast<const int64_t*>(pdata(P(pos->pocket)))[i] - 1);
        if (isref(sitop()[IR_MODIFY])) {
            wait(i);
            ProtectedLocal k[3];   // y, x, f
            protpushn(k, 3);
            k[2].pocket = si_ref(sitop()[IR_MODIFY]);
            acc_item(&k[1].pocket, P(sitop()[IR_MEMBER]), at);
            acc_item(&k[0].pocket, P(assigned()), nb == 1 ? 0 : i);
            requestapply(k, PH_EACH);
        }
        ProtectedLocal x, y;
        protpush(&x);
        protpush(&y);
        acc_item(&x.pocket, P(value->pocket), at);
        acc_item(&y.pocket, P(assigned()), nb == 1 ? 0 : i);
        bool fills;
        W z = applyprim(sitop()[IR_MODIFY], x.pocket, y.pocket, &fills);
        protdrop(&y);
        protdrop(&x);
        if (fills) {
            wait(i);
            fillsrequest(z, PH_EACH);
        }
        protpush(&x, z);
        storeone(value, pos, i, &x);
    }
}

// The member is assigned the array in *value, its bracket's positions (in
// *pos, the newer; both dropped here) stored or modified.
[[noreturn]] void indexdone(ProtectedLocal* value, ProtectedLocal* pos) {
    W v = value->pocket;
    value->pocket = 0;
    protdrop(pos);
    protdrop(value);
    ProtectedLocal keep;
    protpush(&keep, v);
    setrequest(&keep);
}

// The modifying function has returned for one position of an indexed
// assignment (or the instances in a primitive's result are made): the
// position takes its result, and the next goes on.
[[noreturn]] void eachanswer() {
    ProtectedLocal value, pos, z;
    W* f = sitop();
    protpush(&value, f[IR_MEMBER]);
    protpush(&pos, f[IR_NAME]);
    f[IR_MEMBER] = f[IR_NAME] = 0;
    UW i = UW(f[IR_INDEX]);
    protpush(&z, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    if (!isref(z.pocket)) fail(ERR_VALUE, 0, 10);
    storeone(&value, &pos, i, &z);
    modifyeach(&value, &pos, i + 1);
    indexdone(&value, &pos);
}

// iEvaluate gave the member's value in the result register: the assigned
// value goes in at the bracket's positions, as A[I]←V stores (or each
// element there is modified), and the member is assigned the result.
[[noreturn]] void indexanswer() {
    ProtectedLocal value, pos;
    protpush(&value, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    protpush(&pos);
    ProtectedLocal ix[MAXRANK];
    protpushn(ix, MAXRANK);
    W items = sitop()[IR_ITEMS];
    int n = int(pocketcount(P(items)));
    for (int i = 0; i < n; i++) ix[i].pocket = si_ref(static_cast<W*>(pdata(P(items)))[i]);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    if (!isref(value.pocket) || !isarray(P(value.pocket))) fail(ERR_DOMAIN, 0, 11);
    reg(REG_LEFT).pocket = si_ref(value.pocket);
    indexcore(ix, n, IX_POSITIONS, UW(curio()));
    slotrelease(&reg(REG_LEFT).pocket);
    pos.pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    prot_cutback(&ix[MAXRANK - 1]);
    if (sitop()[IR_MODIFY]) modifyeach(&value, &pos);
    else storeat(&value, pos.pocket, si_ref(assigned()));
    indexdone(&value, &pos);
}

// The function that the modified assignment in the function register fn
// modifies by (a primitive's code or a function value), or 0 when fn is
// none.  A,←B, A⍪←B and V↓⍨←N reach an assignment as their idioms' codes:
// modified assignments by catenate, by catenate-first and by drop with its
// arguments swapped (which keeps the idiom's code).
W modifierof(W fn) {
    if (isref(fn)) return pkind(P(fn)) == PK_DERIVED && P(fn)[DR_OP] == CODE_ASSIGN ? P(fn)[DR_LEFT] : 0;
    if (fn == IDIOM_DROPASSIGN) return fn;
    return fn == IDIOM_CATASSIGN ? CODE_CAT : fn == IDIOM_CATFIRSTASSIGN ? CODE_CATFIRST : 0;
}

// Whether the whole statement starting at p (the assignment made, the
// request's frames gone) must give its value: in a dfn, a statement that
// neither returns nor guards gives none, and the one whose value the dfn
// returns gives it only when the dfn's caller needs a result; elsewhere when
// the statement's value is asked for.
bool stmtvaluewanted(const uint8_t* p) {
    if (*p != TK_STRUCT) return execflags[XF_STMTVALUE];
    if (dfnplainstmt(p)) return false;
    W* d = sitop();
    return !d || !hastag(d, TAG_DFN) || reinterpret_cast<const uint8_t*>(&d[DF_CALLERFLAGS])[XF_NEEDRESULT] == 1;
}

// The handle of a member: got (the isolate) becomes the nested pair of the
// isolate and the member's name, taken from name.
void makehandle(ProtectedLocal* got, ProtectedLocal* name) {
    W* h = getarray(ET_NESTED, 1, 2);
    W* hv = static_cast<W*>(pdata(h));
    hv[0] = got->pocket;
    hv[1] = name->pocket;
    got->pocket = A(h);
    name->pocket = 0;
}

// A value in v can be assigned into an isolate: a function cannot.
void assignable(W v) {
    if (!isref(v) || pkind(P(v)) == PK_DERIVED || pkind(P(v)) == PK_FUNCTION || hastag(P(v), TAG_DFN))
        fail(ERR_SYNTAX, MSG_FNASSIGN, 8);
}

}  // namespace

void ibeam700() {
    W w = reg(REG_RIGHT).pocket;
    if (!isnsref(w)) aplerror(ERR_DOMAIN, 0, 0, "isolates", 11);
    W* ns = nsderef(P(w));
    if (!ns || !isnamespace(ns)) aplerror(ERR_DOMAIN, 0, 0, "isolates", 12);
    bool marked = ns[NS_FLAGS] & NSF_ISOLATE;
    if (W l = reg(REG_LEFT).pocket) {
        W* a = P(l);
        bool number = isarray(a) && pkind(a) == PK_SIMPLE && pocketcount(a) == 1 &&
                      (typeinfo[ptype(a)].flags & TF_NUMERIC);
        double x = number ? pock_realat(a, 0, 0.5) : 0.5;
        if (x != std::floor(x)) aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "isolates", 13);
        if (x != 0 && x != 1) aplerror(ERR_DOMAIN, 0, 0, "isolates", 14);
        ns[NS_FLAGS] = x ? ns[NS_FLAGS] | NSF_ISOLATE : ns[NS_FLAGS] & ~NSF_ISOLATE;
    }
    reg(REG_RESULT).pocket = si_ref(rootarea[marked ? RW_ONE : RW_ZERO]);
}

// A modified assignment's function (a primitive's code, or a function
// value) into the request frame fr; a function value is read again from the
// context frame below, where the function register went: making the frames
// may have moved it.
void setmodifier(W* fr, W f) {
    if (isref(f)) f = si_ref(P(P(fr[F_LINK])[CF_FNREG])[DR_LEFT]);
    fr[IR_MODIFY] = f;
}

namespace {

// The member whose handle is in *got is classified by iSyntax (not target)
// or assigned; *items (newer) holds a bracket's items, *space (newer still)
// the namespace whose functions answer, or none for the current one; these
// and any newer protected locals are dropped here.
[[noreturn]] void memberrequest(ProtectedLocal* got, ProtectedLocal* items, ProtectedLocal* space, uint8_t target) {
    // An assignment tells iEvaluate the value at once, a modified or indexed
    // one asks for the value first; a function cannot go.
    W fn = fnreg(), v = reg(REG_RIGHT).pocket;
    W f = modifierof(fn);
    bool modify = f;
    if (target && ((fn != CODE_ASSIGN && !modify) || !v)) fail(ERR_NONCE, 0, 7);
    // the member takes values, not proxies
    if (target && rightproxy()) membervalue(PH_MEMBERVALUE, got, items, space, 0);
    if (target) assignable(v);
    si_pushctx(0);
    W* fr = requestframe();
    fr[IR_HANDLE] = si_ref(got->pocket);
    fr[IR_ITEMS] = items->pocket;
    items->pocket = 0;
    fr[IR_SPACE] = space->pocket;
    space->pocket = 0;
    setmodifier(fr, f);
    reg(REG_RIGHT).pocket = got->pocket;
    got->pocket = 0;
    prot_cutback(got);
    if (!target) request(1, PH_SYNTAX);
    W* const none[] = {nullptr};
    if (modify || sitop()[IR_ITEMS]) {
        evaluatearg(RQ_VALUE, 0, none);
        request(0, sitop()[IR_ITEMS] ? PH_INDEX : PH_MODIFY);
    }
    ProtectedLocal value;
    protpush(&value, si_ref(assigned()));
    setrequest(&value);
}

}  // namespace

void isolate_member(ProtectedLocal* got, ProtectedLocal* name, uint8_t target) {
    // An indexed target (iso.x[i]←v): the bracket's items are kept, and the
    // registers are the assignment's again.
    ProtectedLocal items, space;
    protpush(&items);
    protpush(&space);
    if (target) bracketvector(&items.pocket);
    makehandle(got, name);
    memberrequest(got, &items, &space, target);
}

void isolate_nametarget(W node) {
    // A plain assignment goes through the proxy at the arrow.
    W fn = fnreg();
    if (!isref(node) || pkind(P(node)) != PK_SYMBOL || symclass(P(node)) != NC_VAR ||
        !isolate_isproxy(symget(P(node))) || !(fn == CODE_BRACKETFN || modifierof(fn)))
        return;
    // (p[i])←x is a selective assignment through p
    if (fn == CODE_BRACKETFN && bracketoutside() != CODE_ASSIGN && !modifierof(bracketoutside())) return;
    W* px = P(symget(P(node)));
    ProtectedLocal got, items, space;
    protpush(&got, si_ref(px[PX_HANDLE]));
    protpush(&items);
    protpush(&space, si_ref(px[PX_SPACE]));
    si_drop(&node);
    bracketvector(&items.pocket);
    memberrequest(&got, &items, &space, 1);
}

bool isolate_isproxy(W v) { return isvref(v) && vrefkind(P(v)) == VR_ISOLATE; }

namespace {

// iEvaluate of the namespace the proxy in *proxy (a protected local's) was
// made in.
W evaluatefn(const W* proxy) { return isolatefnat(P(*proxy)[PX_SPACE], 0); }

// The registers of a step that waits for iEvaluate, and the request frame's
// words that keep them meanwhile.
constexpr std::pair<int, int> waitregs[] = {{IR_LEFT, REG_LEFT}, {IR_RIGHT, REG_RIGHT}, {IR_RESULT, REG_RESULT}};

// iEvaluate is asked about the proxy in *proxy (a protected local's, dropped
// here) under a request frame that takes the registers of the step waiting
// for it, which goes on at run-loop state once the answer is in; *value (a
// protected local's, dropped here), when given, is the value assigned.
// Other threads may run while iEvaluate waits, as in any call.
W* waitframe(W proxy, int k, int state);

[[noreturn]] void waitrequest(ProtectedLocal* proxy, ProtectedLocal* value, int k, int state, W phase) {
    ProtectedLocal fn;   // iEvaluate
    protpush(&fn, si_ref(evaluatefn(&proxy->pocket)));
    waitframe(proxy->pocket, k, state);
    W* const more[] = {value ? &value->pocket : nullptr, nullptr};
    evaluatearg(RQ_VALUE, 0, more);
    W call = fn.pocket;   // its name holds it too: nothing moves before the call takes it
    protdrop(&fn);
    if (value) protdrop(value);
    protdrop(proxy);
    requestcall(call, phase);
}

// The request frame for the proxy (held elsewhere too) takes the registers
// of the step waiting for it, which goes on at run-loop state once the
// answer is in (register or position k taking it).
W* waitframe(W proxy, int k, int state) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(proxy));
    W* f = requestframe();
    f[IR_HANDLE] = si_ref(P(keep.pocket)[PX_HANDLE]);
    f[IR_PROXY] = si_ref(keep.pocket);
    P(keep.pocket)[PX_HELD] = 0;   // a value kept for an assignment that failed goes stale
    protdrop(&keep);
    f[IR_FN] = fnreg();
    fnreg() = 0;
    f[IR_ITEM] = itemreg();
    itemreg() = 0;
    for (auto [w, r] : waitregs) {
        f[w] = reg(r).pocket;
        reg(r) = RegisterSlot{};
    }
    f[IR_STATE] = state;
    f[IR_SLOT] = k;
    f[IR_ASSIGN] = assignmode;
    return f;
}

// The proxy in register k is asked for its value.
[[noreturn]] void fetchrequest(int k, int state) {
    ProtectedLocal proxy;
    protpush(&proxy, si_ref(reg(k).pocket));
    waitrequest(&proxy, nullptr, k, state, PH_FETCH);
}

// iEvaluate has answered: the registers are back as the waiting step left
// them; its answer (a new reference) is returned.
W waitanswer() {
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    W* f = sitop();
    fnreg() = f[IR_FN];
    itemreg() = f[IR_ITEM];
    for (auto [w, r] : waitregs) reg(r).pocket = f[w];
    f[IR_FN] = f[IR_ITEM] = f[IR_LEFT] = f[IR_RIGHT] = f[IR_RESULT] = 0;
    assignmode = int32_t(f[IR_ASSIGN]);
    execflags[XF_NEEDRESULT] = uint8_t(f[IR_WANT]);
    return v;
}

// The value is in: it takes the proxy's place, and the step goes on.
[[noreturn]] void fetchanswer() {
    W v = waitanswer();
    W* f = sitop();
    int state = int(f[IR_STATE]);
    W* slot = &reg(int(f[IR_SLOT])).pocket;
    si_drop(slot);
    *slot = v;
    si_pop();
    if (!isref(v)) fail(ERR_VALUE, 0, 19);
    statejump(state);
}

// The first proxy inside the nested array v, at any depth; 0 when none.
W innerproxy(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED) return 0;
    W found = 0;
    auto match = [](W leaf, void* u) {
        if (!isolate_isproxy(leaf)) return 0;
        *static_cast<W*>(u) = leaf;
        return 1;
    };
    dfs_walk(P(v), match, &found, 0);
    return found;
}

// A place of a nested value that holds the proxy in extra's first protected
// local takes the value in its second, each container on the way made
// private (the walk's item step).
W replaceproxy(W* slot, W depth, W flags, W extra) {
    auto* k = reinterpret_cast<ProtectedLocal*>(extra);
    if (*slot != k[0].pocket) return flags;
    siunshare(depth);
    slotrelease(slot);
    *slot = si_ref(k[1].pocket);
    return flags;
}

// iEvaluate has answered for the proxy, and the request frame goes: k (two
// protected locals, pushed here) take the proxy and the answer, *slot the
// frame's register word; the run-loop state the step goes on at is returned.
int proxyanswer(ProtectedLocal* k, int* slot = nullptr) {
    protpushn(k, 2);
    k[1].pocket = waitanswer();
    W* f = sitop();
    k[0].pocket = si_ref(f[IR_PROXY]);
    int state = int(f[IR_STATE]);
    if (slot) *slot = int(f[IR_SLOT]);
    si_pop();
    if (!isref(k[1].pocket)) fail(ERR_VALUE, 0, 19);
    return state;
}

// The value of a proxy met inside a register's array is in: every place of
// the registers that holds that proxy takes it (one request for each
// proxy), and the step goes on.
[[noreturn]] void inneranswer() {
    ProtectedLocal k[2];   // the proxy, its value
    int state = proxyanswer(k);
    putanswer(k, {REG_LEFT, REG_RIGHT, REG_RESULT});
    prot_cutback(&k[1]);
    statejump(state);
}

// The proxy in k[0] has given the value in k[1]: every place of the
// registers regs that holds it takes the value.
void putanswer(ProtectedLocal* k, std::initializer_list<int> regs) {
    // a value the proxy kept from an earlier fetch would keep it in its place
    si_drop(&P(k[0].pocket)[VR_VALUE]);
    for (int r : regs) {
        if (reg(r).pocket == k[0].pocket) {
            slotrelease(&reg(r).pocket);
            reg(r).pocket = si_ref(k[1].pocket);
        } else if (innerproxy(reg(r).pocket)) {
            reg(r).data = reg(r).cursor = 0;
            resolvenested(replaceproxy, &reg(r).pocket, 0, 0, W(k));
        }
    }
}

// The first proxy of the right register, at any depth; 0 when none.
W rightproxy() {
    W v = reg(REG_RIGHT).pocket;
    return isolate_isproxy(v) ? v : innerproxy(v);
}

// A member assigned a value that holds proxies (iso.x←q, p[2]←q): the
// first is asked for under a request frame that keeps the member's words
// (the handle or the isolate, the name or the bracket's items, the
// namespace that answers or the array of namespaces, the position in it).
[[noreturn]] void membervalue(W phase, ProtectedLocal* member, ProtectedLocal* name, ProtectedLocal* space, UW index) {
    W* f = waitframe(rightproxy(), REG_RIGHT, 0);
    f[IR_MEMBER] = member->pocket;
    f[IR_NAME] = name->pocket;
    f[IR_SPACE] = space->pocket;
    f[IR_INDEX] = W(index);
    member->pocket = name->pocket = space->pocket = 0;
    prot_cutback(member);
    W* const none[] = {nullptr};
    evaluatearg(RQ_VALUE, 0, none);
    ProtectedLocal proxy;
    protpush(&proxy, si_ref(sitop()[IR_PROXY]));
    W call = evaluatefn(&proxy.pocket);   // its name holds it: nothing moves before the call takes it
    protdrop(&proxy);
    requestcall(call, phase);
}

// The proxy asked for by membervalue has answered: the value takes its
// places, and the member's assignment goes on (asking for the next proxy
// first, if any); the member's words come back in k[2] to k[4] (pushed
// here, the newest first) and the position in *index.
void membervalueanswer(ProtectedLocal* k, UW* index) {
    protpushn(k, 5);
    k[1].pocket = waitanswer();
    W* f = sitop();
    k[0].pocket = si_ref(f[IR_PROXY]);
    k[4].pocket = f[IR_MEMBER];
    k[3].pocket = f[IR_NAME];
    k[2].pocket = f[IR_SPACE];
    f[IR_MEMBER] = f[IR_NAME] = f[IR_SPACE] = 0;
    *index = UW(f[IR_INDEX]);
    si_pop();
    if (!isref(k[1].pocket)) fail(ERR_VALUE, 0, 19);
    putanswer(k, {REG_RIGHT});
}

// The value of the proxy that a selective assignment's reference (in the
// right register) selects from: the selection is made from it, and the
// proxy keeps it for the assignment.
// The proxy in k[0] keeps its value, in k[1], for the assignment under way.
void holdvalue(ProtectedLocal* k) {
    W* px = P(k[0].pocket);
    si_drop(&px[VR_VALUE]);
    px[VR_VALUE] = si_ref(k[1].pocket);
    px[PX_HELD] = 1;
}

[[noreturn]] void selectanswer() {
    ProtectedLocal k[2];   // the proxy, its value
    int state = proxyanswer(k);
    holdvalue(k);
    W* ref = P(reg(REG_RIGHT).pocket);
    si_drop(&ref[SR_VALUE]);
    ref[SR_VALUE] = k[1].pocket;
    k[1].pocket = 0;
    prot_cutback(&k[1]);
    statejump(state);
}

// The value of a proxy that an operand of the derived function about to be
// applied is: a copy of the function that has it in its place is applied
// (the function's name keeps the proxy).
[[noreturn]] void operandanswer() {
    ProtectedLocal k[2];   // the proxy, its value
    int w;
    int state = proxyanswer(k, &w);
    pocketunshare(&fnreg());
    W* d = P(fnreg());
    si_drop(&d[w]);
    d[w] = k[1].pocket;
    k[1].pocket = 0;
    prot_cutback(&k[1]);
    statejump(state);
}

// The member is assigned: the assignment ends as its function does, and the
// line goes on as after a call.
[[noreturn]] void assignanswer() {
    W v = waitanswer();
    si_drop(&v);
    si_pop();
    assignedvalue();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    statejump(PS_RETURNED);
}

// One name of a strand assignment that holds a proxy has had its member
// assigned: the member's handle takes the name's place in the targets,
// where the strand assignment leaves it alone, and the step goes on.
[[noreturn]] void strandanswer() {
    W v = waitanswer();
    si_drop(&v);
    W* f = sitop();
    int state = int(f[IR_STATE]);
    UW i = UW(f[IR_SLOT]);
    ProtectedLocal h;
    protpush(&h, si_ref(f[IR_HANDLE]));
    si_pop();
    pocketunshare(&reg(REG_LEFT).pocket);
    W* t = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)));
    si_drop(&t[i]);
    t[i] = h.pocket;
    h.pocket = 0;
    protdrop(&h);
    statejump(state);
}

// The member of a name in the strand of a modified assignment has given its
// value: the modifying function takes it and the name's item of the
// assigned value, and the member is assigned the result.
[[noreturn]] void strandgetanswer() {
    ProtectedLocal k[2];   // the proxy, its value
    int i;
    int state = proxyanswer(k, &i);
    ProtectedLocal held[4];   // the function register, the targets, the assigned value, its item
    protpushn(held, 4);
    held[0].pocket = fnreg();
    fnreg() = 0;
    held[1].pocket = reg(REG_LEFT).pocket;
    held[2].pocket = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = RegisterSlot{};
    reg(REG_RIGHT) = RegisterSlot{};
    W* b = P(held[2].pocket);
    acc_item(&held[3].pocket, b, pocketcount(b) == 1 ? 0 : UW(i));
    W m = modifierof(held[0].pocket);
    bool fills = false;
    if (!isref(m)) {
        W z = applyprim(m, k[1].pocket, held[3].pocket, &fills);
        // the result goes to the newer local, which the request drops first
        si_drop(&k[1].pocket);
        k[1].pocket = k[0].pocket;
        k[0].pocket = z;
    }
    fnreg() = held[0].pocket;
    reg(REG_LEFT).pocket = held[1].pocket;
    reg(REG_RIGHT).pocket = held[2].pocket;
    held[0].pocket = held[1].pocket = held[2].pocket = 0;
    if (isref(m)) {
        // a function value runs as a call of its own, the step waiting for
        // it in a request frame as for iEvaluate
        waitframe(k[0].pocket, i, state);
        W x = k[1].pocket, y = held[3].pocket;
        k[1].pocket = held[3].pocket = 0;
        prot_cutback(&k[1]);   // the frame holds the proxy
        ProtectedLocal fk[3];   // y, x, f
        protpushn(fk, 3);
        fk[2].pocket = si_ref(modifierof(sitop()[IR_FN]));
        fk[1].pocket = x;
        fk[0].pocket = y;
        requestapply(fk, PH_STRANDMODIFIED);
    }
    prot_cutback(&held[3]);
    if (fills) {
        // so does a primitive whose result's instances are to be made
        waitframe(k[1].pocket, i, state);
        W z = k[0].pocket;
        k[0].pocket = 0;
        prot_cutback(&k[1]);   // the frame holds the proxy
        fillsrequest(z, PH_STRANDMODIFIED);
    }
    assignable(k[0].pocket);
    waitrequest(&k[1], &k[0], i, state, PH_STRAND);
}

// The modifying function of a strand's member has returned (or the
// instances in a primitive's result are made): the member is assigned its
// result.
[[noreturn]] void strandmodified() {
    ProtectedLocal k[2];   // the proxy, the result
    int i;
    int state = proxyanswer(k, &i);
    std::swap(k[0].pocket, k[1].pocket);   // the request drops the value first
    assignable(k[0].pocket);
    waitrequest(&k[1], &k[0], i, state, PH_STRAND);
}

// The proxy held by the name that the selective assignment's reference l
// selects from, or 0 when there is none.
W selectedproxy(W l) {
    if (!isselref(l)) return 0;
    W t = P(l)[SR_TARGET];
    if (!isref(t) || pkind(P(t)) != PK_SYMBOL || symclass(P(t)) != NC_VAR) return 0;
    W v = symget(P(t));
    // (p[i])←v: the bracket selected from the value the proxy keeps
    return isolate_isproxy(v) && ((kindword(P(l)) & SRF_SELECTIVE) || P(v)[PX_HELD]) ? v : 0;
}

// The member's value for an indexed assignment in parentheses through the
// name holding the proxy is in: the proxy keeps it, and the bracket selects
// from it.
[[noreturn]] void targetanswer() {
    ProtectedLocal k[2];   // the proxy, its value
    int state = proxyanswer(k);
    holdvalue(k);
    prot_cutback(&k[1]);
    statejump(state);
}

// The function register's modified assignment as its record: an idiom's
// code becomes the record of the function it modifies by (↓⍨ for V↓⍨←N).
void modrecordreg() {
    W f = fnreg();
    if (isref(f)) return;
    ProtectedLocal item;   // the item pending left of the assignment
    protpush(&item, itemreg());
    fnreg() = 0;
    if (f == IDIOM_DROPASSIGN) {
        W* d = mkderived(CODE_COMMUTE);
        d[DR_LEFT] = CODE_DROP;
        itemreg() = A(d);
    } else {
        itemreg() = modifierof(f);
    }
    fnreg() = modassignrecord();
    itemreg() = item.pocket;
    item.pocket = 0;
    protdrop(&item);
}

// The modified assignment through a selection that the request frame on
// top waits for has ended: the member is assigned the value of the name
// the selection referred to, under the request frame, the registers as an
// assignment's with its value B in the right register.
[[noreturn]] void selmodified() {
    W* f = sitop();
    ProtectedLocal k[2];   // the name's value, the proxy
    protpushn(k, 2);
    std::swap(k[1].pocket, f[IR_PROXY]);
    k[0].pocket = si_ref(symget(P(f[IR_MEMBER])));
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    std::swap(reg(REG_RIGHT).pocket, f[IR_RIGHT]);
    assignmode = int32_t(f[IR_ASSIGN]);
    execflags[XF_NEEDRESULT] = uint8_t(f[IR_WANT]);
    si_pop();
    waitrequest(&k[1], &k[0], 0, 0, PH_ASSIGNED);
}

// A modified assignment through a selection of a name that holds a proxy
// ((2↑p)+←v): the member's value in *value is modified as a variable's
// would be, in a name of its own that the selection now refers to, and the
// member is assigned the result under the request frame.  A function value
// that modifies is called through the executor as any call is (it may wait
// for another thread, or suspend): a request frame waits below the
// assignment's until it ends.  Protected locals, the value the newer, both
// dropped here.
[[noreturn]] void selmodify(ProtectedLocal* proxy, ProtectedLocal* value) {
    W* node = sym_newnode(u"", 0, 0);
    node[SYM_VALUE] = value->pocket;
    symsetclass(node, NC_VAR);
    value->pocket = A(node);
    pocketunshare(&reg(REG_LEFT).pocket);
    W* ref = P(reg(REG_LEFT).pocket);
    si_drop(&ref[SR_TARGET]);
    ref[SR_TARGET] = si_ref(value->pocket);
    modrecordreg();
    W* f = requestframe();
    f[IR_HANDLE] = si_ref(P(proxy->pocket)[PX_HANDLE]);
    f[IR_PROXY] = si_ref(proxy->pocket);
    f[IR_MEMBER] = si_ref(value->pocket);
    f[IR_RIGHT] = si_ref(reg(REG_RIGHT).pocket);
    f[IR_ASSIGN] = assignmode;
    f[IR_PHASE] = PH_SELMODIFIED;
    prot_cutback(proxy);
    execflags[XF_NEEDRESULT] = 0;
    modassignop();
    // the function was not called, or has returned at once (a primitive)
    selmodified();
}

// The member's value for a modified assignment through a selection is in.
[[noreturn]] void selmodifyanswer() {
    ProtectedLocal k[2];   // the proxy, its value
    proxyanswer(k);
    std::swap(k[0].pocket, k[1].pocket);   // the request drops the value first
    selmodify(&k[1], &k[0]);
}

// The modifying function of a member named by itself has returned, or the
// fills of a modifying primitive's result are made: the member is assigned
// the result (through an array of namespaces when the frame holds the item
// of the value assigned through it).
[[noreturn]] void modifiedanswer() {
    ProtectedLocal z;
    protpush(&z, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    if (!isref(z.pocket)) fail(ERR_VALUE, 0, 10);
    assignable(z.pocket);
    setrequest(&z, sitop()[IR_ITEMS] ? PH_DISTSET : PH_SET);
}

// The position in the strand of targets t of the first name that holds a
// proxy, or -1 when none does.
W strandproxy(W* t) {
    const W* names = static_cast<const W*>(pdata(t));
    for (UW i = 0, n = pocketcount(t); i < n; i++) {
        W k = names[i];
        if (isref(k) && pkind(P(k)) == PK_SYMBOL && !oofieldof(P(k)) && symclass(P(k)) == NC_VAR &&
            isolate_isproxy(symget(P(k))))
            return W(i);
    }
    return -1;
}

// iEvaluate of the proxy's namespace, asked at once for the member's value,
// or told to assign *value (a protected local's, when given): its result, a
// new reference.
W proxycall(W proxy, const W* value) {
    ProtectedLocal k[3];   // the proxy, the handle, the argument
    protpushn(k, 3);
    k[0].pocket = si_ref(proxy);
    k[1].pocket = si_ref(P(proxy)[PX_HANDLE]);
    W* const more[] = {const_cast<W*>(value), nullptr};
    W* const none[] = {nullptr};
    k[2].pocket = A(requestvector(&k[1].pocket, RQ_VALUE, 0, value ? more : none));
    W fn = evaluatefn(&k[0].pocket);
    // the call takes the function and result registers: the step that asked
    // (the proxy may be in its result register) has them back
    ProtectedLocal held[2];
    protpushn(held, 2);
    held[0].pocket = fnreg();
    fnreg() = 0;
    held[1].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    W z = applyfnvalue(fn, 0, k[2].pocket);
    fnreg() = held[0].pocket;
    reg(REG_RESULT).pocket = held[1].pocket;
    held[0].pocket = held[1].pocket = 0;
    prot_cutback(&k[2]);
    return z;
}

// A proxy's value, fetched where it is needed: kept in the proxy (its
// value word) until the next fetch, which asks again.
W proxyfetch(W* slot, int, int need) {
    if (!need) return VREF_LEAVE;
    W v = proxycall(*slot, nullptr);
    W* px = P(*slot);
    W old = px[VR_VALUE];
    px[VR_VALUE] = v;
    px[PX_HELD] = 0;
    if (isref(old)) _relpref(&old);
    return v;
}

}  // namespace

void isolate_assignthrough(W proxy, const W* value) {
    W z = proxycall(proxy, value);
    si_drop(&z);
}

void isolate_setthrough(W proxy) {
    assignable(reg(REG_RIGHT).pocket);
    ProtectedLocal value;
    protpush(&value, si_ref(reg(REG_RIGHT).pocket));
    isolate_assignthrough(proxy, &value.pocket);
    protdrop(&value);
}

void isolates_init() { vreffetch[VR_ISOLATE] = proxyfetch; }

bool isolate_setlater;

void isolate_awaittarget(int state) {
    W v = reg(REG_RESULT).pocket;
    if (!isref(v) || pkind(P(v)) != PK_SYMBOL || symclass(P(v)) != NC_VAR) return;
    W px = symget(P(v));
    if (!isolate_isproxy(px) || P(px)[PX_HELD]) return;
    ProtectedLocal proxy;
    protpush(&proxy, si_ref(px));
    waitrequest(&proxy, nullptr, 0, state, PH_TARGET);
}

W isolate_heldvalue(W v) { return isolate_isproxy(v) && P(v)[PX_HELD] ? P(v)[VR_VALUE] : 0; }

W isolate_selectedvalue(W proxy) {
    if (!isolate_isproxy(proxy) || !P(proxy)[PX_HELD]) return 0;
    P(proxy)[PX_HELD] = 0;
    return P(proxy)[VR_VALUE];
}

void isolate_assignrequest(ProtectedLocal* proxy, ProtectedLocal* value) {
    assignable(value->pocket);
    waitrequest(proxy, value, 0, 0, PH_ASSIGNED);
}

void isolate_await(int a, int b, int state) {
    for (int k : {a, b})
        if (isolate_isproxy(reg(k).pocket)) fetchrequest(k, state);
}

void isolate_awaitcontrol() {
    if (!isolate_holdsproxy(reg(REG_RESULT).pocket)) return;
    readpos()++;
    isolate_awaitdeep(REG_RESULT, PS_RETURNED);
}

void isolate_awaitoperand(W op) {
    constexpr W CODE_EACHOP = 71;
    if (op != CODE_EACHOP) isolate_awaitdeep(REG_RESULT, PS_RETURNED);
}

bool isolate_holdsproxy(W v) { return isolate_isproxy(v) || innerproxy(v); }

void isolate_awaitdeep(int k, int state) {
    isolate_await(k, k, state);
    if (W px = innerproxy(reg(k).pocket)) {
        ProtectedLocal proxy;
        protpush(&proxy, si_ref(px));
        waitrequest(&proxy, nullptr, k, state, PH_INNER);
    }
}

void isolate_awaitargs(int state) {
    // Assignment stores a proxy as it is (a system variable, or the elements
    // an indexed or selective assignment picks, take its value), and defined
    // functions and dfns take proxies as their arguments: their values are
    // asked where they are used.
    W f = fnreg();
    if (f == CODE_ASSIGN) {
        W l = reg(REG_LEFT).pocket;
        uint32_t cls = isref(l) && pkind(P(l)) == PK_SYMBOL ? symclass(P(l)) : NC_UNDEF;
        if (isselref(l)) {
            isolate_await(REG_RIGHT, REG_RIGHT, state);
            // a selective assignment through a name holding a proxy: the
            // member is assigned under the request frame
            isolate_setlater = selectedproxy(l);
        }
        if (cls == NC_SYS) isolate_awaitdeep(REG_RIGHT, state);
        // A strand whose names hold proxies: each such member is assigned
        // its item in turn, once every target is known to take its item.
        if (isref(l) && pkind(P(l)) == PK_NESTED && !isfunctionvalue(reg(REG_RIGHT).pocket)) {
            W i = strandproxy(P(l));
            if (i < 0) return;
            strandcheck();
            isolate_awaitdeep(REG_RIGHT, state);   // the members take values, not proxies
            W* v = P(reg(REG_RIGHT).pocket);
            ProtectedLocal got[2];   // the item, the proxy
            protpushn(got, 2);
            if (isarray(v)) acc_item(&got[0].pocket, v, pocketcount(v) == 1 ? 0 : UW(i));
            else got[0].pocket = si_ref(reg(REG_RIGHT).pocket);
            got[1].pocket = si_ref(symget(P(static_cast<const W*>(pdata(P(l)))[i])));
            assignable(got[0].pocket);
            waitrequest(&got[1], &got[0], int(i), state, PH_STRAND);
        }
        // A name that holds a proxy: the member it stands for is assigned.
        if (cls == NC_VAR && isolate_isproxy(symget(P(l))) && !isfunctionvalue(reg(REG_RIGHT).pocket)) {
            isolate_awaitdeep(REG_RIGHT, state);   // the member takes values, not proxies
            ProtectedLocal got[2];   // the value, the proxy
            protpushn(got, 2);
            got[0].pocket = si_ref(reg(REG_RIGHT).pocket);
            got[1].pocket = si_ref(symget(P(l)));
            waitrequest(&got[1], &got[0], 0, 0, PH_ASSIGNED);
        }
        return;
    }
    if (modifierof(f)) {
        // A modified assignment modifies by values: B's proxies are asked
        // for first.
        isolate_awaitdeep(REG_RIGHT, state);
        W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
        // (p q) f←B through names holding proxies: each such member is
        // asked for its value, then assigned, in turn
        if (isref(l) && pkind(P(l)) == PK_NESTED && isref(r) && isarray(P(r))) {
            W i = strandproxy(P(l));
            if (i < 0) return;
            modstrandcheck(l, r);
            ProtectedLocal proxy;
            protpush(&proxy, si_ref(symget(P(static_cast<const W*>(pdata(P(l)))[i]))));
            waitrequest(&proxy, nullptr, int(i), state, PH_STRANDGET);
        }
        // (2↑p) f←B: the member's value that the selection was made from
        // is modified, asked for once more only when none is kept
        if (W px = selectedproxy(l)) {
            ProtectedLocal k[2];   // the value, the proxy
            protpushn(k, 2);
            k[1].pocket = si_ref(px);
            if (W held = isolate_selectedvalue(px)) {
                k[0].pocket = si_ref(held);
                selmodify(&k[1], &k[0]);
            }
            protdrop(&k[0]);
            waitrequest(&k[1], nullptr, 0, state, PH_SELMODIFY);
        }
        return;
    }
    if (isref(f) && (pkind(P(f)) == PK_FUNCTION || hastag(P(f), TAG_DFN))) return;
    // A primitive, a derived function or an operator has every proxy of its
    // arguments asked for first, also those inside arrays, and so has a
    // derived function an operand that a proxy is.
    isolate_awaitdeep(REG_LEFT, state);
    isolate_awaitdeep(REG_RIGHT, state);
    // a selection of a selective assignment through a name holding a proxy
    // is made from the member's value
    W r = reg(REG_RIGHT).pocket;
    if (isselref(r) && isolate_isproxy(P(r)[SR_VALUE])) {
        ProtectedLocal proxy;
        protpush(&proxy, si_ref(P(r)[SR_VALUE]));
        waitrequest(&proxy, nullptr, REG_RIGHT, state, PH_SELECT);
    }
    if (isref(f) && pkind(P(f)) == PK_DERIVED)
        for (int w : {DR_LEFT, DR_RIGHT})
            if (isolate_isproxy(P(f)[w])) {
                ProtectedLocal proxy;
                protpush(&proxy, si_ref(P(f)[w]));
                waitrequest(&proxy, nullptr, w, state, PH_OPERAND);
            }
}

bool isolate_proxies;

void isolate_fetchregs(int a, int b) {
    for (int k : {a, b})
        if (isolate_isproxy(reg(k).pocket)) vref_resolve(&reg(k).pocket);
}

bool isolate_assigned(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1 || pocketcount(P(v)) != 2) return false;
    W iso = static_cast<W*>(pdata(P(v)))[0];
    W* ns = isnsref(iso) ? nsderef(P(iso)) : nullptr;
    return ns && isnamespace(ns) && (ns[NS_FLAGS] & NSF_ISOLATE);
}

void isolate_distset(ProtectedLocal* got, ProtectedLocal* name, W spaces, UW index) {
    // The value's items go to the namespaces of the array as (A B)←V gives
    // them to names: one item to every one, or one each.  A modified
    // assignment asks each isolate for the member's value first.
    W fn = fnreg(), v = reg(REG_RIGHT).pocket;
    W f = modifierof(fn);
    if ((fn != CODE_ASSIGN && !f) || !v) fail(ERR_NONCE, 0, 15);
    if (rightproxy()) {
        // the members take values, not proxies
        ProtectedLocal keep;
        protpush(&keep, si_ref(spaces));
        membervalue(PH_DISTVALUE, got, name, &keep, index);
    }
    assignable(v);
    W* t = P(spaces);
    W* a = P(v);
    if (f && isarray(a) && prank(a) > 1) fail(ERR_RANK, 0, 16);
    UW m = isarray(a) ? pocketcount(a) : 1;
    if (m != 1 || (isarray(a) && prank(a) > 1)) {
        if (prank(a) != prank(t)) fail(ERR_RANK, 0, 16);
        for (uint32_t k = 0; k < prank(t); k++)
            if (pshape(a)[k] != pshape(t)[k]) fail(ERR_LENGTH, 0, 17);
    }
    UW at = m == 1 ? 0 : index;
    makehandle(got, name);
    si_pushctx(0);
    W* fr = requestframe();
    fr[IR_HANDLE] = si_ref(got->pocket);
    fr[IR_ITEMS] = 0;
    setmodifier(fr, f);
    protdrop(name);
    protdrop(got);
    ProtectedLocal value;
    protpush(&value);
    if (isarray(P(assigned()))) acc_item(&value.pocket, P(assigned()), at);
    else value.pocket = si_ref(assigned());
    if (f) {
        // the item waits in the frame for the member's value
        sitop()[IR_ITEMS] = value.pocket;
        value.pocket = 0;
        protdrop(&value);
        W* const none[] = {nullptr};
        evaluatearg(RQ_VALUE, 0, none);
        request(0, PH_DISTMODIFY);
    }
    W* const more[] = {&value.pocket, nullptr};
    evaluatearg(RQ_VALUE, 0, more);
    protdrop(&value);
    request(0, PH_DISTSET);
}

void isolateop(int resume, W code) {
    if (!resume) {
        // A function standing for an isolate's member: iEvaluate is called
        // with its handle, its bits, ⍵ and ⍺.
        ProtectedLocal args[2];
        protpushn(args, 2);
        args[0].pocket = reg(REG_RIGHT).pocket;
        args[1].pocket = reg(REG_LEFT).pocket;
        reg(REG_RIGHT) = RegisterSlot{};
        reg(REG_LEFT) = RegisterSlot{};
        W* f = requestframe();
        f[IR_HANDLE] = si_ref(P(fnreg())[DR_LEFT]);
        W* const more[] = {&args[0].pocket, &args[1].pocket, nullptr};
        evaluatearg(RQ_CALL, int32_t(pock_intat(P(P(fnreg())[DR_RIGHT]), 0, 0)), more);
        protdrop(&args[0]);
        protdrop(&args[1]);
        request(0, PH_CALL);
    }
    W* f = sitop();
    switch (f[IR_PHASE]) {
    case PH_SYNTAX: {
        W kind, bits;
        syntaxanswer(&kind, &bits);
        // A variable: a proxy stands for it, its value asked for where it
        // is used; read through an array of namespaces it is asked at once,
        // and the walk through the array goes on with the value.
        if (kind == IS_VALUE) {
            slotrelease(&reg(REG_RESULT).pocket);
            ProtectedLocal px;
            protpush(&px, A(vref_new(PX_WORDS, VR_ISOLATE)));
            P(px.pocket)[PX_HANDLE] = si_ref(sitop()[IR_HANDLE]);
            P(px.pocket)[PX_SPACE] = si_ref(curns()[NS_SELF]);
            finish();
            reg(REG_RESULT).pocket = px.pocket;
            px.pocket = 0;
            protdrop(&px);
            isolate_proxies = true;
            execflags[XF_RESITEM] = 1;
            if (distpending()) isolate_await(REG_RESULT, REG_RESULT, PS_RETURNED);
            statejump(PS_VALUE);
        }
        if (kind != IS_FUNCTION) fail(ERR_DOMAIN, 0, 5);
        if (!(bits & IS_CALLABLE)) {
            // iEvaluate hears of the call it cannot take, then the step fails.
            W* const none[] = {nullptr};
            evaluatearg(RQ_CALL, int32_t(bits), none);
            request(0, PH_NOTICE);
        }
        ProtectedLocal fn;
        protpush(&fn, A(mkint(int32_t(bits))));
        W* d = mkderived(CODE_ISOLATEFN);
        kindword(d) |= DR_CLOSED;
        d[DR_RIGHT] = fn.pocket;
        d[DR_LEFT] = si_ref(sitop()[IR_HANDLE]);
        fn.pocket = A(d);
        slotrelease(&reg(REG_RESULT).pocket);
        finish();
        itemreg() = fn.pocket;
        fn.pocket = 0;
        protdrop(&fn);
        if (distpending()) opdistdot(1, MK_DISTSEG);
        statejump(PS_FUNCTION);
    }
    case PH_NOTICE:
        slotrelease(&reg(REG_RESULT).pocket);
        finish();
        fail(ERR_SYNTAX, 0, 6);
    case PH_SET: {
        // The assignment is made: its value goes on as an assignment's does.
        slotrelease(&reg(REG_RESULT).pocket);
        finish();
        si_drop(&fnreg());   // the arrow, or the modified assignment's record
        execflags[XF_TARGET] = 0;
        W v = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = RegisterSlot{};
        // A whole statement whose value nothing takes shows nothing, as an
        // assignment is shy.
        if (stmtstart(readpos()) && !stmtvaluewanted(readpos())) {
            si_drop(&v);
            statejump(PS_READ);
        }
        reg(REG_RESULT).pocket = v;
        execflags[XF_RESITEM] = 1;
        statejump(PS_VALUE);
    }
    case PH_DISTSET: {
        // One namespace of the array is assigned: its handle stands for the
        // name the strand assignment then leaves alone, and the next
        // namespace is read.
        slotrelease(&reg(REG_RESULT).pocket);
        W h = si_ref(f[IR_HANDLE]);
        finish();
        reg(REG_RESULT).pocket = h;
        opdistdot(1, MK_DISTSEG);
    }
    case PH_MODIFY:
    case PH_DISTMODIFY:
        modifyanswer(f[IR_PHASE] == PH_DISTMODIFY);
    case PH_INDEX:
        indexanswer();
    case PH_FETCH:
        fetchanswer();
    case PH_ASSIGNED:
        assignanswer();
    case PH_INNER:
        inneranswer();
    case PH_OPERAND:
        operandanswer();
    case PH_SELECT:
        selectanswer();
    case PH_TARGET:
        targetanswer();
    case PH_STRAND:
        strandanswer();
    case PH_STRANDGET:
        strandgetanswer();
    case PH_MODIFIED:
        modifiedanswer();
    case PH_STRANDMODIFIED:
        strandmodified();
    case PH_SELMODIFY:
        selmodifyanswer();
    case PH_SELMODIFIED:
        selmodified();
    case PH_EACH:
        eachanswer();
    case PH_MEMBERVALUE: {
        ProtectedLocal k[5];
        UW index;
        membervalueanswer(k, &index);
        if (rightproxy()) membervalue(PH_MEMBERVALUE, &k[4], &k[3], &k[2], 0);
        memberrequest(&k[4], &k[3], &k[2], 1);
    }
    case PH_DISTVALUE: {
        ProtectedLocal k[5];
        UW index;
        membervalueanswer(k, &index);
        if (rightproxy()) membervalue(PH_DISTVALUE, &k[4], &k[3], &k[2], index);
        W spaces = k[2].pocket;   // the walk's frame holds it too
        prot_cutback(&k[2]);
        isolate_distset(&k[4], &k[3], spaces, index);
    }
    case PH_CALL:
        execflags[XF_NEEDRESULT] = uint8_t(f[IR_WANT]);
        si_pop();
        return;
    default:
        aplerror(ERR_NONCE, 0, 0, "isolates", int(code));
    }
}
