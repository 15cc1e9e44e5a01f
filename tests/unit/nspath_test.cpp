// Qualified names of the namespace system functions: walks through the
// namespace tree, lists of names and full names of namespaces.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sifixture.h"
#include "wsfixture.h"

namespace {

class NsPath : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        oothischeck_hook = nullptr;
        wsfresh();
    }

    // Walk the text s from the current namespace (which is current again
    // afterwards); the full name of the namespace reached, or "-" for none.
    static std::u16string walk(const std::u16string& s, NsWalkMode mode) {
        reg(REG_RIGHT).pocket = A(mkwstr(s.c_str()));
        nspush();
        W* ns = nswalk(&reg(REG_RIGHT).pocket, true, mode, 0);
        std::u16string r = ns ? fullname(ns) : u"-";
        nspop();
        slotrelease(&reg(REG_RIGHT).pocket);
        return r;
    }

    static std::u16string fullname(W* ns) {
        UW n = nspathput(ns, nullptr);
        std::u16string s(n, u'?');
        nspathput(ns, s.data() + n);
        return s;
    }
};

TEST_F(NsPath, CreatingWalksMakeEveryPartAndFindingWalksReachThem) {
    EXPECT_EQ(walk(u"a.b.c", NSW_CREATE), u"#.a.b.c");
    EXPECT_EQ(walk(u" a . b ", NSW_FIND), u"#.a.b");
    EXPECT_EQ(walk(u"a.b.##.##.##", NSW_FIND), u"#");   // the root is its own parent
    EXPECT_EQ(walk(u"a.#.a.b", NSW_FIND), u"#.a.b");
    EXPECT_EQ(walk(u"", NSW_FIND), u"#");
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(NsPath, AFailedFindingWalkLeavesNoNameBehind) {
    EXPECT_EQ(walk(u"zz.y", NSW_FIND), u"-");
    EXPECT_EQ(look(u"zz"), nullptr);
    EXPECT_EQ(walk(u"a.zz", NSW_CREATE), u"#.a.zz");
    EXPECT_EQ(walk(u"a.zz.q", NSW_FIND), u"-");
    EXPECT_EQ(curns(), rootns());
}

TEST_F(NsPath, BadPartsAreDomainErrors) {
    walk(u"a", NSW_CREATE);
    for (const char16_t* s : {u"a..b", u"#x", u"###", u"1a", u"a.", u"a b"}) {
        reg(REG_RIGHT).pocket = A(mkwstr(s));
        EXPECT_EQ(apl_catch([] { nswalk(&reg(REG_RIGHT).pocket, true, NSW_FIND, 0); }), uint32_t(ERR_DOMAIN))
            << std::string(s, s + std::char_traits<char16_t>::length(s));
        nssetcur(rootns());
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

TEST_F(NsPath, FullNamesOfUnnamedAndPlaceholderNamespaces) {
    walk(u"a.b", NSW_CREATE);
    W* a = nsderef(P(look(u"a")[SYM_VALUE]));
    nssetcur(a);
    W* b = nsderef(P(look(u"b")[SYM_VALUE]));
    nssetcur(rootns());
    // A placeholder of an outside object continues at the root.
    b[NS_FLAGS] |= NSF_OBJREP;
    EXPECT_EQ(fullname(b), u"#.b");
    b[NS_FLAGS] &= ~NSF_OBJREP;
    EXPECT_EQ(fullname(b), u"#.a.b");
    W* u = nsnew();
    ProtectedLocal keep;
    protpush(&keep, A(u));
    EXPECT_EQ(fullname(P(keep.pocket)), u"#.[Namespace]");
    W* v = nscurname();
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(pdata(v)), pocketcount(v)), u"#");
    W vv = A(v);
    _relpref(&vv);
    protdrop(&keep);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(NsPath, NameListsByItemsRowsAndOneEmptyName) {
    walk(u"a", NSW_CREATE);
    struct Case {
        const char* what;
        W (*make)();
        UW count;
    };
    const Case cases[] = {
        {"one simple vector is one name", [] { return A(mkwstr(u"a.x")); }, 1},
        {"an empty vector is none", [] { return A(mkwstr(u"")); }, 0},
        {"a matrix by rows", [] {
             W* m = getmatrix(ET_WCHAR16, 3, 3);
             std::char_traits<char16_t>::copy(static_cast<char16_t*>(pdata(m)), u"x  a.yzz ", 9);
             return A(m);
         }, 3},
    };
    for (const Case& c : cases) {
        reg(REG_RIGHT).pocket = c.make();
        nsnamelist(&reg(REG_RIGHT).pocket, nullptr);
        W* l = P(reg(REG_RIGHT).pocket);
        EXPECT_EQ(pkind(l), uint32_t(PK_REFVEC)) << c.what;
        EXPECT_EQ(nslistcount(l), c.count) << c.what;
        EXPECT_EQ(curns(), rootns()) << c.what;
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(NsPath, ListsAboveTheLimitAreLimitErrors) {
    EXPECT_EQ(apl_catch([] { W v = A(nslistalloc(NSLISTMAX)); _relpref(&v); }), 0u);
    EXPECT_EQ(apl_catch([] { nslistalloc(NSLISTMAX + 1); }), uint32_t(ERR_LIMIT));
}

}  // namespace
