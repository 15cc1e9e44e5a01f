// ⎕TRAP: checking a new value, the empty value, packing it with the
// diagnostic record, and the search that runs when an error is signalled.
#include "state/trap.h"

#include <algorithm>
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/dmxrestore.h"
#include "state/localise.h"
#include "state/settings.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

uint32_t trapflags = TRF_SUSPENDED;
TrapHooks traphooks;

namespace {

constexpr int TOODEEP = 99;

// The depth of v as ≡ gives it (negative when its items differ in depth), or
// TOODEEP when nested more than lim levels below v.
int depthof(W v, int lim) {
    if (!isref(v)) return 0;
    W* p = P(v);
    if (pkind(p) == PK_SIMPLE) return prank(p) ? 1 : 0;
    if (pkind(p) != PK_NESTED) return 0;   // a namespace stands as a scalar
    if (lim == 0) return TOODEEP;
    UW n;
    W* w = nestedwords(p, &n);
    int most = -1;
    bool uniform = true;
    for (UW i = 0; i < n; i++) {
        int d = depthof(w[i], lim - 1);
        if (d == TOODEEP) return TOODEEP;
        if (d < 0) uniform = false, d = -d;
        if (most >= 0 && d != most) uniform = false;
        if (d > most) most = d;
    }
    // An enclosed simple scalar is that scalar.
    int d = prank(p) == 0 && most == 0 ? 0 : most + 1;
    return uniform ? d : -d;
}

bool issimple(W v, uint8_t flag) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & flag);
}

// Word k of the item under check (a nested vector held in rec).
W& field(ProtectedLocal* rec, int k) { return static_cast<W*>(pdata(P(rec->pocket)))[k]; }

void replacefield(ProtectedLocal* rec, int k, W* v) {
    W old = field(rec, k);
    field(rec, k) = A(v);
    if (isref(old)) _relpref(&old);
}

