// Output translation tables and the format table: finding and reading the
// table files, compiling them, binding them to the output streams, the
// palettes drawn from them, and the character writer that goes through them.
#include "session/trans.h"

#include "platform/pposix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "format/fdbuf.h"
#include "format/utf.h"
#include "session/console.h"
#include "session/screen.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/settings.h"

int outstream = 1;
bool transquiet;
TransReporter transreporter;
uint8_t forepalette[3][256][3];
uint8_t backpalette[3][256][3];
uint8_t transforward[256];
uint8_t transinverse[256];
int32_t fmtstatus;
FormatTable* fmttable;
size_t translength;
uint8_t transfirstbyte;
uint8_t* transcopytarget;

namespace {

constexpr size_t PATHCAP = 4096;
constexpr size_t TEXTCAP = 32768;
constexpr int MODNAMECAP = 259;
constexpr int MAXMODES = 256;
// The byte area met the entries (its own status for the format table).
constexpr int AREA_FULL = -1;

StreamRecord records[NSTREAMS];
StreamRecord* fdrecs[NSTREAMS];
StreamRecord builtinrec;
bool started;

// ---- the reader's state ------------------------------------------------------------------------

char textbuf[TEXTCAP];   // the texts of a table and its includes, filled from the top
char lastreported[PATHCAP];

struct Reader {
    bool fmt;                     // reading the format table
    int stream;                   // the stream being set up
    bool unreported;              // the stream's own name is the "redirected" default
    char path[PATHCAP];           // the stream's own table
    char incname[MODNAMECAP + 1]; // the last "MOD:" include ("" when none)
    char incpath[PATHCAP];
    char formed[PATHCAP];         // the last path formed from the directory list
    int nextdir;                  // the next directory of the list to try
    bool haslast;
    FileIdentity last;            // the last table file taken
    size_t top;                   // the form feed in front of the text read so far
    const char* fileend;          // the end of the text read last
    const char* errpos;           // where the error is (null: nowhere in the text)
    uint8_t defined[512];         // entry keys -1 to -4096 already defined
    bool rowdone[258 + MAXMODES]; // CC and switch rows already defined
    bool utfdone;
    int modes;
};
Reader rd;

void readerreset(bool fmt, int stream) {
    rd.fmt = fmt;
    rd.stream = stream;
    rd.unreported = false;
    rd.path[0] = rd.incname[0] = rd.incpath[0] = rd.formed[0] = 0;
    rd.nextdir = 0;
    rd.haslast = false;
    rd.top = TEXTCAP;
    rd.fileend = nullptr;
    rd.errpos = nullptr;
    std::memset(rd.defined, 0, sizeof rd.defined);
    std::memset(rd.rowdone, 0, sizeof rd.rowdone);
    rd.utfdone = false;
    rd.modes = 1;
}

// An error in the table being read: the format table keeps it as its status,
// a translation table goes to the reporter.  Always false.
bool fail(int msg) {
    if (rd.fmt) {
        fmtstatus = msg == AREA_FULL || msg == TE_INCLUDE ? 70 : 71;
        return false;
    }
    (transreporter ? transreporter : transfatal)(msg == AREA_FULL ? TE_TOOBIG : msg);
    return false;
}

// A first definition of key marks it; later ones are ignored.
bool firstdef(int key) {
    int bit = -key - 1;
    if (bit < 0 || bit >= 4096) return false;
    uint8_t m = uint8_t(1u << (bit & 7));
    if (rd.defined[bit >> 3] & m) return false;
    rd.defined[bit >> 3] |= m;
    return true;
}

void copytext(char* dst, const char* src) { std::snprintf(dst, PATHCAP, "%s", src); }

// ---- finding a table ------------------------------------------------------------------------------

bool separator(char c) { return c == '/' || c == '\\' || c == ':'; }

// The extension goes on a name that has none.
void addext(char* name, const char* ext) {
    size_t n = std::strlen(name);
    if (n == 0 || separator(name[n - 1])) return;
    for (size_t i = n; i-- > 0 && !separator(name[i]);)
        if (name[i] == '.') return;
    if (n + std::strlen(ext) < PATHCAP) std::strcat(name, ext);
}

// dir/name, or dir/sub/name; "" when that is too long for a path.
void joinpath(char* out, const char* dir, int dirlen, const char* sub, const char* name) {
    int n = sub ? std::snprintf(out, PATHCAP, "%.*s/%s/%s", dirlen, dir, sub, name)
                : std::snprintf(out, PATHCAP, "%.*s/%s", dirlen, dir, name);
    if (n < 0 || size_t(n) >= PATHCAP) out[0] = 0;
}

// The path of the table named name, or of the stream's own table when name
// is null, into out.  A translation table is not taken again from the file it
// was last taken from unless firstmatch is set.
void resolve(const char* name, bool firstmatch, char* out) {
    char nm[PATHCAP];
    if (name) {
        copytext(nm, name);
    } else {
        rd.nextdir = 0;
        rd.formed[0] = 0;
        char key[16];
        std::snprintf(key, sizeof key, "APL%c%d", rd.fmt ? 'F' : 'T', rd.stream);
        const char* v = setting_a(key);
        if (!v && rd.fmt) v = setting_a("APLF");
        if (v) {
            copytext(nm, v);
        } else if (rd.fmt) {
            copytext(nm, "default");
        } else if (isinteractive(rd.stream)) {
            v = setting_a("APLT");
            if (!v) v = setting_a("TERM");
            copytext(nm, v ? v : "default");
        } else {
            copytext(nm, "redirected");
            rd.unreported = true;
        }
    }
    addext(nm, rd.fmt ? ".VFT" : ".VOT");
    if (std::strpbrk(nm, "/\\:")) {
        copytext(out, nm);
    } else if (const char* list = setting_a(rd.fmt ? "APLFMT" : "APLTRANS")) {
        // The list ends at its first empty entry; the last path formed stays
        // when no directory gives one.  The search of an include goes on from
        // the directory of the table that includes it.
        int k = 0;
        for (const char* p = list; *p; k++) {
            const char* semi = std::strchr(p, ';');
            int n = int(semi ? semi - p : std::strlen(p));
            if (n == 0) break;
            if (k >= rd.nextdir) {
                joinpath(rd.formed, p, n, nullptr, nm);
                rd.nextdir = k + 1;
                FileIdentity id;
                bool regular = false;
                if (fileidentity_path(rd.formed, &id, &regular) && regular &&
                    (firstmatch || rd.fmt || !rd.haslast || !samefile(id, rd.last))) {
                    rd.nextdir = k;
                    break;
                }
            }
            if (!semi) break;
            p = semi + 1;
        }
        copytext(out, rd.formed);
    } else if (const char* q = setting_a("QUOREL")) {
        joinpath(out, q, int(std::strlen(q)), rd.fmt ? "aplfmt" : "apltrans", nm);
    } else {
        out[0] = 0;
    }
    rd.haslast = out[0] && fileidentity_path(out, &rd.last, nullptr);
}

// Open a table file; when it cannot be, say so (once for a path).
int opentable(const char* path, const char* suffix) {
    int fd = path[0] ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) return fd;
        close(fd);
    }
    bool owndefault = rd.unreported && !suffix[0];
    if (!rd.fmt && !transquiet && !owndefault && std::strcmp(path, lastreported) != 0) {
        msgbox_printf("Stream %d : Can't access \"%s\"%s", rd.stream, path, suffix);
        copytext(lastreported, path);
    }
    return -1;
}

