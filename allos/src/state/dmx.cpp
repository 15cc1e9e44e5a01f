// The diagnostic record (⎕DMX): filled on every error, shown as ⎕DMX, printed
// after the session's error report, and built from ⎕SIGNAL's specifications.
#include "state/dmx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exec/aplio.h"
#include "format/display.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/dmxrestore.h"
#include "state/guard.h"
#include "state/qem.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/sysprops.h"

DmxIndexEntry DmxIndex[DMXMESSAGES + 1];
int dmxoutputmode = -1;
W* (*dmbuild)(W* loc, uint32_t en);

namespace {

// The help site, and the version numbers its addresses carry.
constexpr const char16_t* HELPBASE = u"https://quorel.dev/help";
constexpr int VERSIONMAJOR = 17, VERSIONMINOR = 1;
// The vendor text is constant 12 of the constant pool.
constexpr int POOL_VENDOR = 12;

constexpr const char16_t* FORMATFAILED = u"An error occurred retrieving the error message.";

// ---- record words ------------------------------------------------------------------------

inline uint32_t word32(W* r, int i) { return static_cast<uint32_t>(r[i]); }
inline void setword32(W* r, int i, uint32_t v) { r[i] = static_cast<W>(v); }

// Word i of the running thread's record holds v (one more reference); the old
// content is released.
void setref(int i, W v) {
    W* r = dmx_current();
    W old = r[i];
    r[i] = si_ref(v);
    if (isref(old)) _relpref(&old);
}

char16_t* msgtext(W* r) { return static_cast<char16_t*>(pdata(P(r[DX_MSG]))); }
UW msgcap(W* r) { return pocketcount(P(r[DX_MSG])); }
char* srctext(W* r) { return static_cast<char*>(pdata(P(r[DX_SRC]))); }

size_t len16(const char16_t* s) { return pockwcslen(s); }

// Give the running thread record r (its reference moves to the thread).
void install(W* r) {
    ProtectedLocal keep;
    protpush(&keep, A(r));
    W* t = runningthread();
    if (isref(t[TR_DMX])) _relpref(&t[TR_DMX]);
    t = runningthread();
    t[TR_DMX] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

W vendor() {
    W pool = rootarea[RW_POOL];
    if (!isref(pool) || int((kindword(P(pool)) >> 4) & 0xFFF) <= POOL_VENDOR) return 0;
    W node = P(pool)[3 + POOL_VENDOR];
    return isref(node) ? P(node)[5] : 0;
}

// Make the message buffer hold at least need + 1 characters: double it until
// it does.  False when the workspace could not give the room.
bool msgroom(size_t need) {
    UW cap = msgcap(dmx_current());
    if (need < cap) return true;
    while (cap <= need + 1) cap *= 2;
    return guarded([cap] {
        W* m = getarray(ET_WCHAR16, 1, cap);
        kindword(m) |= KW_KEEPTYPE;
        std::memset(pdata(m), 0, cap * sizeof(char16_t));
        W* r = dmx_current();
        if (isref(r[DX_MSG])) _relpref(&r[DX_MSG]);
        r = dmx_current();
        r[DX_MSG] = A(m);
    });
}

// Everything after the message's terminator becomes 0.
void msgtail() {
    W* r = dmx_current();
    char16_t* b = msgtext(r);
    UW cap = msgcap(r);
    size_t n = len16(b);
    if (n < cap) std::memset(b + n, 0, (cap - n) * sizeof(char16_t));
}

// The fixed text that stands in for a message that could not be made, cut
// to the buffer as it is.
void msgfailed() {
    W* r = dmx_current();
    char16_t* b = msgtext(r);
    size_t n = len16(FORMATFAILED), cap = msgcap(r) - 1;
    if (n > cap) n = cap;
    std::memcpy(b, FORMATFAILED, n * sizeof(char16_t));
    b[n] = 0;
}

bool issimplechar(W v) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_CHAR);
}
bool issimplenum(W v) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_NUMERIC);
}

// A narrowed character vector of a native UTF-16 text.
W text16(const char16_t* s) {
    W* v = mkwstr(s);
    if (pocketcount(v)) squeeze_array(v);   // never the shared empty vector
    return A(v);
}

W emptytext() { return si_ref(rootarea[RW_EMPTYSTR]); }

