// The diagnostic record (⎕DMX), its message catalogue and formatter, the fill
// on every error, ⎕DMX's namespace, the report after an error and ⎕SIGNAL's
// specifications.
#include <cerrno>
#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/aplio.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "dmxfixture.h"
#include "state/dmx.h"
#include "state/dmxrestore.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/sysprops.h"

namespace {

// ---- helpers ------------------------------------------------------------------------------------

std::u16string fmt(size_t cap, const char16_t* f, ...) {
    char16_t buf[256];
    va_list a;
    va_start(a, f);
    size_t n = dmx_fmt(buf, cap, f, a);
    va_end(a);
    std::u16string s(buf);
    return s + u"|" + std::u16string(1, char16_t(u'0' + n / 10)) + char16_t(u'0' + n % 10);
}

// The text of a simple character array (any character width).
std::u16string text(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return u"<not text>";
    W* p = P(v);
    UW n = pocketcount(p);
    std::u16string s;
    for (UW i = 0; i < n; i++) {
        switch (ptype(p)) {
        case ET_WCHAR8: s += char16_t(static_cast<uint8_t*>(pdata(p))[i]); break;
        case ET_WCHAR16: s += static_cast<char16_t*>(pdata(p))[i]; break;
        case ET_WCHAR32: s += char16_t(static_cast<char32_t*>(pdata(p))[i]); break;
        default: return u"<not text>";
        }
    }
    return s;
}

std::u16string msgof(W* r) { return std::u16string(static_cast<char16_t*>(pdata(P(r[DX_MSG])))); }
std::string srcof(W* r) { return std::string(static_cast<char*>(pdata(P(r[DX_SRC])))); }

// The value of a member of a namespace (borrowed), or 0.
W member(W ns, const std::u16string& name) {
    W* node = find_symbol_in(P(P(ns)[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
    return node ? symget(node) : 0;
}

// Item i of a nested array.
W item(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }

// Characters written to the session.
std::u32string sessionout;
void capture(char32_t c) { sessionout += c; }

class Dmx : public DmxFixture {
protected:
    // The value of ⎕DMX, kept alive in root word 42 while the test looks at it.
    static W dmxns() {
        W v = dmx_value();
        W& held = rootarea[RW_HELD];
        if (isref(held)) _relpref(&held);
        held = v;
        return v;
    }
};

// ---- the catalogue ---------------------------------------------------------------------------------

TEST(DmxCatalogue, KnownNumbersFromEveryPartOfTheCatalogue) {
    struct Case {
        int32_t n;
        uint32_t category, enx;
        const char16_t* text;
    } cases[] = {
        {1, 1, 1, u"Divide by zero"},
        {22, 1, 22, u"No result was provided when the context expected one"},
        {23, 1, 23, u"The function requires a left argument"},
        {24, 1, 24, u"The function does not take a left argument"},
        {31, 1, 31, u"Unable to format result"},
        {37, 1, 37, u""},
        {44, 1, 44, u"Missing right argument"},
        {70, 1, 70, u"The name is too long"},
        {84, 1, 84, u"Unmatched {}"},
        {90, 1, 90, u"Invalid token"},
        {91, 1, 91, u"Right argument must be a vector of correct length"},
        {92, 2, 1, u"%ls%ls"},
        {109, 2, 18, u"The specified resource identifier is invalid"},
        {112, 3, 3, u"The specified array is too large for this operation"},
        {120, 4, 1, u"\"%ls\" is false"},
        {123, 4, 4, u"Display encountered an unexpected element type within an array"},
        {126, 5, 2, u"A .NET exception has occurred. Check %QEXCEPTION for details"},
        {131, 6, 1, u"Access error: %ls"},
        {255, 6, 125, u"Include for Class \"%ls\" has not been resolved"},
        {256, 7, 1, u"Invalid workspace address in core"},
        {311, 8, 44, u"Invalid option value%ls"},
        {313, 9, 2, u"Regular expression %d (indexed from 0), offset %d: %ls"},
        {351, 10, 1, u"Tie number not in use"},
        {453, 10, 103, u"External variables do not support namespaces"},
        {548, 11, 95, u"Directory depth"},
        {564, 13, 11, u"File name must be a  character vector"},
        {583, 14, 10, u"This property can only be accessed with indexers"},
        {617, 18, 4, u"isolate function %ls does not exist or is not valid"},
        {618, 20, 1, u"Left argument is not NOCMD or SHOWERR or UNDEF"},
        {650, 23, 1, u"The editor can only be used within a Session"},
        {662, 24, 12, u"JSON export: %ls cannot be converted (%QIO=%d)"},
        {708, 26, 30, u"%QDM references session namespace"},
        {722, 27, 1, u"Disabled in this environment"},
        {723, 28, 1, u"Namespace/object references are not allowed"},
        {729, 29, 6, u"The type of code in \"%ls\" could not be inferred"},
    };
    dmx_buildindex();
    for (const Case& c : cases) {
        EXPECT_EQ(DmxIndex[c.n].category, c.category) << c.n;
        EXPECT_EQ(DmxIndex[c.n].enx, c.enx) << c.n;
        ASSERT_NE(dmx_formatof(c.n), nullptr) << c.n;
        EXPECT_EQ(std::u16string(dmx_formatof(c.n)), c.text) << c.n;
    }
}

TEST(DmxCatalogue, CategoriesHoldTheirRangesAndNumberingSkipsTheUnusedRow) {
    // {category, first, last}
    const int ranges[][3] = {{1, 1, 91},    {2, 92, 109},   {3, 110, 119},  {4, 120, 124},  {5, 125, 130},
                             {6, 131, 255}, {7, 256, 267},  {8, 268, 311},  {9, 312, 350},  {10, 351, 453},
                             {11, 454, 548}, {12, 549, 553}, {13, 554, 573}, {14, 574, 586}, {15, 587, 600},
                             {16, 601, 602}, {17, 603, 613}, {18, 614, 617}, {20, 618, 626}, {21, 627, 631},
                             {22, 632, 649}, {23, 650, 650}, {24, 651, 676}, {25, 677, 678}, {26, 679, 721},
                             {27, 722, 722}, {28, 723, 723}, {29, 724, 729}};
    dmx_buildindex();
    for (const auto& r : ranges) {
        for (int n = r[1]; n <= r[2]; n++) {
            EXPECT_EQ(DmxIndex[n].category, uint32_t(r[0])) << n;
            EXPECT_EQ(DmxIndex[n].enx, uint32_t(n - r[1] + 1)) << n;
        }
        int count = 0;
        while (DmxCatalogue[r[0]].list[count]) count++;
        EXPECT_EQ(count, r[2] - r[1] + 1) << "category " << r[0];
    }
    EXPECT_EQ(std::u16string(DmxCatalogue[19].name), u"unused");
    EXPECT_EQ(DmxCatalogue[19].list[0], nullptr);
    EXPECT_EQ(DmxCatalogue[0].list, nullptr);
    EXPECT_EQ(std::u16string(dmx_formatof(0)), u"%ls");
    EXPECT_EQ(dmx_formatof(730), nullptr);
    EXPECT_EQ(dmx_formatof(-1), nullptr);
}

TEST(DmxCatalogue, ArgumentFlagMarksEveryDirectiveButDoublePercent) {
    struct Case {
        int32_t n;
        int args;
    } cases[] = {{1, 0}, {2, 1}, {10, 1}, {36, 1}, {60, 1}, {92, 1}, {37, 0}, {90, 0}, {0, 0}, {730, 0}};
    for (const Case& c : cases) EXPECT_EQ(dmx_hasargs(c.n), c.args) << c.n;
    // Every flagged format holds a "%" that does not start "%%"; no other does.
    for (int n = 1; n <= DMXMESSAGES; n++) {
        std::u16string f = dmx_formatof(n);
        bool directive = false;
        for (size_t i = 0; i < f.size(); i++)
            if (f[i] == u'%') {
                if (i + 1 < f.size() && f[i + 1] == u'%') i++;
                else directive = true;
            }
        EXPECT_EQ(dmx_hasargs(n), directive ? 1 : 0) << n;
    }
}

// ---- the formatter --------------------------------------------------------------------------------

TEST(DmxFormatter, Directives) {
    EXPECT_EQ(fmt(100, u"%ls and %ls", u"this", u"that"), u"this and that|13");
    EXPECT_EQ(fmt(100, u"%d %i", -5, 2147483647), u"-5 2147483647|13");
    EXPECT_EQ(fmt(100, u"%d", int(-2147483647 - 1)), u"-2147483648|11");
    EXPECT_EQ(fmt(100, u"%u", 4000000000u), u"4000000000|10");
    EXPECT_EQ(fmt(100, u"%ld", int64_t(INT64_MIN)), u"-9223372036854775808|20");
    EXPECT_EQ(fmt(100, u"%lu", uint64_t(UINT64_MAX)), u"18446744073709551615|20");
    EXPECT_EQ(fmt(100, u"%li", int64_t(-1)), u"-1|02");
    EXPECT_EQ(fmt(100, u"%QDMX 100%%"), u"\u2395DMX 100%|09");
}

TEST(DmxFormatter, UnknownDirectivesAreCopied) {
    const char16_t* cases[][2] = {
        {u"%s", u"%s|02"}, {u"%lQ", u"%lQ|03"}, {u"%l%", u"%l%|03"}, {u"%ll", u"%ll|03"},
        {u"%x!", u"%x!|03"}, {u"50%", u"50%|03"}, {u"%l", u"%l|02"},
    };
    for (auto& c : cases) EXPECT_EQ(fmt(100, c[0]), c[1]) << std::string(c[0], c[0] + 3).size();
}

TEST(DmxFormatter, StopsAtCapacityButCountsTheWholeText) {
    EXPECT_EQ(fmt(3, u"abcdef"), u"abc|06");
    EXPECT_EQ(fmt(2, u"%d", 12345), u"12|05");
    EXPECT_EQ(fmt(0, u"%ls", u"xyz"), u"|03");
    EXPECT_EQ(fmt(4, u"%Q%Q%Q%Q%Q"), u"\u2395\u2395\u2395\u2395|05");
}

TEST(DmxFormatter, NullTextArgumentWritesNothing) {
    EXPECT_EQ(fmt(10, u"[%ls]", static_cast<const char16_t*>(nullptr)), u"[]|02");
}

// ---- the record and its fill -------------------------------------------------------------------------

TEST_F(Dmx, FreshRecordLayout) {
    W* r = dmx_new();
    EXPECT_EQ(ptag(r), TAG_DMXREC);
    EXPECT_EQ(pwords(r), DMXWORDS);
    EXPECT_EQ(r[4], DMXREFS);
    for (int i = 5; i < DMXWORDS; i++) {
        if (i == DX_MSG || i == DX_SRC) continue;
        EXPECT_EQ(r[i], 0) << i;
    }
    W* m = P(r[DX_MSG]);
    EXPECT_EQ(ptype(m), ET_WCHAR16);
    EXPECT_EQ(pocketcount(m), DMXMSGCHARS);
    EXPECT_TRUE(kindword(m) & KW_KEEPTYPE);
    W* s = P(r[DX_SRC]);
    EXPECT_EQ(pocketcount(s), DMXSRCCHARS);
    for (UW i = 0; i < DMXSRCCHARS; i++) EXPECT_EQ(static_cast<char*>(pdata(s))[i], 0);
    W keep = A(r);
    _relpref(&keep);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, ErrorWithMessageFillsTheRecord) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "scalar", 77); }));
    W* r = rec();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[DX_EN], 11);
    EXPECT_EQ(r[DX_ENX], 1);
    EXPECT_EQ(r[DX_CAT], 1);
    EXPECT_EQ(r[DX_LINE], 77);
    EXPECT_EQ(r[DX_OSCODE], 0);
    EXPECT_EQ(msgof(r), u"Divide by zero");
    EXPECT_EQ(srcof(r), "scalar");
    EXPECT_EQ(text(r[DX_VENDOR]), u"Quorel");
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, MessagesTakeTheSignalsArguments) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 92, 0, "grafx", 3, u"Font", u" missing"); }));
    EXPECT_EQ(msgof(rec()), u"Font missing");
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 313, 0, "srch", 3, 2, -7, u"bad"); }));
    EXPECT_EQ(msgof(rec()), u"Regular expression 2 (indexed from 0), offset -7: bad");
    EXPECT_EQ(rec()[DX_CAT], 9);
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 36, 0, "avu", 3, 0x1F600u); }));
    EXPECT_EQ(msgof(rec()), u"Unicode character \u2395UCS 128512 has no equivalent in Ventro (not in \u2395AVU)");
}

