// Tool window icons, image lists and the resource library.
#include "winshell/winicons.h"

#include <cwchar>

#include "winshell/winclass.h"
#include "winshell/winutil.h"

HMODULE reslibrary;
HICON toolicons16[NTOOLPICTURES], toolicons32[NTOOLPICTURES];

void loadreslibrary() {
    wchar_t name[MAX_PATH];
    std::swprintf(name, MAX_PATH, L"quores%i%i_%i.dll", 17, 1, 64);
    reslibrary = lib_beside(name);
}

HMODULE resmodule(const wchar_t* name, const wchar_t* type) {
    if (reslibrary && FindResourceW(reslibrary, name, type)) return reslibrary;
    HMODULE own = GetModuleHandleW(nullptr);
    return FindResourceW(own, name, type) ? own : nullptr;
}

void toolbaricons() {
    static const int pictures[] = {16, 17, 21, 23, 22, 10, 24, 25};
    HIMAGELIST small = ImageList_LoadImageW(shellinstance, L"TB_NORMAL", 16, 0, CLR_DEFAULT, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    HIMAGELIST large = ImageList_LoadImageW(shellinstance, L"TB_NORMAL", 32, 0, CLR_DEFAULT, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    for (int p : pictures) {
        if (small) toolicons16[p] = ImageList_GetIcon(small, p, ILD_NORMAL);
        if (large) toolicons32[p] = ImageList_GetIcon(large, p, ILD_NORMAL);
    }
    // The icons are copies of their own.
    if (small) ImageList_Destroy(small);
    if (large) ImageList_Destroy(large);
}

void setwindowicons(HWND window, int picture) {
    bool in = picture >= 0 && picture < NTOOLPICTURES;
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(in ? toolicons16[picture] : nullptr));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(in ? toolicons32[picture] : nullptr));
}

HIMAGELIST createimagelist(int cx, int cy, UINT flags, int initial, int grow) {
    using Maker = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
    static Maker themed;
    static bool looked;
    if (!looked && reslibrary) {
        looked = true;
        themed = reinterpret_cast<Maker>(reinterpret_cast<void*>(GetProcAddress(reslibrary, "Themed_CreateImageList")));
    }
    return themed ? themed(cx, cy, flags, initial, grow) : ImageList_Create(cx, cy, flags, initial, grow);
}
