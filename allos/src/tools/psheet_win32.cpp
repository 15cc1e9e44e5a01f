// PropertySheet and PropertyPage objects: the system's property sheet made
// modeless, its pages added as the PropertyPage children are made, and the
// events the pages raise as the user moves between them, applies or cancels.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cwchar>

#include "controls/textpropop.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "tools/guitools_win32.h"
#include "tools/sheetmath.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winkeyboard.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"

namespace {

constexpr int EV_EXPOSE = 32, EV_CLOSE = 33, EV_PAGEAPPLY = 350, EV_PAGECANCEL = 351, EV_PAGEHELP = 352, EV_PAGEBACK = 353,
              EV_PAGENEXT = 354, EV_PAGEFINISH = 355, EV_PAGECHANGED = 356, EV_PAGEACTIVATE = 360,
              EV_PAGEDEACTIVATE = 361, EV_SETWIZARD = 365;
// The sheet's styles: tabbed, and the wizards that keep their buttons up to date.
constexpr int SS_TABBED = 45, SS_WIZARD = 46, SS_WIZARD97 = 53;
constexpr uint32_t PF_CHANGED = 0x8000;   // the page is marked changed
constexpr UINT SM_CLOSE = 2209;           // the sheet closed after its notices are done
constexpr int32_t WP_PAGEHANDLE = 51;     // the page's HPROPSHEETPAGE
constexpr uint32_t F2_ONTOP = gui_flags2bit(GP_ONTOP);
constexpr int PSH_CONTEXTHELP = 0x800;    // the sheet keeps its title bar's help button

// Private messages the sheet answers 1 to: asked whether it is a window of
// the program's own that hosts its pages itself.
constexpr UINT SM_OWNWINDOW1 = 5123, SM_OWNWINDOW2 = 5159;

// The sheet window's procedure before it was subclassed (one kind of sheet window).
WNDPROC sheetproc;
// The sheet the user works in (the message loop gives it its dialog keys),
// the last page made, and whether the sheet's children are being placed by
// the program itself (their moves are no user's resize).
HWND activesheet, lastpage;
bool sizinginternally;
// Raised while APL chooses the current page: the page turn is the program's.
bool selectingpage;

bool isclass(int32_t n, int cls) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == cls;
}
int stylecode(int32_t n) { return guirec(n)[RB_STYLE]; }

// The nearest Form an object sits in (0 for none).
int32_t ownerform(int32_t n) {
    for (int32_t p = guiparent(n); p > 1; p = guiparent(p))
        if (isclass(p, GC_FORM)) return p;
    return 0;
}

int32_t firstchild(int32_t n) { return guilink_live(guiobj_at(n)[GO_CHILD]); }
int32_t nextsibling(int32_t n) { return guilink_live(guiobj_at(n)[GO_NEXT]); }

// Page n's index among its sheet's pages (other children not counted); -1
// when it is not one of them.
int psheet_pageindex(int32_t n) {
    int i = 0;
    for (int32_t c = firstchild(guiparent(n)); c; c = nextsibling(c)) {
        if (c == n) return isclass(n, GC_PROPERTYPAGE) ? i : -1;
        if (isclass(c, GC_PROPERTYPAGE)) i++;
    }
    return -1;
}
int pagecount(int32_t sheet) {
    int k = 0;
    for (int32_t c = firstchild(sheet); c; c = nextsibling(c)) k += isclass(c, GC_PROPERTYPAGE);
    return k;
}

HWND windowof(int32_t n) { return recget<HWND>(guirec(n), WR_WINDOW); }

// The wizard's buttons for page n: SetWizard posted first, and the buttons
// set as it says unless APL's handling of it takes their place.
void psheet_updatebuttons(int32_t n) {
    int32_t sheet = guiparent(n);
    int i = psheet_pageindex(n), k = pagecount(sheet);
    bool prev = i > 0, next = i + 1 < k;
    if (gui_postevent(EV_SETWIZARD, sheet, 0, prev, next, !next, 0, nullptr)) return;
    if (guiobj_at(sheet)) SendMessageW(windowof(sheet), PSM_SETWIZBUTTONS, 0, LPARAM(psheet_wizbuttons(prev, next)));
}

