// The serialised array stream: writer, measurer and reader.
#include "files/serial.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <initializer_list>
#include <utility>

#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/ctrl.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/idioms.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pool.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "numeric/cpufeat.h"
#include "operators/key.h"
#include "operators/op.h"
#include "operators/prod.h"
#include "search/same.h"
#include "session/quadfx.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "format/utf.h"
#include "sysfns/feature.h"
#include "sysfns/quadavu.h"
#include "wsimage/wsfile.h"

namespace {

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ser", line); }
[[noreturn]] void invalid(int line) { fail(ERR_DOMAIN, MSG_INVALIDARRAY, line); }

// Records of the stream's own (kind 5, class 5).
constexpr uint32_t TAG_BACKREF = 0x50D5, TAG_NSHEADER = 0x5505;
constexpr W BACKREFWORDS = 7, NSHEADERWORDS = 8, NSREFRECWORDS = 6;
// The version marker's version unit: major 17, minor 1.
constexpr uint32_t SERVERSION = 0x11101101;
constexpr uint32_t KINDS_ARRAYS = (1u << PK_NESTED) | (1u << PK_SIMPLE);
constexpr uint32_t KINDS_STOP = 0x80000000u;
constexpr uint32_t NSFLAGS_ZERO = 0x4000000;
// ⎕LOCK's marks of a traditional function, kept from its record's kind
// word: locked, and the two lock bits it lacks.
constexpr W FNLOCKBITS = W(FNK_LOCKED) | W(3) << 24;
// A derived function's operand or operator word that holds a pocket is
// written as this (any word above 511 stands for one).
constexpr W DRPOCKET = 512;

// What a derived function's slots may hold, by its operator word: the
// operands the binding of a line can give it.  A record read is checked
// against this, so that no operator meets an operand it was never given.
enum : uint8_t { OPD_EMPTY = 1, OPD_FN = 2, OPD_ARRAY = 4, OPD_NS = 8, OPD_JOT = 16 };
struct OperandRule {
    W op;
    uint8_t left, right;
};
constexpr OperandRule operandrules[] = {
    {0, OPD_FN, OPD_EMPTY},                      // a function as a value
    {CODE_JOT, OPD_FN | OPD_ARRAY, OPD_FN | OPD_ARRAY},
    {64, OPD_FN, OPD_EMPTY}, {65, OPD_FN, OPD_EMPTY}, {66, OPD_FN, OPD_EMPTY}, {67, OPD_FN, OPD_EMPTY},
    {CODE_DOT, OPD_FN | OPD_JOT, OPD_FN},        // inner and outer product
    {CODE_NSFN, OPD_FN, OPD_NS | OPD_EMPTY},
    {71, OPD_FN, OPD_EMPTY},                     // ¨
    {72, OPD_FN, OPD_FN | OPD_ARRAY},            // ⍣
    {73, OPD_FN, OPD_EMPTY},                     // &
    {74, OPD_FN, OPD_EMPTY},                     // ⍨
    {75, OPD_ARRAY, OPD_EMPTY},                  // ⌶
    {85, OPD_FN | OPD_ARRAY, OPD_ARRAY},         // ⍤
    {CODE_KEY, OPD_FN, OPD_EMPTY},
    {91, OPD_FN, OPD_ARRAY},                     // ⌺
    {93, OPD_FN | OPD_ARRAY, OPD_FN | OPD_ARRAY},// @
    {98, OPD_FN, OPD_ARRAY},                     // f[k]
    {CODE_AXISFN, OPD_FN, OPD_ARRAY},
    {249, OPD_ARRAY, OPD_FN | OPD_ARRAY},        // ⎕R ⎕S
    {250, OPD_ARRAY, OPD_FN | OPD_ARRAY},
    {251, OPD_FN, OPD_ARRAY},                    // ⎕OPT ⍠
    {CODE_VARIANT, OPD_FN, OPD_ARRAY},
};

// Nesting deeper than this is refused rather than followed (the walks recurse).
constexpr int MAXDEPTH = 1000;
// Names of at most this many units.
constexpr W MAXNAMEWORDS = 8192;
constexpr int32_t MSG_TOOLARGE = 112;   // "The specified array is too large for this operation"

bool isnsvalue(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    return pkind(p) == PK_FRAME && (ptag(p) == TAG_NAMESPACE || ptag(p) == TAG_NSREF);
}

// A traditional function or dfn: itself, or the one a plain function value
// (a record of no operator) holds; else 0.
W definedfn(W v) {
    if (!isref(v)) return 0;
    W* p = P(v);
    if (pkind(p) == PK_DERIVED && !p[DR_OP] && !p[DR_RIGHT]) return definedfn(p[DR_LEFT]);
    return pkind(p) == PK_FUNCTION || (pkind(p) == PK_FRAME && ptag(p) == TAG_DFN) ? v : 0;
}

// ---- functions ---------------------------------------------------------------------------
// A traditional function travels as its pocket's record: its symbol vector,
// its code (line table and tokens), the user who fixed it, the fix time and
// its localisation template.  A dfn travels as its record behind a
// back-reference marker: the code its body lies in (a code pocket or a token
// line), its symbol vector, naming symbol and author, and its words from 20
// on.  Compiled code stays behind (the symbol vector goes without the
// constants the compiler added): the reader compiles again when it runs.
// The reader checks every token against the symbol vector read, renders the
// function's text from them and fixes that text again, so that no token of
// a stream reaches the executor.

// A dfn record's words from 20 on, written raw; the reader keeps 20 to 26.
constexpr int DFNRAWFIRST = 20, DFNRAWKEPT = 7;
// Its pointer slots, which follow word 4 (15 of them).
constexpr W DFNSLOTS = 15;
// A traditional function's localisation template (word 9) and its compiled
// code (word 10).
constexpr int FP_TEMPLATE = 9;
// In 4-byte units a code pocket's header is 12 bytes shorter, and a token
// line's 16: the offsets measured from their starts shrink by as much.
constexpr W CODESHRINK = 12, TOKLINESHRINK = 16;

// A dfn's representation that does not name it is given a name to be fixed
// under: its own, that of the name it is the value of, or any.
void nameddfn(W* fn, W* node, W* text) {
    W* t = P(*text);
    if (!isarray(t) || pkind(t) != PK_NESTED || !pocketcount(t)) return;
    W* line = P(static_cast<W*>(pdata(t))[0]);
    UW n = pocketcount(line), k = 0;
    while (k < n && charat(line, k) == U' ') k++;
    if (k == n || charat(line, k) != U'{') return;
    // symbol nodes and lines move when the new line is made
    auto named = [fn, node]() -> W* {
        W* own = fnnamesym(*fn);
        return own ? own : *node ? P(*node) : nullptr;
    };
    UW len = named() ? symnamelen(named()) : 1;
    W* l = getarray(ET_WCHAR32, 1, len + 1 + n);
    line = P(static_cast<W*>(pdata(P(*text)))[0]);
    const char16_t* name = named() ? symname(named()) : u"⍙";
    auto* c = static_cast<char32_t*>(pdata(l));
    for (UW i = 0; i < len; i++) c[i] = name[i];
    c[len] = U'←';
    for (UW i = 0; i < n; i++) c[len + 1 + i] = char32_t(charat(line, i));
    squeeze_array(l);
    W* items = static_cast<W*>(pdata(P(*text)));
    W old = items[0];
    items[0] = A(l);
    _relpref(&old);
}

// ---- writing ---------------------------------------------------------------------------

// The call in progress.  The writer never allocates (arrays are narrowed in
// place), so the pockets it has met keep their addresses until it returns.
struct Writer {
    const SerialOut* out;
    SerialTotals t;
    W objects;                // ordinals given so far
    const AvuSnapshot* avu;   // characters as ⎕AV positions under it, or Unicode
    UW width;                 // bytes of a unit: 8, or 4 (small-span component files)
};

// Namespaces and dfns written, with their ordinals; references to patch, with the
// position of their ordinal unit (-1 when the output cannot seek).
struct Seen {
    W* ns;
    W ordinal;
};
struct Patch {
    W* ns;
    W pos;
};
Seen* seen;
UW seencap, nseen;
Patch* patches;
UW patchcap, npatches;

void put(Writer* w, const void* b, UW n) {
    if (UW(w->t.bytes) + n < UW(w->t.bytes) || w->t.bytes + W(n) < 0) fail(ERR_LIMIT, MSG_TOOLARGE, __LINE__);
    w->t.bytes += W(n);
    if (!w->out) return;
    W r = w->out->write(w->out->handle, b, n);
    if (r == -1) fail(ERR_DOMAIN, MSG_WRITEFAILED, __LINE__);
    if (r != W(n)) fail(ERR_DOMAIN, MSG_WRITESHORT, __LINE__);
}
// Units of the writer's width: a value that does not fit 32 bits (as
// unsigned, or as signed for the -1 of markers) is refused in 4-byte units.
void units(Writer* w, std::initializer_list<W> u) {
    if (w->width == sizeof(W)) return put(w, u.begin(), u.size() * sizeof(W));
    for (W v : u) {
        if (v < INT32_MIN || v > W(UINT32_MAX)) fail(ERR_LIMIT, MSG_TOOLARGE, __LINE__);
        uint32_t x = uint32_t(v);
        put(w, &x, 4);
    }
}

W position(Writer* w) { return w->out && w->out->seek ? w->out->seek(w->out->handle, 0, 1) : -1; }

W* findseen(W* ns) {
    for (UW i = 0; i < nseen; i++)
        if (seen[i].ns == ns) return &seen[i].ordinal;
    return nullptr;
}

void writevalue(Writer* w, W v, W* inside, int depth);

// The n characters at (p, i) as ⎕AV positions, a piece at a time (the
// writer allocates nothing), padded with zeros to total bytes.
void putav(Writer* w, W* p, UW n, UW total, char16_t (*at)(W*, UW)) {
    uint8_t piece[256];
    UW k = 0;
    for (UW i = 0; i < total; i++) {
        piece[k++] = i < n ? uint8_t(avu_translate(w->avu, at(p, i))) : 0;
        if (k == 256) put(w, piece, k), k = 0;
    }
    put(w, piece, k);
}
char16_t arraychar(W* p, UW i) { return char16_t(charat(p, i)); }
char16_t symchar(W* n, UW i) { return symname(n)[i]; }

// A simple array whose characters go as ⎕AV positions.
bool avchars(const Writer* w, W* p) {
    uint32_t t = ptype(p);
    return w->avu && pkind(p) == PK_SIMPLE && t != ET_CHAR8 && (typeinfo[t].flags & TF_CHAR);
}

// A simple array narrowed in place, the bytes after its elements cleared:
// a narrowed array keeps the wider elements' bytes there, which are no part
// of the value.
void narrowed(W* p) {
    if (pkind(p) != PK_SIMPLE) return;
    squeeze_array(p);
    pool_cleartail(p);
}

void writearray(Writer* w, W* p, W* inside, int depth) {
    narrowed(p);
    uint32_t t = ptype(p), r = prank(p);
    UW n = pocketcount(p);
    w->t.kinds |= 1u << pkind(p);
    if (avchars(w, p)) {
        units(w, {arraywords(ET_CHAR8, r, n), W((kindword(p) & (0x0FF | KW_KEEPTYPE)) | ET_CHAR8 << 8)});
        put(w, pshape(p), r * sizeof(W));
        return putav(w, p, n, (n + 7) & ~UW(7), arraychar);
    }
    W words = arraywords(t, r, n);
    units(w, {words, W(kindword(p) & (0xFFF | KW_KEEPTYPE))});
    if (pkind(p) == PK_SIMPLE) return put(w, pshape(p), UW(words - 3) * sizeof(W));
    put(w, pshape(p), r * sizeof(W));
    const W* items = static_cast<const W*>(pdata(p));
    for (UW i = 0, m = n ? n : 1; i < m; i++) writevalue(w, items[i], inside, depth + 1);
}

// In 4-byte units: counts, kind words and shapes are 32-bit units and
// characters ⎕AV positions; an empty nested array has its prototype.
void writearray4(Writer* w, W* p, W* inside, int depth) {
    narrowed(p);
    uint32_t t = ptype(p), r = prank(p);
    UW n = pocketcount(p);
    w->t.kinds |= 1u << pkind(p);
    bool av = avchars(w, p);
    W kw = W(kindword(p) & (0xFFF | KW_KEEPTYPE));
    if (av) t = ET_CHAR8, kw = (kw & ~W(0xF00)) | ET_CHAR8 << 8;
    UW data = pkind(p) == PK_SIMPLE ? ((n << typeinfo[t].log2bits) + 31) / 32 : n ? n : 1;
    units(w, {W(3 + r + data), kw});
    for (uint32_t k = 0; k < r; k++) units(w, {W(pshape(p)[k])});
    if (av) return putav(w, p, n, data * 4, arraychar);
    if (pkind(p) == PK_SIMPLE) return put(w, pdata(p), data * 4);
    const W* items = static_cast<const W*>(pdata(p));
    for (UW i = 0; i < data; i++) writevalue(w, items[i], inside, depth + 1);
}

void writenames(Writer* w, W* ns, int depth);

// A namespace: a back-reference when it was written before; in full when it
// stands outside every namespace written or is a child of the one around it,
// and ⎕NULL (the one namespace that is a variable value) wherever it stands;
// anywhere else a reference to it, which must find it in the value by the end.
void writens(Writer* w, W* ns, W* inside, int depth) {
    if (ns == rootns() || ns == sessionns() || (ns[NS_FLAGS] & (NSF_ROOT | NSF_OBJREP)))
        fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
    if (ns[NS_FLAGS] & (NSF_INSTANCE | NSF_CLASSSCRIPT)) fail(ERR_DOMAIN, MSG_OONAMESPACE, __LINE__);
    w->t.kinds |= 1u << PK_FRAME;
    if (W* k = findseen(ns)) {
        W d = w->objects - 1 - *k;
        return units(w, {BACKREFWORDS, TAG_BACKREF, d ? d : -1});
    }
    units(w, {BACKREFWORDS, TAG_BACKREF, 0});
    W own = w->objects++;
    if (ns[NS_FLAGS] & NSF_VARIABLE) inside = nullptr;
    if (inside && nsparent(ns) != inside) {
        // its ordinal is written once known: a real write needs an output that can go back
        W pos = position(w);
        if (pos >= 0) pos += 3 * W(w->width);
        else if (w->out) fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
        units(w, {NSREFRECWORDS, TAG_NSREF, 0});
        growbuffer(patches, patchcap, npatches + 1, 64);
        patches[npatches++] = {ns, pos};
        return units(w, {0});
    }
    growbuffer(seen, seencap, nseen + 1, 64);
    seen[nseen++] = {ns, own};
    W parent = inside ? *findseen(inside) : -1;
    units(w, {NSHEADERWORDS, TAG_NSHEADER, 0, own, parent, 0});
    W flags = ns[NS_FLAGS];
    w->t.nsflags |= uint32_t(flags) ? uint32_t(flags) : NSFLAGS_ZERO;
    units(w, {NSWORDS, W(kindword(ns) & 0xFFFF), 8, flags});
    writenames(w, ns, depth);
}

// A name record: the name in 16-bit units ended by a 0 unit, or as ⎕AV
// positions of a byte ended by a 0 byte, in whole units.
void writename(Writer* w, W* n, uint32_t kw) {
    UW len = symnamelen(n);
    w->t.kinds |= 1u << PK_SYMBOL;
    if (w->avu) {
        units(w, {W(3 + len / w->width + 1), W(kw)});
        return putav(w, n, len, (len / w->width + 1) * w->width, symchar);
    }
    W words = W(len / 4 + 1);
    units(w, {3 + words, W(kw | SYMK_WIDE)});
    uint16_t buf[4] = {0, 0, 0, 0};
    UW whole = len & ~UW(3);
    put(w, symname(n), whole * 2);
    std::memcpy(buf, symname(n) + whole, (len - whole) * 2);
    put(w, buf, 8);
}

// The names of a namespace that have values, each a name record followed by
// its value; an empty record ends them.
void writenames(Writer* w, W* ns, int depth) {
    W* tree = P(ns[NS_TREE]);
    for (W* n = symnext_in(tree, nullptr); n; n = symnext_in(tree, n)) {
        uint32_t c = symclass(n);
        if (c == NC_UNDEF) continue;
        // an operator defined otherwise than in APL does not travel
        if (c == NC_OP && !definedfn(symget(n))) fail(ERR_NONCE, 0, __LINE__);
        if (c != NC_VAR && c != NC_NS && c != NC_FN && c != NC_OP) fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
        writename(w, n, kindword(n) & (KW_KIND | SYMK_CLASS));
        writevalue(w, symget(n), ns, depth + 1);
    }
    units(w, {0});
}

void zeros(Writer* w, UW n) {
    static const uint8_t none[8] = {};
    for (; n > 8; n -= 8) put(w, none, 8);
    put(w, none, n);
}

bool poolnode(W* n) { return pwords(n) == POOLNODEWORDS; }

// An entry of a symbol vector: a name, or a pooled constant ([3][kind word]
// and its value as the child).
void writeentry(Writer* w, W e, int depth) {
    if (!isref(e)) return units(w, {0});
    W* n = P(e);
    if (pkind(n) != PK_SYMBOL) fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
    if (!poolnode(n)) return writename(w, n, PK_SYMBOL);
    w->t.kinds |= 1u << PK_SYMBOL;
    units(w, {3, W(kindword(n) & (KW_KIND | SYMK_CLASS))});
    writevalue(w, n[SYM_VALUE], nullptr, depth + 1);
}

// A symbol vector, its entries the last first.
void writesymvec(Writer* w, W v, int depth) {
    if (!isref(v) || pkind(P(v)) != PK_REFVEC) fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
    W* s = P(v);
    UW count = symveccount(s) - ((kindword(s) >> 16) & 0xFFF);   // without compiled constants
    w->t.kinds |= 1u << PK_REFVEC;
    units(w, {W(3 + count), W(PK_REFVEC | count << 4)});
    for (UW i = count; i-- > 0;) writeentry(w, s[3 + i], depth);
}

// A code pocket: its words as they stand, or in 4-byte units its line table
// (each offset 12 less) and its tokens up to the last line's end.
void writecode(Writer* w, W* code) {
    w->t.kinds |= 1u << PK_DATA;
    if (w->width == sizeof(W)) {
        units(w, {pwords(code), W(kindword(code))});
        return put(w, code + 3, UW(pwords(code) - 3) * sizeof(W));
    }
    uint32_t lines = codelines(code);
    UW table = CODE_LINETABLE + 4 * lines, end = linelast(code, lines - 1) + 1;
    UW body = 4 * lines + (end - table), room = (body + 3) / 4;
    units(w, {W(3 + room), W(kindword(code))});
    for (uint32_t i = 0; i < lines; i++) {
        uint32_t e = lineentry(code, i) - (uint32_t(CODESHRINK) << 16);
        put(w, &e, 4);
    }
    put(w, reinterpret_cast<const uint8_t*>(code) + table, end - table);
    zeros(w, room * 4 - body);
}

// A token line (a dfn's body typed in a line): its bytes as they stand.
void writetokline(Writer* w, W* p) {
    UW n = pocketcount(p);
    W kw = W(kindword(p) & (0xFFF | KW_KEEPTYPE));
    w->t.kinds |= 1u << PK_SIMPLE;
    if (w->width == sizeof(W)) {
        W words = arraywords(ET_WCHAR8, 1, n);
        units(w, {words, kw});
        return put(w, pshape(p), UW(words - 3) * sizeof(W));
    }
    units(w, {W(4 + (n + 3) / 4), kw, W(n)});
    put(w, pdata(p), n);
    zeros(w, (4 - n % 4) % 4);
}

// A localisation template: its count and the third word of each entry, the
// last first; then each entry's name and saved value.
void writetemplate(Writer* w, W v, int depth) {
    if (!isref(v)) return units(w, {0});
    W* t = P(v);
    W c = t[4];
    w->t.kinds |= 1u << PK_FRAME;
    units(w, {7 + 3 * c, W(kindword(t)), c});
    for (W i = c; i-- > 0;) units(w, {t[7 + 3 * i + LE_STATE]});
    for (W i = 0; i < c; i++) {
        W node = t[7 + 3 * i + LE_NODE], saved = t[7 + 3 * i + LE_SAVED];
        if (isref(node) && pkind(P(node)) == PK_SYMBOL && !poolnode(P(node))) writename(w, P(node), PK_SYMBOL);
        else units(w, {0});
        if (isref(saved) && isarray(P(saved))) writevalue(w, saved, nullptr, depth + 1);
        else units(w, {0});
    }
}

void writetradfn(Writer* w, W* f, int depth) {
    w->t.kinds |= 1u << PK_FUNCTION;
    units(w, {FNPOCKETWORDS, W(kindword(f) & ~(FPK_HASDECLS | FPK_NOTNATIVE))});
    writesymvec(w, f[FP_SYMVEC], depth);
    writecode(w, fncode(f));
    units(w, {0});   // a class member's attributes stay with the class
    // the fix time and user mean nothing without their flag
    bool stamped = kindword(f) & FPK_HASUSER;
    W user = stamped ? f[FP_USER] : 0;
    if (isref(user) && isarray(P(user))) writevalue(w, user, nullptr, depth + 1);
    else units(w, {0});
    units(w, {stamped ? f[FP_FIXTIME] : 0});
    writetemplate(w, f[FP_TEMPLATE], depth);
    units(w, {0, 0});   // compiled code, word 11
}

// A dfn: written once, a back-reference wherever it is met again.
void writedfn(Writer* w, W* d, int depth) {
    w->t.kinds |= 1u << PK_FRAME;
    if (W* k = findseen(d)) {
        W back = w->objects - 1 - *k;
        return units(w, {BACKREFWORDS, TAG_BACKREF, back ? back : -1});
    }
    units(w, {BACKREFWORDS, TAG_BACKREF, 0});
    growbuffer(seen, seencap, nseen + 1, 64);
    seen[nseen++] = {d, w->objects++};
    W* code = P(d[DF_CODE]);
    bool tokline = pkind(code) != PK_DATA;
    if (w->width == sizeof(W)) {
        units(w, {DFNWORDS, W(kindword(d) & 0xFFFF) | W(1) << 28, DFNSLOTS});
        put(w, d + DFNRAWFIRST, (DFNWORDS - DFNRAWFIRST) * sizeof(W));
    } else {
        // words 28 and 29 whole, the others narrowed; the entry measured from the shorter header
        units(w, {DFNWORDS + 2, W(kindword(d) & 0xFFFF) | W(1) << 28, DFNSLOTS,
                  d[DF_ENTRY] - (tokline ? TOKLINESHRINK : CODESHRINK)});
        for (int k = DFNRAWFIRST + 1; k < 28; k++) units(w, {d[k]});
        put(w, d + 28, 2 * sizeof(W));
        units(w, {d[30]});
    }
    units(w, {0});   // the frame below a running dfn
    if (tokline) writetokline(w, code);
    else writecode(w, code);
    units(w, {0});   // the saved line
    writesymvec(w, d[DF_SYMVEC], depth);
    for (int k = DF_SYMVEC + 1; k < DF_NAME; k++) units(w, {0});   // the executor's words
    W name = d[DF_NAME], author = d[DF_AUTHOR];
    if (isref(name) && pkind(P(name)) == PK_SYMBOL && !poolnode(P(name))) writename(w, P(name), PK_SYMBOL);
    else units(w, {0});
    if (isref(author) && isarray(P(author))) writevalue(w, author, nullptr, depth + 1);
    else units(w, {0});
    units(w, {0, 0, 0});   // 17, compiled code, 19
}

// Children of a derived function's slots: in descending order for a
// function bound to a namespace, and for 45 unless it is a train.
bool descending(W op, W kw) { return op == CODE_NSFN || (op == 45 && !(kw & DR_TRAIN)); }

// A derived function, train or function value: its three words (codes as
// they stand, a pocket as DRPOCKET), then a record for each that holds a
// pocket or is empty.  The root namespace a function is bound to, and the
// name an idiom's value has, stay behind: the reader supplies them.
void writederived(Writer* w, W* p, W* inside, int depth) {
    w->t.kinds |= 1u << PK_DERIVED;
    W kw = W(kindword(p) & (KW_KIND | DR_TRAIN | DR_CLOSED));
    units(w, {6, kw, isref(p[DR_LEFT]) ? DRPOCKET : p[DR_LEFT], isref(p[DR_OP]) ? DRPOCKET : p[DR_OP],
              isref(p[DR_RIGHT]) ? DRPOCKET : p[DR_RIGHT]});
    bool down = descending(p[DR_OP], kw);
    for (int i = 0; i < 3; i++) {
        W v = p[down ? DR_RIGHT - i : DR_LEFT + i];
        if (v && !isref(v)) continue;
        bool behind = isref(v) && ((pkind(P(v)) == PK_SYMBOL) || (isnsvalue(v) && nsderef(P(v)) == rootns()));
        if (behind) units(w, {0});
        else writevalue(w, v, inside, depth + 1);
    }
}

void writevalue(Writer* w, W v, W* inside, int depth) {
    if (depth > MAXDEPTH) fail(ERR_LIMIT, 0, __LINE__);
    if (!isref(v) && v) {
        // a bare function code (as the executor holds one) goes as a function value
        w->t.kinds |= 1u << PK_DERIVED;
        return units(w, {6, W(PK_DERIVED | DR_CLOSED), v, 0, 0, 0, 0});
    }
    if (!isref(v)) return units(w, {0});
    W* p = P(v);
    if (isarray(p)) return w->width == sizeof(W) ? writearray(w, p, inside, depth) : writearray4(w, p, inside, depth);
    if (W f = definedfn(v)) return pkind(P(f)) == PK_FUNCTION ? writetradfn(w, P(f), depth) : writedfn(w, P(f), depth);
    if (isnsvalue(v)) {
        W* ns = nsderef(p);
        if (!ns) fail(ERR_DOMAIN, MSG_NOTCONTAINED, __LINE__);
        return writens(w, ns, inside, depth);
    }
    switch (pkind(p)) {
    case PK_DERIVED:
        return writederived(w, p, inside, depth);
    case PK_FUNCTION: case PK_REFVEC: case PK_SUBTYPED: case PK_DATA: case PK_SYMBOL:
        fail(ERR_NONCE, 0, __LINE__);
    case PK_FRAME:
        if (ptag(p) == TAG_DFN) fail(ERR_NONCE, 0, __LINE__);
        [[fallthrough]];
    default:
        fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
    }
}

// The output moved to pos: one that does not get there has failed, lest an
// ordinal land elsewhere in the stream.
void seekto(Writer* w, W pos) {
    if (w->out->seek(w->out->handle, pos, 0) != pos) fail(ERR_DOMAIN, MSG_WRITEFAILED, __LINE__);
}

// Every reference must name a namespace written in full; its ordinal goes
// into its record where the output can seek, and the output then ends where
// it ended.
void patchrefs(Writer* w) {
    W end = -1;
    for (UW i = 0; i < npatches; i++) {
        W* k = findseen(patches[i].ns);
        if (!k) fail(ERR_DOMAIN, MSG_NOTCONTAINED, __LINE__);
        if (!w->out || patches[i].pos < 0) continue;
        if (end < 0 && (end = position(w)) < 0) fail(ERR_DOMAIN, MSG_WRITEFAILED, __LINE__);
        seekto(w, patches[i].pos);
        // the ordinal's low unit: ordinals beyond 32 bits were refused when counted
        W r = w->out->write(w->out->handle, k, w->width);
        if (r != W(w->width)) fail(ERR_DOMAIN, r == -1 ? MSG_WRITEFAILED : MSG_WRITESHORT, __LINE__);
    }
    if (end >= 0) seekto(w, end);
}

SerialTotals runwriter(W* slot, const SerialOut* out, bool av, UW width) {
    Writer w = {out, {0, 0, 0, width == 4}, 0, av ? avustack(AVU_PUSH) : nullptr, width};
    nseen = npatches = 0;
    writevalue(&w, *slot, nullptr, 0);
    patchrefs(&w);
    if (av) avustack(AVU_POP);
    return w.t;
}

// ---- reading ---------------------------------------------------------------------------

struct Reader {
    const SerialIn* in;
    UW width;    // bytes of a unit: 8, or 4 in the 4-byte format
    bool swap;   // units of the other byte order
    bool arrays; // arrays only, kind words cut to kind, rank and type; a negative count word an error
    W objects;                 // ordinals read so far
    ProtectedLocal* objs;      // nested vector: by ordinal, a namespace or dfn, or 0
    ProtectedLocal* pending;   // nested vector: the pockets that hold forward references
    W* naming;                 // the node whose value is read at namingdepth, or 0
    int namingdepth;
};

// A forward reference: the word of its holder (a node or a nested array, item
// i of pending) that waits for the namespace of an ordinal.
struct Forward {
    W word;
    W ordinal;
    uint32_t cls;   // a node's name class
};
Forward* forwards;
UW forwardcap, nforwards;
char16_t* namebuf;
UW namecap;

void get(Reader* rd, void* b, UW n) {
    W r = rd->in->read(rd->in->handle, b, n);
    if (r == -1) fail(ERR_DOMAIN, MSG_READFAILED, __LINE__);
    if (r != W(n)) fail(ERR_DOMAIN, MSG_READSHORT, __LINE__);
}
// One unit as a word: a 4-byte unit is widened without its sign, and one
// of the other byte order reversed.
W unit(Reader* rd) {
    uint64_t u = 0;
    get(rd, &u, rd->width);
    if (rd->swap) u = rd->width == 8 ? __builtin_bswap64(u) : __builtin_bswap32(uint32_t(u));
    return W(u);
}
void readunits(Reader* rd, W* to, UW n) {
    for (UW i = 0; i < n; i++) to[i] = unit(rd);
}
// The kind word of a kind slot.  The other byte order lays its fields out
// from the top bit of a 32-bit word (the first four bytes of an 8-byte
// unit), by the record's kind.
W kindunit(Reader* rd) {
    W u = unit(rd);
    if (!rd->swap && rd->width == 8) return u;
    uint32_t f = uint32_t(rd->width == 8 ? UW(u) >> 32 : UW(u));
    if (rd->width == 8 && uint32_t(u)) invalid(__LINE__);
    uint32_t native = f;
    if (rd->swap && !kindword_native(f, &native)) invalid(__LINE__);
    if ((native & KW_KIND) == 0 && f) fail(ERR_DOMAIN, MSG_LATERVERSION, __LINE__);
    return W(native);
}
// Units the input must still hold, checked before anything is made for them.
void mustleft(Reader* rd, UW units) {
    if (!rd->in->left) return;
    W left = rd->in->left(rd->in->handle);
    if (units > UW(left) / rd->width) invalid(__LINE__);
}

// Append what *from holds (with one more reference; from may be null for
// an empty item) to the nested vector in slot.  Both are relocated words:
// growing the vector may move every pocket.
void append(W* slot, const W* from) {
    growvector(slot, 1);
    W* p = P(*slot);
    static_cast<W*>(pdata(p))[pshape(p)[0] - 1] = from ? si_ref(*from) : 0;
}

// Only the bytes of the elements count: the rest of the last word is cleared.
void cleartail(W* p, uint32_t t, UW n, UW databytes) {
    UW bits = n << typeinfo[t].log2bits;
    auto* d = static_cast<uint8_t*>(pdata(p));
    UW full = bits / 8;
    if (bits % 8) d[full++] &= uint8_t(0xFF00 >> (bits % 8));   // booleans fill a byte from its top bit
    if (full < databytes) std::memset(d + full, 0, databytes - full);
}

// Bytes of a simple array's elements read at a time: a multiple of every
// element's width.  Each piece is read straight into the array and settled
// there while it is still in the cache; pieces of half a megabyte still are,
// and take half the calls of the system that smaller ones take.
constexpr UW READPIECE = UW(1) << 19;

bool bidspecial(const uint64_t* x) { return ((x[1] >> 58) & 0x1E) == 0x1E; }

// Whether n floats are all finite, that is no exponent is all ones (an
// infinity or a NaN).  The plain loop carries such an exponent into the top
// bit when its lowest bit is added; the vector loops keep the largest
// exponent field met, which is all ones only for such a float, four at once
// so that the loads overlap.  No branch in either.
constexpr uint64_t EXPONENT = uint64_t(0x7FF) << 52, LOWEST = uint64_t(1) << 52;
bool allfinite_plain(const uint64_t* x, UW n) {
    uint64_t bad = 0;
    for (UW i = 0; i < n; i++) bad |= (x[i] & EXPONENT) + LOWEST;
    return !(bad >> 63);
}
// The field lies in the upper half of a float, where 32-bit lanes compare it.
[[gnu::target("avx2")]] inline __m256i maxexponent(__m256i b, const uint64_t* x) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x));
    return _mm256_max_epu32(b, _mm256_and_si256(v, _mm256_set1_epi64x(int64_t(EXPONENT))));
}
[[gnu::target("avx2")]] bool allfinite_avx2(const uint64_t* x, UW n) {
    __m256i b0 = _mm256_setzero_si256(), b1 = b0, b2 = b0, b3 = b0;
    UW i = 0;
    for (; i + 16 <= n; i += 16) {
        b0 = maxexponent(b0, x + i);
        b1 = maxexponent(b1, x + i + 4);
        b2 = maxexponent(b2, x + i + 8);
        b3 = maxexponent(b3, x + i + 12);
    }
    __m256i all = _mm256_max_epu32(_mm256_max_epu32(b0, b1), _mm256_max_epu32(b2, b3));
    all = _mm256_cmpeq_epi64(all, _mm256_set1_epi64x(int64_t(EXPONENT)));
    return !_mm256_movemask_epi8(all) && allfinite_plain(x + i, n - i);
}
// The larger of each pair of lanes; in its masked form, as the plain form
// trips this compiler's warning of an uninitialised value in its header.
[[gnu::target("avx512f")]] inline __m512i max512(__m512i a, __m512i b) { return _mm512_maskz_max_epu64(0xFF, a, b); }
[[gnu::target("avx512f")]] inline __m512i maxexponent512(__m512i b, const uint64_t* x) {
    return max512(b, _mm512_and_si512(_mm512_loadu_si512(x), _mm512_set1_epi64(int64_t(EXPONENT))));
}
[[gnu::target("avx512f")]] bool allfinite_avx512(const uint64_t* x, UW n) {
    __m512i b0 = _mm512_setzero_si512(), b1 = b0, b2 = b0, b3 = b0;
    UW i = 0;
    for (; i + 32 <= n; i += 32) {
        b0 = maxexponent512(b0, x + i);
        b1 = maxexponent512(b1, x + i + 8);
        b2 = maxexponent512(b2, x + i + 16);
        b3 = maxexponent512(b3, x + i + 24);
    }
    __m512i all = max512(max512(b0, b1), max512(b2, b3));
    return !_mm512_cmpeq_epi64_mask(all, _mm512_set1_epi64(int64_t(EXPONENT))) && allfinite_plain(x + i, n - i);
}

}  // namespace

