// The file-system functions: file information, deleting, making and testing
// names, copying and moving, the parts of names; the directory walker and
// the file-system I-beams.
#include "files/pff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "files/qnfiles.h"
#include "format/glob.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/variant.h"
#include "platform/penv.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/settings.h"
#include "state/stack.h"

namespace {

constexpr int CODE_NINFO = 216, CODE_NDELETE = 217, CODE_MKDIR = 218, CODE_NPARTS = 219, CODE_NEXISTS = 220,
              CODE_NMOVE = 225, CODE_NCOPY = 226;
constexpr int32_t MSG_VARIANT = 2;
constexpr int NAME_EMPTYOK = 1, NAME_SLASHES = 2;

[[noreturn]] void badoption(int line) { aplerror(ERR_DOMAIN, MSG_VARIANT, 0, "pff", line, u": bad option value"); }

// A name (UTF-8) as the "%ls" of a message.
char16_t msgbuf[NAMEUTF8];
const char16_t* msg16(const char* name) {
    if (native_to16(name, std::strlen(name), msgbuf, NAMEUTF8) == SIZE_MAX) msgbuf[0] = 0;
    return msgbuf;
}
[[noreturn]] void failname(uint32_t en, int32_t msg, const char* name, int line) {
    aplerror(en, msg, 0, "pff", line, msg16(name));
}
// The error errno selects, with the name in the message.
[[noreturn]] void failerrno(bool full, int32_t msg, const char* name, int line) {
    char32_t n[NAMEMAX * 2 + 2];
    W k = fromutf8(reinterpret_cast<const uint8_t*>(name), std::strlen(name), n, 4, NAMEMAX * 2);
    n[k < 0 ? 0 : k] = 0;
    nerrno(full, msg, n, line);
}

// A character vector of a name or text from the system, its bytes that are
// no UTF-8 as their stand-ins.
W* mkutf8(const char* s) {
    W* v = utf8_namevector(reinterpret_cast<const uint8_t*>(s), std::strlen(s));
    squeeze_array(v);
    return v;
}

bool boolopt(W* value) {
    int32_t v = pock_scalarint(P(*value), MSG_VARIANT);
    if (v != 0 && v != 1) badoption(__LINE__);
    return v;
}

void checkinterrupt() {
    if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
}

// ---- wildcards --------------------------------------------------------------------------------

// What a name asks of a wildcard call.
enum WildKind { WILD_NAME = 0, WILD_NONE = 2, WILD_WALK = 3 };

// A directory part that must be a directory.
void checkdir(const char* name) {
    // The status of what the name stands for: a file given with a trailing
    // slash is a file, not a failure to read.
    char bare[WALKCAP];
    size_t n = std::strlen(name);
    while (n > 1 && name[n - 1] == '/') n--;
    std::snprintf(bare, sizeof bare, "%.*s", int(n), name);
    PnfsStat st;
    if (pnfs_stat(bare, true, &st) != 0) failerrno(true, NM_NODIRSTATUS, name, __LINE__);
    if (st.kind != PNK_DIR) failname(ERR_FILENAME, NM_INVALIDDIR, name, __LINE__);
}

// Analyse name (UTF-8) for a wildcard or recursive call.  WILD_WALK: the last
// component is the current wildcard (globfree releases it) and name is cut
// to its directory part; WILD_NONE: a directory path with nothing to match;
// WILD_NAME: the name stands for itself.
int wildsplit(bool wild, bool recurse, char* name, bool check) {
    if (!wild && !recurse) return WILD_NAME;
    size_t n = std::strlen(name), start = 0;
    if (name[0] == '/' && name[1] == '/') {
        // //server/share: neither is matched
        const char* s = std::strchr(name + 2, '/');
        if (!s) aplerror(ERR_DOMAIN, NM_BADDIR, 0, "pff", __LINE__);
        const char* e = std::strchr(s + 1, '/');
        start = e ? size_t(e - name) + 1 : n;
    } else if (n >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) {
        start = 2;
    }
    size_t last = start;
    for (size_t i = start; i < n; i++)
        if (name[i] == '/') last = i + 1;
    if (last == n) {
        if (n && check) checkdir(name);
        return WILD_NONE;
    }
    ProtectedLocal comp;
    protpush(&comp, A(mkutf8(name + last)));
    // A wildcard matches names without regard to case, on every system.
    globcompile(&comp.pocket, uint32_t(GLOB_ANYCASE) | (wild ? uint32_t(GLOB_STARQ) : 0u));
    protdrop(&comp);
    name[last] = 0;
    if (check && last) checkdir(name);
    return WILD_WALK;
}

// Whether an entry's name (bytes from the directory) matches the wildcard.
bool wildmatch(const char* e) {
    if (!std::strcmp(e, ".") || !std::strcmp(e, "..")) return false;
    size_t n = std::strlen(e);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(e);
    for (size_t i = 0; i < n;) {
        int32_t cp;
        int k = utf8_namegetn(&cp, b + i, UW(n - i));
        if (cp >= int32_t(UTF8_RAWBASE) && cp <= int32_t(UTF8_RAWBASE + 0xFF)) {
            // Bytes that are no UTF-8 reach the matcher as their stand-ins.
            ProtectedLocal v;
            protpush(&v, A(utf8_namevector(b, n)));
            char u[GLOBBYTES];
            bool ok = globutf8(&v.pocket, u) && globmatch(u, std::strlen(u));
            protdrop(&v);
            return ok;
        }
        i += size_t(k);
    }
    return globmatch(e, n);
}

// The walk of the entries that match: fn gets the full name of each (buf
// as dirwalk leaves it); with recurse, directories below are walked too
// (quietly when recurse is 2).
struct WildWalk {
    DirWalkFn fn;
    void* data;
    int recurse;
    bool stop;   // a non-zero answer of fn ends the whole walk
};

int wildentry(char* buf, size_t dirlen, void* data) {
    WildWalk* w = static_cast<WildWalk*>(data);
    checkinterrupt();
    if (wildmatch(buf + dirlen)) {
        if (int r = w->fn(buf, dirlen, w->data)) return w->stop = true, r;
    }
    if (w->recurse && filetype(buf, true) == PNK_DIR) return dirwalk(buf, std::strlen(buf), wildentry, w, true, w->recurse == 2);
    return 0;
}

int wildwalk(char* dir, DirWalkFn fn, void* data, int recurse) {
    WildWalk w = {fn, data, recurse, false};
    int r = dirwalk(dir, std::strlen(dir), wildentry, &w, true, recurse == 2);
    globfree();
    return r;
}

// ---- iterating over the names of the right argument -------------------------------------------

// One name, or each item of a nested array (or of a numeric vector of tie
// numbers, where allowed), with one result item per name.
struct NameCursor {
    bool single;
    bool want;
    UW count, total;
    ProtectedLocal arg, res;
};

// empty: the result for no names (one reference, or null for ⍬).
void namecursor_init(NameCursor* c, bool want, bool numbers, W* empty) {
    // The register's cursor words go with it: the argument is held apart.
    protpush(&c->arg, si_ref(reg(REG_RIGHT).pocket));
    protpush(&c->res);
    slotrelease(&reg(REG_RIGHT).pocket);
    W* p = P(c->arg.pocket);
    bool numeric = isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC) && prank(p) >= 1;
    c->single = !(isarray(p) && (pkind(p) == PK_NESTED || numeric));
    c->want = want;
    c->count = 0;
    c->total = c->single ? 1 : pocketcount(p);
    if (!c->single && prank(p) > 1) aplerror(ERR_RANK, NM_BADNAME, 0, "pff", __LINE__);
    if (numeric && !numbers && c->total) aplerror(ERR_DOMAIN, NM_BADNAME, 0, "pff", __LINE__);
    if (!want || c->single) return;
    if (c->total == 0) {
        c->res.pocket = empty ? A(empty) : si_ref(rootarea[RW_ZILDE]);
        return;
    }
    W* r = getarray(ET_NESTED, prank(P(c->arg.pocket)), c->total);
    std::memcpy(pshape(r), pshape(P(c->arg.pocket)), prank(r) * sizeof(UW));
    c->res.pocket = A(r);
}

