// The window side of the methods that reach controls and the system.
#pragma once

#include <windows.h>

#include <cstdint>

// Enable the shutdown privilege of the process's token through the three
// calls given (the system's, or a test's): whether the token holds it.
using OpenTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using LookupPrivilegeFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, PLUID);
using AdjustPrivilegeFn = BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD);
bool shutdownprivilege(OpenTokenFn open, LookupPrivilegeFn lookup, AdjustPrivilegeFn adjust);
// Install the services in the object system's table.
void winmethods_install();
