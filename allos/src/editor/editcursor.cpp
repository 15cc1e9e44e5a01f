// Cursor movement, scrolling, folding and the window size of editors and tracers.
#include "editor/editcursor.h"

#include <algorithm>

#include "editor/editoutline.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "session/sessview.h"
#include "state/settings.h"
#include "state/symtab.h"

// the outline blocks are the text's own; the window entries come with the windows
EditViewService editviewsvc = {
    .invalidaterows = nullptr,
    .update = nullptr,
    .refreshmatches = nullptr,
    .hscrollrange = nullptr,
    .fixedframe = nullptr,
    .framesize = nullptr,
    .invalidateframe = nullptr,
    .outlineat = jedit_outlineat,
    .blockstart = jedit_blockstart,
    .blockend = jedit_blockend,
};
int32_t jedit_clearsel = 1;
int32_t jedit_pointermove = 0;

namespace {

bool hidden(W* ref, W line) { return eline(ref, line)->fold != 0; }
W namelen(W* ref) { return isref(eo(ref)->name) ? W(symnamelen(P(eo(ref)->name))) : 0; }

// The line n shown lines on from line at (upwards for n < 0); down past the
// last line gives the line count, up past the first gives 0.
W shownstep(W* ref, W at, W n) {
    W count = eo(ref)->linecount;
    for (; n > 0; n--) {
        do at++;
        while (at < count && hidden(ref, at));
        if (at >= count) return count;
    }
    for (; n < 0; n++) {
        W l = at - 1;
        while (l >= 0 && hidden(ref, l)) l--;
        if (l < 0) return 0;
        at = l;
    }
    return at;
}

}  // namespace

// A plain move first drops a non-empty selection and repaints its rows.
void jedit_clearselection(W* ref, int repaint) {
    if (jedit_clearsel) seldeselect(jedit_selwindow(ref), repaint != SELDROP_QUIET, repaint == SELDROP_PAINT);
}

namespace {

// Paging and the limit moves repaint a tagged block.
void tagrepaint(W* ref) {
    if (eo(ref)->tagsize) eo(ref)->repaint = 1;
}

// Add d to the fold depth of lines first .. last, within the text and 0 .. 255.
void refold(W* ref, W first, W last, int d) {
    last = std::min(last, eo(ref)->linecount - 1);
    for (W i = first; i <= last; i++) {
        EditLine* l = eline(ref, i);
        if (d < 0 ? l->fold > 0 : l->fold < 255) l->fold = uint8_t(l->fold + d);
    }
}

}  // namespace

int32_t jedit_setcursor(W* ref, W line, W col) {
    EditObject* E = eo(ref);
    if (E->tagging && line != E->curline) {
        E->tagsize = line >= E->taganchor ? line - E->taganchor + 1 : line - E->taganchor - 1;
        edit_invalidate(ref);
        eo(ref)->repaint = 1;
    }
    if (eo(ref)->extraline && line != eo(ref)->linecount - 1) jedit_dropappended(ref);
    E = eo(ref);
    int32_t moved = line != E->curline || col != E->curcol;
    E->curline = line;
    E->curcol = col;
    if (edit_kind(ref) != 0 && edithooks.post) {
        W w = jedit_pointermove ? 5 : 4;
        jedit_pointermove = 0;
        edithooks.post(ref, WM_EDITSTATUS, w);
    }
    return moved;
}

void jedit_setorigin(W* ref, W top, W left) {
    EditObject* E = eo(ref);
    bool changed = false;
    if (top < E->linecount && top != E->topline) {
        E->topline = top;
        changed = true;
    }
    if (left != E->leftcol) {
        E->leftcol = left;
        changed = true;
    }
    if (!changed) return;
    edit_invalidate(ref);
    if (editviewsvc.refreshmatches) editviewsvc.refreshmatches(ref);
}

