// ⎕R and ⎕S: search the blocks of a text (its lines, or the whole document)
// for regular expressions, and replace each match or report it.
#include "format/qrx.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "exec/apply.h"
#include "exec/parse.h"
#include "exec/resultwanted.h"
#include "exec/runnow.h"
#include "files/qnfiles.h"
#include "format/casemap.h"
#include "format/rxlib.h"
#include "format/textfile.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "operators/variant.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

namespace {

enum : int32_t {
    MSG_OOM = 3,
    MSG_NORESULT = 22,     // "No result was provided when the context expected one"
    MSG_ESCAPE = 312,      // "Invalid escape sequence in transformation string"
    MSG_COMPILE = 313,     // "Regular expression %d (indexed from 0), offset %d: %ls"
    MSG_BADVALUE = 315,    // "Option '%ls': invalid value"
    MSG_SEARCHONLY = 316,  // "Option '%ls': only allowed with search"
    MSG_REPLONLY = 317,    // "Option '%ls': only allowed with replace"
    MSG_LINEMODE = 318,    // "Option '%ls': not allowed in line mode"
    MSG_FATAL = 319,       // "PCRE library fatal code %d"
    MSG_BADNAME = 320,     // "'%ls': invalid subpattern name"
    MSG_TOOLONG = 321,     // "Text too long"
    MSG_INTIE = 322,       // "Input stream not tied"
    MSG_OUTTIE = 323,      // "Output stream not tied"
    MSG_INSTREAM = 324,    // "Input stream error"
    MSG_NOSTREAM = 325,    // "Output array cannot be written to a stream"
    MSG_PATTERNS = 326,    // "Invalid regular expression format"
    MSG_XFORMAT = 327,     // "Invalid transformation format"
    MSG_OUTDEST = 328,     // "Invalid output destination"
    MSG_INSOURCE = 329,    // "Invalid input source"
    MSG_UNTERMINATED = 335,
    MSG_OUTXLATE = 333,    // "Output stream translation error"
    MSG_SUBRANGE = 336,    // "Subpattern reference out of range in transformation string"
    MSG_NUMERIC = 337,     // "Invalid numeric in transformation string"
    MSG_NAMEEXPECTED = 338,
    MSG_NAMEINVALID = 339,
    MSG_INXLATE = 340,     // "Invalid character in input stream"
    MSG_TOOMANY = 341,     // "Too many regular expressions"
    MSG_SUBPATTERNS = 343, // "Too many subpatterns"
    MSG_FNVALUE = 344,     // "Transformation function should return a value"
    MSG_FNCHARS = 345,     // "Transformation function should return a character vector"
    MSG_OPTIMISE = 346,    // "Cannot optimise: %ls"
    MSG_HEX = 348,         // "Invalid hexadecimal codepoint"
};
constexpr uint32_t ERR_TRANSLATION = 92;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "qrx", line); }
[[noreturn]] void failtext(uint32_t en, int32_t msg, const char16_t* text, int line) {
    aplerror(en, msg, 0, "qrx", line, text);
}

// ---- native byte buffers --------------------------------------------------------------------------
struct Bytes {
    char* d;
    size_t n, cap;
};
// Room for n more bytes and the terminating NUL.
void reserve(Bytes* b, size_t n) {
    if (b->n + n + 1 <= b->cap) return;
    size_t cap = b->cap ? b->cap : 64;
    while (cap < b->n + n + 1) cap *= 2;
    char* d = static_cast<char*>(std::realloc(b->d, cap));
    if (!d) fail(ERR_LIMIT, MSG_OOM, __LINE__);
    b->d = d, b->cap = cap;
}
void addbytes(Bytes* b, const char* s, size_t n) {
    reserve(b, n);
    std::memcpy(b->d + b->n, s, n);
    b->n += n;
    b->d[b->n] = 0;
}
void addchar(Bytes* b, uint32_t c) {
    reserve(b, 6);   // the longest form utf8_put writes
    int k = utf8_put(c, reinterpret_cast<uint8_t*>(b->d + b->n));
    if (k < 0) fail(ERR_INTERNAL, 331, __LINE__);
    b->n += size_t(k);
    b->d[b->n] = 0;
}
// 16 characters as bytes into d when all are ASCII (true), else nothing.
bool ascii16(const uint32_t* s, uint8_t* d) {
    const __m128i* v = reinterpret_cast<const __m128i*>(s);
    __m128i a = _mm_loadu_si128(v), b = _mm_loadu_si128(v + 1), c = _mm_loadu_si128(v + 2),
            e = _mm_loadu_si128(v + 3);
    __m128i high = _mm_srli_epi32(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e)), 7);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xFFFF) return false;
    __m128i w = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), w);
    return true;
}

// n characters as UTF-8, ASCII 16 or one at a time without the general encoder.
void addchars(Bytes* b, const uint32_t* s, size_t n) {
    reserve(b, 6 * n);   // the longest form utf8_put writes
    uint8_t* d = reinterpret_cast<uint8_t*>(b->d + b->n);
    for (size_t i = 0; i < n; i++) {
        if (i + 16 <= n && ascii16(s + i, d)) {
            d += 16;
            i += 15;
            continue;
        }
        uint32_t c = s[i];
        if (c < 0x80) {
            *d++ = uint8_t(c);
            continue;
        }
        int k = utf8_put(c, d);
        if (k < 0) fail(ERR_INTERNAL, 331, __LINE__);
        d += k;
    }
    b->n = size_t(reinterpret_cast<char*>(d) - b->d);
    b->d[b->n] = 0;
}
// The characters of a character array as UTF-8; a NUL as "\x{0}" when escaping.
void addarray(Bytes* b, W* a, bool escapenul) {
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        uint32_t c = charat(a, i);
        if (!c && escapenul) addbytes(b, "\\x{0}", 5);
        else addchar(b, c);
    }
}

// The clean-up of a buffer in a native frame.
void freebytes(void* d) { std::free(static_cast<Bytes*>(d)->d); }

// ---- the pattern cache ------------------------------------------------------------------------------
// Compiled patterns by text and options, most recently used first.  An entry
// in use by a run (a transformation function may run ⎕R itself) outlives
// its eviction until the run lets it go.
struct Entry {
    char* text;
    size_t len;
    uint32_t options;
    RxCode* code;
    int uses;
    bool cached;
};
constexpr int CACHESIZE = 16;
Entry* cache[CACHESIZE];

void entrydone(Entry* e) {
    if (--e->uses > 0 || e->cached) return;
    rx_free(e->code);
    std::free(e->text);
    std::free(e);
}
void uncache(Entry* e) {
    e->cached = false;
    e->uses++;
    entrydone(e);
}

// ---- the run ---------------------------------------------------------------------------------------
// A compiled transformation string: a sequence of pieces.
enum PieceKind : uint8_t { PK_TEXT, PK_GROUP, PK_NAMED, PK_BLOCK };
struct Piece {
    PieceKind kind;
    uint8_t kase;     // 1 upper case, 2 lower case, 0 as it is
    int32_t n;        // group number
    size_t at, len;   // text or name: bytes in the string's text
};
struct Xform {
    Piece* pieces;
    size_t n, cap;
    Bytes text;
};

struct Call;
struct Qrx {
    ErrorCleanup clean;
    bool replace;
    // options
    int32_t mode;   // 'L', 'D' or 'M'
    bool dotall, ic, greedy, om, neol, ucp;
    int32_t eol, ml, resulttext, optimise;
    int32_t inenc, outenc;   // the files' encodings (TextEncoding codes)
    // native files: the output tie (0 none), the encoding the input came in
    // (the mark flag when it began with one), the output's coder
    int64_t outtie;
    int32_t inused;
    int32_t intie;     // the input's tie (0 none) and where its reading began
    int64_t instart;
    const EncodingRow* outrow;
    // patterns and transformations
    Entry** pats;
    int np;
    int kind;   // 0 strings, 1 codes, 2 function
    Xform* xs;
    int nx;
    uint8_t codes[64];
    int ncodes;
    bool coderank;
    // the input as one stream, blocks cut from it
    uint32_t* in;
    size_t nin, incap;   // characters, and the buffer's bytes
    // or, with no stream, the right argument itself: 1-byte ASCII text, read
    // where it lies and taken into the block's buffer as its UTF-8
    bool narrow;
    // the block: where it starts in the stream and its characters, its
    // UTF-8, and where byte offsets were last counted as characters
    size_t blockat, blockchars;
    Bytes block;
    size_t memobyte, memochar;
    bool checked;   // the block passed the library's UTF-8 check: later searches skip it
    int32_t blockno;
    // output of ⎕R
    Bytes out;
    // per pattern: next match (ov pairs), count, whether exhausted, empty match start
    int* ov;
    int* rc;
    int64_t* emptyat;
    // result items of ⎕S: count in use
    UW nitems;
    // the literal path: the patterns' characters one after another, pattern p
    // from lits[litat[p]] to lits[litat[p + 1]]
    uint32_t* lits;
    size_t* litat;
    int nlit;
    // the literal path's output: ⎕R's text, or the values of one ⎕S code,
    // nlout elements of outwidth bytes
    uint8_t* lout;
    size_t nlout, caplout;
    int outwidth;
    uint32_t outmax;   // the largest code value in lout
    // ⎕R's output lines as the literal path found them (cuts), when no
    // replacement holds a line ending: then the output's line endings are
    // the input's
    UW ncuts;
    bool cutsknown;
    // where the run is, so that a waiting call of the transformation function
    // can be written into the run's frame and resumed from there: the next
    // block's start and the current one's ending, the search position, the
    // copied-up-to offset, the match counter, and the match being transformed
    size_t pos, endlen, s, copied;
    int64_t count;
    int best;
    size_t m, e;
    bool lines;    // the input was lines (or a file)
    bool wanted;   // the caller uses the result
    W depth;       // the run's frame, counted from the bottom of the state indicator
    W* items;      // the slot of ⎕S's result items
    Call* call;
};

constexpr int OVPAIRS = 64;

// Room kept between runs for the two large buffers, the input stream and the
// block's UTF-8: a run of a large text then writes into pages it already has
// instead of fresh ones, which cost more than the copy.  One buffer of each
// (the largest up to a limit) waits; a nested run takes what is free.
enum { ROOM_IN, ROOM_BLOCK, ROOM_OUT };
constexpr size_t ROOMLIMIT = size_t(1) << 28;
struct Room {
    void* d;
    size_t cap;
} rooms[3];

void* takeroom(int k, size_t bytes, size_t* cap) {
    Room& r = rooms[k];
    if (r.d && r.cap >= bytes) {
        void* d = r.d;
        *cap = r.cap;
        r = Room{};
        return d;
    }
    void* d = std::malloc(bytes ? bytes : 1);
    if (!d) fail(ERR_LIMIT, MSG_OOM, __LINE__);
    *cap = bytes;
    return d;
}
void giveroom(int k, void* d, size_t cap) {
    Room& r = rooms[k];
    if (!d) return;
    if (cap > ROOMLIMIT || (r.d && r.cap >= cap)) return std::free(d);
    std::free(r.d);
    r = Room{d, cap};
}

