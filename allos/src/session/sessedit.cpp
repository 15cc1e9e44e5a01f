// Edited session lines, Enter with its queue of pending input lines, the
// input limit, and the input history.
#include <cstring>

#include "editor/jwm.h"
#include "exec/aplio.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/sesstext.h"
#include "state/aplerror.h"

int32_t sesseditactive;
int64_t sesshistpos;

namespace {

// The edit buffer and edit state of the line being edited (counted references).
W editbuf, editstate;
SessInput taken;
LineRecord takenrec;

inline EditedLine* E(W v) { return reinterpret_cast<EditedLine*>(v); }
inline HistoryEntry* H(W v) { return reinterpret_cast<HistoryEntry*>(v); }
using ::A;
inline W A(const void* p) { return reinterpret_cast<W>(p); }
inline char32_t* chars32(W v) { return static_cast<char32_t*>(pdata(P(v))); }
inline int64_t length(W v) { return isref(v) ? W(pshape(P(v))[0]) : 0; }
inline int32_t* items32(W v) { return static_cast<int32_t*>(pdata(P(v))); }

// The edit's flag: while an edit is active its line holds the caret.
void setediting(int32_t on) {
    sesseditactive = on;
    jwm.caretinput = on;
    sessquickset();
}

void releaseslots() {
    smrelease(editbuf);
    smrelease(editstate);
    editbuf = editstate = 0;
    setediting(0);
}

bool hasnonblank(W t) {
    const char32_t* d = isref(t) ? chars32(t) : nullptr;
    for (int64_t i = 0, n = length(t); i < n; i++)
        if (d[i] != U' ') return true;
    return false;
}

// Append record e to the pending queue (the queue holds it once more).
void enqueue(EditedLine* e) {
    pcount(P(A(e)))++;
    W* at = &sesstext()->pending;
    while (isref(*at)) at = &E(*at)->queue;
    *at = A(e);
}

// The history's working entry, made when there is none.
HistoryEntry* working() {
    SessionText* st = sesstext();
    if (!isref(st->history)) st->history = A(smrecord(SM_HISTSPACE, 6, KW_HISTENTRY, 1));
    return H(st->history);
}

void sethisttext(HistoryEntry* h, const char32_t* text, int64_t n) {
    W t = A(smtext(SM_HISTSPACE, text, n < SESS_LINEMAX ? n : SESS_LINEMAX));
    smrelease(h->chars);
    h->chars = t;
}

void invalidaterow(int64_t index) {
    SessionText* st = sesstext();
    if (sesssvc.repaintrow) sesssvc.repaintrow(sessrows + st->origin - index - 1);
}

}  // namespace

namespace {
// The edit slots hold counted references that the workspace checks count.
void editholder(FixFn fix) {
    fix(&editbuf);
    fix(&editstate);
}
GcHolder editheld = {editholder, nullptr, false};
}  // namespace

void sesseditreset() {
    gc_addholder(&editheld);
    setediting(0);
    editbuf = editstate = 0;
    sesshistpos = 0;
}

EditedLine* sesseditof(int64_t index) {
    SessionText* st = sesstext();
    for (W e = st ? st->edited : 0; isref(e); e = E(e)->next)
        if (E(e)->lineindex == index) return E(e);
    return nullptr;
}

char32_t* sesseditbuf(int64_t* n) {
    *n = length(editbuf);
    return isref(editbuf) ? chars32(editbuf) : nullptr;
}

int32_t* sesseditstate() { return isref(editstate) ? items32(editstate) : nullptr; }

EditedLine* sessneweditrec(int64_t index, int64_t n) {
    SessionText* st = sesstext();
    // a full input space stops here, before anything has changed
    W probe = arraywords(ET_WCHAR32, 1, UW(n)) + 19;
    smrelease(A(smrecord(SM_INPUTSPACE, probe, PK_DATA, 0)));
    EditedLine* e = E(A(smrecord(SM_INPUTSPACE, 11, KW_EDITEDLINE, 4)));
    e->state = A(smarray(SM_INPUTSPACE, ET_INT32, LE_ITEMS));
    e->chars = A(smtext(SM_INPUTSPACE, nullptr, n));
    e->lineindex = index;
    int32_t* s = items32(e->state);
    const int32_t initial[LE_ITEMS] = {int32_t(sessrows + st->origin - index - 1), 0, sesscols - 1, 0, 0, 1, 250, 249};
    memcpy(s, initial, sizeof initial);
    if (SessionLine* l = sessline(index)) l->flags |= SLF_EDITED;
    W* at = &st->edited;
    while (isref(*at) && E(*at)->lineindex >= index) at = &E(*at)->next;
    e->next = *at;
    *at = A(e);
    return e;
}

