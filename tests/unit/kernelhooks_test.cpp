// The kernel test hooks among the I-beams: each family's variants (switches,
// vector and scalar loops) run on one data set give one result, the
// primitive's; a switch is the shared 0 or 1 itself, not an equal value.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "argfixture.h"
#include "numeric/cpufeat.h"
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

// ---- every variant of a family on one data set --------------------------------------------------

// One hook called with its variant's ⍺ on a fresh copy of the family's data.
struct Variant {
    const char* name;
    void (*hook)();
    int sel;   // the ⍺: -1 none, -2 the shared 0, -3 the shared 1, else an int8 scalar
};
class HookFamilies : public KernelHooks {
protected:
    static W* selector(int sel) {
        if (sel == -2 || sel == -3) return shared(sel == -3);
        return sel == -1 ? nullptr : scalar(ET_INT8, sel);
    }
    static W* make(uint32_t t, const V& v) {
        W* p = getarray(t, 1, v.size());
        std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
        for (UW i = 0; i < v.size(); i++) put(p, i, v[i]);
        return p;
    }
    // Each variant's result (or, with inplace, its changed ⍺) on (⍺ data, ⍵ data).
    static void agree(const std::vector<Variant>& vs, uint32_t at, const V& a, uint32_t wt, const V& w, const V& want,
                      bool inplace = false) {
        for (const Variant& v : vs) {
            clearregs();
            W* l = inplace ? make(at, a) : selector(v.sel);
            if (l) setl(l);
            setr(make(wt, w));
            if (inplace) {
                pcount(l)++;   // held here too, so that the change is seen after the call
                ASSERT_EQ(call(v.hook), 0u) << v.name;
                EXPECT_EQ(values(l), want) << v.name;
                W made = A(l);
                _relpref(&made);
            } else {
                ASSERT_EQ(call(v.hook), 0u) << v.name;
                EXPECT_EQ(values(result()), want) << v.name;
            }
        }
    }
};

V randoms(UW n, int64_t lo, int64_t hi) {
    V v(n);
    for (double& x : v) x = double(lo + int64_t(rng() % uint64_t(hi - lo + 1)));
    return v;
}

TEST_F(HookFamilies, MinimumAndMaximumByEveryStrategyAndType) {
    // Lengths around the vector steps, so that both the lanes and the rest run.
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT})
        for (UW n : {1, 2, 3, 8, 9, 31, 32, 33, 100}) {
            const V w = randoms(n, -100, 100);
            const V want = {*std::min_element(w.begin(), w.end()), *std::max_element(w.begin(), w.end())};
            agree({{"two passes", ibeam9057, 0}, {"fused", ibeam9057, 1}, {"pairs", ibeam9057, 2}, {"range scan", ibeam9090, -1}},
                  0, {}, t, w, want);
            if (t == ET_INT8 || t == ET_INT16)
                agree({{"loop", ibeam9059, -1}, {"loop 0", ibeam9059, -2}, {"table", ibeam9059, -3}}, 0, {}, t, w, {want[0]});
            if (t == ET_INT8) agree({{"vector", ibeam9060, -1}}, 0, {}, t, w, {want[0]});
            if (t == ET_INT32) agree({{"max", ibeam9058, -2}}, 0, {}, t, w, {want[1]});
        }
    // The 16-byte minimum at every alignment and length past 15, its least at each end.
    for (UW n = 16; n < 50; n++)
        for (UW at : {UW(0), n - 1}) {
            V w = randoms(n, -50, 100);
            w[at] = -128;
            agree({{"vector", ibeam9060, -1}}, 0, {}, ET_INT8, w, {-128});
        }
}

