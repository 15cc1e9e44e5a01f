// The Keyboard Shortcuts page's work on the command table: the conflicts a
// key shows, committing a key (asked first or not), and what is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appshell/kbcommands.h"
#include "controls/hotkey.h"

namespace {

constexpr int32_t VK_F5 = 0x74, VK_DELETE = 0x2E;
constexpr uint32_t F5 = VK_F5, CTRLF5 = 0x200 | VK_F5, SHIFTDELETE = 0x100 | VK_DELETE;

// Key names: "F5" and "Delete".
void namedkeys(uint32_t v, char16_t* out) {
    static const HotKeyNames names{[](uint32_t vk) { return vk; },
                                   [](uint32_t lp, char16_t* buf, int32_t) {
                                       const char16_t* s = ((lp >> 16) & 0xff) == VK_F5 ? u"F5" : u"Delete";
                                       int32_t n = 0;
                                       while (s[n]) buf[n] = s[n], n++;
                                       return n;
                                   }};
    hotkeyname(v, out, names);
}

struct Asked {
    int times = 0;
    bool answer = true;
};

class KbPage : public ::testing::Test {
protected:
    void SetUp() override {
        clearkeys();
        saved = kbsc_keyname;
        kbsc_keyname = namedkeys;
    }
    void TearDown() override {
        clearkeys();
        kbsc_keyname = saved;
    }
    static void clearkeys() {
        kbsc_load(KbscSettings{[](const char16_t*, uint32_t* k) { return *k = 0, true; }, nullptr});
    }
    static std::u16string conflicts(const char16_t* code, uint32_t key) {
        char16_t out[128];
        kbsc_conflicttext(code, key, out, 128);
        return out;
    }
    static uint32_t current(const char16_t* code) {
        const KbShortcut* r = kbsc_rowbycode(code);
        return kbsc_keycode(r->curkey, r->curstate);
    }
    static bool commit(const char16_t* code, uint32_t key, Asked* a) {
        return kbsc_commitkey(code, key, a ? +[](void* p) {
            auto* asked = static_cast<Asked*>(p);
            asked->times++;
            return asked->answer;
        } : nullptr, a);
    }
    void (*saved)(uint32_t, char16_t*) = nullptr;
};

TEST_F(KbPage, AKeyShowsTheLastOtherRowOnIt) {
    kbsc_assign(-43, VK_F5, 0);  // ED
    kbsc_assign(-44, VK_F5, 0);  // TC, after ED in the table
    kbsc_assign(-28, VK_F5, KBM_CTRL);  // RD
    const struct {
        const char* what;
        const char16_t* code;
        uint32_t key;
        const char16_t* shown;
    } cases[] = {
        {"two others", u"CT", F5, u"TC:\tTrace\t(F5) (and others)"},
        {"the row itself not counted", u"ED", F5, u"TC:\tTrace\t(F5)"},
        {"the last row shown without its own", u"TC", F5, u"ED:\tEdit\t(F5)"},
        {"by modifiers too", u"CT", CTRLF5, u"RD:\tReformat\t(Control+F5)"},
        {"the scan code not compared", u"CT", 0x3F0000 | CTRLF5, u"RD:\tReformat\t(Control+F5)"},
        {"no key", u"CT", 0, u"<nothing>"},
        {"a key no row has", u"CT", 0x400 | VK_F5, u"<nothing>"},
        {"a default key is no conflict", u"TC", SHIFTDELETE, u"<nothing>"},
        {"no row named", nullptr, CTRLF5, u"RD:\tReformat\t(Control+F5)"},
    };
    for (const auto& c : cases) EXPECT_EQ(conflicts(c.code, c.key), c.shown) << c.what;
    char16_t small[8];
    kbsc_conflicttext(u"CT", F5, small, 8);
    EXPECT_EQ(std::u16string(small), u"TC:\tTra") << "cut to the room given";
}

TEST_F(KbPage, CommittingAKeyAsksFirstAndSetsEveryActingRowOfTheCommand) {
    Asked a;
    a.answer = false;
    EXPECT_FALSE(commit(u"CT", F5, &a));
    EXPECT_EQ(a.times, 1);
    EXPECT_EQ(current(u"CT"), 0u) << "refused: unchanged";
    a.answer = true;
    EXPECT_TRUE(commit(u"CT", F5, &a));
    EXPECT_EQ(a.times, 2);
    EXPECT_EQ(current(u"CT"), F5);
    EXPECT_TRUE(commit(u"CT", 0x3F0000 | F5, &a)) << "the key it has";
    EXPECT_EQ(a.times, 2) << "not asked again";
    EXPECT_TRUE(commit(u"ZZ", F5, &a)) << "a code no row has";
    EXPECT_TRUE(commit(nullptr, F5, &a));
    EXPECT_EQ(a.times, 2);
    EXPECT_TRUE(commit(u"CT", CTRLF5, nullptr)) << "not asked when the box is clear";
    EXPECT_EQ(current(u"CT"), CTRLF5);
    EXPECT_TRUE(commit(u"CT", 0, nullptr));
    EXPECT_EQ(current(u"CT"), 0u) << "no key";
}

std::vector<std::pair<std::u16string, uint32_t>> written;
std::vector<std::u16string> removed;

TEST_F(KbPage, SavingWritesEveryActingRowByItsCodeOrRemovesIt) {
    kbsc_assign(-21, VK_F5, 0);
    kbsc_assign(-30, VK_DELETE, KBM_SHIFT);
    kbsc_assign(-23, VK_F5, KBM_CTRL);  // IN does not act: never stored
    written.clear();
    removed.clear();
    kbsc_savekeys([](const char16_t* code, uint32_t key) { written.push_back({code, key}); },
                  [](const char16_t* code) { removed.push_back(code); });
    const std::vector<std::pair<std::u16string, uint32_t>> keys{{u"CT", F5}, {u"DK", SHIFTDELETE}};
    EXPECT_EQ(written, keys);
    int acting = 0;
    for (int i = 0; i < KBSC_ROWS; i++) acting += (kbsc_table()[i].flags & KBSC_ACTS) && *kbsc_table()[i].name;
    EXPECT_EQ(int(removed.size()), acting - 2) << "every other acting row with a code";
    for (const auto& c : removed) {
        EXPECT_FALSE(c.empty()) << "the function keys' rows have no code to be stored under";
        EXPECT_NE(c, u"IN");
        EXPECT_NE(c, u"CT");
    }
    EXPECT_NE(std::find(removed.begin(), removed.end(), u"QT"), removed.end());
}

}  // namespace
