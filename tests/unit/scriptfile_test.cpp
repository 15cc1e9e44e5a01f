// Script text files: read as vectors of lines with a record of the file,
// a file changed behind the interpreter's back noticed, written back in its
// encoding and line end, and a linked file's text read when it is used.
#include <cstdio>
#include <string>
#include <vector>

#include "appshell/msgbox.h"
#include "argfixture.h"
#include "exec/vref.h"
#include "memory/squeeze.h"
#include "session/scriptfile.h"
#include "state/guard.h"
#include "valbuild.h"

namespace {

constexpr uint32_t ERR_FILENAME = 22, ERR_TRANSLATION = 92;

// The questions' own answerer, before a fixture replaces it.
bool (*const askbox)(int, const char*) = scriptconfirm;

int answer = 1;   // what the questions are answered
std::vector<int> asked;
bool confirm(int q, const char*) {
    asked.push_back(q);
    return answer;
}

class ScriptFile : public ArgFixture {
protected:
    void SetUp() override {
        ArgFixture::SetUp();
        aplstarted = true;   // errors reach the reads' own recovery points
        scriptfile_init();
        scriptconfirm = confirm;
        answer = 1;
        asked.clear();
        protpush(&record);
        protpush(&value);
    }
    void TearDown() override {
        protdrop(&value);
        protdrop(&record);
        clearregs();
        scriptconfirm = askbox;
        for (const std::string& f : files) std::remove(f.c_str());
        aplstarted = false;
        ArgFixture::TearDown();
    }
    ProtectedLocal record, value;
    std::vector<std::string> files;

    std::string name(const char* base) {
        std::string n = owntemp(std::string("scriptfile_") + base);
        files.push_back(n);
        return n;
    }
    static void put(const std::string& f, const std::string& bytes) {
        FILE* p = std::fopen(f.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), p);
        std::fclose(p);
    }
    static std::string get(const std::string& f) {
        std::string s;
        FILE* p = std::fopen(f.c_str(), "rb");
        if (!p) return "(none)";
        for (int c; (c = std::fgetc(p)) != EOF;) s += char(c);
        std::fclose(p);
        return s;
    }
    static std::u32string wide(const std::string& s) { return std::u32string(s.begin(), s.end()); }
    uint32_t read(const std::string& f, bool interactive, bool* changed = nullptr) {
        Status st;
        bool c;
        std::u32string w = wide(f);
        readscript(&st, w.c_str(), &record.pocket, &value.pocket, interactive, changed ? changed : &c);
        return st.en;
    }
    uint32_t write(const Val& v, bool interactive) {
        slotrelease(&value.pocket);
        value.pocket = build(v);
        Status st;
        writescript(&st, &record.pocket, &value.pocket, interactive);
        return st.en;
    }
    std::vector<std::u32string> lines() const {
        std::vector<std::u32string> out;
        W* v = P(value.pocket);
        for (UW i = 0; i < pocketcount(v); i++) {
            W* l = P(static_cast<W*>(pdata(v))[i]);
            std::u32string s(pocketcount(l) + 1, U'\0');
            arrtostr32(l, s.data(), pocketcount(l));
            s.resize(pocketcount(l));
            out.push_back(s);
        }
        return out;
    }
    W word(int i) const { return P(record.pocket)[i]; }
};

using Lines = std::vector<std::u32string>;

TEST_F(ScriptFile, AFileIsReadAsItsLinesWithARecord) {
    std::string f = name("lines.apl");
    put(f, "\xEF\xBB\xBFr\xE2\x86\x90x+1\r\n\r\n\xE2\x8D\x9D last");
    ASSERT_EQ(read(f, false), 0u);
    EXPECT_EQ(lines(), (Lines{U"r←x+1", U"", U"⍝ last"}));
    ASSERT_TRUE(isref(record.pocket));
    EXPECT_EQ(word(SF_ENCODING), ENC_UTF8);
    EXPECT_EQ(word(SF_LINEEND), LE_CRLF);
    EXPECT_NE(word(SF_CHECK), 0);
    EXPECT_GT(word(SF_TIMEHI) << 32 | word(SF_TIMELO), W(1500000000000));
    W* nm = P(word(SF_NAME));
    EXPECT_EQ(std::u32string(static_cast<char32_t*>(pdata(nm)), pocketcount(nm)), wide(f));
    // a record whose name has been narrowed still names the file
    squeeze_array(P(word(SF_NAME)));
    ASSERT_NE(ptype(P(word(SF_NAME))), uint32_t(ET_WCHAR32));
    slotrelease(&value.pocket);
    ASSERT_EQ(read("ignored", false), 0u);
    EXPECT_EQ(lines(), (Lines{U"r←x+1", U"", U"⍝ last"}));
    // an empty file: no lines
    std::string e = name("empty.apl");
    put(e, "");
    slotrelease(&record.pocket);
    ASSERT_EQ(read(e, false), 0u);
    EXPECT_EQ(lines(), Lines{});
    EXPECT_EQ(word(SF_LINEEND), LE_LF);
}