// The vector forms and the loops that stand in for them on a processor
// without SSE4.2 give the same results, at the extremes of each type too.
TEST_F(HookFamilies, VectorFormsAgreeWithTheScalarLoops) {
    cpufeat_init();
    const uint32_t saved = cpufeatures[2];
    auto both = [&](auto check) {
        check("vector");
        cpufeatures[2] = 0;
        check("scalar");
        cpufeatures[2] = saved;
    };
    struct Range {
        uint32_t type;
        double lo, hi;
    };
    for (Range r : {Range{ET_INT8, -128, 127}, Range{ET_INT16, -32768, 32767},
                    Range{ET_INT32, -2147483648.0, 2147483647.0}, Range{ET_FLOAT, -1e300, 1e300}})
        for (UW n : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 100}) {
            V w = randoms(n, -100, 100);
            w[n / 2] = r.lo;
            w[n - 1] = r.hi;
            const V want = {*std::min_element(w.begin(), w.end()), *std::max_element(w.begin(), w.end())};
            both([&](const char* how) {
                SCOPED_TRACE(how);
                agree({{"two passes", ibeam9057, 0}}, 0, {}, r.type, w, want);
                if (r.type != ET_INT32) return;
                agree({{"max", ibeam9058, -2}}, 0, {}, r.type, w, {want[1]});
                double any = 0;
                for (double x : w) any = double(int32_t(any) | int32_t(x));
                agree({{"or", ibeam9058, -3}}, 0, {}, r.type, w, {any});
            });
        }
    // Element-wise maximum: the same types on both sides and a mixed pair,
    // around the 32-byte steps.
    for (UW n : {1, 3, 4, 5, 8, 9, 17, 40}) {
        const V x = randoms(n, -1000, 1000), y = randoms(n, -1000, 1000);
        V most(n);
        for (UW i = 0; i < n; i++) most[i] = std::max(x[i], y[i]);
        for (auto [tx, ty] : {std::pair{ET_INT32, ET_INT32}, {ET_FLOAT, ET_FLOAT}, {ET_INT16, ET_FLOAT}})
            both([&](const char* how) {
                ASSERT_EQ(run(ibeam9501, make(ty, y), make(tx, x)), 0u) << how;
                EXPECT_EQ(values(result()), most) << how << " " << tx << " " << ty;
            });
    }
    // Boolean times number by nibbles, the mask on either side.
    for (uint32_t t : {ET_INT32, ET_FLOAT}) {
        const V mask = randoms(24, 0, 1), x = randoms(24, -1e6, 1e6);
        V want(24);
        for (UW i = 0; i < 24; i++) want[i] = mask[i] * x[i];
        ASSERT_EQ(run(ibeam9503, make(t, x), make(ET_BOOL, mask)), 0u);
        EXPECT_EQ(values(result()), want) << t;
        ASSERT_EQ(run(ibeam9503, make(ET_BOOL, mask), make(t, x)), 0u);
        EXPECT_EQ(values(result()), want) << t;
    }
}

TEST_F(HookFamilies, BooleanGathersStoresAndCountsAgree) {
    const UW na = 77;
    const V a = randoms(na, 0, 1);
    const V pos = randoms(64, 0, int(na) - 1);
    V got;
    for (double p : pos) got.push_back(a[UW(p)]);
    setio(0);
    // The four gathers.
    for (const Variant& v : std::vector<Variant>{{"9035", ibeam9035, 0}, {"9036", ibeam9036, 0}, {"9037", ibeam9037, 0}, {"9038", ibeam9038, 0}}) {
        ASSERT_EQ(run(v.hook, make(ET_INT32, pos), make(ET_BOOL, a)), 0u) << v.name;
        EXPECT_EQ(values(result()), got) << v.name;
    }
    // Counts of set bits at the positions, by AND and by shift.
    const double ones = double(std::count(got.begin(), got.end(), 1.0));
    for (void (*hook)() : {ibeam9076, ibeam9077}) {
        ASSERT_EQ(run(hook, make(ET_INT32, pos), make(ET_BOOL, a)), 0u);
        EXPECT_EQ(values(result()), V{ones});
    }
    // Stores: every method that sets gives ⍺ with the positions set, every
    // one that clears ⍺ with them cleared, whatever the index type.
    V set = a, cleared = a;
    for (double p : pos) set[UW(p)] = 1, cleared[UW(p)] = 0;
    for (uint32_t it : {ET_INT8, ET_INT16, ET_INT32}) {
        for (void (*hook)() : {ibeam9071, ibeam9073}) agree({{"set", hook, 0}}, ET_BOOL, a, it, pos, set, true);
        for (void (*hook)() : {ibeam9070, ibeam9072}) agree({{"clear", hook, 0}}, ET_BOOL, a, it, pos, cleared, true);
    }
    agree({{"9081", ibeam9081, 0}, {"9083", ibeam9083, 0}, {"9085", ibeam9085, 0}}, ET_BOOL, a, ET_INT32, pos, set, true);
    agree({{"9080", ibeam9080, 0}, {"9082", ibeam9082, 0}, {"9084", ibeam9084, 0}}, ET_BOOL, a, ET_INT32, pos, cleared, true);
    // A position past ⍺ is refused by each, and ⍺ is left as it was.
    for (void (*hook)() : {ibeam9035, ibeam9037, ibeam9070, ibeam9073, ibeam9076, ibeam9077, ibeam9080, ibeam9085}) {
        W* l = make(ET_BOOL, a);
        pcount(l)++;
        V bad = pos;
        bad[9] = double(na);
        EXPECT_EQ(run(hook, make(ET_INT32, bad), l), uint32_t(ERR_INDEX));
        EXPECT_EQ(values(l), a);
        W made = A(l);
        _relpref(&made);
    }
    setio(1);
}

