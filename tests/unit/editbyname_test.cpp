// Editors opened by name: the words of )ED with their prefixes, names in
// namespaces, new names, source files, and script members, as the stand-in
// editor is asked for them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_core.h"
#include "memory/memory.h"
#include "oofixture.h"
#include "session/editbyname.h"
#include "session/session.h"
#include "sessionfixture.h"
#include "sifixture.h"

namespace {

// One request as the tests spell it.
struct Asked {
    std::u16string name;
    uint32_t types;
    std::u16string member;
    bool operator==(const Asked&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Asked& a) {
    std::string n(a.name.begin(), a.name.end()), m(a.member.begin(), a.member.end());
    return o << "{" << n << " " << a.types << " " << m << "}";
}
using AskedList = std::vector<Asked>;

AskedList asked() {
    AskedList out;
    for (int i = 0; i < neditrequests; i++)
        out.push_back({editrequests[i].name, editrequests[i].types, editrequests[i].member});
    return out;
}

bool present() { return true; }
int readied;
void ready() { readied++; }

class EditByName : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
        written.clear();
        charoutput = capture;
        editrequests_clear();
        ed_sessionpresent = present;
        ed_sessready = ready;
        readied = 0;
        ASSERT_EQ(run(U"v←'abc'"), 0u);
        ASSERT_EQ(run(U"'ns'⎕NS⍬"), 0u);
        ASSERT_EQ(run(U"ns.g←{⍵}"), 0u);
        ASSERT_EQ(run(U"⎕FIX ':Class C' ':Field Public X←1' '∇r←Foo' ':Access Public' 'r←1' '∇' ':EndClass'"), 0u);
    }
    void TearDown() override {
        ed_sessionpresent = nullptr;
        ed_sessready = nullptr;
        charoutput = nullptr;
        editrequests_clear();
        OoFixture::TearDown();
    }
    // Run )ED with the argument: what the editor was asked.
    static AskedList ed(const std::u32string& arg) {
        editrequests_clear();
        written.clear();
        EXPECT_EQ(syscmdrun(u")ED", arg.c_str()), 0);
        return asked();
    }
};

struct EdCase {
    const char* what;
    std::u32string arg;
    AskedList want;
};

const std::u32string LONG260(260, U'x');

const EdCase EDCASES[] = {
    {"two names open the last first", U"a b", {{u"#.b", 0, u""}, {u"#.a", 0, u""}}},
    {"an undefined name as a function", U"∇f", {{u"#.f", EDT_FUNCTION, u""}}},
    {"a variable as a character vector", U"→v", {{u"#.v", EDT_CHARVECTOR, u""}}},
    {"each word with its own prefix",
     U"∇f  -m ∊n ⍟s ○k ∘i",
     {{u"#.i", EDT_INTERFACE, u""},
      {u"#.k", EDT_CLASS, u""},
      {u"#.s", EDT_NAMESPACE, u""},
      {u"#.n", EDT_NESTED, u""},
      {u"#.m", EDT_CHARMATRIX, u""},
      {u"#.f", EDT_FUNCTION, u""}}},
    {"a name in a namespace", U"ns.g", {{u"#.ns.g", 0, u""}}},
    {"a new name in a namespace", U"#.ns.h", {{u"#.ns.h", 0, u""}}},
    {"a path through no namespace opens nothing", U"nosuch.f v.x", {}},
    {"a text that is no name opens nothing", U"1x 'q'", {}},
    {"a member of a class opens its script there", U"C.Foo", {{u"#.C", 0, u"Foo"}}},
    {"a field is no part of the script's text", U"C.X", {{u"#.C.X", 0, u""}}},
    {"a word with a slash is a file", U"tmp/x", {{u"tmp/x", EDT_SOURCEFILE, u""}}},
    {"the file prefix is not part of the name", U"/tmp/x", {{u"tmp/x", EDT_SOURCEFILE, u""}}},
    {"a backslash too", U"dir\\x.apln", {{u"dir\\x.apln", EDT_SOURCEFILE, u""}}},
    {"a file URL loses its scheme", U"file:///tmp/x", {{u"/tmp/x", EDT_SOURCEFILE, u""}}},
    {"a quoted file name may hold blanks and quotes",
     U"/\"my \"\"file\"\".txt\"",
     {{u"my \"file\".txt", EDT_SOURCEFILE, u""}}},
    {"the file prefix alone opens a new file", U"/", {{u"", EDT_SOURCEFILE, u""}}},
    {"a quoted name of 260 characters", U"/\"" + LONG260 + U"\"", {{std::u16string(260, u'x'), EDT_SOURCEFILE, u""}}},
};

