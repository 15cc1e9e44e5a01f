// Drawn objects without windows: the converters of each coordinate system
// with their rounding and overflow, the point arrays they take, and the
// validation that ⎕WC and ⎕WS run before a drawn object is made or changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/grafx.h"
#include "graphics/grafxkids.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"

namespace {

// ---- the converters and point arrays -------------------------------------------------------------

class GrafxCoords : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        protpush(&val);
        protpush(&out);
        // 400 wide, 200 high, its top-left corner at (30, 10)
        grafx_loadarea(PixRect{30, 10, 430, 210}, CoordRanges{0, 100, 0, 100});
        grafx_setcoord(CO_PROP);
        grafxds.overflow = false;
    }
    void TearDown() override {
        protdrop(&out);
        protdrop(&val);
        FreshWs::TearDown();
    }
    static W vec(std::initializer_list<double> xs) {
        W* v = getarray(ET_FLOAT, 1, xs.size());
        std::copy(xs.begin(), xs.end(), static_cast<double*>(pdata(v)));
        return A(v);
    }
    // (y values)(x values)
    static W pair(std::initializer_list<double> ys, std::initializer_list<double> xs) {
        W* v = getarray(ET_NESTED, 1, 2);
        static_cast<W*>(pdata(v))[0] = 0;
        static_cast<W*>(pdata(v))[1] = 0;
        ProtectedLocal p;
        protpush(&p, A(v));
        W y = vec(ys);
        static_cast<W*>(pdata(P(p.pocket)))[0] = y;
        W x = vec(xs);
        static_cast<W*>(pdata(P(p.pocket)))[1] = x;
        W r = p.pocket;
        p.pocket = 0;
        protdrop(&p);
        return r;
    }
    void hold(W v) {
        if (isref(val.pocket)) _relpref(&val.pocket);
        val.pocket = v;
    }
    // The device points (x y pairs, integers) of val.
    std::vector<int32_t> ints() {
        UW n = grafx_points(&val.pocket, false, true, &out.pocket);
        const int32_t* d = static_cast<const int32_t*>(pdata(P(out.pocket)));
        return std::vector<int32_t>(d, d + 2 * n);
    }
    uint32_t pointserror(W v) {
        hold(v);
        return caughtrun([&] { grafx_points(&val.pocket, false, true, &out.pocket); });
    }
    ProtectedLocal val, out;
};

TEST_F(GrafxCoords, PropPointsAreHundredthsOfTheAreaFromItsCorner) {
    hold(vec({10, 20}));
    EXPECT_EQ(ints(), (std::vector<int32_t>{30 + 80, 10 + 20})) << "y 10 x 20 on 400 x 200";
    hold(pair({10, 20}, {5}));
    EXPECT_EQ(ints(), (std::vector<int32_t>{30 + 20, 10 + 20, 30 + 20, 10 + 40})) << "(10 20)(5): two points, x reused";
    EXPECT_EQ(grafxds.pointbox.left, 50);
    EXPECT_EQ(grafxds.pointbox.bottom, 50);
    EXPECT_FALSE(grafxds.overflow);
}

struct ConvCase {
    const char* name;
    int coord;
    double v;
    bool vertical, len;
    int32_t want;
};
class GrafxConvert : public GrafxCoords, public testing::WithParamInterface<ConvCase> {};

TEST_P(GrafxConvert, OneValue) {
    const ConvCase& c = GetParam();
    grafx_loadarea(PixRect{30, 10, 430, 210}, CoordRanges{0, 50, 100, 0});
    grafx_setcoord(c.coord);
    int32_t i = c.vertical ? grafxds.yint(c.v, c.len) : grafxds.xint(c.v, c.len);
    double r = c.vertical ? grafxds.yreal(c.v, c.len) : grafxds.xreal(c.v, c.len);
    EXPECT_EQ(i, c.want);
    EXPECT_EQ(coord_round(r), c.want) << "the real converter agrees once rounded";
    EXPECT_FALSE(grafxds.overflow);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, GrafxConvert,
    testing::Values(ConvCase{"PropX", CO_PROP, 10, false, false, 30 + 40},
                    ConvCase{"PropLengthHasNoOffset", CO_PROP, 10, false, true, 40},
                    ConvCase{"PropHalfRoundsAwayFromZero", CO_PROP, -0.125, false, true, -1},
                    ConvCase{"UserXAgainstRange0To50", CO_USER, 25, false, false, 30 + 200},
                    ConvCase{"UserYRange100To0PutsTopAt100", CO_USER, 100, true, false, 10},
                    ConvCase{"UserYRange100To0PutsBottomAt0", CO_USER, 0, true, false, 210},
                    ConvCase{"UserLengthIgnoresTheStart", CO_USER, 10, false, true, 80},
                    ConvCase{"RealPixelAddsTheOffset", CO_REAL, 7, true, false, 17},
                    ConvCase{"RealPixelHalfUp", CO_REAL, 2.5, false, true, 3},
                    ConvCase{"RealPixelHalfDown", CO_REAL, -2.5, false, true, -3},
                    ConvCase{"PixelIsRealPixelByDefault", CO_PIXEL, 4, false, true, 4},
                    ConvCase{"InheritLeftOverIsRealPixel", CO_INHERIT, 4, false, false, 34}),
    [](const testing::TestParamInfo<ConvCase>& i) { return std::string(i.param.name); });

