// Dropping references, the release rules by kind, the per-kind reference
// visitors and the reachability walk.
#include <pthread.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/provider.h"
#include "exec/fixfn.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

W* scalar(int64_t v) {
    W* p = getarray(ET_INT64, 0, 1);
    *static_cast<int64_t*>(pdata(p)) = v;
    return p;
}

bool isfree(W* p) { return p[0] > 0; }

// What the hooks saw.
struct Seen {
    int calls;
    W* last;
    int keep;
    W args[4];
};
Seen seen;

int seehook(W* p) {
    seen.calls++;
    seen.last = p;
    return seen.keep;
}

void seedestructor(W nrefs, W nplain, W* refs, W* plain) {
    seen.calls++;
    seen.args[0] = nrefs;
    seen.args[1] = nplain;
    seen.args[2] = A(refs);
    seen.args[3] = A(plain);
}

class Release : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        seen = Seen{};
        relhook_symnode = relhook_poolnode = relhook_namespace = relhook_foreign = nullptr;
        for (auto& d : destructors) d = nullptr;
        for (int i = 0; i < NRESKINDS; i++)
            if (i != 1 && i != 15) resreltable[i].hook = nullptr;
    }
    void TearDown() override {
        relhook_symnode = relhook_poolnode = relhook_namespace = relhook_foreign = nullptr;
        for (auto& d : destructors) d = nullptr;
        WsFixture::TearDown();
    }
};

TEST_F(Release, SharedArrayLosesOneReference) {
    W* p = scalar(7);
    pcount(p) = 2;
    W slot = A(p);
    _relpref(&slot);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(pcount(p), 1u);
    EXPECT_FALSE(isfree(p));
    EXPECT_EQ(*static_cast<int64_t*>(pdata(p)), 7);
}

TEST_F(Release, LastReferenceFreesTheNestedValueAndSharedItemsSurvive) {
    W* shared = scalar(1);
    W* v = getarray(ET_NESTED, 1, 3);
    W* own = scalar(2);
    elems(v)[0] = A(shared);
    elems(v)[1] = A(own);
    elems(v)[2] = A(shared);
    pcount(shared) = 3;   // v's two items and one more holder
    W slot = A(v);
    _relpref(&slot);
    EXPECT_TRUE(isfree(v));
    EXPECT_TRUE(isfree(own));
    EXPECT_FALSE(isfree(shared));
    EXPECT_EQ(pcount(shared), 1u);
}

TEST_F(Release, SimpleArrayLowersTheFreeHint) {
    W* a = scalar(1);
    scalar(2);
    freehint = heapend;
    W slot = A(a);
    _relpref(&slot);
    EXPECT_TRUE(isfree(a));
    EXPECT_EQ(freehint, a);
}

// A chain of a million nested scalars, released on a thread whose stack could
// not hold even a small frame per level.
void* dropregister(void*) {
    _relpref(&reg(2).pocket);
    return nullptr;
}

TEST_F(Release, MillionDeepChainNeedsNoRecursion) {
    constexpr int depth = 1000000;
    reg(2).pocket = A(scalar(42));
    for (int i = 0; i < depth; i++) {
        W* v = getarray(ET_NESTED, 0, 1);
        elems(v)[0] = reg(2).pocket;
        reg(2).pocket = A(v);
    }
    ASSERT_EQ(inuse(), depth + 1);

    ASSERT_TRUE(runonsmallstack(dropregister));

    EXPECT_EQ(reg(2).pocket, 0);
    EXPECT_EQ(inuse(), 0);
    // the work list is empty again: a later release still works
    W* v = getarray(ET_NESTED, 1, 1);
    elems(v)[0] = A(scalar(3));
    W slot = A(v);
    _relpref(&slot);
    EXPECT_EQ(inuse(), 0);
}

// ---- symbol nodes ------------------------------------------------------------------

