// The Grid's edit window, the placing of cell editors and the cell cursor.
#include "grid/gridedit_win32.h"

#include <algorithm>
#include <cwchar>

#include "graphics/fonts_win32.h"
#include "grid/celleditor.h"
#include "grid/celleditor_win32.h"
#include "grid/editorvalue.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridkeys.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridnote_win32.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridselect.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "tools/colorpick_win32.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winutil.h"

namespace {

HWND editwindowof(HWND grid) { return reinterpret_cast<HWND>(window_prop_get(grid, GWK_EDITWINDOW)); }

// The private message that tells a combo cell editor it was placed.
constexpr UINT PM_COMBOPLACED = 2215;
constexpr int JUSTIFY_RIGHT = 2;
// The text the edit window shows at most.
constexpr int SHOWNTEXT = 1023;
// An edit selection from 0 to beyond any end: the whole text.
constexpr uint32_t WHOLEEND = 0x7FFF, WHOLESEL = WHOLEEND << 16;

bool rightjustified(int32_t e) {
    const uint8_t* r = guirec(e);
    return r[RB_KIND] == SK_WINDOW && r[WR_JUSTIFY] == JUSTIFY_RIGHT;
}

// The font of grid n's current cell: its cell type's CellFonts, else the grid's.
HFONT cellfont(int32_t n) {
    int32_t f = grid_currentfont(n);
    HFONT h = f ? font_handle(f) : nullptr;
    return h ? h : objfont(n);
}

bool holdsfocus(HWND g, HWND e) {
    HWND f = GetFocus();
    return f && (f == g || IsChild(g, f) || f == e || IsChild(e, f));
}

bool iscombo(int cls) { return cls == GC_COMBO || cls == GC_COMBOEX; }

// The grid whose window is w's parent: 0 when w is no child or its parent no grid.
int32_t gridofchild(HWND w) {
    if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) return 0;
    int32_t n = win_objectof(GetParent(w));
    return guirec_class(n) == GC_GRID ? n : 0;
}

// The text height of window w's font.
int32_t textheight(HWND w) {
    HDC dc = GetDC(w);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, was);
    ReleaseDC(w, dc);
    return tm.tmHeight;
}

// One line of text, centred from top to bottom, as the formatting rectangle.
void centreline(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    int32_t height = textheight(w);
    int32_t top = std::max<int32_t>((c.bottom - height) / 2, 0);
    RECT line{c.left, top, c.right, std::min<LONG>(top + height, c.bottom)};
    SendMessageW(w, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&line));
}

// The grid (window g) hides its editors' frames now that the focus is in
// another top-level window than w's.
bool framehidden(HWND g, HWND w) { return (GetWindowLongPtrW(g, GWL_STYLE) & GRS_EDITFRAMES) && !grid_focusintop(w); }

}  // namespace

void grid_centreeditfield(HWND w) {
    HWND f = comboex_child(w);
    if (!f) return;
    RECT own, client;
    GetClientRect(f, &own);
    GetClientRect(w, &client);
    int32_t height = textheight(f);
    POINT at{0, (client.bottom - height) / 2};
    MapWindowPoints(w, GetParent(f), &at, 1);
    MoveWindow(f, 0, at.y, std::max<LONG>(own.right - 1, 0), height, TRUE);
}

bool grid_focusintop(HWND w) {
    HWND f = GetFocus();
    return f && w && GetAncestor(f, GA_ROOT) == GetAncestor(w, GA_ROOT);
}

HWND grid_editcreate(int32_t n, bool right) {
    HWND g = win_ofobject(n);
    if (!g) return nullptr;
    if (HWND old = editwindowof(g)) {
        window_prop_delete(g, GWK_EDITWINDOW);
        DestroyWindow(old);
    }
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | (right ? ES_RIGHT : 0);
    HWND e = CreateWindowExW(0, classname(L"QuorelGridEdit"), L"", style, 0, 0, 10, 10, g, nullptr, shellinstance,
                             nullptr);
    if (e) window_prop_set(g, GWK_EDITWINDOW, reinterpret_cast<intptr_t>(e), nullptr);
    return e;
}

