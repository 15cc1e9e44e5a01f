// The Event Viewer's log without its window: which events of which objects
// the filter takes, the rows an event takes in a list and the trim to the
// maximum, the options kept in the settings, and the options page's rules.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "apltest.h"
#include "guifixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "tools/spylog.h"

namespace {

std::string narrow(const char16_t* s) {
    std::string r;
    for (; *s; s++) r += *s < 128 ? char(*s) : '?';
    return r;
}

// A list that keeps its rows' ten texts.
struct Recorded {
    std::vector<std::vector<std::string>> rows;
    std::vector<int32_t> params;
    int revealed = -1;
};
int reccount(void* l) { return int(static_cast<Recorded*>(l)->rows.size()); }
void recappend(void* l, const char16_t* const texts[SPYCOLUMNS], int32_t param) {
    auto* r = static_cast<Recorded*>(l);
    std::vector<std::string> row;
    for (int i = 0; i < SPYCOLUMNS; i++) row.push_back(narrow(texts[i]));
    r->rows.push_back(row);
    r->params.push_back(param);
}
void recdroptop(void* l) {
    auto* r = static_cast<Recorded*>(l);
    r->rows.erase(r->rows.begin());
    r->params.erase(r->params.begin());
}
void recreveal(void* l, int row) { static_cast<Recorded*>(l)->revealed = row; }
const SpyListOps recorder = {reccount, recappend, recdroptop, recreveal};

int viewer;   // stands for the open viewer's window

class SpyLog : public GuiStandinFixture {
protected:
    Recorded list;
    SpyServices kept = spysvc;
    void SetUp() override {
        GuiStandinFixture::SetUp();
        plainclasses({u"Form", u"Button", u"Group"});
        spy_defaults();
        spy_setwindow(&viewer);
        // the feed's rows go into the recorded list
        spysvc.addrow = [](const SpyRow* r) { spy_addrow(&recorder, current, r); };
        current = &list;
    }
    void TearDown() override {
        spy_setwindow(nullptr);
        spysvc = kept;
        current = nullptr;
        GuiStandinFixture::TearDown();
    }
    static Recorded* current;
    // Raise event of object name with its arguments (⎕NQ, then a ⎕DQ that the
    // event, bound to action 1, ends).
    static void raise(const std::string& name, const std::string& event, const std::u32string& args = U"") {
        std::u32string n(name.begin(), name.end()), e(event.begin(), event.end());
        std::u32string form(n.substr(0, n.find(U'.')));
        run(n + U".Event←'" + e + U"' 1");
        // a wait with nothing queued would never end
        std::u32string nq = U"⎕NQ'" + n + U"' '" + e + U"' " + args;
        ASSERT_EQ(runquiet(nq.c_str()), 0u) << std::string(name) + " " + event;
        run(U"r←⎕DQ'" + form + U"'");
    }
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (auto& r : list.rows) out.push_back(r[size_t(c)]);
        return out;
    }
};
Recorded* SpyLog::current;