void psheet_setchanged(int32_t n, bool changed) {
    uint8_t* r = guirec(n);
    uint32_t f = recflags(r);
    recsetflags(r, changed ? f | PF_CHANGED : f & ~PF_CHANGED);
    SendMessageW(windowof(guiparent(n)), changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(windowof(n)), 0);
}

bool markedchanged(int32_t n) { return recflags(guirec(n)) & PF_CHANGED; }

// Close for the sheet; the sheet goes afterwards unless APL handles it.
void closesheet(int32_t sheet) {
    if (!gui_postevent(EV_CLOSE, sheet, 0, 0, 0, 0, 0, nullptr) && guiobj_at(sheet))
        PostMessageW(windowof(sheet), SM_CLOSE, 0, 0);
}

// Whether a PropertyPage follows page n.
bool laterpage(int32_t n) {
    for (int32_t c = nextsibling(n); c; c = nextsibling(c))
        if (isclass(c, GC_PROPERTYPAGE)) return true;
    return false;
}

// A wizard's page placed above the line over its buttons.
void fitpage(HWND sheet, HWND page) {
    HWND line = GetDlgItem(sheet, 12326);
    if (!line) return;
    RECT pr, lr;
    GetWindowRect(page, &pr);
    GetWindowRect(line, &lr);
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&pr), 2);
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&lr), 2);
    DragBox b = psheet_wizardpage(pr.left, {lr.left, lr.top, lr.right, lr.bottom});
    if (b.right > b.left && b.bottom > b.top)
        SetWindowPos(page, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A notice from the sheet to page n: whether it was answered, with *result.
bool pagenotify(int32_t n, HWND w, NMHDR* h, LRESULT* result) {
    int32_t sheet = guiparent(n);
    *result = 0;
    switch (h->code) {
    case PSN_SETACTIVE:
        if (psheet_isownedpage(GetParent(w))) fitpage(GetParent(w), w);
        // APL's own PageActivate turned the page: it is not raised twice
        if (!selectingpage) gui_postevent(EV_PAGEACTIVATE, n, 0, 0, 0, 0, 0, nullptr);
        if (guiobj_at(n) && (stylecode(sheet) == SS_WIZARD || stylecode(sheet) == SS_WIZARD97)) psheet_updatebuttons(n);
        return true;
    case PSN_KILLACTIVE: gui_postevent(EV_PAGEDEACTIVATE, n, 0, 0, 0, 0, 0, nullptr); return true;
    case PSN_APPLY:
        if (markedchanged(n) && !gui_postevent(EV_PAGEAPPLY, n, 0, 0, 0, 0, 0, nullptr) && guiobj_at(n))
            psheet_setchanged(n, false);
        // OK: every page is told; the last one closes the sheet
        if (reinterpret_cast<PSHNOTIFY*>(h)->lParam && guiobj_at(n) && !laterpage(n)) {
            closesheet(sheet);
            *result = PSNRET_INVALID_NOCHANGEPAGE;
        }
        return true;
    case PSN_RESET:
        closesheet(sheet);
        *result = PSNRET_INVALID_NOCHANGEPAGE;
        return true;
    case PSN_HELP: gui_postevent(EV_PAGEHELP, n, 0, 0, 0, 0, 0, nullptr); return true;
    case PSN_WIZBACK: gui_postevent(EV_PAGEBACK, n, 0, 0, 0, 0, 0, nullptr); return true;
    case PSN_WIZNEXT: gui_postevent(EV_PAGENEXT, n, 0, 0, 0, 0, 0, nullptr); return true;
    case PSN_WIZFINISH:
        gui_postevent(EV_PAGEFINISH, n, 0, 0, 0, 0, 0, nullptr);
        *result = TRUE;   // the sheet stays open
        return true;
    case PSN_QUERYCANCEL:
        *result = GetWindowLongPtrW(w, DWLP_MSGRESULT);
        gui_postevent(EV_PAGECANCEL, n, 0, 0, 0, 0, 0, nullptr);
        return true;
    default: {
        LRESULT r = objnotify(n, w, h->idFrom, h);
        if (r == -1) return false;
        *result = r;
        return true;
    }
    }
}

// The control notices that say a control on a page changed its value.
bool valuechange(WPARAM wp) {
    switch (HIWORD(wp)) {
    case EN_CHANGE:
    case BN_CLICKED:
    case CBN_SELCHANGE:
    case CBN_EDITCHANGE: return true;
    default: return false;
    }
}

// Whether the change is the user's: the control has the focus.  A control
// being made or given a value by APL leaves its page as it is.
bool userchange(HWND control) {
    HWND f = GetFocus();
    return f && (f == control || IsChild(control, f));
}

// A sheet's or page's WM_PAINT: Expose for the area, then its drawn
// children; false when it has none and the window paints as it would.
bool psheet_paint(int32_t n, HWND w) {
    RECT box;
    if (GetUpdateRect(w, &box, FALSE) && !IsRectEmpty(&box))
        gui_postevent(EV_EXPOSE, n, 0, box.top, box.left, box.bottom - box.top, box.right - box.left, nullptr);
    window_prop_delete(w, WP_ERASE);
    return guiobj_at(n) && grafx_paintwindow(n, w);
}

INT_PTR CALLBACK psheet_pageproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        int32_t n = int32_t(reinterpret_cast<PROPSHEETPAGEW*>(lp)->lParam);
        if (guiobj_at(n)) win_bindobject(w, n);
        lastpage = w;
        return TRUE;
    }
    int32_t n = win_objectof(w);
    if (!n || !isclass(n, GC_PROPERTYPAGE)) return FALSE;
    switch (m) {
    case WM_NOTIFY: {
        LRESULT result;
        if (!pagenotify(n, w, reinterpret_cast<NMHDR*>(lp), &result)) return FALSE;
        SetWindowLongPtrW(w, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_COMMAND:
        if (lp && valuechange(wp) && userchange(reinterpret_cast<HWND>(lp)))
            gui_pageof(win_objectof(reinterpret_cast<HWND>(lp)));
        if (guiobj_at(n) && objcommand(n, w, m, wp, lp)) return TRUE;
        return FALSE;
    case WM_HSCROLL:
        gui_pageof(lp ? win_objectof(reinterpret_cast<HWND>(lp)) : n);
        return FALSE;
    case WM_PAINT: return psheet_paint(n, w);
    case WM_GUIMNEMONIC:
        SetWindowLongPtrW(w, DWLP_MSGRESULT, domnemonic(n, wchar_t(wp), int32_t(lp)));
        return TRUE;
    case PM_BACKGROUND: {
        // the dialog's own background over the caller's rectangle of its context
        if (!wp || !lp || !privatemessageallowed()) return FALSE;
        FillRect(reinterpret_cast<HDC>(wp), reinterpret_cast<const RECT*>(lp), GetSysColorBrush(COLOR_BTNFACE));
        SetWindowLongPtrW(w, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case PM_POINTOK:
        // asked by a drop, as every object's window is
        SetWindowLongPtrW(w, DWLP_MSGRESULT, commonprivate(n, w, m, wp, lp));
        return TRUE;
    case PSM_QUERYSIBLINGS:
        // the count is the caller's: only a send from this thread may write it
        if (lp && privatemessageallowed()) ++*reinterpret_cast<int*>(lp);
        return FALSE;
    default: return FALSE;
    }
}

DragBox clientbox(HWND parent, HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}
void place(HWND w, const DragBox& b) {
    SetWindowPos(w, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every page placed in the sheet: a tabbed sheet's in its tab control's
// display area, a wizard's above the line over its buttons.
void psheet_fitpages(HWND sheet, bool tabbed) {
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    for (int i = 0;; i++) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, WPARAM(i), 0));
        if (!page) return;
        if (!tabbed) {
            fitpage(sheet, page);
            continue;
        }
        if (!tab) continue;
        RECT area;
        GetClientRect(tab, &area);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        MapWindowPoints(tab, sheet, reinterpret_cast<POINT*>(&area), 2);
        place(page, {area.left, area.top, area.right, area.bottom});
    }
}

// The sheet's children following a change of its size by (dx, dy).
void psheet_resize(HWND sheet, int32_t dx, int32_t dy) {
    int32_t n = win_objectof(sheet);
    bool tabbed = n && stylecode(n) == SS_TABBED;
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16];
        GetClassNameW(c, cls, 16);
        SheetChild kind = c == tab ? SC_TABS : _wcsicmp(cls, L"BUTTON") == 0 ? SC_BUTTON : SC_OTHER;
        place(c, psheet_childmoved(clientbox(sheet, c), kind, tabbed, dx, dy));
    }
    psheet_fitpages(sheet, tabbed);
}

