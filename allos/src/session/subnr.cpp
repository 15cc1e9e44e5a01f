// Showing functions.
#include "session/subnr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exec/aplio.h"
#include "exec/bind.h"
#include "exec/ctrl.h"
#include "exec/defn.h"
#include "exec/dscan.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/token.h"
#include "format/dispforms.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/qem.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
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

// The pieces of code that a function's lines are rendered from: every line
// of a traditional function, or the lines from a dfn's opening brace to its
// closing one (whole lines for a dfn fixed from lines of its own; a dfn in
// a token line is cut into its lines at the line end markers).
struct Pieces {
    W open, close;           // the dfn's braces (the positions of their ids), or 0
    uint32_t first, count;   // lines of the code pocket, or pieces of a token line
    bool named;              // a dfn's name and ← open the first line

    // The range of bytes of piece i: its first token byte and its last.
    void range(W* code, uint32_t i, W* from, W* to) const {
        if (pkind(code) != PK_DATA) {
            *from = i == 0 ? open - 3 : lineend(code, i - 1) + 1;
            *to = i == count - 1 ? close + 1 : lineend(code, i);
            return;
        }
        *from = linefirst(code, first + i);
        *to = linelast(code, first + i);
        if (open && first != 0) {
            if (i == 0) *from = open - 3;
            if (i == count - 1) *to = close + 1;
        }
    }

    // The code byte of the k-th line end marker from the opening brace, or the
    // number of them for k = -1.
    W lineend(W* code, W k) const {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
        W found[1] = {0}, n = 0;
        Token t;
        // markers are met last first: the k-th from the start is the (n-1-k)-th
        for (int pass = 0; pass < 2; pass++) {
            W seen = 0;
            for (W p = close - 4; p > open;) {
                W s = tokread(b, open + 1, p, &t);
                if (s < 0) break;
                if (t.code == TK_STRUCT && t.a == SID_DFNLINEEND) {
                    if (pass == 1 && seen == n - 1 - k) found[0] = p;
                    seen++;
                }
                p = s - 1;
            }
            n = seen;
            if (k < 0) return n;
        }
        return found[0];
    }
};

