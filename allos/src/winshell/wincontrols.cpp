// Windows of the common controls (TreeView, ListView, UpDown, Calendar,
// DateTimePicker, ComboEx, CoolBar, ToolControl, TabControl), of the
// program's own control classes (Grid, Spinner, ButtonEdit, SM, TipField).
// Their contents (items, drawing, fonts, cells)
// come with the services that fill them; until then each is an empty window
// with the styles and rectangle its properties ask for.
#include "winshell/wincontrols.h"
#include "winshell/winsessobj.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "appshell/msgbox.h"
#include "controls/splitbar_win32.h"
#include "controls/tabs_win32.h"
#include "controls/calendar.h"
#include "controls/calendar_win32.h"
#include "controls/spinner_win32.h"
#include "controls/coolbar_win32.h"
#include "controls/toolbar_win32.h"
#include "graphics/fonts_win32.h"
#include "grid/gridwindow.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "state/aplerror.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// Align codes as the record keeps them.
enum : int { AL_LEFT = 2, AL_RIGHT = 3, AL_BOTTOM = 4 };
// The flag word's class booleans (HasButtons; Header; AutoArrange; Wrap) and
// two-bit setting (HasLines).
constexpr uint32_t GF_FIRSTBOOL = 0x20, GF_HEADER = 0x800, GF_AUTOARRANGE = 0x1000, GF_WRAP = 0x400;
constexpr int GF_TWOBITSHIFT = 7;

int32_t scrollsetting(const uint8_t* r, int at) {
    int32_t v = recget<int32_t>(r, at);
    return v == -99 ? 0 : v;   // not given
}

bool recessed(const uint8_t* r) { return ((recflags(r) >> GF_EDGESHIFT) & 15) == 2; }



// The client rectangle of the window object n's children are made in.
RECT clientof(HWND parent) {
    RECT ref;
    GetClientRect(parent, &ref);
    return ref;
}

HMENU controlid(int32_t n) { return reinterpret_cast<HMENU>(intptr_t(guictlid(n))); }

// A window of one of the program's classes whose procedure does not bind
// it: bound now, its result filled.
HWND makebound(GuiCreateResult* res, int32_t n, DWORD ex, const wchar_t* base, const wchar_t* text, DWORD style,
               const RECT& box, HWND parent, HMENU id, void* param) {
    HWND w = win_makewindow(n, ex, classname(base), text, style, box, parent, id, param);
    win_fillresult(res, n, w != nullptr);
    if (w) win_bindobject(w, n);
    return w;
}

// ---- bars of buttons and tabs ---------------------------------------------------------------

// CoolBar, ToolControl and TabControl: child windows over their area, of the
// superclass named base.
void create_bar(GuiCreateResult* res, int32_t n, int) {
    const uint8_t* r = guirec(n);
    int cls = r[RB_CLASS];
    if (!win_comctlfor(res, n, 471)) return;
    int32_t p = guiparent(n);
    HWND parent = win_containerwindow(p);
    uint32_t style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, ex = 0, ctl = 0;
    int align = r[RB_ALIGN];
    const wchar_t* base = L"QuorelTab";
    if (cls == GC_COOLBAR) {
        base = L"QuorelCoolBar";
        style |= RBS_VARHEIGHT | CCS_NODIVIDER | CCS_NOPARENTALIGN;
        style |= align == AL_LEFT ? CCS_LEFT : align == AL_RIGHT ? CCS_RIGHT : align == AL_BOTTOM ? CCS_BOTTOM : CCS_TOP;
    } else if (cls == GC_TOOLCONTROL) {
        base = L"QuorelCoolTool";
        style |= TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE;
        if (align == AL_LEFT || align == AL_RIGHT) style |= CCS_VERT | TBSTYLE_WRAPABLE;
        ctl = TBSTYLE_EX_DRAWDDARROWS;
    } else {
        style |= TCS_TOOLTIPS;
    }
    win_explicitstyles(n, &style, &ex, &ctl);
    RECT box = win_initrect(n, clientof(parent), parent, L"");
    if (cls == GC_TOOLCONTROL) {
        // a tool control never starts outside its container
        if (box.left < 0) OffsetRect(&box, -box.left, 0);
        if (box.top < 0) OffsetRect(&box, 0, -box.top);
    }
    HWND w = win_makewindow(n, ex, classname(base), L"", style, box, parent, controlid(n));
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    if (cls == GC_TOOLCONTROL) {
        // a transparent look only when asked for
        if (!(style & TBSTYLE_TRANSPARENT))
            SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) & ~LONG_PTR(TBSTYLE_TRANSPARENT));
        SendMessageW(w, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageW(w, TB_SETEXTENDEDSTYLE, 0, ctl);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(objfont(n)), 0);
        SendMessageW(w, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(L"B\0"));
        toolcontrol_apply(n, GP_IMAGELISTOBJ);
    }
    // the control places itself by its own rules unless moved back; a band's child is the band's to place
    if (coolband_of(w) < 0) MoveWindow(w, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (cls == GC_TABCONTROL) tabcontrol_created(n, w);
    // a CoolBar of the Session object takes its room from the session window
    sessionchild_changed(n);
}

