// The keyboard of GUI objects: KeyPress events from key messages, typed
// keys delivered after their events, dialog keys, focus moves and buttons.
#include "winshell/winkeyboard.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "controls/fieldtype_win32.h"
#include "controls/tabs_win32.h"
#include "controls/toolbar_win32.h"
#include "grid/celleditor.h"
#include "grid/gridcellobjs_win32.h"
#include "grid/gridkeys.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistatus.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitab.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "state/stack.h"
#include "winshell/wincreate.h"
#include "winshell/winkeys.h"
#include "winshell/winmenu.h"
#include "winshell/winmouse.h"
#include "winshell/winutil.h"

namespace {

enum : int { EV_KEYPRESS = 22, EV_KEYERROR = 23, EV_GRIDKEYPRESS = 24 };
constexpr int SHIFT = 1, CTRL = 2, ALT = 4;
constexpr uint32_t F2_WANTSRETURN = 8;

int insertmode;        // 1 insert, 0 replace
int shownmode = -1;    // the mode the indicators show
wchar_t pendingdead;   // a dead key waiting for the next key
bool altused;          // a key was taken while Alt was held

bool windowobj(int32_t n) { return guirec_try(n) && guirec_try(n)[RB_KIND] == SK_WINDOW; }
int styleof(int32_t n) { return guirec_try(n) ? guirec_try(n)[RB_STYLE] : -1; }

bool multiline(int32_t n) {
    HWND w = win_ofobject(n);
    return w && (GetWindowLongPtrW(w, GWL_STYLE) & ES_MULTILINE);
}
bool isedit(int32_t n) { return guirec_class(n) == GC_EDIT || guirec_class(n) == GC_SPINNER; }
bool editlike(int32_t n) {
    int c = guirec_class(n);
    return c == GC_EDIT || c == GC_COMBO || c == GC_GRID || c == GC_RICHEDIT || c == GC_COMBOEX ||
           guirec_class(guiparent(n)) == GC_GRID;
}
// Objects that take letters and digits typed without modifier keys.
bool takeschars(int32_t n) {
    switch (guirec_class(n)) {
    case GC_EDIT: case GC_LIST: case GC_COMBO: case GC_RICHEDIT: case GC_DRAGLIST: case GC_TREEVIEW:
    case GC_LISTVIEW: case GC_SPINNER: case GC_OCXCONTROL: case GC_COMBOEX: case GC_BUTTONEDIT:
        return true;
    default: return false;
    }
}
// Objects whose own window moves with the arrow keys.
bool ownarrows(int32_t n) {
    switch (guirec_class(n)) {
    case GC_EDIT: case GC_LIST: case GC_COMBO: case GC_GRID: case GC_TRACKBAR: case GC_RICHEDIT: case GC_DRAGLIST:
    case GC_TREEVIEW: case GC_LISTVIEW: case GC_SPINNER: case GC_CALENDAR: case GC_DATETIMEPICKER:
    case GC_COMBOEX: case GC_BUTTONEDIT:
        return true;
    default: return false;
    }
}
bool isradio(int32_t n) { return windowobj(n) && guirec_class(n) == GC_BUTTON && styleof(n) == ST_RADIO; }

// The grid that is offered object n's keys before the object has them: a
// grid itself, or the grid of a cell editor that lets it have them.
int32_t keygrid(int32_t n) { return guirec_class(n) == GC_GRID ? n : grid_editorgrid(n); }

// The Form an object lies on (itself for a Form); 0 when none.
int32_t formof(int32_t n) {
    for (int32_t x = n; x && x != 1; x = guiparent(x))
        if (windowobj(x) && guirec_class(x) == GC_FORM) return x;
    return 0;
}
// The window that holds object n's window: its nearest ancestor's with one.
HWND containerwindow(int32_t n) {
    for (int32_t x = guiparent(n); x && x != 1; x = guiparent(x))
        if (HWND w = win_ofobject(x)) return w;
    return nullptr;
}

// Windows' keyboard state with the modifiers of shift and key held.
void keystate(BYTE* st, int shift, UINT key) {
    st[VK_SHIFT] = shift & SHIFT ? 0x80 : 0;
    st[VK_CONTROL] = shift & CTRL ? 0x80 : 0;
    st[VK_MENU] = shift & ALT ? 0x80 : 0;
    if (key) st[key & 0xFF] |= 0x80;
}

// The lParam of a made key message: repeat count 1, the scan code, the
// extended bit for the arrows, Alt, and the up bits.
LPARAM keylparam(UINT vk, bool up, int shift) {
    LPARAM lp = 1 | (LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xFF) << 16);
    if (vk >= VK_LEFT && vk <= VK_DOWN) lp |= 1 << 24;
    if (shift & ALT) lp |= 1 << 29;
    if (up) lp |= LPARAM(3) << 30;
    return lp;
}

