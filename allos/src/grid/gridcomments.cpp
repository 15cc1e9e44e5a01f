// The comment list of a Grid and its records.
#include "grid/gridcomments.h"

#include <algorithm>
#include <cmath>

#include "controls/textprop.h"
#include "grid/gridmodel.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr W INFOBK = W(uint8_t(~24));   // the system colour COLOR_INFOBK as a colour cell

// The word that holds the list's head: valid until the next allocation.
W* headword(int32_t n) {
    W* o = grid_obj(n);
    return grid_hasslot(o, GSL_COMMENTS) ? &o[GSL_COMMENTS] : nullptr;
}

W* recordin(W w) { return isref(w) ? P(w) : nullptr; }

// The word that refers to the record of (col, row), null for none.
W* linkto(int32_t n, int64_t col, int64_t row) {
    W* w = headword(n);
    while (w && isref(*w)) {
        W* r = P(*w);
        if (int32_t(r[CMW_COL]) == col && int32_t(r[CMW_ROW]) == row) return w;
        w = &r[CMW_NEXT];
    }
    return nullptr;
}

// The record that *link refers to taken out of the list: its reference,
// which the caller now holds (its next word cleared).
W unlink(W* link) {
    W r = *link;
    *link = P(r)[CMW_NEXT];
    P(r)[CMW_NEXT] = 0;
    return r;
}

int32_t ioed(int64_t line) { return int32_t(line < 0 ? line : line + curio()); }

// The line of a record on an axis: its row (rows set) or column.
int64_t lineof(W* r, bool rows) { return int32_t(r[rows ? CMW_ROW : CMW_COL]); }

// The note of (col, row) closed when it is open (a repaint on the way may
// move the records).
void closenote(int32_t n, int64_t col, int64_t row) {
    W* r = comment_find(n, col, row);
    if (r && r[CMW_WINDOW] && gridnotes.close) gridnotes.close(n, col, row);
}

void markcell(int32_t n, int64_t col, int64_t row) {
    if (gridnotes.mark) gridnotes.mark(n, col, row);
}

}  // namespace

GridNoteOps gridnotes;
int comment_bulk;

W* comment_find(int32_t n, int64_t col, int64_t row) {
    W* w = linkto(n, col, row);
    return w ? P(*w) : nullptr;
}

W* grid_addcomment(int32_t n, int64_t col, int64_t row, int32_t width, int32_t height, W* text) {
    W* r = comment_find(n, col, row);
    if (!r) {
        ProtectedLocal made;
        protpush(&made, A(si_newframe(SUB_GRIDCOMMENT, 13, 2)));
        r = P(made.pocket);
        r[CMW_COL] = W(int32_t(col));
        r[CMW_ROW] = W(int32_t(row));
        r[CMW_XOFF] = 20;
        r[CMW_YOFF] = W(row == 0 ? 2 : -20);
        r[CMW_BCOL] = INFOBK;
        r[CMW_FLAGS] = CMF_SHADOW;
        W* head = headword(n);
        if (!head) {
            protdrop(&made);
            return nullptr;
        }
        r[CMW_NEXT] = *head;
        *head = made.pocket;
        made.pocket = 0;
        protdrop(&made);
    }
    ProtectedLocal t;
    protpush(&t, text && isref(*text) ? si_ref(*text) : A(mkstr8("", 0)));
    r = comment_find(n, col, row);
    si_drop(&r[CMW_TEXT]);
    si_drop(&r[CMW_DISPLAY]);
    r[CMW_TEXT] = t.pocket;
    t.pocket = 0;
    protdrop(&t);
    r[CMW_WIDTH] = W(width >= 0 ? width : COMMENT_WIDTH);
    r[CMW_HEIGHT] = W(height >= 0 ? height : COMMENT_HEIGHT);
    r[CMW_FLAGS] &= ~CMF_TEMP;
    if (r[CMW_WINDOW]) {
        comment_prepare(n, col, row, nullptr);
        if (gridnotes.refresh) gridnotes.refresh(n, col, row);
    }
    return comment_find(n, col, row);
}