TEST_F(GrafxCoords, ValuesBeyondThe32BitRangeAreClampedAndFlagged) {
    for (int coord : {CO_PROP, CO_USER, CO_SCALED, CO_REAL}) {
        grafx_setcoord(coord);
        grafxds.overflow = false;
        EXPECT_EQ(grafxds.xint(1e12, false), INT32_MAX) << coord;
        EXPECT_TRUE(grafxds.overflow) << coord;
        grafxds.overflow = false;
        EXPECT_EQ(grafxds.yreal(-1e12, false), -2147483648.0) << coord;
        EXPECT_TRUE(grafxds.overflow) << coord;
    }
    // a pixel value that fits, but not once the offset is added
    grafx_setcoord(CO_REAL);
    grafxds.overflow = false;
    EXPECT_EQ(grafxds.xint(2147483640.0, false), INT32_MAX);
    EXPECT_TRUE(grafxds.overflow);
    // an empty user range converts nothing into a number
    grafx_loadarea(PixRect{0, 0, 400, 200}, CoordRanges{5, 5, 0, 100});
    grafx_setcoord(CO_USER);
    grafxds.overflow = false;
    grafxds.xint(1, false);
    EXPECT_TRUE(grafxds.overflow);
}

TEST_F(GrafxCoords, MalformedPointArraysAreRefused) {
    EXPECT_EQ(pointserror(vec({1, 2, 3})), ERR_LENGTH) << "three numbers";
    EXPECT_EQ(pointserror(vec({1})), ERR_LENGTH) << "one number";
    EXPECT_EQ(pointserror(A(mkstr8("ab", 2))), ERR_DOMAIN) << "characters";
    EXPECT_EQ(pointserror(A(mkint(3))), ERR_RANK) << "a scalar";
    W* cube = getarray(ET_FLOAT, 3, 8);
    for (int i = 0; i < 3; i++) pshape(cube)[i] = 2;
    EXPECT_EQ(pointserror(A(cube)), ERR_RANK) << "rank 3";
    W* m = getmatrix(ET_INT32, 2, 3);
    std::fill_n(static_cast<int32_t*>(pdata(m)), 6, 1);
    EXPECT_EQ(pointserror(A(m)), ERR_LENGTH) << "three columns";
    EXPECT_EQ(pointserror(pair({1, 2}, {1, 2, 3})), ERR_LENGTH) << "pair of lengths 2 and 3";
    EXPECT_EQ(pointserror(pair({1, 2, 3}, {4})), 0u) << "a pair of 3 and 1";
}

TEST_F(GrafxCoords, LineWidthsArePixelsUnlessNegative) {
    hold(vec({3, -3}));
    UW n = grafx_lengths(&val.pocket, false, true, &out.pocket);
    ASSERT_EQ(n, 2u);
    const double* d = static_cast<const double*>(pdata(P(out.pocket)));
    EXPECT_EQ(d[0], 3) << "a positive width is pixels in every system";
    EXPECT_EQ(d[1], 12) << "-3 in Prop on a 400-pixel-wide area";
    hold(vec({-3}));
    grafx_lengths(&val.pocket, true, false, &out.pocket);
    EXPECT_EQ(static_cast<const double*>(pdata(P(out.pocket)))[0], 6) << "a length along y is its size";
}

// ---- validation through ⎕WC and ⎕WS --------------------------------------------------------------

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }
// Every parent's drawing area: 400 wide and 200 high at (30, 10) unless a test says otherwise.
PixRect parentarea;
bool area(int32_t, PixRect* r) {
    *r = parentarea;
    return true;
}

