// The workspace-command table, its dispatch step, command output, the option
// parser of commands, the reference-path report, and )OFF and ⎕OFF.
#include "wsimage/syscmd.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "appshell/w3task.h"
#include "classes/oo_ctors.h"
#include "exec/aplio.h"
#include "exec/startup.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/numscan.h"
#include "session/console.h"
#include "state/aplerror.h"
#include "state/hold.h"
#include "state/space.h"
#include "state/symtab.h"
#include "state/threadfns.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

int32_t cmdoutopen;
int32_t storedexit;
bool embedded;

namespace {

// The session-side rows run their own handlers; here they do nothing.
void noop(char32_t*) {}

// Commands whose handlers come with the workspace images and the rest of
// the system.
void notyet(char32_t*) { APLERR(ERR_NONCE); }

}  // namespace

void cmd_off(char32_t* arg) { sys_off(arg, 0); }

SysComFn syscomtable[32] = {
    cmd_clear, // CLEAR
    noop,     // CMD
    cmd_continue, // CONTINUE
    cmd_copy, // COPY
    noop,     // CS
    noop,     // DROP
    noop,     // ED
    cmd_erase, // ERASE
    notyet,   // EVENTS
    cmd_fns,  // FNS
    noop,     // LIB
    cmd_load, // LOAD
    notyet,   // METHODS
    noop,     // NS
    cmd_obs,  // OBS
    cmd_obs,  // OBJECTS
    cmd_off,  // OFF
    cmd_ops,  // OPS
    cmd_pcopy, // PCOPY
    notyet,   // PROPS
    cmd_reset, // RESET
    cmd_save, // SAVE
    noop,     // SH
    cmd_si,   // SI
    cmd_sinl, // SINL
    hold_cmd, // HOLDS
    tid_cmd,  // TID
    cmd_vars, // VARS
    cmd_wsid, // WSID
    cmd_xload, // XLOAD
    cmd_classes, // CLASSES
    cmd_reset, // SIC
};

void syscomrun(uint32_t argpos, uint32_t index) {
    cmdoutopen = 0;
    // The handlers read their argument as 0-ended text; the image is reset after.
    lineimage.text[lineimage.len] = 0;
    syscomtable[index](lineimage.text + argpos);
    cmdout_close();
    lineimage_clear();
}

// ---- command output ----------------------------------------------------------------------------

namespace {

constexpr UW UNLIMITED = ~UW(0);
UW outcol;                // column of the next character
UW outroom = UNLIMITED;   // characters that still fit on the line

void gateout(char32_t c) {
    if (outputallowed() && charoutput) charoutput(c ? c : 55);
}

void blanks(UW n) {
    for (UW i = 0; i < n; i++) gateout(U' ');
    if (n) cmdoutopen = 1;
}

// A line end inside the output of a command.
void endline() {
    cmdout_newline();
    cmdoutopen = 0;
}

// Move to the next tab stop, or end a line that has no room for it.
void tabstop() {
    UW n = 8 - outcol % 8;
    if (outroom < n) {
        if (outroom) endline();
        outroom = 0;
        return;
    }
    blanks(n);
    outcol += n;
    if (outroom != UNLIMITED) outroom -= n;
}

}  // namespace

