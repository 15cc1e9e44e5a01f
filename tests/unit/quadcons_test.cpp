// Niladic system names: the shared constants, the computed values (⎕AI, ⎕AV,
// ⎕TC, ⎕TS, ⎕WA ...), the lazy expansion of ⎕DM, and the names that refuse.
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_lookup.h"
#include "exec/aplio.h"
#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "session/console.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsys.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadcons.h"
#include "sysfns/quadvar.h"
#include "sysvarfixture.h"
#include "wsfixture.h"

namespace {

// Codes of the names tested here.
enum : int {
    Q_A = 16, Q_AI = 17, Q_AV = 18, Q_CLEAR = 19, Q_D = 20, Q_EN = 21, Q_OFF = 23, Q_TC = 25, Q_TS = 26,
    Q_WA = 27, Q_ACUTE = 29, Q_AN = 30, Q_FAVAIL = 31, Q_DM = 35, Q_SD = 38, Q_TID = 44, Q_TNUMS = 45,
    Q_NULL = 47, Q_TPOOL = 48, Q_THIS = 49, Q_OLDDMX = 53,
};

class Niladic : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        dmbuild = nullptr;
        error_callback = abort_callback = nullptr;
    }
    void TearDown() override {
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        avustack(AVU_POPALL);
        for (ErrorHook h : {EH_TRAPSEARCH, EH_AVUPOPALL}) errhook_set(h, nullptr);
        sihooks = SiHooks{};
        lochooks = LocaliseHooks{};
        sysvarslot_hook = nullptr;
        sysvar_reset = nullptr;
        dmbuild = nullptr;
        aplstarted = false;
        inputwaitms = 0;
        WsFixture::TearDown();
    }

    // Evaluate a name; its value, read before anything allocates again, or
    // null when the result register stayed empty.
    static W* eval(int code) {
        slotrelease(&reg(REG_RESULT).pocket);
        quadcons(code);
        W v = reg(REG_RESULT).pocket;
        return isref(v) ? P(v) : nullptr;
    }
    // The error number evaluating a name signals (0 for none).
    static uint32_t refusal(int code) {
        ProtectedLocal* mark = prothead;
        uint32_t e = apl_catch([code] { quadcons(code); });
        while (prothead != mark) protdrop(prothead);
        return e;
    }
    // Signal after start-up, under the top-level recovery point; the error
    // number that came back there, or 0.
    template <class F>
    static uint32_t signalled(F f) {
        aplstarted = true;
        volatile uint32_t en = 0;
        if (fast_setjmp(toplevel_jmp) == 0) f();
        else en = lasterr.en;
        aplstarted = false;
        return en;
    }
    static void setright(W* v) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(v);
    }
    static void assign(int index, W* v) {
        setright(v);
        ASSERT_EQ(apl_catch([index] { quadvarassign(index); }), 0u);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
};

// ---- reading values ----------------------------------------------------------------------------

double num(W* p, UW i) {
    void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: return (static_cast<uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<int8_t*>(d)[i];
    case ET_INT16: return static_cast<int16_t*>(d)[i];
    case ET_INT32: return static_cast<int32_t*>(d)[i];
    case ET_INT64: return double(static_cast<int64_t*>(d)[i]);
    case ET_FLOAT: return static_cast<double*>(d)[i];
    default: ADD_FAILURE() << "not a number, type " << ptype(p); return NAN;
    }
}

std::vector<double> nums(W* p) {
    std::vector<double> v;
    for (UW i = 0, n = pocketcount(p); i < n; i++) v.push_back(num(p, i));
    return v;
}

std::u32string chars(W* p) {
    std::u32string s;
    void* d = pdata(p);
    for (UW i = 0, n = pocketcount(p); i < n; i++) {
        switch (ptype(p)) {
        case ET_WCHAR8: s += char32_t(static_cast<uint8_t*>(d)[i]); break;
        case ET_WCHAR16: s += char32_t(static_cast<char16_t*>(d)[i]); break;
        case ET_WCHAR32: s += static_cast<char32_t*>(d)[i]; break;
        default: ADD_FAILURE() << "not characters, type " << ptype(p); return s;
        }
    }
    return s;
}

