// The line helpers of the state-indicator listing.
#include <string>

#include "sessionfixture.h"
#include "state/siwalk.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "wsimage/syscmd.h"

namespace {

class SiLines : public SessionFixture {
protected:
    static std::u32string out() {
        cmdout_close();
        std::u32string s = written;
        written.clear();
        while (!s.empty() && (s.back() == U'\r' || s.back() == U'\n')) s.pop_back();
        return s;
    }
    static W* name(const char16_t* s) {
        return find_symbol(s, std::char_traits<char16_t>::length(s), ET_WCHAR16, sym_insert, nullptr);
    }
};

TEST_F(SiLines, NameLineNumberAndSuspensionMark) {
    struct Case {
        const char16_t* name;
        W line;
        int star;
        const char32_t* want;
    } cases[] = {
        {u"foo", 12, 1, U"foo[12]*"},
        {u"foo", 0, 0, U"foo[0]"},
        {nullptr, 3, 0, U"{}[3]"},
        {u"g", 4095, 1, U"g[4095]*"},
    };
    for (const Case& c : cases) {
        si_printline(c.name ? name(c.name) : nullptr, c.line, c.star);
        EXPECT_EQ(out(), c.want) << c.line;
    }
}

TEST_F(SiLines, NamespaceOfTheFrameBeingVisited) {
    si_cursor = sitop();
    si_printns([](W*) -> W* { return nullptr; }, 0);
    EXPECT_EQ(out(), U"#.");
}

}  // namespace
