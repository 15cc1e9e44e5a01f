// The status bar and the ruler of the development windows: a status-bar
// control (id 4) whose owner-drawn parts show the editor's message, position
// and mode, and a window of class QuorelRuler (id 9) with a tick per
// character column and a column marker the user drags.
#pragma once

#include <windows.h>

HWND statusbar_create(HWND parent);
void statusbar_parts(HWND bar);
// Parts redrawn: bits 0, 1 and 2 of mask for parts 0, 1 and 2.
void statusbar_refresh(HWND bar, int mask);
struct StatusDraw {
    HWND bar;
    HDC dc;
    RECT rect;
    int part;
};
void statusbar_drawpart(const StatusDraw* d);
// The position text that fits a part partw pixels wide, in buf (cap units):
// its length.
int statusbar_positiontext(HWND bar, HDC dc, int partw, wchar_t* buf, int cap);
HWND ruler_create(HWND parent);
LRESULT CALLBACK rulerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
