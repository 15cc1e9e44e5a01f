// Values built in the workspace from a description, for tests of code that
// takes arrays: simple arrays of one element type, or nested arrays of values.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "numeric/bid.h"
#include "numeric/decconv.h"

// A value to build in the workspace: a simple array of one element type, or a
// nested array of values (an empty one holds its prototype as its only item).
struct Val {
    uint32_t type;
    std::vector<UW> shape;
    std::vector<double> num;       // numbers; complex: real and imaginary parts in turn
    std::vector<std::string> dec;  // decimals as text
    std::u32string chars;
    std::vector<Val> items;
};

inline Val I(std::vector<UW> shape, std::vector<double> v) { return {ET_INT32, shape, v, {}, {}, {}}; }
inline Val F(std::vector<UW> shape, std::vector<double> v) { return {ET_FLOAT, shape, v, {}, {}, {}}; }
inline Val Z(std::vector<UW> shape, std::vector<double> v) { return {ET_CMPX, shape, v, {}, {}, {}}; }
inline Val D(std::vector<UW> shape, std::vector<std::string> v) { return {ET_DECF_BID, shape, {}, v, {}, {}}; }
inline Val C(std::vector<UW> shape, std::u32string s) { return {ET_WCHAR32, shape, {}, {}, s, {}}; }
inline Val N(std::vector<UW> shape, std::vector<Val> items) { return {ET_NESTED, shape, {}, {}, {}, items}; }
inline Val iv(std::vector<double> v) { return I({v.size()}, v); }
inline Val cv(std::u32string s) { return C({s.size()}, s); }
inline Val nv(std::vector<Val> items) { return N({items.size()}, items); }
inline Val iota(UW n, std::vector<UW> shape) {
    std::vector<double> v;
    for (UW i = 1; i <= n; i++) v.push_back(double(i));
    return I(shape, v);
}

inline Decimal128 decof(const std::string& s) {
    return bid128_from_string(const_cast<char*>(s.c_str()), BID_ROUNDING_TO_NEAREST, decstatus());
}

// The pocket of v with one reference, built under protected locals.
inline W build(const Val& v) {
    UW n = 1;
    for (UW s : v.shape) n *= s;
    W* p = getarray(v.type, uint32_t(v.shape.size()), n);
    for (size_t k = 0; k < v.shape.size(); k++) pshape(p)[k] = v.shape[k];
    std::memset(pdata(p), 0, (pwords(p) - 3 - v.shape.size()) * sizeof(W));
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    for (UW i = 0; i < n; i++) {
        switch (v.type) {
        case ET_BOOL: d[i / 8] |= uint8_t(v.num[i] != 0) << (7 - i % 8); break;
        case ET_INT32: reinterpret_cast<int32_t*>(d)[i] = int32_t(v.num[i]); break;
        case ET_FLOAT: reinterpret_cast<double*>(d)[i] = v.num[i]; break;
        case ET_CMPX: std::memcpy(d + 16 * i, &v.num[2 * i], 16); break;
        case ET_DECF_BID: {
            Decimal128 x = decof(v.dec[i]);
            std::memcpy(d + 16 * i, &x, 16);
            break;
        }
        case ET_WCHAR32: reinterpret_cast<uint32_t*>(d)[i] = v.chars[i]; break;
        default: break;
        }
    }
    if (v.type != ET_NESTED) return A(p);
    ProtectedLocal hold;
    protpush(&hold, A(p));
    for (UW i = 0; i < (n ? n : 1); i++) {
        W item = build(v.items[i]);
        static_cast<W*>(pdata(P(hold.pocket)))[i] = item;
    }
    W r = hold.pocket;
    hold.pocket = 0;
    protdrop(&hold);
    return r;
}
