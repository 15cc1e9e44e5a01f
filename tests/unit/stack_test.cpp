// State-indicator frames and cut-back: what function, context and
// localisation frames save and restore, the cut-back rules by frame class,
// suspension, the exchange of localised values, the queries over the chain
// and the error location record.
#include <cstring>
#include <vector>

#include "operators/op.h"
#include "sifixture.h"

namespace {

class Stack : public SiFixture {};

// A code pocket of `lines` line entries whose token bytes are given by offset.
struct Byte {
    W at;
    uint8_t v;
};
void setbytes(W* p, std::initializer_list<Byte> bytes) {
    uint8_t* b = reinterpret_cast<uint8_t*>(p);
    for (const Byte& x : bytes) b[x.at] = x.v;
}

// Hold a new function pocket in register slot k.
void holdfn(int k, uint32_t lines = 4, uint32_t flags = 0) {
    W* fn = SiFixture::fnpocket(lines, flags);
    slotrelease(&reg(k).pocket);
    reg(k).pocket = A(fn);
}

// Set ⎕IO of the current namespace (its vector made private first).
void setio(int v) {
    ProtectedLocal val;
    protpush(&val, A(mkint(v)));
    W* s = nssysvarslot(2, 1);
    W old = *s;
    *s = val.pocket;
    val.pocket = 0;
    prothead = val.next;
    if (isref(old)) _relpref(&old);
}

// ---- function and context frames ------------------------------------------------------------

TEST_F(Stack, FunctionFrameSavesTheCallerAndPopRestoresIt) {
    reg(REG_LINE).pocket = A(codepocket(3));
    reg(REG_LINE).data = reg(REG_LINE).pocket + 40;
    symvec({u"A"});
    rootarea[RW_NAMESCACHE] = si_ref(reg(7).pocket);
    rootarea[RW_PENDING] = A(mkint(7));
    stateentry(SE_TOKEN) = 33;
    execflags[0] = 1;
    execflags[5] = 5;
    execflags[13] = 1;
    execflags[20] = 9;
    int d = depth();

    si_pushfn(FN_RUNNING);
    ASSERT_EQ(depth(), d + 1);
    W* f = sitop();
    EXPECT_EQ(pclass(f), uint32_t(FC_FUNCTION));
    EXPECT_EQ(fsubkind(f), uint32_t(FN_RUNNING));
    EXPECT_TRUE(kindword(f) & FFK_PUSHED);
    EXPECT_EQ(reg(REG_LINE).pocket, 0);
    EXPECT_EQ(reg(REG_LINE).data, 0);
    EXPECT_EQ(rootarea[RW_NAMESCACHE], 0);
    EXPECT_EQ(rootarea[RW_PENDING], 0);
    EXPECT_EQ(f[FF_TOKOFF], 40);
    EXPECT_EQ(f[FF_TOKEN], 33);
    EXPECT_EQ(f[FF_NS], stateentry(SE_CURNS));
    EXPECT_EQ(codelines(P(f[FF_CODE])), 3u);
    EXPECT_EQ(execflags[13], 0);
    EXPECT_TRUE(sound());

    // the called function's own state
    execflags[0] = 0;
    execflags[5] = 0;
    execflags[14] = 1;
    execflags[16] = 1;
    execflags[18] = 2;
    reg(REG_LINE).pocket = A(codepocket(5));
    rootarea[RW_PENDING] = A(mkint(8));
    EXPECT_TRUE(sound());

    si_popfn();
    EXPECT_EQ(depth(), d);
    ASSERT_TRUE(isref(reg(REG_LINE).pocket));
    EXPECT_EQ(codelines(P(reg(REG_LINE).pocket)), 3u);
    EXPECT_EQ(reg(REG_LINE).data, reg(REG_LINE).pocket + 40);
    EXPECT_EQ(rootarea[RW_NAMESCACHE], reg(7).pocket);
    EXPECT_EQ(ival(rootarea[RW_PENDING]), 7);
    EXPECT_EQ(stateentry(SE_TOKEN), 33);
    EXPECT_EQ(execflags[0], 1);
    EXPECT_EQ(execflags[5], 5);
    EXPECT_EQ(execflags[13], 1);
    EXPECT_EQ(execflags[20], 9);
    EXPECT_EQ(execflags[14], 1);   // sticky
    EXPECT_EQ(execflags[18], 2);   // sticky
    EXPECT_EQ(execflags[16], 0);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, PopfnReleasesWhatTheFrameOwns) {
    holdfn(8);
    pushfn(FN_RUNNING, &reg(8).pocket);
    UW before = pcount(P(reg(8).pocket));
    si_popfn();
    EXPECT_EQ(pcount(P(reg(8).pocket)), before - 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, PopfnAnswersTheTracerWhenTheFrameIsTraced) {
    sihooks.tracefollow = [](int window, int flag) { return window * 10 + flag; };
    si_pushfn(FN_SUSPENDED);
    EXPECT_EQ(si_popfn(1), W(FNFRAMEWORDS));
    si_pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 4;
    EXPECT_EQ(si_popfn(0), 40);
}

TEST_F(Stack, PopfnWithoutAFunctionFrameIsFatal) {
    EXPECT_EXIT(si_popfn(), testing::ExitedWithCode(3), "");
}

TEST_F(Stack, ContextFrameKeepsByteZeroAndStickyBytes) {
    reg(REG_LEFT).pocket = A(mkint(1));
    reg(REG_RIGHT).pocket = A(mkint(2));
    rootarea[RW_FNREG] = 65;
    stateentry(SE_TOKEN) = 12;
    execflags[3] = 3;
    execflags[11] = 1;
    si_pushctx(0);
    EXPECT_EQ(reg(REG_LEFT).pocket, 0);
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    EXPECT_EQ(rootarea[RW_FNREG], 0);
    EXPECT_EQ(execflags[11], 0);
    EXPECT_TRUE(sound());

    execflags[0] = 1;
    execflags[3] = 0;
    execflags[14] = 1;
    stateentry(SE_TOKEN) = 99;
    si_popctx();
    EXPECT_EQ(ival(reg(REG_LEFT).pocket), 1);
    EXPECT_EQ(ival(reg(REG_RIGHT).pocket), 2);
    EXPECT_EQ(rootarea[RW_FNREG], 65);
    EXPECT_EQ(stateentry(SE_TOKEN), 12);
    EXPECT_EQ(execflags[0], 1);   // the current value of byte 0 stays
    EXPECT_EQ(execflags[3], 3);
    EXPECT_EQ(execflags[11], 1);
    EXPECT_EQ(execflags[14], 1);
    EXPECT_TRUE(sound());
}

// ---- localisation ----------------------------------------------------------------------------

TEST_F(Stack, LocaliseShadowsAndPopRestoresValueClassAndFlags) {
    setvar(u"A", 1);
    enter(u"B");
    kindword(look(u"B")) |= SYMK_NET;
    symvec({u"A", u"B"});
    si_pushlocals(2);
    localise(112, 10);
    localise(113, 20, NC_FN);
    EXPECT_EQ(valueof(u"A"), 10);
    EXPECT_EQ(classof(u"A"), uint32_t(NC_VAR));
    EXPECT_EQ(classof(u"B"), uint32_t(NC_FN));
    EXPECT_TRUE(kindword(look(u"A")) & SYMK_LINKATTR);   // shadowed
    W* e = lentry(sitop(), 1);
    EXPECT_EQ(e[LE_STATE] & LS_CLASS, W(NC_UNDEF));
    EXPECT_TRUE(e[LE_STATE] & LS_NODEBIT30);
    EXPECT_TRUE(sound());

    si_poplocals();
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(classof(u"A"), uint32_t(NC_VAR));
    EXPECT_EQ(look(u"B")[SYM_VALUE], 0);
    EXPECT_EQ(classof(u"B"), uint32_t(NC_UNDEF));
    EXPECT_FALSE(kindword(look(u"A")) & SYMK_LINKATTR);
    EXPECT_TRUE(kindword(look(u"B")) & SYMK_NET);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, NameLocalisedTwiceGetsItsValueBackWhenBothFramesPop) {
    setvar(u"A", 1);
    symvec({u"A"});
    si_pushlocals(1);
    localise(112, 2);
    si_pushlocals(1);
    localise(112, 3);
    EXPECT_EQ(valueof(u"A"), 3);
    EXPECT_TRUE(lentry(sitop(), 0)[LE_STATE] & LS_SHADOWED);   // it was shadowed already
    si_poplocals();
    EXPECT_EQ(valueof(u"A"), 2);
    EXPECT_TRUE(kindword(look(u"A")) & SYMK_LINKATTR);
    si_poplocals();
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_FALSE(kindword(look(u"A")) & SYMK_LINKATTR);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, LocalisingAnotherNamespacesNameShadowsTheCurrentOnesName) {
    setvar(u"A", 1);
    symvec({u"A"});   // the root's A
    reg(8).pocket = A(nsnew(nullptr));
    nspush();
    nssetcur(P(reg(8).pocket));
    si_pushlocals(1);
    localise(112, 5);
    EXPECT_EQ(valueof(u"A"), 5);   // the namespace's own A
    W* inns = look(u"A");
    EXPECT_NE(A(inns), P(reg(7).pocket)[3]);
    si_poplocals();
    W* after = look(u"A");   // undefined again (and perhaps tidied away)
    EXPECT_TRUE(!after || after[SYM_VALUE] == 0);
    nspop();
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, EditorWindowGoesReadOnlyWhileLocalised) {
    static std::vector<int> calls;
    calls.clear();
    sihooks.editmode = [](int window, int mode) { calls.push_back(window * 10 + mode); };
    setvar(u"A", 1);
    kindword(look(u"A")) |= 7u << 16;
    symvec({u"A"});
    si_pushlocals(1);
    localise(112, 2);
    EXPECT_EQ((kindword(look(u"A")) & SYMK_WINDOW) >> 16, 0u);
    si_poplocals();
    EXPECT_EQ((kindword(look(u"A")) & SYMK_WINDOW) >> 16, 7u);
    EXPECT_EQ(calls, (std::vector<int>{71, 72}));
}

TEST_F(Stack, SystemVariableIsRestoredInTheNamespaceThatLocalisedIt) {
    reg(8).pocket = A(nsnew(nullptr));
    symvec({u"X"});
    slotrelease(&reg(7).pocket);
    reg(7).pocket = A(getspace(4));
    pcount(P(reg(7).pocket)) = 1;
    kindword(P(reg(7).pocket)) = PK_REFVEC | 1u << 4;
    P(reg(7).pocket)[3] = si_ref(A(sysname(QV_IO_NUMBER)));

    nspush();
    nssetcur(P(reg(8).pocket));
    si_pushlocals(1);
    si_localise(112, A(mkint(0)), NC_SYS, vec());
    EXPECT_EQ(curio(), 0);
    nssetcur(rootns());   // the function goes on in the root
    EXPECT_EQ(curio(), 1);   // the root's own ⎕IO was not touched
    setio(0);

    si_poplocals();
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(curio(), 0);
    nspop();
    nssetcur(P(reg(8).pocket));
    EXPECT_EQ(curio(), 1);
    nssetcur(rootns());
    EXPECT_TRUE(sound());
}

// ---- exchanging localised values ------------------------------------------------------------

TEST_F(Stack, SwapOutAndBackRestoresEveryLocalisedName) {
    setvar(u"A", 1);
    setvar(u"B", 2);
    kindword(look(u"B")) |= SYMK_NET;
    symvec({u"A", u"B"});
    si_pushlocals(2);
    localise(112, 10);
    localise(113, 0, NC_UNDEF);
    si_pushlocals(1);
    localise(112, 100);

    si_swaplocals(0);
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(valueof(u"B"), 2);
    EXPECT_EQ(classof(u"B"), uint32_t(NC_VAR));
    EXPECT_FALSE(kindword(look(u"A")) & SYMK_LINKATTR);
    EXPECT_TRUE(kindword(look(u"B")) & SYMK_NET);
    EXPECT_TRUE(sound());

    si_swaplocals(1);
    EXPECT_EQ(valueof(u"A"), 100);
    EXPECT_EQ(look(u"B")[SYM_VALUE], 0);
    EXPECT_EQ(classof(u"B"), uint32_t(NC_UNDEF));
    EXPECT_TRUE(kindword(look(u"A")) & SYMK_LINKATTR);
    EXPECT_TRUE(kindword(look(u"B")) & SYMK_LINKATTR);
    EXPECT_TRUE(sound());

    si_cutback(1);
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(valueof(u"B"), 2);
    EXPECT_EQ(classof(u"B"), uint32_t(NC_VAR));
    EXPECT_TRUE(kindword(look(u"B")) & SYMK_NET);
    EXPECT_FALSE(kindword(look(u"B")) & SYMK_LINKATTR);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, SwappingTwiceTheSameWayDoesNotUndo) {
    setvar(u"A", 1);
    setvar(u"B", 2);
    symvec({u"A", u"B"});
    si_pushlocals(2);
    localise(112, 10);
    localise(113, 20);
    si_pushlocals(1);
    localise(112, 100);
    si_swaplocals(0);
    si_swaplocals(0);
    EXPECT_NE(valueof(u"A"), 100);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, SwapOnAnEmptyChainDoesNothing) {
    rootarea[RW_SIHEAD] = 0;
    si_swaplocals(0);
    EXPECT_EQ(rootarea[RW_SIHEAD], 0);
}

// ---- cut-back ------------------------------------------------------------------------------------

TEST_F(Stack, CutbackZeroStopsAtTheOlderOfTwoSuspensions) {
    setvar(u"A", 1);
    symvec({u"A"});
    si_pushlocals(1);
    localise(112, 2);
    si_pushfn(FN_SUSPENDED);   // the older suspension
    si_pushlocals(1);
    localise(112, 3);
    si_pushfn(FN_SUSPENDED);   // the newer one, at the head
    int d = depth();

    si_cutback(0);
    EXPECT_EQ(depth(), d - 2);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_SUSPENDED));
    EXPECT_EQ(valueof(u"A"), 2);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutbackZeroPassesRunningFunctionsToTheNextSuspension) {
    si_pushfn(FN_SUSPENDED);
    si_pushfn(FN_RUNNING);
    si_pushfn(FN_RUNNING);
    int d = depth();
    si_cutback(0);
    EXPECT_EQ(depth(), d - 2);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_SUSPENDED));
}