TEST_F(SpyLog, WithTheDefaultsEveryRaisedEventOfEveryObjectIsLogged) {
    run(U"'F.B'⎕WC'Button'");
    run(U"'G'⎕WC'Form'");
    raise("F", "Close");
    raise("G", "Select");
    raise("F.B", "Select");
    EXPECT_EQ(column(SPYCOL_OBJECT), (std::vector<std::string>{"#.F", "#.G", "#.F.B"}));
    EXPECT_EQ(column(SPYCOL_EVENTNAME), (std::vector<std::string>{"Close", "Select", "Select"}));
    EXPECT_EQ(column(SPYCOL_EVENTNUMBER), (std::vector<std::string>{"33", "30", "30"}));
    EXPECT_EQ(column(SPYCOL_ACTION), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(column(SPYCOL_NQED), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(column(SPYCOL_CLASS), (std::vector<std::string>{"Form", "Form", "Button"}));
    // the running number is the row's text and its parameter
    EXPECT_EQ(list.params[0], std::stoi(list.rows[0][SPYCOL_EVENTID]));
    EXPECT_EQ(list.revealed, 2) << "the last row written is scrolled into view";
}

TEST_F(SpyLog, PausedLogsNothingAndAClosedViewerIsNotAsked) {
    spyopts.paused = 1;
    raise("F", "MouseDown", U"1 2 1 0");
    EXPECT_TRUE(list.rows.empty());
    spyopts.paused = 0;
    spy_setwindow(nullptr);
    EXPECT_EQ(spysvc.wants, nullptr);
    EXPECT_EQ(spy_wants(objectnamed("F"), 1, 6), 0);
    EXPECT_EQ(spy_filter(objectnamed("F"), 1, 6), 0);
    raise("F", "MouseDown", U"1 2 1 0");
    EXPECT_TRUE(list.rows.empty());
}

TEST_F(SpyLog, ThreeArgumentsTakeThreeRowsTheLaterOnesOnlyTheirText) {
    raise("F", "Select", U"10 (2 3⍴⍳6) 'abc'");
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0][SPYCOL_PARAMS], "10");
    EXPECT_EQ(list.rows[1][SPYCOL_PARAMS], "1 2 3 4 5 6") << "a matrix's rows joined by a blank";
    EXPECT_EQ(list.rows[2][SPYCOL_PARAMS], "abc");
    for (int r = 1; r < 3; r++)
        for (int c = 0; c < SPYCOLUMNS; c++)
            if (c != SPYCOL_PARAMS) {
                EXPECT_EQ(list.rows[size_t(r)][size_t(c)], "") << "row " << r << " column " << c;
            }
    EXPECT_EQ(list.params[1], 0);
    EXPECT_EQ(list.rows[0][SPYCOL_OBJECT], "#.F");
}

TEST_F(SpyLog, AnArgumentIsCutAt255AndACharacterBeyond16BitsEndsTheArguments) {
    raise("F", "Select", U"(300⍴'x') 'a😀b' 'after'");
    ASSERT_EQ(list.rows.size(), 2u) << "nothing after the wide character";
    EXPECT_EQ(list.rows[0][SPYCOL_PARAMS], std::string(255, 'x'));
    EXPECT_EQ(list.rows[1][SPYCOL_PARAMS], "a");
}

TEST_F(SpyLog, AnEventWithoutArgumentsTakesOneRowAndARowWithoutMessageShowsNA) {
    raise("F", "Close");
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0][SPYCOL_PARAMS], "");
    SpyRow row{};
    row.event = 7;
    spy_addrow(&recorder, &list, &row);
    EXPECT_EQ(list.rows[1][SPYCOL_PARAMS], "N/A");
    EXPECT_EQ(list.rows[1][SPYCOL_EVENTNUMBER], "7");
}

TEST_F(SpyLog, The501stRowPushesOutTheFirst) {
    SpyRow row{};
    for (int i = 1; i <= 501; i++) {
        row.seq = uint32_t(i);
        spy_addrow(&recorder, &list, &row);
    }
    ASSERT_EQ(list.rows.size(), 500u);
    EXPECT_EQ(list.rows.front()[SPYCOL_EVENTID], "2");
    EXPECT_EQ(list.rows.back()[SPYCOL_EVENTID], "501");
    // a smaller maximum trims at the next row, an event's argument rows counting
    spyopts.maxentries = 3;
    raise("F", "Select", U"1 2");
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0][SPYCOL_EVENTID], "501");
    EXPECT_EQ(list.rows[1][SPYCOL_PARAMS], "1");
    EXPECT_EQ(list.rows[2][SPYCOL_PARAMS], "2");
}

// The filter over a small tree: F with F.G (a Group) holding F.G.B, and a
// second form H.
class SpyFilter : public SpyLog {
protected:
    void SetUp() override {
        SpyLog::SetUp();
        run(U"'F.G'⎕WC'Group'");
        run(U"'F.G.B'⎕WC'Button'");
        run(U"'H'⎕WC'Form'");
    }
    // The objects of the tree whose MouseDown the filter takes in mode 2.
    std::string taken() {
        std::string out;
        for (const char* n : {"F", "F.G", "F.G.B", "H"})
            if (spy_filter(objectnamed(n), 1, SPY_RAISED)) out += std::string(out.empty() ? "" : " ") + n;
        return out;
    }
};

