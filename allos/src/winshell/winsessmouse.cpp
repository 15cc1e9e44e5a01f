// The session window's mouse: selection services (which also map the
// editors' and tracers' cells to their text and run the drops there), the
// word under a double-click and the name the ED key edits.
#include "winshell/winsessmouse.h"

#include <algorithm>

#include "appshell/cells.h"
#include "appshell/devwin.h"
#include "editor/editgeom.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "format/textsearch.h"
#include "session/editbyname.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "winshell/windevform.h"
#include "winshell/winsession.h"

namespace {

bool issession(SelWindow w) { return w && w == static_cast<SelWindow>(sessionwindow) && sesstext(); }

// Editors and tracers select in their own lines and columns.
void cellsize(SelWindow w, int32_t* cw, int32_t* ch) {
    if (issession(w)) {
        *cw = aplcell.width, *ch = aplcell.height;
    } else if (jwm_sellinecount(jwm_handleword(w)) >= 0) {
        SIZE c = devcell();
        *cw = c.cx, *ch = c.cy;
    }
}

void cell2pos(SelWindow w, int32_t col, int32_t row, int32_t* tcol, int32_t* trow) {
    if (issession(w)) sesscell2pos(col, row, tcol, trow);
    else if (!jwm_selcell2pos(jwm_handleword(w), col, row, tcol, trow)) *tcol = col, *trow = row;
}

void pos2cell(SelWindow w, int32_t tcol, int32_t trow, int32_t* col, int32_t* row) {
    if (issession(w)) sesspos2cell(tcol, trow, col, row);
    else if (!jwm_selpos2cell(jwm_handleword(w), tcol, trow, col, row)) *col = tcol, *row = trow;
}

int32_t linecount(SelWindow w) {
    return issession(w) ? int32_t(sesscount()) : int32_t(std::max<W>(jwm_sellinecount(jwm_handleword(w)), 0));
}

// A release puts the window's cursor on the text position under it.
void movecursor(SelWindow w, int32_t trow, int32_t tcol) {
    if (!issession(w)) return jwm_clickline(jwm_handleword(w), trow, tcol);
    int32_t col, row;
    sesspos2cell(tcol, trow, &col, &row);
    sessgotocell(row, col);
}

// The window table's index of an editor's or tracer's window, else -1.
int32_t editorindex(SelWindow w) {
    int32_t i = jwm_indexofwindow(w);
    return i > 0 && jwm_kind(i) != JK_SESSION ? i : -1;
}

// Editors and tracers are the window table's kinds, which the drops ask
// (a tracer takes none, nor an editor whose text may not change).
int32_t kind(SelWindow w) {
    int32_t i = editorindex(w);
    return i < 0 ? selkind_standin(w) : jwm_kind(i);
}

int32_t readonly(SelWindow w) {
    DevWindowInfo i{};
    return editorindex(w) >= 0 && devwinsvc.info(w, &i) && i.readonly;
}

// A drop's command runs as the key it is, when the session reads its keys
// (its paste lets the dragged lines go); in an editor it runs at once, while
// the dragged lines wait in the slot.
void docommand(SelWindow w, int32_t cmd) {
    if (issession(w)) return sessqueuedrop(cmd);
    if (int32_t i = editorindex(w); i >= 0) jwm_sheltered([&] { jwm_docommand(i, cmd); });
}

// The drag's caret goes back to the session's own shape and place.
void caretrecreate(SelWindow w) {
    HWND h = static_cast<HWND>(w);
    if (!issession(w) || GetFocus() != h) return;
    CreateCaret(h, nullptr, 2, aplcell.height);
    if (sesssvc.showcursor) sesssvc.showcursor();
}

bool innamechar(char32_t c) { return isnamechar(c) || c == U'.' || c == U'⎕' || c == U'#'; }

// The name token at text[col] as names are read (⎕-names, # and ##, dotted
// names whole), from *first to *end (exclusive): false when none holds col.
bool nameat(const char32_t* s, int64_t n, int64_t col, int64_t* first, int64_t* end) {
    if (col < 0 || col >= n) return false;
    int64_t from = col;
    while (from > 0 && innamechar(s[from - 1])) from--;
    for (int64_t i = from; i <= col; i++) {
        int64_t k = int64_t(nameextent(s + i, uint64_t(n - i), 0));
        if (k && i + k > col) {
            *first = i, *end = i + k;
            return true;
        }
    }
    return false;
}

// The ED key: an editor on the name under the cursor, or the one just before it.
void editnameat(const char32_t* text, int64_t n, int64_t col) {
    int64_t first, end;
    if (nameat(text, n, col, &first, &end) || nameat(text, n, col - 1, &first, &end))
        editbyname(nullptr, -1, 0, 0, false, text + first, UW(end - first));
}

}  // namespace

void winsessmouse_install() {
    selsvc.cellsize = cellsize;
    selsvc.cell2pos = cell2pos;
    selsvc.pos2cell = pos2cell;
    selsvc.linecount = linecount;
    selmousesvc.kind = kind;
    selmousesvc.readonly = readonly;
    selmousesvc.movecursor = movecursor;
    selmousesvc.docommand = docommand;
    selmousesvc.caretrecreate = caretrecreate;
    sesskeysvc.editname = editnameat;
}

bool sessselectword(HWND w, int32_t row, int32_t col) {
    SessionText* t = sesstext();
    if (!t || row < 0 || col < 0) return false;
    int32_t tcol, trow;
    sesscell2pos(col, row, &tcol, &trow);
    if (trow < 0 || tcol < 0) return false;
    int64_t n = 0, first, len;
    const int64_t index = t->count - 1 - trow;
    const char32_t* s = sessshowntext(index, &n);
    if (!s || tcol >= n || s[tcol] == U' ' || !sesstokenat(index, tcol, &first, &len)) return false;
    selset(w, trow, int32_t(first), trow, int32_t(first + len), 0, true);
    return true;
}
