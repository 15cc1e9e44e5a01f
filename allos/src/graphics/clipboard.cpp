// The Clipboard's values from the bytes of its formats, and metafile
// records as drawing elements.
#include "graphics/clipboard.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "controls/textprop.h"
#include "files/zip.h"
#include "format/utf.h"
#include "graphics/imagearrays.h"
#include "guiobj/guistage.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

}  // namespace

bool clip_isformatprop(int prop) { return clip_stageitem(prop) >= 0; }

int clip_stageitem(int prop) {
    switch (prop) {
    case CP_TEXT: return CLS_TEXT;
    case CP_RTFTEXT: return CLS_RTF;
    case CP_BITS: return CLS_BITS;
    case CP_CMAP: return CLS_CMAP;
    case CP_CBITS: return CLS_CBITS;
    case CP_BITMAP:
    case CP_PICTURE: return CLS_BITMAP;
    case CP_METAFILE:
    case CP_METAFILEOBJ: return CLS_METAFILE;
    case CP_ARRAY: return CLS_ARRAY;
    default: return -1;
    }
}

// ---- text ------------------------------------------------------------------------------------------

uint64_t clip_rtflength(const uint8_t* data, uint64_t size) {
    if (size == 0) return 0;
    const void* z = std::memchr(data, 0, size_t(size));
    return z ? uint64_t(static_cast<const uint8_t*>(z) - data) : size;
}

void clip_textvalue(const char16_t* text, UW n, W* slot) {
    splitlines16(text, slot, n, 0, 0);
    W* lines = P(*slot);
    if (pocketcount(lines) != 1) return;
    W one = si_ref(itemsof(lines)[0]);
    _relpref(slot);
    *slot = one;
}

void clip_rtfcheck(W* v) {
    if (pkind(v) != PK_SIMPLE || prank(v) > 1) APLERR(ERR_DOMAIN);
    uint32_t t = ptype(v);
    if (t != ET_CHAR8 && t != ET_WCHAR8 && pocketcount(v)) APLERR(ERR_DOMAIN);
}

// ---- metafile records ------------------------------------------------------------------------------

bool mf_drawing(uint16_t fn) {
    switch (fn) {
    case MF_LINETO:
    case MF_POLYGON:
    case MF_POLYLINE:
    case MF_ELLIPSE:
    case MF_ARC:
    case MF_PIE:
    case MF_RECTANGLE:
    case MF_ROUNDRECT:
    case MF_TEXTOUT:
    case MF_EXTTEXTOUT: return true;
    default: return false;
    }
}

