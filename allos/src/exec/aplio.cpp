// Session lines in and out, the console line editor and the start-up options.
#include "exec/aplio.h"

#include "platform/pposix.h"

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "exec/dscan.h"
#include "exec/options.h"
#include "exec/startup.h"
#include "format/display.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/penv.h"
#include "platform/ptimer.h"
#include "session/console.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "sysfns/quadvar.h"

LineImage lineimage;
int32_t rereadline;
double inputwaitms;
LineInputFn lineinput;
bool toplevelread;
CharOutputFn charoutput;
static LineRecord interruptrec;
LineRecord* const LINE_INTERRUPT = &interruptrec;

uint8_t FXQLX;
uint8_t SESSION = 2;
uint8_t INASCII;
uint8_t QUIT = 2;
uint8_t PBANNER = 1;
uint8_t navigatebyte;
uint8_t scriptmode[4];
const char16_t* loadname;
int32_t nprocessors = 1, parmaxthreads = 1, parminsize = 32768;
uint8_t DEFAULT_QFILE, FAST_FCHK;
int32_t flockyield, flockpause, complexv12, empty5977 = 1, bridge12021;
uint32_t startfailword;

// ---- line image ---------------------------------------------------------------------------------

void lineimage_clear() {
    for (char32_t& c : lineimage.text) c = U' ';
    lineimage.text[LINEIMAGE] = ENDMARK;
    lineimage.col = 0;
    lineimage.len = 0;
}

// The overstrike of a pair, tried both ways round; 0 when it has none.
static char32_t overstrikepair(char32_t a, char32_t b) {
    if (!disphooks.overstrike) return 0;
    char32_t lo = a < b ? a : b, hi = a < b ? b : a;
    if (char32_t o = disphooks.overstrike(lo, hi)) return o;
    return disphooks.overstrike(hi, lo);
}

char32_t imagemerge(char32_t old, char32_t c) {
    if (c == old || old == U' ') return c;
    if (c == U' ') return old;
    char32_t o = overstrikepair(old, c);
    return o ? o : ENDMARK;
}

void putc_image(char32_t c) {
    if (charoutput) charoutput(c);
    LineImage& li = lineimage;
    if (li.text[LINEIMAGE] != ENDMARK) lineimage_clear();
    switch (c) {
    case 8:
        if (li.col > 0) li.col--;
        return;
    case 10:
    case 13:
        lineimage_clear();
        return;
    default:
        if (li.col >= LINEIMAGE) lineimage_clear();
        li.text[li.col] = imagemerge(li.text[li.col], c);
        li.col++;
        if (li.col > li.len) li.len = li.col;
    }
}

void aplio_write(const char32_t* s, size_t n) {
    for (size_t i = 0; i < n; i++) putc_image(s[i]);
}

// ---- emitters --------------------------------------------------------------------------------

// The column count of emit_session since the emission started.
static W sesscol;

W emit_session(W count, int blank) {
    if (!dscan_src) return sesscol = 0;
    if (blank) {
        putc_image(U' ');
        sesscol++;
    }
    if (count == 1) {
        switch (dscan_src[0]) {
        case 10:
            // A new line that goes on at the same column.
            if (charoutput) charoutput(13);
            lineimage_clear();
            for (W i = 0; i < sesscol; i++) putc_image(U' ');
            return sesscol;
        case 13:
            sesscol = -1;
            break;
        case 8:
            if (sesscol) sesscol -= 2;
            break;
        }
    }
    aplio_write(dscan_src, size_t(count));
    return sesscol += count;
}

// emit_wrap's print width, room left on the line and blanks held back.
static W wrapwidth, wraproom, wrapheld;

static void wrapout(char32_t c) {
    if (charoutput) charoutput(c);
}

W dscan_emit(W count, int blank) {
    RegisterSlot& r = reg(REG_RESULT);
    auto start = [](W* v) { return A(v) + (static_cast<uint8_t*>(pdata(v)) - reinterpret_cast<uint8_t*>(v)); };
    if (!isref(r.pocket)) {
        W* v = getarray(ET_WCHAR32, 1, 128);
        kindword(v) |= KW_KEEPTYPE;
        r.pocket = A(v);
        r.data = start(v);
    }
    W need = count + (blank ? 1 : 0);
    W used = (r.data - start(P(r.pocket))) / W(sizeof(char32_t));
    W cap = W(pocketcount(P(r.pocket)));
    if (used + need > cap) {
        while (used + need > cap) cap *= 2;
        W* n = getarray(ET_WCHAR32, 1, UW(cap));   // the old vector may move meanwhile
        kindword(n) |= KW_KEEPTYPE;
        std::memcpy(pdata(n), pdata(P(r.pocket)), size_t(used) * sizeof(char32_t));
        slotrelease(&r.pocket);
        r.pocket = A(n);
        r.data = start(n) + used * W(sizeof(char32_t));
    }
    char32_t* d = reinterpret_cast<char32_t*>(r.data);
    if (blank) *d++ = U' ';
    if (count) std::memcpy(d, dscan_src, size_t(count) * sizeof(char32_t));
    r.data += need * W(sizeof(char32_t));
    return cap - used - need;
}

