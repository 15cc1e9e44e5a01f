// Drawn objects on the window side: creation, parents' areas, pens and
// brushes, and the GDI drawing of each item a pass hands over.
#include "graphics/grafxwin32.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "controls/frames.h"
#include "controls/frames_win32.h"
#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/fonts_win32.h"
#include "graphics/grafx.h"
#include "graphics/imagebytes.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture_win32.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/guard.h"
#include "state/stack.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

// The drawing area of a parent: a window's client rectangle, a Bitmap's or
// a Metafile's own.
bool clientarea(int32_t n, PixRect* out) {
    // the screen's aspect ratio, read once: a circle's height is its radius times it
    if (grafxds.aspect == 0)
        if (HDC dc = GetDC(nullptr)) {
            int ax = GetDeviceCaps(dc, ASPECTX), ay = GetDeviceCaps(dc, ASPECTY);
            grafxds.aspect = ax > 0 && ay > 0 ? double(ax) / ay : 1;
            ReleaseDC(nullptr, dc);
        }
    HWND w = win_ofobject(n);
    RECT r;
    if (!w) return grafx_targetarea(n, out);
    if (!GetClientRect(w, &r)) return false;
    *out = PixRect{r.left, r.top, r.right, r.bottom};
    return true;
}

// A colour cell as a Windows colour: black for the default, the RGB value,
// or a system colour (kind -k names index k - 1).  None is not a colour.
bool cellcolour(const uint8_t cell[4], COLORREF* c) {
    int8_t kind = int8_t(cell[0]);
    if (kind == 2) return false;
    *c = kind == 0 ? RGB(0, 0, 0) : kind == 1 ? RGB(cell[1], cell[2], cell[3]) : GetSysColor(-kind - 1);
    return true;
}

// The pen, background and brush of one item, selected into the DC until restored.
struct ItemPen {
    HDC dc;
    HPEN pen, oldpen;
    HBRUSH brush, oldbrush;
    COLORREF oldbk;
    int oldmode;
};

// The fill spec of item i of the object in objslot, and its line width in pixels.
FillSpec itemfill(W* objslot, UW i) { return grafx_fillat(P(*objslot)[grafx_word(GS_FSTYLE)], i, -4); }
int itemwidth(W* objslot, UW i) {
    W widths = grafx_cacheitem(objslot, DC_WIDTHS);
    if (!isref(widths) || !pocketcount(P(widths))) return 1;
    UW n = pocketcount(P(widths));
    return coord_round(static_cast<const double*>(pdata(P(widths)))[n == 1 ? 0 : i]);
}
// Not filled: an open line.
bool openline(int32_t fill) { return fill == -1 || fill == -2 || fill == -4; }