TEST_F(Release, SymbolNodeGoesToTheSymbolTableNeverFreed) {
    relhook_symnode = seehook;
    W* node = record(PK_SYMBOL, 8);
    W* value = scalar(5);
    node[5] = A(value);
    W slot = A(node);
    _relpref(&slot);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last, node);
    EXPECT_FALSE(isfree(node));
    EXPECT_FALSE(isfree(value));   // the node's value is the symbol table's business
    EXPECT_EQ(pcount(node), 0u);
}

TEST_F(Release, ConstantTreeNodeGoesToTheTreeBelowTwoReferences) {
    relhook_poolnode = seehook;
    relhook_symnode = seehook;
    W* node = record(PK_SYMBOL, 6, 3);
    W slot = A(node);
    _relpref(&slot);   // 2 left: the tree still holds it
    EXPECT_EQ(seen.calls, 0);
    slot = A(node);
    _relpref(&slot);   // 1 left
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last, node);
    EXPECT_FALSE(isfree(node));
}

// ---- resource records ----------------------------------------------------------------

TEST_F(Release, NeverReleasedResourceIsFatal) {
    for (int sub : {1, 15}) {
        W* r = record(PK_RESOURCE | (uint32_t(sub) << 4), 6);
        EXPECT_EXIT(
            {
                W slot = A(r);
                _relpref(&slot);
            },
            testing::ExitedWithCode(3), "")
            << "subkind " << sub;
    }
}

struct ResCase {
    int sub;
    UW count;      // before the drop
    bool hook;     // a hook is installed (it lets the record die)
    int calls;     // expected hook calls
    bool freed;
};

TEST_F(Release, ResourceThresholdsBySubkind) {
    const ResCase cases[] = {
        {2, 3, true, 0, false},   // two references left: kept at once
        {2, 2, true, 1, true},    // one left: the shared variable's hook decides
        {3, 2, true, 0, false},   // a conversation is kept while referenced
        {3, 1, true, 1, true},
        {20, 1, false, 0, true},  // a socket without a hook simply dies
        {26, 2, false, 0, false}, // no hook installed: kept while referenced
        {26, 1, false, 0, true},
    };
    for (const ResCase& c : cases) {
        seen = Seen{};
        setreshook(c.sub, c.hook ? seehook : nullptr);
        W* r = record(PK_RESOURCE | (uint32_t(c.sub) << 4), 16, c.count);
        W slot = A(r);
        _relpref(&slot);
        EXPECT_EQ(seen.calls, c.calls) << "subkind " << c.sub << " count " << c.count;
        EXPECT_EQ(isfree(r), c.freed) << "subkind " << c.sub << " count " << c.count;
        setreshook(c.sub, nullptr);
    }
}

TEST_F(Release, ForeignRecordHookSeesTheLastButOneDrop) {
    relhook_foreign = seehook;
    W* r = record(PK_FOREIGN, 6, 2);
    W slot = A(r);
    _relpref(&slot);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(isfree(r));
}

// ---- frames and tagged records --------------------------------------------------------

TEST_F(Release, FrameKeptAtOneFreedAtZero) {
    W* f = record(0x3005, 24, 2);
    W* v = scalar(9);
    f[9] = A(v);
    W slot = A(f);
    _relpref(&slot);
    EXPECT_FALSE(isfree(f));
    EXPECT_EQ(pcount(f), 1u);
    slot = A(f);
    _relpref(&slot);
    EXPECT_TRUE(isfree(f));
    EXPECT_TRUE(isfree(v));
}

TEST_F(Release, NamespaceReferenceHandsTheDropToItsNamespace) {
    relhook_namespace = seehook;
    seen.keep = 1;
    W* ns = record(TAG_NAMESPACE, 16, 1);
    W* ref = record(TAG_NSREF, 6, 2);
    ref[3] = A(ns);
    pcount(ns) = 2;
    W slot = A(ref);
    _relpref(&slot);
    EXPECT_FALSE(isfree(ref));
    EXPECT_EQ(pcount(ref), 1u);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last, ns);
    EXPECT_EQ(pcount(ns), 2u);   // raised and dropped again
}

