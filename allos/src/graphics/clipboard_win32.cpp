// The Clipboard object on the Windows clipboard: reading a property opens
// it, converts one format and closes it; ⎕WC and ⎕WS empty it once and put
// each value given in its format.  An array is offered for delayed
// rendering: its serialised bytes are kept here and handed over only when
// a program asks for them.  Blocks that other programs put there are read
// within their GlobalSize.
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/fieldtype.h"
#include "controls/textprop.h"
#include "graphics/clipboard.h"
#include "graphics/dib.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/fonts_win32.h"
#include "graphics/imagearrays.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "winshell/winclass.h"
#include "winshell/winclipview.h"

namespace {

// ---- the owner window and the kept array -----------------------------------------------------------

// The array offered, as the bytes it renders to (null when none is kept).
uint8_t* keptarray;
size_t keptbytes;

void dropkept() {
    std::free(keptarray);
    keptarray = nullptr;
    keptbytes = 0;
}

HGLOBAL globalbytes(const void* p, size_t n, size_t zeros) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n + zeros ? n + zeros : 1);
    if (!g) return nullptr;
    if (void* d = GlobalLock(g)) {
        if (n) std::memcpy(d, p, n);
        GlobalUnlock(g);
    }
    return g;
}

}  // namespace

HGLOBAL globalcopy(HGLOBAL g) {
    const void* p = g ? GlobalLock(g) : nullptr;
    if (!p) return nullptr;
    HGLOBAL copy = globalbytes(p, GlobalSize(g), 0);
    GlobalUnlock(g);
    return copy;
}

namespace {

void renderarray() {
    if (!keptarray) return;
    if (HGLOBAL g = globalbytes(keptarray, keptbytes, 0))
        if (!SetClipboardData(cf_quorel, g)) GlobalFree(g);
}

WNDPROC staticproc;

LRESULT CALLBACK ownerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_RENDERFORMAT:
        if (UINT(wp) == cf_quorel) renderarray();
        return 0;
    case WM_RENDERALLFORMATS:
        if (OpenClipboard(w)) {
            if (GetClipboardOwner() == w) renderarray();
            CloseClipboard();
        }
        return 0;
    case WM_DESTROYCLIPBOARD:
        dropkept();
        return 0;
    default: return CallWindowProcW(staticproc, w, m, wp, lp);
    }
}

// The window that opens the clipboard and owns what is put there: a
// message-only window of the system's static class, made at first use.
HWND owner() {
    static HWND w;
    if (w && IsWindow(w)) return w;
    w = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (w) staticproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(ownerproc)));
    return w;
}

// What a read holds while it makes arrays: a clipboard block it has locked
// and a block of its own.  An APL error while the clipboard is open
// releases both and closes it.
HANDLE lockedblock;
DibBlock madeblock;

const void* lockclip(HANDLE h) {
    const void* p = h ? GlobalLock(h) : nullptr;
    if (p) lockedblock = h;
    return p;
}
void unlockclip() {
    if (lockedblock) GlobalUnlock(lockedblock);
    lockedblock = nullptr;
}
DibBlock holdblock(DibBlock b) { return madeblock = b; }
void freeheld() {
    dibfree(madeblock);
    madeblock = nullptr;
}

// The mark of an open clipboard being written: the viewer does not report it.
char writing;

void closeclipboard(void* mark) {
    freeheld();
    unlockclip();
    CloseClipboard();
    if (mark) clip_ownwriteend();
}

struct OpenClip {
    ErrorCleanup undo;
    bool open, write;
};
bool openclip(OpenClip* c, bool write = false) {
    if (write) clip_ownwritebegin();
    c->open = OpenClipboard(owner());
    c->write = write;
    if (c->open) errclean_push(&c->undo, closeclipboard, write ? &writing : nullptr);
    else if (write) clip_ownwriteend();
    return c->open;
}
void closeclip(OpenClip* c) {
    if (!c->open) return;
    errclean_pop(&c->undo);
    CloseClipboard();
    if (c->write) clip_ownwriteend();
    c->open = false;
}

