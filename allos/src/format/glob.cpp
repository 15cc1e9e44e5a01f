// File-name wildcards translated into regular expressions.
#include "format/glob.h"

#include <cctype>

#include <cstdlib>
#include <cstring>

#include "exec/scan.h"
#include "format/rxlib.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

constexpr int32_t MSG_NAMELONG = 53;     // "File name is too long"
constexpr int32_t MSG_BADPATTERN = 349;  // "Invalid pattern: %ls"

// Raw bytes of names that were no UTF-8 come as U+DC00 + byte; the matcher
// sees them as these private-use characters.
constexpr uint32_t RAWESC = 0xDC00, RAWPRIVATE = 0x10FF00;

struct Current {
    RxCode* code;
    ErrorCleanup clean;
    bool armed;   // the clean-up region is open
    char text[GLOBBYTES];
};
Current cur;

// Frame pool.
constexpr int POOLFRAMES = 100;
char* pool;
int32_t poolout, poolback;

// The UTF-8 of one character into b: bytes, or 0 when it has none that the
// matcher may see.
int encodechar(uint32_t c, char* b) {
    if (c >= RAWESC && c < RAWESC + 0x100) c = RAWPRIVATE + (c - RAWESC);
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    return utf8_put(c, reinterpret_cast<uint8_t*>(b));
}

UW checklength(W* slot) {
    UW n = pocketcount(P(*slot));
    if (n > GLOBMAX) aplerror(ERR_LIMIT, MSG_NAMELONG, 0, "glob", __LINE__);
    return n;
}

// The error hook while a wildcard is current: the region is gone already.
void globerr(void*) {
    cur.armed = false;
    globfree();
}

// Compile the text of cur into the current wildcard; the library's message
// when it fails.
const char* compilecur(uint32_t options) {
    rx_framehooks(globframealloc, globframefree);
    const char* err = nullptr;
    int at = 0;
    uint32_t o = RXC_DOTALL | (options & GLOB_ANYCASE ? uint32_t(RXC_CASELESS) : 0u);
    cur.code = rx_compile(cur.text, std::strlen(cur.text), o, &err, &at);
    return cur.code ? nullptr : err ? err : "";
}

}  // namespace

int globutf8(W* slot, char* out) {
    UW n = checklength(slot);
    W* a = P(*slot);
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        int b = encodechar(charat(a, i), out + k);
        if (b <= 0) return 0;
        k += UW(b);
    }
    out[k] = 0;
    return 1;
}

int globcompile(W* slot, uint32_t options) {
    globfree();
    errclean_push(&cur.clean, globerr, nullptr);
    cur.armed = true;
    if (options & GLOB_REGEX) {
        if (!globutf8(slot, cur.text)) return globfree(), 1;
        if (const char* err = compilecur(options)) {
            globfree();
            char16_t msg[256];
            UW k = 0;
            while (err[k] && k < 255) msg[k] = char16_t(static_cast<unsigned char>(err[k])), k++;
            msg[k] = 0;
            aplerror(ERR_DOMAIN, MSG_BADPATTERN, 0, "glob", __LINE__, static_cast<const char16_t*>(msg));
        }
        return 1;
    }
    UW n = checklength(slot);
    char* o = cur.text;
    UW k = 0;
    o[k++] = '^';
    bool wild = false, escaped = false, inclass = false;
    for (UW i = 0; i < n; i++) {
        uint32_t c = charat(P(*slot), i);
        if (c == 0) return globfree(), 0;
        bool literal = true;
        if (escaped) {
            escaped = false;
        } else if (c == '\\' && (options & GLOB_ESCAPE)) {
            escaped = true;
            continue;
        } else if (inclass) {
            if (c == '-' || c == '^' || c == ']') {
                o[k++] = char(c);
                inclass = c != ']';
                continue;
            }
            if (c == '[' || c == '\\') o[k++] = '\\';
            literal = false;
        } else if (c == '*' && (options & GLOB_STARQ)) {
            o[k++] = '.', o[k++] = '*', wild = true;
            continue;
        } else if (c == '?' && (options & GLOB_STARQ)) {
            o[k++] = '.', wild = true;
            continue;
        } else if (c == '[' && (options & GLOB_CLASS)) {
            o[k++] = '[', wild = inclass = true;
            continue;
        }
        if (literal && c < 0x80 && std::strchr("$()*+.?[\\^{|", int(c))) o[k++] = '\\';
        int b = encodechar(c, o + k);
        if (b <= 0) return globfree(), int(wild);
        k += UW(b);
    }
    o[k++] = '$';
    o[k] = 0;
    if (!wild && (options & GLOB_NEEDWILD)) return globfree(), 0;
    if (compilecur(options)) globfree();
    return int(wild);
}

void globfree() {
    rx_free(cur.code);
    cur.code = nullptr;
    globpoolclear();
    if (cur.armed) errclean_pop(&cur.clean);
    cur.armed = false;
}