HWND grid_editwindow(int32_t n, bool right) {
    HWND g = win_ofobject(n);
    HWND e = g ? editwindowof(g) : nullptr;
    if (!e) return grid_editcreate(n, right);
    if (((GetWindowLongPtrW(e, GWL_STYLE) & ES_RIGHT) != 0) == right) return e;
    auto font = SendMessageW(e, WM_GETFONT, 0, 0);
    e = grid_editcreate(n, right);
    if (e) SendMessageW(e, WM_SETFONT, WPARAM(font), FALSE);
    return e;
}

LRESULT grid_editproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC edit) {
    switch (m) {
    case WM_SIZE:
    case WM_SETFONT: {
        LRESULT r = CallWindowProcW(edit, w, m, wp, lp);
        centreline(w);
        return r;
    }
    case WM_SETFOCUS:
    case WM_LBUTTONUP:
        // the focus goes on at once: the window never keeps it and shows no caret
        if (int32_t n = gridofchild(w)) {
            grid_focuseditor(n);
            if (m == WM_LBUTTONUP) grid_childmouse(w, m, lp);
        }
        if (GetCapture() == w) ReleaseCapture();
        return 0;
    case WM_NCCALCSIZE: {
        LRESULT r = DefWindowProcW(w, m, wp, lp);
        RECT* c = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
        InflateRect(c, -1, -1);
        return r;
    }
    case WM_NCPAINT: {
        RECT r;
        GetWindowRect(w, &r);
        OffsetRect(&r, -r.left, -r.top);
        HWND g = GetParent(w);
        HDC dc = GetWindowDC(w);
        FrameRect(dc, &r, GetSysColorBrush(g && framehidden(g, w) ? COLOR_WINDOW : COLOR_WINDOWFRAME));
        ReleaseDC(w, dc);
        return 1;
    }
    default: break;
    }
    return CallWindowProcW(edit, w, m, wp, lp);
}

int grid_editorframe(int32_t e) {
    int32_t g = guiparent(e);
    if (guirec_class(g) != GC_GRID) return 0;
    HWND gw = win_ofobject(g), ew = win_ofobject(e);
    if (!gw || !ew || !framehidden(gw, ew)) return 0;
    RECT all, client;
    GetWindowRect(ew, &all);
    GetClientRect(ew, &client);
    MapWindowPoints(ew, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -all.left, -all.top);
    OffsetRect(&all, -all.left, -all.top);
    HDC dc = GetWindowDC(ew);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    HBRUSH own = objbrush(e);
    FillRect(dc, &all, own ? own : GetSysColorBrush(COLOR_WINDOW));
    if (own) DeleteObject(own);
    ReleaseDC(ew, dc);
    return 1;
}

void grid_redraw(int32_t n, int titles, bool erase) {
    HWND g = win_ofobject(n);
    if (!g) return;
    PixRect a;
    grid_cellarea(n, &a);
    RECT r{a.left, a.top, a.right, a.bottom};
    invalidatewin(g, &r, erase);
    if (titles & GTP_ALL) grid_invalidatetitles(n, titles & GTP_ALL);
    if (titles & 8) window_prop_delete(g, GWK_ALIGNCACHE);
    grid_placeeditor(n, false, 0, false);
}

