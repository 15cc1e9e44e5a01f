// The display entries of the development window service, answered from the
// window manager's table and the edit object of the window.
#include "editor/editdevwin.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "appshell/devwin.h"
#include "editor/editcursor.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editsearch.h"
#include "editor/editsel.h"
#include "editor/editstatus.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "editor/jwmsearch.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "scalar/ssread.h"
#include "session/selrec.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

EditDevWinService editdevwinsvc{};

namespace {

// Whether it is an editor or tracer of the table.
bool editwindow(void* window) {
    int32_t index = jwm_indexofwindow(window);
    return index >= 0 && jwm_kind(index) != JK_SESSION;
}

// f on the window's edit object, sheltered (the entries are reached from
// window messages); els without one or when f signalled an error.
template <class T, class F>
T withedit(void* window, T els, F f) {
    T r = els;
    if (window) jwm_sheltered([&] { r = jedit_withwindow(jwm_handleword(window), els, f); });
    return r;
}

// The search options a window shows are the table's search-mode bits.
constexpr uint32_t SO_ALL = SO_CASE | SO_WORD | SO_REGEX | SO_HIDDEN;
static_assert(SO_CASE == JSM_MATCHCASE && SO_WORD == JSM_WHOLEWORD && SO_REGEX == JSM_REGEX && SO_HIDDEN == JSM_FOLDED);
static_assert(MC_TSM == GC_MARKS && MC_LINENUMBERS == GC_LINENUMBERS && MC_OUTLINE == GC_OUTLINE && MC_TEXT == GC_TEXT &&
              MC_LONGLINE == GC_RIGHTMARK && MC_FNLINENUMBERS == GC_FNLINENUMBERS && MC_COMPILE == GC_BYTECODE);

const GutterColumn* column(int32_t id) {
    for (const GutterColumn* c = guttercolumns; c->id; c++)
        if (c->id == id) return c;
    return nullptr;
}

// A tracer showing its member inside a longer text (a script's).
bool wholescript(const EditObject* E) { return E->membercount && E->membercount < E->linecount; }

bool info(void* window, DevWindowInfo* out) {
    int32_t index = jwm_indexofwindow(window);
    return withedit(window, false, [&](W* ref) {
        const EditObject* E = eo(ref);
        int32_t kind = jwm_kind(index);
        DevWindowInfo i{};
        i.kind = kind;
        i.edittype = uint32_t(E->edittype);
        i.readonly = E->readonly != 0;
        for (int32_t id = MC_TSM; id <= MC_COMPILE; id++)
            if (gutter_shown(ref, id)) i.columns |= mcbit(id);
        i.treeview = gutter_shown(ref, GC_TREE);
        i.searchopts = uint32_t(jwm_searchmode()) & SO_ALL;
        i.syntax = int32_t(E->colouring);
        i.canundo = E->undo != 0;
        i.canredo = E->redo != 0;
        i.selection = selnonempty(jedit_selwindow(ref));
        i.innermost = kind == JK_TRACER && jwm_curtraced() == index;
        i.wholescript = kind == JK_TRACER && wholescript(E);
        if (editdevwinsvc.cellsize) editdevwinsvc.cellsize(jwm_handleword(window), &i.charwidth, &i.rowheight);
        else selcellsize(jedit_selwindow(ref), &i.charwidth, &i.rowheight);
        i.toprow = int32_t(E->topline);
        i.linenumberwidth = int32_t(gutter_colwidth(ref, column(GC_LINENUMBERS)));
        *out = i;
        return true;
    });
}

// What line hands out: copies, since the texts are pockets that move.
struct LineCopy {
    char32_t text[LP_MAX];
    char16_t reason[1024];
};
LineCopy linecopy;

// A line's reasons: a chain of (next, reason) pairs.
bool reasonpair(W v) { return isref(v) && ptype(P(v)) == ET_NESTED && pocketcount(P(v)) == 2; }

// The reasons written one a line into linecopy.reason: how many there are.
int32_t reasons(W chain) {
    int32_t count = 0, n = 0, cap = int32_t(std::size(linecopy.reason)) - 1;
    for (W p = chain; reasonpair(p); p = static_cast<W*>(pdata(P(p)))[0], count++) {
        W r = static_cast<W*>(pdata(P(p)))[1];
        if (count && n < cap) linecopy.reason[n++] = u'\n';
        UW len = isref(r) && isarray(P(r)) && ss::ischar(ptype(P(r))) ? pocketcount(P(r)) : 0;
        for (UW k = 0; k < len && n < cap; k++) linecopy.reason[n++] = char16_t(charat(P(r), k));
    }
    linecopy.reason[n] = 0;
    return count;
}

// Line flag bits of the kinds of marks a line can carry, and of a block the
// bytecode check accepted.
constexpr W LINEKINDS = LK_STOPONLY | LK_ALLMARKS | LK_COMPILED;

bool line(void* window, int32_t row, DevLine* out) {
    return withedit(window, false, [&](W* ref) {
        W index = row;
        if (row < 0 || jedit_rowsfrom(ref, nullptr, &index) < 0) return false;
        const EditLine* l = eline(ref, index);
        DevLine d{};
        d.index = int32_t(index);
        d.flags = uint32_t(l->flags & W(LF_MARKS | LF_LONG));
        d.kind = uint32_t(l->flags & LINEKINDS);
        d.compilestatus = reasons(l->reasons) ? 1 : 0;
        d.reason = d.compilestatus ? linecopy.reason : nullptr;
        W t = jedit_linetext(ref, index);
        UW n = std::min(UW(isref(t) ? pocketcount(P(t)) : 0), UW(LP_MAX));
        for (UW k = 0; k < n; k++) linecopy.text[k] = char32_t(charat(P(t), k));
        d.text = linecopy.text;
        d.length = int32_t(n);
        *out = d;
        return true;
    });
}

void setmarks(void* window, int32_t index, uint32_t marks) {
    if (window) jwm_sheltered([&] { jedit_setmarkshwnd(jwm_handleword(window), index, W(marks & LF_MARKS)); });
}

void togglecolumn(void* window, int32_t kind) {
    if (editwindow(window)) jwm_sheltered([&] { gutter_toggle(kind, jwm_indexofwindow(window), -1); });
}


// The name at the cursor, found in the current line's text as the ED step
// finds it.
struct NameCopy {
    char16_t name[JWM_NAMEMAX + 1];
    DevName found;
    UW textlength;   // of the line scanned
};
NameCopy namecopy;

W nameat(const char32_t* text, UW at, UW len, void* ref) {
    len = std::min(len, UW(JWM_NAMEMAX));
    for (UW k = 0; k < len; k++) namecopy.name[k] = char16_t(text[at + k]);
    namecopy.name[len] = 0;
    // the text is read before the lookup, which may move it
    int64_t line = jade_bracketline(text, at + len, namecopy.textlength);
    // looked up where the window's names are
    nspush();
    jedit_enterspace(static_cast<W*>(ref));
    W* node = sym_findtext(namecopy.name, len);
    nspop();
    namecopy.found = {namecopy.name, node ? int32_t(symclass(node)) : 0, line > 0 ? int32_t(line) : 0, namecopy.name};
    return 1;
}

bool currentname(void* window, DevName* out) {
    return withedit(window, false, [&](W* ref) {
        // the current line's own text is scanned: the line buffer keeps the
        // line being edited whatever happens
        ProtectedLocal t;
        protpush(&t);
        if (W l = jedit_linetext(ref, eo(ref)->curline); isref(l)) t.pocket = si_ref(l);
        W found = 0;
        if (isref(t.pocket)) {
            namecopy.textlength = pocketcount(P(t.pocket));
            found = jade_namearoundtext(static_cast<const char32_t*>(pdata(P(t.pocket))), namecopy.textlength,
                                        eo(ref)->curcol, jade_namelength, nameat, ref);
        }
        protdrop(&t);
        if (found) *out = namecopy.found;
        return found != 0;
    });
}

// The outline nodes of one window: the blocks the outline gives for its
// lines, each keeping the hot state of the node of the same first line.
constexpr int32_t MAXNODES = 512;
struct Outline {
    void* window;
    int32_t count;
    OutlineNode nodes[MAXNODES];
};
Outline outline;

uint32_t keptstate(void* window, W first) {
    if (outline.window != window) return 0;
    for (int32_t k = 0; k < outline.count; k++)
        if (outline.nodes[k].first == first) return outline.nodes[k].state;
    return 0;
}

int32_t outlines(void* window, OutlineNode** nodes) {
    int32_t n = withedit(window, int32_t(0), [&](W* ref) {
        OutlineNode made[MAXNODES];
        int32_t count = 0;
        for (W l = 0; editviewsvc.outlineat && l < eo(ref)->linecount && count < MAXNODES; l++)
            if (const EditOutline* o = editviewsvc.outlineat(ref, l))
                made[count++] = {int32_t(o->first), int32_t(o->last), 0, jedit_foldstart(ref, o->first) != 0,
                                 keptstate(window, o->first)};
        std::copy(made, made + count, outline.nodes);
        return count;
    });
    outline.window = n ? window : nullptr;
    outline.count = n;
    *nodes = n ? outline.nodes : nullptr;
    return n;
}

void fold(void* window, OutlineNode* node) {
    if (!node || !editwindow(window)) return;
    jwm_sheltered([&] {
        EditOutline o = {node->first, node->last, 0, 0};
        jedit_outlinetogglehwnd(jwm_handleword(window), &o);
        node->folded = jedit_foldstarthwnd(jwm_handleword(window), node->first) != 0;
    });
}

OutlineNode* hotnode(void* window) {
    for (int32_t k = 0; outline.window == window && k < outline.count; k++)
        if (outline.nodes[k].state & OS_HOT) return &outline.nodes[k];
    return nullptr;
}

// The outline menu's commands on the node under the pointer.
constexpr int32_t CM_NODEEND = 61609, CM_EXPANDNODE = 61610, CM_SYNTAXNONE = 61535, CM_SYNTAXXML = 61538;

void option(void* window, int32_t command) {
    if (!editwindow(window)) return;
    W hwnd = jwm_handleword(window);
    if (command >= CM_SYNTAXNONE && command <= CM_SYNTAXXML) {
        jwm_sheltered([&] { jedit_setcolourmode(hwnd, command - CM_SYNTAXNONE); });
        return;
    }
    OutlineNode* node = hotnode(window);
    if (!node || (command != CM_NODEEND && command != CM_EXPANDNODE)) return;
    withedit(window, 0, [&](W* ref) {
        W last = std::min(W(node->last), eo(ref)->linecount - 1);
        if (command == CM_NODEEND) {
            jedit_setcursor(ref, last, 0);
            jedit_showcursor(ref, 0);
            return 0;
        }
        for (W l = node->first; l <= last; l++) eline(ref, l)->fold = 0;
        node->folded = false;
        edit_invalidate(ref);
        return 0;
    });
}

int32_t rowof(void* window, int32_t line) {
    return withedit(window, int32_t(-1), [&](W* ref) {
        if (line < 0 || line >= eo(ref)->linecount || eline(ref, line)->fold) return -1;
        W row = line;
        jedit_rowof(ref, nullptr, &row);
        return row >= 0 && row < eo(ref)->rows ? int32_t(row) : -1;
    });
}

bool hastree(void* window) {
    return withedit(window, false, [](W* ref) {
        const EditObject* E = eo(ref);
        return (uint32_t(E->edittype) & EDT_OUTLINED) && !(uint32_t(E->openflags) & (EOF_NOTREE | EOF_EXTERNAL)) &&
               gutter_shown(ref, GC_TREE);
    });
}

// The cursor to the line with the place before kept on the location history,
// the window brought forward.
void treeline(void* window, int32_t line) {
    if (!editwindow(window)) return;
    jwm_sheltered([&] { jedit_gotolinehwnd(jwm_handleword(window), line, 0, 3); });
}

// Both windows have no record: the stand-in's records decide.
bool unknown(void* a, void* b) { return jwm_indexofwindow(a) < 0 && jwm_indexofwindow(b) < 0; }

void* outermosttracer(void* window) {
    int32_t index = jwm_indexofwindow(window);
    if (index < 0 || jwm_kind(index) != JK_TRACER) return devwinsvc_standin.outermosttracer(window);
    int32_t outer = jwm_outertraced();
    return outer > 0 ? jwm_window(jwm_record(outer)[JR_HWND]) : window;
}

bool samestack(void* a, void* b) {
    if (unknown(a, b)) return devwinsvc_standin.samestack(a, b);
    int32_t i = jwm_indexofwindow(a), j = jwm_indexofwindow(b);
    return i >= 0 && j >= 0 && jwm_kind(i) == JK_TRACER && jwm_kind(j) == JK_TRACER;
}

bool windoworder(void* a, void* b) {
    if (unknown(a, b)) return devwinsvc_standin.windoworder(a, b);
    return jwm_above(jwm_handleword(a), jwm_handleword(b)) != 0;
}

bool scrollstate(void* window, DevScroll* vertical, DevScroll* horizontal) {
    return withedit(window, false, [&](W* ref) {
        ScrollRanges r;
        if (!jwm_scrollranges(jwm_handleword(window), &r)) return false;
        const EditObject* E = eo(ref);
        *vertical = {0, int32_t(std::max(jedit_shownbefore(ref, E->linecount) - 1, W(0))), int32_t(E->rows),
                     int32_t(jedit_shownbefore(ref, E->topline))};
        *horizontal = {0, int32_t(std::max(r.widest + r.gutter + r.rightgutter - 1, W(0))), int32_t(r.columns),
                       int32_t(E->leftcol)};
        return true;
    });
}

// The scroll bars' messages and requests.
constexpr uint32_t MSG_HSCROLL = 0x114, MSG_VSCROLL = 0x115;
enum : int32_t { SB_LINEBACK, SB_LINEON, SB_PAGEBACK, SB_PAGEON, SB_THUMBPOS, SB_THUMBTRACKING, SB_START, SB_END };

void scroll(void* window, uint32_t msg, int32_t request, int32_t pos) {
    if (!editwindow(window) || (msg != MSG_HSCROLL && msg != MSG_VSCROLL)) return;
    int32_t kind = -1;
    W n = 0;
    switch (request) {
    case SB_LINEBACK: case SB_LINEON: kind = JSC_LINE, n = request == SB_LINEON ? 1 : -1; break;
    case SB_PAGEBACK: case SB_PAGEON: kind = JSC_PAGE, n = request == SB_PAGEON ? 1 : -1; break;
    case SB_THUMBPOS: case SB_THUMBTRACKING: kind = JSC_TO, n = pos + 1; break;
    case SB_START: case SB_END: kind = JSC_END, n = request == SB_END; break;
    default: return;
    }
    W hwnd = jwm_handleword(window);
    jwm_sheltered([&] {
        if (msg == MSG_VSCROLL) jedit_vscroll(hwnd, kind, n);
        else jedit_hscroll(hwnd, kind, n);
    });
}

// Status field 0 is the state, 1 who saved the function last or the
// value's shape in a format, 2 the position.
int32_t statustext(void* window, int32_t part, int32_t format, char16_t* buf, int32_t cap) {
    if (cap <= 0) return 0;
    buf[0] = 0;
    char32_t text[STATUS_MAX];
    int32_t n = withedit(window, int32_t(0), [&](W* ref) {
        const char32_t* s = text;
        int32_t k = 0;
        if (part == 1 && eo(ref)->edittype == EDT_FUNCTION)
            k = jedit_statustext(eo(ref)->name, text, STATUS_MAX - 1, format);
        else if (part >= 0 && part <= 2)
            s = part == 0 ? jedit_statetextof(ref) : part == 1 ? jedit_shapetextof(ref, format) : jedit_postextof(ref);
        if (s != text)
            while (s[k]) k++;
        k = std::min(k, cap - 1);
        for (int32_t i = 0; i < k; i++) buf[i] = char16_t(s[i]);
        return k;
    });
    buf[n] = 0;
    return n;
}

}  // namespace

