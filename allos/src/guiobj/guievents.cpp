// Event lists: reading Event property values into them, finding an entry,
// and their values as ⎕WG shows them.
#include "guiobj/guievents.h"

#include <cstring>

#include "appshell/sessactions.h"
#include "exec/scan.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/nspath.h"
#include "state/stack.h"

namespace {

constexpr char16_t EXECUTE = u'\u234E';   // ⍎

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool ischar(W* v) { return pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR); }
bool isnested(W* v) { return pkind(v) == PK_NESTED; }

W& stagehead() { return itemsof(guitable_ensure())[GT_EVSTAGE]; }

// An event name's text (at most 255 characters) without a leading "on": its
// number and whether it was named, and whether it carried "on"; -1 when the
// name is no event.
int eventof(W* item, bool* byname, bool* on) {
    char32_t wide[GUI_NAMEMAX + 1];
    UW n = arrtostr32(item, wide, GUI_NAMEMAX);
    char16_t text[GUI_NAMEMAX + 1];
    for (UW i = 0; i < n; i++) text[i] = wide[i] > 0xFFFF ? u'\uFFFD' : char16_t(wide[i]);
    text[n] = 0;
    *on = n > 2 && (text[0] | 0x20) == u'o' && (text[1] | 0x20) == u'n';
    int ev = gui_eventnumber(*on ? text + 2 : text, byname);
    if (ev < 0 && *on) {
        *on = false;
        ev = gui_eventnumber(text, byname);
    }
    return n ? ev : -1;
}

// One event: a name of rank at most 1, or a number; the event's number.
int evspec_event(W* item, uint64_t* flags) {
    if (isnested(item)) APLERR(ERR_DOMAIN);
    int ev;
    if (ischar(item)) {
        if (prank(item) > 1) APLERR(ERR_RANK);
        bool byname, on;
        ev = eventof(item, &byname, &on);
        if (byname) *flags |= EB_BYNAME;
        if (on) *flags |= EB_ON;
    } else {
        ev = val_int(item);
        if (!gui_eventname(ev)) ev = -1;
    }
    if (ev < 0) APLERR(ERR_DOMAIN);
    return ev;
}

// Event j of a numeric vector of event numbers.
int numevent(W* v, UW j) {
    int ev = val_intat(v, j);
    if (!gui_eventname(ev)) APLERR(ERR_DOMAIN);
    return ev;
}

// Whether an item is one name or a uniform vector of event names (the value
// is then one specification).
bool evspec_isnames(W* item) {
    if (!isnested(item)) return true;
    UW n = pocketcount(item);
    bool first = false;
    for (UW i = 0; i < n; i++) {
        W e = itemsof(item)[i];
        if (!isref(e) || !isarray(P(e)) || prank(P(e)) > 1) return false;
        bool c = ischar(P(e));
        if (i == 0) first = c;
        if (c != first) return false;
        bool byname, on;
        if (c && eventof(P(e), &byname, &on) < 0) return false;
    }
    return true;
}

// The callback of a function name (held in slot): the name made absolute,
// or, from a namespace that has no name or from a class,
// {name, namespace, instance}.
W callbackof(W* slot) {
    bool plain = true;
    for (W* ns = curns(); ns && ns != rootns(); ns = nsparent(ns))
        if (!isref(ns[NS_NAME]) || (ns[NS_FLAGS] & NSF_CLASS)) plain = false;
    if (plain) return gui_qualified(P(*slot));
    return itemvector(3, [&](UW i) {
        return si_ref(i == 0 ? *slot : i == 1 ? curns()[NS_SELF] : stateentry(SE_CURINST));
    });
}

}  // namespace

char16_t evspec_badop[GUI_NAMEMAX + 1];

void evspec_badopfail() {
    aplerror(ERR_DOMAIN, 92, 0, __FILE_NAME__, __LINE__, u"Invalid System Operation: ", evspec_badop);
}

