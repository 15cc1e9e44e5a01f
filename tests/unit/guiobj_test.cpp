// The GUI object system's tables and object table: which property each
// class has and how, the name lookups, the event flags and lists, the
// ownership rule, and the numbering of objects with the growth and the
// shortening of the object vector.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apltest.h"
#include "dialogstandin.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guievents.h"
#include "guiobj/guinames.h"
#include "guiobj/guiquad.h"
#include "guiobj/guirebuild.h"
#include "guiobj/guisettle.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guireg.h"
#include "guiobj/guitable.h"
#include "guiobj/guiupgrade.h"
#include "guiobj/modname.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "guitablefixture.h"
#include "wsfixture.h"

namespace {

// The texts of a nested vector of character vectors.
std::vector<std::string> texts(W v) {
    std::vector<std::string> r;
    W* p = P(v);
    for (UW i = 0, n = pocketcount(p); i < n; i++) {
        W* e = P(static_cast<W*>(pdata(p))[i]);
        char32_t buf[256];
        UW k = arrtostr32(e, buf, 255);
        std::string s;
        for (UW j = 0; j < k; j++) s += char(buf[j]);
        r.push_back(s);
    }
    return r;
}

std::vector<std::string> listed(W v) {
    ProtectedLocal keep;
    protpush(&keep, v);
    std::vector<std::string> r = texts(keep.pocket);
    protdrop(&keep);
    return r;
}

// ---- the tables -------------------------------------------------------------------------------------

TEST(GuiTables, PropvalidHoldsTheByteValuesInTheirCounts) {
    std::vector<int> count(256);
    for (int p = 0; p < NGUIPROPS; p++)
        for (int c = 0; c < NGUICLASSES; c++) count[propvalid(p, c)]++;
    // the published table, and the DockChildren a TabControl takes as a docking container
    EXPECT_EQ(count[11], 1953);
    EXPECT_EQ(count[2], 445);
    EXPECT_EQ(count[27], 158);
    EXPECT_EQ(count[15], 59);
    EXPECT_EQ(count[14], 2);
    EXPECT_EQ(count[18], 3);
    EXPECT_EQ(count[9], 1);
    EXPECT_EQ(count[25], 1);
    int other = 0;
    for (int v = 1; v < 256; v++)
        if (v != 11 && v != 2 && v != 27 && v != 15 && v != 14 && v != 18 && v != 9 && v != 25) other += count[v];
    EXPECT_EQ(other, 0);
}

TEST(GuiTables, FortyOnePropertiesBesideTheReservedOnesBelongToNoClass) {
    int none = 0;
    for (int p = 0; p < NGUIPROPS; p++) {
        bool any = false;
        for (int c = 0; c < NGUICLASSES; c++) any = any || propvalid(p, c);
        if (p == 291 || p == 330) EXPECT_FALSE(any) << p;
        else if (!any) none++;
    }
    EXPECT_EQ(none, 41);
    EXPECT_EQ(propvalid(291, GC_FORM), 0);
    EXPECT_EQ(propvalid(-1, GC_FORM), 0);
    EXPECT_EQ(propvalid(0, NGUICLASSES), 0);
}

// A name and a class give at most one property, found whatever the case.
struct NameCase {
    const char16_t* name;
    int cls;
    int prop;
};
class PropNames : public testing::TestWithParam<NameCase> {};
TEST_P(PropNames, ANameAndAClassGiveOneProperty) {
    const NameCase& c = GetParam();
    EXPECT_EQ(guiprop_find(c.name, c.cls, 0xFF, false), c.prop);
}
INSTANTIATE_TEST_SUITE_P(
    Namesakes, PropNames,
    testing::Values(NameCase{u"caption", 90, 448}, NameCase{u"CAPTION", 90, 448}, NameCase{u"Caption", GC_FORM, 1},
                    NameCase{u"caption", GC_FORM, 1}, NameCase{u"Style", GC_BUTTON, 54}, NameCase{u"Style", 67, 22},
                    NameCase{u"Style", 64, 76}, NameCase{u"style", 23, 19}, NameCase{u"Cmap", GC_BITMAP, 50},
                    NameCase{u"CMap", GC_CLIPBOARD, 185}, NameCase{u"Posn", GC_MSGBOX, -1},
                    NameCase{u"Points", 18, 18}, NameCase{u"Size", 28, 279}, NameCase{u"Nothing", GC_FORM, -1},
                    NameCase{u"", GC_FORM, -1}));

TEST(GuiTables, TheMaskPicksTheUseAndTheExactModeTheSpelling) {
    // Font of a Form: settable, readable and given at creation, but an older alias
    EXPECT_EQ(guiprop_find(u"Font", GC_FORM, PV_SET, false), 153);
    EXPECT_EQ(guiprop_find(u"PropList", GC_FORM, PV_SET, false), -1);
    EXPECT_EQ(guiprop_find(u"PropList", GC_FORM, PV_GET, false), 452);
    EXPECT_EQ(guiprop_find(u"Caption", GC_FORM, -1, false), 1);
    EXPECT_EQ(guiprop_find(u"caption", GC_FORM, -1, false), -1);
    // 308 Cmap is valid for no class: never found through one
    for (int c = 0; c < NGUICLASSES; c++) EXPECT_NE(guiprop_find(u"Cmap", c, 0xFF, false), 308);
}

TEST(GuiTables, APropertyOfSomeClassIsTheExactSpellingOfOneValidAnywhere) {
    // every name as it is spelt, and changed in case, against the search class by class
    for (int p = 0; p < NGUIPROPS; p++) {
        if (!*guipropnames[p]) continue;
        std::u16string exact(guipropnames[p], guipropnames[p] + std::strlen(guipropnames[p])), upper = exact;
        for (char16_t& c : upper) c = char16_t(c >= u'a' && c <= u'z' ? c - 32 : c);
        for (const std::u16string& name : {exact, upper}) {
            bool some = false;
            for (int c = 0; c < NGUICLASSES && !some; c++) some = guiprop_find(name.c_str(), c, -1, false) >= 0;
            EXPECT_EQ(guiprop_anyclass(name.c_str()), some) << guipropnames[p] << (name == exact ? "" : " upper");
        }
    }
    EXPECT_TRUE(guiprop_anyclass(u"Caption"));
    EXPECT_FALSE(guiprop_anyclass(u"caption"));
    EXPECT_FALSE(guiprop_anyclass(u"Cmap"));   // 308, valid for no class; CMap is another spelling
    EXPECT_FALSE(guiprop_anyclass(u"Nothing"));
    EXPECT_FALSE(guiprop_anyclass(u""));
}

TEST(GuiTables, AMemberOfSomeClassIsTheExactNameOfAMethodOrEventOneLists) {
    for (const GuiEventRow& e : guievents) {
        std::u16string exact(e.name, e.name + std::strlen(e.name)), upper = exact;
        for (char16_t& c : upper) c = char16_t(c >= u'a' && c <= u'z' ? c - 32 : c);
        for (const std::u16string& name : {exact, upper}) {
            bool some = false;
            for (int c = 0; c < NGUICLASSES && !some; c++) some = gui_membernumber(c, name.c_str()) >= 0;
            EXPECT_EQ(gui_memberanyclass(name.c_str()), some) << e.name << (name == exact ? "" : " upper");
        }
    }
    EXPECT_FALSE(gui_memberanyclass(u"Nothing"));
    EXPECT_FALSE(gui_memberanyclass(u""));
}

TEST(GuiTables, ClassesAreFoundByNameAndCarryTheirSlotsAndStorageKinds) {
    EXPECT_EQ(guiclass_find(u"msgbox"), GC_MSGBOX);
    EXPECT_EQ(guiclass_find(u"HTMLRenderer"), 90);
    EXPECT_EQ(guiclass_find(u"Nope"), -1);
    EXPECT_EQ(gui_classslots(GC_FORM), 10);
    EXPECT_EQ(gui_classslots(43), 50);
    // a NameSpace object keeps the common slot words like every class that can be made
    EXPECT_GE(gui_classslots(GC_NAMESPACE), 7);
    EXPECT_EQ(gui_classkind(GC_FORM), SK_WINDOW);
    EXPECT_EQ(gui_classkind(23), SK_DRAWN);
    EXPECT_EQ(gui_classkind(GC_OCXCLASS), ':');
    EXPECT_EQ(gui_classkind(GC_NETTYPE), 'T');
    EXPECT_EQ(gui_classkind(GC_MSGBOX), GC_MSGBOX);
}

TEST(GuiTables, TheOwnershipRuleFollowsTheOwnersRow) {
    EXPECT_TRUE(guiown_can(GC_FORM, SK_ROOT, GC_MSGBOX, GC_MSGBOX));          // the Root's row
    EXPECT_FALSE(guiown_can(GC_FORM, SK_ROOT, 2, SK_WINDOW));                 // no Button in the Root
    EXPECT_TRUE(guiown_can(GC_FORM, SK_WINDOW, 2, SK_WINDOW));
    EXPECT_FALSE(guiown_can(GC_MSGBOX, GC_MSGBOX, GC_FORM, SK_WINDOW));
    EXPECT_TRUE(guiown_can(GC_MSGBOX, GC_MSGBOX, GC_TIMER, GC_TIMER));
    EXPECT_TRUE(guiown_can(GC_NAMESPACE, GC_NAMESPACE, GC_LOCATOR, GC_LOCATOR));
    // a control made from an OCXClass is owned by its storage kind's row and column
    EXPECT_TRUE(guiown_can(GC_FORM, SK_WINDOW, 7, GC_OCXCONTROL));
    EXPECT_FALSE(guiown_can(GC_FORM, SK_ROOT, 7, GC_OCXCONTROL));
    for (int c = 0; c < NGUICLASSES; c++) EXPECT_FALSE(guiown_can(c, c == 0 ? 0 : 1, GC_CLASS, GC_CLASS)) << c;
}

// ---- events -------------------------------------------------------------------------------------

TEST(GuiEvents, TheFlagsCountAsTheTableSays) {
    int arg = 0, noarg = 0, hiddenarg = 0, hiddennoarg = 0, none = 0;
    for (const GuiEventRow& e : guievents) {
        switch (gui_eventflags(e.number)) {
        case 0x24: arg++; break;
        case 0x20: noarg++; break;
        case 0x10024: hiddenarg++; break;
        case 0x10020: hiddennoarg++; break;
        case 0: none++; break;
        default: ADD_FAILURE() << e.number;
        }
    }
    EXPECT_EQ(arg, 245);
    EXPECT_EQ(noarg, 65);
    EXPECT_EQ(hiddenarg, 8);
    EXPECT_EQ(hiddennoarg, 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(gui_eventflags(990), 0x10020u);
    EXPECT_EQ(gui_eventflags(9), 0u);   // no such event
}

TEST(GuiEvents, NamesAndDigitStringsGiveTheirNumbers) {
    bool byname;
    EXPECT_EQ(gui_eventnumber(u"select", &byname), 30);
    EXPECT_TRUE(byname);
    EXPECT_EQ(gui_eventnumber(u"MsgBtn1", &byname), 61);
    EXPECT_EQ(gui_eventnumber(u"61", &byname), 61);
    EXPECT_FALSE(byname);
    EXPECT_EQ(gui_eventnumber(u"onSelect", &byname), -1);
    EXPECT_EQ(gui_eventnumber(u"6x", &byname), -1);
    EXPECT_EQ(gui_eventnumber(u"99999999999", &byname), -1);
    EXPECT_TRUE(guimethod_known(990));
    EXPECT_FALSE(guimethod_known(1));
}

class GuiLists : public FreshWs {};

TEST_F(GuiLists, EventAndMethodListsLeaveOutTheHiddenRows) {
    std::vector<std::string> ev = listed(gui_listevents(GC_FORM, false));
    ASSERT_EQ(ev.size(), 40u);
    EXPECT_EQ(std::vector<std::string>(ev.begin(), ev.begin() + 5),
              (std::vector<std::string>{"Close", "Create", "DragDrop", "Configure", "ContextMenu"}));
    EXPECT_EQ(listed(gui_listmethods(GC_BUTTON)),
              (std::vector<std::string>{"Detach", "GetTextSize", "Animate", "GetFocus", "ShowSIP", "GetFocusObj",
                                        "ChooseFont"}));
    EXPECT_EQ(listed(gui_listevents(GC_MSGBOX, true)),
              (std::vector<std::string>{"onClose", "onCreate", "onMsgBtn1", "onMsgBtn2", "onMsgBtn3"}));
    // an empty row gives one empty name
    EXPECT_EQ(listed(gui_listevents(GC_CLIP, false)), std::vector<std::string>{""});
}

TEST_F(GuiLists, PropListLeavesOutTheAliasesAndChildListTheNamespace) {
    std::vector<std::string> props = listed(guiproplist(GC_FORM));
    EXPECT_NE(std::find(props.begin(), props.end(), "FontObj"), props.end());
    EXPECT_EQ(std::find(props.begin(), props.end(), "Font"), props.end());
    EXPECT_EQ(listed(guiproplist(GC_NAMESPACE)),
              (std::vector<std::string>{"Type", "ChildList", "EventList", "PropList"}));
    for (int c = 0; c < NGUICLASSES; c++) {
        std::vector<std::string> kids = listed(guichildlist(c));
        EXPECT_EQ(std::find(kids.begin(), kids.end(), "NameSpace"), kids.end()) << c;
    }
    EXPECT_EQ(listed(guichildlist(GC_MSGBOX)), std::vector<std::string>{"Timer"});
    ProtectedLocal none;
    protpush(&none, guichildlist(GC_CLIP));
    EXPECT_EQ(pocketcount(P(none.pocket)), 0u);
    protdrop(&none);
}

// ---- the object table ----------------------------------------------------------------------------

class GuiNumbers : public GuiTableWs {
protected:
    // A new MsgBox object under the Root, numbered, held by keep.
    static int32_t make(ProtectedLocal* keep) {
        protpush(keep);
        guiobj_new(&keep->pocket, GC_MSGBOX, GC_MSGBOX);
        return guislot_alloc(&keep->pocket);
    }
};

TEST_F(GuiNumbers, TheRootIsObjectOneOfATableOfTen) {
    EXPECT_EQ(guiobj_count(), 10u);
    uint8_t* r = guirec(1);
    EXPECT_EQ(r[RB_KIND], SK_ROOT);
    EXPECT_EQ(r[RB_CLASS], GC_FORM);
    EXPECT_EQ(recnumber(r), 1);
    EXPECT_EQ(guiparent(1), 1);
    EXPECT_EQ(guins_obj(rootns()), 1);
    EXPECT_EQ(guirec_try(0), nullptr);
    EXPECT_EQ(guirec_try(2), nullptr);
    EXPECT_EQ(guirec_try(11), nullptr);
}

TEST_F(GuiNumbers, TheEleventhObjectGrowsTheVectorAndCompactionShortensItToTenNeverBelow) {
    ProtectedLocal keep[12];
    for (int i = 2; i <= 10; i++) EXPECT_EQ(make(&keep[i]), i);
    EXPECT_EQ(guiobj_count(), 10u);
    EXPECT_EQ(make(&keep[11]), 11);
    EXPECT_EQ(guiobj_count(), 20u);
    guiobj_delete(11);
    protdrop(&keep[11]);
    compact(0, -1);
    EXPECT_EQ(guiobj_count(), 10u);
    // object 10's slot emptied leaves the ten elements
    guiobj_delete(10);
    protdrop(&keep[10]);
    compact(0, -1);
    EXPECT_EQ(guiobj_count(), 10u);
    for (int i = 2; i <= 9; i++) EXPECT_EQ(guiobj_at(i), P(keep[i].pocket)) << i;
    for (int i = 9; i >= 2; i--) protdrop(&keep[i]);
    EXPECT_EQ(wscheckguarded(), 0);
}

// Every number, also 0, negative ones and those past the vector, finds by
// record the object the vector holds, or nothing.
void expect_records_as_vector(const char* after) {
    for (int32_t n = -1; UW(n) <= guiobj_count() + 2 || n < 0; n++) {
        W* o = guiobj_at(n);
        EXPECT_EQ(guirec_try(n), o ? guirec_of(o) : nullptr) << after << ", object " << n;
    }
}

// Objects are found by number through the records' addresses: these must
// follow the objects when the heap is compacted under them, the vector
// when it grows, shrinks or loses an object, and the table that root word
// holds, whichever it is.
TEST_F(GuiNumbers, RecordsAreFoundByNumberWhereverTheObjectsAndTheTableMove) {
    ProtectedLocal keep[14], gap;
    protpush(&gap);
    for (int i = 2; i <= 13; i++) {
        if (i == 5) gap.pocket = A(getarray(ET_INT32, 1, 5000));   // freed below: the objects after it move
        make(&keep[i]);
    }
    expect_records_as_vector("grown");
    W* before = guiobj_at(9);
    _relpref(&gap.pocket);
    gap.pocket = 0;
    compact(0, -1);
    EXPECT_NE(guiobj_at(9), before) << "nothing moved";
    expect_records_as_vector("compacted");
    for (int i : {12, 13, 7}) {
        guiobj_delete(i);
        _relpref(&keep[i].pocket);
        keep[i].pocket = 0;
    }
    expect_records_as_vector("deleted");
    compact(0, -1);
    EXPECT_EQ(guiobj_count(), 11u);   // object 11 stays
    guiobj_delete(11);
    _relpref(&keep[11].pocket);
    keep[11].pocket = 0;
    compact(0, -1);
    EXPECT_EQ(guiobj_count(), 10u);
    expect_records_as_vector("shortened");
    // another table in the root word: its own objects, none of the first
    ProtectedLocal held;
    protpush(&held);
    W other = A(getarray(ET_NESTED, 1, GT_ITEMS));
    held.pocket = rootarea[RW_GUITABLE];   // the reference moves
    rootarea[RW_GUITABLE] = other;
    for (int32_t n = 0; n <= 12; n++) EXPECT_EQ(guirec_try(n), nullptr) << n;
    _relpref(&rootarea[RW_GUITABLE]);
    rootarea[RW_GUITABLE] = held.pocket;
    held.pocket = 0;
    protdrop(&held);
    expect_records_as_vector("the table back");
    for (int i = 13; i >= 2; i--) protdrop(&keep[i]);
    protdrop(&gap);
    gui_resettable();
    expect_records_as_vector("a new table");
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(GuiNumbers, NumbersAreGivenFromTheLastOneOnBeforeFreedOnesAreUsedAgain) {
    ProtectedLocal keep[14];
    for (int i = 2; i <= 12; i++) EXPECT_EQ(make(&keep[i]), i);
    guiobj_delete(5);
    EXPECT_EQ(guirec_try(5), nullptr);
    // the first empty element from the hint on
    EXPECT_EQ(make(&keep[13]), 13);
    // and the freed one only when the elements up to the end are taken
    ProtectedLocal more[8];
    for (int i = 0; i < 7; i++) EXPECT_EQ(make(&more[i]), 14 + i);
    EXPECT_EQ(make(&more[7]), 5);
    for (int i = 7; i >= 0; i--) protdrop(&more[i]);
    for (int i = 13; i >= 2; i--) protdrop(&keep[i]);
}

TEST_F(GuiNumbers, ChildrenJoinTheirParentsListAtTheirPositionAndLeaveIt) {
    ProtectedLocal keep[5];
    for (int i = 2; i <= 4; i++) {
        make(&keep[i]);
        W* o = P(keep[i].pocket);
        o[GO_PARENT] = si_ref(A(guiobj_at(1)));
    }
    guichild_insert(P(keep[2].pocket), INT32_MAX);   // appended
    guichild_insert(P(keep[3].pocket), 0);           // first
    guichild_insert(P(keep[4].pocket), 1);           // between
    auto order = [&] {
        std::vector<int32_t> r;
        for (W c = guiobj_at(1)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) r.push_back(recnumber(guirec_of(P(c))));
        return r;
    };
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 4, 2}));
    EXPECT_EQ(P(keep[2].pocket)[GO_PREV], keep[4].pocket);
    EXPECT_EQ(guiobj_ownrefs(P(keep[4].pocket)), 3u);   // the vector, the list, the next's back link
    guiunlink(P(keep[4].pocket));
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(P(keep[2].pocket)[GO_PREV], keep[3].pocket);
    EXPECT_EQ(guiparent(4), 1);   // the parent link stays
    guiobj_delete(3);
    EXPECT_EQ(order(), (std::vector<int32_t>{2}));
    for (int i = 4; i >= 2; i--) protdrop(&keep[i]);
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace

// ---- coordinates ---------------------------------------------------------------------------------

namespace {

constexpr CoordRanges percent{0, 100, 0, 100};

class GuiCoords : public testing::Test {
protected:
    CoordScale saved = coordscale;
    void TearDown() override { coordscale = saved; }
};

TEST_F(GuiCoords, APropFormIsPlacedInPercentOfTheScreen) {
    PixRect screen{0, 0, 1000, 800}, r;
    ASSERT_TRUE(rect_frompos(&r, PosnSize{20, 10, 50, 25}, CO_PROP, screen, percent));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 700);
    EXPECT_EQ(r.bottom, 280);
    // the far edge is the rounded sum, not the sum of the rounded parts
    ASSERT_TRUE(rect_frompos(&r, PosnSize{33.3f, 0, 33.3f, 0}, CO_PROP, PixRect{0, 0, 100, 100}, percent));
    EXPECT_EQ(r.left, 33);
    EXPECT_EQ(r.right, 67);
}

TEST_F(GuiCoords, UserUnitsFollowTheRangesOfTheReference) {
    EXPECT_DOUBLE_EQ(coord_convert(CO_PROP, CO_USER, 50, 400, 10, 20, false), 15);
    EXPECT_DOUBLE_EQ(coord_convert(CO_PROP, CO_USER, 50, 400, 10, 20, true), 5);
    EXPECT_DOUBLE_EQ(coord_convert(CO_USER, CO_PROP, 15, 400, 10, 20, false), 50);
    EXPECT_DOUBLE_EQ(coord_convert(CO_USER, CO_REAL, 15, 400, 10, 20, false), 200);
    EXPECT_DOUBLE_EQ(coord_convert(CO_REAL, CO_USER, 200, 400, 10, 20, false), 15);
    PixRect r;
    ASSERT_TRUE(rect_frompos(&r, PosnSize{15, 0, 2.5f, 50}, CO_USER, PixRect{0, 0, 400, 200},
                             CoordRanges{10, 20, 0, 100}));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 100);
}

