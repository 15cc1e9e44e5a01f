#include "controls/htmlrender_win32.h"

#include <cstring>

#include "controls/htmlrender.h"
#include "controls/textpropop.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "winshell/winclass.h"
#include "winshell/winctlproc.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winutil.h"

namespace {

constexpr int EV_CLOSE = 33;

wchar_t folder[MAX_PATH];   // a test's folder, empty for the program's
HMODULE library, cef;
HWND callback;

bool bind(HtmlEntries* e) {
    if (!library) library = lib_beside(L"htmlrenderer.dll", folder);
    if (!library) return false;
    void** slots = reinterpret_cast<void**>(e);
    for (int i = 0; i < HTML_NENTRIES; i++)
        slots[i] = reinterpret_cast<void*>(GetProcAddress(library, htmlentrynames[i]));
    return true;
}

void unbind() {
    if (library) FreeLibrary(library);
    library = nullptr;
}

// A class of the program's, registered again after the classes went at a clean-up.
bool ensureclass(const wchar_t* base, UINT style, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(shellinstance, classname(base), &wc) ||
           registerclass(base, style, proc, 0, nullptr, nullptr, nullptr, nullptr, false);
}

LRESULT CALLBACK callbackproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_TIMER && wp == HTML_WORKTIMER) {
        htmlcb_timer();
        return 0;
    }
    if (m >= HTMLMSG_REQUEST && m <= HTMLMSG_CERT && htmlcb_message(m, lp)) return 0;
    return DefWindowProcW(w, m, wp, lp);
}

// The callback window is message-only: no broadcast reaches it and no
// enumeration of windows finds it.
void* callbackwindow() {
    if (callback) return callback;
    if (!ensureclass(L"QuorelHTMLCallbackHandler", CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS, callbackproc))
        return nullptr;
    callback = CreateWindowExW(WS_EX_NOPARENTNOTIFY, classname(L"QuorelHTMLCallbackHandler"), L"", WS_POPUP, 0, 0, 0,
                               0, HWND_MESSAGE, nullptr, shellinstance, nullptr);
    return callback;
}

void settimer(uint32_t ms) { SetTimer(callback, HTML_WORKTIMER, ms, nullptr); }
void killtimer() { KillTimer(callback, HTML_WORKTIMER); }
void postwork(int64_t delay) { PostMessageW(callback, HTMLMSG_WORK, 0, LPARAM(delay)); }

HWND objwindow(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r ? recget<HWND>(r, WR_WINDOW) : nullptr;
}

// A child renderer's object window is its container, whose first child is
// the library's window; a top-level renderer's is the library's window.
bool inbox(HWND w) { return w && (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) && GetParent(w); }

void* rendererwindow(int32_t n) {
    HWND w = objwindow(n);
    return inbox(w) ? GetWindow(w, GW_CHILD) : w;
}