// Any combo box's list that is dropped down closed (a press on the sheet's frame).
BOOL CALLBACK closedropdown(HWND c, LPARAM) {
    wchar_t cls[16];
    GetClassNameW(c, cls, 16);
    if (_wcsicmp(cls, L"COMBOBOX") == 0 && SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
    return TRUE;
}

// Enter on the sheet (a command of id 1 from no control) presses the
// default Button of the sheet's form; whether there was one.
bool pressdefault(int32_t n) {
    int32_t b = n ? defaultbutton(n) : 0;
    if (b) pressbutton(b, VK_RETURN);
    return b != 0;
}

LRESULT CALLBACK psheet_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WNDPROC prev = sheetproc;
    switch (m) {
    case WM_DESTROY:
        if (activesheet == w) activesheet = nullptr;
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) activesheet = w;
        else if (activesheet == w) activesheet = nullptr;
        break;
    case WM_MOVE:
    case WM_SIZE:
        if (int32_t n = win_objectof(w); n && !sizinginternally) gui_recalcgeom(n);
        break;
    case WM_PAINT:
        if (int32_t n = win_objectof(w); n && psheet_paint(n, w)) return 0;
        break;
    case WM_WINDOWPOSCHANGING: {
        auto* p = reinterpret_cast<WINDOWPOS*>(lp);
        RECT r;
        if (sizinginternally) {
            p->flags &= ~SWP_SHOWWINDOW;
        } else if (!(p->flags & SWP_NOSIZE) && GetWindowRect(w, &r)) {
            int dx = p->cx - (r.right - r.left), dy = p->cy - (r.bottom - r.top);
            if (dx || dy) psheet_resize(w, dx, dy);
        }
        break;
    }
    case WM_NCLBUTTONDOWN: EnumChildWindows(w, closedropdown, 0); break;
    case WM_COMMAND:
        if (!lp && LOWORD(wp) == IDOK && pressdefault(win_objectof(w))) return 0;
        break;
    case WM_MENUCOMMAND:
        if (GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)) == IDOK && pressdefault(win_objectof(w))) return 0;
        break;
    case SM_OWNWINDOW1:
    case SM_OWNWINDOW2: return 1;
    case PM_POINTOK:
        if (int32_t n = win_objectof(w)) return commonprivate(n, w, m, wp, lp);
        break;
    case SM_CLOSE:
        if (int32_t n = win_objectof(w)) gui_defaultnow(EV_CLOSE, n, 0);
        return 0;
    default: break;
    }
    return CallWindowProcW(prev, w, m, wp, lp);
}

