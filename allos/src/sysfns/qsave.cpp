// ⎕SAVE, ⎕LOAD and ⎕CY from code.
#include "sysfns/qsave.h"

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "files/cfengine.h"
#include "format/utf.h"
#include <string>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/stack.h"
#include "structural/mixed.h"
#include "sysfns/qmarks.h"
#include "exec/runnow.h"
#include "exec/saveplace.h"
#include "sysfns/qsys.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

LoadFromCode loadfromcode;

namespace {

enum : int { CODE_CY = 116, CODE_LOAD = 126, CODE_SAVE = 132 };

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "qsys", line); }

// The right argument as a name of at most cap - 1 characters, 0-ended in
// buf: characters (DOMAIN ERROR) of rank 1 at most (RANK ERROR), without a
// NUL (DOMAIN ERROR: a name cut there would open another file).  The length,
// or cap when it is longer.
UW namearg(char32_t* buf, UW cap) {
    W v = reg(REG_RIGHT).pocket;
    W* p = isref(v) ? P(v) : nullptr;
    if (!p || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR)) fail(ERR_DOMAIN, 0, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, 0, __LINE__);
    UW n = pocketcount(p);
    if (n >= cap) return cap;
    arrtostr32(p, buf, n);
    for (UW i = 0; i < n; i++)
        if (!buf[i]) fail(ERR_DOMAIN, 0, __LINE__);
    return n;
}

// The name has an extension: a period after its last folder separator.
bool hasext(const char32_t* s, UW n) {
    for (UW i = n; i-- > 0;) {
        if (s[i] == U'.') return true;
        if (s[i] == U'/' || s[i] == U'\\') return false;
    }
    return false;
}

// UTF-8 of a name; DOMAIN ERROR when it has no such form.
void utf8name(const char32_t* s, UW n, char* out, size_t cap) {
    char16_t w[2 * SAVENAMEMAX + 2];
    UW k = towide(w, sizeof w / sizeof w[0], s, n, ET_WCHAR32, 1);
    if (native_from16(w, k, out, cap) == SIZE_MAX) fail(ERR_DOMAIN, 0, __LINE__);
}

// The left argument of ⎕SAVE: 1 (also when absent) to save with the state
// indicator, 0 without.
bool withsiarg() {
    W v = reg(REG_LEFT).pocket;
    if (!v) return true;
    W* p = isref(v) ? P(v) : nullptr;
    if (!p || !isarray(p)) fail(ERR_DOMAIN, 0, __LINE__);
    if (prank(p) > 1) fail(ERR_RANK, 0, __LINE__);
    if (pocketcount(p) != 1) fail(ERR_LENGTH, 0, __LINE__);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, __LINE__);
    double b = pock_realat(p, 0, -1);
    if (b != 0 && b != 1) fail(ERR_DOMAIN, 0, __LINE__);
    return b == 1;
}

void result(W v) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(v);
}

void quadsave() {
    // Nothing is saved while a component file is held.
    for (const TieRecord& t : cftable)
        if (t.tie && t.held) fail(ERR_HOLD, 0, __LINE__);
    char32_t name[SAVENAMEMAX + 1];
    UW n = namearg(name, SAVENAMEMAX + 1);
    const char16_t* ext = hasext(name, n < SAVENAMEMAX ? n : 0) ? nullptr : wsext_primary(0);
    UW e = ext ? std::char_traits<char16_t>::length(ext) : 0;
    if (n + e + 1 > SAVENAMEMAX) fail(ERR_LIMIT, MSG_NAMETOOLONG, __LINE__);
    for (UW i = 0; i < e; i++) name[n++] = ext[i];
    bool withsi = withsiarg();
    char path[4 * SAVENAMEMAX + 4];
    utf8name(name, n, path, sizeof path);
    if (int32_t r = savews_run(withsi, path)) fail(ERR_DOMAIN, -r, __LINE__);
    result(rootarea[RW_ONE]);
}

// The loader's entry, or NONCE ERROR while the workspace commands have none.
int32_t (*entry(int32_t (*fn)(const char32_t*)))(const char32_t*) {
    if (!fn) fail(ERR_NONCE, 0, __LINE__);
    return fn;
}

void quadload() {
    char32_t name[LOADNAMEMAX];
    UW n = namearg(name, LOADNAMEMAX);
    if (n >= LOADNAMEMAX) fail(ERR_DOMAIN, 0, __LINE__);
    name[n] = 0;
    if (int32_t r = entry(loadfromcode.load)(name)) fail(ERR_DOMAIN, -r, __LINE__);
    result(rootarea[RW_ZERO]);
}

// A nested list of names in the left argument becomes their matrix (the
// right argument, read already, makes room for the mix).  Fills of
// instances stay placeholders: such a matrix is refused unread, so no
// constructor runs for it.
void mixnames() {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = RegisterSlot{reg(REG_LEFT).pocket, 0, 0};
    reg(REG_LEFT) = RegisterSlot{0, 0, 0};
    mix(1);
    reg(REG_LEFT) = RegisterSlot{reg(REG_RESULT).pocket, 0, 0};
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
}

// ⎕CY: the names to copy, when given, as a character matrix in the left
// argument (a nested list is mixed first); the workspace name on the right.
void quadcy() {
    char32_t name[SAVENAMEMAX + 1];
    UW n = namearg(name, SAVENAMEMAX + 1);
    if (n > SAVENAMEMAX - 1) fail(ERR_LIMIT, MSG_NAMETOOLONG, __LINE__);
    name[n] = 0;
    W* l = isref(reg(REG_LEFT).pocket) ? P(reg(REG_LEFT).pocket) : nullptr;
    if (l && pkind(l) == PK_NESTED) {
        mixnames();
        l = P(reg(REG_LEFT).pocket);
    }
    if (l && (pkind(l) != PK_SIMPLE || !(typeinfo[ptype(l)].flags & TF_CHAR))) fail(ERR_DOMAIN, 0, __LINE__);
    if (l && prank(l) > 2) fail(ERR_RANK, 0, __LINE__);
    int32_t r = entry(loadfromcode.copy)(name);
    if (r) fail(r == -701 ? ERR_LIMIT : ERR_DOMAIN, -r, __LINE__);
    if (resultwanted()) result(rootarea[RW_EMPTYSTR]);
}

}  // namespace

int32_t savews_run(bool withsi, const char* path) {
    // a search waiting on its function is saved with its state; a call that
    // cannot leave it there refuses after the rows before its own
    bool parked = !withsi || !runnow_waiting() || runnow_park();
    if (int32_t m = loadsave_refused(withsi ? 0 : LSR_SAVEPLAIN, nullptr)) return -m;
    if (!parked) return -int32_t(refusals[LSR_CALLBACKROW].msg);
    bits_cleared(nullptr);
    if (!withsi) {
        int r = wssave_nosi(path, IK_WS);
        return r == LC_NOTWSFILE ? LC_WRONGKIND : r;
    }
    // running code that saves goes on after the ⎕SAVE when the image is loaded
    bool placed = saveplace_push();
    int r = wssave_ws(path, SM_WSONLY);
    if (placed) saveplace_pop();
    return r == LC_NOTWSFILE ? LC_WRONGKIND : r;
}

void qsave_init() {
    static const HandlerRow rows[] = {
        {CODE_SAVE, quadsave, quadsave},
        {CODE_LOAD, quadload, nullptr},
        {CODE_CY, quadcy, quadcy},
    };
    sethandlers(rows);
}
