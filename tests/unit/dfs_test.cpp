// The walks that keep their way back inside the pockets: the marks they
// leave while inside an array, the words they put back, constant native
// stack over deep nesting; depth and enlist on top of them.
#include <pthread.h>

#include <algorithm>
#include <vector>

#include "argfixture.h"
#include "memory/acc.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/enlist.h"
#include "structural/selassi.h"

namespace {

using V = std::vector<double>;

class Dfs : public ArgFixture {
protected:
    void TearDown() override {
        intr_arrived = 0;
        ArgFixture::TearDown();
    }
    // A nested array of the given shape holding items (each reference moves in).
    static W* nested(std::initializer_list<UW> shape, std::initializer_list<W*> items) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(ET_NESTED, uint32_t(shape.size()), n);
        UW i = 0;
        for (UW s : shape) pshape(p)[i++] = s;
        i = 0;
        for (W* it : items) static_cast<W*>(pdata(p))[i++] = A(it);
        return p;
    }
    static void setml(int ml) {
        W v = A(mkint(ml));
        W* slot = quadvarslot(SV_QML);
        if (isref(*slot)) _relpref(slot);
        *slot = v;
    }
    static W* enc(W* item) { return nested({}, {item}); }
    static W* num(int v) { return scalar(ET_INT32, v); }
    static W* chars8(const char* s, uint32_t type) {
        UW n = std::strlen(s);
        W* p = getarray(type, 1, n);
        std::memcpy(pdata(p), s, n);
        return p;
    }

    // Every word of p and of the pockets under it, in a fixed order.
    static void snapshot(W* p, std::vector<W>& out) {
        for (W i = 0; i < pwords(p); i++) out.push_back(p[i]);
        if (pkind(p) != PK_NESTED) return;
        UW g = pocketcount(p) ? pocketcount(p) : 1;
        for (UW i = 0; i < g; i++) {
            W v = static_cast<W*>(pdata(p))[i];
            if (isref(v)) snapshot(P(v), out);
        }
    }
    static std::vector<W> words(W* p) {
        std::vector<W> v;
        snapshot(p, v);
        return v;
    }
};

// What a leaf callback sees of the array under test.
struct Probe {
    W* p;
    std::vector<std::vector<W>> seen;
    int leaves = 0;
    int stopat = -1;      // stop the walk at this leaf
    int interruptat = -1; // an interrupt arrives at this leaf
};
int probeleaf(W, void* user) {
    auto* pr = static_cast<Probe*>(user);
    pr->seen.emplace_back(pr->p, pr->p + pwords(pr->p));
    if (pr->leaves == pr->interruptat) intr_arrived = 1;
    return pr->leaves++ == pr->stopat;
}

TEST_F(Dfs, ThreeItemsEncodeTheShapeWord) {
    W* v = nested({3}, {num(1), num(2), num(3)});
    setr(v);
    std::vector<W> before = words(v);
    Probe pr{v, {}};
    EXPECT_EQ(dfs_walk(v, probeleaf, &pr, 0), v);
    ASSERT_EQ(pr.leaves, 3);
    EXPECT_EQ(pr.seen[0][3], 45) << "1 + 4*3 + 32*1";
    EXPECT_EQ(pr.seen[0][6] & 3, 3) << "the last item carries the end mark";
    EXPECT_EQ(words(v), before);
}

TEST_F(Dfs, ParkedLastLengthOfAnEmptyMatrix) {
    W* v = nested({0, 9}, {chars8("", ET_WCHAR8)});
    setr(v);
    std::vector<W> before = words(v);
    Probe pr{v, {}};
    dfs_walk(v, probeleaf, &pr, 1);
    ASSERT_EQ(pr.leaves, 1) << "flag 1 walks the prototype";
    EXPECT_EQ(pr.seen[0][3], 9) << "the last length is parked in the first";
    EXPECT_EQ(pr.seen[0][4], 577) << "1 + 4*0 + 32*2 + 512*1";
    EXPECT_EQ(words(v), before);
    pr = {v, {}};
    dfs_walk(v, probeleaf, &pr, 0);
    EXPECT_EQ(pr.leaves, 0) << "flag 0 does not enter an empty array";
}

