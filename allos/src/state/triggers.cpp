// Triggers: the watch on a namespace's tree, the queue of assignments to
// watched names and fields, and running their trigger functions at a safe
// point.
//
// A pending record (class 5, sub-kind 155) links to the next older one
// through word 3 (counted), holds the assigned name's node (a field's
// record, for a field), the old and new values of a field, the namespace to
// run in and the positions stored; word 10 says what kind of trigger it is.
#include "state/triggers.h"

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/runnow.h"
#include "exec/startup.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "sysfns/quadvar.h"

namespace {

constexpr uint32_t MK_TRIGGER = 155;
enum : int { TR_NODE = 5, TR_OLD = 6, TR_NEW = 7, TR_NS = 8, TR_INDEXERS = 9, TR_KIND = 10 };
// Kinds: a field's triggers (its record's list), a name's (its tree's table).
constexpr W TRK_FIELD = 0, TRK_NAME = 1;
// Queued while a trigger ran: a watch on every name leaves it, or a trigger
// would run again for the names it assigns itself.
constexpr W TRK_INNER = 0x100;
// Running-thread flag: triggers are off.
constexpr W THF_NOTRIGGERS = 0x100;

constexpr char16_t HIDDEN[] = u" TRIGGER";
constexpr UW HIDDENLEN = 8;
constexpr char16_t FIELDINIT[] = u"__field_initialize_result__";

// The record whose trigger runs (in a protected local): assigning its name
// again there queues nothing, or the trigger would call itself for ever.
ProtectedLocal* running;
unsigned runningcalls;   // the run-now calls that waited when it began

// The running record, unless its function stopped and the session went on
// above it: what the session assigns then is not the trigger's own doing.
ProtectedLocal* runninghere() { return running && !runnow_insession(runningcalls) ? running : nullptr; }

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

// Whether the character array v is "*": a watch on every name.
bool everyname(W v) {
    if (!isref(v) || !isarray(P(v)) || pkind(P(v)) != PK_SIMPLE || pocketcount(P(v)) != 1) return false;
    char16_t c[2];
    return pocktotext(P(v), c, 2) == 1 && c[0] == u'*';
}

// The function of the pair when the function is still defined somewhere
// besides the table (a refixed or erased function watches no more), else 0.
W livefn(W* pair) {
    W fn = static_cast<const W*>(pdata(pair))[0];
    return isref(fn) && pcount(P(fn)) > 1 ? fn : 0;
}

// Whether the table's pair watches node; inner: the record was queued by a
// trigger, which a watch on every name does not see.
bool pairwatches(W* pair, W* node, bool inner) {
    if (!isarray(pair) || ptype(pair) != ET_NESTED || pocketcount(pair) != 2) return false;
    W names = static_cast<const W*>(pdata(pair))[1];
    if (everyname(names)) return !inner;
    if (watches(names, node)) return true;
    if (!isref(names) || ptype(P(names)) != ET_NESTED) return false;
    for (UW k = 0; k < pocketcount(P(names)); k++)
        if (watches(static_cast<const W*>(pdata(P(names)))[k], node)) return true;
    return false;
}

W* pairat(W* table, UW i) {
    W v = static_cast<const W*>(pdata(table))[i];
    return isref(v) ? P(v) : nullptr;
}

// The tree header of the namespace that owns node, or null.
W* treeof(W* node) {
    if (!(kindword(node) & SYMK_OWNED) || !isref(node[SYM_OWNER])) return nullptr;
    W* ns = nsderef(P(node[SYM_OWNER]));
    return ns && isnamespace(ns) && isref(ns[NS_TREE]) ? P(ns[NS_TREE]) : nullptr;
}

// The trigger functions of the record (a nested vector, counted), or 0.
W triggerfns(W* rec) {
    if (!(rec[TR_KIND] & TRK_NAME)) {
        W list = P(rec[TR_NODE])[FLD_TRIGGERS];
        return isref(list) ? si_ref(list) : 0;
    }
    W* header = isref(rec[TR_NS]) ? treeof(P(rec[TR_NODE])) : nullptr;
    W* table = header ? trig_find(header) : nullptr;
    if (!table || ptype(table) != ET_NESTED) return 0;
    bool inner = rec[TR_KIND] & TRK_INNER;
    UW n = 0;
    for (UW i = 0; i < pocketcount(table); i++) {
        W* pair = pairat(table, i);
        n += pair && livefn(pair) && pairwatches(pair, P(rec[TR_NODE]), inner);
    }
    if (!n) return 0;
    ProtectedLocal k[2];   // the record, the table
    protpushn(k, 2);
    k[0].pocket = si_ref(A(rec));
    k[1].pocket = si_ref(A(table));
    W* fns = getarray(ET_NESTED, 1, n);
    table = P(k[1].pocket);
    for (UW i = 0, j = 0; i < pocketcount(table); i++) {
        W* pair = pairat(table, i);
        if (pair && livefn(pair) && pairwatches(pair, P(P(k[0].pocket)[TR_NODE]), inner))
            static_cast<W*>(pdata(fns))[j++] = si_ref(livefn(pair));
    }
    for (auto& p : k) protdrop(&p);
    return A(fns);
}

// name := the value in slot (which ends empty), in the current namespace.
void setvar(const char16_t* name, UW n, W* value) {
    W* node = find_symbol(name, n, ET_WCHAR16, sym_insert, nullptr);
    symset(node, *value, NC_VAR);
    *value = 0;
}

// The assigned name's node: a field's own symbol.
W* namenode(W* rec) {
    W* node = P(rec[TR_NODE]);
    return rec[TR_KIND] & TRK_NAME ? node : P(node[FLD_SYMBOL]);
}

// The TriggerArguments namespace for the record in slot rec, its Indexers
// in index origin origin.
W trig_args(W* rec, int origin) {
    ProtectedLocal k[2];   // the namespace, then each value in turn
    protpushn(k, 2);
    nspush();
    nssetcur(rootns());
    k[0].pocket = A(nsnew());
    nssetcur(P(k[0].pocket));
    UW n = symnamelen(namenode(P(*rec)));
    W* v = getarray(ET_WCHAR16, 1, n);
    const char16_t* s = symname(namenode(P(*rec)));
    for (UW i = 0; i < n; i++) static_cast<char16_t*>(pdata(v))[i] = s[i];
    k[1].pocket = A(v);
    setvar(u"Name", 4, &k[1].pocket);
    bool field = !(P(*rec)[TR_KIND] & TRK_NAME);
    k[1].pocket = si_ref(field ? P(*rec)[TR_NEW] : symget(P(P(*rec)[TR_NODE])));
    if (isref(k[1].pocket)) setvar(u"NewValue", 8, &k[1].pocket);
    k[1].pocket = field ? si_ref(P(*rec)[TR_OLD]) : 0;
    if (isref(k[1].pocket)) setvar(u"OldValue", 8, &k[1].pocket);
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

// A new record of kind, for node (counted in slot), at the head of the list.
W* queue(W* slot, W kind, W* indexers) {
    W* r = si_newframe(MK_TRIGGER, 6, 5);
    r[TR_NODE] = si_ref(*slot);
    if (indexers && isref(*indexers)) r[TR_INDEXERS] = si_ref(*indexers);
    r[TR_KIND] = kind | (runninghere() ? TRK_INNER : 0);
    r[F_LINK] = stateentry(SE_TRIGGERS);   // the list's reference moves
    stateentry(SE_TRIGGERS) = A(r);
    return r;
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

void trig_add(W* fn, W* names) {
    W* node = find_symbol(HIDDEN, HIDDENLEN, ET_WCHAR16, 0, nullptr);
    W old = node ? symget(node) : 0;
    UW n = isref(old) && ptype(P(old)) == ET_NESTED ? pocketcount(P(old)) : 0;
    ProtectedLocal k[2];   // the new table, the new pair
    protpushn(k, 2);
    k[1].pocket = A(getarray(ET_NESTED, 1, 2));
    static_cast<W*>(pdata(P(k[1].pocket)))[0] = si_ref(*fn);
    static_cast<W*>(pdata(P(k[1].pocket)))[1] = si_ref(*names);
    k[0].pocket = A(getarray(ET_NESTED, 1, n + 1));
    node = find_symbol(HIDDEN, HIDDENLEN, ET_WCHAR16, 0, nullptr);
    W* items = static_cast<W*>(pdata(P(k[0].pocket)));
    for (UW i = 0; i < n; i++) items[i] = si_ref(static_cast<const W*>(pdata(P(symget(node))))[i]);
    items[n] = k[1].pocket;
    k[1].pocket = 0;
    trig_watch(&k[0].pocket);
    for (auto& p : k) protdrop(&p);
}

W* trig_find(W* header) {
    if (!(kindword(header) & SYMK_TREEMARK)) return nullptr;
    W* node = find_symbol_in(header, HIDDEN, HIDDENLEN, ET_WCHAR16, 1);
    W v = node ? symget(node) : 0;
    // The watch goes on while the table is held elsewhere or one of its
    // functions is still defined.
    bool live = isref(v) && pcount(P(v)) > 1;
    if (isref(v) && ptype(P(v)) == ET_NESTED)
        for (UW i = 0; !live && i < pocketcount(P(v)); i++) live = pairat(P(v), i) && livefn(pairat(P(v), i));
    if (live) return P(v);
    if (node) symset(node, 0, NC_UNDEF);
    kindword(header) &= ~SYMK_TREEMARK;
    for (W* n = symnext_in(header, nullptr); n; n = symnext_in(header, n)) kindword(n) &= ~SYMK_TREEMARK;
    return nullptr;
}

void trig_queuename(W* slot, W* indexers) {
    W* node = P(*slot);
    ProtectedLocal* here = runninghere();
    if (off() || (here && *slot == P(here->pocket)[TR_NODE]) || isname(node, FIELDINIT, sizeof FIELDINIT / sizeof(char16_t) - 1)) return;
    W* r = queue(slot, TRK_NAME, indexers);
    node = P(*slot);
    if (kindword(node) & SYMK_OWNED) r[TR_NS] = si_ref(node[SYM_OWNER]);
}

void trig_queuefield(W* field, W* old, W* value, W* indexers) {
    ProtectedLocal* here = runninghere();
    if (off() || !isref(P(*field)[FLD_TRIGGERS]) || (here && *field == P(here->pocket)[TR_NODE])) return;
    W* r = queue(field, TRK_FIELD, indexers);
    r[TR_OLD] = isref(*old) ? si_ref(*old) : 0;
    r[TR_NEW] = si_ref(*value);
    W sym = P(*field)[FLD_SYMBOL];
    // an instance's field runs in the instance, a shared one in its class
    if (isref(sym) && (kindword(P(sym)) & SYMK_OWNED)) r[TR_NS] = si_ref(P(sym)[SYM_OWNER]);
}

namespace {

// Between two lines of a function the reading position is still at the
// start of the line that assigned, which reads as the line before it: it is
// put at that line's end, so that the function shows (and ⎕LC tells) the
// line that assigned while its trigger runs.  The function goes on afresh.
void atassigningline() {
    W* f = sitop();
    if (!f || pclass(f) != FC_FUNCTION || fsubkind(f) != FN_RUNNING || f[FF_LINE] < 2) return;
    W* code = P(P(f[FF_FN])[FP_CODE]);
    if (reg(REG_LINE).pocket != A(code) || UW(f[FF_LINE]) > codelines(code)) return;
    readpos() = linebase() + (lineentry(code, uint32_t(f[FF_LINE] - 1)) >> 16);
}

}  // namespace

void trig_runpending(W state, bool now) {
    if (runninghere()) return;   // the outer run takes what its triggers queue
    // a run from the session above a stopped trigger: that one's again after
    ProtectedLocal* outer = running;
    unsigned outercalls = runningcalls;
    bool ran = false;
    ProtectedLocal k[4];   // the record, its functions, one of them, its argument
    protpushn(k, 4);
    while (isref(stateentry(SE_TRIGGERS)) && (now || !off())) {
        k[0].pocket = stateentry(SE_TRIGGERS);
        W* r = P(k[0].pocket);
        stateentry(SE_TRIGGERS) = r[F_LINK];
        r[F_LINK] = 0;
        // the positions are told in the index origin of the code that assigned
        int origin = sysvarint(SV_QIO, 1);
        k[1].pocket = triggerfns(r);
        for (UW i = 0; isref(k[1].pocket) && i < pocketcount(P(k[1].pocket)); i++) {
            if (!isref(P(k[0].pocket)[TR_NS]) || !nsderef(P(P(k[0].pocket)[TR_NS]))) break;
            k[2].pocket = si_ref(static_cast<const W*>(pdata(P(k[1].pocket)))[i]);
            if (state == THS_DEFINED) atassigningline();
            nspush();
            nssetcur(nsderef(P(P(k[0].pocket)[TR_NS])));
            if (!isniladicfn(k[2].pocket)) k[3].pocket = trig_args(&k[0].pocket, origin);
            running = &k[0];
            runningcalls = runnow_count();
            // An error is the function's own: it suspends there and is
            // reported once; resumed, the function returns here.
            bool quiet = quieterror;
            quieterror = true;
            // before the session's next line too it runs as a line does,
            // whose errors show where they stopped
            int32_t exec = inexec;
            inexec = 1;
            uint32_t e = runnow_direct(u"trigger", nullptr, k[3].pocket ? &k[3].pocket : nullptr, &k[2].pocket, nullptr);
            inexec = exec;
            // reported already (where it stopped): not again when signalled here
            if (!e || !quieterror || e == RUNNOW_CLEARED) quieterror = quiet;
            running = outer;
            runningcalls = outercalls;
            // cleared away (→, )RESET): so is the code that assigned, and
            // the frames went with it
            if (e == RUNNOW_CLEARED) aplerror(ERR_QUIET, 0, 0, "triggers", __LINE__);
            nspop();
            si_drop(&k[2].pocket);
            si_drop(&k[3].pocket);
            // a trap of the code that assigned takes the error there
            if (e) aplerror(e, dmx_hasargs(lasterr.msgno) ? 0 : lasterr.msgno, 0, "triggers", __LINE__);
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

namespace {

// Queue the triggers of the name of n units at text (qualified names
// allowed) with no assignment: a watched variable, or a field with
// triggers (whose value is its old and new value).  Whether it has any.
bool queueof(const char16_t* text, UW n) {
    W* node = nslookup16(text, n);
    // an object's names are in its parts' tables: its public fields
    if (!node && (curns()[NS_FLAGS] & (OOF_INSTANCE | OOF_CLASS))) node = oonamesearch(curns(), text, n, ET_WCHAR16);
    if (!node) return false;
    ProtectedLocal k[2];   // the node or field, its value
    protpushn(k, 2);
    bool any = false;
    W v = symget(node);
    if (symclass(node) == NC_PROP && isresource(v, SUB_FIELD) && isref(P(v)[FLD_TRIGGERS])) {
        k[0].pocket = si_ref(v);
        k[1].pocket = si_ref(P(v)[FLD_VALUE]);
        // unchanged: its value is the old value and the new
        if (isref(k[1].pocket)) trig_queuefield(&k[0].pocket, &k[1].pocket, &k[1].pocket);
        any = isref(k[1].pocket);
    } else if (symclass(node) == NC_VAR && (kindword(node) & SYMK_TREEMARK) && !off()) {
        k[0].pocket = si_ref(A(node));
        W* r = queue(&k[0].pocket, TRK_NAME, nullptr);
        node = P(k[0].pocket);
        if (kindword(node) & SYMK_OWNED) r[TR_NS] = si_ref(node[SYM_OWNER]);
        k[1].pocket = triggerfns(P(stateentry(SE_TRIGGERS)));
        any = isref(k[1].pocket);
        // a name no trigger watches leaves nothing queued
        if (!any) {
            W head = stateentry(SE_TRIGGERS);
            stateentry(SE_TRIGGERS) = P(head)[F_LINK];
            P(head)[F_LINK] = 0;
            _relpref(&head);
        }
    }
    prot_cutback(&k[1]);
    return any;
}

bool istext(uint32_t t) { return t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32 || t == ET_CHAR8; }

// The name in the simple character array v, blanks trimmed, into text
// (256 units); its length, or DOMAIN ERROR for what is not a name's text.
UW nametext(W v, char16_t* text) {
    if (!isref(v) || !isarray(P(v)) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) > 1 ||
        (pocketcount(P(v)) && !istext(ptype(P(v)))))
        aplerror(ERR_DOMAIN, 0, 0, "triggers", __LINE__);
    UW n = pocketcount(P(v));
    if (n > 255 || pocktotext(P(v), text, 256) != n) aplerror(ERR_DOMAIN, 0, 0, "triggers", __LINE__);
    UW a = 0;
    while (a < n && text[a] == u' ') a++;
    while (n > a && text[n - 1] == u' ') n--;
    for (UW i = a; i < n; i++) text[i - a] = text[i];
    return n - a;
}

}  // namespace

void ibeam2008(int32_t) {
    ProtectedLocal k[2];   // the names, the result
    protpushn(k, 2);
    k[0].pocket = si_ref(reg(REG_RIGHT).pocket);
    W* a = isref(k[0].pocket) ? P(k[0].pocket) : nullptr;
    bool one = a && isarray(a) && pkind(a) == PK_SIMPLE;
    if (!a || !isarray(a) || (!one && (pkind(a) != PK_NESTED || prank(a) > 1))) aplerror(ERR_DOMAIN, 0, 0, "triggers", __LINE__);
    UW n = one ? 1 : pocketcount(a);
    k[1].pocket = A(getarray(ET_INT8, one ? 0 : 1, n));
    for (UW i = 0; i < n; i++) {
        char16_t text[256];
        UW len = nametext(one ? k[0].pocket : static_cast<const W*>(pdata(P(k[0].pocket)))[i], text);
        static_cast<int8_t*>(pdata(P(k[1].pocket)))[i] = queueof(text, len);
    }
    trig_runpending(THS_SUSPENDED, false);
    squeeze_array(P(k[1].pocket));
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = k[1].pocket;
    k[1].pocket = 0;
    prot_cutback(&k[1]);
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
    // built as floats, which hold every position, and narrowed
    W* z = getarray(ET_FLOAT, 1, kept);
    const auto* s = static_cast<const int64_t*>(pdata(P(*slot)));
    auto* d = static_cast<double*>(pdata(z));
    for (UW i = 0; i < n; i++)
        if (s[i]) *d++ = double(s[i] - (origin == 0));
    slotrelease(slot);
    *slot = A(z);
    squeeze_array(z);
}
