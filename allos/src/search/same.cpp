// The search engine's state, the steps that every search entry runs, and the
// driver that chooses a strategy per call and keeps the table it built.
#include "search/same.h"

#include "exec/apply.h"
#include "exec/parse.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "search/hashedarray.h"
#include "search/hashtab.h"
#include "search/ix.h"
#include "search/samestrat.h"
#include "search/sortsearch.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"

SearchContext srch;

namespace {

constexpr W CODE_COMPOSE = 56;
// Kind-word fields of a search descriptor.
constexpr uint32_t SD_STRATEGY = 0xFF00, SD_MARK = 0x0F000000, SD_KEPT = 0x05000000;

bool charclass(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

// The primitive whose search each kind runs.
W primcode(int kind) {
    static constexpr W codes[] = {44, 35, 52, 53, 14, 52, 35};
    return codes[kind];
}

// A derived function's operand: a named reference to a primitive stands for
// the primitive's code.
W operandcode(W v) {
    if (isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[DR_OP] == 0) {
        W r = P(v)[DR_RIGHT];
        if (isref(r) && pkind(P(r)) == PK_SYMBOL) return P(v)[DR_LEFT];
    }
    return v;
}

// Item count of the array in slot k, major cells in cell mode.
UW itemcount(int k) {
    W* p = P(reg(k).pocket);
    if (srch.cellmode) return prank(p) ? pshape(p)[0] : 1;
    return pocketcount(p);
}

}  // namespace

bool issearchdescriptor(W v) {
    if (!isref(v) || pkind(P(v)) != PK_DERIVED) return false;
    W op = P(v)[DR_OP];
    return op == OPC_ROWS || (op >= OPC_INDEXOF && op <= OPC_WITHOUT);
}

void searchargs(W opcode, int slot) {
    W v = reg(slot).pocket;
    if (isvref(v)) {
        if (!ishashed(v)) aplerror(ERR_DOMAIN, 0, 0, "same", 1046);
        reg(REG_HASHED).pocket = v;
        W* h = P(v);
        reg(slot).pocket = isref(h[VR_VALUE]) ? si_ref(h[VR_VALUE]) : 0;
        if (!reg(slot).pocket) aplerror(ERR_VALUE, 0, 0, "fsup", 53);
        W a = reg(slot).pocket;
        // A bound function in the function register keeps its own table.
        bool usable = opcode == OPC_INDEXOF || !isarray(P(a)) || prank(P(a)) < 2;
        if (usable && !isref(fnreg())) {
            W* d = mkderived(opcode);
            uint32_t s = uint32_t(P(reg(REG_HASHED).pocket)[HA_STRATEGY] & 0xFF);
            kindword(d) |= s << 8 | SD_KEPT;
            W t = P(reg(REG_HASHED).pocket)[HA_TABLE];
            d[DR_RIGHT] = isref(t) ? si_ref(t) : 0;
            srch.savedfn = fnreg();
            fnreg() = A(d);
        } else {
            slotrelease(&reg(REG_HASHED).pocket);
        }
    }
    enclosens(&reg(REG_LEFT).pocket);
    enclosens(&reg(REG_RIGHT).pocket);
    for (int k : {REG_LEFT, REG_RIGHT}) {
        W a = reg(k).pocket;
        if (!isref(a) || !isarray(P(a))) aplerror(ERR_DOMAIN, 0, 0, "same", 1064);
    }
}

void searchtol() {
    srch.tol = curct();
    if (curfr() == 1287) {
        srch.dectol = curdct();
        srch.exact = srch.tol == 0;
    } else {
        srch.exact = srch.tol == 0;
        srch.dectol = dbltodec(srch.tol);
    }
}

int searchsetup(int cellmode) {
    for (int k : {REG_LEFT, REG_RIGHT}) {
        W* p = P(reg(k).pocket);
        if (floatclass(ptype(p))) squeeze_array(p);
    }
    uint32_t lt = ptype(P(reg(REG_LEFT).pocket)), rt = ptype(P(reg(REG_RIGHT).pocket));
    srch.cellmode = cellmode;
    if ((charclass(lt) && (typeinfo[rt].flags & TF_NUMERIC || floatclass(rt))) ||
        (charclass(rt) && (typeinfo[lt].flags & TF_NUMERIC || floatclass(lt))))
        return 0;
    bool lefthigher = typeinfo[lt].order > typeinfo[rt].order;
    srch.commontype = lefthigher ? lt : rt;
    srch.othertype = lefthigher ? rt : lt;
    bool fl = floatclass(lt) || floatclass(rt);
    srch.tol = 0;
    srch.exact = 1;
    if (fl || srch.commontype == ET_NESTED) searchtol();
    srch.tolerant = fl && !srch.exact;
    uint32_t c = srch.commontype, o = srch.othertype;
    srch.sortok = !(c == ET_BOOL || c == ET_NESTED || c == ET_CMPX || o == ET_CMPX || cellmode);
    srch.rangeok = !(lt == ET_NESTED || floatclass(lt) || cellmode);
    // Items of a simple side meet nested items as scalars.
    if (c == ET_NESTED) {
        for (int k : {REG_LEFT, REG_RIGHT})
            if (ptype(P(reg(k).pocket)) != ET_NESTED) tonested(&reg(k).pocket);
    }
    srch.tabletype = ptype(P(reg(REG_LEFT).pocket));
    srch.lookuptype = ptype(P(reg(REG_RIGHT).pocket));
    if (cellmode) {
        W* p = P(reg(REG_LEFT).pocket);
        UW n = prank(p) ? pshape(p)[0] : 1;
        srch.cellsize = n ? pocketcount(p) / n : shapecount(prank(p) - 1, pshape(p) + 1);
    } else {
        srch.cellsize = 1;
    }
    srch.tablecount = itemcount(REG_LEFT);
    srch.lookupcount = itemcount(REG_RIGHT);
    return 1;
}

void searchfinish() {
    W* z = P(reg(REG_RESULT).pocket);
    UW n = srch.resultcount;
    if (n == 0) {
        slotrelease(&reg(REG_RESULT).pocket);
        UW zero = 0;
        reshape(1, &zero, 0);
        return;
    }
    truncarray(z, n);
    if (ptype(z) == ET_NESTED) pocketsimplify(&reg(REG_RESULT).pocket);
}

void hashedstore() {
    W* d = P(fnreg());
    W* h = P(reg(REG_HASHED).pocket);
    W t = d[DR_RIGHT];
    if (isref(h[HA_TABLE])) _relpref(&h[HA_TABLE]);
    h[HA_TABLE] = isref(t) ? si_ref(t) : 0;
    h[HA_STRATEGY] = (kindword(d) & SD_STRATEGY) >> 8;
    _relpref(&fnreg());
    fnreg() = srch.savedfn;
    slotrelease(&reg(REG_HASHED).pocket);
}

void searchabandon() {
    slotrelease(&reg(REG_WORK).pocket);
    fast_longjmp(srch.recover, 1);
}

void searchkeep(int strategy, int tableisright, int keep) {
    if (!keep) {
        slotrelease(&reg(REG_WORK).pocket);
        return;
    }
    W* r = P(fnreg());
    if (r[DR_OP] == CODE_COMPOSE) {
        W f = operandcode(tableisright ? r[DR_LEFT] : r[DR_RIGHT]);
        W op = 0;
        switch (f) {
        case 35: op = OPC_INDEXOF; break;
        case 44: op = OPC_MEMBER; break;
        case 52: op = OPC_UNION; break;
        case 53: op = OPC_INTERSECT; break;
        case 14: op = OPC_WITHOUT; break;
        case OPC_ROWS: op = OPC_ROWS; break;
        }
        // The table argument goes to the left word, whichever operand it was.
        W a = si_ref(reg(REG_LEFT).pocket);
        if (isref(r[DR_LEFT])) _relpref(&r[DR_LEFT]);
        r[DR_LEFT] = a;
        r[DR_OP] = op;
    }
    if (isref(r[DR_RIGHT])) _relpref(&r[DR_RIGHT]);
    r[DR_RIGHT] = reg(REG_WORK).pocket;
    reg(REG_WORK) = RegisterSlot{0, 0, 0};
    kindword(r) = (kindword(r) & ~(SD_STRATEGY | SD_MARK)) | uint32_t(strategy) << 8 | SD_KEPT;
}

void searchforget(W* p) {
    if (pkind(p) == PK_DERIVED && issearchdescriptor(A(p))) {
        if (isref(p[DR_RIGHT])) _relpref(&p[DR_RIGHT]);
        p[DR_RIGHT] = 0;
        kindword(p) &= ~SD_MARK;
    } else if (ishashed(A(p))) {
        if (isref(p[HA_TABLE])) _relpref(&p[HA_TABLE]);
        p[HA_TABLE] = 0;
        p[HA_STRATEGY] = 0;
    }
}

SearchMode searchmode(int kind, int tableisright, int* strategy) {
    W f = fnreg();
    if (issearchdescriptor(f)) {
        W* d = P(f);
        int s = int((kindword(d) & SD_STRATEGY) >> 8);
        if (s > 3) aplerror(ERR_NONCE, 0, 0, "same", 4720);
        *strategy = s;
        return (kindword(d) & SD_MARK) == SD_KEPT && isref(d[DR_RIGHT]) ? SM_REUSE : SM_KEEP;
    }
    if (kind != SK_UNIQUE && isref(f) && pkind(P(f)) == PK_DERIVED && P(f)[DR_OP] == CODE_COMPOSE) {
        W* r = P(f);
        W g = operandcode(tableisright ? r[DR_LEFT] : r[DR_RIGHT]);
        W a = tableisright ? r[DR_RIGHT] : r[DR_LEFT];
        if (g == primcode(kind) && isref(a) && isarray(P(a))) return SM_KEEP;
    }
    return SM_PLAIN;
}

void searchtakekept() { reg(REG_WORK).pocket = si_ref(P(fnreg())[DR_RIGHT]); }

namespace {

// A strategy given up after it wrote result items (unique meets an item that
// its hash cannot take, halfway through): they go, and the next strategy
// writes from kept on, through the result cursor too when it appends.
void dropwritten(UW kept) {
    if (srch.resultcount <= kept) return;
    W* z = P(reg(REG_RESULT).pocket);
    uint32_t t = ptype(z);
    if (t == ET_NESTED) {
        W* d = static_cast<W*>(pdata(z));
        for (UW k = kept; k < srch.resultcount; k++)
            if (isref(d[k])) _relpref(&d[k]);
    }
    srch.resultcount = kept;
    AccCursor* c = &acc_result;
    if (c->start != pdata(z)) return;
    if (t == ET_BOOL) {
        c->cur = c->start + kept / 8;
        c->mask = uint8_t(128 >> (kept & 7));
    } else {
        c->cur = c->start + kept * typeinfo[t].bytes;
    }
}

}  // namespace

void searchdriver(SearchHit hit, SearchMiss miss, int tableisright, int kind) {
    if (srch.lookupcount == 0) return;
    uint32_t tt = srch.tabletype, lt = srch.lookuptype;
    auto scantype = [](uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_FLOAT; };
    bool scanpair = kind != SK_CELLS && ((scantype(tt) && scantype(lt)) || (charclass(tt) && charclass(lt)));

    int s = 0;
    SearchMode mode = searchmode(kind, tableisright, &s);
    unsigned mask = mode == SM_REUSE ? 1u << s : 0;
    if (mode == SM_PLAIN && kind == SK_INDEXOF && indexofnarrow()) return;
    if (mode == SM_PLAIN && kind == SK_MEMBER && tt == ET_INT32 && lt <= ET_INT32 && srch.lookupcount > 32 &&
        prank(P(reg(REG_LEFT).pocket)) == 1 && ix_memb4())
        return;

    UW F = srch.lookupcount;
    if (kind != SK_UNIQUE && srch.tablecount < F) F = srch.tablecount;
    if (mode == SM_KEEP) F = ~UW(0);
    auto over = [&](UW scan, UW other) { return mode != SM_REUSE && F > (scanpair ? scan : other); };
    const UW kept = srch.resultcount;
    auto attempt = [&](int strategy, auto run) -> bool {
        bool reuse = mode == SM_REUSE && (mask & (1u << strategy));
        SearchRun r{kind, hit, miss, reuse};
        if (fast_setjmp(srch.recover) == 0) {
            if (reuse) searchtakekept();
            if (run(r)) {
                searchkeep(strategy, tableisright, mode != SM_PLAIN);
                return true;
            }
            slotrelease(&reg(REG_WORK).pocket);
        }
        dropwritten(kept);
        // A kept table that this strategy cannot use is rebuilt by the next.
        if (reuse) mode = SM_KEEP, F = ~UW(0);
        return false;
    };

    if (srch.rangeok && ((mask & 4) || over(16, 1)))
        if (attempt(SS_RANGE, [](const SearchRun& r) { return rangesearch(r); })) return;
    if (!srch.tolerant && ((mask & 1) || over(32, 3)))
        if (attempt(SS_HASH, [](const SearchRun& r) { return hashsearch(r); })) return;
    if (tt != ET_BOOL && ((mask & 8) || over(32, 10))) {
        // Only a float-class table's kernel table is worth keeping.
        bool keepable = floatclass(tt);
        if (!keepable && mode == SM_KEEP) mode = SM_PLAIN;
        if (attempt(SS_KERNEL, [](const SearchRun& r) { return searchkernel(r, !r.reuse); })) return;
    }
    if (srch.sortok && ((mask & 2) || over(32, 10)))
        if (attempt(SS_SORTED, [](const SearchRun& r) { return sortsearch(r); })) return;
    SearchRun r{kind, hit, miss, false};
    if (scanpair && kind <= SK_UNIQUE) shortsearch(r);
    else linearsearch(r);
}

// ---- search descriptors --------------------------------------------------------------------

void opsearchdescriptor(int, W code) {
    if (reg(REG_LEFT).pocket) aplerror(ERR_SYNTAX, 24, 0, "op", 1487);
    W* d = P(fnreg());
    // Index-of and union keep their table argument on the left, the others on the right.
    if (code == OPC_INDEXOF || code == OPC_UNION) {
        reg(REG_LEFT).pocket = si_ref(d[DR_LEFT]);
    } else {
        reg(REG_LEFT) = reg(REG_RIGHT);
        reg(REG_RIGHT) = RegisterSlot{si_ref(d[DR_LEFT]), 0, 0};
    }
    static constexpr W prims[] = {35, 44, 52, 53, 14};
    dyadic_handlers[prims[code - OPC_INDEXOF]]();
    opdrop_aw();
}

bool searchboundright() {
    W* rec = P(fnreg());
    W g = operandcode(rec[DR_LEFT]);
    if (g != 44 && g != 53 && g != 14) return false;
    // ⍵ f B: the record stays in the function register to keep B's table.
    reg(REG_LEFT) = reg(REG_RIGHT);
    reg(REG_RIGHT) = RegisterSlot{si_ref(rec[DR_RIGHT]), 0, 0};
    dyadic_handlers[g]();
    opdrop_aw();
    return true;
}
