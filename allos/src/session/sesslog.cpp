// The session log file: layout, names, reading and writing.
#include "session/sesslog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "appshell/msgbox.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "session/sessstart.h"
#include "session/sesstext.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the log's characters are written as the host holds them");

namespace {

constexpr uint32_t SIGNATURE = 0x0000'07AA | uint32_t(LOG_VERSION) << 16;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool isseparator(char32_t c) { return c == U'/' || c == U'\\' || c == U':'; }

}  // namespace

// ---- names ----------------------------------------------------------------------------

size_t logfilename(const char32_t* name, size_t n, char32_t* out, size_t cap) {
    if (!cap) return 0;
    size_t sep = SIZE_MAX, dot = SIZE_MAX;
    for (size_t i = 0; i < n; i++) {
        if (isseparator(name[i])) sep = i;
        else if (name[i] == U'.') dot = i;
    }
    bool asis = n == 0 || (dot != SIZE_MAX && (sep == SIZE_MAX || dot > sep)) || sep == n - 1;
    size_t k = 0;
    for (size_t i = 0; i < n && k + 1 < cap; i++) out[k++] = name[i];
    for (const char32_t* e = asis ? U"" : U".vlf"; *e && k + 1 < cap; e++) out[k++] = *e;
    out[k] = 0;
    return k;
}

bool lognamenull(const char32_t* name) {
    auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
    size_t i = 0;
    for (; i < 3 && name[i]; i++)
        if (lower(name[i]) != U"nul"[i]) return false;
    if (i < 3) return false;
    if (!name[3]) return true;
    for (i = 0; i < 5; i++)
        if (lower(name[3 + i]) != U".vlf\0"[i]) return false;
    return true;
}

char32_t smcurlog[LOG_NAMECAP];

namespace {

// The name for a setting's value (null: the null device) into out.
const char32_t* namefrom(const char16_t* v, char32_t* out) {
    char32_t raw[LOG_NAMECAP];
    UW n = v ? wtochar32(raw, LOG_NAMECAP - 4, v) : LOG_NAMECAP;
    if (n >= LOG_NAMECAP - 4) return U"nul";
    logfilename(raw, n, out, LOG_NAMECAP);
    return out;
}

}  // namespace

const char32_t* smlogname() {
    static char32_t name[LOG_NAMECAP];
    // without a session the in-use setting is not asked
    bool inuse = sessnone() || setting_int(u"LOG_FILE_INUSE", 1) != 0;
    return namefrom(get_setting(u"LOG_FILE", inuse ? SET_USUAL : SET_DEFAULTS), name);
}

bool smsetlogname(const char32_t* name) {
    if (!name) return false;
    size_t n = 0;
    while (name[n] && n < LOG_NAMECAP) n++;
    if (n + 4 >= LOG_NAMECAP) return false;
    logfilename(name, n, smcurlog, LOG_NAMECAP);
    return true;
}

void smresetlogname() {
    const char32_t* v = setting_logfile();
    smsetlogname(v ? v : U"");
}

bool logpath8(const char32_t* name, char* out, size_t cap) {
    size_t n = 0;
    while (name[n]) n++;
    W k = cap ? toutf8(name, 4, n, reinterpret_cast<uint8_t*>(out), cap - 1, UTF8_RAW) : -1;
    if (k < 0) return false;
    out[k] = 0;
    return true;
}

void logfailed(const char* what, const char* why) {
    msgbox_printf("Failed to complete %s of log file.\n%s", what, why);
}

// ---- reading -----------------------------------------------------------------------------

UW loglinecost(int64_t len, bool emptyshared) {
    if (len == 0 && emptyshared) return 11;
    if (len < 0 || len > INT64_MAX / 8) return UINT64_MAX;
    // 4-byte characters: two to a word
    return 15 + UW(len + 1) / 2;
}

int logread_open(const char* path, LogReader* r) {
    r->f = pfile_fopen(path, "rb");
    if (!r->f) return LO_ABSENT;
    uint8_t h[LOG_HEADERBYTES];
    if (std::fread(h, 1, sizeof h, r->f) != sizeof h) {
        std::fclose(r->f);
        return LO_ABSENT;
    }
    r->version = h[2];
    r->count = int32_t(le32(h + 8));
    r->width = 4;
    if (int32_t(le32(h + 4)) != LOG_MAGIC2 || r->count < 0) {
        std::fclose(r->f);
        return LO_BADHEADER;
    }
    return LO_OPEN;
}

