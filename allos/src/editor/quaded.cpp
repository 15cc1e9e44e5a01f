// ⎕ED and ⎕PFKEY.
#include "editor/quaded.h"

#include <cstring>

#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "exec/aplio.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "files/qnfiles.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/variant.h"
#include "session/editbyname.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "structural/mixed.h"

QuadEdState quadedstate;
namespace {

// The recovery point of the innermost wait in the key loop, which QT in one
// of its editors jumps back to; null while none waits there.
JmpBuf* waitpoint;

// The key loop runs until every editor of this wait is closed (the count
// is back at the level the wait ends at), until no more input can come, or
// until QT in one of its editors ends the wait.
void runwait() {
    const int32_t floor = quadedstate.floor;
    JmpBuf here;
    JmpBuf* const outer = waitpoint;
    ProtectedLocal mark;
    protpush(&mark);
    if (fast_setjmp(here) == 0) {
        waitpoint = &here;
        while (quadedstate.waiting > floor) {
            W line = jwm_run();
            if (line == -1) break;
            if (isref(line)) slotrelease(&line);
        }
        protdrop(&mark);
    } else {
        // the locals of the abandoned frames go with them, and the mark
        prot_cutback(&mark);
    }
    waitpoint = outer;
}

}  // namespace

QuadEdHooks quadedhooks = {.run = runwait, .closewaiting = jedit_closewaiting};

namespace {

constexpr int CODE_PFKEY = 121, CODE_ED = 166;
// Catalogue messages.
constexpr int32_t MSG_BADOPTION = 25, MSG_LEFT = 41, MSG_RIGHT = 42, MSG_LENGTHS = 81;
constexpr int PFKEYS = 256;
constexpr int32_t KEY_NONE = 0x7FFF;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "quaded", line); }

bool simplechars(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

// A nested vector of n empty items, to be filled while allocating.
W* nested(UW n) {
    W* v = getarray(ET_NESTED, 1, n);
    std::memset(pdata(v), 0, n * sizeof(W));
    return v;
}

// ---- ⎕ED ---------------------------------------------------------------------------------------

void edoption(int32_t id, W* value, void* data) {
    W* opts = static_cast<W*>(data);
    W* v = isref(*value) ? P(*value) : nullptr;
    if (id == 1) {
        int64_t on;
        if (!v || !isarray(v) || prank(v) != 0 || !nintat(v, 0, &on)) fail(ERR_DOMAIN, MSG_BADOPTION, __LINE__);
        *opts = on ? *opts | EDO_READONLY : *opts & ~EDO_READONLY;
    } else if (id == 2) {
        if (!v || !isarray(v) || prank(v) > 1 || !simplechars(v)) fail(ERR_DOMAIN, MSG_BADOPTION, __LINE__);
        int32_t mode = variantfind(optedvalues, value, 1);
        *opts &= ~(EDO_ALLOW | EDO_DISALLOW);
        if (mode == 1) *opts |= EDO_ALLOW;
        if (mode == 2) *opts |= EDO_DISALLOW;
    } else {
        fail(ERR_DOMAIN, MSG_BADOPTION, __LINE__);
    }
}

// Whether a ⎕ED called below frame f waits for its editors: the first
// decisive frame downwards says.
bool edwaits(W* f) {
    for (; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        uint32_t c = pclass(f), s = fsubkind(f);
        if (c == FC_BASE) return false;
        if (c == FC_FUNCTION && (s == FN_RUNNING || s == FN_SUSPENDED)) return s == FN_RUNNING;
        if (c != FC_MARKER) continue;
        if (s == MK_GUI6) return true;
        if (s == MK_DFN) return !(f[DF_FLAGS] & 0x100000);
        if (s == MK_THREAD) return false;
    }
    return false;
}

// The edit type a ⎕ED letter asks for; DOMAIN ERROR for none, for the
// source-file letter and for the character 0.
uint32_t edletter(char32_t c) {
    uint32_t type = edprefix(c);
    if (!type || type == EDT_SOURCEFILE) fail(ERR_DOMAIN, MSG_LEFT, __LINE__);
    return type;
}

// The names the right argument gives, as they are opened: the count, and
// whether each item is a row of a matrix, an item of a nested array or the
// one vector.
enum NameForm { NF_VECTOR, NF_MATRIX, NF_NESTED };

NameForm nameform(W* r, UW* count) {
    if (!isarray(r)) fail(ERR_DOMAIN, MSG_RIGHT, __LINE__);
    if (pkind(r) == PK_NESTED) {
        if (prank(r) > 1) fail(ERR_RANK, MSG_RIGHT, __LINE__);
        *count = pocketcount(r);
        return NF_NESTED;
    }
    if (!simplechars(r)) fail(ERR_DOMAIN, MSG_RIGHT, __LINE__);
    if (prank(r) > 2) fail(ERR_RANK, MSG_RIGHT, __LINE__);
    if (prank(r) == 2) {
        *count = UW(pshape(r)[0]);
        return NF_MATRIX;
    }
    *count = 1;
    return NF_VECTOR;
}

// Name i of the right argument into out (at most EDNAMEMAX + 1 characters,
// so that a longer one is refused): its length, -1 for an item that names
// nothing.  The items of a matrix or nested array lose all their blanks.
long nameat(W* r, NameForm form, UW i, char32_t* out) {
    UW from = 0, n = pocketcount(r);
    if (form == NF_MATRIX) {
        n = UW(pshape(r)[1]);
        from = i * n;
    } else if (form == NF_NESTED) {
        W item = static_cast<W*>(pdata(r))[i];
        if (!isref(item) || !isarray(P(item)) || !simplechars(P(item)) || prank(P(item)) > 1) return -1;
        r = P(item);
        n = pocketcount(r);
    }
    long k = 0;
    for (UW j = 0; j < n && k <= long(EDNAMEMAX); j++) {
        char32_t c = char32_t(charat(r, from + j));
        if (form == NF_VECTOR || c != U' ') out[k++] = c;
    }
    return k;
}

// The innermost ⎕ED frame, or null.
W* edframe() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (ptag(f) == frametag(FC_MARKER, MK_QUADED)) return f;
    return nullptr;
}