// A dead key's combining mark, 0 for a character that is none.
wchar_t combining(wchar_t dead) {
    static const wchar_t pairs[][2] = {{L'`', 0x300}, {0xB4, 0x301}, {L'\'', 0x301}, {L'^', 0x302},
                                       {L'~', 0x303}, {0xA8, 0x308}, {L'"', 0x308}, {0xB8, 0x327}};
    for (const auto& p : pairs)
        if (p[0] == dead) return p[1];
    return 0;
}
// The character a pending dead key makes with ch: the dead character for a
// space, the composed one, or 0 when they do not compose.
wchar_t compose(wchar_t dead, wchar_t ch) {
    if (ch == L' ') return dead;
    wchar_t in[2] = {ch, combining(dead)}, out[4] = {};
    if (!in[1] || NormalizeString(NormalizationC, in, 2, out, 4) != 1) return 0;
    return out[0];
}

void showinsertmode() {
    if (shownmode == insertmode) return;
    shownmode = insertmode;
    gui_keyfield_all(ST_INSREP, insertmode);
}

void post(int event, int32_t n, LPARAM lp, int32_t input, int32_t ch, int32_t key, int shift) {
    gui_postevent(event, n, int32_t(lp), input, ch, key, shift, nullptr);
}

void keydefault(int32_t n, LPARAM lp, int32_t input, int32_t ch, int32_t key, int shift) {
    // a key of a grid or of one of its cell editors is first the grid's GridKeyPress
    if (int32_t g = grid_owner(n); g && gui_postevent(EV_GRIDKEYPRESS, g, n, input, ch, key, shift, nullptr)) return;
    if (!keysim(n, input, ch, key, shift, lp)) post(EV_KEYERROR, n, lp, input, ch, key, shift);
}

// The key of a key event's message that APL code gave (or a callback's):
// the input character of item 2, the character code, key and shift state.
struct GivenKey {
    int32_t input, ch, key;
    int shift;
};
GivenKey givenkey() {
    W text = msg_item(2);
    GivenKey k{0, msg_int(3, 0), msg_int(4, 0), msg_int(5, 0)};
    if (isref(text) && pkind(P(text)) == PK_SIMPLE && (typeinfo[ptype(P(text))].flags & TF_CHAR) &&
        pocketcount(P(text)))
        k.input = int32_t(gui_charat(P(text), 0));
    return k;
}

// A KeyPress the event loop has finished with, its default processing asked
// for: a message APL code gave (or a callback's) is read from its items.
void keypress(int32_t n) {
    W rec = qdq_curframe();
    if (!isref(rec)) return;
    const EventDesc* d = evrec_desc(P(rec));
    if (!(d->flags & EVR_SUPPLIED)) {
        keydefault(n, d->extra, int32_t(d->arg[0]), int32_t(d->arg[1]), int32_t(d->arg[2]), int(d->arg[3]));
        return;
    }
    GivenKey k = givenkey();
    if (!keysim(n, k.input, k.ch, k.key, k.shift, 0)) post(EV_KEYERROR, n, 0, k.input, k.ch, k.key, k.shift);
}

// The default processing of a GridKeyPress of grid n: its key typed into
// the object that had it (a given message's item 6; none: the current
// cell's editor, else the grid), a refused key a KeyError of the grid.
void gridkeypress(int32_t n) {
    W rec = qdq_curframe();
    if (!isref(rec)) return;
    const EventDesc* d = evrec_desc(P(rec));
    GivenKey k{int32_t(d->arg[0]), int32_t(d->arg[1]), int32_t(d->arg[2]), int(d->arg[3])};
    int32_t target = d->extra;
    if (d->flags & EVR_SUPPLIED) {
        k = givenkey();
        W it = msg_item(6);
        target = 0;
        if (isref(it) && !(typeinfo[ptype(P(it))].flags & TF_NUMERIC)) {
            ProtectedLocal item;
            protpush(&item, si_ref(it));
            target = gui_objofitem(&item.pocket);
            protdrop(&item);
        }
    }
    if (!guiobj_at(target)) target = 0;
    if (!target && guirec_class(n) == GC_GRID) target = grid_currenttype(n);
    if (!target) target = n;
    if (!keysim(target, k.input, k.ch, k.key, k.shift, 0)) post(EV_KEYERROR, n, 0, k.input, k.ch, k.key, k.shift);
}