// ---- reading a table's text -----------------------------------------------------------------------

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Read the file open on fd (closing it) in front of the text already read,
// after a form feed that marks where it starts.
bool readtext(int fd) {
    struct stat st;
    rd.errpos = nullptr;
    if (fstat(fd, &st) != 0 || st.st_size < 0 || uint64_t(st.st_size) + 1 > rd.top) {
        close(fd);
        return fail(TE_TOOBIG);
    }
    size_t n = size_t(st.st_size), got = 0;
    char* start = textbuf + rd.top - n - 1;
    while (got < n) {
        ssize_t k = read(fd, start + 1 + got, n - got);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += size_t(k);
    }
    close(fd);
    if (got < n) return fail(TE_READ);
    start[0] = '\f';
    rd.top = size_t(start - textbuf);
    char* end = start + 1 + n;
    rd.fileend = end;
    // Trailing Ctrl-Z and blanks do not count; what is left ends with a line feed.
    char* last = end;
    while (last > start + 1 && (last[-1] == 26 || blank(last[-1]))) last--;
    if (last == start + 1 || last[-1] != '\n') {
        rd.errpos = last - 1;
        return fail(TE_NOTEND);
    }
    std::memset(last, ' ', size_t(end - last));
    return true;
}

// The first line of [p, end) that is neither blank nor a comment, or null.
const char* firstline(const char* p, const char* end) {
    while (p < end) {
        while (p < end && blank(*p)) p++;
        if (p < end && *p != '\n' && *p != '+') return p;
        while (p < end && *p != '\n') p++;
        p++;
    }
    return nullptr;
}

// Read the table open on fd and, in front of it, each table it includes by a
// first line "MOD: name".
bool readtables(int fd) {
    rd.top = TEXTCAP;
    rd.incname[0] = rd.incpath[0] = 0;
    for (;;) {
        if (!readtext(fd)) return false;
        const char* end = rd.fileend;
        const char* line = firstline(textbuf + rd.top + 1, end);
        if (!line || end - line < 3 || std::memcmp(line, "MOD", 3) != 0) return true;
        rd.errpos = line;
        const char* p = line + 3;
        while (p < end && (*p == ' ' || *p == '\t')) p++;
        if (p == end || *p != ':') return fail(TE_COLON);
        p++;
        while (p < end && (*p == ' ' || *p == '\t')) p++;
        const char* w = p;
        while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '+') p++;
        if (p - w > MODNAMECAP) return fail(TE_MODNAME);
        std::memcpy(rd.incname, w, size_t(p - w));
        rd.incname[p - w] = 0;
        resolve(rd.incname, false, rd.incpath);
        fd = opentable(rd.incpath, " from ");
        if (fd < 0) return fail(TE_INCLUDE);
    }
}

// Hand every line that is not empty (without its leading blanks) to handler,
// from the last line of the text to the first.
bool eachline(bool (*handler)(const char* p, const char* end)) {
    const char* lo = textbuf + rd.top;   // the first form feed
    const char* e = textbuf + TEXTCAP;
    while (e > lo) {
        const char* s = e;
        while (s[-1] != '\n' && s[-1] != '\f') s--;
        const char* p = s;
        while (p < e && blank(*p)) p++;
        if (p < e && !handler(p, e)) return false;
        e = s - 1;
    }
    return true;
}

// One more than the most commas on a line after its last ':' and before a '+'.
int mostcommas;
bool countcommas(const char* p, const char* e) {
    const char* stop = static_cast<const char*>(std::memchr(p, '+', size_t(e - p)));
    if (!stop) stop = e;
    const char* colon = nullptr;
    for (const char* q = p; q < stop; q++)
        if (*q == ':') colon = q;
    int n = 0;
    if (colon)
        for (const char* q = colon + 1; q < stop; q++) n += *q == ',';
    if (n > mostcommas) mostcommas = n;
    return true;
}

// ---- lexing a line ------------------------------------------------------------------------------

struct Lex {
    const char* p;
    const char* e;
};

int peek(const Lex& x) { return x.p < x.e ? static_cast<unsigned char>(*x.p) : -1; }
void skipblanks(Lex& x) {
    while (x.p < x.e && blank(*x.p)) x.p++;
}
bool word(Lex& x, const char* w) {
    size_t n = std::strlen(w);
    if (size_t(x.e - x.p) < n || std::memcmp(x.p, w, n) != 0) return false;
    x.p += n;
    return true;
}
bool isdigit10(int c) { return c >= '0' && c <= '9'; }

