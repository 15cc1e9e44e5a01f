// ⎕XML: XML text to a matrix of (level tag data attributes type) rows, and
// such a matrix back to XML text.
//
// Import runs four passes over native buffers: the text is tokenised into a
// buffer of characters and markers (unit 0 followed by a code), white space
// is settled in place, the rows are counted, and only then is the result
// allocated and filled.  Export walks the rows twice: once to count and OR
// the characters, once to store them into a vector of the narrowest width.
#include "format/xml.h"

#include <cstdlib>
#include <cstring>

#include "exec/handlerrows.h"
#include "format/display.h"
#include "format/textfile.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/variant.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/quadavu.h"

namespace {

constexpr int CODE_XML = 213;

enum : int32_t {
    MSG_OOM = 3,
    MSG_BADVARIANT = 25,   // "Invalid use of variant: bad option value"
    MSG_LEFTARG = 268,
    MSG_RIGHTARG,
    MSG_NCOLS,
    MSG_UNTCOMMENT,
    MSG_UNTCDATA,
    MSG_NESTING,
    MSG_BADCHAR,
    MSG_UNTMARKUP,
    MSG_UNTPI,
    MSG_DASHDASH,
    MSG_GTEXPECTED,
    MSG_ATTREXPECTED,
    MSG_CDATAEND,
    MSG_BADENTITY,
    MSG_UNTCHARREF,
    MSG_BADCHARREF,
    MSG_CHARREFCHAR,
    MSG_MISMATCH,
    MSG_IMBALANCE,
    MSG_EQEXPECTED,
    MSG_QUOTEEXPECTED,
    MSG_UNTATTR,
    MSG_LTINATTR,
    MSG_LEVELNUM,
    MSG_LEVELNEG,
    MSG_OUTERLEVEL,
    MSG_LEVELSTEP,
    MSG_TAGTEXT,
    MSG_ATTRARRAY,
    MSG_ATTRCOLS,
    MSG_ATTRNOTAG,
    MSG_ATTRNAMETEXT,
    MSG_ATTRNAMEEMPTY,
    MSG_ATTRNAME,
    MSG_ATTRVALUE,
    MSG_XMLSPACE,
    MSG_DATATEXT,
    MSG_DATACHAR,
    MSG_TYPENUM,
    MSG_TAGNAME,
    MSG_ATTRCHAR,
    MSG_ORPHAN,
    MSG_OPTNAME,
    MSG_OPTVALUE,
};

enum Mode : int { PRESERVE = 0, STRIP = 1, TRIM = 2 };

// Marker codes of the token buffer (each after a unit 0).
enum : uint32_t {
    M_END = 0,
    M_PI = 1,
    M_PIEND = 2,
    M_COMMENT = 3,
    M_COMMENTEND = 4,
    M_DECL = 5,
    M_DECLEND = 6,
    M_TAG = 7,
    M_TAGEND = 8,
    M_CLOSE = 9,
    M_ATTR = 10,
    M_MODE = 11,   // 11 + mode
};

// Row types.
enum : int32_t { T_ELEMENT = 1, T_CHILD = 2, T_TEXT = 4, T_DECL = 8, T_COMMENT = 16, T_PI = 32 };

constexpr UW MAXDEPTH = 2147483647;

struct Open {
    UW at, len;   // the name in the token (or name) buffer
    int mode;
};

// Growing native arrays.
template <typename T>
struct Grow {
    T* d;
    UW n, cap;
};

struct Xml {
    ErrorCleanup clean;
    int ws, markup, entity;   // entity: 0 preserve, 1 replace
    uint32_t nl;
    Grow<uint32_t> tok, names;
    Grow<Open> open;
    // import: the text and where reading is
    const void* src;
    uint32_t width;   // bytes per character of src (0: read through charat)
    UW count, at;     // characters in all, read so far
    UW line, col;
    bool cr, atend;
    // export
    W* out;            // the result slot in the storing pass
    UW written, column, indent;
    uint32_t orbits;
    int64_t lastlevel;  // -1 unset
    int64_t row;
    bool storing;
};
Xml x;

template <typename T>
void grow(Grow<T>* g, UW first) {
    UW cap = g->cap ? 2 * g->cap : first;
    T* d = static_cast<T*>(std::realloc(g->d, cap * sizeof(T)));
    if (!d) aplerror(ERR_LIMIT, MSG_OOM, 0, "xml", __LINE__);
    g->d = d, g->cap = cap;
}
template <typename T>
void push(Grow<T>* g, T v, UW first) {
    if (g->n == g->cap) grow(g, first);
    g->d[g->n++] = v;
}

void xml_free() {
    std::free(x.tok.d);
    std::free(x.names.d);
    std::free(x.open.d);
    x.tok = {}, x.names = {}, x.open = {};
}

void xml_onerror(void*) { xml_free(); }

bool simplechar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }
bool simplenum(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }

[[noreturn]] void plainerror(int32_t msg, int line) { aplerror(ERR_DOMAIN, msg, 0, "xml", line, u""); }

void putascii(char16_t* t, UW* k, const char* s) {
    while (*s) t[(*k)++] = char16_t(*s++);
}
void putnum(char16_t* t, UW* k, uint64_t v) {
    char b[24];
    int n = 0;
    do b[n++] = char('0' + v % 10), v /= 10;
    while (v);
    while (n) t[(*k)++] = char16_t(b[--n]);
}

