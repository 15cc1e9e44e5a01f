// A ListView's items and report columns in its control, and the item
// events that mouse buttons raise on list and tree views.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "controls/dragtrack_win32.h"
#include "controls/items.h"
#include "controls/items_win32.h"
#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guictlmeth.h"
#include "guiobj/guiitemmeth.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "state/stack.h"
#include "format/utf.h"
#include "memory/pockutil.h"
#include "sysfns/quadvar.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winapp.h"
#include "winshell/winutil.h"

namespace {

enum : int {
    EV_CALENDARDOWN = 271, EV_CALENDARUP = 272, EV_CALENDARDBLCLICK = 273, EV_CALENDARMOVE = 274,
    EV_SETITEMPOSITION = 322, EV_ITEMDOWN = 340, EV_ITEMUP = 341, EV_ITEMDBLCLICK = 342
};
constexpr int DEFAULTWIDTH = 100;

W* word(int32_t n, int at) {
    W w = guiobj_at(n)[at];
    return isref(w) ? P(w) : nullptr;
}

// Align codes that centre a column, and those that put it to the right.
constexpr int AL_TOP = 1, AL_RIGHT = 3, AL_BOTTOM = 4, AL_CENTER = 5, AL_CENTRE = 6, AL_TOPRIGHT = 8, AL_BOTTOMRIGHT = 10;

// The format of column i by ColTitleAlign: column 0 is always on the left.
int columnformat(int32_t n, UW i) {
    W* align = word(n, COLTITLEALIGN_WORD);
    if (i == 0 || !align || i >= pocketcount(align)) return LVCFMT_LEFT;
    int a = pock_intat(align, i, 0);
    if (a == AL_TOP || a == AL_BOTTOM || a == AL_CENTER || a == AL_CENTRE) return LVCFMT_CENTER;
    if (a == AL_RIGHT || a == AL_TOPRIGHT || a == AL_BOTTOMRIGHT) return LVCFMT_RIGHT;
    return LVCFMT_LEFT;
}

int lv_columncount(HWND w) {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT;
    int k = 0;
    while (SendMessageW(w, LVM_GETCOLUMNW, WPARAM(k), reinterpret_cast<LPARAM>(&c))) k++;
    return k;
}

// The report columns: one per ReportInfo column and one for the items, else
// one per ColTitles item, else one; made again when their number changes,
// else given their titles.  Widths the first k from widths, then 100.
void lvcolumns_make(int32_t n, HWND w, const int* widths, int k) {
    W* info = word(n, REPORTINFO_WORD);
    UW want = info && isarray(info) && prank(info) == 2 ? pshape(info)[1] + 1
                                                        : word(n, COLTITLES_WORD) ? textitemcount(word(n, COLTITLES_WORD)) : 1;
    if (want == 0) want = 1;
    bool remake = UW(lv_columncount(w)) != want;
    if (remake)
        while (SendMessageW(w, LVM_DELETECOLUMN, 0, 0)) {}
    for (UW i = 0; i < want; i++) {
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | (remake ? LVCF_WIDTH : 0);
        c.fmt = columnformat(n, i);
        c.cx = int(i) < k ? widths[i] : DEFAULTWIDTH;
        c.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(textitemw(word(n, COLTITLES_WORD), i)));
        c.iSubItem = int(i);
        SendMessageW(w, remake ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
    }
}

// The first three ImageLists of ImageListObj as the normal, small and state
// images; the check boxes, which are state images, stay on.
void lv_setimagelists(int32_t n, HWND w) {
    DWORD ex = DWORD(SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    if (ex & LVS_EX_CHECKBOXES) SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);
    static constexpr int uses[] = {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE};
    // the value is read again for each list: a list view's messages may
    // reach a window procedure, which may move it
    for (int k = 0; k < 3; k++)
        SendMessageW(w, LVM_SETIMAGELIST, WPARAM(uses[k]),
                     reinterpret_cast<LPARAM>(imagelist_named(guiobj_at(n)[IMAGELISTS_WORD], k)));
    if (ex & LVS_EX_CHECKBOXES) SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    SendMessageW(w, LVM_UPDATE, 0, 0);
}

// The header's image list, and each column's image or sort arrow by
// HeaderImageIndex (kept less ⎕IO): -1 from ⎕IO the sort-up arrow, -2 the
// sort-down arrow, an image number its image, anything else nothing.
void lv_applyheaderimages(int32_t n, HWND w) {
    if (HWND header = reinterpret_cast<HWND>(SendMessageW(w, LVM_GETHEADER, 0, 0)))
        SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL,
                     reinterpret_cast<LPARAM>(imagelist_named(guiobj_at(n)[HEADERIMAGELIST_WORD], 0)));
    W* index = word(n, HEADERIMAGEINDEX_WORD);
    UW count = std::max(index ? pocketcount(index) : 0, UW(lv_columncount(w)));
    int32_t origin = sysvarint(SV_QIO, 1);
    for (UW i = 0; i < count; i++) {
        // read again for each column: the header's notifications reach a
        // window procedure, which may move the values
        index = word(n, HEADERIMAGEINDEX_WORD);
        int32_t v = index && i < pocketcount(index) ? pock_intat(index, i, 0) : -10;
        LVCOLUMNW c{};
        c.mask = LVCF_FMT;
        if (!SendMessageW(w, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c))) continue;
        c.fmt &= ~(HDF_SORTDOWN | HDF_SORTUP | LVCFMT_IMAGE);
        if (v + origin == -2) c.fmt |= HDF_SORTDOWN;
        else if (v + origin == -1) c.fmt |= HDF_SORTUP;
        else if (v >= 0) {
            c.fmt |= LVCFMT_IMAGE;
            c.mask |= LVCF_IMAGE;
            c.iImage = v;
        }
        SendMessageW(w, LVM_SETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
    }
}

