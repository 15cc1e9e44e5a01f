// The error signal, its handler and the recovery points.
#include <algorithm>
#include <cfenv>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "numeric/bid.h"
#include "state/aplerror.h"
#include "state/comcalltop.h"
#include "state/event.h"
#include "state/guard.h"
#include "wsfixture.h"

namespace {

// ---- recovery points ------------------------------------------------------------

TEST(FastJmp, SetjmpReturnsZeroThenTheValueGiven) {
    JmpBuf b;
    volatile int passes = 0;
    int r = fast_setjmp(b);
    passes = passes + 1;
    if (passes == 1) {
        EXPECT_EQ(r, 0);
        fast_longjmp(b, 7);
    }
    EXPECT_EQ(r, 7);
    EXPECT_EQ(passes, 2);
}

TEST(FastJmp, LongjmpWithZeroMakesSetjmpReturnZero) {
    JmpBuf b;
    volatile int passes = 0;
    int r = fast_setjmp(b);
    passes = passes + 1;
    if (passes == 1) fast_longjmp(b, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(passes, 2);
}

// Callee-saved registers and the stack come back intact from deep below.
int __attribute__((noinline)) dive(JmpBuf b, int depth, volatile int* sink) {
    volatile int local[16];
    for (int i = 0; i < 16; ++i) local[i] = depth * i;
    if (depth < 0) return 0;
    if (depth == 0) fast_longjmp(b, -3);
    *sink = *sink + local[depth % 16];
    return dive(b, depth - 1, sink) + local[1];
}

TEST(FastJmp, ReturnsFromDeepRecursionWithLocalsIntact) {
    JmpBuf b;
    volatile int sink = 0;
    volatile int64_t keep1 = 0x1234567887654321, keep2 = -77;
    long r1 = 11, r2 = 22, r3 = 33;   // likely held in callee-saved registers
    int r = fast_setjmp(b);
    if (r == 0) {
        dive(b, 200, &sink);
        FAIL() << "dive returned";
    }
    EXPECT_EQ(r, -3);
    EXPECT_EQ(keep1, int64_t(0x1234567887654321));
    EXPECT_EQ(keep2, -77);
    EXPECT_EQ(r1 + r2 + r3, 66);
}

// The call-record top of the COM thunks: a jump back to a recovery point puts
// back the top it had when the point was set, on this thread only.
class CallRecordTop : public testing::Test {
protected:
    void TearDown() override { *comcalltop_at() = 0; }
};

TEST_F(CallRecordTop, AJumpBackPutsBackTheTopTheRecoveryPointWasSetWith) {
    JmpBuf outer, inner;
    volatile int passes = 0;
    *comcalltop_at() = 3;
    if (fast_setjmp(outer) == 0) {
        *comcalltop_at() = 5;
        if (fast_setjmp(inner) == 0) {
            *comcalltop_at() = 9;   // calls in progress that the jump abandons
            fast_longjmp(inner, 1);
        }
        passes = passes + 1;
        EXPECT_EQ(*comcalltop_at(), 5);
        *comcalltop_at() = 7;
        fast_longjmp(outer, 1);
    }
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(*comcalltop_at(), 3);
}

TEST_F(CallRecordTop, SettingARecoveryPointLeavesTheTopAlone) {
    JmpBuf b;
    *comcalltop_at() = 12;
    if (fast_setjmp(b) == 0) {
        EXPECT_EQ(*comcalltop_at(), 12);
    }
    EXPECT_EQ(*comcalltop_at(), 12);
}

TEST_F(CallRecordTop, EachThreadHasATopOfItsOwn) {
    *comcalltop_at() = 4;
    int64_t seen = -1, after = -1;
    std::thread t([&] {
        seen = *comcalltop_at();
        JmpBuf b;
        *comcalltop_at() = 2;
        if (fast_setjmp(b) == 0) {
            *comcalltop_at() = 6;
            fast_longjmp(b, 1);
        }
        after = *comcalltop_at();
    });
    t.join();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(*comcalltop_at(), 4);
}

// ---- before start-up --------------------------------------------------------------

TEST(AplError, BeforeStartupReturnsToTheStartupPointWithOne) {
    ASSERT_FALSE(aplstarted);
    std::jmp_buf b;
    std::jmp_buf* saved = startup_jmp;
    startup_jmp = &b;
    int r = setjmp(b);
    if (r == 0) aplerror(ERR_DOMAIN, 0, 0, "here", 5);
    startup_jmp = saved;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(lasterr.en, ERR_DOMAIN);
}

TEST(AplError, KeepsNumberMessageOsCodeAndSource) {
    struct Case {
        uint32_t en;
        int32_t msgno;
        uint64_t os;
        int line;
    };
    const Case cases[] = {
        {ERR_INDEX, 0, 0, 10},
        {ERR_DOMAIN, 126, 0, 20},
        {122, 3, oserrno(2), 30},                      // FILE ERROR 22 with errno 2
        {ERR_FILE_TIE, 7, (uint64_t(5) << 32) | 1, 40},  // a Windows-style code
        {ERR_INTERRUPT, 0, 0, 50},
    };
    for (const Case& c : cases) {
        uint32_t got = apl_catch([&] { aplerror(c.en, c.msgno, c.os, "stack.c", c.line); });
        EXPECT_EQ(got, c.en);
        EXPECT_EQ(lasterr.en, c.en);
        EXPECT_EQ(lasterr.msgno, c.msgno);
        EXPECT_EQ(lasterr.os, c.os);
        EXPECT_STREQ(lasterr.src, "stack.c");
        EXPECT_EQ(lasterr.line, c.line);
    }
}

TEST(AplError, ErrorIfSignalsOnlyNonZero) {
    EXPECT_EQ(apl_catch([] { aplerror_if(0); }), 0u);
    EXPECT_EQ(apl_catch([] { aplerror_if(ERR_LENGTH); }), uint32_t(ERR_LENGTH));
    EXPECT_EQ(apl_catch([] { APLERR(ERR_RANK); }), uint32_t(ERR_RANK));
    EXPECT_STREQ(lasterr.src, "error_test.cpp");
}

TEST(AplError, BeforeStartupNoCallbackRuns) {
    static int calls;
    calls = 0;
    error_callback = [](uint32_t) { ++calls; };
    EXPECT_EQ(apl_catch([] { APLERR(ERR_DOMAIN); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(error_callback, nullptr);   // nothing stale survives the start-up path
}

// ---- after start-up ------------------------------------------------------------------

// Every hook of the handler records its slot; query hooks answer as asked.
int order[EH_COUNT * 2];
int norder;
int answers[EH_COUNT];

template <int S>
int recordhook(uint32_t) {
    if (norder < int(sizeof order / sizeof order[0])) order[norder++] = S;
    return answers[S];
}

template <int... S>
void installall(std::integer_sequence<int, S...>) {
    (errhook_set(ErrorHook(S), recordhook<S>), ...);
}

class Started : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        aplstarted = true;
        error_callback = abort_callback = nullptr;
        exec_restart = 0;
        quieterror = false;
        norder = 0;
        for (int& a : answers) a = 0;
    }
    void TearDown() override {
        for (int s = 0; s < EH_COUNT; ++s) errhook_set(ErrorHook(s), nullptr);
        aplstarted = false;
        error_callback = abort_callback = nullptr;
        quieterror = false;
        WsFixture::TearDown();
    }
    // Signal under the top-level recovery point; the state it was resumed with.
    template <class F>
    static int signal(F f) {
        int r = fast_setjmp(toplevel_jmp);
        if (r == 0) {
            f();
            return 0;
        }
        return r;
    }
    static std::vector<int> trail() { return std::vector<int>(order, order + norder); }
};

TEST_F(Started, ErrorResumesTheTopLevelWithState52) {
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(rootarea[RW_EN], ERR_DOMAIN);
    EXPECT_EQ(exec_restart, 1);
}

TEST_F(Started, EnRecordsTheRaisedNumberExceptTwoFileErrors) {
    struct Case {
        uint32_t raised;
        W en;
    };
    const Case cases[] = {
        {25, 24}, {35, 19}, {24, 24}, {19, 19}, {11, 11}, {1, 1}, {102, 102}, {1003, 1003}, {0, 0},
    };
    for (const Case& c : cases) {
        rootarea[RW_EN] = -1;
        EXPECT_EQ(signal([&] { aplerror(c.raised, 0, 0, "t", 1); }), TOPLEVEL_ERROR);
        EXPECT_EQ(rootarea[RW_EN], c.en) << "raised " << c.raised;
        EXPECT_EQ(lasterr.en, c.raised);   // the reporters see the number raised
    }
}

TEST_F(Started, InternalCodesLeaveEnAlone) {
    for (uint32_t code : {uint32_t(ERR_SILENT), uint32_t(ERR_KERNELABORT), uint32_t(ERR_QUIET),
                          uint32_t(ERR_CUTSTACK), uint32_t(ERR_RESUME)}) {
        rootarea[RW_EN] = 6;
        EXPECT_EQ(signal([&] { aplerror(code, 0, 0, "t", 1); }), TOPLEVEL_ERROR);
        EXPECT_EQ(rootarea[RW_EN], 6) << code;
    }
}

TEST_F(Started, ErrorCallbackRunsOnceAndIsCleared) {
    static int calls;
    static uint32_t seen;
    calls = 0;
    error_callback = [](uint32_t code) {
        ++calls;
        seen = code;
    };
    EXPECT_EQ(signal([] { APLERR(ERR_LENGTH); }), TOPLEVEL_ERROR);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, uint32_t(ERR_LENGTH));
    EXPECT_EQ(error_callback, nullptr);
    EXPECT_EQ(signal([] { APLERR(ERR_RANK); }), TOPLEVEL_ERROR);
    EXPECT_EQ(calls, 1);
}

TEST_F(Started, AnErrorInsideTheCallbackDoesNotRunItAgain) {
    static int calls;
    calls = 0;
    error_callback = [](uint32_t) {
        // Without the clearing first this would recurse: give up after two.
        if (++calls == 1) APLERR(ERR_RANK);
    };
    EXPECT_EQ(signal([] { APLERR(ERR_LENGTH); }), TOPLEVEL_ERROR);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rootarea[RW_EN], ERR_RANK);   // the callback's own error is the one reported
    EXPECT_EQ(error_callback, nullptr);
}

// Clean-up regions: each region's own clean-up, innermost first, then the
// callback in force before the outermost.
int cleaned[4];
int ncleaned;
void noteclean(void* data) { cleaned[ncleaned++] = *static_cast<int*>(data); }

TEST_F(Started, CleanupRegionsRunInnermostFirstThenTheOuterCallback) {
    static int outercalls;
    outercalls = 0;
    ncleaned = 0;
    error_callback = [](uint32_t) { ++outercalls; };
    static int one = 1, two = 2;
    static ErrorCleanup a, b;
    EXPECT_EQ(signal([] {
                  errclean_push(&a, noteclean, &one);
                  errclean_push(&b, noteclean, &two);
                  APLERR(ERR_DOMAIN);
              }),
              TOPLEVEL_ERROR);
    EXPECT_EQ(std::vector<int>(cleaned, cleaned + ncleaned), (std::vector<int>{2, 1}));
    EXPECT_EQ(outercalls, 1);
    EXPECT_EQ(error_callback, nullptr);
}

TEST_F(Started, ACleanupRegionThatEndsNormallyPutsTheCallbackBack) {
    ncleaned = 0;
    ErrorCallback before = [](uint32_t) {};
    error_callback = before;
    static int one = 1;
    ErrorCleanup a;
    errclean_push(&a, noteclean, &one);
    EXPECT_NE(error_callback, before);
    errclean_pop(&a);
    EXPECT_EQ(error_callback, before);
    EXPECT_EQ(ncleaned, 0);
    error_callback = nullptr;
}

TEST_F(Started, ErrorCallbackMayJumpToItsOwnRecoveryPoint) {
    static JmpBuf mine;
    error_callback = [](uint32_t code) { fast_longjmp(mine, int(code)); };
    volatile int r = fast_setjmp(mine);
    if (r == 0) APLERR(ERR_NONCE);
    EXPECT_EQ(r, ERR_NONCE);
    error_callback = nullptr;
}

// An error raised while calls through the COM thunks are in progress leaves
// their records behind at no recovery point: many such errors never fill the
// 512 records.
TEST_F(Started, AnErrorDropsTheCallRecordsOfTheCallsItLeaves) {
    struct Case {
        const char* point;
        bool (*leave)();   // true when it came back through the recovery point
    };
    const Case cases[] = {
        {"the top level", [] {
             return signal([] {
                        *comcalltop_at() += 2;
                        APLERR(ERR_DOMAIN);
                    }) == TOPLEVEL_ERROR;
         }},
        {"a guarded run", [] {
             return !guarded([] {
                 *comcalltop_at() += 3;
                 APLERR(ERR_INDEX);
             });
         }},
        {"an error callback's own point", [] {
             static JmpBuf mine;
             error_callback = [](uint32_t code) { fast_longjmp(mine, int(code)); };
             if (fast_setjmp(mine) != 0) return true;
             *comcalltop_at() += 1;
             APLERR(ERR_NONCE);
         }},
    };
    for (const Case& c : cases) {
        *comcalltop_at() = 1;   // an outer call in progress stays
        for (int i = 0; i < 600; i++) ASSERT_TRUE(c.leave()) << c.point;
        EXPECT_EQ(*comcalltop_at(), 1) << c.point;
    }
    *comcalltop_at() = 0;
    error_callback = nullptr;
}

TEST_F(Started, AbortCallbackRunsOnceWithTheRestartWordCleared) {
    static int calls;
    static uint32_t seen;
    static int32_t restartseen;
    calls = 0;
    abort_callback = [](uint32_t code) {
        ++calls;
        seen = code;
        restartseen = exec_restart;
    };
    exec_restart = 4;
    EXPECT_EQ(signal([] { abort_toplevel(-1); }), TOPLEVEL_ERROR);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, uint32_t(-1));
    EXPECT_EQ(restartseen, 0);
    EXPECT_EQ(exec_restart, 4);
    EXPECT_EQ(abort_callback, nullptr);
}

