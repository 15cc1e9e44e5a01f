// The FileBox's and the BrowseBox's system dialogs.
#include "controls/filebox_win32.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstdlib>

#include "controls/filebox.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/util.h"

namespace {

constexpr int EV_FILEBOXOK = 71, EV_FILEBOXCANCEL = 72;
constexpr uint32_t GF_READ = 0x1000;   // FileMode Read
constexpr uint32_t BROWSEKINDS = 0x7000;
constexpr size_t FILECAP = 8192, DIRCAP = 512, TITLECAP = 256, BROWSECAP = 260;

wchar_t* wide(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }

// The title: the Caption, else the dialog's own name by the read flag.
void title(int32_t n, char16_t* out, size_t cap) {
    filebox_text(guiobj_at(n)[GO_SLOT], out, cap);
    if (out[0]) return;
    const char16_t* dflt = recflags(guirec(n)) & GF_READ ? u"Open" : u"Save As";
    size_t k = 0;
    for (; dflt[k]; k++) out[k] = dflt[k];
    out[k] = 0;
}

void post(int32_t n, bool chosen) {
    if (guiobj_at(n)) gui_postevent(chosen ? EV_FILEBOXOK : EV_FILEBOXCANCEL, n, 0, 0, 0, 0, 0, nullptr);
}

// The filter list of the last dialog, kept while it is shown.
char16_t* filters;

}  // namespace

int fileboxwait(int32_t n, HWND owner) {
    static char16_t file[FILECAP], dir[DIRCAP], caption[TITLECAP];
    W* o = guiobj_at(n);
    filebox_text(o[GO_SLOT + 3], file, FILECAP);
    filebox_text(o[GO_SLOT + 1], dir, DIRCAP);
    if (dir[0]) filebox_startdir(dir);
    else GetCurrentDirectoryW(DIRCAP, wide(dir));
    title(n, caption, TITLECAP);
    std::free(filters);
    size_t len = filterstring(guiobj_at(n)[GO_SLOT + 2], nullptr);
    filters = static_cast<char16_t*>(std::malloc(len * sizeof(char16_t)));
    if (filters) filterstring(guiobj_at(n)[GO_SLOT + 2], filters);
    uint8_t* r = guirec(n);
    bool multi = r[RB_STYLE] == ST_MULTI, read = recflags(r) & GF_READ;
    OPENFILENAMEW f{};
    f.lStructSize = sizeof f;
    f.hwndOwner = owner;
    f.lpstrFilter = filters ? wide(filters) : nullptr;
    f.nFilterIndex = DWORD(recget<int32_t>(r, 15) - curio() + 1);
    f.lpstrFile = wide(file);
    f.nMaxFile = FILECAP;
    f.lpstrInitialDir = wide(dir);
    f.lpstrTitle = wide(caption);
    f.Flags = OFN_LONGNAMES | OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
              (multi ? OFN_ALLOWMULTISELECT : 0);
    BOOL chosen = read ? GetOpenFileNameW(&f) : GetSaveFileNameW(&f);
    if (chosen && guiobj_at(n)) {
        filebox_store(n, file, FILECAP, f.nFileOffset, multi);
        recset<int32_t>(guirec(n), 15, int32_t(f.nFilterIndex) + curio() - 1);
    } else {
        // what went wrong is the dialog's own: the properties stay
        CommDlgExtendedError();
    }
    post(n, chosen);
    return chosen;
}

int browseboxwait(int32_t n, HWND owner) {
    static char16_t start[BROWSECAP], caption[BROWSECAP];
    filebox_text(guiobj_at(n)[GO_SLOT + 3], start, BROWSECAP);
    title(n, caption, BROWSECAP);
    uint32_t kinds = recget<uint32_t>(guirec(n), 15);
    LPITEMIDLIST root = nullptr;
    if (start[0]) {
        IShellFolder* desktop = nullptr;
        if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
            wchar_t path[512];
            lstrcpynW(path, wide(start), 512);
            desktop->ParseDisplayName(owner, nullptr, path, nullptr, &root, nullptr);
            desktop->Release();
        }
    } else if (kinds & BIF_BROWSEFORCOMPUTER) {
        SHGetFolderLocation(owner, CSIDL_NETWORK, nullptr, 0, &root);
    } else if (kinds & BIF_BROWSEFORPRINTER) {
        SHGetFolderLocation(owner, CSIDL_PRINTERS, nullptr, 0, &root);
    }
    BROWSEINFOW b{};
    b.hwndOwner = owner;
    b.pidlRoot = root;
    b.pszDisplayName = wide(start);
    b.lpszTitle = wide(caption);
    b.ulFlags = kinds | (kinds & BIF_BROWSEFORPRINTER ? 0 : BIF_NEWDIALOGSTYLE);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&b);
    IMalloc* shellalloc = nullptr;
    SHGetMalloc(&shellalloc);
    if (chosen) {
        wchar_t path[MAX_PATH + 1];
        if (SHGetPathFromIDListW(chosen, path)) lstrcpynW(wide(start), path, BROWSECAP - 1);
        // a folder is given back with its backslash
        if (!(kinds & BROWSEKINDS)) {
            size_t k = size_t(lstrlenW(wide(start)));
            if (k + 1 < BROWSECAP) start[k] = u'\\', start[k + 1] = 0;
        }
        if (guiobj_at(n)) {
            W* v = mkwstr(start);
            squeeze_array(v);
            W* word = &guiobj_at(n)[GO_SLOT + 1];
            if (isref(*word)) _relpref(word);
            *word = A(v);
        }
        if (shellalloc) shellalloc->Free(chosen);
    }
    if (root && shellalloc) shellalloc->Free(root);
    if (shellalloc) shellalloc->Release();
    post(n, chosen != nullptr);
    return 1;
}
