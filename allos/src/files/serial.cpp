// The serialised array stream: writer, measurer and reader.
#include "files/serial.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <initializer_list>
#include <utility>

#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "exec/idioms.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "numeric/cpufeat.h"
#include "operators/key.h"
#include "operators/op.h"
#include "operators/prod.h"
#include "session/quadfx.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "format/utf.h"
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
// The kind word of a traditional function's record: the function layout's
// version in the top nibble.
constexpr W FNRECORD = W(PK_FUNCTION) | W(4) << 28;
// ⎕LOCK's marks of a traditional function, carried in its record's kind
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
// A function travels as its canonical representation, fixed again where it
// is read.  Making the representations allocates and the writer must not:
// the writer's walk is followed first to list the functions it will meet,
// each with its representation.

W** walked;   // namespaces followed
UW walkedcap, nwalked;

// The functions met in v (below the namespace inside; the value of the
// name node when it is one), counted from at on: into list (a nested vector,
// function and representation by turns; the name in place of the
// representation until it is made) when one is given.
UW findfns(W v, W* inside, W* node, int depth, W* list, UW at) {
    if (!isref(v) || depth > MAXDEPTH) return at;
    W* p = P(v);
    if (W f = definedfn(v)) {
        if (list) static_cast<W*>(pdata(list))[2 * at] = si_ref(f);
        if (list && node) static_cast<W*>(pdata(list))[2 * at + 1] = si_ref(A(node));
        return at + 1;
    }
    if (pkind(p) == PK_DERIVED) {
        for (int k = DR_LEFT; k <= DR_RIGHT; k++) at = findfns(p[k], inside, nullptr, depth + 1, list, at);
        return at;
    }
    if (isarray(p)) {
        if (pkind(p) != PK_NESTED) return at;
        const W* items = static_cast<const W*>(pdata(p));
        for (UW i = 0, m = pocketcount(p) ? pocketcount(p) : 1; i < m; i++)
            at = findfns(items[i], inside, nullptr, depth + 1, list, at);
        return at;
    }
    if (!isnsvalue(v)) return at;
    // as the writer: a namespace is written in full at the top or below its parent
    W* ns = nsderef(p);
    if (!ns || ns == rootns() || ns == sessionns() || (inside && nsparent(ns) != inside)) return at;
    for (UW i = 0; i < nwalked; i++)
        if (walked[i] == ns) return at;
    growbuffer(walked, walkedcap, nwalked + 1, 64);
    walked[nwalked++] = ns;
    W* tree = P(ns[NS_TREE]);
    for (W* n = symnext_in(tree, nullptr); n; n = symnext_in(tree, n))
        if (symclass(n) != NC_UNDEF) at = findfns(symget(n), ns, n, depth + 1, list, at);
    return at;
}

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

// The functions in slot, each followed by its representation, into list
// (left empty when there are none).
void listfns(W* slot, W* list) {
    nwalked = 0;
    UW k = findfns(*slot, nullptr, nullptr, 0, nullptr, 0);
    if (!k) return;
    W* l = getarray(ET_NESTED, 1, 2 * k);
    std::memset(pdata(l), 0, 2 * k * sizeof(W));
    *list = A(l);
    nwalked = 0;
    findfns(*slot, nullptr, nullptr, 0, P(*list), 0);
    for (UW i = 0; i < k; i++) {
        ProtectedLocal held[3];   // the function, its name, its representation
        protpushn(held, 3);
        W* items = static_cast<W*>(pdata(P(*list)));
        held[0].pocket = si_ref(items[2 * i]);
        held[1].pocket = items[2 * i + 1];
        items[2 * i + 1] = 0;
        held[2].pocket = fnrepr(&held[0].pocket);
        if (pkind(P(held[0].pocket)) == PK_FRAME) nameddfn(&held[0].pocket, &held[1].pocket, &held[2].pocket);
        static_cast<W*>(pdata(P(*list)))[2 * i + 1] = held[2].pocket;
        held[2].pocket = 0;
        for (ProtectedLocal& h : held) protdrop(&h);
    }
}

// ---- writing ---------------------------------------------------------------------------

