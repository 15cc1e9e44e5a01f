// Console detection, the terminal's input mode and the terminal settings.
#include "session/console.h"

#include "platform/pposix.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "platform/ptimer.h"
#include "state/aplerror.h"
#include "state/settings.h"

int termfd = -1;
bool echoflag;
bool forceterm[3];
char termdevice[32];

namespace {

bool modesaved;          // the terminal's mode as read at start
struct termios startmode;
bool rawon;              // reading mode is in force
bool keyson;             // key mode is in force
struct termios keysbefore;   // the mode in force when key mode began

// A character device or a handle of unknown kind; pipes and files are not.
bool chardevice(int fd) { return streamclass(fd) == 3; }

bool consolemanaged() { return (optionword & OW_CONSOLE) && termfd == 0 && modesaved; }

// The mode read at start with line input, echo and signal keys: the terminal
// edits the line.
void setreadmode() {
    struct termios t = startmode;
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL;
    tcsetattr(termfd, TCSANOW, &t);
}

// The error handler's step: no time-out outlives the read it limits.
int sesstimerhook(uint32_t) {
    sesstimerstop();
    conmode_keys(false);
    return 0;
}

}  // namespace

int streamclass(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISCHR(st.st_mode)) return 3;
    if (S_ISREG(st.st_mode)) return 0;
    if (S_ISFIFO(st.st_mode)) return 15;
    return -1;
}

bool isinteractive(int fd) {
    if (fd < 0) return false;
    if (fd <= 2 && forceterm[fd]) return true;
    return isatty(fd) != 0;
}

void consoledetect() {
    static const int order[3] = {0, 2, 1};
    errhook_set(EH_SESSTIMER, sesstimerhook);
    termfd = -1;
    for (int fd : order) {
        // A character device that is not a terminal (the null device) does not
        // take input from a user: only terminals and flagged descriptors count.
        if (forceterm[fd] || isatty(fd)) {
            termfd = fd;
            break;
        }
    }
    if (termfd != 0 && scriptmode[0]) echoflag = false;
    if (termfd < 0) return;
    if (chardevice(termfd)) std::strcpy(termdevice, "/dev/console");
    if (tcgetattr(termfd, &startmode) == 0) {
        // The terminal echoes by itself in its line mode.
        modesaved = true;
        echoflag = false;
    } else {
        echoflag = true;
    }
}

bool istermconsole(int fd) {
    return fd >= 0 && chardevice(fd) && isinteractive(fd) && std::strcmp(termdevice, "/dev/console") == 0;
}

bool termechoes(int fd) {
    struct termios t;
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO);
}

void conmode_raw() {
    if (!consolemanaged()) return;
    setreadmode();
    rawon = true;
}

void conmode_restore() {
    sesstimerstop();
    if (!rawon) return;
    rawon = false;
    if (consolemanaged()) tcsetattr(termfd, TCSANOW, &startmode);
}

void conmode_reset() {
    sesstimerstop();
    rawon = false;
    if (consolemanaged()) tcsetattr(termfd, TCSANOW, &startmode);
}

void conmode_keys(bool on) {
    if (termfd != 0 || !modesaved || keyson == on) return;
    if (!on) {
        keyson = false;
        termmouse(false);
        tcsetattr(termfd, TCSANOW, &keysbefore);
        return;
    }
    // The session may have changed the mode since start: that is the one to
    // give back.
    if (tcgetattr(termfd, &keysbefore) != 0) return;
    keyson = true;
    struct termios t = keysbefore;
    t.c_lflag &= ~tcflag_t(ICANON | ECHO);
    tcsetattr(termfd, TCSANOW, &t);
    termmouse(true);
}

void sesstimerstop() {
    if (timeoutarmed()) settimeouttimer(0, nullptr);
}

// ---- the terminal ----------------------------------------------------------------------------

TermScreen termscreen{0, 0, 0, 0, -1};

namespace {

// Control sequences go only to an output that is a terminal.
void termemit(const char* seq) {
    int fd = transfd() < 0 ? outstream : transfd();
    if (isatty(fd)) transwrite(reinterpret_cast<const uint8_t*>(seq), std::strlen(seq));
}

void termemitpair(const char* fmt, int a, int b) {
    char seq[32];
    std::snprintf(seq, sizeof seq, fmt, a + 1, b + 1);
    termemit(seq);
}

// sr: the cursor moves up a row; on the top row of the scroll region the
// region scrolls down a line instead.  The reverse index does the same.
void revscroll() {
    TermScreen& s = termscreen;
    if (s.row != s.top && s.row > 0) s.row--;
    termemit("\033M");
}

void carethide() {
    termscreen.cursor = 0;
    termemit("\033[?25l");
}

void caretshow() {
    termscreen.cursor = 1;
    termemit("\033[?12l\033[?25h");
}

void caretshowvery() {
    termscreen.cursor = 2;
    termemit("\033[?12;25h");
}

void putcursor(int row, int col) {
    termscreen.row = row;
    termscreen.col = col;
    termemitpair("\033[%d;%dH", row, col);
}

void putregion(int top, int bottom) {
    termscreen.top = top;
    termscreen.bottom = bottom;
    termemitpair("\033[%d;%dr", top, bottom);
}

}  // namespace

