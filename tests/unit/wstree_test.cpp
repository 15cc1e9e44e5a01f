// The explorer's tree without its window: the items the workspace class
// makes for namespaces and their groups, names matched, paths, the depth
// limit of Expand All and the refresh that brings expanded items up to date.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oofixture.h"
#include "sysfns/qsym.h"
#include "tools/wstree.h"

namespace {

using Texts = std::vector<std::u16string>;

std::string narrow(const char16_t* s) {
    std::string r;
    for (; *s; s++) r += *s < 0x80 ? char(*s) : '?';
    return r;
}

class ExplorerTree : public OoFixture {
protected:
    WsTree tree{};
    MemTree* store = nullptr;
    std::vector<std::u16string> boxes;
    static ExplorerTree* self;

    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        self = this;
        navigate_errorbox = [](const char16_t* text) { self->boxes.push_back(text); };
        make(0);
    }
    void TearDown() override {
        drop();
        navigate_errorbox = nullptr;
        unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        OoFixture::TearDown();
    }
    void make(uint32_t style) {
        store = memtree_new();
        tree = WsTree{};
        tree.store = &MEMTREESTORE;
        tree.storedata = store;
        tree.style = style;
        wstree_addclass(&tree, &WSITEMCLASS, nullptr, nullptr);
    }
    void drop() {
        wstree_free(&tree);
        memtree_free(store);
    }
    void apl(const char32_t* line) { ASSERT_EQ(run(line), 0u) << "setting up"; }
    TItem root() { return tree.store->child(&tree, 0); }
    TItem item(const char16_t* path) { return wstree_findpath(&tree, path); }
    TItem child(TItem parent, const char16_t* text) { return wstree_findtext(&tree, parent, text); }
    Texts children(TItem parent) {
        Texts r;
        for (TItem c = tree.store->child(&tree, parent); c; c = tree.store->next(&tree, c))
            r.push_back(wstree_itemtext(&tree, c));
        return r;
    }
    void open(TItem i) { tree.store->expand(&tree, i); }
    void refresh() { explorer_refreshsel(&tree, nullptr); }
};
ExplorerTree* ExplorerTree::self;

TEST_F(ExplorerTree, TheRootItemsAreTheWorkspaceAndTheSession) {
    EXPECT_EQ(children(0), (Texts{u"#", u"⎕SE"}));
    EXPECT_EQ(tree.store->id(&tree, root()), WSI_ROOT);
    EXPECT_TRUE(memtree_button(&tree, root())) << "the root always offers to open";
}

TEST_F(ExplorerTree, ThePreviewHasOnlyTheWorkspace) {
    drop();
    make(WST_PREVIEW);
    EXPECT_EQ(children(0), (Texts{u"#"}));
}

// What opening "#" lists for the names a line makes.
struct OpenCase {
    const char* what;
    const char32_t* setup;
    Texts root;     // the children of "#"
    Texts vars;     // of its "[Vars]", when there is one
    Texts fns;      // of its "[Fns/Ops]"
};

const OpenCase OPENCASES[] = {
    {"VariablesOnlyGiveOneVarsGroup", U"a←1 ⋄ b←2", {u"[Vars]"}, {u"a", u"b"}, {}},
    {"AFunctionAndANamespaceGiveTheGroupFirst", U"⎕FX 'f' '1' ⋄ 'ns'⎕NS⍬", {u"[Fns/Ops]", u"ns"}, {}, {u"f"}},
    {"BothGroupsBeforeTheNamespaces", U"'zz'⎕NS⍬ ⋄ 'aa'⎕NS⍬ ⋄ v←1 ⋄ ⎕FX 'g' '1' ⋄ d←{⍵}",
     {u"[Fns/Ops]", u"[Vars]", u"aa", u"zz"}, {u"v"}, {u"d", u"g"}},
    {"OperatorsGoWithTheFunctions", U"⎕FX 'r←(f op) y' 'r←f y'", {u"[Fns/Ops]"}, {}, {u"op"}},
    {"AVariableHoldingANamespaceIsANamespace", U"r←⎕NS⍬ ⋄ r.x←1", {u"r"}, {}, {}},
    {"AnEmptyWorkspaceListsNothing", U"⍬", {}, {}, {}},
};

class ExplorerOpen : public ExplorerTree, public testing::WithParamInterface<OpenCase> {};