// Native formatting into a UTF-16 buffer of cap + 1 units.
size_t fmt16(char16_t* buf, size_t cap, const char16_t* f, ...) {
    va_list a;
    va_start(a, f);
    size_t n = dmx_fmt(buf, cap, f, a);
    va_end(a);
    return n;
}

// The system's text for an OS code of a kind, into buf (cap units, NUL-ended).
void ostext(uint32_t kind, uint32_t code, char16_t* buf, size_t cap) {
    char own[1024];
    const char* s = kind == PENV_ERRKIND && penv_errtext(code, own, sizeof own) ? own : std::strerror(int(code));
    if (native_to16(s, std::strlen(s), buf, cap) == SIZE_MAX) buf[0] = 0;
}

}  // namespace

// ---- the catalogue's index and the formatter -------------------------------------------------

void dmx_buildindex() {
    DmxIndex[0] = {0, 0, 0};
    int n = 1;
    for (uint32_t c = 1; c < DMXCATEGORIES; c++) {
        const char16_t* const* list = DmxCatalogue[c].list;
        for (uint32_t k = 0; list && list[k] && n <= DMXMESSAGES; k++, n++) {
            uint32_t flags = 0;
            for (const char16_t* f = list[k]; *f; f++) {
                if (*f != u'%') continue;
                if (f[1] != u'%') flags = 1;
                else f++;
            }
            DmxIndex[n] = {k + 1, c, flags};
        }
    }
}

namespace {
const DmxIndexEntry& indexof(int32_t n) {
    if (DmxIndex[1].category == 0) dmx_buildindex();
    return DmxIndex[n >= 0 && n <= DMXMESSAGES ? n : 0];
}
}  // namespace

int dmx_hasargs(int32_t n) { return int(indexof(n).flags & 1); }

const char16_t* dmx_formatof(int32_t n) {
    if (n == 0) return u"%ls";
    const DmxIndexEntry& e = indexof(n);
    if (e.category == 0) return nullptr;
    return DmxCatalogue[e.category].list[e.enx - 1];
}

size_t dmx_fmt(char16_t* buf, size_t cap, const char16_t* fmt, va_list args) {
    size_t n = 0;
    auto put = [&](char16_t c) { buf[n < cap ? n : cap] = c, n++; };
    auto number = [&](uint64_t v, bool negative) {
        char16_t digits[24];
        int k = 0;
        do digits[k++] = char16_t(u'0' + v % 10), v /= 10;
        while (v);
        if (negative) put(u'-');
        while (k) put(digits[--k]);
    };
    va_list a;
    va_copy(a, args);
    for (const char16_t* f = fmt; *f; f++) {
        if (*f != u'%') {
            put(*f);
            continue;
        }
        if (!f[1]) {   // a % at the end
            put(u'%');
            break;
        }
        bool l = f[1] == u'l';
        char16_t c = f[l ? 2 : 1];
        if (!c) {   // "%l" at the end
            put(u'%');
            put(u'l');
            break;
        }
        f += l ? 2 : 1;
        switch (c) {
        case u'%':
            if (l) break;
            put(u'%');
            continue;
        case u'Q':
            if (l) break;
            put(u'\u2395');
            continue;
        case u'd':
        case u'i': {
            int64_t v = l ? va_arg(a, int64_t) : va_arg(a, int);
            number(v < 0 ? 0 - uint64_t(v) : uint64_t(v), v < 0);
            continue;
        }
        case u'u':
            number(l ? va_arg(a, uint64_t) : va_arg(a, unsigned), false);
            continue;
        case u's':
            if (!l) break;
            if (const char16_t* s = va_arg(a, const char16_t*))
                for (; *s; s++) put(*s);
            continue;
        default:
            break;
        }
        put(u'%');
        if (l) put(u'l');
        put(c);
    }
    va_end(a);
    buf[n < cap ? n : cap] = 0;
    return n;
}

// ---- the record -----------------------------------------------------------------------------

W* dmx_current() {
    W* t = runningthread();
    if (!t) return nullptr;
    W r = t[TR_DMX];
    return isref(r) && ptag(P(r)) == TAG_DMXREC ? P(r) : nullptr;
}

