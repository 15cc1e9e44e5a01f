// ⎕SH and ⎕CMD: a command's output as lines or on the session, a program
// started without waiting, and auxiliary processors started with a left
// argument.
//
// The user's command is run as it stands: the line (the command, or the
// settings cmd_prefix, command, cmd_postfix) is the one argument the
// command interpreter gets, and the child inherits only its own pipe.
#include "sysfns/quadsh.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/aplio.h"
#include "exec/parse.h"
#include "format/fdbuf.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/penv.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/settings.h"
#include "state/stack.h"
#include "session/screen.h"
#include "state/util.h"
#include "sysfns/apfns.h"
#include "sysfns/host.h"

namespace {

constexpr int CODE_SH = 133, CODE_CMD = 165;
// Catalogue messages.
constexpr int32_t MSG_NOSTART = 63, MSG_TRUNCATED = 64, MSG_NOEXEC = 65, MSG_NOPROGRAM = 69;
// Result lines are made room for in steps of this many.
constexpr UW LINESTEP = 2048;
// A line written to the session is cut off at this many characters.
constexpr UW ECHOMAX = 2048;
// Limits of the start form: the mode's and the command line's characters.
constexpr UW MODEMAX = 31, STARTMAX = 8191;

[[noreturn]] void fail(uint32_t en, int32_t msg, uint64_t os, int line) { aplerror(en, msg, os, "shell", line); }

// The code a child process's start or wait failed with: the system's own.
uint64_t oscode(int e) { return uint64_t(uint32_t(e)) << 32 | PENV_ERRKIND; }

template <class T>
T* room(T*& buf, UW& cap, UW need) { return growbuffer(buf, cap, need, LINESTEP); }

char32_t* linebuf;
UW linecap;
char32_t* strikebuf;
UW strikecap;
char* utfbuf;
UW utfcap;

// Reading a child's output as text: UTF-8 decoded across reads, CR dropped,
// LF ending a line.  Each finished line is handed to the sink, 0-ended in
// linebuf; false from the sink stops the reading.
struct LineReader {
    int fd;
    UW len;
    bool (*sink)(UW len, void* data);
    void* data;
};

// False when a read failed.
bool readlines(LineReader* r) {
    uint8_t bytes[4096 + 8];
    UW held = 0;   // bytes of an unfinished sequence at the front
    r->len = 0;
    for (;;) {
        ssize_t k;
        while ((k = pposix_read(r->fd, bytes + held, 4096)) < 0 && errno == EINTR) {
        }
        if (k < 0) return false;
        UW n = held + UW(k), i = 0;
        while (i < n) {
            int32_t cp;
            int step = utf8_getn(&cp, bytes + i, n - i);
            if (step < 0) {
                // An incomplete sequence at the end waits for the next read.
                if (k > 0 && n - i < 6 && bytes[i] >= 0xC0) break;
                cp = 0xFFFD;
                step = 1;
            }
            i += UW(step);
            if (cp == 13) continue;
            if (cp == 10) {
                room(linebuf, linecap, r->len + 1);
                linebuf[r->len] = 0;
                if (!r->sink(r->len, r->data)) return true;
                r->len = 0;
                continue;
            }
            room(linebuf, linecap, r->len + 2);
            linebuf[r->len++] = char32_t(cp);
        }
        held = n - i;
        std::memmove(bytes, bytes + i, held);
        if (k == 0) break;
    }
    if (r->len) {
        linebuf[r->len] = 0;
        r->sink(r->len, r->data);
    }
    return true;
}

// The line in linebuf overstruck into strikebuf; its length.
UW strike(UW len) {
    room(strikebuf, strikecap, len + 1);
    size_t n = overstrike(linebuf, strikebuf, strikecap);
    if (n > strikecap) {
        room(strikebuf, strikecap, n);
        n = overstrike(linebuf, strikebuf, strikecap);
    }
    return UW(n);
}

// Capture: the result being built (in a protected local) and its lines so far.
struct Capture {
    ProtectedLocal* res;
    UW count;
};

// Append the line to the nested vector.
bool appendline(UW len, void* data) {
    auto* cap = static_cast<Capture*>(data);
    UW n = strike(len);
    W* line = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(line), strikebuf, n * sizeof(char32_t));
    squeeze_array(line);
    if (cap->count == pocketcount(P(cap->res->pocket))) {
        ProtectedLocal keep;
        protpush(&keep, A(line));
        growvector(&cap->res->pocket, LINESTEP);
        line = P(keep.pocket);
        keep.pocket = 0;
        protdrop(&keep);
    }
    static_cast<W*>(pdata(P(cap->res->pocket)))[cap->count++] = A(line);
    return true;
}

