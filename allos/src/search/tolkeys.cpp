// Tolerant class keys, column by column: the values of one column are graded
// and chained, a new class starting wherever a value is not tolerantly equal
// to its predecessor.  Two tolerantly equal values of a column always fall
// into one class, since every value sorted between them is tolerantly equal
// to both its neighbours.  A cell's row of classes is then searched among
// all rows, exactly, so that its key is the position of the first cell with
// the same row.
#include "search/tolkeys.h"

#include <cmath>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "search/same.h"
#include "sort/grade.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

template <class S>
void gather(double* out, UW count, UW step, bool mag, const S* d, UW i) {
    for (UW k = 0; k < count; k++) {
        double v = double(d[k * step + i]);
        out[k] = mag ? std::fabs(v) : v;
    }
}

void gatherbits(double* out, UW count, UW step, const uint8_t* d, UW i) {
    for (UW k = 0; k < count; k++) {
        UW b = k * step + i;
        out[k] = d[b >> 3] >> (7 - (b & 7)) & 1;
    }
}

// The classes of one column: the graded values chained under tolerance t.
// Returns the last class number.
template <class G, class M>
W chain(const G* g, UW n, int io, const double* col, double t, M* cls, UW f, UW i) {
    W h = 0;
    if (n == 0) return h;
    double w = col[g[0] - io];
    for (UW k = 0; k < n; k++) {
        UW r = UW(int64_t(g[k]) - io);
        double v = col[r];
        if (v != w && !(std::fabs(w - v) <= t * std::fmax(std::fabs(w), std::fabs(v)))) h++;
        cls[r * f + i] = M(h);
        w = v;
    }
    return h;
}

template <class M>
W chainby(W* grade, UW n, int io, const double* col, double t, M* cls, UW f, UW i) {
    const void* g = pdata(grade);
    switch (ptype(grade)) {
    case ET_INT8: return chain(static_cast<const int8_t*>(g), n, io, col, t, cls, f, i);
    case ET_INT16: return chain(static_cast<const int16_t*>(g), n, io, col, t, cls, f, i);
    case ET_INT32: return chain(static_cast<const int32_t*>(g), n, io, col, t, cls, f, i);
    default: aplerror(ERR_INTERNAL, 0, 0, "same", 3158);
    }
}

}  // namespace

void tolcolumn(double* out, UW count, UW step, uint32_t g, uint32_t src, const void* data, UW i) {
    bool mag = g == ET_CMPX;
    switch (src) {
    case ET_BOOL: return gatherbits(out, count, step, static_cast<const uint8_t*>(data), i);
    case ET_INT8: return gather(out, count, step, mag, static_cast<const int8_t*>(data), i);
    case ET_INT16: return gather(out, count, step, mag, static_cast<const int16_t*>(data), i);
    case ET_INT32: return gather(out, count, step, mag, static_cast<const int32_t*>(data), i);
    // An int64 side meets a float side in the tolerant cell search: its
    // items are read as float64 like those of the narrower integers.
    case ET_INT64: return gather(out, count, step, mag, static_cast<const int64_t*>(data), i);
    case ET_FLOAT: return gather(out, count, step, mag, static_cast<const double*>(data), i);
    case ET_CMPX: {
        const double* d = static_cast<const double*>(data);
        for (UW k = 0; k < count; k++) {
            const double* z = d + 2 * (k * step + i);
            out[k] = std::hypot(z[0], z[1]);
        }
        return;
    }
    default: aplerror(ERR_INTERNAL, 0, 0, "same", 3120);
    }
}

void tolcellkeys(uint32_t a, UW E, UW f, uint32_t c, UW N) {
    int io = curio();
    uint32_t g = a > c ? a : c;
    double t = curct() * (g == ET_CMPX ? 2 : 1);
    // The arguments, held while the registers serve the grades.
    ProtectedLocal args[4]{};
    ProtectedLocal& tab = args[3];
    ProtectedLocal& look = args[2];
    ProtectedLocal& cls = args[1];
    ProtectedLocal& col = args[0];
    protpushn(args, 4);
    if (E) {
        tab.pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT) = RegisterSlot{};
    } else {
        slotrelease(&reg(REG_LEFT).pocket);
    }
    look.pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    UW rows = E + N;
    uint32_t mt = indextypefor(rows + UW(io));
    if (mt == ET_FLOAT) aplerror(ERR_INTERNAL, 0, 0, "same", 3158);
    cls.pocket = A(getmatrix(mt, rows, f));
    col.pocket = A(getarray(ET_FLOAT, 1, rows));
    W top = 0;
    for (UW i = 0; i < f; i++) {
        double* v = static_cast<double*>(pdata(P(col.pocket)));
        if (E) tolcolumn(v, E, f, g, a, pdata(P(tab.pocket)), i);
        tolcolumn(v + E, N, f, g, c, pdata(P(look.pocket)), i);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = addref(&col.pocket);
        gradedir = 1;
        gradecells();
        slotrelease(&reg(REG_RIGHT).pocket);
        // A grade of two cells in origin 0 may come out boolean.
        if (ptype(P(reg(REG_RESULT).pocket)) == ET_BOOL) retype(&reg(REG_RESULT).pocket, ET_INT8);
        W* gr = P(reg(REG_RESULT).pocket);
        v = static_cast<double*>(pdata(P(col.pocket)));
        void* m = pdata(P(cls.pocket));
        W h;
        switch (mt) {
        case ET_INT8: h = chainby(gr, rows, io, v, t, static_cast<int8_t*>(m), f, i); break;
        case ET_INT16: h = chainby(gr, rows, io, v, t, static_cast<int16_t*>(m), f, i); break;
        default: h = chainby(gr, rows, io, v, t, static_cast<int32_t*>(m), f, i); break;
        }
        if (h > top) top = h;
        slotrelease(&reg(REG_RESULT).pocket);
    }
    if (indextypefor(UW(top)) != mt) squeeze_array(P(cls.pocket));
    reg(REG_LEFT).pocket = cls.pocket;
    reg(REG_RIGHT).pocket = addref(&cls.pocket);
    cls.pocket = 0;
    prot_cutback(&args[3]);
    indexof();
    if (rows + UW(io) <= 32767) squeeze_array(P(reg(REG_RESULT).pocket));
}
