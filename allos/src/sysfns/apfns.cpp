// Auxiliary processors: their records, the external functions they announce,
// calls of those functions over the processor's pipes, and the arrays-only
// serialised form in which arguments and results travel.
//
// A processor that stops answering, or that sends what is not a well-formed
// array, is ended and takes its functions with it: once a reply has gone
// wrong the two ends can no longer agree where the next one starts.
#include "sysfns/apfns.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "exec/fixapfns.h"
#include "exec/parse.h"
#include "exec/tokenise.h"
#include "files/qnfiles.h"
#include "format/fdbuf.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "numeric/bid.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/settings.h"
#include "state/event.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/perfmon.h"
#include "sysfns/qsym.h"

namespace {

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ap", line); }

// Catalogue message of a function whose processor has gone.
constexpr int32_t MSG_NOPROCESSOR = 35;
// Nesting deeper than this in a reply is refused rather than followed.
constexpr int MAXDEPTH = 1000;
// At most this many functions, of names of at most 255 characters.
constexpr int64_t MAXFNS = 65535, MAXNAME = 255;

constexpr int NCONNS = 64;
ApConn conns[NCONNS];

// The connection a record's word 5 names: only one of this process's table
// that is in use (a loaded workspace's word means nothing here).
ApConn* connof(W* rec) {
    auto* c = reinterpret_cast<ApConn*>(rec[AP_CONN]);
    for (ApConn& k : conns)
        if (&k == c && k.count > 0) return c;
    return nullptr;
}

void endconn(ApConn* c) {
    if (c->proc.pid) child_kill(&c->proc);
    c->count = 0;
}

// ---- the arrays-only form ------------------------------------------------------------

uint8_t* outbuf;
UW outcap, outlen;

void put(const void* p, UW n) {
    growbuffer(outbuf, outcap, outlen + n, 4096);
    std::memcpy(outbuf + outlen, p, n);
    outlen += n;
}
void putw(W w) { put(&w, 8); }

// Decimals go to a processor as 64-bit floats when the setting
// APL_EXTERN_DECF is "0" (read for each value sent); complex numbers cannot
// go then.
constexpr int32_t MSG_NOCOMPLEX = 595;    // "Attempt to pass complex array"
constexpr int32_t MSG_DECFTOOBIG = 596;   // "DECF will not fit into a double"
bool decfasfloat;
bool decfsetting() {
    const char16_t* s = get_setting(u"APL_EXTERN_DECF", 23);
    return s && s[0] == u'0' && !s[1];
}

// A decimal array's record as a 64-bit float array's: no element may become
// an infinity or go out of range on the way.
void putdecimals(W* p, uint32_t t, uint32_t r, UW n) {
    putw(arraywords(ET_FLOAT, r, n));
    putw(W(freshkind(ET_FLOAT, r) & 0xFFF));
    put(pshape(p), r * 8);
    const BID_UINT128* d = static_cast<const BID_UINT128*>(pdata(p));
    for (UW i = 0; i < n; i++) {
        decflags = 0;
        double x = bid128_to_binary64(t == ET_DECF_DPD ? bid_dpd_to_bid128(d[i]) : d[i], BID_ROUNDING_TO_NEAREST,
                                      decstatus());
        if (!std::isfinite(x) || (decflags & (BID_INVALID_EXCEPTION | BID_OVERFLOW_EXCEPTION | BID_ZERO_DIVIDE_EXCEPTION)))
            fail(ERR_DOMAIN, MSG_DECFTOOBIG, __LINE__);
        put(&x, 8);
    }
}

// Pre-order: the record, then each item (the prototype of an empty array).
// The walk keeps its place in native memory: nothing allocates.
void putvalue(W v, int depth) {
    if (!v) return putw(0);
    W* p = P(v);
    if (!isarray(p)) fail(ERR_DOMAIN, 0, __LINE__);
    if (depth > MAXDEPTH) fail(ERR_LIMIT, 0, __LINE__);
    uint32_t t = ptype(p), r = prank(p);
    UW n = pocketcount(p);
    if (depth == 0) decfasfloat = decfsetting();
    if (decfasfloat && t == ET_CMPX) fail(ERR_DOMAIN, MSG_NOCOMPLEX, __LINE__);
    if (decfasfloat && (t == ET_DECF_BID || t == ET_DECF_DPD)) return putdecimals(p, t, r, n);
    W words = arraywords(t, r, n);
    putw(words);
    putw(W(kindword(p) & 0xFFF));
    if (t != ET_NESTED) {
        put(pshape(p), UW(words - 3) * 8);
        return;
    }
    put(pshape(p), r * 8);
    UW m;
    W* items = nestedwords(p, &m);
    for (UW i = 0; i < m; i++) putvalue(items[i], depth + 1);
}

// ---- reading -------------------------------------------------------------------------

struct Reader {
    bool (*next)(void* buf, UW n, void* data);
    void* data;
};

[[noreturn]] void invalid(int line) { fail(ERR_DOMAIN, 0, line); }

// A reply's elements as the workspace keeps them: floats and complex
// numbers finite, decimals numbers, those of the older encoding recoded;
// false for a value that cannot stand.  t is the type the record gave.
bool settle(W* p, uint32_t t) {
    UW n = pocketcount(p);
    if (t == ET_FLOAT || t == ET_CMPX) {
        const double* d = static_cast<const double*>(pdata(p));
        for (UW i = 0, m = n * (t == ET_CMPX ? 2 : 1); i < m; i++)
            if (!std::isfinite(d[i])) return false;
    } else if (t == ET_DECF_DPD || t == ET_DECF_BID) {
        auto* d = static_cast<BID_UINT128*>(pdata(p));
        for (UW i = 0; i < n; i++) {
            if (t == ET_DECF_DPD) d[i] = bid_dpd_to_bid128(d[i]);
            if (!bid128_isFinite(d[i])) return false;
        }
    }
    return true;
}

// What a reply held.
enum : int { RV_END, RV_VALUE, RV_ERROR };

// One record and its items into *slot: RV_END at the end of the stream
// before the record began; RV_ERROR for an error record (its number in
// *slot), which stands only for a whole value.
int readvalue(Reader* rd, W* slot, int depth) {
    W head[2];
    if (!rd->next(head, 8, rd->data)) return RV_END;
    W words = head[0];
    if (words == 0) invalid(__LINE__);   // an empty slot is no value
    if (words < 0) {
        if (depth || words < -999) invalid(__LINE__);
        *slot = -words;
        return RV_ERROR;
    }
    if (!rd->next(head + 1, 8, rd->data)) invalid(__LINE__);
    uint32_t kw = uint32_t(head[1]) & 0xFFF;
    uint32_t kind = kw & KW_KIND, r = (kw >> 4) & 15, t = kw >> 8;
    bool nested = kind == PK_NESTED;
    if ((kind != PK_SIMPLE && !nested) || (t == ET_NESTED) != nested || t >= NTYPES || t == ET_RATS)
        invalid(__LINE__);
    if (depth > MAXDEPTH) invalid(__LINE__);
    // No record of `words` words holds more than 64 elements a word.
    if (words > W(1) << 50) invalid(__LINE__);
    UW shape[15], count = 1, most = UW(words) * 64;
    if (r && !rd->next(shape, r * 8, rd->data)) invalid(__LINE__);
    for (uint32_t i = 0; i < r; i++) {
        if (shape[i] && count > most / shape[i]) invalid(__LINE__);
        count *= shape[i];
    }
    if (arraywords(t, r, count) != words) invalid(__LINE__);
    W* p = getarray(t, r, count);
    std::memcpy(pshape(p), shape, r * 8);
    *slot = A(p);
    if (!nested) {
        UW bytes = UW(words - 3 - W(r)) * 8;
        if (bytes && !rd->next(pdata(p), bytes, rd->data)) invalid(__LINE__);
        if (!settle(P(*slot), t)) invalid(__LINE__);
        // characters of the older 1-byte set are taken through ⎕AVU
        if (t == ET_CHAR8) avbytes_to_chars(slot);
        return RV_VALUE;
    }
    UW m;
    nestedwords(p, &m);
    for (UW i = 0; i < m; i++) {
        ProtectedLocal item;
        protpush(&item);
        if (readvalue(rd, &item.pocket, depth + 1) != RV_VALUE) invalid(__LINE__);
        static_cast<W*>(pdata(P(*slot)))[i] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
    }
    pocketsimplify(slot);
    return RV_VALUE;
}

// ---- the pipes -----------------------------------------------------------------------

// Replies come through the descriptor buffer; a short read is the end of the
// processor's output or a read error.
bool pipein(void* buf, UW n, void* data) { return fdbuf_read(static_cast<ChildProc*>(data)->out, buf, n) == n; }

// Requests go through the descriptor buffer too, sent whole at once: false
// on a write error (errno says which; EPIPE for a processor that has gone).
bool pipeout(ChildProc* c, const void* buf, UW n) {
    return fdbuf_write(c->in, buf, n) == (long long)n && !fdbuf_flush();
}

// Whether v is an external function owned by rec.
bool ownedby(W v, W rec) { return isextfn(v) && P(v)[XF_OWNER] == rec; }

// The entries of a localisation frame.
W* localentries(W* f) {
    uint32_t g = kindword(f) >> 28;
    return f + (g == 0 ? 5 : g == 1 ? 6 : 7);
}

// The processor of rec has gone: its connection ends, and every name bound to
// one of its functions is erased (a saved value in a localisation frame is
// released).
void aplost(W rec) {
    if (ApConn* c = connof(P(rec))) endconn(c);
    P(rec)[AP_CONN] = 0;
    // Erasing frees pockets but allocates none: the walk stays valid.
    for (W* b = heapstart; b && b < heapend && *b; b += pwords(b)) {
        if (*b > 0) continue;
        if (pkind(b) == PK_SYMBOL && symclass(b) == NC_FN && ownedby(symget(b), rec)) {
            symexpunge(b);
        } else if (pkind(b) == PK_FRAME && pclass(b) == FC_LOCALS) {
            W* e = localentries(b);
            for (W i = 0; i < b[LF_COUNT]; i++, e += LE_WORDS)
                if (ownedby(e[LE_SAVED], rec)) {
                    si_drop(&e[LE_SAVED]);
                    e[LE_SAVED] = 0;
                    e[LE_STATE] &= ~W(15);
                }
        }
    }
}

// A call in progress: what its end restores.
struct CallState {
    bool interrupts;
};

void callended(void* data) { strongintr_enabled = static_cast<CallState*>(data)->interrupts; }

void takeinterrupt() {
    if (strongintr_enabled && strongintr_pending) {
        strongintr_enabled = false;
        fail(ERR_INTERRUPT, 0, __LINE__);
    }
}

// The call of fn (held in slot f) on the argument registers.
void apcall(W* f) {
    takeinterrupt();
    W* fn = P(*f);
    W rec = fn[XF_OWNER];
    // The other kinds (foreign-library functions, OLE, GUI and .NET methods,
    // isolate calls) reach this build only in a workspace saved where they
    // exist; a foreign function whose library has gone is missing as a
    // processor's function is.
    uint32_t kind = extkind(fn);
    if (kind == EXT_FOREIGN && !isref(rec)) fail(ERR_VALUE, MSG_NOPROCESSOR, __LINE__);
    if (kind != EXT_AP) fail(ERR_NONCE, 0, __LINE__);
    ApConn* c = isref(rec) ? connof(P(rec)) : nullptr;
    if (!c) fail(ERR_VALUE, MSG_NOPROCESSOR, __LINE__);
    uint32_t syntax = extsyntax(fn);
    uint32_t id = monactive ? monstart(reg(REG_LEFT).pocket, 0, MON_APCALL, 0, reg(REG_RIGHT).pocket) : 0;
    outlen = 0;
    putw(fn[XF_NUMBER]);
    if (syntax & HF_LEFT) putvalue(reg(REG_LEFT).pocket, 0);
    if (syntax & HF_RIGHT) putvalue(reg(REG_RIGHT).pocket, 0);
    slotrelease(&reg(REG_LEFT).pocket);
    CallState st = {strongintr_enabled};
    strongintr_enabled = false;
    ErrorCleanup cleanup;
    errclean_push(&cleanup, callended, &st);
    fdbuf_stop = false;
    if (!pipeout(&c->proc, outbuf, outlen)) {
        // the processor cannot be reached again: it goes, and the call is FILE ERROR
        int e = errno;
        aplost(P(*f)[XF_OWNER]);
        errno = e;
        raise_errno();
    }
    int got = RV_VALUE;
    if (syntax & HF_RESULT) {
        Reader rd = {pipein, &c->proc};
        // A malformed reply ends the processor before the error goes on.
        ErrorCleanup bad;
        errclean_push(&bad, [](void* d) { aplost(P(*static_cast<W*>(d))[XF_OWNER]); }, f);
        W* into = &reg(REG_RESULT).pocket;
        got = readvalue(&rd, into, 0);
        errclean_pop(&bad);
        if (got == RV_ERROR) {
            uint32_t en = uint32_t(*into);
            *into = 0;
            fail(en ? en : ERR_DOMAIN, 0, __LINE__);
        }
    }
    if (!got) {
        slotrelease(&reg(REG_RESULT).pocket);
        aplost(P(*f)[XF_OWNER]);
    }
    errclean_pop(&cleanup);
    callended(&st);
    if (id) monstop(id);
    takeinterrupt();
}

// Read the function list into native memory: names (UTF-16) in a pool.
struct Announced {
    uint32_t at, len;
    int64_t syntax, number;
};
Announced* fnlist;
UW fncap;
char16_t* namepool;
UW poolcap;

// The count of functions read, or -1 for a list that ends short or is malformed.
int64_t readlist(ChildProc* c) {
    int64_t count;
    if (!pipein(&count, 8, c)) return -1;
    int width = 1;
    if (count == -1) {
        width = 2;
        if (!pipein(&count, 8, c)) return -1;
    }
    if (count < 0 || count > MAXFNS) return -1;
    growbuffer(fnlist, fncap, UW(count) + 1);
    UW used = 0;
    for (int64_t i = 0; i < count; i++) {
        int64_t len, rest[2];
        if (!pipein(&len, 8, c) || len < 0 || len > MAXNAME) return -1;
        uint8_t raw[MAXNAME * 2];
        if (!pipein(raw, UW(len * width), c) || !pipein(rest, 16, c)) return -1;
        growbuffer(namepool, poolcap, used + UW(len) + 1, 4096);
        for (int64_t k = 0; k < len; k++)
            namepool[used + UW(k)] = width == 2 ? char16_t(raw[2 * k] | raw[2 * k + 1] << 8) : char16_t(raw[k]);
        fnlist[i] = {uint32_t(used), uint32_t(len), rest[0], rest[1]};
        used += UW(len);
    }
    return count;
}

// Whether a record on the list of some memory space names connection c.
bool heldanywhere(const ApConn* c) {
    for (int sp = 0; sp < NSPACES; sp++) {
        if (!memspace[sp].start) continue;
        int was = setspace(sp);
        bool held = false;
        for (W r = stateentry(SE_APLIST); isref(r) && !held; r = P(r)[AP_NEXT]) held = connof(P(r)) == c;
        setspace(was);
        if (held) return true;
    }
    return false;
}

// A fresh workspace keeps the processors whose records a session namespace
// brought into it, or holds set aside for it; the others end.
void ap_dropunheld() {
    for (ApConn& k : conns)
        if (k.count > 0 && !heldanywhere(&k)) endconn(&k);
}

int apevent(int code) {
    if (code == EV_EXIT) ap_dropall();
    if (code == EV_FRESHWS) ap_dropunheld();
    return 0;
}

}  // namespace