TEST_P(ExplorerOpen, ListsTheGroupsThenTheNamespaces) {
    const OpenCase& c = GetParam();
    apl(c.setup);
    open(root());
    EXPECT_EQ(children(root()), c.root);
    EXPECT_EQ(memtree_button(&tree, root()), !c.root.empty()) << "an empty namespace loses its button";
    if (TItem v = child(root(), u"[Vars]")) {
        open(v);
        EXPECT_EQ(children(v), c.vars);
    }
    if (TItem f = child(root(), u"[Fns/Ops]")) {
        open(f);
        EXPECT_EQ(children(f), c.fns);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExplorerOpen, testing::ValuesIn(OPENCASES),
                         [](const testing::TestParamInfo<OpenCase>& i) { return i.param.what; });

TEST_F(ExplorerTree, ItemsCarryTheirIdsAndIcons) {
    apl(U"v←1 ⋄ ⎕FX 'f' '1' ⋄ 'ns'⎕NS⍬ ⋄ ns.w←2");
    open(root());
    TItem vars = child(root(), u"[Vars]"), fns = child(root(), u"[Fns/Ops]"), ns = child(root(), u"ns");
    open(vars), open(fns);
    struct {
        TItem item;
        int32_t id, image;
        bool button;
    } want[] = {
        {vars, WSI_VARS, ICON_VAR, true},
        {fns, WSI_FNS, ICON_FN, true},
        {ns, WSI_SPACE, ICON_SPACE, true},
        {child(vars, u"v"), WSI_VAR, ICON_VAR, false},
        {child(fns, u"f"), WSI_FN, ICON_FN, false},
    };
    for (auto& w : want) {
        ASSERT_NE(w.item, 0);
        EXPECT_EQ(tree.store->id(&tree, w.item), w.id) << narrow(wstree_itemtext(&tree, w.item));
        EXPECT_EQ(memtree_image(&tree, w.item), w.image) << narrow(wstree_itemtext(&tree, w.item));
        EXPECT_EQ(memtree_button(&tree, w.item), w.button) << narrow(wstree_itemtext(&tree, w.item));
    }
}

TEST_F(ExplorerTree, SystemNamesMatchInAnyCaseOtherNamesExactly) {
    struct {
        const char16_t *item, *sought;
        bool found;
    } cases[] = {
        {u"⎕SE", u"⎕se", true}, {u"⎕SE", u"⎕Se", true}, {u"⎕SE", u"⎕SE", true}, {u"⎕SE", u"⎕SEX", false},
        {u"#", u"#", true},
    };
    for (auto& c : cases) EXPECT_EQ(treeview_findchild(&tree, 0, c.sought) != 0, c.found) << narrow(c.sought);
    const TreeInsert abc{root(), u"abc", WSI_VAR, ICON_VAR, false, TI_SORTED};
    tree.store->insert(&tree, &abc);
    EXPECT_NE(treeview_findchild(&tree, root(), u"abc"), 0);
    EXPECT_EQ(treeview_findchild(&tree, root(), u"ABC"), 0);
    EXPECT_EQ(treeview_findchild(&tree, root(), u"Abc"), 0);
    EXPECT_EQ(wstree_findtext(&tree, 0, u"⎕se"), 0) << "the group lookup compares exactly";
}

TEST_F(ExplorerTree, PathsLeaveTheGroupsOut) {
    apl(U"'util'⎕NS⍬ ⋄ util.fn←{⍵} ⋄ util.v←1");
    open(root());
    TItem util = child(root(), u"util");
    open(util);
    TItem fns = child(util, u"[Fns/Ops]");
    open(fns);
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, child(fns, u"fn"))), u"#.util.fn");
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, fns)), u"#.util") << "a group has its namespace's path";
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, root())), u"#");
    wstree_setprefix(&tree, u"ws");
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, util)), u"ws.#.util");
    EXPECT_EQ(item(u"#.util.fn"), 0) << "the function lies under its group, not under util";
    EXPECT_EQ(item(u"#.util"), util);
}

TEST_F(ExplorerTree, ThePathGrowsWithTheDepth) {
    // deeper and longer than any fixed buffer of 48 levels of 255 characters
    TItem parent = root();
    std::u16string want = u"#";
    for (int d = 0; d < 120; d++) {
        std::u16string name(250, char16_t(u'a' + d % 26));
        const TreeInsert r{parent, name.c_str(), WSI_SPACE, ICON_SPACE, false, TI_SORTED};
        parent = tree.store->insert(&tree, &r);
        want += u"." + name;
    }
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, parent)), want);
    EXPECT_EQ(std::u16string(wstree_itempath(&tree, root())), u"#") << "a shorter path after a long one";
}

TEST_F(ExplorerTree, GoingToAMissingPathOpensTheWayAndSelectsNothing) {
    apl(U"'a'⎕NS⍬ ⋄ a.c←1");
    EXPECT_EQ(wstree_gotopath(&tree, u"#.a.b"), 0);
    EXPECT_TRUE(tree.store->expanded(&tree, root()));
    EXPECT_TRUE(tree.store->expanded(&tree, item(u"#.a")));
    EXPECT_EQ(tree.store->selected(&tree), 0);
    EXPECT_EQ(wstree_gotopath(&tree, u"#.a"), item(u"#.a"));
    EXPECT_EQ(tree.store->selected(&tree), item(u"#.a"));
}

