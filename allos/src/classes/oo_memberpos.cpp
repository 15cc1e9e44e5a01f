// Member positions of scripts.
#include "classes/oo_memberpos.h"

#include <climits>
#include <string>
#include <vector>

#include "classes/oo_core.h"
#include "classes/oo_outline.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

W* itemsof(W v) { return static_cast<W*>(pdata(P(v))); }

// The name of a symbol as 4-byte characters.
std::u32string symtext(W* sym) {
    const char16_t* s = symname(sym);
    return std::u32string(s, s + symnamelen(sym));
}

// A space's name, or empty when it has none.
std::u32string spacename(W* ns) { return isref(ns[NS_NAME]) ? symtext(P(ns[NS_NAME])) : std::u32string(); }

}  // namespace

W* mkmemberpos(W sym, int64_t first, int64_t last, int32_t code) {
    ProtectedLocal rec;   // the symbol is held first: allocating may move it
    protpush(&rec, isref(sym) ? si_ref(sym) : 0);
    W* r = getarray(ET_NESTED, 1, MP_ITEMS);
    W* it = static_cast<W*>(pdata(r));
    for (int i = 0; i < MP_ITEMS; i++) it[i] = 0;
    it[MP_SYMBOL] = rec.pocket;   // the reference moves into the record
    rec.pocket = A(r);
    const int64_t v[] = {first, last, code};
    for (int i = MP_FIRST; i < MP_ITEMS; i++) {
        W* k = mkint64(v[i - MP_FIRST]);   // may move the record
        itemsof(rec.pocket)[i] = A(k);
    }
    r = P(rec.pocket);
    rec.pocket = 0;
    protdrop(&rec);
    return r;
}

// Nothing here allocates in the workspace or signals: the native lists are safe.
W membersrc(W* sym, int64_t* first, int64_t* count) {
    *first = *count = 0;
    if (!(kindword(sym) & SYMK_OWNED) || !isref(sym[SYM_OWNER])) return 0;
    W* ns = nsderef(P(sym[SYM_OWNER]));
    if (!ns || !isnamespace(ns)) return 0;
    // the path from the script's top-level space: the spaces nested in it, then the function
    std::u32string name = symtext(sym);
    W* top = ns;
    while (top && (top[NS_FLAGS] & OOF_NESTED)) {
        name = spacename(top) + U"." + name;
        top = nsparent(top);
    }
    if (!top) return 0;
    // a named top-level space is the first step (the items within it lie inside its own)
    if (isref(top[NS_NAME])) name = spacename(top) + U"." + name;
    W ref = ooinfoitem(top, CI_SOURCE);
    if (!isref(ref) || pkind(P(ref)) != PK_NESTED || pocketcount(P(ref)) != 3) return 0;
    W rec = itemsof(ref)[0];
    if (!isref(rec) || pkind(P(rec)) != PK_NESTED || pocketcount(P(rec)) <= SR_MEMBERS) return 0;
    W lines = itemsof(rec)[SR_LINES], list = itemsof(rec)[SR_MEMBERS];
    if (!isref(list)) return 0;
    // a file's lines are not read here, nor packed lines expanded: their
    // positions are bound by nothing else
    int32_t linecount = isref(lines) && pkind(P(lines)) == PK_NESTED ? int32_t(pocketcount(P(lines))) : INT32_MAX;
    UW n = pocketcount(P(list));
    std::vector<OutlineItem> items;
    std::vector<std::u32string> names;
    items.reserve(n);
    names.reserve(n);
    for (UW i = 0; i < n; i++) {
        W r = itemsof(list)[i];
        W s = itemsof(r)[MP_SYMBOL];
        if (!isref(s)) continue;   // an unnamed top-level space: no step names it
        names.push_back(symtext(P(s)));
        OutlineItem it{};
        it.first = int32_t(pock_firstint64(P(itemsof(r)[MP_FIRST])));
        it.last = int32_t(pock_firstint64(P(itemsof(r)[MP_LAST])));
        it.code = int32_t(pock_firstint64(P(itemsof(r)[MP_CODE])));
        it.name = names.back().data();
        it.namelen = uint32_t(names.back().size());
        items.push_back(it);
    }
    for (size_t i = 0; i + 1 < items.size(); i++) items[i].next = &items[i + 1];
    const OutlineItem* found =
        items.empty() ? nullptr : itemfind(items.data(), linecount, name.data(), name.size(), nullptr);
    if (!found) return 0;
    *first = found->first;
    *count = int64_t(found->last) - found->first + 1;
    return rec;
}
