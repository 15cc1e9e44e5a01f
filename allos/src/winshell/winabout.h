// The About box (dialog ABOUT): banner and logo, the version text with its
// Copy button, and the contact panel whose links open the web site or a mail
// that quotes the version.
#pragma once

#include <windows.h>

// The build identifier from the program's own resource where it has one.
void winabout_install();
// Show it modally, owned by owner; creation is the second line's text (null:
// the build's own).
void aboutbox(HINSTANCE instance, HWND owner, const wchar_t* creation);
// The box while it is up (tests).
extern HWND aboutwindow;
// Open a mail to address that quotes the version, with the shell's open call.
void mailversion(const char16_t* address);