int logread_next(LogReader* r, int64_t* len) {
    uint8_t w[12];
    size_t typed = r->version > 1 ? 4 : 0;
    if (std::fread(w, 1, typed + 8, r->f) != typed + 8) return -1;
    r->width = 4;
    if (typed) {
        // Only character types: another (a float, nested or reference type)
        // would take the bytes for something they are not.
        switch (le32(w) & 0xF) {
        case ET_CHAR8:
        case ET_WCHAR8: r->width = 1; break;
        case ET_WCHAR16: r->width = 2; break;
        case ET_WCHAR32: break;
        default: return -1;
        }
    }
    std::memcpy(len, w + typed, 8);
    return *len < 0 ? -1 : 1;
}

bool logread_chars(LogReader* r, char32_t* out, int64_t len) {
    // The narrow characters are read into the end of out and widened
    // forwards: each wide store lands before the narrow ones still unread.
    size_t bytes = size_t(len) * size_t(r->width);
    auto raw = reinterpret_cast<uint8_t*>(out) + size_t(len) * 4 - bytes;
    if (std::fread(raw, 1, bytes, r->f) != bytes) return false;
    if (r->width == 1)
        for (int64_t i = 0; i < len; i++) out[i] = raw[i];
    else if (r->width == 2)
        for (int64_t i = 0; i < len; i++) out[i] = char32_t(raw[2 * i] | raw[2 * i + 1] << 8);
    return true;
}

bool logread_close(LogReader* r) {
    bool ok = std::fclose(r->f) == 0;
    r->f = nullptr;
    return ok;
}

// ---- writing -------------------------------------------------------------------------------

namespace {

// Buffered output to a descriptor or a stream; ok falls at the first short write.
struct LogOut {
    int fd;
    std::FILE* f;
    bool ok;
    size_t n;
    uint8_t buf[1 << 16];
};

void flushout(LogOut* o) {
    if (o->ok && o->n)
        o->ok = o->f ? !pfile_hookfails(PIO_WRITE) && std::fwrite(o->buf, 1, o->n, o->f) == o->n
                     : fwriteall(o->fd, o->buf, o->n);
    o->n = 0;
}

void put(LogOut* o, const void* p, size_t k) {
    auto s = static_cast<const uint8_t*>(p);
    while (k && o->ok) {
        if (o->n == sizeof o->buf) flushout(o);
        size_t m = std::min(k, sizeof o->buf - o->n);
        std::memcpy(o->buf + o->n, s, m);
        o->n += m, s += m, k -= m;
    }
}

void put32(LogOut* o, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(o, b, 4);
}

// The whole file; false at the first short write.
bool writeall(LogOut* o, int32_t n, LogSource* src) {
    o->ok = true;
    o->n = 0;
    put32(o, SIGNATURE);
    put32(o, uint32_t(LOG_MAGIC2));
    put32(o, uint32_t(n));
    for (int32_t i = 0; i < n && o->ok; i++) {
        const char32_t* chars;
        int64_t len;
        src->line(src->ctx, i, &chars, &len);
        // an empty line goes with the type of the shared empty vector
        put32(o, (len ? ET_WCHAR32 : ET_WCHAR8) * 0x1000001u);
        put(o, &len, 8);
        put(o, chars, size_t(len) * 4);
    }
    flushout(o);
    return o->ok;
}

// The file to replace: the target of a link, when path names one that exists.
const char* replaced(const char* path, char* real, size_t cap) {
    FileIdentity id;
    return fileidentity_path(path, &id, nullptr) && pfile_fullpath(path, real, cap) ? real : path;
}

}  // namespace

bool logwrite(const char* path, int32_t n, LogSource* src) {
    static LogOut out;
    static PfileNew fresh;
    char real[4096];
    const char* target = replaced(path, real, sizeof real);
    out.f = nullptr;
    out.fd = pfile_newbeside(target, &fresh);
    if (out.fd >= 0) {
        bool written = writeall(&out, n, src) && fdflushall(out.fd);
        bool named = written && pfile_install(&fresh, target, false);
        if (!named) pfile_dropnew(&fresh);
        bool closed = close(out.fd) == 0;
        if (named || !written) return named && closed;
    }
    // No file can be made beside it, or none can take its name: in place.
    out.f = pfile_fopen(target, "wb");
    if (!out.f) return false;
    bool ok = writeall(&out, n, src);
    return std::fclose(out.f) == 0 && ok;
}

// ---- the session's log ----------------------------------------------------------------------

bool logskipsave;
LogServices logsvc;

