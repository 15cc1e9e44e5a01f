// ⎕CSV: comma-separated text to columns of an array, and arrays to such text,
// through a character vector, a vector of lines, a named file or a tied native file.
#include "format/quadcsv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "files/qnfiles.h"
#include "format/textfile.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/digits.h"
#include "numeric/numscan.h"
#include "operators/variant.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "structural/transpose.h"

namespace {

constexpr int CODE_CSV = 224;
constexpr uint32_t ERR_TRANSLATION = 92;

enum : int32_t {
    MSG_RIGHTARG = 455,     // "Invalid right argument"
    MSG_TIENUM = 456,       // "Invalid tie number"
    MSG_TIEREAD = 466,      // "%ls: read error"
    MSG_BADOPT = 508,       // "Option '%ls': invalid value"
    MSG_OPTCHAR = 509,      // "Invalid character value for variant option"
    MSG_OPTNUM = 510,       // "Invalid numeric value for variant option"
    MSG_RAGGED = 511,       // "The number of columns must be explicitly specified ..."
    MSG_SOURCE = 513,       // "Invalid CSV source in right argument"
    MSG_SOURCETYPE = 514,   // "Invalid CSV source type in right argument"
    MSG_COLUMNS = 515,      // "Invalid column description in right argument"
    MSG_HEADER = 516,       // "Invalid header specification in right argument"
    MSG_DEST = 517,         // "Invalid CSV destination in right argument"
    MSG_FIELDVALUE = 518,   // "Invalid field value%ls"
    MSG_TOOLONG = 519,      // "Field too long%ls"
    MSG_RECLEN = 520,       // "Incorrect record length%ls"
    MSG_EOF = 521,          // "Unexpected end of input%ls"
    MSG_FORMAT = 522,       // "Invalid field format%ls"
    MSG_NFIELDS = 523,      // "Invalid number of fields%ls"
    MSG_NONNUM = 524,       // "Non-numeric data%ls"
    MSG_NCOLS = 525,        // "Inconsistent column count"
    MSG_NROWS = 526,        // "Inconsistent row count"
    MSG_SEPARATORS = 545,   // "The field separator, field quote character and escape character must all be different"
    MSG_BADVARIANT = 25,    // "Invalid use of variant: bad option value"
};

constexpr int32_t ESCAPED = int32_t(0x80000000u);   // a character that came after the EscapeChar
constexpr int32_t LF = 10;

enum Place { NOPLACE, RECORD, FIELD };
enum State { INRECORD, ENDRECORD, END, NOTHING };

// Growing native buffers of 4-byte characters.
struct Buf {
    int32_t* d;
    UW n, cap;
};

struct Csv {
    ErrorCleanup clean;
    // options
    int32_t invert, sep, quote, esc, decimal, thousands, trim, ragged, dq, overwrite, le;
    int64_t* widths;
    UW nwidths;
    double fill;
    int64_t records;
    // import: the source slot, its kind and where the reading is
    W* src;
    bool lines;
    UW pos, item;
    bool prevcr;
    // a tied native file: its tie number (0 none); an import's decoded text,
    // where it was cut by bytes that do not decode (-1 none), the encoding
    // it was read in
    int32_t tie;
    uint32_t* tietext;
    int64_t badat;
    int32_t tieenc;
    int64_t tiestart;   // the position the reading began at
    // counts for the place of an error
    int64_t recno, field;
    // import: column types (types[0] for all when scalar), counts
    int8_t* types;
    UW ntypes;
    bool scalartypes;
    UW ncols, nkept, rows, room;
    int8_t* kepttype;   // the type of each kept column
    bool* nestedcol;    // a type-4 column that holds text
    Buf fbuf, held, out;
};
Csv* cur;   // for the clean-up

void freeall(void* d) {
    Csv* c = static_cast<Csv*>(d);
    std::free(c->widths);
    std::free(c->types);
    std::free(c->kepttype);
    std::free(c->nestedcol);
    std::free(c->fbuf.d);
    std::free(c->held.d);
    std::free(c->out.d);
    std::free(c->tietext);
    c->tietext = nullptr;
    c->widths = nullptr;
    c->types = nullptr, c->kepttype = nullptr, c->nestedcol = nullptr;
    c->fbuf.d = c->held.d = c->out.d = nullptr;
}

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "quadcsv", line); }

// An error of a field or record, with its place after the message.
[[noreturn]] void failat(uint32_t en, int32_t msg, Place place, int line, const char16_t* extra = nullptr) {
    char16_t text[96];
    UW k = 0;
    auto put = [&](const char* s) {
        while (*s) text[k++] = char16_t(*s++);
    };
    auto num = [&](int64_t v) {
        char b[24];
        int n = 0;
        do b[n++] = char('0' + v % 10), v /= 10;
        while (v);
        while (n) text[k++] = char16_t(b[--n]);
    };
    if (extra) {
        while (*extra) text[k++] = *extra++;
    } else if (place != NOPLACE) {
        put(" in record ");
        num(cur->recno + curio());
        if (place == FIELD) put(", field "), num(cur->field + curio());
    }
    text[k] = 0;
    aplerror(en, msg, 0, "quadcsv", line, static_cast<const char16_t*>(text));
}

void bufadd(Buf* b, int32_t c) {
    if (b->n == b->cap) {
        UW cap = b->cap ? 2 * b->cap : 4096;
        int32_t* d = static_cast<int32_t*>(std::realloc(b->d, cap * sizeof(int32_t)));
        if (!d) fail(ERR_LIMIT, 3, __LINE__);
        b->d = d, b->cap = cap;
    }
    b->d[b->n++] = c;
}

bool isblank(int32_t c) {
    if (c == cur->sep || c == cur->esc) return false;
    return c == 9 || c == 32 || c == 160 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
bool isbreak(int32_t c) {
    if (c == cur->sep || c == cur->esc) return false;
    return (c >= 10 && c <= 13) || c == 133 || c == 8232 || c == 8233;
}

bool simplechar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }
bool simplenum(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }
W* itemof(W* p, UW i) { return P(static_cast<W*>(pdata(p))[i]); }
// Character i of the simple character array a, i within it.
uint32_t charof(W* a, UW i) {
    switch (ptype(a)) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(pdata(a))[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(pdata(a))[i];
    default: return static_cast<const uint8_t*>(pdata(a))[i];
    }
}