TEST_F(Release, DestructorRecordRunsItsDestructorAndDies) {
    destructors[1] = seedestructor;
    W* block = record(PK_DATA, 5);
    W* held = scalar(4);
    // word 4: two references (5 and 6); word 7 selects destructor 1; words 8, 9 plain
    W* r = record(0x5255, 10, 2);
    r[4] = 2;
    r[5] = A(block);
    r[6] = A(held);
    r[7] = 1;
    W slot = A(r);
    _relpref(&slot);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.args[0], 1);
    EXPECT_EQ(seen.args[1], 2);
    EXPECT_EQ(seen.args[2], A(r + 6));
    EXPECT_EQ(seen.args[3], A(r + 8));
    EXPECT_TRUE(isfree(block));
    EXPECT_TRUE(isfree(held));
    EXPECT_TRUE(isfree(r));
}

TEST_F(Release, RundestructorFreesNothing) {
    destructors[0] = seedestructor;
    W* r = record(0x5255, 8, 1);
    r[4] = 1;
    r[6] = 0;   // destructor 0; word 7 the other plain word
    rundestructor(r);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.args[0], 0);
    EXPECT_EQ(seen.args[1], 1);
    EXPECT_FALSE(isfree(r));
}

TEST_F(Release, BackLinkedPairIsCutAndBothGo) {
    W* r = record(0x58B5, 12, 2);
    r[4] = 4;
    W* o = record(0x5005, 8, 1);
    o[3] = A(r);
    r[8] = A(o);
    W slot = A(r);
    _relpref(&slot);
    EXPECT_TRUE(isfree(r));
    EXPECT_TRUE(isfree(o));
}

// ---- visitors ---------------------------------------------------------------------------

W* vbase;
std::vector<int> visited;
void note(W* slot, void*) { visited.push_back(int(slot - vbase)); }

struct VisitCase {
    const char* what;
    uint32_t kw;
    std::vector<std::pair<int, W>> words;
    int all;
    std::vector<int> expect;
};

constexpr W REF = 4096;   // any value of a reference; visitors never follow it

