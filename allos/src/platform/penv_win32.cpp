// Process environment on Windows.
#include "platform/penv.h"
#include "platform/ptmconv.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <io.h>
#include <fcntl.h>

#include "platform/pposix.h"

// Windows' 16-bit text is the interpreter's.
static const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
static size_t from16(const wchar_t* s, char* buf, size_t cap) {
    size_t n = native_from16(reinterpret_cast<const char16_t*>(s), wcslen(s), buf, cap);
    return n == SIZE_MAX ? 0 : n;
}

const char* penv_getenv(const char* name) { return std::getenv(name); }

size_t penv_errtext(uint32_t code, char* buf, size_t cap) {
    wchar_t w[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, w, 512,
                             nullptr);
    while (n && (w[n - 1] == L'\r' || w[n - 1] == L'\n' || w[n - 1] == L' ')) n--;
    w[n] = 0;
    return n ? from16(w, buf, cap) : 0;
}

bool penv_isatty(int fd) { return pposix_isatty(fd) != 0; }

bool penv_fdopen(int fd) { return _get_osfhandle(fd) != -1; }

bool penv_nullfd(int fd) {
    int d = _open("NUL", _O_RDWR | _O_BINARY);
    if (d < 0) return false;
    if (d == fd) return true;
    bool ok = _dup2(d, fd) == 0;
    _close(d);
    return ok;
}

size_t penv_exepath(char* buf, size_t cap) {
    wchar_t w[32768];
    DWORD n = GetModuleFileNameW(nullptr, w, 32768);
    if (n == 0 || n >= 32768) return 0;
    return from16(w, buf, cap);
}

// The user's files folder: the Documents folder.
size_t penv_configdir(char* buf, size_t cap) {
    wchar_t w[MAX_PATH + 1];
    if (!SHGetSpecialFolderPathW(nullptr, w, CSIDL_PERSONAL, FALSE)) return 0;
    return from16(w, buf, cap);
}

size_t penv_documentsdir(char* buf, size_t cap) {
    wchar_t w[MAX_PATH + 1];
    if (!SHGetSpecialFolderPathW(nullptr, w, CSIDL_PERSONAL, TRUE)) return 0;
    return from16(w, buf, cap);
}

