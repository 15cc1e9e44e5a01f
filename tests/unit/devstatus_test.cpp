// The Status window's writer, StatusFlags and ShowStatusOnError, the remote
// IDE's StatusOutput, the message-box code tables and msgbox_utf32, and the
// DPI state with its scaling calls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "guifixture.h"
#include "guiobj/coords.h"
#include "tools/dpi.h"
#include "tools/status.h"
#include "tools/zolt.h"

namespace {

// ---- message boxes ----------------------------------------------------------------------

TEST(MessageBoxCodes, ButtonSetsAndIconsConvertBothWays) {
    const uint32_t types[] = {MBT_ABORTRETRYIGNORE, MBT_CANCELTRYCONTINUE, MBT_HELP, MBT_OK,
                              MBT_OKCANCEL,         MBT_RETRYCANCEL,       MBT_YESNO, MBT_YESNOCANCEL};
    const uint32_t windowscodes[] = {2, 6, 0x4000, 0, 1, 5, 4, 3};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(msgbox_buttontype(i), windowscodes[i]) << i;
        EXPECT_EQ(msgbox_buttonset(types[i]), i) << i;
    }
    EXPECT_EQ(msgbox_buttonset(MBT_OK), 3);
    EXPECT_EQ(msgbox_buttonset(0x99), 3) << "an unknown type is OK";
    const uint32_t icons[] = {0, 0x30, 0x40, 0x20, 0x10};
    for (int i = 0; i < 5; i++) EXPECT_EQ(msgbox_icontype(i), icons[i]) << i;
    for (int bad : {8, -1, 1000}) EXPECT_EQ(apl_catch([&] { msgbox_buttontype(bad); }), uint32_t(ERR_INTERNAL)) << bad;
    for (int bad : {5, -1}) EXPECT_EQ(apl_catch([&] { msgbox_icontype(bad); }), uint32_t(ERR_INTERNAL)) << bad;
}

TEST(MessageBoxCodes, ResultsAndEventsOfThePressedButton) {
    struct Case {
        int answer, button;
    } results[] = {{MBR_ABORT, 0}, {MBR_CANCEL, 1}, {MBR_CONTINUE, 2}, {MBR_IGNORE, 3}, {MBR_NO, 4},
                   {MBR_OK, 5},    {MBR_RETRY, 6},  {MBR_TRYAGAIN, 7}, {MBR_YES, 8},   {99, 4}, {0, 4}};
    for (const Case& c : results) EXPECT_EQ(msgbox_result(c.answer), c.button) << c.answer;
    struct Event {
        int answer;
        uint32_t type;
        int event;
    } events[] = {
        {MBR_CANCEL, MBT_OKCANCEL, 62},        {MBR_CANCEL, MBT_YESNOCANCEL, 63},
        {MBR_CANCEL, MBT_YESNOCANCEL | 0x30, 63}, {MBR_RETRY, MBT_RETRYCANCEL, 61},
        {MBR_RETRY, MBT_ABORTRETRYIGNORE, 62}, {MBR_IGNORE, MBT_ABORTRETRYIGNORE, 63},
        {MBR_NO, MBT_YESNO, 62},               {MBR_YES, MBT_YESNO, 61},
        {MBR_OK, MBT_OK, 61},
    };
    for (const Event& e : events) EXPECT_EQ(msgbox_event(e.answer, e.type), e.event) << e.answer << " " << e.type;
    EXPECT_EQ(msgbox_indexevent(1, MBT_YESNOCANCEL), 63) << "Cancel";
    EXPECT_EQ(msgbox_indexevent(8, MBT_YESNO), 61) << "Yes";
    EXPECT_EQ(msgbox_indexevent(42, MBT_YESNO), 62) << "an unknown index is No";
}

std::vector<std::u16string> shown;

class Utf32Box : public ::testing::Test {
protected:
    void SetUp() override {
        keep = boxsvc;
        keepword = optionword;
        optionword &= ~OW_NOTINTERACTIVE;
        shown.clear();
        boxsvc.show = [](void*, const char16_t* text, const char16_t*, uint32_t) {
            shown.emplace_back(text);
            return 1;
        };
    }
    void TearDown() override {
        boxsvc = keep;
        optionword = keepword;
    }
    BoxServices keep;
    uint32_t keepword;
};

