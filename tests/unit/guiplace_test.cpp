// Saved window placements and dock layouts on GUI objects: the default for
// a window never placed, states read back as style bits, keys, damaged items
// and lists, layouts given to and taken from windows, a renumbered object in
// its host's layout, the panes' bits re-applied, and no room to save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apltest.h"
#include "guifixture.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiplace.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "savedimage.h"
#include "wsimage/wsfile.h"

namespace {

std::string text(const GuiPlacement& p) {
    return std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.right) + " " +
           std::to_string(p.bottom);
}

[[noreturn]] void outofroom(W) { APLERR(ERR_WSFULL); }

// What the stand-in window side was asked and gives.
std::vector<uint8_t> givenlayout, takenlayout;
std::vector<std::pair<uint32_t, uint32_t>> reapplied;
size_t getlayout(void*, uint8_t** bytes) {
    if (givenlayout.empty()) return 0;
    *bytes = static_cast<uint8_t*>(std::malloc(givenlayout.size()));
    std::memcpy(*bytes, givenlayout.data(), givenlayout.size());
    return givenlayout.size();
}
void setlayout(void*, const uint8_t* b, size_t n) { takenlayout.assign(b, b + n); }
void reapplypane(uint32_t key, uint32_t bits) { reapplied.push_back({key, bits}); }

class Placements : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        kept = placesvc;
        placesvc = {nullptr, getlayout, setlayout, reapplypane};
        givenlayout.clear(), takenlayout.clear(), reapplied.clear();
        plainclasses({u"Form", u"Button"});
        f = objectnamed("F");
    }
    void TearDown() override {
        placesvc = kept;
        GuiStandinFixture::TearDown();
    }
    // The item of key on f as stored, in a vector.
    std::vector<uint8_t> item(int32_t key) {
        W* node = gui_placenode(f, key);
        if (!node || !isref(node[PN_ITEM])) return {};
        W* v = P(node[PN_ITEM]);
        auto* b = static_cast<uint8_t*>(pdata(v));
        return {b, b + pocketcount(v)};
    }
    // A workspace with room for only a few words while fn runs: its error.
    template <class F>
    static uint32_t withnoroom(F fn) {
        ProtectedLocal fill;
        protpush(&fill);
        leaveroom(&fill, 8);
        oospace = outofroom;
        uint32_t e = caughtrun(fn);
        oospace = wscollect;
        protdrop(&fill);
        return e;
    }
    PlaceServices kept;
    int32_t f = 0;
};

TEST_F(Placements, AWindowNeverPlacedGetsTheDefaultRectangleAndItsStyleUntouched) {
    ASSERT_GT(f, 1);
    for (int32_t object : {0, f}) {
        GuiPlacement p{1, 2, 3, 4, 0x12345u};
        EXPECT_EQ(gui_savedplacement(object, 5, &p), 0) << object;
        EXPECT_EQ(text(p), "100 100 800 500") << object;
        EXPECT_EQ(p.style, 0x12345u) << object << ": the caller's style bits stay";
    }
    EXPECT_EQ(gui_placenode(f, 5), nullptr) << "reading made no node";
}

TEST_F(Placements, ASavedStateComesBackAsStyleBitsOverTheNormalRectangle) {
    const struct {
        const char* what;
        int32_t state;
        uint32_t style;
    } rows[] = {
        {"normal", 0, 0},
        {"maximised", 1, PLACE_MAXIMIZE},
        {"minimised", 2, PLACE_MINIMIZE},
        {"both", 3, PLACE_MAXIMIZE | PLACE_MINIMIZE},
    };
    const int32_t rect[4] = {10, 20, 610, 420};
    for (const auto& r : rows) {
        ASSERT_TRUE(gui_storeplacement(f, -7, rect, r.state)) << r.what;
        GuiPlacement p{0, 0, 0, 0, 0xFFu};
        ASSERT_EQ(gui_savedplacement(f, -7, &p), 1) << r.what;
        EXPECT_EQ(text(p), "10 20 610 420") << r.what;
        EXPECT_EQ(p.style, r.style) << r.what << ": the saved state replaces the caller's bits";
    }
    // the item as the workspace keeps it: rectangle, both valid flags, state
    std::vector<uint8_t> b = item(-7);
    ASSERT_EQ(b.size(), PLACE_ITEMBYTES);
    int32_t words[6];
    std::memcpy(words, b.data(), sizeof words);
    EXPECT_EQ(words[0], 10);
    EXPECT_EQ(words[3], 420);
    EXPECT_EQ(uint32_t(words[4]), PIF_RECT | PIF_STATE);
    EXPECT_EQ(words[5], 3);
}

