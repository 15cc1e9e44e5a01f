// Defining and representing functions.
#include "exec/defn.h"

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/fixapfns.h"
#include "exec/fixfn.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "session/quadfx.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thrquery.h"
#include "state/util.h"
#include "sysfns/deepcopy.h"
#include "sysfns/host.h"

namespace {

constexpr int32_t MSG_NOTCHARS = 34;   // a name must be given as characters

// Function codes of the system functions served here.
enum : int { CODE_CR = 115, CODE_FX = 123, CODE_NR = 124, CODE_OR = 125, CODE_VR = 142 };

bool istradfn(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION; }
bool isdfn(W v) { return isref(v) && hastag(P(v), TAG_DFN); }
// A definition that a fix makes: a traditional function or a dfn record.
bool isdefinition(W v) { return istradfn(v) || isdfn(v); }

void resultio() {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(mkint(curio()));
}

void quadfx() { fixdefn(0); }

void quadnr() {
    fnarg(0);
    sub_nr();
}

void quadcr() {
    fnarg(0);
    reprcr();
}

void quadvr() {
    fnarg(0);
    reprvr();
}

// The namespace that a text such as '#', 'a.b' or '⎕SE' leads to, with one
// more reference; 0 when the text is no name of a namespace.
W namedns(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !(typeinfo[ptype(P(v))].flags & TF_CHAR) || prank(P(v)) > 1)
        return 0;
    ProtectedLocal text;
    protpush(&text, si_ref(v));
    nspush();
    W* ns = nswalk(&text.pocket, true, NSW_FIND, __LINE__);
    slotrelease(&text.pocket);
    text.pocket = si_ref(A(ns));
    nspop();
    W r = text.pocket;
    text.pocket = 0;
    protdrop(&text);
    return r;
}

// ⎕OR: the object representation of a function, or of the value of a name;
// a namespace's is a self-contained copy of it.
void quador() {
    W* slot = &reg(REG_RIGHT).pocket;
    if (W ns = namedns(*slot)) {
        slotrelease(slot);
        *slot = ns;
        qsys_travguarded(slot);
    } else if (isref(*slot) && pkind(P(*slot)) == PK_SIMPLE) {
        if (!findnamearg(0)) APLERR(ERR_VALUE);
        W* node = P(*slot);
        uint32_t c = symclass(node);
        if (c == NC_UNDEF) APLERR(ERR_VALUE);
        W v = unwrapvalue(si_ref(symget(node)));
        // a primitive or idiom stays in the record that makes it a value
        if (!isref(v)) v = si_ref(symget(node));
        // An unnamed dfn (an idiom among them) is represented under the name
        // it was taken from.
        int word = isdfn(v) && !P(v)[DF_NAME] ? DF_NAME : isidiomdfnvalue(v) && !P(v)[DR_RIGHT] ? DR_RIGHT : 0;
        if (word) {
            ProtectedLocal name;
            protpush(&name, *slot);   // the register's reference moves
            *slot = v;
            pocketunshare(slot);
            P(*slot)[word] = name.pocket;
            name.pocket = 0;
            protdrop(&name);
        } else {
            slotrelease(slot);
            *slot = v;
        }
    } else if (isnsvalue(*slot)) {
        qsys_travguarded(slot);
    } else if (!isref(*slot) || !isfunctionvalue(*slot)) {
        APLERR(ERR_DOMAIN);
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = *slot;
    *slot = 0;
}

}  // namespace

void defn_init() {
    static const HandlerRow rows[] = {
        {CODE_FX, quadfx, nonce_handler}, {CODE_NR, quadnr, nonce_handler}, {CODE_CR, quadcr, nonce_handler},
        {CODE_VR, quadvr, nonce_handler}, {CODE_OR, quador, nonce_handler},
    };
    sethandlers(rows);
    sihooks.fnnamesym = fnnamesym;
    dmbuild = dmtext;
}

W* unlinked(W* node) {
    while (symclass(node) == NC_LINK && isref(node[SYM_VALUE]) && pkind(P(node[SYM_VALUE])) == PK_SYMBOL)
        node = P(node[SYM_VALUE]);
    return node;
}

W* fnnamesym(W fn) {
    if (W* n = idiomdfnname(fn)) return unlinked(n);
    if (isdfn(fn)) {
        W n = P(fn)[DF_NAME];
        return isref(n) && pkind(P(n)) == PK_SYMBOL ? unlinked(P(n)) : nullptr;
    }
    if (!istradfn(fn)) return nullptr;
    W* f = P(fn);
    W k = labelindex(linelabelcode(fncode(f), 0));
    W* v = P(f[FP_SYMVEC]);
    if (k < 0 || UW(k) >= symveccount(v) || !isref(v[3 + k])) return nullptr;
    return unlinked(P(v[3 + k]));
}