// The empty vector of character vectors.
W* nonames() {
    ProtectedLocal empty;
    protpush(&empty, A(getarray(ET_WCHAR8, 1, 0)));
    return vecofheld(&empty, 0);
}

// The result of a ⎕ED that waited: the names in the frame's slot as the
// right argument's form asks.
void edresult(W* frame, NameForm form) {
    W& names = frame[EDF_NAMES];
    if (!isref(names)) return void(reg(REG_RESULT).pocket = A(nonames()));
    UW n = pocketcount(P(names));
    if (form == NF_VECTOR && n == 1) {
        reg(REG_RESULT).pocket = si_ref(static_cast<W*>(pdata(P(names)))[0]);
        return;
    }
    if (form == NF_NESTED) return void(reg(REG_RESULT).pocket = si_ref(names));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = si_ref(names);
    if (!mixuniform()) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
    }
}

// An error while editors of waiting ⎕ED calls are open closes them and
// gives the other windows back.
void edclose(void*) {
    if (!quadedstate.waiting) return;
    if (quadedhooks.closewaiting) quadedhooks.closewaiting();
    quadedstate.waiting = quadedstate.floor = 0;
    jwm_enable(1);
}

// What a wait changes and gives back as it ends: the window that had the
// keyboard focus (0 when the windows do not say) and the current window
// (its id, -1 none) as it began, and the manager's zoom state.
struct EdWaitView {
    W focus;
    int32_t current;
    int32_t zoom;
};

EdWaitView waitview() {
    const int32_t cur = jwm_table() && jwm.current >= 0 ? jwm_record(jwm.current)[JR_ID] : -1;
    return EdWaitView{jwmkeysvc.focus ? jwmkeysvc.focus() : 0, cur, jwm.fullwindow};
}

// The windows take the zoom state z: every one hears ZM when it changes.
void setzoom(int32_t z) {
    if (jwm.fullwindow == z) return;
    jwm.fullwindow = z;
    jwm_broadcast(CMD_ZM);
}

