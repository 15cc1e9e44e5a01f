// The session form, the session window and the session model joined to it.
#include "winshell/winsession.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <cstring>

#include "appshell/captions.h"
#include "appshell/crashtext.h"
#include "appshell/kblayout.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "editor/editgeom.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsession.h"
#include "editor/quaded.h"
#include "exec/aplio.h"
#include "format/utf.h"
#include "session/sesskeys.h"
#include "session/sesslog.h"
#include "session/sessstart.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/settings.h"
#include "tools/devframe_win32.h"
#include "tools/explorer_win32.h"
#include "tools/kbkeys_win32.h"
#include "tools/kblayout_win32.h"
#include "tools/kbwarn_win32.h"
#include "wsimage/syscmd.h"
#include "appshell/sesscmd.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsesskeys.h"
#include "winshell/winsessmouse.h"
#include "winshell/selcapture.h"
#include "winshell/winutil.h"
#include "session/selrec.h"
#include "session/sessmouse.h"
#include "winshell/winsmscreen.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "winshell/winclass.h"
#include "winshell/winexit.h"
#include "winshell/wininterrupt.h"
#include "winshell/winprops.h"
#include "winshell/winsessform.h"
#include "winshell/winsessobj.h"
#include "winshell/wincontrols.h"
#include "winshell/winlayout.h"
#include "tools/droptarget_win32.h"
#include "tools/complist_win32.h"
#include "tools/valuetip_win32.h"
#include "winshell/winpaint.h"
#include "winshell/winstate.h"
#include "guiobj/guitable.h"
#include "session/complete.h"
#include "session/console.h"
#include "session/smwindow.h"

HWND sessionform, sessionwindow, lasttoplevel;
bool sessionvisible;

