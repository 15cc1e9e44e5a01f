// The editor's text model and line operations.
#include "editor/edittext.h"

#include <algorithm>
#include <cstring>

#include "editor/editmarks.h"
#include "editor/editundo.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "exec/dscan.h"
#include "state/stack.h"

namespace {

W* linevec(W* ref) { return P(eo(ref)->lines); }
W* items(W* v) { return static_cast<W*>(pdata(v)); }

// A private empty text that keeps its element type.
W* emptyline() {
    W* t = getarray(ET_WCHAR32, 1, 0);
    kindword(t) |= KW_KEEPTYPE;
    return t;
}

// A one-line vector of a new record holding the text in slot.
W* onelinevec(W* textslot) {
    ProtectedLocal line;
    protpush(&line, A(editline_new(textslot)));
    W* v = getarray(ET_NESTED, 1, 1);
    items(v)[0] = line.pocket;
    line.pocket = 0;
    protdrop(&line);
    return v;
}

}  // namespace

W jedit_firstshown(W* ref, W at) {
    while (at < eo(ref)->linecount && eline(ref, at)->fold) at++;
    return at;
}

W jedit_linetext(W* ref, W line) { return jedit_objtext(jedit_lineobj(ref, line)); }

W jedit_lineobj(W* ref, W line) {
    EditObject* E = eo(ref);
    if (line < 0 || line >= E->linecount) return 0;
    if (line == E->bufline && isref(linebuf())) return linebuf();
    return static_cast<W*>(pdata(P(eo(ref)->lines)))[line];
}

W jedit_objtext(W obj) {
    if (!isref(obj) || obj == linebuf()) return obj;
    return reinterpret_cast<EditLine*>(obj)->text;
}

int jedit_lineout(W* ref) {
    EditObject* E = eo(ref);
    E->extraline = 0;
    if (E->bufline == E->curline && isref(linebuf())) return 0;
    jedit_linein(ref);
    E = eo(ref);
    edit_release(&linebuf());
    linebuf() = si_ref(eline(ref, E->curline)->text);
    undo_pushtext(ref, eo(ref)->curline);
    jedit_releaseredo(ref);
    pocketunshare(&linebuf());
    kindword(P(linebuf())) |= KW_KEEPTYPE;
    eo(ref)->bufline = eo(ref)->curline;
    return 1;
}

void jedit_linein(W* ref) {
    EditObject* E = eo(ref);
    if (E->bufline >= 0 && E->bufline < E->linecount && isref(linebuf())) {
        EditLine* l = eline(ref, E->bufline);
        edit_release(&l->text);
        l->text = linebuf();
        linebuf() = 0;
    }
    E->bufline = -1;
}

void jedit_takelines(W* ref, W first, W count) {
    jedit_linein(ref);
    eo(ref)->widest = 0;
    edit_release(&linebuf());
    W* out = getarray(ET_NESTED, 1, UW(count));
    W* v = linevec(ref);
    UW n = pocketcount(v);
    std::memcpy(items(out), items(v) + first, size_t(count) * sizeof(W));
    std::memmove(items(v) + first, items(v) + first + count, size_t(W(n) - first - count) * sizeof(W));
    // an emptied vector keeps a null prototype until the caller fills it
    if (UW(count) == n) items(v)[0] = 0;
    truncarray(v, n - UW(count));
    linebuf() = A(out);
    EditObject* E = eo(ref);
    E->linecount -= count;
    jedit_redraw(ref, EDR_REBUILD);
    jedit_linesmoved(ref, first, -count);
    edit_invalidate(ref);
}

void jedit_putlines(W* ref, W at, W* slot) {
    UW n = pocketcount(P(*slot)), old = UW(eo(ref)->linecount);
    if (old + n > EDIT_MAXLINES) aplerror(10, 0, 0, "jedit", 6491);
    W* nv = getarray(ET_NESTED, 1, old + n);
    W* v = linevec(ref);
    W* add = P(*slot);
    uint8_t depth = at > 0 ? lineat(v, UW(at - 1))->depth : 0;
    for (UW i = 0; i < UW(at); i++) items(nv)[i] = si_ref(items(v)[i]);
    for (UW i = 0; i < n; i++) {
        items(nv)[UW(at) + i] = si_ref(items(add)[i]);
        lineat(add, i)->depth = depth;
    }
    for (UW i = UW(at); i < old; i++) items(nv)[n + i] = si_ref(items(v)[i]);
    EditObject* E = eo(ref);
    edit_release(&E->lines);
    E->lines = A(nv);
    E->linecount = W(old + n);
    jedit_redraw(ref, EDR_REBUILD);
    jedit_linesmoved(ref, at, W(n));
}

