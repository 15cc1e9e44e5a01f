// Docking of GUI objects without windows: the Dockable property's calls to
// the window side, the change of class with its twins (numbers given back,
// children and names moved, the conversion table's flag rules, a twin list
// that survives compaction, twins released with their object), the docking
// events' callbacks and the rules of their results with the edges they name,
// a docked page's tab, and the object views told of a completed dock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exec/defn.h"
#include "guifixture.h"
#include "guiobj/guidock.h"
#include "guiobj/guiqueue.h"
#include "guiobj/tablinks.h"
#include "memory/collect.h"
#include "memory/memory.h"

namespace {

std::vector<std::string> calls;

class Docking : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        defn_init();
        kept = docksvc;
        docksvc = {[](int32_t) {
                       calls.push_back("register");
                       return true;
                   },
                   [](int32_t, bool on) { calls.push_back(on ? "on" : "off"); },
                   [](int32_t) { calls.push_back("detach"); },
                   [](int32_t n) { calls.push_back("views " + std::to_string(n)); },
                   [](int32_t n) { calls.push_back("accepting " + std::to_string(n)); }};
        calls.clear();
        plainclasses({u"Form", u"SubForm", u"CoolBar", u"CoolBand", u"TabControl", u"TabButton", u"Button",
                      u"PropertySheet", u"PropertyPage", u"Splitter"});
        run(U"'W'⎕WC'Form'");
        run(U"'W.C'⎕WC'CoolBar'");
        run(U"'F.B'⎕WC'Button'");
        f = objectnamed("F");
        c = objectnamed("W.C");
    }
    void TearDown() override {
        docksvc = kept;
        GuiStandinFixture::TearDown();
    }
    static std::string type(const std::u32string& name) {
        if (runquiet((U"Y←'" + name + U"'⎕WG'Type'").c_str())) return "?";
        for (const char* t : {"CoolBand", "Form", "SubForm"})
            if (truth(U"Y≡'" + std::u32string(t, t + std::strlen(t)) + U"'")) return t;
        return "other";
    }
    // Dock object n into host (undock: the Root) as the framework would.
    // A band goes in at band index at.
    static int32_t move(int32_t n, int32_t host, bool docking, int32_t at = -1) {
        int32_t k = -2;
        PixRect r{10, 20, 110, 70}, ref{0, 0, 400, 300};
        EXPECT_EQ(caughtrun([&] { k = gui_dockmove(n, host, docking, docking ? 2 : 0, r, ref, at); }), 0u);
        return k;
    }
    // Event ev of f over the CoolBar with drop d, run as a window procedure runs it: the answer.
    int event(int ev, DockDrop* d) {
        int answer = 5;
        EXPECT_EQ(caughtrun([&] { answer = gui_dockevent(c, f, ev, d); }), 0u);
        return answer;
    }
    DockServices kept;
    int32_t f = 0, c = 0;
};

TEST_F(Docking, DockableGoesToTheWindowSideOnlyWhenItChanges) {
    struct Step {
        const char32_t* value;
        std::vector<std::string> calls;
    };
    // registered once; Disabled only switches docking off; Never detaches
    const Step steps[] = {
        {U"Always", {"register", "on"}}, {U"Always", {}},         {U"Disabled", {"off"}},
        {U"Always", {"on"}},             {U"Never", {"detach"}},  {U"Disabled", {"register", "off"}},
    };
    for (const Step& s : steps) {
        calls.clear();
        run(U"'F'⎕WS'Dockable' '" + std::u32string(s.value) + U"'");
        EXPECT_EQ(calls, s.calls) << std::string(s.value, s.value + 3);
        EXPECT_TRUE(truth(U"('F'⎕WG 'Dockable')≡'" + std::u32string(s.value) + U"'"));
    }
}

