// ColorButton objects: the colour button control made for the object, the
// controls' procedure over the button's own, and its CurrentColor shown.
#include "controls/colorbutton_win32.h"

#include <windows.h>

#include "graphics/fonts_win32.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiobj/guinames.h"
#include "ole/ctlid.h"
#include "tools/colorpick_win32.h"
#include "winshell/winctlproc.h"
#include "winshell/wincreate.h"

namespace {

// The colour button's own procedure, the same for every button: the
// controls' procedure passes on to it.
WNDPROC pickproc;

LRESULT CALLBACK colorbuttonproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ctlproc(w, m, wp, lp, pickproc); }

void create_colorbutton(GuiCreateResult* res, int32_t n, int) {
    HWND parent = win_containerwindow(guiparent(n));
    uint32_t ex = 0, ctl = 0, style = win_givenstyle(n, &ex, &ctl);
    if (((recflags(guirec(n)) >> GF_EDGESHIFT) & 15) == 2) ex |= WS_EX_CLIENTEDGE;
    RECT ref;
    GetClientRect(parent, &ref);
    RECT box = win_initrect(n, ref, parent, L"");
    // OtherButton 0 and ShowDropDown 0 are the control's own bits
    HWND w = colorpick_create(ex, L"", style | WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, box.left, box.top,
                              box.right - box.left, box.bottom - box.top, parent, guictlid(n),
                              ctl & (CP_NOARROW | CP_NOOTHER));
    win_fillresult(res, n, w != nullptr);
    if (!w) return;
    win_bindobject(w, n);
    // a button left without its record (no memory) keeps the plain button's procedure
    if (colorpick_record(w))
        pickproc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(colorbuttonproc)));
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(objfont(n)), 0);
    colorbutton_show(n);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

void colorbutton_show(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_COLORBUTTON) return;
    if (HWND w = recget<HWND>(r, WR_WINDOW)) colorpick_set(w, recget<uint32_t>(r, WR_CURRENTCOLOR));
}

void colorbutton_restyle(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = r && r[RB_CLASS] == GC_COLORBUTTON ? recget<HWND>(r, WR_WINDOW) : nullptr;
    ColorPick* pick = colorpick_record(w);
    if (!pick) return;
    uint32_t ex = 0, ctl = 0;
    win_givenstyle(n, &ex, &ctl);
    pick->flags = ctl & (CP_NOARROW | CP_NOOTHER);
    InvalidateRect(w, nullptr, TRUE);
}

void colorbutton_install() { guisvc.create[GC_COLORBUTTON] = create_colorbutton; }
