// The editor's command dispatcher: the read-only filter, the command table,
// the steps after every command, the exit commands and the recovery from an
// error inside a command.
#include "editor/editcmd.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "editor/editchar.h"
#include "editor/editcomment.h"
#include "editor/editcursor.h"
#include "editor/editfix.h"
#include "editor/editlocal.h"
#include "editor/editmarks.h"
#include "editor/editopen.h"
#include "editor/editoutline.h"
#include "editor/editreformat.h"
#include "editor/editreload.h"
#include "editor/editsearch.h"
#include "editor/editsel.h"
#include "editor/editstatus.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/gutter.h"
#include "editor/inputline.h"
#include "editor/jwm.h"
#include "editor/tracecmd.h"
#include "editor/tracer.h"
#include "editor/srcfile.h"
#include "editor/quaded.h"
#include "exec/options.h"
#include "format/utf.h"
#include "guiobj/guisettle.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/config.h"
#include "session/recentws.h"
#include "session/sessmouse.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/thrquery.h"

namespace {

// A waiting ⎕ED counts the closed editor off; its wait is over when the
// count comes back down to the level that wait ends at.
int edwaitclose(W* ref) {
    QuadEdState& q = quadedstate;
    if (!eo(ref)->edwait || q.waiting <= q.floor) return 0;
    return --q.waiting == q.floor ? 1 : 0;
}

void loadmarks(W* ref) { jedit_loadmarks(ref, 1); }

// A selecting move's selection reaches from its anchor to the cursor.
void extendtocursor(W* ref) {
    selextendpos(jedit_selwindow(ref), int32_t(eo(ref)->curcol), int32_t(eo(ref)->curline), true);
}

}  // namespace

// The typed line goes into its record first and the name is read from a
// copy, so nothing typed is lost when the copy is released; the place is
// kept on the history only when an editor opened.
int32_t jedit_edcursor(W* ref) {
    jedit_linein(ref);
    jedit_pushlocation(ref);
    W line = eo(ref)->curline;
    W t = jedit_linetext(ref, line);
    UW n = isref(t) ? pocketcount(P(t)) : 0;
    W* copy = getarray(ET_WCHAR32, 1, n);
    t = jedit_linetext(ref, line);
    auto* d = static_cast<char32_t*>(pdata(copy));
    for (UW i = 0; i < n; i++) d[i] = char32_t(charat(P(t), i));
    edit_release(&linebuf());
    linebuf() = A(copy);
    int32_t id = jedit_edname(ref, eo(ref)->curcol);
    if (!id) jedit_droplocation();
    return id != 0;
}

EditCmdHooks editcmdhooks = {
    .outline = nullptr,
    .recolour = jedit_recolour,
    .treerefresh = nullptr,
    .title = nullptr,
    .releaseclaim = jedit_releaseclaim,
    .edwaitclose = edwaitclose,
    .tracertext = trace_reloadtext,
    .loadmarks = loadmarks,
    .showframe = nullptr,
    .edname = jedit_edcursor,
    .extendsel = extendtocursor,
    .gotoline = nullptr,
    .properties = nullptr,
    .openfile = [](W* ref) { srcfile_open(ref); },
    .savefile = [](W* ref, int32_t saveas) { srcfile_save(ref, saveas); },
    .treetoggle = nullptr,
    .treefocus = nullptr,
    .fault = nullptr,
};
EditTrap* edit_cmdtrap;
EditTrap* edit_opentrap;

