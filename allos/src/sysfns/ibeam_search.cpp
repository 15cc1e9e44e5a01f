// The shared search settings and I-beam 4454.
#include "sysfns/ibeam_search.h"

#include <cstdlib>
#include <cstring>

#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

constexpr int32_t MSG_BADRIGHT = 42;   // "Invalid right argument"

// The stand-in for the development windows' table: texts in the process
// heap, the compiled search in a fixed area.
struct SearchSettings {
    char32_t* search;
    size_t searchlen;
    char32_t* replace;
    size_t replacelen;
    int32_t options;
    bool compiled, anchored;
    alignas(8) unsigned char context[1 << 16];
};
SearchSettings settings;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ibeam_search", line); }

// A private copy of n characters (null for none).
char32_t* copychars(const char32_t* s, size_t n) {
    if (!s) return nullptr;
    char32_t* c = static_cast<char32_t*>(std::malloc((n + 1) * sizeof(char32_t)));
    if (!c) fail(ERR_LIMIT, 3, 1);   // "Out of memory"
    std::memcpy(c, s, n * sizeof(char32_t));
    c[n] = 0;
    return c;
}

// A 4-byte character vector of a text (the shared empty vector for none).
W jwm_copytext(const char32_t* s, size_t n) {
    if (!s || !n) return si_ref(rootarea[RW_EMPTYSTR]);
    W* z = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(z), s, n * sizeof(char32_t));
    return A(z);
}

bool simpletext(W v) {
    return isref(v) && isarray(P(v)) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_CHAR) &&
           prank(P(v)) == 1;
}

// The characters of a simple text as a heap copy (its length in *n).
char32_t* heaptext(W v, size_t* n) {
    *n = pocketcount(P(v));
    char32_t* c = static_cast<char32_t*>(std::malloc((*n + 1) * sizeof(char32_t)));
    if (!c) fail(ERR_LIMIT, 3, 2);
    arrtostr32(P(v), c, *n);
    return c;
}

// Item i of the description: the table's text in word (shared) while there
// is a table, else a copy of n characters of s.
void describe(ProtectedLocal* z, int i, int word, const char32_t* s, size_t n) {
    ProtectedLocal t;
    protpush(&t);
    if (jwm_table()) jwm_valuetext(&t.pocket, jwm_table()[word]);
    else t.pocket = jwm_copytext(s, n);
    static_cast<W*>(pdata(P(z->pocket)))[i] = t.pocket;
    t.pocket = 0;
    protdrop(&t);
}

// The three-item description of the settings, in the result register.
void ibeam4454_get() {
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, 3)));
    describe(&z, 0, JT_SEARCH, settings.search, settings.searchlen);
    describe(&z, 1, JT_REPLACE, settings.replace, settings.replacelen);
    W o = A(mkint(jwm_searchoptions()));
    static_cast<W*>(pdata(P(z.pocket)))[2] = o;
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
}

// The settings take over heap texts.
void adoptsearch(char32_t* text, size_t n) {
    std::free(settings.search);
    settings.search = nullptr;
    settings.searchlen = 0;
    settings.compiled = false;
    if (jwm_compilesearch(text, n, settings.options, settings.context, settings.context + sizeof settings.context,
                          &settings.anchored)) {
        std::free(text);   // an invalid pattern leaves no search text
        return;
    }
    settings.search = text;
    settings.searchlen = n;
    settings.compiled = true;
}
void adoptreplace(char32_t* text, size_t n) {
    std::free(settings.replace);
    settings.replace = text;
    settings.replacelen = n;
}

}  // namespace

void jwm_setsearch(const char32_t* text, size_t n) { adoptsearch(copychars(text, n), n); }
void jwm_setreplace(const char32_t* text, size_t n) { adoptreplace(copychars(text, n), n); }
void jwm_setmode(int32_t clear, int32_t set) {
    settings.options = (settings.options & ~clear) | set;
    // the search text is compiled again under the new options
    char32_t* text = settings.search;
    settings.search = nullptr;
    if (text) adoptsearch(text, settings.searchlen);
}
const char32_t* jwm_searchtext(size_t* n) {
    const char32_t* s = settings.search;
    *n = jwm_table() ? jwm_searchtext(&s) : settings.searchlen;
    return s;
}
const char32_t* jwm_replacetext(size_t* n) {
    const char32_t* s = settings.replace;
    *n = jwm_table() ? jwm_replacetext(&s) : settings.replacelen;
    return s;
}
int32_t jwm_searchoptions() { return jwm_table() ? jwm_searchmode() : settings.options; }
const void* jwm_searchcontext(bool* anchored) {
    if (jwm_table()) return jwm_searchcompiled(nullptr, anchored);
    if (anchored) *anchored = settings.compiled && settings.anchored;
    return settings.compiled ? settings.context : nullptr;
}

void ibeam4454(int32_t) {
    int32_t options = jwm_searchoptions();
    W w = reg(REG_RIGHT).pocket;
    if (!isref(w) || !isarray(P(w))) fail(ERR_DOMAIN, MSG_BADRIGHT, 3);
    if (prank(P(w)) != 0) fail(ERR_RANK, 0, 4);
    if (pkind(P(w)) != PK_SIMPLE || !(typeinfo[ptype(P(w))].flags & TF_NUMERIC)) fail(ERR_DOMAIN, MSG_BADRIGHT, 5);
    int32_t op = pock_scalarint(P(w), MSG_BADRIGHT);
    if (op != 0 && op != 1) fail(ERR_VALUE, MSG_BADRIGHT, 6);
    ibeam4454_get();
    if (op == 0) return;
    W a = reg(REG_LEFT).pocket;
    if (!a) fail(ERR_LENGTH, 0, 7);
    if (!isref(a) || !isarray(P(a))) fail(ERR_DOMAIN, 0, 8);
    if (prank(P(a)) != 1) fail(ERR_RANK, 0, 9);
    W search = a, replace = 0;
    if (!simpletext(a)) {
        if (pkind(P(a)) != PK_NESTED) fail(ERR_DOMAIN, 0, 10);
        UW n = pocketcount(P(a));
        if (n < 1 || n > 3) fail(ERR_LENGTH, 0, 11);
        const W* item = static_cast<const W*>(pdata(P(a)));
        if (n == 3) options = pock_scalarint(isref(item[2]) && isarray(P(item[2])) ? P(item[2]) : nullptr, 0);
        if (n >= 2) {
            replace = item[1];
            if (!simpletext(replace)) fail(ERR_DOMAIN, 0, 12);
        }
        search = item[0];
        if (!simpletext(search)) fail(ERR_DOMAIN, 0, 13);
    }
    // Everything is checked: now change.
    if (jwm_table()) {
        // held: the first change allocates, and the texts may move
        ProtectedLocal held[2];
        protpush(&held[0], si_ref(search));
        protpush(&held[1], replace ? si_ref(replace) : 0);
        if (replace) jwm_setreplace(held[1].pocket);
        jwm_table()[JT_MODE] = options;
        jwm_setsearch(held[0].pocket, 0);
        protdrop(&held[1]);
        protdrop(&held[0]);
        return;
    }
    size_t n, k = 0;
    char32_t* s = heaptext(search, &n);
    char32_t* r = replace ? heaptext(replace, &k) : nullptr;
    if (replace) adoptreplace(r, k);
    jwm_setmode(-1, options);
    adoptsearch(s, n);
}
