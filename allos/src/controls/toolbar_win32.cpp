// ToolControl windows and their ToolButtons, drop-down menus and menu bars
// on tool bars.
#include "controls/toolbar_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "controls/toolbar.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/imagebytes.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guistage.h"
#include "guiobj/guistatus.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "state/aplerror.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winctlproc.h"
#include "winshell/wincontrols.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmenuobj.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// The docking request's rectangle: lParam points at a leading int, then it.
constexpr UINT PM_DOCKRECT = 5174;
// A menu-bar tool bar's previous window procedure (its presence marks one)
// and the window that had the focus before the keyboard moved onto the bar.
constexpr int32_t WP_MENUBARPROC = 12, WP_MENUBARFOCUS = 54;
constexpr int MENUBAR_ID = -2;

// ---- buttons ------------------------------------------------------------------------------

HWND barof(int32_t button) {
    int32_t p = guiparent(button);
    const uint8_t* r = guirec_try(p);
    if (!r || r[RB_CLASS] != GC_TOOLCONTROL || r[RB_KIND] != SK_WINDOW) return nullptr;
    HWND w = recget<HWND>(r, WR_WINDOW);
    return w && IsWindow(w) ? w : nullptr;
}

bool istoolbutton(int32_t n) { return n > 1 && guirec_try(n) && guirec_kind(n) == GC_TOOLBUTTON; }

int indexof(HWND bar, int32_t button) {
    return int(SendMessageW(bar, TB_COMMANDTOINDEX, WPARAM(guictlid(button)), 0));
}

// The button at index of bar, zeroed (identifier 0, no object) when there is none.
TBBUTTON buttonat(HWND bar, int index) {
    TBBUTTON b{};
    if (!SendMessageW(bar, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) b = TBBUTTON{};
    return b;
}

// The ToolButton whose button b is (0 for a placeholder or another's).
int32_t objectofbutton(const TBBUTTON& b) {
    int32_t n = b.idCommand > 0 ? guictlidfind(b.idCommand) : 0;
    return istoolbutton(n) ? n : 0;
}

// ToolButton n's button style: the low bits of its explicit control style.
BYTE stylebyte(int32_t n) {
    const int32_t* p = gui_stylepairs(n);
    return p ? BYTE(uint32_t(p[4]) & uint32_t(p[5]) & 0xFF) : 0;
}

// ToolButton n's ImageIndex, -1 for none.
int imageindexof(int32_t n) {
    W* o = guiobj_at(n);
    W v = o ? static_cast<W*>(pdata(P(P(o[GO_STORE])[PS_VALUES])))[PVI_IMAGEINDEX] : 0;
    return isref(v) && pocketcount(P(v)) == 1 ? int(pock_intat(P(v), 0, 0)) : -1;
}

BYTE initialstate(int32_t n) {
    uint32_t f = recflags(guirec(n));
    return BYTE((f & GF_ACTIVE ? TBSTATE_ENABLED : 0) | (f & GF_VISIBLE ? 0 : TBSTATE_HIDDEN));
}

// ToolButton n's caption added to bar's string pool: its index, -1 for an
// empty one or on a bar that shows no captions.
INT_PTR addcaption(HWND bar, int32_t n) {
    const uint8_t* r = guirec_try(win_objectof(bar));
    if (!r || !(recget<uint32_t>(r, WR_FLAGS2) & gui_flags2bit(GP_SHOWCAPTIONS))) return -1;
    wchar_t text[GUI_NAMEMAX + 2] = {};
    captionof(n, text);
    text[GUI_NAMEMAX] = 0;
    if (!text[0]) return -1;
    text[std::wcslen(text) + 1] = 0;   // the pool takes a list ended by an empty text
    return SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(text));
}

void toolbarfit(HWND bar);

// The State of every ToolButton of bar as its control shows it.
void keepstates(HWND bar) {
    int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        TBBUTTON b = buttonat(bar, i);
        if (int32_t n = objectofbutton(b)) {
            uint8_t* r = guirec(n);
            uint32_t down = b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED) ? 1u << 16 : 0;
            recsetflags(r, (recflags(r) & ~(3u << 16)) | down);
        }
    }
}

// Button at of bar checked or not; a Radio clears the Radios next to it.
void setcheck(HWND bar, int at, bool check) {
    int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    if (at < 0 || at >= count) return;
    auto* slots = static_cast<ToolSlot*>(std::calloc(size_t(count), sizeof(ToolSlot)));
    auto* ids = static_cast<int*>(std::calloc(size_t(count), sizeof(int)));
    if (!slots || !ids) {
        std::free(slots);
        std::free(ids);
        return;
    }
    for (int i = 0; i < count; i++) {
        TBBUTTON b = buttonat(bar, i);
        slots[i] = {b.fsStyle, b.fsState, objectofbutton(b) != 0};
        ids[i] = b.idCommand;
    }
    toolbar_setcheck(slots, count, at, check);
    for (int i = 0; i < count; i++) {
        TBBUTTON b = buttonat(bar, i);
        if (b.fsState != slots[i].state) SendMessageW(bar, TB_SETSTATE, WPARAM(ids[i]), MAKELPARAM(slots[i].state, 0));
    }
    std::free(slots);
    std::free(ids);
    keepstates(bar);
}