// The container is an object window like the others (bound, released,
// custom messages and input handed on) that sizes the library's window to
// its client area and closes as a form does.
LRESULT CALLBACK containerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t n;
    LRESULT res;
    switch (objwindow_first(w, m, wp, lp, &n, &res)) {
    case OBJ_GONE: return DefWindowProcW(w, m, wp, lp);
    case OBJ_DONE: return res;
    }
    if (LRESULT r = commonprivate(n, w, m, wp, lp); r != -1) return r;
    switch (m) {
    case PM_SETGEOMETRY: return ctl_setgeometry(n, w, lp);
    case WM_SIZE:
        if (HWND r = GetWindow(w, GW_CHILD); r && htmllib.resize_window) {
            RECT c;
            GetClientRect(w, &c);
            htmllib.resize_window(r, c.left, c.top, c.right - c.left, c.bottom - c.top);
        }
        return 0;
    case WM_CLOSE:
        if (n && !gui_postevent(EV_CLOSE, n, 0, 0, 0, 0, 0, nullptr)) gui_closeobject(n);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

HWND makecontainer(int32_t n, HWND parent, const RECT& box) {
    if (!ensureclass(L"QuorelHTMLRendererContainer", 0, containerproc)) return nullptr;
    uint32_t ex = 0;
    uint32_t style = (win_givenstyle(n, &ex, nullptr) | WS_CHILD | WS_CLIPCHILDREN) & ~uint32_t(WS_POPUP);
    return win_makewindow(n, ex, classname(L"QuorelHTMLRendererContainer"), L"", style, box, parent, nullptr);
}

// Open object n's page: a container first for a child renderer, the
// library's window for it, its place, caption and visibility.
bool openpage(int32_t n, bool child) {
    if (!htmllib.connect_to_page || !htmllib.http_alloc) return false;
    HWND parent = win_containerwindow(child ? guiparent(n) : 1);
    RECT ref{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (child) GetClientRect(parent, &ref);
    RECT box = win_initrect(n, ref, parent, L"");
    HWND container = nullptr;
    if (child) {
        container = makecontainer(n, parent, box);
        if (!container) return false;
        GetClientRect(container, &box);
    }
    uint8_t* pair = static_cast<uint8_t*>(htmllib.http_alloc(16));
    if (!pair) {
        if (container) DestroyWindow(container);
        return false;
    }
    // from here the page record is the library's
    void* page = html_pagerecord(n, callback);
    std::memset(pair, 0, 16);
    std::memcpy(pair, &container, sizeof container);
    uint32_t flags = html_pairflags(n, child);
    std::memcpy(pair + 8, &flags, 4);
    char* url = nullptr;
    std::memcpy(&url, static_cast<uint8_t*>(page) + 56, sizeof url);
    HWND w = static_cast<HWND>(htmllib.connect_to_page(url, nullptr, nullptr, pair, page));
    htmllib.http_free(pair);
    htmllib_schedule(0);
    if (!w) {
        if (container) DestroyWindow(container);
        return false;
    }
    if (!child) recset<HWND>(guirec(n), WR_WINDOW, w);
    const int32_t rect[4] = {box.left, box.top, box.right - box.left, box.bottom - box.top};
    if (htmllib.set_window_info) htmllib.set_window_info(w, html_windowinfo(n, rect));
    if ((recflags(guirec(n)) & GF_VISIBLE) && htmllib.show_window) htmllib.show_window(w);
    return true;
}

// The caption is the library's window's, as UTF-8 of at most 255 bytes:
// a longer one is refused.
bool captionset(int32_t n, W*) {
    void* r = rendererwindow(n);
    if (!r || !htmllib.set_window_info) return true;
    uint8_t* rec = static_cast<uint8_t*>(html_windowinfo(n, nullptr));
    uint32_t flags;
    std::memcpy(&flags, rec, 4);
    if (!(flags & 2)) {
        htmllib.http_free(rec);
        return false;
    }
    htmllib.set_window_info(r, rec);
    return true;
}

bool captionget(int32_t n, W* out) {
    void* r = rendererwindow(n);
    if (!r || !htmllib.get_window_info) return true;
    uint8_t* rec = static_cast<uint8_t*>(html_inforequest(HTMLINFO_CAPTION));
    htmllib.get_window_info(r, rec);
    rec[32 + 255] = 0;
    *out = html_fromutf8(reinterpret_cast<const char*>(rec + 32));
    htmllib.http_free(rec);
    return true;
}

void readplace(int32_t n) {
    HWND w = objwindow(n);
    void* r = rendererwindow(n);
    if (!w || inbox(w) || !r || !htmllib.get_window_info) return;
    uint8_t* rec = static_cast<uint8_t*>(html_inforequest(HTMLINFO_RECT));
    htmllib.get_window_info(r, rec);
    int32_t at[4];
    std::memcpy(at, rec + 4, sizeof at);
    htmllib.http_free(rec);
    PixRect k{at[0], at[1], at[0] + at[2], at[1] + at[3]};
    PixRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    PosnSize ps;
    std::memcpy(&ps, guirec(n) + WR_POSN, sizeof ps);
    rect_topos(&ps, k, gui_coordsystem(n), screen, gui_ranges(guiparent(n)));
    std::memcpy(guirec(n) + WR_POSN, &ps, sizeof ps);
}

bool cefload(int32_t (**version)(int32_t), const char* (**hash)(int32_t)) {
    if (!cef) cef = lib_beside(L"libcef.dll", folder);
    if (!cef) return false;
    *version = reinterpret_cast<int32_t (*)(int32_t)>(reinterpret_cast<void*>(GetProcAddress(cef, "cef_version_info")));
    *hash = reinterpret_cast<const char* (*)(int32_t)>(reinterpret_cast<void*>(GetProcAddress(cef, "cef_api_hash")));
    return *version && *hash;
}

}  // namespace

void htmlwin_setfolder(const wchar_t* f) {
    size_t k = f ? wcslen(f) : 0;
    if (k >= MAX_PATH) k = 0;
    std::memcpy(folder, f, k * sizeof(wchar_t));
    folder[k] = 0;
    if (cef) FreeLibrary(cef);
    cef = nullptr;
}

HWND htmlwin_callback() { return callback; }

void htmlwin_end() {
    htmllib_terminate(1);
    if (callback) DestroyWindow(callback);
    callback = nullptr;
}

bool htmlwin_follow(int32_t n, int prop) {
    if (guirec_class(n) != GC_HTMLRENDERER) return false;
    HWND w = objwindow(n);
    if (!w) return true;
    void* r = rendererwindow(n);
    // a child's place and visibility are its container's
    if (inbox(w) || !r) return false;
    if (prop == GP_POSN || prop == GP_SIZE) {
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT b = win_initrect(n, screen, win_containerwindow(1), L"");
        if (htmllib.resize_window) htmllib.resize_window(r, b.left, b.top, b.right - b.left, b.bottom - b.top);
        return true;
    }
    if (prop == GP_VISIBLE) {
        auto show = recflags(guirec(n)) & GF_VISIBLE ? htmllib.show_window : htmllib.hide_window;
        if (show) show(r);
        return true;
    }
    return false;
}

bool htmlwin_destroy(int32_t n) {
    if (guirec_class(n) != GC_HTMLRENDERER) return false;
    HWND w = objwindow(n);
    if (!w) return true;
    bool boxed = inbox(w);
    HWND r = boxed ? GetWindow(w, GW_CHILD) : w;
    if (r && htmllib.destroy_window) htmllib.destroy_window(r);
    if (boxed) DestroyWindow(w);
    if (uint8_t* rec = guirec_try(n)) recset<HWND>(rec, WR_WINDOW, nullptr);
    return true;
}

void htmlrender_install() {
    htmlwin = HtmlWindowSide{bind, unbind, callbackwindow, settimer, killtimer, postwork, openpage, rendererwindow,
                             cefload, readplace};
    guisvc.create[GC_HTMLRENDERER] = html_create;
    TextOpFn* ops = textoptable[textoprow(GC_HTMLRENDERER)];
    ops[TO_GETTEXT] = captionget;
    ops[TO_SETTEXT] = captionset;
}
