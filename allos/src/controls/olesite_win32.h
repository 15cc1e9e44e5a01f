// The bodies of the OLE container site's methods that this part supplies
// (TransformCoords, TranslateAccelerator, GetContainer and the methods that
// answer E_NOTIMPL with a null out-parameter), and the type-library
// reader's progress text.  The site's interface objects are laid out by the
// COM host: each begins with its method table, then the number of the
// hosted GUI object (SiteInterface).
#pragma once

#include <windows.h>

#include <ole2.h>
#include <ocidl.h>

#include <cstdint>

#include "memory/pocket.h"

struct SiteInterface {
    const void* methods;
    int32_t object;   // the hosted ActiveXControl or OLEClient object
};

// The COM host's key translation for hosted object n: whether an
// accelerator of its container window or of the session used the key.
// Until the host fills it no key is used.
extern bool (*ocx_translatekey)(int32_t n, const MSG* msg, WPARAM vk);
// The session's status text; until the session fills it, nothing is shown.
extern void (*sessiontextprop)(const wchar_t* text);

// Progress messages of the type-library reader: the progress window's
// text line is set from lparam.
constexpr UINT WM_PROGRESSTEXT = WM_USER + 401;

HRESULT STDMETHODCALLTYPE site_transformcoords(void* site, POINTL* himetric, POINTF* container, DWORD flags);
HRESULT STDMETHODCALLTYPE site_translateaccel(void* site, MSG* msg, DWORD modifiers);
HRESULT STDMETHODCALLTYPE com_notimpl_out(void* self, DWORD, DWORD, void** out);
HRESULT STDMETHODCALLTYPE site_getcontainer(void* site, IOleContainer** out);
// Show text for the library record rec being read: in its progress window
// while it has one, else (unless flags bit 0 asks for a quiet load) as the
// session's status text.
void tlib_progress(W* rec, const wchar_t* text, uint32_t flags);
