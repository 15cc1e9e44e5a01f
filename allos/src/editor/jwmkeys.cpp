// The key loop, the delivery of codes to windows, the breakout and the
// window-table queries asked by window.
#include "editor/jwmkeys.h"

#include "appshell/kbqueue.h"
#include "editor/editcursor.h"
#include "editor/editcmd.h"
#include "editor/editdisp.h"
#include "editor/editobj.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "editor/tracecmd.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "session/console.h"
#include "session/sesskeys.h"
#include "session/sesstext.h"
#include "state/stack.h"
#include "state/thrquery.h"

// The entries the editor's own parts answer; the session and the windows
// fill the rest.
JwmKeyService jwmkeysvc = [] {
    JwmKeyService k{};
    k.pfnext = pfkey_nextcode;
    k.pfstart = pfkey_start;
    k.edquit = quaded_quit;
    k.close = jedit_close;
    k.traceline = trace_stepline;
    return k;
}();
int32_t jwm_tracerequested;
int32_t jwm_focusswitch;

namespace {

// The status fields show these; -1 before anything was shown.
int32_t showninsert = -1, shownkeymode = -1;
// A focus restore is pending, and the window that had the focus.
bool refocuspending;
W hadfocus;
// Windows (by id) running a code sent to them.
bool busy[JWM_MAXWINDOWS];

void placecaret() {
    if (jwmsvc.placecaret) jwmsvc.placecaret();
}

int32_t curid() { return jwm_table() && jwm.current >= 0 ? jwm_record(jwm.current)[JR_ID] : -1; }

void status(int32_t style, const char32_t* text) {
    if (jwmkeysvc.status) jwmkeysvc.status(style, text);
}

void showinsert() {
    if (jwm.insert == showninsert) return;
    showninsert = jwm.insert;
    status(JST_INSERT, jwm.insert ? U"Ins" : U"Rep");
}

void showstatus() {
    showinsert();
    int32_t mode = jwmkeysvc.keymode ? jwmkeysvc.keymode() : 0;
    if (mode == shownkeymode) return;
    shownkeymode = mode;
    const char32_t* name = jwmkeysvc.keymodename ? jwmkeysvc.keymodename(mode) : nullptr;
    static const char32_t* const plain[] = {U"M0", U"M1", U"M2", U"M3"};
    status(JST_KEYMODE, name ? name : plain[mode < 0 ? 0 : mode > 3 ? 3 : mode]);
}

// The next code: a function key's playback first, then the input queue; an
// empty queue is an idle step after one wait of the windows, and the
// closed input where no windows can give more.
int32_t nextcode() {
    int32_t code;
    if (jwmkeysvc.pfnext && jwmkeysvc.pfnext(&code)) return code;
    for (;;) {
        if (!kbqueue.count || !(kbqueue.entry[0].flags & KE_COMPLETE)) {
            if (!keywaithook) return CMD_CLOSEDINPUT;
            keywaithook();
            return 0;
        }
        KeyEntry e = kbqueue.entry[0];
        typeaheadtake();
        if (e.state == -1) continue;   // the modifier state, not a key
        code = e.code;
        if (code == KEY_CHARNEXT || code == KEY_CODENEXT) {
            if (!kbqueue.count) continue;
            code = typeaheadtake();
        }
        if (code == KEY_ILLEGAL || code == KEY_NONE) continue;
        if (code < 0 && jwmkeysvc.echo) jwmkeysvc.echo(code);
        return code;
    }
}

// The frames under which the windows are not switched.
bool switchforbidden() {
    W* f = sitop();
    return f && (ptag(f) == SESS_NOTRACEFRAME1 || ptag(f) == SESS_NOTRACEFRAME2);
}

void jump() {
    if (quaded_waits() || switchforbidden() || !jwm_table() || jwm.current < 0) return;
    if (jwm.current != 0) jwm_activate(0);
    else if (jwm.previous > 0 && jwm.previous < jwm.count) jwm_activate(jwm_record(jwm.previous)[JR_ID]);
}

// The one code of the loop; bit 0 of the answer ends the loop.
int32_t loopcode(int32_t code, W* cell) {
    if (code <= CMD_FKEY) {
        int32_t n = CMD_FKEY - code;
        if (!(jwmkeysvc.pfstart && jwmkeysvc.pfstart(n)) && n == 1 && jwmkeysvc.objectprops) jwmkeysvc.objectprops();
        return 0;
    }
    switch (code) {
    case 0:
        if (jwmkeysvc.idle) jwmkeysvc.idle();
        return 0;
    case CMD_JP: jump(); return 0;
    case CMD_LN: {
        int32_t shown = jwm_lntoggle();
        if (jwmkeysvc.lnchecked) jwmkeysvc.lnchecked(shown);
        return 0;
    }
    case CMD_SC:
    case CMD_RP:
        if (jwmkeysvc.finddialog) jwmkeysvc.finddialog(code == CMD_RP);
        return 0;
    case CMD_IN:
        jwm.insert = !jwm.insert;
        showinsert();
        return 0;
    case CMD_TB:
    case CMD_BT: jwm_tabkey(code); return 0;
    default:
        if (!jwm_table() || jwm.current < 0) return 0;
        return jwm_docommand(jwm.current, code, cell);
    }
}

}  // namespace