TEST_F(Stack, CutbackOneGoesDownToTheBase) {
    setvar(u"A", 1);
    symvec({u"A"});
    si_pushfn(FN_SUSPENDED);
    si_pushlocals(1);
    localise(112, 2);
    si_pushfn(FN_RUNNING);
    si_pushkeep(&reg(7).pocket);
    si_pushmark();
    EXPECT_EQ(si_cutback(1), 1);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(pclass(sitop()), uint32_t(FC_BASE));
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutbackToAFrameStopsWithItAtTheHead) {
    si_pushfn(FN_RUNNING);
    si_pushmark();
    si_pushfn(FN_RUNNING);
    si_pushfn(FN_EXECUTE);
    W target = A(frame(2));
    W got = si_cutback(target);
    EXPECT_EQ(A(sitop()), got);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(MK_MARK));
    EXPECT_EQ(pcount(sitop()), 1u);   // the hold is given back
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutbackPutsBackFramesAnExecuteKeptAside) {
    static int putbacks;
    putbacks = 0;
    sihooks.putback = [](W* f) {
        putbacks++;
        W aside = f[FF_ASIDE];
        f[FF_ASIDE] = 0;
        _relpref(&aside);
    };
    si_pushfn(FN_EXECUTE);
    sitop()[FF_ASIDE] = A(si_newframe(MK_MARK, 0, 0));
    si_pushfn(FN_EXECUTE);   // keeps nothing aside
    si_cutback(1);
    EXPECT_EQ(putbacks, 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutbackDiscardsAPendingNamespaceContext) {
    reg(8).pocket = A(nsnew(nullptr));
    si_pushfn(FN_RUNNING);
    nspush();
    nssetcur(P(reg(8).pocket));
    EXPECT_NE(curns(), rootns());
    si_cutback(1);
    EXPECT_EQ(curns(), rootns());
    EXPECT_TRUE(sound());
}

TEST_F(Stack, NativeCallerFrameResumesItsOwnerDuringACutback) {
    static JmpBuf buf;
    si_pushfn(FN_RUNNING);
    si_pushnative(&buf);
    si_pushfn(FN_RUNNING);
    if (fast_setjmp(buf) == 0) {
        si_cutback(1);
        FAIL() << "the cut-back came back";
    }
    EXPECT_EQ(fsubkind(sitop()), uint32_t(MK_NATIVE));   // the owner pops its frame
    si_pop();
    EXPECT_EQ(prothead, nullptr);
    si_cutback(1);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutsuspTurnsTheRunningFunctionIntoTheSuspension) {
    static int repainted;
    repainted = 0;
    sihooks.tracerepaint = [](int window) { repainted = window; };
    si_pushfn(FN_RUNNING);
    sitop()[FF_TRACER] = 6;
    reg(REG_LINE).pocket = A(codepocket(2));
    symvec({u"A"});
    rootarea[RW_NAMESCACHE] = si_ref(reg(7).pocket);
    si_pushfn(FN_EXECUTE);
    si_pushval(42);
    int d = depth();

    si_cutsusp(1);
    EXPECT_EQ(depth(), d - 2);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_SUSPENDED));
    EXPECT_TRUE(kindword(sitop()) & FFK_STOPPED);
    EXPECT_EQ(repainted, 6);
    EXPECT_EQ(reg(REG_LINE).pocket, 0);
    EXPECT_EQ(rootarea[RW_NAMESCACHE], 0);
    EXPECT_TRUE(sound());

    si_cutsusp(0);   // an existing suspension stops it at once
    EXPECT_EQ(depth(), d - 2);
}