TEST_F(Docking, TheDockingSwitchesAreKeptAndBadValuesRefused) {
    run(U"'G'⎕WC'Form'('Dockable' 'Always')('UndocksToRoot' 1)('DockShowCaption' 1)");
    EXPECT_TRUE(truth(U"('Always' 1 1 0)≡('G'⎕WG ('Dockable' 'UndocksToRoot' 'DockShowCaption' 'Docked'))"));
    run(U"'G'⎕WS'UndocksToRoot' 0");
    EXPECT_TRUE(truth(U"0≡('G'⎕WG 'UndocksToRoot')"));
    EXPECT_NE(runquiet(U"'G'⎕WS'Dockable' 'Sometimes'"), 0u);
    EXPECT_NE(runquiet(U"'G'⎕WS'UndocksToRoot' 2"), 0u);
    EXPECT_TRUE(truth(U"('Always' 0)≡('G'⎕WG ('Dockable' 'UndocksToRoot'))")) << "unchanged by the refusals";
}

TEST_F(Docking, DockChildrenKeepsItsNamesAndRefusesWhatIsNoText) {
    EXPECT_TRUE(truth(U"''≡'W'⎕WG'DockChildren'")) << "a new Form takes nothing";
    run(U"'G'⎕WC'Form'('DockChildren' 'F')");
    EXPECT_TRUE(truth(U"(,'F')≡,'G'⎕WG'DockChildren'"));
    run(U"'W'⎕WS'DockChildren'(2 4⍴'F   Tool')");
    EXPECT_TRUE(truth(U"(2 4⍴'F   Tool')≡'W'⎕WG'DockChildren'"));
    EXPECT_EQ(runquiet(U"'W'⎕WS'DockChildren'(2 2 2⍴'abcdefgh')"), uint32_t(ERR_RANK));
    EXPECT_EQ(runquiet(U"'W'⎕WS'DockChildren' 5"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"(2 4⍴'F   Tool')≡'W'⎕WG'DockChildren'")) << "unchanged by the refusals";
    run(U"'W.C'⎕WS'DockChildren'('F' 'Tool')");
    EXPECT_TRUE(truth(U"('F' 'Tool')≡'W.C'⎕WG'DockChildren'"));
}

TEST_F(Docking, AHostGivenDockChildrenTellsItsWindowOnlyWhenItNamesSomething) {
    run(U"'W'⎕WS'DockChildren' ''");
    EXPECT_TRUE(calls.empty());
    run(U"'W'⎕WS'DockChildren' 'F'");
    EXPECT_EQ(calls, std::vector<std::string>{"accepting " + std::to_string(objectnamed("W"))});
}

