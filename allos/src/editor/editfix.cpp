// Fixing an editor's text back into the workspace.
#include "editor/editfix.h"

#include "editor/editopen.h"


#include "editor/editmarks.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/srcfile.h"
#include "editor/jwm.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "classes/scriptsvc.h"
#include "session/scriptfile.h"
#include "session/sestatus.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/mixed.h"
#include "sysfns/quadavu.h"

EditFixHooks editfixhooks;

namespace {

enum Outcome { FIX_FAILED, FIX_DONE, FIX_NOTHING, FIX_VETOED };

W* items(W v) { return static_cast<W*>(pdata(P(v))); }

void setreg(int r, W v) {
    slotrelease(&reg(r).pocket);
    reg(r).pocket = v;
}

// A nested vector of simple character scalars and vectors.
bool textvector(W v) {
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1) return false;
    for (UW i = 0; i < pocketcount(P(v)); i++) {
        W t = items(v)[i];
        if (!isref(t) || pkind(P(t)) != PK_SIMPLE || prank(P(t)) > 1 || !(typeinfo[ptype(P(t))].flags & TF_CHAR))
            return false;
    }
    return true;
}

// The text held in slot, copied into the narrowest character type that holds it.
void narrowtext(W* slot) {
    W* t = P(*slot);
    UW n = pocketcount(t);
    W* c = getarray(ET_WCHAR32, 1, n);
    auto* d = static_cast<uint32_t*>(pdata(c));
    for (UW i = 0; i < n; i++) d[i] = charat(P(*slot), i);
    edit_release(slot);
    *slot = A(c);
    squeeze_array(c);
}

// The line texts in slot joined with the object's line separator.
void jointext(W* ref, W* slot) {
    uint32_t sep = eo(ref)->linesep ? 10 : avu_code(3);
    UW n = pocketcount(P(*slot)), len = n ? n - 1 : 0;
    for (UW i = 0; i < n; i++) len += UW(jedit_textlen(items(*slot)[i]));
    W* z = getarray(ET_WCHAR32, 1, len);
    auto* d = static_cast<uint32_t*>(pdata(z));
    for (UW i = 0, k = 0; i < n; i++) {
        if (i) d[k++] = sep;
        W t = items(*slot)[i];
        for (UW j = 0, m = UW(jedit_textlen(t)); j < m; j++) d[k++] = charat(P(t), j);
    }
    edit_release(slot);
    *slot = A(z);
    squeeze_array(z);
}

// While an event's handler runs the window is disabled and may not be
// closed; an error that leaves the handler puts both back as well.
struct EventWindow {
    ErrorCleanup clean;
    W* ref;
    W readonly;   // the flags before
};
void enablewindow(W* ref, int32_t on) {
    if (eo(ref)->window && jwmsvc.enable) jwmsvc.enable(eo(ref)->window, on);
}
void windowback(void* data) {
    auto* w = static_cast<EventWindow*>(data);
    enablewindow(w->ref, 1);
    eo(w->ref)->readonly = (eo(w->ref)->readonly & ~ER_NOCLOSE) | (w->readonly & ER_NOCLOSE);
}

// The event's handler, when there is one: FIX_VETOED when its result is a
// one-element 0; a Fix handler's nested result of more than two items gives
// the text to fix in its third.
Outcome raise(W* ref, int32_t event, W* lines) {
    if (!editfixhooks.event) return FIX_DONE;
    ProtectedLocal msg, result;
    protpush(&msg, A(jedit_fixmessage(ref, lines)));
    protpush(&result);
    EventWindow w{{}, ref, eo(ref)->readonly};
    eo(ref)->readonly |= ER_NOCLOSE;
    enablewindow(ref, 0);
    errclean_push(&w.clean, windowback, &w);
    int ran = editfixhooks.event(ref, event, &msg.pocket, &result.pocket);
    errclean_pop(&w.clean);
    windowback(&w);
    Outcome o = FIX_DONE;
    W r = result.pocket;
    if (ran && isref(r)) {
        W* v = P(r);
        if (pkind(v) == PK_NESTED && prank(v) == 1 && pocketcount(v) > 2 && event == EDEV_FIX) {
            edit_release(lines);
            *lines = si_ref(static_cast<W*>(pdata(v))[2]);
        } else if (pkind(v) == PK_SIMPLE && prank(v) <= 1 && pocketcount(v) == 1 &&
                   !(typeinfo[ptype(v)].flags & TF_CHAR) && pock_realat(v, 0, 1) == 0) {
            o = FIX_VETOED;
        }
    }
    protdrop(&result);
    protdrop(&msg);
    return o;
}

// Define the lines as a function in the object's namespace.
Outcome fixfunction(W* ref, bool changed, W* lines) {
    if (!changed) return FIX_NOTHING;
    bool ok = jedit_fixinspace(ref, lines, [] { fixdefn(0); });
    W r = reg(REG_RESULT).pocket;
    ok = ok && isref(r) && isarray(P(r)) && (typeinfo[ptype(P(r))].flags & TF_CHAR);
    setreg(REG_RESULT, 0);
    return ok ? FIX_DONE : FIX_FAILED;
}

