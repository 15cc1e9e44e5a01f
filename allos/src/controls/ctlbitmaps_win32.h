// The control bitmaps as GDI bitmaps in the current button colours, and
// the unthemed drawing of check boxes, radio buttons, grid check cells, the
// scroller strip of bars, tab outlines and greyed text.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/ctlbitmaps.h"

// Kind 1 a glyph the program makes (its resource identifier names it),
// 2 a system bitmap.  The handles change at every system colour change:
// look them up at each use.
struct CtlBitmap {
    HBITMAP bitmap;
    int32_t resource;
    int32_t kind;
};
extern CtlBitmap ControlBitmapTable[NCTLBITMAPS];
// The system's combo-box arrow and its size.
extern HBITMAP combobmp;
extern int32_t combobmpwidth, combobmpheight;

// At start-up: every entry made, then mapped, and the combo arrow loaded.
void ctlbitmaps_load();
// Again in the current button colours (at every system colour change).
void ctlbitmaps_map();
void ctlbitmaps_free();
void combobmp_load();

// The layers of a check box or radio button: the caption's rectangle, the
// caption (greyed when not enabled), the glyph (its width answered) and
// the focus rectangle around the caption.
RECT checktextrect(HDC dc, const wchar_t* text, const RECT* r, int align);
void checklabel_draw(HDC dc, const wchar_t* text, const RECT* r, int align, bool enabled);
int checkglyph_draw(HDC dc, const RECT* r, int row, int align, bool checked, bool readonly, bool pushed,
                    bool inactive, const wchar_t* text);
void checkfocus_draw(HDC dc, const wchar_t* text, const RECT* r, int align, bool focus);
// State flags of checkbutton_paint.
enum CheckPaintState : int { CPS_PUSHED = 1, CPS_INACTIVE = 4, CPS_FOCUS = 16 };
// A check box or radio button the program owns: kind 1 all of it, 2 the
// glyph alone, 4 the focus rectangle alone.
void checkbutton_paint(HDC dc, HWND button, int kind, int state, HBRUSH brush);
// A check cell of the grid or the ButtonEdit: row 0 check box, 1 radio.
void checkcell_draw(HDC dc, const RECT* r, int row, bool checked, bool enabled, bool pushed, const wchar_t* text,
                    int align, int edge, int32_t picture);
// The four-button scroller strip of an overflowing bar.
void navstrip_draw(HDC dc, const RECT* r, bool horizontal, bool enabled, int edge);
// The outline of one tab: kinds 0 and 6 traced in the caller's pen, kinds
// 1 and 2 raised or sunken.
void tabshape_draw(HDC dc, int left, int top, int right, int bottom, int kind, bool selected, HBRUSH brush,
                   int align);
// Text on a transparent background: enabled in the current text colour,
// disabled embossed (highlight one pixel right and down, grey on top).
void embossedtext(HDC dc, const wchar_t* text, int count, RECT r, UINT format, bool enabled);
// Text drawn greyed by the system in the current text colour.
void graytext(HDC dc, const wchar_t* text, int count, const RECT* r, UINT format);
