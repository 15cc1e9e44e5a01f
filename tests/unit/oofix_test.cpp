// The fix driver called from native code: the fix modes that keep or drop a
// class with errors, and a space built but not named.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "exec/defn.h"
#include "handclass.h"
#include "memory/memory.h"
#include "oofixture.h"
#include "runline.h"
#include "sifixture.h"
#include "state/spacefns.h"

namespace {

class OoFix : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        ooctors_init();
        oocast_init();
        oofix_init();
    }

    // Fix the lines an APL expression gives, as the editor does, in a mode.
    static Status fix(const char32_t* lines, int mode, uint32_t options = 0) {
        std::u32string line = U"src←" + std::u32string(lines);
        EXPECT_EQ(run(line.c_str()), 0u);
        reg(REG_RIGHT).pocket = si_ref(symget(look(u"src")));
        Status st;
        aplstarted = true;
        fixscript(&st, 0, mode, FK_SCRIPT, options | FO_QUIET | FO_NORESULT);
        aplstarted = false;
        return st;
    }
    static uint32_t nameclass(const std::u16string& name) {
        W* n = look(name);
        return n ? symclass(n) : 0;
    }
};

constexpr const char32_t* BROKEN = U"':Class Broken' '∇Make' ':Implements Constructor' ':Access Public' '∇' "
                                   U"':Frobnicate' ':EndClass'";

TEST_F(OoFix, AClassWithErrorsKeptByModeOneIsMarkedAndMakesNoInstances) {
    Status st = fix(BROKEN, 1);
    EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(st.msg, 167);   // unrecognised keyword encountered
    ASSERT_EQ(nameclass(u"Broken"), uint32_t(NC_NS));
    W* cls = rootspace(u"Broken");
    EXPECT_TRUE(cls[NS_FLAGS] & OOF_CLASS);
    EXPECT_TRUE(cls[NS_FLAGS] & OOF_UNFIXED);
    EXPECT_EQ(run(U"⎕NEW Broken"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 253);   // Class was not successfully fixed
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFix, ModeZeroNeverInstallsAClassWithErrors) {
    Status st = fix(BROKEN, 0);
    EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(nameclass(u"Broken"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFix, AClassWithoutErrorsCarriesNoMarkInEitherMode) {
    for (int mode : {0, 1}) {
        Status st = fix(U"':Class Sound' '∇Make' ':Implements Constructor' ':Access Public' '∇' ':EndClass'", mode);
        EXPECT_EQ(st.en, 0u) << mode;
        ASSERT_EQ(nameclass(u"Sound"), uint32_t(NC_NS)) << mode;
        EXPECT_FALSE(rootspace(u"Sound")[NS_FLAGS] & OOF_UNFIXED) << mode;
        EXPECT_EQ(run(U"s←⎕NEW Sound"), 0u) << mode;
    }
}

TEST_F(OoFix, ASpaceBuiltButNotInstalledKeepsItsNameFree) {
    Status st = fix(U"':Namespace Loose' 'v←1' ':EndNamespace'", 0, FO_NOINSTALL);
    EXPECT_EQ(st.en, 0u);
    EXPECT_EQ(nameclass(u"Loose"), 0u);
}

TEST_F(OoFix, SeveralObjectsInstallEveryTopLevelSpace) {
    Status st = fix(U"':Namespace A' ':EndNamespace' ':Class B' ':EndClass' ':Interface C' ':EndInterface'", 0,
                    FO_NAMES);
    EXPECT_EQ(st.en, 0u);
    EXPECT_EQ(nameclass(u"A"), uint32_t(NC_NS));
    EXPECT_TRUE(rootspace(u"B")[NS_FLAGS] & OOF_CLASS);
    EXPECT_TRUE(rootspace(u"C")[NS_FLAGS] & OOF_INTERFACE);
    EXPECT_EQ(fixtop, nullptr);
}

}  // namespace
