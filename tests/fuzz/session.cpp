// The interpreter in the fuzzing process, fed through its line-input callback.
#include "session.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "exec/apply.h"
#include "exec/startup.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "platform/pintr.h"
#include "sysfns/quadsym.h"
#include "wsimage/syscmd.h"

namespace {

// The input being run and where the next line starts.
const uint8_t* at;
const uint8_t* end;
bool cleared;   // )CLEAR has been handed over at the session's prompt
bool told;      // the input's end has been told to a reader away from that prompt
// The session's own prompt is told from the other readers (the ∇ editor,
// ⍞) by how far below fuzz_session's frame the callback runs: each input's
// first read is at that prompt.
const char* base;
intptr_t promptdepth;
char32_t line[LINEIMAGE];
LineRecord rec;
// Back in fuzz_session once the input and its )CLEAR have run.
std::jmp_buf finished;

pthread_t interpreter;
// When the line now running was handed over (steady-clock milliseconds), 0
// between inputs.
std::atomic<int64_t> linestart;
int64_t intrms = 5000;

int64_t nowms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One character as the key reader takes it from a pipe: a UTF-8 sequence of
// at most four bytes, U+FFFD for a malformed one (a byte that does not
// continue it is left for the next character).
int32_t nextchar() {
    uint8_t b = *at++;
    if (b < 0x80) return b;
    uint8_t seq[4] = {b};
    int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    int n = 1;
    while (n < need && at < end && (*at & 0xC0) == 0x80) seq[n++] = *at++;
    int32_t cp;
    return n == need && utf8_getn(&cp, seq, UW(n)) == n ? cp : 0xFFFD;
}

LineRecord* settext(const char32_t* s, int64_t n) {
    std::memcpy(line, s, size_t(n) * sizeof(char32_t));
    rec = {line, n};
    return &rec;
}

// A system command that starts a shell: the fuzzer must not run what it
// makes up.  The command's name is the run of letters after the ")".
bool shellcommand(const char32_t* s, int64_t n) {
    int64_t i = 0;
    while (i < n && s[i] == U' ') i++;
    if (i == n || s[i] != U')') return false;
    std::u32string word;
    for (i++; i < n && (s[i] | 0x20) >= U'a' && (s[i] | 0x20) <= U'z'; i++) word += char32_t(s[i] | 0x20);
    return word == U"sh" || word == U"cmd";
}

LineRecord* nextline() {
    int64_t n = 0;
    while (at < end && *at != '\n' && *at != '\r') {
        int32_t c = nextchar();
        if (c < 32 && c != 0 && c != '\t') continue;
        if (n < LINEIMAGE) line[n++] = char32_t(c);
    }
    if (at < end) at++;
    if (shellcommand(line, n)) n = 0;
    rec = {line, n};
    return &rec;
}

bool echo;   // QUOREL_FUZZ_ECHO: the session's output, and each line after its prompt

// The write end of standard input, which holds one byte that nothing reads:
// while other APL threads wait, the session gives way to them until it sees
// input there.  A read of the descriptor itself (keys of ⎕SR) takes it, and
// it comes back at the next line.
int keyfill = -1;
void fillkeys() {
    int n = 0;
    if (ioctl(0, FIONREAD, &n) == 0 && n == 0 && write(keyfill, "\n", 1) != 1) std::perror("quorel fuzz: input");
}

// The line-input callback.  Once the lines have run out, the session's
// prompt gets )CLEAR, then the jump back, which leaves only the frames of
// the top level.  Running code (⍞) finds the input ended; so does a reader
// away from that prompt (the ∇ editor fixes its function), and one that
// asks again (the prompt of a nested run, whose session would ask for ever)
// gets )CLEAR, which leaves that run.  Such answers leave the line's clock
// running, so that readers that go on asking are interrupted.
LineRecord* feed() {
    fillkeys();
    intptr_t depth = base - static_cast<const char*>(__builtin_frame_address(0));
    if (promptdepth < 0) promptdepth = depth;
    if (at < end) {
        linestart = nowms();
        LineRecord* r = nextline();
        if (echo) {
            for (int64_t i = 0; i < r->count; i++) charoutput(r->text[i]);
            charoutput(13);
        }
        return r;
    }
    if (inexec) return nullptr;
    if (depth == promptdepth) {
        if (!cleared) {
            cleared = true;
            linestart = nowms();
            return settext(U")CLEAR", 6);
        }
        linestart = 0;
        std::longjmp(finished, 1);
    }
    told = !told;
    return told ? nullptr : settext(U")CLEAR", 6);
}

void dropchar(char32_t) {}

// The signal of a strong interrupt: the one a hard interrupt request makes,
// without the end of the session that such a request (a termination
// request among them) also asks for.
const int STRONGINTR = SIGRTMIN + 2;
void strongintr(int) {
    strongintr_pending = true;
    sig_handler(SIGINT);
}

// Interrupts for a line that runs too long, weak ones and then strong ones;
// a crash report for one that heeds neither.
[[noreturn]] void watch() {
    int64_t lastintr = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int64_t t = linestart;
        int64_t ms = t ? nowms() - t : 0;
        if (ms > 12 * intrms) {
            std::fprintf(stderr, "quorel fuzz: a line has run for %lld s, interrupts unheeded\n",
                         static_cast<long long>(ms / 1000));
            pthread_kill(interpreter, SIGABRT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
        } else if (ms > intrms && nowms() - lastintr >= 1000 && linestart == t) {
            pthread_kill(interpreter, ms > 3 * intrms ? STRONGINTR : SIGINT);
            lastintr = nowms();
        }
    }
}

// The handler code of a system function of that name.
int sysfncode(const char16_t* name) {
    SysNameRow r{name, 0, 0};
    if (!sysnamelookup(&r) || r.kind != SNK_FN) {
        std::fprintf(stderr, "quorel fuzz: a system function that starts a shell has changed its name\n");
        std::abort();
    }
    return int(239 - (r.code & 0xFF));
}

void start() {
    if (geteuid() == 0 && !std::getenv("QUOREL_FUZZ_ROOT")) {
        std::fprintf(stderr, "quorel fuzz: the fuzzed APL may name any file: run it as an ordinary user in a "
                             "scratch folder (or set QUOREL_FUZZ_ROOT=1)\n");
        std::exit(1);
    }
    if (const char* s = std::getenv("QUOREL_FUZZ_SECONDS")) intrms = std::max(1L, std::atol(s)) * 1000;
    // Standard input as a pipe whose writer stays, with input in it: a wait
    // for a thread's token is then not the end of the session.  Settings are
    // kept in the folder the run works in.
    int keys[2];
    if (pipe(keys) != 0 || dup2(keys[0], 0) != 0) {
        std::perror("quorel fuzz: standard input");
        std::exit(1);
    }
    keyfill = keys[1];
    fillkeys();
    setenv("INIFILE", "quorel-fuzz.ini", 0);
    // Errors do not end the session (-q).
    static std::u16string dflags;
    const char16_t* items[2] = {u"-q", nullptr};
    int count = 1;
    if (const char* d = std::getenv("QUOREL_DFLAGS"); d && *d) {
        dflags = u"-D";
        for (; *d; d++) dflags += char16_t(*d);
        items[count++] = dflags.c_str();
    }
    embedded = true;
    if (appinit(count, items) != 0) {
        std::fprintf(stderr, "quorel fuzz: the interpreter did not start\n");
        std::exit(1);
    }
    lineinput = feed;
    echo = std::getenv("QUOREL_FUZZ_ECHO");
    if (!echo) charoutput = dropchar;
    // the system functions that start a shell
    for (const char16_t* name : {u"SH", u"CMD"}) {
        int code = sysfncode(name);
        sethandler(code, nonce_handler, nonce_handler);
    }
    interpreter = pthread_self();
    struct sigaction sa{};
    sa.sa_handler = strongintr;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(STRONGINTR, &sa, nullptr);
    std::thread(watch).detach();
}

}  // namespace

// The interpreter keeps memory that lives as long as the process, which the
// leak checks would report; libFuzzer's own check would also run every input
// that allocates a second time.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
// An undefined-behaviour report says where it came from.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    // before the flags given, which may set it otherwise
    static char noleaks[] = "-detect_leaks=0";
    args.insert(args.begin() + 1, noleaks);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

void fuzz_session(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        started = true;
        start();
    }
    at = data;
    end = data + size;
    cleared = told = false;
    base = static_cast<const char*>(__builtin_frame_address(0));
    promptdepth = -1;
    // what the session does before its first read counts as that line's
    linestart = nowms();
    if (!setjmp(finished)) enter_parseloop();
}
