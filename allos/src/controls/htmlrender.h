// The program's side of the HTML renderer library (htmlrenderer.dll) and the
// HTMLRenderer object, as far as it needs no window: the library's entry
// points once bound, its version check, the sub-process entry, the work pump,
// the requests the library posts (wrapped as APL values that answer the
// request when the last reference goes), the events they become and the
// callbacks' answers, the texts and records handed to the library, and the
// object's properties and methods.  The window side binds the library,
// owns the callback and container windows and fills htmlwin.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// The library's entry points, each null when the library lacks it.  Windows
// has one calling convention on x64, so plain pointers fit.
struct HtmlEntries {
    void (*destroy_window)(void* w);
    void (*show_window)(void* w);
    void (*hide_window)(void* w);
    void (*resize_window)(void* w, int32_t x, int32_t y, int32_t cx, int32_t cy);
    void (*window_seturl)(void* w, const char* url);
    void (*window_sethtml)(void* w, const char* html);
    void (*start_sub_process)(void* a, void* b);
    void (*start_process)(int32_t argc, const char16_t** argv, void* cbwindow, void* slot);
    void (*http_terminate)(int64_t type, int64_t a, int64_t b, int64_t c);
    void* (*connect_to_page)(const char* url, void* a, void* b, void* pair, void* page);
    int32_t (*PrintToPdf)(void* w, const char* file, void* settings);
    void* (*http_alloc)(size_t n);
    void (*http_free)(void* p);
    int32_t (*get_version)(int32_t* major, int32_t* minor, int32_t* build);
    void (*websocket_send)(void* w, void* record);
    void (*websocket_close)(void* w, void* record);
    void (*showdevtools)(void* w, void* record);
    void (*do_work)();
    void (*callback_notify)(void* request, int64_t a, int64_t b, int64_t c);
    void (*set_intercept_maps)(void* w, void* map);
    void (*set_idx)(void* w, int32_t n);
    void (*get_window_info)(void* w, void* record);
    void (*set_window_info)(void* w, void* record);
    void (*get_certificate_info)(void* request, int64_t index, void* out);
    int32_t (*get_certificate_list_info)(void* request, void* out);
};
// The names the entry points are bound by, in the order of HtmlEntries.
constexpr int HTML_NENTRIES = int(sizeof(HtmlEntries) / sizeof(void*));
extern const char* const htmlentrynames[HTML_NENTRIES];
extern HtmlEntries htmllib;

// What the window side provides (all null where there are no windows).
struct HtmlWindowSide {
    // Load the library from the program's folder and bind htmllib: false
    // when it is not there.  Unbind frees it and clears htmllib.
    bool (*bind)(HtmlEntries* e);
    void (*unbind)();
    // The callback window (made on the first call): null when it cannot be made.
    void* (*callbackwindow)();
    // The work timer of the callback window: armed for ms, or killed.
    void (*settimer)(uint32_t ms);
    void (*killtimer)();
    // Post message 1132 with delay to the callback window.
    void (*postwork)(int64_t delay);
    // Open object n's page (in a container of its parent's window when
    // child is set): false when no renderer window came.
    bool (*open)(int32_t n, bool child);
    // The renderer window of object n (null when it has none).
    void* (*rendererwindow)(int32_t n);
    // Load libcef.dll from the program's folder: its cef_version_info and
    // cef_api_hash, false when the library or one of them is missing.
    bool (*cefload)(int32_t (**version)(int32_t), const char* (**hash)(int32_t));
    // A top-level renderer's place as the library has it, into object n's
    // Posn and Size (a child renderer's are its container's, kept as any window's).
    void (*readplace)(int32_t n);
};
extern HtmlWindowSide htmlwin;

// Message numbers the library and the pump post to the callback window.
constexpr uint32_t HTMLMSG_REQUEST = 1126, HTMLMSG_CLOSED = 1129, HTMLMSG_WORK = 1132, HTMLMSG_POPUP = 1133,
                   HTMLMSG_CERT = 1134;
constexpr uint32_t HTML_WORKTIMER = 101;        // the work timer's identifier
constexpr uint32_t HTML_WORKMS = 33;            // the longest wait between two runs of do_work
constexpr int64_t HTML_USUALDELAY = 2147483647;  // a 1132 that asks for the usual interval

// The oldest library accepted: 17.1 build 31806, and no later major or minor.
constexpr int32_t HTML_MAJOR = 17, HTML_MINOR = 1, HTML_BUILD = 31806;
// Whether a library reporting major.minor.build is accepted; when it is not,
// the text the Status window is told goes into msg (cap bytes).
bool htmlversion_accepted(int32_t major, int32_t minor, int32_t build, char* msg, size_t cap);