TEST_F(Placements, EachKeyHasItsOwnNodeAndTheHostsOwnNumberStandsForMinusOne) {
    const int32_t a[4] = {1, 1, 2, 2}, b[4] = {5, 5, 9, 9}, own[4] = {7, 7, 8, 8};
    ASSERT_TRUE(gui_storeplacement(f, 0, a, 0));
    ASSERT_TRUE(gui_storeplacement(f, int32_t(0x80000004u), b, 1));
    ASSERT_TRUE(gui_storeplacement(f, f, own, 0));
    GuiPlacement p{};
    ASSERT_EQ(gui_savedplacement(f, -1, &p), 1);
    EXPECT_EQ(text(p), "7 7 8 8") << "stored under the host's number, found under -1";
    ASSERT_EQ(gui_savedplacement(f, 0, &p), 1);
    EXPECT_EQ(text(p), "1 1 2 2");
    ASSERT_EQ(gui_savedplacement(f, int32_t(0x80000004u), &p), 1);
    EXPECT_EQ(text(p), "5 5 9 9");
    EXPECT_EQ(p.style, PLACE_MAXIMIZE);
    // the newest node comes first
    W* head = gui_placenode(f, -1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(int32_t(head[PN_KEY]), -1);
    gui_clearplacements(f);
    for (int32_t key : {0, -1, int32_t(0x80000004u)}) EXPECT_EQ(gui_placenode(f, key), nullptr) << key;
    EXPECT_TRUE(gui_storeplacement(f, 0, a, 0)) << "a cleared list takes new nodes";
}

TEST_F(Placements, AnItemOfTheWrongLengthIsReplacedByAZeroedOne) {
    W* node = gui_placenodemake(f, 3);
    ASSERT_NE(node, nullptr);
    W* bad = getarray(ET_INT8, 1, 10);
    std::memset(pdata(bad), 0x55, 10);
    gui_placenode(f, 3)[PN_ITEM] = A(bad);
    GuiPlacement p{};
    EXPECT_EQ(gui_savedplacement(f, 3, &p), 0) << "a damaged item is no saved placement";
    EXPECT_EQ(text(p), "100 100 800 500");
    uint8_t* b = gui_placeitem(f, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(item(3), std::vector<uint8_t>(PLACE_ITEMBYTES, 0));
}

TEST_F(Placements, AListHeadThatIsNoListOfNodesIsReleasedAndStartsEmpty) {
    const int32_t r[4] = {1, 2, 3, 4};
    ASSERT_TRUE(gui_storeplacement(f, 0, r, 0));
    // the head replaced by a number vector, as a damaged workspace might hold
    // (looked up after each allocation: pockets move)
    auto head = [this]() -> W& {
        W* state = P(static_cast<W*>(pdata(P(P(guiobj_at(f)[GO_STORE])[PS_VALUES])))[PVI_STATE]);
        return static_cast<W*>(pdata(P(static_cast<W*>(pdata(state))[OSI_DOCK])))[DR_PLACES];
    };
    W bad = A(getarray(ET_INT32, 1, 3));
    _relpref(&head());
    head() = bad;
    EXPECT_EQ(gui_placenode(f, 0), nullptr);
    EXPECT_EQ(head(), 0) << "released";
    EXPECT_TRUE(gui_storeplacement(f, 0, r, 0));
    GuiPlacement p{};
    EXPECT_EQ(gui_savedplacement(f, 0, &p), 1);
}

TEST_F(Placements, AListThatRunsInACircleIsReleasedAndStartsEmpty) {
    const int32_t r[4] = {1, 2, 3, 4};
    for (int32_t key : {0, 1, 2}) ASSERT_TRUE(gui_storeplacement(f, key, r, 0));
    auto head = [this]() -> W& {
        W* state = P(static_cast<W*>(pdata(P(P(guiobj_at(f)[GO_STORE])[PS_VALUES])))[PVI_STATE]);
        return static_cast<W*>(pdata(P(static_cast<W*>(pdata(state))[OSI_DOCK])))[DR_PLACES];
    };
    // the last node's link back to the first, as a damaged workspace might hold
    W last = head();
    while (P(last)[PN_NEXT]) last = P(last)[PN_NEXT];
    P(last)[PN_NEXT] = si_ref(head());
    EXPECT_EQ(gui_placenode(f, 7), nullptr) << "found the circle, and ended";
    EXPECT_EQ(head(), 0) << "released";
    EXPECT_TRUE(gui_storeplacement(f, 0, r, 0));
    GuiPlacement p{};
    EXPECT_EQ(gui_savedplacement(f, 0, &p), 1);
}

TEST_F(Placements, ALayoutIsTakenFromTheWindowAndGivenBackAsACopy) {
    givenlayout = {2, 0, 0, 0, 96, 0, 0, 0, 7, 8, 9};
    EXPECT_EQ(gui_savedocklayout(f, this, 0), 1);
    size_t n = 0;
    const uint8_t* b = gui_placeblob(f, 0, &n);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(b, b + n), givenlayout);
    EXPECT_EQ(gui_loaddocklayout(f, this, 0), 1);
    EXPECT_EQ(takenlayout, givenlayout);
    // nothing saved under another key, so nothing given
    takenlayout.clear();
    gui_loaddocklayout(f, this, 4);
    EXPECT_TRUE(takenlayout.empty());
    // a window that gives no layout leaves none
    givenlayout.clear();
    gui_savedocklayout(f, this, 0);
    EXPECT_EQ(gui_placeblob(f, 0, &n), nullptr);
    // a Form's own layout is saved under key 0 by the walk's callback, when it has a window
    givenlayout = {1, 2, 3};
    EXPECT_EQ(gui_saveformlayout(f), 1);
    EXPECT_EQ(gui_placeblob(f, 0, &n), nullptr) << "no window, no layout";
    recset<void*>(guirec(f), WR_WINDOW, this);
    EXPECT_EQ(gui_saveformlayout(f), 1);
    recset<void*>(guirec(f), WR_WINDOW, nullptr);
    ASSERT_NE(gui_placeblob(f, 0, &n), nullptr);
    EXPECT_EQ(n, 3u);
}

TEST_F(Placements, ARenumberedObjectIsFoundByItsNewNumberInItsHostsLayout) {
    run(U"'F.B'⎕WC'Button'");
    const int32_t b = objectnamed("F.B");
    ASSERT_GT(b, 0);
    // a layout of three entries: objects 70, 71 and 71
    std::vector<uint8_t> blob(32 + 96 * 3, 0);
    const int32_t count = 3;
    std::memcpy(blob.data(), &count, 4);
    const int64_t ids[3] = {70, 71, 71};
    for (int i = 0; i < 3; i++) std::memcpy(blob.data() + 32 + 96 * i, &ids[i], 8);
    ASSERT_TRUE(gui_storeblob(f, -1, blob.data(), blob.size()));
    gui_renumberlayout(b, 71);
    size_t n = 0;
    const uint8_t* s = gui_placeblob(f, -1, &n);
    ASSERT_EQ(n, blob.size());
    int64_t now[3];
    for (int i = 0; i < 3; i++) std::memcpy(&now[i], s + 32 + 96 * i, 8);
    EXPECT_EQ(now[0], 70);
    EXPECT_EQ(now[1], b) << "the first entry of the old number";
    EXPECT_EQ(now[2], 71);
    // a form under the Root has no host layout to change
    gui_renumberlayout(f, 70);
    EXPECT_EQ(std::memcmp(gui_placeblob(f, -1, &n), s, 40), 0);
}

// A layout blob whose count of entries does not fit its length came from a
// damaged workspace: it is no layout, and renumbering leaves every byte of it.
struct BadBlob {
    const char* name;
    int32_t count;
    size_t length;
    bool changed;   // whether entry 0 (object 70) takes the new number
};
class RenumberedBlobs : public Placements, public ::testing::WithParamInterface<BadBlob> {};

TEST_P(RenumberedBlobs, OnlyABlobWhoseCountFitsItsLengthIsRenumbered) {
    const BadBlob& c = GetParam();
    run(U"'F.B'⎕WC'Button'");
    const int32_t b = objectnamed("F.B");
    ASSERT_GT(b, 0);
    std::vector<uint8_t> blob(c.length, 0xAB);
    std::memcpy(blob.data(), &c.count, 4);
    const int64_t id = 70;
    if (c.length >= 40) std::memcpy(blob.data() + 32, &id, 8);
    ASSERT_TRUE(gui_storeblob(f, -1, blob.data(), blob.size()));
    gui_renumberlayout(b, 70);
    size_t n = 0;
    const uint8_t* s = gui_placeblob(f, -1, &n);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(n, blob.size());
    std::vector<uint8_t> want = blob;
    if (c.changed) {
        const int64_t now = b;
        std::memcpy(want.data() + 32, &now, 8);
    }
    EXPECT_EQ(std::vector<uint8_t>(s, s + n), want);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RenumberedBlobs,
    ::testing::Values(BadBlob{"OneEntryExactly", 1, 32 + 96, true}, BadBlob{"TwoEntriesAndMore", 2, 32 + 96 * 2 + 72, true},
                      BadBlob{"CountPastTheEnd", 1000, 40, false}, BadBlob{"OneEntryShort", 2, 32 + 96 * 2 - 1, false},
                      BadBlob{"NegativeCount", -1, 32 + 96, false},
                      BadBlob{"CountThatWrapsTheSum", 0x7FFFFFFF, 32 + 96, false},
                      BadBlob{"ShorterThanItsHeader", 1, 20, false}),
    [](const ::testing::TestParamInfo<BadBlob>& i) { return std::string(i.param.name); });

TEST_F(Placements, ChildrenNumberedTogetherMayTakeEachOthersNumbers) {
    // children 5 and 7 took each other's numbers; 9 became 11
    std::vector<uint8_t> blob(32 + 96 * 3, 0);
    const int32_t count = 3;
    std::memcpy(blob.data(), &count, 4);
    const int64_t ids[3] = {7, 5, 9};
    for (int i = 0; i < 3; i++) std::memcpy(blob.data() + 32 + 96 * i, &ids[i], 8);
    ASSERT_TRUE(gui_storeblob(f, -1, blob.data(), blob.size()));
    const int32_t old[3] = {5, 7, 9}, now[3] = {7, 5, 11};
    gui_renumberlayouts(f, old, now, 3);
    size_t n = 0;
    const uint8_t* s = gui_placeblob(f, -1, &n);
    int64_t got[3];
    for (int i = 0; i < 3; i++) std::memcpy(&got[i], s + 32 + 96 * i, 8);
    EXPECT_EQ(got[0], 5) << "old 7 is now 5, though 5 became 7 first";
    EXPECT_EQ(got[1], 7);
    EXPECT_EQ(got[2], 11);
}

TEST_F(Placements, ALayoutOfNoughtsAndOnesStaysBytesThroughACompaction) {
    // a collection narrows what it may; a layout read as bytes must keep them
    const std::vector<uint8_t> blob = {1, 0, 0, 0, 1, 1, 0, 1};
    ASSERT_TRUE(gui_storeblob(f, -1, blob.data(), blob.size()));
    compact(0, -1);
    size_t n = 0;
    const uint8_t* s = gui_placeblob(f, -1, &n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(s, s + n), blob);
}

TEST_F(Placements, NoRoomToSaveSavesNothingAndSignalsNoError) {
    const int32_t r[4] = {1, 2, 3, 4};
    bool stored = true;
    EXPECT_EQ(withnoroom([&] { stored = gui_storeplacement(f, 9, r, 1); }), 0u) << "the caller goes on";
    EXPECT_FALSE(stored);
    EXPECT_EQ(gui_placenode(f, 9), nullptr) << "no node left half made";
    givenlayout.assign(4000, 1);
    int saved = 0;
    EXPECT_EQ(withnoroom([&] { saved = gui_savedocklayout(f, this, 2); }), 0u);
    EXPECT_EQ(saved, 1);
    size_t n = 0;
    EXPECT_EQ(gui_placeblob(f, 2, &n), nullptr);
    // with room again both are kept
    EXPECT_TRUE(gui_storeplacement(f, 9, r, 1));
    EXPECT_EQ(gui_savedocklayout(f, this, 2), 1);
    EXPECT_NE(gui_placeblob(f, 2, &n), nullptr);
}

TEST_F(Placements, PlacementsAndLayoutsAreSavedWithTheWorkspace) {
    const int32_t r[4] = {11, 22, 333, 444};
    ASSERT_TRUE(gui_storeplacement(f, -1, r, 1));
    ASSERT_TRUE(gui_storepaneflags(f, int32_t(0x80000004u), 0x7E));
    const uint8_t layout[5] = {5, 4, 3, 2, 1};
    ASSERT_TRUE(gui_storeblob(f, 0, layout, 5));
    std::vector<uint8_t> image = savedimage("quorel_placements.vws");
    ASSERT_FALSE(image.empty());
    gui_clearplacements(f);
    ImageSource src{-1, image.data(), image.size(), false};
    ASSERT_EQ(wsload(&src), 0);
    const int32_t g = objectnamed("F");
    ASSERT_GT(g, 1);
    GuiPlacement p{};
    ASSERT_EQ(gui_savedplacement(g, -1, &p), 1);
    EXPECT_EQ(text(p), "11 22 333 444");
    EXPECT_EQ(p.style, PLACE_MAXIMIZE);
    int32_t rect[4], state;
    uint32_t flags;
    ASSERT_TRUE(gui_saveditem(g, int32_t(0x80000004u), rect, &flags, &state));
    EXPECT_EQ(flags, 0x7Eu | PIF_PANEFLAGS);
    size_t n = 0;
    const uint8_t* b = gui_placeblob(g, 0, &n);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(b, b + n), std::vector<uint8_t>(layout, layout + 5));
}