TEST_F(Utf32Box, TextShownAsItStandsWithPairsAboveTheBasicPlane) {
    if (suppresspopups()) GTEST_SKIP() << "pop-ups are suppressed in this environment";
    struct Case {
        std::u32string text;
        size_t count;
        std::u16string want;
    } cases[] = {
        {U"100%d %s%%", 10, u"100%d %s%%"},
        {U"α𝛼β", 3, u"α\xD835\xDEFCβ"},
        {std::u32string(U"ab\0cd", 5), 5, u"ab"},
        {U"abcdef", 4, u"abcd"},
        {U"", 0, u""},
    };
    for (const Case& c : cases) {
        shown.clear();
        msgbox_utf32(c.text.data(), c.count);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.want);
    }
}

// ---- the Status writer ------------------------------------------------------------------

struct Piece {
    std::u16string text;
    int32_t cls;
    bool operator==(const Piece&) const = default;
};
std::vector<Piece> window, hooked;
std::vector<std::string> remote;
bool windowopen;

class StatusWriter : public ::testing::Test {
protected:
    void SetUp() override {
        keep = statussvc;
        keepword = optionword;
        was = status_setautoshow(false);
        window.clear();
        hooked.clear();
        remote.clear();
        windowopen = true;
        statussvc.exists = [] { return windowopen; };
        statussvc.open = [] { windowopen = true; };
        statussvc.append = [](const char16_t* t, size_t n, int32_t cls) { window.push_back({{t, n}, cls}); };
        statussvc.linecount = [] { return int32_t(window.size()); };
    }
    void TearDown() override {
        statussvc = keep;
        status_outputhook = nullptr;
        zoltclient = nullptr;
        optionword = keepword;
        status_setautoshow(was);
    }
    StatusServices keep;
    uint32_t keepword;
    bool was;
};

TEST_F(StatusWriter, StatusFlagsFilterTheClassesAndALineEndIsAdded) {
    ASSERT_EQ(status_mask(), 7) << "no StatusFlags setting in the tests";
    statusprint(u"error", SC_ERROR);
    statusprint(u"info", SC_INFO);
    statusprint(u"warn", SC_WARN);
    statusprint(u"eight", SC_WARN2);
    statusprint(u"local", SC_LOCAL);
    statusprint(u"echoed", SC_ERROR | SC_ECHO);
    statusprint_indent(3, u"deep", SC_ERROR);
    statusprint_indent(2, u"gone", SC_WARN2);
    std::vector<Piece> want = {{u"error\r\n", 2}, {u"info\r\n", 1},   {u"warn\r\n", 4}, {u"echoed\r\n", 34},
                               {u"\t", 2},        {u"\t", 2},         {u"\t", 2},       {u"deep\r\n", 2}};
    EXPECT_EQ(window, want);
    // a text past the buffer is cut to fit with its line end
    window.clear();
    std::u16string big(5000, u'x');
    statusprint(big.c_str(), SC_ERROR);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].text, std::u16string(2048, u'x') + u"\r\n");
}

