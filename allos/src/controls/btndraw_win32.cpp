// Button, picture and cell-control drawing.
#include "controls/btndraw_win32.h"

#include <uxtheme.h>

#include <cwchar>

#include "controls/btnlayout.h"
#include "controls/ctlbitmaps_win32.h"
#include "controls/frames_win32.h"
#include "controls/themes_win32.h"
#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/imagebytes.h"
#include "graphics/grafxwin32.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

constexpr uint32_t FLAG_DEFAULT = 0x80;   // a default button's record flag

FrameBox boxof(const RECT* r) { return FrameBox{r->left, r->top, r->right, r->bottom}; }

void facefill(HDC dc, const RECT* r, bool highlight) {
    const SysPens& p = syspens();
    FillRect(dc, r, highlight ? p.highlightbrush : p.facebrush);
}

void celltext(HDC dc, const wchar_t* text, RECT r, UINT align) {
    if (!text || !*text) return;
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, mode);
}

constexpr int STYLE_PUSH = 0;   // a Button's Style code Push
constexpr int CAPTIONMAX = 255;

// The window's caption, cut to 255 characters.
void captionof(HWND w, wchar_t (&text)[CAPTIONMAX + 1]) {
    text[0] = 0;
    GetWindowTextW(w, text, CAPTIONMAX + 1);
}

// The background that parent window paints under the part of dc that child
// window w shows, in w's client coordinates, its drawn children with it
// when asked.
void parentbackground(HDC dc, HWND w, RECT under, bool drawn) {
    HWND parent = GetParent(w);
    if (!parent) return;
    POINT org{0, 0};
    MapWindowPoints(w, parent, &org, 1);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, under.left, under.top, under.right, under.bottom);
    // relative: the button may itself be drawn away from dc's origin
    OffsetViewportOrgEx(dc, -org.x, -org.y, nullptr);
    OffsetRect(&under, org.x, org.y);
    SendMessageW(parent, PM_BACKGROUND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&under));
    if (drawn) paintgraphics(win_objectof(parent), dc, &under, -1);
    RestoreDC(dc, saved);
}

// A Button's BtnPix picture for its state in r: a Bitmap at the corner,
// over its parent's background where its MaskCol leaves it out; any other
// picture fills the button with its BCol, and answers 0.
int btnpixface(HDC dc, int32_t n, HWND w, int32_t picture, RECT r) {
    if (guirec_class(picture) != GC_BITMAP) {
        HBRUSH b = objbrush(n);
        FillRect(dc, &r, b ? b : syspens().facebrush);
        if (b) DeleteObject(b);
        return 0;
    }
    int32_t pair[2] = {0, 256};
    COLORREF mask;
    guilayered_get(picture, pair);
    if (cellcolour(reinterpret_cast<const uint8_t*>(pair), &mask)) parentbackground(dc, w, r, true);
    drawpicture(dc, &r, picture, PS_NORMAL, nullptr, false, false);
    return 1;
}

}  // namespace

