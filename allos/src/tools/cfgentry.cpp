// The configuration dialog's values: loaded, checked, stored.
#include "tools/cfgentry.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/fieldtype.h"
#include "platform/penv.h"
#include "platform/pfile.h"
#include "state/settings.h"

CfgPageServices cfgpagesvc;
char16_t cfg_tablename[2][CFG_TABLECAP];

namespace {

constexpr const char* CONFIGCAPTION = "Quorel APL Configuration";
constexpr const char* VESSACAPTION = "Quorel Vessa Configuration";
constexpr const char16_t* SIZELIMIT = u"15 EB";
constexpr int32_t ID_MAXWS = 125, ID_LOGSIZE = 301, ID_PFKEYSIZE = 304, ID_INTABLE = 161, ID_OUTTABLE = 165,
                  ID_INPATH = 163, ID_OUTPATH = 164, ID_DEFAULTFR = 182, ID_INIFILE = 180, ID_PIXELTYPE = 227,
                  ID_SKIP1 = 149, ID_SKIP2 = 151, ID_SKIP3 = 152;
constexpr int32_t MARGINIDS[] = {249, 251, 253, 255};

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

// n units of text as UTF-8 in out (cap bytes, 0-ended); "" when it does not fit.
const char* utf8(const char16_t* s, size_t n, char* out, size_t cap) {
    if (native_from16(s, n, out, cap) == SIZE_MAX) out[0] = 0;
    return out;
}

// An OK box to the page, the caption as given.
#define tell(page, caption, style, ...) boxshowf(page, caption, style, 0, __VA_ARGS__)

bool margin(int32_t id) {
    for (int32_t m : MARGINIDS)
        if (m == id) return true;
    return false;
}

bool skiprow(int32_t id) { return id == ID_SKIP1 || id == ID_SKIP2 || id == ID_SKIP3; }

// The text as a floating number (its leading number; 0 when there is none).
double floatof(const char16_t* text, size_t n) {
    char a[64];
    size_t k = 0;
    for (; k < n && k + 1 < sizeof a; k++) a[k] = text[k] < 0x80 ? char(text[k]) : '?';
    a[k] = 0;
    return std::strtod(a, nullptr);
}

// The text as a base-10 integer, held within 32 bits.
int64_t intof(const char16_t* text, size_t n) {
    size_t i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) i++;
    bool neg = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'-' || text[i] == u'+')) i++;
    int64_t v = 0, lim = neg ? -int64_t(INT32_MIN) : INT32_MAX;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; i++) {
        v = v * 10 + (text[i] - u'0');
        if (v > lim) v = lim;
    }
    return neg ? -v : v;
}

// The translation table entry found along the lines of its search-path edit.
int checktable(void* page, const char16_t* text, size_t length, int32_t id) {
    int which = id == ID_OUTTABLE;
    int32_t pathid = which ? ID_OUTPATH : ID_INPATH;
    char entry[CFG_TEXTCAP * 3 + 1];
    utf8(text, length, entry, sizeof entry);
    char16_t line[CFG_TABLECAP];
    for (int32_t k = 0; cfgpagesvc.line; k++) {
        long n = cfgpagesvc.line(page, pathid, k, line, CFG_TABLECAP);
        if (n < 0) break;
        char folder[CFG_TABLECAP * 3 + 1], full[4096], path[sizeof folder + sizeof entry + 1];
        utf8(line, size_t(n), folder, sizeof folder);
        if (!pfile_fullpath(folder, full, sizeof full))
            tell(page, VESSACAPTION, MB_SYSTEMMODALBOX,
                 "A problem was encountered with the path: %s\nThe length of the path may have exceeded internal "
                 "limits, or the path was incorrectly specified",
                 folder);
        size_t f = std::strlen(folder);
        bool sep = f && folder[f - 1] != '\\' && folder[f - 1] != '/';
        const char dirsep[] = {PENV_DIRSEP, 0};
        std::snprintf(path, sizeof path, "%s%s%s", folder, sep ? dirsep : "", entry);
        bool regular = false;
        FileIdentity fid;
        if (fileidentity_path(path, &fid, &regular) && regular) {
            size_t keep = length < CFG_TABLECAP ? length : CFG_TABLECAP - 1;
            std::memcpy(cfg_tablename[which], text, keep * sizeof *text);
            cfg_tablename[which][keep] = 0;
            return 1;
        }
    }
    const char* what = which ? "Output Table File" : "Input Table File";
    if (length == 0) tell(page, VESSACAPTION, MB_SYSTEMMODALBOX, "Error:  Please specify an %s entry.", what);
    else tell(page, VESSACAPTION, MB_SYSTEMMODALBOX, "Invalid %s: %s does not exist.", what, entry);
    return 0;
}

