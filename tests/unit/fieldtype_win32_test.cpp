// Typed edit fields on a real edit window: keys checked against its text
// with the selection taken out, values shown in it, the complex flag, the
// clipboard's text pasted, and the locale as the system gives it.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/fieldtype_win32.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "winshell/winprops.h"
#include "wsfixture.h"

namespace {

class FieldWindow : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        LocaleSettings s;
        fieldlocale_engb(&s);
        fieldlocale_install(&s);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        window_prop_clear(edit);
        DestroyWindow(edit);
        FreshWs::TearDown();
    }
    void settext(const wchar_t* t, int a, int b) {
        SetWindowTextW(edit, t);
        SendMessageW(edit, EM_SETSEL, a, b);
    }
    std::wstring text() {
        wchar_t b[256];
        GetWindowTextW(edit, b, 256);
        return b;
    }
    // text on the clipboard as a block of exactly the characters given, a 0 only if among them
    bool clip(const char16_t* t, size_t n) {
        if (!OpenClipboard(edit)) return false;
        EmptyClipboard();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n * 2);
        std::memcpy(GlobalLock(h), t, n * 2);
        GlobalUnlock(h);
        bool ok = SetClipboardData(CF_UNICODETEXT, h) != nullptr;
        CloseClipboard();
        return ok;
    }
    HWND edit = nullptr;
};

TEST_F(FieldWindow, KeysCheckedAgainstTheTextWithoutItsSelection) {
    struct {
        const wchar_t* text;
        int a, b;
        char16_t ch;
        int32_t type, decimals;
        int ok;
    } cases[] = {
        {L"12", 2, 2, u'a', FT_NUMERIC, 2, 0},  {L"12", 2, 2, u'5', FT_NUMERIC, 2, 1},
        {L"1.25", 4, 4, u'7', FT_NUMERIC, 2, 0}, {L"1.25", 2, 4, u'7', FT_NUMERIC, 2, 1},
        {L"12", 2, 2, u'.', FT_NUMERIC, 0, 0},   {L"1.5", 1, 3, u'.', FT_NUMERIC, 1, 1},
        {L"31/12", 5, 5, u'/', FT_DATE, 0, 1},   {L"12", 2, 2, u'a', FT_CHAR, 0, 1},
    };
    for (auto& c : cases) {
        settext(c.text, c.a, c.b);
        EXPECT_EQ(fieldcheckkey_window(edit, 0, c.ch, c.type, c.decimals), c.ok)
            << std::string(c.text, c.text + wcslen(c.text)) << " " << c.a << "-" << c.b << " " << char(c.ch);
        EXPECT_EQ(text(), c.text);
    }
}

TEST_F(FieldWindow, ValuesShownAndTheComplexFlag) {
    double three = 3;
    FieldSpec s{};
    s.value.type = 5;
    std::memcpy(s.value.value, &three, 8);
    s.fieldtype = FT_NUMERIC;
    s.decimals = 2;
    ASSERT_NE(fieldshow_window(edit, &s), nullptr);
    EXPECT_EQ(text(), L"3.00");
    s.decimals = -1;
    fieldshow_window(edit, &s);
    EXPECT_EQ(text(), L"3");
    FieldSpec r{};
    r.fieldtype = FT_NUMERIC;
    r.decimals = 2;
    EXPECT_EQ(fieldvalidate_window(edit, &r), 1);
    // a complex value: every key refused, the stored value stands
    double z[2] = {1, 2};
    s.value.type = 10;
    std::memcpy(s.value.value, z, 16);
    fieldshow_window(edit, &s);
    EXPECT_EQ(text(), L"1J2");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    for (char16_t c : {u'1', u'.', char16_t(8), u'a'}) EXPECT_EQ(fieldcheckkey_window(edit, 0, c, FT_NUMERIC, 2), 0);
    EXPECT_EQ(fieldvalidate_window(edit, &r), 3);
    // a real value again takes keys
    s.value.type = 5;
    std::memcpy(s.value.value, &three, 8);
    fieldshow_window(edit, &s);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    EXPECT_EQ(fieldcheckkey_window(edit, 0, u'4', FT_NUMERIC, 2), 1);
    // a type without a formatter leaves the text
    s.fieldtype = FT_CHAR;
    EXPECT_EQ(fieldshow_window(edit, &s), fieldnotext);
    EXPECT_EQ(text(), L"3");
}