// The sheet's start: bound to the object being made, the help button gone
// unless asked for, and subclassed.
int32_t makingsheet;
int CALLBACK psheet_callback(HWND w, UINT m, LPARAM) {
    if (m != PSCB_INITIALIZED || !makingsheet) return 0;
    win_bindobject(w, makingsheet);
    LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    if (!(recflags(guirec(makingsheet)) & PSH_CONTEXTHELP)) ex &= ~WS_EX_CONTEXTHELP;
    SetWindowLongPtrW(w, GWL_EXSTYLE, ex);
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) | WS_CLIPCHILDREN);
    sheetproc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(psheet_wndproc)));
    return 0;
}

// An empty dialog: the page a sheet must be made with, taken away after,
// and the template of every PropertyPage.
struct alignas(4) EmptyPage {
    DLGTEMPLATE head;
    WORD menu, cls, title;
};
const EmptyPage emptypage{{WS_CHILD | DS_CONTROL, 0, 0, 0, 0, 100, 100}, 0, 0, 0};

PROPSHEETPAGEW pagerecord(int32_t n, const wchar_t* title) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | (title ? PSP_USETITLE : 0);
    page.hInstance = shellinstance;
    page.pResource = &emptypage.head;
    page.pfnDlgProc = psheet_pageproc;
    page.pszTitle = title;
    page.lParam = n;
    return page;
}