// Make and select the pen and brush of item i of the object in objslot:
// its line style and width, its FCol pen, its BCol behind hatches and
// dashes, its FStyle fill in FillCol (FCol when FillCol is the default),
// or an 8 x 8 Bitmap's pattern.  The fill spec.
FillSpec setpen(ItemPen* p, W* objslot, UW i) {
    W* o = P(*objslot);
    HDC dc = p->dc;
    uint8_t fcol[4], bcol[4], fillcol[4];
    grafx_colorat(o[grafx_word(GS_FCOL)], i, fcol);
    bool bgiven = grafx_colorat(o[grafx_word(GS_BCOL)], i, bcol);
    bool fillgiven = grafx_colorat(o[grafx_word(GS_FILLCOL)], i, fillcol) && fillcol[0] != 0;
    FillSpec fill = itemfill(objslot, i);
    int style = int(grafx_numat(o[grafx_word(GS_LSTYLE)], i, 0));
    int width = itemwidth(objslot, i);
    COLORREF pc = 0, bc = 0, fc = 0;
    bool haspen = cellcolour(fcol, &pc);
    p->oldmode = SetBkMode(dc, bgiven && bcol[0] != 0 && fill.number != -1 ? OPAQUE : TRANSPARENT);
    if (grafxds.flags & DS_OUTLINE) {
        // the lines alone, in the caller's pen
        p->oldbk = GetBkColor(dc);
        p->oldbrush = static_cast<HBRUSH>(SelectObject(dc, GetStockObject(NULL_BRUSH)));
        return FillSpec{fill.number, false, 0};
    }
    if (!haspen || style < 0 || style > 6) style = PS_NULL;
    if (style != PS_SOLID && style != PS_NULL && width > 1) {
        LOGBRUSH lb{BS_SOLID, pc, 0};
        p->pen = ExtCreatePen(DWORD(style) | PS_GEOMETRIC, DWORD(width), &lb, 0, nullptr);
    } else {
        p->pen = CreatePen(style, width, pc);
    }
    p->oldpen = p->pen ? static_cast<HPEN>(SelectObject(dc, p->pen)) : nullptr;
    p->oldbk = SetBkColor(dc, bgiven && cellcolour(bcol, &bc) ? bc : GetBkColor(dc));
    p->brush = nullptr;
    if (fill.number >= 0 && (fillgiven ? cellcolour(fillcol, &fc) : cellcolour(fcol, &fc))) {
        if (fill.number == 0) p->brush = CreateSolidBrush(fc);
        else if (fill.number <= 6) p->brush = CreateHatchBrush(fill.number - 1, fc);
    }
    if (guirec_class(fill.obj) == GC_BITMAP) p->brush = dibpatternbrush(imagebytes_bitmapdib(fill.obj), 0);
    p->oldbrush = static_cast<HBRUSH>(SelectObject(dc, p->brush ? p->brush : GetStockObject(NULL_BRUSH)));
    return fill;
}

// Picture object pic drawn into r in picture style mode on brush (null:
// none), on a printer by the printers' rule; a Metafile's recording is
// closed first, so that all drawn on it so far shows.
void showpicture(HDC dc, int32_t pic, const RECT* r, int mode, HBRUSH brush = nullptr) {
    if (guirec_class(pic) == GC_METAFILE) metaclose(pic);
    drawpicture(dc, r, pic, mode, brush, false, guirec_class(grafxds.parent) == GC_PRINTER);
}

// Whether a shape is filled with a picture drawn through it: one named by
// its fill spec that no pattern brush stands for.
bool picturefill(const ItemPen& p, const FillSpec& fill) { return fill.obj && !p.brush; }

// Fill the shape that draw makes with picture object pic, tiled over box.
template <class F>
void fillpicture(HDC dc, int32_t pic, const PixRect& box, F draw) {
    int saved = SaveDC(dc);
    BeginPath(dc);
    draw();
    EndPath(dc);
    RECT r{box.left, box.top, box.right + 1, box.bottom + 1};
    if (SelectClipPath(dc, RGN_AND)) showpicture(dc, pic, &r, PS_TILE);
    RestoreDC(dc, saved);
}

void restorepen(ItemPen* p) {
    SelectObject(p->dc, p->oldbrush);
    if (p->brush) DeleteObject(p->brush);
    if (p->oldpen) SelectObject(p->dc, p->oldpen);
    if (p->pen) DeleteObject(p->pen);
    SetBkColor(p->dc, p->oldbk);
    SetBkMode(p->dc, p->oldmode);
}

// A plain rectangle with a 3-D edge of style and width w centred on its
// box, its inside filled with the brush selected.
void edgerect(HDC dc, const PixRect& b, int32_t style, int w) {
    int h = w / 2;
    RECT r{b.left - h, b.top - h, b.right + h, b.bottom + h};
    draw3dframe(dc, &r, style, w, 1, 0);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, r.left + w, r.top + w, r.right - w + 1, r.bottom - w + 1);
    SelectObject(dc, pen);
}

