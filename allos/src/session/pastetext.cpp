// Lines to paste held outside the workspace.
#include "session/pastetext.h"

#include <cstdlib>

#include "format/utf.h"
#include "memory/memory.h"
#include "sysfns/quadavu.h"

void pastestore_release(PasteStore* s) {
    std::free(s->chars);
    std::free(s->text);
    std::free(s->length);
    *s = {};
}

bool pastestore_alloc(PasteStore* s, int64_t lines, int64_t total) {
    pastestore_release(s);
    s->chars = static_cast<char32_t*>(std::malloc(size_t(total + 1) * sizeof(char32_t)));
    s->text = static_cast<const char32_t**>(std::malloc(size_t(lines + 1) * sizeof(char32_t*)));
    s->length = static_cast<int64_t*>(std::malloc(size_t(lines + 1) * sizeof(int64_t)));
    if (s->chars && s->text && s->length) return true;
    pastestore_release(s);
    return false;
}

bool pastestore_lines(const PasteStore* s, SessPasteLines* out) {
    if (s->count == 0) return false;
    *out = {s->text, s->length, s->count, s->block};
    return true;
}

namespace {

// Text of n units cut into lines; next(text, i, n, &used) gives the character
// at unit i and the units it takes.  Every unit makes at most one character,
// so n characters are room enough.
template <class U, class Next>
bool cutlines(PasteStore* s, const U* text, size_t n, Next next) {
    size_t end = 0;
    while (end < n && text[end]) end++;
    pastestore_release(s);
    if (end == 0) return true;
    int64_t lines = 1;
    for (size_t i = 0; i < end; i++)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == end || text[i + 1] != '\n'))) lines++;
    if (!pastestore_alloc(s, lines, int64_t(end))) return false;
    char32_t* at = s->chars;
    s->text[0] = at;
    for (size_t i = 0; i < end;) {
        if (text[i] == '\r' || text[i] == '\n') {
            i += text[i] == '\r' && i + 1 < end && text[i + 1] == '\n' ? 2 : 1;
            s->length[s->count] = at - s->text[s->count];
            s->text[++s->count] = at;
            continue;
        }
        size_t used = 1;
        *at++ = next(text, i, end, &used);
        i += used;
    }
    s->length[s->count] = at - s->text[s->count];
    s->count++;
    return true;
}

}  // namespace

bool pastestore_text16(PasteStore* s, const char16_t* text, size_t units) {
    return cutlines(s, text, units, [](const char16_t* t, size_t i, size_t e, size_t* used) {
        UW u;
        char32_t c = char32_t(joinpair(t, UW(i), UW(e), &u));
        *used = size_t(u);
        return c;
    });
}

bool pastestore_text8(PasteStore* s, const uint8_t* text, size_t bytes, const uint32_t* map) {
    return cutlines(s, text, bytes, [map](const uint8_t* t, size_t i, size_t, size_t*) { return char32_t(map[t[i]]); });
}

bool pastestore_rows(PasteStore* s, W* chars) {
    UW n = pocketcount(chars);
    UW cols = prank(chars) == 0 ? 1 : pshape(chars)[prank(chars) - 1];
    UW rows = cols ? n / cols : (prank(chars) == 2 ? pshape(chars)[0] : 1);
    if (!pastestore_alloc(s, int64_t(rows), int64_t(n))) return false;
    for (UW r = 0; r < rows; r++) {
        char32_t* at = s->chars + r * cols;
        for (UW c = 0; c < cols; c++) at[c] = char32_t(charat(chars, r * cols + c));
        s->text[r] = at;
        s->length[r] = int64_t(cols);
    }
    s->count = int64_t(rows);
    return true;
}

void pastetext_ansimap(uint32_t map[256]) {
    if (avu_inforce()) {
        const AvuSnapshot* now = avustack(AVU_PUSH);
        for (int i = 0; i < 256; i++) map[i] = now->codes[i];
        avustack(AVU_POP);
        return;
    }
    for (int i = 0; i < 256; i++) map[i] = avu_default[i];
}
