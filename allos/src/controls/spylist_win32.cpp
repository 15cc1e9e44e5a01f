// The Event Viewer's list of events: columns, the object of a row, blinking.
#include "controls/spylist_win32.h"

#include <commctrl.h>

#include <iterator>

#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pocket.h"
#include "tools/spylog.h"
#include "winshell/winutil.h"

namespace {

// In the order of the log's columns, which keeps their default widths.
struct ColumnLook {
    const wchar_t* title;
    int format;
};
constexpr ColumnLook spycolumns[SPYCOLUMNS] = {
    {L"ObjectName", LVCFMT_LEFT},  {L"ObjectType", LVCFMT_LEFT}, {L"EventName", LVCFMT_LEFT},
    {L"EventNumber", LVCFMT_LEFT}, {L"Parameters", LVCFMT_LEFT}, {L"Action", LVCFMT_LEFT},
    {L"ThreadID", LVCFMT_RIGHT},   {L"NQed", LVCFMT_RIGHT},      {L"EventID", LVCFMT_RIGHT},
    {L"Timestamp", LVCFMT_RIGHT},
};
constexpr int ROUNDS = 10, ROUNDGAP = 100, MOSTFLASHED = 64;

// Whether object n's full name is the len units of text.
bool namedas(int32_t n, const wchar_t* text, UW len) {
    W v = gui_objnsname(n);
    bool same = pocketcount(P(v)) == len;
    for (UW i = 0; same && i < len; i++) same = gui_charat(P(v), i) == char32_t(text[i]);
    _relpref(&v);
    return same;
}

// Object n's window outlined in inverted colours: its edge, then 1 and 2
// pixels inside.
void outline(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return;
    RECT r;
    GetWindowRect(w, &r);
    OffsetRect(&r, -r.left, -r.top);
    HDC dc = GetDCEx(w, nullptr, DCX_WINDOW | DCX_CACHE | (GetParent(w) ? DCX_PARENTCLIP : 0));
    if (!dc) return;
    int rop = SetROP2(dc, R2_NOT);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int k = 0; k < 3; k++, InflateRect(&r, -1, -1)) Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, brush);
    SetROP2(dc, rop);
    ReleaseDC(w, dc);
}

void flash(const int32_t* objects, int count) {
    for (int round = 0; round < ROUNDS; round++) {
        for (int i = 0; i < count; i++) outline(objects[i]);
        GdiFlush();
        if (round < ROUNDS - 1) Sleep(ROUNDGAP);
    }
}

// The distinct objects of the selected rows (at most MOSTFLASHED).
struct Flashed {
    int32_t objects[MOSTFLASHED];
    int count;
};
int32_t addrow(HWND w, int row, void* data) {
    auto* f = static_cast<Flashed*>(data);
    int32_t n = spy_rowobject(w, row);
    for (int i = 0; i < f->count; i++)
        if (f->objects[i] == n) return 0;
    if (n && f->count < MOSTFLASHED) f->objects[f->count++] = n;
    return 0;
}

}  // namespace

int32_t lv_eachselected(HWND w, int32_t (*fn)(HWND w, int row, void* data), void* data) {
    for (int row = -1; IsWindow(w) && (row = int(SendMessageW(w, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
        if (int32_t r = fn(w, row, data)) return r;
    return 0;
}

void spy_columns(HWND w) {
    for (int i = 0; i < int(std::size(spycolumns)); i++) {
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = spycolumns[i].format;
        c.cx = spy_defaultwidth(i);
        c.pszText = const_cast<wchar_t*>(spycolumns[i].title);
        c.iSubItem = i;
        SendMessageW(w, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
    }
}

int32_t spy_rowobject(HWND w, int row) {
    wchar_t name[257] = {};
    LVITEMW it{};
    it.iSubItem = 0;
    it.pszText = name;
    it.cchTextMax = 257;
    UW len = UW(SendMessageW(w, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it)));
    if (!len) return 0;
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n) && namedas(n, name, len)) return n;
    return 0;
}

void spy_highlight(int32_t n) { outline(n); }

void spy_flashobject(int32_t n) { flash(&n, 1); }

void spy_flashselected(HWND w) {
    Flashed f{};
    lv_eachselected(w, addrow, &f);
    flash(f.objects, f.count);
}
