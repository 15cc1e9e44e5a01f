// ⎕JSON: JSON text to APL values (objects become namespaces, arrays vectors)
// and back.  Neither direction recurses on the machine stack: open containers
// are kept in protected vectors, so any depth of nesting parses and an error
// releases them.
#include "format/json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "format/jsonname.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/digits.h"
#include "operators/variant.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "structural/match.h"
#include "structural/mixed.h"

namespace {

// Messages of the "JSON conversion" category.
enum : int32_t {
    JM_END = 651, JM_EXPECTEND, JM_CHAR, JM_NUMBER, JM_RANGE, JM_STRING, JM_HEX, JM_UTF16, JM_ARRAY, JM_OBJECT,
    JM_CANNOT = 662, JM_CIRCULAR = 675, JM_BADLEFT = 676,
};
constexpr int32_t MSG_BADRIGHT = 42;    // "Invalid right argument"
constexpr int32_t MSG_BADLEFT = 41;     // "Invalid left argument"
constexpr int32_t MSG_BADOPTION = 25;   // "Invalid use of variant: bad option value"

// The values that stand for true, false and null, and the option values.
struct JsonLiterals {
    ProtectedLocal lit[3];   // ⊂'true' ⊂'false' and the null value
};

W enclosedtext(const char32_t* s) {
    ProtectedLocal v;
    protpush(&v, A(mkstr32(s)));
    encloseslot(&v.pocket);
    W e = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    return e;
}

void makeliterals(JsonLiterals* l, W null) {
    protpushn(l->lit, 3);
    // the given null value first, before anything allocates
    l->lit[2].pocket = isref(null) ? si_ref(null) : enclosedtext(U"null");
    l->lit[0].pocket = enclosedtext(U"true");
    l->lit[1].pocket = enclosedtext(U"false");
}

// A vector of the n elements of type t in a native buffer, which is null
// while nothing has been put in it.
W* vectorof(uint32_t t, const void* buf, UW n) {
    W* v = getarray(t, 1, n);
    pshape(v)[0] = n;
    if (n) std::memcpy(pdata(v), buf, n * typeinfo[t].bytes);
    return v;
}

// ---- import ------------------------------------------------------------------------------------

struct JsonReader {
    const char32_t* text;
    UW length, pos;   // pos: characters delivered so far
};
JsonReader rd;
char32_t* textbuf;
UW textcap;
char32_t* strbuf;
UW strcap;

[[noreturn]] void jsonerror(int32_t msg) {
    if (msg == JM_END) aplerror(ERR_DOMAIN, msg, 0, "json", 10);
    char16_t suffix[80];
    char buf[80];
    int n = std::snprintf(buf, sizeof buf, " at offset %llu (", static_cast<unsigned long long>(rd.pos));
    int k = 0;
    for (int i = 0; i < n; i++) suffix[k++] = char16_t(buf[i]);
    suffix[k++] = u'⎕';
    n = std::snprintf(buf, sizeof buf, "IO=%d)", curio());
    for (int i = 0; i < n; i++) suffix[k++] = char16_t(buf[i]);
    suffix[k] = 0;
    aplerror(ERR_DOMAIN, msg, 0, "json", 11, static_cast<const char16_t*>(suffix));
}

// The next character, delivered (0 at the end).
char32_t take() {
    if (rd.pos >= rd.length) jsonerror(JM_END);
    return rd.text[rd.pos++];
}
// The next character without taking it; 0 at the end.
char32_t peek() { return rd.pos < rd.length ? rd.text[rd.pos] : 0; }
bool atend() { return rd.pos >= rd.length; }
void skipws() {
    while (!atend() && (peek() == 9 || peek() == 10 || peek() == 13 || peek() == 32)) rd.pos++;
}
// The character that breaks the grammar is counted in the offset.
[[noreturn]] void badat(int32_t msg) {
    if (atend()) jsonerror(JM_END);
    rd.pos++;
    jsonerror(msg);
}

uint32_t hex4() {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
        char32_t c = take();
        int d = c >= U'0' && c <= U'9' ? int(c - U'0') : c >= U'a' && c <= U'f' ? int(c - U'a' + 10)
                : c >= U'A' && c <= U'F' ? int(c - U'A' + 10) : -1;
        if (d < 0) jsonerror(JM_HEX);
        v = v * 16 + uint32_t(d);
    }
    return v;
}

char32_t unicode() {
    uint32_t u = hex4();
    if (u >= 0xDC00 && u <= 0xDFFF) jsonerror(JM_UTF16);
    if (u < 0xD800 || u > 0xDBFF) return u;
    if (take() != U'\\' || take() != U'u') jsonerror(JM_UTF16);
    uint32_t v = hex4();
    if (v < 0xDC00 || v > 0xDFFF) jsonerror(JM_UTF16);
    return 0x10000 + (u - 0xD800) * 0x400 + (v - 0xDC00);
}

