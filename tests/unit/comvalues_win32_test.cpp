// COM values read into APL: VARIANTs by their converters, SAFEARRAYs by
// their element readers, BSTR texts, and the error value that LastError of
// an object and of the Root holds.
#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "comfake_win32.h"
#include "appshell/w3task.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "format/utf.h"
#include "memory/eltype.h"
#include "memory/pockutil.h"
#include "ole/v_to_p_win32.h"
#include "ole/vtnames.h"
#include "state/space.h"
#include "sysfns/quadcons.h"
#include "tools/status.h"
#include "runline.h"
#include "wsfixture.h"

namespace {

// ⎕NULL's pocket, which the constant pool keeps.
W* nullpocket() {
    W* p = quadnull();
    W n = A(p);
    _relpref(&n);
    return p;
}

std::string num(double x) {
    char b[40];
    std::snprintf(b, sizeof b, "%.15g", x);
    return b;
}

std::string element(W* p, UW i) {
    const uint32_t t = ptype(p);
    const void* d = pdata(p);
    if (typeinfo[t].flags & TF_CHAR) {
        const uint32_t c = charat(p, i);
        if (c >= 32 && c < 127) return std::string(1, char(c));
        char b[16];
        std::snprintf(b, sizeof b, "U+%04X", c);
        return b;
    }
    if (wholetype(t)) return std::to_string(wholeat(d, t, i));
    if (t == ET_FLOAT) return num(static_cast<const double*>(d)[i]);
    if (t == ET_DECF_BID) {
        _IDEC_flags f = 0;
        return num(bid128_to_binary64(static_cast<const BID_UINT128*>(d)[i], BID_ROUNDING_TO_NEAREST, &f)) + "d";
    }
    return "?";
}

// A value as text: a scalar's element, else the shape, ⍴ and the elements;
// texts quoted; nested items, when not scalars, in parentheses.
std::string describe(W v, W* null) {
    if (!isref(v)) return "code " + std::to_string(v);
    if (P(v) == null) return "⎕NULL";
    W* p = P(v);
    if (!isarray(p)) return "record";
    const UW n = pocketcount(p);
    std::string shape;
    for (uint32_t k = 0; k < prank(p); k++) shape += (k ? " " : "") + std::to_string(pshape(p)[k]);
    if (pkind(p) == PK_NESTED) {
        const W* d = static_cast<const W*>(pdata(p));
        if (n == 0) return shape + "⍴ prototype " + describe(d[0], null);
        std::string r = prank(p) ? shape + "⍴" : "⊂";
        for (UW i = 0; i < n; i++) {
            const bool scalar = !isref(d[i]) || !isarray(P(d[i])) || prank(P(d[i])) == 0;
            r += (i ? " " : "") + (scalar ? describe(d[i], null) : "(" + describe(d[i], null) + ")");
        }
        return r;
    }
    const bool text = typeinfo[ptype(p)].flags & TF_CHAR;
    std::string r;
    for (UW i = 0; i < n; i++) r += (i && !text ? " " : "") + element(p, i);
    if (text) return prank(p) == 1 ? "'" + r + "'" : (prank(p) ? shape + "⍴'" + r + "'" : "⍬⍴'" + r + "'");
    return prank(p) ? shape + "⍴" + r : r;
}
std::string describe(W v) { return describe(v, nullpocket()); }

// The OLE client's stand-in: each interface becomes the number 77 plus the
// locale's low byte; it keeps the reference it takes over.
std::vector<IDispatch*> taken;
// The references the stand-in took go back.
void releasetaken() {
    for (IDispatch* d : taken) d->Release();
    taken.clear();
}
int madeobject(W* slot, IDispatch* disp, const OcxParamDef*, int32_t lcid) {
    taken.push_back(disp);
    vtop_put(slot, mkint(77 + (lcid & 0xFF)));
    return 1;
}

// A fresh workspace; with runs, one that runs lines as the session does.
class ComValues : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        if (runs)
            runline_init();
        else
            wsfresh();
        keephooks = oleclienthooks;
        oleclienthooks = OleClientHooks{};
        slotrelease(&stateentry(SE_IBEAMHOOKS));
        protpush(&out);
    }
    void TearDown() override {
        protdrop(&out);
        slotrelease(&stateentry(SE_IBEAMHOOKS));
        taken.clear();
        oleclienthooks = keephooks;
        if (runs) runline_reset();
        WsFixture::TearDown();
    }
    // Substitute n becomes a new value (its reference moves to the store).
    static void substitute(int n, W* v) {
        ProtectedLocal k;
        protpush(&k, A(v));
        ibeam2041set(n, k.pocket);
        protdrop(&k);
    }
    // v converted into out; 0 or the error.
    uint32_t convert(const VARIANT& v, int32_t lcid = LCID_SYSTEMDEFAULT, int net = 0,
                     const OcxParamDef* param = nullptr) {
        static const VARIANT* at;
        static const OcxParamDef* pd;
        static int32_t l;
        static int nt;
        at = &v;
        pd = param;
        l = lcid;
        nt = net;
        slotrelease(&out.pocket);
        return apl_catch([] { v_to_p(&outslot(), at, pd, l, 1, nt); });
    }
    uint32_t read(SAFEARRAY* sa, int32_t vt) {
        static SAFEARRAY* s;
        static int32_t t;
        s = sa;
        t = vt;
        slotrelease(&out.pocket);
        return apl_catch([] { sa_to_array(&outslot(), s, t, 0); });
    }
    std::string got() { return describe(out.pocket); }
    static W& outslot() { return current->out.pocket; }

    ProtectedLocal out;
    OleClientHooks keephooks;
    bool runs = false;
    static ComValues* current;