TEST_F(Stack, CutsuspStopsAtEvaluatedInputAndReentryFrames) {
    struct Case {
        uint32_t cls, sub;
    };
    const Case cases[] = {
        {FC_FUNCTION, FN_EVALINPUT}, {FC_MARKER, MK_REENTRY}, {FC_MARKER, MK_CALLBACK1}, {FC_MARKER, MK_CALLBACK2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        if (c.cls == FC_FUNCTION) si_pushfn(c.sub);
        else si_pushframe(c.sub, 0, 0);
        si_pushfn(FN_NATIVE);
        int d = depth();
        si_cutsusp(0);
        EXPECT_EQ(depth(), d - 1);
        EXPECT_EQ(fsubkind(sitop()), c.sub);
        si_cutback(1);
    }
}

// The error handler cuts back below the outermost function that may not be
// suspended and suspends its caller.
TEST_F(Stack, ErrorSuspendsTheCallerOfTheOutermostLockedFunction) {
    si_init();
    aplstarted = true;
    setvar(u"X", 1);
    symvec({u"X"});
    holdfn(8);
    holdfn(9, 4, FPK_LOCKED);
    holdfn(10, 4, FPK_LOCKED);
    holdfn(11, 4, FPK_LOCKED | FPK_UNLOCK);   // lifted: it could be suspended
    si_pushlocals(1);
    localise(112, 10);
    pushfn(FN_RUNNING, &reg(8).pocket);   // A
    si_pushlocals(1);
    localise(112, 20);
    pushfn(FN_RUNNING, &reg(9).pocket);   // B, locked
    pushfn(FN_RUNNING, &reg(10).pocket);  // C, locked
    si_pushlocals(1);
    localise(112, 40);
    pushfn(FN_RUNNING, &reg(11).pocket);  // D
    EXPECT_EQ(valueof(u"X"), 40);

    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_DOMAIN);
    EXPECT_EQ(depth(), 3);
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_SUSPENDED));
    EXPECT_EQ(valueof(u"X"), 10);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, ErrorAtImmediateLevelLeavesTheBase) {
    si_init();
    aplstarted = true;
    si_pushval(1);
    si_pushmark();
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_DOMAIN);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(pclass(sitop()), uint32_t(FC_BASE));
}

