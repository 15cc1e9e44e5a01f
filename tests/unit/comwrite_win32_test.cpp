// APL values written for COM under Wine: VARIANTs of each requested type
// with the Status window's line of a refused value, SAFEARRAYs in their
// first-dimension-fastest order, BSTRs, the EXCEPINFO of an error value set
// by APL code, and the interface pointers that come back from APL.
#include <windows.h>
#include <oaidl.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "comfake_win32.h"
#include "appshell/w3task.h"
#include "guiwinfixture.h"
#include "ole/bstr_win32.h"
#include "ole/p_to_v_win32.h"
#include "ole/sawrite_win32.h"
#include "ole/v_to_p_win32.h"
#include "ole/vtnames.h"
#include "reslib_win32.h"
#include "state/spacefns.h"
#include "structural/match.h"
#include "sysfns/quadcons.h"
#include "tools/dock_win32.h"
#include "tools/status.h"
#include "tools/statuswin_win32.h"

namespace {

std::string errname(uint32_t en) {
    switch (en) {
    case ERR_DOMAIN: return "DOMAIN ERROR";
    case ERR_LENGTH: return "LENGTH ERROR";
    case ERR_RANK: return "RANK ERROR";
    case ERR_LIMIT: return "LIMIT ERROR";
    case ERR_NONCE: return "NONCE ERROR";
    default: return "ERROR " + std::to_string(en);
    }
}

std::string narrow(const wchar_t* s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; i++) {
        if (s[i] >= 32 && s[i] < 127) {
            r += char(s[i]);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%04X>", unsigned(s[i]));
            r += hex;
        }
    }
    return r;
}

std::string number(double x) {
    char t[32];
    std::snprintf(t, sizeof t, "%.10g", x);
    return t;
}

std::string describe(VARTYPE vt, const void* at);

// "VT_ARRAY of VT_I2 {2,0}{3,0}: 1 4 2 5 3 6", its elements in memory order.
std::string describearray(SAFEARRAY* sa, VARTYPE vt) {
    if (!sa) return "null array";
    std::string r = "VT_ARRAY of ";
    const char16_t* name = vt_text(vt);
    while (*name) r += char(*name++);
    r += " ";
    ULONG count = 1;
    for (UINT d = 1; d <= SafeArrayGetDim(sa); d++) {
        LONG lo = 0, hi = 0;
        SafeArrayGetLBound(sa, d, &lo);
        SafeArrayGetUBound(sa, d, &hi);
        r += "{" + std::to_string(hi - lo + 1) + "," + std::to_string(lo) + "}";
        count *= ULONG(hi - lo + 1);
    }
    r += ":";
    void* data = nullptr;
    SafeArrayAccessData(sa, &data);
    for (ULONG i = 0; i < count; i++) {
        const char* at = static_cast<const char*>(data) + i * SafeArrayGetElemsize(sa);
        if (vt == VT_VARIANT) {
            const VARIANT* v = reinterpret_cast<const VARIANT*>(at);
            r += " (" + describe(v->vt, &v->lVal) + ")";
        } else {
            std::string e = describe(vt, at);
            r += " " + e.substr(e.find(' ') + 1);
        }
    }
    SafeArrayUnaccessData(sa);
    return r;
}

// A VARIANT's type and value as text: "VT_I4 42", "VT_BSTR abc".
std::string describe(VARTYPE vt, const void* at) {
    if (vt & VT_ARRAY) return describearray(*static_cast<SAFEARRAY* const*>(at), vt & 0xFFF);
    switch (vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2 " + std::to_string(*static_cast<const int16_t*>(at));
    case VT_I4: return "VT_I4 " + std::to_string(*static_cast<const int32_t*>(at));
    case VT_INT: return "VT_INT " + std::to_string(*static_cast<const int32_t*>(at));
    case VT_UI4: return "VT_UI4 " + std::to_string(*static_cast<const uint32_t*>(at));
    case VT_I1: return "VT_I1 " + std::to_string(*static_cast<const int8_t*>(at));
    case VT_UI1: return "VT_UI1 " + std::to_string(*static_cast<const uint8_t*>(at));
    case VT_UI2: return "VT_UI2 " + std::to_string(*static_cast<const uint16_t*>(at));
    case VT_I8: return "VT_I8 " + std::to_string(*static_cast<const int64_t*>(at));
    case VT_BOOL: return "VT_BOOL " + std::to_string(*static_cast<const int16_t*>(at));
    case VT_R4: return "VT_R4 " + number(*static_cast<const float*>(at));
    case VT_R8: return "VT_R8 " + number(*static_cast<const double*>(at));
    case VT_DATE: return "VT_DATE " + number(*static_cast<const double*>(at));
    case VT_CY: return "VT_CY " + std::to_string(static_cast<const CY*>(at)->int64);
    case VT_BSTR: case VT_LPWSTR: {
        BSTR s = *static_cast<const BSTR*>(at);
        return std::string(vt == VT_BSTR ? "VT_BSTR " : "VT_LPWSTR ") + narrow(s, SysStringLen(s));
    }
    case VT_LPSTR: return std::string("VT_LPSTR ") + *static_cast<char* const*>(at);
    case VT_DISPATCH: case VT_UNKNOWN:
        return std::string(vt == VT_DISPATCH ? "VT_DISPATCH " : "VT_UNKNOWN ") +
               (*static_cast<void* const*>(at) ? "set" : "null");
    default: return "type " + std::to_string(vt);
    }
}

// A DECIMAL's sign, digits and scale.
std::string describedecimal(const DECIMAL& d) {
    return std::string(d.sign ? "-" : "") + std::to_string(d.Lo64) + " scale " + std::to_string(d.scale) +
           (d.Hi32 ? " high " + std::to_string(d.Hi32) : "");
}

