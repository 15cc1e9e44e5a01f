// The session: system variables, line input and the line image, keys from
// files and pipes, console output, system commands and the start-up report.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/timing.h"
#include "apltest.h"
#include "fakeinput.h"
#include "exec/aplio.h"
#include "format/display.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "session/console.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"
#include "sessionfixture.h"
#include "wsfixture.h"
#include "wsimage/syscmd.h"

namespace {


class Session : public SessionFixture {
protected:
    void TearDown() override {
        disphooks.overstrike = nullptr;
        SessionFixture::TearDown();
    }
};

// The right-argument register holds v.
void setright(W* v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
}

W* floatv(double x) { return mkfloat(x); }
W* intv(int32_t v) { return mkint(v); }
W* intvec(std::initializer_list<int32_t> xs) {
    W* p = getarray(ET_INT32, 1, xs.size());
    int32_t* d = static_cast<int32_t*>(pdata(p));
    for (int32_t x : xs) *d++ = x;
    return p;
}
W* chars(const char* s) { return mkcstr8(s); }

uint32_t assign(int index, W* v) {
    setright(v);
    // An error leaves the protected locals to the handler's cut-back.
    ProtectedLocal* mark = prothead;
    uint32_t e = apl_catch([&] { quadvarassign(index); });
    while (prothead != mark) protdrop(prothead);
    return e;
}


std::u32string textof(W v) {
    W* p = P(v);
    UW n = pocketcount(p);
    std::u32string s(n, 0);
    std::vector<char32_t> buf(n + 1);
    arrtostr32(p, buf.data(), n);
    for (UW i = 0; i < n; i++) s[i] = buf[i];
    return s;
}

// ---- system variables ----------------------------------------------------------------------------

struct VarCase {
    const char* what;
    int index;
    W* (*value)();
    uint32_t error;   // 0: accepted
};

const VarCase varcases[] = {
    {"IO 0", SV_QIO, [] { return intv(0); }, 0},
    {"IO 1 1", SV_QIO, [] { return intvec({1, 1}); }, ERR_LENGTH},
    {"IO 2", SV_QIO, [] { return intv(2); }, ERR_DOMAIN},
    {"IO 0.5", SV_QIO, [] { return floatv(0.5); }, ERR_DOMAIN},
    {"IO 'a'", SV_QIO, [] { return chars("a"); }, ERR_DOMAIN},
    {"CT 2*-32", SV_QCT, [] { return floatv(2.3283064365386963e-10); }, 0},
    {"CT 1E-9", SV_QCT, [] { return floatv(1e-9); }, ERR_DOMAIN},
    {"CT -1E-20", SV_QCT, [] { return floatv(-1e-20); }, ERR_DOMAIN},
    {"PW 42", SV_QPW, [] { return intv(42); }, 0},
    {"PW 32767", SV_QPW, [] { return intv(32767); }, 0},
    {"PW 41", SV_QPW, [] { return intv(41); }, ERR_DOMAIN},
    {"PW 32768", SV_QPW, [] { return intv(32768); }, ERR_DOMAIN},
    {"PP 34", SV_QPP, [] { return intv(34); }, 0},
    {"PP 35", SV_QPP, [] { return intv(35); }, ERR_DOMAIN},
    {"PP 0", SV_QPP, [] { return intv(0); }, ERR_DOMAIN},
    {"PP 3.5", SV_QPP, [] { return floatv(3.5); }, ERR_DOMAIN},
    {"WX 3", SV_QWX, [] { return intv(3); }, 0},
    {"WX 2", SV_QWX, [] { return intv(2); }, ERR_DOMAIN},
    {"WX 4", SV_QWX, [] { return intv(4); }, ERR_DOMAIN},
    {"WX -1", SV_QWX, [] { return intv(-1); }, ERR_DOMAIN},
    {"FR 1287", SV_QFR, [] { return intv(1287); }, 0},
    {"FR 1000", SV_QFR, [] { return intv(1000); }, ERR_DOMAIN},
    {"ML 3", SV_QML, [] { return intv(3); }, 0},
    {"ML 4", SV_QML, [] { return intv(4); }, ERR_DOMAIN},
    {"RTL 32767", SV_QRTL, [] { return intv(32767); }, 0},
    {"RTL -1", SV_QRTL, [] { return intv(-1); }, ERR_DOMAIN},
    {"LX matrix", SV_QLX, [] { return getmatrix(ET_WCHAR8, 2, 2); }, ERR_RANK},
    {"LX number", SV_QLX, [] { return intv(1); }, ERR_DOMAIN},
    {"SE", SV_QSE, [] { return intv(1); }, ERR_SYNTAX},
    {"DMX", SV_QDMX, [] { return intv(1); }, ERR_NONCE},
    {"DCT 0", SV_QDCT, [] { return intv(0); }, 0},
    {"DCT -1E-30", SV_QDCT, [] { return floatv(-1e-30); }, ERR_DOMAIN},
    {"DCT 1E-9", SV_QDCT, [] { return floatv(1e-9); }, ERR_DOMAIN},
};

TEST_F(Session, SystemVariableChecks) {
    for (const VarCase& c : varcases) {
        // What the variable's slot holds (for ⎕DMX the thread's record, not
        // the value read), held where the collector sees and moves it.
        ProtectedLocal before;
        W* held = quadvarslot_try(c.index);
        protpush(&before, held && isref(*held) ? si_ref(*held) : 0);
        EXPECT_EQ(assign(c.index, c.value()), c.error) << c.what;
        // A rejected value leaves the variable as it was.
        if (c.error) {
            W* slot = quadvarslot_try(c.index);
            EXPECT_EQ(slot ? *slot : 0, before.pocket) << c.what;
        }
        protdrop(&before);
    }
}

TEST_F(Session, AcceptedValuesReadBackWithTheirType) {
    ASSERT_EQ(assign(SV_QPP, intv(3)), 0u);
    EXPECT_EQ(sysvarint(SV_QPP, -1), 3);
    W* pp = P(*quadvarslot(SV_QPP));
    EXPECT_EQ(ptype(pp), uint32_t(ET_INT32));
    EXPECT_TRUE(kindword(pp) & KW_KEEPTYPE);
    ASSERT_EQ(assign(SV_QIO, intvec({0})), 0u);
    EXPECT_EQ(sysvarint(SV_QIO, -1), 0);
    ASSERT_EQ(assign(SV_QCT, intv(0)), 0u);
    W* ct = P(*quadvarslot(SV_QCT));
    EXPECT_EQ(ptype(ct), uint32_t(ET_FLOAT));
    EXPECT_EQ(scalarof(A(ct)), 0.0);
}

TEST_F(Session, ResetGivesTheDefaults) {
    ASSERT_EQ(assign(SV_QIO, intv(0)), 0u);
    ASSERT_EQ(assign(SV_QPW, intv(100)), 0u);
    sysvarreset(SV_QIO);
    sysvarreset(SV_QPW);
    EXPECT_EQ(sysvarint(SV_QIO, -1), 1);
    EXPECT_EQ(sysvarint(SV_QPW, -1), 76);
    EXPECT_EQ(sysvarint(SV_QPP, -1), 10);
    EXPECT_EQ(scalarof(*quadvarslot(SV_QCT)), 1e-14);
    W id = quadvarget(SV_QWSID);
    EXPECT_EQ(textof(id), U"CLEAR WS");
    _relpref(&id);
}

TEST_F(Session, WorkspaceIdentification) {
    struct {
        const char* given;
        const char32_t* read;
        uint32_t error;
    } cases[] = {
        {"ABC", U"ABC", 0},
        {"abc.txt", U"abc.txt", 0},
        {"dir/ws.vws", U"dir/ws", 0},
        {"a.b/ws", U"a.b/ws", 0},
    };
    for (auto& c : cases) {
        ASSERT_EQ(assign(SV_QWSID, chars(c.given)), c.error) << c.given;
        W id = quadvarget(SV_QWSID);
        EXPECT_EQ(textof(id), c.read) << c.given;
        _relpref(&id);
    }
    std::string longname(260, 'x');
    EXPECT_EQ(assign(SV_QWSID, chars(longname.c_str())), uint32_t(ERR_LENGTH));
    // 256 characters and the four of the extension still fit.
    EXPECT_EQ(assign(SV_QWSID, chars(std::string(255, 'y').c_str())), 0u);
    EXPECT_EQ(assign(SV_QWSID, chars(std::string(256, 'y').c_str())), uint32_t(ERR_LENGTH));
}

TEST_F(Session, PathKeepsTwoByteCharacters) {
    ASSERT_EQ(assign(SV_QPATH, mkwstr(u"⎕SE #")), 0u);
    W* p = P(*quadvarslot(SV_QPATH));
    EXPECT_EQ(ptype(p), uint32_t(ET_WCHAR16));
    EXPECT_EQ(textof(A(p)), U"⎕SE #");
    EXPECT_EQ(assign(SV_QPATH, intv(1)), uint32_t(ERR_DOMAIN));
}

// Settings choose the defaults once per process: each case runs in a fresh one.
void defaultfrom(const char* name, const char* value, int index, int want) {
    setenv(name, value, 1);
    MAXWS = uint64_t(64) << 20;
    wsobtain();
    sysvarinit();
    wsfresh();
    std::exit(sysvarint(index, -1) == want ? 0 : 1);
}

TEST(SysVarDefaults, FromSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(defaultfrom("SESSION_COLS", "100", SV_QPW, 99), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(defaultfrom("SESSION_COLS", "20", SV_QPW, 76), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(defaultfrom("DEFAULT_FR", "1000", SV_QFR, 645), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(defaultfrom("DEFAULT_IO", "0", SV_QIO, 0), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(defaultfrom("DEFAULT_PP", "99", SV_QPP, 10), testing::ExitedWithCode(0), "");
}

// ---- the line image and reading lines ---------------------------------------------------------

char32_t overbar(char32_t a, char32_t b) { return a == U'A' && b == U'_' ? U'Ⓐ' : 0; }

TEST_F(Session, LineImageOverstrikes) {
    disphooks.overstrike = overbar;
    aplio_write(U"A\b_", 3);
    EXPECT_EQ(lineimage.text[0], U'Ⓐ');
    EXPECT_EQ(lineimage.len, 1);
    aplio_write(U"\bB", 2);
    EXPECT_EQ(lineimage.text[0], ENDMARK);   // no overstrike for Ⓐ and B
    aplio_write(U"\b ", 2);
    EXPECT_EQ(lineimage.text[0], ENDMARK);   // a blank keeps what stands there
    EXPECT_EQ(written, U"A\b_\bB\b ");
    aplio_write(U"\r", 1);
    EXPECT_EQ(lineimage.len, 0);
    EXPECT_EQ(lineimage.text[LINEIMAGE], ENDMARK);
}

TEST_F(Session, LineImageWrapsAtItsEnd) {
    std::u32string s(LINEIMAGE + 3, U'x');
    aplio_write(s.data(), s.size());
    EXPECT_EQ(lineimage.len, 3);
    EXPECT_EQ(lineimage.text[LINEIMAGE], ENDMARK);
}


TEST_F(Session, ReadLineResults) {
    lineinput = fakeinput;
    fakeline = U"  )load ws";
    EXPECT_EQ(aplio_readline(1), RD_COMMAND);
    EXPECT_EQ(std::u32string(lineimage.text, size_t(lineimage.len)), U")load ws");
    EXPECT_FALSE(isref(reg(REG_RIGHT).pocket));
    // Without the check a command is an ordinary line.
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    EXPECT_EQ(textof(reg(REG_RIGHT).pocket), U"  )load ws");
    EXPECT_EQ(ptype(P(reg(REG_RIGHT).pocket)), uint32_t(ET_WCHAR32));
    fakeline = U"      ";
    EXPECT_EQ(aplio_readline(1), RD_LINE);
    EXPECT_EQ(textof(reg(REG_RIGHT).pocket), U"      ");
    fakeline = U" ]ucmd";
    EXPECT_EQ(apl_catch([] { aplio_readline(1); }), uint32_t(ERR_VALUE));
    EXPECT_EQ(aplio_readline(0), RD_LINE);
    fakeline = U"";
    EXPECT_EQ(aplio_readline(1), RD_EMPTY);
    lineinput = [] { return static_cast<LineRecord*>(nullptr); };
    EXPECT_EQ(aplio_readline(1), RD_EOF);
    lineinput = [] { return LINE_INTERRUPT; };
    EXPECT_EQ(aplio_readline(1), RD_INTERRUPT);
}

TEST_F(Session, ReadLineRefusesOverlongCommands) {
    lineinput = fakeinput;
    fakeline = U")" + std::u32string(LINEIMAGE, U'x');
    EXPECT_EQ(apl_catch([] { aplio_readline(1); }), 1004u);
}

// Bytes on a pipe that replaces descriptor fd for the test's duration.
class PipeInput {
public:
    PipeInput(int fd, const std::string& bytes) : fd_(fd) {
        int p[2];
        EXPECT_EQ(pipe(p), 0);
        EXPECT_EQ(write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(p[1]);
        saved_ = dup(fd);
        dup2(p[0], fd);
        close(p[0]);
        keyreadreset();
    }
    ~PipeInput() {
        dup2(saved_, fd_);
        close(saved_);
        keyreadreset();
    }

private:
    int fd_, saved_;
};

TEST_F(Session, KeysFromAPipe) {
    // A NUL byte and the longer encodings of NUL are characters, not the end of input.
    std::string nul(1, '\0');
    PipeInput in(0, "A \r\n\t\x01" + nul + "\xC0\x80\xE0\x80\x80\xF0\x80\x80\x80\xE2\x8D\xB3\xC3");
    std::vector<int32_t> keys;
    for (int i = 0; i < 12; i++) keys.push_back(keyread(0));
    // A pipe's CR LF is one line end.
    std::vector<int32_t> want = {65, KEY_DP, KEY_ER, KEY_TB, 0, 0, 0, 0, 0x2373, 0xFFFD, KEY_EOF, KEY_EOF};
    EXPECT_EQ(keys, want);
    EXPECT_EQ(keyread(0), KEY_EOF);   // and it stays at the end
}

TEST_F(Session, ConsoleEditorOnAPipe) {
    echoflag = false;
    PipeInput in(0, "1+2\n  'x'\tz\n");
    aplio_write(U"      ", 6);
    LineRecord* r = conreadline();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::u32string(r->text, size_t(r->count)), U"      1+2");
    // The line is not echoed; only its end is written.
    EXPECT_EQ(written, U"      \r");
    lineimage_clear();
    r = conreadline();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::u32string(r->text, size_t(r->count)), U"  'x'   z");
}

TEST_F(Session, ConsoleEditorKeepsANulOfAPipeInTheLine) {
    echoflag = false;
    PipeInput in(0, std::string("2\0" "3\n", 4));
    LineRecord* r = conreadline();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::u32string(r->text, size_t(r->count)), std::u32string(U"2\0" U"3", 3));
}

TEST_F(Session, ConsoleEditorTakesALastLineWithoutLineEnd) {
    echoflag = false;
    PipeInput in(0, "1\n2+2");
    lineimage_clear();
    LineRecord* r = conreadline();
    ASSERT_NE(r, nullptr);
    lineimage_clear();
    r = conreadline();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::u32string(r->text, size_t(r->count)), U"2+2");
}

void pipeend() {
    PipeInput in(0, "");
    termfd = -1;
    QUIT = 2;
    charoutput = nullptr;
    aplstarted = true;
    conreadline();
    std::exit(99);
}

TEST_F(Session, EndOfPipedInputEndsTheInterpreter) {
    EXPECT_EXIT(pipeend(), testing::ExitedWithCode(0), "");
}

// ---- keys --------------------------------------------------------------------------------------

TEST(Keys, Parse) {
    struct {
        const char* text;
        int32_t code;
        int msg;
        const char* rest;
    } cases[] = {
        {"ER", -4, 0, ""}, {"Er", 0, 4, ""}, {"F12", -268, 0, ""}, {"M3", -515, 0, ""},
        {"-M3", -515, 0, ""}, {"- M3x", -515, 0, "x"}, {"0x41", 65, 0, ""}, {"65 rest", 65, 0, " rest"},
        {"M256", -767, 2, ""}, {"-X", KEY_ILLEGAL, 3, "X"}, {"Lc", -66, 0, ""}, {"LC", -11, 0, ""},
    };
    for (auto& c : cases) {
        const char* rest;
        int msg;
        int32_t code = keyparse(c.text, &rest, &msg);
        EXPECT_EQ(msg, c.msg) << c.text;
        if (!c.msg || c.msg == 2) {
            EXPECT_EQ(code, c.code) << c.text;
        }
        EXPECT_STREQ(rest, c.rest) << c.text;
    }
}

TEST(Keys, Text) {
    EXPECT_EQ(std::u32string(keytext(-268)), U"F12");
    EXPECT_EQ(std::u32string(keytext(-515)), U"M3");
    EXPECT_EQ(std::u32string(keytext(-90)), U"");
    EXPECT_EQ(std::u32string(keytext(-4)), U"ER");
    EXPECT_EQ(std::u32string(keytext(65)), U"A");
}

TEST_F(Session, KeyCodesOfArrays) {
    struct {
        const char* text;
        int32_t code;   // or the error number when error is set
        bool error;
    } cases[] = {
        {"", 0x7FFF, false}, {"A", 65, false}, {"ER", -4, false}, {"F12", -268, false},
        {"M3", -515, false}, {"XY", 61, true}, {"ERX", 61, true}, {"ABCDEFGH", 61, true},
    };
    // Each array waits in the right-argument register, where the collector sees it.
    auto right = [] { return P(reg(REG_RIGHT).pocket); };
    for (auto& c : cases) {
        int32_t code = 0;
        setright(chars(c.text));
        uint32_t e = apl_catch([&] { code = keycode(right()); });
        if (c.error) {
            EXPECT_EQ(e, uint32_t(c.code)) << c.text;
        } else {
            EXPECT_EQ(e, 0u) << c.text;
            EXPECT_EQ(code, c.code) << c.text;
        }
    }
    setright(getmatrix(ET_WCHAR8, 1, 2));
    EXPECT_EQ(apl_catch([&] { keycode(right()); }), 62u);
    setright(intv(5));
    EXPECT_EQ(apl_catch([&] { keycode(right()); }), 63u);
    struct {
        int32_t code;
        const char32_t* name;
        uint32_t rank;
    } names[] = {{-268, U"F12", 1}, {65, U"A", 0}, {0x7FFF, U"", 1}, {KEY_ILLEGAL, U"", 1}, {-4, U"ER", 1}};
    for (auto& c : names) {
        W v = A(keyname(c.code));
        EXPECT_EQ(textof(v), c.name) << c.code;
        EXPECT_EQ(prank(P(v)), c.rank) << c.code;
        _relpref(&v);
    }
}

// ---- console output -------------------------------------------------------------------------

std::string drain(int fd) {
    std::string s;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
    return s;
}

TEST(Console, WritesUtf8AndLineEnds) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    transopen(p[1], nullptr);
    for (char32_t c : std::u32string(U"ab\u00E9\u0800\r\u2373")) transputc(c);
    EXPECT_EQ(transcolumn(), 1);
    transputc(U'x');
    transputc(10);
    transflush();
    close(p[1]);
    transopen(-1, nullptr);
    EXPECT_EQ(drain(p[0]), "ab\xC3\xA9\xE0\xA0\x80\n\xE2\x8D\xB3x\n  ");
    close(p[0]);
}

TEST_F(Session, QuadOutputShowsAndKeepsTheValue) {
    qioinit();
    setright(intvec({5, 6}));
    EXPECT_EQ(quadvarset(SV_QUAD, 0, 42), 42);
    EXPECT_EQ(written, U"5 6\r");
    ASSERT_TRUE(isref(reg(REG_RIGHT).pocket));
    EXPECT_EQ(pocketcount(P(reg(REG_RIGHT).pocket)), 2u);
    // Any other variable goes through its checks and keeps the value too.
    setright(intv(0));
    quadvarset(SV_QIO, 0, 0);
    EXPECT_EQ(sysvarint(SV_QIO, -1), 0);
    EXPECT_TRUE(isref(reg(REG_RIGHT).pocket));
    disphooks = DispHooks{};
}

TEST_F(Session, FormatOfCharactersIsTheSameArray) {
    setright(chars("abc"));
    W before = reg(REG_RIGHT).pocket;
    formatplain();
    EXPECT_EQ(reg(REG_RESULT).pocket, before);
    EXPECT_FALSE(isref(reg(REG_RIGHT).pocket));
    slotrelease(&reg(REG_RESULT).pocket);
    setright(intvec({1, 22}));
    formatplain();
    ASSERT_TRUE(isref(reg(REG_RESULT).pocket));
    EXPECT_EQ(textof(reg(REG_RESULT).pocket), U"1 22");
    EXPECT_FALSE(kindword(P(reg(REG_RESULT).pocket)) & KW_KEEPTYPE);
    slotrelease(&reg(REG_RESULT).pocket);
    setright(intvec({7}));
    quadfmt();
    W* m = P(reg(REG_RESULT).pocket);
    EXPECT_EQ(prank(m), 2u);
    EXPECT_EQ(textof(A(m)), U"7");
    slotrelease(&reg(REG_RESULT).pocket);
}

TEST_F(Session, QuoteQuadReadsALine) {
    lineinput = fakeinput;
    fakeline = U"some text";
    quotequadread();
    ASSERT_TRUE(isref(reg(REG_RESULT).pocket));
    EXPECT_EQ(textof(reg(REG_RESULT).pocket), U"some text");
    EXPECT_FALSE(isref(reg(REG_RIGHT).pocket));
    lineinput = [] { return LINE_INTERRUPT; };
    EXPECT_EQ(apl_catch([] { quotequadread(); }), uint32_t(ERR_NONCE));
}

TEST_F(Session, QuoteQuadLeavesTheCallersRegisters) {
    // As in 1 2,⍞ : the reader must not disturb the arguments waiting around it.
    lineinput = fakeinput;
    fakeline = U"xy";
    setright(intvec({1, 2}));
    reg(REG_LEFT).pocket = A(intv(7));
    auto depth = [] {
        int n = 0;
        for (W f = rootarea[RW_SIHEAD]; isref(f); f = P(f)[F_LINK]) n++;
        return n;
    };
    int frames = depth();
    quotequadread();
    EXPECT_EQ(textof(reg(REG_RESULT).pocket), U"xy");
    ASSERT_TRUE(isref(reg(REG_RIGHT).pocket));
    EXPECT_EQ(pocketcount(P(reg(REG_RIGHT).pocket)), 2u);
    EXPECT_EQ(static_cast<int32_t*>(pdata(P(reg(REG_RIGHT).pocket)))[1], 2);
    ASSERT_TRUE(isref(reg(REG_LEFT).pocket));
    EXPECT_EQ(scalarof(reg(REG_LEFT).pocket), 7.0);
    EXPECT_EQ(depth(), frames);
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_LEFT).pocket);
}

