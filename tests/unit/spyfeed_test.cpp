// The Event Viewer's rows: the action texts of an object's bindings, the
// time stamp, and the rows of the queued records fed again.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiqueue.h"
#include "guiobj/spyfeed.h"

namespace {

std::string narrow(const char16_t* s) {
    std::string r;
    for (; *s; s++) r += *s < 128 ? char(*s) : '?';
    return r;
}

std::vector<SpyRow> rows;
void keeprow(const SpyRow* r) { rows.push_back(*r); }
int wantsall(int32_t, int32_t, int mode) { return mode == 1; }

class SpyFeed : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        plainclasses({u"Form"});
        rows.clear();
        spysvc = SpyServices{wantsall, keeprow, nullptr};
    }
    void TearDown() override {
        spysvc = SpyServices{};
        GuiStandinFixture::TearDown();
    }
    static std::string action(int event) {
        char16_t t[SPYACTIONCAP];
        spy_actiontext(objectnamed("F"), event, t, SPYACTIONCAP);
        return narrow(t);
    }
};

TEST_F(SpyFeed, EachKindOfBindingShowsItsActionText) {
    struct Case {
        const char32_t* binding;
        std::string text;
    };
    const Case cases[] = {
        {U"'foo&'", "foo &"},
        {U"'foo'", "foo"},
        // a name as ⎕WG shows it: relative to the current namespace
        {U"'#.F.cb'", "F.cb"},
        {U"'⍎x←1'", "?x?1"},
        {U"1", "1"},
        {U"¯1", "103"},
        {U"0", "0"},
    };
    for (const Case& c : cases) {
        run(U"F.Event←'MouseDown' " + std::u32string(c.binding));
        EXPECT_EQ(action(1), c.text) << std::string(c.binding, c.binding + std::char_traits<char32_t>::length(c.binding));
    }
    // an event without a binding of its own
    EXPECT_EQ(action(2), "0");
}

TEST_F(SpyFeed, ACallbackNameIsCutAt256Characters) {
    run(U"F.Event←'MouseDown' (300⍴'abcdefghij')");
    std::string first256;
    for (int i = 0; i < 256; i++) first256 += char('a' + i % 10);
    EXPECT_EQ(action(1), first256);
}

TEST_F(SpyFeed, TheTimeStampIsTheTimeInFixedColumns) {
    char16_t t[SPYSTAMPCAP];
    const int32_t ts[7] = {2026, 1, 2, 3, 4, 5, 6};
    spy_stamp(ts, t, SPYSTAMPCAP);
    EXPECT_EQ(narrow(t), "2026  1  2  3  4  5   6");
    const int32_t late[7] = {1999, 12, 31, 23, 59, 59, 999};
    spy_stamp(late, t, SPYSTAMPCAP);
    EXPECT_EQ(narrow(t), "1999 12 31 23 59 59 999");
}

