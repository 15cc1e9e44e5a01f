// The property names of the diagnostic record.
#include "state/sysprops.h"

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/dmxrestore.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr UW LONGESTNAME = 16;   // "InternalLocation"

[[noreturn]] void badnumber(int line) { aplerror(ERR_DOMAIN, 0, 0, "sysprops", line); }

}  // namespace

int dmxprop_lookup(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !(typeinfo[ptype(P(v))].flags & TF_CHAR)) return -1;
    if (pocketcount(P(v)) > LONGESTNAME) return -1;
    char32_t name[LONGESTNAME + 1];
    UW n = arrtostr32(P(v), name, LONGESTNAME);
    for (int id = 0; id < NDMXFIELDS; id++) {
        // The whole name: a prefix such as 'E' stands for no property.
        const char16_t* f = dmxfields[id].name;
        UW k = 0;
        while (k < n && f[k] && char32_t(f[k]) == name[k]) k++;
        if (k == n && !f[k]) return id;
    }
    return -1;
}

void dmxprop_defineval(int id, W* slot) {
    if (id < 1 || id >= NDMXFIELDS) badnumber(30);
    const char16_t* name = dmxfields[id].name;
    W* node = find_symbol(name, pockwcslen(name), ET_WCHAR16, sym_insert, nullptr);
    if (symclass(node) != NC_UNDEF) aplerror(ERR_DOMAIN, 11, 0, "dmx", 848);
    symset(node, si_ref(*slot), NC_VAR);
}

void dmxprop_define(int id, W* r) {
    if (id < 1 || id >= NDMXFIELDS || !dmxfields[id].value) badnumber(40);
    ProtectedLocal v;
    protpush(&v, dmxfields[id].value(r));
    dmxprop_defineval(id, &v.pocket);
    protdrop(&v);
}
