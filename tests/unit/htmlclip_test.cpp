// The HTML clipboard block of copied lines: header offsets, spans per run of
// one look, markup characters and the counting pass agreeing with the writing.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiobj/htmlclip.h"

namespace {

// Colour codes name their look directly: 1 and 2 are different classes that
// look alike, 3 is bold red, 4 italic, 5 bold and italic on grey.
HtmlLook testlook(uint8_t c) {
    switch (c) {
    case 1: case 2: return HtmlLook{{255, 255, 255}, {0, 0, 0x80}, 0};
    case 3: return HtmlLook{{255, 255, 255}, {0xff, 0, 0}, HTML_BOLD};
    case 4: return HtmlLook{{255, 255, 255}, {0, 0, 0}, HTML_ITALIC};
    case 5: return HtmlLook{{0xc0, 0xc0, 0xc0}, {0, 0, 0}, HTML_BOLD | HTML_ITALIC};
    default: return HtmlLook{{255, 255, 255}, {0, 0, 0}, 0};
    }
}

struct Line {
    std::u32string text;
    std::vector<uint8_t> codes;
};

class HtmlClip : public ::testing::Test {
protected:
    HtmlLook (*saved)(uint8_t) = nullptr;
    void SetUp() override {
        saved = htmllook;
        htmllook = testlook;
    }
    void TearDown() override { htmllook = saved; }

    static std::vector<HtmlLine> view(const std::vector<Line>& ls) {
        std::vector<HtmlLine> v;
        for (const Line& l : ls)
            v.push_back({l.text.data(), int64_t(l.text.size()), l.codes.empty() ? nullptr : l.codes.data(),
                         int64_t(l.codes.size())});
        return v;
    }
    // The body between the opening span of the font and the closing tags.
    static std::string body(const std::vector<Line>& ls, bool colours) {
        std::vector<HtmlLine> v = view(ls);
        int64_t n = html_body(nullptr, v.data(), int64_t(v.size()), colours, "APL385");
        std::string out(n, '\0');
        EXPECT_EQ(html_body(reinterpret_cast<uint8_t*>(out.data()), v.data(), int64_t(v.size()), colours, "APL385"), n)
            << "both passes count alike";
        const std::string head = "<code>\n<span style=\"white-space: pre; font-family: 'APL385';\">";
        const std::string tail = "</span>\n</code>";
        EXPECT_EQ(out.substr(0, head.size()), head);
        EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
        return out.substr(head.size(), out.size() - head.size() - tail.size());
    }
};

TEST_F(HtmlClip, HeaderOffsetsPointAtTheirParts) {
    std::vector<Line> ls = {{U"x←1", {1, 3, 1}}};
    std::vector<HtmlLine> v = view(ls);
    int64_t len = 0;
    uint8_t* block = html_block(v.data(), 1, true, "APL385", &len);
    ASSERT_NE(block, nullptr);
    std::string s(reinterpret_cast<char*>(block), len);
    std::free(block);
    auto field = [&](const std::string& name) {
        size_t at = s.find(name + ":");
        EXPECT_NE(at, std::string::npos) << name;
        return s.substr(at + name.size() + 1, 8);
    };
    EXPECT_EQ(field("StartHTML"), "00000092");
    EXPECT_EQ(field("StartFragment"), "00000213");
    EXPECT_EQ(s.substr(0, 12), "Version:0.9\n");
    EXPECT_EQ(s.substr(92, 16), "<!DOCTYPE html>\n");
    EXPECT_EQ(s.substr(213, 7), "<code>\n");
    int64_t endfrag = std::stoll(field("EndFragment"));
    EXPECT_EQ(s.substr(endfrag, 18), "<!--EndFragment-->");
    EXPECT_EQ(s.substr(endfrag - 7), "</code><!--EndFragment-->\n</body>\n</html>");
    EXPECT_EQ(std::stoll(field("EndHTML")), len);
}

TEST_F(HtmlClip, SpansFollowTheLooksOfRuns) {
    struct Case {
        const char* what;
        std::vector<Line> lines;
        bool colours;
        std::string html;
    } cases[] = {
        {"session line: one span whatever its colours", {{U"a←3", {1, 3, 4}}}, false, "<span>a←3</span>"},
        {"classes that look alike share a span",
         {{U"ab", {1, 2}}},
         true,
         "<span style=\"background-color: #ffffff; color: #000080;\">ab</span>"},
        {"split where the look changes, with weight and slant",
         {{U"a←b", {1, 3, 4}}},
         true,
         "<span style=\"background-color: #ffffff; color: #000080;\">a</span>"
         "<span style=\"background-color: #ffffff; color: #ff0000; font-weight: bold;\">←</span>"
         "<span style=\"background-color: #ffffff; color: #000000; font-style: italic;\">b</span>"},
        {"bold and italic together, background changed",
         {{U"z", {5}}},
         true,
         "<span style=\"background-color: #c0c0c0; color: #000000; font-style: italic; font-weight: bold;\">z</span>"},
        {"an empty line between two: two <br> and no span",
         {{U"a", {0}}, {U"", {}}, {U"b", {0}}},
         false,
         "<span>a</span><br><br><span>b</span>"},
        {"markup characters as entities", {{U"x<y&z>'\"", {}}}, false, "<span>x&lt;y&amp;z&gt;&#39;&quot;</span>"},
        {"above U+FFFF: four UTF-8 bytes", {{U"\U0001D400", {}}}, false, "<span>\xF0\x9D\x90\x80</span>"},
        {"colour codes shorter than the text write only the coded characters",
         {{U"abc", {1}}},
         true,
         "<span style=\"background-color: #ffffff; color: #000080;\">a</span>"},
        {"more codes than characters never read past the text", {{U"ab", {1, 1, 1, 1}}}, false, "<span>ab</span>"},
    };
    for (const Case& c : cases) EXPECT_EQ(body(c.lines, c.colours), c.html) << c.what;
}

TEST_F(HtmlClip, RunBreaksCompareLooksNotClasses) {
    const uint8_t codes[] = {1, 2, 3, 3};
    EXPECT_FALSE(html_runbreak(true, codes, 0, 1));
    EXPECT_TRUE(html_runbreak(true, codes, 1, 2));
    EXPECT_FALSE(html_runbreak(true, codes, 2, 3));
    EXPECT_FALSE(html_runbreak(false, codes, 1, 2));
}

TEST_F(HtmlClip, FaceNameMarkupEscapedAndUtf8Kept) {
    std::vector<Line> ls = {{U"a", {}}};
    std::vector<HtmlLine> v = view(ls);
    const char* face = "A<b>\xC3\xA9";
    int64_t n = html_body(nullptr, v.data(), 1, false, face);
    std::string out(n, '\0');
    html_body(reinterpret_cast<uint8_t*>(out.data()), v.data(), 1, false, face);
    EXPECT_NE(out.find("font-family: 'A&lt;b&gt;\xC3\xA9';"), std::string::npos) << out;
}

}  // namespace
