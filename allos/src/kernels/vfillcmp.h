// The comparison, first-hit and logical-not kernels of a width policy P by
// slot: included by the source that builds each width's set.
#pragma once

#include "kernels/typepairs.h"
#include "kernels/vcmp.h"
#include "kernels/vecset.h"

namespace vk {

inline constexpr const char* CMP[] = {"vcmp_lt", "vcmp_le", "vcmp_eq", "vcmp_ge", "vcmp_gt", "vcmp_ne"};
inline constexpr const char* FIRST[] = {"vfirst_lt", "vfirst_le", "vfirst_eq", "vfirst_ge", "vfirst_gt", "vfirst_ne"};
// A scalar with an array.
inline constexpr const char* CMPS[] = {"vcmps_lt", "vcmps_le", "vcmps_eq", "vcmps_ge", "vcmps_gt", "vcmps_ne"};
inline constexpr const char* FIRSTS[] = {"vfirsts_lt", "vfirsts_le", "vfirsts_eq", "vfirsts_ge", "vfirsts_gt", "vfirsts_ne"};

// P in the type, as FillArith.
template <class P>
struct FillCmp {
    KernelSet& s;
    template <class F>
    static AnyKernel any(F f) { return reinterpret_cast<AnyKernel>(f); }

    template <int Rel>
    void relation() {
        kern::eachpair([&]<uint32_t L, uint32_t R>() {
            kernset(s, BLOCKA_SLOTS + slot_cmp_aa(Rel, L, R), any(vcmp<P, Rel, L, R, false>), CMP[Rel], L, R);
            kernset(s, BLOCKA_SLOTS + firsthitslot(Rel, L, R), any(vfirst<P, Rel, L, R, false>), FIRST[Rel], L, R);
        });
        // A scalar (the left one) with an array.
        kern::eachnumpair([&]<uint32_t S, uint32_t A>() {
            kernset(s, BLOCKA_SLOTS + slot_cmp_sa(Rel, S, A), any(vcmp<P, Rel, S, A, true>), CMPS[Rel], S, A);
            kernset(s, BLOCKA_SLOTS + firsthitscalarslot(Rel, S, A), any(vfirst<P, Rel, S, A, true>), FIRSTS[Rel], S, A);
        });
    }

    void all() {
        kern::eachcode<6>([&]<int Rel>() { relation<Rel>(); });
        kern::eachnum([&]<uint32_t T>() {
            if constexpr (T != ET_FLOAT) kernset(s, BLOCKA_SLOTS + SLOT_NOT + tix(T), any(vnot<P, T>), "vnot", T);
        });
    }
};

}  // namespace vk
