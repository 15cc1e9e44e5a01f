// ⎕SHADOW: localise names in the function or dfn that runs, until it ends.
#include "sysfns/quadshad.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "exec/scan.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/qsym.h"

namespace {

constexpr int CODE_SHADOW = 134;
constexpr int SV_SE = 13, SV_DMX = 23;
constexpr UW SYSNAMEMAX = 32;

uint32_t unit(const void* text, uint32_t t, UW i) { return textunit(text, t, i); }

// The names of the argument: a scalar or vector as it is, a matrix's rows
// (or a nested vector's items) each followed by a blank.
struct Text {
    W* array;
    bool nested;
    UW rows, width;
};

Text textof(W* a) {
    if (pkind(a) == PK_NESTED) {
        if (prank(a) > 1) APLERR(ERR_DOMAIN);
        W* items = static_cast<W*>(pdata(a));
        for (UW i = 0, n = pocketcount(a); i < n; i++) {
            W* v = isref(items[i]) ? P(items[i]) : nullptr;
            if (!v || pkind(v) != PK_SIMPLE || prank(v) > 1 || (pocketcount(v) && !(typeinfo[ptype(v)].flags & TF_CHAR)))
                APLERR(ERR_DOMAIN);
        }
        return {a, true, pocketcount(a), 0};
    }
    if (pkind(a) != PK_SIMPLE || (pocketcount(a) && !(typeinfo[ptype(a)].flags & TF_CHAR))) APLERR(ERR_DOMAIN);
    if (prank(a) > 2) APLERR(ERR_DOMAIN);
    if (prank(a) == 2) return {a, false, pshape(a)[0], pshape(a)[1]};
    return {a, false, 1, pocketcount(a)};
}

// Row r's characters.
const void* rowat(const Text& t, UW r, uint32_t* type, UW* n) {
    W* v = t.nested ? P(static_cast<W*>(pdata(t.array))[r]) : t.array;
    *type = typeinfo[ptype(v)].flags & TF_CHAR ? ptype(v) : ET_CHAR8;
    *n = t.nested ? pocketcount(v) : t.width;
    return static_cast<const uint8_t*>(pdata(v)) + (t.nested ? 0 : r * t.width * typeinfo[*type].bytes);
}

// Call fn(text, type, length) for every blank-separated word; their number.
template <class F>
UW eachword(const Text& t, F fn) {
    UW count = 0;
    for (UW r = 0; r < t.rows; r++) {
        uint32_t type;
        UW n;
        const void* row = rowat(t, r, &type, &n);
        for (UW i = 0; i < n;) {
            if (unit(row, type, i) == ' ') {
                i++;
                continue;
            }
            UW e = i;
            while (e < n && unit(row, type, e) != ' ') e++;
            fn(static_cast<const uint8_t*>(row) + i * typeinfo[type].bytes, type, e - i);
            count++;
            i = e;
        }
    }
    return count;
}

// The system-variable node of a word that starts with ⎕; DOMAIN ERROR for
// one that names none, and for ⎕SE and ⎕DMX, which cannot be shadowed.
W* sysnode(const void* text, uint32_t type, UW n) {
    char16_t name[SYSNAMEMAX];
    int v = quadvarnum(static_cast<const uint8_t*>(text) + typeinfo[type].bytes, type, n - 1);
    if (v < 0 || v == SV_SE || v == SV_DMX || n > SYSNAMEMAX) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < n; i++) name[i] = char16_t(unit(text, type, i));
    W* node = sym_findtext(name, n);
    if (!node) APLERR(ERR_DOMAIN);
    return node;
}

void check(const void* text, uint32_t type, UW n) {
    if (unit(text, type, 0) == U'⎕') sysnode(text, type, n);
    else if (namelen(text, type, n) != n) APLERR(ERR_DOMAIN);
}

void shadow(const void* text, uint32_t type, UW n) {
    ProtectedLocal keep[2];   // the node, the value it starts with
    protpushn(keep, 2);
    uint32_t cls = NC_UNDEF;
    if (unit(text, type, 0) == U'⎕') {
        W* node = sysnode(text, type, n);
        keep[1].pocket = A(node);
        pcount(node)++;
        keep[0].pocket = quadvar_ref(int(symsysnum(node)));
        cls = NC_SYS;
    } else {
        W* node = find_symbol(text, n, int(type), sym_insert, nullptr);
        keep[1].pocket = si_ref(A(node));
    }
    si_shadowentry(si_nlocal, &keep[1].pocket, &keep[0].pocket, cls);
    si_nlocal++;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

void quadshadow() {
    Text t = textof(P(reg(REG_RIGHT).pocket));
    UW n = eachword(t, check);
    si_pushlocals(W(n));
    // the frame may have moved the argument
    eachword(textof(P(reg(REG_RIGHT).pocket)), shadow);
    si_sinklocals();
    if (!resultwanted()) return;
    W* z = getarray(ET_BOOL, 1, n);
    uint8_t* bits = static_cast<uint8_t*>(pdata(z));
    std::memset(bits, 0, (n + 63) / 64 * 8);
    std::memset(bits, 0xFF, n / 8);
    if (n % 8) bits[n / 8] = uint8_t(0xFF << (8 - n % 8));
    reg(REG_RESULT).pocket = A(z);
}

}  // namespace

void quadshad_init() { sethandler(CODE_SHADOW, quadshadow, nullptr); }