TEST_F(Stack, ErrorUnderACallbackFrameGoesToTheOutsideCaller) {
    static uint32_t handed;
    handed = 0;
    si_init();
    aplstarted = true;
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return 1; });
    errhook_set(EH_CALLBACKERROR, [](uint32_t code) {
        handed = code;
        return 0;
    });
    si_pushframe(MK_CALLBACK1, 0, 0);
    si_pushval(1);
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_LENGTH);
    EXPECT_EQ(handed, uint32_t(ERR_LENGTH));
    EXPECT_EQ(fsubkind(sitop()), uint32_t(MK_CALLBACK1));
}

TEST_F(Stack, ErrorBelowAReentryFrameIsHandedOutWithoutASession) {
    static uint32_t handed;
    handed = 0;
    si_init();
    aplstarted = true;
    errhook_set(EH_CALLBACKERROR, [](uint32_t code) {
        handed = code;
        return 0;
    });
    si_pushframe(MK_REENTRY, 0, 0);
    si_pushfn(FN_RUNNING);
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_INDEX);
    EXPECT_EQ(handed, uint32_t(ERR_INDEX));
}

TEST_F(Stack, CuttobaseStopsAtTheNearestFrameThatMayStandAtTheHead) {
    struct Case {
        uint32_t sub;
        int base;
    };
    const Case markers[] = {
        {MK_VALUE, 0}, {MK_MARK, 0}, {MK_TAKE, 0}, {MK_REENTRY, 1}, {MK_DFN, 1}, {MK_CALLBACK1, 1},
        {MK_CALLBACK2, 1}, {MK_OPJUMP, 1}, {MK_CALLBACK3, 1}, {MK_NAMESPACE, 0}, {MK_OUTSIDE, 0},
    };
    for (const Case& c : markers) {
        W* f = si_newframe(c.sub, 0, 0);
        EXPECT_EQ(si_isbase(f), c.base) << c.sub;
        W v = A(f);
        _relpref(&v);
    }
    si_pushfn(FN_RUNNING);
    si_pushmark();
    si_pushctx(0);
    W* assign = getspace(5);
    pcount(assign) = 1;
    kindword(assign) = frametag(FC_ASSIGN, 0);
    std::memset(assign + 3, 0, 2 * sizeof(W));
    assign[F_LINK] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = A(assign);
    si_pushval(3);
    si_cuttobase();
    EXPECT_EQ(fsubkind(sitop()), uint32_t(FN_RUNNING));
    EXPECT_TRUE(sound());
}

