// Status bar texts, window and line colours, per-window queries and the
// Edit Type dialog of editor and tracer windows.
#include "editor/editstatus.h"

#include <cstdio>

#include "editor/editdisp.h"
#include "editor/editobj.h"
#include "editor/editreload.h"
#include "editor/jwm.h"
#include "exec/fixfn.h"
#include "format/utf.h"
#include "platform/penv.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/thrquery.h"
#include "structural/dfs.h"
#include "sysfns/qsym.h"

int32_t jedit_searchwrapped;
uint8_t editcolours[2][256][3];
EditStatusService editstatussvc;

namespace {

char32_t statebuf[STATUS_MAX], shapebuf[STATUS_MAX], posbuf[STATUS_MAX];

// Appends to a status buffer, cut at its end.
struct Text {
    char32_t* buf;
    int n = 0;
    void put(const char32_t* s) {
        while (*s && n < STATUS_MAX - 1) buf[n++] = *s++;
        buf[n] = 0;
    }
    void put(const char16_t* s) {
        while (*s && n < STATUS_MAX - 1) buf[n++] = *s++;
        buf[n] = 0;
    }
    void num(long long v) {
        char d[24];
        std::snprintf(d, sizeof d, "%lld", v);
        for (const char* c = d; *c && n < STATUS_MAX - 1; c++) buf[n++] = char32_t(*c);
        buf[n] = 0;
    }
};

W namedvalue(W* ref) {
    W n = eo(ref)->name;
    return isref(n) ? symget(P(n)) : 0;
}

bool tracerstopped(W* ref) { return thr_winsusp(editref_id(ref)); }

bool inmember(const EditObject* E, W line) {
    return !E->membercount || (line >= E->memberfirst && line < E->memberfirst + E->membercount);
}

bool intag(const EditObject* E, W line) {
    if (!E->tagsize) return false;
    W first = E->tagsize > 0 ? E->taganchor : E->taganchor + E->tagsize + 1;
    return line >= first && line < first + (E->tagsize > 0 ? E->tagsize : -E->tagsize);
}

}  // namespace

int32_t jedit_hwndindex(W hwnd) {
    int32_t i = jwm_table() ? jwm_indexbyhandle(hwnd) : -1;
    if (i < 0) syserror(91, "code: %d", int32_t(hwnd));
    return i;
}

const char32_t* jedit_statetextof(W* ref) {
    Text t{statebuf};
    statebuf[0] = 0;
    if (jedit_searchwrapped) {
        t.put(U"  Search wrapped");
        return statebuf;
    }
    const EditObject* E = eo(ref);
    t.put(U" ");
    if (isref(E->name) && symclass(P(E->name)) == NC_UNDEF) t.put(U"New ");
    if (E->modified) t.put(U"Modified ");
    else if (E->readonly && E->edittype != EDT_SIGNATURE) t.put(U"Readonly ");
    t.put(edittypes[edittype_row(uint32_t(E->edittype))].name);
    if (E->colouring == 2) t.put(U" ( coloured as JSON )");
    else if (E->colouring == 3) t.put(U" ( coloured as XML )");
    return statebuf;
}

const char32_t* jedit_shapetextof(W* ref, int32_t flags) {
    Text t{shapebuf};
    shapebuf[0] = 0;
    W v = namedvalue(ref);
    if (eo(ref)->modified || !isref(v) || !isarray(P(v))) return shapebuf;
    if (flags & 2) t.put(U"Shape:");
    t.put(U" ");
    if (flags & 1) {
        W* a = P(v);
        if (prank(a) == 0) t.put(U"(scalar)1");
        for (uint32_t k = 0; k < prank(a); k++) {
            if (k) t.put(U"x");
            t.num((long long)pshape(a)[k]);
        }
    }
    if (flags & 4) t.put(U" (");
    if (flags & 8) t.put(U"Depth: ");
    if (flags & 4) {
        int64_t d = 0;
        if (depthguarded(namedvalue(ref), &d)) t.num((long long)d);
        else t.put(U"N/A");
        t.put(U")");
    }
    return shapebuf;
}

const char32_t* jedit_postextof(W* ref) {
    Text t{posbuf};
    posbuf[0] = 0;
    const EditObject* E = eo(ref);
    t.put(U" Pos: ");
    t.num((long long)E->curline);
    t.put(U"/");
    t.num((long long)E->linecount);
    t.put(U",");
    t.num((long long)E->curcol);
    return posbuf;
}