// ---- reading ---------------------------------------------------------------------------------------

void setresult(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT) = {v, 0, 0};
}

void readtext() {
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    const auto* p = static_cast<const char16_t*>(lockclip(h));
    if (!p) return;
    clip_textvalue(p, UW(fieldcliplength(p, GlobalSize(h))), &reg(REG_RESULT).pocket);
    unlockclip();
}

void readrtf() {
    HANDLE h = cf_richtext ? GetClipboardData(cf_richtext) : nullptr;
    const auto* p = static_cast<const uint8_t*>(lockclip(h));
    if (!p) return;
    setresult(A(mkstr8(reinterpret_cast<const char*>(p), UW(clip_rtflength(p, GlobalSize(h))))));
    unlockclip();
}

// The clipboard's DIB when one is there and sound within its block, locked; null otherwise.
const DibHeader* lockdib(HANDLE* h) {
    *h = GetClipboardData(CF_DIB);
    const void* p = lockclip(*h);
    if (p && dibsound(p, GlobalSize(*h))) return static_cast<const DibHeader*>(p);
    unlockclip();
    return nullptr;
}

// Bits of a locked DIB into the result; a DIB deeper than 8 bits through
// an 8-bit copy of its distinct colours (none past 256 colours).
void dibbitsresult(const DibHeader* d) {
    bool made = dibtobits(d, false);
    if (!made)
        if (DibBlock b = holdblock(dibto8bit(d))) {
            made = dibtobits(diblock(b), false);
            dibunlock(b);
            freeheld();
        }
    if (!made) return;
    setresult(reg(IA_FIRST).pocket);
    reg(IA_FIRST) = {0, 0, 0};
}

void readimage(int prop) {
    auto pal = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    if (prop == CP_CMAP && pal) {
        palettecmap(pal);
        return;
    }
    HANDLE h;
    if (const DibHeader* d = lockdib(&h)) {
        if (prop == CP_CBITS) dibtocbits(d);
        else if (prop == CP_CMAP) dibcmap(d);
        else dibbitsresult(d);
        unlockclip();
        return;
    }
    // a DIB on the clipboard that is not sound gives no value
    if (h) return;
    auto bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    if (!bm) return;
    if (prop != CP_CMAP) {
        bitmaptoarrays(bm, pal, false, true, prop == CP_CBITS);
    } else if (DibBlock b = holdblock(bitmaptodibpal(bm, nullptr))) {
        dibcmap(diblock(b));
        dibunlock(b);
        freeheld();
    }
}

// The metafile's drawing records with the state each meets.
struct MetaCollect {
    std::vector<uint8_t> pool;
    std::vector<MetaItem> items;
    MetaState state;
    HDC reference;
};
MetaCollect* collecting;

int32_t penwidth(HDC scratch, HDC reference, int32_t w) {
    POINT p[2] = {{0, 0}, {w, 0}};
    LPtoDP(scratch, p, 2);
    DPtoLP(reference, p, 2);
    return int32_t(std::lround(std::hypot(double(p[1].x - p[0].x), double(p[1].y - p[0].y))));
}

void selected(MetaCollect* c, HDC dc, HGDIOBJ o) {
    MetaState& s = c->state;
    switch (GetObjectType(o)) {
    case OBJ_PEN: {
        LOGPEN lp{};
        GetObjectW(o, sizeof lp, &lp);
        s.pen = 1;
        s.penstyle = int32_t(lp.lopnStyle & PS_STYLE_MASK);
        s.pencolour = lp.lopnColor;
        s.lwidth = penwidth(dc, c->reference, lp.lopnWidth.x);
        break;
    }
    case OBJ_BRUSH: {
        LOGBRUSH lb{};
        GetObjectW(o, sizeof lb, &lb);
        s.brush = 1;
        s.brushstyle = lb.lbStyle;
        s.hatch = int32_t(lb.lbHatch);
        s.brushcolour = lb.lbColor;
        break;
    }
    case OBJ_FONT: {
        LOGFONTW lf{};
        GetObjectW(o, sizeof lf, &lf);
        s.font = 1;
        s.fontrec = fontrec_fromlogfont(lf);
        std::memcpy(s.face, lf.lfFaceName, sizeof s.face);
        s.face[31] = 0;
        break;
    }
    default: break;
    }
}

