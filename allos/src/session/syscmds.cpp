// The session's system commands: the table of 32, the router and its helpers.
#include "platform/pposix.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string>

#include "exec/aplio.h"
#include "exec/scan.h"
#include "files/pff.h"
#include "format/utf.h"
#include "platform/penv.h"
#include "state/event.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "platform/pfile.h"
#include "session/console.h"
#include "session/editbyname.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "state/dmx.h"
#include "state/settings.h"
#include "sysfns/host.h"
#include "sysfns/quadsh.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

W (*syscmdpermitted)();
bool syscmdnative;

namespace {

// ---- )DROP -----------------------------------------------------------------------------------------

// What the visits of the candidate files do.
enum DropMode : int { DROP_COUNT = 1, DROP_DELETE = 2, DROP_LIST = 3 };
struct DropVisit {
    int mode;
    int count;
    bool toolong;   // a candidate's file name does not fit: nothing may be deleted
};

// The name is taken as it stands when it has an extension of its own (a "."
// after its last separator) or ends in a separator.
bool ownname(const char16_t* name) {
    bool dot = false, sep = false;
    for (; *name; name++) {
        sep = *name == u'/' || *name == u'\\' || *name == u':';
        if (sep) dot = false;
        else if (*name == u'.') dot = true;
    }
    return dot || sep;
}

// A regular file whose whole header reads and starts as a workspace image's.
bool iswsfile(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t head[WSHEADERBYTES] = {};
    bool ws = read(fd, head, sizeof head) == ssize_t(sizeof head) && head[0] == WSMARK && head[1] == IK_WS;
    close(fd);
    return ws;
}

// One candidate: the name with ext appended when it has no extension of its own.
int dropeach(const char16_t* name, const char16_t* ext, void* data) {
    auto v = static_cast<DropVisit*>(data);
    char path[PATH_MAX];
    size_t n = native_from16(name, std::char_traits<char16_t>::length(name), path, sizeof path);
    if (n != SIZE_MAX && !ownname(name) && ext) {
        size_t k = native_from16(ext, std::char_traits<char16_t>::length(ext), path + n, sizeof path - n);
        n = k == SIZE_MAX ? SIZE_MAX : n + k;
    }
    if (n == SIZE_MAX) {
        v->toolong = true;
        return 1;
    }
    if (!iswsfile(path)) return 1;
    if (v->mode == DROP_COUNT) {
        v->count++;
    } else if (v->mode == DROP_DELETE) {
        if (unlink(path) != 0) v->count = 0;
    } else {
        const char* base = std::strrchr(path, '/');
        base = base ? base + 1 : path;
        bool plain = !std::strchr(base, '.') && std::strcmp(base, "CLEAR WS") && std::strcmp(base, "CONTINUE");
        hostprintc("  ");
        hostprintc(path);
        hostprintc(plain ? ".\n" : "\n");
    }
    return 1;
}

void cmd_drop(int64_t argpos) {
    char32_t name[262];
    if (!syscmdname(argpos, name)) return;
    // The drop dialog belongs to the session window.
    if (!name[0]) APLERR(ERR_NONCE);
    char16_t name16[2 * 261];
    UW k = towide(name16, 2 * 261 - 1, name, std::char_traits<char32_t>::length(name), ET_WCHAR32, 1);
    name16[k] = 0;
    DropVisit v{DROP_COUNT, 0, false};
    pathsearch(wsext_list, wsext_primary, dropeach, name16, &v);
    if (v.toolong) v.count = 0;
    if (v.count == 1) {
        v.mode = DROP_DELETE;
        pathsearch(wsext_list, wsext_primary, dropeach, name16, &v);
        if (v.count == 1) {
            std::time_t now = std::time(nullptr);
            char buf[64];
            hostprintc(ctime_r(&now, buf));
            return;
        }
    } else if (v.count > 1) {
        hostprintc("Multiple possibilities:\n");
        v.mode = DROP_LIST;
        pathsearch(wsext_list, wsext_primary, dropeach, name16, &v);
        return;
    }
    hostprintc("ws not found\n");
}

// ---- )LIB -------------------------------------------------------------------------------------

// The names collected from one directory: 0-ended texts one after another.
char* libnames;
UW libcap, liblen, libcount;
const char** libsorted;
UW libsortcap;

int libentry(char* path, size_t dirlen, void*) {
    if (!iswsfile(path)) return 0;
    const char* name = path + dirlen;
    size_t n = std::strlen(name);
    bool plain = !std::strchr(name, '.');
    growbuffer(libnames, libcap, liblen + n + 2, 4096);
    std::memcpy(libnames + liblen, name, n);
    liblen += n;
    if (plain) libnames[liblen++] = '.';
    libnames[liblen++] = 0;
    libcount++;
    return 0;
}

// Walk a directory (UTF-8) for workspace files; the count found.
UW libwalk(const char* dir) {
    liblen = libcount = 0;
    char buf[WALKCAP];
    size_t n = std::strlen(dir);
    if (n >= WALKCAP) return 0;
    std::memcpy(buf, dir, n + 1);
    dirwalk(buf, n, libentry, nullptr, false, false);
    return libcount;
}

// The names sorted, at tab stops in lines of the print width; indented by
// eight when under a directory's heading.
void libprint(bool indent) {
    growbuffer(libsorted, libsortcap, libcount + 1);
    const char* p = libnames;
    for (UW i = 0; i < libcount; i++, p += std::strlen(p) + 1) libsorted[i] = p;
    std::qsort(libsorted, libcount, sizeof *libsorted,
               [](const void* a, const void* b) { return std::strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b)); });
    cmdout(nullptr, CO_TEXT32, 0, CO_NEWLINE | (indent ? CO_TABBEFORE : 0));
    for (UW i = 0; i < libcount; i++) {
        char32_t name[WALKCAP];
        W k = fromutf8name(reinterpret_cast<const uint8_t*>(libsorted[i]), std::strlen(libsorted[i]), name, 4, WALKCAP - 1);
        cmdout(name, CO_TEXT32, UW(k < 0 ? 0 : k), CO_PADAFTER | (indent ? CO_INDENT : 0));
    }
}

