// The caret, row and column conversions, row painting records, scroll
// information, clicks, sizes and mode texts of the development windows.
#include "editor/editgeom.h"

#include <algorithm>

#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editdisp.h"
#include "editor/editlocal.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "session/sesstext.h"
#include "session/sessview.h"

JwmScreenService jwmscreensvc;
int32_t jwm_caretrequest = CR_NONE;
CaretMemory jwm_caretmemory = {-1, -1};

namespace {

LinePaint linepaint;
// The modes last shown, -1 forgotten; the keyboard mode last asked for.
int32_t insertshown = -1, keymodeshown = -1, keymode = 0;

int32_t indexof(W hwnd) { return jwm_table() ? jwm_indexbyhandle(hwnd) : -1; }
bool issession(int32_t index) { return jwm_kind(index) == JK_SESSION; }
bool remote() { return jwmsvc.remote && jwmsvc.remote(); }

// The session's lines count from the top of its log: row 0 of its window
// shows line count - origin - rows.
W sessiontop() {
    const SessionText* t = sesstext();
    return t ? W(t->count - t->origin - sessrows) : 0;
}
W sessionlast() {
    const SessionText* t = sesstext();
    return t ? std::max<W>(W(t->count) - 1, 0) : 0;
}

// f(edit reference) for editor or tracer window index: -1 when it has none.
template <class F>
W witheditor(int32_t index, F f) {
    return editref_with(index, [&](W* ref) { return W(f(ref)); }, W(-1));
}

W lastline(W* ref) { return std::max<W>(eo(ref)->linecount - 1, 0); }

void showmode(int32_t kind, const char32_t* text) {
    W n = 0;
    while (text[n]) n++;
    jwm_statustext(kind, text, int32_t(n));
}

void showinsert(int32_t mode) {
    if (mode == insertshown || remote()) return;
    insertshown = mode;
    showmode(7, mode ? U"Ins" : U"Rep");
}

void showkey(int32_t mode) {
    if (mode == keymodeshown || remote()) return;
    keymodeshown = mode;
    const char32_t* name = jwmscreensvc.keymodename ? jwmscreensvc.keymodename(mode) : nullptr;
    char32_t plain[3] = {U'M', char32_t(U'0' + std::clamp(mode, 0, 3)), 0};
    showmode(6, name ? name : plain);
}

// On a character screen of overlapping windows, whether (row, col) lies in
// a window other than the current one.
bool underanother(int32_t row, int32_t col) {
    for (int32_t i = 0; i < jwm.count; i++) {
        if (i == jwm.current || issession(i)) continue;
        const int32_t* rec = jwm_record(i);
        W h = witheditor(i, [](W* ref) { return eo(ref)->rows; });
        W w = witheditor(i, [](W* ref) { return eo(ref)->cols; });
        if (row >= rec[JR_ORGROW] && row < rec[JR_ORGROW] + h && col >= rec[JR_ORGCOL] && col < rec[JR_ORGCOL] + w)
            return true;
    }
    return false;
}

}  // namespace

// ---- the caret ----------------------------------------------------------------------------------

void jwm_placecaret(int32_t show) {
    if (!jwm_table() || jwm.current < 0 || jwm.current >= jwm.count) return;
    const int32_t* rec = jwm_record(jwm.current);
    int32_t row, col;
    if (!jwm_inputcaret(&row, &col)) {
        row = rec[JR_CARETROW] + rec[JR_BORDER];
        col = rec[JR_CARETCOL] + rec[JR_BORDER];
        if (!jwm.fullwindow && jwm.count > 1 && issession(jwm.current) && underanother(row, col)) show = 0;
    }
    if (jwmscreensvc.showcaret) jwmscreensvc.showcaret(show);
    jwm_caretmemory = {row, col};
    const W hwnd = rec[JR_HWND];
    if (jwm_caretrequest == CR_MOVE && jwmscreensvc.movecaret) jwmscreensvc.movecaret(hwnd, row, col - 1);
    if (jwm_caretrequest == CR_REPAINT && jwmscreensvc.invalidaterow) jwmscreensvc.invalidaterow(hwnd, row);
    jwm_caretrequest = CR_NONE;
}

bool jwm_inputcaret(int32_t* row, int32_t* col) {
    return jwm.caretinput && jwmscreensvc.inputcaret && jwmscreensvc.inputcaret(row, col);
}

void jwm_caretto(W* ref, W line, W col) {
    W hwnd = eo(ref)->window, row;
    if (eo(ref)->edittype == EDT_SESSION) {
        row = line - sessiontop();
        col -= sesstext()->leftcol;
        jwm_setcaret(0, int32_t(row), int32_t(col));
    } else {
        row = line;
        jedit_rowof(ref, &col, &row);
    }
    if (jwmscreensvc.movecaret) jwmscreensvc.movecaret(hwnd, int32_t(row), int32_t(col));
}

// ---- rows and lines -----------------------------------------------------------------------------