bool isextfn(W v) { return isref(v) && pkind(P(v)) == PK_SUBTYPED && (kindword(P(v)) >> 28) == 1; }

bool isextniladic(W v) { return isextfn(v) && !(extsyntax(P(v)) & HF_RIGHT); }

bool ap_live(W* rec) { return (kindword(rec) >> 4 & 0xF) == 0 && connof(rec) != nullptr; }

void ap_forgetloaded() {
    for (W r = stateentry(SE_APLIST); isref(r); r = P(r)[AP_NEXT]) {
        if (pkind(P(r)) != PK_FOREIGN || pwords(P(r)) < 6) return;
        P(r)[AP_CONN] = 0;
    }
}

ApConn* ap_newconn() {
    for (ApConn& k : conns)
        if (k.count == 0) {
            k = ApConn{1, {0, 0, -1, -1}};
            return &k;
        }
    return nullptr;
}

W* ap_newrecord(ApConn* conn, const char* file, W* args) {
    ProtectedLocal info;
    protpush(&info, A(getarray(ET_NESTED, 1, 2)));
    W name = A(utf8_vector(reinterpret_cast<const uint8_t*>(file), std::strlen(file)));
    static_cast<W*>(pdata(P(info.pocket)))[0] = name;
    static_cast<W*>(pdata(P(info.pocket)))[1] = si_ref(*args);
    W* rec = getspace(6);
    pcount(rec) = 1;
    kindword(rec) = PK_FOREIGN;
    rec[AP_NEXT] = stateentry(SE_APLIST);
    rec[AP_INFO] = info.pocket;
    rec[AP_CONN] = W(reinterpret_cast<uintptr_t>(conn));
    info.pocket = 0;
    protdrop(&info);
    stateentry(SE_APLIST) = A(rec);
    return rec;
}

