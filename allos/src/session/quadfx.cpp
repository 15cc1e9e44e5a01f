// Fixing a defined function from its text.
#include "session/quadfx.h"

#include <cstring>
#include <initializer_list>

#include "exec/bcformat.h"
#include "exec/fixfn.h"
#include "exec/scan.h"
#include "exec/dscan.h"
#include "exec/token.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/fatal.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

namespace {

enum Form { FX_LINES, FX_CHARS, FX_ROWS, FX_TEXT };

// Answers of a line source.
enum : int { LS_LINE = 1, LS_DROP = 2, LS_FAULTY = 3 };

constexpr uint32_t NEL = 0x85, DEL = 0x2207;

// keep: [0] the running line, [1] its symbol vector, [2] the argument (as
// 4-byte characters where it is simple), [3] the scanned lines.
struct Fx {
    ProtectedLocal keep[4];
    ErrorCleanup cleanup;
    Form form;
    bool deldelim;
    UW count;    // lines
    UW at;       // the text form's read position
};

// The running line and its names come back (also after an error); the
// scan's name markers go.
void giveback(void* data) {
    ProtectedLocal* keep = static_cast<Fx*>(data)->keep;
    namescache_clear();
    slotrelease(&reg(REG_LINE).pocket);
    if (isref(symvecslot())) _relpref(&symvecslot());
    reg(REG_LINE) = RegisterSlot{keep[0].pocket, keep[0].pocket + keep[0].spare, 0};
    symvecslot() = keep[1].pocket;
    keep[0].pocket = keep[1].pocket = 0;
}

const uint32_t* chars(W* a) { return static_cast<const uint32_t*>(pdata(a)); }
bool isblank(uint32_t c) { return c == ' ' || c == '\t'; }
bool isbreak(uint32_t c) { return c == '\r' || c == NEL; }

// A new 4-byte character vector of n characters from p (read after allocating).
void linefrom(W* slot, UW from, UW n) {
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), chars(P(*slot)) + from, n * 4);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
}

// The text form: blanks, ∇, the header, then for each body line a line break,
// [k] and its text; the last break is followed by blanks and ∇ alone.
bool textlayout(Fx* fx) {
    W* a = P(fx->keep[2].pocket);
    const uint32_t* c = chars(a);
    UW n = pocketcount(a), i = 0;
    while (i < n && isblank(c[i])) i++;
    if (i == n || c[i] != DEL) return false;
    UW e = n;
    while (e > i + 1 && isblank(c[e - 1])) e--;
    if (c[e - 1] != DEL) return false;
    e--;
    while (e > i + 1 && isblank(c[e - 1])) e--;
    if (!isbreak(c[e - 1])) return false;
    UW breaks = 0;
    for (UW k = i + 1; k < e; k++) breaks += isbreak(c[k]);
    fx->count = breaks;
    fx->at = i + 1;
    return true;
}

int textline(Fx* fx, UW k) {
    W* a = P(fx->keep[2].pocket);
    const uint32_t* c = chars(a);
    UW n = pocketcount(a), i = fx->at;
    if (k == 1) {
        for (int s = 0; s < 6 && i < n && c[i] == ' '; s++) i++;
    } else {
        // [k-1], then blanks, the text beginning by the seventh position
        UW open = i;
        if (i >= n || c[i] != '[') return LS_FAULTY;
        i++;
        UW num = 0, digits = 0;
        while (i < n && c[i] >= '0' && c[i] <= '9' && digits < 9) num = num * 10 + (c[i++] - '0'), digits++;
        if (!digits || num != k - 1 || i >= n || c[i] != ']') return LS_FAULTY;
        i++;
        while (i < n && i < open + 6 && c[i] == ' ') i++;
    }
    UW e = i;
    while (e < n && !isbreak(c[e])) e++;
    fx->at = e + 1;
    linefrom(&fx->keep[2].pocket, i, e - i);
    return LS_LINE;
}

// The del-delimited convention of the line and matrix forms: a first line
// whose first character (after blanks) is ∇ loses it, and the last line must
// then hold one ∇ alone, which is dropped.
int delcheck(Fx* fx, UW k) {
    W* v = P(reg(REG_RIGHT).pocket);
    UW n = pocketcount(v);
    auto* c = static_cast<uint32_t*>(pdata(v));
    if (k == 1) {
        UW i = 0;
        while (i < n && isblank(c[i])) i++;
        if (i < n && c[i] == DEL) {
            std::memmove(c + i, c + i + 1, (n - i - 1) * 4);
            truncarray(v, n - 1);
            fx->deldelim = true;
        }
        if (fx->count > 1) return LS_LINE;
    }
    if (!fx->deldelim || k != fx->count) return LS_LINE;
    UW dels = 0, other = 0;
    for (UW i = 0; i < n; i++) c[i] == DEL ? dels++ : isblank(c[i]) ? 0 : other++;
    return dels == 1 && other == 0 && fx->count > 1 ? LS_DROP : LS_FAULTY;
}

