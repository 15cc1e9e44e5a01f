// The idiom texts, the trie built from them, and the crash locator.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "exec/idioms.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

// Walk text through the trie as the scanner would: the first character among
// the header's siblings, each further one among the children.
const IdiomNode* walk(const char16_t* text) {
    const IdiomNode* n = nullptr;
    for (const char16_t* s = text; *s; s++) {
        const IdiomNode* list = n ? n->child : idiomroot.sibling;
        n = nullptr;
        for (const IdiomNode* m = list; m; m = m->sibling)
            if (m->ch == *s) n = m;
        if (!n) return nullptr;
    }
    return n;
}

TEST(IdiomTrie, EveryTextEndsOnItsOwnNumber) {
    idiomtrie_build();
    int recognised = 0;
    for (int i = 0; i < NIDIOMS; i++) {
        if (!idiomtexts[i][0]) continue;
        SCOPED_TRACE(i);
        const IdiomNode* n = walk(idiomtexts[i]);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->index, i);
        recognised++;
    }
    EXPECT_EQ(recognised, NIDIOMS - 10);   // 18, 22, 24, 31-35, 49 and 50 are empty
}

TEST(IdiomTrie, LevelsCarryTheirMarks) {
    idiomtrie_build();
    EXPECT_EQ(idiomroot.ch, 0xFFFF);
    EXPECT_EQ(idiomroot.index, IDX_HEADER);
    EXPECT_EQ(idiomroot.child, nullptr);
    int first = 0;
    for (const IdiomNode* n = idiomroot.sibling; n; n = n->sibling) {
        EXPECT_EQ(n->index, IDX_FIRST);
        first++;
    }
    // the distinct first characters of the texts
    std::u16string seen;
    for (const char16_t* t : idiomtexts)
        if (t[0] && seen.find(t[0]) == std::u16string::npos) seen += t[0];
    EXPECT_EQ(first, int(seen.size()));
    // a prefix that is an idiom of its own and continues into a longer one
    const IdiomNode* n = walk(u"0=⍴");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->index, 15);
    ASSERT_NE(n->child, nullptr);
    EXPECT_EQ(n->child->index, 16);
    EXPECT_EQ(walk(u"⊃⌽")->index, 11);
    EXPECT_EQ(walk(u"⊃¨")->index, IDX_INNER);
    EXPECT_EQ(walk(u"⍴⍳"), nullptr);
}

TEST(IdiomTrie, AlternativesKeepTheTableOrder) {
    idiomtrie_build();
    // "⊃¨⊂" (3) stands before "⊃⌽" (11) in the table, so its branch comes first
    const IdiomNode* d = walk(u"⊃");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->child, nullptr);
    EXPECT_EQ(d->child->ch, u'¨');
    EXPECT_EQ(d->child->sibling->ch, u'⌽');
}

TEST(IdiomTrie, BuildingTwiceChangesNothing) {
    idiomtrie_build();
    const IdiomNode* before = idiomroot.sibling;
    idiomtrie_build();
    EXPECT_EQ(idiomroot.sibling, before);
    EXPECT_EQ(walk(u"⍴⍴")->index, 0);
}

TEST(IdiomTexts, HalfStandsForTheConstant) {
    EXPECT_EQ(std::u16string(idiomtexts[58]), std::u16string(u"⌊") + IDIOM_HALF + u"+");
    EXPECT_EQ(std::u16string(idiomtexts[23]), u"+/∧\\' '=");
    for (const char16_t* t : idiomtexts) EXPECT_LE(std::u16string(t).size(), 53u);
}

class IdiomList : public WsFixture {};

TEST_F(IdiomList, TheNonEmptyTextsWithTheHalfSpelledOut) {
    idiomlist();
    W* v = P(reg(4).pocket);
    ASSERT_EQ(pkind(v), uint32_t(PK_NESTED));
    ASSERT_EQ(pocketcount(v), UW(NIDIOMS - 10));
    W* items = static_cast<W*>(pdata(v));
    auto text = [&](int k) {
        W* t = P(items[k]);
        EXPECT_EQ(ptype(t), uint32_t(ET_WCHAR16));
        return std::u16string(static_cast<const char16_t*>(pdata(t)), pocketcount(t));
    };
    EXPECT_EQ(text(0), u"⍴⍴");
    EXPECT_EQ(text(18), u"↓⍉↑");     // record 19: 18 is empty
    EXPECT_EQ(text(48), u"⌊0.5+");   // record 58, after ten empty records
    slotrelease(&reg(4).pocket);
}

TEST(CrashLocator, BlockNamesTheKeyRanges) {
    CrashLocator loc;
    std::memset(&loc, 0xEE, sizeof loc);
    crashlocator_init(&loc);
    EXPECT_EQ(std::memcmp(loc.block, "Quorel_APL_critical_addresses=  ", 32), 0);
    auto range = [&](int at, uint64_t* addr, uint64_t* size) {
        std::memcpy(addr, loc.block + at, 8);
        std::memcpy(size, loc.block + at + 8, 8);
    };
    uint64_t a, n;
    range(32, &a, &n);
    EXPECT_EQ(a, reinterpret_cast<uintptr_t>(spacetab));
    EXPECT_EQ(n, 512u);
    range(48, &a, &n);
    EXPECT_EQ(n, 8u);
    const uint8_t sig[8] = {170, 3, 17, 16, 17, 1, 233, 164};
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(a), sig, 8), 0);
    range(64, &a, &n);
    EXPECT_EQ(a, reinterpret_cast<uintptr_t>(rootarea));
    EXPECT_EQ(n, 1032u);
    range(80, &a, &n);
    EXPECT_EQ(a, reinterpret_cast<uintptr_t>(rootarea));
    EXPECT_EQ(n, 1024u);
    range(112, &a, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::strncmp(loc.buildid, "BuildID=", 8), 0);
    EXPECT_EQ(std::strlen(loc.buildid), 16u);
    EXPECT_EQ(stackbase_mark, loc.buildid + 16);
}

}  // namespace
