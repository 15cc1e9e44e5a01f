// Packed DIBs: layout, bounds, blocks, colours and the pixel kernels.
#include "graphics/dib.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// The process-heap blocks: the size in a 16-byte prefix, so that the data
// stays aligned for any element.
constexpr size_t PREFIX = 16;
DibBlock heapalloc(size_t bytes) {
    auto* p = static_cast<uint8_t*>(std::calloc(1, bytes + PREFIX));
    if (!p) return nullptr;
    std::memcpy(p, &bytes, sizeof bytes);
    return p;
}
void* heaplock(DibBlock b) { return static_cast<uint8_t*>(b) + PREFIX; }
void heapunlock(DibBlock) {}
void heapfree(DibBlock b) { std::free(b); }
size_t heapsize(DibBlock b) {
    size_t n;
    std::memcpy(&n, b, sizeof n);
    return n;
}

uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

DibMemory dibmemory = {heapalloc, heaplock, heapunlock, heapfree, heapsize};

uint32_t dibcolourcount(const DibHeader* h) {
    uint32_t base = h->bitcount <= 1 ? 2 : h->bitcount == 4 ? 16 : h->bitcount == 8 ? 256 : 0;
    return base && h->clrused ? h->clrused : base;
}

uint64_t dibrowbytes(int64_t width, int bitcount) {
    uint64_t bits = static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(bitcount);
    return (bits + 31) / 32 * 4;
}

size_t dibbitsoffset(const DibHeader* h) {
    return h->size + 4 * size_t{dibcolourcount(h)} + (h->compression == DIB_BITFIELDS ? 12 : 0);
}

uint64_t dibneeds(const DibHeader* h) {
    return dibbitsoffset(h) + dibrowbytes(h->width, h->bitcount) * static_cast<uint64_t>(h->height);
}

