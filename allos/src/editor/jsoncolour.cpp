// JSON and XML colouring of an editor's text, and the links in the text of a
// development window.
#include "editor/jsoncolour.h"

#include "appshell/help.h"
#include "exec/runnow.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "session/screen.h"
#include "state/aplerror.h"

namespace {

// The JSON colourer: one class per character of the joined text ⍵.  Tokens
// are classed by their last character; a structure check then reduces every
// object and array to a value, and the tokens it cannot reduce get class 9.
const char* const jsondefinition =
    "{⎕IO←0 ⋄ ⎕CT←0"
    " ⋄ w←'[ \\t\\n\\r]'"
    " ⋄ n←'-?(0|[1-9]\\d*)(\\.\\d+)?([eE][+\\-]?\\d+)?'"
    " ⋄ s←'\"([^\"\\\\\\x00-\\x1f]|\\\\([\"\\\\/bfnrt]|u[0-9a-fA-F]{4}))*\"'"
    " ⋄ t←((s,'(',w,'*:)?')n'true' 'false' 'null'(w,'+')'[,{}\\[\\]]' '.')⎕S'\\0'⍠('Mode' 'D')('DotAll' 1)⊢⍵"
    " ⋄ e←⊢/¨t"
    " ⋄ c←(0 1,(11⍴2),3 4 5 5 5 5 6 7 7 8 8 9)[(':\"',⎕D,'.el ',⎕UCS 9 10 13 44 123 125 91 93)⍳e]"
    " ⋄ l←'kvvvv ,xx!'[c] ⋄ b←c∊7 8 ⋄ l[b/⍳≢l]←b/e"
    " ⋄ l←{⍵≡r←(' *\\{( *k *v( *, *k *v)*)? *\\}' '\\[( *v( *, *v)*)? *\\]')⎕R{'v',(¯1+≢⍵.Match)⍴' '}⊢⍵:⍵ ⋄ ∇ r}l"
    " ⋄ l←'^( *)v'⎕R'\\1 '⊢l"
    " ⋄ c[(l≠' ')/⍳≢l]←9"
    " ⋄ (≢¨t)/c}";

// The XML colourer: one letter per character of the joined text ⍵, H outside
// tags, A in comments, B in tags where the inner patterns (lettered A to G;
// a G match changes nothing) do not put their own letter.
const char* const xmldefinition =
    "{⎕IO←0 ⋄ ⎕ML←0 ⋄ t←⍵ ⋄ r←(≢t)⍴'H'"
    " ⋄ cm←'<!--.*?-->'"
    " ⋄ p←cm'[a-zA-Z0-9:]*=' '[a-zA-Z0-9:\\.]*' '\"(\\\\u[a-zA-Z0-9]{4}|\\\\[^u]|[^\"])*?\"'"
    " '\"-?\\d+(?:\\.\\d*)?(?:[eE][+\\-]?\\d+)\"?' '\\s*' '(*LIMIT_MATCH=1000000).+<[^!]*?([^-]>|/>).+'"
    " ⋄ J←{⊃,/(⊂⍬),⍵}"
    " ⋄ S←{m←⍺⎕S 0 1 3⍠'Mode' 'D'⊢⍵ ⋄ ↓⍉((≢m),3)⍴J m}"
    " ⋄ o l k←(cm'\\s*<[^!]*?([^-]>|/>\\s*)')S t"
    " ⋄ w←o{⍺+⍳⍵}¨l"
    " ⋄ r[J(k=0)/w]←'A'"
    " ⋄ w←(k=1)/w ⋄ 0=≢w:r"
    " ⋄ r[J w]←'B'"
    " ⋄ n←{i j q←p S t[⍵] ⋄ f←q<6 ⋄ (J f/(⍵[0]+i){⍺+⍳⍵}¨j)((f/j)/'ABCDEF'[f/q])}¨w"
    " ⋄ r[J⊃¨n]←J 1⊃¨n"
    " ⋄ r}";

constexpr int8_t XML_TEXT = 83;

// Run definition on the joined lines in slot: 0 and the result in *result
// (a protected slot), or the error.
uint32_t colourrun(const char* definition, W* lines, W* result) {
    joinlines(lines);
    ProtectedLocal fn;
    protpush(&fn);
    uint32_t err = 0;
    fn.pocket = runnow_execute(definition, &err);
    if (!err && !isref(fn.pocket)) err = ERR_VALUE;
    if (!err) err = runnow_quiet(u"[JSON_COLOR]", nullptr, lines, &fn.pocket, result);
    protdrop(&fn);
    W* r = isref(*result) ? P(*result) : nullptr;
    if (!err && (!r || pkind(r) != PK_SIMPLE || pocketcount(r) != pocketcount(P(*lines)))) err = ERR_DOMAIN;
    return err;
}

}  // namespace

void joinlines(W* slot) {
    W* a = P(*slot);
    if (pkind(a) != PK_NESTED) return;
    UW n = pocketcount(a), total = 0;
    for (UW i = 0; i < n; i++) {
        W* line = P(static_cast<W*>(pdata(a))[i]);
        if (movs::ischr(int(ptype(line)))) total += pocketcount(line);
    }
    W* z = getarray(ET_WCHAR32, 1, total);
    a = P(*slot);   // the heap may have moved
    char32_t* out = static_cast<char32_t*>(pdata(z));
    for (UW i = 0; i < n; i++) {
        W* line = P(static_cast<W*>(pdata(a))[i]);
        if (!movs::ischr(int(ptype(line)))) continue;
        for (UW k = 0, m = pocketcount(line); k < m; k++) *out++ = smcharat(line, k);
    }
    _relpref(slot);
    *slot = A(z);
}

