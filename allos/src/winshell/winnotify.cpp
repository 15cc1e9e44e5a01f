// Notifications and commands of controls to their parents.
#include "winshell/winnotify.h"

#include <commctrl.h>
#include <richedit.h>

#include <cwchar>

#include "controls/calendar_win32.h"
#include "controls/coolbar_win32.h"
#include "controls/items_win32.h"
#include "controls/tabs_win32.h"
#include "controls/toolbar_win32.h"
#include "graphics/picture_win32.h"
#include "grid/celleditor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridwindow.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiclass.h"
#include "guiobj/guievents.h"
#include "guiobj/guiitemmeth.h"
#include "guiobj/guinames.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winsessform.h"
#include "winshell/winutil.h"

HWND droppedcombo;
bool editoutofspace;
bool colwidthallowed;
bool notify_suppressed;

namespace {

enum Event : int {
    EV_SELECT = 30, EV_ANIMSTARTED = 294, EV_ANIMSTOPPED = 295, EV_DROPDOWN = 45, EV_CLOSEUP = 46, EV_SETCOLSIZE = 176, EV_BEGINEDITLABEL = 300,
    EV_ENDEDITLABEL = 301, EV_EXPANDING = 302, EV_RETRACTING = 304, EV_COLUMNCLICK = 320,
    EV_COLUMNDBLCLICK = 321, EV_GETTIPTEXT = 325, EV_COLORCHANGE = 430, EV_PROTECTED = 470,
};
constexpr int TIPMAX = 79;
// Classes that this file names and the object table does not yet.

// The checked bit of a list-view item as it was before a change.
UINT savedcheck;


bool istext(W v) { return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_CHAR); }

// The characters of text v into buf, as many as max units hold with a 0 after them.
void textinto(W v, wchar_t* buf, UW max) {
    UW k = pocketcount(P(v)), i = 0;
    for (; i < k && i + 1 < max; i++) {
        char32_t c = gui_charat(P(v), i);
        buf[i] = c > 0xFFFF ? L'\uFFFD' : wchar_t(c);
    }
    buf[i] = 0;
}

// Object n's Tip as a 0-ended text in buf (max units with the 0): false
// when it has none.
bool tipof(int32_t n, wchar_t* buf, UW max) {
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_STORE])) return false;
    W vals = P(o[GO_STORE])[PS_VALUES];
    if (!isref(vals)) return false;
    W tip = static_cast<W*>(pdata(P(vals)))[PVI_TIP];
    if (!istext(tip)) return false;
    textinto(tip, buf, max);
    return buf[0] != 0;
}

int shiftstate() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// A text as a new character vector (slot).
void textvalue(W* slot, const wchar_t* text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    *slot = A(mkwstr(reinterpret_cast<const char16_t*>(text)));
}

// A GetTipText callback's answer for a tip offered in buf (max units, with
// its 0): 0 empties it, a message with a text as its last item puts that
// text there; without a callback the tip is empty.
void tiptext(int32_t sender, int64_t item, int64_t sub, wchar_t* buf, int max) {
    if (!buf || max <= 0) return;
    if (gui_eventaction(sender, EV_GETTIPTEXT) != EA_CALL) {
        buf[0] = 0;
        return;
    }
    ProtectedLocal offered, got;
    protpush(&offered);
    protpush(&got);
    textvalue(&offered.pocket, buf);
    int answer = gui_eventnow(EV_GETTIPTEXT, sender, 0, item, sub, 0, 0, &offered.pocket, &got.pocket);
    W r = got.pocket;
    if (answer == 0) {
        buf[0] = 0;
    } else if (isref(r) && pkind(P(r)) == PK_NESTED && pocketcount(P(r)) >= 5) {
        W last = static_cast<W*>(pdata(P(r)))[pocketcount(P(r)) - 1];
        if (istext(last)) textinto(last, buf, UW(max));
    }
    protdrop(&got);
    protdrop(&offered);
}

