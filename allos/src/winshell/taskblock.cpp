// The shared block of auxiliary tasks.
#include "winshell/taskblock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "appshell/w3task.h"
#include "state/aplerror.h"

TaskBlockView taskblock;
HANDLE taskmapping;
char taskrole[8] = "aplmain";

namespace {

const wchar_t ENVNAME[] = L"Quorel_task_swap_env";
constexpr size_t ENVNAMELEN = sizeof ENVNAME / sizeof ENVNAME[0] - 1;

[[noreturn]] void internal(int code, long long detail) { syserror(code, "code: %d", int(detail)); }

// The parent's mapping handle duplicated into this process, or null when the
// variable is not of the right length.
HANDLE attachparent() {
    wchar_t v[64];
    DWORD n = GetEnvironmentVariableW(ENVNAME, v, 64);
    if (!n || n >= 64) aplexit(1);
    if (n != TASKENVLEN) return nullptr;
    unsigned long pid = 0;
    unsigned long long handle = 0;
    if (std::swscanf(v, L"%16lx %16llx", &pid, &handle) != 2) return nullptr;
    HANDLE parent = OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid);
    if (!parent) internal(915, GetLastError());
    HANDLE mine = nullptr;
    if (!DuplicateHandle(parent, reinterpret_cast<HANDLE>(uintptr_t(handle)), GetCurrentProcess(), &mine, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        internal(916, GetLastError());
    CloseHandle(parent);
    if (!mine) internal(917, 0);
    return mine;
}

}  // namespace

void taskblock_open() {
    bool parent = std::strncmp(taskrole, "aplmain", 8) == 0;
    if (parent) {
        taskmapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(TASKBLOCKSIZE), nullptr);
        if (!taskmapping) internal(908, GetLastError());
    } else {
        // A variable of the wrong length leaves no handle: the map below fails.
        taskmapping = attachparent();
    }
    void* v = MapViewOfFile(taskmapping, FILE_MAP_WRITE, 0, 0, TASKBLOCKSIZE);
    if (!v) internal(918, GetLastError());
    if (std::atexit(taskblock_close) != 0) internal(910, errno);
    auto* b = static_cast<uint8_t*>(v);
    taskblock = {b, b + TASKBLOCKHEAD, b + TASKBLOCKHEAD, b + TASKBLOCKSIZE};
    if (parent) {
        const uint64_t head[6] = {uint64_t(uintptr_t(b)), uint64_t(uintptr_t(taskblock.data)),
                                  uint64_t(uintptr_t(taskblock.fill)), uint64_t(uintptr_t(taskblock.end)), 0, 0};
        std::memcpy(b, head, sizeof head);
    }
}

void taskblock_close() {
    if (taskblock.view) UnmapViewOfFile(taskblock.view);
    if (taskmapping) CloseHandle(taskmapping);
    taskblock = {};
    taskmapping = nullptr;
}

void taskblock_env(wchar_t* dst, const wchar_t* src, const wchar_t* value) {
    for (const wchar_t* s = src; *s; s += std::wcslen(s) + 1) {
        if (std::wcsncmp(s, ENVNAME, ENVNAMELEN) == 0 && s[ENVNAMELEN] == L'=') {
            std::wcscpy(dst, ENVNAME);
            dst[ENVNAMELEN] = L'=';
            std::wcscpy(dst + ENVNAMELEN + 1, value);
        } else {
            std::wcscpy(dst, s);
        }
        dst += std::wcslen(dst) + 1;
    }
    *dst = 0;
}
