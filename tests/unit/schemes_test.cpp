// Colour schemes: a scheme's stored record read and written, the settings
// that choose the schemes, and the hot keys that show a scheme while held.
#include "appshell/schemes.h"

#include <gtest/gtest.h>

#include "schemestore.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "appshell/cells.h"
#include "appshell/msgbox.h"

namespace {

struct Box {
    std::u16string text, caption;
    uint32_t style;
};
std::vector<Box> boxes;
int boxanswer = BOX_YES;
auto& store = schemestore;

std::vector<uint8_t> record(std::initializer_list<std::vector<uint8_t>> rows) {
    std::vector<uint8_t> r(4);
    int32_t n = int32_t(rows.size());
    std::memcpy(r.data(), &n, 4);
    for (const auto& row : rows) r.insert(r.end(), row.begin(), row.end());
    return r;
}

std::u16string datapath(const std::u16string& name) { return u"Colours\\Schemes\\" + name + u"\\Data"; }
std::u16string keypath(const std::u16string& name) { return u"Colours\\Schemes\\" + name + u"\\HotKey"; }
void sethotkeyvalue(const std::u16string& name, uint32_t key) {
    store[keypath(name)] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
}

// A scheme whose every element code is drawn in one foreground colour.
std::vector<uint8_t> plainscheme(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> d(4);
    int32_t n = 256;
    std::memcpy(d.data(), &n, 4);
    for (int c = 0; c < 256; c++) d.insert(d.end(), {uint8_t(c), 0x20, r, g, b});
    return d;
}

class Schemes : public ::testing::Test {
  protected:
    BoxServices savedbox;
    // the editor colours and whether a scheme filled them, as before the test
    SchemeColours savededitor;
    bool savedloaded = false;
    void SetUp() override {
        savedbox = boxsvc;
        savededitor = editorcolours;
        savedloaded = editorcoloursloaded;
        boxes.clear();
        boxanswer = BOX_YES;
        boxsvc.show = [](void*, const char16_t* text, const char16_t* caption, uint32_t style) {
            boxes.push_back({text, caption, style});
            return boxanswer;
        };
        schemestore_install();
        schemesinglebcol = true;
        for (const char* v : {"COLOURS_SCHEMENAME", "COLOURS_SESSIONSCHEMENAME", "COLOURS_SINGLEBCOL",
                              "COLOURS_SETTINGS", "PRINTING_SCHEMENAME"})
            unsetenv(v);
    }
    void TearDown() override {
        boxsvc = savedbox;
        schemehotkeys_free();
        schemesvc = SchemeServices{};
        sessionschemeloaded = false;
        editorcolours = savededitor;
        editorcoloursloaded = savedloaded;
    }
};

SchemeColours patterned() {
    SchemeColours s;
    for (size_t i = 0; i < sizeof s; i++) reinterpret_cast<uint8_t*>(&s)[i] = uint8_t(i * 7 + 1);
    return s;
}

TEST_F(Schemes, ARecordOfTheWrongSizeIsRefusedWithTheBoxAndNothingApplied) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    auto withcount = [](int32_t count, size_t size) {
        std::vector<uint8_t> d(size, 0x11);
        if (size >= 4) std::memcpy(d.data(), &count, 4);
        return d;
    };
    const Case cases[] = {
        {"empty", {}},
        {"three bytes", {1, 0, 0}},
        {"negative count", withcount(-1, 4)},
        {"negative count matching in 32 bits", withcount(-858993459, 4 + 1)},
        {"one record short", withcount(2, 9)},
        {"one byte over", withcount(1, 10)},
        {"count whose 32-bit size wraps to the length", withcount(858993460, 8)},
        {"largest count", withcount(INT32_MAX, 4 + 5)},
    };
    for (const Case& c : cases) {
        boxes.clear();
        SchemeColours set = patterned(), before = set;
        EXPECT_EQ(scheme_apply(c.data.data(), c.data.size(), &set), 0u) << c.what;
        EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0) << c.what << ": nothing applied";
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, u"There is an error with the selected scheme");
        EXPECT_NE(boxes[0].caption.find(u"Quorel Vessa-64 Colour Schemes"), std::u16string::npos);
    }
}

TEST_F(Schemes, NoRecordsChangesOnlyTheLampElement) {
    SchemeColours set = patterned(), before = set;
    std::vector<uint8_t> d = record({});
    EXPECT_EQ(scheme_apply(d.data(), d.size(), &set), 4u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(std::memcmp(set.fg[149], before.fg[137], 3), 0);
    EXPECT_EQ(std::memcmp(set.bg[149], before.bg[137], 3), 0);
    std::memcpy(set.fg[149], before.fg[149], 3);
    std::memcpy(set.bg[149], before.bg[149], 3);
    EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0);
}

