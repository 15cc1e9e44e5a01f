// The Workspace Explorer's rules without windows: its title and status
// texts, the names it accepts, the member list's merge with a namespace and
// New Namespace over names on its way.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/captions.h"
#include "oofixture.h"
#include "sysfns/qsym.h"
#include "tools/explorer.h"
#include "tools/wstree.h"

namespace {

// ---- titles and status ----------------------------------------------------------------------

std::u16string wsid() {
    char16_t b[512];
    const size_t n = captionexpand(u"{WSID}", nullptr, b, 512);
    return std::u16string(b, n);
}

class ExplorerTitle : public testing::Test {
protected:
    void TearDown() override { unsetenv("CAPTIONS_EXPLORER"); unsetenv("CAPTIONS_DEFAULT"); }
    std::pair<std::u16string, std::u16string> titles(const char16_t* loc, const char16_t* scope) {
        char16_t bar[EXPLORER_TITLECAP], title[EXPLORER_TITLECAP];
        explorer_titles(loc, scope, bar, EXPLORER_TITLECAP, title, EXPLORER_TITLECAP);
        return {bar, title};
    }
};

TEST_F(ExplorerTitle, TheDefaultTemplateShowsTheLocationInBrackets) {
    auto [bar, title] = titles(u"#.util", u" (Global Scope)");
    EXPECT_EQ(title, wsid() + u" Exploring [#.util]");
    EXPECT_EQ(bar, u"Contents of #.util (Global Scope)");
    auto [bar0, title0] = titles(nullptr, nullptr);
    EXPECT_EQ(title0, wsid() + u" Exploring []") << "nothing listed: the brackets are empty";
    EXPECT_EQ(bar0, u"");
    auto [bar1, title1] = titles(u"#.a", nullptr);
    EXPECT_EQ(bar1, u"Contents of #.a") << "no scope";
}

TEST_F(ExplorerTitle, ATemplateOfItsOwnOrNone) {
    setenv("CAPTIONS_EXPLORER", "{TITLE}: {XLOC} / {xloc}", 1);
    EXPECT_EQ(titles(u"#.b", u" (Local Scope)").second, u"Explorer: #.b / #.b");
#ifndef _WIN32   // the Windows runtime cannot hold an empty variable
    setenv("CAPTIONS_EXPLORER", "", 1);
    EXPECT_EQ(titles(u"#.b", u" (Local Scope)").second, u"Contents of #.b (Local Scope)")
        << "an empty template shows the caption bar's text";
#endif
}

TEST(ExplorerStatus, TheTwoParts) {
    struct {
        const char* what;
        int32_t used, selected, count;
        bool autorefresh;
        const char16_t *part0, *part1;
    } cases[] = {
        {"Counts", 1500, 20, 3, false, u"3 object(s).", u"1500 bytes used (20 bytes selected)"},
        {"UnknownSelection", 10, -1, 1, false, u"1 object(s).", u"10 bytes used (Unknown bytes selected)"},
        {"UnknownUse", -2, 0, 2, false, u"2 object(s).", u"Unknown bytes used (0 bytes selected)"},
        {"KeepTheLastUse", 777, 0, 0, false, u"0 object(s).", u"777 bytes used (0 bytes selected)"},
        {"MinusOneKeepsIt", -1, 5, 0, false, u"0 object(s).", u"777 bytes used (5 bytes selected)"},
        {"AutoRefreshAddsTheFreeSpace", 1, 0, 4, true, u"4 object(s). 1.5Kb free.", u"1 bytes used (0 bytes selected)"},
    };
    for (auto& c : cases) {
        char16_t p0[128], p1[128];
        explorer_statustexts(c.used, c.selected, c.count, c.autorefresh, 1536, p0, p1, 128);
        EXPECT_EQ(std::u16string(p0), c.part0) << c.what;
        EXPECT_EQ(std::u16string(p1), c.part1) << c.what;
    }
}

// ---- the workspace's parts --------------------------------------------------------------------

struct Rows {
    std::vector<std::pair<std::u16string, int32_t>> rows;
    int inserts = 0, removes = 0;
};

const ListStore ROWSTORE = {
    [](void* l) { return static_cast<Rows*>(l)->rows.size(); },
    [](void* l, size_t i, char16_t* b, size_t cap) {
        const std::u16string& s = static_cast<Rows*>(l)->rows[i].first;
        const size_t n = s.size() < cap ? s.size() : cap - 1;
        s.copy(b, n);
        b[n] = 0;
        return n;
    },
    [](void* l, size_t i) { return static_cast<Rows*>(l)->rows[i].second; },
    [](void* l, size_t i, int32_t image) { static_cast<Rows*>(l)->rows[i].second = image; },
    [](void* l, size_t i, const char16_t* t, int32_t image) {
        auto* r = static_cast<Rows*>(l);
        r->rows.insert(r->rows.begin() + long(i), {t, image});
        r->inserts++;
    },
    [](void* l, size_t i) {
        auto* r = static_cast<Rows*>(l);
        r->rows.erase(r->rows.begin() + long(i));
        r->removes++;
    },
};

class ExplorerWorkspace : public OoFixture {
protected:
    static std::vector<std::u16string> boxes;
    static std::vector<std::u16string> asked;
    static bool agree;
    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        boxes.clear(), asked.clear();
        navigate_errorbox = [](const char16_t* t) { boxes.push_back(t); };
    }
    void TearDown() override {
        navigate_errorbox = nullptr;
        OoFixture::TearDown();
    }
    void apl(const char32_t* line) { ASSERT_EQ(run(line), 0u) << "setting up"; }
    std::vector<std::u16string> names(const Rows& r) {
        std::vector<std::u16string> n;
        for (auto& row : r.rows) n.push_back(row.first);
        return n;
    }
    int64_t merge(Rows& r, const char16_t* path, int32_t mask, bool* changed) {
        return wsview_merge(&ROWSTORE, &r, path, mask, true, changed);
    }
    static bool confirm(const char16_t* name, void*) {
        asked.push_back(name);
        return agree;
    }
    // The name class of a name, as ⎕NC gives it, is k.
    bool isnc(const char32_t* name, int k) {
        // 1÷0 is a DOMAIN ERROR
        std::u32string line = U"ncseen←1÷";
        line += char32_t(U'0' + k);
        line += U"=⎕NC '";
        line += name;
        line += U"'";
        return run(line.c_str()) == 0;
    }
};
std::vector<std::u16string> ExplorerWorkspace::boxes;
std::vector<std::u16string> ExplorerWorkspace::asked;
bool ExplorerWorkspace::agree;