// Button n taken out and put in again at its place with its caption as it
// is now; the bar fitted again when refit is set.
void rebuild(HWND bar, int32_t n, bool refit) {
    int at = indexof(bar, n);
    if (at < 0) return;
    TBBUTTON b = buttonat(bar, at);
    SendMessageW(bar, TB_DELETEBUTTON, WPARAM(at), 0);
    b.iString = addcaption(bar, n);
    SendMessageW(bar, TB_INSERTBUTTONW, WPARAM(at), reinterpret_cast<LPARAM>(&b));
    if (refit) toolbarfit(bar);
}

int32_t rebuildone(int32_t c, void* bar) {
    if (istoolbutton(c)) rebuild(static_cast<HWND>(bar), c, false);
    return 0;
}

void create_toolbutton(GuiCreateResult* res, int32_t n, int) {
    if (!win_comctlfor(res, n, 471)) return;
    HWND bar = barof(n);
    if (!bar) {
        *res = gui_notcreated(n);
        return;
    }
    TBBUTTON b{};
    b.iBitmap = imageindexof(n);
    b.idCommand = guictlid(n);
    b.fsState = initialstate(n);
    b.fsStyle = stylebyte(n);
    b.dwData = DWORD_PTR(b.idCommand);
    b.iString = addcaption(bar, n);
    SetLastError(0);
    if (!SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b))) {
        *res = gui_notcreated(n, 1, int32_t(GetLastError()));
        return;
    }
    if ((recflags(guirec(n)) >> 16) & 3) setcheck(bar, indexof(bar, n), true);
    toolbarfit(bar);
    *res = gui_created(n);
}

// ---- the bar's size ------------------------------------------------------------------------

bool fitting;

// The bar's rectangle after a change of its height (width for a vertical
// one) from where it is now: a bar that follows its parent's far edge and
// not the near one takes its extent from the far side of the area that the
// bars before it leave (not from where its far side is now: a rebar grows
// downwards by itself before it reports its new height).  A band's child
// is the band's to place.
RECT barplace(HWND bar, const RECT& at, bool vertical) {
    RECT r = at;
    int32_t n = win_objectof(bar);
    const uint8_t* rec = guirec_try(n);
    if (!rec || guirec_class(guiparent(n)) == GC_COOLBAND) return r;
    auto attach = reinterpret_cast<const int8_t*>(rec + WR_ATTACH);   // top, left, bottom, right
    bool farside = vertical ? attach[1] == 1 && attach[3] == 1 : attach[0] == 1 && attach[2] == 1;
    if (!farside) return r;
    RECT free;
    win_freearea(GetParent(bar), guiparent(n), n, &free);
    if (vertical) OffsetRect(&r, free.right - r.right, 0);
    else OffsetRect(&r, 0, free.bottom - r.bottom);
    return r;
}

}  // namespace

