// The Xml Spreadsheet reader: ⎕XML's import (white space preserved) gives
// the elements; two passes over its rows find the table and fill the cells.
#include "format/xmlspreadsheet.h"

#include <cstdlib>
#include <cstring>

#include "format/textfile.h"
#include "format/utf.h"
#include "format/xml.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "numeric/numscan.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadcons.h"

namespace {

constexpr int CODE_NULL = 47;   // ⎕NULL's niladic code

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "xmlspreadsheet", line); }

// The ⎕XML matrix in the right-argument register: item (row, col).
W* cell(UW row, int col) { return P(static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[row * 5 + UW(col)]); }
UW rowcount() { return pshape(P(reg(REG_RIGHT).pocket))[0]; }

bool textis(W* a, const char* s) {
    UW n = std::strlen(s);
    if (pocketcount(a) != n) return false;
    for (UW i = 0; i < n; i++)
        if (charat(a, i) != uint32_t(static_cast<unsigned char>(s[i]))) return false;
    return true;
}
bool tagis(UW row, const char* s) { return textis(cell(row, 1), s); }

// The value of the row's first attribute named name, or null.
W* xmlss_attr(UW row, const char* name) {
    W* m = cell(row, 3);
    UW pairs = pshape(m)[0];
    for (UW i = 0; i < pairs; i++) {
        W* n = P(static_cast<W*>(pdata(m))[2 * i]);
        if (textis(n, name)) return P(static_cast<W*>(pdata(m))[2 * i + 1]);
    }
    return nullptr;
}

// A decimal integer: blanks, a sign, digits up to the first other character;
// no digits read 0, an empty text -1.
int64_t decimal(W* a) {
    UW n = pocketcount(a), i = 0;
    if (!n) return -1;
    while (i < n && (charat(a, i) == ' ' || charat(a, i) == 9)) i++;
    bool neg = i < n && charat(a, i) == '-';
    if (i < n && (charat(a, i) == '-' || charat(a, i) == '+')) i++;
    int64_t v = 0;
    for (; i < n && charat(a, i) >= '0' && charat(a, i) <= '9' && v < (int64_t(1) << 40); i++) v = 10 * v + (charat(a, i) - '0');
    return neg ? -v : v;
}

// Numbers as spreadsheets write them: "-" for the minus, "E" for the exponent.
const char32_t minuschars[] = U"-", pointchars[] = U".", expochars[] = U"Ee";
const CharList minuslist{1, minuschars}, pointlist{1, pointchars}, expolist{2, expochars};
const NumericOptions sheetnumbers{&minuslist, &pointlist, &expolist, nullptr, nullptr};

double number(const char32_t* s, UW n) {
    ScannedNumber r;
    int64_t used;
    numscan(&r, &sheetnumbers, s, int64_t(n), &used, FR_BINARY);
    return r.type == 10 ? r.z[0] : r.f;
}

// The characters of a, "+" left out, into buf (of cap); their count.
UW chars(W* a, char32_t* buf, UW cap, bool noplus) {
    UW k = 0;
    for (UW i = 0, n = pocketcount(a); i < n && k < cap; i++) {
        char32_t c = char32_t(charat(a, i));
        if (!(noplus && c == '+')) buf[k++] = c;
    }
    return k;
}

W* datetime(W* data) {
    char32_t b[64];
    UW n = chars(data, b, 64, false), k = 0;
    double v[7] = {};
    for (UW i = 0; i < n && k < 7;) {
        UW j = i;
        while (j < n && b[j] != '-' && b[j] != '.' && b[j] != ':' && b[j] != 'T') j++;
        if (j > i) v[k++] = number(b + i, j - i);
        i = j + 1;
    }
    W* z = getarray(ET_FLOAT, 1, 7);
    std::memcpy(pdata(z), v, sizeof v);
    return z;
}

W nullvalue() {
    quadcons(CODE_NULL);
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    return v;
}

// The value of a Data row by its ss:Type.
W datavalue(UW row) {
    W* type = xmlss_attr(row, "ss:Type");
    if (!type) fail(ERR_DOMAIN, __LINE__);
    W* data = cell(row, 2);
    if (textis(type, "Number")) {
        char32_t b[400];
        UW n = chars(data, b, 400, true);
        return A(mkfloat(number(b, n)));
    }
    if (textis(type, "DateTime")) return A(datetime(data));
    if (textis(type, "Boolean")) return A(mkint(textis(data, "1")));
    if (textis(type, "String") || textis(type, "Error")) return si_ref(A(data));
    return nullvalue();
}

