// Hot key values: names and typed values.
#include "controls/hotkey.h"

namespace {

// The virtual keys the names and values treat apart.
enum : uint32_t {
    VK_BACK_ = 0x08, VK_TAB_ = 0x09, VK_RETURN_ = 0x0D, VK_SHIFT_ = 0x10, VK_CONTROL_ = 0x11, VK_MENU_ = 0x12,
    VK_ESCAPE_ = 0x1B, VK_SPACE_ = 0x20, VK_F1_ = 0x70, VK_F24_ = 0x87, VK_SUBTRACT_ = 0x6D, VK_OEM_2_ = 0xBF,
    VK_OEM_5_ = 0xDC, VK_DECIMAL_ = 0x6E, VK_DELETE_ = 0x2E
};

int32_t append(char16_t* out, int32_t n, const char16_t* s) {
    while (*s && n < HOTKEYNAMEMAX - 1) out[n++] = *s++;
    out[n] = 0;
    return n;
}

// Keys the system names without the extended-key bit.
bool plainkey(uint32_t k) {
    return k == VK_TAB_ || k == VK_RETURN_ || k == VK_ESCAPE_ || k == VK_SPACE_ || (k >= VK_F1_ && k <= VK_F24_) ||
           k == VK_OEM_2_ || k == VK_OEM_5_;
}

char16_t lower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    return c;
}

}  // namespace

void hotkeyname(uint32_t value, char16_t* out, const HotKeyNames& names) {
    int32_t n = 0;
    out[0] = 0;
    if (value & HK_ALT) n = append(out, n, u"Alt+");
    if (value & HK_CONTROL) n = append(out, n, u"Control+");
    if (value & HK_SHIFT) n = append(out, n, u"Shift+");
    uint32_t k = value & 0xFF, s = (value >> 16) & 0xFF;
    if (k) {
        if (k == VK_BACK_) n = append(out, n, u"Back");
        else if (k == VK_SUBTRACT_) n = append(out, n, u"Num -");
        else {
            if (!s && names.scancode) s = names.scancode(k) & 0xFF;
            char16_t key[32] = {};
            int32_t m = names.keyname ? names.keyname((s << 16) | (plainkey(k) ? 0 : 0x1000000u), key, 31) : 0;
            for (int32_t i = 1; i < m; i++) key[i] = lower(key[i]);
            key[m < 0 ? 0 : m] = 0;
            n = append(out, n, key);
        }
    }
    if (!n) append(out, 0, u"(None)");
}

uint32_t hotkey_typed(uint32_t mods, uint32_t keylp, uint32_t vk) {
    vk &= 0xFF;
    if (vk == VK_BACK_ && !(mods & 7)) return 0;
    if (vk == VK_SHIFT_ || vk == VK_CONTROL_ || vk == VK_MENU_) vk = 0;
    return ((mods & 7) << 8) | (keylp & 0xFF0000) | vk;
}

uint32_t hotkey_numpadkey(uint32_t vk) {
    // Clear, Prior, Next, End, Home, Left, Up, Right, Down, Insert (0x0C, 0x21-0x28, 0x2D)
    switch (vk) {
    case 0x0C: return '5';
    case 0x21: return '9';
    case 0x22: return '3';
    case 0x23: return '1';
    case 0x24: return '7';
    case 0x25: return '4';
    case 0x26: return '8';
    case 0x27: return '6';
    case 0x28: return '2';
    case 0x2D: return '0';
    case VK_DELETE_: return VK_DECIMAL_;
    default: return vk;
    }
}