void bar_refit(HWND bar, int32_t extent, bool vertical) {
    RECT now;
    GetWindowRect(bar, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(bar), reinterpret_cast<POINT*>(&now), 2);
    RECT at = now;
    if (vertical) at.right = at.left + extent;
    else at.bottom = at.top + extent;
    RECT to = barplace(bar, at, vertical);
    if (!EqualRect(&to, &now)) MoveWindow(bar, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
    // the bar's distances from its parent's edges are its new ones when the parent is resized
    if (win_objectof(bar)) attachcapture(bar, nullptr);
}

namespace {

void toolbarfit(HWND bar) {
    if (fitting) return;
    withflag_kept(fitting, [bar] {
        SendMessageW(bar, TB_AUTOSIZE, 0, 0);
        int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        auto* items = count > 0 ? static_cast<ToolItem*>(std::calloc(size_t(count), sizeof(ToolItem))) : nullptr;
        if (!items) return;
        for (int i = 0; i < count; i++) {
            TBBUTTON b = buttonat(bar, i);
            RECT r{};
            SendMessageW(bar, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
            items[i] = {r.left, r.top, r.right, r.bottom, b.fsStyle, b.iBitmap != -1};
        }
        LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
        const uint8_t* rec = guirec_try(win_objectof(bar));
        bool vertical = (style & CCS_VERT) || (rec && rec[RB_ALIGN] == 2);
        int32_t extent = toolbar_fitextent(items, count, style & CCS_NODIVIDER, vertical);
        std::free(items);
        bar_refit(bar, extent, vertical);
    });
}

// ---- the default action ------------------------------------------------------------------

void notifydropdown(HWND bar, int id) {
    NMTOOLBARW nm{};
    nm.hdr.hwndFrom = bar;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(bar));
    nm.hdr.code = UINT(TBN_DROPDOWN);
    nm.iItem = id;
    SendMessageW(GetParent(bar), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// What a click on ToolButton button of bar does: a Check toggles, a Radio
// checks, a DropDown on a bar without arrows drops down (and is not
// chosen), any other is pressed and let go; then it is chosen.
void toolbutton_click(HWND bar, int32_t button) {
    if (!istoolbutton(button) || barof(button) != bar) return;
    int id = guictlid(button), at = indexof(bar, button);
    TBBUTTON b = buttonat(bar, at);
    if (!b.idCommand) return;
    auto ext = DWORD(SendMessageW(bar, TB_GETEXTENDEDSTYLE, 0, 0));
    if ((b.fsStyle & (BTNS_CHECK | BTNS_GROUP)) == BTNS_CHECK) {
        setcheck(bar, at, !SendMessageW(bar, TB_ISBUTTONCHECKED, WPARAM(id), 0));
    } else if (toolstyle_radio(b.fsStyle)) {
        if (!SendMessageW(bar, TB_ISBUTTONCHECKED, WPARAM(id), 0)) setcheck(bar, at, true);
    } else if ((b.fsStyle & BTNS_DROPDOWN) && !(ext & TBSTYLE_EX_DRAWDDARROWS)) {
        notifydropdown(bar, id);
        return;
    } else {
        SendMessageW(bar, TB_PRESSBUTTON, WPARAM(id), 1);
        SendMessageW(bar, TB_PRESSBUTTON, WPARAM(id), 0);
    }
    PostMessageW(GetParent(bar), WM_COMMAND, MAKEWPARAM(id, 1), reinterpret_cast<LPARAM>(bar));
}

// ---- child windows over placeholders --------------------------------------------------------

void placechildren(HWND bar) {
    for (HWND c = GetWindow(bar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int32_t n = win_objectof(c);
        if (!n) continue;
        RECT slot, own;
        if (!SendMessageW(bar, TB_GETRECT, WPARAM(guictlid(n)), reinterpret_cast<LPARAM>(&slot))) continue;
        GetWindowRect(c, &own);
        int ph = slot.bottom - slot.top, h = std::min<int>(own.bottom - own.top, ph);
        int top = std::max<int>(slot.top, slot.top + (ph - h) / 2);
        MoveWindow(c, slot.left, top, slot.right - slot.left, h, TRUE);
    }
}

// A disabled blank button as wide as child window c, for c to sit over.
void childslot(HWND bar, HWND c) {
    int32_t n = win_objectof(c);
    if (!n) return;
    TBBUTTON b{};
    b.iBitmap = -1;
    b.idCommand = guictlid(n);
    b.dwData = DWORD_PTR(b.idCommand);
    b.iString = -1;
    SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
    RECT own;
    GetWindowRect(c, &own);
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_SIZE | TBIF_IMAGE;
    bi.cx = WORD(own.right - own.left);
    bi.iImage = 999;   // no list holds it: nothing is drawn
    SendMessageW(bar, TB_SETBUTTONINFOW, WPARAM(b.idCommand), reinterpret_cast<LPARAM>(&bi));
    toolbarfit(bar);
    placechildren(bar);
}

// ---- drop-down menus --------------------------------------------------------------------------

// The one drop-down menu open at a time.
struct DropState {
    int index = -1;
    HWND bar = nullptr;
    HMENU top = nullptr, sub = nullptr;
    HHOOK hook = nullptr;
    bool keyswitch = false, idleseen = false;
    POINT idleat{};
};
DropState drop;

bool ismenubar(HWND bar) { return window_prop_get(bar, WP_MENUBARPROC) != 0; }

// The menu that holds sub as a submenu, searched depth first from top's
// last item; null when sub is top or not in it.
HMENU parentof(HMENU top, HMENU sub) {
    for (int i = GetMenuItemCount(top) - 1; i >= 0; i--) {
        HMENU s = GetSubMenu(top, i);
        if (!s) continue;
        if (s == sub) return top;
        if (HMENU p = parentof(s, sub)) return p;
    }
    return nullptr;
}

bool hashilitedpopup(HMENU m) {
    for (int i = GetMenuItemCount(m) - 1; i >= 0; i--) {
        // a popup is an item with a submenu (not every system reports MF_POPUP in its state)
        UINT st = GetMenuState(m, UINT(i), MF_BYPOSITION);
        if (st != UINT(-1) && (st & MF_HILITE) && GetSubMenu(m, i)) return true;
    }
    return false;
}

void releaseall(HWND bar) {
    SendMessageW(bar, TB_SETHOTITEM, WPARAM(-1), 0);
    int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; i++) SendMessageW(bar, TB_PRESSBUTTON, WPARAM(buttonat(bar, i).idCommand), 0);
}

// The open menu closed and the one of button index opened after it.
void switchmenu(HWND bar, int index) {
    SendMessageW(bar, WM_CANCELMODE, 0, 0);
    EndMenu();
    releaseall(bar);
    PostMessageW(bar, PM_TOOLDROP, WPARAM(index), 0);
}

// A key is judged the first time the hook sees it: a menu loop that looks
// at a key before it takes it (HC_NOREMOVE) acts on it before it takes it,
// so its move must be known by then; the key passed on then is not judged
// again when it is taken.
struct PeekedKey {
    bool held;
    WPARAM key;
    LPARAM flags;
};
PeekedKey peeked;

LRESULT CALLBACK menuhook(int code, WPARAM key, LPARAM flags) {
    bool look = code == HC_ACTION || code == HC_NOREMOVE;
    if (!look || (flags & (1L << 31)) || !drop.bar) return CallNextHookEx(drop.hook, code, key, flags);
    if (code == HC_ACTION && peeked.held && peeked.key == key && peeked.flags == flags) {
        peeked.held = false;
        return CallNextHookEx(drop.hook, code, key, flags);
    }
    int step = 0;
    switch (key) {
    case VK_ESCAPE: drop.sub = parentof(drop.top, drop.sub); break;
    case VK_LEFT:
        // in a submenu Left goes back a level; at the top it moves to the button before
        if (drop.sub && drop.sub != drop.top) drop.sub = parentof(drop.top, drop.sub);
        else step = -1;
        break;
    case VK_RIGHT:
        // Right opens a highlighted submenu; on a plain item it moves on
        if (drop.sub && !hashilitedpopup(drop.sub)) step = 1;
        break;
    default: break;
    }
    if (!step) {
        if (code == HC_NOREMOVE) peeked = {true, key, flags};
        return CallNextHookEx(drop.hook, code, key, flags);
    }
    peeked.held = false;
    int i = toolbar_nextmenubutton(drop.bar, drop.index, step);
    drop.keyswitch = true;
    switchmenu(drop.bar, i);
    return 1;
}

void showprefix(HWND bar, bool show) {
    BOOL always = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    if (always) return;
    LRESULT was = SendMessageW(bar, TB_SETDRAWTEXTFLAGS, DT_HIDEPREFIX, show ? 0 : DT_HIDEPREFIX);
    if ((was & DT_HIDEPREFIX) != (show ? 0 : DT_HIDEPREFIX)) InvalidateRect(bar, nullptr, TRUE);
}

// The idle messages of an open menu: opened from the keyboard, its first
// item is selected; the pointer moved onto another button moves to its menu.
void menuidle(HWND bar) {
    POINT at;
    GetCursorPos(&at);
    HWND under = WindowFromPoint(at);
    POINT client = at;
    ScreenToClient(bar, &client);
    int hit = int(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&client)));
    if (!drop.idleseen) {
        if (under != bar || hit < 0)
            if (HWND menu = FindWindowW(L"#32768", nullptr)) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        drop.idleseen = true;
        drop.idleat = at;
        return;
    }
    if (!drop.keyswitch && (at.x != drop.idleat.x || at.y != drop.idleat.y) && under == bar && hit >= 0 &&
        hit != drop.index)
        switchmenu(bar, hit);
}

// The live menu that ToolButton n's Popup names, null for none.
HMENU popupof(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return nullptr;
    W v = static_cast<W*>(pdata(P(P(o[GO_STORE])[PS_VALUES])))[PVI_POPUP];
    return isref(v) && pocketcount(P(v)) ? menu_handle(gui_objectnamed(v)) : nullptr;
}

// The menu of button index of a bar: a menu bar's submenu, or the Popup of
// a ToolButton.
HMENU buttonmenu(HWND bar, int index) {
    TBBUTTON b = buttonat(bar, index);
    if (!b.idCommand) return nullptr;
    if (int32_t n = objectofbutton(b)) return popupof(n);
    auto m = reinterpret_cast<HMENU>(b.dwData);
    return m && IsMenu(m) ? m : nullptr;
}

// The messages a bar answers alike whether it is a menu bar or a
// ToolControl: -1 for the others.
LRESULT dropmessages(HWND bar, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case PM_TOOLDROP: return toolbar_dropmenu(bar, int(wp), buttonmenu(bar, int(wp)));
    case WM_INITMENUPOPUP:
        if (drop.bar == bar) drop.sub = reinterpret_cast<HMENU>(wp);
        return SendMessageW(GetParent(bar), m, wp, lp);
    case WM_MENUCHAR: return SendMessageW(GetParent(bar), m, wp, lp);
    case WM_ENTERIDLE:
        if (wp == MSGF_MENU && drop.bar == bar) menuidle(bar);
        return 0;
    case WM_MENUSELECT:
        if (HIWORD(wp) == 0xFFFF && !lp) {
            // the click that closed a menu on its own button does not open it again
            MSG old;
            while (PeekMessageW(&old, bar, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
            }
        }
        return SendMessageW(GetParent(bar), m, wp, lp);
    case WM_COMMAND:
        // a menu's choice goes to the window the bar is on
        if (!lp) return SendMessageW(GetParent(bar), m, wp, lp);
        return -1;
    default: return -1;
    }
}

// A button the keyboard may move to from another's menu: enabled, shown,
// and with a menu that has items (a button with no menu at all would close
// the open one and show none).
bool acceptmenu(int i, void* bar) {
    TBBUTTON b = buttonat(static_cast<HWND>(bar), i);
    if (!b.idCommand || !(b.fsState & TBSTATE_ENABLED) || (b.fsState & TBSTATE_HIDDEN)) return false;
    return GetMenuItemCount(buttonmenu(static_cast<HWND>(bar), i)) > 0;
}

// ---- menu bars ------------------------------------------------------------------------------

// The bar's hot button taken back, the focus given back to where it was;
// or (none hot) the first drop-down button made hot, the bar given the focus.
void focusbar(HWND bar) {
    if (SendMessageW(bar, TB_GETHOTITEM, 0, 0) >= 0) {
        SendMessageW(bar, TB_SETHOTITEM, WPARAM(-1), 0);
        if (HWND f = reinterpret_cast<HWND>(window_prop_delete(bar, WP_MENUBARFOCUS)); f && IsWindow(f)) SetFocus(f);
        return;
    }
    SendMessageW(bar, TB_SETHOTITEM, WPARAM(toolbar_nextmenubutton(bar, -1, 1)), 0);
    window_prop_set(bar, WP_MENUBARFOCUS, reinterpret_cast<intptr_t>(GetFocus()), nullptr);
    SetFocus(bar);
}

// The button of bar whose text's mnemonic is key, the last first, among the
// enabled and shown buttons with a text; -1 for none.
int mnemonicbutton(HWND bar, wchar_t key) {
    CharUpperBuffW(&key, 1);
    for (int i = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)) - 1; i >= 0; i--) {
        TBBUTTON b = buttonat(bar, i);
        if (!(b.fsState & TBSTATE_ENABLED) || (b.fsState & TBSTATE_HIDDEN)) continue;
        wchar_t text[GUI_NAMEMAX + 1] = {};
        LRESULT len = SendMessageW(bar, TB_GETBUTTONTEXTW, WPARAM(b.idCommand), 0);
        if (len <= 0 || len > GUI_NAMEMAX) continue;
        SendMessageW(bar, TB_GETBUTTONTEXTW, WPARAM(b.idCommand), reinterpret_cast<LPARAM>(text));
        auto ch = wchar_t(toolbar_mnemonic_of(reinterpret_cast<const char16_t*>(text)));
        if (!ch) continue;
        CharUpperBuffW(&ch, 1);
        if (ch == key) return i;
    }
    return -1;
}

