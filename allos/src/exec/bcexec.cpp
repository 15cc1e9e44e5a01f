// The bytecode interpreter: a compiled call's frame, the instruction loop,
// calls out through the executor and back, returns, and the safe points at
// backward jumps and tail calls.
#include "exec/bcexec.h"

#include <algorithm>
#include <cstring>

#include "exec/apply.h"
#include "exec/bccomp.h"
#include "exec/bcformat.h"
#include "exec/bind.h"
#include "exec/csrun.h"
#include "exec/ctrl.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/names.h"
#include "exec/token.h"
#include "exec/parse.h"
#include "exec/quickline.h"
#include "exec/tokenise.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "sysfns/isolates.h"
#include "sysfns/perfmon.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/guard.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/util.h"
#include "structural/iass.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/index.h"
#include "sysfns/quadcons.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int REG_SCRATCH = 5;                // the executor's scratch register
constexpr int MSG_UNDEFINED = 85, MSG_NAMECLASS = 677, MSG_STALE = 678;

// Frame words before the slots, and the words after them (from word 14 + slots).
enum : int { BW_ITEM = 8, BW_LOP = 10, BW_ROP = 11, BW_LEFT = 12, BW_RIGHT = 13, BW_SLOTS = 14 };
enum : int { BX_TOKOFF = 0, BX_MARKER, BX_ERRPOS, BX_ENTRY, BX_MASK, BX_FLAGS, BX_USLOTS = BX_FLAGS + 3 };
constexpr W BM_FRAME = 1, BM_FLAG4 = 1 << 8, BM_SWAPPED = 1 << 9, BM_FLAG0 = 1 << 10, BM_INLINE = 1 << 11;
// The call bound its locals by name: their localisation frames lie below;
// a dfn binds each at its first store (BM_BINDSTORE).
constexpr W BM_BYNAME = 1 << 12, BM_BINDSTORE = 1 << 13;

W* slots(W* f) { return f + BW_SLOTS; }
W* extra(W* f) { return f + BW_SLOTS + (f[4] - 9); }

uint32_t* codebase() { return static_cast<uint32_t*>(pdata(P(reg(REG_LINE).pocket))); }
W posword() { return W(reinterpret_cast<uint32_t*>(readpos()) - codebase()); }
void setpos(W i) { readpos() = reinterpret_cast<uint8_t*>(codebase() + i); }

// The instruction being run: an error it raises itself is placed there.
W here;

// The tokoff word at or after word k of the running code that places the
// construct there (the one whose instruction raised an error, or the
// next), or -1.
W tokoffword(W k) {
    const uint32_t* cb = codebase();
    W n = W(pocketcount(P(reg(REG_LINE).pocket)));
    for (; k >= 0 && k < n; k++) {
        uint32_t op = bc_op(cb[k]);
        if (op == BCO_TOKOFF) return k;
        if (op == BCO_TARGET || op == BCO_LOCALS) break;
    }
    return -1;
}

// An error of the instruction at here: the read position rests there and
// the error position (which ⎕DM reads) on its tokoff, where the frame then
// stops.
void placeerror() {
    if (W k = tokoffword(here); k >= 0) {
        setpos(k);
        errpos() = W(readpos() - linebase());
    }
    setpos(here);
}

[[noreturn]] void fail(uint32_t en, int line) {
    placeerror();
    aplerror(en, 0, 0, "bcexec", line);
}

bool isdfnrec(W* fn) { return fn && hastag(fn, TAG_DFN); }

// Empty a reference word; a pocket held elsewhere too only loses a count
// (the usual case on a call's way out, without the call of a release).
inline void drop(W& w) {
    if (isref(w) && pcount(P(w)) > 1) pcount(P(w))--;
    else if (isref(w)) _relpref(&w);
    w = 0;
}

// ---- localised system variables -------------------------------------------------------------

// Save (into the first slots) or give back the variables of the frame at the head.
void localise(uint32_t mask) {
    if (!mask) return;
    for (int k = 0, j = 0; k < 27; k++) {
        if (!(mask >> k & 1)) continue;
        if (k == SV_QUAD || k == SV_QUOTEQUAD) fail(ERR_SYNTAX, __LINE__);
        W* vs = quadvarslot(k);
        slots(sitop())[j++] = vs ? si_ref(*vs) : 0;
    }
}

void restore() {
    uint32_t mask = uint32_t(extra(sitop())[BX_MASK]);
    if (!mask) return;
    for (int k = 0, j = 0; k < 27; k++) {
        if (!(mask >> k & 1)) continue;
        W* vs = quadvarslot_write(k);   // may allocate: the frame is read afterwards
        W& saved = slots(sitop())[j++];
        if (!vs) continue;
        W old = *vs;
        *vs = saved;
        saved = 0;
        if (isref(old)) _relpref(&old);
    }
}

// A thread switch exchanges the saved and the current values.
void swaplocals(W* f) {
    uint32_t mask = uint32_t(extra(f)[BX_MASK]);
    for (int k = 0, j = 0; k < 27; k++) {
        if (!(mask >> k & 1)) continue;
        W* vs = quadvarslot_try(k);
        W& saved = slots(f)[j++];
        if (vs) std::swap(*vs, saved);
    }
    extra(f)[BX_MARKER] ^= BM_SWAPPED;
}

// ---- the frame ------------------------------------------------------------------------------

// Frames of compiled calls that ended, kept for the next calls: a call that
// finds one with its number of slots and room for its loop slots allocates
// and clears nothing.  A chain through the frames' link words from a root
// word, so that the heap moves them; the newest frame's marker word counts
// the chain, which holds at most SPAREMAX.  Their reference words are empty.
constexpr int SE_BCSPARE = 67;
constexpr W SPAREMAX = 32;

W* newframe(W s, W u) {
    W n = BW_SLOTS + s + BX_USLOTS + u;
    W spare = stateentry(SE_BCSPARE);
    if (isref(spare) && P(spare)[4] == s + 9 && pwords(P(spare)) >= n) {
        W* f = P(spare);
        stateentry(SE_BCSPARE) = f[F_LINK];
        f[F_LINK] = 0;
        for (W* x = extra(f) + BX_USLOTS; u > 0; u--) *x++ = 0;
        return f;
    }
    W* f = getspace(n);
    pcount(f) = 1;
    kindword(f) = TAG_BYTECODE;
    std::memset(f + 3, 0, (n - 3) * sizeof(W));
    f[4] = s + 9;
    return f;
}

// The frame f, unlinked, ends: kept as a spare when nothing else holds it.
void framedies(W* f) {
    if (pcount(f) != 1) return si_release(f);
    // bcpop has emptied the caller's words; the others are the function,
    // the operands and the slots (the spare word and the parked registers
    // are empty but for a thread switch or an error).
    if (f[7] | f[BW_LEFT] | f[BW_RIGHT])
        for (W i : {W(7), W(BW_LEFT), W(BW_RIGHT)}) drop(f[i]);
    for (W i = BC_FN; i <= BW_ROP; i++) drop(f[i]);
    for (W i = BW_SLOTS; i < 5 + f[4]; i++) drop(f[i]);
    W spare = stateentry(SE_BCSPARE);
    W kept = isref(spare) ? extra(P(spare))[BX_MARKER] : 0;
    if (kept >= SPAREMAX) return freespace(f);
    f[F_LINK] = spare;
    extra(f)[BX_MARKER] = kept + 1;
    stateentry(SE_BCSPARE) = A(f);
}

// Push the frame for the function in the function register (its bytecode
// checked) and start at its entry; inl: the caller is compiled code;
// monadic: the call has no left argument; bound: its header is bound already.
void pushframe(bool inl, bool monadic, bool bound = false) {
    W* fn = P(fnreg());
    bool dfn = isdfnrec(fn);
    W entry = dfn ? fn[DF_BCENTRY] : 1;
    const uint32_t* c = static_cast<const uint32_t*>(pdata(P(dfn ? fn[DF_BYTECODE] : fn[FP_BYTECODE])));
    uint32_t mask = c[entry] >> 5;
    W s = bc_value(c[entry + 1]), u = bc_value(c[entry + 2]);
    // Its header's names bound as the tokens' call binds them, the
    // arguments taken from their registers.
    bool byname = bc_reg(c[entry + 1]) & BC_BYNAME;
    if (byname && !dfn && !bound) si_bindheader();
    W* f = newframe(s, u);   // may move pockets: everything is read afresh below
    kindword(f) = (kindword(f) & ~FFK_MONADIC) | (monadic ? FFK_MONADIC : 0);
    W* x = f + BW_SLOTS + s;
    RegisterSlot& line = reg(REG_LINE);
    f[BC_LINE] = line.pocket;
    f[BC_NAMES] = symvecreg();
    x[BX_TOKOFF] = isref(line.pocket) ? W(readpos() - linebase()) : 0;
    x[BX_MARKER] = BM_FRAME | (execflags[XF_TARGET] ? BM_FLAG4 : 0) | (execflags[XF_NEEDRESULT] == 1 ? BM_FLAG0 : 0) |
                   (inl ? BM_INLINE : 0) | (byname ? BM_BYNAME : 0) |
                   (byname && dfn ? BM_BINDSTORE : 0);
    x[BX_ERRPOS] = errpos();
    x[BX_ENTRY] = entry;
    x[BX_MASK] = mask;
    saveflags(x + BX_FLAGS);
    f[BW_ITEM] = itemreg();
    itemreg() = 0;
    f[BC_FN] = fnreg();
    fnreg() = 0;
    si_link(f);
    fn = P(f[BC_FN]);
    // An operator's operands, this call's, as functions to apply.
    if (dfn && (fn[DF_FLAGS] & DFF_KIND) >= 4) {
        f[BW_LOP] = unwrapvalue(si_ref(fn[DF_LOPERAND]));
        f[BW_ROP] = unwrapvalue(si_ref(fn[DF_ROPERAND]));
    }
    line.pocket = si_ref(dfn ? fn[DF_BYTECODE] : fn[FP_BYTECODE]);
    line.cursor = 0;
    symvecreg() = si_ref(dfn ? fn[DF_SYMVEC] : fn[FP_SYMVEC]);
    execflags[XF_TARGET] = execflags[XF_TOFRAME] = 0;
    here = entry;   // a refused localisation is placed in the new code, not the caller's
    localise(mask);
    setpos(entry + 3);
}