namespace {

constexpr int TOOLBARHEIGHT = 30, STATUSHEIGHT = 24, TRIES = 10;
constexpr wchar_t TITLE[] = L"Quorel Vessa-64";

SessionKind kind = SESS_CONSOLE;
HWND focusbefore;       // the focus when the form was deactivated
POINT clickpoint;       // the last left-button press
DWORD dblclicktime;     // the last accepted double-click
int scrolling;          // raised while a scroll message is handled
bool scrollguard;
bool readyforinput;     // the session's read waits for keys
HWND greetwindow;
HBITMAP greetbitmap;

[[noreturn]] void cannotcreate() {
    msgbox_printf("Quorel APL is unable to start; this may be due to a temporary operating system issue.\n\n"
                  "Please start Quorel APL again.\n\nError is: CreateWindowEx failed with error %d",
                  int(GetLastError()));
    aplexit(8);
}

HWND createtried(DWORD ex, const wchar_t* base, const wchar_t* title, DWORD style, int x, int y, int w, int h,
                 HWND parent) {
    for (int i = 0; i < TRIES; i++)
        if (HWND made = CreateWindowExW(ex, classname(base), title, style, x, y, w, h, parent, nullptr,
                                        shellinstance, nullptr))
            return made;
    cannotcreate();
}

LRESULT defproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

bool isformorinside(HWND w) { return w && (w == sessionform || IsChild(sessionform, w)); }

// ---- the model's services ------------------------------------------------------------

void invalidateall() {
    if (sessionwindow) InvalidateRect(sessionwindow, nullptr, FALSE);
}

void invalidaterow(int64_t row) {
    if (!sessionwindow) return;
    RECT r;
    GetClientRect(sessionwindow, &r);
    r.top = LONG(row * aplcell.height);
    r.bottom = r.top + aplcell.height;
    InvalidateRect(sessionwindow, &r, FALSE);
}

void showcursor() {
    sessshowcursor(1);
    sessionplacecaret();
    invalidateall();
}

// A terminated text of at most max characters as UTF-16 (room for 2 max + 1
// units); a text with no UTF-16 form is none.
template <size_t CAP>
void widencut(const char32_t* s, char16_t (&out)[CAP]) {
    constexpr size_t MAX = (CAP - 1) / 2;
    size_t n = std::char_traits<char32_t>::length(s);
    if (utf16_text(out, CAP, s, std::min(n, MAX)) == SIZE_MAX) out[0] = 0;
}

bool modelaskyesno(const char32_t* text, const char32_t* title) {
    static char16_t t[2 * 1024 + 1], c[2 * 128 + 1];
    widencut(text, t);
    widencut(title, c);
    return aplmessagebox(sessionform, t, c, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == IDYES;
}

void modelmessage(const char32_t* text) {
    char16_t t[2 * 80 + 1];
    widencut(text, t);
    aplmessagebox(sessionform, t, PRODUCTTITLE, MB_OK, IDOK);
}

void framecreate() { sessioncreate(); }

// ---- the session's input ------------------------------------------------------------

// The top-level read waits in the key loop: the held commands run between its waits.
bool waitingtop;

// Neither of these while a ⎕ED waits in the loop: the session takes no input then.
// The session is made ready for the keys the loop is about to wait for.
void readywait() {
    if (quaded_waits()) return;
    sessready();
    invalidateall();
    sessionreadystate(true);
}

// One wait of the loop has passed.
void idle() {
    if (!waitingtop || quaded_waits() || !heldsessioncommands()) return;
    // a command may load another workspace and never come back here
    sessionreadystate(false);
    runheldsessioncommands();
    sessionreadystate(true);
}

}  // namespace

LineRecord* sessionreadline() {
    sessionshow(-1);
    // The held deferred commands run only at the read of the top level, where
    // no running code's frames lie below; those that come while it waits (or
    // while a box it dispatched was up) run before it waits again.
    const bool top = toplevelread;
    if (top) runheldsessioncommands();
    // A read nested in the wait of another (a callback's ⍞) gives the outer
    // its state back, also when an error leaves it; the top-level read has
    // none below it to give back to, and its held commands may never return.
    struct ReadyHold {
        ErrorCleanup undo;
        bool was, top;
    } hold{{}, readyforinput, waitingtop};
    if (!top)
        errclean_push(
            &hold.undo,
            [](void* h) {
                auto* held = static_cast<ReadyHold*>(h);
                waitingtop = held->top;
                sessionreadystate(held->was);
            },
            &hold);
    waitingtop = top;
    // the lines one Enter queued (several edited lines, a selection) come
    // first, in order, before anything new is typed
    W line = jwm_run();
    if (!top) errclean_pop(&hold.undo);
    waitingtop = hold.top;
    sessionreadystate(hold.was);
    return sess_loopline(line);
}

void sessionread_install() {
    jwmkeysvc.inputwait = readywait;
    jwmkeysvc.idle = idle;
}

namespace {

LineRecord* refusalread() {
    runtimerefusal();
    return nullptr;
}

void refusalchar(char32_t) { runtimerefusal(); }

void openinterruptthread() {
    if (embedded) return;
    const char16_t* v = get_setting(u"InterruptThread", SET_USUAL);
    if (!v || !*v || std::wcstol(reinterpret_cast<const wchar_t*>(v), nullptr, 10) != 0) interruptthread_start();
}

bool stdinredirected() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    // no standard input at all (a program started from the shell) or a console
    return in && in != INVALID_HANDLE_VALUE && !GetConsoleMode(in, &mode);
}

void choose(int count, const char16_t* const* items) {
    kind = sessionkindfor(stdinredirected(), optionword, servicelevel(), count, items);
    if (kind != SESS_WINDOW) return;
    sessionless = false;
    optionword &= ~OW_CONSOLE;
    // console, script and service runs print the plain line
    startfailshow = startfailbox;
}

void begin() {
    if (kind == SESS_REFUSAL) {
        lineinput = refusalread;
        charoutput = refusalchar;
        return;
    }
    if (kind != SESS_WINDOW) return;
    sesssvc.invalidate = invalidateall;
    sesssvc.repaintrow = invalidaterow;
    sesssvc.showcursor = showcursor;
    sesssvc.askyesno = modelaskyesno;
    sesssvc.message = modelmessage;
    // the session's selected lines, for its drags, copies and Enter
    sesssvc.selrow = sessselrow;
    sesssvc.selline = sessselline;
    sesssvc.selclear = sessselclear;
    sesssvc.selrowdeleted = sessselrowdeleted;
    sesskeysvc.message = modelmessage;
    sesskeysvc.beep = [] { MessageBeep(MB_OK); };
    startsvc.framecreate = framecreate;
    startsvc.defaultsession = [] { session_init(0); };
    startsvc.relayout = sessionrelayout;
    // a workspace made afresh (a clear, a load) took the Session object with it
    event_addhandler([](int code) {
        if (code == EV_FRESHWS) sessionobj_check(false);
        return 0;
    });
    // shown while the session starts; the session's first showing removes it
    greetshow(true, nullptr);
    sessbindstreams();
    smstart();
    lineinput = sessionreadline;
    charoutput = sessoutchar;
    sessionread_install();
    // ⎕SM and ⎕SR show in a window of their own rather than on the terminal
    smwindow_install();
    sessinit(0);
    // every way the windowed run ends keeps the log
    errhook_set(EH_SESSEXIT, sessionendrun);
    openinterruptthread();
}

// ---- painting and the scroll bars ------------------------------------------------------

void fillstrips(HDC dc, const RECT& update) {
    RECT c;
    GetClientRect(sessionwindow, &c);
    int right = c.right - c.right % aplcell.width, bottom = c.bottom - c.bottom % aplcell.height;
    if (update.right <= right && update.bottom <= bottom) return;
    // the colour scheme's session background, as the cells take theirs
    HBRUSH b = CreateSolidBrush(RGB(sesscellback.r, sesscellback.g, sesscellback.b));
    RECT strip{right, 0, c.right, c.bottom};
    FillRect(dc, &strip, b);
    strip = {0, bottom, c.right, c.bottom};
    FillRect(dc, &strip, b);
    DeleteObject(b);
}

void paint(HWND w) {
    PAINTSTRUCT ps;
    if (!sesstext()) {
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
        return;
    }
    SendMessageW(w, SFM_SCROLLBARS, 0, 0);
    HDC dc = BeginPaint(w, &ps);
    HGDIOBJ old = SelectObject(dc, aplfonts[0]);
    CellPaint pc{dc, ps.rcPaint};
    paintrows(&pc, w, &sessioncellsource);
    fillstrips(dc, ps.rcPaint);
    SelectObject(dc, old);
    EndPaint(w, &ps);
}

// Painting sets a bar only when what it shows differs from what it should.
void setbar(HWND w, int bar, const SCROLLINFO& want) {
    SCROLLINFO had{sizeof had, SIF_ALL};
    bool same = GetScrollInfo(w, bar, &had) && had.nPos == want.nPos &&
                (want.fMask == SIF_POS || (had.nMin == want.nMin && had.nMax == want.nMax && had.nPage == want.nPage));
    if (!same) SetScrollInfo(w, bar, &want, TRUE);
}

void scrollbars(HWND w) {
    SessionText* t = sesstext();
    if (scrollguard || !t) return;
    scrollguard = true;
    LONG style = GetWindowLongW(w, GWL_STYLE);
    int k = style & WS_HSCROLL
                ? (GetSystemMetrics(SM_CYHSCROLL) + aplcell.height - 1) / aplcell.height
                : 0;
    int64_t widest = jwm_sessionline(k);
    // the rows under the bar count for how far the log scrolls sideways too
    sesshbarrows = k;
    SessScrollBars b = sessscrollbars(t->count, t->origin, sessrows, sesscols, widest, t->leftcol);
    t->leftcol = b.hpos;
    if (b.setvertical) {
        setbar(w, SB_VERT, SCROLLINFO{sizeof(SCROLLINFO), UINT(scrolling ? SIF_POS : SIF_RANGE | SIF_PAGE | SIF_POS),
                                      1, int(b.vmax), UINT(b.vpage), int(b.vpos), 0});
        setbar(w, SB_HORZ, SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, int(b.hmax),
                                      UINT(b.hpage), int(b.hpos), 0});
    }
    scrollguard = false;
}