int digitvalue(int c, uint32_t base) {
    if (isdigit10(c)) return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal number, or a hexadecimal one after "0x".
bool number(Lex& x, uint32_t* v) {
    if (!isdigit10(peek(x))) return fail(TE_DIGIT);
    uint32_t base = 10;
    if (x.p[0] == '0' && x.e - x.p > 1 && (x.p[1] == 'x' || x.p[1] == 'X')) {
        base = 16;
        x.p += 2;
    }
    uint32_t n = 0;
    int digits = 0;
    for (int d; (d = digitvalue(peek(x), base)) >= 0; x.p++, digits++) {
        if (n > 2097151) return fail(TE_BIG);
        n = n * base + uint32_t(d);
    }
    if (!digits) return fail(TE_DIGIT);
    *v = n;
    return true;
}

// A number of at most 255 after optional blanks.
bool smallnumber(Lex& x, uint32_t* v) {
    skipblanks(x);
    if (!number(x, v)) return false;
    return *v <= 255 || fail(TE_BIG);
}

bool colon(Lex& x) {
    skipblanks(x);
    if (peek(x) != ':') return fail(TE_COLON);
    x.p++;
    return true;
}

// Only blanks or a comment may follow a definition.
bool lineend(Lex& x) {
    skipblanks(x);
    return peek(x) < 0 || peek(x) == '+' || fail(TE_SYNTAX);
}

// ---- filling a table block ------------------------------------------------------------------------

// The byte area grows up from its start and the entries grow down from the
// end of the block; offsets into the byte area are 16 bits.
struct Area {
    uint8_t* block;
    uint8_t* bytes;
    size_t used;
    TableEntry* low;
};

TableEntry* areaend(const Area& a) { return reinterpret_cast<TableEntry*>(a.block + TABLEBLOCK); }

bool areaopen(Area& a, size_t head) {
    a.block = static_cast<uint8_t*>(std::calloc(1, TABLEBLOCK));
    if (!a.block) return fail(TE_MEMORY);
    a.low = areaend(a);
    a.used = 0;
    if (head > TABLEBLOCK) {
        std::free(a.block);
        a.block = nullptr;
        return fail(TE_TOOBIG);
    }
    a.bytes = a.block + head;
    return true;
}

// Room for n bytes at the top of the byte area (and for entries more entries).
uint8_t* areabytes(Area& a, size_t n, int entries, uint16_t* off) {
    const uint8_t* limit = reinterpret_cast<const uint8_t*>(a.low - entries);
    if (a.used > 0xFFFF || n > 0xFFFF || a.bytes + a.used + n > limit) {
        fail(AREA_FULL);
        return nullptr;
    }
    uint8_t* p = a.bytes + a.used;
    *off = uint16_t(a.used);
    a.used += n;
    return p;
}

bool areaentry(Area& a, int key, const uint8_t* p, size_t n) {
    uint16_t off;
    uint8_t* dst = areabytes(a, n, 1, &off);
    if (!dst) return false;
    if (n) std::memcpy(dst, p, n);
    *--a.low = TableEntry{int16_t(key), off, uint16_t(n)};
    return true;
}

int areacount(const Area& a) { return int(areaend(a) - a.low); }

// Move the entries (the one with key first when present) right behind the
// bytes, at an even offset; the bytes of the block in use.
size_t areaclose(Area& a, int first) {
    int n = areacount(a);
    for (int i = 0; i < n; i++) {
        if (a.low[i].key != first) continue;
        TableEntry e = a.low[i];
        std::memmove(a.low + 1, a.low, size_t(i) * sizeof(TableEntry));
        a.low[0] = e;
        break;
    }
    size_t at = (size_t(a.bytes - a.block) + a.used + 1) & ~size_t(1);
    TableEntry* dst = reinterpret_cast<TableEntry*>(a.block + at);
    std::memmove(dst, a.low, size_t(n) * sizeof(TableEntry));
    a.low = dst;
    return at + size_t(n) * sizeof(TableEntry);
}

// Give back the unused end of the block; the block's address afterwards.
uint8_t* areashrink(Area& a, size_t used) {
    void* nb = std::realloc(a.block, used ? used : 1);
    return nb ? static_cast<uint8_t*>(nb) : a.block;
}

const TableEntry* findentry(const TableEntry* list, int n, int key) {
    for (int i = 0; i < n; i++)
        if (list[i].key == key) return &list[i];
    return nullptr;
}

// ---- translation tables -----------------------------------------------------------------------------

Area tarea;
TranslateTable* building;

uint8_t linebytes[TEXTCAP];   // the bytes of the line being read
int cellstart[MAXMODES + 1], cellcount[MAXMODES + 1];

// The cells of a row (plain: one list of bytes) up to the end of the line.
bool readcells(Lex& x, bool plain, int* ncells, bool* star) {
    int n = 0, k = 0;
    cellstart[0] = 0;
    *star = false;
    for (;;) {
        skipblanks(x);
        int c = peek(x);
        if (c < 0 || c == '+') break;
        if ((c == ',' || c == '*') && plain) return fail(TE_SYNTAX);
        if (c != ',' && c != '*' && !isdigit10(c)) return fail(TE_SYNTAX);
        if (c == ',') {
            cellcount[n] = k - cellstart[n];
            if (++n >= rd.modes) return fail(TE_SYNTAX);
            cellstart[n] = k;
            x.p++;
            continue;
        }
        if (c == '*') {
            x.p++;
            *star = true;
            break;
        }
        uint32_t v;
        if (!number(x, &v)) return false;
        c = peek(x);
        if (c >= 0 && !blank(char(c)) && c != ',' && c != '*' && c != '+') return fail(TE_SYNTAX);
        linebytes[k++] = uint8_t(v);
    }
    cellcount[n] = k - cellstart[n];
    *ncells = n + 1;
    return lineend(x);
}

// Store a row from the cells read; after '*' the cells repeat from the first.
bool storerow(int row, int ncells, bool star) {
    TranslateTable* t = building;
    size_t total = 0;
    int src[MAXMODES];
    for (int m = 0; m < t->modes; m++) {
        src[m] = m < ncells ? m : star ? m % ncells : -1;
        int len = src[m] < 0 ? 0 : cellcount[src[m]];
        if (len > 255) return fail(TE_TOOBIG);
        total += size_t(len);
    }
    uint16_t off;
    uint8_t* dst = areabytes(tarea, total, 0, &off);
    if (!dst) return false;
    t->rowoff[row] = off;
    for (int m = 0; m < t->modes; m++) {
        int len = src[m] < 0 ? 0 : cellcount[src[m]];
        t->cellen[row * t->modes + m] = uint8_t(len);
        if (len) std::memcpy(dst, linebytes + cellstart[src[m]], size_t(len));
        dst += len;
    }
    return true;
}

bool rowline(Lex& x, int row) {
    int ncells;
    bool star;
    if (!colon(x) || !readcells(x, false, &ncells, &star)) return false;
    if (row < 0 || rd.rowdone[row]) return true;
    rd.rowdone[row] = true;
    return storerow(row, ncells, star);
}

bool entryline(Lex& x, int key) {
    int ncells;
    bool star;
    if (!colon(x) || !readcells(x, true, &ncells, &star)) return false;
    if (!firstdef(key)) return true;
    return areaentry(tarea, key, linebytes, size_t(cellcount[0]));
}

bool charline(Lex& x) {
    uint32_t cp;
    int ncells;
    bool star;
    if (!number(x, &cp) || !colon(x) || !readcells(x, false, &ncells, &star)) return false;
    TranslateTable* t = building;
    for (int i = 0; i < t->nchars; i++)
        if (t->chars[i] == int32_t(cp)) return true;
    if (t->nchars == 256) return fail(TE_CHARS);
    t->chars[t->nchars] = int32_t(cp);
    return storerow(t->nchars++, ncells, star);
}

bool transline(const char* p, const char* e) {
    rd.errpos = p;
    Lex x{p, e};
    int c = peek(x);
    if (c == '+' || word(x, "MOD")) return true;
    if (word(x, "UTF")) {
        uint32_t v;
        if (!colon(x)) return false;
        skipblanks(x);
        if (!number(x, &v)) return false;
        if (v != 8 && v != 16) return fail(TE_UTF);
        if (!lineend(x)) return false;
        if (!rd.utfdone) building->utf = int32_t(v);
        rd.utfdone = true;
        return true;
    }
    if (isdigit10(c)) return charline(x);
    if (word(x, "CC")) return rowline(x, ROW_CC);
    if (word(x, "INIT")) return entryline(x, TK_INIT);
    if (word(x, "RESET")) return entryline(x, TK_RESET);
    if (c == 'M' || c == 'B' || c == 'C' || c == 'V') {
        x.p++;
        uint32_t n;
        if (!smallnumber(x, &n)) return false;
        switch (c) {
        // A switch into a mode the table does not have has no row.
        case 'M': return rowline(x, int(n) < building->modes ? row_switch(int(n)) : -1);
        case 'B': return entryline(x, tk_back(int(n)));
        case 'C': return entryline(x, tk_fore(int(n)));
        default: return entryline(x, tk_video(int(n)));
        }
    }
    return fail(TE_SYNTAX);
}

// A fresh table block laid out for modes terminal modes.
TranslateTable* tableopen(int modes) {
    size_t nrows = size_t(modes) + 258;
    size_t head = sizeof(TranslateTable) + nrows * 2 + nrows * size_t(modes);
    if (modes > MAXMODES) {
        fail(TE_TOOBIG);
        return nullptr;
    }
    if (!areaopen(tarea, head)) return nullptr;
    TranslateTable* t = reinterpret_cast<TranslateTable*>(tarea.block);
    t->modes = modes;
    t->rowoff = reinterpret_cast<uint16_t*>(tarea.block + sizeof(TranslateTable));
    t->cellen = tarea.block + sizeof(TranslateTable) + nrows * 2;
    t->bytes = tarea.bytes;
    building = t;
    rd.modes = modes;
    return t;
}

// INIT first, the entries behind the bytes, the rest of the block given back.
TranslateTable* tableclose(const FileIdentity& ident) {
    TranslateTable* t = building;
    t->nentries = areacount(tarea);
    size_t used = areaclose(tarea, TK_INIT);
    size_t rowoff = size_t(reinterpret_cast<uint8_t*>(t->rowoff) - tarea.block);
    size_t cellen = size_t(t->cellen - tarea.block);
    size_t bytes = size_t(t->bytes - tarea.block);
    size_t entries = size_t(reinterpret_cast<uint8_t*>(tarea.low) - tarea.block);
    uint8_t* b = areashrink(tarea, used);
    t = reinterpret_cast<TranslateTable*>(b);
    t->rowoff = reinterpret_cast<uint16_t*>(b + rowoff);
    t->cellen = b + cellen;
    t->bytes = b + bytes;
    t->entries = reinterpret_cast<TableEntry*>(b + entries);
    t->ident = ident;
    t->refcount = 1;
    building = nullptr;
    return t;
}

// Compile the text read into a table, or null after an error.
TranslateTable* compile(const FileIdentity& ident) {
    mostcommas = 0;
    eachline(countcommas);
    rd.errpos = nullptr;
    if (!tableopen(mostcommas + 1)) return nullptr;
    if (!eachline(transline)) {
        std::free(tarea.block);
        building = nullptr;
        return nullptr;
    }
    return tableclose(ident);
}

// ---- the built-in table --------------------------------------------------------------------------

struct PaletteRow {
    uint8_t n, fore[3], back[3];
};
const PaletteRow defaultpalette[] = {
    {0, {192, 192, 192}, {0, 0, 0}},       {1, {0, 0, 128}, {0, 0, 128}},
    {2, {0, 128, 0}, {0, 128, 0}},         {3, {0, 130, 130}, {0, 130, 130}},
    {4, {128, 0, 0}, {128, 0, 0}},         {5, {128, 0, 128}, {128, 0, 128}},
    {6, {128, 128, 0}, {128, 128, 0}},     {7, {0, 0, 0}, {192, 192, 192}},
    {8, {255, 255, 255}, {255, 255, 255}}, {9, {0, 0, 255}, {0, 0, 255}},
    {10, {0, 255, 0}, {0, 255, 0}},        {11, {0, 255, 255}, {0, 255, 255}},
    {12, {255, 0, 0}, {255, 0, 0}},        {13, {255, 0, 255}, {255, 0, 255}},
    {14, {255, 255, 0}, {255, 255, 0}},    {15, {130, 130, 130}, {130, 130, 130}},
    {100, {0, 128, 0}, {255, 255, 255}},   {101, {255, 0, 0}, {255, 255, 255}},
    {102, {0, 0, 255}, {255, 255, 255}},   {129, {255, 0, 0}, {255, 255, 255}},
    {130, {0, 0, 255}, {255, 255, 255}},   {131, {0, 0, 128}, {255, 255, 255}},
    {132, {0, 0, 255}, {255, 255, 255}},   {133, {0, 0, 128}, {255, 255, 255}},
    {134, {128, 128, 128}, {255, 255, 255}}, {135, {0, 0, 0}, {255, 255, 255}},
    {136, {128, 128, 128}, {255, 255, 255}}, {137, {0, 128, 0}, {255, 255, 255}},
    {138, {128, 0, 0}, {255, 255, 255}},   {139, {0, 128, 128}, {255, 255, 255}},
    {140, {128, 0, 128}, {255, 255, 255}}, {141, {0, 0, 0}, {255, 255, 255}},
    {142, {128, 128, 128}, {255, 255, 255}}, {143, {0, 0, 255}, {255, 255, 255}},
    {144, {0, 0, 255}, {255, 255, 255}},   {145, {0, 0, 0}, {255, 255, 255}},
    {146, {128, 128, 128}, {255, 255, 255}}, {147, {0, 0, 255}, {255, 255, 255}},
    {148, {255, 0, 0}, {255, 255, 255}},   {149, {0, 128, 0}, {255, 255, 255}},
    {150, {0, 0, 0}, {255, 255, 0}},       {234, {255, 0, 0}, {0, 0, 0}},
    {235, {255, 0, 0}, {130, 130, 130}},   {236, {0, 255, 0}, {0, 0, 0}},
    {237, {0, 255, 0}, {130, 130, 130}},   {238, {255, 255, 255}, {0, 0, 0}},
    {239, {255, 255, 255}, {130, 130, 130}}, {240, {0, 255, 255}, {0, 0, 0}},
    {241, {0, 255, 255}, {130, 130, 130}}, {242, {0, 255, 255}, {0, 0, 0}},
    {243, {0, 255, 255}, {130, 130, 130}}, {244, {255, 255, 255}, {255, 0, 0}},
    {245, {255, 255, 255}, {255, 0, 0}},   {248, {255, 255, 255}, {0, 128, 128}},
    {249, {255, 0, 0}, {255, 255, 255}},   {250, {0, 0, 0}, {255, 255, 255}},
    {252, {255, 255, 0}, {0, 0, 0}},       {253, {255, 255, 0}, {128, 128, 128}},
    {254, {0, 0, 0}, {255, 255, 255}},     {255, {255, 255, 255}, {255, 0, 0}},
};

// One mode, no character rows (every character is written in UTF-8), and the
// default palette.
TranslateTable* builtintable() {
    bool fmt = rd.fmt;
    rd.fmt = false;
    TranslateTable* t = tableopen(1);
    for (const PaletteRow& r : defaultpalette) {
        if (!t) break;
        if (!areaentry(tarea, tk_fore(r.n), r.fore, 3) || !areaentry(tarea, tk_back(r.n), r.back, 3)) t = nullptr;
    }
    rd.fmt = fmt;
    if (!t) aplexit(1);
    t->utf = 8;
    return tableclose(FileIdentity{});
}

void release(TranslateTable* t) {
    if (t && --t->refcount == 0 && t != builtinrec.table) std::free(t);
}

// ---- the writer ---------------------------------------------------------------------------------

int curfd = -1;
bool curterm;   // the output is the terminal, whose screen the screen manager follows
TransFailFn curfail;
StreamRecord* cur;   // the record of the current output
TransWriter writer = transwritefd;
uint8_t curmode;
bool opening;
// The session's own write: a Windows console takes UTF-16, and a reader
// that has gone ends the process by its signal, as it would any program.
long long sessionwrite(int fd, const void* p, size_t n) { return pposix_write(fd, p, n); }
FdBuf outbuf{.writefn = sessionwrite};

// A failed write goes to the output's failure routine; without one, a reader
// that has gone still ends the process (where the signal is ignored).
void writefailed() {
    if (curfail) curfail(errno);
    else if (errno == EPIPE) transfail_exit(errno);
}

void atexitflush() { transflush(); }

int rowof(const TranslateTable* t, char32_t c) {
    for (int i = 0; i < t->nchars; i++)
        if (t->chars[i] == int32_t(c)) return i;
    return t->nchars;
}

// The bytes of a row in the current mode into out; when that cell is empty the
// terminal is first switched into the first mode whose cell is not.
int rowbytes(const TranslateTable* t, int row, uint8_t* out) {
    int len;
    const uint8_t* cell = transcell(t, row, curmode, &len);
    for (int m = 0; !len && m < t->modes; m++) {
        cell = transcell(t, row, m, &len);
        if (!len) continue;
        int sl;
        const uint8_t* sw = transcell(t, row_switch(m), curmode, &sl);
        if (sl) writer(sw, size_t(sl));
        curmode = uint8_t(m);
    }
    std::memcpy(out, cell, size_t(len));
    return len;
}

// Write character c through the current record's table and keep its column.
void transchar(char32_t c) {
    const TranslateTable* t = cur->table;
    uint8_t out[256];
    int n = rowbytes(t, rowof(t, c), out);
    if (n == 0) {
        if (t->utf != 8) {
            if (c != 0) transchar(0);
            return;
        }
        // The session's line end is a new line on this platform.
        uint32_t cp = c == 13 ? 10 : uint32_t(c) > 0x10FFFF ? 0xFFFD : uint32_t(c);
        n = utf8_put(cp, out);
    }
    writer(out, size_t(n));
    switch (c) {
    case 8:
        if (cur->column > 0) cur->column--;
        break;
    case 10: {
        // A line feed keeps the column: blanks take the cursor back to it.
        int k = cur->column;
        cur->column = 0;
        while (k--) transchar(U' ');
        break;
    }
    case 13: cur->column = 0; break;
    default: cur->column++;
    }
    // Output is seen line by line on a terminal.
    if ((c == 13 || c == 10) && writer == transwritefd && isinteractive(curfd)) transflush();
}

// The bytes of an entry through the current writer.
void putentry(const TranslateTable* t, int key) {
    const TableEntry* e = transentry(t, key);
    if (e && e->length) writer(t->bytes + e->offset, e->length);
}

// ---- format tables ---------------------------------------------------------------------------------

Area farea;
FormatTable* fbuilding;

// A text of printable characters (or letters) and escapes "\nnn" into
// linebytes; its length, or -1 after an error.
int fmtbytes(const char* s, const char* e, bool letters) {
    int k = 0;
    while (s < e) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\\') {
            if (e - s < 4 || !isdigit10(s[1]) || !isdigit10(s[2]) || !isdigit10(s[3])) {
                fail(TE_DIGIT);
                return -1;
            }
            int v = (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
            if (v > 255) {
                fail(TE_BIG);
                return -1;
            }
            linebytes[k++] = uint8_t(v);
            s += 4;
            continue;
        }
        bool ok = letters ? (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') : c >= 0x20 && c < 0x7F;
        if (!ok) {
            fail(TE_SYNTAX);
            return -1;
        }
        linebytes[k++] = c;
        s++;
    }
    return k;
}

// Day or month names.  Lines are read from the last, so a line's names are
// stored from its last and numbered backwards; the numbers are turned round
// when the whole text has been read.
bool fmtnames(Lex& x, bool days) {
    const char* stop = x.p;
    while (stop < x.e && *stop != '+') stop++;
    const char* e = stop;
    for (;;) {
        while (e > x.p && blank(e[-1])) e--;
        if (e == x.p) return true;
        const char* s = e;
        while (s > x.p && !blank(s[-1])) s--;
        int n = fmtbytes(s, e, true);
        if (n < 0) return false;
        int32_t& count = days ? fbuilding->days : fbuilding->months;
        if (count == (days ? 7 : 12)) return fail(TE_SYNTAX);
        int key = days ? fk_day(count) : fk_month(count);
        count++;
        if (!areaentry(farea, key, linebytes, size_t(n))) return false;
        e = s;
    }
}

bool fmtline(const char* p, const char* e) {
    rd.errpos = p;
    Lex x{p, e};
    int c = peek(x);
    if (c == '+' || word(x, "MOD")) return true;
    if (c == 'D' || c == 'M') {
        x.p++;
        return colon(x) && fmtnames(x, c == 'D');
    }
    if (c != 'F') return fail(TE_SYNTAX);
    x.p++;
    uint32_t n;
    if (!smallnumber(x, &n)) return false;
    skipblanks(x);
    const char *es = nullptr, *ee = nullptr;
    if (peek(x) == '=') {
        es = ++x.p;
        while (x.p < x.e && *x.p != ':') x.p++;
        ee = x.p;
    }
    if (!colon(x)) return false;
    skipblanks(x);
    const char* fe = x.p;
    while (fe < x.e && *fe != '+') fe++;
    while (fe > x.p && blank(fe[-1])) fe--;
    if (fe == x.p) return fail(TE_SYNTAX);
    fbuilding->formats++;
    // The lowest line for a format wins.
    if (!firstdef(fk_format(int(n)))) return true;
    int k = fmtbytes(x.p, fe, false);
    if (k < 0 || !areaentry(farea, fk_format(int(n)), linebytes, size_t(k))) return false;
    if (!es) return true;
    k = fmtbytes(es, ee, false);
    if (k < 0 || !areaentry(farea, fk_empty(int(n)), linebytes, size_t(k))) return false;
    fbuilding->emptytexts++;
    return true;
}

// Compile the text read into the format table; false after an error.
bool fmtcompile(const FileIdentity& ident) {
    if (!areaopen(farea, sizeof(FormatTable))) return false;
    fbuilding = reinterpret_cast<FormatTable*>(farea.block);
    bool ok = eachline(fmtline);
    FormatTable* f = fbuilding;
    if (ok && (f->days != 7 || f->months != 12 || f->formats > 10)) ok = fail(TE_SYNTAX);
    if (!ok) {
        std::free(farea.block);
        fbuilding = nullptr;
        return false;
    }
    // Names were numbered from the last: turn the numbers round.
    for (TableEntry* e = farea.low; e < areaend(farea); e++) {
        if (e->key <= fk_day(0) && e->key > fk_day(7)) e->key = int16_t(fk_day(6 - (fk_day(0) - e->key)));
        else if (e->key <= fk_month(0) && e->key > fk_month(12))
            e->key = int16_t(fk_month(11 - (fk_month(0) - e->key)));
    }
    f->nentries = areacount(farea);
    size_t used = areaclose(farea, 0);
    size_t strings = size_t(farea.bytes - farea.block);
    size_t entries = size_t(reinterpret_cast<uint8_t*>(farea.low) - farea.block);
    uint8_t* b = areashrink(farea, used);
    f = reinterpret_cast<FormatTable*>(b);
    f->strings = b + strings;
    f->entries = reinterpret_cast<TableEntry*>(b + entries);
    f->ident = ident;
    fmttable = f;
    fbuilding = nullptr;
    return true;
}

// Whether descriptor fd counts as a terminal for the palettes.
bool paletteterm(int fd) { return (fd <= 2 && forceterm[fd]) || isatty(fd) || streamclass(fd) == 3; }

// In the event chain from the start.
[[maybe_unused]] const int hooked = (transhook(), 0);

}  // namespace

