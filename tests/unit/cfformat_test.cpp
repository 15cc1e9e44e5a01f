// Component files on disk: kinds and their properties, headers in both
// layouts and byte orders, recognition and its refusals, free nodes, index
// slots and the block checksum.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "apltest.h"
#include "files/cfformat.h"
#include "numeric/cpufeat.h"

namespace {

struct KindCase {
    const char* what;
    CfProps props;
    uint8_t kind;
};

class CfKinds : public testing::TestWithParam<KindCase> {};

TEST_P(CfKinds, PropertiesGiveTheKindAndBack) {
    const KindCase& c = GetParam();
    EXPECT_EQ(cf_kind(&c.props), c.kind);
    if (!c.kind) return;
    CfProps back{};
    ASSERT_TRUE(cf_props(c.kind, &back));
    EXPECT_EQ(back.large, c.props.large);
    EXPECT_EQ(back.checksums, c.props.checksums);
    EXPECT_EQ(back.journal, c.props.journal);
    EXPECT_EQ(back.transactions, c.props.transactions);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CfKinds,
    testing::Values(KindCase{"small plain", {0, 0, 0, 0}, 1}, KindCase{"large plain", {1, 0, 0, 0}, 9},
                    KindCase{"small journaled", {0, 0, 1, 0}, 11}, KindCase{"large journaled", {1, 0, 1, 0}, 12},
                    KindCase{"large checksummed journaled", {1, 1, 1, 0}, 14},
                    KindCase{"large level 3", {1, 1, 3, 0}, 18}, KindCase{"large checksummed", {1, 1, 0, 0}, 20},
                    KindCase{"small checksummed", {0, 1, 0, 0}, 19},
                    KindCase{"transactions level 1", {1, 1, 1, 1}, 22},
                    KindCase{"transactions level 3", {1, 1, 3, 1}, 24},
                    KindCase{"level 2 without checksums", {1, 0, 2, 0}, 0},
                    KindCase{"transactions without journal", {1, 1, 0, 1}, 0},
                    KindCase{"transactions in small span", {0, 1, 1, 1}, 0}),
    [](const testing::TestParamInfo<KindCase>& i) { return casename(i.param.what, i.index); });

TEST(CfKindsOther, ExternalVariableNascentAndUnknownKindsHaveNoProperties) {
    CfProps p{};
    for (uint8_t k : {2, 3, 6, 21, 25, 0}) EXPECT_FALSE(cf_props(k, &p)) << int(k);
}

// A file of size bytes whose header is h.
std::vector<uint8_t> filewith(const CfHeader& h, size_t size) {
    std::vector<uint8_t> b(size, 0xEE);
    cf_writeheader(&h, b.data());
    return b;
}

TEST(CfHeaderLayout, NewCheckedJournaledFileIs256HeaderBytes) {
    CfHeader h;
    cf_newheader(&h, 14);
    EXPECT_TRUE(h.large);
    EXPECT_EQ(cf_headerlen(&h), 256u);
    std::vector<uint8_t> b = filewith(h, 300);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[1], 14);
    EXPECT_EQ(b[2], 0x11);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[6], 0xA4);
    EXPECT_EQ(b[8], 1);    // slot base, little-endian
    EXPECT_EQ(b[68], 12);  // flags word: the nibble
    EXPECT_EQ(b[88], 0);   // length in use: 256
    EXPECT_EQ(b[89], 1);
    for (int i = 64; i < 68; i++) EXPECT_EQ(b[i], 0xEE) << "lock byte " << i;
    CfHeader r;
    ASSERT_EQ(cf_readheader(&r, b.data(), b.size(), b.size()), CFH_OK);
    EXPECT_EQ(r.kind, 14);
    EXPECT_EQ(r.inuse, 256u);
    EXPECT_EQ(r.first, 1u);
    EXPECT_EQ(r.next, 1u);
    EXPECT_EQ(r.arch, 0xA4);
    EXPECT_FALSE(r.swapped);
}

