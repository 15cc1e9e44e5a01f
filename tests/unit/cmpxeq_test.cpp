// Tolerant equality of complex numbers.
#include <cfloat>

#include <gtest/gtest.h>

#include "apltest.h"
#include "numeric/z.h"

namespace {

TEST(Cmpxeq, Cases) {
    struct { double a[2], b[2], ct; bool eq; } cases[] = {
        {{1, 2}, {1, 2}, 0, true},
        {{1, 2}, {1, 2 + 1e-15}, 0, false},
        {{1, 2}, {1, 2 + 1e-15}, 1e-14, true},
        {{1, 2}, {1, 2.1}, 1e-14, false},
        {{1e-300, 1e-300}, {-1e-300, -1e-300}, 0.5, false},   // both parts change sign
        {{0, 0}, {-0.0, 0}, 0, true},
        {{DBL_MAX, 0}, {-DBL_MAX, 0}, 1e-14, false},          // the difference overflows
    };
    for (auto& c : cases) EXPECT_EQ(cmpxeq(c.a, c.b, c.ct), c.eq) << c.a[0] << "J" << c.a[1] << " " << c.b[0] << "J" << c.b[1];
}

TEST(Cmpxeq, OverflowingModulusIsDomainError) {
    double a[] = {DBL_MAX, DBL_MAX}, b[] = {DBL_MAX, DBL_MAX * (1 - 1e-15)};
    EXPECT_EQ(apl_catch([&] { cmpxeq(a, b, 1e-14); }), ERR_DOMAIN);
}

}  // namespace