int32_t focusobject() { return win_guiancestor(GetFocus()); }

// The focus to a window object: whether it took it.
bool focusto(int32_t n) {
    if (guirec_kind(n) == GC_TOOLBUTTON) return toolbar_focusbutton(n);
    HWND w = win_ofobject(n);
    if (!w) return false;
    SetFocus(w);
    return GetFocus() == w;
}

// The focus to the next (or previous) top-level form that can take it.
void focusnextform(int32_t f, bool backwards) {
    if (!f || guiparent(f) != 1) return;
    auto step = [&](int32_t c) {
        int32_t k = guilink_number(guiobj_at(c)[backwards ? GO_PREV : GO_NEXT]);
        if (k) return k;
        // round to the other end of the Root's list
        k = guilink_live(guiobj_at(1)[GO_CHILD]);
        while (backwards && k && guilink_number(guiobj_at(k)[GO_NEXT])) k = guilink_number(guiobj_at(k)[GO_NEXT]);
        return k;
    };
    for (int32_t c = step(f); c && c != f; c = step(c))
        if (windowobj(c) && guirec_class(c) == GC_FORM && canfocus(c, false)) {
            SetFocus(win_ofobject(c));
            return;
        }
}

// Alt with a key that is no letter or digit: the system menu keys.
int sysmenukey(int32_t n, int shift, UINT vk) {
    HWND w = win_ofobject(formof(n));
    if (!w) return 0;
    flushchars(nullptr);
    switch (vk) {
    case VK_TAB:
    case VK_ESCAPE:
        SendMessageW(win_toplevel(w), WM_SYSCOMMAND, shift & SHIFT ? SC_PREVWINDOW : SC_NEXTWINDOW, LPARAM(vk));
        return 1;
    case VK_SPACE:
        if (shift & CTRL) return 0;
        SendMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, L' ');
        return 1;
    case VK_F4:
        if (shift & CTRL) return 0;
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 1;
    default: return 0;
    }
}

void editmessage(int32_t n, UINT m) {
    if (HWND w = win_ofobject(n)) SendMessageW(w, m, 0, 0);
}

// Delete as the edit-like object itself takes it.
void editdelete(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return;
    bool was = geometryflag;
    geometryflag = true;
    SendMessageW(w, WM_KEYDOWN, VK_DELETE, keylparam(VK_DELETE, false, 0));
    geometryflag = was;
}

// The arrow keys: the focus moves, a scroll bar scrolls, a container is entered.
int arrowkey(int32_t n, UINT vk) {
    bool back = vk == VK_UP || vk == VK_LEFT || vk == VK_PRIOR;
    int cls = guirec_class(n);
    if (cls == GC_FORM) {
        tabnavigate(n, back, true);
        return 1;
    }
    if (ownarrows(n)) return 0;
    if (cls == GC_SCROLL) {
        UINT code = vk == VK_UP ? SB_LINELEFT : back ? SB_PAGELEFT : vk == VK_DOWN ? SB_LINERIGHT : SB_PAGERIGHT;
        if (HWND f = win_ofobject(formof(n))) SendMessageW(f, WM_HSCROLL, code, LPARAM(win_ofobject(n)));
        return 1;
    }
    if (cls == GC_SUBFORM || cls == GC_TABCONTROL) {
        // the container is entered at its last or first child that takes the focus
        int32_t c = 0;
        for (int32_t k = guilink_live(guiobj_at(n)[GO_CHILD]); k; k = guilink_live(guiobj_at(k)[GO_NEXT]))
            if (canfocus(k, true) && (!c || !back)) {
                c = k;
                if (!back) break;
            }
        if (c) focusto(c);
        return 1;
    }
    tabnavigate(n, back, false);
    return 1;
}