// Every field comes back, in either byte order; the other order reverses
// each field at its width and keeps the flags word's nibble on top.
TEST(CfHeaderLayout, BothByteOrdersComeBackFieldForField) {
    for (bool swapped : {false, true}) {
        CfHeader h;
        cf_newheader(&h, 18);
        h.swapped = swapped;
        h.arch = swapped ? 0x24 : 0xA4;   // bit 7: little-endian
        h.depth = 3;
        h.first = 7;
        h.next = 0x01020304;
        h.root = 0x1122334455667788;
        h.freeaddr = 4096;
        h.flagsword = 12 | 5 << 4;
        h.wseq = 99;
        h.creator = 5;
        h.propbits = 1;
        std::vector<uint8_t> b = filewith(h, 256);
        if (swapped) {
            EXPECT_EQ(b[16], 1);
            EXPECT_EQ(b[19], 4);
            EXPECT_EQ(b[68], 0xC0);   // 0x5C rotated right by four, then reversed
            EXPECT_EQ(b[71], 0x05);
        }
        CfHeader r;
        ASSERT_EQ(cf_readheader(&r, b.data(), b.size(), b.size()), CFH_OK);
        EXPECT_EQ(r.swapped, swapped);
        EXPECT_EQ(r.depth, 3);
        EXPECT_EQ(r.first, 7u);
        EXPECT_EQ(r.next, 0x01020304u);
        EXPECT_EQ(r.root, 0x1122334455667788u);
        EXPECT_EQ(r.freeaddr, 4096u);
        EXPECT_EQ(r.flagsword, uint32_t(12 | 5 << 4));
        EXPECT_EQ(r.wseq, 99u);
        EXPECT_EQ(cf_owner(&r), 5u);
        EXPECT_EQ(r.propbits, 1u);
        std::vector<uint8_t> again = filewith(r, 256);
        EXPECT_EQ(again, b) << "written back, the same bytes";
    }
}

// Every layout (large and small span, basic and extended, either byte
// order) with each stored field given a value of its own: the lock bytes are
// left alone, and the reader gives every field back.
struct LayoutCase {
    const char* what;
    uint8_t kind, hflags;
    bool swapped;
};

class CfLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(CfLayouts, EveryFieldComesBack) {
    const LayoutCase& c = GetParam();
    CfHeader h;
    cf_newheader(&h, c.kind);
    h.hflags = h.large ? c.hflags : 0;
    h.swapped = c.swapped;
    if (!h.oldform) h.arch = uint8_t(c.swapped ? 0x24 : 0xA4);
    h.depth = 3;
    bool large = h.large, ext = cf_extended(&h);
    // 8-byte fields of the small span are kept in 4 bytes
    uint64_t wide = large ? 0x1122334455660000 : 0x11220000;
    uint64_t* w64[] = {&h.root,     &h.amaddr,  &h.freeaddr, &h.freesize, &h.journal, &h.finalfree,
                       &h.wseq,     &h.creator, &h.ctime,    &h.cfrac,    &h.ttype,   &h.lastuser,
                       &h.ltime,    &h.lfrac,   &h.second,   &h.tid};
    uint32_t* w32[] = {&h.slotbase, &h.first, &h.next, &h.amchanges, &h.updating, &h.propbits};
    for (size_t i = 0; i < std::size(w64); i++) *w64[i] = wide + 0x101 * (i + 1);
    for (size_t i = 0; i < std::size(w32); i++) *w32[i] = 0x0A0B0000 + 0x101 * uint32_t(i + 1);
    if (large) h.limit = 0x0102030405060708;
    h.flagsword = 12 | 0x123 << 4;
    h.inuse = cf_headerlen(&h);
    std::vector<uint8_t> b = filewith(h, cf_headerlen(&h));
    UW locks = large ? 64 : 44;
    for (UW i = locks; i < locks + 4; i++) EXPECT_EQ(b[i], 0xEE) << "lock byte " << i;
    CfHeader r;
    ASSERT_EQ(cf_readheader(&r, b.data(), b.size(), b.size()), CFH_OK);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.large, large);
    EXPECT_EQ(r.swapped, c.swapped);
    EXPECT_EQ(r.depth, 3);
    EXPECT_EQ(r.flagsword, h.flagsword);
    EXPECT_EQ(r.inuse, h.inuse);
    if (large) {
        EXPECT_EQ(r.limit, h.limit);
        EXPECT_EQ(r.hflags, h.hflags);
    }
    if (!h.oldform) {
        EXPECT_EQ(r.arch, h.arch);
    }
    // the fields of the basic header, then those only extended ones keep
    uint64_t* r64[] = {&r.root,     &r.amaddr,  &r.freeaddr, &r.freesize, &r.journal, &r.finalfree,
                       &r.wseq,     &r.creator, &r.ctime,    &r.cfrac,    &r.ttype,   &r.lastuser,
                       &r.ltime,    &r.lfrac,   &r.second,   &r.tid};
    uint32_t* r32[] = {&r.slotbase, &r.first, &r.next, &r.amchanges, &r.updating, &r.propbits};
    for (size_t i = 0; i < std::size(w64); i++)
        EXPECT_EQ(*r64[i], i < 4 || ext ? *w64[i] : 0u) << "8-byte field " << i;
    for (size_t i = 0; i < std::size(w32); i++)
        EXPECT_EQ(*r32[i], i < 4 || ext ? *w32[i] : 0u) << "4-byte field " << i;
    EXPECT_EQ(filewith(r, b.size()), b) << "written back, the same bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CfLayouts,
    testing::Values(LayoutCase{"large extended", 18, 0, false}, LayoutCase{"large extended swapped", 18, 0, true},
                    LayoutCase{"large extended by its flag", 9, 1, false},
                    LayoutCase{"large basic", 9, 0, false}, LayoutCase{"large basic swapped", 9, 0, true},
                    LayoutCase{"small extended", 13, 0, false}, LayoutCase{"small basic", 1, 0, false},
                    LayoutCase{"small basic swapped", 1, 0, true}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return casename(i.param.what, i.index); });