// A label edit that begins: refused without EditLabels (which the
// controls do not offer yet), else a BeginEditLabel event may take it.
LRESULT beginlabel(int32_t sender, int64_t item) {
    if (!sender || gui_byprogram) return -1;
    return gui_postevent(EV_BEGINEDITLABEL, sender, 0, item, 0, 0, 0, nullptr) ? 1 : -1;
}

// A label edit that ended: EndEditLabel with the new text, or the item's
// own when the edit was cancelled.
LRESULT endlabel(int32_t sender, int64_t item, const wchar_t* text, HWND control, bool tree, LPARAM handle) {
    if (!sender) return -1;
    wchar_t own[260] = {};
    if (!text) {
        if (tree) {
            TVITEMW it{};
            it.mask = TVIF_TEXT;
            it.hItem = reinterpret_cast<HTREEITEM>(handle);
            it.pszText = own;
            it.cchTextMax = 260;
            SendMessageW(control, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        } else {
            LVITEMW it{};
            it.iSubItem = 0;
            it.pszText = own;
            it.cchTextMax = 260;
            SendMessageW(control, LVM_GETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(&it));
        }
        text = own;
    }
    ProtectedLocal value;
    protpush(&value);
    textvalue(&value.pocket, text);
    int taken = gui_postevent(EV_ENDEDITLABEL, sender, 0, item, 0, 0, 0, &value.pocket);
    protdrop(&value);
    return taken ? 1 : -1;
}

int headerbutton(int b) { return b == 0 ? 1 : b == 1 ? 2 : 4; }

// The object of a header's list: the sender, else the header's parent's.
int32_t headerobject(int32_t sender, HWND header) { return sender ? sender : win_objectof(GetParent(header)); }

}  // namespace

void gui_onselect(UINT msg, int32_t n) {
    // a tab's default processing selects it and brings its page forward
    if (n && !gui_postevent(EV_SELECT, n, 0, msg, 0, 0, 0, nullptr)) tab_selected(n);
}