W* dmx_new() {
    // Three pockets tied together: nothing may move in between.
    wsreserve(DMXWORDS + arraywords(ET_WCHAR16, 1, DMXMSGCHARS) + arraywords(ET_WCHAR8, 1, DMXSRCCHARS) + 4);
    W* r = si_newframe(MK_DMX, DMXWORDS - 5, DMXREFS);
    W* m = getarray(ET_WCHAR16, 1, DMXMSGCHARS);
    kindword(m) |= KW_KEEPTYPE;
    std::memset(pdata(m), 0, DMXMSGCHARS * sizeof(char16_t));
    W* s = getarray(ET_WCHAR8, 1, DMXSRCCHARS);
    std::memset(pdata(s), 0, DMXSRCCHARS);
    r[DX_MSG] = A(m);
    r[DX_SRC] = A(s);
    wsreserveend();
    return r;
}

W* dmx_newsafe() {
    W* r = nullptr;
    guarded([&r] { r = dmx_new(); });
    return r;
}

W* dmx_reset(int64_t en) {
    W* t = runningthread();
    if (!t) return nullptr;
    if (isref(t[TR_DMX])) _relpref(&t[TR_DMX]);
    if (en == -1) return nullptr;
    W* r = dmx_new();
    setword32(r, DX_EN, static_cast<uint32_t>(en));
    install(r);
    return dmx_current();
}

void dmxfill(uint32_t en, int32_t msg, uint64_t os, const char* src, int line, W object, va_list args) {
    if (!runningthread()) return;
    W* r = dmx_current();
    if (!r || r[DMX_SHARECOUNT] != 0) {
        // A record that saved localisations share stays as it is.
        ProtectedLocal keep;
        protpush(&keep, si_ref(object));
        W* t = runningthread();
        if (isref(t[TR_DMX])) _relpref(&t[TR_DMX]);
        if (W* fresh = dmx_newsafe()) install(fresh);
        object = keep.pocket;
        protdrop(&keep);
        r = dmx_current();
        if (!r) return;
    }
    if (en == 90 && msg == 0) msg = 126;   // ".NET interface" 2: see ⎕EXCEPTION
    const DmxIndexEntry& x = indexof(msg);
    setword32(r, DX_EN, en);
    setword32(r, DX_ENX, x.enx);
    setword32(r, DX_CAT, x.category);
    setword32(r, DX_LINE, static_cast<uint32_t>(line));
    setword32(r, DX_OSCODE, static_cast<uint32_t>(os >> 32));
    setword32(r, DX_OSKIND, static_cast<uint32_t>(os));

    setref(DX_LOC, stateentry(SE_ERRLOC));
    setref(DX_NS, 0);
    setref(DX_EM, 0);
    setref(DX_VENDOR, vendor());

    r = dmx_current();
    char* s = srctext(r);
    size_t n = 0;
    for (; src && src[n] && n < DMXSRCCHARS - 1; n++) s[n] = src[n];
    s[n] = 0;
    // An earlier message leaves nothing behind in the buffer.
    msgtext(r)[0] = 0;
    msgtail();

    if (!isref(object)) {
        if (msg != 0) dmx_format(msg, args);
        return;
    }
    W* ns = nsderef(P(object));
    if (ns && isnamespace(ns)) {
        setref(DX_NS, object);
        if (W m = dmx_nsprop(ns, 1)) dmx_formattext(P(m));
    } else if (issimplechar(object)) {
        setref(DX_EM, object);
    }
}

void dmxfill_v(uint32_t en, int32_t msg, uint64_t os, const char* src, int line, W object, ...) {
    va_list a;
    va_start(a, object);
    dmxfill(en, msg, os, src, line, object, a);
    va_end(a);
}

void dmx_fillerror() {
    W loc = stateentry(SE_ERRLOC);
    W object = isref(loc) ? P(loc)[3] : 0;
    uint32_t en = static_cast<uint32_t>(rootarea[RW_EN]);
    if (!errargs) {
        dmxfill_v(en, lasterr.msgno, lasterr.os, lasterr.src, lasterr.line, object);
        return;
    }
    va_list a;
    va_copy(a, *errargs);
    dmxfill(en, lasterr.msgno, lasterr.os, lasterr.src, lasterr.line, object, a);
    va_end(a);
}