// A string at the reader into slot: a character vector, squeezed unless wide.
void jsonstring(W* slot, int wide) {
    if (peek() != U'"') badat(JM_STRING);
    rd.pos++;
    UW n = 0;
    for (;;) {
        char32_t c = take();
        if (c == U'"') break;
        if (c < 32) jsonerror(JM_STRING);
        if (c == U'\\') {
            switch (take()) {
            case U'"': c = U'"'; break;
            case U'/': c = U'/'; break;
            case U'\\': c = U'\\'; break;
            case U'b': c = 8; break;
            case U'f': c = 12; break;
            case U'n': c = 10; break;
            case U'r': c = 13; break;
            case U't': c = 9; break;
            case U'u': c = unicode(); break;
            default: jsonerror(JM_STRING);
            }
        }
        growbuffer(strbuf, strcap, n + 1, n + 32);
        strbuf[n++] = c;
    }
    W* v = vectorof(ET_WCHAR32, strbuf, n);
    if (!wide) squeeze_array(v);
    slotrelease(slot);
    *slot = A(v);
}

// A number at the reader, as a float64.
double jsonnumval() {
    char buf[1024];
    int n = 0;
    auto put = [&](char c) {
        if (n >= 1023) badat(JM_NUMBER);
        buf[n++] = c;
    };
    auto digit = [&]() { return peek() >= U'0' && peek() <= U'9'; };
    // a digit is required: its absence, even at the end, breaks the number
    auto needdigit = [&]() {
        if (digit()) return;
        if (!atend()) rd.pos++;
        jsonerror(JM_NUMBER);
    };
    char32_t c = peek();
    if (c != U'-' && !(c >= U'0' && c <= U'9')) badat(JM_CHAR);
    if (c == U'-') {
        put('-');
        rd.pos++;
        if (atend()) jsonerror(JM_END);
        needdigit();
    }
    if (peek() == U'0') {
        put('0');
        rd.pos++;
        if (digit()) badat(JM_NUMBER);
    } else {
        while (digit()) put(char(take()));
    }
    if (peek() == U'.') {
        put('.');
        rd.pos++;
        needdigit();
        while (digit()) put(char(take()));
    }
    if (peek() == U'e' || peek() == U'E') {
        put('E');
        rd.pos++;
        if (peek() == U'+' || peek() == U'-') put(char(take()));
        needdigit();
        while (digit()) put(char(take()));
    }
    buf[n] = 0;
    errno = 0;
    double x = std::strtod(buf, nullptr);
    if (errno == ERANGE || !(x - x == 0)) jsonerror(JM_RANGE);
    return x == 0 ? 0.0 : x;
}

void jsonnumber(W* slot) {
    W* v = mkfloat(jsonnumval());
    squeeze_array(v);
    slotrelease(slot);
    *slot = A(v);
}

void jsonliteral(W* slot, const char32_t* word, W value) {
    for (const char32_t* w = word; *w; w++) {
        if (atend()) jsonerror(JM_END);
        if (peek() != *w) badat(JM_CHAR);
        rd.pos++;
    }
    slotrelease(slot);
    *slot = si_ref(value);
}

// The open containers: their values (none in the matrix form), their pending
// member names, and for each its opening character and item count.
struct JsonStack {
    ProtectedLocal cont, names;
    UW top;   // containers open
};
char32_t* opens;
UW* counts;
UW opencap, countcap;
// The numbers read into the innermost array after its last stored item, kept
// as floats until something else comes: an array of numbers only becomes a
// simple vector without a scalar per number.
double* nums;
UW numcap, numtop;

// Release the reference in a word of a pocket and clear it (a slot's release
// would clear the two words after it too).
void dropword(W* w) {
    W old = *w;
    *w = 0;
    if (isref(old)) _relpref(&old);
}

// Two vectors of 32 empty items, pushed as protected locals: the walks'
// containers and what goes with each.
void stacksinit(ProtectedLocal* a, ProtectedLocal* b) {
    for (ProtectedLocal* p : {a, b}) {
        protpush(p, A(getarray(ET_NESTED, 1, 32)));
        pshape(P(p->pocket))[0] = 32;
    }
}

W* stackitem(ProtectedLocal* p, UW i) { return &static_cast<W*>(pdata(P(p->pocket)))[i]; }

// Room for one more container (its slot left empty for the caller to fill
// before anything allocates).
void stackpush(JsonStack* s, char32_t open) {
    UW cap = pocketcount(P(s->cont.pocket));
    if (s->top == cap) {
        growvector(&s->cont.pocket, cap);
        growvector(&s->names.pocket, cap);
    }
    growbuffer(opens, opencap, s->top + 1, s->top + 32);
    growbuffer(counts, countcap, s->top + 1, s->top + 32);
    opens[s->top] = open;
    counts[s->top] = 0;
    s->top++;
}

// Open an object: a new namespace, child of the current one, made current.
void openobject(JsonStack* s) {
    nspush();
    stackpush(s, U'{');
    *stackitem(&s->cont, s->top - 1) = A(nsnew());
    nssetcur(P(*stackitem(&s->cont, s->top - 1)));
    static const char16_t label[] = u"[JSON object]";
    W* node = find_symbol(label, sizeof label / 2 - 1, ET_WCHAR16, sym_insert, nullptr);
    W* cur = P(*stackitem(&s->cont, s->top - 1));
    if (!isref(cur[NS_NAME])) cur[NS_NAME] = si_ref(A(node));
}

// A member name, then ":".  The matrix form keeps the name as read.
void membername(JsonStack* s, bool matrix) {
    skipws();
    ProtectedLocal name;
    protpush(&name);
    jsonstring(&name.pocket, 1);
    if (matrix) squeeze_array(P(name.pocket));
    else jsonmangle(&name.pocket);
    W* slot = stackitem(&s->names, s->top - 1);
    dropword(slot);
    *slot = name.pocket;
    name.pocket = 0;
    protdrop(&name);
    skipws();
    if (peek() != U':') badat(JM_OBJECT);
    rd.pos++;
}