// Row i of ReportInfo's column j as text (empty beyond it).
const char16_t* reporttext(int32_t n, UW i, UW j) { return cellastext(word(n, REPORTINFO_WORD), i, j); }

// An item's hit: its number (a tree's ordinal) or -1, and the hit flags.
int32_t item_hittest(int32_t n, HWND w, LPARAM lp, UINT* flags) {
    POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
    if (guirec(n)[RB_CLASS] == GC_TREEVIEW) {
        TVHITTESTINFO h{};
        h.pt = p;
        HTREEITEM item = TreeView_HitTest(w, &h);
        *flags = h.flags;
        return item ? tree_ordinal(n, reinterpret_cast<intptr_t>(item)) : -1;
    }
    LVHITTESTINFO h{};
    h.pt = p;
    int32_t item = int32_t(SendMessageW(w, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&h)));
    *flags = h.flags;
    return item;
}

// The item event of a button message and its button (1 left, 2 right, 4
// middle); 0 for another message.
int itemevent_frommsg(UINT m, int* button) {
    switch (m) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: break;
    default: return 0;
    }
    *button = m <= WM_LBUTTONDBLCLK ? 1 : m <= WM_RBUTTONDBLCLK ? 2 : 4;
    UINT first = *button == 1 ? WM_LBUTTONDOWN : *button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return m == first ? EV_ITEMDOWN : m == first + 1 ? EV_ITEMUP : EV_ITEMDBLCLICK;
}

int shiftstate() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// View: Icon, SmallIcon, List and Report are the low two style bits; the
// tile view is asked for.
void lv_applyview(int32_t n, HWND w) {
    int v = lv_view(n);
    if (v == 4) {
        SendMessageW(w, LVM_SETVIEW, LV_VIEW_TILE, 0);
        return;
    }
    static constexpr LONG_PTR styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
    SetWindowLongPtrW(w, GWL_STYLE, (s & ~LONG_PTR(LVS_TYPEMASK)) | styles[v]);
}

// ---- groups -----------------------------------------------------------------------------------------

// How many groups the program gave the window last: the most ids that
// removing them asks for.  A control that answers neither success nor
// failure plainly (Wine's answers 0 to everything) cannot keep the loop going.
constexpr int32_t WP_LVGROUPS = 92;

// A group's header or footer as 16-bit text in buf (at most 1023 units).
wchar_t* grouptext(W* part, wchar_t* buf) {
    UW n = 0;
    if (part) n = towide(reinterpret_cast<char16_t*>(buf), 1023, pdata(part), pocketcount(part), ptype(part), 1);
    buf[n] = 0;
    return buf;
}

