// The per-user settings store.
//
// Where the system has a registry (Windows) the per-user settings are values
// under HKEY_CURRENT_USER: under the key that INIFILE names (command line or
// environment), else under the key " ", so that a process without a
// development session reads no per-user settings unless told where.  Without a
// session nothing is written there: writes and deletions do nothing.
//
// Elsewhere they live in plain text files of NAME=value lines, one per user
// and one machine-wide:
//   per user:     INIFILE when given on the command line or in the environment,
//                 else $XDG_CONFIG_HOME/quorel/settings (~/.config/quorel/settings)
//   machine-wide: /etc/quorel/settings
// A name may be a path such as Confirmations\X; names are compared without
// regard to case, the value is everything after the first "=" to the end of
// the line, and lines beginning with "#" are comments.  Writes replace the
// whole file through a temporary file, so a reader never sees half a file.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/pposix.h"

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/settings.h"

const char* machinesettingsfile = "/etc/quorel/settings";

using T16 = std::char_traits<char16_t>;

constexpr size_t PATHCAP = 4096;
static char basepath[PATHCAP];
// Until the start has chosen the session and taken the command line, the
// base follows them: a setting read before the choice must not pin it.
static bool basesettled;
const char PRODUCTKEY[] = "SOFTWARE\\Quorel\\Quorel Vessa-64 17.1 Unicode";

const char* regbase() {
    if (basesettled && basepath[0]) return basepath;
    const char16_t* ini = get_setting(u"INIFILE", SET_CMDLINE | SET_ENV);
    if (ini && *ini) {
        if (native_from16(ini, T16::length(ini), basepath, PATHCAP) == SIZE_MAX) basepath[0] = 0;
        return basepath;
    }
    // without a development session no per-user settings are read unless
    // INIFILE names a key
    if (penv_hasregistry()) return std::strcpy(basepath, nosessionmode() ? " " : PRODUCTKEY);
    size_t n = penv_configdir(basepath, PATHCAP);
    const char* tail = "/quorel/settings";
    if (n == 0 || n + std::strlen(tail) >= PATHCAP) {
        basepath[0] = 0;
        return basepath;
    }
    std::strcpy(basepath + n, tail);
    return basepath;
}

void regbasereset() {
    basepath[0] = 0;
    basesettled = false;
}

void regbasesettle() {
    basesettled = false;
    regbase();
    basesettled = true;
}

const char* settingsname() {
    static char name[PATHCAP + 32];
    const char* base = regbase();
    if (!penv_hasregistry()) return base;
    std::snprintf(name, sizeof name, "HKEY_CURRENT_USER\\%s", base);
    return name;
}

// ---- the file format ---------------------------------------------------------

