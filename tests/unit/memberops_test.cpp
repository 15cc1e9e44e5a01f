// The member operations without windows: the idle check, the workspace
// guard, copying, moving and renaming objects, the target of a copy, the
// description of an object, the session space, deleting, and drag records.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/printjob.h"
#include "exec/names.h"
#include "exec/startup.h"
#include "oofixture.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "tools/findobj.h"
#include "tools/memberops.h"
#include "tools/wstree.h"

namespace {

struct Box {
    std::u16string title, text;
    bool operator==(const Box&) const = default;
};

class MemberOps : public OoFixture {
protected:
    static std::vector<Box> boxes;
    static std::vector<std::u16string> asked;
    static std::vector<int> answers;   // the confirmation's answers in turn
    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        boxes.clear(), asked.clear(), answers.clear();
        memberops_ui = {};
        memberops_ui.box = [](const char16_t* title, const char16_t* text) { boxes.push_back({title, text}); };
        memberops_ui.confirmreplace = [](const char16_t* existing, const char16_t*) {
            asked.push_back(existing);
            if (answers.empty()) return 1;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        navigate_errorbox = [](const char16_t* t) { boxes.push_back({u"Navigate Error", t}); };
    }
    void TearDown() override {
        memberops_ui = {};
        navigate_errorbox = nullptr;
        EXPECT_EQ(wsguard_depth, 0) << "every guard left";
        OoFixture::TearDown();
    }
    // The full name a namespace knows itself by.
    static std::u16string pathof(const char16_t* name) {
        W* n = nslookup16(name, UW(std::char_traits<char16_t>::length(name)));
        W* ns = n ? symspace(n) : nullptr;
        if (!ns) return u"(none)";
        char16_t b[256];
        const UW k = nspathput(ns, b + 256);
        return std::u16string(b + 256 - k, k);
    }
    void apl(const char32_t* line) { ASSERT_EQ(run(line), 0u) << "setting up"; }
    // The line is true (1): anything else is a DOMAIN ERROR from ÷.
    bool holds(const char32_t* cond) {
        std::u32string line = U"mocheck←÷";
        line += cond;
        return run(line.c_str()) == 0;
    }
};
std::vector<Box> MemberOps::boxes;
std::vector<std::u16string> MemberOps::asked;
std::vector<int> MemberOps::answers;

// ---- copying one object --------------------------------------------------------------------

TEST_F(MemberOps, ADestinationInsideTheSourceIsRefusedByItsName) {
    apl(U"a←1 2 3 ⋄ 'ns'⎕NS⍬");
    struct {
        const char* what;
        const char16_t *src, *dst;
        int answer;
        const char16_t* box;
    } cases[] = {
        {"Itself", u"#.a", u"#.a", 0, MO_SELFCOPY},
        {"Within", u"#.a", u"#.a.b", 0, MO_WITHIN},
        {"ALongerNameIsAnother", u"#.a", u"#.ab", 1, nullptr},
        {"IntoANamespace", u"#.a", u"#.ns.a", 1, nullptr},
        {"NoSource", u"#.nosuch", u"#.other", 0, nullptr},
    };
    for (auto& c : cases) {
        boxes.clear();
        EXPECT_EQ(wslist_copyobj(c.src, c.dst, true, false, false), c.answer) << c.what;
        if (c.box) EXPECT_EQ(boxes, (std::vector<Box>{{u"Copy Error", c.box}})) << c.what;
        else EXPECT_TRUE(boxes.empty()) << c.what;
    }
    EXPECT_TRUE(holds(U"(ab≡a)∧(ns.a≡a)∧a≡1 2 3"));
    EXPECT_TRUE(holds(U"0=⎕NC 'other'"));
    EXPECT_TRUE(asked.empty()) << "nothing was there to replace";
}

TEST_F(MemberOps, RenamingWithinANamespaceSharesTheValueAndErasesTheOldName) {
    apl(U"'util'⎕NS⍬ ⋄ util.v←⍳5 ⋄ util.⎕FX 'r←f x' 'r←x+1'");
    EXPECT_EQ(wslist_copyobj(u"#.util.v", u"#.util.w", true, true, false), 1);
    EXPECT_EQ(wslist_copyobj(u"#.util.f", u"#.util.g", true, true, false), 1);
    EXPECT_TRUE(holds(U"(util.w≡⍳5)∧(0=util.⎕NC 'v')∧(0=util.⎕NC 'f')∧5≡util.g 4"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MemberOps, ANamespaceIsCopiedWholeAndMovedAway) {
    apl(U"'src'⎕NS⍬ ⋄ src.v←7 ⋄ 'src.in'⎕NS⍬ ⋄ src.in.w←8 ⋄ 'to'⎕NS⍬");
    EXPECT_EQ(wslist_copyobj(u"#.src", u"#.to.src", true, false, false), 1);
    EXPECT_TRUE(holds(U"(to.src.v=7)∧(to.src.in.w=8)∧9=⎕NC 'src'"));
    EXPECT_EQ(pathof(u"#.to.src"), u"#.to.src") << "the copy knows its new name";
    EXPECT_EQ(pathof(u"#.src"), u"#.src");
    apl(U"to.src.v←70");
    EXPECT_TRUE(holds(U"src.v=7")) << "a copy, not the same namespace";
    EXPECT_EQ(wslist_copyobj(u"#.src", u"#.moved", true, true, false), 1);
    EXPECT_TRUE(holds(U"moved.v=7"));
    EXPECT_TRUE(holds(U"0=⎕NC 'src'"));
    EXPECT_EQ(pathof(u"#.moved"), u"#.moved");
}

TEST_F(MemberOps, ClassesAndInstancesAreNeverRenamed) {
    scripts();
    apl(U"⎕FIX ':Class Point' ':Field Public X←1' ':EndClass' ⋄ p←⎕NEW Point ⋄ 'ns'⎕NS⍬");
    for (auto [src, dst, move] : {std::tuple{u"#.Point", u"#.ns.Point", true}, {u"#.Point", u"#.Spot", false},
                                  {u"#.p", u"#.ns.p", true}}) {
        boxes.clear();
        EXPECT_EQ(wslist_copyobj(src, dst, true, move, false), 1) << "the confirmation's answer stays";
        EXPECT_EQ(boxes, (std::vector<Box>{{u"Rename Error", MO_OONAME}}));
    }
    EXPECT_TRUE(holds(U"(9=⎕NC 'Point')∧(9=⎕NC 'p')∧(0=⎕NC 'Spot')∧0=ns.⎕NC 'Point' 'p'"));
}

TEST_F(MemberOps, AReplacementIsAskedAndCanBeDeclined) {
    apl(U"a←1 ⋄ b←2");
    answers = {4};   // skip
    EXPECT_EQ(wslist_copyobj(u"#.a", u"#.b", true, false, false), 4);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"#.b"});
    EXPECT_TRUE(holds(U"b=2"));
    answers = {2};   // cancel
    EXPECT_EQ(wslist_copyobj(u"#.a", u"#.b", true, false, false), 2);
    EXPECT_TRUE(holds(U"b=2"));
    EXPECT_EQ(wslist_copyobj(u"#.a", u"#.b", false, false, false), 1) << "no confirmation asked";
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(holds(U"b=1"));
}

// ---- lists of objects ------------------------------------------------------------------------

TEST_F(MemberOps, AllAnswersOnceForTheRestOfTheList) {
    apl(U"a←1 ⋄ b←2 ⋄ c←3 ⋄ 'to'⎕NS⍬ ⋄ to.b←20 ⋄ to.c←30");
    answers = {3};
    EXPECT_EQ(wslist_copylist(u"#.a\0#.b\0#.c\0", u"#.to", false, false), 1);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"#.to.b"}) << "c replaced without a question";
    EXPECT_TRUE(holds(U"(to.a=1)∧(to.b=2)∧to.c=3"));
}