TEST(CfHeaderLayout, SmallSpanKeepsTheDepthAsAWordAndIsNeverUnicode) {
    CfHeader h;
    cf_newheader(&h, 1);
    EXPECT_FALSE(h.large);
    EXPECT_EQ(cf_headerlen(&h), 52u);
    h.depth = 2;
    h.root = 0x12345678;
    std::vector<uint8_t> b = filewith(h, 52);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[20], 0x78);   // the index root, 4 bytes at 20
    CfHeader r;
    ASSERT_EQ(cf_readheader(&r, b.data(), b.size(), b.size()), CFH_OK);
    EXPECT_EQ(r.depth, 2);
    EXPECT_EQ(r.root, 0x12345678u);
    EXPECT_EQ(r.arch, 0x80);   // nibble 12, bits 2 and 5 cleared
    EXPECT_EQ(r.arch & 0x24, 0);
}

struct Refusal {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t size;
    int result;
};

std::vector<uint8_t> headerbytes(uint8_t kind, size_t n) {
    CfHeader h;
    cf_newheader(&h, kind);
    std::vector<uint8_t> b(n > 256 ? n : 256, 0);
    cf_writeheader(&h, b.data());
    b.resize(n);
    return b;
}
std::vector<uint8_t> with(std::vector<uint8_t> b, size_t at, std::initializer_list<uint8_t> v) {
    for (uint8_t x : v) b[at++] = x;
    return b;
}

class CfRecognise : public testing::TestWithParam<Refusal> {};