uint32_t fnsyntax(W v) {
    if (istradfn(v)) return fnhdrflags(P(v));
    if (isdfn(v)) {
        W kind = P(v)[DF_FLAGS] & DFF_KIND;
        return kind == 4 ? 0x6BD : kind == 5 ? 0x7BD : 0x63D;
    }
    if (isref(v) && pkind(P(v)) == PK_DERIVED) {
        // a function made by an operator (or kept as a phrase, no operator)
        // takes an optional left argument unless a defined operator says otherwise
        W op = P(v)[DR_OP];
        if (op == 0) return 0x63D;
        if (P(v)[DR_LEFT] == 0) return 0x6BD;
        if (!isref(op) || isdfn(op)) return 0x63D;
        return istradfn(op) ? fnhdrflags(P(op)) & ~uint32_t(HF_LOPERAND | HF_ROPERAND) : 0;
    }
    return 0;
}

int findnamearg(int) {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !(typeinfo[ptype(P(v))].flags & TF_CHAR))
        aplerror(ERR_DOMAIN, MSG_NOTCHARS, 0, __FILE_NAME__, __LINE__);
    if (prank(P(v)) > 1) APLERR(ERR_RANK);
    W* node = find_symbol_arr(nullptr, P(v));
    slotrelease(slot);
    if (!node) return 0;
    *slot = si_ref(A(node));
    return 1;
}

void fnarg(int qualified) {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (isref(v) && isarray(P(v))) {
        if (findnamearg(qualified)) {
            W* node = P(*slot);
            uint32_t c = symclass(node);
            W f = c == NC_FN || c == NC_OP ? si_ref(symget(node)) : 0;
            if (!isidiomdfnvalue(f)) f = unwrapvalue(f);   // an idiom keeps the record that shows its text
            slotrelease(slot);
            *slot = f;
        }
        v = *slot;
    }
    bool locked = istradfn(v) && (kindword(P(v)) & FPK_LOCKED) && !(kindword(P(v)) & FPK_UNLOCK);
    if (!(isdefinition(v) || isidiomdfnvalue(v)) || locked) slotrelease(slot);
}

void (*fnfixed_hook)(W* node);

void fixdefn(int options) {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v) && isarray(P(v))) {
        Quadfx(uint64_t(options));
        if (!isdefinition(reg(REG_RESULT).pocket)) return;   // the faulty line's number
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        v = reg(REG_RIGHT).pocket;
    }
    if (!isdefinition(v) && !idiomdfnname(v)) APLERR(ERR_DOMAIN);
    W* node = fnnamesym(v);
    if (!node) APLERR(ERR_DOMAIN);
    // A definition taken from another namespace (ns.⎕FX ⎕OR'f') is defined
    // under its name in the current one.
    node = sym_findlike(sym_insert, node);
    uint32_t c = symclass(node);
    if (c != NC_UNDEF && c != NC_FN && c != NC_OP) return resultio();

    ProtectedLocal keep[2];   // the symbol, the old definition
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(node));
    keep[1].pocket = c == NC_UNDEF ? 0 : si_ref(symget(node));
    W* fn = P(reg(REG_RIGHT).pocket);
    if (istradfn(A(fn))) {
        uint32_t state = istradfn(keep[1].pocket) ? kindword(P(keep[1].pocket)) & FPK_STATE : 1u << 22;
        kindword(fn) = (kindword(fn) & ~FPK_STATE) | state;
    }
    symset(node, si_ref(A(fn)), fnsyntax(A(fn)) & HF_LOPERAND ? NC_OP : NC_FN);
    if (fnfixed_hook) fnfixed_hook(P(keep[0].pocket));
    // Calls of the old definition still on the state indicator: suspended
    // ones go on in the new one, pendent ones finish in the old code.
    if (int use = isdefinition(keep[1].pocket) ? thr_fnactive(keep[1].pocket) : 0) {
        if (use == 2) hostprintc("warning pendent operation\n");
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = si_ref(keep[1].pocket);
        if (istradfn(keep[1].pocket)) refix_frames();
        else if (isdfn(reg(REG_RIGHT).pocket)) si_replacedfn(reg(REG_RIGHT).pocket, keep[1].pocket);
    }
    if (istradfn(keep[1].pocket) && istradfn(reg(REG_RIGHT).pocket))
        si_replacefn(reg(REG_RIGHT).pocket, keep[1].pocket);
    W* name = mknamestrat(&keep[0].pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(name);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}
