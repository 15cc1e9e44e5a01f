// Object windows enabled and disabled for ⎕DQ, the form a ⎕DQ brings
// forward, and the MsgBox's message box run modally: every form and dialog
// window of the thread is disabled (its state kept under window property 43)
// but the box's owner, and each gets its own state back when the box closes.
#include "winshell/winmodal.h"

#include <cstring>
#include <cwchar>

#include "appshell/msgbox.h"
#include "controls/filebox_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guinames.h"
#include "tools/guitools_win32.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winkeys.h"
#include "winshell/winmenu.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

int (*msgbox_showfn)(HWND, const wchar_t*, const wchar_t*, UINT);
bool modaldialog;

namespace {

constexpr int32_t WP_MODALSTATE = 43;   // 2 enabled, 1 disabled before a modal dialog
constexpr UINT WM_REFUSEDISABLE = 2217;  // answered non-zero by a window that stays enabled
constexpr size_t TEXTCAP = 4096;

void enable(int32_t n, bool on) {
    if (HWND w = win_ofobject(n)) EnableWindow(w, on);
}

int showbox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    return MessageBoxW(owner, text, caption, type);
}

// ---- the windows a modal dialog disables ------------------------------------------------------------

void keepanddisable(HWND w) {
    if (window_prop_get(w, WP_MODALSTATE)) return;
    window_prop_set(w, WP_MODALSTATE, IsWindowEnabled(w) ? 2 : 1, nullptr);
    EnableWindow(w, FALSE);
}

void giveback(HWND w) {
    intptr_t s = window_prop_get(w, WP_MODALSTATE);
    if (!s) return;
    window_prop_delete(w, WP_MODALSTATE);
    EnableWindow(w, s == 2);
}

BOOL CALLBACK eachdialog(HWND w, LPARAM disable) {
    wchar_t cls[16];
    if (!GetClassNameW(w, cls, 16) || std::wcscmp(cls, L"#32770") != 0) return TRUE;
    if (disable) {
        if (!SendMessageW(w, WM_REFUSEDISABLE, 0, 0)) keepanddisable(w);
    } else {
        giveback(w);
    }
    return TRUE;
}


// The owner of a dialog: the window of the form that holds the window that
// had the focus when the ⎕DQ began, or else the active window.
HWND ownerwindow() {
    HWND from = reinterpret_cast<HWND>(gui_dqfocus());
    if (!from || !IsWindow(from)) from = GetActiveWindow();
    for (HWND w = from; w; w = (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
        int32_t n = win_objectof(w);
        if (!n) continue;
        for (int32_t k = n; k > 1; k = guiparent(k)) {
            int cls = recpropclass(guirec(k));
            if (cls == GC_FORM || cls == GC_SESSION) return win_ofobject(k);
        }
        return nullptr;
    }
    return nullptr;
}

// ---- the MsgBox -------------------------------------------------------------------------------------

// Property prop of object n as text: a vector, a matrix's rows or a vector's
// items joined by CR LF, at most cap - 1 characters.
void proptext(int32_t n, int prop, wchar_t* buf, size_t cap) {
    buf[0] = 0;
    ProtectedLocal v;
    protpush(&v, GetSingleProp(n, prop));
    size_t k = 0;
    auto put = [&](W* a, UW from, UW count) {
        for (UW i = 0; i < count && k + 1 < cap; i++) {
            char32_t c = gui_charat(a, from + i);
            buf[k++] = c > 0xFFFF ? L'\uFFFD' : wchar_t(c);
        }
    };
    auto newline = [&] {
        if (k && k + 2 < cap) buf[k++] = L'\r', buf[k++] = L'\n';
    };
    W* a = isref(v.pocket) ? P(v.pocket) : nullptr;
    if (a && pkind(a) == PK_NESTED) {
        for (UW i = 0; i < pocketcount(a); i++) {
            W* it = P(static_cast<W*>(pdata(P(v.pocket)))[i]);
            if (pkind(it) != PK_SIMPLE) continue;
            newline();
            put(it, 0, pocketcount(it));
        }
    } else if (a && pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR)) {
        UW cols = prank(a) == 2 ? pshape(a)[1] : pocketcount(a), rows = prank(a) == 2 ? pshape(a)[0] : 1;
        for (UW r = 0; r < rows; r++) {
            if (r) newline();
            put(a, r * cols, cols);
        }
    }
    buf[k] = 0;
    protdrop(&v);
}