// ---- the program's own control classes -------------------------------------------------------

// Grid, Spinner, ButtonEdit and SM: child windows of the parent object's
// window.  A new SM object takes the place of the one before.
void create_owncontrol(GuiCreateResult* res, int32_t n, int flag) {
    // a grid saved by an older version takes the current layout first
    if (guirec(n)[RB_CLASS] == GC_GRID) grid_upgrade(n);
    HWND parent = win_containerwindow(guiparent(n));
    const uint8_t* r = guirec(n);
    int cls = r[RB_CLASS];
    uint32_t ex = 0, ctl = 0, style = win_givenstyle(n, &ex, &ctl);
    if (recessed(guirec(n))) ex |= WS_EX_CLIENTEDGE;
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    RECT box = win_initrect(n, clientof(parent), parent, caption);
    switch (cls) {
    case GC_GRID:
        // the grid's own procedure reads whether it is made for the first time
        makebound(res, n, ex, L"QuorelGrid", L"", style | WS_CHILD, box, parent, controlid(n),
                  reinterpret_cast<void*>(intptr_t(flag)));
        break;
    case GC_SPINNER: {
        // the field's own bits go to its procedure; a field without an edge keeps its border
        uint32_t ws = style & 0xFFFF0000u & ~uint32_t(WS_BORDER);
        if (!ex) ws |= style & WS_BORDER;
        makebound(res, n, ex, L"QuorelSpinner", caption, ws, box, parent, controlid(n),
                  reinterpret_cast<void*>(uintptr_t(style & 0xFFFF)));
        break;
    }
    case GC_BUTTONEDIT: {
        // the explicit style pairs and the field's own bits, for its procedure
        int32_t block[7] = {};
        if (const int32_t* pairs = gui_stylepairs(n)) std::memcpy(block, pairs, 6 * sizeof(int32_t));
        block[6] = int32_t(style & 0xFFFF);
        if (HWND w = makebound(res, n, ex, L"QuorelButtonEdit", L"", style & 0xFFFF0000u, box, parent, controlid(n),
                               block))
            SetWindowTextW(w, caption);
        break;
    }
    default: {
        // the character screen's window: one lives at a time
        for (int32_t k = 2; k <= int32_t(guiobj_count()); k++)
            if (const uint8_t* o = guirec_try(k); o && k != n && o[RB_CLASS] == GC_SM && o[RB_KIND] == SK_WINDOW)
                guiobj_delete(k);
        uint32_t sm = WS_CHILD | WS_CLIPCHILDREN | WS_TABSTOP | ((recflags(r) >> 2) & 3 ? WS_BORDER : 0);
        makebound(res, n, ex & WS_EX_CLIENTEDGE, L"QuorelSMObj", L"", sm, box, parent, controlid(n), nullptr);
        break;
    }
    }
}

