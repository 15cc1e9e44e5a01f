// Futures, run-now, the engine thread and the error report of a call from
// native code: the parts that APL code cannot reach by itself, and the
// futures' records as the threads leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/runnow.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "memory/fatal.h"
#include "platform/psignal.h"
#include "platform/pintr.h"
#include "session/stacktext.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/engine.h"
#include "state/future.h"
#include "state/space.h"
#include "state/spacefns.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "sysfns/quadvar.h"
#include "format/textproc.h"
#include "threadfixture.h"
#include "wsimage/wsfile.h"

namespace {

class Futures : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        dmx_init();
        apply_init();
        thr_setslice(0);
    }
    void TearDown() override {
        aplstarted = false;
        ThreadWs::TearDown();
    }
    static W* node(const char16_t* name) {
        return find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, sym_insert, nullptr);
    }
    static W value(const char16_t* name) { return symget(node(name)); }
    // name becomes a dfn that applies fn in a new thread and gives the future
    // of its result.
    static void futureof(const char32_t* name, const char32_t* fn) {
        std::u32string line = std::u32string(name) + U"←{703⌶'" + fn + U"' ⍵}";
        ASSERT_EQ(runquiet(line.c_str()), 0u);
    }
    static double number(const char16_t* name) { return pock_realat(P(value(name)), 0, -1); }
    static std::u16string text(W v) {
        char16_t buf[600];
        UW n = pocktotext(P(v), buf, 599);
        return std::u16string(buf, n);
    }
    static std::u16string dmxmessage() {
        W m = dmxget_message(dmx_current());
        std::u16string t = text(m);
        _relpref(&m);
        return t;
    }
};

TEST_F(Futures, AnUnsettledFutureIsAwaitedWhereAPrimitiveNeedsIt) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq x' 'r←x×x'"), 0u);
    futureof(U"fsq", U"sq");
    ASSERT_EQ(runquiet(U"z←(fsq 4)+1"), 0u);
    EXPECT_EQ(number(u"z"), 17);
    ASSERT_EQ(runquiet(U"z←(fsq 2)+fsq 3"), 0u);
    EXPECT_EQ(number(u"z"), 13);
    EXPECT_EQ(thr_count(), 1);
}

TEST_F(Futures, AFutureIsAValueUntilUsed) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq x' 'r←x×x'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←keep x' 'r←x'"), 0u);
    futureof(U"fsq", U"sq");
    // Assignment and a defined function take it as it is.
    ASSERT_EQ(runquiet(U"x←keep fsq 5"), 0u);
    EXPECT_TRUE(isfuture(value(u"x")));
    ASSERT_EQ(runquiet(U"z←x-1"), 0u);
    EXPECT_EQ(number(u"z"), 24);
}

TEST_F(Futures, ASettledFutureGivesItsValueWithoutASwitch) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq x' 'r←x×x'"), 0u);
    futureof(U"fsq", U"sq");
    ASSERT_EQ(runquiet(U"x←fsq 3"), 0u);
    ASSERT_TRUE(isfuture(value(u"x")));
    EXPECT_EQ(P(value(u"x"))[FU_STATE], 0);
    ASSERT_EQ(runquiet(U"⎕TSYNC ⎕TNUMS~0"), 0u);   // the thread has ended
    W* fu = P(value(u"x"));
    EXPECT_EQ(fu[FU_STATE], FUS_RESOLVED);
    uint64_t switches = thr_switchcount();
    ASSERT_EQ(runquiet(U"z←x+1"), 0u);
    EXPECT_EQ(number(u"z"), 10);
    EXPECT_EQ(thr_switchcount(), switches);
}

TEST_F(Futures, AFailedThreadFailsItsFuture) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←bad x' 'r←1 2+x'"), 0u);
    futureof(U"fbad", U"bad");
    ASSERT_EQ(runquiet(U"x←fbad 1 2 3"), 0u);
    ASSERT_EQ(runquiet(U"⎕TSYNC ⎕TNUMS~0"), 0u);
    W* fu = P(value(u"x"));
    EXPECT_EQ(fu[FU_STATE], FUS_RESOLVED | FUS_FAILED);
    EXPECT_EQ(fu[FU_EN], ERR_LENGTH);
    ASSERT_TRUE(isref(fu[FU_DM]));
    W* dm = P(fu[FU_DM]);
    ASSERT_GE(pocketcount(dm), 2u);
    std::u16string want = text(static_cast<W*>(pdata(dm))[0]) + u": " + text(static_cast<W*>(pdata(dm))[1]);
    EXPECT_EQ(want.rfind(u"LENGTH ERROR", 0), 0u);
    EXPECT_NE(want.find(u": bad[1] "), std::u16string::npos);
    EXPECT_EQ(runquiet(U"z←x+1"), 86u);
    EXPECT_EQ(dmxmessage(), want);
    EXPECT_EQ(thr_count(), 1);
}

