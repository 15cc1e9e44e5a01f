// Small tagged records, interning of three-slot records, attachments and the
// link records of functions, dfn records and namespaces.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/dfns.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "sifixture.h"
#include "state/records.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

class Records : public SiFixture {
protected:
    // A nested vector of the integers given (each item its own scalar).
    static W* ints(std::initializer_list<int32_t> v) {
        ProtectedLocal keep;
        protpush(&keep, A(getarray(ET_NESTED, 1, UW(v.size()))));
        W* d = static_cast<W*>(pdata(P(keep.pocket)));
        for (UW i = 0; i < v.size(); i++) d[i] = 0;
        UW i = 0;
        for (int32_t x : v) {
            W item = A(mkint(x));
            static_cast<W*>(pdata(P(keep.pocket)))[i++] = item;
        }
        W r = keep.pocket;
        keep.pocket = 0;
        prothead = keep.next;
        return P(r);
    }
    // The function record of name s, given a fresh one (kind-word flags).
    static W* namedfn(const std::u16string& s, uint32_t flags = 0) {
        ProtectedLocal fn;
        protpush(&fn, A(fnpocket(1, flags)));
        W* node = enter(s);
        symset(node, fn.pocket, NC_FN);
        fn.pocket = 0;
        prothead = fn.next;
        return P(symget(look(s)));
    }
};

TEST_F(Records, ConstructorsGiveTagSizeAndSlots) {
    struct Case {
        const char* what;
        W* (*make)();
        uint32_t tag;
        W words, slots;
    } cases[] = {
        {"four-slot", si_newtag, TAG_FOURSLOT, 11, 4},
        {"three-slot", newtriple, TAG_TRIPLE, 8, 3},
        {"no pairs", [] { return si_newpairs(0); }, TAG_PAIRS, 5, 0},
        {"three pairs", [] { return si_newpairs(3); }, TAG_PAIRS, 14, 6},
    };
    for (const Case& c : cases) {
        W r = A(c.make());
        EXPECT_EQ(ptag(P(r)), c.tag) << c.what;
        EXPECT_EQ(pwords(P(r)), c.words) << c.what;
        EXPECT_EQ(P(r)[4], c.slots) << c.what;
        EXPECT_EQ(pcount(P(r)), 1) << c.what;
        for (W i = 3; i < c.words; i++) {
            if (i == 4) continue;   // the slot count
            EXPECT_EQ(P(r)[i], 0) << c.what << " word " << i;
        }
        _relpref(&r);
    }
    EXPECT_TRUE(sound());
}

TEST_F(Records, InterningFindsAMatchingRecordOrChainsTheNewOne) {
    ProtectedLocal list, a, b, c;
    protpush(&list);
    protpush(&a, A(newtriple()));
    P(a.pocket)[5] = A(mkint(7));
    P(a.pocket)[6] = A(mkstr8("ab", 2));
    EXPECT_EQ(A(tripleintern(&list.pocket, P(a.pocket))), a.pocket);
    EXPECT_EQ(list.pocket, a.pocket);
    EXPECT_EQ(pcount(P(a.pocket)), 2);
    // Equal by match, not by address: the chained record comes back, the chain
    // is unchanged and the new record gains nothing.
    protpush(&b, A(newtriple()));
    P(b.pocket)[5] = A(mkint(7));
    P(b.pocket)[6] = A(mkstr8("ab", 2));
    EXPECT_EQ(A(tripleintern(&list.pocket, P(b.pocket))), a.pocket);
    EXPECT_EQ(list.pocket, a.pocket);
    EXPECT_EQ(P(a.pocket)[F_LINK], 0);
    EXPECT_EQ(pcount(P(b.pocket)), 1);
    // A slot that differs (an empty slot against a value) makes a new entry, first.
    protpush(&c, A(newtriple()));
    P(c.pocket)[5] = A(mkint(7));
    EXPECT_EQ(A(tripleintern(&list.pocket, P(c.pocket))), c.pocket);
    EXPECT_EQ(list.pocket, c.pocket);
    EXPECT_EQ(P(c.pocket)[F_LINK], a.pocket);
    protdrop(&c);
    protdrop(&b);
    protdrop(&a);
    protdrop(&list);
    EXPECT_TRUE(sound());
}