TEST_F(Dmx, EnIsTheRecordedErrorNumber) {
    ASSERT_TRUE(signal([] { aplerror(25, 0, 0, "f", 1); }));
    EXPECT_EQ(rec()[DX_EN], 24);
    ASSERT_TRUE(signal([] { aplerror(90, 0, 0, "f", 1); }));
    EXPECT_EQ(rec()[DX_CAT], 5);   // an exception without a message points at ⎕EXCEPTION
    EXPECT_EQ(rec()[DX_ENX], 2);
}

TEST_F(Dmx, OsCodeIsSplitIntoKindAndCode) {
    ASSERT_TRUE(signal([] { aplerror(ERR_LIMIT, 3, oserrno(ENOENT), "reg", 5); }));
    EXPECT_EQ(rec()[DX_OSCODE], ENOENT);
    EXPECT_EQ(rec()[DX_OSKIND], 0);
    ASSERT_TRUE(signal([] { aplerror(ERR_LIMIT, 3, oserrno(EACCES) | 1, "reg", 5); }));
    EXPECT_EQ(rec()[DX_OSCODE], EACCES);
    EXPECT_EQ(rec()[DX_OSKIND], 1);
}

TEST_F(Dmx, ErrorWithoutMessageLeavesItEmpty) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "scalar", 77); }));
    ASSERT_TRUE(signal([] { aplerror(ERR_LENGTH, 0, 0, "other", 9); }));
    W* r = rec();
    EXPECT_EQ(msgof(r), u"");
    EXPECT_EQ(r[DX_ENX], 0);
    EXPECT_EQ(r[DX_CAT], 0);
    EXPECT_EQ(srcof(r), "other");
    // the rest of the buffer holds zeros too
    char16_t* b = static_cast<char16_t*>(pdata(P(r[DX_MSG])));
    for (UW i = 0; i < pocketcount(P(r[DX_MSG])); i++) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(Dmx, LongSourceNamesAreCut) {
    static const std::string longname(100, 's');
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 0, 0, longname.c_str(), 1); }));
    EXPECT_EQ(srcof(rec()), std::string(63, 's'));
}