// The mnemonic of a window object: the character after the first "&" of its
// caption or window text, upper-cased; 0 for none.
wchar_t mnemonicof(int32_t n) {
    if (!windowobj(n)) return 0;
    switch (guirec_class(n)) {
    case GC_FORM: case GC_MDICLIENT: case GC_SUBFORM: case GC_EDIT: case GC_LIST: case GC_SCROLL: case GC_COMBO:
    case GC_RICHEDIT: case GC_DRAGLIST: case GC_COMBOEX:
        return 0;
    default: break;
    }
    wchar_t text[GUI_NAMEMAX + 1] = {};
    if (guirec_class(n) == GC_LABEL) captionof(n, text);
    else if (HWND w = win_ofobject(n)) GetWindowTextW(w, text, GUI_NAMEMAX);
    for (wchar_t* p = text; *p; p++)
        if (*p == L'&' && p[1]) return wchar_t(std::towupper(p[1]));
    return 0;
}

wchar_t mnemonickey;
int32_t hasmnemonic(int32_t n, int) { return mnemonicof(n) == mnemonickey ? n : 0; }

}  // namespace

int kbd_shiftstate() {
    return (GetKeyState(VK_SHIFT) < 0 ? SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? CTRL : 0) |
           (GetKeyState(VK_MENU) < 0 ? ALT : 0);
}

int32_t win_guiancestor(HWND w) {
    for (; w; w = GetParent(w))
        if (int32_t n = win_objectof(w)) return n;
    return 0;
}

void kbd_setinsertmode(int on) {
    insertmode = on;
    shownmode = -1;
}

void flushchars(HWND w) {
    MSG m;
    while (PeekMessageW(&m, w, WM_CHAR, WM_DEADCHAR, PM_REMOVE | PM_NOYIELD)) {}
    while (PeekMessageW(&m, w, WM_SYSKEYDOWN, WM_SYSCHAR, PM_REMOVE | PM_NOYIELD)) {}
}

bool canfocus(int32_t n, bool scroll) {
    // (a ToolButton's storage kind is its class number)
    if (guirec_kind(n) == GC_TOOLBUTTON) return toolbutton_canfocus(n);
    if (!windowobj(n)) return false;
    switch (guirec_class(n)) {
    case GC_STATIC: case GC_LABEL: case GC_GROUP: case GC_TOOLBAR: case GC_STATUSBAR: case GC_TABBAR: return false;
    case GC_SCROLL:
        if (!scroll) return false;
        break;
    case GC_TABCONTROL:
        if (GetWindowLongPtrW(win_ofobject(n), GWL_STYLE) & TCS_FOCUSNEVER) return false;
        break;
    case GC_BUTTON: {
        // a button on a bar is pressed, never focused
        int p = guirec_class(guiparent(n));
        if (p == GC_TOOLBAR || p == GC_STATUSBAR) return false;
        break;
    }
    default: break;
    }
    HWND w = win_ofobject(n);
    return w && IsWindowVisible(w) && IsWindowEnabled(w);
}

int32_t defaultbutton(int32_t n) { return gui_findbutton(formof(n), 3); }
int32_t cancelbutton(int32_t n) { return gui_findbutton(formof(n), 4); }

void pressbutton(int32_t n, int) {
    for (int32_t x = n; x && x != 1; x = guiparent(x)) {
        HWND w = win_ofobject(x);
        if (w ? !IsWindowEnabled(w) : !(guirec_try(x) && (recflags(guirec_try(x)) & GF_ACTIVE))) return;
        if (guirec_class(x) == GC_FORM) break;
    }
    if (HWND w = win_ofobject(n)) SendMessageW(w, WM_GUIPRESS, 0, 0);
}

void tabnavigate(int32_t n, bool backwards, bool bytab) {
    int32_t c = gui_tabnext(n, backwards, bytab ? 1 : 0);
    for (UW guard = guiobj_count(); c && c != n && guard; guard--) {
        if (canfocus(c, true) && focusto(c)) {
            // arrows select radio buttons
            if (!bytab && isradio(c)) SendMessageW(win_ofobject(c), WM_GUIPRESS, 0, 0);
            return;
        }
        c = gui_tabnext(c, backwards, bytab ? 1 : 0);
    }
}

