// Drawing a grid's window: its cells, its title strips and what lies beyond
// the last cell.  Coordinates are the grid window's client coordinates.
#pragma once

#include <windows.h>

#include <cstdint>

// The title strips of grid n, as bits.
enum GridTitleParts : int { GTP_COLTITLES = 1, GTP_ROWTITLES = 2, GTP_CORNER = 4, GTP_ALL = 7 };

// The cells of grid n that meet update, drawn into dc.
void grid_paintcells(int32_t n, HDC dc, const RECT* update);
// The title strips of grid n given by parts, drawn into dc.
void grid_painttitles(int32_t n, HDC dc, int parts);
// The area r of grid n outside its cells filled with the grid's background.
void grid_paintbackground(int32_t n, HDC dc, const RECT* r);
