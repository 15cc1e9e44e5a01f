// The ButtonEdit's window: an edit field and a button in one window of the
// program's class.  Keys typed in the field pass through the ButtonEdit's own
// event handling before the field takes them back; the button and the Down
// arrow raise DropDown.
#include "controls/buttonedit_win32.h"

#include <commctrl.h>

#include "controls/buttonedit.h"
#include "controls/textpropop.h"
#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "winshell/winctlproc.h"
#include "winshell/wincreate.h"
#include "winshell/winkeys.h"
#include "winshell/winmenuobj.h"

namespace {

constexpr int ID_BUTTON = 1, ID_EDIT = 2;
constexpr int EV_DROPDOWN = 45;
constexpr int AL_LEFT = 2;
// The private key messages, and the block of the creation parameters
// (explicit style pairs, the control's own pair the tool bar's, then the
// field's own style bits).
constexpr UINT PM_KEYDOWN = 2160;
constexpr int BLOCK_BARBITS = 4, BLOCK_BARMASK = 5, BLOCK_FIELDSTYLE = 6;
// What every tool-bar button has beside its Style: a bar of one button that
// does not place or size itself.
constexpr DWORD BARFIXED = WS_CHILD | WS_VISIBLE | CCS_VERT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;

WNDPROC editbase, buttonbase;

// The standard procedure of a window class looked up by name (DefWindowProcW when there is none).
WNDPROC standardproc(const wchar_t* name) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    return GetClassInfoExW(nullptr, name, &c) ? c.lpfnWndProc : DefWindowProcW;
}

void dropdown(HWND w, int32_t n) {
    SetFocus(GetDlgItem(w, ID_EDIT));
    gui_eventnow(EV_DROPDOWN, n, 0, 0, 0, 0, 0);
}

LRESULT CALLBACK editproc(HWND e, UINT m, WPARAM wp, LPARAM lp) {
    HWND be = GetParent(e);
    // the user's keys go through the ButtonEdit's events first; the program hands them back
    if (iskeymsg(m) && !geometryflag) return SendMessageW(be, m, wp, lp);
    if (privatekeymessage(m)) return CallWindowProcW(editbase, e, gui_msgxlate(m), wp, lp);
    // the focus coming from outside, or going there, is the ButtonEdit's
    auto other = reinterpret_cast<HWND>(wp);
    bool outside = other != be && (!other || GetParent(other) != be);
    if (m == WM_KILLFOCUS && outside) SendMessageW(be, WM_KILLFOCUS, wp, 0);
    if (m == WM_SETFOCUS && outside) {
        LRESULT r = CallWindowProcW(editbase, e, m, wp, lp);
        SendMessageW(be, WM_SETFOCUS, wp, 0);
        return r;
    }
    return CallWindowProcW(editbase, e, m, wp, lp);
}

LRESULT CALLBACK buttonproc(HWND b, UINT m, WPARAM wp, LPARAM lp) { return CallWindowProcW(buttonbase, b, m, wp, lp); }

bool istoolbar(HWND b) {
    wchar_t name[32];
    return b && GetClassNameW(b, name, 32) && lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0;
}

// The field and the button: the field's own style bits came in the creation block.
void makechildren(HWND w, int32_t n, const CREATESTRUCTW* cs) {
    const auto* block = static_cast<const int32_t*>(cs->lpCreateParams);
    DWORD fieldstyle = block ? DWORD(block[BLOCK_FIELDSTYLE]) : 0;
    HWND e = CreateWindowExW(0, L"Edit", L"", fieldstyle | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, w,
                             reinterpret_cast<HMENU>(ID_EDIT), cs->hInstance, nullptr);
    if (!editbase) editbase = standardproc(L"Edit");
    if (e) SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editproc));
    flatedge_standin(w);
    if (buttonedit_toolbar(osversion, buttonedit_themed(w))) {
        DWORD bar = block ? buttonedit_barstyle(uint32_t(block[BLOCK_BARBITS]), uint32_t(block[BLOCK_BARMASK]))
                          : buttonedit_barstyle(0, 0);
        HWND b = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", BARFIXED | bar, 0, 0, 0, 0, w,
                                 reinterpret_cast<HMENU>(ID_BUTTON), cs->hInstance, nullptr);
        if (b) {
            SendMessageW(b, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
            TBBUTTON one{};
            one.iBitmap = buttonedit_image(recget<int32_t>(guirec(n), BE_IMAGEINDEX));
            one.fsState = TBSTATE_ENABLED;
            SendMessageW(b, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&one));
            cuebanner_set(n);
        }
    } else {
        HWND b = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_ICON, 0, 0, 0, 0, w,
                                 reinterpret_cast<HMENU>(ID_BUTTON), cs->hInstance, nullptr);
        if (!buttonbase) buttonbase = standardproc(L"Button");
        if (b) SetWindowLongPtrW(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonproc));
    }
    if (e) SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(objfont(n)), 0);
}