// ---- trace output ---------------------------------------------------------------------

// The traced function's name node, held where the collector can move it.
ProtectedLocal tracednode;
W* namedfn(W) { return P(tracednode.pocket); }

TEST_F(Session, TraceShowsTheFunctionLineAndValue) {
    qioinit();
    protpush(&tracednode, A(sym_newnode(u"foo", 3, 0)));
    sihooks.fnnamesym = namedfn;
    si_pushfn(FN_RUNNING);
    sitop()[FF_LINE] = 12;
    setright(intvec({3, 4}));
    reg(REG_RESULT).pocket = A(intv(9));
    // The line's label and its value, laid out by the display's trace mode.
    auto shown = [](const std::u32string& a, const std::u32string& b) {
        size_t i = written.find(a);
        return i != std::u32string::npos && written.find(b, i + a.size()) != std::u32string::npos &&
               written.back() == U'\r';
    };
    tracedisplay(0, 0);
    EXPECT_TRUE(shown(U"foo[12]", U"3 4"));
    // The traced value and the result register are as they were.
    ASSERT_TRUE(isref(reg(REG_RESULT).pocket));
    EXPECT_EQ(scalarof(reg(REG_RESULT).pocket), 9.0);
    EXPECT_EQ(pocketcount(P(reg(REG_RIGHT).pocket)), 2u);
    written.clear();
    tracedisplay(1, 5);
    EXPECT_TRUE(shown(U"foo[12]", U"\u21925"));
    // A line that left no value shows the label alone.
    slotrelease(&reg(REG_RIGHT).pocket);
    written.clear();
    EXPECT_EQ(apl_catch([] { tracedisplay(0, 0); }), 0u);
    EXPECT_TRUE(shown(U"foo[12]", U""));
    EXPECT_EQ(written.find(U"3 4"), std::u32string::npos);
    slotrelease(&reg(REG_RESULT).pocket);
    si_popfn();
    protdrop(&tracednode);
    sihooks.fnnamesym = nullptr;
}

