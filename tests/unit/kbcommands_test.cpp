// The keyboard command table and the keystroke translation: default keys
// with nothing stored, reassigned keys, user character keys in development
// windows and elsewhere, and the names of stored character entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appshell/kbcommands.h"
#include "appshell/kbqueue.h"

namespace {

constexpr int32_t VK_TAB = 0x09, VK_DELETE = 0x2E, VK_INSERT = 0x2D, VK_F1 = 0x70, VK_F5 = 0x74, VK_RETURN = 0x0D;
constexpr int32_t S = KBM_SHIFT, C = KBM_CTRL, A = KBM_ALT;

// What the window side was asked.
struct Seen {
    std::vector<int32_t> offered;
    std::vector<char32_t> sent;
    bool devwindow = true;
    bool ownbinding = false;
};
Seen seen;
const KbscWindow fakewin{
    [](void*, int32_t n) { seen.offered.push_back(n); },
    [](void*) { return seen.devwindow; },
    [](void*, char32_t ch) { seen.sent.push_back(ch); },
    [](int32_t, int32_t) { return seen.ownbinding; },
};

// The stored settings the table loads: keys by code, character entries by name.
struct Stored {
    const char16_t* code;
    uint32_t key;
};
std::vector<Stored> storedkeys;
std::vector<std::pair<std::u16string, uint32_t>> storedchars;
bool clearall;  // every row's key read as none

const KbscSettings stored{
    [](const char16_t* code, uint32_t* key) {
        if (clearall) return *key = 0, true;
        for (const Stored& s : storedkeys)
            if (std::u16string(s.code) == code) return *key = s.key, true;
        return false;
    },
    [](int i, char16_t* name, int cap, uint32_t* data) {
        if (clearall || i >= int(storedchars.size())) return false;
        const auto& e = storedchars[size_t(i)];
        if (int(e.first.size()) >= cap) return false;
        std::memcpy(name, e.first.c_str(), (e.first.size() + 1) * sizeof(char16_t));
        *data = e.second;
        return true;
    },
};

std::vector<int32_t> queued() {
    std::vector<int32_t> q;
    for (int32_t c; (c = typeaheadtake()) != -1;) q.push_back(c);
    return q;
}

class KbCommands : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        kbsc_settables(nullptr, 0, nullptr, 0);
    }
    static void reset() {
        clearall = true;
        kbsc_load(stored);
        clearall = false;
        storedkeys.clear();
        storedchars.clear();
        seen = Seen{};
        kbd_noapllayout = kbd_noaplkeyboard = false;
        flushinput();
    }
    // The keystroke translated: whether consumed, with what it queued.
    static bool press(int32_t vk, int32_t mods, std::vector<int32_t>* q = nullptr) {
        bool consumed = kbsc_translate_keys(fakewin, nullptr, vk, mods);
        std::vector<int32_t> got = queued();
        if (q) *q = got;
        return consumed;
    }
};

TEST_F(KbCommands, TheTableHoldsItsRowsInOrderWithTheirFlags) {
    const KbShortcut* t = kbsc_table();
    EXPECT_EQ(t[0].code, 32767);
    EXPECT_EQ(t[KBSC_ROWS - 1].code, -108);
    int listed = 0;
    for (int i = 0; i < KBSC_ROWS; i++) listed += (t[i].flags & 3) == 1;
    EXPECT_EQ(listed, 45) << "rows the Keyboard Shortcuts page shows";
    const struct {
        const char16_t* code;
        int32_t number, flags;
    } rows[] = {
        {u"CP", -32, 0x11}, {u"CT", -21, 1}, {u"ER", -4, 0}, {u"UC", -8, 0x10}, {u"SA", -112, 1}, {u"PL", -118, 1},
        {u"TO", -101, 1},   {u"IS", -108, 0},
    };
    for (const auto& r : rows) {
        const KbShortcut* k = kbsc_rowbycode(r.code);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->code, r.number);
        EXPECT_EQ(k->flags, r.flags);
    }
    EXPECT_EQ(kbsc_rowbycode(u"ZZ"), nullptr);
    EXPECT_EQ(kbsc_rowbycode(u""), nullptr) << "rows without a code are not found by code";
}

