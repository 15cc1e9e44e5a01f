// Namespaces: the root, new namespaces and their names, the current namespace
// and the save-and-restore bracket, system-variable vectors, nesting depth and
// the release of namespaces that only refer to each other.
#include <cstring>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sifixture.h"
#include "wsfixture.h"

namespace {

class Space : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        // ⎕IO 1 and ⎕FR unset in the clear workspace's vector
        W* v = P(stateentry(SE_SYSVARS));
        static_cast<W*>(pdata(v))[SV_IO] = A(mkint(1));
    }
};


// A new namespace named s in the current one; the name holds it.
W* named(const std::u16string& s) {
    enter(s);
    ProtectedLocal keep;
    W* n = look(s);
    pcount(n)++;
    protpush(&keep, A(n));
    W* ns = nsnew(n);
    W v = A(ns);
    keep.pocket = 0;   // the name kept the node; drop the caller's count instead
    prothead = keep.next;
    pcount(look(s))--;
    _relpref(&v);
    return nsderef(P(look(s)[SYM_VALUE]));
}

uint32_t heapcount(uint32_t tag) {
    uint32_t n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_FRAME && ptag(b) == tag) n++;
    return n;
}

TEST_F(Space, RootIsCurrentAndNamedHash) {
    W* root = rootns();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(curns(), root);
    EXPECT_EQ(root[NS_FLAGS], NSF_ROOT);
    EXPECT_EQ(root[NS_PARENT], 0);
    EXPECT_EQ(curtree(), P(root[NS_TREE]));
    EXPECT_EQ(stateentry(SE_SYSVARS), root[NS_SYSVARS]);
    W* name = P(root[NS_NAME]);
    EXPECT_EQ(nameof(name), u"#");
    EXPECT_EQ(look(u"#"), name);   // in its own tree
    EXPECT_EQ(name[SYM_OWNER], root[NS_SELF]);
    EXPECT_EQ(P(curtree()[SYM_OWNER]), P(root[NS_SELF]));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, NewNamespaceIsAChildSharingTheVector) {
    W* ns = nsnew();
    ProtectedLocal keep;
    protpush(&keep, A(ns));
    EXPECT_EQ(pcount(ns), 2u);   // its reference and the caller
    W* ref = P(ns[NS_SELF]);
    EXPECT_EQ(ptag(ns), TAG_NAMESPACE);
    EXPECT_EQ(ptag(ref), TAG_NSREF);
    EXPECT_EQ(pwords(ns), NSWORDS);
    EXPECT_EQ(pwords(ref), NSREFWORDS);
    EXPECT_EQ(ns[4], 8);
    EXPECT_EQ(ref[4], 0);
    EXPECT_EQ(ref[3], A(ns));
    EXPECT_EQ(ns[NS_PARENT], rootns()[NS_SELF]);
    EXPECT_EQ(ns[NS_SYSVARS], rootns()[NS_SYSVARS]);
    W* tree = P(ns[NS_TREE]);
    EXPECT_TRUE(symisheader(tree));
    EXPECT_EQ(tree[SYM_LEFT], 0);
    EXPECT_EQ(tree[SYM_OWNER], A(ref));
    EXPECT_EQ(nsparent(ns), rootns());
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&keep);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, NamedNamespaceIsBoundInTheCurrentOne) {
    W* ns = named(u"Util");
    W* node = look(u"Util");
    EXPECT_EQ(symclass(node), NC_NS);
    EXPECT_EQ(nsderef(P(node[SYM_VALUE])), ns);
    EXPECT_EQ(std::u16string(nameclass_text(node)), u"Namespace");
    // its name node lies in its own tree
    W* own = P(ns[NS_NAME]);
    EXPECT_EQ(nameof(own), u"Util");
    EXPECT_NE(own, node);
    EXPECT_EQ(own[SYM_OWNER], ns[NS_SELF]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, NestingStopsAt256LevelsBelowTheRoot) {
    nspush();
    for (int i = 1; i <= NSMAXDEPTH; i++) {
        ASSERT_EQ(apl_catch([] { nssetcur(named(u"L")); }), 0u) << i;
    }
    int depth = 0;
    for (W* ns = curns(); nsparent(ns); ns = nsparent(ns)) depth++;
    EXPECT_EQ(depth, NSMAXDEPTH);
    EXPECT_EQ(apl_catch([] { nsnew(); }), ERR_LIMIT);
    // the check comes before anything is held or made
    uint32_t before = heapcount(TAG_NAMESPACE);
    EXPECT_EQ(apl_catch([] { nsnew(enter(u"M")); }), ERR_LIMIT);
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before);
    EXPECT_EQ(symclass(look(u"M")), NC_UNDEF);
    nspop();
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(wscheckguarded(), 0);
}