// The position text of an import error, and for a tag error the tag expected.
[[noreturn]] void xml_poserror(int32_t msg, int line) {
    static char16_t text[400];
    UW k = 0;
    if (x.atend) {
        putascii(text, &k, " at end of text");
    } else if (x.at <= 1) {
        putascii(text, &k, " at start of text");
    } else {
        putascii(text, &k, " at character "), putnum(text, &k, x.at);
        putascii(text, &k, " (line "), putnum(text, &k, x.line);
        putascii(text, &k, ", column "), putnum(text, &k, x.col), putascii(text, &k, ")");
    }
    if (msg == MSG_MISMATCH || msg == MSG_IMBALANCE) {
        if (!x.open.n) {
            putascii(text, &k, "; none expected");
        } else {
            const Open& o = x.open.d[x.open.n - 1];
            if (o.len < 256) {
                putascii(text, &k, "; expected </");
                for (UW i = 0; i < o.len; i++) text[k++] = char16_t(x.tok.d[o.at + i] < 0x10000 ? x.tok.d[o.at + i] : '?');
                putascii(text, &k, ">");
            }
            if (msg == MSG_IMBALANCE && x.open.n > 1) {
                putascii(text, &k, " and "), putnum(text, &k, x.open.n - 1);
                putascii(text, &k, x.open.n > 2 ? " further closing tags" : " further closing tag");
            }
        }
    }
    text[k] = 0;
    aplerror(ERR_DOMAIN, msg, 0, "xml", line, static_cast<const char16_t*>(text));
}

// An export error in the current row.
[[noreturn]] void xml_rowerror(int32_t msg, int line) {
    char16_t text[48];
    UW k = 0;
    putascii(text, &k, " in row ");
    int64_t r = x.row + curio();
    if (r < 0) text[k++] = u'¯', r = -r;
    putnum(text, &k, uint64_t(r));
    text[k] = 0;
    aplerror(ERR_DOMAIN, msg, 0, "xml", line, static_cast<const char16_t*>(text));
}

// A character that XML text may hold.
bool xmlchar(uint32_t c) {
    if (c < 32) return c == 9 || c == 10 || c == 13 || (c == 27 && x.entity == 0);
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}
bool isspace(uint32_t c) { return c == 9 || c == 10 || c == 13 || c == 32 || c == x.nl; }

