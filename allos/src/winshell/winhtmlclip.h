// Copied development-window lines on the clipboard: as Unicode text (CR LF
// between lines) and as the "HTML Format" block of their colours.
#pragma once

#include <cstdint>

#include "guiobj/htmlclip.h"

// colours: false for the session window's lines (one span a line), true for
// an editor's.  face: the session font's face name (UTF-8).  Whether the
// clipboard took them; a clipboard another process holds takes nothing.
bool lines_toclipboard(const HtmlLine* lines, int64_t n, bool colours, const char* face);