LRESULT CALLBACK menubar_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto saved = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_MENUBARPROC));
    if (!saved) return DefWindowProcW(w, m, wp, lp);
    switch (m) {
    case WM_DESTROY:
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        window_prop_delete(w, WP_MENUBARPROC);
        return CallWindowProcW(saved, w, m, wp, lp);
    case WM_KILLFOCUS: showprefix(w, false); break;
    case WM_KEYDOWN: {
        int hot = int(SendMessageW(w, TB_GETHOTITEM, 0, 0));
        if (wp == VK_RETURN || wp == VK_DOWN) {
            if (hot >= 0) switchmenu(w, hot);
            return 0;
        }
        if (wp == VK_ESCAPE) {
            if (hot >= 0) focusbar(w);
            return 0;
        }
        if (wp == VK_LEFT || wp == VK_RIGHT) {
            SendMessageW(w, TB_SETHOTITEM, WPARAM(toolbar_nextmenubutton(w, hot, wp == VK_LEFT ? -1 : 1)), 0);
            return 0;
        }
        if (wp >= 'A' && wp <= 'Z') {
            if (drop.index < 0) menubar_key(w, wchar_t(wp));
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        LRESULT r = CallWindowProcW(saved, w, m, wp, lp);
        drop.keyswitch = false;
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int hit = int(SendMessageW(w, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
        if (hit >= 0) SendMessageW(w, PM_TOOLDROP, WPARAM(hit), 0);
        return r;
    }
    case TB_ADDBUTTONSW:
        if (!wp) return 1;
        break;
    case PM_MENUFONT:
        // a font handle: only from this thread's own calls
        if (privatemessageallowed()) SendMessageW(w, WM_SETFONT, WPARAM(lp), TRUE);
        return 0;
    default: {
        LRESULT k = dropmessages(w, m, wp, lp);
        if (k != -1 || m == PM_TOOLDROP) return k;
        break;
    }
    }
    return CallWindowProcW(saved, w, m, wp, lp);
}

// The buttons of a menu's items, their texts in one list for the string pool.
struct MenuButtons {
    TBBUTTON* buttons;
    wchar_t* texts;
    int count;
};

MenuButtons menubuttons(HMENU menu) {
    int items = GetMenuItemCount(menu);
    MenuButtons mb{nullptr, nullptr, 0};
    if (items <= 0) return mb;
    size_t room = 1;
    for (int i = 0; i < items; i++) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_TYPE;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &mi);
        room += mi.cch + 5;
    }
    mb.buttons = static_cast<TBBUTTON*>(std::calloc(size_t(items), sizeof(TBBUTTON)));
    mb.texts = static_cast<wchar_t*>(std::calloc(room, sizeof(wchar_t)));
    if (!mb.buttons || !mb.texts) return mb;
    wchar_t* at = mb.texts;
    for (int i = 0; i < items; i++) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_TYPE;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &mi);
        if (mi.fType & MFT_BITMAP) continue;
        size_t cch = mi.cch + 1;
        wchar_t* own = at + 4;   // room for "sep" or a blank before it
        mi.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        mi.dwTypeData = own;
        mi.cch = UINT(cch);
        if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &mi)) continue;
        bool sep = mi.fType & MFT_SEPARATOR;
        if (sep) own[0] = 0;
        auto text = reinterpret_cast<const wchar_t*>(menubar_buttontext(reinterpret_cast<char16_t*>(own), sep));
        size_t len = std::wcslen(text);
        std::memmove(at, text, (len + 1) * sizeof(wchar_t));
        TBBUTTON& b = mb.buttons[mb.count];
        b.iBitmap = -1;
        b.idCommand = int(menubar_buttonid(mi.wID, mi.hSubMenu != nullptr, items, i));
        b.fsState = BYTE(mi.fState & (MFS_GRAYED | MFS_DISABLED) ? 0 : TBSTATE_ENABLED);
        b.fsStyle = BYTE(BTNS_AUTOSIZE | (sep ? BTNS_SEP : 0));
        b.dwData = reinterpret_cast<DWORD_PTR>(mi.hSubMenu);
        b.iString = mb.count;
        mb.count++;
        at += len + 1;
    }
    *at = 0;
    return mb;
}

