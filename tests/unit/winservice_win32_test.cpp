// Installing, running, stopping and removing the program as a service
// through Wine's service control manager: the command line it is to run, the
// exit code, a stop that no callback answers, and the failure report of
// removing a service that does not exist.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    DWORD code;
    std::string out;  // standard output and error together
};

// The program with args and the UTF-8 lines of input, pop-ups on standard error.
Outcome runprogram(const std::wstring& args, const std::string& input = "") {
    std::string path = std::string("Z:") + QUOREL_PROGRAM;
    std::wstring line = L"\"" + std::wstring(path.begin(), path.end()) + L"\" " + args;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE rd, wr, in, feed;
    if (!CreatePipe(&rd, &wr, &sa, 0) || !CreatePipe(&in, &feed, &sa, 0)) return {99, "no pipe"};
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(feed, HANDLE_FLAG_INHERIT, 0);
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", L"1");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = si.hStdError = wr;
    PROCESS_INFORMATION pi{};
    BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", nullptr);
    CloseHandle(wr);
    CloseHandle(in);
    if (!made) return {99, "not started"};
    DWORD put;
    if (!input.empty()) WriteFile(feed, input.data(), DWORD(input.size()), &put, nullptr);
    CloseHandle(feed);
    feed = nullptr;
    Outcome r{99, ""};
    char buf[4096];
    DWORD got;
    while (ReadFile(rd, buf, sizeof buf, &got, nullptr) && got) r.out.append(buf, got);
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    GetExitCodeProcess(pi.hProcess, &r.code);
    for (HANDLE h : {rd, pi.hProcess, pi.hThread}) CloseHandle(h);
    return r;
}

std::wstring binarypath(const wchar_t* service, DWORD* error) {
    *error = 0;
    SC_HANDLE m = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE s = m ? OpenServiceW(m, service, SERVICE_QUERY_CONFIG) : nullptr;
    std::wstring path;
    if (!s) {
        *error = GetLastError();
    } else {
        static BYTE buf[65536];
        DWORD need;
        auto* cfg = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buf);
        if (QueryServiceConfigW(s, cfg, sizeof buf, &need)) {
            path = cfg->lpBinaryPathName;
            EXPECT_EQ(cfg->dwStartType, DWORD(SERVICE_AUTO_START));
            EXPECT_EQ(cfg->dwServiceType & SERVICE_WIN32_OWN_PROCESS, DWORD(SERVICE_WIN32_OWN_PROCESS));
        } else {
            *error = GetLastError();
        }
        CloseServiceHandle(s);
    }
    if (m) CloseServiceHandle(m);
    return path;
}

bool endswith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Wine must run one service control manager for the test and the programs
// it starts: two (tools/wintest once started a second) keep two lists of
// services, and a program reaches either over the one pipe name.
TEST(WinService, InstalledRunsTheProgramInRunModeAndIsRemoved) {
    // a run stopped half-way leaves the service in the prefix: it goes first
    if (SC_HANDLE m = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
        if (SC_HANDLE s = OpenServiceW(m, L"QSvcTest", DELETE)) {
            DeleteService(s);
            CloseServiceHandle(s);
        }
        CloseServiceHandle(m);
    }
    Outcome inst = runprogram(L"MAXWS=64M APL_ServiceInstall=QSvcTest");
    EXPECT_EQ(inst.code, 9u) << inst.out;
    EXPECT_NE(inst.out.find("Service QSvcTest successfully installed"), std::string::npos) << inst.out;
    DWORD err;
    std::wstring path = binarypath(L"QSvcTest", &err);
    ASSERT_EQ(err, 0u);
    std::string program = std::string("Z:") + QUOREL_PROGRAM;
    std::wstring wprog(program.begin(), program.end());
    for (wchar_t& c : wprog)
        if (c == L'/') c = L'\\';
    EXPECT_EQ(path.substr(0, 1), L"\"") << "the program's path is quoted";
    EXPECT_NE(path.find(L"\" MAXWS=64M     APL_ServiceRun=QSvcTest RunAsService=1"), std::wstring::npos);
    EXPECT_TRUE(endswith(path, L" RunAsService=1"));
    EXPECT_EQ(path.find(L"APL_ServiceInstall"), std::wstring::npos);

    // installing it again fails in the control manager and says so
    Outcome again = runprogram(L"APL_ServiceInstall=QSvcTest");
    EXPECT_EQ(again.code, 9u);
    EXPECT_NE(again.out.find("Service QSvcTest installation failed: (CreateService failed, error code = 1073)"),
              std::string::npos)
        << again.out;

    Outcome rem = runprogram(L"APL_ServiceUninstall=QSvcTest");
    EXPECT_EQ(rem.code, 9u) << rem.out;
    EXPECT_NE(rem.out.find("Service QSvcTest successfully removed"), std::string::npos) << rem.out;
    binarypath(L"QSvcTest", &err);
    EXPECT_EQ(err, DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
}

// The service's status as the control manager has it, waited for until it
// is state (at most about ten seconds); the last one read.
SERVICE_STATUS_PROCESS statusof(SC_HANDLE s, DWORD state) {
    SERVICE_STATUS_PROCESS st{};
    for (int i = 0; i < 100; i++) {
        DWORD need;
        if (!QueryServiceStatusEx(s, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&st), sizeof st, &need)) break;
        if (st.dwCurrentState == state) break;
        Sleep(100);
    }
    return st;
}

