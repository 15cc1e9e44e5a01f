// Start-up parameters: sizes, the installation folder and the debugging switches.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "apltest.h"
#include "exec/startparm.h"

namespace {

std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class StartParm : public ::testing::Test {
protected:
    uint32_t savedflags = DFLAGS;
    uint64_t savedmaxws = MAXWS, savedbase = WSBASEADDR;
    std::u16string items[4];
    const char16_t* ptrs[4];

    void SetUp() override {
        for (const char* v : {"MAXWS", "APL_WS_BASEADDR", "QUOREL"}) unsetenv(v);
        setenv("INIFILE", "/nonexistent/quorel-test-settings", 1);
        regbasereset();
        setcmditems(0, nullptr);
    }
    void TearDown() override {
        DFLAGS = savedflags;
        MAXWS = savedmaxws;
        WSBASEADDR = savedbase;
        for (const char* v : {"MAXWS", "APL_WS_BASEADDR", "QUOREL", "INIFILE"}) unsetenv(v);
        regbasereset();
        setcmditems(0, nullptr);
    }
    // Put NAME=value settings on the command line.
    void cmdline(std::initializer_list<std::string> settings) {
        int n = 0;
        for (const std::string& s : settings) {
            items[n] = widen(s);
            ptrs[n] = items[n].c_str();
            n++;
        }
        setcmditems(n, ptrs);
    }
    uint64_t maxws(const std::string& value) {
        cmdline({"MAXWS=" + value});
        return sizeparam(0x400000, 0x400000, u"MAXWS");
    }
};

constexpr uint64_t KB = 1024, MB = KB * KB, GB = MB * KB;

TEST_F(StartParm, SizeValues) {
    struct { const char* text; uint64_t want; } cases[] = {
        {"64M", 64 * MB},
        {"64MB", 64 * MB},
        {"64mb", 64 * MB},
        {"65536", 64 * MB},              // a bare number is in KB
        {"65536K", 64 * MB},
        {"65536kB", 64 * MB},
        {"1M", 4 * MB},                  // raised to the minimum
        {"0", 4 * MB},
        {"1 2 M", 12 * MB},              // blanks anywhere are skipped
        {"\t2G", 2 * GB},
        {"3T", 3 * GB * KB},
        {"1P", GB * MB},
        {"15E", 15ull << 60},            // the largest whole number of E that fits
        {"2G   # the rest is a comment, however long it runs on", 2 * GB},
        {"8G\nignored after a line feed", 8 * GB},
        {"16777215T", 16777215ull << 40},
        {"18014398509481983", 18014398509481983ull << 10},   // the largest count of K that fits
    };
    for (auto& c : cases) EXPECT_EQ(maxws(c.text), c.want) << c.text;
}

TEST_F(StartParm, AbsentOrEmptySizeGivesTheDefault) {
    EXPECT_EQ(sizeparam(0, 12345, u"APL_WS_BASEADDR"), 12345u);
    cmdline({"APL_WS_BASEADDR="});
    EXPECT_EQ(sizeparam(0, 12345, u"APL_WS_BASEADDR"), 12345u);
    cmdline({"APL_WS_BASEADDR=1G"});
    EXPECT_EQ(sizeparam(0, 12345, u"APL_WS_BASEADDR"), GB);
}

TEST_F(StartParm, SizeDefaultComesFromTheDefaultsTable) {
    EXPECT_EQ(sizeparam(0x400000, 0x400000, u"MAXWS"), 256 * MB);
}

const char* const badmsg = "Quorel APL could not initialise because of a bad startup value for MAXWS\\.";

TEST_F(StartParm, ByteUnitAfterADigitEndsStartUp) {
    EXPECT_EXIT(maxws("64B"), ::testing::ExitedWithCode(1), badmsg);
}

TEST_F(StartParm, MalformedSizesEndStartUp) {
    for (const char* bad : {"B", "64X", "64 M B B", "64MX", "64.5M", "6K4M", "123456789012345678901", "-1M"}) {
        EXPECT_EXIT(maxws(bad), ::testing::ExitedWithCode(1), badmsg) << bad;
    }
}

TEST_F(StartParm, SizesTooLargeEndStartUpInsteadOfWrapping) {
    for (const char* big : {"16E", "99999999999999999999", "18446744073709551615", "17179869184G",
                            "18014398509481984", "16777216T"}) {
        EXPECT_EXIT(maxws(big), ::testing::ExitedWithCode(1), badmsg) << big;
    }
}

TEST_F(StartParm, TwentyCharactersBeforeTheCommentAreAllowed) {
    EXPECT_EQ(maxws("0000000000000000064M # comment"), 64 * MB);
}

TEST_F(StartParm, FormattedSizes) {
    struct { uint64_t bytes; const char* want; } cases[] = {
        {0, "0 KB"},
        {1048576, "1024 KB"},
        {1048577, "1 MB"},
        {10737418240, "10240 MB"},
        {10737418241, "10 GB"},
        {UINT64_MAX, "17179869183 GB"},
    };
    for (auto& c : cases) {
        char buf[24];
        int n = memsizetext(c.bytes, buf, sizeof buf);
        EXPECT_STREQ(buf, c.want);
        EXPECT_EQ(n, static_cast<int>(std::string(c.want).size()));
    }
    char small[5];
    EXPECT_EQ(memsizetext(1048576, small, sizeof small), 4);
    EXPECT_STREQ(small, "1024");
}

TEST_F(StartParm, DebugLetters) {
    struct { const char* letters; uint32_t want; } cases[] = {
        {"S", 0x20}, {"1", 0x1}, {"d", 0x1}, {"c", 0x2}, {"4", 0x4}, {"K", 0x8}, {"M", 0x10},
        {"W", 0x40}, {"w", 0x80}, {"h", 0x100}, {"H", 0x200}, {"dSh", 0x121}, {"", 0},
        {"Sx", 0}, {"xS", 0},   // an unknown letter clears every switch and ends the item
    };
    for (auto& c : cases) {
        DFLAGS = 0;
        dflags_parse(c.letters);
        EXPECT_EQ(DFLAGS, c.want) << c.letters;
    }
}

TEST_F(StartParm, DebugLettersAddToEarlierSwitches) {
    DFLAGS = 0;
    dflags_parse("S");
    dflags_parse("h");
    EXPECT_EQ(DFLAGS, DF_STRESS | DF_ORPHANS);
}

TEST_F(StartParm, StartParamsReadsSizesAndFolder) {
    cmdline({"MAXWS=64M", "APL_WS_BASEADDR=1T", "QUOREL= /opt/my apps/quorel#1 \t"});
    startparams();
    EXPECT_EQ(MAXWS, 64 * MB);
    EXPECT_EQ(WSBASEADDR, KB * GB);
    EXPECT_EQ(std::u16string(aplfolder), u"/opt/my apps/quorel#1");
}

TEST_F(StartParm, InstallationFolderDefaultsToTheProgramsFolder) {
    startparams();
    EXPECT_EQ(std::u16string(aplfolder), widen(exefolder()));
    EXPECT_EQ(MAXWS, 256 * MB);
    EXPECT_EQ(WSBASEADDR, 0u);
}

TEST_F(StartParm, OverlongInstallationFolderEndsStartUp) {
    cmdline({"QUOREL=/" + std::string(260, 'q')});
    EXPECT_EXIT(startparams(), ::testing::ExitedWithCode(1),
                "Quorel APL could not initialise because of a bad startup value for QUOREL\\.");
    cmdline({"QUOREL=/" + std::string(259, 'q')});
    startparams();
    EXPECT_EQ(std::u16string(aplfolder).size(), 260u);
}

// ---- brace templates ------------------------------------------------------------------------

// The session's fields, then a table that knows only PRODUCT, then one that
// writes every other name it is given in angle brackets.
size_t writetext(intptr_t arg, char16_t* out, size_t cap) {
    const char16_t* t = reinterpret_cast<const char16_t*>(arg);
    size_t n = 0;
    for (; t[n] && n < cap; n++) out[n] = t[n];
    return n;
}
size_t writeraw(const char16_t* name, size_t len, char16_t* out, size_t cap) {
    std::u16string t = u"<" + std::u16string(name, len) + u">";
    size_t n = t.size() < cap ? t.size() : cap;
    t.copy(out, n);
    return n;
}
const BraceEntry sessionfields[] = {{u"WSID", intptr_t(u"CLEAR WS")}, {u"SNSID", intptr_t(u"")}, {nullptr, 0}};
const BraceEntry productfields[] = {{u"product", intptr_t(u"Quorel")}, {u"WSID", intptr_t(u"never")}, {nullptr, 0}};
const BraceEntry nofields[] = {{nullptr, 0}};
const BraceTable rawtable{nofields, writetext, writeraw, nullptr};
const BraceTable producttable{productfields, writetext, nullptr, nullptr};
const BraceTable sessiontable{sessionfields, writetext, nullptr, &producttable};

struct Braces {
    const char* what;
    const char16_t* tmpl;
    size_t cap;
    bool raw;   // the table with a fallback ends the chain
    const char16_t* expect;
};

void PrintTo(const Braces& b, std::ostream* os) { *os << b.what; }

class BraceTemplate : public testing::TestWithParam<Braces> {};

TEST_P(BraceTemplate, Expands) {
    const Braces& b = GetParam();
    BraceTable session = sessiontable, product = producttable;
    session.next = &product;
    product.next = b.raw ? &rawtable : nullptr;
    char16_t out[65];
    for (char16_t& u : out) u = u'#';
    size_t n = expandbraces(b.tmpl, out, b.cap, &session);
    EXPECT_EQ(std::u16string(out, n), b.expect);
    if (b.cap) {
        EXPECT_EQ(out[n], 0);
    }
    EXPECT_EQ(out[b.cap], u'#');   // nothing past the capacity
}

const Braces braces[] = {
    {"the session caption", u"{WSID} {SNSID}- {PRODUCT}", 64, false, u"CLEAR WS - Quorel"},
    {"names ignore case and the first table wins", u"{wsid}|{Product}", 64, false, u"CLEAR WS|Quorel"},
    {"an unknown field disappears", u"a{NOSUCH}b", 64, false, u"ab"},
    {"a fallback writes what no entry names", u"a{NOSUCH}b", 64, true, u"a<NOSUCH>b"},
    {"a prefix of a name is not the name", u"{WS}{WSIDX}", 64, false, u""},
    {"a brace without a closing one is copied", u"a{WSID", 64, false, u"a{WSID"},
    {"a doubled brace is copied and the next may start a field", u"{{WSID}", 64, false, u"{CLEAR WS"},
    {"a closing brace alone is copied", u"a}b", 64, false, u"a}b"},
    {"the output stops one short of the capacity", u"ab{WSID}", 6, false, u"abCLE"},
    {"a capacity of one holds the terminator", u"ab", 1, false, u""},
    {"no capacity writes nothing", u"ab", 0, false, u""},
};
INSTANTIATE_TEST_SUITE_P(Fields, BraceTemplate, testing::ValuesIn(braces),
                         [](const testing::TestParamInfo<Braces>& i) { return casename(i.param.what, i.index); });

}  // namespace
