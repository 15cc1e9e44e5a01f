// The RichEdit's parts without windows: the bounds of its stream buffers,
// the length of rich text from other programs, its file names, and the
// page plans of counting and printing.
#include "controls/richedit.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "guifixture.h"
#include "graphics/imagefiles.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "memory/collect.h"
#include "state/aplerror.h"
#include "wsfixture.h"

namespace {

TEST(RichStream, CopiesNoMoreThanTheRoomAndWholeCharacters) {
    struct Case {
        int64_t room;
        int32_t offered;
        bool wide;
        int32_t copied;
    };
    const Case cases[] = {
        {10, 4, false, 4},   // all that is offered fits
        {3, 8, false, 3},    // the room left bounds it
        {0, 8, false, 0},    // a full buffer stops the stream
        {5, 8, true, 4},     // a 16-bit stream never splits a character
        {1, 2, true, 0},     // nor copies half of one
        {8, -1, false, 0},   // a nonsense offer copies nothing
    };
    for (bool tocontrol : {false, true}) {
        for (const Case& c : cases) {
            uint8_t buffer[16], control[16];
            for (int i = 0; i < 16; i++) buffer[i] = uint8_t(i), control[i] = uint8_t(100 + i);
            RichStreamBuf b{buffer, c.room};
            int32_t got = richstream_move(&b, control, c.offered, c.wide, tocontrol);
            EXPECT_EQ(got, c.copied) << c.room << " " << c.offered;
            EXPECT_EQ(b.at, buffer + c.copied);
            EXPECT_EQ(b.room, c.room - c.copied);
            // the bytes copied went the right way, and no byte past them
            const uint8_t* to = tocontrol ? control : buffer;
            uint8_t from0 = tocontrol ? 0 : 100, kept0 = tocontrol ? 100 : 0;
            for (int i = 0; i < 16; i++)
                EXPECT_EQ(to[i], i < c.copied ? uint8_t(from0 + i) : uint8_t(kept0 + i)) << i;
        }
    }
}

TEST(RichStream, AStreamedTextEndsWhereItsBufferDoes) {
    // a 7-byte text read by a control in blocks of 3 comes in whole, then the stream ends
    uint8_t text[] = "abcdefg";
    RichStreamBuf b{text, 7};
    std::string got;
    for (;;) {
        uint8_t block[3];
        int32_t k = richstream_move(&b, block, 3, false, true);
        if (!k) break;
        got.append(reinterpret_cast<char*>(block), size_t(k));
    }
    EXPECT_EQ(got, "abcdefg");
}

TEST(RichText, ABlockWithoutAZeroByteEndsAtItsSize) {
    const uint8_t ended[] = {'{', '\\', 'r', 't', 'f', '}', 0, 'x', 'y'};
    const uint8_t open[] = {'{', '\\', 'r', 't', 'f', '}'};
    EXPECT_EQ(rtf_blocklength(ended, sizeof ended), 6u);
    EXPECT_EQ(rtf_blocklength(open, sizeof open), 6u);
    EXPECT_EQ(rtf_blocklength(open, 3), 3u);
    EXPECT_EQ(rtf_blocklength(nullptr, 5), 0u);
}

TEST(RichEditFiles, ANameWithoutExtensionGetsRtf) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"notes", u"notes.RTF"},
        {u"notes.txt", u"notes.txt"},
        {u"dir.x\\notes", u"dir.x\\notes.RTF"},
        {u"dir.x/notes", u"dir.x/notes.RTF"},
        {u"c:notes", u"c:notes.RTF"},
        {u"dir\\notes.", u"dir\\notes."},
        {std::u16string(249, u'a'), std::u16string(249, u'a') + u".RTF"},
        {std::u16string(250, u'a'), std::u16string(250, u'a')},
    };
    for (const auto& [given, expected] : cases) {
        char16_t name[GUI_NAMEMAX + 8] = {};
        std::copy(given.begin(), given.end(), name);
        imagefile_complete(name, sizeof name / sizeof *name, imagefile_defext(GC_RICHEDIT, false));
        EXPECT_EQ(std::u16string(name), expected) << given.size();
    }
}

// A text of fixed-length pages laid out by a pretend control, recording what it drew.
struct Pretend {
    explicit Pretend(int32_t len) : pagelen(len) {}
    int32_t pagelen;
    std::vector<std::pair<int32_t, int32_t>> drawn;
    int started = 0, ended = 0, measured = 0;
    bool broken = false;
    RichPager pager() {
        return {this,
                [](void* c, int32_t from, int32_t to, bool render) -> int32_t {
                    auto* p = static_cast<Pretend*>(c);
                    if (p->broken) return -1;
                    int32_t next = std::min(from + p->pagelen, to);
                    if (render) p->drawn.push_back({from, next});
                    else p->measured++;
                    return next;
                },
                [](void* c) { static_cast<Pretend*>(c)->started++; },
                [](void* c) { static_cast<Pretend*>(c)->ended++; }};
    }
};

class RichPages : public WsFixture {};

TEST_F(RichPages, PagesAreCountedToTheEndOfTheText) {
    const int32_t cases[][3] = {{10, 45, 5}, {10, 50, 5}, {10, 51, 6}, {10, 0, 0}, {100, 3, 1}};
    for (const auto& c : cases) {
        Pretend p(c[0]);
        RichPager pg = p.pager();
        EXPECT_EQ(richedit_countpages(&pg, c[1]), c[2]) << c[1];
    }
    Pretend broken(10);
    broken.broken = true;
    RichPager pg = broken.pager();
    EXPECT_EQ(apl_catch([&] { richedit_countpages(&pg, 30); }), ERR_DOMAIN);
}

