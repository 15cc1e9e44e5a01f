// What the window of the screen manager asks of the screen: runs of cells
// to paint, the fields under the pointer, its keys and its size.
#include "session/smwindow.h"

#include <cstring>

#include "appshell/kbqueue.h"
#include "platform/pintr.h"
#include "session/console.h"
#include "session/screen.h"
#include "session/trans.h"
#include "state/aplerror.h"

SmWindowServices smwinsvc;
bool smreading, smresized;

namespace {

constexpr int32_t MAXRUN = 4096;
char32_t runchars[MAXRUN];

// The colours of an attribute: its foreground (bits 16-23) and background
// (bits 8-15) in the palettes of the output's table.
void colours(uint32_t a, SmPaintRun* run) {
    std::memcpy(run->fore, forepalette[0][(a >> 16) & 0xFF], 3);
    std::memcpy(run->back, backpalette[0][(a >> 8) & 0xFF], 3);
}

uint32_t attrof(uint64_t cell) { return uint32_t(cell >> 32) & 0xFFFFFF; }

}  // namespace

void smpaintrun(int32_t row, int32_t col, int32_t count, SmPaintRun* run) {
    if (count >= MAXRUN) syserror(299, "code: %i ", int(count));
    run->chars = runchars;
    if (count < 0) count = 0;
    if (row < 0 || row >= smrows || col < 0 || col >= smcols || !smimage) {
        for (int32_t i = 0; i < count; i++) runchars[i] = U' ';
        run->count = count;
        colours(0, run);
        return;
    }
    const uint64_t* cells = smimage + size_t(row) * size_t(smcols);
    if (count > smcols - col) count = smcols - col;
    uint32_t a = attrof(cells[col]);
    int32_t n = 0;
    while (n < count && attrof(cells[col + n]) == a) {
        char32_t c = char32_t(cells[col + n] & 0xFFFFFFFF);
        runchars[n++] = c < 32 ? U' ' : c;
    }
    run->count = n;
    colours(a, run);
}

bool smfieldat(int32_t row, int32_t col) {
    for (int32_t f = 0; f < smtopcount; f++) {
        const SmField& d = smfields[f];
        if (row >= d.top && row <= d.bottom && col >= d.left && col <= d.right) return true;
    }
    return false;
}

int32_t smmousecode(int button, bool down) { return (down ? 161 : 171) + button; }

int32_t smwindowkey() {
    if (typeaheadcount() == 0) return intr_arrived ? KEY_EOF : KEY_NONE;
    int32_t k = typeaheadtake();
    if (k != KEY_CHARNEXT && k != KEY_CODENEXT) return k;
    int32_t next = typeaheadcount() ? typeaheadtake() : KEY_NONE;
    // an input code: the mouse buttons' become their keys
    if (k == KEY_CODENEXT && next >= 161 && next <= 163) return KEY_D1 - (next - 161);
    if (k == KEY_CODENEXT && next >= 171 && next <= 173) return KEY_U1 - (next - 171);
    return next;
}

bool smsetsize(int32_t rows, int32_t cols) {
    if (rows < 1 || rows > 255 || cols < 1 || (rows == termsizes.smrows && cols == termsizes.smcols)) return false;
    termsizes.smrows = rows;
    termsizes.smcols = cols;
    termsizes.smlastrow = rows - 1;
    termsizes.smlastcol = cols - 1;
    if (smreading) smresized = true;
    return true;
}
