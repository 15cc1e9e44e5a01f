// The plain C++ kernels of the dispatch blocks, one template per family over
// the element types, by slot (block A at 0, block B at 132).  They serve as
// the kernels where no vector set replaces them, as the test oracle of the
// vector kernels and as their benchmark baseline.
//
// Word rule: an integer result is computed for the count rounded up to whole
// 8-byte words of the result type; the extra lanes use whatever the argument
// words hold there and count in the overflow verdict.  Nothing is read or
// written outside the words that hold elements 0 to count-1 of each array.
// A kernel that reports overflow stops after the block (256 elements) in
// which an element overflowed.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "kernels/elems.h"
#include "kernels/typepairs.h"
#include "memory/eltype.h"
#include "scalar/dispatch.h"

namespace {

using namespace kern;

template <uint32_t Z>
constexpr UW lanes() { return Z == ET_FLOAT ? 1 : 8 / sizeof(eltype<Z>); }
// The count rounded up to whole words of type Z.
template <uint32_t Z>
constexpr UW rounded(UW n) { return (n + lanes<Z>() - 1) / lanes<Z>() * lanes<Z>(); }
constexpr uint32_t wider(uint32_t t) { return t == ET_INT32 ? ET_FLOAT : t + 1; }
constexpr uint32_t widest(uint32_t a, uint32_t b) { return a > b ? a : b; }

enum Op { ADD, SUB, MUL, RSUB, MAX, MIN };

// The operation in the arithmetic of the result: 64-bit integers (exact for
// every pair of 32-bit operands) or double.
template <int O, class X>
X apply(X a, X b) {
    switch (O) {
    case ADD: return a + b;
    case SUB: return a - b;
    case MUL: return a * b;
    case RSUB: return b - a;
    case MAX: return a > b ? a : b;
    default: return a < b ? a : b;
    }
}

template <uint32_t Z>
using Work = std::conditional_t<Z == ET_FLOAT, double, int64_t>;

// Store element i of the result; false when the value does not fit type Z.
template <uint32_t Z>
bool put(void* z, UW i, Work<Z> v) {
    using T = eltype<Z>;
    static_cast<T*>(z)[i] = T(v);
    if constexpr (Z == ET_FLOAT) return true;
    else return v == Work<Z>(T(v));
}

// Element i of operand a (type A) and of b (type B): the general pass of the
// arithmetic kernels, the scalar ones reading their scalar at index 0.  The
// elements go in blocks whose overflow verdict is one OR over the block, so
// that the loop runs in vector registers.
template <uint32_t T>
constexpr UW bytesof() {
    if constexpr (T == ET_BOOL) return 1;
    else return sizeof(eltype<T>);
}

template <int O, uint32_t A, uint32_t B, uint32_t Z, bool SA>
uint8_t pass(void* z, const void* a, const void* b, UW n) {
    using T = eltype<Z>;
    using U = std::make_unsigned_t<std::conditional_t<Z == ET_FLOAT, int64_t, T>>;
    using X = Work<Z>;
    constexpr UW BLOCK = 256;
    constexpr UW wide = bytesof<A>() > bytesof<B>() ? bytesof<A>() : bytesof<B>();
    // A result at least twice as wide as the operands holds every sum,
    // difference and product of them.
    constexpr bool exact = Z == ET_FLOAT || (O == MAX || O == MIN) || sizeof(T) >= 2 * wide;
    constexpr bool wrap = O == ADD || O == SUB || O == RSUB;
    T* zz = static_cast<T*>(z);
    UW m = rounded<Z>(n);
    const X s = SA ? X(Elem<A>::at(a, 0)) : X(0);
    for (UW w = 0; w < m; w += BLOCK) {
        UW e = m - w < BLOCK ? m : w + BLOCK;
        U bad = 0;   // the high bit set when an element overflowed
        for (UW i = w; i < e; i++) {
            X x = SA ? s : X(Elem<A>::at(a, i)), y = X(Elem<B>::at(b, i));
            if constexpr (exact) {
                zz[i] = T(apply<O>(x, y));
            } else if constexpr (wrap) {
                // In the result's own width, wrapping; a sum overflowed when its
                // sign differs from both operands', a difference when the
                // operands' signs differ and its sign differs from the minuend's.
                T p = T(O == RSUB ? y : x), q = T(O == RSUB ? x : y);
                T v = T(O == ADD ? U(U(p) + U(q)) : U(U(p) - U(q)));
                zz[i] = v;
                bad |= U(O == ADD ? (p ^ v) & (q ^ v) : (p ^ q) & (p ^ v));
            } else {
                X v = apply<O>(x, y);
                zz[i] = T(v);
                bad |= v != X(T(v)) ? U(~U(0)) : U(0);
            }
        }
        if (bad >> (8 * sizeof(U) - 1)) return 0;
    }
    return 1;
}

// Array with array, the result in the right type (block A 0-119) or one type
// wider (block B 608-655).
template <int O, uint32_t L, uint32_t R, uint32_t Z>
uint8_t arith_aa(void* z, const void* l, const void* r, UW n) { return pass<O, L, R, Z, false>(z, l, r, n); }

// A scalar (its address first) with an array (block B 440-551).
template <int O, uint32_t S, uint32_t A, uint32_t Z>
uint8_t arith_sa(void* z, const void* s, const void* a, UW n) { return pass<O, S, A, Z, true>(z, s, a, n); }

// ÷ into float64 under the division mode: 0÷0 is 1 in mode 0, x÷0 is 0 in mode 1.
template <uint32_t L, uint32_t R, bool SL, bool SR>
void divide(double* z, const void* l, const void* r, UW n, int div) {
    for (UW i = 0; i < n; i++) {
        double a = Elem<L>::at(l, SL ? 0 : i), b = Elem<R>::at(r, SR ? 0 : i);
        z[i] = b != 0 ? a / b : div ? 0 : a == 0 ? 1 : a / b;
    }
}

// A result bit per element, 8 to a byte, the first in the high bit; spare
// bits of the last byte are 0.
template <class F>
void tobits(uint8_t* z, UW n, F bit) {
    for (UW k = 0; k < (n + 7) / 8; k++) {
        uint8_t byte = 0;
        for (UW i = 8 * k; i < 8 * k + 8 && i < n; i++) byte |= uint8_t(bit(i) << (7 - (i & 7)));
        z[k] = byte;
    }
}

// Eight 0/1 bytes (the first at the lowest address) as one byte of bits, the
// first in the high bit: each byte's bit lands in the top byte of the product
// without carries from the others.
inline uint8_t packbytes(const uint8_t* t) {
    uint64_t x;
    std::memcpy(&x, t, 8);
    return uint8_t((x * 0x8040201008040201ull) >> 56);
}

template <int Rel, uint32_t L, uint32_t R, bool SL>
uint8_t compare(void* z, const void* l, const void* r, UW n) {
    constexpr bool tol = L == ET_FLOAT || R == ET_FLOAT;
    using X = std::conditional_t<tol, double, int64_t>;
    double t = tol ? tolinuse : 0;
    auto bit = [&](UW i) { return holds<Rel, tol, X>(X(Elem<L>::at(l, SL ? 0 : i)), X(Elem<R>::at(r, i)), t); };
    uint8_t* zb = static_cast<uint8_t*>(z);
    // Whole groups of 64 as bytes first, then packed; the rest bit by bit.
    UW full = n / 64 * 64;
    for (UW w = 0; w < full; w += 64) {
        uint8_t b[64];
        for (UW i = 0; i < 64; i++) b[i] = bit(w + i);
        for (UW k = 0; k < 8; k++) zb[w / 8 + k] = packbytes(b + 8 * k);
    }
    tobits(zb + full / 8, n - full, [&](UW i) { return bit(full + i); });
    return 1;
}

// ~ of integers into bits; 0 when an element is neither 0 nor 1.
template <uint32_t T>
uint8_t notbits(uint8_t* z, const void* a, UW n) {
    bool ok = true;
    tobits(z, n, [&](UW i) {
        auto v = Elem<T>::at(a, i);
        ok &= v == 0 || v == 1;
        return v == 0;
    });
    return ok;
}

// The element where the bit is 1, else the constant Other (0 or 1).
template <uint32_t T, int Other>
uint8_t boolsel(void* z, const uint8_t* bits, const void* a, UW n) {
    using V = eltype<T>;
    UW m = rounded<T>(n);
    for (UW i = 0; i < m; i++) static_cast<V*>(z)[i] = Elem<ET_BOOL>::at(bits, i) ? Elem<T>::at(a, i) : V(Other);
    return 1;
}

// The first of two values where the bit is 0, the second where it is 1.
template <uint32_t T>
uint8_t boolpair(void* z, const uint8_t* bits, const void* vals, UW n) {
    using V = eltype<T>;
    const V pair[2] = {Elem<T>::at(vals, 0), Elem<T>::at(vals, 1)};   // vals may be z itself
    UW m = rounded<T>(n);
    for (UW i = 0; i < m; i++) static_cast<V*>(z)[i] = pair[Elem<ET_BOOL>::at(bits, i)];
    return 1;
}

// Square roots; 0 at the first negative element (NaN and -0 are not negative).
template <uint32_t T>
uint8_t squareroot(double* z, const void* a, UW n) {
    for (UW i = 0; i < n; i++) {
        double x = Elem<T>::at(a, i);
        if (x < 0) return 0;
        z[i] = std::sqrt(x);
    }
    return 1;
}

// The narrowest integer type code holding v (1 boolean to 4 int32).
int intclass(int64_t v) {
    if (v == 0 || v == 1) return ET_BOOL;
    if (v >= -128 && v <= 127) return ET_INT8;
    if (v >= -32768 && v <= 32767) return ET_INT16;
    return ET_INT32;
}

// Narrowest type of integer data: the spare elements of the last word are zeroed.
template <uint32_t T>
int narrowint(void* data, UW n) {
    using V = eltype<T>;
    V* d = static_cast<V*>(data);
    for (UW i = n; i < rounded<T>(n); i++) d[i] = 0;
    int k = ET_BOOL;
    for (UW i = 0; i < n && k < int(T); i++) k = std::max(k, intclass(d[i]));
    return k;
}

int narrowfloat(void* data, UW n) {
    const double* d = static_cast<const double*>(data);
    int k = ET_BOOL;
    for (UW i = 0; i < n; i++) {
        double x = d[i];
        if (!(x >= -2147483648.0 && x <= 2147483647.0) || double(int32_t(x)) != x) return ET_FLOAT;
        k = std::max(k, intclass(int32_t(x)));
    }
    return k;
}

// Characters: 1-byte when every code is below 256, else 2-byte, else 4-byte.
template <class V>
int narrowchar(void* data, UW n) {
    V* d = static_cast<V*>(data);
    for (UW i = n; i < (n * sizeof(V) + 7) / 8 * 8 / sizeof(V); i++) d[i] = 0;
    int k = ET_WCHAR8;
    for (UW i = 0; i < n; i++) {
        uint32_t c = d[i];
        if (c >= 65536) return ET_WCHAR32;
        if (c >= 256) k = ET_WCHAR16;
    }
    return k;
}

// ---- the table ---------------------------------------------------------------------------------

struct Table {
    AnyKernel k[PLAIN_SLOTS]{};