// The interned value of constant-pool entry i.
W poolentry(int i) { return P(P(rootarea[RW_POOL])[3 + i])[5]; }


// ---- shared constants -------------------------------------------------------------------------

TEST_F(Niladic, ConstantsAreTheSharedPoolValuesWithANewReference) {
    struct Case {
        const char* name;
        int code;
        W (*shared)();
        const char32_t* text;   // null: not text
    } cases[] = {
        {"A", Q_A, [] { return poolentry(13); }, U"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"D", Q_D, [] { return poolentry(14); }, U"0123456789"},
        {"NULL", Q_NULL, [] { return poolentry(8); }, nullptr},
        {"FAVAIL", Q_FAVAIL, [] { return rootarea[RW_ONE]; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UW before = pcount(P(c.shared()));
        W* v = eval(c.code);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(A(v), c.shared());
        EXPECT_EQ(pcount(v), before + 1);
        if (c.text) {
            EXPECT_EQ(prank(v), 1u);
            EXPECT_EQ(chars(v), c.text);
        }
        slotrelease(&reg(REG_RESULT).pocket);
        EXPECT_EQ(pcount(P(c.shared())), before);
    }
}

TEST_F(Niladic, FavailIsTheScalarOne) {
    W* v = eval(Q_FAVAIL);
    EXPECT_EQ(prank(v), 0u);
    EXPECT_EQ(num(v, 0), 1);
}

TEST_F(Niladic, NullIsAVariableNamespaceValue) {
    W* v = eval(Q_NULL);
    EXPECT_EQ(pkind(v), PK_FRAME);
    EXPECT_EQ(ptag(v), TAG_NAMESPACE);
}

// ---- ⎕EN ------------------------------------------------------------------------------------

TEST_F(Niladic, EnIsTheStoredErrorNumber) {
    for (W en : {0, 11, 1006, 32767}) {
        rootarea[RW_EN] = en;
        W* v = eval(Q_EN);
        EXPECT_EQ(prank(v), 0u);
        EXPECT_EQ(num(v, 0), double(en));
    }
}

// ---- ⎕TC ------------------------------------------------------------------------------------

TEST_F(Niladic, TcOrderFollowsMigrationLevel) {
    struct Case {
        int ml;
        const char32_t* tc;
    } cases[] = {{0, U"\b\n\r"}, {1, U"\b\n\r"}, {2, U"\b\n\r"}, {3, U"\b\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ml);
        assign(SV_QML, mkint(c.ml));
        W* v = eval(Q_TC);
        EXPECT_EQ(prank(v), 1u);
        EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR8));   // narrowed
        EXPECT_EQ(chars(v), c.tc);
    }
}

// ---- ⎕TS ------------------------------------------------------------------------------------

TEST_F(Niladic, TsIsSevenIntegersOfTheLocalTime) {
    std::time_t t0 = std::time(nullptr);
    W* v = eval(Q_TS);
    std::time_t t1 = std::time(nullptr);
    ASSERT_EQ(prank(v), 1u);
    ASSERT_EQ(pocketcount(v), 7u);
    EXPECT_EQ(ptype(v), uint32_t(ET_INT32));
    std::vector<double> ts = nums(v);
    EXPECT_GE(ts[6], 0);
    EXPECT_LE(ts[6], 999);
    EXPECT_GE(ts[5], 0);
    EXPECT_LE(ts[5], 60);
    // the same minute as the clock read just before or just after
    bool matched = false;
    for (std::time_t t : {t0, t1}) {
        std::tm lt{};
        localtime_r(&t, &lt);
        matched |= ts[0] == lt.tm_year + 1900 && ts[1] == lt.tm_mon + 1 && ts[2] == lt.tm_mday &&
                   ts[3] == lt.tm_hour && ts[4] == lt.tm_min;
    }
    EXPECT_TRUE(matched) << ts[0] << "-" << ts[1] << "-" << ts[2] << " " << ts[3] << ":" << ts[4];
}

TEST_F(Niladic, LocaltimevecReplacesTheResultRegister) {
    reg(REG_RESULT).pocket = A(mkint(500));
    localtimevec();
    W* v = P(reg(REG_RESULT).pocket);
    EXPECT_EQ(pocketcount(v), 7u);
    EXPECT_GE(num(v, 1), 1);
    EXPECT_LE(num(v, 1), 12);
}

// ---- ⎕WA ------------------------------------------------------------------------------------

TEST_F(Niladic, WaIsAMultipleOf8AndFallsWhenALargeArrayIsHeld) {
    W* v = eval(Q_WA);
    ASSERT_EQ(prank(v), 0u);
    ASSERT_EQ(ptype(v), uint32_t(ET_FLOAT));
    double before = num(v, 0);
    EXPECT_GT(before, 0);
    EXPECT_LT(before, double(MAXWS));
    EXPECT_EQ(std::fmod(before, 8), 0);

    const UW big = UW(4) << 20;
    rootarea[RW_HELD] = A(getarray(ET_INT8, 1, big));
    double held = num(eval(Q_WA), 0);
    EXPECT_EQ(std::fmod(held, 8), 0);
    EXPECT_LE(held, before - double(big));

    _relpref(&rootarea[RW_HELD]);
    EXPECT_EQ(num(eval(Q_WA), 0), before);
}

TEST_F(Niladic, WaHonoursTheSizeLimit) {
    double whole = wsavail();
    wslimit = 16 << 20;
    double limited = wsavail();
    EXPECT_EQ(std::fmod(limited, 8), 0);
    EXPECT_LT(limited, double(wslimit));
    EXPECT_EQ(whole - limited, double(MAXWS - UW(wslimit)));
    // a limit above the workspace's size promises nothing more
    wslimit = W(MAXWS) * 2;
    EXPECT_EQ(wsavail(), whole);
}

// ---- ⎕AV and ⎕Á -----------------------------------------------------------------------------

TEST_F(Niladic, AvIsAPrivateCharacterCopyOfTheMapping) {
    W* v = eval(Q_AV);
    ASSERT_EQ(pocketcount(v), UW(AVUSIZE));
    EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
    EXPECT_EQ(kindword(v) & KW_KEEPTYPE, 0u);
    EXPECT_EQ(pcount(v), 1u);
    std::u32string av = chars(v);
    for (int i = 0; i < AVUSIZE; i++) ASSERT_EQ(av[i], char32_t(avu_default[i])) << i;

    // another mapping shows at once
    assign(SV_QAVU, mapping([](int32_t* d) { d[3] = 0x2B21; }));
    av = chars(eval(Q_AV));
    EXPECT_EQ(av[3], U'\u2B21');
    EXPECT_EQ(av[65], char32_t(avu_default[65]));
}

TEST_F(Niladic, AcuteLettersAreTwentySixPositionsOfTheMapping) {
    std::u32string want;
    for (int i = 97; i < 123; i++) want += char32_t(avu_default[i]);
    W* v = eval(Q_ACUTE);
    EXPECT_EQ(prank(v), 1u);
    EXPECT_EQ(chars(v), want);
    EXPECT_NE(ptype(v), uint32_t(ET_WCHAR32));   // narrowed

    assign(SV_QAVU, mapping([](int32_t* d) { d[97] = 0x10FF; }));
    want[0] = U'\u10FF';
    v = eval(Q_ACUTE);
    EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR16));
    EXPECT_EQ(chars(v), want);
    EXPECT_EQ(avustack(AVU_TOP), nullptr);   // no snapshot left behind
}

