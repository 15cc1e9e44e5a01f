// The program's entry and start-up and the command-line model.
//
// The option word is the one bound into the program where the system binds
// one (the Windows console program carries console mode and quiet resources);
// the Linux program keeps the fixed word below.  No command line is bound, so
// the real arguments pass through.  Windows, COM, GDI+, service and renderer
// start-up have no counterpart here.
#include "appshell/w3task.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/htmlrender.h"
#include "exec/startparm.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "platform/penv.h"
#include "platform/pnfs.h"
#include "platform/psignal.h"
#include "state/aplerror.h"
#include "state/settings.h"

uint32_t optionword = OW_CONSOLE | OW_QUIETRES;

bool sessionless = true;
void (*sessionchoose)(int count, const char16_t* const* items);
void (*sessionbegin)();
void (*sessionrefresh)();

bool nosessionmode() { return (optionword & OW_NOSESSION) || sessionless; }

using T16 = std::char_traits<char16_t>;

int getintoption(const char16_t* name) {
    const char16_t* v = get_setting(name, SET_ENV);
    if (v && T16::length(v) >= 4) return 0;
    if (!v) v = get_setting(name, SET_USUAL);
    int n = 0;
    for (; v && *v >= u'0' && *v <= u'9' && n < 100000000; v++) n = n * 10 + (*v - u'0');
    return n;
}

CmdList cmditems, cmdsettings, cmdrenderer;
bool cmdeditonly;
uint8_t stdsubst[3];


static bool is16(const char16_t* s, const char16_t* word) {
    return T16::compare(s, word, T16::length(word) + 1) == 0;
}

const char16_t** joincmdline(const char16_t* const* real, int nreal, const char16_t* const* bound,
                             int nbound, int* count) {
    *count = 0;
    auto out = static_cast<const char16_t**>(std::calloc(static_cast<size_t>(nreal) + nbound + 1, sizeof(char16_t*)));
    if (!out) return nullptr;
    int k = 0;
    for (int i = 0; i < nreal; i++) {
        if (is16(real[i], u"-apl")) {
            if (i + 1 < nreal) out[k++] = real[++i];
        } else if (!bound) {
            out[k++] = real[i];
        }
    }
    for (int j = 0; j < nbound; j++) out[k++] = bound[j];
    *count = k;
    return out;
}

static void append(CmdList& l, const char16_t* s) { l.items[l.count++] = s; }

static void addcmditems(int count, const char16_t* const* items) {
    for (int i = 0; i < count; i++) {
        const char16_t* s = items[i];
        if (is16(s, u"-cef")) {
            if (i + 1 < count) append(cmdrenderer, items[++i]);
        } else if (is16(s, u"-cef_all")) {
            while (++i < count) append(cmdrenderer, items[i]);
        } else if (T16::find(s, T16::length(s), u'=')) {
            append(cmdsettings, s);
        } else {
            append(cmditems, s);
            if (is16(s, u"-EDITONLY")) cmdeditonly = true;
        }
    }
}

int setcmditems(int count, const char16_t* const* items) {
    static char16_t exe16[4096];
    CmdList* lists[3] = {&cmditems, &cmdsettings, &cmdrenderer};
    cmdeditonly = false;
    for (CmdList* l : lists) {
        std::free(l->items);
        *l = {static_cast<const char16_t**>(std::calloc(static_cast<size_t>(count) + 2, sizeof(char16_t*))), 0};
    }
    if (!cmditems.items || !cmdsettings.items || !cmdrenderer.items) {
        for (CmdList* l : lists) std::free(l->items), l->items = nullptr;
        return 1;
    }
    char exe[4096];
    size_t n = penv_exepath(exe, sizeof exe);
    if (native_to16(exe, n, exe16, 4096) == SIZE_MAX) exe16[0] = 0;
    append(cmditems, exe16);
    append(cmditems, optionword & OW_CONSOLE ? u"-C" : u"+s");
    addcmditems(count, items);
    return 1;
}

void initstdhandles() {
    for (int fd = 0; fd < 3; fd++)
        if (!penv_fdopen(fd) && penv_nullfd(fd)) stdsubst[fd] = 1;
    if (setting_int(u"QUOREL_NO_STDIN", 0) == 1) stdsubst[0] = 1;
}

// The arguments joined; kept for the life of the process.
static const char16_t** joined;

int aplwinmain(int argc, char** argv) {
    // Faults from here on land in the fatal reporter.
    crash_install(fault_report);
    penv_optionword(&optionword);
    int n;
    const char16_t** args16 = penv_args(argc, argv, &n);
    if (!args16) return 9;
    int count;
    joined = joincmdline(args16, n, nullptr, 0, &count);
    if (!joined) return 9;
    return appinit(count, joined);
}

int (*guistart)();

int appinit(int count, const char16_t* const* items) {
    // Registered first, so the workspace memory is released after every later clean-up.
    std::atexit(segfreeall);
    // before the items are made: a development session turns console mode off
    if (sessionchoose) sessionchoose(count, items);
    setcmditems(count, items);
    // the choice reads settings (RunAsService) before the session and INIFILE are known
    regbasesettle();
    // a process the HTML renderer's library starts runs only the library's code
    if (htmlwin.bind && htmllib_issubprocess(count, items)) return htmllib_subprocess();
    if (guistart && guistart() != 0) return 9;
    return aplmain();
}

bool w3write(int fd, const void* bytes, size_t n) {
    if (!w3writable(fd)) aplerror(ERR_DOMAIN, 124, 0, "w3task", 1, u"Communication with AP lost");
    return crash_writeall(fd, bytes, n);
}

int64_t w3read(int fd, void* buf, size_t n) {
    if (!w3writable(fd)) aplerror(ERR_DOMAIN, 124, 0, "w3task", 1, u"Communication with AP lost");
    return pnfs_read(fd, buf, n);
}
