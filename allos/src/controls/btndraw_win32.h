// The program's own drawing of buttons, pictures and the button-like parts
// of grid cells, themed where the theme calls draw and unthemed in the
// system colours where they answer 0.
#pragma once

#include <windows.h>

#include <cstdint>

// Draw picture object n (an Icon or Metafile; a Bitmap once the Bitmap
// objects draw) into r in picture mode: 0 when it has no image handle.
int drawpicturerect(HDC dc, int32_t picture, const RECT* r, int mode, bool pressed);
// A one-pixel raised frame, or pressed (shadow top-left).
void drawframe3d(HDC dc, const RECT* r, bool pressed);
// The unthemed push-button frame of object n; r shrinks to the face.
void drawbuttonframe(HDC dc, RECT* r, int32_t n, bool pressed);
// A one-pixel outline in colour, its right and bottom edges at right - 1
// and bottom - 1.
void drawrectoutline(HDC dc, const RECT* r, COLORREF colour);
// Button object n drawn on dc in its state number (1 up, 2 down, 3
// disabled): themed when the theme draws, else its unthemed frame and face,
// then its caption.  1, or 0 when a per-state picture is no Bitmap.
int drawbutton(HDC dc, int state, int32_t n);
// Parent n's background on dc over its clip box, with the owner-drawn
// buttons there (push buttons and those with a Picture or BtnPix) drawn
// into the same off-screen bitmap when dc reaches their windows, which then
// need no painting of their own: 0 when no bitmap could be made.
int paintbuttons(HDC dc, int32_t n);
// The Button paintbuttons drew last (0 none yet).
int32_t lastpaintedbutton();
// The frame and caption of Group n when no button theme is in use: on
// target (the parent's device context) around the Group's window, else on
// dc for the Group itself.
void drawgroupframe(int32_t n, HDC dc, HDC target);
// WM_DRAWITEM of an owner-drawn Button of ours, drawn through drawbutton
// in its state: whether it was one (then *res holds the answer).
bool ownerbutton_message(UINT msg, LPARAM lp, LRESULT* res);
// Whether the cursor is over window w with the left button up.
bool mouseoverbutton(HWND w);

// One button-like grid cell: the grid, its picture (0 none), pressed or
// checked, its kind (0 push button, 1 and 2 check box, 3 radio button),
// the picture mode and the caption (null none).
struct CellButton {
    int32_t grid;
    int32_t picture;
    int32_t pressed;
    int32_t kind;
    int32_t mode;
    const wchar_t* caption;
};
void drawcellbutton(HDC dc, const RECT* r, const CellButton& b);
// The drop-down button at the right of a cell and the cell's text beside it.
void drawcombocell(HDC dc, const RECT* r, const CellButton& b);
// Two half-height spin buttons beside the text (at the left when the grid's
// Align is Left): the text's left edge.  pressed: the half held down (1 up,
// 2 down, 0 none); hot: the pointer over the cell (themed faces show it).
int drawspincell(HWND w, HDC dc, const RECT* r, int32_t n, const wchar_t* text, int pressed, bool hot = false);