bool ser_allfinite(const uint64_t* x, UW n) {
    return has_avx512() ? allfinite_avx512(x, n) : has_avx2() ? allfinite_avx2(x, n) : allfinite_plain(x, n);
}

namespace {

// The elements of a piece as read into the array at d; its first m units
// are elements of type t.  They are reversed at their width when written in
// the other byte order (bits and bytes stay as they are), then checked:
// floats must be finite and decimals numbers; decimals of the older
// encoding become the current one.
void settlepiece(uint8_t* d, uint32_t t, UW m, bool swap) {
    UW width = typeinfo[t].bytes;
    if (t == ET_CMPX) width = 8, m *= 2;
    if (swap && width >= 2)
        for (uint8_t *e = d + m * width; d < e; d += width)
            for (UW a = 0, b = width - 1; a < b; a++, b--) std::swap(d[a], d[b]);
    if (t == ET_FLOAT || t == ET_CMPX) {
        auto* x = reinterpret_cast<const uint64_t*>(d);
        if (!ser_allfinite(x, m)) invalid(__LINE__);
    }
    if (t == ET_DECF_DPD || t == ET_DECF_BID) {
        auto* x = reinterpret_cast<BID_UINT128*>(d);
        for (UW i = 0; i < m; i++) {
            if (t == ET_DECF_DPD) x[i] = bid_dpd_to_bid128(x[i]);
            if (bidspecial(reinterpret_cast<const uint64_t*>(&x[i]))) invalid(__LINE__);
        }
    }
}

// Characters of the older 1-byte set become 2-byte characters through ⎕AVU.
void widenav(W* slot) {
    W* p = P(*slot);
    UW n = pocketcount(p);
    W* q = getarray(ET_WCHAR16, prank(p), n);
    p = P(*slot);
    std::memcpy(pshape(q), pshape(p), prank(p) * sizeof(W));
    const uint8_t* from = static_cast<const uint8_t*>(pdata(p));
    char16_t* to = static_cast<char16_t*>(pdata(q));
    for (UW i = 0; i < n; i++) to[i] = char16_t(avu_code(from[i]));
    W old = *slot;
    *slot = A(q);
    _relpref(&old);
}

// The shape of an array record of n units; its element count.
UW readshape(Reader* rd, W n, uint32_t r, UW* shape) {
    if (W(r) > n - 3) invalid(__LINE__);
    readunits(rd, reinterpret_cast<W*>(shape), r);
    UW count = 1, most = UW(n) * 64;
    for (uint32_t i = 0; i < r; i++) {
        if (W(shape[i]) < 0) invalid(__LINE__);
        if (shape[i] && count > most / shape[i]) invalid(__LINE__);
        count *= shape[i];
    }
    return count;
}

void readvalue(Reader* rd, W* slot, int depth, W* forward);
void readrecord(Reader* rd, W* slot, W n, W kw, int depth, W* forward);
W countword(Reader* rd);

void readsimple(Reader* rd, W* slot, W n, uint32_t kw) {
    uint32_t t = (kw >> 8) & 0xF, r = (kw >> 4) & 0xF;
    if (t == ET_RATS || t > ET_DECF_BID) fail(ERR_DOMAIN, MSG_LATERVERSION, __LINE__);
    if (t == ET_NESTED) invalid(__LINE__);
    UW shape[15];
    UW count = readshape(rd, n, r, shape);
    W words = arraywords(t, r, count);
    UW databytes = UW(words - 3 - W(r)) * sizeof(W);
    // 4-byte units hold the same bytes, padded to a whole unit
    W want = rd->width == 8 ? words : 3 + W(r) + W(((count << typeinfo[t].log2bits) + 31) / 32);
    if (want != n) invalid(__LINE__);
    UW bytes = UW(n - 3 - W(r)) * rd->width, width = typeinfo[t].bytes;
    W* p = rd->in->at ? getarrayread(t, r, count, rd->in->at(rd->in->handle)) : getarray(t, r, count);
    *slot = A(p);
    std::memcpy(pshape(p), shape, r * sizeof(W));
    for (UW at = 0; at < bytes; at += READPIECE) {
        UW k = bytes - at < READPIECE ? bytes - at : READPIECE;
        uint8_t* d = static_cast<uint8_t*>(pdata(P(*slot))) + at;
        get(rd, d, k);
        // the elements of the piece (bits need no settling); the rest is
        // the last word's padding
        UW first = width ? at / width : 0, last = width ? (at + k) / width : 0;
        if (last > count) last = count;
        settlepiece(d, t, last > first ? last - first : 0, rd->swap);
    }
    p = P(*slot);
    cleartail(p, t, count, databytes);
    kindword(p) = freshkind(t, r) | (kw & KW_KEEPTYPE);
    if (t == ET_CHAR8) widenav(slot);
}

void readnested(Reader* rd, W* slot, W n, uint32_t kw, int depth) {
    if (((kw >> 8) & 0xF) != ET_NESTED) invalid(__LINE__);
    uint32_t r = (kw >> 4) & 0xF;
    UW shape[15];
    UW count = readshape(rd, n, r, shape);
    UW m = count ? count : 1;
    if ((rd->width == 8 ? arraywords(ET_NESTED, r, count) : 3 + W(r) + W(m)) != n) invalid(__LINE__);
    mustleft(rd, m);   // each item is at least one unit
    W* p = getarray(ET_NESTED, r, count);
    *slot = A(p);
    std::memcpy(pshape(p), shape, r * sizeof(W));
    for (UW i = 0; i < m; i++) {
        ProtectedLocal item;
        protpush(&item);
        W fwd = -1;
        readvalue(rd, &item.pocket, depth + 1, &fwd);
        // an item, the prototype of an empty array included, is a value:
        // an empty slot in its place would be a hole that primitives follow
        if (!item.pocket) invalid(__LINE__);
        W word = 3 + W(r) + W(i);
        P(*slot)[word] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
        if (fwd >= 0) {
            append(&rd->pending->pocket, slot);
            growbuffer(forwards, forwardcap, nforwards + 1, 64);
            forwards[nforwards++] = {word, fwd, 0};
        }
    }
    pocketsimplify(slot);
}

// A name is letters, digits, _ ∆ ⍙ and the letters of Latin-1 and Latin
// Extended-A and -B, not starting with a digit.
bool namechar(char16_t c, bool first) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'∆' || c == u'⍙') return true;
    if (c >= u'0' && c <= u'9') return !first;
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

