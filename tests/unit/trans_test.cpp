// Output translation tables, the format table and the character writer.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ptypair.h"

#include "apltest.h"
#include "appshell/w3task.h"
#include "exec/options.h"
#include "session/console.h"
#include "session/trans.h"
#include "state/event.h"

namespace {

std::vector<std::pair<int, std::string>> reports;

// A reporter that keeps what it was told and returns: the stream is then
// given the built-in table.
void keepreport(int msg) {
    char text[2048];
    transerrtext(text, sizeof text, msg);
    reports.emplace_back(msg, text);
}

class Trans : public testing::Test {
protected:
    std::string dir;
    std::vector<int> opened;
    std::vector<std::string> envs;

    void SetUp() override {
        char tmpl[] = "/tmp/quorel-trans-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* v : {"APLT", "APLF", "APLF0", "QUOREL", "APLTRANS", "APLFMT"}) unsetenv(v);
        setenv("INIFILE", "/nonexistent/quorel-test-settings", 1);
        regbasereset();
        setenv("APLTRANS", dir.c_str(), 1);
        setenv("APLFMT", dir.c_str(), 1);
        transquiet = true;
        transreporter = keepreport;
        reports.clear();
    }
    void TearDown() override {
        transend();
        fmtfree();
        transreporter = nullptr;
        transquiet = false;
        for (int fd : opened) close(fd);
        for (auto& e : envs) unsetenv(e.c_str());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Unbind everything and close the descriptors opened so far.
    void reset() {
        transend();
        for (int fd : opened) close(fd);
        opened.clear();
    }
    void setting(const std::string& name, const std::string& value) {
        setenv(name.c_str(), value.c_str(), 1);
        envs.push_back(name);
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    // A pipe whose write end is a stream with the table of that name (none:
    // no APLT setting); the read end does not block.  On Windows, whose pipes
    // are never read without blocking, a file opened twice stands in.
    std::pair<int, int> pipestream(const char* name) {
        int p[2];
#ifdef _WIN32
        std::string path = dir + "/stream" + std::to_string(opened.size());
        p[1] = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        p[0] = open(path.c_str(), O_RDONLY);
        EXPECT_GE(p[0], 0);
        EXPECT_GE(p[1], 0);
#else
        EXPECT_EQ(pipe(p), 0);
        fcntl(p[0], F_SETFL, O_NONBLOCK);
#endif
        opened.push_back(p[0]);
        opened.push_back(p[1]);
        if (name) setting("APLT" + std::to_string(p[1]), name);
        return {p[0], p[1]};
    }
    // A stream bound to the table text (as table.VOT) and made current: its read end.
    int bound(const std::string& table) {
        file("table.VOT", table);
        auto [r, w] = pipestream("table");
        EXPECT_TRUE(transbind(w));
        transopen(w, nullptr);
        return r;
    }
    static std::string drain(int fd) {
        transflush();
        std::string s;
        char buf[4096];
        ssize_t n;
#ifdef _WIN32
        // The C runtime remembers an end of file met by an earlier read and
        // reads nothing more from the descriptor until it is positioned again.
        lseek(fd, 0, SEEK_CUR);
#endif
        while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
        return s;
    }
    static void put(const std::u32string& s) {
        for (char32_t c : s) transputc(c);
    }
    // The compiled table of the descriptor bound last by bound().
    const TranslateTable* table() {
        StreamRecord* r = transrecord(opened.back());
        return r ? r->table : nullptr;
    }
    static std::string cell(const TranslateTable* t, int row, int mode) {
        int n;
        const uint8_t* p = transcell(t, row, mode, &n);
        return std::string(reinterpret_cast<const char*>(p), size_t(n));
    }
    static int rowof(const TranslateTable* t, int32_t c) {
        for (int i = 0; i < t->nchars; i++)
            if (t->chars[i] == c) return i;
        return -1;
    }
};

// Terminals: pseudo-terminals and the terminal type, POSIX only.
#ifndef _WIN32
class TransPosix : public Trans {};
#endif

// ---- finding tables --------------------------------------------------------------------------------

TEST_F(Trans, PipeWithoutTableGetsTheBuiltInTableQuietly) {
    transquiet = false;
    auto [r, w] = pipestream(nullptr);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(transbind(w));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(transrecord(w)->table, transbuiltin()->table);
    EXPECT_TRUE(reports.empty());
    // Its colours become the palettes; a colour it lacks takes colour 0.
    transpalette();
    struct {
        int n;
        uint8_t fore[3], back[3];
    } colours[] = {
        {0, {192, 192, 192}, {0, 0, 0}},   {1, {0, 0, 128}, {0, 0, 128}},       {7, {0, 0, 0}, {192, 192, 192}},
        {16, {192, 192, 192}, {0, 0, 0}},  {144, {0, 0, 255}, {255, 255, 255}}, {245, {255, 255, 255}, {255, 0, 0}},
        {255, {255, 255, 255}, {255, 0, 0}},
    };
    for (auto& c : colours) {
        for (int copy = 0; copy < 3; copy++) {
            EXPECT_EQ(std::memcmp(forepalette[copy][c.n], c.fore, 3), 0) << c.n << " copy " << copy;
            EXPECT_EQ(std::memcmp(backpalette[copy][c.n], c.back, 3), 0) << c.n << " copy " << copy;
        }
    }
    // The byte maps of a table that writes UTF-8.
    EXPECT_EQ(transforward['A'], 'A');
    EXPECT_EQ(transforward[0xE9], 0xC3);
    EXPECT_EQ(transinverse['A'], 'A');
    EXPECT_EQ(transinverse[0xC3], 0xC0);
    // Writing through it: UTF-8, the line end as a new line.
    transopen(w, nullptr);
    put(U"a\u00E9\r");
    EXPECT_EQ(drain(r), "a\xC3\xA9\n");
}

TEST_F(Trans, MissingTableIsReportedOncePerPathUnlessQuiet) {
    transquiet = false;
    auto [r1, w1] = pipestream("absent");
    auto [r2, w2] = pipestream("absent");
    testing::internal::CaptureStderr();
    transbind(w1);
    transbind(w2);   // the same path: not again
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Stream " + std::to_string(w1) + " : Can't access \"" + dir + "/absent.VOT\"\n");
    EXPECT_EQ(transrecord(w1)->table, transbuiltin()->table);
    EXPECT_EQ(transbuiltin()->table->refcount, 3);
    transend();
    transquiet = true;
    auto [r3, w3] = pipestream("other");
    testing::internal::CaptureStderr();
    transbind(w3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Trans, ExtensionOnlyForNamesWithout) {
    transquiet = false;
    file("mytable.VOT", "65: 97\n");
    file("my.table", "65: 98\n");
    file("sub/x.VOT", "65: 99\n");
    struct {
        std::string name;
        std::string out;   // of "A", or the message
    } cases[] = {
        {"mytable", "a"},
        {"my.table", "b"},
        {dir + "/sub/x", "c"},   // a path gets the extension too
        {"sub\\", "Can't access \"sub\\\""},
        {"sub/", "Can't access \"sub/\""},
    };
    for (auto& c : cases) {
        auto [r, w] = pipestream(c.name.c_str());
        testing::internal::CaptureStderr();
        transbind(w);
        std::string said = testing::internal::GetCapturedStderr();
        if (c.out.size() > 1) {
            EXPECT_NE(said.find(c.out), std::string::npos) << c.name << ": " << said;
            continue;
        }
        EXPECT_EQ(said, "") << c.name;
        transopen(w, nullptr);
        transputc(U'A');
        EXPECT_EQ(drain(r), c.out) << c.name;
    }
}

TEST_F(Trans, IncludeOfTheSameNameComesFromTheNextDirectory) {
    std::filesystem::create_directories(dir + "/a");
    std::filesystem::create_directories(dir + "/b");
    setting("APLTRANS", dir + "/a;" + dir + "/b");
    file("a/default.VOT", "+ local changes\nMOD: default\n66: 120\n");
    file("b/default.VOT", "UTF: 8\n65: 97\n66: 98\n");
    auto [r, w] = pipestream("default");
    ASSERT_TRUE(transbind(w));
    const TranslateTable* t = transrecord(w)->table;
    ASSERT_NE(t, transbuiltin()->table);
    EXPECT_EQ(t->utf, 8);
    transopen(w, nullptr);
    put(U"ABC");
    // The including table's row wins over the included one's.
    EXPECT_EQ(drain(r), "axC");
}

TEST_F(Trans, ListEndsAtItsFirstEmptyEntry) {
    std::filesystem::create_directories(dir + "/a");
    std::filesystem::create_directories(dir + "/b");
    setting("APLTRANS", dir + "/a;;" + dir + "/b");
    file("b/t.VOT", "65: 97\n");
    transquiet = false;
    auto [r, w] = pipestream("t");
    testing::internal::CaptureStderr();
    transbind(w);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"" + dir + "/a/t.VOT\""), std::string::npos);
}

TEST_F(Trans, DefaultFolderWithoutAPLTRANS) {
    unsetenv("APLTRANS");
    setting("QUOREL", dir);
    file("apltrans/t.VOT", "65: 97\n");
    auto [r, w] = pipestream("t");
    transbind(w);
    transopen(w, nullptr);
    transputc(U'A');
    EXPECT_EQ(drain(r), "a");
}

// A terminal stream without an APLT<n> setting takes APLT, then TERM, then "default".
#ifndef _WIN32
TEST_F(TransPosix, TerminalNamesItsTableFromTheTerminalType) {
    int m, s;
    ASSERT_TRUE(ptypair(&m, &s));
    opened.push_back(m);
    opened.push_back(s);
    ASSERT_LT(s, NSTREAMS);
    file("vt-test.VOT", "65: 49\n");
    file("chosen.VOT", "65: 50\n");
    setting("TERM", "vt-test");
    transbind(s);
    EXPECT_EQ(transrecord(s)->table->chars[0], 65);
    EXPECT_EQ(cell(transrecord(s)->table, 0, 0), "1");
    transend();
    setting("APLT", "chosen");
    transbind(s);
    EXPECT_EQ(cell(transrecord(s)->table, 0, 0), "2");
}
#endif

TEST_F(Trans, StreamsShareRecordsAndTables) {
    file("shared.VOT", "65: 97\n");
    auto [r1, w1] = pipestream("shared");
    auto [r2, w2] = pipestream("shared");
    int d = dup(w1);
    opened.push_back(d);
    ASSERT_LT(d, NSTREAMS);
    transbind(w1);
    transbind(w2);
    transbind(d);
    // One open file, one record; one table file, one table.
    EXPECT_EQ(transrecord(d), transrecord(w1));
    EXPECT_NE(transrecord(w2), transrecord(w1));
    EXPECT_EQ(transrecord(w2)->table, transrecord(w1)->table);
    EXPECT_EQ(transrecord(w1)->table->refcount, 2);
}

// ---- compiling --------------------------------------------------------------------------------------

TEST_F(Trans, StarRepeatsTheCellsCyclically) {
    bound("66: 1, 2, 3, 4\n65: 65, 27 65 *\n");
    const TranslateTable* t = table();
    ASSERT_EQ(t->modes, 4);
    int row = rowof(t, 65);
    ASSERT_GE(row, 0);
    const char* want[4] = {"A", "\x1b" "A", "A", "\x1b" "A"};
    for (int m = 0; m < 4; m++) EXPECT_EQ(cell(t, row, m), want[m]) << m;
    // Without '*' the cells left over are empty.
    EXPECT_EQ(cell(t, rowof(t, 66), 3), "\x04");
}

TEST_F(Trans, LowerDefinitionWins) {
    bound("65: 1\nCC: 5\nRESET: 7\nUTF: 16\n65: 2\nCC: 6\nRESET: 8\nUTF: 8\n");
    const TranslateTable* t = table();
    EXPECT_EQ(t->nchars, 1);
    EXPECT_EQ(cell(t, 0, 0), "\x02");
    EXPECT_EQ(cell(t, ROW_CC, 0), "\x06");
    const TableEntry* e = transentry(t, TK_RESET);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(t->bytes[e->offset], 8);
    EXPECT_EQ(t->utf, 8);
}

TEST_F(Trans, ModeCountComesFromTheCommasAfterTheLastColon) {
    struct {
        const char* text;
        int modes;
    } cases[] = {
        {"65: 1\n", 1},
        {"65: 1, 2\n", 2},
        {"65: 1, 2 + a, b, c, d\n", 2},
        {"+ a, b, c\n65: 1,,\n", 3},
        {"M1: ,\n", 2},
    };
    for (auto& c : cases) {
        bound(c.text);
        EXPECT_EQ(table()->modes, c.modes) << c.text;
        reset();
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Trans, NumbersAndBytes) {
    bound("0x42: 0X63 + hex\n67: 300\n68:\n");
    const TranslateTable* t = table();
    EXPECT_EQ(cell(t, rowof(t, 0x42), 0), "c");
    // A byte keeps the low 8 bits of its number.
    EXPECT_EQ(cell(t, rowof(t, 67), 0), ",");
    EXPECT_EQ(cell(t, rowof(t, 68), 0), "");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Trans, NamedSequencesWithInitFirst) {
    bound("RESET: 27 99\nC1: 1 2 3\nB 2: 4 5 6\nV3: 7\nINIT: 9\nC 255: 8\n");
    const TranslateTable* t = table();
    ASSERT_EQ(t->nentries, 6);
    EXPECT_EQ(t->entries[0].key, TK_INIT);
    struct {
        int key;
        std::string bytes;
    } cases[] = {{TK_RESET, "\x1b" "c"}, {tk_fore(1), "\1\2\3"}, {tk_back(2), "\4\5\6"},
                 {tk_video(3), "\7"},    {tk_fore(255), "\x08"}, {TK_INIT, "\x09"}};
    for (auto& c : cases) {
        const TableEntry* e = transentry(t, c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->bytes + e->offset), e->length), c.bytes) << c.key;
    }
}

TEST_F(Trans, SyntaxErrorsAndTheirLines) {
    std::string many;
    for (int i = 0; i < 257; i++) many += std::to_string(1000 + i) + ": 1\n";
    std::string longcell;
    for (int i = 0; i < 256; i++) longcell += " 1";
    struct {
        std::string text;
        int msg;
        unsigned line;
        const char* shown;
    } cases[] = {
        {"+ x\n65: 1\n65 1\n", TE_COLON, 3, "65 1"},
        {"65: x\n", TE_SYNTAX, 1, "65: x"},
        {"UTF: x\n", TE_DIGIT, 1, "UTF: x"},
        {"M 256: 1\n", TE_BIG, 1, "M 256: 1"},
        {"65: 99999999\n", TE_BIG, 1, "65: 99999999"},
        {"UTF: 7\n", TE_UTF, 1, "UTF: 7"},
        {"65: 1\n  XYZ: 1\n", TE_SYNTAX, 2, "XYZ: 1"},
        {"65: 1 ; 2\n", TE_SYNTAX, 1, "65: 1 ; 2"},
        {"65: 1a\n", TE_SYNTAX, 1, "65: 1a"},
        {"INIT: 1, 2\n", TE_SYNTAX, 1, "INIT: 1, 2"},
        {"C: 1\n", TE_DIGIT, 1, "C: 1"},
        {"0x: 1\n", TE_DIGIT, 1, "0x: 1"},
        {"RESET 1\n", TE_COLON, 1, "RESET 1"},
        {"65: 1\r\n66: 2\r\n67: 3 *\r\n68: 4 4\r", TE_NOTEND, 4, "68: 4 4"},
        {"65: 1\n66: 2", TE_NOTEND, 2, "66: 2"},
        {"", TE_NOTEND, 1, ""},
        {"MOD 1\n", TE_COLON, 1, "MOD 1"},
        {"\n+ c\nMOD: " + std::string(260, 'n') + "\n", TE_MODNAME, 3, nullptr},
        {many, TE_CHARS, 1, "1000: 1"},
        {std::string(32768, '\n'), TE_TOOBIG, 0, ""},
        // Rows repeated over many modes fill the block.
        {"0:" + std::string(249, ',') + "\n65: 1 2 3 4 5 6 7 8 9 10 11 12 *\n", TE_TOOBIG, 2,
         "65: 1 2 3 4 5 6 7 8 9 10 11 12 *"},
        {"0:" + std::string(256, ',') + "\n", TE_TOOBIG, 0, ""},
        {"65:" + longcell + "\n", TE_TOOBIG, 1, nullptr},
    };
    for (auto& c : cases) {
        reports.clear();
        int r = bound(c.text);
        ASSERT_EQ(reports.size(), 1u) << c.text;
        EXPECT_EQ(reports[0].first, c.msg) << c.text;
        std::string want = "Stream " + std::to_string(opened.back()) + ": " + dir + "/table.VOT line : " +
                           std::to_string(c.line) + " ";
        EXPECT_EQ(reports[0].second.substr(0, want.size()), want) << c.text;
        if (c.shown) {
            std::string tail = std::string(". \"") + c.shown + "\"";
            EXPECT_EQ(reports[0].second.substr(reports[0].second.size() - tail.size()), tail) << c.text;
        }
        // The stream goes on with the built-in table.
        EXPECT_EQ(table(), transbuiltin()->table);
        transputc(U'\u00E9');
        EXPECT_EQ(drain(r), "\xC3\xA9");
        reset();
    }
}

TEST_F(Trans, ReportTextNamesTheIncludeAndCountsLinesInItsFile) {
    file("inc.VOT", "65: 1\n\n66: oops\n");
    bound("MOD: inc\n67: 3\n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, "Stream " + std::to_string(opened.back()) + ": " + dir + "/table.VOT MOD:" + dir +
                                     "/inc.VOT line : 3 invalid syntax. \"66: oops\"");
}

TEST_F(Trans, IncludeThatCannotBeOpened) {
    transquiet = false;
    testing::internal::CaptureStderr();
    bound("MOD: nowhere + comment\n65: 1\n");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Stream " + std::to_string(opened.back()) + " : Can't access \"" + dir + "/nowhere.VOT\" from \n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, TE_INCLUDE);
    EXPECT_NE(reports[0].second.find(" MOD:" + dir + "/nowhere.VOT line : 1 . \"MOD: nowhere + comment\""),
              std::string::npos)
        << reports[0].second;
}

TEST_F(Trans, TooManyCharactersAllowsRedefinitions) {
    std::string text;
    for (int i = 0; i < 256; i++) text += std::to_string(1000 + i) + ": 1\n";
    text += "1000: 2\n";
    bound(text);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(table()->nchars, 256);
}

#ifndef _WIN32
void fatalbind(const std::string& path) {
    transreporter = nullptr;
    setenv("APLT5", path.c_str(), 1);
    int p[2];
    if (pipe(p) != 0 || dup2(p[1], 5) != 5) std::exit(99);
    transbind(5);
    std::exit(0);
}

TEST_F(TransPosix, FatalReportEndsTheProcess) {
    std::string path = file("bad.VOT", "65: 1\n66: 2\n67: 3\n68: 4 \x1a \x1a  ");
    EXPECT_EXIT(fatalbind(path), testing::ExitedWithCode(1),
                "^Quorel Vessa-64: Stream 5: " + path +
                    " line : 4 file not ASCII / not terminated by newline\\. \"68: 4 ");
}
#endif

// ---- writing ----------------------------------------------------------------------------------------

TEST_F(Trans, Utf8ForCharactersWithoutARow) {
    int r = bound("UTF: 8\n65: 97\n");
    put(U"A\u00E9\u0800\U0001F600B");
    EXPECT_EQ(drain(r), "a\xC3\xA9\xE0\xA0\x80\xF0\x9F\x98\x80" "B");
}

TEST_F(Trans, CharacterZeroStandsInWithoutUtf) {
    int r = bound("0: 63\n65: 97\n");
    put(U"AZ\u00E9");
    EXPECT_EQ(drain(r), "a??");
    EXPECT_EQ(transcolumn(), 3);
    transend();
    r = bound("65: 97\n");
    put(U"AZ");
    EXPECT_EQ(drain(r), "a");
}

TEST_F(Trans, ModesSwitchWhenACellIsEmpty) {
    int r = bound("65: 65,\n66: , 66\nM0: , 15\nM1: 14,\nCC: , 7\n");
    put(U"ABA");
    transputcc();
    EXPECT_EQ(drain(r), "A\x0e" "B\x0f" "A\x0e\x07");
    // A new binding starts in mode 0 again.
    transopen(opened.back(), nullptr);
    transputc(U'A');
    EXPECT_EQ(drain(r), "A");
}

TEST_F(Trans, SwitchRowsBeyondTheModesAreIgnored) {
    int r = bound("65: 65\nM1: 9\nM0: 8\n");
    EXPECT_TRUE(reports.empty());
    transputc(U'A');
    EXPECT_EQ(drain(r), "A");
}

TEST_F(Trans, ColumnAndLineFeed) {
    int r = bound("UTF: 8\n");
    put(U"abc");
    EXPECT_EQ(transcolumn(), 3);
    transputc(10);
    // The blanks take the cursor back to its column.
    EXPECT_EQ(drain(r), "abc\n   ");
    EXPECT_EQ(transcolumn(), 3);
    put(U"\b\b");
    EXPECT_EQ(transcolumn(), 1);
    put(U"\b\b\b");
    EXPECT_EQ(transcolumn(), 0);
    put(U"xy\r");
    EXPECT_EQ(transcolumn(), 0);
    transputc(10);
    EXPECT_EQ(drain(r), "\b\b\b\b\bxy\n\n");
}

TEST_F(Trans, KeysThroughTheWriter) {
    int r = bound("RESET: 27 99\nINIT: 9\nV3: 7\nC1:\n");
    transputkey(TK_RESET);
    transputkey(TK_INIT);
    transputkey(tk_fore(1));   // empty
    transputkey(tk_fore(2));   // absent
    EXPECT_EQ(drain(r), "\x1b" "c");
    // The length keeper tells whether an entry exists.
    TransWriter old = transsetwriter(translengthkeeper);
    struct {
        int key;
        size_t length;
    } cases[] = {{tk_video(3), 1}, {tk_video(4), 0}, {TK_RESET, 2}, {TK_INIT, 0}};
    for (auto& c : cases) {
        translength = 0;
        transputkey(c.key);
        EXPECT_EQ(translength, c.length) << c.key;
    }
    transsetwriter(old);
    EXPECT_EQ(drain(r), "");
}

TEST_F(Trans, EndWritesResetOncePerOpenFile) {
    file("t.VOT", "UTF: 8\nRESET: 82 83 84\n");
    auto [r, w] = pipestream("t");
    int d = dup(w);
    opened.push_back(d);
    auto [r2, w2] = pipestream("t");
    transbind(w);
    transbind(d);
    transbind(w2);
    transopen(d, nullptr);
    transputc(U'x');
    transopen(w, nullptr);
    transend();
    EXPECT_EQ(drain(r), "xRST");
    // Never bound for output: nothing.
    EXPECT_EQ(drain(r2), "");
    EXPECT_EQ(transrecord(w), nullptr);
    EXPECT_EQ(transfd(), -1);
}

#ifndef _WIN32
// The table of standard output, when that is a terminal, gives the palettes.
void terminalpalette(const std::string& path) {
    int m, s;
    if (!ptypair(&m, &s) || dup2(s, 1) != 1) std::exit(91);
    setenv("APLT1", path.c_str(), 1);
    transbind(1);
    transpalette();
    const uint8_t want5[3] = {1, 2, 3}, want9[3] = {4, 5, 6}, back9[3] = {7, 8, 9};
    bool ok = std::memcmp(forepalette[0][5], want5, 3) == 0 && std::memcmp(forepalette[0][9], want9, 3) == 0 &&
              std::memcmp(backpalette[1][9], back9, 3) == 0 && std::memcmp(backpalette[0][5], back9, 3) == 0 &&
              transforward['A'] == 'a' && transforward['B'] == 'B' && transinverse['a'] == 'A';
    std::exit(ok ? 0 : 92);
}

TEST_F(TransPosix, TerminalTableGivesThePalettesAndByteMaps) {
    std::string path = file("term.VOT", "C0: 4 5 6\nC5: 1 2 3 4\nB0: 7 8 9\n65: 97,\n66: ,66\nM1: 14,\n");
    EXPECT_EXIT(terminalpalette(path), testing::ExitedWithCode(0), "");
}
#endif

// ---- start and end ---------------------------------------------------------------------------------

TEST_F(Trans, StartAndEndEvents) {
    file("default.VFT", "D: Sun Mon Tue Wed Thu Fri Sat\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\nF0: DD\n");
    transquiet = false;
    transreporter = nullptr;
    transevent(EV_START);
    // Without a session nothing is said about missing tables.
    EXPECT_TRUE(transquiet);
    EXPECT_EQ(transreporter, transfatal);
    EXPECT_EQ(fmtstatus, 0);
    EXPECT_EQ(fmtlength(fk_day(6)), 3);
    const char* rest;
    int msg;
    EXPECT_EQ(keyparse("CP", &rest, &msg), -32);
    transevent(EV_EXIT);
    EXPECT_EQ(fmttable, nullptr);
    EXPECT_EQ(transrecord(2), nullptr);
    transreporter = keepreport;
}

#ifndef _WIN32
void startwithtable(const std::string& path) {
    for (const char* v : {"MAXWS", "APL_WS_BASEADDR", "QUOREL", "APLTRANS"}) unsetenv(v);
    setenv("INIFILE", "/nonexistent/quorel-test-settings", 1);
    // Standard output comes first; standard error shares its record.
    setenv("APLT1", path.c_str(), 1);
    regbasereset();
    DFLAGS = 0;
    transreporter = nullptr;
    if (!std::freopen("/dev/null", "r", stdin)) std::exit(99);
    dup2(2, 1);
    transhook();
    const char* args[] = {"quorel", nullptr};
    aplwinmain(1, const_cast<char**>(args));
    std::exit(98);
}

TEST_F(TransPosix, StartOfTheInterpreterBindsTheTables) {
    std::string bad = file("bad.VOT", "65: 1\n66\n");
    EXPECT_EXIT(startwithtable(bad), testing::ExitedWithCode(1),
                "^Quorel Vessa-64: Stream 1: " + bad + " line : 2 colon expected\\. \"66\"\n$");
    // The prompt goes through the table; its end writes the RESET sequence.
    std::string good = file("good.VOT", "UTF: 8\n32: 95\nRESET: 82 83 84\n");
    EXPECT_EXIT(startwithtable(good), testing::ExitedWithCode(0), "^______RST$");
}
#endif

// ---- format table ----------------------------------------------------------------------------------

class Format : public Trans {};

TEST_F(Format, NamesFormatsAndEmptyTexts) {
    file("default.VFT",
         "+ the format table\n"
         "D: Sun Mon Tue\n"
         "  D: Wed Thu Fri Sat + more days\n"
         "M: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n"
         "F0 = --/--/--: DD/MM/YY   \n"
         "F1: YYYY-MM-DD\n"
         "F0: MM/DD/YY\n"
         "F2=\\233t\\101:D\\233 + escapes\n");
    fmtread();
    ASSERT_EQ(fmtstatus, 0);
    ASSERT_NE(fmttable, nullptr);
    EXPECT_EQ(fmttable->days, 7);
    EXPECT_EQ(fmttable->months, 12);
    EXPECT_EQ(fmttable->formats, 4);
    struct {
        int key;
        std::u32string text;
    } cases[] = {
        {fk_day(0), U"Sun"},        {fk_day(3), U"Wed"},   {fk_day(6), U"Sat"},
        {fk_month(0), U"Jan"},      {fk_month(11), U"Dec"},
        {fk_format(0), U"MM/DD/YY"},   // the later line wins, without its empty text
        {fk_format(1), U"YYYY-MM-DD"}, {fk_format(2), U"D\u00E9"}, {fk_empty(2), U"\u00E9te"},
    };
    for (auto& c : cases) {
        int n = fmtlength(c.key);
        const char32_t* t = fmttext(c.key);
        ASSERT_NE(t, nullptr) << c.key;
        EXPECT_EQ(std::u32string(t, size_t(n)), c.text) << c.key;
    }
    EXPECT_EQ(fmttext(fk_empty(0)), nullptr);
    EXPECT_EQ(fmtlength(fk_empty(0)), 0);
    EXPECT_EQ(fmtlength(fk_format(9)), 0);
}

TEST_F(Format, StatusOfBadTables) {
    const std::string good = "D: Sun Mon Tue Wed Thu Fri Sat\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n";
    std::string elevenf, tenf;
    for (int i = 0; i < 11; i++) elevenf += "F" + std::to_string(i % 3) + ": DD\n";
    tenf = elevenf.substr(elevenf.find('\n') + 1);
    struct {
        std::string text;
        int status;
    } cases[] = {
        {good, 0},
        {good + tenf, 0},
        {good + elevenf, 71},
        {"D: Sun Mon Tue Wed Thu Fri\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n", 71},
        {good + "D: Extra\n", 71},
        {good + "M: Extra\n", 71},
        {good + "F0:\n", 71},
        {good + "F0 DD\n", 71},
        {good + "F256: DD\n", 71},
        {good + "F0: D\\25x\n", 71},
        {good + "F0: D\\256\n", 71},
        {good + "F0: D\tD\n", 71},
        {good + "X: 1\n", 71},
        {"D: Sun Mon Tue Wed Thu Fri Sa7\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n", 71},
        {good + "F0: DD", 71},
        {"MOD: elsewhere\n" + good, 70},
    };
    for (auto& c : cases) {
        file("default.VFT", c.text);
        fmtread();
        EXPECT_EQ(fmtstatus, c.status) << c.text;
        EXPECT_EQ(fmttable != nullptr, c.status == 0) << c.text;
    }
    std::filesystem::remove(dir + "/default.VFT");
    fmtread();
    EXPECT_EQ(fmtstatus, 70);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Format, SettingsChooseTheFile) {
    std::filesystem::create_directories(dir + "/a");
    std::filesystem::create_directories(dir + "/b");
    const std::string base = "D: Sun Mon Tue Wed Thu Fri Sat\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n";
    file("b/mine.VFT", base + "F0: b\n");
    file("b/other.VFT", base + "F0: other\n");
    setting("APLFMT", dir + "/a;" + dir + "/b");
    setting("APLF", "other");
    fmtread();
    EXPECT_EQ(fmtstatus, 0);
    EXPECT_EQ(fmttext(fk_format(0))[0], U'o');
    setting("APLF0", "mine");
    fmtread();
    EXPECT_EQ(fmttext(fk_format(0))[0], U'b');
    // Without APLFMT: the installation's folder.
    unsetenv("APLFMT");
    setting("QUOREL", dir + "/b");
    file("b/aplfmt/mine.VFT", base + "F0: q\n");
    fmtread();
    EXPECT_EQ(fmttext(fk_format(0))[0], U'q');
}

TEST_F(Format, LongTextIsANonceError) {
    file("default.VFT", "D: Sun Mon Tue Wed Thu Fri Sat\nM: Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec\n"
                        "F0: DDDDDDDDDDDDDDDD\nF1: DDDDDDDDDDDDDDDDD\nF2: D\n");
    fmtread();
    ASSERT_EQ(fmtstatus, 0);
    EXPECT_EQ(fmtlength(fk_format(1)), 17);
    EXPECT_EQ(apl_catch([] { fmttext(fk_format(1)); }), uint32_t(ERR_NONCE));
    ASSERT_NE(fmttext(fk_format(0)), nullptr);
    // The buffer keeps the longer text behind a shorter one.
    const char32_t* t = fmttext(fk_format(2));
    EXPECT_EQ(t[0], U'D');
    EXPECT_EQ(t[1], U'D');
}

TEST_F(Format, NoTableNoTexts) {
    fmtfree();
    EXPECT_EQ(fmttext(fk_day(0)), nullptr);
    EXPECT_EQ(fmtlength(fk_day(0)), 0);
}

}  // namespace