// ---- the key loop ---------------------------------------------------------------------------

W jwm_run() {
    jwm_ensure();
    if (!jwm_table()) return -1;
    placecaret();
    if (!quaded_waits() && jwmkeysvc.pendingline)
        if (W line = jwmkeysvc.pendingline()) return line;
    if (jwmkeysvc.inputwait) jwmkeysvc.inputwait();
    ProtectedLocal cell;
    protpush(&cell);
    int32_t code = 0;
    for (;;) {
        if (jwm.active) showstatus();
        placecaret();
        code = nextcode();
        if (code == CMD_CLOSEDINPUT) {
            protdrop(&cell);
            return -1;
        }
        if (code == CMD_TOWINDOW) {
            int32_t id = nextcode(), command = nextcode();
            if (id == -1) id = 0;
            if (jwm_indexbyid(id) >= 0 && jwm_remotecommand(id, command, &cell.pocket)) {
                protdrop(&cell);
                return 0;
            }
            continue;
        }
        if (loopcode(code, &cell.pocket) & 1) break;
    }
    jwm_leave();
    jwm_tracerequested = code == CMD_TC;
    placecaret();
    W line = cell.pocket;
    cell.pocket = 0;
    protdrop(&cell);
    return line;
}

bool jwm_taketracerequest() {
    bool traced = jwm_tracerequested != 0;
    jwm_tracerequested = 0;
    return traced;
}

// ---- delivering codes ------------------------------------------------------------------------

void jwm_key(int32_t code) {
    if ((code < CMD_PV || code > CMD_SC) && code != CMD_QT) {
        pushkey(code);
        return;
    }
    if (!jwm_table() || jwm.current < 0) return;
    ProtectedLocal r;
    W* ref = editref_hold(&r, jwm.current);
    // the wait of a ⎕ED ends when its own editor quits
    bool edquit = code == CMD_QT && quaded_waits() && jwm_kind(jwm.current) == JK_EDITOR &&
                  editobj_is(*ref) && eo(ref)->edwait;
    ProtectedLocal cell;
    protpush(&cell);
    jwm_docommand(jwm.current, code, &cell.pocket);
    protdrop(&cell);
    protdrop(&r);
    if (jwmsvc.findrefresh) jwmsvc.findrefresh();
    if (edquit && jwmkeysvc.edquit) jwmkeysvc.edquit();
}

int32_t jwm_docommand(int32_t index, int32_t code) {
    int32_t was = curid();
    jwm_leave();
    jwm.current = index;
    ProtectedLocal cell;
    protpush(&cell);
    int32_t r = jwm_docommand(index, code, &cell.pocket);
    protdrop(&cell);
    jwm_leave();
    // the command may have closed windows: the one current before is found again
    int32_t back = was < 0 ? -1 : jwm_indexbyid(was);
    if (code != CMD_AB && code != CMD_QT && back >= 0) {
        jwm.current = back;
        jwm_canactivate(back);
    }
    placecaret();
    return r;
}

