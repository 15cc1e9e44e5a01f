// Pasting from the real Windows clipboard: the lines the session's and the
// editors' paste read from the interpreter's own array format, Unicode text
// and 8-bit text, and what PT, PA and PU and an editor's paste make of them.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clipput_win32.h"
#include "editfixture.h"
#include "editor/editsel.h"
#include "graphics/clipboard.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "sessfixture.h"
#include "state/stack.h"
#include "winshell/clippaste.h"
#include "winshell/selcapture.h"
#include "winshell/winclass.h"

namespace {

using Lines = std::vector<std::u32string>;

std::string unicode(const std::u16string& s) {
    return std::string(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * sizeof(char16_t));
}
std::string ansi(const std::string& s) { return s + '\0'; }

// The array format's bytes of the value in slot.
std::string arraybytes(W* slot) {
    ProtectedLocal b;
    protpush(&b);
    clip_arraybytes(&b.pocket, slot);
    std::string r(static_cast<const char*>(pdata(P(b.pocket))), pocketcount(P(b.pocket)));
    protdrop(&b);
    return r;
}

Lines clippedlines(int sources, bool* got) {
    SessPasteLines d{};
    *got = clippaste_lines(sources, &d);
    Lines r;
    if (*got)
        for (int64_t i = 0; i < d.count; i++) r.emplace_back(d.text[i], size_t(d.length[i]));
    return r;
}

std::string u8of(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += u8(l) + "|";
    return s;
}

class ClipPaste : public EditFixture, protected SelectionStub {
protected:
    SessKeyServices savedkeys{};
    void SetUp() override {
        EditFixture::SetUp();
        savedkeys = sesskeysvc;
        sesskeysvc = {};
        sesskeysvc.clipdata = clippaste_lines;
        attach(ref());
        // the array format's number, as the program's start registers it
        if (!cf_quorel) shellregister();
        // a paste runs after start-up, where a reader's errors go to its recovery point
        aplstarted = true;
    }
    void TearDown() override {
        aplstarted = false;
        sesskeysvc = savedkeys;
        selsvc = {};
        EditFixture::TearDown();
    }
    // The value of expr in the array format, with text beside it.
    void putarray(const std::u32string& expr, const std::u16string& text) {
        run(U"zz←" + expr);
        ProtectedLocal v;
        protpush(&v, si_ref(symget(look(u"zz"))));
        std::string bytes = arraybytes(&v.pocket);
        protdrop(&v);
        win_putclip({{cf_quorel, bytes}, {CF_UNICODETEXT, unicode(text)}});
    }
};

// ---- the lines read ----------------------------------------------------------------------------

struct TextCase {
    const char* what;
    UINT format;
    std::string bytes;
    int sources;
    Lines lines;
};
const TextCase textcases[] = {
    {"unicode apl lines", CF_UNICODETEXT, unicode(u"a←⍳3\r\n+/a\r\n⎕←'ö'"), SESS_ANYTEXT, {U"a←⍳3", U"+/a", U"⎕←'ö'"}},
    {"unicode lf cr and crlf", CF_UNICODETEXT, unicode(u"one\ntwo\rthree\r\nfour"), SESS_UNICODE,
     {U"one", U"two", U"three", U"four"}},
    {"unicode final break ends with an empty line", CF_UNICODETEXT, unicode(u"x\r\ny\r\n"), SESS_ANYTEXT,
     {U"x", U"y", U""}},
    {"unicode empty lines kept", CF_UNICODETEXT, unicode(u"\r\n\r\nz"), SESS_ANYTEXT, {U"", U"", U"z"}},
    {"unicode pair joined", CF_UNICODETEXT, unicode(u"a\U0001D49Cb"), SESS_ANYTEXT, {U"a\U0001D49Cb"}},
    {"unicode broken pair kept", CF_UNICODETEXT, unicode(std::u16string(u"a") + char16_t(0xD835) + u"\r\nb"),
     SESS_ANYTEXT, {std::u32string(U"a") + char32_t(0xD835), U"b"}},
    // the bytes are positions of the character mapping: without one set, 32 is p
    {"ansi lines through the character mapping", CF_TEXT, ansi("12\r\nAB\nCD "), SESS_ANSI, {U"12", U"AB", U"CDp"}},
    {"ansi lone cr keeps the next byte", CF_TEXT, ansi("AB\rCD"), SESS_ANSI, {U"AB", U"CD"}},
};
class ClipPasteText : public ClipPaste, public testing::WithParamInterface<TextCase> {};

TEST_P(ClipPasteText, ReadsTheTextAsLines) {
    const TextCase& c = GetParam();
    win_putclip({{c.format, c.bytes}});
    bool got;
    Lines lines = clippedlines(c.sources, &got);
    EXPECT_TRUE(got);
    EXPECT_EQ(u8of(lines), u8of(c.lines));
}
INSTANTIATE_TEST_SUITE_P(Clip, ClipPasteText, testing::ValuesIn(textcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ClipPaste, TheArrayFormatComesFirstAsTheRowsOfItsDisplay) {
    ASSERT_NE(cf_quorel, 0u);
    putarray(U"3 2⍴'⍺⍵ab⍳ '", u"not this");
    for (int sources : {SESS_ANSI, SESS_UNICODE, SESS_ANYTEXT}) {
        bool got;
        Lines lines = clippedlines(sources, &got);
        EXPECT_TRUE(got) << sources;
        EXPECT_EQ(u8of(lines), u8of({U"⍺⍵", U"ab", U"⍳ "})) << sources;
    }
}

TEST_F(ClipPaste, TheArraysDisplayFollowsThePrintPrecision) {
    ASSERT_NE(cf_quorel, 0u);
    putarray(U"(○1) ¯2", u"not this");
    run(U"⎕PP←3");
    bool got;
    EXPECT_EQ(u8of(clippedlines(SESS_UNICODE, &got)), u8of({U"3.14 ¯2"}));
}

TEST_F(ClipPaste, UnreadableArrayBytesGiveWayToTheText) {
    ASSERT_NE(cf_quorel, 0u);
    win_putclip({{cf_quorel, std::string("\x05no array here", 14)}, {CF_UNICODETEXT, unicode(u"text")}});
    bool got;
    EXPECT_EQ(u8of(clippedlines(SESS_UNICODE, &got)), u8of({U"text"}));
    EXPECT_TRUE(got);
}

TEST_F(ClipPaste, AnsiBytesFollowTheCharacterMappingInForce) {
    // positions 65 (A) and 14 (⍺) of the mapping swapped
    run(U"⎕AVU[⎕IO+65 14]←⎕AVU[⎕IO+14 65]");
    win_putclip({{CF_TEXT, ansi("AB\x0E")}});
    bool got;
    EXPECT_EQ(u8of(clippedlines(SESS_ANSI, &got)), u8of({U"⍺BA"}));
}

TEST_F(ClipPaste, AnEmptyClipboardOrAnEmptyTextGivesNoLines) {
    win_putclip({});
    bool got;
    for (int sources : {SESS_ANSI, SESS_UNICODE, SESS_ANYTEXT}) {
        clippedlines(sources, &got);
        EXPECT_FALSE(got) << sources;
    }
    win_putclip({{CF_UNICODETEXT, unicode(u"")}});
    clippedlines(SESS_ANYTEXT, &got);
    EXPECT_FALSE(got);
}

TEST_F(ClipPaste, TheWindowSideInstallsTheClipboardForThePaste) {
    sesskeysvc = {};
    const SelMouseServices mouse = selmousesvc;
    selcapture_install();
    EXPECT_EQ(sesskeysvc.clipdata, &clippaste_lines);
    selmousesvc = mouse;
}

// ---- an editor's paste ---------------------------------------------------------------------------

struct EditorCase {
    const char* what;
    int32_t mode;
    Lines after;
};
const EditorCase editorcases[] = {
    {"text", EDP_TEXT, {U"xy⍺←1", U"⍵z"}},
    {"unicode", EDP_UNICODE, {U"xy⍺←1", U"⍵z"}},
    {"ansi", EDP_ANSI, {U"xyA1", U"Bz"}},
};
class ClipPasteEditor : public ClipPaste, public testing::WithParamInterface<EditorCase> {};

TEST_P(ClipPasteEditor, PastesTheClipboardsLinesAtTheCursor) {
    const EditorCase& c = GetParam();
    settexts({U"xyz"});
    cursor(0, 2);
    // both texts, as a program that offers each puts them
    win_putclip({{CF_UNICODETEXT, unicode(u"⍺←1\r\n⍵")}, {CF_TEXT, ansi("A1\r\nB")}});
    jedit_paste(ref(), c.mode);
    jedit_linein(ref());
    EXPECT_EQ(u8of(texts()), u8of(c.after));
}
INSTANTIATE_TEST_SUITE_P(Clip, ClipPasteEditor, testing::ValuesIn(editorcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ClipPaste, AnEditorPastesAnArrayAsItsDisplay) {
    settexts({U"[]"});
    cursor(0, 1);
    putarray(U"2 3⍴⍳6", u"not this");
    jedit_paste(ref(), EDP_TEXT);
    jedit_linein(ref());
    EXPECT_EQ(u8of(texts()), u8of({U"[1 2 3", U"4 5 6]"}));
}

TEST_F(ClipPaste, AnEditorPastesNothingFromAnEmptyClipboard) {
    settexts({U"abc"});
    cursor(0, 1);
    win_putclip({});
    jedit_paste(ref(), EDP_TEXT);
    jedit_linein(ref());
    EXPECT_EQ(u8of(texts()), u8of({U"abc"}));
    EXPECT_EQ(E()->undo, 0) << "no undo step";
}

// ---- the session's PT, PA and PU -----------------------------------------------------------------

struct SessWindow {
    SelectionRecord* rec;
} sesswin;

class ClipPasteSession : public SessFixture {
protected:
    SelWindowServices savedsel{};
    SessKeyServices savedkeys{};
    void SetUp() override {
        SessFixture::SetUp();
        ASSERT_TRUE(smobtain(SM_INPUTSPACE, 1 << 20));
        sesstext()->window = reinterpret_cast<W>(&sesswin);
        savedsel = selsvc;
        selsvc = {};
        selsvc.get = [](SelWindow w) { return static_cast<SessWindow*>(w)->rec; };
        selsvc.set = [](SelWindow w, SelectionRecord* r) { static_cast<SessWindow*>(w)->rec = r; };
        selsvc.remove = [](SelWindow w) { static_cast<SessWindow*>(w)->rec = nullptr; };
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        selattach(&sesswin);
        savedkeys = sesskeysvc;
        sesskeysvc = {};
        sesskeysvc.clipdata = clippaste_lines;
        sessinsert = true;
    }
    void TearDown() override {
        seldetach(&sesswin);
        selsvc = savedsel;
        sesskeysvc = savedkeys;
        SessFixture::TearDown();
    }
    // A logged line, then the cursor on the input line after its text.
    static void begin(const std::u32string& logged, const std::u32string& input) {
        put(logged);
        sessputc(U'\r', 0);
        sesstext()->current = 0;
        sesstext()->column = 0;
        static SessInput spare;
        for (char32_t c : input) sesskey(int32_t(c), &spare);
    }
    // The lines as shown, oldest first.
    static Lines shown() {
        Lines r;
        for (int64_t i = sesscount() - 1; i >= 0; i--) {
            int64_t n;
            const char32_t* s = sessshowntext(i, &n);
            r.emplace_back(s, size_t(n));
        }
        return r;
    }
};

struct KeyCase {
    const char* what;
    int32_t key;
    Lines after;
};
const KeyCase keycases[] = {
    {"pt", KEY_PT, {U"old", U"(⍺←1", U"⍵)", U""}},
    {"pu", KEY_PU, {U"old", U"(⍺←1", U"⍵)", U""}},
    {"pa", KEY_PA, {U"old", U"(A1", U"B)", U""}},
};
class ClipPasteKeys : public ClipPasteSession, public testing::WithParamInterface<KeyCase> {};

TEST_P(ClipPasteKeys, PasteTheClipboardsLinesAtTheCursor) {
    const KeyCase& c = GetParam();
    begin(U"old", U"()");
    static SessInput spare;
    sesskey(KEY_LC, &spare);
    win_putclip({{CF_UNICODETEXT, unicode(u"⍺←1\r\n⍵")}, {CF_TEXT, ansi("A1\r\nB")}});
    sesskey(c.key, &spare);
    EXPECT_EQ(u8of(shown()), u8of(c.after));
}
INSTANTIATE_TEST_SUITE_P(Clip, ClipPasteKeys, testing::ValuesIn(keycases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ClipPasteSession, AnEmptyClipboardPastesNothing) {
    begin(U"old", U"ab");
    Lines before = shown();
    win_putclip({});
    static SessInput spare;
    for (int32_t k : {KEY_PT, KEY_PA, KEY_PU}) {
        sesskey(k, &spare);
        EXPECT_EQ(u8of(shown()), u8of(before)) << k;
    }
}

}  // namespace
