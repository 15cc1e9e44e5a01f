// Function application and the handler tables.
#include "exec/apply.h"

#include <utility>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "classes/oo_override.h"
#include "classes/oo_props.h"
#include "classes/placeholder.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/ideval.h"
#include "exec/names.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "exec/vref.h"
#include "files/xvar.h"
#include "state/callfn.h"
#include "format/display.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/modassign.h"
#include "numeric/baserep.h"
#include "numeric/matalg.h"
#include "scalar/rollfact.h"
#include "search/deal.h"
#include "search/find.h"
#include "search/same.h"
#include "search/sets.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/execute.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/triggers.h"
#include "structural/cat.h"
#include "structural/dfs.h"
#include "structural/enlist.h"
#include "structural/iass.h"
#include "structural/index.h"
#include "structural/iota.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/partition.h"
#include "structural/replicate.h"
#include "structural/rotate.h"
#include "structural/selassi.h"
#include "structural/takedrop.h"
#include "structural/transpose.h"
#include "structural/where.h"
#include "sysfns/apfns.h"
#include "sysfns/perfmon.h"
#include "sysfns/isolates.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int MSG_NAMECLASS = 6;   // "Can't change nameclass on assignment"

// Rows no scanner reaches: a damaged line is a syntax error, not a crash.
[[noreturn]] void fatalstub() { aplerror(ERR_SYNTAX, 0, 0, "parse", 2212); }
[[noreturn]] void valuestub() { aplerror(ERR_VALUE, 0, 0, "parse", 7780); }
[[noreturn]] void unnamedstub() { aplerror(ERR_SYNTAX, 0, 0, "parse", 4177); }

// ⊣: the left argument when there is one, else the right.
void leftfn() {
    W& from = reg(REG_LEFT).pocket ? reg(REG_LEFT).pocket : reg(REG_RIGHT).pocket;
    reg(REG_RESULT).pocket = from;
    from = 0;
}

// Rows of primitives whose code no scanner produces.
constexpr bool fatalrow(int c) {
    return c == 1 || c == 13 || (c >= 25 && c <= 29) || (c >= 59 && c <= 63) || (c >= 69 && c <= 78) ||
           c == 80 || c == 81 || (c >= 84 && c <= 91) || (c >= 93 && c <= 97) || (c >= 99 && c <= 111);
}

constexpr int sysdyadiconly[] = {112, 113, 148, 149, 151, 155, 158, 161, 162, 163, 181, 182,
                                 183, 185, 186, 187, 189, 198, 210, 211, 222, 225, 226};
constexpr int sysboth[] = {116, 121, 122, 127, 128, 130, 132, 133, 136, 137, 138, 139, 140,
                           141, 145, 146, 159, 165, 166, 167, 169, 170, 172, 173, 175, 176,
                           180, 191, 192, 193, 194, 196, 199, 200, 201, 202, 204, 206, 208,
                           209, 212, 213, 214, 216, 217, 218, 219, 221, 223, 224};

template <size_t N>
constexpr bool among(int c, const int (&set)[N]) {
    for (int x : set)
        if (x == c) return true;
    return false;
}

