// The completion text of a line: command words, user commands, names.
#include "session/jwmtext.h"

#include "session/jeditexpr.h"

namespace {

struct CmdWord {
    const char32_t* word;
    uint32_t flags;
    char32_t sep;
};
// 2 and 4: the argument (a workspace or file name) is the text; 0x2000: it
// may also start after a / or \ later in the line.
constexpr CmdWord cmdwords[] = {
    {U"LOAD", 0x6, 0}, {U"XLOAD", 0x6, 0}, {U"LIB", 0x4, 0},  {U"DROP", 0x6, 0},         {U"SAVE", 0x6, 0},
    {U"COPY", 0x6, 0}, {U"PCOPY", 0x6, 0}, {U"WSID", 0x6, 0}, {U"ED", 0x2006, U'\\'},
};

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
bool namestart(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || c == U'∆' || c == U'⍙' ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= U'Ⓐ' && c <= U'Ⓩ');
}
bool namechar(char32_t c) { return namestart(c) || (c >= U'0' && c <= U'9') || c == U'¯'; }
// The end of the name at i (i when there is none).
UW simplename(const char32_t* t, UW i, UW end) {
    if (i >= end || !namestart(t[i])) return i;
    while (i < end && namechar(t[i])) i++;
    return i;
}
// A qualified name at i: "⎕SE." (any case), "#" or "##", or a name, then
// further names joined by "."; its end (i when there is none).
UW qualified(const char32_t* t, UW i, UW end) {
    UW e = i;
    if (i + 3 <= end && t[i] == U'⎕' && upper(t[i + 1]) == U'S' && upper(t[i + 2]) == U'E') e = i + 3;
    else if (i + 1 < end + 1 && i < end && t[i] == U'#') e = i + 1 < end && t[i + 1] == U'#' ? i + 2 : i + 1;
    else e = simplename(t, i, end);
    while (e > i && e + 1 < end + 1 && e < end && t[e] == U'.') {
        const UW n = simplename(t, e + 1, end);
        if (n == e + 1) break;
        e = n;
    }
    return e;
}

}  // namespace

uint32_t jwm_cmdword(const char32_t* t, UW* cursor, UW end, uint32_t flags) {
    UW s = *cursor;
    if (s >= end) return 1;
    if (t[s] == U']') return 0x1000;
    if (t[s] == U':') return flags & (0x10 | 0x100) ? 1 : 0x81;
    if (t[s] != U')' || (flags & (0x10 | 0x400))) return 1;
    for (const CmdWord& w : cmdwords) {
        UW k = 0, i = s + 1;
        while (w.word[k] && i < end && upper(t[i]) == w.word[k]) i++, k++;
        if (w.word[k]) continue;
        bool sepfound = false;
        if (!w.sep) {
            if (i >= end || t[i] != U' ') continue;
        } else {
            UW j = i;
            while (j < end && t[j] == U' ') j++;
            if (j < end && t[j] == w.sep) {
                sepfound = true;
                i = j + 1;
            } else if (w.flags & 0x2000) {
                bool later = false;
                for (UW q = i; q < end && !later; q++) later = t[q] == U'/' || t[q] == U'\\';
                if (!later) continue;
            } else {
                continue;
            }
        }
        (void)sepfound;
        while (i < end && (t[i] == U' ' || t[i] == U'"')) i++;
        *cursor = i;
        // A comment in the rest ends the argument.
        bool quoted = false;
        for (UW q = i; q < end; q++) {
            if (t[q] == U'"') quoted = !quoted;
            else if (t[q] == U'⍝' && !quoted) return 1;
        }
        return w.flags;
    }
    return flags & 0x100 ? 0x41 : 1;
}

uint32_t jwm_textpos(char32_t* t, UW limit, UW* position, UW* start, uint32_t flags) {
    *start = NOTEXT;
    const UW pos = *position;
    // Inside a word: nothing to complete.
    if (pos != limit && t[pos] != U' ' && t[pos] != U'}' && t[pos] != U')' && t[pos] != U']') return flags | 1;
    UW s = 0;
    while (s < pos && t[s] == U' ') s++;
    // A trailing "." stays out of the scan and is part of the text.
    UW end = pos > s && t[pos - 1] == U'.' ? pos - 1 : pos;
    if (flags & 0x20) {
        *start = 0;
        return flags | 1;
    }
    uint32_t c = jwm_cmdword(t, &s, end, flags);
    if (c & (2 | 4)) {
        *start = s;
        return c;
    }
    if (c & 0x1000) {
        if (qualified(t, s + 1, end) == end) {
            *start = s + 1;
            return 0x1000;
        }
        c = (c & ~0x1001u) | 1;
    }
    if ((c & 0x40) && s < end && t[s] == U')') {
        const UW q = qualified(t, s + 1, end);
        if (q == end && q > s + 1) {
            *start = s;
            return c | flags;
        }
        s = q;
        while (s < end && t[s] == U' ') s++;
        c &= ~0x40u;
    }
    if (c & 0x40) return c | flags;
    // The expression before the caret, normalised; its trailing "." again.
    if (UW n = limit - s; jedit_exprbefore(t + s, &n, end - s)) {
        const bool dot = end < pos;
        if (dot) t[s + n] = U'.';
        end = s + n;
        *position = end + dot;
    }
    // The names before the caret, each after an optional ⎕ (or :); the one
    // that runs to the caret is the text.
    while (s <= end) {
        UW p = s;
        if (p < end && (t[p] == U'⎕' || (t[p] == U':' && !(flags & 0x10)))) p++;
        const UW q = qualified(t, p, end);
        if (q == end) {
            *start = s;
            break;
        }
        s = q + 1;
    }
    return c | flags;
}
