// ⎕WC ⎕WS ⎕WG ⎕WN: resolving the object an argument names, reading property
// lists, creating objects, setting and reading their properties and
// listing their children.
#include "guiobj/guiquad.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "appshell/msgbox.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "controls/htmlrender.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "exec/scan.h"
#include "controls/calendar.h"
#include "controls/richedit.h"
#include "controls/textpropop.h"
#include "graphics/clipboard.h"
#include "graphics/fontlist.h"
#include "graphics/fonts.h"
#include "graphics/grafx.h"
#include "graphics/grafxkids.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guimembers.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guistage.h"
#include "guiobj/guitcp.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/guard.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "sysfns/quadcons.h"
#include "session/session.h"
#include "wsimage/syscmd.h"

namespace {

enum : int { CODE_NS = 138, CODE_NEW = 203, CODE_WC = 167, CODE_WG = 169, CODE_WS = 170, CODE_WN = 172 };
constexpr int32_t MSG_ENUM = 92, MSG_ATPOSITION = 93, MSG_NAMELONG = 102;
constexpr UW GUINAMEMAX = 32768;
constexpr int GP_EVENTSTRUCT = 303;

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isnested(W* v) { return pkind(v) == PK_NESTED; }

void setresult(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = v;
}

// The value in slot replaced by a one-item vector holding it.
void encloseinto(W* slot) {
    W v = itemvector(1, [&](UW) { return si_ref(*slot); });
    _relpref(slot);
    *slot = v;
}

// ---- objects named by arguments -------------------------------------------------------------------

// A name: a simple character array of rank 0 or 1 of at most 32768
// characters; with emptycur an empty one names the current namespace.
void guiname_check(W* slot, bool emptycur) {
    W* v = P(*slot);
    if (!ischar(v) && !(pkind(v) == PK_SIMPLE && pocketcount(v) == 0)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    if (pocketcount(v) > GUINAMEMAX) aplerror(ERR_DOMAIN, MSG_NAMELONG, 0, __FILE_NAME__, __LINE__);
    if (emptycur && pocketcount(v) == 0) {
        _relpref(slot);
        *slot = A(nscurname());
    }
}

// The object a left argument (in slot) stands for, and its context: a
// namespace's own object (0 for a plain namespace), else the object a name
// denotes; an absent or empty argument stands for the current namespace.
int32_t guiobj_fromarg(W* slot, int32_t* context) {
    W* ns = isref(*slot) ? gui_nsvalue(*slot) : curns();
    if (!ns && pocketcount(P(*slot)) == 0) ns = curns();
    if (ns) {
        int32_t n = guins_obj(ns);
        *context = n ? (n == 1 ? 1 : guiparent(n)) : guins_nearestobj(ns);
        return n;
    }
    int32_t obj;
    guiname_check(slot, false);
    guiname_find(slot, context, &obj);
    return obj;
}

// ---- property lists -------------------------------------------------------------------------------

// The value of a name/value pair (in slot) converted as property prop.
void wc_setpair(int prop, W* slot, int32_t obj) {
    guiprop_check(obj, prop, propstage.cls, propstage.kind);
    UW n = pocketcount(P(*slot));
    if (n < 2) APLERR(ERR_LENGTH);
    ProtectedLocal val;
    if (n == 2) {
        protpush(&val, si_ref(itemsof(P(*slot))[1]));
    } else {
        protpush(&val, itemvector(n - 1, [&](UW i) { return si_ref(itemsof(P(*slot))[i + 1]); }));
        if (allsimplescalars(P(val.pocket))) pocketsimplify(&val.pocket);
    }
    guiprop_convert(prop, obj, &val.pocket);
    protdrop(&val);
}

// Item i of the property list in slot, positional counter p; the counter after it.
int wc_item(W* slot, UW i, int p, int32_t obj) {
    while (p != 0 && p < NGUIPROPS && !(propvalid(p, propstage.cls) & (PV_SET | PV_CREATE))) p++;
    ProtectedLocal item;
    protpush(&item, si_ref(itemsof(P(*slot))[i]));
    W* it = P(item.pocket);
    if (isnested(it) && prank(it) == 1 && pocketcount(it) && ischar(P(itemsof(it)[0]))) {
        int prop = guiprop_resolve(P(itemsof(it)[0]), propstage.cls, propstage.kind, PV_SET | PV_CREATE, false);
        if (prop >= 0) {
            if (prop < NGUIPROPS) propseen[prop] = 1;
            wc_setpair(prop, &item.pocket, obj);
            protdrop(&item);
            return prop + 1;
        }
    }
    if (p >= NGUIPROPS) APLERR(ERR_LENGTH);
    propseen[p] = 1;
    guiprop_convert(p, obj, &item.pocket);
    protdrop(&item);
    return p + 1;
}

// Read the property list in slot (a nested vector) for object obj (0 while
// creating); an error in an item is signalled again with its check's
// message when that stands, else with the item's position.
void wc_parseprops(W* slot, int32_t obj) {
    int p = 0;
    evspec_badop[0] = 0;
    for (UW i = 0, n = pocketcount(P(*slot)); i < n; i++)
        if (!guarded([&] { p = wc_item(slot, i, p, obj); })) {
            if (evspec_badop[0]) evspec_badopfail();
            if (guiprop_messagestands(guardmsgno)) aplerror(guarderror, guardmsgno, 0, __FILE_NAME__, __LINE__);
            // as does a Printer's or a Grid's word: the item converted again signals it with the value
            if (guardmsgno == MSG_ENUM && (propstage.cls == GC_PRINTER || propstage.cls == GC_GRID))
                wc_item(slot, i, p, obj);
            aplerror(guarderror, MSG_ATPOSITION, 0, __FILE_NAME__, __LINE__, int(i));
        }
}

// The staging reset for an existing object, its parent staged.
void stage_for(int32_t obj) {
    uint8_t* r = guirec(obj);
    propstage.parent = obj == 1 ? 1 : guiparent(obj);
    propstage_reset(recpropclass(r), r[RB_KIND]);
}

// The parent may own the staged object: else its refusal on the Status
// window and DOMAIN ERROR.
void guiown_check(int32_t parent) {
    uint8_t* r = guirec(parent);
    int cls = propstage.cls, kind = propstage.kind;
    if (guiown_can(r[RB_CLASS], r[RB_KIND], cls, kind)) return;
    int col = kind == GC_OCXCONTROL ? kind : cls;
    statusprintf("A %s cannot own a %s", r[RB_KIND] == SK_ROOT ? "Root" : guiclassnames[r[RB_CLASS]],
                 guiclassnames[col]);
    APLERR(ERR_DOMAIN);
}

// After a monadic ⎕WC: the objects of the namespaces of object n's namespace
// become its children.  Nothing allocates.
void wc_adoptchildren(int32_t n) {
    W* o = guiobj_at(n);
    W* ns = gui_nsvalue(o[GO_NS]);
    if (!ns) return;
    for (W* node = symnext_in(P(ns[NS_TREE]), nullptr); node; node = symnext_in(P(ns[NS_TREE]), node)) {
        W* child = gui_heldns(node);
        int32_t c = child && nsparent(child) == ns ? guins_obj(child) : 0;
        if (!c || c == n) continue;
        W* co = guiobj_at(c);
        guiunlink(co);
        if (isref(co[GO_PARENT])) _relpref(&co[GO_PARENT]);
        co[GO_PARENT] = si_ref(A(o));
        guichild_insert(co, INT64_MAX);
    }
}

// ---- ⎕WG ------------------------------------------------------------------------------------------

// The values of the properties named by the items of the nested vector in
// slot, for object obj: a new nested vector, one item per name.
W readprops(int32_t obj, W* slot) {
    UW n = pocketcount(P(*slot));
    ProtectedLocal result;
    protpush(&result, A(getarray(ET_NESTED, 1, n)));
    for (UW i = 0; i < n; i++) {
        uint8_t* r = guirec(obj);
        int kind = r[RB_KIND], cls = recpropclass(r);
        W* it = P(itemsof(P(*slot))[i]);
        int prop;
        if (isnested(it)) {
            W first = pocketcount(it) ? itemsof(it)[0] : 0;
            if (!isref(first) || !ischar(P(first))) APLERR(ERR_DOMAIN);
            prop = guiprop_resolve(P(first), cls, kind, PV_GET, true);
            if (prop != GP_EVENT && prop != GP_TEXTSIZE && prop != GP_EVENTSTRUCT) APLERR(ERR_DOMAIN);
        } else {
            prop = guiprop_resolve(it, cls, kind, PV_GET, true);
            if (prop < 0) APLERR(ERR_DOMAIN);
        }
        guiprop_check(obj, prop, cls, kind);
        W got;
        if (isnested(it) && prop == GP_TEXTSIZE) {
            // the text to measure comes with the name
            ProtectedLocal arg;
            protpush(&arg, si_ref(A(it)));
            got = textsize_value(obj, &arg.pocket);
            protdrop(&arg);
        } else {
            got = GetSingleProp(obj, prop);
        }
        ProtectedLocal v;
        protpush(&v, got);
        if (isnested(P(v.pocket))) pocketsimplify(&v.pocket);
        itemsof(P(result.pocket))[i] = v.pocket;
        v.pocket = 0;
        protdrop(&v);
    }
    W out = result.pocket;
    result.pocket = 0;
    protdrop(&result);
    return out;
}

// ⎕WG of a namespace that is no GUI object: its Type, ChildList, EventList
// and PropList.
W nsprops_get(W* left, W* slot) {
    // without a left argument the namespace is the current one
    W* ns = isref(*left) ? gui_nsvalue(*left) : curns();
    if (!ns) {
        int32_t ctx, obj;
        ns = guiname_find(left, &ctx, &obj);
        if (!ns) APLERR(ERR_DOMAIN);
    }
    W flags = ns[NS_FLAGS];
    const char* type = flags & OOF_INSTANCE ? "Instance" : flags & OOF_CLASS ? "Class"
                       : flags & OOF_INTERFACE ? "Interface" : "Namespace";
    UW n = pocketcount(P(*slot));
    return itemvector(n, [&](UW i) -> W {
        W* it = P(itemsof(P(*slot))[i]);
        if (pkind(it) != PK_SIMPLE || (!ischar(it) && pocketcount(it))) APLERR(ERR_DOMAIN);
        if (prank(it) > 1) APLERR(ERR_RANK);
        switch (guiprop_resolve(it, GC_NAMESPACE, SK_PLAINNS, PV_GET, true)) {
        case GP_TYPE: return A(mkstr8(type, std::strlen(type)));
        case GP_CHILDLIST: return guichildlist(GC_NAMESPACE);
        case GP_PROPLIST: return guiproplist(GC_NAMESPACE);
        case GP_EVENTLIST: {
            W* e = getarray(ET_NESTED, 1, 0);
            W proto = A(mkstr8("", 0));
            itemsof(e)[0] = proto;
            return A(e);
        }
        default: APLERR(ERR_DOMAIN);
        }
    });
}

void quadwg() {
    W* right = &reg(REG_RIGHT).pocket;
    W* rv = P(*right);
    if (prank(rv) > 1) APLERR(ERR_RANK);
    if (!ischar(rv) && !isnested(rv)) APLERR(ERR_DOMAIN);
    guitable_ensure();
    ProtectedLocal names, left;
    protpush(&names, *right);
    *right = 0;
    protpush(&left, reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = 0;
    bool single = ischar(P(names.pocket));
    if (single) encloseinto(&names.pocket);
    int32_t ctx;
    int32_t obj = guiobj_fromarg(&left.pocket, &ctx);
    ProtectedLocal r;
    protpush(&r, obj ? readprops(obj, &names.pocket) : nsprops_get(&left.pocket, &names.pocket));
    if (single) {
        W first = si_ref(itemsof(P(r.pocket))[0]);
        _relpref(&r.pocket);
        r.pocket = first;
    }
    if (isnested(P(r.pocket))) pocketsimplify(&r.pocket);
    setresult(r.pocket);
    r.pocket = 0;
    protdrop(&r);
    protdrop(&left);
    protdrop(&names);
}

// ---- ⎕WS ------------------------------------------------------------------------------------------

}  // namespace

bool guiprop_messagestands(int32_t msgno) {
    constexpr uint32_t GUIMESSAGES = 2;   // the catalogue's category of GUI messages
    return msgno > 0 && msgno <= DMXMESSAGES && DmxIndex[msgno].category == GUIMESSAGES && !dmx_hasargs(msgno);
}

void gui_setprops(int32_t obj, W* list) {
    // a setting made while another is being applied leaves that one's staging as it was
    StageSaved staging;
    stage_open(&staging);
    stage_for(obj);
    W& evstage = itemsof(guitable())[GT_EVSTAGE];
    evstage = si_ref(guiobj_at(obj)[GO_EVENTS]);
    wc_parseprops(list, obj);
    textprop_stagecheck(obj);
    if (isdrawncls(propstage.cls) && guirec(obj)[RB_KIND] == SK_DRAWN && grafx_staged()) grafx_validate(obj);
    for (int p = 0; p < NGUIPROPS && guiobj_at(obj); p++)
        if (propseen[p]) SetSingleProp(obj, p);
    // drawn children are measured for a new area, new ranges or a new coordinate system now
    if ((propseen[GP_SIZE] || propseen[GP_COORD] || propseen[GP_XRANGE] || propseen[GP_YRANGE]) && guiobj_at(obj) &&
        !grafx_isdrawn(guirec(obj)))
        grafx_parentchanged(obj);
    if (propstage.cls == GC_CLIPBOARD && clipsvc.put) clipsvc.put();
    stage_close(&staging);
}

bool gui_trysetprops(int32_t obj, W* list) {
    // a refusal puts the outer staging back on its way out
    return guarded([&] { gui_setprops(obj, list); });
}

namespace {

void quadws() {
    W* right = &reg(REG_RIGHT).pocket;
    W* rv = P(*right);
    if (prank(rv) > 1) APLERR(ERR_RANK);
    if (!isnested(rv)) APLERR(ERR_DOMAIN);
    guitable_ensure();
    ProtectedLocal list, left, old;
    protpush(&list, *right);
    *right = 0;
    protpush(&left, reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = 0;
    protpush(&old);
    W first = pocketcount(P(list.pocket)) ? itemsof(P(list.pocket))[0] : 0;
    bool single = !isref(first) || pkind(P(first)) == PK_SIMPLE;
    if (single) encloseinto(&list.pocket);
    int32_t ctx;
    int32_t obj = guiobj_fromarg(&left.pocket, &ctx);
    if (!obj) APLERR(ERR_VALUE);
    if (resultwanted()) {
        // the values before the change, read through the names of the specifications
        W* l = P(list.pocket);
        ProtectedLocal names;
        protpush(&names, itemvector(pocketcount(l), [&](UW i) {
            W* spec = P(itemsof(P(list.pocket))[i]);
            if (!isnested(spec) || !pocketcount(spec)) APLERR(ERR_DOMAIN);
            return si_ref(itemsof(spec)[0]);
        }));
        old.pocket = readprops(obj, &names.pocket);
        protdrop(&names);
        if (single) {
            W v = si_ref(itemsof(P(old.pocket))[0]);
            _relpref(&old.pocket);
            old.pocket = v;
        }
    }
    gui_setprops(obj, &list.pocket);
    if (isref(old.pocket)) {
        setresult(old.pocket);
        old.pocket = 0;
    }
    for (ProtectedLocal* k : {&old, &left, &list}) protdrop(k);
}

// ---- ⎕WC ------------------------------------------------------------------------------------------

// Open the staging s (the caller closes it) and stage in it the object that
// a ⎕WC right argument (in slot: the class, then the properties) describes
// as a child of parent; keep says whether it outlives its name's erasure
// when KeepOnClose is not given.
void wc_stage(W* slot, StageSaved* s, int32_t parent, bool keep) {
    stage_open(s);
    propstage.parent = parent;
    propstage_reset(GC_ROOT, SK_ROOT);
    if (prank(P(*slot)) > 1) APLERR(ERR_RANK);
    if (!isnested(P(*slot))) encloseinto(slot);
    wc_parseprops(slot, 0);
    textprop_stagecheck(0);
    calendar_stagecheck();
    if (!propstage.keeponclosegiven) {
        propstage.flags &= ~GF_KEEPONCLOSE;
        if (keep) propstage.flags |= GF_KEEPONCLOSE;
    }
    guiown_check(parent);
    if (isdrawncls(propstage.cls)) propstage.items = grafx_validate(0);
}

// A creation that failed gives its error.
void creation_check(const GuiCreateResult& status) {
    if (status.error)
        aplerror(uint32_t(status.error), status.msgno, status.oskind ? uint64_t(uint32_t(status.oscode)) << 32 | 1 : 0,
                 __FILE_NAME__, __LINE__);
}

void quadwc() {
    W* right = &reg(REG_RIGHT).pocket;
    bool monadic = !isref(reg(REG_LEFT).pocket);
    W* rns = gui_nsvalue(*right);
    W first = !rns && isnested(P(*right)) && pocketcount(P(*right)) ? itemsof(P(*right))[0] : 0;
    W* cls = rns ? rns : gui_nsvalue(first);
    // a class is made by ⎕NEW, a namespace taken as ⎕NS takes it
    if (cls && (cls[NS_FLAGS] & NSF_CLASS)) return monadic ? monadic_handlers[CODE_NEW]() : dyadic_handlers[CODE_NEW]();
    if (rns) return monadic ? monadic_handlers[CODE_NS]() : dyadic_handlers[CODE_NS]();
    guitable_ensure();
    ProtectedLocal name, list, ns, node;
    protpush(&node);
    protpush(&ns);
    protpush(&list, *right);
    *right = 0;
    protpush(&name, monadic ? A(nscurname()) : reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = 0;
    guiname_check(&name.pocket, false);
    UW n = pocketcount(P(name.pocket)), dot = gui_lastdot(P(name.pocket));
    if (dot == 0 || n == 0) APLERR(ERR_DOMAIN);
    bool unnamed = dot == n - 1;
    int32_t parent, existing;
    if (unnamed) {
        ProtectedLocal owner;
        protpush(&owner, gui_chars(&name.pocket, 0, dot));
        int32_t ctx;
        guiname_find(&owner.pocket, &ctx, &parent);
        protdrop(&owner);
        existing = 0;
        if (!parent) APLERR(ERR_DOMAIN);
    } else {
        guiname_find(&name.pocket, &parent, &existing);
        if (!parent) APLERR(ERR_NONCE);
    }
    StageSaved staging;
    wc_stage(&list.pocket, &staging, parent, monadic);
    if (existing == 1) APLERR(ERR_VALUE);
    if (existing && monadic) guiobj_delete(existing);
    nspush();
    GuiCreateResult status;
    if (unnamed) {
        W* pns = gui_nsvalue(guiobj_at(parent)[GO_NS]);
        if (pns) nssetcur(pns);
        status = guicreate_unnamed();
    } else {
        node.pocket = si_ref(A(nswalk(&name.pocket, false, NSW_CREATE, __LINE__)));
        if (existing && !monadic) symexpunge(P(node.pocket));
        W* held = gui_heldns(P(node.pocket));
        bool keepns = held;
        if (held) ns.pocket = si_ref(A(held));
        else if (symclass(P(node.pocket)) != NC_UNDEF) APLERR(ERR_DOMAIN);
        else ns.pocket = A(nsnew(P(node.pocket)));   // counted for us as well as by the name
        status = guicreate_named(&ns.pocket, &node.pocket, keepns);
        if (!status.error && monadic) wc_adoptchildren(status.object);
    }
    nspop();
    creation_check(status);
    stage_close(&staging);
    if (resultwanted()) {
        W full = unnamed ? gui_objnsname(parent) : gui_nsfullname(nsderef(P(ns.pocket)));
        // as narrow as every name the GUI hands to APL (built 2 bytes wide)
        squeeze_array(P(full));
        setresult(full);
    }
    for (ProtectedLocal* k : {&name, &list, &ns, &node}) protdrop(k);
}

// ⎕NEW of a GUI class named by text (in cls), its properties in arg (0 for
// none: a list of properties, or one name/value pair): the object is made in
// a new unnamed namespace of the current one, a child of the current
// namespace's object; the result is a reference to that namespace.
void guinew(W* cls, W* arg) {
    guitable_ensure();
    ProtectedLocal list, ns;
    protpush(&ns);
    W* a = isref(*arg) ? P(*arg) : nullptr;
    if (a && prank(a) > 1) APLERR(ERR_RANK);
    // a nested vector of name/value pairs or values, else the one pair given
    bool items = a && isnested(a) && pocketcount(a) && isnested(P(itemsof(a)[0]));
    UW n = !a ? 0 : items ? pocketcount(a) : 1;
    protpush(&list, itemvector(n + 1, [&](UW i) { return si_ref(i == 0 ? *cls : items ? itemsof(P(*arg))[i - 1] : *arg); }));
    int32_t parent = guins_nearestobj(curns());
    StageSaved staging;
    wc_stage(&list.pocket, &staging, parent, false);
    ns.pocket = A(nsnew());   // the caller's count
    GuiCreateResult status = guicreate_named(&ns.pocket, nullptr, true);
    stage_close(&staging);
    creation_check(status);
    setresult(si_ref(P(ns.pocket)[NS_SELF]));
    for (ProtectedLocal* k : {&list, &ns}) protdrop(k);
}

// ---- ⎕WN ------------------------------------------------------------------------------------------

void quadwn() {
    guitable_ensure();
    int filter = -1;
    if (W l = reg(REG_LEFT).pocket; isref(l)) {
        W* lv = P(l);
        if (!ischar(lv)) APLERR(ERR_DOMAIN);
        if (prank(lv) > 1) APLERR(ERR_RANK);
        char16_t text[GUI_NAMEMAX + 1];
        gui_text16(lv, text);
        filter = guiclass_find(text);
        if (filter < 0) aplerror(ERR_DOMAIN, MSG_ENUM, 0, __FILE_NAME__, __LINE__, u"Invalid object type: ", text);
    }
    W* right = &reg(REG_RIGHT).pocket;
    bool refs = gui_nsvalue(*right);
    ProtectedLocal at;
    protpush(&at);
    if (refs) {
        at.pocket = si_ref(A(gui_nsvalue(*right)));
    } else {
        W* rv = P(*right);
        if (!ischar(rv)) APLERR(ERR_DOMAIN);
        if (prank(rv) > 1) APLERR(ERR_RANK);
        bool root = pocketcount(rv) == 1 && gui_charat(rv, 0) == U'.';
        nspush();
        if (root) {
            nssetcur(rootns());
        } else {
            ProtectedLocal text;
            protpush(&text, si_ref(*right));
            if (!nswalk(&text.pocket, true, NSW_FIND, __LINE__)) APLERR(ERR_DOMAIN);
            protdrop(&text);
        }
        at.pocket = si_ref(A(curns()));
        nspop();
    }
    int32_t obj = guins_nearestobj(P(at.pocket));
    if (!guiobj_at(obj)) APLERR(ERR_VALUE);
    auto qualifies = [&](W c) {
        W* cr = P(c);
        if (filter >= 0 && guirec_of(cr)[RB_CLASS] != filter) return false;
        W* cns = isref(cr[GO_NS]) ? nsderef(P(cr[GO_NS])) : nullptr;
        if (!cns || !isnamespace(cns) || nsparent(cns) != P(at.pocket)) return false;
        return refs || isref(cns[NS_NAME]);
    };
    UW count = 0;
    for (W c = guiobj_at(obj)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT])
        if (qualifies(c)) count++;
    W r;
    if (count == 0) {
        W* e = getarray(ET_NESTED, 1, 0);
        W proto = refs ? A(quadnull()) : A(mkstr8("", 0));
        itemsof(e)[0] = proto;
        r = A(e);
    } else {
        ProtectedLocal child, part;
        protpush(&child, si_ref(guiobj_at(obj)[GO_CHILD]));
        protpush(&part);
        r = itemvector(count, [&](UW) {
            while (!qualifies(child.pocket)) guichain_next(&child.pocket, GO_NEXT);
            W* cns = nsderef(P(P(child.pocket)[GO_NS]));
            W item;
            if (refs) {
                item = si_ref(cns[NS_SELF]);
            } else {
                part.pocket = gui_nsfullname(cns);
                item = gui_relname(&part.pocket, false);
                _relpref(&part.pocket);
            }
            guichain_next(&child.pocket, GO_NEXT);
            return item;
        });
        protdrop(&part);
        protdrop(&child);
    }
    protdrop(&at);
    setresult(r);
}

// ---- )PROPS )METHODS )EVENTS ------------------------------------------------------------------

// The names the current namespace's object lists (a plain namespace's are
// NameSpace's), sorted, from the first whose first character is the
// argument's first, in columns of 8.
void objlist(const char32_t* arg, int kind) {
    while (*arg == U' ') arg++;
    char32_t from = *arg;
    cmdout(nullptr, 0, 0, CO_NEWLINE);
    guitable_ensure();
    int32_t n = guins_obj(curns());
    int cls = n ? recpropclass(guirec(n)) : GC_NAMESPACE;
    const char* names[NGUIPROPS];
    int count = gui_names(cls, kind, names);
    std::sort(names, names + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    for (int i = 0; i < count; i++)
        if (char32_t(uint8_t(names[i][0])) >= from) cmdout(names[i], CO_TEXT8, std::strlen(names[i]), CO_PADAFTER);
}

constexpr HandlerRow rows[] = {
    {CODE_WC, quadwc, quadwc},
    {CODE_WG, quadwg, quadwg},
    {CODE_WS, quadws, quadws},
    {CODE_WN, quadwn, quadwn},
};

}  // namespace

int32_t gui_makesession() {
    if (!sessionns()) return 0;
    // a new table allocates: the session space's address is read after it
    guitable_ensure();
    W* se = sessionns();
    if (int32_t n = gui_sessionobj()) return n;
    ProtectedLocal ns;
    protpush(&ns, si_ref(A(se)));
    StageSaved staging;
    stage_open(&staging);
    propstage.parent = 1;
    propstage_reset(GC_SESSION, gui_classkind(GC_SESSION));
    GuiCreateResult status = guicreate_named(&ns.pocket, nullptr, true);
    stage_close(&staging);
    protdrop(&ns);
    return status.error ? 0 : status.object;
}

void guiquad_init() {
    guitable_init();
    guimembers_init();
    guitcp_init();
    guicreate_init();
    guidq_init();
    htmlrender_init();
    sethandlers(rows);
    oonewgui_hook = guinew;
    syscomtable[syscmdindex(u"PROPS")] = [](char32_t* arg) { objlist(arg, GL_PROPS); };
    syscomtable[syscmdindex(u"METHODS")] = [](char32_t* arg) { objlist(arg, GL_METHODS); };
    syscomtable[syscmdindex(u"EVENTS")] = [](char32_t* arg) { objlist(arg, GL_EVENTS); };
}
