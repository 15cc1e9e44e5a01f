// Session commands: the actions of the session's command numbers, the
// deferred workspace commands, and the texts they show.
#include "appshell/sesscmd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "appshell/about.h"
#include "appshell/captions.h"
#include "appshell/charwin.h"
#include "appshell/crashtext.h"
#include "appshell/devmenus.h"
#include "appshell/filedialogs.h"
#include "appshell/help.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "guiobj/guiplace.h"
#include "ole/ctlid.h"
#include "platform/penv.h"
#include "session/session.h"
#include "session/sesslog.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/threadfns.h"
#include "state/trap.h"
#include "tools/debugger.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

SessCmdServices sesscmdsvc;
char32_t sessfilename[SESSPATHMAX];
void (*sessionstatustext)(const char32_t* text);
char32_t sessstatusshown;

namespace {

constexpr int SHOWNORMAL = 1;

// The commands of the table whose tools come with the editor and the
// development tools: answered as commands, with no such window to act on.
constexpr int32_t TOOLCOMMANDS[] = {
    61460, 61465, 61486, 61487, 61490, 61491, 61496, 61499, 61500,
    61501, 61502, 61503, 61504, 61506, 61507, 61509, 61511, 61512, 61514, 61526, 61527,
    61528, 61529, 61530, 61546, 61560, 61565, 61566, 61567, 61568, 61571,
    61572, 61573, 61574, 61575, 61577, 61578, 61579, 61581, 61584, 61585, 61586, 61601, 61602,
    61603, 61604, 61606, 61607, 61608, 61610, 61611, 61612, 61618,
};

// The system command each deferred command runs, and whether it takes the
// file name: never, only with one, or with or without.
enum NameUse { NAME_NONE, NAME_NEEDED, NAME_OPTIONAL };
struct Deferred {
    int32_t command;
    const char16_t* syscmd;
    NameUse name;
};
constexpr Deferred DEFERRED[] = {
    {SC_OFFREQUEST, u")OFF", NAME_NONE},  {SC_OFF, u")OFF", NAME_NONE},
    {SC_WSCLEAR, u")CLEAR", NAME_NONE},   {SC_WSLOAD, u")LOAD", NAME_NEEDED},
    {SC_WSSAVE, u")SAVE", NAME_OPTIONAL}, {SC_WSCOPY, u")COPY", NAME_NEEDED},
    {SC_WSDROP, u")DROP", NAME_NEEDED},   {SC_CONTINUE, u")CONTINUE", NAME_NONE},
    {SC_WSXLOAD, u")XLOAD", NAME_NEEDED}, {SC_PCOPY, u")PCOPY", NAME_NEEDED},
    {SC_RESET, u")RESET", NAME_NONE},
};

using chars32 = std::char_traits<char32_t>;

void* form() { return sesscmdsvc.form ? sesscmdsvc.form() : nullptr; }

// The name between double quotes, a quote in it doubled, as the system
// commands read it; false when it does not fit.
bool quoted(const char32_t* name, char32_t* out, size_t cap) {
    size_t k = 0;
    auto put = [&](char32_t c) { return k + 1 < cap ? (out[k++] = c, true) : false; };
    bool fits = put(U'"');
    for (const char32_t* s = name; *s && fits; s++) fits = put(*s) && (*s != U'"' || put(U'"'));
    fits = fits && put(U'"');
    out[fits ? k : 0] = 0;
    return fits;
}

// Run a system command with the quoted name (or none), reporting what kept
// it from running.
void runquoted(const char16_t* syscmd, const char32_t* name) {
    static char32_t line[2 * SESSPATHMAX + 3];
    int r = 2;
    if (!name || quoted(name, line, std::size(line))) r = syscmdrun(syscmd, name ? line : nullptr);
    if (r == 1) msgbox_printf("An empty argument is not valid for this command");
    if (r == 2) msgbox_printf("The filename is too long");
}

void runsessionfile(int32_t command, const char32_t* name) {
    static char path[4 * SESSPATHMAX];
    static char16_t wide[2 * SESSPATHMAX];
    size_t units = utf16_text(wide, std::size(wide), name, chars32::length(name));
    bool named = units != SIZE_MAX && native_from16(wide, units, path, sizeof path) != SIZE_MAX;
    bool load = command == SC_SELOAD;
    int code = !named ? LC_NOTFOUND : load ? se_loadpath(path) : se_savefile(path);
    // the panes show with the bits the loaded session saved for them
    if (load && !code) gui_reapplypanes();
    loadsaveerror(code, name, load ? u"load" : u"save");
}

// Post command with the dialog's name, when one was chosen.
void postchosen(int32_t command) {
    if (sessfilename[0]) postsessioncommand(command, sessfilename);
}

void clearworkspace() {
    int answer = aplmessagebox(form(), u"Clear current workspace ?", PRODUCTTITLE,
                               MB_YESNOBOX | MB_WARNICON | MB_SECONDDEFAULT, BOX_NO);
    if (answer == BOX_YES) postsessioncommand(SC_WSCLEAR, nullptr);
}

void saveas() {
    sessionfiledialog(form(), SC_WSSAVEAS);
    if (!sessfilename[0]) return;
    // the marks go only with a save: a cancelled dialog changes nothing
    if (clearmarksflag) cleartsm();
    // Each step has its own recovery point: a failed )WSID still saves.
    runquoted(u")WSID", sessfilename);
    runquoted(u")SAVE", sessfilename);
}

void cleartsmcommand() {
    char16_t text[256];
    cleartsmtext(cleartsm(), text, std::size(text));
    aplmessagebox(form(), text, PRODUCTTITLE, 0, 1);
}

// Open a page of the help folder: the setting QUOREL when it is shorter than
// 254 characters, else none, followed by page.
void helpfolderpage(const char16_t* page) {
    constexpr size_t FOLDERMOST = 253;
    char16_t folder[1024], path[1100];
    const char16_t* q = specialsetting(u"QUOREL", folder, std::size(folder));
    size_t n = q ? std::char_traits<char16_t>::length(q) : 0, k = 0;
    if (n > FOLDERMOST) n = 0;
    for (size_t i = 0; i < n; i++) path[k++] = folder[i];
    for (; *page; page++) path[k++] = *page;
    path[k] = 0;
    shellopenentry(form(), u"open", path, nullptr, u"", SHOWNORMAL);
}

void website() {
    char16_t site[512], target[600];
    websiteaddress(site, std::size(site));
    if (aboutlink(site, target, std::size(target)) == AL_WEB)
        shellopenentry(form(), u"open", target, nullptr, u"", SHOWNORMAL);
}

void supportmail() {
    char16_t address[512], link[2048];
    supportaddress(address, std::size(address));
    if (mailversionlink(address, link, std::size(link)))
        shellopenentry(form(), u"open", link, nullptr, u"", SHOWNORMAL);
}

bool toolcommand(int32_t command) {
    for (int32_t c : TOOLCOMMANDS)
        if (c == command) return true;
    return false;
}

}  // namespace