TEST_F(Placements, SavingTheWorkspaceTakesEveryFormsLayoutAsItIsThen) {
    run(U"'G'⎕WC'Form'");
    run(U"'G.B'⎕WC'Button'");
    const int32_t g = objectnamed("G"), b = objectnamed("G.B");
    ASSERT_GT(g, 1);
    ASSERT_GT(b, 1);
    for (int32_t n : {f, g, b}) recset<void*>(guirec(n), WR_WINDOW, this);
    const uint8_t stale[3] = {9, 9, 9};
    ASSERT_TRUE(gui_storeblob(g, 0, stale, 3));
    givenlayout = {2, 0, 0, 0, 96, 0, 0, 0, 4, 5};
    const std::string file = testing::TempDir() + "quorel_formlayouts.vws";
    ASSERT_EQ(wssave(file.c_str(), IK_WS), 0);
    std::remove(file.c_str());
    for (int32_t n : {f, g}) {
        size_t k = 0;
        const uint8_t* s = gui_placeblob(n, 0, &k);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_EQ(std::vector<uint8_t>(s, s + k), givenlayout) << "object " << n << ": the layout at the save";
    }
    EXPECT_EQ(gui_placenode(b, 0), nullptr) << "a Button is no Form: it keeps no layout";
    // a Form without a window now keeps what it was saved with
    recset<void*>(guirec(g), WR_WINDOW, nullptr);
    givenlayout = {7};
    ASSERT_EQ(wssave(file.c_str(), IK_WS), 0);
    std::remove(file.c_str());
    size_t k = 0;
    const uint8_t* s = gui_placeblob(g, 0, &k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(s, s + k), std::vector<uint8_t>({2, 0, 0, 0, 96, 0, 0, 0, 4, 5}));
    for (int32_t n : {f, g, b}) recset<void*>(guirec(n), WR_WINDOW, nullptr);
}