TEST_F(Dfs, OneByZeroWalkedThroughItsPrototype) {
    W* v = nested({1, 0}, {num(0)});
    setr(v);
    Probe pr{v, {}};
    dfs_walk(v, probeleaf, &pr, 1);
    ASSERT_EQ(pr.leaves, 1);
    EXPECT_EQ(pr.seen[0][4], 65);
    EXPECT_EQ(pshape(v)[0], 1u);
    EXPECT_EQ(pshape(v)[1], 0u);
}

TEST_F(Dfs, EightItemsWriteTheDistanceInBits) {
    W* v = nested({8}, {num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8)});
    setr(v);
    ASSERT_EQ(pwords(v), 12);
    std::vector<W> before = words(v);
    Probe pr{v, {}};
    dfs_walk(v, probeleaf, &pr, 0);
    const std::vector<W>& w = pr.seen[0];
    EXPECT_EQ(w[11] & 3, 3);
    EXPECT_EQ(w[10] & 3, 2);
    EXPECT_EQ(w[9] & 3, 1) << "V = 4, most significant bit first";
    EXPECT_EQ(w[8] & 3, 0);
    EXPECT_EQ(w[7] & 3, 0);
    EXPECT_EQ(w[6] & 3, 2) << "the end marker";
    EXPECT_EQ(words(v), before);
}

TEST_F(Dfs, BackStepOfANestedScalar) {
    W* v = enc(num(5));
    setr(v);
    Probe pr{v, {}};
    dfs_walk(v, probeleaf, &pr, 0);
    EXPECT_EQ(pr.seen[0][3] & 3, 3);
    EXPECT_EQ(pr.seen[0][2], v[2]) << "nothing but the item's mark changes";
    v[3] |= 3;
    EXPECT_EQ(dfs_back(v + 4), v);
    EXPECT_EQ(v[3] & 3, 0);
}

TEST_F(Dfs, LeavesInOrderAcrossLevels) {
    // (1 (2 3) ((4)) ) with items of 9 and more to mix every mark layout.
    W* big = nested({9}, {num(10), num(11), num(12), num(13), enc(num(14)), num(15), num(16), num(17), num(18)});
    W* v = nested({4}, {num(1), nested({2}, {num(2), num(3)}), enc(enc(num(4))), big});
    setr(v);
    std::vector<W> before = words(v);
    std::vector<int> got;
    auto collect = [](W leaf, void* u) {
        static_cast<std::vector<int>*>(u)->push_back(*static_cast<int32_t*>(pdata(P(leaf))));
        return 0;
    };
    dfs_walk(v, collect, &got, 0);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(words(v), before);
}

TEST_F(Dfs, EarlyStopAndInterruptRestoreEveryWord) {
    W* inner = nested({9}, {num(1), num(2), enc(nested({2}, {num(3), num(4)})), num(5), num(6), num(7),
                            num(8), num(9), num(10)});
    W* v = nested({2, 2}, {num(0), inner, nested({3}, {num(11), num(12), num(13)}), num(14)});
    setr(v);
    std::vector<W> before = words(v);
    for (int at = 0; at < 14; at++) {
        Probe pr{v, {}};
        pr.stopat = at;
        EXPECT_EQ(apl_catch([&] { dfs_walk(v, probeleaf, &pr, 0); }), 0u);
        EXPECT_EQ(pr.leaves, at + 1);
        EXPECT_EQ(words(v), before) << "stopped at leaf " << at;
        pr = {v, {}};
        pr.interruptat = at;
        EXPECT_EQ(apl_catch([&] { dfs_walk(v, probeleaf, &pr, 0); }), uint32_t(ERR_INTERRUPT)) << at;
        EXPECT_EQ(pr.leaves, at + 1) << "no leaf after the interrupt";
        EXPECT_EQ(intr_arrived, 0) << "the interrupt is taken";
        EXPECT_EQ(words(v), before) << "interrupted at leaf " << at;
    }
}

// dfs_post visits each distinct nested pocket once, after its nested items.
void postcollect(W* p, void* u) { static_cast<std::vector<W*>*>(u)->push_back(p); }

TEST_F(Dfs, PostOrderVisitsSharedArraysOnce) {
    W* shared = nested({2}, {num(1), num(2)});
    W* a = nested({3}, {shared, num(3), enc(shared)});
    pcount(shared) += 1;
    W* v = nested({2}, {a, nested({1, 2}, {num(4), num(5)})});
    setr(v);
    std::vector<W> before = words(v);
    std::vector<W*> order;
    dfs_post(v, postcollect, &order, 0);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.back(), v);
    EXPECT_EQ(std::count(order.begin(), order.end(), shared), 1);
    EXPECT_LT(std::find(order.begin(), order.end(), shared) - order.begin(),
              std::find(order.begin(), order.end(), a) - order.begin());
    for (W* p : order) EXPECT_TRUE(kindword(p) & KW_VISITED);
    std::vector<W*> again;
    dfs_post(v, postcollect, &again, 1);
    EXPECT_EQ(again.size(), 5u);
    EXPECT_EQ(words(v), before) << "pass 1 clears the visited flags";
}

