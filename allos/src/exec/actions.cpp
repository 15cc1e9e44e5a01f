// Token actions and the register reduction: each token byte, read from the
// end of the line towards its start, becomes an action on the registers.
#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_props.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/csrun.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/ideval.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/modassign.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "search/hashedarray.h"
#include "state/aplerror.h"
#include "state/future.h"
#include "files/xvar.h"
#include "sysfns/isolates.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "sysfns/perfmon.h"
#include "sysfns/host.h"
#include "sysfns/quadcons.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int REG_SCRATCH = 5;

// Signal an error with the error position on the token whose code byte is at
// offset at of the line (an offset, since the line may have moved meanwhile).
[[noreturn]] void fail(uint32_t en, int32_t msg, int line, W at) {
    errpos() = at;
    aplerror(en, msg, 0, "parse", line);
}

// Entry k of the symbol vector.
W* symentry(W k) {
    W v = symvecreg();
    if (!isref(v) || k >= W((kindword(P(v)) >> 4) & 0xFFF)) syserror(11, "code: %i ", int(k));
    return P(P(v)[3 + k]);
}

// A value (a new reference) arrives in the result register.
void arrive(W v, int item) {
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = uint8_t(item);
    valueclass();
}

void constant(W k, int item) {
    W v = symentry(k)[SYM_VALUE];
    pcount(P(v))++;
    arrive(v, item);
}

void sysvar(int b, W at) {
    if (b >= NSYSVARS) fail(ERR_VALUE, 0, 1891, at);
    W* node = P(P(rootarea[RW_SYSVARS])[3 + b]);
    if (execflags[XF_TARGET]) {
        execflags[XF_TARGET] = 0;
        pcount(node)++;
        return arrive(A(node), 1);
    }
    W v = quadvarget(b);
    if (!isref(v)) fail(ERR_VALUE, 0, 1891, at);
    arrive(v, 1);
}

// ⎕ or ⍞: as a target the symbol of its output variable; ⍞ read as a value
// is a line of character input.
void quadtoken(bool quote, W at) {
    if (execflags[XF_TARGET]) return sysvar(quote ? SV_QUOTEQUAD : SV_QUAD, at);
    if (!quote) si_evalinput(0);   // the value comes back when the line typed has run
    quotequadread();
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    arrive(v, 1);
}

// A niladic system name.  ⎕OFF takes the value written after it, which stands
// in the left register, as its right argument.
void niladic(int code, W at) {
    // An error of the name itself points at it; later ones at their own token.
    W saved = errpos();
    errpos() = at;
    if (code == 23 && reg(REG_LEFT).pocket) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT).pocket = 0;
    }
    quadcons(code);
    errpos() = saved;
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    arrive(v, 1);
}

// An idiom marker [d] [n] 27: the d token bytes before it run as idiom n when
// its record accepts them here, else they are read one by one.
void idiommarker(uint8_t* p, uint8_t d, uint8_t n) {
    auto derived = [](W v) { return isref(v) && pkind(P(v)) == PK_DERIVED; };
    const IdiomRecord* rec = n < NIDIOMS ? &idiomtable[n] : nullptr;
    // Positions as offsets: a test may allocate, and the line may move.
    W marker = W(p - linebase()) - 3;
    readpos() = linebase() + marker - d;   // the token left of the phrase, for the tests
    if (rec && rec->test && !execflags[XF_DEFER14] && !execflags[XF_DEFER18] && !execflags[XF_SELECTIVE] &&
        !derived(reg(REG_LEFT).pocket) && !derived(reg(REG_RIGHT).pocket) && rec->test()) {
        itemreg() = CODE_IDIOMFIRST + n;
        readpos() = linebase() + marker - d;
        return functionclass();
    }
    readpos() = linebase() + marker;
}

// The start of the token before the one ending at q (its code byte), or null
// for a token that a selective assignment's parentheses cannot hold.
const uint8_t* tokenbefore(const uint8_t* q) {
    uint8_t c = *q;
    if (c >= 112) return q - 1;
    switch (c) {
    case 86: case 87: case 62: case 63: case 61: case 94: case 76:
        return q - 2;
    case 95:
        return q[-3] == 112 ? q - 4 : q - 5;
    case 25: case 101:
        return q - 2 - q[-1];
    case 13: case 26: case 27:
        return q - 3;
    case 102: case 103: case 105: case 106: case 111:
        return nullptr;
    default:
        return q - 1;
    }
}

