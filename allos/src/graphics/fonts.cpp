// Fonts of GUI objects without windows: records, descriptions, checks and
// the font in effect.
#include "graphics/fonts.h"

#include <cmath>
#include <numbers>

#include "controls/textprop.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischars(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isnumber(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }

// Text of a name item into face: a character array of rank at most 2 (rows
// joined by CR LF), or an empty array.  False for anything else.
bool facetext(W* v, char16_t* face) {
    if (!isarray(v) || prank(v) > 2 || (!ischars(v) && pocketcount(v))) return false;
    UW n = pocketcount(v), cols = prank(v) == 2 ? pshape(v)[1] : n, k = 0;
    for (UW i = 0; i < n && k < FONT_FACEMAX; i++) {
        if (cols && i && i % cols == 0) {
            if (k + 2 > FONT_FACEMAX) break;
            face[k++] = u'\r';
            face[k++] = u'\n';
        }
        char32_t c = gui_charat(v, i);
        face[k++] = c > 0xFFFF ? u'\xFFFD' : char16_t(c);
    }
    face[k] = 0;
    return true;
}

// A weight beyond 0 to 1000 or a character set beyond a byte would be kept
// but never make a font: refused when given.
bool weightok(int32_t w) { return w >= 0 && w <= 1000; }
bool charsetok(int32_t c) { return c >= 0 && c <= 255; }

int32_t clampint(double d) {
    if (!(d == d)) return 0;
    return d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN : int32_t(std::trunc(d));
}

}  // namespace

bool font_stopclass(int cls) {
    switch (cls) {
    case GC_MENUBAR:
    case GC_MENU:
    case GC_TOOLBAR:
    case GC_STATUSBAR:
    case GC_TIPFIELD:
    case GC_SESSION:
    case GC_COOLBAR:
    case GC_TOOLCONTROL: return true;
    default: return false;
    }
}

W* fontobj_word(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || !propvalid(GP_FONTOBJ, recpropclass(guirec_of(o))) || GO_SLOT + 1 > 4 + o[GO_NSLOTS]) return nullptr;
    return &o[GO_SLOT + 1];
}

namespace {

// The Font object a FontObj value refers to: a reference's (-1 when it is
// to something else), a name's when it finds one (0 when not: the name is a
// face); 0 for a value of another form.
int32_t referredfont(W v) {
    if (W* ns = gui_nsvalue(v)) {
        int32_t k = guins_obj(ns);
        return guirec_class(k) == GC_FONT ? k : -1;
    }
    if (!gui_isnamedref(v)) return 0;
    int32_t k = gui_namedrefobj(v);
    return guirec_class(k) == GC_FONT ? k : 0;
}

}  // namespace

FontRecord fontrec_get(const uint8_t* rec) {
    FontRecord f;
    f.handle = recget<intptr_t>(rec, FR_HANDLE);
    f.weight = recget<int32_t>(rec, FR_WEIGHT);
    f.escapement = recget<int32_t>(rec, FR_ESCAPEMENT);
    f.size = recget<int32_t>(rec, FR_SIZE);
    f.charset = recget<int32_t>(rec, FR_CHARSET);
    f.style = recget<int32_t>(rec, FR_STYLE);
    f.coord = rec[FR_COORD];
    return f;
}

void fontrec_set(uint8_t* rec, const FontRecord& f) {
    recset<intptr_t>(rec, FR_HANDLE, f.handle);
    recset<int32_t>(rec, FR_WEIGHT, f.weight);
    recset<int32_t>(rec, FR_ESCAPEMENT, f.escapement);
    recset<int32_t>(rec, FR_SIZE, f.size);
    recset<int32_t>(rec, FR_CHARSET, f.charset);
    recset<int32_t>(rec, FR_STYLE, f.style);
    rec[FR_COORD] = uint8_t(f.coord);
}

FontRecord fontrec_default() { return FontRecord{0, 400, 0, 0, FONT_DEFAULTCHARSET, 0, 1}; }

