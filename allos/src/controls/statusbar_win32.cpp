// StatusBars painted through an off-screen bitmap, their StatusFields drawn
// as rectangles of the bar: backgrounds, pictures, themed or plain frames,
// Caption and Text, the size grip, and the fields clipped out for the bar's
// drawn children.
#include "controls/statusbar_win32.h"

#include <uxtheme.h>

#include "controls/frames.h"
#include "controls/frames_win32.h"
#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "graphics/grafxkids.h"
#include "graphics/grafxwin32.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

constexpr int EV_EXPOSE = 32;
// The theme parts of the "STATUS" class: the bar's background and a field.
constexpr int SP_BACKGROUND = 0, SP_FIELD = 1;
// How far a field's text stands inside its rectangle.
constexpr int FIELD_INSET = 2;
constexpr UINT FIELD_TEXTFORMAT = DT_SINGLELINE | DT_VCENTER;

bool isfield(int32_t n) { return guirec_class(n) == GC_STATUSFIELD; }

bool shownfield(int32_t n) { return isfield(n) && (recflags(guirec(n)) & GF_VISIBLE); }

// The field's Caption (owncaption) or Text as UTF-16, cut to 255 characters.
void fieldtext(int32_t field, bool caption, wchar_t* out) {
    out[0] = 0;
    W v = guiobj_at(field)[caption ? GO_SLOT + 2 : GO_SLOT];
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return;
    gui_text16(P(v), reinterpret_cast<char16_t*>(out));
}

// The width of the border of the field's EdgeStyle, which its clipping leaves.
int edgewidth(int32_t field) {
    int code = int((recflags(guirec(field)) >> GF_EDGESHIFT) & 15);
    return code == EDGE_DEFAULT ? 0 : borderwidth(code);
}

HANDLE statustheme(HWND w) { return visualstyles ? theme_get(w, TH_STATUS) : nullptr; }

// A brush of the field's own background: its BCol, or the bar's background
// under a picture; null when the bar's background shows through it.
HBRUSH fieldbrush(int32_t field, int32_t bar) {
    const uint8_t* r = guirec(field);
    COLORREF c;
    if (cellcolour(r + WR_BCOL, &c)) return CreateSolidBrush(c);
    if (r[WR_BCOL] != 0 || !objpicture(field)) return nullptr;
    if (HBRUSH b = objbrush(bar)) return b;
    return CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

struct FieldWalk {
    HDC dc;
    int32_t bar;
    HRGN rest;
};

int32_t erasefield(int32_t c, void* arg) {
    auto* walk = static_cast<FieldWalk*>(arg);
    RECT box;
    if (!shownfield(c) || !statusfield_rect(c, &box)) return 0;
    HBRUSH b = fieldbrush(c, walk->bar);
    if (!b) return 0;
    HRGN clip = CreateRectRgnIndirect(&box);
    SelectClipRgn(walk->dc, clip);
    if (!paintpicture(c, walk->dc, box, b)) FillRect(walk->dc, &box, b);
    SelectClipRgn(walk->dc, nullptr);
    CombineRgn(walk->rest, walk->rest, clip, RGN_DIFF);
    DeleteObject(clip);
    DeleteObject(b);
    return 0;
}

int32_t paintone(int32_t c, void* arg) {
    if (isfield(c)) statusfield_paint(c, *static_cast<HDC*>(arg));
    return 0;
}

int32_t clipfield(int32_t c, void* arg) {
    RECT box;
    if (!shownfield(c) || !statusfield_rect(c, &box)) return 0;
    int e = edgewidth(c);
    InflateRect(&box, e, e);
    HRGN k = CreateRectRgnIndirect(&box);
    HRGN rest = *static_cast<HRGN*>(arg);
    CombineRgn(rest, rest, k, RGN_DIFF);
    DeleteObject(k);
    return 0;
}

// The field's frame: the theme's pane, else its EdgeStyle's 3-D frame, else
// a thin outline.
void fieldframe(int32_t field, HDC dc, const RECT& box, HWND bar) {
    if (HANDLE t = statustheme(bar); t && SUCCEEDED(DrawThemeBackground(t, dc, SP_FIELD, 0, &box, nullptr))) {
        paintpicture(field, dc, box, nullptr);
        return;
    }
    int code = edgestyle_eff(int((recflags(guirec(field)) >> GF_EDGESHIFT) & 15), GC_STATUSFIELD, false);
    if (code != EDGE_NONE) {
        draw3dframe(dc, &box, code, 1, -1, 0);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ was = SelectObject(dc, pen);
    POINT corners[] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                       {box.left, box.bottom - 1}, {box.left, box.top}};
    Polyline(dc, corners, 5);
    SelectObject(dc, was);
    DeleteObject(pen);
}

// The text colour of a field: its own, else its bar's, else the class's.
COLORREF fieldforeground(int32_t field) {
    return objforeground(field, objforeground(guiparent(field), GetSysColor(COLOR_BTNTEXT)));
}

void create_field(GuiCreateResult* res, int32_t n, int) {
    *res = gui_created(n);
    statusfield_changed(n, GP_VISIBLE);
}

}  // namespace

