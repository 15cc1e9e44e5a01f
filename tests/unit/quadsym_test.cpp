// The system-name table and its lookups by name and by code.
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "sysfns/quadsym.h"

namespace {

TEST(SysNames, LookupsWorkBeforeAnyInitialisation) {
    SysNameRow r = {u"IO", 0, 0};
    ASSERT_EQ(sysnamelookup(&r), 1);   // builds the views itself
    EXPECT_EQ(r.code & 0xFF, 2u);
    SysNameRow again = {u"FMT", 0, 0};
    EXPECT_EQ(sysnamelookup(&again), 1);
}

TEST(SysNames, TheTableHoldsEveryKindInItsOrder) {
    int counts[4] = {};
    int lastkind = 0;
    for (const SysNameRow& r : sysnametable) {
        ASSERT_LT(r.kind, 4u);
        EXPECT_GE(int(r.kind), lastkind);   // functions, variables, niladic names, operators
        lastkind = int(r.kind);
        counts[r.kind]++;
    }
    EXPECT_EQ(counts[SNK_FN], 110);
    EXPECT_EQ(counts[SNK_VAR], 23);
    EXPECT_EQ(counts[SNK_NILADIC], 33);
    EXPECT_EQ(counts[SNK_OP], 4);
}

TEST(SysNames, NamesAndCodesAreUnique) {
    std::set<std::u16string> names;
    std::set<std::pair<uint32_t, uint32_t>> codes;
    for (const SysNameRow& r : sysnametable) {
        EXPECT_TRUE(names.insert(r.name).second);
        EXPECT_TRUE(codes.insert({r.code & 0xFF, r.kind}).second);
    }
}

TEST(SysNames, EveryRowIsFoundBothWays) {
    sysnameinit();
    for (const SysNameRow& row : sysnametable) {
        SCOPED_TRACE(&row - sysnametable);
        std::u16string copy = row.name;
        SysNameRow byname = {copy.c_str(), 0, 0};
        ASSERT_EQ(sysnamelookup(&byname), 1);
        EXPECT_EQ(byname.code, row.code);
        EXPECT_EQ(byname.kind, row.kind);
        EXPECT_EQ(byname.name, copy.c_str());   // the caller's pointer is kept
        SysNameRow bycode = {nullptr, row.code & 0xFF, row.kind};
        ASSERT_EQ(sysnamelookup(&bycode), 1);
        EXPECT_EQ(std::u16string(bycode.name), std::u16string(row.name));
    }
}

TEST(SysNames, NamesAreExactUpperCaseAndWithoutTheQuad) {
    SysNameRow r = {u"FMT", 0, 0};
    EXPECT_EQ(sysnamelookup(&r), 1);
    EXPECT_EQ(r.kind, uint32_t(SNK_FN));
    EXPECT_EQ(r.code & 0xFF, 239u - 122);   // function code 122
    SysNameRow lower = {u"fmt", 0, 0};
    EXPECT_EQ(sysnamelookup(&lower), 0);
    SysNameRow quad = {u"⎕FMT", 0, 0};
    EXPECT_EQ(sysnamelookup(&quad), 0);
    SysNameRow prefix = {u"FM", 0, 0};
    EXPECT_EQ(sysnamelookup(&prefix), 0);
}

TEST(SysNames, TheKindSeparatesRowsWithTheSameCode) {
    struct Case {
        uint32_t kind;
        std::u16string name;
    } cases[] = {{SNK_VAR, u"DMX"}, {SNK_FN, u"NINFO"}, {SNK_NILADIC, u"OFF"}};
    for (const Case& c : cases) {
        SysNameRow r = {nullptr, 0x717, c.kind};
        ASSERT_EQ(sysnamelookup(&r), 1);
        EXPECT_EQ(std::u16string(r.name), c.name);
    }
    SysNameRow none = {nullptr, 0x717, SNK_OP};
    EXPECT_EQ(sysnamelookup(&none), 0);
}

TEST(SysNames, FunctionCodesMatchTheHandlerRows) {
    const std::set<int> unnamed = {114, 143, 147, 168, 174};
    std::set<int> seen;
    for (const SysNameRow& r : sysnametable) {
        if (r.kind != SNK_FN) continue;
        int code = 239 - int(r.code & 0xFF);
        EXPECT_GE(code, 112);
        EXPECT_LE(code, 226);
        EXPECT_FALSE(unnamed.count(code)) << code;
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 110u);
    SysNameRow wc = {u"WC", 0, 0};
    ASSERT_EQ(sysnamelookup(&wc), 1);
    EXPECT_EQ(wc.code & 0xFF, 72u);
    SysNameRow ops[] = {{u"R", 0, 0}, {u"S", 0, 0}, {u"OPT", 0, 0}, {u"VARIANT", 0, 0}};
    const uint32_t opcodes[] = {249, 250, 251, 252};
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(sysnamelookup(&ops[i]), 1);
        EXPECT_EQ(240 + (ops[i].code & 0xFF), opcodes[i]);
    }
}

