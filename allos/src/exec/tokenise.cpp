// Header analysis and locals lines, read from the token bytes of a scanned
// line from its end towards its start.
#include "exec/tokenise.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "exec/toktext.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

namespace {

constexpr uint32_t NONAME = 0;

// A reader of the token bytes t[0..] (t[0] is the line start), positioned at
// the code byte of a token.
struct Back {
    const uint8_t* t;
    W p;
    uint8_t at() const { return t[p]; }
    // The name code (112 + symbol index) of a name token at p, or NONAME.
    uint32_t name() const {
        if (t[p] >= TK_NAME) return t[p];
        if (t[p] == TK_LONG && p >= 3 && t[p - 3] == TK_NAME) return TK_NAME + (uint32_t(t[p - 2]) << 8 | t[p - 1]);
        return NONAME;
    }
    // Step over the name at p.
    void skipname() { p -= t[p] >= TK_NAME ? 1 : 4; }
    bool structid(int id) const { return t[p] == TK_STRUCT && p >= 4 && t[p - 1] == id; }
    // A name in braces: {name} (the struct tokens 27 and 30 around one name).
    uint32_t bracedname() {
        if (!structid(SID_DFNEND)) return NONAME;
        Back b{t, p - 5};
        uint32_t n = b.name();
        if (n == NONAME) return NONAME;
        b.skipname();
        if (!b.structid(SID_DFNSTART)) return NONAME;
        p = b.p - 5;
        return n;
    }
    // A system variable that may be localised (not ⎕SE or ⎕DMX): true, and
    // stepped over.
    bool localsysvar() {
        if (t[p] != TK_SYSVAR || p < 1 || t[p - 1] == SV_QSE || t[p - 1] == SV_QDMX) return false;
        p -= 2;
        return true;
    }
    // A blank run before a comment, in the short or the long form.
    void skipblanks() {
        if (t[p] == TK_BLANKS) p -= 2;
        else if (t[p] == TK_LONG && p >= 3 && t[p - 3] == TK_BLANKS) p -= 5;
    }
    // A parenthesised list of names read from its ")": the names (at most
    // max) into out, their number, 0 when it is no such list.
    int namelist(uint32_t* out, int max) {
        Back b{t, p - 1};
        int k = 0;
        while (b.at() != TK_LPAR) {
            uint32_t n = b.name();
            if (n == NONAME || k == max) return 0;
            out[k++] = n;
            b.skipname();
        }
        p = b.p - 1;
        return k;
    }
};

constexpr int MAXLOCALS = 4096;
constexpr int MAXLIST = 64;

bool among(uint32_t n, const uint32_t* set, int k) {
    for (int i = 0; i < k; i++)
        if (set[i] == n) return true;
    return false;
}

// The dfn definition name←{...}: the line must begin with the first name,
// the arrow and the opening brace as its first structure token.
bool dfnline(const uint8_t* t, W count) {
    static constexpr uint8_t lead[] = {TK_NAME, TK_ASSIGN, 0, 0, 0, SID_DFNSTART, TK_STRUCT};
    if (count < 8) return false;
    for (int i = 0; i < 7; i++)
        if (t[1 + i] != lead[i]) return false;
    return true;
}

}  // namespace

