// Array display: the entry, its output modes and the session output.
//
// disparray runs the two passes and points the callbacks at one of six
// destinations.  A session display no wider than ⎕PW streams straight out; a
// wider one is built as a character matrix and written in blocks of at most
// ⎕PW columns, continuation blocks indented by six blanks.
#include <cstring>

#include "format/dispforms.h"
#include "format/display.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/stack.h"

DispSettings dispsettings{10, 76};
DispHooks disphooks;
int32_t sessoutstate;
DispLineFn displinefn;

constexpr int32_t MSG_MISMATCH = 123;   // "Display encountered an unexpected element type within an array"
constexpr UW LINELIMIT = UW(1) << 32;

// The write cursor over the character result of modes 0, 1 and 5 (and of the
// matrix that the session folds).  Registered in the result register, so its
// positions move with the result.
static AccCursor dmcur;
static JmpBuf* disprecover;
// The session display in progress is built as a matrix for folding.
static bool foldbuilt;

static void noblanks(UW) {}

// Index of the next character of the result; INTERNAL ERROR when it lies
// outside: the layout and the output disagree.
static UW dmnext() {
    UW i = UW(dmcur.cur - dmcur.start) / sizeof(uint32_t);
    if (!isref(reg(REG_RESULT).pocket) || i >= dmcur.count)
        aplerror(ERR_INTERNAL, MSG_MISMATCH, 0, "disp2", __LINE__);
    return i;
}

void dm_store(char32_t c, uint32_t) {
    dmnext();
    std::memcpy(dmcur.cur, &c, sizeof c);
    dmcur.cur += sizeof c;
}

void dm_storeattr(char32_t c, uint32_t attr) {
    UW i = dmnext();
    static_cast<int8_t*>(pdata(P(reg(REG_LEFT).pocket)))[i] = int8_t(attr);
    dm_store(c, attr);
}

// A fresh 32-bit character array of rank and shape, kept from narrowing and
// filled with blanks, in the result register under the write cursor.
static void dmalloc(uint32_t rank, const UW* shape) {
    UW n = 1;
    for (uint32_t k = 0; k < rank; k++) n = mulchk(n, shape[k]);
    slotrelease(&reg(REG_RESULT).pocket);
    dmcur.type = ET_WCHAR32;
    dmcur.want = ET_WCHAR32;
    dmcur.rank = int32_t(rank);
    dmcur.count = n;
    for (uint32_t k = 0; k < rank; k++) dmcur.shape[k] = shape[k];
    acc_alloc(&dmcur, &reg(REG_RESULT).pocket);
    W* p = P(reg(REG_RESULT).pocket);
    kindword(p) |= KW_KEEPTYPE;
    uint32_t* d = static_cast<uint32_t*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = U' ';
}

// Bit DC_NONSIMPLE of a nested value's column record (kept by its blank layout).
static bool nonsimple(W* r) {
    if (lytype(r) == LY_NESTED) return lycolrec(r)[LY_FORMAT] & DC_NONSIMPLE;
    return lytype(r) == LY_BLANK && (r[LY_FORMAT] & DC_NONSIMPLE);
}

void dm_result(int flag) {
    W* r = dlayout();
    W* v = darray();
    UW w = layoutwidth(r);
    UW shape[15];
    uint32_t rank = 2;
    UW lines = layoutlines(r);
    if (flag == 0 && !(ptype(v) == ET_NESTED && nonsimple(r))) {
        // shaped like the value: no separator lines, no blank rows
        newlinefn = disp_nonewline;
        blanksfn = noblanks;
        rank = prank(v) ? prank(v) : 1;
        for (uint32_t k = 0; k + 1 < rank; k++) shape[k] = pshape(v)[k];
        shape[rank - 1] = w;
    } else if (flag == 0 && !dispflag) {
        rank = 1;
        shape[0] = w;
    } else {
        if (lines >= LINELIMIT) APLERR(ERR_LIMIT);
        shape[0] = lines;
        shape[1] = w;
    }
    dmalloc(rank, shape);
    dispflag = 0;
}

void dm_resultattr(int flag) {
    dm_result(flag);
    W* z = P(reg(REG_RESULT).pocket);
    uint32_t rank = prank(z);
    UW n = pocketcount(z);
    slotrelease(&reg(REG_LEFT).pocket);
    W* a = getarray(ET_INT8, rank, n);
    z = P(reg(REG_RESULT).pocket);
    for (uint32_t k = 0; k < rank; k++) pshape(a)[k] = pshape(z)[k];
    kindword(a) |= KW_KEEPTYPE;
    std::memset(pdata(a), 0, n);
    reg(REG_LEFT).pocket = A(a);
}

