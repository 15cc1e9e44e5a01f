// Control identifiers of GUI objects: given once per object, found back
// while the object lives, freed with it and given again by a later search.
#include <gtest/gtest.h>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "ole/ctlid.h"
#include "state/space.h"
#include "wsfixture.h"

namespace {

class CtlIds : public FreshWs {
protected:
    ProtectedLocal keep[12];
    int kept = 0;

    void SetUp() override {
        FreshWs::SetUp();
        guitable_init();
        gui_resettable();
        guictlidreset();
    }
    void TearDown() override {
        while (kept) protdrop(&keep[--kept]);
        guictlidreset();
        memhooks.reclaim = nullptr;
        nsobjdestroy_hook = nullptr;
        nsguirefs_hook = nullptr;
        FreshWs::TearDown();
    }
    // A new object under the Root: its number.
    int32_t make() {
        ProtectedLocal* k = &keep[kept++];
        protpush(k);
        guiobj_new(&k->pocket, GC_MSGBOX, GC_MSGBOX);
        return guislot_alloc(&k->pocket);
    }
};

TEST_F(CtlIds, EachObjectKeepsItsOwnIdentifier) {
    int32_t a = make(), b = make();
    EXPECT_EQ(guictlid(a), 1);
    EXPECT_EQ(guictlid(a), 1);
    EXPECT_EQ(guictlid(b), 2);
    EXPECT_EQ(guictlidfind(1), a);
    EXPECT_EQ(guictlidfind(2), b);
    struct Case {
        int32_t id;
        const char* why;
    };
    for (Case c : {Case{0, "none"}, Case{3, "free"}, Case{-1, "negative"}, Case{CTLID_MAX + 1, "beyond the range"}})
        EXPECT_EQ(guictlidfind(c.id), 0) << c.why;
}

TEST_F(CtlIds, AFreedIdentifierIsGivenAgainOnlyWhenASearchPassesIt) {
    int32_t n[6];
    for (int i = 0; i < 6; i++) n[i] = make();
    for (int i = 0; i < 5; i++) EXPECT_EQ(guictlid(n[i]), i + 1);
    guiobj_delete(n[4]);
    EXPECT_EQ(guictlidfind(5), 0);
    // The search starts after identifier 5, where the last one started.
    EXPECT_EQ(guictlid(n[5]), 6);
    guictlidfree(n[0]);
    // Its new one comes from the search, which starts at 7: 1 and 5 wait for a wrap.
    EXPECT_EQ(guictlid(n[0]), 7);
    EXPECT_EQ(guictlidfind(1), 0);
}

TEST_F(CtlIds, AnObjectDestroyedWithoutFreeingIsNotFound) {
    int32_t a = make();
    EXPECT_EQ(guictlid(a), 1);
    guiobj_delete(a);
    EXPECT_EQ(guictlidfind(1), 0);
}

// Destruction frees the identifier: a new object under the same number is
// not taken for the holder of the old one, and gets an identifier of its own.
TEST_F(CtlIds, DestructionFreesTheIdentifier) {
    int32_t a = make();
    EXPECT_EQ(guictlid(a), 1);
    guiobj_delete(a);
    protdrop(&keep[--kept]);
    int32_t b = make();
    ASSERT_EQ(b, a) << "the number is given again";
    EXPECT_EQ(guictlidfind(1), 0);
    EXPECT_EQ(guictlid(b), 2);
}

}  // namespace
