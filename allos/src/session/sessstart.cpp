// Session start-up, the log held across a workspace load, clear, break-out,
// the banner and the binding of the standard streams.
#include "session/sessstart.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <sys/stat.h>

#include "appshell/crashtext.h"
#include "exec/aplio.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/penv.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "platform/pposix.h"
#include "session/sesslog.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "sysfns/host.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

SessHeld sessheld;
int32_t sessrunlevel;

namespace {

// What a load holds apart refers to the session's pockets from outside
// every space: the checks of the heap count it; nothing moves it.
void holdsession(FixFn fix) {
    if (sessheld.held)
        for (W* w : {&sessheld.lines, &sessheld.edited, &sessheld.history}) *w = fix(w);
}
GcHolder sessholder{holdsession, nullptr, false};
const bool holding = (gc_addholder(&sessholder), true);

}  // namespace
bool outwinexists[3];
void (*outwinmake)(int stream);
StartServices startsvc;

bool sessnone() { return SESSION == 0 || smnosession || !sesstext(); }

int64_t sesspromptcol() { return sessnoprompt ? 0 : SESS_PROMPTCOL; }

void sessempty() {
    sessundoall();
    sesstakeline(nullptr);
    // The log and input spaces made afresh (a new text record with them,
    // the history kept); where no second log space can be had meanwhile,
    // the lines are deleted one by one.
    SessionText* t = sesstext();
    W window = t->window;
    if (smobtain(SM_LOGSPACE, smspacesize(SM_LOGSPACE))) {
        smobtain(SM_INPUTSPACE, smspacesize(SM_INPUTSPACE));
        t = sesstext();
        t->window = window;
    }
    while (sesscount()) sessdelline(0);
    t->count = t->current = t->dirty = 0;
}

void sessnewsession(bool banner) {
    SessionText* t = sesstext();
    sessaddline(t, -1, 1)->flags |= SLF_FIRST;
    if (banner) sessbanner();
    t = sesstext();
    t->current = 0;
    t->column = sesspromptcol();
    t->leftcol = 0;
    sessshowcursor(1);
}

namespace {

// The session file of SESSION_FILE read into the session: false when there
// is none or it does not load.  A name of more than 255 characters is
// refused whole rather than cut to the name of some other file.
bool loadsessionfile() {
    constexpr size_t NAMEMAX = 255;
    const char16_t* v = get_setting(u"SESSION_FILE", SET_USUAL);
    if (!v || !*v) return false;
    size_t n = 0, chars = 0;
    for (; v[n]; n++) chars += v[n] < 0xDC00 || v[n] > 0xDFFF;
    if (chars > NAMEMAX) return false;
    static char path[1 << 16];
    return native_from16(v, n, path, sizeof path) != SIZE_MAX && se_loadpath(path) == 0;
}

void reattach() {
    SessionText* t = sesstext();
    SessHeld h = sessheld;
    sessheld = SessHeld{};
    t->lines = h.lines;
    t->edited = h.edited;
    t->history = h.history;
    t->count = sessringcount(t->lines);
    t->current = 0;
    t->dirty = 1;
    sesssetorigin(h.origin);
    sessshowcursor(1);
}

}  // namespace

void sessinit(int reattaching) {
    SessionText* t = sesstext();
    if (!t) return;
    if (reattaching) {
        if (sessheld.held) reattach();
        return;
    }
    wsloadhooks = WsLoadHooks{sessdetach, [] {
                                  sessinit(1);
                                  // the loaded workspace's Session object may bring other bars
                                  if (startsvc.relayout) startsvc.relayout();
                              }};
    // the previous run's log above the new session's banner
    const char32_t* automatic = smlogname();
    // a LOG_FILE too long for a name leaves the menu commands without one
    const char16_t* v = get_setting(u"LOG_FILE", SET_USUAL);
    size_t n = 0;
    while (v && v[n]) n++;
    if (n < LOG_NAMECAP - 4) smresetlogname();
    else smsetlogname(U"");
    char path[LOG_NAMECAP * 4];
    if (!lognamenull(automatic) && logpath8(automatic, path, sizeof path) && pnfs_canopen(path, false))
        smreadlog(automatic);
    sesstext()->origin = -sessrows;
    if (startsvc.framecreate) startsvc.framecreate();
    sessnewsession(true);
    bool loaded = !sessnone() && loadsessionfile();
    if (!loaded && startsvc.defaultsession) startsvc.defaultsession();
    sesstext()->dirty = 1;
}