// The names of the namespace made current, each with its value, up to an
// empty record.
// The text of a name record of n units into namebuf: its length.  2-byte
// characters, or ⎕AV positions of one byte; a name of a system variable
// (a template localises them) only where sysok.
UW readnametext(Reader* rd, W n, W kw, bool sysok) {
    if ((kw & KW_KIND) != PK_SYMBOL || n <= 3 || n - 3 > MAXNAMEWORDS) invalid(__LINE__);
    bool wide = kw & SYMK_WIDE;
    UW room = UW(n - 3) * rd->width / (wide ? 2 : 1);
    mustleft(rd, UW(n - 3));
    growbuffer(namebuf, namecap, room);
    get(rd, namebuf, UW(n - 3) * rd->width);
    if (wide && rd->swap)
        for (UW i = 0; i < room; i++) namebuf[i] = char16_t(__builtin_bswap16(uint16_t(namebuf[i])));
    for (UW i = wide ? 0 : room; i-- > 0;)
        if (uint8_t b = reinterpret_cast<const uint8_t*>(namebuf)[i]) namebuf[i] = char16_t(avu_code(b));
        else namebuf[i] = 0;
    UW len = 0;
    while (len < room && namebuf[len]) len++;
    if (len == 0 || len == room) invalid(__LINE__);
    UW from = sysok && namebuf[0] == u'⎕' && len > 1 ? 1 : 0;
    for (UW i = from; i < len; i++)
        if (!namechar(namebuf[i], i == from)) invalid(__LINE__);
    return len;
}