// The font a Text object writes in: its own or the one it inherits; on a
// device that takes no default (a Printer's), the device's own.
HFONT grafx_textfont(int32_t n, HDC dc) {
    HFONT f = objfont(n);
    return f ? f : static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
}

// Item it of a Text object as it is written on dc: its text, its font (the
// old one selected back by the caller), the top-left corner of its lines
// placed by HAlign (0 left, 1 centre, 2 right of the point) and VAlign (0
// baseline, 1 middle, 2 below the internal leading, 3 bottom, else top on
// the point), its extent and its line height.
struct TextLayout {
    char16_t text[1024];
    UW n;
    HGDIOBJ oldfont;
    int x, y, w, h, line;
};
void textlayout(HDC dc, W* o, const GrafxItem& it, TextLayout* t) {
    t->n = grafx_textat(o, it.index, t->text, 1024);
    const wchar_t* s = reinterpret_cast<const wchar_t*>(t->text);
    t->oldfont = SelectObject(dc, grafx_textfont(recnumber(guirec_of(o)), dc));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    bool multi = false;
    for (UW k = 0; k < t->n && !multi; k++) multi = t->text[k] == u'\n';
    if (multi) {
        RECT rc{0, 0, 0, 0};
        DrawTextW(dc, s, int(t->n), &rc, DT_CALCRECT | DT_NOPREFIX);
        t->w = rc.right - rc.left, t->h = rc.bottom - rc.top;
    } else {
        SIZE e{0, 0};
        GetTextExtentPoint32W(dc, s, int(t->n), &e);
        t->w = e.cx, t->h = e.cy;
    }
    t->line = tm.tmHeight;
    t->x = it.box.left, t->y = it.box.top;
    int halign = int(grafx_numat(o[grafx_word(GS_HALIGN)], it.index, 0)), valign = int(grafx_numat(o[grafx_word(GS_VALIGN)], it.index, 4));
    if (halign == 1) t->x -= t->w / 2;
    if (halign == 2) t->x -= t->w;
    switch (valign) {
    case 0: t->y += tm.tmDescent - t->h; break;
    case 1: t->y -= t->h / 2; break;
    case 2: t->y -= tm.tmInternalLeading; break;
    case 3: t->y -= t->h; break;
    default: break;
    }
}

// Item it of a Text object: its line (or lines) where textlayout places them.
void drawtext(W* objslot, const GrafxItem& it) {
    HDC dc = static_cast<HDC>(grafxds.dc);
    W* o = P(*objslot);
    TextLayout t;
    textlayout(dc, o, it, &t);
    if (grafxds.flags & DS_OUTLINE) {
        grafx_outlinebox(dc, PixRect{t.x, t.y, t.x + t.w, t.y + t.h});
        SelectObject(dc, t.oldfont);
        return;
    }
    const wchar_t* text = reinterpret_cast<const wchar_t*>(t.text);
    UW n = t.n;
    int x = t.x, y = t.y;
    uint8_t fcol[4], bcol[4];
    grafx_colorat(o[grafx_word(GS_FCOL)], it.index, fcol);
    grafx_colorat(o[grafx_word(GS_BCOL)], it.index, bcol);
    COLORREF fc = 0, bc = 0;
    if (!(grafxds.flags & DS_ACTIVE) || !cellcolour(fcol, &fc)) fc = GetSysColor(COLOR_GRAYTEXT);
    bool opaque = bcol[0] != 0 && cellcolour(bcol, &bc);
    COLORREF oldfc = SetTextColor(dc, fc), oldbc = SetBkColor(dc, bc);
    int oldmode = SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    UINT oldalign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    // line by line, each ended by CR LF
    for (UW a = 0; a <= n;) {
        UW b = a;
        while (b < n && text[b] != u'\r' && text[b] != u'\n') b++;
        ExtTextOutW(dc, x, y, 0, nullptr, text + a, UINT(b - a), nullptr);
        y += t.line;
        if (b < n && text[b] == u'\r') b++;
        a = b + 1;
    }
    SetTextAlign(dc, oldalign);
    SetBkMode(dc, oldmode);
    SetBkColor(dc, oldbc);
    SetTextColor(dc, oldfc);
    SelectObject(dc, t.oldfont);
}