TEST_F(Futures, AKilledThreadLeavesAFutureWithoutValue) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←wait x' 'r←⎕TGET x'"), 0u);
    futureof(U"fwait", U"wait");
    ASSERT_EQ(runquiet(U"x←fwait 7"), 0u);
    ASSERT_EQ(runquiet(U"⎕TKILL ⎕TNUMS~0"), 0u);
    EXPECT_EQ(runquiet(U"z←x+1"), 86u);
    EXPECT_EQ(dmxmessage(), u"Future has no value");
}

// The text of a failed future's error from its description.
struct ErrorTextCase {
    const char* name;
    const char32_t* first;    // null: no description
    const char32_t* second;   // null: the description is first alone, a simple text
    std::u16string want;
    W length;
};
const std::u32string longtext(300, U'x');
const ErrorTextCase errortexts[] = {
    {"NoDescription", nullptr, nullptr, u"", -1},
    {"DmLines", U"DOMAIN ERROR: Divide by zero", U"inv[1] r←÷x", u"DOMAIN ERROR: Divide by zero: inv[1] r←÷x", 41},
    {"SimpleText", U"broken", nullptr, u"broken", 6},
    {"TooLongJoined", longtext.c_str(), longtext.c_str(), u"", 0},
};
class ErrorText : public Futures, public testing::WithParamInterface<ErrorTextCase> {};

TEST_P(ErrorText, JoinsTheDescription) {
    const ErrorTextCase& c = GetParam();
    ProtectedLocal keep, dm;
    protpush(&keep, A(futurenew()));
    protpush(&dm, 0);
    if (c.first && c.second) {
        dm.pocket = A(getarray(ET_NESTED, 1, 2));
        W t = A(mkstr32(c.first));
        static_cast<W*>(pdata(P(dm.pocket)))[0] = t;
        t = A(mkstr32(c.second));
        static_cast<W*>(pdata(P(dm.pocket)))[1] = t;
    } else if (c.first) {
        dm.pocket = A(mkstr32(c.first));
    }
    P(keep.pocket)[FU_DM] = dm.pocket;
    dm.pocket = 0;
    protdrop(&dm);
    char16_t buf[FUTURETEXT + 1];
    W n = future_errortext(P(keep.pocket), buf);
    EXPECT_EQ(n, c.length);
    if (n >= 0) {
        EXPECT_EQ(std::u16string(buf, size_t(n)), c.want);
    }
    protdrop(&keep);
}
INSTANTIATE_TEST_SUITE_P(Futures, ErrorText, testing::ValuesIn(errortexts),
                         [](const testing::TestParamInfo<ErrorTextCase>& i) { return std::string(i.param.name); });

TEST_F(Futures, PruningDropsSettledFuturesAndThoseOnlyTheListHolds) {
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[0].pocket = A(futurenew());
    keep[1].pocket = A(futurenew());
    P(keep[1].pocket)[FU_STATE] = FUS_RESOLVED;
    W only = A(futurenew());
    _relpref(&only);   // the list holds it alone
    futureprune();
    // Only the first, unsettled and held here, stays listed.
    EXPECT_EQ(stateentry(52), keep[0].pocket);
    EXPECT_EQ(P(keep[0].pocket)[FU_NEXT], 0);
    EXPECT_EQ(pcount(P(keep[1].pocket)), 1u);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

TEST_F(Futures, IBeam702ReportsWithoutWaiting) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←wait x' 'r←⎕TGET x'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←sq x' 'r←x×x'"), 0u);
    futureof(U"fwait", U"wait");
    futureof(U"fsq", U"sq");
    ASSERT_EQ(runquiet(U"x←fwait 7"), 0u);
    ASSERT_EQ(runquiet(U"z←'-'(702⌶)'x'"), 0u);
    ASSERT_EQ(runquiet(U"ok←z≡'-'0'-'"), 0u);
    EXPECT_EQ(number(u"ok"), 1);
    ASSERT_EQ(runquiet(U"y←(fsq 3) 4 ⋄ ⎕TSYNC ⎕TNUMS~0 1"), 0u);
    ASSERT_EQ(runquiet(U"ok←(0(702⌶)'y')≡(9 4)(5 5)(0 0)"), 0u);
    EXPECT_EQ(number(u"ok"), 1);
    EXPECT_EQ(runquiet(U"702⌶'fsq'"), ERR_DOMAIN);
    ASSERT_EQ(runquiet(U"⎕TKILL ⎕TNUMS~0"), 0u);
}

