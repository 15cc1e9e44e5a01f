#include "grid/gridpaint_win32.h"

// Until the cell painter lands, a grid shows its background only.
void grid_paintcells(int32_t n, HDC dc, const RECT* update) { grid_paintbackground(n, dc, update); }

void grid_painttitles(int32_t, HDC, int) {}

void grid_paintbackground(int32_t, HDC dc, const RECT* r) { FillRect(dc, r, GetSysColorBrush(COLOR_WINDOW)); }