TEST_F(ExplorerWorkspace, FreeSpaceFallsWithAHeldValue) {
    EXPECT_GT(explorer_freebytes(), 0u);
    apl(U"big←1000000⍴1.5");
    const uint64_t after = explorer_freebytes();
    EXPECT_GE(uint64_t(heapend - heapstart) * sizeof(W), after + 8000000) << "eight million bytes held";
    apl(U"⎕EX 'big'");
    EXPECT_GE(explorer_freebytes(), after + 8000000) << "free again once nothing holds it";
}

TEST_F(ExplorerWorkspace, ANameIsOneNameWholly) {
    struct {
        const char16_t* text;
        bool valid;
        const char16_t* box;
    } cases[] = {
        {u"abc", true, nullptr},
        {u"_x1", true, nullptr},
        {u"A1_b", true, nullptr},
        {u"1abc", false, u"1abc is not a valid symbol name"},
        {u"a b", false, u"a b is not a valid symbol name"},
        {u"a.b", false, u"a.b is not a valid symbol name"},
        {u"", false, u"<empty> is not a valid symbol name"},
    };
    for (auto& c : cases) {
        boxes.clear();
        EXPECT_EQ(wsview_checkname(c.text), c.valid) << std::string(c.text, c.text + 1);
        if (c.box) EXPECT_EQ(boxes, std::vector<std::u16string>{c.box});
        else EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ExplorerWorkspace, TheMergeKeepsTheRowsThatStay) {
    apl(U"'util'⎕NS⍬ ⋄ util.b←1 ⋄ util.d←2 ⋄ util.⎕FX 'f' '1' ⋄ 'util.inner'⎕NS⍬");
    Rows r;
    bool changed = false;
    const int64_t total = merge(r, u"#.util", NCM_MEMBERS, &changed);
    EXPECT_EQ(names(r), (std::vector<std::u16string>{u"b", u"d", u"f", u"inner"}));
    EXPECT_TRUE(changed);
    EXPECT_GT(total, 0);
    EXPECT_EQ(r.rows[0].second, ICON_VAR);
    EXPECT_EQ(r.rows[2].second, ICON_FN);
    EXPECT_EQ(r.rows[3].second, ICON_SPACE);

    r.inserts = r.removes = 0;
    EXPECT_EQ(merge(r, u"#.util", NCM_MEMBERS, &changed), total);
    EXPECT_FALSE(changed) << "nothing changed: nothing inserted or deleted";
    EXPECT_EQ(r.inserts + r.removes, 0);

    apl(U"util.⎕EX 'd' ⋄ util.c←3 ⋄ util.zz←4");
    merge(r, u"#.util", NCM_MEMBERS, &changed);
    EXPECT_EQ(names(r), (std::vector<std::u16string>{u"b", u"c", u"f", u"inner", u"zz"}));
    EXPECT_EQ(r.inserts, 2);
    EXPECT_EQ(r.removes, 1);

    apl(U"util.⎕EX 'f' ⋄ util.⎕EX 'b' ⋄ util.⎕FX 'b' '1'");
    merge(r, u"#.util", NCM_MEMBERS, &changed);
    EXPECT_EQ(r.rows[0].first, u"b");
    EXPECT_EQ(r.rows[0].second, ICON_FN) << "a row whose member changed class gets its icon";
}

TEST_F(ExplorerWorkspace, TheMergeTakesTheMaskAndTheRoot) {
    apl(U"v←1 ⋄ w←2 ⋄ ⎕FX 'f' '1' ⋄ 'ns'⎕NS⍬");
    Rows r;
    bool changed;
    merge(r, u"#", NCM_FNS, &changed);
    EXPECT_EQ(names(r), std::vector<std::u16string>{u"f"}) << "the functions' group";
    merge(r, u"#", NCM_VARS, &changed);
    EXPECT_EQ(names(r), (std::vector<std::u16string>{u"v", u"w"}));
    EXPECT_EQ(r.removes, 1);
    r.rows.push_back({u"stale", 0});
    merge(r, u"#.nosuch", NCM_VARS, &changed);
    EXPECT_TRUE(r.rows.empty()) << "a namespace that has gone empties the list";
    EXPECT_EQ(wsview_merge(&ROWSTORE, &r, u"#", NCM_VARS, false, &changed), WSV_NOTCOUNTED);
}

TEST_F(ExplorerWorkspace, NewNamespaceMakesEveryPart) {
    apl(U"'util'⎕NS⍬");
    EXPECT_EQ(wsview_newspace(u"a.b.c", u"#", confirm, nullptr), 1);
    EXPECT_TRUE(isnc(U"a.b.c", 9));
    EXPECT_TRUE(asked.empty()) << "nothing was there: no question";
    EXPECT_EQ(wsview_newspace(u"rel", u"#.util", confirm, nullptr), 1);
    EXPECT_TRUE(isnc(U"util.rel", 9)) << "a relative answer is taken from the list's namespace";
    EXPECT_EQ(wsview_newspace(u"  ", u"#", confirm, nullptr), 0);
}

TEST_F(ExplorerWorkspace, NewNamespaceOverAVariableOnItsWayAsksFirst) {
    struct {
        const char* what;
        const char16_t* answer;
        bool agree;
        const char16_t* asked;
        int ncofa;   // afterwards
    } cases[] = {
        {"NoKeepsTheVariable", u"a.b.c", false, u"a", 2},
        {"YesMakesItANamespace", u"a.b.c", true, u"a", 9},
        {"AnAnswerThatNamesTheVariable", u"a", false, u"a", 2},
        {"AnAnswerThatNamesTheVariableYes", u"a", true, u"a", 9},
    };
    for (auto& c : cases) {
        apl(U"⎕EX 'a' ⋄ a←1 2 3");
        asked.clear();
        agree = c.agree;
        wsview_newspace(c.answer, u"#", confirm, nullptr);
        EXPECT_EQ(asked, std::vector<std::u16string>{c.asked}) << c.what;
        EXPECT_TRUE(isnc(U"a", c.ncofa)) << c.what;
    }
    apl(U"⎕EX 'a' ⋄ 'a'⎕NS⍬ ⋄ a.x←5");
    asked.clear();
    agree = false;
    wsview_newspace(u"a.x.y", u"#", confirm, nullptr);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"a.x"}) << "the variable deeper on the way is named";
    EXPECT_TRUE(isnc(U"a.x", 2));
}

}  // namespace
