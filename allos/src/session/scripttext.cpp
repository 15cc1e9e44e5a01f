// Script texts.
#include "session/scripttext.h"

#include <cstdlib>

#include "memory/pockutil.h"
#include "session/minihdr.h"
#include "state/aplerror.h"

namespace {

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

// Whether the n characters at s begin with word (upper case ASCII), compared
// without regard to case.
bool startsword(const char32_t* s, UW n, const char* word) {
    UW i = 0;
    for (; word[i]; i++)
        if (i >= n || upper(s[i]) != char32_t(word[i])) return false;
    return true;
}

bool blank(char32_t c) { return c == U' ' || c == U'\t'; }

// A line that is skipped: blank, a comment, or a require line.
bool skipped(const char32_t* s, UW n) {
    return n == 0 || s[0] == U'⍝' || (s[0] == U':' && n >= 8 && startsword(s + 1, n - 1, "REQUIRE"));
}

bool isheader(const char32_t* s, UW n) {
    HeaderName h;
    return mini_header(s, n, &h) != 0;
}

void decide(const char32_t* s, UW n, int* kind, int* format, bool function) {
    *kind = TK_TEXT;
    *format = TXF_PLAIN;
    if (s[0] == U':') {
        if (startsword(s + 1, n - 1, "CLASS") || startsword(s + 1, n - 1, "NAMESPACE")) {
            *kind = TK_SCRIPT;
            *format = TXF_APL;
        } else if (startsword(s + 1, n - 1, "INTERFACE")) {
            *kind = TK_INTERFACE;
            *format = TXF_APL;
        }
        return;
    }
    bool marked = false;
    for (UW i = 0; i < n && !marked; i++) marked = s[i] == U';' || s[i] == U'{' || s[i] == U'←' || s[i] == U'∇';
    if ((s[0] == U'∇' || marked) && isheader(s, n)) {
        *kind = TK_FUNCTION;
        *format = TXF_APL;
    } else if (s[0] == U'[' || s[0] == U'{') {
        *format = TXF_JSON;
    } else if (s[0] == U'<') {
        *kind = TK_XML;
        *format = TXF_XML;
    } else if (function && !marked && isheader(s, n)) {
        *kind = TK_FUNCTION;
        *format = TXF_APL;
    }
}

}  // namespace

const char32_t* itemline(void* source, UW i, UW* n) {
    static char32_t* buf;
    static UW cap;
    W* v = static_cast<W*>(source);
    W item = static_cast<W*>(pdata(v))[i];
    W* p = isref(item) ? P(item) : nullptr;
    if (!p || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR) || prank(p) > 1) {
        *n = 0;
        return U"";
    }
    UW k = pocketcount(p);
    if (k + 1 > cap) {
        auto* b = static_cast<char32_t*>(std::realloc(buf, (k + 1) * sizeof(char32_t)));
        if (!b) APLERR(ERR_WSFULL);
        buf = b;
        cap = k + 1;
    }
    *n = arrtostr32(p, buf, k);
    return buf;
}

int classifytext(void* source, UW count, LineGetter line, int* kind, int* format, bool function) {
    *kind = TK_TEXT;
    *format = TXF_PLAIN;
    for (UW i = 0; i < count; i++) {
        UW n;
        const char32_t* s = line(source, i, &n);
        while (n && blank(*s)) s++, n--;
        if (skipped(s, n)) continue;
        decide(s, n, kind, format, function);
        return 1;
    }
    return 0;
}

int classifylines(W* slot, int* kind, int* format) {
    W* v = P(*slot);
    if (pkind(v) != PK_NESTED) {
        *kind = TK_TEXT;
        *format = TXF_PLAIN;
        return 0;
    }
    return classifytext(v, pocketcount(v), itemline, kind, format, true);
}