// Read again through its record: a file that changed meanwhile gives no
// text to a caller that cannot be asked, and its new text to one that keeps it.
TEST_F(ScriptFile, AChangedFileIsNoticed) {
    std::string f = name("changed.apl");
    put(f, "a\nb\n");
    ASSERT_EQ(read(f, false), 0u);
    ASSERT_EQ(read("ignored", false), 0u) << "unchanged: read again";
    EXPECT_EQ(lines(), (Lines{U"a", U"b"}));
    put(f, "a\nc\n");
    EXPECT_EQ(read("ignored", false), uint32_t(-1));
    EXPECT_FALSE(isref(value.pocket)) << "the text is dropped";
    answer = 0;
    EXPECT_EQ(read("ignored", true), uint32_t(-1)) << "continue without text";
    answer = 1;
    bool changed = false;
    ASSERT_EQ(read("ignored", true, &changed), 0u);
    EXPECT_TRUE(changed);
    EXPECT_EQ(lines(), (Lines{U"a", U"c"}));
    EXPECT_EQ(asked, (std::vector<int>{SQ_CHANGED, SQ_CHANGED}));
    // the record now knows the new text
    ASSERT_EQ(read("ignored", false), 0u);
}

TEST_F(ScriptFile, AMissingFileIsMadeWhenTheUserAgrees) {
    std::string f = name("missing.apl");
    std::remove(f.c_str());
    EXPECT_EQ(read(f, false), ERR_FILENAME);
    EXPECT_TRUE(asked.empty()) << "nobody to ask";
    answer = 0;
    EXPECT_EQ(read(f, true), ERR_FILENAME);
    EXPECT_EQ(get(f), "(none)");
    answer = 1;
    ASSERT_EQ(read(f, true), 0u);
    EXPECT_EQ(get(f), "");
    EXPECT_EQ(lines(), Lines{});
    EXPECT_EQ(word(SF_ENCODING), ENC_UTF8);
}

