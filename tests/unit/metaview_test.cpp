// The metadata viewer's tree in a native store: the records the bridge's
// services build, the items each kind shows, overloads listed once, a base
// class loaded on demand through a stand-in bridge, and the refresh that
// follows loading and unloading.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/metaview.h"

namespace {

using Texts = std::vector<std::u16string>;

class MetaView : public testing::Test {
protected:
    WsTree tree{};
    MemTree* store = nullptr;
    static inline std::vector<std::u16string> asked;
    static inline bool loadsbase = false;
    static inline MetaBridge bridge{};

    void SetUp() override {
        asked.clear();
        loadsbase = false;
        bridge.loadtype = [](const char16_t* name) {
            asked.emplace_back(name);
            if (!loadsbase) return false;
            build(u"Base.dll", u"System", name, {u"ToString"});
            return true;
        };
        metabridge = &bridge;
        store = memtree_new();
        tree.store = &MEMTREESTORE;
        tree.storedata = store;
        wstree_addclass(&tree, &METAVIEWCLASS, nullptr, nullptr);
    }
    void TearDown() override {
        wstree_free(&tree);
        memtree_free(store);
        metaview_freeall();
        metabridge = nullptr;
    }
    // An assembly with one module "Main" and a class in namespace space.
    static MetaRecord* build(const char16_t* assembly, const char16_t* space, const char16_t* cls,
                             const std::vector<const char16_t*>& methods) {
        LoadedMetadata* a = loadedmetadata;
        while (a && std::u16string(a->name) != assembly) a = a->next;
        if (!a) a = metaview_addloaded(assembly);
        MetaRecord* m = metaview_findoradd(&a->modules, u"Main");
        MetaRecord* s = metaview_findoradd(&m->list[MR_FIRST], space);
        MetaRecord* c = metaview_findoradd(&s->list[MR_FIRST], cls);
        for (const char16_t* name : methods) metaview_append(&c->list[MC_METHODS], name);
        return c;
    }
    TItem root() { return tree.store->child(&tree, 0); }
    TItem child(TItem parent, const char16_t* text) { return wstree_findtext(&tree, parent, text); }
    TItem open(TItem item) {
        if (item) wstree_expand(&tree, item, false, false);
        return item;
    }
    TItem walk(const std::vector<const char16_t*>& path) {
        TItem at = open(root());
        for (const char16_t* p : path) at = open(child(at, p));
        return at;
    }
    Texts texts(TItem parent) {
        Texts r;
        for (TItem c = tree.store->child(&tree, parent); c; c = tree.store->next(&tree, c))
            r.emplace_back(wstree_itemtext(&tree, c));
        return r;
    }
};

TEST_F(MetaView, NothingLoadedLeavesLoadedMetadataWithoutAnExpandButton) {
    ASSERT_NE(root(), 0);
    EXPECT_EQ(std::u16string(wstree_itemtext(&tree, root())), u"MetaData");
    EXPECT_TRUE(memtree_button(&tree, root()));
    TItem loaded = child(open(root()), u"Loaded Metadata");
    ASSERT_NE(loaded, 0);
    EXPECT_FALSE(memtree_button(&tree, loaded));
    EXPECT_TRUE(texts(open(loaded)).empty());
}

TEST_F(MetaView, TwoOverloadsShowOneMethodsLeaf) {
    build(u"Shop.dll", u"Shop", u"Cart", {u"Add", u"Add", u"Clear"});
    TItem methods = walk({u"Loaded Metadata", u"Shop.dll", u"Modules", u"Main", u"Namespaces", u"Shop", u"Classes",
                          u"Cart", u"Methods"});
    ASSERT_NE(methods, 0);
    EXPECT_EQ(texts(methods), (Texts{u"Add", u"Clear"}));
    EXPECT_EQ(tree.store->id(&tree, child(methods, u"Add")), MVI_METHOD);
    EXPECT_FALSE(memtree_button(&tree, child(methods, u"Add")));
}

TEST_F(MetaView, AClassShowsOnlyTheGroupsItHasInOrder) {
    MetaRecord* c = build(u"Shop.dll", u"Shop", u"Cart", {u"Add"});
    metaview_append(&c->list[MC_EVENTS], u"Changed");
    metaview_append(&c->list[MC_CONSTRUCTORS], u".ctor");
    metaview_append(&c->list[MC_CONSTRUCTORS], u".ctor");
    TItem cart = walk({u"Loaded Metadata", u"Shop.dll", u"Modules", u"Main", u"Namespaces", u"Shop", u"Classes", u"Cart"});
    EXPECT_EQ(texts(cart), (Texts{u"Constructors", u"Events", u"Methods"})) << "sorted";
    EXPECT_EQ(texts(open(child(cart, u"Constructors"))), (Texts{u".ctor"}));
    EXPECT_EQ(texts(open(child(cart, u"Events"))), (Texts{u"Changed"}));
}

TEST_F(MetaView, EnumerationsListTheirFields) {
    LoadedMetadata* a = metaview_addloaded(u"Colours.dll");
    MetaRecord* s = metaview_findoradd(&metaview_findoradd(&a->modules, u"Main")->list[MR_FIRST], u"Paint");
    MetaRecord* e = metaview_findoradd(&s->list[MR_SECOND], u"Hue");
    metaview_append(&e->list[MR_SECOND], u"Red");
    metaview_append(&e->list[MR_SECOND], u"Blue");
    TItem space = walk({u"Loaded Metadata", u"Colours.dll", u"Modules", u"Main", u"Namespaces", u"Paint"});
    EXPECT_EQ(texts(space), (Texts{u"Enums"}));
    TItem fields = walk({u"Loaded Metadata", u"Colours.dll", u"Modules", u"Main", u"Namespaces", u"Paint", u"Enums",
                         u"Hue", u"Fields"});
    EXPECT_EQ(texts(fields), (Texts{u"Blue", u"Red"}));
    EXPECT_EQ(tree.store->id(&tree, child(fields, u"Red")), MVI_ENUMFIELD);
}

TEST_F(MetaView, TheServicesFindOrAddNamedRecordsAndNameTheUnnamed) {
    LoadedMetadata* a = metaview_addloaded(u"A.dll");
    EXPECT_TRUE(metaview_findloaded(u"A.dll"));
    EXPECT_FALSE(metaview_findloaded(u"A"));
    MetaRecord* m = metaview_findoradd(&a->modules, u"");
    EXPECT_EQ(std::u16string(m->name), u"[Unnamed]");
    EXPECT_EQ(metaview_findoradd(&a->modules, u""), m);
    EXPECT_EQ(metaview_findoradd(&a->modules, u"[Unnamed]"), m);
    MetaRecord* second = metaview_findoradd(&a->modules, u"Two");
    EXPECT_EQ(a->modules, second) << "a new record goes at the head";
    metaview_addloaded(u"B.dll");
    EXPECT_EQ(std::u16string(loadedmetadata->name), u"B.dll") << "newest first";
}

TEST_F(MetaView, ABaseClassNotLoadedIsLoadedWhenItOpens) {
    MetaRecord* c = build(u"Shop.dll", u"Shop", u"Cart", {});
    metaview_append(&c->list[MC_BASE], u"Object");
    loadsbase = true;
    TItem base = walk({u"Loaded Metadata", u"Shop.dll", u"Modules", u"Main", u"Namespaces", u"Shop", u"Classes",
                       u"Cart", u"Base Class", u"Object"});
    ASSERT_NE(base, 0);
    EXPECT_EQ(asked, (Texts{u"Object"}));
    EXPECT_EQ(texts(base), (Texts{u"Methods"}));
    EXPECT_EQ(texts(open(child(base, u"Methods"))), (Texts{u"ToString"}));
}

TEST_F(MetaView, ABaseClassTheBridgeCannotLoadHasNoChildren) {
    MetaRecord* c = build(u"Shop.dll", u"Shop", u"Cart", {});
    metaview_append(&c->list[MC_BASE], u"Missing");
    TItem base = walk({u"Loaded Metadata", u"Shop.dll", u"Modules", u"Main", u"Namespaces", u"Shop", u"Classes",
                       u"Cart", u"Base Class", u"Missing"});
    ASSERT_NE(base, 0);
    EXPECT_TRUE(texts(base).empty());
    EXPECT_FALSE(asked.empty());
    metabridge = nullptr;   // no bridge at all: nothing asked, nothing found
    asked.clear();
    wstree_populate(&tree, base, false);
    EXPECT_TRUE(texts(base).empty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(MetaView, ARefreshFollowsLoadingAndUnloading) {
    build(u"One.dll", u"N", u"C", {});
    TItem loaded = walk({u"Loaded Metadata"});
    EXPECT_EQ(texts(loaded), (Texts{u"One.dll"}));
    build(u"Two.dll", u"N", u"C", {});
    wstree_refreshclass(&tree, MVI_ROOT);
    EXPECT_EQ(texts(loaded), (Texts{u"One.dll", u"Two.dll"}));
    metaview_command(&tree, child(loaded, u"One.dll"), MV_UNLOAD);
    EXPECT_EQ(texts(loaded), (Texts{u"Two.dll"}));
    EXPECT_FALSE(metaview_findloaded(u"One.dll"));
    metaview_command(&tree, child(loaded, u"Two.dll"), MV_UNLOAD);
    EXPECT_TRUE(texts(loaded).empty());
    EXPECT_FALSE(memtree_button(&tree, loaded));
}

TEST_F(MetaView, TeardownDeletesTheViewersItemsOnly) {
    open(root());
    TreeInsert other{0, u"#", 0, 0, false, TI_FIRST};
    tree.store->insert(&tree, &other);
    metaview_teardown(&tree);
    EXPECT_EQ(texts(0), (Texts{u"#"}));
}

}  // namespace
