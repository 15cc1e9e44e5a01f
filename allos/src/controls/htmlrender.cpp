#include "controls/htmlrender.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "sysfns/feature.h"

const char* const htmlentrynames[HTML_NENTRIES] = {
    "destroy_window", "show_window",    "hide_window",      "resize_window",      "window_seturl",
    "window_sethtml", "start_sub_process", "start_process", "http_terminate",     "connect_to_page",
    "PrintToPdf",     "http_alloc",     "http_free",        "get_version",        "websocket_send",
    "websocket_close", "showdevtools",  "do_work",          "callback_notify",    "set_intercept_maps",
    "set_idx",        "get_window_info", "set_window_info", "get_certificate_info", "get_certificate_list_info",
};
HtmlEntries htmllib;
HtmlWindowSide htmlwin;

namespace {

// Per process: the library tried and taken, the browser process's start
// (-1 not tried), and the work pump's flags.
struct LibState {
    bool tried, loaded;
    int started;
    bool timerpending, inwork, again;
};
LibState lib{false, false, -1, false, false, false};

// Event numbers of the library's requests.
constexpr int EV_CLOSE = 33, EV_HTTPREQUEST = 840, EV_WSUPGRADE = 841, EV_WSRECEIVE = 842, EV_WSCLOSE = 843,
              EV_WSERROR = 844, EV_PRINTTOPDF = 845, EV_DOPOPUP = 846, EV_WSSEND = 847, EV_SELECTCERT = 848, EV_SHOWDEVTOOLS = 849;
constexpr int GP_HTML = 6, GP_URL = 21, GP_ASCHILD = 445, GP_INTERCEPTED = 446, GP_CEFVERSION = 447;
// The object words the renderer keeps its values in, and the staged items that reach them.
constexpr int SV_ASCHILD = 3, SV_INTERCEPTED = 2, SV_URL = 5, SV_HTML = 6;
constexpr int W_ASCHILD = 13, W_INTERCEPTED = 15, W_URL = 16, W_HTML = 17;

// ---- request records -----------------------------------------------------------------------------
// Offsets in the library's request record, its details and its response.
constexpr int RQ_EVENT = 0, RQ_TEXT = 8, RQ_RESULT = 16, RQ_DETAILS = 24, RQ_RESPONSE = 32, RQ_OBJECT = 64,
              RQ_POPUP = 80;
constexpr int DT_TEXT1 = 0, DT_TEXT2 = 8, DT_TEXT3 = 16, DT_BYTES = 24, DT_TEXT4 = 32, DT_ENCODING = 48,
              DT_LENGTH = 72;
constexpr int RS_STATUS = 0, RS_BODYLEN = 4, RS_TEXT1 = 8, RS_TEXT2 = 16, RS_TEXT3 = 24, RS_BODY = 32;

template <class T>
T at(const void* rec, int off) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(rec) + off, sizeof v);
    return v;
}
template <class T>
void put(void* rec, int off, T v) {
    std::memcpy(static_cast<uint8_t*>(rec) + off, &v, sizeof v);
}

// A plain pocket of these subkinds holds a request's or a popup record's
// address in word 3.
constexpr uint32_t SUB_HTMLREQUEST = 0x48, SUB_HTMLPOPUP = 0x49;
constexpr uint32_t KW_HTMLREQUEST = PK_PLAIN | SUB_HTMLREQUEST << 4, KW_HTMLPOPUP = PK_PLAIN | SUB_HTMLPOPUP << 4;

// The wrapped records not answered or given back yet, with their objects.
// A value that comes back with a loaded workspace names no open record and
// does nothing.
constexpr int MAXOPEN = 256;
struct Open {
    void* record;
    int32_t object;
    uint32_t kw;
};
Open open[MAXOPEN];
int nopen;

void libfree(void* p);

// A request answered, a popup record given back.
void finish(const Open& o) {
    if (o.kw != KW_HTMLREQUEST) libfree(o.record);
    else if (htmllib.callback_notify) htmllib.callback_notify(o.record, 0, 0, 0);
}

// Open record i finished and no longer open.
void close(int i) {
    Open o = open[i];
    open[i] = open[--nopen];
    finish(o);
}

int openat(const void* r) {
    for (int i = 0; i < nopen; i++)
        if (open[i].record == r) return i;
    return -1;
}

// The release of a plain pocket: the last reference to a wrapped record closes it.
int plainrelease(W* p) {
    uint32_t kw = kindword(p) & 0xFFFF;
    if ((kw == KW_HTMLREQUEST || kw == KW_HTMLPOPUP) && pwords(p) >= 4)
        if (int i = openat(reinterpret_cast<void*>(p[3])); i >= 0) close(i);
    return 0;
}

// A library record of kind kw for object n as an APL value, listed as open;
// 0 when too many are open (the record is then closed at once: this runs
// inside a window procedure, where no error may be signalled).
W wrap(void* record, int32_t n, uint32_t kw) {
    if (nopen == MAXOPEN) {
        finish(Open{record, n, kw});
        return 0;
    }
    W* p = getspace(4);
    pcount(p) = 1;
    kindword(p) = kw;
    p[3] = reinterpret_cast<W>(record);
    open[nopen++] = Open{record, n, kw};
    return A(p);
}

// The open record a value of kind kw holds, null for none.
void* wrapped(W v, uint32_t kw) {
    if (!isref(v) || (kindword(P(v)) & 0xFFFF) != kw) return nullptr;
    void* r = reinterpret_cast<void*>(P(v)[3]);
    return openat(r) >= 0 ? r : nullptr;
}

