// The Windows program's window services against plain C++ and bare system
// calls in the same run: a window property read on the front window
// (window_prop_get of key 1) against std::unordered_map lookups of the same
// (window, key) pairs, and 100 Buttons made by ⎕WC against 100 bare
// CreateWindowExW calls of the same class, and an event posted from a
// window procedure against a bare PostMessageW; a List of 100,000 Items
// filled against as many bare LB_ADDSTRING calls to its window with the
// redraw off, and tree items found by ordinal through the tree's index at
// the end against at the start.  A program of its own (quorel_winbench),
// built for Windows only.
#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "aplws.h"

#include "../tests/unit/guiwinsetup.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiitemmeth.h"
#include "guiobj/guitable.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

namespace {

constexpr int NWINDOWS = 64, NKEYS = 4;

// NWINDOWS hidden windows with NKEYS keys each; the store keeps the window
// read last at the front of its list.
std::vector<HWND>& propwindows() {
    static std::vector<HWND> ws;
    if (ws.empty())
        for (int i = 0; i < NWINDOWS; i++) {
            HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            ws.push_back(w);
            for (int32_t k = NKEYS; k >= 1; k--) window_prop_set(w, k, intptr_t(i * 100 + k), nullptr);
        }
    return ws;
}

void BM_WindowPropGetFront(benchmark::State& state) {
    HWND front = propwindows().back();
    window_prop_get(front, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(front);
        benchmark::DoNotOptimize(window_prop_get(front, 1));
    }
}
BENCHMARK(BM_WindowPropGetFront);

struct PairHash {
    size_t operator()(uint64_t k) const { return std::hash<uint64_t>()(k); }
};

void BM_UnorderedMapGet(benchmark::State& state) {
    std::unordered_map<uint64_t, intptr_t, PairHash> map;
    const std::vector<HWND>& ws = propwindows();
    auto pair = [](HWND w, int32_t k) { return uint64_t(uintptr_t(w)) << 8 | uint64_t(k); };
    for (HWND w : ws)
        for (int32_t k = 1; k <= NKEYS; k++) map[pair(w, k)] = window_prop_get(w, k);
    HWND front = ws.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(front);
        benchmark::DoNotOptimize(map.find(pair(front, 1))->second);
    }
}
BENCHMARK(BM_UnorderedMapGet);

// The GUI services of the program, a Form to hold the Buttons.
void guiready() {
    static bool done = false;
    if (done) return;
    done = true;
    aplworkspace();
    GuiServices before;
    guiwindows_start(&before);
    runsession(U"'F'⎕WC'Form'('Coord' 'RealPixel')('Size' 400 600)");
}

// 100 Buttons made in one line; their destruction is not timed.
void BM_WcButtons100(benchmark::State& state) {
    guiready();
    for (auto _ : state) {
        if (runsession(U"{('F.B',⍕⍵)⎕WC'Button'('Caption' 'OK')('Posn' 5 5)('Size' 20 60)}¨⍳100"))
            state.SkipWithError("the line failed");
        state.PauseTiming();
        runsession(U"⎕EX'F.B'∘,∘⍕¨⍳100");
        state.ResumeTiming();
    }
    percall(state, 100);
}
BENCHMARK(BM_WcButtons100);

void BM_CreateWindowButtons100(benchmark::State& state) {
    guiready();
    HWND form = recget<HWND>(guirec(2), WR_WINDOW);
    const wchar_t* cls = classname(L"QuorelButton");
    HWND made[100];
    for (auto _ : state) {
        for (int i = 0; i < 100; i++)
            made[i] = CreateWindowExW(0, cls, L"OK", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 5, 5, 60, 20, form,
                                      reinterpret_cast<HMENU>(intptr_t(i + 1)), shellinstance, nullptr);
        state.PauseTiming();
        for (HWND w : made) DestroyWindow(w);
        state.ResumeTiming();
    }
    percall(state, 100);
}
BENCHMARK(BM_CreateWindowButtons100);

