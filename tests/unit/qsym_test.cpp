// Class codes of values that APL code cannot make yet: value references of
// every sub-kind (properties, fields, events, external members) in plain and
// listing mode, and namespaces by their flags.
#include "apltest.h"
#include "memory/memory.h"
#include "sessionfixture.h"
#include "state/space.h"
#include "sysfns/qsym.h"

namespace {

struct RefCase {
    const char* what;
    uint32_t subkind;
    int plain, listing;   // the class codes under class 8
};

const RefCase refcases[] = {
    {"external property", 4, 26, 0}, {"internal property", 5, 26, 0},   {"event handler", 6, 86, 86},
    {"external constant", 7, 26, 0}, {"external enumeration", 8, 26, 0}, {"net member", 9, 26, 0},
    {"net member too", 10, 26, 0},   {"property type", 12, 23, 23},     {"sub-kind 13", 13, 81, 81},
    {"property reference", 14, 23, 23}, {"instance field", 17, 22, 22}, {"sub-kind 18", 18, 26, 0},
    {"sub-kind 19", 19, 26, 0},      {"other sub-kind", 3, 21, 21},
};

class ValueRefClass : public SessionFixture, public ::testing::WithParamInterface<RefCase> {
protected:
    W ref = 0;
    void SetUp() override {
        SessionFixture::SetUp();
        W* p = getspace(8);
        pcount(p) = 1;
        kindword(p) = PK_RESOURCE | GetParam().subkind << 4;
        for (int i = 3; i < 8; i++) p[i] = 0;
        ref = A(p);
    }
    void TearDown() override {
        freespace(P(ref));
        SessionFixture::TearDown();
    }
};

TEST_P(ValueRefClass, ByItsSubkind) {
    EXPECT_EQ(valuesubclass(ref, 80, 0, 0), GetParam().plain);
    EXPECT_EQ(valuesubclass(ref, 80, NSC_LISTING, 0), GetParam().listing);
    // A variable whose value is a value reference is 2.6, never 2.1.
    EXPECT_EQ(valuesubclass(ref, 20, 0, 0), 26);
}

INSTANTIATE_TEST_SUITE_P(Subkinds, ValueRefClass, ::testing::ValuesIn(refcases),
                         [](const auto& info) { return casename(info.param.what, info.index); });

struct SpaceCase {
    const char* what;
    W flags;
    int code;
};

const SpaceCase spacecases[] = {
    {"namespace", 0, 91}, {"class", 0x8, 94}, {"interface", 0x10000, 95}, {"instance", 0x20000, 92},
};

class SpaceClass : public SessionFixture, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceClass, ByItsFlags) {
    ProtectedLocal keep;
    protpush(&keep, A(nsnew()));
    W* ns = P(keep.pocket);
    W saved = ns[NS_FLAGS];
    ns[NS_FLAGS] |= GetParam().flags;
    EXPECT_EQ(spaceclass(keep.pocket), GetParam().code);
    EXPECT_EQ(valuesubclass(keep.pocket, 90, 0, 0), GetParam().code);
    P(keep.pocket)[NS_FLAGS] = saved;
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(Flags, SpaceClass, ::testing::ValuesIn(spacecases),
                         [](const auto& info) { return casename(info.param.what, info.index); });

class NameClass : public SessionFixture {};

TEST_F(NameClass, MethodsAreHiddenWhenListing) {
    EXPECT_EQ(valuesubclass(0, 70, 0, 0), 36);
    EXPECT_EQ(valuesubclass(0, 70, NSC_LISTING, 0), 0);
}

TEST_F(NameClass, SpecialNamesOfDfnsAndSpaces) {
    struct {
        const char16_t* text;
        int code;
    } names[] = {{u"⍺", 1}, {u"⍵", 2}, {u"∇", 3}, {u"#", 4}, {u".", 5}, {u"⍺⍺", 6}, {u"⍵⍵", 7},
                 {u"∇∇", 8}, {u"##", 9}, {u"..", 10}, {u" ⍵ ", 2}, {u"⍺⍵", 0}, {u"a", 0}, {u"...", 0}};
    for (auto& n : names) {
        UW len = 0;
        while (n.text[len]) len++;
        bool wf = true;
        EXPECT_EQ(specialname(n.text, ET_WCHAR16, len, &wf, true), n.code) << len;
    }
    bool wf = false;
    specialname(u"ab.cd", ET_WCHAR16, 5, &wf, false);
    EXPECT_TRUE(wf);
    specialname(u"a+b", ET_WCHAR16, 3, &wf, false);
    EXPECT_FALSE(wf);
}

}  // namespace