void readnames(Reader* rd, W* nsslot, int depth) {
    for (;;) {
        W n = unit(rd);
        if (n == 0) return;
        W kw = kindunit(rd);
        uint32_t c = uint32_t(kw & SYMK_CLASS) >> 12;
        bool fn = c == NC_FN || c == NC_OP;
        if (c != NC_VAR && c != NC_NS && !fn) invalid(__LINE__);
        UW len = readnametext(rd, n, kw, false);
        ProtectedLocal held[2];   // the node, then its value
        protpushn(held, 2);
        held[1].pocket = si_ref(A(find_symbol(namebuf, len, 8, sym_insert, nullptr)));
        W fwd = -1;
        // a dfn that is the name's value and names itself nowhere is fixed under it
        W* outer = rd->naming;
        int outerdepth = rd->namingdepth;
        rd->naming = &held[1].pocket;
        rd->namingdepth = depth + 1;
        readvalue(rd, &held[0].pocket, depth + 1, &fwd);
        rd->naming = outer;
        rd->namingdepth = outerdepth;
        ProtectedLocal& value = held[0];
        ProtectedLocal& node = held[1];
        // a variable may hold a reference; a namespace's own name holds the namespace
        bool ns = fwd >= 0 || isnsvalue(value.pocket);
        if (!value.pocket || (c == NC_NS && !ns)) invalid(__LINE__);
        // a function's name is of its class; a variable may hold a function
        if (fn && (!isfunctionvalue(value.pocket) || ((fnsyntax(value.pocket) & HF_LOPERAND) != 0) != (c == NC_OP)))
            invalid(__LINE__);
        W* child = fwd < 0 && c == NC_NS ? nsderef(P(value.pocket)) : nullptr;
        if (child && nsparent(child) == P(*nsslot) && !isref(child[NS_NAME])) {
            nsbindname(child, P(node.pocket), 1);
        } else {
            // a placeholder is a variable until its namespace is known
            symset(P(node.pocket), value.pocket, fwd >= 0 ? NC_VAR : c);
            value.pocket = 0;
        }
        if (fwd >= 0) {
            append(&rd->pending->pocket, &node.pocket);
            growbuffer(forwards, forwardcap, nforwards + 1, 64);
            forwards[nforwards++] = {SYM_VALUE, fwd, c};
        }
        protdrop(&held[0]);
        protdrop(&held[1]);
    }
}