// The row's name as UTF-8 for a message.
const char* nameof(const SettingRow* row, char* out, size_t cap) {
    return row->name ? utf8(row->name, len16(row->name), out, cap) : "";
}

}  // namespace

bool cfg_istext(const SettingRow* row) {
    return row->kind == SK_DECIMAL || row->kind == SK_TEXT || row->kind == SK_FILE || row->kind == SK_COMBO;
}

const char16_t* cfg_text(const SettingRow* row) {
    return cfg_istext(row) ? reinterpret_cast<const char16_t*>(intptr_t(row->value)) : nullptr;
}

bool cfg_settext(SettingRow* row, const char16_t* text, size_t n) {
    std::free(reinterpret_cast<char16_t*>(intptr_t(row->value)));
    auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    row->value = intptr_t(copy);
    if (!copy) return false;
    std::memcpy(copy, text, n * sizeof(char16_t));
    copy[n] = 0;
    return true;
}

void cfg_loadvalues() {
    for (UW i = 0; i < settingrowcount(); i++) {
        SettingRow* r = settingrowat(i);
        r->changed = 0;
        if (cfg_istext(r)) {
            char16_t stored[CFG_TEXTCAP], lines[CFG_TEXTCAP * 2 + 2];
            stored[0] = 0;
            if (r->name) specialsetting(r->name, stored, CFG_TEXTCAP);
            if (r->kind == SK_DECIMAL && !stored[0]) {
                char d[16];
                std::snprintf(d, sizeof d, "%" PRId32, r->deflt);
                for (size_t k = 0; k == 0 || d[k - 1]; k++) stored[k] = char16_t(d[k]);
            }
            // "a;b" shows as the lines of a multi-line edit, each ended by CR LF
            size_t n = 0;
            bool split = false;
            for (const char16_t* p = stored; *p; p++) split |= *p == u';';
            for (const char16_t* p = stored; split && *p; p++) {
                if (*p != u';') lines[n++] = *p;
                if (*p == u';' || !p[1]) lines[n++] = u'\r', lines[n++] = u'\n';
            }
            const char16_t* value = split ? lines : stored;
            if (!split) n = len16(stored);
            cfg_settext(r, value, n);
            if (n >= CFG_TEXTCAP) {
                char name[1024];
                tell(nullptr, CONFIGCAPTION, 0, "The %s entry for %s is too long", "Registry",
                     nameof(r, name, sizeof name));
            }
        } else if (r->id == ID_SKIP2) {
            int64_t skip = setting_int(u"SkipLines", 0);
            settingrow(ID_SKIP1)->value = skip & 1;
            r->value = (skip >> 1) & 1;
            settingrow(ID_SKIP3)->value = (skip >> 2) & 1;
        } else if (r->id == ID_PIXELTYPE) {
            char16_t t[16];
            static const char16_t scaled[] = u"scaledpixel";
            long n = regreadbase(r->name, t, 16);
            bool same = n == long(sizeof scaled / sizeof *scaled - 1);
            for (long k = 0; same && k < n; k++) same = (t[k] | 0x20) == scaled[k];
            r->value = same;
        } else if (r->kind != SK_CONTROL && !skiprow(r->id)) {
            r->value = r->name ? setting_int(r->name, r->deflt) : r->deflt;
        }
    }
}

void cfg_freevalues() {
    for (UW i = 0; i < settingrowcount(); i++) {
        SettingRow* r = settingrowat(i);
        if (cfg_istext(r)) std::free(reinterpret_cast<char16_t*>(intptr_t(r->value)));
        r->value = 0;
    }
}

