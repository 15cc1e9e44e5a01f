// Windows of GUI objects: styles, creation, default rectangles, binding
// and release.
#include "winshell/wincreate.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "controls/animation_win32.h"
#include "controls/buttonedit_win32.h"
#include "controls/colorbutton_win32.h"
#include "controls/coolbar_win32.h"
#include "controls/statusbar_win32.h"
#include "controls/htmlrender_win32.h"
#include "controls/richedit.h"
#include "controls/spinner_win32.h"
#include "controls/tabs_win32.h"
#include "controls/tray_win32.h"
#include "controls/toolbar_win32.h"
#include "graphics/printer_win32.h"
#include "grid/gridedit_win32.h"
#include "grid/gridscroll_win32.h"
#include "graphics/fonts_win32.h"
#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiprops.h"
#include "guiobj/coords.h"
#include "tools/debugger_win32.h"
#include "tools/statuswin_win32.h"
#include "guiobj/colorlist.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guilayout.h"
#include "ole/olecli_win32.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "winshell/winmethods.h"
#include "winshell/winmodal.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "state/aplerror.h"
#include "winshell/winbars.h"
#include "winshell/winclass.h"
#include "winshell/wincontrols.h"
#include "winshell/wininput.h"
#include "winshell/winctlproc.h"
#include "winshell/winformproc.h"
#include "winshell/winmenuobj.h"
#include "winshell/winpaint.h"
#include "winshell/winsessobj.h"
#include "tools/guitools_win32.h"
#include "winshell/winprops.h"
#include "winshell/winstate.h"
#include "winshell/winutil.h"

namespace {

// Style codes and Justify codes as the record keeps them.
enum : int { JU_LEFT = 1, JU_RIGHT = 2, JU_CENTER = 3, JU_CENTRE = 4 };
enum : int { AL_TOP = 1, AL_LEFT = 2, AL_RIGHT = 3, AL_BOTH = 11 };
// The class's first boolean (MultiColumn, ShowThumb) and HasTicks in the
// flag word; SortItems in the second.
constexpr uint32_t GF_FIRSTBOOL = 0x20, GF_HASTICKS = 0x800, F2_SORTITEMS = 0x100;
// The identifier of an MDI client's first child, and how many it takes.
constexpr UINT MDI_FIRSTCHILD = 61340;
constexpr int MDI_MAXCHILDREN = 100;
constexpr uint32_t F2_READONLY = 1, F2_WANTSRETURN = 8;

// The object whose window is being made: its window binds to it at WM_NCCREATE.
int32_t wincreating;

// While an object's window is made (activations are refused meanwhile); the
// one before is put back also when an error jumps out of the creation.
struct Creating {
    ErrorCleanup clean;
    int32_t was;
};
void creatingback(void* c) { wincreating = static_cast<Creating*>(c)->was; }
void creating_begin(Creating* c, int32_t n) {
    c->was = wincreating;
    wincreating = n;
    errclean_push(&c->clean, creatingback, c);
}
void creating_end(Creating* c) {
    errclean_pop(&c->clean);
    creatingback(c);
}

// A Button's flag bits: drawn as its form's default now; the Default and
// Cancel properties.  A window's OnTop in the second word.
constexpr uint32_t GF_DRAWNDEFAULT = 0x80, GF_DEFAULT = 0x100, GF_CANCEL = 0x200, F2_ONTOP = gui_flags2bit(GP_ONTOP);
void applystate(int32_t n, int prop);
void applyrange(int32_t n);
void setlayered(int32_t n);
void setparaformat(int32_t n);

HWND recwindow(const uint8_t* rec) { return recget<HWND>(rec, WR_WINDOW); }

}  // namespace

HWND win_containerwindow(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_KIND] == SK_ROOT) {
        if (!parentwindow) makeparentwindow();
        return parentwindow;
    }
    // a CoolBand's children are windows of its rebar
    if (r[RB_CLASS] == GC_COOLBAND) return win_containerwindow(guiparent(n));
    return recwindow(r);
}

void win_bindobject(HWND w, int32_t n) {
    window_prop_set(w, WP_OBJECT, n, nullptr);
    uint8_t* r = guirec(n);
    recset<HWND>(r, WR_WINDOW, w);
    attachcapture(w, r + WR_ATTACH);
}

namespace {

void bindwindow(HWND w) {
    if (wincreating) win_bindobject(w, wincreating);
}

// A window going away leaves its object without one.
void unbindwindow(HWND w) {
    if (uint8_t* r = guirec_try(win_objectof(w)))
        if (recwindow(r) == w) recset<HWND>(r, WR_WINDOW, nullptr);
    window_prop_clear(w);
}

// ---- the superclasses of the standard controls -------------------------------------------------

struct SuperRow {
    const wchar_t* standard;
    const wchar_t* base;
    UINT addstyle;
    WNDPROC original;   // the standard class's procedure, kept at registration
};
SuperRow superrows[] = {
    {L"BUTTON", L"QuorelButton", 0, nullptr},
    {L"EDIT", L"QuorelEdit", 0, nullptr},
    {L"STATIC", L"QuorelStatic", CS_DBLCLKS, nullptr},
    {L"LISTBOX", L"QuorelList", 0, nullptr},
    {L"COMBOBOX", L"QuorelCombo", 0, nullptr},
    {L"BUTTON", L"QuorelGroup", 0, nullptr},
    {L"msctls_trackbar32", L"QuorelTrack", 0, nullptr},
    {L"msctls_progress32", L"QuorelProgress", 0, nullptr},
    {L"RichEdit20W", L"QuorelRichEdit", 0, nullptr},
    // a Scroll uses the standard class itself, subclassed
    {L"SCROLLBAR", nullptr, 0, nullptr},
    {L"msctls_updown32", L"QuorelUpDown", 0, nullptr},
    {L"SysTreeView32", L"QuorelTree", 0, nullptr},
    {L"SysListView32", L"QuorelView", 0, nullptr},
    {L"ComboBoxEx32", L"QuorelComboEx", 0, nullptr},
    {L"SysMonthCal32", L"QuorelCalendar", CS_DBLCLKS, nullptr},
    {L"SysDateTimePick32", L"QuorelDateTimePicker", CS_DBLCLKS, nullptr},
    {L"SysTabControl32", L"QuorelTab", 0, nullptr},
    {L"ReBarWindow32", L"QuorelCoolBar", 0, nullptr},
    {L"ToolbarWindow32", L"QuorelCoolTool", 0, nullptr},
    {L"SysAnimate32", L"QuorelAnimationCtl", 0, nullptr},
    // the two children of a Spinner
    {L"EDIT", L"QuorelSpinEdit", 0, nullptr},
    {L"msctls_updown32", L"QuorelSpinUpDown", 0, nullptr},
    // a Grid's own edit window
    {L"EDIT", L"QuorelGridEdit", 0, nullptr},
};
enum SuperIndex : int { SUP_BUTTON, SUP_EDIT, SUP_STATIC, SUP_LIST, SUP_COMBO, SUP_GROUP, SUP_TRACK, SUP_PROGRESS,
                        SUP_RICHEDIT, SUP_SCROLL, SUP_UPDOWN, SUP_TREE, SUP_VIEW, SUP_COMBOEX, SUP_CALENDAR,
                        SUP_DATETIME, SUP_TAB, SUP_COOLBAR, SUP_COOLTOOL, SUP_ANIMATION, SUP_SPINEDIT,
                        SUP_SPINUPDOWN, SUP_GRIDEDIT };

// A Group is a container on a button; a ToolControl, a CoolBar and a
// Spinner's children have their own procedures; every other control has the
// controls' procedure, each over its standard class's own.
template <int R>
LRESULT CALLBACK controlproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if constexpr (R == SUP_GROUP) return formproc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_TAB) return tabcontrol_proc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_COOLTOOL) return toolcontrol_wndproc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_COOLBAR) return coolbar_wndproc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_SPINEDIT) return spin_editproc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_SPINUPDOWN) return spin_updownproc(w, m, wp, lp, superrows[R].original);
    if constexpr (R == SUP_GRIDEDIT) return grid_editproc(w, m, wp, lp, superrows[R].original);
    return ctlproc(w, m, wp, lp, superrows[R].original);
}
constexpr WNDPROC superprocs[] = {controlproc<SUP_BUTTON>, controlproc<SUP_EDIT>,  controlproc<SUP_STATIC>,
                                  controlproc<SUP_LIST>,   controlproc<SUP_COMBO>, controlproc<SUP_GROUP>,
                                  controlproc<SUP_TRACK>,  controlproc<SUP_PROGRESS>, controlproc<SUP_RICHEDIT>,
                                  controlproc<SUP_SCROLL>, controlproc<SUP_UPDOWN>, controlproc<SUP_TREE>,
                                  controlproc<SUP_VIEW>,   controlproc<SUP_COMBOEX>, controlproc<SUP_CALENDAR>,
                                  controlproc<SUP_DATETIME>, controlproc<SUP_TAB>, controlproc<SUP_COOLBAR>,
                                  controlproc<SUP_COOLTOOL>, controlproc<SUP_ANIMATION>, controlproc<SUP_SPINEDIT>,
                                  controlproc<SUP_SPINUPDOWN>, controlproc<SUP_GRIDEDIT>};