// A weak interrupt ends a ⎕TGET wait as a time-out does: with ⍬.
TEST_F(Futures, AWeakInterruptEndsATokenWait) {
    intr_arrived = 1;
    intr_hard = 0;
    uint32_t e = runquiet(U"z←⎕TGET 99");
    intr_arrived = 0;
    ASSERT_EQ(e, 0u);
    W z = value(u"z");
    EXPECT_EQ(prank(P(z)), 1u);
    EXPECT_EQ(pocketcount(P(z)), 0u);
    EXPECT_EQ(runningthread()[THR_TGET], 0);
}

// ---- run-now ----------------------------------------------------------------------------------

class RunNow : public Futures {
protected:
    void SetUp() override {
        Futures::SetUp();
        aplstarted = true;
    }
};

TEST_F(RunNow, ExecuteGivesTheValue) {
    int head = sidepth();
    uint32_t err = 99;
    W v = runnow_execute("1+2", &err);
    EXPECT_EQ(err, 0u);
    ASSERT_TRUE(isref(v));
    EXPECT_EQ(pock_realat(P(v), 0, -1), 3);
    _relpref(&v);
    EXPECT_EQ(sidepth(), head);
}

TEST_F(RunNow, AnErrorGivesNoValueAndItsNumber) {
    int head = sidepth();
    uint32_t err = 0;
    EXPECT_EQ(runnow_execute("1+", &err), 0);
    EXPECT_EQ(err, ERR_SYNTAX);
    // The state indicator and the error number are as they were.
    EXPECT_EQ(sidepth(), head);
    EXPECT_EQ(rootarea[RW_EN], 0);
    W v = runnow_execute("2×3", &err);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(pock_realat(P(v), 0, -1), 6);
    _relpref(&v);
}

TEST_F(RunNow, NestedCallsReturnToTheirOwnCallers) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←f x' 'r←x+1'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←h x' 'r←10×800⌶''f'' x'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←g x' 'r←1 2+x'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←outer x' 'r←800⌶''g'' x'"), 0u);
    aplstarted = true;
    int head = sidepth();
    uint32_t err = 99;
    W v = runnow_execute("800⌶'h' 4", &err);
    EXPECT_EQ(err, 0u);
    ASSERT_TRUE(isref(v));
    EXPECT_EQ(pock_realat(P(v), 0, -1), 50);
    _relpref(&v);
    // The inner call's LENGTH ERROR returns to the inner caller, which gives
    // no result: the outer call ends with VALUE ERROR.
    EXPECT_EQ(runnow_execute("outer 1 2 3", &err), 0);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(sidepth(), head);
}

// ---- the error report ---------------------------------------------------------------------------

TEST_F(RunNow, ReportNamesTheFunctionAndLine) {
    ASSERT_EQ(runquiet(U"⎕FX 'fn' 'a←1' 'b←2' 'c←3' 'd←4' '1 2+1 2 3'"), 0u);
    EXPECT_EQ(runquiet(U"fn"), ERR_LENGTH);
    ErrorReport r{};
    errinfo_fill(&r, ERR_DOMAIN);
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(std::u16string(r.message), u"Function \"fn\" caused a \"DOMAIN ERROR\" on line 5");
    ASSERT_NE(r.stack, nullptr);
    EXPECT_EQ(std::u16string(r.stack), u"#.fn[5]\r\n");
    ASSERT_NE(r.source, nullptr);
    EXPECT_EQ(std::u16string(r.source).rfind(u"     ∇fn\r\n", 0), 0u);
    errinfo_free(&r);
    // A number without a text.
    errinfo_fill(&r, ERR_SILENT);
    EXPECT_EQ(std::u16string(r.message), u"Function \"fn\" caused an Error 32772 on line 5");
    errinfo_free(&r);
}

TEST_F(RunNow, ReportWithNothingRunning) {
    ErrorReport r{};
    errinfo_fill(&r, ERR_DOMAIN);
    EXPECT_EQ(std::u16string(r.message), u"DOMAIN ERROR");
    EXPECT_EQ(std::u16string(r.stack),
              u"Stack not available.\r\n On line zero of a function?\r\n Error has been []Signalled?");
    EXPECT_EQ(std::u16string(r.source), u"Source not available (On line zero of a function?)\r\n");
    errinfo_free(&r);
}

