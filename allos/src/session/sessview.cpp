// The session's view and the window services on its text record.
#include "session/sessview.h"

#include <algorithm>
#include <cstring>

#include "editor/editcursor.h"
#include "editor/jwm.h"
#include "exec/aplio.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/sesstext.h"
#include "session/xlt.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "sysfns/quadvar.h"

int32_t sesshbarrows;

namespace {

int64_t rows() { return sessrows; }

void invalidate() {
    if (sesssvc.invalidate) sesssvc.invalidate();
}

// The line index a screen row shows (may lie outside the log).
int64_t rowindex(int64_t row) { return rows() + sesstext()->origin - 1 - row; }

uint8_t sameclass(uint8_t c) { return c; }

// The ring's neighbours: lines in turn are walked along it, not found by
// index one by one (each a walk of its own).
SessionLine* older(const SessionLine* l) { return reinterpret_cast<SessionLine*>(l->next); }
SessionLine* newer(const SessionLine* l) { return reinterpret_cast<SessionLine*>(l->prev); }

// Line index as shown, its log line l at hand.
const char32_t* shownline(int64_t index, const SessionLine* l, int64_t* n) {
    if ((sesseditactive && sesstext()->current == index) || sesseditof(index)) return sessshowntext(index, n);
    return sesslinechars(l, n);
}

}  // namespace

uint8_t (*sesscolourclass)(uint8_t) = sameclass;

int32_t* sesslinestate(int64_t index) {
    SessionText* t = sesstext();
    if (sesseditactive && t && t->current == index) return sesseditstate();
    EditedLine* e = sesseditof(index);
    return e && e->state ? static_cast<int32_t*>(pdata(P(e->state))) : nullptr;
}

void sessscrolltocursor() {
    SessionText* t = sesstext();
    int64_t h = rows(), n = t->count;
    // the editors' rule, rows counted from the top of the log
    int64_t top = jedit_scrollpos(W(n - t->origin - h), W(n - t->current - 1), W(h), W(n), 0);
    sesssetorigin(n - h - top);
}

void sessshowcursor(int scroll) {
    SessionText* t = sesstext();
    if (!t) return;
    int64_t row = rows() + t->origin - t->current - 1;
    if (scroll && (row < 0 || row >= rows())) {
        sessscrolltocursor();
        row = rows() + t->origin - t->current - 1;
    }
    jwm_setcaret(0, int32_t(row), int32_t(t->column - t->leftcol));
}

bool sessinputcaret(int32_t* row, int32_t* col) {
    SessionText* t = sesstext();
    const int32_t* s = t && sesseditactive ? sesseditstate() : nullptr;
    if (!s) return false;
    *row = int32_t(rows() + t->origin - t->current - 1);
    *col = int32_t(s[LE_CURSOR] - s[LE_OFFSET] - t->leftcol);
    return true;
}

void sesssetorigin(int64_t o) {
    SessionText* t = sesstext();
    if (o < 0) o = std::max(o, 1 - rows());
    o = std::min(o, t->count - rows());
    if (o != t->origin) {
        t->dirty = 1;
        invalidate();
    }
    t->origin = o;
}

int sessvscroll(int kind, int64_t amount) {
    SessionText* t = sesstext();
    int64_t o = t->origin, h = rows();
    switch (kind) {
    case 0: o += amount < 0 ? 1 : -1; break;
    case 1: o += amount < 0 ? h - 1 : 1 - h; break;
    case 2: o = amount == 0 ? t->count - h : 0; break;
    case 3: o = t->count - h - amount + 1; break;
    default: break;
    }
    sesssetorigin(o);
    sessshowcursor(0);
    return 0;
}

int64_t jwm_sessionline(int32_t extra) {
    SessionText* t = sesstext();
    if (!t || !t->count) return 0;
    int64_t span = rows() + extra;
    // the newest line in view (the rows under the bar counted), not past the
    // newest line; from it over as many older lines as the view has rows
    int64_t newest = std::max<int64_t>(rowindex(span - 1), 0);
    int64_t oldest = std::min(newest + span - 1, t->count - 1);
    int64_t longest = 0;
    SessionLine* line = sessline(newest);
    for (int64_t i = newest; i <= oldest && line; i++, line = older(line)) {
        int64_t n;
        shownline(i, line, &n);
        longest = std::max(longest, n);
    }
    return longest;
}

int sesshscroll(int kind, int64_t amount) {
    SessionText* t = sesstext();
    int64_t l = t->leftcol, w = sesscols;
    switch (kind) {
    case 0: l += amount < 0 ? -1 : 1; break;
    case 1: l += amount < 0 ? -(w / 4) : w / 4; break;
    case 2: l = amount == 0 ? INT64_MAX : 0; break;
    case 3: l = amount; break;
    default: break;
    }
    // no further than the longest line shown, the rows under the bar counted
    l = std::clamp<int64_t>(l, 0, jwm_sessionline(sesshbarrows));
    bool changed = l != t->leftcol;
    if (changed) {
        t->leftcol = l;
        t->dirty = 1;
        invalidate();
    }
    sessshowcursor(0);
    return changed;
}