bool themed(HWND w) { return theme_button(w) != nullptr; }

}  // namespace

bool (*buttonedit_themed)(HWND) = themed;

void flatedge_standin(HWND w) {
    // without visual styles a control keeps its own edges
    if (!w || !theme_button(w)) return;
    SetWindowLongPtrW(w, GWL_EXSTYLE, GetWindowLongPtrW(w, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_CLIENTEDGE));
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) & ~LONG_PTR(WS_BORDER));
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

uint32_t buttonedit_getbtnstyle(HWND w) {
    HWND b = w ? GetDlgItem(w, ID_BUTTON) : nullptr;
    return b ? uint32_t(GetWindowLongPtrW(b, GWL_STYLE)) : 0;
}

uint32_t buttonedit_setbtnstyle(HWND w, uint32_t style) {
    HWND b = w ? GetDlgItem(w, ID_BUTTON) : nullptr;
    if (!b) return 0;
    auto old = uint32_t(SetWindowLongPtrW(b, GWL_STYLE, LONG_PTR(style)));
    InvalidateRect(b, nullptr, TRUE);
    return old;
}

void buttonedit_applystyle(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = r && r[RB_CLASS] == GC_BUTTONEDIT ? recget<HWND>(r, WR_WINDOW) : nullptr;
    // a push button has no tool-bar style to take
    if (!w || !istoolbar(GetDlgItem(w, ID_BUTTON))) return;
    const int32_t* p = gui_stylepairs(n);
    uint32_t bar = p ? buttonedit_barstyle(uint32_t(p[BLOCK_BARBITS]), uint32_t(p[BLOCK_BARMASK])) : buttonedit_barstyle(0, 0);
    constexpr uint32_t own = BE_BARTRANSPARENT | BE_BARFORMS;
    buttonedit_setbtnstyle(w, (buttonedit_getbtnstyle(w) & ~own) | bar);
}


bool editmessage(UINT m) {
    if (m == WM_SETTEXT || m == WM_GETTEXT || m == WM_GETTEXTLENGTH || m == EM_SETCUEBANNER) return true;
    // EM_GETSEL to EM_GETTHUMB, EM_LINELENGTH, EM_REPLACESEL, EM_GETLINE, EM_CANUNDO to EM_SETWORDBREAKPROC
    // and EM_GETMARGINS to EM_CHARFROMPOS but the word-break procedures
    return (m >= 176 && m <= 190) || m == 193 || m == 194 || m == 196 || (m >= 198 && m <= 201) ||
           (m >= 203 && m <= 210) || (m >= 213 && m <= 215);
}

int32_t fieldheight(HWND w, int32_t n) {
    HDC dc = GetDC(w);
    auto fh = int32_t(HIWORD(charsizex(dc, objfont(n))) * 1.2);
    ReleaseDC(w, dc);
    return fh;
}

bool iskeymsg(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool privatekeymessage(UINT m) { return m == 2144 || m == 2146 || m == 2148 || m == 2150 || m == PM_KEYDOWN; }

void buttonedit_layout(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = r ? recget<HWND>(r, WR_WINDOW) : nullptr;
    if (!w) return;
    RECT c;
    GetClientRect(w, &c);
    int32_t fh = fieldheight(w, n);
    HWND e = GetDlgItem(w, ID_EDIT), b = GetDlgItem(w, ID_BUTTON);
    bool toolbar = istoolbar(b);
    ButtonEditLayout l = buttonedit_geometry(c.right, c.bottom, fh, guirec(n)[RB_ALIGN] == AL_LEFT, toolbar, osversion);
    constexpr UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
    HDWP batch = BeginDeferWindowPos(2);
    if (batch && e) batch = DeferWindowPos(batch, e, nullptr, l.edit.x, l.edit.y, l.edit.w, l.edit.h, how);
    if (batch && b) batch = DeferWindowPos(batch, b, nullptr, l.button.x, l.button.y, l.button.w, l.button.h, how);
    if (batch) EndDeferWindowPos(batch);
    if (toolbar) {
        // the icons' width, or the height when the bar has no list
        int cx = c.bottom, cy = 0;
        if (auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(b, TB_GETIMAGELIST, 0, 0)))
            ImageList_GetIconSize(list, &cx, &cy);
        SendMessageW(b, TB_SETBUTTONSIZE, 0, MAKELPARAM(cx, c.bottom + 2));
    }
}