TEST_F(Stack, FindsuspWithoutLockedFunctionsIsTheHead) {
    si_pushfn(FN_RUNNING);
    si_pushfn(FN_RUNNING);
    EXPECT_EQ(si_findsusp(), rootarea[RW_SIHEAD]);
}

TEST_F(Stack, PopmarkerHandsFramesToTheirOwners) {
    static std::vector<int> seen;
    seen.clear();
    sihooks.guipop = [] { seen.push_back(6); si_pop(); };
    sihooks.sysmarkerpop = [] { seen.push_back(23); si_pop(); };
    sihooks.thrpopbase = [] { seen.push_back(73); si_pop(); };
    sihooks.callbackpop = [](int how) { seen.push_back(142 * 10 + how); si_pop(); };
    for (uint32_t sub : {MK_GUI6, MK_SYS23, MK_THREAD, MK_CALLBACK1, MK_MARK}) {
        si_pushframe(sub, 0, 0);
        si_popmarker();
    }
    EXPECT_EQ(seen, (std::vector<int>{6, 23, 73, 1422}));
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

// ---- dfn frames -----------------------------------------------------------------------------------

// A dfn frame whose code holds four markers in a ring: a separator (31) at 20,
// a statement start (27) at 30, a guard (35) at 40 and a separator (30) at 50;
// kinds can be changed by the test.
void pushdfn(W entry, uint8_t k20 = 31, uint8_t k30 = 27, uint8_t k40 = 35, uint8_t k50 = 30) {
    ProtectedLocal code;
    protpush(&code, A(SiFixture::codepocket(1)));
    setbytes(P(code.pocket), {{18, 0}, {19, 50}, {20, k20}, {21, 'o'},
                              {28, 0}, {29, 20}, {30, k30}, {31, 'o'},
                              {38, 0}, {39, 30}, {40, k40}, {41, 'o'},
                              {48, 0}, {49, 40}, {50, k50}, {51, 'o'}});
    W* d = si_pushframe(MK_DFN, 26, 15);
    kindword(d) |= 1u << 28;
    d[DF_CODE] = code.pocket;
    d[DF_ENTRY] = entry;
    code.pocket = 0;
    prothead = code.next;
}

TEST_F(Stack, StatementStartsFollowTheMarkerLinks) {
    pushdfn(50);
    EXPECT_EQ(line_start(sitop()), 30);
    EXPECT_EQ(stmt_start(sitop()), 20);
}

TEST_F(Stack, MarkerLinksThatComeBackAreASyntaxError) {
    pushdfn(50, 28, 28);
    EXPECT_EQ(apl_catch([] { line_start(sitop()); }), uint32_t(ERR_SYNTAX));
    EXPECT_EQ(lasterr.msgno, 84);
}

TEST_F(Stack, DfnSuspendsOnlyInAGuardedStatement) {
    pushdfn(50);
    int d = depth();
    si_cutsusp(1);
    EXPECT_EQ(depth(), d);
    EXPECT_TRUE(sitop()[DF_FLAGS] & DFF_SUSPENDED);
    EXPECT_TRUE(kindword(sitop()) & FFK_STOPPED);
    si_cutback(1);

    pushdfn(50, 31, 27, 28);   // no guard in the statement
    si_cutsusp(0);
    EXPECT_EQ(depth(), 1);

    pushdfn(50);
    sitop()[DF_FLAGS] |= DFF_HIDDEN;   // hidden dfns are passed over
    si_cutsusp(0);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, CutbackZeroStopsAtASuspendedDfn) {
    pushdfn(50);
    sitop()[DF_FLAGS] |= DFF_SUSPENDED;
    si_pushfn(FN_RUNNING);
    si_cutback(0);
    EXPECT_TRUE(hastag(sitop(), TAG_DFN));
}

// ---- queries ----------------------------------------------------------------------------------------

TEST_F(Stack, TopkindTellsWhatTheNearestLevelIs) {
    struct Case {
        uint32_t sub;
        int kind;
    };
    const Case cases[] = {{FN_SUSPENDED, 0}, {FN_EVALINPUT, 1}, {FN_EXECUTE, 2}, {FN_RUNNING, 3}};
    for (const Case& c : cases) {
        si_pushfn(c.sub);
        si_pushval(0);
        EXPECT_EQ(si_topkind(sitop()), c.kind) << c.sub;
        si_cutback(1);
    }
    EXPECT_EQ(si_topkind(sitop()), 0);
    si_pushfn(FN_RUNNING);
    si_pushfn(FN_EXECUTE);
    sitop()[FF_ASIDE] = A(si_newframe(MK_MARK, 0, 0));   // an execute that keeps frames aside is passed
    EXPECT_EQ(si_topkind(sitop()), 3);
    pushdfn(50);
    EXPECT_EQ(si_topkind(sitop()), 3);
    sitop()[DF_FLAGS] |= DFF_SUSPENDED;
    EXPECT_EQ(si_topkind(sitop()), 0);
}

TEST_F(Stack, FindfnStopsAtEvaluatedInput) {
    si_pushfn(FN_RUNNING);
    si_pushval(0);
    EXPECT_EQ(si_findfn(sitop()), frame(1));
    si_pushfn(FN_EVALINPUT);
    si_pushval(0);
    EXPECT_EQ(si_findfn(sitop()), nullptr);
}

TEST_F(Stack, FnactivePrefersRunningOverSuspended) {
    holdfn(8);
    pushfn(FN_RUNNING, &reg(8).pocket);
    pushfn(FN_SUSPENDED, &reg(8).pocket);
    EXPECT_EQ(si_fnactive(sitop(), reg(8).pocket), 2);
    EXPECT_EQ(si_fnactive(frame(1), reg(8).pocket), 2);
    si_popfn();
    si_popfn();
    pushfn(FN_SUSPENDED, &reg(8).pocket);
    EXPECT_EQ(si_fnactive(sitop(), reg(8).pocket), 1);
    holdfn(9);
    EXPECT_EQ(si_fnactive(sitop(), reg(9).pocket), 0);
}

TEST_F(Stack, SwaptopExchangesTheTwoNewestFrames) {
    si_pushfn(FN_RUNNING);
    si_pushmark();
    si_swaptop();
    EXPECT_EQ(fsubkind(frame(0)), uint32_t(FN_RUNNING));
    EXPECT_EQ(fsubkind(frame(1)), uint32_t(MK_MARK));
    EXPECT_EQ(pclass(frame(2)), uint32_t(FC_BASE));
    EXPECT_TRUE(sound());
}

TEST_F(Stack, TracedframeFindsTheFrameOfATracerWindow) {
    si_pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 3;
    pushdfn(50);
    sitop()[DF_FLAGS] |= 9 << 8;
    si_pushfn(FN_RUNNING);
    EXPECT_EQ(si_tracedframe(3), frame(2));
    EXPECT_EQ(si_tracedframe(9), frame(1));
    EXPECT_EQ(si_tracedframe(4), nullptr);
}

// Lines: 1 code, 2 empty, 3 only a comment, 4 nothing to execute, 5 empty but
// stopped at, 6 the last.
void marklines(W* code) {
    const uint32_t ends[] = {56, 60, 64, 70, 74, 78, 82};
    for (uint32_t i = 0; i < 7; i++) lineentry(code, i) = ends[i] << 16;
    lineentry(code, 4) |= LM_EMPTY;
    lineentry(code, 5) |= LM_STOP;
    setbytes(code, {{60, 200}, {64, 103}, {67, 103}, {70, 13}, {74, 200}, {78, 103}, {82, 200}});
}

TEST_F(Stack, LinetabSkipPassesLinesWithNothingToRun) {
    W* c = codepocket(7);
    marklines(c);
    struct Case {
        W line;
        int options;
        W want;
    };
    const Case cases[] = {{2, 7, 5}, {2, 0, 2}, {2, 1, 3}, {3, 2, 4}, {4, 4, 5}, {1, 7, 1}, {6, 7, 6}};
    for (const Case& k : cases) EXPECT_EQ(linetab_skip(c, k.line, k.options), k.want) << k.line << " " << k.options;
    W v = A(c);
    _relpref(&v);
}

TEST_F(Stack, LinetableListsTheExecutableLines) {
    holdfn(8, 7);
    marklines(P(P(reg(8).pocket)[FP_CODE]));
    W* t = si_linetable(P(reg(8).pocket));
    ASSERT_EQ(ptype(t), uint32_t(ET_INT16));
    ASSERT_EQ(pocketcount(t), 4u);
    int16_t* d = static_cast<int16_t*>(pdata(t));
    EXPECT_EQ(std::vector<int16_t>(d, d + 4), (std::vector<int16_t>{0, 1, 5, 6}));
    W v = A(t);
    _relpref(&v);
    EXPECT_TRUE(sound());
}

// ---- the error location record --------------------------------------------------------------------

TEST_F(Stack, ErrorLocationDescribesTheSuspendedLevel) {
    setvar(u"F", 0);
    sihooks.fnnamesym = [](W) { return look(u"F"); };
    holdfn(8);
    pushfn(FN_RUNNING, &reg(8).pocket);
    sitop()[FF_LINE] = 3;
    si_pushfn(FN_EXECUTE);
    reg(REG_LINE).pocket = A(codepocket(2));
    symvec({u"A"});
    rootarea[RW_NAMESCACHE] = si_ref(reg(7).pocket);
    stateentry(SE_TOKEN) = 12;
    stateentry(SE_PENDINGERR) = A(mkint(77));

    si_errlocation();
    ASSERT_TRUE(isref(stateentry(SE_ERRLOC)));
    W* r = P(stateentry(SE_ERRLOC));
    EXPECT_EQ(pclass(r), uint32_t(FC_FUNCTION));
    EXPECT_EQ(fsubkind(r), uint32_t(FN_EXECUTE));
    EXPECT_EQ(r[FF_LINE], 3);
    EXPECT_EQ(r[FF_FN], A(look(u"F")));
    EXPECT_EQ(r[FF_CODE], reg(REG_LINE).pocket);
    EXPECT_EQ(r[FF_TOKOFF], 12);
    EXPECT_EQ(r[FF_NAMES], reg(7).pocket);
    EXPECT_EQ(ival(r[F_LINK]), 77);
    EXPECT_EQ(stateentry(SE_PENDINGERR), 0);
    EXPECT_TRUE(sound());
}

TEST_F(Stack, ErrorLocationTakesTheLineOfTheFrameNearestTheSuspension) {
    holdfn(8, 4, FPK_LOCKED);
    si_pushfn(FN_SUSPENDED);
    reg(REG_LINE).pocket = A(codepocket(3));   // the caller's line, saved by the locked function
    symvec({u"A"});
    rootarea[RW_NAMESCACHE] = si_ref(reg(7).pocket);
    stateentry(SE_TOKEN) = 0;
    pushfn(FN_RUNNING, &reg(8).pocket);
    reg(REG_LINE).pocket = A(codepocket(5));
    rootarea[RW_NAMESCACHE] = si_ref(reg(7).pocket);
    si_errlocation();
    W* r = P(stateentry(SE_ERRLOC));
    EXPECT_EQ(codelines(P(r[FF_CODE])), 3u);
    EXPECT_EQ(fsubkind(r), uint32_t(FN_SUSPENDED));
    EXPECT_EQ(r[FF_TOKOFF], 1);   // at least 1
}

TEST_F(Stack, ErrorLocationIsDroppedWithoutALine) {
    si_pushfn(FN_RUNNING);
    si_errlocation();
    EXPECT_EQ(stateentry(SE_ERRLOC), 0);
    EXPECT_TRUE(sound());
}

// ---- monitoring ------------------------------------------------------------------------------------

TEST_F(Stack, LineTimeAddsToTheLinesCounters) {
    static uint64_t now;
    static int64_t counters[4];
    now = 100;
    std::memset(counters, 0, sizeof counters);
    sihooks.cputime = [] { return now; };
    sihooks.elapsed = [] { return now * 2; };
    sihooks.monrecord = [](W*, W line) { return line == 2 ? counters : nullptr; };
    holdfn(8);
    pushfn(FN_RUNNING, &reg(8).pocket);
    sitop()[FF_LINE] = 2;
    si_linemark(1);
    now = 130;
    si_linetime();
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[1], 30);
    EXPECT_EQ(counters[2], 60);
    EXPECT_EQ(sitop()[FF_CPU], 0);
    si_linetime();   // no mark: nothing
    EXPECT_EQ(counters[0], 1);
}

