// Display lines of editor and tracer windows, and the characters and colour
// classes of a line for the shell.
#include "editor/editdisp.h"
#include "editor/editoutline.h"

#include <algorithm>
#include <cstring>

#include "editor/editcursor.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "session/sesstext.h"
#include "state/thrquery.h"

namespace {

DisplayLine displayline;

// Background of an editor by edit-type row: normal, then read-only (either
// of the two low read-only bits).
constexpr uint8_t typeclasses[EDITTYPES][2] = {
    {0, 0},     {254, 248}, {236, 237}, {238, 239}, {240, 241}, {242, 243}, {244, 245}, {247, 248},
    {232, 233}, {254, 248}, {254, 248}, {254, 248}, {0, 0},     {248, 248}, {254, 248}, {254, 248},
};

// The line shown on visible row row from the top line, -1 past the end.
W rowline(W* ref, int32_t row) {
    if (row < 0) return -1;
    W r = row;
    return jedit_rowsfrom(ref, nullptr, &r);
}

bool intag(const EditObject* E, W line) {
    if (!E->tagsize) return false;
    W first = E->tagsize > 0 ? E->taganchor : E->taganchor + E->tagsize + 1;
    W last = E->tagsize > 0 ? E->taganchor + E->tagsize - 1 : E->taganchor;
    return first <= line && line <= last;
}

bool iscurrent(W* ref) {
    return jwm_table() && jwm.current >= 0 && jwm_record(jwm.current)[JR_ID] == editref_id(ref);
}

// The colour classes of characters from .. from+n-1 of a line whose colour
// vector is colours (0 for none): from the vector when colouring is on, else
// plain; positions the vector does not reach are plain.
void textcolours(W colours, bool on, uint8_t* out, UW from, UW n) {
    UW have = on && isref(colours) ? pocketcount(P(colours)) : 0;
    const auto* c = have ? static_cast<const uint8_t*>(pdata(P(colours))) : nullptr;
    for (UW i = 0; i < n; i++) out[i] = from + i < have ? c[from + i] : CC_PLAIN;
}

const char32_t* textchars(W text, UW* n) {
    *n = isref(text) ? pocketcount(P(text)) : 0;
    return *n ? static_cast<const char32_t*>(pdata(P(text))) : nullptr;
}

void fill(char32_t* chars, uint8_t* colours, int32_t n, uint8_t cls) {
    std::fill(chars, chars + n, U' ');
    std::memset(colours, cls, size_t(n));
}

// The characters of line and its colour vector (0 for none): the session's
// line for the session (in its own numbering, 0 the newest), else the text with the line buffer for the
// checked-out line.  False past the last line.
bool linesource(W* ref, int32_t line, const char32_t** t, UW* len, W* colourvec) {
    *colourvec = 0;
    if (eo(ref)->edittype == EDT_SESSION) {
        if (line < 0 || line >= sesscount()) return false;
        int64_t n;
        *t = sesslinechars(sessline(line), &n);
        *len = UW(n);
        return true;
    }
    if (line < 0 || line >= eo(ref)->linecount) return false;
    *t = textchars(jedit_linetext(ref, line), len);
    *colourvec = eline(ref, line)->colours;
    return true;
}

}  // namespace

bool jedit_colouron(W* ref, int32_t kind) {
    static constexpr int32_t bits[3] = {2, 4, 1};
    return kind >= 0 && kind <= 2 && (jwm.colouring & bits[kind]) && eo(ref)->colouring;
}

uint8_t jedit_bgclass(W* ref) {
    uint32_t t = uint32_t(eo(ref)->edittype);
    return typeclasses[edittype_row(t & (0 - t))][(eo(ref)->readonly & 3) != 0];
}

char32_t* jedit_digits(int32_t value, char32_t* out) {
    if (value >= 10) out = jedit_digits(value / 10, out);
    *out = U'0' + char32_t(value % 10);
    return out + 1;
}