bool dibsound(const void* p, size_t n) {
    if (!p || n < DIB_HEADERSIZE) return false;
    DibHeader h;
    std::memcpy(&h, p, sizeof h);
    if (h.size < DIB_HEADERSIZE || h.size > n || h.width <= 0 || h.height <= 0 || h.planes != 1) return false;
    switch (h.bitcount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if (h.compression != DIB_RGB && !(h.compression == DIB_BITFIELDS && h.bitcount >= 16)) return false;
    // A colours-used field beyond the depth's table would run the table
    // lookups past their end.
    if (h.bitcount <= 8 && h.clrused > (1u << h.bitcount)) return false;
    // Every term is far below 2^64: the sum cannot wrap.
    uint64_t need = uint64_t{h.size} + 4 * uint64_t{dibcolourcount(&h)} + (h.compression == DIB_BITFIELDS ? 12 : 0) +
                    dibrowbytes(h.width, h.bitcount) * static_cast<uint64_t>(h.height);
    return need <= n;
}

void dibfree(DibBlock b) {
    if (b) dibmemory.free(b);
}

DibBlock dibnew(size_t bytes, int32_t width, int32_t height, int planes, int bitcount) {
    if (bytes < DIB_HEADERSIZE) return nullptr;
    DibBlock b = dibmemory.alloc(bytes);
    if (!b) return nullptr;
    DibHeader* h = diblock(b);
    std::memset(h, 0, sizeof *h);
    h->size = DIB_HEADERSIZE;
    h->width = width;
    h->height = height;
    h->planes = static_cast<uint16_t>(planes);
    h->bitcount = static_cast<uint16_t>(bitcount);
    h->imagesize = static_cast<uint32_t>(dibrowbytes(width, bitcount) * static_cast<uint64_t>(height < 0 ? -height : height));
    dibunlock(b);
    return b;
}

DibBlock dibnewfull(int32_t width, int32_t height, int bitcount) {
    uint64_t table = bitcount <= 8 ? 4u << bitcount : 0;
    uint64_t rows = dibrowbytes(width, bitcount) * static_cast<uint64_t>(height < 0 ? 0 : height);
    uint64_t bytes = DIB_HEADERSIZE + table + 4 + rows;
    if (width < 0 || height < 0 || bytes > SIZE_MAX / 2) return nullptr;
    return dibnew(static_cast<size_t>(bytes), width, height, 1, bitcount);
}

DibBlock dibfrombytes(const void* p, size_t n) {
    DibBlock b = dibmemory.alloc(n);
    if (!b) return nullptr;
    std::memcpy(diblock(b), p, n);
    dibunlock(b);
    return b;
}

bool dibsize(DibBlock b, int32_t* width, int32_t* height) {
    if (!b) return false;
    const DibHeader* h = diblock(b);
    *width = h->width;
    *height = h->height;
    dibunlock(b);
    return true;
}

bool dibis32(DibBlock b) {
    if (!b) return false;
    bool r = diblock(b)->bitcount == 32;
    dibunlock(b);
    return r;
}

// ---- colours -------------------------------------------------------------------------------------

int dibgetcolours(DibBlock b, uint32_t* out) {
    const DibHeader* h = diblock(b);
    uint32_t n = dibcolourcount(h);
    if (n > 256) n = 256;
    const uint8_t* t = dibtable(h);
    for (uint32_t i = 0; i < n; i++) out[i] = t[4 * i + 2] | t[4 * i + 1] << 8 | t[4 * i] << 16;
    dibunlock(b);
    return static_cast<int>(n);
}

void dibrgbtable(const DibHeader* h, uint32_t rgb[256]) {
    const uint8_t* t = dibtable(h);
    for (uint32_t i = 0, n = dibcolourcount(h); i < n && i < 256; i++)
        rgb[i] = uint32_t(t[4 * i + 2]) << 16 | uint32_t(t[4 * i + 1]) << 8 | t[4 * i];
}

int dibsetcolours(DibBlock b, const uint32_t* cref) {
    DibHeader* h = diblock(b);
    uint32_t n = dibcolourcount(h);
    if (n > 256) n = 256;
    uint8_t* t = dibtable(h);
    for (uint32_t i = 0; i < n; i++) {
        t[4 * i] = static_cast<uint8_t>(cref[i] >> 16);
        t[4 * i + 1] = static_cast<uint8_t>(cref[i] >> 8);
        t[4 * i + 2] = static_cast<uint8_t>(cref[i]);
        t[4 * i + 3] = 0;
    }
    dibunlock(b);
    return static_cast<int>(n);
}

void dibsetcolour(DibBlock b, uint32_t i, uint32_t cref) {
    DibHeader* h = diblock(b);
    if (i < dibcolourcount(h)) {
        uint8_t* t = dibtable(h) + 4 * i;
        t[0] = static_cast<uint8_t>(cref >> 16);
        t[1] = static_cast<uint8_t>(cref >> 8);
        t[2] = static_cast<uint8_t>(cref);
        t[3] = 0;
    }
    dibunlock(b);
}

int64_t dibpixel(const DibHeader* h, int64_t x, int64_t y) {
    if (h->bitcount != 4 && h->bitcount != 8) return -1;
    if (x < 0 || y < 0 || x >= h->width || y >= h->height) return -1;
    const uint8_t* row = dibbits(h) + dibrowbytes(h->width, h->bitcount) * static_cast<uint64_t>(h->height - 1 - y);
    uint32_t i = h->bitcount == 8 ? row[x] : x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4;
    if (i >= dibcolourcount(h)) return -1;
    const uint8_t* t = dibtable(h) + 4 * i;
    return t[2] | t[1] << 8 | t[0] << 16;
}

uint32_t dibmapcolours(DibHeader* h, int mode, const uint32_t sys[4]) {
    if (mode == 0) return creftorgb(sys[3]);
    uint32_t face = sys[mode == 2 ? 2 : 1];
    // Grey levels and what they become, as colour references.
    struct Map { uint8_t grey; uint32_t to; bool all; };
    const Map maps[] = {{128, sys[0], true}, {192, face, true}, {191, face, true}, {255, sys[2], mode != 3},
                        {0, sys[3], mode != 3}};
    auto remap = [&](uint8_t* bgr) {
        if (bgr[0] != bgr[1] || bgr[1] != bgr[2]) return false;
        for (const Map& m : maps) {
            if (m.all && bgr[0] == m.grey) {
                bgr[0] = static_cast<uint8_t>(m.to >> 16);
                bgr[1] = static_cast<uint8_t>(m.to >> 8);
                bgr[2] = static_cast<uint8_t>(m.to);
                return true;
            }
        }
        return false;
    };
    if (uint32_t n = dibcolourcount(h)) {
        uint8_t* t = dibtable(h);
        for (uint32_t i = 0; i < n; i++) {
            if (remap(t + 4 * i)) t[4 * i + 3] = 0;
        }
    } else if (h->bitcount >= 24) {
        uint64_t rb = dibrowbytes(h->width, h->bitcount);
        int step = h->bitcount / 8;
        uint8_t* rows = dibbits(h);
        for (int32_t y = 0; y < h->height; y++) {
            uint8_t* p = rows + rb * static_cast<uint64_t>(y);
            for (int32_t x = 0; x < h->width; x++, p += step) remap(p);
        }
    }
    return creftorgb(face);
}

// ---- depth conversions --------------------------------------------------------------------------

DibMasks dibmasks(const DibHeader* h) {
    uint32_t m[3];
    if (h->compression == DIB_BITFIELDS) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(h) + h->size + 4 * size_t{dibcolourcount(h)};
        for (int i = 0; i < 3; i++) m[i] = rd32(p + 4 * i);
    } else if (h->bitcount == 16) {
        m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F;
    } else {
        m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF;
    }
    DibMasks r{};
    for (int i = 0; i < 3; i++) {
        r.mask[i] = m[i];
        int s = 0;
        while (s < 32 && !(m[i] >> s & 1)) s++;
        int w = 0;
        while (s + w < 32 && (m[i] >> (s + w) & 1)) w++;
        r.shift[i] = s;
        r.scale[i] = w ? static_cast<uint32_t>((uint64_t{1} << w) - 1) : 1;
    }
    return r;
}

