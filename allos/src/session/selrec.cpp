// Text selection records and the geometry between pixels, screen cells and
// text positions that selecting uses.
#include "session/selrec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

SelWindowServices selsvc{};

// ---- records ----------------------------------------------------------------------------

SelectionRecord* selnew() { return static_cast<SelectionRecord*>(std::calloc(1, sizeof(SelectionRecord))); }

void selfree(SelectionRecord* chain) {
    while (chain) {
        SelectionRecord* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

void selclear(SelectionRecord* r) {
    if (!r) return;
    selfree(r->next);
    std::memset(r, 0, sizeof *r);
}

bool selempty(const SelectionRecord* r) {
    return r->startcol == r->endcol && r->startrow == r->endrow;
}

SelectionRecord* selappend(SelectionRecord* chain, const SelectionRecord* r) {
    while (chain->next) chain = chain->next;
    if (!selempty(chain) && !(chain = chain->next = selnew())) return nullptr;
    *chain = *r;
    chain->next = nullptr;
    return chain;
}

SelectionRecord* selclone(const SelectionRecord* chain) {
    SelectionRecord* first = nullptr;
    SelectionRecord** link = &first;
    for (; chain; chain = chain->next) {
        if (!(*link = selnew())) {
            selfree(first);
            return nullptr;
        }
        **link = *chain;
        (*link)->next = nullptr;
        link = &(*link)->next;
    }
    return first;
}

void selnormalise(SelectionRecord* r) {
    for (int32_t* c : {&r->startcol, &r->startrow, &r->endcol, &r->endrow, &r->lastcol, &r->lastrow,
                       &r->anchorcol, &r->anchorrow})
        *c = std::max(*c, 0);
    if (r->endrow < r->startrow) std::swap(r->startrow, r->endrow);
    else if (r->endrow == r->startrow && r->endcol < r->startcol) std::swap(r->startcol, r->endcol);
}

int selhit(const SelectionRecord* r, int32_t col, int32_t row) {
    if (!r || selempty(r)) return 0;
    if (r->block)
        return r->startcol <= col && col <= r->endcol && r->startrow <= row && row <= r->endrow;
    if (r->startrow == r->endrow) return row == r->startrow && r->startcol <= col && col < r->endcol;
    return (row == r->startrow && col >= r->startcol) || (row == r->endrow && col < r->endcol) ||
           (r->startrow < row && row < r->endrow);
}

int seladjust(SelectionRecord* r, int32_t row) {
    if (!r) return 0;
    if (r->startrow == row && r->endrow == row) {
        r->startcol = r->endcol = 0;
        return 1;
    }
    if (r->startrow >= row) {
        // A deleted first line leaves the selection starting at the head of
        // the line that takes its row; rows below the deleted one move up.
        if (r->startrow == row) r->startcol = 0;
        else r->startrow--;
        r->endrow--;
    } else if (row <= r->endrow) {
        if (r->endrow == row) r->endcol = SEL_LINEEND;
        r->endrow--;
    }
    if (r->startrow == r->endrow && r->endcol < r->startcol) std::swap(r->startcol, r->endcol);
    return 1;
}

void selsessionpos(int32_t col, int32_t row, int32_t count, int32_t height, int32_t origin,
                   int32_t firstcol, int32_t* tcol, int32_t* trow) {
    *trow = row + count - height - origin;
    *tcol = col + firstcol;
}

// ---- windows ----------------------------------------------------------------------------

void selcellsize(SelWindow w, int32_t* width, int32_t* height) {
    *width = *height = 1;
    if (selsvc.cellsize) selsvc.cellsize(w, width, height);
    *width = std::max(*width, 1);
    *height = std::max(*height, 1);
}

namespace {


SelectionRecord* record(SelWindow w) { return w && selsvc.get ? selsvc.get(w) : nullptr; }

void cell2pos(SelWindow w, int32_t col, int32_t row, int32_t* tcol, int32_t* trow) {
    *tcol = col;
    *trow = row;
    if (selsvc.cell2pos) selsvc.cell2pos(w, col, row, tcol, trow);
}

void pos2cell(SelWindow w, int32_t tcol, int32_t trow, int32_t* col, int32_t* row) {
    *col = tcol;
    *row = trow;
    if (selsvc.pos2cell) selsvc.pos2cell(w, tcol, trow, col, row);
}

int32_t linecount(SelWindow w) { return selsvc.linecount ? selsvc.linecount(w) : 0; }

void invalidaterows(SelWindow w, int32_t from, int32_t to) {
    if (selsvc.invalidaterows) selsvc.invalidaterows(w, std::min(from, to), std::max(from, to));
}

void update(SelWindow w) {
    if (selsvc.update) selsvc.update(w);
}

// The text position under a client pixel point.
void pointpos(SelWindow w, int32_t x, int32_t y, int32_t* tcol, int32_t* trow, int32_t* cellrow = nullptr) {
    int32_t cw, ch;
    selcellsize(w, &cw, &ch);
    int32_t row = std::max(y, 0) / ch;
    cell2pos(w, std::max(x, 0) / cw, row, tcol, trow);
    if (cellrow) *cellrow = row;
}

// Invalidate the rows of r's selection and clear it.
void dropselection(SelWindow w, SelectionRecord* r) {
    invalidaterows(w, r->startrow, r->endrow);
    selclear(r);
}

}   // namespace

void selattach(SelWindow w) {
    if (selsvc.set) selsvc.set(w, selnew());
}

void seldetach(SelWindow w) {
    selfree(record(w));
    if (w && selsvc.remove) selsvc.remove(w);
}

SelectionRecord* selreplace(SelWindow w, SelectionRecord* chain) {
    if (selsvc.set) selsvc.set(w, chain);
    return chain;
}

SelectionRecord* selget(SelWindow w) {
    SelectionRecord* r = record(w);
    return r && !selempty(r) ? r : nullptr;
}

bool selnonempty(SelWindow w) { return selget(w) != nullptr; }

void selset(SelWindow w, int32_t startrow, int32_t startcol, int32_t endrow, int32_t endcol,
            int32_t block, bool repaint) {
    SelectionRecord* r = record(w);
    if (!r) return;
    if (!selempty(r)) dropselection(w, r);
    r->startcol = r->anchorcol = startcol;
    r->startrow = r->anchorrow = std::max(startrow, 0);
    r->endcol = endcol;
    r->endrow = std::max(endrow, 0);
    r->block = block;
    if (repaint) invalidaterows(w, r->startrow, r->endrow);
}

int selextend(SelWindow w, int32_t x, int32_t y, bool repaint) {
    if (!record(w)) return 0;
    int32_t c, row;
    pointpos(w, x, y, &c, &row);
    return selextendpos(w, c, row, repaint);
}

int selextendpos(SelWindow w, int32_t c, int32_t row, bool repaint) {
    SelectionRecord* r = record(w);
    if (!r) return 0;
    const SelectionRecord old = *r;
    if (int32_t n = linecount(w); n > 0) row = std::min(row, n - 1);
    const int32_t ac = r->anchorcol, ar = r->anchorrow;
    if (r->block) {
        r->startcol = std::min(c, ac), r->startrow = std::min(row, ar);
        r->endcol = std::max(c, ac), r->endrow = std::max(row, ar);
    } else if (row > ar || (row == ar && c >= ac)) {
        r->startcol = ac, r->startrow = ar, r->endcol = c, r->endrow = row;
    } else {
        r->startcol = c, r->startrow = row, r->endcol = ac, r->endrow = ar;
    }
    selnormalise(r);
    bool changed = old.startcol != r->startcol || old.startrow != r->startrow ||
                   old.endcol != r->endcol || old.endrow != r->endrow;
    if (repaint && changed) {
        if (r->block) {
            int32_t cw, ch, sc, sr, ec, er;
            selcellsize(w, &cw, &ch);
            pos2cell(w, std::min(old.startcol, r->startcol), std::min(old.startrow, r->startrow), &sc, &sr);
            pos2cell(w, std::max(old.endcol, r->endcol), std::max(old.endrow, r->endrow), &ec, &er);
            if (selsvc.invalidaterect)
                selsvc.invalidaterect(w, sc * cw - 1, sr * ch, (ec + 1) * cw, (er + 1) * ch);
        } else {
            invalidaterows(w, r->lastrow, row);
        }
        update(w);
    }
    r->lastcol = c;
    r->lastrow = row;
    return 0;
}

void selline(SelWindow w, uint32_t position) {
    SelectionRecord* r = record(w);
    if (!r) return;
    int32_t col, row;
    pointpos(w, 0, int16_t(position >> 16), &col, &row);
    if (!selempty(r)) {
        dropselection(w, r);
        update(w);
    }
    selset(w, row, 0, row + 1, 0, r->block, true);
}

void seldeselect(SelWindow w, bool repaint, bool updatenow) {
    SelectionRecord* r = selget(w);
    if (!r) return;
    if (!repaint) return selclear(r);
    dropselection(w, r);
    if (updatenow) update(w);
}

int selrect(SelWindow w, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    const SelectionRecord* r = selget(w);
    if (!r) return 0;
    int32_t cw, ch, sc, sr, ec, er;
    selcellsize(w, &cw, &ch);
    pos2cell(w, r->startcol, r->startrow, &sc, &sr);
    pos2cell(w, r->endcol, r->endrow, &ec, &er);
    *top = sr * ch;
    *bottom = (er + 1) * ch;
    *left = cw * std::min(sc, ec);
    *right = cw * std::max(sc, ec);
    if (selsvc.toscreen) {
        selsvc.toscreen(w, left, top);
        selsvc.toscreen(w, right, bottom);
    }
    return 1;
}

void selpoint(SelWindow w, int32_t* x, int32_t* y, int32_t* tcol, int32_t* trow) {
    int32_t c, row, cellrow;
    pointpos(w, *x, *y, &c, &row, &cellrow);
    // A point below the last line snaps to the row just below it.
    const int32_t below = row == std::max(linecount(w) - 1, 0) && row < cellrow ? 1 : 0;
    if (tcol) *tcol = c;
    if (trow) *trow = row + below;
    pos2cell(w, c, row, x, y);
    *y += below;
}
