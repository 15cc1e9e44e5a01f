// The bytecode check of a block of an editor's lines.
#include "editor/editcheck.h"

#include <algorithm>

#include "editor/editobj.h"
#include "editor/editoutline.h"
#include "editor/edittext.h"
#include "editor/gutter.h"
#include "exec/bccomp.h"
#include "exec/defn.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

W* itemsof(W v) { return static_cast<W*>(pdata(P(v))); }

// Leading blanks and tabs of item i of the vector in slot (a block's first
// or last line) become blanks, and a ∇ after them a blank: a copy.
void clearlead(W* slot, UW i) {
    ProtectedLocal t;
    protpush(&t, si_ref(itemsof(*slot)[i]));
    W* c = getarray(ET_WCHAR32, 1, pocketcount(P(t.pocket)));
    UW n = pocketcount(c);
    auto* d = static_cast<char32_t*>(pdata(c));
    const auto* s = static_cast<const char32_t*>(pdata(P(t.pocket)));
    UW k = 0;
    for (; k < n && (s[k] == U' ' || s[k] == U'\t'); k++) d[k] = U' ';
    for (UW j = k; j < n; j++) d[j] = s[j];
    if (k < n && s[k] == U'∇') d[k] = U' ';
    protdrop(&t);
    _relpref(&itemsof(*slot)[i]);
    itemsof(*slot)[i] = A(c);
}

// The texts of lines first .. last as a nested vector.
W* blocklines(W* ref, W first, W last) {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, UW(last - first + 1))));
    for (W i = first; i <= last; i++) itemsof(v.pocket)[i - first] = si_ref(jedit_linetext(ref, i));
    clearlead(&v.pocket, 0);
    if (last > first) clearlead(&v.pocket, UW(last - first));
    W* r = P(v.pocket);
    v.pocket = 0;
    protdrop(&v);
    return r;
}

void setcompiles(W* ref, W first, W last, bool on) {
    for (W i = first; i <= last; i++) {
        EditLine* l = eline(ref, i);
        l->flags = on ? l->flags | LF_COMPILES : l->flags & ~LF_COMPILES;
    }
}

// The pair (error, text) appended to the reasons of line.
void addreason(W* ref, W line, W error, W text) {
    ProtectedLocal pair, grown, t;
    protpush(&t, si_ref(text));
    protpush(&pair, A(getarray(ET_NESTED, 1, 2)));
    itemsof(pair.pocket)[0] = A(mkint(int32_t(error)));
    itemsof(pair.pocket)[1] = t.pocket;
    t.pocket = 0;
    W old = eline(ref, line)->reasons;
    UW n = isref(old) ? pocketcount(P(old)) : 0;
    protpush(&grown, A(getarray(ET_NESTED, 1, n + 1)));
    old = eline(ref, line)->reasons;
    for (UW i = 0; i < n; i++) itemsof(grown.pocket)[i] = si_ref(itemsof(old)[i]);
    itemsof(grown.pocket)[n] = pair.pocket;
    pair.pocket = 0;
    edit_release(&eline(ref, line)->reasons);
    eline(ref, line)->reasons = grown.pocket;
    grown.pocket = 0;
    protdrop(&grown);
    protdrop(&pair);
    protdrop(&t);
}

// The compiler's report on the function named by the character vector in
// the result register, in the current namespace: the report left in the
// result register, or nothing when the compiler could not run.
void compilenamed() {
    W name = reg(REG_RESULT).pocket;
    W* node = find_symbol(pdata(P(name)), pocketcount(P(name)), int(ptype(P(name))), nullptr, nullptr);
    slotrelease(&reg(REG_RESULT).pocket);
    W v = node ? symget(node) : 0;
    if (!isref(v)) return;
    ProtectedLocal fn;
    protpush(&fn, si_ref(v));
    if (bccompile(P(fn.pocket), 1, 1, 1, 1)) slotrelease(&reg(REG_RESULT).pocket);
    protdrop(&fn);
}

void repaintcolumn(W* ref) {
    W hwnd = eo(ref)->window;
    if (!hwnd || !guttersvc.invalidaterect) return;
    GutterRect rc;
    gutter_rect(hwnd, GC_BYTECODE, &rc);
    guttersvc.invalidaterect(hwnd, &rc);
}