int cfg_savevalues() {
    settingrow(ID_INIFILE)->changed = 0;   // the base shown is never written back
    int restart = 0;
    for (UW i = 0; i < settingrowcount(); i++) {
        const SettingRow* r = settingrowat(i);
        if (!r->changed || !r->name) continue;
        if (!(r->flags & SF_NOW)) restart = 1;
        if (skiprow(r->id)) {
            regwriteint(u"SkipLines", settingrow(ID_SKIP3)->value * 4 + settingrow(ID_SKIP2)->value * 2 +
                                          settingrow(ID_SKIP1)->value);
        } else if (r->id == ID_PIXELTYPE) {
            if (r->value) regwritestring(r->name, u"ScaledPixel");
            else regdeletevalue(r->name);
        } else if (cfg_istext(r)) {
            if (const char16_t* t = cfg_text(r)) regwritestring(r->name, t);
        } else if (r->kind != SK_ACTION && r->kind != SK_CONTROL) {
            regwriteint(r->name, r->value);
        }
    }
    if (restart) {
        // the lookup's buffer is reused by the writer: a copy
        char16_t folder[CFG_TEXTCAP];
        if (setting_buf(u"QUOREL", u"", folder, CFG_TEXTCAP, SET_USUAL) && folder[0]) regwritestring(u"QUOREL", folder);
    }
    return restart;
}

int cfg_checksize(void* page, const char16_t* text, size_t length, SettingRow* row, const char16_t* upper) {
    struct Limit {
        char16_t unit;
        uint64_t most;
        int64_t least;   // -1: none; 0: the row's minimum; 1: that ÷ 1024
    };
    static const Limit limits[] = {{u'K', 18013272609575141u, 0}, {u'M', 17591086532788u, 1},
                                   {u'G', 17178795442u, -1},       {u'T', 16776167u, -1},
                                   {u'P', 16382u, -1},             {u'E', 15u, -1}};
    size_t i = 0;
    uint64_t n = 0;
    bool over = false;
    for (; i < length && text[i] >= u'0' && text[i] <= u'9'; i++) {
        unsigned d = text[i] - u'0';
        over |= n > (UINT64_MAX - d) / 10;
        n = n * 10 + d;
    }
    const Limit* lim = &limits[0];
    if (i < length) {
        char16_t u = text[i] & ~0x20;
        const Limit* found = nullptr;
        for (const Limit& l : limits)
            if (l.unit == u) found = &l;
        if (found) {
            lim = found;
            i++;
            if (i < length && (text[i] == u'B' || text[i] == u'b')) i++;
        }
    }
    char name[1024], entry[CFG_TEXTCAP * 3 + 1];
    nameof(row, name, sizeof name);
    utf8(text, length, entry, sizeof entry);
    if (i < length) {
        tell(page, CONFIGCAPTION, 0, "%s is an invalid entry for %s.\r\n", entry, name);
        return 0;
    }
    uint64_t least = lim->least < 0 ? 0 : uint64_t(row->minimum) >> (10 * lim->least);
    // a figure past 64 bits is past every limit, not what is left of it
    if (over || n > lim->most || n < least) {
        char top[64];
        tell(page, CONFIGCAPTION, 0, "The %s entry %s is invalid.  It is not within the allowed range of %d KB to %s.",
             name, entry, int(row->minimum), utf8(upper, len16(upper), top, sizeof top));
        return 0;
    }
    return 1;
}

int cfg_checkentry(void* page, const char16_t* text, size_t length, SettingRow* row) {
    int32_t id = row->id;
    if (id == ID_MAXWS || (id >= ID_LOGSIZE && id <= ID_PFKEYSIZE))
        return cfg_checksize(page, text, length, row, SIZELIMIT);
    if (id == ID_INTABLE || id == ID_OUTTABLE) return checktable(page, text, length, id);
    char name[1024];
    if (id == ID_DEFAULTFR) {
        double v = floatof(text, length);
        if (v == 645 || v == 1287) return 1;
        tell(page, CONFIGCAPTION, 0, "The value %3.0f is not valid for %s.\r\nPermitted values are 645 or 1287", v,
             nameof(row, name, sizeof name));
        return 0;
    }
    if (margin(id)) {
        double v = floatof(text, length);
        if (v >= row->minimum && v <= row->maximum) return 1;
        tell(page, CONFIGCAPTION, 0,
             "The value specified (%1.2f) for %s is not within the allowed range.\r\nThe permitted range is %i to %i",
             v, nameof(row, name, sizeof name), int(row->minimum), int(row->maximum));
        return 0;
    }
    return 1;
}

