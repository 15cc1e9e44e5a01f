// The help system's Windows side.
#include "winshell/winhelp.h"

#include <windows.h>
#include <oleauto.h>
#include <shellapi.h>

#include <iterator>

#include "appshell/help.h"
#include "winshell/winutil.h"

namespace {

// The viewer's commands and records, as its published interface has them.
constexpr UINT HHC_DISPLAY_TOPIC = 0, HHC_DISPLAY_TEXT_POPUP = 0x0E, HHC_GET_LAST_ERROR = 0x14;
struct HhPopup {
    int size;
    HINSTANCE instance;
    UINT stringid;
    LPCWSTR text;
    POINT at;
    COLORREF fore, back;
    RECT margins;
    LPCWSTR font;
};
struct HhLastError {
    int size;
    HRESULT hr;
    BSTR description;
};
using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
HtmlHelpFn htmlhelpw;

intptr_t viewer(void* owner, const char16_t* file, uint32_t command, uintptr_t data) {
    LPCWSTR f = reinterpret_cast<LPCWSTR>(file);
    if (command == HELP_SHOWPAGE) return intptr_t(htmlhelpw(HWND(owner), f, HHC_DISPLAY_TOPIC, data));
    if (command != HELP_POPUP) return intptr_t(htmlhelpw(HWND(owner), f, command, data));
    HhPopup p{};
    p.size = sizeof p;
    p.stringid = UINT(data);
    GetCursorPos(&p.at);
    p.at.y += GetSystemMetrics(SM_CYCURSOR);
    p.fore = GetSysColor(COLOR_INFOTEXT);
    p.back = GetSysColor(COLOR_INFOBK);
    p.margins = {5, 5, 5, 5};
    return intptr_t(htmlhelpw(HWND(owner), f, HHC_DISPLAY_TEXT_POPUP, DWORD_PTR(&p)));
}

// The description of the viewer's last failure, or null.
const char16_t* lasterror(void* owner) {
    static wchar_t text[1024];
    if (!htmlhelpw) return nullptr;
    HhLastError e{};
    e.size = sizeof e;
    if (!htmlhelpw(HWND(owner), nullptr, HHC_GET_LAST_ERROR, DWORD_PTR(&e)) || !e.description)
        return nullptr;
    lstrcpynW(text, e.description, int(std::size(text)));
    SysFreeString(e.description);
    return reinterpret_cast<const char16_t*>(text);
}

// Bound once; a missing library leaves the stub, which shows nothing.
void bindviewer() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    if (HMODULE lib = lib_system(L"hhctrl.ocx"))
        if (FARPROC fn = GetProcAddress(lib, "HtmlHelpW")) {
            htmlhelpw = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void (*)()>(fn));
            htmlhelpentry = viewer;
        }
}

intptr_t shellopen(void* owner, const char16_t* verb, const char16_t* file, const char16_t* params,
                   const char16_t* folder, int show) {
    auto w = [](const char16_t* s) { return reinterpret_cast<LPCWSTR>(s); };
    return intptr_t(ShellExecuteW(HWND(owner), w(verb), w(file), w(params), w(folder), show));
}

}  // namespace

void winhelp_install() {
    shellopenentry = shellopen;
    loadhtmlhelp = bindviewer;
    helplasterror = lasterror;
}
