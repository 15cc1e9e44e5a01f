// Interpreter services: tolerant comparison, the current system variables,
// integer texts, the bit search, file errors and name classes of values.
#include <bit>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cfenv>
#include <cstring>
#include <string>

#include <sys/time.h>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "exec/startup.h"
#include "numeric/fpround.h"
#include "session/session.h"
#include "state/space.h"
#include "state/util.h"
#include "wsfixture.h"

namespace {

class Util : public FreshWs {
protected:
    // Item k of the current system-variable vector.
    static W& item(int k) { return static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))))[k]; }
    static void setitem(int k, W* v) {
        W old = item(k);
        item(k) = A(v);
        if (isref(old)) _relpref(&old);
    }
};

BID_UINT128 dec(const char* s) {
    _IDEC_flags f = 0;
    return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, &f);
}

TEST(UtilPlain, TolerantEquality) {
    struct Row {
        double a, b, t;
        bool eq;
    };
    const Row rows[] = {
        {1e-15, 0, 1e-14, true},       // against zero only t counts
        {1e-13, 0, 1e-14, false},
        {0, 0, 0, false},              // zero rule: t > |a| fails for t = 0
        {1, 1 + 1e-15, 1e-14, true},
        {1, 1 + 1e-13, 1e-14, false},
        {3.5, 3.5, 0, true},           // exact equality needs no tolerance
        {-2, -2 - 1e-15, 1e-14, true},
        {1e300, -1e300, 1e-14, false},
    };
    for (const Row& r : rows) EXPECT_EQ(tol_eq(r.a, r.b, r.t), r.eq) << r.a << " " << r.b << " " << r.t;
}

TEST(UtilPlain, DecimalTolerance) {
    BID_UINT128 t = dec("1E-28");
    EXPECT_TRUE(dec_teq(dec("1"), dec("1.00"), dec("0")));
    EXPECT_FALSE(dec_teq(dec("1"), dec("1.0000000000000000000000000001"), dec("0")));
    EXPECT_TRUE(dec_teq(dec("1"), dec("1.00000000000000000000000000001"), t));
    EXPECT_FALSE(dec_teq(dec("1"), dec("1.001"), t));
    EXPECT_EQ(dec_tcmp(dec("-1"), dec("1"), t), -1);
    EXPECT_EQ(dec_tcmp(dec("2"), dec("1"), t), 1);
    EXPECT_EQ(dec_tcmp(dec("1"), dec("1.00000000000000000000000000001"), t), 0);
    EXPECT_EQ(dec_tcmp(dec("0"), dec("-0"), t), 0);
}

TEST(UtilPlain, IntegerTexts) {
    char16_t b16[16];
    char32_t b32[16];
    EXPECT_EQ(itou16(b16, INT32_MIN), 11);
    EXPECT_EQ(std::u16string(b16), u"-2147483648");
    EXPECT_EQ(itou16(b16, 0), 1);
    EXPECT_EQ(std::u16string(b16), u"0");
    EXPECT_EQ(itou32(b32, 2147483647), 10);
    EXPECT_EQ(std::u32string(b32), U"2147483647");
    EXPECT_EQ(itou32(b32, -42), 3);
    EXPECT_EQ(std::u32string(b32), U"-42");
}

TEST(UtilPlain, AppendStaysInsideTheBuffer) {
    char16_t buf[8] = u"abc";
    EXPECT_EQ(wcsappend(buf, u"de", 8), 5u);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(wcsappend(buf, u"fghij", 8), 7u);
    EXPECT_EQ(std::u16string(buf), u"abcdefg");
    EXPECT_EQ(buf[7], 0);
}