void sessresize(int32_t newrows, int32_t newcols) {
    SessionText* t = sesstext();
    int64_t h = sessrows;
    bool widthchanged = newcols != sesscols;
    sessrows = newrows;
    sesscols = newcols;
    if (t && t->count) {
        int64_t o = t->origin, g = o + h - newrows;
        if (o < 0) t->origin = std::min<int64_t>(g, 0);
        else if (newrows >= t->count) t->origin = t->count - newrows;
        else if (newrows > h && newrows + o >= t->count) t->origin = std::max<int64_t>(g, 0);
        sessshowcursor(0);
    }
    if (widthchanged && setting_int(u"auto_pw", 0)) sesssetpw(std::clamp(newcols, 42, 32767));
}

void sessgotocell(int64_t row, int64_t col) {
    SessionText* t = sesstext();
    if (!t || rows() < 1 || sesscols < 1) return;
    int64_t oldest = rows() + t->origin - t->count;   // the oldest line's screen row
    row = std::min(row, rows() - 1);
    if (row < oldest - 1) row = oldest;
    col = std::clamp<int64_t>(col, 0, sesscols - 1);
    int64_t caretrow = rows() + t->origin - t->current - 1;
    if (row == caretrow && sesseditactive) {
        int32_t* s = sesseditstate();
        s[LE_CURSOR] = int32_t(t->leftcol + s[LE_OFFSET] + col);
    } else if (rowindex(row) < 0) {
        t->column = col;
    } else {
        sessmovecursor(caretrow - row, col - (t->column - t->leftcol));
    }
    sessshowcursor(0);
}

void sesssetcursor(int64_t row, int64_t col) {
    if (sesseditactive) sessendedit();
    sessgotocell(row, col);
}

void sessmovecursor(int64_t drows, int64_t dcols) {
    SessionText* t = sesstext();
    if (drows) {
        if (sesseditactive) sessendedit();
        t->current = std::clamp<int64_t>(t->current + drows, 0, t->count - 1);
    } else if (sesseditactive) {
        int32_t* s = sesseditstate();
        s[LE_CURSOR] = int32_t(std::max<int64_t>(s[LE_CURSOR] + dcols, 0));
        return;
    }
    t->column = std::max<int64_t>(t->column + dcols, 0);
    t->dirty = 1;
    sessshowcursor(1);
}

int64_t sessrowcol(int64_t row) {
    SessionText* t = sesstext();
    int32_t* s = sesslinestate(rowindex(row));
    return t->leftcol + (s ? s[LE_OFFSET] : 0);
}

const char32_t* sessshowntext(int64_t index, int64_t* n) {
    *n = 0;
    SessionText* t = sesstext();
    if (!t || index < 0 || index >= t->count) return nullptr;
    if (sesseditactive && t->current == index) return sesseditbuf(n);
    if (EditedLine* e = sesseditof(index)) {
        if (!e->chars) return nullptr;
        W* c = P(e->chars);
        *n = int64_t(pshape(c)[0]);
        return static_cast<const char32_t*>(pdata(c));
    }
    SessionLine* l = sessline(index);
    return l ? sesslinechars(l, n) : nullptr;
}

int64_t sesslinetext(int64_t row, char32_t* buffer, int64_t from, int64_t max) {
    SessionText* t = sesstext();
    int64_t n;
    const char32_t* s = t ? sessshowntext(t->count - 1 - row, &n) : nullptr;
    if (!s || from < 0 || from >= n || max <= 0) return 0;
    int64_t k = std::min(n - from, max);
    if (buffer) std::memcpy(buffer, s + from, size_t(k) * sizeof(char32_t));
    return k;
}

int64_t sesslinelen(int64_t row) {
    int64_t n;
    sesslineat(row, &n);
    return n;
}

const char32_t* sesslineat(int64_t row, int64_t* n) {
    SessionText* t = sesstext();
    *n = 0;
    return t ? sessshowntext(t->count - 1 - row, n) : nullptr;
}

const char32_t* sesslinebyindex(int64_t index, int64_t* n) { return sessshowntext(index, n); }