class GrafxValidate : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        savedg = grafxsvc;
        guisvc.create[GC_FORM] = made;
        grafxsvc.area = area;
        parentarea = PixRect{30, 10, 430, 210};
        run(U"'F'⎕WC'Form'");
    }
    void TearDown() override {
        guisvc = saved;
        grafxsvc = savedg;
        GuiFixture::TearDown();
    }
    // The drawn classes made without windows.
    static void drawable() {
        for (int c : {GC_POLY, GC_ELLIPSE, GC_CIRCLE, GC_TEXT, GC_RECT, GC_MARKER, GC_IMAGE}) guisvc.create[c] = made;
    }
    // Object form.name, 0 for none.
    static int32_t obj(const char16_t* name, const char16_t* form = u"F") {
        W* f = gui_heldns(find_symbol_in(P(rootns()[NS_TREE]), form, 1, ET_WCHAR16, 1));
        W* node = find_symbol_in(P(f[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1);
        W* ns = node ? gui_heldns(node) : nullptr;
        return ns ? guins_obj(ns) : 0;
    }
    // Measure object n as a repaint would: its bounds in grafxds, 1 or 0.
    static int measure(int32_t n) {
        ProtectedLocal o;
        protpush(&o, si_ref(A(guiobj_at(n))));
        grafx_setarea(guiparent(n));
        int ok = grafx_draw(&o.pocket);
        protdrop(&o);
        return ok;
    }
    // The cached device points of object n (x y pairs; of its first polyline).
    static std::vector<double> points(int32_t n) {
        ProtectedLocal o;
        protpush(&o, si_ref(A(guiobj_at(n))));
        W m = grafx_cacheitem(&o.pocket, DC_POINTS);
        protdrop(&o);
        if (!isref(m)) return {};
        if (pkind(P(m)) == PK_NESTED) m = static_cast<W*>(pdata(P(m)))[0];
        std::vector<double> r;
        for (UW i = 0; i < pshape(P(m))[0]; i++) {
            double x, y;
            grafx_pointat(P(m), i, &x, &y);
            r.push_back(x);
            r.push_back(y);
        }
        return r;
    }
    GuiServices saved;
    GrafxServices savedg;
};

struct RefusalCase {
    const char* name;
    const char32_t* line;
    uint32_t error;
};
class GrafxRefusal : public GrafxValidate, public testing::WithParamInterface<RefusalCase> {};

TEST_P(GrafxRefusal, WcRefusesAndMakesNothing) {
    drawable();
    const RefusalCase& c = GetParam();
    EXPECT_EQ(runquiet(c.line), c.error);
    EXPECT_EQ(obj(u"D"), 0) << "no object made";
}

INSTANTIATE_TEST_SUITE_P(
    Values, GrafxRefusal,
    testing::Values(
        RefusalCase{"EllipseWithoutSize", U"'F.D'⎕WC'Ellipse'(10 10)", ERR_DOMAIN},
        RefusalCase{"RectWithoutSize", U"'F.D'⎕WC'Rect'(10 10)", ERR_DOMAIN},
        RefusalCase{"NoPoints", U"'F.D'⎕WC'Poly'('FCol' 255 0 0)", ERR_DOMAIN},
        RefusalCase{"TextWithoutText", U"'F.D'⎕WC'Text'('Points' 10 10)", ERR_DOMAIN},
        RefusalCase{"TextOfNumbers", U"'F.D'⎕WC'Text'(1 2 3)(10 10)", ERR_DOMAIN},
        RefusalCase{"ThreeCharactersAtTwoPoints", U"'F.D'⎕WC'Text' 'ABC'(2 2⍴10)", ERR_LENGTH},
        RefusalCase{"TwoRowsAtThreePoints", U"'F.D'⎕WC'Text'(2 2⍴'ab')(3 2⍴10)", ERR_LENGTH},
        RefusalCase{"TwoTextsAtThreePoints", U"'F.D'⎕WC'Text'('ab' 'cd')(3 2⍴10)", ERR_LENGTH},
        RefusalCase{"ANumberAmongTexts", U"'F.D'⎕WC'Text'('ab' 5)(2 2⍴10)", ERR_DOMAIN},
        RefusalCase{"TextOfRank3", U"'F.D'⎕WC'Text'(2 2 2⍴'ab')(10 10)", ERR_RANK},
        RefusalCase{"ImageSizesAndPointsDisagree", U"'F.D'⎕WC'Image'(2 2⍴10)('Size'(3 2⍴32))", ERR_LENGTH},
        RefusalCase{"ImagePictureForEachOfTwoAtThree", U"'F.D'⎕WC'Image'(3 2⍴10)('Picture' 1 2)", ERR_LENGTH},
        RefusalCase{"TextAlignmentsForTwoAtThree", U"'F.D'⎕WC'Text' 'abc'(3 2⍴10)('HAlign' 1 2)", ERR_LENGTH},
        RefusalCase{"ThreeColoursForOneRect", U"'F.D'⎕WC'Rect'(10 10)(20 30)('FCol'(255 0 0)(0 255 0)(0 0 255))",
                    ERR_LENGTH},
        RefusalCase{"ThreeNumbersOfPoints", U"'F.D'⎕WC'Poly'(1 2 3)", ERR_LENGTH},
        RefusalCase{"CharacterPoints", U"'F.D'⎕WC'Poly'('Points' 'ab')", ERR_DOMAIN},
        RefusalCase{"Rank3Points", U"'F.D'⎕WC'Poly'(2 2 2⍴1)", ERR_RANK},
        RefusalCase{"PointsBeyond32Bits", U"'F.D'⎕WC'Poly'('Points'(3 2⍴1E10))('Coord' 'Prop')", ERR_LIMIT},
        RefusalCase{"SizesAndPointsDisagree", U"'F.D'⎕WC'Rect'(3 2⍴1)(2 2⍴5)", ERR_LENGTH},
        RefusalCase{"RadiiAndPointsDisagree", U"'F.D'⎕WC'Rect'(3 2⍴1)(5 5)('Radius'(2 2⍴1))", ERR_LENGTH},
        RefusalCase{"SystemColourOutOfRange", U"'F.D'⎕WC'Rect'(3 2⍴1)(5 5)('FCol' 0 5 0)", ERR_DOMAIN},
        RefusalCase{"TwoLineStylesForThreeRects", U"'F.D'⎕WC'Rect'(3 2⍴1)(5 5)('LStyle' 1 2)", ERR_LENGTH},
        RefusalCase{"NestedItemInAFillStyle", U"'F.D'⎕WC'Rect'(10 10)(5 5)('FStyle'(⊂⊂1 2))", ERR_DOMAIN},
        RefusalCase{"LineWidthMatrix", U"'F.D'⎕WC'Rect'(10 10)(5 5)('LWidth'(2 2⍴1))", ERR_RANK},
        RefusalCase{"CircleStartsDisagree", U"'F.D'⎕WC'Circle'(3 2⍴1)('Radius' 5)('Start' 1 2)", ERR_LENGTH}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(GrafxValidate, WellFormedSetsAreMadeWithTheirItemCount) {
    drawable();
    struct {
        const char32_t* line;
        int32_t items;
    } cases[] = {
        {U"'F.D'⎕WC'Rect'(3 2⍴1)(10 10)", 3},              // one size for three rectangles
        {U"'F.D'⎕WC'Rect'(10 10)(20 30)('FCol'(255 0 0))", 1},
        {U"'F.D'⎕WC'Rect'(3 2⍴1)(10 10)('FCol' 0 ¯1 ¯2)", 3},   // a system colour each
        {U"'F.D'⎕WC'Rect'(3 2⍴1)(10 10)('FCol'(255 0 0)(0 255 0)(0 0 255))", 3},
        {U"'F.D'⎕WC'Poly'((0 10 20)(0 10 0))", 1},
        {U"'F.D'⎕WC'Poly'('Points'(((0 10)(5 5))(3 2⍴1)))", 2},  // one polyline per item
        {U"'F.D'⎕WC'Circle'(10 10)('Radius' 1 2 3)", 3},       // a longer Radius sets the count
        {U"'F.D'⎕WC'Ellipse'(2 2⍴9)(5 5)('Start' 0 1)", 2},
        {U"'F.D'⎕WC'Text'('ab' 'cd')(2 2⍴1)", 2},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        ASSERT_EQ(runquiet(cases[i].line), 0u) << "case " << i;
        EXPECT_EQ(recget<int32_t>(guirec(obj(u"D")), DR_ITEMS), cases[i].items) << "case " << i;
    }
}

TEST_F(GrafxValidate, WithoutWindowsADrawnObjectIsNotMade) {
    // values are checked first; then no class can make it
    EXPECT_EQ(runquiet(U"'F.D'⎕WC'Rect'(10 10)"), ERR_DOMAIN);
    EXPECT_EQ(runquiet(U"'F.D'⎕WC'Rect'(10 10)(20 30)"), ERR_LIMIT);
    EXPECT_EQ(obj(u"D"), 0);
}

TEST_F(GrafxValidate, WsOfOneValueIsCheckedWithTheOthersAndKeepsThem) {
    drawable();
    run(U"'F.D'⎕WC'Rect'(3 2⍴1 2)(10 20)('LWidth' 2)('Coord' 'RealPixel')");
    run(U"'F.D'⎕WS'FCol'(⊂255 0 0)");
    EXPECT_EQ(runquiet(U"r←÷(⊂255 0 0)(3 2⍴1 2)(10 20)2≡'F.D'⎕WG'FCol' 'Points' 'Size' 'LWidth'"), 0u);
    // with three items a simple vector is a system colour for each
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'FCol'(255 0 0)"), ERR_DOMAIN);
    // three colours for three rectangles; two are refused and change nothing
    run(U"'F.D'⎕WS'FCol'((255 0 0)(0 255 0)(0 0 255))");
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'FCol'((255 0 0)(0 255 0))"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"r←÷((255 0 0)(0 255 0)(0 0 255))≡'F.D'⎕WG'FCol'"), 0u);
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'Points' 'abc'"), ERR_DOMAIN);
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'Points'(2 2⍴1)"), ERR_LENGTH) << "two points against three colours";
    EXPECT_EQ(runquiet(U"r←÷(3 2⍴1 2)≡'F.D'⎕WG'Points'"), 0u);
    // a Coord that moves the points beyond the 32-bit range is refused too
    run(U"'F.D'⎕WS'Points'(3 2⍴1E9)");
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'Coord' 'Prop'"), ERR_LIMIT);
    EXPECT_EQ(runquiet(U"r←÷'RealPixel'≡'F.D'⎕WG'Coord'"), 0u);
}

TEST_F(GrafxValidate, DefaultsReadBack) {
    drawable();
    run(U"'F.D'⎕WC'Rect'(10 10)(20 30)");
    EXPECT_EQ(runquiet(U"r←÷(¯1 1 0 (0 0))≡'F.D'⎕WG'FStyle' 'LWidth' 'LStyle' 'Radius'"), 0u);
    run(U"'F.T'⎕WC'Text' 'A'(10 10)");
    EXPECT_EQ(runquiet(U"r←÷(4 0)≡'F.T'⎕WG'VAlign' 'HAlign'"), 0u);
}

// The objects whose items a painting pass drew, in order.
std::vector<int32_t> drawnitems;
void recorditem(W* objslot, const GrafxItem&) { drawnitems.push_back(recnumber(guirec_of(P(*objslot)))); }
void madepainted(GuiCreateResult* r, int32_t n, int) {
    recsetflags(guirec(n), recflags(guirec(n)) | GF_PAINTED);
    *r = gui_created(n);
}

TEST_F(GrafxValidate, PaintingDrawsTheShownChildrenOfALevelThatMeetTheClip) {
    for (int c : {GC_POLY, GC_RECT}) guisvc.create[c] = madepainted;
    grafxsvc.drawitem = recorditem;
    run(U"'F.A'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')");
    run(U"'F.B'⎕WC'Rect'(100 100)(20 20)('Coord' 'RealPixel')('OnTop' 1)");
    run(U"'F.C'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')('Visible' 0)");
    run(U"'F.D'⎕WC'Poly'('Points'((1 2⍴10)(2 2⍴20 20 25 25)(2 2⍴100)))('Coord' 'RealPixel')");
    int32_t f = guiparent(obj(u"A")), a = obj(u"A"), b = obj(u"B"), d = obj(u"D");
    int dummy;
    auto paint = [&](const PixRect* clip, int level) {
        drawnitems.clear();
        grafxds.dc = &dummy;
        grafx_setarea(f);
        int n = 0;
        EXPECT_EQ(caughtrun([&] { n = grafx_paintchildren(f, clip, level); }), 0u) << "no error leaves the pass";
        grafxds.dc = nullptr;
        return n;
    };
    EXPECT_EQ(paint(nullptr, -1), 3) << "the hidden one is left out";
    EXPECT_EQ(drawnitems, (std::vector<int32_t>{a, b, d, d, d})) << "an item each, in child order";
    EXPECT_EQ(paint(nullptr, 0), 2);
    EXPECT_EQ(paint(nullptr, 1), 1);
    EXPECT_EQ(drawnitems, (std::vector<int32_t>{b}));
    // a clip that the first Rect and the polylines meet, the second Rect not (the area starts at 30, 10)
    PixRect clip{0, 0, 45, 45};
    EXPECT_EQ(paint(&clip, -1), 2);
    EXPECT_EQ(drawnitems, (std::vector<int32_t>{a, d, d, d}));
    // a value made bad behind validation's back ends the pass there, quietly
    W bad = A(mkstr8("xx", 2));
    W* o = guiobj_at(a);
    if (isref(o[grafx_word(GS_FCOL)])) _relpref(&o[grafx_word(GS_FCOL)]);
    o[grafx_word(GS_FCOL)] = bad;
    EXPECT_EQ(paint(nullptr, -1), 1) << "only the bad one was begun";
    EXPECT_TRUE(drawnitems.empty());
    EXPECT_EQ(runquiet(U"r←÷1"), 0u) << "the workspace carries on";
}

TEST_F(GrafxValidate, EachPointWritesItsPartOfTheText) {
    drawable();
    struct {
        const char32_t* make;
        UW item;
        const char16_t* want;
    } cases[] = {
        {U"'F.T'⎕WC'Text' 'ABC'(3 2⍴10)", 1, u"B"},                 // a character per point
        {U"'F.T'⎕WC'Text' 'ABC'(10 10)", 0, u"ABC"},                // one point: the whole line
        {U"'F.T'⎕WC'Text'(2 2⍴'abcd')(10 10)", 0, u"ab\r\ncd"},   // a matrix at one point: its lines
        {U"'F.T'⎕WC'Text'(2 2⍴'abcd')(2 2⍴10)", 1, u"cd"},          // a row per point
        {U"'F.T'⎕WC'Text'('one' (2 1⍴'xy'))(2 2⍴10)", 1, u"x\r\ny"},
        {U"'F.T'⎕WC'Text' 'Z'(3 2⍴10)", 2, u"Z"},                   // a scalar at every point
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runquiet(c.make), 0u);
        int32_t n = obj(u"T");
        ASSERT_EQ(measure(n), 1);
        char16_t buf[16];
        UW k = grafx_textat(guiobj_at(n), c.item, buf, 16);
        EXPECT_EQ(std::u16string(buf, k), std::u16string(c.want));
    }
}

TEST_F(GrafxValidate, MarkerBoundsTakeInTheirSize) {
    drawable();
    run(U"'F.M'⎕WC'Marker'(2 2⍴50 50 60 80)('Size' 10)('Coord' 'RealPixel')");
    ASSERT_EQ(measure(obj(u"M")), 1);
    EXPECT_EQ(grafxds.bounds.left, 30 + 50 - 6) << "half the size and a pixel beyond the first point";
    EXPECT_EQ(grafxds.bounds.bottom, 10 + 60 + 6);
    run(U"'F.M'⎕WS'Size' 2 ⋄ 'F.N'⎕WC'Marker'(50 50)('Coord' 'RealPixel')");
    ASSERT_EQ(measure(obj(u"N")), 1);
    EXPECT_EQ(grafxds.bounds.left, 30 + 50 - 2) << "without a Size: one pixel each way";
}

TEST_F(GrafxValidate, OnTopIsALevelOfThree) {
    drawable();
    run(U"'F.D'⎕WC'Rect'(10 10)(20 30)('OnTop' 2)");
    EXPECT_EQ(grafx_ontop(guirec(obj(u"D"))), 2);
    run(U"'F.D'⎕WS'OnTop' 1");
    EXPECT_EQ(runquiet(U"r←÷1≡'F.D'⎕WG'OnTop'"), 0u);
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'OnTop' 3"), ERR_DOMAIN);
    EXPECT_EQ(runquiet(U"'F.D'⎕WS'OnTop' ¯1"), ERR_DOMAIN);
    EXPECT_EQ(grafx_ontop(guirec(obj(u"D"))), 1);
}

TEST_F(GrafxValidate, RepaintsUseTheConvertedPoints) {
    drawable();
    run(U"'F.D'⎕WC'Poly'(10 20)('Coord' 'Prop')");
    int32_t n = obj(u"D");
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{30 + 80, 10 + 20}));
    // a mark in the cached points survives a repaint that converts nothing
    W m = static_cast<W*>(pdata(P(static_cast<W*>(pdata(P(P(guiobj_at(n)[GO_STORE])[PS_ARRAY])))[DC_POINTS])))[0];
    static_cast<int32_t*>(pdata(P(m)))[0] = 12345;
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{12345, 10 + 20})) << "the cache is kept";
    EXPECT_EQ(grafxds.bounds.right, 12345 + 1) << "and its bounds found from it";
    run(U"'F.D'⎕WS'Points'(10 20)");
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(grafxds.bounds.left, 30 + 80 - 1) << "bounds still found, widened by the line";
    run(U"'F.D'⎕WS'Points'(20 10)");
    EXPECT_EQ(points(n), (std::vector<double>{30 + 40, 10 + 40})) << "a change converts the new values at once";
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{30 + 40, 10 + 40}));
    PixRect b;
    ASSERT_TRUE(grafx_knownbounds(n, &b));
    EXPECT_EQ(b.left, 30 + 40 - 1);
    // the parent grew: the next pass converts again
    parentarea = PixRect{0, 0, 800, 400};
    grafx_setarea(guiparent(n));
    EXPECT_FALSE(grafx_knownbounds(n, &b));
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{80, 80}));
}