TEST_F(GuiCoords, ScaledPixelsFollowTheScaleOnlyWhileItIsOn) {
    coordscale = CoordScale{1, 125};
    PixRect r, ref{0, 0, 1000, 800};
    ASSERT_TRUE(rect_frompos(&r, PosnSize{100, 0, 100, 0}, CO_SCALED, ref, percent));
    EXPECT_EQ(r.left, 125);
    EXPECT_EQ(r.right, 250);
    PosnSize back{0, 0, 0, 0};
    rect_topos(&back, r, CO_SCALED, ref, percent);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.w, 100);
    EXPECT_DOUBLE_EQ(coord_convert(CO_SCALED, CO_REAL, 100, 0, 0, 0, true), 125);
    coordscale = CoordScale{0, 125};
    EXPECT_DOUBLE_EQ(coord_convert(CO_SCALED, CO_REAL, 100, 0, 0, 0, true), 100);
    ASSERT_TRUE(rect_frompos(&r, PosnSize{100, 0, 100, 0}, CO_SCALED, ref, percent));
    EXPECT_EQ(r.left, 100);
}

TEST_F(GuiCoords, AnEmptyReferenceOrRangeLeavesTheStoredNumbers) {
    PosnSize ps{12.5f, 40, 30, 20};
    rect_topos(&ps, PixRect{5, 10, 25, 30}, CO_PROP, PixRect{0, 0, 0, 100}, percent);
    EXPECT_EQ(ps.x, 12.5f);   // width 0: x and width stay
    EXPECT_EQ(ps.w, 30);
    EXPECT_EQ(ps.y, 10);      // the height converts
    EXPECT_EQ(ps.h, 20);
    rect_topos(&ps, PixRect{5, 10, 25, 30}, CO_USER, PixRect{0, 0, 0, 0}, CoordRanges{0, 10, 0, 10});
    EXPECT_EQ(ps.x, 12.5f);
    PixRect r{1, 2, 3, 4};
    EXPECT_FALSE(rect_frompos(&r, ps, CO_USER, PixRect{0, 0, 100, 100}, CoordRanges{5, 5, 0, 1}));
    EXPECT_EQ(r.left, 1);
    EXPECT_FALSE(rect_frompos(&r, ps, CO_CELL, PixRect{0, 0, 100, 100}, percent));
    EXPECT_DOUBLE_EQ(coord_convert(CO_REAL, CO_PROP, 7, 0, 0, 0, false), 7);
    EXPECT_DOUBLE_EQ(coord_convert(CO_PROP, CO_USER, 7, 0, 3, 3, false), 7);
}