std::wstring textof(HWND w) {
    std::wstring t(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    t.resize(size_t(GetWindowTextW(w, t.data(), int(t.size()))));
    return t;
}

}  // namespace

// A workspace that runs lines, with the Status window open to read what a
// refused conversion writes there.
class ComWrite : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        spacefns_init();
        keepsvc = statussvc;
        keepoptions = optionword;
        optionword &= ~OW_CONSOLE;
        autowas = status_setautoshow(false);
        keeplib = reslibrary;
        reslibrary = reslib_built();
        statuswin_install();
        dock_definepanes();
        dock_show(nullptr, PANE_STATUS, nullptr);
        ASSERT_NE(statuswindow, nullptr);
    }
    void TearDown() override {
        if (statuswindow) SendMessageW(statuswindow, WM_COMMAND, 2, 0);
        status_setautoshow(autowas);
        reslibrary = keeplib;
        statussvc = keepsvc;
        optionword = keepoptions;
        oleobjects = OleObjectHooks{};
        GuiWindowFixture::TearDown();
    }

    // The Status window's text.
    static std::wstring statustext() { return statuswindow ? textof(GetDlgItem(statuswindow, 100)) : L""; }
    // Its last line.
    static std::string lastline() {
        std::wstring t = statustext();
        while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
        const size_t at = t.rfind(L'\n');
        const std::wstring line = at == std::wstring::npos ? t : t.substr(at + 1);
        return narrow(line.data(), line.size());
    }

    // V's value with one more reference into held.
    static void holdvalue(ProtectedLocal* held) {
        const char16_t name = u'V';
        W* node = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr);
        protpush(held, addref(&node[SYM_VALUE]));
    }

    // The value of expr converted with the requested type word: the VARIANT
    // described, or the error with the line it wrote on the Status window.
    // Whatever it made is freed, and the workspace must be as before.
    std::string convert(const std::u32string& expr, int32_t word) {
        if (runquiet((U"V←" + expr).c_str())) return "the expression fails";
        ProtectedLocal held;
        holdvalue(&held);
        const double room = wsavail();
        const std::wstring before = statustext();
        VARIANT v;
        v.vt = VARTYPE(word);
        const uint32_t en = caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); });
        std::string r;
        if (en) {
            r = errname(en);
            if (statustext() != before) r += ": " + lastline();
            EXPECT_EQ(v.vt, VARTYPE(word)) << "a refused value leaves the requested type word";
        } else {
            r = v.vt & VT_BYREF ? describe(v.vt & ~VT_BYREF, v.byref) : describe(v.vt, &v.lVal);
            variant_free(&v, true);
        }
        protdrop(&held);
        EXPECT_EQ(wsavail(), room) << "no pocket left behind";
        EXPECT_EQ(wscheckguarded(), 0);
        return r;
    }

    StatusServices keepsvc{};
    uint32_t keepoptions = 0;
    bool autowas = false;
    HMODULE keeplib = nullptr;
};

