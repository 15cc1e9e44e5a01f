// The Language Bar without its window: items read from a key store in key
// order, values stored with the wrong type corrected, the renumbering a save
// makes, the reorder a drag makes, blanks, the layout and the tip texts.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/langbar.h"

namespace {

using T16 = std::char_traits<char16_t>;

std::string narrow(const std::u16string& s) {
    std::string r;
    for (char16_t c : s) r += c < 0x80 ? char(c) : '?';
    return r;
}

struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
};
// LanguageBar\Elements in memory: subkeys in creation order.
struct MemKey {
    bool exists = true;
    int saves = 0;
    std::vector<std::u16string> order;
    std::map<std::u16string, std::map<std::u16string, Value>> keys;

    void put(const std::u16string& key, const std::u16string& name, uint32_t type, const void* p, size_t n) {
        if (!keys.count(key)) order.push_back(key);
        auto* b = static_cast<const uint8_t*>(p);
        keys[key][name] = Value{type, std::vector<uint8_t>(b, b + n)};
    }
    void sz(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
        put(key, name, LBV_SZ, text.c_str(), (text.size() + 1) * 2);
    }
    void subkey(const std::u16string& key) {
        if (!keys.count(key)) order.push_back(key), keys[key];
    }
    std::u16string text(const std::u16string& key, const std::u16string& name) {
        const Value& v = keys.at(key).at(name);
        std::u16string r(v.bytes.size() / 2, u'\0');
        std::memcpy(r.data(), v.bytes.data(), r.size() * 2);
        return r;
    }
};

bool memopen(void* d) { return static_cast<MemKey*>(d)->exists; }
bool memsubkey(void* d, uint32_t i, char16_t* buf, size_t cap) {
    auto* m = static_cast<MemKey*>(d);
    if (i >= m->order.size()) return false;
    const std::u16string& k = m->order[i];
    const size_t n = std::min(k.size(), cap - 1);
    T16::copy(buf, k.data(), n);
    buf[n] = 0;
    return true;
}
bool memget(void* d, const char16_t* key, const char16_t* name, uint32_t* type, void* buf, uint32_t* bytes) {
    auto* m = static_cast<MemKey*>(d);
    auto k = m->keys.find(key);
    if (k == m->keys.end()) return false;
    auto v = k->second.find(name);
    if (v == k->second.end()) return false;
    *type = v->second.type;
    const uint32_t n = std::min<uint32_t>(*bytes, uint32_t(v->second.bytes.size()));
    std::memcpy(buf, v->second.bytes.data(), n);
    *bytes = n;
    return true;
}
bool memset_(void* d, const char16_t* key, const char16_t* name, uint32_t type, const void* buf, uint32_t bytes) {
    static_cast<MemKey*>(d)->put(key, name, type, buf, bytes);
    return true;
}
bool memrecreate(void* d) {
    auto* m = static_cast<MemKey*>(d);
    if (!m->exists) return false;
    m->order.clear();
    m->keys.clear();
    m->saves++;
    return true;
}

class LangBar : public testing::Test {
protected:
    MemKey reg;
    LangBarStore store{&reg, memopen, memsubkey, memget, memset_, memrecreate};
    LangBarItem* items = nullptr;

    void TearDown() override { langbar_free(items); }
    void load() {
        langbar_free(items);
        items = langbar_load(&store);
    }
    std::vector<std::string> keys() {
        std::vector<std::string> r;
        for (LangBarItem* it = items; it; it = it->next) r.push_back(narrow(it->keyname));
        return r;
    }
    LangBarItem* nth(int n) {
        LangBarItem* it = items;
        while (n-- && it) it = it->next;
        return it;
    }
    void three() {
        reg.sz(u"010:alpha", u"av char", u"⍺");
        reg.sz(u"020:omega", u"av char", u"⍵");
        reg.sz(u"030:iota", u"av char", u"⍳");
        load();
    }
};

