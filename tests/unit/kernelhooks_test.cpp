// The kernel test hooks among the I-beams: each family's variants (switches,
// vector and scalar loops) run on one data set give one result, the
// primitive's; a switch is the shared 0 or 1 itself, not an equal value.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "argfixture.h"
#include "state/aplerror.h"
#include "sysfns/ibeamx.h"

namespace {

using V = std::vector<double>;

class KernelHooks : public ArgFixture {
protected:
    // The shared 0 or 1, with the reference the register takes.
    static W* shared(int one) { return P(si_ref(rootarea[one ? RW_ONE : RW_ZERO])); }
    static uint32_t run(void (*hook)(), W* w, W* a = nullptr) {
        clearregs();
        if (a) setl(a);
        setr(w);
        return call(hook);
    }
    // The result of hook under each switch, its element type the same.
    static std::vector<V> bothways(void (*hook)(), W* (*make)(), uint32_t type) {
        std::vector<V> out;
        for (int s : {0, 1}) {
            EXPECT_EQ(run(hook, make(), shared(s)), 0u) << "switch " << s;
            EXPECT_EQ(rtype(), type) << "switch " << s;
            out.push_back(values(result()));
        }
        return out;
    }
};

std::mt19937 rng(7);

TEST_F(KernelHooks, CountsAgreeAcrossLoopShapes) {
    // 9017 on every integer width: one counter and two, even and odd lengths.
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32})
        for (UW n : {1, 2, 7, 64, 65}) {
            static std::vector<double> data;
            data.clear();
            for (UW i = 0; i < n; i++) data.push_back(double(int(rng() % 200) - 100));
            static uint32_t type;
            type = t;
            const double want = double(std::count_if(data.begin(), data.end(), [](double x) { return x >= data[0]; }));
            auto make = [] {
                W* p = getarray(type, 1, data.size());
                for (UW i = 0; i < data.size(); i++) put(p, i, data[i]);
                return p;
            };
            for (const V& r : bothways(ibeam9017, make, ET_INT32)) EXPECT_EQ(r, V{want}) << t << " " << n;
        }
    // 9020 (eight lanes a step) and 9021 (two counters) on lengths around a step.
    for (UW n : {0, 7, 8, 13, 1000}) {
        std::vector<double> a, b;
        double want = 0;
        for (UW i = 0; i < n; i++) {
            a.push_back(double(int32_t(rng())));
            b.push_back(i % 5 ? double(int32_t(rng())) : a.back());
            want += b.back() < a.back();
        }
        for (void (*hook)() : {ibeam9020, ibeam9021}) {
            W* l = getarray(ET_INT32, 1, n);
            W* r = getarray(ET_INT32, 1, n);
            for (UW i = 0; i < n; i++) put(l, i, a[i]), put(r, i, b[i]);
            ASSERT_EQ(run(hook, r, l), 0u);
            EXPECT_EQ(rtype(), uint32_t(ET_INT32));
            EXPECT_EQ(values(result()), V{want}) << n;
        }
    }
}

TEST_F(KernelHooks, FloatSumsInAFixedOrder) {
    static V data;
    data.clear();
    for (int i = 0; i < 23; i++) data.push_back(std::ldexp(double(rng() % 1000), int(rng() % 80) - 40));
    auto make = [] {
        W* p = getarray(ET_FLOAT, 1, data.size());
        for (UW i = 0; i < data.size(); i++) put(p, i, data[i]);
        return p;
    };
    V fwd, back(data.size());
    double s = 0;
    for (double x : data) fwd.push_back(s += x);
    s = 0;
    for (UW i = data.size(); i-- > 0;) back[i] = s += data[i];
    EXPECT_EQ(bothways(ibeam9025, make, ET_FLOAT), (std::vector<V>{fwd, back}));
    EXPECT_EQ(bothways(ibeam9024, make, ET_FLOAT), (std::vector<V>{{fwd.back()}, {back[0]}}));
    // Whole numbers in a float64 vector stay as they are.
    ASSERT_EQ(run(ibeam9025, vec(ET_FLOAT, {1, 2, 3}), shared(1)), 0u);
    EXPECT_EQ(values(result()), (V{6, 5, 3}));
    ASSERT_EQ(run(ibeam9024, vec(ET_FLOAT, {1, 1e16, -1e16}), shared(1)), 0u);
    EXPECT_EQ(values(result()), V{1});
    // A sum past the largest float64, or an invalid one, is refused.
    EXPECT_EQ(run(ibeam9024, vec(ET_FLOAT, {1e308, 1e308})), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(run(ibeam9025, vec(ET_FLOAT, {INFINITY, -INFINITY})), uint32_t(ERR_DOMAIN));
}

TEST_F(KernelHooks, TransposeScatteredAndGathered) {
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT})
        for (UW rows : {1, 3, 8})
            for (UW cols : {1, 5}) {
                static UW R, C;
                static uint32_t type;
                R = rows, C = cols, type = t;
                auto make = [] {
                    W* p = getmatrix(type, R, C);
                    for (UW i = 0; i < R * C; i++) put(p, i, double(i % 100) - 50);
                    return p;
                };
                V want;
                for (UW c = 0; c < cols; c++)
                    for (UW r = 0; r < rows; r++) want.push_back(double((r * cols + c) % 100) - 50);
                for (const V& got : bothways(ibeam9023, make, t)) EXPECT_EQ(got, want) << t << " " << rows << "x" << cols;
                EXPECT_EQ(shape(result()), (std::vector<UW>{cols, rows}));
            }
}

