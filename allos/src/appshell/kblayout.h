// Which keys type which characters on the active keyboard layout: an APL
// layout's own library, the system's key scan, or the user's character
// keys; whether APL can be typed at all and whether Ctrl+X types an APL
// character (then Ctrl+C, Ctrl+V and Ctrl+X are not the clipboard's).
#pragma once

#include <cstdint>

// A key scan: virtual key in the low byte, shift state (1 Shift, 2 Ctrl,
// 4 Alt) in the next; KBD_NOKEY when the character cannot be typed.
constexpr int32_t KBD_NOKEY = -1;

// What the window system answers about the active layout.
struct KbdLayoutSvc {
    // The active layout's identifier into id (cap units) when it is an APL
    // input-method layout ("E099..."); false otherwise.
    bool (*apllayout)(char16_t* id, int cap);
    // The layout library's key for a character (0xffff for none or no library).
    uint32_t (*libkeyscan)(const char16_t* id, char32_t ch);
    // The library's answer whether Ctrl+X types an APL character (0 without one).
    int (*isaplkey)(const char16_t* id);
    // The system's key scan for the character on the active layout.
    int32_t (*syskeyscan)(char32_t ch);
};
extern KbdLayoutSvc kbdlayoutsvc;

// Whether a layout identifier names an APL input-method layout.
bool kbd_isaplid(const char16_t* id);
int32_t kbd_vkscan(char32_t ch);
bool kbd_ctrlxapl();
// kbd_vkscan, else the user character key of the character; KBD_NOKEY for none.
int32_t kbd_charkey(char32_t ch);
// Sets the no-APL-layout and Ctrl+X-free flags for the active layout.
void kbd_probe();
// The position of a character in the atomic vector in force, -1 for none.
int kbd_avposition(char32_t ch);