W emit_wrap(W count, int blank) {
    if (!dscan_src) {
        wrapwidth = sysvarint(SV_QPW, 76);
        wrapheld = 0;
        return wraproom = wrapwidth;
    }
    if (morenotice()) return wraproom;
    if (count == 1) {
        switch (dscan_src[0]) {
        case 8:
            if (wrapheld) {
                wrapheld--;
                return ++wraproom;
            }
            wraproom = wraproom + 2 < wrapwidth + 1 ? wraproom + 2 : wrapwidth + 1;
            break;
        case 10:
            wrapout(13);
            wrapheld = wrapwidth - wraproom;
            return wraproom;
        case 13:
            wraproom = wrapwidth + 1;
            wrapheld = 0;
            blank = 0;
            break;
        case U' ':
            if (wraproom <= 0) break;
            // Blanks are written only when something follows them.
            wrapheld += 1 + blank;
            return wraproom -= 1 + blank;
        }
    }
    if (count + blank > wraproom) {
        wrapout(13);
        wrapheld = 6;
        wraproom = wrapwidth - 6;
        if (count > wraproom) count = wraproom;
    } else if (blank) {
        wrapheld++;
        wraproom--;
    }
    for (W i = 0; i < count; i++) {
        char32_t c = dscan_src[i];
        if (c == U' ') {
            wrapheld++;
            continue;
        }
        for (; wrapheld; wrapheld--) wrapout(U' ');
        wrapout(c);
    }
    return wraproom -= count;
}

// ---- reading a line -------------------------------------------------------------------------------

static double nowms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The read's recovery point and protected-locals mark while a timed read waits.
static JmpBuf inputjmp;
static ProtectedLocal* inputmark;

// The time-out timer's callback: leave the key wait for the read's recovery point.
[[noreturn]] static void inputtimeout() {
    prot_cutback(inputmark);
    fast_longjmp(inputjmp, 1);
}

// Call the line-input callback with the console in reading mode and add the
// time spent to the input-wait total.  With seconds not 0, a read that gets
// no line within that time signals TIMEOUT.
static LineRecord* consoleread(int32_t seconds) {
    double t0 = nowms();
    ProtectedLocal mark;
    if (seconds) {
        protpush(&mark);
        inputmark = &mark;
        if (fast_setjmp(inputjmp)) {
            conmode_restore();
            inputwaitms += nowms() - t0;
            APLERR(1006);
        }
    }
    conmode_raw();
    if (seconds) {
        settimeouttimer(seconds, inputtimeout);
        timeoutwait(0);
    }
    LineRecord* rec = lineinput();
    settimeouttimer(0, nullptr);
    conmode_restore();
    inputwaitms += nowms() - t0;
    if (seconds) prot_cutback(&mark);
    return rec;
}

// The user-command hook ⎕SE.UCMD lives in the session namespace, which this
// interpreter does not have: a user command names an undefined function.
[[noreturn]] static void ucmdline() { aplerror(ERR_VALUE, 85, 0, __FILE_NAME__, __LINE__, u"⎕SE.UCMD"); }

