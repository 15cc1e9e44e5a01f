// The OLEClient object's creation properties as the object system keeps
// them: staged and checked before anything is made, kept where the COM
// side reads them, read back with ⎕WG and changed with ⎕WS where they may
// be.  Without a COM side no OLEClient is made.
#include <gtest/gtest.h>

#include <string>

#include "guifixture.h"
#include "ole/olecli.h"

namespace {

class OleClientProps : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        guisvc.create[GC_OLECLIENT] = made;
    }
};

TEST_F(OleClientProps, MadeWithNothingGivenItHasTheDefaults) {
    run(U"'d'⎕WC'OLEClient'");
    EXPECT_TRUE(truth(U"''≡'d'⎕WG'ClassName'"));
    EXPECT_TRUE(truth(U"''≡'d'⎕WG'ClassID'"));
    EXPECT_TRUE(truth(U"''≡'d'⎕WG'Moniker'"));
    EXPECT_TRUE(truth(U"'ExistingFirst'≡'d'⎕WG'InstanceMode'"));
    EXPECT_TRUE(truth(U"0≡'d'⎕WG'LateBind'"));
    EXPECT_TRUE(truth(U"2048≡'d'⎕WG'Locale'"));
    int32_t n = objectnamed("d");
    ASSERT_GT(n, 0);
    uint32_t serial = 1;
    EXPECT_EQ(olecli_client(n, &serial), nullptr);
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(olecli_instancemode(n), IM_EXISTINGFIRST);
}

TEST_F(OleClientProps, WhatIsGivenIsKeptWhereTheCOMSideReadsIt) {
    run(U"'d'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')('ClassID' '{EE09B103-97E0-11CF-978F-00A02463E06F}')"
        U"('InstanceMode' 'new')('LateBind' 1)('Locale' 1033)('Moniker' (2 3⍴'abcdef'))");
    int32_t n = objectnamed("d");
    ASSERT_GT(n, 0);
    char16_t buf[256];
    EXPECT_EQ(std::u16string(buf, olecli_text(n, OC_CLASSNAME, buf, 255)), u"Scripting.Dictionary");
    EXPECT_EQ(std::u16string(buf, olecli_text(n, OC_CLASSID, buf, 255)), u"{EE09B103-97E0-11CF-978F-00A02463E06F}");
    EXPECT_EQ(std::u16string(buf, olecli_text(n, OC_MONIKER, buf, 255)), u"abc\r\ndef") << "rows joined by CR LF";
    EXPECT_EQ(olecli_instancemode(n), IM_NEW);
    EXPECT_TRUE(olecli_latebind(n));
    EXPECT_EQ(olecli_locale(n), 1033);
    EXPECT_TRUE(truth(U"'New'≡'d'⎕WG'InstanceMode'"));
    EXPECT_TRUE(truth(U"1≡'d'⎕WG'LateBind'"));
    EXPECT_TRUE(truth(U"'Scripting.Dictionary'≡d.ClassName"));
}

TEST_F(OleClientProps, ClassNameClassIDAndLateBindChangeAfterCreation) {
    run(U"'d'⎕WC'OLEClient'('ClassName' 'A.B')");
    run(U"d.ClassName←'C.D' ⋄ d.ClassID←'{00000000-0000-0000-0000-000000000001}' ⋄ d.LateBind←1");
    EXPECT_TRUE(truth(U"'C.D'≡d.ClassName"));
    EXPECT_TRUE(truth(U"'{00000000-0000-0000-0000-000000000001}'≡'d'⎕WG'ClassID'"));
    EXPECT_TRUE(truth(U"1≡d.LateBind"));
    int32_t n = objectnamed("d");
    char16_t buf[8];
    olecli_settext(n, OC_CLASSID, u"{X}");
    EXPECT_TRUE(truth(U"'{X}'≡d.ClassID")) << "the COM side writes back what it resolved";
    EXPECT_EQ(olecli_text(n, OC_CLASSID, buf, 2), 2u) << "cut to the room given";
}

struct BadValue {
    const char* name;
    const char32_t* line;
    int en;
};
class OleClientBadValue : public OleClientProps, public ::testing::WithParamInterface<BadValue> {};

