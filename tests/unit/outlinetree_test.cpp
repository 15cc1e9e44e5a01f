// The outline tree's item class: a class script's members grouped by
// category in a native tree, constructors apart from the other methods,
// classes grouped again inside, and a chosen member selecting its lines.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editoutline.h"
#include "tools/outlinetree.h"

namespace {

const std::vector<std::u32string> SCRIPT = {
    U":Class Account",                 // 0
    U":Field Public Balance←0",        // 1
    U"∇ Make n",                       // 2
    U":Access Public",                 // 3
    U":Implements Constructor",        // 4
    U"Balance←n",                      // 5
    U"∇",                              // 6
    U"∇ r←Total",                      // 7
    U":Access Public",                 // 8
    U"r←Balance",                      // 9
    U"∇",                              // 10
    U"∇ Hidden",                       // 11
    U"∇",                              // 12
    U":Property Rate",                 // 13
    U"∇ r←get",                        // 14
    U"r←1",                            // 15
    U"∇",                              // 16
    U":EndProperty",                   // 17
    U":Class Entry",                   // 18
    U"∇ New",                          // 19
    U":Implements Constructor",        // 20
    U"∇",                              // 21
    U"∇ Post",                         // 22
    U"∇",                              // 23
    U":EndClass",                      // 24
    U":EndClass",                      // 25
};

class OutlineTree : public EditFixture {
protected:
    WsTree tree{};
    MemTree* store = nullptr;
    OutlineSource src{};
    std::vector<std::pair<int32_t, int32_t>> selected;
    bool focus = true;

    void SetUp() override {
        EditFixture::SetUp();
        settexts(SCRIPT);
        E()->edittype = EDT_CLASS;
        E()->colouring = 1;
        src.data = this;
        src.items = [](void* d) { return jedit_outlineitems(static_cast<OutlineTree*>(d)->ref()); };
        src.linecount = [](void* d) { return int32_t(static_cast<OutlineTree*>(d)->E()->linecount); };
        src.edittype = EDT_CLASS;
        src.selectlines = [](void* d, int32_t first, int32_t count) {
            static_cast<OutlineTree*>(d)->selected.emplace_back(first, count);
        };
        src.focused = [](void* d) { return static_cast<OutlineTree*>(d)->focus; };
        store = memtree_new();
        tree.store = &MEMTREESTORE;
        tree.storedata = store;
        wstree_addclass(&tree, &OUTLINECLASS, u"#.Bank.Account", &src);
    }
    void TearDown() override {
        wstree_free(&tree);
        memtree_free(store);
        EditFixture::TearDown();
    }
    TItem root() { return tree.store->child(&tree, 0); }
    TItem child(TItem parent, const char16_t* text) { return wstree_findtext(&tree, parent, text); }
    std::vector<std::u16string> texts(TItem parent) {
        std::vector<std::u16string> r;
        for (TItem c = tree.store->child(&tree, parent); c; c = tree.store->next(&tree, c))
            r.emplace_back(wstree_itemtext(&tree, c));
        return r;
    }
    TItem open(TItem item) {
        if (item) wstree_expand(&tree, item, false, false);
        return item;
    }
};

using Texts = std::vector<std::u16string>;

TEST_F(OutlineTree, TheRootIsTheEditedObjectWithItsCategoriesInOrder) {
    ASSERT_NE(root(), 0);
    EXPECT_EQ(std::u16string(wstree_itemtext(&tree, root())), u"#.Bank.Account");
    EXPECT_EQ(tree.store->id(&tree, root()), OLI_ROOT);
    EXPECT_EQ(std::u16string(tree.prefix), u"#.Bank");
    EXPECT_EQ(texts(root()), (Texts{u"[Constructors]", u"[Fields]", u"[Properties]", u"[Methods]", u"[Classes]"}));
    EXPECT_TRUE(memtree_button(&tree, root()));
}

TEST_F(OutlineTree, ConstructorsHoldTheImplementsConstructorFunctionsMethodsTheOthers) {
    TItem ctors = open(child(root(), u"[Constructors]"));
    TItem methods = open(child(root(), u"[Methods]"));
    EXPECT_EQ(texts(ctors), (Texts{u"Make"}));
    EXPECT_EQ(texts(methods), (Texts{u"Total", u"Hidden"})) << "the property's accessor is no method";
    EXPECT_EQ(tree.store->id(&tree, child(ctors, u"Make")), OLI_CONSTRUCTOR);
    EXPECT_EQ(tree.store->id(&tree, child(methods, u"Total")), OLI_METHOD);
    EXPECT_EQ(memtree_image(&tree, child(methods, u"Total")), 13) << "public";
    EXPECT_EQ(memtree_image(&tree, child(methods, u"Hidden")), 14);
}

TEST_F(OutlineTree, FieldsPropertiesAndAnInnerClassGroupedAgain) {
    EXPECT_EQ(texts(open(child(root(), u"[Fields]"))), (Texts{u"Balance"}));
    EXPECT_EQ(texts(open(child(root(), u"[Properties]"))), (Texts{u"Rate"}));
    TItem classes = open(child(root(), u"[Classes]"));
    TItem entry = child(classes, u"Entry");
    ASSERT_NE(entry, 0);
    EXPECT_EQ(tree.store->id(&tree, entry), OLI_ROOT);
    EXPECT_EQ(texts(entry), (Texts{u"[Constructors]", u"[Methods]"}));
    EXPECT_EQ(texts(open(child(entry, u"[Constructors]"))), (Texts{u"New"}));
    EXPECT_EQ(texts(open(child(entry, u"[Methods]"))), (Texts{u"Post"})) << "not the outer class's methods";
}

TEST_F(OutlineTree, AChosenMemberSelectsItsLinesAndTheRootNothing) {
    TItem methods = open(child(root(), u"[Methods]"));
    tree.store->select(&tree, child(methods, u"Total"));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], std::make_pair(7, 3));
    tree.store->select(&tree, root());
    tree.store->select(&tree, methods);
    EXPECT_EQ(selected.size(), 1u);
    TItem inner = open(child(child(open(child(root(), u"[Classes]")), u"Entry"), u"[Methods]"));
    tree.store->select(&tree, child(inner, u"Post"));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1], std::make_pair(22, 1));
}

