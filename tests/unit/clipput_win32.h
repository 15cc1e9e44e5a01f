// Putting data on the clipboard as another program does, for the tests of
// the readers of the clipboard.
#pragma once

#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

// The clipboard emptied and each format's bytes set, as another program does.
inline void win_putclip(std::initializer_list<std::pair<UINT, std::string>> data) {
    if (!OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the clipboard could not be opened";
        return;
    }
    EmptyClipboard();
    for (const auto& [f, bytes] : data) {
        HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(b), bytes.data(), bytes.size());
        GlobalUnlock(b);
        SetClipboardData(f, b);
    }
    CloseClipboard();
}