TEST_F(ExplorerTree, ExpandAllStopsAtTheDepthLimit) {
    struct {
        const char* limit;
        bool rootopen, aopen, bopen;
    } cases[] = {
        {"2", true, false, false},   // "#" only: its children listed, none of them opened
        {"3", true, true, false},
        {"", true, true, true},      // empty: 48
        {nullptr, true, true, true},
    };
    apl(U"'a'⎕NS⍬ ⋄ a.v←1 ⋄ 'a.b'⎕NS⍬ ⋄ a.b.w←2");
    for (auto& c : cases) {
        drop();
        make(0);
        if (c.limit) setenv("EXPLORER_DEPTH_LIMIT", c.limit, 1);
        else unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        tree.store->select(&tree, root());
        wstree_expandall(&tree);
        const char* l = c.limit ? c.limit : "none";
        EXPECT_EQ(tree.store->expanded(&tree, root()), c.rootopen) << l;
        TItem a = child(root(), u"a");
        ASSERT_NE(a, 0) << l;
        EXPECT_EQ(tree.store->expanded(&tree, a), c.aopen) << l;
        EXPECT_EQ(children(a).empty(), !c.aopen) << l;
        if (TItem b = child(a, u"b")) {
            EXPECT_EQ(tree.store->expanded(&tree, b), c.bopen) << l;
        }
        EXPECT_EQ(tree.busy, 0) << l;
    }
    // by hand any depth opens
    setenv("EXPLORER_DEPTH_LIMIT", "2", 1);
    wstree_depthlimitread = 0;
    drop();
    make(0);
    open(root());
    open(child(root(), u"a"));
    open(item(u"#.a.b"));
    EXPECT_EQ(children(item(u"#.a.b")), (Texts{u"[Vars]"}));
}

TEST_F(ExplorerTree, ARefreshBringsTheExpandedItemsUpToDate) {
    apl(U"⎕FX 'f' '1' ⋄ ⎕FX 'g' '1' ⋄ v←1");
    open(root());
    TItem fns = child(root(), u"[Fns/Ops]"), vars = child(root(), u"[Vars]");
    open(fns), open(vars);
    TItem g = child(fns, u"g");
    apl(U"⎕EX 'f' ⋄ w←2 ⋄ 'ns'⎕NS⍬ ⋄ ns.x←1");
    refresh();
    EXPECT_EQ(children(fns), (Texts{u"g"}));
    EXPECT_EQ(child(fns, u"g"), g) << "a valid item is kept, not made again";
    EXPECT_EQ(children(vars), (Texts{u"v", u"w"}));
    EXPECT_EQ(children(root()), (Texts{u"[Fns/Ops]", u"[Vars]", u"ns"}));
    apl(U"⎕EX 'g'");
    refresh();
    EXPECT_EQ(children(fns), Texts{});
    EXPECT_EQ(child(root(), u"[Fns/Ops]"), fns) << "an emptied group stays";
    EXPECT_FALSE(memtree_button(&tree, fns));
}

TEST_F(ExplorerTree, ANameThatChangesItsClassMovesToItsGroup) {
    apl(U"x←1 ⋄ ⎕FX 'f' '1'");
    open(root());
    TItem fns = child(root(), u"[Fns/Ops]"), vars = child(root(), u"[Vars]");
    open(fns), open(vars);
    apl(U"⎕EX 'x' ⋄ ⎕FX 'x' '1'");
    refresh();
    EXPECT_EQ(children(vars), Texts{});
    EXPECT_EQ(children(fns), (Texts{u"f", u"x"}));
}

TEST_F(ExplorerTree, ACollapsedGroupOnlyFollowsWhetherItHasMembers) {
    apl(U"v←1");
    open(root());
    TItem vars = child(root(), u"[Vars]");
    apl(U"⎕EX 'v'");
    refresh();
    EXPECT_FALSE(memtree_button(&tree, vars));
    EXPECT_EQ(children(vars), Texts{}) << "a collapsed group is not filled";
    apl(U"v←1");
    refresh();
    EXPECT_TRUE(memtree_button(&tree, vars));
}

TEST_F(ExplorerTree, ARefreshWithinNestedNamespaces) {
    apl(U"'a'⎕NS⍬ ⋄ a.v←1 ⋄ 'a.b'⎕NS⍬");
    open(root());
    TItem a = child(root(), u"a");
    open(a);
    TItem b = child(a, u"b");
    apl(U"a.⎕EX 'b' ⋄ 'a.c'⎕NS⍬ ⋄ a.⎕FX 'f' '1'");
    refresh();
    EXPECT_EQ(children(a), (Texts{u"[Fns/Ops]", u"[Vars]", u"c"}));
    (void)b;
    apl(U"⎕EX 'a'");
    refresh();
    EXPECT_EQ(children(root()), Texts{});
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