void dmx_format(int32_t n, va_list args) {
    W* r = dmx_current();
    if (!r) return;
    msgtext(r)[0] = 0;
    const char16_t* f = dmx_formatof(n);
    if (!f) return;
    size_t need = dmx_fmt(msgtext(r), msgcap(r) - 1, f, args);
    if (need >= msgcap(r)) {
        if (msgroom(need)) {
            r = dmx_current();
            dmx_fmt(msgtext(r), msgcap(r) - 1, f, args);
        } else {
            msgfailed();
        }
    }
    msgtail();
}

void dmx_format_v(int32_t n, ...) {
    va_list a;
    va_start(a, n);
    dmx_format(n, a);
    va_end(a);
}

void dmx_formattext(W* array) {
    if (!dmx_current()) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(array)));
    AccCursor c;
    acc_openas(&c, &keep.pocket, ET_WCHAR32);
    UW cols = c.rank ? c.shape[c.rank - 1] : 1;
    UW rows = c.rank ? shapecount(UW(c.rank) - 1, c.shape) : 1;
    // Units needed: characters beyond U+FFFF take two; CR LF between rows.
    size_t need = rows && cols ? 2 * (rows - 1) : 0;
    char16_t units[2];
    for (UW i = 0; i < c.count; i++) {
        acc_step(&c);
        need += UW(utf16_show(c.value.u32, units));
    }
    if (!msgroom(need)) {
        msgfailed();
    } else {
        acc_as(&c, &keep.pocket, ET_WCHAR32, 0);
        char16_t* b = msgtext(dmx_current());
        size_t n = 0;
        for (UW i = 0; i < c.count; i++) {
            if (i && i % cols == 0) b[n++] = 13, b[n++] = 10;
            acc_step(&c);
            n += UW(utf16_show(c.value.u32, b + n));
        }
        b[n] = 0;
    }
    msgtail();
    protdrop(&keep);
}

// ---- the properties ---------------------------------------------------------------------------

namespace {

// The record held while a getter allocates.
struct Held {
    ProtectedLocal keep;
    explicit Held(W* r) { protpush(&keep, si_ref(A(r))); }
    W* get() const { return P(keep.pocket); }
    void drop() { protdrop(&keep); }
};

}  // namespace

W dmxget_message(W* r) {
    size_t n = len16(msgtext(r));
    if (n == 0) return emptytext();
    Held h(r);
    W* v = getarray(ET_WCHAR16, 1, n);
    std::memcpy(pdata(v), msgtext(h.get()), n * sizeof(char16_t));
    h.drop();
    squeeze_array(v);
    return A(v);
}

W dmxget_en(W* r) { return A(mkint(static_cast<int32_t>(word32(r, DX_EN)))); }
W dmxget_enx(W* r) { return A(mkint(static_cast<int32_t>(word32(r, DX_ENX)))); }

W dmxget_location(W* r) {
    // The source object's name without its directory part.
    char name[DMXSRCCHARS];
    const char* s = srctext(r);
    const char* base = s;
    for (const char* p = s; *p && p < s + DMXSRCCHARS - 1; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    size_t n = 0;
    while (base + n < s + DMXSRCCHARS - 1 && base[n]) name[n] = base[n], n++;
    int32_t line = static_cast<int32_t>(word32(r, DX_LINE));
    return itemvector(2, [&](UW i) { return i == 0 ? A(mkstr8(name, n)) : A(mkint(line)); });
}

W dmxget_helpurl(W* r) {
    uint32_t enx = word32(r, DX_ENX), cat = word32(r, DX_CAT);
    if (enx == 0) return emptytext();
    constexpr size_t CAP = 256;
    char16_t b[CAP + 1];
    size_t n = fmt16(b, CAP, u"%ls/dmx/%i.%i/", HELPBASE, VERSIONMAJOR, VERSIONMINOR);
    static const char16_t hex[] = u"0123456789abcdef";
    for (const char16_t* c = cat < DMXCATEGORIES ? DmxCatalogue[cat].name : u""; *c && CAP - n > 3; c++) {
        char16_t ch = *c;
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) {
            b[n++] = ch;
        } else if (ch != u' ') {
            b[n++] = u'%';
            b[n++] = hex[(ch >> 4) & 15];
            b[n++] = hex[ch & 15];
        }
    }
    if (n < CAP) fmt16(b + n, CAP - n, u"/%d", int(enx));
    else b[CAP] = 0;
    return text16(b);
}

