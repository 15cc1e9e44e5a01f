// Character editing on the current line: typing, blanks, deleting, backspace,
// tab, cutting a line's tail and Enter.
#include "editor/editchar.h"

#include <algorithm>
#include <cstring>

#include "editor/editcursor.h"
#include "editor/editsel.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "session/config.h"
#include "session/overstrike.h"
#include "state/aplerror.h"

EditCharState editchar;
int32_t jedit_selguard = 0;

namespace {
void putback(void* p) {
    auto* f = static_cast<EditForced*>(p);
    jwm.insert = f->insert;
    if (f->guarding) jedit_selguard = f->guard;
}
}  // namespace

void jedit_force(EditForced* f, int32_t guard) {
    f->insert = jwm.insert;
    f->guard = jedit_selguard;
    f->guarding = guard;
    jwm.insert = 1;
    if (guard) jedit_selguard = 1;
    errclean_push(&f->clean, putback, f);
}

void jedit_unforce(EditForced* f) {
    errclean_pop(&f->clean);
    putback(f);
}

namespace {

uint32_t* chars(W* slot) { return static_cast<uint32_t*>(pdata(P(*slot))); }

// Leading blanks of the text in slot; its length when it is all blanks.
W leadingblanks(W* slot) {
    W n = jedit_textlen(*slot), i = 0;
    const uint32_t* t = chars(slot);
    while (i < n && t[i] == U' ') i++;
    return i;
}

}  // namespace

char32_t jedit_overchar(char32_t old, char32_t c) {
    char32_t m = overstrike2(old, c);
    return m ? m : c;
}

int32_t jedit_putchar(int32_t code, W* slot, int32_t col, int32_t* grew) {
    if (col < 0) syserror(410, "code: %i ", col);
    W d = jedit_textlen(*slot);
    W n = col < d ? jwm.insert : col - d + 1;
    if (n > 0) {
        growvector(slot, UW(n));
        std::fill_n(chars(slot) + d, n, uint32_t(U' '));
    }
    uint32_t* t = chars(slot);
    if (jwm.insert && col < d) {
        std::memmove(t + col + 1, t + col, size_t(d - col) * 4);
        t[col] = U' ';
    }
    t[col] = code == EDIT_BLANK ? U' ' : jedit_overchar(t[col], char32_t(code));
    *grew = int32_t(n);
    return col + 1;
}

int32_t jedit_putforced(int32_t code, W* slot, int32_t col) {
    EditForced f;
    jedit_force(&f, 0);
    int32_t grew;
    col = jedit_putchar(code, slot, col, &grew);
    jedit_unforce(&f);
    return col;
}

W jedit_typechar(W* ref, int32_t code) {
    jedit_delselection(ref);   // typing replaces a selection
    jedit_lineout(ref);
    int32_t grew;
    eo(ref)->curcol = jedit_putchar(code, &linebuf(), int32_t(eo(ref)->curcol), &grew);
    editchar.typing = 1;
    EditObject* E = eo(ref);
    W len = jedit_textlen(linebuf());
    if (E->widest && len > E->widest) E->widest = len;
    return E->widest;
}

void jedit_delchar(W*, W* slot, W col) {
    W d = jedit_textlen(*slot);
    if (col < 0 || col >= d) return;
    uint32_t* t = chars(slot);
    std::memmove(t + col, t + col + 1, size_t(d - col - 1) * 4);
    truncarray(P(*slot), UW(d - 1));
    editchar.typing = 1;
}

void jedit_cuttail(W* slot, W col) {
    W d = jedit_textlen(*slot);
    if (col < 0 || col >= d) {
        editchar.cutcount = 0;
        return;
    }
    W n = std::min<W>(d - col, CUTTAIL_MAX);
    const uint32_t* t = chars(slot);
    for (W i = 0; i < n; i++) editchar.cut[i] = char32_t(t[col + i]);
    editchar.cutcount = int32_t(n);
    editchar.cutflag = 0;
    truncarray(P(*slot), UW(col));
}

W jedit_insertblank(W* ref) {
    EditForced f;
    jedit_force(&f, 0);
    W widest = jedit_typechar(ref, EDIT_BLANK);
    jedit_unforce(&f);
    eo(ref)->curcol--;
    return widest;
}

