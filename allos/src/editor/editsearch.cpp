// Search, replace and match highlighting in editor and tracer windows.
#include "editor/editsearch.h"

#include <algorithm>
#include <cstring>

#include "editor/editchar.h"
#include "editor/editcursor.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "editor/jwmsearch.h"
#include "format/textsearch.h"
#include "memory/memory.h"
#include "platform/pintr.h"
#include "state/settings.h"
#include "sysfns/ibeam_search.h"

EditSearchService editsearchsvc;
EditSearchState editsearch = {0, 0, -1};

namespace {

// A compiled search context, and whether it matches only at column 0.
struct Compiled {
    const void* ctx;
    bool anchored;
};

// The shared search text's compiled form (no context when there is no text).
// It lies in the window table's pocket, which moves when the heap is
// compacted: taken again right before each use.
Compiled shared() {
    Compiled c{nullptr, false};
    c.ctx = jwm_searchcontext(&c.anchored);
    return c;
}

// The search box's text compiled for highlighting, kept until the text or
// the option bits change.
struct BoxSearch {
    char32_t text[256];
    size_t n;
    int32_t mode;
    bool made, ok, anchored;
    alignas(8) unsigned char ctx[1 << 16];
} box;

Compiled boxcompiled(const char32_t* text, size_t n) {
    const int32_t mode = jwm_searchoptions();
    if (!box.made || box.mode != mode || box.n != n || !std::equal(text, text + n, box.text)) {
        std::copy_n(text, n, box.text);
        box.n = n, box.mode = mode, box.made = true;
        box.ok = jwm_compilesearch(text, n, mode, box.ctx, box.ctx + sizeof box.ctx, &box.anchored) == 0;
    }
    return {box.ok ? box.ctx : nullptr, box.anchored};
}

// The match of c in s[from, to) of a line of n characters: first or last,
// and for an anchored search only one at column 0.  Its start, or -1.
W findin(const Compiled& c, const char32_t* s, W n, W from, W to, bool first, W* len) {
    const bool anchored = c.anchored;
    if (anchored) {
        if (from > 0) return -1;
        first = true;
    }
    if (from >= to) return -1;
    size_t l = 0;
    const char32_t* m = textsearch(c.ctx, s + from, size_t(to - from), &l, first, s, size_t(n));
    if (!m || (anchored && m != s)) return -1;
    *len = W(l);
    return W(m - s);
}

void busy(int32_t d) {
    editsearch.busy = std::max(0, editsearch.busy + d);
    if (editsearchsvc.busy && (d > 0 || editsearch.busy == 0)) editsearchsvc.busy(d > 0);
}

W edittext(W* win, W line) { return line < eo(win)->linecount ? jedit_linetext(win, line) : 0; }
bool editfolded(W* win, W line) { return eline(win, line)->fold != 0; }

}   // namespace

const SearchLines editsearchlines = {edittext, editfolded};

int jedit_searchlines(W* win, int quiet, int direction, const SearchLines* lines, W count, W startline,
                      W startcol, W* outline, W* outcol, W* outlen) {
    size_t n = 0;
    jwm_searchtext(&n);
    if (!n || !shared().ctx) {
        // nothing to look for (or nothing that compiled): found where it starts
        *outline = startline, *outcol = startcol, *outlen = 0;
        return n ? 0 : 1;
    }
    const int32_t o = jwm_searchoptions();
    const bool wrap = !quiet && (o & JSM_WRAP);
    const bool folds = !(o & SRCH_HIDDEN) && edit_kind(win) != JK_SESSION;
    // a match selected last begins at the start: a repeated NX looks past it
    W sl, sc;
    if (direction > 0 && editsearchsvc.selstart && editsearchsvc.selstart(win, &sl, &sc) && sl == startline &&
        sc == startcol)
        startcol++;
    bool wrapped = false, again = false;
    for (W line = startline;;) {
        if (intr_arrived && !intr_hard) {
            intr_arrived = 0;
            return -1;
        }
        if (line >= 0 && line < count && !(folds && lines->hidden(win, line))) {
            W t = lines->text(win, line);
            W len = jedit_textlen(t), l = 0;
            const bool start = line == startline && !again;
            W from = 0, to = len;
            if (start && direction > 0) from = std::max(W(0), startcol);
            if (start && direction < 0) to = std::min(len, std::max(W(0), startcol));
            W at = t ? findin(shared(), jedit_chars(t), len, from, to, direction > 0, &l) : -1;
            if (at >= 0) {
                *outline = line, *outcol = at, *outlen = l;
                if (wrapped && !quiet) {
                    if (setting_int(u"WrapSearchMsgBox", 1)) {
                        if (jwmsvc.box) jwmsvc.box(U" Search wrapping", 16);
                    } else {
                        editsearch.wrapped = 1;
                        jedit_poststatus(win, 1);
                    }
                }
                return 1;
            }
        }
        if (again) return 0;
        line += direction;
        if (!wrap) {
            if (line < 0 || line >= count) return 0;
            continue;
        }
        if (line < 0) line = count - 1, wrapped = true;
        else if (line >= count) line = 0, wrapped = true;
        // back at the start after wrapping: that line once more in full, then done
        again = wrapped && line == startline;
    }
}