TEST_F(SpyFilter, TheObjectFlagsChooseTheObjects) {
    struct Case {
        const char* what;
        int32_t flags;
        const char* selected;
        std::string taken;
    } cases[] = {
        {"all objects", SPY_ALLOBJECTS, "F.G", "F F.G F.G.B H"},
        {"all objects decides alone", SPY_ALLOBJECTS | SPY_PARENT, nullptr, "F F.G F.G.B H"},
        {"the selected object alone", 0, "F.G", "F.G"},
        {"nothing selected", 0, nullptr, ""},
        {"and its parent", SPY_PARENT, "F.G", "F F.G"},
        {"and its descendants", SPY_DESCENDANTS, "F", "F F.G F.G.B"},
        {"descendants of a leaf", SPY_DESCENDANTS, "F.G.B", "F.G.B"},
        {"same thread", SPY_THREAD, "F.G.B", "F F.G F.G.B H"},
        {"parent and descendants", SPY_PARENT | SPY_DESCENDANTS, "F.G", "F F.G F.G.B"},
    };
    for (const Case& c : cases) {
        spyopts.flags = c.flags;
        spyopts.selected = c.selected ? objectnamed(c.selected) : 0;
        EXPECT_EQ(taken(), c.taken) << c.what;
    }
}

TEST_F(SpyFilter, ByTypeTakesTheClassesInTheTypeSet) {
    spyopts.flags = SPY_BYTYPE;
    std::memset(spyopts.types, 0, sizeof spyopts.types);
    spyopts.types[guirec_class(objectnamed("F.G.B"))] = 1;
    EXPECT_EQ(taken(), "F.G.B");
    spyopts.types[guirec_class(objectnamed("F"))] = 1;
    EXPECT_EQ(taken(), "F F.G.B H");
    spyopts.selected = objectnamed("F.G");
    EXPECT_EQ(taken(), "F F.G.B H") << "by type decides alone";
}

TEST_F(SpyFilter, TheStreamEventSetAndHighEventsComeFirst) {
    int32_t f = objectnamed("F");
    struct Case {
        const char* what;
        int32_t mode, event, kind, want;
    } cases[] = {
        {"raised in mode 2", SPY_RAISED, 1, 2, 1},
        {"dispatch (both) in mode 2", SPY_RAISED, 1, 6, 1},
        {"queued in mode 2", SPY_RAISED, 1, 4, 0},
        {"queue listing in mode 2", SPY_RAISED, 1, 1, 0},
        {"queue listing in mode 1", SPY_QUEUE, 1, 1, 1},
        {"sent in mode 4", SPY_SENT, 1, 4, 1},
        {"dispatch in mode 4", SPY_SENT, 1, 6, 1},
        {"event 1000 without flag 64", SPY_RAISED, 1000, 2, 0},
    };
    for (const Case& c : cases) {
        spyopts.mode = c.mode;
        EXPECT_EQ(spy_filter(f, c.event, c.kind), c.want) << c.what;
    }
    spyopts.mode = SPY_RAISED;
    spyopts.flags |= SPY_HIGHEVENTS;
    EXPECT_EQ(spy_filter(f, 1000, 2), 1);
    EXPECT_EQ(spy_filter(f, 1023, 2), 1);
    std::memset(spyopts.events, 0, sizeof spyopts.events);
    EXPECT_EQ(spy_filter(f, 1000, 2), 1) << "the event set holds no say above 999";
    EXPECT_EQ(spy_filter(f, 1, 2), 0);
}

