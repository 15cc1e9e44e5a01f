// Reformatting an editor's text.
#include "editor/editreformat.h"

#include <algorithm>
#include <cstring>

#include "classes/scriptsvc.h"
#include "editor/editcursor.h"
#include "editor/editfix.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jsonlayout.h"
#include "editor/jwm.h"
#include "exec/dscan.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "session/quadfx.h"
#include "session/subnr.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

// Functions, scripts and Multiple Objects are reformatted.
constexpr uint32_t REFORMATTED = EDT_FUNCTION | EDT_OUTLINED;

void setreg(int r, W v) {
    slotrelease(&reg(r).pocket);
    reg(r).pocket = v;
}

W* items(W v) { return static_cast<W*>(pdata(P(v))); }

// The non-blank characters of t from column from to its end.
W nonblanks(W t, W from) {
    W k = 0;
    for (W i = std::max(W(0), from); i < jedit_textlen(t); i++) k += charat(P(t), UW(i)) != ' ';
    return k;
}
// The last column of t that has k non-blank characters from it to the end.
W columnbefore(W t, W k) {
    W p = jedit_textlen(t);
    for (W seen = 0; p > 0 && seen < k;) seen += charat(P(t), UW(--p)) != ' ';
    return p;
}

// The function fixed from the lines held in slot in the edited name's
// namespace, left in the result register (an integer scalar when the text
// does not fix): false when it did not fix.
bool fixapart(W* ref, W* slot) {
    bool ok = jedit_fixinspace(ref, slot, [] { Quadfx(0); });
    W r = reg(REG_RESULT).pocket;
    return ok && isref(r) && !(isarray(P(r)) && pkind(P(r)) == PK_SIMPLE);
}

// The function in the result register becomes its listing there, laid out
// automatically whatever the setting.
void listing() {
    setreg(REG_RIGHT, reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = 0;
    const int was = dscan_autoformat;
    dscan_autoformat = 1;
    bool ok = guarded([] { sub_nr(); });
    dscan_autoformat = was;
    setreg(REG_RIGHT, 0);
    if (!ok) setreg(REG_RESULT, 0);
}

}   // namespace

void jedit_replacelines(W* ref) {
    jedit_releaseredo(ref);
    edit_release(&linebuf());
    linebuf() = si_ref(eo(ref)->lines);
    undo_pushdeleted(ref, UNDO_UNDO, 0);
    // undoing the new lines leaves one empty line, which the old ones replace
    undo_markplaceholder(ref);
    edit_release(&linebuf());
    editref_reload(ref);
    undo_pushinserted(ref, UNDO_UNDO, 0, eo(ref)->linecount);
}

void jedit_reformat(W* ref) {
    EditObject* E = eo(ref);
    const uint32_t type = uint32_t(E->edittype);
    const bool json = E->colouring == CM_JSON;
    if (E->readonly || edit_kind(ref) != JK_EDITOR || !(json || (type & REFORMATTED))) return;
    const W line = E->curline, col = E->curcol, top = E->topline;
    ProtectedLocal lines, flags, folds, old;
    protpush(&lines);
    protpush(&flags);
    protpush(&folds);
    protpush(&old);
    const int opened = jedit_groupbegin(ref);
    jedit_trimtext(ref);
    jedit_linein(ref);
    lines.pocket = A(jedit_fixlines(ref, 1));
    old.pocket = si_ref(jedit_linetext(ref, std::min(line, eo(ref)->linecount - 1)));
    bool done = false, failed = false;
    if (!jedit_eventvetoed(ref, EDEV_FORMAT, &lines.pocket)) {
        flags.pocket = A(jedit_saveflags(ref));
        folds.pocket = A(jedit_savefolds(ref));
        if (json) {
            done = jedit_jsonlayout(&lines.pocket, dscan_tabstops);
            failed = !done;
            if (done) {
                setreg(REG_RESULT, lines.pocket);
                lines.pocket = 0;
            }
        } else if (type & EDT_OUTLINED) {
            setreg(REG_RIGHT, lines.pocket);
            lines.pocket = 0;
            fmtscript();
            setreg(REG_RIGHT, 0);
            done = true;
        } else {
            if (eo(ref)->extraline) jedit_dropappended(ref);
            failed = !fixapart(ref, &lines.pocket);
            if (!failed) listing();
            done = !failed && isref(reg(REG_RESULT).pocket);
            failed = !done;
        }
        if (done) jedit_replacelines(ref);
        setreg(REG_RESULT, 0);
    }
    if (opened) {
        // a reformat that changed nothing leaves no undo step
        const bool none = !isref(eo(ref)->undo);
        jedit_groupend(ref);
        if (none) jedit_dropundo(ref);
    }
    E = eo(ref);
    E->curline = std::max(W(0), std::min(line, E->linecount - 1));
    E->widest = 0;
    const W widest = jedit_widest(ref);
    E = eo(ref);
    E->curcol = std::max(W(0), std::min(col, widest - 1));
    if (done) {
        jedit_restoreflags(ref, P(flags.pocket));
        jedit_restorefolds(ref, P(folds.pocket));
        // in front of the same text: as many non-blanks after the cursor as before
        W now = jedit_linetext(ref, eo(ref)->curline);
        eo(ref)->curcol = columnbefore(now, nonblanks(old.pocket, col));
        eo(ref)->topline = std::min(top, eo(ref)->linecount - 1);
        jedit_markmodified(ref, 1, 1);
    }
    protdrop(&old);
    protdrop(&folds);
    protdrop(&flags);
    protdrop(&lines);
    if (failed && edithooks.message) edithooks.message(U"Can't Reformat");
    jedit_redraw(ref, done ? EDR_REBUILD : EDR_TEXT);
    edit_invalidate(ref);
}

void jedit_reformathwnd(W hwnd) {
    const int32_t index = hwnd ? jwm_indexbyhandle(hwnd) : -1;
    if (index < 0) return;
    editref_with(index, jedit_reformat);
}

void jedit_setlinesreformat(W hwnd, W count, W* slot) {
    const int32_t index = hwnd ? jwm_indexbyhandle(hwnd) : -1;
    if (index < 0) return;
    ProtectedLocal r, text;
    W* ref = editref_hold(&r, index);
    protpush(&text);
    jedit_linein(ref);
    count = std::min({count, eo(ref)->linecount, W(pocketcount(P(*slot)))});
    for (W i = 0; i < count; i++) {
        text.pocket = si_ref(items(*slot)[i]);
        tochartype(&text.pocket, ET_WCHAR32, 1);
        EditLine* l = eline(ref, i);
        edit_release(&l->text);
        l->text = text.pocket;
        text.pocket = 0;
    }
    jedit_reformat(ref);
    protdrop(&text);
    protdrop(&r);
}