namespace {

// ---- small services ------------------------------------------------------------------

// The change notification; never for the session's own record.
void notify(W* ref, W wparam) {
    if (eo(ref)->window && edit_kind(ref) != JK_SESSION && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, wparam);
}

// The text was changed outside the character edits, or is shown as changed again.
void refresh(W* ref) { jedit_markmodified(ref, 1, 1); }
void showchanged(W* ref) {
    eo(ref)->changed = 1;
    if (eo(ref)->modified) notify(ref, 3);
}

// A non-empty selection dropped while plain moves clear it, and the tag with its block mark.
void dropmarks(W* ref) {
    jedit_clearselection(ref);
    jedit_untag(ref, 1);
    jwm_dropmark(1);
}

void releasestacks(W* ref) {
    edit_release(&eo(ref)->undo);
    edit_release(&eo(ref)->redo);
}

void debugchecks(W* ref) {
    if (DFLAGS & 0x60) jedit_check(ref);
    else if (DFLAGS & 0x200) wsorphancheck(0);
}

// ---- the handlers ------------------------------------------------------------------------

// A handler of the table's form around an operation with fixed further
// arguments, or with the command code as its argument; its result unused.
template <auto F, auto... Args>
int call(W* ref, int32_t) {
    F(ref, Args...);
    return 0;
}
template <auto F>
int withcode(W* ref, int32_t code) {
    F(ref, code);
    return 0;
}
int nothing(W*, int32_t) { return 0; }
// LW and RW: to the start of the word left of the cursor, or past the word
// right of it, by the session line's word boundaries.
template <bool Right>
void wordmove(W* ref) {
    W t = jedit_linetext(ref, eo(ref)->curline);
    const char32_t* c = t ? jedit_chars(t) : U"";
    int32_t n = int32_t(jedit_textlen(t)), col = int32_t(eo(ref)->curcol);
    jedit_setcursor(ref, eo(ref)->curline, Right ? sessline_wordright(c, n, col) : sessline_wordleft(c, n, col));
}
int aligncomments(W* ref, int32_t) {
    jedit_aligncomments(ref, eo(ref)->curcol);
    return 0;
}
int poplocation(W*, int32_t) {
    jwm_poplocation();
    return 0;
}
// A selecting move: the plain move keeps the selection, the cursor is
// scrolled into view and the selection reaches to its new cell.
template <auto F, auto... Args>
int selecting(W* ref, int32_t) {
    jedit_selatcursor(ref);
    int32_t was = jedit_clearsel;
    jedit_clearsel = 0;
    F(ref, Args...);
    jedit_clearsel = was;
    jedit_showcursor(ref, 0);
    if (editcmdhooks.extendsel) editcmdhooks.extendsel(ref);
    selshiftstate = 2;
    return 0;
}
// CP and CT: the selection to the clipboard through the session's copy; CT
// deletes it only once the copy is there.
int copysel(W* ref, int32_t code) {
    if (selcopy(jedit_selwindow(ref)) && code == CMD_CT) jedit_delselection(ref);
    return 0;
}
// Whether the dialog or tree view a row needs is there: a beep when not.
template <class F>
bool have(F* hook) {
    if (!hook) jedit_beep();
    return hook != nullptr;
}
// GL: the number entered, at most the last line; the place left is kept
// on the location history.
int gotoline(W* ref, int32_t) {
    if (!have(editcmdhooks.gotoline)) return 0;
    W highest = std::max(eo(ref)->linecount - 1, W(0));
    W line = editcmdhooks.gotoline(ref, highest);
    if (line < 0) return 0;
    jedit_pushlocation(ref);
    jedit_setcursor(ref, std::min(line, highest), 0);
    return 0;
}
// PR: the properties of what was just fixed, not of a stale definition.
int properties(W* ref, int32_t) {
    if (jedit_fixstay(ref, EDCMD_FX) && have(editcmdhooks.properties)) editcmdhooks.properties(ref);
    return 0;
}
// OF, FS, FA: the caption names the file afterwards.
void retitle(W* ref) {
    if (editcmdhooks.title) editcmdhooks.title(ref);
}
int openfile(W* ref, int32_t) {
    if (!have(editcmdhooks.openfile)) return 0;
    editcmdhooks.openfile(ref);
    retitle(ref);
    return 0;
}
int savefile(W* ref, int32_t code) {
    if (!have(editcmdhooks.savefile)) return 0;
    editcmdhooks.savefile(ref, code == CMD_FA);
    retitle(ref);
    return 0;
}
// TT: the choice is the tree column's state for the edit type, so the next
// editor of the type opens the same way.
int treetoggle(W* ref, int32_t) {
    if (!have(editcmdhooks.treetoggle)) return 0;
    int32_t shown = editcmdhooks.treetoggle(ref);
    int32_t id = editref_id(ref);
    if (shown >= 0 && id >= 0) gutter_toggle(GC_TREE, jwm_indexbyid(id), shown);
    return 0;
}
int treefocus(W* ref, int32_t) {
    if (have(editcmdhooks.treefocus)) editcmdhooks.treefocus(ref);
    return 0;
}
int enter(W* ref, int32_t) {
    if (!eo(ref)->readonly) jedit_enter(ref, devconfig.autoindent);
    return 0;
}
int editname(W* ref, int32_t) { return editcmdhooks.edname && editcmdhooks.edname(ref) ? EDX_OPENED : 0; }
int linenumbers(W* ref, int32_t) {
    edit_invalidate(ref);
    showchanged(ref);
    return 0;
}
// Back to the previous tab stop.
int backtab(W* ref, int32_t) {
    W c = eo(ref)->curcol, T = devconfig.tabstops;
    if (c && T > 0) jedit_setcursor(ref, eo(ref)->curline, (c - 1) / T * T);
    return 0;
}

// The close confirmation: Yes fixes, No quits, Cancel does nothing; a window
// whose text is unchanged, or whose setting is off, is not asked.
int32_t confirmclose(W* ref, int32_t code) {
    int32_t on = code == EDCMD_AB ? devconfig.confirmclose : code == EDCMD_EP ? devconfig.confirmfix : devconfig.confirmabort;
    if (!on || !eo(ref)->modified || !jwmsvc.asksave) return code;
    int32_t a = jwmsvc.asksave(ref);
    return a == JA_FIX ? EDCMD_EP : a == JA_QUIT ? CMD_QT : 0;
}
int exitcmd(W* ref, int32_t code) {
    code = confirmclose(ref, code);
    if (code == EDCMD_EP || code == EDCMD_AB) {
        jedit_linein(ref);
        return 1;
    }
    if (code != CMD_QT) return 0;
    jedit_untag(ref, 0);
    return 2;
}
int saveexit(W* ref, int32_t) {
    eo(ref)->modified = 1;
    jedit_linein(ref);
    return 1;
}

// The rows the read-only filter passes on untouched.
bool readonlypass(int32_t code) {
    return code == CMD_RZ || code == CMD_MO || code == CMD_TO || (code >= -75 && code <= -70) || code == -67 ||
           code == -66 || code == CMD_ED || code == CMD_HO;
}

}  // namespace

