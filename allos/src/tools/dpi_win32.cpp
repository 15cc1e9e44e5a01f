// The start's DPI decision on Windows.
#include "tools/dpi_win32.h"

#include <windows.h>

#include "state/settings.h"
#include "tools/dpi.h"

namespace {

// SetProcessDPIAware where user32 has it (looked up: older systems lack it).
bool makeaware() {
    HMODULE user = LoadLibraryW(L"user32.dll");
    auto aware = user ? reinterpret_cast<BOOL(WINAPI*)()>(
                            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")))
                      : nullptr;
    return aware && aware();
}

int logpixelsx() {
    HDC dc = GetDC(nullptr);
    int n = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return n;
}

}  // namespace

DpiProbe dpiprobe{makeaware, logpixelsx};

void dpi_init() {
    bool aware = dpi_autowanted(get_setting(u"AutoDPI", SET_USUAL)) && dpiprobe.makeaware();
    dpi_decide(aware, dpiprobe.logpixelsx());
}