void cmd_lib(int64_t argpos) {
    char32_t name[262];
    if (!syscmdname(argpos, name)) return;
    char dir[WALKCAP];
    if (name[0]) {
        W k = toutf8(name, 4, std::char_traits<char32_t>::length(name), reinterpret_cast<uint8_t*>(dir), WALKCAP - 1, UTF8_RAW);
        dir[k < 0 ? 0 : k] = 0;
        if (libwalk(dir)) libprint(false);
        return;
    }
    // Each folder of WSPATH once, however it is written (another case where
    // names are alike without regard to it, a separator at the end, a link):
    // the system's identity of the folder tells.
    const char16_t* path = get_setting(u"WSPATH", 23);
    constexpr int SEEN = 100;
    static FileIdentity seen[SEEN];
    int nseen = 0;
    while (path && *path) {
        const char16_t* e = path;
        while (*e && *e != u';') e++;
        size_t n = native_from16(path, size_t(e - path), dir, WALKCAP);
        path = *e ? e + 1 : e;
        FileIdentity id;
        if (n == 0 || n == SIZE_MAX || !fileidentity_path(dir, &id, nullptr)) continue;
        bool again = nseen == SEEN;
        for (int i = 0; i < nseen && !again; i++) again = samefile(seen[i], id);
        if (again) continue;
        seen[nseen++] = id;
        if (!libwalk(dir)) continue;
        cmdout(nullptr, 0, 0, CO_NEWLINE);
        hostprintc(dir);
        hostprintc("\n");
        libprint(true);
    }
}

// ---- )SH and )CMD ---------------------------------------------------------------------------

// Whether a Zolt client started the interpreter: decided once.
bool zoltspawned() {
    static int spawned = -1;
    if (spawned < 0) {
        const char16_t* v = get_setting(u"ZOLT_SPAWNED", 23);
        spawned = v && v[0] == u'1';
    }
    return spawned;
}

void cmd_sh(int64_t argpos) {
    LineImage& li = lineimage;
    int64_t end = li.len, start = argpos;
    while (end > start && li.text[end - 1] == U' ') end--;
    while (start < end && li.text[start] == U' ') start++;
    for (int64_t i = start; i < end; i++)
        if (li.text[i] == ENDMARK) return (void)hostprintc("unacceptable char\n");
    // The command reads the terminal as it was before the session took it.
    conmode_reset();
    if (start == end) {
        if (zoltspawned()) return (void)hostprintc("Feature disabled in this environment\n");
        static const char32_t shell[] = U"exec sh -i 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&-";
        int err = 0;
        shell_session(shell, std::char_traits<char32_t>::length(shell), &err);
        return;
    }
    char32_t cmd[LINEIMAGECELLS];
    UW n = UW(end - start);
    std::memcpy(cmd, li.text + start, n * sizeof(char32_t));
    int err = 0;
    if (int m = shell_session(cmd, n, &err)) {
        char16_t text[256];
        const char16_t* f = dmx_formatof(m);
        size_t k = 0;
        while (f && f[k] && k < 254) text[k] = f[k], k++;
        text[k++] = u'\n';
        text[k] = 0;
        hostprint(text, HP_TEXT16);
    }
}