TEST_F(Schemes, TheFlagsByteChoosesForegroundBackgroundAndStyle) {
    struct Case {
        uint8_t flags;
        bool back;
        uint8_t style;
    };
    const Case cases[] = {
        {0x00, false, 0}, {0x80, false, 0}, {0x01, true, 0},     {0x81, true, 0},
        {0x40, true, 0},  {0xC0, true, 0},  {0x28, false, 0x08}, {0x30, false, 0x10},
        {0xB8, false, 0x18}, {0x27, false, 0},
    };
    for (const Case& c : cases) {
        SchemeColours set{};
        set.style[200] = 0xFF;
        std::vector<uint8_t> d = record({{200, c.flags, 10, 20, 30}});
        ASSERT_EQ(scheme_apply(d.data(), d.size(), &set), 9u) << int(c.flags);
        const uint8_t want[3] = {10, 20, 30}, zero[3] = {};
        EXPECT_EQ(std::memcmp(set.bg[200], c.back ? want : zero, 3), 0) << "flags " << int(c.flags);
        EXPECT_EQ(std::memcmp(set.fg[200], c.back ? zero : want, 3), 0) << "flags " << int(c.flags);
        EXPECT_EQ(set.style[200], c.back ? 0xFF : c.style) << "flags " << int(c.flags);
    }
}

TEST_F(Schemes, OneSyntaxBackgroundColoursEverySyntaxElementButSearchedText) {
    for (bool single : {true, false}) {
        schemesinglebcol = single;
        SchemeColours set{};
        std::vector<uint8_t> d = record({{135, 0x40, 1, 2, 3}, {254, 0x40, 255, 255, 255}, {137, 0x40, 4, 5, 6}});
        ASSERT_EQ(scheme_apply(d.data(), d.size(), &set), d.size());
        const uint8_t white[3] = {255, 255, 255}, zero[3] = {};
        for (int code : {129, 132, 142, 147, 128})
            EXPECT_EQ(std::memcmp(set.bg[code], single ? white : zero, 3), 0) << code << " single " << single;
        EXPECT_EQ(std::memcmp(set.bg[135], single ? white : (const uint8_t[]){1, 2, 3}, 3), 0);
        EXPECT_EQ(std::memcmp(set.bg[150], zero, 3), 0) << "Searched Text keeps its own";
        EXPECT_EQ(std::memcmp(set.bg[250], zero, 3), 0) << "session elements are not syntax";
        // a record after the background is applied over it
        EXPECT_EQ(std::memcmp(set.bg[137], (const uint8_t[]){4, 5, 6}, 3), 0);
        EXPECT_EQ(std::memcmp(set.bg[149], set.bg[137], 3), 0);
    }
}

TEST_F(Schemes, TheWrittenRecordHoldsEveryRowAndReadsBackToTheirColours) {
    for (int32_t k = 0; k < COLOURELEMENTS; k++) {
        colourelements[k].current = uint32_t(k * 3 + 1) | uint32_t(k) << 8 | 0x7Fu << 16;
        colourelements[k].flags |= k == 5 ? CE_SHOWN : 0;
    }
    colourelements[13].flags |= CE_BOLD;
    uint8_t r[SCHEMERECORD];
    scheme_record(r);
    EXPECT_EQ(SCHEMERECORD, 379u);
    int32_t count;
    std::memcpy(&count, r, 4);
    EXPECT_EQ(count, 75);
    EXPECT_EQ(colourelements[5].flags & CE_SHOWN, 0u);
    EXPECT_EQ(r[4 + 5 * 13 + 1], CE_FORE | CE_BOLD);
    schemesinglebcol = false;
    SchemeColours set{};
    ASSERT_EQ(scheme_apply(r, sizeof r, &set), sizeof r);
    for (const ColourElement& e : colourelements) {
        if (!(e.flags & (CE_FORE | CE_BACK))) continue;
        const uint8_t* got = e.flags & CE_BACK ? set.bg[e.code] : set.fg[e.code];
        // the Status background shares code 100 with Information Messages
        if (e.code == 100 && !(e.flags & CE_BACK)) continue;
        EXPECT_EQ(got[0] | got[1] << 8 | got[2] << 16, int(e.current)) << (e.name ? "named" : "background");
    }
    EXPECT_EQ(set.style[134], CE_BOLD) << "Local Name's style";
    colourelements[13].flags &= ~CE_BOLD;
}

TEST_F(Schemes, TheElementTablePairsBackgroundsWithTheirForegrounds) {
    int named = 0;
    for (int32_t k = 0; k < COLOURELEMENTS; k++) {
        const ColourElement& e = colourelements[k];
        if (e.flags & CE_BACK && !e.name) {
            ASSERT_GT(k, 0);
            EXPECT_EQ(colourelements[k - 1].code, e.code) << k;
            EXPECT_TRUE(colourelements[k - 1].flags & CE_FORE) << k;
        }
        if (e.name) named++;
    }
    EXPECT_EQ(colourelements[74].code, 100);
    EXPECT_EQ(colourelements[42].code, 254);
    EXPECT_EQ(std::u16string(colourelements[59].name), u"Session ");
    EXPECT_EQ(colourelements[1].key, 255u) << "red in the low byte";
    EXPECT_EQ(named, 37) << "the dialog lists 37 elements";
}

