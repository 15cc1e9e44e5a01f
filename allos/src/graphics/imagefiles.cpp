// Image file names and the layouts of .BMP, .ICO, .CUR and .WMF files.
#include "graphics/imagefiles.h"

#include <cstdio>
#include <cstring>

#include "guiobj/guiclass.h"
#include "guiobj/guifiles.h"
#include "platform/pfile.h"
#include "state/aplerror.h"

namespace {

uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void wr16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void wr32(uint8_t* p, uint32_t v) {
    wr16(p, v);
    wr16(p + 2, v >> 16);
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Whether the name ends in ext (a full stop and capitals), case ignored.
bool endswith(const char16_t* name, size_t n, const char* ext) {
    size_t e = std::strlen(ext);
    if (n < e) return false;
    for (size_t i = 0; i < e; i++)
        if (upper(name[n - e + i]) != char16_t(ext[i])) return false;
    return true;
}

bool writeall(std::FILE* f, const void* p, size_t n) { return std::fwrite(p, 1, n, f) == n; }

// Create or truncate path for writing: null when it cannot be.
std::FILE* createfile(const char* path) { return pfile_fopen(path, "wb"); }

bool closeok(std::FILE* f, bool ok) { return std::fclose(f) == 0 && ok; }

}  // namespace

int imagefiletype(const char16_t* name) {
    size_t n = 0;
    while (name[n]) n++;
    if (!n) return IFT_EMPTY;
    static const struct { const char* ext; int type; } types[] = {
        {".EXE", IFT_EXE}, {".DLL", IFT_DLL}, {".OCX", IFT_OCX}, {".PNG", IFT_PNG}, {".JPG", IFT_JPG},
        {".JPEG", IFT_JPG}, {".GIF", IFT_GIF}, {".AVI", IFT_AVI}, {".ICO", IFT_ICO}, {".CUR", IFT_CUR},
        {".ANI", IFT_CUR}, {".BMP", IFT_BMP}, {".WMF", IFT_WMF},
    };
    for (const auto& t : types)
        if (endswith(name, n, t.ext)) return t.type;
    return IFT_OTHER;
}

const char16_t* imagefile_defext(int cls, bool library) {
    const char16_t* ext = cls == GC_BITMAP ? u".BMP" : cls == GC_ICON ? u".ICO" : cls == GC_CURSOR ? u".CUR"
                        : cls == GC_METAFILE ? u".WMF"
                        : cls == GC_RICHEDIT ? u".RTF" : nullptr;
    return ext && library ? u".DLL" : ext;
}

void imagefile_complete(char16_t* name, size_t cap, const char16_t* ext) {
    size_t n = 0;
    while (name[n]) n++;
    if (n < 250) path_defext(name, ext, cap);
}

// ---- .BMP ------------------------------------------------------------------------------------------

int bmp_read(const uint8_t* file, size_t n, DibBlock* out) {
    *out = nullptr;
    if (n < BMP_FILEHEADER + DIB_HEADERSIZE || file[0] != 'B' || file[1] != 'M') return ERR_DOMAIN;
    const uint8_t* info = file + BMP_FILEHEADER;
    size_t len = n - BMP_FILEHEADER;
    // The header size is checked before it sizes anything; header, table,
    // masks and rows are checked on the block made from them.
    uint32_t hsize = rd32(info);
    if (hsize < DIB_HEADERSIZE || hsize > len) return ERR_DOMAIN;
    // A longer header holds the bit-field masks in its bytes 40 to 51,
    // where a 40-byte header has them after it.
    bool inmasks = hsize >= DIB_HEADERSIZE + 12 && rd32(info + 16) == DIB_BITFIELDS;
    if (hsize > DIB_HEADERSIZE && rd32(info + 16) == DIB_BITFIELDS && !inmasks) return ERR_DOMAIN;
    size_t moved = inmasks ? 12 : 0;
    size_t bytes = DIB_HEADERSIZE + moved + (len - hsize);
    DibBlock b = dibmemory.alloc(bytes);
    if (!b) return ERR_LIMIT;
    auto* d = reinterpret_cast<uint8_t*>(diblock(b));
    std::memcpy(d, info, DIB_HEADERSIZE);
    std::memcpy(d + DIB_HEADERSIZE, info + DIB_HEADERSIZE, moved);
    std::memcpy(d + DIB_HEADERSIZE + moved, info + hsize, len - hsize);
    wr32(d, DIB_HEADERSIZE);
    uint32_t compression = rd32(d + 16);
    if (compression == DIB_RLE8 || compression == DIB_RLE4) {
        // Run-length rows are expanded here, read within the file's bytes.
        DibBlock u = dibunrle(d, bytes);
        dibunlock(b);
        dibfree(b);
        if (!u) return ERR_DOMAIN;
        b = u;
        d = reinterpret_cast<uint8_t*>(diblock(b));
        bytes = dibblocksize(b);
    }
    bool sound = dibsound(d, bytes);
    dibunlock(b);
    if (!sound) {
        dibfree(b);
        return ERR_DOMAIN;
    }
    *out = b;
    return 0;
}

void bmp_fileheader(uint8_t out[BMP_FILEHEADER], size_t n, size_t bits) {
    out[0] = 'B';
    out[1] = 'M';
    wr32(out + 2, static_cast<uint32_t>(n + BMP_FILEHEADER));
    wr32(out + 6, 0);
    wr32(out + 10, static_cast<uint32_t>(BMP_FILEHEADER + bits));
}

bool bmp_write(DibBlock b, const char* path) {
    std::FILE* f = createfile(path);
    if (!f) return false;
    size_t n = dibblocksize(b);
    const DibHeader* h = diblock(b);
    uint8_t head[BMP_FILEHEADER];
    // The pixel offset counts the masks of a bit-field block too.
    bmp_fileheader(head, n, dibbitsoffset(h));
    bool ok = writeall(f, head, sizeof head) && writeall(f, h, n);
    dibunlock(b);
    return closeok(f, ok);
}

int readwholefile(const char* path, DibBlock* out) {
    *out = nullptr;
    std::FILE* f = pfile_fopen(path, "rb");
    if (!f) return 102;
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
    if (n < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return ERR_DOMAIN;
    }
    DibBlock b = dibmemory.alloc(static_cast<size_t>(n ? n : 1));
    if (!b) {
        std::fclose(f);
        return ERR_LIMIT;
    }
    size_t got = std::fread(dibmemory.lock(b), 1, static_cast<size_t>(n), f);
    dibunlock(b);
    std::fclose(f);
    if (got != static_cast<size_t>(n)) {
        dibfree(b);
        return ERR_DOMAIN;
    }
    *out = b;
    return 0;
}

int bmp_readfile(const char* path, DibBlock* out) {
    DibBlock whole;
    if (int e = readwholefile(path, &whole)) {
        *out = nullptr;
        return e;
    }
    size_t n = dibblocksize(whole);
    int e = bmp_read(static_cast<const uint8_t*>(dibmemory.lock(whole)), n, out);
    dibunlock(whole);
    dibfree(whole);
    return e;
}

// ---- .WMF ------------------------------------------------------------------------------------------

int wmf_read(const uint8_t* file, size_t n, WmfInfo* out) {
    *out = WmfInfo{};
    // The metafile header that the bits start with is 18 bytes.
    constexpr size_t METAHEADER = 18;
    if (n >= 4 && rd32(file) == WMF_KEY) {
        if (n < WMF_PLACEABLE + METAHEADER) return ERR_DOMAIN;
        out->placeable = true;
        out->left = static_cast<int16_t>(rd16(file + 6));
        out->top = static_cast<int16_t>(rd16(file + 8));
        out->right = static_cast<int16_t>(rd16(file + 10));
        out->bottom = static_cast<int16_t>(rd16(file + 12));
        out->unitsperinch = rd16(file + 14);
        if (!out->unitsperinch) return ERR_DOMAIN;
        out->width = static_cast<int32_t>((int64_t{out->right} - out->left) * 2540 / out->unitsperinch);
        out->height = static_cast<int32_t>((int64_t{out->bottom} - out->top) * 2540 / out->unitsperinch);
        out->bits = WMF_PLACEABLE;
    } else {
        if (n < METAHEADER) return ERR_DOMAIN;
        out->width = out->height = 10000;
        out->bits = 0;
    }
    out->nbits = n - out->bits;
    if (rd16(file + out->bits) > 2) return ERR_DOMAIN;
    return 0;
}

void wmf_pixelsize(const WmfInfo& w, double xpermm, double ypermm, int32_t* px, int32_t* py) {
    double upi = w.unitsperinch ? w.unitsperinch : 1;
    *px = static_cast<int32_t>((double(w.right) - w.left) * 25.4 / upi * xpermm);
    *py = static_cast<int32_t>((double(w.bottom) - w.top) * 25.4 / upi * ypermm);
}

void wmf_placeable(uint8_t out[WMF_PLACEABLE], int32_t width, int32_t height) {
    std::memset(out, 0, WMF_PLACEABLE);
    wr32(out, WMF_KEY);
    wr16(out + 10, static_cast<uint32_t>(int64_t{width} * WMF_UNITSPERINCH / 2540));
    wr16(out + 12, static_cast<uint32_t>(int64_t{height} * WMF_UNITSPERINCH / 2540));
    wr16(out + 14, WMF_UNITSPERINCH);
    uint16_t sum = 0;
    for (int i = 0; i < 10; i++) sum ^= rd16(out + 2 * i);
    wr16(out + 20, sum);
}

// ---- .ICO and .CUR -----------------------------------------------------------------------------------

int ico_directory(uint8_t out[ICO_HEADER], DibHeader* image, size_t imagebytes, size_t maskbytes, bool cursor,
                  int hotx, int hoty) {
    int32_t w = image->width, h = image->height;
    if (w <= 0 || h <= 0 || w > 256 || h > 256) return ERR_LIMIT;
    std::memset(out, 0, ICO_HEADER);
    wr16(out + 2, cursor ? 2 : 1);
    wr16(out + 4, 1);
    // A side of 256 is written as 0.
    out[6] = static_cast<uint8_t>(w);
    out[7] = static_cast<uint8_t>(h);
    uint32_t colours = dibcolourcount(image);
    out[8] = cursor || colours >= 256 ? 0 : static_cast<uint8_t>(colours);
    if (cursor) {
        wr16(out + 10, static_cast<uint32_t>(hotx));
        wr16(out + 12, static_cast<uint32_t>(hoty));
    }
    wr32(out + 14, static_cast<uint32_t>(imagebytes + maskbytes));
    wr32(out + 18, ICO_HEADER);
    // The image's header counts the AND mask below the XOR image.
    image->height = 2 * h;
    image->imagesize += static_cast<uint32_t>(maskbytes);
    return 0;
}

int ico_write(const char* path, DibBlock image, DibBlock mask, bool cursor, int hotx, int hoty) {
    size_t n = dibblocksize(image);
    DibHeader* h = diblock(image);
    uint64_t maskbytes = dibrowbytes(h->width, 1) * static_cast<uint64_t>(h->height < 0 ? 0 : h->height);
    if (dibmemory.size(mask) < maskbytes) {
        dibunlock(image);
        return ERR_DOMAIN;
    }
    DibHeader saved = *h;
    uint8_t dir[ICO_HEADER];
    int e = ico_directory(dir, h, n, static_cast<size_t>(maskbytes), cursor, hotx, hoty);
    bool ok = false;
    if (!e) {
        // The image is written up to its pixels' end: the spare bytes of
        // the block would be read as mask.
        size_t used = static_cast<size_t>(dibbitsoffset(h) + dibrowbytes(saved.width, saved.bitcount) * uint64_t(saved.height));
        if (used <= n) {
            wr32(dir + 14, static_cast<uint32_t>(used + maskbytes));
            if (std::FILE* f = createfile(path)) {
                ok = writeall(f, dir, sizeof dir) && writeall(f, h, used) &&
                     writeall(f, dibmemory.lock(mask), static_cast<size_t>(maskbytes));
                dibmemory.unlock(mask);
                ok = closeok(f, ok);
            }
        }
    }
    *h = saved;
    dibunlock(image);
    return e ? e : ok ? 0 : int(ERR_DOMAIN);
}

bool isiconfile(const char* path) {
    std::FILE* f = pfile_fopen(path, "rb");
    if (!f) return false;
    uint8_t dir[6];
    bool got = std::fread(dir, 1, sizeof dir, f) == sizeof dir;
    std::fclose(f);
    return got && rd16(dir + 2) == 1;
}
