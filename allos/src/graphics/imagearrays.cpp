// Image arrays to and from packed DIBs.
#include "graphics/imagearrays.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "state/stack.h"
#include "state/aplerror.h"

namespace {

W* slotarray(int slot) {
    W v = reg(slot).pocket;
    return isref(v) && isarray(P(v)) ? P(v) : nullptr;
}

// A present array: anything but nothing, 0 and an empty value.
W* given(int slot) {
    W* p = slotarray(slot);
    return p && pocketcount(p) ? p : nullptr;
}

// The array in slot as a simple numeric matrix narrowed as far as its type
// allows: DOMAIN ERROR for anything else.
W* numericmatrix(int slot) {
    W* p = slotarray(slot);
    if (!p || pkind(p) != PK_SIMPLE || prank(p) != 2) APLERR(ERR_DOMAIN);
    squeeze_array(p);
    switch (ptype(p)) {
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: case ET_INT64: case ET_FLOAT: return p;
    default: APLERR(ERR_DOMAIN);
    }
}

void setresult(int slot, W* p) {
    slotrelease(&reg(slot).pocket);
    reg(slot) = {A(p), 0, 0};
}

// Run f on the typed data of non-boolean numeric matrix p.
template <class F>
void bytype(W* p, F f) {
    void* d = pdata(p);
    switch (ptype(p)) {
    case ET_INT8: f(static_cast<const int8_t*>(d)); return;
    case ET_INT16: f(static_cast<const int16_t*>(d)); return;
    case ET_INT32: f(static_cast<const int32_t*>(d)); return;
    case ET_INT64: f(static_cast<const int64_t*>(d)); return;
    default: f(static_cast<const double*>(d)); return;
    }
}

// The booleans of row r of a matrix of cols columns widened to bytes.
void boolrow(int8_t* out, const uint8_t* bits, uint64_t r, uint64_t cols) {
    uint64_t at = r * cols;
    for (uint64_t x = 0; x < cols; x++, at++) out[x] = static_cast<int8_t>(bits[at >> 3] >> (7 - (at & 7)) & 1);
}

// Room for header, a table of up to 256 entries and 4 spare bytes, and the rows.
DibBlock blockfor(uint64_t rows, uint64_t cols, int bits, uint32_t entries) {
    if (rows > INT32_MAX || cols > INT32_MAX) return nullptr;
    uint64_t bytes = DIB_HEADERSIZE + 4 * uint64_t{entries} + 4 + dibrowbytes(int64_t(cols), bits) * rows;
    if (bytes > SIZE_MAX / 2) return nullptr;
    return dibnew(static_cast<size_t>(bytes), int32_t(cols), int32_t(rows), 1, bits);
}

// The table of a new block from CMap (null: black and white).
void filltable(DibHeader* h, uint32_t entries, W* cmap) {
    uint8_t* t = dibtable(h);
    if (!cmap) {
        if (entries >= 2) std::memset(t + 4, 255, 3);
        return;
    }
    UW rows = prank(cmap) == 2 ? pshape(cmap)[0] : 0, cols = prank(cmap) == 2 ? pshape(cmap)[1] : 0;
    UW n = rows < entries ? rows : entries;
    for (UW i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++) {
            int32_t v = c < int(cols) ? pock_intat(cmap, i * cols + UW(c), 0) : 0;
            t[4 * i + 2 - c] = static_cast<uint8_t>(v);
        }
    }
}

}  // namespace

