// The fixer: scanned lines into one code pocket behind a line table, the
// function pocket around it, and the structures resolved.
#include "exec/fixfn.h"

#include "exec/bccomp.h"
#include "exec/bcformat.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "exec/ctrl.h"
#include "exec/dfns.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/symtab.h"
#include "sysfns/quadcons.h"

bool fix_duplabel;

namespace {

W* lineat(W* lines, UW i) { return P(static_cast<W*>(pdata(lines))[i]); }

// The label code of symbol index k.  The scanner refuses the 4096th name, so
// an index above 4094 (which 12 bits cannot name) never reaches here.
uint32_t checkedlabel(W k) {
    if (k < 0 || k > SYMVECMAX - 1) syserror(471, "code: %d", int(k));
    return labelcode(k);
}

// The start positions of the brace tokens in a header's tokens (at most 4:
// {result} and {left}); their number.
int headerbraces(const uint8_t* t, W count, W* at) {
    int n = 0;
    Token k;
    for (W p = count - 1; p >= 0;) {
        W s = tokread(t, 0, p, &k);
        if (s < 0 || k.code == TK_LINESTART) break;
        if (k.code == TK_STRUCT && n < 4) at[n++] = s;
        p = s - 1;
    }
    return n;
}

// Copy a header's tokens with each 5-byte brace token replaced by "{" or
// "}" alternately (they stand in text order: at[] holds them last first).
W copyheader(uint8_t* to, const uint8_t* t, W count, const W* at, int n) {
    W w = 0, from = 0;
    for (int i = n - 1; i >= 0; i--) {
        std::memcpy(to + w, t + from, size_t(at[i] - from));
        w += at[i] - from;
        to[w++] = (n - 1 - i) % 2 == 0 ? 108 : 109;
        from = at[i] + 5;
    }
    std::memcpy(to + w, t + from, size_t(count - from));
    return w + count - from;
}

// The line's last token is a dfn line end (after a statement end): the
// position of its id byte, else 0.
W dfnlineend(const uint8_t* b, W end) {
    W p = end;
    if (b[p] == TK_STMT) p -= 3;
    return b[p] == TK_STRUCT && b[p - 1] == CK_DFNLINEEND ? p - 1 : 0;
}

// The dfn record around the code: its braces must close, the last keyword
// linking back to the first.
int fixdfn(W* d, W* code, W first, W last, ProtectedLocal* user) {
    auto* b = reinterpret_cast<uint8_t*>(code);
    int id = last ? b[last] : 0;
    if ((id != CK_DFNEND && id != CK_DFNENDOP1 && id != CK_DFNENDOP2) || kwlink(b, last) != first) {
        freespace(code);
        freespace(d);
        protdrop(user);
        return 0;
    }
    W* sv = P(symvecslot());
    d[DF_CODE] = A(code);
    d[DF_SYMVEC] = si_ref(A(sv));
    d[DF_NAME] = si_ref(sv[3]);
    d[DF_AUTHOR] = user->pocket;
    user->pocket = 0;
    d[DF_FIXTIME] = W(std::time(nullptr));
    d[DF_ENTRY] = kwlink(b, first);
    d[DF_FLAGS] = id == CK_DFNEND ? 2 : id == CK_DFNENDOP1 ? 4 : 5;
    protdrop(user);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(d);
    return -1;
}

}  // namespace

W* fn_dropnative(W* p) {
    if (pkind(p) == PK_FUNCTION) kindword(p) &= ~FPK_NOTNATIVE;
    return p;
}