void answer(void* r) {
    if (htmllib.callback_notify) htmllib.callback_notify(r, 0, 0, 0);
}

// The live object a request names, 0 when gone.
int32_t requestobject(const void* r) {
    int32_t n = at<int32_t>(r, RQ_OBJECT);
    return n > 1 && guiobj_at(n) && guirec_class(n) == GC_HTMLRENDERER ? n : 0;
}

void libfree(void* p) {
    if (p && htmllib.http_free) htmllib.http_free(p);
}

// An intercept map and its patterns.
void freemap(void* m) {
    if (!m) return;
    for (int32_t i = 0, k = at<int32_t>(m, 0); i < k; i++) libfree(at<void*>(m, 8 + 16 * i));
    libfree(m);
}

void* liballoc(size_t n) {
    void* p = htmllib.http_alloc ? htmllib.http_alloc(n) : nullptr;
    if (!p) APLERR(ERR_LIMIT);
    std::memset(p, 0, n);
    return p;
}

char* libbytes(const uint8_t* bytes, size_t n) {
    char* t = static_cast<char*>(liballoc(n + 1));
    std::memcpy(t, bytes, n);
    return t;
}

// ---- values ---------------------------------------------------------------------------------------
W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
// The pieces of a record being built, freed together when an error leaves.
struct Pieces {
    void* p[4];
    int n;
};
void freepieces(void* data);
bool ischars(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }
bool isnums(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }

// A character vector (rank 0 or 1): DOMAIN ERROR, RANK ERROR otherwise.
void needtext(W v) {
    if (!isref(v) || !ischars(P(v))) APLERR(ERR_DOMAIN);
    if (prank(P(v)) > 1) APLERR(ERR_RANK);
}
// An integer scalar from lo to hi.
int64_t needint(W v, int64_t lo, int64_t hi) {
    if (!isref(v) || !isnums(P(v))) APLERR(ERR_DOMAIN);
    if (prank(P(v)) > 1 || pocketcount(P(v)) != 1) APLERR(ERR_RANK);
    double x = pock_realat(P(v), 0, -1);
    if (x != double(int64_t(x)) || x < double(lo) || x > double(hi)) APLERR(ERR_DOMAIN);
    return int64_t(x);
}

W text8(const char* s) { return A(s ? mkcstr8(s) : mkstr8("", 0)); }

W utf8text(const char* s, size_t n) {
    if (!s || !n) return A(mkstr8("", 0));
    W k = fromutf8(reinterpret_cast<const uint8_t*>(s), n, nullptr, 4, 0);
    W* z = getarray(ET_WCHAR32, 1, UW(k));
    fromutf8(reinterpret_cast<const uint8_t*>(s), n, pdata(z), 4, UW(k));
    return A(z);
}

const char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes as Base64 text in library memory; its length into len.
char* base64(const uint8_t* b, size_t n, size_t* len) {
    size_t k = (n + 2) / 3 * 4;
    char* t = static_cast<char*>(liballoc(k + 1));
    for (size_t i = 0, j = 0; i < n; i += 3, j += 4) {
        uint32_t v = uint32_t(b[i]) << 16 | (i + 1 < n ? uint32_t(b[i + 1]) << 8 : 0) | (i + 2 < n ? b[i + 2] : 0);
        t[j] = B64[v >> 18];
        t[j + 1] = B64[(v >> 12) & 63];
        t[j + 2] = i + 1 < n ? B64[(v >> 6) & 63] : '=';
        t[j + 3] = i + 2 < n ? B64[v & 63] : '=';
    }
    *len = k;
    return t;
}

void freepieces(void* data) {
    Pieces* s = static_cast<Pieces*>(data);
    for (int i = 0; i < s->n; i++) libfree(s->p[i]);
    s->n = 0;
}

// The intercept map of a value checked when it was staged: a count, then
// per row the pattern as UTF-8 and its flag.
void* interceptmap(W* v) {
    UW rows = pshape(P(*v))[0];
    uint8_t* map = static_cast<uint8_t*>(liballoc(8 + 16 * rows));
    put<int32_t>(map, 0, int32_t(rows));
    ErrorCleanup clean;
    errclean_push(&clean, [](void* m) { freemap(m); }, map);
    for (UW i = 0; i < rows; i++) {
        W pat = itemsof(P(*v))[2 * i];
        put<char*>(map, int(8 + 16 * i), html_utf8dup(&pat));
        put<int64_t>(map, int(16 + 16 * i), pock_intat(P(itemsof(P(*v))[2 * i + 1]), 0, 0));
    }
    errclean_pop(&clean);
    return map;
}

W objword(int32_t n, int w) {
    W* o = guiobj_at(n);
    return o && w <= 4 + o[GO_NSLOTS] ? o[w] : 0;
}

void* rendererof(int32_t n) { return htmlwin.rendererwindow ? htmlwin.rendererwindow(n) : nullptr; }

}  // namespace

// ---- version, loading, start -------------------------------------------------------------------------
bool htmlversion_accepted(int32_t major, int32_t minor, int32_t build, char* msg, size_t cap) {
    if (major == HTML_MAJOR && minor == HTML_MINOR && build >= HTML_BUILD) return true;
    std::snprintf(msg, cap,
                  "The http library is of a lower version than required. Version %i.%i.%i was found but version "
                  "%i.%i.%i or greater is needed.",
                  major, minor, build, HTML_MAJOR, HTML_MINOR, HTML_BUILD);
    return false;
}