TEST(SpyEvents, TheEventSetIsABitmapByNumber) {
    spy_defaults();
    EXPECT_TRUE(spy_eventon(0));
    EXPECT_TRUE(spy_eventon(999));
    EXPECT_FALSE(spy_eventon(1000)) << "flag 64 is not set by default";
    spy_seteventon(22, false);
    EXPECT_FALSE(spy_eventon(22));
    EXPECT_TRUE(spy_eventon(21));
    EXPECT_TRUE(spy_eventon(23));
    EXPECT_EQ(spyopts.events[2], 0xBF) << "event 22: byte 2, bit 6";
    spy_seteventon(22, true);
    EXPECT_EQ(spyopts.events[2], 0xFF);
    spy_seteventon(1000, false);
    spy_seteventon(-1, false);
    EXPECT_FALSE(spy_eventon(-1));
}

TEST(SpyEvents, TogglingTopmostTwiceStoresMinusOneThenZero) {
    spy_defaults();
    spy_toggletopmost();
    EXPECT_EQ(spyopts.topmost, -1);
    spy_toggletopmost();
    EXPECT_EQ(spyopts.topmost, 0);
}

TEST(SpyEvents, HidingAColumnZeroesItShowingGivesItsDefaultWidth) {
    struct Case {
        int column, width, want;
    } cases[] = {
        {SPYCOL_OBJECT, 200, 0}, {SPYCOL_OBJECT, 0, 200}, {SPYCOL_OBJECT, 37, 0}, {SPYCOL_STAMP, 0, 150}, {SPYCOL_THREAD, 0, 100},
        {SPYCOL_PARAMS, 0, 200}, {SPYCOLUMNS, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(spy_togglewidth(c.column, c.width), c.want) << c.column << " " << c.width;
}

TEST(SpyEvents, TheCaptionNamesTheModeWithoutAmpersands) {
    char16_t out[64];
    spy_caption(u"&Raised", out, 64);
    EXPECT_EQ(narrow(out), "Spy (Raised)");
    spy_caption(u"Q&ueue && more", out, 64);
    EXPECT_EQ(narrow(out), "Spy (Queue  more)");
    spy_caption(u"&Raised", out, 6);
    EXPECT_EQ(narrow(out), "Spy (");
}

TEST(SpyEvents, EditActionsTakesTheNamedActionsOnly) {
    const char16_t* actions[] = {u"foo", u"", u"1", u"103", u"#.F.cb &", u"bar", nullptr};
    char16_t out[64];
    EXPECT_EQ(spy_actionnames(actions, 7, out, 64), 15u);
    EXPECT_EQ(narrow(out), "foo,#.F.cb,bar,");
    EXPECT_EQ(spy_actionnames(actions + 1, 3, out, 64), 0u);
    EXPECT_EQ(spy_actionnames(actions, 7, out, 6), 4u) << "a name that does not fit is left out";
    EXPECT_EQ(narrow(out), "foo,");
}

TEST(SpyOptionsPage, TheFlagsEnableTheControls) {
    struct Case {
        const char* what;
        int32_t flags;
        std::vector<int> enabled, disabled;
    } cases[] = {
        {"all objects", SPY_ALLOBJECTS, {520, 848, 849}, {513, 514, 516, 528, 544, 576, 592, 854, 870, 868}},
        {"by type", SPY_BYTYPE, {528, 592, 849}, {513, 514, 516, 520, 544, 854, 864, 870}},
        {"the selected object", SPY_PARENT, {513, 514, 516, 520, 528, 544, 854, 870}, {592}},
        {"none", 0, {513, 520, 528, 870}, {592}},
    };
    for (const Case& c : cases) {
        for (int id : c.enabled) EXPECT_TRUE(spy_optenabled(id, c.flags)) << c.what << " " << id;
        for (int id : c.disabled) EXPECT_FALSE(spy_optenabled(id, c.flags)) << c.what << " " << id;
    }
}

TEST(SpyOptionsPage, TheCountTextAndTheTypeBoxes) {
    char16_t out[64];
    spy_counttext(3, 319, out, 64);
    EXPECT_EQ(narrow(out), "3 event(s) of 319 selected");
    const int32_t group[4] = {0, 0, 420, 100};
    int32_t box[4];
    ASSERT_TRUE(spy_typebox(group, 0, box));
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), (std::vector<int32_t>{10, 20, 110, 35}));
    ASSERT_TRUE(spy_typebox(group, 5, box));
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), (std::vector<int32_t>{110, 35, 210, 50}));
    // rows 15 pixels apart while they fit: 20, 35, 50, 65, 80 (ends at 95)
    EXPECT_TRUE(spy_typebox(group, 19, box));
    EXPECT_FALSE(spy_typebox(group, 20, box));
    EXPECT_FALSE(spy_typebox(group, -1, box));
}

