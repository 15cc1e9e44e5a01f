// The ⎕AV to Unicode table: SetUnicodeTable's checks and replacement, the
// reverse lookup, the key codes of the private-use characters, and the
// status records of files.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/unicode.h"
#include "memory/memory.h"
#include "platform/pnfs.h"
#include "sysfns/quadavu.h"
#include "valbuild.h"
#include "wsfixture.h"

namespace {

class UnicodeTable : public WsFixture {
protected:
    void TearDown() override {
        // the default table back for the tests that follow
        std::vector<double> d(avu_default, avu_default + AVUSIZE);
        EXPECT_EQ(call(iv(d)), 0u);
        slotrelease(&reg(5).pocket);
        WsFixture::TearDown();
    }
    // SetUnicodeTable on v: the error number, 0 when it ran; the result stays in slot 5.
    static uint32_t call(const Val& v) {
        slotrelease(&reg(5).pocket);
        reg(5).pocket = build(v);
        return apl_catch([] { setunicodetable(); });
    }
    static std::vector<int32_t> result() {
        W* r = P(reg(5).pocket);
        EXPECT_EQ(ptype(r), uint32_t(ET_INT32));
        EXPECT_EQ(pocketcount(r), UW(AVUSIZE));
        const int32_t* d = static_cast<const int32_t*>(pdata(r));
        return {d, d + pocketcount(r)};
    }
    static std::vector<int32_t> current() { return {avtouni(), avtouni() + AVUSIZE}; }
};

TEST_F(UnicodeTable, EmptyArgumentGivesTheTableAndLeavesIt) {
    std::vector<int32_t> before = current();
    ASSERT_EQ(call(iv({})), 0u);
    EXPECT_EQ(result(), before);
    EXPECT_EQ(before[3], 13);       // position 3 is the newline
    EXPECT_EQ(before[255], 0x2363);
    EXPECT_EQ(current(), before);
}

TEST_F(UnicodeTable, IdentityReplacesAndReturnsThePrevious) {
    std::vector<int32_t> before = current();
    std::vector<double> id(AVUSIZE);
    for (int i = 0; i < AVUSIZE; i++) id[size_t(i)] = i;
    ASSERT_EQ(call(iv(id)), 0u);
    EXPECT_EQ(result(), before);
    EXPECT_EQ(unitoav(200), 200);
    EXPECT_EQ(unitoav(0x2363), 0);   // the old character of position 255 is gone
    EXPECT_EQ(avtouni()[65], 65);
}

TEST_F(UnicodeTable, ReverseLookupBothSidesOfTheDirectTable) {
    EXPECT_EQ(unitoav(U'A'), 65);
    EXPECT_EQ(unitoav(0x2395), 253);   // ⎕
    EXPECT_EQ(unitoav(0x25CB), 179);   // past the direct table: the sorted records
    EXPECT_EQ(unitoav(0x2514), 223);
    // a code point in no position reads like position 0's character
    EXPECT_EQ(unitoav(0x4E00), 0);
    EXPECT_EQ(unitoav(0x1F600), 0);
    EXPECT_EQ(unitoav(0), 0);
}

TEST_F(UnicodeTable, ReplacementRebuildsTheSortedRecords) {
    std::vector<double> t(avu_default, avu_default + AVUSIZE);
    t[7] = 0x3000;   // a high code point to a low position
    ASSERT_EQ(call(iv(t)), 0u);
    EXPECT_EQ(unitoav(0x3000), 7);
    EXPECT_EQ(unitoav(0x0007), 0);
}

struct BadTable {
    const char* what;
    Val value;
    uint32_t error;
};

class UnicodeTableRefusal : public UnicodeTable, public testing::WithParamInterface<BadTable> {};

std::vector<double> defaults(int n) { return std::vector<double>(avu_default, avu_default + n); }
std::vector<double> withat(int at, double v) {
    std::vector<double> t = defaults(AVUSIZE);
    t[size_t(at)] = v;
    return t;
}

const BadTable badtables[] = {
    {"255 values", iv(defaults(255)), ERR_LENGTH},
    {"257 values", iv([] { auto t = defaults(AVUSIZE); t.push_back(0x4E00); return t; }()), ERR_LENGTH},
    {"16 by 16 matrix", I({16, 16}, defaults(AVUSIZE)), ERR_RANK},
    {"65535", iv(withat(200, 65535)), ERR_DOMAIN},
    {"negative", iv(withat(200, -1)), ERR_DOMAIN},
    {"fraction", F({AVUSIZE}, withat(200, 1000.5)), ERR_DOMAIN},
    {"repeated value", iv(withat(200, 0x2363)), ERR_DOMAIN},
    {"characters", C({AVUSIZE}, std::u32string(AVUSIZE, U'a')), ERR_DOMAIN},
};

TEST_P(UnicodeTableRefusal, LeavesTheTable) {
    std::vector<int32_t> before = current();
    EXPECT_EQ(call(GetParam().value), GetParam().error);
    EXPECT_EQ(current(), before);
    EXPECT_EQ(unitoav(0x2363), 255);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnicodeTableRefusal, testing::ValuesIn(badtables),
                         [](const testing::TestParamInfo<BadTable>& i) { return casename(i.param.what, i.index); });

struct KeyCase {
    uint32_t c;
    int32_t key;
};
const KeyCase keycases[] = {
    {0xF800, -3},   {0xF856, -89},  {0xF700, -256}, {0xF70A, -266}, {0xF857, -107}, {0xF858, -108},
    {0xF859, -92},  {0xF85E, -97},  {0xF85F, -99},  {0xF860, -100}, {0xF861, -112}, {0xF862, -110},
    {0xF863, -111}, {0xF864, -109}, {0xF865, -113}, {0xF86A, -118}, {0xF886, -101}, {0xF887, -102},
    {0xF88D, -103}, {0xF890, -106},
    // in range but in no run, and outside the range
    {0xF871, 0},    {0xF70B, 0},    {0xF6FF, 0},    {0xF891, 0},    {U'A', 0},      {0x1F800, 0},
};

class KeyCharacter : public testing::TestWithParam<KeyCase> {};
TEST_P(KeyCharacter, GivesItsKeyCode) { EXPECT_EQ(chartokey(GetParam().c), GetParam().key); }
INSTANTIATE_TEST_SUITE_P(Cases, KeyCharacter, testing::ValuesIn(keycases),
                         [](const testing::TestParamInfo<KeyCase>& i) { return "U" + std::to_string(i.param.c); });

TEST(KeyCharacters, EveryRunCountsDownWithoutGaps) {
    int found = 0;
    for (uint32_t c = 0xF700; c <= 0xF890; c++) found += chartokey(c) != 0;
    EXPECT_EQ(found, 124);
}

// A file of 5 bytes, written and closed, removed at the end.
class FileStatusTest : public testing::Test {
protected:
    void SetUp() override {
        name = owntemp("filestatus");
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("hello", f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(name.c_str()); }
    std::string name;
};

TEST_F(FileStatusTest, ANamedFileIsKnownByVolumeAndLastWrite) {
    FileStatus r;
    filestat(&r, name.c_str());
    PnfsStat st;
    ASSERT_EQ(pnfs_stat(name.c_str(), true, &st), 0);
    EXPECT_EQ(r.kind, FSK_BYTIME);
    EXPECT_EQ(r.volume, int32_t(st.device));
    EXPECT_EQ(uint64_t(r.idhigh) << 32 | r.idlow, uint64_t(st.mtime));
    EXPECT_EQ(r.sizehigh, 0u);
    EXPECT_EQ(r.sizelow, 5u);
}

TEST_F(FileStatusTest, AMissingFileFailsWithFileNotFound) {
    FileStatus r;
    r.kind = FSK_BYID;
    filestat(&r, (name + "_none").c_str());
    EXPECT_EQ(r.kind, FSK_FAILED);
    EXPECT_EQ(r.volume, ENOENT);
    EXPECT_EQ(r.sizelow, 0u);
}

TEST_F(FileStatusTest, AnOpenFileIsKnownByTheFillChosen) {
    int fd = pnfs_open(name.c_str(), PNO_READ, 64);   // shared with everyone
    ASSERT_GE(fd, 0);
    PnfsStat st;
    ASSERT_EQ(pnfs_fstat(fd, &st), 0);
    FileStatus byid, bytime;
    fileinfo(fd, &byid, fileinfo_id);
    fileinfo(fd, &bytime, fileinfo_time);
    EXPECT_EQ(filetype(fd), 0);
    pnfs_close(fd);
    EXPECT_EQ(byid.kind, FSK_BYID);
    EXPECT_EQ(uint64_t(byid.idhigh) << 32 | byid.idlow, st.inode);
    EXPECT_EQ(byid.sizelow, 5u);
    EXPECT_EQ(bytime.kind, FSK_BYTIME);
    EXPECT_EQ(bytime.volume, byid.volume);
}

#ifndef _WIN32
TEST(FileStatusPosix, PipesAndDevicesAreToldApart) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    FileStatus r;
    fileinfo(p[0], &r, fileinfo_id);
    EXPECT_EQ(r.kind, FSK_PIPE);
    EXPECT_EQ(filetype(p[1]), 15);
    close(p[0]);
    close(p[1]);
    int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    fileinfo(null, &r, fileinfo_id);
    EXPECT_EQ(r.kind, FSK_DEVICE);
    EXPECT_EQ(filetype(null), 3);
    close(null);
    // a descriptor that is not open: a type that cannot be told
    EXPECT_EQ(filetype(null), 3);
    fileinfo(null, &r, fileinfo_id);
    EXPECT_EQ(r.kind, FSK_FAILED);
    EXPECT_EQ(r.volume, EBADF);
}
#endif

}  // namespace