// ---- functions read -------------------------------------------------------------------------

// An entry of a symbol vector: a name, found or made in the current
// namespace, or a constant (a simple array the detokeniser can show), pooled.
void readentry(Reader* rd, W* slot, int depth) {
    W n = countword(rd);
    if (n == 0) return;
    W kw = kindunit(rd);
    if ((kw & KW_KIND) != PK_SYMBOL) invalid(__LINE__);
    if (n != 3) {
        UW len = readnametext(rd, n, kw, false);
        *slot = si_ref(A(find_symbol(namebuf, len, 8, sym_insert, nullptr)));
        return;
    }
    W fwd = -1;
    readvalue(rd, slot, depth + 1, &fwd);
    if (fwd >= 0 || !isref(*slot) || pkind(P(*slot)) != PK_SIMPLE) invalid(__LINE__);
    uint32_t t = ptype(P(*slot));
    if (!(typeinfo[t].flags & TF_CHAR) && t != ET_BOOL && t != ET_INT8 && t != ET_INT16 && t != ET_INT32 &&
        t != ET_FLOAT && t != ET_CMPX && t != ET_DECF_BID)
        invalid(__LINE__);
    W* node = poolintern(POOL_INSERT, P(*slot));
    pcount(node)++;
    W arr = *slot;
    *slot = A(node);
    _relpref(&arr);
}

void readsymvec(Reader* rd, W* slot, int depth) {
    W n = countword(rd);
    W kw = n ? kindunit(rd) : 0;
    UW count = UW(kw >> 4) & 0xFFF;
    if ((kw & KW_KIND) != PK_REFVEC || (kw & ~W(0xFFFF)) || n != W(3 + count)) invalid(__LINE__);
    mustleft(rd, count);
    *slot = A(symvec_new(count, count));
    for (UW i = count; i-- > 0;) {
        ProtectedLocal e;
        protpush(&e);
        readentry(rd, &e.pocket, depth);
        P(*slot)[3 + i] = e.pocket;
        e.pocket = 0;
        protdrop(&e);
    }
}

