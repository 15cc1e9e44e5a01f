// The screen manager's side of its window: where ⎕SM is shown in a window of
// character cells rather than on the terminal, the services that window
// provides, and what its painting and pointer handling ask of the screen.
#pragma once

#include <cstdint>

// The window side's services; all null where the screen is the terminal.
struct SmWindowServices {
    void (*show)();                        // create the window, or repaint it
    void (*close)();                       // the screen has gone
    bool (*wait)(uint64_t deadline, bool events);   // messages handled until a key (or with events a GUI
                                                    // event) is queued: true; false once the deadline
                                                    // (pwake_tickms, 0 none) passes
    void (*cursor)(int32_t row, int32_t col);
};
extern SmWindowServices smwinsvc;
inline bool smwindowed() { return smwinsvc.show != nullptr; }

// Set while ⎕SR reads keys: the window's close button and clicks on fields
// then reach it as keys.
extern bool smreading;

// A run of cells that share their colours, for painting: the colours as
// red, green, blue bytes, and count characters from chars (valid until the
// next call).
struct SmPaintRun {
    uint8_t fore[3], back[3];
    const char32_t* chars;
    int32_t count;
};
// The run from screen cell (row, col), at most count cells (fewer than
// 4096): rows past the screen's last are blanks.
void smpaintrun(int32_t row, int32_t col, int32_t count, SmPaintRun* run);
// Whether screen cell (row, col) lies in a field of the form.
bool smfieldat(int32_t row, int32_t col);

// The input codes the window queues for mouse buttons (0 left, 1 middle,
// 2 right), each after the marker KEY_CODENEXT: 161-163 going down, 171-173
// going up; the cell goes in keymouse.
int32_t smmousecode(int button, bool down);
// The next queued key as a read takes it: characters and key codes as they
// are queued, the mouse codes as D1-D3 and U1-U3; KEY_EOF when an interrupt
// ends the wait, KEY_NONE when none is queued.
int32_t smwindowkey();
// The window was sized to rows × cols cells (rows 1 to 255): the size the
// next form is laid out in; a read that runs ends (smresized).  False when
// the size stays.
bool smsetsize(int32_t rows, int32_t cols);
// Set by a change of size while a read runs, for the read to end.
extern bool smresized;
