// Script text files: read and written as vectors of lines, with a record
// of the file that notices when it was changed behind the interpreter's
// back.  A file is read as UTF-8 when its bytes are UTF-8 (a leading byte
// order mark is dropped) and as one character per byte otherwise; it is
// written back the same way, with the line end it had.
#include "session/scriptfile.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "appshell/msgbox.h"
#include "exec/vref.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/qem.h"
#include "state/stack.h"
#include "sysfns/qsym.h"

namespace {

constexpr uint32_t ERR_FILEACCESS = 19, ERR_FILENAME = 22, ERR_TRANSLATION = 92;
constexpr uint32_t VR_SCRIPTFILE = 29;
// Words of a linked-file reference: the name's symbol, the file record.
constexpr int LF_SYMBOL = 6, LF_RECORD = 7;

// The questions asked in a box, which takes its answer yes where nobody can
// answer.  A file changed on disk since it was read is read again without
// asking: nothing is lost by taking its new text.
bool askbox(int question, const char* name) {
    switch (question) {
    case SQ_CREATE: return msgbox_yes("The file \"%s\" does not exist. Do you want to create it?", name);
    case SQ_TOUTF8: return msgbox_yes("The file cannot be written with the specified encoding, do you want to save as UTF-8?");
    case SQ_OVERWRITE:
        return msgbox_yes("The file \"%s\" has changed since it was read. Do you want to overwrite it?", name);
    default: return true;
    }
}

// Native buffers that only grow.
template <class T>
T* room(T*& buf, UW& cap, UW need) { return growbuffer(buf, cap, need); }
uint8_t* bytebuf;
UW bytecap;
char32_t* charbuf;
UW charcap;

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "scriptfile", line); }

// FNV-1a over the bytes, kept to 32 bits as an image of 4-byte words holds
// it; never 0 (0 stands for no check value).
W checkvalue(const uint8_t* p, UW n) {
    uint64_t h = 14695981039346656037ull;
    for (UW i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    return uint32_t(h) ? W(uint32_t(h)) : 1;
}

// The file's bytes in bytebuf; their count.  FILE NAME ERROR when there is
// no such file, FILE ACCESS ERROR when it cannot be read.
UW readbytes(const char* utf) {
    std::FILE* f = pfile_fopen(utf, "rb");
    if (!f) {
        int64_t t;
        fail(pfile_mtime(utf, &t) ? ERR_FILEACCESS : ERR_FILENAME, __LINE__);
    }
    UW n = 0;
    for (;;) {
        room(bytebuf, bytecap, n + 65536);
        size_t k = std::fread(bytebuf + n, 1, 65536, f);
        n += k;
        if (k < 65536) break;
    }
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) fail(ERR_FILEACCESS, __LINE__);
    return n;
}

// UTF-16 text after its byte-order mark, big-endian when be: characters
// in charbuf, their count.
UW decode16(UW n, bool be) {
    UW k = 0;
    auto unit = [&](UW i) { return be ? uint32_t(bytebuf[i]) << 8 | bytebuf[i + 1] : uint32_t(bytebuf[i + 1]) << 8 | bytebuf[i]; };
    for (UW i = 2; i + 1 < n; i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
            uint32_t d = unit(i + 2);
            if (d >= 0xDC00 && d < 0xE000) c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00), i += 2;
        }
        charbuf[k++] = char32_t(c);
    }
    return k;
}

// The bytes as characters in charbuf (their count): UTF-16 after its
// byte-order mark, UTF-8 when they all are, else one per byte; the encoding
// in *enc.
UW decode(UW n, W* enc) {
    room(charbuf, charcap, n + 1);
    if (n >= 2 && ((bytebuf[0] == 0xFF && bytebuf[1] == 0xFE) || (bytebuf[0] == 0xFE && bytebuf[1] == 0xFF))) {
        *enc = bytebuf[0] == 0xFE ? ENC_UTF16BE : ENC_UTF16;
        return decode16(n, *enc == ENC_UTF16BE);
    }
    UW i = n >= 3 && bytebuf[0] == 0xEF && bytebuf[1] == 0xBB && bytebuf[2] == 0xBF ? 3 : 0, k = 0;
    for (; i < n; k++) {
        int32_t cp;
        int step = utf8_getn(&cp, bytebuf + i, n - i);
        if (step < 0 || cp > 0x10FFFF) break;
        charbuf[k] = char32_t(cp);
        i += UW(step);
    }
    *enc = ENC_UTF8;
    if (i >= n) return k;
    for (k = 0; k < n; k++) charbuf[k] = char32_t(bytebuf[k]);
    *enc = ENC_BYTE;
    return k;
}

