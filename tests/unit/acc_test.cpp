// Typed element access: cursors, the reader, writer, fill and move tables and
// the value rules behind them.
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "wsfixture.h"

namespace {

using movs::Cmpx;
using movs::isdec;

Dec128 dec(const char* s) { return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus()); }
bool deceq(Dec128 a, Dec128 b) { return bid128_quiet_equal(a, b, decstatus()); }

// One element of any type, as its bytes.
struct Elem {
    uint32_t type;
    uint8_t b[16];
};
template <class T>
Elem el(uint32_t type, T v) {
    Elem e{type, {}};
    std::memcpy(e.b, &v, sizeof v);
    return e;
}
Elem i8(int8_t v) { return el(ET_INT8, v); }
Elem i16(int16_t v) { return el(ET_INT16, v); }
Elem i32(int32_t v) { return el(ET_INT32, v); }
Elem i64(int64_t v) { return el(ET_INT64, v); }
Elem f64(double v) { return el(ET_FLOAT, v); }
Elem cx(double re, double im) { return el(ET_CMPX, Cmpx{re, im}); }
Elem dc(const char* s) { return el(ET_DECF_BID, dec(s)); }
Elem bit(int v) { return el(ET_BOOL, uint8_t(v)); }
Elem c8(uint8_t v) { return el(ET_CHAR8, v); }
Elem wc8(uint8_t v) { return el(ET_WCHAR8, v); }
Elem wc16(uint16_t v) { return el(ET_WCHAR16, v); }
Elem wc32(uint32_t v) { return el(ET_WCHAR32, v); }
Elem rat() { return el(ET_RATS, uint64_t(1)); }

// Bytes a value of wanted code t occupies in a cursor's value field.
size_t valuewidth(int t) {
    switch (t) {
    case ET_CHAR8: case ET_BOOL: case ET_INT8: case ET_WCHAR8: return 1;
    case ET_INT16: case ET_WCHAR16: return 2;
    case ET_INT32: case ET_WCHAR32: return 4;
    case ET_CMPX: case ET_DECF_DPD: case ET_DECF_BID: return 16;
    default: return 8;
    }
}

W* data(W* p) { return static_cast<W*>(pdata(p)); }
uint8_t* bytes(W* p) { return static_cast<uint8_t*>(pdata(p)); }
W*& slotp(int k) { return reinterpret_cast<W*&>(reg(k).pocket); }
W* slot(int k) { return &reg(k).pocket; }

// Release what register slot k holds.  Counts stay exact throughout, as the
// workspace check of the relocation stress mode demands.
void drop(int k) {
    if (isref(reg(k).pocket)) _relpref(&reg(k).pocket);
    reg(k) = RegisterSlot{};
}

class Acc : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        wsinit();
        acchooks = AccHooks{};
    }
    void TearDown() override {
        for (int k = 2; k <= 6; k++) reg(k) = RegisterSlot{};
        WsFixture::TearDown();
    }

    // A vector of n copies of e in register slot k.
    static W* fill(int k, const Elem& e, UW n) {
        drop(k);
        W* p = getarray(e.type, 1, n);
        slotp(k) = p;
        for (UW i = 0; i < n; i++) put(p, i, e);
        return p;
    }
    static void put(W* p, UW i, const Elem& e) {
        if (e.type == ET_BOOL) {
            uint8_t m = uint8_t(0x80 >> (i % 8));
            bytes(p)[i / 8] = e.b[0] ? (bytes(p)[i / 8] | m) : (bytes(p)[i / 8] & ~m);
        } else {
            std::memcpy(bytes(p) + i * typeinfo[e.type].bytes, e.b, typeinfo[e.type].bytes);
        }
    }
    // A vector of the elements in slot k.
    static W* vec(int k, std::initializer_list<Elem> es) {
        W* p = fill(k, *es.begin(), es.size());
        UW i = 0;
        for (auto& e : es) put(p, i++, e);
        return p;
    }
    // A scalar of e in slot k.
    static W* scalar(int k, const Elem& e) {
        drop(k);
        W* p = getarray(e.type, 0, 1);
        data(p)[0] = 0;
        slotp(k) = p;
        put(p, 0, e);
        return p;
    }
    // A nested vector in slot k of the pockets held in the given words (each
    // gains a reference).
    static W* nested(int k, std::initializer_list<W*> holders) {
        drop(k);
        W* p = getarray(ET_NESTED, 1, holders.size());
        UW i = 0;
        for (W* h : holders) {
            pcount(P(*h))++;
            data(p)[i++] = *h;
        }
        slotp(k) = p;
        return p;
    }
    // The element i of the array in slot k as a new reference held in slot 6.
    static W* item(int k, UW i) {
        drop(6);
        acc_item(&reg(6).pocket, slotp(k), i);
        return slotp(6);
    }
};

// ---- readers ---------------------------------------------------------------------------

struct ReadCase {
    const char* what;
    Elem from;
    int32_t want;
    uint32_t err;     // 0: the value below
    Elem expect;      // compared over the wanted type's width
};

