// Copied lines on the clipboard.  The HTML format is registered once; a
// registration that failed is not tried again.
#include "winshell/winhtmlclip.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "winshell/winclass.h"
#include "winshell/winclipview.h"

namespace {

int htmlformat = -1;

// The block as clipboard data of the HTML format, on the open clipboard.
void html_toclipboard(const HtmlLine* lines, int64_t n, bool colours, const char* face) {
    if (htmlformat == -1) htmlformat = int(RegisterClipboardFormatW(L"HTML Format"));
    if (htmlformat == 0) return;
    int64_t len = 0;
    uint8_t* block = html_block(lines, n, colours, face, &len);
    if (!block) return;
    if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(len))) {
        std::memcpy(GlobalLock(g), block, size_t(len));
        GlobalUnlock(g);
        if (!SetClipboardData(UINT(htmlformat), g)) GlobalFree(g);
    }
    std::free(block);
}

// One UTF-16 text, surrogate pairs above U+FFFF, CR LF between lines.
HGLOBAL plaintext(const HtmlLine* lines, int64_t n) {
    size_t units = 1;
    for (int64_t l = 0; l < n; l++) {
        for (int64_t i = 0; i < lines[l].nchars; i++) units += lines[l].chars[i] > 0xFFFF ? 2 : 1;
        units += 2;
    }
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t));
    if (!g) return nullptr;
    auto* out = static_cast<wchar_t*>(GlobalLock(g));
    for (int64_t l = 0; l < n; l++) {
        for (int64_t i = 0; i < lines[l].nchars; i++) {
            char32_t c = lines[l].chars[i];
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
            if (c > 0xFFFF) {
                *out++ = wchar_t(0xD800 + ((c - 0x10000) >> 10));
                *out++ = wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                *out++ = wchar_t(c);
            }
        }
        if (l + 1 < n) *out++ = L'\r', *out++ = L'\n';
    }
    *out = 0;
    GlobalUnlock(g);
    return g;
}

}  // namespace

bool lines_toclipboard(const HtmlLine* lines, int64_t n, bool colours, const char* face) {
    HGLOBAL text = plaintext(lines, n);
    if (!text) return false;
    clip_ownwritebegin();
    if (!OpenClipboard(parentwindow)) {
        clip_ownwriteend();
        GlobalFree(text);
        return false;
    }
    EmptyClipboard();
    bool ok = SetClipboardData(CF_UNICODETEXT, text) != nullptr;
    if (!ok) GlobalFree(text);
    html_toclipboard(lines, n, colours, face);
    CloseClipboard();
    clip_ownwriteend();
    return ok;
}