TEST_P(CfRecognise, Refused) {
    const Refusal& c = GetParam();
    CfHeader h;
    EXPECT_EQ(cf_readheader(&h, c.bytes.data(), c.bytes.size(), c.size), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CfRecognise,
    testing::Values(
        Refusal{"a nascent file", with(headerbytes(14, 256), 1, {21}), 256, CFH_NASCENT},
        Refusal{"kind 3", with(headerbytes(14, 256), 1, {3}), 256, CFH_BADMAGIC},
        Refusal{"another magic byte", with(headerbytes(9, 72), 0, {0xAB}), 72, CFH_BADMAGIC},
        Refusal{"an extended large file of 95 bytes", headerbytes(14, 95), 95, CFH_TOOSHORT},
        Refusal{"a basic large file of 71 bytes", headerbytes(9, 71), 71, CFH_TOOSHORT},
        Refusal{"ten bytes", headerbytes(9, 10), 10, CFH_TOOSHORT},
        Refusal{"no architecture and slot base 256", with(headerbytes(9, 72), 4, {0, 0, 0, 0, 0, 1, 0, 0}), 72,
                CFH_ARCH},
        Refusal{"a length in use beyond what was read", with(headerbytes(14, 256), 88, {0, 1}), 200,
                CFH_UNREADABLE}),
    [](const testing::TestParamInfo<Refusal>& i) { return casename(i.param.what, i.index); });

// Without an architecture byte the depth's place tells the order: a
// little-endian word at 4, or a big-endian one ending at 7.
TEST(CfHeaderLayout, OlderFilesTellTheirOrderByTheDepth) {
    std::vector<uint8_t> le = with(headerbytes(9, 72), 4, {2, 0, 0, 0});
    CfHeader h;
    ASSERT_EQ(cf_readheader(&h, le.data(), le.size(), le.size()), CFH_OK);
    EXPECT_FALSE(h.swapped);
    EXPECT_EQ(h.depth, 2);
    EXPECT_TRUE(h.oldform);
    std::vector<uint8_t> be = with(headerbytes(9, 72), 4, {0, 0, 0, 2});
    be = with(be, 8, {0, 0, 0, 1});
    ASSERT_EQ(cf_readheader(&h, be.data(), be.size(), be.size()), CFH_OK);
    EXPECT_TRUE(h.swapped);
    EXPECT_EQ(h.depth, 2);
    EXPECT_EQ(h.slotbase, 1u);
}

TEST(CfFreeNodes, BothSpansAndOrdersComeBack) {
    for (bool large : {true, false})
        for (bool swapped : {false, true}) {
            CfFreeNode f = {4800, 256, 1024 | 2, 0, 512 | 1, -1};
            uint8_t b[48];
            cf_writefree(&f, b, large, swapped);
            CfFreeNode r;
            cf_readfree(&r, b, large, swapped);
            EXPECT_EQ(r.size, f.size);
            EXPECT_EQ(r.aright, f.aright);
            EXPECT_EQ(r.sright, f.sright);
            EXPECT_EQ(r.chain, -1) << "a chain member stays -1";
        }
}

TEST(CfIndexBlocks, BothSpansAndOrdersComeBackAndLieInTheFilesOrder) {
    uint64_t e[16] = {};
    e[0] = 0x1122334455667788ull;
    e[9] = 256;
    e[15] = 0xFFFFFFFFull;
    uint8_t b[CF_INDEX_LARGE];
    cf_writeindex(e, b, true, true);
    EXPECT_EQ(b[0], 0x11) << "a big-endian file keeps its most significant byte first";
    EXPECT_EQ(b[7], 0x88);
    for (bool large : {true, false})
        for (bool swapped : {false, true}) {
            if (!large) e[0] = 0x55667788;
            uint8_t w[CF_INDEX_LARGE];
            std::memset(w, 0xEE, sizeof w);
            cf_writeindex(e, w, large, swapped);
            if (!large) {
                EXPECT_EQ(w[CF_INDEX_SMALL], 0xEE) << "a small block is 64 bytes";
            }
            uint64_t r[16];
            cf_readindex(r, w, large, swapped);
            for (int i = 0; i < 16; i++) EXPECT_EQ(r[i], e[i]) << large << swapped << i;
        }
}

// A journal record with two index blocks and one free node.
struct JournalFixture {
    CfHeader h;
    CfJournalIndex ix[2];
    CfJournalFree fr[1];
    CfJournal j;
    std::vector<uint8_t> bytes;
    uint32_t sum;
    explicit JournalFixture(bool swapped) {
        cf_newheader(&h, 14);
        h.swapped = swapped;
        h.next = 7;
        std::memset(ix, 0, sizeof ix);
        ix[0].addr = 384;
        ix[0].e[3] = 1000;
        ix[1].addr = 512;
        ix[1].e[15] = 2000;
        fr[0] = {640, 640, 0, 1024 | 1, 2, 96, 0, 0, 2, 0};
        std::memset(&j, 0, sizeof j);
        j.nindex = 2;
        j.nfree = 1;
        cf_writeheader(&h, j.header);
        j.defer = 4096;
        std::memset(j.deferred, 0x5A, CF_DEFERLEN);
        j.index = ix;
        j.free = fr;
        bytes.assign(cf_journallen(cf_headerlen(&h), 2, 1), 0);
        sum = cf_writejournal(&j, bytes.data(), &h);
    }
};

TEST(CfJournalRecords, ComeBackInEitherOrder) {
    for (bool swapped : {false, true}) {
        JournalFixture f(swapped);
        EXPECT_EQ(f.bytes.size(), 12u + 256 + 8 + 48 + 2 * 136 + 72 + 4);
        CfJournal r;
        CfJournalIndex ix[4];
        CfJournalFree fr[4];
        ASSERT_TRUE(cf_readjournal(&r, f.bytes.data(), f.bytes.size(), f.sum, &f.h, ix, fr, 4));
        EXPECT_EQ(r.nindex, 2u);
        EXPECT_EQ(r.nfree, 1u);
        EXPECT_EQ(std::memcmp(r.header, f.j.header, 256), 0);
        EXPECT_EQ(r.defer, 4096u);
        EXPECT_EQ(r.deferred[47], 0x5A);
        EXPECT_EQ(ix[0].e[3], 1000u);
        EXPECT_EQ(ix[1].addr, 512u);
        EXPECT_EQ(ix[1].e[15], 2000u);
        EXPECT_EQ(fr[0].aright, 1024u | 1);
        EXPECT_EQ(fr[0].abal, 2u);
        EXPECT_EQ(fr[0].skey, 96u);
        EXPECT_EQ(fr[0].chain, 0);
    }
}

struct TornCase {
    const char* what;
    long at;          // byte to change, from the end when negative
    uint8_t value;
    long cut;         // bytes to drop from the end
    UW room;
};
class CfJournalTorn : public testing::TestWithParam<TornCase> {};

TEST_P(CfJournalTorn, IsDropped) {
    const TornCase& c = GetParam();
    JournalFixture f(false);
    std::vector<uint8_t> b = f.bytes;
    if (c.at) b[c.at > 0 ? UW(c.at) : b.size() - UW(-c.at)] ^= c.value;
    b.resize(b.size() - UW(c.cut));
    CfJournal r;
    CfJournalIndex ix[4];
    CfJournalFree fr[4];
    EXPECT_FALSE(cf_readjournal(&r, b.data(), b.size(), f.sum, &f.h, ix, fr, c.room));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CfJournalTorn,
    testing::Values(TornCase{"lead word", 0 + 1, 0x01, 0, 4}, TornCase{"end word", -1, 0x40, 0, 4},
                    TornCase{"a header byte", 20, 0x08, 0, 4}, TornCase{"an index entry", 340, 0x80, 0, 4},
                    TornCase{"cut short", 0, 0, 1, 4}, TornCase{"cut to its lead", 0, 0, 600, 4},
                    TornCase{"more index entries than the room", 0, 0, 0, 1},
                    TornCase{"a count of 2 to the 31", 7, 0x80, 0, 4}),
    [](const testing::TestParamInfo<TornCase>& i) { return casename(i.param.what, i.index); });

TEST(CfJournalRecords, ACountTooLongForTheLongestRecordIsTorn) {
    JournalFixture f(false);
    constexpr UW NFREE = 180;
    UW len = cf_journallen(256, 2, NFREE);
    ASSERT_GT(len, CF_JOURNAL_MAX);
    std::vector<uint8_t> b(len, 0);
    CfJournal j = f.j;
    std::vector<CfJournalFree> many(NFREE, f.fr[0]);
    j.nfree = NFREE;
    j.free = many.data();
    uint32_t sum = cf_writejournal(&j, b.data(), &f.h);
    CfJournal r;
    std::vector<CfJournalIndex> ix(NFREE);
    std::vector<CfJournalFree> fr(NFREE);
    EXPECT_FALSE(cf_readjournal(&r, b.data(), len, sum, &f.h, ix.data(), fr.data(), NFREE));
}

TEST(CfSlots, ComponentFiveOfAFileFromThreeWithBaseSeven) {
    CfHeader h;
    cf_newheader(&h, 9);
    h.first = 3;
    h.slotbase = 7;
    uint64_t s = cf_slot(&h, 5);
    EXPECT_EQ(s, 9u);
    EXPECT_EQ(cf_indexentry(s, 2, 0), 0u);
    EXPECT_EQ(cf_indexentry(s, 2, 1), 9u);
    EXPECT_EQ(cf_indexentry(0x4321, 4, 0), 4u);
    EXPECT_EQ(cf_indexentry(0x4321, 4, 3), 1u);
}

uint32_t sumof(const std::vector<uint8_t>& d, bool journal) {
    CfSum s;
    cf_suminit(&s, journal);
    EXPECT_TRUE(cf_sumadd(&s, d.data(), d.size()));
    return cf_sumend(&s);
}

TEST(CfChecksum, EmptyRunsAndOneGroup) {
    EXPECT_EQ(sumof({}, false), 0xFFFFFFFFu);
    EXPECT_EQ(sumof({}, true), 0u);
    EXPECT_EQ(sumof({0, 1, 0, 2}, false), 0x00040003u);
    // the sums run in ones' complement: 0xFFFF and 0 start alike once data comes
    EXPECT_EQ(sumof({0x12, 0x34, 0x56, 0x78}, false), 0x7AE068ACu);
    EXPECT_EQ(sumof({0x12, 0x34, 0x56, 0x78}, true), 0x7AE068ACu);
}

// Folding every 181 groups: the sum of a long run is the same taken whole
// or in pieces that end on either side of a fold.
TEST(CfChecksum, LongRunsFoldAndMayBeTakenInPieces) {
    std::vector<uint8_t> d(4000);
    for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i * 37 + 11);
    uint32_t whole = sumof(d, false);
    CfSum s;
    cf_suminit(&s, false);
    EXPECT_TRUE(cf_sumadd(&s, d.data(), 724));
    EXPECT_TRUE(cf_sumadd(&s, d.data() + 724, 4));
    EXPECT_TRUE(cf_sumadd(&s, d.data() + 728, d.size() - 728));
    EXPECT_EQ(cf_sumend(&s), whole);
    EXPECT_FALSE(cf_sumadd(&s, d.data(), 6)) << "a length that is not a multiple of 4";
}