// The error numbers of an item: a simple numeric array of rank 0 or 1 whose
// elements are integers from 0 to 32767, as a 16-bit integer vector.
void checkcodes(ProtectedLocal* rec) {
    W c = field(rec, 0);
    if (!issimple(c, TF_NUMERIC)) APLERR(ERR_DOMAIN);
    if (prank(P(c)) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(P(c));
    W* codes = getarray(ET_INT16, 1, n);
    kindword(codes) |= KW_KEEPTYPE;
    ProtectedLocal from, to;
    protpush(&to, A(codes));
    protpush(&from, si_ref(field(rec, 0)));
    AccCursor cur;
    acc_openas(&cur, &from.pocket, ET_INT32);
    for (UW i = 0; i < n; i++) {
        acc_step(&cur);
        int32_t x = cur.value.i32;
        if (x < 0 || x > 32767) APLERR(ERR_DOMAIN);
        static_cast<int16_t*>(pdata(P(to.pocket)))[i] = int16_t(x);
    }
    protdrop(&from);
    replacefield(rec, 0, P(to.pocket));
    to.pocket = 0;
    protdrop(&to);
}

// The first character of simple character array a, which has one.
char32_t firstchar(W a) {
    ProtectedLocal held;
    protpush(&held, si_ref(a));
    AccCursor cur;
    acc_openas(&cur, &held.pocket, ET_WCHAR32);
    char32_t c = cur.value.u32;
    protdrop(&held);
    return c;
}

// The actions that assigning ⎕TRAP accepts.
bool assignable(char32_t action) { return action == U'C' || action == U'E' || action == U'N' || action == U'S'; }
// The actions whose item has a third part: the expression, or the :Trap's place.
bool hasthird(char32_t action) { return action == U'C' || action == U'E' || action == U':'; }

// The action character of an item; DOMAIN ERROR for anything but one of the
// four actions.  ':' items are made by :Trap itself, never by assignment.
char32_t checkaction(ProtectedLocal* rec) {
    W a = field(rec, 1);
    if (!isref(a) || !isarray(P(a)) || prank(P(a)) != 0) APLERR(ERR_RANK);
    if (!issimple(a, TF_CHAR)) APLERR(ERR_DOMAIN);
    char32_t c = firstchar(a);
    if (!assignable(c)) APLERR(ERR_DOMAIN);
    return c;
}

// The expression of a C or E item: a character vector (a scalar is ravelled).
void checkexpr(ProtectedLocal* rec) {
    W e = field(rec, 2);
    if (!issimple(e, TF_CHAR)) APLERR(ERR_DOMAIN);
    // Only a vector can be run as a line.
    if (prank(P(e)) > 1) APLERR(ERR_RANK);
    if (prank(P(e)) == 0) {
        uint32_t t = ptype(P(e));
        W* v = getarray(t, 1, 1);
        std::memcpy(pdata(v), pdata(P(field(rec, 2))), typeinfo[t].bytes);
        replacefield(rec, 2, v);
    }
}

// Check trap item `item` (held in its slot) and return the checked copy.
W* checkitem(ProtectedLocal* item) {
    W* it = P(item->pocket);
    if (!isarray(it)) APLERR(ERR_DOMAIN);
    if (prank(it) != 1) APLERR(ERR_RANK);
    UW n = pocketcount(it);
    if (n != 2 && n != 3) APLERR(ERR_LENGTH);
    ProtectedLocal rec;
    protpush(&rec, A(getarray(ET_NESTED, 1, n)));
    // Each element is made in a slot the collector sees, then stored: making
    // it may move the record.
    ProtectedLocal elem;
    protpush(&elem);
    for (UW k = 0; k < n; k++) {
        acc_item(&elem.pocket, P(item->pocket), k);
        field(&rec, int(k)) = elem.pocket;
        elem.pocket = 0;
    }
    protdrop(&elem);
    checkcodes(&rec);
    char32_t action = checkaction(&rec);
    UW want = hasthird(action) ? 3 : 2;
    if (n != want) APLERR(ERR_LENGTH);
    if (n == 3) checkexpr(&rec);
    W* r = P(rec.pocket);
    rec.pocket = 0;
    protdrop(&rec);
    return r;
}

bool ispair(W v) {
    if (!isref(v)) return false;
    W* p = P(v);
    return pkind(p) == PK_NESTED && prank(p) == 2 && pshape(p)[0] == 2 && pshape(p)[1] == 1;
}

W* trapslot() { return quadvarslot_try(SV_QTRAP); }

// The symbol node of system variable sv.
W* varnode(int sv) {
    W v = rootarea[RW_SYSVARS];
    if (!isref(v)) return nullptr;
    W n = P(v)[3 + sv];
    return isref(n) ? P(n) : nullptr;
}
W* trapnode() { return varnode(SV_QTRAP); }

bool holdstrap(W* f) {
    if (pclass(f) != FC_LOCALS) return false;
    W* node = trapnode();
    for (W i = 0; i < f[LF_COUNT]; i++) {
        W n = lentry(f, i)[LE_NODE];
        if (isref(n) && P(n) == node) return true;
    }
    return false;
}

// A frame across which no trap reaches: a call from native code waits
// beneath it for the call's errors.  A trap's expression that cuts nothing
// reaches across a call with the session above it, and across one that
// stands for a plain call (cut: whether it cuts).
bool isboundary(W* f, bool cut) {
    if (pclass(f) != FC_MARKER) return false;
    uint32_t sub = fsubkind(f);
    if (sub == MK_REENTRY) return cut || !(f[RE_CALLER] & (RE_INSESSION | RE_DIRECT));
    return sub == MK_CALLBACK1 || sub == MK_CALLBACK2 || sub == MK_SCRIPT;
}

// A run-now call's frame whose caller handles the call's errors itself.
bool notrapsbeyond(W* f) { return hastag(f, frametag(FC_MARKER, MK_REENTRY)) && (f[RE_CALLER] & RE_NOTRAPS); }

bool suspended(W* f) {
    if (kindword(f) & FFK_STOPPED) return false;
    if (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_SUSPENDED) return true;
    return hastag(f, TAG_DFN) && (f[DF_FLAGS] & DFF_SUSPENDED);
}

// A suspended function lies above the level that set the value found: from
// the head down to the first localisation of ⎕TRAP beyond the frame the value
// came from (null: the current value).
bool refused(W* from) {
    bool passed = from == nullptr;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (f == from) {
            passed = true;
            continue;
        }
        if (passed && holdstrap(f)) return false;
        if (suspended(f)) return true;
    }
    return false;
}

