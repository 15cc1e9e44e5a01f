// The session window's keyboard commands.
//
// Texts are worked on in native buffers of this file, never through
// pointers into the session's spaces: every store of a text may allocate,
// and an allocation in the log space may trim and move lines.  The buffers
// are kept between commands, so an error that jumps over one leaks nothing.
#include "session/sesskeys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "editor/editchar.h"
#include "format/textsearch.h"
#include "memory/pocket.h"
#include "session/selrec.h"
#include "session/sessstart.h"
#include "session/sessview.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"

SessKeyServices sesskeysvc{};
bool sessinsert = true;

namespace {

struct TextBuf {
    char32_t* p;
    int64_t n, cap;
};
TextBuf work;   // the text being edited
TextBuf tail;   // the tail of a line carried over a join or a paste
TextBuf selected;   // a selected line handed to Enter

void reserve(TextBuf& b, int64_t n) {
    if (n <= b.cap) return;
    int64_t cap = std::max(n, 2 * b.cap + 256);
    auto* p = static_cast<char32_t*>(std::realloc(b.p, size_t(cap) * sizeof(char32_t)));
    if (!p) APLERR(ERR_WSFULL);
    b.p = p;
    b.cap = cap;
}

void assign(TextBuf& b, const char32_t* s, int64_t n) {
    reserve(b, n);
    if (n > 0) std::memmove(b.p, s, size_t(n) * sizeof(char32_t));
    b.n = n;
}

// Remove characters from to to of b (clipped to its text).
void erase(TextBuf& b, int64_t from, int64_t to) {
    to = std::min(to, b.n);
    if (from >= to) return;
    std::memmove(b.p + from, b.p + to, size_t(b.n - to) * sizeof(char32_t));
    b.n -= to - from;
}

// Insert n characters at pos, the text padded with blanks up to pos.
void insert(TextBuf& b, int64_t pos, const char32_t* s, int64_t n) {
    int64_t at = std::max(pos, b.n);
    reserve(b, at + n);
    std::fill(b.p + b.n, b.p + at, U' ');
    b.n = at;
    if (n <= 0) return;
    std::memmove(b.p + pos + n, b.p + pos, size_t(b.n - pos) * sizeof(char32_t));
    std::memcpy(b.p + pos, s, size_t(n) * sizeof(char32_t));
    b.n += n;
}

SessionText& st() { return *sesstext(); }
int64_t rows() { return std::max<int64_t>(sessrows, 1); }
int64_t rowof(int64_t index) { return st().count - 1 - index; }
int64_t indexof(int64_t row) { return st().count - 1 - row; }
SelWindow window() { return reinterpret_cast<SelWindow>(st().window); }

void beep() {
    if (sesskeysvc.beep) sesskeysvc.beep();
}
void invalidate() {
    st().dirty = 1;
    if (sesssvc.invalidate) sesssvc.invalidate();
}
void showcursor() {
    if (sesssvc.showcursor) sesssvc.showcursor();
}
void raisemod(int64_t level) { st().modlevel = std::max<W>(st().modlevel, level); }
void endedit() {
    if (sesseditactive) sessendedit();
}
bool isblank(const char32_t* s, int64_t n) { return std::all_of(s, s + n, [](char32_t c) { return c == U' '; }); }

// The cursor's text position, and placing it on the cursor line.
int64_t cursorpos() {
    if (sesseditactive) return sesseditstate()[LE_CURSOR];
    const int32_t* s = sesslinestate(st().current);
    return st().column + (s ? s[LE_OFFSET] : 0);
}
void setcursorpos(int64_t pos) {
    if (sesseditactive) {
        sesseditstate()[LE_CURSOR] = int32_t(pos);
        return;
    }
    const int32_t* s = sesslinestate(st().current);
    st().column = pos - (s ? s[LE_OFFSET] : 0);
}

// The cursor to text position pos of line index, ending an edit when the line changes.
void moveto(int64_t index, int64_t pos) {
    if (index != st().current) endedit();
    st().current = index;
    setcursorpos(pos);
    st().dirty = 1;
}

// Begin an edit on the cursor line and take its text into work: the cursor.
int64_t loadedit() {
    sessbeginedit();
    int64_t n;
    const char32_t* b = sesseditbuf(&n);
    assign(work, b, n);
    return sesseditstate()[LE_CURSOR];
}
// Store work as the edited text (changed) with the cursor at pos.
void storeedit(int64_t pos) {
    sesseditset(work.p, work.n);
    sesseditstate()[LE_CURSOR] = int32_t(pos);
}
// Edit line index with its text in work and the cursor at pos.
void editline(int64_t index, int64_t pos) {
    moveto(index, pos);
    loadedit();
    sesseditstate()[LE_CURSOR] = int32_t(pos);
}

// Type n characters into work at *pos as keys do, in insert or overtype
// mode (overtyping composes as the editor's does); a character that would take the line past its limit is refused with
// a beep, and so are those after it.
void typeinto(const char32_t* s, int64_t n, int64_t* pos) {
    for (int64_t i = 0; i < n; i++) {
        bool grows = sessinsert || *pos >= work.n;
        if (*pos >= SESS_LINEMAX || (grows && std::max(work.n, *pos) >= SESS_LINEMAX)) return beep();
        if (grows) insert(work, *pos, s + i, 1);
        else work.p[*pos] = jedit_overchar(work.p[*pos], s[i]);
        ++*pos;
    }
}

// ---- the line editor on the edit buffer (a stand-in for the development
// windows' own, which comes with them) ---------------------------------------------------

bool wordchar(char32_t c) { return c != U' '; }

int64_t wordleft(const char32_t* s, int64_t n, int64_t pos) {
    pos = std::min(pos, n);
    while (pos > 0 && !wordchar(s[pos - 1])) pos--;
    while (pos > 0 && wordchar(s[pos - 1])) pos--;
    return pos;
}
int64_t wordright(const char32_t* s, int64_t n, int64_t pos) {
    while (pos < n && wordchar(s[pos])) pos++;
    while (pos < n && !wordchar(s[pos])) pos++;
    return pos;
}
// The first non-blank, or the prompt column on a blank line.
int64_t linestart(const char32_t* s, int64_t n) {
    int64_t i = 0;
    while (i < n && s[i] == U' ') i++;
    return i < n ? i : sesspromptcol();
}

// Where a cursor movement key takes the cursor on text s, or -1 for another key.
int64_t movekey(int32_t code, const char32_t* s, int64_t n, int64_t pos) {
    switch (code) {
    case KEY_LC: return std::max<int64_t>(pos - 1, 0);
    case KEY_RC: return std::min<int64_t>(pos + 1, SESS_LINEMAX);
    case KEY_LW: return wordleft(s, n, pos);
    case KEY_RW: return wordright(s, n, pos);
    case KEY_LL: return linestart(s, n);
    case KEY_RL: return n;
    default: return -1;
    }
}

// A line-editing key on the edit buffer (an edit is active): the new cursor.
int64_t linekey(int32_t code) {
    int64_t pos = loadedit();
    if (int64_t to = movekey(code, work.p, work.n, pos); to >= 0) {
        sesseditstate()[LE_CURSOR] = int32_t(to);
        return to;
    }
    switch (code) {
    case KEY_IN: sessinsert = !sessinsert; return pos;
    case KEY_DI:
        if (pos >= work.n) return pos;
        erase(work, pos, pos + 1);
        break;
    case KEY_DB:
        if (pos == 0) return pos;
        if (--pos < work.n) erase(work, pos, pos + 1);
        break;
    default: {
        if (code < 0) return pos;
        char32_t c = char32_t(code);
        typeinto(&c, 1, &pos);
    }
    }
    storeedit(pos);
    return pos;
}

// ---- moving the cursor and the view ------------------------------------------------

// To the newest line at the prompt column.
void home() {
    endedit();
    if (st().origin > 0) sesssetorigin(std::min<int64_t>(st().count - rows(), 0));
    st().current = 0;
    st().column = sesspromptcol();
    st().dirty = 1;
}

// A move of the cursor to another line (or the view), keys UC DC US DS UL
// DL and HO; with keepsel the session window's selection stays.
void linemove(int32_t code, bool keepsel) {
    endedit();
    if (!keepsel) seldeselect(window(), true, false);
    SessionText& t = st();
    int64_t h = rows();
    switch (code) {
    case KEY_UC: t.current = std::min<int64_t>(t.current + 1, t.count - 1); break;
    case KEY_DC: t.current = std::max<int64_t>(t.current - 1, 0); break;
    case KEY_US:
        sesssetorigin(h + t.origin - 2);
        st().current = std::min<int64_t>(st().current + h - 2, st().count - 1);
        break;
    case KEY_DS:
        if (t.origin > 0) sesssetorigin(t.origin - h + 2);
        st().current = std::max<int64_t>(st().current - h + 2, 0);
        break;
    case KEY_UL:
        t.current = t.count - 1;
        t.column = 0;
        invalidate();
        break;
    case KEY_HO: home(); break;
    case KEY_DL: {
        home();
        loadedit();
        int64_t pos = work.n ? work.n : sesspromptcol();
        sesseditstate()[LE_CURSOR] = int32_t(pos);
        break;
    }
    }
    st().dirty = 1;
}

// The plain move of a selecting key.
int32_t plainof(int32_t code) {
    switch (code) {
    case KEY_SLC: return KEY_LC;
    case KEY_SRC: return KEY_RC;
    case KEY_SLW: return KEY_LW;
    case KEY_SRW: return KEY_RW;
    case KEY_SLL: return KEY_LL;
    case KEY_SRL: return KEY_RL;
    case KEY_SUC: return KEY_UC;
    case KEY_SDC: return KEY_DC;
    case KEY_SUL: return KEY_UL;
    case KEY_SDL: return KEY_DL;
    case KEY_SUS: return KEY_US;
    case KEY_SDS: return KEY_DS;
    default: return 0;
    }
}

// A selecting key: its move, then the selection extended from its anchor
// (the cursor, when nothing was selected) to the new cursor.  Selecting
// leaves no line edited that was not.
void selectmove(int32_t plain) {
    SelWindow w = window();
    if (!selget(w)) {
        int64_t row = rowof(st().current), pos = cursorpos();
        selset(w, int32_t(row), int32_t(pos), int32_t(row), int32_t(pos), 0, false);
    }
    bool editing = sesseditactive;
    int64_t n;
    const char32_t* s = sessshowntext(st().current, &n);
    if (int64_t to = movekey(plain, s, n, cursorpos()); to >= 0) setcursorpos(to);
    else linemove(plain, true);
    if (!editing) endedit();
    int32_t cw, ch;
    selcellsize(w, &cw, &ch);
    int64_t row = rows() + st().origin - st().current - 1;
    int64_t col = cursorpos() - sessrowcol(row);
    selextend(w, int32_t(col * cw), int32_t(row * ch), true);
}

// ---- deleting ----------------------------------------------------------------------

// Delete log line index; the first-line-of-session mark passes to the next newer line.
void dropline(int64_t index) {
    const SessionLine* l = sessline(index);
    if (l && (l->flags & SLF_FIRST) && index > 0) sessline(index - 1)->flags |= SLF_FIRST;
    sessdelline(index);
}

bool editedline(int64_t index) {
    const SessionLine* l = sessline(index);
    return l && (l->flags & (SLF_EDITED | SLF_INSERTED));
}

// Cut characters from to to out of the logged text of line index.
void cutlogged(int64_t index, int64_t from, int64_t to) {
    int64_t n;
    const char32_t* s = sesslinechars(sessline(index), &n);
    if (from >= std::min(to, n)) return;
    assign(work, s, n);
    erase(work, from, to);
    sesssetline(index, work.p, work.n);
}

// Keep the cursor and the origin in the log after lines went.
void afterdelete() {
    SessionText& t = st();
    t.current = std::clamp<W>(t.current, 0, std::max<W>(t.count - 1, 0));
    if (t.origin > t.count - rows()) t.origin = t.count - rows();
    t.dirty = 1;
}

void deleteselection(const SelectionRecord& r) {
    for (int64_t row = r.startrow; row <= r.endrow; row++)
        if (editedline(indexof(row))) return;
    moveto(indexof(r.startrow), r.startcol);
    if (r.block || r.startrow == r.endrow) {
        for (int64_t row = r.startrow; row <= r.endrow; row++) cutlogged(indexof(row), r.startcol, r.endcol);
    } else {
        // The last line first: the lines older than a deleted line move down
        // an index, the newer keep theirs.
        int64_t last = indexof(r.endrow);
        cutlogged(last, 0, r.endcol);
        for (int64_t k = r.endrow - r.startrow - 1; k > 0; k--) dropline(last + 1);
        if (r.startcol == 0) dropline(last + 1);
        else cutlogged(last + 1, r.startcol, INT64_MAX);
    }
    st().current = indexof(std::min<int64_t>(r.startrow, st().count - 1));
    setcursorpos(r.startcol);
    afterdelete();
    seldeselect(window(), true, false);
    raisemod(1);
}

bool deletionrunning;

// TC and ED wait while a workspace is loaded or saved, and under the frames
// that do not take them.
bool traceblocked() {
    if (sesskeysvc.filebusy && sesskeysvc.filebusy()) return true;
    W* f = sitop();
    return f && (ptag(f) == SESS_NOTRACEFRAME1 || ptag(f) == SESS_NOTRACEFRAME2);
}

// A copy of the session window's selection with its rows kept in the log:
// false when there is none.
bool selection(SelectionRecord* r) {
    const SelectionRecord* s = selget(window());
    if (!s) return false;
    *r = *s;
    r->endrow = std::min<int32_t>(r->endrow, int32_t(st().count - 1));
    return r->startrow <= r->endrow;
}

}   // namespace