const ReadCase readcases[] = {
    {"float 2.5 as int16", f64(2.5), ET_INT16, ERR_DOMAIN, {}},
    {"float 4.99999999999999 as int32", f64(4.99999999999999), ET_INT32, 0, i32(5)},
    {"float 4.9999999999999 as int32", f64(4.9999999999999), ET_INT32, ERR_DOMAIN, {}},
    {"float 2.00000000000001 as int16", f64(2.00000000000001), ET_INT16, 0, i16(2)},
    {"float 300 as int8", f64(300), ET_INT8, ERR_DOMAIN, {}},
    {"float -128 as int8", f64(-128), ET_INT8, 0, i8(-128)},
    {"float 1e-14 as boolean", f64(1e-14), ET_BOOL, 0, bit(0)},
    {"float 1.00000000000001 as boolean", f64(1.00000000000001), ET_BOOL, 0, bit(1)},
    {"float 0.5 as boolean", f64(0.5), ET_BOOL, ERR_DOMAIN, {}},
    {"float -1 as boolean", f64(-1), ET_BOOL, ERR_DOMAIN, {}},
    {"float NaN as int32", f64(std::nan("")), ET_INT32, ERR_DOMAIN, {}},
    {"float 1000000000000000.25 as int64", f64(1000000000000000.25), ET_INT64, 0, i64(1000000000000000)},
    {"float -1 as index64", f64(-1), AW_INDEX64, ERR_INDEX, {}},
    {"float -0.5 as index64", f64(-0.5), AW_INDEX64, ERR_DOMAIN, {}},
    {"float 2^64 as index64", f64(18446744073709551616.0), AW_INDEX64, ERR_INDEX, {}},
    {"float -1e-15 as index64", f64(-1e-15), AW_INDEX64, 0, i64(0)},
    {"float -1 as uint64", f64(-1), AW_UINT64, ERR_DOMAIN, {}},
    {"float -3 as sint64", f64(-3), AW_SINT64, 0, i64(-3)},
    {"float 7 as cmpx", f64(7), ET_CMPX, 0, cx(7, 0)},
    {"float 0.1 as decimal", f64(0.1), ET_DECF_BID, 0, dc("0.1")},
    {"int8 -1 as index64", i8(-1), AW_INDEX64, ERR_INDEX, {}},
    {"int8 -1 as uint64", i8(-1), AW_UINT64, ERR_DOMAIN, {}},
    {"int8 -1 as sint64", i8(-1), AW_SINT64, 0, i64(-1)},
    {"int16 -300 as int32", i16(-300), ET_INT32, 0, i32(-300)},
    {"int32 300 as int8", i32(300), ET_INT8, ERR_DOMAIN, {}},
    {"int32 1 as boolean", i32(1), ET_BOOL, 0, bit(1)},
    {"int32 2 as boolean", i32(2), ET_BOOL, ERR_DOMAIN, {}},
    {"int32 -7 as float", i32(-7), ET_FLOAT, 0, f64(-7)},
    {"int32 -7 as decimal", i32(-7), ET_DECF_BID, 0, dc("-7")},
    {"boolean 1 as int64", bit(1), ET_INT64, 0, i64(1)},
    {"int64 as float64", i64(5), ET_FLOAT, ERR_NONCE, {}},
    {"int64 as int32", i64(5), ET_INT32, ERR_NONCE, {}},
    {"int64 as sint64", i64(5), AW_SINT64, ERR_NONCE, {}},
    {"int64 as int64", i64(1LL << 40), ET_INT64, 0, i64(1LL << 40)},
    {"int64 -1 as index64", i64(-1), AW_INDEX64, ERR_INDEX, {}},
    {"int64 9 as index64", i64(9), AW_INDEX64, 0, i64(9)},
    {"cmpx 3J1e-15 as int32", cx(3, 1e-15), ET_INT32, 0, i32(3)},
    {"cmpx 3J1e-13 as int32", cx(3, 1e-13), ET_INT32, ERR_DOMAIN, {}},
    {"cmpx 1e20J1e5 as float", cx(1e20, 1e5), ET_FLOAT, 0, f64(1e20)},
    {"cmpx 1e20J1e7 as float", cx(1e20, 1e7), ET_FLOAT, ERR_DOMAIN, {}},
    {"decimal 1e400 as float", dc("1E400"), ET_FLOAT, ERR_DOMAIN, {}},
    {"decimal 2.000000000000000001 as int64", dc("2.000000000000000001"), ET_INT64, 0, i64(2)},
    {"decimal 0.5 as index64", dc("0.5"), AW_INDEX64, ERR_INDEX, {}},
    {"decimal 0.5 as uint64", dc("0.5"), AW_UINT64, ERR_DOMAIN, {}},
    {"decimal -2 as index64", dc("-2"), AW_INDEX64, ERR_INDEX, {}},
    {"decimal 2.5 as int16", dc("2.5"), ET_INT16, ERR_DOMAIN, {}},
    {"decimal 42 as int16", dc("42"), ET_INT16, 0, i16(42)},
    {"decimal 1e-15 as int64", dc("1E-15"), ET_INT64, 0, i64(0)},
    {"decimal 9223372036854775808 as int64", dc("9223372036854775808"), ET_INT64, ERR_DOMAIN, {}},
    {"decimal 1.5 as cmpx", dc("1.5"), ET_CMPX, 0, cx(1.5, 0)},
    {"char8 as wchar8", c8('a'), ET_WCHAR8, ERR_NONCE, {}},
    {"wchar8 as char8", wc8('a'), ET_CHAR8, ERR_NONCE, {}},
    {"wchar8 as int8", wc8('a'), ET_INT8, ERR_DOMAIN, {}},
    {"int8 as wchar8", i8(65), ET_WCHAR8, ERR_DOMAIN, {}},
    {"wchar8 as wchar32", wc8(0xE9), ET_WCHAR32, 0, wc32(0xE9)},
    {"wchar16 300 as wchar8", wc16(300), ET_WCHAR8, ERR_DOMAIN, {}},
    {"wchar32 0x10000 as wchar16", wc32(0x10000), ET_WCHAR16, ERR_DOMAIN, {}},
    {"wchar32 0xFFFF as wchar16", wc32(0xFFFF), ET_WCHAR16, 0, wc16(0xFFFF)},
    {"rats as float", rat(), ET_FLOAT, ERR_NONCE, {}},
    {"rats as char8", rat(), ET_CHAR8, ERR_DOMAIN, {}},
};

TEST_F(Acc, ReadersConvertByValue) {
    for (const ReadCase& rc : readcases) {
        SCOPED_TRACE(rc.what);
        fill(3, rc.from, 2);   // two elements: the reader runs at each step
        AccCursor c;
        acc_openas(&c, slot(3), rc.want);
        ASSERT_EQ(c.step, acc_readers[rc.from.type][rc.want]);
        uint32_t e = apl_catch([&] { acc_step(&c); });
        EXPECT_EQ(e, rc.err);
        if (e == 0) {
            if (rc.want == ET_DECF_BID) {
                Dec128 got, want;
                std::memcpy(&got, &c.value, 16);
                std::memcpy(&want, rc.expect.b, 16);
                EXPECT_TRUE(deceq(got, want));
            } else {
                EXPECT_EQ(std::memcmp(&c.value, rc.expect.b, valuewidth(rc.want)), 0);
            }
        }
        if (e == 0) {
            EXPECT_EQ(c.cur - c.start, rc.from.type == ET_BOOL ? 0 : typeinfo[rc.from.type].bytes);
        }
    }
}

TEST_F(Acc, FloatVectorStepsAsInt16) {
    vec(3, {f64(1), f64(2.00000000000001), f64(3), f64(2.5)});
    AccCursor c;
    acc_openas(&c, slot(3), ET_INT16);
    for (int16_t want : {1, 2, 3}) {
        acc_step(&c);
        EXPECT_EQ(c.value.i16, want);
    }
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_DOMAIN);
    EXPECT_EQ(c.cur, c.start + 32);   // past the failing element
}

TEST_F(Acc, ReaderErrorsCarryTheCursorMessage) {
    fill(3, f64(2.5), 2);
    AccCursor c;
    acc_openas_msg(&c, slot(3), ET_INT32, 77);
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, 77);
    EXPECT_STREQ(lasterr.src, "acc");
    EXPECT_EQ(lasterr.line, 111);

    acc_as(&c, slot(3), ET_INT32, 0);
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, 0);
    EXPECT_EQ(lasterr.line, 132);

    fill(3, i64(1), 2);
    acc_openas_msg(&c, slot(3), ET_FLOAT, 77);
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_NONCE);
    EXPECT_EQ(lasterr.msgno, 0);
    EXPECT_EQ(lasterr.line, 143);
}