// The call in progress.  The writer never allocates (arrays are narrowed in
// place), so the pockets it has met keep their addresses until it returns.
struct Writer {
    const SerialOut* out;
    SerialTotals t;
    W objects;                // ordinals given so far
    const AvuSnapshot* avu;   // characters as ⎕AV positions under it, or Unicode
    const W* fns;             // the functions to meet and their representations (listfns), or 0
    UW width;                 // bytes of a unit: 8, or 4 (small-span component files)
};

// Namespaces written, with their ordinals; references to patch, with the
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

void writearray(Writer* w, W* p, W* inside, int depth) {
    if (pkind(p) == PK_SIMPLE) squeeze_array(p);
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
    if (pkind(p) == PK_SIMPLE) squeeze_array(p);
    uint32_t t = ptype(p), r = prank(p);
    UW n = pocketcount(p);
    w->t.kinds |= 1u << pkind(p);
    bool av = avchars(w, p);
    W kw = W(kindword(p) & (0xFFF | KW_KEEPTYPE));
    if (av) t = ET_CHAR8, kw = (kw & ~W(0xF00)) | ET_CHAR8 << 8;
    UW data = pkind(p) == PK_SIMPLE ? ((n << typeinfo[t].log2bits) + 31) / 32 : n ? n : 1;
    units(w, {W(3 + r + data), kw});
    for (uint32_t k = 0; k < r; k++) units(w, {pshape(p)[k]});
    if (av) return putav(w, p, n, data * 4, arraychar);
    if (pkind(p) == PK_SIMPLE) return put(w, pdata(p), data * 4);
    const W* items = static_cast<const W*>(pdata(p));
    for (UW i = 0; i < data; i++) writevalue(w, items[i], inside, depth + 1);
}

void writenames(Writer* w, W* ns, int depth);

// A namespace: a back-reference when it was written before; in full when it
// stands outside every namespace written or is a child of the one around it;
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
        UW len = symnamelen(n);
        uint32_t kw = kindword(n) & (KW_KIND | SYMK_CLASS);
        w->t.kinds |= 1u << PK_SYMBOL;
        if (w->avu) {
            // the name and its 0 in bytes, in whole units
            units(w, {W(3 + len / w->width + 1), W(kw)});
            putav(w, n, len, (len / w->width + 1) * w->width, symchar);
            writevalue(w, symget(n), ns, depth + 1);
            continue;
        }
        W words = W(len / 4 + 1);   // the name and its 0, in whole units
        units(w, {3 + words, W(kw | SYMK_WIDE)});
        uint16_t buf[4] = {0, 0, 0, 0};
        UW whole = len & ~UW(3);
        put(w, symname(n), whole * 2);
        std::memcpy(buf, symname(n) + whole, (len - whole) * 2);
        put(w, buf, 8);
        writevalue(w, symget(n), ns, depth + 1);
    }
    units(w, {0});
}