// Monadic (dyadic false) or dyadic row of code c.  Forms not built yet signal
// NONCE ERROR until their owners install them.
constexpr Handler row(int c, bool dyadic) {
    if (c >= NHANDLERS - 1) return nullptr;
    if (c >= CODE_SYSFIRST) {
        if (c == 114 || c == 143 || c == 147 || c == 168 || c == 174) return unnamedstub;
        bool both = among(c, sysboth), donly = among(c, sysdyadiconly);
        if (!dyadic) return donly ? needleft : nonce_handler;
        return both || donly ? nonce_handler : noleft;
    }
    if (fatalrow(c)) return fatalstub;
    switch (c) {
    case 0: return valuestub;
    case 2: return dyadic ? plusfn : conjugatefn;
    case 3: return dyadic ? minusfn : negatefn;
    case 4: return dyadic ? timesfn : directionfn;
    case 5: return dyadic ? dividefn : reciprocalfn;
    case 6: return dyadic ? maxfn : ceilingfn;
    case 7: return dyadic ? minfn : floorfn;
    case 8: return dyadic ? powerfn : expfn;
    case 9: return dyadic ? logfn : lnfn;
    case 10: return dyadic ? residuefn : magnitudefn;
    case 11: return dyadic ? binomialfn : factorialfn;
    case 12: return dyadic ? circlefn : pitimesfn;
    case 14: return dyadic ? without : notfn;
    case 19: return dyadic ? lessfn : needleft;
    case 20: return dyadic ? lesseqfn : needleft;
    case 21: return dyadic ? equalfn : needleft;
    case 22: return dyadic ? greatereqfn : needleft;
    case 23: return dyadic ? greaterfn : needleft;
    case 24: return dyadic ? notequalfn : needleft;
    case 38: return dyadic ? dealfn : rollfn;
    case 39: return dyadic ? collgradedown : gradedown;
    case 40: return dyadic ? collgradeup : gradeup;
    case 41: return transpose;
    case 42: return dyadic ? rotatelast : reverselast;
    case 43: return dyadic ? rotatefirst : reversefirst;
    case 15: return dyadic ? orfn : needleft;
    case 16: return dyadic ? andfn : needleft;
    case 17: return dyadic ? norfn : needleft;
    case 18: return dyadic ? nandfn : needleft;
    case 52: return dyadic ? setunion : unique;
    case 53: return dyadic ? intersect : needleft;
    case 54: return dyadic ? find : needleft;
    case 49: return domino;
    case 30: return dyadic ? matchprim : depthprim;
    case 31: return dyadic ? nomatchprim : tally;
    case 32: return dyadic ? reshapefn : shape;
    case 33: return dyadic ? catenate : ravel;
    case 34: return dyadic ? catenatefirst : table;
    case 35: return dyadic ? indexof : iota;
    case 36: return dyadic ? takeprim : uparrow;
    case 37: return dyadic ? dropprim : split;
    case 44: return dyadic ? membership : enlistprim;
    case 47: return executeprim;
    case 45: return dyadic ? basedecode : needleft;
    case 46: return dyadic ? baseencode : needleft;
    case 50: return dyadic ? partencprim : enclose;
    case 51: return dyadic ? pick : rightshoe;
    case 55: return dyadic ? squad : squadmonadic;
    case 56: return dyadic ? noleft : needleft;
    case 57: return dyadic ? noleft : si_branch;
    case 58: return dyadic ? assignfn : slashmonadic;
    case 64: return dyadic ? replicatelast : slashmonadic;
    case 65: return dyadic ? replicatefirst : slashmonadic;
    case 66: return dyadic ? expandlast : slashmonadic;
    case 67: return dyadic ? expandfirst : slashmonadic;
    case 68: return dyadic ? fatalstub : needleft;
    case 79: return dyadic ? partition : nest;
    case 82: return leftfn;
    case 83: return wtoz;
    case 92: return dyadic ? intervalindex : wheremask;
    case 98: return dyadic ? bracketindex : bracketaxis;
    default: return nonce_handler;
    }
}

constexpr std::array<Handler, NHANDLERS> table(bool dyadic) {
    std::array<Handler, NHANDLERS> t{};
    for (int c = 0; c < NHANDLERS; c++) t[c] = row(c, dyadic);
    return t;
}

// Namespace-argument masks of codes 0 to 319.
constexpr std::array<uint8_t, 320> nsmasks() {
    std::array<uint8_t, 320> m{};
    for (int c : {2, 3, 30, 31, 33, 34, 44, 52, 82, 83, 192, 206, 208}) m[c] = 7;
    for (int c : {0, 4, 5, 6, 7, 10, 14, 19, 20, 21, 22, 23, 24, 35, 45, 46, 53, 54, 92, 98, 281}) m[c] = 6;
    for (int c : {32, 36, 37, 41, 42, 43, 50, 51, 55, 58, 64, 65, 66, 67, 138, 140, 167, 172, 223}) m[c] = 5;
    for (int c : {47, 136, 148, 158, 169, 170, 201}) m[c] = 2;
    for (int c : {48, 79, 122, 125, 171, 203, 205, 207, 267, 268, 269, 270, 275, 276, 283}) m[c] = 1;
    return m;
}
constexpr std::array<uint8_t, 320> nsargmasks = nsmasks();

// Release an argument register: a plain unshared array is freed at once, a
// shared pocket loses a reference, anything else takes the general release.
void quickrelease(RegisterSlot& s) {
    s.data = s.cursor = 0;
    W v = s.pocket;
    if (!isref(v)) {
        s.pocket = 0;
        return;
    }
    W* p = P(v);
    uint32_t kw = kindword(p);
    if (pcount(p) == 1 && (kw & KW_KIND) == PK_SIMPLE && !(kw & KW_MAPPED)) {
        s.pocket = 0;
        freespace(p);
    } else if (pcount(p) > 1 && (kw & KW_KIND) != PK_FRAME) {
        pcount(p)--;
        s.pocket = 0;
    } else {
        _relpref(&s.pocket);
    }
}

