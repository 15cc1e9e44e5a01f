// Editing the session's input line.
#include "editor/inputline.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "editor/editchar.h"
#include "editor/editobj.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "memory/memory.h"
#include "state/aplerror.h"

SessLineGlobals sesslineglobals;
SessLineHooks sesslinehooks;

namespace {

// Command codes of the line.
enum : int32_t {
    K_RC = -10, K_LC = -11, K_RS = -14, K_LS = -15, K_RL = -18, K_LL = -19, K_CT = -21, K_PT = -22,
    K_II = -24, K_DI = -25, K_DB = -27, K_NB = -45, K_NS = -46, K_ST = -47, K_EN = -48, K_LW = -68,
    K_RW = -69, K_CLEAR = -108,
};
constexpr int32_t PROMPT = 6;

// Name characters beyond the letters and digits.
constexpr char32_t namechars[] = U".⎕_∆⍙¯ÀÄÅÆÉÑÖØÜßàáâäåæçèéêëíîïñóôöøùúûü";

bool namechar(char32_t c) {
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    if (c >= U'Ⓐ' && c <= U'Ⓩ') return true;
    return std::char_traits<char32_t>::find(namechars, std::size(namechars) - 1, c) != nullptr;
}

// The line buffer, made an empty 4-byte character vector when it holds none.
W* line() {
    if (!isref(linebuf())) {
        W* v = getarray(ET_WCHAR32, 1, 0);
        kindword(v) |= KW_KEEPTYPE;
        linebuf() = A(v);
    }
    return &linebuf();
}
int32_t linelen() { return int32_t(pocketcount(P(*line()))); }
const char32_t* linetext() { return static_cast<const char32_t*>(pdata(P(*line()))); }

int32_t width() {
    const int32_t* s = sessline_state();
    return s[SLS_LAST] - s[SLS_FIRST] + 1;
}

// A marked line is redrawn whole at its next change and loses its mark.
void unmark() {
    int32_t* s = sessline_state();
    if (!s[SLS_MARKED]) return;
    sesslineglobals.redraw = 2;
    sessline_state()[SLS_MARKED] = 0;
}

void endreplace(void*) { sesslineglobals.replacing = 0; }

bool selection(W w) { return sesslinehooks.hasselection && sesslinehooks.hasselection(w); }

}  // namespace

int32_t* sessline_state() {
    W& s = stateentry(SE_LINESTATE);
    if (!isref(s)) {
        W* v = getarray(ET_INT32, 1, SLS_WORDS);
        kindword(v) |= KW_KEEPTYPE;
        std::fill_n(static_cast<int32_t*>(pdata(v)), SLS_WORDS, 0);
        stateentry(SE_LINESTATE) = A(v);
    }
    return static_cast<int32_t*>(pdata(P(stateentry(SE_LINESTATE))));
}

int32_t sessline_wordleft(const char32_t* text, int32_t n, int32_t col) {
    int32_t c = std::min(col, n);
    while (c > 0 && text[c - 1] == U' ') c--;
    while (c > 0 && namechar(text[c - 1])) c--;
    if (c == std::min(col, n)) c = col - 1;
    return std::max(c, 0);
}

int32_t sessline_wordright(const char32_t* text, int32_t n, int32_t col) {
    int32_t c = col;
    while (c < n && text[c] == U' ') c++;
    while (c < n && namechar(text[c])) c++;
    return c == col ? col + 1 : c;
}

int32_t sessline_putchar(int32_t col, int32_t code) {
    unmark();
    if (col < SESSLINE_MAX && (!jwm.insert || linelen() < SESSLINE_MAX)) {
        int32_t grew;
        return jedit_putchar(code, line(), col, &grew);
    }
    jedit_beep();
    pfkey_stop();
    return col;
}

int32_t sessline_delete(W w, int32_t col) {
    if (selection(w) && !sesslineglobals.replacing && sesslinehooks.deleteselection)
        return sesslinehooks.deleteselection(w);
    unmark();
    jedit_delchar(nullptr, line(), col);
    return col;
}

int32_t sessline_backspace(W w, int32_t col) {
    if (selection(w) && !sesslineglobals.replacing && sesslinehooks.deleteselection)
        return sesslinehooks.deleteselection(w);
    unmark();
    int32_t to = std::max(col - 1, 0);
    if (to == col) return col;
    jedit_delchar(nullptr, line(), to);
    // overtype: the text right of it stays where it was
    if (!jwm.insert && to < linelen()) jedit_putforced(EDIT_BLANK, line(), to);
    return to;
}

int32_t sessline_insertblank(int32_t col) {
    unmark();
    if (linelen() >= SESSLINE_MAX) {
        jedit_beep();
        return col;
    }
    jedit_putforced(EDIT_BLANK, line(), col);
    return col;
}