void jedit_poststatus(W* ref, W mask) {
    if (edit_kind(ref) != JK_SESSION && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, mask);
}

int jedit_search(W* ref, int quiet, int direction) {
    busy(1);
    editsearch.wrapped = 0;
    W line = 0, col = 0, len = 0;
    EditObject* E = eo(ref);
    int r = jedit_searchlines(ref, quiet, direction, &editsearchlines, E->linecount, E->curline, E->curcol, &line,
                              &col, &len);
    if (r == 0 && !quiet && edithooks.message) edithooks.message(direction > 0 ? U" No Match " : U" No Match");
    busy(-1);
    if (r != 1 || len == 0) return 0;
    const int32_t wrapped = editsearch.wrapped;
    jedit_setcursor(ref, line, col + len - 1);
    jedit_setcursor(ref, line, col);
    if (editsearchsvc.select) editsearchsvc.select(ref, line, col, col + len);
    jedit_showcursor(ref, 0);
    editsearch.wrapped = wrapped;
    jedit_poststatus(ref, 1);
    return 1;
}

void jedit_cmdnext(W* ref) { jedit_search(ref, 0, 1); }
void jedit_cmdprevious(W* ref) { jedit_search(ref, 0, -1); }
void jedit_cmdreplace(W* ref) { jedit_replace(ref, 1); }

void jedit_replace(W* ref, int checkin) {
    size_t n = 0, rn = 0;
    jwm_searchtext(&n);
    const char32_t* rep = jwm_replacetext(&rn);
    if (!n || !rep || !shared().ctx) return;
    jedit_clearselection(ref, SELDROP_QUIET);
    // tested before the line is checked out: no match leaves no undo step
    const W col = eo(ref)->curcol;
    W t = jedit_linetext(ref, eo(ref)->curline), len = jedit_textlen(t), l = 0;
    if (col >= len || findin(shared(), jedit_chars(t), len, col, len, true, &l) != col) return;
    // the replace text lives outside the workspace: the edits below leave it in place
    jedit_lineout(ref);
    for (W d = W(rn) - l; d > 0; d--) jedit_insertblank(ref);
    for (W d = l - W(rn); d > 0; d--) jedit_deleteitem(ref);
    std::memcpy(static_cast<char32_t*>(pdata(P(linebuf()))) + col, rep, rn * sizeof(char32_t));
    if (checkin) jedit_linein(ref);
    jedit_redraw(ref, EDR_LINE);
    edit_invalidate(ref);
    if (jwmsvc.findrefresh) jwmsvc.findrefresh();
}

// ---- highlighting ---------------------------------------------------------------------------

W* jedit_lineflags(W* ref, W line) {
    W m = eline(ref, line)->matches;
    if (isref(m)) return P(m);
    const W n = jedit_linelen(ref, line);
    W* v = getarray(ET_INT8, 1, UW(n));
    std::memset(pdata(v), 0, size_t(n));
    return v;
}

