// The typed Value of edit-like GUI objects, kept consistent with the text
// their field shows.
#include "controls/fieldobj.h"

#include <cstring>

#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "format/fmt.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

constexpr UW TEXTCAP = 1024;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool editlike(int cls) { return cls == GC_EDIT || cls == GC_LABEL || cls == GC_SPINNER || cls == GC_BUTTONEDIT; }

// The stored Value's word (it moves when the heap does: use it at once).
W& storedvalue(int32_t n) { return itemsof(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES]))[PVI_VALUE]; }
// The FormatString, 0 for none (borrowed).
W formatof(int32_t n) {
    W* o = guiobj_at(n);
    W f = GO_SLOT + 5 <= 4 + o[GO_NSLOTS] ? o[GO_SLOT + 5] : 0;
    return isref(f) && pocketcount(P(f)) ? f : 0;
}

// Whether the field shows a complex value; set it when set is 0 or 1.
int complexshown(int32_t n, int set) { return guisvc.fieldcomplex ? guisvc.fieldcomplex(n, set) : 0; }

FieldSpec specof(int32_t n) {
    const uint8_t* r = guirec(n);
    FieldSpec s{};
    s.fieldtype = recget<int32_t>(r, FR_FIELDTYPE);
    s.decimals = recget<int32_t>(r, FR_DECIMALS);
    s.validifempty = (recflags(r) & GF_VALIDIFEMPTY) != 0;
    return s;
}

// The field's text into buf (TEXTCAP + 1 units): false when it is no one line
// a typed field can hold.
bool fieldtext(int32_t n, char16_t* buf) {
    W t = GetSingleProp(n, GP_TEXT);
    W* a = P(t);
    char32_t c[TEXTCAP];
    bool ok = pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR) && prank(a) <= 1 && pocketcount(a) < TEXTCAP;
    if (ok) ok = utf16_text(buf, TEXTCAP, c, arrtostr32(a, c, pocketcount(a))) != SIZE_MAX;
    _relpref(&t);
    return ok;
}

// The field's text checked against s (the validation results of fieldvalidate).
int validate(int32_t n, FieldSpec* s) {
    char16_t t[TEXTCAP + 1];
    int32_t complex = complexshown(n, -1);
    if (!fieldtext(n, t)) return complex ? 3 : 0;
    return fieldvalidate(t, complex, s);
}

// A text of rank at most 1 (its reference moves in) shown as the field's
// text, read back as a vector.
void settextvalue(int32_t n, W v) {
    uint8_t* r = guirec(n);
    recset<uint32_t>(r, WR_FLAGS2, recget<uint32_t>(r, WR_FLAGS2) | WF2_NOTMATRIX);
    text_set(n, GO_SLOT, v);
}
void settext(int32_t n, const char16_t* text) { settextvalue(n, A(mkwstr(text))); }

// Field n shows the value s holds by its type and format: false when no text could be made.
bool show(int32_t n, const FieldSpec* s) {
    const char16_t* t = fieldobj_format(s, s->shortform ? 0 : formatof(n));
    if (!t || t == fieldnotext) return false;
    settext(n, t);
    complexshown(n, s->value.type == 10);
    return true;
}

// A validated value stored as the Value: the number (r 1) or the empty numeric vector (r 2).
void store(int32_t n, const FieldSpec* s, int r) {
    W v = r == 2 ? si_ref(rootarea[RW_ZILDE]) : A(mknumrec(&s->value));
    putword(storedvalue(n), v);
}

// The stored Value as a FieldValue: a float, complex or decimal number, else 0.
void storedspec(int32_t n, FieldValue* out) {
    std::memset(out, 0, sizeof *out);
    out->type = 5;
    W v = storedvalue(n);
    if (!isref(v)) return;
    W* p = P(v);
    uint32_t t = ptype(p);
    if (pkind(p) != PK_SIMPLE || pocketcount(p) != 1) return;
    if (t == ET_CMPX || t == ET_DECF_BID) {
        out->type = int32_t(t);
        std::memcpy(out->value, pdata(p), 16);
    } else if (t >= ET_BOOL && t <= ET_FLOAT) {
        double d = pock_realat(p, 0, 0);
        std::memcpy(out->value, &d, sizeof d);
    }
}

bool valuetype(int32_t type) { return !fieldtexttype(type) && type <= FT_CHAR; }

// A Date field's or a formatted field's stored number shown again, in its
// editable form (shortform) or its display form.
void showstored(int32_t n, int32_t shortform) {
    FieldSpec s = specof(n);
    bool dated = s.fieldtype == FT_DATE || s.fieldtype == FT_LONGDATE;
    if (!valuetype(s.fieldtype) || (!dated && !formatof(n))) return;
    W v = storedvalue(n);
    if (!isref(v) || pocketcount(P(v)) != 1) return;
    storedspec(n, &s.value);
    s.shortform = shortform;
    show(n, &s);
}

}  // namespace

bool fieldobj_is(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return false;
    const uint8_t* r = guirec_of(o);
    return editlike(r[RB_CLASS]) && r[RB_KIND] == SK_WINDOW && guirec_bytes(o) >= FR_END;
}

void fieldobj_stagerules() {
    PropStage& s = propstage;
    int c = s.cls;
    int32_t t = s.fieldtype;
    if ((c == GC_EDIT || c == GC_LABEL || c == GC_RICHEDIT || c == GC_SPINNER) && !s.justifygiven &&
        (t == FT_NUMERIC || t == FT_LONGNUMERIC || t == FT_CURRENCY))
        s.justify = 2;
    if ((c == GC_EDIT || c == GC_RICHEDIT) && !s.validifemptygiven)
        s.flags = t == FT_NONE || t == FT_CHAR ? s.flags | GF_VALIDIFEMPTY : s.flags & ~GF_VALIDIFEMPTY;
}