// Pockets move under the relocation stress: the state is compared by what it
// denotes, looked up afresh.
W* rootvalue(const char16_t* s) {
    return nsderef(P(find_symbol_in(P(rootns()[NS_TREE]), s, 1, ET_WCHAR16, 1)[SYM_VALUE]));
}

TEST_F(Space, PushSetPopRestoresEverything) {
    named(u"A");
    named(u"B");
    // A is current, with B as the current instance
    nssetcurthis(rootvalue(u"A"), rootvalue(u"B"));
    ASSERT_EQ(stateentry(SE_CURINST), A(rootvalue(u"B")));
    W* head = P(rootarea[RW_SIHEAD]);
    uint32_t headkind = kindword(head);
    W headlink = head[3];
    nspush();
    EXPECT_EQ(ptag(P(rootarea[RW_SIHEAD])), TAG_SPACECTX);
    nssetcur(P(rootvalue(u"B")[NS_SELF]));   // through the reference
    EXPECT_EQ(curns(), rootvalue(u"B"));
    EXPECT_EQ(stateentry(SE_CURINST), 0);   // another namespace drops the instance
    EXPECT_EQ(curtree(), P(rootvalue(u"B")[NS_TREE]));
    enter(u"INB");                          // allocates while B is current
    ProtectedLocal keep;
    protpush(&keep, A(mkfloat(0.5)));
    protdrop(&keep);
    nspop();
    W* a = rootvalue(u"A");
    EXPECT_EQ(curns(), a);
    EXPECT_EQ(stateentry(SE_CURTREE), a[NS_TREE]);
    EXPECT_EQ(stateentry(SE_SYSVARS), a[NS_SYSVARS]);
    EXPECT_EQ(stateentry(SE_CURINST), A(rootvalue(u"B")));
    head = P(rootarea[RW_SIHEAD]);
    EXPECT_EQ(kindword(head), headkind);
    EXPECT_EQ(head[3] == 0, headlink == 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, SameNamespaceKeepsTheInstance) {
    named(u"A");
    W* a = nsderef(P(look(u"A")[SYM_VALUE]));
    nssetcurthis(rootns(), a);   // nothing below allocates
    ASSERT_EQ(stateentry(SE_CURINST), A(a));
    nssetcur(rootns());
    EXPECT_EQ(stateentry(SE_CURINST), A(a));
    nssetcur(a);
    EXPECT_EQ(stateentry(SE_CURINST), 0);
    nssetcur(rootns());
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, AssigningIoInsideAChildLeavesTheParentAlone) {
    named(u"C");
    nspush();
    nssetcur(nsderef(P(look(u"C")[SYM_VALUE])));
    W* c = curns();
    EXPECT_EQ(c[NS_SYSVARS], rootns()[NS_SYSVARS]);   // shared until assigned
    EXPECT_EQ(curio(), 1);
    W* io = sym_findtext(u"\u2395IO", 3);   // found only now: the node moves when the heap does
    ASSERT_NE(io, nullptr);
    symset(io, A(mkint(0)), NC_SYS);
    EXPECT_EQ(curio(), 0);
    c = curns();
    EXPECT_NE(c[NS_SYSVARS], rootns()[NS_SYSVARS]);
    EXPECT_EQ(stateentry(SE_SYSVARS), c[NS_SYSVARS]);
    nspop();
    EXPECT_EQ(curio(), 1);
    nspush();
    nssetcur(nsderef(P(look(u"C")[SYM_VALUE])));
    EXPECT_EQ(curio(), 0);
    nspop();
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, RestoreRefusesOtherFrames) {
    EXPECT_EQ(apl_catch([] { nsrestore(P(rootarea[RW_SIHEAD])); }), ERR_NONCE);
    EXPECT_EQ(apl_catch([] { nspop(); }), ERR_NONCE);
    nspush();
    W* f = P(rootarea[RW_SIHEAD]);
    EXPECT_EQ(apl_catch([f] { nsrestore(f); }), 0u);
    EXPECT_EQ(P(rootarea[RW_SIHEAD]), f);   // restoring leaves the frame linked
    nspop();
}

TEST_F(Space, ReferencesAndTheirNamespaces) {
    named(u"N");
    W* ns = nsderef(P(look(u"N")[SYM_VALUE]));
    W ref = ns[NS_SELF];
    EXPECT_EQ(nsderef(P(ref)), ns);
    EXPECT_EQ(nsderef(ns), ns);
    EXPECT_TRUE(isnsref(ref));
    EXPECT_TRUE(isnsref(A(ns)));
    EXPECT_FALSE(isnsref(0));
    EXPECT_FALSE(isnsref(300));
    EXPECT_FALSE(isnsref(rootarea[RW_ZERO]));
    ns[NS_FLAGS] |= NSF_OBJREP;
    EXPECT_FALSE(isnsref(A(ns)));
    EXPECT_TRUE(isnsref(ref));
    ns[NS_FLAGS] &= ~NSF_OBJREP;
    EXPECT_FALSE(nsflag100(ref));
    ns[NS_FLAGS] |= NSF_VARIABLE;
    EXPECT_TRUE(nsflag100(ref));
    EXPECT_EQ(objclass(ref, 0), 2);
    ns[NS_FLAGS] &= ~NSF_VARIABLE;
    EXPECT_EQ(objclass(ref, 0), 9);
    ns[NS_FLAGS] |= NSF_OBJCLASS;
    EXPECT_EQ(objclass(A(ns), 0), 10);
    ns[NS_FLAGS] &= ~NSF_OBJCLASS;
    // a value reference of subkind 0x1A stands for its namespace too
    W* vr = getspace(5);
    ns = nsderef(P(look(u"N")[SYM_VALUE]));
    pcount(vr) = 1;
    kindword(vr) = KW_NSVALREF;
    vr[3] = A(ns);
    EXPECT_EQ(nsderef(vr), ns);
    vr[3] = 0;
    freespace(vr);
}

TEST_F(Space, AncestryQueries) {
    named(u"P");
    nspush();
    nssetcur(nsderef(P(look(u"P")[SYM_VALUE])));
    named(u"Q");
    W* p = curns();
    W* q = nsderef(P(look(u"Q")[SYM_VALUE]));
    EXPECT_TRUE(nswithin(q, p));
    EXPECT_TRUE(nswithin(q, rootns()));
    EXPECT_TRUE(nswithin(q, q));
    EXPECT_FALSE(nswithin(p, q));
    EXPECT_TRUE(nsincur(p));
    EXPECT_TRUE(nsincur(rootns()));
    EXPECT_TRUE(nsincur(nullptr));
    EXPECT_FALSE(nsincur(q));
    EXPECT_FALSE(nscurisclass());
    p[NS_FLAGS] |= NSF_CLASSSCRIPT;
    EXPECT_TRUE(nscurisclass());
    p[NS_FLAGS] &= ~NSF_CLASSSCRIPT;
    EXPECT_EQ(nsstackns(0), A(rootns()));   // the context saved by nspush
    nspop();
}

TEST_F(Space, NamespacesThatReferToEachOtherAreReleasedTogether) {
    uint32_t before = heapcount(TAG_NAMESPACE);
    named(u"A");
    named(u"B");
    // A.x holds B and B.y holds A, through their references
    for (auto [in, var, other] : {std::tuple{u"A", u"x", u"B"}, std::tuple{u"B", u"y", u"A"}}) {
        nspush();
        nssetcur(nsderef(P(look(in)[SYM_VALUE])));
        enter(var);
        nspop();
        W* target = nsderef(P(look(other)[SYM_VALUE]));
        W ref = target[NS_SELF];
        pcount(P(ref))++;
        W* ns = nsderef(P(look(in)[SYM_VALUE]));
        W* node = find_symbol_in(P(ns[NS_TREE]), var, 1, ET_WCHAR16, 1);
        symset(node, ref, NC_NS);
    }
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before + 2);
    symset(look(u"A"), 0, NC_UNDEF);   // B still holds A
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before + 2);
    EXPECT_EQ(wscheckguarded(), 0);
    symset(look(u"B"), 0, NC_UNDEF);   // now nothing outside holds either
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before);
    EXPECT_EQ(heapcount(TAG_NSREF), before);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, NamespaceHeldThroughAChildIsKept) {
    uint32_t before = heapcount(TAG_NAMESPACE);
    named(u"OUTER");
    nspush();
    nssetcur(nsderef(P(look(u"OUTER")[SYM_VALUE])));
    named(u"INNER");
    nspop();
    // a root name holds the child; the parent's name goes
    enter(u"KEEP");
    W* outer = nsderef(P(look(u"OUTER")[SYM_VALUE]));
    W* inner = nsderef(P(find_symbol_in(P(outer[NS_TREE]), u"INNER", 5, ET_WCHAR16, 1)[SYM_VALUE]));
    W iref = inner[NS_SELF];
    pcount(P(iref))++;
    symset(look(u"KEEP"), iref, NC_NS);
    symset(look(u"OUTER"), 0, NC_UNDEF);
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before + 2);   // the child's parent link holds it
    inner = nsderef(P(look(u"KEEP")[SYM_VALUE]));
    ASSERT_NE(nsparent(inner), nullptr);
    EXPECT_EQ(nsparent(nsparent(inner)), rootns());
    symset(look(u"KEEP"), 0, NC_UNDEF);
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, BoundRecordsRememberTheNamespaceAndInstance) {
    ProtectedLocal rec;
    protpush(&rec);
    nscallpush(&rec.pocket);
    W* r = P(rec.pocket);
    EXPECT_EQ(pkind(r), PK_DERIVED);
    EXPECT_EQ(r[4], 69);
    EXPECT_EQ(r[5], A(rootns()));
    EXPECT_EQ(r[3], 0);
    named(u"I");
    nssetcurthis(rootns(), nsderef(P(look(u"I")[SYM_VALUE])));
    nscallpush(&rec.pocket);
    r = P(rec.pocket);
    EXPECT_EQ(r[4], 183);
    EXPECT_EQ(r[5], stateentry(SE_CURINST));
    EXPECT_EQ(P(r[3])[4], 69);
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&rec);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Space, SavedPairIsRestoredAndReleased) {
    named(u"S");
    W* s = nsderef(P(look(u"S")[SYM_VALUE]));
    W saved[2] = {A(s), A(s)};
    pcount(s) += 2;
    nsframerestore(saved);
    EXPECT_EQ(curns(), s);
    EXPECT_EQ(stateentry(SE_CURINST), A(s));
    EXPECT_EQ(saved[0], 0);
    EXPECT_EQ(saved[1], 0);
    nssetcur(rootns());
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