// ---- compiled tables --------------------------------------------------------------------------------

const uint8_t* transcell(const TranslateTable* t, int row, int mode, int* len) {
    const uint8_t* lens = t->cellen + size_t(row) * size_t(t->modes);
    const uint8_t* p = t->bytes + t->rowoff[row];
    for (int m = 0; m < mode; m++) p += lens[m];
    *len = lens[mode];
    return p;
}

const TableEntry* transentry(const TranslateTable* t, int key) {
    return t ? findentry(t->entries, t->nentries, key) : nullptr;
}

// ---- streams ----------------------------------------------------------------------------------------

StreamRecord* transrecord(int fd) { return fd >= 0 && fd < NSTREAMS ? fdrecs[fd] : nullptr; }

StreamRecord* transbuiltin() {
    if (!builtinrec.table) builtinrec.table = builtintable();
    return &builtinrec;
}

// ---- start and end ----------------------------------------------------------------------------------

int transevent(int code) {
    if (code == EV_START) {
        transquiet = (optionword & OW_NOSESSION) || nosessionmode();
        transinit();
    } else if (code == EV_EXIT) {
        transend();
        fmtfree();
    }
    return 0;
}

void transhook() {
    event_sethandler(ES_TRANSLATE, transevent);
}

void transinit() {
    if (started) return;
    started = true;
    fmtstatus = 0;
    if (!transreporter) transreporter = transfatal;
    fmtread();
    keysort();
    keylogopen();
    transbuiltin();
    // 0 is input; 3 and 4 are not output streams.
    for (int fd = 1; fd < NSTREAMS; fd++)
        if (fd != 3 && fd != 4) transbind(fd);
    transpalette();
}