void fieldobj_build(uint8_t* r, int cls) {
    if (!editlike(cls)) return;
    recset<int32_t>(r, FR_FIELDTYPE, propstage.fieldtype);
    recset<int32_t>(r, FR_DECIMALS, propstage.decimals);
}

void fieldobj_created(int32_t n) {
    if (!fieldobj_is(n) || !isref(storedvalue(n))) return;
    ProtectedLocal v;
    protpush(&v, storedvalue(n));
    storedvalue(n) = 0;
    fieldobj_setvalue(n, &v.pocket);
    protdrop(&v);
}

W fieldobj_getvalue(int32_t n) {
    FieldSpec s = specof(n);
    if (s.fieldtype > FT_CHAR) {
        W v = storedvalue(n);
        return isref(v) ? si_ref(v) : A(mkint(0));
    }
    if (fieldtexttype(s.fieldtype)) return fieldvalue_text(n);
    int r = validate(n, &s);
    if (r == 1) return A(mknumrec(&s.value));
    if (r == 2) return si_ref(rootarea[RW_ZILDE]);
    W v = storedvalue(n);
    return isref(v) ? si_ref(v) : A(mkint(0));
}

void fieldobj_setvalue(int32_t n, W* slot) {
    FieldSpec s = specof(n);
    if (s.fieldtype > FT_CHAR) return;
    if (!valuetype(s.fieldtype)) {
        guitext_checkarg(P(*slot), 1, ANYCOUNT);
        putword(storedvalue(n), 0);
        settextvalue(n, si_ref(*slot));
        return;
    }
    fieldvalue_spec(P(*slot), &s.value);
    if (show(n, &s)) store(n, &s, 1);
}

void fieldobj_setdecimals(int32_t n, int32_t d) {
    FieldSpec s = specof(n);
    int r = valuetype(s.fieldtype) ? validate(n, &s) : 0;
    if (r == 1 || r == 2) store(n, &s, r);
    recset<int32_t>(guirec(n), FR_DECIMALS, d);
    s.decimals = d;
    if (r == 1) show(n, &s);
}

void fieldobj_reformat(int32_t n) {
    ProtectedLocal f;
    protpush(&f, stage_take(SV_FORMAT));
    // an empty format is none (f.pocket is read again after each allocation)
    if (isref(f.pocket) && !pocketcount(P(f.pocket))) _relpref(&f.pocket);
    FieldSpec s = specof(n);
    if (valuetype(s.fieldtype)) {
        int r = validate(n, &s);
        if (r == 0) storedspec(n, &s.value);
        // an empty field and a complex value shown stay as they are
        if (r == 0 || r == 1) {
            const char16_t* t = fieldobj_format(&s, f.pocket);
            if (!t) APLERR(ERR_DOMAIN);
            if (t != fieldnotext) {
                settext(n, t);
                complexshown(n, s.value.type == 10);
            }
        }
    }
    W* o = guiobj_at(n);
    if (GO_SLOT + 5 <= 4 + o[GO_NSLOTS]) putword(o[GO_SLOT + 5], f.pocket);
    f.pocket = 0;
    protdrop(&f);
}

int fieldobj_validatenow(int32_t n) {
    FieldSpec s = specof(n);
    if (!valuetype(s.fieldtype)) return 1;
    int r = validate(n, &s);
    if (r == 0) return 0;
    if (r == 1 || r == 2) store(n, &s, r);
    if (r == 1) show(n, &s);
    return 1;
}

FieldSpec fieldobj_spec(int32_t n) { return specof(n); }
W fieldobj_formatof(int32_t n) { return formatof(n); }
int fieldobj_check(int32_t n, FieldSpec* s) {
    *s = specof(n);
    return validate(n, s);
}
int fieldobj_checkspec(int32_t n, FieldSpec* s) { return validate(n, s); }

void fieldobj_showeditable(int32_t n) { showstored(n, 1); }
void fieldobj_showformatted(int32_t n) { showstored(n, 0); }

const char16_t* fieldobj_format(const FieldSpec* s, W format) {
    if (!isref(format) || s->shortform) return fieldformat(s);
    static char16_t out[TEXTCAP];
    ProtectedLocal a, b;
    protpush(&a, si_ref(format));
    protpush(&b, A(mknumrec(&s->value)));
    si_pushregs(1, 3);
    reg(REG_LEFT).pocket = si_ref(a.pocket);
    reg(REG_RIGHT).pocket = si_ref(b.pocket);
    bool ok = guarded([] { fmt_dyadic(); });
    W z = ok ? reg(REG_RESULT).pocket : 0;
    if (ok && isref(z) && pkind(P(z)) == PK_SIMPLE && (typeinfo[ptype(P(z))].flags & TF_CHAR)) {
        // the first row, its leading blanks gone
        W* m = P(z);
        UW cols = prank(m) ? pshape(m)[prank(m) - 1] : 1;
        char32_t row[TEXTCAP * 2];
        UW len = arrtostr32(m, row, cols < TEXTCAP * 2 ? cols : TEXTCAP * 2);
        UW i = 0, k = 0;
        while (i < len && row[i] == U' ') i++;
        for (; i < len && k < TEXTCAP - 1; i++)
            out[k++] = row[i] == U'¯' ? u'-' : row[i] < 0x10000 ? char16_t(row[i]) : u'?';
        out[k] = 0;
    } else {
        ok = false;
    }
    si_popregs(1, 3);
    protdrop(&b);
    protdrop(&a);
    return ok ? out : nullptr;
}
