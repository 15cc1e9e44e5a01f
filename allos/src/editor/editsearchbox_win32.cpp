// The search box of the trace and edit forms' toolbar and the search text.
#include "editor/editsearchbox_win32.h"

#include <windows.h>

#include "appshell/devwin.h"
#include "editor/editdevwin.h"
#include "editor/editsearch.h"
#include "editor/editwin_win32.h"
#include "editor/jwm.h"
#include "appshell/msgbox.h"
#include "editor/jwmsearch.h"
#include "format/textsearch.h"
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

// A search text that does not compile: the text of its code in the "Search
// Error" box, owned by the focus window, which has the focus back after it.
void searcherror(int32_t code) {
    HWND focus = GetFocus();
    aplmessagebox(focus, textsearch_error(code), u"Search Error", MB_OK, IDOK);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

}  // namespace

void editsearchbox_install() {
    jwmsearchsvc.report = searcherror;
    editsearchsvc.searchbox = searchbox;
    editsearchsvc.matchcount = matchcount;
    devwinsvc.setsearch = editdevwin_setsearch;
}
