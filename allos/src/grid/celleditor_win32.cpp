// The cell editors' windows and the window side of committing a cell.
#include "grid/celleditor_win32.h"

#include <commctrl.h>

#include <cstring>
#include <iterator>

#include "controls/calendar.h"
#include "controls/calendar_win32.h"
#include "grid/celleditor.h"
#include "grid/gridclip.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridscroll.h"
#include "grid/gridvalues.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "state/stack.h"
#include "tools/colorpick_win32.h"
#include "winshell/wincreate.h"
#include "winshell/winnotify.h"
#include "winshell/winprops.h"
#include "winshell/winkeyboard.h"
#include "winshell/winutil.h"

namespace {

constexpr int SPINNER_EDIT = 1;

HWND sharedwindow(int32_t n) {
    HWND g = win_ofobject(n);
    return g ? reinterpret_cast<HWND>(window_prop_get(g, GWK_EDITWINDOW)) : nullptr;
}

bool within(HWND w, HWND f) { return w && f && (f == w || IsChild(w, f)); }

// Property name of editor e takes the value in the relocated word v, as ⎕WS
// would set it; a value the editor refuses leaves it, and the setting this
// one may run inside, as they were.
void setobjprop(int32_t e, const char* name, W* v) {
    ProtectedLocal list;
    protpush(&list, itemvector(1, [&](UW) {
                 return itemvector(2, [&](UW i) { return i ? si_ref(*v) : A(mkstr8(name, std::strlen(name))); });
             }));
    gui_trysetprops(e, &list.pocket);
    protdrop(&list);
}

void setobjint(int32_t e, const char* name, int32_t value) {
    ProtectedLocal v;
    protpush(&v, A(mkint(value)));
    setobjprop(e, name, &v.pocket);
    protdrop(&v);
}

// The edit control inside editor window w of class cls; null for none.
HWND editcontrol(HWND w, int cls) {
    switch (cls) {
    case GC_EDIT: return w;
    case GC_COMBO:
    case GC_COMBOEX:
    case GC_DATETIMEPICKER: return comboex_child(w);
    case GC_SPINNER: return GetDlgItem(w, SPINNER_EDIT);
    default: return nullptr;
    }
}

// The current cell's edit control: the shared edit window when it stands
// in the cell, else the one inside the editor's own window.
HWND currentedit(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e) return nullptr;
    HWND w = grid_editorwindow(n);
    return w && w == sharedwindow(n) ? w : editcontrol(w, guirec_class(e));
}

// The window side of the commit.
// A mark under key of object o's window: read, and set or cleared.
bool hasmark(int32_t o, int32_t key) {
    HWND w = win_ofobject(o);
    return w && window_prop_get(w, key) != 0;
}
void setmark(int32_t o, int32_t key, bool on) {
    HWND w = win_ofobject(o);
    if (!w) return;
    if (on) window_prop_set(w, key, 1, nullptr);
    else window_prop_delete(w, key);
}
bool marked(int32_t e) { return hasmark(e, GWK_CHANGED); }
void mark(int32_t e, bool on) { setmark(e, GWK_CHANGED, on); }
void notify(int32_t p) {
    HWND w = win_ofobject(p);
    if (HWND up = w ? GetParent(w) : nullptr)
        SendMessageW(up, WM_COMMAND, MAKEWPARAM(guictlid(p), GRID_CHANGEDNOTIFY), reinterpret_cast<LPARAM>(w));
}
void repaintcell(int32_t n, int64_t c, int64_t r) {
    grid_todisplay(n, &c, true);
    grid_todisplay(n, &r, false);
    PixRect rect;
    if (gridwin.invalidate && grid_cellrect(n, c, r, &rect)) gridwin.invalidate(n, &rect);
}

// DateTimePicker e shows the current cell's value as its date and time
// when the value is one (⍬ no date); else it keeps what it shows.
void showdate(int32_t n, int32_t e) {
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW)));
    int32_t date, time;
    if (isref(v.pocket) && isarray(P(v.pocket)) && pkind(P(v.pocket)) == PK_SIMPLE &&
        (typeinfo[ptype(P(v.pocket))].flags & TF_NUMERIC) && datetimeparse(P(v.pocket), &date, &time) == 0) {
        uint8_t* r = guirec(e);
        recset<int32_t>(r, CR_SELFIRST, date);
        recset<int32_t>(r, CR_SELLAST, time);
        datetimeset(e);
    }
    protdrop(&v);
}

}  // namespace