TEST_F(GrafxValidate, UserRangesOfTheParentPlaceThePoints) {
    drawable();
    run(U"'G'⎕WC'Form'('YRange' 100 0)('XRange' 0 400)");
    run(U"'G.D'⎕WC'Rect'((100 0)(0 0))(0 0)('Coord' 'User')");
    int32_t n = obj(u"D", u"G");
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{30, 10, 30, 210})) << "y 100 at the top, 0 at the bottom";
    // an object that inherits takes its parent's system
    run(U"'G'⎕WS'Coord' 'User' ⋄ 'G.E'⎕WC'Rect'((100 0)(200 400))(0 0)");
    n = obj(u"E", u"G");
    ASSERT_EQ(measure(n), 1);
    EXPECT_EQ(points(n), (std::vector<double>{30 + 200, 10, 30 + 400, 210}));
}

TEST_F(GrafxValidate, CircleBoxesAndTheirRadiusMode) {
    drawable();
    // bounds are the box widened by the line width (1)
    run(U"'F.C'⎕WC'Circle'(50 50)('Radius' 10)('Coord' 'RealPixel')");
    ASSERT_EQ(measure(obj(u"C")), 1);
    EXPECT_EQ(grafxds.bounds.right - grafxds.bounds.left - 2, 20);
    EXPECT_EQ(grafxds.bounds.bottom - grafxds.bounds.top - 2, 20);
    run(U"'F.C'⎕WC'Circle'(50 50)('Radius' 10)('RadiusMode' 1)('Coord' 'RealPixel')");
    ASSERT_EQ(measure(obj(u"C")), 1);
    EXPECT_EQ(grafxds.bounds.left + 1, 30 + 41) << "the left edge moves one pixel right";
    EXPECT_EQ(grafxds.bounds.right - grafxds.bounds.left - 2, 19);
    run(U"'F.C'⎕WC'Circle'(50 50)('Radius' 10)('RadiusMode' ¯1)('LWidth' 9)('Coord' 'RealPixel')");
    ASSERT_EQ(measure(obj(u"C")), 1);
    EXPECT_EQ(grafxds.bounds.right - 9, 30 + 61) << "the right edge moves out, and a wide line widens the bounds";
}