// Session output: the line written out, or LIMIT ERROR recorded in the
// data word when it is too long.
bool echoline(UW len, void* data) {
    UW n = len < ECHOMAX ? strike(len) : ECHOMAX;
    if (n >= ECHOMAX) {
        *static_cast<int*>(data) = 1;
        return false;
    }
    aplio_write(strikebuf, n);
    putc_image(13);
    return true;
}

bool discardline(UW, void*) { return true; }

// The right-argument register as a 4-byte character vector; its data.
const char32_t* argtext(UW* n) {
    convarg();
    W* p = P(reg(REG_RIGHT).pocket);
    *n = pocketcount(p);
    return static_cast<const char32_t*>(pdata(p));
}

// The same for a command line or a program's name, which the system would
// cut short at a NUL: DOMAIN ERROR for one.
const char32_t* command(UW* n) {
    const char32_t* t = argtext(n);
    if (std::char_traits<char32_t>::find(t, *n, U'\0')) fail(ERR_DOMAIN, 0, 0, __LINE__);
    return t;
}

// The command whose output is being read: an error that cuts the reading
// short leaves it here, and the next command ends it first.
ChildProc running = {0, 0, -1, -1};

int shellopen(const char32_t* text, UW n) {
    if (running.pid) child_kill(&running);
    return cmdopen(text, n, &running);
}

// Wait for a child whose output was read; DOMAIN ERROR when waiting failed.
int finish(ChildProc* c) {
    int err;
    int code = child_wait(c, &err);
    if (code < 0) fail(ERR_DOMAIN, MSG_NOEXEC, oscode(err), __LINE__);
    return code;
}

[[noreturn]] void nostart(int rc, int line) { fail(ERR_DOMAIN, MSG_NOSTART, rc > 0 ? oscode(rc) : 0, line); }

// An interrupt requested before a command or processor starts is taken
// there, instead of the start.
void takeinterrupt() {
    if (strongintr_enabled && strongintr_pending) {
        strongintr_enabled = false;
        fail(ERR_INTERRUPT, 0, 0, __LINE__);
    }
}

// An interrupt pending while output is captured is not the command's (the
// memory manager would take it at the next allocation): it is kept aside
// and pending again afterwards, however the capture ends.
void keepinterrupt(void* data) {
    if (*static_cast<bool*>(data)) strongintr_pending = true;
}

