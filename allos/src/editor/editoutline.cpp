// The outline of an editor's text, made by the colouring engine and kept
// in the edit object.
#include "editor/editoutline.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editobj.h"
#include "editor/edittext.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "editor/tracer.h"
#include "exec/scan.h"
#include "format/utf.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "session/linecolour.h"

namespace {

// The fields of a node in the outline slot, after the serial and the count.
enum : int32_t {
    F_FIRST, F_LAST, F_CODE, F_OPENLINE, F_OPENCOL, F_CLOSELINE, F_CLOSECOL, F_CLOSECODE, F_FLAGS, F_DEPTH,
    F_NAMECOL,   // the name's column in the node's first line, -1 for none
    F_NAMELEN, FIELDS
};
constexpr UW HEAD = 2;

// The colouring engine's text and the items of the slot read last: native
// memory outside every frame an error can jump over.
ColourText building;
struct Decoded {
    int32_t serial = 0;
    std::vector<OutlineItem> items;
    std::u32string names;
};
Decoded decoded;
int32_t serials = 0;

int32_t* fields(W slot) { return static_cast<int32_t*>(pdata(P(slot))); }

bool outlined(W* ref) {
    const EditObject* E = eo(ref);
    return (uint32_t(E->edittype) & EK_SCRIPTS) && E->colouring != 2 && E->colouring != 3;
}

// The lines coloured with the outline built, the nodes put in the slot.
void build(W* ref) {
    building = ColourText{};
    UW count = 0;
    if (outlined(ref)) {
        const W n = eo(ref)->linecount;
        building.kind = uint32_t(eo(ref)->edittype);
        building.editwindow = true;
        building.lines.resize(size_t(n));
        for (W i = 0; i < n; i++) {
            W t = jedit_linetext(ref, i);
            if (t) building.lines[size_t(i)].text.assign(jedit_chars(t), size_t(jedit_textlen(t)));
        }
        if (n) newcol_lines(&building, 0, int32_t(n) - 1, 0);
        count = building.outline.size();
        // each line keeps its classes for the display lines
        for (W i = 0; i < n; i++) {
            const std::vector<uint8_t>& c = building.lines[size_t(i)].colours;
            W* cv = getarray(ET_INT8, 1, c.size());
            kindword(cv) |= KW_KEEPTYPE;
            std::copy(c.begin(), c.end(), static_cast<uint8_t*>(pdata(cv)));
            edit_release(&eline(ref, i)->colours);
            eline(ref, i)->colours = A(cv);
        }
    }
    W* v = getarray(ET_INT32, 1, HEAD + FIELDS * count);
    kindword(v) |= KW_KEEPTYPE;   // read as int32 words, never narrowed
    int32_t* d = static_cast<int32_t*>(pdata(v));
    d[0] = ++serials;
    d[1] = int32_t(count);
    for (UW k = 0; k < count; k++) {
        const OutlineItem& o = building.outline[k];
        int32_t* f = d + HEAD + FIELDS * k;
        const int32_t namecol = o.name ? int32_t(o.name - building.lines[size_t(o.first)].text.data()) : -1;
        const int32_t at[FIELDS] = {o.first,    o.last,     o.code,      o.openline, o.opencol,
                                    o.closeline, o.closecol, o.closecode, int32_t(o.flags), o.depth,
                                    namecol,    int32_t(o.namelen)};
        std::copy(at, at + FIELDS, f);
    }
    building = ColourText{};
    edit_release(&eo(ref)->outline);
    eo(ref)->outline = A(v);
}

// The slot's nodes as items, their names copied from the lines as they
// stand (a name the line no longer holds whole is cut to what is there).
void decode(W* ref) {
    const int32_t* d = fields(eo(ref)->outline);
    const UW count = UW(d[1]);
    decoded.serial = d[0];
    decoded.items.assign(count, OutlineItem{});
    decoded.names.clear();
    std::vector<UW> at(count);
    for (UW k = 0; k < count; k++) {
        const int32_t* f = d + HEAD + FIELDS * k;
        OutlineItem& o = decoded.items[k];
        o.first = f[F_FIRST], o.last = f[F_LAST], o.code = f[F_CODE];
        o.openline = f[F_OPENLINE], o.opencol = f[F_OPENCOL];
        o.closeline = f[F_CLOSELINE], o.closecol = f[F_CLOSECOL], o.closecode = f[F_CLOSECODE];
        o.flags = uint32_t(f[F_FLAGS]), o.depth = f[F_DEPTH];
        at[k] = decoded.names.size();
        W t = jedit_linetext(ref, o.first);
        const W len = jedit_textlen(t), col = f[F_NAMECOL];
        if (col < 0 || col >= len) continue;
        const W n = std::min<W>(f[F_NAMELEN], len - col);
        decoded.names.append(jedit_chars(t) + col, size_t(n));
        o.namelen = uint32_t(n);
    }
    // the names' text is complete: now the pointers into it hold
    for (UW k = 0; k < count; k++) {
        OutlineItem& o = decoded.items[k];
        if (o.namelen) o.name = decoded.names.data() + at[k];
        o.next = k + 1 < count ? &decoded.items[k + 1] : nullptr;
    }
}

EditOutline block;
const EditOutline* blockof(const OutlineItem* o) {
    if (!o) return nullptr;
    block = {o->first, o->last, o->opencol, o->closecol};
    return &block;
}

}  // namespace

