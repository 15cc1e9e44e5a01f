// Class codes of values that APL code cannot make yet: value references of
// every sub-kind (properties, fields, events, external members) in plain and
// listing mode, and namespaces by their flags; alias entries, sound and
// broken, met by the name lists.
#include "apltest.h"
#include "exec/defn.h"
#include "memory/memory.h"
#include "runline.h"
#include "sessionfixture.h"
#include "state/space.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsym.h"
#include "sysvarfixture.h"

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

// Alias entries as a namespace reference leaves them: a record whose word 6
// is the entry it stands for.  One whose record names no entry is passed
// over by every walk; a sound one stands for its target's name and class.
class Aliases : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        runline_init();
        defn_init();
        qsym_init();
        qmarks_init();
        ASSERT_EQ(runquiet(U"AA←1 ⋄ ZZ←'z' ⋄ BROKEN←0 ⋄ GOOD←0 ⋄ ⎕FX 'r←fn' 'r←GOOD+BROKEN'"), 0u);
        alias(u"BROKEN", nullptr);
        alias(u"GOOD", u"AA");
    }
    void TearDown() override {
        runline_reset();
        SysVarFixture::TearDown();
    }
    // Make the entry name an alias through a record naming target (none: an empty word 6).
    static void alias(const char16_t* name, const char16_t* target) {
        ProtectedLocal rec;
        protpush(&rec, A(record(TAG_NSLINK, LINKWORDS)));
        P(rec.pocket)[4] = 2;   // words 5 and 6 are references
        if (target) {
            W* t = find_symbol(target, std::char_traits<char16_t>::length(target), ET_WCHAR16, nullptr, nullptr);
            ASSERT_NE(t, nullptr);
            P(rec.pocket)[6] = si_ref(A(t));
        }
        ASSERT_NE(find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr), nullptr);
        W* node = lastsym;
        symset(node, si_ref(rec.pocket), NC_LINK);
        protdrop(&rec);
    }
};

struct AliasCase {
    const char* what;
    const char32_t* holds;   // an expression that is 1 when the lists are right
};

const AliasCase aliascases[] = {
    {"matrix of variables", U"(⎕NL 2)≡3 2⍴'AAAAZZ'"},
    {"matrix by initials", U"('AZ' ⎕NL 2)≡3 2⍴'AAAAZZ'"},
    {"matrix of the broken initial alone", U"(0 0≡⍴'B' ⎕NL 2 3 4 9)∧0 0≡⍴'B' ⎕NL 13"},
    {"matrix of every class", U"(⎕NL 2 3 4 9 13)≡4 2⍴'AAAAZZfn'"},
    {"nested list", U"(⎕NL ¯2 ¯3)≡'AA' 'ZZ' 'fn'"},
    {"nested list of aliases", U"0=≢⎕NL ¯13"},
    {"name classes", U"(⎕NC 'BROKEN' 'GOOD' 'AA')≡0 2.1 2.1"},
    {"name class of a simple name", U"(⎕NC 'BROKEN')≡,0"},
    {"names a function uses", U"(⎕REFS 'fn')≡3 2⍴'AAfnr '"},
};

class AliasLists : public Aliases, public testing::WithParamInterface<AliasCase> {};

TEST_P(AliasLists, PassOverAnAliasThatNamesNoEntry) {
    std::u32string line = U"z←1÷";
    line += GetParam().holds;
    EXPECT_EQ(runquiet(line.c_str()), 0u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Walks, AliasLists, testing::ValuesIn(aliascases),
                         [](const auto& info) { return casename(info.param.what, info.index); });

}  // namespace
