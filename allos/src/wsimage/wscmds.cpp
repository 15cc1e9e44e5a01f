// The workspace commands )SAVE, )LOAD, )XLOAD, )WSID and )CLEAR, the
// workspace identification, and the search of workspace files.
#include "platform/pposix.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "classes/oo_ctors.h"
#include "exec/aplio.h"
#include "exec/runnow.h"
#include "exec/saveplace.h"
#include "exec/startup.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "platform/penv.h"
#include "platform/pfile.h"
#include "editor/jwmkeys.h"
#include "session/recentws.h"
#include "session/sestatus.h"
#include "session/trans.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "wsimage/extws.h"
#include "wsimage/sespace.h"
#include "state/settings.h"
#include "state/stack.h"
#include "state/thread.h"
#include "sysfns/host.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsys.h"
#include "sysfns/quadvar.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

namespace {

constexpr UW NAMEMAX = WSNAMEMAX;

// Command output of count characters of a width class; a "\n" in it ends
// the line, and a line left open is ended by the dispatcher.
template <class C>
void sayn(const C* s, UW n, int wclass) {
    for (UW i = 0; i < n;) {
        UW k = i;
        while (k < n && s[k] != C('\n')) k++;
        if (k > i) {
            cmdout_chars(s + i, wclass, k - i);
            cmdoutopen = 1;
        }
        if (k < n) {
            cmdout_newline();
            cmdoutopen = 0;
            k++;
        }
        i = k;
    }
}
}  // namespace

void ws_say(const char* s) { sayn(s, std::strlen(s), CO_TEXT8); }
void ws_say32(const char32_t* s, UW n) { sayn(s, n, CO_TEXT32); }
void ws_say16(const char16_t* s) { sayn(s, std::char_traits<char16_t>::length(s), CO_TEXT16); }

namespace {

// ---- names -----------------------------------------------------------------------------------

// The position of the extension in s (its "."), or -1 when the last part has none.
int64_t extat(const char32_t* s, UW n) {
    for (UW i = n; i-- > 0;) {
        if (s[i] == U'.') return int64_t(i);
        if (s[i] == U'/' || s[i] == U'\\' || s[i] == U':') break;
    }
    return -1;
}

// The blank-trimmed argument [*first, *end) of a command.
void trimarg(const char32_t* arg, const char32_t** first, const char32_t** end) {
    while (*arg == U' ') arg++;
    const char32_t* e = arg + std::char_traits<char32_t>::length(arg);
    while (e > arg && e[-1] == U' ') e--;
    *first = arg;
    *end = e;
}

}  // namespace

int64_t ws_takename(const char32_t* first, const char32_t* end, char32_t* out, UW most) {
    UW n = UW(end - first), k = 0;
    bool bad = false;
    for (UW i = 0; i < n; i++) bad = bad || first[i] == ENDMARK;
    if (!bad && n && first[0] == U'"') {
        bad = n < 3 || first[n - 1] != U'"';
        for (UW i = 1; !bad && i + 1 < n; i++) {
            if (first[i] == U'"') {
                if (i + 2 >= n || first[i + 1] != U'"') bad = true;
                i++;
            }
            if (!bad && k < most) out[k++] = first[i];
        }
    } else {
        for (UW i = 0; !bad && i < n; i++) {
            bad = first[i] == U' ';
            if (k < most) out[k++] = first[i];
        }
    }
    if (bad) {
        ws_say("unacceptable char\n");
        return -1;
    }
    out[k] = 0;
    return int64_t(k);
}