bool jwm_remotecommand(int32_t id, int32_t code, W* result) {
    int32_t i = jwm_indexbyid(id);
    if (i < 0 || id >= JWM_MAXWINDOWS) return false;
    if (id != 0 && busy[id]) return false;
    busy[id] = true;
    jwm_tracerequested = 0;
    bool end = false;
    ProtectedLocal r;
    W* ref = editref_hold(&r, i);
    int32_t kind = jwm_kind(i);
    auto reply = [id](int32_t fixed) {
        if (jwmsvc.remotesend) jwmsvc.remotesend("ReplySaveChanges", id, fixed);
    };
    if (code == CMD_FX) {
        reply(jwmsvc.fix ? jwmsvc.fix(ref) : 1);
    } else if (code == CMD_TC) {
        jwm_tracerequested = 1;
        end = true;
    } else if (code == CMD_BK || code == CMD_FD) {
        if (jwmkeysvc.traceline) jwmkeysvc.traceline(i, code == CMD_BK ? -1 : 1);
    } else if (code == CMD_EP && kind == JK_EDITOR) {
        int32_t fixed = jwmsvc.fix ? jwmsvc.fix(ref) : 1;
        // the last editor of a waiting ⎕ED closing ends the wait's loop
        if (fixed && jwmkeysvc.close) end = jwmkeysvc.close(ref) != 0;
        reply(fixed);
    } else {
        jwm_docommand(i, code, result);
        end = code == CMD_RM || code == CMD_BH || code == CMD_ER;
    }
    protdrop(&r);
    busy[id] = false;
    return end;
}

void jwm_windowkey(W hwnd, int32_t code) {
    int32_t id = jwm_idbyhandle(hwnd);
    if (id < 0) return;
    // a window bound to a running function takes no command of its own
    W* f = thr_findwin(id);
    if (f && !hastag(f, TAG_DFN) && ptag(f) != frametag(FC_FUNCTION, FN_SUSPENDED)) return;
    jwm_leave();
    int32_t i = jwm_indexbyid(id);
    jwm.current = i;
    if (jwmsvc.show) jwmsvc.show(hwnd, 2);
    if (code == CMD_CB || code == CMD_ED || code == CMD_EP || jwm_kind(i) == JK_TRACER) pushkey(code);
}

void jwm_tabkey(int32_t code) {
    if (switchforbidden() || !jwm_table() || jwm.current < 0) return;
    int32_t was = jwm.current;
    jwm_leave();
    if (jwm_tab(code) != was) jwm.previous = was;
}

void jwm_droptext(W hwnd, int32_t row, int32_t col) {
    int32_t target = jwm_indexbyhandle(hwnd);
    if (target < 0) return;
    W washwnd = jwm_curhandle();
    jwm_setcurrent(hwnd);
    jwm_setcaret(target, row, col);
    ProtectedLocal cell;
    protpush(&cell);
    jwm_docommand(target, CMD_PT, &cell.pocket);
    protdrop(&cell);
    placecaret();
    jwm_leave();
    if (washwnd) jwm_setcurrent(washwnd);
}

int32_t jwm_lntoggle() {
    if (!jwm_table() || jwm.current < 0) return 0;
    uint32_t type = EDT_SESSION;
    if (jwm_kind(jwm.current) != JK_SESSION) {
        ProtectedLocal r;
        W* ref = editref_hold(&r, jwm.current);
        if (editobj_is(*ref)) type = uint32_t(eo(ref)->edittype);
        protdrop(&r);
    }
    uint32_t& columns = edittypes[edittype_row(type)].columns;
    columns ^= 1u << GC_LINENUMBERS;
    int32_t shown = (columns >> GC_LINENUMBERS) & 1;
    jwm_broadcast(CMD_LN);
    return shown;
}

void jwm_showmatch(W* ref, int32_t row, int32_t col, int32_t endrow, int32_t endcol) {
    int32_t i = jwm_indexbyid(editref_id(ref));
    jwm_setcaret(i < 0 ? jwm.current : i, row, col);
    if (jwmkeysvc.select) jwmkeysvc.select(row, col, endrow, endcol);
}