TEST_F(Started, AbortReleasesProtectedLocals) {
    static ProtectedLocal rec;
    protpush(&rec, A(getarray(ET_INT8, 1, 4)));
    EXPECT_EQ(signal([] { abort_toplevel(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(prothead, nullptr);
}

TEST_F(Started, StepsRunInTheirOrder) {
    installall(std::make_integer_sequence<int, EH_COUNT>());
    W saved6 = stateentry(6);
    stateentry(6) = 1;   // a session timer may be running
    EXPECT_EQ(signal([] { APLERR(ERR_INTERRUPT); }), TOPLEVEL_ERROR);
    stateentry(6) = saved6;
    const std::vector<int> want = {
        EH_PARALLEL, EH_FFICLEAR, EH_SCRATCHTEXT, EH_INDEXNEST, EH_SESSDISPLAY, EH_SESSTIMER, EH_NAMESCACHE,
        EH_AVUPOPALL, EH_GUIMSGSTATE, EH_FILEHOLD, EH_SCRATCHSPACE, EH_DEVTRANSIENT,
        EH_SEARCHPROMPT, EH_APABORT, EH_SCRATCHRECS, EH_RETURNPENDING, EH_INTERRUPTRESET,
        EH_FFICALLBACK, EH_FUTUREERROR, EH_DFNCUT, EH_EXECUTING, EH_DMXFILL, EH_FUTUREHOOK,
        EH_CUTBACK, EH_DEVERRHOOK, EH_INTERACTIVE, EH_REENTRY, EH_CUTSUSP, EH_SCRIPTFRAMES,
        EH_THREADPAUSE,
    };
    EXPECT_EQ(trail(), want);
}

TEST_F(Started, ExecutingErrorBuildsLocationThenSearchesTraps) {
    installall(std::make_integer_sequence<int, EH_COUNT>());
    answers[EH_EXECUTING] = 1;
    EXPECT_EQ(signal([] { APLERR(ERR_VALUE); }), TOPLEVEL_ERROR);
    std::vector<int> t = trail();
    auto at = [&](int s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    EXPECT_LT(at(EH_EXECUTING), at(EH_ERRLOCATION));
    EXPECT_LT(at(EH_ERRLOCATION), at(EH_TRAPSEARCH));
    EXPECT_LT(at(EH_TRAPSEARCH), at(EH_DMXFILL));
    EXPECT_EQ(std::count(t.begin(), t.end(), int(EH_TRAPSEARCH)), 1);
}

// An error inside the location builder comes back to the outer run, which goes
// on with the trap search for the original error.
TEST_F(Started, ErrorWhileBuildingTheLocationFallsBackToTheTrapSearch) {
    static int builds, traps;
    static uint32_t trapsaw;
    builds = traps = 0;
    errhook_set(EH_EXECUTING, [](uint32_t) { return 1; });
    errhook_set(EH_ERRLOCATION, [](uint32_t code) {
        if (code == ERR_VALUE) {
            ++builds;
            APLERR(ERR_WSFULL);
        }
        return 0;
    });
    errhook_set(EH_TRAPSEARCH, [](uint32_t) {
        ++traps;
        trapsaw = lasterr.en;
        return 0;
    });
    stateentry(19) = 0;
    EXPECT_EQ(signal([] { APLERR(ERR_VALUE); }), TOPLEVEL_ERROR);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(traps, 1);
    EXPECT_EQ(trapsaw, uint32_t(ERR_VALUE));
    EXPECT_EQ(rootarea[RW_EN], ERR_VALUE);
    EXPECT_EQ(error_callback, nullptr);
}

TEST_F(Started, DecliningTrapGoesOnWithTheDiagnosticRecord) {
    static int fills;
    fills = 0;
    errhook_set(EH_EXECUTING, [](uint32_t) { return 1; });
    errhook_set(EH_TRAPSEARCH, [](uint32_t) -> int { errhandler_resume(-1); });
    errhook_set(EH_DMXFILL, [](uint32_t) {
        ++fills;
        return 0;
    });
    EXPECT_EQ(signal([] { APLERR(ERR_SYNTAX); }), TOPLEVEL_ERROR);
    EXPECT_EQ(fills, 1);
}

TEST_F(Started, MessageArgumentsReachTheSteps) {
    static const char16_t* first;
    static int second;
    errhook_set(EH_DMXFILL, [](uint32_t) {
        va_list a;
        va_copy(a, *errargs);
        first = va_arg(a, const char16_t*);
        second = va_arg(a, int);
        va_end(a);
        return 0;
    });
    EXPECT_EQ(signal([] { aplerror(ERR_DOMAIN, 92, 0, "grafx", 3, u"Font", 42); }), TOPLEVEL_ERROR);
    EXPECT_EQ(std::u16string(first), u"Font");
    EXPECT_EQ(second, 42);
}

TEST_F(Started, FloatingAndDecimalStatusFlagsAreCleared) {
    std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);
    *decstatus() = BID_INEXACT_EXCEPTION | BID_ZERO_DIVIDE_EXCEPTION;
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(*decstatus(), 0u);
}

TEST_F(Started, QuietFlagSkipsTheReportOnce) {
    static int reports;
    reports = 0;
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return 1; });
    errhook_set(EH_SESSREPORT, [](uint32_t) {
        ++reports;
        return 0;
    });
    quieterror = true;
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(quieterror);
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(reports, 1);
}

TEST_F(Started, HandledReportLeavesTheRestartWord) {
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return 1; });
    errhook_set(EH_SESSREPORT, [](uint32_t) { return 1; });
    exec_restart = 0;
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    EXPECT_EQ(exec_restart, 0);
}