class EdWords : public EditByName, public testing::WithParamInterface<EdCase> {};

TEST_P(EdWords, AskTheEditor) {
    const EdCase& c = GetParam();
    EXPECT_EQ(ed(c.arg), c.want);
    EXPECT_EQ(written, U"");
    EXPECT_EQ(readied, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdWords, testing::ValuesIn(EDCASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(EditByName, UnacceptableFileNamesAreRefused) {
    for (const std::u32string& arg : {U"/\"" + LONG260 + U"x\"", std::u32string(U"/a\"b"), std::u32string(U"/\"a\"b\""),
                                      std::u32string(U"x/\"a b\"")}) {
        EXPECT_EQ(ed(arg), AskedList{});
        EXPECT_EQ(written, U"unacceptable char\r");   // the session's line end
    }
}

TEST_F(EditByName, WithoutTheSessionNothingOpens) {
    ed_sessionpresent = nullptr;
    EXPECT_EQ(ed(U"a"), AskedList{});
    EXPECT_EQ(written, U")ED needs a session\r");
    EXPECT_EQ(readied, 0);
}

TEST_F(EditByName, NewNamesAreMadeAndDefinedOnesKeepTheirKind) {
    EXPECT_EQ(apl_catch([] {
                  ProtectedLocal* before = prothead;
                  EXPECT_EQ(editbyname(nullptr, -1, 5, 0, false, U"  v ", 4), 1);
                  EXPECT_EQ(editbyname(nullptr, -1, 5, 0, false, U"brandnew", 8), 2);
                  EXPECT_EQ(prothead, before);   // nothing left on the protected chain
              }),
              0u);
    ASSERT_EQ(neditrequests, 2);
    EXPECT_EQ(editrequests[0].kind, 5);   // defined: the kind given
    EXPECT_EQ(editrequests[1].kind, 0);   // new
    EXPECT_EQ(std::u16string(editrequests[1].name), u"#.brandnew");
}

TEST_F(EditByName, AnEditorsOwnNamespaceIsWhereItsNamesAreFound) {
    W* cls = oons(symget(look(u"C")));
    ASSERT_NE(cls, nullptr);
    int64_t window = 0;
    EXPECT_EQ(apl_catch([&] {
                  window = editbyname(oons(symget(look(u"C"))), 7, 0, 0, false, U"Foo", 3);
              }),
              0u);
    EXPECT_EQ(asked(), (AskedList{{u"#.C", 0, u"Foo"}}));
    EXPECT_EQ(editrequests[0].asker, 7);
    EXPECT_EQ(window, editrequests[0].window);
    // and the current namespace is as before
    EXPECT_EQ(curns(), rootns());
}

TEST_F(EditByName, ANestedClassMemberOpensTheWholeScript) {
    ASSERT_EQ(run(U"⎕FIX ':Namespace Outer' ':Class In' '∇r←Bar' ':Access Public Shared' 'r←2' '∇' ':EndClass' "
                  U"':EndNamespace'"),
              0u);
    EXPECT_EQ(ed(U"Outer.In.Bar"), (AskedList{{u"#.Outer", 0, u"Bar"}}));
}

}  // namespace

namespace {

TEST_F(EditByName, ASearchOnThePathOpensTheFunctionWhereItIs) {
    ASSERT_EQ(run(U"'lib'⎕NS⍬"), 0u);
    ASSERT_EQ(run(U"lib.tool←{⍵}"), 0u);
    ASSERT_EQ(run(U"lib.data←1"), 0u);
    ASSERT_EQ(run(U"⎕PATH←'lib'"), 0u);
    EXPECT_EQ(apl_catch([] {
                  editbyname(nullptr, -1, 3, 0, true, U"tool", 4);
                  editbyname(nullptr, -1, 3, 0, false, U"tool", 4);   // no search: a new name
                  editbyname(nullptr, -1, 3, 0, true, U"data", 4);    // only functions are found
              }),
              0u);
    EXPECT_EQ(asked(), (AskedList{{u"#.lib.tool", 0, u""}, {u"#.tool", 0, u""}, {u"#.data", 0, u""}}));
    EXPECT_EQ(editrequests[0].kind, 3);
    EXPECT_EQ(editrequests[1].kind, 0);
    EXPECT_EQ(curns(), rootns());
}

}  // namespace