void jedit_deleteitem(W* ref) {
    if (jedit_delselection(ref)) return;
    jedit_lineout(ref);
    jedit_delchar(ref, &linebuf(), eo(ref)->curcol);
    EditObject* E = eo(ref);
    if (E->widest > jedit_textlen(linebuf())) E->widest = 0;
}

void jedit_backspace(W* ref) {
    if (jedit_delselection(ref)) return;
    EditObject* E = eo(ref);
    W c = E->curcol;
    if (c > 0) {
        jedit_lineout(ref);
        eo(ref)->curcol = c - 1;
        jedit_delchar(ref, &linebuf(), c - 1);
        // overtype: the rest of the line keeps its place
        if (!jwm.insert) jedit_insertblank(ref);
        return;
    }
    if (!jwm.insert || E->curline == 0) return;
    E->extraline = 0;
    jedit_setcursor(ref, E->curline - 1, 0);
    jedit_unfold(ref, eo(ref)->curline);
    jedit_joinline(ref);
    undo_pushjoined(ref, UNDO_UNDO, eo(ref)->curline, eo(ref)->curcol);
    jedit_releaseredo(ref);
}

void jedit_tab(W* ref) {
    W T = devconfig.tabstops;
    if (T <= 0) return;
    W c = eo(ref)->curcol, k = T - c % T;
    if (!jwm.insert) {
        jedit_setcursor(ref, eo(ref)->curline, c + k);
        return;
    }
    for (W i = 0; i < k; i++) jedit_typechar(ref, EDIT_BLANK);
    if (jwmsvc.placecaret) jwmsvc.placecaret();
}

void jedit_deletetoend(W* ref) {
    jedit_linein(ref);
    jedit_insertblank(ref);   // pads the line with blanks up to the cursor
    W col = eo(ref)->curcol;
    jedit_delchar(ref, &linebuf(), col);
    jedit_cuttail(&linebuf(), col);
    jedit_releaseredo(ref);
}

void jedit_nextlinestart(W* ref) {
    EditObject* E = eo(ref);
    W next = jedit_firstshown(ref, E->curline + 1);
    if (next >= E->linecount) {
        jedit_appendline(ref);
        next = eo(ref)->curline;
    }
    jedit_setcursor(ref, next, 0);
    jedit_bodycolumn(ref);
}

void jedit_enter(W* ref, int32_t autoindent) {
    jedit_lineout(ref);
    W col = eo(ref)->curcol, line = eo(ref)->curline;
    W lead = leadingblanks(&linebuf());
    W indent = std::min(lead < jedit_textlen(linebuf()) ? lead : col, col);
    int began = jedit_groupbegin(ref);
    if (jwm.insert) {
        jedit_insertblank(ref);   // pads the line up to the cursor
        jedit_delchar(ref, &linebuf(), col);
        W below = jedit_firstshown(ref, line + 1);
        if (jedit_splitline(ref)) {
            undo_pushsplit(ref, UNDO_UNDO, line);
            eo(ref)->curline = line + 1;
            eo(ref)->curcol = 0;
            jedit_showcursor(ref, 0);
            if (indent > 0 && autoindent)
                for (W i = 0; i < indent; i++) jedit_insertblank(ref);
            jedit_redraw(ref, EDR_LINE);
        } else {
            // the new empty line is in place already: its check-out is no change
            eo(ref)->curline = below;
            eo(ref)->curcol = 0;
            jedit_showcursor(ref, 0);
            jedit_lineout(ref);
            jedit_dropundo(ref);
            undo_pushinserted(ref, UNDO_UNDO, below, 1);
        }
        jedit_releaseredo(ref);
        jedit_markmodified(ref, 1, 1);
        eo(ref)->extraline = 0;
        if (autoindent) eo(ref)->curcol = indent;
    } else {
        jedit_nextlinestart(ref);
        jedit_showcursor(ref, 0);
        jedit_lineout(ref);
        if (autoindent) {
            W lead = leadingblanks(&linebuf());
            eo(ref)->curcol = lead < jedit_textlen(linebuf()) ? lead : indent;
        }
    }
    if (began) jedit_groupend(ref);
}