void freerun(void* d) {
    Qrx* q = static_cast<Qrx*>(d);
    for (int i = 0; i < q->np; i++)
        if (q->pats[i]) entrydone(q->pats[i]);
    std::free(q->pats);
    for (int i = 0; i < q->nx; i++) std::free(q->xs[i].pieces), std::free(q->xs[i].text.d);
    std::free(q->xs);
    giveroom(ROOM_IN, q->in, q->incap);
    giveroom(ROOM_BLOCK, q->block.d, q->block.cap);
    std::free(q->out.d);
    std::free(q->ov);
    std::free(q->rc);
    std::free(q->emptyat);
    std::free(q->lits);
    std::free(q->litat);
    giveroom(ROOM_OUT, q->lout, q->caplout);
    q->lits = nullptr, q->litat = nullptr, q->lout = nullptr;
    q->pats = nullptr, q->np = 0, q->xs = nullptr, q->nx = 0, q->in = nullptr;
    q->block.d = q->out.d = nullptr;
    q->ov = nullptr, q->rc = nullptr, q->emptyat = nullptr;
}
// An error ends the run and empties the cache.
// A run that fails leaves its input tie where the reading began, so that
// nothing of the file is passed over.
void abortrun(void* d) {
    Qrx* q = static_cast<Qrx*>(d);
    if (q->intie)
        if (NativeTie* t = ntie_lookup(q->intie)) ntie_seek(t, q->instart);
    freerun(d);
    qrx_cacheclear();
}

void* need(size_t bytes) {
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (!p) fail(ERR_LIMIT, MSG_OOM, __LINE__);
    return p;
}

// ---- options ------------------------------------------------------------------------------------------
const char16_t* const optname[] = {u"IC (implied)", u"Mode", u"DotAll", u"EOL", u"NEOL", u"ML", u"Greedy", u"IC",
                                   u"OM", u"InEnc", u"OutEnc", u"Enc", u"ResultText", u"Optimise", u"UCP"};

[[noreturn]] void badvalue(int32_t id, int line) { failtext(ERR_DOMAIN, MSG_BADVALUE, optname[id], line); }

// The value as one of names (index), or -1 when it is not a name.
int namevalue(W* v, const char* const* names) {
    if (!(pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR)) || prank(v) > 1) return -1;
    UW n = pocketcount(v);
    for (int k = 0; names[k]; k++) {
        UW i = 0;
        while (i < n && names[k][i] && charat(v, i) == uint32_t(static_cast<unsigned char>(names[k][i]))) i++;
        if (i == n && !names[k][i]) return k;
    }
    return -1;
}
int64_t numvalue(int32_t id, W* v, int64_t lo, int64_t hi) {
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC) || pocketcount(v) != 1 || prank(v) > 1)
        badvalue(id, __LINE__);
    double x = pock_realat(v, 0, 0.5);
    if (x != double(int64_t(x)) || x < double(lo) || x > double(hi)) badvalue(id, __LINE__);
    return int64_t(x);
}

void option(int32_t id, W* value, void* data) {
    Qrx* q = static_cast<Qrx*>(data);
    if (id == 8 && q->replace) failtext(ERR_DOMAIN, MSG_SEARCHONLY, optname[id], __LINE__);
    if (id == 12 && !q->replace) failtext(ERR_DOMAIN, MSG_REPLONLY, optname[id], __LINE__);
    W* v = isref(*value) ? P(*value) : nullptr;
    if (!v || !isarray(v)) badvalue(id, __LINE__);
    static const char* const modes[] = {"L", "D", "M", nullptr};
    static const char* const eols[] = {"CR", "LF", "CRLF", "VT", "NEL", "FF", "LS", "PS", nullptr};
    static const int32_t eolkinds[] = {2, 3, 4, 9, 5, 6, 7, 8};
    static const char* const texts[] = {"Simple", "Nested", "Implied", nullptr};
    switch (id) {
    case 0:
    case 7: q->ic = numvalue(id, v, 0, 1); break;
    case 1: {
        int k = namevalue(v, modes);
        if (k < 0) badvalue(id, __LINE__);
        q->mode = "LDM"[k];
        break;
    }
    case 2: q->dotall = numvalue(id, v, 0, 1); break;
    case 3: {
        int k = namevalue(v, eols);
        if (k < 0) badvalue(id, __LINE__);
        q->eol = eolkinds[k];
        break;
    }
    case 4: q->neol = numvalue(id, v, 0, 1); break;
    case 5: q->ml = int32_t(numvalue(id, v, -2147483647, 2147483647)); break;
    case 6: q->greedy = numvalue(id, v, 0, 1); break;
    case 8: q->om = numvalue(id, v, 0, 1); break;
    case 9:
    case 10:
    case 11: {
        int32_t e = parseencoding(value, true);
        if (id != 10 && e == TE_IMPLIED) badvalue(id, __LINE__);
        if (id != 9) q->outenc = e;
        if (id != 10) q->inenc = e & ~TE_MARK;
        break;
    }
    case 12: {
        int k = namevalue(v, texts);
        if (k < 0) badvalue(id, __LINE__);
        q->resulttext = k;
        break;
    }
    case 13: q->optimise = int32_t(numvalue(id, v, 0, 2)); break;
    case 14: q->ucp = numvalue(id, v, 0, 1); break;
    }
}

uint32_t rxoptions(const Qrx* q) {
    uint32_t o = 0;
    if (q->ic) o |= RXC_CASELESS;
    if (q->mode == 'M') o |= RXC_MULTILINE;
    if (q->dotall) o |= RXC_DOTALL;
    if (!q->greedy) o |= RXC_UNGREEDY;
    if (q->ucp) o |= RXC_UCP;
    return o;
}

// ---- patterns ---------------------------------------------------------------------------------------
bool simplechar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

void checkpattern(W* pattern) {
    if (!simplechar(pattern)) fail(ERR_DOMAIN, MSG_PATTERNS, __LINE__);
    if (prank(pattern) > 1) fail(ERR_RANK, MSG_PATTERNS, __LINE__);
}

// The pattern operand of the record: its number of patterns.
UW patterncount(W* rec) {
    W l = rec[DR_LEFT];
    if (!isref(l) || !isarray(P(l))) fail(ERR_SYNTAX, MSG_PATTERNS, __LINE__);
    W* a = P(l);
    bool list = pkind(a) == PK_NESTED;
    if (list && prank(a) != 1) fail(ERR_RANK, MSG_PATTERNS, __LINE__);
    UW n = list ? pocketcount(a) : 1;
    if (n > 0x7FFFFFFF) fail(ERR_LIMIT, MSG_TOOMANY, __LINE__);
    return n;
}
// Pattern i of the record's operand.
W* patternat(W* rec, UW i) {
    W* a = P(rec[DR_LEFT]);
    return pkind(a) == PK_NESTED ? P(static_cast<W*>(pdata(a))[i]) : a;
}

Entry* compile(Qrx* q, W* pattern, int n) {
    checkpattern(pattern);
    Bytes t{};
    ErrorCleanup c;
    errclean_push(&c, freebytes, &t);
    addarray(&t, pattern, true);
    addbytes(&t, "", 0);
    uint32_t o = rxoptions(q);
    int hit = -1;
    for (int i = 0; i < CACHESIZE && hit < 0; i++)
        if (cache[i] && cache[i]->options == o && cache[i]->len == t.n && !std::memcmp(cache[i]->text, t.d, t.n))
            hit = i;
    Entry* e;
    if (hit >= 0) {
        e = cache[hit];
        std::memmove(cache + 1, cache, size_t(hit) * sizeof(Entry*));
    } else {
        const char* err = nullptr;
        int at = 0;
        RxCode* code = rx_compile(t.d, t.n, o, &err, &at);
        if (!code) {
            // the library's offset in bytes, as characters
            int chars = int(utf8_leadcount(reinterpret_cast<uint8_t*>(t.d), reinterpret_cast<uint8_t*>(t.d) + at));
            char16_t msg[128];
            size_t k = 0;
            while (err && err[k] && k < 127) msg[k] = char16_t(static_cast<unsigned char>(err[k])), k++;
            msg[k] = 0;
            aplerror(ERR_DOMAIN, MSG_COMPILE, 0, "qrx", __LINE__, n, chars, static_cast<const char16_t*>(msg));
        }
        e = static_cast<Entry*>(std::malloc(sizeof(Entry)));
        if (!e) rx_free(code), fail(ERR_LIMIT, MSG_OOM, __LINE__);
        *e = Entry{t.d, t.n, o, code, 0, true};
        t.d = nullptr;
        if (cache[CACHESIZE - 1]) uncache(cache[CACHESIZE - 1]);
        std::memmove(cache + 1, cache, (CACHESIZE - 1) * sizeof(Entry*));
    }
    cache[0] = e;
    e->uses++;
    errclean_pop(&c);
    std::free(t.d);
    return e;
}

void compilepatterns(Qrx* q) {
    UW n = patterncount(P(fnreg()));
    q->pats = static_cast<Entry**>(need(n * sizeof(Entry*)));
    for (UW i = 0; i < n; i++) {
        q->pats[i] = compile(q, patternat(P(fnreg()), i), int(i));
        q->np = int(i + 1);
    }
}

// ---- transformation strings -----------------------------------------------------------------------------
void addpiece(Xform* x, Piece p) {
    if (x->n == x->cap) {
        size_t cap = x->cap ? 2 * x->cap : 8;
        Piece* d = static_cast<Piece*>(std::realloc(x->pieces, cap * sizeof(Piece)));
        if (!d) fail(ERR_LIMIT, MSG_OOM, __LINE__);
        x->pieces = d, x->cap = cap;
    }
    x->pieces[x->n++] = p;
}
// Literal text joins the piece before it when that is text too.
void addliteral(Xform* x, uint32_t c) {
    size_t at = x->text.n;
    addchar(&x->text, c);
    if (x->n && x->pieces[x->n - 1].kind == PK_TEXT && x->pieces[x->n - 1].at + x->pieces[x->n - 1].len == at)
        x->pieces[x->n - 1].len += x->text.n - at;
    else
        addpiece(x, Piece{PK_TEXT, 0, 0, at, x->text.n - at});
}

bool namechar(uint32_t c) { return c == '_' || (c < 128 && std::isalnum(int(c))); }
int hexdigit(uint32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if ((c | 32) >= 'a' && (c | 32) <= 'f') return int((c | 32) - 'a' + 10);
    return -1;
}

