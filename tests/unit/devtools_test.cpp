// What the development tools show about a name: its size, when its function
// was fixed, whether it is a shared variable.
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/defn.h"
#include "exec/parse.h"
#include "exec/startup.h"
#include "exec/vref.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/wsinit.h"
#include "runline.h"
#include "session/devtools.h"
#include "sifixture.h"
#include "sysvarfixture.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

class DevTools : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        defn_init();   // ⎕FX
    }
    void TearDown() override {
        runline_reset();
        SysVarFixture::TearDown();
    }
    // The size of the name, its node held in a protected local.
    static int64_t size(const std::u16string& name) {
        ProtectedLocal slot;
        protpush(&slot, si_ref(A(look(name))));
        int64_t n = nameobjsize(&slot.pocket);
        protdrop(&slot);
        return n;
    }
};

TEST_F(DevTools, ASimpleArrayCountsNodeAndNarrowedValue) {
    ASSERT_EQ(runquiet(U"v←1 2 3+0×⍳3 ⋄ n←(⊂'abc'),⍳4"), 0u);
    // a 4-byte vector of small integers is narrowed before it is measured
    W* wide = getarray(ET_INT32, 1, 3);
    for (int i = 0; i < 3; i++) static_cast<int32_t*>(pdata(wide))[i] = i + 1;
    symset(look(u"v"), A(wide), NC_VAR);
    int64_t n = size(u"v");
    EXPECT_EQ(ptype(P(symget(look(u"v")))), uint32_t(ET_INT8)) << "narrowed first";
    EXPECT_EQ(n, int64_t(pwords(look(u"v")) + pwords(P(symget(look(u"v"))))) * 8);
    // a nested value: the node and everything it reaches
    ProtectedLocal slot;
    protpush(&slot, si_ref(A(look(u"n"))));
    W all = wsused(&slot.pocket);
    protdrop(&slot);
    EXPECT_EQ(size(u"n"), int64_t(all));
    EXPECT_GT(size(u"n"), size(u"v"));
    // no name, or a name without a value
    W empty = 0;
    EXPECT_EQ(nameobjsize(&empty), 0);
    sym_enter(1, u"nothing", nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(size(u"nothing"), 0);
}

TEST_F(DevTools, FixTimesOfDfnsAndFunctions) {
    int64_t before = int64_t(std::time(nullptr));
    ASSERT_EQ(runquiet(U"d←{⍵+1} ⋄ v←3"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←t x' 'r←x'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'e←{⍵+1}'"), 0u);
    int64_t after = int64_t(std::time(nullptr));
    for (const char16_t* name : {u"e", u"t"}) {
        int64_t t = fnfixtime(look(name));
        EXPECT_GE(t, before) << char(name[0]);
        EXPECT_LE(t, after) << char(name[0]);
    }
    EXPECT_EQ(fnfixtime(look(u"v")), 0);
    EXPECT_EQ(fnfixtime(look(u"d")), 0) << "a dfn assigned, not fixed, records no time";
    ASSERT_EQ(runquiet(U"p←+/"), 0u);
    EXPECT_EQ(fnfixtime(look(u"p")), 0) << "a derived function records no time";
}

TEST_F(DevTools, SourceTextsOfDfnsAndFunctionsThatKeepThem) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←t x' 'r←x' 'r←r+1' ⋄ d←{⍺×⍵} ⋄ p←+/ ⋄ v←3"), 0u);
    ProtectedLocal regs[2];   // what the caller had in the registers the text is made in
    protpushn(regs, 2);
    regs[0].pocket = A(mkint(7));
    regs[1].pocket = A(mkint(8));
    reg(REG_RIGHT).pocket = si_ref(regs[0].pocket);
    reg(REG_RESULT).pocket = si_ref(regs[1].pocket);
    struct Case {
        const char16_t* name;
        std::u16string text;   // "" where the buffer is left as it was
    };
    const Case cases[] = {
        {u"t", u"r←t x\r\nr←x\r\nr←r+1"},
        {u"d", u"{⍺×⍵}"},
        {u"p", u""},
        {u"v", u""},
    };
    for (const Case& c : cases) {
        char16_t buf[64] = u"untouched";
        char16_t* got = fnsourcetext(buf, 63, symget(look(c.name)));
        EXPECT_EQ(got, buf);
        EXPECT_EQ(std::u16string(buf), c.text.empty() ? u"untouched" : c.text) << char(c.name[0]);
    }
    // a buffer too short holds what fits, and its 0
    char16_t small[8];
    fnsourcetext(small, 6, symget(look(u"t")));
    EXPECT_EQ(std::u16string(small), u"r←t x");
    EXPECT_EQ(reg(REG_RIGHT).pocket, regs[0].pocket) << "the caller's registers are back";
    EXPECT_EQ(reg(REG_RESULT).pocket, regs[1].pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    protdrop(&regs[0]);
    protdrop(&regs[1]);
}

TEST_F(DevTools, SharedVariablesAreVariablesHoldingTheirReferences) {
    sym_enter(1, u"sv", nullptr, 0, 0, 0, nullptr);
    struct Case {
        uint32_t subkind;
        uint32_t cls;
        int shared;
    };
    const Case cases[] = {
        {2, NC_VAR, 1}, {3, NC_VAR, 1}, {5, NC_VAR, 0}, {4, NC_VAR, 0}, {VR_HASHED, NC_VAR, 0}, {2, NC_FN, 0},
    };
    // (the node is looked up after every allocation: the heap may move)
    for (const Case& c : cases) {
        W r = A(vref_new(8, c.subkind));
        symset(look(u"sv"), r, c.cls);
        EXPECT_EQ(issharedvar(look(u"sv")), c.shared) << c.subkind << " " << c.cls;
        // A shared variable's reference cannot go without its owner: this
        // one is made an ordinary reference before it is released.
        W* ref = P(symget(look(u"sv")));
        kindword(ref) = (kindword(ref) & ~0xFFF0u) | 4u << 4;
        symset(look(u"sv"), 0, NC_UNDEF);
    }
    W two = A(mkint(2));
    symset(look(u"sv"), two, NC_VAR);
    EXPECT_EQ(issharedvar(look(u"sv")), 0) << "an ordinary value";
    symset(look(u"sv"), 0, NC_UNDEF);
}

}  // namespace
