// Hot key values: the values key-downs make, their readable names with the
// system's key names (a small keyboard of its own here), and NumLock's digits.
#include <gtest/gtest.h>

#include <string>

#include "apltest.h"
#include "controls/hotkey.h"

namespace {

// A keyboard: F5 scan 0x3F, Tab 0x0F, A 0x1E, Home 0x47; names as the
// system gives them, in capitals.  The last lparam asked is kept.
uint32_t lastlp;
uint32_t scanof(uint32_t vk) {
    switch (vk) {
    case 0x74: return 0x3F;
    case 0x09: return 0x0F;
    case 'A': return 0x1E;
    case 0x24: return 0x47;
    default: return 0;
    }
}
int32_t nameof(uint32_t lp, char16_t* buf, int32_t cap) {
    lastlp = lp;
    const char16_t* n = u"";
    switch ((lp >> 16) & 0xFF) {
    case 0x3F: n = u"F5"; break;
    case 0x0F: n = u"TAB"; break;
    case 0x1E: n = u"A"; break;
    case 0x47: n = u"HOME"; break;
    case 0x01: n = u"ÉCHAP"; break;
    }
    int32_t k = 0;
    while (n[k] && k < cap) buf[k] = n[k], k++;
    return k;
}
const HotKeyNames keyboard{scanof, nameof};

std::u16string name(uint32_t v) {
    char16_t out[HOTKEYNAMEMAX];
    hotkeyname(v, out, keyboard);
    return out;
}

struct NameCase {
    const char* what;
    uint32_t value;
    const char16_t* name;
    uint32_t lp;   // the lparam the key's name was asked for (0: not asked)
};

const NameCase namecases[] = {
    {"control F5 typed", 0x3F0000 | HK_CONTROL | 0x74, u"Control+F5", 0x3F0000},
    {"control F5 from the menu, scan code looked up", HK_CONTROL | 0x74, u"Control+F5", 0x3F0000},
    {"control alone", 0x1D0000 | HK_CONTROL, u"Control+", 0},
    {"nothing", 0, u"(None)", 0},
    {"shift back", HK_SHIFT | 0x08, u"Shift+Back", 0},
    {"keypad minus", 0x6D, u"Num -", 0},
    {"all modifiers in order", HK_SHIFT | HK_CONTROL | HK_ALT | 'A', u"Alt+Control+Shift+A", 0x11E0000},
    {"tab has no extended bit", HK_SHIFT | HK_CONTROL | 0x09, u"Control+Shift+Tab", 0x0F0000},
    {"home has the extended bit", 0x24, u"Home", 0x1470000},
    {"letters after the first in lower case", 0x010000 | 0x1B, u"Échap", 0x010000},
    {"a key the system cannot name", 0x2A0000 | HK_ALT | 0x99, u"Alt+", 0x12A0000},
};

class HotKeyNameOf : public ::testing::TestWithParam<NameCase> {};

TEST_P(HotKeyNameOf, ModifiersThenTheKey) {
    const NameCase& c = GetParam();
    lastlp = 0;
    EXPECT_EQ(name(c.value), c.name);
    EXPECT_EQ(lastlp, c.lp);
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyNameOf, ::testing::ValuesIn(namecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(HotKeyName, WithoutKeyNamesTheModifiersStillShow) {
    char16_t out[HOTKEYNAMEMAX];
    hotkeyname(HK_CONTROL | 0x74, out, HotKeyNames{nullptr, nullptr});
    EXPECT_EQ(std::u16string(out), u"Control+");
}

TEST(HotKeyTyped, KeyDownsMakeValues) {
    const struct {
        const char* what;
        uint32_t mods, lp, vk, value;
    } rows[] = {
        {"ctrl then F5", 2, 0x3F0001, 0x74, 0x3F0000 | 512 | 116},
        {"ctrl alone", 2, 0x1D0001, 0x11, 0x1D0000 | 512},
        {"shift alone", 1, 0x2A0001, 0x10, 0x2A0000 | 256},
        {"alt alone", 4, 0x20380001, 0x12, 0x380000 | 1024},
        {"backspace alone clears", 0, 0x0E0001, 0x08, 0},
        {"shift backspace", 1, 0x0E0001, 0x08, 0x0E0000 | 256 | 8},
        {"alt letter", 4, 0x201E0001, 'A', 0x1E0000 | 1024 | 'A'},
        {"a plain letter", 0, 0x1E0001, 'A', 0x1E0000 | 'A'},
    };
    for (const auto& r : rows) EXPECT_EQ(hotkey_typed(r.mods, r.lp, r.vk), r.value) << r.what;
    // what is typed is named back
    EXPECT_EQ(name(hotkey_typed(2, 0x3F0001, 0x74)), u"Control+F5");
    EXPECT_EQ(name(hotkey_typed(2, 0x1D0001, 0x11)), u"Control+");
    EXPECT_EQ(name(hotkey_typed(0, 0x0E0001, 0x08)), u"(None)");
    EXPECT_EQ(name(hotkey_typed(1, 0x0E0001, 0x08)), u"Shift+Back");
}

TEST(HotKeyNumLock, KeypadNavigationKeysBecomeDigits) {
    const uint32_t from[] = {0x0C, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 'A', 0x70};
    const uint32_t to[] = {'5', '9', '3', '1', '7', '4', '8', '6', '2', '0', 0x6E, 'A', 0x70};
    for (size_t i = 0; i < std::size(from); i++) EXPECT_EQ(hotkey_numpadkey(from[i]), to[i]) << from[i];
}

}  // namespace