int sessioncommand(void* window, int32_t command, int flag) {
    switch (command) {
    case SC_WSCLEAR: clearworkspace(); break;
    case SC_WSLOAD:
    case SC_WSXLOAD: menuload(command == SC_WSXLOAD); break;
    case SC_WSSAVE:
        if (flag) postsessioncommand(SC_WSSAVE, nullptr);
        else if (sesscmdsvc.editormenu) sesscmdsvc.editormenu(window, command);
        break;
    case SC_WSSAVEAS: saveas(); break;
    case SC_WSCOPY:
    case SC_PCOPY: menucopy(command == SC_PCOPY); break;
    case SC_WSDROP: menudrop(); break;
    case SC_CONTINUE:
    case SC_OFF:
    case SC_RESET: postsessioncommand(command, nullptr); break;
    case SC_SELOAD:
    case SC_SESAVEAS:
        sessionfiledialog(form(), command);
        postchosen(command);
        break;
    case SC_SESAVE: {
        // the session's own file; a name too long to hold whole is none
        const char16_t* v = get_setting(u"SESSION_FILE", SET_USUAL);
        static char32_t name[SESSPATHMAX];
        UW n = v ? wtochar32(name, SESSPATHMAX, v) : 0;
        if (n && n < SESSPATHMAX) postsessioncommand(command, name);
        break;
    }
    case SC_ABOUT:
        if (sesscmdsvc.about) sesscmdsvc.about(form());
        break;
    case SC_INTERRUPT:
        if (sesscmdsvc.weakinterrupt) sesscmdsvc.weakinterrupt();
        break;
    case SC_CLEARTSM: cleartsmcommand(); break;
    case SC_WEBSITE: website(); break;
    case SC_SUPPORTMAIL: supportmail(); break;
    case SC_GOTOLINE:
        if (sesscmdsvc.gotoline) sesscmdsvc.gotoline(window);
        break;
    case SC_RESETDOCKING:
        if (sesscmdsvc.resetdocking) sesscmdsvc.resetdocking();
        break;
    case CM_EXPLORER:
        if (sesscmdsvc.explorer) sesscmdsvc.explorer();
        break;
    case SC_FIND:
    case SC_REPLACE:
        if (sesscmdsvc.finddialog) sesscmdsvc.finddialog(command == SC_REPLACE);
        break;
    case SC_WSSEARCH:
        if (sesscmdsvc.findobjects) sesscmdsvc.findobjects();
        break;
    case SC_DISABLETRAPS: trapflags ^= 1; break;
    case SC_DISABLETRAPSATSUSPENSION: trapflags ^= 2; break;
    case HELPCMD_LANG:
    case HELPCMD_SESSION:
    case HELPCMD_GUI:
    case HELPCMD_RELNOTES:
    case HELPCMD_LICENCE: helpmenu(command); break;
    case SC_DOCCENTER: helpfolderpage(u"\\Help\\index.htm"); break;
    case SC_README: helpfolderpage(u"\\Help\\quorel_readme.htm"); break;
    case SC_OPENLOG: sesslogopen(form()); break;
    case SC_SAVELOG: sesslogsave(); break;
    case SC_SAVELOGAS: sesslogsaveas(form()); break;
    case SC_OPENLINK: urlopen(window); break;
    case SC_COPYLINK:
        if (sesscmdsvc.copytext && urltext[0]) sesscmdsvc.copytext(urltext, chars32::length(urltext));
        break;
    default:
        if (threads_command(command, thr_seltid())) break;
        if (toolcommand(command)) {
            if (sesscmdsvc.tool) sesscmdsvc.tool(window, command);
            break;
        }
        if (guictlidfind(command)) return 0;
        if (sesscmdsvc.editormenu) sesscmdsvc.editormenu(window, command);
        break;
    }
    return 1;
}