TEST_F(KernelHooks, NegationNewAndInPlaceKeepsThePaddingClear) {
    for (UW n : {5, 64, 70, 255, 256, 300}) {
        V bits;
        for (UW i = 0; i < n; i++) bits.push_back(double(rng() & 1));
        V want;
        for (double b : bits) want.push_back(1 - b);
        for (int inplace : {0, 1}) {
            W* w = getarray(ET_BOOL, 1, n);
            std::memset(pdata(w), 0, (n + 63) / 64 * 8);
            for (UW i = 0; i < n; i++) put(w, i, bits[i]);
            ASSERT_EQ(run(ibeam9013, w, inplace ? shared(1) : nullptr), 0u);
            EXPECT_EQ(values(result()), want) << n << " " << inplace;
            // The bits past the count in the last word are 0.
            const uint8_t* d = static_cast<const uint8_t*>(pdata(result()));
            for (UW i = n; i < (n + 63) / 64 * 64; i++) EXPECT_EQ((d[i / 8] >> (7 - i % 8)) & 1, 0) << n << " bit " << i;
        }
    }
}

TEST_F(KernelHooks, SwitchesAreTheSharedScalarsThemselves) {
    // An int8 1 that is not the shared scalar, 2 and a vector are refused.
    W* own1 = getarray(ET_INT8, 0, 1);
    *static_cast<int8_t*>(pdata(own1)) = 1;
    struct Case { const char* what; W* a; uint32_t en; };
    const Case cases[] = {
        {"shared 0", shared(0), 0},
        {"shared 1", shared(1), 0},
        {"int8 1", own1, ERR_DOMAIN},
        {"2", scalar(ET_INT8, 2), ERR_DOMAIN},
        {"1 0", vec(ET_BOOL, {1, 0}), ERR_DOMAIN},
    };
    for (const Case& c : cases) EXPECT_EQ(run(ibeam9024, vec(ET_FLOAT, {0.5}), c.a), c.en) << c.what;
    // A required switch missing, and a left argument where none is taken.
    EXPECT_EQ(run(ibeam9017, vec(ET_INT8, {1})), uint32_t(ERR_SYNTAX));
    for (void (*hook)() : {ibeam9014, ibeam9016, ibeam9116})
        EXPECT_EQ(run(hook, vec(ET_INT8, {1, 2, 3, 4}), shared(0)), uint32_t(ERR_SYNTAX));
}