const EditCmdRow editcmds[] = {
    {0, INT32_MAX, withcode<jedit_typechar>, CF_LEVEL1 | CF_REFRESH},
    {CMD_WI, CMD_WI, nothing, 0},
    {CMD_QT, CMD_QT, exitcmd, 0},
    {CMD_ER, CMD_ER, enter, 0},
    {EDCMD_EP, EDCMD_EP, exitcmd, 0},
    {CMD_UC, CMD_UC, call<jedit_up>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_DC, CMD_DC, call<jedit_down, 1>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_RC, CMD_RC, call<jedit_right, 1>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_NS, CMD_NS, call<jedit_right, 1>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_LC, CMD_LC, call<jedit_left>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_NB, CMD_NB, call<jedit_left>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_US, CMD_US, call<jedit_pageup>, CF_NOTREE},
    {CMD_DS, CMD_DS, call<jedit_pagedown>, CF_NOTREE},
    {CMD_RS, CMD_RS, call<jedit_pageright>, CF_NOTREE},
    {CMD_LS, CMD_LS, call<jedit_pageleft>, CF_NOTREE},
    {CMD_UL, CMD_UL, call<jedit_texttop>, CF_NOTREE},
    {CMD_DL, CMD_DL, call<jedit_textend>, CF_NOTREE},
    {CMD_RL, CMD_RL, call<jedit_lineend>, CF_NOTREE},
    {CMD_LL, CMD_LL, call<jedit_linestart>, CF_NOTREE},
    {CMD_HO, CMD_HO, call<jedit_return>, 0},
    {-66, -66, selecting<jedit_left>, CF_NOTREE},
    {-67, -67, selecting<jedit_right, 1>, CF_NOTREE},
    {-72, -72, selecting<jedit_up>, CF_NOTREE},
    {-73, -73, selecting<jedit_down, 1>, CF_NOTREE},
    {-74, -74, selecting<jedit_linestart>, CF_NOTREE},
    {-75, -75, selecting<jedit_lineend>, CF_NOTREE},
    {-76, -76, selecting<jedit_texttop>, CF_NOTREE},
    {-77, -77, selecting<jedit_textend>, CF_NOTREE},
    {-78, -78, selecting<jedit_pageup>, CF_NOTREE},
    {-79, -79, selecting<jedit_pagedown>, CF_NOTREE},
    {CMD_II, CMD_II, call<jedit_insertblank>, CF_REFRESH},
    {CMD_DI, CMD_DI, call<jedit_deleteitem>, CF_REFRESH | CF_LEVEL1},
    {CMD_DP, CMD_DP, call<jedit_typechar, EDIT_BLANK>, CF_LEVEL1 | CF_REFRESH},
    {CMD_DB, CMD_DB, call<jedit_backspace>, CF_REFRESH | CF_LEVEL1},
    {CMD_OP, CMD_OP, call<jedit_openline, true>, CF_REFRESH},
    {CMD_FD, CMD_FD, call<jedit_undo, UNDO_REDO>, CF_REFRESH},
    {CMD_BK, CMD_BK, call<jedit_undo, UNDO_UNDO>, CF_REFRESH},
    {CMD_ED, CMD_ED, editname, 0},
    {EDCMD_FX, EDCMD_FX, withcode<jedit_fixstay>, 0},
    {EDCMD_S2, EDCMD_S2, withcode<jedit_fixstay>, 0},
    {CMD_LN, CMD_LN, linenumbers, CF_NOSCROLL | CF_NOTREE},
    {EDCMD_AB, EDCMD_AB, exitcmd, 0},
    {CMD_HT, CMD_HT, call<jedit_tab>, CF_REFRESH | CF_LEVEL1},
    {CMD_TH, CMD_TH, backtab, CF_REFRESH},
    {CMD_UA, CMD_UA, call<jedit_undoall>, CF_REFRESH},
    {CMD_TO, CMD_TO, call<jedit_outlinetoggle, nullptr>, CF_NOTREE},
    {CMD_MO, CMD_MO, call<jedit_outlinematch, nullptr>, CF_NOTREE},
    {EDCMD_S1, EDCMD_S1, saveexit, 0},
    {CMD_RZ, CMD_RZ, nothing, CF_REFRESH},
    {CMD_COLSLESS, CMD_ROWSLESS, withcode<jedit_sizestep>, 0},
    {CMD_PT, CMD_PT, call<jedit_paste, EDP_TEXT>, CF_REFRESH},
    {CMD_PU, CMD_PU, call<jedit_paste, EDP_UNICODE>, CF_REFRESH},
    {CMD_PA, CMD_PA, call<jedit_paste, EDP_ANSI>, CF_REFRESH},
    {CMD_RD, CMD_RD, call<jedit_reformat>, CF_REFRESH | CF_NOSCROLL},
    {CMD_TG, CMD_TG, call<jedit_tag>, 0},
    {CMD_DK, CMD_DK, call<jedit_deleteblock>, CF_REFRESH},
    {CMD_MV, CMD_MV, call<jedit_drop, 0>, CF_REFRESH},
    {CMD_NX, CMD_NX, call<jedit_cmdnext>, CF_NOTREE},
    {CMD_PV, CMD_PV, call<jedit_cmdprevious>, CF_NOTREE},
    {CMD_RT, CMD_RT, call<jedit_cmdreplace>, CF_REFRESH},
    {CMD_RA, CMD_RA, call<jedit_replaceall>, CF_REFRESH},
    {CMD_DD, CMD_DD, call<jedit_drop, 1>, CF_REFRESH},
    {CMD_DH, CMD_DH, call<jedit_delselection>, CF_REFRESH},
    {CMD_BP, CMD_BP, call<jedit_togglestop>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_CB, CMD_CB, call<jedit_clearmarks>, 0},
    {CMD_TL, CMD_TL, call<jedit_togglelocal>, CF_REFRESH},
    {CMD_AO, CMD_AO, call<jedit_comment, 1>, 0},
    {CMD_DO, CMD_DO, call<jedit_comment, 0>, 0},
    {CMD_CH, CMD_CH, call<jedit_edittype>, 0},
    {CMD_AC, CMD_AC, aligncomments, 0},
    {CMD_SA, CMD_SA, call<jedit_selectall>, 0},
    {CMD_PL, CMD_PL, poplocation, CF_NOTREE},
    {CMD_LW, CMD_LW, call<wordmove<false>>, CF_NOTREE | CF_PLAINMOVE},
    {CMD_RW, CMD_RW, call<wordmove<true>>, CF_NOTREE | CF_PLAINMOVE},
    {-70, -70, selecting<wordmove<false>>, CF_NOTREE},
    {-71, -71, selecting<wordmove<true>>, CF_NOTREE},
    {CMD_CP, CMD_CP, copysel, 0},
    {CMD_CT, CMD_CT, copysel, CF_REFRESH},
    {CMD_PR, CMD_PR, properties, 0},
    {CMD_GL, CMD_GL, gotoline, 0},
    {CMD_OF, CMD_OF, openfile, 0},
    {CMD_FA, CMD_FS, savefile, 0},
    {CMD_TT, CMD_TT, treetoggle, CF_NOSCROLL | CF_NOTREE},
    {CMD_FT, CMD_FT, treefocus, CF_NOTREE},
    {0, 0, nullptr, 0},
};