// A modeless property sheet, owned by the form it sits in.
void create_propertysheet(GuiCreateResult* res, int32_t n, int) {
    HWND focus = GetFocus();
    const uint8_t* r = guirec(n);
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    int32_t form = ownerform(n);
    HWND owner = win_containerwindow(form ? form : 1);
    PROPSHEETPAGEW page = pagerecord(0, nullptr);
    PROPSHEETHEADERW head{};
    head.dwSize = PROPSHEETHEADERW_V1_SIZE;
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MODELESS | PSH_NOAPPLYNOW;
    if (recget<uint32_t>(r, WR_FLAGS2) & 2) head.dwFlags |= PSH_HASHELP;
    int style = r[RB_STYLE];
    if (style == SS_WIZARD) head.dwFlags |= PSH_WIZARD;
    if (style == SS_WIZARD97) head.dwFlags |= PSH_WIZARD97;
    head.hwndParent = owner;
    head.hInstance = shellinstance;
    head.pszCaption = caption;
    head.nPages = 1;
    head.ppsp = &page;
    head.pfnCallback = psheet_callback;
    makingsheet = n;
    auto w = reinterpret_cast<HWND>(PropertySheetW(&head));
    makingsheet = 0;
    if (reinterpret_cast<intptr_t>(w) < 0) w = nullptr;
    win_fillresult(res, n, w != nullptr);
    if (w) {
        win_bindobject(w, n);
        SendMessageW(w, PSM_REMOVEPAGE, 0, 0);
        RECT ref{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT box = win_initrect(n, ref, w, caption);
        bool ontop = recget<uint32_t>(guirec(n), WR_FLAGS2) & F2_ONTOP;
        // placed as the record says: no geometry read back, not shown yet
        sizinginternally = true;
        SetWindowPos(w, ontop ? HWND_TOPMOST : nullptr, box.left, box.top, box.right - box.left,
                     box.bottom - box.top, SWP_NOACTIVATE | (ontop ? 0 : SWP_NOZORDER));
        sizinginternally = false;
    }
    if (focus && IsWindow(focus)) SetFocus(focus);
    // activated as it was shown, before its procedure was ours to tell
    if (w && GetActiveWindow() == w) activesheet = w;
}

// A page added to its sheet at once (made now, so that its controls have a
// parent), its Caption on its tab.
void create_propertypage(GuiCreateResult* res, int32_t n, int) {
    int32_t sheet = guiparent(n);
    HWND sw = isclass(sheet, GC_PROPERTYSHEET) ? windowof(sheet) : nullptr;
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    PROPSHEETPAGEW page = pagerecord(n, caption[0] ? caption : nullptr);
    page.dwFlags |= PSP_PREMATURE;
    HPROPSHEETPAGE h = sw ? CreatePropertySheetPageW(&page) : nullptr;
    bool added = h && SendMessageW(sw, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(h));
    if (h && !added) DestroyPropertySheetPage(h);
    HWND w = added ? windowof(n) : nullptr;
    win_fillresult(res, n, w != nullptr);
    if (w) window_prop_set(w, WP_PAGEHANDLE, reinterpret_cast<intptr_t>(h), nullptr);
}

}  // namespace

