// System variables held by the thread record, the screen manager's and the
// .NET bridge's variables, scopes, the slots names use, and the resets after
// a load.
#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/localise.h"
#include "state/nsroot.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/trap.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "sysvarfixture.h"
#include "wsfixture.h"

namespace {

using SysVars = SysVarFixture;

void setright(W* v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
}

uint32_t assign(int index, W* v) {
    setright(v);
    ProtectedLocal* mark = prothead;
    uint32_t e = apl_catch([&] { quadvarassign(index); });
    while (prothead != mark) protdrop(prothead);
    slotrelease(&reg(REG_RIGHT).pocket);
    return e;
}

W* chars(const char* s) { return mkcstr8(s); }
W* charmatrix() {
    W* m = getmatrix(ET_WCHAR8, 2, 2);
    std::memcpy(pdata(m), "abcd", 4);
    return m;
}

W* thread0() { return runningthread(); }

struct Refusal {
    const char* what;
    int index;
    W* (*value)();
    uint32_t error;
};

const Refusal refusals[] = {
    {"TNAME number", SV_QTNAME, [] { return mkint(1); }, ERR_DOMAIN},
    {"TNAME matrix", SV_QTNAME, charmatrix, ERR_RANK},
    {"SM", SV_QSM, [] { return getmatrix(ET_NESTED, 0, 13); }, ERR_NONCE},
    {"USING number", SV_QUSING, [] { return mkint(1); }, ERR_DOMAIN},
    {"USING matrix", SV_QUSING, charmatrix, ERR_RANK},
    {"DMX", SV_QDMX, [] { return chars("x"); }, ERR_NONCE},
    {"TRAP number", SV_QTRAP, [] { return mkint(11); }, ERR_DOMAIN},
    {"AVU short", SV_QAVU, [] { return getarray(ET_INT32, 1, 255); }, ERR_LENGTH},
};

TEST_F(SysVars, RefusedValuesLeaveTheVariableAsItWas) {
    for (const Refusal& r : refusals) {
        // Held where the collector sees and moves it.
        ProtectedLocal before;
        W* slot = quadvarslot_try(r.index);
        protpush(&before, slot ? si_ref(*slot) : 0);
        EXPECT_EQ(assign(r.index, r.value()), r.error) << r.what;
        slot = quadvarslot_try(r.index);
        EXPECT_EQ(slot ? *slot : 0, before.pocket) << r.what;
        protdrop(&before);
    }
}

TEST_F(SysVars, ThreadNameLivesInTheRunningThreadsRecord) {
    W* slot = quadvarslot(SV_QTNAME);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, &thread0()[19]);
    // Empty at first: reads as the shared empty character vector.
    W v = quadvarget(SV_QTNAME);
    EXPECT_EQ(v, rootarea[RW_EMPTYSTR]);
    _relpref(&v);

    ProtectedLocal name;
    protpush(&name, A(chars("worker")));
    ASSERT_EQ(assign(SV_QTNAME, P(si_ref(name.pocket))), 0u);
    EXPECT_EQ(thread0()[19], name.pocket);   // the very array given
    protdrop(&name);

    // A scalar is taken as it is.
    ASSERT_EQ(assign(SV_QTNAME, mkstr8("x", 1)), 0u);
    sysvarreset(SV_QTNAME);
    EXPECT_EQ(thread0()[19], rootarea[RW_EMPTYSTR]);
}

TEST_F(SysVars, OlderThreadRecordsKeepTheNameInWord5) {
    // A record that is not the 44-word one: word 5.
    thread0()[4] = 20;
    EXPECT_EQ(quadvarslot(SV_QTNAME), &thread0()[5]);
    thread0()[4] = 21;
    EXPECT_EQ(quadvarslot(SV_QTNAME), &thread0()[19]);
}

TEST_F(SysVars, WithoutThreadsTheThreadVariablesHaveNoSlot) {
    _relpref(&stateentry(SE_THREADSYS));
    EXPECT_EQ(quadvarslot_try(SV_QTNAME), nullptr);
    EXPECT_EQ(quadvarslot_try(SV_QDMX), nullptr);
    EXPECT_EQ(assign(SV_QTNAME, chars("t")), 0u);   // nowhere to keep it
}

TEST_F(SysVars, ScopesOfTheVariables) {
    struct {
        int index, scope;
    } cases[] = {
        {SV_QTRAP, 1}, {SV_QSM, 1}, {SV_QTNAME, 1}, {SV_QLX, 1}, {SV_QWSID, 1}, {SV_WSDCT, 1}, {SV_WSFR, 1},
        {SV_QUSING, 2}, {SV_QAVU, 2}, {SV_QDMX, 2}, {SV_QIO, 2}, {SV_QPW, 0}, {SV_QSE, 0}, {SV_QPATH, 0},
    };
    for (auto& c : cases) EXPECT_EQ(quadvarscope(c.index), c.scope) << c.index;
    ASSERT_NE(sihooks.quadvarscope, nullptr);
    EXPECT_EQ(sihooks.quadvarscope(SV_QTRAP), 1);
}