// A TipField: a pop-up placed when it is shown, owned by the hidden parent
// window so that it goes with the program's other windows.
void create_tipfield(GuiCreateResult* res, int32_t n, int) {
    makebound(res, n, WS_EX_TOOLWINDOW, L"QuorelTip", L"", WS_POPUP | WS_BORDER, RECT{0, 0, 0, 0},
              win_containerwindow(1), nullptr, nullptr);
}

// ---- splitters ------------------------------------------------------------------------------

// A Splitter's record: Posn and Size as float32 x y width height (32765 not
// given) from byte 11, then its bar window.
constexpr int SP_POSN = SPR_POSN;
constexpr int SP_WINDOW = 27;

bool isdockedbar(const uint8_t* r) {
    int c = r[RB_CLASS];
    return r[RB_KIND] == SK_WINDOW && (c == GC_TOOLBAR || c == GC_STATUSBAR || c == GC_TABBAR || c == GC_COOLBAR ||
                                       c == GC_TOOLCONTROL);
}

struct FreeArea {
    HWND parent;
    PixRect area;
    int32_t upto;   // the bars from this one on leave it alone (0: none)
};

// The area a docked bar leaves of its container.
int32_t leavebar(int32_t c, void* arg) {
    auto* fa = static_cast<FreeArea*>(arg);
    if (c == fa->upto) return c;
    const uint8_t* r = guirec_try(c);
    HWND w = r && isdockedbar(r) ? recget<HWND>(r, WR_WINDOW) : nullptr;
    if (!w) return 0;
    RECT b;
    GetWindowRect(w, &b);
    MapWindowPoints(HWND_DESKTOP, fa->parent, reinterpret_cast<POINT*>(&b), 2);
    int8_t attach[4];
    std::memcpy(attach, r + WR_ATTACH, 4);
    gui_dockreduce(&fa->area, attach, {b.left, b.top, b.right, b.bottom});
    return 0;
}

// Coordinate i (x y width height) of Splitter n's Posn and Size in pixels of
// a parent of client size cw by ch: false when it is not given.
bool splitterpixels(int32_t n, int i, int32_t cw, int32_t ch, int32_t* px) {
    float v = recget<float>(guirec(n), SP_POSN + 4 * i);
    if (!(v < POSN_NONE)) return false;
    CoordRanges rg = gui_ranges(guiparent(n));
    bool down = i % 2;
    *px = coord_round(coord_convert(gui_coordsystem(n), CO_PIXEL, v, down ? ch : cw, down ? rg.ylo : rg.xlo,
                                    down ? rg.yhi : rg.xhi, i >= 2));
    return true;
}

// Where a new bar goes along one coordinate: the middle of its rectangle
// when Posn gives it, else the middle of the pane at the end of the chain
// of second panes (lo..hi), as the middle of a 3-pixel strip across it for
// the bar's own axis.
int32_t splitpoint(int32_t n, int i, bool axis, int32_t cw, int32_t ch, int32_t lo, int32_t hi) {
    int32_t at, extent;
    if (splitterpixels(n, i, cw, ch, &at)) return (at + at + (splitterpixels(n, i + 2, cw, ch, &extent) ? extent : 3)) / 2;
    if (!axis) return (lo + hi) / 2;
    int32_t a = (lo + hi - 3) / 2;
    return (2 * a + 3) / 2;
}

// The bar of Splitter n takes its BCol (none or the default: the button face).
void splittercolour(int32_t n, HWND bar) {
    COLORREF c;
    bool own = cellcolour(guirec(n) + SPR_BCOL, &c);
    sendprivate(bar, SM_SETCOLOUR, 0, own ? reinterpret_cast<LPARAM>(&c) : 0);
}

// The window of the object a Splitter's SplitObj1 or SplitObj2 names, or null.
HWND splitpane(int32_t n, int item) {
    W v = static_cast<W*>(pdata(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES])))[item];
    if (!isref(v)) return nullptr;
    W* ns = gui_isnamedref(v) ? nullptr : gui_nsvalue(v);
    int32_t obj = gui_isnamedref(v) ? gui_namedrefobj(v) : ns ? guins_obj(ns) : 0;
    return obj ? win_ofobject(obj) : nullptr;
}