// A code pocket of n units whose kind word is read.
void readcode(Reader* rd, W* slot, W n, W kw) {
    uint32_t lines = uint32_t(kw >> 4) & 0xFFF;
    if ((kw & KW_KIND) != PK_DATA || (UW(kw) >> 32) || !lines || n < 4) invalid(__LINE__);
    UW body = UW(n - 3) * rd->width;
    if (body < 4 * lines || body > UW(CODEMAXBYTES)) invalid(__LINE__);
    mustleft(rd, UW(n - 3));
    W* code = getspace(W(CODE_LINETABLE + body + 7) / 8);
    pcount(code) = 1;
    kindword(code) = uint32_t(kw);
    std::memset(code + 3, 0, (pwords(code) - 3) * sizeof(W));
    *slot = A(code);
    get(rd, code + 3, body);
    code = P(*slot);
    for (uint32_t i = 0; i < lines; i++) {
        uint32_t e = lineentry(code, i);
        if (rd->swap) e = lineentry_native(e);
        if (rd->width == 4) {
            if ((e >> 16) > 0xFFFF - CODESHRINK) invalid(__LINE__);
            e += uint32_t(CODESHRINK) << 16;
        }
        lineentry(code, i) = e;
    }
}

// Id positions of the structure tokens of the code checked last.
uint64_t structat[(CODEMAXBYTES + 64) / 64];
W nstructs;

W* entryof(W* sv, uint32_t k) {
    if (k >= symveccount(sv) || !isref(sv[3 + k])) return nullptr;
    return P(sv[3 + k]);
}

// The tokens from last back to the line-start byte at first: every one whole
// and inside the line, every name and constant found in the symbol vector.
bool linesound(const uint8_t* b, W first, W last, W* sv) {
    Token t;
    for (W p = last; p >= first;) {
        W s = tokread(b, first, p, &t);
        if (s < first) return false;
        W* e = entryof(sv, t.a);
        switch (t.code) {
        case TK_CONST: case TK_CONSTVEC: case TK_COMMENT: case TK_RESTTEXT: case TK_UNSCAN:
            if (!e || !poolnode(e)) return false;
            break;
        case TK_STRUCT:
            structat[(p - 1) / 64] |= uint64_t(1) << ((p - 1) % 64);
            nstructs++;
            break;
        case TK_LINESTART:
            return s == first;
        default:
            if (t.code >= TK_NAME && (!e || poolnode(e))) return false;
        }
        p = s - 1;
    }
    return false;
}

// Whether the code (a code pocket or a token line) holds only sound lines.
bool codesound(W* code, W* sv) {
    std::memset(structat, 0, sizeof structat);
    nstructs = 0;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
    if (pkind(code) == PK_SIMPLE) {
        UW n = pocketcount(code);
        return n > sizeof(LineHeader) && n <= UW(CODEMAXBYTES) - FIRSTTOKENOFF &&
               linesound(b, FIRSTTOKENOFF, W(FIRSTTOKENOFF + n - sizeof(LineHeader)) - 1, sv);
    }
    UW bytes = UW(pwords(code)) * sizeof(W);
    W prev = CODE_LINETABLE + 4 * W(codelines(code)) - 1;
    for (uint32_t i = 0; i < codelines(code); i++) {
        W first = prev + 1 + ((kindword(code) & CPK_INDENT) ? 1 : 0), last = W(linelast(code, i));
        if (last < first || UW(last) >= bytes || !linesound(b, first, last, sv)) return false;
        prev = last;
    }
    return true;
}

bool structtoken(W p) { return p > 0 && p <= CODEMAXBYTES && (structat[p / 64] >> (p % 64) & 1); }

// A dfn's braces, as its rendering finds them: from its entry along the
// structure links to a closing brace, whose link is the opening one.
bool bracessound(const uint8_t* b, W entry) {
    W close = entry;
    for (W k = 0; k <= nstructs; k++) {
        if (!structtoken(close)) return false;
        if (b[close] >= SID_DFNEND && b[close] <= SID_DFNENDOP2) {
            W open = kwlink(b, close);
            return structtoken(open) && b[open] == SID_DFNSTART && open < close;
        }
        close = kwlink(b, close);
    }
    return false;
}

// A function's text rendered from the checked record in *slot, fixed again:
// the new function, of the record's kind (a dfn's valence kept), or invalid.
W refixed(W* slot, W* name) {
    ProtectedLocal text;
    protpush(&text, fnrepr(slot));
    bool dfn = pkind(P(*slot)) != PK_FUNCTION;
    if (dfn) nameddfn(slot, name, &text.pocket);
    W f = fnfromrepr(&text.pocket);
    protdrop(&text);
    uint32_t want = fnsyntax(*slot) & HF_LOPERAND;
    if (!f || !definedfn(f) || (pkind(P(f)) == PK_FRAME) != dfn || (dfn && (fnsyntax(f) & HF_LOPERAND) != want)) {
        _relpref(&f);
        invalid(__LINE__);
    }
    return f;
}

// A value child that must be empty, or a simple character vector (a user's name).
void readuser(Reader* rd, W* slot, int depth) {
    W fwd = -1;
    readvalue(rd, slot, depth + 1, &fwd);
    if (fwd >= 0 || (*slot && (pkind(P(*slot)) != PK_SIMPLE || prank(P(*slot)) != 1 ||
                                !(typeinfo[ptype(P(*slot))].flags & TF_CHAR))))
        invalid(__LINE__);
}

void readnull(Reader* rd, int k) {
    for (int i = 0; i < k; i++)
        if (countword(rd)) invalid(__LINE__);
}

// A localisation template, checked and let go: the function fixed again
// makes its own.  Its record holds the words of a namespace and an
// instance before its names from layout 2 on (bits 28-31), the first of
// them from layout 1; in 4-byte units as in 8-byte ones.
void readtemplate(Reader* rd, int depth) {
    W n = countword(rd);
    if (!n) return;
    W kw = kindunit(rd);
    W c = unit(rd);
    W layout = (UW(kw) >> 28) & 0xF;
    if ((kw & KW_KIND) != PK_FRAME || ((kw >> 12) & 0xF) != 4 || c < 0 || c > SYMVECMAX ||
        n != 5 + (layout < 2 ? layout : 2) + 3 * c)
        invalid(__LINE__);
    mustleft(rd, UW(c));
    for (W i = 0; i < c; i++)
        if (UW(unit(rd)) > BK_SYSVAR) invalid(__LINE__);
    for (W i = 0; i < c; i++) {
        if (W m = countword(rd)) readnametext(rd, m, kindunit(rd), true);
        ProtectedLocal saved;
        protpush(&saved);
        W fwd = -1;
        readvalue(rd, &saved.pocket, depth + 1, &fwd);
        if (fwd >= 0 || (saved.pocket && !isarray(P(saved.pocket)))) invalid(__LINE__);
        protdrop(&saved);
    }
}

// A function fixed again keeps the fix time read and the user read (when
// the record had one) in place of its own.
void stamp(W* f, int timeword, W time, int userword, ProtectedLocal* user) {
    f[timeword] = time;
    if (!user->pocket) return;
    W old = f[userword];
    f[userword] = user->pocket;
    user->pocket = 0;
    _relpref(&old);
}

// A traditional function's record of n units: of the current layout, or
// of an older one (its kind word brought to the layout its units have),
// whose slots its version and flags say.  The fix time and user count
// where the record has them (with bit 21, and in every record of the
// first layout); a current record carries their slots always, which say
// nothing without bit 21.
void readtradfn(Reader* rd, W* slot, W n, W kw, int depth) {
    if (UW(kw) >> 28 > 4) fail(ERR_NONCE, 0, __LINE__);
    if (UW(kw) >> 32) invalid(__LINE__);
    uint32_t k = uint32_t(kw);
    if (k >> 28 <= 1) {
        if (n < 7) fail(ERR_DOMAIN, MSG_TOOOLD, __LINE__);
        k = kindlayout(k, UW(n));
    }
    uint32_t version = k >> 28;
    bool stamped = version == 1 || (k & FPK_HASUSER);
    if (version == 4 && n != FNPOCKETWORDS) invalid(__LINE__);
    ProtectedLocal held[4];   // symbol vector, code, user, the function as read
    protpushn(held, 4);
    readsymvec(rd, &held[0].pocket, depth);
    W m = countword(rd);
    readcode(rd, &held[1].pocket, m, m ? kindunit(rd) : 0);
    readnull(rd, 1);
    W fixtime = 0;
    if (stamped || version == 4) {
        readuser(rd, &held[2].pocket, depth);
        fixtime = unit(rd);
    }
    if (version >= 2) readtemplate(rd, depth);
    if (version >= 3) {
        ProtectedLocal compiled;
        protpush(&compiled);
        W fwd = -1;
        readvalue(rd, &compiled.pocket, depth + 1, &fwd);
        if (fwd >= 0 || (compiled.pocket && pkind(P(compiled.pocket)) != PK_SIMPLE)) invalid(__LINE__);
        protdrop(&compiled);
    }
    if (version == 4) readnull(rd, 1);
    if (!codesound(P(held[1].pocket), P(held[0].pocket))) invalid(__LINE__);
    W* f = getspace(FNPOCKETWORDS);
    pcount(f) = 1;
    kindword(f) = uint32_t(PK_FUNCTION | FPK_VERSION | (k & 0xFFFF0));
    std::memset(f + 3, 0, (FNPOCKETWORDS - 3) * sizeof(W));
    f[FP_SYMVEC] = held[0].pocket;
    f[FP_CODE] = held[1].pocket;
    held[0].pocket = held[1].pocket = 0;
    held[3].pocket = A(f);
    *slot = refixed(&held[3].pocket, nullptr);
    f = P(*slot);
    kindword(f) = (kindword(f) & ~FPK_STATE) | (k & (FNLOCKBITS | FPK_STATE));
    if (stamped) {
        stamp(f, FP_FIXTIME, fixtime, FP_USER, &held[2]);
    } else {
        // nothing says who fixed it or when
        f[FP_FIXTIME] = 0;
        if (isref(f[FP_USER])) _relpref(&f[FP_USER]);
        if (version == 4) kindword(f) &= ~FPK_HASUSER;
    }
    for (ProtectedLocal& h : held) protdrop(&h);
}

