// The Status window's output and its switches.
#include "tools/status.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appshell/devmenus.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "guiobj/guicheck.h"
#include "platform/penv.h"
#include "state/settings.h"
#include "tools/zolt.h"

StatusServices statussvc;
void (*status_outputhook)(const char16_t*, const char16_t*, int32_t);

namespace {
int32_t mask = -1;
int autoshow = -1;
constexpr size_t PATHCAP = 256, PRINTCAP = 2048;

// The echo on standard error, in runs of at most 64 units: a CR its line
// end, an LF after it nothing.
void echo(const char16_t* text, size_t n) {
    uint8_t out[4 * 64];
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && j - i < 64 && text[j] != u'\r' && text[j] != u'\n') j++;
        if (W m = toutf8(text + i, 2, j - i, out, sizeof out, 0); m > 0) std::fwrite(out, 1, size_t(m), stderr);
        if (j < n && (text[j] == u'\r' || text[j] == u'\n')) {
            if (text[j] == u'\r') std::fputc('\n', stderr);
            j++;
        }
        i = j;
    }
    std::fflush(stderr);
}
}  // namespace

int32_t status_mask() {
    if (mask < 0) mask = int32_t(setting_int(u"StatusFlags", 7));
    // a negative setting would be read again at every output
    if (mask < 0) mask = 7;
    return mask;
}

bool status_autoshow() {
    if (autoshow < 0) autoshow = setting_int(u"ShowStatusOnError", 1) != 0;
    return autoshow;
}

bool status_setautoshow(bool v) {
    bool was = status_autoshow();
    autoshow = v;
    return was;
}

bool status_exists() { return statussvc.exists && statussvc.exists(); }

void status_write(const char16_t* text, size_t n, int32_t cls) {
    if (status_outputhook) {
        char path8[PATHCAP];
        size_t k = penv_exepath(path8, PATHCAP);
        char16_t path[PATHCAP];
        size_t i = 0;
        // the path's bytes widened: the hook wants it only to tell processes apart
        for (; i < k && i + 1 < PATHCAP; i++) path[i] = char16_t(uint8_t(path8[i]));
        path[i] = 0;
        status_outputhook(path, text, cls);
    }
    if (zoltclient && !(cls & SC_LOCAL)) {
        zolt_statusoutput(text, cls);
        return;
    }
    // opening the window may itself report (a settings write that fails): once
    static bool opening;
    if (status_autoshow() && !status_exists() && statussvc.open && !opening) {
        opening = true;
        statussvc.open();
        opening = false;
    }
    if (status_exists()) statussvc.append(text, n, cls);
    if ((cls & SC_ECHO) && (optionword & OW_CONSOLE)) echo(text, n);
}

void statusprint(const char16_t* text, int32_t cls) {
    if (!(cls & status_mask())) return;
    char16_t buf[PRINTCAP + 3];
    size_t n = std::char_traits<char16_t>::length(text);
    if (n > PRINTCAP) n = PRINTCAP;
    std::memcpy(buf, text, n * sizeof(char16_t));
    buf[n++] = u'\r';
    buf[n++] = u'\n';
    buf[n] = 0;
    status_write(buf, n, cls);
}

void statusprint_indent(int count, const char16_t* text, int32_t cls) {
    for (int i = 0; i < count; i++)
        if (cls & status_mask()) status_write(u"\t", 1, cls);
    statusprint(text, cls);
}

int32_t status_colourelement(int32_t cls) {
    return cls & SC_INFO ? 100 : cls & SC_ERROR ? 101 : cls & (SC_WARN | SC_WARN2) ? 102 : 0;
}

int32_t status_linecount() { return status_exists() ? statussvc.linecount() : -1; }

bool status_console() { return !statussvc.append || (optionword & OW_CONSOLE); }

int32_t status_textwidth(const char16_t* text, size_t count) {
    if (status_console()) return int32_t(count < 0xFFFF ? count : 0xFFFF);
    return statussvc.textwidth ? statussvc.textwidth(text, count) : 0;
}

void status_vreport(int32_t cls, const char* fmt, va_list ap) {
    char text[PRINTCAP + 1];
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (!(cls & status_mask())) return;
    if (status_console()) return statuswrite(text, true);
    char16_t wide[PRINTCAP + 1];
    W n = fromutf8(reinterpret_cast<const uint8_t*>(text), std::strlen(text), wide, 2, PRINTCAP);
    wide[n < 0 ? PRINTCAP : n] = 0;
    statusprint(wide, cls);
}

#define REPORTER(name, cls)                 \
    void name(const char* fmt, ...) {       \
        va_list ap;                         \
        va_start(ap, fmt);                  \
        status_vreport(cls, fmt, ap);       \
        va_end(ap);                         \
    }
REPORTER(status_note, SC_INFO)
REPORTER(status_warn, SC_WARN)
REPORTER(status_info, SC_ERROR | SC_ECHO)
REPORTER(statusprintf, SC_ERROR)
#undef REPORTER

void status_toggleauto() {
    bool now = !status_autoshow();
    status_setautoshow(now);
    gui_setcheckall(CM_AUTOSTATUS, now);
    if (!nosessionmode()) regwritestring(u"ShowStatusOnError", now ? u"1" : u"0");
}

uint32_t status_elementrgb(int32_t code, bool back) {
    if (editorcoloursloaded) {
        const uint8_t* c = back ? editorcolours.bg[code & 255] : editorcolours.fg[code & 255];
        return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
    }
    for (const ColourElement& e : colourelements)
        if (e.name && e.code == code && (e.flags & (back ? CE_BACK : CE_FORE))) return e.key;
    return 0;
}
