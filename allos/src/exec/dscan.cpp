// The detokeniser.
//
// Tokens are stored to be read from the end of a line, but text is written
// from its start: dscan walks back from the end to collect the positions of
// the earliest tokens not yet written (at most CHUNK at a time, so that no
// workspace memory is needed even when the workspace is full), then writes
// them in order.  Positions are offsets into the token pocket, which a sink
// that allocates may move.
#include "exec/dscan.h"

#include <cmath>
#include <cstring>

#include "exec/scan.h"
#include "exec/token.h"
#include "sysfns/quadavu.h"
#include "memory/acc.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "format/fmtnum.h"
#include "numeric/decconv.h"
#include "numeric/digits.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "sysfns/quadsym.h"

const char16_t tokensymbols[112] = {
    u'0', u'1', u'+', u'-', u'×', u'÷', u'⌈', u'⌊',    // 0
    u'*', u'⍟', u'|', u'!', u'○', 0, u'~', u'∨',       // 8
    u'∧', u'⍱', u'⍲', u'<', u'≤', u'=', u'≥', u'>',    // 16
    u'≠', u' ', 0, 0, u'.', u'@', u'≡', u'≢',          // 24
    u'⍴', u',', u'⍪', u'⍳', u'↑', u'↓', u'?', u'⍒',    // 32
    u'⍋', u'⍉', u'⌽', u'⊖', u'∊', u'⊥', u'⊤', u'⍎',    // 40
    u'⍕', u'⌹', u'⊂', u'⊃', u'∪', u'∩', u'⍷', u'⌷',    // 48
    u'∘', u'→', u'←', u'⎕', u'⍞', u'⎕', u'⎕', u'⎕',    // 56
    u'/', u'⌿', u'\\', u'⍀', u'.', u'⎕', u'À', u'¨',   // 64
    u'⍣', u'&', u'⍨', u'⌶', 0, u'#', u'#', u'⊆',       // 72
    0, 0, u'⊣', u'⊢', u'⍠', u'⍤', 0, 0,                // 80
    0, u'⌸', 0, u'⌺', u'⍸', u'@', u' ', 0,             // 88
    u'(', u')', u'[', u']', u';', u'⍝', u'⋄', u':',    // 96
    0, 0, u':', u'⍬', u'{', u'}', u'∇', u':',          // 104
};

const char32_t* dscan_src;
int dscan_autoformat = 1;
int dscan_tabstops = 4;
int dscan_emag = 34;

// ---- output ------------------------------------------------------------------------------

namespace {

// Characters staged for the sink; the first write carries the blank flag.
struct Out {
    DscanSink sink;
    int blank;
    int n;
    char32_t buf[256];
};

}  // namespace

static void flush(Out* o) {
    if (o->n == 0) return;
    dscan_src = o->buf;
    o->sink(o->n, o->blank);
    o->blank = 0;
    o->n = 0;
}

static void out1(Out* o, char32_t c) {
    if (o->n == 256) flush(o);
    o->buf[o->n++] = c;
}

static void outs(Out* o, const char16_t* s) {
    for (; *s; s++) out1(o, *s);
}

static void outn(Out* o, const char32_t* s, int n) {
    for (int i = 0; i < n; i++) out1(o, s[i]);
}

// Finish a write: a blank asked for with nothing written still goes out.
static void done(Out* o) {
    if (o->n == 0 && o->blank) {
        o->sink(0, 1);
        o->blank = 0;
    }
    flush(o);
}

// ---- numbers ------------------------------------------------------------------------------

