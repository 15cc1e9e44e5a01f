// Which resource a named bitmap is.
#include "graphics/namedbitmaps.h"

namespace {

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool sameword(const char16_t* a, const char16_t* b) {
    for (; *a && *b; a++, b++)
        if (upper(*a) != upper(*b)) return false;
    return *a == *b;
}

// base, an underscore and size into out: false when it does not fit.
bool variantname(const char16_t* base, int size, char16_t* out, size_t cap) {
    char16_t digits[12];
    int nd = 0;
    for (int v = size; v || !nd; v /= 10) digits[nd++] = char16_t(u'0' + v % 10);
    size_t k = 0;
    for (; base[k]; k++) {
        if (k + 1 >= cap) return false;
        out[k] = base[k];
    }
    if (k + 2 + size_t(nd) > cap) return false;
    out[k++] = u'_';
    while (nd) out[k++] = digits[--nd];
    out[k] = 0;
    return true;
}

}  // namespace

const char16_t* themebitmapname(const char16_t* name, bool themesok) {
    struct Theme {
        const char16_t* name;
        const char16_t* themed;
        bool always;
    };
    static constexpr Theme themes[] = {
        {u"TB_NORMAL", u"SESSION_TOOLBAR_THEME", false}, {u"TB_HOT", u"SESSION_TOOLBAR_THEME", false},
        {u"TB_INACTIVE", u"SESSION_TOOLBAR_THEME", false}, {u"BM_TRACE", u"TRACE_TOOLBAR_THEME", false},
        {u"CLASSES", u"CLASSES_THEME", true}, {u"EXPLORER", u"EXPLORER_THEME", true},
    };
    for (const Theme& t : themes)
        if (sameword(name, t.name) && (t.always || themesok)) return t.themed;
    return name;
}

int namedbitmap_variant(const char16_t* base, int wanted, bool (*exists)(const char16_t* name, void* ctx), void* ctx,
                        char16_t* out, size_t cap) {
    if (variantname(base, wanted, out, cap) && exists(out, ctx)) return wanted;
    for (int size = 128; size >= 16; size -= 4)
        if (variantname(base, size, out, cap) && exists(out, ctx)) return size;
    if (cap) out[0] = 0;
    return 0;
}
