// The 128-bit comparison, first-hit and logical-not kernels by slot.
#include "kernels/typepairs.h"
#include "kernels/vcmp.h"
#include "kernels/vecset.h"

namespace {

using namespace kern;
using namespace vk;
using P = V128;

template <class F>
AnyKernel any(F f) { return reinterpret_cast<AnyKernel>(f); }

constexpr const char* CMP[] = {"vcmp_lt", "vcmp_le", "vcmp_eq", "vcmp_ge", "vcmp_gt", "vcmp_ne"};
constexpr const char* FIRST[] = {"vfirst_lt", "vfirst_le", "vfirst_eq", "vfirst_ge", "vfirst_gt", "vfirst_ne"};
// A scalar with an array.
constexpr const char* CMPS[] = {"vcmps_lt", "vcmps_le", "vcmps_eq", "vcmps_ge", "vcmps_gt", "vcmps_ne"};
constexpr const char* FIRSTS[] = {"vfirsts_lt", "vfirsts_le", "vfirsts_eq", "vfirsts_ge", "vfirsts_gt", "vfirsts_ne"};

template <int Rel>
void relation(KernelSet& s) {
    eachpair([&]<uint32_t L, uint32_t R>() {
        kernset(s, BLOCKA_SLOTS + slot_cmp_aa(Rel, L, R), any(vcmp<P, Rel, L, R, false>), CMP[Rel], L, R);
        kernset(s, BLOCKA_SLOTS + firsthitslot(Rel, L, R), any(vfirst<P, Rel, L, R, false>), FIRST[Rel], L, R);
    });
    // A scalar (the left one) with an array.
    eachnumpair([&]<uint32_t S, uint32_t A>() {
        kernset(s, BLOCKA_SLOTS + slot_cmp_sa(Rel, S, A), any(vcmp<P, Rel, S, A, true>), CMPS[Rel], S, A);
        kernset(s, BLOCKA_SLOTS + firsthitscalarslot(Rel, S, A), any(vfirst<P, Rel, S, A, true>), FIRSTS[Rel], S, A);
    });
}

template <uint32_t T>
void negation(KernelSet& s) {
    kernset(s, BLOCKA_SLOTS + SLOT_NOT + tix(T), any(vnot<P, T>), "vnot", T);
}

}  // namespace

void sse_fillcmp(KernelSet& set) {
    eachcode<6>([&]<int Rel>() { relation<Rel>(set); });
    eachnum([&]<uint32_t T>() {
        if constexpr (T != ET_FLOAT) negation<T>(set);
    });
}
