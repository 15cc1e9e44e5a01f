// The variant operator and the option tables of the system functions.
#include "operators/variant.h"

#include "exec/apply.h"
#include "exec/parse.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr int MSG_VARIANT = 2;   // "Invalid use of variant%ls"
constexpr W CODE_INSTANCECALL = 183;
constexpr int VF_RECORD = 5;

[[noreturn]] void varianterr(int line, const char16_t* insert) {
    aplerror(ERR_DOMAIN, MSG_VARIANT, 0, "variant", line, insert);
}

// The system functions that take options: ⎕FCREATE ⎕FSTIE ⎕FTIE ⎕ED
// ⎕NCREATE ⎕NEW ⎕FCOPY ⎕FCHK ⎕XML ⎕NINFO ⎕NDELETE ⎕NEXISTS ⎕NGET ⎕NPUT
// ⎕JSON ⎕CSV ⎕NMOVE ⎕NCOPY.
bool takesoptions(W code) {
    for (W c : {149, 162, 163, 166, 182, 203, 211, 212, 213, 216, 217, 220, 221, 222, 223, 224, 225, 226})
        if (code == c) return true;
    return false;
}

// The function that is varied: its record, an external function of the
// option-taking sub-type, or an option-taking system function.
bool variable(W f) {
    while (isref(f) && pkind(P(f)) == PK_DERIVED && (P(f)[DR_OP] == CODE_NSFN || P(f)[DR_OP] == CODE_INSTANCECALL))
        f = P(f)[DR_LEFT];
    if (!isref(f)) return takesoptions(f);
    W* p = P(f);
    if (pkind(p) == PK_DERIVED) return p[DR_OP] >= 249 && p[DR_OP] <= CODE_VARIANT;
    return pkind(p) == PK_SUBTYPED && ((kindword(p) >> 20) & 0xF) == 4;
}

// A simple character scalar or vector.
bool isname(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) > 1) return false;
    return typeinfo[ptype(P(v))].flags & TF_CHAR;
}

// A nested two-item vector whose first item is a name.
bool ispair(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1 || pshape(P(v))[0] != 2) return false;
    return isname(static_cast<W*>(pdata(P(v)))[0]);
}

// Frames between the function and its variant frames: namespace-bound
// calls, space contexts and instance calls.
bool passed(W* f) {
    uint32_t t = kindword(f) & 0xFFFF;
    return t == 0x5455 || t == 0x58A5 || t == 0x5B75;
}
bool isvariantframe(W* f) {
    uint32_t t = ptag(f);
    return t == (0x5005u | uint32_t(251) << 4) || t == (0x5005u | uint32_t(CODE_VARIANT) << 4);
}

// The options B of one frame.
void frameoptions(W* b, const OptionRow* table, int principal, OptionHandler handler, void* userdata) {
    if (isnsvalue(*b) || (isref(*b) && isarray(P(*b)) && prank(P(*b)) == 0)) {
        if (!principal) varianterr(20, u": no principal option defined for this function");
        ProtectedLocal v;
        protpush(&v, si_ref(*b));
        handler(0, &v.pocket, userdata);
        protdrop(&v);
        return;
    }
    if (!isref(*b) || !isarray(P(*b)) || prank(P(*b)) != 1) varianterr(21, u"");
    W* p = P(*b);
    UW n = pshape(p)[0];
    if (n == 0) return;
    if (pkind(p) != PK_NESTED) varianterr(22, u"");
    if (n == 2 && isname(static_cast<W*>(pdata(p))[0])) return variantpair(b, table, handler, userdata);
    ProtectedLocal item;
    protpush(&item);
    for (UW i = 0; i < n; i++) {
        item.pocket = si_ref(static_cast<W*>(pdata(P(*b)))[i]);
        if (!ispair(item.pocket)) varianterr(23, u"");
        variantpair(&item.pocket, table, handler, userdata);
        slotrelease(&item.pocket);
    }
    protdrop(&item);
}

}  // namespace