W* charvec(const int32_t* s, UW n) { return textvector(reinterpret_cast<const uint32_t*>(s), n); }

// ---- options --------------------------------------------------------------------------------------
const char16_t* const optnames[] = {u"Invert",   u"Invert",    u"Separator", u"QuoteChar", u"EscapeChar",
                                    u"Widths",   u"Decimal",   u"Thousands", u"Trim",      u"Ragged",
                                    u"DoubleQuote", u"Fill",   u"Records",   u"Overwrite", u"IfExists",
                                    u"LineEnding"};

[[noreturn]] void badopt(int32_t id, int line) { aplerror(ERR_DOMAIN, MSG_BADOPT, 0, "quadcsv", line, optnames[id]); }

// A character option: a scalar (onlyscalar), or also a one-item vector or,
// when empty is allowed, an empty vector for none (0).
int32_t charopt(int32_t id, W* v, bool onlyscalar) {
    if (!simplechar(v) && !(simplenum(v) && !pocketcount(v) && !onlyscalar)) fail(ERR_DOMAIN, MSG_OPTCHAR, __LINE__);
    if (prank(v) > 1 || (onlyscalar && prank(v) != 0) || pocketcount(v) > 1) badopt(id, __LINE__);
    if (!pocketcount(v)) return 0;
    int32_t c = int32_t(charat(v, 0));
    if (!c) badopt(id, __LINE__);
    return c;
}
int32_t intopt(int32_t id, W* v, int32_t lo, int32_t hi) {
    if (!simplenum(v)) fail(ERR_DOMAIN, MSG_OPTNUM, __LINE__);
    if (pocketcount(v) != 1 || prank(v) > 1) badopt(id, __LINE__);
    double x = pock_realat(v, 0, -1);
    if (x != std::floor(x) || x < lo || x > hi) badopt(id, __LINE__);
    return int32_t(x);
}

void option(int32_t id, W* value, void*) {
    Csv* c = cur;
    W* v = isref(*value) ? P(*value) : nullptr;
    if (!v || !isarray(v)) fail(ERR_DOMAIN, MSG_BADVARIANT, __LINE__);
    if (id == 14) {
        if (!simplechar(v) || prank(v) > 1) fail(ERR_DOMAIN, MSG_BADVARIANT, __LINE__);
        c->overwrite = variantfind(optcsvifexists, value, 1);
        return;
    }
    if (id == 15) {
        c->le = parselineending(value);
        return;
    }
    switch (id) {
    case 0:
    case 1: c->invert = intopt(id, v, 0, 2); break;
    case 2: c->sep = charopt(id, v, true); break;
    case 3: c->quote = charopt(id, v, false); break;
    case 4: c->esc = charopt(id, v, false); break;
    case 6:
        c->decimal = charopt(id, v, true);
        if (c->decimal != '.' && c->decimal != ',') badopt(id, __LINE__);
        break;
    case 7: c->thousands = charopt(id, v, false); break;
    case 8: c->trim = intopt(id, v, 0, 1); break;
    case 9: c->ragged = intopt(id, v, 0, 1); break;
    case 10: c->dq = intopt(id, v, 0, 1); break;
    case 13: c->overwrite = intopt(id, v, 0, 1); break;
    case 12: {
        int32_t r = intopt(id, v, 0, 0x7FFFFFFF);
        c->records = r ? r : -1;
        break;
    }
    case 11:
        if (!simplenum(v)) fail(ERR_DOMAIN, MSG_OPTNUM, __LINE__);
        if (pocketcount(v) != 1 || prank(v) > 0) badopt(id, __LINE__);
        c->fill = pock_realat(v, 0, 0);
        break;
    case 5: {
        if (!simplenum(v)) fail(ERR_DOMAIN, MSG_OPTNUM, __LINE__);
        if (prank(v) > 1) badopt(id, __LINE__);
        UW n = pocketcount(v);
        int64_t* w = n ? static_cast<int64_t*>(std::malloc(n * sizeof(int64_t))) : nullptr;
        if (n && !w) fail(ERR_LIMIT, 3, __LINE__);
        std::free(c->widths);
        c->widths = w, c->nwidths = n;
        for (UW i = 0; i < n; i++) {
            double x = pock_realat(v, i, 0);
            if (x != std::floor(x) || x < 1 || x > 1e9) badopt(id, __LINE__);
            w[i] = int64_t(x);
        }
        break;
    }
    }
}

// ---- import: characters ----------------------------------------------------------------------------
// The next code point of the source, -1 at its end.
int32_t rawgetc() {
    Csv* c = cur;
    W* s = P(*c->src);
    if (!c->lines) {
        if (c->badat >= 0 && c->pos == UW(c->badat)) failat(ERR_TRANSLATION, MSG_FIELDVALUE, FIELD, __LINE__);
        return c->pos < pocketcount(s) ? int32_t(charof(s, c->pos++)) : -1;
    }
    for (;;) {
        if (c->item >= pocketcount(s)) return -1;
        W* line = itemof(s, c->item);
        if (c->pos == 0 && !(isarray(line) && simplechar(line))) fail(ERR_DOMAIN, MSG_SOURCE, __LINE__);
        if (prank(line) > 1) fail(ERR_RANK, MSG_SOURCE, __LINE__);
        UW n = pocketcount(line);
        if (c->pos < n) return int32_t(charof(line, c->pos++));
        c->item++, c->pos = 0;
        return LF;
    }
}

int32_t getc1() {
    Csv* c = cur;
    int32_t ch = rawgetc();
    if (c->esc && ch == c->esc) {
        ch = rawgetc();
        if (ch >= 0) ch |= ESCAPED;
    }
    if (c->prevcr && ch == LF) ch = rawgetc();
    c->prevcr = ch == 13;
    if (ch == -1) return -1;
    int32_t plain = ch & ~ESCAPED;
    if (plain == c->sep || plain == c->esc) return ch;
    return isbreak(plain) ? LF | (ch & ESCAPED) : ch;
}
// The end of the input (escaped characters have the top bit set and so are negative too).
bool ateof(int32_t ch) { return ch == -1; }

