// The Windows program started by a test as a process of its own, with its
// standard input from a pipe the test writes and its output on the test's
// standard error.
#pragma once

#include <windows.h>

#include <string>

// Start the program with the arguments after its quoted path: the process
// (its handles in *pi), and in *feed the pipe's end the test writes (its
// other end is closed in *input once the process has it).  False when the
// pipe or the process could not be made.
inline bool startprogram(const wchar_t* args, PROCESS_INFORMATION* pi, HANDLE* feed, HANDLE* input) {
    std::string path = std::string("Z:") + QUOREL_PROGRAM;
    std::wstring line = L"\"" + std::wstring(path.begin(), path.end()) + L"\" " + args;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    if (!CreatePipe(input, feed, &sa, 0)) return false;
    SetHandleInformation(*feed, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = *input;
    si.hStdOutput = si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    *pi = PROCESS_INFORMATION{};
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, pi);
}