// While objects are released their windows' procedures must not allocate:
// nothing is saved then, and saving works again after, also when an error
// came out of a window's destruction.
TEST_F(Placements, NothingIsSavedWhileObjectsAreReleasedAndSavingComesBackAfterAnError) {
    run(U"'F.B'⎕WC'Button'");
    const int32_t r[4] = {1, 2, 3, 4};
    static int32_t host;
    static bool stored;
    host = f, stored = true;
    GuiServices kept = guisvc;
    guisvc.destroy = [](int32_t) {
        const int32_t q[4] = {5, 6, 7, 8};
        stored = gui_storeplacement(host, 3, q, 0);
        aplerror(ERR_DOMAIN, 0, 0, __FILE_NAME__, __LINE__);
    };
    aplstarted = true;
    int jumped = fast_setjmp(toplevel_jmp);
    if (jumped == 0) guiobj_delete(objectnamed("F.B"));
    aplstarted = false;
    guisvc = kept;
    EXPECT_NE(jumped, 0) << "the error left the deletion";
    EXPECT_FALSE(stored) << "not while the button was being released";
    EXPECT_EQ(gui_placenode(f, 3), nullptr);
    EXPECT_TRUE(gui_storeplacement(f, 3, r, 0)) << "saved again after the error";
}

class SessionPlacements : public Placements {
protected:
    void SetUp() override {
        Placements::SetUp();
        plainclasses({u"Form", u"Session"});
        se = gui_makesession();
    }
    int32_t se = 0;
};