void jedit_insertlines(W* ref, W at) {
    jedit_putlines(ref, at, &linebuf());
    edit_release(&linebuf());
    edit_invalidate(ref);
}

bool jedit_keepone(W* ref) {
    if (eo(ref)->linecount) return false;
    W* v = editlines_empty();
    EditObject* E = eo(ref);
    edit_release(&E->lines);
    E->lines = A(v);
    E->linecount = 1;
    E->curline = 0;
    E->lnwidth = jedit_lnwidth(1);
    return true;
}

bool jedit_splitline(W* ref) {
    jedit_linein(ref);
    EditObject* E = eo(ref);
    W line = E->curline, b = E->curcol;
    UW a = UW(jedit_textlen(eline(ref, line)->text));
    if (W(a) == E->widest) E->widest = 0;
    UW at = UW(b) < a ? UW(b) : a;
    ProtectedLocal tail;
    protpush(&tail, A(getarray(ET_WCHAR32, 1, a - at)));
    kindword(P(tail.pocket)) |= KW_KEEPTYPE;
    EditLine* l = eline(ref, line);
    std::memcpy(pdata(P(tail.pocket)), static_cast<uint32_t*>(pdata(P(l->text))) + at, (a - at) * 4);
    bool inside = at < a;
    if (inside) {
        // the head keeps the record: its text cut in place when nobody shares it
        if (pcount(P(l->text)) == 1) {
            truncarray(P(l->text), at);
        } else {
            W* head = getarray(ET_WCHAR32, 1, at);
            kindword(head) |= KW_KEEPTYPE;
            l = eline(ref, line);
            std::memcpy(pdata(head), pdata(P(l->text)), at * 4);
            edit_release(&l->text);
            l->text = A(head);
        }
    }
    edit_release(&linebuf());
    linebuf() = A(onelinevec(&tail.pocket));
    protdrop(&tail);
    jedit_insertlines(ref, inside ? line + 1 : jedit_firstshown(ref, line + 1));
    return inside;
}

void jedit_joinline(W* ref) {
    jedit_linein(ref);
    W line = eo(ref)->curline;
    if (line + 1 >= eo(ref)->linecount) return;
    UW a = UW(jedit_textlen(eline(ref, line)->text)), c = UW(jedit_textlen(eline(ref, line + 1)->text));
    W* joined = getarray(ET_WCHAR32, 1, a + c);
    kindword(joined) |= KW_KEEPTYPE;
    EditLine* first = eline(ref, line);
    EditLine* second = eline(ref, line + 1);
    std::memcpy(pdata(joined), pdata(P(first->text)), a * 4);
    std::memcpy(static_cast<uint32_t*>(pdata(joined)) + a, pdata(P(second->text)), c * 4);
    edit_release(&first->text);
    first->text = A(joined);
    jedit_takelines(ref, line + 1, 1);   // the second record and its marks go
    edit_release(&linebuf());
    eo(ref)->curline = line;
    eo(ref)->curcol = W(a);
}

void jedit_openline(W* ref, bool after) {
    W cur = jedit_linetext(ref, eo(ref)->curline);
    after = after || jedit_textlen(cur) != 0;
    jedit_emptyvector(ref);
    EditObject* E = eo(ref);
    if (after) {
        E->curline++;
        E->curcol = 0;
    }
    jedit_insertlines(ref, E->curline);
    undo_pushinserted(ref, UNDO_UNDO, eo(ref)->curline, 1);
    jedit_releaseredo(ref);
    linebuf() = A(emptyline());
    E = eo(ref);
    E->bufline = E->curline;
    if (E->tagsize && !after) {
        E->tagging = 0;
        if (E->tagsize < 0) {
            E->taganchor += E->tagsize + 1;
            E->tagsize = -E->tagsize;
        }
    }
}