void jedit_cmdtrap(uint32_t code) {
    prot_cutback(edit_cmdtrap->mark);
    fast_longjmp(edit_cmdtrap->here, code ? int(code) : int(ERR_INTERNAL));
}

void jedit_opentrap(uint32_t code) {
    prot_cutback(edit_opentrap->mark);
    fast_longjmp(edit_opentrap->here, code ? int(code) : int(ERR_INTERNAL));
}

namespace {

const EditCmdRow* rowof(int32_t code) {
    for (const EditCmdRow* r = editcmds; r->run; r++)
        if (code >= r->lo && code <= r->hi) return r;
    return nullptr;
}

// After an error inside a command: the line keeps its stored text, the
// history goes, the settings and the interpreter's transient state are read
// and reset again, and the cursor stands on the line it started from.
void recover(W* ref, EditTrap* trap, uint32_t en) {
    edit_release(&linebuf());
    edit_release(&stateentry(SE_UNDOGROUP));
    eo(ref)->bufline = -1;
    jedit_clearsel = trap->clearsel;
    error_callback = trap->saved;
    jedit_errorbox(ref, en);
    recentws_load();
    threadsflags = setting_int(u"Threads\\Flags", 0);
    config_load();
    clearregs();
    while (W* f = sitop()) {
        if (!hastag(f, TAG_SPACECTX)) break;
        nspop();
    }
    refresh(ref);
    releasestacks(ref);
    jedit_keepone(ref);
    EditObject* E = eo(ref);
    jedit_setcursor(ref, std::min(trap->entryline, E->linecount - 1), 0);
    dropmarks(ref);
    debugchecks(ref);
}

// The steps after a command; the dispatcher's result.
int32_t aftercommand(W* ref, int32_t code, int mode, uint8_t flags, W entryline) {
    if (flags & CF_LEVEL1) jedit_redraw(ref, EDR_CARET);
    if (flags & CF_REFRESH) refresh(ref);
    if (flags & CF_PLAINMOVE) selshiftstate = 0;
    if (eo(ref)->redraw && editcmdhooks.outline) editcmdhooks.outline(ref);
    if (eo(ref)->redraw && editcmdhooks.recolour) editcmdhooks.recolour(ref, eo(ref)->redraw);
    // redrawn: the next command rebuilds only what it changes
    eo(ref)->redraw = 0;
    if (!(flags & CF_NOTREE) && editcmdhooks.treerefresh) editcmdhooks.treerefresh(ref);
    if (!(flags & CF_NOSCROLL)) jedit_showcursor(ref, 0);
    EditObject* E = eo(ref);
    uint32_t type = uint32_t(E->edittype);
    if (!E->readonly && ((type == EDT_FUNCTION && entryline == 0) || (type & EDT_SCRIPTS)) && editcmdhooks.title)
        editcmdhooks.title(ref);
    debugchecks(ref);
    if (mode == 1) {
        jedit_releaseredo(ref);
        if (!jedit_fix(ref, code)) {
            jedit_cursorsync(ref);
            return 0;
        }
        jedit_untag(ref, 1);
        jwm_dropmark(1);
    }
    if (mode == 0) {
        jedit_cursorsync(ref);
        return 0;
    }
    W was = jedit_windowthread(ref);
    int32_t r = jedit_close(ref);
    thr_activate(was);
    return r;
}

// The command run under the dispatcher's recovery point.
int32_t trapped(W* ref, int32_t code, const EditCmdRow* row, EditTrap* trap, EditTrap* outer) {
    edit_cmdtrap = trap;
    error_callback = jedit_cmdtrap;
    int mode = row->run(ref, code);
    if (editcmdhooks.fault) editcmdhooks.fault(ref, code);
    int32_t r = mode == EDX_OPENED ? 2 : aftercommand(ref, code, mode, row->flags, trap->entryline);
    edit_cmdtrap = outer;
    error_callback = trap->saved;
    prot_cutback(trap->mark);
    return r;
}

// The command under the dispatcher's recovery point: the recovery's result
// after an error.
[[gnu::noinline]] int32_t undertrap(W* ref, int32_t code, const EditCmdRow* row) {
    EditTrap trap;
    EditTrap* const outer = edit_cmdtrap;
    ProtectedLocal mark;
    protpush(&mark);
    trap.mark = &mark;
    trap.saved = error_callback;
    trap.entryline = eo(ref)->curline;
    trap.clearsel = jedit_clearsel;
    if (int en = fast_setjmp(trap.here)) {
        edit_cmdtrap = outer;
        recover(ref, &trap, uint32_t(en));
        return 0;
    }
    return trapped(ref, code, row, &trap, outer);
}

}  // namespace