namespace {

// drawbutton's drawing of Button n (window w, record rec) over r on dc.
int buttonface(HDC dc, int state, int32_t n, HWND w, const uint8_t* rec, RECT r) {
    bool push = rec[RB_STYLE] == STYLE_PUSH;
    bool pressed = (!push && (SendMessageW(w, BM_GETSTATE, 0, 0) & BST_PUSHED)) || state == 2;
    wchar_t caption[CAPTIONMAX + 1];
    captionof(w, caption);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    bool hot = mouseoverbutton(w);
    int32_t picture = objpicture(n);
    int mode = picturestyle_of(recget<uint32_t>(rec, WR_FLAGS2));
    if (themepushbutton(w, dc, hot ? 2 : pressed ? 3 : 1, &r, picture ? nullptr : caption, font, true)) {
        if (!picture) return 1;
        drawpicturerect(dc, picture, &r, mode, pressed);
    } else {
        drawbuttonframe(dc, &r, n, pressed);
        facefill(dc, &r, !push && state == 2);
        if (picture) {
            RECT at = r;
            if (pressed) OffsetRect(&at, 2 + (guirec_class(picture) == GC_METAFILE ? 1 : 0), 3);
            if (!drawpicturerect(dc, picture, &at, mode, pressed)) paintobjback(n, dc, r);
        }
    }
    if (!*caption) return 1;
    int justify = rec[WR_JUSTIFY];
    UINT format = (justify == 1 ? DT_LEFT : justify == 2 ? DT_RIGHT : DT_CENTER) | DT_VCENTER | DT_WORDBREAK;
    if (!std::wcschr(caption, L'\n')) format |= DT_SINGLELINE;
    RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
    HGDIOBJ was = SelectObject(dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    COLORREF colour = SetTextColor(dc, objforeground(n, GetSysColor(COLOR_BTNTEXT)));
    embossedtext(dc, caption, -1, t, format, state != 3 && IsWindowEnabled(w));
    SetTextColor(dc, colour);
    SelectObject(dc, was);
    if (GetFocus() == w) {
        RECT f = r;
        InflateRect(&f, -1, -1);
        DrawFocusRect(dc, &f);
    }
    return 1;
}

// The state number of Button n drawn enabled or not: down while selected,
// and while a check box or radio button is checked.
int paintstate(int32_t n, bool enabled, bool selected) {
    return buttonstate_number(enabled, selected || ((recflags(guirec(n)) >> 16) & 1) ? 1 : 0);
}

int32_t lastpainted;

// Off-screen painting of a parent's background and buttons: the bitmap's
// device context and its area in the parent's client coordinates.
struct ButtonPaint {
    HDC m;
    RECT area;
};

int32_t paintchildbutton(int32_t c, void* arg) {
    auto& k = *static_cast<ButtonPaint*>(arg);
    const uint8_t* rec = guirec_try(c);
    HWND w = win_ofobject(c);
    if (!rec || rec[RB_CLASS] != GC_BUTTON || !w || !IsWindowVisible(w) || !(recflags(rec) & GF_OWNERDRAWN)) return 0;
    W* store = P(guiobj_at(c)[GO_STORE]);
    if (rec[RB_STYLE] != STYLE_PUSH && !isref(store[PS_PICTURE]) && !isref(store[PS_BTNPIX])) return 0;
    RECT r, meet;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    if (!IntersectRect(&meet, &r, &k.area)) return 0;
    // the button draws its client area, inside any border of its window
    RECT face;
    GetClientRect(w, &face);
    MapWindowPoints(w, GetParent(w), reinterpret_cast<POINT*>(&face), 2);
    int saved = SaveDC(k.m);
    SetViewportOrgEx(k.m, face.left - k.area.left, face.top - k.area.top, nullptr);
    IntersectClipRect(k.m, 0, 0, face.right - face.left, face.bottom - face.top);
    drawbutton(k.m, paintstate(c, IsWindowEnabled(w), false), c);
    RestoreDC(k.m, saved);
    lastpainted = c;
    window_prop_delete(w, WP_ERASE);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    return 0;
}

}  // namespace

int32_t lastpaintedbutton() { return lastpainted; }

int paintbuttons(HDC dc, int32_t n) {
    HWND on = win_ofobject(n);
    const uint8_t* rec = guirec_try(n);
    if (!on || !rec) return 0;
    ButtonPaint k{nullptr, {}};
    if (GetClipBox(dc, &k.area) == ERROR || IsRectEmpty(&k.area)) return 1;
    int w = k.area.right - k.area.left, h = k.area.bottom - k.area.top;
    k.m = CreateCompatibleDC(dc);
    HBITMAP b = k.m ? CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!b) {
        if (k.m) DeleteDC(k.m);
        return 0;
    }
    HGDIOBJ was = SelectObject(k.m, b);
    // a background of no colour leaves what is there
    if (rec[WR_BCOL] == 2) BitBlt(k.m, 0, 0, w, h, dc, k.area.left, k.area.top, SRCCOPY);
    SetViewportOrgEx(k.m, -k.area.left, -k.area.top, nullptr);
    RECT client;
    GetClientRect(on, &client);
    paintobjback(n, k.m, client);
    SetViewportOrgEx(k.m, 0, 0, nullptr);
    // where the parent's painting leaves its children out, each button
    // paints its own window
    HWND target = WindowFromDC(dc);
    if (!target || !(GetWindowLongPtrW(target, GWL_STYLE) & WS_CLIPCHILDREN)) guichild_find(n, paintchildbutton, &k);
    BitBlt(dc, k.area.left, k.area.top, w, h, k.m, 0, 0, SRCCOPY);
    SelectObject(k.m, was);
    DeleteObject(b);
    DeleteDC(k.m);
    return 1;
}

