// The names of COM types and HRESULTs: the lookup of one word, type texts
// written and parsed back, the lists offered in the tools, the adjustment of
// string and byte codes, and HRESULT names both ways.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "appshell/w3task.h"
#include "memory/pockutil.h"
#include "ole/hresult.h"
#include "ole/vtnames.h"
#include "tools/status.h"
#include "wsfixture.h"

namespace {

std::string ascii(const char16_t* s) {
    std::string r;
    while (*s) r += char(*s++);
    return r;
}

int32_t lookup(const std::u16string& w) { return vt_lookup(w.data(), w.size()); }

int32_t parse(const std::u16string& t, W* record) { return vt_parse(7, t.data(), t.size(), record); }

TEST(VtNames, OneWordLooksUpIgnoringCase) {
    struct Case {
        const char16_t* word;
        int32_t code;
    } cases[] = {
        {u"vt_bstr", 8},     {u"VT_PNTR", 26},  {u"VT_PTR", 16384}, {u"OF", 0},
        {u"to", 0},          {u"VT_BSTRX", -1}, {u"VT_BST", -1},    {u"", -1},
        {u"Vt_IStr", 266},   {u"VT_BYTE", 265}, {u"vt_empty", 0},   {u"VT_ARRAY", 8192},
    };
    for (const Case& c : cases) EXPECT_EQ(lookup(c.word), c.code) << ascii(c.word);
}

TEST(VtNames, TypeWordsReadAsTheirFlagsThenTheBaseName) {
    struct Case {
        int32_t word;
        const char* text;
    } cases[] = {
        {8, "VT_BSTR"},
        {0x2011, "VT_ARRAY of VT_UI1"},
        {0x400C, "VT_PTR to VT_VARIANT"},
        {0x6003, "VT_PTR to VT_ARRAY of VT_I4"},
        {0x1002, "VT_VECTOR of VT_I2"},
        {0x7005, "VT_PTR to VT_ARRAY of VT_VECTOR of VT_R8"},
        {262, "VT_UNSUPPORTED"},
        {0x2000 | 262, "VT_ARRAY of VT_UNSUPPORTED"},
        {0, "VT_EMPTY"},
        {26, "VT_PNTR"},
        {258, "VT_COORD"},
    };
    for (const Case& c : cases) EXPECT_EQ(ascii(vt_text(c.word)), c.text) << c.word;
}

TEST(VtNames, TextsParseToTheOrOfTheirWords) {
    W record = 1;
    EXPECT_EQ(parse(u"VT_ARRAY  of VT_VARIANT", &record), 0x200C);
    EXPECT_EQ(record, W(0));
    EXPECT_EQ(parse(u"VT_PTR to VT_BSTR", &record), 0x4008);
    EXPECT_EQ(parse(u"  vt_i4  ", &record), 3);
    EXPECT_EQ(parse(u"VT_ARRAY of Colours", &record), -1) << "no type library: no enumeration";
}

TEST(VtNames, EveryWrittenTextParsesBackToItsWord) {
    for (const VtName& r : vt_nametab) {
        if (r.code >= 0x1000 || r.code == 0 || r.code == VTC_UNSUPPORTED) continue;
        for (int32_t flags : {0, VTF_BYREF, VTF_ARRAY, VTF_BYREF | VTF_ARRAY, VTF_ARRAY | VTF_VECTOR}) {
            const int32_t word = flags | r.code;
            const std::u16string text = vt_text(word);
            W record;
            EXPECT_EQ(parse(text, &record), word) << ascii(text.c_str());
        }
    }
}

// A type library of one interface and one enumeration, for object 7 only:
// their records are the numbers 1001 and 1002.
W findinterface(int32_t object, const char16_t* name, size_t n) {
    return object == 7 && std::u16string(name, n) == u"IFontDisp" ? A(mkint(1001)) : 0;
}
W findenum(int32_t object, const char16_t* name, size_t n) {
    std::u16string s(name, n);
    for (char16_t& c : s) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    return object == 7 && s == u"COLOURS" ? A(mkint(1002)) : 0;
}

class VtLibraryNames : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        keep = vt_library;
        vt_library = {findinterface, findenum};
    }
    void TearDown() override {
        vt_library = keep;
        FreshWs::TearDown();
    }
    VtLibraryLookup keep;
};