int32_t jedit_docommand(W* ref, int32_t code, W* out) {
    if (W ro = eo(ref)->readonly) {
        if (code == CMD_LN) {
            edit_invalidate(ref);
        } else if (code == CMD_ER) {
            jedit_nextlinestart(ref);
        } else if (code == EDCMD_AB || code == EDCMD_EP || code == CMD_QT) {
            if (ro & ER_NOCLOSE) return 0;
        } else if (code == CMD_TL || code == CMD_TC || code == CMD_BK || code == CMD_FD || code == CMD_CT) {
            return 0;
        } else if (code != CMD_CB && !readonlypass(code)) {
            JwmKindOps& t = jwmkinds[JK_TRACER];
            return t.command ? t.command(ref, code, out) : 0;
        }
    }
    const EditCmdRow* row = rowof(code);
    if (!row) {
        jedit_beep();
        return 0;
    }
    return undertrap(ref, code, row);
}

int32_t jedit_close(W* ref) {
    EditObject* E = eo(ref);
    if (!E->tracerline) {
        int32_t id = editref_id(ref);
        bool ended = editcmdhooks.edwaitclose && editcmdhooks.edwaitclose(ref);
        if (editcmdhooks.releaseclaim) editcmdhooks.releaseclaim(ref);
        if (!ended) {
            jwm_removeedit(ref);
            return 0;
        }
        if (id >= 0) {
            jwm_leavebyid(id);
            jwm_removewindow(jwm_indexbyid(id), 1);
        }
        gui_settle(0);
        return 1;
    }
    // an editor that ED made of a tracer becomes that tracer again
    bool keep = devconfig.singletrace || (editviewsvc.fixedframe && editviewsvc.fixedframe(ref));
    dropmarks(ref);
    jwm_settype(ref, JK_TRACER);
    jedit_linein(ref);
    releasestacks(ref);
    if (eo(ref)->edittype == EDT_FUNCTION && editcmdhooks.tracertext) editcmdhooks.tracertext(ref, keep);
    jedit_redraw(ref, EDR_REBUILD);
    if (editcmdhooks.recolour) editcmdhooks.recolour(ref, EDR_REBUILD);
    eo(ref)->widest = 0;
    if (editcmdhooks.title) editcmdhooks.title(ref);
    if (keep) edit_invalidate(ref);
    else jedit_wsize(ref, 1);
    jedit_applysize(ref, 1, 1);
    int32_t outer = jwm_outertraced();
    if (outer != 0) {
        W hwnd = outer > 0 ? jwm_record(outer)[JR_HWND] : 0;
        bool shown = outer > 0 && jwmsvc.query && jwmsvc.query(hwnd, JQ_VISIBLE) && !jwmsvc.query(hwnd, JQ_ICONIC);
        if (!shown && editcmdhooks.showframe) editcmdhooks.showframe(ref);
    }
    E = eo(ref);
    W line = std::min(E->tracerline, E->linecount) - 1;
    E->taganchor = line;
    E->tagsize = 1;
    jedit_setcursor(ref, line, 0);
    showchanged(ref);
    eo(ref)->repaint = 1;
    jedit_showcursor(ref, 0);
    jedit_cursorsync(ref);
    if (editcmdhooks.loadmarks) editcmdhooks.loadmarks(ref);
    return 0;
}