int32_t jwm_selstartat(W* ref, int32_t row, int32_t col) {
    int32_t i = jwm_indexbyid(editref_id(ref));
    int32_t r, c;
    if (i < 0 || !jwmkeysvc.selstart || !jwmkeysvc.selstart(jwm_record(i)[JR_HWND], &r, &c)) return 0;
    return r == row && c == col;
}

// ---- errors ------------------------------------------------------------------------------------

void jwm_breakout(uint32_t) {
    if (jwm.active && jwmkeysvc.commit) jwmkeysvc.commit();
}

void jwm_errorstate(int32_t code) {
    if (!jwm.active) return;
    if (jwmkeysvc.sessionerror) jwmkeysvc.sessionerror(code);
    if (code == 1) jedit_clearsel = 1;
}

void jwmkeys_init() {
    // the session's own text commits its input line before an error is reported
    jwmkeysvc.commit = sesscommit;
    errhook_set(EH_DEVTRANSIENT, jwm_errorhook);
}

int jwm_errorhook(uint32_t code) {
    jwm_breakout(code);
    if (code == 32770) jwm_closeall();
    jwm_errorstate(int32_t(code));
    return 0;
}

// ---- queries by window ---------------------------------------------------------------------------

int32_t jwm_colouron(int32_t id) {
    int32_t i = jwm_indexbyid(id);
    if (i < 0) return 0;
    int32_t kind = jwm_kind(i);
    static constexpr int32_t bits[3] = {2, 4, 1};
    if (kind != JK_EDITOR) return (jwm.colouring & bits[kind]) != 0;
    ProtectedLocal r;
    W* ref = editref_hold(&r, i);
    int32_t on = editobj_is(*ref) && jedit_colouron(ref, kind);
    protdrop(&r);
    return on;
}

int32_t jwm_canundo(W hwnd, int32_t which) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return 0;
    int32_t kind = jwm_kind(i);
    if (kind != JK_EDITOR) return kind == JK_SESSION;
    ProtectedLocal r;
    W* ref = editref_hold(&r, i);
    int32_t can = editobj_is(*ref) && (which >= 1 ? eo(ref)->redo : eo(ref)->undo) != 0;
    protdrop(&r);
    return can;
}

int32_t jwm_canundocur(int32_t which) {
    if (!jwm_table() || jwm.current < 0) return 0;
    return jwm_canundo(jwm_record(jwm.current)[JR_HWND], which);
}

void jwm_assist(W hwnd, int32_t request, int32_t flags) {
    int32_t i = jwm_indexbyhandle(hwnd);
    if (i < 0) return;
    int32_t kind = jwm_kind(i);
    if (kind == JK_SESSION) {
        if (jwmkeysvc.assist) jwmkeysvc.assist(hwnd, request, flags | 0x100);
    } else if (jwmkeysvc.editassist) {
        jwmkeysvc.editassist(hwnd, request, flags | (kind == JK_TRACER ? 0x200 : 0x400));
    }
}

void jwm_lostfocus(W hwnd) {
    if (!jwm_focusswitch || jwm_indexbyhandle(hwnd) < 0) return;
    refocuspending = true;
}

void jwm_refocus() {
    if (!refocuspending) return;
    refocuspending = false;
    W session = jwm_handlebyid(0);
    W to;
    if (session > 0) {
        hadfocus = jwmkeysvc.focus ? jwmkeysvc.focus() : 0;
        to = session;
    } else {
        to = hadfocus ? hadfocus : jwmkeysvc.mainframe ? jwmkeysvc.mainframe() : 0;
    }
    if (to && jwmkeysvc.setfocus) jwmkeysvc.setfocus(to);
    placecaret();
}

// ---- the workspace goes ----------------------------------------------------------------------------

void jwm_closeforws() {
    if (!jwm_table() || jwm.count < 2) return;
    jwm_closeall();
    // a window whose fix failed goes all the same: its edit object goes with the workspace
    for (int32_t i = jwm.count - 1; i > 0; i--)
        if (jwm_kind(i) != JK_SESSION) jwm_closewindow(jwm_record(i)[JR_ID], 1);
}
