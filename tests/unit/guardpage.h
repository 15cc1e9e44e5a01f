// Memory with inaccessible pages on both sides, so that a kernel reading or
// writing one byte outside the bytes it was given faults at once.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/pmem.h"

class GuardedBytes {
public:
    // Room for up to `size` bytes between the two guards.
    explicit GuardedBytes(size_t size) {
        page = pmem_pagesize();
        inner = (size + page - 1) / page * page;
        total = (inner + 2 * page + pmem_granularity() - 1) / pmem_granularity() * pmem_granularity();
        base = static_cast<uint8_t*>(pmem_reserve(total, 0));
        EXPECT_TRUE(base && pmem_commit(base + page, inner));
    }
    ~GuardedBytes() { pmem_release(base, total); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // n bytes that end exactly where the upper guard begins.
    uint8_t* tail(size_t n) { return base + page + inner - n; }
    // Bytes that start `slack` bytes after the lower guard.
    uint8_t* head(size_t slack) { return base + page + slack; }
    // Make the bytes between the guards read-only.
    void readonly() {
#ifdef _WIN32
        DWORD old;
        EXPECT_TRUE(VirtualProtect(base + page, inner, PAGE_READONLY, &old));
#else
        EXPECT_EQ(mprotect(base + page, inner, PROT_READ), 0);
#endif
    }
    // n bytes ending at the upper guard, filled from src.
    template <class T>
    T* tailcopy(const T* src, size_t count) {
        uint8_t* p = tail(count * sizeof(T));
        std::memcpy(p, src, count * sizeof(T));
        return reinterpret_cast<T*>(p);
    }

private:
    size_t page = 0, inner = 0, total = 0;
    uint8_t* base = nullptr;
};