// The markers of polyline it of a Marker object: at every point the symbol
// its Style names (0 a pixel, 1 plus, 2 star, 3 square, 4 diagonal cross,
// 5 diamond, 6 circle; any other a pixel), of its Size in height, in FCol;
// or the Bitmap or Icon it names, centred on each point at its own size.
void drawmarkers(W* objslot, const GrafxItem& it) {
    HDC dc = static_cast<HDC>(grafxds.dc);
    W* o = P(*objslot);
    FillSpec spec = grafx_fillat(o[grafx_word(GS_FSTYLE)], it.index, -4);
    if (spec.named) {
        int cls = guirec_class(spec.obj);
        int32_t w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
        if ((cls != GC_BITMAP && cls != GC_ICON) || (cls == GC_BITMAP && !dibsize(imagebytes_bitmapdib(spec.obj), &w, &h)))
            return;
        for (UW k = 0; k < it.npts && !(grafxds.flags & DS_OUTLINE); k++) {
            RECT r{it.pts[2 * k] - w / 2, it.pts[2 * k + 1] - h / 2, 0, 0};
            r.right = r.left + w, r.bottom = r.top + h;
            showpicture(dc, spec.obj, &r, PS_NORMAL);
        }
        return;
    }
    int style = spec.number >= 0 && spec.number <= 6 ? spec.number : 0;
    W sizes = grafx_cacheitem(objslot, DC_SIZES);
    UW ns = isref(sizes) ? pocketcount(P(sizes)) : 0;
    double s = ns ? static_cast<const double*>(pdata(P(sizes)))[ns == 1 ? 0 : std::min<UW>(it.index, ns - 1)] : -1;
    double aspect = grafxds.aspect > 0 ? grafxds.aspect : 1;
    double a = s > 0 ? s / 2 : 1, b = s > 0 ? s / aspect / 2 : 1;
    uint8_t fcol[4];
    grafx_colorat(o[grafx_word(GS_FCOL)], it.index, fcol);
    COLORREF c = 0;
    cellcolour(fcol, &c);
    HPEN pen = style ? CreatePen(PS_SOLID, 1, c) : nullptr;
    HGDIOBJ oldpen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldbrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    auto line = [&](double x0, double y0, double x1, double y1) {
        MoveToEx(dc, coord_round(x0), coord_round(y0), nullptr);
        LineTo(dc, coord_round(x1), coord_round(y1));
    };
    auto outline = [&](std::initializer_list<POINT> pts) {
        POINT q[5];
        int k = 0;
        for (POINT p : pts) q[k++] = p;
        q[k] = q[0];
        Polyline(dc, q, k + 1);
    };
    for (UW k = 0; k < it.npts; k++) {
        double x = it.pts[2 * k], y = it.pts[2 * k + 1];
        LONG l = coord_round(x - b), r = coord_round(x + b), t = coord_round(y - a), bo = coord_round(y + a);
        LONG cx = coord_round(x), cy = coord_round(y);
        switch (style) {
        case 0: SetPixel(dc, cx, cy, c); break;
        case 2:
            line(x + b / std::sqrt(2.0), y + a / std::sqrt(2.0), x - b / std::sqrt(2.0), y - a / std::sqrt(2.0));
            line(x - b / std::sqrt(2.0), y + a / std::sqrt(2.0), x + b / std::sqrt(2.0), y - a / std::sqrt(2.0));
            [[fallthrough]];
        case 1:
            line(x, y + a, x, y - a);
            line(x + b, y, x - b, y);
            break;
        case 3: outline({{l, t}, {l, bo}, {r, bo}, {r, t}}); break;
        case 4:
            line(x + b, y + a, x - b, y - a);
            line(x - b, y + a, x + b, y - a);
            break;
        case 5: outline({{cx, bo}, {r, cy}, {cx, t}, {l, cy}}); break;
        case 6: Ellipse(dc, l, t, r, bo); break;
        }
    }
    SelectObject(dc, oldbrush);
    if (pen) {
        SelectObject(dc, oldpen);
        DeleteObject(pen);
    }
}