// The next name into the right register; false after the last.
bool namecursor_next(NameCursor* c) {
    slotrelease(&reg(REG_RIGHT).pocket);
    if (c->count == c->total) return false;
    if (c->single) reg(REG_RIGHT).pocket = si_ref(c->arg.pocket);
    else acc_item(&reg(REG_RIGHT).pocket, P(c->arg.pocket), c->count);
    c->count++;
    return true;
}

// The current name's result (a new reference).
void namecursor_put(NameCursor* c, W* v) {
    if (!c->want) {
        W held = A(v);
        return slotrelease(&held);
    }
    if (c->single) {
        c->res.pocket = A(v);
        return;
    }
    W* items = static_cast<W*>(pdata(P(c->res.pocket)));
    items[c->count - 1] = A(v);
}

// No names: the result is the empty vector of proto.
void namecursor_emptyof(NameCursor* c, W* proto) {
    ProtectedLocal held;
    protpush(&held, A(proto));
    slotrelease(&c->res.pocket);
    c->res.pocket = A(vecofheld(&held, 0));
}

// Leave the result, shy unless always.
void namecursor_end(NameCursor* c, bool always) {
    if (c->want && (always || resultwanted())) {
        if (!c->single && c->total) pocketsimplify(&c->res.pocket);
        reg(REG_RESULT).pocket = c->res.pocket;
        c->res.pocket = 0;
    }
    protdrop(&c->res);
    protdrop(&c->arg);
}

// ---- names and their status ------------------------------------------------------------------

// The flags of ⎕NDELETE and ⎕MKDIR: a scalar from 0 to 3.
int flagsarg() {
    W l = reg(REG_LEFT).pocket;
    if (!l) return 0;
    if (!isarray(P(l)) || prank(P(l)) != 0) aplerror(ERR_RANK, NM_BADLEFT, 0, "pff", __LINE__);
    int32_t f = pock_scalarint(P(l), NM_BADLEFT);
    if (f < 0 || f > 3) aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "pff", __LINE__);
    return f;
}

// The Wildcard option alone (⎕NDELETE, ⎕NEXISTS).
void wildopt(int32_t, W* value, void* data) { *static_cast<bool*>(data) = boolopt(value); }

// ---- ⎕NINFO --------------------------------------------------------------------------------

struct InfoOpts {
    bool wild, follow;
    int recurse;
};

void infoopt(int32_t id, W* value, void* data) {
    InfoOpts* o = static_cast<InfoOpts*>(data);
    if (id == 0 || id == 1) o->wild = boolopt(value);
    else if (id == 2) o->follow = boolopt(value);
    else {
        int32_t v = pock_scalarint(P(*value), MSG_VARIANT);
        if (v < 0 || v > 2) badoption(__LINE__);
        o->recurse = v;
    }
}

// 7 local-time items of a time in milliseconds since 1970; zeros when unknown.
W* timevec(int64_t ms) {
    int32_t t[7] = {};
    if (ms && !penv_localtimeat(ms / 1000 - (ms % 1000 < 0), t)) std::memset(t, 0, sizeof t);
    else if (ms) t[6] = int32_t(((ms % 1000) + 1000) % 1000);
    W* v = getarray(ET_INT32, 1, 7);
    std::memcpy(pdata(v), t, sizeof t);
    squeeze_array(v);
    return v;
}

// One file's properties: the name (UTF-8) or the tie.
struct InfoFile {
    const char* name;
    NativeTie* tie;
    bool found;
    PnfsStat st;
};

