// Member definitions parsed from the arrays APL code gives: the result item
// with its description, parameters with names, optional names in brackets,
// type texts and the records of user-defined types, and the errors that end
// a parse with nothing left over.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "ole/memberdef.h"
#include "ole/vtnames.h"
#include "wsfixture.h"

namespace {

W enumrecord(int32_t, const char16_t* name, size_t n) {
    return std::u16string(name, n) == u"Shades" ? A(mkint(777)) : 0;
}

class MemberDefs : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        keep = vt_library;
        vt_library = {nullptr, enumrecord};
        base = prothead;
        def = ocx_newmemberdef(0x800, u"Add");
        ASSERT_NE(def, nullptr);
    }
    void TearDown() override {
        ocx_freememberdef(def);
        std::free(def);
        EXPECT_EQ(prothead, base) << "every item's record slot left the chain";
        slotrelease(&reg(REG_RIGHT).pocket);
        vt_library = keep;
        FreshWs::TearDown();
    }
    // Parse the definition made of these items: a text is a type, a pair
    // (name, type), a list of more a nested item of that many texts.
    int parse(std::initializer_list<std::initializer_list<const char*>> items) {
        std::vector<std::vector<const char*>> v;
        for (auto& i : items) v.emplace_back(i);
        reg(REG_RIGHT).pocket = itemvector(v.size(), [&](UW i) {
            if (v[i].size() == 1) return A(mkcstr8(v[i][0]));
            return itemvector(v[i].size(), [&](UW k) { return A(mkcstr8(v[i][k])); });
        });
        return ocx_parsedef(3, def);
    }
    static std::string text(const char16_t* s) {
        std::string r;
        for (; s && *s; s++) r += char(*s);
        return r;
    }
    OcxMemberDef* def = nullptr;
    ProtectedLocal* base = nullptr;
    VtLibraryLookup keep{};
};

TEST_F(MemberDefs, TheFirstItemIsTheResultAndItsDescription) {
    ASSERT_EQ(parse({{"Adds an item", "VT_BOOL"}, {"Key", "  VT_BSTR"}, {"[Count]", "VT_I4"}, {"VT_VARIANT"}}), 0);
    EXPECT_EQ(text(def->name), "Add");
    EXPECT_EQ(def->lcid, 0x800);
    EXPECT_EQ(text(def->resultname), "Adds an item");
    ASSERT_NE(def->result, nullptr);
    EXPECT_EQ(def->result->type, 11);
    EXPECT_EQ(def->optcount, 1);
    struct Want {
        const char* name;
        int32_t type;
        bool named;
    } want[] = {{"Key", 8, true}, {"Count", 3, true}, {"", 12, false}};
    const OcxParamDef* p = def->params;
    for (const Want& w : want) {
        ASSERT_NE(p, nullptr) << w.name;
        EXPECT_EQ(text(p->name), w.name);
        EXPECT_EQ(p->name != nullptr, w.named) << w.name;
        EXPECT_EQ(p->type, w.type) << w.name;
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
}

TEST_F(MemberDefs, AResultAloneHasNoParameters) {
    ASSERT_EQ(parse({{"VT_ARRAY of VT_I4"}}), 0);
    EXPECT_EQ(def->result->type, 0x2003);
    EXPECT_EQ(def->params, nullptr);
    EXPECT_EQ(def->optcount, 0);
    EXPECT_EQ(def->resultname, nullptr);
}

TEST_F(MemberDefs, AUserDefinedTypeKeepsItsRecordWhileTheItemLives) {
    ASSERT_EQ(parse({{"VT_VOID"}, {"[Tint]", "Shades"}, {" [Depth]", "VT_PTR to VT_I2"}}), 0);
    const OcxParamDef* p = def->params;
    EXPECT_EQ(p->type, 29);
    ASSERT_NE(p->udt.pocket, W(0));
    EXPECT_EQ(pock_intat(P(p->udt.pocket), 0, -1), 777);
    EXPECT_EQ(text(p->next->name), "Depth") << "leading blanks skipped before the bracket";
    EXPECT_EQ(p->next->type, 0x4002);
    EXPECT_EQ(def->optcount, 2);
}

TEST_F(MemberDefs, BadItemsEndTheParseWithTheirErrors) {
    struct Case {
        const char* what;
        std::initializer_list<std::initializer_list<const char*>> items;
        int error;
    } cases[] = {
        {"three texts in an item", {{"VT_I4"}, {"a", "b", "VT_I4"}}, OCXDEF_LENGTH},
        {"an unknown type", {{"VT_I4"}, {"x", "VT_NOSUCH"}}, OCXDEF_DOMAIN},
        {"an unknown result type", {{"Colours"}}, OCXDEF_DOMAIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.items), c.error) << c.what;
        EXPECT_EQ(def->params, nullptr) << c.what;
        EXPECT_EQ(def->result, nullptr) << c.what;
        EXPECT_EQ(prothead, base) << c.what;
        EXPECT_EQ(text(def->name), "Add") << c.what << ": the member keeps its name";
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

TEST_F(MemberDefs, AnItemOfRankTwoOrANumberIsRefused) {
    ProtectedLocal m;
    protpush(&m, A(getarray(ET_CHAR8, 2, 4)));
    pshape(P(m.pocket))[0] = pshape(P(m.pocket))[1] = 2;
    std::memcpy(pdata(P(m.pocket)), "VTI4", 4);
    OcxParamDef* p = reinterpret_cast<OcxParamDef*>(1);
    int32_t opt = 0;
    EXPECT_EQ(ocx_parseitem(3, P(m.pocket), &p, &opt), OCXDEF_RANK);
    EXPECT_EQ(p, nullptr);
    protdrop(&m);
    protpush(&m, itemvector(2, [](UW i) { return A(i ? mkcstr8("VT_I4") : mkint(5)); }));
    EXPECT_EQ(ocx_parseitem(3, P(m.pocket), &p, &opt), OCXDEF_DOMAIN) << "a name that is a number";
    protdrop(&m);
    EXPECT_EQ(prothead, base);
}

}  // namespace