// The value in slot becomes the next item of array container t.
void additem(JsonStack* s, UW t, W* slot) {
    ProtectedLocal v;
    protpush(&v, *stackitem(&s->cont, t));
    *stackitem(&s->cont, t) = 0;
    if (counts[t] == pocketcount(P(v.pocket))) growvector(&v.pocket, counts[t]);
    static_cast<W*>(pdata(P(v.pocket)))[counts[t]++] = *slot;
    *slot = 0;
    *stackitem(&s->cont, t) = v.pocket;
    v.pocket = 0;
    protdrop(&v);
}

// The buffered numbers become scalar items of container t.
void flushnums(JsonStack* s, UW t) {
    ProtectedLocal x;
    protpush(&x);
    for (UW i = 0; i < numtop; i++) {
        W* v = mkfloat(nums[i]);
        squeeze_array(v);
        x.pocket = A(v);
        additem(s, t, &x.pocket);
    }
    numtop = 0;
    protdrop(&x);
}

// The rows of the matrix form: depth, name, value and type of every value,
// four cells a row, in the order the values begin.
struct JsonRows {
    ProtectedLocal cells;
    UW n;
};

// A row for the value in slot at the current depth; its name is the pending
// member name when the value is a member of an object.
void jsonrow(JsonRows* m, JsonStack* s, W* slot, int32_t type) {
    UW cap = pocketcount(P(m->cells.pocket));
    if (4 * m->n + 4 > cap) growvector(&m->cells.pocket, cap);
    W depth = A(mkint(int32_t(s->top)));
    W* cell = stackitem(&m->cells, 4 * m->n);
    cell[0] = depth;
    bool member = s->top && opens[s->top - 1] == U'{';
    cell[1] = si_ref(member ? *stackitem(&s->names, s->top - 1) : rootarea[RW_EMPTYSTR]);
    cell[2] = si_ref(*slot);
    W t = A(mkint(type));
    stackitem(&m->cells, 4 * m->n)[3] = t;
    m->n++;
}

// The rows as the n×4 matrix, into slot.
void jsonrows(JsonRows* m, W* slot) {
    W* z = getarray(ET_NESTED, 2, 4 * m->n);
    pshape(z)[0] = m->n;
    pshape(z)[1] = 4;
    W* cells = stackitem(&m->cells, 0);
    std::memcpy(pdata(z), cells, 4 * m->n * sizeof(W));
    std::memset(cells, 0, 4 * m->n * sizeof(W));
    slotrelease(slot);
    *slot = A(z);
}