// The search options and text every window shares (null text keeps the
// text); the window's matches are highlighted again.
void editdevwin_setsearch(void* window, uint32_t opts, const char32_t* text, int32_t n) {
    if (!editwindow(window)) return;
    jwm_sheltered([&] {
        int32_t mode = jwm_searchmode(), want = int32_t((uint32_t(mode) & ~SO_ALL) | (opts & SO_ALL));
        if (want != mode) jwm_setsearchmode(want);
        if (text && n >= 0) {
            ProtectedLocal v;
            protpush(&v, A(getarray(ET_WCHAR32, 1, UW(n))));
            std::memcpy(pdata(P(v.pocket)), text, size_t(n) * sizeof(char32_t));
            jwm_setsearch(v.pocket, (opts & SO_REPORT) != 0);
            protdrop(&v);
        }
        jedit_highlighthwnd(jwm_handleword(window));
    });
}

void editdevwin_init() {
    devwinsvc.info = info;
    devwinsvc.line = line;
    devwinsvc.setmarks = setmarks;
    devwinsvc.togglecolumn = togglecolumn;
    devwinsvc.setsearch = editdevwin_setsearch;
    devwinsvc.currentname = currentname;
    devwinsvc.option = option;
    devwinsvc.outlines = outlines;
    devwinsvc.fold = fold;
    devwinsvc.rowof = rowof;
    devwinsvc.hastree = hastree;
    devwinsvc.treeline = treeline;
    devwinsvc.outermosttracer = outermosttracer;
    devwinsvc.samestack = samestack;
    devwinsvc.windoworder = windoworder;
    devwinsvc.scrollstate = scrollstate;
    devwinsvc.scroll = scroll;
    devwinsvc.statustext = statustext;
}