// A dfn's record of n units (its back-reference marker read).
void readdfn(Reader* rd, W* slot, W n, W kw, int depth) {
    if (n != (rd->width == sizeof(W) ? DFNWORDS : DFNWORDS + 2) || (UW(kw) >> 32) || unit(rd) != DFNSLOTS)
        invalid(__LINE__);
    W raw[DFNRAWKEPT];
    readunits(rd, raw, DFNRAWKEPT);
    for (W k = n - DFNSLOTS - 12; k > 0; k--) unit(rd);
    ProtectedLocal held[5];   // code, symbol vector, name, author, the dfn as read
    protpushn(held, 5);
    readnull(rd, 1);
    W m = countword(rd);
    W ckw = m ? kindunit(rd) : 0;
    bool tokline = (ckw & KW_KIND) == PK_SIMPLE;
    if (tokline) {
        W fwd = -1;
        readrecord(rd, &held[0].pocket, m, ckw, depth + 1, &fwd);
        if (ptype(P(held[0].pocket)) != ET_WCHAR8 || prank(P(held[0].pocket)) != 1) invalid(__LINE__);
    } else {
        readcode(rd, &held[0].pocket, m, ckw);
    }
    readnull(rd, 1);
    readsymvec(rd, &held[1].pocket, depth);
    readnull(rd, DF_NAME - DF_SYMVEC - 1);
    if (W k = countword(rd)) {
        UW len = readnametext(rd, k, kindunit(rd), false);
        held[2].pocket = si_ref(A(find_symbol(namebuf, len, 8, sym_insert, nullptr)));
    }
    readuser(rd, &held[3].pocket, depth);
    readnull(rd, 3);
    W entry = raw[DF_ENTRY - DFNRAWFIRST] + (rd->width == sizeof(W) ? 0 : tokline ? TOKLINESHRINK : CODESHRINK);
    W* code = P(held[0].pocket);
    if (!codesound(code, P(held[1].pocket)) || !bracessound(reinterpret_cast<const uint8_t*>(code), entry))
        invalid(__LINE__);
    W* d = dfn_new();
    d[DF_CODE] = held[0].pocket;
    d[DF_SYMVEC] = held[1].pocket;
    d[DF_NAME] = held[2].pocket;
    held[0].pocket = held[1].pocket = held[2].pocket = 0;
    d[DF_ENTRY] = entry;
    W flags = raw[DF_FLAGS - DFNRAWFIRST];
    d[DF_FLAGS] = (rd->swap ? dfnflags_native(uint32_t(flags)) : flags) & DFF_KIND;
    held[4].pocket = A(d);
    W noname = 0;
    *slot = refixed(&held[4].pocket, depth == rd->namingdepth && rd->naming ? rd->naming : &noname);
    d = P(*slot);
    stamp(d, DF_FIXTIME, raw[DF_FIXTIME - DFNRAWFIRST], DF_AUTHOR, &held[3]);
    for (ProtectedLocal& h : held) protdrop(&h);
}

// A function code a value may hold: a primitive function, a system function
// that is built, or an idiom.
bool validfncode(W c) {
    if (c >= CODE_IDIOMFIRST) return c < CODE_IDIOMFIRST + NIDIOMS;
    if (c >= CODE_SYSFIRST) return c < NHANDLERS && (monadic_handlers[c] || dyadic_handlers[c]);
    return (c >= 2 && c <= 12) || (c >= 14 && c <= 24) || (c >= 30 && c <= 55) || (c >= 64 && c <= 67) || c == 79 ||
           c == 82 || c == 83 || c == 92;
}

// What a derived function's slot holds, as an OPD_ class (0: nothing a
// slot may hold).
uint8_t operandclass(W v) {
    if (!v) return OPD_EMPTY;
    if (!isref(v)) return validfncode(v) ? OPD_FN : 0;
    if (isarray(P(v))) return OPD_ARRAY;
    if (isnsvalue(v)) return OPD_NS;
    return isfunctionvalue(v) ? OPD_FN : 0;
}

// Whether the slots of a derived function read fit its operator word.
bool derivedfits(W* r) {
    W op = r[DR_OP];
    uint8_t left = operandclass(r[DR_LEFT]), right = operandclass(r[DR_RIGHT]);
    if (kindword(r) & DR_TRAIN)
        return operandclass(op) == OPD_FN &&
               (right == OPD_FN ? (left & (OPD_FN | OPD_ARRAY)) != 0 : right == OPD_EMPTY && left == OPD_FN);
    if (isref(op)) {
        if (!isdfnop(op)) return false;
        return (left & (OPD_FN | OPD_ARRAY)) && (right & (isdyadicop(op) ? OPD_FN | OPD_ARRAY : OPD_EMPTY));
    }
    if (op == CODE_DOT && r[DR_LEFT] == CODE_JOT) left = OPD_JOT;
    // a search function bound to its table, with or without the table it keeps
    if (issearchdescriptor(A(r))) return left == OPD_ARRAY && (right & (OPD_ARRAY | OPD_EMPTY));
    // ∘ binds at most one array
    if (op == CODE_JOT && left == OPD_ARRAY && right == OPD_ARRAY) return false;
    for (const OperandRule& rule : operandrules)
        if (rule.op == op) return (left & rule.left) && (right & rule.right);
    return false;
}

// A derived function, train or function value: its words, then the records
// of those that stand for a pocket or are empty.  Every code is checked
// against the operator's rule.  An operand keeps its binding state; any other
// function value is closed, as every value the executor makes.
void readderived(Reader* rd, W* slot, W n, W kw, int depth, bool operand) {
    if (n != 6 || depth > MAXDEPTH) invalid(__LINE__);
    W words[3];
    readunits(rd, words, 3);
    for (W v : words)
        if (v < 0) invalid(__LINE__);
    W* r = mkderived(0);
    *slot = A(r);
    kindword(r) = uint32_t(PK_DERIVED | (operand ? kw & DR_CLOSED : DR_CLOSED) | (kw & DR_TRAIN));
    bool down = descending(words[1], kw);
    for (int i = 0; i < 3; i++) {
        int k = down ? DR_RIGHT - i : DR_LEFT + i;
        W raw = words[k - DR_LEFT];
        if (raw && raw < DRPOCKET) {
            P(*slot)[k] = raw;
            continue;
        }
        ProtectedLocal child;
        protpush(&child);
        W fwd = -1;
        if (W cn = countword(rd)) {
            W ckw = kindunit(rd);
            if ((ckw & KW_KIND) == PK_DERIVED) readderived(rd, &child.pocket, cn, ckw, depth + 1, true);
            else readrecord(rd, &child.pocket, cn, ckw, depth + 1, &fwd);
        }
        if (fwd >= 0) invalid(__LINE__);
        P(*slot)[k] = child.pocket;
        child.pocket = 0;
        protdrop(&child);
    }
    r = P(*slot);
    if (!derivedfits(r)) invalid(__LINE__);
    // a kept search table is never trusted: the first search builds it again
    searchforget(r);
    // a function bound to no namespace in the stream is bound to the root
    if (r[DR_OP] == CODE_NSFN && !r[DR_RIGHT]) r[DR_RIGHT] = si_ref(rootns()[NS_SELF]);
}

// An object recorded under an ordinal that is a namespace.
bool isnsobject(W v) { return isref(v) && pkind(P(v)) == PK_FRAME && ptag(P(v)) == TAG_NAMESPACE; }

// The record after a back-reference marker that introduces an object: a
// namespace with its header, or a reference to one by ordinal.
void readobject(Reader* rd, W* slot, int depth, W* forward) {
    W n = unit(rd);
    W tag = kindunit(rd);
    W own = rd->objects++;
    if (n == NSREFRECWORDS && tag == TAG_NSREF) {
        append(&rd->objs->pocket, nullptr);
        unit(rd);
        W k = unit(rd);
        if (k < 0 || k == own) invalid(__LINE__);
        W target = k < own ? static_cast<W*>(pdata(P(rd->objs->pocket)))[k] : 0;
        if (k < own && !isnsobject(target)) invalid(__LINE__);
        // a namespace still to come: an empty vector holds the place
        *slot = si_ref(target ? target : rootarea[RW_ZILDE]);
        if (!target) *forward = k;
        return;
    }
    if ((tag & 0xFFFF) == TAG_DFN) {
        // recorded once read: nothing in it refers to itself
        append(&rd->objs->pocket, nullptr);
        readdfn(rd, slot, n, tag, depth);
        W* objs = P(rd->objs->pocket);
        static_cast<W*>(pdata(objs))[own] = si_ref(*slot);
        return;
    }
    W head[4];
    if (n != NSHEADERWORDS || tag != TAG_NSHEADER) invalid(__LINE__);
    readunits(rd, head, 4);
    if (head[1] != own) invalid(__LINE__);
    if (head[2] != -1 && head[2] != 0xFFFFFFFF) {
        // inside the value, a namespace's parent is the one being read around it
        W k = head[2];
        W* objs = P(rd->objs->pocket);
        if (k < 0 || k >= own || static_cast<W*>(pdata(objs))[k] != A(curns())) invalid(__LINE__);
    }
    W rec[4];
    rec[0] = unit(rd);
    rec[1] = kindunit(rd);
    readunits(rd, rec + 2, 2);
    if (rec[0] != NSWORDS || (rec[1] & 0xFFFF) != TAG_NAMESPACE || rec[2] != 8) invalid(__LINE__);
    if (rec[3] & NSF_VARIABLE) {
        // ⎕NULL, which has no names: the one the workspace holds
        if (unit(rd) != 0) invalid(__LINE__);
        *slot = nullvalue();
        append(&rd->objs->pocket, slot);
        return;
    }
    *slot = A(nsnew());   // with the caller's count
    append(&rd->objs->pocket, slot);
    nspush();
    nssetcur(P(*slot));
    readnames(rd, slot, depth);
    nspop();
}