void sessdetach() {
    sessdropalledits();
    sesstakeline(nullptr);
    if (sessheld.held) return;
    SessionText* t = sesstext();
    sessheld = SessHeld{t->lines, t->edited, t->history, t->origin, true};
    t->lines = t->edited = t->history = 0;
    t->count = t->current = 0;
}

void sessclear() {
    sessempty();
    SessionText* t = sesstext();
    t->column = 0;
    t->origin = -sessrows;
    sessnewsession(true);
    if (sesssvc.selclear) sesssvc.selclear();
    smresetlogname();
    abort_toplevel(-1);
}

void sessbreak(uint32_t code) {
    constexpr uint32_t SILENT = 32772, INTERRUPT = 1003;
    if (code == SILENT) return;
    sessrowmode(0);
    SessionText* t = sesstext();
    if (t->current != 0) {
        if (sesseditactive) sessendedit();
        t->current = 0;
        t->column = sesspromptcol();
        sessshowcursor(1);
    }
    if (code == INTERRUPT) {
        if (sesseditactive) sessendedit();
        if (EditedLine* e = sesseditof(0)) {
            // what was typed stays as a log line
            W* c = e->chars ? P(e->chars) : nullptr;
            int64_t n = c ? int64_t(pshape(c)[0]) : 0;
            if (n) sesssetline(0, static_cast<const char32_t*>(pdata(c)), n);
            sessdropedit(0, 0);
            if (sesssvc.repaintrow) sesssvc.repaintrow(sessrows + sesstext()->origin - 1);
            sessputc(13, 1);
        }
    }
    sessdropalledits();
    sesstakeline(nullptr);
    sessshowcursor(1);
}

void sessbanner() {
    if (!PBANNER) return;
    char line[64];
    std::snprintf(line, sizeof line, "Quorel Vessa-64 Version %i.%i.%i\n", QV_MAJOR, QV_MINOR, QV_REVISION);
    hostprintc(line);
    std::time_t now = std::time(nullptr);
    hostprintc(std::ctime(&now));
}

namespace {

// A standard handle counts as interactive when it is a terminal, a
// character device (the null device a missing handle was opened on is one)
// or of a kind that cannot be told.
bool interactive(int fd) {
    struct stat st;
    return isatty(fd) || fstat(fd, &st) != 0 || S_ISCHR(st.st_mode);
}

}  // namespace

int sessbindstreams() {
    if (SESSION != 1 && SESSION != 2) syserror(90, "session mode %i ", int(SESSION));
    bool errint = interactive(2);
    if (SESSION == 2 && (!interactive(0) || !errint)) {
        SESSION = 0;
        return 0;
    }
    sessshown[0] = 0;
    sessshown[2] = sessrunlevel > 0 || errint;
    FileIdentity out, err;
    bool same = fileidentity(1, &out) && fileidentity(2, &err) && samefile(out, err);
    sessshown[1] = (same && sessshown[2]) || sessrunlevel > 0 || interactive(1);
    sessquickset();
    return 1;
}

int sessoutcount(int stream) {
    if (stream < 0 || stream > 2 || !sessshown[stream]) return 0;
    SessionText* t = sesstext();
    return 1 + int(t && t->dirty);
}

int sessflush(int fd) {
    if (fd < 0 || fd > 2 || !sessshown[fd]) return fd;
    sessshowcursor(1);
    std::fflush(stderr);
    return -1;
}

void outwinensure(int stream) {
    if (stream < 0 || stream > 2 || outwinexists[stream]) return;
    if (outwinmake) outwinmake(stream);
}