public:
    ComValues() { current = this; }
};
ComValues* ComValues::current;

// ---- one VARIANT -----------------------------------------------------------------------------

BSTR bstr(std::u16string s) { return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), UINT(s.size())); }

// Static storage a by-reference VARIANT points at.
int32_t seven = 7;
DECIMAL cents{};
VARIANT inner;

struct VariantCase {
    const char* what;
    VARIANT (*make)();
    const char* expect;
};

// A VARIANT of type t whose every other byte is 0.
VARIANT of(VARTYPE t) {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = t;
    return v;
}

const VariantCase variantcases[] = {
    {"VT_EMPTY without a substitute is the null", [] { return of(VT_EMPTY); }, "⎕NULL"},
    {"VT_NULL", [] { return of(VT_NULL); }, "⎕NULL"},
    {"VT_BOOL true", [] { VARIANT v = of(VT_BOOL); v.boolVal = VARIANT_TRUE; return v; }, "1"},
    {"VT_BOOL holding 1", [] { VARIANT v = of(VT_BOOL); v.boolVal = 1; return v; }, "1"},
    {"VT_BOOL false", [] { VARIANT v = of(VT_BOOL); v.boolVal = 0; return v; }, "0"},
    {"VT_I1 minus one reads unsigned", [] { VARIANT v = of(VT_I1); v.cVal = -1; return v; }, "255"},
    {"VT_UI1", [] { VARIANT v = of(VT_UI1); v.bVal = 200; return v; }, "200"},
    {"VT_BYTE", [] { VARIANT v = of(VTC_BYTE); v.bVal = 129; return v; }, "129"},
    {"VT_I2", [] { VARIANT v = of(VT_I2); v.iVal = -5; return v; }, "-5"},
    {"VT_UI2 65535 reads signed", [] { VARIANT v = of(VT_UI2); v.uiVal = 65535; return v; }, "-1"},
    {"VT_I4", [] { VARIANT v = of(VT_I4); v.lVal = -100000; return v; }, "-100000"},
    {"VT_UI4 4294967295 reads signed", [] { VARIANT v = of(VT_UI4); v.ulVal = 4294967295u; return v; }, "-1"},
    {"VT_INT", [] { VARIANT v = of(VT_INT); v.intVal = 42; return v; }, "42"},
    {"VT_UINT", [] { VARIANT v = of(VT_UINT); v.uintVal = 43; return v; }, "43"},
    {"VT_HANDLE", [] { VARIANT v = of(VTC_HANDLE); v.lVal = 4660; return v; }, "4660"},
    {"VT_COORD", [] { VARIANT v = of(VTC_COORD); v.lVal = -3; return v; }, "-3"},
    {"VT_I8 beyond 32 bits is an exact decimal", [] { VARIANT v = of(VT_I8); v.llVal = -9000000000123LL; return v; },
     "-9000000000123d"},
    {"VT_I8 small", [] { VARIANT v = of(VT_I8); v.llVal = 5; return v; }, "5"},
    {"VT_R4", [] { VARIANT v = of(VT_R4); v.fltVal = 0.5f; return v; }, "0.5"},
    {"VT_R8", [] { VARIANT v = of(VT_R8); v.dblVal = 2.25; return v; }, "2.25"},
    {"VT_CY 15000 is 1.5", [] { VARIANT v = of(VT_CY); v.cyVal.int64 = 15000; return v; }, "1.5d"},
    {"VT_CY negative", [] { VARIANT v = of(VT_CY); v.cyVal.int64 = -1; return v; }, "-0.0001d"},
    {"VT_DECIMAL scale 2 negative",
     [] {
         VARIANT v = of(VT_EMPTY);
         v.decVal.scale = 2;
         v.decVal.sign = 0x80;
         v.decVal.Lo64 = 12345;
         v.vt = VT_DECIMAL;   // the type word overlays the DECIMAL's first bytes
         return v;
     },
     "-123.45d"},
    {"VT_DECIMAL whole is an integer",
     [] {
         VARIANT v = of(VT_EMPTY);
         v.decVal.Lo64 = 7;
         v.vt = VT_DECIMAL;
         return v;
     },
     "7"},
    {"VT_DATE a quarter day", [] { VARIANT v = of(VT_DATE); v.date = 0.25; return v; }, "7⍴1899 12 30 6 0 0 0"},
    {"VT_DATE noon of 2000", [] { VARIANT v = of(VT_DATE); v.date = 36526.5; return v; }, "7⍴2000 1 1 12 0 0 0"},
    {"VT_DATE zero", [] { VARIANT v = of(VT_DATE); v.date = 0; return v; }, "7⍴1899 12 30 0 0 0 0"},
    {"VT_DATE before 1900 keeps its time of day", [] { VARIANT v = of(VT_DATE); v.date = -1.25; return v; },
     "7⍴1899 12 29 6 0 0 0"},
    {"VT_DATE rounding up to midnight is the next day",
     [] { VARIANT v = of(VT_DATE); v.date = 1.9999999; return v; }, "7⍴1900 1 1 0 0 0 0"},
    {"VT_BSTR", [] { VARIANT v = of(VT_BSTR); v.bstrVal = bstr(u"abc"); return v; }, "'abc'"},
    {"VT_BSTR surrogate pair is one character",
     [] { VARIANT v = of(VT_BSTR); v.bstrVal = bstr(u"\xD83D\xDE00"); return v; }, "'U+1F600'"},
    {"VT_BSTR lone high surrogate stays", [] { VARIANT v = of(VT_BSTR); v.bstrVal = bstr(u"a\xD83D"); return v; },
     "'aU+D83D'"},
    {"VT_BSTR empty", [] { VARIANT v = of(VT_BSTR); v.bstrVal = bstr(u""); return v; }, "''"},
    {"VT_BSTR null", [] { VARIANT v = of(VT_BSTR); v.bstrVal = nullptr; return v; }, "''"},
    {"VT_ISTR gives the code units", [] { VARIANT v = of(VTC_ISTR); v.bstrVal = bstr(u"\xD83D\xDE00"); return v; },
     "2⍴55357 56832"},
    {"VT_ISTR empty", [] { VARIANT v = of(VTC_ISTR); v.bstrVal = nullptr; return v; }, "0⍴"},
    {"VT_LPWSTR", [] { VARIANT v = of(VT_LPWSTR); v.byref = const_cast<wchar_t*>(L"hi"); return v; }, "'hi'"},
    {"VT_LPSTR bytes above 127 keep their code points",
     [] { VARIANT v = of(VT_LPSTR); v.byref = const_cast<char*>("\xE9\xFF"); return v; }, "'U+00E9U+00FF'"},
    {"VT_LPSTR null", [] { VARIANT v = of(VT_LPSTR); v.byref = nullptr; return v; }, "''"},
    {"VT_COLOR red green blue", [] { VARIANT v = of(VTC_COLOR); v.lVal = 0x00302010; return v; }, "3⍴16 32 48"},
    {"VT_DISPATCH null is 0", [] { VARIANT v = of(VT_DISPATCH); v.pdispVal = nullptr; return v; }, "0"},
    {"VT_UNKNOWN null is 0", [] { VARIANT v = of(VT_UNKNOWN); v.punkVal = nullptr; return v; }, "0"},
    {"VT_FONT without a font", [] { VARIANT v = of(VTC_FONT); v.pdispVal = nullptr; return v; }, "0⍴"},
    {"by reference VT_I4", [] { VARIANT v = of(VT_BYREF | VT_I4); v.plVal = reinterpret_cast<LONG*>(&seven); return v; },
     "7"},
    {"by reference VT_DECIMAL",
     [] {
         cents.scale = 2;
         cents.Lo64 = 250;
         VARIANT v = of(VT_BYREF | VT_DECIMAL);
         v.pdecVal = &cents;
         return v;
     },
     "2.5d"},
    {"by reference VT_VARIANT",
     [] {
         inner = of(VT_I2);
         inner.iVal = 12;
         VARIANT v = of(VT_BYREF | VT_VARIANT);
         v.pvarVal = &inner;
         return v;
     },
     "12"},
};