int32_t variantfind(const OptionRow* table, W* name, int isvalue) {
    W* p = isname(*name) ? P(*name) : nullptr;
    UW n = p ? pocketcount(p) : 0;
    if (p) {
        for (const OptionRow* r = table; r->name; r++) {
            if (UW(r->length) != n) continue;
            UW i = 0;
            while (i < n && charat(p, i) == r->name[i]) i++;
            if (i == n) return r->id;
        }
    }
    // ": '" name "': invalid option" (or value), the name as written.
    constexpr UW CAP = 512;
    char16_t ins[CAP + 32];
    UW k = 0;
    for (char16_t c : u": '") ins[k++] = c;
    k--;
    for (UW i = 0; i < n && k < CAP; i++) k += UW(utf16_show(charat(p, i), ins + k));
    const char16_t* tail = isvalue ? u"': invalid value" : u"': invalid option";
    while (*tail) ins[k++] = *tail++;
    ins[k] = 0;
    varianterr(30, ins);
}

void variantpair(W* pair, const OptionRow* table, OptionHandler handler, void* userdata) {
    ProtectedLocal name, value;
    protpush(&name, si_ref(static_cast<W*>(pdata(P(*pair)))[0]));
    protpush(&value, si_ref(static_cast<W*>(pdata(P(*pair)))[1]));
    int32_t id = variantfind(table, &name.pocket, 0);
    handler(id, &value.pocket, userdata);
    protdrop(&value);
    protdrop(&name);
}

void variantopts(W* frame, const OptionRow* table, int principal, OptionHandler handler, void* userdata) {
    // The frame in hand is held here: a handler may allocate and move it.
    ProtectedLocal f, b;
    protpush(&f, frame ? si_ref(A(frame)) : 0);
    protpush(&b);
    while (isref(f.pocket)) {
        W* p = P(f.pocket);
        if (!passed(p)) {
            if (pclass(p) != 5 || !isvariantframe(p)) break;
            b.pocket = si_ref(P(p[VF_RECORD])[DR_RIGHT]);
            frameoptions(&b.pocket, table, principal, handler, userdata);
            slotrelease(&b.pocket);
        }
        W next = si_ref(P(f.pocket)[F_LINK]);
        slotrelease(&f.pocket);
        f.pocket = next;
    }
    protdrop(&b);
    protdrop(&f);
}

void variantapply(int resume, W code) {
    if (resume) return si_pop();
    W* rec = P(fnreg());
    if (objclass(rec[DR_LEFT], 0) != 3 || !variable(rec[DR_LEFT]) || !isref(rec[DR_RIGHT])) varianterr(10, u"");
    W* f = si_pushframe(uint32_t(code), 1, 1);
    f[VF_RECORD] = fnreg();
    fnreg() = si_ref(P(f[VF_RECORD])[DR_LEFT]);
    applyfn(0);
    si_pop();
}

// ---- option tables -------------------------------------------------------------------------------