TEST_F(GuiCoords, RoundingIsHalfAwayFromZeroAndNeverOverflows) {
    EXPECT_EQ(coord_round(2.5), 3);
    EXPECT_EQ(coord_round(-2.5), -3);
    EXPECT_EQ(coord_round(2.49), 2);
    EXPECT_EQ(coord_round(1e300), INT32_MAX);
    EXPECT_EQ(coord_round(-1e300), INT32_MIN);
    EXPECT_EQ(coord_round(std::nan("")), 0);
    EXPECT_EQ(coord_muldiv(125, 100, 125), 100);
    EXPECT_EQ(coord_muldiv(3, 1, 2), 2);
    EXPECT_EQ(coord_muldiv(-3, 1, 2), -2);
    EXPECT_EQ(coord_muldiv(1, 1, 0), -1);
    EXPECT_EQ(coord_muldiv(INT32_MAX, 4, 2), -1);
}

}  // namespace

// ---- the registry of ActiveX class objects ----------------------------------------------------------

namespace {

class GuiRegistry : public GuiNumbers {
protected:
    // A new object of a storage kind and class, numbered, held by keep.
    static int32_t object(ProtectedLocal* keep, int kind, int cls) {
        protpush(keep);
        guiobj_new(&keep->pocket, kind, cls);
        return guislot_alloc(&keep->pocket);
    }
    static UW slots() { return pocketcount(P(static_cast<W*>(pdata(guitable()))[GT_OCXCLASSES])); }
};

TEST_F(GuiRegistry, TheVectorGrowsByTenFromFifteenToAtMost255) {
    static ProtectedLocal keep[257];
    for (int i = 1; i <= 15; i++) EXPECT_EQ(guireg_add(object(&keep[i], GC_OCXCLASS, GC_OCXCLASS)), i);
    EXPECT_EQ(slots(), 15u);
    EXPECT_EQ(guireg_add(object(&keep[16], GC_OCXCLASS, GC_OCXCLASS)), 16);
    EXPECT_EQ(slots(), 25u);
    for (int i = 17; i <= 255; i++) ASSERT_EQ(guireg_add(object(&keep[i], GC_OCXCLASS, GC_OCXCLASS)), i);
    EXPECT_EQ(slots(), 255u);
    EXPECT_EQ(guireg_add(object(&keep[256], GC_OCXCLASS, GC_OCXCLASS)), 0);
    // registering again finds the slot it has
    EXPECT_EQ(guireg_add(recnumber(guirec_of(P(keep[7].pocket)))), 7);
    EXPECT_EQ(ocx_classof(7), recnumber(guirec_of(P(keep[7].pocket))));
    EXPECT_EQ(ocx_classof(0), 0);
    EXPECT_EQ(ocx_classof(256), 0);
    for (int i = 256; i >= 1; i--) protdrop(&keep[i]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(GuiRegistry, OnlyClassObjectsAndTheirControlsHaveAClass) {
    ProtectedLocal k[4];
    int32_t cls = object(&k[0], GC_OCXCLASS, GC_OCXCLASS);
    int slot = guireg_add(cls);
    int32_t ctl = object(&k[1], GC_OCXCONTROL, 7);
    guirec(ctl)[RB_OCXCLASSSLOT] = uint8_t(slot);
    int32_t form = object(&k[2], SK_WINDOW, GC_FORM);
    EXPECT_EQ(guirec(ctl)[RB_CLASS], GC_OCXCONTROL);   // whatever class it was given
    EXPECT_EQ(ocx_classof_any(cls), cls);
    EXPECT_EQ(ocx_classof_any(ctl), cls);
    EXPECT_EQ(ocx_classof_any(form), 0);
    EXPECT_EQ(ocx_classof_any(999), 0);
    // by namespace: the class object gives its slot and the controls' class code
    protpush(&k[3], A(nsnew()));
    gui_bindns(P(k[3].pocket), guiobj_at(cls));
    int code = -1;
    EXPECT_EQ(guireg_find(&k[3].pocket, &code), slot);
    EXPECT_EQ(code, GC_OCXCONTROL);
    // by name: a control names no class object
    ProtectedLocal named, name;
    protpush(&named, A(nsnew(find_symbol(u"C", 1, ET_WCHAR16, sym_insert, nullptr))));
    protpush(&name, A(mkstr8("C", 1)));
    gui_bindns(P(named.pocket), guiobj_at(cls));
    EXPECT_EQ(guireg_find(&name.pocket, &code), slot);
    gui_bindns(P(named.pocket), guiobj_at(ctl));
    code = -1;
    EXPECT_EQ(guireg_find(&name.pocket, &code), 0);
    EXPECT_EQ(code, 0);
    _relpref(&name.pocket);
    name.pocket = A(mkstr8("Nothing", 7));
    EXPECT_EQ(guireg_find(&name.pocket, &code), 0);
    protdrop(&name);
    protdrop(&named);
    for (int i = 3; i >= 0; i--) protdrop(&k[i]);
}

}  // namespace

// ---- re-creation after a load ----------------------------------------------------------------------

namespace {

class GuiRebuild : public GuiRegistry {
protected:
    void SetUp() override {
        GuiRegistry::SetUp();
        guicreate_init();
        dialogs.on();
    }
    void TearDown() override {
        dialogs.off();
        GuiRegistry::TearDown();
    }
    DialogStandIn dialogs;
    // An object of class cls under parent, bound to a new namespace named
    // name in the parent's namespace; the table and the tree hold it.
    static int32_t placed(int cls, int32_t parent, const char16_t* name) {
        nssetcur(gui_nsvalue(guiobj_at(parent)[GO_NS]));
        ProtectedLocal ns, o;
        UW len = std::char_traits<char16_t>::length(name);
        protpush(&ns, A(nsnew(find_symbol(name, len, ET_WCHAR16, sym_insert, nullptr))));
        nssetcur(rootns());
        int32_t n = object(&o, gui_classkind(cls), cls);
        W* p = P(o.pocket);
        p[GO_PARENT] = si_ref(A(guiobj_at(parent)));
        guichild_insert(p, INT64_MAX);
        gui_bindns(P(ns.pocket), p);
        protdrop(&o);
        protdrop(&ns);
        return n;
    }
    static W* nsof(int32_t n) { return gui_nsvalue(guiobj_at(n)[GO_NS]); }
};

TEST_F(GuiRebuild, ObjectsThatCannotBeMadeAreDeletedAndReportedNewestFirstTheirNamespacesStaying) {
    int32_t f = placed(GC_FORM, 1, u"F");
    int32_t n = placed(GC_NAMESPACE, 1, u"N");
    int32_t a = placed(GC_FORM, n, u"A");
    int32_t b = placed(GC_FORM, n, u"B");
    int32_t m = placed(GC_MSGBOX, n, u"M");
    int32_t btn = placed(GC_BUTTON, n, u"Btn");
    ProtectedLocal fns;
    protpush(&fns, si_ref(A(nsof(f))));
    testing::internal::CaptureStderr();
    gui_rebuildall();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "#.N.Btn (Button). Unsupported object type\n"
              "#.N.B (Form). Could not rebuild object\n"
              "#.N.A (Form). Could not rebuild object\n"
              "#.F (Form). Could not rebuild object\n");
    for (int32_t gone : {f, a, b, btn}) EXPECT_EQ(guirec_try(gone), nullptr) << gone;
    EXPECT_EQ(guins_obj(P(fns.pocket)), 0);
    // what could be made stays, after the children that failed before it
    EXPECT_EQ(guiparent(m), n);
    EXPECT_EQ(guirec(m)[RB_CLASS], GC_MSGBOX);
    EXPECT_EQ(guiparent(n), 1);
    EXPECT_EQ(rebuild_notes(), nullptr);
    protdrop(&fns);
    EXPECT_EQ(wscheckguarded(), 0);
}

// The window side's report takes the notes as one text, each type at
// column 48, CR LF between the lines, and nothing goes to the Status window.
std::u16string reported;
int reportcalls;
int keepreport(const char16_t* text) {
    reported = text;
    reportcalls++;
    return 2;
}

TEST_F(GuiRebuild, AWindowSideReportTakesTheNotesAsOneAlignedText) {
    placed(GC_FORM, 1, u"F");
    int32_t n = placed(GC_NAMESPACE, 1, u"N");
    placed(GC_BUTTON, n, u"Btn");
    rebuilderr_hook = keepreport;
    reportcalls = 0;
    testing::internal::CaptureStderr();
    gui_rebuildall();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // nothing to report: no report
    gui_rebuildall();
    rebuilderr_hook = nullptr;
    EXPECT_EQ(reportcalls, 1);
    EXPECT_EQ(reported, u"#.N.Btn" + std::u16string(41, u' ') + u" (Button). Unsupported object type\r\n" u"#.F" +
                            std::u16string(45, u' ') + u" (Form). Could not rebuild object");
    EXPECT_EQ(rebuild_notes(), nullptr);
}

// Objects made again after a load show together once the load has run: a
// settle while they are made shows none of them.
std::vector<int32_t> rebuiltshown;
bool rebuiltheld;
void rebuildqueued(GuiCreateResult* r, int32_t n, int) {
    rebuiltheld = gui_settleheld();
    gui_queuesettle(n);
    gui_settle(0);
    *r = gui_created(n);
}

TEST_F(GuiRebuild, TheSettleIsHeldWhileTheObjectsAreMadeAgain) {
    int32_t m = placed(GC_MSGBOX, 1, u"M");
    GuiServices saved = guisvc;
    guisvc.create[GC_MSGBOX] = rebuildqueued;
    guisvc.syncvisible = [](int32_t n) { rebuiltshown.push_back(n); };
    gui_rebuildall();
    EXPECT_TRUE(rebuiltheld);
    EXPECT_TRUE(rebuiltshown.empty());
    EXPECT_FALSE(gui_settleheld());
    gui_settle(0);
    EXPECT_EQ(rebuiltshown, (std::vector<int32_t>{m}));
    guisvc = saved;
}

// A loaded object whose record holds a number that is not its own (one
// that names nothing, or another object) is no object: the walks over the
// tree pass it over, and the others are made again.
TEST_F(GuiRebuild, AnObjectWhoseNumberIsStaleIsPassedOverAndTheOthersMade) {
    const std::pair<int32_t, const char16_t*> cases[] = {{99, u"N1"}, {0, u"N2"}, {-1, u"N3"}, {2, u"N4"}};
    for (auto [stale, name] : cases) {
        int32_t n = placed(GC_NAMESPACE, 1, name);
        int32_t a = placed(GC_MSGBOX, n, u"A");
        int32_t b = placed(GC_MSGBOX, n, u"B");
        int32_t c = placed(GC_MSGBOX, n, u"C");
        ProtectedLocal bobj;
        protpush(&bobj, si_ref(A(guiobj_at(b))));
        recset<int32_t>(guirec(b), RB_NUMBER, stale);
        std::vector<int32_t> seen;
        guichild_find(n, [](int32_t k, void* v) { return static_cast<std::vector<int32_t>*>(v)->push_back(k), 0; },
                      &seen);
        EXPECT_EQ(seen, (std::vector<int32_t>{a, c})) << stale;
        gui_rebuildall();
        EXPECT_EQ(rebuild_notes(), nullptr);
        EXPECT_EQ(guirec_try(b), nullptr) << stale;
        for (int32_t k : {a, c}) EXPECT_EQ(guiparent(k), n) << stale;
        guiobj_delete(n);
        for (int32_t k : {n, a, c}) EXPECT_EQ(guirec_try(k), nullptr) << stale;
        guiunlink(P(bobj.pocket));
        protdrop(&bobj);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

struct LineCase {
    const char16_t* name;
    bool aligned;
    const char16_t* line;
};

class RebuildLines : public testing::TestWithParam<LineCase> {};

TEST_P(RebuildLines, ANoteIsOneLineOfNameTypeAndReason) {
    const LineCase& c = GetParam();
    char16_t name[64], type[] = u"Form";
    std::char_traits<char16_t>::copy(name, c.name, std::char_traits<char16_t>::length(c.name) + 1);
    RebuildNote note{nullptr, name, "Could not rebuild object", type};
    char16_t buf[1024];
    size_t n = rebuild_line(&note, buf, 1024, c.aligned);
    EXPECT_EQ(std::u16string(buf, n), std::u16string(c.line));
    // texts that could not be had read as empty
    RebuildNote bare{nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(std::u16string(buf, rebuild_line(&bare, buf, 1024, false)), u" (). ");
}

INSTANTIATE_TEST_SUITE_P(
    Names, RebuildLines,
    testing::Values(
        LineCase{u"#.F", false, u"#.F (Form). Could not rebuild object"},
        LineCase{u"#.F", true, u"#.F                                              (Form). Could not rebuild object"},
        // 48 characters are written whole, 49 keep their first 45 and "..."
        LineCase{u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrst", false,
                 u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrst (Form). Could not rebuild object"},
        LineCase{u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu", false,
                 u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopq... (Form). Could not rebuild object"},
        LineCase{u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu", true,
                 u"#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopq... (Form). Could not rebuild object"}));

}  // namespace

// ---- the program's base name ----------------------------------------------------------------------

namespace {

struct BaseCase {
    std::string path, base;
};

class BaseNames : public testing::TestWithParam<BaseCase> {};

TEST_P(BaseNames, TheFoldersAndTheLastExtensionGo) {
    const BaseCase& c = GetParam();
    size_t s, n;
    basename_of(c.path.data(), c.path.size(), &s, &n);
    EXPECT_EQ(c.path.substr(s, n), c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BaseNames,
    testing::Values(BaseCase{"/usr/bin/my.prog.exe", "my.prog"}, BaseCase{"/home/u/.profile", ".profile"},
                    BaseCase{"C:\\Apps\\quorel.exe", "quorel"}, BaseCase{"C:quorel.exe", "quorel"},
                    BaseCase{"quorel", "quorel"}, BaseCase{"/opt/x.d/prog", "prog"}, BaseCase{"/a/.x.y", ".x"},
                    BaseCase{"/" + std::string(600, 'd') + "/long.name.bin", "long.name"}));

TEST(ProgramName, ThePathIsHadWhateverTheFirstBufferAndTheNameFromItOnce) {
    char* whole = exepath_alloc(4096);
    char* grown = exepath_alloc(4);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(std::strlen(grown), 4u);
    EXPECT_STREQ(grown, whole);
    std::free(whole);
    std::free(grown);
    EXPECT_STREQ(modulebasename(), "quorel_unit");
    EXPECT_EQ(modulebasename(), modulebasename());
}

}  // namespace

// ---- the side a bar keeps to ----------------------------------------------------------------------

namespace {

struct AttachCase {
    int cls, align;
    std::vector<int> attach;   // top, left, bottom, right; empty: the class takes none
};

class AttachFromAlign : public testing::TestWithParam<AttachCase> {};

TEST_P(AttachFromAlign, ABarKeepsToItsSideAndATabBtnToItsTabBars) {
    const AttachCase& c = GetParam();
    uint8_t out[4] = {7, 7, 7, 7};
    bool takes = attach_fromalign(out, c.align, c.cls);
    EXPECT_EQ(takes, !c.attach.empty());
    std::vector<int> got;
    for (uint8_t b : out) got.push_back(int8_t(b));
    EXPECT_EQ(got, takes ? c.attach : (std::vector<int>{7, 7, 7, 7}));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, AttachFromAlign,
    testing::Values(AttachCase{GC_TOOLBAR, 1, {-1, -1, -1, 1}}, AttachCase{GC_SCROLL, 1, {-1, 0, -1, 0}},
                    AttachCase{GC_STATUSBAR, 4, {1, -1, 1, 1}}, AttachCase{GC_TOOLBAR, 2, {-1, -1, 1, -1}},
                    AttachCase{GC_TOOLBAR, 3, {-1, 1, 1, 1}}, AttachCase{GC_STATUSFIELD, 7, {-1, -1, -1, -1}},
                    AttachCase{GC_TOOLBAR, 0, {0, 0, 0, 0}},
                    // a TabBtn by its own Align, which mirrors its TabBar's side
                    AttachCase{GC_TABBTN, 1, {1, -1, 1, -1}}, AttachCase{GC_TABBTN, 4, {-1, -1, -1, -1}},
                    AttachCase{GC_TABBTN, 3, {-1, -1, -1, -1}}, AttachCase{GC_TABBTN, 2, {-1, 1, -1, 1}},
                    AttachCase{GC_TABBTN, 0, {0, 0, 0, 0}}, AttachCase{GC_FORM, 1, {}},
                    AttachCase{GC_BUTTON, 4, {}}));

TEST_F(GuiRegistry, ATabBtnFacesItsTabBarsSideAndIsAttachedToIt) {
    ProtectedLocal k;
    int32_t bar = object(&k, gui_classkind(GC_TABBAR), GC_TABBAR);
    struct {
        int side, align;
        std::vector<int> attach;
    } rows[] = {{4, 1, {1, -1, 1, -1}}, {1, 4, {-1, -1, -1, -1}}, {3, 2, {-1, 1, -1, 1}}, {0, 0, {0, 0, 0, 0}}};
    for (const auto& r : rows) {
        guirec(bar)[RB_ALIGN] = uint8_t(r.side);
        propstage.parent = bar;
        propstage_reset(GC_TABBTN, gui_classkind(GC_TABBTN));
        EXPECT_EQ(propstage.align, r.align) << r.side;
        ASSERT_TRUE(attach_fromalign(propstage.attach, propstage.align, GC_TABBTN));
        std::vector<int> got;
        for (uint8_t b : propstage.attach) got.push_back(int8_t(b));
        EXPECT_EQ(got, r.attach) << r.side;
    }
    // a TabBar keeps to the top, a StatusBar to the bottom
    propstage.parent = 1;
    propstage_reset(GC_TABBAR, gui_classkind(GC_TABBAR));
    EXPECT_EQ(propstage.align, 1);
    propstage_reset(GC_STATUSBAR, gui_classkind(GC_STATUSBAR));
    EXPECT_EQ(propstage.align, 4);
    protdrop(&k);
}

}  // namespace

// ---- the table's shape, as a load checks it -------------------------------------------------------

namespace {

TEST_F(GuiNumbers, OnlyAVectorOfSixWithAVectorOfObjectsPassesForTheTable) {
    EXPECT_TRUE(guitable_wellformed());
    ProtectedLocal keep;
    protpush(&keep, rootarea[RW_GUITABLE]);
    rootarea[RW_GUITABLE] = 0;   // the reference is the local's while other tables stand in
    auto with = [](W* table) {
        rootarea[RW_GUITABLE] = A(table);
        bool ok = guitable_wellformed();
        _relpref(&rootarea[RW_GUITABLE]);
        return ok;
    };
    // a matrix, a vector of five, a table whose object vector is a matrix or simple
    EXPECT_FALSE(with(getmatrix(ET_NESTED, 2, 3)));
    EXPECT_FALSE(with(getarray(ET_NESTED, 1, 5)));
    for (int k = 0; k < 2; k++) {
        rootarea[RW_GUITABLE] = A(getarray(ET_NESTED, 1, GT_ITEMS));   // held while the objects are made
        W objects = A(k ? getarray(ET_INT32, 1, 10) : getmatrix(ET_NESTED, 2, 5));
        static_cast<W*>(pdata(P(rootarea[RW_GUITABLE])))[GT_OBJECTS] = objects;
        EXPECT_FALSE(guitable_wellformed()) << k;
        _relpref(&rootarea[RW_GUITABLE]);
    }
    W* t = getarray(ET_NESTED, 1, GT_ITEMS);
    EXPECT_TRUE(with(t));   // no object vector yet
    rootarea[RW_GUITABLE] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    EXPECT_TRUE(guitable_wellformed());
    EXPECT_EQ(guirec(1)[RB_KIND], SK_ROOT);
}

}  // namespace

// ---- record values of older versions ---------------------------------------------------------------

namespace {

struct FixCase {
    const char* what;
    int kind, cls;
    std::vector<std::pair<int, int32_t>> before;   // 32-bit words set at byte offsets
    std::vector<std::pair<int, int64_t>> after;    // 64-bit values read back (at offsets)
    std::vector<std::pair<int, int32_t>> after32;  // 32-bit values read back
};

class RecordFixes : public FreshWs, public testing::WithParamInterface<FixCase> {};

TEST_P(RecordFixes, OutOfRangeValuesOfOlderVersionsArePutRight) {
    const FixCase& c = GetParam();
    ProtectedLocal k;
    protpush(&k);
    guiobj_new(&k.pocket, c.kind, c.cls);
    uint8_t* r = guirec_of(P(k.pocket));
    for (auto [at, v] : c.before) recset<int32_t>(r, at, v);
    fixrecordvalues(P(k.pocket));
    r = guirec_of(P(k.pocket));
    for (auto [at, v] : c.after) EXPECT_EQ(recget<int64_t>(r, at), v) << c.what << " at " << at;
    for (auto [at, v] : c.after32) EXPECT_EQ(recget<int32_t>(r, at), v) << c.what << " at " << at;
    protdrop(&k);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordFixes,
    testing::Values(
        FixCase{"heavy font", 16, GC_FONT, {{19, 5000}, {35, 0xFF}, {11, 77}, {27, 3}, {31, 9}},
                {{19, 400}, {11, 0}}, {{35, 0xF0}, {27, 16}, {31, 1}}},
        FixCase{"font at the limit", 16, GC_FONT, {{19, 1000}, {35, 0xFF}, {11, 77}, {27, 3}, {31, 9}},
                {{19, 1000}, {11, 77}}, {{35, 0xFF}, {27, 3}, {31, 9}}},
        // flag bytes: 3 to 127 become 0, 0 to 2 and 128 to 255 stay
        FixCase{"window flags", SK_WINDOW, GC_FORM, {{58, 5}, {62, 200}}, {}, {{58, 0}, {62, 200}}},
        FixCase{"window flags kept", SK_WINDOW, GC_FORM, {{58, 2}, {62, 127}}, {}, {{58, 2}, {62, 0}}},
        FixCase{"edit field type", SK_WINDOW, GC_EDIT, {{70, 12}, {74, 5}, {78, 6}, {82, 7}}, {},
                {{70, 0}, {74, 0}, {78, 0}, {82, 1}}},
        FixCase{"label field type", SK_WINDOW, GC_LABEL, {{70, 10}, {82, 7}}, {}, {{70, 0}, {82, 1}}},
        FixCase{"edit field type kept", SK_WINDOW, GC_EDIT, {{70, 9}, {82, 7}}, {}, {{70, 9}, {82, 7}}},
        FixCase{"button not an edit", SK_WINDOW, GC_BUTTON, {{70, 12}, {82, 7}}, {}, {{70, 12}, {82, 7}}}));

}  // namespace

// ---- how an event of an Event list is reported -----------------------------------------------------

namespace {

// An event specification: an event named or numbered (name null), or two
// such events (second when number2 is not -1), and a callback.
struct Spec {
    const char* name;
    int number;
    const char* name2 = nullptr;
    int number2 = -1;
};

W eventitem(const char* name, int number) { return name ? A(mkstr8(name, std::strlen(name))) : A(mkint(number)); }

struct IdentCase {
    std::vector<Spec> list;
    int event;
    std::string shown;   // a name, or the number as digits
};

class EventIdent : public GuiNumbers, public testing::WithParamInterface<IdentCase> {};

TEST_P(EventIdent, ANamedEntryGivesItsNameAndAnyOtherTheNumber) {
    const IdentCase& c = GetParam();
    propstage.parent = 1;
    propstage_reset(GC_MSGBOX, GC_MSGBOX);
    for (const Spec& s : c.list) {
        ProtectedLocal spec;
        protpush(&spec, itemvector(2, [&](UW i) {
                     if (i) return A(mkstr8("cb", 2));
                     if (s.number2 < 0) return eventitem(s.name, s.number);
                     return itemvector(2, [&](UW k) { return k ? eventitem(s.name2, s.number2) : eventitem(s.name, s.number); });
                 }));
        evprop_set(0, &spec.pocket);
        protdrop(&spec);
    }
    ProtectedLocal shown;
    protpush(&shown, evident(static_cast<W*>(pdata(guitable()))[GT_EVSTAGE], c.event));
    W* v = P(shown.pocket);
    std::string got = prank(v) == 1 ? listed(itemvector(1, [&](UW) { return si_ref(shown.pocket); }))[0]
                                    : std::to_string(val_int(v));
    EXPECT_EQ(got, c.shown);
    protdrop(&shown);
    evstage_clear();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EventIdent,
    testing::Values(
        // an All entry named with "on" names every event so
        IdentCase{{{"onAll", 0}}, 61, "onMsgBtn1"}, IdentCase{{{"onAll", 0}}, 0, "onAll"},
        IdentCase{{{"All", 0}, {nullptr, 62}}, 61, "MsgBtn1"}, IdentCase{{{"All", 0}, {nullptr, 62}}, 62, "62"},
        IdentCase{{{"MsgBtn1", 0}}, 61, "MsgBtn1"}, IdentCase{{{"onMsgBtn1", 0}}, 61, "onMsgBtn1"},
        // without an entry of its own, and no All entry at the head: by number
        IdentCase{{{"MsgBtn1", 0}}, 62, "62"}, IdentCase{{{nullptr, 61}}, 61, "61"},
        IdentCase{{{nullptr, 0}}, 63, "63"}, IdentCase{{}, 61, "61"},
        // one specification of several events: a name among them names them
        // all, and "on" on one puts it on all
        IdentCase{{{"onMsgBtn1", 0, "MsgBtn2", 0}}, 62, "onMsgBtn2"},
        IdentCase{{{"MsgBtn1", 0, "onMsgBtn2", 0}}, 61, "onMsgBtn1"},
        IdentCase{{{"62", 0, "MsgBtn1", 0}}, 62, "MsgBtn2"}, IdentCase{{{"61", 0, "62", 0}}, 62, "62"},
        IdentCase{{{nullptr, 61, nullptr, 62}}, 62, "62"}));

// Which messages of a property's check stand as the error of ⎕WC and ⎕WS,
// and which give way to the position of the property in the right argument.
TEST(GuiPropMessages, OwnMessagesThatNameTheFaultStand) {
    dmx_buildindex();
    struct Case {
        int32_t msgno;
        bool stands;
        const char* why;
    };
    const Case cases[] = {
        {94, true, "Font specifier must be a character scalar or vector or an object reference"},
        {95, true, "RTFText must be a vector of 8 bit characters"},
        {101, true, "This property cannot be set on this type of object"},
        {104, true, "The object could not be created"},
        {92, false, "%ls%ls: made from the check's values"},
        {93, false, "the position message itself"},
        {97, false, "Invalid property name: %ls"},
        {98, false, "Invalid argument passed at position %i"},
        {96, false, "%QDQ can only process objects created on the same thread"},
        {53, false, "File name is too long: a general message"},
        {111, false, "Value out of range: a general message"},
        {0, false, "no message"},
        {-1, false, "no such message"},
        {DMXMESSAGES + 1, false, "beyond the catalogue"},
    };
    for (const Case& c : cases) EXPECT_EQ(guiprop_messagestands(c.msgno), c.stands) << c.msgno << " " << c.why;
}

}  // namespace

namespace {

// Children that only the object vector and the tree links hold leave the
// table when the heap is collected; the child list of a parent that stays
// must then pass over them, else the next insertion walks into freed
// memory (as building thousands of children without namespaces did).
// Appends, insertions and removals in any order leave the child list in
// order, each back link the child before: the end of the list is found
// again after every kind of change.
TEST_F(GuiNumbers, ChildListKeepsItsOrderThroughAppendsInsertionsAndRemovals) {
    ProtectedLocal form;
    make(&form);
    P(form.pocket)[GO_PARENT] = si_ref(A(guiobj_at(1)));
    guichild_insert(P(form.pocket), INT64_MAX);
    ProtectedLocal kids[8];
    int32_t num[8];
    auto add = [&](int i, int64_t position) {
        num[i] = make(&kids[i]);
        P(kids[i].pocket)[GO_PARENT] = si_ref(form.pocket);
        guichild_insert(P(kids[i].pocket), position);
    };
    auto order = [&] {
        std::vector<int32_t> r;
        W prev = 0;
        for (W c = P(form.pocket)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
            EXPECT_EQ(P(c)[GO_PREV], prev);
            prev = c;
            r.push_back(recnumber(guirec_of(P(c))));
        }
        return r;
    };
    add(0, INT64_MAX);
    add(1, INT64_MAX);
    add(2, 0);   // first
    add(3, INT64_MAX);
    EXPECT_EQ(order(), (std::vector<int32_t>{num[2], num[0], num[1], num[3]}));
    add(4, 2);   // in the middle
    add(5, 5);   // just past the end
    EXPECT_EQ(order(), (std::vector<int32_t>{num[2], num[0], num[4], num[1], num[3], num[5]}));
    guiunlink(P(kids[5].pocket));   // the last goes
    add(6, INT64_MAX);
    EXPECT_EQ(order(), (std::vector<int32_t>{num[2], num[0], num[4], num[1], num[3], num[6]}));
    // the last child dies in a collection: the list passes over it
    protdrop(&kids[6]);
    compact(0, -1);
    gui_deletecondemned();
    add(7, INT64_MAX);
    EXPECT_EQ(order(), (std::vector<int32_t>{num[2], num[0], num[4], num[1], num[3], num[7]}));
    protdrop(&kids[7]);
    for (int i = 5; i >= 0; i--) protdrop(&kids[i]);
    protdrop(&form);
}

std::vector<int32_t> livegone;

// An object that nobody holds any more (its namespace went without deleting
// it) is deleted by the collection that finds it: its live part destroyed
// once, its number free.  One that is held keeps its event list.
TEST_F(GuiNumbers, ACollectionDeletesAnObjectNobodyHoldsOnce) {
    livegone.clear();
    guisvc.destroy = [](int32_t n) { livegone.push_back(n); };
    ProtectedLocal held, loose;
    int32_t h = make(&held);
    int32_t l = make(&loose);
    for (ProtectedLocal* p : {&held, &loose}) {
        if (isref(P(p->pocket)[GO_EVENTS])) _relpref(&P(p->pocket)[GO_EVENTS]);
        P(p->pocket)[GO_EVENTS] = A(mkstr8("onSelect", 8));
        P(p->pocket)[GO_PARENT] = si_ref(A(guiobj_at(1)));
        guichild_insert(P(p->pocket), INT64_MAX);
    }
    protdrop(&loose);
    compact(0, -1);
    EXPECT_TRUE(livegone.empty()) << "never inside the collection";
    EXPECT_NE(guiobj_at(l), nullptr);
    gui_deletecondemned();
    EXPECT_EQ(livegone, std::vector<int32_t>{l});
    EXPECT_EQ(guiobj_at(l), nullptr);
    ASSERT_NE(guiobj_at(h), nullptr);
    W ev = guiobj_at(h)[GO_EVENTS];
    ASSERT_TRUE(isref(ev));
    EXPECT_EQ(std::string(static_cast<const char*>(pdata(P(ev))), 8), "onSelect");
    EXPECT_EQ(guilink_number(guiobj_at(1)[GO_CHILD]), h);
    compact(0, -1);
    gui_deletecondemned();
    EXPECT_EQ(livegone, std::vector<int32_t>{l});
    EXPECT_EQ(make(&loose), l) << "the number is free again";
    guisvc.destroy = nullptr;
    protdrop(&loose);
    protdrop(&held);
}

// The deletions a collection asks for wait for the safe point; one whose
// window side fails (an error out of a destroy) stops that round only, and a
// number deleted meanwhile and given to a new object keeps the new one.
TEST_F(GuiNumbers, CondemnedObjectsGoAtTheSafePointOnlyAndAFailedDeletionStopsNone) {
    livegone.clear();
    guisvc.destroy = [](int32_t n) { livegone.push_back(n); };
    ProtectedLocal a, b, c;
    int32_t na = make(&a), nb = make(&b), nc = make(&c);
    protdrop(&c);
    protdrop(&b);
    protdrop(&a);
    compact(0, -1);
    EXPECT_TRUE(livegone.empty());
    // b goes by hand and its number is made again before the safe point
    guiobj_delete(nb);
    ASSERT_EQ(livegone, std::vector<int32_t>{nb});
    ProtectedLocal more[12];
    int k = 0;
    while (k < 12 && make(&more[k]) != nb) k++;
    ASSERT_LT(k, 12) << "the number came again";
    livegone.clear();
    guisvc.destroy = [](int32_t n) {
        livegone.push_back(n);
        if (livegone.size() == 1) aplerror(ERR_DOMAIN, 0, 0, __FILE_NAME__, __LINE__);
    };
    // as in a started run, where the error's clean-ups run
    aplstarted = true;
    int r = fast_setjmp(toplevel_jmp);
    if (r == 0) gui_deletecondemned();
    aplstarted = false;
    EXPECT_NE(r, 0) << "the error left the deletions";
    ASSERT_EQ(livegone.size(), 1u);
    gui_deletecondemned();
    ASSERT_EQ(livegone.size(), 2u) << "the next safe point deletes the other";
    std::vector<int32_t> gone = livegone;
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<int32_t>{na, nc}));
    EXPECT_NE(guiobj_at(nb), nullptr) << "the new object of the number stays";
    guisvc.destroy = nullptr;
    for (int i = k; i >= 0; i--) protdrop(&more[i]);
}

TEST_F(GuiNumbers, ACollectionTakesTheChildrenNobodyHoldsOutOfTheirParentsList) {
    constexpr int NKIDS = 8500;
    ProtectedLocal form;
    int32_t f = make(&form);
    P(form.pocket)[GO_PARENT] = si_ref(A(guiobj_at(1)));
    guichild_insert(P(form.pocket), INT64_MAX);
    // every 1000th child is held, the first and the last among them
    ProtectedLocal held[NKIDS / 1000 + 2];
    std::vector<int32_t> kept;
    auto addchild = [&](ProtectedLocal* keep) {
        protpush(keep);
        guiobj_new(&keep->pocket, SK_DRAWN, 22);
        int32_t n = guislot_alloc(&keep->pocket);
        P(keep->pocket)[GO_PARENT] = si_ref(form.pocket);
        guichild_insert(P(keep->pocket), INT64_MAX);
        return n;
    };
    for (int i = 0; i < NKIDS; i++) {
        if (i % 1000 == 0 || i == NKIDS - 1) {
            kept.push_back(addchild(&held[kept.size()]));
            continue;
        }
        ProtectedLocal c;
        addchild(&c);
        protdrop(&c);
    }
    compact(0, -1);
    gui_deletecondemned();
    auto order = [&] {
        std::vector<int32_t> r;
        W prev = 0;
        for (W c = P(form.pocket)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
            EXPECT_EQ(P(c)[GO_PREV], prev) << "back link of " << recnumber(guirec_of(P(c)));
            prev = c;
            r.push_back(recnumber(guirec_of(P(c))));
        }
        return r;
    };
    EXPECT_EQ(order(), kept) << "only the held children, in their order";
    for (int32_t n : kept) EXPECT_EQ(guiparent(n), f);
    // insertion after the collection walks the mended list
    ProtectedLocal more;
    kept.push_back(addchild(&more));
    EXPECT_EQ(order(), kept);
    protdrop(&more);
    for (int k = int(std::size(held)) - 1; k >= 0; k--) protdrop(&held[k]);
    protdrop(&form);
}

}  // namespace
