// Stores through positions and paths: a store that fails on a later position
// or path leaves the target as it was, also when it would be written in place.
#include "argfixture.h"
#include "memory/pockutil.h"
#include "structural/iass.h"

namespace {

using V = std::vector<double>;

class IassFailure : public ArgFixture {
protected:
    // allowed 2: the test's own reference to the target does not count.
    static uint32_t store(W* target, W* positions, W* value, bool nested, UW allowed = 2) {
        clearregs();
        reg(6).pocket = A(target);
        reg(7).pocket = A(positions);
        setr(value);
        return apl_catch([nested, allowed] { nested ? iassnested(allowed) : iassstore(allowed); });
    }
    // A nested vector of the given items (references move into it).
    static W* nestedof(std::initializer_list<W*> items) {
        W* z = getarray(ET_NESTED, 1, items.size());
        UW i = 0;
        for (W* p : items) static_cast<W*>(pdata(z))[i++] = A(p);
        return z;
    }
};

TEST_F(IassFailure, LaterPositionOutOfRangeWritesNothingInPlace) {
    W* target = vec(ET_INT32, {1, 2, 3});
    pcount(target)++;   // kept by the test as well: one holder beyond the register
    uint32_t en = store(target, vec(ET_INT64, {1, 2, 5}), vec(ET_INT32, {7, 8, 9}), false);
    EXPECT_EQ(en, uint32_t(ERR_INDEX));
    EXPECT_EQ(values(target), (V{1, 2, 3}));
    pcount(target)--;
}

TEST_F(IassFailure, UnsharedTargetIsWrittenInPlaceWhenEveryPositionFits) {
    W* target = vec(ET_INT32, {1, 2, 3});
    pcount(target)++;
    ASSERT_EQ(store(target, vec(ET_INT64, {3, 1}), vec(ET_INT32, {7, 9}), false), 0u);
    EXPECT_EQ(P(reg(6).pocket), target);
    EXPECT_EQ(values(target), (V{9, 2, 7}));
    pcount(target)--;
}

TEST_F(IassFailure, LaterPathOutOfRangeWritesNothing) {
    W* inner = vec(ET_INT32, {1, 2});
    pcount(inner)++;
    W* target = nestedof({inner, vec(ET_INT32, {3, 4, 5})});
    W* paths = nestedof({vec(ET_INT64, {1, 2}), vec(ET_INT64, {2, 4})});
    uint32_t en = store(target, paths, vec(ET_INT32, {8, 9}), true);
    EXPECT_EQ(en, uint32_t(ERR_INDEX));
    EXPECT_EQ(values(inner), (V{1, 2}));
    pcount(inner)--;
}

// The ravel position of scalar indices, one per axis, in origin 1: anything
// but simple whole-number scalars in range is refused, and the general store
// takes it (a float64 1 included) or reports what is wrong.
TEST_F(IassFailure, ScalarIndicesGiveTheRavelPositionOrAreRefused) {
    struct Case { const char* what; std::vector<W*> index; bool ok; UW position; };
    setio(1);
    W* m = getarray(ET_INT32, 2, 12);   // a 3 by 4 matrix
    pshape(m)[0] = 3;
    pshape(m)[1] = 4;
    std::vector<Case> cases = {
        {"first", {scalar(ET_INT8, 1), scalar(ET_INT8, 1)}, true, 0},
        {"row 2 column 3", {scalar(ET_INT8, 2), scalar(ET_INT8, 3)}, true, 6},
        {"last", {scalar(ET_INT64, 3), scalar(ET_INT16, 4)}, true, 11},
        {"boolean index", {scalar(ET_BOOL, 1), scalar(ET_INT8, 4)}, true, 3},
        {"row past the end", {scalar(ET_INT8, 4), scalar(ET_INT8, 1)}, false, 0},
        {"column 0", {scalar(ET_INT8, 1), scalar(ET_INT8, 0)}, false, 0},
        {"negative", {scalar(ET_INT8, -1), scalar(ET_INT8, 1)}, false, 0},
        {"float index", {scalar(ET_FLOAT, 1), scalar(ET_INT8, 1)}, false, 0},
        {"vector index", {vec(ET_INT8, {1}), scalar(ET_INT8, 1)}, false, 0},
        {"one index for two axes", {scalar(ET_INT8, 1)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<W> index;
        for (W* p : c.index) index.push_back(A(p));
        UW k = 99;
        EXPECT_EQ(iassposition(m, index.data(), int(index.size()), &k), c.ok);
        if (c.ok) EXPECT_EQ(k, c.position);
        for (W v : index) _relpref(&v);
    }
    W v = A(m);
    _relpref(&v);
}

}  // namespace