W jedit_scrollpos(W origin, W target, W size, W total, int32_t flags) {
    // a window with no room (a gutter wider than it) shows the target first
    if (size <= 0) return target;
    if (target < origin)
        return total - size - jedit_scrollpos(total - origin - size, total - target - 1, size, total, flags);
    if (target < origin + size) return origin;
    if (!(flags & 1) && target < origin + size + size / 4) return target - size + 1;
    W m = std::min(total - size, target - (size + 1) / 2 + 1);
    return target >= m + size ? target - size + 1 : m;
}

void jedit_showcursor(W* ref, int32_t flags) {
    jedit_unfold(ref, eo(ref)->curline);
    EditObject* E = eo(ref);
    bool changed = false;
    if (E->curline < E->topline || E->curline >= shownstep(ref, E->topline, E->rows)) {
        W top = jedit_scrollpos(E->topline, E->curline, E->rows, E->linecount, flags);
        changed = top != E->topline;
        E->topline = top;
    }
    W width = E->cols - gutter_width(ref);
    E = eo(ref);
    if (E->curcol < E->leftcol || E->curcol >= E->leftcol + width) {
        W left = jedit_scrollpos(E->leftcol, E->curcol, width, jedit_widest(ref), flags);
        E = eo(ref);
        changed = changed || left != E->leftcol;
        E->leftcol = left;
    }
    if (!changed) return;
    edit_invalidate(ref);
    tagrepaint(ref);
}

void jedit_cursorsync(W* ref) {
    int32_t id = editref_id(ref);
    if (id < 0) return;
    W col = eo(ref)->curcol, line = eo(ref)->curline;
    W row = jedit_rowof(ref, &col, &line);
    jwm_setcaret(jwm_indexbyid(id), int32_t(row), int32_t(col));
}

W jedit_rowsfrom(W* ref, W* col, W* row) {
    if (col) *col += eo(ref)->leftcol - gutter_width(ref);
    if (!row) return 0;
    // row 0 shows the first line at or below the top line that is not hidden
    W count = eo(ref)->linecount, top = std::max(eo(ref)->topline, W(0));
    while (top < count && hidden(ref, top)) top++;
    W line = top < count ? shownstep(ref, top, *row) : count;
    if (line >= eo(ref)->linecount) line = -1;
    return *row = line;
}

W jedit_rowof(W* ref, W* col, W* line) {
    if (col) *col += gutter_width(ref) - eo(ref)->leftcol;
    if (!line) return 0;
    EditObject* E = eo(ref);
    W l = std::clamp(*line, W(0), std::max(E->linecount - 1, W(0))), top = E->topline, row = 0;
    for (W i = l; i < top; i++) row -= !hidden(ref, i);
    for (W i = top; i < l; i++) row += !hidden(ref, i);
    return *line = row;
}

void jedit_unfold(W* ref, W line) {
    W count = eo(ref)->linecount;
    line = std::clamp(line, W(0), count - 1);
    if (!hidden(ref, line)) return;
    while (hidden(ref, line)) {
        // -1 when no line above shows, so that a hidden line 0 opens too
        W above = line - 1;
        while (above >= 0 && hidden(ref, above)) above--;
        W below = line + 1;
        while (below < count && hidden(ref, below)) below++;
        refold(ref, above + 1, below - 1, -1);
    }
    edit_invalidate(ref);
}

void jedit_outlinetoggle(W* ref, const EditOutline* item) {
    if (!item && editviewsvc.outlineat) item = editviewsvc.outlineat(ref, eo(ref)->curline);
    if (!item) return;
    W h = item->first;
    EditObject* E = eo(ref);
    bool collapsed = h < E->linecount - 1 && eline(ref, h)->fold < eline(ref, h + 1)->fold;
    refold(ref, h + 1, item->last, collapsed ? -1 : 1);
    eo(ref)->changed = 1;
    if (editviewsvc.invalidaterows) editviewsvc.invalidaterows(ref, jedit_rowof(ref, nullptr, &h), -1);
}