// A parenthesised left side of an assignment whose rightmost token is a
// variable's name (or a member chain, ns.v) and which holds a selection
// primitive, no other function, at its own level: the symbol index of the
// target (SELCHAIN for a chain) and, in *next, the offset of the token
// after the name or chain (finding the name in the current namespace may
// move the line).  -1 when the line is no selective assignment.
constexpr W SELCHAIN = -2;
W selassiscan(W* next) {
    const uint8_t* p = readpos();
    W k;
    const uint8_t* q;
    if (*p >= 112) {
        k = *p - 112, q = p - 1;
    } else if (*p == 95 && p[-3] == 112) {
        k = p[-2] << 8 | p[-1], q = p - 4;
    } else if (*p == TK_MEMBEREND) {
        k = SELCHAIN, q = linebase() + memberchainstart(W(p - linebase()));
    } else {
        return -1;
    }
    const uint8_t* after = q;
    bool selection = false;
    for (int depth = 1;;) {
        uint8_t c = *q;
        if (c == 96 || c == 98) {
            if (--depth == 0) break;
        } else if (c == 97 || c == 99) {
            depth++;
        } else if (depth == 1 && selectiontoken(c)) {
            selection = true;
        } else if (depth == 1 && c < 112 && c != 86 && c != 87 && c != 95 && c != 107 && c != 62 && c != 27) {
            return -1;
        }
        q = tokenbefore(q);
        if (!q) return -1;
    }
    if (!selection || *q != 96) return -1;
    *next = W(after - linebase());
    uint32_t cls = k == SELCHAIN ? NC_VAR : symclass(symslot(k));
    if (cls != NC_VAR && cls != NC_UNDEF && !(cls == NC_PROP && oofieldof(symslot(k)))) return -1;
    return k;
}

// v(f)←x: parentheses holding a function between the arrow and a target are
// the modifier, not a list of names: a function named alone, or anything
// but names.
bool modifierparens() {
    const uint8_t* q = readpos();
    int names = 0;
    bool fn = false, other = false;
    for (int depth = 1;;) {
        uint8_t c = *q;
        bool name = c >= 112 || (c == 95 && q[-3] == 112);
        if (c == 97 || c == 99) {
            depth++;
            other = true;
        } else if (c == 96 || c == 98) {
            if (--depth == 0) break;
        } else if (depth == 1 && name) {
            names++;
            fn = symclass(symentry(c >= 112 ? c - 112 : W(q[-2]) << 8 | q[-1])) == NC_FN;
        } else if (depth == 1 && c != 62) {
            other = true;
        }
        q = tokenbefore(q);
        if (!q) return false;
    }
    const uint8_t* left = *q == 96 ? tokenbefore(q) : nullptr;
    return left && targetat(left) && (other || (names == 1 && fn));
}

// Token ")" (met first): park the registers and start the inner segment.  On
// the left of an assignment arrow it is a selective assignment: the name at
// its right end arrives as a selection reference, which the selection
// primitives hand on to the arrow.
void openparen(W at) {
    if (assignmode) fail(ERR_SYNTAX, 0, 2126, at);
    W after = 0;
    W k = -1;
    if (execflags[XF_TARGET]) {
        const uint32_t timed = monactive ? moncategory(MONCAT_SELPRESCAN) : 0;
        k = selassiscan(&after);
        if (timed) monstop(timed);
    }
    bool names = execflags[XF_TARGET] && k == -1 && !modifierparens();   // (A B)←: a list of names
    // A chain's variable, found in its namespace before anything changes.
    ProtectedLocal target, value;
    protpush(&target, k == SELCHAIN ? membertargetnode(W(readpos() - linebase())) : 0);
    si_pushctx(1);
    std::memset(execflags, 0, EXECFLAGBYTES);
    segmentreset();
    execflags[XF_TARGET] = names;
    if (k == -1) return protdrop(&target);
    // Idiom phrases inside run token by token: their handlers take no
    // selection reference.
    execflags[XF_SELECTIVE] = 1;
    if (k != SELCHAIN) target.pocket = si_ref(A(symslot(k)));
    W* node = P(target.pocket);
    W v = oostoredvalue(node);
    if (!isref(v)) symundefined(node, "parse", 2745);
    // the selection is made of the array an externalised value stands for
    if (symclass(node) != NC_SYS && !oofieldof(node)) v = iasstarget(node, v);
    v = hashedvalue(v);
    protpush(&value, v);
    pcount(P(v))++;
    if (xv_is(v)) vref_get(&value.pocket, 0, 1);   // an external variable: selected from its value
    W ref = selrefnew(&target, &value);
    kindword(P(ref)) |= SRF_SELECTIVE;
    protdrop(&value);
    protdrop(&target);
    readpos() = linebase() + after;
    arrive(ref, 1);
}

