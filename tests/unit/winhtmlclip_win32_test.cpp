// Copied lines on the clipboard: the Unicode text and the HTML block read
// back as another program would read them.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "winshell/winhtmlclip.h"

namespace {

std::string clipformat(UINT format) {
    std::string s;
    if (!OpenClipboard(nullptr)) return "<not open>";
    if (HGLOBAL g = GetClipboardData(format)) {
        s.assign(static_cast<const char*>(GlobalLock(g)), GlobalSize(g));
        GlobalUnlock(g);
    }
    CloseClipboard();
    return s;
}

TEST(ClipboardObjectHtml, LinesAsTextAndHtml) {
    std::u32string a = U"x<1&\U0001D400", b = U"", c = U"y";
    HtmlLine lines[] = {{a.data(), int64_t(a.size()), nullptr, 0},
                        {b.data(), 0, nullptr, 0},
                        {c.data(), int64_t(c.size()), nullptr, 0}};
    ASSERT_TRUE(lines_toclipboard(lines, 3, false, "APL385"));
    std::string text = clipformat(CF_UNICODETEXT);
    std::wstring wide(reinterpret_cast<const wchar_t*>(text.data()), text.size() / 2);
    wide.resize(wide.find(L'\0'));
    EXPECT_EQ(wide, L"x<1&\xD835\xDC00\r\n\r\ny") << "surrogate pair, CR LF between lines, none after";
    std::string html = clipformat(RegisterClipboardFormatW(L"HTML Format"));
    EXPECT_EQ(html.substr(0, 34), "Version:0.9\nStartHTML:00000092\nEnd");
    EXPECT_NE(html.find("StartFragment:00000213"), std::string::npos);
    EXPECT_NE(html.find("<span>x&lt;1&amp;\xF0\x9D\x90\x80</span><br><br><span>y</span>"), std::string::npos) << html;
    EXPECT_EQ(html.substr(html.size() - 15), "</body>\n</html>") << "no terminating 0 counted";
}

}  // namespace