TEST_F(KbCommands, WithNothingStoredEveryActingCommandAnswersToItsDefaultKey) {
    const KbShortcut* t = kbsc_table();
    for (int i = 0; i < KBSC_ROWS; i++) {
        const KbShortcut& r = t[i];
        if (!(r.flags & KBSC_ACTS) || !r.defkey) continue;
        std::vector<int32_t> q;
        EXPECT_TRUE(press(r.defkey, r.defstate, &q)) << "row " << i;
        EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, r.code})) << "row " << i;
    }
    // named keys, and the keys a window handles itself
    const struct {
        const char* what;
        int32_t vk, mods, command;
        bool consumed;
    } keys[] = {
        {"Shift+Delete cuts", VK_DELETE, S, -21, true},
        {"Ctrl+Insert copies", VK_INSERT, C, -32, true},
        {"Ctrl+Shift+Tab goes back", VK_TAB, C | S, -6, true},
        {"Shift+F1 is F13", VK_F1, S, -269, true},
        {"Ctrl+Shift+Alt+F12 is F96", VK_F1 + 11, C | S | A, -352, true},
        {"Enter is the window's own", VK_RETURN, 0, -4, false},
        {"Delete is the window's own", VK_DELETE, 0, -25, false},
        {"F1 is the window's own", VK_F1, 0, -257, false},
    };
    for (const auto& k : keys) {
        std::vector<int32_t> q;
        EXPECT_EQ(press(k.vk, k.mods, &q), k.consumed) << k.what;
        EXPECT_EQ(kbsc_command(k.vk, k.mods), k.command) << k.what;
        EXPECT_EQ(q.size(), k.consumed ? 2u : 0u) << k.what;
    }
    EXPECT_FALSE(press('Q', C)) << "a key no row has";
}

TEST_F(KbCommands, AReassignedCommandAnswersToItsNewKeyAndItsDefault) {
    storedkeys = {{u"CT", kbsc_keycode(VK_F5, 0, 0x3F)}};
    kbsc_load(stored);
    std::vector<int32_t> q;
    EXPECT_TRUE(press(VK_F5, 0, &q));
    EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, -21})) << "F5, whose own row is F5";
    EXPECT_TRUE(press(VK_DELETE, S, &q));
    EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, -21})) << "Shift+Delete, still the default";
    // another command now on Shift+Delete takes it
    kbsc_assign(-30, VK_DELETE, S);
    EXPECT_TRUE(press(VK_DELETE, S, &q));
    EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, -30}));
    EXPECT_EQ(seen.offered, (std::vector<int32_t>{-21, -21, -30})) << "each command was offered to the window";
}

TEST_F(KbCommands, AUserCharacterGoesToADevelopmentWindowThroughTheQueue) {
    storedchars = {{u"0x2373", kbsc_keycode('I', C)}, {u"9076", kbsc_keycode('R', C | A)}, {u"bad", 'B'}};
    kbsc_load(stored);
    ASSERT_EQ(kbsc_charcount(), 2) << "an entry whose name is no character is left out";
    EXPECT_FALSE(press('I', C)) << "an APL layout types its own characters";
    kbd_noapllayout = true;
    std::vector<int32_t> q;
    EXPECT_TRUE(press('I', C, &q));
    EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, KBSC_NOPROCESS, KBSC_NOPROCESS, 0x2373}));
    EXPECT_TRUE(press('R', C | A, &q));
    EXPECT_EQ(q, (std::vector<int32_t>{KBSC_NOPROCESS, KBSC_NOPROCESS, KBSC_NOPROCESS, 9076}));
    // elsewhere it is typed into the window
    seen.devwindow = false;
    EXPECT_TRUE(press('I', C, &q));
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(seen.sent, (std::vector<char32_t>{U'⍳'}));
    EXPECT_FALSE(press(VK_DELETE, S)) << "a command outside a development window is left to it";
}