void jedit_deletelines(W* ref, W first, W count, int keep) {
    jedit_takelines(ref, first, count);
    undo_pushdeleted(ref, UNDO_UNDO, first);
    jedit_releaseredo(ref);
    jedit_afterdelete(ref, first, count);
    EditObject* E = eo(ref);
    if (E->topline + E->rows > E->linecount) E->topline = E->linecount > E->rows ? E->linecount - E->rows : 0;
    if (jedit_keepone(ref)) undo_markplaceholder(ref);
    if (!keep) edit_release(&linebuf());
}

void jedit_afterdelete(W* ref, W first, W count) {
    EditObject* E = eo(ref);
    if (E->curline >= first + count) E->curline -= count;
    else if (E->curline >= first) E->curline = first;
    if (E->curline >= E->linecount) E->curline = E->linecount - 1;
    if (E->curline < 0) E->curline = 0;
}

W jedit_insertafter(W* ref) {
    W n = W(pocketcount(P(linebuf())));
    W at = eo(ref)->curline + 1;
    jedit_insertlines(ref, at);
    undo_pushinserted(ref, UNDO_UNDO, at, n);
    jedit_releaseredo(ref);
    EditObject* E = eo(ref);
    E->widest = 0;
    E->curline = at + n - 1;
    E->curcol = jedit_linelen(ref, E->curline);
    return n;
}

void jedit_appendline(W* ref) {
    EditObject* E = eo(ref);
    if (E->readonly || E->extraline || edit_kind(ref) == 1) return;
    W col = E->curcol;
    E->curline = E->linecount - 1;
    jedit_openline(ref, true);
    E = eo(ref);
    E->curcol = col;
    jedit_markmodified(ref, 1, 1);
    eo(ref)->extraline = 1;
}

void jedit_dropappended(W* ref) {
    EditObject* E = eo(ref);
    if (!E->extraline) return;
    W last = E->linecount - 1, cur = E->curline;
    jedit_takelines(ref, last, 1);
    edit_release(&linebuf());
    jedit_dropundo(ref);
    E = eo(ref);
    E->curline = cur == last ? cur - 1 : cur;
    E->extraline = 0;
    jedit_markmodified(ref, 1, 1);
}

void jedit_linesmoved(W* ref, W at, W n) {
    EditObject* E = eo(ref);
    if (E->tagsize) {
        if (n < 0 && at <= E->taganchor && E->taganchor < at - n) {
            // the deleted lines reach into the block from above: it starts where they were
            if (E->tagsize > 0) E->tagsize -= std::min(at - n, E->taganchor + E->tagsize) - E->taganchor;
            E->taganchor = at;
        } else if (UW(at) <= UW(E->taganchor)) {
            E->taganchor += n;
        } else if (at < E->taganchor + E->tagsize) {
            E->tagsize += n;
        }
        E->repaint = 1;
    }
    if (E->membercount && E->memberfirst >= at) E->memberfirst += n;
    E->lnwidth = jedit_lnwidth(E->linecount);
    jedit_historylines(ref, at, n);
}

void jedit_emptyvector(W* ref) {
    jedit_linein(ref);
    ProtectedLocal text;
    protpush(&text, A(emptyline()));
    edit_release(&linebuf());
    linebuf() = A(onelinevec(&text.pocket));
    protdrop(&text);
}

void jedit_unsharelines() {
    pocketunshare(&linebuf());
    UW n = pocketcount(P(linebuf()));
    ProtectedLocal rec, text;
    protpush(&rec);
    protpush(&text);
    for (UW i = 0; i < n; i++) {
        // each record and text is moved into a local to be unshared, then put back
        rec.pocket = items(P(linebuf()))[i];
        items(P(linebuf()))[i] = 0;
        pocketunshare(&rec.pocket);
        EditLine* l = reinterpret_cast<EditLine*>(rec.pocket);
        text.pocket = l->text;
        l->text = 0;
        pocketunshare(&text.pocket);
        reinterpret_cast<EditLine*>(rec.pocket)->text = text.pocket;
        text.pocket = 0;
        items(P(linebuf()))[i] = rec.pocket;
        rec.pocket = 0;
    }
    protdrop(&text);
    protdrop(&rec);
}

void jedit_bodycolumn(W* ref) {
    EditObject* E = eo(ref);
    if (E->curcol || E->edittype != EDT_FUNCTION || !dscan_autoformat) return;
    W t = jedit_linetext(ref, E->curline);
    if (jedit_textlen(t) && jedit_chars(t)[0] == ' ') E->curcol = 1;
}
