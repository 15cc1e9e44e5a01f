// Selections, paste, drag and drop, select all and tagged blocks.
#include "editor/editsel.h"

#include <algorithm>

#include "editor/editchar.h"
#include "editor/editcursor.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "session/sesskeys.h"
#include "state/stack.h"

namespace {

W* items(W* v) { return static_cast<W*>(pdata(v)); }

// Delete count characters at the cursor of the current line.
void deletechars(W* ref, W count) {
    count = std::min(count, jedit_linelen(ref, eo(ref)->curline) - eo(ref)->curcol);
    for (W i = 0; i < count; i++) jedit_deleteitem(ref);
}

// The lines waiting from source as a nested vector of new EditLine records
// in slot (a protected local's pocket word): false when there are none.
bool takelines(int32_t source, int32_t mode, W* slot, int32_t* block) {
    SessPasteLines d{};
    bool got = (sesskeysvc.dragdata && sesskeysvc.dragdata(&d)) ||
               (source != EDS_DRAG && sesskeysvc.clipdata &&
                sesskeysvc.clipdata(mode == EDP_ANSI ? SESS_ANSI : SESS_UNICODE, &d));
    if (!got || d.count <= 0) return false;
    *block = d.block;
    *slot = A(getarray(ET_NESTED, 1, UW(d.count)));
    std::fill_n(items(P(*slot)), d.count, W(0));
    ProtectedLocal text;
    protpush(&text, 0);
    for (int64_t i = 0; i < d.count; i++) {
        // the texts are the window side's, outside the workspace: they stay put
        W* t = getarray(ET_WCHAR32, 1, UW(d.length[i]));
        kindword(t) |= KW_KEEPTYPE;
        std::copy_n(d.text[i], d.length[i], static_cast<char32_t*>(pdata(t)));
        edit_release(&text.pocket);
        text.pocket = A(t);
        W line = A(editline_new(&text.pocket));
        items(P(*slot))[i] = line;
    }
    protdrop(&text);
    return true;
}

// Type the characters of the text of record i of the vector in slot.
void typeline(W* ref, W* slot, UW i) {
    auto line = [&] { return reinterpret_cast<EditLine*>(items(P(*slot))[i]); };
    UW n = pocketcount(P(line()->text));
    jedit_lineout(ref);
    for (UW k = 0; k < n; k++) {
        int32_t c = int32_t(static_cast<const uint32_t*>(pdata(P(line()->text)))[k]);
        jedit_typechar(ref, c == U' ' ? EDIT_BLANK : c);
    }
}

}  // namespace

void jedit_delselstream(W* ref, const SelectionRecord* s) {
    jedit_setcursor(ref, s->startrow, s->startcol);
    if (s->startrow == s->endrow) {
        deletechars(ref, s->endcol - s->startcol);
        return;
    }
    jedit_deletetoend(ref);
    W between = s->endrow - s->startrow - 1;
    if (between > 0) jedit_deletelines(ref, s->startrow + 1, between, 0);
    if (s->startrow + 1 >= eo(ref)->linecount) return;
    jedit_setcursor(ref, s->startrow + 1, 0);
    deletechars(ref, s->endcol);
    jedit_backspace(ref);
}

void jedit_delsel(W* ref, const SelectionRecord* s) {
    SelectionRecord r = *s;
    // a selection left behind by lines that went reaches no further than the text
    r.endrow = std::min<int32_t>(r.endrow, int32_t(eo(ref)->linecount - 1));
    if (r.startrow > r.endrow) return;
    EditForced f;
    jedit_force(&f, 1);
    eo(ref)->extraline = 0;
    jedit_setcursor(ref, r.startrow, r.startcol);
    jedit_showcursor(ref, 0);
    if (r.block) {
        for (W line = r.startrow; line <= r.endrow; line++) {
            jedit_setcursor(ref, line, r.startcol);
            deletechars(ref, r.endcol - r.startcol);
        }
    } else {
        jedit_delselstream(ref, &r);
    }
    jedit_setcursor(ref, r.startrow, r.startcol);
    jedit_unforce(&f);
    jedit_redraw(ref, EDR_LINE);
}

int32_t jedit_delselection(W* ref) {
    if (jedit_selguard || !eo(ref)->window) return 0;
    const SelectionRecord* r = selget(jedit_selwindow(ref));
    if (!r) return 0;
    SelectionRecord s = *r;
    int began = jedit_groupbegin(ref);
    jedit_delsel(ref, &s);
    if (began) jedit_groupend(ref);
    jedit_clearselection(ref, SELDROP_QUIET);
    edit_invalidate(ref);
    return 1;
}

void jedit_pastelines(W* ref, W* slot, int32_t block) {
    W n = W(pocketcount(P(*slot)));
    W col = eo(ref)->curcol;
    typeline(ref, slot, 0);
    jedit_redraw(ref, EDR_CARET);
    if (n <= 1) return;
    jedit_redraw(ref, EDR_LINE);
    if (!block) {
        W head = eo(ref)->curline;
        jedit_enter(ref, 0);
        jedit_setcursor(ref, head, 0);
        jedit_linein(ref);
        edit_release(&linebuf());
        W* rest = getarray(ET_NESTED, 1, UW(n - 1));
        for (W i = 1; i < n; i++) items(rest)[i - 1] = si_ref(items(P(*slot))[i]);
        linebuf() = A(rest);
        jedit_insertafter(ref);
        jedit_setcursor(ref, eo(ref)->curline + 1, 0);
        jedit_backspace(ref);
        return;
    }
    for (W i = 1; i < n; i++) {
        W line = eo(ref)->curline;
        jedit_down(ref, 1);
        if (eo(ref)->curline == line) return;   // no line to go on (read-only, a tracer)
        jedit_setcursor(ref, eo(ref)->curline, col);
        typeline(ref, slot, UW(i));
    }
}