// The characters as a vector of lines in *slot (LF ends a line, a CR before
// it is dropped, a last line without one still counts); the line end the
// first line has.
W splitlines(UW n, W* slot) {
    UW lines = 0;
    W lineend = LE_LF;
    for (UW i = 0; i < n; i++)
        if (charbuf[i] == U'\n') {
            if (!lines && i && charbuf[i - 1] == U'\r') lineend = LE_CRLF;
            lines++;
        }
    if (n && charbuf[n - 1] != U'\n') lines++;
    slotrelease(slot);
    *slot = A(getarray(ET_NESTED, 1, lines));
    if (!lines) static_cast<W*>(pdata(P(*slot)))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    UW start = 0;
    for (UW j = 0; j < lines; j++) {
        UW end = start;
        while (end < n && charbuf[end] != U'\n') end++;
        UW len = end - start;
        if (end < n && len && charbuf[end - 1] == U'\r') len--;
        W* line = getarray(ET_WCHAR32, 1, len);
        std::memcpy(pdata(line), charbuf + start, len * sizeof(char32_t));
        squeeze_array(line);
        static_cast<W*>(pdata(P(*slot)))[j] = A(line);
        start = end + 1;
    }
    return lineend;
}

// What a read learnt about the file besides its text.
struct ReadInfo {
    W enc, lineend, check;
    int64_t time;
};

void readfile(const char* utf, W* value, ReadInfo* info) {
    UW n = readbytes(utf);
    info->check = checkvalue(bytebuf, n);
    if (!pfile_mtime(utf, &info->time)) info->time = 0;
    UW k = decode(n, &info->enc);
    info->lineend = splitlines(k, value);
}

// The record's name (a 4-byte character vector) as UTF-8 in out.
bool utfname(const char32_t* s, UW n, char* out, UW cap) {
    W k = toutf8(s, 4, n, reinterpret_cast<uint8_t*>(out), cap - 1, UTF8_RAW);
    if (k < 0) return false;
    out[k] = 0;
    return true;
}

// The record's file name as UTF-8 in out; the name array may have been
// narrowed to any character type.
bool recordutf(W* record, char* out, UW cap) {
    char32_t name[SCRIPTNAMEMAX + 1];
    W* nm = P(record[SF_NAME]);
    UW n = pocketcount(nm);
    return n <= SCRIPTNAMEMAX && utfname(name, arrtostr32(nm, name, n), out, cap);
}

UW length32(const char32_t* s) {
    UW n = 0;
    while (s[n] && n <= SCRIPTNAMEMAX) n++;
    return n;
}

void report(const Status* st) {
    if (st->en == 0 || st->en == uint32_t(-1)) return;
    char text[256];
    const char16_t* t = errtext(st->en);
    UW i = 0;
    for (; t && t[i] && i < sizeof text - 1; i++) text[i] = t[i] < 128 ? char(t[i]) : '?';
    text[i] = 0;
    msgbox_printf("There was an error (\"%s\") with the specified file", text);
}

// Encode the lines of the value in the record's encoding and line end into
// bytebuf; their count, or -1 for a character the encoding cannot hold.
long encodelines(W* value, W enc, W lineend) {
    W* v = P(*value);
    bool one = pkind(v) == PK_SIMPLE;
    if (!isarray(v) || (one && !(typeinfo[ptype(v)].flags & TF_CHAR)) || prank(v) > 1) fail(ERR_DOMAIN, __LINE__);
    UW lines = one ? 1 : pocketcount(v), n = 0;
    for (UW j = 0; j < lines; j++) {
        W* l = one ? v : P(static_cast<W*>(pdata(v))[j]);
        if (!isarray(l) || pkind(l) != PK_SIMPLE || prank(l) > 1 ||
            (pocketcount(l) && !(typeinfo[ptype(l)].flags & TF_CHAR)))
            fail(ERR_DOMAIN, __LINE__);
        UW len = pocketcount(l);
        room(charbuf, charcap, len + 1);
        arrtostr32(l, charbuf, len);
        room(bytebuf, bytecap, n + len * 4 + 6);
        bool be = enc == ENC_UTF16BE;
        auto unit = [&](uint32_t u) {
            bytebuf[n++] = uint8_t(be ? u >> 8 : u & 0xFF);
            bytebuf[n++] = uint8_t(be ? u & 0xFF : u >> 8);
        };
        if (enc == ENC_UTF16 || be) {
            if (j == 0) unit(0xFEFF);
            for (UW i = 0; i < len; i++) {
                char16_t units[2];
                int k = utf16_put(charbuf[i], units);
                if (!k) return -1;
                for (int m = 0; m < k; m++) unit(units[m]);
            }
            if (lineend == LE_CRLF) unit('\r');
            unit('\n');
            continue;
        } else if (enc == ENC_UTF8) {
            n += UW(toutf8(charbuf, 4, len, bytebuf + n, len * 4, 0));
        } else {
            for (UW i = 0; i < len; i++) {
                if (charbuf[i] > 255) return -1;
                bytebuf[n++] = uint8_t(charbuf[i]);
            }
        }
        if (lineend == LE_CRLF) bytebuf[n++] = '\r';
        bytebuf[n++] = '\n';
    }
    return long(n);
}