TEST(UtilPlain, BitSearch) {
    UW zeros[3] = {0, 0, 0};
    EXPECT_EQ(bitfind(zeros, 0, 150, 0), 150u);
    EXPECT_EQ(bitfind(zeros, 0, 150, 1), 0u);
    UW bits[3] = {0, __builtin_bswap64(UW(1) << 62), 0};   // bit 65: the second bit of byte 8
    EXPECT_EQ(bitfind(bits, 0, 192, 0), 65u);
    EXPECT_EQ(bitfind(bits, 65, 192, 0), 65u);
    EXPECT_EQ(bitfind(bits, 66, 192, 0), 192u);
    EXPECT_EQ(bitfind(bits, 0, 60, 0), 60u);   // beyond the range: none
    UW ones[2] = {~UW(0), ~UW(0) ^ (UW(1) << 56)};   // bit 127, the low bit of byte 15, is 0
    EXPECT_EQ(bitfind(ones, 3, 128, 1), 127u);
    EXPECT_EQ(bitfind(ones, 3, 127, 1), 127u);
}

TEST(UtilPlain, FileErrorsCarryErrno) {
    errno = ENOENT;
    EXPECT_EQ(apl_catch([] { raise_errno(); }), 100u + ENOENT);
    EXPECT_EQ(lasterr.os, (uint64_t(ENOENT) << 32) | 1);
}

TEST(UtilPlain, FloatingStatusIsReadAndCleared) {
    fpstatus();
    volatile double z = 0;
    volatile double r = 1 / z;
    (void)r;
    EXPECT_EQ(fpstatus() & 4, 4u);
    EXPECT_EQ(fpstatus(), 0u);
    *decstatus() |= BID_INVALID_EXCEPTION;
    EXPECT_EQ(fpstatus(), 1u);
    EXPECT_EQ(*decstatus() & BID_INVALID_EXCEPTION, 0u);
}