// The menu of a ToolControl's MenuBar child (null for none).
HMENU barmenuof(HWND bar) {
    int32_t n = win_objectof(bar);
    struct Find {
        static int32_t menubar(int32_t c, void*) { return guirec_kind(c) == GC_MENUBAR ? c : 0; }
    };
    return n ? menu_handle(guichild_find(n, Find::menubar, nullptr)) : nullptr;
}

// ---- the ToolControl's window ------------------------------------------------------------------

// Every ToolButton of bar put in again (after a change of the bar's style
// or of ShowCaptions), and the bar fitted to them.
void rebuildall(HWND bar) {
    int32_t n = win_objectof(bar);
    if (n && SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 0) {
        guichild_find(n, rebuildone, bar);
        toolbarfit(bar);
    }
    InvalidateRect(bar, nullptr, TRUE);
}

}  // namespace

LRESULT toolcontrol_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    int32_t n = win_objectof(w);
    if (!n) return ctlproc(w, m, wp, lp, base);
    switch (m) {
    case WM_SIZE: {
        LRESULT r = ctlproc(w, m, wp, lp, base);
        toolbarfit(w);
        placechildren(w);
        return r;
    }
    case WM_SETFONT: {
        LRESULT r = CallWindowProcW(base, w, m, wp, lp);
        toolbarfit(w);
        InvalidateRect(w, nullptr, TRUE);
        return r;
    }
    case WM_STYLECHANGED:
    case TB_SETEXTENDEDSTYLE: {
        LRESULT r = CallWindowProcW(base, w, m, wp, lp);
        rebuildall(w);
        return r;
    }
    case WM_SHOWWINDOW:
        if (wp) PostMessageW(w, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        break;
    case WM_CHAR:
        if (wp == VK_RETURN || wp == VK_SPACE) return CallWindowProcW(base, w, WM_KEYDOWN, wp, lp);
        break;
    case WM_PARENTNOTIFY: {
        auto child = reinterpret_cast<HWND>(lp);
        if (LOWORD(wp) == WM_CREATE && child && win_objectof(child)) childslot(w, child);
        if (LOWORD(wp) == WM_DESTROY && child)
            if (int32_t c = win_objectof(child))
                SendMessageW(w, TB_DELETEBUTTON, WPARAM(SendMessageW(w, TB_COMMANDTOINDEX, WPARAM(guictlid(c)), 0)), 0);
        break;
    }
    case TB_ADDBUTTONSW:
        if (!wp) return 1;
        break;
    case WM_LBUTTONUP: {
        // a click may have checked a button: the States follow
        LRESULT r = ctlproc(w, m, wp, lp, base);
        keepstates(w);
        return r;
    }
    case WM_GUIPRESS: toolbutton_click(w, int32_t(lp)); return 0;
    case PM_TOOLDRAGPOINT: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(w, &p);
        return SendMessageW(w, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)) < 0 ? 1 : -1;
    }
    case PM_DOCKRECT: {
        // a pointer: only from this thread's own calls
        if (!privatemessageallowed() || !lp) return 0;
        RECT r;
        GetWindowRect(w, &r);
        std::memcpy(reinterpret_cast<char*>(lp) + sizeof(int32_t), &r, sizeof r);
        return 1;
    }
    case PM_TOOLDRAGDONE: return 1;
    case PM_MENUBAR:
        // a menu handle: only from this thread's own calls
        if (!privatemessageallowed()) return 1;
        if (lp && IsMenu(reinterpret_cast<HMENU>(lp))) {
            menubar_fill(reinterpret_cast<HMENU>(lp), w, w);
            toolbarfit(w);
        }
        return 1;
    default: {
        LRESULT k = dropmessages(w, m, wp, lp);
        if (k != -1 || m == PM_TOOLDROP) return k;
        break;
    }
    }
    return ctlproc(w, m, wp, lp, base);
}