int32_t rotate_fromradians(double radians) { return clampint(radians / (2 * std::numbers::pi) * 3600); }
double rotate_toradians(int32_t tenths) { return tenths / 3600.0 * (2 * std::numbers::pi); }

int fontdesc_read(W* v, FontRecord* f, char16_t* face) {
    *f = fontrec_default();
    face[0] = 0;
    if (gui_isnamedref(A(v))) {
        // a name that finds no Font: a face, the name's last part
        facetext(P(gui_namedrefname(A(v))), face);
        UW dot = 0;
        for (UW i = 0; face[i]; i++)
            if (face[i] == u'.') dot = i + 1;
        for (UW i = 0;; i++)
            if (!(face[i] = face[dot + i])) break;
        return face[0] != 0;
    }
    if (pkind(v) != PK_NESTED) return facetext(v, face) ? face[0] != 0 : -int(ERR_DOMAIN);
    UW n = pocketcount(v);
    if (prank(v) > 1) return -int(ERR_RANK);
    if (n > 8) return -int(ERR_LENGTH);
    if (n == 0 || !facetext(P(itemsof(v)[0]), face)) return -int(ERR_DOMAIN);
    if (n == 1 && !face[0]) return 0;
    int32_t field[7] = {0, 0, 0, 0, 400, 0, FONT_DEFAULTCHARSET};
    for (UW i = 1; i < n; i++) {
        W* e = P(itemsof(v)[i]);
        if (!isarray(e)) return -int(ERR_DOMAIN);
        if (pocketcount(e) != 1) return -int(ERR_LENGTH);
        if (!isnumber(e)) return -int(ERR_DOMAIN);
        field[i - 1] = clampint(val_real(e));
    }
    if (!weightok(field[4]) || !charsetok(field[6])) return -int(ERR_DOMAIN);
    f->size = field[0];
    f->style = (field[1] ? FS_FIXED : 0) | (field[2] ? FS_ITALIC : 0) | (field[3] ? FS_UNDERLINE : 0);
    f->weight = field[4];
    f->escapement = field[5];
    f->charset = field[6];
    return 1;
}

W fontdesc_value(const FontRecord& f, const char16_t* face) {
    const int32_t nums[7] = {f.size, (f.style & FS_FIXED) != 0, (f.style & FS_ITALIC) != 0,
                             (f.style & FS_UNDERLINE) != 0, f.weight, f.escapement, f.charset};
    return itemvector(8, [&](UW i) { return i == 0 ? A(mkwstr(face)) : A(mkint(nums[i - 1])); });
}

void fontvalue_check(W* slot) {
    W* v = P(*slot);
    if (pkind(v) == PK_FRAME && isnsref(*slot)) {
        if (referredfont(*slot) <= 0) aplerror(ERR_DOMAIN, MSG_FONTSPEC, 0, __FILE_NAME__, __LINE__);
        return;
    }
    if (ischars(v) && prank(v) <= 1 && pocketcount(v)) {
        // a name is kept as one, so that a Font of that name, made now or
        // later, is found without a lookup; a face such as "Courier New" is
        // no name and stays text
        W ref = 0;
        if (guarded([&] { ref = gui_namedref(slot); })) {
            _relpref(slot);
            *slot = ref;
        }
        return;
    }
    FontRecord f;
    char16_t face[FONT_FACEMAX + 1];
    int r = fontdesc_read(v, &f, face);
    if (r == -int(ERR_DOMAIN)) aplerror(ERR_DOMAIN, MSG_FONTSPEC, 0, __FILE_NAME__, __LINE__);
    if (r < 0) APLERR(uint32_t(-r));
}

W fontobj_value(int32_t n) {
    W* w = fontobj_word(n);
    return w && isref(*w) ? *w : 0;
}

FontInEffect fontobj_find(int32_t n) {
    for (int32_t k = n; k > 0; k = k == 1 ? 0 : guiparent(k)) {
        int cls = recpropclass(guirec(k));
        if (!propvalid(GP_FONTOBJ, cls)) continue;
        if (W v = fontobj_value(k)) {
            int32_t font = referredfont(v);
            if (font) return FontInEffect{font > 0 ? font : 0, 0};
            FontRecord f;
            char16_t face[FONT_FACEMAX + 1];
            // a description of only an empty name leaves the font to the parents
            if (fontdesc_read(P(v), &f, face) > 0) return FontInEffect{0, k};
        }
        if (font_stopclass(cls)) break;
    }
    return FontInEffect{0, 0};
}

