// Properties, events and methods of GUI objects as names of their namespaces.
#include "guiobj/guimembers.h"

#include <cstring>

#include "bridge/netusing.h"
#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "format/display.h"
#include "guiobj/guiclass.h"
#include "guiobj/guievents.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"
#include "memory/argregs.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

// The live object bound to a namespace (or a reference to one); 0 for none.
int32_t nsobject(W* ns) {
    ns = ns ? nsderef(ns) : nullptr;
    if (!ns || !isnamespace(ns) || !isref(ns[NS_OBJECT]) || !isguiobj(P(ns[NS_OBJECT]))) return 0;
    return guilink_number(ns[NS_OBJECT]);
}

// The namespace a symbol lives in: its owner, else the current one.
W* symspace(W* node) {
    if ((kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER])) return nsderef(P(node[SYM_OWNER]));
    return curns();
}

// The object whose members the names of the current namespace may be: its
// own, the Root's only when the Root exposes its properties, the Session
// object's only when the session namespace exposes them; 0 for none.
// Before any object is made the Root's members are names too: the table is
// started for them (the node in *node read again).
int32_t exposedobject(W** node) {
    if (curns() == rootns() && !guitable() && gui_rootexposes()) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(A(*node)));
        guitable_ensure();
        *node = P(keep.pocket);
        protdrop(&keep);
    }
    int32_t obj = nsobject(curns());
    if (obj == 1 && recget<int32_t>(guirec(1), 32) == 0) return 0;
    if (obj && curns() == sessionns() && !(curns()[NS_FLAGS] & NSF_EXPOSE)) return 0;
    return obj;
}

bool ismember(W v) { return isresource(v, SUB_GUIPROP) || isresource(v, SUB_GUIEVENT); }

// The object a member record of node was made for: VALUE ERROR when it is
// gone, or when its number has since been given to another object.
int32_t memberobject(W* node) {
    int32_t obj = int32_t(P(symget(node))[GM_DATUM] >> 32);
    if (!obj || nsobject(symspace(node)) != obj) APLERR(ERR_VALUE);
    return obj;
}
int memberitem(W* node) { return int(P(symget(node))[GM_DATUM] & 0xFFFFFFFF); }

// node (held in *node, re-read after allocating) becomes a property-class
// name of object obj holding a new member record.
void makemember(W** node, uint32_t sub, int32_t obj, int item) {
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(*node)));
    W* r = getspace(GM_WORDS);
    pcount(r) = 1;
    kindword(r) = PK_RESOURCE | sub << 4 | 1u << 16;
    for (int i = 3; i < GM_WORDS; i++) r[i] = 0;
    r[GM_DATUM] = W(uint64_t(uint32_t(obj)) << 32 | uint32_t(item));
    *node = P(keep.pocket);
    symset(*node, A(r), NC_PROP);
    protdrop(&keep);
}

// The function standing for method ev of the current namespace's object.
W methodfn(int ev) {
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    W* ns = curns();
    keep[0].pocket = si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
    keep[1].pocket = A(mkint(ev));
    W r = oorecord(CODE_GUIMETHOD, &keep[0].pocket, &keep[1].pocket);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return r;
}

int memberread(W* node, W* out);

// A name without a value in an object's namespace: a property of the
// object's class by its exact name (not an older alias), a method or event
// by its exact name, or "on" and an event's name.  -1 when none.
int guilookup(W** node, int assigning, W* out) {
    int32_t obj = exposedobject(node);
    UW len = symnamelen(*node);
    if (!obj || len == 0 || len > GUI_NAMEMAX) return -1;
    char16_t name[GUI_NAMEMAX + 1];
    std::memcpy(name, symname(*node), len * sizeof(char16_t));
    name[len] = 0;
    int cls = recpropclass(guirec(obj));
    int prop = guiprop_find(name, cls, -1, false);
    if (prop >= 0 && prop < NGUIPROPS && !(propvalid(prop, cls) & PV_ALIAS)) {
        // Event stands for AllEvents where the class reads it
        if (prop == GP_EVENT && (propvalid(GP_ALLEVENTS, cls) & PV_GET)) prop = GP_ALLEVENTS;
        makemember(node, SUB_GUIPROP, obj, prop);
    } else if (int ev = gui_membernumber(cls, name); ev > 0) {
        if (assigning) return -1;
        if (!(gui_eventflags(ev) & EVF_ARG)) {
            // a method that takes no argument runs where its name stands
            gui_callmember(obj, ev, nullptr);
            *out = reg(REG_RESULT).pocket;
            reg(REG_RESULT).pocket = 0;
            return 1;
        }
        *out = methodfn(ev);
        return 2;
    } else {
        bool byname;
        ev = len > 2 && name[0] == u'o' && name[1] == u'n' ? gui_eventnumber(name + 2, &byname) : -1;
        if (ev < 0) return -1;
        makemember(node, SUB_GUIEVENT, obj, ev);
    }
    if (assigning) {
        *out = si_ref(A(*node));
        return 1;
    }
    return memberread(*node, out);
}

