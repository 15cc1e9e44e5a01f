// ⎕AVU: its checks, its index, the snapshot stack, translation, and the
// upgrade of older images.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "sysvarfixture.h"
#include "wsfixture.h"

namespace {

class Avu : public SysVarFixture {
protected:
    void TearDown() override {
        avustack(AVU_POPALL);
        aplstarted = false;
        SysVarFixture::TearDown();
    }
};


uint32_t assign(W* v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
    ProtectedLocal* mark = prothead;
    uint32_t e = apl_catch([] { quadvarassign(SV_QAVU); });
    while (prothead != mark) protdrop(prothead);
    slotrelease(&reg(REG_RIGHT).pocket);
    return e;
}

const int32_t* codes() { return static_cast<const int32_t*>(pdata(P(static_cast<W*>(pdata(avu_current()))[0]))); }
const uint8_t* order() { return static_cast<const uint8_t*>(pdata(P(static_cast<W*>(pdata(avu_current()))[1]))); }

// The index orders the positions by code point.
void expectsorted() {
    for (int i = 1; i < AVUSIZE; i++) ASSERT_LT(uint32_t(codes()[order()[i - 1]]), uint32_t(codes()[order()[i]])) << i;
}

TEST_F(Avu, DefaultMappingWithItsIndex) {
    ASSERT_TRUE(avu_valid());
    for (int i = 0; i < AVUSIZE; i++) ASSERT_EQ(codes()[i], avu_default[i]);
    EXPECT_TRUE(kindword(P(static_cast<W*>(pdata(avu_current()))[0])) & KW_KEEPTYPE);
    expectsorted();
    EXPECT_EQ(avu_code(65), 0x41u);
    EXPECT_EQ(avu_code(0x9D), 0x233Fu);
}

struct Bad {
    const char* what;
    W* (*value)();
    uint32_t error;
};

const Bad bad[] = {
    {"255 items", [] { return getarray(ET_INT32, 1, 255); }, ERR_LENGTH},
    {"a matrix", [] { return getmatrix(ET_INT32, 16, 16); }, ERR_RANK},
    {"a scalar", [] { return mkint(65); }, ERR_RANK},
    {"a repeat", [] { return mapping([](int32_t* d) { d[200] = d[3]; }); }, ERR_DOMAIN},
    {"65536", [] { return mapping([](int32_t* d) { d[7] = 65536; }); }, ERR_DOMAIN},
    {"negative", [] { return mapping([](int32_t* d) { d[7] = -1; }); }, ERR_DOMAIN},
    {"not whole", [] {
         W* p = getarray(ET_FLOAT, 1, AVUSIZE);
         for (int i = 0; i < AVUSIZE; i++) static_cast<double*>(pdata(p))[i] = i + 0.5;
         return p;
     }, ERR_DOMAIN},
    {"characters", [] { return getarray(ET_WCHAR32, 1, AVUSIZE); }, ERR_DOMAIN},
};

TEST_F(Avu, RefusedMappingsLeaveTheOldOne) {
    ProtectedLocal before;
    protpush(&before, si_ref(static_cast<W*>(pdata(avu_current()))[0]));
    for (const Bad& b : bad) {
        EXPECT_EQ(assign(b.value()), b.error) << b.what;
        EXPECT_EQ(static_cast<W*>(pdata(avu_current()))[0], before.pocket) << b.what;
    }
    protdrop(&before);
}

TEST_F(Avu, APermutationIsAcceptedAndReadBackAsFourByteIntegers) {
    // Given as 2-byte integers, in reverse.
    W* p = getarray(ET_INT16, 1, AVUSIZE);
    for (int i = 0; i < AVUSIZE; i++) static_cast<int16_t*>(pdata(p))[i] = int16_t(avu_default[255 - i]);
    ASSERT_EQ(assign(p), 0u);
    W v = quadvarget(SV_QAVU);
    ASSERT_EQ(ptype(P(v)), uint32_t(ET_INT32));
    for (int i = 0; i < AVUSIZE; i++) ASSERT_EQ(static_cast<int32_t*>(pdata(P(v)))[i], avu_default[255 - i]);
    _relpref(&v);
    expectsorted();
    EXPECT_EQ(avu_code(255 - 65), 0x41u);
}

TEST_F(Avu, TranslationSearchesTheSnapshot) {
    AvuSnapshot* s = avustack(AVU_PUSH);
    EXPECT_EQ(avu_translate(s, 0x41), 65);
    EXPECT_EQ(avu_translate(s, 0x2395), 253);   // ⎕
    EXPECT_EQ(avu_translate(s, 0), 0);
    EXPECT_EQ(apl_catch([s] { avu_translate(s, 0x0085); }), ERR_TRANSLATION);
    EXPECT_EQ(lasterr.msgno, MSG_NOTINAVU);
    // A new ⎕AVU does not disturb a snapshot already taken.
    ASSERT_EQ(assign(mapping([](int32_t* d) { d[65] = 0x85; })), 0u);
    EXPECT_EQ(avu_translate(s, 0x41), 65);
    AvuSnapshot* t = avustack(AVU_PUSH);
    EXPECT_EQ(avu_translate(t, 0x85), 65);
    EXPECT_EQ(apl_catch([t] { avu_translate(t, 0x41); }), ERR_TRANSLATION);
}

TEST_F(Avu, SaveStackOperations) {
    EXPECT_EQ(avustack(AVU_TOP), nullptr);
    AvuSnapshot* a = avustack(AVU_PUSH);
    AvuSnapshot* b = avustack(AVU_PUSH);
    AvuSnapshot* c = avustack(AVU_PUSH);
    EXPECT_EQ(avustack(AVU_TOP), c);
    EXPECT_EQ(avustack(AVU_OLDEST), a);
    EXPECT_EQ(avustack(AVU_POP), b);
    EXPECT_EQ(avustack(AVU_TOP), b);
    EXPECT_EQ(avustack(AVU_POPALL), nullptr);
    EXPECT_EQ(avustack(AVU_TOP), nullptr);
    EXPECT_EQ(avustack(AVU_POP), nullptr);   // popping an empty stack is harmless
}

TEST_F(Avu, AnErrorPopsEverySnapshot) {
    avustack(AVU_PUSH);
    avustack(AVU_PUSH);
    aplstarted = true;
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_DOMAIN);
    EXPECT_EQ(avustack(AVU_TOP), nullptr);
}