TEST_F(FieldWindow, PastesCheckedWithinTheClipboardBlock) {
    struct {
        const char16_t* data;
        size_t n;
        int32_t query;
        int ok;
    } cases[] = {
        {u"123", 4, 0, 1},    {u"12a", 4, 0, 0}, {u"12\r\n", 5, 0, 0}, {u"12a", 4, 1, 1},
        {u"12", 2, 0, 1},     // no 0 in the block: its text ends with it
    };
    for (auto& c : cases) {
        settext(L"", 0, 0);
        ASSERT_TRUE(clip(c.data, c.n));
        EXPECT_EQ(fieldcheckpaste_window(edit, c.query, FT_NUMERIC, 0), c.ok) << c.n;
    }
    ASSERT_TRUE(OpenClipboard(edit));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(fieldcheckpaste_window(edit, 1, FT_NUMERIC, 0), 0);
}

class FieldObject : public GuiWindowFixture {
protected:
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    static std::wstring text(HWND w) {
        wchar_t b[256];
        GetWindowTextW(w, b, 256);
        return b;
    }
    // The key a ⎕NQ line sends typed at position at of w's text.
    static void typeat(HWND w, int at, const std::u32string& line) {
        SendMessageW(w, EM_SETSEL, at, at);
        run(line);
        pump();
    }
    // A Numeric field showing 125 swallows the pastes that would leave it no number.
    static void pastesinto125(HWND e) {
        struct {
            const char16_t* clip;
            const wchar_t* after;
        } pastes[] = {{u"12a", L"125"}, {u"7\r\n", L"125"}, {u"34", L"12534"}};
        for (auto& p : pastes) {
            ASSERT_TRUE(pasteatend(e, p.clip));
            EXPECT_EQ(text(e), p.after);
        }
    }
    // The 0-ended text put on the clipboard and pasted at the end of w's text.
    static bool pasteatend(HWND w, const char16_t* clip) {
        if (!OpenClipboard(w)) return false;
        EmptyClipboard();
        size_t n = std::u16string(clip).size() + 1;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n * 2);
        std::memcpy(GlobalLock(h), clip, n * 2);
        GlobalUnlock(h);
        SetClipboardData(CF_UNICODETEXT, h);
        CloseClipboard();
        SendMessageW(w, EM_SETSEL, 20, 20);
        SendMessageW(w, WM_PASTE, 0, 0);
        return true;
    }
};

// An Edit whose record says Numeric with no decimals: its typed keys (a
// refused one is the shell's KeyError) and its pastes are checked.
TEST_F(FieldObject, ANumericEditRefusesKeysAndPastes) {
    LocaleSettings s;
    fieldlocale_engb(&s);
    fieldlocale_install(&s);
    run(U"'F'⎕WC'Form'('Size' 100 300)");
    run(U"'F.E'⎕WC'Edit'('Posn' 10 10)('Size' 24 200)");
    uint8_t* r = guirec_try(objectnamed("F.E"));
    ASSERT_NE(r, nullptr);
    recset<int32_t>(r, 70, FT_NUMERIC);
    recset<int32_t>(r, 82, 0);
    HWND e = windowof("F.E");
    SetWindowTextW(e, L"12");
    struct {
        const char32_t* key;
        const wchar_t* after;
    } keys[] = {{U"2⎕NQ'F.E' 'KeyPress' 'a'", L"12"}, {U"2⎕NQ'F.E' 'KeyPress' '.'", L"12"},
                {U"2⎕NQ'F.E' 'KeyPress' '5'", L"125"}};
    for (auto& k : keys) {
        typeat(e, 20, k.key);
        EXPECT_EQ(text(e), k.after);
    }
    pastesinto125(e);
    // without a field type the same keys go in
    // (the record moves as the heap does)
    recset<int32_t>(guirec_try(objectnamed("F.E")), 70, FT_NONE);
    SendMessageW(e, EM_SETSEL, 20, 20);
    run(U"2⎕NQ'F.E' 'KeyPress' 'a'");
    pump();
    EXPECT_EQ(text(e), L"12534a");
}

