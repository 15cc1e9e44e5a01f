// Console detection, the terminal's input mode and the terminal settings.
#include "session/console.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "state/settings.h"

int termfd = -1;
bool echoflag;
bool forceterm[3];
char termdevice[32];

namespace {

bool modesaved;          // the terminal's mode as read at start
struct termios startmode;
bool rawon;              // reading mode is in force

// A character device or a handle of unknown kind; pipes and files are not.
bool chardevice(int fd) { return streamclass(fd) == 3; }

bool consolemanaged() { return (optionword & OW_CONSOLE) && termfd == 0 && modesaved; }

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

void conmode_raw() {
    if (!consolemanaged()) return;
    struct termios t = startmode;
    // Line input, echo and signal keys: the terminal edits the line.
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL;
    tcsetattr(termfd, TCSANOW, &t);
    rawon = true;
}

void conmode_restore() {
    if (!rawon) return;
    rawon = false;
    if (consolemanaged()) tcsetattr(termfd, TCSANOW, &startmode);
}

void conmode_reset() {
    rawon = false;
    if (consolemanaged()) tcsetattr(termfd, TCSANOW, &startmode);
}

// ---- terminal settings -----------------------------------------------------------------------

TermSizes termsizes{16, 79, 25, 79};

namespace {

int termstate;     // 0 not tried, 1 usable, -1 not usable
int cursorstate = -1;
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

}  // namespace

int termsetup() {
    if (termstate) return termstate;
    const char16_t* term = get_setting(u"TERM", SET_USUAL);
    if (!term) return termstate = -1;
    termsizes.srows = sizesetting(u"session_rows", 16, 2, 1023);
    termsizes.scols = sizesetting(u"session_cols", 79, 32, 1023);
    termsizes.smrows = sizesetting(u"sm_rows", 25, 2, 1023);
    termsizes.smcols = sizesetting(u"sm_cols", 79, 32, 1023);
    if (SESSION == 0) return termstate = -1;
    if (termfd == 0) cursorstate = 1;
    return termstate = 1;
}

void termend() {}

int termsetcursor(int row, int col) {
    if (row == lastrow && col == lastcol) return 0;
    lastrow = row;
    lastcol = col;
    return 1;
}

int termcursor(int type) {
    int prev = cursorstate;
    cursorstate = type;
    return prev;
}

void sesstimerstop() {}