bool ischaracter(W v) { return isref(v) && isarray(P(v)) && (typeinfo[ptype(P(v))].flags & TF_CHAR); }

}  // namespace

bool jedit_checkblock(W* ref, W first, W last) {
    first = std::max(first, W(0));
    last = std::min(last, eo(ref)->linecount - 1);
    if (first > last) return false;
    ProtectedLocal lines, scratch;
    protpush(&lines, A(blocklines(ref, first, last)));
    // the running code's namespace and registers are borrowed (a ⎕ED may wait inside a function)
    SpaceHold held{};
    edit_holdspace(&held, true);
    protpush(&scratch);
    // defined in a space of its own, the block replaces no function of the workspace
    nssetcurthis(rootns(), nullptr);
    scratch.pocket = A(nsnew());
    nssetcurthis(P(scratch.pocket), nullptr);
    reg(REG_RIGHT).pocket = si_ref(lines.pocket);
    bool defined = guarded([] { fixdefn(0); }) && ischaracter(reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    bool clean = false;
    if (defined) {
        setcompiles(ref, first, last, true);
        for (W i = first; i <= last; i++) edit_release(&eline(ref, i)->reasons);
        if (guarded(compilenamed) && isref(reg(REG_RESULT).pocket)) {
            ProtectedLocal report;
            protpush(&report, reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = 0;
            UW rows = prank(P(report.pocket)) == 2 ? pshape(P(report.pocket))[0] : 0;
            for (UW r = 0; r < rows; r++) {
                W* row = itemsof(report.pocket) + 4 * r;
                W line = first + W(pock_firstint64(P(row[1])));
                if (line < first || line > last) continue;
                eline(ref, line)->flags &= ~LF_COMPILES;
                addreason(ref, line, W(pock_firstint64(P(itemsof(report.pocket)[4 * r]))), itemsof(report.pocket)[4 * r + 3]);
            }
            clean = rows == 0;
            protdrop(&report);
        }
    } else {
        setcompiles(ref, first, last, false);
    }
    edit_spaceback(&held);
    protdrop(&lines);
    repaintcolumn(ref);
    return clean;
}

namespace {

bool isfunction(const OutlineItem* o) { return o->code == OK_FUNCTION || o->code == OK_DFN; }

// The outermost function block that holds line, or the first that starts
// at or after from when line is negative: null when none.
const OutlineItem* functionblock(W* ref, W line, W from) {
    const OutlineItem* best = nullptr;
    for (const OutlineItem* o = jedit_outlineitems(ref); o; o = o->next) {
        if (!isfunction(o) || (line >= 0 ? o->first > line || o->last < line : o->first < from)) continue;
        if (!best || o->first < best->first || (o->first == best->first && o->last > best->last)) best = o;
    }
    return best;
}

// The bytecode column is shown for the window's edit type, with room.
bool available(W* ref) {
    if (!gutter_shown(ref, GC_BYTECODE)) return false;
    for (const GutterColumn* c = guttercolumns; c->id; c++)
        if (c->id == GC_BYTECODE && !gutter_colwidth(ref, c)) return false;
    return true;
}

}  // namespace

bool jedit_checktext(W* ref) {
    if (!available(ref)) return false;
    uint32_t type = uint32_t(eo(ref)->edittype);
    if (type == EDT_FUNCTION) return jedit_checkblock(ref, 0, eo(ref)->linecount - 1);
    if (!(type & EDT_SCRIPTS)) return false;
    const OutlineItem* o = functionblock(ref, eo(ref)->curline, 0);
    return o && jedit_checkblock(ref, o->first, o->last);
}

void jedit_checkscript(W* ref) {
    if (!(uint32_t(eo(ref)->edittype) & EDT_SCRIPTS) || !available(ref)) return;
    // the outline is asked again for each block: a check may move the heap
    for (W from = 0; const OutlineItem* o = functionblock(ref, -1, from);) {
        const W last = o->last;
        jedit_checkblock(ref, o->first, last);
        from = last + 1;
    }
}

void jedit_bytecodeonoff(W* ref, int32_t on) {
    if (on) jedit_checktext(ref);
}