TEST_F(Acc, NestedVectorOfScalarsReadsItemByItem) {
    scalar(4, f64(1.5));
    scalar(5, i8(-3));
    nested(3, {slot(4), slot(5), slot(4)});
    AccCursor c;
    acc_openas(&c, slot(3), ET_FLOAT);
    double want[] = {1.5, -3, 1.5};
    for (double w : want) {
        acc_step(&c);
        EXPECT_EQ(c.value.d, w);
    }
    // The same items as int32: 1.5 is no whole number.
    acc_as(&c, slot(3), ET_INT32, 0);
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_DOMAIN);

    // A vector item is DOMAIN ERROR.
    fill(4, i8(1), 2);
    nested(3, {slot(5), slot(4)});
    acc_openas(&c, slot(3), ET_FLOAT);
    acc_step(&c);
    EXPECT_EQ(c.value.d, -3);
    EXPECT_EQ(apl_catch([&] { acc_step(&c); }), ERR_DOMAIN);
}

TEST_F(Acc, OneElementArgumentIsExtended) {
    struct { const char* what; bool vector; } cases[] = {{"scalar", false}, {"1-vector", true}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.vector) fill(3, i16(-9), 1);
        else scalar(3, i16(-9));
        for (int32_t want : {int32_t(ET_INT16), int32_t(ET_INT32), int32_t(ET_FLOAT), int32_t(ET_CMPX), int32_t(AW_SINT64)}) {
            AccCursor c;
            acc_openas(&c, slot(3), want);
            EXPECT_EQ(c.step, acc_noop);
            uint8_t* cur = c.cur;
            AccValue first = c.value;
            for (int i = 0; i < 5; i++) acc_step(&c);
            EXPECT_EQ(c.cur, cur);
            EXPECT_EQ(std::memcmp(&c.value, &first, valuewidth(want)), 0);
        }
        AccCursor c;
        acc_openas(&c, slot(3), ET_FLOAT);
        EXPECT_EQ(c.value.d, -9);
    }
}

TEST_F(Acc, EmptyArraysYieldTheirPrototype) {
    auto blank = [] { return P(P(rootarea[RW_POOL])[3 + 7])[5]; };
    struct {
        const char* what;
        Elem type;
        int32_t want;
        W (*pocket)();   // for nested: the expected item
        uint32_t code;   // otherwise the expected value
    } cases[] = {
        {"char as nested", wc8(0), ET_NESTED, blank, 0},
        {"wchar32 as nested", wc32(0), ET_NESTED, blank, 0},
        {"int8 as nested", i8(0), ET_NESTED, [] { return rootarea[RW_ZERO]; }, 0},
        {"float as nested", f64(0), ET_NESTED, [] { return rootarea[RW_ZERO]; }, 0},
        {"int8 as int32", i8(0), ET_INT32, nullptr, 0},
        {"char as int32", wc8(0), ET_INT32, nullptr, 0},
        {"int8 as wchar8", i8(0), ET_WCHAR8, nullptr, ' '},
        {"float as wchar16", f64(0), ET_WCHAR16, nullptr, ' '},
        {"int8 as wchar32", i8(0), ET_WCHAR32, nullptr, ' '},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        fill(3, k.type, 0);
        AccCursor c;
        std::memset(&c.value, 0xAB, 16);
        acc_openas(&c, slot(3), k.want);
        EXPECT_EQ(c.step, acc_noop);
        acc_step(&c);
        if (k.want == ET_NESTED) {
            EXPECT_EQ(c.value.p, k.pocket());
        } else {
            EXPECT_EQ(c.value.u32 & (valuewidth(k.want) == 1 ? 0xFF : 0xFFFFFFFF), k.code);
        }
        reg(3).cursor = 0;   // c ends here
    }
    // An empty nested vector yields its own prototype.
    scalar(4, f64(2.5));
    drop(3);
    W* p = getarray(ET_NESTED, 1, 0);
    data(p)[0] = reg(4).pocket;
    pcount(slotp(4))++;
    slotp(3) = p;
    AccCursor c;
    acc_openas(&c, slot(3), ET_NESTED);
    EXPECT_EQ(c.value.p, A(slotp(4)));
}

TEST_F(Acc, ReadingAsNestedGivesScalars) {
    // A scalar is its own item.
    scalar(3, f64(2.5));
    AccCursor c;
    acc_openas(&c, slot(3), ET_NESTED);
    EXPECT_EQ(c.value.p, reg(3).pocket);

    // A one-element vector gives the row's scalar: int8 5 is the cached 5.
    fill(3, i8(5), 1);
    W cached5 = data(P(rootarea[RW_INTCACHE]))[128 + 5];
    UW before = pcount(P(cached5));
    acc_openas(&c, slot(3), ET_NESTED);
    EXPECT_EQ(c.value.p, cached5);
    EXPECT_EQ(pcount(P(cached5)), before);   // borrowed: the count is unchanged

    // Elements of longer vectors, one scalar each, borrowed (count 0).
    vec(3, {f64(7), f64(2.5), f64(1e10)});
    acc_openas(&c, slot(3), ET_NESTED);
    acc_step(&c);
    EXPECT_EQ(c.value.p, data(P(rootarea[RW_INTCACHE]))[128 + 7]);
    acc_step(&c);
    W* s = P(c.value.p);
    EXPECT_EQ(ptype(s), ET_FLOAT);
    EXPECT_EQ(prank(s), 0u);
    EXPECT_EQ(pcount(s), 0u);
    EXPECT_EQ(*static_cast<double*>(pdata(s)), 2.5);

    vec(3, {bit(1), bit(0)});
    acc_openas(&c, slot(3), ET_NESTED);
    acc_step(&c);
    EXPECT_EQ(c.value.p, rootarea[RW_ONE]);
    acc_step(&c);
    EXPECT_EQ(c.value.p, rootarea[RW_ZERO]);

    vec(3, {i64(1LL << 40), i64(-2)});
    acc_openas(&c, slot(3), ET_NESTED);
    acc_step(&c);
    s = P(c.value.p);
    EXPECT_EQ(ptype(s), ET_INT64);
    EXPECT_TRUE(kindword(s) & KW_NARROWEST);
    EXPECT_EQ(*static_cast<int64_t*>(pdata(s)), 1LL << 40);

    vec(3, {dc("1E400"), dc("-12")});
    acc_openas(&c, slot(3), ET_NESTED);
    acc_step(&c);
    s = P(c.value.p);
    EXPECT_EQ(ptype(s), ET_DECF_BID);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pdata(s)) % 16, 0u);
    acc_step(&c);
    EXPECT_EQ(c.value.p, data(P(rootarea[RW_INTCACHE]))[128 - 12]);
}

