// The fonts of a device as FontDescriptions (FontList), and the font dialog
// of the ChooseFont method.
#include "graphics/fonts_win32.h"

#include <commdlg.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "graphics/fonts.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

// The dialog's private message that sets its size box, and that box.
constexpr UINT PM_FONTSIZE = 2024;
constexpr int SIZEBOX = 1138;

// ---- FontList -------------------------------------------------------------------------------------

// A FontDescription of an enumerated font: its face, height, pitch, style,
// weight, angle and character set as the system lists them.
W fontdesc_fromlogfont(const LOGFONTW& lf) {
    FontRecord f = fontrec_fromlogfont(lf);
    char16_t face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, sizeof lf.lfFaceName);
    return fontdesc_value(f, face);
}

// The fonts enumerated, gathered in a block of our own: no APL value is
// made inside the system's enumeration, which an APL error would jump over.
struct Gathered {
    LOGFONTW* fonts;
    UW count, room;
    bool failed;
};
int CALLBACK fontenum_gather(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM into) {
    auto* g = reinterpret_cast<Gathered*>(into);
    if (g->count == g->room) {
        UW room = g->room ? 2 * g->room : 64;
        auto* more = static_cast<LOGFONTW*>(std::realloc(g->fonts, room * sizeof(LOGFONTW)));
        if (!more) {
            g->failed = true;
            return 0;
        }
        g->fonts = more, g->room = room;
    }
    g->fonts[g->count++] = *lf;
    return 1;
}

void freegathered(void* p) { std::free(static_cast<Gathered*>(p)->fonts); }

W fontlist(int32_t n) {
    HDC dc = objgetdc(n);
    bool screen = !dc;
    if (screen) dc = GetDC(nullptr);
    Gathered g{};
    EnumFontsW(dc, nullptr, fontenum_gather, reinterpret_cast<LPARAM>(&g));
    if (screen) ReleaseDC(nullptr, dc);
    else objreleasedc(n, dc);
    // the font enumeration leaves the floating-point flags as it found them
    std::feclearexcept(FE_ALL_EXCEPT);
    if (g.failed) {
        std::free(g.fonts);
        APLERR(ERR_WSFULL);
    }
    ErrorCleanup undo;
    errclean_push(&undo, freegathered, &g);
    W list = itemvector(g.count, [&](UW i) { return fontdesc_fromlogfont(g.fonts[i]); });
    errclean_pop(&undo);
    freegathered(&g);
    return list;
}

// ---- ChooseFont -----------------------------------------------------------------------------------

// The window the dialog belongs to: that of the nearest object with one.
HWND ownerof(int32_t n) {
    for (int32_t p = n; p > 1; p = guiparent(p)) {
        const uint8_t* r = guirec_try(p);
        if (!r) break;
        if (r[RB_KIND] == SK_WINDOW) return recget<HWND>(r, WR_WINDOW);
    }
    return nullptr;
}

// A height in device units as whole points on dc, or back.
int pointsof(HDC dc, int height) {
    int was = SetMapMode(dc, MM_TWIPS);
    POINT p{100, height};
    DPtoLP(dc, &p, 1);
    SetMapMode(dc, was);
    return -(p.y / 20);
}
int heightof(HDC dc, int tenths) {
    int was = SetMapMode(dc, MM_TWIPS);
    POINT p{100, tenths * 20};
    LPtoDP(dc, &p, 1);
    SetMapMode(dc, was);
    return -int(std::lround(-p.y / 10.0));
}

UINT_PTR CALLBACK choosefont_hook(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // the size the dialog computes itself is replaced by the starting font's
        auto* cf = reinterpret_cast<CHOOSEFONTW*>(lp);
        if (cf->lpLogFont && cf->lpLogFont->lfHeight) {
            HDC dc = GetDC(w);
            int points = pointsof(dc, -std::abs(int(cf->lpLogFont->lfHeight)));
            ReleaseDC(w, dc);
            PostMessageW(w, PM_FONTSIZE, WPARAM(-points), 0);
        }
    } else if (msg == PM_FONTSIZE) {
        wchar_t t[16];
        swprintf(t, 16, L"%i", int(wp));
        SetDlgItemTextW(w, SIZEBOX, t);
    }
    return 0;
}

