// Name completion in a development window: the text before an editor's or
// tracer's caret (the line being typed included), the candidates offered
// for it, and a chosen candidate typed into the keyboard queue.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "editfixture.h"
#include "editor/acwindow.h"
#include "editor/jwm.h"
#include "session/recentws.h"

namespace {

void* const EDIT = reinterpret_cast<void*>(intptr_t(101));
void* const NOWINDOW = reinterpret_cast<void*>(intptr_t(555));

// The queue's entries as text: a character after its marker as itself, any
// other entry as ?.
std::u32string queued() {
    std::u32string r;
    for (int i = 0; i < kbqueue.count; i++) {
        const int32_t c = kbqueue.entry[i].code;
        if (c == KEY_CHARNEXT && i + 1 < kbqueue.count) r += char32_t(kbqueue.entry[++i].code);
        else r += U'?';
    }
    return r;
}

using Names = std::vector<std::u16string>;
int take(void* target, const char16_t* text, int, int32_t) {
    static_cast<Names*>(target)->push_back(text);
    return 1;
}

class AcWindow : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        saved = acset;
        AcSettings s{1, 1, 1, 10, 3, 32, 1, 0};
        acsettings(&s);
        flushinput();
    }
    void TearDown() override {
        flushinput();
        acsettings(&saved);
        EditWindowFixture::TearDown();
    }
    std::u32string before(void* w, int32_t* flags, int32_t cap = 64) {
        char32_t buf[64];
        int32_t n = ac_textbefore(w, buf, cap, flags);
        return n < 0 ? U"<none>" : std::u32string(buf, size_t(n));
    }
    AcSettings saved{};
};

TEST_F(AcWindow, TheTextBeforeTheCaretIsTheCurrentLinesUpToTheCaret) {
    bind(JK_EDITOR);
    settexts({U"r←foo+ba", U"second"});
    const struct {
        W line, col;
        int32_t cap;
        std::u32string text;
    } cases[] = {
        {0, 8, 64, U"r←foo+ba"},
        {0, 5, 64, U"r←foo"},
        {0, 0, 64, U""},
        {1, 3, 64, U"sec"},
        // a caret past the end ends at the line's end
        {1, 40, 64, U"second"},
        // no more than the buffer holds
        {0, 8, 3, U"r←f"},
    };
    for (const auto& c : cases) {
        cursor(c.line, c.col);
        int32_t flags = 0;
        EXPECT_EQ(before(EDIT, &flags, c.cap), c.text) << c.line << "," << c.col;
        EXPECT_EQ(flags, ACF_NAMES | ACF_COMMANDS | ACF_KEYWORDS | ACF_EDITOR);
    }
}

TEST_F(AcWindow, TheLineBeingTypedIsTheOneCompleted) {
    bind(JK_EDITOR);
    settexts({U"x", U"y"});
    cursor(0, 1);
    type(U"yz");
    int32_t flags = 0;
    EXPECT_EQ(before(EDIT, &flags), U"xyz");
}

TEST_F(AcWindow, ATracerAsksAsATracerAndNoWindowGivesNoText) {
    bind(JK_TRACER);
    settexts({U"abc"});
    cursor(0, 2);
    int32_t flags = 0;
    EXPECT_EQ(before(EDIT, &flags), U"ab");
    EXPECT_EQ(flags & (ACF_SESSION | ACF_TRACER | ACF_EDITOR), ACF_TRACER);
    EXPECT_EQ(before(NOWINDOW, &flags), U"<none>");
    EXPECT_EQ(before(nullptr, &flags), U"<none>");
    Names got;
    UW replace = 9;
    EXPECT_EQ(acwindow(NOWINDOW, false, take, &got, &replace), 0);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(replace, 0u);
}

