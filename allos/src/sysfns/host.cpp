// Display of results, the ⎕ and ⍞ channels and plain texts on the session.
#include "sysfns/host.h"

#include <cstdlib>
#include <cstring>

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/ctrl.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "format/display.h"
#include "format/dispforms.h"
#include "format/fmt.h"
#include "format/fmtfast.h"
#include "format/json.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/console.h"
#include "session/overstrike.h"
#include "session/session.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

int32_t displaying;

namespace {

void sessput(char32_t c, uint32_t) {
    if (outputallowed()) putc_image(c);
}

void qqreset() { lineimage_clear(); }

void flushout(int) { transflush(); }

}  // namespace

void dispsync() {
    dispsettings.pp = sysvarint(SV_QPP, 10);
    dispsettings.pw = sysvarint(SV_QPW, 76);
}

void qioinit() {
    disphooks.sessput = sessput;
    disphooks.qqput = sessput;
    disphooks.qqreset = qqreset;
    disphooks.flush = flushout;
    disphooks.fnsource = reprvr;
    dispfnlines = sub_nr;
    disphooks.overstrike = overstrikepair;
    static const HandlerRow rows[] = {{48, formatplain, fmtwidth}, {122, quadfmt, quadfmt}, {223, quadjson, quadjson}};
    sethandlers(rows);
}

bool outputallowed() { return !nosessionmode() || (optionword & OW_QUIETRES); }

void hostdisplay(int) {
    if (!(optionword & OW_QUIETRES) && nosessionmode()) return;
    displaying = 1;
    transopen(outstream, nullptr);
    conbufclear();
    dispsync();
    disparray(DM_SESSION);
    displaying = 0;
}

int64_t quadvarset(int index, int, int64_t word) {
    W& rs = reg(REG_RIGHT).pocket;
    // A second reference to the value being assigned lives in a protected
    // local while output runs, so that an error releases it.
    ProtectedLocal keepval;
    protpush(&keepval, isref(rs) ? si_ref(rs) : 0);
    if (index == SV_QUAD) {
        if (isref(rs)) hostdisplay(67);
    } else if (index == SV_QUOTEQUAD) {
        if (isref(rs)) {
            dispsync();
            disparray(DM_QUOTE);
        }
    } else {
        quadvarassign(index);
    }
    slotrelease(&rs);
    rs = keepval.pocket;
    keepval.pocket = 0;
    protdrop(&keepval);
    return word;
}

void quotequadread() {
    if (!(optionword & OW_CONSOLE) && nosessionmode()) APLERR(ERR_DOMAIN);
    event_signal(EV_LEAVE);
    si_pushctx(3);
    int r;
    do r = aplio_readline(0);
    while (r == RD_EOF && isinteractive(0));
    if (r == RD_EOF) {
        // Input that has ended cannot give another line.
        inputeof();
        APLERR(ERR_NONCE);
    }
    if (r == RD_INTERRUPT) APLERR(ERR_NONCE);
    transflush();
    // The line arrives in the right register: it moves to the result before
    // the caller's registers come back.
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = 0;
    si_popctx();
}

size_t overstrike(const char32_t* s, char32_t* out, size_t cap) {
    // n columns made; the write position stands b behind the end.
    size_t n = 0, b = 0;
    for (; *s; s++) {
        char32_t c = *s;
        if (c == 8) {
            if (b < n) b++;
            continue;
        }
        if (c == 9) {
            size_t t = (n - b + 8) / 8 * 8;
            if (t > n) {
                for (size_t i = n; i < t; i++)
                    if (i < cap) out[i] = U' ';
                n = t;
                b = 0;
            } else {
                b = n - t;
            }
            continue;
        }
        if (c == 10 || c == 13) c = 13;
        else if (c < 32) c = ENDMARK;
        if (b) {
            size_t at = n - b;
            if (at < cap) {
                char32_t o = overstrike2(out[at], c);
                out[at] = o ? o : c;
            }
            b--;
        } else {
            if (n < cap) out[n] = c;
            n++;
        }
    }
    return n;
}