// Token "(": complete the inner segment and bring back the outer one.
void closeparen(W at) {
    bool names = execflags[XF_TARGET];   // a list of names ends
    flushpending();
    W* head = sitop();
    if (!head || ptag(head) != frametag(FC_CONTEXT, 1)) fail(ERR_SYNTAX, 0, 2076, at);
    si_popctx();
    if (names) execflags[XF_TARGET] = 0;
    if (reg(REG_RESULT).pocket) {
        execflags[XF_RESITEM] = 1;
        return valueclass();
    }
    W f = itemreg();
    if (!f) fail(ERR_SYNTAX, 0, 2117, at);
    if (isref(f) && pkind(P(f)) == PK_DERIVED) kindword(P(f)) |= 0x80;
    functionclass();
}

// Token "]" (met first): park the registers; the bracket's expression is a
// fresh segment.
void closebracket(W at) {
    if (assignmode) fail(ERR_SYNTAX, 0, 2163, at);
    si_pushctx(2);
    execflags[XF_TARGET] = 0;
    segmentreset();
}

// The context frame of the innermost open bracket, below its index-list frames.
W* bracketframe() {
    W* f = sitop();
    while (f && ptag(f) == TAG_INDEXLIST) f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
    return f && ptag(f) == frametag(FC_CONTEXT, 2) ? f : nullptr;
}

// Token ";" inside a bracket: the segment to its right is the index item of
// one axis (nothing for an elided axis), kept in an index-list frame.
void semicolon(W at) {
    if (!bracketframe()) fail(ERR_SYNTAX, 0, 2250, at);
    flushpending();
    if (itemreg()) fail(ERR_SYNTAX, 0, 2252, at);   // a function is no index
    W* f = getspace(5);
    pcount(f) = 1;
    kindword(f) = TAG_INDEXLIST;
    f[IL_ITEM] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    si_link(f);
    execflags[XF_TARGET] = 0;
    segmentreset();
}

// Token "[": the bracket becomes the pending function 98, which indexes the
// value to its left or gives the function to its left an axis.  An idiom
// marker to its left is stepped over: an idiom does not take an axis.  When
// the bracket stands left of an assignment arrow, the name it indexes is the
// assignment's target.
void openbracket() {
    if (*readpos() == 27) readpos() -= 3;
    W* f = bracketframe();
    if (f && reinterpret_cast<uint8_t*>(f + CF_FLAGS)[XF_TARGET]) execflags[XF_TARGET] = 1;
    functionclass();
}

// f←: the arrow with a function to its left is modified assignment.  The
// derived function waits for its target; B stays in the right register.
void modassignbind() {
    fnreg() = modassignrecord();
    errpos() = W(readpos() - linebase()) + 1;
}

// The bracket's context frame below its index-list frames, with the index
// items: the first from the right register, the others from those frames.
W* storeframe(W* index, int* n) {
    index[0] = reg(REG_RIGHT).pocket;
    *n = 1;
    W* f = sitop();
    for (; f && ptag(f) == TAG_INDEXLIST; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (*n == int(MAXRANK)) return nullptr;
        index[(*n)++] = f[IL_ITEM];
    }
    return f && ptag(f) == frametag(FC_CONTEXT, 2) ? f : nullptr;
}

// A[I] f←V written back in place: gather puts the selected elements in the
// left register (the name's node and the first index held aside in keep), f
// V is applied once, and write stores the result where they lie.  A result
// that cannot be written in place (a wider type, a scalar grown into an
// array) becomes the frame's V, with the plain arrow for the function: the
// general path then stores it, as A[I]←(A[I] f V) would; false then.
template <class Gather, class Write>
bool modifyin(Gather gather, Write write) {
    ProtectedLocal keep[3];
    protpushn(keep, 3);
    keep[0].pocket = reg(REG_RESULT).pocket;   // the name
    keep[1].pocket = reg(REG_RIGHT).pocket;    // the first index
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket = 0;
    W bracket = fnreg();
    gather(keep);
    W* f = bracketframe();
    reg(REG_RIGHT).pocket = si_ref(f[CF_RIGHT]);
    fnreg() = P(f[CF_FNREG])[DR_LEFT];
    W at = errpos();
    errpos() = f[CF_TOKEN];   // an error of f points at f←
    applyfn(1);
    errpos() = at;
    keep[2].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    bool done = write(keep);
    if (!done) {
        f = bracketframe();
        si_drop(&f[CF_RIGHT]);
        f[CF_RIGHT] = keep[2].pocket;
        keep[2].pocket = 0;
        si_drop(&f[CF_FNREG]);
        f[CF_FNREG] = CODE_ASSIGN;
    }
    fnreg() = bracket;
    reg(REG_RESULT).pocket = keep[0].pocket;
    reg(REG_RIGHT).pocket = keep[1].pocket;
    keep[0].pocket = keep[1].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    protdrop(&keep[2]);
    return done;
}

