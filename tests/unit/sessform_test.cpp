// The session form's rules that need no window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "runline.h"
#include "state/spacefns.h"
#include "wsfixture.h"

namespace {

TEST(SessionKind, TheConsoleUnlessNothingAsksForIt) {
    struct Case {
        const char* what;
        bool redirected;
        uint32_t word;
        int service;
        std::vector<const char16_t*> items;
        SessionKind kind;
    } cases[] = {
        {"an interactive start", false, OW_CONSOLE | OW_QUIETRES, 0, {u"ws"}, SESS_WINDOW},
        {"standard input redirected", true, OW_QUIETRES, 0, {}, SESS_CONSOLE},
        {"a run-time application", false, OW_NOSESSION, 0, {}, SESS_REFUSAL},
        {"a run-time application's input redirected", true, OW_NOSESSION, 0, {}, SESS_CONSOLE},
        {"the word -C", false, 0, 0, {u"-C"}, SESS_CONSOLE},
        {"the word -script", false, 0, 0, {u"-script", u"f.apls"}, SESS_CONSOLE},
        {"a word only beginning with -C", false, 0, 0, {u"-Cx"}, SESS_WINDOW},
        {"a service run", false, 0, 1, {}, SESS_CONSOLE},
        {"a service word", false, 0, 0, {u"APL_ServiceInstall=QSvc"}, SESS_CONSOLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sessionkindfor(c.redirected, c.word, c.service, int(c.items.size()), c.items.data()), c.kind)
            << c.what;
}

TEST(SessionPlacement, MinimisedOrMaximisedRestoresToTheTopLeftPart) {
    for (int cmd = 0; cmd <= 11; cmd++)
        EXPECT_EQ(sessminmaxshow(cmd), cmd == 2 || cmd == 3 || cmd == 6 || cmd == 7 || cmd == 11) << cmd;
    struct Case {
        int w, h;
        SessRect want;
    } cases[] = {{1024, 768, {0, 0, 682, 384}}, {1920, 1080, {0, 0, 1280, 540}}, {1001, 7, {0, 0, 667, 3}}};
    for (const Case& c : cases) {
        SessRect r = sessrestorerect(c.w, c.h);
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int>({c.want.left, c.want.top, c.want.right, c.want.bottom}))
            << c.w << "x" << c.h;
    }
}

class SessionCaptions : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        spacefns_init();
        setcmditems(0, nullptr);
    }
    void TearDown() override {
        setcmditems(0, nullptr);
        runline_reset();
        WsFixture::TearDown();
    }
    std::vector<std::u16string> given;
    void set(const std::u16string& item) {
        given.push_back(item);
        std::vector<const char16_t*> items;
        for (const std::u16string& g : given) items.push_back(g.c_str());
        setcmditems(int(items.size()), items.data());
    }
    static std::u16string session() {
        char16_t out[300];
        sessioncaptiontext(out, 300);
        return out;
    }
    static std::u16string tray() {
        char16_t out[300];
        traycaptiontext(out, 300);
        return out;
    }
};

TEST_F(SessionCaptions, TheTitleShowsTheWorkspaceAndTheSpaceBelowTheRoot) {
    EXPECT_EQ(session(), u"CLEAR WS - Quorel Vessa-64");
    EXPECT_EQ(tray(), u"CLEAR WS Settings");
    ASSERT_EQ(runquiet(U"⎕WSID←'C:\\ws\\test'"), 0u);
    EXPECT_EQ(session(), u"C:\\ws\\test.vws - Quorel Vessa-64");
    ASSERT_EQ(runquiet(U"'a'⎕NS''"), 0u);
    ASSERT_EQ(runquiet(U"⎕CS'a'"), 0u);
    EXPECT_EQ(session(), u"C:\\ws\\test.vws (a)- Quorel Vessa-64");
    ASSERT_EQ(runquiet(U"'b'⎕NS''"), 0u);
    ASSERT_EQ(runquiet(U"⎕CS'b'"), 0u);
    EXPECT_EQ(session(), u"C:\\ws\\test.vws (a.b)- Quorel Vessa-64");
    ASSERT_EQ(runquiet(U"⎕CS'#'"), 0u);
    EXPECT_EQ(session(), u"C:\\ws\\test.vws - Quorel Vessa-64");
    set(u"Captions\\SESSION={PRODUCT}: {TITLE}");
    EXPECT_EQ(session(), u"Quorel Vessa-64: Session");
}