// The test's own strings go back; the rest point at static storage.
void clear(VARIANT* v) {
    const VARTYPE b = v->vt & 0xFFF;
    if (!(v->vt & VT_BYREF) && (b == VT_BSTR || b == VTC_ISTR)) SysFreeString(v->bstrVal);
}

class VariantToArray : public ComValues, public testing::WithParamInterface<VariantCase> {};

TEST_P(VariantToArray, ReadsAsItsValue) {
    VARIANT v = GetParam().make();
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(got(), GetParam().expect);
    clear(&v);
}

INSTANTIATE_TEST_SUITE_P(Com, VariantToArray, testing::ValuesIn(variantcases),
                         [](const testing::TestParamInfo<VariantCase>& i) { return casename(i.param.what, i.index); });

TEST_F(ComValues, DecimalsAreExact) {
    VARIANT v = of(VT_EMPTY);
    v.decVal.scale = 2;
    v.decVal.sign = 0x80;
    v.decVal.Lo64 = 12345;
    v.vt = VT_DECIMAL;
    ASSERT_EQ(convert(v), 0u);
    ASSERT_EQ(ptype(P(out.pocket)), uint32_t(ET_DECF_BID));
    _IDEC_flags f = 0;
    BID_UINT128 want = bid128_from_string(const_cast<char*>("-123.45"), BID_ROUNDING_TO_NEAREST, &f);
    EXPECT_TRUE(bid128_quiet_equal(*static_cast<BID_UINT128*>(pdata(P(out.pocket))), want, &f));
    // the high part counts 2^64 times
    v = of(VT_EMPTY);
    v.decVal.Hi32 = 3;
    v.decVal.Lo64 = 5;
    v.vt = VT_DECIMAL;
    ASSERT_EQ(convert(v), 0u);
    char text[64];
    bid128_to_string(text, *static_cast<BID_UINT128*>(pdata(P(out.pocket))), &f);
    EXPECT_STREQ(text, "+55340232221128654853E+0");   // 3 × 2^64 + 5
}