int reftaker() { return nsargmask(fnreg()) != 0; }

// A deferred value in an argument register is fetched before a primitive
// runs, except by assignment, which stores it as it is, and a hashed array
// where a search looks for its kept table: the left argument of ⍳ and ∪, the
// right of ~ ∊ ∩.
void resolveargs(W code) {
    if (code == CODE_ASSIGN) return;
    for (int k : {REG_LEFT, REG_RIGHT}) {
        W* slot = &reg(k).pocket;
        if (!isvref(*slot)) continue;
        bool searched = k == REG_LEFT ? code == 35 || code == 52 : code == 14 || code == 44 || code == 53;
        if (!(searched && reg(REG_LEFT).pocket && vrefkind(P(*slot)) == VR_HASHED)) vref_get(slot, 0, 1);
    }
}

}  // namespace

std::array<Handler, NHANDLERS> monadic_handlers = table(false);
std::array<Handler, NHANDLERS> dyadic_handlers = table(true);

// A primitive or system function through its row.  Never inlined: the
// stress check takes its own frame as the boundary of the live frames.
[[gnu::noinline]] void runhandler(W code) {
    // Simple arrays, the usual arguments, are neither deferred values nor
    // namespaces: one kind test each instead of both checks.
    // So is the name an assignment stores into.
    auto simple = [](W v) { return !isref(v) || pkind(P(v)) == PK_SIMPLE; };
    W l = reg(REG_LEFT).pocket;
    bool plain = simple(reg(REG_RIGHT).pocket) &&
                 (simple(l) || (code == CODE_ASSIGN && pkind(P(l)) == PK_SYMBOL));
    if (!plain) {
        // a selection from an external variable reads only what it needs of its file
        if (xv_selectfn(code)) return quickrelease(reg(REG_LEFT));
        resolveargs(code);
    }
    if (reg(REG_LEFT).pocket) {
        if (!plain) {
            nsargcheck(&reg(REG_LEFT).pocket, 0x2);
            nsargcheck(&reg(REG_RIGHT).pocket, 0x4);
        }
        dyadic_handlers[code]();
        if (DFLAGS & DF_STRESS) [[unlikely]]
            wscheckcursors(__builtin_frame_address(0));
        quickrelease(reg(REG_LEFT));
    } else {
        if (!plain) nsargcheck(&reg(REG_RIGHT).pocket, 0x1);
        monadic_handlers[code]();
        if (DFLAGS & DF_STRESS) [[unlikely]]
            wscheckcursors(__builtin_frame_address(0));
    }
}

// The same, timed while the performance monitor is on.
void handler(W code) {
    if (!monactive) [[likely]]
        return runhandler(code);
    uint32_t id = monstart(reg(REG_LEFT).pocket, 0, int32_t(code), 0, reg(REG_RIGHT).pocket);
    runhandler(code);
    monstop(id);
}

// s f←B for a variable s holding a simple array, f a scalar primitive: the
// value f B becomes s's value here, without the operator's frame and its
// state jump.  The expression's value is B, when something takes it.  Out
// of line: its protected locals would give every applyfn a large frame.
[[gnu::noinline]] static bool modifyname() {
    W f = P(fnreg())[DR_LEFT];
    W t = reg(REG_LEFT).pocket;
    W b = reg(REG_RIGHT).pocket;
    // a watched name goes the general way, which queues its trigger, and so
    // does a name an editor shows
    if (!purescalarcode(f) || !isref(t) || pkind(P(t)) != PK_SYMBOL || symclass(P(t)) != NC_VAR ||
        (kindword(P(t)) & (SYMK_TREEMARK | SYMK_WINDOW)))
        return false;
    W a = symget(P(t));
    if (!isref(a) || pkind(P(a)) != PK_SIMPLE || !isref(b) || !isarray(P(b))) return false;
    bool wanted = !stmtstart(readpos());
    ProtectedLocal keep[3];   // the modified assignment's record, the name, B
    protpushn(keep, 3);
    keep[0].pocket = fnreg();
    keep[1].pocket = t;
    keep[2].pocket = b;
    fnreg() = f;
    reg(REG_LEFT).pocket = si_ref(a);
    reg(REG_RIGHT).pocket = si_ref(b);
    handler(f);
    quickrelease(reg(REG_RIGHT));
    symset(P(keep[1].pocket), reg(REG_RESULT).pocket, NC_VAR);
    reg(REG_RESULT) = RegisterSlot{};
    fnreg() = keep[0].pocket;
    (wanted ? reg(REG_RESULT) : reg(REG_RIGHT)).pocket = keep[2].pocket;
    keep[0].pocket = keep[2].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    protdrop(&keep[2]);
    return true;
}