    template <class F>
    void set(int slot, F f) { k[slot] = reinterpret_cast<AnyKernel>(f); }
    template <class F>
    void setb(int slot, F f) { set(BLOCKA_SLOTS + slot, f); }

    template <int O>
    void arith() {
        eachpair([this]<uint32_t L, uint32_t R>() {
            set(slot_arith_aa(O, L, R), arith_aa<O, L, R, R>);
            if constexpr (O != MAX && O != MIN && R != ET_FLOAT)
                setb(slot_widen_aa(O, L, R), arith_aa<O, L, R, wider(R)>);
        });
    }

    template <int Rel>
    void relation() {
        eachpair([this]<uint32_t L, uint32_t R>() { setb(slot_cmp_aa(Rel, L, R), compare<Rel, L, R, false>); });
        // A scalar with an array: every pair of types.
        eachnumpair([this]<uint32_t S, uint32_t A>() { setb(slot_cmp_sa(Rel, S, A), compare<Rel, S, A, true>); });
    }

    // +, - (scalar on the left) and × with one scalar: the natural result
    // type and, for integers, the one above it.
    template <int O, uint32_t S, uint32_t A>
    void scalarpair() {
        constexpr int o = O == ADD ? 0 : O == SUB ? 1 : 2;
        constexpr uint32_t Z = widest(S, A);
        setb(slot_arith_sa(o, S, A, 0), arith_sa<O, S, A, Z>);
        if constexpr (Z != ET_FLOAT) setb(slot_arith_sa(o, S, A, 1), arith_sa<O, S, A, wider(Z)>);
    }

