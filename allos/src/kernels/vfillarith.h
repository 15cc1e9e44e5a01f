// The arithmetic, selection, square-root and squeeze kernels of a width
// policy P by slot: included by the source that builds each width's set.
#pragma once

#include "kernels/typepairs.h"
#include "kernels/varith.h"
#include "kernels/vecset.h"

namespace vk {

inline constexpr const char* ARITH[] = {"vadd", "vsub", "vmul", "vrsub", "vmax", "vmin"};
inline constexpr const char* WIDE[] = {"vwide_add", "vwide_sub", "vwide_mul", "vwide_rsub"};
inline constexpr const char* SX[] = {"vsx_add", "vsx_sub", "vsx_mul"};
inline constexpr const char* SXW[] = {"vsxw_add", "vsxw_sub", "vsxw_mul"};

// Both fills hold P in their type, so that nothing they instantiate is
// shared between a width's sources and another's.
template <class P>
struct FillArith {
    KernelSet& s;
    template <class F>
    static AnyKernel any(F f) { return reinterpret_cast<AnyKernel>(f); }
    void a(int slot, AnyKernel f, const char* fam, uint32_t t1, uint32_t t2 = 0) { kernset(s, slot, f, fam, t1, t2); }
    void b(int slot, AnyKernel f, const char* fam, uint32_t t1, uint32_t t2 = 0) {
        kernset(s, BLOCKA_SLOTS + slot, f, fam, t1, t2);
    }

    // Array with array in the right type, and one type wider.
    template <int O>
    void arith() {
        kern::eachpair([this]<uint32_t L, uint32_t R>() {
            a(slot_arith_aa(O, L, R), any(varith<P, O, L, R, R>), ARITH[O], L, R);
            if constexpr (O != MAX && O != MIN && R != ET_FLOAT)
                b(slot_widen_aa(O, L, R), any(varith<P, O, L, R, wider(R)>), WIDE[O], L, R);
        });
    }

    // +, - (the scalar on the left) and x of a scalar with an array: the
    // natural result type and, for integers, the one above it.
    template <int O, uint32_t S, uint32_t A>
    void scalar() {
        constexpr uint32_t Z = widest(S, A);
        b(slot_arith_sa(O, S, A, 0), any(vsx<P, O, S, A, Z>), SX[O], S, A);
        if constexpr (Z != ET_FLOAT) b(slot_arith_sa(O, S, A, 1), any(vsx<P, O, S, A, wider(Z)>), SXW[O], S, A);
    }

    template <uint32_t T>
    void pertype() {
        constexpr int t = tix(T);
        a(SLOT_BANG + t, any(vboolsel<P, T, 1>), "vselone", ET_BOOL, T);
        a(SLOT_BOOLSEL + t, any(vselpair<P, T>), "vselpair", T);
        a(SLOT_SQRT + t, any(vsqrt<P, T>), "vsqrt", T);
        b(SLOT_BOOLTIMES + t, any(vboolsel<P, T, 0>), "vselzero", ET_BOOL, T);
        b(slot_maxmin_s(0, t), any(vsx<P, MAX, T, T, T>), "vsx_max", T, T);
        b(slot_maxmin_s(1, t), any(vsx<P, MIN, T, T, T>), "vsx_min", T, T);
        if constexpr (T != ET_FLOAT) {
            b(SLOT_NARROW + t, any(vsqueeze<P, T>), "vsqueeze", T);
            // A float64 scalar with an integer array, into float64.
            b(slot_maxmin_s(0, 4 + t), any(vsx<P, MAX, ET_FLOAT, T, ET_FLOAT>), "vsx_max", ET_FLOAT, T);
            b(slot_maxmin_s(1, 4 + t), any(vsx<P, MIN, ET_FLOAT, T, ET_FLOAT>), "vsx_min", ET_FLOAT, T);
        }
    }

    void all() {
        using namespace kern;
        eachcode<6>([this]<int O>() { arith<O>(); });
        eachnumpair([this]<uint32_t S, uint32_t A>() {
            scalar<ADD, S, A>();
            scalar<SUB, S, A>();
            scalar<MUL, S, A>();
            b(slot_div(SLOT_DIV_AA, S, A), any(vdiv<P, S, A, false, false>), "vdiv", S, A);
            b(slot_div(SLOT_DIV_SA, S, A), any(vdiv<P, S, A, true, false>), "vldiv", S, A);
            b(slot_div(SLOT_DIV_AS, S, A), any(vdiv<P, S, A, false, true>), "vrdiv", S, A);
        });
        eachnum([this]<uint32_t T>() { pertype<T>(); });
        b(SLOT_NARROW + 3, any(vsqueezefloat<P>), "vsqueeze", ET_FLOAT);
        b(SLOT_NARROW + 5, any(vsqueezechar<P, uint16_t>), "vsqueeze", ET_WCHAR16);
        b(SLOT_NARROW + 6, any(vsqueezechar<P, uint32_t>), "vsqueeze", ET_WCHAR32);
    }
};

}  // namespace vk