int aplio_readline(int check) {
    LineRecord* rec;
    static LineRecord imagerec;
    // Only the reads look at it, and each sets it first: a jump out of a read
    // leaves a value no one sees (a nested read's error at worst holds the
    // commands until the next read).
    const bool outer = toplevelread;
    toplevelread = check && !inexec;
    if (rereadline) {
        rereadline = 0;
        imagerec = {lineimage.text, lineimage.len};
        rec = &imagerec;
    } else if (!isinteractive(0) || !lineinput) {
        rec = lineinput ? lineinput() : nullptr;
    } else {
        // ⎕RTL limits the wait only for input that running code asks for.
        rec = consoleread(inexec ? sysvarint(SV_QRTL, 0) : 0);
    }
    toplevelread = outer;
    if (!rec) return RD_EOF;
    if (rec == LINE_INTERRUPT) return RD_INTERRUPT;
    if (check) {
        int64_t i = 0;
        while (i < rec->count && rec->text[i] == U' ') i++;
        char32_t first = i < rec->count ? rec->text[i] : 0;
        if (first == U')' || first == U']') {
            if (rec->text != lineimage.text) {
                int64_t n = rec->count - i;
                if (n > LINEIMAGE) APLERR(1004);
                lineimage_clear();
                std::memcpy(lineimage.text, rec->text + i, size_t(n) * sizeof(char32_t));
                lineimage.len = n;
            }
            if (first == U')') return RD_COMMAND;
            ucmdline();
        }
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    W* v = getarray(ET_WCHAR32, 1, UW(rec->count));
    // The record may be the line image itself, which the reset below blanks.
    std::memcpy(pdata(v), rec->text, size_t(rec->count) * sizeof(char32_t));
    reg(REG_RIGHT).pocket = A(v);
    lineimage_clear();
    return rec->count == 0 ? RD_EMPTY : RD_LINE;
}

// ---- keys of GUI objects ------------------------------------------------------------------------

int32_t typeaheadkey(int, int) {
    if (typeaheadpeek() == -1) return KEY_NONE;
    int32_t k = typeaheadtake();
    // The Alt key alone and the time-out key are no keystrokes here.
    return k == 18 || k == -2 ? KEY_NONE : k;
}

int32_t typeaheadtranslate(int direct) {
    KeySourceFn saved = keysource;
    keysource = typeaheadkey;
    int32_t k = keytranslate(-2049, direct);
    keysource = saved;
    return k;
}

// ---- console line editor ------------------------------------------------------------------------

static void echo(char32_t c) {
    if (echoflag && charoutput) charoutput(c);
}

// At the end of an input line: input that nobody echoes still ends its
// line, so that output starts on a fresh one.
static void endinputline(bool term) {
    if (!term && !echoflag && charoutput && (charoutput != transputc || transcolumn())) charoutput(13);
    // The cursor now stands at the start of a line.
    transhome();
}

LineRecord* conreadline() {
    static LineRecord rec;
    LineImage& li = lineimage;
    bool term = isinteractive(0);
    bool typed = false;
    transflush();
    for (;;) {
        int32_t k = INASCII ? keyread0() : keyread(0);
        // A last line without a line end is a line: the end of input comes after it.
        if (k == KEY_EOF && typed) k = KEY_ER;
        typed = true;
        if (k < 0 && (echoflag || !term)) {
            if (k == -45 || k == KEY_DB) echo(8);
            if (k == KEY_ER) li.col = 0;
            if (k == KEY_CT || k == KEY_ER) {
                echo(13);
                if (term && k == KEY_CT)
                    for (int64_t i = 0; i < li.col; i++) echo(U' ');
            }
        }
        switch (k) {
        case -46:
            k = int32_t(li.text[li.col]);
            break;
        case -45:
            if (li.col > 0) li.col--;
            continue;
        case KEY_DB:
            li.col = li.col > 0 ? li.col - 1 : 0;
            li.text[li.col] = U' ';
            li.col++;
            continue;
        case KEY_DP:
            if (li.col < LINEIMAGE) li.text[li.col] = U' ';
            echo(U' ');
            k = -1;
            break;
        case KEY_CT:
            for (int64_t i = li.col; i < li.len; i++) li.text[i] = U' ';
            li.len = li.col;
            if ((optionword & OW_CONSOLE) && term) conmode_raw();
            continue;
        case KEY_TB:
            do {
                if (li.col >= LINEIMAGE) break;
                echo(li.text[li.col]);
                li.col++;
            } while (li.col % 8);
            if (li.col > li.len) li.len = li.col;
            continue;
        case KEY_ER:
            endinputline(term);
            rec = {li.text, li.len};
            return &rec;
        case -3:
            settimeouttimer(0, nullptr);
            conmode_restore();
            lineimage_clear();
            echo(13);
            APLERR(1004);
        case KEY_EOF:
            // End of input ends the interpreter when input is not a terminal.
            if (!term) inputeof();
            return nullptr;
        default:
            if (k < 0) continue;
        }
        if (k >= 0) {
            if (!term && li.col >= LINEIMAGE) {
                // A line too long for the image is refused, not taken for the
                // end of input: its rest up to the line end goes unread.
                while (k != KEY_ER && k != KEY_EOF) k = keyread(0);
                endinputline(term);
                lineimage_clear();
                APLERR(1004);
            }
            if (li.col >= LINEIMAGE) continue;
            char32_t old = li.text[li.col], c = char32_t(k);
            char32_t stored = c == old || old == U' ' ? c : c == U' ' ? old : overstrikepair(old, c);
            li.text[li.col] = stored ? stored : c;
            echo(c);
        }
        // A stored blank (DP) or character: the column advances.
        if (li.col < LINEIMAGE) li.col++;
        if (li.col > li.len) li.len = li.col;
    }
}

// ---- key codes as arrays -----------------------------------------------------------------------

int32_t keycode(W* array) {
    if (!isarray(array) || pkind(array) != PK_SIMPLE || !(typeinfo[ptype(array)].flags & TF_CHAR)) APLERR(63);
    if (prank(array) > 1) APLERR(62);
    UW n = pocketcount(array);
    if (n == 0) return 0x7FFF;
    if (n > 7) APLERR(61);
    char32_t text[8];
    arrtostr32(array, text, n);
    if (n == 1) return int32_t(text[0]);
    char bytes[8];
    for (UW i = 0; i < n; i++) bytes[i] = char(text[i]);
    bytes[n] = 0;
    const char* rest;
    int msg;
    int32_t code = keyparse(bytes, &rest, &msg);
    if (msg || *rest) APLERR(61);
    return code;
}

W* keyname(int32_t code) {
    if (code == 0x7FFF || code == KEY_ILLEGAL) return getarray(ET_WCHAR32, 1, 0);
    const char32_t* t = keytext(code);
    UW n = std::char_traits<char32_t>::length(t);
    W* v = getarray(ET_WCHAR32, n == 1 ? 0 : 1, n);
    std::memcpy(pdata(v), t, n * sizeof(char32_t));
    return v;
}

// ---- start-up options ---------------------------------------------------------------------------

using T16 = std::char_traits<char16_t>;

static bool is16(const char16_t* s, const char16_t* word) {
    return T16::compare(s, word, T16::length(word) + 1) == 0;
}

// A decimal number as the whole text; false otherwise.
static bool decimal(const char16_t* s, int64_t* out) {
    if (!s || !*s) return false;
    int64_t v = 0;
    for (; *s; s++) {
        if (*s < u'0' || *s > u'9' || v > 1000000000) return false;
        v = v * 10 + (*s - u'0');
    }
    *out = v;
    return true;
}

void paropts() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    nprocessors = n > 0 ? int32_t(n) : 1;
    int64_t v;
    const char16_t* s = get_setting(u"APL_MAX_THREADS", SET_USUAL);
    if (!s || !*s) parmaxthreads = 1;
    else {
        v = decimal(s, &v) ? v : 1;
        if (v < 1) v = 1;
        if (v > 16 * int64_t(nprocessors)) v = 16 * int64_t(nprocessors);
        parmaxthreads = int32_t(v);
    }
    s = get_setting(u"APL_MIN_PARALLEL", SET_USUAL);
    if (!s || !*s) parminsize = 32768;
    else parminsize = decimal(s, &v) && v >= 1 ? int32_t(v) : 1;
}