TEST_F(Dmx, LongMessagesGrowTheBuffer) {
    static const std::u16string name(300, u'n');
    ASSERT_TRUE(signal([] { aplerror(ERR_VALUE, 85, 0, "exec", 2, name.c_str()); }));
    W* r = rec();
    EXPECT_EQ(msgof(r), u"Undefined name: " + name);
    W* m = P(r[DX_MSG]);
    EXPECT_EQ(pocketcount(m), 512u);   // 128 doubled until it exceeds the length plus one
    EXPECT_TRUE(kindword(m) & KW_KEEPTYPE);
    EXPECT_EQ(ptype(m), ET_WCHAR16);
    // a shorter message later fits the grown buffer
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "s", 1); }));
    EXPECT_EQ(msgof(rec()), u"Divide by zero");
    EXPECT_TRUE(sound());
}

// The saved localisation's reference to a record: errors leave it alone and the
// collector moves it with its pocket.
W savedrec;
void savedholder(FixFn fix) {
    if (isref(savedrec)) fix(&savedrec);
}
GcHolder savedrecholder{savedholder, nullptr, false};

TEST_F(Dmx, ARecordSharedByASavedLocalisationIsNotOverwritten) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "first", 1); }));
    gc_addholder(&savedrecholder);
    W& old = savedrec;
    old = A(rec());
    pcount(P(old))++;
    P(old)[DMX_SHARECOUNT] = 1;
    ASSERT_TRUE(signal([] { aplerror(ERR_LENGTH, 90, 0, "second", 2); }));
    EXPECT_NE(A(rec()), old);
    EXPECT_EQ(rec()[DX_EN], 5);
    EXPECT_EQ(msgof(rec()), u"Invalid token");
    EXPECT_EQ(P(old)[DX_EN], 11);
    EXPECT_EQ(msgof(P(old)), u"Divide by zero");
    EXPECT_EQ(pcount(P(old)), 1u);
    P(old)[DMX_SHARECOUNT] = 0;
    _relpref(&old);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, ErrorObjectsGiveTheMessageOrTheEm) {
    // a character array stands for EM and leaves the message empty
    ProtectedLocal keep;
    protpush(&keep, A(mkwstr(u"Custom text")));
    dmxfill_v(500, 0, 0, "sig", 1, keep.pocket);
    EXPECT_EQ(P(rec()[DX_EM]), P(keep.pocket));
    EXPECT_EQ(msgof(rec()), u"");
    // a namespace: its Message member becomes the message
    W* ns = nsnew();
    slotrelease(&keep.pocket);
    keep.pocket = A(ns);
    nspush();
    nssetcur(P(keep.pocket));
    setvar(u"unused", 1);
    ProtectedLocal m;
    protpush(&m, A(mkwstr(u"From the namespace")));
    W* node = enter(u"Message");
    symset(node, m.pocket, NC_VAR);
    m.pocket = 0;
    protdrop(&m);
    nspop();
    dmxfill_v(11, 0, 0, "sig", 1, keep.pocket);
    EXPECT_EQ(rec()[DX_NS], keep.pocket);
    EXPECT_EQ(rec()[DX_EM], 0);
    EXPECT_EQ(msgof(rec()), u"From the namespace");
    protdrop(&keep);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, CharacterArraysBecomeMessagesRowByRow) {
    ASSERT_NE(dmx_reset(11), nullptr);
    W* mat = getmatrix(ET_WCHAR32, 2, 3);
    char32_t* d = static_cast<char32_t*>(pdata(mat));
    const char32_t src[] = U"ab\U0001F600cde";
    for (int i = 0; i < 6; i++) d[i] = src[i];
    ProtectedLocal keep;
    protpush(&keep, A(mat));
    dmx_formattext(P(keep.pocket));
    EXPECT_EQ(msgof(rec()), u"ab\U0001F600\r\ncde");
    // long texts grow the buffer
    slotrelease(&keep.pocket);
    keep.pocket = A(mkwstr(std::u16string(200, u'x').c_str()));
    dmx_formattext(P(keep.pocket));
    EXPECT_EQ(msgof(rec()), std::u16string(200, u'x'));
    protdrop(&keep);
}

