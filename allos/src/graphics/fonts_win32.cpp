// Font handles of GUI objects: made from a Font's record, read back from
// the font the system chose, given to windows and redrawn.
#include "graphics/fonts_win32.h"

#include <cstring>
#include <cwchar>

#include "graphics/fonts.h"
#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "format/textproc.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"

uint32_t osversion;
HDC (*fontprinterdc)(int32_t n) = nullptr;

namespace {

// The face name a Font keeps in its name slot, 0-ended (cut to the room).
void facename(int32_t n, wchar_t* face) {
    face[0] = 0;
    W v = guiobj_at(n)[GO_SLOT];
    if (!isref(v)) return;
    FontRecord f;
    fontdesc_read(P(v), &f, reinterpret_cast<char16_t*>(face));
}

// The object on whose device the fonts of object n are made and measured:
// its parent, past parents of class Metafile (which record but cannot
// measure: their nearest other ancestor is their reference); 0 for none,
// the screen.
int32_t fontdevice(int32_t n) {
    int32_t d = n == 1 ? 1 : guiparent(n);
    while (d > 1 && guirec_class(d) == GC_METAFILE) d = guiparent(d);
    return d > 0 ? d : 0;
}

// Whether object n lies on a Printer or a Metafile: ScaledPixel holds only
// on the screen.
bool offscreen(int32_t n) {
    for (int32_t k = n; k > 1; k = guiparent(k))
        if (int c = guirec_class(k); c == GC_PRINTER || c == GC_METAFILE) return true;
    return false;
}

// Whether the sizes of object n's fonts are scaled pixels.
bool scaledsizes(int32_t n) { return gui_coordsystem(n) == CO_SCALED && !offscreen(n); }

// The device context object n's fonts are made and measured on: a
// Printer's own (kept by its record), a window object's window's, else the
// screen's.
struct FontDc {
    int32_t obj;
    HDC dc;
    bool owned;
};
FontDc fontdc(int32_t n) {
    int32_t d = fontdevice(n);
    if (d && guirec_class(d) == GC_PRINTER && fontprinterdc)
        if (HDC p = fontprinterdc(d)) return {d, p, false};
    return {d, objgetdc(d), true};
}
void releasefontdc(const FontDc& d) {
    if (d.owned) objreleasedc(d.obj, d.dc);
}

int CALLBACK firstface(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM out) {
    *reinterpret_cast<LOGFONTW*>(out) = *lf;
    return 0;
}

// A new handle for object n's font of a record and face: the face's first
// font as n's device lists it, with the record's fields (the size scaled
// for scaled pixels); a face it does not have is left for the system to
// choose by character set and pitch.
HFONT makefont(int32_t n, const FontRecord& f, const wchar_t* face) {
    LOGFONTW lf{};
    bool found = false;
    if (face[0]) {
        FontDc d = fontdc(n);
        found = EnumFontsW(d.dc, face, firstface, reinterpret_cast<LPARAM>(&lf)) == 0;
        releasefontdc(d);
    }
    lf.lfHeight = scaledsizes(n) ? coord_scalepx(f.size) : f.size;
    lf.lfWidth = 0;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = 0;
    lf.lfWeight = f.weight;
    lf.lfItalic = (f.style & FS_ITALIC) != 0;
    lf.lfUnderline = (f.style & FS_UNDERLINE) != 0;
    lf.lfStrikeOut = (f.style & FS_STRIKEOUT) != 0;
    lf.lfOutPrecision = lf.lfClipPrecision = 0;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = (f.style & FS_FIXED) ? FIXED_PITCH : VARIABLE_PITCH;
    lf.lfCharSet = BYTE(f.charset);
    if (!found) lf.lfFaceName[0] = 0;
    return CreateFontIndirectW(&lf);
}

// The record of the font a handle gives object n, measured on n's device (a
// scaled size divided back for scaled pixels), and the face the system
// chose (127 characters at most).
void readback(int32_t n, HFONT h, FontRecord* f, wchar_t* face) {
    FontDc d = fontdc(n);
    HGDIOBJ was = SelectObject(d.dc, h);
    TEXTMETRICW tm{};
    GetTextMetricsW(d.dc, &tm);
    face[0] = 0;
    GetTextFaceW(d.dc, 128, face);
    SelectObject(d.dc, was);
    releasefontdc(d);
    LOGFONTW lf{};
    GetObjectW(h, sizeof lf, &lf);
    f->size = scaledsizes(n) ? coord_unscalepx(tm.tmHeight) : tm.tmHeight;
    f->charset = tm.tmCharSet;
    f->weight = lf.lfWeight;
    f->escapement = lf.lfEscapement;
    // in a TEXTMETRIC the "fixed pitch" bit set means a variable pitch
    int32_t style = (tm.tmItalic ? FS_ITALIC : 0) | (tm.tmUnderlined ? FS_UNDERLINE : 0) |
                    (tm.tmStruckOut ? FS_STRIKEOUT : 0) | ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 0 : FS_FIXED);
    f->style = (f->style & ~0xF) | style;
}

