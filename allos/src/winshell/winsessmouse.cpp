// The session window's mouse: selection services, the word under a
// double-click and the name the ED key edits.
#include "winshell/winsessmouse.h"

#include "appshell/cells.h"
#include "appshell/kbqueue.h"
#include "format/textsearch.h"
#include "session/editbyname.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "winshell/winsession.h"

namespace {

// The entries before the session window's, for the other windows.
SelWindowServices other;
SelMouseServices othermouse;

bool issession(SelWindow w) { return w && w == static_cast<SelWindow>(sessionwindow) && sesstext(); }

void cellsize(SelWindow w, int32_t* cw, int32_t* ch) {
    if (issession(w)) *cw = aplcell.width, *ch = aplcell.height;
    else if (other.cellsize) other.cellsize(w, cw, ch);
}

void cell2pos(SelWindow w, int32_t col, int32_t row, int32_t* tcol, int32_t* trow) {
    if (issession(w)) sesscell2pos(col, row, tcol, trow);
    else if (other.cell2pos) other.cell2pos(w, col, row, tcol, trow);
    else *tcol = col, *trow = row;
}

void pos2cell(SelWindow w, int32_t tcol, int32_t trow, int32_t* col, int32_t* row) {
    if (issession(w)) sesspos2cell(tcol, trow, col, row);
    else if (other.pos2cell) other.pos2cell(w, tcol, trow, col, row);
    else *col = tcol, *row = trow;
}

int32_t linecount(SelWindow w) {
    if (issession(w)) return int32_t(sesscount());
    return other.linecount ? other.linecount(w) : 0;
}

// A release puts the session's cursor on the text position under it.
void movecursor(SelWindow w, int32_t trow, int32_t tcol) {
    if (!issession(w)) {
        if (othermouse.movecursor) othermouse.movecursor(w, trow, tcol);
        return;
    }
    int32_t col, row;
    sesspos2cell(tcol, trow, &col, &row);
    sessgotocell(row, col);
}

// A drop's command runs as the key it is, when the session reads its keys.
void docommand(SelWindow w, int32_t cmd) {
    if (issession(w)) pushkey(cmd);
    else if (othermouse.docommand) othermouse.docommand(w, cmd);
}

// The drag's caret goes back to the session's own shape and place.
void caretrecreate(SelWindow w) {
    if (!issession(w)) {
        if (othermouse.caretrecreate) othermouse.caretrecreate(w);
        return;
    }
    HWND h = static_cast<HWND>(w);
    if (GetFocus() != h) return;
    CreateCaret(h, nullptr, 2, aplcell.height);
    if (sesssvc.showcursor) sesssvc.showcursor();
}

// The name chars around text[col] (with qualified: the dots between them
// too), from *first to *end (exclusive): false when text[col] is none.
bool namebounds(const char32_t* s, int64_t n, int64_t col, bool qualified, int64_t* first, int64_t* end) {
    auto inname = [&](int64_t i) {
        if (i < 0 || i >= n) return false;
        if (isnamechar(s[i])) return true;
        return qualified && s[i] == U'.' && i > 0 && i + 1 < n && isnamechar(s[i - 1]) && isnamechar(s[i + 1]);
    };
    if (!inname(col)) return false;
    *first = col, *end = col + 1;
    while (inname(*first - 1)) --*first;
    while (inname(*end)) ++*end;
    return true;
}

// The ED key: an editor on the name under the cursor, qualified or not.
void editnameat(const char32_t* text, int64_t n, int64_t col) {
    int64_t first, end;
    if (namebounds(text, n, col, true, &first, &end) ||
        (col > 0 && namebounds(text, n, col - 1, true, &first, &end)))
        editbyname(nullptr, -1, 0, 0, false, text + first, UW(end - first));
}

}  // namespace

void winsessmouse_install() {
    if (selsvc.cellsize != cellsize) {
        other = selsvc;
        selsvc.cellsize = cellsize;
        selsvc.cell2pos = cell2pos;
        selsvc.pos2cell = pos2cell;
        selsvc.linecount = linecount;
    }
    if (selmousesvc.movecursor != movecursor) {
        othermouse = selmousesvc;
        selmousesvc.movecursor = movecursor;
        selmousesvc.docommand = docommand;
        selmousesvc.caretrecreate = caretrecreate;
    }
    sesskeysvc.editname = editnameat;
}

bool sessselectword(HWND w, int32_t row, int32_t col) {
    SessionText* t = sesstext();
    if (!t || row < 0 || col < 0) return false;
    int32_t tcol, trow;
    sesscell2pos(col, row, &tcol, &trow);
    if (trow < 0 || tcol < 0) return false;
    int64_t n = 0;
    const char32_t* s = sessshowntext(t->count - 1 - trow, &n);
    if (!s || tcol >= n || s[tcol] == U' ') return false;
    int64_t first = tcol, end = tcol + 1;
    namebounds(s, n, tcol, false, &first, &end);
    selset(w, trow, int32_t(first), trow, int32_t(end), 0, true);
    return true;
}
