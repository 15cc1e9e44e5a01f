// ColorButton objects: the colour button control made for the object, the
// controls' procedure over the button's own, its CurrentColor shown and its
// DefaultColors and CustomColors given to the palette it drops down.
#include "controls/colorbutton_win32.h"

#include <windows.h>

#include <cstdlib>

#include "graphics/fonts_win32.h"
#include "guiobj/colorlist.h"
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
    colorbutton_init(n);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

ColorPick* pickof(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_COLORBUTTON ? colorpick_record(recget<HWND>(r, WR_WINDOW)) : nullptr;
}

int32_t colourtable(int32_t n, int custom, uint32_t* buffer, int32_t* rows, int32_t* columns) {
    ColorPick* pick = pickof(n);
    if (!pick) return 0;
    uint32_t shape = colorpick_getlist(pick, custom, buffer);
    *rows = int32_t(shape >> 16);
    *columns = int32_t(shape & 0xFFFF);
    return custom ? pick->customcount : pick->palettecount;
}

}  // namespace

void colorbutton_setlist(int32_t n, bool custom) {
    ColorPick* pick = pickof(n);
    if (!pick) return;
    // kept by the object where its creation keeps them, checked when given
    W v = guiobj_at(n)[custom ? GO_SLOT + 3 : GO_SLOT + 2];
    ColorTable t = isref(v) ? colorlist_shape(P(v)) : ColorTable{0, 0, 0};
    auto* colours = t.count ? static_cast<uint32_t*>(std::malloc(size_t(t.count) * sizeof(uint32_t))) : nullptr;
    // no memory: the list the control has stays
    if (t.count && !colours) return;
    if (colours) colorlist_read(P(v), colours);
    bool set = colorpick_setlist(pick, custom, colours, t.count) != nullptr;
    std::free(colours);
    if (set && !custom) colorlist_grid(t.count ? t : ColorTable{pick->palettecount, 0, 0}, &pick->rows, &pick->columns);
}

void colorbutton_init(int32_t n) {
    colorbutton_show(n);
    colorbutton_setlist(n, false);
    colorbutton_setlist(n, true);
}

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

void colorbutton_install() {
    guisvc.create[GC_COLORBUTTON] = create_colorbutton;
    guisvc.colourtable = colourtable;
}
