// Picture places, Picture, BtnPix and Icon values, owner-drawn Buttons.
#include "graphics/picture.h"

#include <algorithm>

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

// One axis of a copy that is not scaled: the image's span [at, at + size)
// cut to [lo, hi); false when nothing is left.
bool cut(int64_t at, int32_t size, int32_t lo, int32_t hi, int32_t* dest, int32_t* len, int32_t* src) {
    int64_t a = std::max<int64_t>(at, lo), b = std::min<int64_t>(at + size, hi);
    if (a >= b) return false;
    *dest = int32_t(a), *len = int32_t(b - a), *src = int32_t(a - at);
    return true;
}

bool emit(int64_t x, int64_t y, int32_t w, int32_t h, PictureRect r, PictureSink sink, void* ctx) {
    PictureCopy c;
    if (!cut(x, w, r.left, r.right, &c.x, &c.w, &c.sx) || !cut(y, h, r.top, r.bottom, &c.y, &c.h, &c.sy)) return false;
    c.sw = c.w, c.sh = c.h;
    sink(c, ctx);
    return true;
}

// Where a centred span of size starts in [lo, hi): a larger one half its
// excess before lo, so that cutting it to the range cuts it evenly.
int64_t centred(int32_t lo, int32_t hi, int32_t size) {
    int64_t room = int64_t(hi) - lo;
    return size > room ? lo - (size - room) / 2 : lo + (room - size) / 2;
}

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isobjref(W v) { return isref(v) && pkind(P(v)) == PK_FRAME && isnsref(v); }
// A name (a character vector or scalar), or any empty simple value (no object).
bool isnameorempty(W* v) { return pkind(v) == PK_SIMPLE && (pocketcount(v) == 0 || (ischars(v) && prank(v) <= 1)); }

// The value an object part (borrowed; null for none) is kept as: a name as
// a named reference (so that painting never looks a name up), a reference
// as it is, nothing (0) for none.
W keptobject(W* part) {
    if (!part || (!isobjref(A(part)) && !pocketcount(part))) return 0;
    if (isobjref(A(part))) return si_ref(A(part));
    ProtectedLocal name;
    protpush(&name, si_ref(A(part)));
    W kept = gui_namedref(&name.pocket);
    protdrop(&name);
    return kept;
}

// An object part as ⎕WG shows it.
W shownobject(W v) {
    if (gui_isnamedref(v)) return gui_namedrefshow(v);
    return isref(v) ? si_ref(v) : A(getarray(ET_CHAR8, 1, 0));
}

// The value in slot (protected) replaced by v.
void replace(W* slot, W v) {
    si_drop(slot);
    *slot = v;
}

}  // namespace

int32_t picture_tilestart(int32_t at, int32_t size) {
    return int32_t(at >= 0 ? at / size * size : -((-int64_t(at) + size - 1) / size) * size);
}

int64_t picture_place(int style, PictureRect r, int32_t w, int32_t h, PictureSink sink, void* ctx) {
    bool button = style & PS_BUTTON;
    style &= 15;
    if (w <= 0 || h <= 0 || r.right <= r.left || r.bottom <= r.top || style > PS_CENTRE) return 0;
    switch (style) {
    case PS_TILE: {
        int64_t n = 0;
        for (int64_t y = button ? r.top : picture_tilestart(r.top, h); y < r.bottom; y += h)
            for (int64_t x = button ? r.left : picture_tilestart(r.left, w); x < r.right; x += w)
                n += emit(x, y, w, h, r, sink, ctx);
        return n;
    }
    case PS_SCALE:
        sink(PictureCopy{r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, w, h}, ctx);
        return 1;
    case PS_CENTRE:
        if (button)
            return emit((int64_t(r.left) + r.right - w) / 2 + ((r.right - r.left) & 1),
                        (int64_t(r.top) + r.bottom - h) / 2 + ((r.top ^ r.bottom) & 1), w, h, r, sink, ctx);
        return emit(centred(r.left, r.right, w), centred(r.top, r.bottom, h), w, h, r, sink, ctx);
    default: return emit(r.left, r.top, w, h, r, sink, ctx);
    }
}