int dscan_eform(char32_t* t, int len) {
    int d = dscan_emag == -1 ? 17 : dscan_emag;
    int s = len > 0 && t[0] == U'¯';
    if (len <= s + d) return len;
    bool hasdot = false;
    for (int i = 0; i < len; i++) {
        if (t[i] == 'E') return len;
        if (t[i] == '.') hasdot = true;
    }
    if (hasdot && len <= s + d + 1) return len;
    // digits without the point, and how many stood before it
    char32_t dig[80];
    int nd = 0, nint = -1;
    for (int i = s; i < len && nd < 80; i++) {
        if (t[i] == '.') nint = nd;
        else dig[nd++] = t[i];
    }
    if (nint < 0) nint = nd;
    if (nd == 0) return len;
    int lead = 0;
    while (lead < nd - 1 && dig[lead] == '0') lead++;
    while (nd > lead + 1 && dig[nd - 1] == '0') nd--;
    int e = nint - lead - 1;
    char32_t r[96];
    int n = 0;
    if (s) r[n++] = U'¯';
    r[n++] = dig[lead];
    if (nd - lead > 1) {
        r[n++] = '.';
        for (int i = lead + 1; i < nd; i++) r[n++] = dig[i];
    }
    r[n++] = 'E';
    if (e < 0) r[n++] = U'¯', e = -e;
    char tmp[12];
    int k = 0;
    do tmp[k++] = char('0' + e % 10), e /= 10;
    while (e);
    while (k) r[n++] = char32_t(tmp[--k]);
    if (n >= len) return len;   // the exponent form would not be shorter
    std::memcpy(t, r, n * sizeof(char32_t));
    return n;
}

// Decimal text of an integer, with the high minus.
static int inttext(char32_t* b, int64_t v) {
    char tmp[24];
    int k = 0, n = 0;
    uint64_t m = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    do tmp[k++] = char('0' + m % 10), m /= 10;
    while (m);
    if (v < 0) b[n++] = U'¯';
    while (k) b[n++] = char32_t(tmp[--k]);
    return n;
}

static int laidout(char32_t* b, const char* digits, int nd, int decpt, int sign, int prec) {
    NumberLayout lay;
    const char16_t* s = fmtdigits(digits, nd, decpt, sign, prec, 0, 0, &lay, u'.', u'¯');
    int n = 0;
    while (s[n]) b[n] = s[n], n++;
    return dscan_eform(b, n);
}

// Shortest round-trip text of a float64; negative zero is 0.
static int floattext(char32_t* b, double x) {
    if (x == 0) {
        b[0] = '0';
        return 1;
    }
    int32_t decpt, sign;
    char* end;
    char* digits = dbldigits(x, 0, 0, &decpt, &sign, &end);
    return laidout(b, digits, int(end - digits), decpt, sign, 17);
}

static int dectext(char32_t* b, const Decimal128& v) {
    char digits[40];
    int32_t p, sign;
    decdigits(v, 34, 10000, &p, &sign, digits);
    int nd = 34;
    while (nd > 1 && digits[nd - 1] == '0') nd--;
    if (nd == 1 && digits[0] == '0') sign = 0, p = 1;
    return laidout(b, digits, nd, p, sign, 34);
}

// ---- constants ---------------------------------------------------------------------------

int dscan_const(W* array, DscanSink sink, int blank, char32_t open, char32_t close, char32_t doubled) {
    ProtectedLocal keep;
    pcount(array)++;
    protpush(&keep, A(array));
    AccCursor c;
    acc_open(&c, &keep.pocket, 0);
    uint32_t type = uint32_t(c.type);
    UW n = c.count;
    Out o;
    o.sink = sink;
    o.blank = blank;
    o.n = 0;
    bool ischar = typeinfo[type].flags & TF_CHAR;
    if (ischar) {
        acc_as(&c, &keep.pocket, ET_WCHAR32, 0);
        if (open) out1(&o, open);
        for (UW i = 0; i < n; i++) {
            acc_step(&c);
            char32_t ch = c.value.u32;   // the 8-bit set is read as Latin-1
            out1(&o, ch);
            if (doubled && ch == doubled) out1(&o, ch);
        }
        if (close) out1(&o, close);
    } else {
        int32_t want;
        switch (type) {
        case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: want = ET_INT32; break;
        case ET_FLOAT: case ET_CMPX: case ET_DECF_BID: case ET_DECF_DPD: want = int32_t(type); break;
        default: syserror(116, "code: %d", 116);
        }
        if (want == ET_DECF_DPD) want = ET_DECF_BID;
        acc_as(&c, &keep.pocket, want, 0);
        char32_t b[96];
        for (UW i = 0; i < n; i++) {
            acc_step(&c);
            if (i) out1(&o, ' ');
            int k;
            switch (want) {
            case ET_INT32:
                k = inttext(b, c.value.i32);
                if (type == ET_INT16 || type == ET_INT32) k = dscan_eform(b, k);
                break;
            case ET_FLOAT: k = floattext(b, c.value.d); break;
            case ET_CMPX:
                k = floattext(b, c.value.c[0]);
                if (c.value.c[1] != 0) {
                    b[k++] = 'J';
                    k += floattext(b + k, c.value.c[1]);
                }
                break;
            default: {
                Decimal128 v;
                std::memcpy(&v, c.value.dec, 16);
                k = dectext(b, v);
                break;
            }
            }
            outn(&o, b, k);
        }
    }
    done(&o);
    protdrop(&keep);
    return ischar ? 11 : 27;
}

