// Name completion: the word a text ends with, the sources of candidates and
// the array the service makes of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/memory.h"
#include "appshell/w3task.h"
#include "oofixture.h"
#include "session/recentws.h"
#include "session/complete.h"
#include "sifixture.h"

namespace {

using Names = std::vector<std::u16string>;

int take(void* target, const char16_t* text, int, int32_t) {
    static_cast<Names*>(target)->push_back(text);
    return 1;
}

class Complete : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
        prefix(1);
        for (const char32_t* line : {U"ns←⎕NS⍬", U"ns.foo←1", U"ns.fob←2", U"ns.bar←3", U"four←4", U"ref←ns ns"})
            ASSERT_EQ(run(line), 0u) << int(line[0]);
    }
    static void prefix(int32_t size) {
        AcSettings s{1, size, 1, 10, 3, 32, 1, 0};
        acsettings(&s);
    }
    // What the text offers with the flags; the replace length in *replace.
    static Names offered(const std::u32string& text, int32_t flags, UW* replace = nullptr) {
        Names got;
        UW r = 0;
        int n = autocomplete(text.data(), text.size(), flags, take, &got, &r);
        EXPECT_EQ(size_t(n), got.size());
        if (replace) *replace = r;
        return got;
    }
    static bool has(const Names& v, const std::u16string& s) {
        for (const auto& x : v)
            if (x == s) return true;
        return false;
    }
};

constexpr int32_t ALL = ACF_NAMES | ACF_COMMANDS | ACF_KEYWORDS;

struct Case {
    const char* what;
    const char32_t* text;
    int32_t flags;
    const char16_t* offered;   // one candidate that must be offered (null: nothing at all)
    const char16_t* refused;   // one that must not be
    UW replace;
};

const Case CASES[] = {
    {"quad i offers the system names in lower case", U"⎕i", ALL, u"⎕io", u"⎕IO", 2},
    {"quad I offers them in upper case", U"⎕I", ALL, u"⎕IO", u"⎕io", 2},
    {"a whole system name is not offered for itself", U"⎕IO", ALL, nullptr, u"⎕IO", 3},
    {"a colon offers keywords as they are written", U":i", ALL, u":If", u":IF", 2},
    {"keywords only when asked for", U":i", ACF_NAMES, nullptr, u":If", 2},
    {"a parenthesis offers commands in lower case", U")lo", ALL, u")load", u")LOAD", 3},
    {"and in upper case", U")LO", ALL, u")LOAD", u")load", 3},
    {"commands only when asked for", U")lo", ACF_NAMES, nullptr, u")load", 3},
    {"a name of the current namespace", U"fo", ALL, u"four", u"foo", 2},
    {"names only when asked for", U"fo", ACF_COMMANDS, nullptr, u"four", 2},
    {"names are matched with their case", U"FO", ALL, nullptr, u"four", 2},
    {"a namespace's names after its name", U"ns.fo", ALL, u"foo", u"four", 2},
    {"the root's names after #", U"#.fo", ALL, u"four", u"foo", 2},
    {"the word after an expression", U"x←1+ns.fo", ALL, u"fob", u"four", 2},
    {"a namespace through an array's first item", U"ref.ba", ALL, u"bar", nullptr, 2},
    {"an undefined name before the stop makes the whole text the word", U"zz.fo", ALL, nullptr, u"foo", 5},
    {"a name is not offered for itself", U"four", ALL, nullptr, u"four", 4},
};

class CompleteCases : public Complete, public testing::WithParamInterface<Case> {};

TEST_P(CompleteCases, OffersWhatTheWordBegins) {
    const Case& c = GetParam();
    UW replace = 0;
    Names got = offered(c.text, c.flags, &replace);
    if (c.offered) {
        EXPECT_TRUE(has(got, c.offered));
    } else {
        EXPECT_TRUE(got.empty()) << got.size();
    }
    if (c.refused) {
        EXPECT_FALSE(has(got, c.refused));
    }
    EXPECT_EQ(replace, c.replace);
}

INSTANTIATE_TEST_SUITE_P(Words, CompleteCases, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& i) { return casename(i.param.what, i.index); });

