// Reloading an editor when its name's value changes, its read-only state
// while the name is localised, and the release of its claim on the name.
#include "editor/editreload.h"

#include <cstdio>
#include <utility>

#include "editor/editcursor.h"
#include "editor/editobj.h"
#include "editor/editstatus.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/sesstext.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/thrquery.h"
#include "sysfns/qsym.h"

namespace {

constexpr char32_t CANTSHOW[] = U"Cannot display this value in editor";

[[noreturn]] void badwindow(int32_t v) { syserror(91, "code: %d", v); }

bool remote() { return jwmsvc.remote && jwmsvc.remote(); }

// The index of editor id, -1 when there is none (or no table).
int32_t editorindex(int32_t id) {
    if (!jwm_table()) return -1;
    int32_t i = jwm_indexbyid(id);
    return i >= 0 && jwm_kind(i) == JK_EDITOR ? i : -1;
}

void settext(void* data) {
    auto* a = static_cast<std::pair<W*, uint32_t>*>(data);
    jedit_settext(a->first, a->second);
}

void setreadonly(int32_t id, bool on) {
    int32_t index = editorindex(id);
    if (index < 0) return;
    editref_with(index, [&](W* ref) {
        EditObject* E = eo(ref);
        E->readonly = on ? E->readonly | ER_MADE : E->readonly & ~ER_MADE;
        if (remote() && jwmsvc.remotesend) jwmsvc.remotesend("MakeWindowReadonly", id, int32_t(E->readonly));
        E->repaint = 1;
        edit_invalidate(ref);
    });
}

// The localisation frames of the state indicator, newest first.
template <class F>
int32_t eachframe(F f) {
    for (W* fr = sitop(); fr; fr = isref(fr[F_LINK]) ? P(fr[F_LINK]) : nullptr)
        if (pclass(fr) == FC_LOCALS && f(fr)) return 1;
    return 0;
}

int32_t savedclaim(W* e) { return int32_t((e[LE_STATE] & LS_WINDOW) >> 4); }
int32_t nodeclaim(W* e) { return isref(e[LE_NODE]) ? jedit_claim(P(e[LE_NODE])) : 0; }

}  // namespace

bool jedit_trapped(void (*fn)(void*), void* data) {
    if (guarded([&] { fn(data); })) return true;
    // a session line being edited is stored back, as a breakout does
    if (jwm.active) sesscommit();
    return false;
}

void jedit_reload(int32_t id, uint32_t nameclass) {
    int32_t index = editorindex(id);
    if (index < 0) return;
    // the registers the loading uses are the running code's: kept aside
    ProtectedLocal saved[3];
    edit_regsaside(saved);
    editref_with(index, [&](W* ref) {
        W name = eo(ref)->name;
        reg(REG_RIGHT).pocket = isref(name) ? si_ref(symget(P(name))) : 0;
        jedit_clearselection(ref, SELDROP_QUIET);
        EditObject* E = eo(ref);
        if (E->tagsize || E->tagging) {
            E->tagsize = E->tagging = 0;
            E->repaint = 1;
            if (edithooks.dropmark) edithooks.dropmark(ref);
        }
        std::pair<W*, uint32_t> args{ref, nameclass};
        if (!jedit_trapped(settext, &args)) {
            slotrelease(&reg(REG_RIGHT).pocket);
            reg(REG_RIGHT).pocket = si_ref(rootarea[RW_EMPTYSTR]);
            jedit_settext(ref, nameclass);
            E = eo(ref);
            E->readonly |= ER_DISPLAY;
            E->edittype = EDT_CHARARRAY;
            if (edithooks.message) edithooks.message(CANTSHOW);
        }
        slotrelease(&reg(REG_RIGHT).pocket);
        if (remote()) {
            if (jwmsvc.remotesend) jwmsvc.remotesend("UpdateWindow", id, 0);
            return;
        }
        E = eo(ref);
        E->widest = 0;
        E->repaint = 1;
        E->changed = 1;
        if (E->modified && E->window && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, 6);
        E->curline = E->curcol = 0;
        jedit_setorigin(ref, 0, 0);
        if (!E->resizelock) jedit_wsize(ref, 1);
        jedit_applysize(ref, 1, 1);
        jedit_redraw(ref, EDR_REBUILD);
        edit_invalidate(ref);
        jwm_setcaret(index, 0, 0);
    });
    edit_regsback(saved);
    prot_cutback(&saved[2]);
    std::fflush(stderr);
}

void jwm_makereadonly(int32_t id) { setreadonly(id, true); }
void jwm_makewriteable(int32_t id) { setreadonly(id, false); }