W* infoprop(InfoFile* f, int32_t prop) {
    bool dirlink = f->found && (f->st.kind == PNK_DIR || f->st.kind == PNK_LINK);
    char id[256], account[512];
    switch (prop) {
    case 0: return f->tie ? mkstr32(f->tie->name) : mkutf8(f->name);
    case 1: return mkint(f->found ? f->st.kind : 0);
    case 2: return mkuint(f->found ? f->st.size : 0);
    case 3: return timevec(f->found ? f->st.mtime : 0);
    case 4:
    case 5:
        if (!f->found || !pnfs_owner(f->name, f->tie ? f->tie->fd : -1, id, sizeof id, account, sizeof account))
            return mkutf8("");
        return mkutf8(prop == 4 ? id : account);
    case 6: return mkint(f->found ? f->st.hidden : -1);
    case 7: {
        char target[WALKCAP];
        if (f->tie || !f->found || pnfs_readlink(f->name, target, sizeof target) < 0) return mkutf8("");
        return mkutf8(target);
    }
    case 8: return mkintf(f->tie ? f->tie->pos : 0);
    case 9: return timevec(f->found ? f->st.atime : 0);
    case 10: return timevec(f->found ? f->st.btime : 0);
    case 11:
        if (f->found && f->st.kind == PNK_LINK) return mkint(-1);
        if (f->found && f->st.kind == PNK_DIR) return mkint(1);
        return mkint(f->tie ? 1 : pnfs_canopen(f->name, false));
    case 12:
        if (dirlink) return mkint(-1);
        return mkint(f->tie ? (f->tie->mode & 3) != 0 : pnfs_canopen(f->name, true));
    default: return getarray(ET_INT8, 1, 0);
    }
}

// fn of every property of the left argument: the value for a scalar left
// argument, else an array of its shape (simplified when asked).
W* perprop(W props, W* (*fn)(int64_t prop, void* data), void* data, bool simplify) {
    ProtectedLocal lp;
    protpush(&lp, si_ref(props));
    int64_t v;
    if (prank(P(lp.pocket)) == 0) {
        nintat(P(lp.pocket), 0, &v);
        protdrop(&lp);
        return fn(v, data);
    }
    uint32_t rank = prank(P(lp.pocket));
    UW np = pocketcount(P(lp.pocket));
    ProtectedLocal res;
    protpush(&res, A(getarray(ET_NESTED, rank, np)));
    std::memcpy(pshape(P(res.pocket)), pshape(P(lp.pocket)), rank * sizeof(UW));
    for (UW i = 0; i < np; i++) {
        nintat(P(lp.pocket), i, &v);
        W* x = fn(v, data);
        static_cast<W*>(pdata(P(res.pocket)))[i] = A(x);
    }
    if (simplify) pocketsimplify(&res.pocket);
    W* r = P(res.pocket);
    res.pocket = 0;
    protdrop(&res);
    protdrop(&lp);
    return r;
}

W* fileprop(int64_t prop, void* f) { return infoprop(static_cast<InfoFile*>(f), int32_t(prop)); }

// The value of property prop when no file matches (nested: the empty vector
// of such values): empty texts, 7-item times and zeros.
W* infoproto(int64_t prop, void* data) {
    bool nested = *static_cast<bool*>(data);
    ProtectedLocal held;
    if (prop == 0 || prop == 4 || prop == 5 || prop == 7) protpush(&held, A(getarray(ET_WCHAR8, 1, 0)));
    else if (prop == 3 || prop == 9 || prop == 10) protpush(&held, A(timevec(0)));
    else return nested ? getarray(ET_BOOL, 1, 0) : mkint(0);
    if (!nested) {
        W* r = P(held.pocket);
        held.pocket = 0;
        protdrop(&held);
        return r;
    }
    return vecofheld(&held, 0);
}

W* infovalues(InfoFile* f, W props, bool simplify) { return perprop(props, fileprop, f, simplify); }
W* infoempty(W props, bool nested) { return perprop(props, infoproto, &nested, true); }

// The matches of one wildcard name, gathered one row of values per match.
struct InfoWalk {
    ProtectedLocal* props;
    bool follow;
    UW count;
    ProtectedLocal rows;
};

int infoentry(char* buf, size_t, void* data) {
    InfoWalk* w = static_cast<InfoWalk*>(data);
    InfoFile f = {buf, nullptr, false, {}};
    f.found = pnfs_stat(buf, w->follow, &f.st) == 0;
    W* v = infovalues(&f, w->props->pocket, false);
    ProtectedLocal held;
    protpush(&held, A(v));
    UW len = pocketcount(P(w->rows.pocket));
    if (w->count == len) {
        UW more = len < 64 ? 64 : len;
        growvector(&w->rows.pocket, more);
        std::memset(static_cast<W*>(pdata(P(w->rows.pocket))) + len, 0, more * sizeof(W));
    }
    static_cast<W*>(pdata(P(w->rows.pocket)))[w->count++] = held.pocket;
    held.pocket = 0;
    protdrop(&held);
    return 0;
}

// The vector of item i of every row (every row itself when i is -1).
W* infocolumn(InfoWalk* w, W i) {
    ProtectedLocal col;
    protpush(&col, A(getarray(ET_NESTED, 1, w->count)));
    W* rows = static_cast<W*>(pdata(P(w->rows.pocket)));
    W* d = static_cast<W*>(pdata(P(col.pocket)));
    for (UW j = 0; j < w->count; j++) d[j] = si_ref(i < 0 ? rows[j] : static_cast<W*>(pdata(P(rows[j])))[i]);
    pocketsimplify(&col.pocket);
    W* r = P(col.pocket);
    col.pocket = 0;
    protdrop(&col);
    return r;
}

