// The system pens and brushes and the three-dimensional frames.
#include "controls/frames_win32.h"

#include <initializer_list>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

constexpr int32_t GUIROOT = 1;   // the Root object

SysPens pens;

FrameBox frameof(const RECT* r) { return FrameBox{r->left, r->top, r->right, r->bottom}; }

// Child c's window rectangle in p's client coordinates (screen
// coordinates when p is the Root's window).
RECT childrect(HWND p, HWND c) {
    RECT r;
    GetWindowRect(c, &r);
    if (p != win_ofobject(GUIROOT)) MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

void framedraw_step(void* ctx, const FrameStep& s) {
    FrameDrawing& d = *static_cast<FrameDrawing*>(ctx);
    if (!s.line) {
        MoveToEx(d.dc, s.x, s.y, nullptr);
        return;
    }
    const SysPens& p = syspens();
    HPEN pen = s.pen == FP_HIGHLIGHT ? p.highlight
               : s.pen == FP_SHADOW  ? p.shadow
               : s.pen == FP_FRAME   ? p.frame
               : s.pen == FP_FACE    ? p.face
                                     : d.before;
    if (pen != d.current) SelectObject(d.dc, pen), d.current = pen;
    LineTo(d.dc, s.x, s.y);
}

void syspens_make() {
    pens.highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    pens.shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    pens.frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    pens.face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    pens.white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    pens.text = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    pens.facebrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    pens.highlightbrush = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    pens.selectionbrush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
}

void syspens_free() {
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pens.highlight), static_cast<HGDIOBJ>(pens.shadow),
                      static_cast<HGDIOBJ>(pens.frame), static_cast<HGDIOBJ>(pens.face),
                      static_cast<HGDIOBJ>(pens.white), static_cast<HGDIOBJ>(pens.text),
                      static_cast<HGDIOBJ>(pens.facebrush), static_cast<HGDIOBJ>(pens.highlightbrush),
                      static_cast<HGDIOBJ>(pens.selectionbrush)})
        if (o) DeleteObject(o);
    pens = SysPens{};
}

const SysPens& syspens() {
    if (!pens.highlight) syspens_make();
    return pens;
}

void draw3dframe(HDC dc, const RECT* r, int style, int w, int direction, uint32_t caption) {
    framedraw(dc, [&](FrameSink k, void* d) { frame3d_walk(frameof(r), style, w, direction, caption, k, d); });
}

void draw3dedge(HDC dc, const RECT* r, int style, int direction, uint32_t caption) {
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    draw3dframe(dc, r, style, borderwidth(style), direction, caption);
    SelectObject(dc, brush);
}

void gapframe(HDC dc, const RECT* r, int gapstart, int gapend, uint32_t caption) {
    framedraw(dc, [&](FrameSink k, void* d) { gapframe_walk(frameof(r), gapstart, gapend, caption, FP_CURRENT, k, d); });
}

void etchedline(HDC dc, POINT a, POINT b) {
    framedraw(dc, [&](FrameSink k, void* d) { etchedline_walk(a.x, a.y, b.x, b.y, k, d); });
}

void drawchildborder(HWND parent, HWND child, int style) {
    HDC dc = GetDCEx(parent, nullptr, DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN | DCX_CACHE);
    if (!dc) return;
    RECT r = childrect(parent, child);
    if (style == EDGE_PLINTH || style == EDGE_RECESS) {
        const SysPens& p = syspens();
        HGDIOBJ before = SelectObject(dc, style == EDGE_PLINTH ? p.highlight : p.shadow);
        int l = r.left - 1, t = r.top - 1, rr = r.right, b = r.bottom;
        MoveToEx(dc, l, b, nullptr);
        LineTo(dc, l, t);
        LineTo(dc, rr, t);
        SelectObject(dc, style == EDGE_PLINTH ? p.shadow : p.highlight);
        MoveToEx(dc, l, b, nullptr);
        LineTo(dc, rr, b);
        LineTo(dc, rr, t - 1);
        SelectObject(dc, before);
    } else {
        draw3dframe(dc, &r, style, borderwidth(style), -1, 0);
    }
    ReleaseDC(parent, dc);
}