DibBlock bitstodib(int count) {
    if (count != 0 && count != 2 && count != 16 && count != 256) APLERR(ERR_DOMAIN);
    W* bits = numericmatrix(IA_FIRST);
    W* cmap = given(IA_SECOND);
    if (cmap && (pkind(cmap) != PK_SIMPLE || prank(cmap) != 2 || !(typeinfo[ptype(cmap)].flags & TF_NUMERIC)))
        APLERR(ERR_DOMAIN);
    bool boolean = ptype(bits) == ET_BOOL;
    int depth = count == 0 ? 32 : count == 2 && boolean ? 1 : count == 256 ? 8 : 4;
    uint32_t entries = depth == 32 ? 0 : 1u << depth;
    UW rows = pshape(bits)[0], cols = pshape(bits)[1];
    DibBlock b = blockfor(rows, cols, depth, entries);
    if (!b) return nullptr;
    DibHeader* h = diblock(b);
    uint8_t* out = dibbits(h);
    uint64_t rb = dibrowbytes(int64_t(cols), depth);
    const uint8_t* data = static_cast<const uint8_t*>(pdata(bits));
    // The last row of Bits is the block's first.
    if (depth == 1) {
        for (UW y = 0; y < rows; y++) bitrow(out + rb * y, data, (rows - 1 - y) * cols, int64_t(cols), rb);
    } else if (boolean) {
        auto* wide = static_cast<int8_t*>(std::malloc(cols ? cols : 1));
        if (!wide) {
            dibunlock(b);
            dibfree(b);
            return nullptr;
        }
        for (UW y = 0; y < rows; y++) {
            boolrow(wide, data, rows - 1 - y, cols);
            uint8_t* o = out + rb * y;
            if (depth == 4) indexrow4(o, wide, int64_t(cols), rb);
            else if (depth == 8) indexrow8(o, wide, int64_t(cols), rb);
            else indexrow32(o, wide, int64_t(cols));
        }
        std::free(wide);
    } else {
        bytype(bits, [&](auto* v) {
            for (UW y = 0; y < rows; y++) {
                auto* row = v + (rows - 1 - y) * cols;
                uint8_t* o = out + rb * y;
                if (depth == 4) indexrow4(o, row, int64_t(cols), rb);
                else if (depth == 8) indexrow8(o, row, int64_t(cols), rb);
                else indexrow32(o, row, int64_t(cols));
            }
        });
    }
    if (entries) filltable(h, entries, cmap);
    dibunlock(b);
    return b;
}

int bitscolourcount() {
    if (W* cmap = given(IA_SECOND)) {
        UW r = prank(cmap) == 2 ? pshape(cmap)[0] : pocketcount(cmap);
        return r <= 2 ? 2 : r <= 16 ? 16 : r > INT32_MAX ? INT32_MAX : int(r);
    }
    W* bits = slotarray(IA_FIRST);
    if (!bits || !pocketcount(bits)) return 2;
    int64_t top = 0;
    for (UW i = 0, n = pocketcount(bits); i < n; i++) {
        int64_t v = pock_intat(bits, i, 0);
        if (v > 15) return 256;
        if (v > top) top = v;
    }
    return top < 2 ? 2 : 16;
}

DibBlock cbitstodib(bool alpha) {
    W* cb = slotarray(IA_FIRST);
    if (!cb || pkind(cb) != PK_SIMPLE || prank(cb) != 2) APLERR(ERR_DOMAIN);
    squeeze_array(cb);
    uint32_t t = ptype(cb);
    if (t != ET_BOOL && t != ET_INT8 && t != ET_INT16 && t != ET_INT32 && t != ET_FLOAT) APLERR(ERR_DOMAIN);
    int depth = alpha ? 32 : 24;
    UW rows = pshape(cb)[0], cols = pshape(cb)[1];
    DibBlock b = blockfor(rows, cols, depth, 0);
    if (!b) APLERR(ERR_LIMIT);
    DibHeader* h = diblock(b);
    uint8_t* out = dibbits(h);
    uint64_t rb = dibrowbytes(int64_t(cols), depth);
    if (t == ET_BOOL) {
        auto* wide = static_cast<int8_t*>(std::malloc(cols ? cols : 1));
        if (!wide) {
            dibunlock(b);
            dibfree(b);
            APLERR(ERR_LIMIT);
        }
        for (UW y = 0; y < rows; y++) {
            boolrow(wide, static_cast<const uint8_t*>(pdata(cb)), rows - 1 - y, cols);
            cbitsrow(out + rb * y, wide, int64_t(cols), alpha);
        }
        std::free(wide);
    } else {
        bytype(cb, [&](auto* v) {
            for (UW y = 0; y < rows; y++) cbitsrow(out + rb * y, v + (rows - 1 - y) * cols, int64_t(cols), alpha);
        });
    }
    // Rows are padded to their length with zeros, as the block came zeroed.
    dibunlock(b);
    return b;
}