TEST_F(VtLibraryNames, UnknownWordsNameAnInterfaceAfterDispatchElseAnEnumeration) {
    struct Case {
        const char16_t* text;
        int32_t word;
        int32_t record;   // 0 for none
    } cases[] = {
        {u"VT_DISPATCH IFontDisp", 9, 1001},
        {u"VT_DISPATCH ifontdisp", 9, 0},   // interfaces by their exact name
        {u"VT_ARRAY of colours", 0x201D, 1002},
        {u"Colours", 29, 1002},
        {u"VT_PTR to VT_DISPATCH IFontDisp", -1, 0},   // not exactly VT_DISPATCH so far: no enumeration
        {u"VT_ARRAY of Shades", -1, 0},
    };
    for (const Case& c : cases) {
        W record = 1;
        EXPECT_EQ(parse(c.text, &record), c.word) << ascii(c.text);
        if (c.word >= 0) {
            EXPECT_EQ(record ? pock_intat(P(record), 0, -1) : 0, c.record) << ascii(c.text);
        }
        if (record) _relpref(&record);
    }
}

TEST(VtNames, DeclaredStringsAndBytesTakeThePrivateCodesAndBack) {
    struct Case {
        int32_t word, declared, adjusted;
    } cases[] = {
        {0x2011, VTC_BYTE, 0x2109},  // VT_ARRAY of VT_UI1 declared VT_BYTE
        {0x2109, 12, 0x2011},        // and back, whatever is declared
        {8, VTC_ISTR, 266},
        {0x4008, 0x4000 | VTC_ISTR, 0x410A},
        {266, 12, 8},
        {8, 12, 8},                  // a plain string stays one
        {17, 12, 17},
        {3, VTC_BYTE, 3},            // other words are left alone
    };
    for (const Case& c : cases) EXPECT_EQ(vt_adjust(c.word, c.declared), c.adjusted) << c.word;
}

class VtNameLists : public FreshWs {};

// The items of a new nested vector of texts, which is released.
std::vector<std::string> names(W* made) {
    W v0 = A(made);
    std::vector<std::string> r;
    W* v = P(v0);
    for (UW i = 0; i < pocketcount(v); i++) {
        W* item = P(static_cast<W*>(pdata(v))[i]);
        EXPECT_EQ(prank(item), 1u);
        char32_t text[32];
        const UW n = arrtostr32(item, text, 31);
        r.push_back(std::string(text, text + n));
    }
    _relpref(&v0);
    return r;
}

TEST_F(VtNameLists, EachMaskListsItsNamesInTableOrder) {
    EXPECT_EQ(names(vt_namelist(1)),
              (std::vector<std::string>{"VT_BOOL", "VT_BYTE", "VT_I1", "VT_UI1", "VT_UI2", "VT_UI4", "VT_I2",
                                        "VT_I4", "VT_R4", "VT_R8", "VT_BSTR", "VT_CY", "VT_DATE", "VT_VARIANT",
                                        "VT_DECIMAL", "VT_VOID", "VT_DISPATCH", "VT_COLOR", "VT_ISTR"}));
    EXPECT_EQ(names(vt_namelist(2)), (std::vector<std::string>{"", "VT_ARRAY"}));
    EXPECT_EQ(names(vt_namelist(4)), (std::vector<std::string>{"VT_PTR"}));
    EXPECT_EQ(names(vt_namelist(6)), (std::vector<std::string>{"", "VT_PTR", "VT_ARRAY"}));
}

