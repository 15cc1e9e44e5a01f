// Dialog templates made in memory, item by item, for the program's own
// small dialogs.
#pragma once

#include <windows.h>

// A dialog template built item by item: the header, then each item on a
// 4-byte boundary (class atoms 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box).
struct DialogTemplate {
    static constexpr WORD BUTTON = 0x80, EDIT = 0x81, STATIC = 0x82, COMBOBOX = 0x85;
    alignas(4) WORD words[2048];
    size_t n = 0;
    void word(WORD w) { words[n++] = w; }
    void dword(DWORD d) { word(LOWORD(d)), word(HIWORD(d)); }
    void text(const wchar_t* s) {
        do word(*s); while (*s++);
    }
    void align() {
        if (n % 2) word(0);
    }
    void begin(const wchar_t* title, short cx, short cy, WORD items) {
        dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        dword(0);
        word(items);
        word(0), word(0), word(WORD(cx)), word(WORD(cy));
        word(0), word(0);   // no menu, the standard class
        text(title);
        word(8);
        text(L"MS Sans Serif");
    }
    void item(DWORD style, short x, short y, short cx, short cy, int id, WORD atom, const wchar_t* t) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x)), word(WORD(y)), word(WORD(cx)), word(WORD(cy));
        word(WORD(id));
        word(0xFFFF), word(atom);
        text(t);
        word(0);   // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }
    // The dialog run modally, its procedure given p with WM_INITDIALOG.
    INT_PTR run(HWND owner, DLGPROC proc, void* p) const {
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), get(), owner, proc, reinterpret_cast<LPARAM>(p));
    }
};