void jedit_outlinematch(W* ref, const EditOutline* item) {
    W line = eo(ref)->curline, col = eo(ref)->curcol;
    const EditOutline* start = item && item->first == line ? item : nullptr;
    if (!item && editviewsvc.blockstart) start = editviewsvc.blockstart(ref, line, col);
    if (start) {
        jedit_setcursor(ref, std::min(start->last, eo(ref)->linecount - 1), start->endcol);
        return;
    }
    const EditOutline* end = item && item->last == line ? item : nullptr;
    if (!item && editviewsvc.blockend) end = editviewsvc.blockend(ref, line, col);
    if (end) jedit_setcursor(ref, end->first, end->startcol);
}

W jedit_widest(W* ref) {
    if (eo(ref)->widest) return eo(ref)->widest;
    W w = 0;
    for (W i = 0; i < eo(ref)->linecount; i++) w = std::max(w, jedit_linelen(ref, i));
    if (eo(ref)->readonly) w = std::max(w, namelen(ref));
    return eo(ref)->widest = w;
}

// ---- the window size ------------------------------------------------------------------------

void jedit_sizesettings(W* rows, W* cols) {
    int64_t r = setting_int(u"edit_rows", 0), c = setting_int(u"edit_cols", 0);
    if (r < 2 || r > 1023) r = setting_int(u"session_rows", 16);
    if (c < 16 || c > 1023) c = setting_int(u"session_cols", 79);
    *rows = W(r);
    *cols = W(c);
}

void jedit_wsize(W* ref, int32_t fit) {
    static W rows, cols;
    static bool read;
    if (!read) jedit_sizesettings(&rows, &cols);
    read = true;
    EditObject* E = eo(ref);
    E->reqrows = rows;
    E->reqcols = cols;
    if (!fit) return;
    E->reqrows = std::min(E->reqrows, E->linecount);
    W fitted = std::min(E->reqcols, jedit_widest(ref) + gutter_width(ref) + 3);
    eo(ref)->reqcols = std::max(fitted, namelen(ref) + 24);
}

void jedit_sizestep(W* ref, int32_t code) {
    EditObject* E = eo(ref);
    // a window keeps at least one row and one column
    if (code == CMD_ROWSLESS && E->reqrows > 1) E->reqrows--;
    if (code == CMD_ROWSMORE) E->reqrows++;
    if (code == CMD_COLSMORE) E->reqcols++;
    if (code == CMD_COLSLESS && E->reqcols > 1) E->reqcols--;
    jedit_applysize(ref, 1, 1);
}

void jedit_applysize(W* ref, int32_t resize, int32_t repaint) {
    // The session's record is its text record, which ends before an editor's
    // view fields: its size is the session window's, its view its own.
    const bool session = eo(ref)->edittype == EDT_SESSION;
    if (session) {
        sessshowcursor(1);
    } else {
        if (editviewsvc.hscrollrange) editviewsvc.hscrollrange(ref, eo(ref)->cols - gutter_rightwidth(ref));
        if (!(resize && editviewsvc.fixedframe && editviewsvc.fixedframe(ref))) {
            EditObject* E = eo(ref);
            E->rows = E->reqrows;
            E->cols = E->reqcols;
        }
    }
    int32_t id = editref_id(ref), index = id >= 0 ? jwm_indexbyid(id) : -1;
    if (index >= 0) jwm_record(index)[JR_BORDER] = jwm.fullwindow ? 0 : 1;
    if (!session && resize && editviewsvc.framesize) editviewsvc.framesize(ref, eo(ref)->reqcols, eo(ref)->reqrows);
    if (repaint && editviewsvc.invalidateframe) editviewsvc.invalidateframe(ref);
}

void jedit_zoom(W* ref) {
    eo(ref)->topline = eo(ref)->leftcol = 0;
    jedit_applysize(ref, 1, 1);
}

// ---- the moves ----------------------------------------------------------------------------------