// ---- import: fields ----------------------------------------------------------------------------------
// Read one field into c->field; the state it leaves.
State readwidth(int64_t width, bool firstofrecord) {
    Csv* c = cur;
    c->fbuf.n = 0;
    bool leading = true;
    int64_t i = 0;
    State st = INRECORD;
    for (; i < width; i++) {
        int32_t ch = getc1();
        if (ateof(ch)) {
            if (!c->ragged && !(firstofrecord && i == 0)) failat(ERR_DOMAIN, MSG_EOF, FIELD, __LINE__);
            st = i == 0 ? NOTHING : END;
            break;
        }
        if (ch == LF) {
            if (!c->ragged) failat(ERR_DOMAIN, MSG_RECLEN, RECORD, __LINE__);
            st = ENDRECORD;
            break;
        }
        if (c->trim && leading && isblank(ch)) continue;
        leading = false;
        bufadd(&c->fbuf, ch & ~ESCAPED);
    }
    if (c->trim)
        while (c->fbuf.n && isblank(c->fbuf.d[c->fbuf.n - 1])) c->fbuf.n--;
    return st;
}

State readdelimited() {
    Csv* c = cur;
    c->fbuf.n = c->held.n = 0;
    int32_t ch = getc1();
    if (ateof(ch)) return NOTHING;
    if (c->trim)
        while (!ateof(ch) && isblank(ch)) ch = getc1();
    enum { PLAIN, QUOTED, AFTER } mode = PLAIN;
    if (c->quote && ch == c->quote) mode = QUOTED, ch = getc1();
    for (;;) {
        if (ateof(ch)) {
            if (mode == QUOTED) failat(ERR_DOMAIN, MSG_EOF, FIELD, __LINE__);
            return END;
        }
        if (c->trim && isblank(ch) && mode != QUOTED) {
            if (mode == PLAIN) bufadd(&c->held, ch);
            ch = getc1();
            continue;
        }
        if (mode != QUOTED && ch == c->sep) return INRECORD;
        if (mode != QUOTED && ch == LF) return ENDRECORD;
        if (mode == AFTER) failat(ERR_DOMAIN, MSG_FORMAT, FIELD, __LINE__);
        for (UW i = 0; i < c->held.n; i++) bufadd(&c->fbuf, c->held.d[i]);
        c->held.n = 0;
        if (c->quote && ch == c->quote) {
            if (mode != QUOTED) failat(ERR_DOMAIN, MSG_FORMAT, FIELD, __LINE__);
            int32_t d = getc1();
            if (c->dq && d == c->quote) {
                bufadd(&c->fbuf, ch);
                ch = getc1();
            } else {
                mode = AFTER;
                ch = d;
            }
            continue;
        }
        bufadd(&c->fbuf, ch & ~ESCAPED);
        ch = getc1();
    }
}

// The field's text s (its point ".") as a number read by the C library, in
// the locale's form.
bool librarynumber(char* s, double* out) {
    numtext_localepoint(s);
    char* end;
    errno = 0;
    *out = std::strtod(s, &end);
    bool ok = end > s && errno != ERANGE;
    while (ok && *end == ' ') end++;
    ok = ok && !*end && end > s;
    // strtod reads leading blanks itself: a field of blanks is no number
    bool any = false;
    for (char* p = s; p < end; p++) any |= *p != ' ';
    return ok && any;
}

// The field as a number: thousands separators between groups of three
// digits of the integer part, the Decimal character as the point.
bool fieldnumber(const int32_t* s, UW n, double* out) {
    Csv* c = cur;
    char stackbuf[256];
    char* b = n < sizeof stackbuf ? stackbuf : static_cast<char*>(std::malloc(n + 1));
    if (!b) fail(ERR_LIMIT, 3, __LINE__);
    // the integer part ends at the point, else at the exponent or the last digit
    UW anchor = n;
    for (UW i = 0; i < n; i++)
        if (s[i] == c->decimal) {
            anchor = i;
            break;
        }
    if (anchor == n) {
        for (UW i = 0; i < n; i++)
            if (s[i] == 'E' || s[i] == 'e') {
                anchor = i;
                break;
            }
        while (anchor > 0 && isblank(s[anchor - 1])) anchor--;
    }
    bool ok = true;
    UW k = n;
    b[k] = 0;
    int digits = 0;
    for (UW i = n; i-- > 0 && ok;) {
        int32_t ch = s[i];
        if (c->thousands && ch == c->thousands && i < anchor) {
            if (digits == 3) {
                digits = 0;
                continue;
            }
        }
        if (i < anchor) digits++;
        if (ch == c->decimal) ch = '.';
        else if (ch == '.' && c->decimal != '.') ok = false;
        if (isblank(ch)) ch = ' ';
        if (ch > 255 || (((ch | 32) >= 'a' && (ch | 32) <= 'z') && ch != 'E' && ch != 'e')) ok = false;
        b[--k] = char(ch);
    }
    char* start = b + k;
    ok = ok && (plainnumber(start, out) || librarynumber(start, out));
    if (b != stackbuf) std::free(b);
    return ok;
}

// ---- import: columns ---------------------------------------------------------------------------------
int8_t coltype(UW field) { return cur->scalartypes ? cur->types[0] : cur->types[field]; }

// Item k of the vector in slot goes through f(a slot holding it, data) and
// back into its place.
void throughitem(W* slot, UW k, void (*f)(W* item, const void* data), const void* data) {
    ProtectedLocal t;
    protpush(&t);
    W* v = P(*slot);
    t.pocket = static_cast<W*>(pdata(v))[k];
    static_cast<W*>(pdata(v))[k] = 0;
    f(&t.pocket, data);
    static_cast<W*>(pdata(P(*slot)))[k] = t.pocket;
    t.pocket = 0;
    protdrop(&t);
}

// Grow every column by more rows.
void growcolumns(W* cols, UW more) {
    for (UW k = 0; k < cur->nkept; k++)
        throughitem(cols, k, [](W* item, const void* d) { growvector(item, *static_cast<const UW*>(d)); }, &more);
}

