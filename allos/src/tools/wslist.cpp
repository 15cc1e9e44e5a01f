// The member list's size text.
#include "tools/wslist.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "appshell/w3task.h"
#include "exec/names.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "session/devtools.h"
#include "state/settings.h"
#include "state/symtab.h"
#include "tools/findobj.h"
#include "tools/memberops.h"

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

void copyout(char16_t* buf, size_t cap, const char* text) {
    size_t i = 0;
    for (; text[i] && i + 1 < cap; i++) buf[i] = char16_t(text[i]);
    buf[i] = 0;
}

W* lookup(const char16_t* name) {
    size_t n = 0;
    while (name[n]) n++;
    W* node = nslookup16(name, UW(n));
    return node && symclass(node) != NC_UNDEF ? node : nullptr;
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
    copyout(buf, cap, text);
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

// ---- columns, cells and order --------------------------------------------------------------

const WsListColumn WSLIST_COLUMNS[WSLIST_NCOLUMNS] = {
    {u"Name", false, 120},        {u"Message", false, 0}, {u"Location", false, 120},    {u"Type", false, 100},
    {u"Description", false, 120}, {u"Size", true, 75},    {u"Modified on", false, 150}, {u"Modified by", false, 100},
};

namespace {

// The columns of the sort commands from 505 on.
const int32_t SORTCOLUMNS[] = {WSC_NAME,        WSC_TYPE,     WSC_SIZE,       WSC_MODIFIEDON,
                               WSC_DESCRIPTION, WSC_LOCATION, WSC_MODIFIEDBY, WSC_MESSAGE};

// The bytes the member at node takes, negative when unknown.
int64_t nodesize(W* node) {
    ProtectedLocal slot;
    protpush(&slot, si_ref(A(node)));
    const int64_t size = nameobjsize(&slot.pocket);
    protdrop(&slot);
    return size;
}

}  // namespace

int32_t wslist_sortcolumn(int32_t command) {
    return command >= WSLIST_SORTFIRST && command <= WSLIST_SORTLAST ? SORTCOLUMNS[command - WSLIST_SORTFIRST] : -1;
}

int32_t wslist_columnsort(int32_t column) {
    for (int32_t i = 0; i <= WSLIST_SORTLAST - WSLIST_SORTFIRST; i++)
        if (SORTCOLUMNS[i] == column) return WSLIST_SORTFIRST + i;
    return 0;
}

int wslist_cmptext(const char16_t* a, const char16_t* b) {
    for (; *a && *b; a++, b++) {
        if (*a == *b) continue;
        const char16_t x = lower(*a), y = lower(*b);
        if (x != y) return x < y ? -1 : 1;
    }
    return *a ? 1 : *b ? -1 : 0;
}

const char16_t* wslist_tiptext(int32_t command) {
    static const struct {
        int32_t command;
        const char16_t* text;
    } tips[] = {
        {22, u"List parent"},          {501, u"Large Icons"},        {502, u"Small Icons"},
        {503, u"List"},                {504, u"Details"},            {505, u"Sort by name"},
        {507, u"Sort by size"},        {508, u"Sort by timestamp"},  {506, u"Sort by class"},
        {509, u"Sort by description"}, {14, u"Copy to new namespace"}, {12, u"Delete"},
        {20, u"Find object in workspace"}, {21, u"Properties"},      {23, u"Create New Namespace"},
    };
    for (auto& t : tips)
        if (t.command == command) return t.text;
    return u"";
}

void wslist_datetext(const struct tm* t, char16_t* buf, size_t cap, int flags) {
    char text[128];
    const char* form = flags & WSD_LONG ? (flags & WSD_TIME ? (flags & WSD_SECONDS ? "%A, %d %B %Y %H:%M:%S" : "%A, %d %B %Y %H:%M")
                                                            : "%A, %d %B %Y")
                                        : (flags & WSD_TIME ? (flags & WSD_SECONDS ? "%x %H:%M:%S" : "%x %H:%M") : "%x");
    if (!std::strftime(text, sizeof text, form, t)) text[0] = 0;
    copyout(buf, cap, text);
}

void wslist_modtext(W* node, char16_t* buf, size_t cap, int flags) {
    if (cap) buf[0] = 0;
    const uint32_t cls = node ? symclass(node) : NC_UNDEF;
    const int64_t when = cls == NC_FN || cls == NC_OP ? fnfixtime(node) : 0;
    if (!when || !cap) return;
    const std::time_t tt = std::time_t(when);
    if (const std::tm* t = std::localtime(&tt)) wslist_datetext(t, buf, cap, flags);
}

void wslist_appenduser(W* node, char16_t* buf, size_t cap) {
    const W user = fnfixuser(node);
    if (!user || !cap) return;
    size_t at = 0;
    while (buf[at]) at++;
    W* u = P(user);
    for (UW i = 0, m = pocketcount(u); i < m && at + 1 < cap; i++) buf[at++] = char16_t(charat(u, i));
    buf[at] = 0;
}

void wslist_celltext(const char16_t* name, int32_t column, char16_t* buf, size_t cap, bool global) {
    if (!cap) return;
    buf[0] = 0;
    if (!wsguard(0, global)) {
        copyout(buf, cap, "N/A");
        return;
    }
    optrapped([&] {
        W* n = lookup(name);
        if (!n) return;
        switch (column) {
        case WSC_NAME: {
            const char16_t* last = name;
            for (const char16_t* p = name; *p; p++)
                if (*p == u'.') last = p + 1;
            size_t i = 0;
            for (; last[i] && i + 1 < cap; i++) buf[i] = last[i];
            buf[i] = 0;
            break;
        }
        case WSC_TYPE: {
            const char16_t* t = nameclass_text(n);
            size_t i = 0;
            for (; t[i] && i + 1 < cap; i++) buf[i] = t[i];
            buf[i] = 0;
            break;
        }
        case WSC_DESCRIPTION: sym_describe(n, buf, UW(cap), 0); break;
        case WSC_SIZE: {
            const int64_t size = nodesize(n);
            fmtsize(size < 0 ? UINT64_MAX : uint64_t(size), buf, cap, false);
            break;
        }
        case WSC_MODIFIEDON: wslist_modtext(n, buf, cap, WSD_TIME); break;
        case WSC_MODIFIEDBY: wslist_appenduser(n, buf, cap); break;
        }
    });
    wsguard(1, global);
}

int64_t wslist_objsize(const char16_t* name) {
    int64_t size = 0;
    optrapped([&] {
        if (W* n = lookup(name)) size = nodesize(n);
    });
    return size < 0 ? 0 : size;
}

int64_t wslist_fixkey(const char16_t* name) {
    W* n = lookup(name);
    const uint32_t cls = n ? symclass(n) : NC_UNDEF;
    return cls == NC_FN || cls == NC_OP ? fnfixtime(n) : 0;
}