bool globmatch(const char* name, size_t len) {
    if (!cur.code) return false;
    int ov[3 * 4];
    return rx_search(cur.code, name, len, 0, 0, ov, 12) >= 0;
}

const char* globtext() { return cur.code ? cur.text : ""; }

void* globframealloc(size_t size) {
    int32_t n = poolout++;
    if (n >= POOLFRAMES) return std::malloc(size);
    if (pool) return pool + size_t(n) * size;
    pool = static_cast<char*>(std::malloc(POOLFRAMES * size));
    return pool;
}

void globframefree(void* block) {
    if (poolback++ >= POOLFRAMES) std::free(block);
}

void globpoolclear() {
    std::free(pool);
    pool = nullptr;
    poolout = poolback = 0;
}

int jade_plainname(W*, W line, int32_t, int32_t start, int32_t length) {
    ProtectedLocal l;
    protpush(&l, si_ref(line));
    W* v = getarray(ET_WCHAR32, 1, UW(length));
    kindword(v) |= KW_KEEPTYPE;
    W* text = P(l.pocket);
    for (int32_t i = 0; i < length; i++) static_cast<uint32_t*>(pdata(v))[i] = charat(text, UW(start + i));
    reg(REG_WORK).pocket = A(v);
    protdrop(&l);
    return 1;
}

namespace {

// A script outline as the editor keeps it: a vector of block records, each
// (kind, name, first line, last line).  Kinds 1 to 3 (:Namespace, :Class,
// :Interface) scope the names inside them; other blocks are passed over.
enum : int { OB_KIND, OB_NAME, OB_FIRST, OB_LAST };
constexpr int32_t OB_NAMESPACE = 1, OB_INTERFACE = 3;

W* blockfield(W* outline, UW i, int k) {
    W* b = P(static_cast<W*>(pdata(outline))[i]);
    return P(static_cast<W*>(pdata(b))[k]);
}
int32_t blockint(W* outline, UW i, int k) { return pock_intat(blockfield(outline, i, k), 0, -1); }

// The innermost scoping block of more than one line that holds lines lo to
// hi: its index, or -1.  Innermost: it starts last (of two starting
// together, it ends first).
W innerblock(W* outline, int32_t lo, int32_t hi) {
    W best = -1;
    for (UW i = 0; i < pocketcount(outline); i++) {
        int32_t kind = blockint(outline, i, OB_KIND), first = blockint(outline, i, OB_FIRST),
                last = blockint(outline, i, OB_LAST);
        if (kind < OB_NAMESPACE || kind > OB_INTERFACE || first == last || lo < first || hi > last) continue;
        if (best >= 0) {
            int32_t bf = blockint(outline, UW(best), OB_FIRST), bl = blockint(outline, UW(best), OB_LAST);
            if (first < bf || (first == bf && last >= bl)) continue;
        }
        best = W(i);
    }
    return best;
}

// Each enclosing block in turn, innermost first.  The next one holds the
// lines on both sides of the one found last: a block that merely ends on
// the line before it is a sibling, not its parent.
template <class Visit>
void scopewalk(W* outline, int32_t line, Visit visit) {
    for (W b = innerblock(outline, line, line); b >= 0;
         b = innerblock(outline, blockint(outline, UW(b), OB_FIRST) - 1, blockint(outline, UW(b), OB_LAST) + 1))
        visit(blockfield(outline, UW(b), OB_NAME));
}

}  // namespace

namespace {

// The keyword a script line starts with (after blanks), matched without
// regard to case: the block kind it opens (1 to 3), minus the kind it
// closes, or 0; *at is left after the keyword.
int32_t blockkeyword(W* line, UW* at) {
    static const char* const words[] = {":namespace", ":class", ":interface", ":endnamespace", ":endclass",
                                        ":endinterface"};
    UW n = pocketcount(line), i = 0;
    while (i < n && charat(line, i) == ' ') i++;
    for (int w = 0; w < 6; w++) {
        UW k = 0;
        for (const char* c = words[w]; *c; c++, k++) {
            uint32_t ch = i + k < n ? charat(line, i + k) : 0;
            if ((ch < 128 ? uint32_t(std::tolower(int(ch))) : ch) != uint32_t(*c)) break;
        }
        uint32_t next = i + k < n ? charat(line, i + k) : ' ';
        uint8_t cls = chartoken(next);
        bool whole = words[w][k] == 0 && cls != CC_NAME && cls != CC_DIGIT;
        if (!whole) continue;
        *at = i + k;
        return w < 3 ? w + 1 : -(w - 2);
    }
    return 0;
}

// Line i of the script in slot.
W* scriptline(W* slot, UW i) { return P(static_cast<W*>(pdata(P(*slot)))[i]); }

// The name after the opening keyword that ends at at in line i: up to a
// blank, a colon or a comment.
W* blockname(W* slot, UW i, UW at) {
    W* line = scriptline(slot, i);
    UW n = pocketcount(line);
    while (at < n && charat(line, at) == ' ') at++;
    UW end = at;
    while (end < n && charat(line, end) != ' ' && charat(line, end) != ':' && charat(line, end) != U'⍝') end++;
    W* v = getarray(ET_WCHAR32, 1, end - at);
    line = scriptline(slot, i);   // the allocation may have moved it
    for (UW k = at; k < end; k++) static_cast<uint32_t*>(pdata(v))[k - at] = charat(line, k);
    return v;
}

// Field k of block b of the outline in slot becomes v (its reference moves in).
void setfield(W* slot, UW b, int k, W v) {
    W* f = &static_cast<W*>(pdata(P(static_cast<W*>(pdata(P(*slot)))[b])))[k];
    if (isref(*f)) _relpref(f);
    *f = v;
}

}  // namespace