void xcompile(Xform* x, W* s) {
    UW n = pocketcount(s), i_ = 0;
    uint8_t kase = 0;   // \u or \l waiting for the reference it applies to
    auto next = [&]() {
        if (i_ == n) fail(ERR_DOMAIN, MSG_UNTERMINATED, __LINE__);
        return charat(s, i_++);
    };
    auto ref = [&](PieceKind k, int32_t g, size_t at, size_t len) {
        addpiece(x, Piece{k, kase, g, at, len});
        kase = 0;
    };
    for (i_ = 0; i_ < n;) {
        uint32_t c = charat(s, i_++);
        if (c == '&' || c == '%') {
            ref(c == '&' ? PK_GROUP : PK_BLOCK, 0, 0, 0);
            continue;
        }
        if (c != '\\') {
            addliteral(x, c);
            continue;
        }
        c = next();
        bool cased = false;
        while (c == 'u' || c == 'l') {
            if (kase) fail(ERR_DOMAIN, MSG_ESCAPE, __LINE__);
            kase = c == 'u' ? 1 : 2;
            cased = true;
            c = next();
        }
        if (cased && (c == '&' || c == '%')) {
            ref(c == '&' ? PK_GROUP : PK_BLOCK, 0, 0, 0);
        } else if (c >= '0' && c <= '9') {
            ref(PK_GROUP, int32_t(c - '0'), 0, 0);
        } else if (c == '(') {
            int32_t v = 0;
            for (uint32_t d; (d = next()) != ')';) {
                if (d < '0' || d > '9') fail(ERR_DOMAIN, MSG_NUMERIC, __LINE__);
                v = v * 10 + int32_t(d - '0');
                if (v >= OVPAIRS) fail(ERR_DOMAIN, MSG_SUBRANGE, __LINE__);
            }
            ref(PK_GROUP, v, 0, 0);
        } else if (c == '<') {
            size_t at = x->text.n, len = 0;
            for (uint32_t d; (d = next()) != '>'; len++) {
                if (!namechar(d) || len == 32) fail(ERR_DOMAIN, MSG_NAMEINVALID, __LINE__);
                addchar(&x->text, d);
            }
            if (!len) fail(ERR_DOMAIN, MSG_NAMEEXPECTED, __LINE__);
            ref(PK_NAMED, 0, at, x->text.n - at);
        } else if (c == '&' || c == '%' || c == '\\') {
            addliteral(x, c);
        } else if (c == 'n' || c == 'r') {
            addliteral(x, c == 'n' ? 10 : 13);
            kase = 0;
        } else if (c == 'x') {
            if (next() != '{') fail(ERR_DOMAIN, MSG_ESCAPE, __LINE__);
            int64_t v = -1;
            for (uint32_t d; (d = next()) != '}';) {
                int h = hexdigit(d);
                if (h < 0) fail(ERR_DOMAIN, MSG_HEX, __LINE__);
                v = (v < 0 ? 0 : v) * 16 + h;
                if (v >= 0x110000) fail(ERR_DOMAIN, MSG_HEX, __LINE__);
            }
            if (v < 0) fail(ERR_DOMAIN, MSG_HEX, __LINE__);
            addliteral(x, uint32_t(v));
        } else {
            fail(ERR_DOMAIN, MSG_ESCAPE, __LINE__);
        }
    }
}

// The transformation operand for np patterns.
void preparexform(Qrx* q, UW np) {
    W r = P(fnreg())[DR_RIGHT];
    if (objclass(r, 0) == 3) {
        q->kind = 2;
        return;
    }
    W* a = isref(r) && isarray(P(r)) ? P(r) : nullptr;
    if (!a) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
    if (pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC)) {
        if (q->replace) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
        if (prank(a) > 1) fail(ERR_RANK, MSG_XFORMAT, __LINE__);
        UW n = pocketcount(a);
        if (n > sizeof q->codes) fail(ERR_LIMIT, MSG_XFORMAT, __LINE__);
        for (UW i = 0; i < n; i++) {
            double c = pock_realat(a, i, -1);
            if (c != 0 && c != 1 && c != 2 && c != 3) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
            q->codes[i] = uint8_t(c);
        }
        q->ncodes = int(n);
        q->coderank = prank(a) == 1;
        q->kind = 1;
        return;
    }
    bool list = pkind(a) == PK_NESTED;
    if (list && prank(a) != 1) fail(ERR_RANK, MSG_XFORMAT, __LINE__);
    if (!list && !simplechar(a)) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
    if (!list && prank(a) > 1) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
    UW n = list ? pocketcount(a) : 1;
    if (list && n != 1 && n != np) fail(ERR_LENGTH, MSG_XFORMAT, __LINE__);
    q->xs = static_cast<Xform*>(need(n * sizeof(Xform)));
    q->nx = int(n);
    for (UW i = 0; i < n; i++) {
        W* s = list ? P(static_cast<W*>(pdata(a))[i]) : a;
        if (!isarray(s) || !simplechar(s)) fail(ERR_DOMAIN, MSG_XFORMAT, __LINE__);
        if (prank(s) > 1) fail(ERR_RANK, MSG_XFORMAT, __LINE__);
        xcompile(&q->xs[i], s);
    }
    q->kind = 0;
}

// ---- input ------------------------------------------------------------------------------------------
// The characters of the ending of kind k.
const uint32_t* ending(int32_t k) {
    static const uint32_t ends[10][3] = {{0}, {0}, {13}, {10}, {13, 10}, {133}, {12}, {8232}, {8233}, {11}};
    return ends[k >= 0 && k <= 9 ? k : 0];
}
// Whether c may begin a line ending (most characters cannot).
template <typename T>
bool mayend(T c) {
    return (c <= 13 && c >= 10) || c == 133 || (sizeof(T) > 1 && (c == 8232 || c == 8233));
}
// The ending at in[i], its kind and length (0 when none).
template <typename T>
int endingat(const T* s, size_t n, size_t i, int32_t* kind) {
    switch (uint32_t(s[i])) {
    case 13:
        if (i + 1 < n && s[i + 1] == 10) return *kind = 4, 2;
        return *kind = 2, 1;
    case 10: return *kind = 3, 1;
    case 133: return *kind = 5, 1;
    case 12: return *kind = 6, 1;
    case 8232: return *kind = 7, 1;
    case 8233: return *kind = 8, 1;
    case 11: return *kind = 9, 1;
    default: return 0;
    }
}
// The next line ending of the n characters s at or after i: its place, its
// length into *endlen (n and 0 when none).
template <typename T>
size_t lineend(const T* s, size_t n, size_t i, size_t* endlen) {
    int32_t kind;
    *endlen = 0;
    // bytes sixteen at a time while none is 10-13 or 133
    if constexpr (sizeof(T) == 1) {
        const __m128i ten = _mm_set1_epi8(10), three = _mm_set1_epi8(3), nel = _mm_set1_epi8(char(133));
        for (; i + 16 <= n; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), t = _mm_sub_epi8(v, ten);
            __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(t, three), t), _mm_cmpeq_epi8(v, nel));
            if (int m = _mm_movemask_epi8(hit)) {
                i += size_t(__builtin_ctz(unsigned(m)));
                break;
            }
        }
    }
    while (i < n && !(mayend(s[i]) && (*endlen = size_t(endingat(s, n, i, &kind))))) i++;
    return i;
}

// Where each line starts and ends, pairs in a buffer kept for the next cut.
struct Cuts {
    UW* at = nullptr;
    UW cap = 0;
} cuts;
void addcut(UW line, UW start, UW end) {
    growbuffer(cuts.at, cuts.cap, 2 * line + 2, cuts.cap);
    cuts.at[2 * line] = start;
    cuts.at[2 * line + 1] = end;
}

// The characters of a into d, as wide as the widest of them: their number.
template <typename T>
UW copychars(T* d, W* a) {
    UW n = pocketcount(a);
    switch (ptype(a)) {
    case ET_WCHAR8: movs::widenrun(static_cast<const uint8_t*>(pdata(a)), d, n); break;
    case ET_WCHAR16: movs::widenrun(static_cast<const uint16_t*>(pdata(a)), d, n); break;
    case ET_WCHAR32: movs::widenrun(static_cast<const uint32_t*>(pdata(a)), d, n); break;
    default:
        for (UW i = 0; i < n; i++) d[i] = T(charat(a, i));
    }
    return n;
}
// The characters of a into the input stream (sized beforehand).
void addin(Qrx* q, W* a) { q->nin += copychars(q->in + q->nin, a); }
void addending(Qrx* q) {
    for (const uint32_t* e = ending(q->eol); *e; e++) q->in[q->nin++] = *e;
}

// The native file a simple numeric scalar ties, or null.
NativeTie* tieof(W* a) {
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC) || prank(a) != 0) return nullptr;
    double v = pock_realat(a, 0, 0.5);
    return v < 0 && v >= -2147483648.0 && v == double(int64_t(v)) ? ntie_lookup(int64_t(v)) : nullptr;
}

// The rest of a tied file, from its position, as the input stream.
void readtie(Qrx* q, NativeTie* t) {
    int64_t bad;
    UW n;
    q->intie = t->tie;
    q->instart = t->pos;
    q->inused = tiedtext(t, q->inenc, MSG_INSTREAM, &q->in, &n, &bad);
    q->nin = n;
    q->incap = n * sizeof(uint32_t);
    if (bad >= 0) fail(ERR_TRANSLATION, MSG_INXLATE, __LINE__);
}

// The characters of the lines of vector a with room for their endings.
UW linestotal(W* a) {
    UW total = 0;
    for (UW k = 0, n = pocketcount(a); k < n; k++) {
        W* item = P(static_cast<W*>(pdata(a))[k]);
        if (!isarray(item) || !simplechar(item)) fail(ERR_DOMAIN, MSG_INSOURCE, __LINE__);
        if (prank(item) > 1) fail(ERR_RANK, MSG_INSOURCE, __LINE__);
        total += pocketcount(item) + 2;
    }
    return total;
}

// The right argument as one stream of characters; true when it was a vector
// of lines or a file.
bool readinput(Qrx* q) {
    W r = reg(REG_RIGHT).pocket;
    W* a = isref(r) && isarray(P(r)) ? P(r) : nullptr;
    if (a && pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC) && prank(a) == 0) {
        NativeTie* t = tieof(a);
        if (!t) fail(ERR_FILE_TIE, MSG_INTIE, __LINE__);
        readtie(q, t);
        return true;
    }
    if (!a || (pkind(a) != PK_NESTED && !simplechar(a))) fail(ERR_DOMAIN, MSG_INSOURCE, __LINE__);
    if (prank(a) > 1) fail(pkind(a) == PK_NESTED ? ERR_RANK : ERR_DOMAIN, MSG_INSOURCE, __LINE__);
    bool lines = pkind(a) == PK_NESTED;
    UW n = pocketcount(a), total = lines ? linestotal(a) : n;
    if (!lines) {
        // a search whose function takes no text from the stream reads 1-byte
        // ASCII text in place
        q->narrow = ptype(a) == ET_WCHAR8 && q->kind != 2 && utf8_isascii(static_cast<uint8_t*>(pdata(a)), n);
        if (q->narrow) {
            q->nin = n;
            return false;
        }
        q->in = static_cast<uint32_t*>(takeroom(ROOM_IN, total * sizeof(uint32_t), &q->incap));
        addin(q, a);
        return false;
    }
    q->in = static_cast<uint32_t*>(takeroom(ROOM_IN, total * sizeof(uint32_t), &q->incap));
    for (UW k = 0; k < n; k++) {
        addin(q, P(static_cast<W*>(pdata(a))[k]));
        if (k + 1 < n || q->mode == 'L') addending(q);
    }
    return true;
}

// ---- matches ------------------------------------------------------------------------------------------
// Characters of the block from its start to byte b, counted on from the memo.
int64_t charsto(Qrx* q, int b) {
    if (b < 0) return -1;
    if (q->narrow) return b;   // one byte a character
    const uint8_t* d = reinterpret_cast<const uint8_t*>(q->block.d);
    if (size_t(b) < q->memobyte) q->memobyte = q->memochar = 0;
    q->memochar += utf8_leadcount(d + q->memobyte, d + b);
    q->memobyte = size_t(b);
    if (q->memochar > 0x7FFFFFFF) fail(ERR_LIMIT, MSG_TOOLONG, __LINE__);
    return int64_t(q->memochar);
}

void checkinterrupt() {
    if (strongintr_pending && strongintr_enabled) {
        strongintr_pending = false;
        aplerror(ERR_INTERRUPT, 0, 0, "qrx", __LINE__);
    }
}

// Search pattern p from byte s; its match (or none) into its slots.  After
// an empty match at s, an empty match there is not found again.
void search(Qrx* q, int p, size_t s) {
    int* ov = q->ov + p * 3 * OVPAIRS;
    size_t len = q->block.n;
    if (len > 0x7FFFFFFF) fail(ERR_LIMIT, MSG_TOOLONG, __LINE__);
    uint32_t o = q->emptyat[p] == int64_t(s) ? uint32_t(RXE_NOTEMPTY_ATSTART) : 0u;
    if (q->checked) o |= RXE_CHECKED;
    int r = -1;
    if (s <= len) {
        r = rx_search(q->pats[p]->code, q->block.d, len, s, o, ov, 3 * OVPAIRS);
        q->checked = r >= -1;
    }
    checkinterrupt();
    if (r == 0) fail(ERR_DOMAIN, MSG_SUBPATTERNS, __LINE__);
    if (r < -1) aplerror(ERR_LIMIT, MSG_FATAL, 0, "qrx", __LINE__, r);
    q->rc[p] = r;
}