// A boundary lies between the head and the level that set the value found
// (from: the localisation frame that held it; null: the current value): the
// value belongs to the first localisation of ⎕TRAP beyond that frame.
bool beyondboundary(W* from) {
    bool passed = from == nullptr;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (isboundary(f, false)) return true;
        if (f == from) passed = true;
        else if (passed && holdstrap(f)) return false;
    }
    return false;
}

bool matches(W code, W en) { return code == en || code == 1000 * (en / 1000); }

// The search's own protected local, which must leave the chain before the
// search jumps back to the handler.
ProtectedLocal* searchmark;
// The value being searched was held by the localisation frame the search
// stands at (searchmark), not the current ⎕TRAP: the cut-back of "C" and ':'
// starts from that frame.
bool foundinframe;

// A frame whose set-aside frames the search put back to see the ⎕TRAP values
// they hold, and the frame that was right below it.  They go aside again once
// the search has passed them, or when it stops among them without a trap
// that catches, so that a suspended level sees its own caller's names.  The
// frames set aside never include another frame with frames aside, so one
// such frame at a time is enough.
struct PutBack {
    ProtectedLocal owner, below;
};
PutBack* putback;

// Set aside again what the search put back.
void setasideagain() {
    if (!isref(putback->owner.pocket)) return;
    sihooks.setaside(P(putback->owner.pocket), putback->below.pocket);
    slotrelease(&putback->owner.pocket);
    slotrelease(&putback->below.pocket);
}

bool onchain(W* frame) {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (f == frame) return true;
    return false;
}

[[noreturn]] void decline() {
    // A cut-back towards a boundary may have ended the owner already.
    if (isref(putback->owner.pocket) && onchain(P(putback->owner.pocket))) setasideagain();
    putback = nullptr;
    prot_cutback(searchmark);
    searchmark = nullptr;
    errhandler_resume(-1);
}

// Run the trap expression of a "C" or "E" item: it becomes a line that the
// top level runs in the context of the error, with the diagnostic record
// filled first.
[[noreturn]] void runexpression(W expr) {
    prot_cutback(nullptr);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = expr;
    dmx_fillerror();
    exec_restart = TRAP_RESTART;
    fast_longjmp(toplevel_jmp, TOPLEVEL_ERROR);
}

// A :Trap or error guard caught the error: cut back to its level and let
// the structure go on from the place its entry records.
[[noreturn]] void continuestructure(W* item) {
    const int32_t* place = static_cast<const int32_t*>(pdata(P(static_cast<W*>(pdata(item))[2])));
    W link = place[0], depth = place[1];
    if (!trap_cutback(1)) decline();
    prot_cutback(searchmark);
    searchmark = nullptr;
    dmx_fillerror();
    W* head = sitop();
    if (head && hastag(head, TAG_DFN) && traphooks.dfntrapped) traphooks.dfntrapped(link, depth);
    if (traphooks.ctrltrapped) traphooks.ctrltrapped(link, depth);
    aplerror(uint32_t(rootarea[RW_EN]), 0, 0, "trap", __LINE__);
}

// Take the action of the item held in held; returns only when the search
// goes on outward.
void act(ProtectedLocal* held, W* from) {
    if ((trapflags & TRF_SUSPENDED) && refused(from)) decline();
    switch (firstchar(static_cast<W*>(pdata(P(held->pocket)))[1])) {
    case U'N':
        return;
    case U':':
        continuestructure(P(held->pocket));
    case U'C':
        if (!trap_cutback(0)) decline();
        [[fallthrough]];
    case U'E':
        // The expression would run in the call's own run loop, in place of
        // the session: the error goes back to the call's caller instead,
        // where the trap takes it again.
        if (beyondboundary(from)) {
            trap_pastboundary = true;
            decline();
        }
        runexpression(si_ref(static_cast<W*>(pdata(P(held->pocket)))[2]));
    default:   // "S": the error goes on as if nothing trapped it
        decline();
    }
}

