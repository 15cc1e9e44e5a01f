// The keyboard input queue: input codes waiting to be read, appended by the
// windows of the application (and the time-out and mouse codes), taken off
// from the front; the key-source hook through which the keyboard translation
// reads keystrokes, and one step of that translation.
#pragma once

#include <cstdint>

// Marker codes in the queue: the next entry holds a character, or the next
// entry's code is the input code as it stands.
constexpr int32_t KEY_CHARNEXT = -87022, KEY_CODENEXT = -87026;

constexpr int KBQUEUECAP = 1024;
struct KeyEntry {
    int32_t code;    // an input code, a character or a marker
    int32_t state;   // the input state when the code was appended
    int32_t flags;   // KE_COMPLETE once the entry may be read
};
constexpr int32_t KE_COMPLETE = 1;
struct KeyInputQueue {
    KeyEntry entry[KBQUEUECAP];
    int32_t count;
};
extern KeyInputQueue kbqueue;

// Append code as a complete entry: 1, or 0 (with a beep) when the queue is full.
int pushkey(int32_t code);
// Append a typed character as KEY_CHARNEXT and the character (Backspace,
// Tab, line feed, Enter and Esc are keys, not characters: nothing); the
// modifier bits (1 Shift, 2 Ctrl, 4 Alt) as an entry of state -1; a key
// that is not complete until the window that interprets it says so.  1, or
// 0 with a beep when the queue has no room.
int pushchar(char32_t ch);
int pushshift(int32_t bits);
int pushpending(int32_t code);
// Mark the first entry that is not complete complete.
void completeinput();
// The beep of a full queue: the terminal's bell, or the window side's.
extern void (*keybeep)();
// One wait of the window side for input (a message pumped); null where
// there are no windows.
extern void (*keywaithook)();
// The next queued code, taken off; on an empty queue -2 at once without
// wait, else the window side is waited on until a code comes (-2 at once
// where there are no windows).
int32_t readinput(int wait);
// The number of queued entries.
int32_t typeaheadcount();
// The code of the first entry without taking it off; entries with code 0 are
// dropped on the way.  -1 when the queue is empty.
int32_t typeaheadpeek();
// Take the first entry off (the later ones move up); its code, or -1 when empty.
int32_t typeaheadtake();
// Empty the queue except for the codes -91 and -90, which keep their order.
void flushinput();

// ---- the keyboard translation ---------------------------------------------------------
// A key source: (descriptor, wait flag) -> the next keystroke.
using KeySourceFn = int32_t (*)(int fd, int wait);
// The routine through which the translation reads keystrokes.
extern KeySourceFn keysource;
// The default key source: the first queued keystroke, or when the queue is
// empty -2 without the wait flag, else the next byte of the descriptor (the
// terminal is this shell's keyboard).  A descriptor that is not a terminal
// always gives its next byte.  Bytes: end of input 0, a line feed 13.
int32_t keysource_default(int fd, int wait);
// One step of the translation: the next input code.  No input translation
// table is ever loaded (selector picks a table state), so keystrokes are
// input codes as they stand: the markers take the following keystroke, and
// KEY_ILLEGAL (nothing bound) becomes 0.
int32_t keytranslate(int selector, int direct);