// Pop the frame at the head: its system variables, the caller's line, names,
// read position, item, error position and flags come back.
void bcpop() {
    if (!(extra(sitop())[BX_MARKER] & BM_SWAPPED)) restore();
    W* f = sitop();
    W* x = extra(f);
    RegisterSlot& line = reg(REG_LINE);
    drop(line.pocket);
    drop(symvecreg());
    line.pocket = f[BC_LINE];
    symvecreg() = f[BC_NAMES];
    f[BC_LINE] = f[BC_NAMES] = 0;
    line.cursor = 0;
    readpos() = isref(line.pocket) ? linebase() + x[BX_TOKOFF] : nullptr;
    errpos() = x[BX_ERRPOS];
    drop(itemreg());
    itemreg() = f[BW_ITEM];
    f[BW_ITEM] = 0;
    restoreflags(x + BX_FLAGS, false);
    framedies(si_unlink());
}

// The localisation frames at the head go: the header's names, and those a
// called function sank below its own frame, get their values back.
void poplocals() {
    while (sitop() && pclass(sitop()) == FC_LOCALS) si_poplocals();
}

// ---- operands -------------------------------------------------------------------------------

RegisterSlot& regslot(uint32_t r) {
    static const int slotof[5] = {0, REG_LEFT, REG_RIGHT, REG_RESULT, REG_SCRATCH};
    return reg(slotof[r]);
}

// The symbol node of a non-local name, whose class must still be the one
// the compiler froze: SYNTAX ERROR naming it otherwise.
W* frozen(uint32_t kind, uint32_t i) {
    W* node = P(P(symvecreg())[3 + i]);
    uint32_t cls = symclass(node);
    W v = symget(node);
    bool ok;
    switch (kind) {
    case BCK_SYMVAL: case BCK_RAWSYM: ok = cls == NC_VAR || cls == NC_NS || cls == NC_OBJNS; break;
    case BCK_SYMFN: ok = cls == NC_FN && !isniladicfn(v); break;
    case BCK_SYMNILADIC: ok = cls == NC_FN && isniladicfn(v); break;
    default: ok = cls == NC_OP; break;
    }
    if (!ok) {
        char16_t name[2 + 256] = u": ";
        UW len = symnamelen(node) < 256 ? symnamelen(node) : 256;
        std::memcpy(name + 2, symname(node), len * sizeof(char16_t));
        name[2 + len] = 0;
        placeerror();
        // A local bound by name that has no value yet is undefined, as
        // for the tokens.
        if (cls == NC_UNDEF && si_localised(node)) aplerror(ERR_VALUE, MSG_UNDEFINED, 0, "bcexec", __LINE__, name + 2);
        aplerror(ERR_SYNTAX, MSG_NAMECLASS, 0, "bcexec", __LINE__, len ? name : u"");
    }
    return node;
}

// The word an operand names as a location (slots, symbol entries, operand
// words), or null.
W* location(uint32_t w) {
    uint32_t i = bc_index(w);
    switch (bc_kind(w)) {
    case BCK_SLOT: return &slots(sitop())[i];
    case BCK_LST: return &P(P(symvecreg())[3 + i])[SYM_VALUE];
    case BCK_RAWLST: return &P(symvecreg())[3 + i];
    case BCK_OPERAND: return &sitop()[BC_FN + i];
    default: return nullptr;
    }
}

// The value an operand names, with a reference for the caller (moved out of
// its location without the copy flag); 0 for an empty location.
W fetch(uint32_t w) {
    uint32_t i = bc_index(w);
    switch (bc_kind(w)) {
    case BCK_REG: {
        W* r = i == BCR_PFUN ? &fnreg() : &regslot(i).pocket;
        W v = *r;
        if (bc_copy(w)) return si_ref(v);
        *r = 0;
        return v;
    }
    case BCK_SYMVAL: case BCK_RAWSYM: {
        W* node = frozen(bc_kind(w), i);
        if (bc_kind(w) == BCK_RAWSYM) return si_ref(A(node));
        W v = symget(node);
        if (!isref(v)) fail(ERR_VALUE, __LINE__);
        return si_ref(v);
    }
    case BCK_SYMFN: case BCK_SYMNILADIC: case BCK_SYMOP1: case BCK_SYMOP2:
        return fnof(symget(frozen(bc_kind(w), i)));
    case BCK_CODE: return i;
    case BCK_PARENT: case BCK_ROOT: return nsvalue(bc_kind(w) == BCK_PARENT);
    case BCK_NAMEDCONST: return si_ref(i == 2 ? rootarea[RW_ZILDE] : 0);
    default: {
        W* at = location(w);
        W v = *at;
        if (bc_copy(w) || bc_kind(w) == BCK_LST || bc_kind(w) == BCK_RAWLST) return si_ref(v);
        *at = 0;
        return v;
    }
    }
}

// The symbol index of the name token that starts at byte p of the n token
// bytes b (a short name is its code byte, a long one the name code, the
// index and the suffix), or -1 for another token.
int32_t nameat(const uint8_t* b, W n, W p) {
    if (p < 0 || p >= n || b[p] < TK_NAME) return -1;
    if (b[p] == TK_NAME && p + 3 < n && b[p + 3] == TK_LONG) return int32_t(uint32_t(b[p + 1]) << 8 | b[p + 2]);
    return int32_t(b[p] - TK_NAME);
}

// The instruction at here (a load or a wrap) found its location empty.
// One that the compiler follows by the token it reads (a local that may be
// unassigned, a dfn's ⍺), perhaps after the token where its error is
// placed, fails as the tokens do: a name is reported undefined.  Any other
// fails at the next construct.
[[noreturn]] void unassigned() {
    const uint32_t* cb = codebase();
    W n = W(pocketcount(P(reg(REG_LINE).pocket))), last = here;
    while (last + 1 < n && last < here + 2 && bc_op(cb[last + 1]) == BCO_TOKOFF) last++;
    if (last > here) {
        W* fn = P(sitop()[BC_FN]);
        W src = isdfnrec(fn) ? fn[DF_CODE] : fn[FP_CODE];
        W* names = P(symvecreg());
        int32_t k = isref(src) ? nameat(reinterpret_cast<const uint8_t*>(P(src)), pwords(P(src)) * W(sizeof(W)),
                                        W(bc_value(cb[last])))
                               : -1;
        if (k >= 0 && UW(k) < symveccount(names) && isref(names[3 + k])) {
            placeerror();
            symundefined(P(names[3 + k]), "bcexec", __LINE__);
        }
    }
    fail(ERR_VALUE, __LINE__);
}

// Whether a load into register r that found nothing fails: only a value
// returned may be missing, and only when the compiler did not place the load
// at its token.
inline bool mustfill(uint32_t r) { return r != BCR_RSLT || bc_op(codebase()[here + 1]) == BCO_TOKOFF; }

// Register s takes value v, its cursor reset; what it held goes.
inline void setreg(RegisterSlot& s, W v) {
    W old = s.pocket;
    s = RegisterSlot{v, 0, 0};
    if (isref(old)) _relpref(&old);
}

void load(uint32_t w) {
    uint32_t r = bc_reg(w);
    // The common cases first: a slot or a constant into an argument or the
    // result register.
    uint32_t k = bc_kind(w);
    if ((k == BCK_SLOT || k == BCK_LST) && r >= BCR_LARG && r <= BCR_RSLT) {
        W& at = k == BCK_SLOT ? slots(sitop())[bc_index(w)] : P(P(symvecreg())[3 + bc_index(w)])[SYM_VALUE];
        W v = at;
        if (!v && mustfill(r)) unassigned();
        if (bc_copy(w) || k == BCK_LST) si_ref(v);
        else at = 0;
        setreg(regslot(r), v);
        return;
    }
    // ∇, ⍺⍺ or ⍵⍵ as the function to apply.
    if (k == BCK_OPERAND && r == BCR_PFUN) {
        W v = si_ref(sitop()[BC_FN + bc_index(w)]);
        if (!v) fail(ERR_VALUE, __LINE__);
        drop(fnreg());
        fnreg() = v;
        return;
    }
    // A value moved from one argument or result register to another.
    if (k == BCK_REG && !bc_copy(w) && r >= BCR_LARG && r <= BCR_RSLT && bc_index(w) >= BCR_LARG &&
        bc_index(w) <= BCR_RSLT) {
        RegisterSlot& from = regslot(bc_index(w));
        W v = from.pocket;
        if (!v && r != BCR_RSLT) fail(ERR_VALUE, __LINE__);
        from = RegisterSlot{};
        setreg(regslot(r), v);
        return;
    }
    if (r == BCR_NONE) {
        if (bc_kind(w) == BCK_REG && bc_index(w) >= BCR_LARG && bc_index(w) <= BCR_SCRATCH)
            slotrelease(&regslot(bc_index(w)).pocket);
        else if (W* at = location(w))
            si_drop(at);
        return;
    }
    W v = fetch(w);
    if (!v && mustfill(r)) unassigned();
    if (r == BCR_PFUN) {
        si_drop(&fnreg());
        fnreg() = v;
        return;
    }
    if (r >= BCR_LPFUN) {
        // An operand of the record that derv made.
        W f = fnreg();
        if (!isref(f) || pkind(P(f)) != PK_DERIVED) {
            if (isref(v)) _relpref(&v);
            fail(ERR_NONCE, __LINE__);
        }
        W& at = P(f)[r == BCR_LPFUN ? DR_LEFT : DR_RIGHT];
        W old = at;
        at = v;
        if (isref(old)) _relpref(&old);
        return;
    }
    setreg(regslot(r), v);
}

