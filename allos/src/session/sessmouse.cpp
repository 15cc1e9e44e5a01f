// Mouse selection, drags and drops of selected text, copying it, and the
// extent of a name.
#include "session/sessmouse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "exec/scan.h"
#include "memory/pocket.h"
#include "session/pastetext.h"
#include "session/sesskeys.h"
#include "session/sesstext.h"

SelMouseServices selmousesvc{};
int32_t selcopybusy = 0;
int32_t selshiftstate = 0;

// ---- names ------------------------------------------------------------------------------

uint64_t nameextent(const char32_t* text, uint64_t n, int flags) {
    if (n == 0) return 0;
    uint64_t prefix = 0;
    auto letter = [](char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    char32_t c = text[0];
    bool flagged = (c == ':' && (flags & NE_COLON)) || (c == ')' && (flags & NE_PAREN)) ||
                   (c == ']' && (flags & NE_BRACKET));
    if (c == U'⎕') prefix = 1;
    else if (flagged && n > 1 && letter(text[1])) prefix = 2;
    // a qualified name, "#", "##" and "⎕SE" only before a '.'
    return prefix + dottedname(text + prefix, UW(n - prefix), ET_WCHAR32, nullptr, nullptr);
}

// ---- helpers ----------------------------------------------------------------------------

namespace {

SelectionRecord* recordof(SelWindow w) { return w && selsvc.get ? selsvc.get(w) : nullptr; }

// The text position under client pixel (x, y), clipped to the text.
void textpos(SelWindow w, int32_t x, int32_t y, int32_t* col, int32_t* row) {
    int32_t cw, ch;
    selcellsize(w, &cw, &ch);
    *col = std::max(x, 0) / cw;
    *row = std::max(y, 0) / ch;
    if (selsvc.cell2pos) selsvc.cell2pos(w, *col, *row, col, row);
}

int32_t kindof(SelWindow w) { return w && selmousesvc.kind ? selmousesvc.kind(w) : SWK_NONE; }

int32_t fetchtext(SelWindow w) { return selmousesvc.selectedtext ? selmousesvc.selectedtext(w) : 0; }

void command(SelWindow w, int32_t cmd) {
    if (selmousesvc.docommand) selmousesvc.docommand(w, cmd);
}

void movecursor(SelWindow w, int32_t row, int32_t col) {
    if (selmousesvc.movecursor) selmousesvc.movecursor(w, row, col);
}

void releasetext() {
    if (selmousesvc.releasetext) selmousesvc.releasetext();
}

// The selected text of w to the clipboard: what fetching it answered.
int32_t copytext(SelWindow w) {
    int32_t got = fetchtext(w);
    if (!got) return 0;
    // a clipboard that took nothing is no copy: CT must keep the text
    if (!selmousesvc.cliplines || !selmousesvc.cliplines(kindof(w) != SWK_SESSION)) got = 0;
    releasetext();
    return got;
}

}  // namespace

// ---- pressing, tracking -----------------------------------------------------------------

bool selpress(SelWindow w, uint32_t msg, int32_t x, int32_t y, int32_t block) {
    SelectionRecord* r = recordof(w);
    if (!r) return false;
    int32_t col, row;
    textpos(w, x, y, &col, &row);
    // only a left press inside the selection drags it
    if (msg == SEL_LBUTTONDOWN && selhit(r, col, row)) {
        r->drag = 1;
        r->anchorcol = col;
        r->anchorrow = row;
    } else {
        seldeselect(w, true, true);
        r->drag = 0;
        r->startcol = r->endcol = r->lastcol = r->anchorcol = col;
        r->startrow = r->endrow = r->lastrow = r->anchorrow = row;
        r->block = block;
    }
    selnormalise(r);
    return r->drag;
}

SelScroll selscrollstep(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (x < 0) return SELSCROLL_LEFT;
    if (x > width) return SELSCROLL_RIGHT;
    if (y < 0) return SELSCROLL_UP;
    if (y > height) return SELSCROLL_DOWN;
    return SELSCROLL_NONE;
}

void selscrolled(SelWindow w, SelScroll step, int32_t* x, int32_t* y) {
    if (step == SELSCROLL_NONE) return;
    int32_t cw, ch;
    selcellsize(w, &cw, &ch);
    static constexpr int dx[] = {0, -1, 1, 0, 0}, dy[] = {0, 0, 0, -1, 1};
    *x += dx[step] * cw;
    *y += dy[step] * ch;
    // a sideways step repaints nothing of its own: the scroll did
    selextend(w, *x, *y, step == SELSCROLL_UP || step == SELSCROLL_DOWN);
    if (selsvc.update) selsvc.update(w);
}

// ---- dropping, releasing ----------------------------------------------------------------

bool seldroptarget(SelWindow t) {
    switch (kindof(t)) {
    case SWK_SESSION: return true;
    case SWK_EDITOR: return !(selmousesvc.readonly && selmousesvc.readonly(t));
    default: return false;
    }
}

SelDrop seldropplan(SelWindow s, SelWindow t, bool copier, int32_t col, int32_t row, bool control) {
    if (copier) return SD_CLIPBOARD;
    if (!t || !seldroptarget(t)) return SD_REFUSED;
    bool copy = control || (s && s == selmousesvc.alwayscopy);
    if (t != s) return copy ? SD_COPYTO : SD_MOVETO;
    if (selhit(recordof(s), col, row)) return SD_INSIDE;
    return copy ? SD_COPYHERE : SD_MOVEHERE;
}

namespace {

// The dragged lines once the target's command has run.  The session runs a
// drop's command as a key, later, when it reads its keys: its paste lets them go.
void dropped(SelWindow target) {
    if (kindof(target) != SWK_SESSION) releasetext();
}

// The drop of e's dragged selection: whether it was performed.
bool drop(const SelRelease* e) {
    int32_t col = 0, row = 0, x = e->tx, y = e->ty;
    if (e->target && !e->copier) selpoint(e->target, &x, &y, &col, &row);
    SelDrop plan = seldropplan(e->w, e->target, e->copier, col, row, e->control);
    switch (plan) {
    case SD_CLIPBOARD: copytext(e->w); return true;
    case SD_REFUSED:
        if (selmousesvc.beep) selmousesvc.beep();
        return false;
    case SD_INSIDE: return false;
    case SD_COPYHERE:
    case SD_MOVEHERE:
        fetchtext(e->w);
        movecursor(e->target, row, col);
        command(e->target, plan == SD_COPYHERE ? CMD_DD : CMD_MV);
        dropped(e->target);
        return true;
    case SD_COPYTO:
    case SD_MOVETO:
        fetchtext(e->w);
        // the target's own selection gives way to the dropped text
        if (plan == SD_MOVETO) command(e->target, CMD_DH);
        if (selmousesvc.setfocus) selmousesvc.setfocus(e->target);
        if (selmousesvc.findreplace) selmousesvc.findreplace();
        movecursor(e->target, row, col);
        command(e->target, CMD_DD);
        dropped(e->target);
        return true;
    }
    return false;
}

}  // namespace

bool selrelease(const SelRelease* e) {
    bool performed = false;
    if (e->msg != 0) {
        if (e->drag) performed = drop(e);
        else if (e->under == e->w) selextend(e->w, e->x, e->y, true);
    }
    if (e->endcapture) e->endcapture(e->w);
    if (performed) return true;
    if (e->drag && selmousesvc.caretrecreate) selmousesvc.caretrecreate(e->w);
    int32_t x, y;
    if (e->under == e->w) {
        x = e->x, y = e->y;
    } else if (e->drag && e->caretsaved) {
        x = e->caretx, y = e->carety;
    } else {
        return false;
    }
    int32_t col, row;
    selpoint(e->w, &x, &y, &col, &row);
    movecursor(e->w, row, col);
    if (e->drag) {
        seldeselect(e->w, true, true);
        if (selmousesvc.showcaret) selmousesvc.showcaret(e->w);
    }
    return false;
}

int32_t selcopy(SelWindow w) {
    if (selmousesvc.waitcursor) selmousesvc.waitcursor(selcopybusy++ != -1);
    int32_t got = copytext(w);
    selcopybusy = std::max(selcopybusy - 1, 0);
    if (selmousesvc.waitcursor) selmousesvc.waitcursor(selcopybusy > 0);
    return got;
}

// ---- the selected-text slot ------------------------------------------------------------

namespace {

// The copied lines.
PasteStore slot;

}  // namespace

void selslot_release() { pastestore_release(&slot); }

int32_t selslot_fill(SelWindow w, bool (*line)(int64_t i, const char32_t** text, int64_t* n)) {
    selslot_release();
    const char32_t* t;
    int64_t n, lines = 0, total = 0;
    while (line(lines, &t, &n)) lines++, total += n;
    if (lines == 0 || !pastestore_alloc(&slot, lines, total)) return 0;
    // (each line's text lasts only until the next is read: copied at once)
    char32_t* at = slot.chars;
    for (int64_t i = 0; i < lines && line(i, &t, &n); i++) {
        n = std::min(n, total - (at - slot.chars));
        std::memcpy(at, t, size_t(n) * sizeof(char32_t));
        slot.text[i] = at;
        slot.length[i] = n;
        at += n;
        slot.count++;
    }
    const SelectionRecord* r = selget(w);
    slot.block = r ? r->block : 0;
    return int32_t(slot.count);
}

int32_t selslot_session(SelWindow w) {
    if (sesssvc.selline) return selslot_fill(w, sesssvc.selline);
    selslot_release();
    return 0;
}

bool selslot_lines(SessPasteLines* out) { return pastestore_lines(&slot, out); }

namespace {
bool issession(SelWindow w) { return w && sesstext() && reinterpret_cast<SelWindow>(sesstext()->window) == w; }
}  // namespace

int32_t selkind_standin(SelWindow w) { return issession(w) ? SWK_SESSION : SWK_NONE; }

int32_t seltext_standin(SelWindow w) { return issession(w) ? selslot_session(w) : 0; }