// Button presses and releases as reports (the extended form, whose
// coordinates have no upper limit), while a screen read runs.
void termmouse(bool on) { termemit(on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l"); }

TermCapability termcaps[NTERMCAPS] = {
    {"ce", "A", nullptr}, {"cl", "B", nullptr}, {"cm", "C", nullptr},     {"ks", "D", nullptr},
    {"sr", "E", revscroll}, {"ti", "F", nullptr}, {"vi", "G", carethide}, {"ve", "H", caretshow},
    {"vs", "I", caretshowvery}, {"cs", "J", nullptr}, {"cd", "K", nullptr}, {"nd", "L", nullptr},
    {"up", "M", nullptr}, {"te", "N", nullptr}, {"ke", "O", nullptr}, {"vb", "P", nullptr},
};

TermSlot termslots[TS_COUNT] = {
    {nullptr, "ce"}, {nullptr, "cl"}, {nullptr, "cm"}, {nullptr, "ks"}, {nullptr, "sr"}, {nullptr, "ti"},
    {nullptr, "vi"}, {nullptr, "ve"}, {nullptr, "vs"}, {nullptr, "cs"}, {nullptr, "te"},
};

bool termcanscrollback, termcanregion;
bool termnocc;
TermSizes termsizes{16, 79, 25, 79, 15, 24, 78};
int32_t smrepaint;
void (*keyshowhook)(int32_t key, int flag);

namespace {

int termstate;     // 0 not tried, 1 usable, -1 not usable
int lastrow = -1, lastcol = -1;

int sizesetting(const char16_t* name, int def, int lo, int hi) {
    const char16_t* v = get_setting(name, SET_USUAL);
    if (!v || !*v) return def;
    long n = 0;
    for (; *v; v++) {
        if (*v < u'0' || *v > u'9' || n > 100000) return def;
        n = n * 10 + (*v - u'0');
    }
    return n >= lo && n <= hi ? int(n) : def;
}

// Whether TERM names a terminal.  The built-in value names the session
// window's own character grid, which this build does not have.
bool termnamed() {
    using T16 = std::char_traits<char16_t>;
    const char16_t* builtin = get_setting(u"TERM", SET_DEFAULTS);
    const char16_t* term = get_setting(u"TERM", SET_USUAL);
    if (!term || !*term) return false;
    return !builtin || T16::compare(term, builtin, T16::length(builtin) + 1) != 0;
}

void fillslots() {
    for (TermSlot& s : termslots) {
        s.value = nullptr;
        for (const TermCapability& c : termcaps)
            if (std::strcmp(c.code, s.code) == 0) s.value = c.value;
    }
    termcanscrollback = termslots[TS_SR].value != nullptr;
    termcanregion = termslots[TS_CS].value != nullptr;
}

}  // namespace

void termsend(int slot) {
    const char* v = termslots[slot].value;
    if (!v || v[0] < 'A' || v[0] >= 'A' + NTERMCAPS) return;
    if (TermHandler h = termcaps[v[0] - 'A'].handler) h();
}

int termsetup() {
    if (termstate) return termstate;
    smrepaint = SM_REPAINTALL;
    if (!termnamed()) return termstate = -1;
    // Whether the output's table has anything to write for the CC row.
    translength = 0;
    TransWriter saved = transsetwriter(translengthkeeper);
    transputcc();
    transsetwriter(saved);
    termnocc = translength == 0;
    TermSizes& z = termsizes;
    z.srows = sizesetting(u"session_rows", 16, 2, 1023);
    z.scols = sizesetting(u"session_cols", 79, 32, 1023);
    z.smrows = sizesetting(u"sm_rows", 25, 2, 1023);
    z.smcols = sizesetting(u"sm_cols", 79, 32, 1023);
    z.slastrow = z.srows - 1;
    z.smlastrow = z.smrows - 1;
    z.smlastcol = z.smcols - 1;
    if (SESSION == 0) return termstate = -1;
    fillslots();
    if (termfd == 0) {
        if (consolemanaged()) setreadmode();
        termsend(TS_KS);
        termsend(TS_TI);
        if (termscreen.cursor != 1) termsend(TS_VE);
        termscreen.cursor = 1;
    }
    return termstate = 1;
}

void termend() {
    if (termstate == 1 && termfd == 0) termsend(TS_TE);
}

int termsetcursor(int row, int col) {
    if (row == lastrow && col == lastcol) return 0;
    // The cursor-motion value may select the scroll-region row instead.
    const char* v = termslots[TS_CM].value;
    if (v && v[0] == 'C' && !v[1]) putcursor(row, col);
    else if (v && v[0] == 'J' && !v[1]) putregion(row, col);
    lastrow = row;
    lastcol = col;
    return 1;
}

int termcursor(int type) {
    int prev = termscreen.cursor;
    if (type == prev) return prev;
    switch (type) {
    case 0: termsend(TS_VI); break;
    case -1:
    case 1: termsend(TS_VE); break;
    case 2: termsend(TS_VS); break;
    default: break;
    }
    termscreen.cursor = type;
    return prev;
}

// ---- key callbacks -----------------------------------------------------------------------------

int32_t termkeystore(int32_t* buf, const KeyCommand* table, int pos, int, int32_t key) {
    bool bound = false;
    for (const KeyCommand* k = table; k && k->command; k++) bound = bound || k->key == key;
    if (!bound) buf[pos] = key;
    if (keyshowhook) keyshowhook(key, 1);
    return key;
}

int32_t termkeypass(int32_t*, const KeyCommand*, int, int, int32_t key) { return key; }