LRESULT objnotify(int32_t n, HWND, UINT_PTR id, NMHDR* h) {
    if (!n || !h) return 0;
    int32_t sender = guictlidfind(int32_t(id));
    switch (h->code) {
    case EN_PROTECTED: {
        auto* p = reinterpret_cast<ENPROTECTED*>(h);
        if (p->msg == EM_SETCHARFORMAT || p->msg == EM_SETPARAFORMAT) return 0;
        gui_postevent(EV_PROTECTED, sender, 0, 0, 0, 0, 0, nullptr);
        return 1;
    }
    case TCN_SELCHANGE:
        // the user chose a tab: its Select, then the pages laid out again
        if (guirec_class(sender) == GC_TABCONTROL) {
            gui_onselect(WM_NOTIFY, guisvc.tabselected(sender));
            if (guiobj_at(sender)) tabcontrol_layout(sender);
        }
        return -1;
    case RBN_HEIGHTCHANGE: {
        LRESULT r = coolbar_notify(sender, h);
        // a CoolBar of the Session object: the session window takes the rest
        if (guirec_class(n) == GC_SESSION) sessionrelayout();
        return r;
    }
    case RBN_LAYOUTCHANGED: return coolbar_notify(sender, h);
    case TBN_DROPDOWN: return toolbar_ondropdown(h);
    case BCN_DROPDOWN:
        if (sender) gui_eventnow(EV_DROPDOWN, sender, 0, 0, 0, 0, 0);
        return -1;
    case DTN_DATETIMECHANGE:
        if (int32_t d = sender ? sender : win_objectof(h->hwndFrom))
            datetimechange(d, reinterpret_cast<NMDATETIMECHANGE*>(h));
        return -1;
    case MCN_SELCHANGE:
        if (int32_t c = sender ? sender : win_objectof(h->hwndFrom)) calendarselchange(c);
        return -1;
    case MCN_GETDAYSTATE:
        // a Calendar's own, or a DateTimePicker's dropped down
        if (int32_t c = sender ? sender : win_objectof(GetParent(h->hwndFrom)))
            calendargetdaystate(c, h->hwndFrom, reinterpret_cast<NMDAYSTATE*>(h));
        return -1;
    case DTN_DROPDOWN:
    case DTN_CLOSEUP: {
        int32_t d = sender ? sender : win_objectof(h->hwndFrom);
        // the calendar that drops down shows the picker's settings
        if (d && h->code == DTN_DROPDOWN) calendar_apply(d, 0);
        if (d) gui_eventnow(h->code == DTN_DROPDOWN ? EV_DROPDOWN : EV_CLOSEUP, d, 0, 0, 0, 0, 0);
        return -1;
    }
    case TTN_GETDISPINFOW: {
        // the tool's object gives its Tip, cut to what the structure holds
        auto* t = reinterpret_cast<NMTTDISPINFOW*>(h);
        int32_t tool = tabcontrol_tipbutton(h->hwndFrom, h->idFrom);
        if (!tool) tool = guictlidfind(int32_t(h->idFrom));
        if (tool) tipof(tool, t->szText, TIPMAX + 1);
        return -1;
    }
    case TVN_GETINFOTIPW: {
        auto* t = reinterpret_cast<NMTVGETINFOTIPW*>(h);
        tiptext(sender, t->lParam, 0, t->pszText, t->cchTextMax);
        return -1;
    }
    case LVN_GETINFOTIPW: {
        auto* t = reinterpret_cast<NMLVGETINFOTIPW*>(h);
        if (t->dwFlags == 0) {
            // a folded item shows its own text and a blank
            size_t k = std::wcslen(t->pszText);
            if (int(k) + 1 < t->cchTextMax) t->pszText[k] = L' ', t->pszText[k + 1] = 0;
            return -1;
        }
        tiptext(sender, t->iItem, t->iSubItem, t->pszText, t->cchTextMax);
        return -1;
    }
    case TVN_BEGINLABELEDITW:
        return beginlabel(sender, reinterpret_cast<NMTVDISPINFOW*>(h)->item.lParam);
    case LVN_BEGINLABELEDITW:
        return beginlabel(sender, reinterpret_cast<NMLVDISPINFOW*>(h)->item.iItem);
    case TVN_ENDLABELEDITW: {
        auto* t = reinterpret_cast<NMTVDISPINFOW*>(h);
        return endlabel(sender, t->item.lParam, t->item.pszText, h->hwndFrom, true,
                        reinterpret_cast<LPARAM>(t->item.hItem));
    }
    case LVN_ENDLABELEDITW: {
        auto* t = reinterpret_cast<NMLVDISPINFOW*>(h);
        return endlabel(sender, t->item.iItem, t->item.pszText, h->hwndFrom, false, 0);
    }
    case TVN_ITEMEXPANDINGW: {
        auto* t = reinterpret_cast<NMTREEVIEWW*>(h);
        int ev = t->action == TVE_COLLAPSE ? EV_RETRACTING : EV_EXPANDING;
        return sender && !gui_byprogram && gui_postevent(ev, sender, 0, t->itemNew.lParam, 0, 0, 0, nullptr) ? 1 : -1;
    }
    case NM_RCLICK:
        if (guirec_class(sender) == GC_TREEVIEW) {
            TVHITTESTINFO hit{};
            GetCursorPos(&hit.pt);
            ScreenToClient(h->hwndFrom, &hit.pt);
            if (SendMessageW(h->hwndFrom, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))
                SendMessageW(h->hwndFrom, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit.hItem));
        }
        return -1;
    case HDN_ENDTRACKW: {
        auto* t = reinterpret_cast<NMHEADERW*>(h);
        int32_t o = headerobject(sender, h->hwndFrom);
        if (t->pitem && (t->pitem->mask & HDI_WIDTH) &&
            !gui_postevent(EV_SETCOLSIZE, o, 0, t->iItem, t->pitem->cxy, 0, 0, nullptr))
            colwidthallowed = true;
        return -1;
    }
    case HDN_DIVIDERDBLCLICKW: {
        auto* t = reinterpret_cast<NMHEADERW*>(h);
        int32_t o = headerobject(sender, h->hwndFrom);
        if (!gui_postevent(EV_SETCOLSIZE, o, 0, t->iItem, -3, 0, 0, nullptr)) {
            colwidthallowed = true;
            SendMessageW(GetParent(h->hwndFrom), LVM_SETCOLUMNWIDTH, t->iItem, LVSCW_AUTOSIZE_USEHEADER);
        }
        return -1;
    }
    case HDN_ITEMCLICKW:
    case HDN_ITEMDBLCLICKW: {
        auto* t = reinterpret_cast<NMHEADERW*>(h);
        int ev = h->code == HDN_ITEMCLICKW ? EV_COLUMNCLICK : EV_COLUMNDBLCLICK;
        return gui_postevent(ev, headerobject(sender, h->hwndFrom), 0, t->iItem, headerbutton(t->iButton),
                             shiftstate(), 0, nullptr)
                   ? 1
                   : -1;
    }
    case HDN_ITEMCHANGINGW: {
        auto* t = reinterpret_cast<NMHEADERW*>(h);
        if (colwidthallowed) {
            colwidthallowed = false;
            return -1;
        }
        return t->pitem && (t->pitem->mask & HDI_WIDTH) ? 1 : -1;
    }
    case CBEN_GETDISPINFOW:
        // a ComboEx may leave its identifier out
        if (int32_t d = sender ? sender : win_objectof(h->hwndFrom)) comboex_dispinfo(d, h);
        return 0;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        if (int32_t d = sender ? sender : win_objectof(h->hwndFrom))
            itemdrag(d, h->hwndFrom, reinterpret_cast<NMLISTVIEW*>(h)->iItem, h->code == LVN_BEGINRDRAG);
        return -1;
    case NM_CUSTOMDRAW: {
        int32_t d = win_objectof(h->hwndFrom);
        return guirec_class(d) == GC_LISTVIEW ? lv_customdraw(d, h) : -1;
    }
    case LVN_ITEMCHANGING: {
        auto* t = reinterpret_cast<NMLISTVIEW*>(h);
        savedcheck = ListView_GetItemState(h->hwndFrom, t->iItem, LVIS_STATEIMAGEMASK);
        return -1;
    }
    default: return -1;
    }
}