W jwm_rowtoline(W hwnd, W row) {
    int32_t index = indexof(hwnd);
    if (index < 0) return -1;
    if (issession(index)) return std::min(row + sessiontop(), sessionlast());
    return witheditor(index, [&](W* ref) {
        W r = row;
        W line = jedit_rowsfrom(ref, nullptr, &r);
        return line < 0 ? lastline(ref) : line;
    });
}

W jwm_linetoy(W hwnd, W line) {
    int32_t index = indexof(hwnd);
    if (index < 0) return -1;
    if (issession(index)) return line - sessiontop();
    return witheditor(index, [&](W* ref) {
        W l = line;
        return jedit_rowof(ref, nullptr, &l);
    });
}

void jwm_pos2line(int32_t index, W* col, W* row, int32_t clip) {
    if (issession(index)) {
        *col += W(sessrowcol(*row));
        *row += sessiontop();
        if (clip) *row = std::min(*row, sessionlast());
        return;
    }
    witheditor(index, [&](W* ref) {
        W r = *row;
        W line = jedit_rowsfrom(ref, col, &r);
        *row = line < 0 && clip ? lastline(ref) : line;
        return W(0);
    });
}

void jwm_line2pos(int32_t index, W* col, W* row) {
    if (issession(index)) {
        *row -= sessiontop();
        *col -= W(sessrowcol(*row));
        return;
    }
    witheditor(index, [&](W* ref) { return jedit_rowof(ref, col, row); });
}

W jwm_nextline(W hwnd, W line) {
    int32_t index = indexof(hwnd);
    if (index < 0) return -1;
    if (issession(index)) return line + 1;
    return witheditor(index, [&](W* ref) {
        if (line < 0) return eo(ref)->topline;
        W next = line + 1, count = eo(ref)->linecount;
        while (next < count && eline(ref, next)->fold) next++;
        return next;
    });
}

W jwm_linelength(W hwnd, W line) {
    int32_t index = indexof(hwnd);
    if (index < 0) return 0;
    if (issession(index)) return line >= 0 && line <= sessionlast() ? W(sesslinelen(line)) : 0;
    return witheditor(index, [&](W* ref) { return jedit_linelen(ref, line); });
}

bool jwm_scrollinfo(W hwnd, W row, W* pos, W* top, W* last) {
    int32_t index = indexof(hwnd);
    if (index < 0) return false;
    if (issession(index)) {
        *pos = W(sessrowcol(row));
        *top = sessiontop();
        *last = sessionlast();
        return true;
    }
    witheditor(index, [&](W* ref) {
        *pos = eo(ref)->leftcol - gutter_width(ref);
        *top = eo(ref)->topline;
        *last = lastline(ref);
        return W(0);
    });
    return true;
}

bool jwm_scrollranges(W hwnd, ScrollRanges* out) {
    int32_t index = indexof(hwnd);
    if (index < 0) return false;
    *out = ScrollRanges{};
    if (issession(index)) return true;
    witheditor(index, [&](W* ref) {
        out->widest = jedit_widest(ref);
        out->columns = eo(ref)->cols;
        out->gutter = gutter_width(ref);
        out->rightgutter = gutter_rightwidth(ref);
        out->top = eo(ref)->topline;
        return W(0);
    });
    return true;
}

// ---- clicks and sizes ---------------------------------------------------------------------------

namespace {

// The text line of a window position, -1 past the text; col becomes its
// text column, a column in the gutter the first one shown.
W textat(W* ref, W row, W* col) {
    *col = std::max(*col, gutter_width(ref));
    return jedit_rowsfrom(ref, col, &row);
}

// The index of an editor's or tracer's window, -1 for others.
int32_t editorindex(W hwnd) {
    int32_t index = indexof(hwnd);
    return index < 0 || issession(index) ? -1 : index;
}

}  // namespace

void jwm_clickpos(W* ref, W row, W col) {
    W line = textat(ref, row, &col);
    if (line >= 0) {
        jedit_setcursor(ref, line, col);
        return;
    }
    W last = lastline(ref);
    jedit_setcursor(ref, last, jedit_linelen(ref, last));
    jwm_caretto(ref, eo(ref)->curline, eo(ref)->curcol);
}

void jwm_clickposat(W hwnd, W row, W col) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return;
    witheditor(index, [&](W* ref) {
        jwm_clickpos(ref, row, col);
        return W(0);
    });
}

bool jwm_selcell2pos(W hwnd, int32_t col, int32_t row, int32_t* tcol, int32_t* tline) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return false;
    return witheditor(index, [&](W* ref) {
        W c = col, line = textat(ref, row, &c);
        *tcol = int32_t(c);
        *tline = int32_t(line < 0 ? lastline(ref) : line);
        return W(1);
    }) > 0;
}

bool jwm_selpos2cell(W hwnd, int32_t tcol, int32_t tline, int32_t* col, int32_t* row) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return false;
    W c = tcol, r = tline;
    jwm_line2pos(index, &c, &r);
    *col = int32_t(c);
    *row = int32_t(r);
    return true;
}