int sessbeginedit() {
    if (sesseditactive) return 1;
    SessionText* st = sesstext();
    SessionLine* l = sessline(st->current);
    if (!l) return 0;
    EditedLine* e = sesseditof(st->current);
    if (!e) {
        int64_t n;
        const char32_t* t = sesslinechars(l, &n);
        e = sessneweditrec(st->current, n);
        if (n) memcpy(chars32(e->chars), t, size_t(n) * sizeof(char32_t));
        l = sessline(st->current);
        if (isref(l->colours)) {
            e->colours = l->colours;
            pcount(P(l->colours))++;
        }
        items32(e->state)[LE_CURSOR] = int32_t(st->column);
    }
    editbuf = e->chars;
    editstate = e->state;
    pcount(P(editbuf))++;
    pcount(P(editstate))++;
    setediting(1);
    int32_t* s = items32(editstate);
    s[LE_CURSOR] = int32_t(st->column + s[LE_OFFSET] - s[LE_LEFT]);
    s[LE_ROW] = int32_t(sessrows + st->origin - st->current - 1);
    s[LE_LEFT] = 0;
    s[LE_RIGHT] = sesscols - 1;
    return 0;
}

void sesseditset(const char32_t* text, int64_t n) {
    if (!sesseditactive) sessbeginedit();
    if (!sesseditactive) return;
    W t = A(smtext(SM_INPUTSPACE, text, n));
    smrelease(editbuf);
    editbuf = t;
    items32(editstate)[LE_UNCHANGED] = 0;
    sesstext()->dirty = 1;
}

void sessendedit() {
    if (!sesseditactive) return;
    SessionText* st = sesstext();
    int32_t* s = items32(editstate);
    st->column = s[LE_CURSOR] + s[LE_LEFT] - s[LE_OFFSET];
    EditedLine* e = sesseditof(st->current);
    if (s[LE_UNCHANGED] || !e) {
        // merely visiting a line leaves no trace
        bool repaint = s[LE_OFFSET] != 0;
        releaseslots();
        sessrestoreline(st->current, repaint);
    } else {
        if (e->chars != editbuf) {
            smrelease(e->chars);
            e->chars = editbuf;
        } else {
            smrelease(editbuf);
        }
        if (e->state != editstate) {
            smrelease(e->state);
            e->state = editstate;
        } else {
            smrelease(editstate);
        }
        editbuf = editstate = 0;
        setediting(0);
    }
    st->dirty = 1;
}

void sessdropedit(int64_t index, int deleteinserted) {
    SessionText* st = sesstext();
    if (sesseditactive && index == st->current) releaseslots();
    for (W* at = &st->edited; isref(*at); at = &E(*at)->next) {
        EditedLine* e = E(*at);
        if (e->lineindex != index) continue;
        *at = e->next;
        e->next = 0;
        smrelease(A(e));
        break;
    }
    SessionLine* l = sessline(index);
    if (!l) return;
    bool inserted = l->flags & SLF_INSERTED;
    l->flags &= uint8_t(~(SLF_EDITED | SLF_INSERTED));
    if (inserted && deleteinserted) sessdelline(index);
}

void sessrestoreline(int64_t index, int repaint) {
    sessdropedit(index, 1);
    if (repaint) invalidaterow(index);
    sesstext()->dirty = 1;
}

void sessundoall() {
    SessionText* st = sesstext();
    if (!st) return;
    if (sesseditactive) releaseslots();
    while (isref(st->edited)) {
        EditedLine* e = E(st->edited);
        st->edited = e->next;
        e->next = 0;
        int64_t index = e->lineindex;
        smrelease(A(e));
        SessionLine* l = sessline(index);
        if (!l) continue;
        bool inserted = l->flags & SLF_INSERTED;
        l->flags &= uint8_t(~(SLF_EDITED | SLF_INSERTED));
        invalidaterow(index);
        if (inserted) sessdelline(index);
    }
}