// A[i] f←V: the element at ravel position k of the target.
bool modifyat(UW k) {
    return modifyin([k](ProtectedLocal* keep) { acc_item(&reg(REG_LEFT).pocket, P(P(keep[0].pocket)[SYM_VALUE]), k); },
                    [k](ProtectedLocal* keep) { return iasswrite(P(keep[0].pocket), k, &keep[2].pocket); });
}

// The index items of the bracket while the first is held aside in keep[1].
int heldindex(W* index, ProtectedLocal* keep) {
    int n;
    storeframe(index, &n);
    index[0] = keep[1].pocket;
    return n;
}

// A[I;J...] f←V with index arrays (or elided axes) whose positions are
// distinct: the selected elements gathered, f applied to all of them at once
// and the results written where they lie.  A repeated position takes f once
// for each time it is named, which the general path does.
bool modifyarray(const W* index, int n) {
    W node = reg(REG_RESULT).pocket;
    UW shape[MAXRANK];
    uint32_t rank;
    UW count = iassgathershape(P(node), index, n, bracketframe()[CF_RIGHT], &rank, shape);
    if (count == 0) return false;
    uint32_t t = ptype(P(P(node)[SYM_VALUE]));
    auto gather = [&](ProtectedLocal* keep) {
        W* z = getarray(t, rank, count);
        std::memcpy(pshape(z), shape, rank * sizeof(UW));
        reg(REG_LEFT).pocket = A(z);
        W items[MAXRANK];
        int m = heldindex(items, keep);
        iassgather(P(keep[0].pocket), items, m, P(reg(REG_LEFT).pocket));
    };
    auto write = [](ProtectedLocal* keep) {
        W items[MAXRANK];
        int m = heldindex(items, keep);
        return iassarray(P(keep[0].pocket), items, m, &keep[2].pocket);
    };
    return modifyin(gather, write);
}

// A[i]←V, M[i;j]←V and A[i]f←V (f a scalar primitive) with simple scalar
// indices, and A[I;J...]←V with simple integer index arrays (or elided
// axes), are written in place when the target allows it: no selection
// reference, no position array, no gathered copy.  The name's node is in the
// result register, the first index in the right one, the others in the
// index-list frames above the bracket's context frame, which holds the
// arrow (or the modified assignment's record) and V.  The statement is whole,
// or its value goes to an assignment on the left (r←A[i]←V).
bool storeshortcut() {
    W node = reg(REG_RESULT).pocket;
    // A watched name's trigger is told the positions, an editor showing it
    // reloads: the general path.
    if (!isref(node) || pkind(P(node)) != PK_SYMBOL || symclass(P(node)) != NC_VAR || reg(REG_LEFT).pocket ||
        (kindword(P(node)) & (SYMK_TREEMARK | SYMK_WINDOW)))
        return false;
    W index[MAXRANK];
    int n;
    W* f = storeframe(index, &n);
    if (!f || f[CF_LEFT]) return false;
    W fn = f[CF_FNREG];
    bool modify = fn != CODE_ASSIGN;
    if (modify && !(isref(fn) && pkind(P(fn)) == PK_DERIVED && P(fn)[DR_OP] == CODE_ASSIGN && purescalarcode(P(fn)[DR_LEFT])))
        return false;
    const uint8_t* saved = reinterpret_cast<const uint8_t*>(f + CF_FLAGS);
    // A whole statement whose value nothing takes (in a dfn, a statement
    // that neither returns nor guards), or a value that goes to an
    // assignment on the left.
    const uint8_t* start = readpos();
    bool whole = stmtstart(start);
    bool unwanted = *start == TK_STRUCT ? dfnplainstmt(start) : !saved[XF_STMTVALUE];
    if (saved[XF_SELECTIVE] || (whole ? !unwanted : modify || *start != 58)) return false;
    W a = P(node)[SYM_VALUE];
    UW k;
    if (!isref(a) || isolate_isproxy(a)) return false;
    // Timed as an indexed assignment when the store is made here.
    const uint32_t timed = monactive ? monstart(a, 0, MON_INDEXASSIGN, 0, f[CF_RIGHT]) : 0;
    if (!iassposition(P(a), index, n, &k)) {
        if (modify ? !modifyarray(index, n) : !iassarray(P(node), index, n, &f[CF_RIGHT])) return false;
    } else {
        // A modified store in place takes a simple target and a simple scalar V
        // (f takes the one item and V whole: A[i]+←,5 makes the item ,6).
        W v = f[CF_RIGHT];
        if (modify && (pkind(P(a)) != PK_SIMPLE || !isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) != 0))
            return false;
        if (modify ? !modifyat(k) : !iasswrite(P(node), k, &f[CF_RIGHT])) return false;
    }
    if (timed) monstop(timed);
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    while (ptag(sitop()) == TAG_INDEXLIST) {
        W item = sitop()[IL_ITEM];
        sitop()[IL_ITEM] = 0;
        si_pop();
        si_drop(&item);
    }
    fnreg() = 0;
    si_popctx();
    execflags[XF_TARGET] = 0;
    si_drop(&fnreg());   // the arrow, or the modified assignment's record
    W v = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = 0;
    if (whole) si_drop(&v);
    else arrive(v, 1);
    return true;
}