static_assert(std::size(superprocs) == std::size(superrows));

// The superclass row of a class that create_stdcontrol makes (-1 for none).
int superrow(int cls) {
    switch (cls) {
    case GC_BUTTON: return SUP_BUTTON;
    case GC_EDIT: return SUP_EDIT;
    case GC_LABEL: return SUP_STATIC;
    case GC_LIST: return SUP_LIST;
    case GC_COMBO: return SUP_COMBO;
    case GC_GROUP: return SUP_GROUP;
    case GC_TRACKBAR: return SUP_TRACK;
    case GC_PROGRESSBAR: return SUP_PROGRESS;
    case GC_RICHEDIT: return SUP_RICHEDIT;
    case GC_SCROLL: return SUP_SCROLL;
    case GC_UPDOWN: return SUP_UPDOWN;
    case GC_TREEVIEW: return SUP_TREE;
    case GC_LISTVIEW: return SUP_VIEW;
    case GC_COMBOEX: return SUP_COMBOEX;
    case GC_CALENDAR: return SUP_CALENDAR;
    case GC_DATETIMEPICKER: return SUP_DATETIME;
    case GC_TABCONTROL: return SUP_TAB;
    case GC_COOLBAR: return SUP_COOLBAR;
    case GC_TOOLCONTROL: return SUP_COOLTOOL;
    case GC_ANIMATION: return SUP_ANIMATION;
    default: return -1;
    }
}

// ---- styles ---------------------------------------------------------------------------------------

int border(const uint8_t* r) { return (recflags(r) >> 2) & 3; }
int32_t scrollsetting(const uint8_t* r, int at) {
    int32_t v = recget<int32_t>(r, at);
    return v == -99 ? 0 : v;   // not given
}
bool shown(int32_t v) { return v == -1 || v > 0; }

// The frame of a form-like window, added to the class's own bits s.
uint32_t formframe(const uint8_t* prec, const uint8_t* r, uint32_t s) {
    uint32_t f = recflags(r);
    if (f & 0x800) s |= WS_MAXIMIZEBOX;
    if (f & 0x400) s |= WS_MINIMIZEBOX;
    if (f & 0x1000) s |= WS_SYSMENU;
    if ((f & 1) || s) s |= WS_CAPTION;
    if (!s) s = WS_POPUP;
    if (f & 2) s |= WS_THICKFRAME | WS_BORDER;
    int state = (f >> 16) & 3;
    if (state == 1) s |= WS_MINIMIZE;
    if (state == 2 && !(prec && prec[RB_CLASS] == GC_MDICLIENT)) s |= WS_MAXIMIZE;
    return s | WS_CLIPCHILDREN;
}

// The Edit-like rule; multiline is set when a right-justified single-line
// field becomes a multi-line one (it then keeps no border).
uint32_t editstyle(const uint8_t* prec, const uint8_t* r, bool* multiline) {
    uint32_t s = WS_CHILD | WS_CLIPSIBLINGS | ES_NOHIDESEL | ES_PASSWORD;
    uint32_t f2 = recget<uint32_t>(r, WR_FLAGS2);
    int style = r[RB_STYLE], justify = r[WR_JUSTIFY], cls = r[RB_CLASS];
    // a field with buttons of its own holds them as children
    if (cls == GC_SPINNER || cls == GC_BUTTONEDIT) s |= WS_CLIPCHILDREN;
    if (f2 & F2_WANTSRETURN) s |= ES_WANTRETURN;
    int32_t vs = scrollsetting(r, WR_VSCROLL), hs = scrollsetting(r, WR_HSCROLL);
    // rich text scrolls automatically where it has a bar
    bool rich = cls == GC_RICHEDIT;
    if (vs == -2) s |= ES_AUTOVSCROLL;
    else if (shown(vs)) s |= rich ? WS_VSCROLL | ES_AUTOVSCROLL : WS_VSCROLL;
    if (hs == -2) s |= ES_AUTOHSCROLL;
    else if (shown(hs)) s |= (rich ? ES_AUTOHSCROLL : 0) | (style == ST_SINGLE ? uint32_t(ES_AUTOHSCROLL) : WS_HSCROLL);
    *multiline = cls == GC_EDIT && style == ST_SINGLE && (justify == JU_RIGHT || (prec && prec[RB_CLASS] == GC_GRID));
    if (style == ST_MULTI || *multiline || cls == GC_SPINNER) s |= ES_MULTILINE;
    if (f2 & F2_READONLY) s |= ES_READONLY;
    if (justify == JU_RIGHT) s |= ES_RIGHT;
    else if (justify == JU_CENTER || justify == JU_CENTRE) s |= ES_CENTER;
    return s;
}