struct OrderCase {
    const char* name;
    std::vector<std::u16string> subkeys;
    std::vector<std::string> order;
};
const OrderCase ORDERCASES[] = {
    {"NumberedBeforePlain", {u"010:a", u"002:b", u"c"}, {"002:b", "010:a", "c"}},
    {"NumbersNotDigitsCompare", {u"100:x", u"20:y", u"003:z"}, {"003:z", "20:y", "100:x"}},
    {"PlainByCodeUnits", {u"b", u"B", u"ab"}, {"B", "ab", "b"}},
    {"EqualNumbersKeepTheirOrder", {u"004:first", u"004:second", u"002:zero"}, {"002:zero", "004:first", "004:second"}},
};
class LangBarOrder : public LangBar, public testing::WithParamInterface<OrderCase> {};
TEST_P(LangBarOrder, ItemsFollowTheirKeyNames) {
    for (const auto& k : GetParam().subkeys) reg.subkey(k);
    load();
    EXPECT_EQ(keys(), GetParam().order);
}
INSTANTIATE_TEST_SUITE_P(Keys, LangBarOrder, testing::ValuesIn(ORDERCASES),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LangBar, NoKeyGivesNoItemsAndASaveFails) {
    reg.exists = false;
    load();
    EXPECT_EQ(items, nullptr);
    EXPECT_FALSE(langbar_save(&store, items));
}

TEST_F(LangBar, MissingValuesTakeTheirDefaults) {
    reg.sz(u"002:rho", u"av char", u"⍴");
    reg.subkey(u"plain");
    load();
    ASSERT_NE(nth(1), nullptr);
    EXPECT_EQ(std::u16string(nth(0)->display), u"⍴");
    EXPECT_EQ(std::u16string(nth(0)->description), u"rho (⍴)");
    EXPECT_EQ(nth(0)->helptext, nullptr);
    EXPECT_EQ(nth(0)->helptopic, nullptr);
    EXPECT_EQ(std::u16string(nth(1)->description), u"plain ()");
    EXPECT_EQ(nth(0)->flags | nth(1)->flags, 0u);
}

TEST_F(LangBar, AnEmptyDisplayIsABlankSpacer) {
    reg.sz(u"002:gap", u"av char", u"");
    reg.sz(u"002:gap", u"display", u"");
    load();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->flags, LBF_BLANK);
    EXPECT_EQ(std::u16string(items->display), u"");
}

TEST_F(LangBar, ATwoLineBinaryHelpTextBecomesAListOfStrings) {
    const char16_t two[] = u"first line\0second line\0";   // and the list's end
    reg.put(u"002:rho", u"help text", LBV_BINARY, two, sizeof two);
    load();
    EXPECT_EQ(reg.keys[u"002:rho"][u"help text"].type, LBV_MULTISZ);
    EXPECT_EQ(reg.keys[u"002:rho"][u"help text"].bytes.size(), sizeof two);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(std::u16string(items->helptext), u"first line\r\nsecond line\r\n");
}

TEST_F(LangBar, ABinaryStringOfItsOwnLengthBecomesASingleString) {
    const char16_t one[] = u"Shape";
    reg.put(u"002:rho", u"description", LBV_BINARY, one, sizeof one);
    load();
    EXPECT_EQ(reg.keys[u"002:rho"][u"description"].type, LBV_SZ);
    EXPECT_EQ(std::u16string(items->description), u"Shape");
}

struct BinaryCase {
    const char* name;
    std::u16string bytes;   // as stored, without an added end
    uint32_t type;
};
const BinaryCase BINARYCASES[] = {
    {"TextAndItsEnd", std::u16string(u"abc\0", 4), LBV_SZ},
    {"TextWithoutAnEnd", u"abc", LBV_MULTISZ},
    {"TwoStrings", std::u16string(u"a\0b\0\0", 5), LBV_MULTISZ},
    {"JustAnEnd", std::u16string(u"\0", 1), LBV_SZ},
};
class LangBarBinary : public testing::TestWithParam<BinaryCase> {};
TEST_P(LangBarBinary, TheTypeItShouldHaveHad) {
    const std::u16string& b = GetParam().bytes;
    EXPECT_EQ(langbar_binarytype(b.data(), uint32_t(b.size() * 2)), GetParam().type);
}
INSTANTIATE_TEST_SUITE_P(Values, LangBarBinary, testing::ValuesIn(BINARYCASES),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LangBar, ADragRenumbersTheKeysOnSave) {
    three();
    ASSERT_TRUE(langbar_move(&items, nth(2), nth(0)));   // iota before alpha
    ASSERT_TRUE(langbar_save(&store, items));
    EXPECT_EQ(reg.order, (std::vector<std::u16string>{u"002:iota", u"004:alpha", u"006:omega"}));
    EXPECT_EQ(reg.text(u"004:alpha", u"av char"), std::u16string(u"⍺\0", 2));
    load();
    EXPECT_EQ(keys(), (std::vector<std::string>{"002:iota", "004:alpha", "006:omega"}));
}

