// Repainting drawn objects: a form with 10,000 Rect children of which 100
// meet the clip rectangle, against a form with only those 100, both made by
// ⎕WC and with their device points converted by an earlier paint.  The
// children outside the clip are passed over by the bounds their parent
// keeps beside it before any of their records is read; a repaint converts
// no coordinates (each drawn child's DrawCache is the one the earlier paint
// made).
#include <benchmark/benchmark.h>

#include <vector>

#include "guiws.h"

#include "graphics/grafx.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/symtab.h"

namespace {

constexpr int NMANY = 10000, NMEET = 100;

bool area(int32_t, PixRect* r) {
    *r = PixRect{0, 0, 4000, 4000};
    return true;
}
// The drawing itself is the platform's; here each item's box is only looked at.
void drawitem(W*, const GrafxItem& it) { benchmark::DoNotOptimize(it.box.left); }
void madeform(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }
void madedrawn(GuiCreateResult* r, int32_t n, int) {
    recsetflags(guirec(n), recflags(guirec(n)) | GF_PAINTED);
    *r = gui_created(n);
}

int32_t formnamed(const char16_t* name) {
    W* node = find_symbol_in(P(rootns()[NS_TREE]), name, 1, ET_WCHAR16, 1);
    W* ns = node ? gui_heldns(node) : nullptr;
    return ns ? guins_obj(ns) : 0;
}

int32_t manyform, fewform, mixedform;

// Form A holds NMANY Rects, the first NMEET inside (0, 0)-(100, 100); form B
// those NMEET; form C the same NMANY in an order that scatters the NMEET
// among the others (the runs of entries then lie apart nowhere).
void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    guiworkspace();
    guisvc.create[GC_FORM] = madeform;
    guisvc.create[GC_RECT] = madedrawn;
    grafxsvc.area = area;
    grafxsvc.drawitem = drawitem;
    const char32_t* lines[] = {
        U"Y←(10×10|⍳100),200+12×⌊(⍳9900)÷60 ⋄ X←(10×⌊(⍳100)÷10),12×60|⍳9900",
        U"'A'⎕WC'Form' ⋄ 'B'⎕WC'Form'",
        U"{('A.R',⍕⍵)⎕WC'Rect'((⍵⊃Y),⍵⊃X)(8 8)('Coord' 'RealPixel')}¨⍳10000",
        U"{('B.R',⍕⍵)⎕WC'Rect'((⍵⊃Y),⍵⊃X)(8 8)('Coord' 'RealPixel')}¨⍳100",
        U"'C'⎕WC'Form' ⋄ S←1+10000|7919×⍳10000",
        U"{('C.R',⍕⍵)⎕WC'Rect'((Y[S[⍵]]),X[S[⍵]])(8 8)('Coord' 'RealPixel')}¨⍳10000",
    };
    for (const char32_t* l : lines)
        if (runsession(l)) std::abort();
    manyform = formnamed(u"A");
    fewform = formnamed(u"B");
    mixedform = formnamed(u"C");
}

int dummydc;

// One repaint of the form through the clip (0, 0)-(100, 100).
void repaint(benchmark::State& state, int32_t& which) {
    setup();
    int32_t form = which;
    const PixRect clip{0, 0, 100, 100};
    grafxds.dc = &dummydc;
    grafx_setarea(form);
    grafx_paintchildren(form, nullptr, -1);   // the first paint converts
    auto caches = [&] {
        std::vector<W> r;
        for (int32_t c = guilink_live(guiobj_at(form)[GO_CHILD]); c; c = guilink_live(guiobj_at(c)[GO_NEXT]))
            r.push_back(P(guiobj_at(c)[GO_STORE])[PS_ARRAY]);
        return r;
    };
    std::vector<W> before = caches();
    int drawn = 0;
    for (auto _ : state) {
        grafx_setarea(form);
        drawn = grafx_paintchildren(form, &clip, -1);
        benchmark::DoNotOptimize(drawn);
    }
    grafxds.dc = nullptr;
    if (drawn != NMEET) state.SkipWithError("not the children that meet the clip");
    if (caches() != before) state.SkipWithError("a repaint converted coordinates");
}

void BM_RepaintManyDrawnClipped(benchmark::State& state) { repaint(state, manyform); }
BENCHMARK(BM_RepaintManyDrawnClipped);

void BM_RepaintOnlyTheDrawnInClip(benchmark::State& state) { repaint(state, fewform); }
BENCHMARK(BM_RepaintOnlyTheDrawnInClip);

void BM_RepaintManyScatteredClipped(benchmark::State& state) { repaint(state, mixedform); }
BENCHMARK(BM_RepaintManyScatteredClipped);

}  // namespace