// Which objects a Form with DockChildren takes.
struct NameCase {
    const char* name;
    const char32_t* list;      // W's DockChildren
    const char* candidate;
    bool takes;
};
const NameCase namecases[] = {
    {"ItsName", U"'F'", "F", true},
    {"ItsNameInAnotherCase", U"'f'", "F", true},
    {"ItsNameWithBlanksAfter", U"'F  '", "F", true},
    {"AnotherName", U"'G'", "F", false},
    {"NothingNamed", U"''", "F", false},
    {"ARowOfAMatrix", U"3 10⍴'G         F         Formation1'", "F", true},
    {"TheLastRowOfAMatrix", U"2 10⍴'G         Formation1'", "Formation1", true},
    {"AnItemOfAVector", U"(,'G')(,'F')", "F", true},
    {"AScalarItemOfAVector", U"'Tool' 'F'", "F", true},
    {"NoItemOfAVector", U"(,'G')(,'H')", "F", false},
    // the whole name counts, not its first characters
    {"ANameThatOnlyBeginsTheSame", U"'Formation1'", "Formation2", false},
    {"ANameThatIsOnlyItsStart", U"'Form'", "Formation1", false},
    {"ANameThatLongerNamesBegin", U"'Formation12'", "Formation1", false},
};
class DockChildrenNames : public Docking, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DockChildrenNames, TheListDecides) {
    run(U"'Formation1'⎕WC'Form'");
    run(U"'Formation2'⎕WC'Form'");
    run(U"'W'⎕WS'DockChildren'(" + std::u32string(GetParam().list) + U")");
    int32_t k = objectnamed(GetParam().candidate);
    ASSERT_NE(k, 0);
    EXPECT_EQ(guinamelistmatch(objectnamed("W"), k), GetParam().takes);
}
INSTANTIATE_TEST_SUITE_P(Docking, DockChildrenNames, ::testing::ValuesIn(namecases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Docking, ANamedObjectIsRefusedWhereItsNameIsTakenUnlessItLiesThereAlready) {
    int32_t w = objectnamed("W");
    run(U"'W'⎕WS'DockChildren'((,'F')(,'C'))");
    EXPECT_TRUE(guinamelistmatch(w, f));
    run(U"W.F←42");
    EXPECT_FALSE(guinamelistmatch(w, f)) << "W.F is a variable";
    EXPECT_TRUE(guinamelistmatch(w, c)) << "W.C lies in W";
    EXPECT_FALSE(guinamelistmatch(c, f)) << "the CoolBar names nothing";
}

TEST_F(Docking, AFormDockedIntoACoolBarIsACoolBandAndUndockedItsOldNumberComesBack) {
    int32_t band = move(f, c, true);
    ASSERT_GT(band, 0);
    EXPECT_NE(band, f);
    EXPECT_EQ(type(U"W.C.F"), "CoolBand");
    EXPECT_EQ(guiparent(band), c);
    EXPECT_TRUE(truth(U"0=⊃⎕NC'F'")) << "the name moved into the host";
    EXPECT_TRUE(recget<uint32_t>(guirec(band), WR_FLAGS2) & DK_DOCKED) << "a CoolBand has no Docked to show";
    EXPECT_EQ(recget<uint32_t>(guirec(band), WR_FLAGS2) & (DK_EDGE | DK_REBUILDING), 2u) << "the edge, made";
    EXPECT_EQ(recget<int32_t>(guirec(band), CB_INDEX), CB_NOINDEX) << "the Form's bytes are no Index: it goes last";
    EXPECT_EQ(guiparent(objectnamed("W.C.F.B")), band) << "the children moved with it";
    EXPECT_EQ(guiparent(f), 0) << "the Form out of use is in no tree";
    int32_t back = move(band, 1, false);
    EXPECT_EQ(back, f);
    EXPECT_EQ(type(U"F"), "Form");
    EXPECT_TRUE(truth(U"0=('F'⎕WG 'Docked')"));
    EXPECT_EQ(objectnamed("F.B") != 0 && guiparent(objectnamed("F.B")) == f, true);
    EXPECT_EQ(move(f, c, true), band) << "docking again reuses the CoolBand";
}

TEST_F(Docking, ADockedBandTakesTheIndexItIsDroppedAtAndAnotherBarsIndexIsNone) {
    int32_t band = move(f, c, true, 1);
    ASSERT_GT(band, 0);
    EXPECT_EQ(recget<int32_t>(guirec(band), CB_INDEX), 1) << "in front of the bar's second band";
    EXPECT_EQ(move(band, 1, false), f);
    EXPECT_EQ(move(f, c, true, 0), band) << "the twin again";
    EXPECT_EQ(recget<int32_t>(guirec(band), CB_INDEX), 0) << "where it is dropped now, not where it was";
    run(U"'W.D'⎕WC'CoolBar'");
    EXPECT_EQ(move(band, objectnamed("W.D"), true), band) << "a band into another bar stays a band";
    EXPECT_EQ(recget<int32_t>(guirec(band), CB_INDEX), CB_NOINDEX) << "its index was the other bar's";
}

TEST_F(Docking, WhatChangedWhileDockedIsWhatTheFormShowsUndocked) {
    run(U"'F'⎕WS'Caption' 'First'");
    int32_t band = move(f, c, true);
    run(U"'W.C.F'⎕WS'Caption' 'Second'");
    EXPECT_EQ(move(band, 1, false), f);
    EXPECT_TRUE(truth(U"'Second'≡'F'⎕WG'Caption'"));
    run(U"'F'⎕WS'Caption' 'Third'");
    EXPECT_EQ(move(f, c, true), band);
    EXPECT_TRUE(truth(U"'Third'≡'W.C.F'⎕WG'Caption'"));
}

TEST_F(Docking, EventsQueuedForTheOldNumberFollowAndDockEndIsPosted) {
    while (isref(evq_take(false))) {
    }
    run(U"'F'⎕WS'Event'('Configure' 1)('DockEnd' 1)");
    gui_postevent(31, f, 0, 0, 0, 0, 0, nullptr);
    int32_t band = move(f, c, true);
    std::vector<std::pair<int32_t, int32_t>> seen;
    evq_eachdesc([](EventDesc* d, void* arg) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(arg)->push_back({d->event, d->object});
    }, &seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(31, band)), seen.end()) << "renumbered";
    EXPECT_EQ(std::find(seen.begin(), seen.end(), std::make_pair(31, f)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(int32_t(EV_DOCKEND), band)), seen.end());
}