TEST_F(SessionPlacements, PanesTakeBackTheSessionBitsOfTheFlagsTheySaved) {
    ASSERT_GT(se, 1);
    const int32_t r[4] = {1, 2, 3, 4};
    ASSERT_TRUE(gui_storepaneflags(se, int32_t(0x80000004u), 0x7E | 0x200 | 0x400));
    ASSERT_TRUE(gui_storeplacement(se, int32_t(0x80000004u), r, 0));
    ASSERT_TRUE(gui_storepaneflags(se, int32_t(0x80000020u), 0x76));
    ASSERT_TRUE(gui_storeplacement(se, int32_t(0x80000001u), r, 0)) << "a placement alone";
    ASSERT_TRUE(gui_storepaneflags(se, 12, 0x7E)) << "a GUI object's key";
    gui_reapplypanes();
    ASSERT_EQ(reapplied.size(), 2u);
    // newest first
    EXPECT_EQ(reapplied[0].first, 0x80000020u);
    EXPECT_EQ(reapplied[0].second, 0u) << "Dockable off";
    EXPECT_EQ(reapplied[1].first, 0x80000004u);
    EXPECT_EQ(reapplied[1].second, 0x608u) << "placement stored after the flags kept them";
    // the valid bits are the item's own
    int32_t rect[4], state;
    uint32_t flags;
    ASSERT_TRUE(gui_saveditem(se, int32_t(0x80000004u), rect, &flags, &state));
    EXPECT_EQ(flags & (PIF_RECT | PIF_STATE), PIF_RECT | PIF_STATE);
    ASSERT_TRUE(gui_storepaneflags(se, int32_t(0x80000004u), 0x8 | PIF_RECT));
    ASSERT_TRUE(gui_saveditem(se, int32_t(0x80000004u), rect, &flags, &state));
    EXPECT_EQ(flags & PIF_PANEMASK, 0x8u);
    EXPECT_EQ(flags & PIF_RECT, PIF_RECT) << "kept";
    // a cleared list: nothing re-applied
    reapplied.clear();
    gui_clearplacements(se);
    gui_reapplypanes();
    EXPECT_TRUE(reapplied.empty());
}

}  // namespace