// A value to the left of a bracket is indexed at once; the registers of the
// bracket's outside come back, and the indexed value (or, for an indexed
// assignment, the selection reference) arrives in its place.  Out of line,
// as strand is, to keep valueclass small.
[[gnu::noinline]] void indexvalue() {
    if (isolate_proxies) {
        isolate_await(REG_RESULT, REG_RIGHT, PS_VALUE);   // the value indexed, the index
        isolate_awaittarget(PS_VALUE);
    }
    oopropindex();   // a property or an instance with a default property: its accessor takes the indexes
    if (storeshortcut()) return;
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    fnreg() = 0;
    bracketindex();
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    if (!bracketframe() || sitop() != bracketframe()) aplerror(ERR_SYNTAX, 0, 0, "parse", 7729);
    si_popctx();
    bool target = isselref(keep.pocket);
    if (target) execflags[XF_TARGET] = 0;
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    arrive(v, 1);
}

// ← : inside a dfn the pending call is completed first (it comes back to the
// arrow), then the name assigned becomes the dfn's local.
void arrow(W at) {
    if (W* head = sitop(); head && pclass(head) != FC_FUNCTION && dfnframe()) {
        W& left = reg(REG_LEFT).pocket;
        W& right = reg(REG_RIGHT).pocket;
        if (fnreg() && (left || right)) {
            flushpending();
            left = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = RegisterSlot{};
            itemreg() = CODE_ASSIGN;
        } else if (!fnreg() && right && !left) {
            left = right;
            right = 0;
        }
        dfnlocalise(at);
    }
    execflags[XF_TARGET] = 1;
    functionclass();
}

// ⍺ ⍵ ∇ ⍺⍺ ⍵⍵ ∇∇: an error in finding them points at the name.
void specialname(int k, W at) {
    W saved = errpos();
    errpos() = at;
    int cls = dfnsym(k);
    errpos() = saved;
    if (cls == 1) return valueclass();
    if (cls == 4) return operatoritem();
    functionclass();
}

// The line-start byte at p inside a dfn written over lines: the line end
// marker of the line before, which ends the statement as a ⋄ would (null for
// a line that no dfn continues).
uint8_t* dfnlinebefore(uint8_t* p) {
    W* head = sitop();
    if (!head || !hastag(head, TAG_DFN)) return nullptr;
    W* line = P(reg(REG_LINE).pocket);
    bool indent = pkind(line) == PK_DATA && (kindword(line) & CPK_INDENT);
    uint8_t* q = p - (indent ? 2 : 1);
    if (q - linebase() < 24 || *q != TK_STRUCT || q[-1] != SID_DFNLINEEND) return nullptr;
    return q;
}