TEST_F(Records, AttachmentOnlyOnFlaggedFunctions) {
    namedfn(u"plain");
    namedfn(u"flagged", KW_ATTACHED);
    setvar(u"var", 3);
    EXPECT_EQ(symsysvalptr(look(u"plain")), nullptr);
    EXPECT_EQ(symsysvalptr(look(u"var")), nullptr);
    ASSERT_NE(symsysvalptr(look(u"flagged")), nullptr);
    EXPECT_EQ(attachget(look(u"flagged")), 0);
    ProtectedLocal v;
    protpush(&v, A(mkstr8("one", 3)));
    attachset(look(u"flagged"), &v.pocket);
    attachset(look(u"plain"), &v.pocket);   // nothing to set
    EXPECT_EQ(attachget(look(u"flagged")), v.pocket);
    EXPECT_EQ(pcount(P(v.pocket)), 2);
    EXPECT_EQ(P(symget(look(u"plain")))[8], 0);
    // Setting again releases the old attachment.
    ProtectedLocal w;
    protpush(&w, A(mkstr8("two", 3)));
    attachset(look(u"flagged"), &w.pocket);
    EXPECT_EQ(pcount(P(v.pocket)), 1);
    EXPECT_EQ(attachget(look(u"flagged")), w.pocket);
    protdrop(&w);
    protdrop(&v);
    EXPECT_TRUE(sound());
}

TEST_F(Records, LinksOfFunctionsAndDfnRecords) {
    namedfn(u"f");
    namedfn(u"g");
    ProtectedLocal obj, d;
    protpush(&obj, A(mkstr8("obj", 3)));
    EXPECT_FALSE(linkpresent(P(symget(look(u"f")))));
    linkset(look(u"f"), &obj.pocket, 1, 2);
    W* f = P(symget(look(u"f")));
    ASSERT_TRUE(linkpresent(f));
    W* rec = P(f[11]);
    EXPECT_EQ(ptag(rec), TAG_LINK);
    EXPECT_EQ(rec[LR_OBJECT], obj.pocket);
    EXPECT_EQ(rec[LR_A], 1);
    EXPECT_EQ(rec[LR_B], 2);
    EXPECT_EQ(pcount(P(obj.pocket)), 2);
    // Copying shares the record; clearing releases it.
    linkcopy(P(symget(look(u"f"))), P(symget(look(u"g"))));
    EXPECT_EQ(P(symget(look(u"g")))[11], P(symget(look(u"f")))[11]);
    EXPECT_EQ(pcount(P(P(symget(look(u"f")))[11])), 2);
    linkclear(P(symget(look(u"f"))));
    EXPECT_FALSE(linkpresent(P(symget(look(u"f")))));
    EXPECT_TRUE(linkpresent(P(symget(look(u"g")))));
    linkclear(P(symget(look(u"g"))));
    EXPECT_EQ(pcount(P(obj.pocket)), 1);
    // A dfn record's link slot is word 19.
    protpush(&d, A(dfn_new()));
    ProtectedLocal lk;
    protpush(&lk, A(newlink(&obj.pocket, 0, 0)));
    P(d.pocket)[19] = si_ref(lk.pocket);
    EXPECT_TRUE(linkpresent(P(d.pocket)));
    linkclear(P(d.pocket));
    EXPECT_FALSE(linkpresent(P(d.pocket)));
    protdrop(&lk);
    protdrop(&d);
    protdrop(&obj);
    EXPECT_TRUE(sound());
}

// A dfn record that takes a link passes it to the running records of the same
// code on the state indicator, not to those of another code.
TEST_F(Records, LinkCopyReachesRunningCopiesOfADfn) {
    namedfn(u"f");
    ProtectedLocal obj, code, other, to;
    protpush(&obj, A(mkstr8("obj", 3)));
    protpush(&code, A(mkstr8("code", 4)));
    protpush(&other, A(mkstr8("other", 5)));
    linkset(look(u"f"), &obj.pocket, 0, 0);
    protpush(&to, A(dfn_new()));
    P(to.pocket)[DF_CODE] = si_ref(code.pocket);
    // Two frames of the same code and one of another, newest first; each is
    // linked before the next allocation, and read back through the chain.
    for (int k = 0; k < 3; k++) {
        W* d = dfn_new();
        d[DF_CODE] = si_ref(k < 2 ? code.pocket : other.pocket);
        si_link(d);
    }
    linkcopy(P(symget(look(u"f"))), P(to.pocket));
    W rec = P(symget(look(u"f")))[11];
    W* differ = sitop();
    W* same1 = P(differ[F_LINK]);
    W* same0 = P(same1[F_LINK]);
    EXPECT_EQ(P(to.pocket)[19], rec);
    EXPECT_EQ(same0[19], rec);
    EXPECT_EQ(same1[19], rec);
    EXPECT_EQ(differ[19], 0);
    EXPECT_EQ(pcount(P(rec)), 4);
    for (int i = 0; i < 3; i++) {
        W f = A(si_unlink());
        _relpref(&f);
    }
    EXPECT_EQ(pcount(P(P(symget(look(u"f")))[11])), 2);
    protdrop(&to);
    protdrop(&other);
    protdrop(&code);
    protdrop(&obj);
    EXPECT_TRUE(sound());
}