int32_t jedit_fixstay(W* ref, int32_t code) {
    W line = eo(ref)->curline, col = eo(ref)->curcol, count = eo(ref)->linecount;
    // fixing sees no history; the history stays for after the fix
    ProtectedLocal parked[2];
    protpushn(parked, 2);
    parked[0].pocket = eo(ref)->undo;
    parked[1].pocket = eo(ref)->redo;
    eo(ref)->undo = eo(ref)->redo = 0;
    int ok = jedit_fix(ref, code);
    eo(ref)->curline = eo(ref)->linecount - 1;
    while (eo(ref)->linecount < count) jedit_openline(ref, true);
    jedit_linein(ref);
    releasestacks(ref);
    EditObject* E = eo(ref);
    E->undo = parked[0].pocket;
    E->redo = parked[1].pocket;
    parked[0].pocket = parked[1].pocket = 0;
    protdrop(&parked[0]);
    protdrop(&parked[1]);
    E = eo(ref);
    E->curline = std::min(line, E->linecount - 1);
    E->curcol = col;
    if (ok) {
        E->modified = E->changed = 0;
        notify(ref, 2);
    }
    return ok;
}

void jedit_errorbox(W* ref, uint32_t en) {
    jedit_box(en == ERR_WSFULL ? U"WS FULL" : U"Unknown Error");
    int32_t id = editref_id(ref);
    if (id >= 0 && jwmsvc.invalidate) jwmsvc.invalidate(jwm_handlebyid(id));
}

