// Running as a Windows service: installing and removing the service, and
// serving the service control manager's requests as the Root's
// ServiceNotification event.
#pragma once

#include <windows.h>

// At start-up, after OLE: with APL_ServiceInstall or APL_ServiceUninstall
// the service is installed or removed and the answer is false (the process
// ends with exit code 9); with APL_ServiceRun the dispatcher starts and the
// answer is whether it did; without any of them true.
bool servicecheck();
// 0 when the process is an administrator, ERROR_ACCESS_DENIED when not, else
// the error of the test.
DWORD isadmin();
void winservice_install();
