// Configuration lookup by name through the command line, the environment, the
// settings store and the built-in defaults.
#include "state/settings.h"

#include <cstring>
#include <string>

#include "appshell/w3task.h"
#include "format/utf.h"
#include "platform/penv.h"
#include "state/aplerror.h"

SettingDefault SettingDefaults[] = {
    {u"MAXWS", u"256M", 1},
    {u"LOG_SIZE", u"800", 1},
    {u"TMP", u"", 1},
    {u"MAPCHARS", u"ce6affe1dbb28ca6", 1},
    {u"APLNID", u"0", 1},
    {u"CONFIRM_SESSION_DELETE", u"1", 1},
    {u"LOG_FILE", u"nul", 1},
    {u"TERM", u"WIN", 1},
    {u"WSPATH", u".", 1},
    {u"AUTOFORMAT", u"1", 1},
    {nullptr, nullptr, 0},
};

constexpr size_t NORMCAP = 256;
constexpr size_t VALCAP = 32768;

static char16_t normbuf[NORMCAP];
static char16_t storebuf[VALCAP];   // sources 4 and 8
static char16_t envbuf[VALCAP];     // source 2

using T16 = std::char_traits<char16_t>;

static char16_t upper16(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

const char16_t* setting_normname(const char16_t* name) {
    size_t n = T16::length(name);
    if (n >= NORMCAP - 1) return name;
    bool changed = false;
    for (size_t i = 0; i <= n; i++) {
        char16_t c = name[i] == u'\\' ? u'_' : upper16(name[i]);
        changed |= c != name[i];
        normbuf[i] = c;
    }
    return changed ? normbuf : name;
}

const char16_t* setting_cmdline(const char16_t* name) {
    size_t n = T16::length(name);
    for (int i = 0; i < cmdsettings.count; i++) {
        const char16_t* s = cmdsettings.items[i];
        size_t k = 0;
        while (k < n && s[k] && upper16(s[k]) == upper16(name[k])) k++;
        if (k == n && s[n] == u'=') return s + n + 1;
    }
    return nullptr;
}

// The environment variable name as 16-bit text in envbuf, or null.  A name or
// value that cannot be converted within the buffers counts as absent.
static const char16_t* envsetting(const char16_t* name) {
    char n8[1024];
    if (native_from16(name, T16::length(name), n8, sizeof n8) == SIZE_MAX) return nullptr;
    const char* v = penv_getenv(n8);
    if (!v) return nullptr;
    return native_to16(v, std::strlen(v), envbuf, VALCAP) == SIZE_MAX ? nullptr : envbuf;
}

const char16_t* get_setting(const char16_t* name, int mask) {
    const char16_t* norm = setting_normname(name);
    bool renamed = norm != name;
    const char16_t* v;
    if (mask & SET_CMDLINE) {
        if ((v = setting_cmdline(name))) return v;
        if (renamed && (v = setting_cmdline(norm))) return v;
    }
    if ((mask & SET_ENV) && !(optionword & OW_NOENV)) {
        if ((v = envsetting(name))) return v;
        if (renamed && (v = envsetting(norm))) return v;
    }
    if ((mask & SET_SPECIAL) && (v = specialsetting(name, storebuf, VALCAP))) return v;
    if ((mask & SET_MACHINE) && machinesetting(name, storebuf, VALCAP) >= 0) return storebuf;
    if (mask & SET_DEFAULTS) {
        for (SettingDefault* d = SettingDefaults; d->name; d++) {
            if (T16::compare(d->name, name, T16::length(d->name) + 1) == 0) {
                d->used = 1;
                return d->value;
            }
        }
    }
    return nullptr;
}

// Leading blanks, an optional sign and decimal digits, clamped to the range.
static int64_t decimal16(const char16_t* s) {
    while (*s == u' ' || (*s >= u'\t' && *s <= u'\r')) s++;
    bool neg = *s == u'-';
    if (*s == u'-' || *s == u'+') s++;
    uint64_t v = 0, lim = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; *s >= u'0' && *s <= u'9'; s++) {
        unsigned d = *s - u'0';
        v = v > (lim - d) / 10 ? lim : v * 10 + d;
    }
    return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

int64_t setting_int(const char16_t* name, int64_t def) {
    const char16_t* v = get_setting(name, SET_USUAL);
    return v && *v ? decimal16(v) : def;
}

const char* setting_a(const char* name) {
    // Native text carries every character, so values are not cut to bytes.
    static char value[VALCAP * 3];
    char16_t n16[1024];
    if (native_to16(name, std::strlen(name), n16, 1024) == SIZE_MAX) return nullptr;
    const char16_t* v = get_setting(n16, SET_USUAL);
    if (!v || native_from16(v, T16::length(v), value, sizeof value) == SIZE_MAX) return nullptr;
    return value;
}

size_t setting_buf(const char16_t* name, const char16_t* def, char16_t* buf, size_t count, int mask) {
    const char16_t* v = get_setting(name, mask);
    size_t n = v ? T16::length(v) : 0;
    const char16_t* src = v && n + 1 < count ? v : def ? def : u"";
    if (count) {
        size_t k = T16::length(src);
        if (k >= count) k = count - 1;
        T16::copy(buf, src, k);
        buf[k] = 0;
    }
    return v ? n + 1 : 0;
}

const char32_t* setting_logfile() {
    constexpr size_t LOGCAP = 1024;
    static char32_t path[LOGCAP];
    const char16_t* v = get_setting(u"LOG_FILE", SET_USUAL);
    if (!v) return nullptr;
    // at most LOGCAP - 1 characters and the terminator
    if (wtochar32(path, LOGCAP, v) >= LOGCAP) APLERR(ERR_LIMIT);
    return path;
}