// ---- output to a native file ------------------------------------------------------------------------
// The output file's tie: FILE TIE ERROR when it was untied meanwhile.
NativeTie* outfile(const Qrx* q) {
    NativeTie* t = ntie_lookup(q->outtie);
    if (!t) fail(ERR_FILE_TIE, MSG_OUTTIE, __LINE__);
    return t;
}

// Lines are added at the file's end, after the encoding's mark when the
// file is empty; "Implied" writes in the input's encoding.
void outsetup(Qrx* q) {
    int32_t enc = q->outenc ? q->outenc : q->inused;
    q->outrow = encrow(enc & ~TE_MARK);
    NativeTie* t = outfile(q);
    ntie_seek(t, ntie_size(t));
    if ((enc & TE_MARK) && q->outrow->marklen > 0 && t->size == 0)
        ntiewrite(t, q->outrow->mark, uint64_t(q->outrow->marklen));
}

bool endsline(uint32_t c) { return c == 10 || c == 11 || c == 12 || c == 13 || c == 133 || c == 8232 || c == 8233; }

// n bytes of UTF-8 text to the output file as one line: the EOL ending
// follows unless the text ends with a line ending.
void qrxwrite(const Qrx* q, const char* s, size_t n) {
    NativeTie* t = outfile(q);
    Bytes b{};
    ErrorCleanup ec;
    errclean_push(&ec, freebytes, &b);
    auto put = [&](uint32_t c) {
        reserve(&b, 8);
        int k = q->outrow->encode(c, reinterpret_cast<uint8_t*>(b.d + b.n));
        if (k <= 0) fail(ERR_TRANSLATION, MSG_OUTXLATE, __LINE__);
        b.n += size_t(k);
    };
    uint32_t last = 0;
    for (size_t i = 0; i < n;) {
        int32_t c;
        int len = utf8_getn(&c, reinterpret_cast<const uint8_t*>(s) + i, n - i);
        if (len <= 0) c = static_cast<unsigned char>(s[i]), len = 1;
        put(last = uint32_t(c));
        i += size_t(len);
    }
    if (!endsline(last))
        for (const uint32_t* e = ending(q->eol); *e; e++) put(*e);
    if (b.n) ntiewrite(t, b.d, b.n);
    errclean_pop(&ec);
    std::free(b.d);
}

// ---- results ---------------------------------------------------------------------------------------------
// Append v (its reference moves in) to the items in slot.
void additem(Qrx* q, W* items, W v) {
    ProtectedLocal t;
    protpush(&t, v);
    UW room = pocketcount(P(*items));
    if (q->nitems == room) {
        growvector(items, room ? room : 16);
        // the first item takes the place of the empty vector's prototype
        if (!room) _relpref(&static_cast<W*>(pdata(P(*items)))[0]);
    }
    static_cast<W*>(pdata(P(*items)))[q->nitems++] = t.pocket;
    t.pocket = 0;
    protdrop(&t);
}

// The code points of n bytes of UTF-8 into a native buffer (freed by the caller).
uint32_t* decode(const char* s, size_t n, size_t* count) {
    uint32_t* d = static_cast<uint32_t*>(std::malloc((n ? n : 1) * sizeof(uint32_t)));
    if (!d) fail(ERR_LIMIT, MSG_OOM, __LINE__);
    size_t k = 0;
    for (size_t i = 0; i < n;) {
        int32_t c;
        int len = utf8_getn(&c, reinterpret_cast<const uint8_t*>(s) + i, n - i);
        if (len <= 0) c = static_cast<unsigned char>(s[i]), len = 1;
        d[k++] = uint32_t(c);
        i += size_t(len);
    }
    *count = k;
    return d;
}
// A character vector of n bytes of UTF-8.
W* textof(const char* s, size_t n) {
    size_t k;
    uint32_t* d = decode(s, n, &k);
    ErrorCleanup c;
    errclean_push(&c, std::free, d);
    W* v = textvector(d, k);
    errclean_pop(&c);
    std::free(d);
    return v;
}

// ---- transformations ------------------------------------------------------------------------------------
int* ovof(Qrx* q, int p) { return q->ov + p * 3 * OVPAIRS; }

// n bytes of UTF-8 text, their characters in upper (kase 1) or lower (2) case.
void addcased(Bytes* out, const char* s, size_t n, uint8_t kase) {
    if (!kase) return addbytes(out, s, n);
    for (size_t i = 0; i < n;) {
        int32_t c;
        int len = utf8_getn(&c, reinterpret_cast<const uint8_t*>(s) + i, n - i);
        if (len <= 0) c = static_cast<unsigned char>(s[i]), len = 1;
        addchar(out, kase == 1 ? caseupper(uint32_t(c)) : caselower(uint32_t(c)));
        i += size_t(len);
    }
}

void addgroup(Qrx* q, int p, int n, uint8_t kase, Bytes* out) {
    int* ov = ovof(q, p);
    if (n >= q->rc[p]) fail(ERR_DOMAIN, MSG_SUBRANGE, __LINE__);
    if (ov[2 * n] >= 0) addcased(out, q->block.d + ov[2 * n], size_t(ov[2 * n + 1] - ov[2 * n]), kase);
}

void expand(Qrx* q, int p, Bytes* out) {
    const Xform& x = q->xs[q->nx == 1 ? 0 : p];
    for (size_t i = 0; i < x.n; i++) {
        const Piece& pc = x.pieces[i];
        switch (pc.kind) {
        case PK_TEXT: addbytes(out, x.text.d + pc.at, pc.len); break;
        case PK_GROUP: addgroup(q, p, pc.n, pc.kase, out); break;
        case PK_BLOCK: addcased(out, q->block.d, q->block.n, pc.kase); break;
        case PK_NAMED: {
            char name[8 * 33];
            std::memcpy(name, x.text.d + pc.at, pc.len);
            name[pc.len] = 0;
            int n = rx_groupnumber(q->pats[p]->code, name);
            if (n < 0 || n >= q->rc[p]) {
                char16_t shown[40];
                size_t k = 0;
                for (; k < pc.len && k < 39; k++) shown[k] = char16_t(static_cast<unsigned char>(name[k]));
                shown[k] = 0;
                failtext(ERR_DOMAIN, MSG_BADNAME, shown, __LINE__);
            }
            addgroup(q, p, n, pc.kase, out);
            break;
        }
        }
    }
}

// An int32 vector of the r offsets (ends false) or lengths of the groups.
W* groupvec(Qrx* q, int p, bool lengths) {
    int r = q->rc[p];
    int* ov = ovof(q, p);
    int64_t v[OVPAIRS];
    for (int i = 0; i < r; i++) {
        if (ov[2 * i] < 0) {
            v[i] = -1;
            continue;
        }
        int64_t a = charsto(q, ov[2 * i]);
        v[i] = lengths ? charsto(q, ov[2 * i + 1]) - a : a;
    }
    W* z = getarray(ET_INT32, 1, UW(r));
    for (int i = 0; i < r; i++) static_cast<int32_t*>(pdata(z))[i] = int32_t(v[i]);
    return z;
}

// The names of the pattern's groups below r, '' for a group without one.
W* namesvec(Qrx* q, int p) {
    int r = q->rc[p];
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, UW(r))));
    for (int i = 0; i < r; i++) static_cast<W*>(pdata(P(z.pocket)))[i] = si_ref(rootarea[RW_EMPTYSTR]);
    struct Fill {
        W* z;
        int r;
    } f{&z.pocket, r};
    rx_eachname(q->pats[p]->code,
                [](int n, const char* name, void* d) {
                    Fill* f = static_cast<Fill*>(d);
                    if (n >= f->r) return;
                    W* v = textof(name, std::strlen(name));
                    W* slot = &static_cast<W*>(pdata(P(*f->z)))[n];
                    _relpref(slot);
                    *slot = A(v);
                },
                &f);
    W* v = P(z.pocket);
    z.pocket = 0;
    protdrop(&z);
    return v;
}

// The state a transformation function runs in, held across the call.
struct Call {
    ProtectedLocal keep[3];   // the record, the namespace, the result
};

void park(void* d, W item, const W* engine);
void fnresult(const Qrx* q, Call* c);

// Call the transformation function for pattern p's match; its result into c->keep[2].
void callfn(Qrx* q, int p, Call* c) {
    W* ns = &c->keep[1].pocket;
    nspush();
    if (!*ns) {
        *ns = A(nsnew());
        W df = A(mkwstr(q->replace ? u"[⎕R match info]" : u"[⎕S match info]"));
        W old = P(*ns)[NS_DF];
        P(*ns)[NS_DF] = df;
        if (isref(old)) _relpref(&old);
    }
    nssetcur(P(*ns));
    // the ten values as one vector, then each one bound to its name
    static const char16_t* const names[] = {u"Block",   u"Pattern",     u"Match",    u"Offsets",    u"Lengths",
                                            u"Names",   u"ReplaceMode", u"TextOnly", u"PatternNum", u"BlockNum"};
    ProtectedLocal info;
    protpush(&info, A(getarray(ET_NESTED, 1, 10)));
    std::memset(pdata(P(info.pocket)), 0, 10 * sizeof(W));
    auto put = [&](int i, W v) { static_cast<W*>(pdata(P(info.pocket)))[i] = v; };
    int* ov = ovof(q, p);
    int64_t at = charsto(q, ov[0]), end = charsto(q, ov[1]);
    put(0, A(textvector(q->in + q->blockat, q->blockchars)));
    W* pats = P(P(c->keep[0].pocket)[DR_LEFT]);
    put(1, si_ref(pkind(pats) == PK_NESTED ? static_cast<W*>(pdata(pats))[p] : A(pats)));
    put(2, A(textvector(q->in + q->blockat + at, UW(end - at))));
    put(3, A(groupvec(q, p, false)));
    put(4, A(groupvec(q, p, true)));
    put(5, A(namesvec(q, p)));
    put(6, A(mkint(q->replace)));
    put(7, A(mkint(q->replace)));
    put(8, A(mkint(p)));
    put(9, A(mkint(q->blockno)));
    for (int i = 0; i < 10; i++) assignitem(names[i], &info.pocket, UW(i + 1));
    protdrop(&info);
    nspop();
    ProtectedLocal f, arg;
    protpush(&f, si_ref(P(c->keep[0].pocket)[DR_RIGHT]));
    protpush(&arg, si_ref(P(*ns)[NS_SELF]));
    // the function may itself run ⎕R: this run's clean-up stands aside meanwhile
    errclean_pop(&q->clean);
    slotrelease(&c->keep[2].pocket);
    // an error of the function is reported once: where it suspends the
    // function, or else by this run
    bool quiet = quieterror;
    quieterror = true;
    uint32_t err =
        runnow_fn(q->replace ? u"⎕R" : u"⎕S", nullptr, &arg.pocket, &f.pocket, &c->keep[2].pocket, park, q);
    // a run cleared away reports nothing more: the callers' state is back
    if (!err || !quieterror || err == RUNNOW_CLEARED) quieterror = quiet;
    errclean_push(&q->clean, abortrun, q);
    protdrop(&arg);
    protdrop(&f);
    // the function was suspended and then cleared away: so is this run
    if (err == RUNNOW_CLEARED) aplerror(ERR_QUIET, 0, 0, "qrx", __LINE__);
    if (err) {
        // no result where one was wanted, or the function's own error (its
        // message when that needs no values filled in)
        if (err == ERR_VALUE && lasterr.msgno == MSG_NORESULT) fail(ERR_VALUE, MSG_FNVALUE, __LINE__);
        fail(err, dmx_hasargs(lasterr.msgno) ? 0 : lasterr.msgno, __LINE__);
    }
    fnresult(q, c);
}