// The sums as defined, one 16-bit number at a time.
uint32_t plainsum(const std::vector<uint8_t>& d, size_t from, size_t to, uint32_t start) {
    uint32_t s1 = start, s2 = start;
    for (size_t g = 0, i = from; i < to; i += 4, g++) {
        if (g % 181 == 180) {
            s1 = (s1 >> 16) + (s1 & 0xFFFF);
            s2 = (s2 >> 16) + (s2 & 0xFFFF);
        }
        for (size_t h = i; h < i + 4; h += 2) {
            s1 += uint32_t(d[h]) << 8 | d[h + 1];
            s2 += s1;
        }
    }
    return (((s2 >> 16) + s2) & 0xFFFF) << 16 | ((s1 & 0xFFFF) + (s1 >> 16));
}

// The sums of runs of every length around the folds, of bytes that keep the
// sums near their largest, taken whole and in two pieces, agree with the
// definition.
// On the plain loop and on the AVX2 one where the processor has it.
class CfChecksumPath : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        cpufeat_init();
        saved = cpufeatures[5];
        if (GetParam() && !has_avx2()) GTEST_SKIP() << "no AVX2";
        if (!GetParam()) cpufeatures[5] &= ~(1u << 5);
    }
    void TearDown() override { cpufeatures[5] = saved; }
    uint32_t saved = 0;
};