TEST(SysNames, VariableNumbersAndAvailability) {
    const std::pair<const char16_t*, uint32_t> vars[] = {
        {u"CT", 0}, {u"IO", 2}, {u"TRAP", 8}, {u"SM", 9}, {u"SE", 13}, {u"ML", 15}, {u"FR", 21}, {u"DMX", 23}};
    for (auto [name, n] : vars) {
        SysNameRow r = {name, 0, 0};
        ASSERT_EQ(sysnamelookup(&r), 1);
        EXPECT_EQ(r.kind, uint32_t(SNK_VAR));
        EXPECT_EQ(r.code & 0xFF, n);
        EXPECT_TRUE(r.code & SNF_AVAILABLE);
    }
    for (uint32_t n : {11u, 12u}) {   // ⎕ and ⍞ have rows but are never typed as names
        SysNameRow r = {nullptr, n, SNK_VAR};
        ASSERT_EQ(sysnamelookup(&r), 1);
        EXPECT_FALSE(r.code & SNF_AVAILABLE);
    }
    SysNameRow none = {nullptr, 14, SNK_VAR};
    EXPECT_EQ(sysnamelookup(&none), 0);
}

TEST(SysNames, TextOfACode) {
    struct Case {
        uint32_t code, kind;
        const char16_t* want;
    };
    // a code names a row only together with its kind
    const Case cases[] = {
        {72, SNK_FN, u"⎕WC"}, {2, SNK_VAR, u"⎕IO"}, {72, SNK_VAR, u""},  {0, SNK_VAR, u"⎕CT"},
        {8, SNK_VAR, u"⎕TRAP"}, {23, SNK_VAR, u"⎕DMX"}, {9, SNK_OP, u"⎕R"}, {200, SNK_FN, u""},
        {2, 7, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(sysname_fromcode(c.code, c.kind)), c.want) << c.code << " kind " << c.kind;
    // one buffer, holding the latest answer
    const char16_t* first = sysname_fromcode(72, SNK_FN);
    const char16_t* second = sysname_fromcode(2, SNK_VAR);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"⎕IO");
}

TEST(SysNames, ViewsAreSorted) {
    sysnameinit();
    for (int i = 1; i < NSYSNAMES; i++) {
        EXPECT_LT(std::u16string(sysnametable[sysname_byname[i - 1]].name),
                  std::u16string(sysnametable[sysname_byname[i]].name));
        const SysNameRow& a = sysnametable[sysname_bycode[i - 1]];
        const SysNameRow& b = sysnametable[sysname_bycode[i]];
        EXPECT_TRUE((a.code & 0xFF) < (b.code & 0xFF) || ((a.code & 0xFF) == (b.code & 0xFF) && a.kind < b.kind));
    }
}

}  // namespace