bool htmllib_versionok() {
    int32_t major = 0, minor = 0, build = 0;
    if (!htmllib.get_version || !htmllib.get_version(&major, &minor, &build)) return false;
    char msg[200];
    if (htmlversion_accepted(major, minor, build, msg, sizeof msg)) return true;
    statuswrite(msg, true);
    return false;
}

bool htmllib_load() {
    if (lib.tried) return lib.loaded;
    lib.tried = true;
    if (!htmlwin.bind || !htmlwin.bind(&htmllib)) return false;
    if (!htmllib_versionok()) {
        if (htmlwin.unbind) htmlwin.unbind();
        htmllib = HtmlEntries{};
        return false;
    }
    lib.loaded = true;
    return true;
}

namespace {
void noop() {}
void (*callbackslot)() = noop;
}  // namespace

bool htmllib_start() {
    if (lib.started >= 0) return lib.started;
    lib.started = 0;
    if (!htmllib_load()) return false;
    void* cb = htmlwin.callbackwindow ? htmlwin.callbackwindow() : nullptr;
    if (!cb) return false;
    // the program's own path, as itself and as the browser's sub-process, then the -cef arguments
    static const char16_t empty[] = u"";
    static char16_t subpath[4200];
    const char16_t* self = cmditems.count ? cmditems.items[0] : empty;
    std::memcpy(subpath, u"--browser-subprocess-path=", 27 * sizeof(char16_t));
    size_t k = 26, i = 0;
    while (self[i] && k < 4199) subpath[k++] = self[i++];
    subpath[k] = 0;
    const char16_t* argv[64];
    int argc = 0;
    argv[argc++] = self;
    argv[argc++] = subpath;
    for (int j = 0; j < cmdrenderer.count && argc < 63; j++) argv[argc++] = cmdrenderer.items[j];
    argv[argc] = nullptr;
    if (htmllib.start_process) htmllib.start_process(argc, argv, cb, reinterpret_cast<void*>(&callbackslot));
    lib.started = 1;
    return true;
}

void htmllib_forget() {
    if (lib.loaded && htmlwin.unbind) htmlwin.unbind();
    htmllib = HtmlEntries{};
    lib = LibState{false, false, -1, false, false, false};
}

void htmllib_terminate(int type) {
    if (type == 1 && lib.loaded && htmllib.http_terminate) htmllib.http_terminate(type, 0, 0, 0);
}

namespace {
void subprocessfatal(int, const char*, const char*, long) { std::_Exit(10); }
}  // namespace

int htmllib_subprocess() {
    htmllib_load();
    if (!htmllib.start_sub_process) return 0;
    crashhook = subprocessfatal;
    htmllib.start_sub_process(nullptr, nullptr);
    return 0;
}

bool htmllib_issubprocess(int count, const char16_t* const* items) {
    static const char16_t key[] = u"--type=";
    for (int i = 0; i < count; i++)
        for (const char16_t* s = items[i]; s && *s; s++) {
            int k = 0;
            while (key[k] && s[k] == key[k]) k++;
            if (!key[k]) return true;
        }
    return false;
}

// ---- the work pump -------------------------------------------------------------------------------------
void htmllib_dowork() {
    if (lib.inwork) {
        lib.again = true;
        return;
    }
    lib.again = false;
    lib.inwork = true;
    if (htmllib.do_work) htmllib.do_work();
    lib.inwork = false;
    if (lib.again) {
        if (htmlwin.postwork) htmlwin.postwork(0);
        return;
    }
    if (!lib.timerpending && htmlwin.postwork) htmlwin.postwork(HTML_USUALDELAY);
}

void htmllib_schedule(int64_t delay) {
    if (delay == HTML_USUALDELAY) {
        if (lib.timerpending) return;
        delay = HTML_WORKMS;
    } else {
        if (lib.timerpending && htmlwin.killtimer) htmlwin.killtimer();
        lib.timerpending = false;
        if (delay <= 0) return htmllib_dowork();
        if (delay > HTML_WORKMS) delay = HTML_WORKMS;
    }
    if (htmlwin.settimer) htmlwin.settimer(uint32_t(delay));
    lib.timerpending = true;
}

void htmlcb_timer() {
    if (htmlwin.killtimer) htmlwin.killtimer();
    lib.timerpending = false;
    htmllib_dowork();
}

// ---- requests --------------------------------------------------------------------------------------------
W htmlreq_wrap(void* request) { return wrap(request, at<int32_t>(request, RQ_OBJECT), KW_HTMLREQUEST); }

void* htmlreq_record(W v) { return wrapped(v, KW_HTMLREQUEST); }

int htmlreq_open() { return nopen; }

void html_objectgone(int32_t n) {
    // its queued events stay until the queue is read: the library is not kept waiting
    for (int i = nopen - 1; i >= 0; i--)
        if (open[i].object == n) close(i);
}

namespace {

// A request of messages 1126 and 1134 becomes its event with the wrapped
// request as its value; one for an object that is gone is answered at once.
void postrequest(void* r, bool cert) {
    int32_t n = requestobject(r);
    if (!n) return answer(r);
    put<int32_t>(r, RQ_RESULT, 0);
    int event = cert ? EV_SELECTCERT : at<int32_t>(r, RQ_EVENT);
    ProtectedLocal v;
    protpush(&v, htmlreq_wrap(r));
    if (!v.pocket) return protdrop(&v);
    int acted = gui_postevent(event, n, 0, 0, 0, 0, 0, &v.pocket);
    // a certificate that a callback chooses is answered by it
    if (cert && acted) put<int32_t>(r, RQ_RESULT, -1);
    protdrop(&v);
}

// Close from the library's side: the object goes unless a callback keeps it.
void closed(int32_t n) {
    if (n && !gui_postevent(EV_CLOSE, n, 0, 0, 0, 0, 0, nullptr)) gui_closeobject(n);
}

}  // namespace