W* oo_outline(W* slot) {
    UW nlines = pocketcount(P(*slot)), nblocks = 0, at;
    for (UW i = 0; i < nlines; i++)
        if (blockkeyword(scriptline(slot, i), &at) > 0) nblocks++;
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, nblocks)));
    W* zs = &z.pocket;
    if (!nblocks) static_cast<W*>(pdata(P(*zs)))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    for (UW b = 0; b < nblocks; b++) {
        W* rec = getarray(ET_NESTED, 1, 4);
        for (int k = 0; k < 4; k++) static_cast<W*>(pdata(rec))[k] = 0;
        static_cast<W*>(pdata(P(*zs)))[b] = A(rec);
        for (int k = 0; k < 4; k++) setfield(zs, b, k, A(mkint(k == OB_LAST ? -1 : 0)));
    }
    UW b = 0;
    for (UW i = 0; i < nlines; i++) {
        int32_t kind = blockkeyword(scriptline(slot, i), &at);
        if (kind > 0) {
            setfield(zs, b, OB_KIND, A(mkint(kind)));
            setfield(zs, b, OB_NAME, A(blockname(slot, i, at)));
            setfield(zs, b, OB_FIRST, A(mkint(int32_t(i))));
            b++;
            continue;
        }
        // an end closes the newest open block of its kind
        for (UW k = b; kind < 0 && k-- > 0;)
            if (blockint(P(*zs), k, OB_KIND) == -kind && blockint(P(*zs), k, OB_LAST) < 0) {
                setfield(zs, k, OB_LAST, A(mkint(int32_t(i))));
                break;
            }
    }
    // a block left open runs to the last line
    for (UW k = 0; k < nblocks; k++)
        if (blockint(P(*zs), k, OB_LAST) < 0) setfield(zs, k, OB_LAST, A(mkint(int32_t(nlines) - 1)));
    W* v = P(z.pocket);
    z.pocket = 0;
    protdrop(&z);
    return v;
}

W* oo_scopepath(W* slot, int32_t line) {
    UW total = 0;
    if (isref(*slot))
        scopewalk(P(*slot), line, [&](W* name) {
            if (UW n = pocketcount(name)) total += n + (total ? 1 : 0);
        });
    W* z = getarray(ET_WCHAR32, 1, total);
    pshape(z)[0] = total;
    if (!total) return z;
    auto* d = static_cast<uint32_t*>(pdata(z));
    UW end = total;   // filled from the end: the innermost name comes first
    scopewalk(P(*slot), line, [&](W* name) {
        UW n = pocketcount(name);
        if (!n) return;
        if (end < total) d[end] = '.';
        end -= n;
        for (UW i = 0; i < n; i++) d[end + i] = charat(name, i);
        if (end) end--;
    });
    return z;
}

int jade_scopedname(W* ref, W line, int32_t linenumber, int32_t start, int32_t length) {
    ProtectedLocal keep[3];   // the line, the outline, the path
    protpushn(keep, 3);
    keep[2].pocket = si_ref(line);
    keep[1].pocket = ref && isref(*ref) ? si_ref(*ref) : 0;
    keep[0].pocket = A(oo_scopepath(&keep[1].pocket, linenumber));
    UW p = pocketcount(P(keep[0].pocket)), lead = p ? p + 1 : 0;
    W* v = getarray(ET_WCHAR32, 1, lead + UW(length));
    kindword(v) |= KW_KEEPTYPE;
    auto* d = static_cast<uint32_t*>(pdata(v));
    W* path = P(keep[0].pocket);
    for (UW i = 0; i < p; i++) d[i] = charat(path, i);
    if (p) d[p] = '.';
    W* text = P(keep[2].pocket);
    for (int32_t i = 0; i < length; i++) d[lead + UW(i)] = charat(text, UW(start + i));
    reg(REG_WORK).pocket = A(v);
    prot_cutback(&keep[2]);
    return 1;
}