int CALLBACK metarecord(HDC dc, HANDLETABLE* t, METARECORD* rec, int nobj, LPARAM) {
    MetaCollect* c = collecting;
    uint16_t fn = rec->rdFunction;
    if (!mf_drawing(fn)) {
        if (fn == MF_SELECTOBJECT && UINT(rec->rdParm[0]) < UINT(nobj)) selected(c, dc, t->objectHandle[rec->rdParm[0]]);
        PlayMetaFileRecord(dc, t, rec, UINT(nobj));
        return 1;
    }
    MetaState& s = c->state;
    s.opaque = GetBkMode(dc) != TRANSPARENT;
    s.bkcolour = GetBkColor(dc);
    s.textcolour = GetTextColor(dc);
    POINT at{};
    GetCurrentPositionEx(dc, &at);
    s.curx = at.x, s.cury = at.y;
    size_t bytes = size_t(rec->rdSize) * 2;
    c->items.push_back(MetaItem{s, c->pool.size(), bytes});
    const uint8_t* b = reinterpret_cast<const uint8_t*>(rec);
    c->pool.insert(c->pool.end(), b, b + bytes);
    return 1;
}

// The clipboard's metafile as drawing elements (nothing without one).
void readmetafile() {
    static MetaCollect c;
    c.pool.clear();
    c.items.clear();
    c.state = MetaState{};
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    if (!h || GlobalSize(h) < sizeof(METAFILEPICT)) return;
    const auto* mp = static_cast<const METAFILEPICT*>(GlobalLock(h));
    HMETAFILE copy = mp ? CopyMetaFileW(mp->hMF, nullptr) : nullptr;
    if (mp) GlobalUnlock(h);
    if (!copy) return;
    c.reference = GetDC(nullptr);
    HDC scratch = CreateCompatibleDC(c.reference);
    collecting = &c;
    EnumMetaFile(scratch, copy, metarecord, 0);
    collecting = nullptr;
    DeleteDC(scratch);
    ReleaseDC(nullptr, c.reference);
    DeleteMetaFile(copy);
    mf_elements(c.items.data(), c.items.size(), c.pool.data(), &reg(REG_RESULT).pocket);
}

void readformats() {
    uint32_t formats[64];
    size_t n = 0;
    for (UINT f = EnumClipboardFormats(0); f && n < 64; f = EnumClipboardFormats(f)) formats[n++] = f;
    clip_formatsvalue(formats, n, cf_richtext, cf_quorel, &reg(REG_RESULT).pocket);
}

// The array offered, read while the clipboard is open (an error unlocks
// its block and closes it).  DOMAIN ERROR when none is offered.
void readarray() {
    HANDLE h = cf_quorel ? GetClipboardData(cf_quorel) : nullptr;
    const auto* p = static_cast<const uint8_t*>(lockclip(h));
    if (!p) APLERR(ERR_DOMAIN);
    clip_arrayvalue(p, GlobalSize(h), &reg(REG_RESULT).pocket);
    unlockclip();
}

void clip_get(int prop) {
    if (prop == CP_BITMAP || prop == CP_PICTURE) APLERR(ERR_DOMAIN);
    OpenClip c{};
    if (!openclip(&c)) {
        if (prop == CP_ARRAY) APLERR(ERR_DOMAIN);
        return;
    }
    switch (prop) {
    case CP_TEXT: readtext(); break;
    case CP_RTFTEXT: readrtf(); break;
    case CP_BITS:
    case CP_CBITS:
    case CP_CMAP: readimage(prop); break;
    case CP_METAFILE:
    case CP_METAFILEOBJ: readmetafile(); break;
    case CP_FORMATS: readformats(); break;
    case CP_ARRAY: readarray(); break;
    default: break;
    }
    closeclip(&c);
}

}  // namespace