namespace {

struct Conversion {
    const char* what;
    const char32_t* expr;
    int32_t word;
    const char* made;
};

const Conversion conversions[] = {
    // the type chosen for VT_VARIANT
    {"a small integer as a variant", U"42", VT_VARIANT, "VT_I4 42"},
    {"a float as a variant", U"3.5", VT_VARIANT, "VT_R8 3.5"},
    {"a text as a variant", U"'abc'", VT_VARIANT, "VT_BSTR abc"},
    {"a character scalar as a variant", U"'a'", VT_VARIANT, "VT_BSTR a"},
    {"null as a variant", U"⎕NULL", VT_VARIANT, "VT_NULL"},
    {"a numeric vector as a variant", U"1 2 3", VT_VARIANT, "VT_ARRAY of VT_I2 {3,0}: 1 2 3"},
    {"a namespace of no object as a variant", U"⎕NS ''", VT_VARIANT, "VT_DISPATCH null"},
    {"a large whole number as a variant", U"2*40", VT_VARIANT, "VT_R8 1.099511628e+12"},
    {"a complex scalar as a variant", U"1J2", VT_VARIANT, "DOMAIN ERROR: Cannot convert argument to type: VT_VARIANT"},
    // the integer rule
    {"a float truncated", U"3.7", VT_I4, "VT_I4 3"},
    {"a negative float truncated", U"¯3.7", VT_I4, "VT_I4 -3"},
    {"a nested scalar", U"⊂1 2", VT_I4, "VT_I4 0"},
    {"a character as its code", U"'A'", VT_I4, "VT_I4 65"},
    {"two numbers for one", U"1 2", VT_I4, "LENGTH ERROR"},
    {"a 2-byte integer beyond its range", U"40000", VT_I2, "DOMAIN ERROR: Cannot convert argument to type: VT_I2"},
    {"a byte at its top", U"255", VT_UI1, "VT_UI1 255"},
    {"a byte beyond its range", U"256", VT_UI1, "DOMAIN ERROR: Cannot convert argument to type: VT_UI1"},
    {"the system's byte type", U"200", VTC_BYTE, "VT_UI1 200"},
    {"a signed byte", U"¯128", VT_I1, "VT_I1 -128"},
    {"an unsigned 2-byte integer", U"65535", VT_UI2, "VT_UI2 65535"},
    {"an unsigned 4-byte integer in its upper half", U"4294967295", VT_UI4, "VT_UI4 4294967295"},
    {"a signed 4-byte integer beyond its range", U"4294967295", VT_I4, "VT_I4 -2147483648"},
    {"a by-reference integer refused names the pointer", U"40000", VTF_BYREF | VT_I2,
     "DOMAIN ERROR: Cannot convert argument to type: VT_PTR to VT_I2"},
    {"a coordinate", U"5", VTC_COORD, "VT_I4 5"},
    {"a handle", U"9", VTC_HANDLE, "VT_I4 9"},
    // booleans and null
    {"true", U"1", VT_BOOL, "VT_BOOL -1"},
    {"false", U"0", VT_BOOL, "VT_BOOL 0"},
    {"a boolean of 2", U"2", VT_BOOL, "DOMAIN ERROR: Cannot convert argument to type: VT_BOOL"},
    {"null of an empty vector", U"⍬", VT_NULL, "VT_NULL"},
    {"null of an empty text", U"''", VT_NULL, "VT_NULL"},
    {"null of a number", U"0", VT_NULL, "DOMAIN ERROR: Cannot convert argument to type: VT_NULL"},
    // floats
    {"a 32-bit float", U"0.5", VT_R4, "VT_R4 0.5"},
    {"a character as a float", U"'a'", VT_R8, "DOMAIN ERROR"},
    {"a float read through its enclosure", U"⊂,2.5", VT_R8, "VT_R8 2.5"},
    // dates
    {"the first day", U"1899 12 30 0 0 0 0", VT_DATE, "VT_DATE 0"},
    {"noon of 2000", U"2000 1 1 12 0 0 0", VT_DATE, "VT_DATE 36526.5"},
    {"a thirteenth month", U"2000 13 1 0 0 0 0", VT_DATE, "DOMAIN ERROR: Cannot convert argument to type: VT_DATE"},
    {"a date of six numbers", U"2000 1 1 0 0 0", VT_DATE, "LENGTH ERROR"},
    {"a date as a matrix", U"1 7⍴2000 1 1 0 0 0 0", VT_DATE, "RANK ERROR"},
    {"the last day before 1600", U"1599 12 31 0 0 0 0", VT_DATE, "VT_DATE -109571"},
    {"a day before that", U"1599 12 30 0 0 0 0", VT_DATE, "DOMAIN ERROR: Cannot convert argument to type: VT_DATE"},
    // currency and 64-bit integers
    {"a currency", U"1.5", VT_CY, "VT_CY 15000"},
    {"a currency from its halves", U"0 15000", VT_CY, "VT_CY 15000"},
    {"a negative currency from its halves", U"¯1 4294967295", VT_CY, "VT_CY -1"},
    {"a currency of text", U"'x'", VT_CY, "DOMAIN ERROR: Cannot convert argument to type: VT_CY"},
    {"a currency of three numbers", U"1 2 3", VT_CY, "DOMAIN ERROR: Cannot convert argument to type: VT_CY"},
    {"a 64-bit integer", U"2*40", VT_I8, "VT_I8 1099511627776"},
    {"a 64-bit integer truncated", U"¯7.9", VT_I8, "VT_I8 -7"},
    // texts
    {"codes as a string", U"72 105", VT_BSTR, "VT_BSTR Hi"},
    {"booleans as a string", U"1 0 1", VT_BSTR, "DOMAIN ERROR"},
    {"a negative code", U"¯1 65", VT_BSTR, "DOMAIN ERROR"},
    {"a code beyond 16 bits", U"65536", VT_BSTR, "DOMAIN ERROR"},
    {"a string of a namespace", U"⎕NS ''", VT_BSTR, "DOMAIN ERROR"},
    {"a character past the first plane as a surrogate pair", U"'a',⎕UCS 120572", VT_BSTR,
     "VT_BSTR a<D835><DEFC>"},
    {"a character matrix in ravel order", U"2 2⍴'abcd'", VT_BSTR, "VT_BSTR abcd"},
    {"a text of rank 3", U"1 1 2⍴'ab'", VT_BSTR, "RANK ERROR"},
    {"a nested text", U"'ab' 'c'", VT_BSTR, "DOMAIN ERROR"},
    {"the system's code-vector string", U"'ab'", VTC_ISTR, "VT_BSTR ab"},
    {"a wide string", U"'ab'", VT_LPWSTR, "VT_LPWSTR ab"},
    {"a narrow string", U"'ab'", VT_LPSTR, "VT_LPSTR ab"},
    {"a narrow string of numbers", U"1 2", VT_LPSTR, "DOMAIN ERROR: Cannot convert argument to type: VT_LPSTR"},
    // objects
    {"a null interface", U"0", VT_DISPATCH, "VT_DISPATCH null"},
    {"a small number as an interface", U"100", VT_DISPATCH, "DOMAIN ERROR: Cannot convert argument to type: VT_DISPATCH"},
    {"a number never handed out as an interface", U"1000", VT_DISPATCH,
     "DOMAIN ERROR: Cannot convert argument to type: VT_DISPATCH"},
    {"a namespace of no object", U"⎕NS ''", VT_DISPATCH, "VT_DISPATCH null"},
    {"a nested value as an interface", U"1 2 (3 4)", VT_DISPATCH, "VT_DISPATCH null"},
    {"the name of no object", U"'NoSuchObject'", VT_DISPATCH,
     "DOMAIN ERROR: Cannot convert argument to type: VT_DISPATCH"},
    {"a null unknown interface", U"0", VT_UNKNOWN, "VT_UNKNOWN null"},
    {"a coclass", U"0", VTC_COCLASS, "VT_DISPATCH null"},
    {"a picture with no picture maker", U"'Pic'", VTC_PICTURE, "DOMAIN ERROR: Cannot convert argument to type: VT_PICTURE"},
    {"a font with no font maker", U"'Arial'", VTC_FONT, "DOMAIN ERROR: Cannot convert argument to type: VT_FONT"},
    // colours and enumerations
    {"a colour of three components", U"255 0 0", VTC_COLOR, "VT_I4 255"},
    {"a system colour", U"¯6", VTC_COLOR, "VT_I4 -2147483643"},
    {"a number for an enumeration", U"3.5", VT_USERDEFINED, "VT_R8 3.5"},
    {"a name for an enumeration that has none", U"'Red'", VT_USERDEFINED,
     "DOMAIN ERROR: Cannot convert argument to type: VT_I4"},
    // types with no conversion
    {"a structure", U"1", VTC_STRUCTURE, "DOMAIN ERROR: Cannot convert argument to type: VT_STRUCTURE"},
    {"an unsupported type", U"1", VTC_UNSUPPORTED, "DOMAIN ERROR: Cannot convert argument to type: VT_UNSUPPORTED"},
    {"an error code", U"1", VT_ERROR, "DOMAIN ERROR"},
    {"an unsigned 64-bit integer", U"1", VT_UI8, "DOMAIN ERROR"},
    {"a void", U"1", VT_VOID, "DOMAIN ERROR"},
    // SAFEARRAYs
    {"a matrix with its first axis fastest", U"2 3⍴⍳6", VT_VARIANT, "VT_ARRAY of VT_I2 {2,0}{3,0}: 1 4 2 5 3 6"},
    {"an array of rank 3 with its first axis fastest", U"2 3 4⍴⍳24", VT_VARIANT,
     "VT_ARRAY of VT_I2 {2,0}{3,0}{4,0}: 1 13 5 17 9 21 2 14 6 18 10 22 3 15 7 19 11 23 4 16 8 20 12 24"},
    {"texts as strings", U"'ab' 'cde'", VT_VARIANT, "VT_ARRAY of VT_BSTR {2,0}: ab cde"},
    {"a text and a number as variants", U"'ab' 5", VT_VARIANT,
     "VT_ARRAY of VT_VARIANT {2,0}: (VT_BSTR ab) (VT_I4 5)"},
    {"a nested matrix", U"2 2⍴'ab' (1 2) 'c' 3", VT_VARIANT,
     "VT_ARRAY of VT_VARIANT {2,0}{2,0}: (VT_BSTR ab) (VT_BSTR c) (VT_ARRAY of VT_I2 {2,0}: 1 2) (VT_I4 3)"},
    {"a character matrix as bytes", U"2 2⍴'abcd'", VT_VARIANT, "VT_ARRAY of VT_UI1 {2,0}{2,0}: 97 99 98 100"},
    {"a wide character matrix", U"2 2⍴'αβγδ'", VT_VARIANT, "LIMIT ERROR"},
    {"floats", U"1.5 2.5", VT_VARIANT, "VT_ARRAY of VT_R8 {2,0}: 1.5 2.5"},
    {"an empty vector", U"⍬", VT_VARIANT, "VT_ARRAY of VT_I2 {0,0}:"},
    {"an empty vector of texts", U"0⍴⊂''", VT_VARIANT, "VT_ARRAY of VT_BSTR {0,0}:"},
    {"integers as 4-byte integers", U"¯1 2", VTF_ARRAY | VT_I4, "VT_ARRAY of VT_I4 {2,0}: -1 2"},
    {"a negative byte", U"¯1", VTF_ARRAY | VT_UI1, "DOMAIN ERROR"},
    {"booleans as bytes", U"1 0 1", VTF_ARRAY | VT_UI1, "VT_ARRAY of VT_UI1 {3,0}: 1 0 1"},
    {"signed bytes", U"¯1 5", VTF_ARRAY | VT_I1, "VT_ARRAY of VT_I1 {2,0}: -1 5"},
    {"a 2-byte element beyond its range", U"1 40000", VTF_ARRAY | VT_I2, "DOMAIN ERROR"},
    {"a half as a 32-bit float", U"0.5", VTF_ARRAY | VT_R4, "VT_ARRAY of VT_R4 {1,0}: 0.5"},
    {"a tenth as a 32-bit float", U"0.1", VTF_ARRAY | VT_R4, "DOMAIN ERROR"},
    {"booleans", U"0 1", VTF_ARRAY | VT_BOOL, "VT_ARRAY of VT_BOOL {2,0}: 0 -1"},
    {"a boolean of 2", U"0 2", VTF_ARRAY | VT_BOOL, "DOMAIN ERROR"},
    {"a simple text as strings", U"'ab'", VTF_ARRAY | VT_BSTR, "DOMAIN ERROR"},
    {"a text as variants gives a string for each character", U"'ab'", VTF_ARRAY | VT_VARIANT,
     "VT_ARRAY of VT_VARIANT {2,0}: (VT_BSTR a) (VT_BSTR b)"},
    {"booleans as variants", U"1 0", VTF_ARRAY | VT_VARIANT, "VT_ARRAY of VT_VARIANT {2,0}: (VT_BOOL -1) (VT_BOOL 0)"},
    {"complex numbers as variants", U"1J2 3", VTF_ARRAY | VT_VARIANT,
     "DOMAIN ERROR: Cannot convert argument to type: VT_ARRAY of VT_VARIANT"},
    {"dates", U"⊂1899 12 30 0 0 0 0", VTF_ARRAY | VT_DATE, "VT_ARRAY of VT_DATE {1,0}: 0"},
    {"a refused date among dates", U"(1899 12 30 0 0 0 0)(2000 13 1 0 0 0 0)", VTF_ARRAY | VT_DATE,
     "DOMAIN ERROR: Cannot convert argument to type: VT_DATE"},
    {"dates not nested", U"1 2", VTF_ARRAY | VT_DATE, "DOMAIN ERROR"},
    {"currencies", U"1.5 2", VTF_ARRAY | VT_CY, "VT_ARRAY of VT_CY {2,0}: 15000 20000"},
    {"64-bit integers", U"3 ¯4", VTF_ARRAY | VT_I8, "VT_ARRAY of VT_I8 {2,0}: 3 -4"},
    {"strings of code units", U"(72 105) 'ab'", VTF_ARRAY | VTC_ISTR, "VT_ARRAY of VT_BSTR {2,0}: Hi ab"},
    {"a by-reference array", U"1 2", VTF_BYREF | VTF_ARRAY | VT_I4, "VT_ARRAY of VT_I4 {2,0}: 1 2"},
};

class Conversions : public ComWrite, public testing::WithParamInterface<Conversion> {};

TEST_P(Conversions, MakeTheirVariantOrTheirError) {
    const Conversion& c = GetParam();
    EXPECT_EQ(convert(c.expr, c.word), c.made) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ComWrite, Conversions, testing::ValuesIn(conversions),
                         [](const testing::TestParamInfo<Conversion>& i) { return casename(i.param.what, i.index); });

}  // namespace

