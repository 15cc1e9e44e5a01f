// The session's system commands: the table of 32, the router and its helpers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string>

#include "exec/aplio.h"
#include "format/utf.h"
#include "platform/penv.h"
#include "state/event.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "sysfns/host.h"
#include "wsimage/syscmd.h"

int32_t cmdlineopen;
W (*syscmdpermitted)();

namespace {

// Commands whose handlers belong to parts of the system not yet present.
void later(int64_t) { APLERR(ERR_NONCE); }

// The candidate file names of a workspace name: the name itself when it has
// an extension of its own (or ends in a separator), else the name with each
// workspace extension.  Native text, each at most 1024 bytes.
int dropcandidates(const char32_t* name, char (*out)[1024], int cap) {
    // Room for the longest extension after the name.
    char base[1024 - 64];
    size_t n = 0;
    bool hasext = false;
    const char32_t* s = name;
    for (; *s && n + 8 < sizeof base; s++) {
        if (*s == U'/' || *s == U'\\' || *s == U':') hasext = false;
        else if (*s == U'.') hasext = true;
        n += size_t(utf8_put(uint32_t(*s), reinterpret_cast<uint8_t*>(base + n)));
    }
    base[n] = 0;
    char32_t last = s > name ? s[-1] : 0;
    if (hasext || last == U'/' || last == U'\\' || last == U':') {
        std::snprintf(out[0], 1024, "%s", base);
        return 1;
    }
    int k = 0;
    const char16_t* list = wsext_list(0);
    for (const char16_t* e = list ? list : u""; k < cap;) {
        const char16_t* end = e;
        while (*end && *end != u':') end++;
        char ext[64];
        if (native_from16(e, size_t(end - e), ext, sizeof ext) == SIZE_MAX) ext[0] = 0;
        std::snprintf(out[k++], 1024, "%s%s", base, ext);
        if (!*end) break;
        e = end + 1;
    }
    return k;
}

bool isfile(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void cmd_drop(int64_t argpos) {
    char32_t name[262];
    if (!syscmdname(argpos, name)) return;
    // The drop dialog belongs to the session window.
    if (!name[0]) APLERR(ERR_NONCE);
    char cand[16][1024];
    int n = dropcandidates(name, cand, 16);
    int found = 0, which = -1;
    for (int i = 0; i < n; i++)
        if (isfile(cand[i])) found++, which = i;
    if (found == 1 && unlink(cand[which]) == 0) {
        std::time_t now = std::time(nullptr);
        char buf[64];
        hostprintc(ctime_r(&now, buf));
        return;
    }
    if (found > 1) {
        hostprintc("Multiple possibilities:\n");
        for (int i = 0; i < n; i++) {
            if (!isfile(cand[i])) continue;
            const char* base = std::strrchr(cand[i], '/');
            base = base ? base + 1 : cand[i];
            bool plain = !std::strchr(base, '.') && std::strcmp(base, "CLEAR WS") && std::strcmp(base, "CONTINUE");
            char line[1100];
            std::snprintf(line, sizeof line, "  %.1023s%s\n", cand[i], plain ? "." : "");
            hostprintc(line);
        }
        return;
    }
    hostprintc("ws not found\n");
}

// ---- )NS and )CS --------------------------------------------------------------------------------

// The namespace current before the command, held while the command runs.
ProtectedLocal nscsorigin;
// The full name kept by the last )CS, for ")CS -".
char16_t lastcs[1024] = u"#";

// An error inside the command: the namespace before it is current again.
void nscserror(uint32_t code) {
    nssetcur(P(nscsorigin.pocket));
    // Records a failed step left above it go with it.
    prot_cutback(&nscsorigin);
    if (code == ERR_DOMAIN) hostprintc("unacceptable char");
    error_callback = nullptr;
    abort_toplevel(-1);
}

// The full name of namespace ns ("#", "#.a.b", "⎕SE.x") into out (cap units).
void nspathname(W* ns, char16_t* out, size_t cap) {
    const char16_t* names[NSMAXDEPTH + 1];
    size_t lens[NSMAXDEPTH + 1];
    int n = 0;
    for (W* p = ns; p && n <= NSMAXDEPTH; p = nsparent(p)) {
        W name = p[NS_NAME];
        names[n] = isref(name) ? symname(P(name)) : u"#";
        lens[n] = isref(name) ? symnamelen(P(name)) : 1;
        n++;
    }
    size_t k = 0;
    for (int i = n - 1; i >= 0; i--) {
        for (size_t j = 0; j < lens[i] && k + 1 < cap; j++) out[k++] = names[i][j];
        if (i && k + 1 < cap) out[k++] = u'.';
    }
    out[k] = 0;
}

// Walk the dotted path from the current namespace; with create, names that
// are undefined or variables get new namespaces.  False after writing why not.
bool nswalk(char16_t* path, bool create) {
    char16_t* part = path;
    for (;;) {
        char16_t* end = part;
        while (*end && *end != u'.') end++;
        char16_t saved = *end;
        *end = 0;
        UW len = UW(end - part);
        W* cur = curns();
        if (len == 1 && part[0] == u'#') {
            nssetcur(rootns());
        } else if (len == 2 && part[0] == u'#' && part[1] == u'#') {
            if (cur != rootns() && !(cur[NS_FLAGS] & NSF_CLASSSCRIPT)) nssetcur(nsparent(cur));
        } else {
            W* node = len ? find_symbol_in(P(cur[NS_TREE]), part, len, ET_WCHAR16, 1) : nullptr;
            uint32_t cls = node ? symclass(node) : NC_UNDEF;
            W v = node ? symget(node) : 0;
            W* ns = isref(v) ? nsderef(P(v)) : nullptr;
            if ((cls == NC_NS || cls == NC_OBJNS) && ns && isnamespace(ns)) {
                nssetcur(ns);
            } else if (create && len && (cls == NC_UNDEF || cls == NC_VAR)) {
                if (!node) node = sym_enter(1, part, nullptr, 0, 0, 0, nullptr);
                // Both held where the collector sees and moves them.
                ProtectedLocal keep[2];
                protpush(&keep[0], si_ref(A(node)));
                protpush(&keep[1], A(nsnew()));
                nsbindname(P(keep[1].pocket), P(keep[0].pocket), 1);
                nssetcur(P(keep[1].pocket));
                protdrop(&keep[1]);
                protdrop(&keep[0]);
            } else {
                hostprintc(create ? "Name already exists" : "Namespace does not exist");
                return false;
            }
        }
        *end = saved;
        if (!saved) return true;
        part = end + 1;
    }
}

void nscs(int64_t argpos, bool isns) {
    LineImage& li = lineimage;
    int64_t end = li.len, start = argpos;
    while (end > start && li.text[end - 1] == U' ') end--;
    while (start < end && li.text[start] == U' ') start++;
    protpush(&nscsorigin, si_ref(A(curns())));
    error_callback = nscserror;
    char16_t arg[LINEIMAGE + 1];
    int64_t n = 0;
    for (int64_t i = start; i < end; i++) {
        if (li.text[i] > 0xFFFF || li.text[i] == ENDMARK) APLERR(ERR_DOMAIN);
        arg[n++] = char16_t(li.text[i]);
    }
    arg[n] = 0;
    if (!isns && n == 1 && arg[0] == u'-') {
        std::char_traits<char16_t>::copy(arg, lastcs, std::char_traits<char16_t>::length(lastcs) + 1);
        n = W(std::char_traits<char16_t>::length(arg));
    }
    bool ok = true;
    if (n) ok = nswalk(arg, isns);
    else if (!isns) nssetcur(rootns());
    char16_t result[1024];
    nspathname(curns(), result, 1024);
    W* origin = P(nscsorigin.pocket);
    if (!ok || isns) nssetcur(origin);
    if (ok && !isns) nspathname(origin, lastcs, 1024);
    protdrop(&nscsorigin);
    error_callback = nullptr;
    if (!ok) abort_toplevel(-1);
    hostprint(result, HP_TEXT16);
    hostprintc("\n");
}

void cmd_ns(int64_t argpos) { nscs(argpos, true); }
void cmd_cs(int64_t argpos) { nscs(argpos, false); }

}  // namespace

const SysCommand syscmdtable[NSYSCMDS] = {
    {u"CLEAR", nullptr},   {u"CMD", later},     {u"CONTINUE", nullptr}, {u"COPY", nullptr},
    {u"CS", cmd_cs},        {u"DROP", cmd_drop},    {u"ED", later},         {u"ERASE", nullptr},
    {u"EVENTS", nullptr},  {u"FNS", nullptr},   {u"LIB", later},        {u"LOAD", nullptr},
    {u"METHODS", nullptr}, {u"NS", cmd_ns},      {u"OBS", nullptr},      {u"OBJECTS", nullptr},
    {u"OFF", nullptr},     {u"OPS", nullptr},   {u"PCOPY", nullptr},    {u"PROPS", nullptr},
    {u"RESET", nullptr},   {u"SAVE", nullptr},  {u"SH", later},         {u"SI", nullptr},
    {u"SINL", nullptr},    {u"HOLDS", nullptr}, {u"TID", nullptr},      {u"VARS", nullptr},
    {u"WSID", nullptr},    {u"XLOAD", nullptr}, {u"CLASSES", nullptr},  {u"SIC", nullptr},
};

int syscmdindex(const char16_t* name) {
    for (int i = 0; i < NSYSCMDS; i++) {
        const char16_t* a = syscmdtable[i].name;
        const char16_t* b = name;
        while (*a && *b && std::towlower(wint_t(*a)) == std::towlower(wint_t(*b))) a++, b++;
        if (!*a && !*b) return i;
    }
    return -1;
}

bool syscmdallowed(int number) {
    W list = syscmdpermitted ? syscmdpermitted() : 0;
    if (!isref(list)) return false;
    W* v = P(list);
    UW n = pocketcount(v);
    for (UW i = 0; i < n; i++) {
        W item;
        acc_item(&item, v, i);
        bool hit = false;
        if (isref(item)) {
            W* p = P(item);
            if (pkind(p) == PK_SIMPLE && ptype(p) >= ET_INT8 && ptype(p) <= ET_INT32) {
                int64_t x = ptype(p) == ET_INT8 ? *static_cast<int8_t*>(pdata(p))
                            : ptype(p) == ET_INT16 ? *static_cast<int16_t*>(pdata(p))
                                                   : *static_cast<int32_t*>(pdata(p));
                hit = x == number;
            }
            _relpref(&item);
        }
        if (hit) return false;
    }
    return true;
}

int syscmdroute() {
    int prev = setspace(MAINSPACE);
    LineImage& li = lineimage;
    int64_t p = 0;
    while (p < li.len && li.text[p] == U' ') p++;
    p++;   // the ")"
    int64_t word = p;
    while (p < li.len && li.text[p] != U' ') {
        if (li.text[p] >= U'a' && li.text[p] <= U'z') li.text[p] -= 32;
        p++;
    }
    int64_t wlen = p - word;
    cmdlineopen = 0;
    int number = -1;
    for (int i = NSYSCMDS - 1; i >= 0 && wlen > 0; i--) {
        const char16_t* n = syscmdtable[i].name;
        int64_t k = 0;
        while (k < wlen && n[k] && char32_t(n[k]) == li.text[word + k]) k++;
        if (k == wlen && !n[k]) {
            number = i;
            break;
        }
    }
    if (number < 0 || syscmdallowed(number)) {
        hostprintc("Incorrect command\n");
    } else {
        // A lamp outside double quotes ends the line.
        bool quoted = false;
        for (int64_t i = p; i < li.len; i++) {
            if (li.text[i] == U'"') quoted = !quoted;
            else if (li.text[i] == U'\u235D' && !quoted) {
                li.len = i;
                break;
            }
        }
        if (syscmdtable[number].handler) {
            syscmdtable[number].handler(p);
        } else {
            syscomrun(uint32_t(p), uint32_t(number));
            abort_toplevel(-1);
        }
    }
    if (cmdlineopen && charoutput) charoutput(13);
    lineimage_reset();
    setspace(prev);
    return 1;
}

int syscmdrun(const char16_t* command, const char32_t* arg) {
    if (arg && !*arg) return 1;
    lineimage_reset();
    LineImage& li = lineimage;
    int64_t n = 0;
    auto put = [&](char32_t c) {
        if (n >= LINEIMAGE) return false;
        li.text[n++] = c;
        return true;
    };
    bool fits = true;
    for (int i = 0; i < 6 && fits; i++) fits = put(U' ');
    for (const char16_t* s = command; *s && fits; s++) fits = put(*s);
    if (fits) fits = put(U' ');
    if (arg)
        for (const char32_t* s = arg; *s && fits; s++) fits = put(*s);
    if (!fits) {
        lineimage_reset();
        return 2;
    }
    li.len = n;
    // An error inside the command ends it without a message.
    JmpBuf saved;
    __builtin_memcpy(saved, toplevel_jmp, sizeof saved);
    ErrorCallback savedcb = error_callback;
    bool savedquiet = quieterror;
    ProtectedLocal mark;
    protpush(&mark);
    if (fast_setjmp(toplevel_jmp) == 0) {
        quieterror = true;
        syscmdroute();
    }
    prot_cutback(&mark);
    __builtin_memcpy(toplevel_jmp, saved, sizeof saved);
    error_callback = savedcb;
    quieterror = savedquiet;
    lineimage_reset();
    return 0;
}

char32_t* syscmdname(int64_t argpos, char32_t* buf) {
    LineImage& li = lineimage;
    int64_t end = li.len;
    while (end > argpos && li.text[end - 1] == U' ') end--;
    int64_t start = argpos;
    while (start < end && li.text[start] == U' ') start++;
    int64_t n = 0;
    bool bad = false, blank = false;
    for (int64_t i = start; i < end; i++) {
        char32_t c = li.text[i];
        if (c == ENDMARK || n >= 260) bad = true;
        if (c == U' ') blank = true;
        if (n < 260) buf[n++] = c;
    }
    buf[n] = 0;
    if (!bad && n && buf[0] == U'"') {
        // Unquote in place: a doubled quote stands for one.
        int64_t k = 0, i = 1;
        bool closed = false;
        for (; i < n; i++) {
            if (buf[i] == U'"') {
                if (i + 1 < n && buf[i + 1] == U'"') {
                    buf[k++] = U'"';
                    i++;
                    continue;
                }
                closed = i == n - 1;
                break;
            }
            buf[k++] = buf[i];
        }
        buf[k] = 0;
        bad = !closed;
    } else if (blank) {
        bad = true;
    }
    if (bad) {
        hostprintc("unacceptable char\n");
        return nullptr;
    }
    return buf;
}

W* syscmdlist() {
    ProtectedLocal list;
    protpush(&list, A(getarray(ET_NESTED, 1, NSYSCMDS)));
    for (int i = 0; i < NSYSCMDS; i++) {
        const char16_t* n = syscmdtable[i].name;
        UW len = std::char_traits<char16_t>::length(n);
        W* s = getarray(ET_WCHAR16, 1, len + 1);
        char16_t* d = static_cast<char16_t*>(pdata(s));
        d[0] = u')';
        for (UW k = 0; k < len; k++) d[k + 1] = n[k];
        static_cast<W*>(pdata(P(list.pocket)))[i] = A(s);
    }
    W* r = P(list.pocket);
    list.pocket = 0;
    protdrop(&list);
    return r;
}