// ---- the line -----------------------------------------------------------------------------

namespace {

struct Render {
    DscanSink sink;
    int* level;
    bool structural;
    int width;
    W pending;     // blanks of the indentation still to write
    bool linestart;
    int cls;       // the class word
    W target;
    W column;      // where the target's token begins, -1 until met
    bool hit;      // the token being written holds the target
};

}  // namespace

static W curlen(Render* r) { return r->sink(0, 0); }

static uint8_t* tokens() { return reinterpret_cast<uint8_t*>(P(reg(6).pocket)); }
static W* symentry(uint32_t k) {
    W v = reg(7).pocket;
    if (!isref(v) || k >= symveccount(P(v))) return nullptr;
    W e = P(v)[3 + k];
    return isref(e) ? P(e) : nullptr;
}

static void indent(Render* r) {
    r->linestart = false;
    if (r->pending <= 0) return;
    static const char32_t blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (W n = r->pending; n > 0; n -= 16) {
        dscan_src = blanks;
        r->sink(n < 16 ? n : 16, 0);
    }
    r->pending = 0;
    r->cls = 0;
}

// Start a token's own text: a blank when asked for, and the target's column.
static int lead(Render* r, bool blank) {
    if (r->hit && r->column < 0) r->column = curlen(r) + (blank ? 1 : 0);
    return blank ? 1 : 0;
}

static void text(Render* r, const char16_t* s, bool blank) {
    Out o;
    o.sink = r->sink;
    o.blank = lead(r, blank);
    o.n = 0;
    outs(&o, s);
    done(&o);
}

W* dscan_constval(uint32_t k) {
    W* e = symentry(k);
    return e && isref(e[SYM_VALUE]) ? P(e[SYM_VALUE]) : nullptr;
}

static void renderconst(Render* r, const Token& t) {
    W* v = dscan_constval(t.a);
    if (!v) {
        text(r, u"", false);
        return;
    }
    bool ischar = isarray(v) && (typeinfo[ptype(v)].flags & TF_CHAR);
    switch (t.code) {
    case TK_COMMENT:
        dscan_const(v, r->sink, lead(r, false), U'⍝', 0, 0);
        r->cls = 11;
        break;
    case TK_RESTTEXT:
        dscan_const(v, r->sink, lead(r, false), 0, 0, 0);
        r->cls = 11;
        break;
    case TK_UNSCAN: {
        bool one = isarray(v) && pocketcount(v) == 1;
        uint32_t c0 = 0;
        if (one && ischar) {
            AccCursor c;
            ProtectedLocal keep;
            pcount(v)++;
            protpush(&keep, A(v));
            acc_openas(&c, &keep.pocket, ET_WCHAR32);
            acc_step(&c);
            c0 = c.value.u32;
            protdrop(&keep);
        }
        dscan_const(v, r->sink, lead(r, r->cls & 0x10), 0, 0, 0);
        r->cls = one && c0 != ':' && c0 != U'¯' ? 0 : 26;
        break;
    }
    default: {   // 86 and 87
        bool blank = ischar ? (r->cls & 1) : (r->cls & 2);
        int b = lead(r, blank);
        r->cls = ischar ? dscan_const(v, r->sink, b, '\'', '\'', '\'') : dscan_const(v, r->sink, b, 0, 0, 0);
        break;
    }
    }
}