void sessdropalledits() {
    sessundoall();
    // along the ring once: a line found by index is a walk of its own
    SessionLine* l = sessline(0);
    for (int64_t i = 0, n = sesscount(); i < n; i++, l = reinterpret_cast<SessionLine*>(l->next))
        l->flags &= uint8_t(~(SLF_EDITED | SLF_INSERTED));
}

// ---- Enter ---------------------------------------------------------------------------

int sessenter(SessInput* out) {
    SessionText* st = sesstext();
    sessendedit();
    if (!isref(st->pending)) {
        const char32_t* t;
        int64_t n;
        // every line of a selection is run, in order
        if (sesssvc.selline && sesssvc.selline(0, &t, &n) && n) {
            for (int64_t i = 0; sesssvc.selline(i, &t, &n); i++) {
                W rec = A(smrecord(SM_INPUTSPACE, 11, KW_EDITEDLINE, 4));
                E(rec)->chars = A(smtext(SM_INPUTSPACE, t, n));
                E(rec)->lineindex = -1;
                enqueue(E(rec));
                smrelease(rec);
            }
        } else {
            for (W e = st->edited; isref(e); e = E(e)->next)
                if (!items32(E(e)->state)[LE_UNCHANGED] && hasnonblank(E(e)->chars)) enqueue(E(e));
        }
        if (!isref(st->pending)) {
            sessbeginedit();
            items32(editstate)[LE_UNCHANGED] = 0;
            sessendedit();
            if (EditedLine* e = sesseditof(st->current)) enqueue(e);
        }
    }
    if (sesssvc.selclear) sesssvc.selclear();
    sessundoall();
    return sesstakeline(out);
}

int sesstakeline(SessInput* out) {
    SessionText* st = sesstext();
    if (!st) return 0;
    if (!out) {
        smrelease(st->pending);
        st->pending = 0;
        return 0;
    }
    if (!isref(st->pending)) return 0;
    EditedLine* e = E(st->pending);
    int64_t n = length(e->chars);
    out->toolong = n > SESS_LINEMAX;
    out->length = n < SESS_LINEMAX ? n : SESS_LINEMAX;
    if (isref(e->chars)) {
        sesshistadd(chars32(e->chars), n);
        memcpy(out->text, chars32(e->chars), size_t(out->length) * sizeof(char32_t));
        // the entered line is shown at the bottom of the log as read
        if (sessshown[2] && st->lines) {
            sesssetline(0, chars32(e->chars), n);
            sessline(0)->flags |= SLF_WRITTEN;
        }
    }
    st->pending = e->queue;
    e->queue = 0;
    smrelease(A(e));
    sessputc(13, 0);
    return 1;
}

void sessready() {
    SessionText* st = sesstext();
    if (!st) return;
    SessionLine* l = sessline(0);
    if (!sesseditactive && st->current == 0 && st->column == 0 && l && !isref(l->chars) &&
        !(l->flags & SLF_WRITTEN)) {
        st->column = sessnoprompt ? 0 : 6;
        st->leftcol = 0;
        if (st->origin > 0) st->origin = 0;
    }
    sessendedit();
    if (sesssvc.showcursor) sesssvc.showcursor();
}

LineRecord* sesslineinput() {
    if (!sesstakeline(&taken)) return nullptr;
    if (taken.toolong) APLERR(1004);
    takenrec = {taken.text, taken.length};
    return &takenrec;
}

// ---- the input limit ---------------------------------------------------------------------

void sminputfull(W) {
    smleave();
    SessionText* st = sesstext();
    if (sesseditactive) releaseslots();
    sessdropedit(st->current, 0);
    static const char32_t text[] =
        U"Input Limit: There are too many changed lines to execute.\n\nThis limit can be increased by modifying "
        U"the INPUT_SIZE setting and restarting the interpreter.\n\nDo you want to undo the changes?";
    if (sesssvc.askyesno && sesssvc.askyesno(text, U"Quorel Vessa-64")) sessundoall();
    if (sesssvc.abandon) sesssvc.abandon();
    // without a key handler to go back to, the line in progress ends as an interrupt
    APLERR(ERR_INTERRUPT);
}