void sesscell2pos(int32_t col, int32_t row, int32_t* tcol, int32_t* trow) {
    selsessionpos(col, row, int32_t(st().count), int32_t(rows()), int32_t(st().origin),
                  int32_t(sessrowcol(row)), tcol, trow);
    *trow = std::min<int32_t>(*trow, int32_t(st().count - 1));
}

void sesspos2cell(int32_t tcol, int32_t trow, int32_t* col, int32_t* row) {
    *row = int32_t(trow - st().count + rows() + st().origin);
    *col = int32_t(tcol - sessrowcol(*row));
}

int64_t sessselrow() {
    const SelectionRecord* s = selget(window());
    return s ? s->startrow : -1;
}

bool sessselline(int64_t i, const char32_t** text, int64_t* n) {
    SelectionRecord r;
    if (!selection(&r) || i < 0 || r.startrow + i > r.endrow) return false;
    const int64_t row = r.startrow + i;
    int64_t len;
    const char32_t* t = sessshowntext(indexof(row), &len);
    // A block and a one-row stream take their columns of every row; a
    // longer stream its first row from the start column and its last row
    // up to the end column.
    const bool columns = r.block || r.startrow == r.endrow;
    const int64_t from = std::min<int64_t>(columns || row == r.startrow ? r.startcol : 0, len);
    const int64_t to = columns || row == r.endrow ? std::min<int64_t>(r.endcol, len) : len;
    assign(selected, t + from, std::max<int64_t>(to - from, 0));
    *text = selected.p;
    *n = selected.n;
    return true;
}