HeaderInfo fnheader_flags(W* line) {
    HeaderInfo none{0, 0, 0};
    if (!line) return none;
    const uint8_t* t = linetokens(line);
    W count = W(linetokencount(line));
    uint32_t n = TK_NAME + uint32_t(symveccount(P(symvecslot())));
    Back b{t, count - 1};
    uint32_t flags = 0, idiom = 0;

    // 1. Trailing comments, blanks and idiom markers; a closing brace makes
    // the line a dfn definition.
    for (;;) {
        uint8_t c = b.at();
        if (c == TK_COMMENT) {
            n--;
            b.p -= 3;
        } else if (c == TK_TEXT) {
            n--;
            b.p -= 2 + t[b.p - 1];
        } else if (c == TK_BLANKS || (c == TK_LONG && t[b.p - 3] == TK_BLANKS)) {
            b.skipblanks();
        } else if (c == TK_IDIOM) {
            if (!idiom) {
                idiom = uint32_t(CODE_IDIOMFIRST) + t[b.p - 1];
                flags |= HF_IDIOM;
            }
            b.p -= 3;
        } else if (c == TK_STRUCT && t[b.p - 1] >= SID_DFNEND && t[b.p - 1] <= SID_DFNLINEEND &&
                   t[b.p - 1] != SID_DEFALPHA && t[b.p - 1] != SID_ERRGUARD) {
            int id = t[b.p - 1];
            if (!dfnline(t, count)) return none;
            flags |= 0x67d;
            if (id == SID_DFNENDOP1) flags |= HF_LOPERAND;
            if (id == SID_DFNENDOP2) flags |= HF_LOPERAND | HF_ROPERAND;
            return HeaderInfo{flags, 0, idiom};
        } else {
            break;
        }
    }

    // 2. Locals, from the end; the item before them is the right argument,
    // the right argument's list or the function's name.
    uint32_t locals[MAXLOCALS];
    int nlocals = 0;
    uint32_t right[MAXLIST];
    int nright = 0;
    uint32_t fn = NONAME;
    for (;;) {
        if (b.at() == TK_RPAR) {
            // 3. A parenthesised list is the right argument.
            nright = b.namelist(right, MAXLIST);
            if (nright == 0 || b.at() == TK_ASSIGN || b.at() == TK_LINESTART) return none;
            flags |= HF_RIGHT | HF_RIGHTLIST;
            break;
        }
        uint32_t nm = b.name();
        if (nm != NONAME) b.skipname();
        else if (!b.localsysvar()) return none;
        if (b.at() == TK_SEMI) {
            if (nlocals == MAXLOCALS) return none;
            locals[nlocals++] = nm;   // NONAME for a system variable
            b.p--;
            continue;
        }
        if (nm == NONAME) return none;
        right[nright++] = nm;
        break;
    }

    // 4. The function's name, or the operator form (aa OP ww) or (aa OP).
    uint32_t aa = NONAME, ww = NONAME;
    if (b.at() == TK_RPAR) {
        uint32_t ops[3];
        int k = b.namelist(ops, 3);
        if (k < 2) return none;
        // read from the end: ww OP aa, or OP aa
        if (k == 3) ww = ops[0];
        fn = ops[k - 2];
        aa = ops[k - 1];
        flags |= HF_LOPERAND | (k == 3 ? HF_ROPERAND : 0);
        flags |= HF_RIGHT;
    } else if (uint32_t nm = b.name(); nm != NONAME) {
        fn = nm;
        b.skipname();
        flags |= HF_RIGHT;
    } else if (!(flags & HF_RIGHTLIST)) {
        fn = right[0];   // no right argument: the item was the function's name
        nright = 0;
    } else {
        return none;
    }

    // 5. The left argument: a name, or {name} when it is optional.
    uint32_t left = NONAME;
    if (uint32_t nm = b.name(); nm != NONAME) {
        left = nm;
        b.skipname();
        flags |= HF_LEFT;
    } else if (uint32_t br = b.bracedname(); br != NONAME) {
        if (!(flags & HF_RIGHT)) return none;
        left = br;
        flags |= HF_LEFT | HF_OPTLEFT;
    }

    // 6. The result: name←, {name}← or (names)←.
    uint32_t result[MAXLIST];
    int nresult = 0;
    if (b.at() == TK_ASSIGN) {
        b.p--;
        if (uint32_t nm = b.name(); nm != NONAME) {
            result[nresult++] = nm;
            b.skipname();
        } else if (uint32_t br = b.bracedname(); br != NONAME) {
            result[nresult++] = br;
            flags |= HF_SHY;
        } else if (b.at() == TK_RPAR && (nresult = b.namelist(result, MAXLIST)) > 0) {
            flags |= HF_RESULTLIST;
        } else {
            return none;
        }
        flags |= HF_RESULT;
    }

    // 7. Nothing may stand before.
    if (b.at() != TK_LINESTART) return none;

    // 8. Arguments, operands and locals must be told apart.
    for (int i = 0; i < nlocals; i++) {
        if (left != NONAME && locals[i] == left) return none;
        if ((aa != NONAME && locals[i] == aa) || (ww != NONAME && locals[i] == ww)) return none;
    }
    if (left != NONAME && (among(left, right, nright) || left == aa || left == ww)) return none;
    if ((aa != NONAME && among(aa, right, nright)) || (ww != NONAME && among(ww, right, nright))) return none;
    if (aa != NONAME && aa == ww) return none;

    // 9. Each local must be a name first met there; the function's own name
    // may be one of them once, unless it also names the result or an argument.
    bool fnfree = !among(fn, result, nresult) && !among(fn, right, nright) && fn != left;
    uint32_t expect = n;
    for (int i = 0; i < nlocals; i++) {
        uint32_t nm = locals[i];
        if (nm == NONAME) continue;
        bool isright = among(nm, right, nright);
        if (nm == expect - 1 && !isright) {
            expect = nm;
        } else if (nm == fn && fnfree) {
            fnfree = false;
        } else {
            flags |= HF_DUPLICATE;
        }
        if (isright) flags |= HF_DUPLICATE;
    }
    return HeaderInfo{HF_VALID | HF_ALWAYS | flags, fn, idiom};
}

