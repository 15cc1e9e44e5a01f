// Triggers: the watch on a namespace's tree, the queue of assignments to
// watched names, and running their trigger functions at a safe point.
//
// A pending record (class 5, sub-kind 155) links to the next older one
// through word 3 (counted), holds the assigned name's node and its
// namespace; word 10 says what kind of trigger it is (1: found by name).
#include "state/triggers.h"

#include "exec/runnow.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "sysfns/quadvar.h"

namespace {

constexpr uint32_t MK_TRIGGER = 155;
enum : int { TR_NODE = 5, TR_NS = 8, TR_INDEXERS = 9, TR_KIND = 10 };
constexpr W TRK_NAME = 1;
// Running-thread flag: triggers are off.
constexpr W THF_NOTRIGGERS = 0x100;

constexpr char16_t HIDDEN[] = u" TRIGGER";
constexpr UW HIDDENLEN = 8;
constexpr char16_t FIELDINIT[] = u"__field_initialize_result__";

// The record whose trigger runs (in a protected local): assigning its name
// again there queues nothing, or the trigger would call itself for ever.
ProtectedLocal* running;

bool off() {
    W* t = runningthread();
    return t && (t[THR_FLAGS] & THF_NOTRIGGERS);
}

// Whether the 16-bit text of n units is the node's name.
bool isname(W* node, const char16_t* text, UW n) {
    if (symnamelen(node) != n) return false;
    const char16_t* s = symname(node);
    for (UW i = 0; i < n; i++)
        if (s[i] != text[i]) return false;
    return true;
}

// Whether the character array v (a watched name) is the node's name.
bool watches(W v, W* node) {
    if (!isref(v) || !isarray(P(v)) || pkind(P(v)) != PK_SIMPLE) return false;
    UW n = pocketcount(P(v));
    if (n != symnamelen(node) || n > 255) return false;
    char16_t text[256];
    if (pocktotext(P(v), text, 256) != n) return false;
    return isname(node, text, n);
}

// The function of the table's pair that watches node, or 0.
W tablefn(W* table, W* node) {
    if (ptype(table) != ET_NESTED) return 0;
    const W* pairs = static_cast<const W*>(pdata(table));
    for (UW i = 0; i < pocketcount(table); i++) {
        W* pair = isref(pairs[i]) ? P(pairs[i]) : nullptr;
        if (!pair || !isarray(pair) || ptype(pair) != ET_NESTED || pocketcount(pair) != 2) continue;
        const W* two = static_cast<const W*>(pdata(pair));
        W names = two[1];
        if (watches(names, node)) return two[0];
        if (!isref(names) || ptype(P(names)) != ET_NESTED) continue;
        for (UW k = 0; k < pocketcount(P(names)); k++)
            if (watches(static_cast<const W*>(pdata(P(names)))[k], node)) return two[0];
    }
    return 0;
}

// The tree header of the namespace that owns node, or null.
W* treeof(W* node) {
    if (!(kindword(node) & SYMK_OWNED) || !isref(node[SYM_OWNER])) return nullptr;
    W* ns = nsderef(P(node[SYM_OWNER]));
    return ns && isnamespace(ns) && isref(ns[NS_TREE]) ? P(ns[NS_TREE]) : nullptr;
}

// Name := the node's name, NewValue := its value, in the current namespace.
void setvar(const char16_t* name, UW n, W* value) {
    W* node = find_symbol(name, n, ET_WCHAR16, sym_insert, nullptr);
    symset(node, *value, NC_VAR);
    *value = 0;
}

// The TriggerArguments namespace for the record in slot rec.
W trig_args(W* rec) {
    // Indexers are in the index origin of the namespace the trigger runs in.
    int origin = sysvarint(SV_QIO, 1);
    ProtectedLocal k[2];   // the namespace, then each value in turn
    protpushn(k, 2);
    nspush();
    nssetcur(rootns());
    k[0].pocket = A(nsnew());
    nssetcur(P(k[0].pocket));
    W* node = P(P(*rec)[TR_NODE]);
    UW n = symnamelen(node);
    W* v = getarray(ET_WCHAR16, 1, n);
    node = P(P(*rec)[TR_NODE]);
    const char16_t* s = symname(node);
    for (UW i = 0; i < n; i++) static_cast<char16_t*>(pdata(v))[i] = s[i];
    k[1].pocket = A(v);
    setvar(u"Name", 4, &k[1].pocket);
    k[1].pocket = si_ref(symget(P(P(*rec)[TR_NODE])));
    if (k[1].pocket) setvar(u"NewValue", 8, &k[1].pocket);
    if (isref(P(*rec)[TR_INDEXERS])) {
        k[1].pocket = si_ref(P(*rec)[TR_INDEXERS]);
        trig_indexers(&k[1].pocket, origin);
        setvar(u"Indexers", 8, &k[1].pocket);
    }
    nspop();
    W ref = si_ref(P(k[0].pocket)[NS_SELF]);
    for (auto& p : k) protdrop(&p);
    return ref;
}

}  // namespace

void trig_watch(W* slot) {
    W* node = find_symbol(HIDDEN, HIDDENLEN, ET_WCHAR16, sym_insert, nullptr);
    symset(node, si_ref(*slot), NC_NET);
    // Names made before the watch get the bit as new ones will.
    W* header = curtree();
    kindword(header) |= SYMK_TREEMARK;
    for (W* n = symnext(nullptr); n; n = symnext(n)) kindword(n) |= SYMK_TREEMARK;
}

