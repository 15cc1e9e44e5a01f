// The tracer window's commands and the refusals of ED in a tracer.
#include "editor/tracecmd.h"

#include <algorithm>
#include <string>

#include "editor/editactivate.h"
#include "editor/editcursor.h"
#include "editor/editobj.h"
#include "editor/editmarks.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "editor/tracer.h"
#include "exec/fixapfns.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thrquery.h"

namespace {

constexpr uint32_t TAG_REGS = frametag(FC_MARKER, MK_REGS);
constexpr uint32_t TAG_MARK = frametag(FC_MARKER, MK_MARK);
constexpr uint32_t TAG_RUNNOW = frametag(FC_MARKER, MK_REENTRY);
constexpr uint32_t ERR_CUTSTACK = 32774;

W* below(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
bool callframe(W* f) { return (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS) || hastag(f, TAG_DFN); }

int32_t indexof(W* ref) { return jwm_indexbyid(editref_id(ref)); }
void invalidaterow(W* ref, W line) {
    if (!editviewsvc.invalidaterows || line < 0) return;
    W row = jedit_rowof(ref, nullptr, &line);
    editviewsvc.invalidaterows(ref, row, row);
}
// The last line a frame can stand at: of the shown member when there is one.
W lastline(W* ref) {
    EditObject* E = eo(ref);
    return std::max((E->membercount ? E->membercount : E->linecount) - 1, W(0));
}

// The frame shown here when it is the innermost call: else a beep and null.
W* topframe(W* ref) {
    W* f = trace_frame(ref);
    if (f && f == trace_curframe()) return f;
    jedit_beep();
    return nullptr;
}

// BK and FD: the shown frame's line one back or one on.
void stepline(W* ref, W by) {
    W* f = topframe(ref);
    // a running dfn stands inside a statement: only a stopped one moves
    if (!f || (hastag(f, TAG_DFN) && !trace_suspended(f))) return;
    W line = trace_lineof(f) + by, last = lastline(ref);
    if (line < 0) line = last;
    line = std::min(line, last);
    // a dfn goes on from the statement that starts the line
    if (hastag(f, TAG_DFN)) f[DF_CURPOS] = dfnlinepos(P(f[DF_CODE]), f[DF_ENTRY], line);
    else f[FF_LINE] = line;
    trace_showline(f, trace_lineof(f));
    jedit_clearselection(ref, SELDROP_QUIET);
}

// Set one line's marks through the marks code, or in the line alone.
void setmarks(W* ref, W line, W marks) {
    if (tracehooks.setlinemarks) return tracehooks.setlinemarks(ref, line, marks);
    jedit_putmarks(ref, line, marks);
    jedit_markschanged(ref, 1);
}
void invalidatemarks(W* ref) { edit_invalidate(ref); }

// QT, AB and EP: the shown function is left and the session goes back to
// the suspension below it.
int32_t quit(W* ref, int32_t code) {
    int32_t id = editref_id(ref);
    W* f = sitop() ? si_findwin(sitop(), id) : nullptr;
    if (!f) return TD_DONE;
    bool cutstack = false;
    for (W* g = below(f); g && !callframe(g); g = below(g)) {
        if (pclass(g) != FC_MARKER) continue;
        uint32_t sub = fsubkind(g);
        if (sub == MK_OPJUMP || sub == MK_CALLBACK3) {
            jedit_beep();
            return TD_DONE;
        }
        if (sub == MK_CALLBACK1 || sub == MK_CALLBACK2) {
            cutstack = true;
            break;
        }
    }
    if (cutstack) code = CMD_QT;
    si_cutback(A(f));
    if (!sitop() || trace_id(sitop()) != id) jedit_beep();
    if (code == CMD_AB && jwmsvc.remote && jwmsvc.remote()) {
        jwm_closewindow(id, 1);
        if (W* t = sitop(); t && trace_id(t) == id) trace_setid(t, 0);
        si_cutback(1);
        abort_toplevel(-1);
    }
    W* top = sitop();
    if (top && pclass(top) == FC_FUNCTION) {
        si_popfn(1);
        while (sitop() && pclass(sitop()) == FC_LOCALS) si_poplocals();
    } else if (top && hastag(top, TAG_DFN)) {
        // a dfn's pop does not move its tracer as a function's does
        int32_t was = trace_id(top);
        si_popmarker();
        if (was && !thr_findwin(was)) trace_follow(was, 1);
    }
    clearregs();
    si_cutsusp();
    if (jwmsvc.debugrefresh) jwmsvc.debugrefresh();
    if (W* t = trace_curframe(); t && trace_id(t) && jwm_indexbyid(trace_id(t)) >= 0) jwm_activate(trace_id(t));
    if (cutstack) aplerror(ERR_CUTSTACK, 0, 0, "jedit", 10001);
    if (sitop() && hastag(sitop(), TAG_RUNNOW)) abort_toplevel(-1);
    return TD_DONE;
}

// ER and TC: the stopped top frame runs a line.
int32_t runline(W* ref, W* out) {
    W* f = topframe(ref);
    if (!f || !trace_suspended(f)) return TD_DONE;
    si_drop(out);
    jedit_clearselection(ref, SELDROP_QUIET);
    return TD_RUN;
}

int32_t edit(W* ref) {
    int32_t r = (eo(ref)->curcol == 0 && trace_isstopped(ref)) || jedit_cursoronblank(ref)
                    ? jedit_edittraced(ref, 1)
                    : tracehooks.editname ? tracehooks.editname(ref) : 0;
    return r ? TD_EDITOR : TD_DONE;
}

// The id of the editor window that claims node, 0 when none does.
int32_t editorclaim(W* node) {
    int32_t w = int32_t((kindword(node) & SYMK_WINDOW) >> 16);
    return w && jwm_indexbyid(w) >= 0 && jwm_kindbyid(w) == JK_EDITOR ? w : 0;
}

}  // namespace

void trace_stepline(int32_t index, int32_t delta) {
    editref_with(index, [delta](W* ref) { stepline(ref, delta); });
}

int32_t trace_activate(W* ref) {
    if (quaded_waits() || jwm_unreachable(ref)) return -1;
    eo(ref)->repaint = 1;
    return 0;
}

int32_t trace_isstopped(W* ref) {
    W* f = trace_frame(ref);
    return f && trace_suspended(f);
}

int32_t trace_leave(W* ref) {
    int32_t stopped = trace_isstopped(ref);
    if (!stopped) eo(ref)->repaint = 1;
    return stopped;
}

void trace_showline(W* frame, W line) {
    int32_t id = trace_id(frame);
    int32_t index = id ? jwm_indexbyid(id) : -1;
    if (index < 0) return;
    ProtectedLocal r;
    editref_hold(&r, index);
    W* ref = &r.pocket;
    EditObject* E = eo(ref);
    line = std::clamp(line + E->memberfirst, W(0), std::max(E->linecount - 1, W(0)));
    if (jwmsvc.remote && jwmsvc.remote() && jwmsvc.remotesend) jwmsvc.remotesend("SetHighlightLine", id, int32_t(line));
    W oldtag = E->tagsize ? E->taganchor : -1;
    E->tagging = 0;
    jedit_setcursor(ref, line, 0);
    invalidaterow(ref, oldtag);
    E = eo(ref);
    E->taganchor = line;
    E->tagsize = 1;
    invalidaterow(ref, line);
    E = eo(ref);
    E->repaint = 1;
    // centred: as if the view stood a page above the text
    W top = std::max(jedit_scrollpos(-E->rows, line, E->rows, E->linecount, 0), W(0));
    if (top != E->topline) {
        E->topline = top;
        if (E->modified && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, 3);
        edit_invalidate(ref);
    }
    jedit_showcursor(ref, 0);
    jedit_cursorsync(ref);
    protdrop(&r);
}

W* trace_stopnext() {
    execflags[12] = 0;
    W* context = nullptr;
    for (W* f = sitop(); f; f = below(f)) {
        if (pclass(f) == FC_CONTEXT) {
            reinterpret_cast<uint8_t*>(f + CF_FLAGS)[12] = 0;
            if (!context) context = f;
        } else if (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS &&
                   (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING)) {
            reinterpret_cast<uint8_t*>(f + FF_FLAGS)[12] = 0;
        }
    }
    return context;
}

int32_t jedit_cursoronblank(W* ref) {
    EditObject* E = eo(ref);
    W col = E->curcol;
    W t = jedit_linetext(ref, E->curline);
    W n = jedit_textlen(t);
    if (col >= n) return 1;
    return col > 0 && charat(P(t), UW(col)) == U' ' && charat(P(t), UW(col - 1)) == U' ';
}

int32_t jedit_classedited(W* ref) {
    W* ns = isref(eo(ref)->space) ? nsderef(P(eo(ref)->space)) : curns();
    int32_t self = indexof(ref);
    struct Ask {
        W* ns;
        int32_t self;
    } ask{ns, self};
    return int32_t(jwm_foreach(
        [](int32_t i, void* d) -> W {
            Ask& a = *static_cast<Ask*>(d);
            if (i == a.self || jwm_record(i)[JR_KIND] != JK_EDITOR) return 0;
            ProtectedLocal r;
            editref_hold(&r, i);
            EditObject* E = eo(&r.pocket);
            bool hit = isref(r.pocket) && (uint32_t(E->edittype) & EDT_SCRIPTS) && isref(E->space) &&
                       nswithin(a.ns, nsderef(P(E->space)));
            protdrop(&r);
            return hit ? i : 0;
        },
        &ask));
}

int32_t jedit_edittraced(W* ref, int32_t front) {
    W* top = sitop();
    while (top && (hastag(top, TAG_SPACECTX) || hastag(top, TAG_REGS) || hastag(top, TAG_MARK))) top = below(top);
    if (!top || !callframe(top)) return 0;
    W fn = trace_fnof(top);
    W* node = si_fnname(P(fn));
    bool dfn = hastag(top, TAG_DFN);
    if (top != trace_frame(ref)) return dfn ? 0 : (jedit_box(U"Can't Edit: Function is not at the top of the call stack"), 0);
    if (!node) return 0;
    W now = symget(node);
    bool same = dfn ? isref(now) && hastag(P(now), TAG_DFN) && P(now)[DF_CODE] == top[DF_CODE] : now == fn;
    if (!dfn && !same) return jedit_box(U"Can't Edit: The value of the name has changed"), 0;
    if (editorclaim(node)) return jedit_box(U"Can't Edit: Function is already being edited"), 0;
    if (jedit_classedited(ref)) return jedit_box(U"Can't Edit: The function's class is already being edited"), 0;
    if (!same) return 0;
    W line = trace_lineof(top);
    int32_t id = editref_id(ref);
    // the window edits the name now: a second ED elsewhere is refused
    if (!(kindword(node) & SYMK_WINDOW)) kindword(node) |= uint32_t(id) << 16;
    EditObject* E = eo(ref);
    E->homeline = E->curline;
    E->homecol = E->curcol;
    jwm_settype(ref, JK_EDITOR);
    bool keepsize = (jwmsvc.remote && jwmsvc.remote()) || (editviewsvc.fixedframe && editviewsvc.fixedframe(ref));
    if (!keepsize) jedit_wsize(ref, 0);
    eo(ref)->tracerline = line + 1;
    jedit_untag(ref, 1);
    if (front && jwmsvc.show) jwmsvc.show(jwm_handlebyid(id), 2);
    jedit_applysize(ref, 1, 1);
    return 1;
}

void jedit_clearmarks(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++)
        if (eline(ref, i)->flags & LF_MARKS) setmarks(ref, i, 0);
    invalidatemarks(ref);
}