DibBlock masktobits() {
    W* m = given(IA_FIRST);
    if (!m) return dibmemory.alloc(65536);
    if (pkind(m) != PK_SIMPLE || prank(m) != 2) APLERR(ERR_DOMAIN);
    squeeze_array(m);
    if (ptype(m) != ET_BOOL) APLERR(ERR_DOMAIN);
    UW rows = pshape(m)[0], cols = pshape(m)[1];
    uint64_t rb = dibrowbytes(int64_t(cols), 1);
    if (rows > INT32_MAX || cols > INT32_MAX || rb * rows > SIZE_MAX / 2) return nullptr;
    uint64_t bytes = rb * rows;
    DibBlock b = dibmemory.alloc(static_cast<size_t>(bytes ? bytes : 1));
    if (!b) return nullptr;
    auto* out = static_cast<uint8_t*>(dibmemory.lock(b));
    const auto* data = static_cast<const uint8_t*>(pdata(m));
    for (UW y = 0; y < rows; y++) bitrow(out + rb * y, data, (rows - 1 - y) * cols, int64_t(cols), rb);
    dibunlock(b);
    return b;
}

bool dibtocbits(const DibHeader* h) {
    int bits = h->bitcount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    UW rows = UW(h->height), cols = UW(h->width);
    bool floats = bits == 32 && h->compression != DIB_BITFIELDS;
    W* r = getmatrix(floats ? ET_FLOAT : ET_INT32, rows, cols);
    const uint8_t* px = dibbits(h);
    uint64_t rb = dibrowbytes(h->width, bits);
    uint32_t rgb[256] = {};
    if (bits <= 8) dibrgbtable(h, rgb);
    DibMasks masks = dibmasks(h);
    for (UW y = 0; y < rows; y++) {
        const uint8_t* row = px + rb * (rows - 1 - y);
        if (floats) {
            rowtocbits32(static_cast<double*>(pdata(r)) + y * cols, row, int64_t(cols));
            continue;
        }
        int32_t* o = static_cast<int32_t*>(pdata(r)) + y * cols;
        if (bits <= 8) rowtocbitsindexed(o, row, int64_t(cols), bits, rgb);
        else if (bits == 24 && h->compression != DIB_BITFIELDS) rowtocbits24(o, row, int64_t(cols));
        else rowtocbitsmasked(o, row, int64_t(cols), bits / 8, masks);
    }
    if (bits == 32 && !floats) {
        // Bit-field 32-bit pixels: the masked channels only, as floats.
        setresult(REG_RESULT, r);
        W* f = getmatrix(ET_FLOAT, rows, cols);
        r = P(reg(REG_RESULT).pocket);
        for (UW i = 0; i < rows * cols; i++) static_cast<double*>(pdata(f))[i] = static_cast<int32_t*>(pdata(r))[i];
        r = f;
    }
    setresult(REG_RESULT, r);
    return true;
}

bool dibbitstoarray(int32_t width, int32_t height, int bits, const uint8_t* rows, bool topdown) {
    if (bits != 1 && bits != 4 && bits != 8) return false;
    UW h = UW(height < 0 ? 0 : height), w = UW(width < 0 ? 0 : width);
    W* r = getmatrix(bits == 1 ? ET_BOOL : bits == 4 ? ET_INT8 : ET_INT16, h, w);
    if (bits == 1) std::memset(pdata(r), 0, (h * w + 7) / 8);
    uint64_t rb = dibrowbytes(int64_t(w), bits);
    for (UW y = 0; y < h; y++) {
        const uint8_t* row = rows + rb * (topdown ? y : h - 1 - y);
        if (bits == 1) bitrowput(static_cast<uint8_t*>(pdata(r)), y * w, row, int64_t(w));
        else if (bits == 4) rowindexes(static_cast<int8_t*>(pdata(r)) + y * w, row, int64_t(w), 4);
        else rowindexes(static_cast<int16_t*>(pdata(r)) + y * w, row, int64_t(w), 8);
    }
    // Bits that rows carried past their width stay out of the array.
    if (bits == 1 && (h * w) % 8) static_cast<uint8_t*>(pdata(r))[h * w / 8] &= static_cast<uint8_t>(0xFF00 >> (h * w % 8));
    setresult(REG_RESULT, r);
    return true;
}