TEST_F(ComWrite, ADecimalBecomesADecimalWithItsScaleAndSign) {
    // a decimal scalar made here: ⎕FR's decimals are the arithmetic's
    ProtectedLocal held;
    W* d = getarray(ET_DECF_BID, 0, 1);
    char text[] = "-123.45";
    *static_cast<BID_UINT128*>(pdata(d)) = bid128_from_string(text, BID_ROUNDING_TO_NEAREST, decstatus());
    protpush(&held, A(d));
    VARIANT v;
    v.vt = VT_VARIANT;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(v.vt, VT_DECIMAL);
    EXPECT_EQ(describedecimal(v.decVal), "-12345 scale 2");
    v.vt = VT_DECIMAL;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(describedecimal(v.decVal), "-12345 scale 2");
    protdrop(&held);
    // in an array: DECIMAL VARIANTs, or the DECIMALs themselves
    W* two = getarray(ET_DECF_BID, 1, 2);
    char seven[] = "7";
    static_cast<BID_UINT128*>(pdata(two))[0] = bid128_from_string(text, BID_ROUNDING_TO_NEAREST, decstatus());
    static_cast<BID_UINT128*>(pdata(two))[1] = bid128_from_string(seven, BID_ROUNDING_TO_NEAREST, decstatus());
    protpush(&held, A(two));
    for (VARTYPE asked : {VARTYPE(VT_VARIANT), VARTYPE(VT_ARRAY | VT_DECIMAL)}) {
        v.vt = asked;
        ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
        ASSERT_EQ(v.vt, asked == VT_VARIANT ? VT_ARRAY | VT_VARIANT : VT_ARRAY | VT_DECIMAL);
        void* data = nullptr;
        SafeArrayAccessData(v.parray, &data);
        for (int i = 0; i < 2; i++) {
            const DECIMAL& e = asked == VT_VARIANT ? static_cast<VARIANT*>(data)[i].decVal : static_cast<DECIMAL*>(data)[i];
            if (asked == VT_VARIANT) EXPECT_EQ(static_cast<VARIANT*>(data)[i].vt, VT_DECIMAL);
            EXPECT_EQ(describedecimal(e), i ? "7 scale 0" : "-12345 scale 2");
        }
        SafeArrayUnaccessData(v.parray);
        variant_free(&v, true);
    }
    protdrop(&held);
}