bool transbind(int fd) {
    struct stat st;
    if (fd < 1 || fd >= NSTREAMS || fstat(fd, &st) != 0) return false;
    if (!(st.st_mode & (0x2000 | 0x1000 | 0x80))) return false;
    if (fdrecs[fd]) return true;
    FileIdentity id;
    fileidentity(fd, &id);
    for (int k = 0; k < NSTREAMS; k++)
        if (fdrecs[k] && samefile(fdrecs[k]->ident, id)) {
            fdrecs[fd] = fdrecs[k];
            return true;
        }
    StreamRecord* r = &records[fd];
    *r = StreamRecord{};
    r->ident = id;
    fdrecs[fd] = r;
    readerreset(false, fd);
    resolve(nullptr, true, rd.path);
    int tf = opentable(rd.path, "");
    TranslateTable* t = nullptr;
    if (tf >= 0) {
        FileIdentity tid;
        fileidentity(tf, &tid);
        for (StreamRecord& q : records)
            if (q.table && q.table != builtinrec.table && samefile(q.table->ident, tid)) t = q.table;
        if (t) {
            close(tf);
            t->refcount++;
        } else if (readtables(tf)) {
            t = compile(tid);
        }
    }
    if (!t) {
        t = transbuiltin()->table;
        t->refcount++;
    }
    r->table = t;
    return true;
}