// ---- the stack walk ------------------------------------------------------------------------------

// What a walk handed to its sink: the lines, and the indexes it gave.
struct Walked {
    std::vector<std::u16string> lines;
    std::vector<int32_t> indexes;
    int resets = 0;
    size_t stopafter = 1000;
};
StackLineSink sinkrecord(int (*sink)(StackLineSink*), void* data, char16_t* buffer, int32_t capacity, int32_t flags) {
    StackLineSink r = {};
    r.sink = sink;
    r.data = data;
    r.buffer = buffer;
    r.capacity = capacity;
    r.flags = flags;
    return r;
}
int collect(StackLineSink* r) {
    auto* w = static_cast<Walked*>(r->data);
    if (r->flags & SL_RESET) {
        w->resets++;
        return 1;
    }
    w->lines.push_back(r->flags & SL_COUNTONLY ? u"" : std::u16string(r->buffer));
    w->indexes.push_back(r->index);
    return w->lines.size() < w->stopafter;
}
class StackWalk : public RunNow {
protected:
    void SetUp() override {
        RunNow::SetUp();
        spacefns_init();
    }
    static Walked walk(int32_t flags, size_t stopafter = 1000, int32_t capacity = 512) {
        Walked w;
        w.stopafter = stopafter;
        char16_t buffer[512];
        StackLineSink r = sinkrecord(collect, &w, buffer, capacity, flags);
        int depth = sidepth();
        stackwalk(&r);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(sidepth(), depth) << "the walk leaves the state indicator as it was";
        return w;
    }
};

TEST_F(StackWalk, ListsEachCallWithItsLine) {
    ASSERT_EQ(runquiet(U"⎕FX 'fn' 'a←1' '  b←2' '  1 2+1 2 3'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'outer' 'x←0' 'fn'"), 0u);
    ASSERT_EQ(runquiet(U"'ns'⎕NS'' ⋄ ns.⎕FX 'r←dv x' 'r←1 2+x'"), 0u);
    EXPECT_EQ(runquiet(U"outer"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"ns.dv 1 2 3"), ERR_LENGTH);
    Walked w = walk(0);
    EXPECT_EQ(w.resets, 1);
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0], u"dv[1] r←1 2+x");
    EXPECT_EQ(w.lines[1], u"fn[3] 1 2+1 2 3") << "the line's leading blanks are dropped";
    EXPECT_EQ(w.lines[2], u"outer[2] fn");
    EXPECT_EQ(w.indexes, (std::vector<int32_t>{0, 1, 2}));
    // qualified by the function's namespace's full name
    Walked q = walk(SL_QUALIFY);
    ASSERT_EQ(q.lines.size(), 3u);
    EXPECT_EQ(q.lines[0], u"#.ns.dv[1] r←1 2+x");
    EXPECT_EQ(q.lines[1], u"#.fn[3] 1 2+1 2 3");
    // a sink that has seen enough ends the walk
    EXPECT_EQ(walk(0, 2).lines.size(), 2u);
    // counting only: each call, without a line and without raising the index
    Walked c = walk(SL_COUNTONLY);
    EXPECT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.indexes, (std::vector<int32_t>{-1, -1, -1}));
    // a narrow buffer cuts the line
    Walked n = walk(0, 1000, 6);
    EXPECT_EQ(n.lines[1], u"fn[3]");
}

TEST_F(StackWalk, ADfnListsUnderItsOwnNameAnAnonymousOneUnderItsFunctions) {
    for (const char32_t* line : {U"d←0", U"⎕FX 'r←m w' 'r←{' 'a←⍵+1' 'a÷d' '}w'", U"⎕FX 'dd←{' 'a←⍵+1' 'a÷d' '}'",
                                 U"⎕FX 'r←n w' 'r←dd w'"})
        ASSERT_EQ(runquiet(line), 0u);
    // an anonymous dfn suspended in m, then a named one in n
    for (const char32_t* call : {U"m 1", U"n 1"}) EXPECT_EQ(runquiet(call), ERR_DOMAIN);
    Walked w = walk(0);
    ASSERT_EQ(w.lines.size(), 4u);
    EXPECT_EQ(w.lines[0], u"dd[2]*a÷d");
    EXPECT_EQ(w.lines[1], u"n[1] r←dd w");
    EXPECT_EQ(w.lines[2], u"m[3]*a÷d") << "an anonymous dfn goes by the function it runs in";
    EXPECT_EQ(w.lines[3].substr(0, 2), u"m[") << "the function the dfn runs in";
    Walked q = walk(SL_QUALIFY);
    ASSERT_EQ(q.lines.size(), 4u);
    EXPECT_EQ(q.lines[0], u"#.dd[2]*a÷d");
    EXPECT_EQ(q.lines[2], u"#.m[3]*a÷d");
}