TEST_F(Release, VisitorsOfferTheirReferenceWordsInOrder) {
    const VisitCase cases[] = {
        {"symbol node", PK_SYMBOL, {}, 0, {3, 4, 5}},
        {"symbol node, fourth reference", PK_SYMBOL | 0x80000000u, {}, 0, {3, 4, 5, 6}},
        {"reference vector", PK_REFVEC | (3 << 4), {}, 0, {3, 4, 5}},
        {"function record", PK_FUNCTION | FPK_VERSION, {}, 0, {3, 4, 5, 6, 8, 9, 10, 11}},
        {"function record, layout 1", PK_FUNCTION | 1u << 28, {}, 0, {3, 4, 5}},
        {"function record, layout 1 with user", PK_FUNCTION | 1u << 28 | FPK_HASUSER, {}, 0, {3, 4, 5, 6}},
        {"function record, layout 2 with declarations", PK_FUNCTION | 2u << 28 | FPK_HASDECLS, {}, 0, {3, 4, 5, 8, 9}},
        {"function record, layout 3 with both", PK_FUNCTION | 3u << 28 | FPK_HASUSER | FPK_HASDECLS, {}, 0, {3, 4, 5, 6, 8, 9, 10}},
        {"four references", PK_FOURREF, {}, 0, {3, 4, 5, 6}},
        {"context frame", 0x2005, {}, 0, {3, 4, 5, 7}},
        {"context frame, all", 0x2005, {}, 1, {3, 4, 5, 6, 7}},
        {"call frame", 0x10003085, {{11, 5}}, 0, {3, 9, 7, 6, 4, 12, 23, 19, 18}},
        {"call frame, subkind 5", 0x3055, {{11, REF}}, 0, {3, 9, 7, 6, 4, 12, 11, 18}},
        {"localisation, old", 0x4005, {{4, 2}}, 0, {3, 8, 9, 5, 6}},
        {"localisation, 1", 0x10004005, {{4, 2}}, 0, {3, 5, 9, 10, 6, 7}},
        {"localisation, 2", 0x20004005, {{4, 2}}, 0, {3, 5, 6, 10, 11, 7, 8}},
        {"tagged record", 0x5005, {{4, 3}, {5, REF}, {7, REF}}, 0, {3, 7, 5}},
        {"tagged record, all", 0x9005, {{4, 3}}, 1, {3, 7, 6, 5}},
        {"assignment marker", 0x7005, {}, 0, {3, 4}},
        {"class 8", 0x8005, {}, 0, {3, 4, 5, 6, 8, 9, 10, 12, 13}},
        {"subtyped 1 with list", 0x11100006, {{8, 2}}, 0, {3, 4, 5, 6, 10, 9}},
        {"subtyped 3", 0x10300006, {}, 0, {3, 4, 5}},
        {"foreign 2", PK_FOREIGN | (2 << 4), {}, 0, {3, 4, 5}},
        {"foreign 5", PK_FOREIGN | (5 << 4), {}, 0, {}},
        {"derived, immediate operator", PK_DERIVED, {{3, REF}, {4, 5}, {5, REF}}, 0, {3, 5}},
        {"derived, all", PK_DERIVED, {{3, REF}, {4, 5}, {5, REF}}, 1, {3, 4, 5}},
        {"resource 12 extended", PK_RESOURCE | (12 << 4) | 0x10000, {}, 0, {3, 5, 4, 6, 8, 9, 10, 11, 12}},
        {"resource 12", PK_RESOURCE | (12 << 4), {}, 0, {3, 5, 4, 6, 8}},
        {"resource 17", PK_RESOURCE | (17 << 4), {}, 0, {3, 8, 4, 5, 6}},
        {"resource 0", PK_RESOURCE, {}, 0, {3}},
        {"pair table", PK_PAIRTABLE | (6 << 8), {{3, 1}}, 0, {9, 7, 5}},
        {"pair table, plain", PK_PAIRTABLE, {{3, 1}}, 0, {}},
        {"plain record", PK_PLAIN, {}, 1, {}},
        {"plain data", PK_DATA, {}, 1, {}},
    };
    for (const VisitCase& c : cases) {
        W* p = record(c.kw, 32);
        for (auto [w, v] : c.words) p[w] = v;
        vbase = p;
        visited.clear();
        W h = A(p);
        visitrefs(note, &h, c.all, nullptr);
        EXPECT_EQ(visited, c.expect) << c.what;
    }
}

TEST_F(Release, EntryTableOffersTypedEntriesFromTheLast) {
    // layout 0: 40-byte entries, type at byte 48 + 40i, reference at 56 + 40i
    W* p = record(PK_ENTRYTABLE | (2u << 16), 32);
    p[3] = 4;
    char* b = reinterpret_cast<char*>(p);
    for (int i : {0, 1, 3}) *reinterpret_cast<uint32_t*>(b + 48 + 40 * i) = 0x16;
    vbase = p;
    visited.clear();
    W h = A(p);
    visitrefs(note, &h, 0, nullptr);
    // two references wanted: entries 3 and 1 (entry 0 is not reached)
    EXPECT_EQ(visited, (std::vector<int>{(56 + 120) / 8, (56 + 40) / 8}));
}

TEST_F(Release, EmptyNestedVectorOffersItsPrototypeOnce) {
    W* p = getarray(ET_NESTED, 1, 0);
    vbase = p;
    visited.clear();
    W h = A(p);
    visitrefs(note, &h, 0, nullptr);
    EXPECT_EQ(visited, std::vector<int>{4});
}