struct BadCase {
    const char* what;
    VARIANT (*make)();
};
VARIANT selfref;
const BadCase badcases[] = {
    {"VT_R8 NaN", [] { VARIANT v = of(VT_R8); v.dblVal = std::numeric_limits<double>::quiet_NaN(); return v; }},
    {"VT_R4 infinity", [] { VARIANT v = of(VT_R4); v.fltVal = std::numeric_limits<float>::infinity(); return v; }},
    {"VT_ERROR without a substitute", [] { VARIANT v = of(VT_ERROR); v.scode = DISP_E_PARAMNOTFOUND; return v; }},
    {"VT_UI8 without a substitute", [] { return of(VT_UI8); }},
    {"VT_PICTURE", [] { return of(VTC_PICTURE); }},
    {"VT_DATE NaN", [] { VARIANT v = of(VT_DATE); v.date = std::numeric_limits<double>::quiet_NaN(); return v; }},
    {"by reference with a null pointer", [] { VARIANT v = of(VT_BYREF | VT_I4); v.plVal = nullptr; return v; }},
    {"by reference VT_VARIANT null", [] { VARIANT v = of(VT_BYREF | VT_VARIANT); v.pvarVal = nullptr; return v; }},
    {"a VT_VARIANT that points at itself",
     [] {
         selfref = of(VT_BYREF | VT_VARIANT);
         selfref.pvarVal = &selfref;
         return selfref;
     }},
    {"by reference SAFEARRAY null pointer", [] { VARIANT v = of(VT_BYREF | VT_ARRAY | VT_I4); v.pparray = nullptr; return v; }},
};

class VariantErrors : public ComValues, public testing::WithParamInterface<BadCase> {};

TEST_P(VariantErrors, AreDomainErrors) {
    VARIANT v = GetParam().make();
    EXPECT_EQ(convert(v), ERR_DOMAIN);
}

INSTANTIATE_TEST_SUITE_P(Com, VariantErrors, testing::ValuesIn(badcases),
                         [](const testing::TestParamInfo<BadCase>& i) { return casename(i.param.what, i.index); });

TEST_F(ComValues, ATypeWithoutAConverterNamesItsTypeOnTheStatusWindow) {
    const uint32_t keep = optionword;
    const StatusServices services = statussvc;
    optionword |= OW_CONSOLE;   // status lines go to standard error
    statussvc = StatusServices{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(convert(of(VT_BYREF | 99)), ERR_DOMAIN);
    EXPECT_EQ(read(nullptr, VT_LPSTR), ERR_DOMAIN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot convert argument of type: VT_PTR to VT_UNSUPPORTED\n"
              "Cannot convert argument of type: VT_ARRAY of VT_LPSTR\n");
    statussvc = services;
    optionword = keep;
}

TEST_F(ComValues, SubstitutesStandForEmptyAndUnsupportedValuesButNotForNaN) {
    substitute(1, mkstr8("none", 4));
    EXPECT_EQ(convert(of(VT_EMPTY)), 0u);
    EXPECT_EQ(got(), "'none'");
    EXPECT_EQ(convert(of(VT_ERROR)), ERR_DOMAIN) << "the first substitute is VT_EMPTY's only";
    substitute(2, mkint(-9));
    EXPECT_EQ(convert(of(VT_ERROR)), 0u);
    EXPECT_EQ(got(), "-9");
    VARIANT nan = of(VT_R8);
    nan.dblVal = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(convert(nan), ERR_DOMAIN) << "the second substitute serves SAFEARRAY elements only";
    ibeam2041set(1, 0);
    EXPECT_EQ(convert(of(VT_EMPTY)), 0u);
    EXPECT_EQ(got(), "⎕NULL");
}

TEST_F(ComValues, AnInterfaceBecomesTheObjectTheClientMakesWithItsOwnReference) {
    oleclienthooks.fromdispatch = madeobject;
    FakeObject obj;
    VARIANT v = of(VT_DISPATCH);
    v.pdispVal = &obj;
    ASSERT_EQ(convert(v, 0x409), 0u);
    EXPECT_EQ(got(), std::to_string(77 + 9));
    EXPECT_EQ(obj.refs, 2) << "the VARIANT keeps its reference, the object took one of its own";
    v.vt = VT_UNKNOWN;
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(obj.refs, 3) << "the IDispatch queried went back";
    ASSERT_EQ(taken.size(), 2u);
    v.vt = VTC_COCLASS;
    ASSERT_EQ(convert(v, LCID_SYSTEMDEFAULT, 1), 0u) << "no .NET bridge matches";
    EXPECT_EQ(obj.refs, 4);
    releasetaken();
    EXPECT_EQ(obj.refs, 1);
}

TEST_F(ComValues, AnInterfaceNoObjectIsMadeForIsDomainErrorAndKeepsItsReferences) {
    FakeObject obj;
    VARIANT v = of(VT_DISPATCH);
    v.pdispVal = &obj;
    EXPECT_EQ(convert(v), ERR_DOMAIN);
    EXPECT_EQ(obj.refs, 1);
    v.vt = VT_UNKNOWN;
    EXPECT_EQ(convert(v), ERR_DOMAIN);
    EXPECT_EQ(obj.refs, 1) << "neither the VARIANT's reference nor the query's is left over or lost";
    obj.dispatch = false;
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(got(), "0") << "an object without IDispatch";
    EXPECT_EQ(obj.refs, 1);
}

// An enumeration record of the type library's stand-in: the number 5, whose values are VT_UI2.
int32_t enumtype(W record) { return pock_intat(P(record), 0, 0) == 5 ? VT_UI2 : -1; }

TEST_F(ComValues, AValueOfAnEnumerationDeclaredReadsAsItsThirtyTwoBits) {
    oleclienthooks.enumtype = enumtype;
    OcxParamDef param{};
    protpush(&param.udt, A(mkint(5)));
    VARIANT v = of(VT_UI2);
    v.uiVal = 65535;
    ASSERT_EQ(convert(v, LCID_SYSTEMDEFAULT, 0, &param), 0u);
    EXPECT_EQ(got(), "65535");
    v.vt = VT_I2;
    ASSERT_EQ(convert(v, LCID_SYSTEMDEFAULT, 0, &param), 0u);
    EXPECT_EQ(got(), "-1") << "another value type than the enumeration's";
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(got(), "-1");
    protdrop(&param.udt);
}

// ---- SAFEARRAYs -------------------------------------------------------------------------------

// A SAFEARRAY of vt with the extents and lower bounds (dimension 1 first)
// whose element buffer is filled from data.
SAFEARRAY* safearray(VARTYPE vt, std::vector<SAFEARRAYBOUND> bounds, const void* data, size_t bytes) {
    SAFEARRAY* sa = SafeArrayCreate(vt, UINT(bounds.size()), bounds.data());
    void* d = nullptr;
    SafeArrayAccessData(sa, &d);
    if (bytes) std::memcpy(d, data, bytes);
    SafeArrayUnaccessData(sa);
    return sa;
}

TEST_F(ComValues, AMatrixReadsWithItsFirstDimensionAsTheFirstAxis) {
    const int16_t memory[] = {1, 4, 2, 5, 3, 6};
    SAFEARRAY* sa = safearray(VT_I2, {{2, 0}, {3, 0}}, memory, sizeof memory);
    ASSERT_EQ(read(sa, VT_I2), 0u);
    EXPECT_EQ(got(), "2 3⍴1 2 3 4 5 6");
    SafeArrayDestroy(sa);
    sa = safearray(VT_I2, {{2, 1}, {3, 1}}, memory, sizeof memory);
    ASSERT_EQ(read(sa, VT_I2), 0u);
    EXPECT_EQ(got(), "2 3⍴1 2 3 4 5 6") << "lower bounds 1 1 are dropped";
    SafeArrayDestroy(sa);
}

TEST_F(ComValues, EveryAxisOfARank3ArrayKeepsItsPlace) {
    int32_t memory[2 * 3 * 4];
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 2; i++) memory[i + 2 * (j + 3 * k)] = i + 10 * j + 100 * k;
    SAFEARRAY* sa = safearray(VT_I4, {{2, 0}, {3, 5}, {4, -2}}, memory, sizeof memory);
    ASSERT_EQ(read(sa, VT_I4), 0u);
    W* a = P(out.pocket);
    ASSERT_EQ(prank(a), 3u);
    EXPECT_EQ(pshape(a)[0], 2u);
    EXPECT_EQ(pshape(a)[1], 3u);
    EXPECT_EQ(pshape(a)[2], 4u);
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 4; k++)
                EXPECT_EQ(pock_intat(a, UW(k + 4 * (j + 3 * i)), -1), i + 10 * j + 100 * k) << i << j << k;
    SafeArrayDestroy(sa);
}