void jsontext(W* result, W null, int wide, bool matrix) {
    JsonLiterals lits;
    makeliterals(&lits, null);
    JsonStack s;
    stacksinit(&s.cont, &s.names);
    s.top = 0;
    JsonRows m;
    protpush(&m.cells, A(getarray(ET_NESTED, 1, 128)));
    pshape(P(m.cells.pocket))[0] = 128;
    m.n = 0;
    numtop = 0;
    ProtectedLocal val;
    protpush(&val);
    nspush();
    nssetcur(rootns());
    for (;;) {
        // A value.
        skipws();
        char32_t c = peek();
        if (atend()) jsonerror(JM_END);
        bool number = c == U'-' || (c >= U'0' && c <= U'9');
        if (!number && numtop) flushnums(&s, s.top - 1);
        if (c == U'"') {
            jsonstring(&val.pocket, wide);
            if (matrix) jsonrow(&m, &s, &val.pocket, 4);
        } else if (c == U'[') {
            rd.pos++;
            skipws();
            slotrelease(&val.pocket);
            val.pocket = si_ref(rootarea[RW_ZILDE]);
            if (matrix) jsonrow(&m, &s, &val.pocket, 2);
            if (peek() == U']') {
                rd.pos++;
            } else {
                slotrelease(&val.pocket);
                stackpush(&s, U'[');
                if (!matrix) {
                    W* v = getarray(ET_NESTED, 1, 32);
                    pshape(v)[0] = 32;
                    *stackitem(&s.cont, s.top - 1) = A(v);
                }
                continue;
            }
        } else if (c == U'{') {
            rd.pos++;
            if (matrix) {
                slotrelease(&val.pocket);
                val.pocket = si_ref(rootarea[RW_ZILDE]);
                jsonrow(&m, &s, &val.pocket, 1);
                slotrelease(&val.pocket);
                stackpush(&s, U'{');
            } else {
                openobject(&s);
            }
            skipws();
            if (peek() != U'}') {
                membername(&s, matrix);
                continue;
            }
            rd.pos++;
            s.top--;
            if (!matrix) {
                nspop();
                slotrelease(&val.pocket);
                val.pocket = *stackitem(&s.cont, s.top);
                *stackitem(&s.cont, s.top) = 0;
            }
        } else if (c == U't') {
            jsonliteral(&val.pocket, U"true", lits.lit[0].pocket);
            if (matrix) jsonrow(&m, &s, &val.pocket, 6);
        } else if (c == U'f') {
            jsonliteral(&val.pocket, U"false", lits.lit[1].pocket);
            if (matrix) jsonrow(&m, &s, &val.pocket, 6);
        } else if (c == U'n') {
            jsonliteral(&val.pocket, U"null", lits.lit[2].pocket);
            if (matrix) jsonrow(&m, &s, &val.pocket, 5);
        } else if (number && !matrix && s.top && opens[s.top - 1] == U'[') {
            double x = jsonnumval();
            growbuffer(nums, numcap, numtop + 1, numtop + 1024);
            nums[numtop++] = x;
        } else {
            jsonnumber(&val.pocket);
            if (matrix) jsonrow(&m, &s, &val.pocket, 3);
        }
        // The value is complete: it goes into the containers it closes.
        bool more = false;
        while (s.top && !more) {
            UW t = s.top - 1;
            if (opens[t] == U'[') {
                if (matrix) slotrelease(&val.pocket);
                else if (val.pocket) additem(&s, t, &val.pocket);
                skipws();
                if (peek() == U']') {
                    rd.pos++;
                    s.top--;
                    if (matrix) continue;
                    if (!counts[t]) {
                        // numbers only: one simple vector
                        W* v = vectorof(ET_FLOAT, nums, numtop);
                        numtop = 0;
                        squeeze_array(v);
                        val.pocket = A(v);
                        dropword(stackitem(&s.cont, t));
                        continue;
                    }
                    if (numtop) flushnums(&s, t);
                    W* slot = stackitem(&s.cont, t);
                    val.pocket = *slot;
                    *slot = 0;
                    truncarray(P(val.pocket), counts[t]);
                    pocketsimplify(&val.pocket);
                } else if (peek() == U',') {
                    rd.pos++;
                    more = true;
                } else {
                    badat(JM_ARRAY);
                }
            } else {
                if (matrix) {
                    slotrelease(&val.pocket);
                } else {
                    W* node = find_symbol_arr(sym_insert, P(*stackitem(&s.names, t)));
                    W v = val.pocket;
                    val.pocket = 0;
                    W* ns = isref(v) && !isarray(P(v)) ? nsderef(P(v)) : nullptr;
                    symset(node, v, ns && isnamespace(ns) ? NC_NS : NC_VAR);
                }
                skipws();
                if (peek() == U'}') {
                    rd.pos++;
                    s.top--;
                    if (matrix) continue;
                    nspop();
                    val.pocket = *stackitem(&s.cont, t);
                    *stackitem(&s.cont, t) = 0;
                } else if (peek() == U',') {
                    rd.pos++;
                    membername(&s, matrix);
                    more = true;
                } else {
                    badat(JM_OBJECT);
                }
            }
        }
        if (!more) break;
    }
    skipws();
    if (!atend()) {
        rd.pos++;
        jsonerror(JM_EXPECTEND);
    }
    nspop();
    if (matrix) {
        jsonrows(&m, result);
    } else {
        slotrelease(result);
        *result = val.pocket;
        val.pocket = 0;
    }
    protdrop(&val);
    protdrop(&m.cells);
    protdrop(&s.names);
    protdrop(&s.cont);
    prot_cutback(&lits.lit[2]);
}

// ---- export -----------------------------------------------------------------------------------

char32_t* out;
UW outcap, outlen;
int32_t pretty;

void putc32(char32_t c) {
    growbuffer(out, outcap, outlen + 1, outlen + 128);
    out[outlen++] = c;
}
void puts8(const char* s) {
    while (*s) putc32(char32_t(static_cast<unsigned char>(*s++)));
}

void newline(UW depth) {
    if (!pretty) return;
    putc32(13);
    UW n = depth > 20 ? 20 : depth;
    for (UW i = 0; i < 2 * n; i++) putc32(U' ');
}

void putchar32(char32_t c) {
    switch (c) {
    case 8: puts8("\\b"); return;
    case 9: puts8("\\t"); return;
    case 10: puts8("\\n"); return;
    case 12: puts8("\\f"); return;
    case 13: puts8("\\r"); return;
    case U'"': puts8("\\\""); return;
    case U'\\': puts8("\\\\"); return;
    default:
        if (c < 32) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04X", unsigned(c));
            puts8(b);
        } else {
            putc32(c);
        }
    }
}

void putnum(double x) {
    if (x == 0) x = 0;
    int32_t decpt, sign;
    char* end;
    char* d = dbldigits(x, 4, 16, &decpt, &sign, &end);
    // no trailing zeros
    while (end > d + 1 && end[-1] == '0') end--;
    int32_t n = int32_t(end - d);
    if (sign) putc32(U'-');
    if (decpt >= -2 && decpt <= 16) {
        if (decpt <= 0) {
            putc32(U'0');
            putc32(U'.');
            for (int32_t i = 0; i < -decpt; i++) putc32(U'0');
            for (int32_t i = 0; i < n; i++) putc32(char32_t(d[i]));
        } else {
            for (int32_t i = 0; i < decpt; i++) putc32(i < n ? char32_t(d[i]) : U'0');
            if (n > decpt) {
                putc32(U'.');
                for (int32_t i = decpt; i < n; i++) putc32(char32_t(d[i]));
            }
        }
        return;
    }
    putc32(char32_t(d[0]));
    if (n > 1) {
        putc32(U'.');
        for (int32_t i = 1; i < n; i++) putc32(char32_t(d[i]));
    }
    char b[16];
    std::snprintf(b, sizeof b, "E%d", int(decpt - 1));
    puts8(b);
}