// The command's output as a vector of lines in the result register.
void shell_capture() {
    UW n;
    const char32_t* text = command(&n);
    ProtectedLocal res;
    protpush(&res);
    if (n) {
        bool pending = strongintr_pending;
        strongintr_pending = false;
        ErrorCleanup cleanup;
        errclean_push(&cleanup, keepinterrupt, &pending);
        int rc = shellopen(text, n);
        if (rc) nostart(rc, __LINE__);
        slotrelease(&reg(REG_RIGHT).pocket);
        res.pocket = A(getarray(ET_NESTED, 1, LINESTEP));
        bool ok = shell_readlines(running.out, &res.pocket);
        finish(&running);
        if (!ok) fail(ERR_DOMAIN, MSG_NOEXEC, 0, __LINE__);
        errclean_pop(&cleanup);
        keepinterrupt(&pending);
    } else {
        shell_readlines(-1, &res.pocket);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = res.pocket;
    res.pocket = 0;
    protdrop(&res);
}

// The command's output written on the session.
void shell_echo() {
    UW n;
    const char32_t* text = command(&n);
    int err = 0;
    int m = n ? shell_session(text, n, &err) : 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    if (m == MSG_NOSTART) nostart(err, __LINE__);
    if (m == MSG_TRUNCATED) fail(ERR_LIMIT, MSG_TRUNCATED, 0, __LINE__);
    if (m) fail(ERR_DOMAIN, m, oscode(err), __LINE__);
}

// Window modes of the start form and the show states they ask for.
struct WindowMode {
    const char* name;
    int show;
};
constexpr WindowMode windowmodes[] = {
    {"HIDDEN", 0},     {"MAXIMIZED", 3}, {"MAXIMISED", 3}, {"MINIMIZED", 7},
    {"MINIMISED", 7},  {"UNFOCUSED", 4}, {"NORMAL", 1},    {"", 1},
};

// Item i of the nested right argument as a 4-byte character vector in the
// right-argument register (the argument itself is kept in slot); RANK ERROR
// for what is not a vector, LENGTH ERROR beyond max characters.
const char32_t* startitem(ProtectedLocal* arg, UW i, UW max, UW* n) {
    slotrelease(&reg(REG_RIGHT).pocket);
    acc_item(&reg(REG_RIGHT).pocket, P(arg->pocket), i);
    if (prank(P(reg(REG_RIGHT).pocket)) != 1) fail(ERR_RANK, 0, 0, __LINE__);
    const char32_t* t = command(n);
    if (*n > max) fail(ERR_LENGTH, 0, 0, __LINE__);
    return t;
}

// (mode, command line): start the program without waiting; its process id,
// or ¯1 (nothing started) for a mode not in the table.
void shell_start() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (prank(p) != 1) fail(ERR_RANK, 0, 0, __LINE__);
    if (pocketcount(p) != 2) fail(ERR_LENGTH, 0, 0, __LINE__);
    ProtectedLocal arg;
    protpush(&arg, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = 0;
    UW n;
    const char32_t* m = startitem(&arg, 0, MODEMAX, &n);
    char mode[MODEMAX + 1];
    for (UW i = 0; i < n; i++) mode[i] = m[i] >= U'a' && m[i] <= U'z' ? char(m[i] - 32) : m[i] < 128 ? char(m[i]) : '?';
    mode[n] = 0;
    int show = -1;
    for (const WindowMode& w : windowmodes)
        if (!std::strcmp(w.name, mode)) show = w.show;
    const char32_t* line = startitem(&arg, 1, STARTMAX, &n);
    int64_t pid = -1;
    if (show >= 0) {
        UW cap = n * 4 + 1;
        room(utfbuf, utfcap, cap);
        W k = toutf8(line, 4, n, reinterpret_cast<uint8_t*>(utfbuf), cap, 0);
        if (k < 0) fail(ERR_DOMAIN, 0, 0, __LINE__);
        utfbuf[k] = 0;
        termtrack_lost();   // what it writes to the terminal is not followed
        int rc = child_detach(utfbuf, show, &pid);
        if (rc) fail(ERR_DOMAIN, MSG_NOPROGRAM, oscode(rc), __LINE__);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    protdrop(&arg);
    if (execflags[XF_NEEDRESULT]) reg(REG_RESULT).pocket = A(mkintf(pid));
}

// ---- auxiliary processors -----------------------------------------------------------

// The processor's program file, searched for as a workspace is: a name
// without an extension takes the one programs have (".exe" on Windows); a
// name holding a folder separator or a drive colon is tried as given, any
// other in each folder of WSPATH in turn (";" between them, either slash
// within); first a file that may be run, then any file, whose start then
// says why it cannot run.  The path found is left in out; none is FILE ERROR
// from the last refusal.
void apfind(const char* asked, char* out, UW cap) {
    // the longest path the search forms
    constexpr UW PATHMAX = 519;
    const char* base = asked;
    for (const char* c = asked; *c; c++)
        if (*c == '/' || *c == '\\' || *c == ':') base = c + 1;
    char name[1024 + sizeof PROGRAMEXT];
    std::snprintf(name, sizeof name, "%s%s", asked, std::strchr(base, '.') ? "" : PROGRAMEXT);
    UW len = UW(std::strlen(name));
    bool given = base != asked;
    const char16_t* path = get_setting(u"WSPATH", SET_USUAL);
    if (!path || !*path) path = u".";
    int err = ENOENT;
    for (int exec = 1; exec >= 0; exec--) {
        if (given) {
            if (len >= cap) break;
            std::strcpy(out, name);
            if (!(err = child_probe(out, exec))) return;
            continue;
        }
        for (const char16_t* e = path; *e;) {
            const char16_t* stop = e;
            while (*stop && *stop != u';') stop++;
            UW el = UW(stop - e);
            if (el > 1 && (e[el - 1] == u'/' || e[el - 1] == u'\\')) el--;
            size_t k = el ? native_from16(e, el, out, cap) : SIZE_MAX;
            if (k != SIZE_MAX && k + 1 + len <= PATHMAX && k + 2 + len <= cap) {
                for (size_t i = 0; i < k; i++)
                    if (out[i] == '\\') out[i] = '/';
                out[k] = '/';
                std::strcpy(out + k + 1, name);
                int r = child_probe(out, exec);
                if (!r) return;
                err = r;
            }
            e = *stop ? stop + 1 : stop;
        }
    }
    out[0] = 0;
    errno = err;
    raise_errno();
}

// The characters of the left argument as UTF-8, 0-ended, in out.
void leftname(char* out, UW cap) {
    ProtectedLocal right;
    protpush(&right, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_LEFT).pocket;
    reg(REG_LEFT).pocket = 0;
    UW n;
    const char32_t* t = command(&n);
    W k = toutf8(t, 4, n, reinterpret_cast<uint8_t*>(out), cap - 1, 0);
    if (k < 0) fail(ERR_DOMAIN, 0, 0, __LINE__);
    out[k] = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = right.pocket;
    right.pocket = 0;
    protdrop(&right);
}

// The start text: every item of the right argument followed by a carriage
// return, as UTF-8 in utfbuf; its length.
UW starttext() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (!isarray(p) || pkind(p) != PK_NESTED) {
        UW n;
        const char32_t* t = argtext(&n);
        room(utfbuf, utfcap, n * 4 + 2);
        W k = toutf8(t, 4, n, reinterpret_cast<uint8_t*>(utfbuf), n * 4 + 1, 0);
        if (k < 0) fail(ERR_DOMAIN, 0, 0, __LINE__);
        utfbuf[k] = '\r';
        return UW(k + 1);
    }
    ProtectedLocal arg;
    protpush(&arg, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = 0;
    UW len = 0, items = pocketcount(P(arg.pocket));
    for (UW i = 0; i < items; i++) {
        slotrelease(&reg(REG_RIGHT).pocket);
        acc_item(&reg(REG_RIGHT).pocket, P(arg.pocket), i);
        UW n;
        const char32_t* t = argtext(&n);
        room(utfbuf, utfcap, len + n * 4 + 2);
        W k = toutf8(t, 4, n, reinterpret_cast<uint8_t*>(utfbuf) + len, n * 4 + 1, 0);
        if (k < 0) fail(ERR_DOMAIN, 0, 0, __LINE__);
        len += UW(k);
        utfbuf[len++] = '\r';
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = arg.pocket;
    arg.pocket = 0;
    protdrop(&arg);
    return len;
}

// L ⎕SH R: start the auxiliary processor that L names with the start
// arguments R, and bind the functions it announces in the current namespace.
void apstart() {
    char name[1024], file[2048];
    leftname(name, sizeof name);
    apfind(name, file, sizeof file);
    ProtectedLocal k[2];   // the start arguments, the processor's record
    protpushn(k, 2);
    k[0].pocket = si_ref(reg(REG_RIGHT).pocket);
    if (!isarray(P(k[0].pocket)) || pkind(P(k[0].pocket)) != PK_NESTED) {
        W* v = getarray(ET_NESTED, 1, 1);
        static_cast<W*>(pdata(v))[0] = k[0].pocket;
        k[0].pocket = A(v);
    }
    UW n = starttext();
    takeinterrupt();
    ApConn* c = ap_newconn();
    if (!c) fail(ERR_LIMIT, 3, 0, __LINE__);
    k[1].pocket = si_ref(A(ap_newrecord(c, file, &k[0].pocket)));
    termtrack_lost();
    int rc = child_program(file, &c->proc);
    if (rc) {
        c->count = 0;
        P(k[1].pocket)[AP_CONN] = 0;
        fail(ERR_DOMAIN, MSG_NOPROGRAM, oscode(rc), __LINE__);
    }
    int64_t pid = c->proc.pid;
    // a start text that cannot be sent shows as the function list failing
    if (fdbuf_write(c->proc.in, utfbuf, n) >= 0) fdbuf_flush();
    slotrelease(&reg(REG_RIGHT).pocket);
    ap_readfns(&k[1].pocket);
    protdrop(&k[0]);
    protdrop(&k[1]);
    if (execflags[XF_NEEDRESULT]) reg(REG_RESULT).pocket = A(mkintf(pid));
}

}  // namespace

int shell_session(const char32_t* text, UW n, int* err) {
    int rc = shellopen(text, n);
    if (rc) return *err = rc, MSG_NOSTART;
    int toolong = 0;
    LineReader r = {running.out, 0, outputallowed() ? echoline : discardline, &toolong};
    readlines(&r);
    if (toolong) {
        child_kill(&running);
        return MSG_TRUNCATED;
    }
    int code = child_wait(&running, err);
    if (code < 0 || code == 127) return MSG_NOEXEC;
    return 0;
}

long cmdline(const char32_t* cmd, UW count, char* out, UW cap) {
    char16_t prefix[CMDLINEMAX + 2], postfix[CMDLINEMAX + 2];
    size_t pre = setting_buf(u"cmd_prefix", nullptr, prefix, CMDLINEMAX + 2, SET_USUAL);
    size_t post = pre ? setting_buf(u"cmd_postfix", nullptr, postfix, CMDLINEMAX + 2, SET_USUAL) : 0;
    // setting_buf's counts include the terminator; a value too long gives 0.
    UW a = pre ? UW(pre - 1) : 0, b = post ? UW(post - 1) : 0;
    if (a + count + b > CMDLINEMAX) return -1;
    W n = 0, k;
    if (a) {
        if ((k = toutf8(prefix, 2, a, reinterpret_cast<uint8_t*>(out), cap, 0)) < 0) return -1;
        n += k;
    }
    if ((k = toutf8(cmd, 4, count, reinterpret_cast<uint8_t*>(out) + n, cap - UW(n), 0)) < 0) return -1;
    n += k;
    if (b) {
        if ((k = toutf8(postfix, 2, b, reinterpret_cast<uint8_t*>(out) + n, cap - UW(n), 0)) < 0) return -1;
        n += k;
    }
    if (UW(n) >= cap) return -1;
    out[n] = 0;
    return long(n);
}

bool cmdvisible(const char32_t* command, UW count) {
    UW end = count;
    for (UW i = count; i-- > 0;)
        if (command[i] == U'#') {
            end = i;
            break;
        }
    UW semi = UW(-1), gt = UW(-1);
    for (UW i = 0; i < end; i++) {
        if (command[i] == U';') semi = i;
        if (command[i] == U'>') gt = i;
    }
    return gt != UW(-1) && (semi == UW(-1) || gt > semi);
}

int cmdopen(const char32_t* command, UW count, ChildProc* c) {
    // Four bytes per character at most, and the terminator.
    static char line[CMDLINEMAX * 4 + 8];
    if (cmdline(command, count, line, sizeof line) < 0) return -1;
    termtrack_lost();
    return child_shell(line, cmdvisible(command, count), c);
}

bool shell_readlines(int fd, W* slot) {
    ProtectedLocal res;
    protpush(&res, *slot);
    *slot = 0;
    if (!res.pocket) res.pocket = A(getarray(ET_NESTED, 1, LINESTEP));
    Capture cap = {&res, 0};
    LineReader r = {fd, 0, appendline, &cap};
    bool ok = fd < 0 || readlines(&r);
    W* v = P(res.pocket);
    truncarray(v, cap.count);
    // No lines: an empty vector of empty character vectors.
    if (!cap.count) static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    *slot = res.pocket;
    res.pocket = 0;
    protdrop(&res);
    return ok;
}

void quadcmd() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (reg(REG_LEFT).pocket) return apstart();
    if (isarray(p) && pkind(p) == PK_NESTED) return shell_start();
    takeinterrupt();
    // What the interpreter holds back (session output among it) goes out first.
    event_signal(EV_LEAVE);
    if (execflags[XF_NEEDRESULT]) shell_capture();
    else shell_echo();
}

void quadsh_init() {
    static const HandlerRow rows[] = {{CODE_SH, quadcmd, quadcmd}, {CODE_CMD, quadcmd, quadcmd}};
    sethandlers(rows);
    apfns_init();
}