// The transformation function's result in c->keep[2]: there must be one,
// and ⎕R takes only text.
void fnresult(const Qrx* q, Call* c) {
    W v = c->keep[2].pocket;
    if (!isref(v)) fail(ERR_VALUE, MSG_FNVALUE, __LINE__);
    if (q->replace) {
        W* a = P(v);
        if (!isarray(a) || !simplechar(a)) fail(ERR_DOMAIN, MSG_FNCHARS, __LINE__);
        if (prank(a) > 1) fail(ERR_RANK, MSG_FNCHARS, __LINE__);
    }
}

// ⎕S code i's value for pattern p's match of len characters at in the block.
int32_t codevalue(const Qrx* q, int i, int p, int64_t at, int64_t len) {
    return int32_t(q->codes[i] == 0 ? at : q->codes[i] == 1 ? len : q->codes[i] == 2 ? q->blockno : p);
}
// The item of all the codes for that match.
void codeitem(Qrx* q, int p, int64_t at, int64_t len, W* items) {
    W* z = getarray(ET_INT32, q->coderank ? 1 : 0, UW(q->ncodes));
    for (int i = 0; i < q->ncodes; i++) static_cast<int32_t*>(pdata(z))[i] = codevalue(q, i, p, at, len);
    additem(q, items, A(z));
}

template <typename T>
void addout(Qrx* q, const T* s, size_t n);
void addvalue(Qrx* q, uint32_t v);

// ⎕S: a text found, as a line of the output file or as a result item.
void textfound(Qrx* q, const Bytes* t, W* items) {
    if (q->outtie) qrxwrite(q, t->d ? t->d : "", t->n);
    else additem(q, items, A(textof(t->d ? t->d : "", t->n)));
}

// ⎕S: the transformation function's result for a match (in c->keep[2]).
void fnfound(Qrx* q, W* items, Call* c) {
    W v = c->keep[2].pocket;
    c->keep[2].pocket = 0;
    if (!q->outtie) return additem(q, items, v);
    // to a file only texts go, each as a line
    ProtectedLocal keep;
    protpush(&keep, v);
    W* a = P(v);
    if (!isarray(a) || !simplechar(a) || prank(a) > 1) fail(ERR_DOMAIN, MSG_NOSTREAM, __LINE__);
    Bytes t{};
    ErrorCleanup ec;
    errclean_push(&ec, freebytes, &t);
    addarray(&t, a, false);
    textfound(q, &t, items);
    errclean_pop(&ec);
    std::free(t.d);
    protdrop(&keep);
}

// ⎕S: the result item of pattern p's match.
void found(Qrx* q, int p, W* items, Call* c) {
    int* ov = ovof(q, p);
    if (q->outtie && q->kind == 1) fail(ERR_DOMAIN, MSG_NOSTREAM, __LINE__);
    if (q->kind == 2) {
        callfn(q, p, c);
        return fnfound(q, items, c);
    }
    if (q->kind == 0) {
        Bytes t{};
        ErrorCleanup ec;
        errclean_push(&ec, freebytes, &t);
        expand(q, p, &t);
        textfound(q, &t, items);
        errclean_pop(&ec);
        std::free(t.d);
        return;
    }
    int64_t at = charsto(q, ov[0]);
    if (!q->coderank) {
        // one code: the values gather into one simple vector
        return addvalue(q, uint32_t(codevalue(q, 0, p, at, charsto(q, ov[1]) - at)));
    }
    codeitem(q, p, at, charsto(q, ov[1]) - at, items);
}

// ⎕R: the transformation function's result (in c->keep[2]) into the output.
void fnreplaced(Qrx* q, Call* c) {
    W* a = P(c->keep[2].pocket);
    for (UW i = 0, n = pocketcount(a); i < n; i++) addchar(&q->out, charat(a, i));
    slotrelease(&c->keep[2].pocket);
}

// ⎕R: the match of pattern p replaced into the output.
void replace(Qrx* q, int p, Call* c) {
    if (q->kind == 0) return expand(q, p, &q->out);
    callfn(q, p, c);
    fnreplaced(q, c);
}

// ---- the match loop ------------------------------------------------------------------------------------
// The matches of the block, from its start, or (resumed) from the return of
// the transformation function of match q->best.
void runblock(Qrx* q, W* items, Call* c, bool resumed) {
    size_t len = q->block.n;
    if (!resumed) {
        for (int p = 0; p < q->np; p++) q->rc[p] = -2, q->emptyat[p] = -1;
        q->memobyte = q->memochar = 0;
        q->s = q->copied = 0;
        q->count = 1;
    }
    q->checked = q->narrow;   // ASCII needs no check
    int64_t limit = q->ml < 0 ? -int64_t(q->ml) : q->ml;
    for (;; q->count++) {
        if (resumed) {
            resumed = false;
            if (q->replace) fnreplaced(q, c), q->copied = q->e;
            else fnfound(q, items, c);
        } else {
            size_t s = q->s;
            int best = -1;
            for (int p = 0; p < q->np; p++) {
                if (q->rc[p] == -1) continue;
                int* ov = ovof(q, p);
                bool emptyhere = q->emptyat[p] == int64_t(s) && size_t(ov[0]) == s && ov[1] == ov[0];
                if (q->rc[p] == -2 || size_t(ov[0]) < s || emptyhere) search(q, p, s);
                if (q->rc[p] == -1) continue;
                if (best < 0 || ovof(q, p)[0] < ovof(q, best)[0]) best = p;
            }
            if (best < 0) break;
            q->best = best;
            q->m = size_t(ovof(q, best)[0]), q->e = size_t(ovof(q, best)[1]);
            bool take = q->ml >= 0 || q->count == limit;
            if (q->replace) {
                addbytes(&q->out, q->block.d + q->copied, (take ? q->m : q->e) - q->copied);
                if (take) replace(q, best, c);
                q->copied = q->e;
            } else if (take) {
                found(q, best, items, c);
            }
        }
        size_t m = q->m, e = q->e;
        if (q->om) {
            uint8_t lead = uint8_t(q->block.d[m]);
            q->s = m + (m >= len ? 1 : lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
        } else {
            q->s = e;
            // an empty match is not found again where it was
            if (e == m)
                for (int p = 0; p < q->np; p++) q->emptyat[p] = int64_t(e);
        }
        if (q->s > len || (limit && q->count == limit)) break;
    }
    if (q->replace) addbytes(&q->out, q->block.d + q->copied, len - q->copied);
}

// Where the block of the n characters s from i ends: the next line ending
// in line mode (its length into *endlen), else the end of the text.
template <typename T>
size_t blockend(const Qrx* q, const T* s, size_t n, size_t i, size_t* endlen) {
    *endlen = 0;
    return q->mode == 'L' ? lineend(s, n, i, endlen) : n;
}
void nextblock(Qrx* q) {
    if (++q->blockno > 0x7FFFFFFE) fail(ERR_LIMIT, 342, __LINE__);
    checkinterrupt();
}

// The text read in place (narrow): the right argument's bytes, found
// again at each use, since the pocket moves when the heap is compacted.
const uint8_t* narrowin() { return static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket))); }

// The block of the stream from q->blockat, as UTF-8.
void makeblock(Qrx* q) {
    size_t room = q->narrow ? q->blockchars + 1 : 6 * q->blockchars + 1;
    if (!q->block.d) q->block.d = static_cast<char*>(takeroom(ROOM_BLOCK, room, &q->block.cap));
    q->block.n = 0;
    if (q->narrow) return addbytes(&q->block, reinterpret_cast<const char*>(narrowin()) + q->blockat, q->blockchars);
    addbytes(&q->block, "", 0);
    addchars(&q->block, q->in + q->blockat, q->blockchars);
}

// Cut the stream into blocks (lines, or one document) and run each, from
// the start or (resumed) in the current block; a line's ending goes to the
// output after it.
void runinput(Qrx* q, W* items, Call* c, bool resumed) {
    size_t n = q->nin;
    if (!resumed) q->pos = 0, q->blockno = 0;
    do {
        if (!resumed) {
            size_t start = q->pos;
            q->pos = q->narrow ? blockend(q, narrowin(), n, start, &q->endlen) : blockend(q, q->in, n, start, &q->endlen);
            q->blockat = start, q->blockchars = q->pos - start;
            makeblock(q);
        }
        runblock(q, items, c, resumed);
        resumed = false;
        if (q->replace && q->outtie) {
            // each block a line of the file
            qrxwrite(q, q->out.d ? q->out.d : "", q->out.n);
            q->out.n = 0;
        } else if (q->replace && q->endlen) {
            if (q->neol) {
                for (const uint32_t* e = ending(q->eol); *e; e++) addchar(&q->out, *e);
            } else {
                for (size_t k = 0; k < q->endlen; k++)
                    addchar(&q->out, q->narrow ? narrowin()[q->pos + k] : q->in[q->pos + k]);
            }
        }
        q->pos += q->endlen;
        nextblock(q);
    } while (q->pos < n);
}

// ---- the literal path ------------------------------------------------------------------------------------
// Plain patterns in a character vector are found without the library, with
// the results of the match loop: the earliest occurrence wins, the earlier
// pattern among equals, and the search goes on after it (one on under OM).

bool holds(W* a, const char* set) {
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        uint32_t c = charat(a, i);
        if (c && c < 128 && std::strchr(set, int(c))) return true;
    }
    return false;
}

// Why the call cannot take the literal path (the input aside), or null when it can.
const char16_t* literalrest(const Qrx* q, W* rec, UW np) {
    W x = rec[DR_RIGHT];
    if (objclass(x, 0) == 3) return u"transformation is a function";
    if (q->ic) return u"IC option is set";
    if (q->neol) return u"NEOL option is set";
    if (q->ml) return u"ML option is set";
    if (reg(REG_LEFT).pocket) return u"output is to file";
    if (!np) return u"zero search patterns";
    for (UW i = 0; i < np; i++) checkpattern(patternat(rec, i));
    if (np > 16) return u"too many search patterns";
    for (UW i = 0; i < np; i++)
        if (!pocketcount(patternat(rec, i))) return u"zero length search pattern";
    for (UW i = 0; i < np; i++)
        if (holds(patternat(rec, i), "$()*+.?[\\^{|")) return u"regex in search pattern";
    W* xa = isref(x) && isarray(P(x)) ? P(x) : nullptr;
    if (xa && pkind(xa) == PK_SIMPLE && (typeinfo[ptype(xa)].flags & TF_NUMERIC)) {
        if (!pocketcount(xa)) return u"zero transformation codes";
        if (pocketcount(xa) > 4) return u"too many transformation codes";
    } else if (xa) {
        // malformed items are left to the operand checks
        bool list = pkind(xa) == PK_NESTED;
        for (UW i = 0, n = list ? pocketcount(xa) : 1; i < n; i++) {
            W w = list ? static_cast<W*>(pdata(xa))[i] : x;
            if (isref(w) && isarray(P(w)) && simplechar(P(w)) && holds(P(w), "%&\\"))
                return u"transformation string is not a simple literal";
        }
    }
    if (q->replace && q->resulttext == 1) return u"Option ResultText is set";
    return nullptr;
}