// Font n takes a handle: its record and name become what the system chose.
// The record owns the handle before the name is made, so that a WS FULL
// there leaves the handle where the Font's destruction finds it.
void fontinstall(int32_t n, HFONT h) {
    FontRecord f = fontrec_get(guirec(n));
    wchar_t face[FONT_FACEMAX + 1];
    readback(n, h, &f, face);
    f.handle = intptr_t(h);
    fontrec_set(guirec(n), f);
    W name = A(mkwstr(reinterpret_cast<char16_t*>(face)));
    W* o = guiobj_at(n);
    if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
    o[GO_SLOT] = name;
}

void create_font(GuiCreateResult* res, int32_t n, int) {
    wchar_t face[FONT_FACEMAX + 1];
    facename(n, face);
    HFONT h = makefont(n, fontrec_get(guirec(n)), face);
    if (!h) {
        *res = gui_notcreated(n, 1, int32_t(GetLastError()));
        return;
    }
    fontinstall(n, h);
    *res = gui_created(n);
}

// The handles made for descriptions that objects hold, one per distinct
// description: equal descriptions share one, and a description met again
// (after a load, or on another object) finds it.
struct PrivateFont {
    FontRecord key;
    wchar_t face[FONT_FACEMAX + 1];
    HFONT handle;
};
constexpr int NPRIVATE = 256;
PrivateFont privatefonts[NPRIVATE];
int nprivate;

bool samefont(const PrivateFont& p, const FontRecord& f, const wchar_t* face) {
    const FontRecord& k = p.key;
    return k.weight == f.weight && k.escapement == f.escapement && k.size == f.size && k.charset == f.charset &&
           k.style == f.style && k.coord == f.coord && std::wcscmp(p.face, face) == 0;
}

// The key of the handle for object n's own description.
bool privatekey(int32_t n, FontRecord* f, wchar_t* face) {
    W v = fontobj_value(n);
    if (!v || fontdesc_read(P(v), f, reinterpret_cast<char16_t*>(face)) <= 0) return false;
    f->coord = scaledsizes(n) ? CO_SCALED : CO_PIXEL;
    return true;
}

// Delete the handles that no object's own description means any more.
void sweepprivate() {
    bool used[NPRIVATE] = {};
    FontRecord f;
    wchar_t face[FONT_FACEMAX + 1];
    for (int32_t k = 1; UW(k) <= guiobj_count(); k++) {
        if (!guiobj_at(k) || fontobj_find(k).holder != k || !privatekey(k, &f, face)) continue;
        for (int i = 0; i < nprivate; i++)
            if (samefont(privatefonts[i], f, face)) used[i] = true;
    }
    int kept = 0;
    for (int i = 0; i < nprivate; i++) {
        if (used[i]) privatefonts[kept++] = privatefonts[i];
        else DeleteObject(privatefonts[i].handle);
    }
    nprivate = kept;
}

