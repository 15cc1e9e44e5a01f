// Internals of unique, the tolerant class keys of cells and the sorted
// search: what APL cannot reach directly (kernels on raw data, the
// comparators of each type pair, the key masks).
#include <cmath>
#include <cstring>
#include <vector>

#include "argfixture.h"
#include "numeric/z.h"
#include "search/fltkeys.h"
#include "search/same.h"
#include "search/sets.h"
#include "search/sortsearch.h"
#include "search/tolkeys.h"

namespace {

class SetFns : public ArgFixture {
protected:
    static void setct(double ct) {
        W* slot = quadvarslot(SV_QCT);
        if (isref(*slot)) _relpref(slot);
        *slot = A(mkfloat(ct));
    }
};

// A kept cell drops the cells tolerantly equal to it; a dropped cell drops
// nothing, even when a later cell is tolerantly equal to it only.
TEST_F(SetFns, NubCheckComparesWithKeptCellsOnly) {
    setio(1);
    struct Group {
        const char* name;
        std::vector<double> cells;
        UW L;
        std::vector<int8_t> mask;
    };
    const Group groups[] = {
        {"chain", {1, 1 + 8e-15, 1 + 1.6e-14}, 1, {1, 0, 1}},
        {"all equal", {2, 2, 2, 2}, 1, {1, 0, 0, 0}},
        {"rows", {1, 2, 1 + 1e-15, 2, 1, 3}, 2, {1, 0, 1}},
        {"zero is exact", {0, 1e-300, 0}, 1, {1, 1, 0}},
    };
    for (const Group& g : groups) {
        UW count = g.cells.size() / g.L;
        std::vector<int8_t> mask(count, 1);
        nubcheck(1e-14, 0, nullptr, count, g.L, ET_FLOAT, g.cells.data(), mask.data());
        EXPECT_EQ(mask, g.mask) << g.name;
    }
    // An index list from ⎕IO, in group order, of 1-byte indices.
    const double cells[] = {5, 1, 1 + 8e-15, 9, 1 + 1.6e-14};
    const int8_t list[] = {2, 3, 5};
    std::vector<int8_t> mask(5, 1);
    nubcheck(1e-14, ET_INT8, list, 3, 1, ET_FLOAT, cells, mask.data());
    EXPECT_EQ(mask, (std::vector<int8_t>{1, 1, 0, 1, 1}));
    // Complex cells through the tolerant complex equality.
    const Cmpx z[] = {{1, 1}, {1 + 1e-15, 1}, {1, -1}};
    std::vector<int8_t> zm(3, 1);
    nubcheck(1e-14, 0, nullptr, 3, 1, ET_CMPX, z, zm.data());
    EXPECT_EQ(zm, (std::vector<int8_t>{1, 0, 1}));
}

// The columns of an int64 argument are gathered as float64 like those of
// the narrower integers (its magnitudes beside complex items).
TEST_F(SetFns, ColumnsOfEveryNumericTypeAreGathered) {
    const int64_t big[] = {1, -2, 3, 4000000000, 5, -6};
    double out[3] = {-1, -1, -1};
    tolcolumn(out, 3, 2, ET_FLOAT, ET_INT64, big, 1);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{-2, 4000000000.0, -6}));
    tolcolumn(out, 3, 2, ET_CMPX, ET_INT64, big, 1);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{2, 4000000000.0, 6}));
    const Cmpx z[] = {{3, 4}, {0, -2}};
    tolcolumn(out, 2, 1, ET_CMPX, ET_CMPX, z, 0);
    EXPECT_EQ(std::vector<double>(out, out + 2), (std::vector<double>{5, 2}));
    const uint8_t bits[] = {0xA0};   // 1 0 1 0
    tolcolumn(out, 2, 2, ET_FLOAT, ET_BOOL, bits, 0);
    EXPECT_EQ(std::vector<double>(out, out + 2), (std::vector<double>{1, 1}));
}

// Class keys: tolerantly equal cells share a key; the key of a class's
// first cell is its own position.  An int64 table against float cells
// gives the same keys as the table held as float64.
struct KeyCase {
    uint32_t ta;
    std::vector<double> t, l;
};
KeyCase keycase;