W* trig_find(W* header) {
    if (!(kindword(header) & SYMK_TREEMARK)) return nullptr;
    W* node = find_symbol_in(header, HIDDEN, HIDDENLEN, ET_WCHAR16, 1);
    W v = node ? symget(node) : 0;
    if (isref(v) && pcount(P(v)) > 1) return P(v);
    // Nothing else holds the table any more: the watch ends.
    if (node) symset(node, 0, NC_UNDEF);
    kindword(header) &= ~SYMK_TREEMARK;
    for (W* n = symnext_in(header, nullptr); n; n = symnext_in(header, n)) kindword(n) &= ~SYMK_TREEMARK;
    return nullptr;
}

void trig_queuename(W* slot, W* indexers) {
    W* node = P(*slot);
    if (off() || (running && *slot == P(running->pocket)[TR_NODE]) || isname(node, FIELDINIT, sizeof FIELDINIT / sizeof(char16_t) - 1)) return;
    W* r = si_newframe(MK_TRIGGER, 6, 5);
    node = P(*slot);
    r[TR_NODE] = si_ref(*slot);
    if (indexers) r[TR_INDEXERS] = si_ref(*indexers);
    if (kindword(node) & SYMK_OWNED) r[TR_NS] = si_ref(node[SYM_OWNER]);
    r[TR_KIND] = TRK_NAME;
    r[F_LINK] = stateentry(SE_TRIGGERS);   // the list's reference moves
    stateentry(SE_TRIGGERS) = A(r);
}

void trig_runpending(W state, bool now) {
    if (running) return;   // the outer run takes what its triggers queue
    bool ran = false;
    ProtectedLocal k[3];   // the record, its function, its argument
    protpushn(k, 3);
    while (isref(stateentry(SE_TRIGGERS)) && (now || !off())) {
        k[0].pocket = stateentry(SE_TRIGGERS);
        W* r = P(k[0].pocket);
        stateentry(SE_TRIGGERS) = r[F_LINK];
        r[F_LINK] = 0;
        W* header = isref(r[TR_NS]) ? treeof(P(r[TR_NODE])) : nullptr;
        W* table = header ? trig_find(header) : nullptr;
        W fn = table ? tablefn(table, P(P(k[0].pocket)[TR_NODE])) : 0;
        if (isref(fn)) {
            k[1].pocket = si_ref(fn);
            nspush();
            nssetcur(P(P(k[0].pocket)[TR_NS]));
            if (!isniladicfn(k[1].pocket)) k[2].pocket = trig_args(&k[0].pocket);
            running = &k[0];
            runnow(u"trigger", nullptr, k[2].pocket ? &k[2].pocket : nullptr, &k[1].pocket, nullptr);
            running = nullptr;
            nspop();
            ran = true;
        }
        for (auto& p : k) si_drop(&p.pocket);
    }
    for (auto& p : k) protdrop(&p);
    // The safe point's caller held addresses that have moved: the executor
    // goes on as after a thread switch.
    if (ran && (state == THS_DEFINED || state == THS_DFN)) thr_resumeat(int(state));
}

void ibeam2007(int32_t) {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    int32_t b = pock_scalarint(a, 0);
    if (b != 0 && b != 1) aplerror(ERR_DOMAIN, 0, 0, "triggers", 550);
    W* t = runningthread();
    W old = t && (t[THR_FLAGS] & THF_NOTRIGGERS) ? 1 : 0;
    if (t) t[THR_FLAGS] = (t[THR_FLAGS] & ~THF_NOTRIGGERS) | (b ? THF_NOTRIGGERS : 0);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(mkint(int32_t(old)));
}

void trig_indexers(W* slot, int origin) {
    W* p = P(*slot);
    if (!isarray(p)) aplerror(99, 0, 0, "triggers", __LINE__);
    if (pkind(p) == PK_NESTED) {
        // Paths of a pick: each converted alike (an enclosed one disclosed).
        if (prank(p) == 0) {
            W item = si_ref(static_cast<W*>(pdata(p))[0]);
            slotrelease(slot);
            *slot = item;
            return trig_indexers(slot, origin);
        }
        pocketunshare(slot);
        UW n = pocketcount(P(*slot));
        for (UW i = 0; i < n; i++) {
            ProtectedLocal item;
            protpush(&item, si_ref(static_cast<W*>(pdata(P(*slot)))[i]));
            if (!isref(item.pocket) || pkind(P(item.pocket)) != PK_SIMPLE) aplerror(99, 0, 0, "triggers", __LINE__);
            trig_indexers(&item.pocket, origin);
            W* v = static_cast<W*>(pdata(P(*slot)));
            si_drop(&v[i]);
            v[i] = item.pocket;
            item.pocket = 0;
            protdrop(&item);
        }
        return;
    }
    retype(slot, ET_INT64);
    p = P(*slot);
    UW n = pocketcount(p), kept = 0;
    for (UW i = 0; i < n; i++) kept += static_cast<const int64_t*>(pdata(p))[i] != 0;
    W* z = getarray(ET_INT64, 1, kept);
    const auto* s = static_cast<const int64_t*>(pdata(P(*slot)));
    auto* d = static_cast<int64_t*>(pdata(z));
    for (UW i = 0; i < n; i++)
        if (s[i]) *d++ = s[i] - (origin == 0);
    slotrelease(slot);
    *slot = A(z);
    squeeze_array(z);
}