void jedit_togglestop(W* ref) {
    W line = eo(ref)->curline;
    if (line < 0 || line >= eo(ref)->linecount) return;
    W flags = eline(ref, line)->flags;
    if (!(flags & EL_STOPPABLE)) return;
    setmarks(ref, line, (flags & LF_MARKS) ^ LF_STOP);
    invalidatemarks(ref);
}

void jedit_clearallmarks(TsmCounts* counts) {
    for (int32_t i = 1; jwm_table() && i < jwm.count; i++) {
        ProtectedLocal r;
        editref_hold(&r, i);
        uint32_t type = isref(r.pocket) ? uint32_t(eo(&r.pocket)->edittype) : 0;
        if (type == EDT_FUNCTION || (type & EDT_SCRIPTS)) {
            for (W k = 0; k < eo(&r.pocket)->linecount; k++) {
                EditLine* l = eline(&r.pocket, k);
                counts->trace += (l->flags & LF_TRACE) != 0;
                counts->stop += (l->flags & LF_STOP) != 0;
                counts->monitor += (l->flags & LF_MONITOR) != 0;
                l->flags &= ~W(LF_MARKS);
            }
            if (jwmsvc.invalidate) jwmsvc.invalidate(jwm_record(i)[JR_HWND]);
        }
        protdrop(&r);
    }
}

