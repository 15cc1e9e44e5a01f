// Green threads from inside: the thread system a workspace load rebuilds.
#include <gtest/gtest.h>

#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/dmx.h"
#include "state/thread.h"
#include "wsfixture.h"

namespace {

using Threads = FreshWs;

// A load keeps thread 0's diagnostic record when it has the present 19-word
// form; a record of another size or tag is not kept.
struct KeptRecord {
    const char* name;
    W words;
    uint32_t subkind;
    bool kept;
};
const KeptRecord keptrecords[] = {
    {"PresentForm", DMXWORDS, MK_DMX, true},
    {"OldLongForm", 67, MK_DMX, false},
    {"OtherTag", DMXWORDS, MK_VALUE, false},
};

class Reinit : public Threads, public testing::WithParamInterface<KeptRecord> {};

TEST_P(Reinit, KeepsThreadZerosRecordOfThePresentForm) {
    const KeptRecord& c = GetParam();
    W* d = si_newframe(c.subkind, c.words - 5, DMXREFS);
    d[DX_EN] = 4242;   // tells the record apart after the rebuild
    runningthread()[THR_DMX] = A(d);
    W oldsys = stateentry(SE_THREADSYS);
    thr_reinit();
    EXPECT_NE(stateentry(SE_THREADSYS), oldsys);
    W* t0 = runningthread();
    ASSERT_EQ(thr_count(), 1);
    EXPECT_EQ(t0[THR_TID], 0);
    EXPECT_EQ(t0[THR_STATE], THS_SUSPENDED);
    if (c.kept) {
        ASSERT_TRUE(isref(t0[THR_DMX]));
        EXPECT_EQ(P(t0[THR_DMX])[DX_EN], 4242);
        EXPECT_EQ(pcount(P(t0[THR_DMX])), 1);
    } else {
        EXPECT_EQ(t0[THR_DMX], 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Threads, Reinit, testing::ValuesIn(keptrecords),
                         [](const testing::TestParamInfo<KeptRecord>& i) { return std::string(i.param.name); });

TEST_F(Threads, ReinitWithoutARecordMakesThreadZeroAlone) {
    thr_reinit();
    EXPECT_EQ(thr_count(), 1);
    EXPECT_EQ(runningthread()[THR_DMX], 0);
    EXPECT_EQ(P(stateentry(SE_THREADSYS))[7], 1);   // the next thread made is 1
}

}  // namespace