// ⎕WG Value of a field that holds text: a number when the text is one
// number and the field has no type, else the text.
TEST_F(FieldObject, AnUntypedEditReadsItsNumber) {
    run(U"'F'⎕WC'Form'('Size' 100 300)");
    run(U"'F.E'⎕WC'Edit'('Text' '42')");
    EXPECT_TRUE(holds(U"42≡'F.E'⎕WG'Value'"));
    run(U"'F.E'⎕WS'Text' ' ¯2.5 '");
    EXPECT_TRUE(holds(U"¯2.5≡'F.E'⎕WG'Value'"));
    for (const char32_t* t : {U"42 43", U"4x", U""}) {
        run(U"t←'" + std::u32string(t) + U"'");
        run(U"'F.E'⎕WS'Text' t");
        EXPECT_TRUE(holds(U"t≡'F.E'⎕WG'Value'")) << std::string(t, t + std::char_traits<char32_t>::length(t));
    }
    // a Char field reads its text as it stands
    recset<int32_t>(guirec_try(objectnamed("F.E")), 70, FT_CHAR);
    run(U"'F.E'⎕WS'Text' '42'");
    EXPECT_TRUE(holds(U"'42'≡'F.E'⎕WG'Value'"));
}

// Fields made by ⎕WC with their FieldType: typed keys refused with KeyError,
// pastes swallowed, a complex value that takes no key, a right-justified number.
TEST_F(FieldObject, TypedFieldsMadeWithTheirTypeCheckKeys) {
    LocaleSettings s;
    fieldlocale_engb(&s);
    fieldlocale_install(&s);
    run(U"'F'⎕WC'Form'('Size' 100 300)");
    run(U"'F.E'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 0)('Value' 12)('Event' 'KeyError' 1)");
    HWND e = windowof("F.E");
    int32_t n = objectnamed("F.E");
    EXPECT_EQ(text(e), L"12");
    EXPECT_TRUE(GetWindowLongPtrW(e, GWL_STYLE) & ES_RIGHT);
    struct {
        const char32_t* key;
        const wchar_t* after;
        int errors;
    } keys[] = {{U"'a'", L"12", 1}, {U"'.'", L"12", 2}, {U"'5'", L"125", 2}, {U"'-'", L"125", 3}};
    for (auto& k : keys) {
        typeat(e, 20, U"2⎕NQ'F.E' 'KeyPress' " + std::u32string(k.key));
        EXPECT_EQ(text(e), k.after) << std::string(k.key, k.key + 3);
        EXPECT_EQ(queuedevents(n, 23), k.errors) << std::string(k.key, k.key + 3);
    }
    pastesinto125(e);
    // a complex Value: no key changes it, and a real one takes keys again
    run(U"'F.E'⎕WS'Value' 1J2");
    EXPECT_EQ(text(e), L"1J2");
    for (const char32_t* k : {U"'1'", U"'a'", U"'J'"}) {
        typeat(e, 3, U"2⎕NQ'F.E' 'KeyPress' " + std::u32string(k));
        EXPECT_EQ(text(e), L"1J2");
    }
    EXPECT_TRUE(holds(U"1J2≡'F.E'⎕WG'Value'"));
    run(U"'F.E'⎕WS'Value' 4");
    typeat(e, 1, U"2⎕NQ'F.E' 'KeyPress' '2'");
    EXPECT_EQ(text(e), L"42");
    // a text field: every key, left-justified
    run(U"'F.C'⎕WC'Edit'('FieldType' 'Char')");
    HWND c = windowof("F.C");
    EXPECT_FALSE(GetWindowLongPtrW(c, GWL_STYLE) & ES_RIGHT);
    typeat(c, 0, U"2⎕NQ'F.C' 'KeyPress' 'a'");
    EXPECT_EQ(text(c), L"a");
}

