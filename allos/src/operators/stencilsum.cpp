// Stencil kernels that sum: the window sum as a separable box filter (running
// sums down the columns, then along each row), and the weighted sums of the
// convolution-like forms with their compared variants.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "kernels/cellpick.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/stencil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/match.h"

namespace {

[[noreturn]] void sterror(uint32_t en, int line) { aplerror(en, 0, 0, "stencil", line); }

constexpr UW MAXDIM = 2147483647;

// n bits from bit position at of bits, as bytes 0 or 1.
void expandbits(const uint8_t* bits, UW at, UW n, uint8_t* out) {
    UW k = 0;
    for (; k < n && ((at + k) & 7); k++) out[k] = (bits[(at + k) >> 3] >> (7 - ((at + k) & 7))) & 1;
    const uint8_t* byte = bits + ((at + k) >> 3);
    for (; k + 8 <= n; k += 8) std::memcpy(out + k, &bittobyte[*byte++], 8);
    for (; k < n; k++) out[k] = (bits[(at + k) >> 3] >> (7 - ((at + k) & 7))) & 1;
}

// The rows of ⍵ in a type the kernels add directly: themselves, or for bits
// (In uint8_t) rows expanded into bytes, in row buffer slot of the caller's
// buffers of nc bytes each.
template <class In>
struct Rows {
    const void* data;
    UW nc;
    uint8_t* buf;
    const In* row(UW r, UW slot) const {
        if constexpr (std::is_same_v<In, uint8_t>) {
            expandbits(static_cast<const uint8_t*>(data), r * nc, nc, buf + slot * nc);
            return buf + slot * nc;
        } else {
            return static_cast<const In*>(data) + r * nc;
        }
    }
};

// Element-type choice for a sum bounded by bound, never narrower than floor.
uint32_t sumtype(double bound, uint32_t floor) {
    uint32_t t = bound <= 127 ? ET_INT8 : bound <= 32767 ? ET_INT16 : bound <= double(MAXDIM) ? ET_INT32 : ET_FLOAT;
    return typeinfo[floor].order > typeinfo[t].order && floor != ET_BOOL ? floor : t;
}

// A scratch byte vector of n bytes held in keep; its data is read with
// scratchdata once nothing more is allocated.
void scratch(ProtectedLocal* keep, UW n) { protpush(keep, A(getarray(ET_INT8, 1, n + 8))); }
// The scratch data, on an 8-byte boundary.
uint8_t* scratchdata(ProtectedLocal* keep) {
    auto* s = static_cast<uint8_t*>(pdata(P(keep->pocket)));
    return s + (8 - reinterpret_cast<uintptr_t>(s) % 8) % 8;
}

template <class In, class Out>
void boxsum(const Rows<In>& src, Out* z, Out* buf, UW nr, UW nc, UW h, UW v) {
    // Down the columns: row i is the sum of input rows i-h to i+h that exist.
    std::memset(z, 0, nc * sizeof(Out));
    for (UW r = 0; r <= h && r < nr; r++) {
        const In* x = src.row(r, 0);
        for (UW j = 0; j < nc; j++) z[j] = Out(z[j] + x[j]);
    }
    for (UW i = 1; i < nr; i++) {
        Out *prev = z + (i - 1) * nc, *cur = z + i * nc;
        const In* in = i + h < nr ? src.row(i + h, 0) : nullptr;
        const In* out = i > h ? src.row(i - h - 1, 1) : nullptr;
        if (in && out)
            for (UW j = 0; j < nc; j++) cur[j] = Out(Out(prev[j] + in[j]) - out[j]);
        else if (in)
            for (UW j = 0; j < nc; j++) cur[j] = Out(prev[j] + in[j]);
        else
            for (UW j = 0; j < nc; j++) cur[j] = Out(prev[j] - out[j]);
    }
    // Along each row, from a copy of it.
    for (UW i = 0; i < nr; i++) {
        Out* row = z + i * nc;
        std::memcpy(buf, row, nc * sizeof(Out));
        Out s = 0;
        for (UW j = 0; j <= v; j++) s = Out(s + buf[j]);
        row[0] = s;
        UW j = 1;
        for (; j <= v; j++) row[j] = s = Out(s + buf[j + v]);
        for (; j + v < nc; j++) row[j] = s = Out(s + Out(buf[j + v] - buf[j - v - 1]));
        for (; j < nc; j++) row[j] = s = Out(s - buf[j - v - 1]);
    }
}

template <class In>
void boxsumto(uint32_t out, const Rows<In>& src, void* z, void* buf, UW nr, UW nc, UW h, UW v) {
    switch (out) {
    case ET_INT8: return boxsum(src, static_cast<int8_t*>(z), static_cast<int8_t*>(buf), nr, nc, h, v);
    case ET_INT16: return boxsum(src, static_cast<int16_t*>(z), static_cast<int16_t*>(buf), nr, nc, h, v);
    case ET_INT32: return boxsum(src, static_cast<int32_t*>(z), static_cast<int32_t*>(buf), nr, nc, h, v);
    default: return boxsum(src, static_cast<double*>(z), static_cast<double*>(buf), nr, nc, h, v);
    }
}

bool summable(uint32_t t) { return t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_FLOAT; }

// ---- weighted sums --------------------------------------------------------------------

struct Weighting {
    UW nr, nc, a, b, filters;
    const double* w;   // filters × a × b weights
    int cmp;           // 0 for the sums, else the comparison's token code
    double t;
};

// The weighted sum of window (i, j) under filter k.
template <class In>
double wsum(const Weighting& g, const In* const* rows, UW i, UW j, UW k) {
    UW h = g.a / 2, v = g.b / 2;
    UW c0 = j >= v ? j - v : 0, c1 = j + v < g.nc ? j + v : g.nc - 1;
    double s = 0;
    for (UW r = 0; r < g.a; r++) {
        UW row = i - h + r;
        if (row >= g.nr) continue;
        const double* wr = g.w + (k * g.a + r) * g.b;   // column c's weight at wr[c + v - j]
        const In* x = rows[row % g.a];
        for (UW c = c0; c <= c1; c++) s += wr[c + v - j] * double(x[c]);
    }
    return s;
}

bool compare(int cmp, double t, double s) {
    switch (cmp) {
    case 19: return t < s;
    case 20: return t <= s;
    case 21: return t == s;
    case 22: return t >= s;
    case 23: return t > s;
    default: return t != s;
    }
}

template <class In>
void weightloop(const Weighting& g, const Rows<In>& src, const In** rows, uint32_t zt, void* z) {
    UW h = g.a / 2, next = 0;   // rows are made ready once each, in order, in a ring of a
    uint8_t* bits = static_cast<uint8_t*>(z);
    UW cell = 0;
    for (UW i = 0; i < g.nr; i++) {
        for (; next < g.nr && next <= i + h; next++) rows[next % g.a] = src.row(next, next % g.a);
        for (UW j = 0; j < g.nc; j++)
            for (UW k = 0; k < g.filters; k++, cell++) {
                double s = wsum(g, rows, i, j, k);
                if (g.cmp) {
                    if (compare(g.cmp, g.t, s)) bits[cell >> 3] |= uint8_t(0x80 >> (cell & 7));
                    continue;
                }
                switch (zt) {
                case ET_INT8: static_cast<int8_t*>(z)[cell] = int8_t(s); break;
                case ET_INT16: static_cast<int16_t*>(z)[cell] = int16_t(s); break;
                case ET_INT32: static_cast<int32_t*>(z)[cell] = int32_t(s); break;
                default: static_cast<double*>(z)[cell] = s; break;
                }
            }
    }
}

// A numeric scalar of a summable type as a float64.
double realvalue(W* p) {
    if (ptype(p) == ET_FLOAT) return *static_cast<const double*>(pdata(p));
    return double(pock_scalarint(p, 0));
}

}  // namespace