TEST_F(Util, IndexOriginAndDivision) {
    setitem(SV_IO, mkint(1));
    EXPECT_EQ(curio(), 1);
    setitem(SV_IO, mkint(0));
    EXPECT_EQ(curio(), 0);
    // an int16 scalar 1 of the workspace gives way to the shared scalar
    int16_t one = 1;
    W* p = getarray(ET_INT16, 0, 1);
    std::memset(pdata(p), 0, 8);
    std::memcpy(pdata(p), &one, 2);
    setitem(SV_DIV, p);
    EXPECT_EQ(curdiv(), 1);
    EXPECT_EQ(item(SV_DIV), rootarea[RW_ONE]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Util, FloatRepresentationAndTolerance) {
    EXPECT_EQ(curfr(), 645);   // unset
    setitem(SV_FR, mkint(1287));
    EXPECT_EQ(curfr(), 1287);
    W* d = getarray(ET_DECF_BID, 0, 1);
    BID_UINT128 x = dec("1E-28");
    std::memcpy(pdata(d), &x, 16);
    setitem(SV_DCT, d);
    EXPECT_DOUBLE_EQ(curct(), 1e-28);
    setitem(SV_FR, mkint(645));
    setitem(SV_CT, mkfloat(1e-14));
    EXPECT_DOUBLE_EQ(curct(), 1e-14);
    // marked invalid: every reading is a DOMAIN ERROR
    W old = item(SV_FR);
    item(SV_FR) = 1;
    EXPECT_EQ(apl_catch([] { curfr(); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { curfr(); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { curct(); }), ERR_DOMAIN);
    item(SV_FR) = old;
}

TEST_F(Util, ArgumentBecomesWideCharacters) {
    reg(REG_RIGHT).pocket = A(mkstr8("ab", 2));
    convarg();
    W* p = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(ptype(p), ET_WCHAR32);
    ASSERT_EQ(pshape(p)[0], 2u);
    EXPECT_EQ(static_cast<char32_t*>(pdata(p))[1], U'b');
    EXPECT_EQ(reg(REG_RIGHT).cursor, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    // a scalar gives a one-element vector
    W* c = getarray(ET_WCHAR16, 0, 1);
    std::memset(pdata(c), 0, 8);
    *static_cast<char16_t*>(pdata(c)) = u'\u2206';
    reg(REG_RIGHT).pocket = A(c);
    convarg();
    p = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(prank(p), 1u);
    EXPECT_EQ(static_cast<char32_t*>(pdata(p))[0], U'\u2206');
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(getmatrix(ET_WCHAR8, 2, 2));
    EXPECT_EQ(apl_catch([] { convarg(); }), ERR_RANK);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mkfloat(1.5));
    EXPECT_EQ(apl_catch([] { convarg(); }), ERR_DOMAIN);
    prot_cutback(nullptr);   // as the error handler does
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Util, NameClassesOfValues) {
    EXPECT_EQ(objclass(0, 0), 0);
    EXPECT_EQ(objclass(45, 0), 3);   // a primitive function code
    ProtectedLocal rec;
    protpush(&rec, A(mkstr8("ab", 2)));
    EXPECT_EQ(objclass(rec.pocket, 0), 2);
    protdrop(&rec);
    protpush(&rec, A(nsnew()));
    EXPECT_EQ(objclass(rec.pocket, 0), 9);
    EXPECT_EQ(objclass(P(rec.pocket)[NS_SELF], 0), 9);
    P(rec.pocket)[NS_FLAGS] |= NSF_OBJCLASS;
    EXPECT_EQ(objclass(rec.pocket, 0), 10);
    P(rec.pocket)[NS_FLAGS] |= NSF_OBJREP;
    EXPECT_EQ(objclass_ns(rec.pocket), 2);
    P(rec.pocket)[NS_FLAGS] = 0;
    // a namespace-bound record is followed to what it binds
    ProtectedLocal chain;
    protpush(&chain);
    nscallpush(&chain.pocket);
    EXPECT_EQ(objclass(chain.pocket, 0), 0);   // binds nothing
    protdrop(&chain);
    protdrop(&rec);
}

// ---- architecture descriptors of images ---------------------------------------------------------

TEST(UtilPlain, ArchitectureDescriptors) {
    struct Row {
        uint8_t code;
        uint8_t want[7];
    };
    const Row rows[] = {
        {0xA4, {0, 0, 0, 0, 0, 0, 0}},   // this system's own byte: nothing to convert
        {0x24, {1, 0, 0, 0, 0, 1, 0}},   // other byte order
        {0x84, {0, 0, 1, 0, 0, 1, 0}},   // 4-byte words
        {0xA0, {0, 0, 0, 0, 1, 0, 0}},   // 8-bit characters only: the GUI still matches
        {0xA6, {0, 0, 0, 0, 0, 1, 0}},   // another platform's GUI
        {0x00, {1, 0, 1, 0, 1, 1, 0}},
        {8, {1, 0, 1, 0, 1, 1, 0}},      // short codes are looked up first: 0x02
        {13, {0, 0, 1, 0, 1, 1, 0}},     // 0x90
        {14, {0, 0, 1, 0, 1, 1, 0}},     // 0x82
        {0xAC, {0, 0, 1, 0, 1, 1, 0}},   // bit 3 selects the short code 4 (0x80)
    };
    for (const Row& r : rows) {
        uint8_t out[7];
        std::memset(out, 0x55, 7);
        ws_archdesc(out, r.code);
        for (int i = 0; i < 7; i++) EXPECT_EQ(out[i], r.want[i]) << int(r.code) << " byte " << i;
    }
}

// ---- floating-point trap check --------------------------------------------------------------------

#ifndef _WIN32
TEST(UtilPlainPosix, ProbeFindsNoTrapClearsTheFlagsAndKeepsTheFaultHandler) {
    struct sigaction before{}, after{};
    sigaction(SIGFPE, nullptr, &before);
    volatile double zero = 0, one = 1;
    volatile double q = one / zero;
    EXPECT_TRUE(std::isinf(q));
    fpe_probe();
    EXPECT_EQ(fpe_outcome, 0);
    EXPECT_EQ(fpcheck(), 0u);   // the probe's own division left nothing behind either
    sigaction(SIGFPE, nullptr, &after);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
    q = one / zero;
    fpe_probe();   // later calls only clear
    EXPECT_EQ(fpcheck(), 0u);
}

TEST(UtilPlainPosix, TrapCheckSeesUnmaskedDivisionAndRecovers) {
    feenableexcept(FE_DIVBYZERO);
    int trapped = fpe_trapcheck();
    fedisableexcept(FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(trapped, 1);
    EXPECT_EQ(fpe_trapcheck(), 0);
}
#endif

// ---- interrupt signals (POSIX signals; the Windows console requests have no test here) ----------
#ifndef _WIN32

class SignalsPosix : public ::testing::Test {
protected:
    static int calls;
    static void callback() {
        calls++;
        raise(SIGINT);   // an interrupt inside the callback is recorded, not re-entered
    }
    void SetUp() override {
        sig_remove();   // start from the handlers found before the interpreter's
        calls = 0;
        intr_callback = callback;
        intr_hardhook = hardintr;
    }
    void TearDown() override {
        sig_remove();
        intr_callback = nullptr;
        intr_hardhook = nullptr;
        intr_arrived = 0;
        intr_hard = 0;
        strongintr_pending = false;
        termrequested = 0;   // a hard request's: the next session read would end the process
        sigtimerflag = 0;
    }
    static void* handlerof(int sig) {
        struct sigaction sa{};
        sigaction(sig, nullptr, &sa);
        return reinterpret_cast<void*>(sa.sa_handler);
    }
};
int SignalsPosix::calls;

TEST_F(SignalsPosix, WeakAndHardInterrupts) {
    sig_install();
    raise(SIGINT);
    EXPECT_EQ(intr_arrived, 1);
    EXPECT_EQ(intr_hard, 0);
    EXPECT_FALSE(strongintr_pending);
    EXPECT_EQ(calls, 1);
    raise(SIGINT);   // the handler stays in place
    EXPECT_EQ(calls, 2);
    raise(SIGQUIT);
    EXPECT_EQ(intr_hard, 1);
    EXPECT_TRUE(strongintr_pending);
    EXPECT_EQ(calls, 3);
}

TEST_F(SignalsPosix, RestoreClearsTheFlagsAndReinstalls) {
    sig_install();
    raise(SIGTERM);
    EXPECT_EQ(intr_hard, 1);
    // one termination request is heard; the next would end the process
    EXPECT_EQ(handlerof(SIGTERM), reinterpret_cast<void*>(SIG_DFL));
    sig_timerflag();
    cutshort = noticegiven = 1;
    sig_restore();
    EXPECT_EQ(intr_arrived, 0);
    EXPECT_EQ(intr_hard, 0);
    EXPECT_FALSE(strongintr_pending);
    EXPECT_EQ(sigtimerflag, 0);
    EXPECT_EQ(cutshort, 0);
    EXPECT_EQ(noticegiven, 0);
    EXPECT_EQ(handlerof(SIGTERM), reinterpret_cast<void*>(sig_handler));
    EXPECT_EQ(handlerof(SIGINT), reinterpret_cast<void*>(sig_handler));
}

TEST_F(SignalsPosix, IgnoredSignalStaysIgnoredAndRemovePutsBackWhatWasThere) {
    void (*oldint)(int) = signal(SIGINT, SIG_IGN);
    void* quit = handlerof(SIGQUIT);
    sig_install();
    EXPECT_EQ(handlerof(SIGINT), reinterpret_cast<void*>(SIG_IGN));
    raise(SIGINT);
    EXPECT_EQ(intr_arrived, 0);
    EXPECT_EQ(handlerof(SIGQUIT), reinterpret_cast<void*>(sig_handler));
    sig_remove();
    EXPECT_EQ(handlerof(SIGQUIT), quit);
    signal(SIGINT, oldint);
}

TEST_F(SignalsPosix, TimerSetsTheSwitchFlag) {
    sig_install();
    sig_timerstart(1, sig_timerflag);
    // the timer repeats, so a tick missed before pause() is followed by another
    while (!sigtimerflag) pause();
    EXPECT_EQ(sigtimerflag, 1);
    sig_restore();   // stops the timer
    struct itimerval t{};
    getitimer(ITIMER_REAL, &t);
    EXPECT_EQ(t.it_value.tv_sec, 0);
    EXPECT_EQ(t.it_value.tv_usec, 0);
}

#endif

}  // namespace