// The kept ItemGroups as the window's groups, after the ones it had.
void lvgroups_apply(int32_t n, HWND w) {
    UW kept = UW(window_prop_get(w, WP_LVGROUPS));
    for (UW id = 0; id < kept; id++)
        if (SendMessageW(w, LVM_REMOVEGROUP, WPARAM(id), 0) == -1) break;
    window_prop_delete(w, WP_LVGROUPS);
    W* groups = word(n, ITEMGROUPS_WORD);
    if (!groups) return;
    SendMessageW(w, LVM_ENABLEGROUPVIEW, TRUE, 0);
    int32_t origin = sysvarint(SV_QIO, 1);
    UW count = pocketcount(groups);
    for (UW g = 0; g < count; g++) {
        // read again for each part: a window procedure may move the values
        auto part = [n, g](int k) -> W* {
            W* def = P(static_cast<W*>(pdata(word(n, ITEMGROUPS_WORD)))[g]);
            W w = UW(k) < pocketcount(def) ? static_cast<W*>(pdata(def))[k] : 0;
            return isref(w) && pocketcount(P(w)) ? P(w) : nullptr;
        };
        wchar_t header[1024], footer[1024];
        LVGROUP lg{};
        lg.cbSize = sizeof lg;
        lg.mask = LVGF_GROUPID;
        lg.iGroupId = int(g);
        if (part(GROUP_HEADER)) lg.mask |= LVGF_HEADER, lg.pszHeader = grouptext(part(GROUP_HEADER), header);
        if (part(GROUP_FOOTER)) lg.mask |= LVGF_FOOTER, lg.pszFooter = grouptext(part(GROUP_FOOTER), footer);
        lg.mask |= LVGF_ALIGN;
        lg.uAlign = part(GROUP_ALIGN) ? UINT(pock_intat(part(GROUP_ALIGN), 0, 9)) : 9;
        if (part(GROUP_STATE)) lg.mask |= LVGF_STATE, lg.state = UINT(pock_intat(part(GROUP_STATE), 0, 0));
        SendMessageW(w, LVM_INSERTGROUP, WPARAM(g), reinterpret_cast<LPARAM>(&lg));
        window_prop_set(w, WP_LVGROUPS, intptr_t(g + 1), nullptr);
        if (part(GROUP_ITEMS))
            for (UW i = 0; i < pocketcount(part(GROUP_ITEMS)); i++) {
                LVITEMW it{};
                it.mask = LVIF_GROUPID;
                it.iItem = pock_intat(part(GROUP_ITEMS), i, 0) - origin;
                it.iGroupId = int(g);
                SendMessageW(w, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
            }
    }
}

// The kept ItemGroupMetrics given to the window's groups.
void lvgroupmetrics_apply(int32_t n, HWND w) {
    W* kept = word(n, ITEMGROUPMETRICS_WORD);
    if (!kept || !pocketcount(kept)) return;
    GroupMetricsFields f;
    lvgroupmetrics_fields(kept, &f);
    auto colour = [](const uint8_t* cell) {
        COLORREF c = 0;
        cellcolour(cell, &c);
        return c;
    };
    LVGROUPMETRICS m{};
    m.cbSize = sizeof m;
    if (f.text) {
        m.mask |= LVGMF_TEXTCOLOR;
        m.crHeader = colour(f.textcolour[0]);
        m.crFooter = colour(f.textcolour[1]);
    }
    if (f.sizes) {
        m.mask |= LVGMF_BORDERSIZE;
        m.Left = UINT(f.border[0]), m.Top = UINT(f.border[1]), m.Right = UINT(f.border[2]), m.Bottom = UINT(f.border[3]);
    }
    if (f.borders) {
        m.mask |= LVGMF_BORDERCOLOR;
        m.crLeft = colour(f.bordercolour[0]), m.crTop = colour(f.bordercolour[1]);
        m.crRight = colour(f.bordercolour[2]), m.crBottom = colour(f.bordercolour[3]);
    }
    SendMessageW(w, LVM_ENABLEGROUPVIEW, TRUE, 0);
    SendMessageW(w, LVM_SETGROUPMETRICS, 0, reinterpret_cast<LPARAM>(&m));
}

// How many groups the window has: ids 0, 1, 2 ... for as long as the control
// finds each, never beyond the groups it was given; none with group view off.
UW lvgroups_count(HWND w) {
    if (!SendMessageW(w, LVM_ISGROUPVIEWENABLED, 0, 0)) return 0;
    UW kept = UW(window_prop_get(w, WP_LVGROUPS)), k = 0;
    for (; k < kept; k++) {
        LVGROUP g{};
        g.cbSize = sizeof g;
        g.mask = LVGF_GROUPID;
        if (SendMessageW(w, LVM_GETGROUPINFO, WPARAM(k), reinterpret_cast<LPARAM>(&g)) != LRESULT(k)) break;
    }
    return k;
}

// Whether item i of the window is in group g.
bool lvitem_ingroup(HWND w, int i, UW g) {
    LVITEMW it{};
    it.mask = LVIF_GROUPID;
    it.iItem = i;
    it.iGroupId = -1;
    return SendMessageW(w, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)) && it.iGroupId == int(g);
}