namespace {

// Append the primary workspace extension when the name has none: false after
// printing "name too long" when the whole would be longer than most
// characters (a file to save must have fewer than NAMEMAX, a name for )WSID
// may have NAMEMAX).
bool withext(char32_t* name, UW* n, UW most = NAMEMAX - 1) {
    const char16_t* ext = extat(name, *n) >= 0 ? nullptr : wsext_primary(0);
    UW e = ext ? std::char_traits<char16_t>::length(ext) : 0;
    if (*n + e > most) {
        ws_say("name too long\n");
        return false;
    }
    for (UW i = 0; i < e; i++) name[(*n)++] = ext[i];
    name[*n] = 0;
    return true;
}

// UTF-8 form of a name for the system: 1; 0 when it does not fit, -1 when
// a character of it has no UTF-16 form, so that no file has that name
// (there is room for the units of any name).
int native(const char32_t* s, UW n, char* out, size_t cap) {
    char16_t w[2 * NAMEMAX + 600];
    size_t k = utf16_text(w, sizeof w / 2, s, n);
    if (k == SIZE_MAX) return -1;
    return native_from16(w, k, out, cap) != SIZE_MAX;
}

}  // namespace

// ---- the workspace identification ------------------------------------------------------------

UW wsidtext(char32_t* buf, UW cap) {
    W* slot = quadvarslot_try(SV_QWSID);
    if (!slot || !isref(*slot)) return 0;
    W* v = P(*slot);
    if (pkind(v) == PK_NESTED) {
        W inner = static_cast<W*>(pdata(v))[0];
        if (!isref(inner)) return 0;
        v = P(inner);
    }
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_CHAR)) return 0;
    UW n = pocketcount(v);
    if (n > cap) n = cap;
    for (UW i = 0; i < n; i++) buf[i] = charat(v, i);
    return n;
}