int drawbutton(HDC dc, int state, int32_t n) {
    HWND w = win_ofobject(n);
    const uint8_t* rec = guirec_try(n);
    if (!w || !rec) return 1;
    RECT r;
    GetClientRect(w, &r);
    // one picture, straight to dc
    if (isref(P(guiobj_at(n)[GO_STORE])[PS_BTNPIX])) return btnpixface(dc, n, w, btnpix_object(n, state), r);
    // small buttons and those of tool bars straight to dc, others through a
    // bitmap that reaches the screen whole
    constexpr int DIRECT = 32;
    if ((r.right <= DIRECT && r.bottom <= DIRECT) || guirec_class(guiparent(n)) == GC_TOOLBAR)
        return buttonface(dc, state, n, w, rec, r);
    HDC m = CreateCompatibleDC(dc);
    HBITMAP b = m ? CreateCompatibleBitmap(dc, r.right, r.bottom) : nullptr;
    if (!b) {
        if (m) DeleteDC(m);
        return buttonface(dc, state, n, w, rec, r);
    }
    HGDIOBJ was = SelectObject(m, b);
    int done = buttonface(m, state, n, w, rec, r);
    BitBlt(dc, 0, 0, r.right, r.bottom, m, 0, 0, SRCCOPY);
    SelectObject(m, was);
    DeleteObject(b);
    DeleteDC(m);
    return done;
}

bool ownerbutton_message(UINT msg, LPARAM lp, LRESULT* res) {
    // the structure comes by pointer: only from this thread's own calls
    if (msg != WM_DRAWITEM || !lp || !privatemessageallowed()) return false;
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    int32_t n = d->CtlType == ODT_BUTTON ? win_objectof(d->hwndItem) : 0;
    if (guirec_class(n) != GC_BUTTON) return false;
    *res = drawbutton(d->hDC, paintstate(n, !(d->itemState & ODS_DISABLED), d->itemState & ODS_SELECTED), n);
    return true;
}

void drawgroupframe(int32_t n, HDC dc, HDC target) {
    HWND w = win_ofobject(n);
    const uint8_t* rec = guirec_try(n);
    if (!w || !rec || theme_get(w, TH_BUTTON)) return;
    int edge = int((recflags(rec) >> GF_EDGESHIFT) & 15);
    if ((edge == EDGE_RECESS && rec[RB_CLASS] != GC_GROUP) || edge == EDGE_DEFAULT) edge = EDGE_NONE;
    int fw = borderwidth(edge) < 2 ? 2 : borderwidth(edge);
    wchar_t caption[CAPTIONMAX + 1];
    captionof(w, caption);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    HDC on = target ? target : dc;
    HGDIOBJ fontwas = SelectObject(on, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SIZE cs{0, 0};
    if (*caption) GetTextExtentPoint32W(on, caption, int(std::wcslen(caption)), &cs);
    uint32_t cap = *caption ? captionsize(uint32_t(cs.cx), uint32_t(cs.cy)) : 0;
    if (target) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        if (*caption) r.top += fw;
        draw3dedge(target, &r, edge, 1, 0);
        SelectObject(on, fontwas);
        return;
    }
    RECT r;
    GetClientRect(w, &r);
    RECT below{r.left, r.top + cs.cy / 2, r.right, r.bottom};
    // the parent's background under the caption
    if (*caption) parentbackground(dc, w, RECT{r.left, r.top, r.right, r.top + cs.cy}, false);
    int save = SaveDC(dc);
    SendMessageW(w, PM_BACKGROUND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&below));
    RestoreDC(dc, save);
    if (edge == EDGE_NONE) {
        // the default etched frame, open over the caption
        const SysPens& p = syspens();
        HGDIOBJ pen = SelectObject(dc, p.shadow);
        RECT a{r.left, r.top, r.right - 2, r.bottom - 2};
        gapframe(dc, &a, 0, 0, cap);
        SelectObject(dc, p.highlight);
        RECT b{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        gapframe(dc, &b, r.left + CAPTIONINDENT, r.left + CAPTIONINDENT + captionwidth(cap), cap);
        SelectObject(dc, pen);
    } else {
        RECT f{r.left, r.top + fw / 2, r.right, r.bottom};
        draw3dedge(dc, &f, edge, 1, cap);
    }
    if (*caption) {
        RECT t{r.left + CAPTIONINDENT - fw, r.top, r.left + CAPTIONINDENT - fw + cs.cx, r.top + cs.cy};
        constexpr UINT FORMAT = DT_SINGLELINE | DT_CENTER | DT_NOCLIP;
        bool enabled = IsWindowEnabled(w);
        COLORREF fore = objforeground(n, GetSysColor(COLOR_WINDOWTEXT));
        if (enabled || edge != EDGE_NONE) {
            COLORREF was = SetTextColor(dc, fore);
            embossedtext(dc, caption, -1, t, FORMAT, enabled);
            SetTextColor(dc, was);
        } else if (GetSysColor(COLOR_GRAYTEXT) != GetBkColor(dc)) {
            int mode = SetBkMode(dc, TRANSPARENT);
            COLORREF was = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextW(dc, caption, -1, &t, FORMAT);
            SetTextColor(dc, was);
            SetBkMode(dc, mode);
        } else {
            COLORREF was = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            graytext(dc, caption, int(std::wcslen(caption)), &t, FORMAT);
            SetTextColor(dc, was);
        }
    }
    SelectObject(on, fontwas);
}

