// PNG and GIF framing written here; the PNG pixel data goes through zlib.
#include "graphics/pngapl.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

// A growing malloc'd byte buffer; ok turns false at the first shortage.
struct Out {
    uint8_t* p = nullptr;
    size_t n = 0, cap = 0;
    bool ok = true;
};

bool reserve(Out& o, size_t more) {
    if (!o.ok) return false;
    if (o.n + more <= o.cap) return true;
    size_t cap = o.cap ? o.cap : 4096;
    while (cap < o.n + more) cap *= 2;
    auto* q = static_cast<uint8_t*>(std::realloc(o.p, cap));
    if (!q) {
        o.ok = false;
        return false;
    }
    o.p = q;
    o.cap = cap;
    return true;
}

void put(Out& o, const void* b, size_t k) {
    if (!reserve(o, k)) return;
    std::memcpy(o.p + o.n, b, k);
    o.n += k;
}
void put8(Out& o, uint8_t b) { put(o, &b, 1); }
void putbe32(Out& o, uint32_t v) {
    uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    put(o, b, 4);
}
void putle16(Out& o, uint32_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(o, b, 2);
}

bool finish(Out& o, EncodedBytes* out) {
    if (!o.ok) {
        std::free(o.p);
        return false;
    }
    out->bytes = o.p;
    out->count = o.n;
    return true;
}

