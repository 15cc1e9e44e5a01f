// Lines to paste held outside the workspace (so they stay put while the
// heap compacts): a drag's selected lines, or clipboard text cut into lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"
#include "session/sesskeys.h"

// count texts in one block of characters, their starts and lengths.
struct PasteStore {
    char32_t* chars;
    const char32_t** text;
    int64_t* length;
    int64_t count;
    int32_t block;
};

void pastestore_release(PasteStore* s);
// Room for up to lines texts of total characters, the store emptied first:
// false (and empty) when memory is short.
bool pastestore_alloc(PasteStore* s, int64_t lines, int64_t total);
// The store's lines for a paste: false when it holds none.
bool pastestore_lines(const PasteStore* s, SessPasteLines* out);

// Clipboard text cut into lines at CR LF, a lone LF or a lone CR; the text
// ends at its first 0 unit; text that ends with a line break ends with an
// empty line, and an empty text gives no lines.  UTF-16: a high surrogate
// followed by a low one is one character.  8-bit: each byte through map.
// False when memory is short.
bool pastestore_text16(PasteStore* s, const char16_t* text, size_t units);
bool pastestore_text8(PasteStore* s, const uint8_t* text, size_t bytes, const uint32_t* map);
// The rows of a character array (a vector or scalar is one row).
bool pastestore_rows(PasteStore* s, W* chars);

// The code point of each byte of 8-bit text: the ⎕AVU in force, else the
// mapping ⎕AVU has when given no value.
void pastetext_ansimap(uint32_t map[256]);