struct MoveCase {
    const char* name;
    int source, target;   // -1: none
    bool moved;
    std::vector<std::string> order;
};
const MoveCase MOVECASES[] = {
    {"OntoItsSuccessor", 0, 1, false, {"010:alpha", "020:omega", "030:iota"}},
    {"OntoItself", 1, 1, false, {"010:alpha", "020:omega", "030:iota"}},
    {"OntoNothing", 1, -1, false, {"010:alpha", "020:omega", "030:iota"}},
    {"BackToTheFront", 2, 0, true, {"030:iota", "010:alpha", "020:omega"}},
    {"FirstBeforeTheLast", 0, 2, true, {"020:omega", "010:alpha", "030:iota"}},
    {"OneBack", 1, 0, true, {"020:omega", "010:alpha", "030:iota"}},
};
class LangBarMove : public LangBar, public testing::WithParamInterface<MoveCase> {};
TEST_P(LangBarMove, TheSourceGoesBeforeTheTarget) {
    three();
    const MoveCase& c = GetParam();
    EXPECT_EQ(langbar_move(&items, nth(c.source), c.target < 0 ? nullptr : nth(c.target)), c.moved);
    EXPECT_EQ(keys(), c.order);
}
INSTANTIATE_TEST_SUITE_P(Drops, LangBarMove, testing::ValuesIn(MOVECASES),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LangBar, SavingWritesTheHelpTextAsAListAndReadsBackAlike) {
    reg.sz(u"002:rho", u"av char", u"⍴");
    reg.sz(u"002:rho", u"help topic", u"Shape");
    const char16_t two[] = u"Shape of\0an array\0";
    reg.put(u"002:rho", u"help text", LBV_MULTISZ, two, sizeof two);
    load();
    ASSERT_TRUE(langbar_save(&store, items));
    EXPECT_EQ(reg.keys[u"002:rho"][u"help text"].type, LBV_MULTISZ);
    EXPECT_EQ(reg.text(u"002:rho", u"help text"), std::u16string(two, sizeof two / 2));
    EXPECT_EQ(reg.text(u"002:rho", u"help topic"), std::u16string(u"Shape\0", 6));
    EXPECT_EQ(reg.text(u"002:rho", u"display"), std::u16string(u"⍴\0", 2));
    load();
    EXPECT_EQ(std::u16string(items->helptext), u"Shape of\r\nan array\r\n");
}

TEST_F(LangBar, AnInsertedBlankIsSavedAndReadBackAsABlank) {
    three();
    ASSERT_NE(langbar_insertblank(&items, nth(1)), nullptr);
    EXPECT_EQ(keys(), (std::vector<std::string>{"010:alpha", "<blank>", "020:omega", "030:iota"}));
    ASSERT_TRUE(langbar_save(&store, items));
    EXPECT_EQ(reg.order[1], u"004:<blank>");
    load();
    EXPECT_EQ(nth(1)->flags, LBF_BLANK);
    EXPECT_EQ(std::u16string(nth(2)->symbol), u"⍵");
}

TEST_F(LangBar, ADeletedItemLeavesTheOthersInOrder) {
    three();
    langbar_delete(&items, nth(1));
    EXPECT_EQ(keys(), (std::vector<std::string>{"010:alpha", "030:iota"}));
    langbar_delete(&items, nth(0));
    EXPECT_EQ(keys(), (std::vector<std::string>{"030:iota"}));
}

// ---- layout ------------------------------------------------------------------------------------
struct Laid {
    std::vector<const LangBarItem*> item;
    std::vector<LbRect> rect;
};
int collect(const LangBarItem* item, const LbRect* r, void* data) {
    auto* l = static_cast<Laid*>(data);
    l->item.push_back(item);
    l->rect.push_back(*r);
    return 0;
}

class LangBarLayout : public LangBar {
protected:
    LangBarItem keyboard{};
    // "X" 8 by 14, margin and spacing 2, picture 16 by 16
    LangBarMetrics m{8, 14, 2, 2, 16, 16, 200, 100, false};
    Laid laid;
    void SetUp() override {
        keyboard.flags = LBF_KEYBOARD;
        for (int i = 0; i < 12; i++) {
            char16_t key[8] = {u'0', char16_t(u'0' + i / 10), char16_t(u'0' + i % 10), u':', u'k', 0};
            reg.sz(key, u"av char", u"+");
        }
        load();
    }
    void lay() { langbar_foreach(&m, items, &keyboard, collect, &laid); }
};