void cmdout_chars(const void* text, int wclass, UW count) {
    switch (wclass) {
    case 0:
    case CO_TEXT8:
        for (UW i = 0; i < count; i++) gateout(static_cast<const uint8_t*>(text)[i]);
        break;
    case CO_TEXT16: {
        auto s = static_cast<const char16_t*>(text);
        for (UW i = 0; i < count; i++) {
            char32_t c = s[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            gateout(c);
        }
        break;
    }
    case CO_TEXT32:
        for (UW i = 0; i < count; i++) gateout(static_cast<const char32_t*>(text)[i]);
        break;
    default: break;
    }
}

void cmdout_newline() { gateout(13); }

void cmdout_close() {
    if (cmdoutopen) cmdout_newline();
}

W cmdout(const void* text, int wclass, UW count, int flags) {
    UW width = UW(sysvarint(SV_QPW, 76));
    if (flags & CO_NEWLINE) {
        if (cmdoutopen) endline();
        outcol = 0;
        outroom = (flags & CO_UNLIMITED) ? UNLIMITED : width;
    }
    if (flags & CO_TABBEFORE) tabstop();
    if (text) {
        if (outroom < count) {
            endline();
            outcol = 0;
            outroom = width;
            if (flags & CO_INDENT) {
                blanks(8);
                outcol = 8;
                outroom -= 8;
            }
        }
        UW n = count < outroom ? count : outroom;
        cmdout_chars(text, wclass, n);
        if (n) cmdoutopen = 1;
        outcol += n;
        if (outroom != UNLIMITED) outroom -= n;
    }
    if (flags & CO_PADAFTER) tabstop();
    return W(outcol);
}

const char16_t* nsshortname(W* ns, UW* len) {
    W name = ns[NS_NAME];
    if (!isref(name)) {
        *len = 1;
        return u"#";
    }
    *len = symnamelen(P(name));
    return symname(P(name));
}

// ---- options of commands ----------------------------------------------------------------------------

namespace {

bool endsvalue(char32_t c) { return c == 0 || c == U' '; }

// The end of the word at p: the next blank or NUL outside double quotes.
char32_t* wordend(char32_t* p) {
    bool quoted = false;
    for (; *p && (quoted || *p != U' '); p++)
        if (*p == U'"') quoted = !quoted;
    return p;
}

void optmessage(const char* what, const SysComOption* d) {
    hostprintc(what);
    hostprintc(d->name);
    hostprintc("\n");
}

// The length of d's name when the text at name spells it (a-z and A-Z alike)
// and a NUL, blank or "=" follows; else 0.
UW optmatch(const char32_t* name, const SysComOption* d) {
    UW k = 0;
    for (; d->name[k]; k++) {
        char32_t a = name[k], b = char32_t(uint8_t(d->name[k]));
        if (a >= U'a' && a <= U'z') a -= 32;
        if (b >= U'a' && b <= U'z') b -= 32;
        if (a != b) return 0;
    }
    return (endsvalue(name[k]) || name[k] == U'=') ? k : 0;
}

// The value of an integer option: false when it is not a whole number of 32
// bits followed by a NUL or blank.
bool optint(char32_t* text, int32_t* value, char32_t** stop) {
    int64_t n = 0, used = 0;
    while (text[n]) n++;
    ScannedNumber num;
    numscan(&num, &numopts_real, text, n, &used, FR_BINARY);
    bool ok = used > 0 && errno == 0 && num.type == ET_FLOAT && endsvalue(text[used]) && dblint32(num.f, value);
    if (!ok) return false;
    *stop = text + used;
    return true;
}

}  // namespace

char32_t* syscom_strdup(const char32_t* first, const char32_t* end) {
    if (first < end && *first == U'"') first++;
    UW n = first < end ? UW(end - first) : 0;
    auto s = static_cast<char32_t*>(std::malloc((n + 1) * sizeof(char32_t)));
    if (!s) return nullptr;
    std::memcpy(s, first, n * sizeof(char32_t));
    s[n] = 0;
    return s;
}

char32_t* syscom_optstring(const char32_t* text, int64_t* used) {
    const char32_t* p = text;
    for (;; p++) {
        char32_t c = *p;
        if (c == 0 || c == U' ') break;
        if (c == U'-') return nullptr;
        if (c == U'"') {
            const char32_t* close = p + 1;
            while (*close && *close != U'"') close++;
            if (!*close) return nullptr;   // left inside an open quote
            *used = close + 1 - text;
            return syscom_strdup(text, close);
        }
    }
    *used = p - text;
    return syscom_strdup(text, p);
}

char32_t* syscom_options(char32_t* text, ...) {
    bool failed = false;
    char32_t* p = text;
    while (*p) {
        if (*p == U' ') {
            p++;
            continue;
        }
        if (*p != U'-') {
            p = wordend(p);
            continue;
        }
        char32_t* name = p + 1;
        SysComOption* d = nullptr;
        UW len = 0;
        va_list ap;
        va_start(ap, text);
        while (SysComOption* o = va_arg(ap, SysComOption*))
            if ((len = optmatch(name, o))) {
                d = o;
                break;
            }
        va_end(ap);
        if (!d) {
            hostprintc("invalid option: -");
            for (char32_t* q = name; !endsvalue(*q); q++) {
                char32_t one[2] = {*q, 0};
                hostprint(one, HP_TEXT32);
            }
            hostprintc("\n");
            return nullptr;
        }
        if (d->given) {
            optmessage("option has already been specified: ", d);
            failed = true;
        }
        d->given = 1;
        char32_t* after = name + len;
        char32_t* stop = after;
        bool hasvalue = *after == U'=';
        if (d->kind == SCO_FLAG) {
            d->value = 1;
            if (hasvalue) {
                optmessage("option does not take a parameter: ", d);
                failed = true;
                stop = wordend(after);
            }
        } else if (!hasvalue) {
            optmessage("option requires a parameter: ", d);
            failed = true;
        } else if (d->kind == SCO_INT) {
            if (!optint(after + 1, &d->value, &stop)) {
                optmessage("invalid value for option: ", d);
                failed = true;
                stop = wordend(after);
            }
        } else {
            int64_t used = 0;
            char32_t* s = syscom_optstring(after + 1, &used);
            if (!s || !endsvalue(after[1 + used])) {
                std::free(s);
                optmessage("invalid value for option: ", d);
                failed = true;
                stop = wordend(after);
            } else {
                std::free(d->str);
                d->str = s;
                stop = after + 1 + used;
            }
        }
        for (char32_t* q = p; q < stop; q++) *q = U' ';
        p = stop;
    }
    if (failed) return nullptr;
    while (*text == U' ') text++;
    return text;
}

int syscom_intparam(const char32_t* first, const char32_t* end, int32_t* value) {
    while (end > first && end[-1] == U' ') end--;
    while (first < end && *first == U' ') first++;
    if (first == end) return 2;
    int64_t v = 0, sign = 1;
    bool digits = false, ended = false;
    for (const char32_t* p = first; p < end; p++) {
        char32_t c = *p;
        if (c == U' ' && digits) {
            ended = true;
            continue;
        }
        if (c == U'\u00AF') {
            sign = -1;
            continue;
        }
        if (c == U'\u235D') break;
        // A number beyond 32 bits is refused rather than wrapped.
        if (c < U'0' || c > U'9' || ended || (v = v * 10 + (c - U'0')) > 2147483648LL ||
            sign * v > 2147483647LL) {
            hostprintc("invalid parameter\n");
            return 0;
        }
        digits = true;
        *value = int32_t(sign * v);
    }
    return digits ? 1 : 2;
}

// ---- the checking services of the option parser -------------------------------------------------------

namespace {

void quiet(char32_t) {}

char32_t* textof(ProtectedLocal* slot) { return static_cast<char32_t*>(pdata(P(slot->pocket))); }

// The right argument as a 0-ended 4-byte text in slot, with room for as many
// characters again after it; its length.  DOMAIN ERROR when it is not a
// simple character array.
UW argtext(ProtectedLocal* slot) {
    W rs = reg(REG_RIGHT).pocket;
    W* a = isref(rs) ? P(rs) : nullptr;
    uint32_t t = a && pkind(a) == PK_SIMPLE ? ptype(a) : ~0u;
    if (t != ET_CHAR8 && t != ET_WCHAR8 && t != ET_WCHAR16 && t != ET_WCHAR32) APLERR(ERR_DOMAIN);
    UW n = pocketcount(a);
    protpush(slot, A(getarray(ET_WCHAR32, 1, 2 * n + 2)));
    arrtostr32(P(reg(REG_RIGHT).pocket), textof(slot), n);
    return n;
}

// A narrowed character vector of the n 4-byte characters from position at
// of the text in slot.
W* charvec(ProtectedLocal* slot, UW at, UW n) {
    W* v = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(v), textof(slot) + at, n * sizeof(char32_t));
    squeeze_array(v);
    return v;
}

void setresult(ProtectedLocal* r) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = r->pocket;
    r->pocket = 0;
    protdrop(r);
}

}  // namespace