// The bytes go into a new file beside the old one, which takes the old
// one's name only once it is whole: a write that fails (a full disk, a
// folder that takes no new file, a name that is a folder) leaves the old
// file as it was.
void writefile(const char* utf, UW n) {
    static PfileNew fresh;
    int fd = pfile_newbeside(utf, &fresh);
    if (fd < 0) fail(ERR_FILEACCESS, __LINE__);
    bool ok = fwriteall(fd, bytebuf, n) && fdflushall(fd) && pfile_install(&fresh, utf, false);
    if (!ok) pfile_dropnew(&fresh);
    ok = close(fd) == 0 && ok;
    if (!ok) fail(ERR_FILEACCESS, __LINE__);
}

}  // namespace

bool (*scriptconfirm)(int question, const char* name) = askbox;

Status* readscript(Status* st, const char32_t* name, W* record, W* value, bool interactive, bool* changed) {
    mkstatus(st, 0, 0, 0);
    *changed = false;
    char utf[SCRIPTNAMEMAX * 4 + 1];
    W check = 0;
    bool created = false;
    bool named;
    if (isref(*record)) {
        named = recordutf(P(*record), utf, sizeof utf);
        check = P(*record)[SF_CHECK];
    } else {
        named = length32(name) <= SCRIPTNAMEMAX && utfname(name, length32(name), utf, sizeof utf);
    }
    if (!named) return mkstatus(st, ERR_DOMAIN, 0, 0);
    int64_t t;
    if (!isref(*record) && interactive && !pfile_mtime(utf, &t)) {
        if (!scriptconfirm(SQ_CREATE, utf)) return mkstatus(st, ERR_FILENAME, 0, 0);
        std::FILE* f = pfile_fopen(utf, "wb");
        if (f) std::fclose(f);
        created = true;
    }
    ReadInfo info = {};
    if (!guarded([&] { readfile(utf, value, &info); })) {
        mkstatus(st, guarderror, 0, 0);
        if (interactive) report(st);
        return st;
    }
    if (check && info.check != check) {
        if (!interactive || !scriptconfirm(SQ_CHANGED, utf)) {
            slotrelease(value);
            return mkstatus(st, uint32_t(-1), 0, 0);
        }
        *changed = true;
    }
    // The new record; the name from the old one or from the argument.
    ProtectedLocal nm;
    protpush(&nm);
    if (isref(*record)) {
        nm.pocket = si_ref(P(*record)[SF_NAME]);
    } else {
        nm.pocket = A(getarray(ET_WCHAR32, 1, length32(name)));
        std::memcpy(pdata(P(nm.pocket)), name, length32(name) * sizeof(char32_t));
    }
    W* rec = scriptrecord_new(&nm.pocket);
    protdrop(&nm);
    rec[SF_ENCODING] = created ? ENC_UTF8 : info.enc;
    rec[SF_LINEEND] = info.lineend;
    rec[SF_CHECK] = info.check;
    rec[SF_TIMELO] = W(uint64_t(info.time) & 0xFFFFFFFF);
    rec[SF_TIMEHI] = W(uint64_t(info.time) >> 32);
    slotrelease(record);
    *record = A(rec);
    if (interactive) statusprintf("Read content from \"%s\"", utf);
    return st;
}

W* scriptrecord_new(W* name) {
    W* rec = si_newframe(SUB_SCRIPTFILE, 8, 2);
    rec[SF_NAME] = *name;
    *name = 0;
    rec[SF_ENCODING] = ENC_UTF8;
    rec[SF_LINEEND] = LE_LF;
    return rec;
}