// Search one value; from is the localisation frame that held it, or null.
void searchvalue(W v, W* from) {
    foundinframe = from != nullptr;
    if (ispair(v)) v = static_cast<W*>(pdata(P(v)))[0];
    if (!isref(v)) return;
    W* p = P(v);
    if (!isarray(p) || prank(p) != 1) syserrcode(231);
    if (pkind(p) != PK_NESTED) return;   // an empty simple vector: no items
    W en = rootarea[RW_EN];
    UW n = pocketcount(p);
    for (UW i = 0; i < n; i++) {
        W it = static_cast<W*>(pdata(p))[i];
        if (!isref(it) || pkind(P(it)) != PK_NESTED || pocketcount(P(it)) < 2) continue;
        W codes = static_cast<W*>(pdata(P(it)))[0];
        if (!issimple(codes, TF_NUMERIC) || ptype(P(codes)) != ET_INT16) continue;
        const int16_t* c = static_cast<const int16_t*>(pdata(P(codes)));
        for (UW k = 0, m = pocketcount(P(codes)); k < m; k++) {
            if (!matches(c[k], en)) continue;
            ProtectedLocal held;
            protpush(&held, si_ref(it));
            act(&held, from);
            protdrop(&held);
            return;
        }
    }
}

W current() {
    W* s = trapslot();
    return s ? *s : 0;
}

// The running thread's diagnostic record with one more reference and one
// more sharer, for a localisation that keeps it; 0 when there is none.
W dmxshare() {
    W* t = runningthread();
    W d = t ? t[TR_DMX] : 0;
    if (isref(d)) {
        pcount(P(d))++;
        P(d)[DMX_SHARECOUNT]++;
    }
    return d;
}

// Push a localisation frame of one entry for system variable sv, saving
// saved (a held reference, which moves) and giving the variable value.
void localiseone(int sv, W* saved, W* value) {
    si_pushlocals(1);
    ProtectedLocal node;
    protpush(&node, si_ref(A(varnode(sv))));
    if (sv == QV_DMX) {
        // The record itself is kept, not a value of the variable's slot.
        W* n = P(node.pocket);
        W* e = lentry(sitop(), 0);
        W state = symclass(n);
        if (kindword(n) & SYMK_LINKATTR) state |= LS_SHADOWED;
        if (kindword(n) & SYMK_NET) state |= LS_NODEBIT30;
        kindword(n) |= SYMK_LINKATTR;
        e[LE_NODE] = node.pocket;
        e[LE_SAVED] = *saved;
        e[LE_STATE] = state;
        node.pocket = *saved = 0;
    } else {
        si_shadowentry(0, &node.pocket, value, NC_SYS);
    }
    protdrop(&node);
}

}  // namespace