TEST_F(SessionCaptions, TheRefusalTextComesFromTheSettingsOrTheStandardText) {
    struct Case {
        const char* what;
        std::vector<std::u16string> settings;
        std::u16string text, title;
    } cases[] = {
        {"nothing set", {},
         u"This Quorel APL runtime application has attempted to use the APL session and will therefore be closed.",
         u"Quorel Vessa-64"},
        {"both set, \\n a line break", {u"RunTimeError=Sorry.\\nBye", u"RunTimeTitle=My App"}, u"Sorry. \nBye",
         u"My App"},
        {"empty values", {u"RunTimeError=", u"RunTimeTitle="},
         u"This Quorel APL runtime application has attempted to use the APL session and will therefore be closed.",
         u"Quorel Vessa-64"},
        {"long values cut", {u"RunTimeError=" + std::u16string(600, u'e'), u"RunTimeTitle=" + std::u16string(200, u't')},
         std::u16string(510, u'e'), std::u16string(126, u't')},
        {"a \\n split by the cut stays a backslash",
         {u"RunTimeError=" + std::u16string(509, u'e') + u"\\n"}, std::u16string(509, u'e') + u"\\",
         u"Quorel Vessa-64"},
    };
    for (const Case& c : cases) {
        given.clear();
        setcmditems(0, nullptr);
        for (const std::u16string& s : c.settings) set(s);
        char16_t text[REFUSALTEXTCAP], title[REFUSALTITLECAP];
        runtimerefusaltext(text, title);
        EXPECT_EQ(std::u16string(text), c.text) << c.what;
        EXPECT_EQ(std::u16string(title), c.title) << c.what;
    }
}

TEST(RunTimeRefusal, ActsOnceAProcess) {
    runtimerefusalreset();
    EXPECT_TRUE(runtimerefusalfirst());
    EXPECT_FALSE(runtimerefusalfirst());
    EXPECT_FALSE(runtimerefusalfirst());
    runtimerefusalreset();
}

TEST(SessionPointer, AThirdClickIsNearTheLastPressAndSoonAfterTheDoubleClick) {
    struct Case {
        const char* what;
        int x, y;
        uint32_t now;
        bool third;
    } cases[] = {
        {"same point, soon", 100, 50, 1100, true},       {"4 pixels off on both axes", 104, 46, 1100, true},
        {"5 pixels right", 105, 50, 1100, false},        {"5 pixels up", 100, 45, 1100, false},
        {"just within the time", 100, 50, 1499, true},   {"at the limit", 100, 50, 1500, false},
        {"message time wrapped", 100, 50, 0x10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isthirdclick(c.x, c.y, 100, 50, c.now, 1000, 500), c.third) << c.what;
    // across the wrap of the message clock
    EXPECT_TRUE(isthirdclick(0, 0, 0, 0, 0x10, 0xFFFFFFF0u, 500));
}

TEST(BusyCursor, CountsNestedBusyPeriodsNeverBelowZero) {
    busycount(-1);
    const struct {
        int mode, count;
    } steps[] = {{1, 1}, {1, 2}, {0, 1}, {0, 0}, {0, 0}, {1, 1}, {-1, 0}};
    for (auto s : steps) EXPECT_EQ(busycount(s.mode), s.count) << "mode " << s.mode;
}

TEST(SessionScrollBars, RangesPagesAndPositions) {
    struct Case {
        const char* what;
        int64_t lines, offset, rows, cols, widest, first;
        SessScrollBars want;
    } cases[] = {
        {"five lines in 20 rows", 5, 0, 20, 80, 30, 4, {true, 20, 20, -14, 79, 80, 0}},
        {"a long log scrolled back", 100, 10, 20, 80, 120, 7, {true, 100, 20, 71, 119, 80, 7}},
        {"a negative offset", 3, -5, 20, 80, 80, 0, {true, 8, 20, -11, 79, 80, 0}},
        {"position 0 leaves the bars", 19, 0, 20, 80, 90, 3, {false, 20, 20, 0, 89, 80, 3}},
    };
    for (const Case& c : cases) {
        SessScrollBars b = sessscrollbars(c.lines, c.offset, c.rows, c.cols, c.widest, c.first);
        EXPECT_EQ(std::vector<int64_t>({b.setvertical, b.vmax, b.vpage, b.vpos, b.hmax, b.hpage, b.hpos}),
                  std::vector<int64_t>({c.want.setvertical, c.want.vmax, c.want.vpage, c.want.vpos, c.want.hmax,
                                        c.want.hpage, c.want.hpos}))
            << c.what;
    }
}

}  // namespace