void sessselclear() { seldeselect(window(), true, false); }

void sessselrowdeleted(int64_t row) {
    if (SelectionRecord* s = selget(window())) {
        seladjust(s, int32_t(row));
        invalidate();
    }
}

bool sessconfirmlogmodify() {
    return aplmessagebox(reinterpret_cast<void*>(st().window),
                         u"This will permanently modify the session log\nAre you sure you want to do this?",
                         u"Modify Session Log", SESS_CONFIRMSTYLE, SESS_NO) == SESS_YES;
}

void sessdelete() {
    const char16_t* confirm = get_setting(u"CONFIRM_SESSION_DELETE", SET_USUAL);
    if (confirm && confirm[0] == u'1' && !confirm[1] && !sessconfirmlogmodify()) return;
    endedit();
    if (SelectionRecord r; selection(&r)) {
        deleteselection(r);
    } else {
        int64_t i = st().current;
        if (i == 0 || st().count <= 1 || editedline(i)) return;
        dropline(i);
        st().current = i - 1;
        afterdelete();
        raisemod(1);
    }
    invalidate();
}

int64_t sessdelselection() {
    SelectionRecord r;
    if (deletionrunning || !selection(&r)) return -1;
    deletionrunning = true;
    const int64_t first = indexof(r.startrow);
    moveto(first, r.startcol);
    if (r.block || r.startrow == r.endrow) {
        for (int64_t row = r.startrow; row <= r.endrow; row++) {
            editline(indexof(row), r.startcol);
            erase(work, r.startcol, r.endcol);
            storeedit(r.startcol);
        }
    } else {
        editline(first, r.startcol);
        work.n = std::min<int64_t>(work.n, r.startcol);
        storeedit(r.startcol);
        for (int64_t row = r.startrow + 1; row < r.endrow; row++) {
            editline(indexof(row), 0);
            work.n = 0;
            storeedit(0);
        }
        // The last line's rest joins the first line's head, whole, unless
        // the joined line would pass the line limit: then it stays.
        editline(indexof(r.endrow), 0);
        erase(work, 0, r.endcol);
        bool join = r.startcol + work.n <= SESS_LINEMAX;
        if (join) {
            assign(tail, work.p, work.n);
            work.n = 0;
        } else {
            beep();
        }
        storeedit(0);
        if (join) {
            editline(first, r.startcol);
            insert(work, r.startcol, tail.p, tail.n);
            storeedit(r.startcol);
        }
    }
    moveto(first, r.startcol);
    seldeselect(window(), true, false);
    invalidate();
    deletionrunning = false;
    return r.startcol;
}