int32_t findmnemonic(int32_t c, wchar_t key, int32_t f) {
    mnemonickey = wchar_t(std::towupper(key));
    int32_t found = hasmnemonic(f, 1);
    if (!found && f) found = gui_tabwalk(f, false, hasmnemonic, 1);
    if (!found) found = gui_tabwalk(c, false, hasmnemonic, 1);
    return found;
}

int domnemonic(int32_t c, wchar_t key, int32_t f) {
    int32_t found = findmnemonic(c, key, f);
    if (!found) return 0;
    pressbutton(found, key);
    return 1;
}

int dialogkey(int32_t n, UINT vk, int shift) {
    int cls = guirec_class(n);
    // a grid's keys and its cell editors' are the grid's first
    int32_t g = keygrid(n);
    auto togrid = [&] { return g ? grid_editorkey(g, WM_KEYDOWN, int(vk), shift) : GKA_EDITOR; };
    bool ctrlonly = (shift & CTRL) && !(shift & ALT);
    if (ctrlonly) {
        bool plain = shift == CTRL;
        switch (vk) {
        case VK_TAB:
            if ((isedit(n) || cls == GC_RICHEDIT) && multiline(n)) return 0;
            // on a page of a tab set: the set's next tab (Shift: the one before)
            if (int32_t t = tabpage_of(n)) {
                if (int32_t s = tabbuttonof(guiparent(t))) tabbar_nexttab(s, !(shift & SHIFT));
                return 1;
            }
            tabnavigate(n, shift & SHIFT, true);
            return 1;
        case VK_RETURN: return isedit(n) && !multiline(n) ? 1 : 0;
        case VK_SPACE: break;
        case VK_INSERT:
        case 'C':
            if (!plain || !editlike(n)) return 0;
            editmessage(n, WM_COPY);
            return 1;
        case 'V':
        case 'X':
            if (!plain || !editlike(n)) return 0;
            editmessage(n, vk == 'V' ? WM_PASTE : WM_CUT);
            return 1;
        case VK_F6:
            focusnextform(formof(n), shift & SHIFT);
            return 1;
        default: return 0;
        }
    }
    wchar_t ch = wchar_t(MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0xFFFF);
    if (ch && IsCharAlphaNumericW(ch)) {
        if (!(shift & ALT) && takeschars(n)) return 0;
        HWND c = containerwindow(n);
        return c ? int(SendMessageW(c, WM_GUIMNEMONIC, ch, n)) : 0;
    }
    if (shift & ALT) return sysmenukey(n, shift, vk);
    switch (vk) {
    case VK_TAB:
        if (g) togrid();
        else tabnavigate(n, shift & SHIFT, true);
        return 1;
    case VK_RETURN: {
        if ((isedit(n) || cls == GC_RICHEDIT) && (recget<uint32_t>(guirec_try(n), WR_FLAGS2) & F2_WANTSRETURN)) return 0;
        if (cls == GC_COMBO) SendMessageW(win_ofobject(n), CB_SHOWDROPDOWN, FALSE, 0);
        HWND f = win_ofobject(formof(n));
        if (f && defaultbutton(n)) {
            PostMessageW(f, WM_COMMAND, IDOK, 0);
            return 1;
        }
        if (g) {
            togrid();
            return 1;
        }
        if (f && guirec_class(guiparent(n)) == GC_PROPERTYPAGE) {
            PostMessageW(f, WM_COMMAND, IDOK, 0);
            return 1;
        }
        return 0;
    }
    case VK_ESCAPE:
        // the grid drops what was typed in its cell before the form hears of Esc
        togrid();
        if (cls == GC_COMBO) SendMessageW(win_ofobject(n), CB_SHOWDROPDOWN, FALSE, 0);
        if (HWND f = win_ofobject(formof(n))) PostMessageW(f, WM_COMMAND, IDCANCEL, 0);
        return 1;
    case VK_SPACE:
        if (togrid() == GKA_USED) return 1;
        if (cls != GC_BUTTON) return 0;
        SendMessageW(win_ofobject(n), WM_GUIPRESS, 0, 0);
        return 1;
    case VK_UP: case VK_LEFT: case VK_PRIOR: case VK_DOWN: case VK_RIGHT: case VK_NEXT:
        // what the grid leaves moves in the editor
        if (g) return togrid() == GKA_USED;
        return arrowkey(n, vk);
    case VK_INSERT:
        if (shift == SHIFT && editlike(n)) {
            editmessage(n, WM_PASTE);
            return 1;
        }
        return 0;
    case VK_DELETE:
        if (!editlike(n)) return 0;
        if (!(shift & SHIFT) && togrid() == GKA_USED) return 1;
        if (shift & SHIFT) editmessage(n, WM_CUT);
        else editdelete(n);
        return 1;
    case VK_F10: {
        HWND f = win_ofobject(formof(n));
        if (!f) return 1;
        if (shift == 0) SendMessageW(f, WM_SYSCOMMAND, SC_KEYMENU, 0);
        else if (shift == SHIFT) SendMessageW(f, WM_CONTEXTMENU, WPARAM(win_ofobject(n)), -1);
        return 1;
    }
    default: return 0;
    }
}

