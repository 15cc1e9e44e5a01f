// ⎕ARBOUT and ⎕ARBIN.  A descriptor is a native tie number (negative) or an
// open descriptor of the system above 2 that no tie holds; bytes are numbers
// from ¯128 to 255, the negative ones standing for 128 to 255.
#include "session/rawio.h"
#include "session/sestatus.h"

#include "platform/pposix.h"

#include <cerrno>
#include <cstring>

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "files/qnfiles.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pnfs.h"
#include "platform/pwake.h"
#include "session/screen.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int CODE_ARBIN = 112, CODE_ARBOUT = 113;
constexpr UW READSTEP = 4096;
constexpr int POLLMS = 200;   // how often a waiting read looks for an interrupt

[[noreturn]] void fail(uint32_t en, int line, uint64_t os = 0) { aplerror(en, 0, os, "rawio", line); }

// The descriptor a number stands for, and the tie when it is a tie number.
int arfd(int64_t n, NativeTie** tie) {
    *tie = nullptr;
    if (n < 0 && n >= -2147483648LL) {
        for (int i = 1; i <= NTIES; i++)
            if (ntietable[i].tie == n && ntietable[i].fd >= 0) return *tie = &ntietable[i], ntietable[i].fd;
    }
    PnfsStat st;
    if (n <= 2 || n > 2147483647 || pnfs_fstat(int(n), &st) != 0) fail(ERR_DOMAIN, __LINE__);
    for (int i = 1; i <= NTIES; i++)
        if (ntietable[i].tie && ntietable[i].fd == n) fail(ERR_DOMAIN, __LINE__);
    return int(n);
}

// One number of an argument, for a descriptor.
int64_t fdnumber(W* p, UW i) {
    int64_t v;
    if (!nintat(p, i, &v)) fail(ERR_DOMAIN, __LINE__);
    return v;
}

uint8_t* bytes;
UW bytescap;

// The bytes of one simple item of rank 0 or 1 appended at *n.
void itembytes(W* p, UW* n) {
    if (!isarray(p) || pkind(p) != PK_SIMPLE || (pocketcount(p) && !(typeinfo[ptype(p)].flags & TF_NUMERIC)))
        fail(ERR_DOMAIN, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, __LINE__);
    UW k = pocketcount(p);
    growbuffer(bytes, bytescap, *n + k, READSTEP);
    for (UW i = 0; i < k; i++) {
        int64_t v;
        if (!nintat(p, i, &v) || v < -128 || v > 255) fail(ERR_DOMAIN, __LINE__);
        bytes[(*n)++] = uint8_t(v);
    }
}

// Write the right argument (bytes, or a vector of byte vectors) to fd; a tie
// keeps its position and size in step with the descriptor.
void arout(int fd, NativeTie* tie) {
    W* p = P(reg(REG_RIGHT).pocket);
    UW n = 0;
    if (isarray(p) && pkind(p) == PK_NESTED) {
        if (prank(p) > 1) fail(ERR_RANK, __LINE__);
        for (UW i = 0; i < pocketcount(p); i++) itembytes(P(static_cast<W*>(pdata(p))[i]), &n);
    } else {
        itembytes(p, &n);
    }
    // Bytes of its own on the terminal: the screen manager no longer knows what it shows.
    if (isatty(fd)) termtrack_lost();
    if (n && pnfs_write(fd, bytes, n) != int64_t(n)) fail(ERR_DOMAIN, __LINE__, oserrno(errno));
    if (tie) {
        tie->pos += int64_t(n);
        if (tie->pos > tie->size) tie->size = tie->pos;
        tie->written = 1;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
}

void quadarbout() {
    W* l = P(reg(REG_LEFT).pocket);
    if (!isarray(l) || pkind(l) != PK_SIMPLE) fail(ERR_DOMAIN, __LINE__);
    if (pocketcount(l) != 1) fail(ERR_LENGTH, __LINE__);
    NativeTie* tie;
    int fd = arfd(fdnumber(l, 0), &tie);
    arout(fd, tie);
    slotrelease(&reg(REG_LEFT).pocket);
    if (resultwanted()) reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZILDE]);
}

}  // namespace

bool waitinput(int fd, uint64_t deadline) {
    for (;;) {
        if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
        int ms = POLLMS;
        if (deadline) {
            uint64_t now = pwake_tickms();
            if (now >= deadline) return false;
            if (deadline - now < uint64_t(ms)) ms = int(deadline - now);
        }
        int r = pnfs_waitread(fd, ms);
        if (r != 0) return true;
    }
}

