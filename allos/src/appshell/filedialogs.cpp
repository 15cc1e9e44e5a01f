// The rows, file types and starting names of the session's file dialogs.
#include "appshell/filedialogs.h"

#include "controls/filebox.h"
#include "state/event.h"

char16_t wsfilterbuf[WSFILTERCAP];
int clearmarksflag;

namespace {

constexpr FileDialogRow rows[] = {
    {FD_LOAD, u"Load Workspace", FK_WORKSPACE, false, u"LoadExtension", FB_LOADXLOAD},
    {FD_SAVE, u"Save Workspace", FK_WORKSPACE, true, u"SaveExtension", FB_CLEARMARKS},
    {FD_COPY, u"Copy Workspace", FK_WORKSPACE, false, u"CopyExtension", FB_COPYPCOPY},
    {FD_PCOPY, u"PCopy Workspace", FK_WORKSPACE, false, u"CopyExtension", FB_COPYPCOPY},
    {61449, u"Drop Workspace", FK_WORKSPACE, false, nullptr, FB_NONE},
    {61456, u"Load Session", FK_SESSION, false, nullptr, FB_NONE},
    {61458, u"Save Session", FK_SESSION, true, nullptr, FB_NONE},
    {FD_XLOAD, u"XLoad Workspace", FK_WORKSPACE, false, u"LoadExtension", FB_LOADXLOAD},
    {61562, u"Load Log", FK_LOG, false, nullptr, FB_NONE},
    {61564, u"Save Log", FK_LOG, true, nullptr, FB_NONE},
    {61532, u"Open source file", FK_SOURCE, false, nullptr, FB_NONE},
    {61534, u"Save source file", FK_SOURCE, true, nullptr, FB_NONE},
};

// The "All Files" pair that ends every list of file types.
constexpr char16_t ALLFILES[] = u"All Files (*.*)\0*.*\0";
constexpr size_t ALLFILESLEN = sizeof ALLFILES / sizeof ALLFILES[0];   // with its closing 0

// Copy n units of s to out at *at.
void put(char16_t* out, size_t* at, const char16_t* s, size_t n) {
    for (size_t i = 0; i < n; i++) out[(*at)++] = s[i];
}

size_t textlen(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

// Copy the 0-ended text s into out (cap units), cut to fit.
void copyout(const char16_t* s, size_t n, char16_t* out, size_t cap) {
    if (!cap) return;
    if (n > cap - 1) n = cap - 1;
    for (size_t i = 0; i < n; i++) out[i] = s[i];
    out[n] = 0;
}

}  // namespace

const FileDialogRow* filedialogrow(int command) {
    for (const FileDialogRow& r : rows)
        if (r.command == command) return &r;
    return nullptr;
}

void wsfilter() {
    constexpr char16_t desc[] = u"Workspaces";
    size_t at = 0;
    put(wsfilterbuf, &at, desc, sizeof desc / sizeof desc[0]);
    const char16_t* list = wsext_list(0);
    bool fits = true;
    size_t none = at;
    for (const char16_t* e = list; fits && *e;) {
        size_t n = 0;
        while (e[n] && e[n] != u':') n++;
        // the bare name (an empty extension) is no file type
        if (n) {
            size_t room = WSFILTERCAP - at - ALLFILESLEN - 1;
            fits = n + 2 < room;
            if (fits) {
                wsfilterbuf[at++] = u'*';
                put(wsfilterbuf, &at, e, n);
                wsfilterbuf[at++] = u';';
            }
        }
        e += n;
        if (*e) e++;
    }
    // an empty pattern would end the list before All Files
    if (!fits || at == none) at = 0;
    else wsfilterbuf[at++] = 0;
    put(wsfilterbuf, &at, ALLFILES, ALLFILESLEN);
}

const char16_t* filedialogfilter(FileKind kind) {
    switch (kind) {
    case FK_WORKSPACE:
        if (!wsfilterbuf[0]) wsfilter();
        return wsfilterbuf;
    case FK_SESSION: return u"Session (*.vse)\0*.vse\0All Files (*.*)\0*.*\0";
    case FK_LOG: return u"Session log (*.vlf)\0*.vlf\0All Files (*.*)\0*.*\0";
    case FK_SOURCE: break;
    }
    return u"Quorel source files (*.quorel)\0*.quorel\0All Files (*.*)\0*.*\0";
}

const char16_t* filedialogdefext(FileKind kind) {
    switch (kind) {
    case FK_WORKSPACE: return wsext_primary(0);
    case FK_SESSION: return u".vse";
    case FK_LOG: return u".vlf";
    case FK_SOURCE: break;
    }
    return u".quorel";
}

void filedialogstart(const char16_t* file, const char16_t* defext, const char16_t* curdir, char16_t* name,
                     size_t namecap, char16_t* folder, size_t foldercap) {
    size_t len = textlen(file), drive = 0, base = 0;
    if (len >= 2 && file[1] == u':' && ((file[0] | 0x20) >= u'a' && (file[0] | 0x20) <= u'z')) drive = 2;
    for (size_t i = drive; i < len; i++)
        if (file[i] == u'\\' || file[i] == u'/') base = i + 1;
    if (base < drive) base = drive;
    // the file name's extension: from its last ".", none for a name that
    // begins with one (".." among them)
    bool hasext = false;
    for (size_t i = base; i < len && file[base] != u'.'; i++)
        if (file[i] == u'.') hasext = true;
    size_t at = 0, nlen = len - base, elen = hasext || !nlen ? 0 : textlen(defext);
    if (namecap) {
        copyout(file + base, nlen, name, namecap);
        at = nlen < namecap ? nlen : namecap - 1;
        copyout(defext, elen, name + at, namecap - at);
    }
    if (base > 0) copyout(file, base, folder, foldercap);
    else copyout(curdir, textlen(curdir), folder, foldercap);
    filebox_startdir(folder);
}
