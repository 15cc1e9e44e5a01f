// The Workspace Explorer's rules that need no window.
#include "tools/explorer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "appshell/captions.h"
#include "exec/names.h"
#include "exec/scan.h"
#include "exec/startparm.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/devtools.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/findobj.h"
#include "tools/wslist.h"
#include "tools/wstree.h"

int32_t explorer_lastused;

namespace {

// Append s (n units, or up to its 0) to the 0-ended text in out (cap units).
void append(char16_t* out, size_t cap, const char16_t* s, size_t n = SIZE_MAX) {
    size_t at = std::char_traits<char16_t>::length(out);
    for (size_t i = 0; i < n && s[i] && at + 1 < cap; i++) out[at++] = s[i];
    out[at] = 0;
}

void appendascii(char16_t* out, size_t cap, const char* s) {
    size_t at = std::char_traits<char16_t>::length(out);
    for (; *s && at + 1 < cap; s++) out[at++] = char16_t(*s);
    out[at] = 0;
}

const char16_t* xloc;
size_t writexloc(intptr_t, char16_t* out, size_t cap) {
    if (!xloc) return 0;
    size_t n = std::char_traits<char16_t>::length(xloc);
    if (n > cap) n = cap;
    std::memcpy(out, xloc, n * sizeof(char16_t));
    return n;
}
const BraceEntry XLOCFIELD[] = {{u"XLOC", 0}, {nullptr, 0}};
const BraceTable XLOCTABLE{XLOCFIELD, writexloc, nullptr, nullptr};

// The box of a message with a name filled in for %ls.
void namebox(const char16_t* before, const char16_t* name, const char16_t* after) {
    char16_t text[600] = {};
    append(text, 600, before);
    append(text, 600, name);
    append(text, 600, after);
    if (navigate_errorbox) navigate_errorbox(text);
}

}  // namespace

void explorer_titles(const char16_t* location, const char16_t* scope, char16_t* bar, size_t barcap, char16_t* title,
                     size_t titlecap) {
    bar[0] = title[0] = 0;
    if (location) {
        append(bar, barcap, u"Contents of ");
        append(bar, barcap, location);
        if (scope) append(bar, barcap, scope);
    }
    char16_t tmpl[CAPTIONTEMPLATECAP];
    captiontemplate(u"EXPLORER", u"{WSID} Exploring [{XLOC}]", tmpl);
    if (!tmpl[0]) {
        append(title, titlecap, bar);
        return;
    }
    xloc = location;
    const size_t n = captionexpandwith(tmpl, u"Explorer", &XLOCTABLE, title, titlecap);
    xloc = nullptr;
    title[n < titlecap ? n : titlecap - 1] = 0;
}

void explorer_statustexts(int32_t used, int32_t selected, int32_t count, bool autorefresh, uint64_t freebytes,
                          char16_t* part0, char16_t* part1, size_t cap) {
    char sel[24], b[96];
    if (selected == -1) std::snprintf(sel, sizeof sel, "Unknown");
    else std::snprintf(sel, sizeof sel, "%" PRId32, selected);
    if (used == -1) used = explorer_lastused;
    explorer_lastused = used;
    if (used == -2) std::snprintf(b, sizeof b, "Unknown bytes used (%s bytes selected)", sel);
    else std::snprintf(b, sizeof b, "%" PRId32 " bytes used (%s bytes selected)", used, sel);
    part1[0] = 0;
    appendascii(part1, cap, b);
    std::snprintf(b, sizeof b, "%" PRId32 " object(s).", count);
    part0[0] = 0;
    appendascii(part0, cap, b);
    if (!autorefresh) return;
    char16_t size[64];
    fmtsize(freebytes, size, 64, false);
    append(part0, cap, u" ");
    append(part0, cap, size);
    append(part0, cap, u" free.");
}

uint64_t explorer_freebytes() {
    if (!heapstart || !heapend) return 0;
    uint64_t held = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && pcount(b)) held += uint64_t(pwords(b));
    return (uint64_t(heapend - heapstart) - held) * sizeof(W);
}

bool wsview_checkname(const char16_t* text) {
    const size_t n = std::char_traits<char16_t>::length(text);
    if (n && namelen(text, ET_WCHAR16, UW(n)) == n) return true;
    namebox(u"", n ? text : u"<empty>", u" is not a valid symbol name");
    return false;
}