// The characters of a simple character array (scalar or vector).
void putchars(W* p, bool quoted) {
    UW n = pocketcount(p);
    static char32_t* t;
    static UW tcap;
    growbuffer(t, tcap, n + 1);
    arrtostr32(p, t, n);
    if (quoted) putc32(U'"');
    for (UW i = 0; i < n; i++) putchar32(t[i]);
    if (quoted) putc32(U'"');
}

// Item classes of the writer.
enum JsonClass : int {
    JC_CANNOT = 0, JC_SKIP = 1, JC_NUMBER = 2, JC_STRING = 3, JC_TRUE = 4, JC_FALSE = 5, JC_NULL = 6,
    JC_ARRAY = 7, JC_NUMBERS = 8, JC_OBJECT = 9, JC_RAW = 11,
};

bool ischars(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

// The class of the item in slot (matching may move it: it is read again).
int classify(W* slot, JsonLiterals* l) {
    if (!isref(*slot)) return JC_CANNOT;
    if (arrmatch(*slot, l->lit[2].pocket)) return JC_NULL;
    W* p = P(*slot);
    if (pkind(p) == PK_SIMPLE) {
        bool chars = typeinfo[ptype(p)].flags & TF_CHAR;
        if (prank(p) == 0) return chars ? JC_STRING : JC_NUMBER;
        if (prank(p) == 1) return chars ? JC_STRING : JC_NUMBERS;
        return JC_CANNOT;
    }
    if (pkind(p) == PK_NESTED) {
        if (prank(p) == 1) return JC_ARRAY;
        if (prank(p) != 0) return JC_CANNOT;
        W item = static_cast<W*>(pdata(p))[0];
        if (!isref(item) || !ischars(P(item)) || prank(P(item)) > 1) return JC_CANNOT;
        if (arrmatch(*slot, l->lit[0].pocket)) return JC_TRUE;
        if (arrmatch(*slot, l->lit[1].pocket)) return JC_FALSE;
        return JC_RAW;
    }
    W* ns = nsderef(p);
    if (ns && isnamespace(ns) && !(ns[NS_FLAGS] & ~W(0x806))) return JC_OBJECT;
    return JC_CANNOT;
}

// One open container of the walk: an array and the next index, or a
// namespace and the member written last.
struct JsonWalk {
    ProtectedLocal conts;   // the containers (namespaces as themselves)
    ProtectedLocal marks;   // arrays: unused; namespaces: the last member's node
    UW top;
};
UW* indexes;
UW indexcap;

[[noreturn]] void cannotconvert(JsonWalk* w) {
    // The path of the item: positions in brackets, member names after ".".
    static char16_t path[4096];
    UW n = 0;
    int io = curio();
    for (UW i = 0; i < w->top && n < 4000; i++) {
        W c = *stackitem(&w->conts, i);
        if (pkind(P(c)) == PK_NESTED) {
            char b[32];
            int k = std::snprintf(b, sizeof b, "[%llu]", static_cast<unsigned long long>(indexes[i] - 1 + UW(io)));
            for (int j = 0; j < k; j++) path[n++] = char16_t(b[j]);
        } else {
            W node = *stackitem(&w->marks, i);
            if (!isref(node)) continue;
            if (n) path[n++] = u'.';
            const char16_t* s = symname(P(node));
            UW len = symnamelen(P(node));
            for (UW j = 0; j < len && n < 4000; j++) path[n++] = s[j];
        }
    }
    path[n] = 0;
    static char16_t text[4200];
    const char16_t* what = u"the right argument";
    if (n) {
        static const char16_t pre[] = u"item ", post[] = u" of the right argument";
        UW k = 0;
        for (const char16_t* s = pre; *s; s++) text[k++] = *s;
        for (UW j = 0; j < n; j++) text[k++] = path[j];
        for (const char16_t* s = post; *s; s++) text[k++] = *s;
        text[k] = 0;
        what = text;
    }
    aplerror(ERR_DOMAIN, JM_CANNOT, 0, "json", 20, what, io);
}

void jsonwrite(W* value, W null) {
    JsonLiterals lits;
    makeliterals(&lits, null);
    outlen = 0;
    JsonWalk w;
    stacksinit(&w.conts, &w.marks);
    w.top = 0;
    ProtectedLocal item;
    protpush(&item, si_ref(*value));
    for (;;) {
        // Write the item; a container opens and is walked.
        bool inside = w.top > 0;
        int c = classify(&item.pocket, &lits);
        if (inside) {
            UW t = w.top - 1;
            bool first = indexes[t] == 1;
            if (!first) putc32(U',');
            newline(w.top);
            W cont = *stackitem(&w.conts, t);
            if (pkind(P(cont)) != PK_NESTED) {
                ProtectedLocal name;
                protpush(&name, A(mknamestr(P(*stackitem(&w.marks, t)))));
                if (pocketcount(P(name.pocket))) jsondemangle(&name.pocket, pocketcount(P(name.pocket)));
                putchars(P(name.pocket), true);
                protdrop(&name);
                putc32(U':');
                if (pretty) putc32(U' ');
            }
        }
        W v = item.pocket;
        switch (c) {
        case JC_CANNOT: cannotconvert(&w);
        case JC_NUMBER: {
            AccCursor cur;
            acc_openas(&cur, &item.pocket, ET_FLOAT);
            putnum(cur.value.d);
            break;
        }
        case JC_STRING: putchars(P(v), true); break;
        case JC_TRUE: puts8("true"); break;
        case JC_FALSE: puts8("false"); break;
        case JC_NULL: puts8("null"); break;
        case JC_RAW: putchars(P(static_cast<W*>(pdata(P(v)))[0]), false); break;
        case JC_NUMBERS: {
            putc32(U'[');
            AccCursor cur;
            acc_openas(&cur, &item.pocket, ET_FLOAT);
            UW n = pocketcount(P(v));
            for (UW i = 0; i < n; i++) {
                acc_step(&cur);
                if (i) putc32(U',');
                newline(w.top + 1);
                putnum(cur.value.d);
            }
            newline(w.top);
            putc32(U']');
            break;
        }
        case JC_ARRAY:
        case JC_OBJECT: {
            W* ns = c == JC_OBJECT ? nsderef(P(v)) : nullptr;
            if (ns) {
                bool seen = ns == curns();
                for (UW i = 0; i < w.top && !seen; i++) seen = nsderef(P(*stackitem(&w.conts, i))) == ns;
                if (seen) aplerror(ERR_DOMAIN, JM_CIRCULAR, 0, "json", 21);
            }
            putc32(c == JC_OBJECT ? U'{' : U'[');
            UW cap = pocketcount(P(w.conts.pocket));
            if (w.top == cap) {
                growvector(&w.conts.pocket, cap);
                growvector(&w.marks.pocket, cap);
            }
            *stackitem(&w.conts, w.top) = si_ref(ns ? A(ns) : v);
            growbuffer(indexes, indexcap, w.top + 1, w.top + 32);
            indexes[w.top] = 0;
            w.top++;
            break;
        }
        default: break;
        }
        slotrelease(&item.pocket);
        // The next item: the next of the innermost container, closing those done.
        while (w.top) {
            UW t = w.top - 1;
            W cont = *stackitem(&w.conts, t);
            W* p = P(cont);
            W next = 0;
            if (pkind(p) == PK_NESTED) {
                if (indexes[t] < pocketcount(p)) next = si_ref(static_cast<W*>(pdata(p))[indexes[t]++]);
            } else {
                // members in name order: defined variables and namespaces
                W* node = isref(*stackitem(&w.marks, t)) ? P(*stackitem(&w.marks, t)) : nullptr;
                for (;;) {
                    node = symnext_in(P(p[NS_TREE]), node);
                    if (!node) break;
                    uint32_t k = symclass(node);
                    if (k == NC_VAR || k == NC_NS) break;
                    W val = symget(node);
                    if (k != 0 && isref(val)) break;   // functions and the like cannot be written
                }
                W* slot = stackitem(&w.marks, t);
                dropword(slot);
                if (node) {
                    *slot = si_ref(A(node));
                    indexes[t]++;
                    next = si_ref(symget(node));
                    if (!isref(next)) cannotconvert(&w);
                }
            }
            if (next) {
                item.pocket = next;
                break;
            }
            // The container is done.
            bool array = pkind(p) == PK_NESTED;
            bool empty = indexes[t] == 0;
            W* slot = stackitem(&w.conts, t);
            dropword(slot);
            dropword(stackitem(&w.marks, t));
            w.top--;
            if (!empty) newline(w.top);
            else if (array && pretty) newline(w.top);
            putc32(array ? U']' : U'}');
        }
        if (!w.top && !item.pocket) break;
    }
    protdrop(&item);
    protdrop(&w.marks);
    protdrop(&w.conts);
    prot_cutback(&lits.lit[2]);
}

// ---- export from the matrix form ---------------------------------------------------------------

enum : int32_t {
    JM_MATRIX = 663, JM_LEVEL, JM_LEVEL0, JM_NONZERO, JM_INCREMENT, JM_BADINCREMENT, JM_NAME, JM_NONAME,
    JM_TYPEINT, JM_TYPE, JM_VALUE,
};

// The containers open in a matrix: the state before each and the level of
// the row that opened it.
struct JsonOpen {
    int32_t k, level;
};
JsonOpen* mopen;
UW mopencap, mopentop;

[[noreturn]] void jsonrowerror(uint32_t en, int32_t msg, UW row) {
    char16_t suffix[40];
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, " in row %llu", static_cast<unsigned long long>(row + UW(curio())));
    for (int i = 0; i <= n; i++) suffix[i] = char16_t(buf[i]);
    aplerror(en, msg, 0, "json", 50, static_cast<const char16_t*>(suffix));
}

