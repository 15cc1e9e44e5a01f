// The parts of running as a Windows service that are plain text and numbers:
// the service's name from its setting, the command line the service control
// manager is to start, the status record APL code changes and the failure
// reports.  The calls to the service control manager are the window side's.
#pragma once

#include <cstddef>
#include <cstdint>

// A service name holds at most 499 characters; a longer setting value gives
// the empty name (the action is still attempted and its failure reported).
constexpr size_t SERVICENAMEMAX = 500;
void service_name(const char16_t* value, char16_t* out);

// Where the arguments of a command line begin: after its first word (the
// program, quoted or up to the first blank).
const char16_t* service_args(const char16_t* cmdline);

// The binary path of the installed service: module quoted, then the arguments
// of cmdline (its first word, the program, dropped) with an argument that
// begins "APL_ServiceInstall" changed to begin "    APL_ServiceRun" (same
// length), then " RunAsService=1".  The length written into out (cap
// characters with the terminator), or -1 when it does not fit.
int64_t service_cmdline(const char16_t* module, const char16_t* cmdline, char16_t* out, size_t cap);

// The service status: type, state, controls accepted, Win32 exit code,
// service-specific exit code, check point, wait hint.
constexpr int SERVICESTATUSN = 7;
// SetServiceState's argument replaces the first n fields (the rest stay);
// false (a DOMAIN ERROR for the caller) when n is above 7 or an item does not
// fit 32 bits unsigned.
bool service_setstate(uint32_t* status, const int64_t* items, int64_t n);

// "Service <name> <action> failed: (<api> failed, error code = <code>)".
void service_failtext(char* buf, size_t cap, const char16_t* name, const char* action, const char* api, uint32_t code);
