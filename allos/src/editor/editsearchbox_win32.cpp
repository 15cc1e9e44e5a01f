// The search box of the trace and edit forms' toolbar and the search text.
#include "editor/editsearchbox_win32.h"

#include <windows.h>

#include "appshell/devwin.h"
#include "editor/editsearch.h"
#include "editor/editwin_win32.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "winshell/wintoolbar.h"

namespace {

constexpr int32_t BOXTEXT = 1024;

size_t searchbox(W* ref, char32_t* buf, size_t max) {
    HWND text = editwin_text(ref);
    char32_t t[BOXTEXT];
    size_t n = text ? size_t(searchbox_text(text, t, BOXTEXT)) : 0;
    if (n > max) n = max;
    for (size_t i = 0; i < n; i++) buf[i] = t[i];
    return n;
}

void matchcount(W* ref, W count) {
    if (HWND text = editwin_text(ref)) setsearchcount(text, int32_t(count));
}

// The box's options and text (null keeps the text) become the table's; the
// window's matches are highlighted again.
void setsearch(void* window, uint32_t opts, const char32_t* text, int32_t n) {
    if (!jwm_table()) return;
    if (int32_t(opts) != jwm_searchmode()) jwm_setsearchmode(int32_t(opts));
    if (text) {
        char32_t t[BOXTEXT];
        if (n < 0) n = 0;
        if (n > BOXTEXT - 1) n = BOXTEXT - 1;
        for (int32_t i = 0; i < n; i++) t[i] = text[i];
        t[n] = 0;
        jwm_setsearchtext(t, 0);
    }
    jedit_highlighthwnd(W(reinterpret_cast<intptr_t>(window)));
}

}  // namespace

void editsearchbox_install() {
    editsearchsvc.searchbox = searchbox;
    editsearchsvc.matchcount = matchcount;
    devwinsvc.setsearch = setsearch;
}
