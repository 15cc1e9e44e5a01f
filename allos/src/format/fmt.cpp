// ⎕FMT with a left argument: the format-string language, its parser and the
// two passes (measure, then fill) that lay the character matrix out.
#include "format/fmt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "format/numtext.h"
#include "memory/acc.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/numscan.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

FmtPhrase fmtph;
const char32_t* fmtspec;
int32_t fmtspeclen;
FmtOEntry* fmtotab;
int32_t fmtocount;

namespace {

constexpr char32_t DEFSYMS[8] = {U'9', U'Z', U'*', U'.', U',', U'_', U'0', U' '};
constexpr int MAXGROUPS = 15;
constexpr int32_t MAXNUM = 1637;   // a number above this takes no further digit

char32_t* specbuf;
UW speccap;
int32_t ocap;

// The parser's place: the cursor, the open groups, and what the pass has met.
struct FmtGroup {
    int32_t left;   // repetitions still to run, this one included
    int32_t at;     // the cursor just after its "("
};
struct FmtCursor {
    int32_t cur;
    int32_t ngroups;
    FmtGroup groups[MAXGROUPS];
    bool datamet;     // a data phrase was met in this pass
    bool closed;      // the last phrase ended a group's last repetition
    bool groupevent;  // the last phrase opened or ended a group
} fc;

[[noreturn]] void fmterr() {
    fmt_clear();
    APLERR(ERR_FORMAT);
}

bool isopen(char32_t c) { return c == U'<' || c == U'⊂' || c == U'¨' || c == U'⎕' || c == U'⍞'; }
char32_t closer(char32_t c) { return c == U'<' ? U'>' : c == U'⊂' ? U'⊃' : c; }

// The delimited text at the cursor (its opening delimiter next) into t.
void fmt_text(FmtText* t) {
    char32_t close = closer(fmtspec[fc.cur++]);
    int32_t start = fc.cur;
    while (fc.cur < fmtspeclen && fmtspec[fc.cur] != close) fc.cur++;
    if (fc.cur >= fmtspeclen) fmterr();
    t->at = start;
    t->len = fc.cur - start;
    fc.cur++;
}

void skipblanks() {
    while (fc.cur < fmtspeclen && fmtspec[fc.cur] == U' ') fc.cur++;
}

// "O": an optional number, then a text; a value met before gets the new text.
void fmt_oentry() {
    static const char32_t minus[] = {U'¯'}, point[] = {U'.'}, expo[] = {U'E', U'e'};
    static const CharList lminus{1, minus}, lpoint{1, point}, lexpo{2, expo};
    static const NumericOptions opts{&lminus, &lpoint, &lexpo, nullptr, nullptr};
    skipblanks();
    int32_t start = fc.cur;
    while (fc.cur < fmtspeclen && !isopen(fmtspec[fc.cur])) fc.cur++;
    if (fc.cur >= fmtspeclen) fmterr();
    int32_t end = fc.cur;
    while (end > start && fmtspec[end - 1] == U' ') end--;
    Decimal128 v = bid128_from_int32(0);
    if (end > start) {
        ScannedNumber num;
        int64_t used = 0;
        errno = 0;
        numscan(&num, &opts, fmtspec + start, end - start, &used, 1287);
        if (errno || used != end - start || num.type != ET_DECF_BID) fmterr();
        v = num.dec;
    }
    FmtText t;
    fmt_text(&t);
    for (int32_t e = 0; e < fmtocount; e++)
        if (bid128_quiet_equal(fmtotab[e].value, v, decstatus())) {
            fmtotab[e].text = t;
            return;
        }
    if (fmtocount == ocap) {
        int32_t cap = ocap ? 2 * ocap : 10;
        auto b = static_cast<FmtOEntry*>(std::realloc(fmtotab, size_t(cap) * sizeof(FmtOEntry)));
        if (!b) APLERR(ERR_LIMIT);
        fmtotab = b;
        ocap = cap;
    }
    fmtotab[fmtocount++] = FmtOEntry{v, t};
}

// Symbol substitution: pairs of a standard symbol and its replacement.
void fmt_substitute() {
    const FmtText& t = fmtph.deco[FD_S];
    if (t.len % 2) fmterr();
    const char32_t* s = fmttext(t);
    bool done[8] = {};
    char32_t code = fmtph.code;
    for (int32_t i = 0; i < t.len; i += 2) {
        int k = 0;
        while (k < 8 && DEFSYMS[k] != s[i]) k++;
        if (k == 8 || done[k]) fmterr();
        bool ok = k == FS_OVER || k == FS_BEYOND ||
                  ((k == FS_DIGIT || k == FS_ZDIGIT || k == FS_BLANK) && code == U'G') ||
                  (k == FS_POINT && code == U'F') || ((k == FS_SEP || k == FS_ZERO) && code != U'G');
        if (!ok) fmterr();
        done[k] = true;
        fmtph.sym[k] = s[i + 1];
    }
    if (fmtph.sym[FS_DIGIT] == fmtph.sym[FS_ZDIGIT]) fmterr();
}

// Floor of a / b for b > 0.
int32_t floordiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int32_t decolen(int k) { return fmtph.decos & (1u << k) ? fmtph.deco[k].len : 0; }

enum NumState : int { NS_REPEAT = 0, NS_SCALE = 1, NS_WIDTH = 2, NS_DEC = 3, NS_NONE = 4 };

// A ")" at the cursor: the current repetition of the innermost group ends.
void closegroup() {
    if (!fc.ngroups) fmterr();
    FmtGroup& g = fc.groups[fc.ngroups - 1];
    fc.groupevent = true;
    if (g.left > 1) {
        g.left--;
        fc.cur = g.at;
        fc.closed = false;
    } else {
        fc.ngroups--;
        fc.closed = true;
    }
}

}  // namespace