// The line of a code pocket that holds position p.
uint32_t lineof(W* code, W p) {
    uint32_t lo = 0, hi = codelines(code) - 1;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (W(linelast(code, mid)) < p) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

Pieces piecesof(W* fn) {
    if (pkind(fn) == PK_FUNCTION) return Pieces{0, 0, 0, codelines(fncode(fn)), false};
    W* code = P(fn[DF_CODE]);
    auto* b = reinterpret_cast<uint8_t*>(code);
    W close = fn[DF_ENTRY];
    while (close && (b[close] < SID_DFNEND || b[close] > SID_DFNENDOP2)) close = kwlink(b, close);
    W open = close ? kwlink(b, close) : 0;
    Pieces r{open, close, 0, 1, isref(fn[DF_NAME])};
    if (pkind(code) != PK_DATA && open) r.count = uint32_t(r.lineend(code, -1) + 1);
    if (pkind(code) == PK_DATA && open) {
        r.first = lineof(code, open);
        r.count = lineof(code, close) - r.first + 1;
    }
    if (r.first == 0 && pkind(code) == PK_DATA) r.named = false;   // its first line names it
    return r;
}

// The lines vector in the result register, made from the function in the
// right register (held by keep).
void fnlines(ProtectedLocal* keep) {
    Pieces pc = piecesof(P(keep->pocket));
    W* v = getarray(ET_NESTED, 1, pc.count);
    std::memset(pdata(v), 0, pc.count * sizeof(W));
    ProtectedLocal out;
    protpush(&out, A(v));
    // Registers 6 and 7 are the detokeniser's work registers.
    slotrelease(&reg(6).pocket);
    slotrelease(&reg(7).pocket);
    W* fn = P(keep->pocket);
    bool dfn = pkind(fn) != PK_FUNCTION;
    reg(6).pocket = si_ref(fn[dfn ? DF_CODE : FP_CODE]);
    reg(7).pocket = si_ref(fn[dfn ? DF_SYMVEC : FP_SYMVEC]);
    int level = 0;
    ProtectedLocal line;
    protpush(&line);
    for (uint32_t i = 0; i < pc.count; i++) {
        W from, to;
        pc.range(P(reg(6).pocket), i, &from, &to);
        nrrange(&line.pocket, from, to, &level, i == 0 && pc.named ? P(P(keep->pocket)[DF_NAME]) : nullptr);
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

bool isfn(W v) { return isref(v) && (pkind(P(v)) == PK_FUNCTION || hastag(P(v), TAG_DFN)); }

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
    W* code = P(reg(6).pocket);
    nrrange(slot, linefirst(code, i), linelast(code, i), level, nullptr);
}

void nrrange(W* slot, W from, W to, int* level, W* name) {
    ProtectedLocal held;   // the name: any allocation may move it
    protpush(&held, name ? si_ref(A(name)) : 0);
    W lead = name ? W(symnamelen(name)) + 1 : 0;
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_WCHAR32, 1, 64)));
    ProtectedLocal* was = outslot;
    W waslen = outlen;
    outslot = &out;
    outlen = 0;
    if (name) {
        name = P(held.pocket);
        char32_t text[257];
        UW n = symnamelen(name), done = 0;
        while (done < n) {   // a chunk at a time, read afresh each time
            UW k = 0;
            for (; k < 256 && done + k < n; k++) text[k] = symname(P(held.pocket))[done + k];
            dscan_src = text;
            outsink(W(k), 0);
            done += k;
        }
        text[0] = U'←';
        dscan_src = text;
        outsink(1, 0);
    }
    W* code = P(reg(6).pocket);
    reg(6).data = A(code) + to;
    dscan(0, outsink, level, 1, from);
    // The structural layout opens every line with one blank.
    W* v = P(out.pocket);
    auto* c = static_cast<uint32_t*>(pdata(v));
    W drop = outlen > lead && c[lead] == ' ' ? 1 : 0;
    std::memmove(c + lead, c + lead + drop, size_t(outlen - lead - drop) * 4);
    truncarray(v, UW(outlen - drop));
    squeeze_array(v);
    outslot = was;
    outlen = waslen;
    slotrelease(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
    protdrop(&held);
}

void sub_nr() {
    W f = reg(REG_RIGHT).pocket;
    if (isidiomdfnvalue(f)) {
        // an idiom written as a dfn: its one line
        ProtectedLocal line;
        protpush(&line, A(idiomdfnsource(f)));
        W* v = getarray(ET_NESTED, 1, 1);
        pshape(v)[0] = 1;
        static_cast<W*>(pdata(v))[0] = line.pocket;
        line.pocket = 0;
        protdrop(&line);
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(v);
        return;
    }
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

W* dmtext(W* loc, uint32_t en) {
    constexpr int CAP = 4096;
    char32_t msg[CAP], text[CAP];
    int64_t mlen = 0, tlen = 0, caret = -1;
    if (fsubkind(loc) == FN_EXECUTE) msg[mlen++] = U'\u234E';
    int n = dmx_emtext(msg + mlen, int(CAP - mlen));
    if (n >= 0) {
        mlen += n;
    } else {
        const char16_t* t = errtext(en);
        for (int i = 0; i < errtextlen && mlen < CAP; i++) msg[mlen++] = t[i];
    }
    W line = loc[FF_CODE], names = loc[FF_NAMES], o = loc[FF_TOKOFF];
    bool kept = isref(line) && isref(names) && !(pkind(P(line)) == PK_SIMPLE && ptype(P(line)) == ET_INT32);
    if (kept) {
        if (o >= W(1) << 32) APLERR(ERR_LIMIT);
        W* code = P(line);
        W* name = isref(loc[FF_FN]) ? P(loc[FF_FN]) : nullptr;
        if (name) {
            const char16_t* s = symname(name);
            for (UW i = 0, k = symnamelen(name); i < k && tlen < CAP / 2; i++) text[tlen++] = s[i];
            char digits[24];
            int d = std::snprintf(digits, sizeof digits, "[%lld]", static_cast<long long>(loc[FF_LINE]));
            for (int i = 0; i < d; i++) text[tlen++] = char32_t(digits[i]);
        }
        W c;
        if (pkind(code) == PK_DATA) {
            uint32_t k = uint32_t(linetab_find(code, o));
            c = renderline(line, linelast(code, k), names, linefirst(code, k), o);
        } else {
            if (!name && !scriptmode[1]) {
                for (int i = 0; i < 5; i++) text[tlen++] = U' ';
            }
            c = renderline(line, W(pocketcount(code)) + 31, names, FIRSTTOKENOFF, o);
        }
        W r = renderedtext(text + tlen, CAP - tlen);
        caret = tlen + (c >= 0 && c <= r ? c : 0);
        tlen += r;
    }
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_NESTED, 1, 3)));
    for (int i = 0; i < 3; i++) {
        W* item;
        if (i == 0) {
            item = getarray(ET_WCHAR32, 1, UW(mlen));
            std::memcpy(pdata(item), msg, size_t(mlen) * sizeof(char32_t));
        } else if (!kept) {
            item = P(si_ref(rootarea[RW_EMPTYSTR]));
        } else if (i == 1) {
            item = getarray(ET_WCHAR32, 1, UW(tlen));
            std::memcpy(pdata(item), text, size_t(tlen) * sizeof(char32_t));
        } else {
            item = getarray(ET_WCHAR32, 1, UW(caret + 1));
            auto* d = static_cast<char32_t*>(pdata(item));
            for (int64_t j = 0; j < caret; j++) d[j] = U' ';
            d[caret] = U'\u2227';
        }
        static_cast<W*>(pdata(P(keep.pocket)))[i] = A(item);
    }
    pocketsimplify(&keep.pocket);
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return P(v);
}