void ibeam2329() {
    ProtectedLocal text, result;
    UW n = argtext(&text);
    SysComOption null{"null", SCO_FLAG, 0, 0, nullptr}, num{"int", SCO_INT, 0, 0, nullptr},
        str{"str", SCO_STRING, 0, 0, nullptr};
    CharOutputFn out = charoutput;
    charoutput = quiet;
    bool ok = syscom_options(textof(&text), &null, &num, &str, nullptr) != nullptr;
    charoutput = out;
    // The string value, a piece of the text, moves behind it before anything
    // allocates, so that an error leaves nothing native behind.
    UW sn = 0;
    char32_t* value = textof(&text) + n + 1;
    for (; str.str && str.str[sn]; sn++) value[sn] = str.str[sn];
    std::free(str.str);
    protpush(&result, A(getarray(ET_NESTED, 1, 5)));
    auto item = [&](int i, W* v) { static_cast<W*>(pdata(P(result.pocket)))[i] = A(v); };
    item(0, mkint(ok));
    item(1, charvec(&text, 0, n));
    item(2, mkint(null.value));
    item(3, mkint(num.value));
    item(4, charvec(&text, n + 1, sn));
    setresult(&result);
    protdrop(&text);
}

void ibeam2330() {
    ProtectedLocal text, result;
    UW n = argtext(&text);
    const char32_t* s = textof(&text);
    UW first = 0;
    while (first < n && s[first] != U' ') first++;
    int32_t value = 0;
    CharOutputFn out = charoutput;
    charoutput = quiet;
    int code = syscom_intparam(s + first, s + n, &value);
    charoutput = out;
    protpush(&result, A(getarray(ET_INT32, 1, 2)));
    int32_t* d = static_cast<int32_t*>(pdata(P(result.pocket)));
    d[0] = code;
    d[1] = value;
    squeeze_array(P(result.pocket));
    setresult(&result);
    protdrop(&text);
}