void fmt_clear() {
    static const char32_t owntexts[] = U"¯ ¯";
    std::memset(&fmtph, 0, sizeof fmtph);
    std::memcpy(fmtph.sym, DEFSYMS, sizeof DEFSYMS);
    fmtph.ownspec = owntexts;
    fmtocount = 0;
}

void fmt_layout() {
    int32_t w = fmtph.w, d = fmtph.d;
    bool comma = fmtph.qual & FQ_C;
    switch (fmtph.code) {
    case U'I':
    case U'F': {
        int32_t pt = fmtph.code == U'F';
        int32_t n = w - decolen(FD_P) - decolen(FD_Q) - d - pt;
        fmtph.gpos = n + d - (comma ? floordiv(n, 4) : 0);
        n = w - decolen(FD_M) - decolen(FD_N) - d - pt;
        fmtph.gneg = n + d - (comma ? floordiv(n, 4) : 0);
        break;
    }
    case U'E': {
        if (d < 1 || d >= w - 1) fmterr();
        int32_t extra = 5 + (curfr() == 1287 ? 2 : 0);
        fmtph.spos = w - decolen(FD_P) - decolen(FD_Q) - d - extra;
        fmtph.sneg = w - decolen(FD_M) - decolen(FD_N) - d - extra;
        break;
    }
    case U'G': {
        const char32_t* p = fmttext(fmtph.text);
        int32_t n = fmtph.text.len, first = -1, last = -1, count = 0;
        for (int32_t i = 0; i < n; i++)
            if (p[i] == fmtph.sym[FS_DIGIT] || p[i] == fmtph.sym[FS_ZDIGIT]) {
                if (first < 0) first = i;
                last = i;
                count++;
            }
        fmtph.gpre = first < 0 ? n : first;
        fmtph.gsuf = first < 0 ? 0 : n - 1 - last;
        fmtph.gdig = count;
        break;
    }
    default: break;
    }
}