// When a typed field loses the focus its text is checked: a value is kept
// and shown formatted, other text gets BadValue and the Value stands.  A
// date field shows its editable form while it has the focus.
TEST_F(FieldObject, TextCheckedWhenTheFocusGoes) {
    LocaleSettings s;
    fieldlocale_engb(&s);
    fieldlocale_install(&s);
    run(U"'F'⎕WC'Form'('Size' 200 300)");
    run(U"'F.N'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 2)('Value' 1)('Event'('BadValue' 1)('Change' 1))");
    run(U"'F.D'⎕WC'Edit'('Posn' 40 0)('FieldType' 'LongDate')('Value' 45291)");
    run(U"'F.O'⎕WC'Edit'('Posn' 80 0)");
    pump();
    HWND e = windowof("F.N"), d = windowof("F.D"), o = windowof("F.O");
    int32_t n = objectnamed("F.N");
    EXPECT_EQ(text(d), L"01 January 2024");
    // a text that is a value gets Change, one that is not BadValue
    struct {
        const wchar_t* typed;
        const wchar_t* after;
        const char32_t* value;
        int bad, changes;
    } cases[] = {{L"7", L"7.00", U"7", 0, 1}, {L"7.5.", L"7.5.", U"7", 1, 1}, {L"", L"", U"7", 2, 1},
                 {L"1-", L"1-", U"7", 3, 1}, {L"-2.5", L"-2.50", U"¯2.5", 3, 2}};
    for (auto& c : cases) {
        // typed over the whole text
        SetFocus(e);
        SendMessageW(e, EM_SETSEL, 0, -1);
        SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed));
        SetFocus(o);
        pump();
        std::string name(c.typed, c.typed + wcslen(c.typed));
        EXPECT_EQ(text(e), c.after) << name;
        EXPECT_EQ(queuedevents(n, 180), c.bad) << name;
        EXPECT_EQ(queuedevents(n, 36), c.changes) << name;
        EXPECT_TRUE(holds(std::u32string(c.value) + U"≡'F.N'⎕WG'Value'")) << name;
    }
    // an empty field is a value with ValidIfEmpty
    run(U"'F.N'⎕WS'ValidIfEmpty' 1");
    SetFocus(e);
    SetWindowTextW(e, L"");
    SetFocus(o);
    EXPECT_EQ(queuedevents(n, 180), 3);
    EXPECT_TRUE(holds(U"⍬≡'F.N'⎕WG'Value'"));
    // the long date while the focus is elsewhere, the short one while it is here
    SetFocus(d);
    EXPECT_EQ(text(d), L"01/01/2024");
    SetWindowTextW(d, L"2/1/2024");
    SetFocus(o);
    EXPECT_EQ(text(d), L"02 January 2024");
    EXPECT_TRUE(holds(U"45292≡'F.D'⎕WG'Value'"));
    // fields that go while they have the focus, holding a value and not
    for (const wchar_t* typed : {L"9", L"9x"}) {
        run(U"'F.M'⎕WC'Edit'('Posn' 120 0)('FieldType' 'Numeric')('Decimals' 2)");
        pump();
        HWND m = windowof("F.M");
        SetFocus(m);
        SendMessageW(m, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
        run(U"⎕EX'F.M'");
        pump();
        EXPECT_EQ(objectnamed("F.M"), 0);
    }
    SetFocus(d);
    SendMessageW(d, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
    run(U"⎕EX'F'");
    pump();
    EXPECT_EQ(objectnamed("F.D"), 0);
}

// Dates, times and money through ⎕WC, ⎕WS and ⎕WG in an English (United
// Kingdom) locale: each line run, then its check true.
TEST_F(FieldObject, DatesTimesAndMoneyByTheLocale) {
    LocaleSettings s;
    fieldlocale_engb(&s);
    fieldlocale_install(&s);
    run(U"'F'⎕WC'Form'('Size' 100 300)");
    struct {
        const char32_t* line;
        const char32_t* check;
    } cases[] = {
        // days counted from 1 January 1900 as 1; a date that is none is refused, the Value kept
        {U"'F.D'⎕WC'Edit'('FieldType' 'Date')('ValidIfEmpty' 1)", U"⍬≡F.D.Value"},
        {U"'F.D'⎕WS'Text' '31/12/1899'", U"0≡F.D.Value"},
        {U"'F.D'⎕WS'Text' '1/1/1900'", U"1≡F.D.Value"},
        {U"'F.D'⎕WS'Value' 45291", U"'01/01/2024'≡F.D.Text"},
        {U"'F.D'⎕WS'Text' '30/2/2024'", U"45291≡F.D.Value"},
        {U"'F.D'⎕WS'Text' '29/2/2024'", U"45350≡F.D.Value"},
        // an empty field is a value only with ValidIfEmpty
        {U"'F.D'⎕WS'Text' ''", U"⍬≡F.D.Value"},
        {U"'F.D'⎕WS'ValidIfEmpty' 0", U"(45291 0)≡F.D.(Value ValidIfEmpty)"},
        {U"'F.G'⎕WC'Edit'('FieldType' 'LongDate')('Value' 45291)", U"'01 January 2024'≡F.G.Text"},
        // a time needs its seconds
        {U"'F.T'⎕WC'Edit'('FieldType' 'Time')('Value' 45000)", U"'12:30:00 PM'≡F.T.Text"},
        {U"'F.T'⎕WS'Text' '10:15'", U"45000≡F.T.Value"},
        {U"'F.T'⎕WS'Text' '10:15:30'", U"36930≡F.T.Value"},
        // a Label shows its typed Value as its caption
        {U"'F.A'⎕WC'Label'('FieldType' 'Currency')('Value' 1234.5)", U"('£1234.50' 1234.5)≡F.A.(Caption Value)"},
        {U"'F.A'⎕WS'Value' ¯0.5", U"'-£0.50'≡F.A.Caption"},
        {U"'F.A'⎕WS'Caption' '£2.25'", U"2.25≡F.A.Value"},
        {U"'F.A'⎕WS'Caption' '2.25£3'", U"¯0.5≡F.A.Value"},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        run(cases[i].line);
        EXPECT_TRUE(holds(cases[i].check)) << "case " << i;
    }
}

TEST(FieldLocale, SystemSettingsRead) {
    LocaleSettings s;
    ASSERT_EQ(fieldlocale_readsystem(&s), 1);
    EXPECT_NE(s.decimal, 0);
    EXPECT_NE(s.timesep, 0);
    EXPECT_NE(s.shortdate[0], 0);
    EXPECT_NE(s.monname[0][0], 0);
    EXPECT_NE(s.dayabbr[6][0], 0);
    EXPECT_GE(s.currdigits, 0);
    EXPECT_LE(s.currdigits, 9);
    // what the system gives reads back what it shows
    fieldlocale_install(&s);
    FieldSpec d{};
    double day = 45000;
    d.value.type = 5;
    std::memcpy(d.value.value, &day, 8);
    d.fieldtype = FT_DATE;
    std::u16string shown = fieldformat(&d);
    FieldSpec r{};
    r.fieldtype = FT_DATE;
    EXPECT_EQ(fieldvalidate(shown.c_str(), 0, &r), 1) << std::string(shown.begin(), shown.end());
    double back = 0;
    std::memcpy(&back, r.value.value, 8);
    EXPECT_EQ(back, day);
    LocaleSettings gb;
    fieldlocale_engb(&gb);
    fieldlocale_install(&gb);
}

}  // namespace