// Load, bind and check the library once per process: whether it is there
// and accepted.  A refused library is freed and stays refused.
bool htmllib_load();
// The version check of the bound library: get_version there, succeeding and
// accepted; otherwise the Status window is told why.
bool htmllib_versionok();
// Start the browser process once per process (later calls give the first
// result): the library loaded and the callback window made.
bool htmllib_start();
// Forget the library and every per-process flag, as at the end of the process.
void htmllib_forget();
// The shutdown step of type: type 1 ends the library's processes.
void htmllib_terminate(int type);

// The entry of a sub-process the library starts (its command line holds
// "--type="): only the library's sub-process code runs; a fatal error there
// ends the process with code 10.  The process's exit code.
int htmllib_subprocess();
// Whether a command line starts such a sub-process.
bool htmllib_issubprocess(int count, const char16_t* const* items);

// The work pump: do_work run now (never re-entered: a request while it runs
// comes back as a posted 1132 with delay 0), and a 1132 with its delay.
void htmllib_dowork();
void htmllib_schedule(int64_t delay);
// The callback window's messages from the library and the pump, and its work
// timer: whether it dealt with the message (1129 is answered with 0 and not
// passed on).
bool htmlcb_message(uint32_t msg, intptr_t lp);
void htmlcb_timer();

// A request record posted by the library as an APL value of its own kind: a
// plain pocket holding the record's address, which answers the request
// (callback_notify) when its last reference goes; 0 when too many are open
// (the request is then answered at once).  The address back (null when v
// is no open request).
W htmlreq_wrap(void* request);
void* htmlreq_record(W v);
// The number of requests and popup records not closed yet.
int htmlreq_open();
// Object n has gone: its open requests are answered and its popup records
// given back now.
void html_objectgone(int32_t n);

// Text as NUL-terminated bytes in memory from http_alloc, one byte per
// character: DOMAIN ERROR for a character above U+00FF (the library reads
// bytes); null for an empty text.  The UTF-8 form the same way.
char* html_textdup(W* text);
char* html_utf8dup(W* text);
// A NUL-terminated UTF-8 text as a new character vector.
W html_fromutf8(const char* s);

// The WebSocketSend record of a message's arguments (socket, payload, flag,
// kind, in msg from item 2), or null without the library; its texts and the
// record are the library's (http_alloc).
void* html_wssendrecord(W* msg);

// The object's properties: staged at creation or set (true when prop is
// one of the renderer's), read back (0 when prop is not one of them), and
// set on the live renderer after the value was stored.
bool html_stageprop(int prop, W* val);
W html_getprop(int32_t n, int prop);
bool html_setprop(int32_t n, int prop);
// CEFVersion: a ten-item vector from libcef.dll; NONCE ERROR without it.
W html_cefversion();

// The creation routine of HTMLRenderer n: DOMAIN ERROR (11) for AsChild on
// the Root, LIMIT ERROR (10) when the library cannot be had or the window
// side cannot open the page.
struct GuiCreateResult;
void html_create(GuiCreateResult* r, int32_t n, int flag);

// Whether an HTMLRenderer lives.
bool html_anyrenderer();
// What connect_to_page is given for object n: the flags of the
// window-information pair (child for a renderer in a container), and the
// page record (object, callback window, HTML, URL, intercept map) in library
// memory, which the library keeps.
uint32_t html_pairflags(int32_t n, bool child);
void* html_pagerecord(int32_t n, void* cbwindow);
// A window-information record: the rectangle (x y width height, pixels)
// when given, and object n's caption when it fits 255 UTF-8 bytes; its
// release routine frees it.  A record that asks for what flags name
// (HTMLINFO_RECT, HTMLINFO_CAPTION): its release routine only clears
// itself, and the asker frees it after reading it.
constexpr uint32_t HTMLINFO_RECT = 1, HTMLINFO_CAPTION = 2;
void* html_windowinfo(int32_t n, const int32_t* rect);
void* html_inforequest(uint32_t flags);

// The message of a library event of object n whose value holds its request
// (0 for another event), and a callback's result R for it: the answer is
// written into the request; the errors of R are signalled.
W html_eventargs(int32_t n, int event, W value);
void html_callbackresult(int32_t n, int event, W* result, W value);
// The methods of HTMLRenderer n (PrintToPDF, WebSocketSend, ShowDevTools,
// WebSocketClose): GUI_NOTMINE for another event.
int32_t html_method(int32_t n, int32_t ev, int perform);

// Install the release hook of the requests' kind.
void htmlrender_init();