// Parse the next phrase into fmtph.
void fmt_phrase() {
    if (fmtph.repeat > 1) {
        fmtph.repeat--;
        return;
    }
    // The phrase state goes back to its defaults; the O table with it.
    fmt_clear();
    fc.groupevent = false;
    // Group ends and the separator that may follow the last one.
    for (;;) {
        skipblanks();
        if (!fc.closed || fc.cur >= fmtspeclen) break;
        char32_t c = fmtspec[fc.cur];
        if (c == U')') {
            fc.cur++;
            closegroup();
        } else if (c == U',') {
            fc.cur++;
            fc.closed = false;
        } else {
            fmterr();
        }
    }
    fc.closed = false;
    int32_t num[4] = {-1, -1, -1, -1};
    int state = NS_REPEAT;
    bool neg = false, negpending = false, kx = false, hadtext = false, dot = false, any = false;
    uint32_t given = 0;   // qualifiers and decorators read (bits 0-5 and 8-13)
    auto marker = [&]() {
        if (negpending) fmterr();
    };
    for (;;) {
        if (fc.cur >= fmtspeclen) {
            if (fc.ngroups) fmterr();
            if (any) break;
            if (!fc.datamet) fmterr();
            fc.cur = 0;
            continue;
        }
        char32_t c = fmtspec[fc.cur];
        if (c == U' ') {
            fc.cur++;
            continue;
        }
        any = true;
        bool wasKX = kx;
        kx = false;
        if (c >= U'0' && c <= U'9') {
            fc.cur++;
            if (state == NS_NONE || num[state] > MAXNUM) fmterr();
            num[state] = (num[state] < 0 ? 0 : num[state] * 10) + int32_t(c - U'0');
            negpending = false;
            continue;
        }
        if (c == U'-' || c == U'¯') {
            fc.cur++;
            if (!wasKX) fmterr();
            neg = negpending = true;
            continue;
        }
        if (c == U'.') {
            fc.cur++;
            if ((fmtph.code != U'E' && fmtph.code != U'F') || state != NS_WIDTH || num[NS_WIDTH] < 0 || dot) fmterr();
            dot = true;
            state = NS_DEC;
            continue;
        }
        if (c == U'(') {
            fc.cur++;
            if (given || fmtph.code || hadtext || num[NS_REPEAT] == 0 || fc.ngroups == MAXGROUPS) fmterr();
            fc.groups[fc.ngroups++] = FmtGroup{num[NS_REPEAT] < 0 ? 1 : num[NS_REPEAT], fc.cur};
            fc.groupevent = true;
            num[NS_REPEAT] = -1;
            any = false;
            continue;
        }
        if (c == U')') {
            fc.cur++;
            closegroup();
            break;
        }
        if (c == U',') {
            fc.cur++;
            break;
        }
        if (isopen(c)) {
            if (fmtph.code == U'G' && !hadtext) {
                fmt_text(&fmtph.text);
                fmtph.w = fmtph.text.len;
            } else if (!fmtph.code && !hadtext && !given && num[NS_REPEAT] < 0) {
                fmt_text(&fmtph.text);
            } else {
                fmterr();
            }
            hadtext = true;
            state = NS_NONE;
            continue;
        }
        fc.cur++;
        marker();
        switch (c) {
        case U'A':
        case U'T':
        case U'X':
            if (given || fmtph.code || hadtext) fmterr();
            fmtph.code = c;
            state = NS_WIDTH;
            kx = c == U'X';
            if (c == U'A') fc.datamet = true;
            break;
        case U'E':
        case U'F':
        case U'G':
        case U'I':
            if (fmtph.code || hadtext) fmterr();
            fmtph.code = c;
            state = c == U'G' ? NS_NONE : NS_WIDTH;
            fc.datamet = true;
            if (!(fmtph.decos & (1u << FD_M))) {
                fmtph.decos |= 1u << FD_M;
                fmtph.deco[FD_M] = FmtText{1, -1};   // "¯" of the own texts
            }
            break;
        case U'B':
        case U'C':
        case U'L':
        case U'Z':
        case U'K': {
            uint32_t q = c == U'B' ? FQ_B : c == U'C' ? FQ_C : c == U'L' ? FQ_L : c == U'Z' ? FQ_Z : FQ_K;
            if ((fmtph.qual & q) || fmtph.code || hadtext) fmterr();
            fmtph.qual |= q;
            given |= q;
            state = c == U'K' ? NS_SCALE : NS_NONE;
            kx = c == U'K';
            break;
        }
        case U'M':
        case U'N':
        case U'P':
        case U'Q':
        case U'R':
        case U'S': {
            int k = c == U'M' ? FD_M : c == U'N' ? FD_N : c == U'P' ? FD_P : c == U'Q' ? FD_Q : c == U'R' ? FD_R : FD_S;
            if ((given & (256u << k)) || fmtph.code || hadtext) fmterr();
            skipblanks();
            if (fc.cur >= fmtspeclen || !isopen(fmtspec[fc.cur])) fmterr();
            fmt_text(&fmtph.deco[k]);
            fmtph.decos |= 1u << k;
            given |= 256u << k;
            state = NS_NONE;
            break;
        }
        case U'O':
            if (fmtph.code || hadtext) fmterr();
            fmt_oentry();
            fmtph.qual |= FQ_O;
            given |= FQ_O;
            state = NS_NONE;
            break;
        default: fmterr();
        }
    }
    // The phrase ends.
    marker();
    char32_t code = fmtph.code;
    if (!code) {
        if (!hadtext) fmterr();
        fmtph.repeat = 1;
        return;
    }
    if (num[NS_REPEAT] == 0) fmterr();
    fmtph.repeat = num[NS_REPEAT] < 0 ? 1 : num[NS_REPEAT];
    if (code != U'G' && num[NS_WIDTH] < 0) fmterr();
    if (dot && num[NS_DEC] < 0) fmterr();
    if ((fmtph.qual & FQ_K) && num[NS_SCALE] < 0) fmterr();
    if ((fmtph.qual & FQ_L) && (fmtph.qual & FQ_Z)) fmterr();
    if (code == U'G' && ((fmtph.qual & (FQ_L | FQ_Z)) || !hadtext)) fmterr();
    if (code == U'E' && !dot) fmterr();
    if (code != U'G') fmtph.w = num[NS_WIDTH];
    fmtph.d = num[NS_DEC] < 0 ? 0 : num[NS_DEC];
    fmtph.k = num[NS_SCALE] < 0 ? 0 : (neg ? -num[NS_SCALE] : num[NS_SCALE]);
    if (code == U'X' && neg) fmtph.w = -fmtph.w;
    if (fmtph.decos & (1u << FD_S)) fmt_substitute();
    fmt_layout();
}