void ap_readfns(W* rec) {
    ApConn* c = connof(P(*rec));
    int64_t count = c ? readlist(&c->proc) : -1;
    if (count < 0) {
        if (c) endconn(c);
        P(*rec)[AP_CONN] = 0;
        fail(ERR_DOMAIN, 0, __LINE__);
    }
    ProtectedLocal k[2];   // the names, the functions
    protpushn(k, 2);
    k[1].pocket = A(getarray(ET_NESTED, 1, UW(count)));
    k[0].pocket = A(getarray(ET_NESTED, 1, UW(count)));
    for (int64_t i = 0; i < count; i++) {
        const Announced& a = fnlist[i];
        W* f = getspace(6);
        pcount(f) = 1;
        // Bits beyond the syntax word are left for fixapfns to refuse.
        uint32_t syntax = uint32_t(a.syntax) & 0xFFFF;
        if (a.syntax != W(syntax)) syntax = 0xFFFF;
        kindword(f) = PK_SUBTYPED | syntax << 4 | EXT_AP << 20 | 1u << 28;
        f[XF_SYMBOL] = 0;
        f[XF_OWNER] = si_ref(*rec);
        f[XF_NUMBER] = a.number;
        static_cast<W*>(pdata(P(k[1].pocket)))[i] = A(f);
        W* name = getarray(ET_WCHAR16, 1, a.len);
        std::memcpy(pdata(name), namepool + a.at, a.len * 2);
        static_cast<W*>(pdata(P(k[0].pocket)))[i] = A(name);
    }
    fixapfns(&k[0].pocket, &k[1].pocket);
    protdrop(&k[0]);
    protdrop(&k[1]);
}

