#include "grid/objimage_win32.h"

#include "grid/objimage.h"

#include <commctrl.h>

#include "controls/btndraw_win32.h"
#include "controls/statusbar_win32.h"
#include "graphics/fonts_win32.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "winshell/winmenuobj.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

constexpr uint32_t GF_CHECKED = 0x20;   // a MenuItem's Checked
// The margin the menu's and the image list's drawings keep from the view's edges.
constexpr int MARGIN = 20;

// A Font object's sample: the characters 0 to 255, 16 to a line.  Each line
// is drawn on its own, so that CR, LF and the other control characters show
// the font's glyphs for them instead of breaking the line.
void gui_drawfontsample(int32_t n, HDC dc) {
    HFONT font = font_handle(n);
    HGDIOBJ was = font ? SelectObject(dc, font) : nullptr;
    int mode = SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT line{0, 0, 0x4000, tm.tmHeight};
    for (int row = 0; row < 16; row++) {
        wchar_t text[16];
        for (int k = 0; k < 16; k++) text[k] = wchar_t(row * 16 + k);
        DrawTextW(dc, text, 16, &line, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_LEFT | DT_TOP);
        OffsetRect(&line, 0, tm.tmHeight);
    }
    SetBkMode(dc, mode);
    if (was) SelectObject(dc, was);
}

// An ImageList's images left to right, a new row after one that ends past
// the right margin, until the rows reach the bottom margin.
void gui_drawimagelist(int32_t n, HDC dc, const RECT& client) {
    HIMAGELIST list = imagelist_handle(n);
    int cx = 0, cy = 0;
    if (!list || !ImageList_GetIconSize(list, &cx, &cy) || cx <= 0 || cy <= 0) return;
    int x = 0, y = 0;
    for (int i = 0, count = ImageList_GetImageCount(list); i < count && y < client.bottom - MARGIN; i++) {
        ImageList_Draw(list, i, dc, x, y, ILD_NORMAL);
        x += cx;
        if (x > client.right - MARGIN) x = 0, y += cy;
    }
}

struct MenuImage {
    HWND owner;
    HDC dc;
    RECT block;   // the entries drawn so far: their bottom grows
};

// One entry of the menu, measured and drawn by its owner's window as the
// owner-drawn menu entry it is.
int32_t drawmenuentry(int32_t child, void* arg) {
    auto* m = static_cast<MenuImage*>(arg);
    const uint8_t* r = guirec_try(child);
    int kind = r ? r[RB_KIND] : -1;
    if (kind != GC_MENU && kind != GC_MENUITEM && kind != GC_SEPARATOR) return 0;
    UINT id = kind == GC_MENU ? UINT(UINT_PTR(menu_handle(child))) : UINT(guictlid(child));
    MEASUREITEMSTRUCT mi{ODT_MENU, 0, id, 0, 0, ULONG_PTR(child)};
    SendMessageW(m->owner, WM_MEASUREITEM, 0, LPARAM(&mi));
    r = guirec_try(child);   // the owner's window may have run APL code
    if (!r) return 0;
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_MENU;
    di.itemID = id;
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = kind == GC_MENUITEM && (recflags(r) & GF_CHECKED) ? ODS_CHECKED : 0;
    di.hwndItem = reinterpret_cast<HWND>(menu_parenthandle(child));
    di.hDC = m->dc;
    di.rcItem = {m->block.left, m->block.bottom, m->block.right, m->block.bottom + int(mi.itemHeight)};
    di.itemData = ULONG_PTR(child);
    SendMessageW(m->owner, WM_DRAWITEM, 0, LPARAM(&di));
    m->block.bottom += int(mi.itemHeight);
    return 0;
}

void drawline(HDC dc, COLORREF colour, POINT from, POINT corner, POINT to) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ was = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, corner.x, corner.y);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, was);
    DeleteObject(pen);
}