TEST_F(Dmx, ResetInstallsAFreshRecordOrNone) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "s", 1); }));
    W* r = dmx_reset(200);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(rec(), r);
    EXPECT_EQ(r[DX_EN], 200);
    EXPECT_EQ(msgof(r), u"");
    EXPECT_EQ(dmx_reset(-1), nullptr);
    EXPECT_EQ(rec(), nullptr);
    EXPECT_TRUE(sound());
}

// ---- ⎕DMX -----------------------------------------------------------------------------------------

TEST_F(Dmx, DivideByZeroAsDmxShowsIt) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "lib/scalar.c", 77); }));
    W ns = dmxns();
    ASSERT_TRUE(isnamespace(P(ns)));
    EXPECT_TRUE(P(ns)[NS_FLAGS] & NSF_DMX);
    EXPECT_EQ(SiFixture::ival(member(ns, u"EN")), 11);
    EXPECT_EQ(SiFixture::ival(member(ns, u"ENX")), 1);
    EXPECT_EQ(text(member(ns, u"Message")), u"Divide by zero");
    EXPECT_EQ(text(member(ns, u"Category")), u"General");
    EXPECT_EQ(text(member(ns, u"EM")), u"DOMAIN ERROR");
    EXPECT_EQ(text(member(ns, u"Vendor")), u"Quorel");
    W loc = member(ns, u"InternalLocation");
    ASSERT_TRUE(isref(loc));
    EXPECT_EQ(text(item(loc, 0)), u"scalar.c");
    EXPECT_EQ(SiFixture::ival(item(loc, 1)), 77);
    std::u16string url = text(member(ns, u"HelpURL"));
    EXPECT_EQ(url.substr(url.size() - std::u16string(u"/dmx/17.1/General/1").size()), u"/dmx/17.1/General/1");
    W os = member(ns, u"OSError");
    EXPECT_EQ(SiFixture::ival(item(os, 0)), 0);
    EXPECT_EQ(SiFixture::ival(item(os, 1)), 0);
    EXPECT_EQ(text(item(os, 2)), u"");
    W dm = member(ns, u"DM");
    EXPECT_EQ(pocketcount(P(dm)), 0u);   // no builder: an empty numeric vector
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, DmxIsFrozenUntilTheNextError) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "s", 1); }));
    W first = dmxns();
    EXPECT_EQ(dmxns(), first);
    ASSERT_TRUE(signal([] { aplerror(ERR_LENGTH, 0, 0, "s", 2); }));
    EXPECT_EQ(rec()[DX_NS], 0);
    W second = dmxns();
    EXPECT_NE(second, first);
    EXPECT_EQ(SiFixture::ival(member(second, u"EN")), 5);
    EXPECT_EQ(text(member(second, u"Message")), u"");
    EXPECT_EQ(text(member(second, u"EM")), u"LENGTH ERROR");
    EXPECT_EQ(text(member(second, u"HelpURL")), u"");
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, DmxWithoutARecordDescribesItsOwnFailure) {
    dmx_reset(-1);
    W ns = dmxns();
    EXPECT_EQ(SiFixture::ival(member(ns, u"EN")), 11);
    EXPECT_EQ(text(member(ns, u"Message")), u"An error occurred creating the \u2395DMX information");
    EXPECT_EQ(SiFixture::ival(item(member(ns, u"InternalLocation"), 1)), 192);
}