void jedit_down(W* ref, int32_t append) {
    jedit_clearselection(ref);
    EditObject* E = eo(ref);
    W next = E->curline < 0 ? E->topline : shownstep(ref, E->curline, 1);
    if (next < eo(ref)->linecount) {
        jedit_setcursor(ref, next, eo(ref)->curcol);
    } else if (append) {
        jedit_appendline(ref);
        if (eo(ref)->extraline) jedit_setcursor(ref, eo(ref)->curline, eo(ref)->curcol);
    }
}

void jedit_up(W* ref) {
    jedit_clearselection(ref);
    W l = eo(ref)->curline - 1;
    while (l >= 0 && hidden(ref, l)) l--;
    if (l >= 0) jedit_setcursor(ref, l, eo(ref)->curcol);
}

void jedit_left(W* ref) {
    jedit_clearselection(ref);
    if (eo(ref)->curcol > 0) jedit_setcursor(ref, eo(ref)->curline, eo(ref)->curcol - 1);
}

void jedit_right(W* ref, int32_t free) {
    jedit_clearselection(ref);
    if (free || eo(ref)->curcol != jedit_widest(ref)) jedit_setcursor(ref, eo(ref)->curline, eo(ref)->curcol + 1);
}

void jedit_pageup(W* ref) {
    jedit_clearselection(ref);
    W page = eo(ref)->rows - 1;
    jedit_setorigin(ref, shownstep(ref, eo(ref)->topline, -page), eo(ref)->leftcol);
    jedit_setcursor(ref, shownstep(ref, eo(ref)->curline, -page), eo(ref)->curcol);
    tagrepaint(ref);
}

void jedit_pagedown(W* ref) {
    jedit_clearselection(ref);
    EditObject* E = eo(ref);
    W page = E->rows - 1, count = E->linecount;
    W top = std::min(shownstep(ref, E->topline, page), std::max(count - E->rows, W(0)));
    jedit_setorigin(ref, top, eo(ref)->leftcol);
    jedit_setcursor(ref, std::min(shownstep(ref, eo(ref)->curline, page), count - 1), eo(ref)->curcol);
    tagrepaint(ref);
}

void jedit_pageleft(W* ref) {
    EditObject* E = eo(ref);
    W page = E->cols - 1;
    jedit_setorigin(ref, E->topline, std::max(E->leftcol - page, W(0)));
    jedit_setcursor(ref, eo(ref)->curline, std::max(eo(ref)->curcol - page, W(0)));
    tagrepaint(ref);
}

void jedit_pageright(W* ref) {
    W w = jedit_widest(ref);
    if (!w) return;   // no text to page across
    EditObject* E = eo(ref);
    W page = E->cols - 1;
    jedit_setorigin(ref, E->topline, std::min(E->leftcol + page, std::max(w - E->cols, W(0))));
    jedit_setcursor(ref, eo(ref)->curline, std::min(eo(ref)->curcol + page, w - 1));
    tagrepaint(ref);
}

void jedit_linestart(W* ref) {
    jedit_clearselection(ref);
    jedit_setcursor(ref, eo(ref)->curline, 0);
    tagrepaint(ref);
}

void jedit_lineend(W* ref) {
    jedit_clearselection(ref);
    jedit_setcursor(ref, eo(ref)->curline, jedit_linelen(ref, eo(ref)->curline));
    tagrepaint(ref);
}

void jedit_textend(W* ref) {
    jedit_clearselection(ref);
    W last = eo(ref)->linecount - 1;
    jedit_setcursor(ref, last, jedit_linelen(ref, last));
    tagrepaint(ref);
}

void jedit_texttop(W* ref) {
    jedit_clearselection(ref);
    jedit_setcursor(ref, 0, 0);
    tagrepaint(ref);
}

void jedit_return(W* ref) {
    EditObject* E = eo(ref);
    jedit_setcursor(ref, std::min(E->homeline, E->linecount - 1), E->homecol);
    jedit_bodycolumn(ref);
}