// The focus goes back where it was: a development window becomes current
// again (when it is still there), any other window of the thread takes the
// focus itself.
void focusback(const EdWaitView& v) {
    const int32_t focused = v.focus && jwm_table() ? jwm_indexbyhandle(v.focus) : -1;
    if (focused < 0 && v.focus) {
        if (jwmkeysvc.setfocus) jwmkeysvc.setfocus(v.focus);
        return;
    }
    const int32_t id = focused >= 0 ? jwm_record(focused)[JR_ID] : v.current;
    if (id >= 0 && jwm_indexbyid(id) >= 0) jwm_activate(id);
}

// ⎕ED on the arguments held (left 0 for none); want: the caller uses the result.
void edrun(W* leftslot, W* rightslot, bool want) {
    W opts = 0;
    variantopts(sitop(), opted, 0, edoption, &opts);
    bool wait = edwaits(sitop());
    // the type letters
    uint32_t onetype = 0;
    UW letters = 0;
    if (isref(*leftslot)) {
        W* l = P(*leftslot);
        if (!isarray(l) || !simplechars(l)) fail(ERR_DOMAIN, MSG_LEFT, __LINE__);
        if (prank(l) > 1) fail(ERR_RANK, MSG_LEFT, __LINE__);
        letters = pocketcount(l);
        for (UW i = 0; i < letters; i++) onetype = edletter(char32_t(charat(l, i)));
    }
    UW count;
    NameForm form = nameform(P(*rightslot), &count);
    if (letters > 1 && (form == NF_VECTOR || letters != count)) fail(ERR_LENGTH, MSG_LENGTHS, __LINE__);
    W* frame = si_pushframe(MK_QUADED, 2, 1);
    frame[EDF_OPTIONS] = opts;
    ErrorCleanup cleanup;
    errclean_push(&cleanup, edclose, nullptr);
    int32_t outer = quadedstate.waiting, outerfloor = quadedstate.floor;
    // the editors opened take the focus: it comes back when the wait ends
    const EdWaitView before = waitview();
    if (wait) quadedstate.floor = ++quadedstate.waiting;
    int32_t opened = 0;
    for (UW i = count; i-- > 0;) {
        char32_t name[EDNAMEMAX + 2];
        long n = nameat(P(*rightslot), form, i, name);
        if (n < 0) continue;
        uint32_t type = letters > 1 ? edletter(char32_t(charat(P(*leftslot), i))) : onetype;
        if (editbyname(nullptr, -1, 0, type, false, name, UW(n))) {
            opened++;
            if (wait) quadedstate.waiting++;
        }
    }
    const bool waited = wait && opened;
    if (waited) {
        jwm_enable(0);
        // the editors of a wait are shown zoomed
        setzoom(1);
        if (quadedhooks.run) quadedhooks.run();
        setzoom(before.zoom);
        jwm_enable(1);
        jedit_letgowaiting(quadedstate.floor);
    }
    errclean_pop(&cleanup);
    if (wait) {
        quadedstate.waiting = outer;
        quadedstate.floor = outerfloor;
    }
    // the windows the wait refused take the focus again only now
    if (waited) focusback(before);
    frame = sitop();
    if (wait) {
        if (want) edresult(frame, form);
    } else if (want) {
        reg(REG_RESULT).pocket = A(nonames());
    }
    si_pop();
}

// ---- ⎕PFKEY ----------------------------------------------------------------------------------------

// Playback: the key playing, and each key's position and the key it
// interrupted plus 1 (0 none).
struct PfPlay {
    int32_t playing;
    int32_t outer[PFKEYS];
    UW at[PFKEYS];
};
PfPlay play = {-1, {}, {}};
int32_t outerof(int32_t key) { return play.outer[key] - 1; }

// The key strings: a nested vector of one int32 vector of codes per key,
// hung from the window table; null before the first definition.
W* pfstrings() {
    W* t = jwm_table();
    return t && isref(t[JT_PFKEYS]) ? P(t[JT_PFKEYS]) : nullptr;
}
W* pfstring(int32_t key) {
    W* s = pfstrings();
    return s ? P(static_cast<W*>(pdata(s))[key]) : nullptr;
}