// ---- ⎕AI ------------------------------------------------------------------------------------

TEST_F(Niladic, AiHoldsTheUserNumberAndWholeMilliseconds) {
    setenv("APLNID", "4711", 1);
    ai_start();
    unsetenv("APLNID");
    inputwaitms = 1234.4;
    W* v = eval(Q_AI);
    ASSERT_EQ(pocketcount(v), 4u);
    EXPECT_EQ(ptype(v), uint32_t(ET_FLOAT));
    std::vector<double> ai = nums(v);
    EXPECT_EQ(ai[0], 4711);
    for (int i = 1; i < 4; i++) {
        EXPECT_GE(ai[i], 0) << i;
        EXPECT_EQ(ai[i], std::floor(ai[i])) << i;
    }
    EXPECT_EQ(ai[3], 1234);

    ai_start();   // without the setting the user number is 0
    EXPECT_EQ(num(eval(Q_AI), 0), 0);
}

TEST_F(Niladic, AiRoundsUnderTheCurrentRoundingMode) {
    struct Case {
        int mode;
        double wait, want;
    } cases[] = {
        {FE_TONEAREST, 1234.6, 1235}, {FE_TONEAREST, 1234.5, 1234}, {FE_DOWNWARD, 1234.6, 1234},
        {FE_UPWARD, 1234.2, 1235},
    };
    for (const Case& c : cases) {
        inputwaitms = c.wait;
        std::fesetround(c.mode);
        double got = num(eval(Q_AI), 3);
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(got, c.want) << c.wait;
    }
}

