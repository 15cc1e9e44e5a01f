// Entry points into editors and tracers by window handle or id.
#include "editor/jwmentry.h"

#include <algorithm>
#include <cstring>

#include "editor/editchar.h"
#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editmarks.h"
#include "editor/editsel.h"
#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/seltext.h"
#include "editor/tracecmd.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "session/jwmtext.h"
#include "state/stack.h"

JwmEntryService jwmentrysvc{};

namespace {

bool hidden(W* ref, W line) { return eline(ref, line)->fold != 0; }

// The line that is shown line v, counting shown lines from 0.
W shownline(W* ref, W v) {
    W count = eo(ref)->linecount;
    for (W i = 0; i < count; i++)
        if (!hidden(ref, i) && v-- == 0) return i;
    return std::max(count - 1, W(0));
}

// After the view moved: the window record's caret from the cursor, and the
// caret placed.
void caretfollows(W* ref) {
    int32_t i = jwm_indexbyid(editref_id(ref));
    W line = eo(ref)->curline;
    W row = jedit_rowof(ref, nullptr, &line);
    jwm_setcaret(i, int32_t(row), int32_t(eo(ref)->curcol - eo(ref)->leftcol + gutter_width(ref)));
    if (jwmsvc.placecaret) jwmsvc.placecaret();
}

W vscroll(W* ref, int32_t kind, W n) {
    W top = jedit_shownbefore(ref, eo(ref)->topline), total = jedit_shownbefore(ref, eo(ref)->linecount), rows = eo(ref)->rows;
    W to = top;
    switch (kind) {
    case JSC_LINE: to = top + (n == -1 || n == 1 ? n : 0); break;
    case JSC_PAGE: to = top + (n == -1 || n == 1 ? n * std::max(rows - 1, W(1)) : 0); break;
    case JSC_END: to = n == 1 ? total : 0; break;
    case JSC_TO: to = n - 1; break;
    default: break;
    }
    to = std::max(std::min(to, total - rows), W(0));
    jedit_setorigin(ref, shownline(ref, to), eo(ref)->leftcol);
    caretfollows(ref);
    return to - top;
}

W hscroll(W* ref, int32_t kind, W n) {
    W left = gutter_width(ref), widest = jedit_widest(ref), right = gutter_rightwidth(ref);
    W was = eo(ref)->leftcol, to = was, cols = eo(ref)->cols;
    W most = std::max(widest + left + right - cols, W(0));
    switch (kind) {
    case JSC_LINE: to = was + (n == -1 || n == 1 ? n : 0); break;
    case JSC_PAGE: to = was + (n == -1 || n == 1 ? n * std::max(cols - left - 1, W(1)) : 0); break;
    case JSC_END: to = n == 0 ? 0 : n == 1 ? most : was; break;
    case JSC_TO: to = n - 1; break;
    default: break;
    }
    to = std::clamp(to, W(0), most);
    jedit_setorigin(ref, eo(ref)->topline, to);
    caretfollows(ref);
    return to - was;
}

void gotoline(W hwnd, W* ref, W line, int32_t flags) {
    if ((flags & 2) && jwmentrysvc.pushlocation) jwmentrysvc.pushlocation(ref);
    if ((flags & 1) && jwmentrysvc.tofront) jwmentrysvc.tofront(hwnd);
    jedit_setcursor(ref, std::clamp(line, W(0), std::max(eo(ref)->linecount - 1, W(0))), 0);
    jedit_showcursor(ref, 0);
}

}  // namespace

W* jedit_refbyhandle(ProtectedLocal* r, W hwnd) {
    editref_hold(r, jwm_indexbyhandle(hwnd));
    if (!editobj_is(r->pocket)) edit_release(&r->pocket);
    return isref(r->pocket) ? &r->pocket : nullptr;
}

W jedit_shownbefore(W* ref, W line) {
    W n = 0;
    for (W i = 0; i < line; i++) n += !hidden(ref, i);
    return n;
}

int32_t jwm_indexofobj(W* ref) {
    int32_t id = editref_id(ref);
    return id < 0 ? -1 : jwm_kindbyid(id);
}