int32_t picturespec(W* v, W** object) {
    *object = nullptr;
    if (isobjref(A(v))) {
        *object = v;
        return PS_CENTRE;
    }
    if (!isarray(v)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (ischars(v)) {
        if (!pocketcount(v)) return -1;
        *object = v;
        return PS_CENTRE;
    }
    if (pkind(v) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (pocketcount(v) != 2) APLERR(ERR_LENGTH);
    W obj = itemsof(v)[0], style = itemsof(v)[1];
    if (!isobjref(obj) && !(isref(obj) && isnameorempty(P(obj)))) APLERR(ERR_DOMAIN);
    if (!isref(style) || pkind(P(style)) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    int32_t s = pock_scalarint(P(style), 0);
    if (s < 0 || s > PS_CENTRE) APLERR(ERR_DOMAIN);
    if (isobjref(obj) || pocketcount(P(obj))) *object = P(obj);
    return *object ? s : -1;
}

int32_t picture_stage(W* slot) {
    W* part;
    int32_t style = picturespec(P(*slot), &part);
    replace(slot, keptobject(part));
    return style;
}

void btnpix_stage(W* slot) {
    W* v = P(*slot);
    UW n = 1;
    if (!isobjref(A(v))) {
        if (!isarray(v)) APLERR(ERR_DOMAIN);
        if (prank(v) > 1) APLERR(ERR_RANK);
        if (!ischars(v)) {
            if (pkind(v) != PK_NESTED) APLERR(ERR_DOMAIN);
            n = pocketcount(v);
            if (n == 0 || n > 3) APLERR(ERR_LENGTH);
            for (UW i = 0; i < n; i++) {
                W e = itemsof(v)[i];
                if (isref(e) && !isobjref(e) && isarray(P(e)) && prank(P(e)) > 1) APLERR(ERR_RANK);
                if (!isobjref(e) && !(isref(e) && isnameorempty(P(e)))) APLERR(ERR_DOMAIN);
            }
        }
    }
    bool one = n == 1 && (isobjref(A(v)) || ischars(v));
    // each item read again from the slot: making one may move the value
    W kept = itemvector(3, [slot, n, one](UW i) {
        W* w = P(*slot);
        return keptobject(one ? w : P(itemsof(w)[i < n ? i : 0]));
    });
    // no picture in any state is no BtnPix
    W* k = itemsof(P(kept));
    if (!isref(k[0]) && !isref(k[1]) && !isref(k[2])) {
        _relpref(&kept);
        kept = 0;
    }
    replace(slot, kept);
}

W picture_show(W part, uint32_t flags2) {
    if (!isref(part)) return A(getarray(ET_CHAR8, 1, 0));
    ProtectedLocal kept;
    protpush(&kept, si_ref(part));
    W shown = itemvector(2, [&kept, flags2](UW i) {
        return i ? A(mkint(picturestyle_of(flags2))) : shownobject(kept.pocket);
    });
    protdrop(&kept);
    return shown;
}

W btnpix_show(W v) {
    if (!isref(v)) return itemvector(3, [](UW) { return A(getarray(ET_CHAR8, 1, 0)); });
    ProtectedLocal kept;
    protpush(&kept, si_ref(v));
    W shown = itemvector(3, [&kept](UW i) { return shownobject(itemsof(P(kept.pocket))[i]); });
    protdrop(&kept);
    return shown;
}

bool button_ownerdrawn(int parentclass, bool btnpix, bool picture, int style, bool fcol) {
    return parentclass == GC_GRID || parentclass == GC_TOOLBAR || btnpix || picture || (style == 0 && fcol);
}

bool button_ownerdrawn_of(int32_t n) {
    const uint8_t* r = guirec_try(n);
    W* o = guiobj_at(n);
    if (!r || !o || r[RB_KIND] != SK_WINDOW || r[RB_CLASS] != GC_BUTTON) return false;
    W* store = P(o[GO_STORE]);
    return button_ownerdrawn(guirec_class(guiparent(n)), isref(store[PS_BTNPIX]), isref(store[PS_PICTURE]),
                             r[RB_STYLE], r[WR_FCOL] != 0);
}

int32_t picture_keptobject(W kept) {
    if (gui_isnamedref(kept)) return gui_namedrefobj(kept);
    W* ns = isref(kept) ? gui_nsvalue(kept) : nullptr;
    return ns ? guins_obj(ns) : 0;
}

int32_t objpicture(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_KIND] == SK_DRAWN) return 0;
    int32_t p = picture_keptobject(P(guiobj_at(n)[GO_STORE])[PS_PICTURE]);
    int c = guirec_class(p);
    return c == GC_BITMAP || c == GC_ICON || c == GC_METAFILE ? p : 0;
}

int32_t btnpix_object(int32_t n, int state) {
    W* o = guiobj_at(n);
    if (!o || state < 1 || state > 3) return 0;
    W v = P(o[GO_STORE])[PS_BTNPIX];
    return isref(v) && pocketcount(P(v)) == 3 ? picture_keptobject(itemsof(P(v))[state - 1]) : 0;
}

namespace {

// The object an item of an Icon value (a reference or a name) denotes now, 0 for none.
int32_t itemobject(W v) {
    if (isobjref(v)) return picture_keptobject(v);
    if (!isref(v) || !ischars(P(v)) || !pocketcount(P(v))) return 0;
    ProtectedLocal name;
    protpush(&name, si_ref(v));
    int32_t obj = 0;
    guiname_find(&name.pocket, nullptr, &obj);
    protdrop(&name);
    return obj;
}

}  // namespace

int32_t gui_iconobj(int32_t n, bool small) {
    W* o = guiobj_at(n);
    if (!o) return 0;
    W v = P(o[GO_STORE])[PS_ICON];
    if (!isref(v)) return 0;
    if (pkind(P(v)) == PK_NESTED) {
        UW count = pocketcount(P(v));
        if (!count) return 0;
        v = itemsof(P(v))[small && count > 1 ? 1 : 0];
    }
    int32_t k = itemobject(v);
    return guirec_class(k) == GC_ICON ? k : 0;
}