TEST_F(KernelHooks, ScalarIntReadsTheFirstElement) {
    struct Case { const char* what; W* p; int32_t want; uint32_t en; };
    const Case cases[] = {
        {"boolean vector", vec(ET_BOOL, {1, 0, 0}), 1, 0},
        {"int16", scalar(ET_INT16, -300), -300, 0},
        {"int32 matrix", vec(ET_INT32, {70000, 1}), 70000, 0},
        {"float", scalar(ET_FLOAT, 1), 0, ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        static W slot;
        static int32_t got;
        slot = A(c.p);
        EXPECT_EQ(apl_catch([] { got = ibx_scalarint(P(slot)); }), c.en) << c.what;
        if (!c.en) {
            EXPECT_EQ(got, c.want) << c.what;
        }
        _relpref(&slot);
    }
}

TEST_F(KernelHooks, FirstBitByWordsAndByBytes) {
    // Every length to past two words, the sought bit at every place or absent.
    for (int io : {0, 1}) {
        setio(io);
        for (UW n = 1; n <= 130; n++)
            for (int want : {0, 1})
                for (UW at : {UW(0), n / 3, n - 1, n}) {
                    V bits(n, 1 - want);
                    if (at < n) bits[at] = want;
                    for (void (*hook)() : {ibeam9006, ibeam9007}) {
                        W* a = getarray(ET_BOOL, 1, n);
                        std::memset(pdata(a), 0, (n + 63) / 64 * 8);
                        for (UW i = 0; i < n; i++) put(a, i, bits[i]);
                        ASSERT_EQ(run(hook, shared(want), a), 0u);
                        EXPECT_EQ(values(result()), V{double(at + io)}) << n << " " << want << " " << at;
                    }
                }
    }
    setio(1);
    // 9027 takes an int8 0 or 1 on the left: a boolean scalar is refused.
    W* b = getarray(ET_BOOL, 0, 1);
    *static_cast<uint8_t*>(pdata(b)) = 0x80;
    EXPECT_EQ(run(ibeam9027, vec(ET_BOOL, {1, 0}), b), uint32_t(ERR_DOMAIN));
}

TEST_F(KernelHooks, IndexOfByEveryStrategy) {
    // Values of each small type, repeats and absent ones; both origins.
    for (uint32_t t : {ET_INT8, ET_INT16})
        for (int io : {0, 1}) {
            setio(io);
            V x, y;
            for (int i = 0; i < 300; i++) x.push_back(double(int(rng() % 120) - 60) * (t == ET_INT16 ? 250 : 1));
            for (int i = 0; i < 200; i++) y.push_back(double(int(rng() % 130) - 65) * (t == ET_INT16 ? 250 : 1));
            V want;
            for (double v : y) want.push_back(double(std::find(x.begin(), x.end(), v) - x.begin() + io));
            for (void (*hook)() : {ibeam9029, ibeam9030, ibeam9031}) {
                W* a = getarray(t, 1, x.size());
                W* w = getarray(t, 1, y.size());
                for (UW i = 0; i < x.size(); i++) put(a, i, x[i]);
                for (UW i = 0; i < y.size(); i++) put(w, i, y[i]);
                ASSERT_EQ(run(hook, w, a), 0u);
                EXPECT_EQ(rtype(), uint32_t(ET_INT16));
                EXPECT_EQ(values(result()), want) << t << " " << io;
            }
        }
    setio(1);
}

TEST_F(KernelHooks, EqualityTableOnEveryPairOfWidths) {
    // Rows of ⍺ that equal some columns of ⍵, across each pair of the nine kernels.
    const uint32_t types[] = {ET_INT8, ET_INT16, ET_INT32};
    const UW rows = 7, n = 3, cols = 9;
    for (uint32_t at : types)
        for (uint32_t wt : types) {
            V a(rows * n), w(n * cols);
            for (double& x : a) x = double(int(rng() % 3) - 1);
            for (double& x : w) x = double(int(rng() % 3) - 1);
            V want;
            for (UW i = 0; i < rows; i++)
                for (UW j = 0; j < cols; j++) {
                    bool eq = true;
                    for (UW k = 0; k < n; k++) eq &= a[i * n + k] == w[k * cols + j];
                    want.push_back(eq);
                }
            W* l = getmatrix(at, rows, n);
            W* r = getmatrix(wt, n, cols);
            for (UW i = 0; i < a.size(); i++) put(l, i, a[i]);
            for (UW i = 0; i < w.size(); i++) put(r, i, w[i]);
            ASSERT_EQ(run(ibeam9001, r, l), 0u);
            EXPECT_EQ(values(result()), want) << at << " " << wt;
            EXPECT_EQ(shape(result()), (std::vector<UW>{rows, cols}));
        }
}

TEST_F(KernelHooks, EqualityTableByRowNumbersEqualsTheDirectOne) {
    // 50 rows and 50 columns, many repeated, on every pair of widths and in
    // both index origins: 9002 numbers the rows, 9001 compares directly.
    const uint32_t types[] = {ET_INT8, ET_INT16, ET_INT32};
    const UW rows = 50, n = 2, cols = 50;
    for (int io : {0, 1})
        for (uint32_t at : types)
            for (uint32_t wt : types) {
                setio(io);
                V a(rows * n), w(n * cols);
                for (double& x : a) x = double(int(rng() % 3) - 1);
                for (double& x : w) x = double(int(rng() % 3) - 1);
                auto make = [&](uint32_t t, UW r, UW c, const V& v) {
                    W* p = getmatrix(t, r, c);
                    for (UW i = 0; i < v.size(); i++) put(p, i, v[i]);
                    return p;
                };
                ASSERT_EQ(run(ibeam9001, make(wt, n, cols, w), make(at, rows, n, a)), 0u);
                const V direct = values(result());
                ASSERT_EQ(run(ibeam9002, make(wt, n, cols, w), make(at, rows, n, a)), 0u);
                EXPECT_EQ(values(result()), direct) << io << " " << at << " " << wt;
                EXPECT_EQ(shape(result()), (std::vector<UW>{rows, cols}));
                EXPECT_GT(std::count(direct.begin(), direct.end(), 1.0), 0) << "some rows should match";
            }
    setio(1);
}

TEST_F(KernelHooks, SelectionOnEveryIndexWidthAndCellWidth) {
    // Major cells (9003, 9008) and last-axis positions (9005, 9009) of
    // every element width, picked by indices of every integer width, equal
    // the positions the indices name; indices outside the axis are INDEX ERROR.
    struct Data { uint32_t type; UW rows, cols; };
    const Data data[] = {{ET_BOOL, 6, 3}, {ET_BOOL, 6, 16}, {ET_INT8, 6, 1}, {ET_INT8, 6, 3}, {ET_INT16, 6, 2},
                         {ET_INT32, 6, 2}, {ET_FLOAT, 6, 1}, {ET_FLOAT, 6, 3}};
    for (const Data& d : data)
        for (uint32_t it : {ET_INT8, ET_INT16, ET_INT32})
            for (int io : {0, 1}) {
                setio(io);
                V src(d.rows * d.cols);
                for (UW i = 0; i < src.size(); i++) src[i] = d.type == ET_BOOL ? double(rng() % 2) : double(i) + 0.5 * (d.type == ET_FLOAT);
                auto matrix = [&] {
                    W* p = getmatrix(d.type, d.rows, d.cols);
                    for (UW i = 0; i < src.size(); i++) put(p, i, src[i]);
                    return p;
                };
                const std::vector<UW> pick = {d.rows - 1, 0, 2, 2};
                auto index = [&](std::vector<UW> at, bool bad) {
                    W* p = getarray(it, 1, at.size() + bad);
                    for (UW i = 0; i < at.size(); i++) put(p, i, double(at[i]) + io);
                    if (bad) put(p, at.size(), double(io) - 1);
                    return p;
                };
                const bool boolean = d.type == ET_BOOL;
                ASSERT_EQ(run(boolean ? ibeam9008 : ibeam9003, index(pick, false), matrix()), 0u);
                V want;
                for (UW r : pick)
                    for (UW c = 0; c < d.cols; c++) want.push_back(src[r * d.cols + c]);
                EXPECT_EQ(values(result()), want) << d.type << " " << d.cols << " " << it << " " << io;
                EXPECT_EQ(run(boolean ? ibeam9008 : ibeam9003, index(pick, true), matrix()), ERR_INDEX);
                if (!boolean && io == 1) continue;   // 9005 works in origin 0 only
                const std::vector<UW> cpick = {d.cols - 1, 0, d.cols - 1};
                ASSERT_EQ(run(boolean ? ibeam9009 : ibeam9005, index(cpick, false), matrix()), 0u);
                want.clear();
                for (UW r = 0; r < d.rows; r++)
                    for (UW c : cpick) want.push_back(src[r * d.cols + c]);
                EXPECT_EQ(values(result()), want) << d.type << " " << d.cols << " " << it << " " << io;
                EXPECT_EQ(run(boolean ? ibeam9009 : ibeam9005, index(cpick, true), matrix()), ERR_INDEX);
            }
    setio(1);
}

}  // namespace
