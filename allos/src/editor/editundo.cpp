// The editor's undo and redo records, groups and UA.
#include "editor/editundo.h"

#include <cstring>

#include "editor/edittext.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr W UNDO_WORDS = 8;

W& collector() { return stateentry(SE_UNDOGROUP); }
W& stacktop(W* ref, int stack) { return stack == UNDO_UNDO ? eo(ref)->undo : eo(ref)->redo; }

// Push the record held in slot (its reference moves) on stack.
void pushon(W* ref, int stack, W* slot) {
    W& top = stacktop(ref, stack);
    P(*slot)[3] = top;
    top = *slot;
    *slot = 0;
}

// A new record of kind on stack; with refslot its first payload word holds
// the pocket there (taken from the slot with take, else shared), the plain
// words a and b follow.
void pushrec(W* ref, int stack, uint32_t kind, W* refslot, bool take, W a, W b) {
    W* r = getspace(UNDO_WORDS);
    std::memset(r + 1, 0, (UNDO_WORDS - 1) * sizeof(W));
    pcount(r) = 1;
    kindword(r) = undo_kindword(kind);
    W* pay = r + 5;
    if (refslot) {
        r[4] = 1;
        *pay++ = take ? *refslot : si_ref(*refslot);
        if (take) *refslot = 0;
    }
    pay[0] = a;
    pay[1] = b;
    W h = A(r);
    pushon(ref, stack, &h);
}

void cursorto(W* ref, W line, W col) {
    EditObject* E = eo(ref);
    E->curline = line;
    E->curcol = col;
}

void undoone(W* ref, int s);

// A group's members undone newest first, their inverses becoming its new
// members; the stacks around it are parked meanwhile.
void undogroup(W* ref, int s, ProtectedLocal* r) {
    int o = 1 - s;
    ProtectedLocal rest, other;
    protpush(&rest, stacktop(ref, s));
    stacktop(ref, s) = 0;
    protpush(&other, stacktop(ref, o));
    stacktop(ref, o) = 0;
    stacktop(ref, s) = P(r->pocket)[5];
    P(r->pocket)[5] = 0;
    while (isref(stacktop(ref, s))) undoone(ref, s);
    P(r->pocket)[5] = stacktop(ref, o);
    stacktop(ref, o) = other.pocket;
    other.pocket = 0;
    stacktop(ref, s) = rest.pocket;
    rest.pocket = 0;
    protdrop(&other);
    protdrop(&rest);
}

void undoone(W* ref, int s) {
    int o = 1 - s;
    ProtectedLocal r;
    protpush(&r, stacktop(ref, s));
    W* rec = P(r.pocket);
    stacktop(ref, s) = rec[3];
    rec[3] = 0;
    switch (undo_kind(rec)) {
    case UK_TEXT: {
        cursorto(ref, rec[6], rec[7]);
        EditLine* l = eline(ref, rec[6]);
        W t = l->text;
        l->text = rec[5];
        rec[5] = t;
        eo(ref)->widest = 0;
        jedit_redraw(ref, EDR_REBUILD);
        edit_invalidate(ref);
        pushon(ref, o, &r.pocket);
        break;
    }
    case UK_INSERTED: {
        W first = rec[5], count = rec[6];
        edit_release(&r.pocket);
        cursorto(ref, first, 0);
        jedit_takelines(ref, first, count);
        undo_pushdeleted(ref, o, first);
        edit_release(&linebuf());
        jedit_afterdelete(ref, first, count);
        if (jedit_keepone(ref)) P(stacktop(ref, o))[7] = 1;
        break;
    }
    case UK_DELETED: {
        W line = rec[6], placeholder = rec[7];
        cursorto(ref, line, 0);
        edit_release(&linebuf());
        linebuf() = si_ref(rec[5]);
        W before = eo(ref)->linecount;
        jedit_insertlines(ref, line);
        W grew = eo(ref)->linecount - before;
        if (placeholder) {
            // the empty line that stood for the emptied text goes again
            jedit_takelines(ref, line + grew, 1);
            edit_release(&linebuf());
        }
        undo_pushinserted(ref, o, line, grew);
        edit_release(&r.pocket);
        break;
    }
    case UK_JOINED: {
        W line = rec[5];
        cursorto(ref, line, rec[6]);
        edit_release(&r.pocket);
        jedit_splitline(ref);
        undo_pushsplit(ref, o, line);
        cursorto(ref, line + 1, 0);
        break;
    }
    case UK_SPLIT: {
        W line = rec[5];
        cursorto(ref, line, 0);
        edit_release(&r.pocket);
        jedit_joinline(ref);
        undo_pushjoined(ref, o, line, eo(ref)->curcol);
        break;
    }
    case UK_GROUP:
        undogroup(ref, s, &r);
        pushon(ref, o, &r.pocket);
        break;
    default:   // UK_CURSOR
        cursorto(ref, rec[6], rec[7]);
        edit_release(&r.pocket);
        break;
    }
    protdrop(&r);
}

}  // namespace