// A derived record of operator code op (0: the operator in the function
// register) into the function register; the loads that follow fill its operands.
void derv(W op) {
    W* r;
    if (!op) {
        op = fnreg();
        if (!isref(op)) fail(ERR_NONCE, __LINE__);
        fnreg() = 0;
        r = mkfnvalue(op);   // closed; the operator moves to its own word
        r[DR_OP] = r[DR_LEFT];
        r[DR_LEFT] = 0;
    } else {
        si_drop(&fnreg());
        r = mkderived(op);
        kindword(r) |= DR_CLOSED;
    }
    fnreg() = A(r);
}

// A nested dfn of kind kind (a function or an operator) into the function
// register: its body and names are the running function's, its code the
// running code from word entry; tokentry is its entry among the tokens.
W runningcode() {
    W* fn = P(sitop()[BC_FN]);
    return isdfnrec(fn) ? fn[DF_CODE] : fn[FP_CODE];
}
void optos(W entry, W kind, W tokentry) {
    W* fn = P(sitop()[BC_FN]);
    W depth = isdfnrec(fn) ? fn[DF_DEPTH] + 1 : 0;
    W* d = dfn_inline(tokentry, depth, kind, runningcode);
    d[DF_BYTECODE] = si_ref(reg(REG_LINE).pocket);
    d[DF_BCENTRY] = entry;
    si_drop(&fnreg());
    fnreg() = A(d);
}

void store(uint32_t w) {
    // A dfn's local bound by name becomes the call's as the tokens'
    // assignment makes it.
    if (bc_kind(w) == BCK_LST && (extra(sitop())[BX_MARKER] & BM_BINDSTORE))
        dfn_bindlocal(P(symvecreg())[3 + bc_index(w)]);
    uint32_t r = bc_reg(w);
    if (r >= BCR_LPFUN && r != BCR_PFUN) fail(ERR_NONCE, __LINE__);
    W* from = r == BCR_PFUN ? &fnreg() : &regslot(r).pocket;
    W v = *from;
    if (bc_copy(w)) si_ref(v);
    else if (r == BCR_PFUN) *from = 0;
    else regslot(r) = RegisterSlot{};
    // A name bound by name is assigned as the tokens assign it.
    if (bc_kind(w) == BCK_LST) return symset(P(P(symvecreg())[3 + bc_index(w)]), v, uint32_t(objclass(v, 1)));
    W* at = bc_kind(w) == BCK_SLOT ? &slots(sitop())[bc_index(w)] : location(w);
    W old = *at;
    *at = v;
    if (isref(old)) _relpref(&old);
}

// The value of strand item k of the right argument, a vector of n items or an
// array whose axes are all 1.
void velt(uint32_t i, uint32_t n) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(r)) fail(ERR_DOMAIN, __LINE__);
    if (pocketcount(r) == 1 && n > 1) {
        acc_item(&reg(REG_RESULT).pocket, r, 0);
        return;
    }
    if (prank(r) != 1) fail(ERR_RANK, __LINE__);
    if (pocketcount(r) != n) fail(ERR_LENGTH, __LINE__);
    acc_item(&reg(REG_RESULT).pocket, r, i);
}

