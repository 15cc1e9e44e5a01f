// The Windows program's window services against plain C++ and bare system
// calls in the same run: a window property read on the front window
// (window_prop_get of key 1) against std::unordered_map lookups of the same
// (window, key) pairs, and 100 Buttons made by ⎕WC against 100 bare
// CreateWindowExW calls of the same class, and an event posted from a
// window procedure against a bare PostMessageW.  A program of its own
// (quorel_winbench), built for Windows only.
#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "aplws.h"

#include "../tests/unit/guiwinsetup.h"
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

}  // namespace