// The objects SplitObj1 and SplitObj2 name fill the two panes of Splitter n's bar.
void splitterpanes(int32_t n, HWND bar) {
    HWND panes[2] = {splitpane(n, PVI_SPLITOBJ1), splitpane(n, PVI_SPLITOBJ2)};
    sendprivate(bar, SM_SETPANES, 0, reinterpret_cast<LPARAM>(panes));
}

// A Splitter: one bar of its container, which becomes a dock host.
void create_splitter(GuiCreateResult* res, int32_t n, int) {
    HWND parent = win_containerwindow(guiparent(n));
    const uint8_t* r = guirec(n);
    // a handle kept from another session names no bar here
    if (HWND kept = recget<HWND>(r, SP_WINDOW); kept && IsWindow(kept) && win_objectof(kept) == n) {
        *res = gui_created(n);
        return;
    }
    if (parent) dockhostinit(parent);
    DockHost* h = parent ? dockhost_of(parent) : nullptr;
    if (!h) {
        win_fillresult(res, n, false);
        return;
    }
    RECT client;
    GetClientRect(parent, &client);
    bool vertical = r[RB_STYLE] == ST_VERT;
    SplitNode* last = h->root;
    while (last->first) last = last->second;
    SplitRect pane;
    split_rect(h, last, &pane);
    int32_t cw = client.right, ch = client.bottom, across = -1;
    SplitRequest q{};
    // aligned right or bottom: the bar keeps its distance from that edge
    bool farside = r[RB_ALIGN] == AL_RIGHT || r[RB_ALIGN] == AL_BOTTOM;
    q.flags = int32_t((vertical ? SN_VERT : 0) | (recflags(r) & GF_VISIBLE ? 0 : SN_HIDDEN) | (farside ? SN_FAR : 0));
    if (!splitterpixels(n, vertical ? 2 : 3, cw, ch, &across)) across = -1;
    q.barwidth = across;
    q.x = splitpoint(n, 0, vertical, cw, ch, pane.left, pane.right);
    q.y = splitpoint(n, 1, !vertical, cw, ch, pane.top, pane.bottom);
    q.id = n;
    HWND w = reinterpret_cast<HWND>(sendprivate(parent, SM_INSERT, 0, reinterpret_cast<LPARAM>(&q)));
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    window_prop_set(w, WP_OBJECT, n, nullptr);
    recset<HWND>(guirec(n), SP_WINDOW, w);
    splittercolour(n, w);
    splitterpanes(n, w);
}

// Where a Splitter's window lies in its parent's client area, or its move
// there (the tree then takes the bar's stored position from it).
bool splitterplace(int32_t n, PixRect* at, bool move, int32_t* pw, int32_t* ph) {
    HWND w = win_splitterwindow(n), parent = w ? GetParent(w) : nullptr;
    if (!parent) return false;
    if (move) {
        bool moved = MoveWindow(w, at->left, at->top, at->right - at->left, at->bottom - at->top, TRUE);
        sendprivate(parent, SM_REREAD, 0, 0);
        return moved;
    }
    RECT r, client;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(parent, &client);
    *at = {r.left, r.top, r.right, r.bottom};
    *pw = client.right, *ph = client.bottom;
    return true;
}