// Line k (from 1) in the right register, or why not.
int nextline(Fx* fx, UW k) {
    W* a = P(fx->keep[2].pocket);
    switch (fx->form) {
    case FX_TEXT: return textline(fx, k);
    case FX_CHARS: linefrom(&fx->keep[2].pocket, k - 1, 1); break;
    case FX_ROWS: {
        UW cols = pshape(a)[1];
        linefrom(&fx->keep[2].pocket, (k - 1) * cols, cols);
        break;
    }
    case FX_LINES: {
        W item = si_ref(static_cast<W*>(pdata(a))[k - 1]);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = item;
        W* slot = &reg(REG_RIGHT).pocket;
        if (isref(*slot) && pkind(P(*slot)) == PK_RESOURCE && acchooks.vrefget) acchooks.vrefget(slot, 0, 1);
        if (!isref(*slot) || pkind(P(*slot)) != PK_SIMPLE) return LS_FAULTY;
        W* s = P(*slot);
        if (!(typeinfo[ptype(s)].flags & TF_CHAR)) {
            if (pocketcount(s) || prank(s) > 1) return LS_FAULTY;
            // an empty numeric vector is an empty line
            slotrelease(slot);
            *slot = A(getarray(ET_WCHAR32, 1, 0));
        }
        if (prank(P(*slot)) > 1) return LS_FAULTY;
        tochartype(slot, ET_WCHAR32, 0);
        if (prank(P(*slot)) == 0) {
            W* v = getarray(ET_WCHAR32, 1, 1);
            *static_cast<uint32_t*>(pdata(v)) = *chars(P(*slot));
            slotrelease(slot);
            *slot = A(v);
        } else if (pcount(P(*slot)) > 1) {
            // the ∇ check may change it: a private copy
            W* v = getarray(ET_WCHAR32, 1, pocketcount(P(*slot)));
            std::memcpy(pdata(v), pdata(P(*slot)), pocketcount(P(*slot)) * 4);
            slotrelease(slot);
            *slot = A(v);
        }
        break;
    }
    }
    return delcheck(fx, k);
}