TEST_F(MemberOps, CancelStopsBeforeTheRest) {
    apl(U"a←1 ⋄ b←2 ⋄ c←3 ⋄ 'to'⎕NS⍬ ⋄ to.b←20");
    answers = {2};
    EXPECT_EQ(wslist_copylist(u"#.a\0#.b\0#.c\0", u"#.to", true, false), 0);
    EXPECT_TRUE(holds(U"(to.a=1)∧(to.b=20)∧(0=to.⎕NC 'c')∧(0=⎕NC 'a')∧(2=⎕NC 'b')∧2=⎕NC 'c'")) << "a moved, then nothing";
}

TEST_F(MemberOps, ThePromptsAnswerNamesTheTarget) {
    apl(U"'util'⎕NS⍬ ⋄ 'util.in'⎕NS⍬ ⋄ x←1");
    struct {
        const char16_t *answer, *current;
        int ok;
        const char16_t* target;
    } cases[] = {
        {u"util", u"#", 1, u"#.util"},          {u"in", u"#.util", 1, u"#.util.in"},
        {u"#.util.in", u"#.util", 1, u"#.util.in"}, {u"#", u"#.util", 1, u"#"},
        {u"⎕SE", u"#", 1, u"⎕SE"},                {u"x", u"#", 0, u"#.x"},
        {u"nosuch", u"#.util", 0, u"#.util.nosuch"},
    };
    for (auto& c : cases) {
        boxes.clear();
        char16_t out[256];
        EXPECT_EQ(wslist_targetspace(c.answer, c.current, out, 256), c.ok) << std::u16string(c.answer).size();
        EXPECT_EQ(std::u16string(out), c.target);
        if (c.ok) EXPECT_TRUE(boxes.empty());
        else
            EXPECT_EQ(boxes, (std::vector<Box>{{u"Get Namespace", u"The object " + std::u16string(c.target) +
                                                                       u" either does not exist or is not a namespace"}}));
    }
}

