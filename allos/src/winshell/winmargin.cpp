// The margin columns of the session, editor and tracer windows.
#include "winshell/winmargin.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "appshell/devmargin.h"
#include "appshell/devmenus.h"
#include "graphics/namedbitmaps_win32.h"
#include "state/aplerror.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"

HWND linepopupwindow = nullptr;

namespace {

HCURSOR cursors[3];
bool cursorsloaded = false;

bool state(HWND w, DevWindowInfo* i) {
    *i = {};
    return devwinsvc.info(w, i) && i->charwidth > 0 && i->rowheight > 0;
}

// The row under y and its line.
bool lineat(HWND w, const DevWindowInfo& i, int32_t y, DevLine* line) {
    if (y < 0) return false;
    *line = {};
    return devwinsvc.line(w, y / i.rowheight, line);
}

// The column's background until the colour scheme gives element 130.
COLORREF marginbackground_standin() { return GetSysColor(COLOR_WINDOW); }

COLORREF dimmed(COLORREF c, uint32_t dim) {
    if (!dim) return c;
    auto d = [dim](int v) { return int(v * dim / 256); };
    return RGB(d(GetRValue(c)), d(GetGValue(c)), d(GetBValue(c)));
}

struct MarkTools {
    HBRUSH brush[3];
    HPEN pen;
};
const MarkTools& marktools() {
    static MarkTools t = {{CreateSolidBrush(RGB(255, 255, 0)), CreateSolidBrush(RGB(255, 0, 0)),
                           CreateSolidBrush(RGB(255, 255, 255))},
                          CreatePen(PS_SOLID, 1, RGB(0, 0, 0))};
    return t;
}

int markindex(uint32_t mark) { return mark == LF_TRACE ? 0 : mark == LF_STOP ? 1 : 2; }

RECT cellof(const DevWindowInfo& i, uint32_t mask, uint32_t bit, int32_t subw, int32_t row, int32_t colleft) {
    int32_t left = colleft + tsmsubleft(mask, bit, subw);
    return {left, row * i.rowheight, left + subw, (row + 1) * i.rowheight};
}

// ---- the one cell tracking ------------------------------------------------
struct Tracking {
    CellTrack t;
    HWND window;
    WNDPROC saved;
    bool inside, tracking;
} track;

void endtracking(HWND w) {
    if (!track.tracking) return;
    track.tracking = false;
    if (GetCapture() == w) ReleaseCapture();
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(track.saved));
}

bool incell(LPARAM lp) {
    POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return PtInRect(&track.t.cell, p);
}

// ---- clicking a mark ------------------------------------------------------
struct Press {
    HWND window;
    RECT cell;
    MarkPress mark;
};

void drawpress(Press* p) {
    HDC dc = GetDC(p->window);
    tsmdrawmark(p->window, dc, p->cell, p->mark.pending, 0, p->mark.bit);
    ReleaseDC(p->window, dc);
}

int crossed(void* ctx) {
    auto* p = static_cast<Press*>(ctx);
    markcross(p->mark);
    drawpress(p);
    return 0;
}
int nothing(void*) { return 0; }

}  // namespace

// ---- trace/stop/monitor column ---------------------------------------------

int32_t tsmwidth(HWND window) {
    DevWindowInfo i;
    if (!state(window, &i)) return 0;
    return tsmwidthof(tsmmask(), i.charwidth, devlimitedprocess());
}

int32_t tsmsubwidth(HWND window, int32_t* width) {
    DevWindowInfo i;
    *width = 0;
    if (!state(window, &i)) return 0;
    *width = tsmsubwidthof(tsmwidth(window) * i.charwidth, tsmmask());
    return i.rowheight;
}

uint32_t tsmhit(HWND window, int32_t x, int32_t y, int32_t colleft) {
    DevWindowInfo i;
    DevLine line;
    if (!state(window, &i) || !lineat(window, i, y, &line)) return 0;
    int32_t subw;
    tsmsubwidth(window, &subw);
    return tsmhitof(tsmmask(), x - colleft, subw, line.kind, i.kind == DW_TRACER, i.wholescript);
}