double absbound(uint32_t type, UW n, const void* data) {
    if (type == ET_BOOL) return 1;
    if (type == ET_FLOAT) return 1e12;
    if (n == 0) return 0;
    int64_t lo, hi;
    switch (type) {
    case ET_INT8: {
        int8_t a, b;
        rangescan(type, n, data, &a, &b);
        lo = a, hi = b;
        break;
    }
    case ET_INT16: {
        int16_t a, b;
        rangescan(type, n, data, &a, &b);
        lo = a, hi = b;
        break;
    }
    default: {
        int32_t a, b;
        rangescan(type, n, data, &a, &b);
        lo = a, hi = b;
        break;
    }
    }
    return double(-lo > hi ? -lo : hi);
}

int stencilsum(UW a, UW b) {
    W* w = P(reg(REG_RIGHT).pocket);
    UW nr = pshape(w)[0], nc = pshape(w)[1];
    if (nr > MAXDIM || nc > MAXDIM) sterror(ERR_LIMIT, 138);
    if (a > nr || b > nc) sterror(ERR_LENGTH, 139);
    uint32_t t = ptype(w);
    if (pkind(w) != PK_SIMPLE || !summable(t)) return 0;
    double bound = t == ET_BOOL ? double(a) * double(b) : absbound(t, pocketcount(w), pdata(w)) * double(a) * double(b);
    uint32_t zt = sumtype(bound, t);
    UW zb = typeinfo[zt].bytes;
    ProtectedLocal keep;
    scratch(&keep, nc * zb + (t == ET_BOOL ? 2 * nc : 0));
    reg(REG_RESULT).pocket = A(getmatrix(zt, nr, nc));
    uint8_t* buf = scratchdata(&keep);
    void* z = pdata(P(reg(REG_RESULT).pocket));
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    uint8_t* rowbufs = buf + nc * zb;
    UW h = a / 2, v = b / 2;
    switch (t) {
    case ET_BOOL: boxsumto(zt, Rows<uint8_t>{x, nc, rowbufs}, z, buf, nr, nc, h, v); break;
    case ET_INT8: boxsumto(zt, Rows<int8_t>{x, nc, nullptr}, z, buf, nr, nc, h, v); break;
    case ET_INT16: boxsumto(zt, Rows<int16_t>{x, nc, nullptr}, z, buf, nr, nc, h, v); break;
    case ET_INT32: boxsumto(zt, Rows<int32_t>{x, nc, nullptr}, z, buf, nr, nc, h, v); break;
    default: boxsumto(zt, Rows<double>{x, nc, nullptr}, z, buf, nr, nc, h, v); break;
    }
    protdrop(&keep);
    return 1;
}