static void renderkeyword(Render* r, int id) {
    ControlKeyword k{};
    k.info.id = uint8_t(id);
    if (!cskw_lookup(&k)) {
        if (r->linestart) indent(r);
        text(r, u":Nonce", true);
        r->cls = 31;
        return;
    }
    if (!k.display[0]) return;
    if (k.info.outdent) {
        *r->level = *r->level + k.info.outdent < 0 ? 0 : *r->level + k.info.outdent;
        r->pending += W(k.info.outdent) * r->width;
        if (r->pending < 0) r->pending = 0;
    }
    if (r->linestart) indent(r);
    text(r, k.display, (r->cls & k.info.before) != 0);
    *r->level += k.info.indent;
    r->cls = k.info.after;
}

static void rendername(Render* r, uint32_t k) {
    W* e = symentry(k);
    char16_t buf[1];
    buf[0] = 0;
    const char16_t* name = e ? symname(e) : buf;
    text(r, name, r->cls & 0x10);
    r->cls = 26;
}

// A byte of the older token formats: a position in the ⎕AVU translation.
static char32_t avuchar(uint8_t b) {
    const AvuSnapshot* s = avustack(AVU_TOP);
    return s ? char32_t(s->codes[b]) : char32_t(avu_code(b));
}

static void rendertext(Render* r, const Token& t) {
    // inline text of the older format: its symbol, then its characters
    Out o;
    o.sink = r->sink;
    o.blank = lead(r, false);
    o.n = 0;
    out1(&o, tokensymbols[t.code]);
    W at = t.start;
    for (uint32_t i = 0; i < t.a; i++) out1(&o, avuchar(tokens()[at + i]));
    done(&o);
}

// Write one token whose code byte is at p.
static void render(Render* r, const Token& t, bool last, int nextcode) {
    int c = t.code;
    bool ownindent = c == TK_STRUCT || c == TK_LABEL || c == TK_COMMENT || c == TK_BLANKS || c == TK_TEXT;
    bool labelname = c >= TK_NAME && nextcode == TK_LABEL && r->structural;
    if (r->linestart && !ownindent && !labelname && c != TK_LINESTART) indent(r);
    if (r->linestart && (c == TK_COMMENT || c == TK_BLANKS || c == TK_TEXT)) r->linestart = false;
    if (c >= TK_NAME) {
        rendername(r, t.a);
        return;
    }
    char16_t sym[2] = {tokensymbols[c < 112 ? c : 0], 0};
    switch (c) {
    case TK_LINESTART: case TK_IDIOM: case TK_MEMBEREND: break;
    case TK_QUAD: case TK_SYSFN: case TK_SYSVAR: case TK_SYSNILADIC: case TK_SYSOP: {
        static const uint32_t kinds[] = {SNK_FN, SNK_VAR, SNK_NILADIC};
        const char16_t* s = u"⎕";
        if (c != TK_QUAD) {
            s = sysname_fromcode(t.a, c == TK_SYSOP ? SNK_OP : kinds[c - TK_SYSFN]);
            if (!s[0]) s = u"⎕NONCE";
        }
        text(r, s, r->cls & 0x10);
        r->cls = 26;
        break;
    }
    case TK_SPECIAL: {
        static const char16_t* const names[8] = {u"⍺", u"⍵", u"∇", u"⍺⍺", u"⍵⍵", u"∇∇", u"⍺⍺", u"⍵⍵"};
        text(r, t.a < 8 ? names[t.a] : u"", r->cls & 0x10);
        r->cls = 26;
        break;
    }
    case TK_PARENT: case TK_ROOT: case TK_ZILDE:
        text(r, c == TK_PARENT ? u"##" : sym, r->cls & 0x10);
        r->cls = 26;
        break;
    case TK_MEMBER: case TK_DOT: case 105: {
        char16_t one[2] = {c == 105 ? char16_t(avuchar(uint8_t(t.a))) : u'.', 0};
        text(r, one, r->cls == 27);
        r->cls = 2;
        break;
    }
    case TK_LABEL: {
        text(r, u":", r->cls & 4);
        r->cls = 8;
        r->pending -= curlen(r);
        if (r->pending < 0) r->pending = 0;
        break;
    }
    case TK_STMT:
        if (last) break;
        text(r, u"⋄", true);
        r->cls = 31;
        break;
    case TK_BLANKS: {
        Out o;
        o.sink = r->sink;
        o.blank = lead(r, false);
        o.n = 0;
        for (uint32_t i = 0; i < t.a; i++) out1(&o, ' ');
        done(&o);
        r->cls = 0;
        break;
    }
    case TK_TEXT: case TK_TEXT25: rendertext(r, t); break;
    case TK_COMMENT: case TK_RESTTEXT: case TK_UNSCAN: case TK_CONSTVEC: case TK_CONST:
        renderconst(r, t);
        break;
    case TK_STRUCT: renderkeyword(r, int(t.a)); break;
    default:
        text(r, sym, r->cls & 4);
        r->cls = 8;
        break;
    }
}