TEST_F(VtNameLists, AConversionErrorNamesTheTypeOnTheStatusWindowThenIsDomainError) {
    const uint32_t keep = optionword;
    const StatusServices services = statussvc;
    optionword |= OW_CONSOLE;   // status lines go to standard error
    statussvc = StatusServices{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(apl_catch([] { cvt_to_error(2); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { cvt_of_error(0x2000 | VTC_STRUCTURE); }), ERR_DOMAIN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot convert argument to type: VT_I2\nCannot convert argument of type: VT_ARRAY of VT_STRUCTURE\n");
    statussvc = services;
    optionword = keep;
}

TEST(HresultNames, TheFirstRowOfAValueGivesItsName) {
    struct Case {
        uint32_t value;
        const char* name;
    } cases[] = {
        {0, "S_OK"},
        {0x80004005, "E_FAIL"},
        {0x80040110, "CLASSFACTORY_E_FIRST"},      // CLASS_E_NOAGGREGATION's value
        {0x80040100, "DRAGDROP_E_FIRST"},          // DRAGDROP_E_NOTREGISTERED's value
        {0x80040111, "CLASS_E_CLASSNOTAVAILABLE"},
        {0x80020009, "DISP_E_EXCEPTION"},
        {0x8002000B, "DISP_E_BADINDEX"},
        {0x80040200, "80040200"},                  // CONNECT_E_NOCONNECTION is not in the table
        {0x80040112, "CLASS_E_NOTLICENSED"},
        {0x8001FFFF, "RPC_E_UNEXPECTED"},
        {1, "1"},
        {0xABCDEF, "ABCDEF"},
    };
    for (const Case& c : cases) EXPECT_STREQ(hresultname(int32_t(c.value)), c.name) << std::hex << c.value;
}

TEST(HresultNames, EveryNameReadsBackItsValueAndEveryValueANameOfIt) {
    for (const HresultName& r : hresult_names) {
        std::u32string name(r.name, r.name + std::char_traits<char>::length(r.name));
        int32_t value = 0;
        ASSERT_TRUE(hresult_byname(name.data(), name.size(), &value)) << r.name;
        EXPECT_EQ(value, r.value) << r.name << ": a name listed twice has one value";
        const char* back = hresultname(r.value);
        std::u32string backname(back, back + std::char_traits<char>::length(back));
        ASSERT_TRUE(hresult_byname(backname.data(), backname.size(), &value)) << back;
        EXPECT_EQ(value, r.value) << r.name << " reads as " << back;
    }
}

class HresultArrays : public FreshWs {};

// The error that ocx_hresult of a new array signals (0 for none), its code in
// *hr; the array is released.
uint32_t named(W* made, int32_t* hr) {
    ProtectedLocal held;
    protpush(&held, A(made));
    const uint32_t en = apl_catch([&] { *hr = ocx_hresult(P(held.pocket)); });
    protdrop(&held);
    return en;
}

TEST_F(HresultArrays, NamesAndNumbersGiveTheirCodes) {
    struct Case {
        const char* what;
        W* (*make)();
        int32_t hr;
    } cases[] = {
        {"a name ignoring case", [] { return mkcstr8("e_fail"); }, HR_E_FAIL},
        {"DISP_E_EXCEPTION", [] { return mkcstr8("DISP_E_EXCEPTION"); }, HR_DISP_E_EXCEPTION},
        {"a negative number", [] { return mkint(-2147467259); }, HR_E_FAIL},
        {"an unsigned number truncated", [] { return mkfloat(2147500037.75); }, HR_E_FAIL},
        {"a one-element vector", [] { W* v = getarray(ET_INT8, 1, 1); pshape(v)[0] = 1; *static_cast<int8_t*>(pdata(v)) = 1; return v; }, 1},
    };
    for (const Case& c : cases) {
        int32_t hr = 12345;
        EXPECT_EQ(named(c.make(), &hr), 0u) << c.what;
        EXPECT_EQ(hr, c.hr) << c.what;
    }
}

TEST_F(HresultArrays, OtherArraysAreRefused) {
    struct Case {
        const char* what;
        W* (*make)();
        uint32_t error;
    } cases[] = {
        {"unknown name", [] { return mkcstr8("E_NOSUCH"); }, ERR_DOMAIN},
        {"empty text", [] { return mkcstr8(""); }, ERR_DOMAIN},
        {"two numbers", [] { W* v = getarray(ET_INT8, 1, 2); pshape(v)[0] = 2; std::memset(pdata(v), 0, 2); return v; }, ERR_LENGTH},
        {"matrix", [] { W* v = getarray(ET_INT8, 2, 0); pshape(v)[0] = pshape(v)[1] = 0; return v; }, ERR_RANK},
        {"beyond 32 bits", [] { return mkfloat(1e300); }, ERR_DOMAIN},
    };
    int32_t hr;
    for (const Case& c : cases) EXPECT_EQ(named(c.make(), &hr), c.error) << c.what;
}

}  // namespace