bool sideok(const PixelImage& img) {
    return img.width > 0 && img.height > 0 && img.width <= IMG_MAXSIDE && img.height <= IMG_MAXSIDE;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// ---- PNG ----

constexpr uint8_t pngsig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr size_t IDATMAX = 65536;

void chunk(Out& o, const char* type, const uint8_t* data, size_t len) {
    putbe32(o, uint32_t(len));
    put(o, type, 4);
    if (len) put(o, data, len);
    uLong c = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (len) c = crc32(c, data, uInt(len));
    putbe32(o, uint32_t(c));
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row cur (rowlen bytes, bpp per pixel) under filter f against the row
// above it (zeros for the first) into dst; the sum of its bytes taken as
// signed, which the encoder keeps smallest.
uint64_t filterrow(int f, const uint8_t* cur, const uint8_t* prev, size_t rowlen, int bpp, uint8_t* dst) {
    uint64_t sum = 0;
    for (size_t i = 0; i < rowlen; i++) {
        int a = i >= size_t(bpp) ? cur[i - bpp] : 0, b = prev[i], c = i >= size_t(bpp) ? prev[i - bpp] : 0;
        int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
        uint8_t v = uint8_t(cur[i] - pred);
        dst[i] = v;
        sum += v < 128 ? v : 256 - v;
    }
    return sum;
}

// The sample bytes of row y (top first) of the image.
void rowbytes(const PixelImage& img, int32_t y, int bpp, uint8_t* row) {
    const uint32_t* px = img.pixels + size_t(y) * size_t(img.width);
    for (int32_t x = 0; x < img.width; x++, row += bpp) {
        uint32_t v = px[x];
        row[0] = uint8_t(v >> 16);
        row[1] = uint8_t(v >> 8);
        row[2] = uint8_t(v);
        if (bpp == 4) row[3] = uint8_t(v >> 24);
    }
}

// Write out what deflate has made as IDAT chunks.
void flushidat(Out& o, z_stream& z, uint8_t* buf) {
    size_t k = IDATMAX - z.avail_out;
    if (k) chunk(o, "IDAT", buf, k);
    z.next_out = buf;
    z.avail_out = uInt(IDATMAX);
}

}  // namespace

bool png_signature(const uint8_t* bytes, size_t count) {
    return count >= 8 && std::memcmp(bytes, pngsig, 8) == 0;
}

bool png_encode(const PixelImage& img, EncodedBytes* out) {
    if (!sideok(img)) return false;
    int bpp = img.alpha ? 4 : 3;
    size_t rowlen = size_t(img.width) * size_t(bpp);
    // one block: the row above, this row, the five filtered candidates, the deflate output
    auto* work = static_cast<uint8_t*>(std::calloc(1, 2 * rowlen + 5 * (rowlen + 1) + IDATMAX));
    if (!work) return false;
    uint8_t *prev = work, *cur = prev + rowlen, *cand = cur + rowlen, *zbuf = cand + 5 * (rowlen + 1);
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) {
        std::free(work);
        return false;
    }
    Out o;
    put(o, pngsig, 8);
    uint8_t ihdr[13];
    for (int i = 0; i < 4; i++) {
        ihdr[i] = uint8_t(uint32_t(img.width) >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(uint32_t(img.height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;
    ihdr[9] = img.alpha ? 6 : 2;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk(o, "IHDR", ihdr, 13);
    z.next_out = zbuf;
    z.avail_out = uInt(IDATMAX);
    bool zok = true;
    for (int32_t y = 0; y < img.height && zok && o.ok; y++) {
        rowbytes(img, y, bpp, cur);
        int best = 0;
        uint64_t bestsum = UINT64_MAX;
        for (int f = 0; f < 5; f++) {
            uint8_t* c = cand + size_t(f) * (rowlen + 1);
            c[0] = uint8_t(f);
            uint64_t s = filterrow(f, cur, prev, rowlen, bpp, c + 1);
            if (s < bestsum) bestsum = s, best = f;
        }
        z.next_in = cand + size_t(best) * (rowlen + 1);
        z.avail_in = uInt(rowlen + 1);
        while (z.avail_in && zok) {
            zok = deflate(&z, Z_NO_FLUSH) == Z_OK;
            if (!z.avail_out) flushidat(o, z, zbuf);
        }
        std::memcpy(prev, cur, rowlen);
    }
    int rc = Z_OK;
    while (zok && o.ok && rc == Z_OK) {
        rc = deflate(&z, Z_FINISH);
        zok = rc == Z_OK || rc == Z_STREAM_END;
        if (zok) flushidat(o, z, zbuf);
    }
    deflateEnd(&z);
    std::free(work);
    chunk(o, "IEND", nullptr, 0);
    if (!zok) o.ok = false;
    return finish(o, out);
}

namespace {

constexpr int64_t DECODEMAXPIXELS = int64_t(1) << 26;

struct PngHeader {
    uint32_t width, height;
    int depth, colour, channels;
};

bool headerok(const uint8_t* d, PngHeader* h) {
    h->width = be32(d);
    h->height = be32(d + 4);
    h->depth = d[8];
    h->colour = d[9];
    if (!h->width || !h->height || h->width > 0x7FFFFFFFu || h->height > 0x7FFFFFFFu) return false;
    if (int64_t(h->width) * int64_t(h->height) > DECODEMAXPIXELS) return false;
    if (d[10] || d[11] || d[12]) return false;   // deflate, adaptive filters, no interlace
    int dep = h->depth;
    switch (h->colour) {
    case 0: h->channels = 1; return dep == 1 || dep == 2 || dep == 4 || dep == 8 || dep == 16;
    case 3: h->channels = 1; return dep == 1 || dep == 2 || dep == 4 || dep == 8;
    case 2: h->channels = 3; return dep == 8 || dep == 16;
    case 4: h->channels = 2; return dep == 8 || dep == 16;
    case 6: h->channels = 4; return dep == 8 || dep == 16;
    default: return false;
    }
}

// Undo the filters in place: raw holds height rows of a filter byte and rowlen bytes.
bool unfilter(uint8_t* raw, size_t rowlen, uint32_t height, int bpp) {
    const uint8_t* prev = nullptr;
    for (uint32_t y = 0; y < height; y++) {
        uint8_t* row = raw + size_t(y) * (rowlen + 1);
        int f = row[0];
        if (f > 4) return false;
        uint8_t* r = row + 1;
        for (size_t i = 0; i < rowlen; i++) {
            int a = i >= size_t(bpp) ? r[i - bpp] : 0, b = prev ? prev[i] : 0;
            int c = prev && i >= size_t(bpp) ? prev[i - bpp] : 0;
            int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
            r[i] = uint8_t(r[i] + pred);
        }
        prev = r;
    }
    return true;
}

// Sample i of a row of samples of depth bits (16-bit samples whole).
uint32_t sample(const uint8_t* r, size_t i, int depth) {
    if (depth == 8) return r[i];
    if (depth == 16) return uint32_t(r[2 * i]) << 8 | r[2 * i + 1];
    size_t bit = i * size_t(depth);
    return (r[bit >> 3] >> (8 - depth - int(bit & 7))) & ((1u << depth) - 1);
}

struct Transparency {
    uint8_t alpha[256];   // by palette index
    uint32_t key[3];      // the grey or red, green, blue sample that is transparent
    bool keyed;
};

void topixels(const uint8_t* raw, size_t rowlen, const PngHeader& h, const uint32_t* palette,
              const Transparency& t, uint32_t* px) {
    int dep = h.depth;
    uint32_t maxv = (1u << dep) - 1;
    auto to8 = [&](uint32_t v) { return dep == 16 ? v >> 8 : dep == 8 ? v : v * 255 / maxv; };
    for (uint32_t y = 0; y < h.height; y++) {
        const uint8_t* r = raw + size_t(y) * (rowlen + 1) + 1;
        for (uint32_t x = 0; x < h.width; x++) {
            size_t s = size_t(x) * size_t(h.channels);
            uint32_t v;
            switch (h.colour) {
            case 0: {
                uint32_t g = sample(r, s, dep), g8 = to8(g);
                uint32_t a = t.keyed && g == t.key[0] ? 0 : 255;
                v = a << 24 | g8 << 16 | g8 << 8 | g8;
                break;
            }
            case 3: {
                uint32_t i = sample(r, s, dep);
                v = (palette[i] & 0xFFFFFF) | uint32_t(t.alpha[i]) << 24;
                break;
            }
            case 2: {
                uint32_t cr = sample(r, s, dep), cg = sample(r, s + 1, dep), cb = sample(r, s + 2, dep);
                uint32_t a = t.keyed && cr == t.key[0] && cg == t.key[1] && cb == t.key[2] ? 0 : 255;
                v = a << 24 | to8(cr) << 16 | to8(cg) << 8 | to8(cb);
                break;
            }
            case 4: {
                uint32_t g8 = to8(sample(r, s, dep));
                v = to8(sample(r, s + 1, dep)) << 24 | g8 << 16 | g8 << 8 | g8;
                break;
            }
            default:
                v = to8(sample(r, s + 3, dep)) << 24 | to8(sample(r, s, dep)) << 16 |
                    to8(sample(r, s + 1, dep)) << 8 | to8(sample(r, s + 2, dep));
            }
            *px++ = v;
        }
    }
}

}  // namespace

bool png_decode(const uint8_t* bytes, size_t count, DecodedImage* out) {
    if (!png_signature(bytes, count)) return false;
    PngHeader h{};
    uint32_t palette[256] = {};
    int npalette = 0;
    Transparency t{};
    std::memset(t.alpha, 255, sizeof t.alpha);
    bool hasalpha = false, seenidat = false, idatdone = false, ended = false;
    uint8_t* raw = nullptr;
    size_t rowlen = 0, rawlen = 0;
    z_stream z{};
    bool zopen = false, ok = true;
    size_t at = 8;
    while (ok && !ended) {
        if (count - at < 12) {
            ok = false;
            break;
        }
        uint32_t len = be32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        if (len > 0x7FFFFFFFu || count - at - 12 < len) {
            ok = false;
            break;
        }
        const uint8_t* d = type + 4;
        uLong c = crc32(crc32(0, type, 4), d, uInt(len));
        if (uint32_t(c) != be32(d + len)) {
            ok = false;
            break;
        }
        bool first = at == 8;
        at += 12 + size_t(len);
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) {
            ok = false;
        } else if (first) {
            ok = len == 13 && headerok(d, &h);
            if (!ok) break;
            int bits = h.channels * h.depth;
            rowlen = (size_t(h.width) * size_t(bits) + 7) / 8;
            rawlen = (rowlen + 1) * size_t(h.height);
            raw = static_cast<uint8_t*>(std::malloc(rawlen));
            ok = raw && inflateInit(&z) == Z_OK;
            zopen = ok;
            if (ok) {
                z.next_out = raw;
                z.avail_out = uInt(rawlen);
            }
            hasalpha = h.colour == 4 || h.colour == 6;
        } else if (!std::memcmp(type, "PLTE", 4)) {
            ok = !seenidat && !npalette && len % 3 == 0 && len && len <= 768 && h.colour != 0 && h.colour != 4;
            npalette = int(len / 3);
            for (int i = 0; ok && i < npalette; i++)
                palette[i] = uint32_t(d[3 * i]) << 16 | uint32_t(d[3 * i + 1]) << 8 | d[3 * i + 2];
        } else if (!std::memcmp(type, "tRNS", 4)) {
            if (h.colour == 3) {
                ok = len <= uint32_t(npalette);
                for (uint32_t i = 0; ok && i < len; i++) t.alpha[i] = d[i];
            } else if (h.colour == 0 || h.colour == 2) {
                int n = h.colour == 0 ? 1 : 3;
                ok = len == uint32_t(2 * n);
                for (int i = 0; ok && i < n; i++) t.key[i] = uint32_t(d[2 * i]) << 8 | d[2 * i + 1];
                t.keyed = ok;
            } else {
                ok = false;
            }
            hasalpha = ok;
        } else if (!std::memcmp(type, "IDAT", 4)) {
            // an empty chunk after the end of the data is harmless
            ok = (!idatdone || !len) && (h.colour != 3 || npalette);
            seenidat = true;
            z.next_in = const_cast<Bytef*>(d);
            z.avail_in = uInt(len);
            while (ok && z.avail_in) {
                int rc = inflate(&z, Z_NO_FLUSH);
                if (rc == Z_STREAM_END) {
                    idatdone = true;
                    ok = z.avail_out == 0 && z.avail_in == 0;
                } else {
                    // data beyond the image finds no room and makes no progress
                    ok = rc == Z_OK;
                }
            }
        } else if (!std::memcmp(type, "IEND", 4)) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            ok = false;   // a critical chunk this reader does not know
        }
    }
    if (zopen) inflateEnd(&z);
    ok = ok && idatdone && unfilter(raw, rowlen, h.height, (h.channels * h.depth + 7) / 8);
    uint32_t* px = nullptr;
    if (ok) {
        px = static_cast<uint32_t*>(std::malloc(size_t(h.width) * size_t(h.height) * 4));
        ok = px != nullptr;
    }
    if (ok) {
        // a palette index past the palette reads as opaque black
        topixels(raw, rowlen, h, palette, t, px);
        *out = DecodedImage{int32_t(h.width), int32_t(h.height), px, hasalpha};
    }
    std::free(raw);
    return ok;
}

// ---- GIF ----

namespace {

// The colours of an image as palette indices.
struct Indexed {
    uint8_t* index;
    uint32_t palette[256];
    int ncolours;      // entries used (the transparent one included)
    int transparent;   // its index, or -1
};

// The image's own colours when there are at most 256 of them: a small open
// hash from colour to index.
bool owncolours(const PixelImage& img, Indexed* ix) {
    constexpr int SLOTS = 1024;
    uint32_t keys[SLOTS];
    int16_t vals[SLOTS];
    std::memset(vals, -1, sizeof vals);
    size_t n = size_t(img.width) * size_t(img.height);
    for (size_t i = 0; i < n; i++) {
        uint32_t v = img.pixels[i];
        int idx;
        if (img.alpha && !(v >> 24)) {
            if (ix->transparent < 0) {
                if (ix->ncolours == 256) return false;
                ix->transparent = ix->ncolours;
                ix->palette[ix->ncolours++] = 0;
            }
            idx = ix->transparent;
        } else {
            uint32_t key = v & 0xFFFFFF;
            uint32_t s = (key * 2654435761u) >> 22;
            while (vals[s] >= 0 && keys[s] != key) s = (s + 1) & (SLOTS - 1);
            if (vals[s] < 0) {
                if (ix->ncolours == 256) return false;
                keys[s] = key;
                vals[s] = int16_t(ix->ncolours);
                ix->palette[ix->ncolours++] = key;
            }
            idx = vals[s];
        }
        ix->index[i] = uint8_t(idx);
    }
    return true;
}

// The 6×6×6 cube (index r×36 + g×6 + b), with index 216 transparent.
void cubecolours(const PixelImage& img, Indexed* ix) {
    for (int i = 0; i < 216; i++) {
        uint32_t r = uint32_t(i / 36) * 51, g = uint32_t(i / 6 % 6) * 51, b = uint32_t(i % 6) * 51;
        ix->palette[i] = r << 16 | g << 8 | b;
    }
    ix->ncolours = 216;
    ix->transparent = -1;
    size_t n = size_t(img.width) * size_t(img.height);
    auto level = [](uint32_t c) { return (c * 5 + 127) / 255; };
    for (size_t i = 0; i < n; i++) {
        uint32_t v = img.pixels[i];
        if (img.alpha && !(v >> 24)) {
            ix->transparent = 216;
            ix->index[i] = 216;
            continue;
        }
        ix->index[i] = uint8_t(level(v >> 16 & 255) * 36 + level(v >> 8 & 255) * 6 + level(v & 255));
    }
    if (ix->transparent >= 0) ix->palette[ix->ncolours++] = 0;
}

// LZW codes packed from the low bit, in sub-blocks of at most 255 bytes.
struct CodeWriter {
    Out* o;
    uint32_t acc = 0;
    int nbits = 0;
    uint8_t block[255];
    int nblock = 0;

    void byte(uint8_t b) {
        block[nblock++] = b;
        if (nblock == 255) flushblock();
    }
    void flushblock() {
        if (!nblock) return;
        put8(*o, uint8_t(nblock));
        put(*o, block, size_t(nblock));
        nblock = 0;
    }
    void code(uint32_t c, int size) {
        acc |= c << nbits;
        nbits += size;
        while (nbits >= 8) {
            byte(uint8_t(acc));
            acc >>= 8;
            nbits -= 8;
        }
    }
    void end() {
        if (nbits) byte(uint8_t(acc));
        flushblock();
        put8(*o, 0);
    }
};

void lzw(Out& o, const uint8_t* index, size_t n, int mincode) {
    constexpr int HASH = 5003, MAXCODE = 4096;
    int32_t hkey[HASH];   // prefix << 8 | byte, or -1
    int16_t hcode[HASH];
    const uint32_t clear = 1u << mincode, eoi = clear + 1;
    CodeWriter w{&o};
    int size = mincode + 1;
    uint32_t next = eoi + 1;
    auto reset = [&] {
        std::memset(hkey, -1, sizeof hkey);
        size = mincode + 1;
        next = eoi + 1;
    };
    reset();
    w.code(clear, size);
    uint32_t prefix = index[0];
    for (size_t i = 1; i < n; i++) {
        uint8_t b = index[i];
        int32_t key = int32_t(prefix << 8 | b);
        int s = int((uint32_t(b) << 4 ^ prefix) % HASH);
        while (hkey[s] >= 0 && hkey[s] != key) s = s + 1 == HASH ? 0 : s + 1;
        if (hkey[s] == key) {
            prefix = uint32_t(hcode[s]);
            continue;
        }
        w.code(prefix, size);
        if (next < MAXCODE) {
            hkey[s] = key;
            hcode[s] = int16_t(next++);
            // the reader widens its codes one entry later than this table grows
            if (next > (1u << size) && size < 12) size++;
        } else {
            w.code(clear, size);
            reset();
        }
        prefix = b;
    }
    w.code(prefix, size);
    w.code(eoi, size);
    w.end();
}

}  // namespace

bool gif_encode(const PixelImage& img, EncodedBytes* out) {
    if (!sideok(img)) return false;
    size_t n = size_t(img.width) * size_t(img.height);
    Indexed ix{};
    ix.transparent = -1;
    ix.index = static_cast<uint8_t*>(std::malloc(n));
    if (!ix.index) return false;
    if (!owncolours(img, &ix)) cubecolours(img, &ix);
    int bits = 1;
    while ((1 << bits) < ix.ncolours) bits++;
    Out o;
    put(o, "GIF89a", 6);
    putle16(o, uint32_t(img.width));
    putle16(o, uint32_t(img.height));
    put8(o, uint8_t(0x80 | (bits - 1) << 4 | (bits - 1)));   // global table of 2^bits entries
    put8(o, 0);
    put8(o, 0);
    for (int i = 0; i < (1 << bits); i++) {
        uint32_t c = i < ix.ncolours ? ix.palette[i] : 0;
        uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        put(o, rgb, 3);
    }
    if (ix.transparent >= 0) {
        uint8_t gce[8] = {0x21, 0xF9, 4, 1, 0, 0, uint8_t(ix.transparent), 0};
        put(o, gce, 8);
    }
    put8(o, 0x2C);
    putle16(o, 0);
    putle16(o, 0);
    putle16(o, uint32_t(img.width));
    putle16(o, uint32_t(img.height));
    put8(o, 0);
    int mincode = bits < 2 ? 2 : bits;
    put8(o, uint8_t(mincode));
    lzw(o, ix.index, n, mincode);
    put8(o, 0x3B);
    std::free(ix.index);
    return finish(o, out);
}
