// Key translation lookup, key labels (⎕KL) and the character tests of text
// selection.
#include "session/xlt.h"

#include <algorithm>
#include <cstring>

#include "exec/apply.h"
#include "format/textsearch.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/trans.h"
#include "state/aplerror.h"
#include "state/stack.h"

uint16_t xlt_lookup(uint16_t code) {
    const FormatTable* t = fmttable;
    if (!t) return 0;
    int64_t n = std::min(int64_t(t->days) + t->months + t->formats + t->emptytexts, int64_t(t->nentries));
    for (int64_t i = 0; i < n; i++)
        if (uint16_t(t->entries[i].key) == code) return t->entries[i].length;
    return 0;
}

int strnicmp32(const char32_t* a, const char32_t* b, int n) {
    for (int i = 0; i < n; i++) {
        char32_t x = a[i] >= U'a' && a[i] <= U'z' ? a[i] - 32 : a[i];
        char32_t y = b[i] >= U'a' && b[i] <= U'z' ? b[i] - 32 : b[i];
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) break;   // both ended
    }
    return 0;
}

bool isnamechar(char32_t c, int pos) { return c == U'.' ? pos == 0 : isnamechar(c); }

namespace {

constexpr int CODE_KL = 120;

// ⎕KL: no key has a label here: an empty text for a simple argument, one
// for each item of a nested one.
void quadkl() {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (a && isarray(a) && prank(a) > 1) APLERR(ERR_RANK);
    ProtectedLocal label;
    protpush(&label, A(getarray(ET_WCHAR8, 1, 0)));
    a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    W* r;
    if (!a || !isarray(a) || pkind(a) != PK_NESTED) {
        r = P(label.pocket);
        label.pocket = 0;
        protdrop(&label);
    } else if (pocketcount(a) == 0) {
        r = vecofheld(&label, 0);
    } else {
        r = getarray(ET_NESTED, prank(a), pocketcount(a));
        a = P(reg(REG_RIGHT).pocket);
        std::memcpy(pshape(r), pshape(a), prank(a) * sizeof(UW));
        W* items = static_cast<W*>(pdata(r));
        for (UW i = 0; i < pocketcount(a); i++) items[i] = si_ref(label.pocket);
        protdrop(&label);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(r);
}

}  // namespace

void xlt_init() { sethandler(CODE_KL, quadkl, nullptr); }