TEST_F(Started, CallbackFrameGetsTheErrorInsteadOfTheSession) {
    static uint32_t handed;
    static int reports;
    handed = 0;
    reports = 0;
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return 1; });
    errhook_set(EH_CALLBACKHEAD, [](uint32_t) { return 1; });
    errhook_set(EH_CALLBACKERROR, [](uint32_t code) {
        handed = code;
        return 0;
    });
    errhook_set(EH_SESSREPORT, [](uint32_t) { return ++reports; });
    EXPECT_EQ(signal([] { APLERR(ERR_INDEX); }), TOPLEVEL_ERROR);
    EXPECT_EQ(handed, uint32_t(ERR_INDEX));
    EXPECT_EQ(reports, 0);
}

TEST_F(Started, SilentAbortOfATracedHeadIsNotReported) {
    static int devhooks;
    devhooks = 0;
    errhook_set(EH_TRACEDHEAD, [](uint32_t) { return 1; });
    errhook_set(EH_DEVERRHOOK, [](uint32_t) { return ++devhooks; });
    exec_restart = 0;
    EXPECT_EQ(signal([] { aplerror(ERR_SILENT, 0, 0, "t", 1); }), TOPLEVEL_ERROR);
    EXPECT_EQ(devhooks, 0);
    EXPECT_EQ(exec_restart, 0);   // 32772 never sets it
}

