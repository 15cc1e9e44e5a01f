// The clipboard viewer thread.  It touches nothing of the interpreter: it
// only posts to the root window, which the interpreter's thread handles.
#include "winshell/winclipview.h"

#include <cwchar>

#include "winshell/winclass.h"
#include "winshell/winroot.h"

volatile bool clipsuppress = true;

namespace {

volatile LONG running;
HANDLE viewerhandle;
HWND viewer, nextviewer;
wchar_t viewerclass[128];
// The clipboard's sequence number after the program's own last write: the
// chain's news of it may come after the write has ended.
volatile DWORD ownsequence;
bool beforewrite;
// The sequence number the last news was about: another viewer joining the
// chain passes its own first news on with the clipboard unchanged.
DWORD seensequence;

bool ownchange() { return clipsuppress || (ownsequence && GetClipboardSequenceNumber() == ownsequence); }

LRESULT CALLBACK viewerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: {
        // joining the chain is no change of the clipboard
        bool was = clipsuppress;
        clipsuppress = true;
        seensequence = GetClipboardSequenceNumber();
        nextviewer = SetClipboardViewer(w);
        clipsuppress = was;
        return 0;
    }
    case WM_DRAWCLIPBOARD: {
        if (nextviewer) SendMessageW(nextviewer, m, wp, lp);
        DWORD now = GetClipboardSequenceNumber();
        bool changed = now != seensequence;
        seensequence = now;
        if (changed && !ownchange() && parentwindow) PostMessageW(parentwindow, RM_CLIPCHANGED, wp, lp);
        return 0;
    }
    case WM_CHANGECBCHAIN:
        if (HWND(wp) == nextviewer) nextviewer = HWND(lp);
        else if (nextviewer) SendMessageW(nextviewer, m, wp, lp);
        return 0;
    case CV_LEAVE:
        ChangeClipboardChain(w, nextviewer);
        nextviewer = nullptr;
        DestroyWindow(w);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

DWORD WINAPI viewerthread(void* ready) {
    viewer = CreateWindowExW(0, viewerclass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, shellinstance, nullptr);
    ReleaseSemaphore(HANDLE(ready), 1, nullptr);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    MSG msg;
    while (viewer && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (viewer && IsWindow(viewer)) DestroyWindow(viewer);
    viewer = nullptr;
    InterlockedExchange(&running, 0);
    return 0;
}

}  // namespace

void clip_ownwritebegin() {
    beforewrite = clipsuppress;
    clipsuppress = true;
}

void clip_ownwriteend() {
    ownsequence = GetClipboardSequenceNumber();
    clipsuppress = beforewrite;
}

HWND clipviewerwindow() { return viewer; }

void stopclipboardviewer() {
    if (!viewerhandle) return;
    if (viewer) PostMessageW(viewer, CV_LEAVE, 0, 0);
    // gone before the next root window starts another
    WaitForSingleObject(viewerhandle, 2000);
    CloseHandle(viewerhandle);
    viewerhandle = nullptr;
}

void startclipboardviewer() {
    if (InterlockedCompareExchange(&running, 1, 0)) return;
    // registered here, on this thread, as the exit unregisters it; a failure
    // makes the window's creation fail
    registerclass(L"QuorelClipboardViewer", 0, viewerproc, 0, nullptr, nullptr, nullptr, nullptr, false);
    std::wcscpy(viewerclass, classname(L"QuorelClipboardViewer"));
    HANDLE ready = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    HANDLE t = ready ? CreateThread(nullptr, 8192, viewerthread, ready, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)
                     : nullptr;
    if (t) {
        WaitForSingleObject(ready, INFINITE);
        viewerhandle = t;
    } else {
        // without the thread the notifications are missing
        InterlockedExchange(&running, 0);
    }
    if (ready) CloseHandle(ready);
}