// The result of a wildcard or recursive name: each property's values over
// the matches.
W* infomatches(char* dir, ProtectedLocal* props, const InfoOpts* o) {
    InfoWalk w = {props, o->follow, 0, {}};
    protpush(&w.rows, A(getarray(ET_NESTED, 1, 0)));
    wildwalk(dir, infoentry, &w, o->recurse);
    W* r;
    if (w.count == 0) {
        r = infoempty(props->pocket, true);
    } else if (prank(P(props->pocket)) == 0) {
        r = infocolumn(&w, -1);
    } else {
        UW np = pocketcount(P(props->pocket));
        uint32_t rank = prank(P(props->pocket));
        ProtectedLocal res;
        protpush(&res, A(getarray(ET_NESTED, rank, np)));
        std::memcpy(pshape(P(res.pocket)), pshape(P(props->pocket)), rank * sizeof(UW));
        for (UW i = 0; i < np; i++) {
            W* x = infocolumn(&w, W(i));
            static_cast<W*>(pdata(P(res.pocket)))[i] = A(x);
        }
        r = P(res.pocket);
        res.pocket = 0;
        protdrop(&res);
    }
    protdrop(&w.rows);
    return r;
}

void quadninfo() {
    InfoOpts o = {false, true, 0};
    variantopts(sitop(), optninfo, 1, infoopt, &o);
    // The properties, read before anything is done.
    ProtectedLocal props;
    protpush(&props, si_ref(reg(REG_LEFT).pocket ? reg(REG_LEFT).pocket : rootarea[RW_ZERO]));
    slotrelease(&reg(REG_LEFT).pocket);
    W* lp = P(props.pocket);
    if (!isarray(lp) || pkind(lp) != PK_SIMPLE) aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "pff", __LINE__);
    UW np = pocketcount(lp);
    for (UW i = 0; i < np; i++) {
        int64_t v;
        if (!nintat(lp, i, &v) || v < -2147483648LL || v > 2147483647) aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "pff", __LINE__);
    }
    NameCursor c;
    namecursor_init(&c, true, true, nullptr);
    if (c.total == 0 && !c.single) namecursor_emptyof(&c, infoempty(props.pocket, false));
    char name[WALKCAP];
    while (namecursor_next(&c)) {
        InfoFile f = {name, nullptr, false, {}};
        W* item = P(reg(REG_RIGHT).pocket);
        if (isarray(item) && pkind(item) == PK_SIMPLE && (typeinfo[ptype(item)].flags & TF_NUMERIC)) {
            int64_t tie;
            if (prank(item) > 1) aplerror(ERR_RANK, NM_BADRIGHT, 0, "pff", __LINE__);
            if (pocketcount(item) != 1) aplerror(ERR_LENGTH, NM_BADRIGHT, 0, "pff", __LINE__);
            if (!nintat(item, 0, &tie) || tie > 0 || tie < -2147483648LL) aplerror(ERR_DOMAIN, NM_BADTIE, 0, "pff", __LINE__);
            f.tie = ntie_find(tie);
            if (!nutf8(f.tie->name, name)) name[0] = 0;
            f.found = f.tie->fd >= 0 && pnfs_fstat(f.tie->fd, &f.st) == 0;
        } else {
            pff_argname(&reg(REG_RIGHT).pocket, NAME_SLASHES, NM_BADNAME, name);
            int k = wildsplit(o.wild, o.recurse != 0, name, true);
            if (k == WILD_WALK) {
                namecursor_put(&c, infomatches(name, &props, &o));
                continue;
            }
            if (k == WILD_NONE) {
                namecursor_put(&c, infoempty(props.pocket, true));
                continue;
            }
            if (!fileexists(name, o.follow)) failerrno(true, NM_INVALID, name, __LINE__);
            f.found = pnfs_stat(name, o.follow, &f.st) == 0;
        }
        namecursor_put(&c, infovalues(&f, props.pocket, true));
    }
    namecursor_end(&c, true);
    protdrop(&props);
}

// ---- ⎕NDELETE ⎕MKDIR ⎕NEXISTS ------------------------------------------------------------------

// Delete one item; 1 when something was deleted.  flags: 1 a missing name is
// no error, 2 a directory goes with its contents.
int ndelete_one(char* path, size_t len, int flags);

struct DeleteCount {
    int flags;
    int64_t count;
};

int deletematch(char* buf, size_t, void* data) {
    DeleteCount* d = static_cast<DeleteCount*>(data);
    d->count += ndelete_one(buf, std::strlen(buf), d->flags);
    return 0;
}

int deleteentry(char* buf, size_t, void* data) {
    checkinterrupt();
    ndelete_one(buf, std::strlen(buf), *static_cast<int*>(data));
    return 0;
}

int ndelete_one(char* path, size_t len, int flags) {
    int t = filetype(path, false);
    if (t < 0) {
        if (!(flags & 1)) failerrno(true, NM_INVALID, path, __LINE__);
        return 0;
    }
    if (t == PNK_DIR) {
        if (flags & 2) dirwalk(path, len, deleteentry, &flags, true, false);
        if (pnfs_rmdir(path) != 0) failerrno(true, NM_NODELDIR, path, __LINE__);
    } else if (t == PNK_LINK) {
        if (pnfs_rmdir(path) != 0 && pnfs_remove(path) != 0) failerrno(true, NM_INVALID, path, __LINE__);
    } else if (pnfs_remove(path) != 0) {
        failerrno(true, NM_NODELETE, path, __LINE__);
    }
    return 1;
}

void quadndelete() {
    bool wild = false;
    variantopts(sitop(), optwildcard, 1, wildopt, &wild);
    int flags = flagsarg();
    slotrelease(&reg(REG_LEFT).pocket);
    NameCursor c;
    namecursor_init(&c, true, false, nullptr);
    char path[WALKCAP];
    while (namecursor_next(&c)) {
        pff_argname(&reg(REG_RIGHT).pocket, NAME_SLASHES, NM_BADNAME, path);
        int k = wildsplit(wild, false, path, true);
        DeleteCount d = {flags, 0};
        if (k == WILD_NAME) d.count = ndelete_one(path, std::strlen(path), flags);
        else if (k == WILD_WALK) wildwalk(path, deletematch, &d, 0);
        namecursor_put(&c, mkintf(d.count));
    }
    namecursor_end(&c, false);
}