bool statusfield_rect(int32_t field, RECT* out) {
    HWND bar = win_ofobject(guiparent(field));
    if (!bar || !isfield(field)) return false;
    RECT c;
    GetClientRect(bar, &c);
    PixRect k{};
    if (!gui_posrect(field, PixRect{c.left, c.top, c.right, c.bottom}, &k)) return false;
    *out = RECT{k.left, k.top, k.right, k.bottom};
    return !IsRectEmpty(out);
}

void statusbar_paint(int32_t bar) {
    HWND w = win_ofobject(bar);
    RECT client;
    GetClientRect(w, &client);
    ValidateRect(w, nullptr);
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ wasbm = SelectObject(mem, bm);
    HANDLE t = statustheme(w);
    if (!t || FAILED(DrawThemeBackground(t, mem, SP_BACKGROUND, 0, &client, nullptr)))
        statusbar_erase(bar, mem, client);
    statusbar_paintfields(mem, w);
    sizegrip_draw(mem, bar);
    // drawn children go around the fields
    int saved = SaveDC(mem);
    statusbar_clipfields(bar, mem);
    paintgraphics(bar, mem, nullptr, GRAFX_BYLEVEL);
    RestoreDC(mem, saved);
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, wasbm);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(w, dc);
    paintchildborders(w);
    // posting may run out of workspace: only once the drawing objects are given back
    if (!IsRectEmpty(&client))
        gui_postevent(EV_EXPOSE, bar, 0, client.top, client.left, client.bottom - client.top,
                      client.right - client.left, nullptr);
}

void statusbar_erase(int32_t bar, HDC dc, const RECT& rect) {
    int saved = SaveDC(dc);
    FieldWalk walk{dc, bar, CreateRectRgnIndirect(&rect)};
    guichild_find(bar, erasefield, &walk);
    SelectClipRgn(dc, walk.rest);
    paintobjback(bar, dc, rect);
    RestoreDC(dc, saved);
    DeleteObject(walk.rest);
}

void statusbar_paintfields(HDC dc, HWND bar) {
    int32_t n = win_objectof(bar);
    if (!n) return;
    int mode = SetBkMode(dc, TRANSPARENT);
    guichild_find(n, paintone, &dc);
    SetBkMode(dc, mode);
}

int statusfield_paint(int32_t field, HDC dc) {
    RECT box;
    if (!shownfield(field) || !statusfield_rect(field, &box)) return 1;
    if ((recflags(guirec(field)) >> 2) & 3) fieldframe(field, dc, box, win_ofobject(guiparent(field)));
    COLORREF wascolour = SetTextColor(dc, fieldforeground(field));
    InflateRect(&box, -FIELD_INSET, -FIELD_INSET);
    HGDIOBJ wasfont = SelectObject(dc, objfont(field));
    wchar_t text[GUI_NAMEMAX + 1];
    fieldtext(field, true, text);
    if (text[0]) {
        DrawTextW(dc, text, -1, &box, FIELD_TEXTFORMAT);
        RECT m = box;
        DrawTextW(dc, text, -1, &m, FIELD_TEXTFORMAT | DT_CALCRECT);
        box.left = m.right;
    }
    fieldtext(field, false, text);
    if (text[0]) DrawTextW(dc, text, -1, &box, FIELD_TEXTFORMAT);
    SelectObject(dc, wasfont);
    SetTextColor(dc, wascolour);
    return 1;
}

int statusfield_textwidth(int32_t field) {
    wchar_t text[GUI_NAMEMAX + 1];
    fieldtext(field, true, text);
    if (!text[0]) return 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ was = SelectObject(dc, objfont(field));
    RECT m{0, 0, 32766, 32766};
    DrawTextW(dc, text, -1, &m, FIELD_TEXTFORMAT | DT_CALCRECT);
    SelectObject(dc, was);
    ReleaseDC(nullptr, dc);
    return m.right - m.left;
}

void statusbar_clipfields(int32_t n, HDC dc) {
    HWND w = win_ofobject(n);
    RECT c;
    GetClientRect(w, &c);
    HRGN rest = CreateRectRgnIndirect(&c);
    guichild_find(n, clipfield, &rest);
    SelectClipRgn(dc, rest);
    DeleteObject(rest);
}

void statusfield_changed(int32_t field, int prop) {
    HWND bar = win_ofobject(guiparent(field));
    RECT box;
    if (!bar || !isfield(field)) return;
    // where the field was and where it is now: the whole bar
    if (prop == GP_POSN || prop == GP_SIZE || prop == GP_VISIBLE || !statusfield_rect(field, &box)) {
        InvalidateRect(bar, nullptr, FALSE);
        return;
    }
    if (prop == GP_TEXT) {
        // the Text follows the Caption, which stays
        box.left += statusfield_textwidth(field) - 1;
    } else {
        // with the frame around the field
        int e = edgewidth(field);
        InflateRect(&box, e, e);
    }
    InvalidateRect(bar, &box, FALSE);
}

void statusbar_install() { guisvc.create[GC_STATUSFIELD] = create_field; }