// A property's value as ⎕WG gives it; an event's action as the Event
// property shows it (VALUE ERROR when the event is not bound).
int memberread(W* node, W* out) {
    int32_t obj = memberobject(node);
    int item = memberitem(node);
    if (isresource(symget(node), SUB_GUIPROP)) {
        uint8_t* r = guirec(obj);
        guiprop_check(obj, item, recpropclass(r), r[RB_KIND]);
        ProtectedLocal v;
        protpush(&v, GetSingleProp(obj, item));
        if (pkind(P(v.pocket)) == PK_NESTED) pocketsimplify(&v.pocket);
        *out = v.pocket;
        v.pocket = 0;
        protdrop(&v);
        return 1;
    }
    W e = evlist_entry(guiobj_at(obj)[GO_EVENTS], item);
    if (!isref(e)) APLERR(ERR_VALUE);
    ProtectedLocal entry;
    protpush(&entry, si_ref(e));
    *out = evaction_value(&entry.pocket);
    protdrop(&entry);
    return 1;
}

// The right register assigned to the member in the left register, as ⎕WS
// would set it: ⎕WS (name value) for a property, ⎕WS 'Event' event value for
// an event, whose value must be an array.
void memberassign() {
    W* node = P(reg(REG_LEFT).pocket);
    int32_t obj = memberobject(node);
    int item = memberitem(node);
    bool prop = isresource(symget(node), SUB_GUIPROP);
    if (!prop && (!isref(reg(REG_RIGHT).pocket) || !isarray(P(reg(REG_RIGHT).pocket)))) APLERR(ERR_DOMAIN);
    const char* pname = guipropnames[prop ? item : GP_EVENT];
    const char* ename = prop ? nullptr : gui_eventname(item);
    ProtectedLocal spec;
    protpush(&spec, itemvector(prop ? 2 : 3, [&](UW i) -> W {
        if (i == 0) return A(mkstr8(pname, std::strlen(pname)));
        if (i == 1 && !prop) return A(ename ? mkstr8(ename, std::strlen(ename)) : mkint(item));
        return si_ref(reg(REG_RIGHT).pocket);
    }));
    W list = itemvector(1, [&](UW) { return si_ref(spec.pocket); });
    _relpref(&spec.pocket);
    spec.pocket = list;
    gui_setprops(obj, &spec.pocket);
    protdrop(&spec);
}

// A name without a value: a member of the namespace's object, else a type
// or namespace found through ⎕USING (read, not assigned).
int memberlookup(W** node, int assigning, W* out) {
    int r = guilookup(node, assigning, out);
    return r < 0 && !assigning ? net_usingbind(node, out) : r;
}

const ForeignMembers members = {memberlookup, ismember, memberread, memberassign};

// The function a method's name gives shows as a defined function does among
// values: "∇" and the method's name.
int methodform(W* slot) {
    W* r = P(*slot);
    if (r[DR_OP] != CODE_GUIMETHOD) return 0;
    const char* name = gui_eventname(int(pock_intat(P(r[DR_RIGHT]), 0, 0)));
    UW n = std::strlen(name);
    W* z = getarray(ET_WCHAR16, 1, n + 1);
    char16_t* d = static_cast<char16_t*>(pdata(z));
    d[0] = u'∇';
    for (UW i = 0; i < n; i++) d[i + 1] = char16_t(name[i]);
    slotrelease(slot);
    *slot = A(z);
    return 1;
}

}  // namespace

void opguimethod(int, W) {
    W* rec = P(fnreg());
    int32_t obj = nsobject(P(rec[DR_LEFT]));
    if (!obj) APLERR(ERR_VALUE);
    int ev = int(pock_intat(P(rec[DR_RIGHT]), 0, 0));
    // the method's record and arguments are given up here, as by every operator row
    W f = fnreg();
    fnreg() = 0;
    _relpref(&f);
    gui_callmember(obj, ev, &reg(REG_RIGHT).pocket);
    releaseargs();
}

void guimembers_init() {
    foreignmembers = &members;
    disphooks.derivedform = methodform;
}