// A walk made while ⎕DL runs: the lines of the calls that are running.
Walked walkedinside;
int32_t walkflags;
void walkhere() {
    char16_t buffer[512];
    StackLineSink r = sinkrecord(collect, &walkedinside, buffer, 512, walkflags);
    stackwalk(&r);
    reg(REG_RESULT).pocket = si_ref(reg(REG_RIGHT).pocket);
}

TEST_F(StackWalk, AOneLineDfnListsAsSuchAfterItsName) {
    constexpr int CODE_DL = 117;
    Handler was = monadic_handlers[CODE_DL];
    sethandler(CODE_DL, walkhere, nullptr);
    for (const char32_t* line : {U"⎕FX 'r←m w' 'r←{⎕DL ⍵}w'", U"one←{⎕DL ⍵}", U"⎕FX 'r←n w' 'r←one w'"})
        ASSERT_EQ(runquiet(line), 0u);
    struct Case {
        const char32_t* call;
        std::vector<std::u16string> lines;   // as listed, before a namespace is put in front
    } cases[] = {
        // written in a function's line: that line's number and text
        {U"m 0", {u"m[1]*r←{⎕DL ⍵}w", u"m[1] r←{⎕DL ⍵}w"}},
        // written in the session: no line, and the function it runs in names it
        {U"n 0", {u"n{ Single-Line Dfn }", u"n[1] r←one w"}},
        {U"{⎕DL ⍵}0", {u"{ Single-Line Dfn }"}},
    };
    for (const Case& c : cases) {
        for (int32_t flags : {0, int32_t(SL_QUALIFY)}) {
            walkflags = flags;
            walkedinside = Walked{};
            EXPECT_EQ(runquiet(c.call), 0u);
            std::vector<std::u16string> want = c.lines;
            for (std::u16string& l : want)
                if (flags && l[0] != u'{') l = u"#." + l;
            EXPECT_EQ(walkedinside.lines, want) << (flags ? "qualified" : "plain");
        }
    }
    sethandler(CODE_DL, was, nullptr);
}

TEST_F(StackWalk, RunProtectedListsQualifiedLines) {
    ASSERT_EQ(runquiet(U"⎕FX 'fn' '1 2+1 2 3'"), 0u);
    EXPECT_EQ(runquiet(U"fn"), ERR_LENGTH);
    Walked w;
    EXPECT_NE(runprotected(collect, &w), 0);
    EXPECT_EQ(w.resets, 1);
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(w.lines[0], u"#.fn[1] 1 2+1 2 3");
}

#ifndef _WIN32
// The crash file lists the calls, one line each, as pieces of UTF-8.
TEST_F(StackWalk, CrashFileListsTheCalls) {
    ASSERT_EQ(runquiet(U"⎕FX 'fn' 'a←''é⍴'' ⋄ 1 2+1 2 3'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'outer' 'fn'"), 0u);
    EXPECT_EQ(runquiet(U"outer"), ERR_LENGTH);
    std::string path = "/tmp/crashstack" + std::to_string(getpid());
    int fd = crash_create(path.c_str());
    ASSERT_GE(fd, 0);
    CrashHooks was = crashhooks;
    corefile_init();
    crashhooks.aplstack(fd);
    crashhooks = was;
    crash_close(fd);
    char buf[256] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(std::string(buf, n), "!APLStack: !#.fn[1] a←'é⍴' ⋄ 1 2+1 2 3!\n!APLStack: !#.outer[1] fn!\n");
}
#endif

// ---- where the running thread is -----------------------------------------------------------------

struct Located {
    std::u16string line;
    int calls = 0;
    int32_t tid = -1;
};
int keepline(StackLineSink* r) {
    auto* l = static_cast<Located*>(r->data);
    l->line = r->buffer;
    l->calls++;
    l->tid = r->tid;
    return 1;
}

class Location : public StackWalk {
protected:
    static Located location(int32_t capacity = 256) {
        Located l;
        char16_t buffer[256];
        StackLineSink r = sinkrecord(keepline, &l, buffer, capacity, 0);
        int depth = sidepth();
        thread_location(&r);
        EXPECT_EQ(sidepth(), depth) << "the state indicator stays as it was";
        return l;
    }
};