// A control keyword of a defined function: the expression to its right is
// its control value; reading goes on before the keyword unless it jumps.
void ctrlkeyword(uint8_t* p, W at) {
    int id = p[-1], depth = p[-4];
    W link = W(p[-3]) << 8 | p[-2];
    // A function the keyword applies returns to the keyword, read again
    // (then with its value standing alone).  The line may move from here on.
    readpos() = p - 1;
    errpos() = at;
    flushpending();
    if (isolate_proxies) isolate_awaitcontrol();
    readpos() -= 4;
    execflags[XF_NEEDRESULT] = 0;
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    ctrl(id, link, depth);
    itemreg() = 0;
    execflags[XF_TARGET] = 0;
    segmentreset();
}

// A structure token: the dfn's braces and statement markers, or a control
// keyword.
void structure(uint8_t* p, W at) {
    int id = p[-1];
    W target = W(p[-3]) << 8 | p[-2];
    if (id < SID_DFNSTART || id > SID_DFNLINEEND) return ctrlkeyword(p, at);
    if (!target) fail(ERR_SYNTAX, 0, 2270, at);
    readpos() = p - 1;
    switch (dfnsep(id, target)) {
    case 0:
        itemreg() = 0;
        execflags[XF_TARGET] = 0;
        segmentreset();
        return;
    case 1:
        statejump(PS_RETURNED);
    case 4:   // a dyadic operator took its right operand
        return;
    default:
        functionclass();
    }
}

// A token that may stand in a list of targets left of the arrow: a name,
// a blank run, the arrow itself.
bool targettoken(const uint8_t* p) {
    uint8_t c = *p;
    return c >= TK_NAME || (c == TK_LONG && p[-3] == TK_NAME) || c == TK_BLANKS || c == TK_ASSIGN;
}

// One token at the read position.
void action() {
    uint8_t* p = readpos();   // valid until the first call that may allocate
    W at = W(p - linebase());
    uint8_t c = *p;
    // Any token but a name ends the targets that an assignment's arrow has
    // read so far (2 a←x); in parentheses ((a ns.b)←x) they end there.
    if (execflags[XF_TARGET] && reg(REG_LEFT).pocket && !targettoken(p) && !intargetlist()) execflags[XF_TARGET] = 0;
    itemreg() = c;
    readpos() = p - 1;
    switch (c) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39:
    case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49:
    case 50: case 51: case 52: case 53: case 54: case 55: case 64: case 65: case 66: case 67:
    case 79: case 82: case 83: case 92:
        return functionclass();
    case 13: case 26:
        readpos() = p - 3;
        return;
    case 25: case 101:
        readpos() = p - 2 - p[-1];
        return;
    case 27:
        return idiommarker(p, p[-2], p[-1]);
    case 28:
        fail(ERR_NONCE, 0, 1750, at);   // a dfn as the right part of a member access
    case 29:
        return memberref(p);
    case 57:
        if (!fnreg() && !reg(REG_LEFT).pocket && stmtstart(p - 1)) {
            itemreg() = 0;
            si_cutback(1);
            abort_toplevel(-1);
        }
        return functionclass();
    case 56:
        return composetoken();
    case 68: case 72: case 85: case 91: case 93:
        return opderive();
    case 84:
        itemreg() = CODE_VARIANT;
        return opderive();
    case 69:
        readpos() = p - 2;
        itemreg() = CODE_SYSOPFIRST + p[-1];
        return p[-1] & 8 ? opderive() : monadicoptoken();
    case 71: case 73: case 74: case 75: case 89:
        return monadicoptoken();
    case 58:
        return arrow(at);
    case 59:
    case 60:
        return quadtoken(c == 60, at);
    case 61:
        readpos() = p - 2;
        // a damaged line: a byte that names no system function
        if (p[-1] < 239 - (NHANDLERS - 2) || p[-1] > 239 - CODE_SYSFIRST) fail(ERR_SYNTAX, 0, 2212, at);
        itemreg() = 239 - p[-1];
        return functionclass();
    case 62:
        readpos() = p - 2;
        return sysvar(p[-1], at);
    case 63:
        readpos() = p - 2;
        return niladic(p[-1], at);
    case 76:
        readpos() = p - 2;
        return specialname(p[-1], at);
    case 77:
    case 78:
        return arrive(nsvalue(c == 77), 1);
    case 81:
        fail(ERR_SYNTAX, 90, 1982, at);
    case 86: case 87:
        readpos() = p - 2;
        return constant(p[-1], c == 87);
    case 94:
        readpos() = p - 2;
        return;
    case 95: {
        W k = p[-2] << 8 | p[-1];
        switch (p[-3]) {
        case 86: case 87:
            readpos() = p - 5;
            return constant(k, p[-3] == 87);
        case 94:
            readpos() = p - 5;
            return;
        case 101:
            readpos() = p - 5 - k;
            return;
        case 112:
            readpos() = p - 4;
            return nameref(k, at);
        default:
            fail(ERR_SYNTAX, 0, 2212, at);
        }
    }
    case 98:
        return openbracket();
    case 99:
        return closebracket(at);
    case 100:
        return semicolon(at);
    case 96:
        return closeparen(at);
    case 97:
        return openparen(at);
    case 102:
    case 106:
        itemreg() = 103;
        stmtend();
    case 103:
        if (uint8_t* q = dfnlinebefore(p)) {
            readpos() = q;   // read on as though the lines were one
            return;
        }
        stmtend();
    case 105:
        fail(ERR_SYNTAX, 0, 2212, at);
    case 111:
        return structure(p, at);
    case 107:
        pcount(P(rootarea[RW_ZILDE]))++;
        return arrive(rootarea[RW_ZILDE], 1);
    case 108: case 109:
        fail(ERR_SYNTAX, 0, 2226, at);
    case 0: case 1: case 70: case 80: case 88: case 90: case 104: case 110:
        // No scanner makes these: a damaged line is a syntax error, not a crash.
        fail(ERR_SYNTAX, 0, 2212, at);
    default:
        if (c >= 112) return nameref(c - 112, at);
        // Operators, member access, brackets, input, special names, structure
        // tokens and niladic system functions come with their subsystems.
        fail(ERR_NONCE, 0, 2300, at);
    }
}