int weightkernel(UW a, UW b, W weights, W threshold, int cmp, bool filters) {
    W* wt = P(weights);
    uint32_t wr = prank(wt);
    if (wr != (filters ? 3u : 2u)) sterror(ERR_RANK, 272);
    UW l = filters ? pshape(wt)[0] : 1;
    if (l == 0) sterror(ERR_LENGTH, 274);
    if (pshape(wt)[wr - 2] != a || pshape(wt)[wr - 1] != b) sterror(ERR_LENGTH, 275);
    W* w = P(reg(REG_RIGHT).pocket);
    if (pkind(wt) != PK_SIMPLE || pkind(w) != PK_SIMPLE) return 0;   // the model sums nested items item-wise
    if (!(typeinfo[ptype(wt)].flags & TF_NUMERIC)) sterror(ERR_DOMAIN, 276);
    if (!(typeinfo[ptype(w)].flags & TF_NUMERIC)) sterror(ERR_DOMAIN, 278);
    uint32_t xt = ptype(w), ft = ptype(wt);
    if (!summable(xt) || !summable(ft)) return 0;
    UW nr = pshape(w)[0], nc = pshape(w)[1];
    if (nr > MAXDIM || nc > MAXDIM) sterror(ERR_LIMIT, 282);
    if (a > nr || b > nc) sterror(ERR_LENGTH, 283);
    Weighting g{nr, nc, a, b, l, nullptr, cmp, 0};
    if (cmp) {
        W* tp = P(threshold);
        if (pkind(tp) != PK_SIMPLE || !summable(ptype(tp))) return 0;
        if (prank(tp) != 0) sterror(ERR_RANK, 290);
        g.t = realvalue(tp);
    }
    UW nw = l * a * b;
    double bound = absbound(xt, pocketcount(w), pdata(w)) * absbound(ft, nw, pdata(wt)) * double(a) * double(b);
    uint32_t zt = ET_BOOL;
    if (!cmp) {
        zt = sumtype(bound, typeinfo[xt].order > typeinfo[ft].order ? xt : ft);
    } else if (double ct = curct(); ct != 0 && g.t != 0) {
        // Sums that may not be integers, or a threshold that is tolerantly
        // but not exactly an integer, need the tolerant comparison.
        double k = std::nearbyint(g.t);
        if (bound >= double(MAXDIM) || (k != g.t && std::fabs(g.t - k) <= ct * std::fmax(std::fabs(g.t), std::fabs(k))))
            return 0;
    }
    // Scratch: the weights as float64, the ring of a row pointers, and for
    // bits the a byte rows they point at.
    UW ringbytes = xt == ET_BOOL ? a * nc : 0;
    ProtectedLocal held, keep;
    protpush(&held, si_ref(weights));
    scratch(&keep, nw * 8 + a * 8 + ringbytes);
    UW count = mulchk(mulchk(nr, nc), l);
    W* z = getarray(zt, filters ? 3 : 2, count);
    pshape(z)[0] = nr;
    pshape(z)[1] = nc;
    if (filters) pshape(z)[2] = l;
    if (zt == ET_BOOL) std::memset(pdata(z), 0, (count + 7) / 8);
    reg(REG_RESULT).pocket = A(z);
    // Nothing is allocated from here on.
    uint8_t* s = scratchdata(&keep);
    auto* wd = reinterpret_cast<double*>(s);
    wt = P(held.pocket);
    for (UW i = 0; i < nw; i++) {
        switch (ft) {
        case ET_BOOL: wd[i] = (static_cast<const uint8_t*>(pdata(wt))[i >> 3] >> (7 - (i & 7))) & 1; break;
        case ET_INT8: wd[i] = static_cast<const int8_t*>(pdata(wt))[i]; break;
        case ET_INT16: wd[i] = static_cast<const int16_t*>(pdata(wt))[i]; break;
        case ET_INT32: wd[i] = static_cast<const int32_t*>(pdata(wt))[i]; break;
        default: wd[i] = static_cast<const double*>(pdata(wt))[i]; break;
        }
    }
    g.w = wd;
    void* ptrs = s + nw * 8;
    uint8_t* ring = s + nw * 8 + a * 8;
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    void* zd = pdata(P(reg(REG_RESULT).pocket));
    switch (xt) {
    case ET_BOOL: weightloop(g, Rows<uint8_t>{x, nc, ring}, static_cast<const uint8_t**>(ptrs), zt, zd); break;
    case ET_INT8: weightloop(g, Rows<int8_t>{x, nc, nullptr}, static_cast<const int8_t**>(ptrs), zt, zd); break;
    case ET_INT16: weightloop(g, Rows<int16_t>{x, nc, nullptr}, static_cast<const int16_t**>(ptrs), zt, zd); break;
    case ET_INT32: weightloop(g, Rows<int32_t>{x, nc, nullptr}, static_cast<const int32_t**>(ptrs), zt, zd); break;
    default: weightloop(g, Rows<double>{x, nc, nullptr}, static_cast<const double**>(ptrs), zt, zd); break;
    }
    protdrop(&keep);
    protdrop(&held);
    if (!cmp) squeeze_array(P(reg(REG_RESULT).pocket));
    return 1;
}