// ---- ⎕AN ------------------------------------------------------------------------------------

#ifndef _WIN32
// The name from the password database; the Windows twin asks GetUserNameW.
class NiladicPosix : public Niladic {};

TEST_F(NiladicPosix, AnIsTheUserNameCachedInTheRootArea) {
    struct passwd* pw = getpwuid(geteuid());
    std::u32string want;
    if (pw && pw->pw_name)
        for (const char* s = pw->pw_name; *s; s++) want += char32_t(static_cast<unsigned char>(*s));
    W* v = eval(Q_AN);
    EXPECT_EQ(prank(v), 1u);
    EXPECT_EQ(chars(v), want);
    W first = A(v);
    EXPECT_EQ(rootarea[50], first);
    EXPECT_EQ(A(eval(Q_AN)), rootarea[50]);   // the same pocket again
}
#endif

// ---- ⎕THIS, ⎕TID, ⎕TNUMS, ⎕TPOOL, ⎕SD --------------------------------------------------------------

TEST_F(Niladic, ThisIsTheCurrentSpacesReference) {
    W* ns = nsderef(curns());
    W ref = isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns);
    UW before = pcount(P(ref));
    W* v = eval(Q_THIS);
    EXPECT_EQ(A(v), ref);
    EXPECT_EQ(pcount(v), before + 1);
}

TEST_F(Niladic, ThreadNumbersOfTheSessionThread) {
    W* v = eval(Q_TID);
    EXPECT_EQ(prank(v), 0u);
    EXPECT_EQ(num(v, 0), 0);
    v = eval(Q_TNUMS);
    EXPECT_EQ(prank(v), 1u);
    EXPECT_EQ(nums(v), std::vector<double>{0});

    // numbers are unsigned 32-bit: beyond the signed range ⎕TID is a float
    runningthread()[26] = W(0x80000001u);
    v = eval(Q_TID);
    EXPECT_EQ(ptype(v), uint32_t(ET_FLOAT));
    EXPECT_EQ(num(v, 0), 2147483649.0);
    EXPECT_EQ(nums(eval(Q_TNUMS)), std::vector<double>{2147483649.0});
    runningthread()[26] = 0;
}

TEST_F(Niladic, TpoolWithoutTokensIsEmpty) {
    W* v = eval(Q_TPOOL);
    EXPECT_EQ(prank(v), 1u);
    EXPECT_EQ(pocketcount(v), 0u);
    EXPECT_EQ(ptype(v), uint32_t(ET_INT32));
}

