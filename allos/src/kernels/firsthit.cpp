// First-hit comparisons, one plain template over (relation, left type, right
// type).  Float pairs compare under the tolerance in use.
#include "kernels/firsthit.h"

#include <type_traits>

#include "kernels/elems.h"

double tolinuse;
UW dectolinuse[2];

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

template <int Rel, uint32_t L, uint32_t R>
constexpr void fillpair(std::array<FirstHit, FIRSTHITSLOTS>& t) {
    if constexpr (L <= R) t[firsthitslot(Rel, L, R)] = firsthit<Rel, L, R>;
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

// Match asks for the first unequal pair, interval index for the first
// element greater than its neighbour; the other slots stay empty.
constexpr std::array<FirstHit, FIRSTHITSLOTS> slots() {
    std::array<FirstHit, FIRSTHITSLOTS> t{};
    fillrel<REL_NE>(t);
    fillrel<REL_GT>(t);
    return t;
}

}  // namespace

std::array<FirstHit, FIRSTHITSLOTS> firsthitslots = slots();