TEST_F(RichPages, PagesTwoToThreeOfFivePrintTwoPages) {
    Pretend p(10);
    RichPager pg = p.pager();
    int32_t lo = -1, hi = -1;
    richedit_pagespan(&pg, 45, 1, 2, &lo, &hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 30);
    EXPECT_EQ(richedit_printrange(&pg, 45, lo, hi), 2);
    EXPECT_EQ(p.drawn, (std::vector<std::pair<int32_t, int32_t>>{{10, 20}, {20, 30}}));
    // every page but the last is closed here; the caller closes the last
    EXPECT_EQ(p.started, 2);
    EXPECT_EQ(p.ended, 1);
}

TEST_F(RichPages, ARangePastTheTextPrintsWhatThereIs) {
    struct Case {
        int32_t first, last, lo, hi, printed;
    };
    const Case cases[] = {
        {3, 9, 30, 46, 2},    // the text ends first: its length + 1
        {4, 4, 40, 46, 1},    // the short last page
        {5, 7, 45, 46, 0},    // no such pages: nothing printed
        {0, 32766, 0, 46, 5}, // all pages
    };
    for (const Case& c : cases) {
        Pretend p(10);
        RichPager pg = p.pager();
        int32_t lo = -1, hi = -1;
        richedit_pagespan(&pg, 45, c.first, c.last, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.first;
        EXPECT_EQ(hi, c.hi) << c.first;
        EXPECT_EQ(richedit_printrange(&pg, 45, lo, hi), c.printed) << c.first;
        if (c.printed) {
            EXPECT_EQ(p.drawn.back().second, 45) << c.first;
        }
    }
}

}  // namespace

namespace {

TEST(RichEditLines, OffsetsAreCountedAsTheControlCountsThem) {
    const std::u16string text = u"ab\r\ncde\r\n\r\nf";   // lines "ab" "cde" "" "f"
    struct Case {
        bool rich;
        int32_t at, line;
    };
    const Case ofpos[] = {
        {true, 0, 0},  {true, 2, 0},  {true, 3, 1},  {true, 6, 1}, {true, 7, 2}, {true, 8, 3}, {true, 99, 3},
        {false, 2, 0}, {false, 4, 1}, {false, 7, 1}, {false, 9, 2}, {false, 11, 3},
    };
    for (const Case& c : ofpos)
        EXPECT_EQ(richedit_lineofpos(text.data(), text.size(), c.rich, c.at), c.line) << c.rich << " " << c.at;
    const Case starts[] = {
        {true, 0, 0}, {true, 3, 1}, {true, 7, 2}, {true, 8, 3}, {true, 9, 99},
        {false, 0, 0}, {false, 4, 1}, {false, 9, 2}, {false, 11, 3},
    };
    for (const Case& c : starts)
        EXPECT_EQ(richedit_linestart(text.data(), text.size(), c.rich, c.line), c.at) << c.rich << " " << c.line;
}

TEST(RichEditLines, ALineLengthHoldsItsEndButTheLastIsTheWholeText) {
    const std::u16string text = u"ab\r\ncde\r\n\r\nf";
    const int32_t cases[][2] = {{0, 4}, {1, 4}, {2, 4}, {4, 5}, {7, 5}, {9, 2}, {11, 12}, {12, 12}, {-3, 4}};
    for (const auto& c : cases) EXPECT_EQ(richedit_linelength(text.data(), text.size(), c[0]), c[1]) << c[0];
    EXPECT_EQ(richedit_linelength(u"", 0, 0), 0);
}

}  // namespace

namespace {

class RichSetup : public GuiFixture {
protected:
    static std::string text(W v) {
        std::string s;
        for (UW i = 0; i < pocketcount(P(v)); i++) s += char(gui_charat(P(v), i));
        return s;
    }
    static W item(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }
    static int32_t number(W v) { return int32_t(val_int(P(v))); }
};

TEST_F(RichSetup, AConfirmedDialogAnswersPrinterRangeCopiesAndCollation) {
    struct Case {
        RichPrintRequest rq;
        const char* range;
    };
    const Case cases[] = {
        {{RR_ALL, 0, 0, 1, false, 0}, "All"},
        {{RR_SELECTION, 0, 0, 3, true, 0}, "Selection"},
        {{RR_PAGES, 2, 3, 2, true, 0}, nullptr},
    };
    for (const Case& c : cases) {
        W v = richedit_setupresult(u"HP,winspool,LPT1:", &c.rq, 5);
        ASSERT_EQ(pocketcount(P(v)), 4u);
        EXPECT_EQ(text(item(v, 0)), "HP,winspool,LPT1:");
        if (c.range) {
            EXPECT_EQ(text(item(v, 1)), c.range);
        } else {
            // the pages asked and the last page there is
            W r = item(v, 1);
            ASSERT_EQ(pocketcount(P(r)), 4u);
            EXPECT_EQ(text(item(r, 0)), "Pages");
            EXPECT_EQ(number(item(r, 1)), 2);
            EXPECT_EQ(number(item(r, 2)), 3);
            EXPECT_EQ(number(item(r, 3)), 5);
        }
        EXPECT_EQ(number(item(v, 2)), c.rq.copies);
        EXPECT_EQ(number(item(v, 3)), c.rq.collate ? 1 : 0) << "collation is the last item";
        _relpref(&v);
    }
}

}  // namespace