// A level or type cell: a simple numeric scalar holding a whole 32-bit number.
int32_t jsonrowint(W cell, int32_t msg, UW row) {
    W* p = isref(cell) ? P(cell) : nullptr;
    if (!p || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || prank(p) != 0 ||
        ptype(p) == ET_CMPX)
        jsonrowerror(ERR_DOMAIN, msg, row);
    double x = pock_realat(p, 0, 0.5);
    if (!(x == std::floor(x)) || x < -2147483648.0 || x > 2147483647.0) jsonrowerror(ERR_DOMAIN, msg, row);
    return int32_t(x);
}

// Close the containers opened at the given level or deeper; the state of the
// container then current.
int32_t jsonclose(int32_t k, int32_t depth) {
    while (mopentop && mopen[mopentop - 1].level >= depth) {
        JsonOpen o = mopen[--mopentop];
        newline(UW(o.level));
        putc32(k == 123 || k == -123 ? U'}' : U']');
        k = o.k;
    }
    return k;
}

bool emptychars(W* p) { return ischars(p) && prank(p) == 1 && pocketcount(p) == 0; }

void jsonwritematrix(W* slot, JsonLiterals* l) {
    W* a = P(*slot);
    if (!isarray(a) || prank(a) != 2) aplerror(ERR_RANK, JM_MATRIX, 0, "json", 51, u"");
    if (ptype(a) != ET_NESTED) aplerror(ERR_DOMAIN, JM_MATRIX, 0, "json", 52, u"");
    if (pshape(a)[1] != 4) aplerror(ERR_LENGTH, JM_MATRIX, 0, "json", 53, u"");
    UW rows = pshape(a)[0];
    mopentop = 0;
    int32_t k = 0, prev = -1;
    ProtectedLocal cell;
    protpush(&cell);
    // the cell c of row r (the matrix may move while the row is written)
    auto at = [&](UW r, int c) { return static_cast<W*>(pdata(P(*slot)))[4 * r + UW(c)]; };
    for (UW r = 0; r < rows; r++) {
        int32_t level = jsonrowint(at(r, 0), JM_LEVEL, r);
        if (level < 0) jsonrowerror(ERR_DOMAIN, JM_LEVEL, r);
        if (r == 0 && level != 0) jsonrowerror(ERR_DOMAIN, JM_LEVEL0, r);
        if (r > 0 && level == 0) jsonrowerror(ERR_DOMAIN, JM_NONZERO, r);
        if (level - prev > 1) jsonrowerror(ERR_DOMAIN, JM_INCREMENT, r);
        k = jsonclose(k, level);
        if (r > 0 && level > prev && k <= 0) jsonrowerror(ERR_DOMAIN, JM_BADINCREMENT, r);
        if (k > 0) k = -k;
        else if (k < 0) putc32(U',');
        if (k) newline(UW(level));
        W* name = P(at(r, 1));
        if (k == -123) {
            if (!isarray(name) || !ischars(name) || prank(name) > 1) jsonrowerror(ERR_DOMAIN, JM_NAME, r);
            slotrelease(&cell.pocket);
            cell.pocket = si_ref(A(name));
            UW n = pocketcount(name);
            if (n) jsondemangle(&cell.pocket, n);
            putchars(P(cell.pocket), true);
            putc32(U':');
            if (pretty) putc32(U' ');
        } else if (!isarray(name) || !emptychars(name)) {
            jsonrowerror(ERR_DOMAIN, JM_NONAME, r);
        }
        int32_t type = jsonrowint(at(r, 3), JM_TYPEINT, r);
        if (type < 1 || type > 7) jsonrowerror(ERR_DOMAIN, JM_TYPE, r);
        slotrelease(&cell.pocket);
        cell.pocket = si_ref(at(r, 2));
        W* v = P(cell.pocket);
        bool simple = isarray(v) && pkind(v) == PK_SIMPLE;
        bool fits;
        switch (type) {
        case 1:
        case 2: fits = isarray(v) && prank(v) >= 1 && pocketcount(v) == 0; break;
        case 3: fits = simple && prank(v) == 0 && (typeinfo[ptype(v)].flags & TF_NUMERIC); break;
        case 4: fits = simple && prank(v) <= 1 && ischars(v); break;
        case 5: fits = arrmatch(cell.pocket, l->lit[2].pocket); break;
        case 6: fits = arrmatch(cell.pocket, l->lit[0].pocket) || arrmatch(cell.pocket, l->lit[1].pocket); break;
        default: {
            W item = isarray(v) && pkind(v) == PK_NESTED && prank(v) == 0 ? static_cast<W*>(pdata(v))[0] : 0;
            fits = isref(item) && isarray(P(item)) && ischars(P(item)) && prank(P(item)) <= 1;
        }
        }
        if (!fits) jsonrowerror(ERR_DOMAIN, JM_VALUE, r);
        v = P(cell.pocket);
        switch (type) {
        case 1:
        case 2:
            growbuffer(mopen, mopencap, mopentop + 1, mopentop + 32);
            mopen[mopentop++] = JsonOpen{k, level};
            putc32(type == 1 ? U'{' : U'[');
            k = type == 1 ? 123 : 91;
            break;
        case 3: {
            AccCursor cur;
            acc_openas(&cur, &cell.pocket, ET_FLOAT);
            cell.data = cell.cursor = 0;   // cur ends with this block
            putnum(cur.value.d);
            break;
        }
        case 4: putchars(v, true); break;
        case 5: puts8("null"); break;
        case 6: puts8(arrmatch(cell.pocket, l->lit[0].pocket) ? "true" : "false"); break;
        default: putchars(P(static_cast<W*>(pdata(v))[0]), false);
        }
        prev = level;
    }
    jsonclose(k, 0);
    protdrop(&cell);
}