namespace {

// The action of the value in slot, with its callback into cb (both relocated
// words; slot may be replaced).
int evspec_action(W* slot, W* cb) {
    W* v = P(*slot);
    if (isnested(v)) APLERR(ERR_DOMAIN);
    if (!ischar(v)) {
        int a = val_int(v);
        if (a < -1 || a > 1) APLERR(ERR_DOMAIN);
        return a < 0 ? EA_IGNORE : a;
    }
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (n && gui_charat(v, 0) == EXECUTE) {
        // {the expression, the namespace it runs in}
        *cb = gui_chars(slot, 1, n - 1);
        W both = itemvector(2, [&](UW i) { return i == 0 ? si_ref(*cb) : A(nscurname()); });
        _relpref(cb);
        *cb = both;
        return EA_EXECUTE;
    }
    if (n && gui_charat(v, 0) == U'[') {
        // a built-in action of the session: its row kept above the action
        char32_t name[GUI_NAMEMAX + 1];
        UW k = n < GUI_NAMEMAX ? n : GUI_NAMEMAX;
        for (UW i = 0; i < k; i++) name[i] = gui_charat(v, i);
        int row = n <= GUI_NAMEMAX ? sessaction_byname(name, k) : -1;
        if (row >= 0) return EA_SYSOP | ((row + 1) << EA_ROWSHIFT);
        gui_text16(v, evspec_badop);
        evspec_badopfail();
    }
    int action = EA_CALL;
    if (n > 1 && gui_charat(v, n - 1) == U'&') {
        W name = gui_chars(slot, 0, n - 1);
        _relpref(slot);
        *slot = name;
        action = EA_THREAD;
    }
    *cb = callbackof(slot);
    return action;
}

// Add or replace entry e in the list headed by *head, in event order.
void evlist_insert(W* head, W* e) {
    W* w = head;
    while (isref(*w) && P(*w)[EB_EVENT] < e[EB_EVENT]) w = &P(*w)[EB_NEXT];
    if (isref(*w) && P(*w)[EB_EVENT] == e[EB_EVENT]) {
        W old = *w;
        e[EB_NEXT] = P(old)[EB_NEXT];   // the link's reference moves
        P(old)[EB_NEXT] = 0;
        *w = A(e);
        _relpref(&old);
        return;
    }
    e[EB_NEXT] = *w;
    *w = A(e);
}

struct SpecParts {
    ProtectedLocal spec, events, callback, left;
    int action;
    uint64_t flags;
};

// One entry for event ev into the list being built.
void evspec_stage1(int ev, SpecParts* s) {
    if (ev == 0) {
        evstage_clear();
        if (s->action == EA_DEFAULT) return;
    }
    W* e = si_newframe(SUB_PROPSTORE, 4, 2);
    e[EB_LEFT] = si_ref(s->left.pocket);
    e[EB_CALLBACK] = si_ref(s->callback.pocket);
    e[EB_EVENT] = ev;
    e[EB_ACTION] = W(uint64_t(uint32_t(s->action)) | s->flags);
    evlist_insert(&stagehead(), e);
}

// One specification: its events, action and left argument.
void evspec_apply(W spec) {
    SpecParts s{};
    protpush(&s.spec, si_ref(spec));
    protpush(&s.events);
    protpush(&s.callback);
    protpush(&s.left);
    W* v = P(s.spec.pocket);
    if (prank(v) != 1) APLERR(ERR_RANK);
    if (ischar(v)) APLERR(ERR_LENGTH);
    if (!isnested(v)) {
        tonested(&s.spec.pocket);
        v = P(s.spec.pocket);
    }
    UW n = pocketcount(v);
    if (n < 2) APLERR(ERR_LENGTH);
    int state = 2;
    for (UW i = 0; i < n; i++) {
        ProtectedLocal item;
        protpush(&item, si_ref(itemsof(P(s.spec.pocket))[i]));
        W* it = P(item.pocket);
        if (state == 2) {
            s.events.pocket = si_ref(item.pocket);
            if (isnested(it)) {
                UW k = pocketcount(it);
                for (UW j = 0; j < k; j++) {
                    W e = itemsof(it)[j];
                    if (!isref(e) || isnested(P(e))) APLERR(ERR_DOMAIN);
                    evspec_event(P(e), &s.flags);
                }
            } else if (!ischar(it) && pocketcount(it) > 1) {
                for (UW j = 0, k = pocketcount(it); j < k; j++) numevent(it, j);
            } else {
                evspec_event(it, &s.flags);
            }
        } else if (state == 3) {
            s.action = evspec_action(&item.pocket, &s.callback.pocket);
        } else if (state == 4) {
            s.left.pocket = si_ref(item.pocket);
        } else {
            APLERR(ERR_LENGTH);
        }
        state++;
        protdrop(&item);
    }
    // every event of the first item, in order, each entry with the flags of
    // the whole specification: one named event names them all
    W* it = P(s.events.pocket);
    UW k = isnested(it) || (!ischar(it) && pocketcount(it) > 1) ? pocketcount(it) : 1;
    for (UW j = 0; j < k; j++) {
        it = P(s.events.pocket);
        uint64_t f = 0;
        int ev = isnested(it) ? evspec_event(P(itemsof(it)[j]), &f) : k > 1 ? numevent(it, j) : evspec_event(it, &f);
        evspec_stage1(ev, &s);
    }
    protdrop(&s.left);
    protdrop(&s.callback);
    protdrop(&s.events);
    protdrop(&s.spec);
}

}  // namespace

void evstage_clear() {
    W* t = guitable();
    if (!t) return;
    W& e = itemsof(t)[GT_EVSTAGE];
    if (isref(e)) _relpref(&e);
    e = 0;
}

void evprop_set(int32_t, W* val) {
    W* v = P(*val);
    W first = isnested(v) && pocketcount(v) ? itemsof(v)[0] : 0;
    if (isref(first) && isarray(P(first)) && prank(P(first)) == 1 && !evspec_isnames(P(first))) {
        ProtectedLocal list;
        protpush(&list, si_ref(*val));
        for (UW i = 0; i < pocketcount(P(list.pocket)); i++) evspec_apply(itemsof(P(list.pocket))[i]);
        protdrop(&list);
        return;
    }
    if (prank(v) > 1) APLERR(ERR_RANK);
    evspec_apply(*val);
}

