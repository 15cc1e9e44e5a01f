// Selections copied out of development windows as chains of line records.
#include "editor/seltext.h"

#include <algorithm>
#include <cstdint>

#include "editor/editdisp.h"
#include "editor/editobj.h"
#include "editor/jwm.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/selrec.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "state/stack.h"

namespace {

// The session counts its text rows from the oldest line, which it numbers last.
int32_t lineofrow(W* ref, int32_t row) {
    return eo(ref)->edittype == EDT_SESSION ? int32_t(sesstext()->count) - 1 - row : row;
}
// Characters of text row row, as the line reader gives them.
int32_t rowlength(W* ref, int32_t row) { return jedit_linechars(ref, lineofrow(ref, row), nullptr, nullptr, 0, INT32_MAX); }

// Put a record for the segment of row at the head of the chain in root slot 14.
void prependrow(W* ref, const SelectionRecord* s, int32_t row) {
    SelSegment g = jwm_selsegment(s, row, rowlength(ref, row));
    const UW n = UW(g.to - g.from);
    ProtectedLocal text, colours;
    protpush(&text, A(getarray(ET_WCHAR32, 1, n)));
    kindword(P(text.pocket)) |= KW_KEEPTYPE;
    protpush(&colours, A(getarray(ET_INT8, 1, n)));
    kindword(P(colours.pocket)) |= KW_KEEPTYPE;
    jedit_linechars(ref, lineofrow(ref, row), static_cast<char32_t*>(pdata(P(text.pocket))),
                    static_cast<uint8_t*>(pdata(P(colours.pocket))), g.from, g.to);
    W* rec = editline_new(&text.pocket);
    auto* line = reinterpret_cast<EditLine*>(rec);
    line->colours = colours.pocket;
    colours.pocket = 0;
    line->cache = stateentry(SE_SELCOPY);
    stateentry(SE_SELCOPY) = A(rec);
    protdrop(&colours);
    protdrop(&text);
}

// The chain in root slot 14 read a line at a time (nothing allocates
// meanwhile), for the selected-text slot.
struct {
    int64_t at;
    W record;
} chain;
bool chainline(int64_t i, const char32_t** text, int64_t* n) {
    if (i == 0) chain = {0, stateentry(SE_SELCOPY)};
    for (; chain.at < i && isref(chain.record); chain.at++) chain.record = reinterpret_cast<EditLine*>(chain.record)->cache;
    if (chain.at != i || !isref(chain.record)) return false;
    W t = reinterpret_cast<EditLine*>(chain.record)->text;
    *text = static_cast<const char32_t*>(pdata(P(t)));
    *n = int64_t(pocketcount(P(t)));
    return true;
}

}  // namespace

SelSegment jwm_selsegment(const SelectionRecord* s, int32_t row, int32_t rowlen) {
    int32_t from = 0, to = rowlen;
    if (s->block) {
        from = s->startcol;
        to = s->endcol;
    } else if (row == s->startrow) {
        from = s->startcol;
        if (row == s->endrow) to = s->endcol;
    } else if (row == s->endrow) {
        to = s->endcol;
    }
    to = std::clamp(to, 0, rowlen);
    return {std::clamp(from, 0, to), to};
}

int32_t jwm_selectedtext(W hwnd) {
    edit_release(&stateentry(SE_SELCOPY));
    const int32_t index = jwm_table() ? jwm_indexbyhandle(hwnd) : -1;
    const SelectionRecord* s = selsvc.get ? selsvc.get(reinterpret_cast<SelWindow>(hwnd)) : nullptr;
    if (index < 0 || !s || selempty(s)) return 0;
    const int saved = curspace();
    setspace(MAINSPACE);
    ProtectedLocal r;
    protpush(&r);
    // the session's record moves with its space: its own slot, which the
    // collector keeps current, stands for it (and holds no count)
    W* ref = jwm_kind(index) == JK_SESSION ? reinterpret_cast<W*>(&sessst) : &r.pocket;
    if (ref == &r.pocket) editref_set(&r.pocket, index);
    // last row first, each put in front: the chain runs from the first row
    for (int32_t row = s->endrow; row >= s->startrow; row--) prependrow(ref, s, row);
    protdrop(&r);
    setspace(saved);
    return 1;
}

int32_t jwm_seltoslot(SelWindow w) {
    const int32_t index = jwm_indexofwindow(w);
    if (index < 0 || jwm_kind(index) == JK_SESSION) return seltext_standin(w);
    if (!jwm_selectedtext(jwm_handleword(w))) {
        selslot_release();
        return 0;
    }
    return selslot_fill(w, chainline);
}

W* jwm_oneline(W* slot) {
    ProtectedLocal line;
    protpush(&line, A(editline_new(slot)));
    edit_release(slot);
    return vecofheld(&line, 1);
}

void jwm_fromlines(W* slot) {
    UW n = 0;
    for (W l = *slot; isref(l); l = reinterpret_cast<EditLine*>(l)->cache) n++;
    ProtectedLocal out;
    protpush(&out, A(getarray(ET_NESTED, 1, n)));
    // the texts taken first (no allocation), then each made 4-byte in turn
    W l = *slot;
    for (UW i = 0; i < n; i++, l = reinterpret_cast<EditLine*>(l)->cache)
        static_cast<W*>(pdata(P(out.pocket)))[i] = si_ref(reinterpret_cast<EditLine*>(l)->text);
    for (UW i = 0; i < n; i++) {
        ProtectedLocal text;
        W* item = static_cast<W*>(pdata(P(out.pocket))) + i;
        protpush(&text, *item);
        *item = 0;
        tochartype(&text.pocket, ET_WCHAR32, 1);
        static_cast<W*>(pdata(P(out.pocket)))[i] = text.pocket;
        text.pocket = 0;
        protdrop(&text);
    }
    edit_release(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}

void jwm_tolines(W* slot) {
    const UW n = pocketcount(P(*slot));
    ProtectedLocal out, text;
    protpush(&out, A(getarray(ET_NESTED, 1, n ? n : 1)));
    protpush(&text);
    for (UW i = 0; i < pocketcount(P(out.pocket)); i++) static_cast<W*>(pdata(P(out.pocket)))[i] = 0;
    for (UW i = n ? n : 1; i-- > 0;) {
        text.pocket = n ? si_ref(static_cast<W*>(pdata(P(*slot)))[i]) : si_ref(rootarea[RW_EMPTYSTR]);
        if (!prank(P(text.pocket))) {
            W* one = getarray(ET_WCHAR32, 1, 1);
            static_cast<char32_t*>(pdata(one))[0] = char32_t(charat(P(text.pocket), 0));
            edit_release(&text.pocket);
            text.pocket = A(one);
        }
        tochartype(&text.pocket, ET_WCHAR32, 1);
        W* rec = editline_new(&text.pocket);
        edit_release(&text.pocket);
        static_cast<W*>(pdata(P(out.pocket)))[i] = A(rec);
    }
    protdrop(&text);
    edit_release(slot);
    *slot = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}