void transpalette() {
    StreamRecord* chosen = transbuiltin();
    if (fdrecs[1] && paletteterm(1)) chosen = fdrecs[1];
    else if (fdrecs[2] && paletteterm(2)) chosen = fdrecs[2];
    const TranslateTable* t = chosen->table;
    std::memset(forepalette[0], 0, sizeof forepalette[0]);
    std::memset(backpalette[0], 255, sizeof backpalette[0]);
    TransWriter saved = transsetwriter(transcopier);
    for (int n = 255; n >= 0; n--) {
        struct {
            int key, key0;
            uint8_t* to;
        } sides[2] = {{tk_fore(n), tk_fore(0), forepalette[0][n]}, {tk_back(n), tk_back(0), backpalette[0][n]}};
        for (auto& s : sides) {
            transcopytarget = s.to;
            putentry(t, transentry(t, s.key) ? s.key : s.key0);
        }
    }
    for (int k = 1; k < 3; k++) {
        std::memcpy(forepalette[k], forepalette[0], sizeof forepalette[0]);
        std::memcpy(backpalette[k], backpalette[0], sizeof backpalette[0]);
    }
    // The byte maps: every character through the table with the first-byte keeper.
    StreamRecord* savedcur = cur;
    uint8_t savedmode = curmode;
    uint16_t savedcol = chosen->column;
    cur = chosen;
    transsetwriter(transfirstkeeper);
    for (int n = 255; n >= 0; n--) {
        chosen->column = 0;
        transfirstbyte = 0;
        transchar(char32_t(n));
        transforward[n] = transfirstbyte;
        transinverse[transfirstbyte] = uint8_t(n);
    }
    chosen->column = savedcol;
    cur = savedcur;
    curmode = savedmode;
    transsetwriter(saved);
}

