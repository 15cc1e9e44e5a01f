// The Grid's keys: one handler for the grid window and for every control
// that stands in a grid cell as its editor, deciding which keys move the
// current cell and which stay in the editor.
#pragma once

#include <cstdint>

struct GridCellRange;

// Key messages the handler is given.
constexpr uint32_t GKM_KEYDOWN = 0x100, GKM_CHAR = 0x102, GKM_SYSCHAR = 0x106, GKM_PRIVATEKEYDOWN = 2148;
// Shift state bits.
constexpr int GKS_SHIFT = 1, GKS_CTRL = 2, GKS_ALT = 4;
// grid_key's answers: the grid used the key, the editor is to have it, or
// the key is to be dropped (the editor shows a first line only).
enum GridKeyAnswer : int { GKA_EDITOR = 0, GKA_USED = 1, GKA_HELD = 2 };

// What the key handler asks of the editors' windows; a null entry (no
// windows) answers no and does nothing.
struct GridKeyServices {
    // Whether a combo box's drop-down list is open, and closing it.
    bool (*dropped)();
    void (*closedropdown)();
    // Whether key vk moves the caret inside grid n's current editor rather
    // than leaving the cell (the caret is not at that edge of the text).
    bool (*caretmoves)(int32_t n, int vk);
    // Grid n's current editor showing its plain value text in place of the
    // formatted one, what was selected kept.
    void (*plaintext)(int32_t n);
    // Grid n's current editor's selection collapsed to its end.
    void (*caretatend)(int32_t n);
};
extern GridKeyServices gridkeysvc;

// Key vk of message msg with shift state shift (for a character message vk
// is the character): a GridKeyAnswer.  block is the first selection range
// (display positions) when it spans more than one cell, else null: Tab and
// Enter then cycle inside it.  While a drop-down list is open only Tab,
// Enter, Esc and the paging keys are the grid's.  InputModeKey switches
// between Scroll and InCell only on a key-down message, so a typed
// character with the same code reaches the editor.
int grid_key(int32_t n, uint32_t msg, int vk, int shift, const GridCellRange* block);
// Shift with arrow key vk: the newest range's moving edge steps one line
// (not on a whole-rows range sideways, nor a whole-columns one up or
// down), kept in view; the current cell stays and no event is posted.
void grid_keyextend(int32_t n, int vk);