// ---- the bounds kept beside each parent -------------------------------------------------------------

// What a painting pass drew: each item's object and box.
struct DrawnItem {
    int32_t obj;
    PixRect box;
};
std::vector<DrawnItem> drawnboxes;
void recordbox(W* objslot, const GrafxItem& it) { drawnboxes.push_back({recnumber(guirec_of(P(*objslot))), it.box}); }

class GrafxKept : public GrafxValidate {
protected:
    void SetUp() override {
        GrafxValidate::SetUp();
        for (int c : {GC_POLY, GC_ELLIPSE, GC_CIRCLE, GC_TEXT, GC_RECT, GC_MARKER, GC_IMAGE})
            guisvc.create[c] = madepainted;
        grafxsvc.drawitem = recordbox;
        form = formnumber();
    }
    static int32_t formnumber() {
        W* f = gui_heldns(find_symbol_in(P(rootns()[NS_TREE]), u"F", 1, ET_WCHAR16, 1));
        return guins_obj(f);
    }
    // Paint F through clip (null: all) at level: the objects drawn, one per item.
    std::vector<int32_t> paint(const PixRect* clip, int level = -1) {
        drawnboxes.clear();
        int dummy;
        grafxds.dc = &dummy;
        grafx_setarea(form);
        EXPECT_EQ(caughtrun([&] { grafx_paintchildren(form, clip, level); }), 0u);
        grafxds.dc = nullptr;
        std::vector<int32_t> r;
        for (const DrawnItem& d : drawnboxes) r.push_back(d.obj);
        return r;
    }
    PixRect kept(const char16_t* name) {
        PixRect b{0, 0, 0, 0};
        EXPECT_TRUE(grafx_keptbounds(form, obj(name), &b)) << "no bounds kept";
        return b;
    }
    // Write x into the first cached point of object n: a pass that reads it converted nothing.
    static void markcache(int32_t n, int32_t x) {
        W c = P(guiobj_at(n)[GO_STORE])[PS_ARRAY];
        ASSERT_TRUE(isref(c));
        W* m = P(static_cast<W*>(pdata(P(c)))[DC_POINTS]);
        if (ptype(m) == ET_FLOAT) static_cast<double*>(pdata(m))[0] = x;
        else static_cast<int32_t*>(pdata(m))[0] = x;
    }
    int32_t form = 0;
};