void grid_setfirstline(int32_t n, bool on) { setmark(n, GWK_FIRSTLINE, on); }

bool grid_firstline(int32_t n) { return hasmark(n, GWK_FIRSTLINE); }

HWND grid_childwindow(int32_t n, int32_t e) {
    HWND w = win_ofobject(e);
    if (w && guirec_class(e) == GC_NETCLIENT) {
        HWND g = win_ofobject(n);
        if (g && GetParent(w) != g) SetParent(w, g);
    }
    return w;
}

HWND grid_editorwindow(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e) return nullptr;
    return grid_ischild(n, e) ? grid_childwindow(n, e) : sharedwindow(n);
}

int grid_showcelleditor(int32_t n, int32_t e, int64_t c, int64_t r, int command) {
    int cls = guirec_class(e);
    if (!e || cls == GC_NETCONTROL) return 0;
    HWND g = win_ofobject(n), focus = GetFocus();
    int had = 0;
    if (grid_ischild(n, e)) {
        if (HWND w = grid_childwindow(n, e)) {
            had = within(w, focus) || (g && focus == g);
            bool painted = cls != GC_COMBO && cls != GC_COMBOEX && grid_showinput(n, c, r);
            if (!painted) {
                ShowWindow(w, command);
            } else {
                // the grid paints the editor's image where the window was
                RECT rc;
                GetWindowRect(w, &rc);
                MapWindowPoints(nullptr, g, reinterpret_cast<POINT*>(&rc), 2);
                UINT how = command ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
                SetWindowPos(w, nullptr, 0, 0, 0, 0,
                             how | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
                if (!command) InvalidateRect(g, &rc, cls != GC_BUTTON);
            }
            uint8_t* rec = guirec(e);
            // every showing command (SW_SHOWNA too) leaves it visible
            recsetflags(rec, command != SW_HIDE ? recflags(rec) | GF_VISIBLE : recflags(rec) & ~GF_VISIBLE);
        }
    }
    if (HWND s = sharedwindow(n)) {
        ShowWindow(s, command ? command : SW_HIDE);
        if (within(s, focus)) had = 1;
    }
    return had;
}

int grid_showcurrenteditor(int32_t n, int command) {
    int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
    return grid_showcelleditor(n, grid_celltype(n, c, r), c, r, command);
}

void grid_focuseditor(int32_t n) {
    // the editor object itself, never the grid's edit window standing in for it
    int32_t e = grid_currenttype(n);
    HWND w = e ? grid_childwindow(n, e) : nullptr, g = win_ofobject(n);
    // a Label shows the cell but takes no keys
    if (w && canfocus(e, true)) {
        SetFocus(w);
        if (grid_inputmode(n) == GIM_ALWAYSINCELL) grid_refresheditor(n);
        return;
    }
    if (g && GetFocus() != g) SetFocus(g);
}

uint32_t grid_geteditorsel(int32_t n) {
    HWND e = currentedit(n);
    return e ? uint32_t(SendMessageW(e, EM_GETSEL, 0, 0)) : 0;
}

uint32_t grid_seteditorsel(int32_t n, uint32_t sel) {
    HWND e = currentedit(n);
    if (!e) return 0;
    bool range = LOWORD(sel) != HIWORD(sel);
    if (range && grid_getmode(n) == GIM_INCELL) return 0;
    uint32_t old = uint32_t(SendMessageW(e, EM_GETSEL, 0, 0));
    SendMessageW(e, EM_SETSEL, LOWORD(sel), HIWORD(sel));
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    return old;
}

void grid_seteditortext(int32_t n, int32_t e, HWND w, const CellText& t, W* v) {
    int cls = guirec_class(e);
    int style = guirec(e)[RB_STYLE];
    // a single-line Edit shows a text of several lines up to its first break
    static char16_t firstline[1024];
    const char16_t* text = t.text;
    if (cls == GC_EDIT && style != ST_MULTI && (t.flags & CT_MULTILINE)) {
        UW k = 0;
        while (k < t.length && k + 1 < std::size(firstline) && t.text[k] != u'\r' && t.text[k] != u'\n') k++;
        std::memcpy(firstline, t.text, k * sizeof(char16_t));
        firstline[k] = 0;
        text = firstline;
        grid_setfirstline(n, true);
    } else if (grid_firstline(n)) {
        grid_setfirstline(n, false);
        grid_setmode(n, GIM_SCROLL);
    }
    auto wide = reinterpret_cast<LPARAM>(text);
    bool own = w && w == win_ofobject(e);
    withflag_kept(notify_suppressed, [&] {
        bool writes = true;
        switch (cls) {
        case GC_BUTTON:
            if (style != ST_PUSH) {
                setobjint(e, "State", grid_editorstate(v && isref(*v) ? P(*v) : nullptr) != 0);
                writes = !own;
            }
            break;
        case GC_COMBO:
        case GC_COMBOEX:
            if (style == ST_DROP && own) {
                LRESULT at = SendMessageW(w, CB_FINDSTRINGEXACT, WPARAM(-1), wide);
                if (at == CB_ERR) at = SendMessageW(w, CB_FINDSTRING, WPARAM(-1), wide);
                SendMessageW(w, CB_SETCURSEL, at == CB_ERR ? WPARAM(-1) : WPARAM(at), 0);
                writes = false;
            }
            break;
        case GC_TRACKBAR:
            setobjint(e, "Thumb", grid_editorstate(v && isref(*v) ? P(*v) : nullptr));
            writes = !own;
            break;
        case GC_SPINNER:
            if (v && isref(*v)) setobjprop(e, "Value", v);
            writes = !own;
            break;
        case GC_LABEL: writes = !own; break;
        case GC_OCXCONTROL:
        case GC_NETCONTROL: writes = false; break;
        case GC_DATETIMEPICKER: showdate(n, e); break;
        case GC_COLORBUTTON: {
            // a value that is no colour leaves the button as it is
            uint8_t cell[4];
            if (grid_valuecolour(v && isref(*v) ? P(*v) : nullptr, cell))
                gui_setcurrentcolor(e, grid_cellrgb(cell, COLOR_WINDOW));
            break;
        }
        default: break;
        }
        if (writes && w) SetWindowTextW(w, reinterpret_cast<const wchar_t*>(text));
        if (cls == GC_LABEL && own) InvalidateRect(w, nullptr, TRUE);
    });
    grid_setmodified(e, 0);
}

int32_t grid_showeditor(int32_t n) {
    int32_t e = grid_currenttype(n);
    if (!e) return 0;
    int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
    ProtectedLocal v;
    protpush(&v);
    CellText t = grid_editortext(n, e, c, r, &v.pocket);
    grid_seteditortext(n, e, win_ofobject(e), t, &v.pocket);
    if (!grid_ischild(n, e))
        if (HWND s = sharedwindow(n)) grid_seteditortext(n, e, s, t, &v.pocket);
    protdrop(&v);
    return e;
}

bool grid_ischildofgrid(HWND w) {
    int32_t e = win_objectof(w);
    return e && guirec_class(guiparent(e)) == GC_GRID;
}

void celleditor_install() {
    grideditsvc.showcurrent = grid_showcurrenteditor;
    gridcommitsvc = GridCommitServices{marked, mark, notify, [] { MessageBeep(0); }, repaintcell, dtp_value};
    grid_firstlineshown = grid_firstline;
    grid_pointeragain = [](int32_t) {
        POINT p;
        if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
    };
    gridclipsvc.editorvalue = grid_editorunsaved;
    gridclipsvc.editorsel = [](int32_t n, int32_t* start, int32_t* end) {
        if (!currentedit(n)) return false;
        uint32_t sel = grid_geteditorsel(n);
        *start = LOWORD(sel);
        *end = HIWORD(sel);
        return true;
    };
    gridclipsvc.celleditor = [](int32_t n, int64_t c, int64_t r, int32_t* fieldtype, int32_t* validifempty) {
        int32_t e = grid_celltype(n, c, r);
        if (!e) return false;
        const uint8_t* rec = guirec(e);
        *fieldtype = grid_fieldtype(e);
        *validifempty = (recflags(rec) & GF_VALIDIFEMPTY) != 0;
        return true;
    };
    gridclipsvc.showeditor = [](int32_t n) { grid_showeditor(n); };
}
