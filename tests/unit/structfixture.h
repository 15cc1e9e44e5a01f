// A fresh workspace with the system variables for calling structural
// primitives on arrays put straight into the registers.
#pragma once

#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/options.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "sysvarfixture.h"

class StructFixture : public SysVarFixture {
protected:
    void TearDown() override {
        clearregs();
        SysVarFixture::TearDown();
        DFLAGS = savedflags;
    }
    // Tests that follow pockets by address across allocations run without the
    // relocation stress.
    void nostress() { DFLAGS &= ~DF_STRESS; }
    uint32_t savedflags = DFLAGS;

    // Arguments go into their registers as soon as they are made: any
    // allocation may move a pocket that nothing holds.  What the register
    // held before is released.
    static void put(int r, W* p) {
        slotrelease(&reg(r).pocket);
        reg(r) = {A(p), 0, 0};
    }
    static void setl(W* p) { put(REG_LEFT, p); }
    static void setr(W* p) { put(REG_RIGHT, p); }
    static void setaxis(W* p) { put(REG_AXIS, p); }
    // Apply f; 0 or the error it signalled.
    static uint32_t call(void (*f)()) { return apl_catch([f] { f(); }); }
    static W* result() { return P(reg(REG_RESULT).pocket); }
    static void dropresult() { slotrelease(&reg(REG_RESULT).pocket); }

    // A simple vector or array of a type with the given element bytes.
    template <class T>
    static W* array(uint32_t type, std::initializer_list<UW> shape, std::initializer_list<T> values) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(type, uint32_t(shape.size()), n);
        UW i = 0;
        for (UW s : shape) pshape(p)[i++] = s;
        std::memset(pdata(p), 0, (pwords(p) - 3 - shape.size()) * sizeof(W));
        for (UW k = 0; k < n; k++) std::memcpy(static_cast<char*>(pdata(p)) + k * sizeof(T), values.begin() + k % values.size(), sizeof(T));
        return p;
    }
    static W* ivec(std::initializer_list<int32_t> v) { return array<int32_t>(ET_INT32, {v.size()}, v); }
    static W* fvec(std::initializer_list<double> v) { return array<double>(ET_FLOAT, {v.size()}, v); }
    // A boolean vector from 0/1 values.
    static W* bvec(std::initializer_list<int> v) {
        W* p = getarray(ET_BOOL, 1, v.size());
        std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
        uint8_t* d = static_cast<uint8_t*>(pdata(p));
        UW i = 0;
        for (int b : v) {
            if (b) d[i / 8] |= uint8_t(0x80 >> (i % 8));
            i++;
        }
        return p;
    }
    static int bit(W* p, UW i) { return static_cast<uint8_t*>(pdata(p))[i / 8] >> (7 - i % 8) & 1; }
    template <class T>
    static T elem(W* p, UW i) { return static_cast<T*>(pdata(p))[i]; }
};
