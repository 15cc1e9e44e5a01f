// The system-error report and the diagnostic texts of a crash.
//
// This build asks no one: the report that a dialog would show goes to standard
// error, and the answer is what the dialog's boxes would hold, read from the
// settings that store them.  Everything here may run in a damaged process:
// fixed buffers only, nothing from the workspace heap.
#include "appshell/crashtext.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/msgbox.h"
#include "memory/fatal.h"
#include "platform/penv.h"
#include "platform/psignal.h"
#include "state/services.h"
#include "state/settings.h"

constexpr int STDERR = 2;
constexpr int REPORTMAX = 4098;

const char* buildstamp() { return "Created: " __DATE__ " at " __TIME__; }

// ---- the report and the choice ----------------------------------------------------
namespace {
struct Text {
    char* buf;
    int cap, len;
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (len >= cap - 1) return;
        va_list ap;
        va_start(ap, fmt);
        int n = std::vsnprintf(buf + len, cap - len, fmt, ap);
        va_end(ap);
        if (n > 0) len = n < cap - len ? len + n : cap - 1;
    }
};
}  // namespace

int syserrorreport(char* buf, int cap, const char* msg, const char* path, int code) {
    if (cap > REPORTMAX + 1) cap = REPORTMAX + 1;
    Text t{buf, cap, 0};
    buf[0] = 0;
    if (code == 900)
        t.add("A paging error has occurred, probably because of a temporary network fault. "
              "Quorel APL cannot continue.");
    else if (code == 995)
        t.add("An exception has occurred in an external DLL.");
    else
        t.add("A fatal error has occurred. Quorel APL cannot continue.");
    char ws[CORENAMEMAX] = "";
    if (crashhooks.wsname) crashhooks.wsname(ws, sizeof ws);
    t.add("\n\nIn workspace %s (process ID:%d)\n\n", ws, crash_pid());
    t.add("%s\n\n", msg);
    t.add("Interpreter BuildID: 0x%x\n", exechecksum());
    t.add("Interpreter %s\n", buildstamp());
    t.add("Interpreter Version %i.%i.%i.%i / %i / %s\n\n", QV_MAJOR, QV_MINOR, QV_REVISION, 0, 64, "Unicode");
    t.add("\n");
    t.add("If you choose to generate an aplcore, it will be saved as: \"%s\".\n", path);
    if (code == 995)
        t.add("It may be possible to retrieve local variables and other objects from this file using []CY.");
    else
        t.add("It may be possible to retrieve objects from this file using:\n\n)COPY %s.", path);
    return t.len;
}

static void aplstack_stderr(void*) { crashhooks.aplstack(STDERR); }

int (*syserrordialog)(const char* msg, const char* path, int code, int64_t maxcores);

int syserrorchoice(const char* msg, const char* path, int code) {
    int64_t maxcores = setting_int(u"MaxAplcores", 10000);
    if (syserrordialog && !suppresspopups()) {
        int chosen = syserrordialog(msg, path, code, maxcores);
        return chosen >= 0 ? chosen : maxcores ? CHOICE_APLCORE : 0;
    }
    char report[REPORTMAX + 1];
    syserrorreport(report, sizeof report, msg, path, code);
    crash_puts(STDERR, report);
    crash_puts(STDERR, "\nAPL Stack trace->\n");
    bool walked = crashhooks.aplstack && crash_protected(aplstack_stderr, nullptr);
    crash_puts(STDERR, walked ? "<-End of APL Stack trace\n" : "Further stack not available\n");

    if (code == 995 && setting_int(u"ErrorOnExternalException", 0) != 0) return CHOICE_TRAPPABLE;
    int answer = 0;
    if (maxcores != 0 && setting_int(u"CreateAplcoreOnSyserror", 1) != 0)
        answer |= CHOICE_APLCORE;
    if (code > 989 && setting_int(u"PassExceptionsToOpSys", 0) != 0) answer |= CHOICE_PASSON;
    const char* dump = setting_a("quorel_core_file");
    if (dump && *dump) answer |= CHOICE_DUMP;
    return answer;
}

void crash_infobox(const char* text) {
    crash_puts(STDERR, text);
    crash_puts(STDERR, "\n");
}