UINT msgboxtype(int32_t n) {
    int32_t btns = recget<int32_t>(guirec(n), 13);
    UINT type = btns < 0 ? MB_OK : UINT(btns);
    wchar_t style[16];
    proptext(n, GP_STYLE, style, 16);
    static const struct {
        const wchar_t* name;
        UINT icon;
    } icons[] = {{L"Info", MB_ICONINFORMATION}, {L"Warn", MB_ICONWARNING}, {L"Error", MB_ICONERROR},
                 {L"Query", MB_ICONQUESTION}};
    for (auto& i : icons)
        if (_wcsicmp(style, i.name) == 0) type |= i.icon;
    // the Default button, 1 to 3
    uint32_t def = (recflags(guirec(n)) >> 7) & 3;
    if (def == 2) type |= MB_DEFBUTTON2;
    if (def == 3) type |= MB_DEFBUTTON3;
    return type;
}

// A MsgBox's box, shown with owner: its answer posted as MsgBtn1, 2 or 3.
void msgboxwait(int32_t n, HWND owner) {
    static wchar_t text[TEXTCAP], caption[TEXTCAP];
    proptext(n, GP_TEXT, text, TEXTCAP);
    proptext(n, GP_CAPTION, caption, TEXTCAP);
    UINT type = msgboxtype(n);
    int answer = msgbox_showfn(owner, text, caption, type);
    if (guiobj_at(n)) gui_postevent(msgbox_event(answer, type), n, 0, 0, 0, 0, 0, nullptr);
}

bool runmodal(int32_t n) {
    // a Menu waited on opens as a popup; the wait goes on with its choice
    if (recpropclass(guirec(n)) == GC_MENU) {
        popupmenu(n);
        if (guiobj_at(n)) gui_dqforget(n);
        return true;
    }
    // without boxes (suppressed, or a console-style process, which keeps its
    // boxes on standard error) a wait on a MsgBox waits for its events as on
    // any other object
    int cls = recpropclass(guirec(n));
    if (cls == GC_LOCATOR) return locator_track(n);
    if (cls == GC_MSGBOX ? msgbox_showfn == showbox && (!boxsvc.show || suppresspopups())
                         : cls != GC_FILEBOX && cls != GC_BROWSEBOX)
        return false;
    HWND owner = ownerwindow();
    modal_allwindows(true);
    // the owner takes the box's input; its own state comes back with the others'
    if (owner) {
        keepanddisable(owner);
        EnableWindow(owner, TRUE);
    }
    bool was = modaldialog;
    modaldialog = true;
    if (cls == GC_MSGBOX) msgboxwait(n, owner);
    else if (cls == GC_FILEBOX) fileboxwait(n, owner);
    else browseboxwait(n, owner);
    modaldialog = was;
    modal_allwindows(false);
    // the object has had its turn: the waits that named it go on without it
    if (guiobj_at(n)) gui_dqforget(n);
    return true;
}

// ---- the start of a ⎕DQ -----------------------------------------------------------------------------

bool foreignactive() {
    HWND w = GetActiveWindow();
    return w && reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(w, GWLP_HINSTANCE)) != shellinstance;
}

// Object n brought forward: a PropertySheet or a minimised Form activated,
// another window given the focus unless the focus already lies in it; then
// on top.
void dqforward(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return;
    int cls = recpropclass(guirec(n));
    if (cls == GC_PROPERTYSHEET || (cls == GC_FORM && IsIconic(w))) {
        SetActiveWindow(w);
    } else {
        int rel = win_relation(w, GetFocus());
        if (rel != 1 && rel != 3 && rel != 6) SetFocus(w);
    }
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The focus window on top without activation when it is a top-level window
// (for a TabControl's, the window it lies in).
void dqraise() {
    HWND w = GetFocus();
    if (!w) return;
    if (int32_t n = win_objectof(w); n && recpropclass(guirec(n)) == GC_TABCONTROL) w = win_toplevel(w);
    if (w && (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) || !GetParent(w)))
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

void modal_allwindows(bool disable) {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
        if (!guiobj_at(n) || recpropclass(guirec(n)) != GC_FORM) continue;
        if (HWND w = win_ofobject(n)) disable ? keepanddisable(w) : giveback(w);
    }
    EnumThreadWindows(GetCurrentThreadId(), eachdialog, disable);
}

void winmodal_install() {
    guisvc.dqenable = enable;
    guisvc.runmodal = runmodal;
    guisvc.foreignactive = foreignactive;
    guisvc.dqforward = dqforward;
    guisvc.dqraise = dqraise;
    msgbox_showfn = showbox;
}