namespace {

// A grid's cell editor off the grid was changed: marked so, and its text
// shown in the grid's edit window once the change has settled.
void celleditorchanged(int32_t d) {
    int32_t g = d ? grid_owner(d) : 0;
    if (!g || g == d) return;
    grid_markchanged(d, true);
    grid_edittext(g, false);
}

}  // namespace

bool objcommand(int32_t, HWND, UINT msg, WPARAM wp, LPARAM lp) {
    UINT id, code = 0;
    HWND control = nullptr;
    if (msg == WM_MENUCOMMAND) {
        id = GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp));
    } else {
        id = LOWORD(wp);
        code = HIWORD(wp);
        control = reinterpret_cast<HWND>(lp);
        if (control && !IsWindow(control)) return true;
    }
    int32_t d = guictlidfind(int32_t(id));
    if (control && guirec_class(d) != GC_MENUITEM) {
        int32_t e = win_objectof(control);
        if (guirec_class(e) != GC_TOOLCONTROL) d = e;
        if (guirec_class(d) == GC_ANIMATION) {
            // the clip started or stopped playing
            if (code == ACN_START || code == ACN_STOP)
                gui_postevent(code == ACN_START ? EV_ANIMSTARTED : EV_ANIMSTOPPED, d, 0, 0, 0, 0, 0, nullptr);
            return true;
        }
        switch (code) {
        case 0:
            if (guirec_class(d) != GC_BUTTON && guirec_class(d) != GC_TOOLBUTTON) break;
            ownerbutton_clicked(d);
            [[fallthrough]];
        case 1:
            gui_onselect(msg, d);
            celleditorchanged(d);
            break;
        case CBN_EDITCHANGE:
        case 99:
        case EN_CHANGE:
            // the Change waits until the user leaves the field
            if (e) gui_pendingchange = e;
            celleditorchanged(e);
            if (code == CBN_EDITCHANGE && guirec_class(e) == GC_COMBOEX) comboex_editmatch(e, control);
            break;
        case CBN_DROPDOWN:
            if (d) gui_eventnow(EV_DROPDOWN, d, 0, 0, 0, 0, 0);
            droppedcombo = control;
            break;
        case CBN_CLOSEUP: droppedcombo = nullptr; break;
        case EN_ERRSPACE:
            if (guirec_class(e) == GC_EDIT) editoutofspace = true;
            break;
        default: break;
        }
        return true;
    }
    if (!d) return false;
    gui_onselect(msg, d);
    return true;
}