TEST_P(OleClientBadValue, IsRefusedAndNothingIsMade) {
    std::u32string line = GetParam().line;
    EXPECT_EQ(runquiet(line.c_str()), uint32_t(GetParam().en));
    EXPECT_TRUE(truth(U"∧/0=⎕NC'd'"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, OleClientBadValue,
    ::testing::Values(BadValue{"NumericClassName", U"'d'⎕WC'OLEClient'('ClassName' 42)", ERR_DOMAIN},
                      BadValue{"ClassNameMatrix", U"'d'⎕WC'OLEClient'('ClassName' (2 2⍴'abcd'))", ERR_RANK},
                      BadValue{"NestedClassID", U"'d'⎕WC'OLEClient'('ClassID' ('ab' 'c'))", ERR_DOMAIN},
                      BadValue{"MonikerOfRank3", U"'d'⎕WC'OLEClient'('Moniker' (1 1 1⍴'a'))", ERR_RANK},
                      BadValue{"UnknownInstanceMode", U"'d'⎕WC'OLEClient'('InstanceMode' 'Sometimes')", ERR_DOMAIN},
                      BadValue{"NumericInstanceMode", U"'d'⎕WC'OLEClient'('InstanceMode' 1)", ERR_DOMAIN},
                      BadValue{"LateBindOfTwo", U"'d'⎕WC'OLEClient'('LateBind' 2)", ERR_DOMAIN},
                      BadValue{"FractionalLocale", U"'d'⎕WC'OLEClient'('Locale' 1.5)", ERR_DOMAIN}),
    [](const ::testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

struct CreationOnly {
    const char* name;
    const char32_t* line;
};
class OleClientCreationOnly : public OleClientProps, public ::testing::WithParamInterface<CreationOnly> {};

TEST_P(OleClientCreationOnly, CannotChangeOnceMade) {
    run(U"'d'⎕WC'OLEClient'('Moniker' 'x')('InstanceMode' 'ExistingOnly')('Locale' 1031)");
    std::u32string line = GetParam().line;
    EXPECT_EQ(runquiet(line.c_str()), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"('x' 'ExistingOnly' 1031)≡'d'⎕WG'Moniker' 'InstanceMode' 'Locale'"));
}

INSTANTIATE_TEST_SUITE_P(Props, OleClientCreationOnly,
                         ::testing::Values(CreationOnly{"Moniker", U"'d'⎕WS'Moniker' 'y'"},
                                           CreationOnly{"InstanceMode", U"'d'⎕WS'InstanceMode' 'New'"},
                                           CreationOnly{"Locale", U"d.Locale←2048"},
                                           CreationOnly{"LocaleByWS", U"'d'⎕WS'Locale' 2048"}),
                         [](const ::testing::TestParamInfo<CreationOnly>& i) { return std::string(i.param.name); });

class OleClientWithoutCOM : public GuiStandinFixture {};

TEST_F(OleClientWithoutCOM, IsNeverMade) {
    guisvc.create[GC_OLECLIENT] = nullptr;
    EXPECT_EQ(runquiet(U"'d'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')"), uint32_t(ERR_LIMIT));
    EXPECT_TRUE(truth(U"'The object could not be created'≡⎕DMX.Message"));
    EXPECT_TRUE(truth(U"∧/0=⎕NC'd'"));
}

struct NoOleInit {
    const char* name;
    const char* value;   // null: not set
    bool wanted;
};
class ComInitSetting : public ::testing::TestWithParam<NoOleInit> {
protected:
    void TearDown() override { unsetenv("NOOLEINITIALIZE"); }
};

TEST_P(ComInitSetting, DecidesWhetherCOMStarts) {
    if (GetParam().value) setenv("NOOLEINITIALIZE", GetParam().value, 1);
    else unsetenv("NOOLEINITIALIZE");
    EXPECT_EQ(cominit_wanted(), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Values, ComInitSetting,
                         ::testing::Values(NoOleInit{"NotSet", nullptr, true}, NoOleInit{"One", "1", false},
                                           NoOleInit{"Zero", "0", true}, NoOleInit{"Empty", "", true},
                                           NoOleInit{"LeadingBlanks", "  2", false},
                                           NoOleInit{"Negative", "-3", false}, NoOleInit{"Zeros", "000", true},
                                           NoOleInit{"LeadingZeros", "007", false},
                                           NoOleInit{"DigitsThenText", "1abc", false},
                                           NoOleInit{"Text", "yes", true}),
                         [](const ::testing::TestParamInfo<NoOleInit>& i) { return std::string(i.param.name); });

}  // namespace