int fixfn(int keepindent, W* linesslot) {
    fix_duplabel = false;
    UW n = pocketcount(P(*linesslot));
    if (n == 0 || n > UW(MAXLINES)) return 0;
    HeaderInfo h = fnheader_flags(lineat(P(*linesslot), 0));
    if (!h.flags) return 0;
    // A dfn over lines (an idiom's text among them) becomes a dfn record.
    bool dfn = h.flags & HF_DFN;
    namescache_trim();

    W* lines = P(*linesslot);
    for (UW k = 1; k < n; k++)
        if (lineheader(lineat(lines, k))->locals == 2 && localsline_check(lineat(lines, k)) == 0) return int(k);

    // Room: the line table, every line's tokens (the header's braces one byte
    // each) and the indentation bytes.
    W braceat[4];
    int nbraces = dfn ? 0 : headerbraces(linetokens(lineat(lines, 0)), W(linetokencount(lineat(lines, 0))), braceat);
    W bytes = 24 + 4 * W(n) + (keepindent ? W(n) : 0) - 4 * nbraces;
    for (UW k = 0; k < n; k++) bytes += W(linetokencount(lineat(lines, k)));
    if (bytes > CODEMAXBYTES) return 0;
    W codewords = (bytes + 7) / 8;

    ProtectedLocal user;
    protpush(&user, A(username()));
    wsreserve(codewords + (dfn ? DFNWORDS : FNPOCKETWORDS));
    W* code = getspace(codewords);
    pcount(code) = 1;
    kindword(code) = PK_DATA | uint32_t(n) << 4 | (keepindent ? CPK_INDENT : 0) | CPK_FORMAT;
    std::memset(code + 3, 0, size_t(codewords - 3) * sizeof(W));
    W* fn = dfn ? dfn_new() : getspace(FNPOCKETWORDS);
    wsreserveend();

    auto* b = reinterpret_cast<uint8_t*>(code);
    lines = P(*linesslot);
    uint64_t seen[64] = {};
    W at = 24 + 4 * W(n);
    W prevlast = 0;   // the previous line's last keyword
    for (UW k = 0; k < n; k++) {
        W* line = lineat(lines, k);
        const LineHeader* lh = lineheader(line);
        uint32_t e = 0;
        if (k && lh->locals == 2) e |= LM_EMPTY;
        uint32_t label = k ? lh->label : NOLABEL;
        if (label != NOLABEL) {
            uint64_t bit = uint64_t(1) << (label & 63);
            if (seen[label >> 6] & bit) fix_duplabel = true;
            seen[label >> 6] |= bit;
            uint32_t c = checkedlabel(label);
            e |= (c >> 8) << 4 | (c & 0xFF) << 8;
        }
        if (keepindent) b[at++] = uint8_t(lh->lead < 256 ? lh->lead : 0);
        const uint8_t* t = linetokens(line);
        W count = W(linetokencount(line));
        W dst = at;
        if (k == 0 && !dfn) {
            at += copyheader(b + at, t, count, braceat, nbraces);
        } else {
            std::memcpy(b + at, t, size_t(count));
            at += count;
            // Keyword links become code positions; the line's first keyword
            // links to the previous line's last, so that one chain runs
            // through the function.
            for (W p = lh->chain; p;) {
                W q = p - FIRSTTOKENOFF + dst;
                W prev = kwlink(b, q);
                kwsetlink(b, q, prev ? prev - FIRSTTOKENOFF + dst : prevlast);
                p = prev;
            }
            if (lh->chain) prevlast = lh->chain - FIRSTTOKENOFF + dst;
        }
        lineentry(code, uint32_t(k)) = e | uint32_t(at - 1) << 16;
    }

    // A dfn line end's second link: the end of the line that closes the dfn.
    W closing = 0;
    for (uint32_t k = uint32_t(n); k-- > 0;) {
        W end = linelast(code, k);
        if (W q = dfnlineend(b, end)) {
            b[q - 5] = uint8_t(closing >> 8);
            b[q - 4] = uint8_t(closing);
        } else {
            closing = end;
        }
    }

    uint32_t name = dfn ? TK_NAME : checkedlabel(W(h.name) - TK_NAME);
    lineentry(code, 0) |= (name >> 8) << 4 | (name & 0xFF) << 8;
    W first = cs_reverse(b, prevlast);
    cs_resolve(b, first);
    if (dfn) return fixdfn(fn, code, first, prevlast, &user);

    pcount(fn) = 1;
    kindword(fn) = PK_FUNCTION | (h.flags & 0xFFFF) << 4 | FPK_HASUSER | FPK_HASDECLS | FPK_VERSION;
    std::memset(fn + 3, 0, (FNPOCKETWORDS - 3) * sizeof(W));
    fn[FP_SYMVEC] = si_ref(symvecslot());
    fn[FP_CODE] = A(code);
    fn[FP_USER] = user.pocket;
    user.pocket = 0;
    fn[FP_FIXTIME] = W(std::time(nullptr));
    protdrop(&user);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(fn);
    W* tmpl = fn_linetable(fn);
    P(reg(REG_RESULT).pocket)[FP_TEMPLATE] = A(tmpl);
    if (bcmode & 1) bccompile(P(reg(REG_RESULT).pocket), 0, 0, 0, 0);
    return -1;
}

// ---- the localisation template ------------------------------------------------------------------

namespace {

// The tokens of one line read from its start: code, symbol index of a name
// (or the system-variable number), position.
struct Tok {
    int code;
    uint32_t a;
};

// Up to cap tokens of line i in text order, trailing comments and blanks
// left out; their number.
int linetoks(W* code, uint32_t i, Tok* out, int cap) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
    W first = linefirst(code, i);
    int n = 0;
    Token t;
    for (W p = linelast(code, i); p > first && n < cap;) {
        W s = tokread(b, first, p, &t);
        if (s < 0) break;
        if (t.code != TK_COMMENT && t.code != TK_TEXT && t.code != TK_BLANKS) out[n++] = Tok{t.code, t.a};
        p = s - 1;
    }
    for (int l = 0, r = n - 1; l < r; l++, r--) std::swap(out[l], out[r]);
    return n;
}