TEST_F(Complete, EveryQuadCandidateBeginsWithTheWordInItsCase) {
    Names got = offered(U"⎕i", ALL);
    ASSERT_FALSE(got.empty());
    for (const auto& s : got) {
        EXPECT_EQ(s.substr(0, 2), u"⎕i");
        for (char16_t c : s) EXPECT_FALSE(c >= u'A' && c <= u'Z');
    }
}

TEST_F(Complete, ANamespacesNamesComeInOrderAndOnlyTheOnesThatBeginWithTheWord) {
    EXPECT_EQ(offered(U"ns.fo", ACF_NAMES), (Names{u"fob", u"foo"}));
    // an empty word is shorter than the least prefix size, unless that is 0
    EXPECT_TRUE(offered(U"ns.", ACF_NAMES).empty());
    prefix(0);
    EXPECT_EQ(offered(U"ns.", ACF_NAMES), (Names{u"bar", u"fob", u"foo"}));
}

TEST_F(Complete, APrefixSizeAboveTheWordOffersNothingButStillSaysWhatItReplaces) {
    prefix(3);
    UW replace = 0;
    EXPECT_TRUE(offered(U"fo", ALL, &replace).empty());
    EXPECT_EQ(replace, 2u);
    EXPECT_EQ(offered(U"fou", ALL), (Names{u"four"}));
}

TEST_F(Complete, ACurrentNamespaceComesBackAfterAQualifiedWord) {
    // (addresses, not held across the allocations: the heap may move)
    ASSERT_EQ(curns(), rootns());
    offered(U"ns.fo", ALL);
    EXPECT_EQ(curns(), rootns());
}

TEST_F(Complete, AnInstanceOffersItsClassesPublicMembersOnly) {
    ASSERT_EQ(run(U"⎕FIX':Class Base' ':Field Public Shown←1' ':Field Hidden←2' '∇r←ShowMe' ':Access Public' 'r←1' '∇' "
                  U"'∇r←ShowNot' 'r←2' '∇' ':EndClass'"),
              0u);
    ASSERT_EQ(run(U"⎕FIX':Class Kid:Base' ':Field Public ShowKid←3' ':EndClass'"), 0u);
    ASSERT_EQ(run(U"k←⎕NEW Kid"), 0u);
    Names got = offered(U"k.Sh", ACF_NAMES);
    EXPECT_TRUE(has(got, u"Shown"));
    EXPECT_TRUE(has(got, u"ShowMe"));
    EXPECT_TRUE(has(got, u"ShowKid"));
    EXPECT_FALSE(has(got, u"ShowNot"));
    EXPECT_TRUE(offered(U"k.Hi", ACF_NAMES).empty());
}

// Item i of nested array v.
TEST_F(Complete, TheDiagnosticRecordsNamesAfterQuadDMX) {
    UW replace = 0;
    Names got = offered(U"x←⎕dmx.E", ACF_NAMES, &replace);
    EXPECT_TRUE(has(got, u"EN"));
    EXPECT_TRUE(has(got, u"EM"));
    EXPECT_FALSE(has(got, u"four"));
    EXPECT_EQ(replace, 1u);
}

// The recent workspaces come as the command that loads each, once )LOAD or
// )XLOAD is among the commands offered, newest first.
class CompleteRecent : public Complete {
protected:
    void SetUp() override {
        Complete::SetUp();
        setenv("INIFILE", "/nonexistent/quorel-complete/settings", 1);
        regbasereset();
        recentws_free();
        recentws_load();
        recentws_add(u"/ws/alpha.vws");
        recentws_add(u"beta");
    }
    void TearDown() override {
        recentws_free();
        unsetenv("INIFILE");
        regbasereset();
        Complete::TearDown();
    }
};

TEST_F(CompleteRecent, FollowTheLoadCommandInItsCase) {
    EXPECT_EQ(offered(U")lo", ALL), (Names{u")load", u")load beta", u")load alpha"}));
    EXPECT_EQ(offered(U")XL", ALL), (Names{u")XLOAD", u")XLOAD beta", u")XLOAD alpha"}));
    EXPECT_TRUE(offered(U")co", ALL).size() == 2u);   // )COPY and )CONTINUE, no workspaces
    EXPECT_EQ(offered(U")LOAD ", ACF_WSNAMES), (Names{u")LOAD beta", u")LOAD alpha"}));
}