// A part of a strand found by looking further left: the symbol-vector entry
// whose value it is, and the line offset of the token after it.
struct Ahead {
    W entry;
    W next;
    int item;
};
constexpr int MAXAHEAD = 32;   // the rest joins in the next reduction

W aheadvalue(const Ahead& a) { return symentry(a.entry)[SYM_VALUE]; }

// A name whose value may join a strand unevaluated: a variable of the current
// namespace holding an array.
bool plainvariable(W* node) {
    W* ns = curns();
    if (!ns || node[SYM_OWNER] != ns[NS_SELF] || symclass(node) != NC_VAR) return false;
    W v = node[SYM_VALUE];
    return isref(v) && isarray(P(v));
}

// Count the constants and plain variables to the left of the read position.
int lookfurther(Ahead* out, uint32_t* bits, UW* n) {
    if (execflags[XF_TARGET]) return 0;   // target lists are not values
    const uint8_t* base = linebase();
    const uint8_t* p = readpos();
    int k = 0;
    while (k < MAXAHEAD) {
        uint8_t c = *p;
        if (c == 86 || c == 87) {
            out[k] = Ahead{p[-1], 0, c == 87};
            p -= 2;
        } else if (c >= 112 && plainvariable(symentry(c - 112))) {
            out[k] = Ahead{c - 112, 0, 1};
            p -= 1;
        } else {
            break;
        }
        out[k].next = W(p - base);
        contribution(aheadvalue(out[k]), out[k].item, bits, n);
        k++;
    }
    return k;
}
}  // namespace

// Selection primitives: those that may stand between the target of a
// selective assignment and its opening parenthesis (¨ among them).
bool selectiontoken(uint8_t c) {
    switch (c) {
    case 32: case 33: case 34: case 36: case 37: case 41: case 42: case 43: case 44: case 51: case 55:
    case 64: case 65: case 66: case 67: case 71:
        return true;
    default:
        return false;
    }
}

void strandalloc(AccCursor* dst, uint32_t bits, UW n) {
    dst->type = dst->want = int32_t(mixtype(bits));
    dst->rank = 1;
    dst->count = dst->shape[0] = n;
    acc_alloc(dst, &reg(REG_SCRATCH).pocket);
}

// The type bit and element count that a strand part contributes.
void contribution(W v, int item, uint32_t* bits, UW* count) {
    W* p = P(v);
    bool simple = pkind(p) == PK_SIMPLE;
    if (item || !isarray(p)) {
        *count += 1;
        bool shared = v == rootarea[RW_ZERO] || v == rootarea[RW_ONE];
        *bits |= simple && prank(p) == 0 ? 1u << (shared ? ET_BOOL : ptype(p)) : 1u << ET_NESTED;
        return;
    }
    *count += pocketcount(p);
    *bits |= 1u << ptype(p);
}