struct SaCase {
    const char* what;
    SAFEARRAY* (*make)();
    VARTYPE vt;
    const char* expect;
    uint32_t eltype;   // of the result
};

template <class T, size_t N>
SAFEARRAY* vectorof(VARTYPE vt, const T (&v)[N]) {
    return safearray(vt, {{ULONG(N), 0}}, v, sizeof v);
}

SAFEARRAY* bstrs(VARTYPE vt, std::vector<const char16_t*> texts) {
    std::vector<BSTR> b;
    for (const char16_t* t : texts) b.push_back(t ? bstr(t) : nullptr);
    return safearray(vt, {{ULONG(b.size()), 0}}, b.data(), b.size() * sizeof(BSTR));
}

const SaCase sacases[] = {
    {"VT_BOOL minus one and zero", [] { const VARIANT_BOOL v[] = {-1, 0}; return vectorof(VT_BOOL, v); }, VT_BOOL,
     "2⍴1 0", ET_INT8},
    {"VT_UI1 are characters", [] { const uint8_t v[] = {'a', 0xE9}; return vectorof(VT_UI1, v); }, VT_UI1,
     "'aU+00E9'", ET_WCHAR8},
    {"VT_I1 are signed", [] { const int8_t v[] = {-1, 5}; return vectorof(VT_I1, v); }, VT_I1, "2⍴-1 5", ET_INT8},
    {"VT_BYTE are unsigned", [] { const uint8_t v[] = {255, 1}; return vectorof(VT_UI1, v); }, VTC_BYTE, "2⍴255 1",
     ET_INT16},
    {"VT_UI2 read signed", [] { const uint16_t v[] = {65535}; return vectorof(VT_UI2, v); }, VT_UI2, "1⍴-1", ET_INT16},
    {"VT_UI4 read signed", [] { const uint32_t v[] = {4294967295u, 3}; return vectorof(VT_UI4, v); }, VT_UI4,
     "2⍴-1 3", ET_INT32},
    {"VT_ERROR codes", [] { const int32_t v[] = {int32_t(DISP_E_PARAMNOTFOUND)}; return vectorof(VT_ERROR, v); },
     VT_ERROR, "1⍴-2147352572", ET_INT32},
    {"VT_R4 widened", [] { const float v[] = {0.5f, -2}; return vectorof(VT_R4, v); }, VT_R4, "2⍴0.5 -2", ET_FLOAT},
    {"VT_R8", [] { const double v[] = {1.25}; return vectorof(VT_R8, v); }, VT_R8, "1⍴1.25", ET_FLOAT},
    {"VT_I8 exact decimals", [] { const int64_t v[] = {-9000000000123LL, 2}; return vectorof(VT_I8, v); }, VT_I8,
     "2⍴-9000000000123d 2d", ET_DECF_BID},
    {"VT_DECIMAL", [] {
         DECIMAL v[1] = {};
         v[0].scale = 1;
         v[0].Lo64 = 15;
         return vectorof(VT_DECIMAL, v);
     }, VT_DECIMAL, "1⍴1.5d", ET_DECF_BID},
    {"VT_CY items simplify", [] { const int64_t v[] = {15000, -10000}; return vectorof(VT_CY, v); }, VT_CY,
     "2⍴1.5d -1d", ET_DECF_BID},
    {"VT_DATE items", [] { const double v[] = {0.25, 36526.5}; return vectorof(VT_DATE, v); }, VT_DATE,
     "2⍴(7⍴1899 12 30 6 0 0 0) (7⍴2000 1 1 12 0 0 0)", ET_NESTED},
    {"VT_BSTR texts", [] { return bstrs(VT_BSTR, {u"ab", u"cde", nullptr}); }, VT_BSTR, "3⍴('ab') ('cde') ('')",
     ET_NESTED},
    {"VT_ISTR code units", [] { return bstrs(VT_BSTR, {u"Hi", u"", nullptr}); }, VTC_ISTR,
     "3⍴(2⍴72 105) (0⍴) (0⍴)", ET_NESTED},
    {"VT_VARIANT text and number",
     [] {
         VARIANT v[2];
         v[0] = of(VT_BSTR);
         v[0].bstrVal = bstr(u"ab");
         v[1] = of(VT_I4);
         v[1].lVal = 5;
         return vectorof(VT_VARIANT, v);
     },
     VT_VARIANT, "2⍴('ab') 5", ET_NESTED},
    {"VT_VARIANT of numbers simplifies",
     [] {
         VARIANT v[2];
         v[0] = of(VT_I4);
         v[0].lVal = 5;
         v[1] = of(VT_R8);
         v[1].dblVal = 0.5;
         return vectorof(VT_VARIANT, v);
     },
     VT_VARIANT, "2⍴5 0.5", ET_FLOAT},
    {"VT_VARIANT holding an array",
     [] {
         const int16_t pair[] = {3, 4};
         VARIANT v[2];
         v[0] = of(VT_ARRAY | VT_I2);
         v[0].parray = vectorof(VT_I2, pair);
         v[1] = of(VT_I2);
         v[1].iVal = 9;
         return vectorof(VT_VARIANT, v);
     },
     VT_VARIANT, "2⍴(2⍴3 4) 9", ET_NESTED},
    {"empty VT_VARIANT", [] { return safearray(VT_VARIANT, {{0, 0}}, nullptr, 0); }, VT_VARIANT, "0⍴ prototype 0⍴",
     ET_NESTED},
    {"no SAFEARRAY at all", [] { return static_cast<SAFEARRAY*>(nullptr); }, VT_I4, "0⍴", ET_INT32},
    {"VT_DISPATCH null elements", [] { const IDispatch* v[] = {nullptr, nullptr}; return vectorof(VT_DISPATCH, v); },
     VT_DISPATCH, "2⍴0 0", ET_BOOL},
};