// The starting colour of a colour cell: RGB, black, or a system colour.
COLORREF cellcolour(const uint8_t* cell) {
    if (cell[0] == 1) return RGB(cell[1], cell[2], cell[3]);
    if (cell[0] == 0 || cell[0] == 2) return 0;
    return GetSysColor(~int(int8_t(cell[0])));
}

W rgbvalue(COLORREF c) {
    W* v = getarray(ET_INT32, 1, 3);
    int32_t* d = static_cast<int32_t*>(pdata(v));
    d[0] = GetRValue(c), d[1] = GetGValue(c), d[2] = GetBValue(c);
    squeeze_array(v);
    return A(v);
}

void deletefont(void* f) { DeleteObject(static_cast<HFONT>(f)); }

W choosefont(int32_t n, int32_t device, bool apply, bool truetype, bool fixed, const uint8_t* colour) {
    HWND owner = ownerof(n);
    HFONT start = guirec_class(n) == GC_FONT ? font_handle(n) : objfont(n);
    LOGFONTW lf{};
    bool initial = start && GetObjectW(start, sizeof lf, &lf);
    if (initial && lf.lfHeight > 0) {
        // a cell height becomes the character height
        HDC dc = GetDC(nullptr);
        HGDIOBJ was = SelectObject(dc, start);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, was);
        ReleaseDC(nullptr, dc);
        lf.lfHeight = tm.tmInternalLeading - lf.lfHeight;
    }
    HDC devdc = device ? objgetdc(device) : nullptr;
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.hDC = devdc;
    cf.lpLogFont = &lf;
    cf.lpfnHook = choosefont_hook;
    cf.Flags = CF_EFFECTS | CF_ENABLEHOOK | (device ? CF_BOTH : CF_SCREENFONTS) | (initial ? CF_INITTOLOGFONTSTRUCT : 0) |
               (truetype ? CF_TTONLY : 0) | (fixed ? CF_FIXEDPITCHONLY : 0);
    cf.rgbColors = cellcolour(colour);
    BOOL ok = ChooseFontW(&cf);
    HFONT made = nullptr;
    if (ok) {
        HDC dc = GetDC(nullptr);
        lf.lfHeight = heightof(dc, cf.iPointSize);
        ReleaseDC(nullptr, dc);
        made = CreateFontIndirectW(&lf);
    }
    if (devdc) objreleasedc(device, devdc);
    // a font that cannot be made is as a choice not made
    if (!made || !guiobj_at(n)) {
        if (made) DeleteObject(made);
        return 0;
    }
    // the font is deleted also when making the result signals WS FULL
    ErrorCleanup undo;
    errclean_push(&undo, deletefont, made);
    ProtectedLocal result;
    protpush(&result, itemvector(2, [](UW) { return W(0); }));
    W desc = font_description(made, n);
    static_cast<W*>(pdata(P(result.pocket)))[0] = desc;
    W rgb = rgbvalue(cf.rgbColors);
    static_cast<W*>(pdata(P(result.pocket)))[1] = rgb;
    bool take = apply && guirec_class(n) == GC_FONT;
    if (apply && !take)
        if (W* word = fontobj_word(n)) {
            // the object's own description is the chosen font's
            W own = font_description(made, n);
            word = fontobj_word(n);
            if (isref(*word)) _relpref(word);
            *word = own;
            guisvc.fontchanged(n);
        }
    errclean_pop(&undo);
    if (take) font_takehandle(n, made);
    else DeleteObject(made);
    W out = result.pocket;
    result.pocket = 0;
    protdrop(&result);
    return out;
}

}  // namespace

void fontlist_install() {
    guisvc.fontlist = fontlist;
    guisvc.choosefont = choosefont;
}