int vscrolled(HWND, int mode, int amount) { return sessvscroll(mode, amount); }
// The bar's end codes give 0 for the left end and 1 for the right; the
// model's horizontal end is the other way round (0 its largest column).
int hscrolled(HWND, int mode, int amount) { return sesshscroll(mode, mode == 2 ? 1 - amount : amount); }

// A scroll message of a bar the window has, through the character windows'
// one scroll handler; the bars' update then moves only the position.
void scroll(HWND w, bool vertical, WPARAM wp) {
    if (!sesstext() || !(GetWindowLongW(w, GWL_STYLE) & (vertical ? WS_VSCROLL : WS_HSCROLL))) return;
    scrolling++;
    sessionscroll(w, wp, vertical ? vscrolled : hscrolled, vertical);
    scrolling--;
}

// ---- the mouse ------------------------------------------------------------------------

POINT pointof(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// A left press: the third of three clicks selects its line, any other
// starts a selection there.  False when the session is not ready for it.
bool leftpress(HWND w, LPARAM lp) {
    bool third = isdoubleclick(lp);
    clickpoint = pointof(lp);
    if (!readyforinput || !sesstext()) return false;
    HWND f = GetFocus();
    if (!f || isformorinside(f)) SetFocus(w);
    if (third) {
        selline(w, uint32_t(lp));
    } else {
        POINT at = clickpoint;
        selstart(w, WM_LBUTTONDOWN, &at, 0);
    }
    return true;
}

void showfocus(HWND w);

// A double-click puts the cursor on its cell; on the point of the press
// before it, it edits the name there or selects the word.
void doubleclick(HWND w, LPARAM lp) {
    if (!readyforinput || !sesstext() || aplcell.width <= 0 || aplcell.height <= 0) return;
    if (GetFocus() == w) showfocus(w);
    else SetFocus(w);
    POINT p = pointof(lp);
    int32_t row = p.y / aplcell.height, col = p.x / aplcell.width;
    sessgotocell(row, col);
    if (std::abs(p.x - clickpoint.x) > 4 || std::abs(p.y - clickpoint.y) > 4) return;
    dblclicktime = DWORD(GetMessageTime());
    if (setting_int(u"DoubleClickEdit", 1)) jwm_key(KEY_ED);
    else sessselectword(w, row, col);
}

void showfocus(HWND w) {
    setlasttoplevel(sessionform);
    CreateCaret(w, nullptr, 2, aplcell.height);
    sessionplacecaret();
    if (readyforinput) ShowCaret(w);
    readshiftstate();
}

}  // namespace