void sethandler(int code, Handler monadic, Handler dyadic) {
    if (monadic) monadic_handlers[code] = monadic;
    if (dyadic) dyadic_handlers[code] = dyadic;
}

bool isnsvalue(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FRAME) return false;
    W* p = P(v);
    return ptag(p) == TAG_NSREF || (ptag(p) == TAG_NAMESPACE && !(p[NS_FLAGS] & NSF_OBJREP));
}

bool isfunctionvalue(W v) {
    if (!isref(v)) return v != 0;
    W* p = P(v);
    uint32_t k = pkind(p);
    return k == PK_FUNCTION || k == PK_DERIVED || k == PK_SUBTYPED || (k == PK_FRAME && ptag(p) == TAG_DFN);
}

void nonce_handler() { aplerror(ERR_NONCE, 0, 0, "parse", 1); }
void needleft() { aplerror(ERR_SYNTAX, 23, 0, "parse", 4167); }
void noleft() { aplerror(ERR_SYNTAX, 24, 0, "parse", 4172); }

int nsargmask(W code) { return code >= 0 && code < 320 ? nsargmasks[code] : 0; }

void nsargcheck(W* slot, int bit) {
    if (isnsvalue(*slot) && !(nsargmask(fnreg()) & bit)) aplerror(ERR_DOMAIN, 0, 0, "parse", 5783);
}

void apply_init() {
    acchooks.reftaker = reftaker;
    acchooks.vrefget = vref_get;
    disphooks.vrefget = vref_resolve;
}

void applyfn(int argflag) {
    bool fills = argflag & APPLY_FILLS, left = argflag & APPLY_FILLSLEFT;
    argflag &= ~(APPLY_FILLS | APPLY_FILLSLEFT);
    W f = fnreg();
    if (!reg(REG_RIGHT).pocket) {
        if (argflag) fnadjacent();
        if (!isref(f)) needleft();
    }
    if (f < CODE_SYSFIRST) {
        protofillsdefer(fills || left ? f : 0);
        handler(f);
        if (left) fillresumecode = 0;
        else protofillsmade();
    } else if (f < CODE_IDIOMFIRST) {
        if (f >= NHANDLERS - 1) aplerror(ERR_SYNTAX, 0, 0, "parse", 5622);
        handler(f);
        needresult();
    } else if (!isref(f)) {
        const IdiomRecord* rec = idiomrec(int(f - CODE_IDIOMFIRST));
        if (!rec->handler) aplerror(ERR_NONCE, 0, 0, "parse", 5408);
        uint32_t id = monactive ? monstart(reg(REG_LEFT).pocket, 0, int32_t(f), 0, reg(REG_RIGHT).pocket) : 0;
        protofillsdefer(0);
        idiomfills = fills;
        rec->handler();
        if (id) monstop(id);
        quickrelease(reg(REG_LEFT));
        protofillsmade();
    } else {
        W* p = P(f);
        switch (pkind(p)) {
        case PK_SUBTYPED:
            if (!isextfn(f)) callfn();
            // A processor's function answers at once, as a primitive does.
            extcall();
            needresult();
            break;
        case PK_FUNCTION:
            callfn();
        case PK_FRAME:
            if (ptag(p) != TAG_DFN) aplerror(ERR_SYNTAX, 0, 0, "parse", 5601);
            callfn();
        case PK_DERIVED:
            if (!argflag && !reg(REG_LEFT).pocket && p[4] == 98 &&
                (p[3] == CODE_ASSIGN || (p[3] >= 64 && p[3] <= 67)))
                aplerror(ERR_SYNTAX, 0, 0, "parse", 5617);
            if (argflag && ambigop()) bindoperand();
            if (p[DR_OP] == CODE_ASSIGN && modifyname()) break;
            if (isolate_proxies) isolate_fetchregs(REG_LEFT, REG_RIGHT);
            statejump(PS_APPLYDERIVED);
        default:
            aplerror(ERR_SYNTAX, 0, 0, "parse", 5622);
        }
    }
    W& fr = fnreg();
    if (isref(fr)) _relpref(&fr);
    fr = 0;
    quickrelease(reg(REG_RIGHT));
}