int drawpicturerect(HDC dc, int32_t n, const RECT* r, int mode, bool pressed) {
    int c = guirec_class(n);
    if (c < 0) return 0;
    if (c != GC_BITMAP && c != GC_ICON && c != GC_METAFILE) return 1;
    // a stretched Icon is drawn on the face colour
    const SysPens& p = syspens();
    HBRUSH face = c == GC_ICON && mode == PS_SCALE ? (pressed ? p.highlightbrush : p.facebrush) : nullptr;
    return drawpicture(dc, r, n, mode | PS_BUTTON, face, false, false);
}

void drawframe3d(HDC dc, const RECT* r, bool pressed) { draw3dframe(dc, r, pressed ? EDGE_RECESS : EDGE_PLINTH, 1, 1, 0); }

void drawbuttonframe(HDC dc, RECT* r, int32_t n, bool pressed) {
    const uint8_t* rec = guirec_try(n);
    bool isdefault = rec && (recflags(rec) & FLAG_DEFAULT);
    bool toolbar = guirec_class(guiparent(n)) == GC_TOOLBAR;
    FrameBox face;
    framedraw(dc, [&](FrameSink k, void* d) { face = buttonframe_walk(boxof(r), isdefault, pressed, toolbar, k, d); });
    *r = RECT{face.left, face.top, face.right, face.bottom};
}

void drawrectoutline(HDC dc, const RECT* r, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ was = SelectObject(dc, pen);
    const POINT p[5] = {{r->left, r->top}, {r->right - 1, r->top}, {r->right - 1, r->bottom - 1},
                        {r->left, r->bottom - 1}, {r->left, r->top}};
    Polyline(dc, p, 5);
    SelectObject(dc, was);
    DeleteObject(pen);
}

bool mouseoverbutton(HWND w) {
    POINT p;
    RECT r;
    if (!GetCursorPos(&p) || !GetWindowRect(w, &r)) return false;
    bool down = GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000;
    return PtInRect(&r, p) && !down;
}