void undo_pushtext(W* ref, W line) { pushrec(ref, UNDO_UNDO, UK_TEXT, &linebuf(), false, line, eo(ref)->curcol); }
void undo_pushcursor(W* ref, W line) { pushrec(ref, UNDO_UNDO, UK_CURSOR, &linebuf(), true, line, eo(ref)->curcol); }
void undo_pushinserted(W* ref, int stack, W first, W count) { pushrec(ref, stack, UK_INSERTED, nullptr, false, first, count); }
void undo_pushdeleted(W* ref, int stack, W line) { pushrec(ref, stack, UK_DELETED, &linebuf(), false, line, 0); }
void undo_pushjoined(W* ref, int stack, W line, W column) { pushrec(ref, stack, UK_JOINED, nullptr, false, line, column); }
void undo_pushsplit(W* ref, int stack, W line) { pushrec(ref, stack, UK_SPLIT, nullptr, false, line, 0); }
void undo_markplaceholder(W* ref) { P(eo(ref)->undo)[7] = 1; }

void jedit_releaseredo(W* ref) { edit_release(&eo(ref)->redo); }

int jedit_groupbegin(W* ref) {
    if (isref(collector())) return 0;
    EditObject* E = eo(ref);
    collector() = isref(E->undo) ? E->undo : si_ref(rootarea[RW_ZILDE]);
    E->undo = 0;
    return 1;
}

void jedit_groupend(W* ref) {
    ProtectedLocal chain;
    protpush(&chain, eo(ref)->undo);
    W before = collector();
    collector() = 0;
    if (before == rootarea[RW_ZILDE]) {
        edit_release(&before);
        before = 0;
    }
    eo(ref)->undo = before;
    pushrec(ref, UNDO_UNDO, UK_GROUP, &chain.pocket, true, 0, 0);
    protdrop(&chain);
}

void jedit_dropundo(W* ref) {
    EditObject* E = eo(ref);
    W top = E->undo;
    if (!isref(top)) return;
    E->undo = P(top)[3];
    P(top)[3] = 0;
    edit_release(&top);
}

void jedit_untag(W* ref, int quiet) {
    EditObject* E = eo(ref);
    if (E->tagsize) E->repaint = 1;
    E->tagsize = E->tagging = 0;
    if (!quiet && edithooks.dropmark) edithooks.dropmark(ref);
}

int jedit_undo(W* ref, int stack) {
    jedit_untag(ref, 0);
    jedit_dropappended(ref);
    if (!isref(stacktop(ref, stack))) {
        if (edithooks.message)
            edithooks.message(stack == UNDO_UNDO ? U"There is no more undo history" : U"There is no more redo history");
        return 0;
    }
    jedit_linein(ref);
    undoone(ref, stack);
    jedit_bodycolumn(ref);
    return 1;
}

void jedit_undoall(W* ref) {
    EditObject* E = eo(ref);
    if (!isref(E->name)) {
        if (edithooks.message) edithooks.message(U"Cannot undo all changes on object.");
        return;
    }
    jedit_linein(ref);
    W* node = P(eo(ref)->name);
    uint32_t cls = symclass(node);
    if (cls != NC_UNDEF) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = si_ref(symget(node));
        jedit_settext(ref, cls);
        slotrelease(&reg(REG_RIGHT).pocket);
    } else {
        jedit_newtext(ref, 0);
    }
    edit_invalidate(ref);
    edit_release(&eo(ref)->undo);
    edit_release(&eo(ref)->redo);
}