// ---- the form ------------------------------------------------------------------------------

void sessioncreate() {
    sessionfonts(1);
    RECT r{0, 0, aplcell.width * sesscols, aplcell.height * sessrows};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    int w = r.right - r.left + GetSystemMetrics(SM_CXVSCROLL), h = r.bottom - r.top + TOOLBARHEIGHT + STATUSHEIGHT;
    createtried(0, L"QuorelSessionForm", TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, w, h, nullptr);
    setsessioncaption();
}

HWND sessionwindowcreate(HWND form) {
    RECT c;
    GetClientRect(form, &c);
    return createtried(WS_EX_CLIENTEDGE, L"QuorelSession", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                       TOOLBARHEIGHT, c.right, c.bottom - TOOLBARHEIGHT - STATUSHEIGHT, form);
}

void sessionresize(HWND form, int) {
    // the bars laid out here tell the form again: the layout under way places the session window after them
    static bool laying;
    if (!sessionwindow || IsIconic(form) || laying) return;
    RECT c;
    GetClientRect(form, &c);
    if (c.bottom <= 0) return;
    int32_t n = sessionobject();
    if (!n) {
        MoveWindow(sessionwindow, 0, TOOLBARHEIGHT, c.right,
                   std::max<LONG>(c.bottom - TOOLBARHEIGHT - STATUSHEIGHT, 0), TRUE);
        return;
    }
    laying = true;
    // the Session object's bars follow the form, the session window takes what they leave
    RECT old;
    if (savedclientrect(form, &old)) win_layoutchildren(n, old);
    if ((n = sessionobject())) {
        // laid out for this area: a relayout without a size change moves no bar
        saveclientrect(n);
        win_splitarea(form, n, &c);
        MoveWindow(sessionwindow, c.left, c.top, c.right - c.left, std::max<LONG>(c.bottom - c.top, 0), TRUE);
    }
    laying = false;
}