namespace {

// Insert the paste value held in slot under the guard, in insert mode.
void insertvalue(W* ref, W* slot, int32_t block) {
    EditForced f;
    jedit_force(&f, 1);
    jedit_pastelines(ref, slot, block);
    jedit_unforce(&f);
}

}  // namespace

int32_t jedit_pastevalue(W* ref, int32_t source, int32_t mode, int32_t* block) {
    ProtectedLocal value;
    protpush(&value, 0);
    int32_t got = takelines(source, mode, &value.pocket, block);
    if (got) insertvalue(ref, &value.pocket, *block);
    protdrop(&value);
    return got;
}

void jedit_paste(W* ref, int32_t mode) {
    // the lines are taken first: with nothing to paste the selection stays
    ProtectedLocal value;
    protpush(&value, 0);
    int32_t block;
    if (takelines(EDS_ANY, mode, &value.pocket, &block)) {
        int began = jedit_groupbegin(ref);
        jedit_linein(ref);
        jedit_delselection(ref);
        insertvalue(ref, &value.pocket, block);
        if (began) jedit_groupend(ref);
    }
    protdrop(&value);
}

void jedit_drop(W* ref, int32_t keep) {
    ProtectedLocal value;
    protpush(&value, 0);
    int32_t block;
    if (!takelines(EDS_DRAG, EDP_TEXT, &value.pocket, &block)) return protdrop(&value);
    EditForced f;
    jedit_force(&f, 0);
    W line = eo(ref)->curline, col = eo(ref)->curcol;
    int began = jedit_groupbegin(ref);
    jedit_linein(ref);
    const SelectionRecord* r = keep ? nullptr : selget(jedit_selwindow(ref));
    if (r) {
        // the drop point as it will be once the selected text is gone
        SelectionRecord s = *r;
        if (!s.block) {
            if (line > s.startrow && line <= s.endrow) line = s.startrow;
            else if (line > s.endrow) line -= s.endrow - s.startrow;
            else if (s.startrow == s.endrow && line == s.startrow && col > s.endcol) col -= s.endcol - s.startcol;
        } else if (line >= s.startrow && line <= s.endrow && col >= s.endcol) {
            col -= s.endcol - s.startcol;
        }
        jedit_delsel(ref, &s);
    }
    jedit_setcursor(ref, line, col);
    insertvalue(ref, &value.pocket, block);
    jedit_redraw(ref, EDR_LINE);
    seldeselect(jedit_selwindow(ref), true, false);
    if (began) jedit_groupend(ref);
    selset(jedit_selwindow(ref), int32_t(line), int32_t(col), int32_t(eo(ref)->curline), int32_t(eo(ref)->curcol),
           block, true);
    jedit_unforce(&f);
    protdrop(&value);
}

void jedit_selectall(W* ref) {
    W last = eo(ref)->linecount - 1;
    selset(jedit_selwindow(ref), 0, 0, int32_t(last), int32_t(jedit_widest(ref)), 0, true);
}

void jedit_selatcursor(W* ref) {
    SelWindow w = jedit_selwindow(ref);
    if (selnonempty(w)) return;
    int32_t line = int32_t(eo(ref)->curline), col = int32_t(eo(ref)->curcol);
    selset(w, line, col, line, col, 0, false);
}

void jedit_byhandle(W hwnd, void (*fn)(W* ref, W hwnd, W arg), W arg) {
    int32_t at = jwm_indexbyhandle(hwnd);
    if (at < 0) return;
    editref_with(at, [&](W* ref) { fn(ref, hwnd, arg); });
}

void jedit_selectline(W hwnd) {
    jedit_byhandle(hwnd, [](W* ref, W w, W) {
        int32_t line = int32_t(eo(ref)->curline);
        selset(reinterpret_cast<SelWindow>(w), line, 0, line, 255, 0, true);
    }, 0);
}

void jedit_tag(W* ref) {
    EditObject* E = eo(ref);
    if (E->tagging) {
        E->tagging = 0;
        E->extraline = 0;
    } else if (E->tagsize) {
        jedit_clearselection(ref, SELDROP_INVALIDATE);
        jedit_untag(ref, 0);
    } else if (E->linecount > 0) {
        E->taganchor = E->curline;
        E->tagsize = 1;
        E->tagging = 1;
        E->extraline = 0;
        jwm_dropmark(0);
    } else {
        jedit_beep();
    }
    eo(ref)->repaint = 1;
}

void jedit_deleteblock(W* ref) {
    eo(ref)->extraline = 0;
    jedit_linein(ref);
    EditObject* E = eo(ref);
    W first = E->curline, count = 1;
    SelWindow w = jedit_selwindow(ref);
    if (E->tagsize) {
        E->tagging = 0;
        if (E->tagsize < 0) {
            E->taganchor += E->tagsize + 1;
            E->tagsize = -E->tagsize;
        }
        first = E->taganchor;
        count = std::min(E->tagsize, E->linecount - first);
        jedit_clearselection(ref, SELDROP_INVALIDATE);
        jedit_untag(ref, 0);
    } else if (const SelectionRecord* r = selget(w)) {
        SelectionRecord s = *r;
        seladjust(&s, int32_t(first));
        selset(w, s.startrow, s.startcol, s.endrow, s.endcol, s.block, false);
    }
    jedit_deletelines(ref, first, count, 0);
}