// Why the call cannot take the literal path, or null when it can.  A vector
// of lines does not qualify, but under Optimise 1 a call that would qualify
// with one text is run on the literal path all the same (*lines true), on
// the lines joined as the general path joins them.
const char16_t* notliteral(const Qrx* q, W* rec, UW np, bool* lines) {
    static const char16_t* const input = u"single character array input required";
    W r = reg(REG_RIGHT).pocket;
    W* in = isref(r) && isarray(P(r)) ? P(r) : nullptr;
    *lines = false;
    if (in && simplechar(in) && prank(in) <= 1) return literalrest(q, rec, np);
    if (!in || pkind(in) != PK_NESTED || prank(in) != 1 || q->optimise != 1 || literalrest(q, rec, np)) return input;
    *lines = true;
    return input;
}

// The characters of the patterns, then of the transformation strings, into lits.
void literals(Qrx* q, W* rec, UW np) {
    W* xa = P(rec[DR_RIGHT]);
    bool list = pkind(xa) == PK_NESTED;
    UW nx = q->kind == 0 ? UW(q->nx) : 0, total = 0;
    auto xformat = [&](UW i) { return list ? P(static_cast<W*>(pdata(xa))[i]) : xa; };
    for (UW i = 0; i < np; i++) total += pocketcount(patternat(rec, i));
    for (UW i = 0; i < nx; i++) total += pocketcount(xformat(i));
    q->lits = static_cast<uint32_t*>(need(total * sizeof(uint32_t)));
    q->litat = static_cast<size_t*>(need((np + nx + 1) * sizeof(size_t)));
    q->nlit = int(np);
    size_t k = 0;
    for (UW i = 0; i < np + nx; i++) {
        q->litat[i] = k;
        k += copychars(q->lits + k, i < np ? patternat(rec, i) : xformat(i - np));
    }
    q->litat[np + nx] = k;
}

std::u32string_view litof(const Qrx* q, UW i) {
    return {reinterpret_cast<const char32_t*>(q->lits) + q->litat[i], q->litat[i + 1] - q->litat[i]};
}

template <typename O, typename T>
void putout(uint8_t* d, const T* s, size_t n) {
    std::copy_n(s, n, reinterpret_cast<O*>(d));
}
// Room for n more elements of the output: the kept room first, whose
// pages a large output has touched before.
void outroom(Qrx* q, size_t n) {
    size_t w = size_t(q->outwidth), bytes = (q->nlout + n) * w;
    if (bytes <= q->caplout) return;
    if (!q->lout) {
        q->lout = static_cast<uint8_t*>(takeroom(ROOM_OUT, std::max(bytes, size_t(256)), &q->caplout));
        return;
    }
    size_t cap = q->caplout;
    while (cap < bytes) cap *= 2;
    uint8_t* d = static_cast<uint8_t*>(std::realloc(q->lout, cap));
    if (!d) fail(ERR_LIMIT, MSG_OOM, __LINE__);
    q->lout = d, q->caplout = cap;
}
template <typename T>
void addout(Qrx* q, const T* s, size_t n) {
    size_t w = size_t(q->outwidth);
    outroom(q, n);
    uint8_t* d = q->lout + q->nlout * w;
    if (w == 1) putout<uint8_t>(d, s, n);
    else if (w == 2) putout<uint16_t>(d, s, n);
    else putout<uint32_t>(d, s, n);
    q->nlout += n;
}

// One ⎕S code's value into the output (4-byte values), once per match.
inline void addvalue(Qrx* q, uint32_t v) {
    if ((q->nlout + 1) * sizeof v > q->caplout) outroom(q, 1);
    reinterpret_cast<uint32_t*>(q->lout)[q->nlout++] = v;
    q->outmax = std::max(q->outmax, v);
}

// The output as a simple vector of type t, narrowed.
W* outvector(const Qrx* q, uint32_t t) {
    W* v = getarray(t, 1, UW(q->nlout));
    if (q->nlout) std::memcpy(pdata(v), q->lout, q->nlout * size_t(q->outwidth));
    squeeze_array(v);
    return v;
}

template <typename D>
void narrowvalues(W* v, const uint32_t* s, size_t n) {
    std::copy_n(s, n, static_cast<D*>(pdata(v)));
}
// The code values as a simple integer vector, made narrow by their largest
// value at once rather than by a scan; booleans are left to the scan.
W* codevector(const Qrx* q) {
    if (q->outmax <= 1) return outvector(q, ET_INT32);
    uint32_t t = q->outmax <= 127 ? ET_INT8 : q->outmax <= 32767 ? ET_INT16 : ET_INT32;
    W* v = getarray(t, 1, UW(q->nlout));
    const uint32_t* s = reinterpret_cast<const uint32_t*>(q->lout);
    if (t == ET_INT8) narrowvalues<int8_t>(v, s, q->nlout);
    else if (t == ET_INT16) narrowvalues<int16_t>(v, s, q->nlout);
    else narrowvalues<int32_t>(v, s, q->nlout);
    kindword(v) |= KW_NARROWEST;
    return v;
}

constexpr size_t NONE = std::u32string_view::npos;

// The first occurrence of pat in the n characters s at or after from.
template <typename T>
[[gnu::always_inline]] inline size_t findlit(const T* s, size_t n, std::u32string_view pat, size_t from) {
    size_t m = pat.size();
    if (pat[0] > std::numeric_limits<T>::max() || n < m) return NONE;
    const T* last = s + n - m + 1;   // past the last place an occurrence can start
    for (const T* at = s + from; at < last; at++) {
        if constexpr (sizeof(T) == 1) at = static_cast<const T*>(std::memchr(at, int(pat[0]), size_t(last - at)));
        else at = std::find(at, last, T(pat[0]));
        if (!at || at == last) return NONE;
        size_t k = 1;
        while (k < m && at[k] == pat[k]) k++;
        if (k == m) return size_t(at - s);
    }
    return NONE;
}

// The input, held in *src, is read where it is, in its own width; its
// address is taken afresh after every result item, which may move it.  Or
// the count characters at (lines joined outside the workspace), which stay.
template <typename T>
void runliteral(Qrx* q, W* src, W* items, const T* at = nullptr, size_t count = 0) {
    auto input = [src, at]() { return at ? at : static_cast<const T*>(pdata(P(*src))); };
    int np = q->nlit;
    size_t i = 0, n = at ? count : pocketcount(P(*src)), copied = 0;
    size_t next[16];
    // ⎕R writes characters as wide as the input's and the transformations'
    q->outwidth = 4;
    if (q->replace) {
        uint32_t bits = sizeof(T) == 1 ? 0xFF : sizeof(T) == 2 ? 0xFFFF : 0x10FFFF;
        for (size_t k = q->litat[np]; k < q->litat[np + q->nx]; k++) bits |= q->lits[k];
        q->outwidth = bits > 0xFFFF ? 4 : bits > 0xFF ? 2 : 1;
        outroom(q, n);   // room for the input's length at once
    }
    std::u32string_view pats[16];
    for (int p = 0; p < np; p++) pats[p] = litof(q, UW(p));
    q->cutsknown = q->replace && q->mode == 'L';
    for (size_t k = q->litat[np]; q->cutsknown && k < q->litat[np + q->nx]; k++) q->cutsknown = !mayend(q->lits[k]);
    q->ncuts = 0;
    size_t linestart = 0;   // where the block's line starts in the output
    q->blockno = 0;
    do {
        size_t start = i, endlen;
        i = blockend(q, input(), n, i, &endlen);
        size_t len = i - start;
        // the block's address holds until a result item is made
        const T* s = input() + start;
        for (int p = 0; p < np; p++) next[p] = findlit(s, len, pats[p], 0);
        for (;;) {
            int best = -1;
            for (int p = 0; p < np; p++)
                if (next[p] != NONE && (best < 0 || next[p] < next[best])) best = p;
            if (best < 0) break;
            size_t m = next[best], plen = pats[best].size();
            if (q->replace) {
                std::u32string_view x = litof(q, UW(np + (q->nx == 1 ? 0 : best)));
                addout(q, input() + copied, start + m - copied);
                addout(q, x.data(), x.size());
                copied = start + m + plen;
            } else if (q->kind == 0) {
                std::u32string_view x = litof(q, UW(np + (q->nx == 1 ? 0 : best)));
                additem(q, items, A(textvector(reinterpret_cast<const uint32_t*>(x.data()), x.size())));
                s = input() + start;
            } else if (!q->coderank) {
                // one code: the values gather into one simple vector
                addvalue(q, uint32_t(codevalue(q, 0, best, int64_t(m), int64_t(plen))));
            } else {
                codeitem(q, best, int64_t(m), int64_t(plen), items);
                s = input() + start;
            }
            size_t from = m + (q->om ? 1 : plen);
            for (int p = 0; p < np; p++)
                if (next[p] != NONE && next[p] < from) next[p] = findlit(s, len, pats[p], from);
        }
        // the line ends where the block does, its ending not yet copied; a
        // last block without an ending is a line when it is not empty.  A CR
        // alone would end one line with an LF after it if the next one came
        // out empty: those are cut afresh.
        if (endlen == 1 && input()[i] == 13) q->cutsknown = false;
        if (size_t end = q->nlout + i - copied; q->cutsknown && (endlen || end > linestart)) {
            addcut(q->ncuts++, linestart, end);
            linestart = end + endlen;
        }
        i += endlen;
        nextblock(q);
    } while (i < n);
    if (q->replace) addout(q, input() + copied, n - copied);
}

// The lines of vector a joined into d as readinput joins them: the count.
template <typename T>
UW jointo(const Qrx* q, W* a, T* d) {
    T* d0 = d;
    for (UW k = 0, n = pocketcount(a); k < n; k++) {
        d += copychars(d, P(static_cast<W*>(pdata(a))[k]));
        if (k + 1 < n || q->mode == 'L')
            for (const uint32_t* e = ending(q->eol); *e; e++) *d++ = T(*e);
    }
    return UW(d - d0);
}
// The lines of the right argument joined into the run's input room (whose
// pages an earlier run has touched), as wide as the widest line's type and
// the ending: that width in bytes, and the count into *n.
uint32_t joinlines(Qrx* q, size_t* n) {
    W* a = P(reg(REG_RIGHT).pocket);
    UW total = linestotal(a);
    uint32_t width = *ending(q->eol) > 255 ? 2 : 1;
    for (UW k = 0, c = pocketcount(a); k < c; k++) {
        uint32_t t = ptype(P(static_cast<W*>(pdata(a))[k]));
        width = std::max(width, t == ET_WCHAR8 ? 1u : t == ET_WCHAR16 ? 2u : 4u);
    }
    q->in = static_cast<uint32_t*>(takeroom(ROOM_IN, total * width, &q->incap));
    void* d = q->in;
    *n = width == 1   ? jointo(q, a, static_cast<uint8_t*>(d))
         : width == 2 ? jointo(q, a, static_cast<uint16_t*>(d))
                      : jointo(q, a, static_cast<uint32_t*>(d));
    return width;
}

