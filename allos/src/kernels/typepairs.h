// The type pairs and codes of the kernel tables, walked at compile time: f
// is called as f.template operator()<L, R>() (or <T>(), <C>()) once per pair
// (or type, or code).
#pragma once

#include <cstdint>
#include <utility>

#include "memory/pocket.h"

namespace kern {

constexpr uint32_t LEFTS[] = {ET_BOOL, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};
constexpr uint32_t NUMS[] = {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};

// Every (left, right) pair of an array with an array: left boolean to
// float64, right int8 to float64, left no wider than right.
template <class F>
void eachpair(F f) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        ([&] {
            constexpr uint32_t L = LEFTS[I / 4], R = NUMS[I % 4];
            if constexpr (L <= R) f.template operator()<L, R>();
        }(), ...);
    }(std::make_index_sequence<20>{});
}

// Every (scalar, array) pair of the numeric types.
template <class F>
void eachnumpair(F f) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f.template operator()<NUMS[I / 4], NUMS[I % 4]>(), ...);
    }(std::make_index_sequence<16>{});
}

// Every numeric type int8 to float64.
template <class F>
void eachnum(F f) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f.template operator()<NUMS[I]>(), ...);
    }(std::make_index_sequence<4>{});
}

// Every code 0 to N - 1 (the arithmetic groups, the relations), as
// f.template operator()<C>().
template <int N, class F>
void eachcode(F f) {
    [&]<int... C>(std::integer_sequence<int, C...>) {
        (f.template operator()<C>(), ...);
    }(std::make_integer_sequence<int, N>{});
}

}  // namespace kern
