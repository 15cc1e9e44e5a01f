// Display lines of editor and tracer windows: for each visible row the
// characters to draw (the gutter columns, then the visible part of the
// text), one colour class per character and the row's background class;
// and the plain characters and colour classes of a line for selection
// copying and for the shell.
#pragma once

#include <cstdint>

#include "editor/editobj.h"

constexpr int32_t DISP_MAX = 2048;
// Colour classes: positions without text, and text without colouring.
constexpr uint8_t CC_NOTEXT = 254, CC_PLAIN = 67;
// Background classes of tracer rows and of the tagged block.
constexpr uint8_t BG_STOPPED = 252, BG_RUNNING = 253, BG_TAGGED = 255;

// One per process, rebuilt by each jedit_displayline.
struct DisplayLine {
    uint32_t bgclass;
    int32_t count;
    char32_t chars[DISP_MAX];
    uint8_t colours[DISP_MAX];
    uint8_t flags[DISP_MAX];   // cleared on each call
};

// Whether syntax colouring applies to the window (kind 0 session, 1 tracer,
// 2 editor): its bit of the colouring settings and a colouring mode.
bool jedit_colouron(W* ref, int32_t kind);
// The background class of an editor of the window's edit type and read-only bits.
uint8_t jedit_bgclass(W* ref);
// The display line of visible row row (counted from the top line) of a
// window of kind (1 tracer, 2 editor), width characters wanted.
const DisplayLine* jedit_displayline(W* ref, int32_t row, int32_t kind, int32_t width);
// Compose the gutter columns and the text of line (its record el, its text
// the pocket text) from left column leftcol into chars, colours and flags
// (room for DISP_MAX); the character count.  fnline is the line's number
// within its function block (jedit_fnline; -1 none), asked before el and
// text are taken because finding it may build the outline.
int32_t jedit_composeline(W* ref, W text, const EditLine* el, char32_t* chars, uint8_t* colours, uint8_t* flags,
                          int32_t leftcol, int32_t line, int32_t fnline);
// Write value (not negative) in decimal at out; the position after it.
char32_t* jedit_digits(int32_t value, char32_t* out);
// Characters from .. to-1 of line and their colour classes (either out may
// be null); from <= to <= the line's length.  The session's lines are
// numbered as the session numbers them (0 the newest) and are plain.  The
// count written, 0 past the last line.
int32_t jedit_linechars(W* ref, int32_t line, char32_t* chars, uint8_t* colours, int32_t from, int32_t to);
// The text of line of the window with id (at most max characters into
// chars, which may be null); the line's length, 0 past the last line, -1
// without such a window.
int32_t jedit_linetextbyid(int32_t id, int32_t line, char32_t* chars, int32_t max);