namespace {

// The data items: one simple array, or the items of a scalar or vector of
// simple arrays.
struct FmtItems {
    ProtectedLocal hold;   // the right argument
    UW count;
    bool whole;            // the argument itself is the one item
};

// Item i of the data as a new reference in slot.
void itemref(FmtItems* it, UW i, W* slot) {
    W* r = P(it->hold.pocket);
    *slot = it->whole ? si_ref(A(r)) : si_ref(static_cast<W*>(pdata(r))[i]);
}

// Rows and columns an item contributes; RANK or DOMAIN ERROR for what no
// column can show.
void itemshape(W* p, UW* rows, UW* cols) {
    if (!isarray(p)) APLERR(ERR_DOMAIN);
    if (prank(p) > 2) APLERR(ERR_RANK);
    if (!allsimplescalars(p)) APLERR(ERR_DOMAIN);
    *rows = prank(p) == 0 ? 1 : pshape(p)[0];
    *cols = prank(p) == 2 ? pshape(p)[1] : 1;
}

// The layout state of a pass.
struct FmtLayout {
    int32_t pos, maxpos;
    UW rows;
    bool filling;   // the fill pass: the result register holds the matrix
    UW width;
} fl;

void setpos(int32_t p) {
    if (p < 0) fmterr();
    fl.pos = p;
    if (p > fl.maxpos) fl.maxpos = p;
}

char32_t* resultchars() { return static_cast<char32_t*>(pdata(P(reg(REG_RESULT).pocket))); }

// Write a text phrase into every row of the result.
void puttextrows() {
    if (fl.filling) {
        char32_t* d = resultchars();
        const char32_t* s = fmttext(fmtph.text);
        for (UW r = 0; r < fl.rows; r++)
            for (int32_t i = 0; i < fmtph.text.len; i++) d[r * fl.width + UW(fl.pos + i)] = s[i];
    }
    setpos(fl.pos + fmtph.text.len);
}

// Apply positioning and text phrases until a data phrase is parsed; 1 then.
// With stop, the walk ends (0) at the end of the format string or where a
// group opens or ends, before a data phrase is applied.
int nextdata(bool stop) {
    for (;;) {
        if (stop && fmtph.repeat <= 1) {
            int32_t save = fc.cur;
            skipblanks();
            bool end = fc.cur >= fmtspeclen;
            fc.cur = save;
            if (end) return 0;
        }
        fmt_phrase();
        bool opened = fc.groupevent && !fc.closed && fc.ngroups;
        switch (fmtph.code) {
        case 0: if (stop && opened) return 0; puttextrows(); break;
        case U'T':
            if (stop && opened) return 0;
            setpos(fmtph.w == 0 ? fl.maxpos : fmtph.w - 1);
            break;
        case U'X':
            if (stop && opened) return 0;
            setpos(fl.pos + fmtph.w);
            break;
        default: return 1;
        }
        if (stop && fc.groupevent) return 0;
    }
}

}  // namespace

// The element values of the item being filled, read once in its own kind.
static FmtValue* vals;
static UW valcap;

FmtValue* fmt_values() { return vals; }

// The type a cursor reads elements of type t as, and the value kind it gives.
static int32_t readas(uint32_t t, int32_t* kind) {
    if (typeinfo[t].flags & TF_CHAR) return *kind = 3, int32_t(ET_WCHAR32);
    if (wholetype(t)) return *kind = 0, int32_t(AW_SINT64);
    if (t == ET_DECF_BID || t == ET_DECF_DPD) return *kind = 2, int32_t(ET_DECF_BID);
    return *kind = 1, int32_t(ET_FLOAT);
}