TEST_F(SysVars, ResetsOfScreenAndBridgeVariables) {
    W* sm = P(*quadvarslot(SV_QSM));
    EXPECT_EQ(pkind(sm), uint32_t(PK_NESTED));
    ASSERT_EQ(prank(sm), 2u);
    EXPECT_EQ(pshape(sm)[0], 0u);
    EXPECT_EQ(pshape(sm)[1], 13u);
    EXPECT_EQ(static_cast<W*>(pdata(sm))[0], rootarea[RW_ZERO]);
    W* us = P(*quadvarslot(SV_QUSING));
    EXPECT_EQ(pkind(us), uint32_t(PK_NESTED));
    EXPECT_EQ(prank(us), 1u);
    EXPECT_EQ(pocketcount(us), 0u);
    EXPECT_EQ(static_cast<W*>(pdata(us))[0], rootarea[RW_EMPTYSTR]);
    // Reading gives the slot's content.
    W v = quadvarget(SV_QSM);
    EXPECT_EQ(v, *quadvarslot(SV_QSM));
    _relpref(&v);
}

TEST_F(SysVars, NamesUseTheSameSlotsAsTheVariables) {
    auto node = [](int i) { return P(P(rootarea[RW_SYSVARS])[3 + i]); };
    for (int i : {SV_QTRAP, SV_QSM, SV_QWSID, SV_QTNAME, SV_QDMX, SV_QAVU, SV_QUSING, SV_QPW, SV_QIO})
        EXPECT_EQ(symvalslot(node(i)), quadvarslot(i)) << i;
    EXPECT_EQ(symvalslot(node(SV_QDMX)), &thread0()[TR_DMX]);
    // The output channels keep their values in their names.
    EXPECT_EQ(symvalslot(node(SV_QUAD)), &node(SV_QUAD)[SYM_VALUE]);
}

TEST_F(SysVars, DmxIsReadFromTheThreadsRecord) {
    dmx_init();
    W v = quadvarget(SV_QDMX);
    ASSERT_TRUE(isref(v));
    ASSERT_TRUE(isref(thread0()[TR_DMX]));
    // The value is the namespace kept in the thread's record.
    EXPECT_EQ(v, P(thread0()[TR_DMX])[5]);
    _relpref(&v);
    ProtectedLocal record;
    protpush(&record, si_ref(thread0()[TR_DMX]));
    EXPECT_EQ(assign(SV_QDMX, chars("x")), uint32_t(ERR_NONCE));
    EXPECT_EQ(thread0()[TR_DMX], record.pocket);
    protdrop(&record);
}

TEST_F(SysVars, LoadResetsEmptyWorkspaceVariablesAndTheSessionWidth) {
    ASSERT_EQ(assign(SV_QPW, mkint(100)), 0u);
    ASSERT_EQ(assign(SV_QLX, chars("go")), 0u);
    ProtectedLocal lx;
    protpush(&lx, si_ref(*quadvarslot(SV_QLX)));
    // What an older image leaves empty.
    for (int i : {SV_QTRAP, SV_QWSID, SV_WSFR, SV_WSDCT}) {
        W* s = quadvarslot(i);
        if (isref(*s)) _relpref(s);
        *s = 0;
    }
    sysvarloadreset();
    EXPECT_EQ(sysvarint(SV_QPW, -1), 76);
    EXPECT_EQ(*quadvarslot(SV_QLX), lx.pocket);   // kept
    protdrop(&lx);
    W* trap = P(*quadvarslot(SV_QTRAP));
    EXPECT_EQ(pkind(trap), uint32_t(PK_NESTED));
    EXPECT_EQ(pocketcount(trap), 0u);
    EXPECT_EQ(sysvarint(SV_WSFR, -1), 645);
    EXPECT_TRUE(isref(*quadvarslot(SV_WSDCT)));
    W id = quadvarget(SV_QWSID);
    ASSERT_TRUE(isref(id));
    EXPECT_EQ(pocketcount(P(id)), 8u);   // CLEAR WS
    _relpref(&id);
}

TEST_F(SysVars, ClearWorkspaceGivesTrapAndAvuTheirDefaults) {
    W* trap = P(*quadvarslot(SV_QTRAP));
    EXPECT_EQ(pocketcount(trap), 0u);
    EXPECT_EQ(pocketcount(P(static_cast<W*>(pdata(trap))[0])), 3u);   // the prototype
    W v = quadvarget(SV_QAVU);
    ASSERT_TRUE(isref(v));
    EXPECT_EQ(ptype(P(v)), uint32_t(ET_INT32));
    EXPECT_EQ(pocketcount(P(v)), 256u);
    EXPECT_EQ(static_cast<int32_t*>(pdata(P(v)))[65], 0x41);
    _relpref(&v);
}

}  // namespace