W dmxget_oserror(W* r) {
    uint32_t kind = word32(r, DX_OSKIND), code = word32(r, DX_OSCODE);
    char16_t text[512] = {};
    if (code) ostext(kind, code, text, 512);
    return itemvector(3, [&](UW i) {
        return i == 0 ? A(mkuint(kind)) : i == 1 ? A(mkuint(code)) : text16(text);
    });
}

W dmxget_dm(W* r) {
    W loc = r[DX_LOC];
    uint32_t en = word32(r, DX_EN);
    W dm = 0;
    if (dmbuild && isref(loc)) {
        ProtectedLocal keep;
        protpush(&keep, si_ref(loc));
        guarded([&] {
            W* v = dmbuild(P(keep.pocket), en);
            dm = v ? A(v) : 0;
        });
        protdrop(&keep);
    }
    return dm ? dm : si_ref(rootarea[RW_ZILDE]);
}

W dmxget_category(W* r) {
    uint32_t cat = word32(r, DX_CAT);
    return cat < DMXCATEGORIES ? text16(DmxCatalogue[cat].name) : emptytext();
}

W dmxget_vendor(W* r) { return isref(r[DX_VENDOR]) ? si_ref(r[DX_VENDOR]) : emptytext(); }

W dmxget_em(W* r) {
    if (isref(r[DX_EM])) return si_ref(r[DX_EM]);
    uint32_t en = word32(r, DX_EN);
    return en ? text16(errtext(en)) : emptytext();
}

int dmx_emtext(char32_t* buf, int cap) {
    W* r = dmx_current();
    if (!r || !issimplechar(r[DX_EM])) return -1;
    return int(arrtostr32(P(r[DX_EM]), buf, UW(cap - 1)));
}

// ---- ⎕DMX -------------------------------------------------------------------------------------

namespace {

// The getters by property id.
W (*const getters[NDMXFIELDS])(W*) = {nullptr,        dmxget_message, dmxget_en,       dmxget_enx,
                                      dmxget_location, dmxget_helpurl, dmxget_oserror, dmxget_dm,
                                      dmxget_category, dmxget_vendor,  dmxget_em};

// A new child of the current namespace, flagged a diagnostic namespace, made
// current under a saved space context; held in rec.
void diagnosticns(ProtectedLocal* rec) {
    nspush();
    protpush(rec, A(nsnew()));   // the caller's count of the new namespace
    P(rec->pocket)[NS_FLAGS] |= NSF_DMX;
    nssetcur(P(rec->pocket));
}

}  // namespace

W* dmx_makens() {
    nspush();
    nssetcur(rootns());
    ProtectedLocal ns;
    diagnosticns(&ns);
    for (int id : dmxfieldorder) dmxprop_define(id, dmx_current());
    nspop();
    nspop();
    W result = ns.pocket;
    ns.pocket = 0;
    protdrop(&ns);
    return P(result);
}

W dmx_value() {
    if (!dmx_current()) {
        W* r = runningthread() ? dmx_newsafe() : nullptr;
        if (!r) aplerror(ERR_WSFULL, 0, 0, "dmx", 191);
        install(r);
        dmxfill_v(ERR_DOMAIN, 26, 0, "dmx", 192, 0);
    }
    if (!isref(dmx_current()[DX_NS])) {
        W* ns = dmx_makens();
        dmx_current()[DX_NS] = A(ns);
    }
    return si_ref(dmx_current()[DX_NS]);
}

namespace {

// The value (borrowed) of the variable that names property id in namespace
// ns, or 0.
W nsmember(W* ns, int id) {
    if (!isref(ns[NS_TREE])) return 0;
    const char16_t* name = dmxfields[id].name;
    W* node = find_symbol_in(P(ns[NS_TREE]), name, len16(name), ET_WCHAR16, 1);
    return node && symclass(node) == NC_VAR ? symget(node) : 0;
}

}  // namespace

W dmx_nsprop(W* ns, int id) {
    if (id > 10) aplerror(ERR_DOMAIN, 0, 0, "sysprops", 108);
    if (id < 1) return 0;
    W v = nsmember(ns, id);
    return issimplechar(v) ? v : 0;
}

