// Service names, the service command line, the status record and the
// failure texts.
#include "appshell/service.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/penv.h"

void service_name(const char16_t* value, char16_t* out) {
    size_t n = value ? std::char_traits<char16_t>::length(value) : 0;
    if (n >= SERVICENAMEMAX) n = 0;
    if (n) std::memcpy(out, value, n * sizeof(char16_t));
    out[n] = 0;
}

// A quoted program runs to its closing quote, an unquoted one to the first
// blank or tab.
const char16_t* service_args(const char16_t* s) {
    if (*s == u'"') {
        s++;
        while (*s && *s != u'"') s++;
        if (*s) s++;
    } else {
        while (*s && *s != u' ' && *s != u'\t') s++;
    }
    return s;
}

int64_t service_cmdline(const char16_t* module, const char16_t* cmdline, char16_t* out, size_t cap) {
    static const char16_t install[] = u"APL_ServiceInstall", run[] = u"    APL_ServiceRun", tail[] = u" RunAsService=1";
    constexpr size_t WORD = sizeof install / sizeof(char16_t) - 1;
    static_assert(sizeof install == sizeof run);
    size_t at = 0;
    auto put = [&](const char16_t* s, size_t n) {
        if (at + n >= cap) return false;
        std::memcpy(out + at, s, n * sizeof(char16_t));
        at += n;
        return true;
    };
    size_t nmod = std::char_traits<char16_t>::length(module);
    if (!put(u"\"", 1) || !put(module, nmod) || !put(u"\"", 1)) return -1;
    const char16_t* s = service_args(cmdline);
    bool argstart = true;
    for (; *s; s++) {
        if (argstart && !std::char_traits<char16_t>::compare(s, install, WORD)) {
            if (!put(run, WORD)) return -1;
            s += WORD - 1;
            argstart = false;
            continue;
        }
        if (!put(s, 1)) return -1;
        argstart = *s == u' ' || *s == u'\t';
    }
    if (!put(tail, sizeof tail / sizeof(char16_t) - 1)) return -1;
    out[at] = 0;
    return int64_t(at);
}

bool service_setstate(uint32_t* status, const int64_t* items, int64_t n) {
    if (n > SERVICESTATUSN) return false;
    for (int64_t i = 0; i < n; i++)
        if (items[i] < 0 || items[i] > 0xFFFFFFFFll) return false;
    for (int64_t i = 0; i < n; i++) status[i] = uint32_t(items[i]);
    return true;
}

void service_failtext(char* buf, size_t cap, const char16_t* name, const char* action, const char* api, uint32_t code) {
    char nm[SERVICENAMEMAX * 4];
    if (native_from16(name, std::char_traits<char16_t>::length(name), nm, sizeof nm) == SIZE_MAX) nm[0] = 0;
    std::snprintf(buf, cap, "Service %s %s failed: (%s failed, error code = %u)", nm, action, api, code);
}
