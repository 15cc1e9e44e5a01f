// The texts of the tokens of a scanned line.  The line is walked from its end;
// each token is rendered alone by the detokeniser, so the texts are those the
// line would show, and a numeric vector constant is split at the blanks
// between its numbers.
#include "exec/toktext.h"

#include <cstring>
#include <string>

#include "exec/dscan.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"

namespace {

// The text being rendered.  The blank that the detokeniser puts before a
// token is not part of its text.
std::u32string rendered;

W collecttext(W count, int blank) {
    if (blank && !rendered.empty()) rendered += U' ';
    rendered.append(dscan_src, dscan_src + count);
    return W(rendered.size());
}

uint8_t* tokenbytes() { return reinterpret_cast<uint8_t*>(P(reg(6).pocket)); }

// Item k of the nested vector in *fill takes the characters [from, to) of the
// rendered text, narrowed.
void storetext(W* fill, UW k, UW from, UW to) {
    W* t = getarray(ET_WCHAR32, 1, to - from);
    std::memcpy(pdata(t), rendered.data() + from, (to - from) * sizeof(char32_t));
    squeeze_array(t);
    W* items = static_cast<W*>(pdata(P(*fill)));
    if (isref(items[k])) _relpref(&items[k]);
    items[k] = A(t);
}

// Store the texts of the token at p as items k-m+1 .. k of *fill, m being how
// many it has: one, or one per number of a numeric vector constant.
void storetoken(W* fill, W p, UW k, UW m) {
    rendered.clear();
    dscan_token(p, collecttext);
    if (m == 1) return storetext(fill, k, 0, rendered.size());
    UW from = 0;
    for (UW i = 0; i < m; i++) {
        UW to = rendered.find(U' ', from);
        if (to == std::u32string::npos) to = rendered.size();
        storetext(fill, k - m + 1 + i, from, to);
        from = to + 1;
    }
}

}  // namespace

UW tokensplit(W* fill) {
    W end = reinterpret_cast<uint8_t*>(reg(6).data) - tokenbytes();
    UW n = fill ? pocketcount(P(*fill)) : 0;
    UW found = 0;
    Token t;
    // The separators that end the line (the scanner closes the last statement
    // with one) give no text.
    while (end > FIRSTTOKENOFF && tokenbytes()[end] == TK_STMT && tokread(tokenbytes(), FIRSTTOKENOFF, end, &t) > 0)
        end = t.start - 1;
    for (W p = end; p >= FIRSTTOKENOFF;) {
        W start = tokread(tokenbytes(), FIRSTTOKENOFF, p, &t);
        if (start < 0 || t.code == TK_LINESTART) break;
        UW m = 1;
        switch (t.code) {
        case TK_IDIOM: case TK_MEMBEREND: case TK_BLANKS: m = 0; break;
        case TK_STRUCT: m = t.a == SID_DFNLINEEND ? 0 : 1; break;
        case TK_CONSTVEC: {
            W* v = dscan_constval(t.a);
            m = v && isarray(v) ? pocketcount(v) : 1;
            break;
        }
        default: break;
        }
        if (fill && m) storetoken(fill, p, n - 1 - found, m);
        found += m;
        p = start - 1;
    }
    return found;
}