bool html_anyrenderer() {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n) && guirec_class(n) == GC_HTMLRENDERER) return true;
    return false;
}

bool htmlcb_message(uint32_t msg, intptr_t lp) {
    void* r = reinterpret_cast<void*>(lp);
    // a record from the library's threads is read only while a renderer lives
    if (msg != HTMLMSG_WORK && !html_anyrenderer()) return msg == HTMLMSG_CLOSED;
    switch (msg) {
    case HTMLMSG_REQUEST:
    case HTMLMSG_CERT:
        // the library posts from its own threads: nothing is done for it without a renderer
        if (r) postrequest(r, msg == HTMLMSG_CERT);
        return false;
    case HTMLMSG_CLOSED:
        if (r) {
            closed(requestobject(r));
            libfree(r);
        }
        return true;
    case HTMLMSG_WORK: htmllib_schedule(lp); return false;
    case HTMLMSG_POPUP:
        if (r) {
            // the popup record travels with the event and goes back when its value goes
            void* popup = at<void*>(r, RQ_POPUP);
            int32_t n = requestobject(r);
            libfree(r);
            if (!popup) return false;
            if (!n) {
                libfree(popup);
                return false;
            }
            ProtectedLocal v;
            protpush(&v, wrap(popup, n, KW_HTMLPOPUP));
            if (v.pocket) gui_postevent(EV_DOPOPUP, n, 0, 0, 0, 0, 0, &v.pocket);
            protdrop(&v);
        }
        return false;
    default: return false;
    }
}

// ---- texts -----------------------------------------------------------------------------------------------
char* html_textdup(W* text) {
    needtext(*text);
    UW k = pocketcount(P(*text));
    if (!k) return nullptr;
    for (UW i = 0; i < k; i++)
        if (gui_charat(P(*text), i) > 0xFF) APLERR(ERR_DOMAIN);
    char* t = static_cast<char*>(liballoc(k + 1));
    for (UW i = 0; i < k; i++) t[i] = char(gui_charat(P(*text), i));
    return t;
}

W html_fromutf8(const char* s) { return utf8text(s, s ? std::strlen(s) : 0); }

char* html_utf8dup(W* text) {
    needtext(*text);
    W k = arraytoutf8(P(*text), nullptr, 0);
    if (k < 0) APLERR(ERR_DOMAIN);
    if (!k) return nullptr;
    char* t = static_cast<char*>(liballoc(size_t(k) + 1));
    arraytoutf8(P(*text), reinterpret_cast<uint8_t*>(t), UW(k));
    return t;
}

// ---- WebSocketSend ------------------------------------------------------------------------------------------
void* html_wssendrecord(W* msg) {
    if (!htmllib.http_alloc || !htmllib.websocket_send) return nullptr;
    W* m = P(*msg);
    UW count = pkind(m) == PK_NESTED ? pocketcount(m) : 1;
    auto item = [&](UW i) -> W { return i < count && pkind(P(*msg)) == PK_NESTED ? itemsof(P(*msg))[i] : 0; };
    if (count < 4) APLERR(ERR_LENGTH);
    int64_t flag = count > 4 ? needint(item(4), 0, 1) : 1;
    int64_t kind = count > 5 ? needint(item(5), 0, 1) : -1;
    W payload = item(3);
    if (!isref(payload)) APLERR(ERR_DOMAIN);
    W* pl = P(payload);
    // without a kind a character payload is text, a numeric one binary
    if (kind < 0) {
        if (ischars(pl)) kind = 1;
        else if (isnums(pl)) kind = 2;
        else APLERR(ERR_DOMAIN);
    }
    if (kind == 0) APLERR(ERR_DOMAIN);
    if (kind == 1 ? !ischars(pl) : !isnums(pl)) APLERR(ERR_DOMAIN);
    if (prank(pl) > 1) APLERR(ERR_RANK);
    UW k = pocketcount(pl);
    if (kind == 2)
        for (UW i = 0; i < k; i++) {
            double x = pock_realat(pl, i, 0);
            if (x != double(int64_t(x)) || x < -128 || x > 127) APLERR(ERR_DOMAIN);
        }
    Pieces pieces{};
    ErrorCleanup clean;
    errclean_push(&clean, freepieces, &pieces);
    W sock = item(2);
    pieces.p[pieces.n++] = html_textdup(&sock);
    size_t len = 0;
    if (kind == 1) {
        char* u = html_utf8dup(&payload);
        pieces.p[pieces.n++] = u;
        pieces.p[pieces.n++] = base64(reinterpret_cast<const uint8_t*>(u), u ? std::strlen(u) : 0, &len);
    } else {
        uint8_t* b = static_cast<uint8_t*>(liballoc(k + 1));
        pieces.p[pieces.n++] = b;
        for (UW i = 0; i < k; i++) b[i] = uint8_t(int8_t(pock_intat(P(item(3)), i, 0)));
        pieces.p[pieces.n++] = base64(b, k, &len);
    }
    void* rec = liballoc(40);
    errclean_pop(&clean);
    libfree(pieces.p[1]);   // the plain bytes; their Base64 form goes
    put<int64_t>(rec, 0, 40);
    put<void*>(rec, 8, pieces.p[0]);
    put<void*>(rec, 16, pieces.p[2]);
    put<int32_t>(rec, 24, int32_t(kind));
    put<uint8_t>(rec, 28, uint8_t(flag));
    put<int32_t>(rec, 32, int32_t(len + 1));
    return rec;
}