namespace {

// The ring walked from a first line towards older ones.
struct RingWalk {
    SessionLine* first;
    SessionLine* at;
};
void ringline(void* ctx, int32_t i, const char32_t** chars, int64_t* len) {
    auto w = static_cast<RingWalk*>(ctx);
    w->at = i == 0 ? w->first : reinterpret_cast<SessionLine*>(w->at->next);
    *chars = sesslinechars(w->at, len);
}

// n lines from first towards older ones, the empty input line left out.
void writering(const char32_t* name, SessionLine* first, int64_t n) {
    char path[LOG_NAMECAP * 4];
    if (lognamenull(name)) return;
    int64_t len;
    if (first && !sesslinechars(first, &len)) {
        first = reinterpret_cast<SessionLine*>(first->next);
        n--;
    }
    if (!first) n = 0;
    RingWalk w{first, nullptr};
    LogSource src{ringline, &w};
    if (!logpath8(name, path, sizeof path) || !logwrite(path, int32_t(std::min<int64_t>(n, INT32_MAX)), &src))
        logfailed("write", "Probably because the file cannot be accessed.");
}

// The words of the free blocks of space sp.
UW freewords(int sp) {
    UW n = 0;
    for (W* p = memspace[sp].start; p && *p; p += *p < 0 ? -*p : *p)
        if (*p > 0) n += UW(*p);
    return n;
}

void closereader(void* r) {
    auto lr = static_cast<LogReader*>(r);
    if (lr->f) logread_close(lr);
    setspace(MAINSPACE);
}

// The records of an open file added to the emptied log; false when one
// could not be read.
bool readlines(LogReader* r) {
    SessionText* t = sesstext();
    // the slack stays free, or the last lines read would trim the ones read before them
    UW budget = freewords(SM_LOGSPACE);
    budget = budget > UW(SM_LOGSLACK) ? budget - UW(SM_LOGSLACK) : 0;
    bool emptyseen = false;
    for (int32_t j = 0; j < r->count; j++) {
        int64_t len;
        if (logread_next(r, &len) < 0) return false;
        UW cost = loglinecost(len, emptyseen);
        // a log larger than the space: its older lines stay out, quietly
        if (cost > budget) return true;
        budget -= cost;
        emptyseen |= len == 0;
        W* text = len ? smarray(SM_LOGSPACE, ET_WCHAR32, len) : nullptr;
        if (text && !logread_chars(r, static_cast<char32_t*>(pdata(text)), len)) {
            smrelease(A(text));
            return false;
        }
        sessaddline(t, j ? j - 1 : -1, 0);
        if (SessionLine* l = sessline(j)) l->chars = A(text);
        else smrelease(A(text));
    }
    return true;
}

}  // namespace

void smwritelog(const char32_t* name, int64_t newest, int64_t n) {
    if (sessnone()) return;
    writering(name, sessline(newest), std::min(n, sesscount() - newest));
}

void smreadlog(const char32_t* name) {
    char path[LOG_NAMECAP * 4];
    if (sessnone() || lognamenull(name) || !logpath8(name, path, sizeof path)) return;
    static LogReader r;
    switch (logread_open(path, &r)) {
    case LO_ABSENT: return;
    case LO_BADHEADER: logfailed("read", ""); return;
    default: break;
    }
    ErrorCleanup guard;
    errclean_push(&guard, closereader, &r);
    sessempty();
    bool ok = readlines(&r);
    errclean_pop(&guard);
    if (!logread_close(&r) || !ok) logfailed("read", "");
    if (sesssvc.invalidate) sesssvc.invalidate();
}

namespace {

void statussaving() {
    if (logsvc.statustext) logsvc.statustext(u"Saving log file");
}

// A name from the log dialog of kind into the current log file name: false
// when none was chosen.
bool chosen(void* owner, int kind) {
    char32_t name[LOG_NAMECAP];
    std::memcpy(name, smcurlog, sizeof name);
    if (logsvc.filedialog) logsvc.filedialog(owner, name, LOG_NAMECAP, kind);
    else name[0] = 0;
    if (!name[0]) return false;
    smsetlogname(name);
    return true;
}

}  // namespace

void sesslogsave() {
    statussaving();
    smwritelog(smcurlog, 0, sesscount());
}

void sesslogsaveas(void* owner) {
    if (!chosen(owner, 0xF07C)) return;
    sesslogsave();
}

void sesslogopen(void* owner) {
    if (!chosen(owner, 0xF07A)) return;
    smreadlog(smcurlog);
    sessnewsession();
    abort_toplevel(-1);
}

void smendrun() {
    bool save = !syserr_entries && !sessnone() && setting_int(u"LOG_FILE_INUSE", 1) != 0 && !logskipsave &&
                sessheld.lines;
    // the detached ring, from its newest line
    if (save) writering(smlogname(), reinterpret_cast<SessionLine*>(sessheld.lines), sessringcount(sessheld.lines));
    smend();
}