void fmt_readitem(W* slot) {
    W* p = P(*slot);
    UW n = pocketcount(p);
    growbuffer(vals, valcap, n ? n : 1);
    AccCursor c;
    int32_t kind;
    if (ptype(p) == ET_NESTED) {
        // simple scalars of mixed kinds: each in its own kind
        for (UW i = 0; i < n; i++) {
            ProtectedLocal e;
            protpush(&e, si_ref(static_cast<W*>(pdata(P(*slot)))[i]));
            acc_openas(&c, &e.pocket, readas(ptype(P(e.pocket)), &kind));
            vals[i].kind = kind;
            std::memcpy(&vals[i].dec, &c.value, sizeof vals[i].dec);
            protdrop(&e);
        }
        return;
    }
    acc_openas(&c, slot, readas(ptype(p), &kind));
    for (UW i = 0; i < n; i++) {
        acc_step(&c);
        vals[i].kind = kind;
        std::memcpy(&vals[i].dec, &c.value, sizeof vals[i].dec);
    }
    // the cursor lives in this frame: it must not stay registered
    slot[1] = slot[2] = 0;
}

namespace {

// One pass over the data; with fill the result matrix is written.
void fmt_pass(FmtItems* it) {
    fc.cur = 0;
    fc.ngroups = 0;
    fc.datamet = false;
    fc.closed = false;
    fmt_clear();
    fl.pos = fl.maxpos = 0;
    for (UW i = 0; i < it->count; i++) {
        ProtectedLocal item;
        protpush(&item);
        itemref(it, i, &item.pocket);
        UW rows, cols;
        itemshape(P(item.pocket), &rows, &cols);
        if (fl.filling && cols) fmt_readitem(&item.pocket);
        uint32_t t = ptype(P(item.pocket));
        for (UW j = 0; j < cols; j++) {
            nextdata(false);
            if (fl.filling) {
                fmtph.prec = fmt_precision(t == ET_NESTED ? ET_FLOAT : t);
                char32_t* d = resultchars();
                bool chars = fmtph.code == U'A';
                for (UW r = 0; r < rows; r++) {
                    FmtValue* v = &vals[r * cols + j];
                    if ((v->kind == 3) != chars) APLERR(ERR_DOMAIN);
                    fmt_field(d + r * fl.width + UW(fl.pos), v);
                }
            }
            setpos(fl.pos + fmtph.w);
        }
        protdrop(&item);
    }
    nextdata(true);
}

}  // namespace

void fmt_dyadic() {
    W* a = P(reg(REG_LEFT).pocket);
    if (!isarray(a) || !(typeinfo[ptype(a)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(a) != 1) APLERR(ERR_RANK);
    UW n = pshape(a)[0];
    if (n > 0x7FFFFFF0) APLERR(ERR_LIMIT);
    growbuffer(specbuf, speccap, n + 1);
    arrtostr32(a, specbuf, n);
    fmtspec = specbuf;
    fmtspeclen = int32_t(n);
    FmtItems it;
    protpush(&it.hold, si_ref(reg(REG_RIGHT).pocket));
    W* r = P(it.hold.pocket);
    if (!isarray(r)) APLERR(ERR_DOMAIN);
    it.whole = allsimplescalars(r);
    if (!it.whole && prank(r) > 1) APLERR(ERR_RANK);
    it.count = it.whole ? 1 : pocketcount(r);
    // Measure: the rows of the tallest item and the greatest position.
    fl.filling = false;
    fl.rows = 0;
    for (UW i = 0; i < it.count; i++) {
        W* q = it.whole ? r : P(static_cast<W*>(pdata(r))[i]);
        UW rows, cols;
        itemshape(q, &rows, &cols);
        if (rows > fl.rows) fl.rows = rows;
    }
    fmt_pass(&it);
    fl.width = UW(fl.maxpos);
    W* z = getmatrix(ET_WCHAR32, fl.rows, fl.width);
    char32_t* d = static_cast<char32_t*>(pdata(z));
    for (UW i = 0; i < fl.rows * fl.width; i++) d[i] = U' ';
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
    fl.filling = true;
    fmt_pass(&it);
    fl.filling = false;
    fmt_clear();
    protdrop(&it.hold);
    squeeze_array(P(reg(REG_RESULT).pocket));
}