TEST_F(HookFamilies, HashAndRangeTablesAgreeWithTheSearches) {
    setio(0);
    for (UW n : {0, 1, 5, 200, 1000}) {
        const V w = randoms(n, -40, 60);
        V self, nub, distinct;
        for (UW i = 0; i < n; i++) {
            const UW first = UW(std::find(w.begin(), w.end(), w[i]) - w.begin());
            self.push_back(double(first));
            nub.push_back(first == i);
            if (first == i) distinct.push_back(w[i]);
        }
        agree({{"range 0", ibeam9110, 0}, {"range 1", ibeam9110, 1}, {"range 2", ibeam9110, 2}, {"hash 0", ibeam9062, 0},
               {"hash 10", ibeam9062, 10}},
              0, {}, ET_INT32, w, self);
        agree({{"hash 1", ibeam9062, 1}, {"hash 11", ibeam9062, 11}}, 0, {}, ET_INT32, w, nub);
        agree({{"hash 2", ibeam9062, 2}, {"hash 12", ibeam9062, 12}}, 0, {}, ET_INT32, w, {double(distinct.size())});
        agree({{"hash 3", ibeam9062, 3}, {"hash 13", ibeam9062, 13}}, 0, {}, ET_INT32, w, distinct);
        // Membership by the lazily filled table and by the range table.
        const V a = randoms(300, -60, 80);
        V in;
        for (double x : a) in.push_back(std::find(w.begin(), w.end(), x) != w.end());
        for (void (*hook)() : {ibeam9115, ibeam9104}) {
            ASSERT_EQ(run(hook, make(ET_INT32, w), make(ET_INT32, a)), 0u);
            EXPECT_EQ(values(result()), in) << n;
        }
        // The hash table holds each value's first position once.
        ASSERT_EQ(run(ibeam9111, make(ET_INT32, w)), 0u);
        V held;
        for (double e : values(result()))
            if (e >= 0) held.push_back(w[UW(e)]);
        std::sort(held.begin(), held.end());
        V want = distinct;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(held, want) << n;
    }
    // A table given fewer entries than the distinct values cannot hold them.
    EXPECT_EQ(run(ibeam9111, vec(ET_INT32, {1, 2, 3, 4}), scalar(ET_INT8, 3)), uint32_t(ERR_LENGTH));
    EXPECT_EQ(run(ibeam9111, vec(ET_INT32, {1}), scalar(ET_INT8, -3)), uint32_t(ERR_DOMAIN));
    setio(1);
}

TEST_F(HookFamilies, CountingSortsHistogramsAndPairs) {
    for (int io : {0, 1}) {
        setio(io);
        const V w = randoms(500, -1000, 1000);
        V sorted = w;
        std::stable_sort(sorted.begin(), sorted.end());
        V grade(w.size());
        for (UW i = 0; i < w.size(); i++) grade[i] = double(i);
        std::stable_sort(grade.begin(), grade.end(), [&](double x, double y) { return w[UW(x)] < w[UW(y)]; });
        for (double& g : grade) g += io;
        agree({{"sort", ibeam9086, -1}}, 0, {}, ET_INT32, w, sorted);
        agree({{"grade", ibeam9087, -1}}, 0, {}, ET_INT32, w, grade);
    }
    setio(1);
    // The byte histogram by each loop form, and back.
    const V b = randoms(1000, -128, 127);
    V counts(256);
    for (double x : b) counts[UW(x + 128)]++;
    agree({{"none", ibeam9112, -1}, {"0", ibeam9112, 0}, {"1", ibeam9112, 1}, {"2", ibeam9112, 2}}, 0, {}, ET_INT8, b, counts);
    V sorted = b;
    std::sort(sorted.begin(), sorted.end());
    agree({{"expand", ibeam9113, -1}}, 0, {}, ET_INT32, counts, sorted);
    // Equal pairs by index and by pointer.
    const V x = randoms(333, 0, 3), y = randoms(333, 0, 3);
    double eq = 0;
    for (UW i = 0; i < x.size(); i++) eq += x[i] == y[i];
    for (void (*hook)() : {ibeam9120, ibeam9130}) {
        ASSERT_EQ(run(hook, make(ET_INT32, y), make(ET_INT32, x)), 0u);
        EXPECT_EQ(values(result()), V{eq});
        EXPECT_EQ(rtype(), uint32_t(ET_INT32));
    }
}