TEST_F(SpyFeed, QueuedRecordsAreFedAgainWithTheirObjectAndEvent) {
    run(U"F.Event←('MouseDown' 'foo&')('KeyPress' 1)");
    run(U"⎕NQ'F' 'MouseDown' 1 2 1 0");
    run(U"'G'⎕WC'Form'");
    run(U"G.Event←'MouseUp' 'bar'");
    run(U"⎕NQ'G' 'MouseUp' 1 2 1 0");
    spy_refeed(0, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(narrow(rows[0].classname), "Form");
    EXPECT_EQ(narrow(rows[0].object), "#.F");
    EXPECT_EQ(rows[0].event, 1);
    EXPECT_EQ(narrow(rows[0].eventname), "MouseDown");
    EXPECT_EQ(narrow(rows[0].action), "foo &");
    EXPECT_TRUE(rows[0].supplied);
    EXPECT_EQ(narrow(rows[1].object), "#.G");
    EXPECT_EQ(narrow(rows[1].action), "bar");
    EXPECT_EQ(narrow(rows[0].stamp).size(), 23u);
    // a record whose object is gone adds no row
    rows.clear();
    run(U"⎕EX'G'");
    spy_refeed(0, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(narrow(rows[0].object), "#.F");
}

// A watcher of the posting and dispatch modes: the modes it was asked in,
// those it takes.
std::vector<int> asked, takes;
int watchmodes(int32_t, int32_t, int mode) {
    asked.push_back(mode);
    return std::find(takes.begin(), takes.end(), mode) != takes.end();
}

TEST_F(SpyFeed, PostedAndDispatchedEventsReachAWatcher) {
    spysvc = SpyServices{watchmodes, keeprow, nullptr};
    run(U"F.Event←('MouseDown' 1)('MouseUp' 'foo')");
    struct Case {
        const char* what;
        std::vector<int> takes, asked;
        std::vector<std::string> rows;   // the events of the rows added, in order
    } cases[] = {
        {"posted and dispatched", {4, 6}, {4, 6}, {"MouseDown", "MouseDown"}},
        {"posted only", {4}, {4, 6}, {"MouseDown"}},
        {"dispatched only", {6}, {4, 6}, {"MouseDown"}},
        {"neither", {}, {4, 6}, {}},
    };
    for (const Case& c : cases) {
        asked.clear(), rows.clear();
        takes = c.takes;
        run(U"⎕NQ'F' 'MouseDown' 1 2 1 0");
        run(U"r←⎕DQ'F'");
        EXPECT_EQ(asked, c.asked) << c.what;
        std::vector<std::string> events;
        for (const SpyRow& r : rows) events.push_back(narrow(r.eventname));
        EXPECT_EQ(events, c.rows) << c.what;
        for (const SpyRow& r : rows) EXPECT_EQ(narrow(r.object), "#.F") << c.what;
    }
    EXPECT_TRUE(truth(U"(2↑r)≡'#.F' 'MouseDown'")) << "the event still ends the wait";
}

int relists;
int listsqueue(int32_t, int32_t, int mode) { return mode == 1; }

TEST_F(SpyFeed, QueuingARecordTheViewerListsListsTheQueueAgain) {
    relists = 0;
    spysvc = SpyServices{listsqueue, keeprow, [] { relists++; }};
    run(U"⎕NQ'F' 'Select'");
    EXPECT_EQ(relists, 1);
    EXPECT_TRUE(rows.empty()) << "the queue listing makes the rows, not the queuing";
    spysvc.wants = watchmodes;
    takes = {4};
    run(U"⎕NQ'F' 'Select'");
    EXPECT_EQ(relists, 1) << "a viewer of the posting lists nothing again";
    EXPECT_EQ(rows.size(), 1u);
}

// The services as the program starts, before any test sets them.
const SpyServices atstart = spysvc;

TEST_F(SpyFeed, OffByDefaultNothingWatchesAndEventsRunAsEver) {
    EXPECT_EQ(atstart.wants, nullptr) << "a watcher before the viewer comes";
    // a row taker but no watcher: no event is asked about or fed, and each runs as ever
    spysvc = SpyServices{nullptr, keeprow, nullptr};
    EXPECT_EQ(spy_wants(objectnamed("F"), 1, 4), 0);
    run(U"F.Event←('MouseDown' 1)('MouseUp' 'foo')");
    run(U"⎕NQ'F' 'MouseDown' 1 2 1 0");
    run(U"r←⎕DQ'F'");
    EXPECT_TRUE(truth(U"(2↑r)≡'#.F' 'MouseDown'"));
    run(U"⎕NQ'F' 'MouseUp' 1 2 1 0");
    spy_refeed(0, 0);
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows fed";
    // and with the watcher back, the queued record is fed
    spysvc = SpyServices{wantsall, keeprow, nullptr};
    spy_refeed(0, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(narrow(rows[0].eventname), "MouseUp");
}

TEST_F(SpyFeed, WithoutAViewerNothingIsFed) {
    run(U"F.Event←'MouseDown' 'foo'");
    run(U"⎕NQ'F' 'MouseDown' 1 2 1 0");
    spysvc = SpyServices{};
    spy_refeed(0, 0);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