bool sameboxes(const PixRect& a, const PixRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each change is followed by the kept bounds at once, before any paint,
// and the next paint converts nothing (it draws from the points the
// change converted).
TEST_F(GrafxKept, TheBoundsFollowTheChildsValuesAndTheParentsStateWhenTheyChange) {
    // the Rect inherits the form's coordinate system (Prop: hundredths of 400 x 200 at (30, 10))
    run(U"'F.P'⎕WC'Rect'(10 20)(10 10)");
    run(U"'F.Q'⎕WC'Rect'(50 50)(5 5)('Coord' 'RealPixel')");
    paint(nullptr);
    struct Case {
        const char* what;
        const char32_t* line;
        PixRect area;   // the parent's area from then on
        PixRect want;   // P's box: the Rect's corners, a line's width outside
    } cases[] = {
        {"as made", U"", {30, 10, 430, 210}, {30 + 80 - 1, 10 + 20 - 1, 30 + 120 + 1, 10 + 40 + 1}},
        {"its Points", U"'F.P'⎕WS'Points'(50 50)", {30, 10, 430, 210}, {230 - 1, 110 - 1, 270 + 1, 130 + 1}},
        {"its Size", U"'F.P'⎕WS'Size'(25 5)", {30, 10, 430, 210}, {230 - 1, 110 - 1, 250 + 1, 160 + 1}},
        {"its Points and Coord", U"'F.P'⎕WS('Coord' 'RealPixel')('Points'(10 20))('Size'(10 10))",
         {30, 10, 430, 210}, {50 - 1, 20 - 1, 60 + 1, 30 + 1}},
        {"its Coord back", U"'F.P'⎕WS('Coord' 'Inherit')('Points'(10 20))", {30, 10, 430, 210},
         {110 - 1, 30 - 1, 150 + 1, 50 + 1}},
        {"the form's Coord", U"'F'⎕WS'Coord' 'RealPixel'", {30, 10, 430, 210}, {50 - 1, 20 - 1, 60 + 1, 30 + 1}},
        {"the form's ranges", U"'F'⎕WS('Coord' 'User')('XRange' 0 40)('YRange' 0 20)", {30, 10, 430, 210},
         {230 - 1, 110 - 1, 330 + 1, 210 + 1}},
        {"a resize", U"'F'⎕WS'Size'(400 800)", {0, 0, 800, 400}, {400 - 1, 200 - 1, 600 + 1, 400 + 1}},
        {"the form's Coord again", U"'F'⎕WS'Coord' 'Prop'", {0, 0, 800, 400}, {160 - 1, 40 - 1, 240 + 1, 80 + 1}},
    };
    int32_t p = obj(u"P"), q = obj(u"Q");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parentarea = c.area;
        if (*c.line) run(c.line);
        PixRect kp = kept(u"P");
        EXPECT_TRUE(sameboxes(kp, c.want)) << kp.left << " " << kp.top << " " << kp.right << " " << kp.bottom;
        PixRect b;
        ASSERT_TRUE(grafx_knownbounds(q, &b));
        EXPECT_TRUE(sameboxes(kept(u"Q"), b)) << "the other child's entry agrees with its record";
        markcache(p, 12345);
        paint(nullptr);
        ASSERT_EQ(drawnboxes.size(), 2u);
        EXPECT_EQ(drawnboxes[0].box.left, 12345) << "the paint converted again";
        EXPECT_EQ(drawnboxes[1].obj, q);
        // the mark's box stays out of the entry: it is put back by converting again
        run(U"'F.P'⎕WS'Points'('F.P'⎕WG'Points')");
    }
}