namespace {

// The portable form of a time stamp: the date as year-month-day, the time
// as hours:minutes (and seconds).
int32_t plainstamp(int64_t secs, int32_t flags, char32_t* out, int32_t cap) {
    int32_t t[7];
    if (!penv_localtimeat(secs, t)) return 0;
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", t[0], t[1], t[2]);
    if (flags & 4) n += std::snprintf(text + n, sizeof text - size_t(n), " %02d:%02d", t[3], t[4]);
    if ((flags & 12) == 12) n += std::snprintf(text + n, sizeof text - size_t(n), ":%02d", t[5]);
    int32_t k = 0;
    for (; k < n && k < cap; k++) out[k] = char32_t(text[k]);
    return k;
}

}  // namespace

int32_t jedit_statustext(W node, char32_t* buf, int32_t cap, int32_t flags) {
    int32_t n = 0;
    W v = isref(node) ? symget(P(node)) : 0;
    W* f = isref(v) ? P(v) : nullptr;
    if (cap > 0) buf[0] = 0;
    if (!f || pkind(f) != PK_FUNCTION || !(kindword(f) & FPK_HASUSER)) return 0;
    auto put = [&](const char32_t* s) {
        while (*s && n < cap) buf[n++] = *s++;
    };
    if (cap > 16 && (flags & 2)) put(U" Last saved by: ");
    W user = f[FP_USER];
    UW len = isref(user) ? pocketcount(P(user)) : 0;
    if (len > 255) len = 255;
    if (int32_t(len) < cap - n)
        for (UW i = 0; i < len; i++) buf[n++] = char32_t(charat(P(user), i));
    int64_t secs = int64_t(f[FP_FIXTIME]);
    if (n < cap && secs) {
        char32_t stamp[128];
        int32_t k = editstatussvc.timestamp ? editstatussvc.timestamp(secs, flags, stamp, 128)
                                            : plainstamp(secs, flags, stamp, 128);
        if (k + 2 < cap - n) {
            buf[n++] = U':';
            buf[n++] = U' ';
            for (int32_t i = 0; i < k; i++) buf[n++] = stamp[i];
        }
    }
    if (n < cap) buf[n] = 0;
    return n;
}

const char32_t* jedit_statetext(W hwnd) {
    return jedit_withhwnd<const char32_t*>(hwnd, [](W* ref, int32_t) { return jedit_statetextof(ref); });
}
const char32_t* jedit_shapetext(W hwnd, int32_t flags) {
    return jedit_withhwnd<const char32_t*>(hwnd, [&](W* ref, int32_t) { return jedit_shapetextof(ref, flags); });
}
const char32_t* jedit_postext(W hwnd) {
    return jedit_withhwnd<const char32_t*>(hwnd, [](W* ref, int32_t) { return jedit_postextof(ref); });
}

uint8_t jedit_windowclass(W* ref) {
    if (edit_kind(ref) == JK_TRACER) return tracerstopped(ref) ? CC_TRACESTOPPED : CC_TRACERUNNING;
    return jedit_bgclass(ref);
}

uint8_t jedit_lineclass(W* ref, W line, uint32_t* mask) {
    const EditObject* E = eo(ref);
    *mask = 0;
    if (edit_kind(ref) != JK_TRACER) return jedit_bgclass(ref);
    if (intag(E, line)) return CC_TRACETAG;
    if (!inmember(E, line)) {
        *mask = 0xA0000000u;
        return CC_TRACERUNNING;
    }
    *mask = 0x80000000u;
    return tracerstopped(ref) ? CC_TRACESTOPPED : CC_TRACERUNNING;
}

const uint8_t* jedit_windowcolour(W hwnd) {
    return editcolours[0][jedit_withhwnd<uint8_t>(hwnd, [](W* ref, int32_t) { return jedit_windowclass(ref); })];
}
const uint8_t* jedit_guttercolour(W hwnd) {
    return editcolours[1][jedit_withhwnd<uint8_t>(hwnd, [](W* ref, int32_t) { return jedit_windowclass(ref); })];
}
const uint8_t* jedit_linecolour(W hwnd, W line, uint32_t* mask) {
    return editcolours[0][jedit_withhwnd<uint8_t>(hwnd, [&](W* ref, int32_t) { return jedit_lineclass(ref, line, mask); })];
}

int32_t jwm_edittype(W hwnd) {
    return jedit_withhwnd<int32_t>(hwnd, [](W* ref, int32_t kind) { return kind == JK_SESSION ? 0 : int32_t(eo(ref)->edittype); });
}
int32_t jedit_typebyhwnd(W hwnd) {
    return jedit_withhwnd<int32_t>(hwnd, [](W* ref, int32_t) { return int32_t(eo(ref)->edittype); });
}

