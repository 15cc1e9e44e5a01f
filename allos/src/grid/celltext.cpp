// The text of a Grid cell and the arithmetic of placing it.
#include "grid/celltext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/fieldobj.h"
#include "controls/fieldtype.h"
#include "format/display.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/stack.h"
#include "structural/mixed.h"

namespace {

constexpr UW TEXTCAP = 2048;
char16_t celltextbuf[TEXTCAP];
char16_t* bigbuf;
UW bigbytes;

bool charvalue(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool numvalue(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_NUMERIC); }

CellText none(uint32_t flags = 0) {
    celltextbuf[0] = 0;
    return {celltextbuf, 0, flags};
}

// fn run on a copy of the value in the slot as the right argument, under a
// recovery point of its own; its result replaces the slot's value.  False,
// the slot as it was, when it signalled an error; the frames it left above
// the marker go.
template <class F>
bool applied(W* slot, F fn) {
    si_pushregs(1, 3);
    reg(REG_RIGHT).pocket = si_ref(*slot);
    si_pushmark();
    bool ok = guarded(fn);
    si_popmark();
    if (ok) {
        _relpref(slot);
        *slot = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    si_popregs(1, 3);
    return ok;
}

// A simple number without the display: integers as they are, floats with
// the display's decimal places less their trailing zeros; "-" for negatives.
// False for the types the display must lay out (decimals, complex numbers).
bool plainnumber(W* v, char16_t* out, UW* len) {
    uint32_t t = ptype(v);
    char digits[400];
    int n;
    if (t >= ET_BOOL && t <= ET_INT32) {
        n = std::snprintf(digits, sizeof digits, "%d", pock_intat(v, 0, 0));
    } else if (t == ET_INT64) {
        n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(static_cast<int64_t*>(pdata(v))[0]));
    } else if (t == ET_FLOAT) {
        double x = *static_cast<double*>(pdata(v));
        n = std::snprintf(digits, sizeof digits, "%.*f", int(dispsettings.pp), x);
        if (std::strchr(digits, '.')) {
            while (digits[n - 1] == '0') n--;
            if (digits[n - 1] == '.') n--;
        }
        digits[n] = 0;
        if (std::strcmp(digits, "-0") == 0) digits[0] = '0', n = 1;   // a negative that rounds to 0
    } else {
        return false;
    }
    for (int i = 0; i < n; i++) out[i] = char16_t(digits[i]);
    out[n] = 0;
    *len = UW(n);
    return true;
}

// The display form of the value in the slot, its rows joined by line breaks.
CellText displayform(W* slot, uint32_t flags) {
    ProtectedLocal z;
    protpush(&z, si_ref(*slot));
    if (!applied(&z.pocket, [] { disparray(DM_MATRIX); })) {
        protdrop(&z);
        return none(flags);
    }
    W* m = P(z.pocket);
    UW rows, rowlen;
    UW units = pocktextlen(m, &rows, &rowlen);
    if (prank(m) == 2 && pshape(m)[0] > 1) flags |= CT_MULTILINE;
    char16_t* buf = celltextbuf;
    UW cap = TEXTCAP - 1;
    if (units > TEXTCAP) {
        if (char16_t* b = grid_textbuf(units * sizeof(char16_t))) buf = b, cap = units - 1;
    }
    UW n = pocktotext(m, buf, cap);
    protdrop(&z);
    if (flags & CT_NUMERIC)
        for (UW i = 0; i < n; i++)
            if (buf[i] == u'¯') buf[i] = u'-';
    return {buf, n, flags};
}

// A text of one line, or a number, as it stands; else the display form.
CellText plaintext(W* slot, uint32_t flags) {
    W* v = P(*slot);
    UW n;
    if (charvalue(v) && prank(v) <= 1) {
        UW rows, rowlen;
        if (pocktextlen(v, &rows, &rowlen) <= TEXTCAP) {
            n = pocktotext(v, celltextbuf, TEXTCAP - 1);
            return {celltextbuf, n, flags};
        }
    } else if (numvalue(v) && prank(v) == 0 && plainnumber(v, celltextbuf, &n)) {
        return {celltextbuf, n, flags};
    }
    return displayform(slot, flags);
}

// The first element of a numeric value by the field's formatter, or by the
// format: a value that is still complex once squeezed shows as complex.
CellText typedtext(W* slot, const CellTextSource* s, const ProtectedLocal* formats, int32_t fieldtype, uint32_t flags) {
    W* v = P(*slot);
    if (pocketcount(v) == 0 || !numvalue(v)) return none(flags);
    FieldSpec spec{};
    spec.fieldtype = fieldtype;
    spec.decimals = s->decimals;
    if (ptype(v) == ET_CMPX) squeeze_array(v);
    if (ptype(v) == ET_CMPX) {
        spec.value.type = ET_CMPX;
        std::memcpy(spec.value.value, pdata(v), 16);
        flags |= CT_COMPLEX;
    } else {
        spec.value.type = ET_DECF_BID;
        if (!guarded([&] { pock_firstdec(v, spec.value.value); })) return none(flags);
    }
    W format = grid_cellfmtstring(formats[0].pocket, s->typeindex, formats[1].pocket);
    const char16_t* t = format && !s->edit ? fieldobj_format(&spec, format) : fieldformat(&spec);
    if (!t || t == fieldnotext) return none(flags);
    UW n = 0;
    while (t[n] && n < TEXTCAP - 1) celltextbuf[n] = t[n], n++;
    celltextbuf[n] = 0;
    return {celltextbuf, n, flags};
}

// The text of a cell, its Grid's and editor's FormatStrings held in formats.
CellText celltext(W* slot, const CellTextSource* s, const ProtectedLocal* formats) {
    int32_t type = s->fieldtype;
    uint32_t flags = numvalue(P(*slot)) ? uint32_t(CT_NUMERIC) : 0u;
    if (ptype(P(*slot)) == ET_NESTED) applied(slot, [] { mix(2); });
    W* v = P(*slot);
    bool shape = prank(v) >= 2 || (prank(v) == 1 && pocketcount(v) > 1) || charvalue(v);
    if (shape && type != FT_NONE && type != FT_PASSWORD && type != CT_DATEPICKER) type = FT_NONE;
    W gridformat = formats[0].pocket;
    if ((flags & CT_NUMERIC) && isref(gridformat) && pocketcount(P(gridformat))) type = FT_NUMERIC;
    switch (type) {
    case FT_NONE:
    case FT_PASSWORD:
    case FT_CHAR: return plaintext(slot, flags);
    case CT_DATEPICKER: return none(flags);
    default: return typedtext(slot, s, formats, type, flags);
    }
}

}  // namespace