// A live Splitter's bar takes a new BCol, new panes, Visible or Active, or goes to the middle of its new
// rectangle along its axis, as wide as the rectangle's extent there when
// Size gives it; its Posn is then read back from where the bar stands.
void splitterfollow(int32_t n, int prop) {
    HWND w = win_splitterwindow(n), parent = w ? GetParent(w) : nullptr;
    SplitNode* node = w ? splitbar_node(w) : nullptr;
    if (!node) return;
    if (prop == GP_BCOL) {
        splittercolour(n, w);
        return;
    }
    if (prop == GP_SPLITOBJ1 || prop == GP_SPLITOBJ2) {
        splitterpanes(n, w);
        return;
    }
    if (prop == GP_VISIBLE || prop == GP_ACTIVE) {
        uint32_t state = recflags(guirec(n)), flags = node->flags & ~(SN_HIDDEN | SN_DISABLED);
        flags |= (state & GF_VISIBLE ? 0 : SN_HIDDEN) | (state & GF_ACTIVE ? 0 : SN_DISABLED);
        sendprivate(w, SM_SETFLAGS, 0, LPARAM(flags));
        return;
    }
    RECT client;
    GetClientRect(parent, &client);
    bool vertical = node->flags & SN_VERT;
    int32_t at, extent;
    if (splitterpixels(n, vertical ? 2 : 3, client.right, client.bottom, &extent))
        sendprivate(w, SM_SETWIDTH, 0, extent);
    if (splitterpixels(n, vertical ? 0 : 1, client.right, client.bottom, &at))
        sendprivate(w, SM_SETPOS, 1, splitpoint(n, vertical ? 0 : 1, true, client.right, client.bottom, 0, 0));
    RECT b;
    GetWindowRect(w, &b);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&b), 2);
    win_splittermoved(n, {b.left, b.top, b.right, b.bottom});
}

}  // namespace

uint32_t win_controlstyle(const uint8_t* r) {
    uint32_t f = recflags(r), s = 0;
    int style = r[RB_STYLE];
    switch (r[RB_CLASS]) {
    case GC_TREEVIEW: {
        s = TVS_INFOTIP | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
        uint32_t lines = (f >> GF_TWOBITSHIFT) & 3;
        if (f & GF_FIRSTBOOL) s |= TVS_HASBUTTONS;
        if (lines >= 1) s |= TVS_HASLINES;
        if (lines >= 2) s |= TVS_LINESATROOT;
        break;
    }
    case GC_LISTVIEW:
        s = LVS_EDITLABELS | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS;
        if (r[RB_ALIGN] == AL_LEFT) s |= LVS_ALIGNLEFT;
        if (f & GF_AUTOARRANGE) s |= LVS_AUTOARRANGE;
        if (!(f & GF_HEADER)) s |= LVS_NOCOLUMNHEADER;
        if (!((f >> GF_TWOBITSHIFT) & 3)) s |= LVS_NOSORTHEADER;
        if (!(f & GF_WRAP)) s |= LVS_NOLABELWRAP;
        if (style == ST_SINGLE) s |= LVS_SINGLESEL;
        break;
    case GC_UPDOWN:
        s = UDS_WRAP;
        if (scrollsetting(r, WR_HSCROLL) < 0) s |= UDS_HORZ;
        break;
    case GC_CALENDAR:
        if (style == ST_MULTI) s = MCS_MULTISELECT;
        break;
    case GC_DATETIMEPICKER:
        // the long date, the short date with its century, the time
        s = datetime_formatstyle(0, recget<int32_t>(r, WR_DATEFIELD));
        if (r[RB_ALIGN] == AL_RIGHT) s |= DTS_RIGHTALIGN;
        break;
    case GC_GRID:
        s = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        if (scrollsetting(r, WR_HSCROLL) == -3) s |= WS_HSCROLL;
        if (scrollsetting(r, WR_VSCROLL) == -3) s |= WS_VSCROLL;
        break;
    default: break;
    }
    return s;
}

void win_controlsetup(int32_t n, HWND w, const RECT& box, uint32_t ctl) {
    switch (guirec(n)[RB_CLASS]) {
    case GC_LISTVIEW:
        // tips and images in every column, whatever else was asked
        ctl |= LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP;
        SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, ctl, ctl);
        break;
    case GC_UPDOWN:
        // where it was made, not beside a buddy it does not have
        MoveWindow(w, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
        break;
    case GC_CALENDAR: {
        // the months it shows decide its size unless one was given
        const uint8_t* r = guirec(n);
        float ps[4];
        std::memcpy(ps, r + WR_POSN, sizeof ps);
        RECT need{};
        if (SendMessageW(w, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)))
            SetWindowPos(w, nullptr, 0, 0, ps[2] < POSN_NONE ? box.right - box.left : need.right - need.left,
                         ps[3] < POSN_NONE ? box.bottom - box.top : need.bottom - need.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        calendar_created(n);
        break;
    }
    case GC_DATETIMEPICKER:
        datetime_created(n);
        break;
    case GC_COMBOEX:
        if (ctl) SendMessageW(w, CBEM_SETEXTENDEDSTYLE, ctl, ctl);
        break;
    default: break;
    }
}