HFONT privatefont(int32_t holder) {
    FontRecord f;
    wchar_t face[FONT_FACEMAX + 1];
    if (!privatekey(holder, &f, face)) return nullptr;
    for (int i = 0; i < nprivate; i++)
        if (samefont(privatefonts[i], f, face)) return privatefonts[i].handle;
    HFONT h = makefont(holder, f, face);
    if (!h) return nullptr;
    // When every place is taken, the handles no description means any more
    // go; only when all of them are still meant does the oldest go (a window
    // holding it draws in the system font until it is given another).
    if (nprivate == NPRIVATE) sweepprivate();
    if (nprivate == NPRIVATE) {
        DeleteObject(privatefonts[0].handle);
        std::memmove(privatefonts, privatefonts + 1, sizeof privatefonts - sizeof privatefonts[0]);
        nprivate--;
    }
    PrivateFont& p = privatefonts[nprivate++];
    p.key = f;
    std::wcscpy(p.face, face);
    p.handle = h;
    return h;
}

// A font change leaves these windows where they are; every other class is
// hidden while its font changes.
bool fontchange_hides(int cls) {
    switch (cls) {
    case GC_FORM:
    case GC_BUTTON:
    case GC_EDIT:
    case GC_TOOLBAR:
    case GC_STATUSBAR:
    case GC_TABBAR:
    case GC_SESSION:
    case GC_GRID:
    case GC_SUBFORM:
    case GC_PROPERTYSHEET:
    case GC_PROPERTYPAGE: return false;
    default: return true;
    }
}

// The children of n that inherit its font take it, and theirs in turn.
int32_t propagate(int32_t child, void* font) {
    int cls = guirec_class(child);
    if (!propvalid(GP_FONTOBJ, cls) || fontobj_value(child) || font_stopclass(cls)) return 0;
    objrefresh(child, static_cast<HFONT>(font));
    guichild_find(child, propagate, font);
    return 0;
}

// Every object that draws in Font n is given the font it now has.
void refreshusers(int32_t n) {
    for (int32_t k = 1; UW(k) <= guiobj_count(); k++)
        if (guiobj_at(k) && guirec_class(k) != GC_FONT && fontobj_find(k).font == n) objrefresh(k, objfont(k));
}

void fontchanged(int32_t n) {
    HFONT h = objfont(n);
    objrefresh(n, h);
    guichild_find(n, propagate, h);
}

// The FontDescription of the font made for object n's own description.
W fontdesc(int32_t n) {
    HFONT h = privatefont(n);
    return h ? font_description(h, n) : 0;
}

void fontapply(int32_t n) {
    wchar_t face[FONT_FACEMAX + 1];
    facename(n, face);
    FontRecord f = fontrec_get(guirec(n));
    HFONT h = makefont(n, f, face);
    if (h) font_takehandle(n, h);
}

}  // namespace

void font_takehandle(int32_t n, HFONT h) {
    HFONT old = reinterpret_cast<HFONT>(fontrec_get(guirec(n)).handle);
    fontinstall(n, h);
    if (old) DeleteObject(old);
    refreshusers(n);
}