TEST_P(CfChecksumPath, AgreesWithTheDefinitionAtEveryLength) {
    std::vector<uint8_t> d(181 * 4 * 5 + 64);
    for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i % 7 == 0 ? i : 0xFF - i % 3);
    for (bool journal : {false, true})
        for (size_t n = 0; n <= d.size(); n += 4) {
            CfSum s;
            cf_suminit(&s, journal);
            size_t cut = (n / 3) & ~size_t(3);
            ASSERT_TRUE(cf_sumadd(&s, d.data(), cut));
            ASSERT_TRUE(cf_sumadd(&s, d.data() + cut, n - cut));
            ASSERT_EQ(cf_sumend(&s), plainsum(d, 0, n, journal ? 0 : 0xFFFF)) << n << journal;
        }
}
// Long pieces are summed a whole run between folds at a time: from every
// place in a run the piece may start, over bytes that make the numbers
// their smallest, largest and middle values and over mixed ones.
TEST_P(CfChecksumPath, WholeRunsAgreeFromEveryPlaceInARun) {
    const size_t n = 181 * 4 * 12 + 36;
    std::vector<std::vector<uint8_t>> table(4, std::vector<uint8_t>(n));
    uint32_t r = 12345;
    for (size_t i = 0; i < n; i++) {
        table[0][i] = 0;
        table[1][i] = 0xFF;
        table[2][i] = i % 2 ? 0 : 0x80;
        r = r * 1103515245 + 12345;
        table[3][i] = uint8_t(r >> 16);
    }
    for (const auto& d : table)
        for (bool journal : {false, true})
            for (size_t lead = 0; lead <= 181 * 4; lead += 4) {
                CfSum s;
                cf_suminit(&s, journal);
                ASSERT_TRUE(cf_sumadd(&s, d.data(), lead));
                ASSERT_TRUE(cf_sumadd(&s, d.data() + lead, n - lead));
                ASSERT_EQ(cf_sumend(&s), plainsum(d, 0, n, journal ? 0 : 0xFFFF)) << lead << journal << int(d[0]);
            }
}
INSTANTIATE_TEST_SUITE_P(Loops, CfChecksumPath, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Avx2" : "Plain"; });

}  // namespace