void callfn() {
    pendingapply = stmtendapply = -1;
    W f = fnreg();
    if (isref(f) && hastag(P(f), TAG_DFN)) dfncall();
    if (isref(f) && pkind(P(f)) == PK_FUNCTION) si_callfn(0);
    aplerror(ERR_NONCE, 0, 0, "parse", 2);
}

// The value of an assignment goes on only when something to the left takes
// it, the statement's value is asked for (the last statement of a dfn or an
// execute), or a traced line of a function assigns it.
static bool tracedvalue() {
    W* f = sitop();
    return execflags[XF_TRACE] && f && pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING;
}

void assignedvalue() {
    if (stmtstart(readpos()) && execflags[XF_NEEDRESULT] != 1 && !tracedvalue()) return;
    W v = reg(REG_RIGHT).pocket;
    pcount(P(v))++;
    reg(REG_RESULT).pocket = v;
}

// The targets of (A B C)←V in the left register can take the value in the
// right: every name is checked before the first is set.
void strandcheck() {
    W* t = P(reg(REG_LEFT).pocket);
    W* v = P(reg(REG_RIGHT).pocket);
    UW n = pocketcount(t);
    const W* names = static_cast<const W*>(pdata(t));
    for (UW i = 0; i < n; i++) {
        if (isolate_assigned(names[i])) continue;
        if (!isref(names[i]) || pkind(P(names[i])) != PK_SYMBOL) aplerror(ERR_SYNTAX, 0, 0, "parse", 5);
        // a field of the current object is set as its own assignment would set it
        if (W* field = oofieldof(P(names[i]))) {
            oofieldwritable(field);
            continue;
        }
        // a property through its set function
        if (oopropstrandable(P(names[i]))) continue;
        uint32_t cls = symclass(P(names[i]));
        if (cls != NC_UNDEF && cls != NC_VAR) aplerror(ERR_SYNTAX, cls == NC_FN || cls == NC_OP ? MSG_NAMECLASS : 0, 0, "parse", 6);
    }
    UW m = isarray(v) ? pocketcount(v) : 1;
    if (m != 1 || (isarray(v) && prank(v) > 1)) {
        if (prank(v) != prank(t)) aplerror(ERR_RANK, 0, 0, "parse", 7);
        for (uint32_t k = 0; k < prank(t); k++)
            if (pshape(v)[k] != pshape(t)[k]) aplerror(ERR_LENGTH, 0, 0, "parse", 8);
    }
}

// An editor open on the name shows its new value.
static void editnotify(W* node) {
    if (uint32_t w = (kindword(node) & SYMK_WINDOW) >> 16; w && sihooks.editreload) sihooks.editreload(int(w), symclass(node));
}

void strandname(W* node, W* item) {
    if (W* field = oofieldof(node)) {
        if (isref(field[FLD_TRIGGERS])) {
            ProtectedLocal k[3];   // the field, its value, the node
            protpushn(k, 3);
            k[0].pocket = si_ref(A(field));
            k[1].pocket = si_ref(field[FLD_VALUE]);
            k[2].pocket = si_ref(A(node));
            trig_queuefield(&k[0].pocket, &k[1].pocket, item);
            node = P(k[2].pocket);
            field = P(k[0].pocket);
            prot_cutback(&k[2]);
        }
        W old = field[FLD_VALUE];
        field[FLD_VALUE] = *item;   // the item's reference goes to the field
        *item = 0;
        if (isref(old)) _relpref(&old);
    } else if (xv_is(symget(node))) {
        // an external variable's file takes its item
        std::swap(*item, reg(REG_RIGHT).pocket);
        vref_set(P(symget(node)), 0);
        std::swap(*item, reg(REG_RIGHT).pocket);
        slotrelease(item);
    } else {
        symset(node, *item, NC_VAR);
        *item = 0;
        if (kindword(node) & SYMK_TREEMARK) {
            ProtectedLocal k;
            protpush(&k, si_ref(A(node)));
            trig_queuename(&k.pocket);
            node = P(k.pocket);
            protdrop(&k);
        }
        editnotify(node);
    }
}

void strandvalue(W* slot, UW i) {
    W r = reg(REG_RIGHT).pocket;
    UW m = isarray(P(r)) ? pocketcount(P(r)) : 1;
    if (isarray(P(r))) acc_item(slot, P(r), m == 1 ? 0 : i);
    else *slot = r, pcount(P(r))++;
}