// ---- )NS and )CS --------------------------------------------------------------------------------

// A growing 16-bit text outside the workspace.
struct Text16 {
    char16_t* s;
    UW len, cap;
};

void text16_room(Text16* t, UW n) {
    if (n + 1 <= t->cap) return;
    UW cap = n + 1 < 2 * t->cap ? 2 * t->cap : n + 1;
    auto s = static_cast<char16_t*>(std::realloc(t->s, cap * sizeof(char16_t)));
    if (!s) APLERR(ERR_WSFULL);
    t->s = s;
    t->cap = cap;
}

// The namespace current before the command, held while the command runs.
ProtectedLocal nscsorigin;
// The bindings )NS made, undone when it fails: pairs of a name node and what
// the binding replaced, both counted, and the name's class before it.
ProtectedLocal nscsmade;
uint8_t nscsclass[LINEIMAGE / 2 + 1];
UW nscsbound;
// The command's argument and result, and the full name kept by the last )CS
// (empty: none, ")CS -" then enters the root).
Text16 nscsarg, nscsresult, lastcs;

// An error inside the command: the namespace before it is current again and
// nothing the command made is left behind; the error then goes on as any other.
void nscsundo(void*) {
    nssetcur(P(nscsorigin.pocket));
    for (UW k = nscsbound; k-- > 0;) {
        W* made = static_cast<W*>(pdata(P(nscsmade.pocket)));
        W old = made[2 * k + 1];
        made[2 * k + 1] = 0;
        nsunbind(P(made[2 * k]), old, nscsclass[k]);
    }
    nscsbound = 0;
}

// The full name of ns ("#", "#.a.b", "⎕SE.x") into out.
void nspathname(W* ns, Text16* out) {
    UW total = nspathput(ns, nullptr);
    text16_room(out, total);
    out->len = total;
    out->s[total] = 0;
    nspathput(ns, out->s + total);
}

// What one part of a dotted name stands for.
enum PartKind : int { PART_ROOT, PART_PARENT, PART_SE, PART_NAME, PART_BAD };

// The kind of the part [s, s + n) with its blanks trimmed; PART_BAD for an
// empty part, "#" followed by anything but "#", and anything else that is not
// one whole name.
PartKind nspartkind(const char16_t*& s, UW& n) {
    while (n && *s == u' ') s++, n--;
    while (n && s[n - 1] == u' ') n--;
    if (n == 1 && s[0] == u'#') return PART_ROOT;
    if (n == 2 && s[0] == u'#' && s[1] == u'#') return PART_PARENT;
    if (n == 3 && s[0] == u'⎕' && (s[1] | 0x20) == u's' && (s[2] | 0x20) == u'e') return PART_SE;
    if (!n || namelen(s, ET_WCHAR16, n) != n) return PART_BAD;
    return PART_NAME;
}

// Check every part of the dotted path before anything is made; the number of
// parts, or 0 when one is not acceptable.
UW nscheckpath(const char16_t* path, UW n) {
    for (UW i = 0, parts = 1;; parts++) {
        UW j = i;
        while (j < n && path[j] != u'.') j++;
        const char16_t* s = path + i;
        UW len = j - i;
        if (nspartkind(s, len) == PART_BAD) return 0;
        if (j == n) return parts;
        i = j + 1;
    }
}

// Bind node to a new namespace entered at once, noting what the binding
// replaced so that a failure can put it back.
void nsmake(W* node) {
    // Both held where the collector sees and moves them.
    ProtectedLocal keep[2];
    protpush(&keep[0], si_ref(A(node)));
    protpush(&keep[1], A(nsnew()));
    node = P(keep[0].pocket);
    W* made = static_cast<W*>(pdata(P(nscsmade.pocket)));
    nscsclass[nscsbound] = uint8_t(symclass(node));
    made[2 * nscsbound] = si_ref(keep[0].pocket);
    made[2 * nscsbound + 1] = nsbound(node);
    nscsbound++;
    nsbindname(P(keep[1].pocket), P(keep[0].pocket), 1);
    nssetcur(P(keep[1].pocket));
    protdrop(&keep[1]);
    protdrop(&keep[0]);
}

