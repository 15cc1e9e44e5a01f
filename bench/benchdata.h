// The random data of the search, grade and unique benchmarks: each set is
// drawn once for the whole run and shared by the interpreter's benchmark and
// the plain C++ one it is measured against, and by every family that uses it.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "benchws.h"
#include "memory/memory.h"
#include "memory/pockutil.h"

constexpr UW BENCHN = 1000000;

// 10^6 items f(rng) from an engine E seeded with seed.
template <class T, class E, class F>
std::vector<T> draw(unsigned seed, F f) {
    E rng(seed);
    std::vector<T> v(BENCHN);
    for (auto& x : v) x = f(rng);
    return v;
}

// 10^6 int32, each a draw of mt19937(seed) modulo range.
inline const std::vector<int32_t>& int32data(unsigned seed, uint32_t range) {
    static std::map<std::pair<unsigned, uint32_t>, std::vector<int32_t>> made;
    std::vector<int32_t>& v = made[{seed, range}];
    if (v.empty()) v = draw<int32_t, std::mt19937>(seed, [&](std::mt19937& r) { return int32_t(r() % range); });
    return v;
}
// In 0 … 999999.
inline const std::vector<int32_t>& denseint32(unsigned seed) { return int32data(seed, 1000000); }
// S: in 0 … 2^31-2.
inline const std::vector<int32_t>& sparseint32() { return int32data(42, 2147483647u); }

// Lookup keys for the table t: every odd one taken from t, every even one random.
template <class T, class R>
std::vector<T> halfof(const std::vector<T>& t, R random) {
    std::mt19937 rng(7);
    std::vector<T> k(t.size());
    for (UW i = 0; i < k.size(); i++) k[i] = i % 2 ? t[rng() % t.size()] : random(rng);
    return k;
}
// Keys for S: the random half in S's range.
inline const std::vector<int32_t>& sparsekeys() {
    static const std::vector<int32_t> k = halfof(sparseint32(), [](std::mt19937& r) { return int32_t(r() % 2147483647u); });
    return k;
}

// Non-negative float64 with six decimals, below 2^53 / 10^6, and keys for them.
inline const std::vector<double>& finefloats() {
    static const std::vector<double> v =
        draw<double, std::mt19937_64>(43, [](std::mt19937_64& r) { return double(int64_t(r() >> 11)) / 1e6; });
    return v;
}
inline const std::vector<double>& finefloatkeys() {
    static const std::vector<double> k = halfof(finefloats(), [](std::mt19937& r) { return double(r()) / 7.0; });
    return k;
}
// Float64 of either sign up to about 9.2E9 in magnitude.
inline const std::vector<double>& widefloats() {
    static const std::vector<double> v =
        draw<double, std::mt19937_64>(43, [](std::mt19937_64& r) { return double(int64_t(r())) / 1e9; });
    return v;
}
// 2-byte characters of every code.
inline const std::vector<uint16_t>& char16data() {
    static const std::vector<uint16_t> v = draw<uint16_t, std::mt19937>(44, [](std::mt19937& r) { return uint16_t(r()); });
    return v;
}
// Letters a to z.
inline const std::vector<uint8_t>& letters() {
    static const std::vector<uint8_t> v =
        draw<uint8_t, std::mt19937>(45, [](std::mt19937& r) { return uint8_t('a' + r() % 26); });
    return v;
}

// A vector of type with the items of v, kept for the whole run.
template <class T>
ProtectedLocal* keepvector(uint32_t type, const std::vector<T>& v) {
    W* p = getarray(type, 1, v.size());
    std::memcpy(pdata(p), v.data(), v.size() * sizeof(T));
    return keep(p);
}