int win_comctl = -1;

int win_comctlversion() {
    if (win_comctl >= 0) return win_comctl;
    win_comctl = 0;
    if (HMODULE m = GetModuleHandleW(L"comctl32.dll")) {
        auto fn = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(m, "DllGetVersion")));
        DLLVERSIONINFO v{sizeof v, 0, 0, 0, 0};
        if (fn && SUCCEEDED(fn(&v))) win_comctl = int(v.dwMajorVersion * 100 + v.dwMinorVersion);
    }
    return win_comctl;
}

bool win_comctlfor(GuiCreateResult* res, int32_t n, int need) {
    if (win_comctlversion() >= need) return true;
    statusprintf("Version 4.71 or greater of comctl32.dll is required.");
    *res = gui_notcreated(n);
    return false;
}

bool win_ownwindow(int cls) {
    switch (cls) {
    case GC_MDICLIENT:
    case GC_GRID:
    case GC_SPINNER:
    case GC_BUTTONEDIT:
    case GC_SM:
    case GC_TIPFIELD:
    case GC_PROPERTYSHEET: return true;
    default: return false;
    }
}

bool win_destroysplitter(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_SPLITTER) return false;
    if (HWND w = recget<HWND>(r, SP_WINDOW)) {
        window_prop_delete(w, WP_OBJECT);
        // the bar goes with its node's panes; one that lost its host just goes
        if (!sendprivate(w, SM_REMOVEBAR, 0, 0)) DestroyWindow(w);
    }
    recset<HWND>(guirec(n), SP_WINDOW, nullptr);
    return true;
}

HWND win_splitterwindow(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_SPLITTER ? recget<HWND>(r, SP_WINDOW) : nullptr;
}

void win_splitarea(HWND parent, int32_t p, RECT* area) { win_freearea(parent, p, 0, area); }

void win_freearea(HWND parent, int32_t p, int32_t upto, RECT* area) {
    GetClientRect(parent, area);
    FreeArea fa{parent, {area->left, area->top, area->right, area->bottom}, upto};
    guichild_find(p, leavebar, &fa);
    *area = {fa.area.left, fa.area.top, fa.area.right, fa.area.bottom};
}

void win_splittermoved(int32_t n, const SplitRect& bar) {
    HWND w = win_splitterwindow(n), parent = w ? GetParent(w) : nullptr;
    if (!parent) return;
    RECT client;
    GetClientRect(parent, &client);
    CoordRanges rg = gui_ranges(guiparent(n));
    bool vertical = guirec(n)[RB_STYLE] == ST_VERT;
    double px = vertical ? bar.left : bar.top;
    double v = coord_convert(CO_PIXEL, gui_coordsystem(n), px, vertical ? client.right : client.bottom,
                             vertical ? rg.xlo : rg.ylo, vertical ? rg.xhi : rg.yhi, false);
    recset<float>(guirec(n), SP_POSN + (vertical ? 0 : 4), float(v));
}

void wincontrols_install() {
    splitbar_install();
    guisvc.create[GC_SPLITTER] = create_splitter;
    guisvc.splitterplace = splitterplace;
    guisvc.splitterfollow = splitterfollow;
    for (int c : {GC_COOLBAR, GC_TOOLCONTROL, GC_TABCONTROL}) guisvc.create[c] = create_bar;
    for (int c : {GC_GRID, GC_SPINNER, GC_BUTTONEDIT, GC_SM}) guisvc.create[c] = create_owncontrol;
    spin_install();
    guisvc.create[GC_TIPFIELD] = create_tipfield;
}