TEST_F(Docking, ATakenNameOrAToolControlIsNotDocked) {
    run(U"W.C.F←42");
    EXPECT_EQ(move(f, c, true), -1);
    EXPECT_EQ(type(U"F"), "Form") << "everything as it was";
    EXPECT_EQ(guiparent(f), 1);
}

struct CopyCase {
    const char* name;
    int from, to;
    uint32_t flags, want;
    bool bcol240;
};
const CopyCase copycases[] = {
    {"FormToSubFormClearsBits4And8", GC_FORM, GC_SUBFORM, 0xFFFFFFFFu, 0xFFFFFFF3u, false},
    {"FormToCoolBandCopies", GC_FORM, GC_COOLBAND, 0x1234u, 0x1234u, false},
    {"SubFormToFormCopies", GC_SUBFORM, GC_FORM, 0xF0F0u, 0xF0F0u, false},
    {"CoolBandToFormSetsTheLowFour", GC_COOLBAND, GC_FORM, 0x100u, 0x10Fu, true},
    {"CoolBandToSubFormMasksAndSets", GC_COOLBAND, GC_SUBFORM, 0xFFFFFFFFu, 0xFE5FFFF3u, true},
    {"CoolBandToSubFormFromNothing", GC_COOLBAND, GC_SUBFORM, 0, 0x400003u, true},
    {"FormToPropertyPageCopies", GC_FORM, GC_PROPERTYPAGE, 0xABCDu, 0xABCDu, false},
};
class ConversionTable : public Docking, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ConversionTable, FlagsAndBackgroundFollowTheClasses) {
    const CopyCase& k = GetParam();
    ProtectedLocal a, b;
    protpush(&a, A(guirec_new(gui_classkind(k.from), k.from)));
    protpush(&b, A(guirec_new(gui_classkind(k.to), k.to)));
    uint8_t* ra = guirec_of(P(a.pocket));
    recsetflags(ra, k.flags);
    ra[WR_BCOL] = 7;
    recset<int32_t>(ra, WR_POSN, 12345);
    gui_dockcopier(k.from, k.to)(P(a.pocket), P(b.pocket));
    uint8_t* rb = guirec_of(P(b.pocket));
    EXPECT_EQ(recflags(rb), k.want);
    EXPECT_EQ(rb[WR_BCOL], k.bcol240 ? 240 : 7);
    EXPECT_EQ(recget<int32_t>(rb, WR_POSN), 12345) << "the record was copied";
    protdrop(&b);
    protdrop(&a);
}
INSTANTIATE_TEST_SUITE_P(Docking, ConversionTable, ::testing::ValuesIn(copycases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Docking, CopyingSlotsFillsOnlyEmptyOnesAndLeavesTheTreeLinks) {
    W* o = guiobj_at(f);
    int32_t band = move(f, c, true);
    W* t = guiobj_at(band);
    o = guiobj_at(f);
    EXPECT_FALSE(isref(o[GO_CHILD])) << "the Form out of use keeps no children";
    EXPECT_FALSE(isref(o[GO_NS]));
    EXPECT_TRUE(isref(t[GO_NS]));
    EXPECT_NE(t[GO_STORE], o[GO_STORE]) << "each twin has its own store";
}

TEST_F(Docking, TheTwinListSurvivesCompaction) {
    int32_t band = move(f, c, true);
    for (int i = 0; i < 20; i++) run(U"junk←⍳1000 ⋄ ⎕EX'junk'");
    for (int i = 0; i < 3; i++) {
        compact(-1, -1);
        EXPECT_EQ(gui_twinof(band, GC_FORM), f);
        ASSERT_NE(guiobj_at(f), nullptr);
        EXPECT_EQ(guirec_class(f), GC_FORM);
    }
    EXPECT_EQ(move(band, 1, false), f);
    EXPECT_EQ(gui_twinof(f, GC_COOLBAND), band);
}

TEST_F(Docking, DeletingAnObjectReleasesItsTwins) {
    int32_t band = move(f, c, true);
    run(U"⎕EX'W.C.F'");
    EXPECT_EQ(guiobj_at(band), nullptr);
    EXPECT_EQ(guiobj_at(f), nullptr) << "no table entry left for the twin";
    run(U"'H'⎕WC'Form'");
    EXPECT_EQ(guirec_class(objectnamed("H")), GC_FORM);
}

TEST_F(Docking, DeletingTheHostsFormReleasesTheTwinsOfWhatIsDockedInIt) {
    int32_t band = move(f, c, true);
    run(U"⎕EX'W'");
    EXPECT_EQ(guiobj_at(band), nullptr);
    EXPECT_EQ(guiobj_at(f), nullptr);
}

TEST_F(Docking, TwinsThatLostTheirNumbersAreNumberedAgain) {
    int32_t band = move(f, c, true);
    // as after a copy that brought the object without the table it was numbered in
    guislot_free(f);
    EXPECT_EQ(gui_twinof(band, GC_FORM), 0);
    ASSERT_EQ(caughtrun([&] { gui_numbertwins(guiobj_at(band)); }), 0u);
    int32_t k = gui_twinof(band, GC_FORM);
    ASSERT_GT(k, 0);
    EXPECT_EQ(recnumber(guirec(k)), k);
    EXPECT_EQ(move(band, 1, false), k) << "undocked, it is that Form";
    EXPECT_EQ(objectnamed("F"), k);
}

TEST_F(Docking, ATwinMadeAfreshTakesTheClassesStorageKindAndItsOwnNumber) {
    int32_t k = gui_newtwin(f, GC_SUBFORM);
    const uint8_t* r = guirec(k);
    EXPECT_EQ(r[RB_CLASS], GC_SUBFORM);
    EXPECT_EQ(recnumber(r), k);
    EXPECT_EQ(recget<uint64_t>(r, WR_WINDOW), 0u);
    EXPECT_EQ(gui_twinof(f, GC_SUBFORM), k);
    EXPECT_EQ(gui_twinof(f, GC_COOLBAND), 0);
}

TEST_F(Docking, DockingIntoATabControlMakesATabButtonWithTheCaption) {
    run(U"'W.T'⎕WC'TabControl'");
    run(U"'F'⎕WS'Caption' 'Pinned'");
    int32_t page = move(f, objectnamed("W.T"), true);
    ASSERT_GT(page, 0);
    EXPECT_EQ(type(U"W.T.F"), "SubForm");
    int32_t tab = objectnamed("W.T.FTab");
    ASSERT_GT(tab, 0);
    EXPECT_EQ(guirec_class(tab), GC_TABBUTTON);
    EXPECT_TRUE(truth(U"'Pinned'≡('W.T.FTab'⎕WG 'Caption')"));
    EXPECT_EQ(tabbuttonof(page), tab) << "the page and its tab are linked";
    EXPECT_EQ(move(page, 1, false), f);
    EXPECT_EQ(guiobj_at(tab), nullptr) << "the tab goes when its page leaves";
    EXPECT_TRUE(truth(U"0=⊃⎕NC'W.T.FTab'")) << "and its name";
    page = move(f, objectnamed("W.T"), true);
    EXPECT_EQ(tabbuttonof(page), objectnamed("W.T.FTab")) << "docked again, it has a tab again";
    EXPECT_GT(tabbuttonof(page), 0);
}

TEST_F(Docking, APropertySheetTakesAPropertyPage) {
    run(U"'W.S'⎕WC'PropertySheet'");
    int32_t page = move(f, objectnamed("W.S"), true);
    ASSERT_GT(page, 0);
    EXPECT_EQ(guirec_class(page), GC_PROPERTYPAGE);
}

// ---- the events ----

struct ResultCase {
    const char* name;
    const char32_t* result;   // an APL expression; empty: no result
    int32_t edge;
    int answer;
    int32_t edgeafter;
    bool rectchanged;
};
const ResultCase resultcases[] = {
    {"ZeroRefuses", U"0", 3, -1, 3, false},
    {"OneAllows", U"1", 3, 1, 3, false},
    {"AnyResultRefusesIntoTheParentWindow", U"1", -1, -1, -1, false},
    {"ATextAllowsUnchanged", U"'yes'", 3, 1, 3, false},
    {"SixItemsChangeNothing", U"1 2 3 9 5 6", 3, 1, 3, false},
    {"SevenItemsTakeTheEdge", U"'a' 'b' 'c' 4 0 0 (1 2 3 4)", 3, 1, 4, true},
    {"EdgeMinusOneRefuses", U"'a' 'b' 'c' ¯1 0 0 (1 2 3 4)", 3, -1, -1, true},
    {"ANonNumericEdgeStays", U"'a' 'b' 'c' 'x' 0 0 (1 2 3)", 3, 1, 3, false},
    {"ARectangleOfThreeIsNone", U"'a' 'b' 'c' 5 0 0 (1 2 3)", 3, 1, 5, false},
};
class DockResult : public Docking, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DockResult, TheAnswerFollowsTheRules) {
    const ResultCase& k = GetParam();
    run(U"R←" + std::u32string(k.result));
    char16_t name = u'R';
    W v = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    DockDrop d{k.edge, {9, 9, 9, 9}, 0, 0, false};
    EXPECT_EQ(gui_dockresult(v, &d), k.answer);
    EXPECT_EQ(d.edge, k.edgeafter);
    EXPECT_EQ(d.rectchanged, k.rectchanged);
    EXPECT_EQ(d.rect[3], k.rectchanged ? 4 : 9) << "the rectangle's width";
}
INSTANTIATE_TEST_SUITE_P(Docking, DockResult, ::testing::ValuesIn(resultcases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Docking, ADockAcceptCallbackThatChangesTheRectangleMovesTheDrop) {
    run(U"⎕FX'r←acc m' 'M←m' 'r←m' 'r[7]←⊂5 6 70 80'");
    run(U"'W.C'⎕WS'Event' 'DockAccept' 'acc'");
    DockDrop d{9, {1, 2, 30, 40}, 11, 12, false};
    EXPECT_EQ(event(EV_DOCKACCEPT, &d), 1);
    EXPECT_TRUE(d.rectchanged);
    EXPECT_EQ(d.rect[0], 5);
    EXPECT_EQ(d.rect[3], 80);
    // the host hears it, with the docked object first and the drop's rectangle last
    EXPECT_TRUE(truth(U"(M[2 4]≡'DockAccept' 'Bottom')∧M[7]≡⊂1 2 30 40"));
    EXPECT_TRUE(truth(U"M[1 3]≡'#.W.C' '#.F'"));
}

TEST_F(Docking, ADockRequestGoesToTheObjectAndMayRefuse) {
    run(U"⎕FX'r←req m' 'M←m' 'r←m' 'r[4]←¯1'");
    run(U"'F'⎕WS'Event' 'DockRequest' 'req'");
    DockDrop d{2, {1, 2, 30, 40}, 0, 0, false};
    EXPECT_EQ(event(EV_DOCKREQUEST, &d), -1);
    EXPECT_TRUE(truth(U"M[1 3]≡'#.F' '#.W.C'"));
    EXPECT_EQ(type(U"F"), "Form") << "a refusal changes nothing";
}

TEST_F(Docking, WithoutACallbackOrWithAFailingOneTheAnswerIs0OrRefusal) {
    DockDrop d{2, {1, 2, 30, 40}, 0, 0, false};
    EXPECT_EQ(event(EV_DOCKMOVE, &d), 0);
    run(U"'W.C'⎕WS'Event' 'DockMove' 'nosuchfn'");
    EXPECT_EQ(event(EV_DOCKMOVE, &d), -1);
    run(U"⎕FX'none m' 'M←m'");
    run(U"'W.C'⎕WS'Event' 'DockMove' 'none'");
    EXPECT_EQ(event(EV_DOCKMOVE, &d), 0) << "no result allows";
}

struct EdgeCase {
    const char* name;
    int32_t edge;
    const char32_t* word;
};
const EdgeCase edgecases[] = {
    {"Top", 3, U"'Top'"},       {"Left", 6, U"'Left'"},     {"Bottom", 9, U"'Bottom'"},
    {"Right", 12, U"'Right'"},  {"None", -1, U"'None'"},    {"NoEdgeYet", -2, U"''"},
    {"Whole", 0, U"''"},        {"Between", 4, U"''"},
};
class DockEdgeName : public Docking, public ::testing::WithParamInterface<EdgeCase> {};

// The host hears a move with itself first, the edge by name, then the drop's rectangle.
TEST_P(DockEdgeName, DockMoveNamesTheEdge) {
    run(U"⎕FX'move m' 'M←m'");
    run(U"'W.C'⎕WS'Event' 'DockMove' 'move'");
    DockDrop d{GetParam().edge, {1, 2, 30, 40}, 11, 12, false};
    EXPECT_EQ(event(EV_DOCKMOVE, &d), 0);
    EXPECT_TRUE(truth(U"7=≢M"));
    EXPECT_TRUE(truth(U"M[1 2 3]≡'#.W.C' 'DockMove' '#.W.C'"));
    EXPECT_TRUE(truth(U"M[4]≡⊂" + std::u32string(GetParam().word)));
    EXPECT_TRUE(truth(U"M[7]≡⊂1 2 30 40"));
}
INSTANTIATE_TEST_SUITE_P(Docking, DockEdgeName, ::testing::ValuesIn(edgecases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Docking, TheObjectViewsAreToldOfACompletedDockOnly) {
    calls.clear();
    int32_t band = move(f, c, true);
    ASSERT_GT(band, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"views " + std::to_string(band)});
    calls.clear();
    run(U"F←42");
    EXPECT_EQ(move(band, 1, false), -1) << "its name is taken at the Root";
    EXPECT_TRUE(calls.empty());
    docksvc.viewsrefresh = nullptr;
    run(U"⎕EX'F'");
    EXPECT_EQ(move(band, 1, false), f) << "no view open: the dock goes on";
}

TEST_F(Docking, SplittersForgetTheirPositions) {
    run(U"'F.S'⎕WC'Splitter'");
    int32_t s = objectnamed("F.S");
    ASSERT_GT(s, 0);
    recset<float>(guirec(s), SPR_POSN, 12.0f);
    gui_resetsplitters(f);
    EXPECT_EQ(recget<float>(guirec(s), SPR_POSN), 32765.0f);
}

}  // namespace
