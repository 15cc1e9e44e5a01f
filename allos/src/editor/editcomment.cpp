// Comment, uncomment, align comments and replace all.
#include "editor/editcomment.h"

#include <algorithm>

#include "editor/editchar.h"
#include "editor/editcursor.h"
#include "editor/editoutline.h"
#include "editor/editsearch.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "session/config.h"
#include "session/sessmouse.h"
#include "sysfns/ibeam_search.h"

// RA's search and replace are NX's quiet forward search and RT's replace.
EditLineHooks editlinehooks = {
    [](W* ref) { return int32_t(jedit_search(ref, 1, 1)); },
    [](W* ref) {
        size_t n = 0;
        jwm_replacetext(&n);
        jedit_replace(ref, 1);
        return W(n);
    },
    jedit_functionat,
};

namespace {

constexpr char32_t LAMP = U'⍝';


// The first column at or after col of line that is not a blank (its length when none).
W firstnonblank(W* ref, W line, W col) {
    W t = jedit_linetext(ref, line), n = jedit_textlen(t);
    while (col < n && jedit_chars(t)[col] == U' ') col++;
    return col;
}

void invalidateline(W* ref, W line) {
    if (!editviewsvc.invalidaterows) return;
    W row = jedit_rowof(ref, nullptr, &line);
    editviewsvc.invalidaterows(ref, row, row);
}

// The window's selection, saved and cleared with its rows repainted: false without one.
bool takeselection(W* ref, SelectionRecord* saved) {
    SelWindow w = jedit_selwindow(ref);
    const SelectionRecord* r = selget(w);
    if (!r) return false;
    *saved = *r;
    seldeselect(w, true, false);
    return true;
}

void restoreselection(W* ref, const SelectionRecord* s, bool repaint) {
    selset(jedit_selwindow(ref), s->startrow, s->startcol, s->endrow, s->endcol, s->block, repaint);
}

// The column of the comment of line that AC moves, -1 when none: the
// first ⍝ outside quotes, when code comes before it or every line is a comment.
W commentcolumn(W* ref, W line, bool all) {
    W t = jedit_linetext(ref, line), n = jedit_textlen(t);
    bool quoted = false, code = false;
    for (W i = 0; i < n; i++) {
        char32_t c = jedit_chars(t)[i];
        if (c == U' ') continue;
        if (c == U'\'') quoted = !quoted;
        else if (c == LAMP && !quoted) return all || code ? i : -1;
        code = true;
    }
    return -1;
}

// Move the ⍝ at column n of line to column f.
void movecomment(W* ref, W line, W n, W f) {
    jedit_setcursor(ref, line, n);
    jedit_lineout(ref);
    EditForced forced;
    jedit_force(&forced, 1);
    for (W k = n; k < f; k++) jedit_insertblank(ref);
    for (W k = f; k < n; k++) {
        W col = eo(ref)->curcol;
        if (col == 0) break;
        if (jedit_chars(linebuf())[col - 1] != U' ') {
            jedit_insertblank(ref);   // one blank stays between the code and the comment
            break;
        }
        jedit_backspace(ref);
    }
    jedit_unforce(&forced);
    jedit_linein(ref);
}

}  // namespace

void jedit_comment(W* ref, int32_t add) {
    SelectionRecord s{};
    bool has = takeselection(ref, &s);
    W a = has ? s.startrow : eo(ref)->curline, e = has ? s.endrow : a, b = has ? s.startcol : 0;
    e = std::min(e, eo(ref)->linecount - 1);
    if (a > e) return;
    if (eo(ref)->extraline && e == eo(ref)->linecount - 1) eo(ref)->extraline = 0;
    jedit_setcursor(ref, a, b);
    int began = jedit_groupbegin(ref);
    for (W i = a; i <= e; i++) {
        if (has && i == e && e > a && s.endcol == 0) break;   // the end line is not in the selection
        W col = i == a || (has && s.block) ? b : 0;
        jedit_setcursor(ref, i, col);
        jedit_lineout(ref);
        if (add) {
            jedit_typechar(ref, int32_t(LAMP));
        } else {
            W at = firstnonblank(ref, i, col);
            if (at < jedit_textlen(linebuf()) && jedit_chars(linebuf())[at] == LAMP) jedit_delchar(ref, &linebuf(), at);
        }
        invalidateline(ref, i);
    }
    jedit_redraw(ref, EDR_REBUILD);
    jedit_markmodified(ref, 1, 1);
    if (has) restoreselection(ref, &s, !add);
    if (began) jedit_groupend(ref);
}