// Every link record's vector lets go of the item that older layouts cached
// in its word 5; what a link holds otherwise stays as it was.
TEST_F(Records, LinkObjClearReleasesTheCachedItemsOfLinkedVectors) {
    ProtectedLocal vec, cached, str, kept, onstr, ns, onns;
    protpush(&vec, A(ints({10, 100000, 30})));   // item 1 no shared scalar
    protpush(&cached, si_ref(static_cast<W*>(pdata(P(vec.pocket)))[1]));
    protpush(&str, A(mkstr8("obj", 3)));
    protpush(&kept, A(newlink(&vec.pocket, 5, 6)));
    protpush(&onstr, A(newlink(&str.pocket, 0, 0)));
    protpush(&ns, A(nsnew()));
    protpush(&onns, A(newlink(&ns.pocket, 0, 0)));
    // held where the collector moves them: the clearing may compact
    ProtectedLocal tree, third;
    protpush(&tree, si_ref(P(ns.pocket)[NS_TREE]));
    protpush(&third, si_ref(static_cast<W*>(pdata(P(vec.pocket)))[2]));
    EXPECT_EQ(pcount(P(cached.pocket)), 2);
    linkobjclear();
    W* v = P(vec.pocket);
    EXPECT_EQ(P(kept.pocket)[LR_OBJECT], vec.pocket);
    EXPECT_EQ(P(kept.pocket)[LR_A], 5);
    EXPECT_EQ(pcount(P(cached.pocket)), 1);   // only this test holds it now
    EXPECT_EQ(static_cast<W*>(pdata(v))[1], rootarea[RW_ZILDE]);
    EXPECT_EQ(pocketcount(v), 3u);
    EXPECT_EQ(static_cast<W*>(pdata(v))[2], third.pocket);
    // a string and a namespace have no cached item
    EXPECT_EQ(P(onstr.pocket)[LR_OBJECT], str.pocket);
    EXPECT_EQ(pcount(P(str.pocket)), 2);
    EXPECT_EQ(P(ns.pocket)[NS_TREE], tree.pocket);
    linkobjclear();   // a second run leaves the vector as it is
    EXPECT_EQ(static_cast<W*>(pdata(P(vec.pocket)))[1], rootarea[RW_ZILDE]);
    protdrop(&third);
    protdrop(&tree);
    protdrop(&onns);
    protdrop(&ns);
    protdrop(&onstr);
    protdrop(&kept);
    protdrop(&str);
    protdrop(&cached);
    protdrop(&vec);
    EXPECT_TRUE(sound());
}

TEST_F(Records, ValuesWithoutALinkSlot) {
    setvar(u"var", 3);
    ProtectedLocal obj;
    protpush(&obj, A(mkstr8("obj", 3)));
    linkset(look(u"var"), &obj.pocket, 1, 2);   // made and released again
    EXPECT_EQ(pcount(P(obj.pocket)), 1);
    // A namespace without a class record has no link slot.
    ProtectedLocal ns;
    protpush(&ns, A(nsnew()));
    ASSERT_EQ(P(ns.pocket)[NS_CLASS], 0);
    EXPECT_FALSE(linkpresent(P(ns.pocket)));
    linkclear(P(ns.pocket));
    EXPECT_EQ(P(ns.pocket)[NS_CLASS], 0);
    protdrop(&ns);
    protdrop(&obj);
    EXPECT_TRUE(sound());
}

