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

// Key vk of message msg with shift state shift: 1 the grid used it, 0 the
// editor is to have it.  block is the first selection range (display
// positions) when it spans more than one cell, else null: Tab and Enter
// then cycle inside it.  InputModeKey switches between Scroll and InCell
// only on a key-down message, so a typed character with the same code
// reaches the editor.
int grid_key(int32_t n, uint32_t msg, int vk, int shift, const GridCellRange* block);
// Shift with arrow key vk: the newest range's moving edge steps one line
// (not on a whole-rows range sideways, nor a whole-columns one up or
// down), kept in view; the current cell stays and no event is posted.
void grid_keyextend(int32_t n, int vk);
