// One number as the text of an edit field.
#include "format/numrectext.h"

#include <cstdio>
#include <cstring>

#include "format/fmt.h"
#include "memory/memory.h"
#include "numeric/decconv.h"
#include "state/aplerror.h"

namespace {

constexpr int32_t FIELD = 64;

double recdouble(const NumRec* r, int at) {
    double x;
    std::memcpy(&x, r->value + at, sizeof x);
    return x;
}

// The text in buf as the caller's 16-bit text.
int32_t copyout(const char32_t* t, int32_t n, char16_t* buf, int32_t cap) {
    if (cap <= 0) return 0;
    int32_t k = 0;
    for (; k < n && k < cap - 1; k++) {
        if (t[k] > 0xFFFF) APLERR(ERR_DOMAIN);
        buf[k] = char16_t(t[k]);
    }
    buf[k] = 0;
    return k;
}

}  // namespace

W* numrec_toarray(const NumRec* r) {
    NumRec d;
    switch (r->type) {
    case ET_BOOL:
    case ET_INT8:
    case ET_INT16:
    case ET_INT32:
    case ET_FLOAT: {
        d.type = ET_DECF_BID;
        Decimal128 v = dbltodec(recdouble(r, 0));
        std::memcpy(d.value, &v, sizeof v);
        return mknumrec(&d);
    }
    case ET_CMPX:
    case ET_DECF_BID: return mknumrec(r);
    default: return nullptr;
    }
}

int32_t num_totext(const NumRec* r, char16_t* buf, int32_t cap, int32_t precision, int32_t width, int32_t trim) {
    FmtValue v;
    switch (r->type) {
    case ET_BOOL:
    case ET_INT8:
    case ET_INT16:
    case ET_INT32:
    case ET_FLOAT:
        v.kind = 2;
        v.dec = dbltodec(recdouble(r, 0));
        break;
    case ET_DECF_BID:
        v.kind = 2;
        std::memcpy(&v.dec, r->value, sizeof v.dec);
        break;
    case ET_CMPX:
        // a complex number formats only when it is real
        if (recdouble(r, 8) != 0) APLERR(ERR_DOMAIN);
        v.kind = 1;
        v.d = recdouble(r, 0);
        break;
    default: return copyout(U"", 0, buf, cap);
    }
    char32_t t[FIELD + 1];
    fmt_pairtext(&v, FIELD, width != -1 ? width : precision, fmt_precision(ET_DECF_BID), t);
    int32_t from = 0, n = FIELD;
    while (from < n && t[from] == U' ') from++;
    while (n > from && t[n - 1] == U'_') n--;
    bool point = false;
    for (int32_t i = from; i < n; i++) point = point || t[i] == U'.';
    if (point && (width == -1 || trim)) {
        while (t[n - 1] == U'0') n--;
        if (t[n - 1] == U'.') n--;
    }
    for (int32_t i = from; i < n; i++)
        if (t[i] == U'¯') t[i] = U'-';
    return copyout(t + from, n - from, buf, cap);
}

int32_t numrec_totext(const NumRec* r, char16_t* buf, int32_t cap, int32_t precision, int32_t width,
                      int32_t trim) {
    if (r->type != ET_CMPX) return num_totext(r, buf, cap, precision, width, trim);
    NumRec part;
    part.type = ET_FLOAT;
    std::memcpy(part.value, r->value, 8);
    int32_t n = num_totext(&part, buf, cap, precision, width, trim);
    if (cap - n < 2) return copyout(U"", 0, buf, cap);
    buf[n++] = u'J';
    std::memcpy(part.value, r->value + 8, 8);
    return n + num_totext(&part, buf + n, cap - n, precision, width, trim);
}

int32_t num_scalartext(W* array, char16_t* buf, int32_t cap, int32_t precision) {
    if (!array || !isarray(array) || pkind(array) != PK_SIMPLE || !(typeinfo[ptype(array)].flags & TF_NUMERIC))
        return copyout(U"", 0, buf, cap);
    uint32_t t = ptype(array);
    NumRec r;
    if (prank(array) == 0 && (t <= ET_FLOAT || t == ET_CMPX || t == ET_DECF_BID)) {
        if (t == ET_CMPX || t == ET_DECF_BID) {
            r.type = int32_t(t);
            std::memcpy(r.value, pdata(array), 16);
        } else {
            r.type = ET_FLOAT;
            double x = pock_realat(array, 0, 0);
            std::memcpy(r.value, &x, sizeof x);
        }
        return numrec_totext(&r, buf, cap, precision, -1, 0);
    }
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d", pock_intat(array, 0, 0));
    char32_t t32[16];
    for (int i = 0; i < n; i++) t32[i] = char32_t(text[i]);
    return copyout(t32, n, buf, cap);
}