// ---- history ------------------------------------------------------------------------------

void smhistfull(W) {
    SessionText* st = sesstext();
    HistoryEntry* h = isref(st->history) ? H(st->history) : nullptr;
    if (!h || !isref(h->next)) {
        smleave();
        aplerror(ERR_LIMIT, 80, 0, __FILE_NAME__, __LINE__, u"history", u"HISTORY_SIZE");
    }
    while (isref(H(h->next)->next)) h = H(h->next);
    smrelease(h->next);
    h->next = 0;
}

void sesshistadd(const char32_t* line, int64_t n) {
    sesshistpos = 0;
    bool blank = true;
    for (int64_t i = 0; i < n && blank; i++) blank = line[i] == U' ';
    if (blank) return;
    if (n > SESS_LINEMAX) n = SESS_LINEMAX;
    HistoryEntry* w = working();
    if (isref(w->next)) {
        W t = H(w->next)->chars;
        if (length(t) == n && !memcmp(chars32(t), line, size_t(n) * sizeof(char32_t))) {
            // the text kept while the user walked back is done with
            smrelease(w->chars);
            w->chars = 0;
            return;
        }
    }
    sethisttext(w, line, n);
    W fresh = A(smrecord(SM_HISTSPACE, 6, KW_HISTENTRY, 1));
    SessionText* st = sesstext();
    H(fresh)->next = st->history;
    st->history = fresh;
}

HistoryEntry* sesshistentry(int64_t steps) {
    SessionText* st = sesstext();
    W h = st ? st->history : 0;
    for (; isref(h) && steps > 0; steps--) h = H(h)->next;
    return isref(h) && steps == 0 ? H(h) : nullptr;
}

int64_t sesshistback() {
    sessbeginedit();
    if (sesshistpos == 0 && sesseditactive) {
        int64_t n;
        const char32_t* t = sesseditbuf(&n);
        sethisttext(working(), t, n);
    }
    sesshistpos = sesshistgo(sesshistpos + 1, 0);
    return sesshistpos;
}

int64_t sesshistgo(int64_t p, int forward) {
    sessbeginedit();
    const char32_t* none = forward ? U"There is no next line" : U"There is no previous line";
    int64_t k = 0;
    HistoryEntry* h = working();
    while (k < p && isref(h->next)) {
        h = H(h->next);
        k++;
    }
    if (p < 0 || k < p || !isref(h->chars)) {
        if (sesssvc.message) sesssvc.message(none);
        return p < 0 ? 0 : k;
    }
    if (!sesseditactive) return p;
    // the entry's text may be taken while the edit buffer is replaced: it lies in another space
    sesseditset(chars32(h->chars), length(h->chars));
    int32_t* s = items32(editstate);
    s[LE_OFFSET] = 0;
    s[LE_CURSOR] = sessnoprompt ? 0 : 6;
    SessionText* st = sesstext();
    st->dirty = 1;
    if (st->modlevel < 1) st->modlevel = 1;
    return p;
}

W* sesshistvector() {
    int64_t n = 0;
    for (HistoryEntry* h = sesshistentry(0); h; h = isref(h->next) ? H(h->next) : nullptr) n++;
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, UW(n))));
    for (int64_t i = 0; i < n; i++) {
        // oldest first: item i is the entry n-1-i steps back
        HistoryEntry* h = sesshistentry(n - 1 - i);
        const char32_t* t = isref(h->chars) ? chars32(h->chars) : nullptr;
        int64_t m = length(h->chars), skip = 0;
        while (skip < m && t[skip] == 4) skip++;
        W* item = getarray(ET_WCHAR32, 1, UW(m - skip));
        if (m > skip) memcpy(pdata(item), t + skip, size_t(m - skip) * sizeof(char32_t));
        static_cast<W*>(pdata(P(v.pocket)))[i] = A(item);
    }
    W* r = P(v.pocket);
    v.pocket = 0;
    protdrop(&v);
    return r;
}