int dmx_displayform(W* slot) {
    W* ns = isref(*slot) && !isarray(P(*slot)) ? nsderef(P(*slot)) : nullptr;
    if (!ns || pkind(ns) != PK_FRAME || ptag(ns) != TAG_NAMESPACE || !(ns[NS_FLAGS] & NSF_DMX)) return 0;
    W en = nsmember(ns, 2);
    if (!issimplenum(en) || pock_scalarint(P(en), 0) == 0) {
        slotrelease(slot);
        *slot = A(getmatrix(ET_WCHAR32, 0, 0));
        return 1;
    }
    // Rows {name, value} for EM, Message and, with an operating-system code,
    // OSError, shown as ⍕ shows the matrix.
    W os = nsmember(ns, 6);
    bool withos = isref(os) && pkind(P(os)) == PK_NESTED && pocketcount(P(os)) == 3 &&
                  issimplenum(static_cast<W*>(pdata(P(os)))[1]) &&
                  pock_scalarint(P(static_cast<W*>(pdata(P(os)))[1]), 0) != 0;
    static const int rowids[] = {10, 1, 6};
    UW rows = withos ? 3 : 2;
    ProtectedLocal m, keep;
    protpush(&keep, si_ref(A(ns)));
    protpush(&m, A(getmatrix(ET_NESTED, rows, 2)));
    std::fill_n(static_cast<W*>(pdata(P(m.pocket))), 2 * rows, W(0));
    si_pushregs(1, 3);
    for (UW i = 0; i < rows; i++) {
        W name = text16(dmxfields[rowids[i]].name);
        static_cast<W*>(pdata(P(m.pocket)))[2 * i] = name;
        W v = nsmember(P(keep.pocket), rowids[i]);
        if (!isref(v) || !issimplechar(v)) {
            reg(REG_RIGHT).pocket = si_ref(isref(v) ? v : rootarea[RW_EMPTYSTR]);
            disparray(DM_FORMAT);
            v = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = RegisterSlot{};
            slotrelease(&reg(REG_RIGHT).pocket);
        } else {
            v = si_ref(v);
        }
        static_cast<W*>(pdata(P(m.pocket)))[2 * i + 1] = v;
    }
    reg(REG_RIGHT).pocket = m.pocket;
    m.pocket = 0;
    disparray(DM_FORMAT);
    m.pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    si_popregs(1, 3);
    slotrelease(slot);
    *slot = m.pocket;
    m.pocket = 0;
    protdrop(&m);
    protdrop(&keep);
    return 1;
}

// ---- printing after an error report ------------------------------------------------------------

namespace {

void sessout(const char16_t* s) {
    if (!charoutput) return;
    for (; *s; s++) {
        char32_t c = *s;
        if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            s++;
        }
        charoutput(c);
    }
}

// This build has no Status window: its lines go to standard error.
void statusout(const char16_t* text, const char16_t* suffix) {
    char line[2048];
    size_t n = native_from16(text, len16(text), line, sizeof line);
    if (n == SIZE_MAX) return;
    size_t m = native_from16(suffix, len16(suffix), line + n, sizeof line - n);
    if (m == SIZE_MAX) m = 0;
    std::fprintf(stderr, "%.*s\n", int(n + m), line);
    std::fflush(stderr);
}

}  // namespace

int dmx_print() {
    W* r = dmx_current();
    if (!r) return 0;
    if (dmxoutputmode < 0) dmxoutputmode = int(setting_int(u"DMXOUTPUTONERROR", 2));
    int enx = int(word32(r, DX_ENX));
    const char16_t* text = msgtext(r);
    if (dmxoutputmode == 0 || !*text) return enx;
    char16_t suffix[560] = {};
    if (uint32_t code = word32(r, DX_OSCODE)) {
        char16_t os[512];
        ostext(word32(r, DX_OSKIND), code, os, 511);
        fmt16(suffix, 559, u" (\"%ls\")", os);
    }
    if (dmxoutputmode & 2) {
        sessout(u": ");
        sessout(text);
        sessout(suffix);
    }
    if (dmxoutputmode & 1) statusout(text, suffix);
    return enx;
}

// ---- ⎕SIGNAL specifications ------------------------------------------------------------------