int cfg_readnumber(void* page, const char16_t* text, size_t length, SettingRow* row) {
    int64_t v = intof(text, length);
    if (v < row->minimum || v > row->maximum) {
        char name[1024];
        nameof(row, name, sizeof name);
        if (int64_t(row->maximum) - row->minimum == 1)
            tell(page, CONFIGCAPTION, 0,
                 "The value specified (%i) for %s is not valid.\r\nThe permitted values are %i and %i", int(v), name,
                 int(row->minimum), int(row->maximum));
        else
            tell(page, CONFIGCAPTION, 0,
                 "The value specified (%i) for %s is not within the allowed range.\r\nThe permitted range is %i to %i",
                 int(v), name, int(row->minimum), int(row->maximum));
        return 0;
    }
    if (!cfg_checkentry(page, text, length, row)) return 0;
    row->value = v;
    return 1;
}

int cfg_readtext(void* page, const char16_t* text, size_t length, SettingRow* row) {
    if (length > CFG_TEXTCAP) length = CFG_TEXTCAP;
    if (!cfg_checkentry(page, text, length, row)) return 0;
    if (row->kind == SK_FILE) {
        char file[CFG_TEXTCAP * 3 + 1];
        utf8(text, length, file, sizeof file);
        std::FILE* f = pfile_fopen(file, "rb");
        if (f) std::fclose(f);
        else if (boxshowf(page, CONFIGCAPTION, MB_YESNOBOX, BOX_YES, "The file %s cannot be opened. Save anyway?",
                          file) != BOX_YES)
            return 0;
    }
    // lines are kept as one text separated by ";": each CR becomes ";" and
    // the unit after it (its LF) goes
    char16_t joined[CFG_TEXTCAP];
    size_t n = 0;
    for (size_t i = 0; i < length; i++) {
        joined[n++] = text[i] == u'\r' ? u';' : text[i];
        if (text[i] == u'\r') i++;
    }
    cfg_settext(row, joined, n);
    return 1;
}

SettingRow* cfg_markchanged(int32_t id, int32_t flag) {
    SettingRow* r = settingrow(id);
    if (r) r->changed = flag;
    return r;
}

int cfg_typedchar(int32_t kind, const char16_t* text, int32_t pos, char16_t ch, bool marked) {
    if (marked) return 0;
    if (ch == u'\b') return 1;
    if (kind == SK_BOOL && ch >= u'2' && ch <= u'9') return 0;
    if (kind == SK_DECIMAL && ch == u'.') {
        for (const char16_t* p = text; *p; p++)
            if (*p == u'.') return 0;
        return 1;
    }
    return fieldcheckkey(0, FT_NUMERIC, kind == SK_DECIMAL ? 2 : 0, text, pos, 0, ch);
}

bool cfg_networkpath(void* owner, const char16_t* line, size_t length) {
    for (size_t i = 0; i + 1 < length; i++)
        if (line[i] == u'\\' && line[i + 1] == u'\\') {
            char path[CFG_TABLECAP * 3 + 1];
            utf8(line, length < CFG_TABLECAP ? length : CFG_TABLECAP, path, sizeof path);
            tell(owner, VESSACAPTION, MB_SYSTEMMODALBOX,
                 "Unable to resolve network path:  %s\r\nPlease map this network drive onto a drive letter.", path);
            return true;
        }
    return false;
}

size_t cfg_convertmargin(const char16_t* text, size_t length, bool tocm, char16_t* out, size_t cap) {
    if (cap == 0) return 0;
    double v = floatof(text, length);
    char a[64];
    std::snprintf(a, sizeof a, "%1.2f", tocm ? v * 2.54 : v / 2.54);
    size_t n = 0;
    for (; a[n] && n + 1 < cap; n++) out[n] = char16_t(a[n]);
    out[n] = 0;
    return n;
}