bool font_nodefault(int32_t n) {
    if (guirec_class(n) == GC_SESSION) return true;
    for (int32_t k = n; k > 1; k = guiparent(k)) {
        int cls = guirec_class(k);
        if (cls == GC_PRINTER || (cls >= GC_MENUBAR && cls <= GC_SEPARATOR)) return true;
    }
    return false;
}

bool font_stageprop(int prop, W* val) {
    W* v = P(*val);
    FontRecord& f = propstage.font;
    int32_t bit = 0;
    switch (prop) {
    case FP_PNAME:
        guitext_checkarg(v, 1, ANYCOUNT);
        stage_put(SV_TEXT, val);
        return true;
    case GP_SIZE: f.size = val_int(v); return true;
    case FP_FIXED: bit = FS_FIXED; break;
    case FP_ITALIC: bit = FS_ITALIC; break;
    case FP_UNDERLINE: bit = FS_UNDERLINE; break;
    case FP_WEIGHT:
        f.weight = val_int(v);
        if (!weightok(f.weight)) APLERR(ERR_DOMAIN);
        return true;
    case FP_ROTATE: f.escapement = rotate_fromradians(val_real(v)); return true;
    case FP_CHARSET:
        f.charset = val_int(v);
        if (!charsetok(f.charset)) APLERR(ERR_DOMAIN);
        return true;
    default: return false;
    }
    f.style = val_bool(v) ? f.style | bit : f.style & ~bit;
    return true;
}

W font_getprop(int32_t n, int prop) {
    W* o = guiobj_at(n);
    FontRecord f = fontrec_get(guirec_of(o));
    switch (prop) {
    case FP_PNAME: return isref(o[GO_SLOT]) ? si_ref(o[GO_SLOT]) : A(mkstr8("", 0));
    case GP_SIZE: return A(mkint(f.size));
    case FP_FIXED: return A(mkint((f.style & FS_FIXED) != 0));
    case FP_ITALIC: return A(mkint((f.style & FS_ITALIC) != 0));
    case FP_UNDERLINE: return A(mkint((f.style & FS_UNDERLINE) != 0));
    case FP_WEIGHT: return A(mkint(f.weight));
    case FP_ROTATE: return A(mkfloat(rotate_toradians(f.escapement)));
    case FP_CHARSET: return A(mkint(f.charset));
    case FP_HANDLE: return A(mkint64(int64_t(f.handle)));
    default: return 0;
    }
}

bool font_setprop(int32_t n, int prop) {
    uint8_t* r = guirec(n);
    FontRecord f = fontrec_get(r);
    const FontRecord& s = propstage.font;
    switch (prop) {
    case FP_PNAME: {
        W* o = guiobj_at(n);
        W v = stage_take(SV_TEXT);
        if (isref(o[GO_SLOT])) _relpref(&o[GO_SLOT]);
        o[GO_SLOT] = v;
        return true;
    }
    case GP_SIZE: f.size = s.size; break;
    case FP_FIXED: f.style = (f.style & ~FS_FIXED) | (s.style & FS_FIXED); break;
    case FP_ITALIC: f.style = (f.style & ~FS_ITALIC) | (s.style & FS_ITALIC); break;
    case FP_UNDERLINE: f.style = (f.style & ~FS_UNDERLINE) | (s.style & FS_UNDERLINE); break;
    case FP_WEIGHT: f.weight = s.weight; break;
    case FP_ROTATE: f.escapement = s.escapement; break;
    case FP_CHARSET: f.charset = s.charset; break;
    default: return false;
    }
    fontrec_set(r, f);
    return true;
}

void font_newrecord(uint8_t* rec) {
    FontRecord f = propstage.font;
    f.handle = 0;
    f.coord = rec[FR_COORD];
    fontrec_set(rec, f);
}