// File names: what begins with the rest of the word in the folder it names.
class CompleteFiles : public Complete {
protected:
    std::string dir;
    void SetUp() override {
        Complete::SetUp();
        dir = (std::filesystem::temp_directory_path() /
               ("quorel-complete-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                std::to_string(std::rand())))
                  .generic_string();
        std::filesystem::create_directory(dir);
        for (const char* f : {"ws1.vws", "wsx.txt", "other.vws", "ws"}) std::ofstream(dir + "/" + f) << "x";
        std::filesystem::create_directory(dir + "/wsdir");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Complete::TearDown();
    }
    Names files(const std::string& word, int32_t flags, UW* replace = nullptr) {
        std::u32string t(word.begin(), word.end());
        Names got = offered(t, flags, replace);
        std::sort(got.begin(), got.end());
        return got;
    }
};

TEST_F(CompleteFiles, WorkspacesFoldersOrAnyFileThatBeginWithTheName) {
    UW replace = 0;
    EXPECT_EQ(files(dir + "/ws", ACF_FILES, &replace), (Names{u"ws1.vws"}));
    EXPECT_EQ(replace, 2u);
    EXPECT_EQ(files(dir + "/ws", ACF_FILES | ACF_DIRS), (Names{u"ws1.vws", u"wsdir/"}));
    EXPECT_EQ(files(dir + "/WS", ACF_FILES | ACF_ANYFILE), (Names{u"ws1.vws", u"wsdir", u"wsx.txt"}));
    EXPECT_TRUE(files(dir + "/ws1.vws", ACF_FILES).empty());
    EXPECT_TRUE(files(dir + "/missing/ws", ACF_FILES).empty());
    // Shown only with ShowFiles.
    AcSettings s{1, 1, 1, 10, 3, 32, 0, 0};
    acsettings(&s);
    EXPECT_TRUE(files(dir + "/ws", ACF_FILES).empty());
}

W item(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }

TEST_F(Complete, TheArrayServiceGivesTheReplaceLengthAndTheNames) {
    ProtectedLocal k[2];   // the result, the names gathered
    protpushn(k, 2);
    AcGather g{&k[1].pocket, 0};
    UW replace = 0;
    // more than the first ten items' room
    for (char32_t c = U'a'; c <= U'l'; c++) ASSERT_EQ(run((U"ns.f" + std::u32string(1, c) + U"←0").c_str()), 0u);
    std::u32string text = U"ns.f";
    EXPECT_EQ(autocomplete(text.data(), text.size(), ACF_NAMES, acresultappend, &g, &replace), 14);
    acresultfinish(&g, replace, &k[0].pocket);
    W r = k[0].pocket;
    ASSERT_EQ(pocketcount(P(r)), 2u);
    EXPECT_EQ(ptype(P(item(r, 0))), uint32_t(ET_FLOAT));
    EXPECT_EQ(pock_realat(P(item(r, 0)), 0, 0), 1.0);
    W names = item(r, 1);
    ASSERT_EQ(pocketcount(P(names)), 14u);
    EXPECT_EQ(pocketcount(P(item(names, 0))), 2u);
    EXPECT_TRUE(typeinfo[ptype(P(item(names, 0)))].flags & TF_CHAR);
    prot_cutback(&k[1]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Complete, NoCandidatesGiveAnEmptyVectorOfTexts) {
    ProtectedLocal k[2];
    protpushn(k, 2);
    AcGather g{&k[1].pocket, 0};
    UW replace = 0;
    std::u32string text = U"qqq";
    EXPECT_EQ(autocomplete(text.data(), text.size(), ACF_NAMES, acresultappend, &g, &replace), 0);
    acresultfinish(&g, replace, &k[0].pocket);
    W names = item(k[0].pocket, 1);
    EXPECT_EQ(pocketcount(P(names)), 0u);
    EXPECT_EQ(pkind(P(names)), uint32_t(PK_NESTED));
    EXPECT_EQ(pock_realat(P(item(k[0].pocket, 0)), 0, 0), 3.0);
    prot_cutback(&k[1]);
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