void jedit_monitorall(W hwnd, int32_t on) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return;
    ProtectedLocal r;
    editref_hold(&r, i);
    if (isref(r.pocket) && eo(&r.pocket)->edittype == EDT_FUNCTION) {
        for (W k = 0; k < eo(&r.pocket)->linecount; k++) {
            EditLine* l = eline(&r.pocket, k);
            l->flags = on ? l->flags | LF_MONITOR : l->flags & ~W(LF_MONITOR);
        }
        jedit_markschanged(&r.pocket, 1);
        eo(&r.pocket)->modified |= 1;
        invalidatemarks(&r.pocket);
    }
    protdrop(&r);
}

int32_t trace_docommand(W* ref, int32_t code, W* out) {
    int32_t result = TD_DONE;
    switch (code) {
    case CMD_ROWSLESS: case CMD_ROWSMORE: case CMD_COLSMORE: case CMD_COLSLESS: jedit_sizestep(ref, code); break;
    case CMD_MA:
        thr_continueall();
        trace_closeall();
        return TD_RUN;
    case CMD_RM:
        thr_restarttop();
        trace_closeall();
        return TD_RUN;
    case CMD_BH: trace_stopnext(); return TD_RUN;
    case CMD_CB: jedit_clearmarks(ref); break;
    case CMD_BP: jedit_togglestop(ref); break;
    case CMD_LN: case CMD_RD: edit_invalidate(ref); break;
    case CMD_NS: case CMD_RC: jedit_right(ref, 0); break;
    case CMD_NB: case CMD_LC: jedit_left(ref); break;
    case CMD_TC: case CMD_ER: return runline(ref, out);
    case CMD_ED: return edit(ref);
    case CMD_ZM: jedit_zoom(ref); break;
    case CMD_BK: stepline(ref, -1); break;
    case CMD_FD: stepline(ref, 1); break;
    case CMD_HO:
        if (W* f = trace_frame(ref)) trace_showline(f, trace_lineof(f));
        jedit_clearselection(ref, SELDROP_QUIET);
        break;
    case CMD_LL: jedit_linestart(ref); break;
    case CMD_RL: jedit_lineend(ref); break;
    case CMD_LS: jedit_pageleft(ref); break;
    case CMD_RS: jedit_pageright(ref); break;
    case CMD_DS: jedit_pagedown(ref); break;
    case CMD_US: jedit_pageup(ref); break;
    case CMD_DC: jedit_down(ref, 0); break;
    case CMD_UC: jedit_up(ref); break;
    case CMD_DL: jedit_textend(ref); break;
    case CMD_UL: jedit_texttop(ref); break;
    case CMD_EP:
        if (jwm_curtraced() != indexof(ref)) {
            jedit_beep();
            return TD_DONE;
        }
        return quit(ref, code);
    case CMD_AB: case CMD_QT: return quit(ref, code);
    case CMD_FT: case CMD_TT: case CMD_SA: case CMD_RW: case CMD_LW: case CMD_PV: case CMD_NX: case CMD_CP:
    case CMD_CT:
        if (tracehooks.command) tracehooks.command(ref, code);
        break;
    default:
        if ((code >= -79 && code <= -70) || code == -67 || code == -66) {
            if (tracehooks.command) tracehooks.command(ref, code);
            break;
        }
        return TD_DONE;
    }
    jedit_showcursor(ref, 0);
    jedit_cursorsync(ref);
    return result;
}