// strand and its argument words from ip + 1: sized in one pass, filled in a
// second; the word after the last argument.
W strandof(W ip) {
    const uint32_t timed = monactive ? monstart(0, 0, MON_STRAND, 0, 0) : 0;
    W end = ip + 1;
    uint32_t bits = 0;
    UW n = 0;
    for (; bc_op(codebase()[end]) == BCO_ARGUMENT; end++) {
        uint32_t w = codebase()[end];
        W* at = location(w);
        W v = at ? *at : 0;
        bool own = !at;
        if (own) v = fetch(w | 1u << 8);
        if (!v) fail(ERR_VALUE, __LINE__);
        contribution(v, int(w >> 5 & 1), &bits, &n);
        if (own) si_drop(&v);
    }
    AccCursor dst{};
    RegisterSlot& z = reg(REG_SCRATCH);
    strandalloc(&dst, bits, n);
    for (W k = ip + 1; k < end; k++) {
        uint32_t w = codebase()[k];
        ProtectedLocal part;
        protpush(&part, fetch(w));
        appendpart(&dst, &part.pocket, int(w >> 5 & 1));
        protdrop(&part);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z.pocket;
    z = RegisterSlot{0, 0, 0};
    if (timed) monstop(timed);
    return end;
}

// bracketindex at ip: the value in the left register, the first index in
// the right one (empty when elided), the others named by the argument words
// that follow, last index first, each into an index-list frame as the
// executor's ";" leaves it.  The word after its tokoff.
W bracket(W ip) {
    W tok = ip + 1;
    while (bc_op(codebase()[tok]) == BCO_ARGUMENT) tok++;
    setpos(tok);
    errpos() = W(readpos() - linebase());
    for (W k = ip + 1; k < tok; k++) {
        uint32_t w = codebase()[k];
        ProtectedLocal item;
        protpush(&item, w == BCO_ARGUMENT ? 0 : fetch(w));
        W* f = getspace(5);
        pcount(f) = 1;
        kindword(f) = TAG_INDEXLIST;
        f[IL_ITEM] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
        si_link(f);
    }
    execflags[XF_TARGET] = 0;
    bracketindex();
    return tok + 1;
}

// wrap: the value of slot s becomes the value of a variable of no name,
// which the slot holds until unwrap and the left register names: the
// target of an indexed assignment, which stores into the value in place
// when nothing else holds it.  Released, the variable takes its value with
// it.
//
// With the copy flag, for a selective assignment: the value is the result
// register's (the local keeps its own), the variable waits in slot s, and
// the result register takes a selection reference to it.
void wrapname(uint32_t k);
void wrap(uint32_t w) {
    if (bc_kind(w) == BCK_RAWSYM) return wrapname(bc_index(w));
    uint32_t s = bc_index(w);
    bool selective = bc_copy(w);
    W& from = selective ? reg(REG_RESULT).pocket : slots(sitop())[s];
    if (!from) unassigned();
    // The variable the last wrap of the entry made, kept in its last slot,
    // serves again when nothing else holds it: one is made per call.
    auto cell = [] { return &slots(sitop())[sitop()[4] - 10]; };
    bool keep = bc_reg(w) & BC_WRAPCELL;
    W* node;
    if (keep && isref(*cell()) && pcount(P(*cell())) == 1 && pkind(P(*cell())) == PK_SYMBOL) {
        node = P(*cell());
        pcount(node)++;   // slot s's reference
    } else {
        node = sym_newnode(u"", 0, 0);
        if (keep) {
            W old = *cell();
            *cell() = si_ref(A(node));
            if (isref(old)) _relpref(&old);
        }
    }
    W& v = selective ? reg(REG_RESULT).pocket : slots(sitop())[s];
    node[SYM_VALUE] = v;
    v = 0;
    symsetclass(node, NC_VAR);
    slots(sitop())[s] = A(node);
    if (!selective) return setreg(regslot(BCR_LARG), si_ref(A(node)));
    ProtectedLocal target, value;
    protpush(&target, si_ref(A(node)));
    protpush(&value, si_ref(node[SYM_VALUE]));
    W ref = selrefnew(&target, &value);
    kindword(P(ref)) |= SRF_SELECTIVE;
    protdrop(&value);
    protdrop(&target);
    reg(REG_RESULT).pocket = ref;
}

// wrap of a non-local name k, for a selective assignment: the result
// register takes a selection reference to the name's own node and value, so
// that the assignment binds the name as the tokens' would.
void wrapname(uint32_t k) {
    W* node = frozen(BCK_RAWSYM, k);
    if (!isref(symget(node))) fail(ERR_VALUE, __LINE__);
    ProtectedLocal target, value;
    protpush(&target, si_ref(A(node)));
    protpush(&value, si_ref(symget(node)));
    W ref = selrefnew(&target, &value);
    kindword(P(ref)) |= SRF_SELECTIVE;
    protdrop(&value);
    protdrop(&target);
    setreg(regslot(BCR_RSLT), ref);
}

// unwrap, and a frame's slots read while an error stops it: a slot that
// holds the variable of a wrap takes back its value.
void unwrap(W& at) {
    if (!isref(at) || pkind(P(at)) != PK_SYMBOL) return;
    W* node = P(at);
    at = node[SYM_VALUE];
    node[SYM_VALUE] = 0;
    symsetclass(node, NC_UNDEF);
    W n = A(node);
    drop(n);
}

// bracketindex leftval at ip followed by the plain arrow (the selection in
// the left register, the value moved from a slot into the right, eval of
// 58): simple indices into a simple target that nothing else holds, and a
// value it holds as it is, are stored in place without a selection, as the
// executor stores them.  The word to go on at (the unwrap), or -1 with
// nothing changed.
W bracketassign(W ip) {
    const uint32_t* cb = codebase();
    W tok = ip + 1;
    while (bc_op(cb[tok]) == BCO_ARGUMENT) tok++;
    uint32_t lv = cb[tok + 1], rv = cb[tok + 2], ev = cb[tok + 3];
    W n = tok - ip;
    if (lv != bc_word(BCO_LOAD, BCR_LARG, false, BCK_REG, BCR_RSLT) || bc_op(rv) != BCO_LOAD ||
        bc_reg(rv) != BCR_RARG || bc_kind(rv) != BCK_SLOT || bc_copy(rv) || bc_op(ev) != BCO_EVAL ||
        bc_value(ev) != CODE_ASSIGN || n > W(MAXRANK))
        return -1;
    // The indices, first axis first: the right register's, then the
    // argument words', last first.
    W index[MAXRANK];
    index[0] = reg(REG_RIGHT).pocket;
    for (W k = ip + 1; k < tok; k++) {
        W* at = cb[k] == BCO_ARGUMENT ? nullptr : location(cb[k]);
        if (cb[k] != BCO_ARGUMENT && !at) return -1;
        index[n - (k - ip)] = at ? *at : 0;
    }
    W left = reg(REG_LEFT).pocket;
    W* node = P(left);
    W a = node[SYM_VALUE];
    W& v = slots(sitop())[bc_index(rv)];
    UW k;
    // A non-local name's trigger is told the positions, an editor showing
    // the name reloads, and an isolate's proxy stores remotely: the general path.
    if (!isref(a) || !isref(v) || (kindword(node) & (SYMK_TREEMARK | SYMK_WINDOW)) || isolate_isproxy(a)) return -1;
    const uint32_t timed = monactive ? monstart(a, 0, MON_INDEXASSIGN, 0, v) : 0;
    if (iassposition(P(a), index, int(n), &k) ? !iasswrite(node, k, &v) : !iassarray(node, index, int(n), &v)) {
        if (timed) monstop(timed);
        return -1;
    }
    if (timed) monstop(timed);
    slotrelease(&reg(REG_RIGHT).pocket);
    for (W j = ip + 1; j < tok; j++)
        if (cb[j] != BCO_ARGUMENT && !bc_copy(cb[j])) si_drop(location(cb[j]));
    si_drop(&reg(REG_LEFT).pocket);
    W& held = slots(sitop())[bc_index(rv)];
    if (ev >> 5 & 1) setreg(regslot(BCR_RSLT), held), held = 0;
    else si_drop(&held);
    return tok + 5;
}

// :InEach over r: a vector (or scalar) of arrays of one shape, the
// iterations the items of each; a simple vector's arrays are its scalars.
W eachcount(W r) {
    if (!isref(r) || !isarray(P(r))) fail(ERR_DOMAIN, __LINE__);
    W* v = P(r);
    if (prank(v) > 1) fail(ERR_RANK, __LINE__);
    if (pocketcount(v) == 0) fail(ERR_LENGTH, __LINE__);
    if (pkind(v) == PK_SIMPLE) return 1;
    const W* items = static_cast<const W*>(pdata(v));
    W* first = P(items[0]);
    for (UW j = 0; j < pocketcount(v); j++) {
        W* x = P(items[j]);
        if (!isref(items[j]) || !isarray(x)) fail(ERR_DOMAIN, __LINE__);
        if (prank(x) != prank(first)) fail(ERR_RANK, __LINE__);
        for (uint32_t a = 0; a < prank(x); a++)
            if (pshape(x)[a] != pshape(first)[a]) fail(ERR_LENGTH, __LINE__);
    }
    return W(pocketcount(first));
}

// The item of iteration k of :InEach over the right register: item k of
// each of its arrays (of a simple right argument, its elements), as a
// vector into the result register.
void eachitem(W k) {
    W right = reg(REG_RIGHT).pocket;
    if (!isref(right) || !isarray(P(right))) fail(ERR_DOMAIN, __LINE__);
    bool simple = pkind(P(reg(REG_RIGHT).pocket)) == PK_SIMPLE;
    UW m = pocketcount(P(reg(REG_RIGHT).pocket));
    ProtectedLocal z[2];   // the vector, an item
    protpushn(z, 2);
    W* v = getarray(ET_NESTED, 1, m);
    std::fill_n(static_cast<W*>(pdata(v)), m, W(0));
    z[0].pocket = A(v);
    for (UW j = 0; j < m; j++) {
        W* r = P(reg(REG_RIGHT).pocket);
        if (simple) {
            if (k != 0) fail(ERR_INDEX, __LINE__);
            acc_item(&z[1].pocket, r, j);
        } else {
            W item = static_cast<const W*>(pdata(r))[j];
            if (!isref(item) || !isarray(P(item)) || UW(k) >= pocketcount(P(item))) fail(ERR_INDEX, __LINE__);
            acc_item(&z[1].pocket, P(item), UW(k));
        }
        static_cast<W*>(pdata(P(z[0].pocket)))[j] = z[1].pocket;
        z[1].pocket = 0;
    }
    pocketsimplify(&z[0].pocket);
    reg(REG_RESULT).pocket = z[0].pocket;
    z[0].pocket = 0;
    protdrop(&z[0]);
    protdrop(&z[1]);
}

// ---- safe points ----------------------------------------------------------------------------

// A backward jump or a tail call, going on at word ip: interrupts surface,
// and with other threads the time slice decides (the argument registers
// wait in the frame).
void safepointat(W ip) {
    setpos(ip);
    if (intrwaiting()) safepoint_interrupt();
    W* l = threadlist();
    if (!l) return;
    W* t = P(l[5]);
    t[THR_STATE] = PS_BCSWITCH;
    if (l[4] < 2 && !(t[THR_FLAGS] & THF_SWITCHNEXT)) return;
    W* f = sitop();
    f[BW_LEFT] = reg(REG_LEFT).pocket;
    f[BW_RIGHT] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = reg(REG_RIGHT) = RegisterSlot{};
    thr_timeslice(PS_BCSWITCH);
    f = sitop();
    reg(REG_LEFT).pocket = f[BW_LEFT];
    reg(REG_RIGHT).pocket = f[BW_RIGHT];
    f[BW_LEFT] = f[BW_RIGHT] = 0;
}

// ---- calls and returns ----------------------------------------------------------------------

// After a call: VALUE ERROR when the eval before the tokoff at ip - 1 wanted a
// value and none came.  A call with arguments whose value goes back to the
// caller fails here too when the caller wants one, as the tokens place it;
// a niladic one leaves that to the caller.
void checkvalue(W ip) {
    uint32_t w = codebase()[ip - 2];
    bool want = (w >> 5 & 1) ||
                ((w >> 5 & BC_EVALCALLER) && !(w >> 6 & 1) && (extra(sitop())[BX_MARKER] & BM_FLAG0));
    if (want && !reg(REG_RESULT).pocket) aplerror(ERR_VALUE, 22, 0, "bcexec", __LINE__);
}

// ret: the frame goes; a compiled caller goes on in the same loop (the word
// to go on at), another through the executor.
W ret(bool shy) {
    W* f = sitop();
    W* fn = P(f[BC_FN]);
    bool dfn = isdfnrec(fn);
    bool apldefn = dfn && (fn[DF_FLAGS] & DFF_APLDEFN);
    uint32_t syntax = dfn ? 0 : fnhdrflags(fn);
    bool inl = extra(f)[BX_MARKER] & BM_INLINE;
    bool byname = extra(f)[BX_MARKER] & BM_BYNAME;
    bcpop();
    if (byname) poplocals();
    // An APL-coded definition ran above the marker of its hidden region.
    if (apldefn && sitop() && hastag(sitop(), TAG_REGIONMARK)) si_pop();
    if (shy && execflags[XF_NEEDRESULT] != 1) slotrelease(&reg(REG_RESULT).pocket);
    if (inl) {
        W ip = posword() + 1;
        checkvalue(ip);
        return ip;
    }
    if (dfn) statejump(PS_RETURNED);
    si_return(syntax);
}

// eval at ip of code (+ - × ⌈ ⌊) on two simple real scalars that cannot fail,
// without the handlers.  When the result goes next into the slot that one of
// the arguments is a copy of (s←s+i), the slot gives its reference up first:
// the kernel then writes the result into that scalar, and nothing is
// allocated, so the slot is filled again before anything can fail.
void quickeval(W ip, W code) {
    fnreg() = 0;
    uint32_t to = codebase()[ip + 2];
    if (bc_op(to) == BCO_STORE && bc_reg(to) == BCR_RSLT && !bc_copy(to) && bc_kind(to) == BCK_SLOT) {
        W& s = slots(sitop())[bc_index(to)];
        if ((s == reg(REG_LEFT).pocket || s == reg(REG_RIGHT).pocket) && pcount(P(s)) == 2) {
            pcount(P(s))--;
            s = 0;
        }
    }
    quickapply(code);
}

// Once proxies exist, a call whose arguments hold one runs from its tokens,
// where their values are asked under the request frame.
bool proxyargs() {
    return isolate_proxies &&
           (isolate_holdsproxy(reg(REG_LEFT).pocket) || isolate_holdsproxy(reg(REG_RIGHT).pocket));
}

// A dfn calling itself (∇) with no stop set since its code was found
// usable runs the same code again (one binding names by name checks
// their namespace again).
bool selfcall(W f) {
    W* t = sitop();
    return f == t[BC_FN] && isdfnrec(P(f)) && !(P(f)[DF_FLAGS] & DFF_STOPS) && !(extra(t)[BX_MARKER] & BM_BYNAME) &&
           !proxyargs();
}

// The entry of the frame at the head starts again at word to, its arguments
// in their registers: the slots after the saved system variables are
// emptied, and the names bound by name get their values back.
void restart(W to) {
    if (extra(sitop())[BX_MARKER] & BM_BINDSTORE) dfn_poplocalsbelow();
    W* f = sitop();
    W first = __builtin_popcountll(uint64_t(extra(f)[BX_MASK]));
    for (W k = first; k < f[4] - 9; k++) si_drop(&slots(sitop())[k]);
    safepointat(to);
}

// The eval at ip calls the running dfn by name (the same code) and returns
// what it gives: a tail call, which starts the entry again as ∇ there does.
bool tailbyname(W ip, W f) {
    uint32_t r = codebase()[ip + 2];
    if (!isref(f) || bc_op(r) != BCO_RET || (r >> 5 & 1)) return false;
    W* run = P(sitop()[BC_FN]);
    W* d = P(f);
    return isdfnrec(d) && isdfnrec(run) && (d[DF_FLAGS] & DFF_KIND) == 2 && !(d[DF_FLAGS] & DFF_STOPS) &&
           d[DF_BYTECODE] == run[DF_BYTECODE] && d[DF_BCENTRY] == run[DF_BCENTRY] && d[DF_SYMVEC] == run[DF_SYMVEC];
}

// eval at ip: the function applies to the argument registers.  A compiled
// dfn or function runs here without the executor; any other call that is
// not a primitive goes through it and comes back through bcexec.
W eval(W ip, uint32_t w) {
    bool caller = (w >> 5 & BC_EVALCALLER) && (extra(sitop())[BX_MARKER] & BM_FLAG0);
    execflags[XF_NEEDRESULT] = caller || (w >> 5 & 1);
    bool niladic = w >> 6 & 1;
    if (W code = bc_value(w)) {
        si_drop(&fnreg());
        fnreg() = code;
    }
    setpos(ip + 1);
    errpos() = W(readpos() - linebase());
    W f = fnreg();
    if (!isref(f)) {
        // A primitive on two simple scalars that cannot fail runs its kernel.
        if (!niladic && !monactive && quickpair(f, reg(REG_LEFT).pocket, reg(REG_RIGHT).pocket)) {
            quickeval(ip, f);
            return ip + 2;
        }
        if (!niladic && !monactive && quickcompare(f, reg(REG_LEFT).pocket, reg(REG_RIGHT).pocket)) {
            fnreg() = 0;
            quickcompareapply(f);
            return ip + 2;
        }
    } else if (!niladic && tailbyname(ip, f)) {
        si_drop(&fnreg());
        W to = extra(sitop())[BX_ENTRY] + 3;
        restart(to);
        return to;
    } else if (!niladic && (selfcall(f) || ((isdfnrec(P(f)) || pkind(P(f)) == PK_FUNCTION) && bc_usable(P(f))))) {
        if (!isdfnrec(P(f))) si_valence(fnhdrflags(P(f)));
        pushframe(true, !isref(reg(REG_LEFT).pocket));
        return posword();
    }
    if (niladic && isref(f)) {
        itemreg() = f;
        fnreg() = 0;
        niladiccall();
    }
    // Proxies that reached the arguments inside the statement (a name
    // assigned one by a call made there) are asked for under the request
    // frame, and the eval runs again with their values.
    if (isolate_proxies && !niladic && f != CODE_ASSIGN) isolate_awaitargs(PS_BCEVAL);
    // fills of a primitive's result made by constructors come back through bcexec too
    applyfn((niladic ? 0 : 1) | APPLY_FILLS);
    checkvalue(ip + 2);
    return ip + 2;
}

// A control value in the right register (a condition, a branch's line)
// that holds an isolate's proxies, as a name read without a check gives it:
// they are asked for under the request frame, and the instruction at ip
// runs again with the value.
void awaitcontrol(W ip) {
    if (!isolate_proxies || !isolate_holdsproxy(reg(REG_RIGHT).pocket)) return;
    setpos(ip + 1);
    isolate_awaitdeep(REG_RIGHT, PS_BCEVAL);
}

// The right register as the condition of the jump at ip: the shared 0 and 1
// (what comparisons give) lose a count and are read directly.
bool condition(W ip) {
    W& v = reg(REG_RIGHT).pocket;
    if (v != rootarea[RW_ONE] && v != rootarea[RW_ZERO]) {
        awaitcontrol(ip);
        return ctrl_cond();
    }
    bool b = v == rootarea[RW_ONE];
    drop(v);
    return b;
}

// forcond at ip as the compiler writes it for every :For loop, followed by
// the move of its flag and a forward jumpfalse out of the loop: the count
// tested without the flag going through two registers.  When the loop goes
// on and the item of a simple array goes next into a slot whose scalar
// nothing else holds (the array copied from its slot, forvelt, the store),
// the item is written there at once.  The word to go on at, or -1 with
// nothing changed (nothing here allocates).
W forstep(W ip, uint32_t w) {
    const uint32_t* cb = codebase();
    uint32_t jf = cb[ip + 2];
    if (cb[ip + 1] != bc_word(BCO_LOAD, BCR_RARG, false, BCK_REG, BCR_RSLT) || bc_op(jf) != BCO_JUMPFALSE ||
        W(bc_value(jf)) <= ip)
        return -1;
    W* u = extra(sitop()) + BX_USLOTS + bc_index(w);
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    // A loop entered by a jump into its body ends at its test.
    if (u[0]++ >= u[1]) return W(bc_value(jf));
    uint32_t array = cb[ip + 3], velt = cb[ip + 4], to = cb[ip + 5];
    if (array != bc_word(BCO_LOAD, BCR_RARG, true, BCK_SLOT, bc_index(array)) || bc_op(velt) != BCO_FORVELT ||
        bc_index(velt) != bc_index(w) || (velt >> 5 & 1) ||
        to != bc_word(BCO_STORE, BCR_RSLT, false, BCK_SLOT, bc_index(to)))
        return ip + 3;
    W a = slots(sitop())[bc_index(array)];
    W k = u[0] - 1;
    if (!isref(a) || !isarray(P(a)) || UW(k) >= pocketcount(P(a)) ||
        !itemintoscalar(slots(sitop())[bc_index(to)], P(a), k))
        return ip + 3;
    return ip + 6;
}

bool namesproxy(uint32_t w);
void proxycheck(W ip);

// The instructions that allocate nothing go on with the code where it is
// (continue); the others may move it, and it is found again (break).
[[noreturn]] void run(W ip) {
    const uint32_t* cb = codebase();
    for (;;) {
        here = ip;
        uint32_t w = cb[ip];
        uint32_t v = bc_value(w);
        switch (bc_op(w)) {
        case BCO_LOAD: load(w); ip++; continue;
        case BCO_STORE:
            store(w);
            ip++;
            // Binding a dfn's local by name may move the code.
            if (bc_kind(w) == BCK_LST) break;
            continue;
        case BCO_EVAL: ip = eval(ip, w); break;
        case BCO_TOKOFF: ip++; continue;
        case BCO_JUMPFALSE:
        case BCO_JUMPTRUE:
            if (condition(ip) != (bc_op(w) == BCO_JUMPTRUE)) {
                ip++;
                continue;
            }
            [[fallthrough]];
        case BCO_JUMP:
            // Only a backward jump is a safe point.
            if (W(v) > ip) {
                ip = v;
                continue;
            }
            safepointat(W(v));
            ip = v;
            break;
        case BCO_TAILRECURSE:
            restart(W(v));
            ip = v;
            break;
        case BCO_STRAND: ip = strandof(ip); break;
        case BCO_VELT: velt(v & 0xFFF, v >> 12); ip++; break;
        case BCO_QUADCONS:
            setpos(ip);
            quadcons(int(v & 0xFF));
            ip++;
            break;
        case BCO_QUADVAR: {
            W x = quadvarget(int(v & 0xFF));
            if (!isref(x)) fail(ERR_VALUE, __LINE__);
            slotrelease(&reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = x;
            ip++;
            break;
        }
        case BCO_SETQUADVAR:
            setpos(ip);
            quadvarassign(int(v & 0xFF));
            slotrelease(&reg(REG_RIGHT).pocket);
            ip++;
            break;
        case BCO_DEFINED: {
            // Of the left register, or with the flag BC_DEFRESULT of the result register.
            bool filled = isref(reg((w >> 5 & BC_DEFRESULT) ? REG_RESULT : REG_LEFT).pocket);
            slotrelease(&reg(REG_RIGHT).pocket);
            reg(REG_RIGHT).pocket = si_ref(rootarea[filled != bool(w >> 5 & 1) ? RW_ONE : RW_ZERO]);
            ip++;
            break;
        }
        case BCO_FORIN: {
            W r = reg(REG_RIGHT).pocket;
            W count = w >> 5 & 1 ? eachcount(r) : !isref(r) ? 0 : isarray(P(r)) ? W(pocketcount(P(r))) : 1;
            slotrelease(&reg(REG_RIGHT).pocket);
            W* u = extra(sitop()) + BX_USLOTS + bc_index(w);
            u[0] = 0;
            u[1] = count;
            ip++;
            continue;
        }
        case BCO_FORCOND: {
            if (W to = forstep(ip, w); to >= 0) {
                ip = to;
                continue;
            }
            // A loop entered by a jump into its body ends at its test.
            W* u = extra(sitop()) + BX_USLOTS + bc_index(w);
            slotrelease(&reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = si_ref(rootarea[u[0] >= u[1] ? RW_ZERO : RW_ONE]);
            u[0]++;
            ip++;
            continue;
        }
        case BCO_FORVELT: {
            W* u = extra(sitop()) + BX_USLOTS + bc_index(w);
            W k = u[0] - 1;
            W r = reg(REG_RIGHT).pocket;
            slotrelease(&reg(REG_RESULT).pocket);
            if (w >> 5 & 1) {
                eachitem(k);
            } else if (isref(r) && isarray(P(r))) {
                // Stored code is checked, not trusted: the item must be there.
                if (k < 0 || k >= u[1] || UW(k) >= pocketcount(P(r))) fail(ERR_INDEX, __LINE__);
                // Moved into a slot whose scalar nothing else holds: written into it.
                uint32_t to = cb[ip + 1];
                if (bc_op(to) == BCO_STORE && bc_reg(to) == BCR_RSLT && !bc_copy(to) && bc_kind(to) == BCK_SLOT &&
                    itemintoscalar(slots(sitop())[bc_index(to)], P(r), k)) {
                    slotrelease(&reg(REG_RIGHT).pocket);
                    ip += 2;
                    continue;
                }
                acc_item(&reg(REG_RESULT).pocket, P(r), UW(k));
            } else {
                reg(REG_RESULT).pocket = si_ref(r);
            }
            slotrelease(&reg(REG_RIGHT).pocket);
            ip++;
            break;
        }
        case BCO_BRANCH: {
            awaitcontrol(ip);
            W* r = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
            if (!r || !isarray(r)) fail(ERR_DOMAIN, __LINE__);
            if (prank(r) > 1) fail(ERR_RANK, __LINE__);
            if (pocketcount(r) == 0) {
                slotrelease(&reg(REG_RIGHT).pocket);
                ip++;
                break;
            }
            double x = pock_realat(r, 0, 0.5);
            slotrelease(&reg(REG_RIGHT).pocket);
            // Line 0, a negative one or one past the last goes through entry 0, the exit.
            W table = v, lines = 0;
            while (bc_op(codebase()[table + lines]) == BCO_TARGET) lines++;
            W n = x < 0 || x >= double(lines) || x != double(W(x)) ? 0 : W(x);
            W to = bc_value(codebase()[table + n]);
            if (to <= ip) safepointat(to);
            ip = to;
            break;
        }
        case BCO_ERROR:
            setpos(ip + 1);
            errpos() = W(readpos() - linebase());
            aplerror(v, 0, 0, "bcexec", __LINE__);
        case BCO_BRACKETINDEX: {
            W to = w >> 5 & 1 ? bracketassign(ip) : -1;
            ip = to >= 0 ? to : bracket(ip);
            break;
        }
        case BCO_DERV: derv(v); ip++; break;
        case BCO_OPTOS: optos(v, bc_optoskind(w), bc_value(cb[ip + 1])); ip += 2; break;
        case BCO_WRAP: setpos(ip + 1); wrap(w); ip++; break;
        case BCO_UNWRAP: unwrap(slots(sitop())[bc_index(w)]); ip++; break;
        case BCO_NAMECHECK:
            // Looked at only once some proxy has been made.
            ip++;
            if (!isolate_proxies || !namesproxy(w)) continue;
            proxycheck(ip - 1);
            break;
        default:   // ret, and any word that is not an instruction
            setpos(ip);
            ip = ret(w >> 5 & 1);
        }
        cb = codebase();
    }
}

// Start the function in the function register.
[[noreturn]] void start() {
    // A traditional operator comes as its derived function: the operator
    // runs, its operands go to the frame's operand words.
    ProtectedLocal ops[3];   // the operands, the derived function
    protpushn(ops, 3);
    if (pkind(P(fnreg())) == PK_DERIVED) {
        W* r = P(fnreg());
        ops[0].pocket = unwrapvalue(si_ref(r[DR_LEFT]));
        ops[1].pocket = unwrapvalue(si_ref(r[DR_RIGHT]));
        W op = si_ref(r[DR_OP]);
        ops[2].pocket = fnreg();
        fnreg() = op;
    }
    W* fn = P(fnreg());
    W code = *bc_slot(fn);
    if (!isref(code) || static_cast<const int32_t*>(pdata(P(code)))[0] != BC_VERSION)
        aplerror(ERR_INTERNAL, MSG_STALE, 0, "bcexec", __LINE__);
    if (!isdfnrec(fn)) si_valence(fnhdrflags(fn));
    // An operator binding its header by name binds its operands' names
    // too, from its derived function (and takes the arguments).
    bool bound = ops[2].pocket && pocketcount(P(code)) > 2 &&
                 (bc_reg(uint32_t(static_cast<const int32_t*>(pdata(P(code)))[2])) & BC_BYNAME);
    bool monadic = !isref(reg(REG_LEFT).pocket);
    if (bound) {
        std::swap(fnreg(), ops[2].pocket);
        si_bindheader();
        std::swap(fnreg(), ops[2].pocket);
    }
    pushframe(false, monadic, bound);
    if (!isdfnrec(P(sitop()[BC_FN])))
        for (int k = 0; k < 2; k++) std::swap(sitop()[BW_LOP + k], ops[k].pocket);
    for (ProtectedLocal& p : ops) protdrop(&p);
    run(posword());
}

// ---- an error stops a compiled function ------------------------------------------------------

// The token offset of the construct at or after the read position (the one
// whose instruction raised the error, or the next), or -1.
W errortoken() {
    W k = tokoffword(posword());
    return k < 0 ? -1 : W(bc_value(codebase()[k]));
}

// The values of a compiled traditional function's slots go to the names
// of its header in the running frame at the head, the same call run from
// its tokens: the header's names took the slots after the saved system
// variables in the order of the localisation template, a name met twice
// keeping its first.  held: the slots' values (the first ones the system
// variables' current values), moved out; names false: the header's names
// keep their values (the code kept them there).  What may allocate is
// followed by reading the records again.
void bindslots(ProtectedLocal* held, uint32_t mask, bool names) {
    auto d = [&] { return static_cast<W*>(pdata(P(held->pocket))); };
    W nheld = W(pocketcount(P(held->pocket)));
    W s = 0;
    for (int k = 0; k < 27; k++) {
        if (!(mask >> k & 1)) continue;
        W* vs = quadvarslot_write(k);
        if (vs && d()[s]) std::swap(*vs, d()[s]);
        s++;
    }
    auto fn = [] { return P(sitop()[FF_FN]); };
    if (!names || !isref(fn()[FP_TEMPLATE]) || !si_headerframe(sitop())) return;
    auto entry = [&](W i) { return lentry(P(fn()[FP_TEMPLATE]), i); };
    auto slotted = [&](W i) {
        W st = entry(i)[LE_STATE];
        return st != BK_SYSVAR && st != BK_LABEL && st != BK_LOPERAND && st != BK_ROPERAND && isref(entry(i)[LE_NODE]);
    };
    W count = P(fn()[FP_TEMPLATE])[LF_COUNT];
    for (W i = 0; i < count && i < si_headerframe(sitop())[LF_COUNT] && s < nheld; i++) {
        if (!slotted(i)) continue;
        W node = entry(i)[LE_NODE];
        W* sv = P(fn()[FP_SYMVEC]);
        bool named = false, seen = false;
        for (W j = 0; j < W(symveccount(sv)) && !named; j++) named = sv[3 + j] == node;
        for (W j = 0; j < i && !seen; j++) seen = slotted(j) && entry(j)[LE_NODE] == node;
        if (!named || seen) continue;
        W v = d()[s];
        d()[s++] = 0;
        W bound = lentry(si_headerframe(sitop()), i)[LE_NODE];
        if (isref(v) && isref(bound)) symset(P(bound), v, uint32_t(objclass(v, 1)));
        else if (isref(v)) _relpref(&v);
    }
}

// A :For loop that the instruction at the read position is inside: its
// :In keyword (the position of its id byte), the items given, their count,
// :InEach, and the slot of its array.
// A :For loop (select false) or a :Select open around the read position:
// the slot that holds its array or its value; pin, the position of its
// keyword's id byte (the loop's :In).
struct Loop {
    W pin, given, count;
    bool each;
    W slot;
    bool select;
};
constexpr int MAXLOOPS = 16;

// The loops and selections of the compiled frame f around the read
// position, outermost first; -1 when they cannot be told.  A loop starts
// with forin and its tokoff, and ends where the jumpfalse after its forcond
// goes, the array loaded from its slot after that.  A selection's value is
// stored into its slot before a tokoff at its keyword, and the slot is
// emptied where it ends (a selection entered by a jump into it has none).
int openloops(W* f, Loop* loops) {
    const uint32_t* cb = codebase();
    const uint8_t* b = reinterpret_cast<const uint8_t*>(P(P(f[BC_FN])[FP_CODE]));
    W bytes = pwords(P(P(f[BC_FN])[FP_CODE])) * W(sizeof(W));
    W n = W(pocketcount(P(reg(REG_LINE).pocket)));
    W at = posword();
    W* x = extra(f);
    int count = 0;
    for (W k = x[BX_ENTRY] + 3; k < n && bc_op(cb[k]) != BCO_TARGET && bc_op(cb[k]) != BCO_LOCALS && k < at; k++) {
        uint32_t w = cb[k];
        if (bc_op(w) == BCO_STORE && bc_reg(w) == BCR_RSLT && bc_kind(w) == BCK_SLOT && k + 1 < n &&
            bc_op(cb[k + 1]) == BCO_TOKOFF) {
            W kp = W(bc_value(cb[k + 1]));
            if (kp < 1 || kp >= bytes || b[kp] != TK_STRUCT || b[kp - 1] != CK_SELECT) continue;
            uint32_t empty = bc_word(BCO_LOAD, BCR_NONE, false, BCK_SLOT, bc_index(w));
            W end = k + 2;
            while (end < n && cb[end] != empty) end++;
            if (end >= n) return -1;
            if (at >= end || !slots(f)[bc_index(w)]) continue;
            if (count == MAXLOOPS) return -1;
            loops[count++] = Loop{kp - 1, 0, 0, false, W(bc_index(w)), true};
            continue;
        }
        if (bc_op(w) != BCO_FORIN) continue;
        W jf = k + 1;
        while (jf + 1 < n && bc_op(cb[jf]) != BCO_JUMPFALSE) jf++;
        uint32_t array = cb[jf + 1];
        if (bc_op(cb[k + 1]) != BCO_TOKOFF || jf + 1 >= n || bc_op(array) != BCO_LOAD || bc_kind(array) != BCK_SLOT)
            return -1;
        if (at >= W(bc_value(cb[jf]))) continue;
        W* u = x + BX_USLOTS + bc_index(w);
        if (count == MAXLOOPS || u[0] < 1 || u[0] > u[1]) return -1;
        loops[count++] = Loop{W(bc_value(cb[k + 1])) - 1, u[0], u[1], bool(w >> 5 & 1), W(bc_index(array)), false};
    }
    return count;
}

// The marker before the statement of dfn fn that holds the token at tok, as
// the executor keeps it while the statement runs (the first statement's is
// its end, the entry), or -1; the marker that ends the statement in end.
W dfnmarker(W* fn, W tok, W* end) {
    const auto* b = reinterpret_cast<const uint8_t*>(P(fn[DF_CODE]));
    W bytes = pwords(P(fn[DF_CODE])) * W(sizeof(W));
    W p = fn[DF_ENTRY];
    *end = p;
    if (tok < p) return p;
    for (W steps = 0; steps < bytes && p > 2 && p < bytes; steps++) {
        int id = b[p];
        if (id >= SID_DFNEND && id <= SID_DFNENDOP2) break;
        W next = kwlink(b, p);
        if (next <= p) break;
        *end = next;
        if (tok < next) return p;
        p = next;
    }
    return -1;
}

constexpr W MAXDFNSLOTS = 256;

// Words set aside for the localisation entry of a name a conversion binds,
// and for its node when the running namespace has none yet; for each :For
// loop it reopens; for the rest (a name list, a rounding).
constexpr W NODEWORDS = 32, LOOPWORDS = 32, CONVSLACK = 64;

W namewords(W node) {
    bool fresh = isref(node) && pkind(P(node)) == PK_SYMBOL && symclass(P(node)) != NC_SYS && !nodeincurrent(P(node));
    return LE_WORDS + (fresh ? NODEWORDS : 0);
}

// A frame is converted while an error is being handled, where running out of
// workspace would signal again inside the handler: what the conversion may
// allocate (the slots' holder, the frame it pushes, its names' words, its
// loops) is reserved first.  False, with nothing changed, when the workspace
// cannot give it; the frame is then left for its caller.  wsreserveend ends it.
bool roomless;
bool reserveconversion(W nslots, W framewords, W names, int nloops) {
    W need = arraywords(ET_NESTED, 1, UW(nslots)) + framewords + LF_ENTRIES + names + nloops * LOOPWORDS + CONVSLACK;
    roomless = !guarded([&] { wsreserve(need); });
    return !roomless;
}

// The compiled dfn at the head (its frames above cut back) goes on as the
// executor's frame of the same call at the statement of the error: ⍺ and ⍵
// (slots 0 and 1) and its locals that have values keep them, and the locals
// bound to nested dfns by then name them, in a localisation frame below it
// as the executor's assignments leave them.  False when the position or the
// slots' names are lost.  With rerun, the statement at the read position
// then runs from its tokens.
bool asdfncall(W* f, bool rerun) {
    W* fn = P(f[BC_FN]);
    W nslots = f[4] - 9;
    if (!isref(f[BC_LINE]) || reg(REG_LINE).pocket != *bc_slot(fn) || nslots < 2 || nslots > MAXDFNSLOTS ||
        !isref(fn[DF_CODE]))
        return false;
    W tok = errortoken(), end;
    W at = tok > 0 ? dfnmarker(fn, tok, &end) : -1;
    // The slots' names, then those of the nested dfns.
    int32_t names[MAXDFNSLOTS + BC_MAXNAMEDDFNS];
    BcNamedDfn dfns[BC_MAXNAMEDDFNS];
    int ndfns = 0;
    ProtectedLocal keep[2];   // the dfn, the slots' values and the nested dfns
    protpushn(keep, 2);
    keep[0].pocket = si_ref(f[BC_FN]);
    bool ok = at >= 0 && bc_dfnslots(fn, end, names, nslots, dfns, &ndfns);   // the compile moves the frame
    W total = nslots + ndfns;
    if (ok) {
        for (int j = 0; j < ndfns; j++) names[nslots + j] = dfns[j].sym;
        W* syms = P(P(keep[0].pocket)[DF_SYMVEC]);
        W words = ndfns * DFNWORDS;
        for (W s = 0; s < total; s++)
            if (names[s] >= 0) words += namewords(syms[3 + names[s]]);
        ok = reserveconversion(total, pwords(P(keep[0].pocket)), words, 0);   // moves it too
    }
    if (!ok) {
        protdrop(&keep[0]);
        protdrop(&keep[1]);
        return false;
    }
    W* held = getarray(ET_NESTED, 1, UW(total));
    std::fill_n(static_cast<W*>(pdata(held)), total, W(0));
    keep[1].pocket = A(held);
    auto value = [&](W s) -> W& { return static_cast<W*>(pdata(P(keep[1].pocket)))[s]; };
    // The nested dfns as the executor makes them at their closing braces
    // (the running code and names are the dfn's until the frame goes).
    W depth = P(keep[0].pocket)[DF_DEPTH] + 1;
    for (int j = 0; j < ndfns; j++) value(nslots + j) = A(dfn_inline(dfns[j].entry, depth, dfns[j].kind, runningcode));
    f = sitop();
    W bound = ndfns;
    for (W s = 0; s < nslots; s++) {
        unwrap(slots(f)[s]);
        std::swap(value(s), slots(f)[s]);
        if (names[s] >= 0 && value(s)) bound++;
    }
    bcpop();
    if (bound) {
        si_pushlocals(bound);
        ProtectedLocal name[2];   // a node, its value
        protpushn(name, 2);
        for (W s = 0, j = 0; s < total; s++) {
            if (names[s] < 0 || !value(s)) continue;
            name[0].pocket = si_ref(P(P(keep[0].pocket)[DF_SYMVEC])[3 + names[s]]);
            currentnode(&name[0].pocket);
            std::swap(name[1].pocket, value(s));
            si_shadowentry(j++, &name[0].pocket, &name[1].pocket, uint32_t(objclass(name[1].pocket, 1)));
        }
        protdrop(&name[0]);
        protdrop(&name[1]);
    }
    fnreg() = keep[0].pocket;
    keep[0].pocket = 0;
    W* d = dfn_push(false);
    std::swap(d[DF_ALPHA], value(0));
    std::swap(d[DF_OMEGA], value(1));
    d[DF_CURPOS] = at;
    errpos() = tok;
    readpos() = linebase() + tok;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    wsreserveend();
    if (rerun) dfn_runfrom(at, end);
    return true;
}

// The running traditional function's line n goes on from its tokens at its
// statement that holds token offset tok, as the line loop starts a line.
[[noreturn]] void runstatement(W n, W tok) {
    uint8_t* b = linebase();
    W end = W(lineentry(P(reg(REG_LINE).pocket), uint32_t(n)) >> 16);
    readpos() = b + end;
    execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = execflags[XF_TRACE] = 0;
    // An :ElseIf line is run as a jump to it runs it: its condition, not
    // the marker that leaves the clause above.
    if (b[end] == TK_STRUCT && b[end - 1] == SID_CONDEND) readpos() -= 5;
    if (b[end] == TK_STMT) stmtseq_begin(tok, 0);
    statejump(PS_STATEMENT);
}

// The compiled traditional function at the head (its frames above cut
// back) goes on as the token executor's running function at the line of the
// error, where the error then suspends it: its header names take their
// slots' values, its system variables keep theirs, and the :For loops it is
// inside go on from the tokens.  A compiled dfn goes on as the executor's
// call of it.  False for a frame whose position is lost, and for a locked
// function that an error would suspend.  With rerun, the statement at the
// read position then runs from its tokens (a locked function's too: nothing
// of it is shown).
bool convertframe(bool rerun) {
    roomless = false;
    W* f = sitop();
    W* fn = P(f[BC_FN]);
    if (!isref(f[BC_FN])) return false;
    if (isdfnrec(fn)) return asdfncall(f, rerun);
    if (pkind(fn) != PK_FUNCTION) return false;
    if (!rerun && (kindword(fn) & FPK_LOCKED) && !(kindword(fn) & FPK_UNLOCK)) return false;
    W line = reg(REG_LINE).pocket;
    if (!isref(line) || line != *bc_slot(fn)) return false;
    Loop loops[MAXLOOPS];
    int nloops = openloops(f, loops);
    if (nloops < 0) return false;
    W tok = errortoken();
    W* code = P(fn[FP_CODE]);
    W n = tok > 0 ? linetab_find(code, tok) : -1;
    if (n < 1 || UW(n) >= codelines(code)) return false;
    uint32_t mask = uint32_t(extra(f)[BX_MASK]);
    bool byname = extra(f)[BX_MARKER] & BM_BYNAME;
    bool monadic = kindword(f) & FFK_MONADIC;
    W nslots = f[4] - 9;
    W words = 0;
    if (isref(fn[FP_TEMPLATE]))
        for (W i = 0, count = P(fn[FP_TEMPLATE])[LF_COUNT]; i < count; i++)
            words += namewords(lentry(P(fn[FP_TEMPLATE]), i)[LE_NODE]);
    if (!reserveconversion(nslots, FNFRAMEWORDS, words, nloops)) return false;
    ProtectedLocal keep[4];   // the function, the slots' values, an operator's operands
    protpushn(keep, 4);
    keep[0].pocket = si_ref(sitop()[BC_FN]);
    keep[2].pocket = si_ref(sitop()[BW_LOP]);
    keep[3].pocket = si_ref(sitop()[BW_ROP]);
    W* held = getarray(ET_NESTED, 1, UW(nslots));   // moves the frame
    std::fill_n(static_cast<W*>(pdata(held)), nslots, W(0));
    keep[1].pocket = A(held);
    f = sitop();
    W* d = static_cast<W*>(pdata(held));
    W nsys = __builtin_popcount(mask);
    for (W k = 0, j = 0; k < 27; k++)
        if (mask >> k & 1) {
            W* vs = quadvarslot(int(k));
            d[j++] = vs ? si_ref(*vs) : 0;
        }
    for (W k = nsys; k < nslots; k++) {
        unwrap(slots(f)[k]);
        std::swap(d[k], slots(f)[k]);
    }
    bcpop();
    fnreg() = si_ref(keep[0].pocket);
    if (fnhdrflags(P(fnreg())) & HF_LOPERAND) {
        // An operator's header binds its operands from its derived function.
        W* r = mkderived(0);
        kindword(r) |= DR_CLOSED;
        r[DR_OP] = fnreg();
        std::swap(r[DR_LEFT], keep[2].pocket);
        std::swap(r[DR_RIGHT], keep[3].pocket);
        fnreg() = A(r);
    }
    // Bound by name, the names hold their values already.
    W* run = si_entercall(byname, monadic);
    run[FF_LINE] = n;
    bindslots(&keep[1], mask, !byname);
    errpos() = tok;
    readpos() = linebase() + tok;
    // The loops and selections go on from the tokens, outermost first, over
    // the arrays and values their slots held.
    for (int k = 0; k < nloops; k++) {
        const Loop& l = loops[k];
        ProtectedLocal array;
        protpush(&array, 0);
        std::swap(array.pocket, static_cast<W*>(pdata(P(keep[1].pocket)))[l.slot]);
        if (l.select) ctrl_selectresume(l.pin, &array.pocket);
        else ctrl_forresume(l.pin, &array.pocket, l.given, l.count, l.each);
        protdrop(&array);
    }
    for (ProtectedLocal& k : keep) protdrop(&k);
    wsreserveend();
    if (rerun) runstatement(n, tok);
    return true;
}

bool suspendframe() { return convertframe(false); }

// namecheck at ip found a proxy: the registers are empty between
// statements, and the call goes on from its tokens at this statement.
// Nothing happens when the frame cannot be converted: the code goes on.
void proxycheck(W ip) {
    setpos(ip);
    for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
    si_drop(&fnreg());
    convertframe(true);
}

// namecheck's name holds a proxy, or an array holding one.
bool namesproxy(uint32_t w) {
    W node = P(symvecreg())[3 + bc_index(w)];
    return isref(node) && pkind(P(node)) == PK_SYMBOL && symclass(P(node)) == NC_VAR &&
           isolate_holdsproxy(symget(P(node)));
}

}  // namespace

namespace {

// A function that reads no names: a primitive's code, or a derived
// function of a primitive operator over such functions and arrays.
bool namelessfn(W v) {
    if (!isref(v)) return v != 0;
    W* p = P(v);
    if (pkind(p) != PK_DERIVED || (kindword(p) & DR_TRAIN)) return false;
    if (p[DR_OP] == 0) return !p[DR_RIGHT] && namelessfn(p[DR_LEFT]);   // a function value
    if (isref(p[DR_OP])) return false;
    for (W o : {p[DR_LEFT], p[DR_RIGHT]})
        if (o && !(isref(o) && isarray(P(o))) && !namelessfn(o)) return false;
    return true;
}

}  // namespace

namespace {

// Whether the names of traditional function fn's header are the current
// namespace's.
bool headerincurrent(W* fn) {
    if (!isref(fn[FP_TEMPLATE])) return true;
    W* t = P(fn[FP_TEMPLATE]);
    for (W i = 0; i < t[LF_COUNT]; i++) {
        W node = lentry(t, i)[LE_NODE];
        if (lentry(t, i)[LE_STATE] != BK_SYSVAR && isref(node)) return nodeincurrent(P(node));
    }
    return true;
}

// Whether the names of dfn fn are the current namespace's.
bool dfnnamesincurrent(W* fn) {
    if (!isref(fn[DF_SYMVEC])) return true;
    W* sv = P(fn[DF_SYMVEC]);
    for (UW i = 0; i < symveccount(sv); i++) {
        W node = sv[3 + i];
        if (isref(node) && pkind(P(node)) == PK_SYMBOL && symclass(P(node)) != NC_SYS) return nodeincurrent(P(node));
    }
    return true;
}

// Whether checked code binds its locals by name: every entry of it does
// when the first does.
bool bynamecode(W* code) { return bc_reg(uint32_t(static_cast<const int32_t*>(pdata(code))[2])) & BC_BYNAME; }

// Code of fn not checked yet passes the check (src its tokens), or is dropped.
bool verified(W* fn, W* code, W src) {
    W names = isdfnrec(fn) ? fn[DF_SYMVEC] : fn[FP_SYMVEC];
    UW nsyms = isref(names) ? symveccount(P(names)) : 0;
    UW toklen = isref(src) ? pwords(P(src)) * sizeof(W) : 0;
    const int32_t* c = static_cast<const int32_t*>(pdata(code));
    bool entryok = !isdfnrec(fn) || (fn[DF_BCENTRY] >= 1 && UW(fn[DF_BCENTRY]) + 2 < pocketcount(code) &&
                                     bc_op(uint32_t(c[fn[DF_BCENTRY]])) == BCO_LOCALS);
    if (!entryok || !bc_verify(c, pocketcount(code), nsyms, toklen)) {
        bc_drop(fn);
        return false;
    }
    kindword(code) |= KW_BCCHECKED;
    return true;
}

}  // namespace

bool bc_operatorusable(W* rec) {
    W op = rec[DR_OP];
    if (!isref(op) || pkind(P(op)) != PK_FUNCTION || !bc_usable(P(op))) return false;
    // Code that binds the header by name keeps no local out of reach.
    if (bynamecode(P(*bc_slot(P(op))))) return true;
    return namelessfn(rec[DR_LEFT]) && (!(fnhdrflags(P(op)) & HF_ROPERAND) || namelessfn(rec[DR_RIGHT]));
}

bool bc_usable(W* fn) {
    bool dfn = isdfnrec(fn);
    W* s = dfn ? &fn[DF_BYTECODE] : bc_slot(fn);
    if (!s || !isref(*s) || proxyargs()) return false;   // the usual case: nothing compiled
    W src = dfn ? fn[DF_CODE] : fn[FP_CODE];
    if (dfn) {
        // Stops act only where the tokens run; an operator's code was made
        // for function operands.
        W flags = fn[DF_FLAGS];
        if (flags & DFF_STOPS) return false;
        if ((flags & DFF_KIND) >= 4 && (!isfunctionvalue(fn[DF_LOPERAND]) ||
                                        ((flags & DFF_KIND) == 5 && !isfunctionvalue(fn[DF_ROPERAND]))))
            return false;
    } else if (isref(src) && (kindword(P(src)) & CPK_STOPS)) {
        return false;
    }
    W* code = P(*s);
    if (!(kindword(code) & KW_BCCHECKED) && !verified(fn, code, src)) return false;
    // Run in another namespace than its names', locals bound by name would
    // bind other nodes than the code names: the tokens run.
    return !bynamecode(code) || (dfn ? dfnnamesincurrent(fn) : headerincurrent(fn));
}

bool bc_roomless() { return roomless; }

bool bc_waiting() {
    W* f = sitop();
    return f && hastag(f, TAG_BYTECODE);
}

void bcexec(int state) {
    if (state == 0 || state == PS_BCSTART) start();
    W* f = sitop();
    if (!f || !hastag(f, TAG_BYTECODE)) syserror(490, "code: %d", 490);
    if (state == PS_BCEVAL) run(posword() - 1);
    if (state == PS_BCSWITCH) {
        reg(REG_LEFT).pocket = f[BW_LEFT];
        reg(REG_RIGHT).pocket = f[BW_RIGHT];
        f[BW_LEFT] = f[BW_RIGHT] = 0;
        run(posword());
    }
    W ip = posword() + 1;
    checkvalue(ip);
    run(ip);
}

void bcexec_init() {
    sihooks.bcpopframe = bcpop;
    sihooks.bcsuspend = suspendframe;
    sihooks.bcswaplocals = swaplocals;
}
