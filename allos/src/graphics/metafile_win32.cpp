// Metafile objects: a picture as a Windows metafile that graphics drawn
// into the object record into.  A recording replays the picture so far, so
// the picture grows with each; every reader closes the recording first.
#include "graphics/imageobjs_win32.h"

#include "graphics/iconobj.h"
#include "graphics/metapalette.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"

namespace {

// The open recordings, by object: the record has no room for one, and few are open at once.
struct Recording {
    int32_t obj;
    HDC dc;
};
constexpr int MAXRECORDING = 64;
Recording open[MAXRECORDING];

Recording* recordingof(int32_t n) {
    for (Recording& r : open)
        if (r.dc && r.obj == n) return &r;
    return nullptr;
}

// An empty picture of the given extent: a recording closed at once.
HMETAFILE emptypicture(int w, int h) {
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc) return nullptr;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    return CloseMetaFile(dc);
}

// A Metafile read from its file, or an empty picture of its stored size.
void create_metafile(GuiCreateResult* res, int32_t n, int) {
    const uint8_t* r = guirec(n);
    char16_t name[GUI_NAMEMAX + 8];
    HMETAFILE mf = nullptr;
    if (iconobj_filename(n, name, sizeof name / sizeof *name))
        mf = GetMetaFileW(reinterpret_cast<const wchar_t*>(name));
    else
        mf = emptypicture(imageobj_storedsize(r, RR_WIDTH, 1), imageobj_storedsize(r, RR_HEIGHT, 1));
    win_fillresult(res, n, mf != nullptr);
    if (!mf) return;
    uint8_t* w = guirec(n);
    recset<int32_t>(w, RR_MAPMODE, MM_ANISOTROPIC);
    recset<HMETAFILE>(w, RR_METAFILE, mf);
}

int CALLBACK collect(HDC, HANDLETABLE*, METARECORD* rec, int, LPARAM p) {
    metapalette_record(reinterpret_cast<MetaPalette*>(p), reinterpret_cast<const uint8_t*>(rec), size_t(rec->rdSize) * 2);
    return 1;
}

int CALLBACK replay(HDC dc, HANDLETABLE* t, METARECORD* rec, int nobj, LPARAM) {
    PlayMetaFileRecord(dc, t, rec, UINT(nobj));
    return 1;
}

}  // namespace

HDC metarecord(int32_t n) {
    if (Recording* r = recordingof(n)) return r->dc;
    Recording* slot = nullptr;
    for (Recording& r : open)
        if (!r.dc) slot = &r;
    if (!slot) return nullptr;
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc) return nullptr;
    uint8_t* rec = guirec(n);
    if (HMETAFILE old = recget<HMETAFILE>(rec, RR_METAFILE)) {
        EnumMetaFile(dc, old, replay, 0);
        DeleteMetaFile(old);
        recset<HMETAFILE>(rec, RR_METAFILE, nullptr);
    }
    *slot = {n, dc};
    return dc;
}

HMETAFILE metaclose(int32_t n) {
    uint8_t* rec = guirec_try(n);
    if (!rec) return nullptr;
    if (Recording* r = recordingof(n)) {
        recset<HMETAFILE>(rec, RR_METAFILE, CloseMetaFile(r->dc));
        *r = {};
    }
    return recget<HMETAFILE>(rec, RR_METAFILE);
}

void metaplay(HDC dc, HMETAFILE mf) {
    if (!mf) return;
    // a palette display shows the picture's own colours through a palette of them
    bool palette = GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE ? GetDeviceCaps(dc, SIZEPALETTE) > 16
                                                               : GetDeviceCaps(dc, NUMCOLORS) > 16;
    if (!palette) {
        PlayMetaFile(dc, mf);
        return;
    }
    MetaPalette p;
    metapalette_start(&p);
    EnumMetaFile(dc, mf, collect, reinterpret_cast<LPARAM>(&p));
    struct {
        WORD version, count;
        PALETTEENTRY entry[256];
    } lp{0x300, WORD(p.count), {}};
    for (int i = 0; i < p.count; i++)
        lp.entry[i] = {BYTE(p.colour[i]), BYTE(p.colour[i] >> 8), BYTE(p.colour[i] >> 16), 0};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    int saved = SaveDC(dc);
    if (pal) {
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
    PlayMetaFile(dc, mf);
    RestoreDC(dc, saved);
    if (pal) DeleteObject(pal);
}

void metafile_destroy(int32_t n, uint8_t* r) {
    if (HMETAFILE h = metaclose(n)) DeleteMetaFile(h);
    recset<HMETAFILE>(r, RR_METAFILE, nullptr);
}

void metafile_install() { guisvc.create[GC_METAFILE] = create_metafile; }