TEST_F(Schemes, LoadReadsTheNamedValueAndLeavesColoursForAMissingOne) {
    store[datapath(u"Dark")] = record({{250, 0x20, 9, 8, 7}});
    SchemeColours set = patterned(), before = set;
    EXPECT_EQ(scheme_load(u"Missing", &set), 0u);
    EXPECT_EQ(scheme_load(u"", &set), 0u);
    EXPECT_EQ(scheme_load(std::u16string(290, u'x').c_str(), &set), 0u) << "a path past 300 characters";
    EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(scheme_load(u"Dark", &set), 9u);
    EXPECT_EQ(std::memcmp(set.fg[250], (const uint8_t[]){9, 8, 7}, 3), 0);
    store[datapath(u"Bad")] = {2, 0, 0, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(scheme_load(u"Bad", &set), 0u);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Schemes, TheSettingsChooseTheEditorAndSessionSchemes) {
    store[datapath(u"Colours")] = plainscheme(1, 1, 1);
    store[datapath(u"Ed")] = plainscheme(2, 2, 2);
    store[datapath(u"Sess")] = record({{250, 0x40, 5, 5, 5}, {249, 0x20, 6, 6, 6}});
    struct Case {
        const char *editor, *session;
        uint8_t editorfg, sessionfg249;
        const char16_t *editorname, *sessionname;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, 1, u"", u""},
        {"Ed", nullptr, 2, 2, u"Ed", u"Ed"},
        {"Ed", "Sess", 2, 6, u"Ed", u"Sess"},
        {nullptr, "Sess", 1, 6, u"", u"Sess"},
        {"Missing", nullptr, 0, 0, u"", u""},
    };
    for (const Case& c : cases) {
        editorcolours = sessioncolours = SchemeColours{};
        if (c.editor) setenv("COLOURS_SCHEMENAME", c.editor, 1); else unsetenv("COLOURS_SCHEMENAME");
        if (c.session) setenv("COLOURS_SESSIONSCHEMENAME", c.session, 1);
        else unsetenv("COLOURS_SESSIONSCHEMENAME");
        size_t bytes = colours_load();
        EXPECT_EQ(bytes, c.editorfg ? 4 + 5 * 256u : 0u) << c.editor;
        EXPECT_EQ(editorcolours.fg[135][0], c.editorfg) << c.editor;
        EXPECT_EQ(sessioncolours.fg[249][0], c.sessionfg249) << c.editor << "/" << (c.session ? c.session : "-");
        EXPECT_EQ(std::u16string(editorschemename), c.editorname);
        EXPECT_EQ(std::u16string(sessionschemename), c.sessionname);
        if (!c.session) EXPECT_EQ(std::memcmp(sessioncolours.fg, editorcolours.fg, sizeof sessioncolours.fg), 0);
        if (c.session && c.editor) {
            EXPECT_EQ(sesscellpalette[249].r, 6) << "the session window paints in the session colours";
            EXPECT_EQ(sesscellback.r, 5) << "on the background of its lines";
        }
    }
    setenv("COLOURS_SETTINGS", "5", 1);
    colours_load();
    EXPECT_EQ(colouringmask, 5);
    unsetenv("COLOURS_SETTINGS");
    colours_load();
    EXPECT_EQ(colouringmask, -1);
    unsetenv("COLOURS_SCHEMENAME");
    unsetenv("COLOURS_SESSIONSCHEMENAME");
}

// The keyboard as the fake window side sees it: the key held for so many
// pumps, the modifiers in effect; a key arriving meanwhile.
int heldpumps, pumps, mods, nestedvk;
bool nestedtaken;
uint8_t seenwhileheld;
int recolours;

class SchemeHotKeys : public Schemes {
  protected:
    void SetUp() override {
        Schemes::SetUp();
        heldpumps = pumps = mods = nestedvk = recolours = 0;
        nestedtaken = false;
        schemesvc.modifiers = [] { return mods; };
        schemesvc.keydown = [](int) { return pumps < heldpumps; };
        schemesvc.pump = [] {
            pumps++;
            seenwhileheld = editorcolours.fg[135][0];
            if (nestedvk) nestedtaken = scheme_hotkey(nestedvk, 0);
        };
        schemesvc.recolour = [] { recolours++; };
        store[datapath(u"Colours")] = plainscheme(1, 1, 1);
        store[datapath(u"Hot")] = plainscheme(7, 7, 7);
        sethotkeyvalue(u"Hot", 'H' | 2 << 8 | 0x23 << 16);   // Ctrl+H
        store[datapath(u"Other")] = plainscheme(9, 9, 9);
        sethotkeyvalue(u"Other", 0);
        colours_load();
    }
};