void postsessioncommand(int32_t command, const char32_t* name) {
    char32_t* copy = nullptr;
    if (name) {
        size_t n = chars32::length(name) + 1;
        copy = static_cast<char32_t*>(std::malloc(n * sizeof(char32_t)));
        if (copy) std::memcpy(copy, name, n * sizeof(char32_t));
    }
    if (sesscmdsvc.post) sesscmdsvc.post(command, copy);
    else std::free(copy);
}

namespace {

struct Held {
    int32_t command;
    char32_t* argument;
};
Held held[SESSHOLDMAX];
size_t heldfirst, heldcount;

}  // namespace

bool holdsessioncommand(int32_t command, char32_t* argument) {
    if (heldcount == SESSHOLDMAX) {
        std::free(argument);
        return false;
    }
    held[(heldfirst + heldcount++) % SESSHOLDMAX] = {command, argument};
    return true;
}

bool runheldsessioncommands() {
    bool ran = false;
    while (heldcount) {
        Held h = held[heldfirst];
        heldfirst = (heldfirst + 1) % SESSHOLDMAX;
        heldcount--;
        ran = true;
        runsessioncommand(h.command, h.argument);
    }
    return ran;
}

size_t heldsessioncommands() { return heldcount; }

namespace {

bool sessionfilecommand(int32_t command) {
    return command == SC_SELOAD || command == SC_SESAVE || command == SC_SESAVEAS;
}

// The argument copied out of its block (freed here); false when too long.
bool takename(char32_t* argument, char32_t* name, size_t* n) {
    *n = argument ? chars32::length(argument) : 0;
    bool fits = *n < SESSPATHMAX;
    if (fits && argument) std::memcpy(name, argument, (*n + 1) * sizeof(char32_t));
    std::free(argument);
    return fits;
}

// A session file command; whether it ran (its failures reported).
bool runsessionfilecommand(int32_t command, char32_t* argument) {
    static char32_t name[SESSPATHMAX];
    size_t n;
    if (!takename(argument, name, &n)) msgbox_printf("The filename is too long");
    else if (!n) msgbox_printf("An empty argument is not valid for this command");
    else runsessionfile(command, name);
    return n && n < SESSPATHMAX;
}

}  // namespace

