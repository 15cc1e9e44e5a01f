// The member list's size text.
#include "tools/wslist.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "appshell/w3task.h"
#include "state/settings.h"

namespace {

const char16_t* const MODETEXTS[] = {u"LargeIcons", u"SmallIcons", u"ListView", u"ReportView"};
constexpr size_t PATHCAP = 512;

// key followed by "\ListMode" in out; false when it does not fit.
bool modepath(const char16_t* key, char16_t* out) {
    static const char16_t tail[] = u"\\ListMode";
    size_t n = 0;
    while (key[n]) n++;
    if (n + sizeof tail / sizeof *tail > PATHCAP) return false;
    std::memcpy(out, key, n * sizeof *key);
    std::memcpy(out + n, tail, sizeof tail);
    return true;
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool sameword(const char16_t* a, const char16_t* b) {
    for (; *a && *b; a++, b++)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

}  // namespace

char16_t* fmtsize(uint64_t count, char16_t* buf, size_t cap, bool withbytes) {
    static const char* const units[] = {"b", "Kb", "Mb", "Gb", "Tb", "Pb", "Eb", "Zb", "Yb"};
    if (cap == 0) return buf;
    char text[96];
    if (count == UINT64_MAX) {
        std::strcpy(text, "N/A");
    } else {
        double q = double(count);
        int k = 0;
        for (; q > 1024 && k < 8; k++) q /= 1024;
        int n = std::snprintf(text, sizeof text, "%-9.4g", q);
        char* blank = std::strchr(text, ' ');
        if (blank) n = int(blank - text);
        n += std::snprintf(text + n, sizeof text - size_t(n), "%s", units[k]);
        // the whole count: a 32-bit figure would be wrong past 2 GB
        if (withbytes) std::snprintf(text + n, sizeof text - size_t(n), " (%" PRIu64 " bytes)", count);
    }
    size_t i = 0;
    for (; text[i] && i + 1 < cap; i++) buf[i] = char16_t(text[i]);
    buf[i] = 0;
    return buf;
}

int32_t wslist_loadmode(const char16_t* key, int32_t def) {
    char16_t path[PATHCAP];
    if (!modepath(key, path)) return def;
    const char16_t* v = get_setting(path, SET_USUAL);
    size_t n = 0;
    while (v && v[n] && n < 254) n++;
    if (!v || n >= 254) return def;
    for (int32_t i = 0; i < 4; i++)
        if (sameword(v, MODETEXTS[i])) return WSLIST_LARGEICONS + i;
    return def;
}

void wslist_savemode(const char16_t* key, int32_t command) {
    char16_t path[PATHCAP];
    if (command < WSLIST_LARGEICONS || command > WSLIST_REPORT || (optionword & OW_NOSESSION) || !modepath(key, path)) return;
    regwritestring(path, MODETEXTS[command - WSLIST_LARGEICONS]);
}
