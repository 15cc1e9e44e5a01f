// The fatal-error reporter: builds the "Syserror" message, asks what to do,
// writes the crash file of the workspace under a name that may be numbered
// automatically, tells the user and the event log, and ends the process with
// exit code 3.
#include "memory/fatal.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appshell/crashtext.h"
#include "appshell/w3task.h"
#include "platform/psignal.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "wsimage/wsfile.h"

int syserr_entries;
bool syserr_quiet;
CrashHooks crashhooks;
CrashHookFn crashhook;

constexpr uint32_t ERR_EXTDLL = 91;   // EXTERNAL DLL EXCEPTION
constexpr int PATHMAX = 4096;

void syserr_dllexc() {
    syserr_entries = 0;
    lastfault.signo = 0;   // the fault is the APL error's now
    aplerror(ERR_EXTDLL, 0, 0, "pockutil.c", 1076);
}

// ---- crash-file names ------------------------------------------------------------
int64_t corename_number(const char* name, const char* prefix, const char* suffix) {
    size_t pl = std::strlen(prefix);
    if (std::strncmp(name, prefix, pl) != 0) return -1;
    const char* d = name + pl;
    const char* e = d;
    while (*e >= '0' && *e <= '9') e++;
    // At most 18 digits: the number and its successor stay within 64 bits.
    if (e == d || e - d > 18 || std::strcmp(e, suffix) != 0) return -1;
    return std::strtoll(d, nullptr, 10);
}

namespace {
struct CoreScan {
    const char* prefix;
    const char* suffix;
    int64_t count;
    int64_t oldnum, newnum;
    struct timespec oldtime, newtime;
    char oldest[CORENAMEMAX];
};

int tscmp(const struct timespec& a, const struct timespec& b) {
    if (a.tv_sec != b.tv_sec) return a.tv_sec < b.tv_sec ? -1 : 1;
    if (a.tv_nsec != b.tv_nsec) return a.tv_nsec < b.tv_nsec ? -1 : 1;
    return 0;
}

// Only files of exactly the pattern's form count: never another file that
// merely contains the prefix.  Ties in time go to the number.
void corescan_entry(const CrashDirEntry& e, void* data) {
    auto* s = static_cast<CoreScan*>(data);
    int64_t n = corename_number(e.name, s->prefix, s->suffix);
    if (n < 0 || std::strlen(e.name) >= CORENAMEMAX) return;
    if (s->count++ == 0 || tscmp(e.mtime, s->newtime) > 0 || (tscmp(e.mtime, s->newtime) == 0 && n > s->newnum)) {
        s->newtime = e.mtime;
        s->newnum = n;
    }
    if (s->count == 1 || tscmp(e.mtime, s->oldtime) < 0 || (tscmp(e.mtime, s->oldtime) == 0 && n < s->oldnum)) {
        s->oldtime = e.mtime;
        s->oldnum = n;
        std::strcpy(s->oldest, e.name);
    }
}

// Build folder + prefix + number + suffix within room bytes for the file part:
// the prefix is shortened first (at a character boundary), then the number cut.
// The folder and room together stay within CORENAMEMAX - 1 bytes.
void corename_build(char* out, const char* dir, const char* prefix, int64_t n, const char* suffix, size_t room) {
    char num[24];
    size_t nl = static_cast<size_t>(std::snprintf(num, sizeof num, "%" PRId64, n));
    size_t dl = std::strlen(dir), pl = std::strlen(prefix), sl = std::strlen(suffix);
    std::memcpy(out, dir, dl);
    char* o = out + dl;
    if (nl + sl > room) {
        if (nl > room) nl = room;
        pl = sl = 0;
    } else if (pl + nl + sl > room) {
        pl = room - nl - sl;
        while (pl > 0 && (static_cast<unsigned char>(prefix[pl]) & 0xC0) == 0x80) pl--;
    }
    std::memcpy(o, prefix, pl);
    std::memcpy(o + pl, num, nl);
    std::memcpy(o + pl + nl, suffix, sl);
    o[pl + nl + sl] = 0;
}
}  // namespace

void corename_next(char* name, int64_t limit) {
    char* star = std::strchr(name, '*');
    if (!star) return;
    const char* slash = crash_lastsep(name);
    if (std::strchr(star + 1, '*') || (slash && slash > star)) {
        std::strcpy(name, DEFAULTCORENAME);
        return;
    }
    size_t dl = slash ? static_cast<size_t>(slash - name) + 1 : 0;
    char dir[CORENAMEMAX], prefix[CORENAMEMAX], suffix[CORENAMEMAX];
    std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(dl), name);
    std::snprintf(prefix, sizeof prefix, "%.*s", static_cast<int>(star - name - dl), name + dl);
    std::snprintf(suffix, sizeof suffix, "%s", star + 1);
    size_t room = CORENAMEMAX - 1 - dl;

    CoreScan s{};
    s.prefix = prefix;
    s.suffix = suffix;
    crash_dirwalk(dir, corescan_entry, &s);
    char path[CORENAMEMAX + CORENAMEMAX];
    // A limit of 0 or less writes no crash file at all: then nothing is deleted either.
    if (limit > 0 && s.count >= limit) {
        std::snprintf(path, sizeof path, "%s%s", dir, s.oldest);
        crash_unlink(path);
    }
    // The newest file's number + 1, moving on past names that exist: a crash
    // file never replaces another file.
    int64_t n = s.count ? s.newnum + 1 : 1;
    for (int tries = 0; tries < 1000; tries++, n++) {
        corename_build(path, dir, prefix, n, suffix, room);
        if (!crash_exists(path)) break;
    }
    std::strcpy(name, path);
}