TEST_F(Release, NestedMatrixOffersEveryElement) {
    W* p = getmatrix(ET_NESTED, 2, 3);
    vbase = p;
    visited.clear();
    W h = A(p);
    visitrefs(note, &h, 0, nullptr);
    EXPECT_EQ(visited, (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(Release, RootVisitorRefusesAnyOtherPocket) {
    W* p = record(PK_ROOT, 8);
    EXPECT_EXIT(
        {
            W h = A(p);
            pocketvisitors[PK_ROOT](note, &h, 0, nullptr);
        },
        testing::ExitedWithCode(3), "");
}

TEST_F(Release, RootVisitorSkipsWordsThatAreNeverReferences) {
    vbase = rootarea;
    visited.clear();
    W h = A(rootarea);
    visitrefs(note, &h, 0, nullptr);
    for (int never : {0, 1, 2, 41, 45, 46, 47, 82, 83, 98, 128})
        EXPECT_EQ(std::count(visited.begin(), visited.end(), never), 0) << never;
    EXPECT_EQ(visited.front(), 33);   // register slot 11 first
    EXPECT_EQ(visited.back(), 127);
    rootarea[46] = REF;
    visited.clear();
    visitrefs(note, &h, 0, nullptr);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), 46), 1);
    rootarea[46] = 0;
}

int walkslots;
void countslot(W* slot, void*) {
    if (isref(*slot)) walkslots++;
}

TEST_F(Release, WalkallVisitsTheRootAndEveryPocket) {
    W* v = getarray(ET_NESTED, 1, 2);
    elems(v)[0] = A(scalar(1));
    elems(v)[1] = A(scalar(2));
    reg(2).pocket = A(v);
    W* f = record(0x9005, 8);   // unreachable but in use: still visited
    f[4] = 1;
    f[5] = elems(v)[0];
    walkslots = 0;
    walkall(countslot, nullptr);
    EXPECT_EQ(walkslots, 4);
}

// ---- reachability walk -------------------------------------------------------------------

W* vec(std::initializer_list<W*> items) {
    W* v = getarray(ET_NESTED, 1, items.size());
    W* e = elems(v);
    for (W* i : items) {
        *e++ = A(i);
        pcount(i)++;
    }
    return v;
}

std::vector<W*> offered;
W* refuse;
W* flagme;
W* maskin;
int walkfn(W* p) {
    offered.push_back(p);
    if (p == flagme) p[0] = W(UW(p[0]) & ~(UW(1) << 62));
    if (p == maskin) elems(p)[0] |= 2;
    return p != refuse;
}

std::vector<W*> reported;
int pathfn(W* p) {
    reported.push_back(p);
    return 1;
}

inline bool flagged(W* p) { return !(UW(p[0]) & (UW(1) << 62)); }

class Walk : public Release {
protected:
    // r = [a, b, a], a = [c], b = [c, d]
    W *r, *a, *b, *c, *d;
    std::vector<W> before;

    void SetUp() override {
        Release::SetUp();
        offered.clear();
        reported.clear();
        refuse = flagme = maskin = nullptr;
        c = scalar(3);
        d = scalar(4);
        a = vec({c});
        b = vec({c, d});
        r = vec({a, b, a});
        for (W* p : {a, b, c, d}) pcount(p)--;   // the making reference went into the vectors
        reg(2).pocket = A(r);
        snapshot(before);
    }
    void snapshot(std::vector<W>& s) {
        s.clear();
        for (W* b = heapstart; *b; b += pwords(b))
            for (W i = 0; i < pwords(b); i++) s.push_back(b[i]);
    }
    void expectrestored() {
        std::vector<W> after;
        snapshot(after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(wscheckguarded(), 0);
    }
};

TEST_F(Walk, EachPocketOnceBreadthFirst) {
    UW res = walkreachable(r, walkfn, 1);
    EXPECT_EQ(offered, (std::vector<W*>{r, a, b, c, d}));
    EXPECT_EQ(res, UW(3) << 62);
    expectrestored();
}

TEST_F(Walk, RefusedRootEndsAtOnce) {
    refuse = r;
    EXPECT_EQ(walkreachable(r, walkfn, 1), 0u);
    EXPECT_EQ(offered, std::vector<W*>{r});
    expectrestored();
}

TEST_F(Walk, RefusedPocketIsLeftOutWithWhatOnlyItReaches) {
    refuse = b;
    walkreachable(r, walkfn, 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), d), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), c), 1);
    expectrestored();
}