// ---- control characters -----------------------------------------------------------------------

static char32_t charat(W* p, UW i) {
    const uint8_t* d = static_cast<const uint8_t*>(pdata(p));
    switch (ptype(p)) {
    case ET_WCHAR16: { uint16_t c; std::memcpy(&c, d + 2 * i, 2); return c; }
    case ET_WCHAR32: { uint32_t c; std::memcpy(&c, d + 4 * i, 4); return c; }
    default: return d[i];
    }
}

// What a character painted over another leaves: a blank never erases.
static char32_t overstrike(char32_t d, char32_t c) {
    if (c == d || c == U' ') return d;
    if (d == U' ') return c;
    if (disphooks.overstrike) {
        char32_t lo = c < d ? c : d, hi = c < d ? d : c;
        if (char32_t o = disphooks.overstrike(lo, hi)) return o;
        if (char32_t o = disphooks.overstrike(hi, lo)) return o;
    }
    return c;
}

int dispctl(W* src, W* dst) {
    W* m = P(*src);
    UW rows = prank(m) == 2 ? pshape(m)[0] : 1;
    UW cols = prank(m) == 2 ? pshape(m)[1] : prank(m) == 1 ? pshape(m)[0] : 1;
    UW width = 0, extra = 0;
    bool backspace = false;
    for (UW i = 0; i < rows; i++) {
        UW col = 0;
        for (UW j = 0; j < cols; j++) {
            char32_t c = charat(m, i * cols + j);
            if (c == 8) {
                if (col > width) width = col;
                backspace = true;
                if (col) col--;
            } else if (c == 10) {
                extra++;
            } else if (c == 13 || c == 133) {
                if (col > width) width = col;
                col = 0;
                extra++;
            } else {
                col++;
            }
        }
        if (col > width) width = col;
    }
    slotrelease(dst);
    if (!backspace && !extra) {
        *dst = *src;
        pcount(P(*dst))++;
        return 0;
    }
    if (rows > ~UW(0) - extra) APLERR(ERR_LIMIT);
    W* z = getmatrix(ET_WCHAR32, rows + extra, width);
    kindword(z) |= KW_KEEPTYPE;
    *dst = A(z);
    m = P(*src);
    uint32_t* d = static_cast<uint32_t*>(pdata(z));
    for (UW i = 0; i < (rows + extra) * width; i++) d[i] = U' ';
    UW line = 0, col = 0;
    for (UW i = 0; i < rows; i++) {
        for (UW j = 0; j < cols; j++) {
            char32_t c = charat(m, i * cols + j);
            if (c == 8) {
                if (col) col--;
            } else if (c == 10) {
                line++;
            } else if (c == 13 || c == 133) {
                line++;
                col = 0;
            } else {
                uint32_t& cell = d[line * width + col];
                cell = overstrike(cell, c);
                col++;
            }
        }
        line++;
        col = 0;
    }
    return 1;
}

void dm_ctlfinish() {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    dispctl(&reg(REG_RIGHT).pocket, &reg(REG_RESULT).pocket);
}

void dm_ctlfinishattr() {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    if (dispctl(&reg(REG_RIGHT).pocket, &reg(REG_RESULT).pocket)) slotrelease(&reg(REG_LEFT).pocket);
}

// ---- session output ------------------------------------------------------------------------------

// Through the session's writer, the one the session installs.
static void sessout(char32_t c, uint32_t attr) {
    if (disphooks.sessput) disphooks.sessput(c, attr);
}

// Rows of width w follow (0: no more): the session stores them a row at a time.
static void rowmode(int32_t w) {
    if (disphooks.rowmode) disphooks.rowmode(w);
}

// After each line: let the session repaint and notice an interrupt, which
// ends the display at this line boundary.
static void sesspoll(int code) {
    if (disphooks.dispatch) disphooks.dispatch();
    if (disphooks.pollreq && disphooks.pollreq()) fast_longjmp(*disprecover, code);
}

static void sessendline() {
    sessout(13, 0);
    sesspoll(2);
}

void dm_sessput(char32_t c, uint32_t attr) { sessout(c, attr); }