// ---- properties ---------------------------------------------------------------------------------------------
bool html_stageprop(int prop, W* val) {
    switch (prop) {
    case GP_URL:
    case GP_HTML:
        // the library reads one byte per character
        needtext(*val);
        for (UW i = 0, k = pocketcount(P(*val)); i < k; i++)
            if (gui_charat(P(*val), i) > 0xFF) APLERR(ERR_DOMAIN);
        stage_put(prop == GP_URL ? SV_URL : SV_HTML, val);
        return true;
    case GP_ASCHILD: {
        int64_t b = needint(*val, 0, 1);
        W v = A(mkint(int32_t(b)));
        stage_put(SV_ASCHILD, &v);
        return true;
    }
    case GP_INTERCEPTED: {
        W v = *val;
        if (!isref(v) || pkind(P(v)) != PK_NESTED) APLERR(ERR_DOMAIN);
        if (prank(P(v)) != 2) APLERR(ERR_RANK);
        if (pshape(P(v))[1] != 2) APLERR(ERR_LENGTH);
        // a row the map cannot be built from refuses the whole value
        for (UW i = 0, k = pocketcount(P(v)); i < k; i += 2) {
            W pat = itemsof(P(v))[i], flag = itemsof(P(v))[i + 1];
            if (!isref(pat) || !ischars(P(pat)) || prank(P(pat)) > 1) APLERR(ERR_LIMIT);
            if (!isref(flag) || !isnums(P(flag)) || pocketcount(P(flag)) != 1) APLERR(ERR_LIMIT);
            double f = pock_realat(P(flag), 0, -1);
            if (f != 0 && f != 1) APLERR(ERR_LIMIT);
        }
        stage_put(SV_INTERCEPTED, val);
        return true;
    }
    default: return false;
    }
}

W html_getprop(int32_t n, int prop) {
    switch (prop) {
    case GP_URL:
    case GP_HTML: {
        W v = objword(n, prop == GP_URL ? W_URL : W_HTML);
        return isref(v) ? si_ref(v) : A(mkstr8("", 0));
    }
    case GP_ASCHILD: {
        W v = objword(n, W_ASCHILD);
        return isref(v) ? si_ref(v) : A(mkint(0));
    }
    case GP_INTERCEPTED: {
        W v = objword(n, W_INTERCEPTED);
        if (isref(v)) return si_ref(v);
        W* z = getarray(ET_CHAR8, 2, 0);
        pshape(z)[0] = 0;
        pshape(z)[1] = 2;
        return A(z);
    }
    case GP_CEFVERSION: return html_cefversion();
    case GP_POSN:
    case GP_SIZE:
        // read from the object's record once it has the library's place
        if (htmlwin.readplace) htmlwin.readplace(n);
        return 0;
    default: return 0;
    }
}

bool html_setprop(int32_t n, int prop) {
    int word = prop == GP_URL ? W_URL : prop == GP_HTML ? W_HTML : prop == GP_INTERCEPTED ? W_INTERCEPTED : 0;
    if (prop == GP_ASCHILD) APLERR(ERR_DOMAIN);   // given at creation only
    if (!word) return false;
    W* o = guiobj_at(n);
    if (word > 4 + o[GO_NSLOTS]) APLERR(ERR_NONCE);
    W v = stage_take(prop == GP_URL ? SV_URL : prop == GP_HTML ? SV_HTML : SV_INTERCEPTED);
    if (isref(o[word])) _relpref(&o[word]);
    o[word] = v;
    void* w = rendererof(n);
    if (!w) return true;
    W kept = o[word];
    if (prop == GP_INTERCEPTED) {
        if (htmllib.set_intercept_maps) htmllib.set_intercept_maps(w, isref(kept) ? interceptmap(&kept) : nullptr);
        return true;
    }
    char* t = isref(kept) ? html_textdup(&kept) : nullptr;
    auto set = prop == GP_URL ? htmllib.window_seturl : htmllib.window_sethtml;
    if (set) set(w, t ? t : "");
    libfree(t);
    return true;
}

W html_cefversion() {
    int32_t (*version)(int32_t) = nullptr;
    const char* (*hash)(int32_t) = nullptr;
    if (!htmlwin.cefload || !htmlwin.cefload(&version, &hash)) APLERR(ERR_NONCE);
    int32_t v[6];
    for (int i = 0; i < 6; i++) v[i] = version(i);
    const char* h[3];
    for (int i = 0; i < 3; i++) h[i] = hash(i);
    char first[64];
    std::snprintf(first, sizeof first, "%i.%i.%i.g%7.7s", v[0], v[4], v[1], h[2] ? h[2] : "");
    return itemvector(10, [&](UW i) -> W {
        if (i == 0) return text8(first);
        if (i <= 6) return A(mkint(v[i - 1]));
        return text8(h[i - 7]);
    });
}

uint32_t html_pairflags(int32_t n, bool child) {
    // the frame switches' bits in the record's flags: MinButton, MaxButton, SysMenu, Sizeable, Moveable
    static constexpr int bits[][2] = {{10, 8}, {11, 16}, {12, 32}, {1, 64}, {0, 128}};
    uint32_t have = recflags(guirec(n)), f = 1 | 4 | (child ? 2 : 0);
    for (const int* b : bits)
        if (have >> b[0] & 1) f |= uint32_t(b[1]);
    // a renderer inside a form is not sized by its own frame
    if (child) f &= ~64u;
    return f;
}