// The options in the settings store.
class SpySettings : public testing::Test {
protected:
    std::string file;
    bool keptsessionless = sessionless;
    void SetUp() override {
        sessionless = false;   // written with a development session only
        file = owntemp("quorel-spylog-settings");
        std::remove(file.c_str());
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
        forget();
        spy_defaults();
    }
    // Where the settings are a registry they outlive the file.
    static void forget() {
        for (const char16_t* v : {u"aplfont", u"paused", u"topmost", u"flags", u"mode", u"maxentries"})
            regdeletevalue((std::u16string(u"Event Viewer\\") + v).c_str());
    }
    void TearDown() override {
        forget();
        std::remove(file.c_str());
        unsetenv("INIFILE");
        regbasereset();
        sessionless = keptsessionless;
        spy_defaults();
    }
};

TEST_F(SpySettings, MissingSettingsKeepTheDefaults) {
    spy_loadsettings();
    EXPECT_EQ(spyopts.aplfont, 1);
    EXPECT_EQ(spyopts.paused, 0);
    EXPECT_EQ(spyopts.flags, SPY_ALLOBJECTS);
    EXPECT_EQ(spyopts.mode, SPY_RAISED);
    EXPECT_EQ(spyopts.maxentries, 500);
    EXPECT_EQ(spyopts.events[0], 255);
    EXPECT_EQ(spyopts.types[127], 255);
}

TEST_F(SpySettings, SavedOptionsComeBackAndAreStoredAsDecimalText) {
    spyopts.paused = 1;
    spy_toggletopmost();
    spyopts.flags = SPY_DESCENDANTS | SPY_HIGHEVENTS;
    spyopts.mode = SPY_SENT;
    spyopts.maxentries = 42;
    spy_savesettings();
    char16_t buf[32];
    long n = regreadbase(u"Event Viewer\\topmost", buf, 32);
    EXPECT_EQ(std::u16string(buf, size_t(n < 0 ? 0 : n)), u"-1");
    n = regreadbase(u"Event Viewer\\flags", buf, 32);
    EXPECT_EQ(std::u16string(buf, size_t(n < 0 ? 0 : n)), u"66");
    spy_defaults();
    spy_loadsettings();
    EXPECT_EQ(spyopts.paused, 1);
    EXPECT_EQ(spyopts.topmost, -1);
    EXPECT_EQ(spyopts.flags, SPY_DESCENDANTS | SPY_HIGHEVENTS);
    EXPECT_EQ(spyopts.mode, SPY_SENT);
    EXPECT_EQ(spyopts.maxentries, 42);
}

TEST_F(SpySettings, ANonNumberOrAMaximumBelowOneLeavesTheValue) {
    regwritestring(u"Event Viewer\\maxentries", u"0");
    spy_loadsettings();
    EXPECT_EQ(spyopts.maxentries, 500);
    regwritestring(u"Event Viewer\\maxentries", u"-3");
    spy_loadsettings();
    EXPECT_EQ(spyopts.maxentries, 500);
    regwritestring(u"Event Viewer\\maxentries", u"12x");
    regwritestring(u"Event Viewer\\mode", u"");
    regwritestring(u"Event Viewer\\flags", u"16");
    spy_loadsettings();
    EXPECT_EQ(spyopts.maxentries, 500);
    EXPECT_EQ(spyopts.mode, SPY_RAISED);
    EXPECT_EQ(spyopts.flags, SPY_BYTYPE);
}

}  // namespace