W grid_cellfmtstring(W gridformat, int32_t typeindex, W editorformat) {
    W f = gridformat;
    if (isref(f) && ptype(P(f)) == ET_NESTED) {
        UW n = pocketcount(P(f));
        if (n == 0) return 0;
        UW i = typeindex < 1 ? 0 : UW(typeindex) - 1;
        f = static_cast<W*>(pdata(P(f)))[i < n ? i : n - 1];
    } else if (!isref(f) || pocketcount(P(f)) == 0) {
        f = editorformat;
    }
    return isref(f) && isarray(P(f)) && pocketcount(P(f)) ? f : 0;
}

CellText grid_celltext(W* slot, const CellTextSource* s) {
    if (!isref(*slot) || !s->shown || !isarray(P(*slot))) return none();
    // the formats are read again after the mix and the display, which move pockets
    ProtectedLocal formats[2];
    protpush(&formats[0], si_ref(s->gridformat));
    protpush(&formats[1], si_ref(s->editorformat));
    CellText t = celltext(slot, s, formats);
    protdrop(&formats[1]);
    protdrop(&formats[0]);
    return t;
}

char16_t* grid_textbuf(UW bytes) {
    if (bytes == 0) {
        std::free(bigbuf);
        bigbuf = nullptr;
        bigbytes = 0;
        return nullptr;
    }
    if (bytes > bigbytes) {
        void* b = std::realloc(bigbuf, bytes);
        if (!b) return nullptr;
        bigbuf = static_cast<char16_t*>(b);
        bigbytes = bytes;
    }
    return bigbuf;
}