TEST_F(SchemeHotKeys, OnlySchemesWithAKeyAreListed) {
    uint32_t key = 0;
    EXPECT_EQ(std::u16string(schemehotkey_at(0, &key)), u"Hot");
    EXPECT_EQ(key, 'H' | 2u << 8 | 0x23u << 16);
    EXPECT_EQ(schemehotkey_at(1, &key), nullptr);
    EXPECT_EQ(schemehotkeys_load(), 1);
}

TEST_F(SchemeHotKeys, HoldingTheKeyShowsTheSchemeAndReleasingRestores) {
    mods = 2;
    heldpumps = 3;
    EXPECT_TRUE(scheme_hotkey('H', 0));
    EXPECT_EQ(pumps, 3) << "pumped while held";
    EXPECT_EQ(seenwhileheld, 7) << "the hot scheme shown while held";
    EXPECT_EQ(editorcolours.fg[135][0], 1) << "the configured scheme back";
    EXPECT_EQ(sessioncolours.fg[135][0], 1);
    EXPECT_GE(recolours, 2);
}

TEST_F(SchemeHotKeys, KeysThatAreNotTheHotKeyOrRepeatAreLeftAlone) {
    struct Case {
        const char* what;
        int vk, mods;
        uint32_t flags;
    };
    const Case cases[] = {
        {"auto-repeat", 'H', 2, 1u << 30},
        {"no Ctrl", 'H', 0, 0},
        {"Ctrl+Shift", 'H', 3, 0},
        {"another key", 'J', 2, 0},
    };
    for (const Case& c : cases) {
        mods = c.mods;
        heldpumps = 5;
        pumps = 0;
        EXPECT_FALSE(scheme_hotkey(c.vk, c.flags)) << c.what;
        EXPECT_EQ(pumps, 0) << c.what;
        EXPECT_EQ(editorcolours.fg[135][0], 1) << c.what;
    }
}

TEST_F(SchemeHotKeys, KeysWhileShownAreConsumedWithoutASecondDisplay) {
    mods = 2;
    heldpumps = 2;
    nestedvk = 'H';
    EXPECT_TRUE(scheme_hotkey('H', 0));
    EXPECT_TRUE(nestedtaken);
    EXPECT_EQ(pumps, 2) << "the nested key started no loop of its own";
    nestedvk = 'Q';
    pumps = 0;
    EXPECT_TRUE(scheme_hotkey('H', 0));
    EXPECT_TRUE(nestedtaken) << "any key is consumed while a scheme is shown";
}

TEST_F(SchemeHotKeys, ChangingAModifierEndsTheDisplay) {
    mods = 2;
    heldpumps = 100;
    schemesvc.pump = [] {
        pumps++;
        if (pumps == 2) mods = 3;
    };
    EXPECT_TRUE(scheme_hotkey('H', 0));
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(editorcolours.fg[135][0], 1);
}

TEST_F(SchemeHotKeys, AKeyHeldByAnotherSchemeIsGivenUpOnlyWhenTheUserAgrees) {
    uint32_t ctrlh = 'H' | 2 << 8;
    EXPECT_TRUE(scheme_claimhotkey(nullptr, u"Hot", ctrlh)) << "its own key";
    EXPECT_TRUE(scheme_claimhotkey(nullptr, u"Other", 'K')) << "a free key";
    EXPECT_TRUE(boxes.empty());
    boxanswer = BOX_NO;
    EXPECT_FALSE(scheme_claimhotkey(nullptr, u"Other", ctrlh));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The selected hotkey is already in use for the colour scheme Hot. Do you want to use "
                             u"this hotkey for the colour scheme Other instead?");
    EXPECT_EQ(boxes[0].style, MB_YESNOBOX);
    uint32_t key;
    EXPECT_NE(schemehotkey_at(0, &key), nullptr) << "No keeps the other's key";
    boxanswer = BOX_YES;
    colourelements[1].current = 0x123456;
    EXPECT_TRUE(scheme_save(nullptr, u"Other", ctrlh));
    EXPECT_EQ(store[datapath(u"Other")].size(), SCHEMERECORD);
    ASSERT_NE(schemehotkey_at(0, &key), nullptr);
    EXPECT_EQ(std::u16string(schemehotkey_at(0, &key)), u"Other");
    EXPECT_EQ(key, ctrlh);
    EXPECT_EQ(schemehotkey_at(1, &key), nullptr) << "Hot gave its key up";
    EXPECT_EQ(store[keypath(u"Hot")], (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