LRESULT CALLBACK sessionformproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (LRESULT r; sessformmessage(w, m, wp, lp, &r)) return r;
    switch (m) {
    case WM_CREATE:
        // a ⎕SM screen never larger than the screen shows
        if (aplcell.height && aplcell.width)
            smsetsize(std::min<int32_t>(termsizes.smrows, GetSystemMetrics(SM_CYFULLSCREEN) / aplcell.height),
                      std::min<int32_t>(termsizes.smcols, GetSystemMetrics(SM_CXFULLSCREEN) / aplcell.width));
        sessionform = w;
        sessionwindow = sessionwindowcreate(w);
        sessionrects(false);
        // the development windows' frame: its activation reaches ⎕SE's titled children
        dlg_subclass(w, nullptr, 0x277, 0);
        break;
    case WM_DESTROY:
        window_prop_clear(w);
        sessionform = nullptr;
        sessionrects(true);
        break;
    case WM_ERASEBKGND: {
        // the strips above and below the session window, where the bars go
        RECT r;
        GetClientRect(w, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SIZE: sessionresize(w, 1); return 0;
    case SFM_RELAYOUT: sessionresize(w, 1); break;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            if (isformorinside(focusbefore) && IsWindow(focusbefore)) {
                SetFocus(focusbefore);
                return 0;
            }
        } else {
            focusbefore = GetFocus();
        }
        break;
    case WM_SETFOCUS: return LRESULT(SetFocus(sessionwindow));
    case WM_MOUSEACTIVATE: setlasttoplevel(w); break;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // the client area before the change, which the Session object's bars are laid out from
        if (int32_t n = sessionobject()) saveclientrect(n);
        if (!(pos->flags & SWP_NOSIZE)) setlasttoplevel(w);
        // sizing the session does not lift it above the last development window used
        if (lasttoplevel && lasttoplevel != w) pos->flags |= SWP_NOZORDER;
        break;
    }
    case SFM_DEFERQUIT: postsessioncommand(SC_OFFREQUEST, nullptr); break;
    // a modal loop's own dispatch (a box, a menu): held like the pumps' ones
    case SESSCMD_MSG: sessioncommandmessage(wp, lp); return 0;
    case SFM_HIDE: ShowWindow(w, SW_HIDE); break;
    case SFM_ENABLE: EnableWindow(w, TRUE); return 0;
    case SFM_BARRESIZE:
        // a table by pointer: only this thread's own sends act (no docked bars yet)
        if (!privatemessageallowed()) return 0;
        break;
    case 5123: return 1;
    case 5185: return sessionwindow != nullptr;
    case SFM_SHOW: sessionshow(-1); break;
    default: break;
    }
    return defproc(w, m, wp, lp);
}

LRESULT CALLBACK sessionproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if ((m == WM_KEYDOWN || m == WM_SYSKEYDOWN) && scheme_hotkey(int(wp), uint32_t(lp))) return 0;
    if (sesskeyfilter(w, m, wp, lp)) return 0;
    switch (m) {
    case WM_CREATE:
        sessionwindow = w;
        jwm_session(reinterpret_cast<W>(w));
        colours_load();
        kblayout_install();
        kbkeys_load();
        kbd_probe();
        // the session's text knows its window: its selection is this one's
        if (SessionText* t = sesstext()) t->window = reinterpret_cast<W>(w);
        selattach(w);
        droptarget_register(w);
        complist_enable(w, acset.enabled != 0, aplfonts[0]);
        break;
    case WM_DESTROY: droptarget_revoke(w); break;
    case CLN_FILL:
    case CLN_PLACE:
    case CLN_COMPLETE: {
        LRESULT r = 0;
        if (complist_serve(w, m, lp, aplcell.height, &r)) return r;
        break;
    }
    case CLM_ENABLE: complist_enable(w, wp != 0, aplfonts[0]); return 0;
    case WM_SIZE:
        if (!IsIconic(sessionform) && sesstext() && aplcell.height) {
            sessresize(HIWORD(lp) / aplcell.height, LOWORD(lp) / aplcell.width);
            InvalidateRect(w, nullptr, TRUE);
        }
        break;
    case WM_SETFOCUS: showfocus(w); break;
    case WM_KILLFOCUS:
        if (getintoption(u"InputFlush")) sessflushinput();
        DestroyCaret();
        break;
    case WM_PAINT: paint(w); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_MOUSEACTIVATE: setlasttoplevel(sessionform); break;
    case WM_NCDESTROY:
        if (lasttoplevel == w) lasttoplevel = nullptr;
        seldetach(w);
        window_prop_clear(w);
        if (SessionText* t = sesstext(); t && t->window == reinterpret_cast<W>(w)) t->window = 0;
        if (sessionwindow == w) sessionwindow = nullptr;
        if (jwm_indexbyhandle(reinterpret_cast<W>(w)) == 0) jwm_session(0);
        break;
    case WM_VSCROLL: scroll(w, true, wp); break;
    case WM_HSCROLL: scroll(w, false, wp); break;
    case WM_MOUSEWHEEL: win_wheelscroll(w, wp); break;
    case WM_MOUSEMOVE:
        urlhover(w, pointof(lp));
        valuetip_arm(w);
        break;
    case WM_LBUTTONDOWN:
        if (leftpress(w, lp)) return 0;
        break;
    case WM_LBUTTONDBLCLK: doubleclick(w, lp); break;
    case WM_RBUTTONDOWN: rightpress(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case SFM_SCROLLBARS: scrollbars(w); break;
    case WM_INPUTLANGCHANGE: kbd_probe(); break;
    case SFM_KBDWARN: kbd_warn(); break;
    case SFM_READY:
        applyinitiallayout_standin();
        imeplace(w);
        break;
    case SFM_LISTFONT:
        // a font handle: only this thread's own sends act
        if (!privatemessageallowed()) return 0;
        complist_setfont(w, reinterpret_cast<HFONT>(lp));
        break;
    default: break;
    }
    return defproc(w, m, wp, lp);
}