class SafeArrayToArray : public ComValues, public testing::WithParamInterface<SaCase> {};

TEST_P(SafeArrayToArray, ReadsItsElements) {
    SAFEARRAY* sa = GetParam().make();
    EXPECT_EQ(read(sa, GetParam().vt), 0u);
    EXPECT_EQ(got(), GetParam().expect);
    if (isref(out.pocket)) {
        EXPECT_EQ(ptype(P(out.pocket)), GetParam().eltype);
    }
    if (sa) SafeArrayDestroy(sa);
}

INSTANTIATE_TEST_SUITE_P(Com, SafeArrayToArray, testing::ValuesIn(sacases),
                         [](const testing::TestParamInfo<SaCase>& i) { return casename(i.param.what, i.index); });

TEST_F(ComValues, FloatNaNsTakeTheSecondSubstitute) {
    const double memory[] = {1, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    SAFEARRAY* sa = vectorof(VT_R8, memory);
    EXPECT_EQ(read(sa, VT_R8), ERR_DOMAIN) << "no substitute";
    substitute(2, mkint(2));
    ASSERT_EQ(read(sa, VT_R8), 0u);
    EXPECT_EQ(got(), "3⍴1 2 2");
    substitute(2, quadnull());
    ASSERT_EQ(read(sa, VT_R8), 0u);
    EXPECT_EQ(got(), "3⍴1 ⎕NULL ⎕NULL");
    substitute(2, mkstr8("x", 1));
    ASSERT_EQ(read(sa, VT_R8), 0u);
    EXPECT_EQ(got(), "3⍴1 ('x') ('x')");
    SafeArrayDestroy(sa);
}

TEST_F(ComValues, ASafeArrayInAVariantAndByReference) {
    const int32_t memory[] = {-1, 2};
    SAFEARRAY* sa = vectorof(VT_I4, memory);
    VARIANT v = of(VT_ARRAY | VT_I4);
    v.parray = sa;
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(got(), "2⍴-1 2");
    v.vt = VT_BYREF | VT_ARRAY | VT_I4;
    v.pparray = &sa;
    ASSERT_EQ(convert(v), 0u);
    EXPECT_EQ(got(), "2⍴-1 2");
    SafeArrayDestroy(sa);
}

TEST_F(ComValues, ElementsOfAnotherSizeThanTheTypeNamesAreDomainError) {
    const int32_t memory[] = {1, 2};
    SAFEARRAY* sa = vectorof(VT_I4, memory);
    EXPECT_EQ(read(sa, VT_BSTR), ERR_DOMAIN) << "integers are no string pointers";
    EXPECT_EQ(read(sa, VT_I2), ERR_DOMAIN);
    SafeArrayDestroy(sa);
}

TEST_F(ComValues, MoreDimensionsThanAnArrayHasAxesAreLimitError) {
    std::vector<SAFEARRAYBOUND> bounds(16, SAFEARRAYBOUND{1, 0});
    const int32_t one = 1;
    SAFEARRAY* sa = safearray(VT_I4, bounds, &one, sizeof one);
    EXPECT_EQ(read(sa, VT_I4), ERR_LIMIT);
    SafeArrayDestroy(sa);
    bounds.pop_back();
    sa = safearray(VT_I4, bounds, &one, sizeof one);
    ASSERT_EQ(read(sa, VT_I4), 0u);
    EXPECT_EQ(prank(P(out.pocket)), 15u);
    SafeArrayDestroy(sa);
}

TEST_F(ComValues, InterfaceElementsBecomeObjects) {
    oleclienthooks.fromdispatch = madeobject;
    FakeObject obj;
    IDispatch* v[] = {&obj, nullptr};
    SAFEARRAY* sa = vectorof(VT_I8, v);   // the pointers' bytes, then the type they are read as
    ASSERT_EQ(read(sa, VT_DISPATCH), 0u);
    EXPECT_EQ(got(), "2⍴77 0");
    EXPECT_EQ(obj.refs, 2);
    releasetaken();
    SafeArrayDestroy(sa);
}

class ComValuesRun : public ComValues {
public:
    ComValuesRun() { runs = true; }
};

TEST_F(ComValuesRun, TheSubstitutesAplCodeSetsActInTheConversions) {
    ASSERT_EQ(runquiet(U"'none'(2041⌶)1"), 0u);
    ASSERT_EQ(convert(of(VT_EMPTY)), 0u);
    EXPECT_EQ(got(), "'none'");
    const double memory[] = {std::numeric_limits<double>::quiet_NaN(), 3};
    SAFEARRAY* sa = vectorof(VT_R8, memory);
    EXPECT_EQ(read(sa, VT_R8), ERR_DOMAIN);
    ASSERT_EQ(runquiet(U"0(2041⌶)2"), 0u);
    ASSERT_EQ(read(sa, VT_R8), 0u);
    EXPECT_EQ(got(), "2⍴0 3");
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK) << "a failed float check leaves the array unlocked";
}