int64_t wsview_merge(const ListStore* s, void* list, const char16_t* path, int32_t mask, bool counted,
                     bool* changed) {
    int64_t total = counted ? 0 : WSV_NOTCOUNTED;
    size_t at = 0;
    *changed = false;
    optrapped([&] {
        nspush();   // before the lookup: the push may move the namespace
        W* ns = wsitem_space(path, std::char_traits<char16_t>::length(path));
        if (!ns) {
            nspop();
            return;
        }
        nssetcur(ns);
        // the symbol held: sizing it may allocate and move the nodes
        ProtectedLocal sym;
        protpush(&sym, 0);
        char16_t row[WSTREE_TEXTCAP], name[WSTREE_TEXTCAP];
        for (W* n = symnext(nullptr); n;) {
            if ((mask >> symnameclass(n)) & 1) {
                if (total >= 0) {
                    W old = sym.pocket;
                    sym.pocket = si_ref(A(n));
                    if (isref(old)) _relpref(&old);
                    const int64_t size = nameobjsize(&sym.pocket);
                    total = size < 0 ? WSV_SIZEUNKNOWN : total + size;
                    n = P(sym.pocket);
                }
                UW len = symnamelen(n);
                if (len >= WSTREE_TEXTCAP) len = WSTREE_TEXTCAP - 1;
                std::memcpy(name, symname(n), len * sizeof(char16_t));
                name[len] = 0;
                const int32_t icon = wslist_iconindex(n);
                for (;;) {
                    const int cmp = at < s->count(list) ? (s->text(list, at, row, WSTREE_TEXTCAP), sym_textcmp(row, UW(std::char_traits<char16_t>::length(row)), ET_WCHAR16, name)) : 1;
                    if (cmp == 0) {
                        if (s->image(list, at) != icon) s->setimage(list, at, icon);
                        at++;
                        break;
                    }
                    if (cmp < 0) {
                        s->remove(list, at);
                        *changed = true;
                        continue;
                    }
                    s->insert(list, at++, name, icon);
                    *changed = true;
                    break;
                }
            }
            n = symnext(n);
        }
        protdrop(&sym);
        nspop();
    });
    while (s->count(list) > at) {
        s->remove(list, at);
        *changed = true;
    }
    return total;
}

namespace {

bool isspacestart(const char16_t* s, size_t n) {
    return (n == 1 && s[0] == u'#') || (n == 2 && s[0] == u'#' && s[1] == u'#') ||
           (n == 3 && s[0] == u'⎕' && (s[1] | 0x20) == u's' && (s[2] | 0x20) == u'e');
}

// The first part of name that the walk would turn from a variable into a
// namespace: its length (the prefix up to it), 0 when none.
size_t firstvariable(const char16_t* name, size_t n) {
    for (size_t i = 0, j; i < n; i = j + 1) {
        j = i;
        while (j < n && name[j] != u'.') j++;
        if (j >= n) return 0;   // the last part is what the answer names
        if (isspacestart(name + i, j - i)) continue;
        W* node = nslookup16(name, UW(j));
        if (!node) return 0;    // absent from here on: made new
        const uint32_t cls = symnameclass(node);
        if (cls == NC_VAR) return j;
        if (cls != NC_NS) return 0;
    }
    return 0;
}

}  // namespace

int wsview_newspace(const char16_t* answer, const char16_t* base, bool (*confirm)(const char16_t* name, void* u),
                    void* u) {
    size_t n = std::char_traits<char16_t>::length(answer);
    while (n && *answer == u' ') answer++, n--;
    while (n && answer[n - 1] == u' ') n--;
    if (!n) return 0;
    int done = 0;
    const uint32_t en = optrapped([&] {
        nspush();
        if (W* ns = wsitem_space(base, std::char_traits<char16_t>::length(base))) nssetcur(ns);
        char16_t asked[WSTREE_TEXTCAP * 4] = {};
        W* whole = nslookup16(answer, UW(n));
        const size_t victim = whole && symclass(whole) != NC_UNDEF ? n : firstvariable(answer, n);
        append(asked, sizeof asked / sizeof *asked, answer, victim);
        if (!victim || confirm(asked, u)) {
            ProtectedLocal text;
            char16_t copy[WSTREE_TEXTCAP * 4] = {};
            append(copy, sizeof copy / sizeof *copy, answer, n);
            protpush(&text, A(mkwstr(copy)));
            nswalk(&text.pocket, true, NSW_CREATE, 0);
            protdrop(&text);
            done = 1;
        }
        nspop();
    });
    if (en) {
        navigate_reporterror(en);
        return 1;   // refreshed after an error too
    }
    return done;
}
