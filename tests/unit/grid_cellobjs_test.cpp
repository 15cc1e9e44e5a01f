// Drawn children of a grid without windows: Cell coordinates measured on the
// grid's cells (positions on a cell's lines plus a fraction of its size,
// sizes from the item's own point), Pixel ones from the first cell, and the
// measuring dropped by grid_resetcellobjs when the cells' sizes change.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "graphics/grafx.h"
#include "grid/gridcellobjs.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"

namespace {

// Titles 30 wide and 20 high; columns 40, 60, 80 and then the default 100
// wide (left edges 30, 70, 130, 210, 310); rows 20 high (top edges 20, 40, 60).
class GridCellObjs : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        guisvc.create[GC_RECT] = made;
        measures(13, 500, 300);
        setslot(GSL_VALUES, U"5 4⍴0");
        setslot(GSL_TITLEWIDTH, U"30");
        setslot(GSL_TITLEHEIGHT, U"20");
        setslot(GSL_CELLWIDTHS, U"40 60 80");
        setslot(GSL_CELLHEIGHTS, U"20");
    }
    // Rect F.G.R made by a ⎕WC line's properties and measured: its box's
    // device x y and width height, as its DrawCache holds them.
    std::vector<double> box(const std::u32string& props) {
        run(U"'F.G.R'⎕WC'Rect'" + props);
        return measured(objectnamed("F.G.R"));
    }
    static std::vector<double> measured(int32_t n) {
        ProtectedLocal o;
        protpush(&o, si_ref(A(guiobj_at(n))));
        grafx_setarea(guiparent(n));
        EXPECT_EQ(grafx_draw(&o.pocket), 1);
        std::vector<double> r;
        for (int k : {DC_POINTS, DC_SIZES}) {
            W m = grafx_cacheitem(&o.pocket, k);
            double x = -1, y = -1;
            if (isref(m)) grafx_pointat(P(m), 0, &x, &y);
            r.push_back(x);
            r.push_back(y);
        }
        protdrop(&o);
        return r;
    }
};

struct CellCase {
    const char* what;
    const char32_t* points;   // y x
    const char32_t* size;     // height width
    std::vector<double> box;  // x y width height
};
const CellCase cellcases[] = {
    {"a whole cell from its lines", U"1 2", U"1 1", {129, 39, 81, 21}},
    {"half a cell from its middle", U"0.5 1.5", U"0.5 0.5", {99, 29, 31, 11}},
    {"a width across two cells of different widths", U"0 1", U"1 2", {69, 19, 141, 21}},
    {"past the given widths the default one", U"0 3", U"1 1", {209, 19, 101, 21}},
    {"a fraction of a cell truncated", U"0.3 0.3", U"1 1", {41, 25, 47, 21}},
};

class GridCellPlaces : public GridCellObjs, public testing::WithParamInterface<CellCase> {};

TEST_P(GridCellPlaces, ARectInCellsIsMeasuredOnTheCells) {
    const CellCase& c = GetParam();
    EXPECT_EQ(box(U"('Coord' 'Cell')('Points'(" + std::u32string(c.points) + U"))('Size'(" + c.size + U"))"), c.box)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridCellPlaces, testing::ValuesIn(cellcases),
                         [](const testing::TestParamInfo<CellCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridCellObjs, PixelsArePlacedFromTheFirstCellAndCellsFollowTheScrolledColumns) {
    EXPECT_EQ(box(U"('Coord' 'Pixel')('Points' 5 5)('Size' 10 10)"), (std::vector<double>{35, 25, 10, 10}));
    // one column scrolled off: column 1 starts the cells
    grid_setstateword(g, GST_LEFTCOL, 1);
    EXPECT_EQ(box(U"('Coord' 'Cell')('Points' 0 1)('Size' 1 1)"), (std::vector<double>{29, 19, 61, 21}));
}

TEST_F(GridCellObjs, ACellPositionBeyondThe32BitRangeIsRefused) {
    run(U"'F.G.R'⎕WC'Rect'('Coord' 'Cell')('Points' 0 0)('Size' 1 1)");
    EXPECT_EQ(runquiet(U"'F.G.R'⎕WS'Points'(0 3E9)"), ERR_LIMIT);
    EXPECT_EQ(runquiet(U"'F.G.R'⎕WS'Size'(1 ¯3E9)"), ERR_LIMIT);
    EXPECT_EQ(measured(objectnamed("F.G.R")), (std::vector<double>{29, 19, 41, 21})) << "kept as it was";
}

TEST_F(GridCellObjs, NewCellSizesAreMeasuredOnlyOnceTheChildrenAreReset) {
    run(U"'F.G.H'⎕WC'Rect'('Coord' 'Cell')('Points' 0 0)('Size' 1 1)('Visible' 0)");
    std::vector<double> first = box(U"('Coord' 'Cell')('Points' 0 1)('Size' 1 1)");
    EXPECT_EQ(first, (std::vector<double>{69, 19, 61, 21}));
    // the same cells' area in all, column 1 moved: the area alone does not show it
    setslot(GSL_CELLWIDTHS, U"20 80 80");
    int32_t n = objectnamed("F.G.R");
    EXPECT_EQ(measured(n), first) << "measured for the old cells until reset";
    EXPECT_EQ(grid_resetcellobjs(g), 1) << "only the Visible child counts";
    EXPECT_EQ(measured(n), (std::vector<double>{49, 19, 81, 21}));
}

}  // namespace
