// The Windows service.  The control manager's threads reach the interpreter
// only by sending the root window a request, which the interpreter's thread
// turns into the ServiceNotification event; the status record is read by
// one thread at a time because the sender waits.
#include "winshell/winservice.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appshell/msgbox.h"
#include "appshell/service.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "platform/penv.h"
#include "state/settings.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winroot.h"

namespace {

constexpr int EV_SERVICENOTIFICATION = 94;
constexpr int32_t ROOT = 1;
constexpr const char16_t* SERVICETITLE = u"Quorel APL Service";

char16_t name[SERVICENAMEMAX];
const char* action = "";
SERVICE_STATUS status;
SERVICE_STATUS_HANDLE statushandle;

// Every outcome goes to the event log and, unless pop-ups are suppressed, to
// a box (which otherwise writes it to standard error).
void report(bool error, const char* text) {
    if (error) penv_eventlog("Quorel APL", EVT_ERROR, 4, 0xC000000Au, text);
    else penv_eventlog("Quorel APL", EVT_INFORMATION, 1, 0x40000008u, text);
    char16_t wide[1024];
    size_t n = native_to16(text, std::strlen(text), wide, 1023);
    wide[n == SIZE_MAX ? 0 : n] = 0;
    aplmessagebox(nullptr, wide, SERVICETITLE, MB_INFOICON, 0);
}

void reportname(bool error, const char* fmt) {
    char nm[SERVICENAMEMAX * 4], text[SERVICENAMEMAX * 4 + 128];
    if (native_from16(name, std::char_traits<char16_t>::length(name), nm, sizeof nm) == SIZE_MAX) nm[0] = 0;
    std::snprintf(text, sizeof text, fmt, nm);
    report(error, text);
}

DWORD servicefailed(const char* api) {
    DWORD code = GetLastError();
    char text[SERVICENAMEMAX * 4 + 256];
    service_failtext(text, sizeof text, name, action, api, code);
    report(true, text);
    return code;
}

const wchar_t* wname() { return reinterpret_cast<const wchar_t*>(name); }

DWORD serviceinstall(const wchar_t* cmdline) {
    SC_HANDLE m = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE);
    if (!m) return servicefailed("OpenSCManager");
    static wchar_t module[32768], path[32768 + 64];
    DWORD got = GetModuleFileNameW(nullptr, module, 32768);
    int64_t n = got && got < 32768
                    ? service_cmdline(reinterpret_cast<const char16_t*>(module), reinterpret_cast<const char16_t*>(cmdline),
                                      reinterpret_cast<char16_t*>(path), sizeof path / sizeof path[0])
                    : -1;
    DWORD code = 0;
    if (n < 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        code = servicefailed("CreateService");
    } else if (SC_HANDLE s = CreateServiceW(m, wname(), wname(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                            SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, path, nullptr, nullptr, nullptr,
                                            nullptr, nullptr)) {
        reportname(false, "Service %s successfully installed\n");
        CloseServiceHandle(s);
    } else {
        code = servicefailed("CreateService");
    }
    CloseServiceHandle(m);
    return code;
}

DWORD serviceuninstall() {
    SC_HANDLE m = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!m) return servicefailed("OpenSCManager");
    DWORD code = 0;
    SC_HANDLE s = OpenServiceW(m, wname(), SERVICE_ALL_ACCESS);
    if (!s) code = servicefailed("OpenService");
    else if (!DeleteService(s)) code = servicefailed("DeleteService");
    else reportname(false, "Service %s successfully removed\n");
    if (s) CloseServiceHandle(s);
    CloseServiceHandle(m);
    return code;
}

// ---- the running service ------------------------------------------------------------
// The control manager's request on the interpreter's thread: the status as
// the event's value, with an error report first when nothing handles it.
LRESULT servicenotify(RootRequest*, WPARAM code) {
    if (!guiobj_at(ROOT)) return 0;
    if (gui_eventaction(ROOT, EV_SERVICENOTIFICATION) == 0)
        reportname(true, "Service %s failed to respond service notification: callback function not registered\n");
    const DWORD* f = &status.dwServiceType;
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_INT64, 1, SERVICESTATUSN)));
    for (int i = 0; i < SERVICESTATUSN; i++) static_cast<int64_t*>(pdata(P(v.pocket)))[i] = f[i];
    gui_postevent(EV_SERVICENOTIFICATION, ROOT, 0, int64_t(int32_t(code)), 0, 0, 0, &v.pocket);
    protdrop(&v);
    return 0;
}
RootRequest notify{servicenotify};