TEST_F(Niladic, TpoolIsAPrivateCopyOfTheTokenVector) {
    ProtectedLocal tokens;
    protpush(&tokens, A(getarray(ET_INT32, 1, 3)));
    kindword(P(tokens.pocket)) |= KW_KEEPTYPE;
    const int32_t t[3] = {3, -5, 7};
    std::memcpy(pdata(P(tokens.pocket)), t, sizeof t);
    W* pool = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(pool))[0] = tokens.pocket;
    tokens.pocket = 0;
    protdrop(&tokens);
    P(stateentry(SE_THREADSYS))[6] = A(pool);

    W* v = eval(Q_TPOOL);
    W held = static_cast<W*>(pdata(P(P(stateentry(SE_THREADSYS))[6])))[0];
    EXPECT_NE(A(v), held);
    EXPECT_EQ(pcount(v), 1u);
    EXPECT_EQ(pcount(P(held)), 1u);
    EXPECT_EQ(nums(v), (std::vector<double>{3, -5, 7}));
}

TEST_F(Niladic, SdIsTheCharacterScreensSizeOrZeros) {
    W* v = eval(Q_SD);
    ASSERT_EQ(pocketcount(v), 2u);
    EXPECT_EQ(ptype(v), uint32_t(ET_INT32));
    std::vector<double> want = termsetup() == 1 ? std::vector<double>{double(termsizes.smrows), double(termsizes.smcols)}
                                                : std::vector<double>{0, 0};
    EXPECT_EQ(nums(v), want);
}

// ---- ⎕DM ------------------------------------------------------------------------------------

int buildcalls;
uint32_t builtfor;

// A three-line form: the error's text and two empty lines.
W* threelines(W*, uint32_t en) {
    buildcalls++;
    builtfor = en;
    ProtectedLocal form;
    protpush(&form, A(getarray(ET_NESTED, 1, 3)));
    for (int i = 0; i < 3; i++) {
        W* s = i == 0 ? mkwstr(en == 11 ? u"DOMAIN ERROR" : u"ERROR") : mkwstr(nullptr);
        static_cast<W*>(pdata(P(form.pocket)))[i] = A(s);
    }
    W v = form.pocket;
    form.pocket = 0;
    protdrop(&form);
    return P(v);
}

// Fails holding a pocket that the error's clean-up must release.
W* failing(W*, uint32_t) {
    buildcalls++;
    ProtectedLocal held;
    protpush(&held, A(getarray(ET_INT8, 1, 10)));
    APLERR(ERR_LIMIT);
}

void storerecord() { stateentry(SE_ERRLOC) = A(record(frametag(FC_FUNCTION, 0), FNFRAMEWORDS)); }

TEST_F(Niladic, DmWithoutAStoredRecordIsZilde) {
    ASSERT_FALSE(isref(stateentry(SE_ERRLOC)));
    W* v = eval(Q_DM);
    EXPECT_EQ(A(v), rootarea[RW_ZILDE]);
    EXPECT_EQ(pocketcount(v), 0u);
    EXPECT_EQ(prank(v), 1u);
    // a record that nothing can expand reads the same
    storerecord();
    EXPECT_EQ(A(eval(Q_DM)), rootarea[RW_ZILDE]);
}

TEST_F(Niladic, DmExpandsTheRecordOnceAndKeepsTheExpansion) {
    dmbuild = threelines;
    buildcalls = 0;
    rootarea[RW_EN] = 11;
    storerecord();
    W* v = eval(Q_DM);
    EXPECT_EQ(buildcalls, 1);
    EXPECT_EQ(builtfor, 11u);
    ASSERT_EQ(pkind(v), PK_NESTED);
    ASSERT_EQ(pocketcount(v), 3u);
    EXPECT_EQ(chars(P(static_cast<W*>(pdata(v))[0])), U"DOMAIN ERROR");
    EXPECT_EQ(stateentry(SE_ERRLOC), A(v));
    EXPECT_EQ(pcount(v), 2u);   // the stored one and the result

    W again = A(eval(Q_DM));
    EXPECT_EQ(again, stateentry(SE_ERRLOC));
    EXPECT_EQ(buildcalls, 1);
    dmexpand();   // nothing left to do
    EXPECT_EQ(buildcalls, 1);
}

