// The stored form of compiled code: where a function keeps it, its dump as
// text, and the check that stored code passes before it runs.
#include "exec/bcformat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/dscan.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "exec/token.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadsym.h"

namespace {

constexpr uint32_t SV_ADDED = 0xFFF0000;    // constants the compiler appended to a symbol vector
constexpr uint32_t NSYSVARS = 27;    // bits 5 to 31 of a prologue's mask
constexpr uint32_t NCODES = 319;     // primitives, system functions and operators, idioms

// ---- the dump's text, written twice: once to count, once into the vector ----

struct Text {
    char16_t* d;   // null while counting
    UW n;
};

void put16(Text& t, const char16_t* s) {
    for (; *s; s++, t.n++)
        if (t.d) t.d[t.n] = *s;
}

void put(Text& t, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void put(Text& t, const char* fmt, ...) {
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    int k = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    for (int i = 0; i < k; i++, t.n++)
        if (t.d) t.d[t.n] = char16_t(static_cast<unsigned char>(buf[i]));
}

void putname(Text& t, const char16_t* name) {
    if (name && name[0]) put16(t, name);
    else put(t, "???");
}

// A function code: its number, then the glyph, the system name or the idiom.
void putcode(Text& t, uint32_t code) {
    put(t, "0x%02X", code);
    if (code >= 256) return put(t, " // idiom %02x", code - 256);
    put(t, " // ");
    if (code < 112) {
        const char16_t g[2] = {tokensymbols[code], 0};
        return putname(t, g);
    }
    putname(t, code < 240 ? sysname_fromcode(239 - code, SNK_FN) : sysname_fromcode(code - 240, SNK_OP));
}

const char* const regnames[8] = {"???", "Larg", "Rarg", "Rslt", "???", "PFUNCTION->LPFUN", "PFUNCTION",
                                 "PFUNCTION->RPFUN"};

void putoperand(Text& t, uint32_t w) {
    uint32_t i = bc_index(w);
    switch (bc_kind(w)) {
    case BCK_REG: return put(t, "%s", regnames[i & 7]);
    case BCK_SYMVAL: case BCK_SYMFN: case BCK_SYMNILADIC: case BCK_SYMOP1: case BCK_SYMOP2:
        return put(t, "sym[%u]", i);
    case BCK_CODE: return putcode(t, i);
    case BCK_SLOT: return put(t, "slot[%u]", i);
    case BCK_LST: return put(t, "lst[%u]", i);
    case BCK_PARENT: return put(t, "##");
    case BCK_ROOT: return put(t, "#");
    case BCK_NAMEDCONST: return put(t, "namedconst[%u]", i);
    case BCK_OPERAND: return put(t, "operand[%u]", i);
    case BCK_RAWLST: return put(t, "rawlst[%u]", i);
    case BCK_RAWSYM: return put(t, "rawsym[%u]", i);
    default: return put(t, "???");
    }
}

const char* cpymov(uint32_t w) { return bc_copy(w) ? "cpy " : "mov "; }

void putuslots(Text& t, uint32_t w) { put(t, " uslot[%u, %u]", bc_index(w), bc_index(w) + 1); }

// One instruction word's decoding.
void putword(Text& t, uint32_t w) {
    uint32_t v = bc_value(w), flag = w >> 5 & 1;
    switch (bc_op(w)) {
    case BCO_LOCALS:
        put(t, "// localised system variables:");
        if (!(w >> 5)) return put(t, " none");
        for (uint32_t k = 0; k < NSYSVARS; k++)
            if (w >> (5 + k) & 1) put(t, " "), putname(t, sysname_fromcode(k, SNK_VAR));
        return;
    case BCO_SLOTS: return put(t, "// %u slots", v);
    case BCO_USLOTS: return put(t, "// %u uslots", v);
    case BCO_RET: return put(t, flag ? "ret shy" : "ret");
    case BCO_EVAL:
        put(t, w >> 6 & 1 ? "eval niladic" : "eval");
        if ((w >> 5 & BC_EVALCALLER)) put(t, " caller");
        if (v) put(t, " "), putcode(t, v);
        return;
    case BCO_LOAD:
        if (!bc_reg(w)) return put(t, "rel "), putoperand(t, w);
        put(t, "%s%s, ", cpymov(w), regnames[bc_reg(w)]);
        return putoperand(t, w);
    case BCO_STORE:
        put(t, "%s", cpymov(w));
        putoperand(t, w);
        return put(t, ", %s", regnames[bc_reg(w)]);
    case BCO_OPTOS: return put(t, "optos %04X", v);
    case BCO_DERV:
        put(t, "derv");
        if (v) put(t, " "), putcode(t, v);
        return;
    case BCO_STRAND: return put(t, "strand");
    case BCO_VELT: return put(t, "velt %u, %u", v & 0xFFF, v >> 12);
    case BCO_QUADCONS: return put(t, "quadcons %u // ", v), putname(t, sysname_fromcode(v & 0xFF, SNK_NILADIC));
    case BCO_QUADVAR: return put(t, "quadvar %u // ", v), putname(t, sysname_fromcode(v & 0xFF, SNK_VAR));
    case BCO_SETQUADVAR:
        return put(t, "setquadvar %u // ", v & 0xFF), putname(t, sysname_fromcode(v & 0xFF, SNK_VAR));
    case BCO_JUMPFALSE: return put(t, "jumpfalse %04X", v);
    case BCO_JUMPTRUE: return put(t, "jumptrue %04X", v);
    case BCO_TAILRECURSE: return put(t, "tailrecurse %04X", v);
    case BCO_TOKOFF: return put(t, "tokoff %04X", v);
    case BCO_BRACKETINDEX: return put(t, flag ? "bracketindex leftval" : "bracketindex");
    case BCO_ARGUMENT:
        if (w == BCO_ARGUMENT) return put(t, "argument");   // an elided index
        put(t, "%sargument, ", cpymov(w));
        putoperand(t, w);
        if (flag) put(t, " // (primitive)");
        return;
    case BCO_JUMP: return put(t, "jump %04X", v);
    case BCO_DEFINED: return put(t, flag ? "undefined" : "defined"), put(t, (w >> 5 & BC_DEFRESULT) ? " result" : "");
    case BCO_BRANCH: return put(t, "branch %04X", v);
    case BCO_TARGET: return put(t, "target %04X", v);
    case BCO_FORIN: return put(t, flag ? "forineach" : "forin"), putuslots(t, w);
    case BCO_FORCOND: return put(t, "forcond"), putuslots(t, w);
    case BCO_FORVELT: return put(t, "forvelt"), putuslots(t, w);
    case BCO_ERROR: return put(t, "error %u", v);
    case BCO_WRAP:
        put(t, "wrap ");
        if (bc_copy(w)) put(t, "%s, ", regnames[bc_reg(w) & ~BC_WRAPCELL]);   // a selection reference to the variable
        return putoperand(t, w);
    case BCO_UNWRAP: return put(t, "unwrap "), putoperand(t, w);
    case BCO_NAMECHECK: return put(t, "namecheck "), putoperand(t, w);
    default: return put(t, "???");
    }
}

void dumptext(Text& t, W* fn, const int32_t* code, UW n, char16_t eol) {
    put(t, "Dump of bytecode");
    if (W* name = fnnamesym(A(fn))) {
        put(t, " for ");
        char16_t buf[257];
        UW len = symnamelen(name) < 256 ? symnamelen(name) : 256;
        std::memcpy(buf, symname(name), len * sizeof(char16_t));
        buf[len] = 0;
        put16(t, buf);
    }
    put(t, ":");
    for (UW i = 0; i < n; i++) {
        const char16_t nl[2] = {eol, 0};
        put16(t, nl);
        uint32_t w = uint32_t(code[i]);
        put(t, "  %04X: %08X ", unsigned(i), w);
        if (i == 0) put(t, "// version %d", code[0]);
        else putword(t, w);
    }
}

// ---- the check ----------------------------------------------------------------------

struct Entry {
    UW start, end;          // the prologue's word, the word after the entry
    uint32_t slots, uslots;
};

bool operandok(uint32_t w, const Entry& e, UW nsyms, bool location) {
    uint32_t i = bc_index(w);
    switch (bc_kind(w)) {
    case BCK_REG: return i < 8;
    case BCK_SLOT: return i < e.slots;
    case BCK_LST: case BCK_RAWLST: return i < nsyms;
    case BCK_OPERAND: return i <= 2;
    case BCK_SYMVAL: case BCK_SYMFN: case BCK_SYMNILADIC: case BCK_SYMOP1: case BCK_SYMOP2: case BCK_RAWSYM:
        return !location && i < nsyms;
    case BCK_CODE: return !location && i < NCODES;
    case BCK_PARENT: case BCK_ROOT: return !location;
    case BCK_NAMEDCONST: return !location && i < NPOOLCONSTS;
    default: return false;
    }
}

bool prologue(const int32_t* code, UW n, UW at) {
    return at + 2 < n && bc_op(uint32_t(code[at])) == BCO_LOCALS && bc_op(uint32_t(code[at + 1])) == BCO_SLOTS &&
           bc_op(uint32_t(code[at + 2])) == BCO_USLOTS;
}

// A jump within the entry's instructions.
bool inside(const Entry& e, uint32_t target) { return target >= e.start + 3 && target < e.end; }

bool instructionok(const int32_t* code, UW n, UW i, const Entry& e, UW nsyms, UW toklen) {
    uint32_t w = uint32_t(code[i]), v = bc_value(w);
    auto next = [&](uint32_t op) { return i + 1 < e.end && bc_op(uint32_t(code[i + 1])) == op; };
    // The word after the argument words that follow i: one of the entry's.
    auto afterargs = [&] {
        UW k = i + 1;
        while (k < e.end && bc_op(uint32_t(code[k])) == BCO_ARGUMENT) k++;
        return k;
    };
    switch (bc_op(w)) {
    case BCO_STRAND: return afterargs() < e.end;
    case BCO_BRACKETINDEX: return afterargs() < e.end && bc_op(uint32_t(code[afterargs()])) == BCO_TOKOFF;
    case BCO_VELT: return (v & 0xFFF) < (v >> 12);
    case BCO_EVAL: return v < NCODES && next(BCO_TOKOFF);
    case BCO_ERROR: return next(BCO_TOKOFF);
    case BCO_LOAD: return operandok(w, e, nsyms, bc_reg(w) == BCR_NONE);
    case BCO_STORE: return operandok(w, e, nsyms, true);
    case BCO_ARGUMENT: return w == BCO_ARGUMENT || operandok(w, e, nsyms, false);
    case BCO_OPTOS: return prologue(code, n, v) && v > e.start;
    case BCO_DERV: return v < NCODES;
    case BCO_QUADVAR: case BCO_SETQUADVAR: return (v & 0xFF) < NSYSVARS;
    case BCO_JUMPFALSE: case BCO_JUMPTRUE: case BCO_JUMP: return inside(e, v);
    case BCO_TAILRECURSE: return v == e.start + 3;
    case BCO_TOKOFF: return v < toklen;
    case BCO_BRANCH: return inside(e, v) && bc_op(uint32_t(code[v])) == BCO_TARGET;
    case BCO_TARGET: return v == e.end || inside(e, v);
    case BCO_FORIN: case BCO_FORCOND: case BCO_FORVELT: return bc_index(w) + 1 < e.uslots;
    // A non-local name's selection reference: the name's own node.
    case BCO_WRAP:
        if (bc_kind(w) == BCK_RAWSYM) return bc_copy(w) && operandok(w, e, nsyms, false);
        // The slot that keeps wrap's variable is the entry's last, no local's.
        if ((bc_reg(w) & BC_WRAPCELL) && bc_index(w) + 1 >= e.slots) return false;
        [[fallthrough]];
    case BCO_UNWRAP: return bc_kind(w) == BCK_SLOT && operandok(w, e, nsyms, true);
    // A name's node; the group ends with the statement's tokoff.
    case BCO_NAMECHECK:
        return bc_kind(w) == BCK_SYMVAL && operandok(w, e, nsyms, false) &&
               (next(BCO_NAMECHECK) || next(BCO_TOKOFF));
    default: return true;
    }
}

}  // namespace

W* bc_slot(W* fn) {
    if (pkind(fn) == PK_FUNCTION) return &fn[FP_BYTECODE];
    if (hastag(fn, TAG_DFN)) return &fn[DF_BYTECODE];
    return nullptr;
}

void bc_drop(W* fn) {
    // An operator may be compiled again, for the operands it meets.
    if (hastag(fn, TAG_DFN)) fn[DF_FLAGS] &= ~(DFF_BCLEFTFN | DFF_BCRIGHTFN);
    W* s = bc_slot(fn);
    if (!s || !isref(*s)) return;
    _relpref(s);
    *s = 0;
    // The constants the compiler appended go from the end of the symbol vector.
    W v = pkind(fn) == PK_FUNCTION ? fn[FP_SYMVEC] : fn[DF_SYMVEC];
    if (!isref(v)) return;
    W* sv = P(v);
    W count = W(symveccount(sv)), added = W((kindword(sv) & SV_ADDED) >> 16);
    if (added > count) added = count;
    for (W k = count - added; k < count; k++) {
        if (isref(sv[3 + k])) _relpref(&sv[3 + k]);
        sv[3 + k] = 0;
    }
    kindword(sv) = (kindword(sv) & ~(SV_ADDED | 0xFFF0u)) | uint32_t(count - added) << 4;
}

void bc_dump(W* fn) {
    W* s = bc_slot(fn);
    if (!s || !isref(*s)) {
        reg(REG_RESULT).pocket = sharedconst(PC_EMPTYSTR);
        return;
    }
    // Allocations move fn: it is read again from where it is held.
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(fn)));
    // The line end is ⎕AVU's character at index 3.
    auto eol = char16_t(avu_code(3));
    auto code = [&] { return static_cast<const int32_t*>(pdata(P(*bc_slot(P(keep.pocket))))); };
    UW n = pocketcount(P(*bc_slot(P(keep.pocket))));
    Text count{nullptr, 0};
    dumptext(count, P(keep.pocket), code(), n, eol);
    W* z = getarray(ET_WCHAR16, 1, count.n);
    Text t{static_cast<char16_t*>(pdata(z)), 0};
    dumptext(t, P(keep.pocket), code(), n, eol);
    protdrop(&keep);
    reg(REG_RESULT).pocket = A(z);
    squeeze_array(z);
}

bool bc_verify(const int32_t* code, UW n, UW nsyms, UW toklen) {
    if (n < 4 || code[0] != BC_VERSION || !prologue(code, n, 1)) return false;
    // The entries first: a prologue starts each, the vector's end closes the last.
    constexpr int MAXENTRIES = 256;
    Entry entries[MAXENTRIES];
    int count = 0;
    for (UW i = 1; i < n;) {
        if (!prologue(code, n, i)) {
            i++;
            continue;
        }
        if (count == MAXENTRIES) return false;
        uint32_t mask = uint32_t(code[i]) >> 5, slots = bc_value(uint32_t(code[i + 1]));
        if (uint32_t(__builtin_popcount(mask)) > slots) return false;
        if (count) entries[count - 1].end = i;
        entries[count++] = Entry{i, n, slots, bc_value(uint32_t(code[i + 2]))};
        i += 3;
    }
    for (int k = 0; k < count; k++) {
        const Entry& e = entries[k];
        for (UW i = e.start + 3; i < e.end; i++)
            if (!instructionok(code, n, i, e, nsyms, toklen)) return false;
    }
    return true;
}