TEST_F(Avu, ABareVectorFromAnOlderImageGetsItsIndex) {
    W* slot = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS)))) + 9;
    ProtectedLocal bare;
    protpush(&bare, A(mapping([](int32_t* d) { std::swap(d[1], d[2]); })));
    slot = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS)))) + 9;
    _relpref(slot);
    *slot = si_ref(bare.pocket);
    ASSERT_TRUE(avu_valid());
    W* form = avu_current();
    EXPECT_EQ(pkind(form), uint32_t(PK_NESTED));
    EXPECT_EQ(static_cast<W*>(pdata(form))[0], bare.pocket);
    protdrop(&bare);
    expectsorted();
    EXPECT_EQ(avu_code(1), 0x0Au);
}

TEST_F(Avu, NoValidMappingInTheMainWorkspaceIsAValueError) {
    W* slot = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS)))) + 9;
    _relpref(slot);
    *slot = A(mkint(3));
    EXPECT_FALSE(avu_valid());
    EXPECT_EQ(apl_catch([] { avustack(AVU_PUSH); }), uint32_t(ERR_VALUE));
    EXPECT_EQ(avustack(AVU_TOP), nullptr);
    EXPECT_EQ(apl_catch([] { quadvarget(SV_QAVU); }), uint32_t(ERR_VALUE));
}

// Replace the word that where() finds (found again after allocating) by a
// private copy of what it holds.
template <class F>
void unshare(F where) {
    ProtectedLocal t;
    protpush(&t, si_ref(*where()));
    pocketunshare(&t.pocket);
    W* w = where();
    W old = *w;
    *w = t.pocket;
    t.pocket = 0;
    protdrop(&t);
    _relpref(&old);
}

// A namespace with its own system-variable vector, and that vector's ⎕AVU.
struct Own {
    ProtectedLocal ns;
    void make() {
        protpush(&ns, A(nsnew()));
        unshare([this] { return &P(ns.pocket)[NS_SYSVARS]; });
    }
    W avu() { return static_cast<W*>(pdata(P(P(ns.pocket)[NS_SYSVARS])))[9]; }
    W codes() { return static_cast<W*>(pdata(P(avu())))[0]; }
};

TEST_F(Avu, UpgradeGivesEveryNamespaceTheMapping) {
    Own o;
    o.make();
    ASSERT_NE(P(o.ns.pocket)[NS_SYSVARS], stateentry(SE_SYSVARS));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mapping([](int32_t* d) { std::swap(d[10], d[11]); }));
    avu_setall();
    EXPECT_EQ(o.avu(), static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))))[9]);
    EXPECT_EQ(static_cast<int32_t*>(pdata(P(o.codes())))[10], avu_default[11]);
    EXPECT_EQ(avu_code(11), avu_default[10]);
    // Without a value: the default.
    slotrelease(&reg(REG_RIGHT).pocket);
    avu_setall();
    EXPECT_EQ(static_cast<int32_t*>(pdata(P(o.codes())))[10], avu_default[10]);
    protdrop(&o.ns);
}

void forced() {
    setenv("FORCE_AVU3", "133", 1);
    MAXWS = uint64_t(64) << 20;
    wsobtain();
    sysvarinit();
    wsfresh();
    Own a, b;
    a.make();
    b.make();
    // b already holds U+0085; a and the root do not.
    unshare([&b] { return &static_cast<W*>(pdata(P(P(b.ns.pocket)[NS_SYSVARS])))[9]; });
    unshare([&b] { return &static_cast<W*>(pdata(P(b.avu())))[0]; });
    static_cast<int32_t*>(pdata(P(b.codes())))[200] = 0x85;
    ProtectedLocal bcodes, shared;
    protpush(&bcodes, si_ref(b.codes()));
    protpush(&shared, si_ref(a.codes()));
    avu_forceall();
    bool ok = static_cast<int32_t*>(pdata(P(a.codes())))[3] == 0x85 && avu_code(3) == 0x85 &&
              b.codes() == bcodes.pocket && static_cast<int32_t*>(pdata(P(bcodes.pocket)))[3] == 0x0D &&
              a.codes() != shared.pocket &&   // a new vector: the old one may be held elsewhere
              static_cast<int32_t*>(pdata(P(shared.pocket)))[3] == 0x0D;
    avustack(AVU_PUSH);
    ok = ok && avu_translate(avustack(AVU_TOP), 0x85) == 3;
    std::exit(ok ? 0 : 1);
}

TEST(AvuForce, SettingPutsTheCodePointAtPosition3) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(forced(), testing::ExitedWithCode(0), "");
}

}  // namespace
