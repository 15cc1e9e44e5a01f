// The container site's method bodies and the type-library reader's progress.
#include "controls/olesite_win32.h"

#include "controls/olesite.h"
#include "guiobj/guistage.h"

bool (*ocx_translatekey)(int32_t n, const MSG* msg, WPARAM vk);
void (*sessiontextprop)(const wchar_t* text);

namespace {

// The screen's pixels per logical inch across and down.
void screendpi(int32_t* x, int32_t* y) {
    HDC dc = GetDC(nullptr);
    *x = GetDeviceCaps(dc, LOGPIXELSX);
    *y = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
}

}  // namespace

HRESULT STDMETHODCALLTYPE site_transformcoords(void*, POINTL* himetric, POINTF* container, DWORD flags) {
    if (!himetric || !container) return E_POINTER;
    int32_t dpix = 96, dpiy = 96;
    if (flags & (XFC_HIMETRICTOCONTAINER | XFC_CONTAINERTOHIMETRIC)) screendpi(&dpix, &dpiy);
    int32_t h[2] = {himetric->x, himetric->y};
    float c[2] = {container->x, container->y};
    site_transform(h, c, flags, dpix, dpiy);
    himetric->x = h[0], himetric->y = h[1];
    container->x = c[0], container->y = c[1];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE site_translateaccel(void* site, MSG* msg, DWORD) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !ocx_translatekey) return S_FALSE;
    return ocx_translatekey(static_cast<SiteInterface*>(site)->object, msg, msg->wParam) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE com_notimpl_out(void*, DWORD, DWORD, void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE site_getcontainer(void* site, IOleContainer** out) {
    // the site always holds a container interface, made with it
    static_cast<IUnknown*>(site)->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(out));
    return S_OK;
}

void tlib_progress(W* rec, const wchar_t* text, uint32_t flags) {
    const W* items = static_cast<const W*>(pdata(rec));
    W p = items[TLR_PROGRESS];
    HWND w = isref(p) ? reinterpret_cast<HWND>(intptr_t(val_intat(P(p), 0))) : nullptr;
    if (w && IsWindow(w)) {
        ShowWindow(w, SW_SHOWNA);
        SendMessageW(w, WM_PROGRESSTEXT, 0, reinterpret_cast<LPARAM>(text));
    } else if (!(flags & 1) && sessiontextprop) {
        sessiontextprop(text);
    }
}
