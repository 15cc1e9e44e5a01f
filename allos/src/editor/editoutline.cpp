// The outline of an editor's text, made by the colouring engine and kept
// in the edit object.
#include "editor/editoutline.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editobj.h"
#include "editor/edittext.h"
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
