// The split tree without windows: a relayout of a host of 200 panes side by
// side against a plain loop that computes the same pane and bar rectangles
// into the same table, and a drag step that pushes (or lets go) a chain of
// 60 parallel bars, with the allocations it makes counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "controls/dockhost.h"

namespace {

constexpr int PANES = 200, WIDTH = 5;

// Where each window was put, by its number (the host is 0, panes 1.., bars from 1000).
SplitRect placed[2048];
int64_t allocations;

SplitWin win(uintptr_t k) { return reinterpret_cast<SplitWin>(k); }
uintptr_t number(SplitWin w) { return reinterpret_cast<uintptr_t>(w); }

void headless(int32_t width) {
    static int32_t hostwidth;
    static uintptr_t nextbar;
    hostwidth = width;
    nextbar = 1000;
    splitops.send = [](SplitWin, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
    splitops.post = [](SplitWin, uint32_t, uintptr_t, intptr_t) {};
    splitops.clientrect = [](SplitWin, SplitRect* r) { *r = {0, 0, hostwidth, 300}; };
    splitops.windowrect = [](SplitWin, SplitRect* r) { *r = {0, 0, hostwidth, 300}; };
    splitops.clientofwindow = [](SplitWin, SplitRect*) {};
    splitops.place = [](SplitWin w, const SplitRect& r, bool, bool) { placed[number(w)] = r; };
    splitops.framewidth = [] { return 4; };
    splitops.makebar = [](DockHost*, SplitNode*) { return win(nextbar++); };
    splitops.destroybar = [](SplitWin) {};
    splitops.rebind = [](SplitWin, SplitNode*) {};
    splitops.showbar = [](SplitWin, uint32_t) {};
    splitops.barplace = [](SplitWin, SplitWin, SplitRect*) {};
    splitops.childat = [](SplitWin, int32_t, int32_t, SplitWin) -> SplitWin { return nullptr; };
    splitops.windowfor = [](SplitWin, intptr_t, const SplitRect&, uint32_t) -> SplitWin { return nullptr; };
    splitops.alloc = [](size_t n) -> void* {
        allocations++;
        return std::calloc(1, n);
    };
    splitops.release = [](void* p) { std::free(p); };
}

// A host whose panes 1..count stand side by side, the bar after pane k at
// gap × k, each pane's minimum minsize.
DockHost* row(int count, int32_t gap, int32_t minsize, SplitNode** bars) {
    DockHost* h = dockhost_new(win(0));
    for (int k = 1; k < count; k++) {
        SplitRequest q{SN_VERT, 3, win(uintptr_t(k)), win(uintptr_t(k + 1)), 0, gap * k, 10, k, 0};
        benchmark::DoNotOptimize(split_insert(h, q));
    }
    // a pane split later takes the split's settings: the minimums go on at the end
    for (int k = 1; k < count; k++) {
        SplitNode* n = split_findwindow(h, win(uintptr_t(k)))->parent;
        n->second->minsize = minsize;
        n->second->flags |= SN_HASMIN;
        if (bars) bars[k - 1] = n;
    }
    return h;
}

void BM_SplitRelayout(benchmark::State& state) {
    headless(PANES * WIDTH);
    DockHost* h = row(PANES, WIDTH, 0, nullptr);
    h->saved = {0, 0, PANES * WIDTH, 300};
    for (auto _ : state) {
        split_relayout(h);
        benchmark::DoNotOptimize(placed);
    }
    dockhost_delete(h);
}
BENCHMARK(BM_SplitRelayout);

// The same rectangles: pane k from the bar before it to the bar after it,
// each bar 3 wide about its position; each handed to the same move routine
// the tree calls (BM_SplitPlainStore keeps them in the table itself).
template <bool MOVE>
void plainloop(benchmark::State& state) {
    headless(PANES * WIDTH);
    for (auto _ : state) {
        int32_t left = 0;
        for (int k = 1; k <= PANES; k++) {
            int32_t p = WIDTH * k, right = k == PANES ? PANES * WIDTH : p - 1;
            SplitRect pane{left, 0, right, 300}, bar{p - 1, 0, p + 2, 300};
            if (MOVE) {
                splitops.place(win(uintptr_t(k)), pane, false, false);
                if (k < PANES) splitops.place(win(uintptr_t(999 + k)), bar, false, true);
            } else {
                placed[k] = pane;
                if (k < PANES) placed[999 + k] = bar;
            }
            left = p + 2;
        }
        benchmark::DoNotOptimize(placed);
    }
}
void BM_SplitPlainLoop(benchmark::State& state) { plainloop<true>(state); }
BENCHMARK(BM_SplitPlainLoop);
void BM_SplitPlainStore(benchmark::State& state) { plainloop<false>(state); }
BENCHMARK(BM_SplitPlainStore);

// The first of 60 bars at their closest moves one pixel and back: the other
// 59 are pushed ahead one by one, then let go.
void BM_SplitDragPush(benchmark::State& state) {
    constexpr int BARS = 60;
    headless(2000);
    SplitNode* bars[BARS];
    DockHost* h = row(BARS + 1, 8, 5, bars);
    split_moveto(h, bars[0], 9, SPLIT_LIVE, SN_PUSHED);   // the lists' room made once
    split_moveto(h, bars[0], 8, SPLIT_LIVE, SN_PUSHED);
    allocations = 0;
    int64_t steps = 0;
    int32_t at = 8;
    for (auto _ : state) {
        at = at == 8 ? 9 : 8;
        split_moveto(h, bars[0], at, SPLIT_LIVE, SN_PUSHED);
        steps++;
    }
    if (split_pos(h, bars[BARS - 1], nullptr) != 8 * BARS + (at - 8)) state.SkipWithError("the chain was not pushed");
    state.counters["allocations per step"] = steps ? double(allocations) / double(steps) : 0;
    dockhost_delete(h);
}
BENCHMARK(BM_SplitDragPush);

}  // namespace