// ---- the reference that refuses a command -------------------------------------------------------------

namespace {

void writename(W* node) { cmdout_chars(symname(node), CO_TEXT16, symnamelen(node)); }

// The own reference of the namespace a name's value refers to, or 0.
W nsselfof(W* node) {
    W v = symget(node);
    W* ns = isref(v) ? nsderef(P(v)) : nullptr;
    return ns && isnamespace(ns) ? ns[NS_SELF] : 0;
}

}  // namespace

void refpathprint(const RefPath* rec) {
    W* ns = nsderef(P(rec->space));
    UW len;
    const char16_t* name = nsshortname(ns, &len);
    cmdout_chars(name, CO_TEXT16, len);
    // Each entry lies directly in the namespace named before it, or deeper.
    W home = ns[NS_SELF];
    uint32_t n = rec->count < REFPATHMAX ? rec->count : REFPATHMAX;
    for (uint32_t k = n; k >= 1; k--) {
        W* node = P(rec->entries[k - 1]);
        W owner = (kindword(node) & SYMK_OWNED) ? node[SYM_OWNER] : 0;
        hostprintc(isref(owner) && owner == home ? "." : "...");
        writename(node);
        home = nsselfof(node);
    }
    hostprintc("\n");
}

// ---- leaving -------------------------------------------------------------------------------------------

void sys_off(char32_t* line, int noarg) {
    if (embedded && !(optionword & OW_OFFEMBEDDED)) return;
    if (!line && !noarg) {
        W& rs = reg(REG_RIGHT).pocket;
        if (isref(rs)) {
            if (!isarray(P(rs))) APLERR(ERR_DOMAIN);
            if (pocketcount(P(rs)) != 1) APLERR(ERR_LENGTH);
            acc_openas(&acc_right, &rs, ET_INT32);
            int32_t v = acc_right.value.i32;
            if (v < 0 || v > 255) APLERR(ERR_DOMAIN);
            storedexit = v;
            slotrelease(&rs);
        }
        if (storedexit < 0 || storedexit > 255) storedexit = 127;
    }
    oodtorall(false, DTA_OFF);   // every instance still alive, before the session ends
    clearhooks();
    transflush();
    aplexitcode = storedexit;
    aplerror(ERR_OFF, 0, 0, __FILE_NAME__, __LINE__);
}