void jedit_lines(int32_t id, W* slot, int32_t maxwidth, int32_t maxcount) {
    edit_release(slot);
    ProtectedLocal r;
    editref_hold(&r, jwm_indexbyid(id));
    W n = editobj_is(r.pocket) ? eo(&r.pocket)->linecount : 0;
    if (maxcount >= 0) n = std::min(n, W(maxcount));
    W* v = getarray(ET_NESTED, 1, UW(n));
    *slot = A(v);
    if (!n) static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);   // the prototype
    for (W l = 0; l < n; l++) {
        W t = jedit_linetext(&r.pocket, l);
        UW len = pocketcount(P(t));
        W item;
        if (maxwidth >= 0 && len > UW(maxwidth)) {
            W* cut = getarray(ET_WCHAR32, 1, UW(maxwidth));
            t = jedit_linetext(&r.pocket, l);   // the allocation may have moved it
            std::memcpy(pdata(cut), pdata(P(t)), size_t(maxwidth) * sizeof(char32_t));
            item = A(cut);
        } else {
            item = si_ref(t);
        }
        static_cast<W*>(pdata(P(*slot)))[l] = item;
    }
    protdrop(&r);
}

int32_t jedit_folddepth(W* ref, W line) {
    return line >= 0 && line < eo(ref)->linecount ? eline(ref, line)->fold : 0;
}

int32_t jedit_foldstart(W* ref, W line) {
    return line >= 0 && line + 1 < eo(ref)->linecount && jedit_folddepth(ref, line + 1) > jedit_folddepth(ref, line);
}

int32_t jedit_foldstarthwnd(W hwnd, W line) {
    return jedit_withwindow(hwnd, int32_t(0), [line](W* ref) { return jedit_foldstart(ref, line); });
}

void jedit_outlinetogglehwnd(W hwnd, const EditOutline* node) {
    jedit_withwindow(hwnd, int32_t(0), [node](W* ref) {
        jedit_outlinetoggle(ref, node);
        return 0;
    });
}

void jedit_outlinematchhwnd(W hwnd, const EditOutline* node) {
    jedit_withwindow(hwnd, int32_t(0), [node](W* ref) {
        jedit_outlinematch(ref, node);
        return 0;
    });
}

W jedit_vscroll(W hwnd, int32_t kind, W n) {
    return jedit_withwindow(hwnd, W(0), [kind, n](W* ref) { return vscroll(ref, kind, n); });
}

W jedit_hscroll(W hwnd, int32_t kind, W n) {
    return jedit_withwindow(hwnd, W(0), [kind, n](W* ref) { return hscroll(ref, kind, n); });
}

W jedit_rowflags(W hwnd, W row, int32_t* found) {
    *found = 0;
    return jedit_withwindow(hwnd, W(0), [row, found](W* ref) {
        W line = row;
        if (jedit_rowsfrom(ref, nullptr, &line) < 0) return W(0);
        *found = 1;
        return eline(ref, line)->flags;
    });
}

void jedit_setmarkshwnd(W hwnd, W line, W marks) {
    jedit_withwindow(hwnd, 0, [=](W* ref) {
        jedit_setlinemarks(ref, line, marks);
        edit_invalidate(ref);
        return 0;
    });
}

W jedit_gutterleft(W hwnd) { return jedit_withwindow(hwnd, W(0), gutter_width); }
W jedit_gutterright(W hwnd) { return jedit_withwindow(hwnd, W(0), gutter_rightwidth); }

size_t jedit_objectname(W hwnd, char32_t* buf) {
    return jedit_withwindow(hwnd, size_t(0), [buf](W* ref) {
        ProtectedLocal t;
        protpush(&t, A(jedit_nametext(ref)));
        size_t n = std::min(size_t(pocketcount(P(t.pocket))), JWM_NAMEMAX);
        std::memcpy(buf, pdata(P(t.pocket)), n * sizeof(char32_t));
        protdrop(&t);
        return n;
    });
}

int32_t jedit_groupbeginhwnd(W hwnd) {
    return jedit_withwindow(hwnd, int32_t(0), [](W* ref) { return jedit_groupbegin(ref); });
}

void jedit_groupendhwnd(W hwnd) {
    jedit_withwindow(hwnd, int32_t(0), [](W* ref) {
        jedit_groupend(ref);
        return 0;
    });
}

void jedit_gotolinehwnd(W hwnd, W line, W lead, int32_t flags) {
    jedit_withwindow(hwnd, int32_t(0), [=](W* ref) {
        if (lead) gotoline(hwnd, ref, line + lead, 0);
        gotoline(hwnd, ref, line, flags);
        return 0;
    });
}