namespace {

// One item of an element's definition: a type word, a positional value or
// an attribute pair (word given), its value described by kind.
enum PartKind : uint8_t { PT_WORD, PT_SHORTS, PT_INT32S, PT_POINTS, PT_CHARS, PT_INT, PT_FLOAT, PT_RGB, PT_NAME };
struct Part {
    PartKind kind;
    const char* attr;        // the attribute word; null for a positional item
    const char* word;        // PT_WORD
    int32_t v[4];            // PT_SHORTS (count n), PT_INT32S, PT_INT, PT_RGB (a colour reference), PT_NAME
    int n;
    double f;                // PT_FLOAT
    const uint8_t* bytes;    // PT_POINTS ((x, y) word pairs), PT_CHARS
    size_t count;            // points or characters
};
constexpr int MAXPARTS = 16;

// A record's parameter words, bounded by its size word and its kept bytes.
struct Params {
    const uint8_t* p;
    size_t n;
    int32_t at(size_t i) const {
        int16_t w;
        std::memcpy(&w, p + 2 * i, 2);
        return w;
    }
};

Params paramsof(const MetaItem& it, const uint8_t* pool, uint16_t* fn) {
    const uint8_t* r = pool + it.at;
    if (it.bytes < 6) return {r, 0};
    uint32_t words;
    std::memcpy(&words, r, 4);
    std::memcpy(fn, r + 4, 2);
    uint64_t bytes = uint64_t(words) * 2;
    if (bytes > it.bytes) bytes = it.bytes;
    return {r + 6, bytes < 6 ? 0 : size_t(bytes - 6) / 2};
}

struct Builder {
    Part parts[MAXPARTS];
    int n = 0;
    Part& add(PartKind k, const char* attr = nullptr) {
        Part& p = parts[n++];
        p = Part{};
        p.kind = k;
        p.attr = attr;
        return p;
    }
    void word(const char* w) { add(PT_WORD).word = w; }
    void shorts(int32_t a, int32_t b) {
        Part& p = add(PT_SHORTS);
        p.v[0] = a, p.v[1] = b, p.n = 2;
    }
    void rgb(const char* attr, uint32_t cref) { add(PT_RGB, attr).v[0] = int32_t(cref); }
    void integer(const char* attr, int32_t v) { add(PT_INT, attr).v[0] = v; }
    void real(const char* attr, double f) { add(PT_FLOAT, attr).f = f; }
};

void brushattrs(Builder& b, const MetaState& s) {
    if (!s.brush || (s.brushstyle != 0 && s.brushstyle != 2)) return;
    b.integer("FSTYLE", s.brushstyle == 0 ? 0 : s.hatch + 1);
    b.rgb("FILLCOL", s.brushcolour);
}

// The pen's attributes; its style (0 without a pen).
int32_t penattrs(Builder& b, const MetaState& s) {
    if (!s.pen) return 0;
    if (s.penstyle != 0) b.integer("LSTYLE", s.penstyle);
    b.rgb("FCOL", s.pencolour);
    b.integer("LWIDTH", s.lwidth);
    return s.penstyle;
}

void bcol(Builder& b, const MetaState& s) {
    if (s.opaque) b.rgb("BCOL", s.bkcolour);
}

// The angle of point (x, y) seen from the centre of a bounding box, in
// radians counter-clockwise from three o'clock (y grows downwards), 0 to 2π:
// the measure of an Ellipse's Start and End.
double boxangle(int32_t x, int32_t y, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    double a = std::atan2((top + bottom) / 2.0 - y, x - (left + right) / 2.0);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// Position and size of a box given as bottom, right, top, left words from i.
void box(Builder& b, const Params& q, size_t i) {
    int32_t bottom = q.at(i), right = q.at(i + 1), top = q.at(i + 2), left = q.at(i + 3);
    b.shorts(top, left);
    b.shorts(bottom - top, right - left);
}

// The definition of a drawing record into b; false when the record is too
// short for it.  fontname is the number of the FONT element of its text (0: none).
bool definition(const MetaItem& it, const uint8_t* pool, int32_t fontname, Builder& b) {
    uint16_t fn = 0;
    Params q = paramsof(it, pool, &fn);
    const MetaState& s = it.state;
    switch (fn) {
    case MF_LINETO: {
        if (q.n < 2) return false;
        b.word("POLY");
        Part& p = b.add(PT_SHORTS);
        p.v[0] = s.cury, p.v[1] = s.curx, p.v[2] = q.at(0), p.v[3] = q.at(1), p.n = 4;
        penattrs(b, s);
        return true;
    }
    case MF_POLYGON:
    case MF_POLYLINE: {
        if (q.n < 1) return false;
        size_t count = uint16_t(q.at(0));
        if (count > (q.n - 1) / 2) count = (q.n - 1) / 2;
        b.word("POLY");
        Part& p = b.add(PT_POINTS);
        p.bytes = q.p + 2, p.count = count;
        if (fn == MF_POLYGON) brushattrs(b, s);
        if (penattrs(b, s) != 0) bcol(b, s);
        return true;
    }
    case MF_ELLIPSE:
    case MF_RECTANGLE:
    case MF_ROUNDRECT: {
        size_t from = fn == MF_ROUNDRECT ? 2 : 0;
        if (q.n < from + 4) return false;
        b.word(fn == MF_ELLIPSE ? "ELLIPSE" : "RECT");
        box(b, q, from);
        if (fn == MF_ROUNDRECT) b.shorts(q.at(0), q.at(1));
        brushattrs(b, s);
        penattrs(b, s);
        return true;
    }
    case MF_ARC:
    case MF_PIE: {
        if (q.n < 8) return false;
        b.word("ELLIPSE");
        box(b, q, 4);
        int32_t bottom = q.at(4), right = q.at(5), top = q.at(6), left = q.at(7);
        b.real("START", boxangle(q.at(3), q.at(2), top, left, bottom, right));
        b.real("END", boxangle(q.at(1), q.at(0), top, left, bottom, right));
        brushattrs(b, s);
        penattrs(b, s);
        return true;
    }
    case MF_TEXTOUT:
    case MF_EXTTEXTOUT: {
        size_t len, from, y, x;
        if (fn == MF_TEXTOUT) {
            if (q.n < 1) return false;
            len = uint16_t(q.at(0));
            from = 1;
            y = from + (len + 1) / 2;
            x = y + 1;
            if (x >= q.n) return false;
        } else {
            if (q.n < 4) return false;
            len = uint16_t(q.at(2));
            y = 0, x = 1;
            from = q.at(3) & 6 ? 8 : 4;
            if (from > q.n) return false;
        }
        size_t room = (q.n - from) * 2;
        if (len > room) len = room;
        b.word("TEXT");
        Part& t = b.add(PT_CHARS);
        t.bytes = q.p + 2 * from, t.count = len;
        Part& at = b.add(PT_INT32S);
        at.v[0] = q.at(y), at.v[1] = q.at(x), at.n = 2;
        if (fontname) b.add(PT_NAME, "FONT").v[0] = fontname;
        b.rgb("FCOL", s.textcolour);
        bcol(b, s);
        return true;
    }
    default: return false;
    }
}

bool istext(const MetaItem& it, const uint8_t* pool) {
    uint16_t fn = 0;
    paramsof(it, pool, &fn);
    return it.state.font && (fn == MF_TEXTOUT || fn == MF_EXTTEXTOUT);
}

W name(int32_t number) {
    char s[16];
    int n = std::snprintf(s, sizeof s, "c%i", int(number));
    return A(mkstr8(s, UW(n)));
}

template <class T>
W vectorof(uint32_t type, const int32_t* v, int n) {
    W* a = getarray(type, 1, UW(n));
    for (int i = 0; i < n; i++) static_cast<T*>(pdata(a))[i] = T(v[i]);
    return A(a);
}

W value(const Part& p) {
    switch (p.kind) {
    case PT_WORD: return A(mkcstr8(p.word));
    case PT_SHORTS:
        if (p.n == 4) {
            // a line's two points as a 2 by 2 matrix
            W* m = getmatrix(ET_INT16, 2, 2);
            for (int i = 0; i < 4; i++) static_cast<int16_t*>(pdata(m))[i] = int16_t(p.v[i]);
            return A(m);
        }
        return vectorof<int16_t>(ET_INT16, p.v, p.n);
    case PT_INT32S: return vectorof<int32_t>(ET_INT32, p.v, p.n);
    case PT_POINTS: {
        W* m = getmatrix(ET_INT16, p.count, 2);
        int16_t* d = static_cast<int16_t*>(pdata(m));
        for (size_t i = 0; i < p.count; i++) {
            std::memcpy(&d[2 * i + 1], p.bytes + 4 * i, 2);
            std::memcpy(&d[2 * i], p.bytes + 4 * i + 2, 2);
        }
        return A(m);
    }
    case PT_CHARS: {
        W* c = getarray(ET_WCHAR32, 1, p.count);
        for (size_t i = 0; i < p.count; i++) static_cast<char32_t*>(pdata(c))[i] = p.bytes[i];
        kindword(c) |= KW_KEEPTYPE;
        return A(c);
    }
    case PT_INT: return A(mkint(p.v[0]));
    case PT_FLOAT: return A(mkfloat(p.f));
    case PT_RGB: {
        uint32_t c = uint32_t(p.v[0]);
        int32_t rgb[3] = {int32_t(c & 0xFF), int32_t(c >> 8 & 0xFF), int32_t(c >> 16 & 0xFF)};
        return vectorof<int16_t>(ET_INT16, rgb, 3);
    }
    case PT_NAME: return name(p.v[0]);
    }
    return 0;
}

W partvalue(const Part& p) {
    if (!p.attr) return value(p);
    return itemvector(2, [&](UW i) { return i == 0 ? A(mkcstr8(p.attr)) : value(p); });
}

// The FONT element's definition: "FONT" and the font's FontDescription.
W fontdefinition(const MetaState& s) {
    ProtectedLocal desc;
    protpush(&desc, fontdesc_value(s.fontrec, s.face));
    UW n = pocketcount(P(desc.pocket));
    W d = itemvector(n + 1, [&](UW i) { return i == 0 ? A(mkcstr8("FONT")) : si_ref(itemsof(P(desc.pocket))[i - 1]); });
    protdrop(&desc);
    return d;
}

W element(int32_t number, W (*def)(const void*), const void* arg) {
    return itemvector(2, [&](UW i) { return i == 0 ? name(number) : def(arg); });
}

// The empty result's prototype: (' ' (0⍴⊂' ')).
W emptyresult() {
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_NESTED, 1, 0)));
    itemsof(P(r.pocket))[0] = itemvector(2, [](UW i) -> W {
        if (i == 0) return A(mkstr8(" ", 1));
        ProtectedLocal e;
        protpush(&e, A(getarray(ET_NESTED, 1, 0)));
        itemsof(P(e.pocket))[0] = A(mkstr8(" ", 1));
        W v = e.pocket;
        e.pocket = 0;
        protdrop(&e);
        return v;
    });
    W v = r.pocket;
    r.pocket = 0;
    protdrop(&r);
    return v;
}

}  // namespace