// An event posted from a form's window procedure for an object that has no
// binding for it (the procedure's WM_KILLFOCUS posts LostFocus), against a
// bare PostMessageW to the same window; the posted messages are taken off
// the queue untimed.
HWND formwindow() {
    guiready();
    return recget<HWND>(guirec(2), WR_WINDOW);
}

void BM_FormProcPostEvent(benchmark::State& state) {
    HWND form = formwindow(), other = parentwindow;
    for (auto _ : state) SendMessageW(form, WM_KILLFOCUS, reinterpret_cast<WPARAM>(other), 0);
}
BENCHMARK(BM_FormProcPostEvent);

void BM_PostMessageBare(benchmark::State& state) {
    HWND form = formwindow();
    int posted = 0;
    for (auto _ : state) {
        PostMessageW(form, WM_NULL, 0, 0);
        if (++posted == 1000) {
            state.PauseTiming();
            MSG m;
            while (PeekMessageW(&m, form, WM_NULL, WM_NULL, PM_REMOVE)) {}
            posted = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PostMessageBare);

constexpr int NITEMS = 100000;

// The newest object of class cls.
int32_t newest(int cls) {
    for (int32_t n = int32_t(guiobj_count()); n >= 2; n--)
        if (const uint8_t* r = guirec_try(n); r && r[RB_CLASS] == cls) return n;
    return 0;
}

// A List whose Items are given again each time (100,000 texts 'item1' ...).
void BM_ListFill100k(benchmark::State& state) {
    guiready();
    runsession(U"'F.L'⎕WC'List'('Size' 300 200)⋄V←'item'∘,∘⍕¨⍳100000");
    for (auto _ : state)
        if (runsession(U"F.L.Items←V")) state.SkipWithError("the line failed");
    percall(state, NITEMS);
    runsession(U"⎕EX'F.L' 'V'");
}
BENCHMARK(BM_ListFill100k)->Unit(benchmark::kMillisecond);

// The same texts added to the same List's window by bare LB_ADDSTRING calls.
void BM_LbAddString100k(benchmark::State& state) {
    guiready();
    runsession(U"'F.L'⎕WC'List'('Size' 300 200)");
    HWND w = recget<HWND>(guirec(newest(GC_LIST)), WR_WINDOW);
    std::vector<std::wstring> texts;
    for (int i = 1; i <= NITEMS; i++) texts.push_back(L"item" + std::to_wstring(i));
    for (auto _ : state) {
        SendMessageW(w, LB_RESETCONTENT, 0, 0);
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < NITEMS; i++) {
            if (i == NITEMS - 1) SendMessageW(w, WM_SETREDRAW, TRUE, 0);
            SendMessageW(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].c_str()));
        }
    }
    percall(state, NITEMS);
    runsession(U"⎕EX'F.L'");
}
BENCHMARK(BM_LbAddString100k)->Unit(benchmark::kMillisecond);

// A TreeView of 100,000 top-level items, its index built by a first lookup.
int32_t bigtree() {
    static int32_t n = 0;
    if (n) return n;
    guiready();
    runsession(U"'F.T'⎕WC'TreeView'('Size' 300 200)('Items'('item'∘,∘⍕¨⍳100000))");
    n = newest(GC_TREEVIEW);
    tree_itemat(n, 0);
    return n;
}

// 1,000 lookups by ordinal from first.
void treelookups(benchmark::State& state, int32_t first) {
    int32_t n = bigtree();
    for (auto _ : state)
        for (int32_t k = first; k < first + 1000; k++) benchmark::DoNotOptimize(tree_itemat(n, k));
    percall(state, 1000);
}
void BM_TreeLookupStart(benchmark::State& state) { treelookups(state, 0); }
BENCHMARK(BM_TreeLookupStart);
void BM_TreeLookupEnd(benchmark::State& state) { treelookups(state, NITEMS - 1000); }
BENCHMARK(BM_TreeLookupEnd);

}  // namespace