// A running service asked to stop tells the interpreter, which has no
// ServiceNotification callback: the stop stays pending (nothing ends the
// run), and the program is there still, neither ended nor hung on the report.
TEST(WinService, StoppedWithoutACallbackTheStopStaysPending) {
    SC_HANDLE m = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(m, nullptr);
    if (SC_HANDLE old = OpenServiceW(m, L"QSvcStop", SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS_PROCESS st = statusof(old, SERVICE_STOPPED);
        if (HANDLE h = st.dwProcessId ? OpenProcess(PROCESS_TERMINATE, FALSE, st.dwProcessId) : nullptr) {
            TerminateProcess(h, 1);
            CloseHandle(h);
        }
        DeleteService(old);
        CloseServiceHandle(old);
    }
    // the service's workspace waits on a form, as a service's does
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring ws = std::wstring(tmp) + L"qsvcstop" + std::to_wstring(GetCurrentProcessId()) + L".vws";
    std::wstring mark = ws + L".ready";
    DeleteFileW(mark.c_str());
    std::string ws8(ws.begin(), ws.end()), mark8(mark.begin(), mark.end());
    Outcome made = runprogram(L"MAXWS=64M", "      ⎕LX←'''F''⎕WC''Form'' (''Visible'' 0) ⋄ (⊂''ready'')⎕NPUT''" + mark8 +
                                                "'' ⋄ ⎕DQ''F'''\n      )SAVE " + ws8 + "\n");
    ASSERT_NE(made.out.find("saved"), std::string::npos) << made.out;
    Outcome inst = runprogram(ws + L" MAXWS=64M APL_ServiceInstall=QSvcStop");
    ASSERT_EQ(inst.code, 9u) << inst.out;
    SC_HANDLE s = OpenServiceW(m, L"QSvcStop", SERVICE_ALL_ACCESS);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(StartServiceW(s, 0, nullptr)) << GetLastError();
    SERVICE_STATUS_PROCESS running = statusof(s, SERVICE_RUNNING);
    EXPECT_EQ(running.dwCurrentState, DWORD(SERVICE_RUNNING));
    EXPECT_NE(running.dwProcessId, 0u);
    constexpr DWORD access = PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION;
    HANDLE h = running.dwProcessId ? OpenProcess(access, FALSE, running.dwProcessId) : nullptr;
    ASSERT_NE(h, nullptr);
    // the stop comes once the program waits on its form, where it takes the notification
    // (a file it writes says so: the service's windows are on a desktop of their own)
    bool ready = false;
    for (int i = 0; i < 100 && !(ready = GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES); i++) Sleep(100);
    EXPECT_TRUE(ready);
    EXPECT_EQ(WaitForSingleObject(h, 0), DWORD(WAIT_TIMEOUT)) << "the program waits on its form";
    SERVICE_STATUS st{};
    EXPECT_TRUE(ControlService(s, SERVICE_CONTROL_STOP, &st)) << GetLastError();
    EXPECT_EQ(st.dwCurrentState, DWORD(SERVICE_STOP_PENDING));
    Sleep(300);
    SERVICE_STATUS_PROCESS later = statusof(s, SERVICE_STOP_PENDING);
    EXPECT_EQ(later.dwCurrentState, DWORD(SERVICE_STOP_PENDING)) << "nothing finished the stop";
    EXPECT_EQ(WaitForSingleObject(h, 0), DWORD(WAIT_TIMEOUT)) << "the program runs on";
    TerminateProcess(h, 1);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
    EXPECT_TRUE(DeleteService(s));
    CloseServiceHandle(s);
    CloseServiceHandle(m);
    DeleteFileW(ws.c_str());
    DeleteFileW(mark.c_str());
}

TEST(WinService, RemovingAMissingServiceReportsItsError) {
    Outcome rem = runprogram(L"APL_ServiceUninstall=QSvcNoSuch");
    EXPECT_EQ(rem.code, 9u);
    EXPECT_NE(rem.out.find("Service QSvcNoSuch removal failed: (OpenService failed, error code = 1060)"),
              std::string::npos)
        << rem.out;
}

TEST(WinService, TooLongANameIsEmptyAndItsFailureReported) {
    Outcome rem = runprogram(L"APL_ServiceUninstall=" + std::wstring(500, L's'));
    EXPECT_EQ(rem.code, 9u);
    EXPECT_NE(rem.out.find("Service  removal failed: (OpenService failed"), std::string::npos) << rem.out;
}

}  // namespace