const OptionRow optquadr[] = {
    optrow(1, U"Mode"),  optrow(2, U"DotAll"),  optrow(3, U"EOL"),       optrow(4, U"NEOL"),
    optrow(5, U"ML"),    optrow(6, U"Greedy"),  optrow(7, U"IC"),        optrow(8, U"OM"),
    optrow(9, U"InEnc"), optrow(10, U"OutEnc"), optrow(11, U"Enc"),      optrow(12, U"ResultText"),
    optrow(13, U"Optimise"), optrow(14, U"UCP"), OPTEND,
};
const OptionRow optjson[] = {optrow(1, U"Format"), optrow(2, U"Compact"), optrow(3, U"Null"), OPTEND};
const OptionRow optcsv[] = {
    optrow(1, U"Invert"),     optrow(2, U"Separator"),   optrow(3, U"QuoteChar"), optrow(4, U"EscapeChar"),
    optrow(5, U"Widths"),     optrow(6, U"Decimal"),     optrow(7, U"Thousands"), optrow(8, U"Trim"),
    optrow(9, U"Ragged"),     optrow(10, U"DoubleQuote"), optrow(11, U"Fill"),    optrow(12, U"Records"),
    optrow(13, U"Overwrite"), optrow(14, U"IfExists"),   optrow(15, U"LineEnding"), OPTEND,
};
const OptionRow optcsvifexists[] = {optrow(0, U"Error"), optrow(1, U"Replace"), OPTEND};
const OptionRow optxml[] = {optrow(1, U"Whitespace"), optrow(2, U"Markup"), optrow(3, U"UnknownEntity"), OPTEND};
const OptionRow optxmlentity[] = {optrow(1, U"Preserve"), optrow(4, U"Replace"), OPTEND};
const OptionRow optxmlmarkup[] = {optrow(1, U"Preserve"), optrow(2, U"Strip"), OPTEND};
const OptionRow optxmlwhitespace[] = {optrow(1, U"Preserve"), optrow(2, U"Strip"), optrow(3, U"Trim"), OPTEND};
const OptionRow optnget[] = {optrow(2, U"ContentType"), OPTEND};
const OptionRow optnput[] = {optrow(2, U"ContentType"), OPTEND};
const OptionRow optnputcontent[] = {optrow(0, U"Plain"), optrow(1, U"APLCode"), OPTEND};
const OptionRow optninfo[] = {optrow(1, U"Wildcard"), optrow(2, U"Follow"), optrow(3, U"Recurse"), OPTEND};
const OptionRow optwildcard[] = {optrow(1, U"Wildcard"), OPTEND};
const OptionRow optncopy[] = {optrow(1, U"Wildcard"), optrow(2, U"IfExists"), optrow(3, U"PreserveAttributes"),
                              OPTEND};
const OptionRow optnmove[] = {optrow(1, U"Wildcard"), optrow(2, U"IfExists"), optrow(4, U"RenameOnly"),
                              optrow(100, U"Remote"), OPTEND};
const OptionRow optnifexists[] = {optrow(0, U"Error"), optrow(1, U"Skip"), optrow(2, U"Replace"),
                                  optrow(3, U"ReplaceIfNewer"), OPTEND};
const OptionRow optncreate[] = {optrow(1, U"Unique"), optrow(2, U"IfExists"), OPTEND};
const OptionRow optncreateifexists[] = {optrow(0, U"Error"), optrow(1, U"Replace"), OPTEND};
const OptionRow optfcreate[] = {optrow(1, U"J"), optrow(2, U"C"), optrow(3, U"Z"), optrow(4, U"S"),
                                optrow(5, U"U"), optrow(6, U"B"), OPTEND};
const OptionRow optfcopy[] = {optrow(1, U"J"), optrow(2, U"C"), optrow(3, U"Z"),       optrow(4, U"S"),
                              optrow(5, U"U"), optrow(6, U"B"), optrow(7, U"Timeout"), optrow(8, U"RawMode"),
                              OPTEND};
const OptionRow optftie[] = {optrow(1, U"Frozen"), optrow(2, U"Concurrent"), optrow(3, U"ReadOnly"), OPTEND};
const OptionRow optfchk[] = {optrow(1, U"Task"), optrow(2, U"Repair"), optrow(3, U"Force"),
                             optrow(4, U"Concurrent"), optrow(5, U"DebugOpt"), OPTEND};
const OptionRow optfchkvalues[] = {optrow(1, U"Scan"), optrow(2, U"Rebuild"), optrow(3, U"Map"), OPTEND};
const OptionRow opted[] = {optrow(1, U"ReadOnly"), optrow(2, U"EditName"), OPTEND};
const OptionRow optedvalues[] = {optrow(0, U"Default"), optrow(1, U"Allow"), optrow(2, U"Disallow"), OPTEND};
const OptionRow optnetcall[] = {optrow(1, U"OverloadTypes"), optrow(2, U"CastToTypes"), OPTEND};