namespace {

// Whether the file was changed elsewhere: it holds other bytes than those
// the record's check value was taken from.  A file gone or unreadable is
// not (writing makes it again, or reports the failure).
bool changedelsewhere(const char* utf, W check) {
    int64_t t;
    if (!check || !pfile_mtime(utf, &t)) return false;
    UW n = 0;
    if (!guarded([&] { n = readbytes(utf); })) return false;
    return checkvalue(bytebuf, n) != check;
}

}  // namespace

Status* writescript(Status* st, W* record, W* value, bool interactive) {
    mkstatus(st, 0, 0, 0);
    char utf[SCRIPTNAMEMAX * 4 + 1];
    if (!recordutf(P(*record), utf, sizeof utf)) return mkstatus(st, ERR_DOMAIN, 0, 0);
    if (interactive && changedelsewhere(utf, P(*record)[SF_CHECK]) && !scriptconfirm(SQ_OVERWRITE, utf))
        return mkstatus(st, uint32_t(-1), 0, 0);
    for (;;) {
        long n = -1;
        W enc = P(*record)[SF_ENCODING];
        if (!guarded([&] {
                n = encodelines(value, enc, P(*record)[SF_LINEEND]);
                if (n >= 0) writefile(utf, UW(n));
            })) {
            mkstatus(st, guarderror, 0, 0);
            break;
        }
        if (n >= 0) {
            // What was written is what the file now holds.
            P(*record)[SF_CHECK] = checkvalue(bytebuf, UW(n));
            int64_t t;
            if (pfile_mtime(utf, &t)) {
                P(*record)[SF_TIMELO] = W(uint64_t(t) & 0xFFFFFFFF);
                P(*record)[SF_TIMEHI] = W(uint64_t(t) >> 32);
            }
            if (interactive) statusprintf("Wrote text to \"%s\"", utf);
            return st;
        }
        if (enc == ENC_UTF8 || !interactive || !scriptconfirm(SQ_TOUTF8, utf)) {
            mkstatus(st, ERR_TRANSLATION, 0, 0);
            break;
        }
        P(*record)[SF_ENCODING] = ENC_UTF8;
    }
    if (interactive) report(st);
    return st;
}

W scriptfile_value(W* slot, int, int) {
    if (!isref(P(*slot)[LF_RECORD])) fail(ERR_VALUE, __LINE__);
    ProtectedLocal rec, val;
    protpush(&rec, si_ref(P(*slot)[LF_RECORD]));
    protpush(&val);
    Status st;
    bool changed;
    readscript(&st, nullptr, &rec.pocket, &val.pocket, false, &changed);
    W* ref = P(*slot);
    if (st.en == 0) {
        // Plain words of the reference: released one by one.
        for (int w : {LF_RECORD, VR_VALUE})
            if (isref(ref[w])) _relpref(&ref[w]);
        ref[LF_RECORD] = rec.pocket;
        ref[VR_VALUE] = val.pocket;
        rec.pocket = val.pocket = 0;
    }
    protdrop(&val);
    protdrop(&rec);
    return vref_take(slot);
}

long nametext(W* a, char32_t* buffer) {
    if (!isarray(a) || pkind(a) != PK_SIMPLE || prank(a) > 1 || !(typeinfo[ptype(a)].flags & TF_CHAR)) return -1;
    UW n = pocketcount(a);
    if (n > SCRIPTNAMEMAX) return -1;
    arrtostr32(a, buffer, n);
    buffer[n] = 0;
    return long(n);
}

long recordfilename(W* record, char32_t* buffer) {
    return isref(record[SF_NAME]) ? nametext(P(record[SF_NAME]), buffer) : -1;
}

namespace {

// The first character of the text that is not a blank, or 0.
char32_t firstmark(W* text) {
    if (!isarray(text)) return 0;
    bool lines = pkind(text) == PK_NESTED;
    UW n = lines ? pocketcount(text) : 1;
    for (UW i = 0; i < n; i++) {
        W* line = lines ? P(static_cast<W*>(pdata(text))[i]) : text;
        if (!isarray(line) || pkind(line) != PK_SIMPLE || !(typeinfo[ptype(line)].flags & TF_CHAR)) return 0;
        for (UW k = 0; k < pocketcount(line); k++)
            if (char32_t c = char32_t(textunit(pdata(line), ptype(line), k)); c != U' ') return c;
    }
    return 0;
}

}  // namespace

bool startsxml(W* text) { return firstmark(text) == U'<'; }
bool startsjson(W* text) { return firstmark(text) == U'{'; }

void scriptfile_init() { vreffetch[VR_SCRIPTFILE] = scriptfile_value; }
