/* A stand-in for htmlrenderer.dll, built for the tests: it reports the
   version a test sets, counts the calls it gets, makes a plain window for
   each page, and posts requests of the library's layouts to the callback
   window from a thread of its own, as the real library does. */
#include <windows.h>
#include <stdint.h>
#include <string.h>

#define EXPORT __declspec(dllexport)

static int32_t version[3] = {17, 1, 31806};
static HWND callback;
/* calls counted: 0 start_sub_process, 1 start_process, 2 do_work, 3 callback_notify,
   4 connect_to_page, 5 destroy_window, 6 show_window, 7 set_window_info, 8 websocket_send,
   9 resize_window, 10 hide_window, 11 get_window_info asked for the place */
static volatile LONG counts[16];
static char caption[256];     /* the last caption given by set_window_info */
static int32_t place[4];      /* the last place given by resize_window */

EXPORT void stub_setversion(int32_t major, int32_t minor, int32_t build) {
    version[0] = major;
    version[1] = minor;
    version[2] = build;
}
EXPORT LONG stub_count(int what) { return what >= 0 && what < 16 ? counts[what] : -1; }
EXPORT HWND stub_callback(void) { return callback; }
EXPORT const char* stub_caption(void) { return caption; }
EXPORT const int32_t* stub_place(void) { return place; }

EXPORT void* http_alloc(size_t n) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, n ? n : 1); }
EXPORT void http_free(void* p) {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
EXPORT int32_t get_version(int32_t* a, int32_t* b, int32_t* c) {
    *a = version[0];
    *b = version[1];
    *c = version[2];
    return 1;
}
EXPORT void start_sub_process(void* a, void* b) {
    (void)a, (void)b;
    InterlockedIncrement(&counts[0]);
}
EXPORT void start_process(int32_t argc, const wchar_t** argv, void* cb, void* slot) {
    (void)argc, (void)argv, (void)slot;
    callback = (HWND)cb;
    InterlockedIncrement(&counts[1]);
}
EXPORT void do_work(void) { InterlockedIncrement(&counts[2]); }
EXPORT void callback_notify(void* r, int64_t a, int64_t b, int64_t c) {
    (void)a, (void)b, (void)c;
    InterlockedIncrement(&counts[3]);
    http_free(r);
}
EXPORT void* connect_to_page(const char* url, void* a, void* b, void* pair, void* page) {
    (void)url, (void)a, (void)b, (void)page;
    HWND parent = *(HWND*)pair;
    InterlockedIncrement(&counts[4]);
    return CreateWindowExW(0, L"STATIC", L"page", parent ? WS_CHILD : WS_POPUP, 0, 0, 100, 100, parent, NULL,
                           GetModuleHandleW(NULL), NULL);
}
EXPORT void destroy_window(void* w) {
    InterlockedIncrement(&counts[5]);
    DestroyWindow((HWND)w);
}
EXPORT void show_window(void* w) {
    InterlockedIncrement(&counts[6]);
    ShowWindow((HWND)w, SW_SHOWNA);
}
EXPORT void hide_window(void* w) {
    InterlockedIncrement(&counts[10]);
    ShowWindow((HWND)w, SW_HIDE);
}
EXPORT void resize_window(void* w, int32_t x, int32_t y, int32_t cx, int32_t cy) {
    InterlockedIncrement(&counts[9]);
    place[0] = x, place[1] = y, place[2] = cx, place[3] = cy;
    MoveWindow((HWND)w, x, y, cx, cy, TRUE);
}
EXPORT void set_window_info(void* w, void* rec) {
    (void)w;
    InterlockedIncrement(&counts[7]);
    uint32_t flags;
    memcpy(&flags, rec, 4);
    if (flags & 2) memcpy(caption, (char*)rec + 32, 256);
    void (*release)(void*);
    memcpy(&release, (char*)rec + 288, sizeof release);
    if (release) release(rec);
}
EXPORT void get_window_info(void* w, void* rec) {
    uint32_t flags;
    memcpy(&flags, rec, 4);
    if (flags & 2) memcpy((char*)rec + 32, caption, 256);
    if (flags & 1) {
        /* where the page's window is: x, y, width, height */
        RECT r;
        GetWindowRect((HWND)w, &r);
        int32_t at[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        memcpy((char*)rec + 4, at, sizeof at);
        InterlockedIncrement(&counts[11]);
    }
    void (*release)(void*);
    memcpy(&release, (char*)rec + 288, sizeof release);
    if (release) release(rec);
}
EXPORT void window_seturl(void* w, const char* t) { (void)w, (void)t; }
EXPORT void window_sethtml(void* w, const char* t) { (void)w, (void)t; }
EXPORT void http_terminate(int64_t t, int64_t a, int64_t b, int64_t c) { (void)t, (void)a, (void)b, (void)c; }
EXPORT int32_t PrintToPdf(void* w, const char* f, void* s) { return (void)w, (void)f, (void)s, 0; }
EXPORT void websocket_send(void* w, void* rec) {
    (void)w;
    InterlockedIncrement(&counts[8]);
    http_free(*(void**)((char*)rec + 8));
    http_free(*(void**)((char*)rec + 16));
    http_free(rec);
}
EXPORT void websocket_close(void* w, void* rec) { (void)w, http_free(rec); }
EXPORT void showdevtools(void* w, void* rec) { (void)w, http_free(rec); }
EXPORT void set_intercept_maps(void* w, void* map) { (void)w, (void)map; }
EXPORT void set_idx(void* w, int32_t n) { (void)w, (void)n; }

/* A request: the record with its details and response, posted from a new thread. */
struct Post {
    UINT msg;
    void* record;
};
static DWORD WINAPI poster(void* arg) {
    struct Post* p = arg;
    PostMessageW(callback, p->msg, 0, (LPARAM)p->record);
    http_free(p);
    return 0;
}
static char* dup(const char* s) {
    size_t n = strlen(s);
    char* t = http_alloc(n + 1);
    memcpy(t, s, n + 1);
    return t;
}
EXPORT void stub_post(UINT msg, int32_t event, int32_t object, const char* text, const char* t1) {
    char* rec = http_alloc(96);
    char* details = http_alloc(80);
    char* response = http_alloc(40);
    char* s = dup(text);
    char* u = dup(t1);
    memcpy(rec, &event, 4);
    memcpy(rec + 8, &s, 8);
    memcpy(rec + 24, &details, 8);
    memcpy(rec + 32, &response, 8);
    memcpy(rec + 64, &object, 4);
    memcpy(details, &u, 8);
    struct Post* p = http_alloc(sizeof *p);
    p->msg = msg;
    p->record = rec;
    HANDLE h = CreateThread(NULL, 0, poster, p, 0, NULL);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}