TEST_F(Walk, MaskedSlotIsNotFollowedAndTheMaskCleared) {
    maskin = a;   // a's only slot leads to c, which is then reached through b
    walkreachable(r, walkfn, 1);
    EXPECT_EQ(offered, (std::vector<W*>{r, a, b, c, d}));
    EXPECT_EQ(elems(a)[0], A(c));
    expectrestored();
}

TEST_F(Walk, FlagsReachEveryReferrerAndStayWithoutFlagsBit) {
    flagme = d;
    UW res = walkreachable(r, walkfn, 0);
    EXPECT_EQ(res, UW(1) << 63);   // the root is flagged: bit 62 clear
    EXPECT_TRUE(flagged(d));
    EXPECT_TRUE(flagged(b));
    EXPECT_TRUE(flagged(r));
    EXPECT_FALSE(flagged(a));
    EXPECT_FALSE(flagged(c));
    // a second walk reads them and clears them
    flagme = nullptr;
    walkreachable(r, walkfn, 1);
    expectrestored();
}

TEST_F(Walk, FlagTravelsBackThroughPocketsScannedEarlier) {
    // a refers to b; b is scanned after a, and only then meets the flagged d
    W* e = scalar(8);
    W* x = vec({e});
    pcount(e)--;
    W* y = vec({x});   // y scanned before x's own contents are met
    pcount(x)--;
    W* top = vec({y, x});
    pcount(y)--;
    reg(3).pocket = A(top);
    snapshot(before);
    flagme = e;
    walkreachable(top, walkfn, 0);
    EXPECT_TRUE(flagged(x));
    EXPECT_TRUE(flagged(y));
    EXPECT_TRUE(flagged(top));
    flagme = nullptr;
    walkreachable(top, walkfn, 1);
    expectrestored();
}

TEST_F(Walk, PathModeReportsReferrersUpToTheRoot) {
    W* f = scalar(6);
    W* g = vec({f});
    pcount(f)--;
    W* h = vec({g});
    pcount(g)--;
    W* top = vec({h, c});
    pcount(h)--;
    reg(3).pocket = A(top);
    snapshot(before);
    refuse = f;
    walk_setpath(pathfn, f);
    UW res = walkreachable(top, walkfn, 1);
    EXPECT_EQ(reported, (std::vector<W*>{g, h, top}));
    EXPECT_EQ(res, 1u);
    expectrestored();
}

// ---- external-function providers ------------------------------------------------------

std::vector<W> posted;
void notepost(W partner) { posted.push_back(partner); }

ProviderConn* newconn(int32_t count, W partner) {
    ProviderConn* c = static_cast<ProviderConn*>(std::malloc(sizeof(ProviderConn)));
    c->count = count;
    c->request = static_cast<W*>(std::calloc(3, sizeof(W)));
    c->request[2] = partner;
    return c;
}

class Provider : public Release {
protected:
    void SetUp() override {
        Release::SetUp();
        relhook_foreign = extfn_release;
        provider_postfn = notepost;
        provider_pending = 0;
        posted.clear();
        for (W& l : extfnlists) l = 0;
    }
    void TearDown() override {
        provider_postfn = nullptr;
        for (W& l : extfnlists) l = 0;
        Release::TearDown();
    }
    // A listed kind-0 record held by register slot k.
    W* fn(int k, ProviderConn* c) {
        W* r = record(PK_FOREIGN, 8);
        r[6] = reinterpret_cast<W>(c);
        provider_link(r);
        reg(k).pocket = A(r);
        return r;
    }
};