namespace {

// A drag's lines are pasted once: let go after the paste, done or refused.
void letgo(bool dragged) {
    if (dragged && sesskeysvc.dragdone) sesskeysvc.dragdone();
}

// The lines to paste, a drag's before the clipboard's: *dragged tells that
// the drag's were taken (and must be let go).
bool fetch(int sources, SessPasteLines* d, bool* dragged) {
    *d = {};
    *dragged = sesskeysvc.dragdata && sesskeysvc.dragdata(d);
    if (*dragged && d->count > 0) return true;
    letgo(*dragged);
    *dragged = false;
    *d = {};
    return sesskeysvc.clipdata && sesskeysvc.clipdata(sources, d) && d->count > 0;
}

// A new inserted line just newer than the cursor line, with the cursor on it.
void insertbelow() {
    endedit();
    int64_t c = st().current;
    sessaddline(sesstext(), c - 1, 0);
    sessline(c)->flags |= SLF_INSERTED;
    st().current = c;
    st().column = 0;
    raisemod(2);
}

void pastestream(const SessPasteLines& d) {
    int64_t pos = loadedit();
    const int64_t last = d.count - 1;
    if (d.count == 1) {
        typeinto(d.text[0], d.length[0], &pos);
        storeedit(pos);
        return;
    }
    // The cursor line's tail goes behind the last pasted line, whole; a
    // paste that would make a line longer than the limit is refused.
    int64_t tailn = std::max<int64_t>(work.n - pos, 0);
    bool fits = pos + d.length[0] <= SESS_LINEMAX && d.length[last] + tailn <= SESS_LINEMAX;
    for (int64_t i = 1; i < last; i++) fits = fits && d.length[i] <= SESS_LINEMAX;
    if (!fits) return beep();
    if (tailn) assign(tail, work.p + pos, tailn);
    else tail.n = 0;
    work.n = std::min(work.n, pos);
    typeinto(d.text[0], d.length[0], &pos);
    storeedit(pos);
    for (int64_t i = 1; i <= last; i++) {
        insertbelow();
        loadedit();
        assign(work, d.text[i], d.length[i]);
        storeedit(work.n);
    }
    if (st().current == 0) {
        // An input line stays at the bottom.
        endedit();
        sessaddline(sesstext(), -1, 0);
        sessline(0)->flags |= SLF_INSERTED;
        st().current = 1;
    }
    pos = loadedit();
    insert(work, pos, tail.p, tail.n);
    storeedit(pos + tail.n);
}

void pasteblock(const SessPasteLines& d) {
    const int64_t col = loadedit();
    int64_t pos = col;
    typeinto(d.text[0], d.length[0], &pos);
    storeedit(pos);
    for (int64_t i = 1; i < d.count; i++) {
        endedit();
        if (st().current == 0) insertbelow();
        else st().current--;
        setcursorpos(col);
        loadedit();
        pos = col;
        typeinto(d.text[i], d.length[i], &pos);
        storeedit(pos);
    }
}

void pastelines(const SessPasteLines& d) {
    if (d.block) pasteblock(d);
    else pastestream(d);
    invalidate();
}

}   // namespace