FontRecord fontrec_fromlogfont(const LOGFONTW& lf) {
    FontRecord f = fontrec_default();
    f.size = lf.lfHeight;
    f.weight = lf.lfWeight;
    f.escapement = lf.lfEscapement;
    f.charset = lf.lfCharSet;
    f.style = (lf.lfItalic ? FS_ITALIC : 0) | (lf.lfUnderline ? FS_UNDERLINE : 0) | (lf.lfStrikeOut ? FS_STRIKEOUT : 0) |
              ((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? FS_FIXED : 0);
    return f;
}

W font_description(HFONT h, int32_t n) {
    FontRecord f = fontrec_default();
    wchar_t face[FONT_FACEMAX + 1];
    readback(n, h, &f, face);
    return fontdesc_value(f, reinterpret_cast<char16_t*>(face));
}

HFONT font_handle(int32_t font) {
    return guirec_class(font) == GC_FONT ? reinterpret_cast<HFONT>(fontrec_get(guirec(font)).handle) : nullptr;
}

HFONT fontobj_handle(int32_t n) {
    FontInEffect e = fontobj_find(n);
    if (e.font) return font_handle(e.font);
    return e.holder ? privatefont(e.holder) : nullptr;
}

HFONT objfont(int32_t n) {
    if (HFONT h = fontobj_handle(n)) return h;
    if (font_nodefault(n)) return nullptr;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

namespace {

DWORD packedextent(SIZE s) { return DWORD(s.cy) << 16 | (DWORD(s.cx) & 0xFFFF); }

}  // namespace

DWORD charsizex(HDC dc, HFONT font) {
    HGDIOBJ was = font ? SelectObject(dc, font) : nullptr;
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, L"X", 1, &s);
    if (font) SelectObject(dc, was);
    return packedextent(s);
}

DWORD captionextent(HWND w, int32_t n, W* caption, const wchar_t* dflt) {
    char16_t text[CAPTIONEXTENT_MAX + 1];
    UW len = caption && isarray(caption) ? pocktotext(caption, text, CAPTIONEXTENT_MAX + 1) : 0;
    return packedextent(win_textextent(w, len ? reinterpret_cast<const wchar_t*>(text) : dflt, objfont(n)));
}

void objrefresh(int32_t n, HFONT font) {
    uint8_t* r = guirec_try(n);
    if (!r) return;
    int kind = r[RB_KIND], cls = r[RB_CLASS];
    if (kind == SK_WINDOW && cls != GC_HTMLRENDERER) {
        HWND w = recget<HWND>(r, WR_WINDOW);
        if (!w) return;
        bool hide = fontchange_hides(cls) && cls != GC_FORM && IsWindowVisible(w);
        if (hide) ShowWindow(w, SW_HIDE);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        if (cls == GC_LIST || cls == GC_DRAGLIST) {
            // one pixel taller and back: the list measures its items again
            RECT b;
            GetWindowRect(w, &b);
            const UINT how = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
            SetWindowPos(w, nullptr, 0, 0, b.right - b.left, b.bottom - b.top + 1, how);
            SetWindowPos(w, nullptr, 0, 0, b.right - b.left, b.bottom - b.top, how);
        }
        InvalidateRect(w, nullptr, cls != GC_TABBAR);
        if (hide) ShowWindow(w, SW_SHOWNORMAL);
        return;
    }
    // a drawn object where it was and is now; a status field or tab button: its parent's window
    if (grafx_isdrawn(r)) return grafx_refresh(n);
    bool placed = kind == SK_DRAWN ? cls < GC_BITMAP || cls > GC_CURSOR : kind == GC_STATUSFIELD || kind == GC_TABBTN;
    if (!placed) return;
    if (uint8_t* p = guirec_try(guiparent(n)); p && p[RB_KIND] == SK_WINDOW)
        if (HWND w = recget<HWND>(p, WR_WINDOW)) InvalidateRect(w, nullptr, TRUE);
}

DWORD charsizewin(HWND w) {
    HDC dc = GetDC(w);
    DWORD x = charsizex(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    ReleaseDC(w, dc);
    return x;
}

bool isownwindow(HWND w) {
    wchar_t name[256];
    return GetClassNameW(w, name, 256) && ownclassname(name);
}

void osversion_init() {
    // looked up by name: the version the system reports to programs that
    // declare none may be an older one's
    using GetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE nt = GetModuleHandleW(L"ntdll.dll");
    auto fn = nt ? reinterpret_cast<GetVersionFn>(reinterpret_cast<void*>(GetProcAddress(nt, "RtlGetVersion"))) : nullptr;
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (fn && fn(reinterpret_cast<OSVERSIONINFOW*>(&v)) == 0) osversion = v.dwMajorVersion << 16 | (v.dwMinorVersion & 0xFFFF);
}

bool fonts_destroy(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_FONT) return false;
    FontRecord f = fontrec_get(r);
    if (!f.handle) return true;
    // its users are given another font first: none keeps a handle deleted
    // (which the system may hand out again for something else)
    fontrec_set(r, FontRecord{0, f.weight, f.escapement, f.size, f.charset, f.style, f.coord});
    refreshusers(n);
    DeleteObject(reinterpret_cast<HFONT>(f.handle));
    return true;
}

void fonts_install() {
    guisvc.create[GC_FONT] = create_font;
    guisvc.fontchanged = fontchanged;
    guisvc.fontapply = fontapply;
    guisvc.fontdesc = fontdesc;
    fontlist_install();
    osversion_init();
}