void quadmkdir() {
    int flags = flagsarg();
    slotrelease(&reg(REG_LEFT).pocket);
    NameCursor c;
    namecursor_init(&c, true, false, nullptr);
    char name[NAMEUTF8];
    while (namecursor_next(&c)) {
        pff_argname(&reg(REG_RIGHT).pocket, NAME_SLASHES, NM_BADDIR, name);
        if (filetype(name, false) == PNK_DIR) {
            if (!(flags & 1)) failname(ERR_FILENAME, NM_EXISTS, name, __LINE__);
            namecursor_put(&c, mkint(0));
            continue;
        }
        if (flags & 2) {
            size_t n = std::strlen(name), i = 1;
            if (name[0] == '/' && name[1] == '/') {
                // //server/share/: the server and the share are not made
                const char* s = std::strchr(name + 2, '/');
                const char* e = s ? std::strchr(s + 1, '/') : nullptr;
                if (!e) failname(ERR_FILENAME, NM_INVALIDDIR, name, __LINE__);
                i = size_t(e - name) + 1;
            }
            for (; i + 1 < n; i++) {
                if (name[i] != '/') continue;
                name[i] = 0;
                if (!fileexists(name, false) && pnfs_mkdir(name) != 0) failerrno(true, NM_NOMKDIR, name, __LINE__);
                name[i] = '/';
            }
        }
        if (pnfs_mkdir(name) != 0) failerrno(true, NM_NOMKDIR, name, __LINE__);
        namecursor_put(&c, mkint(1));
    }
    namecursor_end(&c, false);
}

int existmatch(char* buf, size_t, void*) { return fileexists(buf, false); }

void quadnexists() {
    bool wild = false;
    variantopts(sitop(), optwildcard, 1, wildopt, &wild);
    NameCursor c;
    namecursor_init(&c, true, false, nullptr);
    char name[WALKCAP];
    while (namecursor_next(&c)) {
        pff_argname(&reg(REG_RIGHT).pocket, NAME_EMPTYOK | NAME_SLASHES, NM_BADNAME, name);
        int k = wildsplit(wild, false, name, false), found = 0;
        if (k == WILD_NAME) found = fileexists(name, false);
        else if (k == WILD_WALK) found = wildwalk(name, existmatch, nullptr, 0) != 0;
        namecursor_put(&c, mkint(found));
    }
    namecursor_end(&c, true);
}

// ---- ⎕NCOPY ⎕NMOVE ---------------------------------------------------------------------------

struct CopyJob {
    bool move;
    bool destdir;
    int ifexists;   // 0 Error, 1 Skip, 2 Replace, 3 ReplaceIfNewer
    bool preserve, renameonly, remote, wild;
    char dest[WALKCAP];
    UW count;
    // The identities of the directories being copied, outermost first: each
    // step of a path takes two bytes at least.
    struct {
        uint64_t device, inode;
    } open[WALKCAP / 2];
    int depth;
};

void copyopt(int32_t id, W* value, void* data) {
    CopyJob* j = static_cast<CopyJob*>(data);
    switch (id) {
    case 0:
    case 1: j->wild = boolopt(value); break;
    case 2: {
        W* p = P(*value);
        if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR) || prank(p) > 1)
            badoption(__LINE__);
        j->ifexists = variantfind(optnifexists, value, 1);
        if (j->move && j->ifexists > 1) badoption(__LINE__);
        break;
    }
    case 3: j->preserve = boolopt(value); break;
    case 4: j->renameonly = boolopt(value); break;
    default: j->remote = boolopt(value); break;
    }
}

// Copy one ordinary file's bytes: src to dst (created or emptied).
void ncopy_file(const char* src, const char* dst, CopyJob* j) {
    if (j->preserve) {
        // The attribute-keeping copy makes a new file: an old one goes first.
        if (fileexists(dst, false) && pnfs_remove(dst) != 0) failerrno(true, NM_NOCREATE, dst, __LINE__);
        if (pnfs_copyattr(src, dst) != 0) failerrno(true, NM_NOCREATE, dst, __LINE__);
        return;
    }
    int in = pnfs_open(src, PNO_READ, 64);
    if (in < 0) failerrno(true, NM_NOOPEN, src, __LINE__);
    int out = pnfs_open(dst, PNO_WRITE | PNO_CREATE | PNO_TRUNC, 64);
    if (out < 0) {
        int e = errno;
        pnfs_close(in);
        errno = e;
        failerrno(true, NM_NOCREATE, dst, __LINE__);
    }
    char buf[65536];
    for (;;) {
        int64_t k = pnfs_read(in, buf, sizeof buf);
        int e = errno;
        if (k > 0 && pnfs_write(out, buf, size_t(k)) == k) continue;
        if (k > 0) e = errno;
        pnfs_close(in);
        int c = pnfs_close(out);
        if (k == 0 && c == 0) return;
        errno = k == 0 ? errno : e;
        failerrno(false, k < 0 ? NM_READERR : NM_NOWRITE, k < 0 ? src : dst, __LINE__);
    }
}

// Whether src was last written after dst.
bool srcnewer(const char* src, const char* dst) {
    PnfsStat a, b;
    return pnfs_stat(src, true, &a) == 0 && pnfs_stat(dst, true, &b) == 0 && a.mtime > b.mtime;
}

bool samefileat(const char* a, const char* b) {
    PnfsStat x, y;
    return pnfs_stat(a, true, &x) == 0 && pnfs_stat(b, true, &y) == 0 && x.device == y.device && x.inode == y.inode &&
           (x.device || x.inode);
}

// Copy or move one item (source in src of WALKCAP bytes) into the
// destination; 1 when it counts.
int ncopy_one(char* src, CopyJob* j);

struct TreeCopy {
    CopyJob* job;
    char* src;
    int64_t copied;
};

int copyentry(char* buf, size_t, void* data) {
    checkinterrupt();
    TreeCopy* t = static_cast<TreeCopy*>(data);
    char src[WALKCAP];
    std::strcpy(src, buf);
    t->copied += ncopy_one(src, t->job);
    return 0;
}