bool sessionshow(int descriptor) {
    if (nosessionmode()) {
        runtimerefusal();
        return sessionvisible;
    }
    if (sessionvisible) return true;
    if (!sessionform) return false;
    if (descriptor >= 0 && !isinteractive(descriptor)) return false;
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    GetWindowPlacement(sessionform, &p);
    int32_t n = sessionobject();
    if (n) {
        p.showCmd = UINT(sessstateshow(recflags(guirec(n)), GF_MINIMISED, GF_MAXIMISED));
    } else {
        p.showCmd = UINT(startshowcommand());
    }
    if (sessminmaxshow(int(p.showCmd))) {
        SessRect r = sessrestorerect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        p.rcNormalPosition = {r.left, r.top, r.right, r.bottom};
    }
    SetWindowPlacement(sessionform, &p);
    if (n) {
        uint8_t* r = guirec(n);
        recsetflags(r, recflags(r) | GF_VISIBLE);
        win_setvisible(n, sessionform);
    }
    UpdateWindow(sessionform);
    // a COM server's session does not take the focus
    if (!embedded) SetFocus(sessionwindow);
    greetshow(false, nullptr);
    sessionvisible = true;
    PostMessageW(sessionwindow, SFM_READY, 0, 0);
    return true;
}

int startshowcommand() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    return si.dwFlags & STARTF_USESHOWWINDOW ? si.wShowWindow : SW_SHOWNORMAL;
}

void sessionhide() {
    if (sessionform) ShowWindow(sessionform, SW_HIDE);
}

void runtimerefusal() {
    if (!runtimerefusalfirst()) return;
    static char16_t text[REFUSALTEXTCAP], title[REFUSALTITLECAP];
    runtimerefusaltext(text, title);
    greetshow(false, nullptr);
    aplmessagebox(sessionform, text, title, MB_ICONINFORMATION, IDOK);
    aplexit(4);
}

int quitconfirm(int full) {
    if (nosessionmode()) return 0;
    if (servicelevel() < 2) greetshow(false, nullptr);
    if (!full)
        return aplmessagebox(sessionform, u"Quit Quorel Vessa-64. Are you sure?", PRODUCTTITLE,
                             MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, IDYES) == IDYES;
    if (optionword & OW_DOTNETHOST) {
        int a = aplmessagebox(sessionform,
                              u"Quorel APL is loaded inside a Microsoft.NET application. Closing Quorel APL may "
                              u"cause the host application to terminate abnormally.\nDo you want to hide the APL "
                              u"development environment instead of exiting the process?",
                              PRODUCTTITLE, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
        if (a == IDYES) return QUIT_HIDE;
        if (a == IDCANCEL) return 0;
    }
    return exitdialog(shellinstance, sessionform);
}

int askyesno(HWND owner, const wchar_t* text) {
    return aplmessagebox(owner, reinterpret_cast<const char16_t*>(text), PRODUCTTITLE,
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == IDYES;
}

void setsessioncaption() {
    if (!sessionform) return;
    constexpr int CAP = 256;
    char16_t want[CAP];
    wchar_t have[CAP];
    sessioncaptiontext(want, CAP);
    GetWindowTextW(sessionform, have, CAP);
    if (std::wcsncmp(reinterpret_cast<const wchar_t*>(want), have, CAP) == 0) return;
    SetWindowTextW(sessionform, reinterpret_cast<wchar_t*>(want));
    settraycaption();
}

void settraycaption() {
    if (!interruptthreadid) return;
    static char16_t tip[256];
    traycaptiontext(tip, 256);
    EnumThreadWindows(interruptthreadid, traysettipcb, LPARAM(tip));
}

void setlasttoplevel(HWND w) {
    if (!w) {
        lasttoplevel = nullptr;
        return;
    }
    if ((GetWindowLongW(w, GWL_STYLE) & WS_CHILD) && GetParent(w)) return;
    lasttoplevel = w;
}

bool sessionwaiting() { return readyforinput; }

void sessionreadystate(bool ready) {
    readyforinput = ready;
    HWND s = sessionwindow;
    if (!s || GetFocus() != s) return;
    if (ready) ShowCaret(s);
    else HideCaret(s);
}

bool isdoubleclick(LPARAM lp) {
    return isthirdclick(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), clickpoint.x, clickpoint.y, DWORD(GetMessageTime()),
                        dblclicktime, GetDoubleClickTime());
}

namespace {

LRESULT CALLBACK greetproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: {
        BITMAP b{};
        GetObjectW(greetbitmap, sizeof b, &b);
        int x = (GetSystemMetrics(SM_CXSCREEN) - b.bmWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - b.bmHeight) / 2;
        SetWindowPos(w, HWND_TOPMOST, x, y, b.bmWidth, b.bmHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        break;
    }
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp), mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, greetbitmap);
        RECT r;
        GetClientRect(w, &r);
        BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        return 1;
    }
    case WM_DESTROY:
        DeleteObject(greetbitmap);
        greetbitmap = nullptr;
        break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