void sesspaste(bool deletefirst, int64_t* counter, int sources) {
    SessPasteLines d;
    bool dragged;
    if (counter) *counter = 0;
    if (!fetch(sources, &d, &dragged)) return invalidate();
    if (deletefirst) sessdelselection();
    else seldeselect(window(), true, false);
    if (counter) *counter = d.count;
    pastelines(d);
    letgo(dragged);
}

void sessmovepaste() {
    loadedit();
    const int64_t startrow = rowof(st().current), startpos = cursorpos();
    SessPasteLines d;
    bool dragged;
    if (!fetch(SESS_ANYTEXT, &d, &dragged)) return invalidate();
    seldeselect(window(), true, false);
    pastelines(d);
    letgo(dragged);
    showcursor();
    selset(window(), int32_t(startrow), int32_t(startpos), int32_t(rowof(st().current)), int32_t(cursorpos()),
           d.block, true);
}

void sessqueuedrop(int32_t code) { letgo(!pushkey(code)); }

void sessflushinput() {
    bool dropkey = false;
    for (int32_t i = 0; i < kbqueue.count; i++)
        dropkey = dropkey || kbqueue.entry[i].code == KEY_DD || kbqueue.entry[i].code == KEY_MV;
    flushinput();
    letgo(dropkey);
}

