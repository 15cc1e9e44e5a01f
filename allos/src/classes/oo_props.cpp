// Properties at run time: accessors called where a property is read or
// assigned, with their PropertyArguments namespace.
#include "classes/oo_props.h"

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/apply.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

// The accessor's marker: the function (whose header says what its value
// is) and whether it is a set.
enum : int { PC_FN = 5, PC_SET = 6, PC_WORDS = 1 + 1 };

// Refused before anything runs: KEYED needs an index; NUMBERED element
// references are not served by this build.
void kindcheck(W* type) {
    if (type[PT_ATTR] & (PA_KEYED | PA_NUMBERED)) APLERR(ERR_NONCE);
}

// Variable name (len units) of the current namespace set to the value in
// *slot (one more reference; a namespace has name class 9).
void defvar(const char16_t* name, UW len, W* slot) {
    W* node = find_symbol(name, len, ET_WCHAR16, sym_insert, nullptr);
    symset(node, si_ref(*slot), oons(*slot) ? NC_NS : NC_VAR);
}

// A new PropertyArguments namespace (a child of the root) for the property
// whose symbol is in *sym, with NewValue from *value when given, is left
// (its reference) in *out.
void propargs(W* sym, W* value, W* out) {
    nspush();
    nssetcur(rootns());
    ProtectedLocal keep[2];   // the namespace, a value being defined
    protpushn(keep, 2);
    keep[1].pocket = A(nsnew());   // the caller's count
    nssetcur(P(keep[1].pocket));
    keep[0].pocket = A(mknamestrat(sym));
    defvar(u"Name", 4, &keep[0].pocket);
    if (value) defvar(u"NewValue", 8, value);
    nspop();
    *out = si_ref(P(keep[1].pocket)[NS_SELF]);
    for (ProtectedLocal& k : keep) protdrop(&k);
}

// Call accessor fn with the arguments namespace in *args, in namespace ns
// under the view of class owner; the caller's registers wait in a context
// frame below the marker.  All four slots are emptied.
[[noreturn]] void accessorcall(ProtectedLocal* fn, ProtectedLocal* args, ProtectedLocal* ns, ProtectedLocal* owner,
                               bool set) {
    si_pushctx(0);
    nspush();   // popped by the continuation when the accessor has returned
    if (P(ns->pocket) != curns()) nssetcur(P(ns->pocket));
    ooinstset(P(owner->pocket));
    W* f = si_pushframe(MK_PROPCALL, PC_WORDS, 1);
    f[PC_FN] = si_ref(fn->pocket);
    f[PC_SET] = set;
    execflags[XF_NEEDRESULT] = !set;
    reg(REG_RIGHT).pocket = args->pocket;
    args->pocket = 0;
    fnreg() = fn->pocket;
    fn->pocket = 0;
    for (ProtectedLocal* k : {fn, args, ns, owner}) protdrop(k);
    callfn();
}

}  // namespace

int oopropread(W* node, W* owner, W* out) {
    W* type = P(symget(node));
    if (!isref(type[PT_GET])) APLERR(ERR_SYNTAX);
    kindcheck(type);
    ProtectedLocal keep[2];   // the property type, the accessor's method record
    protpushn(keep, 2);
    keep[1].pocket = si_ref(A(type));
    if (!owner) owner = oomemberclass(node);
    if (!owner) APLERR(ERR_VALUE);
    keep[0].pocket = oomethod(type[PT_GET], owner);
    *out = oorecord(CODE_PROPCALL, &keep[0].pocket, &keep[1].pocket);
    for (ProtectedLocal& k : keep) protdrop(&k);
    return 2;
}

void oopropcall(W* slot) {
    ProtectedLocal keep[4];   // the accessor, its arguments, the namespace, the class
    protpushn(keep, 4);
    ProtectedLocal sym;       // the property's symbol, for its name
    protpush(&sym);
    W* view = P(P(*slot)[DR_LEFT]);
    keep[3].pocket = si_ref(A(oons(view[DR_RIGHT])));
    keep[2].pocket = si_ref(A(nsderef(P(P(view[DR_LEFT])[DR_RIGHT]))));
    keep[0].pocket = si_ref(P(view[DR_LEFT])[DR_LEFT]);
    sym.pocket = si_ref(P(P(*slot)[DR_RIGHT])[PT_SYMBOL]);
    si_drop(slot);
    propargs(&sym.pocket, nullptr, &keep[1].pocket);
    protdrop(&sym);
    accessorcall(&keep[0], &keep[1], &keep[2], &keep[3], false);
}

void oopropassign() {
    W* node = P(reg(REG_LEFT).pocket);
    W* type = P(symget(node));
    W fn = type[PT_SET];
    if (!isref(fn) || !(fnhdrflags(P(fn)) & HF_RIGHT)) APLERR(ERR_SYNTAX);
    kindcheck(type);
    // a shared accessor runs in the class, any other in the instance that holds the property
    W* owner = oomemberclass(node);
    W* ns = (fnattrs(fn) & FA_SHARED) && owner ? owner : oons(node[SYM_OWNER]);
    if (!ns || !owner) APLERR(ERR_VALUE);
    if (!(fnattrs(fn) & FA_SHARED) && !(ns[NS_FLAGS] & OOF_INSTANCE)) APLERR(ERR_VALUE);
    ProtectedLocal keep[4];
    protpushn(keep, 4);
    keep[0].pocket = si_ref(fn);
    keep[2].pocket = si_ref(A(ns));
    keep[3].pocket = si_ref(A(owner));
    propargs(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket, &keep[1].pocket);
    accessorcall(&keep[0], &keep[1], &keep[2], &keep[3], true);
}

void oopropresume(int resume, W) {
    if (!resume) APLERR(ERR_NONCE);   // a call record is called where it is read, never applied
    W* f = sitop();
    bool set = f[PC_SET];
    uint32_t syntax = fnhdrflags(P(f[PC_FN]));
    if (set) slotrelease(&reg(REG_RESULT).pocket);   // what a set function gives is not kept
    si_pop();
    nspop();
    si_popctx();
    if (!set) si_niladicvalue(syntax);
    // the assignment's own ending, as if its handler had returned
    assignedvalue();
    fnreg() = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_LEFT).pocket);
}
