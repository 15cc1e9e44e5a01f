// Windows pipes for the tests that wait on input which stays open:
//   pipefeed program [arguments]
// runs the program with its standard input through a pipe that the system
// makes, copying this program's own input there as it comes (a pipe that a
// shell under Wine passes on is none such: a program cannot look into it to
// see whether input waits), and offers it a named pipe, whose name its
// environment holds as ECHOPIPE, that sends back every byte written into it
// (what a named pipe of a POSIX system, written and read by one tie, does).
// The program's output and exit code are this program's.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

wchar_t echoname[64];

// Send back what comes through one connection until it closes.
DWORD WINAPI echo(void* arg) {
    HANDLE h = static_cast<HANDLE>(arg);
    char buf[4096];
    DWORD n, w;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n)
        if (!WriteFile(h, buf, n, &w, nullptr)) break;
    CloseHandle(h);
    return 0;
}

// Every connection to the echo pipe gets an instance of its own: a look at
// the name (its status, say) connects as much as a tie does.
DWORD WINAPI serve(void*) {
    for (;;) {
        HANDLE h = CreateNamedPipeW(echoname, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                    PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 1;
        if (!ConnectNamedPipe(h, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
            CloseHandle(h);
            continue;
        }
        HANDLE t = CreateThread(nullptr, 0, echo, h, 0, nullptr);
        if (t) CloseHandle(t);
        else CloseHandle(h);
    }
}

// The command line after this program's own name.
wchar_t* childline() {
    wchar_t* s = GetCommandLineW();
    bool quoted = false;
    for (; *s && (quoted || (*s != L' ' && *s != L'\t')); s++)
        if (*s == L'"') quoted = !quoted;
    while (*s == L' ' || *s == L'\t') s++;
    return s;
}

}  // namespace

int main() {
    std::swprintf(echoname, 64, L"\\\\.\\pipe\\quorel-echo-%lu", GetCurrentProcessId());
    SetEnvironmentVariableW(L"ECHOPIPE", echoname);
    HANDLE server = CreateThread(nullptr, 0, serve, nullptr, 0, nullptr);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE rd, wr;
    if (!server || !CreatePipe(&rd, &wr, &inherit, 0) || !SetHandleInformation(wr, HANDLE_FLAG_INHERIT, 0)) {
        std::fprintf(stderr, "pipefeed: no pipe (%lu)\n", GetLastError());
        return 125;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = rd;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(nullptr, childline(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "pipefeed: cannot start the program (%lu)\n", GetLastError());
        return 126;
    }
    CloseHandle(rd);
    CloseHandle(pi.hThread);
    // Copy until this input ends (the program then sees its end) or the
    // program stops reading.
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buf[4096];
    DWORD n, w;
    while (ReadFile(in, buf, sizeof buf, &n, nullptr) && n)
        if (!WriteFile(wr, buf, n, &w, nullptr)) break;
    CloseHandle(wr);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    return int(code);
}