// Item it of an Image: its Picture (a system icon by number: 0 asterisk, 1
// exclamation, 2 hand, 3 question; or a Bitmap, Icon or Metafile object),
// the icon or the picture's rectangle: at its point, stretched to the
// item's Size or else at the picture's own size (an icon's the system's,
// a Metafile's 100 x 100), grown by half the width of the Image's
// EdgeStyle each side.  False when it shows nothing.
struct ImagePlace {
    HICON icon;
    int32_t picture;
    PixRect box;
    int32_t edge, width;
};
bool imageplace(W* objslot, const GrafxItem& it, ImagePlace* out) {
    static const LPCWSTR icons[] = {IDI_ASTERISK, IDI_EXCLAMATION, IDI_HAND, IDI_QUESTION};
    FillSpec pic = grafx_fillat(P(*objslot)[grafx_word(GS_PICTURE)], it.index, -1);
    *out = ImagePlace{nullptr, pic.obj, it.box, 0, 0};
    int32_t w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    if (pic.named) {
        if (!pic.obj) return false;
        if (guirec_class(pic.obj) == GC_BITMAP && !dibsize(imagebytes_bitmapdib(pic.obj), &w, &h)) w = h = 0;
        if (guirec_class(pic.obj) == GC_METAFILE) w = h = 100;
    } else {
        if (pic.number < 0 || pic.number > 3) return false;
        out->icon = LoadIconW(nullptr, icons[pic.number]);
    }
    PixRect& b = out->box;
    if (b.right == b.left && b.bottom == b.top) b.right = b.left + w, b.bottom = b.top + h;
    int32_t edge = grafx_edgeof(guirec_of(P(*objslot)), grafxds.parent);
    if (edge != EDGE_DEFAULT) {
        out->edge = edge;
        out->width = borderwidth(edge);
        int32_t g = out->width / 2;
        pixbox_grow(&b, g, g, g, g);
    }
    return true;
}

void drawimage(W* objslot, const GrafxItem& it) {
    ImagePlace at;
    if (!imageplace(objslot, it, &at)) return;
    HDC dc = static_cast<HDC>(grafxds.dc);
    // in outline the pictures of several items show as their rectangles
    if (grafxds.flags & DS_OUTLINE) {
        if (grafxds.items > 1) grafx_outlinebox(dc, at.box);
        return;
    }
    int32_t g = at.width / 2;
    RECT r{at.box.left + g, at.box.top + g, at.box.right - g, at.box.bottom - g};
    if (at.icon) DrawIconEx(dc, r.left, r.top, at.icon, r.right - r.left, r.bottom - r.top, 0, nullptr, DI_NORMAL);
    else {
        // stretched over the parent's background, but for a Metafile
        HBRUSH back = guirec_class(at.picture) == GC_METAFILE ? nullptr : objbrush(grafxds.parent);
        showpicture(dc, at.picture, &r, PS_SCALE, back);
        if (back) DeleteObject(back);
    }
    if (at.width) {
        RECT f{at.box.left - g, at.box.top - g, at.box.right + g, at.box.bottom + g};
        draw3dframe(dc, &f, at.edge, at.width, 1, 0);
    }
}