void toolbutton_apply(int32_t n, int prop) {
    HWND bar = barof(n);
    if (!bar) return;
    int id = guictlid(n);
    uint32_t f = recflags(guirec(n));
    switch (prop) {
    case GP_STATE: setcheck(bar, indexof(bar, n), (f >> 16) & 3); break;
    case GP_ACTIVE: SendMessageW(bar, TB_ENABLEBUTTON, WPARAM(id), f & GF_ACTIVE ? 1 : 0); break;
    case GP_VISIBLE:
        SendMessageW(bar, TB_HIDEBUTTON, WPARAM(id), f & GF_VISIBLE ? 0 : 1);
        toolbarfit(bar);
        break;
    case GP_CAPTION: rebuild(bar, n, true); break;
    case GP_IMAGEINDEX:
    case GP_BARSTYLE: {
        // the button's image or style changes where it is
        TBBUTTONINFOW bi{};
        bi.cbSize = sizeof bi;
        bi.dwMask = prop == GP_IMAGEINDEX ? TBIF_IMAGE : TBIF_STYLE;
        bi.iImage = imageindexof(n);
        bi.fsStyle = stylebyte(n);
        SendMessageW(bar, TB_SETBUTTONINFOW, WPARAM(id), reinterpret_cast<LPARAM>(&bi));
        toolbarfit(bar);
        InvalidateRect(bar, nullptr, TRUE);
        break;
    }
    default: break;
    }
}

