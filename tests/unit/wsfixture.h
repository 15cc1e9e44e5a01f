// A fresh, empty main workspace for each test, and helpers that lay out a heap
// block by block so that allocator behaviour can be checked address by address.
#pragma once

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "state/space.h"

class WsFixture : public testing::Test {
protected:
    void SetUp() override {
        // a fatal error in a death test must not leave a crash file behind
        setenv("MAXAPLCORES", "0", 1);
        if (curspace() != MAINSPACE) setspace(MAINSPACE);
        if (!memspace[MAINSPACE].start) MAXWS = uint64_t(64) << 20;
        prothead = protmark = nullptr;
        reservecount = 0;
        wslimit = wsminimum = 0;
        strongintr_enabled = false;
        strongintr_pending = false;
        memhooks = MemoryHooks{};
        oospace = wscollect;
        wsobtain();
    }

    void TearDown() override {
        if (curspace() != MAINSPACE) setspace(MAINSPACE);
    }

    // Make the heap exactly these blocks, in order: a positive size is a free
    // block, a negative one an in-use plain-data pocket with count 1 and zero body.
    // The roving pointer and the free hint are left at the heap start.
    static W* layout(std::initializer_list<W> sizes) {
        W total = 0;
        for (W s : sizes) total += s < 0 ? -s : s;
        heapend = heapstart;
        *heapstart = 0;
        roving = freehint = heapstart;
        EXPECT_EQ(heapextend(total, 0), total);
        W* b = heapstart;
        for (W s : sizes) {
            if (s > 0) {
                b[0] = s;
                b += s;
                continue;
            }
            for (W i = 1; i < -s; i++) b[i] = 0;
            b[0] = s;
            pcount(b) = 1;
            kindword(b) = PK_DATA;
            b -= s;
        }
        roving = freehint = heapstart;
        return heapstart;
    }

    // The block that follows b.
    static W* next(W* b) { return b + pwords(b); }

    // Give space sp a heap of one free block of words - 1 words and its end word.
    static W* makespace(int sp, W words) {
        MemorySpace& r = memspace[sp];
        EXPECT_NE(segalloc(&r, words * W(sizeof(W))), nullptr);
        W* s = P(r.base);
        s[0] = words - 1;
        s[words - 1] = 0;
        r.start = r.roving = r.freehint = s;
        r.limit = s + words;
        return s;
    }
};

// A fresh workspace, made without the system variables' own reset or the
// class system's check of the current instance.
class FreshWs : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        wsfresh();
    }
};

// A zeroed record of n words with count c.
inline W* record(uint32_t kw, W n, UW c = 1) {
    W* p = getspace(n);
    std::memset(p + 1, 0, (n - 1) * sizeof(W));
    kindword(p) = kw;
    pcount(p) = c;
    return p;
}

// The words of a pocket from word 3 on.
inline W* elems(W* p) { return static_cast<W*>(pdata(p)); }

// Number of in-use pockets in the heap.
inline int inuse() {
    int n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0) n++;
    return n;
}

// Run fn on a thread whose stack is only `bytes` long: work that recursed per
// level of a deep structure would overflow it.  True when the thread ran.
inline bool runonsmallstack(void* (*fn)(void*), size_t bytes = 256 * 1024) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t t;
    bool ok = pthread_create(&t, &attr, fn, nullptr) == 0;
    if (ok) pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    return ok;
}