void rowtocbitsmasked(int32_t* out, const uint8_t* row, int64_t n, int bytes, const DibMasks& m) {
    for (int64_t x = 0; x < n; x++, row += bytes) {
        uint32_t v = bytes == 2 ? uint32_t{row[0]} | row[1] << 8 : bytes == 3 ? row[0] | row[1] << 8 | row[2] << 16 : rd32(row);
        uint32_t c[3];
        for (int i = 0; i < 3; i++) c[i] = static_cast<uint32_t>(uint64_t{(v & m.mask[i]) >> m.shift[i]} * 255 / m.scale[i]);
        out[x] = static_cast<int32_t>(c[0] << 16 | c[1] << 8 | c[2]);
    }
}

DibBlock dibunrle(const void* p, size_t n) {
    if (!p || n < DIB_HEADERSIZE) return nullptr;
    DibHeader h;
    std::memcpy(&h, p, sizeof h);
    int bits = h.compression == DIB_RLE8 ? 8 : h.compression == DIB_RLE4 ? 4 : 0;
    if (!bits || h.bitcount != bits || h.planes != 1 || h.width <= 0 || h.height <= 0 || h.size < DIB_HEADERSIZE ||
        h.clrused > (1u << bits))
        return nullptr;
    uint64_t table = 4 * uint64_t{dibcolourcount(&h)};
    if (h.size > n || table > n - h.size) return nullptr;
    // A run of two bytes makes at most 255 pixels (128 bytes at 4 bits):
    // rows that the bytes could not fill without long moves are refused,
    // so that a short file cannot ask for a huge image.
    if (dibrowbytes(h.width, bits) * uint64_t(h.height) > 128 * uint64_t(n) + 65536) return nullptr;
    DibBlock b = dibnewfull(h.width, h.height, bits);
    if (!b) return nullptr;
    DibHeader* o = diblock(b);
    o->clrused = h.clrused;
    const auto* in = static_cast<const uint8_t*>(p);
    std::memcpy(dibtable(o), in + h.size, table);
    uint8_t* px = dibbits(o);
    uint64_t rb = dibrowbytes(h.width, bits);
    auto put = [&](int64_t x, int64_t y, uint32_t v) {
        if (x < 0 || y < 0 || x >= h.width || y >= h.height) return;
        uint8_t* row = px + rb * uint64_t(y);
        if (bits == 8) row[x] = static_cast<uint8_t>(v);
        else row[x / 2] = static_cast<uint8_t>(x & 1 ? (row[x / 2] & 0xF0) | (v & 15) : (row[x / 2] & 15) | v << 4);
    };
    // The runs: (count, value) repeats; (0, 0) ends a row, (0, 1) the
    // image, (0, 2, dx, dy) moves on, (0, k) is k literal pixels padded to
    // an even number of bytes.
    const uint8_t* at = in + h.size + table;
    const uint8_t* end = in + n;
    int64_t x = 0, y = 0;
    while (end - at >= 2) {
        uint32_t c = at[0], v = at[1];
        at += 2;
        if (c) {
            for (uint32_t i = 0; i < c; i++, x++) put(x, y, bits == 8 ? v : i & 1 ? v & 15 : v >> 4);
        } else if (v == 0) {
            x = 0, y++;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            if (end - at < 2) break;
            x += at[0], y += at[1];
            at += 2;
        } else {
            size_t bytes = bits == 8 ? v : (v + 1) / 2;
            size_t padded = (bytes + 1) & ~size_t{1};
            if (size_t(end - at) < padded) break;
            for (uint32_t i = 0; i < v; i++, x++) put(x, y, bits == 8 ? at[i] : i & 1 ? at[i / 2] & 15 : at[i / 2] >> 4);
            at += padded;
        }
        if (y >= h.height) break;
    }
    dibunlock(b);
    return b;
}

