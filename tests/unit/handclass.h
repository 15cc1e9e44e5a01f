// Classes built by hand over namespaces made by ⎕NS, for tests and benchmarks
// while scripts cannot be fixed: a class with its own part, and methods fixed
// by ⎕FX in it with an attribute record.
#pragma once

#include <string>

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "exec/fixfn.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "runline.h"
#include "state/records.h"
#include "state/space.h"
#include "state/symtab.h"

// The namespace a name of the root holds.
inline W* rootspace(const std::u16string& name) {
    W* n = find_symbol_in(P(rootns()[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
    return n ? oons(symget(n)) : nullptr;
}

// A class of that name in the root, with its own part; 0 or the error of ⎕NS.
inline uint32_t handclass(const std::u16string& name, W flags = OOF_CLASS) {
    std::u32string line = U"'" + std::u32string(name.begin(), name.end()) + U"'⎕NS''";
    if (uint32_t e = runsession(line.c_str())) return e;
    rootspace(name)[NS_FLAGS] |= flags;
    ooinfoensure(rootspace(name));
    ProtectedLocal part;
    protpush(&part, A(ooownpartnew(rootspace(name))));
    W slot = A(rootspace(name));
    oopartadd(&slot, P(part.pocket));
    protdrop(&part);
    return 0;
}

// Fix a function in class cls from its lines (an APL list of strings) and
// give it the attribute word; its symbol is public when pub is set.
inline uint32_t handmethod(const std::u16string& cls, const char32_t* def, const std::u16string& name, W attrs,
                           bool pub = false) {
    std::u32string line = std::u32string(cls.begin(), cls.end()) + U".⎕FX " + def;
    if (uint32_t e = runsession(line.c_str())) return e;
    W* t = si_newtag();
    t[AR_WORD] = attrs;
    W* tree = P(rootspace(cls)[NS_TREE]);
    W* node = find_symbol_in(tree, name.data(), name.size(), ET_WCHAR16, 1);
    P(symget(node))[FP_ATTR] = A(t);
    if (pub) kindword(node) |= SYMK_PUBLIC;
    return 0;
}

// Give class cls the property name: a property type of the kind and shared
// bits kind with the functions get and set of cls as accessors (null: none);
// the symbol gets the bits symbits.
inline void handprop(const std::u16string& cls, const std::u16string& name, const char16_t* get, const char16_t* set,
                     W kind, uint32_t symbits) {
    nspush();
    nssetcur(rootspace(cls));
    W* s = find_symbol(name.data(), name.size(), ET_WCHAR16, sym_insert, nullptr);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(s)));
    W* t = getspace(PT_SYMBOL + 1);
    pcount(t) = 1;
    kindword(t) = PK_RESOURCE | SUB_PROPTYPE << 4;
    for (int i = 3; i <= PT_SYMBOL; i++) t[i] = 0;
    W* tree = P(rootspace(cls)[NS_TREE]);
    auto fn = [&](const char16_t* f) {
        std::u16string n = f ? f : u"";
        return f ? si_ref(symget(find_symbol_in(tree, n.data(), n.size(), ET_WCHAR16, 1))) : W(0);
    };
    t[PT_GET] = fn(get);
    t[PT_SET] = fn(set);
    t[PT_ATTR] = kind;
    t[PT_SYMBOL] = si_ref(keep.pocket);
    kindword(P(keep.pocket)) |= symbits;
    symset(P(keep.pocket), A(t), NC_PROP);
    protdrop(&keep);
    nspop();
}