int32_t jedit_composeline(W* ref, W text, const EditLine* el, char32_t* chars, uint8_t* colours, uint8_t*,
                          int32_t leftcol, int32_t line, int32_t fnline) {
    int32_t remaining = int32_t(std::clamp<W>(eo(ref)->cols, 0, DISP_MAX - 1)), n = 0;
    const int32_t right = int32_t(std::min<W>(gutter_rightwidth(ref), remaining));
    for (const GutterColumn* c = guttercolumns; c->id; c++) {
        int32_t w;
        if (c->id == GC_TEXT) {
            w = std::max(remaining - right, 0);
            UW len;
            const char32_t* t = textchars(text, &len);
            UW from = UW(std::max(leftcol, 0)), shown = from < len ? std::min(len - from, UW(w)) : 0;
            if (shown) std::copy(t + from, t + from + shown, chars + n);
            textcolours(el->colours, jedit_colouron(ref, edit_kind(ref)), colours + n, from, shown);
            fill(chars + n + shown, colours + n + shown, w - int32_t(shown), CC_NOTEXT);
        } else {
            w = int32_t(std::min<W>(gutter_colwidth(ref, c), remaining));
            if (w <= 0) continue;
            fill(chars + n, colours + n, w, c->colour);
            const int32_t number = c->id == GC_LINENUMBERS ? line : c->id == GC_FNLINENUMBERS ? fnline : -1;
            if (number >= 0) {
                char32_t digits[16] = {U'['};
                char32_t* end = jedit_digits(number, digits + 1);
                *end++ = U']';
                std::copy(digits, digits + std::min<ptrdiff_t>(end - digits, w), chars + n);
            }
        }
        n += w;
        remaining -= w;
    }
    chars[n] = U' ';
    colours[n] = n ? colours[n - 1] : CC_NOTEXT;
    return n + 1;
}

const DisplayLine* jedit_displayline(W* ref, int32_t row, int32_t kind, int32_t width) {
    DisplayLine& d = displayline;
    EditObject* E = eo(ref);
    const W line = rowline(ref, row);
    width = int32_t(std::clamp<W>(std::max<W>(width, E->cols), 0, DISP_MAX));
    std::memset(d.flags, 0, sizeof d.flags);
    // A tagged line keeps its class even outside the member a script tracer shows.
    const bool outside = E->memberfirst && line >= 0 && (line < E->memberfirst || line >= E->memberfirst + E->membercount);
    if (line >= 0 && intag(E, line)) d.bgclass = BG_TAGGED;
    else if (kind == JK_TRACER) d.bgclass = !outside && thr_winsusp(editref_id(ref)) ? BG_STOPPED : BG_RUNNING;
    else d.bgclass = jedit_bgclass(ref);
    if (line < 0) {
        fill(d.chars, d.colours, width, CC_NOTEXT);
        d.count = width;
        return &d;
    }
    const int32_t fnline = int32_t(jedit_fnline(ref, line));
    W text = kind == JK_EDITOR && iscurrent(ref) ? jedit_linetext(ref, line) : eline(ref, line)->text;
    d.count = jedit_composeline(ref, text, eline(ref, line), d.chars, d.colours, d.flags, int32_t(eo(ref)->leftcol),
                                int32_t(line), fnline);
    return &d;
}

int32_t jedit_linechars(W* ref, int32_t line, char32_t* chars, uint8_t* colours, int32_t from, int32_t to) {
    const char32_t* t;
    UW len;
    W colourvec;
    if (!linesource(ref, line, &t, &len, &colourvec)) return 0;
    to = int32_t(std::clamp<W>(to, 0, W(len)));
    from = std::clamp(from, 0, to);
    if (chars) std::copy(t + from, t + to, chars);
    if (colours) textcolours(colourvec, jedit_colouron(ref, edit_kind(ref)), colours, UW(from), UW(to - from));
    return to - from;
}

int32_t jedit_linetextbyid(int32_t id, int32_t line, char32_t* chars, int32_t max) {
    const int32_t index = jwm_indexbyid(id);
    if (index < 0) return -1;
    // Nothing below allocates, so the reference needs no protection.
    W r = 0;
    editref_set(&r, index);
    const char32_t* t;
    UW len = 0;
    W colourvec;
    if (isref(r) && linesource(&r, line, &t, &len, &colourvec) && chars)
        std::copy(t, t + std::min(len, UW(std::max(max, 0))), chars);
    edit_release(&r);
    return int32_t(len);
}
