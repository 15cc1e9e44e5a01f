// SelText lines and places to and from offsets into a field's text.
#include "controls/seltext.h"

namespace {

// The line end at i of t (len units): how many units it takes, 0 for none.
uint64_t eolat(const char16_t* t, uint64_t len, uint64_t i) {
    if (t[i] == u'\n') return 1;
    if (t[i] != u'\r') return 0;
    return i + 1 < len && t[i + 1] == u'\n' ? 2 : 1;
}

}  // namespace

SelPlace seltext_place(const char16_t* t, uint64_t len, int64_t at, int eolw) {
    SelPlace p{1, 1};
    int64_t offset = 0, start = 0;   // offsets in the control's units
    for (uint64_t i = 0; i < len && offset < at;) {
        uint64_t e = eolat(t, len, i);
        if (!e) {
            offset++;
            i++;
            continue;
        }
        if (offset + eolw > at) break;   // inside a line end: the end of its line
        offset += eolw;
        i += e;
        start = offset;
        p.line++;
    }
    p.place = 1 + offset - start;
    return p;
}

int64_t seltext_offset(const char16_t* t, uint64_t len, int64_t l, int64_t c, int eolw) {
    if (l < 1) l = 1;
    if (c < 1) c = 1;
    // to the start of line l, or of the last line
    int64_t offset = 0;
    uint64_t i = 0;
    for (int64_t line = 1; line < l; line++) {
        uint64_t j = i;
        while (j < len && !eolat(t, len, j)) j++;
        if (j == len) break;
        offset += int64_t(j - i) + eolw;
        i = j + eolat(t, len, j);
    }
    // then along it by c - 1 characters, stopping after its line end
    for (int64_t k = 1; k < c && i < len; k++) {
        uint64_t e = eolat(t, len, i);
        if (e) return offset + eolw;
        offset++;
        i++;
    }
    return offset;
}