// The paint passes over children whose kept boxes miss the clip, and draws
// those that meet it in child order, for every place among the runs of
// entries the boxes are tested in.
TEST_F(GrafxKept, ACLipDrawsExactlyTheChildrenThatMeetIt) {
    // 203 small Rects scattered over a 1000-pixel square by a fixed sequence
    std::vector<int32_t> kids;
    for (int i = 1; i <= 203; i++) {
        auto digits = [](int v) {
            std::string d = std::to_string(v);
            return std::u32string(d.begin(), d.end());
        };
        run(U"'F.R" + digits(i) + U"'⎕WC'Rect'(" + digits(104729 * i % 1000) + U" " + digits(7919 * i % 1000) +
            U")(4 6)('Coord' 'RealPixel')");
        std::string n = std::to_string(i);
        kids.push_back(obj((u"R" + std::u16string(n.begin(), n.end())).c_str()));
    }
    paint(nullptr);
    const PixRect clips[] = {
        {0, 0, 1100, 1100}, {0, 0, 100, 100}, {500, 500, 520, 530}, {900, 0, 1100, 300},
        {-50, -50, 31, 11}, {400, 0, 401, 1100}, {0, 0, 0, 0}, {2000, 2000, 3000, 3000},
    };
    auto expected = [&](const PixRect& c) {
        std::vector<int32_t> r;
        for (int32_t k : kids) {
            PixRect b;
            EXPECT_TRUE(grafx_knownbounds(k, &b));
            if (b.left < c.right && b.right >= c.left && b.top < c.bottom && b.bottom >= c.top) r.push_back(k);
        }
        return r;
    };
    for (const PixRect& c : clips) EXPECT_EQ(paint(&c), expected(c)) << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    // moving children in and out of a clip changes what it draws at once
    run(U"'F.R1'⎕WS'Points'(495 475) ⋄ 'F.R200'⎕WS'Points'(490 480) ⋄ 'F.R203'⎕WS'Points'(3000 3000)");
    for (const PixRect& c : clips) EXPECT_EQ(paint(&c), expected(c)) << "after moves";
    std::vector<int32_t> moved = paint(&clips[2]);
    ASSERT_GE(moved.size(), 2u);
    EXPECT_EQ(moved.front(), kids[0]) << "in child order";
    EXPECT_EQ(moved.back(), kids[199]);
}