// The key number of the right argument.
int32_t pfkeynumber(W* r) {
    if (!isarray(r)) fail(ERR_DOMAIN, 0, __LINE__);
    UW n = pocketcount(r);
    if (n > 1) fail(ERR_LENGTH, 0, __LINE__);
    int64_t k = 0;
    if (n && !nintat(r, 0, &k)) fail(ERR_DOMAIN, 0, __LINE__);
    if (k < 0 || k >= PFKEYS) fail(ERR_DOMAIN, 0, __LINE__);
    return int32_t(k);
}

// Key key's string as key names, simple when every one is a character.
W* pfread(int32_t key) {
    W* s = pfstring(key);
    UW n = s ? pocketcount(s) : 0;
    if (!n) return getarray(ET_WCHAR8, 1, 0);
    bool chars = true;
    for (UW i = 0; i < n; i++) chars &= static_cast<const int32_t*>(pdata(s))[i] > 0 &&
                                         static_cast<const int32_t*>(pdata(s))[i] != KEY_NONE;
    if (chars) {
        W* v = getarray(ET_WCHAR32, 1, n);
        const int32_t* c = static_cast<const int32_t*>(pdata(pfstring(key)));
        for (UW i = 0; i < n; i++) static_cast<char32_t*>(pdata(v))[i] = char32_t(c[i]);
        squeeze_array(v);
        return v;
    }
    ProtectedLocal out;
    protpush(&out, A(nested(n)));
    for (UW i = 0; i < n; i++) {
        W* name = keyname(static_cast<const int32_t*>(pdata(pfstring(key)))[i]);
        squeeze_array(name);
        static_cast<W*>(pdata(P(out.pocket)))[i] = A(name);
    }
    W* v = P(out.pocket);
    out.pocket = 0;
    protdrop(&out);
    return v;
}

// Key key's string becomes the codes of the left argument in slot.
void pfdefine(int32_t key, W* slot) {
    W* l = P(*slot);
    if (!isarray(l)) APLERR(63);
    if (prank(l) > 1) fail(ERR_RANK, 0, __LINE__);
    UW n = pocketcount(l);
    // the codes stay 32-bit: the workspace's narrowing must not touch them
    ProtectedLocal codes;
    protpush(&codes, A(getarray(ET_INT32, 1, n)));
    kindword(P(codes.pocket)) |= KW_KEEPTYPE;
    for (UW i = 0; i < n; i++) {
        int32_t c;
        l = P(*slot);
        if (pkind(l) == PK_NESTED) {
            c = keycode(P(static_cast<W*>(pdata(l))[i]));
        } else {
            if (!simplechars(l)) APLERR(63);
            c = int32_t(charat(l, i));
        }
        static_cast<int32_t*>(pdata(P(codes.pocket)))[i] = c;
    }
    if (play.playing >= 0) {
        // a string being played is changed: the playback ends
        for (int32_t k = play.playing; k >= 0; k = outerof(k))
            if (k == key) {
                pfkey_stop();
                break;
            }
    }
    W* t = jwm_table();
    if (!isref(t[JT_PFKEYS])) {
        ProtectedLocal none;
        protpush(&none, A(getarray(ET_INT32, 1, 0)));
        W* all = getarray(ET_NESTED, 1, PFKEYS);
        for (int k = 0; k < PFKEYS; k++) static_cast<W*>(pdata(all))[k] = si_ref(none.pocket);
        protdrop(&none);
        jwm_table()[JT_PFKEYS] = A(all);
    }
    W& item = static_cast<W*>(pdata(P(jwm_table()[JT_PFKEYS])))[key];
    si_drop(&item);
    item = codes.pocket;
    codes.pocket = 0;
    protdrop(&codes);
}

}  // namespace

void quaded() {
    ProtectedLocal args[2];
    protpush(&args[0], si_ref(reg(REG_LEFT).pocket));
    protpush(&args[1], si_ref(reg(REG_RIGHT).pocket));
    edrun(&args[0].pocket, &args[1].pocket, resultwanted());
    protdrop(&args[1]);
    protdrop(&args[0]);
}

