// Name completion in a development window: the caret's text, the search
// over it and a chosen candidate typed into the window.
#include "editor/acwindow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "appshell/kbqueue.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "format/utf.h"
#include "session/recentws.h"
#include "session/sesskeys.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/guard.h"

namespace {

constexpr int32_t TEXTCAP = 2048;

int32_t copybefore(const char32_t* text, W n, W col, char32_t* buf, int32_t cap) {
    W k = std::clamp<W>(col, 0, text ? n : 0);
    k = std::min<W>(k, cap);
    if (k) std::memcpy(buf, text, size_t(k) * sizeof(char32_t));
    return int32_t(k);
}

// The code points of text from code point from on (to the end, or to its
// first blank when toblank) typed as they are: false once the queue is full.
bool typefrom(const char16_t* text, int32_t from, bool toblank) {
    const UW n = std::char_traits<char16_t>::length(text);
    int32_t at = 0;
    for (UW i = 0, used = 1; i < n; i += used, at++) {
        const uint32_t c = joinpair(text, i, n, &used);
        if (at < from) continue;
        if (toblank && c == U' ') break;
        if (!pushchar(char32_t(c))) return false;
    }
    return true;
}

}  // namespace

int32_t ac_textbefore(void* window, char32_t* buf, int32_t cap, int32_t* flags) {
    const int32_t index = jwm_indexofwindow(window);
    if (index < 0) return -1;
    *flags = ACF_NAMES | ACF_COMMANDS | ACF_KEYWORDS;
    switch (jwm_kind(index)) {
    case JK_SESSION: {
        *flags |= ACF_SESSION;
        if (!sesstext()) return -1;
        int64_t n = 0;
        const char32_t* text = sessshowntext(sesstext()->current, &n);
        return copybefore(text, n, sesscursorpos(), buf, cap);
    }
    case JK_TRACER: *flags |= ACF_TRACER; break;
    default: *flags |= ACF_EDITOR; break;
    }
    // the line buffer holds the line being edited
    return jedit_withwindow(jwm_handleword(window), int32_t(-1), [&](W* ref) {
        const W line = jedit_linetext(ref, eo(ref)->curline);
        return copybefore(isref(line) ? static_cast<const char32_t*>(pdata(P(line))) : nullptr, jedit_textlen(line),
                          eo(ref)->curcol, buf, cap);
    });
}

int acwindow(void* window, bool evaluate, AcSink sink, void* target, UW* replace) {
    int count = 0;
    *replace = 0;
    guarded([&] {
        char32_t text[TEXTCAP];
        int32_t flags = 0;
        const int32_t n = ac_textbefore(window, text, TEXTCAP, &flags);
        if (n < 0) return;
        if (evaluate) flags |= ACF_EVAL;
        count = autocomplete(text, UW(n), flags, sink, target, replace);
    });
    return count;
}

void acaccept(const char16_t* text, int32_t typed, int64_t item) {
    if (item < 100) {
        typefrom(text, typed, false);
        return;
    }
    const int i = int(item - 100);
    if (i >= recentws_count() || !typefrom(text, typed, true) || !pushchar(U' ') || !pushchar(U'"')) return;
    if (!typefrom(recentws_name(i), 0, false)) return;
    pushchar(U'"');
}