W evlist_entry(W list, int event) {
    W all = isref(list) && P(list)[EB_EVENT] == 0 ? list : 0;
    for (W e = list; isref(e); e = P(e)[EB_NEXT])
        if (P(e)[EB_EVENT] == event) return e;
    return all;
}

int32_t evlist_sysop(W list, int event) {
    W e = evlist_entry(list, event);
    if (!isref(e) || (P(e)[EB_ACTION] & 0xFFFF) != EA_SYSOP) return 0;
    return sessaction_row(int((uint64_t(P(e)[EB_ACTION]) >> EA_ROWSHIFT) & 0xFFFF) - 1).id;
}

int evlist_find(W list, int event) {
    W e = evlist_entry(list, event);
    return isref(e) ? int(P(e)[EB_ACTION] & 0xFFFF) : EA_DEFAULT;
}

W evident(W list, int event) {
    W e = evlist_entry(list, event);
    const char* name = gui_eventname(event);
    if (!isref(e) || !(uint64_t(P(e)[EB_ACTION]) & EB_BYNAME) || !name) return A(mkint(event));
    char text[80] = "on";
    std::strncpy(text + 2, name, sizeof text - 3);
    const char* from = uint64_t(P(e)[EB_ACTION]) & EB_ON ? text : text + 2;
    return A(mkstr8(from, std::strlen(from)));
}

void evlist_fixns(int32_t obj) {
    W* o = guiobj_at(obj);
    if (!o || !isref(o[GO_NS])) return;
    ProtectedLocal own;
    protpush(&own, gui_objnsname(obj));
    for (W e = guiobj_at(obj)[GO_EVENTS]; isref(e); e = P(e)[EB_NEXT]) {
        if ((P(e)[EB_ACTION] & 0xFFFF) != EA_EXECUTE) continue;
        W cb = P(e)[EB_CALLBACK];
        W where = itemsof(P(cb))[1];
        if (isref(where) && pocketcount(P(where)) && pocketsame(P(where), P(own.pocket))) {
            W empty = A(mkstr8("", 0));
            _relpref(&itemsof(P(cb))[1]);
            itemsof(P(cb))[1] = empty;
        }
    }
    protdrop(&own);
}

W evaction_value(W* entry) {
    W* b = P(*entry);
    uint64_t action = uint64_t(b[EB_ACTION]);
    ProtectedLocal part;
    W r;
    switch (action & 0xFFFF) {
    case EA_CALL:
    case EA_THREAD: {
        W cb = b[EB_CALLBACK];
        protpush(&part, si_ref(isnested(P(cb)) ? itemsof(P(cb))[0] : cb));
        r = gui_relname(&part.pocket, (action & 0xFFFF) == EA_THREAD);
        break;
    }
    case EA_EXECUTE:
        protpush(&part, si_ref(itemsof(P(b[EB_CALLBACK]))[0]));
        r = gui_prefixed(&part.pocket, EXECUTE);
        break;
    case EA_SYSOP: {
        // the names are plain ASCII
        const char16_t* name = sessaction_row(int((action >> EA_ROWSHIFT) & 0xFFFF) - 1).name;
        char text[GUI_NAMEMAX + 1];
        UW k = 0;
        for (; name[k] && k < GUI_NAMEMAX; k++) text[k] = char(name[k]);
        return A(mkstr8(text, k));
    }
    case EA_IGNORE: return A(mkint(-1));
    default: return A(mkint(int32_t(action & 0xFFFF)));
    }
    protdrop(&part);
    return r;
}

W evlist_value(W list) {
    if (!isref(list)) {
        W* z = getarray(ET_INT16, 1, 2);
        static_cast<int16_t*>(pdata(z))[0] = static_cast<int16_t*>(pdata(z))[1] = 0;
        return A(z);
    }
    UW n = 0;
    for (W e = list; isref(e); e = P(e)[EB_NEXT]) n++;
    ProtectedLocal entry, part;
    protpush(&entry, si_ref(list));
    protpush(&part);
    W v = itemvector(n, [&](UW) {
        W* b = P(entry.pocket);
        UW parts = isref(b[EB_LEFT]) ? 3 : 2;
        W item = itemvector(parts, [&](UW k) -> W {
            W* b = P(entry.pocket);
            if (k == 2) return si_ref(b[EB_LEFT]);
            if (k == 0) return evident(entry.pocket, int(b[EB_EVENT]));
            return evaction_value(&entry.pocket);
        });
        part.pocket = item;
        pocketsimplify(&part.pocket);
        item = part.pocket;
        part.pocket = 0;
        guichain_next(&entry.pocket, EB_NEXT);
        return item;
    });
    protdrop(&part);
    protdrop(&entry);
    return v;
}