TEST_F(Provider, SharedConnectionEndsWithItsLastFunction) {
    ProviderConn* c = newconn(2, 77);
    W* a = fn(2, c);
    W* b = fn(3, c);
    EXPECT_EQ(pcount(a), 2u);   // the register and the list
    _relpref(&reg(2).pocket);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(isfree(a));
    EXPECT_EQ(extfnlists[0], A(b));
    _relpref(&reg(3).pocket);
    EXPECT_EQ(posted, std::vector<W>{77});
    EXPECT_EQ(provider_pending, 1);
    EXPECT_TRUE(isfree(b));
    EXPECT_EQ(extfnlists[0], 0);
}

TEST_F(Provider, LoadedFunctionsPostNothing) {
    ProviderConn* c = newconn(1, 77);
    fn(2, c);
    provider_eventhook(8);
    _relpref(&reg(2).pocket);
    EXPECT_TRUE(posted.empty());
    std::free(c->request);   // the connection belonged to the process that saved the workspace
    std::free(c);
}

TEST_F(Provider, ShutdownDropsEachConnectionOnce) {
    ProviderConn* c = newconn(2, 5);
    fn(2, c);
    fn(3, c);
    provider_eventhook(1);
    EXPECT_EQ(posted, std::vector<W>{5});
    provider_eventhook(1);
    _relpref(&reg(2).pocket);
    _relpref(&reg(3).pocket);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(Provider, ListsFollowCompactionAndLoseDeadRecords) {
    W* gap = scalar(1);
    (void)gap;   // garbage in front: the records move
    ProviderConn* lost = newconn(1, 9);
    W* dead = record(PK_FOREIGN, 8);   // listed only: unreachable
    dead[6] = reinterpret_cast<W>(lost);
    provider_link(dead);
    pcount(dead)--;
    W* live = fn(2, newconn(1, 11));
    compact(0, -1);
    EXPECT_EQ(posted, std::vector<W>{9});
    EXPECT_NE(P(reg(2).pocket), live);
    EXPECT_EQ(extfnlists[0], reg(2).pocket);
    EXPECT_EQ(P(reg(2).pocket)[5], 0);
    EXPECT_EQ(pcount(P(reg(2).pocket)), 2u);   // recounted with the list's reference
    EXPECT_EQ(wscheckguarded(), 0);
    _relpref(&reg(2).pocket);
    EXPECT_EQ(posted, (std::vector<W>{9, 11}));
}

// ---- COM objects and libraries ---------------------------------------------------------------

std::vector<void*> freedifaces, freedclients;
void noteifaces(void* p) { freedifaces.push_back(p); }
void noteclient(void* p) { freedclients.push_back(p); }

class SharedRecord : public Provider {
protected:
    void SetUp() override {
        Provider::SetUp();
        comshared_freeifaces = noteifaces;
        comshared_freeclient = noteclient;
        freedifaces.clear();
        freedclients.clear();
    }
    void TearDown() override {
        comshared_freeifaces = nullptr;
        comshared_freeclient = nullptr;
        Provider::TearDown();
    }
    // A listed record of kind k with its blocks, held by register slot r.
    W* rec(int r, int k, ProviderConn* a, ProviderConn* b = nullptr) {
        W* p = record(PK_FOREIGN | uint32_t(k) << 4, 8);
        p[extfnlayout[k].conn] = reinterpret_cast<W>(a);
        if (b) p[extfnlayout[k].conn2] = reinterpret_cast<W>(b);
        provider_link(p);
        reg(r).pocket = A(p);
        return p;
    }
    static ProviderConn* block(int32_t count, void* held) {
        ProviderConn* c = static_cast<ProviderConn*>(std::malloc(sizeof(ProviderConn)));
        c->count = count;
        c->request = static_cast<W*>(held);
        return c;
    }
};

TEST_F(SharedRecord, AnInterfaceSetIsReleasedOnceByItsLastHolder) {
    int ifaces;   // stands for the COM side's interface slots
    ProviderConn* c = block(2, &ifaces);
    W* a = rec(2, 2, c);
    rec(3, 2, c);
    _relpref(&reg(2).pocket);
    EXPECT_TRUE(freedifaces.empty()) << "another record still holds the set";
    EXPECT_TRUE(isfree(a));
    EXPECT_EQ(c->count, 1);
    _relpref(&reg(3).pocket);
    EXPECT_EQ(freedifaces, std::vector<void*>{&ifaces});
    EXPECT_EQ(extfnlists[2], 0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(SharedRecord, AClientRecordAndItsTextGoEachWithTheirLastHolder) {
    int client;
    void* text = std::malloc(16);
    ProviderConn* c = block(1, &client);
    ProviderConn* t = block(2, text);   // the text is held elsewhere too
    rec(2, 3, c, t);
    _relpref(&reg(2).pocket);
    EXPECT_EQ(freedclients, std::vector<void*>{&client});
    EXPECT_EQ(t->count, 1);
    EXPECT_EQ(extfnlists[3], 0);
    rec(3, 3, nullptr, t);
    _relpref(&reg(3).pocket);
    EXPECT_EQ(freedclients.size(), 1u);   // the text alone is freed, by the heap
}

TEST_F(SharedRecord, ASharedRecordStillHeldKeepsItsObject) {
    int ifaces;
    W* a = rec(2, 2, block(1, &ifaces));
    pcount(a)++;
    reg(3).pocket = A(a);
    _relpref(&reg(2).pocket);
    EXPECT_TRUE(freedifaces.empty());
    EXPECT_FALSE(isfree(a));
    EXPECT_EQ(extfnlists[2], A(a));
    _relpref(&reg(3).pocket);
    EXPECT_EQ(freedifaces.size(), 1u);
}

TEST_F(SharedRecord, AnUnreachableRecordReleasesItsObjectWhenTheHeapIsCompacted) {
    int ifaces;
    W* dead = record(PK_FOREIGN | 2u << 4, 8);
    dead[extfnlayout[2].conn] = reinterpret_cast<W>(block(1, &ifaces));
    provider_link(dead);
    pcount(dead)--;
    compact(0, -1);
    EXPECT_EQ(freedifaces, std::vector<void*>{&ifaces});
    EXPECT_EQ(extfnlists[2], 0);
}

TEST_F(SharedRecord, ARecordOnNoListIsFreedWithoutLookingAtItsWords) {
    W* r = record(PK_FOREIGN | 2u << 4, 8);
    r[extfnlayout[2].conn] = 12345;   // not a block: the record was never listed
    W slot = A(r);
    _relpref(&slot);
    EXPECT_TRUE(isfree(r));
    EXPECT_TRUE(freedifaces.empty());
}

// A library that nothing else in the test program loads.
#ifdef _WIN32
void* loadlib() { return LoadLibraryW(L"cabinet.dll"); }
bool libloaded() { return GetModuleHandleW(L"cabinet.dll") != nullptr; }
#else
constexpr const char* LIBNAME = "libutil.so.1";
void* loadlib() { return dlopen(LIBNAME, RTLD_NOW); }
bool libloaded() {
    void* h = dlopen(LIBNAME, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}
#endif

TEST_F(SharedRecord, ALoadedLibraryIsUnloadedWithItsLastFunction) {
    void* lib = loadlib();
    ASSERT_NE(lib, nullptr);
    ASSERT_TRUE(libloaded());
    ProviderConn* c = block(2, lib);
    rec(2, 1, c);
    rec(3, 1, c);
    _relpref(&reg(2).pocket);
    EXPECT_TRUE(libloaded());
    _relpref(&reg(3).pocket);
    EXPECT_FALSE(libloaded());
}

}  // namespace