// ---- placing the text -------------------------------------------------------------------------

bool grid_paintrect(CellRect* r, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colline,
                    int32_t rowline) {
    *r = {x - 1, y - 1, x + width - colline, y + height - rowline};
    return width > 0 && height > 0 && r->right > r->left && r->bottom > r->top;
}

uint32_t grid_cellalign(bool haseditor, int32_t justify, bool numeric) {
    if (!haseditor) return numeric ? CDT_RIGHT : CDT_LEFT;
    return justify == 2 ? CDT_RIGHT : justify == 3 || justify == 4 ? CDT_CENTER : CDT_LEFT;
}

uint32_t grid_celltextformat(CellRect* r, uint32_t align, bool multiline) {
    r->top += 2;
    r->left += align == CDT_CENTER ? 1 : 5;
    return align | CDT_NOPREFIX | (multiline ? 0 : CDT_SINGLELINE | CDT_VCENTER);
}

UW grid_alignpos(const char16_t* text, UW len, char16_t alignchar) {
    UW pos = 1;
    for (UW i = 0; i < len; i++) {
        if (text[i] == alignchar) return i;
        if (i > 0 && text[i] >= u'0' && text[i] <= u'9') pos = i + 1;
    }
    return len ? pos : 0;
}

int32_t grid_alignpart(const char16_t* text, UW len, char16_t alignchar, bool before, const TextMeasure* m) {
    UW p = grid_alignpos(text, len, alignchar);
    if (before) return m->width(m->ctx, text, p);
    return p >= len ? 0 : m->width(m->ctx, text + p + 1, len - p - 1);
}

uint32_t grid_placecelltext(CellRect* r, char16_t* text, UW len, uint32_t format, bool numeric, int32_t alignwidth,
                            bool before, const CellTextStyle* st, const TextMeasure* m) {
    int32_t height = r->bottom - r->top;
    if (height >= st->rowheight && (height & 1)) r->top++, r->bottom++;
    if (format & CDT_RIGHT) r->right = r->right - 5 < r->left ? r->left : r->right - 5;
    if ((st->overflowchar || !numeric) && m->width(m->ctx, text, len) > r->right - r->left) {
        if (numeric) {
            for (UW i = 0; i < len; i++)
                if (text[i] != st->decimalsep) text[i] = st->overflowchar;
        } else {
            format |= CDT_END_ELLIPSIS;
        }
        format &= ~uint32_t(CDT_RIGHT);
    }
    if (st->alignchar && alignwidth >= 0) {
        int32_t part = grid_alignpart(text, len, st->alignchar, before, m);
        if (before)
            r->left += alignwidth - part;
        else if (grid_alignpos(text, len, st->alignchar) < len)
            r->right += part - alignwidth;
        else
            r->right -= alignwidth + m->width(m->ctx, &st->alignchar, 1);
    }
    if (r->right > 32764 && !(format & (CDT_CENTER | CDT_RIGHT))) {
        r->right = 32764;
        format |= CDT_END_ELLIPSIS;
    }
    return format;
}

int32_t grid_alignwidth(int32_t* cache, UW rows, RowTextFn text, void* ctx, char16_t alignchar, bool before,
                        const TextMeasure* m) {
    if (!alignchar) return -1;
    if (cache && *cache > 0) return *cache;
    int32_t widest = -1;
    for (UW row = 0; row < rows; row++) {
        UW len = 0;
        const char16_t* t = text(ctx, row, &len);
        if (!len) continue;
        int32_t w = grid_alignpart(t, len, alignchar, before, m);
        if (w > widest) widest = w;
    }
    if (cache) *cache = widest;
    return widest;
}