// ---- printing and commands -----------------------------------------------------------------

TEST_F(Session, HostPrintConvertsControlCharacters) {
    hostprintc("a\tb\nc\x01");
    EXPECT_EQ(written, U"a       b\rc\u2337");
    written.clear();
    std::string longtext(300, 'q');
    hostprintc(longtext.c_str());
    EXPECT_EQ(written.size(), 300u);
    written.clear();
    hostprint(u"\u2373\U0001F600", HP_TEXT16);
    EXPECT_EQ(written, U"\u2373\U0001F600");
}

// ---- leaving --------------------------------------------------------------------------------

TEST_F(Session, OffChecksItsValue) {
    setright(intv(256));
    EXPECT_EQ(apl_catch([] { sys_off(nullptr, 0); }), uint32_t(ERR_DOMAIN));
    setright(intvec({1, 2}));
    EXPECT_EQ(apl_catch([] { sys_off(nullptr, 0); }), uint32_t(ERR_LENGTH));
    setright(floatv(1.5));
    EXPECT_EQ(apl_catch([] { sys_off(nullptr, 0); }), uint32_t(ERR_DOMAIN));
}

void offwith(W* v, int noarg) {
    setright(v);
    aplstarted = true;
    sys_off(nullptr, noarg);
}

TEST_F(Session, OffEndsWithItsCode) {
    EXPECT_EXIT(offwith(intv(255), 0), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(offwith(intv(0), 0), testing::ExitedWithCode(0), "");
    // )OFF ignores any value and uses the stored code.
    EXPECT_EXIT(offwith(intv(5), 1), testing::ExitedWithCode(0), "");
}

// ---- start-up ---------------------------------------------------------------------------------

// ---- clocks ---------------------------------------------------------------------------------

TEST(Timing, BasesAndSources) {
    timing_reset();
    EXPECT_EQ(elapsedms(), 0.0);
    EXPECT_EQ(cputimems(), 0.0);
    EXPECT_GE(elapsedms(), 0.0);
    EXPECT_GE(cputimems(), 0.0);
    EXPECT_EQ(choosetimer(10), 3);
    EXPECT_EQ(choosetimer(9), 4);   // no cycle counter here
    EXPECT_EQ(choosetimer(5), TIMER_NONE);
    EXPECT_EQ(choosetimer(12), TIMER_NONE);
    double res = -1, coarse = -1;
    EXPECT_FALSE(timerresolution(9, 5, &res, &coarse));
    EXPECT_EQ(res, -1.0);
    ASSERT_TRUE(timerresolution(3, 5, &res, &coarse));
    EXPECT_GT(res, 0.0);
    EXPECT_LT(res, 0.01);
    // The constant source never steps.
    EXPECT_FALSE(timerresolution(8, 5, &res, nullptr));
}

TEST(StartFail, Report) {
    char buf[1200];
    EXPECT_EQ(startfailtext(0, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Quorel could not initialise.");
    EXPECT_EQ(startfailtext(1 | 2, buf, sizeof buf), 1);
    EXPECT_STREQ(buf,
                 "Quorel could not initialise because the environment variable APL_FCREATE_PROPS_C "
                 "contains an illegal value and the environment variable APL_FCREATE_PROPS_J "
                 "contains an illegal value.");
    EXPECT_EQ(startfailtext(1 | 32 | 256, buf, sizeof buf), 5);
    EXPECT_NE(std::strstr(buf, "illegal value, the Zolt library could not be loaded and Zolt is only"), nullptr);
    EXPECT_EQ(startfailtext(64 | 32, buf, sizeof buf), 6);
    EXPECT_EQ(startfailtext(1u << 20, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Quorel could not initialise because there is an unspecified error.");
}

void envcheck(const char* c, const char* j, uint32_t want) {
    if (c) setenv("APL_FCREATE_PROPS_C", c, 1);
    if (j) setenv("APL_FCREATE_PROPS_J", j, 1);
    startfailword = 0;
    envopts();
    std::exit(startfailword == want ? 0 : 1);
}

TEST(StartFail, EnvironmentOptions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(envcheck("2", nullptr, 1), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(envcheck("x", "9", 3), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(envcheck("0", "2", 4), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(envcheck("1", "3", 0), testing::ExitedWithCode(0), "");
}

}  // namespace