// Walk the dotted path from the current namespace; with create, names that
// are undefined or variables get new namespaces.  False after writing why not.
bool nswalk(bool create) {
    for (UW i = 0, n = nscsarg.len;;) {
        UW j = i;
        while (j < n && nscsarg.s[j] != u'.') j++;
        const char16_t* part = nscsarg.s + i;
        UW len = j - i;
        PartKind kind = nspartkind(part, len);
        W* cur = curns();
        W* se;
        if (kind == PART_ROOT) {
            nssetcur(rootns());
        } else if (kind == PART_PARENT) {
            if (W* up = cur != rootns() && !nscurisclass() ? nsparent(cur) : nullptr) nssetcur(up);
        } else if (kind == PART_SE) {
            // No namespace is made for a session this process does not have.
            if (!(se = sessionns())) {
                hostprintc("Namespace does not exist");
                return false;
            }
            nssetcur(se);
        } else {
            W* node = find_symbol_in(P(cur[NS_TREE]), part, len, ET_WCHAR16, 1);
            uint32_t cls = node ? symclass(node) : NC_UNDEF;
            W v = node ? symget(node) : 0;
            W* ns = isref(v) ? nsderef(P(v)) : nullptr;
            // a variable that holds a reference to a namespace (x←⎕NS'') names it
            bool entered =
                ns && isnamespace(ns) && (cls == NC_NS || cls == NC_OBJNS || cls == NC_PROP || cls == NC_VAR);
            if (entered) {
                nssetcur(ns);
            } else if (create && (cls == NC_UNDEF || cls == NC_VAR || cls == NC_PROP)) {
                if (!node) {
                    // The argument lives outside the workspace: it stays put.
                    char16_t* after = nscsarg.s + (part - nscsarg.s) + len;
                    char16_t saved = *after;
                    *after = 0;
                    node = sym_enter(1, part, nullptr, 0, 0, 0, nullptr);
                    *after = saved;
                }
                nsmake(node);
            } else {
                hostprintc(create ? "Name already exists" : "Namespace does not exist");
                return false;
            }
        }
        if (j == n) return true;
        i = j + 1;
    }
}

void nscs(int64_t argpos, bool isns) {
    LineImage& li = lineimage;
    int64_t end = li.len, start = argpos;
    while (end > start && li.text[end - 1] == U' ') end--;
    while (start < end && li.text[start] == U' ') start++;
    protpush(&nscsorigin, si_ref(A(curns())));
    protpush(&nscsmade);
    nscsbound = 0;
    ErrorCleanup cleanup;
    errclean_push(&cleanup, nscsundo, nullptr);
    UW n = UW(end - start);
    text16_room(&nscsarg, n);
    bool ok = true;
    for (UW i = 0; i < n; i++) {
        char32_t c = li.text[start + int64_t(i)];
        ok &= c <= 0xFFFF;
        nscsarg.s[i] = char16_t(c);
    }
    nscsarg.len = n;
    if (!isns && n == 1 && nscsarg.s[0] == u'-') {
        if (lastcs.len) {
            text16_room(&nscsarg, lastcs.len);
            std::char_traits<char16_t>::copy(nscsarg.s, lastcs.s, lastcs.len);
            nscsarg.len = lastcs.len;
        } else {
            nscsarg.s[0] = u'#';
        }
    }
    UW parts = 0;
    if (ok && nscsarg.len) ok = (parts = nscheckpath(nscsarg.s, nscsarg.len)) != 0;
    if (!ok) {
        hostprintc("unacceptable char");
    } else if (parts) {
        if (isns) nscsmade.pocket = A(getarray(ET_NESTED, 1, 2 * parts));
        ok = nswalk(isns);
    } else if (!isns) {
        nssetcur(rootns());
    }
    if (ok) nspathname(curns(), &nscsresult);
    W* origin = P(nscsorigin.pocket);
    if (!ok) nscsundo(nullptr);
    else if (isns) nssetcur(origin);
    if (ok && !isns) nspathname(origin, &lastcs);
    errclean_pop(&cleanup);
    protdrop(&nscsmade);
    protdrop(&nscsorigin);
    if (!ok) abort_toplevel(-1);
    cmdout_chars(nscsresult.s, CO_TEXT16, nscsresult.len);
    cmdout_newline();
}