void dropdownfollow(HWND w) {
    HWND c = droppedcombo;
    if (!c || !IsChild(w, c)) return;
    // the list goes up and down again as the program's move, no DropDown of the user's
    withflag(notify_suppressed, [c] {
        SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
        return SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
    });
}

LRESULT colorbtnnotify(HWND, UINT msg, WPARAM wp, LPARAM lp) {
    // the colour travels by pointer: only from this thread's own calls
    if (!privatemessageallowed()) return 0;
    int32_t d = guictlidfind(int32_t(wp));
    if (msg == PM_COLORCHOSEN) {
        if (!d || !lp) return 0;
        COLORREF c = *reinterpret_cast<const COLORREF*>(lp);
        ProtectedLocal colour;
        protpush(&colour, gui_rgbvalue(c));
        int taken = gui_postevent(EV_COLORCHANGE, d, 0, 0, 0, 0, 0, &colour.pocket);
        protdrop(&colour);
        if (taken) return 1;
        // nothing waits for the event: the button keeps the colour now
        gui_setcurrentcolor(d, c);
        return 0;
    }
    if (msg == PM_COLORDROPDOWN) {
        if (d) gui_eventnow(EV_DROPDOWN, d, 0, 0, 0, 0, 0);
        return 1;
    }
    return 0;
}

HWND foreignchild(HWND parent, HWND child, UINT id) {
    if (!IsWindow(child)) child = GetDlgItem(parent, int(id));
    if (!child || child == parent) return nullptr;
    if (int32_t owner = guictlidfind(int32_t(id)))
        if (const uint8_t* r = guirec_try(owner); r && r[RB_KIND] == SK_WINDOW && recget<HWND>(r, WR_WINDOW) == child)
            return nullptr;
    wchar_t cls[128];
    if (!GetClassNameW(child, cls, 128) || std::wcsncmp(cls, L"Quorel", 6) == 0 || ownclassname(cls)) return nullptr;
    return child;
}

bool reflectforeign(int32_t, HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    HWND child = nullptr;
    UINT id;
    switch (msg) {
    case WM_DRAWITEM: {
        // the structure comes by pointer: only from this thread's own calls
        if (!privatemessageallowed() || !lp) return false;
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        child = d->hwndItem;
        id = d->CtlID;
        break;
    }
    case WM_MEASUREITEM:
        if (!privatemessageallowed() || !lp) return false;
        id = reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID;
        break;
    case WM_COMMAND:
        child = reinterpret_cast<HWND>(lp);
        id = LOWORD(wp);
        break;
    case WM_MENUCOMMAND: id = GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)); break;
    default: return false;
    }
    HWND to = foreignchild(window, child, id);
    if (!to) return false;
    SendMessageW(to, msg, wp, lp);
    return true;
}
