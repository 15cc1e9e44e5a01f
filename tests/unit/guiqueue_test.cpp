// Queued GUI events: names and numbers of events, the private numbers of
// replayed messages, posting by the object's action, the queue's order and
// its dead records, Idle, and the event messages built from a record.
#include <string>
#include <vector>

#include "apltest.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "guitablefixture.h"
#include "wsfixture.h"

namespace {

std::u16string u16(const char16_t* s) { return s; }

// ---- names and numbers -------------------------------------------------------------------------------

TEST(GuiEventNames, ANumberOutsideTheTableIsWrittenInDecimal) {
    EXPECT_EQ(u16(eventname(0, 999)), u"999");
    EXPECT_EQ(u16(eventname(0, -5)), u"-5");
    EXPECT_EQ(u16(eventname(0, 22)), u"KeyPress");
    EXPECT_EQ(u16(eventname(7, 33)), u"Close");
}

class GuiQueue : public GuiTableWs {
protected:
    // A new object of a class under no parent, numbered, held by keep.
    static int32_t make(ProtectedLocal* keep, int kind, int cls) {
        protpush(keep);
        guiobj_new(&keep->pocket, kind, cls);
        return guislot_alloc(&keep->pocket);
    }
    // Object n handles event ev with action a (one entry, in event order).
    static void bind(int32_t n, int ev, int a) {
        W* e = si_newframe(SUB_PROPSTORE, 4, 2);
        e[EB_EVENT] = ev;
        e[EB_ACTION] = a;
        W* head = &guiobj_at(n)[GO_EVENTS];
        while (isref(*head) && P(*head)[EB_EVENT] < ev) head = &P(*head)[EB_NEXT];
        e[EB_NEXT] = *head;
        *head = A(e);
    }
    static std::vector<int> queued() {
        std::vector<int> r;
        for (W q = static_cast<W*>(pdata(guitable()))[GT_QUEUE]; isref(q); q = P(q)[QE_NEXT])
            if (evrec_desc(P(q))->flags & EVR_LIVE) r.push_back(evrec_desc(P(q))->event);
        return r;
    }
};

struct NumberCase {
    const char16_t* text;
    bool byname;
    int32_t number;
    bool wasname;
};

TEST_F(GuiQueue, NamesAreFoundInTheWholeTableOrInTheClassOnlyAndDigitsAreNumbers) {
    ProtectedLocal keep;
    int32_t form = make(&keep, SK_WINDOW, GC_FORM);
    const NumberCase cases[] = {
        {u"keypress", true, 22, true},  {u"keypress", false, -1, true}, {u"KeyPress", false, 22, true},
        {u"MsgBtn1", false, -1, true},  {u"22", false, 22, false},      {u"999", true, 999, false},
        {u"2x", true, -1, false},       {u"", true, -1, false},
    };
    for (const NumberCase& c : cases) {
        bool wasname = !c.wasname;
        std::u16string t = c.text;
        EXPECT_EQ(eventnumber(form, t.data(), t.size(), c.byname, &wasname), c.number) << std::string(t.begin(), t.end());
        if (c.number >= 0) {
            EXPECT_EQ(wasname, c.wasname);
        }
    }
    std::u16string longest(1022, u'0'), toolong(1023, u'0');
    longest.back() = toolong.back() = u'7';
    bool wasname;
    EXPECT_EQ(eventnumber(form, longest.data(), longest.size(), true, &wasname), 7);
    wasname = true;
    EXPECT_EQ(eventnumber(form, toolong.data(), toolong.size(), true, &wasname), -1);
    EXPECT_FALSE(wasname);
    protdrop(&keep);
}

TEST(GuiMessages, ReplayedMessagesHavePrivateNumbersBothWays) {
    const uint32_t pairs[][2] = {{256, 2148}, {257, 2150}, {258, 2144}, {260, 2160}, {261, 2199},
                                 {262, 2146}, {512, 2137}, {515, 2172}, {521, 2174}, {522, 2228}};
    for (const auto& p : pairs) {
        EXPECT_EQ(gui_msgxlate(p[0]), p[1]);
        EXPECT_EQ(gui_msgxlate(p[1]), p[0]);
    }
    EXPECT_EQ(gui_msgxlate(2254), 256u);
    EXPECT_EQ(gui_msgxlate(2255), 258u);
    EXPECT_EQ(gui_msgxlate(2256), 257u);
    EXPECT_EQ(gui_msgxlate(259), 0u);
    EXPECT_EQ(gui_msgxlate(2147), 0u);
}

// ---- posting and the queue ----------------------------------------------------------------------------

TEST_F(GuiQueue, OnlyAnActionThatQueuesPostsAndTheCallerIsToldWhetherToGoOn) {
    ProtectedLocal keep;
    int32_t n = make(&keep, GC_MSGBOX, GC_MSGBOX);
    bind(n, 61, EA_RETURN);
    bind(n, 62, EA_EXECUTE);
    bind(n, 63, EA_IGNORE);
    EXPECT_EQ(gui_postevent(33, n, 0, 0, 0, 0, 0, nullptr), 0);   // no entry
    EXPECT_EQ(gui_postevent(61, n, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(gui_postevent(62, n, 0, 0, 0, 0, 0, nullptr), 0);   // queued, and the default goes on
    EXPECT_EQ(gui_postevent(63, n, 0, 0, 0, 0, 0, nullptr), 1);   // ignored
    EXPECT_EQ(queued(), (std::vector<int>{61, 62}));
    EXPECT_EQ(gui_postfirst(61, n, 0, 0, 0, 0, 0, nullptr), EA_RETURN);
    EXPECT_EQ(queued(), (std::vector<int>{61, 61, 62}));
    // input to an object that takes none is not queued
    recsetflags(guirec(n), recflags(guirec(n)) | GF_NOINPUT);
    EXPECT_EQ(gui_postevent(61, n, 0, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(queued().size(), 3u);
    protdrop(&keep);
}

TEST_F(GuiQueue, AnAllEntryServesEveryEventWithoutOneOfItsOwn) {
    ProtectedLocal keep;
    int32_t n = make(&keep, GC_MSGBOX, GC_MSGBOX);
    bind(n, 0, EA_CALL);
    bind(n, 62, EA_DEFAULT);
    EXPECT_EQ(gui_eventaction(n, 61), EA_CALL);
    EXPECT_EQ(gui_eventaction(n, 62), EA_DEFAULT);
    // a KeyPress is always queued, for the object that has the focus then
    EXPECT_EQ(gui_eventaction(n, 22), EA_RETURN);
    gui_postevent(22, n, 0, 65, 0, 0, 0, nullptr);
    W q = static_cast<W*>(pdata(guitable()))[GT_QUEUE];
    EXPECT_EQ(evrec_desc(P(q))->object, -1);
    protdrop(&keep);
}

TEST_F(GuiQueue, SequenceNumbersFollowOnAndDeadRecordsGoWhenTheQueueIsSearched) {
    ProtectedLocal keep[2];
    int32_t a = make(&keep[0], GC_MSGBOX, GC_MSGBOX), b = make(&keep[1], GC_MSGBOX, GC_MSGBOX);
    bind(a, 0, EA_RETURN);
    bind(b, 0, EA_RETURN);
    gui_postevent(6, a, b, 0, 0, 0, 0, nullptr);   // MouseEnter from b
    gui_postevent(11, b, a, 0, 0, 0, 0, nullptr);  // DragDrop
    gui_postevent(61, b, 0, 0, 0, 0, 0, nullptr);
    gui_postevent(62, a, 0, 0, 0, 0, 0, nullptr);
    W* first = P(static_cast<W*>(pdata(guitable()))[GT_QUEUE]);
    uint32_t s0 = evrec_desc(first)->seq;
    EXPECT_EQ(evrec_desc(P(first[QE_NEXT]))->seq, s0 + 1);
    // b goes: its events die, a DragDrop dies with any object, a's MouseEnter forgets b
    evq_withdraw(b);
    EXPECT_EQ(queued(), (std::vector<int>{6, 62}));
    first = P(static_cast<W*>(pdata(guitable()))[GT_QUEUE]);
    EXPECT_EQ(evrec_desc(first)->extra, 0);
    for (int ev : {6, 62}) {
        W r = evq_take(true);
        ASSERT_TRUE(isref(r));
        EXPECT_EQ(evrec_desc(P(r))->event, ev);
        _relpref(&r);
    }
    // the dead ones were unlinked on the way
    EXPECT_FALSE(isref(static_cast<W*>(pdata(guitable()))[GT_QUEUE]));
    for (auto& k : keep) protdrop(&k);
}

TEST_F(GuiQueue, RecordsKeepTheirOrderWhateverIsTakenAndWhereverTheQueueMoves) {
    ProtectedLocal keep[2];
    int32_t n = make(&keep[0], GC_MSGBOX, GC_MSGBOX);
    bind(n, 0, EA_RETURN);
    for (int ev : {61, 62, 63}) gui_postevent(ev, n, 0, 0, 0, 0, 0, nullptr);
    W r = evq_take(true);
    _relpref(&r);
    gui_postevent(64, n, 0, 0, 0, 0, 0, nullptr);
    // garbage before the queue, so that the collection moves it
    protpush(&keep[1], A(mkstr8("garbage", 7)));
    protdrop(&keep[1]);
    compact(0, -1);
    gui_postevent(65, n, 0, 0, 0, 0, 0, nullptr);
    gui_postfirst(60, n, 0, 0, 0, 0, 0, nullptr);
    gui_postevent(66, n, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(queued(), (std::vector<int>{60, 62, 63, 64, 65, 66}));
    // emptied and filled again from the front
    while (W t = evq_take(true)) _relpref(&t);
    gui_postfirst(61, n, 0, 0, 0, 0, 0, nullptr);
    gui_postevent(62, n, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(queued(), (std::vector<int>{61, 62}));
    protdrop(&keep[0]);
}

TEST_F(GuiQueue, IdleIsMadeOnlyWhenNothingIsQueuedAndTheRootHandlesIt) {
    EXPECT_EQ(evq_next(), 0);
    bind(1, 130, EA_CALL);
    bind(1, 61, EA_RETURN);
    gui_postevent(61, 1, 0, 0, 0, 0, 0, nullptr);
    W r = evq_next();
    EXPECT_EQ(evrec_desc(P(r))->event, 61);
    _relpref(&r);
    r = evq_next();
    ASSERT_TRUE(isref(r));
    EXPECT_EQ(evrec_desc(P(r))->event, 130);
    EXPECT_EQ(evrec_desc(P(r))->object, 1);
    EXPECT_FALSE(evrec_desc(P(r))->flags & EVR_SUPPLIED);
    // not queued
    EXPECT_TRUE(queued().empty());
    _relpref(&r);
}

// ---- messages -----------------------------------------------------------------------------------------

struct MsgCase {
    int event;
    int64_t a[4];
    int32_t extra;
    UW items;
    std::vector<int64_t> numbers;   // the numeric items after the first two, in order (-99: not numeric)
};

class GuiMsg : public GuiQueue, public testing::WithParamInterface<MsgCase> {};

TEST_P(GuiMsg, TheItemsFollowTheEventsRow) {
    const MsgCase& c = GetParam();
    ProtectedLocal keep;
    int32_t n = make(&keep, GC_MSGBOX, GC_MSGBOX);
    si_pushframe(MK_GUI9, 5, 4);
    EventDesc d{};
    d.event = c.event;
    for (int i = 0; i < 4; i++) d.arg[i] = c.a[i];
    d.object = n;
    d.extra = c.extra;
    d.flags = EVR_LIVE | EVR_DELIVER;
    qdq_curnode()[DQ_RECORD] = evrec_new(d, nullptr);
    gui_eventmsg(n);
    W* m = P(P(qdq_curframe())[QE_MSG]);
    ASSERT_EQ(pocketcount(m), c.items);
    W* items = static_cast<W*>(pdata(m));
    EXPECT_EQ(pock_intat(P(items[1]), 0, -1), c.event);
    for (UW i = 0; i < c.numbers.size(); i++) {
        W* it = P(items[2 + i]);
        if (c.numbers[i] == -99) {
            EXPECT_EQ(pocketcount(it), 0u) << "item " << i + 2;
        } else {
            ASSERT_EQ(pocketcount(it), 1u) << "item " << i + 2;
            EXPECT_EQ(pock_intat(it, 0, -1), c.numbers[i]) << "item " << i + 2;
        }
    }
    si_pop();
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(
    Events, GuiMsg,
    testing::Values(
        // no row: the object and the event alone
        MsgCase{130, {1, 2, 3, 4}, 0, 2, {}}, MsgCase{61, {1, 2, 3, 4}, 0, 2, {}},
        // DateTimeChange with both dates -1: ⍬ alone
        MsgCase{267, {-1, -1, 5, 6}, 0, 3, {-99}}, MsgCase{267, {-1, 2, 5, 6}, 0, 6, {-1, 2, 5, 6}},
        // MouseDown: Y X from arguments 2 and 3, the button of the message, the shift state
        MsgCase{1, {513, 20, 10, 1}, 4, 6, {20, 10, 1, 4}}, MsgCase{1, {516, 20, 10, 2}, 0, 6, {20, 10, 2, 0}},
        // a move gives the buttons held: left and the second extra one
        MsgCase{3, {512, 1, 2, 0x41}, 0, 6, {1, 2, 17, 0}},
        // CellChange in ⎕IO 1: row and column plus 1, a negative third argument 0
        MsgCase{150, {3, 4, -1, 2}, 0, 8, {4, 5, -99, -99, 0, 3}},
        // DropFiles: no value, then the index (negative stays -1) and argument 2
        MsgCase{450, {-3, 7, 0, 0}, 0, 5, {-99, -1, 7}},
        MsgCase{370, {10061, 0, 0, 0}, 0, 4, {10061, -99}},
        // Help and the context menus of an object without a window: the point is 0 0
        MsgCase{400, {5, 7, 1, 0}, 0, 5, {0, 0, 1}}, MsgCase{410, {5, 7, 0, 0}, 0, 5, {-99, 0, 0}},
        MsgCase{411, {5, 7, 0, 0}, 0, 5, {-99, 0, 0}}));

}  // namespace