static bool ascii_ieq(const char* a, size_t n, const char* b) {
    for (size_t i = 0; i < n; i++) {
        char x = a[i], y = b[i];
        if (y == 0) return false;
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return b[n] == 0;
}

// Split a line (its end of line already cut off) into name and value.  False
// for blank lines, comments and lines without "=".
static bool splitline(const char* line, const char** name, size_t* namelen, const char** value) {
    while (*line == ' ' || *line == '\t') line++;
    if (*line == 0 || *line == '#') return false;
    const char* eq = std::strchr(line, '=');
    if (!eq) return false;
    size_t n = static_cast<size_t>(eq - line);
    while (n && (line[n - 1] == ' ' || line[n - 1] == '\t')) n--;
    *name = line;
    *namelen = n;
    *value = eq + 1;
    return true;
}

static void chomp(char* line, ssize_t len) {
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
}

// The value of name8 in file, converted into buf; its length, or -1.
static long filelookup(const char* file, const char* name8, char16_t* buf, size_t cap) {
    if (cap) buf[0] = 0;
    if (!file[0]) return -1;
    FILE* f = std::fopen(file, "r");
    if (!f) return -1;
    char* line = nullptr;
    size_t linecap = 0;
    ssize_t len;
    long result = -1;
    while ((len = getline(&line, &linecap, f)) >= 0) {
        chomp(line, len);
        const char* name;
        const char* value;
        size_t n;
        if (!splitline(line, &name, &n, &value) || !ascii_ieq(name, n, name8)) continue;
        size_t k = native_to16(value, std::strlen(value), buf, cap);
        if (k == SIZE_MAX) {
            if (cap) buf[0] = 0;
        } else {
            result = static_cast<long>(k);
        }
        break;
    }
    std::free(line);
    std::fclose(f);
    return result;
}

static bool name8(const char16_t* path, char* out, size_t cap) {
    return native_from16(path, T16::length(path), out, cap) != SIZE_MAX;
}

// The key that path (keys and a value name, separated by "\\") names under
// the registry base, into key (cap units), and its value name; null when the
// key does not fit.
const char16_t* registrykey(const char16_t* path, char16_t* key, size_t cap) {
    const char* base = regbase();
    size_t n = native_to16(base, std::strlen(base), key, cap);
    size_t plen = T16::length(path);
    const char16_t* name = path;
    for (size_t i = plen; i-- > 0;)
        if (path[i] == u'\\') {
            name = path + i + 1;
            break;
        }
    size_t keep = static_cast<size_t>(name - path);   // the subkeys and their "\\"
    if (n == SIZE_MAX || n + 1 + keep >= cap) return nullptr;
    if (keep) {
        key[n++] = u'\\';
        T16::copy(key + n, path, keep - 1);
        n += keep - 1;
    }
    key[n] = 0;
    return name;
}

static long registrylookup(const char16_t* path, char16_t* buf, size_t cap) {
    static char16_t key[2048];
    const char16_t* name = registrykey(path, key, 2048);
    if (!name) {
        if (cap) buf[0] = 0;
        return -1;
    }
    return penv_regread(key, name, buf, cap);
}

long regreadbase(const char16_t* path, char16_t* buf, size_t cap) {
    if (penv_hasregistry()) return registrylookup(path, buf, cap);
    char n8[1024];
    if (!name8(path, n8, sizeof n8)) {
        if (cap) buf[0] = 0;
        return -1;
    }
    return filelookup(regbase(), n8, buf, cap);
}

long machinesetting(const char16_t* path, char16_t* buf, size_t cap) {
    char n8[1024];
    if (!name8(path, n8, sizeof n8)) {
        if (cap) buf[0] = 0;
        return -1;
    }
    return filelookup(machinesettingsfile, n8, buf, cap);
}

// Copy the per-user file to a temporary one with name set to text (dropped
// when text is null), then put the copy in its place.
static bool rewrite(const char* file, const char* name, const char* text) {
    char dir[PATHCAP], tmp[PATHCAP + 32];
    const char* slash = std::strrchr(file, '/');
    if (slash && slash != file) {
        size_t n = static_cast<size_t>(slash - file);
        std::memcpy(dir, file, n);
        dir[n] = 0;
        if (!penv_mkdirs(dir)) return false;
    }
    std::snprintf(tmp, sizeof tmp, "%s.%ld.tmp", file, static_cast<long>(getpid()));
    FILE* out = std::fopen(tmp, "w");
    if (!out) return false;
    bool ok = true, done = text == nullptr;
    if (FILE* in = std::fopen(file, "r")) {
        char* line = nullptr;
        size_t linecap = 0;
        ssize_t len;
        while (ok && (len = getline(&line, &linecap, in)) >= 0) {
            chomp(line, len);
            const char* n;
            const char* v;
            size_t k;
            if (splitline(line, &n, &k, &v) && ascii_ieq(n, k, name)) {
                if (!done) ok = std::fprintf(out, "%s=%s\n", name, text) >= 0;
                done = true;
                continue;
            }
            ok = std::fprintf(out, "%s\n", line) >= 0;
        }
        std::free(line);
        std::fclose(in);
    }
    if (ok && !done) ok = std::fprintf(out, "%s=%s\n", name, text) >= 0;
    ok = std::fclose(out) == 0 && ok;
    if (ok && std::rename(tmp, file) == 0) return true;
    std::remove(tmp);
    return false;
}

// Names hold no "=" or end of line; values hold no end of line.
static bool storeable(const char* s, bool isname) {
    for (; *s; s++)
        if (*s == '\n' || *s == '\r' || (isname && *s == '=')) return false;
    return true;
}

// The failure of a change to the value at path under the registry base.
static void regfailed(const char16_t* path) {
    static char n8[1024];
    const char16_t* name = path;
    for (const char16_t* p = path; *p; p++)
        if (*p == u'\\') name = p + 1;
    if (!name8(name, n8, sizeof n8)) std::strcpy(n8, "?");
    statusprintf("Could not add %s to the registry section %s.", n8, settingsname());
}

// always: written also in a process without a development session.
static bool regchange(const char16_t* path, const char16_t* text, bool always = false) {
    static char n8[1024], t8[32768 * 3];
    if (penv_hasregistry()) {
        // no session: nothing is written, and a deletion says it did nothing
        if (!always && nosessionmode()) return text != nullptr;
        static char16_t key[2048];
        const char16_t* name = registrykey(path, key, 2048);
        if (name && penv_regwrite(key, name, text)) return true;
        regfailed(path);
        return false;
    }
    const char* file = regbase();
    if (!name8(path, n8, sizeof n8)) n8[0] = 0;
    bool ok = file[0] && n8[0] && storeable(n8, true);
    if (ok && text) ok = native_from16(text, T16::length(text), t8, sizeof t8) != SIZE_MAX && storeable(t8, false);
    if (ok) ok = rewrite(file, n8, text ? t8 : nullptr);
    if (!ok) statusprintf("Could not add %s to the settings file %s.", n8[0] ? n8 : "?", file);
    return ok;
}

bool regwritebytes(const char16_t* path, const void* data, size_t bytes) {
    static char16_t key[2048];
    if (!penv_hasregistry() || nosessionmode()) return false;
    const char16_t* name = registrykey(path, key, 2048);
    if (name && penv_regwritebinary(key, name, data, bytes)) return true;
    regfailed(path);
    return false;
}

size_t regreadbytes(const char16_t* path, void* buf, size_t size) {
    static char16_t key[2048];
    const char16_t* name = penv_hasregistry() ? registrykey(path, key, 2048) : nullptr;
    return name ? penv_regreadbinary(key, name, buf, size) : 0;
}

bool regwritebinary(const char16_t* path, const int32_t* data, size_t count) {
    return regwritebytes(path, data, count * sizeof(int32_t));
}

size_t regreadbinary(const char16_t* path, int32_t* buf, size_t count) {
    return regreadbytes(path, buf, count * sizeof(int32_t));
}

bool regwritestring(const char16_t* path, const char16_t* text) { return regchange(path, text); }

bool regdeletevalue(const char16_t* path) { return regchange(path, nullptr); }

bool regkeepstring(const char16_t* path, const char16_t* text) { return regchange(path, text, true); }

bool regdelwindowrects() {
    static char16_t key[2048];
    if (!penv_hasregistry() || nosessionmode()) return false;
    return registrykey(u"WindowRects\\", key, 2048) && penv_regdeletekey(key);
}

bool regwriteint(const char16_t* path, int64_t value) {
    char d[24];
    char16_t t[24];
    int n = std::snprintf(d, sizeof d, "%" PRId64, value);
    for (int i = 0; i <= n; i++) t[i] = static_cast<char16_t>(d[i]);
    return regchange(path, t);
}

int64_t filestacksize() {
    char16_t v[32];
    if (regreadbase(u"files\\file_stack_size", v, 32) <= 0) return 10;
    const char16_t* p = v + (v[0] == u'-');
    if (*p < u'0' || *p > u'9') return 10;
    int64_t n = 0;
    for (; *p >= u'0' && *p <= u'9' && n < 1000000; p++) n = n * 10 + (*p - u'0');
    return v[0] == u'-' ? -n : n;
}

// ---- special settings --------------------------------------------------------

const char* exefolder() {
    static char folder[PATHCAP];
    static bool known;
    if (!known) {
        known = true;
        if (penv_exepath(folder, PATHCAP)) {
            char* slash = std::strrchr(folder, '/');
            if (char* back = std::strrchr(folder, '\\'); back > slash) slash = back;
            if (slash) *slash = 0;
        }
    }
    return folder;
}

const char* userfilesdir() {
    static char folder[PATHCAP];
    if (!folder[0]) {
        char docs[PATHCAP];
        if (penv_documentsdir(docs, PATHCAP) &&
            std::snprintf(folder, PATHCAP, "%s%cQuorel APL%s %i.%i %sFiles", docs, PENV_DIRSEP, "-64", 17, 1,
                          "Unicode ") >= int(PATHCAP))
            folder[0] = 0;   // cut short: no folder rather than a wrong one
    }
    return folder;
}

bool makeuserdirs() {
    const char* dir = userfilesdir();
    char code[PATHCAP];
    return *dir && std::snprintf(code, PATHCAP, "%s%cCode", dir, PENV_DIRSEP) < int(PATHCAP) && penv_mkdirs(code);
}

static bool ieq16(const char16_t* a, const char16_t* b) {
    return T16::compare(setting_normname(a), b, T16::length(b) + 1) == 0;
}

static void put16(const char* native, char16_t* buf, size_t cap) {
    if (native_to16(native, std::strlen(native), buf, cap) == SIZE_MAX && cap) buf[0] = 0;
}

const char16_t* specialsetting(const char16_t* name, char16_t* buf, size_t cap) {
    if (cap == 0) return nullptr;
    if (ieq16(name, u"INIFILE")) {
        put16(regbase(), buf, cap);
    } else if (regreadbase(name, buf, cap) <= 0 && ieq16(name, u"QUOREL")) {
        put16(exefolder(), buf, cap);
    }
    if (!buf[0]) {
        const char16_t* d = get_setting(name, SET_DEFAULTS);
        size_t n = d ? T16::length(d) : 0;
        if (n < cap) T16::copy(buf, d ? d : u"", n + 1);
    }
    return buf[0] ? buf : nullptr;
}

// ---- memory ------------------------------------------------------------------

[[noreturn]] static void nomemory(const char* src, int line) {
    aplerror(ERR_LIMIT, 3, oserrno(errno), src, line);
}

void* xmalloc(size_t bytes, const char* src, int line) {
    void* p = std::malloc(bytes);
    if (!p && bytes) nomemory(src, line);
    return p;
}

void* zmalloc(size_t bytes) { return std::calloc(1, bytes); }

void* xrealloc(void* block, size_t bytes, const char* src, int line) {
    void* p = std::realloc(block, bytes);
    if (!p && bytes) {
        std::free(block);
        nomemory(src, line);
    }
    return p;
}