TEST_F(Dmx, OsErrorCarriesTheSystemText) {
    ASSERT_TRUE(signal([] { aplerror(ERR_LIMIT, 3, oserrno(ENOENT), "reg", 5); }));
    W os = member(dmxns(), u"OSError");
    EXPECT_EQ(SiFixture::ival(item(os, 0)), 0);
    EXPECT_EQ(SiFixture::ival(item(os, 1)), ENOENT);
    std::string want = std::strerror(ENOENT);
    EXPECT_EQ(text(item(os, 2)), std::u16string(want.begin(), want.end()));
}

TEST_F(Dmx, DmComesFromTheSessionsBuilder) {
    dmbuild = [](W*, uint32_t en) { return mkwstr(en == 11 ? u"DOMAIN ERROR" : u"other"); };
    stateentry(SE_ERRLOC) = A(record(frametag(FC_FUNCTION, 0), 25));
    dmxfill_v(11, 0, 0, "s", 1, 0);
    EXPECT_EQ(text(member(dmxns(), u"DM")), u"DOMAIN ERROR");
    // a builder that fails gives ⍬ (its error is caught after start-up)
    dmbuild = [](W*, uint32_t) -> W* { APLERR(ERR_WSFULL); };
    dmxfill_v(11, 0, 0, "s", 1, 0);
    aplstarted = true;
    W dm = member(dmxns(), u"DM");
    aplstarted = false;
    EXPECT_EQ(ptype(P(dm)) != ET_WCHAR16 && pocketcount(P(dm)) == 0, true);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, HelpUrlSpellsTheCategory) {
    struct Case {
        int32_t msg;
        const char16_t* tail;
    } cases[] = {
        {142, u"/dmx/17.1/Objectorientedprogramming/12"},
        {126, u"/dmx/17.1/%2eNETinterface/2"},
        {312, u"/dmx/17.1/SearchReplace/1"},
        {729, u"/dmx/17.1/SourceCodeFiles/6"},
    };
    for (const Case& c : cases) {
        dmxfill_v(11, c.msg, 0, "s", 1, 0, u"x");
        W r = dmxget_helpurl(rec());
        std::u16string url = text(r);
        std::u16string tail = c.tail;
        EXPECT_EQ(url.substr(0, 4), u"http");
        EXPECT_EQ(url.substr(url.size() - tail.size()), tail) << c.msg;
        _relpref(&r);
    }
}

TEST_F(Dmx, NamespacePropertyLookup) {
    ASSERT_TRUE(signal([] { aplerror(ERR_DOMAIN, 1, 0, "s", 1); }));
    W ns = dmxns();
    EXPECT_EQ(text(dmx_nsprop(P(ns), 1)), u"Divide by zero");
    EXPECT_EQ(dmx_nsprop(P(ns), 2), 0);   // EN is not a character array
    EXPECT_EQ(apl_catch([&] { dmx_nsprop(P(ns), 11); }), ERR_DOMAIN);
}

