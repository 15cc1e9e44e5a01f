// ⎕VFI: the numbers of a text's fields and which fields are numbers, written
// once over the text's character width.
#include "format/quadvfi.h"

#include <cerrno>
#include <cstring>

#include "exec/apply.h"
#include "exec/aplio.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "numeric/numscan.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

constexpr int CODE_VFI = 145;

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "quadvfi", line); }

// The separators (the left argument) or, with none, fields of non-blanks.
// The separators are read through their register: allocations move them.
struct Fields {
    W* seps;   // the left-argument slot, or null for the blank form
    UW nseps;
    bool issep(uint32_t c) const {
        for (UW i = 0; i < nseps; i++)
            if (charat(P(*seps), i) == c) return true;
        return false;
    }
};

template <class C>
ScannedNumber* scannum(ScannedNumber* r, const C* t, int64_t n, int64_t* used, int32_t repr) {
    if constexpr (sizeof(C) == 1) return numscan1(r, t, n, used, repr);
    else if constexpr (sizeof(C) == 2) return numscan2(r, t, n, used, repr);
    else return numscan4(r, t, n, used, repr);
}

// The field at t[i] ends before the index returned.
template <class C>
UW fieldend(const C* t, UW n, UW i, const Fields& f) {
    if (!f.seps) {
        while (i < n && t[i] != ' ') i++;
        return i;
    }
    while (i < n && !f.issep(t[i])) i++;
    if (i < n && t[i] == ' ' && f.nseps > 1) {
        // a run of blanks before a separator is one separator with it
        UW j = i;
        while (j < n && t[j] == ' ') j++;
        return j < n && f.issep(t[j]) ? j : j - 1;
    }
    return i;
}

// Walk the fields of t: fn(start, end) for each; an empty field after a
// final separator that is not a blank too.
template <class C, class Fn>
void eachfield(const C* t, UW n, const Fields& f, Fn fn) {
    UW i = 0;
    while (i < n && t[i] == ' ') i++;
    bool last = false;   // the last field ended at a separator that is not a blank
    while (i < n) {
        UW e = fieldend(t, n, i, f);
        fn(i, e);
        last = e < n && t[e] != ' ';
        i = e < n ? e + 1 : e;
        while (i < n && t[i] == ' ') i++;
    }
    if (f.seps && last) fn(n, n);
}

// A result vector of values: float, complex or decimal.
void storevalue(void* d, uint32_t type, UW k, const ScannedNumber& v) {
    switch (type) {
    case ET_FLOAT: static_cast<double*>(d)[k] = v.f; break;
    case ET_CMPX:
        static_cast<double*>(d)[2 * k] = v.type == ET_CMPX ? v.z[0] : v.f;
        static_cast<double*>(d)[2 * k + 1] = v.type == ET_CMPX ? v.z[1] : 0;
        break;
    default: std::memcpy(static_cast<Decimal128*>(d) + k, &v.dec, sizeof(Decimal128));
    }
}
void storezero(void* d, uint32_t type, UW k) {
    ScannedNumber z{};
    z.type = type;
    if (type == ET_DECF_BID) z.dec.w[1] = 0x3040000000000000ull, z.dec.w[0] = 0;
    storevalue(d, type, k, z);
}

template <class C>
void vfi(const Fields& f) {
    UW count = 0;
    {
        W* r = P(reg(REG_RIGHT).pocket);
        eachfield(static_cast<const C*>(pdata(r)), pocketcount(r), f, [&](UW, UW) { count++; });
    }
    int32_t repr = curfr();
    uint32_t type = repr == FR_DECIMAL ? ET_DECF_BID : ET_FLOAT;
    ProtectedLocal res[2];
    protpushn(res, 2);
    res[0].pocket = A(getarray(ET_INT8, 1, count));
    for (bool widened = false;;) {
        slotrelease(&res[1].pocket);
        res[1].pocket = A(getarray(type, 1, count));
        W* r = P(reg(REG_RIGHT).pocket);
        const C* t = static_cast<const C*>(pdata(r));
        int8_t* ok = static_cast<int8_t*>(pdata(P(res[0].pocket)));
        void* val = pdata(P(res[1].pocket));
        UW k = 0;
        uint32_t wider = 0;
        eachfield(t, pocketcount(r), f, [&](UW s, UW e) {
            if (wider) return;
            ok[k] = 1;
            if (s == e) return storezero(val, type, k++);
            ScannedNumber v;
            int64_t used;
            scannum(&v, t + s, int64_t(e - s), &used, repr);
            if (errno == ENOMEM) fail(ERR_LIMIT, __LINE__);
            bool good = errno == 0 && used > 0;
            for (UW i = s + UW(used); good && i < e; i++) good = t[i] == ' ';
            if (good && uint32_t(v.type) != type && type != ET_CMPX) {
                // float to decimal or complex, decimal to complex: once
                if (!widened) wider = v.type == ET_DECF_BID ? ET_DECF_BID : ET_CMPX;
                good = false;
            }
            if (good) storevalue(val, type, k, v);
            else ok[k] = 0, storezero(val, type, k);
            k++;
        });
        if (!wider) break;
        widened = true;
        type = wider;
        repr = wider == ET_DECF_BID ? FR_DECIMAL : FR_BINARY;
    }
    W* z = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(z))[0] = res[0].pocket;
    static_cast<W*>(pdata(z))[1] = res[1].pocket;
    res[0].pocket = res[1].pocket = 0;
    protdrop(&res[0]);
    protdrop(&res[1]);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

bool chararray(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

void quadvfi() {
    numscan_opts = complexv12 ? &numopts_real : &numopts_scan;
    W* r = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!r || !chararray(r)) fail(ERR_DOMAIN, __LINE__);
    if (prank(r) > 1) fail(ERR_RANK, __LINE__);
    Fields f{nullptr, 0};
    if (W l = reg(REG_LEFT).pocket) {
        if (!isref(l) || !chararray(P(l))) fail(ERR_DOMAIN, __LINE__);
        if (prank(P(l)) > 1) fail(ERR_RANK, __LINE__);
        f = Fields{&reg(REG_LEFT).pocket, pocketcount(P(l))};
    }
    switch (ptype(r)) {
    case ET_CHAR8:
    case ET_WCHAR8: vfi<uint8_t>(f); break;
    case ET_WCHAR16: vfi<char16_t>(f); break;
    default: vfi<char32_t>(f); break;
    }
}

}  // namespace

void quadvfi_init() { sethandler(CODE_VFI, quadvfi, quadvfi); }