int32_t sessline_paste(W, int32_t col) {
    int32_t from = jwm.insert ? linelen() : col;
    if (from + editchar.cutcount >= SESSLINE_MAX) {
        jedit_beep();
        return col;
    }
    unmark();
    // padded up to the column
    if (col > linelen()) {
        jedit_putforced(EDIT_BLANK, line(), col);
        jedit_delchar(nullptr, line(), col);
    }
    int32_t at = col, grew;
    for (int32_t i = 0; i < editchar.cutcount; i++) {
        char32_t c = editchar.cut[i];
        at = jedit_putchar(c == U' ' ? EDIT_BLANK : int32_t(c), line(), at, &grew);
    }
    return col;
}

void sessline_setcursor(int32_t col, int32_t offset) {
    int32_t* s = sessline_state();
    s[SLS_CURSOR] = col;
    int32_t keep = col >= offset ? col - offset : col, w = width(), origin = s[SLS_ORIGIN];
    if (keep < origin) origin = keep;
    else if (keep > origin + w - 1) origin = keep - w + 1;
    if (origin != s[SLS_ORIGIN]) {
        s[SLS_ORIGIN] = origin;
        sesslineglobals.redraw = 2;
    }
}

int32_t sessline_paintrun(int32_t start, int32_t count, char32_t* out) {
    const int32_t* s = sessline_state();
    int32_t cls = s[SLS_MARKED] ? s[SLS_MARKEDCLASS] : s[SLS_NORMALCLASS];
    int32_t from = s[SLS_ORIGIN] + start, n = linelen();
    const char32_t* t = linetext();
    for (int32_t i = 0; i < count; i++) out[i] = from + i < n ? t[from + i] : U' ';
    return cls;
}

int32_t sessline_edit(W w, int32_t code, int32_t offset) {
    int32_t col = sessline_state()[SLS_CURSOR], n = linelen();
    const char32_t* t = linetext();
    int32_t moved = -1;
    switch (code) {
    case K_RW:
    case K_LW:
        if (selection(w) && sesslinehooks.dropselection) sesslinehooks.dropselection(w);
        t = linetext();
        moved = code == K_RW ? std::min(sessline_wordright(t, n, col), SESSLINE_MAX) : sessline_wordleft(t, n, col);
        break;
    case K_EN:
    case K_RL: moved = n; break;
    case K_ST:
    case K_LL: {
        int32_t c = 0;
        while (c < n && t[c] == U' ') c++;
        moved = c < n ? c : sesslineglobals.noprompt ? 0 : PROMPT;
        break;
    }
    case K_NS:
    case K_RC: moved = std::min(col + 1, SESSLINE_MAX); break;
    case K_NB:
    case K_LC: moved = std::max(col - 1, 0); break;
    default: break;
    }
    if (moved >= 0) {
        sessline_state()[SLS_CURSOR] = moved;
        sesslineglobals.redraw = 0;
        return moved;
    }
    switch (code) {
    case K_CLEAR:
        while (linelen()) jedit_delchar(nullptr, line(), linelen() - 1);
        col = 0;
        break;
    case K_DB: col = sessline_backspace(w, col); break;
    case K_DI: col = sessline_delete(w, col); break;
    case K_II: col = sessline_insertblank(col); break;
    case K_PT: col = sessline_paste(w, col); break;
    case K_CT:
        sessline_state()[SLS_MARKED] = 0;
        jedit_cuttail(line(), col);
        break;
    case K_LS: {
        int32_t step = width() - 1, origin = sessline_state()[SLS_ORIGIN];
        int32_t to = std::max(origin - step, 0);
        col = std::max(col - (origin - to), 0);
        sessline_state()[SLS_ORIGIN] = to;
        break;
    }
    case K_RS: {
        int32_t step = width() - 1, origin = sessline_state()[SLS_ORIGIN];
        int32_t to = std::max(std::min(origin + step, n - width()), 0);
        col = std::max(std::min(col + width(), n - 1), 0);
        sessline_state()[SLS_ORIGIN] = to;
        break;
    }
    default:
        if (code > 0 || code == EDIT_BLANK) {
            if (selection(w) && sesslinehooks.replaceselection) {
                ErrorCleanup guard;
                errclean_push(&guard, endreplace, nullptr);
                sesslineglobals.replacing = 1;
                sesslinehooks.replaceselection(w);
                errclean_pop(&guard);
                endreplace(nullptr);
            }
            col = sessline_putchar(col, code);
            editchar.typing = 1;
        } else {
            return col;
        }
    }
    if (sesslinehooks.redraw) sesslinehooks.redraw(w, 1);
    sessline_setcursor(col, offset);
    return col;
}