TEST_F(Niladic, DmExpansionErrorIsSwallowedThenRaisedByDm) {
    dmbuild = failing;
    buildcalls = 0;
    storerecord();
    lasterr = {ERR_INDEX, 0, 0, "before", 1};
    ProtectedLocal* mark = prothead;
    uint32_t en = signalled([] { dmexpand(); });
    EXPECT_EQ(en, 0u);
    EXPECT_EQ(buildcalls, 1);
    // the record is left as it was
    W* loc = P(stateentry(SE_ERRLOC));
    EXPECT_EQ(ptag(loc), frametag(FC_FUNCTION, 0));
    EXPECT_EQ(pcount(loc), 1u);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_INDEX));
    EXPECT_EQ(prothead, mark);
    EXPECT_EQ(error_callback, nullptr);
    EXPECT_EQ(gccount(), 0);

    en = signalled([] { quadcons(Q_DM); });
    EXPECT_EQ(en, uint32_t(ERR_LIMIT));
    EXPECT_EQ(buildcalls, 3);   // the protected try, then the one that raises
}

// ---- names that act or refuse -------------------------------------------------------------------------

TEST_F(Niladic, UnnamedCodesDoNothing) {
    for (int code : {24, 28, 34, 39, 51}) {
        EXPECT_EQ(refusal(code), 0u) << code;
        EXPECT_EQ(reg(REG_RESULT).pocket, 0) << code;
    }
}

TEST_F(Niladic, RefusedNames) {
    struct Case {
        int code;
        bool basehead;   // read as the head of a two-part name
        uint32_t en;
    } cases[] = {
        {Q_OLDDMX, false, ERR_SYNTAX},
        {QC_BASE, false, ERR_SYNTAX},   // ⎕BASE not followed by one member name
        {QC_BASE, true, ERR_DOMAIN},    // ⎕BASE.x outside a class or instance
    };
    for (const Case& c : cases) {
        oobasehead = c.basehead;
        EXPECT_EQ(refusal(c.code), c.en) << c.code;
        EXPECT_EQ(reg(REG_RESULT).pocket, 0) << c.code;
        EXPECT_FALSE(oobasehead) << c.code;
    }
}

// ⎕FNUMS and ⎕FNAMES with no file tied: an empty vector of numbers and a
// 0 by 0 matrix of characters.
TEST_F(Niladic, FileListsWithNoTiesAreEmpty) {
    W* nums = eval(33);
    ASSERT_NE(nums, nullptr);
    EXPECT_EQ(prank(nums), 1u);
    EXPECT_EQ(pshape(nums)[0], 0u);
    EXPECT_TRUE(typeinfo[ptype(nums)].flags & TF_NUMERIC);
    W* names = eval(32);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(prank(names), 2u);
    EXPECT_EQ(pshape(names)[0], 0u);
    EXPECT_EQ(pshape(names)[1], 0u);
    EXPECT_TRUE(typeinfo[ptype(names)].flags & TF_CHAR);
}

TEST_F(Niladic, ExceptionIsTheNullWithoutABridge) {
    W* e = eval(46);   // the pool keeps it
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(eval(47), e);
}

TEST_F(Niladic, ClearRefusedByAConditionClearsNothing) {
    RefusalCheck was = refusals[3].check;
    refusals[3].check = [](char*) { return true; };   // an outside object in the session namespace
    ProtectedLocal keep;
    protpush(&keep, A(mkint(77)));
    EXPECT_EQ(refusal(Q_CLEAR), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, 681);
    EXPECT_EQ(pock_intat(P(keep.pocket), 0, -1), 77) << "the workspace is as it was";
    refusals[3].check = was;
    protdrop(&keep);
}

TEST_F(Niladic, OffChecksItsValue) {
    struct Case {
        const char* what;
        W* (*value)();
        uint32_t en;
    } cases[] = {
        {"above 255", [] { return mkint(256); }, ERR_DOMAIN},
        {"negative", [] { return mkint(-1); }, ERR_DOMAIN},
        {"two numbers", [] { return getarray(ET_INT8, 1, 2); }, ERR_LENGTH},
        {"text", [] { return mkcstr8("x"); }, ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        setright(c.value());
        EXPECT_EQ(refusal(Q_OFF), c.en) << c.what;
    }
}

}  // namespace