void dibcmap(const DibHeader* h) {
    uint32_t n = dibcolourcount(h);
    W* r = getmatrix(ET_INT16, n, 3);
    const uint8_t* t = dibtable(h);
    auto* o = static_cast<int16_t*>(pdata(r));
    for (uint32_t i = 0; i < n; i++) {
        o[3 * i] = t[4 * i + 2];
        o[3 * i + 1] = t[4 * i + 1];
        o[3 * i + 2] = t[4 * i];
    }
    setresult(REG_RESULT, r);
}

int dibtobits(const DibHeader* h, bool withcmap) {
    int bits = h->bitcount;
    int count = bits < 2 ? 2 : bits == 2 ? 4 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (dibbitstoarray(h->width, h->height, bits <= 1 ? 1 : bits, dibbits(h), false)) {
        setresult(IA_FIRST, P(reg(REG_RESULT).pocket));
        reg(REG_RESULT) = {0, 0, 0};
        if (withcmap) {
            dibcmap(h);
            setresult(IA_SECOND, P(reg(REG_RESULT).pocket));
            reg(REG_RESULT) = {0, 0, 0};
        }
    }
    return count;
}

void pairresult() {
    W a = reg(IA_FIRST).pocket, b = reg(IA_SECOND).pocket;
    if (isref(a) && isref(b)) {
        W* v = getarray(ET_NESTED, 1, 2);
        pshape(v)[0] = 2;
        W* items = static_cast<W*>(pdata(v));
        items[0] = reg(IA_FIRST).pocket;
        items[1] = reg(IA_SECOND).pocket;
        reg(IA_FIRST) = {0, 0, 0};
        reg(IA_SECOND) = {0, 0, 0};
        setresult(REG_RESULT, v);
        return;
    }
    int from = isref(a) ? IA_FIRST : IA_SECOND;
    if (!isref(reg(from).pocket)) return;
    setresult(REG_RESULT, P(reg(from).pocket));
    reg(from) = {0, 0, 0};
}

// ---- a Bitmap object's arrays ----------------------------------------------------------------------

namespace {

// A Bitmap's image locked while arrays are made of it, unlocked also when
// making them signals WS FULL.
struct ImageLock {
    DibBlock b;
    ErrorCleanup undo;
};
void unlockblock(void* b) { dibunlock(static_cast<DibBlock>(b)); }
const DibHeader* lockimage(ImageLock* l, DibBlock b) {
    l->b = b;
    errclean_push(&l->undo, unlockblock, b);
    return diblock(b);
}
void unlockimage(ImageLock* l) {
    errclean_pop(&l->undo);
    dibunlock(l->b);
}

}  // namespace

void (*bitmap_refreshhook)(int32_t n) = nullptr;
void (*bitmap_resizehook)(int32_t n, float height, float width) = nullptr;
void (*bitmapbytes_hook)() = nullptr;
void (*imagefileio_hook)(int32_t n, bool write) = nullptr;

int depthmarkcount(int32_t mark) {
    return mark < 0 ? 0 : mark <= 1 ? 2 : mark <= 15 ? 16 : mark <= 255 ? 256 : 0;
}

int32_t depthmarkof(int bits) { return bits <= 1 ? 1 : bits == 4 ? 15 : bits == 8 ? 255 : -1; }