namespace {

CfHeader fileof(uint8_t kind, bool swapped) {
    CfHeader h;
    cf_newheader(&h, kind);
    h.swapped = swapped;
    return h;
}

// A component keeps the byte order of the machine that wrote it, told by
// its architecture byte written twice; the high half of its length is
// taken as stored.
TEST(CfComponents, HeadersOfEitherWriter) {
    CfHeader file = fileof(14, false);
    for (uint8_t arch : {uint8_t(0xA4), uint8_t(0x24)}) {
        CfCompHeader c = {0x100000010, arch, 0x11, 0x10, 7, 1700000000, 123456};
        uint8_t b[24];
        cf_writecomp(&c, b, &file);
        EXPECT_EQ(b[4], arch);
        EXPECT_EQ(b[7], arch);
        EXPECT_EQ(b[8], 1) << "the high half as stored";
        EXPECT_EQ(arch & 0x80 ? b[0] : b[3], 0x10);
        CfCompHeader r;
        ASSERT_TRUE(cf_readcomp(&r, b, &file));
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.user, 7u);
        EXPECT_EQ(r.seconds, 1700000000u);
        EXPECT_EQ(r.fraction, 123456u);
        EXPECT_EQ(r.minor, 0x10);
        b[7] ^= 0x80;
        EXPECT_FALSE(cf_readcomp(&r, b, &file)) << "the two architecture bytes differ";
    }
}

TEST(CfComponents, SmallSpanHeadersTakeTheFilesOrderAndVersion) {
    for (bool swapped : {false, true}) {
        CfHeader file = fileof(1, swapped);
        CfCompHeader c = {300, 0, 0, 0, 0x1234, 1700000000, 999};
        uint8_t b[12];
        cf_writecomp(&c, b, &file);
        EXPECT_EQ(swapped ? b[3] : b[0], 300 & 0xFF);
        CfCompHeader r;
        ASSERT_TRUE(cf_readcomp(&r, b, &file));
        EXPECT_EQ(r.length, 300u);
        EXPECT_EQ(r.user, 0x1234u);
        EXPECT_EQ(r.fraction, 999u);
        EXPECT_EQ(r.arch, file.arch);
        EXPECT_EQ(r.major, 0x11);
    }
}

// The trailer copies the block's first bytes, carries the component and the
// write sequence, and its checksum catches any byte changed before it.
TEST(CfComponents, SealedBlocksCheckTheirBytes) {
    for (uint8_t kind : {uint8_t(14), uint8_t(13)})
        for (bool swapped : {false, true}) {
            CfHeader file = fileof(kind, swapped);
            UW total = file.large ? CF_TRAILER_LARGE : CF_TRAILER_SMALL, firstlen = file.large ? 48 : 24;
            std::vector<uint8_t> block(firstlen + total + 16);
            for (size_t i = 0; i < block.size() - total; i++) block[i] = uint8_t(i * 7 + 3);
            cf_sealblock(block.data(), block.size(), 5, 42, &file);
            const uint8_t* t = block.data() + block.size() - total;
            EXPECT_EQ(t[0], 0xCC);
            EXPECT_EQ(std::memcmp(t + (file.large ? 16 : 8), block.data(), firstlen), 0);
            CfTrailer tr;
            ASSERT_TRUE(cf_readtrailer(&tr, block.data(), block.size(), &file));
            EXPECT_EQ(tr.component, 5u);
            EXPECT_EQ(tr.wseq, 42u);
            CfSum s;
            cf_suminit(&s, false);
            cf_sumadd(&s, block.data(), block.size() - total + (file.large ? 68 : 36));
            EXPECT_EQ(t[file.large ? 68 : 36], cf_sumend(&s) >> 24) << "most significant byte first";
            block[20] ^= 1;
            EXPECT_FALSE(cf_readtrailer(&tr, block.data(), block.size(), &file));
            EXPECT_FALSE(cf_readtrailer(&tr, block.data(), block.size() - 2, &file)) << "not a multiple of 4";
        }
}

}  // namespace
