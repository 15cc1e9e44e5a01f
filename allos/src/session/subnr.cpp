// Showing functions.
#include "session/subnr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exec/dscan.h"
#include "exec/fixfn.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadavu.h"

namespace {

// The detokeniser's output collects in a 4-byte character vector that grows
// as it fills.
ProtectedLocal* outslot;
W outlen;

W outsink(W count, int blank) {
    W need = count + blank;
    W* v = P(outslot->pocket);
    W cap = W(pocketcount(v));
    if (outlen + need > cap) {
        growvector(&outslot->pocket, UW(cap + need + 64));
        v = P(outslot->pocket);
    }
    auto* c = static_cast<uint32_t*>(pdata(v));
    if (blank) c[outlen++] = ' ';
    for (W i = 0; i < count; i++) c[outlen++] = uint32_t(dscan_src[i]);
    return outlen;
}

// The lines vector in the result register, made from the function in the
// right register (held by keep).
void fnlines(ProtectedLocal* keep) {
    W* fn = P(keep->pocket);
    W* code = fncode(fn);
    uint32_t n = codelines(code);
    W* v = getarray(ET_NESTED, 1, n);
    std::memset(pdata(v), 0, n * sizeof(W));
    ProtectedLocal out;
    protpush(&out, A(v));
    fn = P(keep->pocket);
    // Registers 6 and 7 are the detokeniser's work registers.
    slotrelease(&reg(6).pocket);
    slotrelease(&reg(7).pocket);
    fn = P(keep->pocket);
    reg(6).pocket = si_ref(fn[FP_CODE]);
    reg(7).pocket = si_ref(fn[FP_SYMVEC]);
    int level = 0;
    ProtectedLocal line;
    protpush(&line);
    for (uint32_t i = 0; i < n; i++) {
        nrline(&line.pocket, i, &level);
        static_cast<W*>(pdata(P(out.pocket)))[i] = line.pocket;
        line.pocket = 0;
    }
    protdrop(&line);
    slotrelease(&reg(6).pocket);
    slotrelease(&reg(7).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}

bool isfn(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION; }

// The line vector of the function in the right register, pushed in keep.
void linesof(ProtectedLocal* keep) {
    sub_nr();
    protpush(keep, reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = 0;
}

// z becomes the result; the lines in keep go.
void finish(W* z, ProtectedLocal* keep) {
    squeeze_array(z);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
    protdrop(keep);
}

W* item(W* v, UW i) { return P(static_cast<W*>(pdata(v))[i]); }

}  // namespace

void nrline(W* slot, uint32_t i, int* level) {
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_WCHAR32, 1, 64)));
    ProtectedLocal* was = outslot;
    W waslen = outlen;
    outslot = &out;
    outlen = 0;
    W* code = P(reg(6).pocket);
    reg(6).data = A(code) + linelast(code, i);
    dscan(0, outsink, level, 1, linefirst(code, i));
    // The structural layout opens every line with one blank.
    W* v = P(out.pocket);
    auto* c = static_cast<uint32_t*>(pdata(v));
    W from = outlen && c[0] == ' ' ? 1 : 0;
    std::memmove(c, c + from, size_t(outlen - from) * 4);
    truncarray(v, UW(outlen - from));
    squeeze_array(v);
    outslot = was;
    outlen = waslen;
    slotrelease(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}

void sub_nr() {
    W f = reg(REG_RIGHT).pocket;
    if (!isfn(f)) {
        W* v = getarray(ET_NESTED, 1, 0);
        static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(v);
        return;
    }
    ProtectedLocal keep;
    protpush(&keep, si_ref(f));
    fnlines(&keep);
    protdrop(&keep);
}

void reprcr() {
    ProtectedLocal keep;
    linesof(&keep);
    W* lines = P(keep.pocket);
    UW n = pocketcount(lines), cols = 0;
    for (UW i = 0; i < n; i++) cols = std::max<UW>(cols, pocketcount(item(lines, i)));
    W* m = getmatrix(ET_WCHAR32, n, cols);
    lines = P(keep.pocket);
    auto* d = static_cast<uint32_t*>(pdata(m));
    for (UW i = 0; i < n; i++) {
        W* l = item(lines, i);
        UW k = pocketcount(l);
        for (UW j = 0; j < cols; j++) d[i * cols + j] = j < k ? charat(l, j) : ' ';
    }
    finish(m, &keep);
}

void reprvr() {
    ProtectedLocal keep;
    linesof(&keep);
    W* lines = P(keep.pocket);
    UW n = pocketcount(lines), total = 0;
    W* z;
    if (n == 0) {
        z = getarray(ET_WCHAR32, 1, 0);
    } else {
        for (UW i = 0; i < n; i++) total += 6 + pocketcount(item(lines, i)) + 1;
        total += 6;
        uint32_t sep = avu_code(3);
        z = getarray(ET_WCHAR32, 1, total);
        lines = P(keep.pocket);
        auto* d = static_cast<uint32_t*>(pdata(z));
        UW w = 0;
        auto field = [&](UW i) {
            if (i == 0) {
                for (int k = 0; k < 5; k++) d[w++] = ' ';
                d[w++] = 0x2207;
                return;
            }
            char num[16];
            int len = std::snprintf(num, sizeof num, "[%u]", unsigned(i));
            for (int k = 0; k < len; k++) d[w++] = uint32_t(num[k]);
            for (int k = len; k < 6; k++) d[w++] = ' ';
        };
        for (UW i = 0; i < n; i++) {
            field(i);
            W* l = item(lines, i);
            UW k = pocketcount(l);
            for (UW j = 0; j < k; j++) d[w++] = charat(l, j);
            d[w++] = sep;
        }
        field(0);
        truncarray(z, w);
    }
    finish(z, &keep);
}