void parseswitches() {
    for (int i = 1; i < cmditems.count; i++) {
        const char16_t* s = cmditems.items[i];
        if (s[0] != u'-' && s[0] != u'+') {
            loadname = s;
            continue;
        }
        if (is16(s, u"+s")) SESSION = 1;
        else if (is16(s, u"+q")) QUIT = 1;
        else if (is16(s, u"-C")) SESSION = 0;
        else if (is16(s, u"-a")) INASCII = 1;
        else if (is16(s, u"-b")) PBANNER = 0;
        else if (is16(s, u"-c")) return;
        else if (is16(s, u"-q")) QUIT = 0;
        else if (is16(s, u"-x")) FXQLX = 1;
        else if (is16(s, u"-Navigate")) FXQLX = 1, navigatebyte = 1;
        else if (is16(s, u"-sleep")) std::this_thread::sleep_for(std::chrono::seconds(30));
        else if (is16(s, u"-script")) {
            SESSION = 0;
            PBANNER = 0;
            std::memset(scriptmode, 1, sizeof scriptmode);
            scriptstdin();
            i++;
        } else if (s[0] == u'-' && s[1] == u'D') {
            char letters[256];
            // Text that does not convert counts as an unknown letter.
            if (native_from16(s + 2, T16::length(s + 2), letters, sizeof letters) == SIZE_MAX)
                std::strcpy(letters, "?");
            dflags_parse(letters);
        }
    }
}