// A Static's frame or box by its Style.
uint32_t staticstyle(const uint8_t* r) {
    static constexpr uint32_t bystyle[] = {SS_BLACKFRAME, SS_GRAYFRAME, SS_GRAYFRAME, SS_WHITEFRAME,
                                           SS_BLACKRECT,  SS_GRAYRECT,  SS_GRAYRECT,  SS_WHITERECT};
    unsigned i = r[RB_STYLE] - ST_BLACKFRAME;
    return i < std::size(bystyle) ? bystyle[i] : 0;
}

uint32_t liststyle(const uint8_t* r) {
    uint32_t s = LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT;
    if (r[RB_STYLE] == ST_MULTI) s |= LBS_MULTIPLESEL | LBS_EXTENDEDSEL;
    if (recflags(r) & GF_FIRSTBOOL) s |= LBS_MULTICOLUMN;
    if (recget<uint32_t>(r, WR_FLAGS2) & F2_SORTITEMS) s |= LBS_SORT;
    return s;
}

uint32_t combostyle(const uint8_t* r) {
    int st = r[RB_STYLE];
    uint32_t s = st == ST_SIMPLE ? uint32_t(CBS_SIMPLE) : st == ST_DROPEDIT ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    return scrollsetting(r, WR_HSCROLL) ? s | CBS_AUTOHSCROLL : s;
}

uint32_t trackstyle(const uint8_t* r) {
    uint32_t f = recflags(r);
    uint32_t s = f & GF_HASTICKS ? TBS_AUTOTICKS : TBS_NOTICKS;
    if (r[RB_STYLE] == ST_SELRANGE) s |= TBS_ENABLESELRANGE;
    if (scrollsetting(r, WR_VSCROLL) < 0) s |= TBS_VERT;
    if (!(f & GF_FIRSTBOOL)) s |= TBS_NOTHUMB;
    int a = r[RB_ALIGN];
    if (a == AL_TOP || a == AL_LEFT) s |= TBS_TOP;
    else if (a == AL_BOTH) s |= TBS_BOTH;
    return s;
}

uint32_t buttonstyle(const uint8_t* r) {
    static constexpr uint32_t bystyle[] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON,
                                           BS_DEFPUSHBUTTON};
    uint32_t s = r[RB_STYLE] < std::size(bystyle) ? bystyle[r[RB_STYLE]] : BS_PUSHBUTTON;
    // a command link takes its Note
    if (r[RB_STYLE] == ST_COMMANDLINK) s = BS_COMMANDLINK;
    // the program draws a button with pictures (and some others) itself
    if (recflags(r) & GF_OWNERDRAWN) s = BS_OWNERDRAW;
    if (r[RB_ALIGN] == AL_LEFT) s |= BS_LEFTTEXT;
    int j = r[WR_JUSTIFY];
    if (j == JU_LEFT) s |= BS_LEFT;
    else if (j == JU_RIGHT) s |= BS_RIGHT;
    else if (j == JU_CENTER || j == JU_CENTRE) s |= BS_CENTER;
    return s;
}

// ---- default rectangles -----------------------------------------------------------------------


}  // namespace

SIZE win_textextent(HWND w, const wchar_t* text, HFONT font) {
    HDC dc = GetDC(w);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT box{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_NOPREFIX);
    if (font) SelectObject(dc, old);
    ReleaseDC(w, dc);
    return {box.right - box.left, box.bottom - box.top};
}

