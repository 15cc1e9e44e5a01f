// The window side of the HTML renderer: htmlrenderer.dll and libcef.dll
// loaded by full path from the program's folder, the message-only callback
// window, the container window of a child renderer, and the renderer
// windows of HTMLRenderer objects.
#pragma once

#include <windows.h>

#include <cstdint>

// The folder the two libraries are loaded from: the program's own, unless
// a test names another (null for the program's again).
void htmlwin_setfolder(const wchar_t* folder);
// The callback window (null before the browser process started).
HWND htmlwin_callback();
// The shutdown: the library's processes ended, the callback window gone.
void htmlwin_end();
// A property just stored for object n shown by its renderer (Caption, and
// Posn, Size and Visible of a top-level one): whether it was.
bool htmlwin_follow(int32_t n, int prop);
// Object n's window released when n is an HTMLRenderer: whether it was one.
bool htmlwin_destroy(int32_t n);
// Fill the window side's table and the creation routine of HTMLRenderer.
void htmlrender_install();