bool penv_mkdirs(const char* path) {
    wchar_t w[32768];
    size_t n = native_to16(path, std::strlen(path), reinterpret_cast<char16_t*>(w), 32768);
    if (n == SIZE_MAX || n == 0) return false;
    for (size_t i = 1; i <= n; i++) {
        if (w[i] != L'\\' && w[i] != L'/' && w[i] != 0) continue;
        if (i == 2 && w[1] == L':') continue;   // a drive
        wchar_t c = w[i];
        w[i] = 0;
        if (!CreateDirectoryW(w, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        w[i] = c;
    }
    DWORD a = GetFileAttributesW(w);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

size_t penv_username(char* buf, size_t cap) {
    wchar_t w[257];
    DWORD n = 257;
    if (!GetUserNameW(w, &n)) return 0;
    size_t k = from16(w, buf, cap);
    return k;
}

void penv_localtime(int32_t t[7]) {
    SYSTEMTIME s;
    GetLocalTime(&s);
    t[0] = s.wYear;
    t[1] = s.wMonth;
    t[2] = s.wDay;
    t[3] = s.wHour;
    t[4] = s.wMinute;
    t[5] = s.wSecond;
    t[6] = s.wMilliseconds;
}

bool penv_localtimeat(int64_t secs, int32_t t[7]) {
    __time64_t s = secs;
    std::tm lt{};
    if (_localtime64_s(&lt, &s) != 0) return false;
    tmtoitems(lt, t);
    return true;
}

int64_t penv_mktime(const int32_t t[7]) {
    std::tm lt = itemstotm(t);
    return int64_t(_mktime64(&lt));
}

const char16_t** penv_args(int, char**, int* n) {
    int argc;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return nullptr;
    *n = argc > 1 ? argc - 1 : 0;
    // The array stays allocated for the life of the process.
    return const_cast<const char16_t**>(reinterpret_cast<char16_t**>(argv + 1));
}

bool penv_optionword(uint32_t* word) {
    *word = 0;
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(10));   // RT_RCDATA
    if (!r || SizeofResource(nullptr, r) < 4) return true;
    HGLOBAL g = LoadResource(nullptr, r);
    const unsigned char* p = g ? static_cast<const unsigned char*>(LockResource(g)) : nullptr;
    if (p) *word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

bool penv_hasregistry() { return true; }

namespace {

// Value name under key set to bytes of data of the type (the key made as
// needed), or deleted when data is null.
bool setvalue(const char16_t* key, const char16_t* name, DWORD type, const void* data, size_t bytes) {
    HKEY k;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, W(key), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_CREATE_SUB_KEY | KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r;
    if (data) {
        r = RegSetValueExW(k, W(name), 0, type, static_cast<const BYTE*>(data), DWORD(bytes));
    } else {
        r = RegDeleteValueW(k, W(name));
        if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
    }
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

}  // namespace

bool penv_regwrite(const char16_t* key, const char16_t* name, const char16_t* text) {
    size_t n = text ? std::char_traits<char16_t>::length(text) : 0;
    return setvalue(key, name, REG_SZ, text, (n + 1) * sizeof(char16_t));
}

bool penv_regwritebinary(const char16_t* key, const char16_t* name, const void* data, size_t bytes) {
    // an empty value is still a value, not a deletion
    return setvalue(key, name, REG_BINARY, data ? data : "", data ? bytes : 0);
}

size_t penv_regreadbinary(const char16_t* key, const char16_t* name, void* buf, size_t size) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(key), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return 0;
    DWORD type, got = buf ? DWORD(size) : 0;
    LONG r = RegQueryValueExW(k, W(name), nullptr, &type, static_cast<BYTE*>(buf), &got);
    RegCloseKey(k);
    return r == ERROR_SUCCESS && type == REG_BINARY ? got : 0;
}

bool penv_regdeletekey(const char16_t* key) {
    LONG r = RegDeleteTreeW(HKEY_CURRENT_USER, W(key));
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

long penv_regread(const char16_t* key, const char16_t* name, char16_t* buf, size_t cap) {
    if (cap) buf[0] = 0;
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(key), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return -1;
    static BYTE data[65536 + 2];
    DWORD type, size = 65536;
    LONG r = RegQueryValueExW(k, W(name), nullptr, &type, data, &size);
    RegCloseKey(k);
    if (r != ERROR_SUCCESS) return -1;
    char text[24];
    const char16_t* v;
    size_t n;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        data[size] = data[size + 1] = 0;
        v = reinterpret_cast<const char16_t*>(data);
        n = 0;
        while (n < size / 2 && v[n]) n++;
    } else if (type == REG_DWORD && size == 4) {
        uint32_t d;
        std::memcpy(&d, data, 4);
        n = size_t(std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(d)));
        v = nullptr;
    } else if (type == REG_QWORD && size == 8) {
        uint64_t d;
        std::memcpy(&d, data, 8);
        n = size_t(std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(d)));
        v = nullptr;
    } else {
        return -1;
    }
    if (n + 1 > cap) return -1;
    for (size_t i = 0; i < n; i++) buf[i] = v ? v[i] : char16_t(text[i]);
    buf[n] = 0;
    return long(n);
}

bool penv_eventlog(const char* source, int type, int category, uint32_t id, const char* text) {
    wchar_t name[260], wide[4096];
    if (!MultiByteToWideChar(CP_UTF8, 0, source, -1, name, 260) || !MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 4096))
        return false;
    HANDLE h = RegisterEventSourceW(nullptr, name);
    if (!h) return false;
    const wchar_t* strings[1] = {wide};
    BOOL ok = ReportEventW(h, WORD(type), WORD(category), DWORD(id), nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(h);
    return ok != 0;
}

uint64_t penv_pid() { return GetCurrentProcessId(); }

// The parent's identifier from the process's basic information (the field
// at byte 40); a failing status (either top bit) or the value 3 gives none.
bool penv_ppid(uint64_t* id) {
    using QueryFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    HMODULE nt = GetModuleHandleW(L"ntdll.dll");
    auto query = nt ? reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(nt, "NtQueryInformationProcess")))
                    : nullptr;
    if (!query) return false;
    alignas(8) unsigned char info[48];
    LONG status = query(GetCurrentProcess(), 0, info, sizeof info, nullptr);
    if (static_cast<ULONG>(status) & 0xC0000000u) return false;
    uint64_t parent;
    std::memcpy(&parent, info + 40, sizeof parent);
    if (parent == 3) return false;
    *id = parent;
    return true;
}

// The owner's security identifier as text, kept after the first success.
size_t penv_userid(char* buf, size_t cap) {
    static char sid[256];
    if (!sid[0]) {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (GetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                            nullptr, nullptr, &sd) != ERROR_SUCCESS)
            return 0;
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(owner, &text)) {
            if (!from16(text, sid, sizeof sid)) sid[0] = 0;
            LocalFree(text);
        }
        LocalFree(sd);
    }
    size_t n = std::strlen(sid);
    if (n == 0 || n >= cap) return 0;
    std::memcpy(buf, sid, n + 1);
    return n;
}

const char penv_nulldevice[] = "nul";

void penv_libfree(void* handle) {
    if (handle) FreeLibrary(static_cast<HMODULE>(handle));
}
