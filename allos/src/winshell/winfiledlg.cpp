// The session's file dialogs.
#include "winshell/winfiledlg.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>

#include "appshell/captions.h"
#include "appshell/filedialogs.h"
#include "format/utf.h"
#include "session/sesslog.h"
#include "state/settings.h"
#include "sysfns/ibeamsvc.h"
#include "winshell/winicons.h"
#include "wsimage/syscmd.h"

namespace {

using T16 = std::char_traits<char16_t>;
using T32 = std::char_traits<char32_t>;

constexpr size_t TITLECAP = 512, FOLDERCAP = 512;

wchar_t* wide(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
const wchar_t* wide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// How an extension box changes the command: the box, the command its check
// stands for and the one its clearing does.  The clear-marks box sets the
// flag instead.
struct TwinBox {
    int box, checked, cleared;
};
constexpr TwinBox loadbox{FD_TWINBOX, FD_LOAD, FD_XLOAD}, copybox{FD_TWINBOX, FD_PCOPY, FD_COPY},
    marksbox{FD_CLEARBOX, 0, 0};

// The hook of an extension box: its template's dialog inside the file
// dialog.  The command is reached through the dialog's custom data.
UINT_PTR boxhook(const TwinBox& b, HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        int* command = reinterpret_cast<int*>(reinterpret_cast<OPENFILENAMEW*>(lp)->lCustData);
        SetWindowLongPtrW(w, DWLP_USER, LONG_PTR(command));
        if (!b.checked) clearmarksflag = 0;
        CheckDlgButton(w, b.box, b.checked && *command == b.checked ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
    case WM_COMMAND:
    case WM_MENUCOMMAND: {
        if (LOWORD(wp) != b.box) break;
        bool on = IsDlgButtonChecked(w, b.box) == BST_CHECKED;
        int* command = reinterpret_cast<int*>(GetWindowLongPtrW(w, DWLP_USER));
        if (!b.checked) clearmarksflag = on;
        else if (command) *command = on ? b.checked : b.cleared;
        break;
    }
    default: break;
    }
    return 0;
}
UINT_PTR CALLBACK loadhook(HWND w, UINT m, WPARAM wp, LPARAM lp) { return boxhook(loadbox, w, m, wp, lp); }
UINT_PTR CALLBACK copyhook(HWND w, UINT m, WPARAM wp, LPARAM lp) { return boxhook(copybox, w, m, wp, lp); }
UINT_PTR CALLBACK markshook(HWND w, UINT m, WPARAM wp, LPARAM lp) { return boxhook(marksbox, w, m, wp, lp); }

LPOFNHOOKPROC hookof(FileBox box) {
    switch (box) {
    case FB_LOADXLOAD: return loadhook;
    case FB_COPYPCOPY: return copyhook;
    case FB_CLEARMARKS: return markshook;
    case FB_NONE: break;
    }
    return nullptr;
}

// The file the dialog starts from, by the kind of file it asks for.
void initialfile(FileKind kind, char16_t* out, size_t cap) {
    out[0] = 0;
    switch (kind) {
    case FK_WORKSPACE: {
        static char32_t id[FILEDIALOGCAP];
        UW n = wsidtext(id, FILEDIALOGCAP);
        static constexpr char32_t clear[] = U"CLEAR WS";
        bool isclear = n == 8 && T32::compare(id, clear, 8) == 0;
        if (!isclear && utf16_text(out, cap, id, n) == SIZE_MAX) out[0] = 0;
        return;
    }
    case FK_SESSION:
        if (sessionfile_standin(out, cap)) return;
        if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, wide(out)) == S_OK) {
            size_t n = T16::length(out);
            static constexpr char16_t def[] = u"\\def.vse";
            if (n + sizeof def / sizeof def[0] <= cap) T16::copy(out + n, def, sizeof def / sizeof def[0]);
            else out[0] = 0;
        }
        return;
    case FK_LOG: {
        size_t n = T32::length(smcurlog);
        if (utf16_text(out, cap, smcurlog, n) == SIZE_MAX) out[0] = 0;
        return;
    }
    case FK_SOURCE: return;
    }
}