TEST_F(Dmx, PropertyNamesAreLookedUpWhole) {
    struct Case {
        const char16_t* name;
        int id;
    } cases[] = {
        {u"", 0},          {u"Message", 1},  {u"EN", 2},       {u"ENX", 3},       {u"InternalLocation", 4},
        {u"HelpURL", 5},   {u"OSError", 6},  {u"DM", 7},       {u"Category", 8},  {u"Vendor", 9},
        {u"EM", 10},       {u"en", -1},      {u"E", -1},       {u"Messages", -1}, {u"InternalLocations", -1},
        {u"Help URL", -1},
    };
    for (const Case& c : cases) {
        W v = A(mkwstr(c.name));
        EXPECT_EQ(dmxprop_lookup(v), c.id) << std::string(c.name, c.name + pockwcslen(c.name));
        _relpref(&v);
    }
    // Any character width; anything that is not simple text names nothing.
    W wide = A(mkstr32(U"EM"));
    EXPECT_EQ(dmxprop_lookup(wide), 10);
    _relpref(&wide);
    W num = A(mkint(2));
    EXPECT_EQ(dmxprop_lookup(num), -1);
    _relpref(&num);
    EXPECT_EQ(dmxprop_lookup(0), -1);
}

TEST_F(Dmx, PropertiesAreDefinedFromTheRecord) {
    ASSERT_TRUE(signal([] { aplerror(ERR_LENGTH, 0, 0, "s", 1); }));
    dmxprop_define(2, rec());
    dmxprop_define(10, rec());
    W* en = find_symbol(u"EN", 2, ET_WCHAR16, nullptr, nullptr);
    W* em = find_symbol(u"EM", 2, ET_WCHAR16, nullptr, nullptr);
    ASSERT_EQ(symclass(en), NC_VAR);
    EXPECT_EQ(pock_scalarint(P(symget(en)), 0), ERR_LENGTH);
    EXPECT_EQ(text(symget(em)), u"LENGTH ERROR");
    // A name that has a value already, and numbers outside the table.
    W v = A(mkint(1));
    EXPECT_EQ(apl_catch([&] { dmxprop_defineval(2, &v); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([&] { dmxprop_define(11, rec()); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([&] { dmxprop_define(0, rec()); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([&] { dmxprop_defineval(-1, &v); }), ERR_DOMAIN);
    _relpref(&v);
}

// ---- the report after an error ----------------------------------------------------------------------

TEST_F(Dmx, PrintFollowsTheSetting) {
    struct Case {
        const char* setting;
        const char32_t* session;
        bool status;
    } cases[] = {
        {nullptr, U": Invalid token", false}, {"", U": Invalid token", false}, {"0", U"", false},
        {"1", U"", true},                     {"2", U": Invalid token", false}, {"3", U": Invalid token", true},
    };
    charoutput = capture;
    dmxfill_v(2, 90, 0, "parse", 1, 0);
    for (const Case& c : cases) {
        if (c.setting) setenv("DMXOUTPUTONERROR", c.setting, 1);
        else unsetenv("DMXOUTPUTONERROR");
        dmxoutputmode = -1;
        sessionout.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(dmx_print(), 90);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(sessionout == c.session) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(err, c.status ? "Invalid token\n" : "") << (c.setting ? c.setting : "unset");
    }
}

TEST_F(Dmx, PrintReadsTheSettingOnce) {
    charoutput = capture;
    dmxfill_v(2, 90, 0, "parse", 1, 0);
    setenv("DMXOUTPUTONERROR", "0", 1);
    dmx_print();
    setenv("DMXOUTPUTONERROR", "2", 1);
    sessionout.clear();
    dmx_print();
    EXPECT_TRUE(sessionout.empty());
}

TEST_F(Dmx, PrintAddsTheOsText) {
    charoutput = capture;
    dmxfill_v(10, 3, oserrno(ENOENT), "reg", 1, 0);
    sessionout.clear();
    EXPECT_EQ(dmx_print(), 3);
    std::string want = std::string(": Out of memory (\"") + std::strerror(ENOENT) + "\")";
    EXPECT_TRUE(sessionout == std::u32string(want.begin(), want.end()));
}

TEST_F(Dmx, PrintWithoutMessageOrRecordWritesNothing) {
    charoutput = capture;
    sessionout.clear();
    dmx_reset(-1);
    EXPECT_EQ(dmx_print(), 0);
    dmxfill_v(5, 0, 0, "s", 1, 0);
    EXPECT_EQ(dmx_print(), 0);
    EXPECT_TRUE(sessionout.empty());
}

TEST_F(Dmx, ErrorReportShowsTheMessageOnTheErrorLine) {
    // through the error handler, as the session reports it
    charoutput = capture;
    errhook_set(EH_INTERACTIVE, [](uint32_t) { return 1; });
    errhook_set(EH_SESSREPORT, [](uint32_t en) {
        for (const char16_t* t = en == 2 ? u"SYNTAX ERROR" : u"?"; *t; t++) charoutput(*t);
        dmxoutput();
        charoutput(13);
        return 0;
    });
    sessionout.clear();
    ASSERT_TRUE(signal([] { aplerror(ERR_SYNTAX, 90, 0, "parse", 1982); }));
    EXPECT_TRUE(sessionout == U"SYNTAX ERROR: Invalid token\r");
    errhook_set(EH_SESSREPORT, nullptr);
}

// ---- ⎕SIGNAL specifications ---------------------------------------------------------------------------

// An n×2 matrix of names and values; values as given by make(i), in register slot 3.
template <class F>
void spec(UW rows, F make) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(getmatrix(ET_NESTED, rows, 2));
    for (UW i = 0; i < 2 * rows; i++) {
        W v = make(i);
        static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i] = v;
    }
}
W str(const char16_t* s) { return A(mkwstr(s)); }
// A refused specification's space context is left for the cut-back after the
// error, which these tests do not install: pop it here.
void popcontexts() {
    while (isref(rootarea[RW_SIHEAD]) && ptag(sitop()) == TAG_SPACECTX) nspop();
    EXPECT_EQ(curns(), rootns());
}
W num(int32_t v) { return A(mkint(v)); }

TEST_F(Dmx, SignalSpecificationBuildsTheNamespace) {
    spec(2, [](UW i) { return i == 0 ? str(u"EN") : i == 1 ? num(200) : i == 2 ? str(u"Message") : str(u"Bad"); });
    DmxSignal s = dmx_signalspec(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(s.en, 200);
    EXPECT_FALSE(s.empty);
    W ns = reg(REG_RIGHT).pocket;
    ASSERT_TRUE(isnamespace(P(ns)));
    EXPECT_TRUE(P(ns)[NS_FLAGS] & NSF_DMX);
    EXPECT_EQ(text(member(ns, u"EM")), u"ERROR 200");
    EXPECT_EQ(text(member(ns, u"Message")), u"Bad");
    EXPECT_EQ(SiFixture::ival(member(ns, u"EN")), 200);
    EXPECT_EQ(SiFixture::ival(member(ns, u"ENX")), 0);
    EXPECT_EQ(text(member(ns, u"Vendor")), u"");
    EXPECT_EQ(pocketcount(P(member(ns, u"DM"))), 0u);
    EXPECT_EQ(curns(), rootns());   // the space context is back
    // raised with it, the namespace is ⎕DMX and its message the record's
    dmxfill_v(200, 0, 0, "sig", 1, ns);
    EXPECT_EQ(msgof(rec()), u"Bad");
    W d = dmxns();
    EXPECT_EQ(d, reg(REG_RIGHT).pocket);
    EXPECT_EQ(text(member(d, u"EM")), u"ERROR 200");
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, SignalSpecificationRefusesNames) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        int32_t msg;
    } cases[] = {
        {u"DM", u"EN", 10}, {u"InternalLocation", u"EN", 10}, {u"Foo", u"EN", 10}, {u"EN", u"EN", 11},
        {u"Message", u"Message", 11}, {u"en", u"EN", 10},
    };
    for (const Case& c : cases) {
        // names in column 0; EN's value 11, any other's a text
        spec(2, [&](UW i) {
            const char16_t* name = i < 2 ? c.first : c.second;
            if (i % 2 == 0) return str(name);
            return std::u16string(name) == u"EN" ? num(11) : str(u"m");
        });
        ASSERT_TRUE(signal([] { dmx_signalspec(&reg(REG_RIGHT).pocket); }));
        EXPECT_EQ(lasterr.en, ERR_DOMAIN);
        EXPECT_EQ(lasterr.msgno, c.msg);
        popcontexts();
    }
}

TEST_F(Dmx, SignalSpecificationChecksValues) {
    struct Case {
        const char16_t* name;
        int kind;   // the value: 0 '1', 1 1 2, 2 two-item nested, 3 2×2 text, 4 number, 5 3-item with text first
        uint32_t en;
    } cases[] = {
        {u"ENX", 0, ERR_DOMAIN},     {u"ENX", 1, ERR_RANK},         {u"OSError", 2, ERR_LENGTH},
        {u"Message", 3, ERR_RANK},   {u"Message", 4, ERR_DOMAIN},   {u"OSError", 0, ERR_DOMAIN},
        {u"OSError", 5, ERR_DOMAIN}, {u"Category", 1, ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        spec(1, [&](UW i) -> W {
            if (i == 0) return str(c.name);
            switch (c.kind) {
            case 0: return str(u"1");
            case 1: {
                W* v = getarray(ET_INT8, 1, 2);
                static_cast<int8_t*>(pdata(v))[0] = 1;
                static_cast<int8_t*>(pdata(v))[1] = 2;
                return A(v);
            }
            case 2: return A(getarray(ET_NESTED, 1, 2));
            case 3: {
                W* m = getmatrix(ET_WCHAR8, 2, 2);
                std::memcpy(pdata(m), "abcd", 4);
                return A(m);
            }
            case 4: return num(5);
            default: {
                W* v = getarray(ET_NESTED, 1, 3);
                static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);
                static_cast<W*>(pdata(v))[1] = si_ref(rootarea[RW_ZERO]);
                static_cast<W*>(pdata(v))[2] = si_ref(rootarea[RW_EMPTYSTR]);
                return A(v);
            }
            }
        });
        ASSERT_TRUE(signal([] { dmx_signalspec(&reg(REG_RIGHT).pocket); }));
        EXPECT_EQ(lasterr.en, c.en) << c.kind;
        EXPECT_EQ(lasterr.msgno, 12) << c.kind;
        popcontexts();
    }
}

TEST_F(Dmx, SignalSpecificationWithAnEmptyEnSignalsNothing) {
    spec(1, [](UW i) { return i == 0 ? str(u"EN") : si_ref(rootarea[RW_ZILDE]); });
    DmxSignal s = dmx_signalspec(&reg(REG_RIGHT).pocket);
    EXPECT_TRUE(s.empty);
    // the slot keeps the description
    W kept = reg(REG_RIGHT).pocket;
    ASSERT_EQ(pkind(P(kept)), PK_NESTED);
    EXPECT_EQ(prank(P(kept)), 2u);
    EXPECT_EQ(text(item(kept, 0)), u"EN");
    EXPECT_EQ(curns(), rootns());
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, SignalSpecificationReadsEnAsTheFirstElement) {
    spec(2, [](UW i) -> W {
        if (i == 1) {
            W* v = getarray(ET_INT16, 1, 2);
            static_cast<int16_t*>(pdata(v))[0] = 11;
            static_cast<int16_t*>(pdata(v))[1] = 12;
            return A(v);
        }
        return i == 0 ? str(u"EN") : i == 2 ? str(u"OSError") : [] {
            W* v = getarray(ET_NESTED, 1, 3);
            static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_ONE]);
            static_cast<W*>(pdata(v))[1] = si_ref(rootarea[RW_ZERO]);
            static_cast<W*>(pdata(v))[2] = si_ref(rootarea[RW_EMPTYSTR]);
            return A(v);
        }();
    });
    DmxSignal s = dmx_signalspec(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(s.en, 11);
    EXPECT_EQ(text(member(reg(REG_RIGHT).pocket, u"EM")), u"DOMAIN ERROR");
    EXPECT_EQ(pocketcount(P(member(reg(REG_RIGHT).pocket, u"OSError"))), 3u);
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, SignalSpecificationMustBeATwoColumnMatrix) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(getmatrix(ET_NESTED, 1, 3));
    EXPECT_EQ(apl_catch([] { dmx_signalspec(&reg(REG_RIGHT).pocket); }), ERR_LENGTH);
    EXPECT_EQ(lasterr.msgno, 13);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(getarray(ET_NESTED, 1, 2));
    EXPECT_EQ(apl_catch([] { dmx_signalspec(&reg(REG_RIGHT).pocket); }), ERR_RANK);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// ---- the catalogue as an array, load fix-up -----------------------------------------------------------

TEST_F(Dmx, CatalogueArray) {
    ProtectedLocal keep;
    protpush(&keep, A(dmx_catalogue()));
    W c = keep.pocket;
    ASSERT_EQ(pocketcount(P(c)), 730u);
    struct Case {
        UW n;
        int cat;
        const char16_t* name;
        int enx;
        const char16_t* text;
    } cases[] = {
        {0, 0, u"", 0, u""},
        {90, 1, u"General", 90, u"Invalid token"},
        {37, 1, u"General", 37, u""},
        {618, 20, u"Word expansion", 1, u"Left argument is not NOCMD or SHOWERR or UNDEF"},
        {729, 29, u"Source Code Files", 6, u"The type of code in \"%ls\" could not be inferred"},
    };
    for (const Case& k : cases) {
        W e = item(c, k.n);
        ASSERT_EQ(pocketcount(P(e)), 4u);
        EXPECT_EQ(SiFixture::ival(item(e, 0)), k.cat);
        EXPECT_EQ(text(item(e, 1)), k.name);
        EXPECT_EQ(SiFixture::ival(item(e, 2)), k.enx);
        EXPECT_EQ(text(item(e, 3)), k.text);
    }
    protdrop(&keep);
    EXPECT_TRUE(sound());
}

TEST_F(Dmx, UpgradeGivesAThreadARecordAndWideMessages) {
    dmx_reset(-1);
    dmx_upgrade(runningthread());
    ASSERT_NE(rec(), nullptr);
    // a record whose message buffer holds 1-byte characters
    W* m = getarray(ET_WCHAR8, 1, 128);
    std::memset(pdata(m), 0, 128);
    std::memcpy(pdata(m), "old text", 8);
    W old = rec()[DX_MSG];
    rec()[DX_MSG] = A(m);
    _relpref(&old);
    dmx_upgrade(runningthread());
    W* nm = P(rec()[DX_MSG]);
    EXPECT_EQ(ptype(nm), ET_WCHAR16);
    EXPECT_TRUE(kindword(nm) & KW_KEEPTYPE);
    EXPECT_EQ(msgof(rec()), u"old text");
    EXPECT_TRUE(sound());
}

}  // namespace
