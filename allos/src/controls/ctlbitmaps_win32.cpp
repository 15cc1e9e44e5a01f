// Control bitmaps and the unthemed drawing of buttons, strips and tabs.
#include "controls/ctlbitmaps_win32.h"

#include <cwchar>

#include "controls/btndraw_win32.h"
#include "controls/frames_win32.h"
#include "controls/tablayout.h"
#include "graphics/fonts_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"
#include "winshell/winutil.h"

CtlBitmap ControlBitmapTable[NCTLBITMAPS];
HBITMAP combobmp;
int32_t combobmpwidth, combobmpheight;

namespace {

// The system bitmaps by number.
constexpr int32_t OBMCHECKBOXES = 32759, OBMCOMBO = 32738;
constexpr int STYLE_RADIO = 3;   // a Button's Style code Radio
constexpr uint32_t FLAGS2_READONLY = 1;

HBITMAP systembitmap(int32_t id) { return LoadBitmapW(nullptr, MAKEINTRESOURCEW(id)); }

// A navigation glyph as a bitmap in the current button colours.
HBITMAP glyphbitmap(int entry) {
    uint8_t g[NAVGLYPH][NAVGLYPH];
    navglyph_make(entry, g);
    const COLORREF ink[4] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                             GetSysColor(COLOR_BTNHIGHLIGHT)};
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, NAVGLYPH, -NAVGLYPH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t px[NAVGLYPH * NAVGLYPH];
    for (int y = 0; y < NAVGLYPH; y++)
        for (int x = 0; x < NAVGLYPH; x++) {
            COLORREF c = ink[g[y][x]];
            px[y * NAVGLYPH + x] = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateDIBitmap(screen, &bi.bmiHeader, CBM_INIT, px, &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return b;
}

// The check-box bitmap with the white corners outside its radio glyphs in
// the face colour.
HBITMAP checkboxes() {
    HBITMAP b = systembitmap(OBMCHECKBOXES);
    BITMAP info;
    if (!b || !GetObjectW(b, sizeof info, &info)) return b;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ was = SelectObject(dc, b), brush = SelectObject(dc, syspens().facebrush);
    ExtFloodFill(dc, 0, 16, RGB(255, 255, 255), FLOODFILLSURFACE);
    ExtFloodFill(dc, info.bmWidth - 1, 16, RGB(255, 255, 255), FLOODFILLSURFACE);
    SelectObject(dc, brush);
    SelectObject(dc, was);
    DeleteDC(dc);
    return b;
}

// Copy bitmap b's cell (sx, sy, w, h) to (x, y) on dc.
void blitcell(HDC dc, HBITMAP b, int x, int y, int w, int h, int sx, int sy) {
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(m, b);
    BitBlt(dc, x, y, w, h, m, sx, sy, SRCCOPY);
    SelectObject(m, was);
    DeleteDC(m);
}

SIZE bitmapsize(HBITMAP b) {
    BITMAP info{};
    if (b) GetObjectW(b, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

int textlength(const wchar_t* t) { return t ? int(std::wcslen(t)) : 0; }

// The text's rectangle over the whole height of r.
RECT labelrect(HDC dc, const wchar_t* text, const RECT* r, int align) {
    RECT t = checktextrect(dc, text, r, align);
    t.top = r->top;
    t.bottom = r->bottom;
    return t;
}

// A tab's outline as GDI points, inset pixels in from its rectangle.
void tabpoints(int l, int t, int r, int b, int inset, int align, POINT out[6]) {
    TabPoint p[8];
    tabshape_points(p, l, t, r, b, inset, align);
    for (int i = 0; i < 6; i++) out[i] = {p[i].x, p[i].y};
}

}  // namespace

void ctlbitmaps_load() {
    for (int e = 0; e < NNAVGLYPHS; e++) ControlBitmapTable[e] = {nullptr, navglyph_resource[e], 1};
    ControlBitmapTable[CTLBMP_CHECKBOXES] = {nullptr, OBMCHECKBOXES, 2};
    ctlbitmaps_map();
    combobmp_load();
}

void ctlbitmaps_map() {
    for (int e = 0; e < NCTLBITMAPS; e++) {
        CtlBitmap& c = ControlBitmapTable[e];
        if (c.bitmap) DeleteObject(c.bitmap);
        c.bitmap = e == CTLBMP_CHECKBOXES ? checkboxes() : glyphbitmap(e);
    }
}

void ctlbitmaps_free() {
    for (CtlBitmap& c : ControlBitmapTable) {
        if (c.bitmap) DeleteObject(c.bitmap);
        c.bitmap = nullptr;
    }
    if (combobmp) DeleteObject(combobmp);
    combobmp = nullptr;
}

void combobmp_load() {
    if (combobmp) DeleteObject(combobmp);
    combobmp = systembitmap(OBMCOMBO);
    SIZE s = bitmapsize(combobmp);
    combobmpwidth = s.cx, combobmpheight = s.cy;
}

RECT checktextrect(HDC dc, const wchar_t* text, const RECT* r, int align) {
    int n = textlength(text);
    SIZE s{0, 0};
    if (n) {
        GetTextExtentPoint32W(dc, text, std::wcschr(text, L'&') ? n - 1 : n, &s);
    } else {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        s.cy = tm.tmHeight;
    }
    int left = checktext_left(align, r->left, r->right, s.cx, n == 0);
    int top = (r->top + r->bottom - s.cy) / 2;
    return RECT{left, top, left + s.cx, top + s.cy};
}

void checklabel_draw(HDC dc, const wchar_t* text, const RECT* r, int align, bool enabled) {
    int n = textlength(text);
    if (!n) return;
    embossedtext(dc, text, n, labelrect(dc, text, r, align), DT_NOCLIP | DT_SINGLELINE | DT_VCENTER, enabled);
}

void embossedtext(HDC dc, const wchar_t* text, int count, RECT r, UINT format, bool enabled) {
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF colour = GetTextColor(dc);
    if (!enabled) {
        RECT shifted = r;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text, count, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextW(dc, text, count, &r, format);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
}

int checkglyph_draw(HDC dc, const RECT* r, int row, int align, bool checked, bool readonly, bool pushed,
                    bool inactive, const wchar_t* text) {
    HBITMAP b = ControlBitmapTable[CTLBMP_CHECKBOXES].bitmap;
    SIZE s = bitmapsize(b);
    int g = s.cx / 4, gh = s.cy / 3;
    if (!b || !g) return 0;
    int textleft = (align == 5 || align == 6) ? checktextrect(dc, text, r, align).left : 0;
    int x = checkglyph_left(align, r->left, r->right, g, textleft);
    int y = (r->top + r->bottom - gh) / 2;
    blitcell(dc, b, x, y, g, gh, checkglyph_column(checked, readonly || pushed || inactive) * g, row * gh);
    return g;
}

void checkfocus_draw(HDC dc, const wchar_t* text, const RECT* r, int align, bool focus) {
    RECT t = checktextrect(dc, text, r, align);
    InflateRect(&t, 1, 1);
    IntersectRect(&t, &t, r);
    HGDIOBJ pen = SelectObject(dc, syspens().face), brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, t.left, t.top, t.right, t.bottom);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    if (focus) DrawFocusRect(dc, &t);
}

void checkbutton_paint(HDC dc, HWND button, int kind, int state, HBRUSH brush) {
    int32_t n = win_objectof(button);
    const uint8_t* rec = n ? guirec_try(n) : nullptr;
    LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    int align = rec ? rec[RB_ALIGN] : (style & BS_LEFTTEXT) ? 2 : 3;
    LONG_PTR type = style & BS_TYPEMASK;
    int row = rec ? (rec[RB_STYLE] == STYLE_RADIO ? 1 : 0) : (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
    bool readonly = rec && (recget<uint32_t>(rec, WR_FLAGS2) & FLAGS2_READONLY);
    RECT r;
    GetClientRect(button, &r);
    wchar_t text[1024];
    GetWindowTextW(button, text, 1024);
    bool ingrid = n && guirec_class(guiparent(n)) == GC_GRID;
    if (!brush) brush = syspens().facebrush;
    LOGBRUSH lb{};
    GetObjectW(brush, sizeof lb, &lb);
    COLORREF back = SetBkColor(dc, lb.lbColor);
    auto margins = [&] {
        if (ingrid) r.left += 4, r.right -= 4;
    };
    bool pushed = state & CPS_PUSHED, inactive = state & CPS_INACTIVE, focus = state & CPS_FOCUS;
    bool checked = SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (kind == 1) {
        FillRect(dc, &r, brush);
        margins();
        checklabel_draw(dc, text, &r, align, !inactive);
        checkglyph_draw(dc, &r, row, align, checked, readonly, pushed, inactive, text);
        if (*text) checkfocus_draw(dc, text, &r, align, focus);
    } else if (kind == 2) {
        margins();
        checkglyph_draw(dc, &r, row, align, checked, readonly, pushed, inactive, text);
    } else if (kind == 4) {
        margins();
        if (*text) checkfocus_draw(dc, text, &r, align, focus);
    }
    SetBkColor(dc, back);
}

void checkcell_draw(HDC dc, const RECT* cell, int row, bool checked, bool enabled, bool pushed, const wchar_t* text,
                    int align, int edge, int32_t picture) {
    RECT r = *cell;
    if (edge) {
        const SysPens& p = syspens();
        FillRect(dc, &r, picture && checked ? p.highlightbrush : p.facebrush);
        int w = borderwidth(edge);
        draw3dframe(dc, &r, edge, w, 1, 0);
        r.top += w, r.bottom -= w;
    }
    if (picture) {
        drawpicturerect(dc, picture, &r, 0, checked);
        checklabel_draw(dc, text, &r, align, enabled);
        return;
    }
    r.left += 4, r.right -= 4;
    checklabel_draw(dc, text, &r, align, enabled);
    checkglyph_draw(dc, &r, row, align, checked, false, pushed, !enabled, text);
}

void navstrip_draw(HDC dc, const RECT* r, bool horizontal, bool enabled, int edge) {
    draw3dframe(dc, r, edge, borderwidth(edge), -1, 0);
    const SysPens& p = syspens();
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    for (int i = 0; i < 4; i++) {
        FrameBox c = navstrip_cell(FrameBox{r->left, r->top, r->right, r->bottom}, horizontal, i);
        int l = c.left, t = c.top, rr = c.right - 1, b = c.bottom - 1;
        SelectObject(dc, pen);
        const POINT outline[5] = {{l, t}, {rr, t}, {rr, b}, {l, b}, {l, t}};
        Polyline(dc, outline, 5);
        if (rr - l >= 3 && b - t >= 3) {
            SelectObject(dc, p.highlight);
            MoveToEx(dc, l + 1, b - 1, nullptr);
            LineTo(dc, l + 1, t + 1);
            LineTo(dc, rr - 1, t + 1);
            SelectObject(dc, p.shadow);
            LineTo(dc, rr - 1, b - 1);
            LineTo(dc, l + 1, b - 1);
        }
        HBITMAP g = ControlBitmapTable[navglyph_entry(horizontal, enabled, i)].bitmap;
        if (g)
            blitcell(dc, g, (l + rr + 1 - NAVGLYPH) / 2, (t + b + 1 - NAVGLYPH) / 2, NAVGLYPH, NAVGLYPH, 0, 0);
    }
    SelectObject(dc, pen);
}

void tabshape_draw(HDC dc, int left, int top, int right, int bottom, int kind, bool selected, HBRUSH brush,
                   int align) {
    const SysPens& p = syspens();
    POINT pt[6];
    tabpoints(left, top, right, bottom, 0, align, pt);
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ brush0 = SelectObject(dc, brush);
    if (kind == 0 || kind == 6) {
        SelectObject(dc, p.frame);
        Polygon(dc, pt, 6);
        SelectObject(dc, pen);
        Polyline(dc, pt, 6);
    } else if (kind == 1 || kind == 2) {
        if (selected) {
            HPEN edge = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
            SelectObject(dc, edge);
            Polyline(dc, pt, 6);
            SelectObject(dc, pen);
            DeleteObject(edge);
            tabpoints(left, top, right, bottom, 1, align, pt);
        }
        SelectObject(dc, p.frame);
        Polygon(dc, pt, 6);
        int i = align >= 0 && align < 7 ? align : 0;
        const TabRun& a = tabruns[i][0];
        const TabRun& b = tabruns[i][1];
        SelectObject(dc, kind == 1 ? p.highlight : p.shadow);
        if (a.count) Polyline(dc, pt + a.first, a.count);
        SelectObject(dc, kind == 1 ? p.shadow : p.highlight);
        if (b.count) Polyline(dc, pt + b.first, b.count);
    }
    SelectObject(dc, brush0);
    SelectObject(dc, pen);
}

namespace {

struct GrayText {
    const wchar_t* text;
    int count;
    RECT r;
    UINT format;
};

BOOL CALLBACK graytextout(HDC dc, LPARAM data, int) {
    GrayText& g = *reinterpret_cast<GrayText*>(data);
    RECT at{0, 0, g.r.right - g.r.left, g.r.bottom - g.r.top};
    DrawTextW(dc, g.text, g.count, &at, g.format);
    return TRUE;
}

}  // namespace

void graytext(HDC dc, const wchar_t* text, int count, const RECT* r, UINT format) {
    GrayText g{text, count, *r, format};
    HBRUSH b = CreateSolidBrush(GetTextColor(dc));
    GrayStringW(dc, b, graytextout, reinterpret_cast<LPARAM>(&g), count, r->left, r->top, r->right - r->left,
                r->bottom - r->top);
    DeleteObject(b);
}