void sendnotify(DWORD code) {
    if (!parentwindow) return;
    if (uintptr_t id = requestadd(RQ_ROOT, &notify)) SendMessageW(parentwindow, RM_SERVICE, WPARAM(int32_t(code)), LPARAM(id));
}

void setstatus() {
    if (!SetServiceStatus(statushandle, &status)) servicefailed("SetServiceStatus");
}

void WINAPI servicehandler(DWORD control) {
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN: status.dwCurrentState = SERVICE_STOP_PENDING; break;
    case SERVICE_CONTROL_PAUSE: status.dwCurrentState = SERVICE_PAUSE_PENDING; break;
    case SERVICE_CONTROL_CONTINUE: status.dwCurrentState = SERVICE_CONTINUE_PENDING; break;
    default: break;
    }
    sendnotify(control);
    setstatus();
}

void WINAPI servicemain(DWORD, LPWSTR*) {
    status = SERVICE_STATUS{SERVICE_WIN32, SERVICE_START_PENDING, 7, 0, 0, 0, 0};
    statushandle = RegisterServiceCtrlHandlerW(wname(), servicehandler);
    if (!statushandle) {
        servicefailed("RegisterServiceCtrlHandler");
        return;
    }
    status.dwCurrentState = SERVICE_RUNNING;
    sendnotify(DWORD(-1));
    setstatus();
}

DWORD WINAPI dispatcher(void*) {
    static SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(wname()), servicemain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table)) servicefailed("StartServiceCtrlDispatcher");
    return 0;
}

DWORD servicestart() {
    HANDLE t = CreateThread(nullptr, 8192, dispatcher, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!t) return servicefailed("Service CreateThread");
    CloseHandle(t);
    return 0;
}

uint32_t servicestate(const int64_t* items, int64_t n) {
    uint32_t fields[SERVICESTATUSN];
    DWORD* f = &status.dwServiceType;
    for (int i = 0; i < SERVICESTATUSN; i++) fields[i] = f[i];
    if (!service_setstate(fields, items, n)) return ERROR_INVALID_PARAMETER;
    for (int i = 0; i < SERVICESTATUSN; i++) f[i] = fields[i];
    if (SetServiceStatus(statushandle, &status)) return 0;
    return servicefailed("SetServiceState");
}

// The program again, elevated, with this process's arguments.
DWORD runelevated() {
    static wchar_t module[32768];
    if (!GetModuleFileNameW(nullptr, module, 32768)) return GetLastError();
    auto* args = reinterpret_cast<const wchar_t*>(service_args(reinterpret_cast<const char16_t*>(GetCommandLineW())));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpVerb = L"runas";
    info.lpFile = module;
    info.lpParameters = args;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) ? 0 : GetLastError();
}

// The service word of setting; whether it was given.
bool serviceword(const char16_t* setting) {
    const char16_t* v = get_setting(setting, 23);
    if (!v) return false;
    service_name(v, name);
    return true;
}

}  // namespace

DWORD isadmin() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &admins))
        return GetLastError();
    BOOL member = FALSE;
    DWORD code = CheckTokenMembership(nullptr, admins, &member) ? (member ? 0 : ERROR_ACCESS_DENIED) : GetLastError();
    FreeSid(admins);
    return code;
}

bool servicecheck() {
    bool install = serviceword(u"APL_ServiceInstall");
    if (install || serviceword(u"APL_ServiceUninstall")) {
        if (isadmin() == ERROR_ACCESS_DENIED) {
            runelevated();
            return false;
        }
        action = install ? "installation" : "removal";
        if (install) serviceinstall(GetCommandLineW());
        else serviceuninstall();
        return false;
    }
    if (!serviceword(u"APL_ServiceRun")) return true;
    action = "execution";
    return servicestart() == 0;
}

void winservice_install() { guisvc.servicestate = servicestate; }