namespace {

// The find dialog's search text compiled for the session's search, or false.
alignas(8) unsigned char searchctx[1 << 16];
// A regular expression that begins with ∧ matches only at the start of a line.
bool anchored;
bool compilesearch() {
    int64_t n = 0;
    const char32_t* text = sesskeysvc.searchtext ? sesskeysvc.searchtext(&n) : nullptr;
    const int o = sesskeysvc.searchoptions ? sesskeysvc.searchoptions() : 0;
    anchored = text && n > 0 && (o & SESS_FIND_REGEX) && text[0] == U'\u2227';
    if (anchored) text++, n--;
    return text && n > 0 &&
           textsearch_compile(text, searchctx, searchctx + sizeof searchctx, size_t(n), o & SESS_FIND_CASELESS,
                              o & SESS_FIND_REGEX, o & SESS_FIND_WORD) == 0;
}

// The match nearest text position col of line index in direction (-1 newer
// lines and matches after col, 1 older lines and matches before it): its
// line, start and length in *at, *start, *length, or false.
bool findfrom(int64_t index, int64_t col, int direction, int64_t* at, int64_t* start, int64_t* length) {
    for (int64_t i = index; i >= 0 && i < st().count; i += direction, col = direction < 0 ? -1 : INT64_MAX) {
        int64_t n;
        const char32_t* s = sessshowntext(i, &n);
        if (!s) continue;
        int64_t from = direction < 0 ? std::min(col + 1, n) : 0;
        int64_t to = direction < 0 ? n : std::min(col, n);
        if (from >= to || (anchored && from > 0)) continue;
        size_t len = 0;
        if (anchored) from = 0, to = n;
        const char32_t* m = textsearch(searchctx, s + from, size_t(to - from), &len, anchored || direction < 0, s,
                                       size_t(n));
        if (!m || (anchored && m != s)) continue;
        *at = i, *start = m - s, *length = int64_t(len);
        return true;
    }
    return false;
}

// Replace the match at the cursor of the cursor line: 0, or 1 when there is
// none or the line would pass its limit.
int replaceatcursor() {
    int64_t rn = 0;
    const char32_t* rep = sesskeysvc.replacetext ? sesskeysvc.replacetext(&rn) : nullptr;
    if (!rep) return 1;
    assign(tail, rep, rn);   // before the edit begins: it may move what rep points into
    int64_t pos = loadedit();
    if (pos < 0 || pos >= work.n) return 1;
    size_t len = 0;
    const char32_t* m = textsearch(searchctx, work.p + pos, size_t(work.n - pos), &len, true, work.p, size_t(work.n));
    if (m != work.p + pos) return 1;
    if (work.n - int64_t(len) + rn > SESS_LINEMAX) {
        beep();
        return 1;
    }
    erase(work, pos, pos + int64_t(len));
    insert(work, pos, tail.p, tail.n);
    storeedit(pos);
    raisemod(2);
    return 0;
}

}   // namespace