TEST_F(ComWrite, AByReferenceRequestPointsIntoTheBufferUntilTheNextConversion) {
    run(U"V←7");
    ProtectedLocal held;
    holdvalue(&held);
    VARIANT v;
    v.vt = VT_BYREF | VT_I4;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(v.vt, VT_BYREF | VT_I4);
    ASSERT_EQ(v.plVal, &pv_buffer.lVal);
    EXPECT_EQ(*v.plVal, 7);
    // a DECIMAL takes the whole buffer
    v.vt = VT_BYREF | VT_DECIMAL;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(v.vt, VT_BYREF | VT_DECIMAL);
    EXPECT_EQ(static_cast<void*>(v.pdecVal), static_cast<void*>(&pv_buffer));
    EXPECT_EQ(describedecimal(*v.pdecVal), "7 scale 0");
    // a string pointed at is the buffer's, and freed through the pointer
    v.vt = VT_BYREF | VT_BSTR;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(v.pbstrVal, &pv_buffer.bstrVal);
    EXPECT_EQ(SysStringLen(*v.pbstrVal), 1u);
    variant_free(&v, true);
    EXPECT_EQ(pv_buffer.bstrVal, nullptr);
    protdrop(&held);
}

TEST_F(ComWrite, AScalarConversionAllocatesNothing) {
    struct Case {
        const char32_t* expr;
        int32_t word;
    } cases[] = {{U"42", VT_VARIANT}, {U"3.5", VT_VARIANT}, {U"42", VT_I4}, {U"2000 1 1 0 0 0 0", VT_DATE},
                 {U"1", VT_BOOL}, {U"⎕NULL", VT_VARIANT}, {U"0", VT_DISPATCH}, {U"9", VTC_COORD}};
    for (const Case& c : cases) {
        run(U"V←" + std::u32string(c.expr));
        ProtectedLocal held;
        holdvalue(&held);
        VARIANT v;
        v.vt = VARTYPE(c.word);
        wsreserve(1000);
        const W left = reservecount;
        ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
        EXPECT_EQ(reservecount, left) << "a pocket was allocated for " << std::string(c.expr, c.expr + 2);
        wsreserveend();
        protdrop(&held);
    }
}

namespace {

FakeObject* hooked;
IDispatch* anyobject(int32_t) {
    hooked->AddRef();
    return hooked;
}

}  // namespace