// OnTop levels are read at the paint, deleted children leave it, new ones join it in child order.
TEST_F(GrafxKept, LevelsDeletionsAndNewChildrenAreFollowed) {
    run(U"'F.A'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')");
    run(U"'F.B'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')");
    run(U"'F.C'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')");
    int32_t a = obj(u"A"), b = obj(u"B"), c = obj(u"C");
    const PixRect clip{0, 0, 100, 100};
    EXPECT_EQ(paint(&clip, GRAFX_BYLEVEL), (std::vector<int32_t>{a, b, c}));
    run(U"'F.A'⎕WS'OnTop' 2 ⋄ 'F.B'⎕WS'OnTop' 1");
    EXPECT_EQ(paint(&clip, GRAFX_BYLEVEL), (std::vector<int32_t>{c, b, a})) << "each level in turn";
    EXPECT_EQ(paint(&clip, 1), (std::vector<int32_t>{b}));
    EXPECT_EQ(paint(&clip, -1), (std::vector<int32_t>{a, b, c})) << "any level, in child order";
    run(U"⎕EX'F.B'");
    EXPECT_EQ(paint(&clip, GRAFX_BYLEVEL), (std::vector<int32_t>{c, a}));
    run(U"'F.D'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel') ⋄ 'F.C'⎕WS'Visible' 0");
    int32_t d = obj(u"D");
    EXPECT_EQ(paint(&clip, -1), (std::vector<int32_t>{a, d})) << "the hidden one is passed over";
    // a number given again to an object of another parent is not drawn here
    run(U"⎕EX'F.D' ⋄ 'G'⎕WC'Form' ⋄ 'G.E'⎕WC'Rect'(10 10)(20 20)('Coord' 'RealPixel')");
    EXPECT_EQ(paint(&clip, -1), (std::vector<int32_t>{a}));
    EXPECT_FALSE(grafx_hasdrawn(obj(u"E", u"G")));
    // a Text's extent needs its font: with no bounds kept it is drawn through every clip
    run(U"'F.T'⎕WC'Text' 'x'(10 10)('Coord' 'RealPixel')");
    const PixRect far{2000, 2000, 2100, 2100};
    EXPECT_EQ(paint(&far, -1), (std::vector<int32_t>{obj(u"T")}));
    run(U"⎕EX'F.A' ⋄ ⎕EX'F.C' ⋄ ⎕EX'F.T'");
    EXPECT_FALSE(grafx_hasdrawn(form)) << "no drawn children left";
    EXPECT_TRUE(paint(nullptr).empty());
}

}  // namespace

namespace {

TEST_F(GrafxValidate, MovedPointsKeepTheirFormInTheirOwnUnits) {
    drawable();
    // the area is 400 x 200 pixels: 20 pixels right and 10 down are 5 and 5 in Prop
    struct {
        const char32_t* make;
        int32_t dx, dy;
        const char32_t* moved;
    } cases[] = {
        {U"'F.D'⎕WC'Rect'(10 20)(5 5)('Coord' 'Pixel')", 20, 10, U"20 40"},
        {U"'F.D'⎕WC'Rect'(10 20)(5 5)('Coord' 'Prop')", 20, 10, U"15 25"},
        {U"'F.D'⎕WC'Poly'(2 2⍴10 20 30 40)('Coord' 'Pixel')", -5, 5, U"2 2⍴15 15 35 35"},
        {U"'F.D'⎕WC'Poly'((10 30)(20 40))('Coord' 'Pixel')", 1, 2, U"(12 32)(21 41)"},
        {U"'F.D'⎕WC'Poly'((10 30)(20))('Coord' 'Pixel')", 1, 2, U"(12 32) 21"},
        {U"'F.D'⎕WC'Poly'('Points'(((0 10)(5 5))(2 2⍴1)))('Coord' 'Pixel')", 3, 4,
         U"((4 14)(8 8))(2 2⍴5 4)"},
        {U"'F.D'⎕WC'Rect'(10 20)(5 5)('Coord' 'Pixel')", 0, 0, U"10 20"},
    };
    for (const auto& c : cases) {
        run(c.make);
        int32_t n = obj(u"D");
        grafx_movepoints(n, c.dx, c.dy);
        EXPECT_EQ(runquiet((U"r←÷(" + std::u32string(c.moved) + U")≡F.D.Points").c_str()), 0u) << int(c.dx);
        EXPECT_FALSE(isref(P(guiobj_at(n)[GO_STORE])[PS_ARRAY])) << "the cache is released";
    }
}

TEST_F(GrafxValidate, DrawModeDragableAndEdgeStyleAreKept) {
    drawable();
    run(U"'F.D'⎕WC'Rect'(10 10)(5 5)");
    run(U"'F.E'⎕WC'Rect'(10 10)(5 5)('DrawMode' 6)('Dragable' 2)('EdgeStyle' 'Plinth')");
    struct {
        const char32_t* expr;
        const char* why;
    } holds[] = {
        {U"13≡F.D.DrawMode", "copying the pen when not given"},
        {U"6≡F.E.DrawMode", "a raster operation given"},
        {U"0≡F.D.Dragable", "not dragged when not given"},
        {U"2≡F.E.Dragable", "dragged as its own shape"},
    };
    for (const auto& h : holds) EXPECT_EQ(runquiet((U"r←÷" + std::u32string(h.expr)).c_str()), 0u) << h.why;
    EXPECT_EQ(grafx_drawmode(guiobj_at(obj(u"E"))), 6);
    // the edge is the object's own, else the nearest of its parents' (the Form's Default)
    EXPECT_EQ(grafx_edgeof(guirec(obj(u"E")), guiparent(obj(u"E"))), 1);
    EXPECT_EQ(grafx_edgeof(guirec(obj(u"D")), guiparent(obj(u"D"))), 6);
    struct {
        const char32_t* line;
        uint32_t error;
    } refusals[] = {
        {U"'F.E'⎕WS'DrawMode' 0", ERR_DOMAIN},  {U"'F.E'⎕WS'DrawMode' 17", ERR_DOMAIN},
        {U"'F.E'⎕WS'Dragable' 3", ERR_DOMAIN},  {U"'F.E'⎕WS'Dragable' ¯1", ERR_DOMAIN},
        {U"'F.E'⎕WS'FStyle' 'no name'", ERR_DOMAIN},
    };
    for (const auto& r : refusals) EXPECT_EQ(runquiet(r.line), r.error) << "refusal " << (&r - refusals);
    EXPECT_EQ(runquiet(U"r←÷6 2≡F.E.(DrawMode Dragable)"), 0u) << "refused values keep the old ones";
    run(U"'F.E'⎕WS('DrawMode' 9)('Dragable' 0)");
    EXPECT_EQ(runquiet(U"r←÷9 0≡F.E.(DrawMode Dragable)"), 0u);
}

}  // namespace