DibBlock dibto8bit(const DibHeader* h) {
    if (h->bitcount != 16 && h->bitcount != 24 && h->bitcount != 32) return nullptr;
    DibBlock b = dibnewfull(h->width, h->height, 8);
    if (!b) return nullptr;
    DibHeader* o = diblock(b);
    o->planes = h->planes;
    uint32_t table[256];
    int used = 0;
    uint64_t inrb = dibrowbytes(h->width, h->bitcount), outrb = dibrowbytes(h->width, 8);
    int step = h->bitcount / 8;
    const uint8_t* src = dibbits(h);
    uint8_t* dst = dibbits(o);
    for (int32_t y = 0; y < h->height; y++) {
        const uint8_t* p = src + inrb * static_cast<uint64_t>(y);
        uint8_t* q = dst + outrb * static_cast<uint64_t>(y);
        for (int32_t x = 0; x < h->width; x++, p += step) {
            uint32_t bgr;
            if (step == 2) {
                uint32_t v = p[0] | p[1] << 8;
                auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
                bgr = widen(v & 31) | widen(v >> 5 & 31) << 8 | widen(v >> 10 & 31) << 16;
            } else {
                bgr = p[0] | p[1] << 8 | p[2] << 16;
            }
            int i = 0;
            while (i < used && table[i] != bgr) i++;
            if (i == used) {
                if (used == 256) {
                    dibunlock(b);
                    dibfree(b);
                    return nullptr;
                }
                table[used++] = bgr;
            }
            q[x] = static_cast<uint8_t>(i);
        }
    }
    uint8_t* t = dibtable(o);
    for (int i = 0; i < used; i++) std::memcpy(t + 4 * i, &table[i], 4);
    dibunlock(b);
    return b;
}

