// Start-up parameters and the debugging switches.
#include "exec/startparm.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "appshell/w3task.h"
#include "platform/penv.h"
#include "session/config.h"
#include "state/settings.h"

uint32_t DFLAGS;
// The size the defaults table gives, until startparams reads the setting.
uint64_t MAXWS = uint64_t(256) << 20;
uint64_t WSBASEADDR;
char16_t aplfolder[APLFOLDERCAP];

using T16 = std::char_traits<char16_t>;

void dflags_parse(const char* letters) {
    for (const char* p = letters; *p; p++) {
        uint32_t bit;
        switch (*p) {
        case '1': case 'd': bit = 0x1; break;
        case 'c': bit = 0x2; break;
        case '4': bit = 0x4; break;
        case 'K': bit = 0x8; break;
        case 'M': bit = 0x10; break;
        case 'S': bit = DF_STRESS; break;
        case 'W': bit = 0x40; break;
        case 'w': bit = 0x80; break;
        case 'h': bit = DF_ORPHANS; break;
        case 'H': bit = 0x200; break;
        case 'P': bit = DF_PLAINKERN; break;
        case 'V': bit = DF_SSEKERN; break;
        default: DFLAGS = 0; return;   // an unknown letter cancels every switch
        }
        DFLAGS |= bit;
    }
}

void startfail(const char16_t* name) {
    char n8[1024];
    if (native_from16(name, T16::length(name), n8, sizeof n8) == SIZE_MAX) n8[0] = 0;
    std::fprintf(stderr, "Quorel APL could not initialise because of a bad startup value for %s.\n", n8);
    aplexit(1);
}

uint64_t sizeparam(uint64_t minimum, uint64_t def, const char16_t* name) {
    const char16_t* v = get_setting(name, SET_USUAL);
    if (!v || !*v) return def;
    uint64_t value = 0;
    int kept = 0;
    // The text is digits, then at most a unit letter and a B: a digit after
    // a letter, or a third letter, makes it malformed.
    char16_t unit = 0, after = 0;
    for (; *v && *v != u'\n'; v++) {
        char16_t c = *v;
        if (c == u' ' || c == u'\t') continue;
        if (c == u'#') break;
        if (++kept > 20) startfail(name);
        if (c >= u'0' && c <= u'9') {
            unsigned d = c - u'0';
            // Refuse a value that does not fit rather than let it wrap.
            if (unit || value > (UINT64_MAX - d) / 10) startfail(name);
            value = value * 10 + d;
        } else if (!unit) {
            unit = c;
        } else if (!after) {
            after = c;
        } else {
            startfail(name);
        }
    }
    if (after && after != u'B' && after != u'b') startfail(name);
    int shift;
    switch (unit) {
    case 0:   // a bare number is in K
    case u'K': case u'k': shift = 10; break;
    case u'M': case u'm': shift = 20; break;
    case u'G': case u'g': shift = 30; break;
    case u'T': case u't': shift = 40; break;
    case u'P': case u'p': shift = 50; break;
    case u'E': case u'e': shift = 60; break;
    default: startfail(name);   // B straight after the digits among them
    }
    if (value > (UINT64_MAX >> shift)) startfail(name);
    value <<= shift;
    return value < minimum ? minimum : value;
}

int memsizetext(uint64_t bytes, char* out, int cap) {
    const char* unit = "KB";
    uint64_t n = bytes >> 10;
    if (bytes >= 0x280000001) { unit = "GB"; n = bytes >> 30; }
    else if (bytes > 0x100000) { unit = "MB"; n = bytes >> 20; }
    int k = std::snprintf(out, static_cast<size_t>(cap), "%" PRIu64 " %s", n, unit);
    return k < cap ? k : cap - 1;
}

// The installation folder: the value up to a line feed without the blanks
// around it (folder names may hold blanks and "#").
static void readfolder() {
    const char16_t* v = get_setting(u"QUOREL", SET_USUAL);
    if (!v) v = u"/usr/quorel";
    size_t n = 0;
    while (v[n] && v[n] != u'\n') n++;
    while (n && (*v == u' ' || *v == u'\t')) v++, n--;
    while (n && (v[n - 1] == u' ' || v[n - 1] == u'\t' || v[n - 1] == u'\r')) n--;
    if (n >= APLFOLDERCAP) startfail(u"QUOREL");
    T16::copy(aplfolder, v, n);
    aplfolder[n] = 0;
}

void startparams() {
    readfolder();
    MAXWS = sizeparam(0x400000, 0x400000, u"MAXWS");
    WSBASEADDR = sizeparam(0, 0, u"APL_WS_BASEADDR");
    ide_initsettings();
}

// ---- brace templates ---------------------------------------------------------------

static char16_t upper16(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

static bool fieldis(const char16_t* entry, const char16_t* name, size_t len) {
    for (size_t i = 0; i < len; i++)
        if (!entry[i] || upper16(entry[i]) != upper16(name[i])) return false;
    return entry[len] == 0;
}

// The text of field name (len units) from the first table of chain that knows it.
static size_t writefield(const char16_t* name, size_t len, char16_t* out, size_t cap, const BraceTable* chain) {
    for (const BraceTable* t = chain; t; t = t->next) {
        for (const BraceEntry* e = t->entries; e && e->name; e++)
            if (fieldis(e->name, name, len)) return t->write(e->arg, out, cap);
        if (t->fallback) return t->fallback(name, len, out, cap);
    }
    return 0;
}

size_t expandbraces(const char16_t* tmpl, char16_t* out, size_t cap, const BraceTable* chain) {
    if (cap == 0) return 0;
    size_t n = 0;
    for (const char16_t* p = tmpl; *p && n + 1 < cap;) {
        const char16_t* close = nullptr;
        if (*p == u'{' && p[1] && p[1] != u'{') close = T16::find(p + 1, T16::length(p + 1), u'}');
        if (!close) {
            out[n++] = *p++;
            continue;
        }
        size_t k = writefield(p + 1, size_t(close - p - 1), out + n, cap - 1 - n, chain);
        n += k < cap - 1 - n ? k : cap - 1 - n;   // a writer never takes more than the room left
        p = close + 1;
    }
    out[n] = 0;
    return n;
}