namespace {

// The error numbers of an item as checkcodes leaves them: the search reads
// them as 16-bit integers.
bool codes_sound(W c) {
    if (!issimple(c, TF_NUMERIC) || ptype(P(c)) != ET_INT16 || prank(P(c)) != 1) return false;
    const int16_t* k = static_cast<const int16_t*>(pdata(P(c)));
    return std::all_of(k, k + pocketcount(P(c)), [](int16_t x) { return x >= 0; });
}

// An item as checkitem or trap_arm makes it: the search and the :Trap
// continuation read its action, expression and place unchecked.
bool item_sound(W it) {
    if (!isref(it) || pkind(P(it)) != PK_NESTED || prank(P(it)) != 1) return false;
    UW n = pocketcount(P(it));
    if (n != 2 && n != 3) return false;
    const W* part = static_cast<W*>(pdata(P(it)));
    if (!codes_sound(part[0]) || !issimple(part[1], TF_CHAR) || prank(P(part[1])) != 0) return false;
    char32_t action = firstchar(part[1]);
    if (!assignable(action) && action != U':') return false;
    if (n != (hasthird(action) ? 3u : 2u)) return false;
    if (n == 2) return true;
    W third = part[2];
    if (action != U':') return issimple(third, TF_CHAR) && prank(P(third)) == 1;
    // {link, depth}: positions in the code of the :Trap's function
    if (!issimple(third, TF_NUMERIC) || ptype(P(third)) != ET_INT32 || prank(P(third)) != 1 ||
        pocketcount(P(third)) != 2)
        return false;
    const int32_t* place = static_cast<const int32_t*>(pdata(P(third)));
    return place[0] >= 0 && place[1] >= 0;
}

// A ⎕TRAP value as it is kept: nothing, an empty vector or a list of sound
// items, or such a value packed with a diagnostic record.
bool value_sound(W v) {
    if (ispair(v)) {
        const W* part = static_cast<W*>(pdata(P(v)));
        if (ispair(part[0]) || !dmx_recordsound(part[1])) return false;
        v = part[0];
    }
    if (!isref(v)) return true;
    W* p = P(v);
    if (!isarray(p) || prank(p) != 1) return false;
    UW n = pocketcount(p);
    if (n == 0) return true;
    if (pkind(p) != PK_NESTED) return false;
    for (UW i = 0; i < n; i++)
        if (!item_sound(static_cast<W*>(pdata(P(v)))[i])) return false;
    return true;
}

}  // namespace

bool trap_loadsound() { return value_sound(current()) && si_savedsound(QV_TRAP, value_sound); }

W* trap_set() {
    W v = reg(REG_RIGHT).pocket;
    int d = depthof(v, 3);
    bool one = d == 1 || d == -2;
    if (!one && d != 2 && d != -3) APLERR(ERR_DOMAIN);
    if (!one && prank(P(v)) > 1) APLERR(ERR_RANK);
    UW n = one ? 1 : pocketcount(P(v));
    if (n == 0) return trap_emptyval();
    ProtectedLocal list, item;
    protpush(&list, A(getarray(ET_NESTED, 1, n)));
    protpush(&item);
    for (UW i = 0; i < n; i++) {
        W src = reg(REG_RIGHT).pocket;
        if (one) item.pocket = si_ref(src);
        else acc_item(&item.pocket, P(src), i);
        W* checked = checkitem(&item);
        static_cast<W*>(pdata(P(list.pocket)))[i] = A(checked);
        _relpref(&item.pocket);
    }
    protdrop(&item);
    W* r = P(list.pocket);
    list.pocket = 0;
    protdrop(&list);
    return r;
}

W* trap_emptyval() {
    ProtectedLocal proto;
    protpush(&proto, A(getarray(ET_NESTED, 1, 3)));
    W* items = static_cast<W*>(pdata(P(proto.pocket)));
    items[0] = si_ref(rootarea[RW_ZILDE]);
    items[1] = si_ref(P(P(rootarea[RW_POOL])[3 + 7])[5]);   // the blank
    items[2] = si_ref(rootarea[RW_EMPTYSTR]);
    return vecofheld(&proto, 0);
}

W trapview() {
    W v = current();
    if (!isref(v) || pkind(P(v)) != PK_NESTED || pocketcount(P(v)) != 1) return si_ref(v);
    W it = static_cast<W*>(pdata(P(v)))[0];
    if (!isref(it) || pkind(P(it)) != PK_NESTED || pocketcount(P(it)) < 2) return si_ref(v);
    W a = static_cast<W*>(pdata(P(it)))[1];
    if (!issimple(a, TF_CHAR) || pocketcount(P(a)) != 1 || firstchar(a) != U':') return si_ref(v);
    ProtectedLocal pair;
    protpush(&pair, A(getarray(ET_NESTED, 1, 2)));
    W* list = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(list))[0] = pair.pocket;
    W* items = static_cast<W*>(pdata(P(pair.pocket)));
    it = static_cast<W*>(pdata(P(current())))[0];
    items[0] = si_ref(static_cast<W*>(pdata(P(it)))[0]);
    items[1] = si_ref(static_cast<W*>(pdata(P(it)))[1]);
    pair.pocket = 0;
    protdrop(&pair);
    return A(list);
}