W jwm_sellinecount(W hwnd) {
    int32_t index = editorindex(hwnd);
    return index < 0 ? -1 : witheditor(index, [](W* ref) { return eo(ref)->linecount; });
}

void jwm_clickline(W hwnd, W line, W col) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return;
    jwm_line2pos(index, &col, &line);
    jwm_clickposat(hwnd, line, col);
}

void jwm_shiftclickat(W hwnd, W row, W col) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return;
    witheditor(index, [&](W* ref) {
        jedit_selatcursor(ref);
        jwm_clickpos(ref, row, col);
        if (editcmdhooks.extendsel) editcmdhooks.extendsel(ref);
        return W(0);
    });
}

void jwm_dblclickat(W hwnd, W row, W col) {
    int32_t index = editorindex(hwnd);
    if (index < 0) return;
    witheditor(index, [&](W* ref) {
        jwm_clickpos(ref, row, col);
        jedit_selectname(ref);
        return W(0);
    });
}

void jwm_setsize(W hwnd, W rows, W cols) {
    int32_t index = indexof(hwnd);
    if (index < 0 || issession(index)) return;
    witheditor(index, [&](W* ref) {
        eo(ref)->reqrows = rows;
        eo(ref)->reqcols = cols;
        jedit_applysize(ref, 0, 1);
        return W(0);
    });
}

void jwm_keepsize(W hwnd) {
    int32_t index = indexof(hwnd);
    if (index < 0 || issession(index)) return;
    witheditor(index, [](W* ref) { return eo(ref)->resizelock = 1; });
}

// ---- painting -------------------------------------------------------------------------------------

const LinePaint* jwm_linepaint(W hwnd, int32_t row, int32_t first, int32_t count) {
    int32_t index = indexof(hwnd);
    if (index < 0 || issession(index)) return nullptr;
    const int32_t kind = jwm_kind(index);
    LinePaint& p = linepaint;
    p = LinePaint{};
    p.line = -1;
    first = std::clamp(first, 0, LP_MAX);
    count = std::clamp(count, 0, LP_MAX);
    witheditor(index, [&](W* ref) {
        const DisplayLine* d = jedit_displayline(ref, row, kind, first + count);
        for (int32_t i = 0; i < count; i++) p.chars[i] = first + i < d->count ? d->chars[first + i] : U' ';
        p.count = count;
        p.bgclass = d->bgclass;
        W r = row;
        const W line = row < 0 ? -1 : jedit_rowsfrom(ref, nullptr, &r);
        if (line >= 0) {
            p.line = int32_t(line);
            const EditLine* el = eline(ref, line);
            const bool hasnext = line + 1 < eo(ref)->linecount;
            if (hasnext && eline(ref, line + 1)->fold > el->fold) p.flags |= LP_FOLDED;
            if (hasnext && eline(ref, line + 1)->depth > el->depth) p.flags |= LP_FOLDSTART;
            const EditObject* E = eo(ref);
            if (jedit_linelen(ref, line) - E->leftcol > E->cols - gutter_width(ref)) p.flags |= LP_LONG;
            if (jedit_colouron(ref, kind) && first < DISP_MAX) {
                p.colours = d->colours + first;
                p.second = d->flags + first;
            }
        }
        if (eo(ref)->leftcol > 0) p.flags |= LP_SCROLLED;
        return W(0);
    });
    if (p.bgclass == BG_TAGGED) p.flags |= LP_TRACED;
    if (p.bgclass == BG_RUNNING) p.flags |= LP_RUNNING;
    if (kind == JK_TRACER) p.flags |= LP_TRACER;
    return &p;
}

// ---- status texts -------------------------------------------------------------------------------

void jwm_statustext(int32_t kind, const char32_t* text, int32_t count) {
    if (!text || count <= 0 || !text[0]) return;
    switch (kind) {
    case 4:
        if (jwmsvc.box) jwmsvc.box(text, size_t(count));
        break;
    case 5:
        if (jwmscreensvc.sessioncaption) jwmscreensvc.sessioncaption();
        break;
    case 6:
    case 7:
        if (!remote() && jwmscreensvc.statusfields) jwmscreensvc.statusfields(kind == 6 ? 35 : 34, text, count);
        break;
    default: break;
    }
}

void jwm_setinsert(int32_t mode) {
    if (mode < 0) {
        insertshown = -1;
        return;
    }
    jwm.insert = mode;
    showinsert(mode != 0);
}

void jwm_showkeymode(int32_t mode, int32_t place) {
    if (mode < 0) {
        keymodeshown = -1;
        return;
    }
    keymode = mode;
    showkey(mode);
    if (place) jwm_placecaret(1);
}

void jwm_restatus(int32_t force) {
    if (force) insertshown = keymodeshown = -1;
    showinsert(jwm.insert != 0);
    showkey(keymode);
}

void jwm_redraw() {
    if (!jwm.active) return;
    if (jwmscreensvc.sessioncaption) jwmscreensvc.sessioncaption();
    if (jwm.active) jwm_restatus(0);
}