W json_colour(W* lines) {
    static const int8_t code[] = {69, 70, 72, 71, 74, 68, 68, 68, 68, 75};
    ProtectedLocal k;
    protpush(&k);
    W z = 0;
    if (!colourrun(jsondefinition, lines, &k.pocket)) {
        UW n = pocketcount(P(k.pocket));
        W* v = getarray(ET_INT8, 1, n);
        int8_t* out = static_cast<int8_t*>(pdata(v));
        for (UW i = 0; i < n; i++) {
            int32_t c = pock_intat(P(k.pocket), i, 9);
            out[i] = code[c >= 0 && c <= 9 ? c : 9];
        }
        z = A(v);
    }
    protdrop(&k);
    return z;
}

W xml_colour(W* lines) {
    ProtectedLocal k;
    protpush(&k);
    bool ok = !colourrun(xmldefinition, lines, &k.pocket) && movs::ischr(int(ptype(P(k.pocket))));
    UW n = pocketcount(P(*lines));
    W* v = getarray(ET_INT8, 1, n);
    int8_t* out = static_cast<int8_t*>(pdata(v));
    for (UW i = 0; i < n; i++) {
        char32_t c = ok ? smcharat(P(k.pocket), i) : U'H';
        out[i] = c >= U'A' && c <= U'H' ? int8_t(XML_TEXT - (U'H' - c)) : XML_TEXT;
    }
    protdrop(&k);
    return A(v);
}

// ---- links ------------------------------------------------------------------------------------

namespace {

const char32_t* const linkprefix[] = {U"http://", U"https://", U"mailto:", U"www."};

size_t length32(const char32_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

// The first occurrence of the n characters of p in the count of text, or -1.
ptrdiff_t findin(const char32_t* text, size_t count, const char32_t* p, size_t n) {
    for (size_t i = 0; i + n <= count; i++) {
        size_t k = 0;
        while (k < n && text[i + k] == p[k]) k++;
        if (k == n) return ptrdiff_t(i);
    }
    return -1;
}

bool startswith16(const char16_t* text, const char16_t* p) {
    while (*p)
        if (*text++ != *p++) return false;
    return true;
}

// Append s to out (cap units) at n: the new length, or cap when it does not
// fit with its terminator.
size_t append16(char16_t* out, size_t cap, size_t n, const char16_t* s) {
    for (; *s; s++) {
        if (n + 1 >= cap) return cap;
        out[n++] = *s;
    }
    out[n] = 0;
    return n;
}

}  // namespace

bool link_char(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    for (const char32_t* s = U"%-._~:/?#[]@!$&()*+,;="; *s; s++)
        if (c == *s) return true;
    return false;
}

ptrdiff_t link_find(const char32_t* text, size_t count, size_t* prefixlen) {
    for (const char32_t* p : linkprefix) {
        size_t n = length32(p);
        ptrdiff_t at = findin(text, count, p, n);
        if (at >= 0 && (at == 0 || !link_char(text[at - 1]))) {
            *prefixlen = n;
            return at;
        }
    }
    return -1;
}

size_t link_at(const char32_t* line, size_t len, size_t column, size_t* start) {
    size_t from = 0, n = 0;
    for (ptrdiff_t at; from < len && (at = link_find(line + from, len - from, &n)) >= 0;) {
        size_t first = from + size_t(at), end = first + n;
        while (end < len && link_char(line[end])) end++;
        if (column >= first && column < end) {
            *start = first;
            return end - first;
        }
        from = end;
    }
    return 0;
}

LinkTarget link_target(const char16_t* text, char16_t* out, size_t cap) {
    if (!cap) return LT_NONE;
    out[0] = 0;
    bool www = startswith16(text, u"www.");
    LinkTarget kind = www || startswith16(text, u"http://") || startswith16(text, u"https://") ? LT_WEB
                      : startswith16(text, u"mailto:")                                       ? LT_MAIL
                                                                                             : LT_NONE;
    if (kind == LT_NONE) return kind;
    size_t n = www ? append16(out, cap, 0, u"http://") : 0;
    if (n == cap || append16(out, cap, n, text) == cap) {
        out[0] = 0;
        return LT_NONE;   // a cut link would open something else
    }
    return kind;
}

bool link_shellopen(void* hwnd, const char16_t* text, LinkHandler handler) {
    constexpr int SHOWNORMAL = 1;
    if (handler) {
        handler(hwnd, text);
        return true;
    }
    return shellopenentry(hwnd, u"open", text, nullptr, u"", SHOWNORMAL) > 32;
}

bool link_open(void* hwnd, const char16_t* text, LinkHandler mail) {
    char16_t target[300];
    switch (link_target(text, target, sizeof target / sizeof *target)) {
    case LT_WEB: return link_shellopen(hwnd, target, nullptr);
    case LT_MAIL: return link_shellopen(hwnd, target, mail);
    case LT_NONE: break;
    }
    return false;
}