int evlog_level() {
    // The environment's value is read into a buffer of 4 characters: one of 4
    // or more does not fit and counts as 0.
    if (const char* e = penv_getenv("QUOREL_EVENTLOGGINGLEVEL")) return std::strlen(e) < 4 ? std::atoi(e) : 0;
    return setting_int(u"QUOREL_EVENTLOGGINGLEVEL", 0);
}

EvlogEntry evlog_entry(int level) {
    switch (level) {
    case 1: case 2: return {EVT_INFORMATION, 0x40000008u};
    case 3: return {EVT_WARNING, 0x80000009u};
    case 4: case 5: return {EVT_ERROR, 0xC000000Au};
    default: return {EVT_SUCCESS, 0};
    }
}

bool evlog_report(int level, const char* text) {
    if (evlog_level() < 1) return false;
    // the configured source name when it is set and not too long
    char source[4 * 256 + 1] = "Quorel APL";
    const char16_t* name = get_setting(u"QUOREL_EVENTLOGNAME", 23);
    UW n = name ? std::char_traits<char16_t>::length(name) : 0;
    if (n && n <= 256 && native_from16(name, n, source, sizeof source) == SIZE_MAX) std::strcpy(source, "Quorel APL");
    EvlogEntry e = evlog_entry(level);
    return penv_eventlog(source, e.type, level, e.id, text);
}

void crash_evlog(const char* text) {
    if (evlog_level() < 1) return;
    crash_printf(STDERR, "Quorel event (error, category 5, id 0xC000000A): ");
    crash_infobox(text);
    evlog_report(5, text);
}

// ---- diagnostic texts -------------------------------------------------------------
static void valueline(int fd, const char* label, uint64_t v) {
    crash_printf(fd, "!%-32s 0x%016llx\n", label, static_cast<unsigned long long>(v));
}
static void shortline(int fd, const char* label, uint64_t v) {
    crash_printf(fd, "!%-32s 0x%llx\n", label, static_cast<unsigned long long>(v));
}

void cstacktrace(int fd) {
    void* addrs[63];
    int n = crash_backtrace(addrs, 63);
    for (int i = 0; i < n; i++) valueline(fd, "CStack:", reinterpret_cast<uintptr_t>(addrs[i]));
    crash_puts(fd, "!CStack: END.\n");
}

void exceptiontext(int fd) {
    if (!lastfault.signo) return;
    shortline(fd, "ExceptionCode:", static_cast<uint32_t>(lastfault.signo));
    shortline(fd, "ExceptionFlags:", static_cast<uint32_t>(lastfault.code));
    const char* names[32];
    uint64_t values[32];
    int n = crash_registers(names, values, 32);
    uint64_t ip = 0;
    for (int i = 0; i < n; i++)
        if (std::strcmp(names[i], "Rip:") == 0) ip = values[i];
    valueline(fd, "ExceptionAddress:", ip);
    valueline(fd, "ExceptionParameter:", reinterpret_cast<uintptr_t>(lastfault.addr));
    shortline(fd, "ErrorNumber:", static_cast<uint32_t>(lastfault.err));
    for (int i = 0; i < n; i++) valueline(fd, names[i], values[i]);
}

void addressspace(int fd) {
    crash_puts(fd, "!AddressSpace: Range Protect Offset Device Inode module\n");
    crash_puts(fd, "!AddressSpace:\n");
    crash_memmap(fd, "!AddressSpace: ");
}

void writeprocdump(const char* name) {
    char buf[4096];
    if (!name) {
        const char* v = setting_a("quorel_core_file");
        if (!v || !*v) return;
        std::snprintf(buf, sizeof buf, "%s", v);
        name = buf;
    }
    int fd = crash_create(name);
    if (fd < 0) {
        crash_printf(STDERR, "Failed to write process dump file, error %i\n", errno);
        return;
    }
    crash_printf(fd, "!Quorel process dump, process %d\n", crash_pid());
    exceptiontext(fd);
    cstacktrace(fd);
    addressspace(fd);
    crash_close(fd);
    if (procdumphook) procdumphook(name);
}

void (*procdumphook)(const char* name);

int externalexception() {
    if (syserr_quiet) return 0;
    if (setting_int(u"ErrorOnExternalException", 0) != 0) return 1;
    errno = lastfault.err;
    syserror_exc(996);
    return 0;
}
