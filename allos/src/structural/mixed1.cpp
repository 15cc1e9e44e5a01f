// Enclose, first and nest; prototypes and fill items.
#include <cstring>

#include "classes/placeholder.h"
#include "exec/deferred.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/traverse.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "structural/mixed.h"
#include "structural/mixedint.h"
#include "structural/selassi.h"
#include "sysfns/quadvar.h"

void encloseslot(W* slot) {
    W v = *slot;
    if (!isref(v)) return;
    W* p = P(v);
    if ((pkind(p) == PK_SIMPLE && prank(p) == 0) || isnsref(v)) return;
    if (v == rootarea[RW_ZILDE] || v == rootarea[RW_EMPTYSTR]) {
        *slot = sharedconst(v == rootarea[RW_ZILDE] ? PC_ENCZILDE : PC_ENCEMPTYSTR);
        _relpref(&v);
        return;
    }
    W* s = getarray(ET_NESTED, 0, 1);
    s[3] = *slot;
    *slot = A(s);
}

void enclose() {
    if (reg(REG_AXIS).pocket) return encloseaxis();
    takeright();
    encloseslot(&reg(REG_RESULT).pocket);
}

void pickfirst(int mode) {
    W v = reg(REG_RIGHT).pocket;
    if (isselref(v)) {
        // A selection with positions picks the item at its first position.
        W pos = P(v)[SR_POSITIONS];
        if (isref(pos) && pocketcount(P(pos)) == 0) mixerr(ERR_INDEX, 0, __LINE__);
        selassipickitem(&reg(REG_RIGHT).pocket, 0, 0);
        return takeright();
    }
    if (!isref(v) || !isarray(P(v))) return takeright();
    W* p = P(v);
    bool nested = pkind(p) == PK_NESTED, empty = pocketcount(p) == 0;
    acc_item(&reg(REG_RESULT).pocket, p, 0);
    if (nested) firstfill(empty, mode);
}

void firstprim() {
    if (reg(REG_AXIS).pocket) mixerr(ERR_SYNTAX, 0, __LINE__);
    pickfirst(2);
}

void uparrow() { sysvarint(SV_QML, 1) >= 2 ? firstprim() : mixprim(); }
void rightshoe() { sysvarint(SV_QML, 1) >= 2 ? mixprim() : firstprim(); }

// A simple array, or one whose items (its prototype when empty) are all simple
// scalars, namespaces or class placeholders.
static bool issimplearr(W* p) {
    if (pkind(p) == PK_SIMPLE) return true;
    UW n;
    W* items = nestedwords(p, &n);
    for (UW i = 0; i < n; i++) {
        W x = items[i];
        bool scalar = isref(x) && pkind(P(x)) == PK_SIMPLE && prank(P(x)) == 0;
        if (!scalar && !isnsref(x) && !isplaceholder(x)) return false;
    }
    return true;
}

void nest() {
    W v = reg(REG_RIGHT).pocket;
    takeright();
    if (!isref(v) || !isarray(P(v))) return;
    W* p = P(v);
    bool simple = pkind(p) == PK_SIMPLE;
    if ((simple && prank(p) > 0) || (!simple && issimplearr(p))) encloseslot(&reg(REG_RESULT).pocket);
}

// ---- prototypes -------------------------------------------------------------------------

// A simple array of the same shape holding blanks (character types) or zeros.
static void blankfill(W* slot) {
    W* p = P(*slot);
    bool chr = typeinfo[ptype(p)].flags & TF_CHAR;
    uint32_t r = prank(p);
    W z;
    if (r == 0) {
        z = sharedconst(chr ? PC_BLANK : PC_ZERO);
    } else if (r == 1 && pshape(p)[0] == 0) {
        z = sharedconst(chr ? PC_EMPTYSTR : PC_ZILDE);
    } else {
        uint32_t t = chr ? ET_WCHAR8 : ET_BOOL;
        W* q = getarray(t, r, pocketcount(p));
        p = P(*slot);
        std::memcpy(pshape(q), pshape(p), r * sizeof(UW));
        std::memset(pdata(q), chr ? ' ' : 0, databytes(t, pocketcount(q)));
        kindword(q) |= KW_NARROWEST;
        z = A(q);
    }
    _relpref(slot);
    *slot = z;
}

// The item callback that rewrites a prototype into a private copy; extra
// points at the byte set when a class placeholder was made.
static W protoitem(W* slot, W, W flags, W extra) {
    for (;;) {
        W v = *slot;
        if (!isref(v)) return flags;
        W* p = P(v);
        switch (pkind(p)) {
        case PK_SIMPLE:
            blankfill(slot);
            return flags;
        case PK_NESTED:
            pocketunshare(slot);
            return flags;
        case PK_FUNCTION:
        case PK_SUBTYPED:
        case PK_DERIVED:
            return flags;   // functions stay as they are
        case PK_FRAME:
            if (ptag(p) == TAG_DFN || nsflag100(v)) return flags;
            if (!isnsref(v)) mixerr(ERR_NONCE, 0, __LINE__);
            classplaceholder(slot);
            *reinterpret_cast<uint8_t*>(extra) = 1;
            return flags;
        case PK_RESOURCE:
            if (((kindword(p) >> 4) & 0xFFF) == SUB_PLACEHOLDER) {
                *reinterpret_cast<uint8_t*>(extra) = 1;
                return flags;
            }
            vref_get(slot, 0, 0);
            if (*slot == v) mixerr(ERR_NONCE, 0, __LINE__);
            continue;   // the value takes the same rules
        default:
            mixerr(ERR_NONCE, 0, __LINE__);
        }
    }
}

uint8_t arrproto() {
    W v = reg(REG_RIGHT).pocket;
    uint8_t made = 0;
    if (isref(v) && pkind(P(v)) == PK_NESTED) {
        setresult(si_ref(*static_cast<W*>(pdata(P(v)))));
        traverse(protoitem, nullptr, &reg(REG_RESULT).pocket, TRAV_NESTED, W(&made));
    } else if (isref(v) && pkind(P(v)) == PK_SIMPLE) {
        setresult(sharedconst(typeinfo[ptype(P(v))].flags & TF_CHAR ? PC_BLANK : PC_ZERO));
    } else if (isnsref(v)) {
        setresult(si_ref(v));
        classplaceholder(&reg(REG_RESULT).pocket);
        made = 1;
    } else {
        setresult(si_ref(v));
    }
    return made;
}

uint8_t protofill() {
    uint8_t made = arrproto();
    ztow();
    W v = reg(REG_RIGHT).pocket;
    if (nsflag100(v)) {
        W* s = getarray(ET_NESTED, 0, 1);
        s[3] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = {0, 0, 0};
        setresult(A(s));
    } else {
        takeright();
        encloseslot(&reg(REG_RESULT).pocket);
    }
    return made;
}

void typeprim() {
    takeright();
    encloseslot(&reg(REG_RESULT).pocket);
    ztow();
    firstfill(arrproto(), 2);
}

void firstfill(int flag, int mode) {
    if (!flag) return;
    if (mode == 0) mixerr(ERR_NONCE, 0, __LINE__);
    if (mode != 2) return;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (fillresumecode && (fillresumecode == fnreg() || fillresumecode == FILLS_ANY)) {
        fillpending = true;
        return;
    }
    protomaterialise(&reg(REG_RESULT).pocket, 0, 0);
}
