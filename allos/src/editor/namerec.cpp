// Name records of the object under a window's caret, and the current object.
#include "editor/namerec.h"

#include <algorithm>

#include "classes/oo_core.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editreload.h"
#include "editor/edittext.h"
#include "editor/jwm.h"
#include "exec/names.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/eltype.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "session/sessmouse.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

W emptyitem() { return si_ref(rootarea[RW_ZILDE]); }

W* items(W rec) { return static_cast<W*>(pdata(P(rec))); }

// Look the 2-byte name in item 0 of the record up; the node with a reference into item 1.
void lookup(ProtectedLocal* rec) {
    W name = items(rec->pocket)[NR_NAME];
    UW n = pocketcount(P(name));
    if (!n) return;
    W* node = nslookup16(static_cast<const char16_t*>(pdata(P(name))), n);
    if (!node) return;
    W* slot = &items(rec->pocket)[NR_SYMBOL];
    _relpref(slot);
    *slot = si_ref(A(node));
}

// Runs under the recovery point: the finder's record into the slot.
void findcurrent(void* slot) { *static_cast<W*>(slot) = jwm_objectatcursor(jwm_curhandle()); }

// The display name of the class of an instance held by the symbol, or null.
const char16_t* classname(W* node, UW* n) {
    W v = node ? symget(node) : 0;
    W* ns = isref(v) ? oons(v) : nullptr;
    W* cls = ns ? ooinstclass(ns) : nullptr;
    if (!cls || !isref(cls[NS_NAME])) return nullptr;
    W* sym = P(cls[NS_NAME]);
    *n = std::min<UW>(symnamelen(sym), 32);
    return symname(sym);
}

}  // namespace

W* jwm_namerecord(W* line, UW start, UW length, int lookupit) {
    ProtectedLocal rec;
    protpush(&rec, A(getarray(ET_NESTED, 1, NR_ITEMS)));
    for (UW i = 0; i < NR_ITEMS; i++) items(rec.pocket)[i] = emptyitem();
    UW n = pocketcount(P(*line));
    UW from = std::min(start, n), count = std::min(length, n - from);
    W* name = getarray(ET_WCHAR16, 1, count);
    const auto* text = static_cast<const char32_t*>(pdata(P(*line)));
    auto* out = static_cast<char16_t*>(pdata(name));
    // a character past 16 bits is no name character: it stands as the replacement character
    for (UW i = 0; i < count; i++) out[i] = text[from + i] > 0xFFFF ? u'\uFFFD' : char16_t(text[from + i]);
    W* slot = &items(rec.pocket)[NR_NAME];
    _relpref(slot);
    *slot = A(name);
    int64_t at = jade_bracketline(static_cast<const char32_t*>(pdata(P(*line))), from + count, n);
    if (at >= 0) {
        W* number = mkint(int32_t(at));
        slot = &items(rec.pocket)[NR_LINE];
        _relpref(slot);
        *slot = A(number);
    }
    if (lookupit) lookup(&rec);
    W* r = P(rec.pocket);
    rec.pocket = 0;
    protdrop(&rec);
    return r;
}

W* namerec_symbol(W rec) {
    W s = isref(rec) ? items(rec)[NR_SYMBOL] : 0;
    return isref(s) && s != rootarea[RW_ZILDE] ? P(s) : nullptr;
}

int64_t namerec_line(W rec) {
    W l = isref(rec) ? items(rec)[NR_LINE] : 0;
    if (!isref(l) || pocketcount(P(l)) != 1 || !wholetype(ptype(P(l)))) return -1;
    return wholeat(pdata(P(l)), ptype(P(l)), 0);
}

W* jedit_finder(W* ref, W* col, W* line, W* symbol) {
    ProtectedLocal text;
    SpaceHold held{};
    edit_holdspace(&held, false);
    jedit_enterspace(ref);
    W cur = eo(ref)->curline, c = eo(ref)->curcol;
    W t = jedit_linetext(ref, cur);
    protpush(&text, isref(t) ? si_ref(t) : si_ref(rootarea[RW_EMPTYSTR]));
    if (!isref(t)) tochartype(&text.pocket, ET_WCHAR32, 0);
    UW n = pocketcount(P(text.pocket));
    W* rec = nullptr;
    // name segments from the start of the line, each after the character
    // that ends the one before
    for (UW at = 0; c > 0 && at < n && W(at) <= c;) {
        UW len = UW(nameextent(static_cast<const char32_t*>(pdata(P(text.pocket))) + at, n - at, 0));
        if (len && W(at + len) >= c) {
            rec = jwm_namerecord(&text.pocket, at, len, 1);
            break;
        }
        at += len + 1;
    }
    if (!rec) rec = jwm_namerecord(&text.pocket, UW(c ? c - 1 : 0), 1, 0);
    edit_spaceback(&held);
    if (col) *col = c;
    if (line) *line = cur;
    if (symbol) *symbol = isref(eo(ref)->name) ? si_ref(eo(ref)->name) : 0;
    return rec;
}

W jedit_objectatcursor(W* ref) { return A(jedit_finder(ref, nullptr, nullptr, nullptr)); }

UW namerec_status(W rec, char32_t* buf, UW cap) {
    W* node = namerec_symbol(rec);
    if (!node || !symget(node)) return 0;
    W name = items(rec)[NR_NAME];
    UW n = std::min(pocketcount(P(name)), cap);
    const auto* s = static_cast<const char16_t*>(pdata(P(name)));
    for (UW i = 0; i < n; i++) buf[i] = s[i];
    UW cn = 0;
    const char16_t* cls = classname(node, &cn);
    if (cls && n + cn + 3 <= cap) {
        buf[n++] = U' ';
        buf[n++] = U'(';
        for (UW i = 0; i < cn; i++) buf[n++] = cls[i];
        buf[n++] = U')';
    }
    return n;
}

void jwm_nameatcursor() {
    if (!jwm_table() || jwm.current < 0) return;
    ProtectedLocal found;
    protpush(&found);
    si_pushregs(0, 6);
    si_pushmark();
    bool ok = jedit_trapped(findcurrent, &found.pocket);
    si_popmark();
    si_popregs(0, 6);
    if (ok) {
        edit_release(&stateentry(SE_CUROBJ));
        stateentry(SE_CUROBJ) = found.pocket;
        found.pocket = 0;
        char32_t text[NR_STATUSMAX];
        if (UW n = namerec_status(stateentry(SE_CUROBJ), text, NR_STATUSMAX))
            if (jwmscreensvc.statusfields) jwmscreensvc.statusfields(ST_CUROBJ, text, int32_t(n));
    }
    protdrop(&found);
}