// The indentation a line was stored with.
static W storedindent(W lineoff) {
    W* pk = P(reg(6).pocket);
    if (pkind(pk) == PK_DATA && (kindword(pk) & 0x10000) && lineoff > 0) return tokens()[lineoff - 1];
    if (pkind(pk) == PK_SIMPLE && lineoff == FIRSTTOKENOFF) return lineheader(pk)->lead;
    return 0;
}

constexpr int CHUNK = 512;

// A strong interrupt held off while the detokeniser runs, put back however it ends.
static void keeppending(void* data) {
    if (*static_cast<bool*>(data)) strongintr_pending = true;
}

W dscan(W target, DscanSink sink, int* level, int stored, W lineoff) {
    bool pending = strongintr_pending;
    strongintr_pending = false;
    ErrorCleanup cleanup;
    errclean_push(&cleanup, keeppending, &pending);
    int locallevel = 0;
    Render r;
    r.sink = sink;
    r.level = level ? level : &locallevel;
    r.structural = dscan_autoformat || !stored;
    r.width = r.structural ? dscan_tabstops : 0;
    r.pending = r.structural ? W(*r.level) * r.width + 1 : storedindent(lineoff);
    r.cls = r.structural ? 31 : 0;
    r.linestart = true;
    r.target = target;
    r.column = -1;
    r.hit = false;

    W endp = reinterpret_cast<uint8_t*>(reg(6).data) - tokens();
    W written = lineoff - 1;   // code position of the last token written
    // ring[i % (CHUNK + 1)]: code positions collected walking back from the end
    W ring[CHUNK + 1];
    for (;;) {
        W n = 0;
        Token t;
        for (W p = endp; p > written;) {
            W s = tokread(tokens(), lineoff, p, &t);
            if (s < 0) break;   // not a token: the line ends for the detokeniser
            ring[n % (CHUNK + 1)] = p;
            n++;
            if (t.code == TK_LINESTART) break;
            p = s - 1;
        }
        if (n == 0) break;
        W m = n < CHUNK ? n : CHUNK;
        for (W i = 0; i < m; i++) {
            W p = ring[(n - 1 - i) % (CHUNK + 1)];
            W s = tokread(tokens(), lineoff, p, &t);
            W nextp = i + 1 < m || n > m ? ring[(n - 2 - i) % (CHUNK + 1)] : -1;
            int nextcode = -1;
            if (nextp >= 0) {
                Token u;
                tokread(tokens(), lineoff, nextp, &u);
                nextcode = u.code;
            }
            r.hit = target && target >= s && target <= p;
            render(&r, t, p == endp, nextcode);
            if (r.hit && r.column < 0) r.column = curlen(&r);   // a token that writes nothing
            r.hit = false;
            written = p;
        }
        if (n <= m) break;
    }
    W result = r.column >= 0 ? r.column : curlen(&r);
    errclean_pop(&cleanup);
    strongintr_pending = pending;
    return result;
}

void dscan_token(W p, DscanSink sink) {
    Render r{};
    int level = 0;
    r.sink = sink;
    r.level = &level;
    r.column = -1;
    Token t;
    if (tokread(tokens(), FIRSTTOKENOFF, p, &t) >= 0) render(&r, t, false, -1);
}

void primsyms() {
    W* v = getarray(ET_INT16, 1, 99);
    int16_t* d = static_cast<int16_t*>(pdata(v));
    int n = 0;
    for (char16_t c : tokensymbols)
        if (c) d[n++] = int16_t(c);
    kindword(v) |= KW_NARROWEST;
    slotrelease(&reg(4).pocket);
    reg(4).pocket = A(v);
}
