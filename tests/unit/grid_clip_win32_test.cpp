// A Grid's cells on the real Windows clipboard: a copy puts tab-separated
// text that other programs read, and a paste reads back the array format,
// a spreadsheet's "Xml Spreadsheet" block or plain text into Values.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "grid/gridclip.h"
#include "grid/gridclip_win32.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "clipput_win32.h"
#include "guiwinfixture.h"
#include "state/stack.h"
#include "winshell/winclass.h"

namespace {

class GridClipboard : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        saved = gridclipsvc;
        gridclip_install();
        run(U"'F'⎕WC'Form'");
        run(U"'F.G'⎕WC'Grid'('Values'(2 3⍴1 2 3 4 5 6))");
        g = objectnamed("F.G");
        ASSERT_GT(g, 1);
    }
    void TearDown() override {
        gridclipsvc = saved;
        GuiWindowFixture::TearDown();
    }
    // What another program reads as text.
    static std::u16string cliptext() {
        std::u16string s;
        if (!OpenClipboard(nullptr)) return u"(not open)";
        HANDLE h = GetClipboardData(CF_UNICODETEXT);
        if (auto* p = static_cast<const char16_t*>(h ? GlobalLock(h) : nullptr)) {
            s = p;
            GlobalUnlock(h);
        }
        CloseClipboard();
        return s;
    }
    static std::string utf16(const char16_t* s) {
        return std::string(reinterpret_cast<const char*>(s), (std::char_traits<char16_t>::length(s) + 1) * 2);
    }
    // The frames on the state indicator.
    static int sidepth() {
        int k = 0;
        for (W f = rootarea[RW_SIHEAD]; isref(f); f = P(f)[F_LINK]) k++;
        return k;
    }
    int32_t g = 0;
    GridClipServices saved{};
};

TEST_F(GridClipboard, ACopyPutsTextAndAPasteReadsTheCellsBack) {
    GridBlock all{0, 0, 2, 1};
    ASSERT_EQ(grid_copy(g, &all, 1), 1);
    EXPECT_EQ(cliptext(), u"1\t2\t3\r\n4\t5\t6\r\n");
    run(U"'F.G'⎕WS'Values'(2 3⍴0)");
    GridBlock one{0, 0, 0, 0};
    ASSERT_EQ(grid_pastecmd(g, &one, 1), 1);
    EXPECT_TRUE(truth(U"(2 3⍴1 2 3 4 5 6)≡'F.G'⎕WG'Values'")) << "numbers come back as numbers";
}

TEST_F(GridClipboard, NegativeAndTextCellsCopyAsTheGridShowsThem) {
    run(U"'F.G'⎕WS'Values'(1 3⍴¯5 'ab' 2.5)");
    GridBlock row{0, 0, 2, 0};
    ASSERT_EQ(grid_copy(g, &row, 1), 1);
    EXPECT_EQ(cliptext(), u"-5\tab\t2.5\r\n");
}

struct OtherCase {
    const char* what;
    std::string xml;       // the "Xml Spreadsheet" block, none when empty
    const char16_t* text;  // the text beside it
    const char32_t* after;
};

TEST_F(GridClipboard, AnotherProgramsCellsPasteIntoValues) {
    UINT xmlss = RegisterClipboardFormatW(L"Xml Spreadsheet");
    const std::string table = "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:x\"><Worksheet ss:Name=\"S\"><Table "
                              "ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"1\"><Row><Cell><Data ss:Type=\"Number\">"
                              "7</Data></Cell><Cell><Data ss:Type=\"String\">x</Data></Cell></Row></Table></Worksheet>"
                              "</Workbook>";
    const OtherCase cases[] = {
        {"text is cut at tabs and lines, short lines padded", "", u"a\tb\r\nc\r\n", U"2 3⍴(,'a')(,'b')3(,'c')''6"},
        {"a spreadsheet's numbers stay numbers", table + std::string(1, '\0'), u"not this", U"2 3⍴7(,'x'),3 4 5 6"},
        {"a spreadsheet block that does not parse gives way to the text", std::string("<Workbook><Oops", 16), u"t",
         U"2 3⍴(⊂,'t'),2 3 4 5 6"},
        {"a workbook without a table gives way to the text", std::string("<Workbook></Workbook>", 22), u"u",
         U"2 3⍴(⊂,'u'),2 3 4 5 6"},
    };
    for (const OtherCase& c : cases) {
        run(U"'F.G'⎕WS'Values'(2 3⍴1 2 3 4 5 6)");
        if (c.xml.empty()) win_putclip({{CF_UNICODETEXT, utf16(c.text)}});
        else win_putclip({{xmlss, c.xml}, {CF_UNICODETEXT, utf16(c.text)}});
        GridBlock one{0, 0, 0, 0};
        int frames = sidepth();
        aplstarted = true;   // a block that does not parse returns to the reader's recovery point, as in a session
        EXPECT_EQ(grid_pastecmd(g, &one, 1), 1) << c.what;
        aplstarted = false;
        EXPECT_EQ(sidepth(), frames) << c.what << ": a block that fails leaves no frame behind";
        EXPECT_TRUE(truth(U"(" + std::u32string(c.after) + U")≡'F.G'⎕WG'Values'")) << c.what;
        EXPECT_EQ(wscheckguarded(), 0) << c.what;
    }
}

}  // namespace

// The window's own cut, copy and paste messages take the selection's blocks.
TEST_F(GridClipboard, CutCopyAndPasteMessagesTakeTheSelection) {
    gridselect_install();
    gui_settle(0);
    HWND w = windowof("F.G");
    ASSERT_NE(w, nullptr);
    grid_selattach(g);
    run(U"'F.G'⎕WS'SelItems'((1 2)(2 3))");
    SendMessageW(w, WM_COPY, 0, 0);
    EXPECT_EQ(cliptext(), u"2\t3\r\n5\t6\r\n") << "the selected block, not the whole grid";
    run(U"'F.G'⎕WS'SelItems'((1 1)(1 1))");
    SendMessageW(w, WM_PASTE, 0, 0);
    EXPECT_TRUE(truth(U"(2 3⍴2 3 3 5 6 6)≡'F.G'⎕WG'Values'")) << "pasted at the selected cell";
    run(U"'F.G'⎕WS'SelItems'((2 1)(2 3))");
    SendMessageW(w, WM_CUT, 0, 0);
    EXPECT_EQ(cliptext(), u"5\t6\t6\r\n");
    grid_seldetach(g);
    gridselsvc = {};
}
