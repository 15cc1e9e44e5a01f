// First-hit comparisons, one plain template over (relation, left type, right
// type).  Float pairs compare under the tolerance in use.
#include "kernels/firsthit.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "kernels/elems.h"

double tolinuse;
UW dectolinuse[2];

namespace {

// The lower bound: v less its tolerance, moved up one unit where rounding
// left it outside; below the double range there is none.
double tollow(double v, double t) {
    if (v == 0 || t == 0) return v;
    const double big = std::numeric_limits<double>::max();
    if (v < -1.7976931340251996e308 && -big - v >= t * -big) return -std::numeric_limits<double>::infinity();
    double c = v - std::fabs(v) * t;
    if (v - c > t * (c < 0 ? -c : v)) c = std::nextafter(c, std::numeric_limits<double>::infinity());
    return c;
}

}  // namespace

TolBounds tolbounds(double v, double t) { return {tollow(v, t), -tollow(-v, t)}; }

namespace {

using namespace kern;

template <int Rel, uint32_t L, uint32_t R>
UW firsthit(const void* l, const void* r, UW n) {
    constexpr bool tol = L == ET_FLOAT || R == ET_FLOAT;
    using X = std::conditional_t<tol, double, int64_t>;
    double t = tol ? tolinuse : 0;
    for (UW i = 0; i < n; i++)
        if (holds<Rel, tol, X>(X(Elem<L>::at(l, i)), X(Elem<R>::at(r, i)), t)) return i;
    return n;
}

// The same with the left operand's one element against every right one.
template <int Rel, uint32_t S, uint32_t A>
UW firsthitscalar(const void* l, const void* r, UW n) {
    constexpr bool tol = S == ET_FLOAT || A == ET_FLOAT;
    using X = std::conditional_t<tol, double, int64_t>;
    X s = X(Elem<S>::at(l, 0));
    if constexpr (tol) {
        const TolBounds b = tolbounds(s, tolinuse);
        for (UW i = 0; i < n; i++)
            if (holdsbounds<Rel>(b, double(Elem<A>::at(r, i)))) return i;
    } else {
        for (UW i = 0; i < n; i++)
            if (holds<Rel, tol, X>(s, X(Elem<A>::at(r, i)), 0)) return i;
    }
    return n;
}

template <int Rel, uint32_t L, uint32_t R>
constexpr void fillpair(std::array<FirstHit, FIRSTHITSLOTS>& t) {
    if constexpr (L <= R) t[firsthitslot(Rel, L, R)] = firsthit<Rel, L, R>;
    if constexpr (L != ET_BOOL) t[firsthitscalarslot(Rel, L, R)] = firsthitscalar<Rel, L, R>;
}

template <int Rel, uint32_t L>
constexpr void fillrow(std::array<FirstHit, FIRSTHITSLOTS>& t) {
    fillpair<Rel, L, ET_INT8>(t);
    fillpair<Rel, L, ET_INT16>(t);
    fillpair<Rel, L, ET_INT32>(t);
    fillpair<Rel, L, ET_FLOAT>(t);
}

template <int Rel>
constexpr void fillrel(std::array<FirstHit, FIRSTHITSLOTS>& t) {
    fillrow<Rel, ET_BOOL>(t);
    fillrow<Rel, ET_INT8>(t);
    fillrow<Rel, ET_INT16>(t);
    fillrow<Rel, ET_INT32>(t);
    fillrow<Rel, ET_FLOAT>(t);
}

constexpr std::array<FirstHit, FIRSTHITSLOTS> slots() {
    std::array<FirstHit, FIRSTHITSLOTS> t{};
    fillrel<REL_LT>(t);
    fillrel<REL_LE>(t);
    fillrel<REL_EQ>(t);
    fillrel<REL_GE>(t);
    fillrel<REL_GT>(t);
    fillrel<REL_NE>(t);
    return t;
}

}  // namespace

const std::array<FirstHit, FIRSTHITSLOTS> plainfirsthit = slots();
std::array<FirstHit, FIRSTHITSLOTS> firsthitslots = slots();