void cmd_ns(int64_t argpos) { nscs(argpos, true); }
void cmd_cs(int64_t argpos) { nscs(argpos, false); }

}  // namespace

const SysCommand syscmdtable[NSYSCMDS] = {
    {u"CLEAR", nullptr},   {u"CMD", cmd_sh},     {u"CONTINUE", nullptr}, {u"COPY", nullptr},
    {u"CS", cmd_cs},        {u"DROP", cmd_drop},    {u"ED", cmd_ed},         {u"ERASE", nullptr},
    {u"EVENTS", nullptr},  {u"FNS", nullptr},   {u"LIB", cmd_lib},        {u"LOAD", nullptr},
    {u"METHODS", nullptr}, {u"NS", cmd_ns},      {u"OBS", nullptr},      {u"OBJECTS", nullptr},
    {u"OFF", nullptr},     {u"OPS", nullptr},   {u"PCOPY", nullptr},    {u"PROPS", nullptr},
    {u"RESET", nullptr},   {u"SAVE", nullptr},  {u"SH", cmd_sh},         {u"SI", nullptr},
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

// Element i of a simple integer array, or the integer scalar that is item i of
// a nested one: read in place, nothing allocated.
static bool intat(W* v, UW i, int64_t* x) {
    W* p = v;
    if (pkind(v) == PK_NESTED) {
        W item = static_cast<W*>(pdata(v))[i];
        if (!isref(item)) return false;
        p = P(item);
        if (pkind(p) != PK_SIMPLE || pocketcount(p) != 1) return false;
        i = 0;
    } else if (pkind(v) != PK_SIMPLE) {
        return false;
    }
    void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: *x = (static_cast<uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1; return true;
    case ET_INT8: *x = static_cast<int8_t*>(d)[i]; return true;
    case ET_INT16: *x = static_cast<int16_t*>(d)[i]; return true;
    case ET_INT32: *x = static_cast<int32_t*>(d)[i]; return true;
    default: return false;
    }
}

bool syscmdallowed(int number) {
    W list = syscmdpermitted ? syscmdpermitted() : 0;
    if (!isref(list)) return false;
    W* v = P(list);
    UW n = pocketcount(v);
    for (UW i = 0; i < n; i++) {
        int64_t x;
        if (intat(v, i, &x) && x == number) return false;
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
    cmdoutopen = 0;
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
            // No interrupt breaks into a workspace command; one that came
            // meanwhile is dropped.
            strongintr_enabled = false;
            syscomrun(uint32_t(p), uint32_t(number));
            intr_arrived = 0;
            intr_hard = 0;
            strongintr_pending = false;
            strongintr_enabled = true;
            abort_toplevel(-1);
        }
    }
    cmdout_close();
    lineimage_clear();
    setspace(prev);
    return 1;
}

namespace {

// The error callback of syscmdrun: back to its recovery point, which puts
// the memory space and the protected locals back, without a report.
// The command's protected locals go before the jump (down to syscmdrun's
// mark), while their frames still exist.
void syscmdtrap(uint32_t) {
    prot_cutback(nullptr);
    fast_longjmp(toplevel_jmp, TOPLEVEL_ERROR);
}

}  // namespace

int syscmdrun(const char16_t* command, const char32_t* arg) {
    if (arg && !*arg) return 1;
    lineimage_clear();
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
        lineimage_clear();
        return 2;
    }
    li.len = n;
    // The command's own top-level returns and errors come back here; a full
    // cut-back of protected locals inside it stops at mark.
    JmpBuf saved;
    __builtin_memcpy(saved, toplevel_jmp, sizeof saved);
    ErrorCallback savedcb = error_callback;
    bool savedquiet = quieterror;
    ProtectedLocal* savedprotmark = protmark;
    int space = curspace();
    ProtectedLocal mark;
    protpush(&mark);
    protmark = &mark;
    const bool intr = strongintr_enabled;
    const bool native = syscmdnative;
    syscmdnative = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        error_callback = syscmdtrap;
        // A handler may put its own callback in place: its errors are not shown either.
        quieterror = true;
        syscmdroute();
    }
    setspace(space);
    syscmdnative = native;
    strongintr_enabled = intr;   // a command that failed left interrupts held off
    protmark = savedprotmark;
    prot_cutback(&mark);
    __builtin_memcpy(toplevel_jmp, saved, sizeof saved);
    error_callback = savedcb;
    quieterror = savedquiet;
    lineimage_clear();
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