void toolcontrol_apply(int32_t n, int prop) {
    HWND w = win_ofobject(n);
    if (w && prop == GP_SHOWCAPTIONS) {
        // every button again, with its caption or without
        rebuildall(w);
        return;
    }
    if (w && prop == GP_IMAGELISTOBJ) {
        // the normal, hot, disabled and pressed images
        static constexpr UINT lists[] = {TB_SETIMAGELIST, TB_SETHOTIMAGELIST, TB_SETDISABLEDIMAGELIST,
                                         TB_SETPRESSEDIMAGELIST};
        for (int k = 0; k < 4; k++) SendMessageW(w, lists[k], 0, reinterpret_cast<LPARAM>(menu_imagelist(n, k)));
        toolbarfit(w);
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    if (!w) return;
    // the switches: the window style, ShowDropDown the bar's extended style
    auto style = uint32_t(GetWindowLongPtrW(w, GWL_STYLE)), ex = 0u;
    auto ctl = uint32_t(SendMessageW(w, TB_GETEXTENDEDSTYLE, 0, 0));
    win_explicitstyles(n, &style, &ex, &ctl);
    if (prop == GP_SHOWDROPDOWN) SendMessageW(w, TB_SETEXTENDEDSTYLE, 0, ctl);
    else SetWindowLongPtrW(w, GWL_STYLE, LONG_PTR(style));
}

void toolbar_childresized(HWND c) {
    HWND bar = GetParent(c);
    int32_t n = win_objectof(c);
    const uint8_t* r = guirec_try(win_objectof(bar));
    if (!n || !r || r[RB_CLASS] != GC_TOOLCONTROL) return;
    RECT own;
    GetWindowRect(c, &own);
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_SIZE;
    bi.cx = WORD(own.right - own.left);
    SendMessageW(bar, TB_SETBUTTONINFOW, WPARAM(guictlid(n)), reinterpret_cast<LPARAM>(&bi));
    placechildren(bar);
    toolbarfit(bar);
}

bool toolbutton_canfocus(int32_t n) {
    HWND bar = istoolbutton(n) ? barof(n) : nullptr;
    if (!bar || !(recflags(guirec(guiparent(n))) & GF_BUTTONSFOCUS)) return false;
    TBBUTTON b{};
    if (!SendMessageW(bar, TB_GETBUTTON, WPARAM(indexof(bar, n)), reinterpret_cast<LPARAM>(&b))) return true;
    return (b.fsState & TBSTATE_ENABLED) && !(b.fsState & TBSTATE_HIDDEN) && !(b.fsStyle & BTNS_SEP);
}

bool toolbar_focusbutton(int32_t n) {
    HWND bar = istoolbutton(n) ? barof(n) : nullptr;
    if (!bar) return false;
    // focused first: a bar taking the focus makes its first button hot
    SetFocus(bar);
    SendMessageW(bar, TB_SETHOTITEM, WPARAM(indexof(bar, n)), 0);
    return GetFocus() == bar;
}

int32_t toolbar_hotobject(HWND bar) {
    auto hot = int(SendMessageW(bar, TB_GETHOTITEM, 0, 0));
    return hot < 0 ? 0 : objectofbutton(buttonat(bar, hot));
}

bool toolbutton_showpicture(int32_t n, int32_t p) {
    HWND bar = istoolbutton(n) ? barof(n) : nullptr;
    int at = bar ? indexof(bar, n) : -1;
    if (at < 0) return false;
    // the image: a Bitmap's own block, an Icon's colour bitmap read into one
    DibBlock own = nullptr, made = nullptr;
    if (guirec_class(p) == GC_BITMAP) {
        own = imagebytes_bitmapdib(p);
    } else if (guirec_class(p) == GC_ICON) {
        ICONINFO ii{};
        if (HICON icon = iconhandle(p); icon && GetIconInfo(icon, &ii)) {
            made = bitmaptodib(nullptr, ii.hbmColor ? ii.hbmColor : ii.hbmMask);
            if (ii.hbmColor) DeleteObject(ii.hbmColor);
            if (ii.hbmMask) DeleteObject(ii.hbmMask);
        }
    }
    DibBlock image = own ? own : made;
    HBITMAP bm = nullptr;
    // mode 1: the greys, white and black of button images (the copy made
    // inside); 24 bits, since the bar's list would take a 32-bit image's
    // alpha bytes as its transparency
    bool ok = image && dibtobitmapmapped(nullptr, image, &bm, 1, true) && bm;
    if (made) dibfree(made);
    if (!ok) return false;
    // a bar without images yet takes its image size from the first picture
    // (its own size is none: every column would be an image of its own)
    BITMAP info{};
    if (!SendMessageW(bar, TB_GETIMAGELIST, 0, 0) && GetObjectW(bm, sizeof info, &info))
        SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(info.bmWidth, info.bmHeight));
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bm)};
    auto index = int(SendMessageW(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&add)));
    // the bar keeps a copy of the image in its list
    DeleteObject(bm);
    if (index < 0) return false;
    TBBUTTON b = buttonat(bar, at);
    b.iBitmap = index;
    SendMessageW(bar, TB_DELETEBUTTON, WPARAM(at), 0);
    SendMessageW(bar, TB_INSERTBUTTONW, WPARAM(at), reinterpret_cast<LPARAM>(&b));
    toolbarfit(bar);
    return true;
}

void toolbutton_setpicture(int32_t n) {
    if (int32_t p = istoolbutton(n) ? objpicture(n) : 0) toolbutton_showpicture(n, p);
}

bool toolbutton_destroy(int32_t n) {
    if (!istoolbutton(n)) return false;
    if (HWND bar = barof(n)) {
        int at = indexof(bar, n);
        if (at >= 0) {
            SendMessageW(bar, TB_DELETEBUTTON, WPARAM(at), 0);
            toolbarfit(bar);
        }
    }
    return true;
}

LRESULT toolbar_ondropdown(const NMHDR* h) {
    auto bar = h->hwndFrom;
    int32_t n = guictlidfind(int32_t(reinterpret_cast<const NMTOOLBARW*>(h)->iItem));
    if (istoolbutton(n) && barof(n) == bar) toolbar_dropmenu(bar, indexof(bar, n), popupof(n));
    return TBDDRET_DEFAULT;
}