W* trap_makepair() {
    W* pair = getmatrix(ET_NESTED, 2, 1);
    W* items = static_cast<W*>(pdata(pair));
    items[0] = si_ref(current());
    items[1] = dmxshare();
    return pair;
}

void trap_pack() {
    W pair = A(trap_makepair());
    W* slot = trapslot();
    if (!slot) {
        // Nowhere to keep it: give the record its sharer back.
        trap_restore(&pair);
        return;
    }
    W old = *slot;
    *slot = pair;
    if (isref(old)) _relpref(&old);
}

void trap_restore(W* saved) {
    W s = *saved;
    *saved = 0;
    W value = s;
    if (ispair(s)) {
        W* items = static_cast<W*>(pdata(P(s)));
        value = items[0];
        items[0] = 0;
        // A pair packed when the thread had no record leaves the one it has now.
        if (isref(items[1])) dmx_restore(&items[1]);
        _relpref(&s);
    }
    W* slot = trapslot();
    if (!slot) {
        if (isref(value)) _relpref(&value);
        return;
    }
    W old = *slot;
    *slot = value;
    if (isref(old)) _relpref(&old);
}

void trap_clearslot(W* record) {
    if (isref(record[6])) _relpref(&record[6]);
    record[6] = 0;
}

bool trapcaught(W link) {
    W v = current();
    if (ispair(v)) v = static_cast<W*>(pdata(P(v)))[0];
    if (!isref(v) || pkind(P(v)) != PK_NESTED) return false;
    for (UW i = 0, n = pocketcount(P(v)); i < n; i++) {
        W it = static_cast<W*>(pdata(P(v)))[i];
        if (!isref(it) || pkind(P(it)) != PK_NESTED || pocketcount(P(it)) != 3) continue;
        W place = static_cast<W*>(pdata(P(it)))[2];
        if (isref(place) && ptype(P(place)) == ET_INT32 && pocketcount(P(place)) == 2 &&
            static_cast<const int32_t*>(pdata(P(place)))[0] == link)
            return true;
    }
    return false;
}

bool trap_pastboundary;

int trap_cutback(int mode) {
    W* from = foundinframe && searchmark ? P(searchmark->pocket) : nullptr;
    bool passed = from == nullptr;
    W fnlevel = 0, stmtlist = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        uint32_t c = pclass(f), sub = fsubkind(f);
        if (c == FC_BASE || sessionbase(f)) {
            si_cutback(v);   // the value was global
            return 1;
        }
        if ((c == FC_FUNCTION && (sub == FN_SUSPENDED || sub == FN_RUNNING)) || hastag(f, TAG_DFN)) fnlevel = v;
        else if (c == FC_STMTLIST) stmtlist = v;
        if (c == FC_LOCALS) {
            if (!passed) {
                passed = f == from;
                continue;
            }
            if (!holdstrap(f)) continue;
            ProtectedLocal rec;
            W* t = runningthread();
            protpush(&rec, t ? si_ref(t[TR_DMX]) : 0);
            W target = fnlevel;
            if (mode == 1 && stmtlist && isref(fnlevel) && P(stmtlist)[F_LINK] == fnlevel) target = stmtlist;
            si_cutback(target);
            t = runningthread();
            if (t && t[TR_DMX] != rec.pocket) {
                // The cut gave back an older record: the error's stays current.
                W old = t[TR_DMX];
                t[TR_DMX] = rec.pocket;
                rec.pocket = old;
            }
            protdrop(&rec);
            return 1;
        }
        if (isboundary(f, true)) {
            // Traps do not reach across these boundaries.
            trap_pastboundary = true;
            if (isref(fnlevel)) si_cutback(fnlevel);
            return 0;
        }
    }
    return 0;
}