const SessPaint* sessrowpaint(int64_t row, int64_t start, int64_t width) {
    static SessPaint paint;
    width = std::clamp<int64_t>(width, 0, PAINTMAX);
    paint.width = width;
    paint.syntax = false;
    int64_t index = rowindex(row), n = 0;
    const char32_t* s = sessshowntext(index, &n);
    int32_t* st = sesslinestate(index);
    int64_t at = std::max<int64_t>(sesstext()->leftcol + start + (st ? st[LE_OFFSET] : 0), 0);
    int64_t k = s && at < n ? std::min(n - at, width) : 0;
    if (k) std::memcpy(paint.chars, s + at, size_t(k) * sizeof(char32_t));
    std::fill(paint.chars + k, paint.chars + width, U' ');
    uint8_t plain = st && !st[LE_UNCHANGED] ? COL_CHANGED : COL_NORMAL;
    // syntax colours: the line's colour bytes (its edited copy's while edited)
    W colours = 0;
    if (EditedLine* e = sesseditof(index)) colours = e->colours;
    else if (SessionLine* l = index >= 0 ? sessline(index) : nullptr) colours = l->colours;
    if (!colours || !pshape(P(colours))[0]) {
        std::fill(paint.attr, paint.attr + width, plain);
        return &paint;
    }
    paint.syntax = true;
    W* c = P(colours);
    auto bytes = static_cast<const uint8_t*>(pdata(c));
    int64_t nb = int64_t(pshape(c)[0]);
    int64_t kb = at < nb ? std::min(nb - at, width) : 0;
    for (int64_t i = 0; i < kb; i++) paint.attr[i] = sesscolourclass(bytes[at + i]);
    uint8_t last = bytes[nb - 1];
    uint8_t rest = last == 1 || last == 2 || last == 58 ? sesscolourclass(last) : COL_NORMAL;
    std::fill(paint.attr + kb, paint.attr + width, rest);
    return &paint;
}

W* sesslogvector(int64_t n) {
    SessionText* t = sesstext();
    int64_t count = t ? t->count : 0;
    ProtectedLocal held;
    if (!t) {
        protpush(&held, A(mkstr8("", 0)));
        return vecofheld(&held, 1);
    }
    int64_t k = n < 0 || n >= count ? count : n;
    if (!k) {
        protpush(&held, A(mkstr8("", 0)));
        return vecofheld(&held, 0);
    }
    protpush(&held, A(getarray(ET_NESTED, 1, UW(k))));
    // oldest first: item i is line k - 1 - i; a workspace allocation moves
    // nothing of the session's spaces
    SessionLine* l = sessline(k - 1);
    for (int64_t i = 0; i < k; i++, l = newer(l)) {
        int64_t len;
        const char32_t* s = shownline(k - 1 - i, l, &len);
        W* item = len ? getarray(ET_WCHAR32, 1, UW(len)) : mkstr8("", 0);
        if (len) std::memcpy(pdata(item), s, size_t(len) * sizeof(char32_t));
        static_cast<W*>(pdata(P(held.pocket)))[i] = A(item);
    }
    W* v = P(held.pocket);
    held.pocket = 0;
    protdrop(&held);
    return v;
}

bool sesshaslines() {
    SessionText* t = sesstext();
    return t && t->count > 0;
}

int64_t sesssincestart() {
    int64_t count = sesscount();
    SessionLine* l = sessline(0);
    for (int64_t i = 0; i < count; i++, l = older(l))
        if (l->flags & SLF_FIRST) return i;
    return count - 1;
}

void sesssetpw(int64_t n) {
    // the right register waits aside while it carries the new width
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
    reg(REG_RIGHT).pocket = A(mkint64(n));
    quadvarassign(SV_QPW);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

// ---- tokens at a position ---------------------------------------------------------------

namespace {

int64_t nameend(const char32_t* s, int64_t n, int64_t at) {
    if (!isnamechar(s[at], 0)) return at + 1;
    while (at < n && isnamechar(s[at], 0)) at++;
    return at;
}

}  // namespace

int64_t (*sesswordend)(const char32_t*, int64_t, int64_t) = nameend;

bool sesstokenat(int64_t index, int64_t col, int64_t* start, int64_t* len) {
    int64_t n;
    const char32_t* s = sessshowntext(index, &n);
    if (col < 0 || n < col) return false;
    for (int64_t at = 0; at < n;) {
        int64_t end = std::max(sesswordend(s, n, at), at + 1);
        if (col < end) {
            *start = at;
            *len = end - at;
            return true;
        }
        at = end;
    }
    *start = col;
    *len = col < n ? 1 : 0;
    return true;
}

W* sesstokenatrow(int64_t col, int64_t row) {
    int64_t index = sesscount() - 1 - row, start, len;
    if (!sesstokenat(index, col, &start, &len)) return nullptr;
    W* v = getarray(ET_WCHAR32, 1, UW(len));
    int64_t n;
    // the text again: the allocation moves nothing of the session's spaces
    const char32_t* s = sessshowntext(index, &n);
    if (len) std::memcpy(pdata(v), s + start, size_t(len) * sizeof(char32_t));
    return v;
}

void sesscursortoken(SessCursorToken* out) {
    SessionText* t = sesstext();
    int64_t col = t->column, row = t->count - 1 - t->current;
    out->col = col;
    out->row = row;
    out->token = 0;
    out->object = 0;
    ProtectedLocal tok;
    protpush(&tok, A(sesstokenatrow(col > 0 ? col - 1 : col, row)));
    W* name = getarray(ET_WCHAR16, 1, 3);
    std::memcpy(pdata(name), u"⎕SE", 3 * sizeof(char16_t));
    out->object = A(name);
    out->token = tok.pocket;
    tok.pocket = 0;
    protdrop(&tok);
}

void sessredrawlast() {
    SessionText* t = sesstext();
    if (!t || charoutput != sessoutchar || !sesssvc.repaintrow) return;
    sesssvc.repaintrow(rows() + t->origin - 1);
}