// A new column of the type for room rows, kept-column k.
void addcolumn(W* cols, UW k, int8_t type) {
    Csv* c = cur;
    int8_t* kt = static_cast<int8_t*>(std::realloc(c->kepttype, k + 1));
    bool* nc = kt ? static_cast<bool*>(std::realloc(c->nestedcol, k + 1)) : nullptr;
    if (kt) c->kepttype = kt;
    if (nc) c->nestedcol = nc;
    if (!kt || !nc) fail(ERR_LIMIT, 3, __LINE__);
    c->kepttype[k] = type, c->nestedcol[k] = type == 1;
    W* col;
    if (type == 1) {
        col = getarray(ET_NESTED, 1, c->room);
        std::memset(pdata(col), 0, c->room * sizeof(W));
    } else {
        col = getarray(ET_FLOAT, 1, c->room);
    }
    kindword(col) |= KW_KEEPTYPE;
    if (k >= pocketcount(P(*cols))) {
        ProtectedLocal t;
        protpush(&t, A(col));
        growvector(cols, pocketcount(P(*cols)));
        static_cast<W*>(pdata(P(*cols)))[k] = t.pocket;
        t.pocket = 0;
        protdrop(&t);
    } else {
        static_cast<W*>(pdata(P(*cols)))[k] = A(col);
    }
}

// A type-4 column that meets text: its numbers become float scalars.
void tonestedcol(W* cols, UW k) {
    ProtectedLocal t;
    protpush(&t, A(getarray(ET_NESTED, 1, cur->room)));
    std::memset(pdata(P(t.pocket)), 0, cur->room * sizeof(W));
    for (UW r = 0; r < cur->rows; r++) {
        double x = static_cast<double*>(pdata(itemof(P(*cols), k)))[r];
        W* s = mkfloat(x);
        static_cast<W*>(pdata(P(t.pocket)))[r] = A(s);
    }
    W* v = P(*cols);
    _relpref(&static_cast<W*>(pdata(v))[k]);
    static_cast<W*>(pdata(v))[k] = t.pocket;
    t.pocket = 0;
    protdrop(&t);
    cur->nestedcol[k] = true;
}

void storetext(W* cols, UW k, UW row) {
    W* s = charvec(cur->fbuf.d, cur->fbuf.n);
    static_cast<W*>(pdata(itemof(P(*cols), k)))[row] = A(s);
}

void storefield(W* cols, UW k, UW row, int8_t type) {
    Csv* c = cur;
    if (type == 1) return storetext(cols, k, row);
    double x = 0;
    bool num = fieldnumber(c->fbuf.d, c->fbuf.n, &x);
    if (type == 4) {
        if (c->invert == 1) fail(ERR_DOMAIN, MSG_COLUMNS, __LINE__);
        if (!num && !c->nestedcol[k]) tonestedcol(cols, k);
        if (!num) return storetext(cols, k, row);
        if (c->nestedcol[k]) {
            W* s = mkfloat(x);
            static_cast<W*>(pdata(itemof(P(*cols), k)))[row] = A(s);
            return;
        }
    } else if (!num) {
        if (type == 2 || (type == 5 && c->fbuf.n)) failat(ERR_DOMAIN, MSG_NONNUM, FIELD, __LINE__);
        x = c->fill;
    }
    static_cast<double*>(pdata(itemof(P(*cols), k)))[row] = x;
}

// One record into the columns (or the header when header is set): false
// when the input ended before it.
bool readrecord(W* cols, W* header) {
    Csv* c = cur;
    State st = INRECORD;
    UW kept = 0, nfields = 0;
    bool known = c->ncols != 0;
    if (!header && c->rows == c->room) {
        growcolumns(cols, c->room);
        c->room *= 2;
    }
    for (c->field = -1; st == INRECORD || (c->ragged && nfields < c->ncols);) {
        c->field++;
        if (c->nwidths && UW(c->field) >= c->nwidths) {
            int32_t ch;
            while (!ateof(ch = getc1()) && ch != LF)
                if (!c->ragged) failat(ERR_DOMAIN, MSG_RECLEN, RECORD, __LINE__);
            st = ateof(ch) ? END : ENDRECORD;
            break;
        }
        if (st != INRECORD) c->fbuf.n = 0;
        else st = c->nwidths ? readwidth(c->widths[c->field], c->field == 0) : readdelimited();
        if (st == NOTHING && c->field == 0) return false;
        nfields++;
        if (!known || UW(c->field) < c->ncols) {
            int8_t t = coltype(UW(c->field));
            if (!t) continue;
            if (header) {
                if (kept >= pocketcount(P(*header))) growvector(header, pocketcount(P(*header)));
                W* s = charvec(c->fbuf.d, c->fbuf.n);
                static_cast<W*>(pdata(P(*header)))[kept] = A(s);
            } else {
                if (kept >= c->nkept) addcolumn(cols, kept, t), c->nkept++;
                storefield(cols, kept, c->rows, t);
            }
            kept++;
        } else if (!c->ragged) {
            failat(ERR_DOMAIN, MSG_NFIELDS, RECORD, __LINE__);
        }
    }
    if (!known) c->ncols = nfields;
    else if (nfields < c->ncols) failat(ERR_DOMAIN, MSG_NFIELDS, RECORD, __LINE__);
    if (header) truncarray(P(*header), kept);
    if (c->records > 0) c->records--;
    c->recno++;
    if (!header) c->rows++;
    return true;
}

// A nested vector of room zero items.
W* roomvec(UW room) {
    W* v = getarray(ET_NESTED, 1, room);
    std::memset(pdata(v), 0, room * sizeof(W));
    return v;
}

// An empty vector of character vectors, or an empty numeric vector.
W* emptycolumn(bool text) {
    if (!text) return P(si_ref(rootarea[RW_ZILDE]));
    W* v = getarray(ET_NESTED, 1, 0);
    static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    return v;
}

// Apply f (the monadic handler of a primitive) to the value in slot; the
// left-argument register is held aside meanwhile.
void applyto(W* slot, void (*f)()) {
    ProtectedLocal left;
    protpush(&left, reg(REG_LEFT).pocket);
    reg(REG_LEFT) = RegisterSlot{};
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RIGHT).pocket = *slot;
    *slot = 0;
    f();
    slotrelease(&reg(REG_RIGHT).pocket);
    *slot = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    reg(REG_LEFT).pocket = left.pocket;
    left.pocket = 0;
    protdrop(&left);
}

// Put item k of the vector in slot through the primitive f (the vector made
// private first).
void applyitem(W* slot, UW k, void (*f)()) {
    pocketunshare(slot);
    throughitem(slot, k, [](W* item, const void* d) { applyto(item, *static_cast<void (*const*)()>(d)); }, &f);
}