TEST_F(HookFamilies, CopiesFillsAndSelectionsByEveryMethod) {
    // Byte copies of every element width by each copy method.
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT})
        for (UW n : {0, 1, 5, 33}) {
            const V w = randoms(n, -100, 100);
            W* p = make(t, w);
            const uint8_t* s = static_cast<const uint8_t*>(pdata(p));
            V want;
            for (UW i = 0; i < n * typeinfo[t].bytes; i++) want.push_back(double(int8_t(s[i])));
            W made = A(p);
            _relpref(&made);
            agree({{"0", ibeam9040, 0}, {"1", ibeam9040, 1}, {"2", ibeam9040, 2}, {"4", ibeam9040, 4}, {"8", ibeam9040, 8},
                   {"9", ibeam9040, 9}},
                  0, {}, t, w, want);
        }
    // Pattern fills by each store width, for each pattern size and counts
    // around the 8- and 16-byte stores.
    for (UW pb : {1, 2, 4})
        for (UW count : {1, 3, 7, 17, 40}) {
            V w = {double(count)};
            for (UW k = 0; k < pb; k++) w.push_back(double(k + 1));
            double item = 0;
            for (UW k = pb; k-- > 0;) item = item * 256 + double(k + 1);
            std::vector<Variant> vs = {{"1", ibeam9064, 1}, {"2", ibeam9064, 2}, {"3", ibeam9064, 3}};
            if (pb == 1) vs.push_back({"0", ibeam9064, 0});
            agree(vs, 0, {}, ET_INT8, w, V(count, item));
        }
    // Major cells from 0 under the three ways of checking.
    const V m = randoms(40, -9, 9);
    for (uint32_t it : {ET_INT8, ET_INT16, ET_INT32}) {
        const V idx = {3, 0, 9, 9, 4};
        V want;
        for (double i : idx)
            for (UW c = 0; c < 4; c++) want.push_back(m[UW(i) * 4 + c]);
        for (void (*hook)() : {ibeam9100, ibeam9101, ibeam9102}) {
            W* w = make(ET_INT32, m);   // its data as a 10×4 matrix
            W* z = getmatrix(ET_INT32, 10, 4);
            std::memcpy(pdata(z), pdata(w), 160);
            W made = A(w);
            _relpref(&made);
            ASSERT_EQ(run(hook, z, make(it, idx)), 0u);
            EXPECT_EQ(values(result()), want);
        }
    }
    // The two scalar fills and the two narrowings, and both doublings.
    for (UW n : {0, 1, 9, 64, 65}) {
        for (void (*hook)() : {ibeam9074, ibeam9075}) {
            ASSERT_EQ(run(hook, scalar(ET_INT8, -7), scalar(ET_INT32, double(n))), 0u);
            EXPECT_EQ(values(result()), V(n, -7));
        }
        const V bits = randoms(n, 0, 1);
        agree({{"bytes", ibeam9033, 0}, {"words", ibeam9033, 1}}, 0, {}, ET_INT8, bits, bits);
        const V x = randoms(n, -2000000000, 2000000000);
        V twice;
        for (double e : x) twice.push_back(double(int32_t(uint32_t(int32_t(e)) * 2)));
        agree({{"add", ibeam9048, -2}, {"shift", ibeam9048, -3}}, 0, {}, ET_INT32, x, twice);
    }
}

}  // namespace