TEST_F(ComValuesRun, AnElementThatFailsLeavesTheSafeArrayUnlocked) {
    VARIANT v[2];
    v[0] = of(VT_BSTR);
    v[0].bstrVal = bstr(u"kept");
    v[1] = of(VTC_PICTURE);
    static SAFEARRAY* sa;
    sa = vectorof(VT_VARIANT, v);
    EXPECT_EQ(caughtrun([] { sa_to_array(&outslot(), sa, VT_VARIANT, 0); }), ERR_DOMAIN);
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);
}

// ---- BSTR texts and error values ------------------------------------------------------------

TEST_F(ComValues, BstrTexts) {
    struct Case {
        const char* what;
        std::u16string text;
        bool null;
        const char* expect;
    } cases[] = {
        {"null", u"", true, "''"},
        {"empty", u"", false, "''"},
        {"plain", u"Hello", false, "'Hello'"},
        {"pair joined", u"x\xD83D\xDE00y", false, "'xU+1F600y'"},
        {"low half alone", u"\xDE00", false, "'U+DE00'"},
    };
    for (const Case& c : cases) {
        BSTR b = c.null ? nullptr : bstr(c.text);
        W v = A(ocx_frombstr(b));
        EXPECT_EQ(describe(v), c.expect) << c.what;
        _relpref(&v);
        SysFreeString(b);
    }
}

class ErrorValues : public ComValues {
protected:
    void SetUp() override {
        ComValues::SetUp();
        guitable_init();
        gui_resettable();
        protpush(&obj);
        guiobj_new(&obj.pocket, GC_OLECLIENT, GC_OLECLIENT);
        n = guislot_alloc(&obj.pocket);
    }
    void TearDown() override {
        protdrop(&obj);
        memhooks.reclaim = nullptr;
        nsobjdestroy_hook = nullptr;
        nsguirefs_hook = nullptr;
        ComValues::TearDown();
    }
    std::string lasterror(int32_t k) {
        W v = A(ocx_lasterror(k));
        std::string d = describe(v);
        _relpref(&v);
        return d;
    }
    // The exception a dictionary raises for a key it holds already.
    static EXCEPINFO exception() {
        EXCEPINFO e{};
        e.scode = int32_t(0x800A01C9);
        e.bstrSource = SysAllocString(L"Scripting.Dictionary");
        e.bstrDescription = SysAllocString(L"This key is already associated with an element of this collection");
        e.bstrHelpFile = SysAllocString(L"VBENLR98.CHM");
        e.dwHelpContext = 2000;
        return e;
    }
    static void freeexception(EXCEPINFO* e) {
        SysFreeString(e->bstrSource);
        SysFreeString(e->bstrDescription);
        SysFreeString(e->bstrHelpFile);
    }
    ProtectedLocal obj;
    int32_t n = 0;
};