// (A B C)←V, and (ns1 ns2).v←V, whose targets are an array of names in the
// namespaces' shape: each name takes its item of V; a single item goes to
// every name.  Properties among them are set through the executor.
static void strandassign() {
    strandcheck();
    UW n = pocketcount(P(reg(REG_LEFT).pocket));
    for (UW i = 0; i < n; i++)
        if (oopropstrandable(P(static_cast<const W*>(pdata(P(reg(REG_LEFT).pocket)))[i]))) oopropstrand();
    for (UW i = 0; i < n; i++) {
        if (isolate_assigned(static_cast<const W*>(pdata(P(reg(REG_LEFT).pocket)))[i])) continue;
        ProtectedLocal item;
        protpush(&item);
        strandvalue(&item.pocket, i);
        strandname(P(static_cast<const W*>(pdata(P(reg(REG_LEFT).pocket)))[i]), &item.pocket);
        protdrop(&item);
    }
}

void assignfn() {
    // A name given an external variable's value gets the value itself: the
    // reference would send the name's later assignments to the file.
    if (xv_is(reg(REG_RIGHT).pocket)) vref_get(&reg(REG_RIGHT).pocket, 0, 1);
    W t = reg(REG_LEFT).pocket;
    if (isselref(t)) {
        // Timed as selective or indexed assignment, the variable's value on the left.
        const uint32_t timed = monactive ? monstart(P(t)[SR_VALUE], 0, kindword(P(t)) & SRF_SELECTIVE ? MON_SELECTASSIGN : MON_INDEXASSIGN,
                                                    0, reg(REG_RIGHT).pocket)
                                         : 0;
        iassign();
        if (timed) monstop(timed);
        return assignedvalue();
    }
    // A function value that the binder handed over (function assignment); a
    // record that came as an array (⎕OR's result) is assigned as a variable.
    bool fn = assignmode && isrecord(reg(REG_RIGHT).pocket);
    bool op = fn && isdfnop(P(reg(REG_RIGHT).pocket)[DR_OP]) && !P(reg(REG_RIGHT).pocket)[DR_LEFT];
    if (isref(t) && pkind(P(t)) == PK_NESTED) {
        if (fn) aplerror(ERR_SYNTAX, 0, 0, "parse", 3);   // functions are not stranded
        strandassign();
        return assignedvalue();
    }
    if (!isref(t) || pkind(P(t)) != PK_SYMBOL) aplerror(ERR_SYNTAX, 0, 0, "parse", 3);
    W* node = P(t);
    uint32_t cls = symclass(node);
    if (cls == NC_PROP && !fn) {
        oomemberassign();
        return assignedvalue();
    }
    if (fn ? cls != NC_UNDEF && cls != NC_FN && cls != NC_OP : cls == NC_FN || cls == NC_OP)
        aplerror(ERR_SYNTAX, MSG_NAMECLASS, 0, "parse", 4);
    if (!fn && cls != NC_UNDEF && cls != NC_VAR && cls != NC_SYS) aplerror(ERR_SYNTAX, 0, 0, "parse", 4);
    if (cls == NC_SYS) {
        quadvarassign(int(symsysnum(node)));   // checks and stores the right register
        membertargetdone();
    } else if (op) {
        symset(node, si_ref(P(reg(REG_RIGHT).pocket)[DR_OP]), NC_OP);   // the operator itself
    } else {
        // a name that holds an isolate's proxy assigns the member it stands for
        if (!fn && isolate_proxies && isolate_isproxy(symget(node))) {
            isolate_setthrough(symget(node));
            return assignedvalue();
        }
        // an external variable's value goes to its file
        if (!fn && xv_is(symget(node))) {
            vref_set(P(symget(node)), 0);
            return assignedvalue();
        }
        W v = reg(REG_RIGHT).pocket;
        pcount(P(v))++;
        symset(node, v, fn ? NC_FN : NC_VAR);
        if (fn) oofnassigned(node);
        if (!fn && (kindword(node) & SYMK_TREEMARK)) trig_queuename(&reg(REG_LEFT).pocket);
        if (isref(reg(REG_LEFT).pocket) && pkind(P(reg(REG_LEFT).pocket)) == PK_SYMBOL) editnotify(P(reg(REG_LEFT).pocket));
    }
    assignedvalue();
}