    template <uint32_t L, uint32_t R>
    void divpair() {
        setb(slot_div(SLOT_DIV_AA, L, R), divide<L, R, false, false>);
        setb(slot_div(SLOT_DIV_SA, L, R), divide<L, R, true, false>);
        setb(slot_div(SLOT_DIV_AS, L, R), divide<L, R, false, true>);
    }

    template <uint32_t T>
    void pertype() {
        constexpr int t = tix(T);
        set(SLOT_BANG + t, boolsel<T, 1>);
        set(SLOT_BOOLSEL + t, boolpair<T>);
        set(SLOT_SQRT + t, squareroot<T>);
        setb(SLOT_BOOLTIMES + t, boolsel<T, 0>);
        if constexpr (T != ET_FLOAT) {
            setb(SLOT_NOT + t, notbits<T>);
            setb(SLOT_NARROW + t, narrowint<T>);
        }
        // ⌈ and ⌊ with a scalar of the array's type.
        setb(slot_maxmin_s(0, t), arith_sa<MAX, T, T, T>);
        setb(slot_maxmin_s(1, t), arith_sa<MIN, T, T, T>);
        if constexpr (T != ET_FLOAT) {
            // A float64 scalar with an integer array, into float64.
            setb(slot_maxmin_s(0, 4 + t), arith_sa<MAX, ET_FLOAT, T, ET_FLOAT>);
            setb(slot_maxmin_s(1, 4 + t), arith_sa<MIN, ET_FLOAT, T, ET_FLOAT>);
        }
    }

    Table() {
        eachcode<6>([this]<int O>() { arith<O>(); });
        eachcode<6>([this]<int Rel>() { relation<Rel>(); });
        eachnumpair([this]<uint32_t S, uint32_t A>() {
            scalarpair<ADD, S, A>();
            scalarpair<SUB, S, A>();
            scalarpair<MUL, S, A>();
            divpair<S, A>();
        });
        eachnum([this]<uint32_t T>() { pertype<T>(); });
        setb(SLOT_NARROW + 3, narrowfloat);
        setb(SLOT_NARROW + 5, narrowchar<uint16_t>);
        setb(SLOT_NARROW + 6, narrowchar<uint32_t>);
    }
};

const Table table;

}  // namespace

const AnyKernel* const plainkernels = table.k;