TEST_F(MemberOps, CopyToANonNamespaceChangesNothing) {
    apl(U"x←1 ⋄ a←2 ⋄ 'util'⎕NS⍬");
    EXPECT_EQ(wslist_copyto(u"x", u"#", u"#.a\0", false, false), -1);
    EXPECT_EQ(boxes, (std::vector<Box>{{u"Get Namespace", u"The object #.x either does not exist or is not a namespace"}}));
    EXPECT_TRUE(holds(U"(x≡1)∧a≡2"));
    EXPECT_EQ(wslist_copyto(nullptr, u"#", u"#.a\0", false, false), -1) << "cancelled";
    EXPECT_EQ(wslist_copyto(u"util", u"#", u"\0", false, false), 0) << "nothing selected";
    EXPECT_EQ(wslist_copyto(u"util", u"#", u"#.a\0", true, false), 1);
    EXPECT_TRUE(holds(U"(util.a≡2)∧0=⎕NC 'a'"));
}

// ---- the idle check and the guard --------------------------------------------------------------

TEST_F(MemberOps, NothingIsDoneWhileCodeRunsOrPrints) {
    // idle, whatever an earlier test left
    const int32_t keptinexec = inexec;
    const uint8_t keptreqline = reqline;
    const bool keptprinting = printing;
    inexec = 0, reqline = 0, printing = false;
    static std::vector<std::pair<void*, std::u16string>> reports;
    reports.clear();
    auto report = [](void* w, const char16_t* t) { reports.push_back({w, t}); };
    int window;
    EXPECT_EQ(checkidle(u"delete", &window, report), 1);
    EXPECT_TRUE(reports.empty());
    inexec = 1;
    EXPECT_EQ(checkidle(u"delete", &window, report), 0);
    inexec = 0;
    printing = true;
    EXPECT_EQ(checkidle(u"drop objects", &window, report), 0);
    printing = false;
    reqline = 1;   // an injected line runs
    EXPECT_EQ(checkidle(u"copy", &window, report), 0);
    inexec = keptinexec, reqline = keptreqline, printing = keptprinting;
    EXPECT_EQ(reports, (std::vector<std::pair<void*, std::u16string>>{
                           {&window, u"Cannot delete when running code or printing."},
                           {&window, u"Cannot drop objects when running code or printing."},
                           {&window, u"Cannot copy when running code or printing."}}));
}

TEST_F(MemberOps, TheGuardShowsGlobalValuesWhileHeld) {
    apl(U"x←1");
    apl(U"⎕FX 'f;x' 'x←5' '÷0'");
    ASSERT_NE(run(U"f"), 0u) << "f stops with x local";
    auto xis = [&](int v) { return holds(std::u32string(U"x=" + std::u32string(1, U'0' + char32_t(v))).c_str()); };
    EXPECT_TRUE(xis(5));
    EXPECT_EQ(wsguard(0, false), 1);
    EXPECT_EQ(wsguard_depth, 0) << "the local view needs no guard";
    EXPECT_TRUE(xis(5));
    EXPECT_EQ(wsguard(1, false), 1);
    ASSERT_EQ(wsguard(0, true), 1);
    EXPECT_EQ(wsguard_depth, 1);
    EXPECT_EQ(wsguard(0, true), 1) << "nested";
    EXPECT_EQ(wsguard_depth, 2);
    EXPECT_EQ(wsguard(1, true), 1);
    EXPECT_EQ(wsguard_depth, 1);
    // the global value is what a copy takes meanwhile
    EXPECT_EQ(wslist_copyobj(u"#.x", u"#.gx", false, false, true), 1);
    EXPECT_EQ(wsguard(1, true), 1);
    EXPECT_EQ(wsguard_depth, 0);
    EXPECT_TRUE(xis(5)) << "the values in force again";
    EXPECT_TRUE(holds(U"gx=1"));
    EXPECT_EQ(wslist_copyobj(u"#.x", u"#.lx", false, false, false), 1);
    EXPECT_TRUE(holds(U"lx=5"));
}