namespace {

void quadarbin() {
    // A terminal read shows what is typed, which the screen manager does not follow.
    termtrack_lost();
    sestatus_refresh(false);
    W* l = P(reg(REG_LEFT).pocket);
    if (!isarray(l) || prank(l) != 1) fail(ERR_RANK, __LINE__);
    if (pocketcount(l) != 2) fail(ERR_LENGTH, __LINE__);
    // (termination descriptors), or the two as the numbers of a simple vector
    ProtectedLocal term_, fds_;
    protpush(&term_);
    protpush(&fds_);
    acc_item(&term_.pocket, l, 0);
    acc_item(&fds_.pocket, P(reg(REG_LEFT).pocket), 1);
    W* term = P(term_.pocket);
    W* fds = P(fds_.pocket);
    if (!isarray(fds) || prank(fds) > 1) fail(ERR_RANK, __LINE__);
    if (pocketcount(fds) < 1 || pocketcount(fds) > 2) fail(ERR_LENGTH, __LINE__);
    NativeTie *intie, *outtie = nullptr;
    int in = arfd(fdnumber(fds, 0), &intie);
    int out = pocketcount(fds) == 2 ? arfd(fdnumber(fds, 1), &outtie) : -1;
    if (!isarray(term) || pkind(term) != PK_SIMPLE) fail(ERR_DOMAIN, __LINE__);
    if (prank(term) > 1) fail(ERR_RANK, __LINE__);
    // A count of bytes, or the terminators (up to the first 0; LF when none).
    int64_t count = -1;
    int32_t stops[257];
    int nstops = 0;
    if (prank(term) == 0) {
        count = fdnumber(term, 0);
        if (count < 0) fail(ERR_DOMAIN, __LINE__);
    } else {
        UW k = pocketcount(term);
        if (k > 256) fail(ERR_LENGTH, __LINE__);
        for (UW i = 0; i < k; i++) {
            int64_t v = fdnumber(term, i);
            if (v == 0) break;
            stops[nstops++] = int32_t(v < 0 ? v + 256 : v);
        }
        if (k == 0) stops[nstops++] = 10;
    }
    protdrop(&fds_);
    protdrop(&term_);
    slotrelease(&reg(REG_LEFT).pocket);
    if (out >= 0) arout(out, outtie);
    else slotrelease(&reg(REG_RIGHT).pocket);
    if (count == 0) {
        reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZILDE]);
        return;
    }
    int32_t rtl = sysvarint(SV_QRTL, 0);
    uint64_t deadline = rtl > 0 ? pwake_tickms() + uint64_t(rtl) * 1000 : 0;
    reg(REG_RESULT).pocket = A(getarray(ET_INT16, 1, count > 0 && UW(count) < READSTEP ? UW(count) : READSTEP));
    UW got = 0;
    uint8_t buf[READSTEP];
    for (;;) {
        if (count >= 0 && got == UW(count)) break;
        if (!waitinput(in, deadline)) break;
        UW want = count < 0 ? 1 : UW(count) - got < READSTEP ? UW(count) - got : READSTEP;
        int64_t k = pnfs_read(in, buf, want);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k < 0) fail(ERR_DOMAIN, __LINE__, oserrno(errno));
        if (k == 0) break;
        if (got + UW(k) > pocketcount(P(reg(REG_RESULT).pocket)))
            growvector(&reg(REG_RESULT).pocket, got + UW(k) - pocketcount(P(reg(REG_RESULT).pocket)) + READSTEP);
        int16_t* d = static_cast<int16_t*>(pdata(P(reg(REG_RESULT).pocket)));
        bool stop = false;
        for (int64_t i = 0; i < k; i++) {
            d[got++] = buf[i];
            for (int s = 0; s < nstops; s++) stop |= buf[i] == stops[s];
        }
        if (stop) break;
    }
    if (intie && intie->seekable) intie->pos += int64_t(got);
    truncarray(P(reg(REG_RESULT).pocket), got);
    trimarray(P(reg(REG_RESULT).pocket));
    squeeze_array(P(reg(REG_RESULT).pocket));
}

}  // namespace

void rawio_init() {
    sethandler(CODE_ARBOUT, nullptr, quadarbout);
    sethandler(CODE_ARBIN, nullptr, quadarbin);
}
