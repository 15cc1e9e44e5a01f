// The Bitmap object: its image made from its arrays, from its File or from
// the bytes of an image file (I-beam 2032), kept in step with its arrays,
// and read from and written to .BMP files by FileRead and FileWrite.
#include "graphics/bitmap_win32.h"

#include <cstdlib>
#include <cstring>

#include "classes/oo_ctors.h"
#include "format/utf.h"
#include "graphics/dib.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/iconobj.h"
#include "graphics/imagearrays.h"
#include "graphics/imagebytes.h"
#include "graphics/imagefiles.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/namedbitmaps_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "winshell/winutil.h"

namespace {

constexpr int32_t ERR_FILENOTFOUND = 102;
constexpr int32_t MSG_BADFILETYPE = 100;   // "This object cannot be saved to this type of file"

// The bytes I-beam 2032 holds aside while its Bitmap is made; null otherwise.
uint8_t* heldbytes;
size_t heldcount;

GuiCreateResult failed(int32_t n, int32_t error, DWORD os = 0) {
    return GuiCreateResult{n, error, MSG_NOTCREATED, os ? 1 : 0, int32_t(os), {}};
}

DibBlock imageof(int32_t n) { return recget<DibBlock>(guirec(n), BR_DIB); }

// A new image replaces the old one, which is freed.
void setimage(int32_t n, DibBlock b) {
    DibBlock old = imageof(n);
    recset<DibBlock>(guirec(n), BR_DIB, b);
    if (old != b) dibfree(old);
}

bool present(W v) { return isref(v) && isarray(P(v)) && pocketcount(P(v)); }

// The largest element of the Bits in slot (narrowed first).
int32_t largest(int slot) {
    W* p = P(reg(slot).pocket);
    squeeze_array(p);
    int32_t top = 0;
    for (UW i = 0, k = pocketcount(p); i < k; i++) {
        int32_t v = pock_intat(p, i, 0);
        if (v > top) top = v;
    }
    return top;
}

// The image Bitmap n's arrays describe: CBits, else Bits with CMap at the
// depth its depth mark and its largest index ask for; null without arrays.
// Their errors are the arrays'.
DibBlock fromarrays(int32_t n) {
    W* o = guiobj_at(n);
    bool cbits = present(o[BMW_CBITS]);
    if (!cbits && !present(o[BMW_BITS])) return nullptr;
    si_pushregs(1, 3);
    DibBlock b;
    o = guiobj_at(n);
    if (cbits) {
        reg(IA_FIRST) = {si_ref(o[BMW_CBITS]), 0, 0};
        HDC screen = GetDC(nullptr);
        bool alpha = GetDeviceCaps(screen, NUMCOLORS) == -1;
        ReleaseDC(nullptr, screen);
        b = cbitstodib(alpha);
    } else {
        reg(IA_FIRST) = {si_ref(o[BMW_BITS]), 0, 0};
        if (isref(o[BMW_CMAP])) reg(IA_SECOND) = {si_ref(o[BMW_CMAP]), 0, 0};
        int32_t mark = recget<int32_t>(guirec(n), BR_DEPTHMARK);
        int32_t top = largest(IA_FIRST);
        if (mark >= 0 && top > mark) mark = top;
        b = bitstodib(depthmarkcount(mark));
        recset<int32_t>(guirec(n), BR_DEPTHMARK, mark);
    }
    si_popregs(1, 3);
    return b;
}

// Object n's File as a wide name completed with the class's extension,
// into buf of cap characters (library names of a pair get ".DLL"): false
// when it has none.  The resource of a pair goes to res (0 for none).
bool filename(int32_t n, wchar_t* buf, size_t cap, W* res) {
    return iconobj_filename(n, reinterpret_cast<char16_t*>(buf), cap, res);
}

// A bitmap resource of a library: its packed DIB, checked, in a block.
DibBlock libraryresource(HMODULE lib, W res) {
    const wchar_t* id = nullptr;
    wchar_t name[GUI_NAMEMAX + 1];
    if (isref(res) && (typeinfo[ptype(P(res))].flags & TF_CHAR)) {
        char16_t t[GUI_NAMEMAX + 1];
        gui_text16(P(res), t);
        for (size_t i = 0; i <= GUI_NAMEMAX; i++) name[i] = wchar_t(t[i]);
        id = name;
    } else if (isref(res)) {
        id = MAKEINTRESOURCEW(pock_intat(P(res), 0, 0) & 0xFFFF);
    } else {
        return nullptr;
    }
    HRSRC r = FindResourceW(lib, id, MAKEINTRESOURCEW(2));   // RT_BITMAP
    HGLOBAL g = r ? LoadResource(lib, r) : nullptr;
    const void* p = g ? LockResource(g) : nullptr;
    DWORD size = r ? SizeofResource(lib, r) : 0;
    if (!p || !dibsound(p, size)) return nullptr;
    DibBlock b = dibfrombytes(p, size);
    diblock(b)->size = DIB_HEADERSIZE;
    dibunlock(b);
    return b;
}

// The image of Bitmap n's File.
GuiCreateResult fromfile(int32_t n, DibBlock* out) {
    *out = nullptr;
    wchar_t wide[GUI_NAMEMAX + 8];
    W res;
    if (!filename(n, wide, sizeof wide / sizeof *wide, &res)) return failed(n, ERR_FILENOTFOUND);
    char16_t t[GUI_NAMEMAX + 8];
    for (size_t i = 0;; i++) {
        t[i] = char16_t(wide[i]);
        if (!wide[i]) break;
    }
    int type = imagefiletype(t);
    if (type == IFT_DLL || type == IFT_OCX) {
        HMODULE lib = lib_resources(wide);
        if (!lib) return failed(n, ERR_FILENOTFOUND, GetLastError());
        *out = libraryresource(lib, res);
        FreeLibrary(lib);
        return *out ? gui_created(n) : failed(n, ERR_DOMAIN);
    }
    if (type == IFT_EMPTY && isref(res) && (typeinfo[ptype(P(res))].flags & TF_CHAR)) {
        // An empty library and a name: the program's own bitmap of that name.
        char16_t t16[GUI_NAMEMAX + 1];
        gui_text16(P(res), t16);
        wchar_t name[GUI_NAMEMAX + 1];
        for (size_t i = 0; i <= GUI_NAMEMAX; i++) name[i] = wchar_t(t16[i]);
        *out = loadnamedbitmap(n, reinterpret_cast<const char16_t*>(name), 16);
        return *out ? gui_created(n) : failed(n, ERR_DOMAIN);
    }
    char path[4 * GUI_NAMEMAX + 32];
    if (!utf8name(wide, path, sizeof path)) return failed(n, ERR_DOMAIN);
    int e;
    if (type == IFT_BMP) {
        e = bmp_readfile(path, out);
        if (!e) dibuncompress(out);
    } else if (type == IFT_PNG || type == IFT_JPG || type == IFT_GIF) {
        DibBlock whole = nullptr;
        e = readwholefile(path, &whole);
        if (!e) {
            *out = imagebytes_todib(static_cast<const uint8_t*>(dibmemory.lock(whole)), dibblocksize(whole),
                                    recpropclass(guirec(guiparent(n))) != GC_IMAGELIST);
            dibmemory.unlock(whole);
            dibfree(whole);
        }
    } else {
        e = ERR_DOMAIN;
    }
    if (!e && !*out) e = ERR_DOMAIN;
    return e ? failed(n, e) : gui_created(n);
}

// Its image from the bytes I-beam 2032 holds: a .BMP file by its own
// reader, anything else by the image decoder.
GuiCreateResult frombytes(int32_t n, DibBlock* out) {
    *out = nullptr;
    // The decoder's own failure is the one reported, not an older one.
    SetLastError(0);
    if (heldcount >= 2 && heldbytes[0] == 'B' && heldbytes[1] == 'M') {
        if (bmp_read(heldbytes, heldcount, out) == 0) dibuncompress(out);
    } else {
        *out = imagebytes_todib(heldbytes, heldcount, recpropclass(guirec(guiparent(n))) != GC_IMAGELIST);
    }
    return *out ? gui_created(n) : failed(n, ERR_LIMIT, GetLastError());
}

void create_bitmap(GuiCreateResult* res, int32_t n, int) {
    // What the record holds now is no image of this process: a loaded
    // workspace's record keeps the handle of the session that saved it.
    recset<DibBlock>(guirec(n), BR_DIB, nullptr);
    DibBlock b = nullptr;
    if (heldbytes) {
        *res = frombytes(n, &b);
    } else if ((b = fromarrays(n))) {
        *res = gui_created(n);
    } else if (!present(guiobj_at(n)[BMW_CBITS]) && !present(guiobj_at(n)[BMW_BITS])) {
        // Neither arrays nor a File: nothing to make it from.
        *res = fromfile(n, &b);
    } else {
        *res = failed(n, ERR_LIMIT);
    }
    if (res->error) return;
    setimage(n, b);
    // a Bitmap in an ImageList is one of its images too
    if (!imagelist_addbitmap(n, b, CLR_NONE)) {
        *res = failed(n, ERR_LIMIT);
        return;
    }
    bitmap_keepbits(n);
}

void resize(int32_t n, float height, float width) {
    DibBlock b = imageof(n);
    int32_t w, h;
    if (!dibsize(b, &w, &h)) APLERR(ERR_LIMIT);
    // A value not given keeps the image's own.
    auto pixels = [](float v, int32_t own) { return v >= POSN_NONE ? own : v >= 1 ? int32_t(v + 0.5f) : 0; };
    DibBlock r = dibresize(b, pixels(width, w), pixels(height, h));
    if (!r) APLERR(ERR_LIMIT);
    setimage(n, r);
    recset<int32_t>(guirec(n), BR_DEPTHMARK, depthmarkof(diblock(r)->bitcount));
    dibunlock(r);
    bitmap_keepbits(n);
}

void refresh(int32_t n) {
    bitmap_derivemissing(n);
    DibBlock b = fromarrays(n);
    // Arrays that could not be made into an image leave the old one.
    W* o = guiobj_at(n);
    if (!b && (present(o[BMW_BITS]) || present(o[BMW_CBITS]))) APLERR(ERR_LIMIT);
    setimage(n, b);
    bitmap_keepbits(n);
}

void releasebytes(void*) {
    std::free(heldbytes);
    heldbytes = nullptr;
    heldcount = 0;
}

// I-beam 2032: the right argument a simple vector of 8-bit integers.
void bitmapfrombytes() {
    W v = reg(REG_RIGHT).pocket;
    W* p = isref(v) ? P(v) : nullptr;
    if (!p || pkind(p) != PK_SIMPLE || prank(p) != 1 || (ptype(p) != ET_INT8 && ptype(p) != ET_BOOL))
        APLERR(ERR_DOMAIN);
    UW count = pocketcount(p);
    auto* bytes = static_cast<uint8_t*>(std::malloc(count ? count : 1));
    if (!bytes) APLERR(ERR_WSFULL);
    if (ptype(p) == ET_INT8) {
        std::memcpy(bytes, pdata(p), count);
    } else {
        for (UW i = 0; i < count; i++) bytes[i] = uint8_t(pock_bitat(p, i));
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    ErrorCleanup undo;
    errclean_push(&undo, releasebytes, nullptr);
    heldbytes = bytes;
    heldcount = count;
    ProtectedLocal cls, arg;
    protpush(&cls, A(mkstr8("Bitmap", 6)));
    protpush(&arg);
    oonewgui_hook(&cls.pocket, &arg.pocket);
    protdrop(&arg);
    protdrop(&cls);
    errclean_pop(&undo);
    releasebytes(nullptr);
}

// FileRead and FileWrite of a Bitmap.
void imagefileio(int32_t n, bool write) {
    if (recpropclass(guirec(n)) != GC_BITMAP) APLERR(ERR_NONCE);
    if (!write) {
        DibBlock b = nullptr;
        GuiCreateResult r = fromfile(n, &b);
        if (r.error) aplerror(uint32_t(r.error), r.msgno, 0, __FILE_NAME__, __LINE__);
        setimage(n, b);
        recset<int32_t>(guirec(n), BR_DEPTHMARK, b ? depthmarkof(diblock(b)->bitcount) : 0);
        if (b) dibunlock(b);
        bitmap_keepbits(n);
        return;
    }
    wchar_t wide[GUI_NAMEMAX + 8];
    W res;
    char16_t t[GUI_NAMEMAX + 8];
    bool named = filename(n, wide, sizeof wide / sizeof *wide, &res);
    for (size_t i = 0;; i++) {
        t[i] = char16_t(wide[i]);
        if (!wide[i]) break;
    }
    if (!named || isref(res) || imagefiletype(t) != IFT_BMP)
        aplerror(ERR_DOMAIN, MSG_BADFILETYPE, 0, __FILE_NAME__, __LINE__);
    DibBlock b = imageof(n);
    if (!b) return;
    char path[4 * GUI_NAMEMAX + 32];
    if (!utf8name(wide, path, sizeof path) || !bmp_write(b, path)) APLERR(ERR_DOMAIN);
}

}  // namespace

bool utf8name(const wchar_t* w, char* out, size_t cap) {
    size_t n = 0;
    while (w[n]) n++;
    W got = toutf8(w, 2, n, reinterpret_cast<uint8_t*>(out), cap - 1, 0);
    if (got < 0) return false;
    out[got] = 0;
    return true;
}

void bitmap_destroy(int32_t n) { setimage(n, nullptr); }

void bitmapsetfromhbitmap(HDC dc, int32_t n, HBITMAP bm) {
    BITMAP info{};
    if (!GetObjectW(bm, sizeof info, &info)) return;
    DibBlock b = dibfrombitmap(dc, bm, info.bmWidth, info.bmHeight, dibis32(imageof(n)) ? 32 : 24);
    if (!b) return;
    setimage(n, b);
    recset<int32_t>(guirec(n), BR_DEPTHMARK, -1);
    bitmap_keepbits(n);
}

void bitmap_install() {
    dibmemory_install();
    guisvc.create[GC_BITMAP] = create_bitmap;
    bitmap_refreshhook = refresh;
    bitmap_resizehook = resize;
    bitmapbytes_hook = bitmapfrombytes;
    imagefileio_hook = imagefileio;
    imagebytes_bitmapdib = imageof;
}