void* html_pagerecord(int32_t n, void* cbwindow) {
    Pieces pieces{};
    ErrorCleanup clean;
    errclean_push(&clean, freepieces, &pieces);
    void* page = liballoc(120);
    pieces.p[pieces.n++] = page;
    // the copies take no workspace memory: the values stay where they are
    W v = objword(n, W_HTML);
    char* html = isref(v) ? html_textdup(&v) : nullptr;
    pieces.p[pieces.n++] = html;
    v = objword(n, W_URL);
    char* url = isref(v) ? html_textdup(&v) : nullptr;
    pieces.p[pieces.n++] = url;
    v = objword(n, W_INTERCEPTED);
    void* map = isref(v) ? interceptmap(&v) : nullptr;
    errclean_pop(&clean);
    put<int32_t>(page, 0, n);
    put<void*>(page, 16, cbwindow);
    put<char*>(page, 48, html);
    put<char*>(page, 56, url);
    put<int64_t>(page, 64, html ? int64_t(std::strlen(html)) : 0);
    put<void*>(page, 112, map);
    return page;
}

namespace {
void releaseinfo(void* rec) { libfree(rec); }
void clearinfo(void* rec) { put<void*>(rec, 288, nullptr); }
}  // namespace

void* html_windowinfo(int32_t n, const int32_t* rect) {
    uint8_t* rec = static_cast<uint8_t*>(liballoc(296));
    uint32_t flags = rect ? HTMLINFO_RECT : 0;
    if (rect)
        for (int i = 0; i < 4; i++) put<int32_t>(rec, 4 + 4 * i, rect[i]);
    // the caption as stored, when its UTF-8 form fits the record's 255 bytes
    W cap = objword(n, GO_SLOT);
    W k = !isref(cap) ? 0 : ischars(P(cap)) ? arraytoutf8(P(cap), nullptr, 0) : -1;
    if (k >= 0 && k <= 255) {
        if (k) arraytoutf8(P(cap), rec + 32, UW(k));
        flags |= HTMLINFO_CAPTION;
    }
    put<uint32_t>(rec, 0, flags);
    put<void (*)(void*)>(rec, 288, releaseinfo);
    return rec;
}

void* html_inforequest(uint32_t flags) {
    uint8_t* rec = static_cast<uint8_t*>(liballoc(296));
    put<uint32_t>(rec, 0, flags);
    put<void (*)(void*)>(rec, 288, clearinfo);
    return rec;
}

void html_create(GuiCreateResult* r, int32_t n, int) {
    W as = objword(n, W_ASCHILD);
    if (isref(as) && pock_intat(P(as), 0, 0) && guiparent(n) <= 1) {
        *r = GuiCreateResult{n, ERR_DOMAIN, MSG_NOTCREATED, 0, 0, {}};
        return;
    }
    bool open = htmllib_start() && htmlwin.open && htmlwin.open(n, isref(as) && pock_intat(P(as), 0, 0));
    *r = open ? gui_created(n) : gui_notcreated(n);
}

// ---- events and callbacks -------------------------------------------------------------------------------------
namespace {

// DoPopup's arguments from its popup record: its text, then the pairs at
// 56 and 48 and at 16 and 40 (each part present when the word after it is
// not 0, in the object's units, ⎕NULL when absent) and five integers.
W popupargs(int32_t n, const void* p) {
    auto pair = [&](int a, int b) {
        bool has[2] = {at<int32_t>(p, a + 4) != 0, at<int32_t>(p, b + 4) != 0};
        float u[2] = {0, 0};
        gui_pointunits(n, at<int32_t>(p, a), at<int32_t>(p, b), &u[0], &u[1]);
        return itemvector(2, [&](UW i) -> W { return has[i] ? A(mkfloat(u[i])) : nullvalue(); });
    };
    return itemvector(2, [&](UW i) -> W {
        if (i == 0) return text8(at<const char*>(p, 8));
        static constexpr int ints[] = {0, 24, 28, 32, 36};
        return itemvector(7, [&](UW j) -> W {
            if (j == 0) return pair(56, 48);
            if (j == 1) return pair(16, 40);
            return A(mkint(at<int32_t>(p, ints[j - 2])));
        });
    });
}

// The current namespace's display form.
void setdisplay(const char* df) {
    W v = A(mkcstr8(df));
    W* ns = curns();
    if (isref(ns[NS_DF])) _relpref(&ns[NS_DF]);
    ns[NS_DF] = v;
}

W shorts(const void* rec, int off) {
    const uint8_t* b = at<const uint8_t*>(rec, off);
    UW k = b ? UW(at<int64_t>(rec, off + 8)) : 0;
    W* z = getarray(ET_INT16, 1, k);
    for (UW i = 0; i < k; i++) static_cast<int16_t*>(pdata(z))[i] = b[i];
    return A(z);
}

// A certificate's principal (three texts from off) as namespace name of the current one.
void principal(const char16_t* name, const void* cert, int off) {
    ns_pushnamed(name);
    setdisplay("[CertificatePrincipal]");
    static const char16_t* const fields[] = {u"CommonName", u"DisplayName", u"CountryName"};
    for (int i = 0; i < 3; i++) ns_setvalue(fields[i], html_fromutf8(at<const char*>(cert, off + 8 * i)));
    nspop();
}

// One certificate as a new unnamed namespace, a child of the root.  The
// value is protected before the namespace is pushed: popping it cuts back
// what was protected after.
W certns(const void* cert) {
    ProtectedLocal keep;
    protpush(&keep);
    nspush();
    nssetcur(rootns());
    W* ns = nsnew();
    keep.pocket = ns[NS_SELF];   // the caller's count of the namespace moves to its reference
    pcount(P(keep.pocket))++;
    pcount(ns)--;
    nssetcur(ns);
    setdisplay("[Certificate]");
    ns_setvalue(u"serialNumber", shorts(cert, 48));
    ns_setvalue(u"DER", shorts(cert, 80));
    principal(u"Subject", cert, 24);
    principal(u"Issuer", cert, 0);
    nspop();
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return v;
}

// SelectCertificate's arguments: 0, the list's text, integer and byte, and
// a namespace per certificate; the library's certificate data released after.
W certargs(void* r) {
    uint8_t list[64] = {};
    int64_t count = htmllib.get_certificate_list_info && htmllib.get_certificate_list_info(r, list)
                        ? at<int64_t>(list, 16) : 0;
    ProtectedLocal certs;
    protpush(&certs, itemvector(UW(count > 0 ? count : 0), [&](UW i) -> W {
        uint8_t cert[96] = {};
        if (htmllib.get_certificate_info) htmllib.get_certificate_info(r, int64_t(i), cert);
        return certns(cert);
    }));
    W z = itemvector(5, [&](UW i) -> W {
        switch (i) {
        case 0: return A(mkint(0));
        case 1: return text8(at<const char*>(list, 8));
        case 2: return A(mkint(at<int32_t>(list, 0)));
        case 3: return A(mkint(list[4]));
        default: return si_ref(certs.pocket);
        }
    });
    protdrop(&certs);
    uint8_t none[96] = {};
    if (htmllib.get_certificate_info) htmllib.get_certificate_info(nullptr, 0, none);
    if (htmllib.get_certificate_list_info) htmllib.get_certificate_list_info(nullptr, none);
    return z;
}

}  // namespace

