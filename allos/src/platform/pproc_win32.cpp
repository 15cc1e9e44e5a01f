// Child processes, on Windows: CreateProcessW with an explicit list of the
// handles the child inherits (its pipe ends and the standard streams).
#include "platform/pproc.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "platform/penv.h"

namespace {

// Room for a command line: the interpreter's name, " /c " and the line.
constexpr size_t LINEROOM = 8192 + MAX_PATH + 8;

// "<COMSPEC>" /c line, or the program alone, as one wide command line.
bool cmdline(const char* line, bool shell, wchar_t* out) {
    size_t n = 0;
    if (shell) {
        wchar_t spec[MAX_PATH];
        DWORD k = GetEnvironmentVariableW(L"COMSPEC", spec, MAX_PATH);
        if (k == 0 || k >= MAX_PATH) wcscpy(spec, L"cmd.exe");
        n = size_t(swprintf(out, LINEROOM, L"\"%ls\" /c ", spec));
    }
    size_t k = native_to16(line, std::strlen(line), reinterpret_cast<char16_t*>(out + n), LINEROOM - n);
    return k != SIZE_MAX;
}

// A pipe whose interpreter end is not inheritable; ends[0] reads, ends[1] writes.
bool makepipe(HANDLE ends[2], int keep) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    if (!CreatePipe(&ends[0], &ends[1], &sa, 0)) return false;
    SetHandleInformation(ends[keep], HANDLE_FLAG_INHERIT, 0);
    return true;
}

// Start the command line with the given standard handles (null: the
// interpreter's own), inheriting those handles only; show -1 without a
// window, else with that show state (and a console of its own with console).
DWORD start(wchar_t* line, HANDLE in, HANDLE out, int show, PROCESS_INFORMATION* pi, bool console = false) {
    STARTUPINFOEXW si;
    std::memset(&si, 0, sizeof si);
    si.StartupInfo.cb = sizeof si;
    // A child without pipes keeps what the system gives it.
    if (in || out) si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    if (show >= 0) {
        si.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
        si.StartupInfo.wShowWindow = WORD(show);
    }
    si.StartupInfo.hStdInput = in ? in : GetStdHandle(STD_INPUT_HANDLE);
    si.StartupInfo.hStdOutput = out ? out : GetStdHandle(STD_OUTPUT_HANDLE);
    si.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE inherit[3];
    DWORD n = 0;
    for (HANDLE h : {in, out})
        if (h) inherit[n++] = h;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    alignas(16) unsigned char room[256];
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(room);
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    bool listed = n > 0 && size <= sizeof room && InitializeProcThreadAttributeList(list, 1, 0, &size) &&
                  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherit, n * sizeof(HANDLE),
                                            nullptr, nullptr);
    if (listed) {
        si.lpAttributeList = list;
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    BOOL ok = CreateProcessW(nullptr, line, nullptr, nullptr, n > 0, flags | (show < 0 ? CREATE_NO_WINDOW : console ? CREATE_NEW_CONSOLE : 0),
                             nullptr, nullptr, &si.StartupInfo, pi);
    DWORD e = ok ? 0 : GetLastError();
    if (listed) DeleteProcThreadAttributeList(list);
    return e;
}

int crtfd(HANDLE h, int mode) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), mode | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd;
}

void closeends(ChildProc* c) {
    if (c->out >= 0) _close(c->out);
    if (c->in >= 0) _close(c->in);
    c->out = c->in = -1;
}

}  // namespace

int child_shell(const char* line, bool visible, ChildProc* c) {
    *c = ChildProc{0, 0, -1, -1};
    static wchar_t w[LINEROOM];
    if (!cmdline(line, true, w)) return ERROR_FILENAME_EXCED_RANGE;
    HANDLE p[2];
    if (!makepipe(p, 0)) return int(GetLastError());
    PROCESS_INFORMATION pi;
    DWORD e = start(w, nullptr, p[1], visible ? SW_SHOWNORMAL : -1, &pi, visible);
    CloseHandle(p[1]);
    if (e) {
        CloseHandle(p[0]);
        return int(e);
    }
    CloseHandle(pi.hThread);
    c->pid = pi.dwProcessId;
    c->handle = reinterpret_cast<intptr_t>(pi.hProcess);
    c->out = crtfd(p[0], _O_RDONLY);
    return 0;
}

int child_detach(const char* line, int show, int64_t* pid) {
    static wchar_t w[LINEROOM];
    if (!cmdline(line, false, w)) return ERROR_FILENAME_EXCED_RANGE;
    PROCESS_INFORMATION pi;
    DWORD e = start(w, nullptr, nullptr, show, &pi);
    if (e) return int(e);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *pid = pi.dwProcessId;
    return 0;
}

int child_program(const char* file, ChildProc* c) {
    *c = ChildProc{0, 0, -1, -1};
    static wchar_t w[LINEROOM];
    w[0] = L'"';
    if (!cmdline(file, false, w + 1)) return ERROR_FILENAME_EXCED_RANGE;
    wcscat(w, L"\"");
    HANDLE in[2], out[2];
    if (!makepipe(in, 1)) return int(GetLastError());
    if (!makepipe(out, 0)) {
        DWORD e = GetLastError();
        CloseHandle(in[0]);
        CloseHandle(in[1]);
        return int(e);
    }
    PROCESS_INFORMATION pi;
    DWORD e = start(w, in[0], out[1], -1, &pi);
    CloseHandle(in[0]);
    CloseHandle(out[1]);
    if (e) {
        CloseHandle(in[1]);
        CloseHandle(out[0]);
        return int(e);
    }
    CloseHandle(pi.hThread);
    c->pid = pi.dwProcessId;
    c->handle = reinterpret_cast<intptr_t>(pi.hProcess);
    c->in = crtfd(in[1], 0);
    c->out = crtfd(out[0], _O_RDONLY);
    return 0;
}

long child_writefd(int fd, const void* buf, size_t n) {
    // no signal here: the run-time library reports a broken pipe as EPIPE
    return _write(fd, buf, unsigned(n < 0x40000000 ? n : 0x40000000));
}

int child_wait(ChildProc* c, int* err) {
    closeends(c);
    HANDLE h = reinterpret_cast<HANDLE>(c->handle);
    DWORD code = 0;
    *err = 0;
    if (WaitForSingleObject(h, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(h, &code)) {
        *err = int(GetLastError());
        CloseHandle(h);
        c->handle = 0;
        c->pid = 0;
        return -1;
    }
    CloseHandle(h);
    c->handle = 0;
    c->pid = 0;
    return int(code);
}

void child_kill(ChildProc* c) {
    closeends(c);
    if (c->handle) {
        HANDLE h = reinterpret_cast<HANDLE>(c->handle);
        TerminateProcess(h, 1);
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    c->handle = 0;
    c->pid = 0;
}

// Windows files carry no run right: a file that exists may be run.
int child_probe(const char* file, bool) {
    static wchar_t w[LINEROOM];
    if (!cmdline(file, false, w)) return ENAMETOOLONG;
    DWORD a = GetFileAttributesW(w);
    if (a == INVALID_FILE_ATTRIBUTES) return ENOENT;
    return a & FILE_ATTRIBUTE_DIRECTORY ? EISDIR : 0;
}