void* hostprint(const void* text, int kind) {
    // The text as 4-byte characters.
    size_t len = 0;
    char32_t* wide;
    if (kind == HP_TEXT16) {
        auto s = static_cast<const char16_t*>(text);
        while (s[len]) len++;
        wide = static_cast<char32_t*>(std::malloc((len + 1) * sizeof(char32_t)));
        if (!wide) return nullptr;
        size_t k = 0;
        for (size_t i = 0; i < len; i++) {
            char32_t c = s[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            wide[k++] = c;
        }
        wide[k] = 0;
    } else if (kind == HP_TEXT32) {
        auto s = static_cast<const char32_t*>(text);
        while (s[len]) len++;
        wide = static_cast<char32_t*>(std::malloc((len + 1) * sizeof(char32_t)));
        if (!wide) return nullptr;
        std::memcpy(wide, s, (len + 1) * sizeof(char32_t));
    } else {
        // 8-bit text is UTF-8.
        auto s = static_cast<const unsigned char*>(text);
        len = std::strlen(reinterpret_cast<const char*>(s));
        wide = static_cast<char32_t*>(std::malloc((len + 1) * sizeof(char32_t)));
        if (!wide) return nullptr;
        size_t k = 0;
        for (size_t i = 0; i < len;) {
            unsigned char b = s[i];
            int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            char32_t c = need == 1 ? b : b & (0x3F >> (need - 1));
            int j = 1;
            for (; j < need && i + j < len && (s[i + j] & 0xC0) == 0x80; j++) c = c << 6 | (s[i + j] & 0x3F);
            wide[k++] = j == need ? c : 0xFFFD;
            i += size_t(j);
        }
        wide[k] = 0;
    }
    size_t cap = 256;
    auto out = static_cast<char32_t*>(std::malloc(cap * sizeof(char32_t)));
    if (!out) {
        std::free(wide);
        return nullptr;
    }
    size_t n = overstrike(wide, out, cap);
    if (n > cap) {
        std::free(out);
        out = static_cast<char32_t*>(std::malloc(n * sizeof(char32_t)));
        if (!out) {
            std::free(wide);
            return nullptr;
        }
        overstrike(wide, out, n);
    }
    if (outputallowed())
        for (size_t i = 0; i < n; i++)
            if (charoutput) charoutput(out[i]);
    std::free(out);
    std::free(wide);
    return nullptr;
}

void* hostprintc(const char* text) { return hostprint(text, HP_TEXT8); }

int32_t tokenizeline(int (*more)()) {
    slotrelease(&reg(REG_LINE).pocket);
    namescache_clear();
    // One root word: a register slot's release would clear the words after it.
    if (isref(symvecslot())) _relpref(&symvecslot());
    symvecslot() = A(symvec_new());
    uint64_t state = 0;
    static uint32_t dfnflags[256];
    std::memset(dfnflags, 0, sizeof dfnflags);
    int32_t r = scan(&state, dfnflags);
    // A dfn left open goes on in the lines that follow, joined into one.
    while (r == 0 && more && lineheader(P(reg(REG_LINE).pocket))->depth != 0) {
        std::memcpy(&state, reinterpret_cast<uint8_t*>(lineheader(P(reg(REG_LINE).pocket))) + 8, sizeof state);
        ProtectedLocal first;
        protpush(&first, reg(REG_LINE).pocket);
        reg(REG_LINE) = RegisterSlot{};
        if (!more()) {
            W* line = P(first.pocket);
            reg(REG_LINE) = RegisterSlot{first.pocket, A(line) + FIRSTTOKENOFF + W(linetokencount(line)) - 1, 0};
            first.pocket = 0;
            protdrop(&first);
            break;
        }
        r = scan(&state, dfnflags);
        if (r == 0) scan_join(&first.pocket);
        protdrop(&first);
    }
    if (r == 0) cs_resolveline(P(reg(REG_LINE).pocket));
    namescache_clear();
    slotrelease(&reg(REG_RIGHT).pocket);
    return r;
}

// A display result is an ordinary array: it may be narrowed like any other.
static void releasekeep() {
    W r = reg(REG_RESULT).pocket;
    if (isref(r)) kindword(P(r)) &= ~KW_KEEPTYPE;
}

void formatplain() {
    W& rs = reg(REG_RIGHT).pocket;
    if (!isref(rs)) APLERR(ERR_VALUE);
    W* v = P(rs);
    if (pkind(v) == PK_SIMPLE && (typeinfo[ptype(v)].flags & TF_CHAR)) {
        // Characters are their own format.
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = rs;
        reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        return;
    }
    if (pkind(v) == PK_SIMPLE && ptype(v) == ET_BOOL) return dispbool();
    UW n = pocketcount(v);
    if (pkind(v) == PK_SIMPLE && ptype(v) == ET_INT8 && prank(v) && n > 400) return dispsmallint(n);
    if (pkind(v) == PK_SIMPLE && ptype(v) == ET_FLOAT && prank(v) == 1 && n) {
        dispsync();
        return dispfloats();
    }
    dispsync();
    disparray(DM_FORMAT);
    releasekeep();
}


void quadfmt() {
    if (isref(reg(REG_LEFT).pocket)) return fmt_dyadic();
    dispsync();
    disparray(DM_MATRIX);
    releasekeep();
}

void exitsignal() { aplerror(ERR_OFF, 0, 0, __FILE_NAME__, __LINE__); }