bool jedit_alignrange(W* ref, W* first, W* end) {
    uint32_t type = uint32_t(eo(ref)->edittype);
    bool script = (type & EDT_SCRIPTS) != 0;
    if (type != EDT_FUNCTION && !script) return false;
    if (const SelectionRecord* r = selget(jedit_selwindow(ref))) {
        *first = r->startrow;
        *end = std::min<W>(r->endrow + 1, eo(ref)->linecount);
        return true;
    }
    if (!script) {
        *first = 0;
        *end = eo(ref)->linecount;
        return true;
    }
    W last;
    if (!editlinehooks.functionat || !editlinehooks.functionat(ref, eo(ref)->curline, first, &last)) return false;
    *end = last + 1;
    return true;
}

bool jedit_allcomments(W* ref, W first, W end) {
    for (W i = first; i < end; i++) {
        W t = jedit_linetext(ref, i), at = firstnonblank(ref, i, 0);
        if (at < jedit_textlen(t) && jedit_chars(t)[at] != LAMP) return false;
    }
    return true;
}

void jedit_aligncomments(W* ref, W column) {
    W first, end;
    if (!jedit_alignrange(ref, &first, &end)) return;
    W line = eo(ref)->curline, col = eo(ref)->curcol;
    int began = jedit_groupbegin(ref);
    SelectionRecord s{};
    bool has = takeselection(ref, &s);
    jedit_linein(ref);
    bool all = jedit_allcomments(ref, first, end);
    for (W i = first; i < end; i++) {
        W n = commentcolumn(ref, i, all);
        if (n < 0) continue;
        W f = n < devconfig.tabstops ? 0 : column;
        if (f != n) movecomment(ref, i, n, f);
    }
    if (began) jedit_groupend(ref);
    jedit_setcursor(ref, line, col);
    eo(ref)->redraw = EDR_REBUILD;
    jedit_markmodified(ref, 1, 1);
    if (has) restoreselection(ref, &s, true);
}

void jedit_alignat(W hwnd, W column) {
    jedit_byhandle(hwnd, [](W* ref, W, W col) {
        jedit_aligncomments(ref, col + eo(ref)->leftcol - gutter_width(ref));
    }, column);
}

// ---- replace all -------------------------------------------------------------------------------

namespace {

// The command's state, for the clean-up of an error that leaves it.
struct ReplaceAll {
    ErrorCleanup clean;
    W* ref;
    W line, col;
};

void busy(int32_t step) {
    selcopybusy = std::max(selcopybusy + step, 0);
    if (selmousesvc.waitcursor) selmousesvc.waitcursor(selcopybusy > 0);
}

void finish(ReplaceAll* r) {
    busy(-1);
    jedit_setcursor(r->ref, r->line, r->col);
}

// An error in the middle: what was replaced so far is undone as one group
// (the dispatcher's recovery shows the error).
void replacefailed(void* p) {
    auto* r = static_cast<ReplaceAll*>(p);
    jedit_groupend(r->ref);
    jedit_undo(r->ref, UNDO_UNDO);
    jedit_releaseredo(r->ref);
    finish(r);
}

}  // namespace

void jedit_replaceall(W* ref) {
    size_t n = 0, rn = 0;
    jwm_searchtext(&n);
    bool anchored = false;
    // without a replace text nothing would change and the search would meet the same match for ever
    if (n == 0 || !jwm_searchcontext(&anchored) || !jwm_replacetext(&rn) || !editlinehooks.find ||
        !editlinehooks.replace)
        return;
    ReplaceAll r{{}, ref, eo(ref)->curline, eo(ref)->curcol};
    W top = eo(ref)->topline, left = eo(ref)->leftcol;
    jedit_linein(ref);
    jedit_setcursor(ref, 0, 0);
    busy(1);
    jedit_groupbegin(ref);
    errclean_push(&r.clean, replacefailed, &r);
    eo(ref)->curcol = -1;
    while (editlinehooks.find(ref)) {
        W step = editlinehooks.replace(ref);
        EditObject* E = eo(ref);
        if (!anchored) {
            jedit_setcursor(ref, E->curline, E->curcol + step);
        } else if (E->curline + 1 < E->linecount) {
            jedit_setcursor(ref, E->curline + 1, -1);
        } else {
            break;
        }
    }
    errclean_pop(&r.clean);
    jedit_groupend(ref);
    jedit_setorigin(ref, top, left);
    finish(&r);
}

void jedit_assignprefix() {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || pocketcount(P(v)) == 0) return;
    UW n = pocketcount(P(v));
    W* out = getarray(ET_WCHAR32, 1, n + 2);
    auto* d = static_cast<uint32_t*>(pdata(out));
    W* from = P(reg(REG_RIGHT).pocket);
    d[0] = U'_';
    d[1] = U'←';
    for (UW i = 0; i < n; i++) d[i + 2] = charat(from, i);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(out);
}
