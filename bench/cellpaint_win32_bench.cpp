// Repainting a session window of 80 × 50 cells (paintrows over its line
// source, into a 32-bit DIB) against one bare ExtTextOutW per row of the same
// text with the same spacing array; also rows of four colours, which cost a
// text call per run.  Part of quorel_winbench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "winshell/wincells.h"

namespace {

constexpr int COLS = 80, ROWS = 50;

struct Screen {
    std::vector<std::u32string> text;
    std::vector<std::wstring> wide;
    std::vector<uint8_t> classes;
    CellRGB palette[256]{};
    bool coloured = false;
    CellLine line{};
    HWND window;
    HDC dc;
    HBITMAP bm;
    Screen() {
        wincells_install();   // the system's character types, as the program asks them
        if (!aplfonts[0]) sessionfonts(1);
        const std::u32string sample = U"      z←{(+⌿⍵)÷≢⍵}¨⊂[2]3 4⍴⍳12 ⍝ mean of each row ⋄ ⎕←'done' ";
        for (int r = 0; r < ROWS; r++) {
            std::u32string t;
            while (t.size() < COLS) t += sample.substr((r * 7) % sample.size());
            t.resize(COLS);
            text.push_back(t);
            wide.emplace_back(t.begin(), t.end());
        }
        for (int i = 0; i < COLS; i++) classes.push_back(uint8_t(1 + i / 20));
        palette[1] = {0, 0, 0}, palette[2] = {0, 0, 200}, palette[3] = {0, 128, 0}, palette[4] = {160, 0, 0};
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, COLS * aplcell.width, ROWS * aplcell.height,
                                 nullptr, nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, COLS * aplcell.width, -ROWS * aplcell.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits;
        bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bm);
        SelectObject(dc, aplfonts[0]);
    }
};
Screen& screen() {
    static Screen s;
    return s;
}

const CellLine* screenline(HWND, int32_t row, int32_t first, int32_t count) {
    Screen& s = screen();
    s.line = {{0, 0, 0}, {255, 255, 255}, s.text[row].data() + first, count, s.coloured ? s.classes.data() : nullptr,
              s.palette, nullptr, nullptr, nullptr, 0, 0};
    return &s.line;
}

void repaint(benchmark::State& state, bool coloured) {
    Screen& s = screen();
    s.coloured = coloured;
    CellSource src{screenline, nullptr, nullptr, nullptr, nullptr, nullptr, true};
    CellPaint pc{s.dc, {0, 0, COLS * aplcell.width, ROWS * aplcell.height}};
    for (auto _ : state) {
        paintrows(&pc, s.window, &src);
        GdiFlush();
    }
}
void BM_PaintRows80x50(benchmark::State& state) { repaint(state, false); }
BENCHMARK(BM_PaintRows80x50)->Unit(benchmark::kMicrosecond);
void BM_PaintRows80x50FourColours(benchmark::State& state) { repaint(state, true); }
BENCHMARK(BM_PaintRows80x50FourColours)->Unit(benchmark::kMicrosecond);

void BM_ExtTextOutPerRow80x50(benchmark::State& state) {
    Screen& s = screen();
    std::vector<INT> spacing(COLS, aplcell.width);
    SetBkMode(s.dc, TRANSPARENT);
    SetBkColor(s.dc, RGB(255, 255, 255));
    SetTextColor(s.dc, 0);
    for (auto _ : state) {
        for (int r = 0; r < ROWS; r++) {
            RECT rc{0, r * aplcell.height, COLS * aplcell.width, (r + 1) * aplcell.height};
            ExtTextOutW(s.dc, 0, rc.top, ETO_OPAQUE, &rc, s.wide[r].data(), COLS, spacing.data());
        }
        GdiFlush();
    }
}
BENCHMARK(BM_ExtTextOutPerRow80x50)->Unit(benchmark::kMicrosecond);

}  // namespace