const OutlineItem* jedit_outlineitems(W* ref) {
    if (!editobj_is(*ref)) return nullptr;   // the session's record has none
    if (!isref(eo(ref)->outline)) build(ref);
    if (fields(eo(ref)->outline)[0] != decoded.serial) decode(ref);
    return decoded.items.empty() ? nullptr : decoded.items.data();
}

void jedit_recolour(W* ref, W level) {
    if (level >= EDR_REBUILD) edit_release(&eo(ref)->outline);
}

const EditOutline* jedit_outlineat(W* ref, W line) {
    for (const OutlineItem* o = jedit_outlineitems(ref); o; o = o->next)
        if (o->first == line && o->last > o->first) return blockof(o);
    return nullptr;
}

const EditOutline* jedit_blockstart(W* ref, W line, W col) {
    return blockof(kwitemat(jedit_outlineitems(ref), int32_t(line), int32_t(col)));
}

const EditOutline* jedit_blockend(W* ref, W line, W col) {
    return blockof(kwenditemat(jedit_outlineitems(ref), int32_t(line), int32_t(col)));
}

bool jedit_functionat(W* ref, W line, W* first, W* last) {
    const OutlineItem* o = ctlitem1(jedit_outlineitems(ref), int32_t(line), OK_FUNCTION);
    if (!o) return false;
    *first = o->first;
    *last = o->last;
    return true;
}

W jedit_fnline(W* ref, W line) {
    if (!(eo(ref)->edittype & (EDT_SCRIPTS | EDT_MULTIPLE)) || line < 0 || line >= eo(ref)->linecount) return -1;
    static constexpr int32_t blocks[2] = {OK_FUNCTION, OK_DFN};
    const OutlineItem* o = ctlitemat(jedit_outlineitems(ref), int32_t(line), 2, blocks);
    if (!o) return -1;
    // a collapsed block shows its first line alone, unnumbered
    if (line + 1 < eo(ref)->linecount && eline(ref, line + 1)->fold > eline(ref, line)->fold) return -1;
    return line - o->first;
}

// ---- the window-level entries ------------------------------------------------------------