int keydownevent(int32_t n, UINT msg, UINT vk, LPARAM lp) {
    if (!n) return 0;
    if ((vk >= 21 && vk <= 25) || vk > 255 || vk == VK_PROCESSKEY) return 0;
    if (msg == WM_SYSKEYDOWN && vk == VK_TAB) return 0;
    switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: return 0;
    case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
        gui_keyfield_all(vk == VK_CAPITAL ? ST_CAPSLOCK : vk == VK_NUMLOCK ? ST_NUMLOCK : ST_SCROLLLOCK,
                         (GetKeyState(int(vk)) & 1) == 0);
        return 0;
    default: break;
    }
    wchar_t ch = 0;
    MSG next;
    if (vk == VK_PACKET) {
        // a character typed as itself comes in the character message that follows
        if (PeekMessageW(&next, win_ofobject(n), WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD)) ch = wchar_t(next.wParam);
    } else if (msg == WM_KEYDOWN) {
        bool dead = MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0x80000000u;
        keychar(win_ofobject(n), vk, &ch);
        if (dead && !pendingdead) {
            pendingdead = ch;
            return 0;
        }
    }
    int shift = kbd_shiftstate();
    if (accelkey(win_ofobject(n), vk, shift)) return 1;
    int32_t code = msg == WM_SYSKEYDOWN ? 0 : ch;
    if (pendingdead) {
        wchar_t composed = ch ? compose(pendingdead, ch) : 0;
        pendingdead = 0;
        if (composed) code = composed;
    }
    if (!gui_postevent(EV_KEYPRESS, n, int32_t(lp), 0, code, vk, shift, nullptr)) {
        flushchars(win_ofobject(n));
        keydefault(n, lp, 0, code, vk, shift);
    }
    return 1;
}

void keyupstate(int32_t, UINT vk) {
    if (geometryflag) return;
    if (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)
        gui_keyfield_all(vk == VK_CAPITAL ? ST_CAPSLOCK : vk == VK_NUMLOCK ? ST_NUMLOCK : ST_SCROLLLOCK,
                         GetKeyState(int(vk)) & 1);
}