void drawitem(W* objslot, const GrafxItem& it) {
    ItemPen p{static_cast<HDC>(grafxds.dc), nullptr, nullptr, nullptr, nullptr, 0, 0};
    const PixRect& b = it.box;
    // the pass's DC is saved around it: the raster operation ends with it
    if (!(grafxds.flags & DS_OUTLINE)) SetROP2(p.dc, grafx_drawmode(P(*objslot)));
    // each shape drawn with the item's pen and brush, after any picture
    // it is filled with has been drawn through it
    auto shape = [&](const FillSpec& fill, auto draw, auto outline) {
        if (picturefill(p, fill)) fillpicture(p.dc, fill.obj, b, draw);
        outline();
    };
    switch (it.cls) {
    case GC_POLY: {
        if (it.npts == 0) return;
        FillSpec fill = setpen(&p, objslot, it.index);
        // the cached pairs are laid out as POINTs
        const POINT* pts = reinterpret_cast<const POINT*>(it.pts);
        int n = int(it.npts);
        auto polygon = [&] { Polygon(p.dc, pts, n); };
        // not filled (-1, -4) is an open line; one filled with a picture is
        // closed round it; other negative styles close it unfilled
        shape(fill, polygon, [&] {
            if (picturefill(p, fill) ? n > 2 : !openline(fill.number) || p.brush) polygon();
            else Polyline(p.dc, pts, n);
        });
        break;
    }
    case GC_RECT: {
        FillSpec fill = setpen(&p, objslot, it.index);
        int32_t edge = grafx_edgeof(guirec_of(P(*objslot)), grafxds.parent);
        auto plain = [&] {
            if (it.rx || it.ry) RoundRect(p.dc, b.left, b.top, b.right, b.bottom, it.rx, it.ry);
            else Rectangle(p.dc, b.left, b.top, b.right, b.bottom);
        };
        shape(fill, plain, [&] {
            if (!it.rx && !it.ry && edge != EDGE_NONE && edge != EDGE_DEFAULT && !(grafxds.flags & DS_OUTLINE))
                edgerect(p.dc, b, edge, itemwidth(objslot, it.index));
            else plain();
        });
        break;
    }
    case GC_ELLIPSE:
    case GC_CIRCLE: {
        FillSpec fill = setpen(&p, objslot, it.index);
        auto arc = [&] {
            switch (it.arc) {
            case ARC_ARC: Arc(p.dc, b.left, b.top, b.right, b.bottom, it.sx, it.sy, it.ex, it.ey); break;
            case ARC_CHORD: Chord(p.dc, b.left, b.top, b.right, b.bottom, it.sx, it.sy, it.ex, it.ey); break;
            case ARC_PIE:
                if (b.right > b.left && b.bottom > b.top) Pie(p.dc, b.left, b.top, b.right, b.bottom, it.sx, it.sy, it.ex, it.ey);
                break;
            case ARC_FULL: Ellipse(p.dc, b.left, b.top, b.right, b.bottom); break;
            default: break;   // no other shape
            }
        };
        // an arc is a line: nothing to fill
        if (it.arc == ARC_ARC) fill.obj = 0;
        shape(fill, arc, arc);
        break;
    }
    case GC_TEXT: return drawtext(objslot, it);
    case GC_MARKER: return drawmarkers(objslot, it);
    case GC_IMAGE: return drawimage(objslot, it);
    default: return;
    }
    restorepen(&p);
}

// ---- hit regions ---------------------------------------------------------------------------------

HRGN accum;   // the region the pass builds

// OR region r (deleted) into the accumulator.
void addrgn(HRGN r) {
    if (!r) return;
    CombineRgn(accum, accum, r, RGN_OR);
    DeleteObject(r);
}