void imagearray_check(W* v, int prop) {
    if (!isarray(v) || !pocketcount(v)) return;
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC) || ptype(v) == ET_CMPX) APLERR(ERR_DOMAIN);
    if (prank(v) != 2) APLERR(ERR_RANK);
    if (prop == GP_CMAP && pshape(v)[1] != 3) APLERR(ERR_LENGTH);
}

void bitmap_keepbits(int32_t n) {
    W* o = guiobj_at(n);
    for (int w : {BMW_BITS, BMW_CMAP, BMW_CBITS})
        if (isref(o[w])) _relpref(&o[w]);
    auto dib = recget<DibBlock>(guirec_of(o), BR_DIB);
    if (!guirec_of(o)[BR_KEEPBITS] || !dib) return;
    si_pushregs(1, 3);
    ImageLock lock;
    const DibHeader* h = lockimage(&lock, dib);
    if (h->bitcount > 8) {
        if (dibtocbits(h)) {
            guiobj_at(n)[BMW_CBITS] = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {0, 0, 0};
        }
    } else {
        int count = dibtobits(h, true);
        recset<int32_t>(guirec(n), BR_DEPTHMARK, count - 1);
        o = guiobj_at(n);
        o[BMW_BITS] = reg(IA_FIRST).pocket;
        o[BMW_CMAP] = reg(IA_SECOND).pocket;
        reg(IA_FIRST) = {0, 0, 0};
        reg(IA_SECOND) = {0, 0, 0};
    }
    unlockimage(&lock);
    si_popregs(1, 3);
}

void bitmap_derivemissing(int32_t n) {
    W* o = guiobj_at(n);
    auto dib = recget<DibBlock>(guirec_of(o), BR_DIB);
    bool bits = isref(o[BMW_BITS]), cmap = isref(o[BMW_CMAP]);
    if (!dib || isref(o[BMW_CBITS]) || bits == cmap) return;
    si_pushregs(1, 3);
    ImageLock lock;
    const DibHeader* h = lockimage(&lock, dib);
    if (h->bitcount <= 8) {
        dibtobits(h, true);
        o = guiobj_at(n);
        int from = bits ? IA_SECOND : IA_FIRST;
        o[bits ? BMW_CMAP : BMW_BITS] = reg(from).pocket;
        reg(from) = {0, 0, 0};
    }
    unlockimage(&lock);
    si_popregs(1, 3);
}

W bitmap_size(int32_t n) {
    int32_t w = 0, h = 0;
    dibsize(recget<DibBlock>(guirec(n), BR_DIB), &w, &h);
    W* z = getarray(ET_INT32, 1, 2);
    static_cast<int32_t*>(pdata(z))[0] = h;
    static_cast<int32_t*>(pdata(z))[1] = w;
    return A(z);
}

W bitmap_getarray(int32_t n, int prop) {
    W* o = guiobj_at(n);
    int word = imagearray_word(prop);
    if (isref(o[word])) return si_ref(o[word]);
    auto dib = recget<DibBlock>(guirec_of(o), BR_DIB);
    W got = 0;
    if (dib) {
        // The converters' slots may hold the caller's arguments.
        si_pushregs(1, 3);
        ImageLock lock;
        const DibHeader* h = lockimage(&lock, dib);
        if (prop == GP_CBITS) {
            if (dibtocbits(h)) got = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {0, 0, 0};
        } else if (dibtobits(h, true)) {
            int from = prop == GP_BITS ? IA_FIRST : IA_SECOND;
            got = reg(from).pocket;
            reg(from) = {0, 0, 0};
        }
        unlockimage(&lock);
        si_popregs(1, 3);
    }
    return got ? got : A(getmatrix(ET_BOOL, 0, 0));
}

// ---- an Icon's or Cursor's arrays ------------------------------------------------------------------

int (*iconarrays_hook)(int32_t n, int form) = nullptr;
void (*icon_refreshhook)(int32_t n) = nullptr;

bool isiconclass(int cls) { return cls == GC_ICON || cls == GC_CURSOR; }