void dm_sessnewline(int32_t) { sessendline(); }

void dm_sessstore(char32_t c, uint32_t attr) {
    dm_store(c, attr);
    if (c == 13 || c == 133 || c == 8 || c == 10) dispflag = 1;
}

void dm_sessstart(int) {
    foldbuilt = layoutwidth(dlayout()) > UW(dispsettings.pw);
    if (foldbuilt) {
        dm_result(1);
        return;
    }
    sessoutstate += 2;
    rowmode(int32_t(layoutwidth(dlayout())));
    emitfn = dm_sessput;
    newlinefn = dm_sessnewline;
}

// Column j of the matrix being folded is blank in every row.
static bool blankcolumn(UW j) {
    W* m = P(reg(REG_RESULT).pocket);
    UW rows = pshape(m)[0], cols = pshape(m)[1];
    const uint32_t* d = static_cast<const uint32_t*>(pdata(m));
    for (UW i = 0; i < rows; i++)
        if (d[i * cols + j] != U' ') return false;
    return true;
}

UW foldpoint(UW a, int exact, UW s) {
    UW cols = pshape(P(reg(REG_RESULT).pocket))[1];
    if (a >= cols) return cols;
    if (exact) return a;
    for (UW j = a, n = 0; j > s && n < 43; j--, n++)
        if (blankcolumn(j)) return j;
    return a;
}

void dm_sessfold() {
    if (!foldbuilt) return;
    foldbuilt = false;
    W* v = darray();
    bool exact = (ptype(v) != ET_NESTED && (typeinfo[ptype(v)].flags & TF_CHAR)) ||
                 (ptype(v) == ET_NESTED && nonsimple(dlayout()));
    UW blanks = prank(v) ? prank(v) - 1 : 0;
    if (dispflag) {
        // fold the repaired matrix
        ProtectedLocal built;
        protpush(&built, reg(REG_RESULT).pocket);
        reg(REG_RESULT) = RegisterSlot{};
        dispctl(&built.pocket, &reg(REG_RESULT).pocket);
        protdrop(&built);
    }
    UW pw = UW(dispsettings.pw);
    UW s = 0, indent = 0;
    // no rows: no blocks, and so no empty lines between them
    if (pshape(P(reg(REG_RESULT).pocket))[0] == 0) s = pshape(P(reg(REG_RESULT).pocket))[1];
    while (s < pshape(P(reg(REG_RESULT).pocket))[1]) {
        UW e = foldpoint(s + pw - indent, exact, s);
        UW rows = pshape(P(reg(REG_RESULT).pocket))[0];
        rowmode(int32_t(indent + e - s));
        for (UW i = 0; i < rows; i++) {
            for (UW k = 0; k < indent; k++) sessout(U' ', 0);
            for (UW j = s; j < e; j++) {
                // the matrix is read again for every character: the session may allocate
                W* m = P(reg(REG_RESULT).pocket);
                sessout(static_cast<const uint32_t*>(pdata(m))[i * pshape(m)[1] + j], 0);
            }
            sessendline();
        }
        UW cols = pshape(P(reg(REG_RESULT).pocket))[1];
        // the blank column a number display was cut at is not written again; a
        // cut inside a number goes on with the rest of it
        s = !exact && e < cols && blankcolumn(e) ? e + 1 : e;
        if (s >= cols) break;
        rowmode(0);
        for (UW k = 0; k < blanks; k++) sessendline();
        indent = 6;
    }
    slotrelease(&reg(REG_RESULT).pocket);
}

void dm_qqput(char32_t c, uint32_t attr) {
    if (disphooks.qqput) disphooks.qqput(c, attr);
    if (disphooks.pollreq && disphooks.pollreq()) fast_longjmp(*disprecover, 4);
}

void dm_qqnewline(int32_t more) {
    if (!more) return;   // the last line stays open as the prompt
    sessout(13, 0);
    if (disphooks.qqreset) disphooks.qqreset();
    sesspoll(4);
}

void dm_qqend() {
    if (disphooks.repaint) disphooks.repaint();
}

// ---- the entry ------------------------------------------------------------------------------------

struct ModeRow {
    EmitFn emit;
    void (*finish)();
    void (*start)(int mode);
};

static void nostart(int) {}
static void nofinish() {}

