#include "guiobj/colorlist.h"

#include <cstring>

#include "guiobj/guiprops.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "state/aplerror.h"

namespace {

// The palette's rows and columns travel in 16 bits each.
constexpr int32_t MOSTLINES = 32767;
constexpr int32_t PALETTECOLUMNS = 4;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// Colour i of a checked table: its triple read as an RGB word.
uint32_t readcolour(W* item) {
    Reader r;
    ropen(&r, item, ET_INT32);
    uint32_t c = 0;
    for (int k = 0; k < 3; k++) {
        rnext(&r);
        c |= uint32_t(r.c.value.i32) << (8 * k);
    }
    return c;
}

void checkcolour(W item) {
    if (!isref(item)) APLERR(ERR_DOMAIN);
    W* p = P(item);
    if (pkind(p) != PK_SIMPLE || (typeinfo[ptype(p)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(p) != 1) APLERR(ERR_RANK);
    if (pocketcount(p) != 3) APLERR(ERR_LENGTH);
    Reader r;
    ropen(&r, p, ET_INT32);
    for (int k = 0; k < 3; k++) {
        rnext(&r);
        if (r.c.value.i32 < 0 || r.c.value.i32 > 255) APLERR(ERR_DOMAIN);
    }
}

}  // namespace

ColorTable colorlist_shape(W* v) {
    ColorTable t{int32_t(pocketcount(v)), 0, 0};
    if (t.count && prank(v) == 2) {
        t.rows = int32_t(pshape(v)[0]);
        t.columns = int32_t(pshape(v)[1]);
    }
    return t;
}

ColorTable colorlist_check(W* v, bool custom) {
    ColorTable t = colorlist_shape(v);
    if (t.count == 0) return t;
    uint32_t rank = prank(v);
    if (rank != 1 && (custom || rank != 2)) APLERR(ERR_RANK);
    if (pkind(v) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (custom && t.count > COLORLIST_MOSTCUSTOM) APLERR(ERR_LENGTH);
    int32_t rows, columns;
    colorlist_grid(t, &rows, &columns);
    if (rows > MOSTLINES || columns > MOSTLINES) APLERR(ERR_LIMIT);
    for (int32_t i = 0; i < t.count; i++) checkcolour(itemsof(v)[i]);
    return t;
}

void colorlist_read(W* v, uint32_t* out) {
    UW n = pocketcount(v);
    for (UW i = 0; i < n; i++) out[i] = readcolour(P(itemsof(v)[i]));
}

void colorlist_grid(const ColorTable& t, int32_t* rows, int32_t* columns) {
    if (t.rows > 0 && t.columns > 0) {
        *rows = t.rows;
        *columns = t.columns;
        return;
    }
    *columns = PALETTECOLUMNS;
    *rows = int32_t((int64_t(t.count) + PALETTECOLUMNS - 1) / PALETTECOLUMNS);
}

W colorlist_get(int32_t n, bool custom) {
    int32_t rows = 0, columns = 0;
    int32_t count = guisvc.colourtable ? guisvc.colourtable(n, custom, nullptr, &rows, &columns) : 0;
    if (count <= 0) {
        // no table: an empty matrix of colours
        ProtectedLocal proto;
        W* black = getarray(ET_INT8, 1, 3);
        std::memset(pdata(black), 0, 3);
        protpush(&proto, A(black));
        W* z = getmatrix(ET_NESTED, 0, 0);
        itemsof(z)[0] = proto.pocket;
        proto.pocket = 0;
        protdrop(&proto);
        return A(z);
    }
    ProtectedLocal words;
    protpush(&words, A(getarray(ET_INT32, 1, UW(count))));
    guisvc.colourtable(n, custom, static_cast<uint32_t*>(pdata(P(words.pocket))), &rows, &columns);
    bool filled = rows > 0 && columns > 0 && int64_t(rows) * columns == count;
    W fresh = A(filled ? getmatrix(ET_NESTED, UW(rows), UW(columns)) : getarray(ET_NESTED, 1, UW(count)));
    W v = itemfill(fresh, UW(count), [&](UW i) { return gui_rgbvalue(static_cast<uint32_t*>(pdata(P(words.pocket)))[i]); });
    protdrop(&words);
    return v;
}