namespace {

bool same(const char32_t* s, UW n, const char* t) {
    UW k = std::strlen(t);
    if (n != k) return false;
    for (UW i = 0; i < n; i++)
        if (s[i] != char32_t(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

// The identification; a name without an extension is followed by ".".
void wsidprint() {
    char32_t id[NAMEMAX + 8];
    UW n = wsidtext(id, NAMEMAX + 8);
    ws_say32(id, n);
    if (!same(id, n, "CLEAR WS") && !same(id, n, "CONTINUE") && extat(id, n) < 0) ws_say(".");
}

// ⎕WSID becomes the name (which has its extension) as the commands set it:
// a 4-byte character vector kept at that type, whose length the command
// checked (it may be one longer than an assignment to ⎕WSID allows).
void wsidset(const char32_t* name, UW n) {
    W* v = getarray(ET_WCHAR32, 1, n);
    kindword(v) |= KW_KEEPTYPE;
    std::memcpy(pdata(v), name, n * sizeof(char32_t));
    W held = A(v);
    if (W* slot = quadvarslot_write(SV_QWSID)) std::swap(*slot, held);
    _relpref(&held);
}

// ⎕WSID's value as it is stored, held in keep (the newest protected local)
// while a save names the image otherwise.  Set again as text it would not be
// the same: CLEAR WS would gain the workspace extension.
void wsidhold(ProtectedLocal* keep) {
    W* slot = quadvarslot_try(SV_QWSID);
    protpush(keep, slot ? si_ref(*slot) : 0);
}

// The value held by wsidhold back (the save failed), keep dropped.
void wsidback(ProtectedLocal* keep) {
    if (W* slot = quadvarslot_try(SV_QWSID)) std::swap(*slot, keep->pocket);
    protdrop(keep);
}

}  // namespace

void ws_saytime(const char* path) {
    int64_t ms;
    char buf[64];
    if (pfile_mtime(path, &ms)) {
        std::time_t t = std::time_t(ms / 1000);
        if (ctime_r(&t, buf)) {
            ws_say(buf);
            return;
        }
    }
    ws_say("\n");
}

void ws_saybcdropped() {
    if (bcdropped) ws_say(BCDROPPEDMSG);
    bcdropped = false;
}

namespace {

// While native code waits on a function it called, the workspace is not
// replaced when the code cannot let go of it (a trigger: it would find its frames
// gone), nor saved (saving) unless the code leaves its state in its frames.
// The message, and true then.
bool callswaiting(bool saving) {
    if (!runnow_waiting() || (saving ? runnow_park() : runnow_canleave())) return false;
    ws_say16(loadmsg(LC_CALLBACKS));
    ws_say("\n");
    return true;
}

// Save the workspace to path, named by ⎕WSID: the name, " saved " and the
// time, or the reason it failed.  true when saved.
bool savereport(const char* path, int mode = SM_WSONLY) {
    if (mode != SM_ONLYSE) bits_cleared(ws_say);   // a session file holds no functions of the workspace
    if (int code = wssave_ws(path, mode)) {
        ws_say16(loadmsg(code));
        ws_say("\n");
        return false;
    }
    // a session file is named by its own name, not the workspace's
    if (mode == SM_ONLYSE) ws_say(path);
    else wsidprint();
    ws_say(" saved ");
    ws_saytime(path);
    return true;
}

// The workspace just loaded or saved heads the recent-workspace list, stored
// at once.
void putrecent() {
    recentws_addcurrent();
    recentws_save();
}

// ---- searching ------------------------------------------------------------------------------------

// Try one path: a readable file that is not a folder.  A pipe without a
// writer is opened without waiting for one, and reads as empty.
bool tryopen(WsSearch* s, const char* path) {
    struct stat st;
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    int fd = pposix_openread(path);
    if (fd < 0) return false;
    std::snprintf(s->path, sizeof s->path, "%s", path);
    s->fd = fd;
    return true;
}

// One extension: the name as given when it names a folder of its own, else
// each element of WSPATH in turn joined to it by "/".
int searchext(const char16_t* name, const char16_t* ext, void* data) {
    auto* s = static_cast<WsSearch*>(data);
    char16_t full[2 * NAMEMAX + 16];
    UW n = std::char_traits<char16_t>::length(name);
    std::memcpy(full, name, n * 2);
    bool own = false, sep = false;
    for (UW i = 0; i < n; i++) {
        sep = sep || name[i] == u'/' || name[i] == u'\\' || name[i] == u':';
        if (name[i] == u'/' || name[i] == u'\\') own = false;
        else if (name[i] == u'.') own = true;
    }
    if (!own && ext)
        for (const char16_t* e = ext; *e && n < 2 * NAMEMAX + 8; e++) full[n++] = *e;
    char leaf[4 * (2 * NAMEMAX + 16)];
    if (native_from16(full, n, leaf, sizeof leaf) == SIZE_MAX) return 1;
    if (sep) return tryopen(s, leaf) ? 0 : 1;
    const char16_t* wspath = get_setting(u"WSPATH", 23);
    if (!wspath || !*wspath) wspath = u".";
    for (const char16_t* e = wspath; *e;) {
        const char16_t* stop = e;
        while (*stop && *stop != u';') stop++;
        UW el = UW(stop - e);
        while (el > 1 && (e[el - 1] == u'/' || e[el - 1] == u'\\')) el--;
        char dir[4096];
        size_t k = el ? native_from16(e, el, dir, sizeof dir) : 0;
        if (k != SIZE_MAX && k + std::strlen(leaf) + 2 < sizeof dir) {
            char path[sizeof dir + sizeof leaf + 2];
            std::snprintf(path, sizeof path, "%s%s%s", dir, k ? "/" : "", leaf);
            if (tryopen(s, path)) return 0;
        }
        e = *stop ? stop + 1 : stop;
    }
    return 1;
}

}  // namespace

void ws_sayrefused(int code, const WsSearch* s) {
    const char16_t* m = loadmsg(code);
    if (*m == u' ') {
        char real[4096];
        ws_say(pfile_fullpath(s->path, real, sizeof real) ? real : s->path);
    }
    ws_say16(m);
    ws_say("\n");
}

bool ws_search(const char32_t* name, UW n, WsSearch* s) {
    char16_t w[2 * NAMEMAX + 4];
    s->fd = -1;
    // a name that has no UTF-16 form names no file
    if (utf16_text(w, sizeof w / 2, name, n) == SIZE_MAX) return false;
    pathsearch(wsext_list, wsext_primary, searchext, w, s);
    if (s->fd < 0) return false;
    // what saves of it that were stopped left beside it goes
    pfile_sweep(s->path);
    return true;
}

namespace {

// ⎕WSID becomes the full name of the file loaded, or the name it was found
// by when the full one is longer than ⎕WSID holds: the load is done, and
// the name must not fail now.
void wsidfromfile(const WsSearch* s) {
    constexpr size_t WSIDMAX = NAMEMAX - 1;
    char real[4096];
    char16_t w[sizeof s->path + 1];
    size_t n = pfile_fullpath(s->path, real, sizeof real) ? native_to16(real, std::strlen(real), w, sizeof real) : SIZE_MAX;
    if (n > WSIDMAX) n = native_to16(s->path, std::strlen(s->path), w, sizeof w / 2);
    char32_t id[WSIDMAX];
    UW k = 0;
    for (size_t i = 0; i < n && k < WSIDMAX; i++) id[k++] = w[i];
    wsidset(id, k);
}

// A load asked for, kept while the old workspace's destructors run: the
// name, and which of )XLOAD (0), )LOAD (1) and ⎕LOAD (2) asked.
struct LoadRequest {
    char32_t name[NAMEMAX + 1];
    UW n;
    int kind;
} loadreq;

void keeprequest(const char32_t* name, UW n, int kind) {
    if (name != loadreq.name) std::memcpy(loadreq.name, name, n * sizeof(char32_t));
    loadreq.name[n] = 0;
    loadreq.n = n;
    loadreq.kind = kind;
}

// The file goes before the destructors run; the request is loaded afresh
// once they have.
void dtorsfirst(ImageSource* src) {
    close(src->fd);
    oodtorall(false, DTA_LOAD);
}

// Load the file found; the messages of a load.  true when it loaded.  The
// old workspace's destructors run first through the session's executor and
// the kept request is loaded after them.
bool loadfound(WsSearch* s) {
    ImageSource src{s->fd, nullptr, 0, false, dtorsfirst};
    int code = wsload(&src);
    close(s->fd);
    if (code) {
        ws_sayrefused(code, s);
        return false;
    }
    wsidfromfile(s);
    putrecent();
    sestatus_reset();
    wsidprint();
    ws_say(" saved ");
    ws_saytime(s->path);
    ws_saybcdropped();
    return true;
}

// A workspace just loaded that )CONTINUE saved was running then: it starts
// afresh, its state indicator cut back, and its ⎕LX is not run.  true then.
bool continued() {
    W& flags = stateentry(SE_STATEFLAGS);
    if (!(flags & SF_CONTINUED)) return false;
    flags &= ~SF_CONTINUED;
    si_cutback(1);
    return true;
}

// )LOAD or )XLOAD of the kept request: the search, the load.
void loadrequest() {
    // kept while searches waiting on their functions let go first
    static WsSearch s;
    if (!ws_search(loadreq.name, loadreq.n, &s)) {
        ws_say("ws not found\n");
        return;
    }
    auto load = [] {
        if (loadfound(&s)) lxpending = continued() ? 0 : loadreq.kind;
    };
    if (runnow_waiting()) runnow_leave(load);
    load();
}

WsSearch codeload;

// )LOAD and )XLOAD: the name, its search, the load; )LOAD runs the loaded
// workspace's ⎕LX at the next pass of the top level.
void loadcmd(char32_t* arg, bool latent) {
    const char32_t *first, *end;
    trimarg(arg, &first, &end);
    if (first == end) return;   // the Load dialog belongs to the session window
    if (callswaiting(false)) return;
    if (UW(end - first) > NAMEMAX - 1) {
        ws_say("name too long\n");
        return;
    }
    char32_t name[NAMEMAX + 1];
    int64_t n = ws_takename(first, end, name);
    if (n < 0) return;
    keeprequest(name, UW(n), latent);
    loadrequest();
}

// ⎕LOAD of the file found: a failure that left the workspace, or none.
int32_t loadfromcode() {
    ImageSource src{codeload.fd, nullptr, 0, false, dtorsfirst};
    int code = wsload(&src);
    close(codeload.fd);
    if (code && !src.replaced) return code;
    // The code that asked is gone with the workspace it ran in: the
    // interpreter goes on at the top level, running the new ⎕LX.
    if (code) aplerror(ERR_DOMAIN, -code, 0, "qsys", __LINE__);
    wsidfromfile(&codeload);
    lxpending = !continued();
    // the state indicator it brought stays when the top level resumes it
    if (saveplace_waiting()) abort_toplevel(-1);
    aplerror(ERR_QUIET, 0, 0, "qsys", __LINE__);
}

}  // namespace

namespace {

// ⎕LOAD's failure before the workspace went, signalled as ⎕LOAD does.
void loadorfail(int32_t code) {
    if (code) aplerror(ERR_DOMAIN, -code, 0, "qsys", __LINE__);
}

}  // namespace

int32_t ws_loadfromcode(const char32_t* name) {
    if (runnow_waiting() && !runnow_canleave()) return LC_CALLBACKS;
    UW n = std::char_traits<char32_t>::length(name);
    if (!ws_search(name, n, &codeload)) return -716;
    keeprequest(name, n, 2);
    if (runnow_waiting()) runnow_leave([] { loadorfail(loadfromcode()); });
    return loadfromcode();
}

void cmd_load(char32_t* arg) { loadcmd(arg, true); }
void cmd_xload(char32_t* arg) { loadcmd(arg, false); }

void wsload_named(const char16_t* name) {
    // as )LOAD: the instances alive say goodbye through the executor first;
    // its messages, and every message of the load, go where the session's
    // lines go, which is not yet bound
    transopen(outstream, nullptr);
    char32_t n32[NAMEMAX + 1];
    UW k = 0;
    for (; name[k] && k < NAMEMAX; k++) n32[k] = name[k];
    if (name[k]) {
        ws_say("name too long\n");
    } else {
        keeprequest(n32, k, 1);
        loadrequest();
    }
    cmdout_close();
}

void cmd_wsid(char32_t* arg) {
    const char32_t *first, *end;
    trimarg(arg, &first, &end);
    if (first == end) {
        ws_say("is ");
        wsidprint();
        ws_say("\n");
        return;
    }
    // a name that would be cut short is too long
    char32_t name[NAMEMAX + 8];
    int64_t n = ws_takename(first, end, name, NAMEMAX + 1);
    if (n < 0) return;
    UW len = UW(n);
    if (len > NAMEMAX) {
        ws_say("name too long\n");
        return;
    }
    if (!withext(name, &len, NAMEMAX)) return;
    ws_say("was ");
    wsidprint();
    ws_say("\n");
    wsidset(name, len);
}

void cmd_save(char32_t* arg) {
    SysComOption force{"force", SCO_FLAG, 0, 0, nullptr}, andse{"andse", SCO_FLAG, 0, 0, nullptr},
        onlyse{"onlyse", SCO_FLAG, 0, 0, nullptr};
    char32_t* rest = syscom_options(arg, &force, &andse, &onlyse, nullptr);
    if (!rest) return;
    // a search waiting on its function is saved with its state
    if (callswaiting(true)) return;
    if (andse.value && onlyse.value) {
        ws_say("invalid options\n");
        return;
    }
    const char32_t *first, *end;
    trimarg(rest, &first, &end);
    char32_t target[NAMEMAX + 8];
    UW n;
    bool named = first != end;
    if (named) {
        if (UW(end - first) > NAMEMAX - 1) {
            ws_say("name too long\n");
            return;
        }
        int64_t k = ws_takename(first, end, target);
        if (k < 0) return;
        n = UW(k);
        if (!withext(target, &n)) return;
    } else {
        n = wsidtext(target, NAMEMAX);
        target[n] = 0;
        bool clear = n == 8;
        for (UW i = 0; clear && i < 8; i++) clear = (target[i] | 0x20) == char32_t("clear ws"[i] | 0x20);
        if (clear) {
            ws_say("Not saved, this ws is ");
            wsidprint();
            return;
        }
    }
    int mode = onlyse.value ? SM_ONLYSE : andse.value ? SM_ANDSE : SM_WSONLY;
    char path[4 * NAMEMAX + 8];
    if (int r = native(target, n, path, sizeof path); r <= 0) {
        ws_say(r < 0 ? "unacceptable char\n" : "name too long\n");
        return;
    }
    if (!force.value) {
        int64_t mine, theirs;
        char32_t id[NAMEMAX + 8];
        UW k = wsidtext(id, NAMEMAX);
        char idpath[4 * NAMEMAX + 8];
        if (pfile_mtime(path, &theirs) &&
            (native(id, k, idpath, sizeof idpath) <= 0 || !pfile_mtime(idpath, &mine) || mine != theirs)) {
            ws_say("Not saved, this ws is ");
            wsidprint();
            ws_say(". Use -force to overwrite");
            return;
        }
    }
    // the session alone is saved whatever the threads do; an external
    // workspace mapped or a compiled call stops every save
    uint32_t rows = 1u << LSR_EXTWSROW | 1u << LSR_COMPILEDROW;
    if (mode != SM_ONLYSE) rows |= 1u << LSR_THREADSROW;
    if (int32_t why = loadsave_refused(~rows, nullptr)) {
        ws_say16(loadmsg(-why));
        ws_say("\n");
        return;
    }
    // a session file does not become the workspace's name
    if (named && mode != SM_ONLYSE) {
        ProtectedLocal old;
        wsidhold(&old);
        wsidset(target, n);
        if (!savereport(path, mode)) {
            wsidback(&old);
            return;
        }
        protdrop(&old);
        putrecent();
        return;
    }
    if (savereport(path, mode) && mode != SM_ONLYSE) putrecent();
}

void cmd_continue(char32_t* arg) {
    if (callswaiting(true)) return;
    char detail[LSR_DETAIL];
    if (int32_t why = loadsave_refused(0, detail)) {
        ws_say16(loadmsg(-why));
        ws_say("\n From\n");
        ws_say(detail);
        return;
    }
    // ⎕WSID names the image while it is saved; a failed save gives the old
    // name back and the interpreter goes on.
    char32_t name[NAMEMAX + 8] = U"CONTINUE";
    UW n = 8;
    char path[4 * NAMEMAX + 8];
    if (!withext(name, &n) || native(name, n, path, sizeof path) <= 0) return;
    ProtectedLocal old;
    wsidhold(&old);
    wsidset(name, n);
    stateentry(SE_STATEFLAGS) |= SF_CONTINUED;
    bool saved = savereport(path);
    stateentry(SE_STATEFLAGS) &= ~SF_CONTINUED;
    if (!saved) {
        wsidback(&old);
        return;
    }
    protdrop(&old);
    cmdout_close();
    sys_off(arg, 0);
}

namespace {

void clearnow() {
    jwm_closeforws();   // no editor outlives the text it shows
    oodtorall(true, DTA_CLEAR);   // the instances of the workspace say goodbye first
    se_keepacross([] {
        extws_forget();
        wsclearing = true;
        wsfresh();
        wsclearing = false;
    });
    ws_say("clear ws\n");
}

}  // namespace

void cmd_clear(char32_t*) {
    if (callswaiting(false)) return;
    if (runnow_waiting()) runnow_leave(clearnow);
    clearnow();
}

void wscmds_init() {
    // after the destructors the clear goes on at the top level
    oodtoractivity(DTA_CLEAR, [] {
        clearnow();
        abort_toplevel(-1);
    });
    oodtoractivity(DTA_OFF, [] { sys_off(nullptr, 1); });
    // the load asked for is made again, now that the old instances are gone
    oodtoractivity(DTA_LOAD, [] {
        if (loadreq.kind == 2) loadorfail(ws_loadfromcode(loadreq.name));
        else loadrequest();
        abort_toplevel(-1);
    });
}