// Append a part held in slot to the vector being written through dst.
void appendpart(AccCursor* dst, W* slot, int item) {
    AccCursor src;
    if (item || !isarray(P(*slot))) {
        if (dst->type == ET_NESTED) {
            dst->value.p = *slot;
        } else {
            acc_openas(&src, slot, dst->type);
            dst->value = src.value;
        }
        acc_step(dst);
    } else {
        acc_openmove(&src, slot);
        acc_moves[src.type][dst->type](dst, &src, src.count);
    }
    slot[1] = slot[2] = 0;
}



int bracketitems(ProtectedLocal* ix) {
    W index[MAXRANK];
    int n;
    if (fnreg() != CODE_BRACKETFN || !storeframe(index, &n)) return 0;
    // the first item from the right register, the others from the index-list frames
    ix[0].pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    for (int k = 1; ptag(sitop()) == TAG_INDEXLIST; k++) {
        ix[k].pocket = sitop()[IL_ITEM];
        sitop()[IL_ITEM] = 0;
        si_pop();
    }
    fnreg() = 0;
    si_popctx();
    execflags[XF_TARGET] = 0;
    return n;
}

W bracketoutside() {
    W index[MAXRANK];
    int n;
    W* f = fnreg() == CODE_BRACKETFN ? storeframe(index, &n) : nullptr;
    return f ? f[CF_FNREG] : 0;
}

void readtokens() {
    for (;;) {
        action();
        while (membersegmentread()) memberresume();
    }
}

void valueclass() {
    if (fnreg() == CODE_BRACKETFN) return indexvalue();
    RegisterSlot& left = reg(REG_LEFT);
    RegisterSlot& result = reg(REG_RESULT);
    if (left.pocket && isolate_proxies) isolate_await(REG_LEFT, REG_RESULT, PS_VALUE);
    if (left.pocket) strand(execflags[XF_RESITEM], execflags[XF_LEFTITEM], 1);
    execflags[XF_LEFTITEM] = execflags[XF_RESITEM];
    left.pocket = result.pocket;
    result = RegisterSlot{0, 0, 0};
}

void functionclass() {
    // A function met while the arrow waits for its target: f←.
    if (fnreg() == CODE_ASSIGN && !reg(REG_LEFT).pocket && itemreg() != CODE_BRACKETFN && itemreg() != CODE_ASSIGN)
        return modassignbind();
    if (fnreg()) {
        if (futures_live) future_awaitargs();
        if (isolate_proxies) isolate_awaitargs(PS_APPLY);
        applyfn(1 | APPLY_FILLS);
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    } else {
        reg(REG_RIGHT).pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT) = RegisterSlot{0, 0, 0};
    }
    itempending();
}

void itempending() {
    fnreg() = itemreg();
    itemreg() = 0;
    errpos() = W(readpos() - linebase()) + 1;
}

// Out of line: inlined, its buffers would make every valueclass set up a
// large frame.
[[gnu::noinline]] void strand(int resitem, int leftitem, int lookahead) {
    W& left = reg(REG_LEFT).pocket;
    W& result = reg(REG_RESULT).pocket;
    if (!left || !result) aplerror(ERR_VALUE, 0, 0, "parse", 7471);
    // an external variable joins as its value, which later assignments to it leave alone
    for (W* part : {&left, &result})
        if (xv_is(*part)) vref_get(part, 0, 1);
    const uint32_t timed = monactive ? monstart(left, 0, MON_STRAND, 0, result) : 0;
    uint32_t bits = 0;
    UW n = 0;
    contribution(result, resitem, &bits, &n);
    contribution(left, leftitem, &bits, &n);
    // Constants and plain variables further left join in the same allocation.
    Ahead ahead[MAXAHEAD];
    int nahead = lookahead ? lookfurther(ahead, &bits, &n) : 0;
    AccCursor dst{};
    RegisterSlot& z = reg(REG_SCRATCH);
    strandalloc(&dst, bits, n);
    for (int i = nahead - 1; i >= 0; i--) {
        ProtectedLocal part;
        protpush(&part, aheadvalue(ahead[i]));
        pcount(P(part.pocket))++;
        appendpart(&dst, &part.pocket, ahead[i].item);
        protdrop(&part);
    }
    appendpart(&dst, &reg(REG_RESULT).pocket, resitem);
    appendpart(&dst, &reg(REG_LEFT).pocket, leftitem);
    if (nahead) readpos() = linebase() + ahead[nahead - 1].next;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z.pocket;
    z = RegisterSlot{0, 0, 0};
    execflags[XF_RESITEM] = 0;
    if (timed) monstop(timed);
}