// FILE NAME ERROR when the destination is the source directory or lies inside
// it: the destination and each folder above it are compared with the source by
// the system's identity of a file, which no other spelling of a name (another
// case or separator, a link) hides.
__attribute__((noinline)) void intoitself(const char* src, const char* dest) {
    FileIdentity s, d;
    char p[WALKCAP];
    if (!fileidentity_path(src, &s, nullptr)) aplerror(ERR_DOMAIN, NM_NONORMAL, 0, "pff", __LINE__);
    if (!pfile_fullpath(dest, p, sizeof p)) {
        // A destination still to be made: its folder.
        const char* slash = std::strrchr(dest, '/');
        char dir[WALKCAP];
        if (slash) std::snprintf(dir, sizeof dir, "%.*s", int(slash - dest), dest);
        else std::strcpy(dir, ".");
        if (!pfile_fullpath(*dir ? dir : "/", p, sizeof p)) aplerror(ERR_DOMAIN, NM_NONORMAL, 0, "pff", __LINE__);
    }
    auto sep = [](char c) { return c == '/' || c == pnfs_sep; };
    for (size_t n = std::strlen(p); n;) {
        p[n] = 0;
        if (fileidentity_path(p, &d, nullptr) && samefile(s, d)) failname(ERR_FILENAME, NM_INTOITSELF, src, __LINE__);
        while (n && sep(p[n - 1])) n--;
        while (n && !sep(p[n - 1])) n--;
    }
}

// Note the directory src as one being copied.  A directory met again
// inside itself (a link to itself or to a folder around it) would be copied
// without end: FILE ACCESS ERROR names it before anything is made for it.
void enterdir(const char* src, CopyJob* j) {
    PnfsStat st;
    if (pnfs_stat(src, true, &st) != 0) failerrno(false, NM_INVALID, src, __LINE__);
    for (int i = 0; i < j->depth; i++)
        if (j->open[i].device == st.device && j->open[i].inode == st.inode)
            failname(ERR_FILEACCESS, NM_INTOITSELF, src, __LINE__);
    j->open[j->depth++] = {st.device, st.inode};
}

// Delete a moved source, from a copy of its name.
__attribute__((noinline)) void dropsource(const char* src) {
    char tmp[WALKCAP];
    std::strcpy(tmp, src);
    ndelete_one(tmp, std::strlen(tmp), 0);
}

int ncopy_one(char* src, CopyJob* j) {
    size_t sl = std::strlen(src);
    int type;
    if (sl > 1 && src[sl - 1] == '/') {
        src[--sl] = 0;
        if (filetype(src, true) != PNK_DIR) failname(ERR_FILENAME, NM_INVALIDDIR, src, __LINE__);
        type = PNK_DIR;
    } else {
        type = filetype(src, true);
    }
    size_t dl = std::strlen(j->dest);
    bool olddestdir = j->destdir;
    if (j->destdir) {
        const char* last = std::strrchr(src, '/');
        last = last ? last + 1 : src;
        size_t need = dl + (dl && j->dest[dl - 1] != '/') + std::strlen(last);
        if (need > size_t(NAMEMAX) * 4 || need + 1 > WALKCAP) aplerror(ERR_LIMIT, NM_TOOLONG, 0, "pff", __LINE__);
        if (dl && j->dest[dl - 1] != '/') std::strcat(j->dest, "/");
        std::strcat(j->dest, last);
    }
    if (type == PNK_DIR) intoitself(src, j->dest);
    int result = 0;
    int dtype = filetype(j->dest, true);
    bool skip = false;
    if (dtype >= 0) {
        if ((dtype == PNK_DIR) != (type == PNK_DIR)) failname(ERR_FILENAME, NM_EXISTS, j->dest, __LINE__);
        if (type != PNK_DIR) {
            if (j->ifexists == 0) failname(ERR_FILENAME, NM_EXISTS, j->dest, __LINE__);
            skip = j->ifexists == 1 || (j->ifexists == 3 && !srcnewer(src, j->dest));
        }
    }
    if (skip) {
        // left alone: not counted, and a move keeps its source
    } else if (j->move && !j->remote && pnfs_renamenew(src, j->dest) == 0) {
        result = 1;
    } else if (j->move && !j->remote && (errno != EXDEV || j->renameonly)) {
        failerrno(false, NM_NOMOVE, src, __LINE__);
    } else {
        bool complete = true;
        if (type < 0) failerrno(false, NM_INVALID, src, __LINE__);
        if (type == PNK_DIR) {
            enterdir(src, j);
            bool made = dtype < 0;
            if (made && pnfs_mkdir(j->dest) != 0) failerrno(true, NM_NOMKDIR, j->dest, __LINE__);
            TreeCopy t = {j, src, 0};
            bool wasdir = j->destdir;
            j->destdir = true;
            dirwalk(src, sl, copyentry, &t, true, false);
            j->destdir = wasdir;
            j->depth--;
            result = made || t.copied != 0;
        } else if (type == PNK_FILE) {
            // A copy onto the source itself would empty it before reading.
            if (!samefileat(src, j->dest)) ncopy_file(src, j->dest, j);
            result = 1;
        } else {
            complete = false;   // links, devices: nothing is copied
        }
        if (j->move) {
            if (!complete) failname(ERR_FILEACCESS, NM_NOMOVE, src, __LINE__);
            dropsource(src);
        }
    }
    j->dest[dl] = 0;
    j->destdir = olddestdir;
    return result;
}

CopyJob job;