// An open polyline's region: a band at least 3 pixels each side of every
// segment; one that ends where it starts is its polygon.
HRGN linergn(const POINT* p, UW n, int width) {
    if (n > 2 && p[0].x == p[n - 1].x && p[0].y == p[n - 1].y) return CreatePolygonRgn(p, int(n), ALTERNATE);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    double m = width / 2 > 3 ? width / 2 : 3;
    for (UW k = 0; k + 1 < n; k++) {
        double dx = p[k + 1].x - p[k].x, dy = p[k + 1].y - p[k].y, d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) continue;
        double ox = dy * m / d, oy = dx * m / d;
        POINT q[4] = {{LONG(p[k].x + ox), LONG(p[k].y - oy)}, {LONG(p[k].x - ox), LONG(p[k].y + oy)},
                      {LONG(p[k + 1].x - ox), LONG(p[k + 1].y + oy)}, {LONG(p[k + 1].x + ox), LONG(p[k + 1].y - oy)}};
        HRGN s = CreatePolygonRgn(q, 4, ALTERNATE);
        if (s) {
            CombineRgn(r, r, s, RGN_OR);
            DeleteObject(s);
        }
    }
    return r;
}

bool emptyrgn(HRGN r) {
    RECT b;
    return GetRgnBox(r, &b) == NULLREGION;
}

void regionitem(W* objslot, const GrafxItem& it) {
    if (!accum) return;
    const PixRect& b = it.box;
    HRGN r = nullptr;
    switch (it.cls) {
    case GC_POLY: {
        const POINT* pts = reinterpret_cast<const POINT*>(it.pts);
        if (it.npts == 0) break;
        r = openline(itemfill(objslot, it.index).number) ? linergn(pts, it.npts, itemwidth(objslot, it.index))
                                                          : CreatePolygonRgn(pts, int(it.npts), ALTERNATE);
        break;
    }
    case GC_RECT:
        r = it.rx || it.ry ? CreateRoundRectRgn(b.left, b.top, b.right + 1, b.bottom + 1, it.rx, it.ry)
                           : CreateRectRgn(b.left, b.top, b.right, b.bottom);
        break;
    case GC_ELLIPSE:
    case GC_CIRCLE: r = CreateEllipticRgn(b.left, b.top, b.right, b.bottom); break;
    case GC_TEXT:
        if (HDC dc = GetDC(nullptr)) {
            TextLayout t;
            textlayout(dc, P(*objslot), it, &t);
            SelectObject(dc, t.oldfont);
            ReleaseDC(nullptr, dc);
            // an inactive text has its highlight copy a pixel right and below
            int grey = !(grafxds.flags & DS_ACTIVE);
            r = CreateRectRgn(t.x, t.y, t.x + t.w + grey, t.y + t.h + grey);
        }
        break;
    case GC_IMAGE: {
        ImagePlace at;
        if (imageplace(objslot, it, &at)) r = CreateRectRgn(at.box.left, at.box.top, at.box.right, at.box.bottom);
        break;
    }
    default: r = CreateRectRgn(b.left, b.top, b.right + 1, b.bottom + 1); break;
    }
    addrgn(r);
    // a shape of no area is hit on its box, a pixel wider each side where it has no extent
    if (!r || emptyrgn(accum)) {
        int wx = b.left == b.right, wy = b.top == b.bottom;
        addrgn(CreateRectRgn(b.left - wx, b.top - wy, b.right + wx, b.bottom + wy));
    }
}

HRGN regionof(const uint8_t* r) { return reinterpret_cast<HRGN>(recget<intptr_t>(r, DR_REGION)); }
void dropregion(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!grafx_isdrawn(r)) return;
    if (HRGN h = regionof(r)) DeleteObject(h);
    recset<intptr_t>(r, DR_REGION, 0);
}

// A pass over object n (0: any) is to build its hit region: when it has
// none yet, an empty one is started (one a failed pass left is dropped).
bool startregion(int32_t n) {
    if (n && regionof(guirec(n))) return false;
    if (accum) DeleteObject(accum);
    accum = CreateRectRgn(0, 0, 0, 0);
    return accum != nullptr;
}
// The region built kept as object n's: the rectangle of the pass's bounds
// when no shape gave it any.
void keepregion(int32_t n) {
    if (!accum) return;
    dropregion(n);
    const PixRect& b = grafxds.bounds;
    if (emptyrgn(accum) && !pixbox_empty(b)) addrgn(CreateRectRgn(b.left, b.top, b.right, b.bottom));
    recset<intptr_t>(guirec(n), DR_REGION, reinterpret_cast<intptr_t>(accum));
    accum = nullptr;
}