// The text of a and then b (both simple character arrays).
W joined(W* a, W* b) {
    UW n = pocketcount(a), m = pocketcount(b);
    uint32_t* t = static_cast<uint32_t*>(std::malloc((n + m + 1) * sizeof(uint32_t)));
    if (!t) fail(ERR_LIMIT, __LINE__);
    for (UW i = 0; i < n; i++) t[i] = charat(a, i);
    for (UW i = 0; i < m; i++) t[n + i] = charat(b, i);
    ErrorCleanup ec;
    errclean_push(&ec, std::free, t);
    W* v = textvector(t, n + m);
    errclean_pop(&ec);
    std::free(t);
    return A(v);
}

bool simplechar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR) && prank(p) <= 1; }

// The cell matrix of the ⎕XML matrix in the right-argument register, into *z.
void xmlss_cells(W* z) {
    UW rows = rowcount();
    bool book = false, sheet = false, table = false;
    int64_t nr = 0, nc = 0;
    for (UW r = 0; r < rows; r++) {
        bool* seen = tagis(r, "Workbook") ? &book : tagis(r, "Worksheet") ? &sheet : tagis(r, "Table") ? &table : nullptr;
        if (!seen) continue;
        if (*seen) fail(ERR_DOMAIN, __LINE__);
        *seen = true;
        if (seen != &table) continue;
        W* c = xmlss_attr(r, "ss:ExpandedColumnCount");
        W* n = xmlss_attr(r, "ss:ExpandedRowCount");
        if (!c || !n) fail(ERR_DOMAIN, __LINE__);
        nc = decimal(c), nr = decimal(n);
        // a count that is empty or below 1 has no sensible table
        if (nc < 1 || nr < 1) fail(ERR_DOMAIN, __LINE__);
    }
    if (nr && uint64_t(nc) > (uint64_t(1) << 60) / uint64_t(nr)) fail(ERR_LIMIT, __LINE__);
    *z = A(getmatrix(ET_NESTED, UW(nr), UW(nc)));
    UW cells = UW(nr * nc);
    std::memset(pdata(P(*z)), 0, (cells ? cells : 1) * sizeof(W));
    if (!cells) static_cast<W*>(pdata(P(*z)))[0] = nullvalue();
    int64_t row = 0, col = 0;
    auto slot = [&]() -> W* {
        bool inside = row >= 1 && col >= 1 && row <= nr && col <= nc;
        return inside ? &static_cast<W*>(pdata(P(*z)))[(row - 1) * nc + (col - 1)] : nullptr;
    };
    auto put = [&](W v) {
        ProtectedLocal t;
        protpush(&t, v);
        if (W* s = slot()) {
            W old = *s;
            *s = t.pocket;
            t.pocket = 0;
            if (isref(old)) _relpref(&old);
        }
        protdrop(&t);
    };
    for (UW r = 0; r < rows; r++) {
        if (tagis(r, "Row")) {
            W* i = xmlss_attr(r, "ss:Index");
            row = i ? decimal(i) : row + 1;
            col = 0;
        } else if (tagis(r, "Cell")) {
            W* i = xmlss_attr(r, "ss:Index");
            col = i ? decimal(i) : col + 1;
        } else if (tagis(r, "Data")) {
            put(datavalue(r));
        } else if (tagis(r, "ss:Data")) {
            W* t = xmlss_attr(r, "ss:Type");
            if (t && textis(t, "String")) put(si_ref(rootarea[RW_EMPTYSTR]));
        } else if (tagis(r, "Font")) {
            W* s = slot();
            W* data = cell(r, 2);
            if (!s || !*s || !pocketcount(data) || !simplechar(P(*s)) || !simplechar(data)) continue;
            put(joined(P(*s), data));
        }
    }
    for (UW i = 0; i < cells; i++) {
        if (static_cast<W*>(pdata(P(*z)))[i]) continue;
        W v = nullvalue();   // the cell's address is taken after anything that may allocate
        static_cast<W*>(pdata(P(*z)))[i] = v;
    }
    pocketsimplify(z);
}

}  // namespace

W* xmlss_read(const char* text) {
    si_pushregs(1, 3);
    UW len = std::strlen(text);
    reg(REG_RIGHT).pocket = A(utf8_vector(reinterpret_cast<const uint8_t*>(text), len));
    // ('whitespace' 'preserve') on the left
    {
        W* pair = getarray(ET_NESTED, 1, 2);
        std::memset(pdata(pair), 0, 2 * sizeof(W));
        reg(REG_LEFT).pocket = A(pair);
        W* w = mkstr8("whitespace", 10);
        static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[0] = A(w);
        W* p = mkstr8("preserve", 8);
        static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[1] = A(p);
    }
    quadxml();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    ProtectedLocal z;
    protpush(&z);
    xmlss_cells(&z.pocket);
    W* v = P(z.pocket);
    z.pocket = 0;
    protdrop(&z);
    si_popregs(1, 3);
    return v;
}