void ncopy_run(bool move) {
    CopyJob* j = &job;
    *j = CopyJob{};
    j->move = move;
    j->preserve = move;
    variantopts(sitop(), move ? optnmove : optncopy, 1, copyopt, j);
    if (!reg(REG_LEFT).pocket) APLERR(ERR_SYNTAX);
    pff_argname(&reg(REG_LEFT).pocket, NAME_SLASHES, NM_BADDEST, j->dest);
    slotrelease(&reg(REG_LEFT).pocket);
    j->destdir = filetype(j->dest, true) == PNK_DIR;
    NameCursor c;
    namecursor_init(&c, true, false, nullptr);
    if ((j->wild || !c.single) && !j->destdir) failname(ERR_FILENAME, NM_NOTDIR, j->dest, __LINE__);
    char src[WALKCAP];
    while (namecursor_next(&c)) {
        pff_argname(&reg(REG_RIGHT).pocket, NAME_SLASHES, NM_BADSOURCE, src);
        if (move || j->destdir) {
            const char* last = std::strrchr(src, '/');
            last = last ? last + 1 : src;
            if (!std::strcmp(last, ".") || !std::strcmp(last, ".."))
                aplerror(ERR_FILENAME, move ? NM_DOTMOVE : NM_DOTCOPY, 0, "pff", __LINE__);
        }
        TreeCopy t = {j, src, 0};
        int k = wildsplit(j->wild, false, src, true);
        if (k == WILD_NAME) t.copied = ncopy_one(src, j);
        else if (k == WILD_WALK) wildwalk(src, copyentry, &t, 0);
        namecursor_put(&c, mkintf(t.copied));
    }
    namecursor_end(&c, false);
}

void quadncopy() { ncopy_run(false); }
void quadnmove() { ncopy_run(true); }

// ---- ⎕NPARTS ---------------------------------------------------------------------------------

}  // namespace

bool absolutename(const char32_t* name, UW n, char32_t* out, UW* len) {
    char cwd[WALKCAP];
    UW k = 0;
    bool absolute = n && (name[0] == U'/' || name[0] == U'\\');
    bool drive = n >= 2 && name[1] == U':';
    if (!absolute && !drive) {
        if (!pfile_fullpath(".", cwd, sizeof cwd)) return false;
        W m = fromutf8name(reinterpret_cast<const uint8_t*>(cwd), std::strlen(cwd), out, 4, NAMEMAX * 2);
        if (m < 0) return false;
        k = UW(m);
        for (UW i = 0; i < k; i++)
            if (out[i] == U'\\') out[i] = U'/';
        if (k && out[k - 1] != U'/') out[k++] = U'/';
    }
    UW root = k ? 1 : 0;
    if (drive) {
        out[k++] = name[0];
        out[k++] = U':';
        root = 2;
        name += 2;
        n -= 2;
    }
    for (UW i = 0; i < n;) {
        UW e = i;
        while (e < n && name[e] != U'/' && name[e] != U'\\') e++;
        UW seg = e - i;
        if (seg == 1 && name[i] == U'.') {
        } else if (seg == 2 && name[i] == U'.' && name[i + 1] == U'.') {
            if (k > root + 1) {
                k--;
                while (k > root && out[k - 1] != U'/') k--;
            }
        } else if (seg == 0) {
            if (k == 0 || out[k - 1] != U'/') out[k++] = U'/';
        } else {
            if (k + seg + 1 > NAMEMAX * 2) return false;
            for (UW x = i; x < e; x++) out[k++] = name[x];
            if (e < n) out[k++] = U'/';
        }
        i = e < n ? e + 1 : e;
    }
    *len = k;
    return k <= 260;
}

namespace {

W* nparts(const char32_t* s, UW n) {
    UW comp, ext;
    nameparts(s, n, &comp, &ext);
    ProtectedLocal r;
    protpush(&r, A(getarray(ET_NESTED, 1, 3)));
    UW cut[4] = {0, comp, ext, n};
    for (int k = 0; k < 3; k++) {
        W* v = getarray(ET_WCHAR32, 1, cut[k + 1] - cut[k]);
        std::memcpy(pdata(v), s + cut[k], (cut[k + 1] - cut[k]) * sizeof(char32_t));
        squeeze_array(v);
        static_cast<W*>(pdata(P(r.pocket)))[k] = A(v);
    }
    W* v = P(r.pocket);
    r.pocket = 0;
    protdrop(&r);
    return v;
}

void quadnparts() {
    bool normal = false;
    if (W l = reg(REG_LEFT).pocket) {
        if (!isarray(P(l)) || prank(P(l)) > 1) aplerror(ERR_RANK, NM_BADLEFT, 0, "pff", __LINE__);
        if (pocketcount(P(l)) != 1) aplerror(ERR_LENGTH, NM_BADLEFT, 0, "pff", __LINE__);
        int64_t v;
        if (!nintat(P(l), 0, &v) || (v != 0 && v != 1)) aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "pff", __LINE__);
        normal = v;
        slotrelease(&reg(REG_LEFT).pocket);
    }
    static const char32_t none[1] = {0};
    NameCursor c;
    namecursor_init(&c, true, false, nullptr);
    if (c.total == 0 && !c.single) namecursor_emptyof(&c, nparts(none, 0));
    char32_t name[NAMEMAX * 2 + 2];
    while (namecursor_next(&c)) {
        char u[NAMEUTF8];
        pff_argname(&reg(REG_RIGHT).pocket, NAME_EMPTYOK, NM_BADNAME, u);
        W m = fromutf8name(reinterpret_cast<const uint8_t*>(u), std::strlen(u), name, 4, NAMEMAX * 2);
        UW n = m < 0 ? 0 : UW(m);
        if (normal) {
            char32_t full[NAMEMAX * 2 + 2];
            UW k;
            if (!absolutename(name, n, full, &k)) aplerror(ERR_DOMAIN, NM_NONORMAL, 0, "pff", __LINE__);
            if (n == 0 && (k == 0 || full[k - 1] != U'/')) full[k++] = U'/';
            std::memcpy(name, full, k * sizeof(char32_t));
            n = k;
        }
        namecursor_put(&c, nparts(name, n));
    }
    namecursor_end(&c, true);
}

}  // namespace

// ---- shared services -----------------------------------------------------------------------------