TEST_F(Dfs, DepthTable) {
    struct {
        const char* what;
        W* (*make)();
        int64_t ml1, ml2;
    } cases[] = {
        {"5", [] { return num(5); }, 0, 0},
        {"1 2 3", [] { return ivec({1, 2, 3}); }, 1, 1},
        {"(1 2)(3 4)", [] { return nested({2}, {ivec({1, 2}), ivec({3, 4})}); }, 2, 2},
        {"1 (2 3)", [] { return nested({2}, {num(1), ivec({2, 3})}); }, -2, 2},
        {"'ab'(1(2 3))", [] { return nested({2}, {chars8("ab", ET_WCHAR8), nested({2}, {num(1), ivec({2, 3})})}); },
         -3, 3},
        {"⊂⊂1 2", [] { return enc(enc(ivec({1, 2}))); }, 3, 3},
        {"0⍴⊂1 2", [] { return nested({0}, {ivec({1, 2})}); }, 2, 2},
        {"0⍴⊂1 (2 3)", [] { return nested({0}, {nested({2}, {num(1), ivec({2, 3})})}); }, -3, 3},
        {"⍬", [] { return ivec({}); }, 1, 1},
    };
    for (auto& c : cases) {
        setr(c.make());
        std::vector<W> before = isarray(P(reg(REG_RIGHT).pocket)) ? words(P(reg(REG_RIGHT).pocket)) : std::vector<W>{};
        EXPECT_EQ(depth(), c.ml1) << c.what;
        EXPECT_EQ(words(P(reg(REG_RIGHT).pocket)), before) << c.what;
        ASSERT_EQ(call(depthprim), 0u);
        EXPECT_EQ(at(result(), 0), double(c.ml1)) << c.what;
        setr(c.make());
        setml(2);
        ASSERT_EQ(call(depthprim), 0u);
        EXPECT_EQ(at(result(), 0), double(c.ml2)) << c.what << " under ⎕ML 2";
        setml(1);
    }
}

TEST_F(Dfs, SharedItemsGiveTheDepthOfACopy) {
    W* shared = nested({2}, {ivec({1}), nested({1}, {ivec({2})})});
    pcount(shared) += 2;
    W* v = nested({3}, {shared, shared, shared});
    setr(v);
    UW count = pcount(shared);
    EXPECT_EQ(depth(), -4);
    EXPECT_EQ(pcount(shared), count);
    setr(nested({3}, {nested({2}, {ivec({1}), nested({1}, {ivec({2})})}),
                      nested({2}, {ivec({1}), nested({1}, {ivec({2})})}),
                      nested({2}, {ivec({1}), nested({1}, {ivec({2})})})}));
    EXPECT_EQ(depth(), -4);
}

TEST_F(Dfs, DepthHasNoInterruptCheck) {
    setr(nested({2}, {ivec({1, 2}), ivec({3})}));
    intr_arrived = 1;
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(intr_arrived, 1);
}

TEST_F(Dfs, DepthGuardedKeepsTheRegisters) {
    setr(ivec({7}));
    W held = reg(REG_RIGHT).pocket;
    W* v = nested({2}, {num(1), ivec({2, 3})});
    ProtectedLocal keep;
    protpush(&keep, A(v));
    int64_t d = 0;
    EXPECT_EQ(depthguarded(keep.pocket, &d), 1);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(reg(REG_RIGHT).pocket, held);
    EXPECT_EQ(pcount(v), 1u);
    protdrop(&keep);
}

// A chain of a million enclosures walked on a thread whose whole stack is
// 256 KiB: the walks use constant native stack.
struct DeepRun {
    W* v;
    int leaves;
    int64_t d;
};
void* deeprun(void* arg) {
    auto* r = static_cast<DeepRun*>(arg);
    r->leaves = 0;
    dfs_walk(r->v, [](W, void* u) { ++*static_cast<int*>(u); return 0; }, &r->leaves, 0);
    std::vector<W*> none;
    int posts = 0;
    dfs_post(r->v, [](W*, void* u) { ++*static_cast<int*>(u); }, &posts, 0);
    dfs_post(r->v, [](W*, void*) {}, nullptr, 1);
    r->d = posts == 1000000 ? depth() : -1;
    return nullptr;
}