W html_eventargs(int32_t n, int event, W value) {
    if (void* p = wrapped(value, KW_HTMLPOPUP); p && event == EV_DOPOPUP) return popupargs(n, p);
    void* r = htmlreq_record(value);
    if (r && event == EV_SELECTCERT) return certargs(r);
    if (!r || event < EV_HTTPREQUEST || event > EV_WSERROR) return 0;
    void* d = at<void*>(r, RQ_DETAILS);
    auto dtext = [&](int off) { return text8(d ? at<const char*>(d, off) : nullptr); };
    switch (event) {
    case EV_HTTPREQUEST:
        return itemvector(9, [&](UW i) -> W {
            switch (i) {
            case 0: return text8(at<const char*>(r, RQ_TEXT));
            case 1: case 2: return A(mkint(0));
            case 3: case 4: return A(mkstr8("", 0));
            case 5: return dtext(DT_TEXT1);
            case 6: return dtext(DT_TEXT3);
            case 7: {
                const char* b = d ? at<const char*>(d, DT_BYTES) : nullptr;
                return A(b ? mkstr8(b, UW(at<int64_t>(d, DT_LENGTH))) : mkstr8("", 0));
            }
            default: return dtext(DT_TEXT2);
            }
        });
    case EV_WSUPGRADE: return itemvector(2, [&](UW i) { return dtext(i ? DT_TEXT1 : DT_TEXT4); });
    case EV_WSRECEIVE: {
        const char* enc = d ? at<const char*>(d, DT_ENCODING) : nullptr;
        bool text = enc && std::strcmp(enc, "utf8") == 0;
        return itemvector(4, [&](UW i) -> W {
            if (i == 0) return dtext(DT_TEXT4);
            if (i == 2) return A(mkint(1));
            if (i == 3) return A(mkint(text ? 1 : 2));
            const char* b = d ? at<const char*>(d, DT_BYTES) : nullptr;
            size_t len = b ? size_t(at<int64_t>(d, DT_LENGTH)) : 0;
            if (text) return utf8text(b, len);
            W* z = b64toarr(b ? b : "", UW(len));
            return A(z);
        });
    }
    default: return itemvector(1, [&](UW) { return dtext(DT_TEXT4); });
    }
}

namespace {

// The response texts of a WebSocket request that is closed or failed.
void answerok(void* r) {
    void* resp = at<void*>(r, RQ_RESPONSE);
    if (!resp) return;
    static const uint8_t ok[] = "OK";
    put<void*>(resp, RS_TEXT1, libbytes(ok, 2));
    for (int off : {int(RS_TEXT2), int(RS_TEXT3), int(RS_BODY)}) put<void*>(resp, off, libbytes(ok, 0));
    put<int32_t>(r, RQ_RESULT, 1);
}

}  // namespace