void jsonexportmatrix(W* value, W null) {
    JsonLiterals lits;
    makeliterals(&lits, null);
    outlen = 0;
    jsonwritematrix(value, &lits);
    prot_cutback(&lits.lit[2]);
}

// ---- the system function ---------------------------------------------------------------------

// The n characters of a simple character array as code points: Unicode
// widths by a plain loop, ⎕AV characters through the reader.
template <class T>
void widen(const void* s, char32_t* d, UW n) {
    const T* t = static_cast<const T*>(s);
    for (UW i = 0; i < n; i++) d[i] = t[i];
}

void widenchars(W* p, char32_t* d, UW n) {
    switch (ptype(p)) {
    case ET_WCHAR8: widen<uint8_t>(pdata(p), d, n); break;
    case ET_WCHAR16: widen<char16_t>(pdata(p), d, n); break;
    case ET_WCHAR32: widen<char32_t>(pdata(p), d, n); break;
    default: arrtostr32(p, d, n);
    }
}


struct JsonOptions {
    int32_t format;   // 0 value form, 1 matrix form
    int32_t pretty;
    ProtectedLocal null;
};

void jsonoption(int32_t id, W* value, void* data) {
    auto* o = static_cast<JsonOptions*>(data);
    W* v = isref(*value) ? P(*value) : nullptr;
    switch (id) {
    case 0:
    case 1: {
        if (!v || !ischars(v)) aplerror(ERR_DOMAIN, MSG_BADOPTION, 0, "json", 30);
        if (prank(v) != 0) aplerror(ERR_RANK, MSG_BADOPTION, 0, "json", 31);
        char32_t t[2];
        arrtostr32(v, t, 1);
        char32_t c = t[0];
        if (c != U'D' && c != U'M') aplerror(ERR_DOMAIN, MSG_BADOPTION, 0, "json", 32);
        o->format = c == U'M';
        break;
    }
    case 2: {
        int32_t n = v && pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC) && pocketcount(v) == 1
                        ? pock_intat(v, 0, -1) : -1;
        if (n != 0 && n != 1) aplerror(ERR_DOMAIN, MSG_BADOPTION, 0, "json", 33);
        o->pretty = n == 0;
        break;
    }
    case 3: {
        ProtectedLocal t;
        protpush(&t, enclosedtext(U"null"));
        bool ok = arrmatch(*value, t.pocket) || (isref(*value) && !isarray(P(*value)) && nsflag100(*value));
        protdrop(&t);
        if (!ok) aplerror(ERR_DOMAIN, MSG_BADOPTION, 0, "json", 34);
        slotrelease(&o->null.pocket);
        o->null.pocket = si_ref(*value);
        break;
    }
    default: break;
    }
}

}  // namespace