static const ModeRow modes[6] = {
    {dm_store, nofinish, dm_result},
    {dm_store, dm_ctlfinish, dm_result},
    {dm_sessstore, dm_sessfold, dm_sessstart},
    {dm_sessstore, dm_sessfold, dm_sessstart},
    {dm_qqput, dm_qqend, nostart},
    {dm_storeattr, dm_ctlfinishattr, dm_resultattr},
};

void dispabort(int mode) {
    fpcheck();
    decflagsread();
    if (mode == DM_QUOTE) {
        if (disphooks.qqreset) disphooks.qqreset();
    } else {
        slotrelease(&reg(REG_RESULT).pocket);
    }
    if (disphooks.intreport) disphooks.intreport();
    while (dispframehead()) dispframepop();
}

// What a display replaces for its run, put back however it ends.
struct DispState {
    EmitFn emit;
    NewlineFn newline;
    BlanksFn blanks;
    DispParams params;
    ProtectedLocal* slots;
    JmpBuf* recover;
};

static void disprestore(void* data) {
    const DispState* s = static_cast<const DispState*>(data);
    rowmode(0);
    emitfn = s->emit;
    newlinefn = s->newline;
    blanksfn = s->blanks;
    dispparams = s->params;
    dispslots = s->slots;
    disprecover = s->recover;
}

void disparray(int mode) {
    W* rs = &reg(REG_RIGHT).pocket;
    if (isref(*rs) && pkind(P(*rs)) == PK_RESOURCE && disphooks.vrefget) disphooks.vrefget(rs);
    if (!isref(*rs)) APLERR(ERR_NONCE);
    if (!isarray(P(*rs)) && dispform(rs, 1) == DISP_LINES) {
        W* lines = &reg(REG_RESULT).pocket;
        slotrelease(lines);
        *lines = *rs;
        *rs = 0;
        dispctl(lines, rs);
        slotrelease(lines);
    }
    // a function on its own is listed as its source, one row a line
    if (!isarray(P(*rs)) && disphooks.fnsource && (pkind(P(*rs)) == PK_FUNCTION || ptag(P(*rs)) == TAG_DFN)) {
        disphooks.fnsource();
        dispctl(&reg(REG_RESULT).pocket, rs);
        slotrelease(&reg(REG_RESULT).pocket);
    }
    if (!isarray(P(*rs))) APLERR(ERR_NONCE);
    uint32_t attr = dispattr(*rs);

    DispState saved{emitfn, newlinefn, blanksfn, dispparams, dispslots, disprecover};
    ErrorCleanup cleanup;
    errclean_push(&cleanup, disprestore, &saved);

    emitfn = modes[mode].emit;
    newlinefn = mode == DM_QUOTE ? dm_qqnewline : disp_nonewline;
    blanksfn = disp_blanks;
    dispflag = 0;
    dispparams.fieldmode = 0;
    dispparams.pp = dispsettings.pp;

    ProtectedLocal slots[2];
    protpushn(slots, 2);
    dispslots = slots;
    slots[DS_ARRAY].pocket = *rs;
    pcount(P(*rs))++;

    JmpBuf recover;
    disprecover = &recover;
    if (fast_setjmp(recover) == 0) {
        displayout();
        modes[mode].start(mode);
        dispoutput(attr);
        modes[mode].finish();
    } else {
        sessoutstate = 0;
        dispabort(mode);
    }
    if (mode >= DM_SESSION && mode <= DM_QUOTE) {
        if (sessoutstate == 7) {
            if (disphooks.endoutput) disphooks.endoutput();
        } else if (disphooks.flush) {
            disphooks.flush(mode != DM_SESSION);
        }
    }
    // the result leaves the display without the write cursor
    if (reg(REG_RESULT).cursor == A(reinterpret_cast<W*>(&dmcur))) reg(REG_RESULT).cursor = reg(REG_RESULT).data = 0;
    prot_cutback(&slots[1]);
    disprestore(&saved);
    errclean_pop(&cleanup);
    fpcheck();
}

// ---- a line-gathering session writer ---------------------------------------------------------

// Longer than any line a display writes to the session: ⎕PW is at most 32767.
static char32_t linebuf[32768 + 64];
static UW linelen;

void displineput(char32_t c, uint32_t) {
    if (c == 13 || linelen == sizeof linebuf / sizeof linebuf[0]) {
        if (displinefn) displinefn(linebuf, linelen);
        linelen = 0;
        if (c == 13) return;
    }
    linebuf[linelen++] = c;
}