TEST_F(AcWindow, TheCandidatesAreThoseOfTheWordBeforeTheCaret) {
    run(U"alpha←1");
    run(U"alps←2");
    run(U"beta←3");
    bind(JK_EDITOR);
    settexts({U"beta+al×2"});
    cursor(0, 7);
    Names got;
    UW replace = 0;
    EXPECT_EQ(acwindow(EDIT, false, take, &got, &replace), 2);
    EXPECT_EQ(got, (Names{u"alpha", u"alps"}));
    EXPECT_EQ(replace, 2u);
    // the caret after the ×: no word, and a system name after ⎕
    got.clear();
    settexts({U"⎕i"});
    cursor(0, 2);
    EXPECT_GT(acwindow(EDIT, false, take, &got, &replace), 0);
    EXPECT_EQ(replace, 2u);
    for (const auto& n : got) EXPECT_EQ(n.substr(0, 2), u"⎕i");
}

TEST_F(AcWindow, EvaluatingOffersTheNamesOfTheNamespaceTheTextGives) {
    run(U"ns←⎕NS ''");
    run(U"ns.alpha←1");
    run(U"alps←2");
    bind(JK_EDITOR);
    settexts({U"(ns).al"});
    cursor(0, 7);
    Names got;
    UW replace = 0;
    EXPECT_EQ(acwindow(EDIT, true, take, &got, &replace), 1);
    EXPECT_EQ(got, (Names{u"alpha"}));
    EXPECT_EQ(replace, 2u);
}

// ---- the chosen candidate ------------------------------------------------------------------

struct AcceptCase {
    const char* what;
    const char16_t* text;
    int32_t typed;
    std::u32string keys;
};

const AcceptCase ACCEPTS[] = {
    {"the rest after the typed characters", u"alpha", 2, U"pha"},
    {"all of it when nothing was typed", u"ab", 0, U"ab"},
    {"nothing when all was typed", u"ab", 2, U""},
    {"a character beyond the basic plane counts as one", u"a\U0001D49Cbc", 2, U"bc"},
    {"tab, line ends and escape are not typed", u"ab\tc\rd\ne\x1b", 1, U"bcde"},
    {"APL characters as they are", u"⎕io", 1, U"io"},
};

class AcAccept : public AcWindow, public testing::WithParamInterface<AcceptCase> {};

TEST_P(AcAccept, TypesTheRest) {
    const AcceptCase& c = GetParam();
    acaccept(c.text, c.typed, 0);
    EXPECT_EQ(queued(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Texts, AcAccept, testing::ValuesIn(ACCEPTS),
                         [](const testing::TestParamInfo<AcceptCase>& i) {
                             std::string n;
                             for (const char* p = i.param.what; *p; p++)
                                 if (std::isalnum(uint8_t(*p))) n += *p;
                             return n;
                         });

TEST_F(AcWindow, AFullQueueTakesWhatFitsAndNoMore) {
    void (*beep)() = keybeep;
    keybeep = [] {};
    while (kbqueue.count < KBQUEUECAP - 3) pushkey(1);
    acaccept(u"abcdef", 0, 0);
    keybeep = beep;
    EXPECT_EQ(kbqueue.count, KBQUEUECAP - 1);
    EXPECT_EQ(kbqueue.entry[KBQUEUECAP - 2].code, U'a');
}

class AcAcceptRecent : public AcWindow {
protected:
    void SetUp() override {
        AcWindow::SetUp();
        setenv("INIFILE", "/nonexistent/quorel-acwindow/settings", 1);
        regbasereset();
        recentws_free();
        recentws_load();
        recentws_add(u"/ws/alpha.vws");
        recentws_add(u"/other place/beta");
    }
    void TearDown() override {
        recentws_free();
        unsetenv("INIFILE");
        regbasereset();
        AcWindow::TearDown();
    }
};

TEST_F(AcAcceptRecent, ARecentWorkspaceTypesTheCommandAndItsQuotedPath) {
    // entry 0 is the newest
    acaccept(u")load beta", 3, 100);
    EXPECT_EQ(queued(), U"ad \"/other place/beta\"");
    flushinput();
    acaccept(u")XLOAD alpha", 1, 101);
    EXPECT_EQ(queued(), U"XLOAD \"/ws/alpha.vws\"");
    flushinput();
    // an entry the list no longer holds types nothing
    acaccept(u")load gone", 3, 102);
    EXPECT_EQ(queued(), U"");
}

}  // namespace