int localsline_check(W* line) {
    const uint8_t* t = linetokens(line);
    W count = W(linetokencount(line));
    UW nsym = symveccount(P(symvecslot()));
    uint8_t seen[MAXLOCALS] = {};
    Back b{t, count - 1};
    if (b.at() == TK_COMMENT) b.p -= 3;
    b.skipblanks();
    int result = 1;
    for (;;) {
        if (b.at() == TK_LINESTART) return result;
        if (uint32_t nm = b.name(); nm != NONAME) {
            UW k = nm - TK_NAME;
            if (k < nsym && k < UW(MAXLOCALS)) {
                if (seen[k]) result = 3;
                seen[k] = 1;
            }
            b.skipname();
        } else if (!b.localsysvar()) {
            return 0;
        }
        if (b.at() != TK_SEMI) return 0;
        b.p--;
    }
}

int tokstepback(uint8_t** at) {
    uint8_t* p = *at;
    for (;;) {
        uint8_t c = *p;
        if (c == TK_SPECIAL && (p[-1] == SN_ALPHAALPHA || p[-1] == SN_OMEGAOMEGA))
            p[-1] = uint8_t(p[-1] == SN_ALPHAALPHA ? SN_CODEDLEFT : SN_CODEDRIGHT);
        if (c == TK_LINESTART) {
            *at = p;
            return 0;
        }
        switch (tokentable.row[c].step) {
        case STEP_ONE: p -= 1; break;
        case STEP_TWO: p -= 2; break;
        case STEP_THREE: p -= 3; break;
        case STEP_COUNTED: p -= p[-1] + 2; break;
        case STEP_STRUCT: p -= p[-1] == SID_DFNLINEEND ? 7 : 5; break;
        case STEP_LONG: p -= p[-3] == TK_NAME ? 4 : 5; break;
        default:
            *at = p;
            return c;
        }
    }
}