void runliteral(Qrx* q, W* items) {
    W* src = &reg(REG_RIGHT).pocket;
    switch (ptype(P(*src))) {
    case ET_WCHAR8: return runliteral<uint8_t>(q, src, items);
    case ET_WCHAR16: return runliteral<uint16_t>(q, src, items);
    case ET_WCHAR32: return runliteral<uint32_t>(q, src, items);
    }
    if (pkind(P(*src)) == PK_NESTED) {
        q->lines = true;
        size_t n;
        switch (joinlines(q, &n)) {
        case 1: return runliteral(q, src, items, reinterpret_cast<const uint8_t*>(q->in), n);
        case 2: return runliteral(q, src, items, reinterpret_cast<const uint16_t*>(q->in), n);
        default: return runliteral(q, src, items, static_cast<const uint32_t*>(q->in), n);
        }
    }
    // characters of another kind are read as code points once
    ProtectedLocal wide;
    readinput(q);
    protpush(&wide, A(textvector(q->in, q->nin)));
    switch (ptype(P(wide.pocket))) {
    case ET_WCHAR8: runliteral<uint8_t>(q, &wide.pocket, items); break;
    case ET_WCHAR16: runliteral<uint16_t>(q, &wide.pocket, items); break;
    default: runliteral<uint32_t>(q, &wide.pocket, items); break;
    }
    protdrop(&wide);
}

// The k characters d cut into lines at every line ending, into cuts: their number.
template <typename T>
UW findcuts(const T* d, size_t k) {
    UW lines = 0;
    for (size_t i = 0, e; i < k; i += e) {
        UW start = i;
        i = lineend(d, k, i, &e);
        addcut(lines++, start, i);
    }
    return lines;
}

// The lines of d that cuts gives, made at once.
template <typename T>
W* cutlines(const T* d, UW lines) {
    if (!lines) {
        W* z = getarray(ET_NESTED, 1, 0);
        static_cast<W*>(pdata(z))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        return z;
    }
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, lines)));
    std::memset(pdata(P(z.pocket)), 0, lines * sizeof(W));
    for (UW l = 0; l < lines; l++) {
        W v = A(textvector(d + cuts.at[2 * l], cuts.at[2 * l + 1] - cuts.at[2 * l]));
        static_cast<W*>(pdata(P(z.pocket)))[l] = v;
    }
    W* v = P(z.pocket);
    z.pocket = 0;
    protdrop(&z);
    return v;
}

// The output of ⎕R as lines.
W* outlines(Qrx* q) {
    size_t k;
    uint32_t* d = decode(q->out.d ? q->out.d : "", q->out.n, &k);
    ErrorCleanup ec;
    errclean_push(&ec, std::free, d);
    W* v = cutlines(d, findcuts(d, k));
    errclean_pop(&ec);
    std::free(d);
    return v;
}
// The output of the literal path as lines.
template <typename T>
W* litlines(const Qrx* q, const T* d) {
    return cutlines(d, q->cutsknown ? q->ncuts : findcuts(d, q->nlout));
}
W* litlines(const Qrx* q) {
    if (q->outwidth == 1) return litlines(q, q->lout);
    if (q->outwidth == 2) return litlines(q, reinterpret_cast<const uint16_t*>(q->lout));
    return litlines(q, reinterpret_cast<const uint32_t*>(q->lout));
}

// ---- the run's frame ------------------------------------------------------------------------------------
// The run keeps a frame on the state indicator (class 5, sub-kind the
// operator's code).  While a transformation function waits, a save writes
// the run into it: its slots hold the derived function, ⎕S's result items,
// the match namespace, the input stream, ⎕R's output so far and the match
// vectors; its words the options and where the run is.  A loaded workspace
// goes on from there when the function returns.
enum : int {
    QF_FN = 5,
    QF_ITEMS,
    QF_NS,
    QF_IN,
    QF_OUT,
    QF_MATCH,   // int32: per pattern 3×64 match offsets, then the counts, then the empty-match starts
    QF_ITEM,    // the pending item of the line that applied the operator
    QF_WORDS,
    QF_NSLOTS = QF_WORDS - 5,
};
enum : int {
    QW_FORMAT, QW_WANTED, QW_MODE, QW_DOTALL, QW_IC, QW_GREEDY, QW_OM, QW_NEOL, QW_UCP, QW_EOL, QW_ML,
    QW_RESULTTEXT, QW_INENC, QW_OUTENC, QW_OUTTIE, QW_INUSED, QW_NP, QW_BLOCKAT, QW_BLOCKCHARS, QW_MEMOBYTE,
    QW_MEMOCHAR, QW_BLOCKNO, QW_NITEMS, QW_POS, QW_ENDLEN, QW_S, QW_COPIED, QW_COUNT, QW_BEST, QW_M, QW_E,
    QW_LINES, QW_ITEMCODE, QW_ENGINE, QW_COUNTOF = QW_ENGINE + RUNNOW_STATEWORDS
};
constexpr W QRX_FORMAT = 30;
constexpr int MSG_RESUME = 330;   // "Execution cannot resume because the version of the PCRE library has changed"
constexpr UW MATCHWORDS = 3 * OVPAIRS + 2;

// The run's frame (it may move when anything is allocated).
W* runframe(const Qrx* q) { return runnow_frameat(q->depth); }

// The frame's slot k takes v (its reference moves in).
void setslot(const Qrx* q, int k, W v) {
    W* f = runframe(q);
    W old = f[k];
    f[k] = v;
    if (isref(old)) _relpref(&old);
}

// Write the waiting run into its frame (a save is under way).
void park(void* d, W item, const W* engine) {
    Qrx* q = static_cast<Qrx*>(d);
    // a pending function code is no pocket: a word keeps it
    setslot(q, QF_ITEM, isref(item) ? item : 0);
    W code = isref(item) ? 0 : item;
    Call* c = q->call;
    setslot(q, QF_IN, A(textvector(q->in, q->nin)));
    setslot(q, QF_OUT, A(textof(q->out.d ? q->out.d : "", q->out.n)));
    W* mv = getarray(ET_INT32, 1, UW(q->np) * MATCHWORDS);
    int32_t* m = static_cast<int32_t*>(pdata(mv));
    std::copy_n(q->ov, size_t(q->np) * 3 * OVPAIRS, m);
    m += size_t(q->np) * 3 * OVPAIRS;
    std::copy_n(q->rc, q->np, m);
    for (int p = 0; p < q->np; p++) m[q->np + p] = int32_t(q->emptyat[p]);
    setslot(q, QF_MATCH, A(mv));
    setslot(q, QF_FN, si_ref(c->keep[0].pocket));
    setslot(q, QF_ITEMS, si_ref(*q->items));
    setslot(q, QF_NS, si_ref(c->keep[1].pocket));
    W w[QW_COUNTOF] = {};
    w[QW_FORMAT] = QRX_FORMAT, w[QW_WANTED] = q->wanted, w[QW_MODE] = q->mode, w[QW_DOTALL] = q->dotall;
    w[QW_IC] = q->ic, w[QW_GREEDY] = q->greedy, w[QW_OM] = q->om, w[QW_NEOL] = q->neol, w[QW_UCP] = q->ucp;
    w[QW_EOL] = q->eol, w[QW_ML] = q->ml, w[QW_RESULTTEXT] = q->resulttext, w[QW_INENC] = q->inenc;
    w[QW_OUTENC] = q->outenc, w[QW_OUTTIE] = q->outtie, w[QW_INUSED] = q->inused, w[QW_NP] = q->np;
    w[QW_BLOCKAT] = W(q->blockat), w[QW_BLOCKCHARS] = W(q->blockchars), w[QW_MEMOBYTE] = W(q->memobyte);
    w[QW_MEMOCHAR] = W(q->memochar), w[QW_BLOCKNO] = q->blockno, w[QW_NITEMS] = W(q->nitems);
    w[QW_POS] = W(q->pos), w[QW_ENDLEN] = W(q->endlen), w[QW_S] = W(q->s), w[QW_COPIED] = W(q->copied);
    w[QW_COUNT] = q->count, w[QW_BEST] = q->best, w[QW_M] = W(q->m), w[QW_E] = W(q->e), w[QW_LINES] = q->lines;
    w[QW_ITEMCODE] = code;
    std::copy_n(engine, RUNNOW_STATEWORDS, w + QW_ENGINE);
    std::copy_n(w, QW_COUNTOF, runframe(q) + QF_WORDS);
}

// A record that does not hold together (a damaged or foreign workspace).
[[noreturn]] void badrecord(int line) { fail(ERR_DOMAIN, MSG_RESUME, line); }

// The vector in slot k of the frame f, checked to hold items (nested),
// characters (TF_CHAR) or numbers (TF_NUMERIC), whatever their width: the
// workspace keeps arrays in their narrowest type.
W* slotvector(W* f, int k, uint32_t flag) {
    W v = f[k];
    W* a = isref(v) ? P(v) : nullptr;
    bool ok = a && isarray(a) && prank(a) == 1 &&
              (flag ? pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & flag) : pkind(a) == PK_NESTED);
    if (!ok) badrecord(__LINE__);
    return a;
}

