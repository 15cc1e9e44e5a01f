// File identities and the system time on Windows.
#include "platform/pfile.h"

#include <windows.h>

#include <cstring>
#include <io.h>

#include "platform/penv.h"

static bool identityof(HANDLE h, FileIdentity* id) {
    BY_HANDLE_FILE_INFORMATION fi;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &fi)) return false;
    id->volume = fi.dwVolumeSerialNumber;
    id->index = uint64_t(fi.nFileIndexHigh) << 32 | fi.nFileIndexLow;
    id->filler = 0;
    return true;
}

bool fileidentity(int fd, FileIdentity* id) { return identityof(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), id); }

bool fileidentity_path(const char* path, FileIdentity* id, bool* regular) {
    char16_t w[32768];
    if (native_to16(path, std::strlen(path), w, 32768) == SIZE_MAX) return false;
    // No access asked for: the identity only.  Folders open with backup semantics.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(w), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = identityof(h, id);
    if (ok && regular) *regular = GetFileType(h) == FILE_TYPE_DISK &&
                                  !(GetFileAttributesW(reinterpret_cast<const wchar_t*>(w)) & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return ok;
}

bool samefile(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.index == b.index; }

uint64_t systemfiletime() {
    FILETIME f;
    GetSystemTimePreciseAsFileTime(&f);
    return uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime;
}

std::FILE* pfile_fopen(const char* path, const char* mode) {
    static char16_t w[32768];
    wchar_t m[8];
    size_t k = 0;
    for (; mode[k] && k < 7; k++) m[k] = wchar_t(mode[k]);
    m[k] = 0;
    if (native_to16(path, std::strlen(path), w, 32768) == SIZE_MAX) return nullptr;
    return _wfopen(reinterpret_cast<const wchar_t*>(w), m);
}

bool pfile_mtime(const char* path, int64_t* ms) {
    static char16_t w[32768];
    if (native_to16(path, std::strlen(path), w, 32768) == SIZE_MAX) return false;
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(w), GetFileExInfoStandard, &a)) return false;
    // 100-nanosecond ticks since 1601 to milliseconds since 1970.
    uint64_t t = uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32 | a.ftLastWriteTime.dwLowDateTime;
    *ms = int64_t(t / 10000) - 11644473600000LL;
    return true;
}