TEST_F(MemberOps, AFailedSwitchChangesNothingAndTheNextEntryTriesAgain) {
    apl(U"x←1");
    apl(U"⎕FX 'f;x' 'x←5' '÷0'");
    ASSERT_NE(run(U"f"), 0u) << "f stops with x local";
    apl(U"⎕TRAP←999 'S'");   // a trap value the switch packs, which can fail
    const auto kept = sihooks.trappack;
    sihooks.trappack = [] { APLERR(ERR_WSFULL); };
    aplstarted = true;   // errors come back to their recovery points
    EXPECT_EQ(wsguard(0, true), 0);
    aplstarted = false;
    sihooks.trappack = kept;
    EXPECT_EQ(wsguard_depth, 0) << "the depth as it was";
    EXPECT_TRUE(holds(U"x=5")) << "the values in force";
    ASSERT_EQ(wsguard(0, true), 1) << "switched this time";
    EXPECT_EQ(wslist_copyobj(u"#.x", u"#.gx", false, false, true), 1);
    EXPECT_EQ(wsguard(1, true), 1);
    EXPECT_TRUE(holds(U"(gx=1)∧x=5"));
}

// ---- describing, spaces and deleting ---------------------------------------------------------

TEST_F(MemberOps, TheDescriptionNamesTheClassAndSize) {
    apl(U"v←⍳100 ⋄ 'ns'⎕NS⍬ ⋄ ⎕FX 'r←f' 'r←1'");
    struct {
        const char16_t *name, *starts;
    } cases[] = {{u"#.v", u"Variable: (size "}, {u"#.ns", u"Namespace: (size "}, {u"#.f", u"Function: (size "}};
    for (auto& c : cases) {
        char16_t d[256];
        wslist_describe(c.name, d, 256);
        const std::u16string s(d);
        EXPECT_EQ(s.substr(0, std::u16string(c.starts).size()), c.starts) << s.size();
        EXPECT_NE(s.find(u"b)"), std::u16string::npos) << "a size with its unit";
    }
    char16_t d[64] = u"stale";
    wslist_describe(u"#.nosuch", d, 64);
    EXPECT_EQ(d[0], 0);
}

TEST_F(MemberOps, TheSessionSpaceByPath) {
    apl(U"'util'⎕NS⍬ ⋄ 'util.in'⎕NS⍬ ⋄ x←1");
    W* root = curns();
    EXPECT_EQ(wslist_setspace(u"#.nosuch"), -1);
    EXPECT_EQ(wslist_setspace(u"#.x"), -1);
    EXPECT_EQ(curns(), root) << "nothing changed";
    EXPECT_EQ(wslist_setspace(u"#.util.in"), 3);
    EXPECT_EQ(curns(), wsitem_space(u"#.util.in", 9));
    EXPECT_EQ(wslist_setspace(u"#"), 1);
    EXPECT_EQ(curns(), rootns());
}

TEST_F(MemberOps, DeletingErasesEveryName) {
    apl(U"a←1 ⋄ 'util'⎕NS⍬ ⋄ util.⎕FX 'f' '1' ⋄ keep←2");
    EXPECT_EQ(wslist_expunge(u"\0", false), 0);
    EXPECT_EQ(wslist_expunge(u"#.a\0#.util.f\0", false), 1);
    EXPECT_TRUE(holds(U"(0=⎕NC 'a')∧(0=util.⎕NC 'f')∧keep=2"));
    EXPECT_TRUE(boxes.empty());
}

// ---- dragged names -----------------------------------------------------------------------------