// The import: the result into *out.
void csvimport(bool withheader, W* out) {
    Csv* c = cur;
    if (c->nwidths) c->esc = 0;
    ProtectedLocal keep[2];   // the columns, the header
    protpushn(keep, 2);
    W* cols = &keep[0].pocket;
    W* header = &keep[1].pocket;
    bool any = true;
    if (withheader) {
        *header = A(roomvec(16));
        any = readrecord(nullptr, header);
        if (!any) truncarray(P(*header), 0);
    }
    c->room = 500;
    *cols = A(roomvec(100));
    while (any && c->records != 0 && readrecord(cols, nullptr)) {
    }
    // no record read: the columns the types describe, empty
    if (!c->rows && !c->nkept && !c->scalartypes)
        for (UW i = 0; i < c->ntypes; i++)
            if (c->types[i]) addcolumn(cols, c->nkept, c->types[i]), c->nkept++;
    truncarray(P(*cols), c->nkept);
    // shrink and narrow the columns; none when no rows were read
    for (UW k = 0; k < c->nkept; k++) {
        W* col = itemof(P(*cols), k);
        if (c->rows) {
            truncarray(col, c->rows);
            kindword(col) &= ~KW_KEEPTYPE;
            if (pkind(col) == PK_SIMPLE) squeeze_array(col);
        } else {
            W* e = emptycolumn(c->nestedcol[k]);
            W* v = P(*cols);
            _relpref(&static_cast<W*>(pdata(v))[k]);
            static_cast<W*>(pdata(v))[k] = A(e);
        }
    }
    if (!c->nkept) {
        W* e = emptycolumn(true);
        static_cast<W*>(pdata(P(*cols)))[0] = A(e);   // the word was empty
    }
    if (c->invert == 0) {
        applyto(cols, mixprim);
        applyto(cols, transpose);
    } else if (c->invert == 1) {
        for (UW k = 0; k < c->nkept; k++)
            if (c->nestedcol[k]) applyitem(cols, k, mixprim);
    }
    if (withheader) {
        if (!*header) *header = A(roomvec(0));
        W* h = P(*header);
        if (!pocketcount(h) && !static_cast<W*>(pdata(h))[0]) static_cast<W*>(pdata(h))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        W* z = getarray(ET_NESTED, 1, 2);
        static_cast<W*>(pdata(z))[0] = *cols;
        static_cast<W*>(pdata(z))[1] = *header;
        *cols = *header = 0;
        *out = A(z);
    } else {
        *out = *cols;
        *cols = 0;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// ---- export ----------------------------------------------------------------------------------------
// Characters go to the out buffer; LF there stands for a line end.
void put(int32_t ch) { bufadd(&cur->out, ch); }

void writefield(const int32_t* s, UW n, int64_t width) {
    Csv* c = cur;
    if (c->trim) {
        while (n && isblank(*s)) s++, n--;
        while (n && isblank(s[n - 1])) n--;
    }
    if (width) {
        if (int64_t(n) > width) failat(ERR_DOMAIN, MSG_TOOLONG, FIELD, __LINE__);
        for (UW i = 0; i < n; i++)
            if (isbreak(s[i])) failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
        for (UW i = 0; i < n; i++) put(s[i]);
        for (int64_t i = int64_t(n); i < width; i++) put(' ');
        return;
    }
    if (!c->quote) {
        UW first = 0, last = n;
        while (first < n && isblank(s[first])) first++;
        while (last > first && isblank(s[last - 1])) last--;
        for (UW i = 0; i < n; i++) {
            bool needs = i < first || i >= last || s[i] == c->sep || isbreak(s[i]);
            if (needs && !c->esc) failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
            if (needs) put(c->esc);
            put(isbreak(s[i]) && s[i] != 13 ? LF : s[i]);
        }
        return;
    }
    if (!n) return;
    bool quoted = isblank(s[0]) || isblank(s[n - 1]);
    for (UW i = 0; i < n && !quoted; i++) quoted = s[i] == c->quote || s[i] == c->sep || isbreak(s[i]);
    if (quoted) put(c->quote);
    for (UW i = 0; i < n; i++) {
        if (s[i] == c->quote) {
            if (c->dq) put(c->quote);
            else if (c->esc) put(c->esc);
            else failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
        }
        put(s[i]);
    }
    if (quoted) put(c->quote);
}

// The text of x in at most width characters (0: any): its length, 0 when none fits.
UW fmtnumber(double x, int64_t width, int32_t* out) {
    Csv* c = cur;
    if (x == 0) return out[0] = '0', 1;
    int32_t limit = width >= 1 && width <= 15 ? int32_t(width) : 16;
    for (;;) {
        int32_t p, sign;
        char* end;
        char* d = dbldigits(x, 0, 0, &p, &sign, &end);
        if (end - d > limit) d = dbldigits(x, 1, limit, &p, &sign, &end);
        int32_t nd = int32_t(end - d);
        if (!nd) return 0;
        UW k = 0;
        if (p >= -2 && p <= 16) {
            if (sign) out[k++] = '-';
            if (p <= 0) {
                out[k++] = '0', out[k++] = c->decimal;
                for (int32_t i = 0; i < -p; i++) out[k++] = '0';
                for (int32_t i = 0; i < nd; i++) out[k++] = d[i];
            } else {
                for (int32_t i = 0; i < p; i++) {
                    if (c->thousands && i && (p - i) % 3 == 0) out[k++] = c->thousands;
                    out[k++] = i < nd ? d[i] : '0';
                }
                if (nd > p) {
                    out[k++] = c->decimal;
                    for (int32_t i = p; i < nd; i++) out[k++] = d[i];
                }
            }
            if (!width || int64_t(k) <= width) return k;
        }
        k = 0;
        if (sign) out[k++] = '-';
        out[k++] = d[0];
        if (nd > 1) {
            out[k++] = c->decimal;
            for (int32_t i = 1; i < nd; i++) out[k++] = d[i];
        }
        out[k++] = 'E';
        int32_t e = p - 1;
        if (e < 0) out[k++] = '-', e = -e;
        char eb[8];
        int ne = 0;
        do eb[ne++] = char('0' + e % 10), e /= 10;
        while (e);
        while (ne) out[k++] = eb[--ne];
        if (!width || int64_t(k) <= width) return k;
        limit = nd - 1;
        if (limit <= 0) return 0;
    }
}

void writenumber(double x, int64_t width) {
    if (!std::isfinite(x)) failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
    int32_t text[64];
    UW n = fmtnumber(x, width, text);
    if (!n) failat(ERR_DOMAIN, MSG_TOOLONG, FIELD, __LINE__);
    writefield(text, n, width);
}

// One item of a nested column or of the header.
void writevalue(W* v, int64_t width, bool data) {
    if (data && simplenum(v) && prank(v) == 0) return writenumber(pock_realat(v, 0, 0), width);
    if (!simplechar(v)) failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
    if (prank(v) > 1) failat(ERR_RANK, MSG_FIELDVALUE, FIELD, __LINE__);
    UW n = pocketcount(v);
    Buf& f = cur->fbuf;
    f.n = 0;
    for (UW i = 0; i < n; i++) bufadd(&f, int32_t(charat(v, i)));
    writefield(f.d, f.n, width);
}

// Record row (0: the header) of the columns in *cols.
void writerecord(W* cols, W* header, UW row) {
    Csv* c = cur;
    UW ncols = pocketcount(P(*cols));
    if (c->nwidths && c->nwidths != ncols) failat(ERR_DOMAIN, MSG_NFIELDS, RECORD, __LINE__);
    for (UW j = 0; j < ncols; j++) {
        c->field = int64_t(j);
        int64_t width = c->nwidths ? c->widths[j] : 0;
        if (!row) {
            W* h = P(*header);
            if (pkind(h) != PK_NESTED) failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
            writevalue(itemof(h, j), width, false);
        } else {
            W* col = itemof(P(*cols), j);
            if (pkind(col) == PK_NESTED) {
                writevalue(itemof(col, row - 1), width, true);
            } else if (simplenum(col)) {
                writenumber(pock_realat(col, row - 1, 0), width);
            } else if (simplechar(col)) {
                int32_t ch = int32_t(charat(col, row - 1));
                c->fbuf.n = 0;
                bufadd(&c->fbuf, ch);
                writefield(c->fbuf.d, 1, width);
            } else {
                failat(ERR_DOMAIN, MSG_FIELDVALUE, FIELD, __LINE__);
            }
        }
        if (!c->nwidths && j + 1 < ncols) put(c->sep == LF ? LF : c->sep);
    }
    put(LF);
    c->recno++;
}

[[noreturn]] void badcontent(uint32_t en, bool header, int line) {
    failat(en, MSG_FIELDVALUE, NOPLACE, line, header ? u" (invalid header array)" : u" (invalid content array)");
}

// A character vector or scalar as the first item of a nested vector.
bool textfirst(W* v) {
    if (!isarray(v) || pkind(v) != PK_NESTED || prank(v) != 1 || !pocketcount(v)) return false;
    W* f = itemof(v, 0);
    return isarray(f) && simplechar(f) && prank(f) <= 1;
}

// The export of the data in *data: the text into the out buffer.
void csvexport(W* data) {
    Csv* c = cur;
    ProtectedLocal keep[2];   // the columns, the header
    protpushn(keep, 2);
    W* cols = &keep[0].pocket;
    W* header = &keep[1].pocket;
    W* d = P(*data);
    if (pkind(d) == PK_NESTED && prank(d) == 1 && pocketcount(d) == 2 && !textfirst(itemof(d, 0)) &&
        textfirst(itemof(d, 1))) {
        *cols = si_ref(static_cast<W*>(pdata(d))[0]);
        *header = si_ref(static_cast<W*>(pdata(d))[1]);
    } else {
        *cols = si_ref(*data);
    }
    if (*header) {
        W* h = P(*header);
        if (pkind(h) != PK_NESTED) badcontent(ERR_DOMAIN, true, __LINE__);
        if (prank(h) == 0) applyto(header, ravel);
        if (prank(P(*header)) != 1) badcontent(ERR_RANK, true, __LINE__);
    }
    W* v = P(*cols);
    if (!isarray(v)) badcontent(ERR_DOMAIN, false, __LINE__);
    if (prank(v) == 2) {
        applyto(cols, transpose);
        applyto(cols, split);
    } else if (pkind(v) == PK_NESTED) {
        for (UW k = 0, n = pocketcount(v); k < n; k++) {
            W* item = itemof(P(*cols), k);
            if (isarray(item) && simplechar(item) && prank(item) == 2) applyitem(cols, k, split);
        }
    }
    v = P(*cols);
    if (pkind(v) != PK_NESTED) badcontent(ERR_DOMAIN, false, __LINE__);
    if (prank(v) == 0) applyto(cols, ravel);
    if (prank(P(*cols)) != 1) badcontent(ERR_RANK, false, __LINE__);
    UW ncols = pocketcount(P(*cols));
    if (*header && pocketcount(P(*header)) != ncols) fail(ERR_DOMAIN, MSG_NCOLS, __LINE__);
    if (!*header && !ncols) badcontent(ERR_DOMAIN, false, __LINE__);
    UW rows = 0;
    for (UW k = 0; k < ncols; k++) {
        W* item = itemof(P(*cols), k);
        if (!isarray(item)) badcontent(ERR_DOMAIN, false, __LINE__);
        if (prank(item) == 0) applyitem(cols, k, ravel), item = itemof(P(*cols), k);
        if (prank(item) > 1) badcontent(ERR_RANK, false, __LINE__);
        if (k && pocketcount(item) != rows) fail(ERR_DOMAIN, MSG_NROWS, __LINE__);
        rows = pocketcount(item);
    }
    c->recno = 0;
    if (*header && pocketcount(P(*header))) writerecord(cols, header, 0);
    else if (*header) c->recno++;
    for (UW r = 1; r <= rows; r++) writerecord(cols, header, r);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// The out buffer as one character vector, each line end the LineEnding.
W* textresult() {
    Csv* c = cur;
    Buf& o = c->out;
    static const int32_t ends[6][3] = {{13, 10, 0}, {13, 10, 0}, {13, 0, 0}, {10, 0, 0}, {13, 10, 0}, {133, 0, 0}};
    const int32_t* e = ends[c->le >= 0 && c->le <= 5 ? c->le : 4];
    Buf& t = c->held;
    t.n = 0;
    for (UW i = 0; i < o.n; i++) {
        if (o.d[i] != LF) {
            bufadd(&t, o.d[i]);
            continue;
        }
        for (int j = 0; e[j]; j++) bufadd(&t, e[j]);
    }
    return charvec(t.d, t.n);
}

// The out buffer as a vector of lines.
W* linesresult() {
    Csv* c = cur;
    ProtectedLocal z;
    protpush(&z);
    UW n = 0;
    for (UW i = 0; i < c->out.n; i++) n += c->out.d[i] == LF;
    if (!n) {
        W* r = getarray(ET_NESTED, 1, 0);
        static_cast<W*>(pdata(r))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        protdrop(&z);
        return r;
    }
    z.pocket = A(roomvec(n));
    UW start = 0, k = 0;
    for (UW i = 0; i < c->out.n; i++) {
        if (c->out.d[i] != LF) continue;
        W* line = charvec(c->out.d + start, i - start);
        static_cast<W*>(pdata(P(z.pocket)))[k++] = A(line);
        start = i + 1;
    }
    W* r = P(z.pocket);
    z.pocket = 0;
    protdrop(&z);
    return r;
}

// ---- the entry -----------------------------------------------------------------------------------------
void result(W* v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(v);
}

// A tie number in a (a simple numeric scalar): a tied native file's.
int32_t tiearg(W* a) {
    int32_t t = pock_scalarint(a, MSG_TIENUM);
    if (t >= 0) fail(ERR_DOMAIN, MSG_TIENUM, __LINE__);
    ntie_find(t);
    return t;
}

// The rest of the tied file as the source text.
void tiesource(int32_t enc, W* src) {
    Csv* c = cur;
    UW n;
    NativeTie* t = ntie_find(c->tie);
    c->tiestart = t->pos;
    c->tieenc = tiedtext(t, enc, MSG_TIEREAD, &c->tietext, &n, &c->badat);
    *src = A(textvector(c->tietext, n));
}

// After an import from a tie, its position is just after the last character
// read (and the LF of a CR LF there), so that a limited read goes on at the
// next record.
void tieposition() {
    Csv* c = cur;
    UW n = pocketcount(P(*c->src)), used = c->pos;
    if (c->prevcr && used < n && c->tietext[used] == LF) used++;
    if (used >= n) return;
    const EncodingRow* row = encrow(c->tieenc & ~TE_MARK);
    int64_t at = c->tiestart + (c->tieenc & TE_MARK ? row->marklen : 0);
    uint8_t b[8];
    for (UW i = 0; i < used; i++) at += std::max(row->encode(c->tietext[i], b), 1);
    ntie_seek(ntie_find(c->tie), at);
}

// The right argument as a vector of its items in *arg.
void rightitems(W* arg) {
    W* r = P(reg(REG_RIGHT).pocket);
    bool single = (simplechar(r) && prank(r) <= 1) || (simplenum(r) && prank(r) == 0);
    if (single) {
        W* v = getarray(ET_NESTED, 1, 1);
        static_cast<W*>(pdata(v))[0] = si_ref(reg(REG_RIGHT).pocket);
        *arg = A(v);
    } else {
        *arg = si_ref(reg(REG_RIGHT).pocket);
    }
    if (prank(P(*arg)) == 0) applyto(arg, ravel);
    W* a = P(*arg);
    if (prank(a) != 1) fail(ERR_RANK, MSG_RIGHTARG, __LINE__);
}

void importargs(W* arg, W* src, bool* withheader) {
    Csv* c = cur;
    W* a = P(*arg);
    UW n = pocketcount(a);
    if (n < 1 || n > 4 || pkind(a) != PK_NESTED) fail(ERR_LENGTH, MSG_RIGHTARG, __LINE__);
    // the source's kind: 'N', 'S', or a file (enc >= 0)
    int kind = 0;
    int32_t enc = 0;
    W* s = itemof(a, 0);
    if (n > 1 && isarray(itemof(a, 1)) && pocketcount(itemof(a, 1))) {
        W* d = itemof(a, 1);
        if (pkind(d) != PK_SIMPLE) fail(ERR_DOMAIN, MSG_SOURCETYPE, __LINE__);
        if (prank(d) > 1) fail(ERR_RANK, MSG_SOURCETYPE, __LINE__);
        if (simplechar(d) && pocketcount(d) == 1) {
            kind = int(charat(d, 0));
            if (kind != 'N' && kind != 'S') fail(ERR_DOMAIN, MSG_SOURCETYPE, __LINE__);
        } else {
            ProtectedLocal e;
            protpush(&e, si_ref(static_cast<W*>(pdata(a))[1]));
            enc = parseencoding(&e.pocket, false);
            protdrop(&e);
        }
    } else {
        kind = isarray(s) && pkind(s) == PK_NESTED ? 'N' : 0;
    }
    a = P(*arg);
    s = itemof(a, 0);
    if (!isarray(s) || prank(s) > 1) fail(ERR_RANK, MSG_SOURCE, __LINE__);
    if (kind == 'N' && (prank(s) != 1)) fail(ERR_RANK, MSG_SOURCE, __LINE__);
    if (kind == 'N' && pkind(s) != PK_NESTED) fail(ERR_DOMAIN, MSG_SOURCE, __LINE__);
    if (kind == 'S' && !simplechar(s)) fail(ERR_DOMAIN, MSG_SOURCE, __LINE__);
    if (!kind && simplenum(s) && prank(s) == 0) c->tie = tiearg(s);
    char32_t name[TEXTNAMEMAX + 1];
    if (!kind && !c->tie) textname(s, name, TEXTNAMEMAX + 1);
    // the column types
    c->scalartypes = true;
    c->types = static_cast<int8_t*>(std::malloc(1));
    if (!c->types) fail(ERR_LIMIT, 3, __LINE__);
    c->types[0] = 1;
    if (n > 2 && isarray(itemof(a, 2)) && pocketcount(itemof(a, 2))) {
        W* t = itemof(a, 2);
        if (!simplenum(t)) fail(ERR_DOMAIN, MSG_COLUMNS, __LINE__);
        if (prank(t) > 1) fail(ERR_RANK, MSG_COLUMNS, __LINE__);
        UW nt = pocketcount(t);
        if (prank(t) == 1 && c->nwidths && nt != c->nwidths) fail(ERR_LENGTH, MSG_NCOLS, __LINE__);
        int8_t* ty = static_cast<int8_t*>(std::realloc(c->types, nt));
        if (!ty) fail(ERR_LIMIT, 3, __LINE__);
        c->types = ty;
        for (UW i = 0; i < nt; i++) {
            double x = pock_realat(t, i, -1);
            if (x != std::floor(x) || x < 0 || x > 5) fail(ERR_DOMAIN, MSG_COLUMNS, __LINE__);
            ty[i] = int8_t(x);
        }
        c->scalartypes = prank(t) == 0;
        c->ntypes = nt;
    }
    c->ncols = !c->scalartypes ? c->ntypes : c->nwidths;
    if (n > 3) {
        W* h = itemof(a, 3);
        int32_t f = pock_scalarint(isarray(h) ? h : nullptr, MSG_HEADER);
        if (f != 0 && f != 1) fail(ERR_DOMAIN, MSG_HEADER, __LINE__);
        *withheader = f;
    }
    if (c->ragged && c->scalartypes && !c->nwidths) fail(ERR_DOMAIN, MSG_RAGGED, __LINE__);
    c->lines = kind == 'N';
    if (kind) {
        *src = si_ref(static_cast<W*>(pdata(P(*arg)))[0]);
        return;
    }
    if (c->tie) return tiesource(enc, src);
    int32_t le;
    textread(name, nullptr, 0, 0, enc, src, &le, nullptr, nullptr);
}

// Export: the destination; a file name into name (empty for a workspace
// result), the form 'S' or 'N', the encoding.
void exportargs(W* arg, char32_t* name, int* form, int32_t* enc) {
    W* a = P(*arg);
    UW n = pocketcount(a);
    if (n < 1 || n > 2 || pkind(a) != PK_NESTED) fail(ERR_LENGTH, MSG_RIGHTARG, __LINE__);
    W* d = itemof(a, 0);
    if (!isarray(d) || pkind(d) != PK_SIMPLE || prank(d) > 1) fail(ERR_RANK, MSG_DEST, __LINE__);
    if (simplenum(d) && pocketcount(d)) {
        if (prank(d) != 0) fail(ERR_RANK, MSG_DEST, __LINE__);
        cur->tie = tiearg(d);
    }
    name[0] = 0;
    *form = 'S';
    *enc = TE_UTF8;
    if (!pocketcount(d) && simplechar(d)) {
        if (n == 2) {
            W* f = itemof(a, 1);
            if (!isarray(f) || !simplechar(f)) fail(ERR_DOMAIN, MSG_DEST, __LINE__);
            if (prank(f) != 0) fail(ERR_RANK, MSG_DEST, __LINE__);
            *form = int(charat(f, 0));
            if (*form != 'S' && *form != 'N') fail(ERR_DOMAIN, MSG_DEST, __LINE__);
        }
        return;
    }
    if (!cur->tie) textname(d, name, TEXTNAMEMAX + 1);
    if (n == 2) {
        ProtectedLocal e;
        protpush(&e, si_ref(static_cast<W*>(pdata(a))[1]));
        *enc = parseencoding(&e.pocket, false);
        protdrop(&e);
        if (*enc == TE_IMPLIED) *enc = TE_UTF8;
    }
}

// An import from a tie that fails leaves the tie where the reading began,
// so that nothing of the file is passed over.
void abandon(void* d) {
    Csv* c = static_cast<Csv*>(d);
    if (c->tietext)
        if (NativeTie* t = ntie_lookup(c->tie)) ntie_seek(t, c->tiestart);
    freeall(d);
}

void quadcsv() {
    Csv c{};
    c.sep = ',', c.quote = '"', c.decimal = '.', c.trim = 1, c.dq = 1, c.records = -1, c.le = LEC_CRLF;
    cur = &c;
    errclean_push(&c.clean, abandon, &c);
    variantopts(sitop(), optcsv, 1, option, nullptr);
    if (c.thousands && (c.thousands == '+' || (c.thousands >= '0' && c.thousands <= '9') || c.thousands == 'E' ||
                        c.thousands == 'e' || c.thousands == '-' || c.thousands == c.decimal))
        badopt(7, __LINE__);
    if (c.sep == c.quote || c.sep == c.esc || (c.esc && c.esc == c.quote)) fail(ERR_DOMAIN, MSG_SEPARATORS, __LINE__);
    ProtectedLocal keep[2];   // the right argument's items, the source or the result
    protpushn(keep, 2);
    rightitems(&keep[0].pocket);
    if (!reg(REG_LEFT).pocket) {
        bool withheader = false;
        c.badat = -1;
        importargs(&keep[0].pocket, &keep[1].pocket, &withheader);
        c.src = &keep[1].pocket;
        ProtectedLocal z;
        protpush(&z);
        csvimport(withheader, &z.pocket);
        if (c.tie) tieposition();
        result(P(z.pocket));
        z.pocket = 0;
        protdrop(&z);
    } else {
        char32_t name[TEXTNAMEMAX + 1];
        int form;
        int32_t enc;
        exportargs(&keep[0].pocket, name, &form, &enc);
        ProtectedLocal data;
        protpush(&data, si_ref(reg(REG_LEFT).pocket));
        csvexport(&data.pocket);
        protdrop(&data);
        if (c.tie) {
            int32_t le = c.le;
            c.le = LEC_LF;
            keep[1].pocket = A(textresult());
            UW bytes = textwritetie(ntie_find(c.tie), &keep[1].pocket, enc, le);
            if (resultwanted()) result(mkuint(bytes));
        } else if (!name[0]) {
            result(form == 'N' ? linesresult() : textresult());
        } else {
            int32_t le = c.le;
            c.le = LEC_LF;
            keep[1].pocket = A(textresult());
            UW bytes = textwrite(name, &keep[1].pocket, c.overwrite ? TXF_OVERWRITE : 0, enc, le, nullptr);
            if (resultwanted()) result(mkuint(bytes));
        }
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    errclean_pop(&c.clean);
    freeall(&c);
    cur = nullptr;
}

}  // namespace

void quadcsv_init() {
    static const HandlerRow rows[] = {{CODE_CSV, quadcsv, quadcsv}};
    sethandlers(rows);
}