void trap_arm(W link, W depth) {
    W codes = reg(REG_RIGHT).pocket;
    if (!codes) APLERR(ERR_SYNTAX);
    if (!issimple(codes, TF_NUMERIC)) APLERR(ERR_DOMAIN);
    if (prank(P(codes)) > 1) APLERR(ERR_RANK);
    // The entry first: (codes ':' {link, depth}).
    ProtectedLocal entry;
    protpush(&entry, A(getarray(ET_NESTED, 1, 3)));
    W* items = static_cast<W*>(pdata(P(entry.pocket)));
    items[0] = reg(REG_RIGHT).pocket;   // read afresh: the allocation moved it
    reg(REG_RIGHT) = RegisterSlot{};
    items[1] = 0;
    items[2] = 0;
    checkcodes(&entry);
    W* colon = getarray(ET_WCHAR8, 0, 1);
    *static_cast<char*>(pdata(colon)) = ':';
    field(&entry, 1) = A(colon);
    W* place = getarray(ET_INT32, 1, 2);
    kindword(place) |= KW_KEEPTYPE;
    static_cast<int32_t*>(pdata(place))[0] = int32_t(link);
    static_cast<int32_t*>(pdata(place))[1] = int32_t(depth);
    field(&entry, 2) = A(place);
    ProtectedLocal list;
    protpush(&list, A(getarray(ET_NESTED, 1, 1)));
    static_cast<W*>(pdata(P(list.pocket)))[0] = entry.pocket;
    entry.pocket = 0;

    // ⎕DMX keeps the running thread's record; ⎕TRAP is localised as a
    // header localises it, its pair giving the record up to the ⎕DMX frame.
    ProtectedLocal saved, value;
    protpush(&saved, dmxshare());
    protpush(&value);
    localiseone(QV_DMX, &saved.pocket, &value.pocket);
    trap_pack();
    value.pocket = A(trap_emptyval());
    localiseone(QV_TRAP, &saved.pocket, &value.pocket);
    W s = lentry(sitop(), 0)[LE_SAVED];
    if (ispair(s)) {
        // The record leaves the pair for the ⎕DMX frame: one sharer less.
        W d = P(s)[6];
        if (isref(d)) P(d)[DMX_SHARECOUNT]--;
        trap_clearslot(P(s));
    }
    W* slot = trapslot();
    W old = *slot;
    *slot = list.pocket;
    list.pocket = 0;
    if (isref(old)) _relpref(&old);
    protdrop(&value);
    protdrop(&saved);
    protdrop(&list);
    protdrop(&entry);
}

void trap_armbelow(W link, W depth) {
    trap_arm(link, depth);
    W* t = si_unlink();
    W* m = si_unlink();
    W* owner = sitop();
    if (pclass(owner) == FC_STMTLIST) owner = P(owner[F_LINK]);
    m[F_LINK] = owner[F_LINK];
    t[F_LINK] = A(m);
    owner[F_LINK] = A(t);
}

int trap_framevar(W* f) {
    if (pclass(f) != FC_LOCALS || f[LF_COUNT] != 1) return -1;
    W n = lentry(f, 0)[LE_NODE];
    if (!isref(n) || symclass(P(n)) != NC_SYS) return -1;
    int sv = int(symsysnum(P(n)));
    return sv == QV_TRAP || sv == QV_DMX ? sv : -1;
}

void trap_walkbelow(W* from, TrapStep (*step)(int var, void* ctx), void* ctx) {
    ProtectedLocal at;
    protpush(&at, si_ref(A(from)));
    for (;;) {
        W next = P(at.pocket)[F_LINK];
        if (!isref(next) || pclass(P(next)) != FC_LOCALS) break;
        int var = trap_framevar(P(next));
        TrapStep s = var < 0 ? TS_PASS : step(var, ctx);
        if (s == TS_END) break;
        if (s == TS_PASS) {
            W n = si_ref(next);
            _relpref(&at.pocket);
            at.pocket = n;
            continue;
        }
        // The frame is brought to the head, so that the state indicator's
        // own pop gives its name its value back.
        W* prev = P(at.pocket);
        W* f = P(next);
        prev[F_LINK] = f[F_LINK];
        si_link(f);
        si_poplocals();
        if (s == TS_POPEND) break;
    }
    protdrop(&at);
}

