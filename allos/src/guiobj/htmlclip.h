// Copied development-window lines as the "HTML Format" clipboard block: every
// run of characters of one look is a span with its background, foreground,
// weight and slant, so a paste elsewhere keeps the window's colours.
#pragma once

#include <cstdint>

// One copied line: its characters and, when it is syntax-coloured, one colour
// code per character (null when it has none).
struct HtmlLine {
    const char32_t* chars;
    int64_t nchars;
    const uint8_t* codes;
    int64_t ncodes;
};

// The look of a colour class: background and foreground (red, green, blue)
// and the style bits HTML_BOLD and HTML_ITALIC.
struct HtmlLook {
    uint8_t bg[3], fg[3], style;
};
constexpr uint8_t HTML_BOLD = 8, HTML_ITALIC = 16;
// The colour scheme's look of class c.  Until the colour scheme provides it,
// black on white without style for every class.
extern HtmlLook (*htmllook)(uint8_t colourclass);

// Whether character j may not join the run that began at character i: never
// without colours; with them, when the two classes look different.
bool html_runbreak(bool colours, const uint8_t* codes, int64_t i, int64_t j);
// Write the body (from "<code>" to "</code>") of n lines into dst, or only
// count it when dst is null; its byte count, the same in both passes.  face
// is the session font's face name (UTF-8).
int64_t html_body(uint8_t* dst, const HtmlLine* lines, int64_t n, bool colours, const char* face);
// The whole block with its header and offsets, in a buffer from malloc that
// the caller frees; null when there is nothing to write or no memory.  *len
// gets its byte count (no terminating 0 counted).
uint8_t* html_block(const HtmlLine* lines, int64_t n, bool colours, const char* face, int64_t* len);
