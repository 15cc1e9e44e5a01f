// The shared search and replace texts and the compiled search.
#include "editor/jwmsearch.h"

#include <cstring>
#include <string>

#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "format/textsearch.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

JwmSearchService jwmsearchsvc{};

namespace {

void dropword(W* t, int word) {
    if (isref(t[word])) _relpref(&t[word]);
    t[word] = 0;
}

// The characters of the text held in word (null and 0 when none).
size_t textof(int word, const char32_t** out) {
    W* t = jwm_table();
    W v = t ? t[word] : 0;
    *out = isref(v) ? static_cast<const char32_t*>(pdata(P(v))) : nullptr;
    return isref(v) ? size_t(pocketcount(P(v))) : 0;
}

// Compile the table's search text under its mode: 0 or the compiler's code.
int32_t compile() {
    const char32_t* s;
    size_t n = textof(JT_SEARCH, &s);
    if (!n) return 0;
    W* c = getarray(ET_WCHAR32, 1, 3 * UW(n) + 256);
    W* t = jwm_table();
    t[JT_COMPILED] = A(c);
    textof(JT_SEARCH, &s);   // the allocation may have moved the text
    int32_t mode = int32_t(t[JT_MODE]);
    int32_t* e = static_cast<int32_t*>(pdata(c));
    e[0] = mode & JSM_WHOLEWORD ? JCS_WORDS : JCS_PLAIN;
    bool anchored;
    int32_t r = jwm_compilesearch(s, n, mode, e + JCS_HEAD, e + pocketcount(c), &anchored);
    e[1] = anchored;
    return r;
}

// Store a 4-byte character copy of value (a private one) in word of the
// table and compile when it is the search text, under a trap: 0, 1 for a
// LIMIT ERROR, -1 for another error, or the compiler's code.
int32_t storetext(int word, W value) {
    ProtectedLocal v;
    protpush(&v, isref(value) ? si_ref(value) : 0);
    int32_t r = 0;
    const bool ok = guarded([&] {
        if (isref(v.pocket) && isarray(P(v.pocket)) && !pocketcount(P(v.pocket))) {
            _relpref(&v.pocket);
            v.pocket = si_ref(rootarea[RW_EMPTYSTR]);
        }
        if (isref(v.pocket)) tochartype(&v.pocket, ET_WCHAR32, 1);
        if (isref(v.pocket) && (!isarray(P(v.pocket)) || ptype(P(v.pocket)) != ET_WCHAR32)) {
            r = -1;   // no character form
        } else {
            jwm_table()[word] = v.pocket;
            v.pocket = 0;
            if (word == JT_SEARCH) r = compile();
        }
    });
    if (!ok) {
        jwm_breakout(guarderror);
        setspace(MAINSPACE);
        r = guarderror == ERR_LIMIT ? 1 : -1;
    }
    protdrop(&v);
    return r;
}

}  // namespace

int32_t jwm_compilesearch(const char32_t* text, size_t n, int32_t mode, void* ctx, const void* end, bool* anchored) {
    *anchored = (mode & JSM_REGEX) && n && text[0] == U'\u2227';
    if (*anchored) text++, n--;
    return textsearch_compile(text, ctx, end, n, !(mode & JSM_MATCHCASE), mode & JSM_REGEX, mode & JSM_WHOLEWORD);
}

int32_t jwm_setsearch(W value, int32_t report) {
    W* t = jwm_table();
    if (!t) return 1;
    int space = curspace();
    setspace(MAINSPACE);
    dropword(t, JT_SEARCH);
    dropword(t, JT_COMPILED);
    int32_t r = storetext(JT_SEARCH, value);
    setspace(space);
    if (r == 0) return 0;
    dropword(jwm_table(), JT_SEARCH);
    dropword(jwm_table(), JT_COMPILED);
    if (report && jwmsearchsvc.report) jwmsearchsvc.report(r);
    return r;
}

int32_t jwm_setreplace(W value) {
    W* t = jwm_table();
    if (!t) return 1;
    dropword(t, JT_REPLACE);
    storetext(JT_REPLACE, value);
    return 1;
}

namespace {

// A 0-ended text as a pocket in a protected local, handed to set.
template <class F>
int32_t fromtext(const char32_t* text, F set) {
    ProtectedLocal v;
    protpush(&v);
    if (text) {
        UW n = std::char_traits<char32_t>::length(text);
        W* a = getarray(ET_WCHAR32, 1, n);
        std::memcpy(pdata(a), text, n * sizeof(char32_t));
        v.pocket = A(a);
    }
    int32_t r = set(v.pocket);
    protdrop(&v);
    return r;
}

}  // namespace

int32_t jwm_setsearchtext(const char32_t* text, int32_t report) {
    return fromtext(text, [report](W v) { return jwm_setsearch(v, report); });
}

int32_t jwm_setreplacetext(const char32_t* text) { return fromtext(text, jwm_setreplace); }

size_t jwm_searchtext(const char32_t** out) { return textof(JT_SEARCH, out); }
size_t jwm_replacetext(const char32_t** out) { return textof(JT_REPLACE, out); }

const void* jwm_searchcompiled(int32_t* words, bool* anchored) {
    W* t = jwm_table();
    if (!t || !isref(t[JT_COMPILED])) return nullptr;
    const int32_t* e = static_cast<const int32_t*>(pdata(P(t[JT_COMPILED])));
    if (words) *words = e[0] == JCS_WORDS;
    if (anchored) *anchored = e[1] != 0;
    return e + JCS_HEAD;
}

int32_t jwm_searchmode() {
    W* t = jwm_table();
    return t ? int32_t(t[JT_MODE]) : 0;
}

void jwm_setsearchmode(int32_t mode) {
    W* t = jwm_table();
    if (!t) return;
    t[JT_MODE] = mode;
    ProtectedLocal v;
    protpush(&v, isref(t[JT_SEARCH]) ? si_ref(t[JT_SEARCH]) : 0);
    jwm_setsearch(v.pocket, 0);
    protdrop(&v);
}

UW jwm_valuetext(W* slot, W value) {
    if (isref(*slot)) _relpref(slot);
    *slot = isref(value) ? si_ref(value) : si_ref(rootarea[RW_EMPTYSTR]);
    tochartype(slot, ET_WCHAR32, 0);
    return pocketcount(P(*slot));
}