namespace {

// ---- writing ---------------------------------------------------------------------------------------

// Set a block as format f; a format refused leaves the block ours to free.
void putblock(UINT f, HGLOBAL g) {
    if (g && !SetClipboardData(f, g)) GlobalFree(g);
}

void puttext(W* v) {
    UW n;
    W* t = guitextvector(v, &n);
    putblock(CF_UNICODETEXT, globalbytes(pdata(t), size_t(n) * 2, 2));
    W w = A(t);
    _relpref(&w);
}

void putrtf(W* v) {
    putblock(cf_richtext, globalbytes(pdata(v), size_t(pocketcount(v)), 1));
}

// A GDI bitmap (and its palette with withpal) of a block, set on the
// clipboard; the block is freed.
void putdib(DibBlock b, bool withpal) {
    if (!b) return;
    HBITMAP bm = nullptr;
    HPALETTE pal = nullptr;
    if (dibtobitmap(nullptr, b, &bm, withpal ? &pal : nullptr, false)) {
        if (pal && !SetClipboardData(CF_PALETTE, pal)) DeleteObject(pal);
        if (bm && !SetClipboardData(CF_BITMAP, bm)) DeleteObject(bm);
    }
    dibfree(b);
}

// Bits (with CMap when given), CMap alone, or CBits, from the stage items
// put in the converters' slots (read again after each allocation).
void putimages() {
    si_pushregs(1, 3);
    if (isref(stage_item(CLS_CBITS))) {
        reg(IA_FIRST) = {si_ref(stage_item(CLS_CBITS)), 0, 0};
        putdib(cbitstodib(false), false);
        slotrelease(&reg(IA_FIRST).pocket);
    }
    bool cmap = isref(stage_item(CLS_CMAP));
    if (isref(stage_item(CLS_BITS))) {
        // the table's size follows the largest colour index in Bits
        reg(IA_FIRST) = {si_ref(stage_item(CLS_BITS)), 0, 0};
        int count = bitscolourcount();
        if (cmap) reg(IA_SECOND) = {si_ref(stage_item(CLS_CMAP)), 0, 0};
        putdib(bitstodib(count), cmap);
    } else if (cmap) {
        // a palette alone: that of a placeholder image with the colour map
        W* zeros = getmatrix(ET_BOOL, 8, 8);
        std::memset(pdata(zeros), 0, 8);
        reg(IA_FIRST) = {A(zeros), 0, 0};
        reg(IA_SECOND) = {si_ref(stage_item(CLS_CMAP)), 0, 0};
        int count = bitscolourcount();
        if (DibBlock b = bitstodib(count > 16 ? 256 : count)) {
            HPALETTE pal = dibpalette(diblock(b));
            dibunlock(b);
            dibfree(b);
            if (pal && !SetClipboardData(CF_PALETTE, pal)) DeleteObject(pal);
        }
    }
    slotrelease(&reg(IA_FIRST).pocket);
    slotrelease(&reg(IA_SECOND).pocket);
    si_popregs(1, 3);
}

// The object of class cls that the value staged as item names (a name or a
// reference), 0 for none.
int32_t namedobject(int item, int cls) {
    ProtectedLocal v;
    protpush(&v, si_ref(stage_item(item)));
    int32_t obj = 0;
    if (W* ns = gui_nsvalue(v.pocket)) {
        obj = guins_obj(ns);
    } else if (pkind(P(v.pocket)) == PK_SIMPLE && (typeinfo[ptype(P(v.pocket))].flags & TF_CHAR) && pocketcount(P(v.pocket))) {
        int32_t ctx;
        guiname_find(&v.pocket, &ctx, &obj);
    }
    protdrop(&v);
    uint8_t* r = obj ? guirec_try(obj) : nullptr;
    return r && r[RB_CLASS] == cls ? obj : 0;
}

// A Bitmap's image: as a GDI bitmap with its palette, and a copy of its DIB.
void putbitmap(int32_t n) {
    auto dib = recget<DibBlock>(guirec(n), BR_DIB);
    if (!dib) return;
    putblock(CF_DIB, globalcopy(static_cast<HGLOBAL>(dib)));
    HBITMAP bm = nullptr;
    HPALETTE pal = nullptr;
    if (!dibtobitmap(nullptr, dib, &bm, &pal, false)) return;
    if (pal && !SetClipboardData(CF_PALETTE, pal)) DeleteObject(pal);
    if (bm && !SetClipboardData(CF_BITMAP, bm)) DeleteObject(bm);
}

// A Metafile's picture, its recording ended, with its mapping mode and as
// extents its size in pixels (negated: a size the reader may scale).
void putmetafile(int32_t n) {
    HMETAFILE mf = metaclose(n);
    if (!mf) return;
    const uint8_t* r = guirec(n);
    HMETAFILE copy = CopyMetaFileW(mf, nullptr);
    if (!copy) return;
    METAFILEPICT mp{recget<int32_t>(r, RR_MAPMODE), -imageobj_storedsize(r, RR_WIDTH, 1),
                    -imageobj_storedsize(r, RR_HEIGHT, 1), copy};
    HGLOBAL g = globalbytes(&mp, sizeof mp, 0);
    if (!g || !SetClipboardData(CF_METAFILEPICT, g)) {
        if (g) GlobalFree(g);
        DeleteMetaFile(copy);
    }
}

// The array kept for delayed rendering, the clipboard emptied and the
// array format offered by this process.
void putarray(W* slot) {
    ProtectedLocal bytes;
    protpush(&bytes);
    clip_arraybytes(&bytes.pocket, slot);
    W* b = P(bytes.pocket);
    auto* copy = static_cast<uint8_t*>(std::malloc(pocketcount(b) ? pocketcount(b) : 1));
    if (!copy) APLERR(ERR_WSFULL);
    std::memcpy(copy, pdata(b), pocketcount(b));
    size_t n = pocketcount(b);
    protdrop(&bytes);
    clip_ownwritebegin();
    if (!OpenClipboard(owner())) {
        clip_ownwriteend();
        std::free(copy);
        APLERR(ERR_DOMAIN);
    }
    // emptying drops the array kept before
    EmptyClipboard();
    keptarray = copy;
    keptbytes = n;
    SetClipboardData(cf_quorel, nullptr);
    CloseClipboard();
    clip_ownwriteend();
}

// The values one ⎕WC or ⎕WS staged, put on the clipboard emptied once:
// Text, RTFText, the images, and last the array, which replaces them.
void clip_put() {
    bool text = isref(stage_item(CLS_TEXT)), rtf = isref(stage_item(CLS_RTF));
    bool bitmap = isref(stage_item(CLS_BITMAP)), metafile = isref(stage_item(CLS_METAFILE));
    bool images = isref(stage_item(CLS_BITS)) || isref(stage_item(CLS_CMAP)) || isref(stage_item(CLS_CBITS));
    if (text || rtf || bitmap || metafile || images) {
        OpenClip c{};
        if (!openclip(&c, true)) APLERR(ERR_DOMAIN);
        EmptyClipboard();
        if (text) puttext(P(stage_item(CLS_TEXT)));
        if (rtf) putrtf(P(stage_item(CLS_RTF)));
        if (int32_t n = bitmap ? namedobject(CLS_BITMAP, GC_BITMAP) : 0) putbitmap(n);
        if (int32_t n = metafile ? namedobject(CLS_METAFILE, GC_METAFILE) : 0) putmetafile(n);
        if (images) putimages();
        closeclip(&c);
    }
    if (isref(stage_item(CLS_ARRAY))) {
        ProtectedLocal a;
        protpush(&a, si_ref(stage_item(CLS_ARRAY)));
        putarray(&a.pocket);
        protdrop(&a);
    }
}

// A Clipboard has no window: made, it puts the values it was given.
void create_clipboard(GuiCreateResult* res, int32_t n, int) {
    clip_put();
    *res = gui_created(n);
}

}  // namespace

HWND clipboard_owner() { return owner(); }

void clipboard_install() {
    guisvc.create[GC_CLIPBOARD] = create_clipboard;
    clipsvc = ClipServices{clip_get, clip_put};
}