namespace {

TEST(SessionMenus, DigitKeysChooseOnlyTheRecentWorkspacesThere) {
    const struct {
        int vk, count, entry;
    } cases[] = {
        {'1', 3, 0}, {'3', 3, 2}, {'4', 3, -1}, {'1', 0, -1}, {'0', 3, -1},
        {'9', 9, 8}, {'9', 50, 8}, {'A', 9, -1}, {'/', 9, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sessmenudigit(c.vk, c.count), c.entry) << char(c.vk) << " of " << c.count;
}

TEST(SessionState, MinimisedAndMaximisedBitsExcludeEachOther) {
    constexpr uint32_t MIN = 0x10000, MAX = 0x20000, OTHER = 0x41;
    const struct {
        uint32_t before;
        int state;
        uint32_t after;
        int show;   // the show command the flags give
    } cases[] = {
        {OTHER, 2, OTHER | MAX, 3},      {OTHER | MIN, 2, OTHER | MAX, 3}, {OTHER | MAX, 1, OTHER | MIN, 2},
        {OTHER | MAX, 0, OTHER, 1},      {OTHER | MIN, 0, OTHER, 1},       {0, 1, MIN, 2},
    };
    for (const auto& c : cases) {
        uint32_t got = sessstateflags(c.before, c.state, MIN, MAX);
        EXPECT_EQ(got, c.after) << std::hex << c.before << " state " << c.state;
        EXPECT_EQ(sessstateshow(got, MIN, MAX), c.show) << std::hex << got;
    }
}

TEST(WindowRects, FourCommaSeparatedNumbers) {
    const struct {
        const char16_t* text;
        int fields;
        std::vector<int32_t> rect;   // as far as the fields went
    } cases[] = {
        {u"10,20,300,400", 4, {10, 20, 300, 400}},
        {u"10,,20,,,300,400", 4, {10, 20, 300, 400}},
        {u"-5,0,100,80,7,9", 4, {-5, 0, 100, 80}},
        {u"10, 20, 30, 40", 4, {10, 20, 30, 40}},
        {u"10,20", 2, {10, 20}},
        {u"", 0, {}},
        {u"x,1,2,3", 0, {}},
        {u"1,2,3,4,5555555555555555555555555", 0, {}},   // 32 characters or more
    };
    for (const auto& c : cases) {
        int32_t r[4] = {-1, -1, -1, -1};
        EXPECT_EQ(windowrectparse(c.text, r), c.fields) << std::u16string(c.text).size();
        for (size_t i = 0; i < c.rect.size(); i++) EXPECT_EQ(r[i], c.rect[i]) << "field " << i;
    }
    EXPECT_EQ(windowrectparse(nullptr, nullptr), 0);
    // the text written reads back as the same rectangle
    const int32_t r[4] = {-8, 0, 1920, 1080};
    char16_t text[64];
    windowrecttext(r, text, 64);
    EXPECT_EQ(std::u16string(text), u"-8,0,1920,1080");
    int32_t back[4];
    EXPECT_EQ(windowrectparse(text, back), 4);
    EXPECT_EQ(std::vector<int32_t>(back, back + 4), std::vector<int32_t>(r, r + 4));
}

}  // namespace