bool namestart(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool namechar(uint32_t c) {
    return namestart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// ---- options ---------------------------------------------------------------------------------------
void varoption(int32_t id, W* value, void*) {
    W* v = isref(*value) ? P(*value) : nullptr;
    if (!v || !simplechar(v)) aplerror(ERR_DOMAIN, MSG_BADVARIANT, 0, "xml", __LINE__);
    switch (id) {
    case 1: x.ws = variantfind(optxmlwhitespace, value, 1) - 1; break;
    case 2: x.markup = variantfind(optxmlmarkup, value, 1) - 1; break;
    default: x.entity = variantfind(optxmlentity, value, 1) == 1 ? 0 : 1; break;
    }
}

// The index of the text of a among the names, -1 when none.
int xml_lookup(W* a, const char* const* names) {
    UW n = pocketcount(a);
    for (int k = 0; names[k]; k++) {
        if (std::strlen(names[k]) != n) continue;
        UW i = 0;
        while (i < n && charat(a, i) == uint32_t(static_cast<unsigned char>(names[k][i]))) i++;
        if (i == n) return k;
    }
    return -1;
}

W* optiontext(W item) {
    W* a = isref(item) ? P(item) : nullptr;
    if (!a || !isarray(a) || !simplechar(a) || prank(a) > 1) plainerror(MSG_LEFTARG, __LINE__);
    return a;
}

void leftpair(W* pair) {
    if (pkind(pair) != PK_NESTED || prank(pair) != 1 || pocketcount(pair) != 2) plainerror(MSG_LEFTARG, __LINE__);
    static const char* const names[] = {"whitespace", "markup", "unknown-entity", nullptr};
    static const char* const values[] = {"preserve", "strip", "trim", "replace", nullptr};
    W* n = optiontext(static_cast<W*>(pdata(pair))[0]);
    W* v = optiontext(static_cast<W*>(pdata(pair))[1]);
    int name = xml_lookup(n, names);
    if (name < 0) plainerror(MSG_OPTNAME, __LINE__);
    int value = xml_lookup(v, values);
    bool ok = value >= 0 && (name == 0 ? value <= 2 : name == 1 ? value <= 1 : value == 0 || value == 3);
    if (!ok) plainerror(MSG_OPTVALUE, __LINE__);
    if (name == 0) x.ws = value;
    else if (name == 1) x.markup = value;
    else x.entity = value == 3;
}

void xml_options() {
    variantopts(sitop(), optxml, 0, varoption, nullptr);
    W l = reg(REG_LEFT).pocket;
    if (!l) return;
    W* a = isref(l) ? P(l) : nullptr;
    if (!a || !isarray(a) || pkind(a) != PK_NESTED || prank(a) != 1) plainerror(MSG_LEFTARG, __LINE__);
    UW n = pocketcount(a);
    W first = n ? static_cast<W*>(pdata(a))[0] : 0;
    if (n && isref(first) && pkind(P(first)) != PK_NESTED) return leftpair(a);
    for (UW i = 0; i < n; i++) {
        W item = static_cast<W*>(pdata(a))[i];
        if (!isref(item) || !isarray(P(item))) plainerror(MSG_LEFTARG, __LINE__);
        leftpair(P(item));
    }
}

// ---- import, pass 1 ------------------------------------------------------------------------------
// The next character of the text, 0 after the last.
uint32_t xml_getchar() {
    if (x.at == x.count) {
        x.atend = true;
        return 0;
    }
    uint32_t c = x.width == 1   ? static_cast<const uint8_t*>(x.src)[x.at]
                 : x.width == 2 ? static_cast<const uint16_t*>(x.src)[x.at]
                 : x.width == 4 ? static_cast<const uint32_t*>(x.src)[x.at]
                                : charat(P(reg(REG_RIGHT).pocket), x.at);
    x.at++;
    if (c == 13 || (c == 10 && !x.cr)) x.line++, x.col = 0;
    else if (c != 10) x.col++;
    x.cr = c == 13;
    if (!xmlchar(c)) xml_poserror(MSG_BADCHAR, __LINE__);
    return c;
}

void emit(uint32_t c) { push(&x.tok, c, UW(1024)); }
void marker(uint32_t code) { emit(0), emit(code); }

uint32_t skipspace(uint32_t c) {
    while (c && isspace(c)) c = xml_getchar();
    return c;
}

// A Name from c on into the token buffer; its length, the character after it in *after.
UW xml_name(uint32_t c, uint32_t* after) {
    UW n = 0;
    while (c && (n ? namechar(c) : namestart(c))) emit(c), n++, c = xml_getchar();
    *after = c;
    return n;
}

// After "&": the reference's character(s) into the buffer.
void xml_reference() {
    uint32_t c = xml_getchar();
    if (c == '#') {
        c = xml_getchar();
        uint64_t base = 10, v = 0;
        if (c == 'x') base = 16, c = xml_getchar();
        UW digits = 0;
        for (;; c = xml_getchar()) {
            if (c == ';') break;
            uint64_t d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : c >= 'a' && c <= 'z' ? c - 'a' + 10 : 99;
            if (d >= base) xml_poserror(MSG_UNTCHARREF, __LINE__);
            v = v * base + d, digits++;
            if (v > 4294967295u) xml_poserror(MSG_BADCHARREF, __LINE__);
        }
        if (!digits) xml_poserror(MSG_BADCHARREF, __LINE__);
        if (!xmlchar(uint32_t(v)) || v > 0x10FFFF) xml_poserror(MSG_CHARREFCHAR, __LINE__);
        return emit(uint32_t(v));
    }
    UW at = x.tok.n;
    UW n = xml_name(c, &c);
    if (!n || c != ';') xml_poserror(MSG_BADENTITY, __LINE__);
    static const struct {
        const char* name;
        uint32_t c;
    } known[] = {{"quot", 34}, {"amp", 38}, {"apos", 39}, {"lt", 60}, {"gt", 62}};
    for (const auto& k : known) {
        UW i = 0;
        while (i < n && k.name[i] && x.tok.d[at + i] == uint32_t(k.name[i])) i++;
        if (i == n && !k.name[i]) {
            x.tok.n = at;
            return emit(k.c);
        }
    }
    if (x.entity) {
        x.tok.n = at;
        return emit('?');
    }
    // kept as ESC name ; with ESC standing for the ampersand
    emit(';');
    emit(0);
    std::memmove(x.tok.d + at + 1, x.tok.d + at, (n + 1) * sizeof(uint32_t));
    x.tok.d[at] = 27;
}

// Markup from the character c on to a ">" (preceded by "?" when pi), quotes
// and nested "<" ">" pairs skipped; kept between begin and begin+1 with its
// tag-column form, the lead already given.
void markuprun(bool pi, const char* lead, uint32_t c) {
    bool keep = x.markup == PRESERVE;
    uint32_t code = pi ? M_PI : M_DECL;
    if (keep) {
        marker(code);
        while (*lead) emit(uint32_t(*lead++));
    }
    uint32_t quote = 0, prev = 0;
    UW depth = 0;
    for (;; prev = c, c = xml_getchar()) {
        if (!c) xml_poserror(pi ? MSG_UNTPI : MSG_UNTMARKUP, __LINE__);
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '<') {
            depth++;
        } else if (c == '>') {
            if (depth) depth--;
            else if (!pi || prev == '?') break;   // a PI's final "?" stays: the tag ends with it
        }
        if (keep) emit(c);
    }
    if (keep) marker(code + 1);
}

// After "<!--": the comment, kept as "!--" text "--".
void comment() {
    bool keep = x.markup == PRESERVE;
    if (keep) marker(M_COMMENT), emit('!'), emit('-'), emit('-');
    for (uint32_t prev = 0;;) {
        uint32_t c = xml_getchar();
        if (!c) plainerror(MSG_UNTCOMMENT, __LINE__);
        if (keep) emit(c);
        if (c == '-' && prev == '-') {
            if (xml_getchar() != '>') xml_poserror(MSG_DASHDASH, __LINE__);
            break;
        }
        prev = c;
    }
    if (keep) marker(M_COMMENTEND);
}

// After "<![CDATA[": its characters as plain data.
void cdata() {
    for (;;) {
        uint32_t c = xml_getchar();
        if (!c) plainerror(MSG_UNTCDATA, __LINE__);
        emit(c);
        UW n = x.tok.n;
        if (c == '>' && x.tok.d[n - 2] == ']' && x.tok.d[n - 3] == ']') {
            x.tok.n -= 3;
            return;
        }
    }
}

int parentmode() { return x.open.n ? x.open.d[x.open.n - 1].mode : x.ws; }

bool sametext(UW at, UW n, const char* s) {
    if (std::strlen(s) != n) return false;
    for (UW i = 0; i < n; i++)
        if (x.tok.d[at + i] != uint32_t(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// From the first character of its name: the start tag; the character after it.
uint32_t starttag(uint32_t c, int* inforce) {
    marker(M_TAG);
    UW at = x.tok.n;
    UW len = xml_name(c, &c);
    if (!len) xml_poserror(MSG_TAGNAME, __LINE__);
    int mode = parentmode();
    for (;;) {
        c = skipspace(c);
        if (c == '/' || c == '>') break;
        marker(M_ATTR);
        UW nameat = x.tok.n;
        UW n = xml_name(c, &c);
        if (!n) xml_poserror(MSG_ATTREXPECTED, __LINE__);
        bool spaceattr = sametext(nameat, n, "xml:space");
        c = skipspace(c);
        if (c != '=') xml_poserror(MSG_EQEXPECTED, __LINE__);
        c = skipspace(xml_getchar());
        if (c != '\'' && c != '"') xml_poserror(MSG_QUOTEEXPECTED, __LINE__);
        uint32_t quote = c;
        marker(M_ATTR);
        UW valueat = x.tok.n;
        for (;;) {
            c = xml_getchar();
            if (!c) xml_poserror(MSG_UNTATTR, __LINE__);
            if (c == quote) break;
            if (c == '<') xml_poserror(MSG_LTINATTR, __LINE__);
            if (c == '&') xml_reference();
            else emit(c);
        }
        if (spaceattr) {
            UW vn = x.tok.n - valueat;
            if (sametext(valueat, vn, "default")) mode = x.ws;
            else if (sametext(valueat, vn, "preserve")) mode = PRESERVE;
            else xml_poserror(MSG_ATTRCHAR, __LINE__);
        }
        c = xml_getchar();
    }
    if (c == '/') {
        if (xml_getchar() != '>') xml_poserror(MSG_GTEXPECTED, __LINE__);
        marker(M_TAGEND), marker(M_CLOSE);
        return xml_getchar();
    }
    if (x.open.n >= MAXDEPTH) plainerror(MSG_NESTING, __LINE__);
    push(&x.open, Open{at, len, mode}, UW(16));
    if (mode != *inforce) marker(M_MODE + uint32_t(mode)), *inforce = mode;
    marker(M_TAGEND);
    return xml_getchar();
}

// After "</": the end tag; the character after it.
uint32_t endtag(int* inforce) {
    uint32_t c = xml_getchar();
    UW at = x.tok.n;
    UW len = xml_name(c, &c);
    x.tok.n = at;   // the name stays readable until the next emit
    if (!len) xml_poserror(MSG_TAGNAME, __LINE__);
    const Open* o = x.open.n ? &x.open.d[x.open.n - 1] : nullptr;
    if (!o || o->len != len || std::memcmp(x.tok.d + o->at, x.tok.d + at, len * sizeof(uint32_t)))
        xml_poserror(MSG_MISMATCH, __LINE__);
    c = skipspace(c);
    if (c != '>') xml_poserror(MSG_GTEXPECTED, __LINE__);
    x.open.n--;
    marker(M_CLOSE);
    int mode = parentmode();
    if (mode != *inforce) marker(M_MODE + uint32_t(mode)), *inforce = mode;
    return xml_getchar();
}

// After "<!": a comment, a CDATA section or a declaration; the character after it.
uint32_t bang() {
    uint32_t c = xml_getchar();
    if (c == '-') {
        c = xml_getchar();
        if (c == '-') return comment(), xml_getchar();
        return markuprun(false, "!-", c), xml_getchar();
    }
    if (c != '[') return markuprun(false, "!", c), xml_getchar();
    static const char cd[] = "[CDATA[";
    char lead[10] = "!";
    UW n = 0;
    while (cd[n] && c == uint32_t(cd[n])) {
        lead[n + 1] = cd[n];
        n++;
        if (cd[n]) c = xml_getchar();
    }
    if (cd[n]) return markuprun(false, lead, c), xml_getchar();
    if (!x.open.n) xml_poserror(MSG_ORPHAN, __LINE__);
    cdata();
    return xml_getchar();
}

void xml_lex() {
    int inforce = x.ws;
    uint32_t c = xml_getchar();
    while (c) {
        if (c == '<') {
            c = xml_getchar();
            if (c == '!') c = bang();
            else if (c == '?') markuprun(true, "?", xml_getchar()), c = xml_getchar();
            else if (c == '/') c = endtag(&inforce);
            else c = starttag(c, &inforce);
        } else if (!x.open.n) {
            if (!isspace(c)) xml_poserror(MSG_ORPHAN, __LINE__);
            c = xml_getchar();
        } else {
            // character data up to the next "<"
            for (; c && c != '<'; c = xml_getchar()) {
                if (c == '&') {
                    xml_reference();
                    continue;
                }
                emit(c);
                UW n = x.tok.n;
                if (c == '>' && n >= 3 && x.tok.d[n - 2] == ']' && x.tok.d[n - 3] == ']')
                    xml_poserror(MSG_CDATAEND, __LINE__);
            }
        }
    }
    marker(M_END);
    if (x.open.n) xml_poserror(MSG_IMBALANCE, __LINE__);
}

// ---- import, pass 2 ------------------------------------------------------------------------------
void xml_whitespace() {
    uint32_t* d = x.tok.d;
    UW n = x.tok.n, k = 0, runat = 0;
    int mode = x.ws;
    bool text = false;   // in character data
    for (UW i = 0; i < n;) {
        uint32_t c = d[i];
        if (c == 0) {
            uint32_t code = d[i + 1];
            i += 2;
            if (code >= M_MODE) {
                mode = int(code - M_MODE);
                continue;
            }
            // the end of a run of character data
            if (text && (mode == STRIP || (mode == TRIM && (code == M_TAG || code == M_CLOSE))))
                while (k > runat && isspace(d[k - 1])) k--;
            d[k++] = 0, d[k++] = code;
            text = code == M_PIEND || code == M_COMMENTEND || code == M_DECLEND || code == M_TAGEND || code == M_CLOSE;
            runat = k;
            if (code == M_END) break;
            continue;
        }
        i++;
        // line ends become NL; a CR or NL absorbs the LF after it
        if (c == 10 || c == 13 || c == x.nl) {
            if (c != 10 && d[i] == 10) i++;
            c = x.nl;
        }
        if (text && mode != PRESERVE && isspace(c)) {
            if (k == runat) continue;
            if (mode == STRIP) {
                if (d[k - 1] != 32) d[k++] = 32;
                continue;
            }
        }
        d[k++] = c;
    }
    x.tok.n = k;
}

// ---- import, passes 3 and 4 ---------------------------------------------------------------------------
// The rows are counted (z null) or built into the n×5 matrix in *z.
struct Builder {
    W* z;
    W* emptyattrs;   // the slot of the shared 0×2 matrix
    UW rows;
};

W* textvec(UW at, UW n) { return textvector(x.tok.d + at, n); }

// Cell (row, col) takes v (its reference moves in).
void setcell(Builder* b, UW row, int col, W v) {
    W* cell = &static_cast<W*>(pdata(P(*b->z)))[row * 5 + UW(col)];
    W old = *cell;
    *cell = v;
    if (isref(old)) _relpref(&old);
}

// A new row with empty tag, data and attributes; its index.
UW newrow(Builder* b, UW level, int32_t type) {
    UW r = b->rows++;
    if (!b->z) return r;
    setcell(b, r, 0, A(mkintf(int64_t(level))));
    setcell(b, r, 1, si_ref(rootarea[RW_EMPTYSTR]));
    setcell(b, r, 2, si_ref(rootarea[RW_EMPTYSTR]));
    setcell(b, r, 3, si_ref(*b->emptyattrs));
    setcell(b, r, 4, A(mkint(type)));
    return r;
}

bool attrmark(UW j) { return x.tok.d[j] == 0 && x.tok.d[j + 1] == M_ATTR; }

// The attribute matrix of the tag text from i to end: (name value) pairs
// between the M_ATTR markers.
void attributes(Builder* b, UW row, UW i, UW end) {
    UW pairs = 0;
    for (UW j = i; j < end; j++)
        if (attrmark(j)) pairs++, j++;
    pairs /= 2;
    if (!pairs) return;
    setcell(b, row, 3, A(getmatrix(ET_NESTED, pairs, 2)));
    W* m = P(static_cast<W*>(pdata(P(*b->z)))[row * 5 + 3]);
    std::memset(pdata(m), 0, pairs * 2 * sizeof(W));
    UW k = 0;
    for (UW j = i; j < end && k < 2 * pairs; j++) {
        if (!attrmark(j)) continue;
        UW at = j + 2, e = at;
        while (e < end && !attrmark(e)) e++;
        W* v = textvec(at, e - at);
        m = P(static_cast<W*>(pdata(P(*b->z)))[row * 5 + 3]);
        static_cast<W*>(pdata(m))[k++] = A(v);
        j = e - 1;
    }
}

struct OpenRow {
    UW row;
    int32_t type;
};

void walkrows(Builder* b) {
    const uint32_t* d = x.tok.d;
    Grow<OpenRow> stack{};
    ErrorCleanup ec;
    errclean_push(&ec, [](void* s) { std::free(static_cast<Grow<OpenRow>*>(s)->d); }, &stack);
    UW depth = 0;
    bool aftertag = false;                // character data now is the element's own
    UW held = 0, heldat = 0, heldn = 0;   // that data's row + 1 and place, until it moves out
    auto parentbit = [&](int32_t bit) {
        if (stack.n) stack.d[stack.n - 1].type |= bit;
    };
    for (UW i = 0;;) {
        if (d[i] != 0) {
            UW at = i;
            while (d[i]) i++;
            UW r = aftertag ? stack.d[stack.n - 1].row : newrow(b, depth, T_TEXT);
            if (aftertag) held = r + 1, heldat = at, heldn = i - at;
            if (b->z) setcell(b, r, 2, A(textvec(at, i - at)));
            parentbit(T_TEXT);
            aftertag = false;
            continue;
        }
        uint32_t code = d[i + 1];
        i += 2;
        if (code == M_END) break;
        if (code == M_CLOSE) {
            OpenRow o = stack.d[--stack.n];
            if (b->z) setcell(b, o.row, 4, A(mkint(o.type)));
            held = 0, aftertag = false;
            depth--;
            continue;
        }
        if (held) {
            // another item follows the element's own text: the text moves out
            UW r = newrow(b, depth, T_TEXT);
            if (b->z) {
                setcell(b, r, 2, A(textvec(heldat, heldn)));
                setcell(b, held - 1, 2, si_ref(rootarea[RW_EMPTYSTR]));
            }
            held = 0;
        }
        aftertag = false;
        UW at = i;
        while (d[i]) i++;
        if (code == M_TAG) {
            UW nameend = i;
            while (!(d[i] == 0 && d[i + 1] == M_TAGEND)) i++;
            UW r = newrow(b, depth, T_ELEMENT);
            if (b->z) {
                setcell(b, r, 1, A(textvec(at, nameend - at)));
                attributes(b, r, nameend, i);
            }
            parentbit(T_CHILD);
            push(&stack, OpenRow{r, T_ELEMENT}, UW(16));
            depth++;
            aftertag = true;
        } else {
            // a processing instruction, comment or declaration: its text is its tag
            int32_t type = code == M_PI ? T_PI : code == M_COMMENT ? T_COMMENT : T_DECL;
            UW r = newrow(b, depth, type);
            if (b->z) setcell(b, r, 1, A(textvec(at, i - at)));
            parentbit(type);
        }
        i += 2;
    }
    errclean_pop(&ec);
    std::free(stack.d);
}

void xml_import() {
    W* a = P(reg(REG_RIGHT).pocket);
    x.src = pdata(a), x.count = pocketcount(a), x.width = ptype(a) == ET_WCHAR8 ? 1 : ptype(a) == ET_WCHAR16 ? 2 : ptype(a) == ET_WCHAR32 ? 4 : 0;
    xml_lex();
    xml_whitespace();
    Builder b{nullptr, nullptr, 0};
    walkrows(&b);
    UW rows = b.rows;
    ProtectedLocal z, empty;
    protpush(&empty, A(getmatrix(ET_NESTED, 0, 2)));
    static_cast<W*>(pdata(P(empty.pocket)))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    protpush(&z, A(getmatrix(ET_NESTED, rows, 5)));
    std::memset(pdata(P(z.pocket)), 0, (rows ? rows * 5 : 1) * sizeof(W));
    if (!rows) static_cast<W*>(pdata(P(z.pocket)))[0] = si_ref(rootarea[RW_ZILDE]);
    b = Builder{&z.pocket, &empty.pocket, 0};
    walkrows(&b);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    protdrop(&empty);
}

// ---- export ------------------------------------------------------------------------------------------
// The characters of one cell: a character scalar or vector, or a numeric
// scalar's text.  Numbers are formatted into the native buffer, so nothing
// here points into the workspace once the cell is read.
struct Chars {
    enum Kind { TEXT, NUMBER, OTHER } kind;
    UW n;
    uint32_t* c;   // n characters (malloc'd), or null
};

void freechars(void* p) {
    Chars* t = static_cast<Chars*>(p);
    std::free(t->c);
    t->c = nullptr;
}

W* argument() { return P(reg(REG_RIGHT).pocket); }

// ⍕ with ⎕PP 34 of the numeric scalar in *slot, into t.
void restorepp(void* pp) { dispsettings.pp = *static_cast<int32_t*>(pp); }
void xml_numtext(W* slot, Chars* t) {
    int32_t pp = dispsettings.pp;
    ErrorCleanup ec;
    errclean_push(&ec, restorepp, &pp);
    dispsettings.pp = 34;
    si_pushregs(1, 3);
    reg(REG_RIGHT).pocket = si_ref(*slot);
    disparray(DM_FORMAT);
    W* r = P(reg(REG_RESULT).pocket);
    UW n = pocketcount(r);
    t->c = static_cast<uint32_t*>(std::malloc((n ? n : 1) * sizeof(uint32_t)));
    if (!t->c) aplerror(ERR_LIMIT, MSG_OOM, 0, "xml", __LINE__);
    for (UW i = 0; i < n; i++) t->c[i] = charat(r, i);
    t->n = n;
    si_popregs(1, 3);
    errclean_pop(&ec);
    dispsettings.pp = pp;
}

// Item k of the array a as characters (a is not used after a number is formatted).
void itemchars(W* a, UW k, Chars* t) {
    t->kind = Chars::OTHER, t->n = 0, t->c = nullptr;
    W* v = a;
    UW from = k, n = 1;
    if (pkind(a) == PK_NESTED) {
        W w = static_cast<W*>(pdata(a))[k];
        v = isref(w) ? P(w) : nullptr;
        if (!v || !isarray(v)) return;
        from = 0, n = pocketcount(v);
        if (simplenum(v) && prank(v) == 0) {
            t->kind = Chars::NUMBER;
            ProtectedLocal s;
            protpush(&s, si_ref(w));
            xml_numtext(&s.pocket, t);
            protdrop(&s);
            return;
        }
        if (!simplechar(v) || prank(v) > 1) return;
    } else if (simplenum(a)) {
        t->kind = Chars::NUMBER;
        ProtectedLocal s;
        protpush(&s, A(mkfloat(pock_realat(a, k, 0))));
        xml_numtext(&s.pocket, t);
        protdrop(&s);
        return;
    } else if (!simplechar(a)) {
        return;
    }
    t->kind = Chars::TEXT;
    t->c = static_cast<uint32_t*>(std::malloc((n ? n : 1) * sizeof(uint32_t)));
    if (!t->c) aplerror(ERR_LIMIT, MSG_OOM, 0, "xml", __LINE__);
    for (UW j = 0; j < n; j++) t->c[j] = charat(v, from + j);
    t->n = n;
}

// The characters of a cell, freed at the end of the region or by an error.
struct Held {
    Chars t;
    ErrorCleanup ec;
};
void hold(Held* h, W* a, UW k) {
    h->t = Chars{Chars::OTHER, 0, nullptr};
    errclean_push(&h->ec, freechars, &h->t);
    itemchars(a, k, &h->t);
}
void release(Held* h) {
    errclean_pop(&h->ec);
    freechars(&h->t);
}

void xml_emit(uint32_t c) {
    if (x.storing) {
        W* z = P(*x.out);
        switch (ptype(z)) {
        case ET_WCHAR8: static_cast<uint8_t*>(pdata(z))[x.written] = uint8_t(c); break;
        case ET_WCHAR16: static_cast<uint16_t*>(pdata(z))[x.written] = uint16_t(c); break;
        default: static_cast<uint32_t*>(pdata(z))[x.written] = c; break;
        }
    }
    x.written++;
    x.orbits |= c;
    x.column = c == x.nl ? 0 : x.column + 1;
}
void emitascii(const char* s) {
    while (*s) xml_emit(uint32_t(static_cast<unsigned char>(*s++)));
}
void emitchars(const Chars& t) {
    for (UW i = 0; i < t.n; i++) xml_emit(t.c[i]);
}

int innermode() { return x.open.n ? x.open.d[x.open.n - 1].mode : x.ws; }

void xml_newline(bool closing, UW adj) {
    if (innermode() == PRESERVE) return;
    UW n = 2 * x.open.n - 2 * adj;
    if (closing && n >= x.indent) return;
    x.indent = n;
    if (x.written) xml_emit(x.nl);
    for (UW i = 0; i < n && i < 60; i++) xml_emit(' ');
}

void xml_closeto(UW depth) {
    while (x.open.n > depth) {
        Open o = x.open.d[--x.open.n];
        xml_newline(true, 0);
        emitascii("</");
        for (UW i = 0; i < o.len; i++) xml_emit(x.names.d[o.at + i]);
        xml_emit('>');
        x.names.n = o.at;
    }
}

// One character of data or of an attribute value, with its replacements.
void escaped(uint32_t c, uint32_t prev, bool attr) {
    if (!xmlchar(c)) xml_rowerror(attr ? MSG_ATTRCHAR : MSG_DATACHAR, __LINE__);
    switch (c) {
    case '&': return emitascii("&amp;");
    case '<': return emitascii("&lt;");
    case '>': return emitascii("&gt;");
    case 27: return xml_emit('&');
    case '"': return attr ? emitascii("&quot;") : xml_emit(c);
    case 10:
        if (prev != 13) xml_emit(13);
        return;
    default: return xml_emit(c);
    }
}

bool isname(const Chars& t) {
    for (UW i = 0; i < t.n; i++)
        if (!(i ? namechar(t.c[i]) : namestart(t.c[i]))) return false;
    return t.n != 0;
}

bool equals(const Chars& t, const char* s) {
    UW n = std::strlen(s);
    if (t.n != n) return false;
    for (UW i = 0; i < n; i++)
        if (t.c[i] != uint32_t(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The attribute array in cell i (the argument is nested when it is reached).
W* attrarray(UW i) { return P(static_cast<W*>(pdata(argument()))[i]); }

void exportattrs(UW cell, bool opened) {
    W* a = attrarray(cell);
    if (!isarray(a)) xml_rowerror(MSG_ATTRARRAY, __LINE__);
    if (!pocketcount(a)) return;
    if (prank(a) < 1 || prank(a) > 2 || (pkind(a) != PK_NESTED && !simplechar(a))) xml_rowerror(MSG_ATTRARRAY, __LINE__);
    UW pairs = prank(a) == 2 ? pshape(a)[0] : 1;
    if ((prank(a) == 2 ? pshape(a)[1] : pocketcount(a)) != 2) xml_rowerror(MSG_ATTRCOLS, __LINE__);
    if (!opened) xml_rowerror(MSG_ATTRNOTAG, __LINE__);
    for (UW p = 0; p < pairs; p++) {
        Held name, value;
        hold(&name, attrarray(cell), 2 * p);
        if (name.t.kind != Chars::TEXT) xml_rowerror(MSG_ATTRNAMETEXT, __LINE__);
        if (!name.t.n) xml_rowerror(MSG_ATTRNAMEEMPTY, __LINE__);
        if (!isname(name.t)) xml_rowerror(MSG_ATTRNAME, __LINE__);
        hold(&value, attrarray(cell), 2 * p + 1);
        if (value.t.kind == Chars::OTHER) xml_rowerror(MSG_ATTRVALUE, __LINE__);
        if (equals(name.t, "xml:space")) {
            if (equals(value.t, "default")) x.open.d[x.open.n - 1].mode = x.ws;
            else if (equals(value.t, "preserve")) x.open.d[x.open.n - 1].mode = PRESERVE;
            else xml_rowerror(MSG_XMLSPACE, __LINE__);
        }
        xml_emit(' ');
        emitchars(name.t);
        emitascii("=\"");
        for (UW i = 0; i < value.t.n; i++) escaped(value.t.c[i], i ? value.t.c[i - 1] : 0, true);
        xml_emit('"');
        release(&value);
        release(&name);
    }
}

void exportdata(UW cell, bool opened) {
    Held h;
    hold(&h, argument(), cell);
    const Chars& t = h.t;
    if (t.kind == Chars::OTHER) xml_rowerror(MSG_DATATEXT, __LINE__);
    if (t.n && !x.open.n) xml_rowerror(MSG_ORPHAN, __LINE__);
    int mode = innermode();
    UW from = 0, to = t.n;
    if (mode != PRESERVE) {
        while (from < to && isspace(t.c[from])) from++;
        while (to > from && isspace(t.c[to - 1])) to--;
    }
    if (from < to) {
        if (!opened) xml_newline(false, 0);
        for (UW i = from; i < to; i++) {
            uint32_t c = t.c[i];
            if (mode == STRIP && isspace(c)) {
                while (i + 1 < to && isspace(t.c[i + 1])) i++;
                if (x.column < 70) xml_emit(' ');
                else xml_newline(false, opened ? 1 : 0);
                continue;
            }
            escaped(c, i > from ? t.c[i - 1] : 0, false);
        }
    }
    release(&h);
}

void exportrow(UW r, UW cols) {
    x.row = int64_t(r);
    W* a = argument();
    UW base = r * cols;
    // the level
    W* lv = a;
    UW li = base;
    if (pkind(a) == PK_NESTED) {
        W w = static_cast<W*>(pdata(a))[base];
        lv = isref(w) ? P(w) : nullptr, li = 0;
        if (!lv || !isarray(lv) || !simplenum(lv) || prank(lv) != 0) xml_rowerror(MSG_LEVELNUM, __LINE__);
    } else if (!simplenum(a)) {
        xml_rowerror(MSG_LEVELNUM, __LINE__);
    }
    double d = pock_realat(lv, li, -1);
    if (d != double(int32_t(d))) xml_rowerror(MSG_LEVELNUM, __LINE__);
    int64_t level = int64_t(d);
    if (level < 0) xml_rowerror(MSG_LEVELNEG, __LINE__);
    if (x.lastlevel < 0 && level) xml_rowerror(MSG_OUTERLEVEL, __LINE__);
    if (level > x.lastlevel + 1) xml_rowerror(MSG_LEVELSTEP, __LINE__);
    xml_closeto(UW(level));
    // the tag
    Held tag;
    hold(&tag, argument(), base + 1);
    if (tag.t.kind != Chars::TEXT) xml_rowerror(MSG_TAGTEXT, __LINE__);
    bool opened = false;
    if (tag.t.n) {
        xml_newline(false, 0);
        xml_emit('<');
        if (tag.t.c[0] == '!' || tag.t.c[0] == '?') {
            emitchars(tag.t);
            xml_emit('>');
        } else {
            if (!isname(tag.t)) xml_rowerror(MSG_TAGNAME, __LINE__);
            push(&x.open, Open{x.names.n, tag.t.n, innermode()}, UW(16));
            for (UW i = 0; i < tag.t.n; i++) push(&x.names, tag.t.c[i], UW(128));
            emitchars(tag.t);
            opened = true;
            x.lastlevel = level;
        }
    }
    release(&tag);
    if (cols >= 4) exportattrs(base + 3, opened);
    if (opened) xml_emit('>');
    exportdata(base + 2, opened);
    if (cols == 5) {
        W w = static_cast<W*>(pdata(argument()))[base + 4];
        W* t = isref(w) ? P(w) : nullptr;
        if (!t || !isarray(t) || !simplenum(t) || prank(t) != 0) xml_rowerror(MSG_TYPENUM, __LINE__);
    }
}

void exportpass(UW rows, UW cols) {
    x.written = x.column = x.indent = 0;
    x.orbits = 0;
    x.lastlevel = -1;
    x.open.n = x.names.n = 0;
    for (UW r = 0; r < rows; r++) exportrow(r, cols);
    xml_closeto(0);
}

void xml_export() {
    W* a = argument();
    if (!isarray(a) || prank(a) < 1 || prank(a) > 2) plainerror(MSG_RIGHTARG, __LINE__);
    UW cols = prank(a) == 2 ? pshape(a)[1] : pocketcount(a);
    UW rows = prank(a) == 2 ? pshape(a)[0] : 1;
    if (cols < 3 || cols > 5) plainerror(MSG_NCOLS, __LINE__);
    if (prank(a) == 2 && rows && pkind(a) != PK_NESTED) plainerror(MSG_RIGHTARG, __LINE__);
    exportpass(rows, cols);
    uint32_t type = x.orbits >= 0x10000 ? ET_WCHAR32 : (x.orbits & 0xFF00) ? ET_WCHAR16 : ET_WCHAR8;
    ProtectedLocal z;
    protpush(&z, A(getarray(type, 1, x.written)));
    x.out = &z.pocket;
    x.storing = true;
    exportpass(rows, cols);
    x.storing = false;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
}

}  // namespace

void quadxml() {
    x = Xml{};
    x.ws = STRIP, x.markup = STRIP, x.entity = 1;
    x.line = 1;
    x.nl = avu_code(3);
    errclean_push(&x.clean, xml_onerror, nullptr);
    xml_options();
    W* a = argument();
    if (isarray(a) && simplechar(a) && prank(a) <= 1) xml_import();
    else xml_export();
    errclean_pop(&x.clean);
    xml_free();
}

void xml_init() {
    static const HandlerRow rows[] = {{CODE_XML, quadxml, quadxml}};
    sethandlers(rows);
}