namespace {

// The plain templates: a class, a property or a function of the name, its
// first and last lines.
void membertext(int32_t kind, const char32_t* name, UW n) {
    const std::u32string_view lead = kind == OK_CLASS ? U":Class " : kind == OK_PROPERTY ? U":Property " : U"∇ ";
    const std::u32string_view end = kind == OK_CLASS ? U":EndClass" : kind == OK_PROPERTY ? U":EndProperty" : U"∇";
    if (kind != OK_CLASS && kind != OK_PROPERTY && kind != OK_FUNCTION) return;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = itemvector(2, [&](UW i) {
        const std::u32string_view head = i == 0 ? lead : end;
        const UW len = head.size() + (i ? 0 : n);
        W* t = getarray(ET_WCHAR32, 1, len);
        auto* d = static_cast<char32_t*>(pdata(t));
        std::copy(head.begin(), head.end(), d);
        if (!i) std::copy(name, name + n, d + head.size());
        return A(t);
    });
}

}  // namespace

EditOutlineService editoutlinesvc = {membertext};

const OutlineItem* jedit_outline(W hwnd) {
    return jedit_withwindow(hwnd, static_cast<const OutlineItem*>(nullptr), jedit_outlineitems);
}

int jedit_walkoutline(W hwnd, OutlineWalker fn, void* data) {
    return jedit_withwindow(hwnd, 0, [=](W* ref) {
        for (const OutlineItem* o = jedit_outlineitems(ref); o; o = o->next)
            if (o->first < eo(ref)->linecount && !eline(ref, o->first)->fold)
                if (int r = fn(o, data)) return r;
        return 0;
    });
}

const OutlineItem* jedit_nodeatcursor(W hwnd) {
    struct Around {
        W top;
        const OutlineItem* found;
    } at = {jedit_withwindow(hwnd, W(-1), [](W* ref) { return eo(ref)->topline; }), nullptr};
    if (at.top < 0) return nullptr;
    // items come outer first: the last one around the line is the innermost
    jedit_walkoutline(hwnd, [](const OutlineItem* o, void* d) {
        auto* a = static_cast<Around*>(d);
        if (o->first <= a->top && a->top <= o->last) a->found = o;
        return 0;
    }, &at);
    return at.found;
}

void jedit_fold(W* ref, const EditOutline* node, int32_t open, int32_t all) {
    if (all) {
        const W n = eo(ref)->linecount;
        for (W i = 0; i < n; i++) eline(ref, i)->fold = 0;
        if (!open)
            for (const OutlineItem* o = jedit_outlineitems(ref); o; o = o->next)
                for (W i = o->first + 1; i <= std::min<W>(o->last, n - 1); i++) eline(ref, i)->fold++;
    } else {
        if (!node) node = jedit_outlineat(ref, eo(ref)->curline);
        if (node && open && jedit_foldstart(ref, node->first)) jedit_outlinetoggle(ref, node);
    }
    edit_invalidate(ref);
}

void jedit_foldhwnd(W hwnd, const EditOutline* node, int32_t open, int32_t all) {
    jedit_withwindow(hwnd, 0, [=](W* ref) {
        jedit_fold(ref, node, open, all);
        return 0;
    });
}

void jedit_gotoline(int32_t index, W line, const char32_t* name, UW n, int32_t kind, int32_t flag) {
    ProtectedLocal r;
    W* ref = editref_hold(&r, index >= 0 && index < jwm.count ? index : -1);
    if (editobj_is(*ref)) {
        const bool make = !isref(reg(REG_RIGHT).pocket);
        if (make && editoutlinesvc.membertext) editoutlinesvc.membertext(kind, name, n);
        if (isref(reg(REG_RIGHT).pocket)) {
            if (line < 0) line = eo(ref)->curline;
            W at = firstchildline(jedit_outlineitems(ref), int32_t(line), kind, flag);
            jedit_insertmember(index, at >= 0 ? at : std::max<W>(line, 1));
        }
        if (make) slotrelease(&reg(REG_RIGHT).pocket);
    }
    protdrop(&r);
}