void grid_delcomment(int32_t n, int64_t col, int64_t row) {
    closenote(n, col, row);
    if (W* w = linkto(n, col, row)) {
        W r = unlink(w);
        _relpref(&r);
        markcell(n, col, row);
    }
}

void grid_delallcomments(int32_t n) {
    comment_bulk++;
    comment_foreach(
        n,
        [](int32_t g, W* r, void*) {
            int64_t col = int32_t(r[CMW_COL]), row = int32_t(r[CMW_ROW]);
            closenote(g, col, row);
            markcell(g, col, row);
            return false;
        },
        nullptr);
    comment_bulk--;
    if (W* head = headword(n); head && isref(*head)) _relpref(head);
    if (gridnotes.update) gridnotes.update(n);
}

void comment_prepare(int32_t n, int64_t col, int64_t row, W* source) {
    W* r = comment_find(n, col, row);
    if (!r || isref(r[CMW_DISPLAY])) return;
    ProtectedLocal from;
    protpush(&from, si_ref(source && isref(*source) ? *source : r[CMW_TEXT]));
    ProtectedLocal made;
    protpush(&made);
    // a text of the wrong kind signals: the note then shows none
    if (isref(from.pocket) && guarded([&] {
            UW len = 0;
            made.pocket = A(guitextvector(P(from.pocket), &len));
        }))
        if (W* found = comment_find(n, col, row)) {
            found[CMW_DISPLAY] = made.pocket;
            made.pocket = 0;
        }
    protdrop(&made);
    protdrop(&from);
}

void grid_showcomment(int32_t n, int64_t col, int64_t row, bool transient, int32_t width, int32_t height, W* text) {
    W* r = comment_find(n, col, row);
    if (!r) return;
    r[CMW_FLAGS] = transient ? r[CMW_FLAGS] | CMF_TRANSIENT : r[CMW_FLAGS] & ~CMF_TRANSIENT;
    if (!(r[CMW_FLAGS] & CMF_TEMP)) {
        r[CMW_SAVEDW] = r[CMW_WIDTH];
        r[CMW_SAVEDH] = r[CMW_HEIGHT];
    }
    bool given = text && isref(*text) && pocketcount(P(*text));
    if (given) {
        r[CMW_FLAGS] |= CMF_TEMP;
        si_drop(&r[CMW_DISPLAY]);
    }
    if (width >= 0 || height >= 0) {
        r[CMW_FLAGS] |= CMF_TEMP;
        if (width >= 0) r[CMW_WIDTH] = W(width);
        if (height >= 0) r[CMW_HEIGHT] = W(height);
    }
    comment_prepare(n, col, row, given ? text : nullptr);
    r = comment_find(n, col, row);
    if (r[CMW_WINDOW]) {
        if (gridnotes.refresh) gridnotes.refresh(n, col, row);
    } else if (gridnotes.open) {
        gridnotes.open(n, col, row);
    }
}

void grid_hidecomment(int32_t n, int64_t col, int64_t row) {
    W* r = comment_find(n, col, row);
    if (!r || !r[CMW_WINDOW]) return;
    closenote(n, col, row);
    r = comment_find(n, col, row);
    if (!r || !(r[CMW_FLAGS] & CMF_TEMP)) return;
    si_drop(&r[CMW_DISPLAY]);
    r[CMW_FLAGS] &= ~CMF_TEMP;
    r[CMW_WIDTH] = r[CMW_SAVEDW];
    r[CMW_HEIGHT] = r[CMW_SAVEDH];
}

void grid_hideallcomments(int32_t n) {
    comment_bulk++;
    comment_foreach(
        n,
        [](int32_t g, W* r, void*) {
            grid_hidecomment(g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW]));
            return false;
        },
        nullptr);
    comment_bulk--;
    if (gridnotes.update) gridnotes.update(n);
}

