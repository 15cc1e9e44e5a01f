// The session fonts and the painting of character cells: the APL font in
// four slots, the caption fonts in the APL face, the user-interface font, the
// cell size they give, font changes and zoom; and the rows of a session,
// editor or tracer window painted in cells from its line source.  The cell
// arithmetic is appshell/cells.
#pragma once

#include <windows.h>

#include <cstdint>

#include "appshell/cells.h"

// ---- the windows the fonts serve ------------------------------------------------------
// Filled by the session window and the development-window manager; a null
// entry answers as with no such window (only the session, as index 0, is
// reached without the manager).
struct CellWindowServices {
    HWND (*sessionform)();   // the session form, or null
    HWND (*sessionwindow)(); // the session's text window, or null
    // Calls fn(index, data) for every development window; its kind (0
    // session, 1 tracer, 2 editor), its text window and its frame.
    void (*foreach)(void (*fn)(int32_t index, void* data), void* data);
    int32_t (*kind)(int32_t index);
    HWND (*window)(int32_t index);
    HWND (*frame)(int32_t index);
    // The editor or tracer at index now shows cols × rows cells.
    void (*editresized)(int32_t index, int32_t cols, int32_t rows);
    // The session model's rows and columns.
    void (*sessionresized)(int32_t rows, int32_t cols);
    // The development tools are told the fonts changed (the Find dialog too).
    void (*fontschanged)();
    // The DPI scale in percent for the font heights, 0 when none applies.
    int32_t (*dpiscale)();
    // The caret of the focus window made again for the new cell.
    void (*caret)(HWND focus);
    bool (*iscellwindow)(HWND w);   // the SM window or a development window
};
extern CellWindowServices cellwinsvc;

// ---- fonts ------------------------------------------------------------------------------
constexpr int APLFONTS = 4;   // regular, italic, bold, bold italic
extern HFONT aplfonts[APLFONTS];
// The caption fonts in the APL face: regular, rotated, bold, rotated bold.
extern HFONT captionfonts[4];
// "Segoe UI", and the same at a height of the cell width.
extern HFONT uifont, uifontcell;
extern TEXTMETRICW aplmetrics, captionmetrics;

// Make the fonts and the cell size: everything (create 1, at the session's
// start; any set made before is deleted) or all but the regular APL font
// already in aplfonts[0] (create 0).
void sessionfonts(int create);
HFONT aplfontcreate(int32_t height);
// A variant of the regular font: at the caption font's height when
// captionheight is set, with escapement (tenths of a degree), weight and italic.
HFONT sessionfontvariant(int captionheight, int32_t escapement, int32_t weight, bool italic);
// A new regular APL font (the session form's WM_SETFONT): the set made again
// around it, every window redrawn and told (message 2220).
void setsessionfont(HFONT font);
// A new cell size without a new font.
void setcellsize(int32_t height, int32_t width);
// One zoom step, as WM_SETFONT to the session form.
void zoomfont(bool bigger);
// The metrics of font (null: the one selected) on dc, made usable.
void checkmetrics(HDC dc, HFONT font, TEXTMETRICW* tm);
// The widest character among the codes that count, as tmMaxCharWidth.
int32_t cellwidth(HDC dc, TEXTMETRICW* tm);
// Delete every font of the set but keep (null: all).
void deletefonts(HFONT keep);
// Add (1) or remove (0) the LoadFontFrom font for this process.
void privatefont(int add);
void fontcleanup();
// Development window index redrawn after a change of font or cell.
void idewindowredraw(int32_t index, void* data = nullptr);
// Sent to every window of the thread after a font change: wparam the
// regular caption font, lparam the regular APL font.
constexpr UINT PM_FONTS = 2220;

// ---- painting ---------------------------------------------------------------------------
// What a character window's owner tells the painter about window w.
struct CellSource {
    // The record of screen row `row`, from column first, count columns.
    const CellLine* (*line)(HWND w, int32_t row, int32_t first, int32_t count);
    // Columns at the left kept for the editor's margin (null: 0).
    int32_t (*margin)(HWND w);
    // The text line of screen row 0, and the line after line (null: the
    // row itself, and line + 1).
    int32_t (*firstline)(HWND w);
    int32_t (*nextline)(HWND w, int32_t line);
    // Screen columns before the text of line (the prompt kept with a
    // session line, an editor line's offset; null: 0).
    int32_t (*offset)(HWND w, int32_t line);
    // The editor's per-row extras (null: none).
    void (*rowextras)(HDC dc, HWND w, int32_t row, int32_t line, int32_t y);
    bool session;   // the part-cells at the right and bottom are left out
};
struct CellPaint {
    HDC dc;
    RECT update;
};
// Drawing options.
constexpr int CO_KEEPFONT = 1;   // the selected font, not the attribute's slot
constexpr int CO_OPAQUE = 2;     // over the DC's background colour
constexpr int CO_SELECTED = 4;   // selected text

void paintrows(const CellPaint* pc, HWND w, const CellSource* src);
void paintline(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t selfrom, int32_t selto, int32_t cols,
               uint32_t flags);
int paintbackground(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t cols, uint32_t flags);
void paintruns(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t first, int32_t cols, int32_t cw,
               int32_t ch, int options, uint32_t flags);
int32_t drawcells(HDC dc, int32_t x, int32_t y, const char32_t* chars, int32_t first, int32_t count, int32_t cw,
                  int32_t ch, int options);
// The session window's line source (the session's painted rows).
extern const CellSource sessioncellsource;
// Invalidate from column to the right edge.
void invalidatecolumn(HWND w, int32_t column);
// The system's character types for cellunittype, and the session's colours
// until the colour scheme gives them.
void wincells_install();