bool grid_placeeditor(int32_t n, bool update, int focus, bool refresh) {
    HWND g = win_ofobject(n);
    int32_t e = g ? grid_currenttype(n) : 0;
    HWND own = e ? win_ofobject(e) : nullptr;
    if (!own) return false;
    if (focus < 0) focus = holdsfocus(g, own);
    // the cell's own text goes in: nothing typed yet
    if (refresh) grid_setmodified(e, 0);
    PixRect at;
    bool visible = grid_editorrect(n, &at);
    bool child = grid_ischild(n, e);
    int cls = guirec(e)[RB_CLASS];
    HWND shown = own;
    if (!child) {
        shown = refresh || !editwindowof(g) ? grid_editwindow(n, rightjustified(e)) : editwindowof(g);
        if (!shown) return false;
        SendMessageW(shown, WM_SETFONT, WPARAM(cellfont(n)), FALSE);
    }
    bool dropdown = child && iscombo(cls) && guirec(e)[RB_STYLE] != ST_SIMPLE;
    RECT was;
    GetWindowRect(shown, &was);
    if (visible) {
        int32_t height = at.bottom - at.top;
        // a combo's window holds its list below the field
        if (dropdown) height += win_combodropheight(e) + 1;
        int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
        if (!grid_placehosted(n, e, c, r, &at, child))
            MoveWindow(shown, at.left, at.top, at.right - at.left, height, IsWindowVisible(shown));
        if (dropdown && at.right > at.left && at.bottom > at.top) {
            SendMessageW(shown, CB_SETITEMHEIGHT, WPARAM(-1), std::max<int32_t>(at.bottom - at.top - 6, 0));
            grid_centreeditfield(shown);
            SendMessageW(shown, PM_COMBOPLACED, 0, 0);
        }
    } else {
        // out of sight, keeping its width
        MoveWindow(shown, -(was.right - was.left), 0, was.right - was.left, 0, FALSE);
    }
    if (child) {
        gui_recalcgeom(e);
        uint8_t* r = guirec(e);
        recsetflags(r, visible ? recflags(r) | GF_VISIBLE : recflags(r) & ~GF_VISIBLE);
    }
    if (refresh) {
        // the cell's formatted text, wholly selected, is the grid's own
        if (cls == GC_EDIT || cls == GC_LABEL) {
            uint8_t* r = guirec(e);
            recsetflags(r, recflags(r) | GF_GRIDTEXT);
        }
        grid_showeditor(n);
        grid_seteditorsel(n, WHOLESEL);
    }
    if (visible) {
        SetWindowPos(own, child ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(shown, SW_SHOWNORMAL);
        if (focus) SetFocus(cls == GC_LABEL ? g : shown);
        InvalidateRect(shown, nullptr, TRUE);
    }
    if (update) {
        UpdateWindow(own);
        UpdateWindow(shown);
        win_framechanged(shown);
        UpdateWindow(g);
    }
    return visible;
}

void grid_clickeditor(int32_t n) {
    int32_t e = grid_currenttype(n);
    HWND w = e ? win_ofobject(e) : nullptr;
    if (!w) return;
    RECT c;
    GetClientRect(w, &c);
    switch (guirec(e)[RB_CLASS]) {
    case GC_BUTTON:
    case GC_COLORBUTTON:
        SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(std::max<LONG>(c.right - 1, 1), 1));
        break;
    case GC_COMBO:
    case GC_COMBOEX: SendMessageW(w, CB_SHOWDROPDOWN, TRUE, 0); break;
    case GC_TRACKBAR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(w, &p);
        if (PtInRect(&c, p)) SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        break;
    }
    default: break;
    }
}

void grid_edittext(int32_t n, bool now) {
    HWND g = win_ofobject(n);
    if (!g) return;
    if (!now) {
        PostMessageW(g, GWM_EDITTEXT, 0, 0);
        return;
    }
    HWND shown = editwindowof(g);
    int32_t e = shown ? grid_currenttype(n) : 0;
    HWND own = e ? win_ofobject(e) : nullptr;
    if (!own) return;
    wchar_t text[SHOWNTEXT + 1];
    const uint8_t* r = guirec(e);
    switch (r[RB_CLASS]) {
    case GC_BUTTON:
        if (r[RB_STYLE] == ST_PUSH) return;
        std::swprintf(text, SHOWNTEXT + 1, L"%d", int(SendMessageW(own, BM_GETCHECK, 0, 0)));
        break;
    case GC_EDIT:
    case GC_LABEL:
    case GC_COMBO:
    case GC_SPINNER:
    case GC_DATETIMEPICKER:
    case GC_COMBOEX: GetWindowTextW(own, text, SHOWNTEXT + 1); break;
    default: return;
    }
    SetWindowTextW(shown, text);
}