TEST_F(ComWrite, OnlyAnInterfaceHandedToAplComesBackAsOne) {
    FakeObject object;
    const std::u32string address = [&] {
        const std::string d = std::to_string(reinterpret_cast<uint64_t>(static_cast<IDispatch*>(&object)));
        return std::u32string(d.begin(), d.end());
    }();
    EXPECT_EQ(convert(address, VT_DISPATCH), "DOMAIN ERROR: Cannot convert argument to type: VT_DISPATCH")
        << "an address APL code was never given is no interface";
    EXPECT_EQ(object.refs, 1);
    comptr_hand(&object);
    EXPECT_EQ(object.refs, 2) << "the table keeps its own reference";
    EXPECT_TRUE(comptr_known(reinterpret_cast<uint64_t>(static_cast<IDispatch*>(&object))));
    EXPECT_FALSE(comptr_known(reinterpret_cast<uint64_t>(static_cast<IDispatch*>(&object)) + 8));
    EXPECT_EQ(convert(address, VT_DISPATCH), "VT_DISPATCH set");
    EXPECT_EQ(object.refs, 2) << "the VARIANT's reference went with variant_free";
    EXPECT_EQ(convert(address, VT_UNKNOWN), "VT_UNKNOWN set");
    EXPECT_EQ(object.refs, 2);
    comptr_release(&object);
    EXPECT_EQ(object.refs, 1);
    EXPECT_EQ(convert(address, VT_DISPATCH), "DOMAIN ERROR: Cannot convert argument to type: VT_DISPATCH")
        << "a released interface is no longer taken";
}

TEST_F(ComWrite, AnObjectsNameOrNamespaceGivesTheInterfaceTheObjectSystemHas) {
    FakeObject object;
    hooked = &object;
    oleobjects.dispatch = anyobject;
    run(U"'F'⎕WC'Form'");
    EXPECT_EQ(convert(U"'F'", VT_DISPATCH), "VT_DISPATCH set");
    EXPECT_EQ(convert(U"F", VT_DISPATCH), "VT_DISPATCH set");
    EXPECT_EQ(convert(U"F", VT_VARIANT), "VT_DISPATCH set");
    EXPECT_EQ(convert(U"2 1⍴'F'", VT_DISPATCH), "RANK ERROR");
    EXPECT_EQ(object.refs, 1) << "every reference given was released";
    run(U"⎕EX'F'");
}

TEST_F(ComWrite, VariantFreeReleasesWhatTheVariantHoldsOnce) {
    FakeObject object;
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = &object;
    object.AddRef();
    variant_free(&v, false);
    EXPECT_EQ(object.refs, 1);
    variant_free(&v, false);
    EXPECT_EQ(object.refs, 1) << "a second free finds nothing";
    // a narrow string's buffer only when asked
    run(U"V←'abc'");
    ProtectedLocal held;
    holdvalue(&held);
    v.vt = VT_LPSTR;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    void* buffer = v.byref;
    variant_free(&v, false);
    EXPECT_EQ(v.byref, buffer);
    variant_free(&v, true);
    EXPECT_EQ(v.byref, nullptr);
    protdrop(&held);
    // a VARIANT pointed at is freed through the pointer
    VARIANT inner;
    inner.vt = VT_BSTR;
    inner.bstrVal = SysAllocString(L"x");
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = &inner;
    variant_free(&v, true);
    EXPECT_EQ(inner.bstrVal, nullptr);
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = nullptr;
    variant_free(&v, true);   // a null pointer is passed over
}

TEST_F(ComWrite, AChosenElementTypeFollowsTheArray) {
    struct Case {
        const char32_t* expr;
        bool convertible;
        int32_t type;
    } cases[] = {
        {U"1 0 1", true, VT_I2},         {U"1000 2", true, VT_I2},      {U"100000 2", true, VT_I4},
        {U"1.5 2", true, VT_R8},         {U"'ab'", true, VT_UI1},       {U"'αβ'", true, VT_EMPTY},
        {U"'ab' 'c'", true, VT_BSTR},    {U"'ab' 1", true, VT_VARIANT}, {U"(⎕NS '') 'a'", true, VT_VARIANT},
        {U"'ab' ('cd' 'e')", true, VT_VARIANT}, {U"1J2 3", true, VT_EMPTY},
    };
    for (const Case& c : cases) {
        run(U"V←" + std::u32string(c.expr));
        ProtectedLocal held;
        holdvalue(&held);
        int32_t type = -1;
        EXPECT_EQ(sa_elemtype(P(held.pocket), &type), c.convertible);
        EXPECT_EQ(type, c.type) << std::string(c.expr, c.expr + 4);
        protdrop(&held);
    }
}

TEST_F(ComWrite, ARefusedElementLeavesNoArrayAndTheInterpreterAsItWas) {
    struct Case {
        const char32_t* expr;
    } cases[] = {{U"(1899 12 30 0 0 0 0)(2000 13 1 0 0 0 0)"}, {U"2 2⍴(1899 12 30 0 0 0 0)(2000 13 1 0 0 0 0)"}};
    for (const Case& c : cases) {
        run(U"V←" + std::u32string(c.expr));
        ProtectedLocal held;
        holdvalue(&held);
        const double room = wsavail();
        // a matrix is transposed through these registers, which get their values back
        reg(REG_RIGHT).pocket = A(mkint(7));
        reg(REG_RESULT).pocket = A(mkint(8));
        int32_t type = VT_DATE;
        uint32_t en = 0;
        SAFEARRAY* sa = nullptr;
        EXPECT_EQ(caughtrun([&] { sa = array_to_sa(&held.pocket, &type, &en); }), 0u) << "the error is handed back";
        EXPECT_EQ(sa, nullptr);
        EXPECT_EQ(en, uint32_t(ERR_DOMAIN));
        EXPECT_EQ(lastline(), "Cannot convert argument to type: VT_DATE");
        EXPECT_EQ(pock_intat(P(reg(REG_RIGHT).pocket), 0, 0), 7);
        EXPECT_EQ(pock_intat(P(reg(REG_RESULT).pocket), 0, 0), 8);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        protdrop(&held);
        EXPECT_EQ(wsavail(), room);
        EXPECT_EQ(wscheckguarded(), 0);
    }
}

