// Green threads from inside: the thread system a workspace load rebuilds,
// and :Hold tokens of different character widths.
#include <gtest/gtest.h>

#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"
#include "runline.h"
#include "threadfixture.h"
#include "wsfixture.h"

namespace {

using Threads = FreshWs;

// A load keeps thread 0's diagnostic record when it has the present 19-word
// form; a record of another size or tag is not kept, and thread 0 starts
// with a fresh one.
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
    W fresh = runningthread()[THR_DMX];
    runningthread()[THR_DMX] = A(d);
    if (isref(fresh)) _relpref(&fresh);
    P(stateentry(SE_THREADSYS))[7] = 5;   // the next thread number, 1 in a new thread system
    thr_reinit();
    EXPECT_EQ(P(stateentry(SE_THREADSYS))[7], 1);
    W* t0 = runningthread();
    ASSERT_EQ(thr_count(), 1);
    EXPECT_EQ(t0[THR_TID], 0);
    EXPECT_EQ(t0[THR_STATE], THS_SUSPENDED);
    ASSERT_TRUE(isref(t0[THR_DMX]));
    EXPECT_EQ(P(t0[THR_DMX])[DX_EN], c.kept ? 4242 : 0);
    EXPECT_EQ(pcount(P(t0[THR_DMX])), 1);
}
INSTANTIATE_TEST_SUITE_P(Threads, Reinit, testing::ValuesIn(keptrecords),
                         [](const testing::TestParamInfo<KeptRecord>& i) { return std::string(i.param.name); });

TEST_F(Threads, ReinitWithoutARecordMakesThreadZeroAlone) {
    si_drop(&runningthread()[THR_DMX]);   // an image's thread 0 that has none
    thr_reinit();
    EXPECT_EQ(thr_count(), 1);
    ASSERT_TRUE(isref(runningthread()[THR_DMX]));
    EXPECT_EQ(P(runningthread()[THR_DMX])[DX_EN], 0);
    EXPECT_EQ(P(stateentry(SE_THREADSYS))[7], 1);   // the next thread made is 1
}

// A thread switched away between lines keeps a read position that may still
// point into the line before: with its frames made the state indicator, the
// read position is its line's start, and the running thread's comes back.
W seenoffset;
void readoffset(void*) { seenoffset = W(intptr_t(readpos()) - intptr_t(linebase())); }

TEST_F(ThreadWs, FramesOfAThreadSetAReadPositionInsideItsLine) {
    ASSERT_EQ(runquiet(U"t←{⎕TGET 5}&0"), 0u);
    ASSERT_EQ(runquiet(U"z←0 ⎕TGET 6"), 0u);   // the thread runs to its wait
    ASSERT_EQ(thr_count(), 2);
    W i = 1;   // the running thread is at index 0
    W* t = thr_at(i);
    ASSERT_TRUE(isref(t[THR_SIHEAD]));
    ASSERT_TRUE(isref(t[THR_LINE]));
    W bytes = pwords(P(t[THR_LINE])) * W(sizeof(W));
    struct Case {
        W pos, seen;
    };
    const Case cases[] = {{3, 3}, {bytes - 1, bytes - 1}, {-5000000, 0}, {-1, 0}, {bytes, 0}, {bytes + 100000000, 0}};
    for (const Case& c : cases) {
        thr_at(i)[THR_POS] = c.pos;
        seenoffset = -1;
        thr_onframes(i, readoffset, nullptr);
        EXPECT_EQ(seenoffset, c.seen) << c.pos;
    }
    EXPECT_EQ(runquiet(U"⎕TKILL t"), 0u);
}

// :Hold inside :Hold of the same token, the inner one given as a variable
// of another character width: the same characters are the same token.
class HoldWidths : public ThreadWs {
protected:
    // w becomes a vector of these characters, of this element type.
    static void setw(uint32_t type, const char32_t* text) {
        UW n = std::char_traits<char32_t>::length(text);
        W* v = getarray(type, 1, n);
        for (UW i = 0; i < n; i++) {
            if (type == ET_WCHAR16) static_cast<char16_t*>(pdata(v))[i] = char16_t(text[i]);
            else if (type == ET_WCHAR32) static_cast<char32_t*>(pdata(v))[i] = text[i];
            else static_cast<uint8_t*>(pdata(v))[i] = uint8_t(text[i]);
        }
        reg(5).pocket = A(v);
        W* node = find_symbol(u"w", 1, ET_WCHAR16, sym_insert, nullptr);
        symset(node, reg(5).pocket, NC_VAR);
        reg(5).pocket = 0;
    }
};

struct WidthCase {
    const char* name;
    uint32_t type;
    const char32_t* text;
    uint32_t error;   // DEADLOCK when the inner token is the outer one
};
const WidthCase widthcases[] = {
    {"OneByteSame", ET_WCHAR8, U"AB", ERR_DEADLOCK},
    {"TwoByteSame", ET_WCHAR16, U"AB", ERR_DEADLOCK},
    {"FourByteSame", ET_WCHAR32, U"AB", ERR_DEADLOCK},
    {"TwoByteOther", ET_WCHAR16, U"AC", 0},
    {"TwoByteLonger", ET_WCHAR16, U"ABC", 0},
};

class HoldWidth : public HoldWidths, public testing::WithParamInterface<WidthCase> {};

TEST_P(HoldWidth, SameCharactersAreOneToken) {
    const WidthCase& c = GetParam();
    ASSERT_EQ(runquiet(U"⎕FX 'h' ':Hold ''AB''' ':Hold w' ':EndHold' ':EndHold'"), 0u);
    setw(c.type, c.text);
    EXPECT_EQ(runquiet(U"h"), c.error);
}
INSTANTIATE_TEST_SUITE_P(Threads, HoldWidth, testing::ValuesIn(widthcases),
                         [](const testing::TestParamInfo<WidthCase>& i) { return std::string(i.param.name); });

}  // namespace
