// Files dropped on an object's window, posted as DropFiles with every name
// read whole: its length is asked for first.
#include "winshell/windrop.h"

#include <commctrl.h>

#include <cstdlib>

#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "winshell/winmethods.h"

namespace {

constexpr int EV_DROPFILES = 450;

// Name i of the drop as a new character vector ('' when it cannot be read).
W dropname(HDROP drop, UINT i) {
    UINT len = DragQueryFileW(drop, i, nullptr, 0);
    auto* buf = static_cast<wchar_t*>(std::malloc((size_t(len) + 1) * sizeof(wchar_t)));
    if (!buf) return A(mkstr8("", 0));
    buf[0] = 0;
    DragQueryFileW(drop, i, buf, len + 1);
    W z = A(mkwstr(reinterpret_cast<const char16_t*>(buf)));
    std::free(buf);
    return z;
}

int64_t shiftstate() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

}  // namespace

int gui_dropfiles(int32_t n, HDROP drop) {
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    ProtectedLocal names;
    protpush(&names, itemvector(count, [&](UW i) { return dropname(drop, UINT(i)); }));
    int64_t item = -1;
    HWND w = win_ofobject(n);
    POINT at{};
    if (w && DragQueryPoint(drop, &at) && recpropclass(guirec(n)) == guiclass_find(u"ListView")) {
        LVHITTESTINFO hit{};
        hit.pt = at;
        item = SendMessageW(w, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    }
    gui_postevent(EV_DROPFILES, n, 0, item, shiftstate(), 0, 0, &names.pocket);
    protdrop(&names);
    return int(count);
}