void mf_elements(const MetaItem* items, size_t n, const uint8_t* pool, W* slot) {
    // first the count, so that the vector is made once at its size
    UW total = 0;
    for (size_t i = 0; i < n; i++) {
        Builder b;
        if (definition(items[i], pool, 0, b)) total += istext(items[i], pool) ? 2 : 1;
    }
    if (isref(*slot)) _relpref(slot);
    if (total == 0) {
        *slot = emptyresult();
        return;
    }
    size_t next = 0;
    bool fontmade = false;
    *slot = itemvector(total, [&](UW e) -> W {
        int32_t number = int32_t(e + 1);
        Builder b;
        while (!definition(items[next], pool, 0, b)) next++;
        const MetaItem& it = items[next];
        if (istext(it, pool) && !fontmade) {
            fontmade = true;
            return element(number, [](const void* s) { return fontdefinition(*static_cast<const MetaState*>(s)); },
                           &it.state);
        }
        if (fontmade) {
            b = Builder{};
            definition(it, pool, number - 1, b);
        }
        fontmade = false;
        next++;
        return element(number, [](const void* bp) {
            const Builder& bb = *static_cast<const Builder*>(bp);
            return itemvector(UW(bb.n), [&](UW i) { return partvalue(bb.parts[i]); });
        }, &b);
    });
}