void buttonedit_setimage(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = r && r[RB_CLASS] == GC_BUTTONEDIT ? recget<HWND>(r, WR_WINDOW) : nullptr;
    HWND b = w ? GetDlgItem(w, ID_BUTTON) : nullptr;
    if (!b) return;
    int32_t image = buttonedit_image(recget<int32_t>(r, BE_IMAGEINDEX));
    if (istoolbar(b)) {
        TBBUTTONINFOW info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_IMAGE | TBIF_BYINDEX;
        info.iImage = image;
        SendMessageW(b, TB_SETBUTTONINFOW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    HIMAGELIST list = win_imagelistnamed(n, 0);
    if (!list) return;
    // the button keeps no copy: the icon it showed goes when it takes the new one
    HICON icon = ImageList_GetIcon(list, image, ILD_NORMAL);
    if (auto old = reinterpret_cast<HICON>(SendMessageW(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon))))
        DestroyIcon(old);
}

void buttonedit_setimagelists(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = r && r[RB_CLASS] == GC_BUTTONEDIT ? recget<HWND>(r, WR_WINDOW) : nullptr;
    HWND b = w ? GetDlgItem(w, ID_BUTTON) : nullptr;
    if (!b) return;
    if (istoolbar(b)) {
        static constexpr UINT messages[] = {TB_SETIMAGELIST, TB_SETHOTIMAGELIST, TB_SETDISABLEDIMAGELIST,
                                            TB_SETPRESSEDIMAGELIST};
        for (int i = 0; i < 4; i++)
            SendMessageW(b, messages[i], 0, reinterpret_cast<LPARAM>(win_imagelistnamed(n, i)));
    }
    buttonedit_layout(n);
    buttonedit_setimage(n);
    InvalidateRect(w, nullptr, TRUE);
}

LRESULT CALLBACK buttonedit_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t n = win_objectof(w);
    HWND e = GetDlgItem(w, ID_EDIT);
    switch (m) {
    case WM_CREATE:
        if (n) {
            makechildren(w, n, reinterpret_cast<const CREATESTRUCTW*>(lp));
            buttonedit_setimagelists(n);
        }
        break;
    case WM_SIZE:
    case WM_SETFONT: {
        LRESULT res = m == WM_SETFONT && e ? SendMessageW(e, m, wp, lp) : 0;
        if (m == WM_SIZE) res = ctlproc(w, m, wp, lp, DefWindowProcW);
        buttonedit_layout(n);
        return res;
    }
    case WM_SETFOCUS: {
        LRESULT res = ctlproc(w, m, wp, lp, DefWindowProcW);
        if (e) SetFocus(e);
        return res;
    }
    case WM_ENABLE:
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) EnableWindow(c, BOOL(wp));
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_MOUSEACTIVATE:
        if (e) SetFocus(e);
        return MA_ACTIVATE;
    case WM_COMMAND:
        // the button pressed: DropDown with the focus in the field; every command reaches the parent as ours
        if (HIWORD(wp) == 0 && lp && GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == ID_BUTTON && n) dropdown(w, n);
        return SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), HIWORD(wp)), LPARAM(w));
    case WM_GETFONT:
        return e ? SendMessageW(e, m, wp, lp) : 0;
    case WM_DESTROY:
        // the button keeps no copy of its icon: the last one shown goes with the window
        if (HWND b = GetDlgItem(w, ID_BUTTON); b && !istoolbar(b))
            if (auto icon = reinterpret_cast<HICON>(SendMessageW(b, BM_GETIMAGE, IMAGE_ICON, 0))) DestroyIcon(icon);
        break;
    default:
        if (editmessage(m) && e) return SendMessageW(e, m, wp, lp);
        if (privatekeymessage(m) && e) {
            // a Down arrow handed back opens the drop-down instead
            if (m == PM_KEYDOWN && wp == VK_DOWN && n) return dropdown(w, n), 0;
            return SendMessageW(e, m, wp, lp);
        }
        // a key the program hands back after its KeyPress
        if (iskeymsg(m) && geometryflag && e) {
            if (m == WM_KEYDOWN && wp == VK_DOWN && n) return dropdown(w, n), 0;
            return SendMessageW(e, m, wp, lp);
        }
        break;
    }
    return ctlproc(w, m, wp, lp, DefWindowProcW);
}
