// Colour schemes written into the test prefix's registry for a test and
// removed after it, with the colours the test changed given back.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "appshell/cells.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "platform/penv.h"

namespace {

// A scheme value written where the settings store keeps it.
inline void writevalue(const char16_t* path, const void* data, size_t bytes) {
    char16_t key[2048];
    const char16_t* name = registrykey(path, key, 2048);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(penv_regwritebinary(key, name, data, bytes));
}

// The schemes a test writes, removed again with the colours it changed:
// the registry of the test prefix outlives the process.
struct SchemeSandbox {
    std::vector<std::u16string> names;
    CellRGB palette[256], back = sesscellback;
    SchemeServices services = schemesvc;
    bool editorloaded = editorcoloursloaded;
    SchemeSandbox(std::initializer_list<const char16_t*> n) : names(n.begin(), n.end()) {
        std::memcpy(palette, sesscellpalette, sizeof palette);
    }
    ~SchemeSandbox() {
        char16_t key[2048];
        for (const auto& n : names)
            if (registrykey((u"Colours\\Schemes\\" + n + u"\\Data").c_str(), key, 2048))
                RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(key));
        schemehotkeys_free();
        schemesvc = services;
        sessionschemeloaded = false;
        // the editor colours are as unfilled as before (painters tell them from black by it)
        editorcoloursloaded = editorloaded;
        std::memcpy(sesscellpalette, palette, sizeof palette);
        sesscellback = back;
        editorcolours = sessioncolours = printcolours = SchemeColours{};
    }
};

inline std::vector<uint8_t> plainscheme(uint8_t v) {
    std::vector<uint8_t> d(4);
    int32_t n = 256;
    std::memcpy(d.data(), &n, 4);
    for (int c = 0; c < 256; c++) d.insert(d.end(), {uint8_t(c), 0x20, v, v, v});
    return d;
}

// A scheme of one foreground for every element code, and the session's
// line background bg when given.
inline std::vector<uint8_t> sessionscheme(uint8_t v, COLORREF bg) {
    std::vector<uint8_t> d = plainscheme(v);
    int32_t n = 257;
    std::memcpy(d.data(), &n, 4);
    d.insert(d.end(), {250, 0x40, GetRValue(bg), GetGValue(bg), GetBValue(bg)});
    return d;
}

}  // namespace