void grid_refresheditor(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e || !grid_fmtineditor(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW))) return;
    HWND w = win_ofobject(e);
    DWORD start = 0, end = 0;
    if (w) SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // a selection of the whole text stays whole when the text's length changes
    if (start == 0 && end == DWORD(GetWindowTextLengthW(w))) end = WHOLEEND;
    uint8_t* r = guirec(e);
    recsetflags(r, recflags(r) & ~GF_GRIDTEXT);
    grid_showeditor(n);
    if (!w) return;
    SendMessageW(w, EM_SETSEL, start, end);
    SendMessageW(w, EM_SCROLLCARET, 0, 0);
}

int grid_setcellcursor(int32_t n, HWND w) {
    POINT s;
    GetCursorPos(&s);
    POINT p = s;
    ScreenToClient(w, &p);
    auto set = [](HCURSOR c) {
        SetCursor(c);
        return 1;
    };
    HCURSOR drag = grid_cursor(GCU_DRAG), arrow = LoadCursorW(nullptr, IDC_ARROW);
    HWND under = WindowFromPoint(s);
    // one of this grid's comment notes
    if (under && GetParent(under) == w &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(under, GWLP_WNDPROC)) == comment_wndproc)
        return set(drag);
    int64_t c, r;
    grid_cellfrompoint(n, p.x, p.y, &c, &r);
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    if (c < 0 || r < 0 || c >= cols || r >= rows) return set(arrow);
    int32_t e = grid_inrange(n, c, r) ? 0 : grid_celltype(n, c, r);
    if (!e) return set(drag);
    switch (guirec(e)[RB_CLASS]) {
    case GC_BUTTON:
    case GC_COMBO:
    case GC_TRACKBAR:
    case GC_SPINNER:
    case GC_DATETIMEPICKER:
    case GC_COMBOEX:
        // a control under the pointer sets its own
        if (under != w) return 0;
        return set(grid_showinput(n, c, r) ? arrow : drag);
    case GC_EDIT: {
        if (under != win_ofobject(e)) return set(drag);
        int mode = grid_getmode(n);
        if (mode != GIM_INCELL && mode != GIM_AUTOEDIT && !(recflags(guirec(e)) & 0x8000)) return set(drag);
        HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM);
        if (!beam) return 0;
        return set(beam);
    }
    default: return set(drag);
    }
}

void grid_editorfocusnote(int32_t e) {
    int32_t g = grid_owner(e);
    if (!g || g == e || grid_ischild(g, e)) return;
    if (HWND w = win_ofobject(g)) PostMessageW(w, WM_USER, 0, 0);
}

void grid_editorfocusmoved(int32_t n) {
    if (HWND shown = grid_editorwindow(n)) win_framechanged(shown);
    grid_invalidateall(n, grid_wndrec(n));
}

void gridedit_install() {
    grideditsvc.redraw = grid_redraw;
    grideditsvc.place = grid_placeeditor;
    grideditsvc.needwindow = [](int32_t n, bool right) {
        HWND g = win_ofobject(n);
        if (g && !editwindowof(g)) grid_editcreate(n, right);
    };
    grid_clickhook = [](int32_t n) {
        int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
        if (GetKeyState(VK_LBUTTON) < 0 && grid_showinput(n, c, r)) grid_clickeditor(n);
    };
    // a combo destroyed with its list down leaves its handle behind
    gridkeysvc.dropped = [] {
        return droppedcombo && IsWindow(droppedcombo) && SendMessageW(droppedcombo, CB_GETDROPPEDSTATE, 0, 0);
    };
    gridkeysvc.closedropdown = [] {
        SendMessageW(droppedcombo, CB_SHOWDROPDOWN, FALSE, 0);
        droppedcombo = nullptr;
    };
    gridkeysvc.caretmoves = [](int32_t n, int vk) {
        int32_t e = grid_currenttype(n);
        return e && grid_editoredge(win_ofobject(e), UINT(vk)) != 0;
    };
    gridkeysvc.plaintext = grid_refresheditor;
    gridkeysvc.caretatend = [](int32_t n) {
        int32_t e = grid_currenttype(n);
        HWND field = e ? win_ofobject(e) : nullptr;
        if (field) field = grid_editorfield(field);
        if (!field) return;
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        SendMessageW(field, EM_SETSEL, end, end);
    };
}