void quaded_fixed(W* slot) {
    W* frame = edframe();
    if (!frame || !quadedstate.waiting) return slotrelease(slot);
    ProtectedLocal name;
    protpush(&name, *slot);
    *slot = 0;
    if (isref(name.pocket)) squeeze_array(P(name.pocket));
    W old = edframe()[EDF_NAMES];
    UW n = isref(old) ? pocketcount(P(old)) : 0;
    W* v = getarray(ET_NESTED, 1, n + 1);
    W* items = static_cast<W*>(pdata(v));
    frame = edframe();
    for (UW i = 0; i < n; i++) items[i] = si_ref(static_cast<W*>(pdata(P(frame[EDF_NAMES])))[i]);
    items[n] = name.pocket;
    name.pocket = 0;
    protdrop(&name);
    si_drop(&frame[EDF_NAMES]);
    frame[EDF_NAMES] = A(v);
    quadedstate.results++;
}

bool ed_fromtext(const char16_t* text, UW count) {
    return guarded([&] {
        UW names = 1;
        for (UW i = 0; i < count; i++) names += text[i] == u',';
        ProtectedLocal list;
        protpush(&list, A(nested(names)));
        UW from = 0;
        for (UW k = 0; k < names; k++) {
            UW to = from;
            while (to < count && text[to] != u',') to++;
            W* v = getarray(ET_WCHAR16, 1, to - from);
            std::memcpy(pdata(v), text + from, (to - from) * sizeof(char16_t));
            squeeze_array(v);
            static_cast<W*>(pdata(P(list.pocket)))[k] = A(v);
            from = to + 1;
        }
        ProtectedLocal none;
        protpush(&none);
        // no APL expression asks for the result
        edrun(&none.pocket, &list.pocket, false);
        protdrop(&none);
        protdrop(&list);
    });
}

void quadpfkey() {
    W& res = reg(REG_RESULT).pocket;
    if (!jwm_table()) return void(res = A(getarray(ET_WCHAR8, 1, 0)));
    int32_t key = pfkeynumber(P(reg(REG_RIGHT).pocket));
    if (!isref(reg(REG_LEFT).pocket)) return void(res = A(pfread(key)));
    pfdefine(key, &reg(REG_LEFT).pocket);
    res = si_ref(reg(REG_LEFT).pocket);
}

int32_t pfkey_playing() { return play.playing; }

void quaded_quit() {
    if (waitpoint) fast_longjmp(*waitpoint, 2);
}

int32_t pfkey_nextcode(int32_t* code) {
    for (int32_t c; (c = pfkey_next(0, 0)) != 0;)
        if (c != KEY_NONE) {
            *code = c;
            return 1;
        }
    return 0;
}

int32_t pfkey_start(int32_t key) { return pfkey_next(1, key); }

int32_t pfkey_next(int32_t mode, int32_t key) {
    if (mode == 1 && key < 0) {
        for (int32_t& o : play.outer) o = 0;
        play.playing = -1;
        return 0;
    }
    if (mode == 1) {
        if (key >= PFKEYS) return 0;
        W* s = pfstring(key);
        if (!s || !pocketcount(s)) return 0;
        for (int32_t k = play.playing; k >= 0; k = outerof(k))
            if (k == key) return 0;
        play.outer[key] = play.playing + 1;
        play.at[key] = 0;
        play.playing = key;
        return 1;
    }
    while (play.playing >= 0) {
        W* s = pfstring(play.playing);
        UW& at = play.at[play.playing];
        int32_t c = s && at < pocketcount(s) ? static_cast<const int32_t*>(pdata(s))[at] : 0;
        if (c) {
            at++;
            return c;
        }
        int32_t o = outerof(play.playing);
        play.outer[play.playing] = 0;
        play.playing = o;
    }
    return 0;
}

void quaded_init() {
    static constexpr HandlerRow rows[] = {
        {CODE_ED, quaded, quaded},
        {CODE_PFKEY, quadpfkey, quadpfkey},
    };
    sethandlers(rows);
}