void html_callbackresult(int32_t, int event, W* result, W value) {
    W res = *result;
    if (!isref(res)) APLERR(ERR_VALUE);
    if (pkind(P(res)) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (prank(P(res)) != 1) APLERR(ERR_RANK);
    void* r = htmlreq_record(value);
    UW count = pocketcount(P(res));
    auto item = [&](UW i) { return itemsof(P(*result))[i]; };
    switch (event) {
    case EV_SELECTCERT:
        // the certificate chosen: the first argument, -1 when it is not a number
        if (r) {
            W a = count > 2 ? item(2) : 0;
            bool num = isref(a) && isnums(P(a)) && pocketcount(P(a)) == 1;
            put<int32_t>(r, RQ_RESULT, num ? pock_intat(P(a), 0, -1) : -1);
        }
        return;
    case EV_HTTPREQUEST: {
        if (count < 10) APLERR(ERR_LENGTH);
        needtext(item(2));
        int64_t handled = needint(item(3), 0, 2147483647);
        int64_t status = needint(item(4), 0, 2147483647);
        for (UW i = 5; i <= 9; i++) needtext(item(i));
        if (!r) return;
        void* resp = at<void*>(r, RQ_RESPONSE);
        put<int32_t>(r, RQ_RESULT, int32_t(handled));
        if (!resp) return;
        put<int32_t>(resp, RS_STATUS, int32_t(status));
        static constexpr int texts[][2] = {{5, RS_TEXT1}, {6, RS_TEXT2}, {8, RS_TEXT3}};
        for (const int* t : texts) {
            W it = item(UW(t[0]));
            put<void*>(resp, t[1], html_utf8dup(&it));
        }
        W body = item(9);
        UW k = pocketcount(P(body));
        uint8_t* b = static_cast<uint8_t*>(liballoc(k + 1));
        for (UW i = 0; i < k; i++) b[i] = uint8_t(gui_charat(P(item(9)), i));
        put<void*>(resp, RS_BODY, b);
        put<int32_t>(resp, RS_BODYLEN, int32_t(k));
        return;
    }
    case EV_WSUPGRADE:
    case EV_WSRECEIVE: {
        if (count != (event == EV_WSUPGRADE ? 4u : 6u)) APLERR(ERR_LENGTH);
        if (!r) return;
        put<int32_t>(r, RQ_RESULT, 1);
        if (void* resp = at<void*>(r, RQ_RESPONSE)) {
            put<void*>(resp, RS_BODY, nullptr);
            put<int32_t>(resp, RS_BODYLEN, 0);
        }
        return;
    }
    default:
        if (r) answerok(r);
        return;
    }
}

// ---- methods --------------------------------------------------------------------------------------------------
namespace {

// A number within lo and hi (an integer one when whole is set).
double needreal(W v, double lo, double hi, bool whole) {
    if (!isref(v) || !isnums(P(v))) APLERR(ERR_DOMAIN);
    if (prank(P(v)) > 1 || pocketcount(P(v)) != 1) APLERR(ERR_RANK);
    double x = pock_realat(P(v), 0, -1);
    if ((whole && x != double(int64_t(x))) || !(x >= lo && x <= hi)) APLERR(ERR_DOMAIN);
    return x;
}

// PrintToPDF: the file name, two texts checked only, then the settings
// record's fields by argument, each only when given.
int32_t printtopdf(int32_t n) {
    void* w = rendererof(n);
    if (!htmllib.PrintToPdf || !w) return 0;
    UW count = msg_count();
    if (count < 3 || count > 15) APLERR(ERR_LENGTH);
    for (UW i = 2; i < 5 && i < count; i++) needtext(msg_item(i));
    // {argument, offset, kind (0 32-bit integer, 1 float, 2 byte), highest}
    static constexpr struct {
        uint8_t arg, off, kind;
        double hi;
    } fields[] = {{4, 60, 0, 2147483647}, {5, 64, 0, 2147483647}, {6, 96, 1, 4294967295.0}, {7, 72, 1, 4294967295.0},
                  {8, 80, 1, 4294967295.0}, {9, 88, 1, 4294967295.0}, {10, 104, 0, 3}, {11, 108, 2, 1},
                  {12, 109, 2, 1}, {13, 110, 2, 1}};
    uint8_t settings[112] = {};
    settings[109] = 1;
    for (const auto& f : fields) {
        if (f.arg + 1u >= count) continue;
        double x = needreal(msg_item(f.arg + 1u), 0, f.hi, f.kind != 1);
        if (f.kind == 0) put<int32_t>(settings, f.off, int32_t(x));
        else if (f.kind == 1) put<double>(settings, f.off, x);
        else settings[f.off] = uint8_t(x);
    }
    W file = msg_item(2);
    char* name = html_textdup(&file);
    int32_t r = htmllib.PrintToPdf(w, name ? name : "", settings);
    libfree(name);
    return r;
}

}  // namespace

int32_t html_method(int32_t n, int32_t ev, int perform) {
    if (guirec_class(n) != GC_HTMLRENDERER ||
        (ev != EV_WSSEND && ev != EV_SHOWDEVTOOLS && ev != EV_WSCLOSE && ev != EV_PRINTTOPDF))
        return GUI_NOTMINE;
    if (!perform) return 1;
    if (ev == EV_PRINTTOPDF) {
        gui_methodresult(A(mkint(printtopdf(n))));
        return 1;
    }
    W frame = qdq_curframe();
    W msg = isref(frame) ? P(frame)[QE_MSG] : 0;
    ProtectedLocal m;
    protpush(&m, isref(msg) ? si_ref(msg) : 0);
    void* w = rendererof(n);
    if (ev == EV_WSSEND && isref(m.pocket)) {
        // with a renderer the record goes to it; the library keeps it
        if (void* rec = html_wssendrecord(&m.pocket); rec && w) htmllib.websocket_send(w, rec);
    } else if (ev == EV_SHOWDEVTOOLS && htmllib.showdevtools && w) {
        void* rec = liballoc(16);
        put<int64_t>(rec, 0, 16);
        put<int64_t>(rec, 8, msg_int(2, 0));
        htmllib.showdevtools(w, rec);
    } else if (ev == EV_WSCLOSE && htmllib.websocket_close && w && msg_count() > 2 &&
               !htmlreq_record(P(frame)[QE_VALUE])) {
        W sock = msg_item(2);
        char* t = html_textdup(&sock);
        void* rec = liballoc(40);
        put<int64_t>(rec, 0, 40);
        put<void*>(rec, 8, t);
        htmllib.websocket_close(w, rec);
        libfree(t);
    }
    protdrop(&m);
    gui_methodresult(A(mkint(0)));
    return 1;
}

void htmlrender_init() {
    reltable[PK_PLAIN].hook = plainrelease;
}