// ---- the inner-product test of bracket indexing ----------------------------------------------

// A context frame whose function is fn (a code, or a new derived function of that operator code).
void pushcontext(W fn, bool derived) {
    si_pushctx(2);
    W rec = derived ? A(mkderived(fn)) : fn;
    // The frame keeps the function register it saved: released, not lost.
    W& saved = sitop()[CF_FNREG];
    if (isref(saved)) _relpref(&saved);
    saved = rec;
}

TEST_F(Stack, InnerProductIsTheOperatorOrTheIdiomOfTheNewestContext) {
    struct {
        const char* what;
        W fn;
        bool derived, want;
    } cases[] = {
        {"inner product", 58, true, true},   {"the idiom", 298, false, true},
        {"another operator", 59, true, false}, {"the operator's code as a plain code", 58, false, false},
        {"another idiom", 297, false, false},  {"no function", 0, false, false},
    };
    for (auto& c : cases) {
        pushcontext(c.fn, c.derived);
        EXPECT_EQ(parse_inproduct(), c.want) << c.what;
        si_popctx();
    }
}

TEST_F(Stack, InnerProductWalkPassesOverMarkersOfTheirOwnSize) {
    EXPECT_FALSE(parse_inproduct());   // no context frame at all
    pushcontext(58, true);
    si_pushctx(2);                      // a newer context decides
    EXPECT_FALSE(parse_inproduct());
    si_popctx();
    si_pushframe(MK_MARK, 0, 0);        // other frames are passed over
    si_pushframe(MK_SPACEMARK, 7, 2);   // 12 words for 2 slots
    EXPECT_TRUE(parse_inproduct());
    si_pop();
    si_pushframe(MK_SPACEMARK, 3, 2);   // a size that does not agree ends the walk
    EXPECT_FALSE(parse_inproduct());
    si_pop();
    si_pop();
    si_popctx();
}

}  // namespace