bool takesessioncommand(int32_t command, char32_t* argument) {
    if (command != SC_OFF && command != SC_OFFREQUEST) return holdsessioncommand(command, argument);
    // The session saves held before the quit (the exit dialog's) run first;
    // the other held commands keep their order for a quit that returns.
    for (size_t k = heldcount; k; k--) {
        Held h = held[heldfirst];
        heldfirst = (heldfirst + 1) % SESSHOLDMAX;
        heldcount--;
        if (h.command == SC_SESAVE || h.command == SC_SESAVEAS) runsessionfilecommand(h.command, h.argument);
        else holdsessioncommand(h.command, h.argument);
    }
    runsessioncommand(command, argument);
    return true;
}

void runsessioncommand(int32_t command, char32_t* argument) {
    if (sessionfilecommand(command)) {
        // the session's state was read or written: the read begins afresh
        if (runsessionfilecommand(command, argument)) abort_toplevel(-1);
        return;
    }
    static char32_t name[SESSPATHMAX];
    size_t n;
    bool toolong = !takename(argument, name, &n);
    for (const Deferred& d : DEFERRED) {
        if (d.command != command) continue;
        if (d.name == NAME_NONE) {
            runquoted(d.syscmd, nullptr);
            // a quit that returned (refused, or an error in it): a later
            // end of the run keeps the log again
            if (command == SC_OFF || command == SC_OFFREQUEST || command == SC_CONTINUE) logskipsave = false;
            return;
        }
        // Never a load, copy or drop without the name it was asked for.
        if (toolong) return msgbox_printf("The filename is too long");
        if (!n && d.name == NAME_NEEDED) return msgbox_printf("An empty argument is not valid for this command");
        return runquoted(d.syscmd, n ? name : nullptr);
    }
}

int32_t sessionfiledialog(void* owner, int32_t command) {
    static char32_t chosen[SESSPATHMAX], dir[SESSPATHMAX];
    sessfilename[0] = chosen[0] = 0;
    if (!sesscmdsvc.filedialog) return command;
    command = sesscmdsvc.filedialog(owner, command, chosen, SESSPATHMAX);
    if (!chosen[0]) return command;
    dir[0] = 0;
    if (sesscmdsvc.curdir) sesscmdsvc.curdir(dir, SESSPATHMAX);
    sessabsolute(chosen, dir, sessfilename, SESSPATHMAX);
    return command;
}

void menuload(bool xload) { postchosen(sessionfiledialog(form(), xload ? SC_WSXLOAD : SC_WSLOAD)); }
void menucopy(bool pcopy) { postchosen(sessionfiledialog(form(), pcopy ? SC_PCOPY : SC_WSCOPY)); }
void menudrop() { postchosen(sessionfiledialog(form(), SC_WSDROP)); }