void logdialog(void* owner, char32_t* name, size_t cap, int kind) {
    wsfiledialog(static_cast<HWND>(owner), name, cap, kind);
}

// The resource library's pick: (open, 0, the name, its room, 0).
int themedpick(int open, char16_t* name) {
    using Pick = int (*)(int, int, wchar_t*, int, int);
    Pick pick = reslibrary ? reinterpret_cast<Pick>(reinterpret_cast<void*>(GetProcAddress(reslibrary, "Themed_SelectFile")))
                           : nullptr;
    if (!pick) {
        name[0] = 0;
        return 0;
    }
    int code = pick(open, 0, wide(name), THEMEDPICKCAP, 0);
    // the entry lies outside the program: its name is read no further than its room
    name[THEMEDPICKCAP - 1] = 0;
    return code;
}

}  // namespace

size_t sessionfile_standin(char16_t* out, size_t cap) {
    const char16_t* v = get_setting(u"SESSION_FILE", SET_USUAL);
    size_t n = v ? T16::length(v) : 0;
    if (n >= cap) n = 0;
    if (n) T16::copy(out, v, n);
    out[n] = 0;
    return n;
}

DWORD filedialogflags(const FileDialogRow& row, bool extension) {
    DWORD f = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE | OFN_ENABLESIZING;
    // a save names a file that need not be there yet
    if (!row.save) f |= OFN_FILEMUSTEXIST;
    if (extension) f |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER | OFN_LONGNAMES;
    return f;
}

int wsfiledialog(HWND owner, char32_t* path, size_t cap, int command) {
    static char16_t file[FILEDIALOGCAP], start[FILEDIALOGCAP], folder[FOLDERCAP], curdir[FOLDERCAP],
        tmpl[CAPTIONTEMPLATECAP], title[TITLECAP];
    if (cap) path[0] = 0;
    const FileDialogRow* row = filedialogrow(command);
    if (!row) return command;
    const char16_t* filter = filedialogfilter(row->kind);
    captiontemplate(u"FILEOPEN", u"{TITLE}", tmpl);
    size_t tl = captionexpand(tmpl, row->title, title, TITLECAP - 1);
    title[tl] = 0;
    initialfile(row->kind, start, FILEDIALOGCAP);
    DWORD cd = GetCurrentDirectoryW(FOLDERCAP - 1, wide(curdir));
    if (cd == 0 || cd >= FOLDERCAP - 1) curdir[0] = 0;
    filedialogstart(start, filedialogdefext(row->kind), curdir, file, FILEDIALOGCAP, folder, FOLDERCAP);

    int chosen = command;
    OPENFILENAMEW f{};
    f.lStructSize = sizeof f;
    f.hwndOwner = owner;
    f.lpstrFilter = wide(filter);
    f.nFilterIndex = 1;
    f.lpstrFile = wide(file);
    f.nMaxFile = FILEDIALOGCAP;
    f.lpstrInitialDir = wide(folder);
    f.lpstrTitle = wide(title);
    f.lCustData = LPARAM(&chosen);
    HMODULE m = row->extension ? resmodule(wide(row->extension), RT_DIALOG) : nullptr;
    f.Flags = filedialogflags(*row, m != nullptr);
    // a dialog without the box asks for no clearing, whatever an earlier one did
    clearmarksflag = 0;
    if (m) {
        f.hInstance = m;
        f.lpTemplateName = wide(row->extension);
        f.lpfnHook = hookof(row->box);
    }
    BOOL ok = row->save ? GetSaveFileNameW(&f) : GetOpenFileNameW(&f);
    if (ok) {
        // taken whole or not at all: a cut path names some other file
        size_t n = 0;
        for (size_t i = 0; file[i]; i++) {
            bool secondofpair = i && file[i] >= 0xDC00 && file[i] <= 0xDFFF && file[i - 1] >= 0xD800 && file[i - 1] <= 0xDBFF;
            n += !secondofpair;
        }
        if (n < cap) wtochar32(path, UW(cap), file);
    } else {
        // a cancel and a failure look alike to the caller
        CommDlgExtendedError();
    }
    if (owner) UpdateWindow(owner);
    return chosen;
}

void winfiledlg_install() {
    logsvc.filedialog = logdialog;
    themedpick_hook = themedpick;
}