TEST(DropRecord, NamesAndFieldsComeBack) {
    const char16_t names[] = u"#.a\0#.util.f\0";
    const size_t n = droprecord_size(names);
    EXPECT_EQ(n, 40u + 2 * 14);
    std::vector<unsigned char> block(n);
    droprecord_write(block.data(), names, {DROP_COPY | DROP_SHIFT, 1, -20, 300});
    int32_t first;
    std::memcpy(&first, block.data(), 4);
    EXPECT_EQ(first, 20) << "the names' offset in 16-bit units";
    int64_t point;
    std::memcpy(&point, block.data() + 12, 8);
    EXPECT_EQ(point, int64_t(uint64_t(300) << 32 | uint32_t(-20)));
    DropInfo info{};
    const char16_t* got = droprecord_names(block.data(), n, &info);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::u16string(got), u"#.a");
    EXPECT_EQ(std::u16string(got + 4), u"#.util.f");
    EXPECT_EQ(info.flags, DROP_COPY | DROP_SHIFT);
    EXPECT_EQ(info.global, 1);
    EXPECT_EQ(info.x, -20);
    EXPECT_EQ(info.y, 300);
}

TEST(DropRecord, ABadRecordIsRefused) {
    const char16_t names[] = u"#.a\0#.b\0";
    const size_t n = droprecord_size(names);
    std::vector<unsigned char> block(n);
    droprecord_write(block.data(), names, {0, 0, 0, 0});
    DropInfo info{};
    EXPECT_EQ(droprecord_names(block.data(), n - 2, &info), nullptr) << "the closing empty name past the end";
    EXPECT_EQ(droprecord_names(block.data(), 30, &info), nullptr) << "shorter than its head";
    EXPECT_NE(droprecord_names(block.data(), n, &info), nullptr);
    const int32_t offsets[] = {0, 19, 21, -20};
    for (int32_t off : offsets) {
        std::memcpy(block.data(), &off, 4);
        EXPECT_EQ(droprecord_names(block.data(), n, &info), nullptr) << off;
    }
    EXPECT_EQ(droprecord_names(nullptr, 100, &info), nullptr);
}

TEST(DragOverRecord, TheKeysScopeAndPointComeBack) {
    unsigned char block[DRAGOVER_BYTES];
    std::memset(block, 0xAA, sizeof block);
    dragover_write(block, {DROP_COPY, 1, -5, 70000});
    int32_t first;
    std::memcpy(&first, block, 4);
    EXPECT_EQ(first, 0);
    int64_t point;
    std::memcpy(&point, block + 12, 8);
    EXPECT_EQ(point, int64_t(uint64_t(70000) << 32 | uint32_t(-5))) << "the point at offset 12";
    DropInfo info{};
    ASSERT_TRUE(dragover_read(block, sizeof block, &info));
    EXPECT_EQ(info.flags, DROP_COPY);
    EXPECT_EQ(info.global, 1);
    EXPECT_EQ(info.x, -5);
    EXPECT_EQ(info.y, 70000);
    EXPECT_FALSE(dragover_read(block, sizeof block - 1, &info)) << "too short";
    EXPECT_FALSE(dragover_read(nullptr, 64, &info));
    // a drop record is no drag-over record
    const char16_t names[] = u"#.a\0";
    std::vector<unsigned char> drop(droprecord_size(names));
    droprecord_write(drop.data(), names, {0, 0, 0, 0});
    EXPECT_FALSE(dragover_read(drop.data(), drop.size(), &info));
}

TEST(DragEnd, WhatTheButtonAndTheMenuChoose) {
    struct {
        const char* what;
        bool right;
        int choice;
        bool ctrl;
        int op;
    } cases[] = {
        {"LeftMoves", false, 0, false, DRAG_MOVE},    {"LeftWithCtrlCopies", false, 0, true, DRAG_COPY},
        {"MenuMove", true, DRAG_MOVE, false, DRAG_MOVE}, {"MenuCopy", true, DRAG_COPY, true, DRAG_COPY},
        {"MenuCancel", true, DRAG_CANCEL, false, 0},  {"MenuDismissedCancels", true, 0, false, 0},
        {"MenuDismissedWithCtrl", true, 0, true, 0},
    };
    for (auto& c : cases) EXPECT_EQ(wslist_dragop(c.right, c.choice, c.ctrl), c.op) << c.what;
    EXPECT_EQ(wslist_dropflags(DRAG_COPY, false, false), DROP_COPY);
    EXPECT_EQ(wslist_dropflags(DRAG_MOVE, true, false), DROP_COPY) << "Ctrl at the release copies";
    EXPECT_EQ(wslist_dropflags(DRAG_MOVE, false, true), DROP_SHIFT);
}

}  // namespace