bool menubar_key(HWND bar, wchar_t key) {
    if (!bar || !ismenubar(bar)) return false;
    if (!key) {
        focusbar(bar);
        return true;
    }
    int i = mnemonicbutton(bar, key);
    if (i < 0) return false;
    drop.keyswitch = false;
    PostMessageW(bar, PM_TOOLDROP, WPARAM(i), LPARAM(key));
    return true;
}

namespace {

// The ToolControls inside object n offered to take in turn, until it
// answers true for one: that one's object, 0 when none.
template <class F>
int32_t eachbar(int32_t n, F take) {
    for (int32_t k = 2; k <= int32_t(guiobj_count()); k++) {
        const uint8_t* r = guirec_try(k);
        if (!r || r[RB_CLASS] != GC_TOOLCONTROL || r[RB_KIND] != SK_WINDOW) continue;
        int32_t p = guiparent(k);
        while (p > 1 && p != n) p = guiparent(p);
        if (p == n && take(recget<HWND>(r, WR_WINDOW))) return k;
    }
    return 0;
}

}  // namespace

bool menubar_keyeach(int32_t n, wchar_t key) {
    return eachbar(n, [key](HWND w) { return menubar_key(w, key); }) != 0;
}

void toolbar_showprefixeach(int32_t n, bool show) {
    eachbar(n, [show](HWND w) {
        if (w && ismenubar(w)) showprefix(w, show);
        return false;
    });
}

bool menubar_refill(HWND w) {
    if (!w || !ismenubar(w) || !win_objectof(w)) return false;
    if (HMENU m = barmenuof(w)) menubar_fill(m, w, w);
    toolbarfit(w);
    return true;
}

HWND menubar_create(HMENU menu, HWND parent) {
    if (HWND old = GetDlgItem(parent, MENUBAR_ID)) DestroyWindow(old);
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                               WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | CCS_NODIVIDER |
                                   CCS_NORESIZE,
                               0, 0, 0, 0, parent, reinterpret_cast<HMENU>(intptr_t(MENUBAR_ID)), shellinstance,
                               nullptr);
    if (!bar) return nullptr;
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return menubar_fill(menu, bar, bar);
}

HWND menubar_fill(HMENU menu, HWND bar, HWND sub) {
    if (!menu || !bar) return nullptr;
    MenuButtons mb = menubuttons(menu);
    SendMessageW(bar, WM_SETREDRAW, FALSE, 0);
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(menufont()), 0);
    if (!window_prop_get(sub, WP_MENUBARPROC)) {
        LONG_PTR was = GetWindowLongPtrW(sub, GWLP_WNDPROC);
        window_prop_set(sub, WP_MENUBARPROC, was, nullptr);
        SetWindowLongPtrW(sub, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(menubar_wndproc));
    }
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    while (SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    showprefix(bar, false);
    if (mb.count) {
        // the pool only grows: the new texts follow what it holds
        auto first = int(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(mb.texts)));
        for (int i = 0; i < mb.count; i++) mb.buttons[i].iString += first;
        SendMessageW(bar, TB_ADDBUTTONSW, WPARAM(mb.count), reinterpret_cast<LPARAM>(mb.buttons));
    }
    std::free(mb.buttons);
    std::free(mb.texts);
    SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(bar, nullptr, TRUE);
    return bar;
}

int toolbar_nextmenubutton(HWND bar, int start, int step) {
    int count = int(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    return toolbar_nextindex(count, start, step, acceptmenu, bar);
}

namespace {

// A drop-down ended, also by an error that jumps out of its menu loop: the
// keyboard hook goes with the drop-down that set it (mine non-null), and no
// menu counts as open.
void dropended(void* mine) {
    if (mine && drop.hook) {
        UnhookWindowsHookEx(drop.hook);
        drop.hook = nullptr;
    }
    drop.index = -1;
    drop.bar = nullptr;
}

}  // namespace

int toolbar_dropmenu(HWND bar, int index, HMENU menu) {
    TBBUTTON b = buttonat(bar, index);
    if (!menu || !b.idCommand || !SendMessageW(bar, TB_ISBUTTONENABLED, WPARAM(b.idCommand), 0)) return 0;
    drop.index = index;
    RECT r{};
    SendMessageW(bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    SendMessageW(bar, TB_PRESSBUTTON, WPARAM(b.idCommand), 1);
    bool mine = !drop.hook;
    if (mine) drop.hook = SetWindowsHookExW(WH_KEYBOARD, menuhook, nullptr, GetCurrentThreadId());
    drop.bar = bar;
    drop.idleseen = false;
    drop.sub = nullptr;
    SendMessageW(bar, TB_SETHOTITEM, WPARAM(-1), 0);
    drop.top = menu;
    ErrorCleanup undo;
    errclean_push(&undo, dropended, mine ? &drop : nullptr);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, r.left, r.bottom, 0, bar, nullptr);
    errclean_pop(&undo);
    dropended(mine ? &drop : nullptr);
    if (IsWindow(bar)) {
        SendMessageW(bar, TB_PRESSBUTTON, WPARAM(b.idCommand), 0);
        showprefix(bar, false);
    }
    return 1;
}

int toolbar_dropping() { return drop.index; }

void toolbar_install() { guisvc.create[GC_TOOLBUTTON] = create_toolbutton; }