TEST_F(KbCommands, AWindowsOwnBindingKeepsTheKey) {
    seen.ownbinding = true;
    EXPECT_FALSE(press(VK_DELETE, S));
    EXPECT_TRUE(seen.offered.empty()) << "not offered either";
    EXPECT_EQ(typeaheadcount(), 0);
}

TEST_F(KbCommands, AKeysValueIsTheCurrentKeyElseTheDefault) {
    const struct {
        const char* what;
        int32_t command;
        int which;
        uint32_t value;
    } keys[] = {
        {"Cut's default asked for", -21, 3, 0x100 | VK_DELETE}, {"Cut's current key, none", -21, 1, 0},
        {"F13's default", -269, 2, 0x100 | VK_F1},               {"Ctrl+Shift+Alt F96", -352, 3, 0x700 | (VK_F1 + 11)},
        {"Search has no key", -37, 3, 0},                        {"no such command", -9999, 3, 0},
    };
    for (const auto& k : keys) EXPECT_EQ(kbsc_keyvalue(k.command, k.which), k.value) << k.what;
    kbsc_assign(-21, VK_F5, C);
    EXPECT_EQ(kbsc_keyvalue(-21, 3), 0x200u | VK_F5) << "the key given it";
    EXPECT_EQ(kbsc_keyvalue(-21, 2), 0u) << "the default only when there is no current key";
}

// Key texts of the listing's own: "S+" "C+" "A+" and the key in hex.
void keytext(uint32_t v, char16_t* out) {
    std::u16string t = v ? u"" : u"(None)";
    if (v & 0x100) t += u"S+";
    if (v & 0x200) t += u"C+";
    if (v & 0x400) t += u"A+";
    if (v) t += char16_t(u"0123456789ABCDEF"[(v >> 4) & 15]), t += char16_t(u"0123456789ABCDEF"[v & 15]);
    std::memcpy(out, t.c_str(), (t.size() + 1) * sizeof(char16_t));
}

TEST_F(KbCommands, TheListingHasALineOfFixedColumnsPerShownRow) {
    kbsc_assign(-3, VK_F5, C | S);  // QT
    size_t size = kbsc_listtext(nullptr, keytext);
    std::u16string buf(size, u'?');
    EXPECT_EQ(kbsc_listtext(buf.data(), keytext), size);
    // the longest code is 2, description "Switch focus between the tree view and the editor" 49, key "(None)" 6
    const size_t width = 2 + 49 + 6 + 6;
    EXPECT_EQ(size, width * KBSC_ROWS);
    auto line = [&](size_t i) { return buf.substr(i * width, width); };
    EXPECT_EQ(line(0), u"QT: Quit (and lose changes):" + std::u16string(2 + 49 + 4 - 28, u' ') + u"S+C+74\r\n");
    EXPECT_EQ(line(1).substr(0, 3), u"TB:");
    EXPECT_EQ(line(1).substr(49 + 6, 8), u"C+09  \r\n") << "Ctrl+Tab's default";
    EXPECT_EQ(line(2).substr(49 + 6, 8), u"S+C+09\r\n");
    EXPECT_EQ(line(4).substr(0, 2), u"RS");
    EXPECT_EQ(line(4).substr(49 + 6, 8), u"(None)\r\n");
    EXPECT_EQ(buf[45 * width], u'\0') << "45 lines, then the end";
    EXPECT_EQ(line(44).substr(0, 3), u"S2:") << "the last shown row";
    EXPECT_EQ(buf[45 * width + 1], u' ') << "the rest blank";
}

TEST_F(KbCommands, CharacterEntryNames) {
    const struct {
        const char16_t* name;
        char32_t ch;
    } names[] = {
        {u"0x2373", 0x2373}, {u"0X2a", 0x2A},  {u"9049", 9049}, {u"0x10FFFF", 0x10FFFF}, {u"0x110000", 0},
        {u"0x", 0},          {u"12a", 0},      {u"", 0},        {u"-5", 0},             {u"0xg", 0},
    };
    for (const auto& n : names) EXPECT_EQ(kbsc_charname(n.name), n.ch) << std::string(n.name, n.name + std::char_traits<char16_t>::length(n.name));
}

}  // namespace