int imagearray_word(int prop) {
    return prop == GP_BITS ? BMW_BITS : prop == GP_CMAP ? BMW_CMAP : prop == GP_MASK ? BMW_MASK : BMW_CBITS;
}

int imagearray_stageitem(int prop) {
    return prop == GP_BITS ? BMS_BITS : prop == GP_CMAP ? BMS_CMAP : prop == GP_MASK ? BMS_MASK : BMS_CBITS;
}

void cbits_foricon() {
    W v = reg(REG_RESULT).pocket;
    if (!isref(v) || ptype(P(v)) != ET_FLOAT) return;
    W* p = P(v);
    auto* d = static_cast<double*>(pdata(p));
    for (UW i = 0, k = pocketcount(p); i < k; i++) {
        auto px = static_cast<uint32_t>(d[i]);
        d[i] = double((255 - (px >> 24)) << 24 | (px & 0xFFFFFF));
    }
    squeeze_array(p);
}

namespace {

// The arrays of Icon or Cursor n's image in form into the converters'
// slots (pushed by the caller): the form left, or 0.
int iconarrays(int32_t n, int form) {
    if (!iconarrays_hook || !recget<void*>(guirec(n), BR_DIB)) return 0;
    return iconarrays_hook(n, form);
}

W takeslot(int slot) {
    W v = reg(slot).pocket;
    reg(slot) = {0, 0, 0};
    return v;
}

}  // namespace

W icon_getarray(int32_t n, int prop) {
    W* o = guiobj_at(n);
    W kept = o[imagearray_word(prop)];
    if (isref(kept)) return si_ref(kept);
    si_pushregs(1, 3);
    W got = 0;
    if (iconarrays(n, prop == GP_CBITS ? IAF_CBITS : IAF_BITS))
        got = takeslot(prop == GP_MASK ? REG_RESULT : prop == GP_CMAP ? IA_SECOND : IA_FIRST);
    si_popregs(1, 3);
    if (got || prop != GP_MASK) return got ? got : A(getmatrix(ET_BOOL, 0, 0));
    // no image: every pixel of the Bits it keeps shown
    W bits = guiobj_at(n)[BMW_BITS];
    bool shaped = isref(bits) && isarray(P(bits)) && prank(P(bits)) == 2;
    UW rows = shaped ? pshape(P(bits))[0] : 32, cols = shaped ? pshape(P(bits))[1] : 32;
    W* z = getmatrix(ET_BOOL, rows, cols);
    std::memset(pdata(z), 0, (rows * cols + 7) / 8);
    return A(z);
}

void icon_derivemissing(int32_t n) {
    W* o = guiobj_at(n);
    if (isref(o[BMW_BITS]) || isref(o[BMW_CBITS])) return;
    si_pushregs(1, 3);
    int form = iconarrays(n, IAF_KEPT);
    o = guiobj_at(n);
    const int slots[][2] = {{form == IAF_CBITS ? BMW_CBITS : BMW_BITS, IA_FIRST}, {BMW_CMAP, IA_SECOND}, {BMW_MASK, REG_RESULT}};
    for (const int* s : slots)
        if (form && !isref(o[s[0]])) o[s[0]] = takeslot(s[1]);
    si_popregs(1, 3);
}

void icon_droparrays(int32_t n) {
    W* o = guiobj_at(n);
    for (int w : {BMW_BITS, BMW_CMAP, BMW_CBITS, BMW_MASK})
        if (isref(o[w])) _relpref(&o[w]);
}

void icon_keepbits(int32_t n) {
    icon_droparrays(n);
    W* o = guiobj_at(n);
    if (!guirec_of(o)[BR_KEEPBITS]) return;
    si_pushregs(1, 3);
    int form = iconarrays(n, IAF_KEPT);
    if (form) {
        o = guiobj_at(n);
        o[form == IAF_CBITS ? BMW_CBITS : BMW_BITS] = takeslot(IA_FIRST);
        o[BMW_CMAP] = takeslot(IA_SECOND);
        o[BMW_MASK] = takeslot(REG_RESULT);
    }
    si_popregs(1, 3);
}
