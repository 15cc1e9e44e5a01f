// The system-error dialog.  It runs while the process may be damaged: fixed
// buffers only, nothing from the workspace heap.
#include "winshell/winsyserror.h"

#include <fcntl.h>
#include <io.h>

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "appshell/captions.h"
#include "appshell/crashtext.h"
#include "appshell/w3task.h"
#include "memory/fatal.h"
#include "platform/penv.h"
#include "platform/psignal.h"
#include "state/services.h"
#include "state/settings.h"
#include "winshell/winutil.h"

namespace {

enum : int { ID_REPORT = 4097, ID_STACK = 4099, ID_COPY = 4101, ID_MAIL = 4096 };
constexpr int BOXES[] = {CHOICE_PASSON, CHOICE_APLCORE, CHOICE_TRAPPABLE, CHOICE_DUMP};  // bottom to top
constexpr int TEXTMAX = 4098;

struct Context {
    const char* msg;
    const char* path;
    int code;
    int64_t maxcores;
};

// UTF-8 with bare line ends as the edit control's text, CR LF between lines.
void settext(HWND w, const char* text) {
    static wchar_t wide[2 * TEXTMAX + 2];
    static char crlf[2 * TEXTMAX + 2];
    size_t k = 0;
    for (const char* s = text; *s && k + 2 < sizeof crlf; s++) {
        if (*s == '\n') crlf[k++] = '\r';
        crlf[k++] = *s;
    }
    crlf[k] = 0;
    int n = MultiByteToWideChar(CP_UTF8, 0, crlf, -1, wide, 2 * TEXTMAX + 2);
    if (n <= 0) wide[0] = 0;
    SetWindowTextW(w, wide);
}

// A line at the end of an edit control, the caret put back at the start.
void appendline(HWND edit, const char* text) {
    static char line[1024];
    std::snprintf(line, sizeof line, "%s\r\n", text);
    static wchar_t wide[1024];
    if (MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, 1024) <= 0) return;
    int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, EM_REPLACESEL, FALSE, LPARAM(wide));
    SendMessageW(edit, EM_SETSEL, 0, 0);
}

// The state indicator's lines, read back through a pipe; whether the walk
// reached its end.
void stackwrite(void* fd) { crashhooks.aplstack(*static_cast<int*>(fd)); }
bool aplstack(HWND edit) {
    HANDLE rd, wr;
    if (!crashhooks.aplstack || !CreatePipe(&rd, &wr, nullptr, 1 << 16)) return false;
    int fd = _open_osfhandle(intptr_t(wr), _O_BINARY);
    bool walked = fd >= 0 && crash_protected(stackwrite, &fd);
    if (fd >= 0) _close(fd);
    else CloseHandle(wr);
    static char buf[1 << 16];
    DWORD got = 0, n;
    while (got + 1 < sizeof buf && ReadFile(rd, buf + got, DWORD(sizeof buf - 1 - got), &n, nullptr) && n) got += n;
    CloseHandle(rd);
    buf[got] = 0;
    for (char* line = buf; *line;) {
        char* end = std::strchr(line, '\n');
        if (end) *end = 0;
        appendline(edit, line);
        if (!end) break;
        line = end + 1;
    }
    return walked;
}

void check(HWND d, int id, bool on, bool enabled) {
    CheckDlgButton(d, id, on ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(d, id), enabled);
}

void report(HWND d, const Context& c) {
    static char text[TEXTMAX + 1];
    syserrorreport(text, sizeof text, c.msg, c.path, c.code);
    settext(GetDlgItem(d, ID_REPORT), text);
    check(d, CHOICE_PASSON, setting_int(u"PassExceptionsToOpSys", 0) != 0, c.code > 989);
    check(d, CHOICE_APLCORE, c.maxcores && setting_int(u"CreateAplcoreOnSyserror", 1) != 0, c.maxcores != 0);
    check(d, CHOICE_TRAPPABLE, false, c.code == 995);
    check(d, CHOICE_DUMP, false, true);
}

