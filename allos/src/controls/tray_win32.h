// SysTrayItem objects: an icon in the task bar's notification area, each
// with a hidden top-level window of the class QuorelSysTray to which the
// shell reports mouse actions and balloon notifications (message 2229).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>

constexpr UINT WM_TRAYNOTIFY = 2229, WM_TRAYTIP = 2230;
// The units of a tray icon's tip, a balloon's title and its text.
constexpr int TRAY_TIPMAX = 63, TRAY_TITLEMAX = 63, TRAY_INFOMAX = 255;

// The shell's tray call; a test may put its own in its place.
extern BOOL (*tray_shellnotify)(DWORD op, NOTIFYICONDATAW* d);

// The icon of tray item id of window w becomes icon: 1.
int traysetimage(HWND w, UINT id, HICON icon);
// The tip of tray item id of window w: text (0-ended) cut to 63 units.
void traysettip(HWND w, UINT id, const wchar_t* text);
// The hidden window of SysTrayItem n, null when it has none.
HWND tray_window(int32_t n);
// SysTrayItem n's Tip given to its icon; false for another object.
bool tray_tipchanged(int32_t n);
// SysTrayItem n's Icon shown: false for another object.
bool tray_iconchanged(int32_t n);
// Take away SysTrayItem n's icon and window: false for another object.
bool tray_destroy(int32_t n);
// Install the creation routine and the balloon service.
void tray_install();