DibBlock dibfromargb(int32_t width, int32_t height, const uint8_t* pixels, bool premultiply) {
    if (width < 0 || height < 0) return nullptr;
    uint64_t rowb = uint64_t(width) * 4, bytes = rowb * uint64_t(height) + DIB_HEADERSIZE;
    if (bytes > SIZE_MAX / 2) return nullptr;
    DibBlock b = dibnew(static_cast<size_t>(bytes), width, height, 1, 32);
    if (!b) return nullptr;
    DibHeader* h = diblock(b);
    uint8_t* dst = dibbits(h);
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* s = pixels + rowb * uint64_t(height - 1 - y);
        uint8_t* d = dst + rowb * uint64_t(y);
        if (!premultiply) {
            std::memcpy(d, s, rowb);
            continue;
        }
        for (int32_t x = 0; x < width; x++, s += 4, d += 4) {
            uint32_t a = s[3];
            d[0] = static_cast<uint8_t>(s[0] * a / 255);
            d[1] = static_cast<uint8_t>(s[1] * a / 255);
            d[2] = static_cast<uint8_t>(s[2] * a / 255);
            d[3] = s[3];
        }
    }
    dibunlock(b);
    return b;
}

// ---- pixel kernels -------------------------------------------------------------------------------

// A CBits element as the 32-bit two's-complement value it stands for.
template <class T>
inline uint32_t cbitsword(T v) {
    if constexpr (sizeof(T) == 8 && !std::is_integral_v<T>) {
        return static_cast<uint32_t>(static_cast<int64_t>(v));
    } else {
        return static_cast<uint32_t>(v);
    }
}