void jedit_localmode(int window, int mode) {
    if (editorindex(window) < 0) return;
    if (mode == 1) jwm_makereadonly(window);
    else if (mode == 2) jwm_makewriteable(window);
    else jwm_closewindow(window, 1);
}

void jedit_assigned(int window, uint32_t nameclass) {
    if (jwm_table() && jwm.count > 1) jedit_reload(window, nameclass);
}

int32_t jedit_forlocals(JeditLocalFn fn, W value) {
    return eachframe([&](W* f) {
        for (W i = 0; i < f[LF_COUNT]; i++)
            if (fn(lentry(f, i), value)) return true;
        return false;
    });
}

int32_t jedit_frameholdsclaim(W* f, int32_t id) {
    if (pclass(f) != FC_LOCALS) return 0;
    for (W i = 0; i < f[LF_COUNT]; i++)
        if (savedclaim(lentry(f, i)) == id || nodeclaim(lentry(f, i)) == id) return 1;
    return 0;
}

int32_t jedit_isnamewindow(W* e, int32_t id) { return isref(e[LE_NODE]) && jedit_symbolbyid(id) == e[LE_NODE]; }

void jedit_releaseclaim(W* ref) {
    int32_t id = editref_id(ref);
    W name = eo(ref)->name;
    if (id <= 0 || !isref(name)) return;
    if (jedit_claim(P(name)) == id) {
        jedit_setclaim(P(name), 0);
    } else {
        jedit_forlocals(
            [](W* e, W v) {
                if (savedclaim(e) == int32_t(v)) e[LE_STATE] &= ~LS_WINDOW;
                return int32_t(0);
            },
            W(id));
    }
    jedit_forlocals(
        [](W* e, W v) {
            if (nodeclaim(e) == int32_t(v)) jedit_setclaim(P(e[LE_NODE]), 0);
            return int32_t(0);
        },
        W(id));
    if (symclass(P(eo(ref)->name)) == NC_NEWNAME) {
        symexpunge(P(eo(ref)->name));
        edit_release(&eo(ref)->name);
    }
}

int32_t jedit_changedbyid(int32_t id) {
    int32_t index = jwm_table() ? jwm_indexbyid(id) : -1;
    if (index < 0) badwindow(id);
    if (jwm_kind(index) != JK_EDITOR) return 0;
    int32_t m = 0;
    editref_with(index, [&](W* ref) { m = int32_t(eo(ref)->modified); });
    return m;
}

W jedit_symbolbyid(int32_t id) {
    int32_t index = jwm_table() ? jwm_indexbyid(id) : -1;
    W s = 0;
    if (index >= 0)
        editref_with(index, [&](W* ref) { s = isref(eo(ref)->name) ? eo(ref)->name : 0; });
    return s;
}

int32_t jwm_editflag(W hwnd) {
    return jedit_withhwnd<int32_t>(hwnd, [](W* ref, int32_t kind) {
        if (kind == JK_SESSION) return 0;
        return int32_t(kind == JK_EDITOR ? eo(ref)->readonly != 0 : !thr_winsusp(editref_id(ref)));
    });
}

void jedit_mode(W* ref, int32_t mode) {
    EditObject* E = eo(ref);
    if (mode == 1 || mode == 2) {
        if (mode == 1) {
            jedit_clearselection(ref, SELDROP_QUIET);
            E->tagsize = E->tagging = 0;
            E->repaint = 1;
        } else {
            if (edithooks.deletetag) edithooks.deletetag(ref);
            jedit_markmodified(ref, 1, 1);
        }
        jedit_showcursor(ref, 0);
        jwm_setcaret(jwm_indexbyid(editref_id(ref)), int32_t(eo(ref)->curline), int32_t(eo(ref)->curcol));
        return;
    }
    if (mode != 3) return;
    jedit_linein(ref);
    E = eo(ref);
    W first = E->curline, count = 1;
    if (E->tagsize) {
        first = E->tagsize > 0 ? E->taganchor : E->taganchor + E->tagsize + 1;
        count = E->tagsize > 0 ? E->tagsize : -E->tagsize;
        E->tagsize = count;
        E->taganchor = first;
        E->tagging = 0;
    }
    if (!E->linecount || first < 0 || first >= E->linecount) return;
    if (first + count > E->linecount) count = E->linecount - first;
    jedit_takelines(ref, first, count);
    jedit_unsharelines();
    jedit_insertlines(ref, first);
}

void editreload_init() {
    sihooks.editmode = jedit_localmode;
    sihooks.editreload = jedit_assigned;
}