void quadjson() {
    W l = reg(REG_LEFT).pocket;
    W r = reg(REG_RIGHT).pocket;
    int exporting;
    if (isref(l)) {
        if (!isarray(P(l)) || prank(P(l)) != 0) aplerror(ERR_RANK, MSG_BADLEFT, 0, "json", 40);
        AccCursor c;
        acc_open(&c, &reg(REG_LEFT).pocket, JM_BADLEFT);
        acc_as(&c, &reg(REG_LEFT).pocket, ET_BOOL, JM_BADLEFT);
        exporting = c.value.b[0];
        reg(REG_LEFT).cursor = reg(REG_LEFT).data = 0;
    } else {
        exporting = !(isref(r) && pkind(P(r)) == PK_SIMPLE && (typeinfo[ptype(P(r))].flags & TF_CHAR));
    }
    static const char32_t fmt[] = U"Format", compact[] = U"Compact", nul[] = U"Null";
    static const OptionRow table[] = {optrow(1, fmt), optrow(2, compact), optrow(3, nul), OPTEND};
    JsonOptions o{0, 0, {}};
    protpush(&o.null);
    variantopts(sitop(), table, 1, jsonoption, &o);
    r = reg(REG_RIGHT).pocket;   // the options may have moved it
    if (exporting) {
        ProtectedLocal v;
        protpush(&v, r);
        reg(REG_RIGHT).pocket = 0;
        pretty = o.pretty;
        if (o.format) jsonexportmatrix(&v.pocket, o.null.pocket);
        else jsonwrite(&v.pocket, o.null.pocket);
        protdrop(&v);
        W* z = vectorof(ET_WCHAR32, out, outlen);
        squeeze_array(z);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(z);
    } else {
        W* p = isref(r) ? P(r) : nullptr;
        if (!p || !isarray(p)) aplerror(ERR_DOMAIN, MSG_BADRIGHT, 0, "json", 41);
        if (prank(p) > 2) aplerror(ERR_RANK, MSG_BADRIGHT, 0, "json", 42);
        UW n = pocketcount(p);
        UW cols = prank(p) == 2 ? pshape(p)[1] : n;
        UW rows = prank(p) == 2 ? pshape(p)[0] : 1;
        if (n && !ischars(p)) aplerror(ERR_DOMAIN, MSG_BADRIGHT, 0, "json", 43);
        // The characters, a carriage return after each row of a matrix.
        UW total = prank(p) == 2 && n ? n + rows : n;
        growbuffer(textbuf, textcap, n + 1);
        if (n) widenchars(p, textbuf, n);
        if (total != n) {
            static char32_t* rows32;
            static UW rowscap;
            growbuffer(rows32, rowscap, total + 1);
            UW k = 0;
            for (UW i = 0; i < rows; i++) {
                for (UW j = 0; j < cols; j++) rows32[k++] = textbuf[i * cols + j];
                rows32[k++] = 13;
            }
            rd.text = rows32;
        } else {
            rd.text = textbuf;
        }
        rd.length = total;
        rd.pos = 0;
        jsontext(&reg(REG_RESULT).pocket, o.null.pocket, 0, o.format);
    }
    protdrop(&o.null);
}
