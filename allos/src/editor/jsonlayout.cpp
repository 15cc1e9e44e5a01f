// The layout of JSON text by its braces.
#include "editor/jsonlayout.h"

#include "format/utf.h"
#include "memory/memory.h"
#include "state/stack.h"

namespace {

W* items(W v) { return static_cast<W*>(pdata(P(v))); }
bool blank(char32_t c) { return c == U' ' || c == U'\t'; }

// One line: the brace depth after it (from depth before it), the braces
// that close at its start, and its text without leading and trailing
// blanks.  False when a string does not end on the line.
struct LineShape {
    W depth, closing;
    UW from, to;
};
bool shape(const char32_t* t, UW n, W depth, LineShape* s) {
    UW from = 0, to = n;
    while (from < n && blank(t[from])) from++;
    while (to > from && blank(t[to - 1])) to--;
    W closing = 0;
    for (UW i = from; i < to && (t[i] == U'}' || blank(t[i])); i++) closing += t[i] == U'}';
    bool instring = false;
    for (UW i = from; i < to; i++) {
        char32_t c = t[i];
        if (instring) {
            if (c == U'\\') i++;
            else if (c == U'"') instring = false;
        } else if (c == U'"') {
            instring = true;
        } else if (c == U'{') {
            depth++;
        } else if (c == U'}' && --depth < 0) {
            return false;
        }
    }
    *s = LineShape{depth, closing, from, to};
    return !instring;
}

const char32_t* chars(W* slot, UW i) { return static_cast<const char32_t*>(pdata(P(items(*slot)[i]))); }
UW length(W* slot, UW i) { return pocketcount(P(items(*slot)[i])); }

}  // namespace

bool jedit_jsonlayout(W* slot, W indent) {
    tochartype_deep(slot, ET_WCHAR32, 1);
    const UW n = pocketcount(P(*slot));
    W depth = 0;
    LineShape s{};
    for (UW i = 0; i < n; i++)
        if (!shape(chars(slot, i), length(slot, i), depth, &s)) return false;
        else depth = s.depth;
    if (depth) return false;
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) items(out.pocket)[i] = 0;
    for (UW i = 0; i < n; i++) {
        shape(chars(slot, i), length(slot, i), depth, &s);
        const W lead = s.from < s.to ? (depth - s.closing) * indent : 0;
        W* line = getarray(ET_WCHAR32, 1, UW(lead) + (s.to - s.from));
        auto* d = static_cast<char32_t*>(pdata(line));
        for (W k = 0; k < lead; k++) d[k] = U' ';
        const char32_t* t = chars(slot, i);   // the allocation may have moved the text
        for (UW k = s.from; k < s.to; k++) d[lead + W(k - s.from)] = t[k];
        items(out.pocket)[i] = A(line);
        depth = s.depth;
    }
    slotrelease(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
    return true;
}