void trap_wrapshadow(W* frame) {
    ProtectedLocal f;
    protpush(&f, si_ref(A(frame)));
    for (W i = 0; i < P(f.pocket)[LF_COUNT]; i++) {
        W* e = lentry(P(f.pocket), i);
        if (!isref(e[LE_NODE]) || P(e[LE_NODE]) != trapnode() || !isref(e[LE_SAVED]) || ispair(e[LE_SAVED]))
            continue;
        W* pair = getmatrix(ET_NESTED, 2, 1);
        e = lentry(P(f.pocket), i);
        static_cast<W*>(pdata(pair))[0] = e[LE_SAVED];
        e[LE_SAVED] = A(pair);
    }
    protdrop(&f);
}

namespace {

// A ⎕TRAP value, packed or not, with at least one item.
bool hasitems(W v) {
    if (ispair(v)) v = static_cast<W*>(pdata(P(v)))[0];
    return isref(v) && isarray(P(v)) && pocketcount(P(v)) > 0;
}

}  // namespace

bool trapactive() {
    if (hasitems(current())) return true;
    W* node = trapnode();
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) != FC_LOCALS) continue;
        for (W i = 0; i < f[LF_COUNT]; i++) {
            W* e = lentry(f, i);
            if (isref(e[LE_NODE]) && P(e[LE_NODE]) == node && hasitems(e[LE_SAVED])) return true;
        }
    }
    return false;
}

int trap_search(uint32_t) {
    if (trapflags & TRF_NOSEARCH) return 0;
    W line = reg(REG_LINE).pocket;
    if (isref(line) && (kindword(P(line)) & KW_TRAPLINE)) return 0;
    // The current value is set beyond a call that keeps its caller's traps
    // out unless a localisation of it lies above that call's frame.
    for (W* f = sitop(); f && !holdstrap(f); f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (notrapsbeyond(f)) return 0;
    ProtectedLocal at;
    PutBack back;
    protpush(&at);
    protpush(&back.owner);
    protpush(&back.below);
    searchmark = &at;
    putback = &back;
    searchvalue(current(), nullptr);
    at.pocket = si_ref(rootarea[RW_SIHEAD]);
    while (isref(at.pocket)) {
        if (at.pocket == back.below.pocket) setasideagain();
        W* f = P(at.pocket);
        if (notrapsbeyond(f)) break;
        if (pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_EXECUTE || fsubkind(f) == FN_ISOLATE) && isref(f[FF_ASIDE]) && sihooks.putback) {
            // Frames an execute set aside come back with the ⎕TRAP values they swapped.
            if (isframe(f[FF_ASIDE]) && sihooks.setaside && !isref(back.owner.pocket)) {
                back.owner.pocket = si_ref(at.pocket);
                back.below.pocket = si_ref(f[F_LINK]);
            }
            sihooks.putback(f);
            searchvalue(current(), nullptr);
            f = P(at.pocket);
        } else if (pclass(f) == FC_LOCALS) {
            W* node = trapnode();
            for (W i = f[LF_COUNT] - 1; i >= 0; i--) {
                W* e = lentry(f, i);
                if (isref(e[LE_NODE]) && P(e[LE_NODE]) == node) {
                    searchvalue(e[LE_SAVED], f);
                    f = P(at.pocket);   // an "N" action may have moved it
                    node = trapnode();
                }
            }
        }
        W next = si_ref(f[F_LINK]);
        _relpref(&at.pocket);
        at.pocket = next;
    }
    setasideagain();
    protdrop(&back.below);
    protdrop(&back.owner);
    protdrop(&at);
    searchmark = nullptr;
    putback = nullptr;
    return 0;
}

void trap_init() {
    trapflags = uint32_t(setting_int(u"TrapFlags", TRF_SUSPENDED));
    errhook_set(EH_TRAPSEARCH, trap_search);
    sihooks.trappack = trap_pack;
    sihooks.traprestore = trap_restore;
    lochooks.trapempty = [] { return A(trap_emptyval()); };
}