// ---- the object's properties -----------------------------------------------------------------------

ClipServices clipsvc;

void clip_stageprop(int prop, W* val) {
    W* v = P(*val);
    switch (prop) {
    case CP_TEXT: guitext_checkarg(v, 2, ANYCOUNT); break;
    case CP_RTFTEXT: clip_rtfcheck(v); break;
    case CP_BITS: imagearray_check(v, GP_BITS); break;
    case CP_CMAP: imagearray_check(v, GP_CMAP); break;
    case CP_CBITS: imagearray_check(v, GP_CBITS); break;
    default: break;
    }
    stage_put(clip_stageitem(prop), val);
}

W clip_getprop(int prop) {
    // the converters' slots may hold the caller's arguments
    si_pushregs(1, 3);
    ProtectedLocal got;
    protpush(&got);
    if (clipsvc.get) clipsvc.get(prop);
    got.pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {0, 0, 0};
    si_popregs(1, 3);
    W v = got.pocket;
    got.pocket = 0;
    protdrop(&got);
    if (isref(v)) return v;
    if (prop == CP_TEXT || prop == CP_RTFTEXT) return A(mkstr8("", 0));
    return A(getmatrix(ET_BOOL, 0, 0));
}

// ---- formats and arrays ------------------------------------------------------------------------------

void clip_formatsvalue(const uint32_t* formats, size_t n, uint32_t rich, uint32_t array, W* slot) {
    enum : uint8_t { F_TEXT = 1, F_BITS = 2, F_CBITS = 4, F_METAFILE = 8, F_CMAP = 16, F_RTF = 32, F_ARRAY = 64 };
    static const char* const names[] = {"Text", "Bits", "CBits", "Metafile", "CMap", "RTFText", "Array"};
    uint8_t order[7];
    int count = 0;
    uint8_t seen = 0;
    for (size_t i = 0; i < n; i++) {
        uint32_t f = formats[i];
        uint8_t bits = f == CF_TEXT_ || f == CF_UNICODETEXT_ ? F_TEXT
                       : f == CF_BITMAP_ || f == CF_DIB_     ? F_BITS | F_CBITS
                       : f == CF_METAFILEPICT_               ? F_METAFILE
                       : f == CF_PALETTE_                    ? F_CMAP
                       : f == rich && rich                   ? F_RTF
                       : f == array && array                 ? F_ARRAY
                                                             : 0;
        for (int k = 0; k < 7; k++)
            if (bits & ~seen & 1 << k) order[count++] = uint8_t(k);
        seen |= bits;
    }
    if (!count) return;
    if (isref(*slot)) _relpref(slot);
    *slot = itemvector(UW(count), [&](UW i) { return A(mkcstr8(names[order[i]])); });
}

void clip_arraybytes(W* res, W* slot) { zip_serialise(res, slot); }

void clip_arrayvalue(const uint8_t* bytes, uint64_t n, W* slot) {
    W* v = getarray(ET_INT8, 1, UW(n));
    if (n) std::memcpy(pdata(v), bytes, size_t(n));
    kindword(v) |= KW_KEEPTYPE;
    if (isref(*slot)) _relpref(slot);
    *slot = A(v);
    zip_unserialise(slot);
}