void transend() {
    transflush();
    bool done[NSTREAMS] = {};
    for (int fd = NSTREAMS - 1; fd >= 0; fd--) {
        StreamRecord* r = fdrecs[fd];
        if (!r || !r->inuse || done[r - records]) continue;
        done[r - records] = true;
        const TableEntry* e = transentry(r->table, TK_RESET);
        if (e && e->length && fdbuf_write(&outbuf, fd, r->table->bytes + e->offset, e->length) >= 0)
            fdbuf_flush(&outbuf);
    }
    for (StreamRecord& r : records) {
        release(r.table);
        r = StreamRecord{};
    }
    for (StreamRecord*& p : fdrecs) p = nullptr;
    if (cur != &builtinrec) cur = nullptr;
    curfd = -1;
    started = false;
}

[[noreturn]] void transfatal(int msg) {
    char text[2048];
    transerrtext(text, sizeof text, msg);
    msgbox_warning("Quorel Vessa-64", "%s", text);
    aplexit(1);
}

void transerrtext(char* buf, size_t cap, int msg) {
    static const char* const texts[25] = {
        "", "digit expected", "number exceeds 255", "non-mode line starts with '-'",
        "unrecognised line code", "file too big", "", "can't read",
        "file not ASCII / not terminated by newline", "invalid syntax", "", "", "", "colon expected", "", "",
        "invalid utf code", "", "", "", "", "can't allocate memory", "MOD: filename too long",
        "too many characters in unicode table", "unknown error",
    };
    const char* text = texts[msg >= 0 && msg < 24 ? msg : 24];
    // The line within its own file, counted back to the file's form feed.
    unsigned line = 0;
    const char* s = rd.errpos;
    int len = 0;
    if (s) {
        const char* lo = textbuf + rd.top;
        while (s > lo && s[-1] != '\n' && s[-1] != '\f') s--;
        line = 1;
        for (const char* q = s - 1; q > lo && *q != '\f'; q--) line += *q == '\n';
        while (s < textbuf + TEXTCAP && blank(*s)) s++;
        while (len < 80 && s + len < textbuf + TEXTCAP && s[len] != '\n' && s[len] != '\f' && s[len] != '\r') len++;
    }
    bool mod = rd.incname[0] != 0;
    std::snprintf(buf, cap, "Stream %u: %s%s%s line : %u %s. \"%.*s\"", unsigned(rd.stream), rd.path,
                  mod ? " MOD:" : "", mod ? rd.incpath : "", line, text, len, s ? s : "");
}