namespace {

[[noreturn]] void badvalue(uint32_t en) { aplerror(en, 12, 0, "dmx", 860); }

// A simple character scalar or vector.
void checktext(W v) {
    if (!issimplechar(v)) badvalue(ERR_DOMAIN);
    if (prank(P(v)) > 1) badvalue(ERR_RANK);
}
void checknumscalar(W v) {
    if (!issimplenum(v)) badvalue(ERR_DOMAIN);
    if (prank(P(v)) != 0) badvalue(ERR_RANK);
}
// The message is kept as UTF-16: a character with no UTF-16 form is refused.
void checkmessage(W v) {
    checktext(v);
    if (ptype(P(v)) != ET_WCHAR32) return;
    const uint32_t* s = static_cast<const uint32_t*>(pdata(P(v)));
    char16_t units[2];
    for (UW i = 0, n = pocketcount(P(v)); i < n; i++)
        if (!utf16_put(s[i], units)) badvalue(ERR_DOMAIN);
}

}  // namespace

DmxSignal signalnumber(W* slot) {
    AccCursor c;
    acc_open(&c, slot, 0);
    DmxSignal n{0, true};
    if (c.rank > 1) aplerror(ERR_RANK, 9, 0, "dmx", 830);
    if (c.count != 0) {
        acc_as(&c, slot, ET_INT16, 0);
        if (c.count > 1) acc_step(&c);
        n = {c.value.i16, false};
    }
    slot[1] = slot[2] = 0;
    return n;
}

DmxSignal dmx_signalspec(W* slot) {
    W* spec = P(*slot);
    if (pkind(spec) != PK_NESTED || prank(spec) != 2) aplerror(ERR_RANK, 13, 0, "dmx", 820);
    if (pshape(spec)[1] != 2) aplerror(ERR_LENGTH, 13, 0, "dmx", 821);
    UW rows = pshape(spec)[0];
    ProtectedLocal ns;
    diagnosticns(&ns);
    ProtectedLocal item;
    protpush(&item);
    DmxSignal result{0, false};
    bool given[NDMXFIELDS] = {};
    for (UW i = 0; i < rows; i++) {
        acc_item(&item.pocket, P(*slot), 2 * i);
        int id = dmxprop_lookup(item.pocket);
        if (id <= 0) aplerror(ERR_DOMAIN, 10, 0, "dmx", 843);
        if (id == 4 || id == 7) aplerror(ERR_DOMAIN, 10, 0, "dmx", 840);   // InternalLocation, DM
        slotrelease(&item.pocket);
        acc_item(&item.pocket, P(*slot), 2 * i + 1);
        W v = item.pocket;
        switch (id) {
        case 1:
            checkmessage(v);
            break;
        case 2:
            result = signalnumber(&item.pocket);
            if (result.empty) {
                protdrop(&item);
                protdrop(&ns);
                nspop();
                return result;
            }
            break;
        case 3:
            checknumscalar(v);
            break;
        case 6: {
            if (!isref(v) || pkind(P(v)) != PK_NESTED) badvalue(ERR_DOMAIN);
            if (prank(P(v)) != 1) badvalue(ERR_RANK);
            if (pocketcount(P(v)) != 3) badvalue(ERR_LENGTH);
            W* parts = static_cast<W*>(pdata(P(v)));
            checknumscalar(parts[0]);
            checknumscalar(parts[1]);
            checktext(parts[2]);
            break;
        }
        default:
            checktext(v);
            break;
        }
        dmxprop_defineval(id, &item.pocket);
        given[id] = true;
        slotrelease(&item.pocket);
    }
    // The properties not given take their defaults; EM the text of EN.
    for (int id : dmxfieldorder) {
        if (given[id]) continue;
        item.pocket = id == 10 && result.en ? text16(errtext(uint32_t(result.en))) : dmxfields[id].deflt();
        dmxprop_defineval(id, &item.pocket);
        slotrelease(&item.pocket);
    }
    protdrop(&item);
    slotrelease(slot);
    *slot = ns.pocket;
    ns.pocket = 0;
    protdrop(&ns);
    nspop();
    return result;
}

// ---- the catalogue as an array, load fix-up, start-up ----------------------------------------------

W* dmx_catalogue() {
    return P(itemvector(DMXMESSAGES + 1, [](UW i) {
        const DmxIndexEntry e = indexof(int32_t(i));
        const char16_t* f = i ? dmx_formatof(int32_t(i)) : u"";
        return itemvector(4, [&](UW k) {
            switch (k) {
            case 0: return A(mkint(int32_t(e.category)));
            case 1: return text16(DmxCatalogue[e.category].name);
            case 2: return A(mkint(int32_t(e.enx)));
            default: return text16(f);
            }
        });
    }));
}