std::vector<double> classkeys() {
    const KeyCase& k = keycase;
    clearregs();
    W* a = getmatrix(k.ta, k.t.size() / 2, 2);
    for (UW i = 0; i < k.t.size(); i++) {
        if (k.ta == ET_INT64) static_cast<int64_t*>(pdata(a))[i] = int64_t(k.t[i]);
        else static_cast<double*>(pdata(a))[i] = k.t[i];
    }
    reg(REG_LEFT).pocket = A(a);
    W* b = getmatrix(ET_FLOAT, k.l.size() / 2, 2);
    std::memcpy(pdata(b), k.l.data(), k.l.size() * sizeof(double));
    reg(REG_RIGHT).pocket = A(b);
    EXPECT_EQ(apl_catch([] { tolcellkeys(keycase.ta, keycase.t.size() / 2, 2, ET_FLOAT, keycase.l.size() / 2); }), 0u);
    std::vector<double> v;
    W* z = P(reg(REG_RESULT).pocket);
    for (UW i = 0; i < pocketcount(z); i++) v.push_back(pock_realat(z, i, -1));
    return v;
}

TEST_F(SetFns, ClassKeysOfTableAndLookupCells) {
    setio(1);
    setct(1e-14);
    std::vector<double> table{1, 2, 3, 4, 1, 2, 5000000000, 6};
    std::vector<double> look{3, 4.00000000000001, 1, 2, 7, 8, 5000000000.00001, 6};
    std::vector<double> want{1, 2, 1, 4, 2, 1, 7, 4};
    keycase = {ET_FLOAT, table, look};
    EXPECT_EQ(classkeys(), want);
    keycase = {ET_INT64, table, look};
    EXPECT_EQ(classkeys(), want);
}

// The sorted search's comparators: numbers of every class against each
// other, tolerant or exact, characters by code; int64 against another type
// has none.
TEST_F(SetFns, SortedSearchComparators) {
    clearregs();
    setl(fvec({1, 2.5, 1e-300, 1 + 1e-15}));
    setr(array<int32_t>(ET_INT32, {3}, {1, 3, 0}));
    srch.tol = 1e-14;
    SortCmp tol = sortcomparator(ET_FLOAT, ET_INT32, 0), ex = sortcomparator(ET_FLOAT, ET_INT32, 1);
    EXPECT_EQ(tol(0, 0), 0);
    EXPECT_EQ(tol(1, 1), 1);
    EXPECT_EQ(tol(0, 1), -1);
    EXPECT_EQ(tol(2, 2), -1);   // nothing but 0 equals 0
    EXPECT_EQ(tol(0, 3), 0);
    EXPECT_EQ(ex(0, 3), -1);
    EXPECT_EQ(ex(0, 0), 0);
    EXPECT_EQ(apl_catch([] { sortcomparator(ET_FLOAT, ET_INT64, 0)(0, 0); }), uint32_t(ERR_NONCE));
    setl(array<uint16_t>(ET_WCHAR16, {2}, {300, 'a'}));
    setr(array<uint8_t>(ET_WCHAR8, {2}, {'a', 'b'}));
    SortCmp ch = sortcomparator(ET_WCHAR16, ET_WCHAR8, 0);
    EXPECT_EQ(ch(0, 1), 0);
    EXPECT_EQ(ch(1, 0), -1);
    EXPECT_EQ(apl_catch([] { sortcomparator(ET_WCHAR16, ET_INT8, 0)(0, 0); }), uint32_t(ERR_NONCE));
}

// Key masks and table sizes of the float hash tables.
TEST_F(SetFns, TableSizesAndByteMasks) {
    for (auto [n, s] : {std::pair<UW, UW>{0, 1031}, {1, 1031}, {511, 1031}, {512, 2053}, {1023, 2053},
                        {1024, 4099}, {16384, 65537}})
        EXPECT_EQ(tablesize(n), s) << n << " items";
    EXPECT_EQ(tolbytemask(0, 1e-20), 0u);
    // x ± d within the same top bytes: those bytes are kept.
    uint64_t m = tolbytemask(1000.1, 1e-9);
    EXPECT_EQ(m, 0xFFFFFFFFFFFF0000ull);
    EXPECT_EQ(fltbits(1000.1 + 1e-9) & m, fltbits(1000.1) & m);
    EXPECT_EQ(fltbits(1000.1 - 1e-9) & m, fltbits(1000.1) & m);
}

}  // namespace