// ---- format table ----------------------------------------------------------------------------------

const char32_t* fmttext(int key) {
    static char32_t buf[16];
    const TableEntry* e = fmttable ? findentry(fmttable->entries, fmttable->nentries, key) : nullptr;
    if (!e) return nullptr;
    if (e->length > 16) APLERR(ERR_NONCE);
    for (int i = 0; i < e->length; i++) buf[i] = fmttable->strings[e->offset + i];
    return buf;
}

int fmtlength(int key) {
    const TableEntry* e = fmttable ? findentry(fmttable->entries, fmttable->nentries, key) : nullptr;
    return e ? e->length : 0;
}

void fmtread() {
    fmtfree();
    fmtstatus = 0;
    readerreset(true, 0);
    resolve(nullptr, true, rd.path);
    int fd = opentable(rd.path, "");
    if (fd < 0) {
        fmtstatus = 70;
        return;
    }
    FileIdentity id;
    fileidentity(fd, &id);
    if (readtables(fd)) fmtcompile(id);
    rd.fmt = false;
}

void fmtfree() {
    std::free(fmttable);
    fmttable = nullptr;
}

// ---- the writer ---------------------------------------------------------------------------------

size_t transwritefd(const uint8_t* p, size_t n) {
    if (curfd < 0) return 0;
    if (smtrack.on && curterm) termtrack_feed(&smtrack, p, n);
    if (fdbuf_write(&outbuf, curfd, p, n) < 0) writefailed();
    return n;
}

size_t translengthkeeper(const uint8_t*, size_t n) {
    translength = n;
    return n;
}

size_t transfirstkeeper(const uint8_t* p, size_t n) {
    if (n) transfirstbyte = p[0];
    return n;
}

size_t transcopier(const uint8_t* p, size_t n) {
    if (transcopytarget) std::memcpy(transcopytarget, p, n < 3 ? n : 3);
    return n;
}

TransWriter transsetwriter(TransWriter w) {
    TransWriter old = writer;
    writer = w;
    return old;
}

void transflush() {
    if (fdbuf_held(&outbuf) && fdbuf_flush(&outbuf) < 0) writefailed();
}

void transopen(int fd, TransFailFn fail) {
    static bool registered;
    if (!registered) {
        registered = true;
        std::atexit(atexitflush);
    }
    if (opening) return;
    opening = true;
    if (fd != curfd) transflush();
    curfd = fd;
    curterm = istermconsole(fd);
    curfail = fail;
    writer = transwritefd;
    // A descriptor that was not bound at start writes through the built-in table.
    StreamRecord* r = transrecord(fd);
    cur = r ? r : transbuiltin();
    cur->inuse = true;
    curmode = 0;
    opening = false;
}

void transputc(char32_t c) {
    if (curfd < 0) transopen(outstream, nullptr);
    transchar(c);
}

void transputcc() {
    if (!cur) return;
    uint8_t out[256];
    int n = rowbytes(cur->table, ROW_CC, out);
    if (n) writer(out, size_t(n));
}

void transputkey(int key) {
    if (cur && key != TK_INIT) putentry(cur->table, key);
}

void transwrite(const uint8_t* p, size_t n) {
    if (curfd < 0) transopen(outstream, nullptr);
    writer(p, n);
}

int transfd() { return curfd; }

int transcolumn() { return cur ? cur->column : 0; }

void transhome() {
    if (cur) cur->column = 0;
}

void transfail_exit(int) {
    fdbuf_reset(&outbuf);
    aplexit(1);
}
