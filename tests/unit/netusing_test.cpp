// The order in which a name is tried with the entries of ⎕USING, seen by a
// bridge that records every candidate it is asked about.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/netusing.h"
#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "wsfixture.h"

namespace {

std::vector<std::u16string> asked;
std::u16string known;

bool recorder(const char16_t* name, UW n) {
    asked.emplace_back(name, n);
    return asked.back() == known;
}

class NetUsing : public WsFixture {};

struct UsingCase {
    const char* why;
    std::vector<std::u16string> entries;
    std::u16string name, known;
    std::vector<std::u16string> asked;
    std::u16string found;
};

TEST_F(NetUsing, CandidatesAreTriedInTheOrderOfTheEntries) {
    const UsingCase cases[] = {
        {"an entry's namespace goes in front", {u"System"}, u"String", u"System.String", {u"System.String"},
         u"System.String"},
        {"System.String is not tried where every entry has a namespace", {u"System"}, u"System.String",
         u"System.String", {}, u""},
        {"an empty entry tries the name alone, first", {u"", u"System"}, u"Int32", u"System.Int32",
         {u"Int32", u"System.Int32"}, u"System.Int32"},
        {"System.String is tried unchanged once an entry is empty", {u"", u"System"}, u"System.String",
         u"System.String", {u"System.String"}, u"System.String"},
        {"System alone counts as System", {u"System", u""}, u"System", u"none", {u"System"}, u""},
        {"two empty entries try the name alone once", {u"", u"X", u""}, u"T", u"none", {u"T", u"X.T"}, u""},
        {"the assembly after a comma is no part of the namespace", {u"System.IO,mscorlib.dll", u"System"},
         u"File", u"System.IO.File", {u"System.IO.File"}, u"System.IO.File"},
        {"the search stops at the first accepted", {u"A", u"B", u"C"}, u"T", u"B.T", {u"A.T", u"B.T"}, u"B.T"},
        {"a name that only begins like System gets the prefixes", {u"S"}, u"Systems", u"none", {u"S.Systems"}, u""},
        {"no entries: nothing is asked", {}, u"String", u"String", {}, u""},
    };
    for (const UsingCase& c : cases) {
        asked.clear();
        known = c.known;
        ProtectedLocal v;
        protpush(&v, itemvector(c.entries.size(), [&](UW i) {
            W* e = getarray(ET_WCHAR16, 1, c.entries[i].size());
            std::copy(c.entries[i].begin(), c.entries[i].end(), static_cast<char16_t*>(pdata(e)));
            return A(e);
        }));
        char16_t out[64];
        UW n = net_usingeach(P(v.pocket), c.name.data(), c.name.size(), recorder, out, 64);
        protdrop(&v);
        EXPECT_EQ(asked, c.asked) << c.why;
        EXPECT_EQ(std::u16string(out, n), c.found) << c.why;
    }
}

TEST_F(NetUsing, TheStubKnowsTypesAndNamespacesOfSystem) {
    EXPECT_TRUE(nettypes->findtype(u"System.String", 13));
    EXPECT_FALSE(nettypes->findtype(u"System.string", 13)) << "case counts";
    EXPECT_FALSE(nettypes->findtype(u"System", 6));
    EXPECT_TRUE(nettypes->findns(u"System", 6));
    EXPECT_FALSE(nettypes->findns(u"System.String", 13));
}

}  // namespace