TEST_F(LangBarLayout, NeighboursShareTheirBorders) {
    lay();
    ASSERT_GE(laid.rect.size(), 3u);
    EXPECT_EQ(laid.rect[0].left, 2);
    EXPECT_EQ(laid.rect[0].top, 2);
    EXPECT_EQ(laid.rect[0].right - laid.rect[0].left, 12);   // one X and two margins
    EXPECT_EQ(laid.rect[0].bottom - laid.rect[0].top, 18);
    EXPECT_EQ(laid.rect[1].left, laid.rect[0].right - 1);
}

TEST_F(LangBarLayout, ARowBreaksBeforeTheKeyboardsPlaceAndTheKeyboardComesLast) {
    m.width = 100;   // reduced to 100 - (16 + 4) = 80
    lay();
    ASSERT_EQ(laid.item.back(), &keyboard);
    EXPECT_EQ(laid.rect.back().left, 80 + 2);
    EXPECT_EQ(laid.rect.back().top, 2);
    // 2, 13, 24, 35, 46, 57, 68: the next would start at 79 and 79 + 11 passes 80
    EXPECT_EQ(laid.rect[6].left, 68);
    EXPECT_EQ(laid.rect[6].top, 2);
    EXPECT_EQ(laid.rect[7].left, 2);
    EXPECT_EQ(laid.rect[7].top, 2 + 18 - 1);
}

TEST_F(LangBarLayout, RowsThatPassTheHeightAreNotLaidOut) {
    m.width = 100;
    m.height = 30;   // the second row's top 19 plus 17 passes 30
    lay();
    EXPECT_EQ(laid.item.size(), 7u + 1);
    EXPECT_EQ(laid.item.back(), &keyboard);
}

TEST_F(LangBarLayout, AVerticalBarLaysOutInColumnsWithTheKeyboardBelow) {
    m.vertical = true;
    m.width = 40;
    m.height = 100;   // reduced to 80
    lay();
    EXPECT_EQ(laid.rect[1].top, laid.rect[0].bottom - 1);
    EXPECT_EQ(laid.rect[1].left, 2);
    EXPECT_EQ(laid.rect.back().left, 2);
    EXPECT_EQ(laid.rect.back().top, 80 + 2);
    // a column of 2, 19, 36, 53; the next would start at 70 and 70 + 17 passes 80
    EXPECT_EQ(laid.rect[4].left, 2 + 12 - 1);
    EXPECT_EQ(laid.rect[4].top, 2);
}

TEST_F(LangBarLayout, ABlankIsOneXWideWhateverItsDisplayAndHitsFindButtons) {
    LangBarItem* blank = langbar_insertblank(&items, items);
    EXPECT_EQ(langbar_buttonsize(&m, blank).right, 8 + 4);
    free(nth(1)->display);
    nth(1)->display = static_cast<char16_t*>(calloc(4, sizeof(char16_t)));
    T16::copy(nth(1)->display, u"abc", 3);
    EXPECT_EQ(langbar_buttonsize(&m, nth(1)).right, 3 * 8 + 4);
    lay();
    EXPECT_EQ(langbar_hit(&m, items, &keyboard, laid.rect[1].left + 1, 5), nth(1));
    EXPECT_EQ(langbar_hit(&m, items, &keyboard, laid.rect.back().left + 3, 5), &keyboard);
    EXPECT_EQ(langbar_hit(&m, items, &keyboard, 1, 1), nullptr);
}

// ---- tips --------------------------------------------------------------------------------------
TEST_F(LangBar, TheTipNamesTheKeyThenTheHelpAndTheLinkWithStyles) {
    LangBarItem it{};
    char16_t help[] = u"Reshape\r\nor shape";
    it.helptext = help;
    char16_t out[LANGBAR_TIPCAP];
    langbar_tiptext(&it, u"Ctrl+R", false, out);
    EXPECT_EQ(std::u16string(out), u"\r\nKeyboard: Ctrl+R\r\n\r\nReshape\r\nor shape");
    langbar_tiptext(&it, nullptr, true, out);
    EXPECT_EQ(std::u16string(out),
              u"\r\nKeyboard: Not available on this layout\r\n\r\nReshape\r\nor shape\r\n<a href=\"\">More</a>");
}

TEST_F(LangBar, ALongHelpTextIsCutButKeepsTheLink) {
    LangBarItem it{};
    std::u16string help(3000, u'h');
    it.helptext = help.data();
    char16_t out[LANGBAR_TIPCAP];
    langbar_tiptext(&it, u"K", true, out);
    const std::u16string s(out);
    EXPECT_EQ(s.size(), LANGBAR_TIPCAP - 1);
    EXPECT_EQ(s.substr(s.size() - 4), u"</a>");
}

}  // namespace