TEST_F(Location, IsTheNewestCallWithItsLine) {
    ASSERT_EQ(runquiet(U"⎕FX 'fn' 'a←1' '  1 2+1 2 3'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'outer' 'x←0' 'fn'"), 0u);
    EXPECT_EQ(runquiet(U"outer"), ERR_LENGTH);
    Located l = location();
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.tid, 0);
    EXPECT_EQ(l.line, u" fn[2] 1 2+1 2 3") << "a blank, the name unqualified, the line without its leading blanks";
    ASSERT_EQ(runquiet(U"⎕FX 'dd←{' 'a←⍵+1' 'a÷0' '}'"), 0u);
    EXPECT_EQ(runquiet(U"dd 1"), ERR_DOMAIN);
    EXPECT_EQ(location().line, u"*dd[2] a÷0") << "a dfn's line is marked";
    // the same for the thread list, into a buffer of 256 characters
    char16_t text[256];
    thread_locationtext(text);
    EXPECT_EQ(std::u16string(text), u"*dd[2] a÷0");
    // a narrow buffer cuts the line
    EXPECT_EQ(location(6).line, u"*dd[2");
}

TEST_F(Location, WithoutCallsOrBeforeTheStart) {
    Located l = location();
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.line, u"(no stack)");
    W* t = runningthread();
    ASSERT_NE(t, nullptr);
    W state = t[THR_STATE];
    for (W s : {THS_PENDING, THS_INIT}) {
        t[THR_STATE] = s;
        EXPECT_EQ(location().line, u"--Not Yet Started--") << s;
    }
    t[THR_STATE] = state;
}

TEST_F(Location, TheCurrentNamespacesFullName) {
    EXPECT_EQ(nspathtext(nullptr, 0), 1u);
    ASSERT_EQ(runquiet(U"'ns.inner'⎕NS''"), 0u);
    nspush();
    for (const char16_t* part : {u"ns", u"inner"}) {
        W* node = find_symbol(part, std::char_traits<char16_t>::length(part), ET_WCHAR16, nullptr, nullptr);
        ASSERT_NE(node, nullptr);
        nssetcur(nsderef(P(symget(node))));
    }
    char16_t buf[16];
    std::fill(buf, buf + 16, u'x');
    EXPECT_EQ(nspathtext(buf, 16), 10u);
    EXPECT_EQ(std::u16string(buf, 11), u"#.ns.innerx") << "no terminator";
    std::fill(buf, buf + 16, u'x');
    EXPECT_EQ(nspathtext(buf, 9), 10u);
    EXPECT_EQ(buf[0], u'x') << "nothing written when it does not fit";
    nspop();
    EXPECT_EQ(nspathtext(buf, 16), 1u);
    EXPECT_EQ(buf[0], u'#');
}

// ---- the engine thread ----------------------------------------------------------------------------

int appinits;
int appresult;
int countinit(void*, int, const char16_t* const*) {
    appinits++;
    return appresult;
}

TEST(EngineThread, StartsOncePerProcessAndReportsTheLoadStep) {
    engine_appinit = countinit;
    // A start-up that fails: false, result -1, and it is tried again later.
    appresult = 1;
    alignas(8) unsigned char room[2096] = {};
    auto* b = reinterpret_cast<EngineStartBlock*>(room);
    EXPECT_FALSE(engine_startwith(b));
    EXPECT_EQ(b->status, 0);
    EXPECT_EQ(b->result, -1);
    // No load kind: the load step gives 11 and the thread ends.
    appresult = 0;
    EXPECT_TRUE(engine_start());
    EXPECT_EQ(appinits, 2);
    // A second start does not repeat the application start-up.
    auto* c = reinterpret_cast<EngineStartBlock*>(room);
    *c = EngineStartBlock{};
    c->flags = ESF_RUNLOOP;
    EXPECT_TRUE(engine_startwith(c));
    EXPECT_EQ(c->status, 1);
    EXPECT_EQ(c->result, 11);
    EXPECT_EQ(appinits, 2);
    // A workspace load cannot be served yet.
    *c = EngineStartBlock{};
    c->flags = ESF_RUNLOOP | ESF_LOADWS;
    EXPECT_TRUE(engine_startwith(c));
    EXPECT_EQ(c->result, ERR_NONCE);
    engine_appinit = nullptr;
}

}  // namespace