W jedit_windowthread(W* ref) {
    W was = thr_curtid();
    W tid = thr_ofwindow(eo(ref)->window ? editref_id(ref) : -1, was);
    thr_activate(tid);
    return was;
}

void jedit_check(W* ref) {
    EditObject* E = eo(ref);
    if (E->bufline >= 0 && isref(linebuf()) && E->bufline >= E->linecount) syserror(84, "code: %i ", errno);
    if (UW(E->linecount) != pocketcount(P(E->lines))) syserror(83, "code: %i ", errno);
    wscheck(2);
}

void jedit_closecallback(W* ref, int32_t reason) {
    if (reason != 2 || !eo(ref)->edwait) return;
    if (editcmdhooks.releaseclaim) editcmdhooks.releaseclaim(ref);
    jwm_removeedit(ref);
}

void jedit_closewaiting() {
    for (int32_t pass = quadedstate.waiting; pass && jwm_table(); pass /= 2)
        for (int32_t i = jwm.count - 1; i > 0; i--)
            if (jwm_kind(i) == JK_EDITOR) editref_with(i, [](W* ref) { jedit_closecallback(ref, 2); });
}

void jedit_letgowaiting(int32_t floor) {
    for (int32_t i = 1; jwm_table() && i < jwm.count; i++)
        if (jwm_kind(i) == JK_EDITOR)
            editref_with(i, [floor](W* ref) {
                if (eo(ref)->edwait >= floor) eo(ref)->edwait = 0;
            });
}

void jedit_trapbox() { jedit_box(U"Trap"); }