constexpr int MAXTOKS = 2 * 4096 + 64;

// The walk of fn_linetable: with frame null it only counts the entries.
struct Filler {
    ProtectedLocal* frame;   // the template, or empty while counting
    ProtectedLocal* fn;
    W next;                  // the next entry

    void put(bool sys, uint32_t a, W role, W line) {
        W i = next++;
        if (!frame->pocket) return;
        W value = line ? A(mkint(int32_t(line))) : 0;
        W node = sys ? P(rootarea[RW_SYSVARS])[3 + a] : P(P(fn->pocket)[FP_SYMVEC])[3 + a];
        W* e = lentry(P(frame->pocket), i);
        e[LE_NODE] = si_ref(node);
        e[LE_SAVED] = value;
        e[LE_STATE] = sys ? BK_SYSVAR : role;
    }
    void putname(const Tok& t, W role) {
        if (t.code == TK_SYSVAR) put(true, t.a, BK_SYSVAR, 0);
        else put(false, t.a, role, 0);
    }
};

bool isname(const Tok& t) { return t.code >= TK_NAME || t.code == TK_SYSVAR; }

// The names of a parenthesised list toks[i] = "(" ... ")"; the index after it.
int namelist(const Tok* toks, int n, int i, Filler* f, W role) {
    for (i++; i < n && toks[i].code != TK_RPAR; i++)
        if (isname(toks[i])) f->putname(toks[i], role);
    return i + 1;
}

void walk(Filler* f, Tok* toks) {
    W* code = fncode(P(f->fn->pocket));
    uint32_t lines = codelines(code);
    // Names of the declaration lines, then the header's locals.
    for (uint32_t k = lines; k-- > 1;) {
        if (!(lineentry(code, k) & LM_EMPTY)) continue;
        int n = linetoks(code, k, toks, MAXTOKS);
        for (int i = 0; i < n; i++)
            if (isname(toks[i])) f->putname(toks[i], BK_LOCAL);
    }
    int n = linetoks(code, 0, toks, MAXTOKS);
    int semi = 0;
    while (semi < n && toks[semi].code != TK_SEMI) semi++;
    for (int i = semi; i < n; i++)
        if (isname(toks[i])) f->putname(toks[i], BK_LOCAL);
    // Labels with their line numbers.
    for (uint32_t k = lines; k-- > 1;)
        if (uint32_t c = linelabelcode(code, k)) f->put(false, uint32_t(labelindex(c)), BK_LABEL, W(k));
    // The header proper, in the order a call binds it: the right argument
    // (each name of a list in turn), the left argument, the operands, the
    // result.
    uint32_t flags = fnhdrflags(P(f->fn->pocket));
    int i = 0, result = -1, left = -1, aa = -1, right = -1;
    if (flags & HF_RESULT) {
        result = i;
        while (toks[i].code != TK_ASSIGN) i++;
        i++;
    }
    if (flags & HF_LEFT) {
        left = toks[i].code == 108 ? i + 1 : i;
        i = left + (toks[i].code == 108 ? 2 : 1);
    }
    if (flags & HF_LOPERAND) {   // (aa OP ww) or (aa OP)
        aa = i + 1;
        i += (flags & HF_ROPERAND) ? 5 : 4;
    } else {
        i++;   // the name
    }
    if ((flags & HF_RIGHT) && i < semi) right = i;
    auto names = [&](int at, W role) {
        if (toks[at].code == TK_LPAR) {
            namelist(toks, n, at, f, role);
        } else {
            if (toks[at].code == 108) at++;
            f->putname(toks[at], role);
        }
    };
    if (right >= 0) names(right, BK_RIGHT);
    if (left >= 0) names(left, BK_LEFT);
    if (aa >= 0) {
        f->putname(toks[aa], BK_LOPERAND);
        if (flags & HF_ROPERAND) f->putname(toks[aa + 2], BK_ROPERAND);
    }
    if (result >= 0) names(result, BK_RESULT);
}

}  // namespace

W* fn_linetable(W* fn) {
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[1].pocket = si_ref(A(fn));
    // Token buffer: two bytes' worth of tokens per entry at most.
    static Tok toks[MAXTOKS];
    Filler f{&keep[0], &keep[1], 0};
    walk(&f, toks);
    keep[0].pocket = A(si_newlocals(f.next));
    f.next = 0;
    walk(&f, toks);
    W* t = P(keep[0].pocket);
    keep[0].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return t;
}
