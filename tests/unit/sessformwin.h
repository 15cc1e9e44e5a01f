// The session form and its session window made in the test's own process,
// hidden, with the program's classes and procedures: the form, or null
// when a class could not be registered or the form not made.
#pragma once

#include <windows.h>

#include "winshell/winclass.h"
#include "winshell/winsession.h"

inline HWND sessionform_make(int width, int height) {
    constexpr int EXTRA = 8;
    if (!registerclass(L"QuorelSessionForm", CS_DBLCLKS, sessionformproc, EXTRA, nullptr, nullptr, nullptr, nullptr,
                       true) ||
        !registerclass(L"QuorelSession", CS_DBLCLKS, sessionproc, EXTRA, nullptr, nullptr, nullptr, nullptr, true))
        return nullptr;
    return CreateWindowExW(0, classname(L"QuorelSessionForm"), L"Quorel Vessa-64", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           0, 0, width, height, nullptr, nullptr, shellinstance, nullptr);
}