// Group g as a definition: its header, the numbers of its items (ascending),
// its alignment and state, its footer.
W lvgroup_get(HWND w, UW g, int32_t origin) {
    wchar_t header[1024] = {}, footer[1024] = {};
    LVGROUP lg{};
    lg.cbSize = sizeof lg;
    lg.mask = LVGF_HEADER | LVGF_FOOTER | LVGF_STATE | LVGF_ALIGN;
    lg.pszHeader = header, lg.cchHeader = 1023;
    lg.pszFooter = footer, lg.cchFooter = 1023;
    SendMessageW(w, LVM_GETGROUPINFO, WPARAM(g), reinterpret_cast<LPARAM>(&lg));
    int count = int(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0));
    UW k = 0;
    for (int i = 0; i < count; i++) k += lvitem_ingroup(w, i, g);
    ProtectedLocal items;
    protpush(&items, A(getarray(ET_INT32, 1, k)));
    std::memset(pdata(P(items.pocket)), 0, k * sizeof(int32_t));
    // located again for each item: a window procedure may move it
    for (UW i = 0, j = 0; int(i) < count && j < k; i++)
        if (lvitem_ingroup(w, int(i), g)) static_cast<int32_t*>(pdata(P(items.pocket)))[j++] = int32_t(i) + origin;
    W v = lvgroup_value(reinterpret_cast<const char16_t*>(header), UW(wcsnlen(header, 1023)), &items, int32_t(lg.uAlign),
                        int32_t(lg.state), reinterpret_cast<const char16_t*>(footer), UW(wcsnlen(footer, 1023)));
    protdrop(&items);
    return v;
}

// ItemGroups or ItemGroupMetrics as the control answers them.
W lvgroups_read(int32_t n, int prop) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    if (prop == GP_ITEMGROUPMETRICS) {
        LVGROUPMETRICS m{};
        m.cbSize = sizeof m;
        m.mask = LVGMF_TEXTCOLOR | LVGMF_BORDERSIZE | LVGMF_BORDERCOLOR;
        SendMessageW(w, LVM_GETGROUPMETRICS, 0, reinterpret_cast<LPARAM>(&m));
        const uint32_t colours[6] = {m.crHeader, m.crFooter, m.crTop, m.crLeft, m.crBottom, m.crRight};
        const int32_t sizes[4] = {int32_t(m.Top), int32_t(m.Left), int32_t(m.Bottom), int32_t(m.Right)};
        return lvgroupmetrics_value(colours, sizes);
    }
    UW count = lvgroups_count(w);
    if (!count) return lvgroups_none();
    int32_t origin = sysvarint(SV_QIO, 1);
    return itemvector(count, [w, origin](UW g) { return lvgroup_get(w, g, origin); });
}

}  // namespace

int itemdrag(int32_t n, HWND w, int32_t item, bool right) {
    if (guirec(n)[RB_CLASS] != GC_LISTVIEW || !lv_dragitems(n)) return 0;
    DragTrack d{};
    d.right = right;
    if (!dragtrack_run(w, item, &d)) return IsWindow(w) ? 0 : 1;
    // the item goes where it was dropped unless a callback takes the event
    if (!gui_postevent(EV_SETITEMPOSITION, n, right ? 2 : 1, item, d.at.y, d.at.x, shiftstate(), nullptr))
        SendMessageW(w, LVM_SETITEMPOSITION32, WPARAM(item), reinterpret_cast<LPARAM>(&d.at));
    return 1;
}

bool lvitems_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    lv_applyview(n, w);
    SendMessageW(w, LVM_DELETEALLITEMS, 0, 0);
    lvcolumns_make(n, w, nullptr, 0);
    lv_setimagelists(n, w);
    lv_applyheaderimages(n, w);
    UW count = textitemcount(word(n, ITEMS_WORD));
    W* info = word(n, REPORTINFO_WORD);
    UW subitems = info && isarray(info) && prank(info) == 2 ? pshape(info)[1] : 0;
    // the report cells show images of their own only with this style (a
    // new control has it)
    bool cellimages = lv_hasreportimages(n);
    if (cellimages) SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SUBITEMIMAGES, LVS_EX_SUBITEMIMAGES);
    bool ok = true;
    for (UW i = 0; i < count && ok; i++) {
        LVITEMW it{};
        it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        it.iItem = int(i);
        // read again for each item: a window procedure may move the values
        it.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(textitemw(word(n, ITEMS_WORD), i)));
        it.cchTextMax = 255;
        it.iImage = treeslot_at(word(n, IMAGEINDEX_WORD), i);
        it.lParam = LPARAM(i);
        ok = SendMessageW(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)) != -1;
        for (UW j = 0; j < subitems && ok; j++) {
            LVITEMW sub{};
            sub.mask = LVIF_TEXT | (cellimages ? LVIF_IMAGE : 0);
            sub.iItem = int(i);
            sub.iSubItem = int(j + 1);
            sub.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(reporttext(n, i, j)));
            sub.iImage = lv_reportimage(n, i, j);
            SendMessageW(w, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&sub));
        }
    }
    if (ok) {
        lvgroups_apply(n, w);
        lvgroupmetrics_apply(n, w);
    }
    return ok;
}