TEST_F(Started, DevelopmentHookSeesTheHeadSuspended) {
    static uint32_t subseen;
    alignas(8) static W frame[4];
    frame[0] = -4;
    frame[1] = 1;
    frame[2] = 3 << 12 | 9 << 4 | PK_FRAME;   // a running function
    frame[3] = 0;
    W savedhead = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = A(frame);
    errhook_set(EH_DEVERRHOOK, [](uint32_t) {
        subseen = kindword(P(rootarea[RW_SIHEAD])) >> 4 & 0xFF;
        return 0;
    });
    EXPECT_EQ(signal([] { APLERR(ERR_DOMAIN); }), TOPLEVEL_ERROR);
    rootarea[RW_SIHEAD] = savedhead;
    EXPECT_EQ(subseen, 8u);
    EXPECT_EQ(kindword(frame) >> 4 & 0xFF, 9u);
    EXPECT_EQ(kindword(frame) >> 12 & 0xF, 3u);
}

TEST_F(Started, ResumeCutsToTheSuspensionWithoutReport) {
    static int cuts, reports;
    static uint32_t aborted;
    cuts = reports = 0;
    errhook_set(EH_CUTSUSP, [](uint32_t) { return ++cuts; });
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return ++reports; });
    abort_callback = [](uint32_t code) { aborted = code; };
    EXPECT_EQ(signal([] { aplerror(ERR_RESUME, 0, 0, "t", 1); }), TOPLEVEL_ERROR);
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(aborted, uint32_t(-1));
}