TEST_F(Acc, CursorFollowsItsArrayThroughCompaction) {
    // Garbage in front of the array, so that compaction slides it down.
    fill(5, f64(0), 1000);
    W* p = fill(3, i16(0), 100);
    for (int i = 0; i < 100; i++) reinterpret_cast<int16_t*>(pdata(p))[i] = int16_t(i * 3);
    drop(5);
    AccCursor c;
    acc_openas(&c, slot(3), ET_INT32);
    for (int i = 0; i < 10; i++) acc_step(&c);
    EXPECT_EQ(c.value.i32, 27);
    W was = reg(3).pocket;
    compact(0, -1);
    EXPECT_NE(reg(3).pocket, was);
    acc_step(&c);
    EXPECT_EQ(c.value.i32, 30);
    EXPECT_EQ(c.start, static_cast<uint8_t*>(pdata(slotp(3))));
}

// ---- opening -------------------------------------------------------------------------------

TEST_F(Acc, OpenRejectsWhatIsNotAnArray) {
    AccCursor c;
    reg(3).pocket = 5;   // an immediate code
    EXPECT_EQ(apl_catch([&] { acc_open(&c, slot(3), 9); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 1180);
    EXPECT_EQ(lasterr.msgno, 9);

    W* rec = getspace(6);
    std::memset(rec + 1, 0, 5 * sizeof(W));
    pcount(rec) = 1;
    kindword(rec) = PK_DATA;
    slotp(3) = rec;
    EXPECT_EQ(apl_catch([&] { acc_open(&c, slot(3), 9); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 1180);

    // A namespace is taken only where the function applied accepts one.
    W* ns = getspace(16);
    std::memset(ns + 1, 0, 15 * sizeof(W));
    pcount(ns) = 1;
    kindword(ns) = TAG_NAMESPACE;
    slotp(5) = ns;
    EXPECT_EQ(apl_catch([&] { acc_open(&c, slot(5), 9); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 1169);
    acchooks.reftaker = [] { return 1; };
    EXPECT_EQ(apl_catch([&] { acc_openas(&c, slot(5), ET_NESTED); }), 0u);
    EXPECT_EQ(c.value.p, reg(5).pocket);
    EXPECT_EQ(c.count, 1u);
    EXPECT_EQ(apl_catch([&] { acc_openas(&c, slot(5), ET_INT32); }), ERR_DOMAIN);
    reg(5).cursor = 0;

    // A value reference that cannot be resolved.
    W* vr = getspace(4);
    vr[3] = 0;
    pcount(vr) = 1;
    kindword(vr) = PK_RESOURCE | (0x12 << 4);
    slotp(6) = vr;
    EXPECT_EQ(apl_catch([&] { acc_open(&c, slot(6), 9); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, 583);
    EXPECT_EQ(lasterr.line, 1153);
    kindword(vr) = PK_RESOURCE | (3 << 4);
    EXPECT_EQ(apl_catch([&] { acc_open(&c, slot(6), 9); }), 99u);
    EXPECT_EQ(lasterr.line, 1155);
}

TEST_F(Acc, OpenResolvesValueReferences) {
    W* vr = getspace(4);
    pcount(vr) = 1;
    kindword(vr) = PK_RESOURCE | (3 << 4);
    slotp(3) = vr;
    acchooks.vrefget = [](W* s, int, int) {
        W* p = getarray(ET_INT8, 1, 2);
        bytes(p)[0] = 4;
        bytes(p)[1] = 6;
        s[0] = A(p);
    };
    AccCursor c;
    acc_openas(&c, slot(3), ET_INT32);
    acc_step(&c);
    acc_step(&c);
    EXPECT_EQ(c.value.i32, 6);
}

// ---- writers --------------------------------------------------------------------------------

// A result of count elements of type t in slot 4, written from values of type v.
AccCursor* result(AccCursor* c, uint32_t t, int32_t v, UW count) {
    c->type = int32_t(t);
    c->want = v;
    c->rank = 1;
    c->count = count;
    c->shape[0] = count;
    drop(4);
    acc_alloc(c, slot(4));
    return c;
}

TEST_F(Acc, WritersConvertWithoutChecks) {
    struct {
        const char* what;
        Elem value;
        uint32_t result;
        uint32_t err;
        Elem stored;
    } cases[] = {
        {"int32 300 into int8 keeps the low byte", i32(300), ET_INT8, 0, i8(44)},
        {"int32 3 into boolean keeps the low bit", i32(3), ET_BOOL, 0, bit(1)},
        {"float 2.9 into int16 truncates", f64(2.9), ET_INT16, 0, i16(2)},
        {"float -2.9 into int32 truncates", f64(-2.9), ET_INT32, 0, i32(-2)},
        {"int8 -1 into wchar16 sign-extends", i8(-1), ET_WCHAR16, 0, wc16(0xFFFF)},
        {"int16 -2 into wchar32 sign-extends", i16(-2), ET_WCHAR32, 0, wc32(0xFFFFFFFE)},
        {"int64 into float rounds", i64((1LL << 53) + 1), ET_FLOAT, 0, f64(9007199254740992.0)},
        {"cmpx into float takes the real part", cx(1.5, 9), ET_FLOAT, 0, f64(1.5)},
        {"decimal 1e400 into float", dc("1E400"), ET_FLOAT, ERR_DOMAIN, {}},
        {"decimal 2.5 into cmpx", dc("2.5"), ET_CMPX, 0, cx(2.5, 0)},
        {"float 0.1 into decimal", f64(0.1), ET_DECF_BID, 0, dc("0.1")},
        {"int32 -5 into decimal", i32(-5), ET_DECF_BID, 0, dc("-5")},
        {"char8 into int8", c8('a'), ET_INT8, ERR_DOMAIN, {}},
        {"wchar8 into char8", wc8('a'), ET_CHAR8, ERR_NONCE, {}},
        {"int64 into int32", i64(1), ET_INT32, ERR_NONCE, {}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        AccCursor c;
        result(&c, k.result, int32_t(k.value.type), 2);
        std::memcpy(&c.value, k.value.b, 16);
        uint32_t e = apl_catch([&] { acc_step(&c); });
        EXPECT_EQ(e, k.err);
        if (!e) {
            W* p = slotp(4);
            if (k.result == ET_BOOL) {
                EXPECT_EQ(bytes(p)[0] >> 7, k.stored.b[0]);
            } else if (k.result == ET_DECF_BID) {
                Dec128 got, want;
                std::memcpy(&got, bytes(p), 16);
                std::memcpy(&want, k.stored.b, 16);
                EXPECT_TRUE(deceq(got, want));
            } else {
                EXPECT_EQ(std::memcmp(bytes(p), k.stored.b, typeinfo[k.result].bytes), 0);
            }
        }
        drop(4);
    }
}

TEST_F(Acc, BooleanWritesKeepNeighbouringBits) {
    AccCursor c;
    result(&c, ET_BOOL, ET_INT8, 16);
    bytes(slotp(4))[0] = 0xFF;
    bytes(slotp(4))[1] = 0x00;
    c.mask = 8;   // the fifth element
    int8_t vals[] = {0, 1, 0, 1, 1, 0};
    for (int8_t v : vals) {
        c.value.i8 = v;
        acc_step(&c);
    }
    // elements 4..9 are 0 1 0 1 1 0; the others unchanged
    EXPECT_EQ(bytes(slotp(4))[0], 0xF5);
    EXPECT_EQ(bytes(slotp(4))[1], 0x80);
    EXPECT_EQ(c.cur, bytes(slotp(4)) + 1);
    EXPECT_EQ(c.mask, 32);
}

TEST_F(Acc, NestedResultsHoldCountedScalars) {
    AccCursor c;
    result(&c, ET_NESTED, ET_FLOAT, 2);
    c.value.d = 3.0;
    acc_step(&c);
    W* s = P(data(slotp(4))[0]);
    EXPECT_EQ(ptype(s), ET_FLOAT);   // not narrowed
    EXPECT_EQ(pcount(s), 1u);
    EXPECT_EQ(*static_cast<double*>(pdata(s)), 3.0);

    // A pocket value is stored with a reference added.
    c.want = ET_NESTED;
    c.step = acc_writers[ET_NESTED][ET_NESTED];
    c.value.p = A(s);
    acc_step(&c);
    EXPECT_EQ(data(slotp(4))[1], A(s));
    EXPECT_EQ(pcount(s), 2u);
}

TEST_F(Acc, SimpleScalarValuesWriteTheirElement) {
    scalar(3, f64(2.0));
    AccCursor c;
    result(&c, ET_INT16, ET_NESTED, 3);
    c.value.p = reg(3).pocket;
    acc_step(&c);
    c.value.p = rootarea[RW_ONE];
    acc_step(&c);
    scalar(3, i32(-300));
    c.value.p = reg(3).pocket;
    acc_step(&c);
    int16_t* d = reinterpret_cast<int16_t*>(bytes(slotp(4)));
    EXPECT_EQ(d[0], 2);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[2], -300);
}

TEST_F(Acc, AllocSetsShapeAndRegisters) {
    AccCursor c;
    c.type = ET_INT32;
    c.want = ET_INT32;
    c.rank = 2;
    c.count = 6;
    c.shape[0] = 2;
    c.shape[1] = 3;
    void* d = acc_alloc(&c, slot(4));
    W* p = slotp(4);
    EXPECT_EQ(d, pdata(p));
    EXPECT_EQ(pshape(p)[0], 2u);
    EXPECT_EQ(pshape(p)[1], 3u);
    EXPECT_EQ(reg(4).cursor, A(reinterpret_cast<W*>(&c)));
    for (int i = 0; i < 6; i++) {
        c.value.i32 = i * 10;
        acc_step(&c);
    }
    EXPECT_EQ(static_cast<int32_t*>(d)[5], 50);
}

// ---- items ----------------------------------------------------------------------------------

TEST_F(Acc, ItemOfArrays) {
    // A 1x1 matrix gives its element whatever the index.
    drop(3);
    W* m = getmatrix(ET_INT16, 1, 1);
    reinterpret_cast<int16_t*>(pdata(m))[0] = 300;
    slotp(3) = m;
    W* out = item(3, 5);
    EXPECT_EQ(ptype(out), ET_INT16);
    EXPECT_EQ(*static_cast<int16_t*>(pdata(out)), 300);

    // A 2x0 numeric matrix gives the shared 0.
    drop(3);
    slotp(3) = getmatrix(ET_FLOAT, 2, 0);
    drop(6);
    UW before = pcount(P(rootarea[RW_ZERO]));
    EXPECT_EQ(A(item(3, 0)), rootarea[RW_ZERO]);
    EXPECT_EQ(pcount(P(rootarea[RW_ZERO])), before + 1);

    // The float vector 1.5 2 at index 1: the cached int8 scalar 2.
    vec(3, {f64(1.5), f64(2)});
    EXPECT_EQ(A(item(3, 1)), data(P(rootarea[RW_INTCACHE]))[128 + 2]);
    EXPECT_EQ(ptype(item(3, 0)), ET_FLOAT);

    // Characters take the narrowest character type.
    vec(3, {wc32(0x41), wc32(0x3B1), wc32(0x1F600)});
    uint32_t want[] = {ET_WCHAR8, ET_WCHAR16, ET_WCHAR32};
    for (int i = 0; i < 3; i++) EXPECT_EQ(ptype(item(3, UW(i))), want[i]);
    W untouched = 123;
    acc_item(&untouched, nullptr, 0);
    EXPECT_EQ(untouched, 123);
}

// ---- conversions ----------------------------------------------------------------------------

TEST(AccRules, Dtoi32) {
    struct { double x; uint32_t err; int32_t r; } cases[] = {
        {2147483647.0, 0, 2147483647}, {2147483648.0, ERR_DOMAIN, 0}, {-2147483648.0, 0, INT32_MIN},
        {3.00000000000001, 0, 3}, {1.00000000000001, 0, 1}, {-1.00000000000001, 0, -1},
        {0.99999999999999, 0, 1}, {0.5, ERR_DOMAIN, 0}, {-0.5, ERR_DOMAIN, 0}, {2.5, ERR_DOMAIN, 0}, {5.0, 0, 5}, {4.99999999999999, 0, 5},
        {-4.99999999999999, 0, -5}, {4.9999999999999, ERR_DOMAIN, 0}, {1e-15, 0, 0}, {-1e-15, 0, 0},
        {3e-14, ERR_DOMAIN, 0}, {std::nan(""), ERR_DOMAIN, 0}, {INFINITY, ERR_DOMAIN, 0},
    };
    for (auto& k : cases) {
        int32_t r = 0;
        EXPECT_EQ(apl_catch([&] { r = dtoi32(k.x, nullptr); }), k.err) << k.x;
        if (!k.err) {
            EXPECT_EQ(r, k.r) << k.x;
        }
    }
}

TEST(AccRules, Dtoi64AndMagnitude) {
    struct { double x; uint32_t err; int64_t r; } cases[] = {
        {9223372036854775808.0, ERR_DOMAIN, 0}, {-9223372036854775808.0, 0, INT64_MIN},
        {1000000000000000.25, 0, 1000000000000000}, {2.5, ERR_DOMAIN, 0}, {std::nan(""), ERR_DOMAIN, 0},
        {-7.00000000000001, 0, -7},
    };
    for (auto& k : cases) {
        int64_t r = 0;
        EXPECT_EQ(apl_catch([&] { r = dtoi64(k.x, nullptr); }), k.err) << k.x;
        if (!k.err) {
            EXPECT_EQ(r, k.r) << k.x;
        }
        EXPECT_EQ(apl_catch([&] { r = dtoi64m(k.x, nullptr); }), k.err) << k.x;
        if (!k.err) {
            EXPECT_EQ(r, k.r) << k.x;
        }
    }
}

TEST(AccRules, Dtou64ReportsByCode) {
    struct { double x; int code; uint64_t r; } cases[] = {
        {-0.3e-14, 0, 0}, {-1, ERR_INDEX, 0}, {0.5, ERR_DOMAIN, 0},
        {18446744073709551616.0, ERR_INDEX, 0}, {9223372036854775808.0, 0, 1ULL << 63},
        {18446744073709549568.0, 0, 18446744073709549568ULL}, {std::nan(""), ERR_DOMAIN, 0},
    };
    for (auto& k : cases) {
        uint64_t r = 77;
        EXPECT_EQ(dtou64(k.x, &r), k.code) << k.x;
        EXPECT_EQ(r, k.code ? 77 : k.r) << k.x;
    }
}

TEST(AccRules, DecimalRules) {
    struct { const char* d; uint32_t err; int64_t r; } cases[] = {
        {"2.000000000000000001", 0, 2}, {"-9223372036854775808", 0, INT64_MIN},
        {"9223372036854775808", ERR_DOMAIN, 0}, {"2.5", ERR_DOMAIN, 0}, {"1E-15", 0, 0},
        {"1E-13", ERR_DOMAIN, 0}, {"NaN", ERR_DOMAIN, 0},
    };
    for (auto& k : cases) {
        int64_t r = 0;
        EXPECT_EQ(apl_catch([&] { r = dectoi64(dec(k.d), nullptr); }), k.err) << k.d;
        if (!k.err) {
            EXPECT_EQ(r, k.r) << k.d;
        }
    }
    uint64_t u = 0;
    EXPECT_EQ(apl_catch([&] { u = dectou64(dec("18446744073709551615"), ERR_INDEX, nullptr); }), 0u);
    EXPECT_EQ(u, UINT64_MAX);
    EXPECT_EQ(apl_catch([&] { dectou64(dec("-1"), ERR_INDEX, nullptr); }), ERR_INDEX);
    EXPECT_EQ(apl_catch([&] { dectou64(dec("0.5"), ERR_DOMAIN, nullptr); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([&] { u = dectou64(dec("-0"), ERR_INDEX, nullptr); }), 0u);
    EXPECT_EQ(u, 0u);
}

// ---- fills and moves -------------------------------------------------------------------------

// A destination cursor at element i of the array in slot k (no registration needed:
// nothing allocates while it is used, unless the test registers it).
AccCursor at(int k, UW i) {
    AccCursor c{};
    W* p = slotp(k);
    c.type = int32_t(ptype(p));
    c.start = bytes(p);
    if (ptype(p) == ET_BOOL) {
        c.cur = bytes(p) + i / 8;
        c.mask = uint8_t(0x80 >> (i % 8));
    } else {
        c.cur = bytes(p) + i * typeinfo[ptype(p)].bytes;
        c.mask = 128;
    }
    return c;
}

TEST_F(Acc, BooleanFillAtMidByteKeepsNeighbours) {
    W* p = fill(4, bit(0), 24);
    bytes(p)[0] = 0xA0;   // 1 0 1 0 0 0 0 0
    bytes(p)[1] = 0x05;   // 0 0 0 0 0 1 0 1
    bytes(p)[2] = 0x5A;
    AccCursor d = at(4, 3);   // mask 16
    ASSERT_EQ(d.mask, 16);
    uint8_t one = 1;
    acc_fills[ET_BOOL][ET_BOOL](&d, &one, 10);
    EXPECT_EQ(bytes(p)[0], 0xBF);   // the last five positions set, the first three kept
    EXPECT_EQ(bytes(p)[1], 0xFD);   // the first five set, the last three kept
    EXPECT_EQ(bytes(p)[2], 0x5A);
    EXPECT_EQ(d.cur, bytes(p) + 1);
    EXPECT_EQ(d.mask, 4);

    // Zeros over a run that spans whole bytes.
    std::memset(bytes(p), 0xFF, 3);
    d = at(4, 6);
    uint8_t zero = 0;
    acc_fills[ET_INT8][ET_BOOL](&d, &zero, 12);
    EXPECT_EQ(bytes(p)[0], 0xFC);
    EXPECT_EQ(bytes(p)[1], 0x00);
    EXPECT_EQ(bytes(p)[2], 0x3F);
    EXPECT_EQ(d.mask, 0x20);
}

TEST_F(Acc, FillsConvertTheValueOnce) {
    W* p = fill(4, f64(0), 4);
    AccCursor d = at(4, 1);
    int16_t v = -7;
    acc_fills[ET_INT16][ET_FLOAT](&d, &v, 2);
    double* e = static_cast<double*>(pdata(p));
    EXPECT_EQ(e[0], 0);
    EXPECT_EQ(e[1], -7);
    EXPECT_EQ(e[2], -7);
    EXPECT_EQ(e[3], 0);
    EXPECT_EQ(d.cur, bytes(p) + 24);

    // A decimal beyond the float range into cmpx.
    fill(4, cx(0, 0), 2);
    d = at(4, 0);
    Dec128 big = dec("1E400");
    EXPECT_EQ(apl_catch([&] { acc_fills[ET_DECF_BID][ET_CMPX](&d, &big, 2); }), ERR_DOMAIN);
}

TEST_F(Acc, FillIntoNestedNeedsAPocket) {
    drop(4);
    W* p = getarray(ET_NESTED, 1, 3);
    slotp(4) = p;
    AccCursor d = at(4, 0);
    double x = 1;
    EXPECT_EQ(apl_catch([&] { acc_fills[ET_FLOAT][ET_NESTED](&d, &x, 0); }), 0u);
    EXPECT_EQ(apl_catch([&] { acc_fills[ET_FLOAT][ET_NESTED](&d, &x, 2); }), ERR_NONCE);
    EXPECT_EQ(lasterr.line, 144);
    W one = rootarea[RW_ONE];
    UW before = pcount(P(one));
    acc_fills[ET_NESTED][ET_NESTED](&d, &one, 3);
    EXPECT_EQ(pcount(P(one)), before + 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(data(p)[i], one);
    EXPECT_EQ(apl_catch([&] { acc_fills[ET_NESTED][ET_FLOAT](&d, &one, 1); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 1125);
}

TEST_F(Acc, BooleanMoveBetweenBitOffsets) {
    fill(3, bit(0), 32);
    W* t = fill(4, bit(0), 32);
    W* s = slotp(3);
    uint32_t pattern = 0xB5C3E1F0;
    for (int i = 0; i < 4; i++) bytes(s)[i] = uint8_t(pattern >> (24 - 8 * i));
    std::memset(bytes(t), 0x5A, 4);
    AccCursor src = at(3, 5), dst = at(4, 2);
    ASSERT_EQ(src.mask, 4);
    ASSERT_EQ(dst.mask, 32);
    acc_moves[ET_BOOL][ET_BOOL](&dst, &src, 13);
    EXPECT_EQ(src.cur, bytes(s) + 2);
    EXPECT_EQ(src.mask, 32);
    EXPECT_EQ(dst.cur, bytes(t) + 1);
    EXPECT_EQ(dst.mask, 1);
    for (int j = 0; j < 32; j++) {
        int got = (bytes(t)[j / 8] >> (7 - j % 8)) & 1;
        int want = j >= 2 && j < 15 ? (pattern >> (31 - (j - 2 + 5))) & 1 : (0x5A >> (7 - j % 8)) & 1;
        EXPECT_EQ(got, want) << j;
    }
}

TEST_F(Acc, BooleansExpandToBytesFromAnyOffset) {
    cpufeat_init();
    W* s = fill(3, bit(0), 200);
    for (int i = 0; i < 25; i++) bytes(s)[i] = uint8_t(i * 73 + 5);
    for (UW from : {0, 3, 8}) {
        for (UW n : {1, 7, 8, 9, 64, 150}) {
            W* t = fill(4, i8(9), 200);
            s = slotp(3);
            AccCursor src = at(3, from), dst = at(4, 1);
            acc_moves[ET_BOOL][ET_INT8](&dst, &src, n);
            for (UW j = 0; j < 200; j++) {
                int want = j >= 1 && j <= n ? (bytes(slotp(3))[(from + j - 1) / 8] >> (7 - (from + j - 1) % 8)) & 1 : 9;
                ASSERT_EQ(reinterpret_cast<int8_t*>(bytes(t))[j], want) << from << " " << n << " " << j;
            }
            EXPECT_EQ(dst.cur, bytes(t) + 1 + n);
            EXPECT_EQ(src.cur, bytes(s) + (from + n) / 8);
            EXPECT_EQ(src.mask, 0x80 >> ((from + n) % 8));
        }
    }
}

struct MoveCase {
    const char* what;
    Elem from;
    uint32_t to;
    uint32_t plain;    // error of the unchecked move
    uint32_t checked;  // line of the checked move's DOMAIN ERROR, 0 none
    Elem stored;       // what the unchecked move stores (when it does not fail)
};

const MoveCase movecases[] = {
    {"int32 300 to int8", i32(300), ET_INT8, 0, 417, i8(44)},
    {"int32 100 to int8", i32(100), ET_INT8, 0, 0, i8(100)},
    {"int32 40000 to int16", i32(40000), ET_INT16, 0, 449, i16(-25536)},
    {"int32 2 to boolean", i32(2), ET_BOOL, 0, 389, bit(0)},
    {"int16 1 to boolean", i16(1), ET_BOOL, 0, 0, bit(1)},
    {"int16 -129 to int8", i16(-129), ET_INT8, 0, 251, i8(127)},
    {"int8 -1 to boolean", i8(-1), ET_BOOL, 0, 67, bit(1)},
    {"float 0.5 to boolean", f64(0.5), ET_BOOL, 0, 567, bit(1)},
    {"float 2 to boolean", f64(2), ET_BOOL, 0, 567, bit(1)},
    {"float NaN to boolean", f64(std::nan("")), ET_BOOL, 0, 567, bit(1)},
    {"float 1 to boolean", f64(1), ET_BOOL, 0, 0, bit(1)},
    {"float 127.5 to int8", f64(127.5), ET_INT8, 0, 594, i8(127)},
    {"float -32768 to int16", f64(-32768), ET_INT16, 0, 0, i16(-32768)},
    {"float 1e10 to int32", f64(1e10), ET_INT32, 0, 624, {}},
    {"float -2147483648 to int32", f64(-2147483648.0), ET_INT32, 0, 0, i32(INT32_MIN)},
    {"cmpx 1J1 to boolean", cx(1, 1), ET_BOOL, 0, 691, bit(1)},
    {"cmpx 2 to boolean", cx(2, 0), ET_BOOL, 0, 692, bit(1)},
    {"cmpx 5J1e-20 to int8", cx(5, 1e-20), ET_INT8, 0, 722, i8(5)},
    {"cmpx 5.5 to int16", cx(5.5, 0), ET_INT16, 0, 741, i16(5)},
    {"cmpx 1J1 to int32", cx(1, 1), ET_INT32, 0, 758, i32(1)},
    {"cmpx 1.5J2 to float", cx(1.5, 2), ET_FLOAT, 0, 775, f64(1.5)},
    {"cmpx 0.1J2 to decimal", cx(0.1, 2), ET_DECF_BID, 0, 798, dc("0.1")},
    {"decimal 3 to float", dc("3"), ET_FLOAT, 0, 0, f64(3)},
    {"decimal 0.1 to float", dc("0.1"), ET_FLOAT, 0, 0, f64(0.1)},
    {"decimal of 20 digits to float", dc("1.2345678901234567891"), ET_FLOAT, 0, 906, f64(1.2345678901234567)},
    {"decimal 1 to boolean", dc("1"), ET_BOOL, 0, 0, bit(1)},
    {"decimal 0.5 to boolean", dc("0.5"), ET_BOOL, 0, 826, bit(1)},
    {"decimal 200 to int8", dc("200"), ET_INT8, 0, 855, i8(-56)},
    {"decimal -7 to int16", dc("-7"), ET_INT16, 0, 0, i16(-7)},
    {"decimal 70000 to int16", dc("70000"), ET_INT16, 0, 872, i16(4464)},
    {"decimal 2.5 to int32", dc("2.5"), ET_INT32, 0, 889, i32(2)},
    {"decimal 1e400 to cmpx", dc("1E400"), ET_CMPX, ERR_DOMAIN, 0, {}},
    {"wchar16 300 to wchar8", wc16(300), ET_WCHAR8, 0, 267, wc8(44)},
    {"wchar32 0x100 to wchar8", wc32(0x100), ET_WCHAR8, 0, 433, wc8(0)},
    {"wchar32 0x10000 to wchar16", wc32(0x10000), ET_WCHAR16, 0, 465, wc16(0)},
    {"wchar8 to wchar32", wc8(0xFF), ET_WCHAR32, 0, 0, wc32(0xFF)},
    {"int8 -3 to int64", i8(-3), ET_INT64, 0, 0, i64(-3)},
    {"boolean 1 to cmpx", bit(1), ET_CMPX, 0, 0, cx(1, 0)},
    {"int16 -300 to decimal", i16(-300), ET_DECF_BID, 0, 0, dc("-300")},
    {"float to int64", f64(1), ET_INT64, ERR_NONCE, 0, {}},
    {"int64 to float", i64(1), ET_FLOAT, ERR_NONCE, 0, {}},
    {"char8 to wchar8", c8('a'), ET_WCHAR8, ERR_DOMAIN, 0, {}},
    {"rats to int8", rat(), ET_INT8, ERR_NONCE, 0, {}},
};

TEST_F(Acc, MovesAndCheckedMoves) {
    for (const MoveCase& m : movecases) {
        SCOPED_TRACE(m.what);
        for (int checked = 0; checked < 2; checked++) {
            // Two good elements (a zero), the case's element, then a zero.
            fill(3, m.from, 4);
            W* t = fill(4, Elem{m.to, {}}, 4);
            W* s = slotp(3);
            Elem zero{m.from.type, {}};
            if (isdec(m.from.type)) zero = dc("0");
            put(s, 0, zero);
            put(s, 1, zero);
            put(s, 3, zero);
            AccCursor src = at(3, 0), dst = at(4, 0);
            AccMove mv = (checked ? acc_movechk : acc_moves)[m.from.type][m.to];
            uint32_t want = m.plain ? m.plain : checked && m.checked ? uint32_t(ERR_DOMAIN) : 0;
            uint32_t e = apl_catch([&] { mv(&dst, &src, 4); });
            ASSERT_EQ(e, want);
            if (checked && m.checked) {
                EXPECT_STREQ(lasterr.src, "movs");
                EXPECT_EQ(lasterr.line, m.checked);
                // Both cursors stand after the failing element.
                AccCursor s3 = at(3, 3), t2 = at(4, 3);
                EXPECT_EQ(src.cur, s3.cur);
                EXPECT_EQ(dst.cur, t2.cur);
                EXPECT_EQ(dst.mask, t2.mask);
            }
            if (e) continue;
            if (m.to == ET_DECF_BID) {
                Dec128 got, w;
                std::memcpy(&got, bytes(t) + 32, 16);
                std::memcpy(&w, m.stored.b, 16);
                EXPECT_TRUE(deceq(got, w));
            } else if (m.to == ET_BOOL) {
                EXPECT_EQ(bytes(t)[0] >> 4, m.stored.b[0] << 1);
            } else if (m.what != std::string_view("float 1e10 to int32")) {
                size_t w = typeinfo[m.to].bytes;
                EXPECT_EQ(std::memcmp(bytes(t) + 2 * w, m.stored.b, w), 0);
            }
        }
    }
}

TEST_F(Acc, MovesOfNothingDoNothing) {
    fill(3, i64(1), 1);
    fill(4, f64(0), 1);
    for (int s = 0; s < NTYPES; s++) {
        for (int d = 0; d < NTYPES; d++) {
            AccCursor src = at(3, 0), dst = at(4, 0);
            EXPECT_EQ(apl_catch([&] { acc_moves[s][d](&dst, &src, 0); }), 0u) << s << " " << d;
            EXPECT_EQ(apl_catch([&] { acc_movechk[s][d](&dst, &src, 0); }), 0u) << s << " " << d;
            EXPECT_EQ(apl_catch([&] { acc_fills[s][d](&dst, &src.value, 0); }), 0u) << s << " " << d;
            EXPECT_EQ(src.cur, at(3, 0).cur);
            EXPECT_EQ(dst.cur, at(4, 0).cur);
        }
    }
}

TEST_F(Acc, Int16MovedIntoNestedMakesScalars) {
    vec(3, {i16(5), i16(-128), i16(1000), i16(1)});
    AccCursor src, dst;
    acc_openas(&src, slot(3), ET_INT16);
    dst.type = ET_NESTED;
    dst.want = ET_NESTED;
    dst.rank = 1;
    dst.count = 4;
    dst.shape[0] = 4;
    acc_alloc(&dst, slot(4));
    W c5 = data(P(rootarea[RW_INTCACHE]))[128 + 5];
    UW before = pcount(P(c5));
    acc_moves[ET_INT16][ET_NESTED](&dst, &src, 4);
    W* r = slotp(4);
    c5 = data(P(rootarea[RW_INTCACHE]))[128 + 5];
    EXPECT_EQ(data(r)[0], c5);
    EXPECT_EQ(pcount(P(c5)), before + 1);
    EXPECT_EQ(data(r)[1], data(P(rootarea[RW_INTCACHE]))[0]);
    W* big = P(data(r)[2]);
    EXPECT_EQ(ptype(big), ET_INT16);
    EXPECT_TRUE(kindword(big) & KW_NARROWEST);
    EXPECT_EQ(pcount(big), 1u);
    EXPECT_EQ(data(r)[3], rootarea[RW_ONE]);
}

TEST_F(Acc, FloatMovedIntoNestedStaysFloat) {
    vec(3, {f64(7), f64(0.25)});
    AccCursor src, dst;
    acc_openas(&src, slot(3), ET_FLOAT);
    dst.type = ET_NESTED;
    dst.want = ET_NESTED;
    dst.rank = 1;
    dst.count = 2;
    dst.shape[0] = 2;
    acc_alloc(&dst, slot(4));
    // Checked before the next allocation: the collector narrows unflagged arrays.
    acc_movechk[ET_FLOAT][ET_NESTED](&dst, &src, 1);
    W* s = P(data(slotp(4))[0]);
    EXPECT_EQ(ptype(s), ET_FLOAT);
    EXPECT_FALSE(kindword(s) & KW_NARROWEST);
    EXPECT_EQ(*static_cast<double*>(pdata(s)), 7.0);
    EXPECT_EQ(pcount(s), 1u);
    acc_moves[ET_FLOAT][ET_NESTED](&dst, &src, 1);
    EXPECT_EQ(*static_cast<double*>(pdata(P(data(slotp(4))[1]))), 0.25);
}

TEST_F(Acc, NestedMovedToSimpleReadsItems) {
    scalar(5, f64(1.00000000000001));
    nested(3, {slot(5), &rootarea[RW_ZERO], slot(5)});
    fill(4, bit(0), 8);
    AccCursor src = at(3, 0), dst = at(4, 0);
    acc_moves[ET_NESTED][ET_BOOL](&dst, &src, 3);
    EXPECT_EQ(bytes(slotp(4))[0], 0xA0);
    // A vector item is DOMAIN ERROR.
    fill(5, i8(1), 2);
    nested(3, {&rootarea[RW_ONE], slot(5)});
    src = at(3, 0);
    dst = at(4, 0);
    EXPECT_EQ(apl_catch([&] { acc_moves[ET_NESTED][ET_INT8](&dst, &src, 2); }), ERR_DOMAIN);
}

TEST_F(Acc, Int8WidensToInt32) {
    fill(3, i8(0), 1000);
    W* t = fill(4, i32(0), 1000);
    W* s = slotp(3);
    for (int i = 0; i < 1000; i++) reinterpret_cast<int8_t*>(bytes(s))[i] = int8_t(i * 7);
    AccCursor src = at(3, 0), dst = at(4, 0);
    acc_moves[ET_INT8][ET_INT32](&dst, &src, 1000);
    for (int i = 0; i < 1000; i++) ASSERT_EQ(reinterpret_cast<int32_t*>(bytes(t))[i], int8_t(i * 7));
    EXPECT_EQ(src.cur, bytes(s) + 1000);
    EXPECT_EQ(dst.cur, bytes(t) + 4000);
}

}  // namespace