void dmx_upgrade(W* thread) {
    ProtectedLocal t;
    protpush(&t, si_ref(A(thread)));
    W v = thread[TR_DMX];
    if (!isref(v) || pkind(P(v)) != PK_FRAME || pwords(P(v)) < DMXWORDS || P(v)[4] != DMXREFS) {
        W* r = dmx_new();
        W* th = P(t.pocket);
        W old = th[TR_DMX];
        th[TR_DMX] = A(r);
        if (isref(old)) _relpref(&old);
    } else if (W b = P(v)[DX_MSG]; isref(b) && (ptype(P(b)) != ET_WCHAR16 || !(kindword(P(b)) & KW_KEEPTYPE))) {
        ProtectedLocal m;
        protpush(&m, si_ref(P(v)[DX_MSG]));
        retype(&m.pocket, ET_WCHAR16);
        kindword(P(m.pocket)) |= KW_KEEPTYPE;
        W* r = P(P(t.pocket)[TR_DMX]);
        W old = r[DX_MSG];
        r[DX_MSG] = si_ref(m.pocket);
        if (isref(old)) _relpref(&old);
        protdrop(&m);
    }
    protdrop(&t);
}

namespace {

// A buffer that errors write in place: its record's own, of the type and at
// least the length they write.
bool buffer_sound(W b, uint32_t type, UW least) {
    if (!isref(b)) return false;
    W* p = P(b);
    return pkind(p) == PK_SIMPLE && ptype(p) == type && prank(p) == 1 && pocketcount(p) >= least && pcount(p) == 1;
}

bool textorempty(W v) { return !isref(v) || issimplechar(v); }

}  // namespace

bool dmx_recordsound(W v) {
    if (!isref(v)) return true;
    W* r = P(v);
    if (pkind(r) != PK_FRAME || ptag(r) != TAG_DMXREC || pwords(r) != DMXWORDS || r[4] != DMXREFS) return false;
    // The message is read up to its 0 unit, and kept 2-byte wide however it
    // could be narrowed.
    if (!buffer_sound(r[DX_MSG], ET_WCHAR16, 1) || !(kindword(P(r[DX_MSG])) & KW_KEEPTYPE) ||
        !buffer_sound(r[DX_SRC], ET_WCHAR8, DMXSRCCHARS))
        return false;
    const char16_t* m = msgtext(r);
    if (std::find(m, m + msgcap(r), u'\0') == m + msgcap(r)) return false;
    // EM and the vendor text are given out as they stand; ⎕DMX is the namespace.
    if (!textorempty(r[DX_EM]) || !textorempty(r[DX_VENDOR])) return false;
    if (isref(r[DX_NS])) {
        W* ns = nsderef(P(r[DX_NS]));
        if (!ns || !isnamespace(ns)) return false;
    }
    // The error location record has a call frame's layout, naming its function.
    if (W loc = r[DX_LOC]; isref(loc)) {
        W* f = P(loc);
        if (pkind(f) != PK_FRAME || pclass(f) != FC_FUNCTION || pwords(f) <= FF_NAMES ||
            (isref(f[FF_FN]) && pkind(P(f[FF_FN])) != PK_SYMBOL))
            return false;
    }
    // Each localisation sharing the record holds a reference to it.
    return r[DMX_SHARECOUNT] >= 0 && UW(r[DMX_SHARECOUNT]) <= pcount(r);
}

bool dmx_loadsound() {
    if (W* l = threadlist())
        for (W i = 0; i < l[4]; i++)
            if (!dmx_recordsound(P(l[5 + i])[TR_DMX])) return false;
    return si_savedsound(QV_DMX, dmx_recordsound);
}

namespace {
int fillhook(uint32_t) {
    dmx_fillerror();
    return 0;
}
}  // namespace

void dmx_init() {
    dmx_buildindex();
    for (int id = 1; id < NDMXFIELDS; id++) dmxfields[id].value = getters[id];
    disphooks.displayform = dmx_displayform;
    errhook_set(EH_DMXFILL, fillhook);
}

JmpBuf* guardpoint;
ProtectedLocal* guardmark;
uint32_t guarderror;
int32_t guardmsgno;

void guardcatch(uint32_t en) {
    guarderror = en;
    guardmsgno = lasterr.msgno;
    prot_cutback(guardmark);
    fast_longjmp(*guardpoint, 1);
}