// One record, whose count word n and kind word kw are read, into *slot.  A
// reference to a namespace that comes later leaves a placeholder and its
// ordinal in *forward.
void readrecord(Reader* rd, W* slot, W n, W kw, int depth, W* forward) {
    if (depth > MAXDEPTH || n < 3 || (UW(kw) >> 32)) invalid(__LINE__);
    if (rd->arrays) {
        if ((kw & KW_KIND) != PK_SIMPLE && (kw & KW_KIND) != PK_NESTED) invalid(__LINE__);
        kw &= 0xFFF;
    }
    switch (kw & KW_KIND) {
    case PK_SIMPLE:
        mustleft(rd, UW(n - 3));
        return readsimple(rd, slot, n, uint32_t(kw));
    case PK_NESTED:
        return readnested(rd, slot, n, uint32_t(kw), depth);
    case PK_FRAME: {
        if (n != BACKREFWORDS || (kw & 0xFFFF) != TAG_BACKREF) invalid(__LINE__);
        W v = unit(rd);
        if (v == 0) return readobject(rd, slot, depth, forward);
        W d = v == -1 || v == 0xFFFFFFFF ? 0 : v;
        if (d < 0 || d >= rd->objects) invalid(__LINE__);
        W target = static_cast<W*>(pdata(P(rd->objs->pocket)))[rd->objects - 1 - d];
        if (!target) invalid(__LINE__);
        *slot = si_ref(target);
        return;
    }
    case PK_FUNCTION:
        return readtradfn(rd, slot, n, kw, depth);
    case PK_DERIVED:
        return readderived(rd, slot, n, kw, depth, false);
    case PK_REFVEC: case PK_SUBTYPED: case PK_DATA:
        fail(ERR_NONCE, 0, __LINE__);
    default:
        invalid(__LINE__);
    }
}

// The count word of a record: in arrays-only streams a negative one carries
// the number of an error the writer met (only those a program may signal).
W countword(Reader* rd) {
    W n = unit(rd);
    if (rd->width == 4) n = W(int32_t(n));
    if (n < 0 && rd->arrays && n >= -999) fail(uint32_t(-n), 0, __LINE__);
    return n;
}

void readvalue(Reader* rd, W* slot, int depth, W* forward) {
    W n = countword(rd);
    if (n == 0) return;
    W kw = kindunit(rd);
    readrecord(rd, slot, n, kw, depth, forward);
}

// Before the root: a version marker may stand, checked for a later version;
// 1 when it is a stop marker.
int readmarker(Reader* rd, W n) {
    if (n > 28) invalid(__LINE__);
    W x = unit(rd);
    if (x > 24 || n > x + 4 || x > 3 || x < 0) fail(ERR_DOMAIN, MSG_LATERVERSION, __LINE__);
    W m[3] = {0, 0, 0};
    readunits(rd, m, UW(x));
    uint32_t major = (uint32_t(m[0]) >> 24) & 0xFF, minor = (uint32_t(m[0]) >> 16) & 0xFF;
    if (major > 0x11 || (major == 0x11 && minor > 0x10)) fail(ERR_DOMAIN, MSG_LATERVERSION, __LINE__);
    return x >= 2 && (m[1] & KINDS_STOP) ? 1 : 0;
}

// Every forward reference takes the namespace its ordinal names.
void resolve(Reader* rd) {
    for (UW i = 0; i < nforwards; i++) {
        W k = forwards[i].ordinal;
        W target = k < rd->objects ? static_cast<W*>(pdata(P(rd->objs->pocket)))[k] : 0;
        if (!isnsobject(target)) invalid(__LINE__);
        W* holder = P(static_cast<W*>(pdata(P(rd->pending->pocket)))[i]);
        if (pkind(holder) == PK_SYMBOL) {
            symset(holder, si_ref(target), forwards[i].cls);
            continue;
        }
        W old = holder[forwards[i].word];
        holder[forwards[i].word] = si_ref(target);
        _relpref(&old);
    }
}

}  // namespace

void ser_write(W* slot, const SerialOut* out, SerialTotals* totals) {
    SerialTotals t = runwriter(slot, out, false, 8);
    if (totals) *totals = t;
}

SerialTotals ser_size(W* slot) { return runwriter(slot, nullptr, false, 8); }

void ser_writeav(W* slot, const SerialOut* out, SerialTotals* totals) {
    SerialTotals t = runwriter(slot, out, true, 8);
    if (totals) *totals = t;
}

SerialTotals ser_sizeav(W* slot) { return runwriter(slot, nullptr, true, 8); }

void ser_write32(W* slot, const SerialOut* out, SerialTotals* totals) {
    SerialTotals t = runwriter(slot, out, true, 4);
    if (totals) *totals = t;
}

SerialTotals ser_size32(W* slot) { return runwriter(slot, nullptr, true, 4); }

UW ser_marker(uint8_t* out, const SerialTotals* t) {
    if (!(t->kinds & ~KINDS_ARRAYS)) return 0;
    const W m[6] = {7, 0, 3, SERVERSION, W(t->kinds), W(t->nsflags)};
    if (!t->four) {
        std::memcpy(out, m, SERMARKER);
        return SERMARKER;
    }
    for (int i = 0; i < 6; i++) {
        uint32_t u = uint32_t(m[i]);
        std::memcpy(out + 4 * i, &u, 4);
    }
    return SERMARKER / 2;
}

void ser_archoptions(uint8_t arch, uint8_t opts[SEROPTS]) {
    static const uint8_t older[8] = {0x02, 0x12, 0x02, 0x12, 0x80, 0x90, 0x82, 0x92};
    if (arch & 8) arch = older[arch & 7];
    std::memset(opts, 0, SEROPTS);
    opts[0] = !(arch & 0x80);
    opts[2] = !(arch & 0x20);
    opts[4] = !(arch & 0x04);
    opts[5] = !((arch & 0x80) && (arch & 0x20) && !(arch & 0x02));
}

int ser_read(W* slot, const SerialIn* in, const uint8_t opts[SEROPTS]) {
    // Option bytes 1 (4-byte records in 8-byte units) and 3 (the writer's
    // characters were ⎕AV positions) change nothing in arrays: element type 0
    // is read through ⎕AVU whoever wrote it.
    slotrelease(slot);
    ProtectedLocal lists[2];
    protpushn(lists, 2);
    lists[0].pocket = A(getarray(ET_NESTED, 1, 0));
    lists[1].pocket = A(getarray(ET_NESTED, 1, 0));
    Reader rd = {in, UW(opts[2] ? 4 : 8), opts[0] != 0, opts[6] != 0, 0, &lists[1], &lists[0], nullptr, 0};
    nforwards = 0;
    int stop = 0;
    W fwd = -1;
    W n = countword(&rd);
    W kw = n > 0 ? kindunit(&rd) : 0;
    if (n > 0 && (kw & KW_KIND) == 0 && !rd.arrays) {
        // a version marker stands only before the root
        if (kw) fail(ERR_DOMAIN, MSG_LATERVERSION, __LINE__);
        stop = readmarker(&rd, n);
        if (!stop) readvalue(&rd, slot, 0, &fwd);
    } else if (n) {
        readrecord(&rd, slot, n, kw, 0, &fwd);
    }
    // a null entry is an empty slot inside an array, never the value itself
    if (fwd >= 0 || (!stop && !*slot)) invalid(__LINE__);
    resolve(&rd);
    protdrop(&lists[0]);
    protdrop(&lists[1]);
    return stop;
}

// ---- byte vectors ------------------------------------------------------------------------

namespace {
uint8_t* bufbytes(SerialBuf* b) { return static_cast<uint8_t*>(pdata(P(*b->slot))) + b->start; }
}  // namespace

W ser_bufwrite(void* h, const void* bytes, UW n) {
    auto* b = static_cast<SerialBuf*>(h);
    if (n > b->end - b->pos) return -1;
    std::memcpy(bufbytes(b) + b->pos, bytes, n);
    b->pos += n;
    return W(n);
}

W ser_bufseek(void* h, W pos, int mode) {
    auto* b = static_cast<SerialBuf*>(h);
    if (mode == 1) pos += W(b->pos);
    if (pos < 0 || UW(pos) > b->end) return -1;
    b->pos = UW(pos);
    return pos;
}

W ser_bufread(void* h, void* bytes, UW n) {
    auto* b = static_cast<SerialBuf*>(h);
    if (n > b->end - b->pos) n = b->end - b->pos;
    std::memcpy(bytes, bufbytes(b) + b->pos, n);
    b->pos += n;
    return W(n);
}

W ser_bufleft(void* h) {
    auto* b = static_cast<SerialBuf*>(h);
    return W(b->end - b->pos);
}