template <class T>
void cbitsrow(uint8_t* out, const T* v, int64_t n, bool alpha) {
    if (alpha) {
        for (int64_t x = 0; x < n; x++) {
            uint32_t w = cbitsword(v[x]);
            w = (w & 0xFFFFFF) | (255 - (w >> 24)) << 24;
            std::memcpy(out + 4 * x, &w, 4);
        }
    } else {
        for (int64_t x = 0; x < n; x++) {
            uint32_t w = cbitsword(v[x]);
            out[3 * x] = static_cast<uint8_t>(w);
            out[3 * x + 1] = static_cast<uint8_t>(w >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(w >> 16);
        }
    }
}

void rowtocbits24(int32_t* out, const uint8_t* row, int64_t n) {
    for (int64_t x = 0; x < n; x++) out[x] = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
}

void rowtocbits32(double* out, const uint8_t* row, int64_t n) {
    for (int64_t x = 0; x < n; x++) {
        uint32_t w = rd32(row + 4 * x);
        out[x] = static_cast<double>((w & 0xFFFFFF) | (255 - (w >> 24)) << 24);
    }
}

void rowtocbitsindexed(int32_t* out, const uint8_t* row, int64_t n, int bits, const uint32_t* rgb) {
    switch (bits) {
    case 8:
        for (int64_t x = 0; x < n; x++) out[x] = static_cast<int32_t>(rgb[row[x]]);
        return;
    case 4:
        for (int64_t x = 0; x < n; x++) out[x] = static_cast<int32_t>(rgb[x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4]);
        return;
    default:
        for (int64_t x = 0; x < n; x++) out[x] = static_cast<int32_t>(rgb[row[x >> 3] >> (7 - (x & 7)) & 1]);
        return;
    }
}

template <class T>
void indexrow4(uint8_t* out, const T* v, int64_t n, uint64_t rowbytes) {
    int64_t pairs = n / 2;
    for (int64_t i = 0; i < pairs; i++)
        out[i] = static_cast<uint8_t>((static_cast<uint32_t>(static_cast<int64_t>(v[2 * i])) & 15) << 4 |
                                      (static_cast<uint32_t>(static_cast<int64_t>(v[2 * i + 1])) & 15));
    uint64_t done = static_cast<uint64_t>(pairs);
    if (n & 1) out[done++] = static_cast<uint8_t>((static_cast<uint32_t>(static_cast<int64_t>(v[n - 1])) & 15) << 4);
    std::memset(out + done, 0, rowbytes - done);
}

template <class T>
void indexrow8(uint8_t* out, const T* v, int64_t n, uint64_t rowbytes) {
    for (int64_t x = 0; x < n; x++) out[x] = static_cast<uint8_t>(static_cast<int64_t>(v[x]));
    std::memset(out + n, 0, rowbytes - static_cast<uint64_t>(n));
}

template <class T>
void indexrow32(uint8_t* out, const T* v, int64_t n) {
    for (int64_t x = 0; x < n; x++) {
        uint32_t w = cbitsword(v[x]);
        std::memcpy(out + 4 * x, &w, 4);
    }
}

void bitrow(uint8_t* out, const uint8_t* src, uint64_t from, int64_t n, uint64_t rowbytes) {
    if (n <= 0) {
        std::memset(out, 0, rowbytes);
        return;
    }
    // The padding after the bits is at most three bytes: one 4-byte store of
    // zeros at the row's end comes first, and the bits then overwrite its front.
    const uint32_t zero = 0;
    std::memcpy(out + rowbytes - 4, &zero, 4);
    uint64_t whole = static_cast<uint64_t>(n) / 8;
    int sh = static_cast<int>(from & 7);
    const uint8_t* s = src + from / 8;
    if (sh == 0) {
        std::memcpy(out, s, whole);
    } else {
        for (uint64_t i = 0; i < whole; i++) out[i] = static_cast<uint8_t>(s[i] << sh | s[i + 1] >> (8 - sh));
    }
    if (int rest = static_cast<int>(n & 7)) {
        // The last bits may lie in one or two source bytes; read only those.
        uint64_t at = from + whole * 8;
        uint32_t v = src[at / 8] << 8;
        if ((at & 7) + rest > 8) v |= src[at / 8 + 1];
        v = v << (at & 7) >> 8;
        out[whole] = static_cast<uint8_t>(v & (0xFF00u >> rest));
    }
}

void bitrowput(uint8_t* dst, uint64_t at, const uint8_t* src, int64_t n) {
    if (n <= 0) return;
    uint8_t* d = dst + at / 8;
    int sh = static_cast<int>(at & 7);
    uint64_t bytes = (static_cast<uint64_t>(n) + 7) / 8;
    if (sh == 0) {
        std::memcpy(d, src, bytes);
        return;
    }
    // Each source byte straddles two destination bytes.
    d[0] = static_cast<uint8_t>((d[0] & (0xFF00 >> sh)) | src[0] >> sh);
    uint64_t last = (static_cast<uint64_t>(sh) + static_cast<uint64_t>(n) - 1) / 8;
    for (uint64_t i = 1; i <= last; i++) {
        uint32_t hi = src[i - 1] << (8 - sh);
        uint32_t lo = i < bytes ? src[i] >> sh : 0;
        d[i] = static_cast<uint8_t>(hi | lo);
    }
}

template <class T>
void rowindexes(T* out, const uint8_t* row, int64_t n, int bits) {
    if (bits == 8) {
        for (int64_t x = 0; x < n; x++) out[x] = static_cast<T>(row[x]);
    } else {
        for (int64_t x = 0; x < n; x++) out[x] = static_cast<T>(x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4);
    }
}

#define DIB_ELEMENTS(X) X(int8_t) X(int16_t) X(int32_t) X(int64_t) X(double)
#define DIB_INST(T)                                                              \
    template void cbitsrow<T>(uint8_t*, const T*, int64_t, bool);                \
    template void indexrow4<T>(uint8_t*, const T*, int64_t, uint64_t);           \
    template void indexrow8<T>(uint8_t*, const T*, int64_t, uint64_t);           \
    template void indexrow32<T>(uint8_t*, const T*, int64_t);
DIB_ELEMENTS(DIB_INST)
template void rowindexes<int8_t>(int8_t*, const uint8_t*, int64_t, int);
template void rowindexes<int16_t>(int16_t*, const uint8_t*, int64_t, int);
