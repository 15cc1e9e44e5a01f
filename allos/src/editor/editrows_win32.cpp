// The dispatcher's Go to Line and tree view rows on the edit forms.
#include "editor/editrows_win32.h"

#include <windows.h>

#include "appshell/devforms.h"
#include "editor/editcmd.h"
#include "editor/editwin_win32.h"
#include "winshell/windevform.h"
#include "winshell/winsesscmd.h"

namespace {

HWND treeof(HWND text) { return GetDlgItem(formoftext(text), DFC_TREE); }

W gotoline(W* ref, W highest) { return gotoline_ask(editwin_text(ref), int32_t(highest)); }

int32_t toggletree(W* ref) {
    HWND text = editwin_text(ref);
    if (!text || !istraceform(formoftext(text))) return -1;
    treetoggle(text);
    return treeof(text) != nullptr;
}

void focustree(W* ref) {
    HWND text = editwin_text(ref);
    if (HWND tree = text ? treeof(text) : nullptr) SetFocus(tree);
}

}  // namespace

void editrows_install() {
    editcmdhooks.gotoline = gotoline;
    editcmdhooks.treetoggle = toggletree;
    editcmdhooks.treefocus = focustree;
}