TEST_F(Dfs, MillionLevelsOnASmallStack) {
    constexpr int LEVELS = 1000000;
    setr(ivec({1, 2}));
    for (int i = 0; i < LEVELS; i++) {
        W* e = getarray(ET_NESTED, 0, 1);
        e[3] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = A(e);
    }
    W* v = P(reg(REG_RIGHT).pocket);
    W top2 = v[2], inner = v[3];
    DeepRun run{v, 0, 0};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, &attr, deeprun, &run), 0);
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.leaves, 1);
    EXPECT_EQ(run.d, LEVELS + 1);
    EXPECT_EQ(v[2], top2);
    EXPECT_EQ(v[3], inner);
}

// ---- enlist ---------------------------------------------------------------------------

TEST_F(Dfs, EnlistTypes) {
    setr(nested({2}, {ivec({1, 2}), nested({2}, {num(3), ivec({4, 5})})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 4, 5}));
    // A lone int8 1 among boolean leaves keeps the result boolean.
    setr(nested({3}, {bvec({1, 0, 1}), scalar(ET_INT8, 1), bvec({0, 1})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{1, 0, 1, 1, 0, 1}));
    setr(nested({2}, {scalar(ET_INT8, 2), bvec({0, 1})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8)) << "an int8 2 is not boolean";
    setr(nested({2}, {ivec({1, 2}), fvec({3.5})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    EXPECT_EQ(values(result()), (V{1, 2, 3.5}));
}

TEST_F(Dfs, EnlistOfCharactersAndNumbersMakesScalars) {
    setr(nested({2}, {chars8("ab", ET_WCHAR8), ivec({1, 2})}));
    ASSERT_EQ(call(enlist), 0u);
    W* z = result();
    ASSERT_EQ(ptype(z), uint32_t(ET_NESTED));
    ASSERT_EQ(pshape(z)[0], 4u);
    W* items = static_cast<W*>(pdata(z));
    EXPECT_EQ(*static_cast<uint8_t*>(pdata(P(items[1]))), 'b');
    EXPECT_EQ(at(P(items[3]), 0), 2);
    EXPECT_EQ(prank(P(items[0])), 0u);
}

TEST_F(Dfs, EnlistOfEmptyValues) {
    setr(nested({2}, {ivec({}), ivec({})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZILDE]);
    setr(nested({2}, {chars8("", ET_WCHAR8), chars8("", ET_WCHAR8)}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_EMPTYSTR]);
    setr(nested({0}, {ivec({1, 2})}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZILDE]) << "the prototype is not a leaf";
}

TEST_F(Dfs, EnlistStoresNamespaceLeavesByReference) {
    W* ns = getspace(8);
    pcount(ns) = 1;
    kindword(ns) = TAG_NSREF;
    std::memset(ns + 3, 0, 5 * sizeof(W));
    pcount(ns)++;
    ProtectedLocal keep;
    protpush(&keep, A(ns));
    setr(nested({2}, {ns, ivec({})}));
    ASSERT_EQ(call(enlist), 0u);
    ASSERT_EQ(rtype(), uint32_t(ET_NESTED));
    EXPECT_EQ(static_cast<W*>(pdata(result()))[0], A(ns));
    EXPECT_EQ(pcount(ns), 3u) << "held here, by ⍵ and by the result";
    clearregs();
    EXPECT_EQ(pcount(ns), 1u);
    protdrop(&keep);
}

TEST_F(Dfs, EnlistChecksEveryMoveBeforeCopying) {
    // 8-bit characters of the older set cannot join 2-byte characters.
    W* wide = getarray(ET_WCHAR16, 1, 2);
    static_cast<char16_t*>(pdata(wide))[0] = u'α';
    static_cast<char16_t*>(pdata(wide))[1] = u'β';
    W* v = nested({3}, {wide, nested({1}, {chars8("xy", ET_CHAR8)}), chars8("z", ET_WCHAR8)});
    setr(v);
    std::vector<W> before = words(v);
    EXPECT_EQ(call(enlist), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(words(v), before) << "no item word left reversed";
    EXPECT_EQ(reg(REG_RESULT).pocket, 0) << "nothing was allocated";
}

TEST_F(Dfs, EnlistInterruptedKeepsTheValue) {
    W* v = nested({2}, {ivec({1, 2}), nested({2}, {num(3), ivec({4})})});
    setr(v);
    std::vector<W> before = words(v);
    intr_arrived = 1;
    EXPECT_EQ(call(enlist), uint32_t(ERR_INTERRUPT));
    EXPECT_EQ(words(v), before);
}

TEST_F(Dfs, EnlistOfSimpleValuesIsRavel) {
    setr(num(5));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(shape(result()), (std::vector<UW>{1}));
    W* m = array<int32_t>(ET_INT32, {3, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    setr(m);
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(refenumerable(&reg(REG_RESULT).pocket), 0);
}

// ---- paths of a selection --------------------------------------------------------------

class EnlistPaths : public Dfs {
protected:
    // A selection reference over value, with positions (or none).
    static void select(W* value, W* positions) {
        W* ref = record(PK_FOURREF, SELREFWORDS);
        ref[SR_VALUE] = A(value);
        ref[SR_POSITIONS] = positions ? A(positions) : 0;
        setr(ref);
    }
    static W* i64vec(std::initializer_list<int64_t> v) { return array<int64_t>(ET_INT64, {v.size()}, v); }
    // The paths stored as the reference's positions.
    static std::vector<std::vector<int64_t>> paths() {
        EXPECT_TRUE(isselref(reg(REG_RESULT).pocket)) << "the reference is the result";
        W* pos = P(result()[SR_POSITIONS]);
        std::vector<std::vector<int64_t>> out;
        if (ptype(pos) != ET_NESTED) {
            EXPECT_EQ(A(pos), rootarea[RW_ZILDE]);
            return out;
        }
        for (UW i = 0; i < pocketcount(pos); i++) {
            W* p = P(static_cast<W*>(pdata(pos))[i]);
            out.emplace_back(static_cast<int64_t*>(pdata(p)), static_cast<int64_t*>(pdata(p)) + pocketcount(p));
        }
        return out;
    }
    using Paths = std::vector<std::vector<int64_t>>;
    static W* value() { return nested({2}, {ivec({1, 2}), nested({2}, {num(3), ivec({4, 5})})}); }
};

TEST_F(EnlistPaths, EveryElementOfTheValue) {
    select(value(), nullptr);
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(paths(), (Paths{{1, 1}, {1, 2}, {2, 1}, {2, 2, 1}, {2, 2, 2}}));
    EXPECT_EQ(ptype(P(result()[SR_VALUE])), uint32_t(ET_NESTED)) << "the value goes back";
}

TEST_F(EnlistPaths, PositionsComeFirst) {
    select(value(), i64vec({2, 1}));
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(paths(), (Paths{{2, 1}, {2, 2, 1}, {2, 2, 2}, {1, 1}, {1, 2}}));
}

TEST_F(EnlistPaths, FillPositionPassesUnchanged) {
    W* pos = nested({2}, {i64vec({2, 0}), i64vec({1})});
    select(value(), pos);
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_EQ(paths(), (Paths{{2, 0}, {1, 1}, {1, 2}}));
}

TEST_F(EnlistPaths, PositionOutsideTheValueIsNotFollowed) {
    select(value(), i64vec({1, 3}));
    EXPECT_EQ(call(enlist), uint32_t(ERR_INTERNAL));
    select(value(), nested({1}, {i64vec({2, 2, 3})}));
    EXPECT_EQ(call(enlist), uint32_t(ERR_INTERNAL));
}

TEST_F(EnlistPaths, ManyPathsAndNone) {
    W* big = array<int32_t>(ET_INT32, {40}, {7});
    select(nested({2}, {big, ivec({})}), nullptr);
    ASSERT_EQ(call(enlist), 0u);
    Paths p = paths();
    ASSERT_EQ(p.size(), 40u);
    EXPECT_EQ(p[39], (std::vector<int64_t>{1, 40}));
    EXPECT_EQ(pwords(P(result()[SR_POSITIONS])), arraywords(ET_NESTED, 1, 40)) << "cut to the paths written";
    select(nested({2}, {ivec({}), nested({0}, {ivec({1})})}), nullptr);
    ASSERT_EQ(call(enlist), 0u);
    EXPECT_TRUE(paths().empty());
}

}  // namespace
