// The bound set functions A∘∪ and ~∘B, and A∘⍳ with a matrix A: the first call turns the derived
// function into a search descriptor that keeps the table built over the
// bound array, and later calls use that table instead of building another.
#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "runline.h"
#include "search/same.h"
#include "sifixture.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

class BoundSets : public WsFixture {
protected:
    // The tests tell a kept table from a rebuilt one by its address, so the
    // heap must not slide under them: the relocation stress of these paths
    // runs through the transcripts.
    void SetUp() override {
        WsFixture::SetUp();
        stress = DFLAGS & DF_STRESS;
        DFLAGS &= ~DF_STRESS;
        sysvarinit();
        wsfresh();
    }
    void TearDown() override {
        aplstarted = false;
        abort_callback = nullptr;
        execdisplay = hostdisplay;
        WsFixture::TearDown();
        DFLAGS |= stress;
    }
    uint32_t stress = 0;
    static uint32_t run(const char32_t* text) { return runquiet(text); }
    static W* fn(const std::u16string& s) { return P(symget(look(s))); }
};

struct Bound {
    const char* name;
    const char32_t* define;
    const char32_t* first;
    const char32_t* second;
    W opcode;
    std::vector<double> r1, r2;
};

const Bound bounds[] = {
    {"UnionOfFloats", U"f←1.5 2.5 3.5∘∪", U"r←f 4.5 1.5 2.5000000000000004", U"s←f 3.5 9", OPC_UNION,
     {1.5, 2.5, 3.5, 4.5}, {1.5, 2.5, 3.5, 9}},
    {"UnionOfIntegers", U"f←(⍳50)∘∪", U"r←¯3↑f 60 1 70", U"s←¯2↑f 2 80", OPC_UNION, {50, 60, 70}, {50, 80}},
    {"WithoutFloats", U"f←~∘(0.5+⍳40)", U"r←f 1.5 2 3.5000000000000004 99", U"s←f 40.5 41.5", OPC_WITHOUT,
     {2, 99}, {41.5}},
    {"WithoutComplex", U"f←~∘(0J1+⍳40)", U"r←f 1J1 2 3J1.0000000000000002 99", U"s←≢f 40J1 41J1", OPC_WITHOUT,
     {2, 99}, {1}},
    {"WithoutIntegers", U"f←~∘(⍳40)", U"r←f 1 2 99 0", U"s←f 40 41", OPC_WITHOUT, {99, 0}, {41}},
    {"IndexOfRows", U"f←(3 2⍴1 2 3 4 5 6)∘⍳", U"r←f 2 2⍴5 6 1 2", U"s←f 3 4", OPC_INDEXOF, {3, 1}, {2}},
    {"IndexOfCharacterRows", U"f←(4 3⍴'abcdefabcxyz')∘⍳", U"r←f 2 3⍴'xyzabc'", U"s←f 2 3⍴'defxyy'", OPC_INDEXOF,
     {4, 1}, {2, 5}},
};

class BoundSetCases : public BoundSets, public ::testing::WithParamInterface<Bound> {};

TEST_P(BoundSetCases, TheFirstCallKeepsATableTheSecondUses) {
    const Bound& b = GetParam();
    ASSERT_EQ(run(b.define), 0u);
    ASSERT_EQ(run(b.first), 0u);
    W* d = fn(u"f");
    ASSERT_TRUE(issearchdescriptor(A(d)));
    EXPECT_EQ(d[DR_OP], b.opcode);
    W table = d[DR_RIGHT];
    ASSERT_TRUE(isref(table));
    EXPECT_EQ(numbersof(u"r"), b.r1);
    ASSERT_EQ(run(b.second), 0u);
    EXPECT_EQ(fn(u"f")[DR_RIGHT], table) << "the kept table was rebuilt";
    EXPECT_EQ(numbersof(u"s"), b.r2);
}

INSTANTIATE_TEST_SUITE_P(Forms, BoundSetCases, ::testing::ValuesIn(bounds),
                         [](const ::testing::TestParamInfo<Bound>& i) { return std::string(i.param.name); });

// A kept table of one tolerance is not used under another: the call builds
// a table for the tolerance in force and answers by it.
TEST_F(BoundSets, AnotherToleranceRebuildsTheTable) {
    ASSERT_EQ(run(U"f←~∘(0.5+⍳40)"), 0u);
    ASSERT_EQ(run(U"r←f 1.5 1.5000000000000004"), 0u);
    EXPECT_EQ(numbersof(u"r"), std::vector<double>{});
    W tolerant = fn(u"f")[DR_RIGHT];
    ASSERT_EQ(run(U"⎕CT←0"), 0u);
    ASSERT_EQ(run(U"r←f 1.5 1.5000000000000004"), 0u);
    EXPECT_EQ(numbersof(u"r"), std::vector<double>{1.5000000000000004});
    EXPECT_NE(fn(u"f")[DR_RIGHT], tolerant);
}

}  // namespace