void greetshow(bool show, const wchar_t* bitmap) {
    if (servicelevel() >= 2) return;
    if (!show || embedded) {
        if (greetwindow) DestroyWindow(greetwindow);
        greetwindow = nullptr;
        return;
    }
    if (greetwindow) return;
    ensureclass(L"QuorelGreet", 0, greetproc, 0, nullptr, nullptr, nullptr, nullptr, true);
    const wchar_t* name = bitmap ? bitmap : reinterpret_cast<const wchar_t*>(get_setting(u"GREET_BITMAP", SET_USUAL));
    if (!name || !*name) return;
    wchar_t path[MAX_PATH * 2];
    char16_t folder[MAX_PATH];
    const char16_t* q = std::wcschr(name, L'\\') ? nullptr : specialsetting(u"QUOREL", folder, MAX_PATH);
    if (q) swprintf(path, MAX_PATH * 2, L"%ls\\%ls", reinterpret_cast<const wchar_t*>(q), name);
    else swprintf(path, MAX_PATH * 2, L"%ls", name);
    greetbitmap = static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!greetbitmap) return;
    greetwindow = CreateWindowExW(0, classname(L"QuorelGreet"), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  shellinstance, nullptr);
}

void busycursor(int mode) { SetCursor(LoadCursorW(nullptr, busycount(mode) > 0 ? IDC_WAIT : IDC_ARROW)); }

void startuperrorbox(const wchar_t* text) {
    greetshow(false, nullptr);
    // the event log keeps it as a warning, also when no box may show
    char utf8[4 * 1200];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, int(sizeof utf8), nullptr, nullptr)) evlog_report(3, utf8);
    aplmessagebox(nullptr, reinterpret_cast<const char16_t*>(text), u"Quorel APL", MB_TASKMODAL | MB_ICONERROR, IDOK);
}

void sessionplacecaret() {
    if (!sessionwindow || GetFocus() != sessionwindow) return;
    int32_t row, col;
    // while a line is edited the caret is that line's
    if (!jwm_inputcaret(&row, &col)) jwm_caret(0, &row, &col);
    SetCaretPos(col * aplcell.width, row * aplcell.height);
    imemove(sessionwindow);
    complist_caretplaced(sessionwindow);
}

void winsession_install() {
    sessionchoose = choose;
    sessionbegin = begin;
    sessionrefresh = [] {
        // the workspace changed under the last line: the form gets a Session object again
        sessionobj_check(true);
        setsessioncaption();
        explorer_afterline();
    };
    cellwinsvc.sessionform = [] { return sessionform; };
    cellwinsvc.sessionwindow = [] { return sessionwindow; };
    winsessmouse_install();
}

// ---- stand-ins -------------------------------------------------------------------------

// The keyboard layout the settings ask for at start, until the settings'
// layouts come: the layout the system gave the thread stays.
void applyinitiallayout_standin() {}