int32_t tsmcursor(HWND window, int32_t x, int32_t y, int32_t colleft) {
    if (!cursorsloaded) {
        tsmmask();
        const char16_t* names[3] = {u"TSM_T", u"TSM_S", u"TSM_M"};
        for (int k = 0; k < 3; k++) cursors[k] = makecursor(names[k], 1, 1);
        cursorsloaded = true;
    }
    uint32_t bit = tsmhit(window, x, y, colleft);
    HCURSOR c = bit ? cursors[markindex(bit)] : nullptr;
    SetCursor(c ? c : LoadCursorW(nullptr, IDC_ARROW));
    return 1;
}

void tsmdrawmark(HWND window, HDC dc, const RECT& cell, bool draw, uint32_t dim, uint32_t mark) {
    DevWindowInfo i;
    if (!state(window, &i)) return;
    PixRect sq = tsmmarksquare({cell.left, cell.top, cell.right, cell.bottom}, i.charwidth);
    if (sq.right <= sq.left) return;
    RECT r = {sq.left, sq.top, sq.right, sq.bottom};
    if (!draw) {
        HBRUSH b = CreateSolidBrush(dimmed(marginbackground_standin(), dim));
        FillRect(dc, &r, b);
        DeleteObject(b);
        return;
    }
    const MarkTools& t = marktools();
    HGDIOBJ oldpen = SelectObject(dc, t.pen), oldbrush = SelectObject(dc, t.brush[markindex(mark)]);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    if (mark == LF_MONITOR) {
        int32_t xy[6];
        tsmhands(sq, i.charwidth, cell.right - cell.left, xy);
        MoveToEx(dc, xy[0], xy[1], nullptr);
        LineTo(dc, xy[2], xy[3]);
        LineTo(dc, xy[4], xy[5]);
    }
    SelectObject(dc, oldbrush);
    SelectObject(dc, oldpen);
}

void tsmpaint(HWND window, HDC dc, int32_t row, int32_t colleft) {
    DevWindowInfo i;
    DevLine line{};
    if (!state(window, &i) || !devwinsvc.line(window, row, &line) || !(line.flags & LF_MARKS)) return;
    uint32_t mask = tsmmask();
    int32_t subw;
    tsmsubwidth(window, &subw);
    for (uint32_t bit = LF_TRACE; bit <= LF_MONITOR; bit <<= 1)
        if ((mask & bit) && (line.flags & bit)) tsmdrawmark(window, dc, cellof(i, mask, bit, subw, row, colleft), true, 0, bit);
}

int32_t tsmclick(HWND window, int32_t x, int32_t y, int32_t colleft) {
    DevWindowInfo i;
    DevLine line;
    uint32_t bit = tsmhit(window, x, y, colleft);
    if (!bit || !state(window, &i) || !lineat(window, i, y, &line)) return 0;
    int32_t subw;
    tsmsubwidth(window, &subw);
    Press p = {window, cellof(i, tsmmask(), bit, subw, y / i.rowheight, colleft), markpress(line.flags, bit)};
    drawpress(&p);
    CellTrack t = {p.cell, crossed, crossed, nothing, nullptr, nullptr, &p, 0};
    celltrack_run(window, t, {x, y});
    // released outside the cell, the mark is as it was
    int64_t marks = markrelease(p.mark);
    if (marks >= 0) devwinsvc.setmarks(window, line.index, static_cast<uint32_t>(marks));
    return 1;
}

bool celltrack_run(HWND window, const CellTrack& t, POINT at) {
    if (track.tracking) return false;
    track = {t, window, nullptr, false, false};
    track.saved = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(celltrack)));
    SendMessageW(window, WM_TRACKSTART, 0, MAKELPARAM(at.x, at.y));
    if (t.options & 1) return true;
    // an error in a command the loop runs ends the tracking with it (the
    // press it reports to lives in the caller's frame)
    ErrorCleanup undo;
    errclean_push(&undo, [](void* w) { endtracking(static_cast<HWND>(w)); }, window);
    while (track.tracking && track.window == window) pumpmessage(nullptr);
    errclean_pop(&undo);
    return true;
}