uint32_t jedit_completiontext(W hwnd, char32_t* out, UW cap, UW* length, UW* position, UW* start, uint32_t flags) {
    *length = 0;
    return jedit_withwindow(hwnd, uint32_t(0), [=](W* ref) {
        EditObject* E = eo(ref);
        bool writeable = !E->readonly && (E->edittype & (EDT_FUNCTION | EDT_SCRIPTS));
        if (!writeable || E->bufline != E->curline || E->bufline < 0) return uint32_t(0);
        W t = jedit_linetext(ref, E->curline);
        UW n = std::min(UW(pocketcount(P(t))), cap);
        std::memcpy(out, pdata(P(t)), n * sizeof(char32_t));
        *length = n;
        *position = std::min(UW(E->curcol), n);
        uint32_t r = jwm_textpos(out, n, position, start, flags);
        if (eline(ref, eo(ref)->curline)->depth) r |= 0x10;
        return r;
    });
}

namespace {

// The text of reason i of a line's reasons (pairs of error and text).
W reasontext(W reasons, UW i) { return static_cast<W*>(pdata(P(static_cast<W*>(pdata(P(reasons)))[i])))[1]; }

}  // namespace

size_t jedit_rowmessages(W hwnd, W row, char32_t* buf, size_t size) {
    return jedit_withwindow(hwnd, size_t(0), [row, buf, size](W* ref) {
        W line = row;
        if (jedit_rowsfrom(ref, nullptr, &line) < 0) return size_t(0);
        W reasons = eline(ref, line)->reasons;
        UW count = isref(reasons) ? pocketcount(P(reasons)) : 0;
        size_t need = 1;
        for (UW i = 0; i < count; i++) need += pocketcount(P(reasontext(reasons, i))) + 2;
        if (!size) return need;
        size_t n = 0;
        for (UW i = 0; size > need && i < count; i++) {
            if (i) buf[n++] = U'\n';
            buf[n++] = U'\t';
            W t = reasontext(reasons, i);
            for (UW k = 0; k < pocketcount(P(t)); k++) buf[n++] = char32_t(charat(P(t), k));
        }
        buf[n] = 0;
        return need;
    });
}

int32_t trace_isstoppedhwnd(W hwnd) { return jedit_withwindow(hwnd, int32_t(0), trace_isstopped); }

void jedit_entercontexthwnd(W hwnd) {
    jedit_withwindow(hwnd, int32_t(0), [](W* ref) {
        jedit_enterspace(ref);
        return 0;
    });
}

namespace {

// An error while a member goes in undoes what went in so far as one group:
// the history before stays as it was.
struct MemberGroup {
    ErrorCleanup clean;
    W* ref;
};
void closegroup(void* g) {
    W* ref = static_cast<MemberGroup*>(g)->ref;
    jedit_groupend(ref);
    jedit_undo(ref, UNDO_UNDO);
    jedit_releaseredo(ref);
}

}  // namespace

void jedit_insertmember(int32_t index, W line) {
    ProtectedLocal r, lines;
    W* ref = editref_hold(&r, index >= 0 && index < jwm.count ? index : -1);
    protpush(&lines, si_ref(reg(REG_RIGHT).pocket));
    if (editobj_is(*ref) && isref(lines.pocket) && pkind(P(lines.pocket)) == PK_NESTED) {
        // pasted as a stream, whose last line joins the line it lands on: an
        // empty line more keeps every given line, an empty last one too
        const W count = W(pocketcount(P(lines.pocket)));
        W whole = itemvector(UW(count) + 1, [&](UW i) {
            return W(i) < count ? si_ref(static_cast<W*>(pdata(P(lines.pocket)))[i]) : A(getarray(ET_WCHAR32, 1, 0));
        });
        slotrelease(&lines.pocket);
        lines.pocket = whole;
        jwm_tolines(&lines.pocket);
        const int began = jedit_groupbegin(ref);
        MemberGroup group{{}, ref};
        if (began) errclean_push(&group.clean, closegroup, &group);
        jedit_clearselection(ref);
        if (jwmentrysvc.pushlocation) jwmentrysvc.pushlocation(ref);
        jedit_linein(ref);
        auto clamped = [ref](W l) { return std::clamp(l, W(0), std::max(eo(ref)->linecount - 1, W(0))); };
        jedit_setcursor(ref, clamped(line), 0);
        EditForced f;
        jedit_force(&f, 1);
        jedit_pastelines(ref, &lines.pocket, 0);
        jedit_unforce(&f);
        jedit_linein(ref);
        jedit_setcursor(ref, clamped(line + count), 0);
        if (began) {
            errclean_pop(&group.clean);
            jedit_groupend(ref);
        }
        jedit_redraw(ref, EDR_REBUILD);
        if (editcmdhooks.recolour) editcmdhooks.recolour(ref, EDR_REBUILD);
    }
    protdrop(&lines);
    protdrop(&r);
}