void extcall() {
    W fn = fnreg();
    ProtectedLocal f;
    protpush(&f, si_ref(fn));
    uint32_t syntax = extsyntax(P(fn));
    si_valence(syntax);
    apcall(&f.pocket);
    protdrop(&f);
}

void extcall_niladic() {
    ProtectedLocal f;
    protpush(&f, itemreg());
    itemreg() = 0;
    ProtectedLocal args[2];
    protpushn(args, 2);
    args[0].pocket = reg(REG_LEFT).pocket;
    args[1].pocket = reg(REG_RIGHT).pocket;
    reg(REG_LEFT).pocket = reg(REG_RIGHT).pocket = 0;
    apcall(&f.pocket);
    reg(REG_LEFT).pocket = args[0].pocket;
    reg(REG_RIGHT).pocket = args[1].pocket;
    args[0].pocket = args[1].pocket = 0;
    protdrop(&args[0]);
    protdrop(&args[1]);
    protdrop(&f);
    statejump(PS_VALUE);
}

void ap_dropall() {
    for (W r = stateentry(SE_APLIST); isref(r); r = P(r)[AP_NEXT]) {
        if (ApConn* c = connof(P(r))) endconn(c);
        P(r)[AP_CONN] = 0;
    }
    for (ApConn& k : conns) endconn(&k);
}

void apfns_init() {
    event_sethandler(ES_AP, apevent);
    // an exchange cut short by an error leaves no bytes of its reply behind
    errhook_set(EH_APABORT, [](uint32_t) { return fdbuf_reset(); });
}

UW ser_writearrays(W* slot, uint8_t** out) {
    outlen = 0;
    putvalue(*slot, 0);
    *out = outbuf;
    return outlen;
}

int ser_readarrays(bool (*next)(void* buf, UW n, void* data), void* data, W* slot) {
    Reader rd = {next, data};
    int got = readvalue(&rd, slot, 0);
    if (got == RV_ERROR) {
        uint32_t en = uint32_t(*slot);
        *slot = 0;
        aplerror(en ? en : ERR_DOMAIN, 0, 0, "ap", __LINE__);
    }
    return got == RV_VALUE ? 0 : 1;
}