// Writing keeps the file's line end and encoding; text the encoding cannot
// hold is TRANSLATION ERROR unless the user takes UTF-8, which then stays.
TEST_F(ScriptFile, WritingKeepsTheFilesFormUnlessItCannotHoldTheText) {
    std::string f = name("bytes.txt");
    put(f, "caf\xE9\r\nx\r\n");
    ASSERT_EQ(read(f, false), 0u);
    EXPECT_EQ(lines(), (Lines{U"café", U"x"}));
    EXPECT_EQ(word(SF_ENCODING), ENC_BYTE);
    ASSERT_EQ(write(nv({cv(U"crème"), cv(U"")}), false), 0u);
    EXPECT_EQ(get(f), "cr\xE8me\r\n\r\n");
    ASSERT_EQ(read("ignored", false), 0u) << "what was written is not a change";
    EXPECT_EQ(write(nv({cv(U"⍳3")}), false), ERR_TRANSLATION);
    EXPECT_EQ(get(f), "cr\xE8me\r\n\r\n") << "the file is left alone";
    answer = 0;
    EXPECT_EQ(write(nv({cv(U"⍳3")}), true), ERR_TRANSLATION);
    answer = 1;
    ASSERT_EQ(write(nv({cv(U"⍳3"), cv(U"é")}), true), 0u);
    EXPECT_EQ(get(f), "\xE2\x8D\xB3" "3\r\n\xC3\xA9\r\n");
    EXPECT_EQ(word(SF_ENCODING), ENC_UTF8);
    // one character vector is one line; anything but text is refused
    ASSERT_EQ(write(cv(U"solo"), false), 0u);
    EXPECT_EQ(get(f), "solo\r\n");
    EXPECT_EQ(write(nv({iv({1, 2})}), false), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(write(iv({1}), false), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(get(f), "solo\r\n");
}

// UTF-16 files of either byte order and line end are read after their mark
// and written back in their own form; characters beyond 16 bits go as pairs.
TEST_F(ScriptFile, Utf16FilesKeepTheirByteOrderAndLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        W enc, lineend;
        std::string rewritten;   // the lines "a" and "𝔸"
    } cases[] = {
        {"little-endian, LF", std::string("\xFF\xFEx\0\n\0y\0\n\0", 10), ENC_UTF16, LE_LF,
         std::string("\xFF\xFE" "a\0\n\0\x35\xD8\x38\xDD\n\0", 12)},
        {"big-endian, CR LF", std::string("\xFE\xFF\0x\0\r\0\n\0y", 10), ENC_UTF16BE, LE_CRLF,
         std::string("\xFE\xFF\0a\0\r\0\n\xD8\x35\xDD\x38\0\r\0\n", 16)},
    };
    for (const Case& c : cases) {
        std::string f = name("utf16.txt");
        put(f, c.bytes);
        slotrelease(&record.pocket);
        ASSERT_EQ(read(f, false), 0u) << c.what;
        EXPECT_EQ(lines(), (Lines{U"x", U"y"})) << c.what;
        EXPECT_EQ(word(SF_ENCODING), c.enc) << c.what;
        EXPECT_EQ(word(SF_LINEEND), c.lineend) << c.what;
        ASSERT_EQ(write(nv({cv(U"a"), cv(U"𝔸")}), false), 0u) << c.what;
        EXPECT_EQ(get(f), c.rewritten) << c.what;
        ASSERT_EQ(read("ignored", false), 0u) << c.what;
        EXPECT_EQ(lines(), (Lines{U"a", U"𝔸"})) << c.what;
    }
}

// U+10FFFF is the last character a pair stands for; one beyond it has no
// UTF-16 form, and the file is left alone as for any text it cannot hold.
TEST_F(ScriptFile, Utf16FilesRefuseCharactersBeyondTheLastPair) {
    std::string f = name("utf16last.txt");
    put(f, std::string("\xFF\xFEx\0\n\0", 6));
    ASSERT_EQ(read(f, false), 0u);
    ASSERT_EQ(write(nv({cv(U"\U0010FFFF")}), false), 0u);
    const std::string last("\xFF\xFE\xFF\xDB\xFF\xDF\n\0", 8);
    EXPECT_EQ(get(f), last);
    ASSERT_EQ(read("ignored", false), 0u);
    EXPECT_EQ(write(nv({cv(std::u32string{U'a', char32_t(0x110000)})}), false), ERR_TRANSLATION);
    EXPECT_EQ(get(f), last);
}

// A linked file's reference gives the file's text when its value is used;
// a file that has gone leaves it without a value.
TEST_F(ScriptFile, ALinkedFileIsReadWhenUsed) {
    std::string f = name("linked.apl");
    put(f, "one\ntwo\n");
    ASSERT_EQ(read(f, false), 0u);
    ProtectedLocal link;
    protpush(&link, A(vref_new(8, 29)));
    P(link.pocket)[7] = record.pocket;
    record.pocket = 0;
    auto use = [&] {
        clearregs();
        setr(P(si_ref(link.pocket)));
        return guarded([] { vref_resolve(&reg(REG_RIGHT).pocket); }) ? 0u : guarderror;
    };
    ASSERT_EQ(use(), 0u);
    W* v = P(reg(REG_RIGHT).pocket);
    ASSERT_EQ(pkind(v), uint32_t(PK_NESTED));
    EXPECT_EQ(pocketcount(v), 2u);
    ASSERT_EQ(use(), 0u) << "read again, unchanged";
    put(f, "one\ntwo\nthree\n");
    EXPECT_EQ(use(), uint32_t(ERR_VALUE)) << "changed: no text";
    std::remove(f.c_str());
    EXPECT_EQ(use(), uint32_t(ERR_VALUE)) << "gone";
    clearregs();
    protdrop(&link);
}

// Names of files as the file services take them: a character array of rank
// 1 at most and at most 260 characters.
TEST_F(ScriptFile, NamesAreTextsOfAtMost260Characters) {
    char32_t buf[SCRIPTNAMEMAX + 1];
    struct Case {
        Val v;
        long n;
    };
    for (const Case& c : {Case{cv(U"a/b.txt"), 7}, Case{cv(U""), 0}, Case{cv(std::u32string(260, U'x')), 260},
                          Case{cv(std::u32string(261, U'x')), -1}, Case{iv({1, 2}), -1},
                          Case{nv({cv(U"a"), cv(U"b")}), -1}}) {
        slotrelease(&value.pocket);
        value.pocket = build(c.v);
        EXPECT_EQ(nametext(P(value.pocket), buf), c.n);
        if (c.n >= 0) {
            EXPECT_EQ(buf[c.n], U'\0');
        }
    }
    slotrelease(&value.pocket);
    value.pocket = build(cv(U"x⍺"));
    ASSERT_EQ(nametext(P(value.pocket), buf), 2);
    EXPECT_EQ(std::u32string(buf), U"x⍺");
    // a record names its file
    std::string f = name("named.txt");
    put(f, "line\n");
    ASSERT_EQ(read(f, false), 0u);
    ASSERT_EQ(recordfilename(P(record.pocket), buf), long(f.size()));
    EXPECT_EQ(std::u32string(buf), wide(f));
}

TEST_F(ScriptFile, ATextStartsXmlOrJsonByItsFirstMark) {
    struct Case {
        Val v;
        bool xml, json;
    };
    for (const Case& c : {Case{cv(U"  <a/>"), true, false}, Case{cv(U"{\"a\":1}"), false, true},
                          Case{nv({cv(U"   "), cv(U" <x>")}), true, false}, Case{nv({cv(U""), cv(U"{")}), false, true},
                          Case{cv(U"x<"), false, false}, Case{cv(U"   "), false, false},
                          Case{nv({cv(U"a"), cv(U"{")}), false, false}, Case{iv({1}), false, false}}) {
        slotrelease(&value.pocket);
        value.pocket = build(c.v);
        EXPECT_EQ(startsxml(P(value.pocket)), c.xml);
        EXPECT_EQ(startsjson(P(value.pocket)), c.json);
    }
}

// The questions in a Yes/No box, with the file's name; a changed file is read
// again without one, and where nobody can answer every question is yes.
struct Question {
    const char* label;
    int question;
    const char16_t* text;   // null: no box
};
class ScriptQuestions : public ::testing::TestWithParam<Question> {
protected:
    void SetUp() override { kept = boxsvc; }
    void TearDown() override { boxsvc = kept; }
    BoxServices kept{};
};
std::u16string boxtext;
uint32_t boxstyle;
int boxanswer;

TEST_P(ScriptQuestions, AreAskedInABox) {
    const Question& q = GetParam();
    boxsvc.show = [](void*, const char16_t* text, const char16_t*, uint32_t style) {
        boxtext = text, boxstyle = style;
        return boxanswer;
    };
    for (int a : {BOX_YES, BOX_NO}) {
        boxtext.clear();
        boxanswer = a;
        bool yes = askbox(q.question, "d/f.quorel");
        if (!q.text) {
            EXPECT_TRUE(yes);
            EXPECT_EQ(boxtext, u"") << "no box";
            continue;
        }
        EXPECT_EQ(yes, a == BOX_YES);
        EXPECT_EQ(boxtext, q.text);
        EXPECT_EQ(boxstyle & 0xf, MB_YESNOBOX);
    }
    boxsvc.show = nullptr;
    EXPECT_TRUE(askbox(q.question, "d/f.quorel")) << "nobody to answer";
}

INSTANTIATE_TEST_SUITE_P(
    Questions, ScriptQuestions,
    ::testing::Values(
        Question{"Create", SQ_CREATE, u"The file \"d/f.quorel\" does not exist. Do you want to create it?"},
        Question{"Overwrite", SQ_OVERWRITE,
                 u"The file \"d/f.quorel\" has changed since it was read. Do you want to overwrite it?"},
        Question{"ToUtf8", SQ_TOUTF8,
                 u"The file cannot be written with the specified encoding, do you want to save as UTF-8?"},
        Question{"ChangedIsReadAgain", SQ_CHANGED, nullptr}),
    [](const ::testing::TestParamInfo<Question>& i) { return std::string(i.param.label); });

}  // namespace