// Assign the lines (a Character Array's mixed into a matrix, a Character
// Vector's joined) to the edited name when it is undefined, a variable or a
// property.  A text a Fix handler gave that is no vector of texts does not fix.
Outcome fixvalue(W* ref, W* lines) {
    uint32_t type = uint32_t(eo(ref)->edittype);
    W name = eo(ref)->name;
    uint32_t cls = isref(name) ? symclass(P(name)) : 0xFF;
    if (cls != NC_UNDEF && cls != NC_VAR && cls != NC_PROP) return FIX_NOTHING;
    if (!textvector(*lines)) return FIX_FAILED;
    ProtectedLocal value;
    protpush(&value, A(getarray(ET_NESTED, 1, pocketcount(P(*lines)))));
    for (UW i = 0; i < pocketcount(P(*lines)); i++) {
        ProtectedLocal t;
        protpush(&t, si_ref(items(*lines)[i]));
        narrowtext(&t.pocket);
        items(value.pocket)[i] = t.pocket;
        t.pocket = 0;
        protdrop(&t);
    }
    if (type == EDT_CHARARRAY) {
        setreg(REG_RIGHT, value.pocket);
        value.pocket = 0;
        mix(2);
        value.pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    } else if (type == EDT_CHARVECTOR) {
        jointext(ref, &value.pocket);
    }
    setreg(REG_LEFT, si_ref(eo(ref)->name));
    setreg(REG_RIGHT, value.pocket);
    value.pocket = 0;
    protdrop(&value);
    bool ok = guarded([] { assignfn(); });
    setreg(REG_RESULT, 0);
    setreg(REG_RIGHT, 0);
    setreg(REG_LEFT, 0);
    return ok ? FIX_DONE : FIX_FAILED;
}

// What the fix of a script's text is asked, for the fixer that runs without
// arguments under the editor's recovery point.
EditorFix scriptfix;

// Fix a script's lines in the edited space: its classes, namespaces and
// interfaces are built again from them.
Outcome fixscripttext(W* ref, bool changed, W* lines) {
    if (!changed) return FIX_NOTHING;
    scriptfix = EditorFix{0, int32_t(eo(ref)->edittype & EDT_SCRIPTS), false, false, false, false};
    bool ok = jedit_fixinspace(ref, lines, [] {
        Status st{};
        editorfix(&st, &scriptfix);
        if (st.en) raisestatus(&st);
    });
    setreg(REG_RESULT, 0);
    return ok ? FIX_DONE : FIX_FAILED;
}

}  // namespace

bool jedit_eventvetoed(W* ref, int32_t event, W* lines) { return raise(ref, event, lines) == FIX_VETOED; }

bool jedit_fixinspace(W* ref, W* lines, void (*fixer)()) {
    SpaceHold held{};
    edit_holdspace(&held, false);
    jedit_enterspace(ref);
    setreg(REG_RIGHT, si_ref(*lines));
    bool ok = guarded([fixer] { fixer(); });
    setreg(REG_RIGHT, 0);
    edit_spaceback(&held);
    return ok;
}

namespace {

// Whether the text ends in an empty line or any line in a blank.
bool untrimmed(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++) {
        W t = jedit_linetext(ref, i);
        UW n = UW(jedit_textlen(t));
        if (n ? charat(P(t), n - 1) == ' ' : i == eo(ref)->linecount - 1 && i > 0) return true;
    }
    return false;
}

}  // namespace

void jedit_trimtext(W* ref) {
    if (edithooks.dropmark) edithooks.dropmark(ref);
    // an empty group would be an undo step that changes nothing
    if (!untrimmed(ref)) return;
    int opened = jedit_groupbegin(ref);
    W line = eo(ref)->curline, col = eo(ref)->curcol;
    W empty = 0;
    while (empty < eo(ref)->linecount && !jedit_linelen(ref, eo(ref)->linecount - 1 - empty)) empty++;
    const bool allempty = empty == eo(ref)->linecount;
    if (empty && !allempty) jedit_deletelines(ref, eo(ref)->linecount - empty, empty, 0);
    for (W i = eo(ref)->linecount - 1; i >= 0; i--) {
        W t = jedit_linetext(ref, i);
        UW n = UW(jedit_textlen(t)), k = n;
        while (k && charat(P(t), k - 1) == ' ') k--;
        if (k == n) continue;
        eo(ref)->curline = i;
        jedit_lineout(ref);
        truncarray(P(linebuf()), k);
        jedit_linein(ref);
    }
    W last = eo(ref)->linecount - 1;
    if (!allempty && last > 0 && !jedit_linelen(ref, last)) jedit_deletelines(ref, last, 1, 0);
    if (opened) jedit_groupend(ref);
    EditObject* E = eo(ref);
    E->curline = line < E->linecount ? line : E->linecount - 1;
    W len = jedit_linelen(ref, E->curline);
    E->curcol = col < len ? col : len;
}