int childedge(int32_t n) {
    const uint8_t* rec = guirec_try(n);
    HWND child = win_ofobject(n);
    // a top-level window's parent is its owner: it draws no border there
    if (!rec || !child || !(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) || !GetParent(child)) return EDGE_NONE;
    return edgestyle_eff(int((recflags(rec) >> GF_EDGESHIFT) & 15), rec[RB_CLASS], true);
}

void invalidateborder(int32_t n) {
    int w = borderwidth(childedge(n));
    if (!w) return;
    HWND child = win_ofobject(n), parent = GetParent(child);
    RECT r = childrect(parent, child);
    InflateRect(&r, w, w);
    invalidatewin(parent, &r, true);
}

HRGN comboborderrgn(HWND combo) {
    LONG_PTR kind = GetWindowLongPtrW(combo, GWL_STYLE) & 3;
    if (kind == CBS_DROPDOWNLIST) return nullptr;
    HWND parent = GetParent(combo);
    RECT r = childrect(parent, combo);
    HWND list = GetDlgItem(combo, 1000);
    if (kind == CBS_SIMPLE) {
        if (list) r.bottom = childrect(parent, list).bottom;
        return CreateRectRgnIndirect(&r);
    }
    HRGN rgn = CreateRectRgnIndirect(&r);
    HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
    HWND edit = GetDlgItem(inner ? inner : combo, 1001);
    for (HWND c : {edit, list}) {
        if (!c) continue;
        RECT cr = childrect(parent, c);
        HRGN cut = CreateRectRgnIndirect(&cr);
        CombineRgn(rgn, rgn, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return rgn;
}

void sizegrip_lines(HDC dc, int x, int y, COLORREF back) {
    const SysPens& p = syspens();
    HPEN bg = CreatePen(PS_SOLID, 1, back);
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    auto lines = [&](HPEN pen, std::initializer_list<int> ks) {
        SelectObject(dc, pen);
        for (int k : ks) {
            MoveToEx(dc, x - k, y, nullptr);
            LineTo(dc, x, y - k);
        }
    };
    lines(p.highlight, {12, 8, 4});
    lines(p.shadow, {11, 10, 7, 6, 3, 2});
    lines(bg, {9, 5, 1, 0});
    SelectObject(dc, before);
    DeleteObject(bg);
}

bool statusbar_gripzone(int32_t n, RECT* zone) {
    HWND w = win_ofobject(n), parent = w ? GetParent(w) : nullptr;
    if (guirec_class(n) != GC_STATUSBAR || !parent || guirec_class(win_objectof(parent)) == GC_COOLBAND) return false;
    // only where the parent can be sized from the corner
    if (!(GetWindowLongPtrW(parent, GWL_STYLE) & WS_THICKFRAME) || IsZoomed(parent)) return false;
    RECT r;
    GetClientRect(w, &r);
    if (r.right - r.left <= 14 || r.bottom - r.top <= 14) return false;
    if (zone) *zone = r;
    return true;
}

bool statusbar_ingrip(int32_t n, int x, int y) {
    RECT z;
    return statusbar_gripzone(n, &z) && x >= z.right - 12 && x < z.right && y >= z.bottom - 12 && y < z.bottom;
}

void sizegrip_draw(HDC dc, int32_t n) {
    RECT zone;
    if (!statusbar_gripzone(n, &zone)) return;
    HBRUSH own = objbrush(n);
    LOGBRUSH lb{0, GetSysColor(COLOR_BTNFACE), 0};
    if (own) GetObjectW(own, sizeof lb, &lb), DeleteObject(own);
    sizegrip_lines(dc, zone.right - 1, zone.bottom - 1, lb.lbColor);
}