W* framelinerec(W* frame, W ns) {
    ProtectedLocal keep[3];   // the record, the frame, the line's text
    protpushn(keep, 3);
    keep[1].pocket = si_ref(A(frame));
    keep[0].pocket = A(si_newframe(0, FLWORDS, FLWORDS));
    P(keep[0].pocket)[FL_NS] = si_ref(ns);
    frame = P(keep[1].pocket);
    bool dfn = hastag(frame, TAG_DFN) && !(frame[DF_FLAGS] & DFF_HIDDEN);
    W fn = pclass(frame) == FC_FUNCTION && pwords(frame) == FNFRAMEWORDS ? frame[FF_FN] : 0;
    bool shown = isref(fn) && pkind(P(fn)) == PK_FUNCTION &&
                 (!(kindword(P(fn)) & FPK_LOCKED) || (kindword(P(fn)) & FPK_UNLOCK));
    if (dfn || shown) {
        W* name = dfn ? si_curfn(frame) : fnnamesym(fn);
        W* r = P(keep[0].pocket);
        r[FL_NAME] = name ? si_ref(A(name)) : 0;
        r[FL_HOME] = si_ref(name && (kindword(name) & SYMK_OWNED) ? name[SYM_OWNER] : stateentry(SE_CURNS));
        W line = dfn ? si_frameline(frame) : frame[FF_LINE];
        W code = dfn ? frame[DF_CODE] : P(fn)[FP_CODE];
        W names = dfn ? frame[DF_SYMVEC] : P(fn)[FP_SYMVEC];
        if (isref(code)) {
            slotrelease(&reg(6).pocket);
            reg(6).pocket = si_ref(code);
            slotrelease(&reg(7).pocket);
            reg(7).pocket = si_ref(names);
            W* c = P(code);
            if (pkind(c) == PK_DATA && line >= 0 && UW(line) < codelines(c))
                nrline(&keep[2].pocket, uint32_t(line), nullptr);
            else if (pkind(c) != PK_DATA)
                nrrange(&keep[2].pocket, FIRSTTOKENOFF, W(pocketcount(c)) + 31, nullptr, nullptr);
            slotrelease(&reg(7).pocket);
            slotrelease(&reg(6).pocket);
        }
        W* number = mkint(int32_t(line));
        P(keep[0].pocket)[FL_LINE] = A(number);
        W* flag = mkint(dfn);
        P(keep[0].pocket)[FL_DFN] = A(flag);
        P(keep[0].pocket)[FL_TEXT] = keep[2].pocket;
        keep[2].pocket = 0;
    }
    W v = keep[0].pocket;
    keep[0].pocket = 0;
    for (ProtectedLocal& k : keep) protdrop(&k);
    return P(v);
}
