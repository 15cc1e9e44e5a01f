// The development tools' resource library as the tests load it (from where
// the build puts it), and the program's resource library handle set to it
// for a scope.
#pragma once

#include <windows.h>

#include <string>

#include "winshell/winicons.h"

inline HMODULE reslib_built() {
    static HMODULE lib = [] {
        std::string p = QUOREL_RESLIB;
        return LoadLibraryW((L"Z:" + std::wstring(p.begin(), p.end())).c_str());
    }();
    return lib;
}

// reslibrary is module while the object lives, then what it was.
class ResLibraryAs {
public:
    explicit ResLibraryAs(HMODULE module) : saved_(reslibrary) { reslibrary = module; }
    ~ResLibraryAs() { reslibrary = saved_; }
    ResLibraryAs(const ResLibraryAs&) = delete;
    ResLibraryAs& operator=(const ResLibraryAs&) = delete;

private:
    HMODULE saved_;
};