namespace {

// The match flags of line made to fit its text: a vector of another length
// (the text changed since) goes, and one is made when make is set.  The
// vector, or null.
int8_t* lineflags(W* ref, W line, bool make, W n) {
    EditLine* l = eline(ref, line);
    if (isref(l->matches) && jedit_textlen(l->matches) != n) edit_release(&l->matches);
    if (!isref(l->matches) && make) {
        W* v = jedit_lineflags(ref, line);
        eline(ref, line)->matches = A(v);
    }
    W m = eline(ref, line)->matches;
    return isref(m) ? static_cast<int8_t*>(pdata(P(m))) : nullptr;
}

// Set the match bit of s[from, to) to on: whether any changed.
bool setbits(int8_t* f, W from, W to, bool on) {
    bool changed = false;
    for (W i = from; i < to; i++) {
        const bool was = f[i] & CF_MATCH;
        changed |= was != on;
        f[i] = int8_t(on ? f[i] | CF_MATCH : f[i] & ~CF_MATCH);
    }
    return changed;
}

// Drop the line's vector when no flag is left in it.
void dropempty(W* ref, W line) {
    EditLine* l = eline(ref, line);
    if (!isref(l->matches)) return;
    const int8_t* f = static_cast<const int8_t*>(pdata(P(l->matches)));
    const W n = jedit_textlen(l->matches);
    for (W i = 0; i < n; i++)
        if (f[i]) return;
    edit_release(&l->matches);
}

void invalidateline(W* ref, W line) {
    if (!editviewsvc.invalidaterows) return;
    W row = jedit_rowof(ref, nullptr, &line);
    editviewsvc.invalidaterows(ref, row, row);
}

// Mark the matches of line: their number; *changed when a bit changed.
W markline(W* ref, W line, const Compiled& c, bool* changed) {
    W t = jedit_linetext(ref, line);
    const W n = jedit_textlen(t);
    W l = 0;
    const bool any = c.ctx && t && findin(c, jedit_chars(t), n, 0, n, true, &l) >= 0;
    int8_t* f = lineflags(ref, line, any, n);
    if (!f) return 0;
    // the vector may have been made: the text is read again
    t = jedit_linetext(ref, line);
    W from = 0, found = 0;
    *changed = false;
    while (any && from <= n) {
        W at = findin(c, jedit_chars(t), n, from, n, true, &l);
        if (at < 0) break;
        *changed |= setbits(f, from, at, false);
        *changed |= setbits(f, at, at + l, true);
        found += l > 0;
        // an empty match marks nothing: the next search starts one further on
        from = at + std::max(l, W(1));
        if (!l) *changed |= setbits(f, at, std::min(from, n), false);
    }
    *changed |= setbits(f, std::min(from, n), n, false);
    dropempty(ref, line);
    return found;
}

}   // namespace

void jedit_highlight(W* ref, W lines) {
    auto report = [ref](W c) {
        if (editsearchsvc.matchcount) editsearchsvc.matchcount(ref, c);
    };
    if (!jedit_highlightsetting(-1) || !eo(ref)->colouring) return report(-1);
    char32_t text[256];
    const size_t n = editsearchsvc.searchbox ? std::min(editsearchsvc.searchbox(ref, text, 255), size_t(255)) : 0;
    const Compiled c = n ? boxcompiled(text, n) : Compiled{nullptr, false};
    W total = 0;
    lines = std::min(lines, eo(ref)->linecount);
    for (W i = 0; i < lines; i++) {
        bool changed = false;
        total += markline(ref, i, c, &changed);
        if (changed) invalidateline(ref, i);
    }
    report(n ? total : -1);
}

void jedit_clearmatches(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++) {
        W m = eline(ref, i)->matches;
        if (!isref(m)) continue;
        const bool changed = setbits(static_cast<int8_t*>(pdata(P(m))), 0, jedit_textlen(m), false);
        dropempty(ref, i);
        if (changed && eline(ref, i)->fold == 0) invalidateline(ref, i);
    }
}

void jedit_highlighthwnd(W hwnd) {
    if (!hwnd) return;
    const int32_t index = jwm_indexbyhandle(hwnd);
    if (index < 0) return;
    editref_with(index, [](W* ref) { jedit_highlight(ref, eo(ref)->linecount); });
}

int32_t jedit_highlightsetting(int32_t request) {
    if (editsearch.highlight < 0) editsearch.highlight = setting_int(u"HighlightSearchMatches", 1) ? 1 : 0;
    const int32_t was = editsearch.highlight;
    if (request == -2) editsearch.highlight = !was;
    else if (request == 0 || request == 1) editsearch.highlight = request;
    if (editsearch.highlight != was) {
        jwm_forall([](W* ref, int32_t kind, int32_t) {
            if (kind == JK_SESSION) return;
            if (editsearch.highlight) jedit_highlight(ref, eo(ref)->linecount);
            else jedit_clearmatches(ref);
        });
    }
    if (editsearchsvc.savesetting)
        editsearchsvc.savesetting(u"HighlightSearchMatches", editsearch.highlight ? u"1" : u"0");
    return was;
}

void jedit_dropcolours(W* ref) {
    for (W i = 0; i < eo(ref)->linecount; i++) edit_release(&eline(ref, i)->colours);
    edit_release(&eo(ref)->outline);
}