LRESULT lv_customdraw(int32_t n, NMHDR* h) {
    auto* d = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    uint8_t cell[4];
    switch (d->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return word(n, REPORTBCOL_WORD) ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        COLORREF c;
        d->clrTextBk = lv_reportbcol(n, UW(d->iSubItem), cell) && cellcolour(cell, &c) ? c : CLR_DEFAULT;
        return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
    }
}

bool lvsel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    LRESULT count = SendMessageW(w, LVM_GETITEMCOUNT, 0, 0);
    putword(*out, selmarks(UW(count < 0 ? 0 : count), [w](UW i) {
        return (SendMessageW(w, LVM_GETITEMSTATE, WPARAM(i), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    }));
    return true;
}

bool lvsel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!isref(textprop_stored(n, OSI_SELITEMS)) || !w) return true;
    int count = int(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        // read again for each item: a window procedure may move the marks
        W v = textprop_stored(n, OSI_SELITEMS);
        if (!isref(v)) break;
        LVITEMW it{};
        it.stateMask = LVIS_SELECTED;
        it.state = pock_intat(P(v), UW(i), 0) ? LVIS_SELECTED : 0;
        SendMessageW(w, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&it));
    }
    return true;
}

void listview_install() { lvgroups_reader = lvgroups_read; }

int itemevent_post(int32_t n, HWND w, UINT m, LPARAM lp) {
    int button = 0;
    int event = itemevent_frommsg(m, &button);
    UINT flags = 0;
    int32_t item = event ? item_hittest(n, w, lp, &flags) : -1;
    if (item < 0) return -1;
    return gui_postevent(event, n, 0, item, button, shiftstate(), flags, nullptr);
}

int calendar_mouseevent(int32_t n, HWND w, UINT m, LPARAM lp) {
    int button = 0;
    int event = 0;
    if (m == WM_MOUSEMOVE) event = EV_CALENDARMOVE;
    else if (int item = itemevent_frommsg(m, &button))
        event = item == EV_ITEMUP ? EV_CALENDARUP : item == EV_ITEMDBLCLICK ? EV_CALENDARDBLCLICK : EV_CALENDARDOWN;
    if (!event) return 0;
    MCHITTESTINFO h{};
    h.cbSize = sizeof h;
    h.pt = {short(LOWORD(lp)), short(HIWORD(lp))};
    SendMessageW(w, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&h));
    CtlDate date;
    static_assert(sizeof date == sizeof h.st);
    std::memcpy(&date, &h.st, sizeof date);
    // the part of the calendar hit, and the date or weekday there
    struct Area {
        UINT hit;
        int32_t code;
        int value;   // 0 none, 1 the date's day number, 2 its weekday
    };
    static constexpr Area areas[] = {
        {MCHT_TITLE, 7, 0},          {MCHT_TITLEMONTH, 10, 0},       {MCHT_TITLEYEAR, 11, 0},
        {MCHT_CALENDAR, 1, 0},       {MCHT_CALENDARDATE, 2, 1},      {MCHT_CALENDARDAY, 5, 2},
        {MCHT_CALENDARWEEKNUM, 6, 1}, {MCHT_TITLEBTNNEXT, 8, 0},     {MCHT_TITLEBTNPREV, 9, 0},
        {MCHT_CALENDARDATENEXT, 3, 0}, {MCHT_CALENDARDATEPREV, 4, 0},
    };
    int32_t code = 0, value = 0;
    for (const Area& a : areas)
        if (h.uHit == a.hit) {
            code = a.code;
            value = a.value == 1 ? ctl_daynumber(date) : a.value == 2 ? date.weekday : 0;
        }
    gui_postevent(event, n, 0, value, button, shiftstate(), code, nullptr);
    return value;
}