void drawcellbutton(HDC dc, const RECT* r, const CellButton& b) {
    HWND grid = win_ofobject(b.grid);
    bool pressed = b.pressed != 0;
    if (b.kind == 0) {
        if (!b.picture && themebutton_draw(grid, dc, r, pressed, false, b.caption, nullptr, false)) return;
        drawframe3d(dc, r, pressed);
        RECT face = *r;
        InflateRect(&face, -1, -1);
        facefill(dc, &face, false);
        if (b.picture) drawpicturerect(dc, b.picture, &face, b.mode, pressed);
        celltext(dc, b.caption, face, DT_CENTER);
        return;
    }
    if (b.kind > 3) return;
    bool radio = b.kind == 3;
    const uint8_t* rec = guirec_try(b.grid);
    int align = rec ? rec[RB_ALIGN] : 0;
    if (!b.picture) {
        int drawn = radio ? themeradio_draw(grid, dc, r, pressed, false, b.caption, align, false, false)
                          : themecheckbox_draw(grid, dc, r, pressed, false, b.caption, align, false, false);
        if (drawn) return;
    }
    int edge = rec ? int((recflags(rec) >> GF_EDGESHIFT) & 15) : 0;
    if (!edge) {
        HBRUSH own = objbrush(b.grid);
        FillRect(dc, r, own ? own : syspens().facebrush);
        if (own) DeleteObject(own);
    }
    bool enabled = !grid || IsWindowEnabled(grid);
    checkcell_draw(dc, r, radio ? 1 : 0, pressed, enabled, false, b.caption, align, edge, b.picture);
}

void drawcombocell(HDC dc, const RECT* r, const CellButton& b) {
    HWND grid = win_ofobject(b.grid);
    bool enabled = !grid || IsWindowEnabled(grid);
    int bw = GetSystemMetrics(SM_CXVSCROLL);
    RECT button{r->right - bw, r->top, r->right, r->bottom};
    if (!themecombobutton_draw(grid, dc, &button, enabled, false)) {
        FrameBox face;
        framedraw(dc, [&](FrameSink k, void* d) { face = buttonframe_walk(boxof(&button), false, false, false, k, d); });
        RECT f{face.left, face.top, face.right, face.bottom};
        facefill(dc, &f, false);
        if (combobmp) {
            HDC m = CreateCompatibleDC(dc);
            HGDIOBJ was = SelectObject(m, combobmp);
            COLORREF text = SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            int x = (button.left + button.right - combobmpwidth) / 2 + 1;
            int y = (button.top + button.bottom - combobmpheight) / 2 + 1;
            BitBlt(dc, x, y, combobmpwidth, combobmpheight, m, 0, 0, SRCCOPY);
            SetBkColor(dc, back);
            SetTextColor(dc, text);
            SelectObject(m, was);
            DeleteDC(m);
        }
    }
    RECT text{r->left + 3, r->top, button.left - 3, r->bottom};
    celltext(dc, b.caption, text, DT_LEFT);
}

int drawspincell(HWND w, HDC dc, const RECT* r, int32_t n, const wchar_t* text, int pressed, bool hot) {
    const uint8_t* rec = guirec_try(n);
    bool left = rec && rec[RB_ALIGN] == 2;
    int bw = GetSystemMetrics(SM_CXVSCROLL);
    RECT buttons = left ? RECT{r->left, r->top, r->left + bw, r->bottom} : RECT{r->right - bw, r->top, r->right, r->bottom};
    facefill(dc, &buttons, false);
    int mid = (buttons.top + buttons.bottom) / 2;
    HANDLE theme = theme_get(w, TH_SPIN);
    for (int half = 0; half < 2; half++) {
        RECT h{buttons.left, half ? mid : buttons.top, buttons.right, half ? buttons.bottom : mid};
        if (theme) {
            // spin states: 1 normal, 2 hot, 3 pressed
            DrawThemeBackground(theme, dc, half ? 2 : 1, pressed == half + 1 ? 3 : hot ? 2 : 1, &h, nullptr);
            continue;
        }
        drawframe3d(dc, &h, pressed == half + 1);
        SpinArrow a = spinarrow(h.bottom - h.top);
        int cx = (h.left + h.right) / 2, cy = (h.top + h.bottom) / 2 - (half ? 0 : 1);
        HGDIOBJ was = SelectObject(dc, syspens().text);
        for (int i = 0; i < a.rows; i++) {
            // up arrows point up: the rows widen downwards; down arrows the other way
            int y = half ? cy + 1 - i : cy - 1 + i;
            MoveToEx(dc, cx - a.width[i] / 2, y, nullptr);
            LineTo(dc, cx + a.width[i] / 2 + 1, y);
        }
        SelectObject(dc, was);
    }
    RECT t = left ? RECT{buttons.right + 2, r->top, r->right - 2, r->bottom}
                  : RECT{r->left + 2, r->top, buttons.left - 2, r->bottom};
    celltext(dc, text, t, left ? DT_LEFT : DT_RIGHT);
    return t.left;
}