// The run as its frame holds it, back into q and c: false when no save wrote it.
void unpark(Qrx* q, Call* c, ProtectedLocal* items) {
    W* f = runframe(q);
    // the frame must be a run's, as park left it, before any of it is read
    uint32_t tag = frametag(FC_MARKER, q->replace ? 249u : 250u);
    if (!f || !hastag(f, tag) || f[4] != QF_NSLOTS || pwords(f) < W(QF_WORDS) + QW_COUNTOF) badrecord(__LINE__);
    W w[QW_COUNTOF];
    std::copy_n(f + QF_WORDS, QW_COUNTOF, w);
    if (w[QW_FORMAT] != QRX_FORMAT) badrecord(__LINE__);
    W fn = f[QF_FN];
    if (!isref(fn) || pkind(P(fn)) != PK_DERIVED) badrecord(__LINE__);
    W* in = slotvector(f, QF_IN, TF_CHAR);
    slotvector(f, QF_OUT, TF_CHAR);
    W* mv = slotvector(f, QF_MATCH, TF_NUMERIC);
    W* it = slotvector(f, QF_ITEMS, 0);
    auto within = [](W v, W lo, W hi) { return v >= lo && v <= hi; };
    W nin = W(pocketcount(in)), np = w[QW_NP];
    bool ok = within(w[QW_MODE], 0, 'M') && std::strchr("LDM", int(w[QW_MODE])) && within(w[QW_EOL], 2, 9) &&
              within(w[QW_ML], INT32_MIN, INT32_MAX) && within(w[QW_RESULTTEXT], 0, 2) &&
              within(w[QW_NP], 1, 0x7FFFFFFF) && W(pocketcount(mv)) == np * W(MATCHWORDS) &&
              within(w[QW_BLOCKAT], 0, nin) && within(w[QW_BLOCKCHARS], 0, nin - w[QW_BLOCKAT]) &&
              w[QW_POS] == w[QW_BLOCKAT] + w[QW_BLOCKCHARS] && within(w[QW_ENDLEN], 0, nin - w[QW_POS]) &&
              within(w[QW_BLOCKNO], 0, 0x7FFFFFFE) && within(w[QW_NITEMS], 0, W(pocketcount(it))) &&
              within(w[QW_COUNT], 1, INT64_MAX) && within(w[QW_BEST], 0, np - 1) &&
              within(w[QW_OUTTIE], 0, INT64_MAX) && (w[QW_NITEMS] || pocketcount(it) <= 1);
    if (!ok) badrecord(__LINE__);
    q->wanted = w[QW_WANTED] != 0, q->mode = int32_t(w[QW_MODE]), q->dotall = w[QW_DOTALL] != 0;
    q->ic = w[QW_IC] != 0, q->greedy = w[QW_GREEDY] != 0, q->om = w[QW_OM] != 0, q->neol = w[QW_NEOL] != 0;
    q->ucp = w[QW_UCP] != 0, q->eol = int32_t(w[QW_EOL]), q->ml = int32_t(w[QW_ML]);
    q->resulttext = int32_t(w[QW_RESULTTEXT]), q->inenc = int32_t(w[QW_INENC]), q->outenc = int32_t(w[QW_OUTENC]);
    q->outtie = w[QW_OUTTIE], q->inused = int32_t(w[QW_INUSED]), q->lines = w[QW_LINES] != 0;
    q->blockat = size_t(w[QW_BLOCKAT]), q->blockchars = size_t(w[QW_BLOCKCHARS]);
    q->blockno = int32_t(w[QW_BLOCKNO]), q->nitems = UW(w[QW_NITEMS]);
    q->pos = size_t(w[QW_POS]), q->endlen = size_t(w[QW_ENDLEN]), q->count = w[QW_COUNT];
    q->best = int(w[QW_BEST]);
    if (q->outtie) q->outrow = encrow((q->outenc ? q->outenc : q->inused) & ~TE_MARK);
    if (q->outtie && !q->outrow) badrecord(__LINE__);
    c->keep[0].pocket = si_ref(fn);
    items->pocket = si_ref(f[QF_ITEMS]);
    if (isref(f[QF_NS]) && !isnamespace(P(f[QF_NS]))) badrecord(__LINE__);
    if (isref(f[QF_NS])) c->keep[1].pocket = si_ref(f[QF_NS]);
    // the engine as the call left it
    W item = isref(f[QF_ITEM]) ? f[QF_ITEM] : w[QW_ITEMCODE];
    if (!isref(item) && !within(item, 0, 511)) badrecord(__LINE__);
    f[QF_ITEM] = 0;
    runnow_resumestate(item, w + QW_ENGINE);
    // the stream and the output so far back into native buffers
    q->nin = size_t(nin);
    q->in = static_cast<uint32_t*>(takeroom(ROOM_IN, size_t(nin) * sizeof(uint32_t), &q->incap));
    copychars(q->in, P(runframe(q)[QF_IN]));
    W* out = P(runframe(q)[QF_OUT]);
    addbytes(&q->out, "", 0);
    for (UW i = 0, n = pocketcount(out); i < n; i++) addchar(&q->out, charat(out, i));
    makeblock(q);
    // the patterns again, from the operand (a loaded cache may be empty)
    si_drop(&fnreg());
    fnreg() = si_ref(c->keep[0].pocket);
    if (W(patterncount(P(fnreg()))) != np) badrecord(__LINE__);
    preparexform(q, UW(np));
    if (q->kind != 2) badrecord(__LINE__);
    compilepatterns(q);
    q->ov = static_cast<int*>(need(size_t(np) * 3 * OVPAIRS * sizeof(int)));
    q->rc = static_cast<int*>(need(size_t(np) * sizeof(int)));
    q->emptyat = static_cast<int64_t*>(need(size_t(np) * sizeof(int64_t)));
    W len = W(q->block.n), ovs = np * 3 * OVPAIRS;
    auto at = [&](W i) { return W(pock_intat(P(runframe(q)[QF_MATCH]), UW(i), INT32_MIN)); };
    for (W i = 0; i < ovs; i++) {
        if (!within(at(i), -1, len)) badrecord(__LINE__);
        q->ov[i] = int(at(i));
    }
    // a pattern's stored match is used again without a search: each of its
    // pairs is unset (both -1) or in order, and the whole match is set
    for (W p = 0; p < np; p++) {
        W r = at(ovs + p);
        if (!within(r, -2, OVPAIRS) || r == 0 || !within(at(ovs + np + p), -1, len)) badrecord(__LINE__);
        q->rc[p] = int(r), q->emptyat[p] = at(ovs + np + p);
        const int* ov = q->ov + p * 3 * OVPAIRS;
        for (W i = 0; i < r; i++)
            if (ov[2 * i] < 0 ? i == 0 || ov[2 * i + 1] >= 0 : ov[2 * i + 1] < ov[2 * i]) badrecord(__LINE__);
    }
    auto offset = [&](int k) {
        if (!within(w[k], 0, len)) badrecord(__LINE__);
        return size_t(w[k]);
    };
    q->memobyte = offset(QW_MEMOBYTE), q->memochar = size_t(w[QW_MEMOCHAR]);
    q->s = offset(QW_S), q->copied = offset(QW_COPIED), q->m = offset(QW_M), q->e = offset(QW_E);
    const int* bov = q->ov + q->best * 3 * OVPAIRS;
    if (q->rc[q->best] < 1 || W(q->m) != bov[0] || W(q->e) != bov[1] || q->copied > q->m ||
        q->memochar > q->memobyte)
        badrecord(__LINE__);
    // the byte offsets must fall between characters
    const uint8_t* b = reinterpret_cast<const uint8_t*>(q->block.d);
    for (size_t k : {q->memobyte, q->s, q->copied, q->m, q->e})
        if (k < q->block.n && (b[k] & 0xC0) == 0x80) badrecord(__LINE__);
    for (W i = 0; i < np * 3 * OVPAIRS; i++)
        if (q->ov[i] >= 0 && q->ov[i] < len && (b[q->ov[i]] & 0xC0) == 0x80) badrecord(__LINE__);
    q->memochar = utf8_leadcount(b, b + q->memobyte);
}

// The result of the run (the general path when general), into the result
// register; the run's frame and the operator's arguments go.
void qrxresult(Qrx* q, bool general, ProtectedLocal* items) {
    W z;
    if (q->outtie) {
        z = q->wanted ? A(mkintf(outfile(q)->pos)) : 0;
    } else if (!q->replace && q->nlout) {
        z = A(codevector(q));   // the values of one code
    } else if (!q->replace && !q->nitems) {
        // no match: codes and functions give an empty numeric vector, strings an empty text
        z = q->kind == 0 ? si_ref(rootarea[RW_EMPTYSTR]) : A(getarray(ET_INT32, 1, 0));
    } else if (!q->replace) {
        W* v = P(items->pocket);
        truncarray(v, q->nitems);
        // items that are all simple scalars make a simple vector
        pocketsimplify(&items->pocket);
        z = items->pocket;
        items->pocket = 0;
    } else if (q->resulttext == 1 || (q->resulttext == 2 && q->lines)) {
        z = A(general ? outlines(q) : litlines(q));
    } else if (!general) {
        z = A(outvector(q, q->outwidth == 1 ? ET_WCHAR8 : q->outwidth == 2 ? ET_WCHAR16 : ET_WCHAR32));
    } else {
        z = A(textof(q->out.d ? q->out.d : "", q->out.n));
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z;
    si_pop();
    // the operator is done with its arguments and its derived function
    opdrop_aw();
}

// A run's defaults.
void qrxinit(Qrx* q, bool replace) {
    q->replace = replace;
    q->mode = 'L', q->greedy = true, q->eol = 4, q->resulttext = 2, q->optimise = 1;
    q->inenc = q->inused = TE_UTF8;
    q->outwidth = 4;
}

// A run's defaults, its cleanup and its call's kept pockets.
void beginrun(Qrx* q, Call* c, W code) {
    qrxinit(q, code == 249);
    errclean_push(&q->clean, abortrun, q);
    protpushn(c->keep, 3);
    q->call = c;
}

void qrxrun(W code) {
    Qrx q{};
    Call c;
    beginrun(&q, &c, code);
    // a file's size is the result only where the value is used
    q.wanted = resultwanted();
    c.keep[0].pocket = si_ref(fnreg());
    variantopts(sitop(), optquadr, 1, option, &q);
    si_pushframe(uint32_t(code), W(QF_NSLOTS) + W(QW_COUNTOF), QF_NSLOTS);
    q.depth = runnow_sidepth();
    if (q.mode == 'L' && q.dotall) failtext(ERR_DOMAIN, MSG_LINEMODE, u"DotAll", __LINE__);
    UW np = patterncount(P(c.keep[0].pocket));
    // why the literal path is not taken (Optimise 0 gives no reason)
    bool lines = false;
    const char16_t* why = q.optimise ? notliteral(&q, P(c.keep[0].pocket), np, &lines) : u"";
    if (why && q.optimise == 2) failtext(ERR_DOMAIN, MSG_OPTIMISE, why, __LINE__);
    if (lines) why = nullptr;
    if (why) compilepatterns(&q);
    preparexform(&q, np);
    if (!why) literals(&q, P(c.keep[0].pocket), np);
    if (W l = reg(REG_LEFT).pocket) {
        W* a = isref(l) ? P(l) : nullptr;
        if (!a || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC) || prank(a) != 0)
            fail(ERR_DOMAIN, MSG_OUTDEST, __LINE__);
        NativeTie* t = tieof(a);
        if (!t) fail(ERR_FILE_TIE, MSG_OUTTIE, __LINE__);
        q.outtie = t->tie;
    }
    q.lines = why && readinput(&q);
    if (q.outtie) outsetup(&q);
    ProtectedLocal items;
    protpush(&items, A(getarray(ET_NESTED, 1, 0)));
    static_cast<W*>(pdata(P(items.pocket)))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    q.items = &items.pocket;
    if (why) {
        q.ov = static_cast<int*>(need(size_t(q.np) * 3 * OVPAIRS * sizeof(int)));
        q.rc = static_cast<int*>(need(size_t(q.np) * sizeof(int)));
        q.emptyat = static_cast<int64_t*>(need(size_t(q.np) * sizeof(int64_t)));
        runinput(&q, &items.pocket, &c, false);
    } else {
        runliteral(&q, &items.pocket);
    }
    qrxresult(&q, why, &items);
    protdrop(&items);
    protdrop(&c.keep[0]), protdrop(&c.keep[1]), protdrop(&c.keep[2]);
    errclean_pop(&q.clean);
    freerun(&q);
}

// The run whose frame is the newest goes on from its record: its
// transformation function returned (its result in the result register)
// after the workspace was saved and loaded.
void qrxresume(W code) {
    Qrx q{};
    Call c;
    beginrun(&q, &c, code);
    q.depth = runnow_sidepth();
    c.keep[2].pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    ProtectedLocal items;
    protpush(&items);
    q.items = &items.pocket;
    unpark(&q, &c, &items);
    fnresult(&q, &c);
    runinput(&q, &items.pocket, &c, true);
    qrxresult(&q, true, &items);
    protdrop(&items);
    protdrop(&c.keep[0]), protdrop(&c.keep[1]), protdrop(&c.keep[2]);
    errclean_pop(&q.clean);
    freerun(&q);
}

}  // namespace

void assignitem(const char16_t* name, W* slot, UW n) {
    W* node = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, sym_insert, nullptr);
    // the vector is read after the lookup, which may have moved it
    W v = static_cast<W*>(pdata(P(*slot)))[n - 1];
    int c = objclass(v, 0);
    symset(node, si_ref(v), c == NC_NS || c == NC_OBJNS ? uint32_t(c) : uint32_t(NC_VAR));
}

void qrx_cacheclear() {
    for (Entry*& e : cache)
        if (e) uncache(e), e = nullptr;
}

int qrx_cachecount() {
    int n = 0;
    for (Entry* e : cache) n += e != nullptr;
    return n;
}

bool qrx_cached(const char* pattern, uint32_t options) {
    for (Entry* e : cache)
        if (e && e->options == options && e->len == std::strlen(pattern) && !std::memcmp(e->text, pattern, e->len))
            return true;
    return false;
}

void qrxop(int resume, W code) {
    if (resume) qrxresume(code);
    else qrxrun(code);
}