TEST_F(StatusWriter, ColoursTakeTheFirstClassBitThatIsSet) {
    struct Case {
        int32_t cls, element;
    } cases[] = {{1, 100}, {3, 100}, {2, 101}, {34, 101}, {6, 101}, {4, 102}, {8, 102}, {16, 0}, {32, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(status_colourelement(c.cls), c.element) << c.cls;
}

TEST_F(StatusWriter, TheRemoteClientTakesAllButLocalOutputAndTheHookSeesEverything) {
    static ZoltClient client{[](const char* message, const ZoltArg* args, size_t count) {
        std::string m = message;
        for (size_t i = 0; i < count; i++) {
            m += std::string(" ") + args[i].name + "=";
            if (args[i].text)
                for (const char16_t* c = args[i].text; *c; c++) m += *c == '\r' ? '|' : *c == '\n' ? '/' : char(*c);
            else
                m += std::to_string(args[i].number);
        }
        remote.push_back(m);
    }};
    zoltclient = &client;
    status_outputhook = [](const char16_t* path, const char16_t* text, int32_t cls) {
        EXPECT_NE(*path, 0) << "the executable's path";
        hooked.push_back({text, cls});
    };
    statusprint(u"away", SC_ERROR);
    statusprint(u"here", SC_ERROR | SC_LOCAL);
    EXPECT_EQ(remote, std::vector<std::string>{"StatusOutput text=away|/ flags=2"});
    EXPECT_EQ(window, (std::vector<Piece>{{u"here\r\n", 18}}));
    EXPECT_EQ(hooked, (std::vector<Piece>{{u"away\r\n", 2}, {u"here\r\n", 18}}));
    // without a client the function sends nothing and fails nothing
    zoltclient = nullptr;
    remote.clear();
    zolt_statusoutput(u"x", 2);
    EXPECT_TRUE(remote.empty());
}

TEST_F(StatusWriter, ShowStatusOnErrorOpensTheWindowAtTheFirstOutput) {
    windowopen = false;
    statusprint(u"lost", SC_ERROR);
    EXPECT_TRUE(window.empty());
    EXPECT_EQ(status_linecount(), -1);
    EXPECT_FALSE(status_setautoshow(true));
    statusprint(u"kept", SC_ERROR);
    EXPECT_TRUE(windowopen);
    EXPECT_EQ(window, (std::vector<Piece>{{u"kept\r\n", 2}}));
    EXPECT_EQ(status_linecount(), 1);
    EXPECT_TRUE(status_setautoshow(false));
}

TEST_F(StatusWriter, TheEchoBitWritesToStandardErrorInConsoleProcesses) {
    optionword |= OW_CONSOLE;
    testing::internal::CaptureStderr();
    statusprint(u"to α console", SC_ERROR | SC_ECHO);
    statusprint(u"window only", SC_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to α console\n");
    optionword &= ~OW_CONSOLE;
    testing::internal::CaptureStderr();
    statusprint(u"quiet", SC_ERROR | SC_ECHO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StatusWriter, ReportersWriteTheirClassesWithALineEnd) {
    optionword &= ~OW_CONSOLE;
    status_note("loaded %d of %s", 3, "α");
    status_warn("warned");
    status_info("%lld", 1234567890123LL);
    statusprintf("failed: %s", "x");
    std::vector<Piece> want = {
        {u"loaded 3 of α\r\n", SC_INFO}, {u"warned\r\n", SC_WARN}, {u"1234567890123\r\n", SC_ERROR | SC_ECHO},
        {u"failed: x\r\n", SC_ERROR}};
    EXPECT_EQ(window, want);
    window.clear();
    std::string big(3000, 'y');
    statusprintf("%s", big.c_str());
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].text, std::u16string(2048, u'y') + u"\r\n") << "cut to the buffer";
}

TEST_F(StatusWriter, AConsoleProcessOrOneWithoutWindowsReportsOnStandardError) {
    optionword |= OW_CONSOLE;
    testing::internal::CaptureStderr();
    statusprintf("console %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "console 1\n");
    optionword &= ~OW_CONSOLE;
    statussvc.append = nullptr;
    testing::internal::CaptureStderr();
    status_warn("no window %s", "side");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no window side\n");
    EXPECT_TRUE(window.empty());
}

TEST(StatusColours, TheElementsOwnColoursUntilASchemeFillsTheEditorColours) {
    bool loaded = editorcoloursloaded;
    SchemeColours keep = editorcolours;
    editorcoloursloaded = false;
    struct Case {
        int32_t code;
        bool back;
        uint32_t before, after;
    } cases[] = {
        {100, false, 0x00FF00, 0x060504}, {101, false, 0x0000FF, 0x030201},
        {102, false, 0xFF0000, 0x0C0B0A}, {100, true, 0x00FFFF, 0x070809},
    };
    for (const Case& c : cases) EXPECT_EQ(status_elementrgb(c.code, c.back), c.before) << c.code << c.back;
    // a scheme of four rows: three foregrounds, the background
    const uint8_t record[] = {4, 0, 0, 0, 101, 0x20, 1, 2, 3, 100, 0x20, 4, 5, 6, 102, 0, 10, 11, 12,
                              100, 0x40, 9, 8, 7};
    SchemeColours other{};
    ASSERT_EQ(scheme_apply(record, sizeof record, &other), sizeof record);
    EXPECT_FALSE(editorcoloursloaded) << "another set leaves the editor colours unfilled";
    ASSERT_EQ(scheme_apply(record, sizeof record, &editorcolours), sizeof record);
    for (const Case& c : cases) EXPECT_EQ(status_elementrgb(c.code, c.back), c.after) << c.code << c.back;
    editorcolours = keep;
    editorcoloursloaded = loaded;
}

// ---- the DPI state ----------------------------------------------------------------------

void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }

class DpiState : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        keep = coordscale;
        screen = dpi_screenpercent;
        guisvc.create[GC_FORM] = madeplain;
    }
    void TearDown() override {
        dpi_currentobject = 0;
        coordscale = keep;
        dpi_screenpercent = screen;
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    CoordScale keep;
    int32_t screen;
};

TEST_F(DpiState, ScaledOnlyForScaledPixelObjectsUnlessAlways) {
    run(U"'sp'⎕WC'Form' ('Coord' 'ScaledPixel')");
    run(U"'px'⎕WC'Form' ('Coord' 'Pixel')");
    int32_t sp = objectnamed("sp"), px = objectnamed("px");
    struct Case {
        int mode;
        int32_t percent, object, length, scaled, always;
    } cases[] = {
        {1, 150, sp, 25, 38, 38}, {1, 150, px, 25, 25, 38}, {1, 150, 0, 25, 25, 38},
        {0, 150, sp, 100, 100, 100}, {1, 125, sp, 10, 13, 13}, {1, 125, sp, -10, -13, -13},
        {1, 100, sp, 7, 7, 7},
    };
    for (const Case& c : cases) {
        coordscale = CoordScale{c.mode, c.percent};
        dpi_currentobject = c.object;
        EXPECT_EQ(dpi_scale(c.length), c.scaled) << c.percent << " " << c.length;
        EXPECT_EQ(dpi_scale_always(c.length), c.always) << c.percent << " " << c.length;
    }
}

TEST_F(DpiState, TheStartDecidesFromAutoDpiAndTheScreen) {
    struct Auto {
        const char16_t* value;
        bool aware;
    } autos[] = {{nullptr, true}, {u"", true}, {u"1", true}, {u"007", true}, {u"0", false},
                 {u"00", false},  {u"no", false}, {u"-1", false}};
    for (const Auto& a : autos) EXPECT_EQ(dpi_autowanted(a.value), a.aware) << (a.value ? "given" : "absent");
    struct Start {
        bool aware;
        int32_t logpixels, mode, percent;
    } starts[] = {{false, 96, 0, 100}, {true, 96, 1, 100}, {false, 120, 1, 125}, {true, 144, 1, 150}};
    for (const Start& s : starts) {
        coordscale = CoordScale{0, 100};
        dpi_decide(s.aware, s.logpixels);
        EXPECT_EQ(coordscale.mode, s.mode) << s.logpixels;
        EXPECT_EQ(coordscale.percent, s.percent) << s.logpixels;
        EXPECT_EQ(dpi_screenpercent, s.percent) << s.logpixels;
    }
    // 2034's setter: both percentages, scaling off at 100 only
    coordscale = CoordScale{0, 100};
    dpi_screenpercent = 100;
    EXPECT_EQ(dpi_setpercent(150), 100);
    EXPECT_EQ(coordscale.mode, 1);
    EXPECT_EQ(coordscale.percent, 150);
    EXPECT_EQ(dpi_setpercent(100), 150);
    EXPECT_EQ(coordscale.mode, 0);
}

}  // namespace