TEST_F(Records, LinkItemsNeedFiveItems) {
    ProtectedLocal four, five;
    protpush(&four, A(ints({1, 2, 3, 4})));
    protpush(&five, A(ints({1, 2, 3, 40, 50})));
    int32_t first = -1, last = -1;
    EXPECT_EQ(linkitems(P(four.pocket), &first, &last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(linkitems(P(five.pocket), &first, &last), 1);
    EXPECT_EQ(first, 40);
    EXPECT_EQ(last, 50);
    // Item 3 is replaced only in a vector of more than three items; the
    // caller's reference goes either way.
    ProtectedLocal o;
    protpush(&o, A(mkstr8("new", 3)));
    auto item2 = [](ProtectedLocal& v) { return static_cast<W*>(pdata(P(v.pocket)))[2]; };
    linkvalset(P(four.pocket), &o.pocket);
    EXPECT_EQ(o.pocket, 0);
    EXPECT_EQ(std::string(static_cast<char*>(pdata(P(item2(four)))), 3), "new");
    EXPECT_EQ(pcount(P(item2(four))), 1);
    ProtectedLocal three;
    protpush(&three, A(ints({1, 2, 3})));
    o.pocket = si_ref(item2(four));
    linkvalset(P(three.pocket), &o.pocket);
    EXPECT_EQ(pcount(P(item2(four))), 1);
    EXPECT_EQ(pock_scalarint(P(static_cast<W*>(pdata(P(three.pocket)))[2]), 0), 3);
    protdrop(&three);
    protdrop(&o);
    protdrop(&five);
    protdrop(&four);
    EXPECT_TRUE(sound());
}


TEST_F(Records, SharedTripleIsMadeOnceAndHeldByTheChain) {
    namedfn(u"plain");
    namedfn(u"bare", KW_ATTACHED);
    namedfn(u"flagged", KW_ATTACHED);
    ProtectedLocal s;
    protpush(&s, A(si_newtag()));
    attachset(look(u"flagged"), &s.pocket);
    // No attachment pocket, or no attachment word: nothing to share.
    EXPECT_EQ(sharedtriple(look(u"plain")), nullptr);
    EXPECT_EQ(sharedtriple(look(u"bare")), nullptr);
    W first = A(sharedtriple(look(u"flagged")));
    EXPECT_EQ(ptag(P(first)), TAG_TRIPLE);
    EXPECT_EQ(P(s.pocket)[6], first);
    EXPECT_EQ(pcount(P(first)), 1);
    for (int i = 5; i < 8; i++) EXPECT_EQ(P(first)[i], 0) << "slot " << i;
    // Asked again, the chained record comes back and nothing is made.
    EXPECT_EQ(A(sharedtriple(look(u"flagged"))), first);
    EXPECT_EQ(pcount(P(first)), 1);
    EXPECT_EQ(P(first)[F_LINK], 0);
    protdrop(&s);
    EXPECT_TRUE(sound());
}

TEST_F(Records, OlderLayoutsAreConverted) {
    namedfn(u"old", KW_ATTACHED);
    ProtectedLocal s, five, pairs, spare;
    protpush(&s, A(si_newtag()));
    protpush(&five, A(mkstr8("five", 4)));
    protpush(&pairs, A(si_newpairs(1)));
    protpush(&spare, A(mkstr8("spare", 5)));
    P(s.pocket)[5] = si_ref(five.pocket);
    P(s.pocket)[6] = si_ref(pairs.pocket);
    P(s.pocket)[7] = si_ref(spare.pocket);
    attachset(look(u"old"), &s.pocket);
    convwrap(P(symget(look(u"old"))));
    W* t = P(P(s.pocket)[6]);
    ASSERT_EQ(ptag(t), TAG_TRIPLE);
    EXPECT_EQ(t[5], five.pocket);
    EXPECT_EQ(t[6], pairs.pocket);
    EXPECT_EQ(P(s.pocket)[5], 0);
    EXPECT_EQ(P(s.pocket)[7], 0);
    EXPECT_EQ(pcount(P(five.pocket)), 2);
    EXPECT_EQ(pcount(P(pairs.pocket)), 2);
    EXPECT_EQ(pcount(P(spare.pocket)), 1);
    // Converted once: the wrapped layout is left alone.
    W wrapped = P(s.pocket)[6];
    convwrap(P(symget(look(u"old"))));
    EXPECT_EQ(P(s.pocket)[6], wrapped);

    // A namespace whose class record keeps a nested array in its link slot.
    ProtectedLocal ns, arr;
    protpush(&ns, A(nsnew()));
    protpush(&arr, A(ints({1, 2})));
    W* c = si_newtag();
    P(ns.pocket)[NS_CLASS] = A(c);
    c[6] = si_ref(arr.pocket);
    convnslink(P(ns.pocket));
    W* rec = P(P(P(ns.pocket)[NS_CLASS])[6]);
    ASSERT_EQ(ptag(rec), TAG_LINK);
    EXPECT_EQ(rec[LR_OBJECT], arr.pocket);
    EXPECT_EQ(rec[LR_A], 0);
    EXPECT_EQ(rec[LR_B], 0);
    EXPECT_EQ(pcount(rec), 1);
    EXPECT_EQ(pcount(P(arr.pocket)), 2);
    EXPECT_TRUE(linkpresent(P(ns.pocket)));
    // A link record already there is kept.
    convnslink(P(ns.pocket));
    EXPECT_EQ(P(P(P(ns.pocket)[NS_CLASS])[6]), rec);
    protdrop(&arr);
    protdrop(&ns);
    protdrop(&spare);
    protdrop(&pairs);
    protdrop(&five);
    protdrop(&s);
    EXPECT_TRUE(sound());
}

}  // namespace