namespace {

// The cursor to line, column 0: a move that can be undone when the
// window's text has a history to undo.
void definitionat(W* ref, W line) {
    if (isref(eo(ref)->undo)) {
        jedit_linein(ref);
        const int began = jedit_groupbegin(ref);
        undo_pushcursor(ref, eo(ref)->curline);
        if (began) jedit_groupend(ref);
    }
    jedit_setcursor(ref, std::clamp(line, W(0), std::max(eo(ref)->linecount - 1, W(0))), 0);
    jedit_showcursor(ref, 0);
}

// A tracer shown a definition is an editor from then on, coming back to
// the traced line when it closes.
W tracedline(W* ref) {
    W* frame = trace_frame(ref);
    return frame ? trace_lineof(frame) : eo(ref)->curline;
}
void toeditor(W* ref, W traced) {
    jwm_settype(ref, JK_EDITOR);
    jedit_untag(ref, 1);
    eo(ref)->tracerline = traced + 1;
}

}  // namespace

void jedit_gotodefinition(W hwnd, const char32_t* name, UW n, W offset) {
    jedit_withwindow(hwnd, 0, [=](W* ref) {
        const W count = eo(ref)->linecount;
        const OutlineItem* found = itemfind(jedit_outlineitems(ref), int32_t(count), name, n, nullptr);
        const W traced = edit_kind(ref) == JK_TRACER ? tracedline(ref) : -1;
        if (found) {
            definitionat(ref, found->first + offset);
        } else {
            // a new function: inside the member the part before the last full stop names
            UW dot = n;
            while (dot && name[dot - 1] != U'.') dot--;
            W at = 0;
            if (dot) {
                const OutlineItem* within = itemfind(jedit_outlineitems(ref), int32_t(count), name, dot - 1, nullptr);
                if (!within) return 0;
                at = within->first + 1;
            }
            // the registers of the running code stay as they are
            ProtectedLocal saved[3];
            edit_regsaside(saved);
            jedit_gotoline(jwm_indexbyhandle(hwnd), at, name + dot, n - dot, OK_FUNCTION, OK_SPACE);
            edit_regsback(saved);
            prot_cutback(&saved[2]);
        }
        if (traced >= 0) toeditor(ref, traced);
        jedit_clearselection(ref);
        return 0;
    });
}

bool jedit_gotodefvalue(int32_t index, W offset, W value) {
    constexpr UW MAXNAME = 1023;
    W* v = isref(value) ? P(value) : nullptr;
    if (!v || !isarray(v) || prank(v) > 1 || !(typeinfo[ptype(v)].flags & TF_CHAR)) return false;
    const UW n = pocketcount(v);
    if (!n || n > MAXNAME) return false;
    char32_t name[MAXNAME];
    for (UW i = 0; i < n; i++) name[i] = char32_t(charat(v, i));
    if (dottedname(name, n, ET_WCHAR32, nullptr, nullptr) != n) return false;
    ProtectedLocal ed;
    protpush(&ed);
    editref_set(&ed.pocket, index);
    const W hwnd = isref(ed.pocket) ? jwm_handlebyid(jwm_record(index)[JR_ID]) : 0;
    if (hwnd) {
        SpaceHold held{};
        edit_holdspace(&held, false);
        jedit_enterspace(&ed.pocket);
        jedit_gotodefinition(hwnd, name, n, offset);
        edit_spaceback(&held);
    }
    protdrop(&ed);
    return hwnd != 0;
}

int32_t jedit_newmembertext(W hwnd, int32_t kind, char16_t* out) {
    out[0] = 0;
    int32_t number = jedit_withwindow(hwnd, int32_t(-1), [kind](W* ref) {
        int32_t k = 0;
        for (const OutlineItem* o = jedit_outlineitems(ref); o; o = o->next)
            k += kind == OK_ANY || o->code == kind ||
                 (kind == OK_SPACE && (o->code == OK_CLASS || o->code == OK_INTERFACE || o->code == OK_NAMESPACE));
        return k;
    });
    int32_t start = 0, wordlen = 0;
    const char16_t* text = number < 0 ? nullptr : membertemplate(kind, number, &start, &wordlen);
    if (!text) return 0;
    UW len = 0;
    for (; text[len] && len < MEMBERTEXT_MAX; len++) out[len] = text[len];
    out[len] = 0;
    return start | (start + wordlen + 1) << 16;
}