namespace {

// 60⌶ borrows the line and symbol-vector registers of the line that runs it:
// [0] that line, [1] its symbol vector, [2] the argument, [3] the result,
// [4] one line's texts; the read position as an offset in the line's spare word.
struct TokenTexts {
    ProtectedLocal keep[5];
    ErrorCleanup cleanup;
};

// The running line gets its registers back (also after an error).
void giveback(void* data) {
    ProtectedLocal* keep = static_cast<TokenTexts*>(data)->keep;
    slotrelease(&reg(REG_LINE).pocket);
    if (isref(symvecslot())) _relpref(&symvecslot());
    reg(REG_LINE) = RegisterSlot{keep[0].pocket, keep[0].pocket + keep[0].spare, 0};
    symvecslot() = keep[1].pocket;
    keep[0].pocket = keep[1].pocket = 0;
}

[[noreturn]] void textserror(TokenTexts* t, uint32_t en) {
    errclean_pop(&t->cleanup);
    giveback(t);
    aplerror(en, 0, 0, "tokenise", 60);
}

// An empty vector whose prototype is what *proto holds (read after allocating).
W emptyof(const W* proto) {
    W* v = getarray(ET_NESTED, 1, 0);
    static_cast<W*>(pdata(v))[0] = si_ref(*proto);
    return A(v);
}

// The texts of the line in the right register (released), scanned from *state,
// into keep[4]; *state becomes the state the line leaves.
void linetexts(TokenTexts* t, uint64_t* state) {
    slotrelease(&t->keep[4].pocket);
    symvecslot() = A(symvec_new());
    int r = scan(state, nullptr);
    namescache_clear();
    slotrelease(&reg(REG_RIGHT).pocket);
    if (r != 0) textserror(t, ERR_LIMIT);
    std::memcpy(state, reinterpret_cast<uint8_t*>(lineheader(P(reg(REG_LINE).pocket))) + 8, sizeof *state);
    // The splitter reads the line in slots 6 and 7.
    reg(6) = reg(REG_LINE);
    reg(REG_LINE) = RegisterSlot{};
    reg(7).pocket = symvecslot();
    symvecslot() = 0;
    UW n = tokensplit(nullptr);
    if (n == 0) {
        t->keep[4].pocket = emptyof(&rootarea[RW_EMPTYSTR]);
    } else {
        W* v = getarray(ET_NESTED, 1, n);
        std::memset(pdata(v), 0, n * sizeof(W));
        t->keep[4].pocket = A(v);
        tokensplit(&t->keep[4].pocket);
    }
    slotrelease(&reg(6).pocket);
    slotrelease(&reg(7).pocket);
}

bool chartype(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

}  // namespace

void ibeam60() {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!a || !isarray(a)) aplerror(ERR_DOMAIN, 0, 0, "tokenise", 60);
    bool text = chartype(a);
    if (!text && pkind(a) != PK_NESTED) aplerror(ERR_DOMAIN, 0, 0, "tokenise", 60);
    if (text ? prank(a) != 1 && prank(a) != 2 : prank(a) != 1) aplerror(ERR_RANK, 0, 0, "tokenise", 60);
    // Every line is a character vector (or scalar) before anything is scanned.
    UW lines = text ? prank(a) == 2 ? pshape(a)[0] : 1 : pocketcount(a);
    if (!text)
        for (UW i = 0; i < lines; i++) {
            W e = static_cast<W*>(pdata(a))[i];
            if (!isref(e) || !isarray(P(e)) || !chartype(P(e)) || prank(P(e)) > 1)
                aplerror(ERR_DOMAIN, 0, 0, "tokenise", 60);
        }
    TokenTexts t;
    protpushn(t.keep, 5);
    t.keep[2].pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    t.keep[0].pocket = reg(REG_LINE).pocket;
    t.keep[0].spare = reg(REG_LINE).data - reg(REG_LINE).pocket;
    reg(REG_LINE) = RegisterSlot{};
    t.keep[1].pocket = symvecslot();
    symvecslot() = 0;
    errclean_push(&t.cleanup, giveback, &t);

    uint64_t state = 0;
    if (text && prank(P(t.keep[2].pocket)) == 1) {
        reg(REG_RIGHT).pocket = si_ref(t.keep[2].pocket);
        linetexts(&t, &state);
        t.keep[3].pocket = t.keep[4].pocket;
        t.keep[4].pocket = 0;
    } else if (lines == 0) {
        t.keep[4].pocket = emptyof(&rootarea[RW_EMPTYSTR]);
        t.keep[3].pocket = emptyof(&t.keep[4].pocket);
    } else {
        W* z = getarray(ET_NESTED, 1, lines);
        std::memset(pdata(z), 0, lines * sizeof(W));
        t.keep[3].pocket = A(z);
        for (UW i = 0; i < lines; i++) {
            if (text) {
                // Row i of the matrix as a vector.
                W* m = P(t.keep[2].pocket);
                UW cols = pshape(m)[1];
                uint32_t type = ptype(m);
                W* row = getarray(type, 1, cols);
                m = P(t.keep[2].pocket);
                UW bytes = cols * typeinfo[type].bytes;
                std::memcpy(pdata(row), static_cast<uint8_t*>(pdata(m)) + i * bytes, bytes);
                reg(REG_RIGHT).pocket = A(row);
            } else {
                reg(REG_RIGHT).pocket = si_ref(static_cast<W*>(pdata(P(t.keep[2].pocket)))[i]);
            }
            linetexts(&t, &state);
            static_cast<W*>(pdata(P(t.keep[3].pocket)))[i] = t.keep[4].pocket;
            t.keep[4].pocket = 0;
        }
    }
    errclean_pop(&t.cleanup);
    giveback(&t);
    reg(REG_RESULT).pocket = t.keep[3].pocket;
    t.keep[3].pocket = 0;
    for (ProtectedLocal& k : t.keep) protdrop(&k);
}