SIZE win_textextent(HWND w, const wchar_t* text) {
    return win_textextent(w, text, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

void captionof(int32_t n, wchar_t* buf) {
    buf[0] = 0;
    W* o = guiobj_at(n);
    W v = o[GO_SLOT];
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return;
    char16_t t[GUI_NAMEMAX + 1];
    gui_text16(P(v), t);
    std::memcpy(buf, t, sizeof t);
}

namespace {

// The columns (the longest line or item) and rows of a Text or Items value;
// a simple vector, and a matrix without rows, has rows d.  None: 0 and 0.
struct TextDims {
    int cols, rows;
};
TextDims textdims(W v, int d) {
    if (!isref(v) || !isarray(P(v))) return {0, 0};
    W* a = P(v);
    if (prank(a) == 0) return {1, 1};
    if (prank(a) == 2) return {int(pshape(a)[1]), pshape(a)[0] ? int(pshape(a)[0]) : d};
    if (pkind(a) == PK_SIMPLE) return {int(pocketcount(a)), d};
    int longest = 0;
    const W* items = static_cast<const W*>(pdata(a));
    for (UW i = 0; i < pocketcount(a); i++) {
        W e = items[i];
        int len = isref(e) && prank(P(e)) ? int(pocketcount(P(e))) : 1;
        longest = std::max(longest, len);
    }
    return {longest, int(pocketcount(a))};
}

// An object's Text or Caption (slot word 11) and Items (slot word 14).
W textword(int32_t n) { return guiobj_at(n)[GO_SLOT]; }
W itemsword(int32_t n) {
    W* o = guiobj_at(n);
    return GO_SLOT + 3 <= 4 + o[GO_NSLOTS] ? o[GO_SLOT + 3] : 0;
}

bool dropdown(const uint8_t* r) {
    return (r[RB_CLASS] == GC_COMBO || r[RB_CLASS] == GC_COMBOEX) && r[RB_STYLE] != ST_SIMPLE;
}

// The height of a closed drop-down combo box in the controls' font, from a
// hidden one kept for the purpose.
int comboheight() {
    static HWND probe;
    // made again when the hidden parent window it lives in was
    HWND root = win_containerwindow(1);
    if (!IsWindow(probe) || GetParent(probe) != root) {
        probe = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, root, nullptr,
                                shellinstance, nullptr);
        if (!probe) return GetSystemMetrics(SM_CYSIZE) + 3;
        SendMessageW(probe, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 1);
    }
    RECT box;
    GetWindowRect(probe, &box);
    return box.bottom - box.top;
}

// The height a drop-down list of rows rows of character height ch adds.
int dropheight(int rows, int ch) { return rows * ch + 2; }

// How the default rectangle of a class is found.
enum SizeRule { SR_CAPTION, SR_SCROLL, SR_BAR, SR_PROGRESS, SR_MEASURED, SR_GIVEN };
SizeRule sizerule(const uint8_t* r, const uint8_t* pr) {
    switch (r[RB_CLASS]) {
    case GC_BUTTON:
    case GC_UPDOWN:
    case GC_LABEL: return SR_CAPTION;
    // a Calendar takes the size its months need; a tip is placed when shown
    case GC_CALENDAR:
    case GC_TIPFIELD: return SR_GIVEN;
    case GC_SCROLL: return SR_SCROLL;
    case GC_PROGRESSBAR: return SR_PROGRESS;
    case GC_MDICLIENT:
    case GC_TOOLBAR:
    case GC_STATUSBAR:
    case GC_TABBAR:
    case GC_COOLBAR:
    case GC_TOOLCONTROL:
    case GC_TABCONTROL: return pr && pr[RB_CLASS] == GC_MDICLIENT ? SR_MEASURED : SR_BAR;
    default: return SR_MEASURED;
    }
}

}  // namespace

RECT win_initrect(int32_t n, const RECT& ref, HWND measure, const wchar_t* caption) {
    const uint8_t* r = guirec(n);
    float ps[4];
    std::memcpy(ps, r + WR_POSN, sizeof ps);
    bool given[4];
    PosnSize conv{};
    for (int i = 0; i < 4; i++) {
        given[i] = ps[i] < POSN_NONE;
        (&conv.x)[i] = given[i] ? ps[i] : 0;
    }
    PixRect px{}, rr{0, 0, ref.right - ref.left, ref.bottom - ref.top};
    rect_frompos(&px, conv, gui_coordsystem(n), rr, gui_ranges(guiparent(n)));
    r = guirec(n);
    int g[4] = {px.left, px.top, std::abs(px.right - px.left), std::abs(px.bottom - px.top)};
    int W = rr.right, H = rr.bottom;
    int cls = r[RB_CLASS];
    bool drop = dropdown(r);
    // a drop-down combo box's height always follows from its rows
    if (drop) given[3] = false;
    auto pick = [&](int i, int d) { return given[i] ? g[i] : d; };
    int w = 0, h = 0, x = 0, y = 0, rows = 0, ch = 0;
    switch (sizerule(r, guirec_try(guiparent(n)))) {
    case SR_CAPTION: {
        SIZE t = given[2] && given[3] ? SIZE{0, 0} : win_textextent(measure, caption[0] ? caption : L"Default", objfont(n));
        w = t.cx + 10;
        if (cls == GC_BUTTON && (r[RB_STYLE] == ST_CHECK || r[RB_STYLE] == ST_RADIO)) w += 13;
        w = pick(2, w);
        h = pick(3, t.cy + 10);
        x = pick(0, int((W - w) * 0.5));
        y = pick(1, int((H - h) * 0.5));
        break;
    }
    case SR_SCROLL:
        // along the right or bottom edge by its Align, else the left or top one
        if (scrollsetting(r, WR_HSCROLL) < 0) {
            h = pick(3, GetSystemMetrics(SM_CYHSCROLL));
            w = pick(2, W);
            y = pick(1, r[RB_ALIGN] == AL_TOP ? 0 : H - GetSystemMetrics(SM_CYHSCROLL));
            x = pick(0, 0);
        } else {
            w = pick(2, GetSystemMetrics(SM_CXVSCROLL));
            h = pick(3, H);
            x = pick(0, r[RB_ALIGN] == AL_RIGHT ? W - GetSystemMetrics(SM_CXVSCROLL) : 0);
            y = pick(1, 0);
        }
        break;
    case SR_BAR: {
        // the area, cut to the bar's side by the edges it keeps to
        bool toolbar = cls == GC_TOOLBAR || cls == GC_COOLBAR || cls == GC_TOOLCONTROL;
        int bw = toolbar ? 30 : cls == GC_STATUSBAR ? 24 : cls == GC_TABBAR ? 25 : 0;
        int bh = bw;
        bw = pick(2, bw);
        bh = pick(3, bh);
        RECT a{0, 0, W, H};
        const uint8_t* at = r + WR_ATTACH;   // top, left, bottom, right: 255 the near edge, 1 the far one
        // an MDI client and a TabControl fill the area
        if (cls != GC_MDICLIENT && cls != GC_TABCONTROL) {
            if (at[2] == 255) a.bottom = a.top + bh;
            if (at[0] == 1) a.top = a.bottom - bh;
            if (at[3] == 255) a.right = a.left + bw;
            if (at[1] == 1) a.left = a.right - bw;
        }
        // a tool control lying along the top or bottom is one row of buttons high
        if (cls == GC_TOOLCONTROL && r[RB_ALIGN] != AL_LEFT && r[RB_ALIGN] != AL_RIGHT) a.bottom = a.top + 30;
        x = pick(0, a.left);
        y = pick(1, a.top);
        w = pick(2, a.right - a.left);
        h = pick(3, a.bottom - a.top);
        break;
    }
    case SR_GIVEN:
        w = pick(2, 0);
        h = pick(3, 0);
        x = pick(0, 0);
        y = pick(1, 0);
        break;
    case SR_PROGRESS:
        w = pick(2, W / 2);
        h = pick(3, GetSystemMetrics(SM_CYHSCROLL));
        x = pick(0, (W - w) / 2);
        y = pick(1, (H - h) / 2);
        break;
    case SR_MEASURED: {
        // u columns and d rows of "W": an Edit's by its text, a list's by its items
        bool editlike = cls == GC_EDIT || cls == GC_RICHEDIT || cls == GC_SPINNER || cls == GC_BUTTONEDIT;
        bool combo = cls == GC_COMBO || cls == GC_COMBOEX;
        int single = editlike && r[RB_STYLE] == ST_SINGLE;
        TextDims td{0, 0};
        if (editlike) td = textdims(textword(n), single);
        if (editlike && !td.cols) td.rows = single;
        if (cls == GC_LIST) td = textdims(itemsword(n), 0);
        if (combo) {
            int e = r[RB_STYLE] == ST_SIMPLE ? 0 : 10;
            TextDims it = textdims(itemsword(n), e), tx = textdims(textword(n), e);
            td = {std::max(it.cols, tx.cols), isref(itemsword(n)) ? it.rows : e};
            int32_t asked = recget<int32_t>(r, WR_ROWS);
            if (drop) td.rows = asked >= 0 ? asked : std::min(td.rows, 10);
        }
        if (cls == GC_TRACKBAR) td = scrollsetting(r, WR_HSCROLL) == -1 ? TextDims{0, 1} : TextDims{1, 0};
        if (cls == GC_DATETIMEPICKER) td = {15, 0};
        int u = td.cols, d = td.rows;
        r = guirec(n);
        SIZE cw = win_textextent(measure, L"W", objfont(n));
        ch = cw.cy;
        int mh = cls == GC_TRACKBAR ? 2 * ch : 0;
        if (combo) mh = comboheight() + (drop ? 0 : d);
        if (cls == GC_DATETIMEPICKER) mh = comboheight();
        if (!drop) mh += d * ch;
        if (editlike) mh = int(mh * (single ? 1.6 : 1.2));
        int mw = u * cw.cx + (cls == GC_EDIT ? (border(r) ? cw.cx : 0) : 2 * cw.cx);
        if (scrollsetting(r, WR_VSCROLL) == -1) mw += GetSystemMetrics(SM_CXVSCROLL);
        if (scrollsetting(r, WR_HSCROLL) == -1 && (cls == GC_FORM || (editlike && r[RB_STYLE] == ST_MULTI)))
            mh += GetSystemMetrics(SM_CYHSCROLL);
        w = pick(2, u ? std::min(mw, W) : W / 2);
        h = pick(3, d ? (drop ? mh : std::min(mh, H / 2)) : H / 2);
        x = pick(0, (W - w) / 2);
        y = pick(1, (H - h) / 2);
        rows = d;
        break;
    }
    }
    // a defaulted box that sticks out is pulled back inside
    if (W < x + w && !given[0] && W) x = W - w;
    if (W < x + w && !given[2] && x < W) w = W - x;
    if (H < y + h && !given[1] && H) y = H - h;
    bool keepheight = drop && recget<int32_t>(r, WR_ROWS) >= 0;
    if (H < y + h && !given[3] && y < H && !keepheight) h = H - y;
    if (drop) h += dropheight(rows, ch);
    return {x + ref.left, y + ref.top, x + ref.left + w, y + ref.top + h};
}

void win_fillresult(GuiCreateResult* res, int32_t n, bool made) {
    *res = made ? gui_created(n) : gui_notcreated(n, 1, int32_t(GetLastError()));
}

uint32_t win_givenstyle(int32_t n, uint32_t* exstyle, uint32_t* ctlstyle) {
    uint32_t style = win_style(guirec_try(guiparent(n)), guirec(n));
    win_explicitstyles(n, &style, exstyle, ctlstyle);
    return style;
}

void win_explicitstyles(int32_t n, uint32_t* style, uint32_t* exstyle, uint32_t* ctlstyle) {
    const int32_t* p = gui_stylepairs(n);
    if (!p) return;
    *style = (*style & ~uint32_t(p[1])) | (uint32_t(p[0]) & uint32_t(p[1]));
    *exstyle = (*exstyle & ~uint32_t(p[3])) | (uint32_t(p[2]) & uint32_t(p[3]));
    if (ctlstyle) *ctlstyle = (*ctlstyle & ~uint32_t(p[5])) | (uint32_t(p[4]) & uint32_t(p[5]));
}

HWND win_makewindow(int32_t n, DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& box,
                    HWND parent, HMENU id, void* param) {
    Creating c;
    creating_begin(&c, n);
    HWND w = CreateWindowExW(ex, cls, text, style, box.left, box.top, box.right - box.left, box.bottom - box.top,
                             parent, id, shellinstance, param);
    creating_end(&c);
    coolband_attachchild(n, w);
    return w;
}

int win_combodropheight(int32_t n) {
    const uint8_t* r = guirec(n);
    return dropdown(r) ? recget<int32_t>(r, WR_ROWS) * win_textextent(win_containerwindow(guiparent(n)), L"W", objfont(n)).cy : 0;
}

void win_setcomborows(int32_t n, int height) {
    int ch = win_textextent(win_containerwindow(guiparent(n)), L"W", objfont(n)).cy;
    if (ch > 0 && dropdown(guirec(n))) recset<int32_t>(guirec(n), WR_ROWS, (height - comboheight()) / ch);
}

namespace {

// ---- creation ---------------------------------------------------------------------------------

// A Form inside an MDI client, made by the client; a client holds at most
// MDI_MAXCHILDREN of them.
void create_mdichild(GuiCreateResult* res, int32_t n, HWND client, const wchar_t* caption, uint32_t style,
                     const RECT& box) {
    int children = 0;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children++;
    if (children >= MDI_MAXCHILDREN) {
        *res = gui_notcreated(n);
        return;
    }
    // Each number the object did not give the client places.
    const uint8_t* r = guirec(n);
    float ps[4];
    std::memcpy(ps, r + WR_POSN, sizeof ps);
    auto pick = [&](int i, int v) { return ps[i] < POSN_NONE ? v : CW_USEDEFAULT; };
    MDICREATESTRUCTW mc{classname(L"QuorelForm"), caption, shellinstance,
                        pick(0, box.left), pick(1, box.top), pick(2, box.right - box.left),
                        pick(3, box.bottom - box.top), style | WS_CLIPSIBLINGS, 0};
    Creating c;
    creating_begin(&c, n);
    auto w = reinterpret_cast<HWND>(SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    creating_end(&c);
    win_fillresult(res, n, w != nullptr);
    // the new window's procedure may have moved the record
    if (w && ((recflags(guirec(n)) >> 16) & 3) == 2) SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(w), 0);
}

void create_form(GuiCreateResult* res, int32_t n, int) {
    int32_t p = guiparent(n);
    HWND parent = win_containerwindow(p);
    const uint8_t* r = guirec(n);
    uint32_t style = win_style(guirec_try(p), r), ex = 0;
    int b = border(r);
    if (b == 3) ex |= WS_EX_TOOLWINDOW;
    else if (b == 2) ex |= WS_EX_DLGMODALFRAME;
    if (recget<uint32_t>(r, WR_FLAGS2) & 2) ex |= WS_EX_CONTEXTHELP;
    win_explicitstyles(n, &style, &ex);
    if (parent == parentwindow) ex |= WS_EX_APPWINDOW;
    const uint8_t* pr = guirec_try(p);
    bool mdichild = pr && pr[RB_CLASS] == GC_MDICLIENT;
    RECT ref{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if ((style & WS_CHILD) || mdichild) GetClientRect(parent, &ref);
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    RECT box = win_initrect(n, ref, parent, caption);
    if (mdichild) {
        create_mdichild(res, n, parent, caption, style, box);
        return;
    }
    HWND w = win_makewindow(n, ex, classname(L"QuorelForm"), caption, style, box, parent, nullptr);
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    if (guiaux_get(n, 2)) setlayered(n);
    win_initscroll(n);
    sessionchild_changed(n);
    // a Form kept on top stays above every window that is not
    bool ontop = guirec(n)[RB_CLASS] == GC_FORM && (recget<uint32_t>(guirec(n), WR_FLAGS2) & F2_ONTOP);
    SetWindowPos(w, ontop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The client of a multiple-document frame, bound to its object.
void create_mdiclient(GuiCreateResult* res, int32_t n, int) {
    int32_t p = guiparent(n);
    HWND parent = win_containerwindow(p);
    const uint8_t* r = guirec(n);
    uint32_t style = win_style(guirec_try(p), r) | WS_VSCROLL | WS_HSCROLL, ex = 0;
    if (((recflags(r) >> GF_EDGESHIFT) & 15) == 2) ex = WS_EX_CLIENTEDGE;
    RECT ref;
    GetClientRect(parent, &ref);
    RECT box = win_initrect(n, ref, parent, L"");
    CLIENTCREATESTRUCT ccs{nullptr, MDI_FIRSTCHILD};
    HMENU id = style & WS_CHILD ? reinterpret_cast<HMENU>(intptr_t(guictlid(n))) : nullptr;
    HWND w = CreateWindowExW(ex, L"MDICLIENT", nullptr, style, box.left, box.top, box.right - box.left,
                             box.bottom - box.top, parent, id, shellinstance, &ccs);
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    win_bindobject(w, n);
    mdiclient_subclass(w);
    SetWindowLongPtrW(parent, GWL_STYLE, GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    win_initscroll(n);
}

// The window class of a control: a Scroll's is the standard one itself.
const wchar_t* controlclass(int cls) {
    if (cls == GC_STATIC) return classname(L"APLStatic");
    if (cls == GC_SCROLL) return L"SCROLLBAR";
    return classname(superrows[superrow(cls)].base);
}

// The standard controls, the Static and the lists, scroll bars and bars of
// their own kind.
void create_stdcontrol(GuiCreateResult* res, int32_t n, int) {
    HWND parent = win_containerwindow(guiparent(n));
    const uint8_t* r = guirec(n);
    int cls = r[RB_CLASS];
    bool needs470 = cls == GC_COMBOEX || cls == GC_CALENDAR || cls == GC_DATETIMEPICKER;
    if (needs470 && !win_comctlfor(res, n, 470)) return;
    uint32_t ex = 0, ctl = 0, style = win_givenstyle(n, &ex, &ctl);
    if (cls != GC_LABEL && cls != GC_STATIC && cls != GC_GROUP) style |= WS_TABSTOP;
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    // a Calendar asks which days to show bold
    if (cls == GC_CALENDAR) style |= MCS_DAYSTATE;
    bool editlike = cls == GC_EDIT || cls == GC_RICHEDIT;
    if (editlike && ((recflags(r) >> GF_EDGESHIFT) & 15) == 2) ex |= WS_EX_CLIENTEDGE;
    RECT ref;
    GetClientRect(parent, &ref);
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(n, caption);
    RECT box = win_initrect(n, ref, parent, caption);
    // a Label's caption is drawn by the program, a Combo's is its text
    bool combo = cls == GC_COMBO || cls == GC_COMBOEX;
    bool passcaption = cls != GC_LABEL && !combo;
    HWND w = win_makewindow(n, ex, controlclass(cls), passcaption ? caption : L"", style, box, parent,
                            reinterpret_cast<HMENU>(intptr_t(guictlid(n))));
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    if (cls == GC_SCROLL) {
        // made without the program's procedure: bound now, and to be unbound when it goes
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superprocs[SUP_SCROLL]));
        win_bindobject(w, n);
    }
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(objfont(n)), 0);
    if (editlike) SendMessageW(w, EM_SETPASSWORDCHAR, 0, 0);
    if (cls == GC_RICHEDIT) {
        SendMessageW(w, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_PROTECTED);
        if (propstage.para.mask) applystate(n, GP_PARAFORMAT);
        richedit_realized(n);
    }
    if (cls == GC_BUTTON && (recflags(guirec(n)) & GF_DEFAULT)) applystate(n, GP_DEFAULT);
    if (cls == GC_BUTTON && (recflags(guirec(n)) & GF_CANCEL)) applystate(n, GP_CANCEL);
    if (cls == GC_SCROLL || cls == GC_TRACKBAR || cls == GC_PROGRESSBAR) applyrange(n);
    if (combo) {
        // sized again in its font, so that its list measures from the field it has now
        SetWindowPos(w, nullptr, 0, 0, box.right - box.left, box.bottom - box.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        win_setcomborows(n, box.bottom - box.top);
    }
    win_controlsetup(n, w, box, ctl);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A Timer ticks on the hidden parent window, its object number the timer's
// identifier; an interval of 0 keeps it still.
void create_timer(GuiCreateResult* res, int32_t n, int) {
    double ms = recget<double>(guirec(n), TR_INTERVAL);
    HWND root = win_containerwindow(1);
    win_fillresult(res, n, ms == 0 || SetTimer(root, UINT_PTR(n), UINT(ms), nullptr));
}

}  // namespace

// ---- default buttons -----------------------------------------------------------------------

int32_t gui_ownerform(int32_t n) {
    for (int32_t p = guiparent(n); p > 1; p = guiparent(p))
        if (int c = guirec(p)[RB_CLASS]; c == GC_FORM || c == GC_SUBFORM) return p;
    return 0;
}

namespace {

bool candefault(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW && r[RB_CLASS] == GC_BUTTON && r[RB_STYLE] == ST_PUSH;
}

// The form's first Button whose flags have bit, and that can be the default
// when candidate is set; 0 when none.
int32_t formbutton(int32_t form, uint32_t bit, bool candidate) {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
        const uint8_t* r = guirec_try(n);
        if (r && r[RB_CLASS] == GC_BUTTON && (recflags(r) & bit) && (!candidate || candefault(n)) &&
            gui_ownerform(n) == form)
            return n;
    }
    return 0;
}

void setflagbits(int32_t n, uint32_t bits, bool on) {
    uint8_t* r = guirec(n);
    recsetflags(r, on ? recflags(r) | bits : recflags(r) & ~bits);
}

void drawdefault(int32_t n, bool on) {
    setflagbits(n, GF_DRAWNDEFAULT, on);
    if (HWND w = recwindow(guirec(n))) {
        LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
        // an owner-drawn button draws its default look from the record flag
        LONG_PTR type = (recflags(guirec(n)) & GF_OWNERDRAWN) ? BS_OWNERDRAW : on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(w, BM_SETSTYLE, (s & ~BS_TYPEMASK) | type, TRUE);
    }
}

}  // namespace

void gui_setdefaultbtn(int32_t form, int32_t button) {
    if (button && !candefault(button)) button = formbutton(form, GF_DEFAULT, true);
    if (int32_t old = formbutton(form, GF_DRAWNDEFAULT, false)) drawdefault(old, false);
    if (button) drawdefault(button, true);
}

namespace {

// Cancel stored in a Button's record: a Push button becomes the one button
// of its form that has it; any other keeps it only when it had it already.
void setcancelbtn(int32_t n) {
    if (guirec(n)[RB_CLASS] != GC_BUTTON || !(recflags(guirec(n)) & GF_CANCEL)) return;
    if (!candefault(n)) {
        setflagbits(n, GF_CANCEL, false);
        return;
    }
    // the form's Cancel button before it gives it up
    int32_t form = gui_ownerform(n);
    setflagbits(n, GF_CANCEL, false);
    while (int32_t b = formbutton(form, GF_CANCEL, false)) setflagbits(b, GF_CANCEL, false);
    setflagbits(n, GF_CANCEL, true);
}

// OnTop stored in a window's record: a Form or PropertySheet goes above
// every window that is not, or back among them; any other window with it
// goes to the top of its siblings.
void setontop(int32_t n) {
    const uint8_t* r = guirec(n);
    HWND w = recwindow(r);
    bool on = recget<uint32_t>(r, WR_FLAGS2) & F2_ONTOP;
    if (!w) return;
    if (r[RB_CLASS] == GC_FORM || r[RB_CLASS] == GC_PROPERTYSHEET)
        SetWindowPos(w, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    else if (on)
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

// ---- layered windows -------------------------------------------------------------------------

// The object's MaskCol and AlphaBlend applied to its window: a colour key
// or an opacity below 256 makes it layered, neither leaves it plain.
void setlayered(int32_t n) {
    HWND w = recwindow(guirec(n));
    if (!w) return;
    int32_t pair[2] = {0, 256};
    guilayered_get(n, pair);
    uint8_t cell[4];
    std::memcpy(cell, pair, sizeof cell);
    bool key = cell[0] != 0, alpha = pair[1] < 256;
    LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    SetWindowLongPtrW(w, GWL_EXSTYLE, key || alpha ? ex | WS_EX_LAYERED : ex & ~WS_EX_LAYERED);
    COLORREF keycolour = 0;
    cellcolour(cell, &keycolour);
    if (key || alpha)
        SetLayeredWindowAttributes(w, keycolour, BYTE(alpha ? pair[1] : 0),
                                   (alpha ? LWA_ALPHA : 0) | (key ? LWA_COLORKEY : 0));
}

// ---- rich text ----------------------------------------------------------------------------------

// The paragraph format staged for a RichEdit, given to its paragraph.
void setparaformat(int32_t n) {
    HWND w = recwindow(guirec(n));
    const ParaStage& s = propstage.para;
    if (!w) return;
    PARAFORMAT pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = s.mask;
    pf.wNumbering = WORD(s.numbering);
    pf.dxStartIndent = s.startindent;
    pf.dxRightIndent = s.rightindent;
    pf.dxOffset = s.offset;
    pf.wAlignment = WORD(s.alignment);
    pf.cTabCount = s.tabcount;
    std::copy(s.tabs, s.tabs + s.tabcount, pf.rgxTabs);
    SendMessageW(w, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

// ---- limits and thumbs -------------------------------------------------------------------

// The record's limits and thumb put into the control of a Scroll, TrackBar
// or ProgressBar; the control keeps the thumb inside the limits, and the
// record takes the thumb it kept.
void applyrange(int32_t n) {
    const uint8_t* r = guirec(n);
    HWND w = recwindow(r);
    if (!w) return;
    int lo = recget<int32_t>(r, WR_LOWER), hi = recget<int32_t>(r, WR_UPPER), pos = recget<int32_t>(r, WR_THUMB);
    switch (r[RB_CLASS]) {
    case GC_SCROLL: {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, lo, hi, 0, pos, 0};
        SetScrollInfo(w, SB_CTL, &si, TRUE);
        pos = GetScrollPos(w, SB_CTL);
        break;
    }
    case GC_TRACKBAR:
        SendMessageW(w, TBM_SETRANGEMIN, FALSE, lo);
        SendMessageW(w, TBM_SETRANGEMAX, TRUE, hi);
        SendMessageW(w, TBM_SETPOS, TRUE, pos);
        pos = int(SendMessageW(w, TBM_GETPOS, 0, 0));
        break;
    case GC_PROGRESSBAR:
        SendMessageW(w, PBM_SETRANGE32, lo, hi);
        SendMessageW(w, PBM_SETSTEP, recget<int32_t>(r, WR_STEP), 0);
        SendMessageW(w, PBM_SETPOS, pos, 0);
        pos = int(SendMessageW(w, PBM_GETPOS, 0, 0));
        break;
    default: return;
    }
    recset<int32_t>(guirec(n), WR_THUMB, pos);
}

// Default stored in a Button's record: a Push button becomes its form's
// default and the one before it loses its Default; any other stops being it.
// Thumb (with the limits) goes into the control, AlphaBlend (with MaskCol)
// into the window.
void applystate(int32_t n, int prop) {
    if (ismenukind(guirec(n)[RB_KIND])) return menu_applystate(n, prop);
    if (tabcontrol_applystyle(n, prop)) return;
    if (guirec(n)[RB_KIND] == GC_TOOLBUTTON) return toolbutton_apply(n, prop);
    if (guirec(n)[RB_CLASS] == GC_TOOLCONTROL) return toolcontrol_apply(n, prop);
    if (guirec(n)[RB_CLASS] == GC_BUTTONEDIT && (prop == GP_BARSTYLE || prop == GP_TRANSPARENT))
        return buttonedit_applystyle(n);
    if (guirec(n)[RB_CLASS] == GC_COLORBUTTON && (prop == GP_SHOWDROPDOWN || prop == GP_OTHERBUTTON))
        return colorbutton_restyle(n);
    if (guirec(n)[RB_CLASS] == GC_COOLBAR && prop >= GP_BANDBORDERS && prop <= GP_VARIABLEHEIGHT) return coolbar_setstyle(n);
    switch (prop) {
    case GP_THUMB: return applyrange(n);
    case GP_CURRENTCOLOR: return colorbutton_show(n);
    case GP_DEFAULTCOLORS:
    case GP_CUSTOMCOLORS: return colorbutton_setlist(n, prop == GP_CUSTOMCOLORS);
    case GP_ALPHABLEND: return setlayered(n);
    case GP_PARAFORMAT: return setparaformat(n);
    case GP_ONTOP: return setontop(n);
    case GP_CANCEL: return setcancelbtn(n);
    case GP_PICTURE:
    case GP_BTNPIX: return picture_apply(n);
    case GP_ICON:
        if (!tray_iconchanged(n)) setobjicons(n);
        return;
    case GP_TIP: tray_tipchanged(n); return;
    case GP_AUTOPLAY:
    case GP_ANIMTRANSPARENT:
    case GP_ANIMALIGN:
    case GP_HASTODAY:
    case GP_CIRCLETODAY:
    case GP_WEEKNUMBERS:
        // an Animation's and a Calendar's switches are their controls' style bits
        if (HWND w = win_ofobject(n)) {
            uint32_t style = uint32_t(GetWindowLongPtrW(w, GWL_STYLE)), ex = 0;
            win_explicitstyles(n, &style, &ex);
            SetWindowLongPtrW(w, GWL_STYLE, LONG_PTR(style));
        }
        return;
    case GP_CURSOR: return setobjcursor(n);
    }
    if (prop != GP_DEFAULT || guirec(n)[RB_CLASS] != GC_BUTTON) return;
    int32_t form = gui_ownerform(n), drawn = formbutton(form, GF_DRAWNDEFAULT, false);
    if (!(recflags(guirec(n)) & GF_DEFAULT) || !candefault(n)) {
        if (drawn == n) gui_setdefaultbtn(form, 0);
        setflagbits(n, GF_DRAWNDEFAULT | GF_DEFAULT, false);
        return;
    }
    setflagbits(n, GF_DEFAULT, true);
    gui_setdefaultbtn(form, n);
    if (drawn && drawn != n) setflagbits(drawn, GF_DRAWNDEFAULT | GF_DEFAULT, false);
}

// ---- release ---------------------------------------------------------------------------------

void destroyobject(int32_t n) {
    uint8_t* r = guirec_try(n);
    // the session window takes the room that a bar of the Session object leaves
    if (r && r[RB_KIND] == SK_WINDOW) sessionchild_changed(n);
    if (!r || tray_destroy(n) || coolband_remove(n) || win_destroyresource(n) || win_destroysplitter(n) || htmlwin_destroy(n) || olecli_destroy(n) || tabs_destroy(n) || win_destroymenu(n) || fonts_destroy(n) || printer_destroy(n) || grafx_destroy(n) ||
        toolbutton_destroy(n) || win_destroysession(n))
        return;
    if (r[RB_KIND] == SK_WINDOW) win_forgetfocus(recwindow(r));
    if (r[RB_KIND] == SK_WINDOW && win_ownwindow(r[RB_CLASS])) {
        // a window whose procedure does not release it is released here
        if (HWND w = recwindow(r)) {
            DestroyWindow(w);
            window_prop_clear(w);
            // the procedures DestroyWindow ran may have moved the record
            if (uint8_t* again = guirec_try(n)) recset<HWND>(again, WR_WINDOW, nullptr);
        }
        return;
    }
    switch (r[RB_CLASS]) {
    case GC_FORM:
    case GC_SUBFORM:
        if (HWND w = recwindow(r); w && r[RB_KIND] == SK_WINDOW) {
            // an MDI child is taken away by its client
            if (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
                SendMessageW(GetParent(w), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
            else
                DestroyWindow(w);
        }
        break;
    case GC_TIMER:
        if (parentwindow) KillTimer(parentwindow, UINT_PTR(n));
        break;
    default:
        // every other window goes with its object, unbound by its procedure
        if (r[RB_KIND] == SK_WINDOW)
            if (HWND w = recwindow(r)) DestroyWindow(w);
        break;
    }
}

}  // namespace

uint32_t win_style(const uint8_t* prec, const uint8_t* r) {
    int cls = r[RB_CLASS];
    uint32_t s = 0;
    bool multiline = false;
    switch (cls) {
    case GC_FORM: s = formframe(prec, r, 0); break;
    case GC_SUBFORM: s = formframe(prec, r, WS_CHILD | WS_CLIPSIBLINGS); break;
    case GC_BUTTON: s = buttonstyle(r); break;
    case GC_EDIT:
    case GC_RICHEDIT:
    case GC_SPINNER:
    case GC_BUTTONEDIT: s = editstyle(prec, r, &multiline); break;
    case GC_LABEL: s = r[WR_JUSTIFY] == JU_RIGHT ? SS_RIGHT : 0; break;
    case GC_STATIC: s = staticstyle(r); break;
    case GC_LIST:
    case GC_DRAGLIST: s = liststyle(r); break;
    case GC_GROUP: s = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_GROUPBOX; break;
    case GC_SCROLL: s = scrollsetting(r, WR_HSCROLL) < 0 ? 0 : SBS_VERT; break;
    case GC_COMBO:
    case GC_COMBOEX: s = combostyle(r); break;
    case GC_MDICLIENT: s = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES; break;
    case GC_TOOLBAR:
    case GC_TABBAR: s = WS_CHILD | WS_CLIPSIBLINGS; break;
    case GC_STATUSBAR: s = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN; break;
    case GC_TRACKBAR: s = trackstyle(r); break;
    case GC_PROGRESSBAR: s = r[RB_STYLE] == ST_VERT ? PBS_VERTICAL : 0; break;
    default: s = win_controlstyle(r); break;
    }
    if (border(r) == 1 && !multiline && cls != GC_STATIC && cls != GC_GROUP && cls != GC_SUBFORM) s |= WS_BORDER;
    if (cls == GC_LIST || cls == GC_DRAGLIST || cls == GC_COMBO || cls == GC_COMBOEX) {
        int32_t vs = scrollsetting(r, WR_VSCROLL), hs = scrollsetting(r, WR_HSCROLL);
        if (vs) s |= cls == GC_LIST && (recflags(r) & GF_FIRSTBOOL) ? WS_VSCROLL | WS_HSCROLL : WS_VSCROLL;
        if (shown(hs)) s |= WS_HSCROLL;
    }
    if (cls != GC_FORM && cls != GC_MDICLIENT && cls != GC_GRID && cls != GC_SUBFORM && cls != GC_HTMLRENDERER)
        s |= WS_GROUP;
    return s;
}

int32_t win_objectof(HWND window) { return window ? int32_t(window_prop_get(window, WP_OBJECT)) : 0; }

bool win_superclass() {
    bool all = true;
    // the library of the rich-text control registers its class
    lib_system(L"riched20.dll");
    for (size_t i = 0; i < std::size(superrows); i++) {
        SuperRow& row = superrows[i];
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (!GetClassInfoExW(nullptr, row.standard, &wc)) continue;
        row.original = wc.lpfnWndProc;
        if (!row.base) continue;
        UINT style = (wc.style & ~CS_GLOBALCLASS) | row.addstyle;
        all &= registerclass(row.base, style, superprocs[i], wc.cbWndExtra, wc.hIcon, wc.hIconSm, wc.hbrBackground,
                             nullptr, wc.hCursor != nullptr);
    }
    return all;
}

int32_t win_defaultbutton(int32_t form) { return formbutton(form, GF_DRAWNDEFAULT, false); }

void win_bindcreating(HWND w) { bindwindow(w); }

bool win_creatingwindow() { return wincreating != 0; }

void win_unbind(HWND w) { unbindwindow(w); }

LRESULT CALLBACK win_objectproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return formproc(w, m, wp, lp, nullptr); }

void wincreate_install() {
    for (int c : {GC_FORM, GC_SUBFORM, GC_TOOLBAR, GC_STATUSBAR, GC_TABBAR}) guisvc.create[c] = create_form;
    guisvc.create[GC_TIMER] = create_timer;
    guisvc.create[GC_MDICLIENT] = create_mdiclient;
    for (int c : {GC_BUTTON, GC_EDIT, GC_LABEL, GC_STATIC, GC_LIST, GC_GROUP, GC_SCROLL, GC_COMBO, GC_TRACKBAR,
                  GC_PROGRESSBAR, GC_RICHEDIT, GC_TREEVIEW, GC_LISTVIEW, GC_UPDOWN, GC_CALENDAR,
                  GC_DATETIMEPICKER, GC_COMBOEX, GC_ANIMATION})
        guisvc.create[c] = create_stdcontrol;
    wincontrols_install();
    colorbutton_install();
    guitools_install();
    tabs_install();
    tray_install();
    animation_install();
    coolbar_install();
    statusbar_install();
    toolbar_install();
    winresource_install();
    winmenuobj_install();
    fonts_install();
    printer_install();
    grafx_install();
    guisvc.destroy = destroyobject;
    guisvc.applystate = applystate;
    winmodal_install();
    winsessobj_install();
    statuswin_install();
    debugger_install();
    winmethods_install();
    gridscroll_install();
    gridedit_install();
    guisvc.syncvisible = win_syncvisible;
    guisvc.settled = win_settled;
    winstate_install();
    ctlproc_install();
}