void layout(HWND d) {
    RECT client;
    GetClientRect(d, &client);
    constexpr int MARGIN = 10;
    int row = MulDiv(20, GetDpiForWindow(d) ? int(GetDpiForWindow(d)) : 96, 96);
    auto size = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(d, id), &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    auto place = [&](int id, int x, int y, int w, int h) { MoveWindow(GetDlgItem(d, id), x, y, w, h, TRUE); };
    SIZE ok = size(IDOK), copy = size(ID_COPY);
    int okx = client.right - MARGIN - ok.cx, oky = client.bottom - MARGIN - ok.cy;
    place(IDOK, okx, oky, ok.cx, ok.cy);
    place(ID_COPY, client.right - MARGIN - copy.cx, oky - copy.cy, copy.cx, copy.cy);
    int boxw = okx - 2 * MARGIN, y = client.bottom - MARGIN;
    for (int id : BOXES) {
        y -= row;
        place(id, MARGIN, y, boxw > 0 ? boxw : 0, row);
    }
    SIZE rep = size(ID_REPORT);
    int width = client.right - 2 * MARGIN;
    place(ID_REPORT, MARGIN, MARGIN, width, rep.cy);
    int stacktop = 2 * MARGIN + rep.cy, stackh = y - MARGIN - stacktop;
    place(ID_STACK, MARGIN, stacktop, width, stackh > 0 ? stackh : 0);
}

// The support mail: only a mailto: text reaches the shell.
void mail(const Context& c) {
    wchar_t to[128] = L"support@quorel.example";
    static wchar_t text[257], msg[256], path[CORENAMEMAX];
    char16_t set[128];
    if (setting_buf(u"SupportEmail", nullptr, set, 128, 23)) std::memcpy(to, set, sizeof to);
    to[127] = 0;
    MultiByteToWideChar(CP_UTF8, 0, c.msg, -1, msg, 256);
    MultiByteToWideChar(CP_UTF8, 0, c.path, -1, path, CORENAMEMAX);
    _snwprintf(text, 256, L"mailto:%ls?subject=Quorel Vessa (%ls). BuildID:%X&body=%ls%ls%ls", to, msg,
               unsigned(exechecksum()), L"=====PLEASE ATTACH ", path, L" TO THIS EMAIL=====");
    text[256] = 0;
    ShellExecuteW(nullptr, L"open", text, nullptr, nullptr, SW_SHOWNORMAL);
}

int chosen(HWND d) {
    int bits = 0;
    for (int id : BOXES)
        if (IsDlgButtonChecked(d, id) == BST_CHECKED) bits |= id;
    regkeepstring(u"CreateAplcoreOnSyserror", bits & CHOICE_APLCORE ? u"1" : u"0");
    regkeepstring(u"PassExceptionsToOpSys", bits & CHOICE_PASSON ? u"1" : u"0");
    return bits;
}

INT_PTR command(HWND d, const Context& c, int id) {
    switch (id) {
    case IDOK: EndDialog(d, chosen(d)); return TRUE;
    case ID_COPY: {
        HWND texts[] = {GetDlgItem(d, ID_REPORT), GetDlgItem(d, ID_STACK)};
        clip_copytexts(2, texts);
        return TRUE;
    }
    case ID_MAIL: mail(c); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK syserrordlgproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<const Context*>(GetWindowLongPtrW(d, DWLP_USER));
    switch (m) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(d, DWLP_USER, lp);
        c = reinterpret_cast<const Context*>(lp);
        char16_t tmpl[CAPTIONTEMPLATECAP], caption[1024];
        captiontemplate(u"SYSERROR", u"{PRODUCT} (PID:{PID}) Version - {VER_A}.{VER_B}.{VER_C}/{BITS}/{CHARS} ", tmpl);
        captionexpand(tmpl, u"", caption, 1024);
        SetWindowTextW(d, reinterpret_cast<const wchar_t*>(caption));
        report(d, *c);
        HWND stack = GetDlgItem(d, ID_STACK);
        appendline(stack, "APL Stack trace->");
        appendline(stack, aplstack(stack) ? "<-End of APL Stack trace" : "Further stack not available");
        SetFocus(GetDlgItem(d, IDOK));
        layout(d);
        return FALSE;
    }
    case WM_SIZE: layout(d); return TRUE;
    case WM_COMMAND: return c ? command(d, *c, LOWORD(wp)) : FALSE;
    case WM_MENUCOMMAND: return c ? command(d, *c, int(GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)))) : FALSE;
    default: return FALSE;
    }
}

}  // namespace

int syserrordlg(const char* msg, const char* path, int code, int64_t maxcores) {
    Context c{msg, path, code, maxcores};
    INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), L"SYSERROR", nullptr, syserrordlgproc, LPARAM(&c));
    return r < 0 ? -1 : int(r);
}

void winsyserror_install() { syserrordialog = syserrordlg; }