// A Menu's entries one under the other in the menu font and colour, framed
// as a raised block when there were any.
void gui_drawmenuimage(int32_t n, HDC dc, const RECT& client) {
    MenuImage m{menu_window(n), dc, {MARGIN / 2, MARGIN / 2, client.right - MARGIN / 2, MARGIN / 2}};
    if (!m.owner) return;
    HGDIOBJ was = SelectObject(dc, menufont() ? menufont() : GetStockObject(DEFAULT_GUI_FONT));
    COLORREF back = SetBkColor(dc, GetSysColor(COLOR_MENU));
    guichild_find(n, drawmenuentry, &m);
    SetBkColor(dc, back);
    SelectObject(dc, was);
    if (m.block.bottom == m.block.top) return;
    const RECT& b = m.block;
    drawline(dc, GetSysColor(COLOR_BTNHIGHLIGHT), {b.left - 1, b.bottom}, {b.left - 1, b.top - 1}, {b.right, b.top - 1});
    drawline(dc, GetSysColor(COLOR_BTNSHADOW), {b.right, b.top - 1}, {b.right, b.bottom}, {b.left - 2, b.bottom});
}

// A StatusField drawn by its bar's painter with its rectangle 10 pixels in
// from the view's corner.
void drawstatusfield(int32_t n, HDC dc) {
    RECT f;
    if (!statusfield_rect(n, &f)) return;
    int mode = SetBkMode(dc, TRANSPARENT);
    POINT origin;
    SetWindowOrgEx(dc, f.left - MARGIN / 2, f.top - MARGIN / 2, &origin);
    statusfield_paint(n, dc);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    SetBkMode(dc, mode);
}

// The window prints itself, kept to its own size: what paints its background
// over the device's whole clip box must not paint the view beyond it.
void printwindow(HWND w, HDC dc) {
    RECT r;
    if (!w || !GetWindowRect(w, &r)) return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessageW(w, WM_PRINT, WPARAM(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
}

}  // namespace

int gui_drawimage(int32_t n, HWND view, HDC dc) {
    if (!gui_hasimage(n) || !view || !dc) return 0;
    const uint8_t* r = guirec(n);
    RECT client;
    GetClientRect(view, &client);
    switch (r[RB_CLASS]) {
    case GC_FONT: gui_drawfontsample(n, dc); return 0;
    case GC_BITMAP: drawpicture(dc, &client, n, PS_NORMAL, nullptr, false, false); return 0;
    case GC_ICON:
    case GC_CURSOR:
        if (HICON h = recget<HICON>(r, RR_FIRST)) DrawIconEx(dc, 0, 0, h, 0, 0, 0, nullptr, DI_NORMAL);
        return 0;
    case GC_METAFILE: playmetafile(dc, metaclose(n), 0, 0, client.right, client.bottom); return 0;
    case GC_IMAGELIST: gui_drawimagelist(n, dc, client); return 0;
    case GC_MENU: gui_drawmenuimage(n, dc, client); return 0;
    case GC_STATUSFIELD: drawstatusfield(n, dc); return 0;
    case GC_BUTTON: {
        // the owner-drawn ones (push buttons, pictures) by the program's painter;
        // check boxes and radio buttons by their own window
        HWND w = win_ofobject(n);
        if (w && (recflags(r) & GF_OWNERDRAWN)) drawbutton(dc, IsWindowEnabled(w) ? 1 : 3, n);
        else printwindow(w, dc);
        return 0;
    }
    default: printwindow(win_ofobject(n), dc); return 0;
    }
}

void gui_setimageview(int32_t n, HWND view) {
    HWND w = win_ofobject(n);
    if (!w) return;
    if (view) window_prop_set(w, WP_IMAGEVIEW, reinterpret_cast<intptr_t>(view), nullptr);
    else window_prop_delete(w, WP_IMAGEVIEW);
}

void gui_refreshimageview(HWND w) {
    if (auto view = reinterpret_cast<HWND>(window_prop_get(w, WP_IMAGEVIEW))) InvalidateRect(view, nullptr, TRUE);
}