// A function: a record of its kind, then its representation.
void writefn(Writer* w, W f, int depth) {
    W text = 0;
    if (w->fns)
        for (UW i = 0, n = pocketcount(P(*w->fns)); i < n && !text; i += 2)
            if (static_cast<const W*>(pdata(P(*w->fns)))[i] == f) text = static_cast<const W*>(pdata(P(*w->fns)))[i + 1];
    if (!text) fail(ERR_DOMAIN, MSG_CANNOTSERIALISE, __LINE__);
    bool dfn = pkind(P(f)) == PK_FRAME;
    w->t.kinds |= 1u << pkind(P(f));
    units(w, {3, dfn ? W(TAG_DFN) : FNRECORD | (kindword(P(f)) & FNLOCKBITS)});
    writevalue(w, text, nullptr, depth + 1);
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
    if (W f = definedfn(v)) return writefn(w, f, depth);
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

// Every reference must name a namespace written in full; its ordinal goes
// into its record where the output can seek, and the output then ends where
// it ended.
void patchrefs(Writer* w) {
    W end = position(w);
    for (UW i = 0; i < npatches; i++) {
        W* k = findseen(patches[i].ns);
        if (!k) fail(ERR_DOMAIN, MSG_NOTCONTAINED, __LINE__);
        if (!w->out || patches[i].pos < 0) continue;
        w->out->seek(w->out->handle, patches[i].pos, 0);
        // the ordinal's low unit: ordinals beyond 32 bits were refused when counted
        W r = w->out->write(w->out->handle, k, w->width);
        if (r != W(w->width)) fail(ERR_DOMAIN, r == -1 ? MSG_WRITEFAILED : MSG_WRITESHORT, __LINE__);
    }
    if (end >= 0) w->out->seek(w->out->handle, end, 0);
}

SerialTotals runwriter(W* slot, const SerialOut* out, bool av, UW width) {
    ProtectedLocal fns;
    protpush(&fns);
    listfns(slot, &fns.pocket);
    Writer w = {out, {0, 0, 0, width == 4}, 0, av ? avustack(AVU_PUSH) : nullptr, fns.pocket ? &fns.pocket : nullptr,
                width};
    nseen = npatches = 0;
    writevalue(&w, *slot, nullptr, 0);
    patchrefs(&w);
    if (av) avustack(AVU_POP);
    protdrop(&fns);
    return w.t;
}

// ---- reading ---------------------------------------------------------------------------

struct Reader {
    const SerialIn* in;
    UW width;    // bytes of a unit: 8, or 4 in the 4-byte format
    bool swap;   // units of the other byte order
    bool arrays; // arrays only, kind words cut to kind, rank and type; a negative count word an error
    W objects;                 // ordinals read so far
    ProtectedLocal* objs;      // nested vector: by ordinal, a namespace or 0
    ProtectedLocal* pending;   // nested vector: the pockets that hold forward references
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
        // only the prototype of an empty array may be an empty slot
        if (!item.pocket && count) invalid(__LINE__);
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
void readnames(Reader* rd, W* nsslot, int depth) {
    for (;;) {
        W n = unit(rd);
        if (n == 0) return;
        W kw = kindunit(rd);
        uint32_t c = uint32_t(kw & SYMK_CLASS) >> 12;
        bool fn = c == NC_FN || c == NC_OP;
        if ((kw & KW_KIND) != PK_SYMBOL || (c != NC_VAR && c != NC_NS && !fn) || n <= 3 || n - 3 > MAXNAMEWORDS)
            invalid(__LINE__);
        // 2-byte characters, or ⎕AV positions of one byte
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
        for (UW i = 0; i < len; i++)
            if (!namechar(namebuf[i], i == 0)) invalid(__LINE__);
        ProtectedLocal held[2];   // the node, then its value
        protpushn(held, 2);
        held[1].pocket = si_ref(A(find_symbol(namebuf, len, 8, sym_insert, nullptr)));
        W fwd = -1;
        readvalue(rd, &held[0].pocket, depth + 1, &fwd);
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

// A function record: its representation follows, fixed here (in the
// namespace being read) into a new function of the record's kind.
void readfn(Reader* rd, W* slot, int depth, bool dfn) {
    ProtectedLocal text;
    protpush(&text);
    W fwd = -1;
    readvalue(rd, &text.pocket, depth + 1, &fwd);
    if (fwd >= 0 || !isref(text.pocket) || !isarray(P(text.pocket))) invalid(__LINE__);
    W f = fnfromrepr(&text.pocket);
    if (!f) invalid(__LINE__);
    if (!definedfn(f) || (pkind(P(f)) == PK_FRAME) != dfn) {
        _relpref(&f);
        invalid(__LINE__);
    }
    *slot = f;
    protdrop(&text);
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
    // a function bound to no namespace in the stream is bound to the root
    if (r[DR_OP] == CODE_NSFN && !r[DR_RIGHT]) r[DR_RIGHT] = si_ref(rootns()[NS_SELF]);
}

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
        if (k < own && !target) invalid(__LINE__);
        // a namespace still to come: an empty vector holds the place
        *slot = si_ref(target ? target : rootarea[RW_ZILDE]);
        if (!target) *forward = k;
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
        if (n == 3 && kw == TAG_DFN) return readfn(rd, slot, depth, true);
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
        if (n != 3 || (kw & ~FNLOCKBITS) != FNRECORD) invalid(__LINE__);
        readfn(rd, slot, depth, false);
        kindword(P(*slot)) |= uint32_t(kw & FNLOCKBITS);
        return;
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
        if (!target) invalid(__LINE__);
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
    Reader rd = {in, UW(opts[2] ? 4 : 8), opts[0] != 0, opts[6] != 0, 0, &lists[1], &lists[0]};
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
    if (fwd >= 0) invalid(__LINE__);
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
