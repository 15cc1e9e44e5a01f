// Header analysis and locals lines on scanned lines.
#include <gtest/gtest.h>

#include "exec/tokenise.h"
#include "scanfixture.h"

namespace {

class Tokenise : public ScanWs {
protected:
    HeaderInfo header(const std::u32string& s) {
        EXPECT_EQ(scanline(s), 0);
        return fnheader_flags(line());
    }
    int locals(const std::u32string& s) {
        EXPECT_EQ(scanline(s), 0);
        return localsline_check(line());
    }
};

struct HeaderCase {
    const char32_t* text;
    uint32_t flags;
};

const HeaderCase headers[] = {
    {U"r←a f b;x;y", 0x42d},
    {U"r←{a} f b", 0x43d},
    {U"{r}←f", 0x461},
    {U"f", 0x401},
    {U"f b", 0x405},
    {U"(a op b) c", 0x585},
    {U"r←(a op) c", 0x4a5},
    {U"r←f (a b c)", 0xc25},
    {U"(r s)←f b", 0x1425},
    {U"f b;b", 0x407},          // the right argument is also a local
    {U"f b;x;⎕IO", 0x405},      // a system variable may be a local
    {U"f b;x;f", 0x405},        // the function's own name once
    {U"f b;y;x", 0x405},
    {U"f←{⍵}", 0x267d},         // an idiom's text as a dfn definition
    {U"f←{⍺⍺ ⍵}", 0x6fd},
    {U"f←{⍵⍵ ⍵}", 0x7fd},
    {U"f←{", 0x67d},            // the first line of a dfn spanning lines
    {U"r←f b ⍝ note", 0x425},
    // not headers
    {U"", 0},
    {U"1+2", 0},
    {U"f b;⎕SE", 0},
    {U"f b;⎕DMX", 0},
    {U"f b;1", 0},
    {U"a f a", 0},              // the left argument is the right one
    {U"a f b;a", 0},            // or a local
    {U"(a op a) b", 0},         // the operands must differ
    {U"(a op b) a", 0},
    {U"{a} f", 0},              // an optional left argument needs a right one
    {U"x←{⍵} 1", 0},
    {U"r←f←b", 0},
    {U"r←(f) b", 0},
};

TEST_F(Tokenise, HeaderFlags) {
    for (const HeaderCase& c : headers) {
        EXPECT_EQ(header(c.text).flags, c.flags) << "case " << (&c - headers);
    }
}

TEST_F(Tokenise, HeaderNameAndIdiom) {
    HeaderInfo h = header(U"r←a f b;x");
    EXPECT_EQ(h.name, 112u + 2);   // r a f: f is the third name
    EXPECT_EQ(h.idiom, 0u);
    h = header(U"(a op b) c");
    EXPECT_EQ(h.name, 112u + 1);
    h = header(U"f←{⍵}");
    EXPECT_EQ(h.name, 0u);         // a dfn line names no function
    EXPECT_GE(h.idiom, 256u);
    EXPECT_EQ(fnheader_flags(nullptr).flags, 0u);
}

TEST_F(Tokenise, DuplicateLocals) {
    // A local that is not a new name of the line, or names a local twice.
    EXPECT_EQ(header(U"f b;x;x").flags, 0x407u);
    EXPECT_EQ(header(U"r←f b;r").flags, 0x427u);
    EXPECT_EQ(header(U"f b;f;f").flags, 0x407u);
}

struct LocalsCase {
    const char32_t* text;
    int want;
};

const LocalsCase localslines[] = {
    {U";a;a", 3}, {U";⎕SE", 0},   {U";a;⎕IO", 1}, {U";a", 1},       {U";⎕DMX", 0},
    {U";a;b ⍝ c", 1}, {U"a;b", 0}, {U";a b", 0},   {U";1", 0},       {U";a;b;a;b", 3},
};

TEST_F(Tokenise, LocalsLines) {
    for (const LocalsCase& c : localslines) EXPECT_EQ(locals(c.text), c.want) << "case " << (&c - localslines);
}

}  // namespace