void pff_argname(W* slot, int flags, int32_t msg, char* out) {
    W* p = isref(*slot) ? P(*slot) : nullptr;
    if (!p || !isarray(p) || pkind(p) != PK_SIMPLE) aplerror(ERR_DOMAIN, msg, 0, "pff", __LINE__);
    if (prank(p) > 1) aplerror(ERR_RANK, msg, 0, "pff", __LINE__);
    UW n = pocketcount(p);
    if (!(typeinfo[ptype(p)].flags & TF_CHAR) && !(n == 0 && prank(p) == 1))
        aplerror(ERR_DOMAIN, msg, 0, "pff", __LINE__);
    if (n == 0 && !(flags & NAME_EMPTYOK)) aplerror(ERR_DOMAIN, msg, 0, "pff", __LINE__);
    if (n > UW(NAMEMAX)) aplerror(ERR_LIMIT, NM_TOOLONG, 0, "pff", __LINE__);
    char32_t s[NAMEMAX + 1];
    if (n) arrtostr32(p, s, n);
    s[n] = 0;
    for (UW i = 0; i < n; i++)
        if ((flags & NAME_SLASHES) && s[i] == U'\\') s[i] = U'/';
    if (!nutf8(s, out)) aplerror(ERR_DOMAIN, msg, 0, "pff", __LINE__);
}

int filetype(const char* name, bool follow) {
    if (!fileexists(name, follow)) return -1;
    PnfsStat st;
    return pnfs_stat(name, follow, &st) == 0 ? st.kind : 0;
}

bool fileexists(const char* name, bool follow) {
    PnfsStat st;
    size_t n = std::strlen(name);
    bool ok = n && pnfs_stat(name, follow, &st) == 0;
    if (ok && n > 1 && name[n - 1] == '/') ok = st.kind == PNK_DIR;
    if (!ok) errno = ENOENT;
    return ok;
}

namespace {
void closewalk(void* d) { pnfs_closedir(static_cast<PnfsDir*>(d)); }
}  // namespace

int dirwalk(char* buf, size_t len, DirWalkFn fn, void* data, bool hidden, bool quiet) {
    PnfsDir* d = pnfs_opendir(buf);
    if (!d) {
        if (quiet || errno == ENOENT || errno == ENOTDIR) return 0;
        failerrno(false, NM_NOSCAN, buf, __LINE__);
    }
    size_t dirlen = len;
    if (dirlen && buf[dirlen - 1] != '/') {
        if (dirlen + 1 >= WALKCAP) aplerror(ERR_LIMIT, NM_DIRNAMELONG, 0, "pff", __LINE__);
        buf[dirlen++] = '/';
    }
    ErrorCleanup ec;
    errclean_push(&ec, closewalk, d);
    int r = 0;
    bool hid;
    while (const char* e = pnfs_readdir(d, &hid)) {
        if (!std::strcmp(e, ".") || !std::strcmp(e, "..") || (hid && !hidden)) continue;
        checkinterrupt();
        size_t el = std::strlen(e);
        if (dirlen + el + 1 > WALKCAP) aplerror(ERR_LIMIT, NM_DIRNAMELONG, 0, "pff", __LINE__);
        std::memcpy(buf + dirlen, e, el + 1);
        if ((r = fn(buf, dirlen, data)) != 0) break;
    }
    errclean_pop(&ec);
    pnfs_closedir(d);
    buf[len] = 0;
    return r;
}

void ibeam_temp(int32_t number) {
    W* p = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    int32_t n = pock_scalarint(p, NM_BADRIGHT);
    if (n < 0 || n > 2 || (number == 739 && n != 0)) aplerror(ERR_DOMAIN, NM_BADRIGHT, 0, "pff", __LINE__);
    W* r;
    if (n == 0) {
        // The setting TEMP, else the system's folder for temporary files.
        static char dir[4 * 1024 + 8];
        static int state;   // 0 not looked up, 1 found, 2 none
        if (state == 0) {
            const char16_t* t = get_setting(u"TEMP", 23);
            size_t k = 0;
            while (t && t[k]) k++;
            state = 2;
            if (k > 0 && k < 1024 && native_from16(t, k, dir, sizeof dir) != SIZE_MAX) state = 1;
            else if (k == 0 && pnfs_tempdir(dir, sizeof dir)) state = 1;
            for (char* c = dir; state == 1 && *c; c++)
                if (*c == '\\') *c = '/';
            size_t m = std::strlen(dir);
            if (state == 1 && m > 1 && dir[m - 1] == '/') dir[m - 1] = 0;
        }
        if (state != 1) aplerror(ERR_DOMAIN, NM_NOTEMP, 0, "pff", __LINE__);
        r = mkutf8(dir);
    } else if (n == 1) {
        r = mkutf8("bcdfghjklmnpqrstvwxyzBCDFGHJKLMNPQRSTVWXYZ0123456789");
    } else {
        r = mkint(6);
    }
    reg(REG_RESULT).pocket = A(r);
}

void ibeam_symlink(int32_t number) {
    char target[NAMEUTF8], link[NAMEUTF8];
    pff_argname(&reg(REG_RIGHT).pocket, NAME_SLASHES, NM_BADNAME, target);
    pff_argname(&reg(REG_LEFT).pocket, NAME_SLASHES, NM_BADNAME, link);
    if (pnfs_symlink(target, link, number == 3701) != 0) failerrno(false, NM_NOLINK, link, __LINE__);
    if (resultwanted()) reg(REG_RESULT).pocket = A(getarray(ET_INT8, 1, 0));
}

void pff_init() {
    sethandler(CODE_NINFO, quadninfo, quadninfo);
    sethandler(CODE_NDELETE, quadndelete, quadndelete);
    sethandler(CODE_MKDIR, quadmkdir, quadmkdir);
    sethandler(CODE_NEXISTS, quadnexists, nullptr);
    sethandler(CODE_NCOPY, nullptr, quadncopy);
    sethandler(CODE_NMOVE, nullptr, quadnmove);
    sethandler(CODE_NPARTS, quadnparts, quadnparts);
}