int keysim(int32_t n, int32_t input, int32_t ch, int32_t key, int shift, LPARAM lp) {
    HWND target = win_ofobject(n);
    if (!target) return 0;
    wchar_t c = 0, menuchar = 0;
    UINT vk = UINT(key) & 0xFF;
    if (input < 1 || input == 0x7FFF) {
        switch (key) {
        case 0: return 1;
        case VK_BACK: case VK_TAB: case VK_RETURN: case VK_SPACE: c = wchar_t(key); break;
        case VK_INSERT:
            if (!shift) {
                insertmode = !insertmode;
                showinsertmode();
            }
            break;
        default:
            if (ch >= 1 && (!(shift & ALT) || IsCharAlphaNumericW(wchar_t(ch)))) c = wchar_t(ch);
            // Alt with a letter or digit comes as its character, which opens the menu it marks
            if (!c && (shift & ALT) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
                menuchar = wchar_t(key >= 'A' ? key + 32 : key);
        }
    } else {
        c = wchar_t(input);
        if (key) shift = 0;
        else vk = LOBYTE(VkKeyScanW(c));
    }
    int cls = guirec_class(n);
    // Return reaches a rich text as a key; characters reach a combo's edit field
    if (cls == GC_RICHEDIT && (c == L'\r' || c == L'\b')) c = 0;
    if (c && cls == GC_COMBO)
        if (HWND edit = GetWindow(target, GW_CHILD)) target = edit;
    // a typed field refuses what would not keep its text a possible value: a KeyError
    if (c && (cls == GC_EDIT || cls == GC_SPINNER) && !fieldcheckkey_object(n, target, vk, c)) return 0;
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    std::copy(saved, saved + 256, state);
    keystate(state, shift, vk);
    SetKeyboardState(state);
    bool used = dialogkey(n, vk, shift), refused = false;
    // what the dialog keys leave is offered to the grid: a key as itself, a
    // character as one; the grid may drop it
    if (int32_t g = used || menuchar ? 0 : keygrid(n)) {
        int a = c ? grid_editorkey(g, shift & ALT ? WM_SYSCHAR : WM_CHAR, int(c), shift)
                  : grid_editorkey(g, WM_KEYDOWN, int(vk), shift);
        used = a == GKA_USED;
        refused = a == GKA_HELD;
    }
    if (!lp) lp = keylparam(vk, false, shift);
    bool was = geometryflag;
    if (!used && !refused && !menuchar) {
        flushchars(nullptr);
        geometryflag = true;
        if (c) SendMessageW(target, shift & ALT ? WM_SYSCHAR : WM_CHAR, c, lp);
        else if (vk) SendMessageW(target, shift & ALT ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
        geometryflag = was;
    }
    // a made Alt does not stay down
    if (GetAsyncKeyState(VK_MENU) >= 0) saved[VK_MENU] &= 0x7F;
    SetKeyboardState(saved);
    // the menu loop the letter opens reads the keyboard as the user holds it
    if (!used && menuchar) {
        flushchars(nullptr);
        geometryflag = true;
        SendMessageW(target, WM_SYSCHAR, menuchar, lp);
        geometryflag = was;
    }
    return refused ? 0 : 1;
}

bool keyboard_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Alt going down shows the mnemonics of the form's menu bars on tool bars
        if (wp == VK_MENU && !(lp & (1L << 30))) {
            int32_t form = formof(n);
            if (HWND f = win_ofobject(form)) PostMessageW(f, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 3), 0);
            toolbar_showprefixeach(form, true);
        }
        bool taken = keymessage(w, m, wp, lp, result);
        if (taken && m == WM_SYSKEYDOWN) altused = true;
        return taken;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keymessage(w, m, wp, lp, result);
        // Alt let go after a key it was held for opens no menu
        if (m == WM_SYSKEYUP && wp == VK_MENU && altused) {
            altused = false;
            return true;
        }
        return false;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
        // typed characters come again after their KeyPress, as made keys
        return !geometryflag;
    case WM_GUIMNEMONIC:
        *result = domnemonic(n, wchar_t(wp), int32_t(lp));
        return true;
    case WM_GUIPRESS:
        if (guirec_class(n) == GC_BUTTON) mouse_click(w);
        return true;
    case WM_COMMAND:
        // Enter and Esc ask the form for its default and cancel buttons; a
        // menu item whose identifier is IDOK or IDCANCEL is chosen as itself
        if (lp || HIWORD(wp) || (LOWORD(wp) != IDOK && LOWORD(wp) != IDCANCEL)) return false;
        if (guirec_class(guictlidfind(LOWORD(wp))) == GC_MENUITEM) return false;
        if (int32_t b = LOWORD(wp) == IDOK ? defaultbutton(n) : cancelbutton(n))
            pressbutton(b, LOWORD(wp) == IDOK ? VK_RETURN : VK_ESCAPE);
        return true;
    case BM_SETCHECK:
        // checking a radio button unchecks its sibling radio buttons
        if (wp == BST_CHECKED && isradio(n))
            for (int32_t k = guilink_live(guiobj_at(guiparent(n))[GO_CHILD]); k;
                 k = guilink_live(guiobj_at(k)[GO_NEXT]))
                if (k != n && isradio(k)) SendMessageW(win_ofobject(k), BM_SETCHECK, BST_UNCHECKED, 0);
        if (isradio(n) || (windowobj(n) && guirec_class(n) == GC_BUTTON)) {
            uint8_t* r = guirec(n);
            recsetflags(r, (recflags(r) & ~(3u << 16)) | (wp == BST_CHECKED ? 1u << 16 : 0));
        }
        return false;
    default: return false;
    }
}

void winkeyboard_install() {
    guisvc.focusobject = focusobject;
    guisvc.keypress = keypress;
    guisvc.gridkeypress = gridkeypress;
    guitabhooks.canfocus = canfocus;
}