W* jedit_fixmessage(W* ref, W* lines) {
    ProtectedLocal msg;
    protpush(&msg, A(getarray(ET_NESTED, 1, 5)));
    for (int i = 0; i < 5; i++) items(msg.pocket)[i] = si_ref(rootarea[RW_ZILDE]);
    auto put = [&](int i, W v) {
        edit_release(&items(msg.pocket)[i]);
        items(msg.pocket)[i] = v;
    };
    if (lines && isref(*lines)) put(0, si_ref(*lines));
    W space = eo(ref)->space;
    W* ns = isref(space) ? P(space) : rootns();
    if (ns) put(1, si_ref(A(ns)));
    ProtectedLocal name;
    protpush(&name, A(jedit_nametext(ref)));
    tochartype(&name.pocket, ET_WCHAR16, 0);
    put(2, name.pocket);
    name.pocket = 0;
    protdrop(&name);
    uint32_t type = uint32_t(eo(ref)->edittype);
    if ((type == EDT_FUNCTION || (type & EDT_SCRIPTS)) && jedit_textname(ref)) {
        put(3, reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = 0;
    }
    if (W* file = jedit_srclink(ref)) put(4, si_ref(file[SF_NAME]));
    W* z = P(msg.pocket);
    msg.pocket = 0;
    protdrop(&msg);
    return z;
}

int jedit_fix(W* ref, int32_t code) {
    EditObject* E = eo(ref);
    bool changed = E->modified || isref(E->undo) || code == EDCMD_FX || E->forcefix;
    const bool maywrite = !E->forcefix || E->modified || E->changed;
    if (E->forcefix) E->changed = 1;
    if (E->readonly) return 1;
    uint32_t type = uint32_t(E->edittype);
    bool named = type == EDT_FUNCTION || (type & EDT_SCRIPTS);
    if (changed && named && !jedit_textname(ref)) {
        if (edithooks.message) edithooks.message(U"Cannot fix object without a name");
        return 0;
    }
    slotrelease(&reg(REG_RESULT).pocket);
    if (eo(ref)->extraline) jedit_dropappended(ref);
    if (type == EDT_FUNCTION) jedit_trimtext(ref);
    else if (edithooks.dropmark) edithooks.dropmark(ref);
    jedit_linein(ref);
    ProtectedLocal lines;
    protpush(&lines, A(jedit_fixlines(ref, 1)));
    Outcome o = raise(ref, EDEV_FIX, &lines.pocket);
    if (o == FIX_VETOED) {
        protdrop(&lines);
        return 0;
    }
    const bool linked = jedit_srclink(ref) != nullptr;
    if (linked) {
        // the linked file is written when the text changed since the last fix
        // (a failed write was reported and keeps the window), and the text is
        // then fixed as code; unchanged, only FX fixes it again
        if (!eo(ref)->changed) {
            changed = code == EDCMD_FX;
        } else {
            if (maywrite && srcfile_write(ref, &lines.pocket)) {
                protdrop(&lines);
                return 0;
            }
            changed = true;
        }
    } else if (type == EDT_SOURCEFILE && changed) {
        // a new file's text goes to the file the save dialog chooses, else it stays
        protdrop(&lines);
        return srcfile_save(ref, 0) == 0;
    }
    if (type == EDT_FUNCTION) {
        o = fixfunction(ref, changed, &lines.pocket);
        // the marks set in the window reach the function with the fix
        if (o == FIX_DONE || (o == FIX_NOTHING && eo(ref)->markschanged))
            jedit_storemarks(ref, 0, eo(ref)->linecount - 1);
    } else if (type == EDT_CHARARRAY || type == EDT_NESTEDARRAY || type == EDT_CHARVECTOR) {
        if (!changed) {
            protdrop(&lines);
            return 1;
        }
        // a linked text went to its file: the name keeps its value
        o = linked ? FIX_NOTHING : fixvalue(ref, &lines.pocket);
    } else if (type & EDT_SCRIPTS) {
        o = fixscripttext(ref, changed, &lines.pocket);
    } else if (type & EDT_MULTIPLE) {
        // a text of several objects is fixed through the script windows, not yet here
        o = FIX_FAILED;
    } else {
        o = FIX_NOTHING;
    }
    if (o == FIX_FAILED && edithooks.message) edithooks.message(U"Can't Fix");
    if (o == FIX_DONE && code == EDCMD_EP) jedit_edfixed(ref);
    if (o == FIX_DONE && raise(ref, EDEV_AFTERFIX, &lines.pocket) == FIX_VETOED) o = FIX_VETOED;
    protdrop(&lines);
    if (eo(ref)->window && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, -1);
    // a fixed script may have set the state the status bar shows
    sestatus_refresh(false);
    return o == FIX_DONE || o == FIX_NOTHING;
}
