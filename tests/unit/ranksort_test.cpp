// The sort idioms under the rank operator: {⍵[⍋⍵]}⍤k and its three
// companions sort each cell in place of a call per cell, by the direct sort
// or, for cells it declines, by grade and index; every case is checked
// against a sort of the same cells in C++.
#include <algorithm>
#include <string>
#include <vector>

#include "argfixture.h"
#include "exec/parse.h"
#include "operators/op.h"
#include "operators/rank.h"

namespace {

constexpr W CODE_RANK = 85;
constexpr W SORTUP = 299, SORTDOWN = 300, ROWSUP = 301, ROWSDOWN = 302;

class RankSort : public ArgFixture {
protected:
    // idiom⍤k applied to w: 0 or the error.
    static uint32_t apply(W idiom, int32_t k, W* w) {
        clearregs();
        ProtectedLocal arg;
        protpush(&arg, A(w));
        W* rec = mkderived(CODE_RANK);
        rec[DR_LEFT] = idiom;
        fnreg() = A(rec);
        P(fnreg())[DR_RIGHT] = A(scalar(ET_INT8, k));
        setr(P(arg.pocket));
        arg.pocket = 0;
        protdrop(&arg);
        return call([] { rankop(0); });
    }
    // An array of type t and shape s holding the values.
    static W* array(uint32_t t, const std::vector<UW>& s, const std::vector<double>& v) {
        W* p = getarray(t, uint32_t(s.size()), v.size());
        std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
        std::copy(s.begin(), s.end(), pshape(p));
        for (UW i = 0; i < v.size(); i++) put(p, i, v[i]);
        return p;
    }
    // The values with each cell of cell items sorted as rows of width items.
    static std::vector<double> sorted(std::vector<double> v, UW cell, UW width, bool up) {
        for (UW c = 0; c < v.size(); c += cell) {
            std::vector<std::vector<double>> rows;
            for (UW r = c; r < c + cell; r += width) rows.emplace_back(v.begin() + r, v.begin() + r + width);
            std::stable_sort(rows.begin(), rows.end(), [up](auto& a, auto& b) { return up ? a < b : b < a; });
            UW i = c;
            for (auto& r : rows)
                for (double x : r) v[i++] = x;
        }
        return v;
    }
};

TEST_F(RankSort, EachCellIsSortedAsTheIdiomSortsIt) {
    struct Case {
        std::string what;
        W idiom;
        int32_t k;
        uint32_t type;
        std::vector<UW> shape;
        std::vector<double> values;
        UW cell, width;   // items of a cell, items of a row of it
    };
    std::vector<double> ints{5, -3, 9, 0, 7, 7, -1, 2, 4, 100000, -100000, 3};
    std::vector<double> bits{1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1};
    std::vector<double> reals{2.5, -1, 0.25, 3, 2.5, -7, 1e10, 0, -0.5, 0.5, 4, 4};
    std::vector<Case> cases{
        {"int32 rows ascending", SORTUP, 1, ET_INT32, {3, 4}, ints, 4, 1},
        {"int32 rows descending", SORTDOWN, 1, ET_INT32, {3, 4}, ints, 4, 1},
        {"int8 rows of a rank-3 array", SORTUP, 1, ET_INT8, {2, 2, 3}, {5, 1, 3, 2, 2, 1, -4, 0, 9, 8, 7, 6}, 3, 1},
        {"boolean rows, cells of 5 bits across bytes", SORTUP, 1, ET_BOOL, {4, 5}, bits, 5, 1},
        {"boolean rows descending", SORTDOWN, 1, ET_BOOL, {4, 5}, bits, 5, 1},
        {"float64 matrices, rows of two (graded)", ROWSUP, 2, ET_FLOAT, {2, 3, 2}, reals, 6, 2},
        {"float64 matrices, rows of two, descending", ROWSDOWN, 2, ET_FLOAT, {2, 3, 2}, reals, 6, 2},
        {"int16 matrices, rows of three (graded)", ROWSUP, 2, ET_INT16, {2, 2, 3},
         {3, 2, 1, 1, 2, 3, 9, 9, 9, 9, 9, 8}, 6, 3},
        {"one int32 matrix of one-item rows", ROWSDOWN, -1, ET_INT32, {1, 4, 1}, {2, 8, -1, 5}, 4, 1},
    };
    for (auto& c : cases) {
        ASSERT_EQ(apply(c.idiom, c.k, array(c.type, c.shape, c.values)), 0u) << c.what;
        EXPECT_EQ(shape(result()), c.shape) << c.what;
        EXPECT_EQ(ptype(result()), c.type) << c.what;
        bool up = c.idiom == SORTUP || c.idiom == ROWSUP;
        EXPECT_EQ(values(result()), sorted(c.values, c.cell, c.width, up)) << c.what;
    }
}

TEST_F(RankSort, CellsOfOneItemAreTheArgumentItself) {
    ProtectedLocal keep;   // the argument, wherever the heap moves it
    protpush(&keep, A(array(ET_INT32, {3, 1}, {3, 1, 2})));
    pcount(P(keep.pocket))++;
    ASSERT_EQ(apply(SORTUP, 1, P(keep.pocket)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, keep.pocket);
    protdrop(&keep);
}

TEST_F(RankSort, CellRankOtherThanTheIdiomsIsRankError) {
    struct {
        W idiom;
        int32_t k;
    } cases[] = {{SORTUP, 2}, {SORTDOWN, 0}, {ROWSUP, 1}, {ROWSDOWN, 3}};
    for (auto& c : cases)
        EXPECT_EQ(apply(c.idiom, c.k, array(ET_INT8, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8})), uint32_t(ERR_RANK))
            << c.idiom << " with rank " << c.k;
}

}  // namespace