void aplcorename(char* name) {
    static int64_t limit = INT_MAX;   // the last value read stays for later calls
    if (!std::strchr(name, '*')) return;
    if (const char* v = setting_a("MAXAPLCORES")) limit = std::strtoll(v, nullptr, 10);
    corename_next(name, limit);
}

// ---- the report ------------------------------------------------------------------
// The process ends here with exit code 3: through the ordinary ending of the
// interpreter once it has started, except after a processor fault, when nothing
// more of the interpreter runs.
[[noreturn]] static void fatalend() {
    if (crash_insignal()) crash_exit(3);
    if (aplstarted) {
        aplexitcode = 3;
        aplexit_force2 = false;
        aplerror(ERR_OFF, 0, 0, "pockutil.c", 1181);
    }
    aplexit(3);
}

// A text cut to its buffer.
static void textf(char* buf, size_t cap, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
static void textf(char* buf, size_t cap, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, cap, fmt, ap);
    va_end(ap);
}

// Returns only when the exception that code reports is to go on (quiet mode).
static void fatalreport(int code, const char* fmta, const char* fmtb, va_list ap) {
    int err = errno;
    va_list apb;
    va_copy(apb, ap);
    if (crashhook) {
        va_list first;
        va_copy(first, ap);
        long arg = std::strchr(fmta, '%') ? va_arg(first, int) : 0;
        va_end(first);
        crashhook(code, fmta, fmtb, arg);
    }
    if (code == 995 && setting_int(u"ErrorOnExternalException", 0) != 0) syserr_dllexc();
    if (syserr_entries++ != 0) crash_exit(3);   // a fatal error while reporting one

    char name[CORENAMEMAX];
    std::strcpy(name, DEFAULTCORENAME);
    const char* v = setting_a("APLCORENAME");
    if (v && *v && std::strlen(v) < CORENAMEMAX) {
        std::strcpy(name, v);
        aplcorename(name);
    }
    if (crash_pagingfault()) code = 900;

    char path[PATHMAX];
    if (!crash_fullname(name, path, sizeof path)) std::strcpy(path, name);

    char msga[1024], msgb[1024];
    int k = std::snprintf(msga, sizeof msga, "Syserror: %i ", code);
    std::vsnprintf(msga + k, sizeof msga - k, fmta, ap);
    std::snprintf(msgb, sizeof msgb, "Syserror: %i ", code);
    std::vsnprintf(msgb + k, sizeof msgb - k, fmtb, apb);
    va_end(apb);

    int opts = syserrorchoice(msga, path, code);
    bool written = false;
    if ((opts & CHOICE_APLCORE) && setting_int(u"MaxAplcores", 1) != 0) {
        errno = err;
        written = write_core_file(path, code, msgb, 0) != 0;
    }
    if (opts & CHOICE_DUMP) writeprocdump(nullptr);
    if (opts & CHOICE_TRAPPABLE) syserr_dllexc();

    char status[512 + PATHMAX];
    if (written) {
        textf(status, sizeof status, "An aplcore file \"%s\" has been created.", path);
        crash_infobox(status);
        textf(status, sizeof status, "%s\nAn aplcore file \"%s\" has been created.", msga, path);
    } else {
        textf(status, sizeof status, "%s\n  Aplcore was not created.", msga);
        crash_infobox(status);
    }
    crash_evlog(status);

    if (code >= 990 && (opts & CHOICE_PASSON)) {
        syserr_quiet = true;
        return;
    }
    fatalend();
}

void syserror2(int code, const char* fmta, const char* fmtb, ...) {
    va_list ap;
    va_start(ap, fmtb);
    fatalreport(code, fmta, fmtb, ap);
    va_end(ap);
    fatalend();
}

void syserror(int code, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    fatalreport(code, fmt, fmt, ap);
    va_end(ap);
    fatalend();
}

void syserrcode(int code) { syserror(code, "code: %i ", errno); }

static void fatalreportf(int code, const char* fmta, const char* fmtb, ...) {
    va_list ap;
    va_start(ap, fmtb);
    fatalreport(code, fmta, fmtb, ap);
    va_end(ap);
}

void syserror_exc(int code) { fatalreportf(code, "code: %i ", "code: %i ", errno); }

void fault_report(int guard) {
    if (syserr_quiet) return;
    if (guard == 996) {
        if (externalexception()) syserr_dllexc();
    } else {
        syserror_exc(guard);
    }
}