constexpr const char* NOERROR_VALUE = "7⍴('S_OK') ('') ('') 0 0 0 ('')";

TEST_F(ErrorValues, AnExceptionGivesItsSevenItems) {
    EXCEPINFO e = exception();
    OcxErrDesc d;
    W v = A(ocx_errvalue(n, DISP_E_EXCEPTION, &e, &d));
    EXPECT_EQ(describe(v),
              "7⍴('DISP_E_EXCEPTION') ('This key is already associated with an element of this collection') "
              "('VBENLR98.CHM') 2000 -2146827831 0 ('Scripting.Dictionary')");
    _relpref(&v);
    EXPECT_EQ(d.en, ERR_DOMAIN);
    EXPECT_EQ(d.msgno, 574);
    EXPECT_EQ(std::u16string(d.text), u"DISP_E_EXCEPTION (800A01C9): Scripting.Dictionary: This key is already "
                                      u"associated with an element of this collection");
    // another HRESULT leaves the EXCEPINFO out
    v = A(ocx_errvalue(n, E_FAIL, &e, &d));
    EXPECT_EQ(describe(v), "7⍴('E_FAIL') ('') ('') 0 0 0 ('')");
    _relpref(&v);
    EXPECT_EQ(std::u16string(d.text), u"Error: E_FAIL.");
    static OcxErrDesc raised;
    raised = d;
    EXPECT_EQ(apl_catch([] { ocx_raise(&raised); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, 574);
    freeexception(&e);
}

TEST_F(ErrorValues, TheRaisedTextIsCutAt252Characters) {
    struct Case {
        size_t description;   // "DISP_E_EXCEPTION: " takes 18
        const char16_t* tail;
    } cases[] = {{233, u"x"}, {234, u"x..."}, {300, u"x..."}};
    for (const Case& c : cases) {
        EXCEPINFO e{};
        std::u16string text(c.description, u'x');
        e.bstrDescription = bstr(text);
        OcxErrDesc d;
        W v = A(ocx_errvalue(n, DISP_E_EXCEPTION, &e, &d));
        _relpref(&v);
        const std::u16string made = d.text;
        EXPECT_EQ(made.size(), c.description >= 234 ? 255 : 18 + c.description);
        EXPECT_EQ(made.substr(made.size() - std::char_traits<char16_t>::length(c.tail)), c.tail) << c.description;
        SysFreeString(e.bstrDescription);
    }
}

TEST_F(ErrorValues, AnObjectThatNeverFailedHasNoError) {
    EXPECT_EQ(lasterror(n), NOERROR_VALUE);
    EXPECT_EQ(lasterror(1), NOERROR_VALUE);
    EXPECT_EQ(lasterror(999), NOERROR_VALUE) << "no such object";
}

TEST_F(ErrorValues, AFailureIsStoredOnTheObjectAndOnTheRoot) {
    EXCEPINFO e = exception();
    OcxErrDesc d;
    ocx_seterror(n, DISP_E_EXCEPTION, &e, &d);
    freeexception(&e);
    const std::string stored = lasterror(n);
    EXPECT_EQ(stored.rfind("7⍴('DISP_E_EXCEPTION')", 0), 0u) << stored;
    EXPECT_EQ(lasterror(1), stored);
    W a = A(ocx_lasterror(n)), b = A(ocx_lasterror(1));
    EXPECT_EQ(a, b) << "one value, held twice";
    _relpref(&a);
    _relpref(&b);
    // the Root's own failure leaves the object's
    ocx_seterror(1, E_NOINTERFACE, nullptr, nullptr);
    EXPECT_EQ(lasterror(1).rfind("7⍴('E_NOINTERFACE')", 0), 0u) << lasterror(1);
    EXPECT_EQ(lasterror(n), stored);
    // reset, then set from a value
    ocx_setlasterror(n, nullptr);
    EXPECT_EQ(lasterror(n), NOERROR_VALUE);
    ProtectedLocal value;
    protpush(&value, A(mkstr8("mine", 4)));
    ocx_setlasterror(n, &value.pocket);
    EXPECT_EQ(value.pocket, W(0)) << "its reference moved into the store";
    protdrop(&value);
    EXPECT_EQ(lasterror(n), "'mine'");
    ocx_setlasterror(n, nullptr);
    ocx_setlasterror(1, nullptr);
}

TEST_F(ErrorValues, TheLocaleIsTheRecordsOrTheSystemDefault) {
    EXPECT_EQ(ocx_locale(n), LCID_SYSTEMDEFAULT);
    EXPECT_EQ(ocx_locale(1), LCID_SYSTEMDEFAULT) << "the Root keeps none";
    ICreateTypeLib2* make = nullptr;
    ASSERT_EQ(CreateTypeLib2(SYS_WIN64, L"quorel_locale.tlb", &make), S_OK);
    make->SetLcid(0x409);
    ITypeLib* lib = nullptr;
    ASSERT_EQ(make->QueryInterface(IID_ITypeLib, reinterpret_cast<void**>(&lib)), S_OK);
    ocx_setlocale(n, lib);
    EXPECT_EQ(ocx_locale(n), 0x409);
    ocx_setlocale(1, lib);
    EXPECT_EQ(ocx_locale(1), LCID_SYSTEMDEFAULT);
    lib->Release();
    make->Release();
}

}   // namespace