// The argument's form and line count; errors for arguments of no form.
void prepare(Fx* fx) {
    W* slot = &fx->keep[2].pocket;
    if (!isref(*slot)) APLERR(ERR_DOMAIN);
    W* a = P(*slot);
    if (pkind(a) == PK_FUNCTION) APLERR(ERR_NONCE);
    if (pkind(a) == PK_NESTED) {
        if (prank(a) != 1) APLERR(ERR_RANK);
        fx->form = FX_LINES;
        fx->count = pocketcount(a);
        return;
    }
    if (pkind(a) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    if (prank(a) == 2) {
        if (!(typeinfo[ptype(a)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
        tochartype(slot, ET_WCHAR32, 0);
        fx->form = FX_ROWS;
        fx->count = pshape(P(*slot))[0];
        return;
    }
    if (prank(a) != 1) APLERR(ERR_RANK);
    if (!(typeinfo[ptype(a)].flags & TF_CHAR)) {
        // numbers are no line: the first is faulty
        fx->form = FX_LINES;
        fx->count = pocketcount(a) ? 1 : 0;
        W* v = getarray(ET_NESTED, 1, fx->count);
        if (fx->count) static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_ZERO]);
        slotrelease(slot);
        *slot = A(v);
        return;
    }
    tochartype(slot, ET_WCHAR32, 0);
    a = P(*slot);
    UW n = pocketcount(a);
    fx->form = FX_CHARS;
    fx->count = n;
    for (UW i = 0; i < n; i++)
        if (isbreak(chars(a)[i])) {
            fx->form = FX_TEXT;
            break;
        }
}

}  // namespace

void Quadfx(uint64_t state) {
    Fx fx{};
    protpushn(fx.keep, 4);
    fx.keep[2].pocket = si_ref(reg(REG_RIGHT).pocket);
    prepare(&fx);

    fx.keep[0].pocket = reg(REG_LINE).pocket;
    fx.keep[0].spare = reg(REG_LINE).data - reg(REG_LINE).pocket;
    reg(REG_LINE) = RegisterSlot{};
    fx.keep[1].pocket = symvecslot();
    symvecslot() = 0;
    symvecslot() = A(symvec_new());
    RegisterSlot arg = reg(REG_RIGHT);
    reg(REG_RIGHT) = RegisterSlot{};
    ProtectedLocal argkeep;
    protpush(&argkeep, arg.pocket);
    errclean_push(&fx.cleanup, giveback, &fx);

    W faulty = -1;   // index of the first faulty line
    if (fx.form == FX_TEXT && !textlayout(&fx)) faulty = -2;
    if (faulty == -1) {
        W* v = getarray(ET_NESTED, 1, fx.count);
        std::memset(pdata(v), 0, fx.count * sizeof(W));
        fx.keep[3].pocket = A(v);
    }
    static uint32_t dfnflags[256];
    std::memset(dfnflags, 0, sizeof dfnflags);
    UW kept = 0;
    for (UW k = 1; faulty == -1 && k <= fx.count; k++) {
        int answer = nextline(&fx, k);
        if (answer == LS_DROP) continue;
        if (answer == LS_FAULTY) {
            faulty = W(k - 1);
            break;
        }
        // From the second line on, a line of ";name" continues the header's locals.
        if (k == 2) state |= uint64_t(1) << 48;
        if (scan(&state, dfnflags) < -1) {
            faulty = W(k - 1);
            break;
        }
        W* line = P(reg(REG_LINE).pocket);
        std::memcpy(&state, reinterpret_cast<uint8_t*>(lineheader(line)) + 8, sizeof state);
        static_cast<W*>(pdata(P(fx.keep[3].pocket)))[kept++] = A(line);
        reg(REG_LINE) = RegisterSlot{};
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    if (faulty == -1) {
        truncarray(P(fx.keep[3].pocket), kept);
        int r = fixfn(!dscan_autoformat, &fx.keep[3].pocket);
        if (r != -1) faulty = r;
    }
    errclean_pop(&fx.cleanup);
    giveback(&fx);
    if (faulty != -1) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(mkint(int32_t(curio() + (faulty == -2 ? -1 : faulty))));
    }
    reg(REG_RIGHT).pocket = argkeep.pocket;
    argkeep.pocket = 0;
    protdrop(&argkeep);
    for (ProtectedLocal& k : fx.keep) protdrop(&k);
}

namespace {

// With the right and result registers set aside: the canonical
// representation of the function in slot (repr), a new function fixed from
// it (fix), or both in turn; 0 with the error in guarderror when one stops it.
W withregs(W* slot, bool repr, bool fix) {
    W* const regs[] = {&reg(REG_RIGHT).pocket, &reg(REG_RESULT).pocket};
    for (W* r : regs) si_pushtake(r);
    si_pushmark();
    W result = 0;
    bool ok = guarded([slot, repr, fix, &result] {
        reg(REG_RIGHT).pocket = si_ref(*slot);
        if (repr) {
            sub_nr();
            slotrelease(&reg(REG_RIGHT).pocket);
            reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
            reg(REG_RESULT).pocket = 0;
        }
        if (fix) Quadfx(0);
        W* from = fix ? &reg(REG_RESULT).pocket : &reg(REG_RIGHT).pocket;
        result = *from;   // nothing allocates from here on
        *from = 0;
    });
    uint32_t en = guarderror;
    si_popmark();
    for (int i = 1; i >= 0; i--) si_popval(regs[i]);
    guarderror = en;
    return ok ? result : 0;
}

W signalled(W r) {
    if (!r) aplerror(guarderror, 0, 0, __FILE_NAME__, __LINE__);
    return r;
}

}  // namespace

W fnrefix(W* slot) { return signalled(withregs(slot, true, true)); }

W fnrepr(W* slot) { return signalled(withregs(slot, true, false)); }

W fnfromrepr(W* slot) { return withregs(slot, false, true); }

void fnupgrade(W* slot) {
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_FUNCTION || (kindword(fncode(P(v))) & CPK_FORMAT) == CPK_FORMAT) return;
    ProtectedLocal keep;
    protpush(&keep, fnrefix(slot));
    W nv = keep.pocket;
    if (!isref(nv) || pkind(P(nv)) != PK_FUNCTION) {
        bool faulty = isref(nv) && pkind(P(nv)) == PK_SIMPLE;
        protdrop(&keep);
        if (faulty) return;
        syserrcode(468);
    }
    W* fn = P(*slot);
    W* nf = P(nv);
    // Stops, traces and monitor marks stay on their lines.
    W* oldcode = fncode(fn);
    W* newcode = fncode(nf);
    if (codelines(oldcode) == codelines(newcode))
        for (uint32_t i = 0; i < codelines(newcode); i++)
            lineentry(newcode, i) = (lineentry(newcode, i) & ~7u) | (lineentry(oldcode, i) & 7u);
    // compiled code and the localisation template name the old symbol
    // vector's entries
    bc_drop(fn);
    for (int w : {int(FP_SYMVEC), int(FP_CODE), int(FP_TEMPLATE)}) {
        si_drop(&fn[w]);
        fn[w] = si_ref(nf[w]);
    }
    constexpr uint32_t SYNTAXBITS = 0xFFFF0;
    // the new code is read afresh for a native run
    kindword(fn) = (kindword(fn) & ~(SYNTAXBITS | FPK_NOTNATIVE)) | (kindword(nf) & SYNTAXBITS);
    protdrop(&keep);
}
