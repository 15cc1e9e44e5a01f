// Line marks of the functions of a script shown in one window.
#include "editor/scriptmarks.h"

#include <algorithm>

#include "classes/oo_core.h"
#include "classes/oo_memberpos.h"
#include "editor/editmarks.h"
#include "editor/editobj.h"
#include "editor/tracer.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qmarks.h"

namespace {

// Keyword codes of the members that are functions: ∇ and a named dfn.
constexpr int64_t MC_DEFINED = 61, MC_DFN = 27;

W* itemsof(W v) { return static_cast<W*>(pdata(P(v))); }
int64_t itemint(W rec, int i) { return pock_firstint64(P(itemsof(rec)[i])); }

// The member positions of the script the edited name holds (borrowed), or 0.
W memberlist(W* ref) {
    W name = eo(ref)->name;
    W v = isref(name) ? symget(P(name)) : 0;
    W* ns = isref(v) ? oons(v) : nullptr;
    W src = ns ? ooinfoitem(ns, CI_SOURCE) : 0;
    if (!isref(src) || pkind(P(src)) != PK_NESTED || !pocketcount(P(src))) return 0;
    W rec = itemsof(src)[0];
    if (!isref(rec) || pkind(P(rec)) != PK_NESTED || pocketcount(P(rec)) <= SR_MEMBERS) return 0;
    W list = itemsof(rec)[SR_MEMBERS];
    return isref(list) && pkind(P(list)) == PK_NESTED ? list : 0;
}

// The marks of lines first .. end-1 into the function's lines from at on.
void tofn(W* ref, W* sym, W first, W end, W at) {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_INT32, 1, UW(end - first))));
    auto* d = static_cast<int32_t*>(pdata(P(v.pocket)));
    for (W i = first; i < end; i++) d[i - first] = int32_t(eline(ref, i)->flags & LF_MARKS);
    fnflags_set(sym, &v.pocket, at);
    protdrop(&v);
}

bool loadone(W* ref, W* sym, W first, W end, void*) {
    jedit_applyfnmarks(ref, sym, first, end);
    return false;
}

// The member that covers the line takes its mark.
bool markone(W* ref, W* sym, W first, W end, void* data) {
    W line = *static_cast<W*>(data);
    if (line < first || line >= end) return false;
    if (fnflags_markable(sym)) {
        tofn(ref, sym, line, line + 1, line - first);
        if (jedit_istraced(ref, P(*sym)) && editmarksvc.framemark)
            editmarksvc.framemark(ref, line - eo(ref)->memberfirst, eline(ref, line)->flags & LF_MARKS);
    }
    return true;
}

}  // namespace

void jedit_eachscriptfn(W* ref, ScriptFnFn fn, void* data) {
    ProtectedLocal list, sym;
    protpush(&list, si_ref(memberlist(ref)));
    protpush(&sym);
    UW n = isref(list.pocket) ? pocketcount(P(list.pocket)) : 0;
    for (UW i = 0; i < n; i++) {
        W r = itemsof(list.pocket)[i];
        int64_t code = itemint(r, MP_CODE);
        if (!isref(itemsof(r)[MP_SYMBOL]) || (code != MC_DEFINED && code != MC_DFN)) continue;
        W first = W(itemint(r, MP_FIRST)), end = W(itemint(r, MP_LAST)) + 1;
        sym.pocket = si_ref(itemsof(r)[MP_SYMBOL]);
        bool done = fn(ref, &sym.pocket, first, end, data);
        edit_release(&sym.pocket);
        if (done) break;
    }
    protdrop(&sym);
    protdrop(&list);
}

bool jedit_istraced(W* ref, W* sym) {
    W* f = trace_frame(ref);
    if (!f || !(pclass(f) == FC_FUNCTION || hastag(f, TAG_DFN))) return false;
    W v = symget(sym);
    return isref(v) && trace_fnof(f) == v;
}

void jedit_scriptmark(W* ref, W line) { jedit_eachscriptfn(ref, markone, &line); }

void jedit_loadscriptmarks(W* ref) { jedit_eachscriptfn(ref, loadone, nullptr); }