LRESULT CALLBACK celltrack(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC saved = track.saved;
    switch (msg) {
    case WM_TRACKSTART:
        SetCapture(window);
        track.inside = incell(lp);
        track.tracking = true;
        if ((track.t.options & 4) && track.inside && track.t.enter(track.t.ctx)) endtracking(window);
        return 0;
    case WM_MOUSEMOVE: {
        bool in = incell(lp);
        if (in != track.inside) {
            track.inside = in;
            int (*cross)(void*) = in ? track.t.enter : track.t.leave;
            if (cross && cross(track.t.ctx)) {
                endtracking(window);
                return 0;
            }
        }
        if (track.t.move && track.t.move(track.t.ctx, GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) endtracking(window);
        if (track.t.options & 2) return 0;
        break;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN:
        if (incell(lp) && track.t.down && track.t.down(track.t.ctx)) endtracking(window);
        return 0;
    case WM_RBUTTONUP: return 0;
    case WM_LBUTTONUP:
        if (incell(lp) && track.t.up) track.t.up(track.t.ctx);
        endtracking(window);
        return 0;
    case WM_CANCELMODE: case WM_TRACKEND: endtracking(window); return 1;
    default: break;
    }
    return CallWindowProcW(saved, window, msg, wp, lp);
}

void tsmmenuchecks(HMENU menu) {
    uint32_t mask = tsmmask();
    for (int32_t k = 0; k < 3; k++)
        CheckMenuItem(menu, CM_TSMTRACE + k, MF_BYCOMMAND | ((mask & (LF_TRACE << k)) ? MF_CHECKED : MF_UNCHECKED));
}

void tsminvalidate(HWND window, int32_t colleft) {
    DevWindowInfo i;
    if (!state(window, &i)) return;
    RECT r;
    GetClientRect(window, &r);
    r.left = colleft;
    // the column's repaint stops two pixels short of its right edge
    r.right = colleft + std::max(0, tsmwidth(window) * i.charwidth - 2);
    InvalidateRect(window, &r, FALSE);
}

intptr_t tsmtoggleview(int32_t command) {
    uint32_t m = tsmflip(command);
    devwindows_each([](HWND t) { InvalidateRect(t, nullptr, FALSE); });
    return m;
}

namespace {
// The command chosen from the resource library's menu name at the pointer,
// owned by the window's frame (prepare sets it up first); 0 for none.
int popupcommand(HWND window, const wchar_t* name, void (*prepare)(HMENU)) {
    HMENU bar = LoadMenuW(shellinstance, name);
    HMENU popup = bar ? GetSubMenu(bar, 0) : nullptr;
    int cmd = 0;
    if (popup) {
        if (prepare) prepare(popup);
        POINT p;
        GetCursorPos(&p);
        cmd = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, 0, GetAncestor(window, GA_ROOT), nullptr);
    }
    if (bar) DestroyMenu(bar);
    return cmd;
}
}  // namespace

void tsmmenu(HWND window, int32_t, int32_t, int32_t) {
    int cmd = popupcommand(window, L"TSMMenu", tsmmenuchecks);
    if (cmd >= CM_TSMTRACE && cmd <= CM_TSMTRACE + 2) tsmtoggleview(cmd);
    else if (cmd) PostMessageW(GetAncestor(window, GA_ROOT), WM_COMMAND, cmd, 0);
}

// ---- outline ------------------------------------------------------------------

OutlineNode* outlinenodeat(HWND window, int32_t y) {
    DevWindowInfo i;
    DevLine line;
    OutlineNode* nodes = nullptr;
    if (!state(window, &i) || !lineat(window, i, y, &line)) return nullptr;
    int32_t n = devwinsvc.outlines(window, &nodes);
    for (int32_t k = 0; k < n; k++)
        if (nodes[k].first == line.index) return &nodes[k];
    return nullptr;
}

void outlineinvalidate(HWND window, OutlineNode* node) {
    DevWindowInfo i;
    if (!node || !state(window, &i)) return;
    int32_t first = devwinsvc.rowof(window, node->first);
    if (first < 0) return;
    RECT client;
    GetClientRect(window, &client);
    int32_t last = node->folded ? first : devwinsvc.rowof(window, node->last);
    if (last < first) last = client.bottom / i.rowheight;
    // the column and the text of the rows
    RECT r = {0, first * i.rowheight, client.right, (last + 1) * i.rowheight};
    InvalidateRect(window, &r, FALSE);
}

OutlineNode* outlinesethot(HWND window, OutlineNode* node) {
    OutlineNode* nodes = nullptr;
    int32_t n = devwinsvc.outlines(window, &nodes);
    if (node && (node->state & OS_HOT)) return node;
    for (int32_t k = 0; k < n; k++)
        if (nodes[k].state & OS_HOT) {
            nodes[k].state &= ~OS_HOT;
            outlineinvalidate(window, &nodes[k]);
        }
    if (node) {
        node->state |= OS_HOT;
        outlineinvalidate(window, node);
    }
    return node;
}

void outlinehot(HWND window, int32_t, int32_t y) { outlinesethot(window, outlinenodeat(window, y)); }

void outlineleave(HWND window) { outlinesethot(window, nullptr); }

void outlinetoggle(HWND window, int32_t, int32_t y) {
    if (OutlineNode* node = outlinenodeat(window, y)) devwinsvc.fold(window, node);
}

void outlinemenu(HWND window) {
    int cmd = popupcommand(window, L"OutlinePopup", nullptr);
    if (cmd == CM_OUTLINEEND || cmd == CM_EXPANDBELOW) devwinsvc.option(window, cmd);
    else if (cmd) PostMessageW(GetAncestor(window, GA_ROOT), WM_COMMAND, cmd, 0);
}

namespace {

// The outline margin's font: "Segoe UI" at the cell's width.
HFONT outlinefont(int32_t w) {
    static HFONT font = nullptr;
    static int32_t made = 0;
    if (!font || made != w) {
        if (font) DeleteObject(font);
        font = CreateFontW(-w, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Segoe UI");
        made = w;
    }
    return font;
}

void stroke(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

}  // namespace

void outlinepaint(HWND window, HDC dc, int32_t colleft) {
    DevWindowInfo i;
    OutlineNode* nodes = nullptr;
    if (!state(window, &i)) return;
    int32_t n = devwinsvc.outlines(window, &nodes);
    if (!n) return;
    int32_t w = i.charwidth, r = i.rowheight;
    OutlinePens pens = outlinepens(w);
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), back = marginbackground_standin();
    LOGBRUSH lb = {BS_SOLID, ink, 0};
    DWORD style = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE;
    HPEN thin = ExtCreatePen(style, pens.thin, &lb, 0, nullptr), thick = ExtCreatePen(style, pens.thick, &lb, 0, nullptr);
    HBRUSH fill = CreateSolidBrush(back);
    RECT client;
    GetClientRect(window, &client);
    POINT org;
    OffsetViewportOrgEx(dc, colleft, 0, &org);
    HGDIOBJ oldpen = SelectObject(dc, thin), oldbrush = SelectObject(dc, fill);
    for (int pass = 1; pass <= 2; pass++)
        for (int32_t k = 0; k < n; k++) {
            const OutlineNode& node = nodes[k];
            int32_t row = devwinsvc.rowof(window, node.first);
            if (row < 0) continue;
            PixRect b = outlinebox(w, r, row);
            bool single = node.first == node.last;
            if (pass == 1) {
                if (single || node.folded) continue;
                int32_t last = devwinsvc.rowof(window, node.last);
                if (last < row) last = client.bottom / r;
                int32_t xy[6];
                outlineline(w, r, row, last, pens.inset, xy);
                SelectObject(dc, thin);
                stroke(dc, xy[0], xy[1], xy[2], xy[3]);
                LineTo(dc, xy[4], xy[5]);
                continue;
            }
            if (single && node.kind != OK_FIELD) continue;
            SelectObject(dc, (node.state & OS_HOT) ? thick : thin);
            Rectangle(dc, b.left, b.top, b.right, b.bottom);
            if (single) {
                // a field: its letter in the box
                HGDIOBJ oldfont = SelectObject(dc, outlinefont(w));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, ink);
                RECT box = {b.left, b.top, b.right, b.bottom};
                DrawTextW(dc, L"F", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
                SelectObject(dc, oldfont);
                continue;
            }
            SelectObject(dc, thin);
            int32_t midy = (b.top + b.bottom) / 2, midx = (b.left + b.right) / 2;
            stroke(dc, b.left + pens.inset, midy, b.right - pens.inset, midy);
            if (node.folded) stroke(dc, midx, b.top + pens.inset, midx, b.bottom - pens.inset);
        }
    SelectObject(dc, oldbrush);
    SelectObject(dc, oldpen);
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    DeleteObject(thin);
    DeleteObject(thick);
    DeleteObject(fill);
}

// ---- compiler errors ---------------------------------------------------------

int32_t compilewidth() { return devlimitedprocess() ? 0 : 1; }

void compilepaint(HWND window, HDC dc, int32_t row, int32_t colleft, int32_t colwidth) {
    DevWindowInfo i;
    DevLine line{};
    if (!state(window, &i) || !devwinsvc.line(window, row, &line) || !compilemarked(line)) return;
    int32_t mid = colleft + colwidth / 2;
    RECT r = {mid - 1, row * i.rowheight, mid + 1, (row + 1) * i.rowheight};
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
}

int32_t compiletip(HWND window, int32_t, int32_t y, NMTTDISPINFOW* request) {
    static char16_t text[256];
    text[0] = 0;
    if (request) {
        SendMessageW(request->hdr.hwndFrom, TTM_SETMAXTIPWIDTH, 0, 1000);
        request->lpszText = reinterpret_cast<wchar_t*>(text);
    }
    DevWindowInfo i;
    DevLine line;
    if (!state(window, &i) || !lineat(window, i, y, &line)) return 0;
    return compiletiptext(line, text, 256);
}

// ---- long lines ------------------------------------------------------------

void longlinepaint(HWND window, HDC dc, int32_t row, int32_t textright) {
    DevWindowInfo i;
    DevLine line{};
    if (!state(window, &i) || !devwinsvc.line(window, row, &line) || !(line.flags & LF_LONG)) return;
    POINT old;
    SetViewportOrgEx(dc, 0, 0, &old);
    int oldrop = SetROP2(dc, R2_NOT);
    int32_t x[64], y0[64], y1[64];
    int32_t n = longlinestrokes(textright, row * i.rowheight, i.rowheight, i.charwidth, x, y0, y1, 64);
    for (int32_t k = 0; k < n; k++) {
        MoveToEx(dc, x[k], y0[k], nullptr);
        LineTo(dc, x[k], y1[k]);
    }
    SetROP2(dc, oldrop);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

int64_t screenchars(HWND window) {
    DevWindowInfo i;
    if (!state(window, &i)) return 0;
    return screencharsof(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), i.charwidth, i.rowheight);
}

HWND linepopupclick(HWND window, int32_t, int32_t y) {
    DevWindowInfo i;
    if (!state(window, &i) || y < 0) return nullptr;
    return linepopup(window, y / i.rowheight);
}

namespace {

// Window words: the edit window, the line's row, the pop-up's data.
constexpr int DATAWORD = 2 * sizeof(LONG_PTR);

struct PopupData {
    HWND edit;
    int32_t row, line;
    HWND oldcapture;
    HHOOK hook;
    DevWindowInfo info;
};

LRESULT CALLBACK swallowkeys(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION || code == HC_NOREMOVE) return 1;
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Registered on first use, with the pop-up's own procedure and room.
const wchar_t* popupclass() {
    WNDCLASSEXW c{sizeof c};
    if (!GetClassInfoExW(shellinstance, classname(L"QuorelLine"), &c))
        registerclass(L"QuorelLine", CS_DROPSHADOW, linepopupproc, 3 * sizeof(LONG_PTR), nullptr, nullptr, nullptr,
                      nullptr, true);
    return classname(L"QuorelLine");
}

// The cells of the pop-up's line-number prefix.
int32_t prefixcells(const DevWindowInfo& i) { return std::min(std::max(i.linenumberwidth, 0), 40); }
int32_t prefixwidth(const DevWindowInfo& i, int32_t index) {
    char16_t prefix[64];
    return linepopupprefix(index, prefixcells(i), prefix);
}

void paintpopup(HWND w, PopupData* d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT client;
    GetClientRect(w, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    int32_t cap = int32_t(std::min<int64_t>(screenchars(d->edit), 1 << 20)) + 64;
    auto* text = static_cast<char32_t*>(malloc(sizeof(char32_t) * cap));
    int32_t n = text ? linepopuptext(d->edit, d->row, text, cap) : 0;
    if (n > 0) {
        HFONT f = reinterpret_cast<HFONT>(SendMessageW(d->edit, WM_GETFONT, 0, 0));
        HGDIOBJ old = f ? SelectObject(dc, f) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        int32_t c = d->info.charwidth, h = d->info.rowheight, pw = prefixwidth(d->info, d->line);
        int32_t per = std::max<int32_t>(client.right / c, 1);
        for (int32_t k = 0; k < n; k++) {
            wchar_t u[2];
            int units = 1;
            char32_t ch = text[k];
            if (ch > 0xFFFF) {
                u[0] = wchar_t(0xD800 + ((ch - 0x10000) >> 10));
                u[1] = wchar_t(0xDC00 + ((ch - 0x10000) & 0x3FF));
                units = 2;
            } else {
                u[0] = wchar_t(ch);
            }
            ExtTextOutW(dc, (k % per) * c, (k / per) * h, 0, nullptr, u, units, nullptr);
        }
        if (client.bottom > h) {
            // the continuation rows' edge, just left of the text
            RECT bar = {pw * c - 3, h, pw * c - 1, client.bottom};
            HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
            FillRect(dc, &bar, b);
            DeleteObject(b);
        }
        if (old) SelectObject(dc, old);
    }
    free(text);
    EndPaint(w, &ps);
}

}  // namespace

int32_t linepopuptext(HWND window, int32_t row, char32_t* out, int32_t cap) {
    DevWindowInfo i;
    DevLine line;
    if (!state(window, &i) || !devwinsvc.line(window, row, &line) || cap < 1) return 0;
    char16_t prefix[64];
    int32_t pw = linepopupprefix(line.index, prefixcells(i), prefix);
    int64_t n = std::min<int64_t>(std::min<int64_t>(line.length, screenchars(window)), cap - 1 - pw);
    if (n < 0) return 0;
    for (int32_t k = 0; k < pw; k++) out[k] = prefix[k];
    for (int64_t k = 0; k < n; k++) out[pw + k] = line.text[k];
    out[pw + n] = 0;
    return pw + int32_t(n);
}

HWND linepopup(HWND editwindow, int32_t row) {
    DevWindowInfo i;
    DevLine line;
    if (linepopupwindow || !state(editwindow, &i) || !devwinsvc.line(editwindow, row, &line)) return nullptr;
    auto* d = new PopupData{editwindow, row, line.index, nullptr, nullptr, i};
    HWND w = CreateWindowExW(WS_EX_TOPMOST, popupclass(), L"", WS_POPUP | WS_BORDER, 0, 0, 1, 1, editwindow, nullptr,
                             shellinstance, d);
    if (!w) {
        delete d;
        return nullptr;
    }
    // up while the button that opened it is held
    while (IsWindow(w) && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) pumpmessage(nullptr);
    return IsWindow(w) ? w : nullptr;
}

LRESULT CALLBACK linepopupproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* d = reinterpret_cast<PopupData*>(GetWindowLongPtrW(w, DATAWORD));
    switch (msg) {
    case WM_CREATE: {
        d = static_cast<PopupData*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(w, 0, reinterpret_cast<LONG_PTR>(d->edit));
        SetWindowLongPtrW(w, sizeof(LONG_PTR), d->row);
        SetWindowLongPtrW(w, DATAWORD, reinterpret_cast<LONG_PTR>(d));
        linepopupwindow = w;
        DevLine line{};
        devwinsvc.line(d->edit, d->row, &line);
        int32_t n = prefixwidth(d->info, line.index) + int32_t(std::min<int64_t>(line.length, screenchars(d->edit))) + 2;
        POINT at;
        GetCursorPos(&at);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi);
        RECT er;
        GetWindowRect(d->edit, &er);
        POINT origin = {0, 0};
        ClientToScreen(d->edit, &origin);
        PopupPlace p = linepopupplace(n, d->info.charwidth, d->info.rowheight, er.left, origin.y, d->row,
                                      mi.rcWork.left, mi.rcWork.right);
        SetWindowPos(w, HWND_TOPMOST, p.x, p.y, p.width, p.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        d->oldcapture = SetCapture(w);
        d->hook = SetWindowsHookExW(WH_KEYBOARD, swallowkeys, nullptr, GetCurrentThreadId());
        return 0;
    }
    case WM_PAINT:
        if (d) {
            paintpopup(w, d);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (d && d->oldcapture && IsWindow(d->oldcapture)) SetCapture(d->oldcapture);
        else ReleaseCapture();
        DestroyWindow(w);
        return 0;
    case WM_DESTROY:
        if (d) {
            if (d->hook) UnhookWindowsHookEx(d->hook);
            SetWindowLongPtrW(w, DATAWORD, 0);
            delete d;
        }
        if (linepopupwindow == w) linepopupwindow = nullptr;
        return 0;
    default: break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the columns on the text window's messages ---------------------------------

namespace {

// The window and column the pointer was last over, whose leave routine runs
// as it moves elsewhere.
struct Hover {
    HWND window;
    int32_t kind;
} hover;

MarginColumn columnat(HWND window, const DevWindowInfo& i, int32_t x) {
    RECT c;
    GetClientRect(window, &c);
    return margincolumnat(i, tsmwidth(window), compilewidth(), c.right, x);
}

}  // namespace

bool marginmouse(HWND window, UINT msg, int32_t x, int32_t y) {
    DevWindowInfo i;
    if (!state(window, &i)) return false;
    MarginColumn c = columnat(window, i, x);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (hover.kind == MC_OUTLINE && (hover.window != window || c.kind != MC_OUTLINE) && IsWindow(hover.window))
            outlineleave(hover.window);
        hover = {window, c.kind};
        if (c.kind == MC_OUTLINE) {
            // the pointer may leave the window from the column: told by WM_MOUSELEAVE
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, window, 0};
            TrackMouseEvent(&t);
            outlinehot(window, x, y);
        }
        return c.kind == MC_OUTLINE;
    case WM_MOUSELEAVE:
        if (hover.kind == MC_OUTLINE && hover.window == window) outlineleave(window);
        if (hover.window == window) hover = {};
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (c.kind == MC_TSM) return tsmclick(window, x, y, c.left) != 0;
        if (c.kind == MC_OUTLINE) outlinetoggle(window, x, y);
        else if (c.kind == MC_LONGLINE) linepopupclick(window, x, y);
        return c.kind == MC_OUTLINE || c.kind == MC_LONGLINE;
    case WM_RBUTTONDOWN:
        if (c.kind == MC_TSM) tsmmenu(window, x, y, c.left);
        else if (c.kind == MC_OUTLINE) outlinemenu(window);
        return c.kind == MC_TSM || c.kind == MC_OUTLINE;
    case WM_SETCURSOR: return c.kind == MC_TSM && tsmcursor(window, x, y, c.left);
    default: return false;
    }
}

void marginpaint(HWND window, HDC dc, const RECT& update) {
    DevWindowInfo i;
    if (!state(window, &i)) return;
    RECT client;
    GetClientRect(window, &client);
    int32_t tsm = tsmwidth(window), compile = compilewidth();
    MarginColumn t = margincolumn(i, tsm, compile, client.right, MC_TSM),
                 o = margincolumn(i, tsm, compile, client.right, MC_OUTLINE),
                 e = margincolumn(i, tsm, compile, client.right, MC_COMPILE),
                 l = margincolumn(i, tsm, compile, client.right, MC_LONGLINE);
    if (o.kind) outlinepaint(window, dc, o.left);
    for (int32_t row = std::max<LONG>(0, update.top) / i.rowheight; row * i.rowheight < update.bottom; row++) {
        if (t.kind) tsmpaint(window, dc, row, t.left);
        if (e.kind) compilepaint(window, dc, row, e.left, e.right - e.left);
        if (l.kind) longlinepaint(window, dc, row, l.right);
    }
}

bool margintip(HWND window, NMHDR* request) {
    DevWindowInfo i;
    POINT p;
    if (request->code != TTN_GETDISPINFOW || !state(window, &i) || !GetCursorPos(&p) || !ScreenToClient(window, &p))
        return false;
    if (columnat(window, i, p.x).kind != MC_COMPILE) return false;
    compiletip(window, p.x, p.y, reinterpret_cast<NMTTDISPINFOW*>(request));
    return true;
}
