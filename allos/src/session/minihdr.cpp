// The function-header recogniser.  The tokens of the line are reduced to
// shape codes (a parenthesised list of names to the two codes of its
// parentheses) and the code sequence is looked up among the legal header
// shapes, which are generated once from the rule that defines them.
#include "session/minihdr.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "exec/scan.h"

namespace {

// Shape codes.
enum : uint8_t { SC_END = 0, SC_NAME = 2, SC_ASSIGN = 3, SC_LBRACE = 4, SC_RBRACE = 5, SC_LPAREN = 6, SC_RPAREN = 7 };
constexpr int MAXCODES = 14;
constexpr int MAXNAMES = 4096;
constexpr int MAXLISTS = 4;

struct ShapeRow {
    uint8_t codes[MAXCODES];
    uint8_t listmult;   // 1 when the result is a parenthesised list
    uint8_t base;       // names before the function name, the result list aside
    uint16_t flags;
};

// Result parts, left arguments, function parts and right arguments of a header.
struct Part {
    uint8_t codes[5];
    uint8_t n;
    uint8_t base;
    uint16_t flags;
};
constexpr Part results[] = {
    {{}, 0, 0, 0},
    {{SC_NAME, SC_ASSIGN}, 2, 1, HS_RESULT},
    {{SC_LPAREN, SC_RPAREN, SC_ASSIGN}, 3, 0, HS_RESULT | HS_RESULTLIST},
    {{SC_LBRACE, SC_NAME, SC_RBRACE, SC_ASSIGN}, 4, 1, HS_RESULT | HS_SHY},
    {{SC_LBRACE, SC_LPAREN, SC_RPAREN, SC_RBRACE, SC_ASSIGN}, 5, 0, HS_RESULT | HS_SHY | HS_RESULTLIST},
};
constexpr Part lefts[] = {
    {{}, 0, 0, 0},
    {{SC_NAME}, 1, 1, HS_LEFT},
    {{SC_LBRACE, SC_NAME, SC_RBRACE}, 3, 1, HS_LEFT | HS_LEFTOPT},
};
constexpr Part functions[] = {
    {{SC_NAME}, 1, 0, 0},
    {{SC_LPAREN, SC_RPAREN}, 2, 1, HS_OPERATOR},
};
constexpr Part rights[] = {
    {{}, 0, 0, 0},
    {{SC_NAME}, 1, 0, HS_RIGHT},
    {{SC_LPAREN, SC_RPAREN}, 2, 0, HS_RIGHT},
};
constexpr int NROWS = 5 + 5 * 3 * 2 * 2;

ShapeRow rows[NROWS];
int nrows;

bool rowless(const ShapeRow& a, const ShapeRow& b) { return std::memcmp(a.codes, b.codes, MAXCODES) < 0; }

void buildrows() {
    for (const Part& r : results)
        for (const Part& l : lefts)
            for (const Part& f : functions)
                for (const Part& w : rights) {
                    // Without a right argument: no left argument and no operand group.
                    if (!w.n && (l.n || f.n == 2)) continue;
                    ShapeRow& row = rows[nrows++];
                    std::memset(&row, 0, sizeof row);
                    int k = 0;
                    for (const Part* p : {&r, &l, &f, &w})
                        for (int i = 0; i < p->n; i++) row.codes[k++] = p->codes[i];
                    row.listmult = r.flags & HS_RESULTLIST ? 1 : 0;
                    row.base = uint8_t(r.base + l.base + f.base);
                    row.flags = uint16_t(HS_HEADER | r.flags | l.flags | f.flags | w.flags);
                }
    std::sort(rows, rows + nrows, rowless);
}

// The name saved states: where each name met starts and how long it is.
UW savedpos[MAXNAMES], savedlen[MAXNAMES];

bool isname(char32_t c) { return chartoken(c) == CC_NAME; }
bool isnamebody(char32_t c) { uint8_t t = chartoken(c); return t == CC_NAME || t == CC_DIGIT; }

}  // namespace

uint32_t mini_header(const char32_t* text, UW n, HeaderName* name) {
    if (!nrows) buildrows();
    UW pos = 0;
    while (pos < n && (text[pos] == U' ' || text[pos] == U'\t')) pos++;
    if (pos < n && text[pos] == U'∇') pos++;
    uint8_t codes[MAXCODES] = {};
    UW listcount[MAXLISTS] = {};
    int ncodes = 0, nnames = 0, lists = 0;
    bool open = false;
    for (;;) {
        if (pos >= n) break;
        if (ncodes == MAXCODES) return 0;
        char32_t c = text[pos];
        if (c == U' ' || c == U'\t') {
            pos++;
            continue;
        }
        if (isname(c)) {
            UW start = pos;
            while (pos < n && isnamebody(text[pos])) pos++;
            if (nnames == MAXNAMES) return 0;
            savedpos[nnames] = start;
            savedlen[nnames++] = pos - start;
            if (open) listcount[lists - 1]++;
            else codes[ncodes++] = SC_NAME;
            continue;
        }
        uint8_t code = c == U'(' ? SC_LPAREN : c == U')' ? SC_RPAREN : c == U'{' ? SC_LBRACE : c == U'}' ? SC_RBRACE
                                                                      : c == U'←'  ? SC_ASSIGN : SC_END;
        if (code == SC_END) break;
        if (code == SC_LPAREN) {
            if (open || lists == MAXLISTS) break;
            open = true;
            listcount[lists++] = 0;
        } else if (code == SC_RPAREN) {
            if (!open || !listcount[lists - 1]) break;
            open = false;
        }
        codes[ncodes++] = code;
        pos++;
    }
    ShapeRow key = {};
    std::memcpy(key.codes, codes, MAXCODES);
    const ShapeRow* row = std::lower_bound(rows, rows + nrows, key, rowless);
    if (row < rows + nrows && !std::memcmp(row->codes, codes, MAXCODES)) {
        if (open) return 0;
        UW index = row->base + (row->listmult ? listcount[0] : 0);
        if (index >= UW(nnames)) return 0;
        *name = HeaderName{savedpos[index], savedlen[index], MINI_FNAME};
        return row->flags;
    }
    if (ncodes >= 3 && codes[0] == SC_NAME && codes[1] == SC_ASSIGN && codes[2] == SC_LBRACE) {
        *name = HeaderName{savedpos[0], savedlen[0], MINI_DFNNAME};
        return HS_HEADER;
    }
    return 0;
}

const char16_t* fnheader_name(const char32_t* text, UW n, UW* len) {
    static char16_t buf[256];
    HeaderName h;
    if (!mini_header(text, n, &h)) return nullptr;
    UW k = 0;
    // Names are made of characters that one 16-bit unit holds.
    for (; k < h.len && k < 255; k++) buf[k] = char16_t(text[h.pos + k]);
    buf[k] = 0;
    *len = k;
    return buf;
}