bool sessabsolute(const char32_t* name, const char32_t* curdir, char32_t* out, size_t cap) {
    size_t k = 0;
    auto put = [&](const char32_t* s, size_t n) {
        for (size_t i = 0; i < n && s[i]; i++) {
            if (k + 1 >= cap) return false;
            out[k++] = s[i];
        }
        return true;
    };
    size_t d = chars32::length(curdir);
    bool fits;
    if ((name[0] == U'\\' && name[1] == U'\\') || (name[0] && name[1] == U':')) {
        fits = put(name, SIZE_MAX);
    } else if (name[0] == U'\\') {
        fits = put(curdir, d < 2 ? d : 2) && put(name, SIZE_MAX);
    } else {
        // a folder that ends in its separator (a drive root) takes no other
        bool sep = d && curdir[d - 1] != U'\\';
        fits = put(curdir, d) && (!sep || put(U"\\", 1)) && put(name, SIZE_MAX);
    }
    if (cap) out[fits ? k : 0] = 0;
    return fits;
}

void cleartsmtext(const TsmCounts& removed, char16_t* out, size_t cap) {
    char text[256];
    if (removed.trace || removed.stop || removed.monitor || removed.tables)
        std::snprintf(text, sizeof text, "%s\r\n\r\n%i%s\r\n%i%s\r\n%i%s", "The following items were deleted:",
                      removed.trace, "\tTrace\tbits", removed.stop, "\tStop\tbits", removed.monitor,
                      "\tMonitor\tbits");
    else
        std::snprintf(text, sizeof text, "There are no flags to clear.");
    size_t n = 0;
    for (; text[n] && n + 1 < cap; n++) out[n] = char16_t(uint8_t(text[n]));
    if (cap) out[n] = 0;
}

void loadsaveerrortext(int code, const char32_t* name, const char16_t* verb, char16_t* out, size_t cap) {
    constexpr size_t NAMEUNITS = 512;
    size_t k = 0;
    auto put = [&](const char16_t* s) {
        for (; s && *s && k + 1 < cap; s++) out[k++] = *s;
    };
    put(u"Could not ");
    put(verb);
    put(u": \r\n\r\n\"");
    char16_t wide[NAMEUNITS + 2];
    size_t units = 0;
    // whole characters only: a pair is never split at the limit
    for (const char32_t* s = name; s && *s; s++) {
        char16_t pair[2];
        int u = utf16_show(*s, pair);
        if (units + u > NAMEUNITS) break;
        for (int i = 0; i < u; i++) wide[units++] = pair[i];
    }
    wide[units] = 0;
    put(wide);
    put(u"\".\r\n\r\n");
    put(loadmsg(code));
    if (cap) out[k < cap ? k : cap - 1] = 0;
}

int loadsaveerror(int code, const char32_t* name, const char16_t* verb) {
    if (!code) return 0;
    static char16_t text[1024];
    loadsaveerrortext(code, name, verb, text, std::size(text));
    if (evlog_level() > 0) {
        char utf8[4096];
        size_t n = std::char_traits<char16_t>::length(text);
        if (native_from16(text, n, utf8, sizeof utf8) != SIZE_MAX) evlog_report(4, utf8);
    }
    aplmessagebox(form(), text, PRODUCTTITLE, MB_TASKMODALBOX, 1);
    return code;
}

void statusloadtext(const char32_t* name, bool copying, char32_t* out) {
    constexpr size_t MOST = 256;
    size_t k = 0;
    if (name) {
        for (const char* s = copying ? "Copying " : "Loading "; *s; s++) out[k++] = char32_t(*s);
        for (const char32_t* s = name; *s && k < MOST; s++) out[k++] = *s;
    }
    out[k] = 0;
}

void statustextload(const char32_t* name, bool copying) {
    char32_t text[257];
    statusloadtext(name, copying, text);
    if (sessionstatustext) sessionstatustext(text);
}

void sessiontextprop(const char16_t* text) {
    char32_t wide[257];
    wide[0] = 0;
    if (text) wtochar32(wide, std::size(wide) - 1, text);
    wide[std::size(wide) - 1] = 0;
    sessstatusshown = wide[0];
    if (sessionstatustext) sessionstatustext(wide);
}