TEST_F(OutlineTree, WithoutTheFocusAChoiceMovesNoEditor) {
    focus = false;
    TItem ctors = open(child(root(), u"[Constructors]"));
    tree.store->select(&tree, child(ctors, u"Make"));
    EXPECT_TRUE(selected.empty());
}

TEST_F(OutlineTree, AMemberGoneFromTheTextIsGoneAtTheNextOpening) {
    TItem methods = open(child(root(), u"[Methods]"));
    ASSERT_EQ(texts(methods).size(), 2u);
    std::vector<std::u32string> fewer = SCRIPT;
    fewer.erase(fewer.begin() + 11, fewer.begin() + 13);   // ∇ Hidden ... ∇
    settexts(fewer);
    wstree_populate(&tree, methods, false);
    EXPECT_EQ(texts(methods), (Texts{u"Total"}));
}

}  // namespace

namespace {

// A text of several objects: its spaces lie at the top, the root holds them.
class OutlineTreeMultiple : public OutlineTree {
protected:
    void SetUp() override {
        OutlineTree::SetUp();
        settexts({U":Namespace One", U"∇ f", U"∇", U":EndNamespace", U":Namespace Two", U":EndNamespace"});
        E()->edittype = EDT_MULTIPLE;
        src.edittype = EDT_MULTIPLE;
        wstree_populate(&tree, root(), false);
    }
};

TEST_F(OutlineTreeMultiple, TheObjectsAreTheRootsNamespaces) {
    EXPECT_EQ(texts(root()), (Texts{u"[Namespaces]"}));
    TItem spaces = open(child(root(), u"[Namespaces]"));
    EXPECT_EQ(texts(spaces), (Texts{u"One", u"Two"}));
    EXPECT_EQ(tree.store->id(&tree, child(spaces, u"One")), OLI_SPACE);
    EXPECT_EQ(texts(open(child(child(spaces, u"One"), u"[Methods]"))), (Texts{u"f"}));
    EXPECT_FALSE(memtree_button(&tree, child(spaces, u"Two"))) << "an empty namespace has no categories";
}

}  // namespace