int32_t gui_pageof(int32_t n) {
    int32_t p = n;
    while (p > 1 && guiobj_at(p) && !isclass(p, GC_PROPERTYPAGE)) p = guiparent(p);
    if (p <= 1 || !guiobj_at(p)) return 0;
    // a callback runs now, so that its refusal (0) can keep the page unmarked
    if (!markedchanged(p) && gui_eventnow(EV_PAGECHANGED, p, 0, 1, 0, 0, 0) != 0 && guiobj_at(p))
        psheet_setchanged(p, true);
    return p;
}

int32_t psheet_curpage(int32_t sheet) {
    if (!isclass(sheet, GC_PROPERTYSHEET) || !windowof(sheet)) return 0;
    HWND page = reinterpret_cast<HWND>(SendMessageW(windowof(sheet), PSM_GETCURRENTPAGEHWND, 0, 0));
    return page ? win_objectof(page) : 0;
}

void psheet_setcurpage(int32_t n) {
    HWND w = isclass(n, GC_PROPERTYPAGE) ? windowof(n) : nullptr;
    intptr_t h = w ? window_prop_get(w, WP_PAGEHANDLE) : 0;
    if (!h) return;
    selectingpage = true;
    SendMessageW(windowof(guiparent(n)), PSM_SETCURSEL, 0, LPARAM(h));
    selectingpage = false;
}

bool psheet_settitle(int32_t n, const wchar_t* text) {
    int i = isclass(n, GC_PROPERTYPAGE) ? psheet_pageindex(n) : -1;
    HWND sheet = i >= 0 ? windowof(guiparent(n)) : nullptr;
    HWND tab = sheet ? reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)) : nullptr;
    if (!tab) return false;
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<wchar_t*>(text);
    return SendMessageW(tab, TCM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it)) != 0;
}

bool psheet_isownedpage(HWND w) {
    int32_t n = w ? win_objectof(w) : 0;
    return n && guirec_try(n) && stylecode(n) != SS_TABBED;
}

int psheet_dlgmsgfilter(const MSG* m) {
    // the page is asked for only by the keys that need it, not by every message
    auto curpage = [] { return activesheet ? psheet_curpage(win_objectof(activesheet)) : 0; };
    switch (m->message) {
    case WM_SYSKEYDOWN: {
        WPARAM k = m->wParam;
        // only letters and digits are mnemonics: Alt+F4 or a number-pad key is no letter
        if (!((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z'))) return 0;
        int32_t p = curpage();
        // a GUI object's own window finds its mnemonics itself
        if (win_objectof(m->hwnd) || !p) return 1;
        return int(SendMessageW(windowof(p), WM_GUIMNEMONIC, k, p));
    }
    case WM_SYSCHAR: {
        int32_t p = curpage();
        if (!p || m->wParam == ' ') return 1;
        // the key-down pressed it already: the character only keeps it from the sheet
        return findmnemonic(p, wchar_t(m->wParam), win_guiancestor(GetFocus())) != 0;
    }
    case WM_CHAR:
    case WM_SYSKEYUP:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION: return 1;
    default: return 0;
    }
}

bool psheet_dialogmessage(MSG* m) {
    HWND s = activesheet;
    if (!s || !IsWindow(s) || !m->hwnd || (m->hwnd != s && !IsChild(s, m->hwnd))) return false;
    if (psheet_dlgmsgfilter(m)) return false;
    return SendMessageW(s, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(m)) != 0;
}

namespace {
// A page's Caption is the text of its tab.
bool pagecaption_set(int32_t n, W*) {
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    psheet_settitle(n, caption);
    return true;
}
}  // namespace

void psheet_install() {
    guisvc.create[GC_PROPERTYSHEET] = create_propertysheet;
    guisvc.create[GC_PROPERTYPAGE] = create_propertypage;
    guisvc.pageselect = psheet_setcurpage;
    textoptable[textoprow(GC_PROPERTYPAGE)][TO_SETTEXT] = pagecaption_set;
}