TEST_F(ComWrite, ABstrOfEachElementType) {
    struct Case {
        const char32_t* expr;
        const char* text;
    } cases[] = {{U"72 105", "Hi"}, {U"'Hi'", "Hi"}, {U"⎕UCS 200 300", "<00C8><012C>"},
                 {U"⎕UCS 72 70000", "H<D804><DD70>"}, {U"300 65535", "<012C><FFFF>"}, {U"''", ""}};
    for (const Case& c : cases) {
        run(U"V←" + std::u32string(c.expr));
        ProtectedLocal held;
        holdvalue(&held);
        BSTR s = nullptr;
        ASSERT_EQ(caughtrun([&] { s = ocx_tobstr(P(held.pocket)); }), 0u);
        EXPECT_EQ(narrow(s, SysStringLen(s)), c.text);
        SysFreeString(s);
        protdrop(&held);
    }
}

namespace {

struct ErrorValueCase {
    const char* what;
    const char32_t* expr;
    uint32_t error;
    HRESULT hr;
    const char* fields;   // description, help file, context, scode, wCode, source
};

const ErrorValueCase errorvalues[] = {
    {"both codes set", U"'E_FAIL' '' '' 0 1 2 ''", ERR_DOMAIN, 0, ""},
    {"a name and a description", U"'S_OK' 'done'", 0, 0, "done||0|0|0|"},
    {"every item", U"'E_FAIL' 'desc' 'help.chm' 7 0 5 'src'", 0, HRESULT(0x80004005), "desc|help.chm|7|0|5|src"},
    {"an scode alone", U"'DISP_E_EXCEPTION' 'bad' '' 0 ¯2147352567 0 'me'", 0, HRESULT(0x80020009),
     "bad||0|-2147352567|0|me"},
    {"a number for the HRESULT", U"(⊂¯2147467259),'x' '' 0 0 0 ''", 0, HRESULT(0x80004005), "x||0|0|0|"},
    {"a name alone", U"'E_NOTIMPL'", 0, HRESULT(0x80004001), "||0|0|0|"},
    {"an unknown name", U"'E_NOSUCH' ''", ERR_DOMAIN, 0, ""},
    {"eight items", U"'S_OK' '' '' 0 0 0 '' ''", ERR_LENGTH, 0, ""},
    {"a context of two numbers", U"'S_OK' '' '' (1 2) 0 0 ''", ERR_LENGTH, 0, ""},
    {"a numeric description", U"'S_OK' 5", ERR_DOMAIN, 0, ""},
    {"a name of rank 2", U"(⊂1 6⍴'E_FAIL'),'x'", ERR_RANK, 0, ""},
    {"a text for a number", U"'S_OK' '' '' 'a' 0 0 ''", 0, 0, "||0|0|0|"},
    {"a namespace for the HRESULT", U"(⎕NS '') 'x'", ERR_DOMAIN, 0, ""},
};

std::string bstr(BSTR s) { return s ? narrow(s, SysStringLen(s)) : ""; }

class ErrorValues : public ComWrite, public testing::WithParamInterface<ErrorValueCase> {};

TEST_P(ErrorValues, GiveTheirHresultAndExcepinfo) {
    const ErrorValueCase& c = GetParam();
    run(U"V←" + std::u32string(c.expr));
    ProtectedLocal held;
    holdvalue(&held);
    slotrelease(&reg(REG_RESULT).pocket);
    const double room = wsavail();
    EXCEPINFO x;
    HRESULT hr = -1;
    EXPECT_EQ(caughtrun([&] { hr = ocx_excepinfo(P(held.pocket), &x); }), c.error) << c.what;
    if (!c.error) {
        EXPECT_EQ(hr, c.hr);
        EXPECT_EQ(bstr(x.bstrDescription) + "|" + bstr(x.bstrHelpFile) + "|" + std::to_string(x.dwHelpContext) + "|" +
                      std::to_string(x.scode) + "|" + std::to_string(x.wCode) + "|" + bstr(x.bstrSource),
                  c.fields);
        SysFreeString(x.bstrDescription);
        SysFreeString(x.bstrHelpFile);
        SysFreeString(x.bstrSource);
    } else {
        EXPECT_EQ(x.bstrDescription, nullptr) << "the strings made are freed";
        EXPECT_EQ(x.bstrSource, nullptr);
    }
    // what is left is the rebuilt error value in the result register
    slotrelease(&reg(REG_RESULT).pocket);
    protdrop(&held);
    EXPECT_EQ(wsavail(), room);
}

INSTANTIATE_TEST_SUITE_P(ComWrite, ErrorValues, testing::ValuesIn(errorvalues),
                         [](const testing::TestParamInfo<ErrorValueCase>& i) {
                             return casename(i.param.what, i.index);
                         });

}  // namespace

TEST_F(ComWrite, TheRebuiltErrorValueIsTheResult) {
    run(U"V←'DISP_E_EXCEPTION' 'x'");
    ProtectedLocal held;
    holdvalue(&held);
    HRESULT hr = 0;
    ASSERT_EQ(caughtrun([&] { hr = ocx_excepinfo(P(held.pocket), nullptr); }), 0u);
    EXPECT_EQ(hr, HRESULT(0x80020009));
    // the value rebuilt as an error value: the name, the description, the rest empty
    W* value = P(reg(REG_RESULT).pocket);
    ASSERT_EQ(prank(value), 1u);
    ASSERT_EQ(pshape(value)[0], 7u);
    auto text = [&](UW i) {
        char32_t buffer[32];
        const UW n = arrtostr32(pock_itemat(value, i), buffer, 32);
        return std::u32string(buffer, n);
    };
    EXPECT_EQ(text(0), U"DISP_E_EXCEPTION");
    EXPECT_EQ(text(1), U"x");
    EXPECT_EQ(text(6), U"");
    slotrelease(&reg(REG_RESULT).pocket);
    protdrop(&held);
}

