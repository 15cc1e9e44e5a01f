// The editor's status, colour and gutter services on the trace and edit forms.
#include "editor/editstatus_win32.h"

#include <commctrl.h>

#include <cstring>

#include "appshell/devforms.h"
#include "appshell/schemes.h"
#include "controls/prompts_win32.h"
#include "editor/editcmd.h"
#include "editor/editgeom.h"
#include "editor/editsearch.h"
#include "editor/editstatus.h"
#include "editor/edittree_win32.h"
#include "editor/editwin_win32.h"
#include "editor/gutter.h"
#include "format/utf.h"
#include "guiobj/guistatus.h"
#include "winshell/windevform.h"

namespace {

// ---- the Edit Type dialog, the tree pane, the time stamp -----------------------------------------

int32_t typedialog(char16_t* name, int32_t capacity, uint32_t type) {
    const int32_t id = edittype_buttonid(type);
    ObjectKindPrompt p{reinterpret_cast<wchar_t*>(name), capacity + 1, id ? id - ETD_BASE : -1};
    INT_PTR bits = prompt_objectkind(GetActiveWindow(), &p);
    if (!bits) return 0;
    int32_t i = 0;
    while (!(bits >> i & 1)) i++;
    return ETD_BASE + i;
}

void showtree(W* ref) {
    HWND text = editwin_text(ref);
    if (!text || GetDlgItem(formoftext(text), DFC_TREE)) return;
    treecreate(text);
    formlayout(formoftext(text));
    edittree_fill(ref, text);
}

void refreshtree(W* ref) { edittree_fill(ref, editwin_text(ref)); }

void recolour(W* ref) {
    jedit_dropcolours(ref);
    if (HWND text = editwin_text(ref)) InvalidateRect(text, nullptr, FALSE);
}

// Seconds since 1970 (UTC) in local time.
bool localtime(int64_t secs, SYSTEMTIME* out) {
    constexpr int64_t EPOCH = 116444736000000000;   // 1601 to 1970 in 100 ns
    const int64_t ticks = secs * 10000000 + EPOCH;
    FILETIME utc{DWORD(ticks), DWORD(ticks >> 32)}, local;
    return FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, out);
}

int32_t timestamp(int64_t secs, int32_t flags, char32_t* out, int32_t cap) {
    SYSTEMTIME st;
    wchar_t buf[128];
    if (cap <= 0 || secs < 0 || !localtime(secs, &st)) return 0;
    int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags & 1 ? DATE_LONGDATE : DATE_SHORTDATE, &st, nullptr, buf, 128);
    n = n > 0 ? n - 1 : 0;
    if (flags & 4 && n < 126) {
        buf[n++] = L' ';
        int t = GetTimeFormatW(LOCALE_USER_DEFAULT, flags & 8 ? 0 : TIME_NOSECONDS, &st, nullptr, buf + n, 128 - n);
        n = t > 0 ? n + t - 1 : n - 1;
    }
    int32_t k = 0;
    char16_t high = 0;
    for (int i = 0; i < n && k < cap; i++)
        if (char32_t c = utf16_typed(&high, buf[i])) out[k++] = c;
    return k;
}

void statusfields(int32_t style, const char32_t* text, int32_t n) {
    char32_t buf[STATUS_MAX + 1];
    if (n > STATUS_MAX) n = STATUS_MAX;
    for (int32_t i = 0; i < n; i++) buf[i] = text[i];
    buf[n < 0 ? 0 : n] = 0;
    gui_walkall(style, buf);
}

// ---- the gutter --------------------------------------------------------------------------------

// A paint context begins with its device context (a PAINTSTRUCT).
HDC dcof(void* ctx) { return *static_cast<HDC*>(ctx); }

int32_t clientheight(W hwnd) {
    RECT r{};
    GetClientRect(editwin_handle(hwnd), &r);
    return r.bottom;
}

void saveorigin(void* ctx, int32_t x) {
    SaveDC(dcof(ctx));
    OffsetViewportOrgEx(dcof(ctx), x, 0, nullptr);
}

// A line of alternate pixels in the text colour.
void separator(void* ctx, int32_t x, int32_t height) {
    HDC dc = dcof(ctx);
    LOGBRUSH b{BS_SOLID, GetTextColor(dc), 0};
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, height);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TTTOOLINFOW toolof(W tooltip, W hwnd, int32_t id, HWND* tip) {
    TTTOOLINFOW t{};
    t.cbSize = sizeof t;
    t.hwnd = editwin_handle(hwnd);
    t.uId = UINT_PTR(id);
    *tip = editwin_handle(tooltip);
    return t;
}

void removetool(W tooltip, W hwnd, int32_t id) {
    HWND tip;
    TTTOOLINFOW t = toolof(tooltip, hwnd, id, &tip);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&t));
}

void addtool(W tooltip, W hwnd, int32_t id, const GutterRect* r) {
    HWND tip;
    TTTOOLINFOW t = toolof(tooltip, hwnd, id, &tip);
    t.uFlags = TTF_SUBCLASS;
    t.rect = {r->left, r->top, r->right, r->bottom};
    t.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&t));
}

}  // namespace

void editcolours_load() {
    if (!editorcoloursloaded) return;
    std::memcpy(editcolours[0], editorcolours.bg, sizeof editcolours[0]);
    std::memcpy(editcolours[1], editorcolours.fg, sizeof editcolours[1]);
}

void editwin_recolourall() {
    editcolours_load();
    devwindows_each([](HWND t) {
        RedrawWindow(formoftext(t), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    });
}

void editstatuswin_install() {
    editstatussvc.typedialog = typedialog;
    editstatussvc.showtree = showtree;
    editstatussvc.recolour = recolour;
    editstatussvc.refreshtree = refreshtree;
    editcmdhooks.treerefresh = refreshtree;
    editstatussvc.timestamp = timestamp;
    jwmscreensvc.statusfields = statusfields;
    editcolours_load();
    guttersvc.cellwidth = [](W) { return int32_t(devcell().cx); };
    guttersvc.clientheight = clientheight;
    guttersvc.invalidaterect = [](W hwnd, const GutterRect* r) {
        RECT rc{r->left, r->top, r->right, r->bottom};
        InvalidateRect(editwin_handle(hwnd), &rc, FALSE);
    };
    guttersvc.saveorigin = saveorigin;
    guttersvc.restore = [](void* ctx) { RestoreDC(dcof(ctx), -1); };
    guttersvc.separator = separator;
    guttersvc.textcolour = [](void* ctx, const uint8_t* rgb) { SetTextColor(dcof(ctx), RGB(rgb[0], rgb[1], rgb[2])); };
    guttersvc.removetool = removetool;
    guttersvc.addtool = addtool;
}