bool comment_tohead(int32_t n, int64_t col, int64_t row) {
    W* link = linkto(n, col, row);
    W* head = headword(n);
    if (!link || link == head) return false;
    W r = unlink(link);
    head = headword(n);
    P(r)[CMW_NEXT] = *head;
    *head = r;
    return true;
}

bool grid_getcomment(int32_t n, int64_t col, int64_t row, W* result) {
    W* r = comment_find(n, col, row);
    if (!r) {
        *result = si_ref(rootarea[RW_ZILDE]);
        return false;
    }
    // the comment's own size, also while a temporary one is shown
    bool temp = r[CMW_FLAGS] & CMF_TEMP;
    int32_t h = int32_t(temp ? r[CMW_SAVEDH] : r[CMW_HEIGHT]), w = int32_t(temp ? r[CMW_SAVEDW] : r[CMW_WIDTH]);
    const int32_t ints[5] = {ioed(row), ioed(col), 0, h, w};
    *result = itemvector(5, [&](UW i) {
        if (i != 2) return A(mkint(ints[i]));
        W* found = comment_find(n, col, row);
        return si_ref(found[CMW_TEXT]);
    });
    return true;
}

W* comment_foreach(int32_t n, CommentFn fn, void* data) {
    W* head = headword(n);
    if (!head || !isref(*head)) return nullptr;
    ProtectedLocal cur, next;
    protpush(&cur, si_ref(*head));
    protpush(&next);
    W* found = nullptr;
    while (isref(cur.pocket)) {
        si_drop(&next.pocket);
        next.pocket = si_ref(P(cur.pocket)[CMW_NEXT]);
        if (fn(n, P(cur.pocket), data)) {
            found = P(cur.pocket);
            break;
        }
        si_drop(&cur.pocket);
        cur.pocket = next.pocket;
        next.pocket = 0;
    }
    protdrop(&next);
    protdrop(&cur);
    // the list still holds a record found
    return found;
}

void comment_shift(int32_t n, bool insert, bool rows, int64_t pos) {
    W* w = headword(n);
    for (W* r = w ? recordin(*w) : nullptr; r; r = recordin(r[CMW_NEXT])) {
        int64_t line = lineof(r, rows);
        if (line > pos || (insert && line == pos)) r[rows ? CMW_ROW : CMW_COL] = W(int32_t(line + (insert ? 1 : -1)));
    }
    if (gridnotes.follow) gridnotes.follow(n);
}

W comment_discard(int32_t n, bool rows, int64_t line) {
    // open notes close first, marked to open again with the undo
    struct Line {
        bool rows;
        int64_t line;
    } at{rows, line};
    comment_foreach(
        n,
        [](int32_t g, W* r, void* d) {
            const Line& at = *static_cast<Line*>(d);
            if (lineof(r, at.rows) != at.line || !r[CMW_WINDOW]) return false;
            r[CMW_FLAGS] |= CMF_REOPEN;
            closenote(g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW]));
            return false;
        },
        &at);
    // the chain is built in list order, so the former head leads it again
    W chain = 0;
    W* tail = &chain;
    W* w = headword(n);
    while (w && isref(*w)) {
        W* r = P(*w);
        if (lineof(r, rows) != line) {
            w = &r[CMW_NEXT];
            continue;
        }
        if (r[CMW_WINDOW]) r[CMW_FLAGS] |= CMF_REOPEN;
        r[CMW_WINDOW] = 0;
        *tail = unlink(w);
        tail = &P(*tail)[CMW_NEXT];
    }
    return chain;
}

void comment_restore(int32_t n, W* chain) {
    if (!isref(*chain)) return;
    ProtectedLocal c;
    protpush(&c, si_ref(*chain));
    W* last = P(c.pocket);
    while (isref(last[CMW_NEXT])) last = P(last[CMW_NEXT]);
    W* head = headword(n);
    if (head) {
        last[CMW_NEXT] = *head;
        *head = c.pocket;
        c.pocket = 0;
    }
    protdrop(&c);
    comment_reopenmarked(n);
}