void scriptstdin() {
    if (cmditems.count != 4) return;
    char name[4096];
    const char16_t* s = cmditems.items[3];
    if (native_from16(s, T16::length(s), name, sizeof name) == SIZE_MAX) return;
    int fd = open(name, O_RDONLY);
    if (fd < 0) return;
    char head[2];
    off_t size = lseek(fd, 0, SEEK_END);
    if (size > 3 && lseek(fd, 0, SEEK_SET) == 0 && read(fd, head, 2) == 2 && head[0] == '#' && head[1] == '!') {
        if (dup2(fd, 0) == 0) {
            keyreadreset();
            lseek(0, 0, SEEK_SET);
            // the rest of what is read stays buffered for the key reader
            for (int c = keybyte(0); c >= 0 && c != '\n'; c = keybyte(0)) {}
        }
    }
    close(fd);
}

void envopts() {
    FAST_FCHK = 0;
    int64_t c = 1, j = 1, v;
    const char16_t* s = get_setting(u"APL_FCREATE_PROPS_C", SET_USUAL);
    if (s && !(decimal(s, &c) && c <= 1)) startfailword |= 1;
    s = get_setting(u"APL_FCREATE_PROPS_J", SET_USUAL);
    if (s && !(decimal(s, &j) && j <= 3)) startfailword |= 2;
    if (!(startfailword & 3)) {
        int64_t index = j + 4 * (c + 2);
        // Journaling levels above 1 need the checksum property.
        if (index >= 32 || (c == 0 && j > 1)) startfailword |= 4;
        else DEFAULT_QFILE = uint8_t(index);
    }
    s = get_setting(u"APL_FLOCK_YIELD", SET_USUAL);
    bool bad = false;
    if (s) {
        if (decimal(s, &v) && v <= 2) flockyield = int32_t(v);
        else bad = true;
    }
    if (!bad) {
        s = get_setting(u"APL_FLOCK_PAUSE", SET_USUAL);
        if (s) {
            if (decimal(s, &v)) flockpause = int32_t(v);
            else bad = true;
        }
    }
    if (bad) startfailword |= 16;
    s = get_setting(u"APL_COMPLEX_AS_V12", SET_USUAL);
    if (s && decimal(s, &v)) complexv12 = int32_t(v);
    s = get_setting(u"QUOREL_5977", SET_USUAL);
    empty5977 = s && decimal(s, &v) && v <= 2 ? int32_t(v) : 1;
    s = get_setting(u"QUOREL_12021", SET_USUAL);
    bridge12021 = s && decimal(s, &v) && v <= 1 ? int32_t(v) : 0;
}

char startfailzolt[1024];

static const char* failmessage(uint32_t bit) {
    switch (bit) {
    case 1: return "the environment variable APL_FCREATE_PROPS_C contains an illegal value";
    case 2: return "the environment variable APL_FCREATE_PROPS_J contains an illegal value";
    case 4: return "the value in the environment variable APL_FCREATE_PROPS_J requires that APL_FCREATE_PROPS_C be set to 1";
    case 16: return "the values in the environment variable APL_FLOCK_YIELD and/or APL_FLOCK_PAUSE contain an illegal value";
    case 32: return "the Zolt library could not be loaded";
    case 64: return startfailzolt;
    case 256: return "Zolt is only supported when the interpreter is running full screen";
    default: return "there is an unspecified error";
    }
}

int startfailtext(uint32_t word, char* buf, size_t cap) {
    char reasons[1024] = "";
    int code = 1;
    bool first = true;
    for (uint32_t bit = 1; word; bit <<= 1) {
        if (!(word & bit)) continue;
        word &= ~bit;
        const char* sep = first ? "" : word ? ", " : " and ";
        first = false;
        std::strncat(reasons, sep, sizeof reasons - std::strlen(reasons) - 1);
        std::strncat(reasons, failmessage(bit), sizeof reasons - std::strlen(reasons) - 1);
        if (bit == 32 || bit == 256) code = 5;
        if (bit == 64) code = 6;
    }
    std::snprintf(buf, cap, "Quorel could not initialise%s%s.", reasons[0] ? " because " : "", reasons);
    return code;
}

void (*startfailshow)(const char* text);

void startfailreport() {
    // A failure inside the report skips to the exit.
    static std::jmp_buf own;
    static int code = 1;
    startup_jmp = &own;
    if (!setjmp(own)) {
        conmode_reset();
        termend();
        char text[1200];
        code = startfailtext(startfailword, text, sizeof text);
        startfailword = 0;
        // A fatal error being reported has said all there is to say.
        if (!syserr_entries && startfailshow) startfailshow(text);
        else if (!syserr_entries) std::fprintf(stderr, "%s\n", text);
    }
    aplexit(code);
}