// A drawn object is made by its measuring pass; it is shown at once.
void create_drawn(GuiCreateResult* r, int32_t n, int) {
    uint8_t* rec = guirec(n);
    recsetflags(rec, recflags(rec) | GF_PAINTED);
    // a region kept in a loaded workspace belonged to another process
    recset<intptr_t>(rec, DR_REGION, 0);
    *r = gui_created(n);
    grafx_redraw(n);
}

// After a change: OnTop 2 draws at once, anything else shows in the next paint.
void changed(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r) return;
    dropregion(n);
    // what is drawn on a Bitmap or a Metafile stays there: it is drawn again
    if (grafx_ontop(r) == 2 || !win_ofobject(guiparent(n))) grafx_redraw(n);
    else grafx_invalidate(n);
}

}  // namespace

void grafx_outlinebox(HDC dc, const PixRect& b) {
    const POINT p[5] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}, {b.left, b.top}};
    MoveToEx(dc, p[0].x, p[0].y, nullptr);
    for (int k = 1; k < 5; k++) LineTo(dc, p[k].x, p[k].y);
}

bool grafxbounds(int32_t n, PixRect* out, bool region) {
    if (!grafx_isdrawn(guirec_try(n))) return false;
    int32_t parent = guiparent(n);
    grafxds.dc = nullptr;
    grafx_setarea(parent);
    bool built = region && startregion(0);
    bool ok = false;
    guarded([&] {
        ProtectedLocal o;
        protpush(&o, si_ref(A(guiobj_at(n))));
        grafxds.flags = DS_ACTIVE | (built ? DS_REGION : 0);
        ok = grafx_draw(&o.pocket) == 1;
        protdrop(&o);
    });
    grafxds.flags = 0;
    if (built) keepregion(n);
    if (ok && out) *out = grafxds.bounds;
    return ok;
}

void grafx_refresh(int32_t n) {
    HWND w = win_ofobject(guiparent(n));
    if (!w) return;
    // where it was (while its region is still that of the old values) and where it is now
    auto box = [](int32_t k, RECT* r) {
        HRGN g = grafx_region(k);
        if (!g || GetRgnBox(g, r) == NULLREGION) return false;
        InflateRect(r, 1, 1);
        return true;
    };
    RECT was, now;
    bool had = box(n, &was);
    dropregion(n);
    grafxfreecache(n);
    PixRect b;
    bool has = grafxbounds(n, &b, true) && box(n, &now);
    // the bounds hold the widest line, which the region does not
    RECT lines{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
    if (has) UnionRect(&now, &now, &lines);
    if (!had || !has) return (void)InvalidateRect(w, nullptr, TRUE);
    InvalidateRect(w, &was, TRUE);
    InvalidateRect(w, &now, TRUE);
}

HRGN grafx_region(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return grafx_isdrawn(r) ? regionof(r) : nullptr;
}

bool grafx_destroy(int32_t n) {
    if (!grafx_isdrawn(guirec_try(n))) return false;
    grafx_invalidate(n);
    dropregion(n);
    return true;
}

void grafx_install() {
    for (int c : {GC_POLY, GC_ELLIPSE, GC_CIRCLE, GC_TEXT, GC_RECT, GC_MARKER, GC_IMAGE}) guisvc.create[c] = create_drawn;
    grafxsvc.area = clientarea;
    grafxsvc.drawitem = drawitem;
    grafxsvc.regionitem = regionitem;
    grafxsvc.changed = changed;
    grafxsvc.uncover = grafx_uncover;
    grafxsvc.startregion = startregion;
    grafxsvc.keepregion = keepregion;
    grafxsvc.dropregion = dropregion;
}
