// Column layouts of report lists in the settings.
#include "tools/listcols_win32.h"

#include <commctrl.h>

#include "appshell/w3task.h"

namespace {

constexpr int MAXCOLUMNS = 64;

// name and "\" and leaf into path (room for 256 units).
void layoutpath(const char16_t* name, const char16_t* leaf, char16_t* path) {
    size_t n = 0;
    for (; *name && n < 200; name++) path[n++] = *name;
    path[n++] = u'\\';
    for (; *leaf; leaf++) path[n++] = *leaf;
    path[n] = 0;
}

}  // namespace

void savecolumns(HWND list, const char16_t* name) {
    if ((GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int count = header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    if (count <= 0 || count > MAXCOLUMNS) return;
    int32_t order[MAXCOLUMNS], widths[MAXCOLUMNS];
    SendMessageW(list, LVM_GETCOLUMNORDERARRAY, WPARAM(count), LPARAM(order));
    for (int i = 0; i < count; i++) widths[i] = int32_t(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
    char16_t path[256];
    layoutpath(name, u"ColumnsOrder", path);
    regwritebinary(path, order, size_t(count));
    layoutpath(name, u"ColumnsWidths", path);
    regwritebinary(path, widths, size_t(count));
}

void loadcolumns(HWND list, const char16_t* name) {
    char16_t path[256];
    int32_t v[MAXCOLUMNS];
    layoutpath(name, u"ColumnsOrder", path);
    size_t bytes = regreadbinary(path, nullptr, 0);
    int count = int(bytes / 4);
    if (count <= 0 || count > MAXCOLUMNS || regreadbinary(path, v, size_t(count)) != bytes) return;
    // a stored layout is taken only for the list's own columns, each once
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (!header || SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) != count) return;
    uint64_t seen = 0;
    for (int i = 0; i < count; i++) {
        if (v[i] < 0 || v[i] >= count || (seen >> v[i] & 1)) return;
        seen |= uint64_t(1) << v[i];
    }
    SendMessageW(list, LVM_SETCOLUMNORDERARRAY, WPARAM(count), LPARAM(v));
    layoutpath(name, u"ColumnsWidths", path);
    if (regreadbinary(path, v, size_t(count)) != bytes) return;
    for (int i = 0; i < count; i++) SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(i), LPARAM(v[i]));
}
