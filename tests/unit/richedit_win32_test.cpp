// The RichEdit on a real control: RTFText in and out, its .RTF files,
// PageWidth, and the print dialog and print requests.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "controls/richedit.h"
#include "dialogcloser_win32.h"
#include "guiwinfixture.h"
#include "wsimage/wsfile.h"

namespace {

class RichEditWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        run(U"'F'⎕WC'Form'('Size' 300 400)");
        run(U"'F.R'⎕WC'RichEdit'('Size' 200 300)");
    }
    static std::wstring textof(const char* name) {
        wchar_t t[256] = {};
        GetWindowTextW(windowof(name), t, 255);
        return t;
    }
    static std::string tempdir() {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        return dir;
    }
    static std::string readfile(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static std::u32string apltext(const std::string& s) {
        std::u32string t;
        for (char c : s) {
            if (c == '\'') t += U'\'';
            t += char32_t(uint8_t(c));
        }
        return U"'" + t + U"'";
    }
};

TEST_F(RichEditWindows, RtfTextGoesInAndComesOut) {
    EXPECT_TRUE(holds(U"''≡F.R.RTFText")) << "an empty control has no RTF";
    run(U"F.R.RTFText←'{\\rtf1\\ansi {\\b bold} plain}'");
    EXPECT_EQ(textof("F.R"), L"bold plain");
    EXPECT_TRUE(holds(U"'{\\rtf'≡5↑F.R.RTFText"));
    EXPECT_TRUE(holds(U"∨/'bold'⍷F.R.RTFText"));
    EXPECT_TRUE(holds(U"~(⎕UCS 0)∊F.R.RTFText")) << "the zero byte that ends the stream is not part of it";
    // what comes out goes in again to the same text
    run(U"'F.S'⎕WC'RichEdit'('RTFText' F.R.RTFText)");
    EXPECT_EQ(textof("F.S"), L"bold plain");
    // a text that is no vector of 1-byte characters is refused, and the control keeps its own
    const char32_t* bad[] = {U"F.R.RTFText←42", U"F.R.RTFText←'{\\rtf1 ',(⎕UCS 1000),'}'",
                             U"F.R.RTFText←2 2⍴'{}{}'", U"F.R.RTFText←'ab' 'cd'"};
    for (const char32_t* line : bad) {
        EXPECT_EQ(runquiet(line), uint32_t(ERR_DOMAIN)) << std::u32string(line).size();
        EXPECT_EQ(lasterr.msgno, 95) << "RTFText must be a vector of 8 bit characters";
    }
    EXPECT_EQ(textof("F.R"), L"bold plain");
}

// What the user typed into the control is in the RTFText a saved
// workspace holds, as the other controls' texts are.
TEST_F(RichEditWindows, ASaveStoresTheControlsRtfFirst) {
    run(U"F.R.RTFText←'{\\rtf1\\ansi given}'");
    SetWindowTextW(windowof("F.R"), L"typed");
    const std::string path = tempdir() + "quorel_rtfsave.vws";
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    std::remove(path.c_str());
    W v = guiobj_at(objectnamed("F.R"))[GO_SLOT + RE_RTFSLOT];
    ASSERT_TRUE(isref(v));
    std::string kept(static_cast<const char*>(pdata(P(v))), pocketcount(P(v)));
    EXPECT_NE(kept.find("typed"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("given"), std::string::npos) << kept;
}

TEST_F(RichEditWindows, FilesGetTheRtfExtensionAndReadBack) {
    std::string dir = tempdir();
    std::string sub = dir + "quorel_rich.x";
    CreateDirectoryA(sub.c_str(), nullptr);
    struct Case {
        std::string file, written;
    };
    const Case cases[] = {
        {dir + "quorel_notes", dir + "quorel_notes.RTF"},
        {dir + "quorel_notes.txt", dir + "quorel_notes.txt"},
        {sub + "\\notes", sub + "\\notes.RTF"},
    };
    run(U"F.R.RTFText←'{\\rtf1\\ansi kept {\\i text}}'");
    for (const Case& c : cases) {
        std::remove(c.written.c_str());
        run(U"F.R.File←" + apltext(c.file));
        EXPECT_TRUE(holds(U"1≡2⎕NQ'F.R' 'FileWrite'")) << c.file;
        std::string b = readfile(c.written);
        EXPECT_EQ(b.substr(0, 5), "{\\rtf") << c.written;
        // read into another control, the same text
        run(U"'F.T'⎕WC'RichEdit'('File' " + apltext(c.file) + U")");
        EXPECT_TRUE(holds(U"1≡2⎕NQ'F.T' 'FileRead'")) << c.file;
        EXPECT_EQ(textof("F.T"), L"kept text") << c.file;
        run(U"⎕EX'F.T'");
        std::remove(c.written.c_str());
    }
    RemoveDirectoryA(sub.c_str());
    // a file that is not there, or no File at all: 0 and the text stays
    run(U"F.R.File←" + apltext(dir + "quorel_absent_dir\\none"));
    EXPECT_TRUE(holds(U"0≡2⎕NQ'F.R' 'FileRead'"));
    EXPECT_TRUE(holds(U"0≡2⎕NQ'F.R' 'FileWrite'"));
    run(U"F.R.File←''");
    EXPECT_TRUE(holds(U"0≡2⎕NQ'F.R' 'FileRead'"));
    EXPECT_EQ(textof("F.R"), L"kept text");
}

TEST_F(RichEditWindows, PageWidthIsKeptInTwips) {
    EXPECT_TRUE(holds(U"0≡F.R.PageWidth"));
    run(U"F.R.PageWidth←7200");
    EXPECT_TRUE(holds(U"7200≡F.R.PageWidth"));
    run(U"F.R.PageWidth←0");
    EXPECT_TRUE(holds(U"0≡F.R.PageWidth"));
    run(U"'F.W'⎕WC'RichEdit'('PageWidth' 1440)");
    EXPECT_TRUE(holds(U"1440≡F.W.PageWidth"));
    EXPECT_EQ(runquiet(U"F.R.PageWidth←¯1"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"F.R.PageWidth←1.5"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"0≡F.R.PageWidth"));
}

TEST_F(RichEditWindows, ACancelledPrintSetupAnswersEmpty) {
    DialogCloser closer(IDCANCEL);
    ASSERT_TRUE(closer.started());
    EXPECT_TRUE(holds(U"''≡2⎕NQ'F.R' 'RTFPrintSetup'"));
    EXPECT_TRUE(holds(U"''≡2⎕NQ'F.R' 'RTFPrintSetup' ('Pages' 2 3) 2 1"));
}

// The printing itself needs EM_FORMATRANGE, which Wine's control lacks:
// here only what a request may hold is checked (Wine).
TEST_F(RichEditWindows, PrintRequestsAreChecked) {
    const char32_t* bad[] = {
        U"2⎕NQ'F.R' 'RTFPrint' 'Some'",           U"2⎕NQ'F.R' 'RTFPrint' ('Pages' 3 2)",
        U"2⎕NQ'F.R' 'RTFPrint' 'All' 0",          U"2⎕NQ'F.R' 'RTFPrint' ('Pages' 'x' 2)",
        U"2⎕NQ'F.R' 'RTFPrint' ('Pages' 1 2 'F')", U"2⎕NQ'F.R' 'RTFPrintSetup' ('Pages' ¯1 2)",
        U"2⎕NQ'F.R' 'RTFPrint' ('Pages' 1 2 3 4 5)",
    };
    for (const char32_t* line : bad) EXPECT_EQ(runquiet(line), uint32_t(ERR_DOMAIN)) << std::u32string(line).size();
}

}  // namespace