void comment_reopenmarked(int32_t n) {
    comment_foreach(
        n,
        [](int32_t g, W* r, void*) {
            if (!(r[CMW_FLAGS] & CMF_REOPEN)) return false;
            r[CMW_FLAGS] &= ~CMF_REOPEN;
            r[CMW_WINDOW] = 0;
            grid_showcomment(g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW]), r[CMW_FLAGS] & CMF_TRANSIENT, -1, -1, nullptr);
            return false;
        },
        nullptr);
}

void comment_duplicate(int32_t n, bool rows, int64_t src, int64_t dst) {
    struct Copy {
        bool rows;
        int64_t src, dst;
    } copy{rows, src, dst};
    comment_foreach(
        n,
        [](int32_t g, W* r, void* d) {
            const Copy& c = *static_cast<Copy*>(d);
            if (lineof(r, c.rows) != c.src) return false;
            int64_t col = c.rows ? int32_t(r[CMW_COL]) : c.dst, row = c.rows ? c.dst : int32_t(r[CMW_ROW]);
            int32_t w = int32_t(r[CMW_WIDTH]), h = int32_t(r[CMW_HEIGHT]);
            W flags = r[CMW_FLAGS] & ~(CMF_TEMP | CMF_REOPEN | CMF_TRANSIENT);
            ProtectedLocal text;
            protpush(&text, si_ref(r[CMW_TEXT]));
            W* made = grid_addcomment(g, col, row, w, h, &text.pocket);
            if (made) made[CMW_FLAGS] = flags;
            protdrop(&text);
            return false;
        },
        &copy);
}

void comment_trim(int32_t n, int64_t cols, int64_t rows) {
    W* w = headword(n);
    while (w && isref(*w)) {
        W* r = P(*w);
        if (int32_t(r[CMW_COL]) < cols && int32_t(r[CMW_ROW]) < rows) {
            w = &r[CMW_NEXT];
            continue;
        }
        W gone = unlink(w);
        _relpref(&gone);
    }
}

int comment_placerect(const PixRect* cell, const PixRect* client, int32_t xoff, int32_t yoff, int32_t w, int32_t h,
                      PixRect* out) {
    int64_t over = int64_t(xoff) + w + cell->right - client->right;
    int64_t x = int64_t(cell->right) + xoff;
    int side = 0;
    if (over > 0) {
        int64_t left = int64_t(cell->left) - xoff - w;
        // the left side unless that overflows more
        if (left >= 0 || over > -left) {
            x = left;
            side = 2;
        }
    }
    int64_t y;
    if (uint32_t(int64_t(cell->bottom) + yoff + h) > uint32_t(client->bottom)) y = std::max<int64_t>(client->bottom - h, 0);
    else y = int64_t(cell->top) + yoff < client->top ? cell->top + 2 : int64_t(cell->top) + yoff;
    *out = {int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)};
    return side;
}

void comment_pointer(int32_t notex, int32_t notey, int32_t cellx, int32_t celly, NotePointer* out) {
    constexpr double COS20 = 0.9396926207859, SIN20 = 0.3420201433257;
    double dx = notex - cellx, dy = notey - celly, len = std::sqrt(dx * dx + dy * dy);
    double k = len > 0 ? 10 / len : 0;
    *out = {notex, notey, cellx, celly,
            int32_t(cellx + k * (dx * COS20 + dy * SIN20)), int32_t(celly + k * (dy * COS20 - dx * SIN20)),
            int32_t(cellx + k * (dx * COS20 - dy * SIN20)), int32_t(celly + k * (dx * SIN20 + dy * COS20)), {}};
    const int32_t xs[4] = {notex, cellx, out->x1, out->x2}, ys[4] = {notey, celly, out->y1, out->y2};
    out->bounds = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4) + 1,
                   *std::max_element(ys, ys + 4) + 1};
}