namespace {

// Stand-ins for the type library: the enumeration of Red (3) and Green (4)
// over 2-byte integers, and a user-defined type whose base is VT_I2.
int enumstandin(const void*, W* slot, int32_t* base) {
    *base = VT_I2;
    char32_t name[8];
    const UW n = arrtostr32(P(*slot), name, 7);
    const std::u32string text(name, n);
    if (text != U"Red" && text != U"Green") return 0;
    _relpref(slot);
    *slot = A(mkint(text == U"Red" ? 3 : 4));
    return 1;
}
int32_t userbasestandin(const void*) { return VT_I2; }
bool serverstandin(W*, int32_t, IDispatch** out) {
    hooked->AddRef();
    *out = hooked;
    return true;
}
IDispatch* picturestandin(W*) {
    hooked->AddRef();
    return hooked;
}

}  // namespace

TEST_F(ComWrite, EnumerationsPicturesAndServersAskTheirOwners) {
    FakeObject object;
    hooked = &object;
    oleobjects.enumvalue = enumstandin;
    oleobjects.userbase = userbasestandin;
    oleobjects.picture = picturestandin;
    EXPECT_EQ(convert(U"'Green'", VT_USERDEFINED), "VT_I2 4") << "the item's value in the enumeration's type";
    EXPECT_EQ(convert(U"'Blue'", VT_USERDEFINED), "DOMAIN ERROR: Cannot convert argument to type: VT_I2");
    EXPECT_EQ(convert(U"70000", VT_USERDEFINED), "VT_R8 70000") << "a number is a double";
    EXPECT_EQ(convert(U"1 2", VTF_ARRAY | VT_USERDEFINED), "VT_ARRAY of VT_I2 {2,0}: 1 2");
    EXPECT_EQ(convert(U"'Pic'", VTC_PICTURE), "VT_DISPATCH set");
    // a namespace of an OLE server gives the server's interface
    run(U"'F'⎕WC'Form'");
    oleobjects.serverdispatch = serverstandin;
    EXPECT_EQ(convert(U"F", VT_DISPATCH), "VT_DISPATCH set");
    EXPECT_EQ(object.refs, 1) << "every reference given was released";
    run(U"⎕EX'F'");
}

TEST_F(ComWrite, SixtyFourBitIntegersKeepTheirBits) {
    ProtectedLocal held;
    W* big = getarray(ET_INT64, 1, 2);
    static_cast<int64_t*>(pdata(big))[0] = int64_t(1) << 40;
    static_cast<int64_t*>(pdata(big))[1] = -5;
    protpush(&held, A(big));
    struct Case {
        VARTYPE asked;
        const char* made;
    } cases[] = {
        {VT_VARIANT, "VT_ARRAY of VT_I8 {2,0}: 1099511627776 -5"},
        {VT_ARRAY | VT_VARIANT, "VT_ARRAY of VT_VARIANT {2,0}: (VT_I8 1099511627776) (VT_I8 -5)"},
        {VT_ARRAY | VT_I8, "VT_ARRAY of VT_I8 {2,0}: 1099511627776 -5"},
        {VT_ARRAY | VT_R8, "VT_ARRAY of VT_R8 {2,0}: 1.099511628e+12 -5"},
    };
    for (const Case& c : cases) {
        VARIANT v;
        v.vt = c.asked;
        ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
        EXPECT_EQ(describe(v.vt, &v.lVal), c.made);
        variant_free(&v, true);
    }
    // one beyond 32 bits, alone
    protdrop(&held);
    W* one = getarray(ET_INT64, 0, 1);
    *static_cast<int64_t*>(pdata(one)) = int64_t(3) << 33;
    protpush(&held, A(one));
    VARIANT v;
    v.vt = VT_VARIANT;
    ASSERT_EQ(caughtrun([&] { p_to_v(&held.pocket, &v, nullptr, 0); }), 0u);
    EXPECT_EQ(describe(v.vt, &v.lVal), "VT_I8 25769803776");
    protdrop(&held);
}

namespace {

struct RoundTripCase {
    const char* what;
    const char32_t* expr;
    int32_t elem;   // the element type chosen for it
};
const RoundTripCase roundtrips[] = {
    {"AnIntegerMatrix", U"2 3⍴⍳6", VT_I2},
    {"ARank3Array", U"2 3 4⍴⍳24", VT_I2},
    {"LargeIntegers", U"100000 ¯7 3", VT_I4},
    {"Floats", U"1.5 ¯2.25 1E300", VT_R8},
    {"Texts", U"'ab' 'cde'", VT_BSTR},
    {"TextAndNumber", U"'ab' 5", VT_VARIANT},
    {"ABytesText", U"'hello'", VT_UI1},
    {"NestedMixed", U"(1 2 3) ('xw' 'yz') 4.5", VT_VARIANT},
};

class RoundTrips : public ComWrite, public testing::WithParamInterface<RoundTripCase> {};

}  // namespace

TEST_P(RoundTrips, ComeBackFromTheirSafeArraysEqual) {
    const RoundTripCase& c = GetParam();
    run(U"V←" + std::u32string(c.expr));
    ProtectedLocal held, back;
    holdvalue(&held);
    protpush(&back, 0);
    int32_t elem = 0xFFFF;
    uint32_t en = 0;
    SAFEARRAY* sa = array_to_sa(&held.pocket, &elem, &en);
    ASSERT_NE(sa, nullptr) << c.what << ": error " << en;
    EXPECT_EQ(elem, c.elem);
    ASSERT_EQ(caughtrun([&] { sa_to_array(&back.pocket, sa, elem, 0); }), 0u);
    SafeArrayDestroy(sa);
    EXPECT_EQ(arrmatch(held.pocket, back.pocket), 1) << c.what;
    protdrop(&back);
    protdrop(&held);
}

INSTANTIATE_TEST_SUITE_P(ComWrite, RoundTrips, testing::ValuesIn(roundtrips),
                         [](const testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.what); });