TEST_F(Started, CommandJumpReturnsToItsRecoveryPointWithMinusOne) {
    static int exits;
    exits = 0;
    event_sethandler(ES_OTHER, [](int code) {
        exits += code == EV_EXIT;
        return 0;
    });
    std::jmp_buf b;
    quit_jmp = &b;
    int r = setjmp(b);
    if (r == 0) aplerror(ERR_CMDJUMP, 0, 0, "t", 1);
    quit_jmp = nullptr;
    event_sethandler(ES_OTHER, nullptr);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(exits, 1);
}

// ---- ending the process ---------------------------------------------------------------

using StartedDeath = Started;

void exitwith(uint32_t code) {
    errhook_set(EH_CONSOLERESTORE, [](uint32_t) {
        std::fputs("console restored\n", stderr);
        return 0;
    });
    event_sethandler(ES_OTHER, [](int code) {
        if (code == EV_EXIT) std::fputs("exit event\n", stderr);
        return 0;
    });
    aplerror(code, 0, 0, "t", 1);
}

TEST_F(StartedDeath, OffEndsWithTheStoredExitCode) {
    aplexitcode = 5;
    EXPECT_EXIT(exitwith(ERR_OFF), testing::ExitedWithCode(5), "exit event\nconsole restored");
}

TEST_F(StartedDeath, OffWithTheForcingFlagEndsWithTwo) {
    aplexitcode = 5;
    aplexit_force2 = true;
    EXPECT_EXIT(exitwith(ERR_OFF), testing::ExitedWithCode(2), "exit event");
    aplexit_force2 = false;
}

TEST_F(StartedDeath, EndOfInputEndsWithTwo) {
    aplexitcode = 0;
    EXPECT_EXIT(exitwith(ERR_EOF), testing::ExitedWithCode(2), "exit event\nconsole restored");
}

TEST_F(StartedDeath, FailureDuringShutdownIsFatal350) {
    EXPECT_EXIT(
        {
            event_sethandler(ES_OTHER, [](int) -> int { APLERR(ERR_DOMAIN); });
            aplerror(ERR_OFF, 0, 0, "t", 1);
        },
        testing::ExitedWithCode(3), "350");
}

}  // namespace
