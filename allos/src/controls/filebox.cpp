// A FileBox's values to and from the system's file dialog.
#include "controls/filebox.h"

#include <cstdint>

#include "controls/textpropop.h"
#include "format/utf.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool chars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
// An item of Filters that is text itself is a filter of one text.
bool onetext(W* v) { return chars(v) && prank(v) <= 1; }

// The texts of a filter, in the order the dialog lists them: description, then pattern.
void filtertexts(W* filter, W* out[2]) {
    if (onetext(filter)) {
        out[0] = out[1] = filter;
        return;
    }
    UW n = pocketcount(filter);
    out[1] = P(itemsof(filter)[0]);
    out[0] = n > 1 ? P(itemsof(filter)[1]) : out[1];
}

// Text v as UTF-16 at out (when not null; at most cap - 1 units, a pair
// never split), then a 0: the units it takes.
size_t puttext(W* v, char16_t* out, size_t cap = SIZE_MAX) {
    size_t k = 0;
    for (UW i = 0; i < pocketcount(v); i++) {
        char32_t c = gui_charat(v, i);
        size_t units = c > 0xFFFF ? 2 : 1;
        if (k + units >= cap) break;
        if (out && units == 2) out[k] = char16_t(0xD800 + ((c - 0x10000) >> 10)), out[k + 1] = char16_t(0xDC00 + (c & 0x3FF));
        else if (out) out[k] = char16_t(c);
        k += units;
    }
    if (out) out[k] = 0;
    return k + 1;
}

// A new character vector of the count units at s.
W text(const char16_t* s, size_t count) {
    W* v = fromwide(s, nullptr, 0, UW(count), 0);
    squeeze_array(v);
    return A(v);
}

}  // namespace

void filterscheck(W* v) {
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (chars(v)) return;
    if (pkind(v) != PK_NESTED) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < pocketcount(v); i++) {
        W* f = P(itemsof(v)[i]);
        if (prank(f) > 1) APLERR(ERR_RANK);
        if (onetext(f)) continue;
        if (pkind(f) != PK_NESTED) APLERR(ERR_DOMAIN);
        if (pocketcount(f) > 2) APLERR(ERR_LENGTH);
        for (UW j = 0; j < pocketcount(f); j++)
            if (!chars(P(itemsof(f)[j]))) APLERR(ERR_DOMAIN);
    }
}

size_t filterstring(W v, char16_t* out) {
    static const char16_t all[] = u"All Files (*.*)\0*.*\0";
    size_t k = 0;
    if (!isref(v) || pocketcount(P(v)) == 0) {
        for (; k < sizeof all / sizeof all[0]; k++)
            if (out) out[k] = all[k];
        return k;
    }
    W* f = P(v);
    UW n = chars(f) ? 1 : pocketcount(f);
    for (UW i = 0; i < n; i++) {
        W* t[2];
        filtertexts(chars(f) ? f : P(itemsof(f)[i]), t);
        for (W* s : t) k += puttext(s, out ? out + k : nullptr);
    }
    if (out) out[k] = 0;
    return k + 1;
}

void filebox_text(W v, char16_t* out, size_t cap) {
    out[0] = 0;
    W* t = isref(v) ? P(v) : nullptr;
    if (t && pkind(t) == PK_NESTED && pocketcount(t)) t = P(itemsof(t)[0]);
    if (t && chars(t)) puttext(t, out, cap);
}

void filebox_startdir(char16_t* dir) {
    size_t n = 0;
    while (dir[n]) n++;
    if (n >= 2 && dir[n - 1] == u'\\' && dir[n - 2] == u'\\') dir[--n] = 0;
    if (n >= 1 && dir[n - 1] == u'\\' && !(n >= 2 && dir[n - 2] == u':')) dir[--n] = 0;
}

void filebox_store(int32_t n, char16_t* buf, size_t len, unsigned offset, bool multi) {
    size_t dirlen = 0, name = 0;
    if (multi && offset >= 1 && offset < len && buf[offset - 1] == 0) {
        // several names after their folder: the folder gets its backslash
        // (a drive root has its own)
        if (offset >= 2 && buf[offset - 2] == u'\\') {
            dirlen = offset - 1;
        } else {
            buf[offset - 1] = u'\\';
            dirlen = offset;
        }
        name = offset;
    } else {
        // one full path: its folder ends at its last backslash
        for (size_t i = 0; i < len && buf[i]; i++)
            if (buf[i] == u'\\') dirlen = i + 1;
        name = dirlen;
    }
    auto end = [&](size_t i) {
        while (i < len && buf[i]) i++;
        return i;
    };
    W dir = text(buf, dirlen);
    putword(guiobj_at(n)[GO_SLOT + 1], dir);
    if (!multi) {
        W file = text(buf + name, end(name) - name);
        putword(guiobj_at(n)[GO_SLOT + 3], file);
        return;
    }
    // the names, each 0-ended, up to the empty one
    size_t count = 0;
    for (size_t i = name; i < len && buf[i]; i = end(i) + 1) count++;
    size_t at = name;
    W files = itemvector(UW(count), [&](UW) {
        size_t e = end(at);
        W t = text(buf + at, e - at);
        at = e + 1;
        return t;
    });
    putword(guiobj_at(n)[GO_SLOT + 3], files);
}