int32_t jedit_canmark(W hwnd) {
    return jedit_withhwnd<int32_t>(hwnd, [](W* ref, int32_t kind) {
        if (kind == JK_TRACER) return 1;
        if (kind != JK_EDITOR) return 0;
        uint32_t t = uint32_t(eo(ref)->edittype);
        if (t != EDT_FUNCTION && t != EDT_NAMESPACE && t != EDT_CLASS) return 0;
        uint32_t c = isref(eo(ref)->name) ? symclass(P(eo(ref)->name)) : NC_UNDEF;
        return int32_t(c == NC_UNDEF || c == NC_FN || c == NC_OP || c == NC_NS);
    });
}

int32_t jedit_colourmode(W hwnd) {
    return jedit_withhwnd<int32_t>(hwnd, [](W* ref, int32_t) { return int32_t(eo(ref)->colouring); });
}

void jedit_setcolourmode(W hwnd, int32_t mode) {
    if (mode < 0 || mode > 3) return;
    jedit_withhwnd<int>(hwnd, [&](W* ref, int32_t kind) {
        eo(ref)->colouring = mode;
        if (eo(ref)->redraw < 4) eo(ref)->redraw = 4;
        if (editstatussvc.recolour) editstatussvc.recolour(ref);
        if (editstatussvc.refreshtree) editstatussvc.refreshtree(ref);
        if (kind != JK_SESSION && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, 3);
        edit_invalidate(ref);
        return 0;
    });
}

int32_t edittype_buttonid(uint32_t type) {
    static constexpr int ROWS[] = {1, 2, 5, 8, 9};
    for (int r : ROWS)
        if (edittype_value(r) == type) return ETD_BASE + r;
    return 0;
}

uint32_t edittype_ofbutton(int32_t id) {
    int32_t row = id - ETD_BASE;
    return row > 0 && edittype_buttonid(edittype_value(row)) == id ? edittype_value(row) : 0;
}

namespace {

// The dialog's name: its node in the namespace its parts lead to (made
// when absent) in the result register; nothing there when a part leads
// nowhere.  The current namespace is kept.
void resolvename(void* data) {
    auto* text = static_cast<const char16_t*>(data);
    UW n = 0;
    while (text[n]) n++;
    ProtectedLocal name, here;
    protpush(&here, si_ref(stateentry(SE_CURNS)));
    protpush(&name, A(getarray(ET_WCHAR16, 1, n)));
    for (UW i = 0; i < n; i++) static_cast<char16_t*>(pdata(P(name.pocket)))[i] = text[i];
    W* node = nswalk(&name.pocket, false, NSW_FIND, 0);
    slotrelease(&reg(REG_RESULT).pocket);
    if (node) reg(REG_RESULT).pocket = si_ref(A(node));
    protdrop(&name);
    nssetcur(P(here.pocket));
    protdrop(&here);
}

}  // namespace

void jedit_edittype(W* ref) {
    if (!editstatussvc.typedialog) return;
    char16_t name[256] = {};
    W sym = eo(ref)->name;
    UW len = isref(sym) ? symnamelen(P(sym)) : 0;
    if (len > 255) len = 255;
    for (UW i = 0; i < len; i++) name[i] = symname(P(eo(ref)->name))[i];
    uint32_t was = uint32_t(eo(ref)->edittype);
    uint32_t chosen = edittype_ofbutton(editstatussvc.typedialog(name, 255, was));
    if (!chosen) return;
    name[255] = 0;
    // a name of a namespace reached by its parts, not claimed by another window
    if (name[0] && jedit_trapped(resolvename, name) && isref(reg(REG_RESULT).pocket)) {
        ProtectedLocal node;
        protpush(&node, reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = 0;
        W* s = P(node.pocket);
        int32_t id = editref_id(ref);
        if (node.pocket != eo(ref)->name && !jedit_claim(s)) {
            jedit_releaseclaim(ref);
            jedit_setclaim(P(node.pocket), id);
            edit_release(&eo(ref)->name);
            eo(ref)->name = si_ref(node.pocket);
            W owner = P(node.pocket)[SYM_OWNER];
            edit_release(&eo(ref)->space);
            eo(ref)->space = si_ref(isref(owner) ? owner : stateentry(SE_CURNS));
        }
        protdrop(&node);
    }
    if (chosen != was) {
        eo(ref)->edittype = chosen;
        edit_invalidate(ref);
        jedit_markmodified(ref, 1, 1);
        if (eo(ref)->window && edithooks.post) edithooks.post(ref, WM_EDITSTATUS, -1);
    }
    if ((chosen & EDT_CLASS) && editstatussvc.showtree) editstatussvc.showtree(ref);
}