int sesssearch(int direction, bool quiet) {
    endedit();
    if (!compilesearch()) return 0;
    int64_t at, start, length;
    if (!findfrom(st().current, cursorpos(), direction, &at, &start, &length)) {
        if (!quiet && sesskeysvc.message) sesskeysvc.message(direction < 0 ? U" No Match " : U" No Match");
        return 0;
    }
    moveto(at, start);
    seldeselect(window(), true, false);
    selset(window(), int32_t(rowof(at)), int32_t(start), int32_t(rowof(at)), int32_t(start + length), 0, true);
    return 1;
}

int sessreplace() {
    if (!compilesearch()) return 1;
    seldeselect(window(), true, false);
    return replaceatcursor();
}

void sessreplaceall() {
    endedit();
    if (!compilesearch()) return;
    seldeselect(window(), true, false);
    const int64_t index = st().current, pos = cursorpos();
    int64_t rn = 0;
    if (sesskeysvc.replacetext) sesskeysvc.replacetext(&rn);
    int64_t at = st().count - 1, col = -1, start, length;
    while (findfrom(at, col, -1, &at, &start, &length)) {
        moveto(at, start);
        if (replaceatcursor()) break;
        if (anchored) {
            if (at == 0) break;
            at--, col = -1;
        } else {
            col = start + rn - 1;
        }
    }
    moveto(index, pos);
    invalidate();
}

int64_t sesscursorpos() { return cursorpos(); }

int sesskey(int32_t code, SessInput* out) {
    if (!sesstext()) return 0;
    deletionrunning = false;
    showcursor();
    int result = 0;
    switch (code) {
    case KEY_ER: result = sessenter(out); break;
    case KEY_TC:
    case KEY_ED: {
        if (traceblocked()) break;
        int64_t n;
        const char32_t* s = sessshowntext(st().current, &n);
        assign(work, s, n);
        int64_t pos = cursorpos();
        endedit();
        if (code == KEY_ED) {
            if (!isblank(work.p, work.n) && sesskeysvc.editname) sesskeysvc.editname(work.p, work.n, pos);
        } else if (st().current == 0 && isblank(work.p, work.n)) {
            if (sesskeysvc.opentrace) sesskeysvc.opentrace();
        } else {
            result = sessenter(out);
        }
        break;
    }
    case KEY_QT:
        endedit();
        sessrestoreline(st().current, 1);
        st().column = sesspromptcol();
        break;
    case KEY_EP:
        if (sesskeysvc.nextwindow) sesskeysvc.nextwindow();
        break;
    case KEY_IS:
        sessundoall();
        home();
        loadedit();
        work.n = 0;
        storeedit(sesspromptcol());
        break;
    case KEY_BK: sesshistpos = sesshistback(); break;
    case KEY_FD:
        sessbeginedit();
        sesshistpos = sesshistgo(sesshistpos - 1, 1);
        break;
    case KEY_NX: sesssearch(-1, false); break;
    case KEY_PV: sesssearch(1, false); break;
    case KEY_RT: sessreplace(); break;
    case KEY_RA: sessreplaceall(); break;
    case KEY_DK: sessdelete(); break;
    case KEY_DH: sessdelselection(); break;
    case KEY_CT:
        if (sesskeysvc.copy && sesskeysvc.copy()) sessdelselection();
        break;
    case KEY_CP:
        if (sesskeysvc.copy) sesskeysvc.copy();
        break;
    case KEY_PT: sesspaste(true, nullptr, SESS_ANYTEXT); break;
    case KEY_PA: sesspaste(true, nullptr, SESS_ANSI); break;
    case KEY_PU: sesspaste(true, nullptr, SESS_UNICODE); break;
    case KEY_MV:
    case KEY_DD: sessmovepaste(); break;
    case KEY_HO:
    case KEY_UC:
    case KEY_DC:
    case KEY_US:
    case KEY_DS:
    case KEY_UL:
    case KEY_DL: linemove(code, false); break;
    case KEY_OF:
        if (sesskeysvc.openfile) sesskeysvc.openfile();
        break;
    case KEY_MA:
        if (sesskeysvc.pauseall) sesskeysvc.pauseall();
        break;
    case KEY_LN:
    case KEY_SI: break;
    default:
        if (int32_t plain = plainof(code)) {
            selectmove(plain);
            break;
        }
        if (linekey(code) < st().leftcol) {
            st().leftcol = 0;
            sesseditstate()[LE_OFFSET] = 0;
            invalidate();
        }
    }
    if (sesstext() && !sesseditactive) showcursor();
    return result;
}
