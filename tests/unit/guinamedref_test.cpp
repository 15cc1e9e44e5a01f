// A Cursor property given by name keeps the name made absolute and the
// number of the Cursor it names, found when it is set and again when a
// Cursor of that name is made: the window side reads the number and never
// looks a name up.  ⎕WG gives the name back relative to the current
// namespace.
#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"

namespace {

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

class GuiNamedRef : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        // forms and cursors made without windows
        guisvc.create[GC_FORM] = made;
        guisvc.create[GC_CURSOR] = made;
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    // The object a name of namespace space (#, unless given) holds, 0 for none.
    static int32_t obj(const char16_t* name, W* space = nullptr) {
        if (!space) space = rootns();
        W* node = find_symbol_in(P(space[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1);
        W* ns = node ? gui_heldns(node) : nullptr;
        return ns ? guins_obj(ns) : 0;
    }
    // The Cursor that object n's Cursor property names, -1 when it holds no name.
    static int32_t named(int32_t n) {
        W v = P(guiobj_at(n)[GO_STORE])[PS_CURSOR];
        return gui_isnamedref(v) ? gui_namedrefobj(v) : -1;
    }
};

TEST_F(GuiNamedRef, TheCursorANameMeansIsFoundWhenItIsSetOrMade) {
    run(U"'F'⎕WC'Form'('CursorObj' 'C')");
    int32_t f = obj(u"F");
    EXPECT_EQ(named(f), 0) << "no such Cursor yet";
    EXPECT_TRUE(runquiet(U"r←÷(,'C')≡'F'⎕WG'CursorObj'") == 0);
    run(U"'C'⎕WC'Cursor'");
    EXPECT_EQ(named(f), obj(u"C")) << "made after the name was given";
    run(U"'G'⎕WC'Form'('Cursor' '#.C')");
    EXPECT_EQ(named(obj(u"G")), obj(u"C")) << "found when it is set";
    run(U"'D'⎕WC'Cursor' ⋄ 'F'⎕WS'CursorObj' 'D'");
    int32_t d = obj(u"D");
    EXPECT_EQ(named(f), d);
    // a Cursor of another name that takes over the number of one gone is not
    // what the name means
    run(U"⎕EX'D' ⋄ 'E'⎕WC'Cursor'");
    int32_t e = obj(u"E");
    ProtectedLocal ref;
    protpush(&ref, si_ref(P(guiobj_at(f)[GO_STORE])[PS_CURSOR]));
    P(ref.pocket)[6] = e;
    gui_namedref_made(e, &ref.pocket);
    EXPECT_EQ(named(f), 0);
    protdrop(&ref);
    run(U"'D'⎕WC'Cursor'");
    EXPECT_EQ(named(f), obj(u"D")) << "made again under the name";
    // names are kept whole and shown from where ⎕WG runs
    run(U"'F.K'⎕WC'Cursor' ⋄ 'F'⎕WS'Cursor' 'F.K'");
    EXPECT_EQ(named(f), obj(u"K", gui_nsvalue(guiobj_at(f)[GO_NS])));
    EXPECT_TRUE(runquiet(U"r←÷(,'K')≡F.⎕WG'Cursor'") == 0) << "relative to #.F";
    EXPECT_TRUE(runquiet(U"r←÷'F.K'≡'F'⎕WG'Cursor'") == 0) << "relative to #";
    // a number is kept as a number, a malformed name refused
    run(U"'F'⎕WS'Cursor' 1");
    EXPECT_EQ(named(f), -1);
    EXPECT_TRUE(runquiet(U"r←÷1≡'F'⎕WG'Cursor'") == 0);
    EXPECT_EQ(runquiet(U"'F'⎕WS'CursorObj' 'a b'"), uint32_t(ERR_DOMAIN));
}

// The name is followed down its parts, each a namespace's own name in the
// one before; names that only hold a reference, parts that are no
// namespace and objects gone name nothing.
TEST_F(GuiNamedRef, ANameIsFollowedDownItsParts) {
    run(U"'F'⎕WC'Form' ⋄ 'F.G'⎕WC'Form' ⋄ 'F.G.C'⎕WC'Cursor' ⋄ 'C'⎕WC'Cursor' ⋄ 'N'⎕WC'NameSpace' ⋄ N.R←F.G");
    run(U"R←C ⋄ v←3 ⋄ 'F.H'⎕WC'Form' ⋄ 'F.H.C'⎕WC'Cursor' ⋄ ⎕EX'F.H.C'");
    int32_t f = obj(u"F");
    W* fns = gui_nsvalue(guiobj_at(f)[GO_NS]);
    int32_t inner = obj(u"C", gui_nsvalue(guiobj_at(obj(u"G", fns))[GO_NS]));
    ASSERT_GT(inner, 0);
    struct Case {
        const char32_t* name;
        int32_t want;
    } cases[] = {
        {U"#.F.G.C", inner}, {U"F.G.C", inner}, {U"#.C", obj(u"C")}, {U"#.F.G.##.G.C", inner},
        {U"#.F.G", obj(u"G", fns)}, {U"#", 1},
        {U"R", 0},          // a reference to C under another name
        {U"N.R.C", 0},      // a part that holds a reference to #.F.G
        {U"v.C", 0},        // a part that is no namespace
        {U"F.X.C", 0},      // a part not defined
        {U"F.H.C", 0},      // an object gone
    };
    for (const Case& c : cases) {
        std::u32string set = U"'F'⎕WS'CursorObj' '" + std::u32string(c.name) + U"'";
        run(set.c_str());
        EXPECT_EQ(named(f), c.want) << std::string(c.name, c.name + std::char_traits<char32_t>::length(c.name));
    }
}

}  // namespace
