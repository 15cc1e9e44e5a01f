// The serialised array stream through outputs and inputs that 220⌶ does not
// give: an output that cannot go back, an input that cannot say how much is
// left, and the measurer against the bytes the writer writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "apltest.h"
#include "exec/defn.h"
#include "exec/options.h"
#include "files/serial.h"
#include "numeric/cpufeat.h"
#include "runline.h"
#include "state/spacefns.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "wsfixture.h"

namespace {

// A carrier of bytes; as an output its positions start at base (a stream
// written far into a file), and with onward it cannot go back.
struct Bytes {
    std::vector<uint8_t> b;
    size_t at = 0;
    W base = 0;
    bool onward = false;
};

W putbytes(void* h, const void* p, UW n) {
    auto* s = static_cast<Bytes*>(h);
    if (s->at + n > s->b.size()) s->b.resize(s->at + n);
    std::memcpy(s->b.data() + s->at, p, n);
    s->at += n;
    return W(n);
}
W seekbytes(void* h, W pos, int mode) {
    auto* s = static_cast<Bytes*>(h);
    W here = s->base + W(s->at), to = mode == 1 ? here + pos : pos;
    if (to < s->base || (s->onward && to < here)) return -1;
    s->at = size_t(to - s->base);
    return to;
}
W getbytes(void* h, void* p, UW n) {
    auto* s = static_cast<Bytes*>(h);
    n = std::min<UW>(n, s->b.size() - s->at);
    std::memcpy(p, s->b.data() + s->at, n);
    s->at += n;
    return W(n);
}
W leftbytes(void* h) {
    auto* s = static_cast<Bytes*>(h);
    return W(s->b.size() - s->at);
}

class SerialStream : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        defn_init();
        qsym_init();
        spacefns_init();
        execdisplay = noshowresult;
    }
    void TearDown() override {
        runline_reset();
        WsFixture::TearDown();
    }
    template <class F>
    static uint32_t caught(F f) {
        return caughtrun(f);
    }
    // The value of expr in a protected local (pushed; the caller drops it).
    static void evaluate(ProtectedLocal* k, const std::u32string& expr) {
        std::u32string line = U"v←" + expr;
        ASSERT_EQ(runquiet(line.c_str()), 0u) << "evaluating";
        W* n = find_symbol(u"v", 1, ET_WCHAR16, nullptr, nullptr);
        protpush(k, si_ref(symget(n)));
    }
    // Read the bytes into a protected local; the error, or 0 with the reader's
    // result in *got.  With again, the value read is written into *again.
    static uint32_t readback(Bytes& s, bool withleft, int* got, const uint8_t* options = nullptr,
                             Bytes* again = nullptr) {
        s.at = 0;
        SerialIn in = {getbytes, withleft ? leftbytes : nullptr, &s, nullptr};
        uint8_t opts[SEROPTS] = {};
        if (options) std::memcpy(opts, options, SEROPTS);
        ProtectedLocal k;
        protpush(&k);
        uint32_t e = caught([&] { *got = ser_read(&k.pocket, &in, opts); });
        if (!e && again) {
            SerialOut out = {putbytes, seekbytes, again};
            e = caught([&] { ser_write(&k.pocket, &out, nullptr); });
        }
        protdrop(&k);
        return e;
    }
    // Read the bytes (all of them one value) into the variable name.
    static uint32_t readinto(Bytes& s, const char16_t* name, const uint8_t opts[SEROPTS]) {
        s.at = 0;
        SerialIn in = {getbytes, leftbytes, &s, nullptr};
        ProtectedLocal k;
        protpush(&k);
        int got = -1;
        uint32_t e = caught([&] { got = ser_read(&k.pocket, &in, opts); });
        if (!e) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(s.at, s.b.size());
            // the name first: making it may move the value
            W* n = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, sym_insert, nullptr);
            symset(n, k.pocket, NC_VAR);
            k.pocket = 0;
        }
        protdrop(&k);
        return e;
    }
    static Bytes written(const char32_t* expr) {
        ProtectedLocal k;
        evaluate(&k, expr);
        Bytes s;
        SerialOut out = {putbytes, seekbytes, &s};
        EXPECT_EQ(caught([&] { ser_write(&k.pocket, &out, nullptr); }), 0u);
        protdrop(&k);
        return s;
    }
};

constexpr const char32_t* NAMESPACES =
    U"{'p'⎕NS'' ⋄ 'p.a'⎕NS'' ⋄ 'p.z'⎕NS'' ⋄ p.a.fwd←p.z ⋄ p.z.v←⍳3 ⋄ p}0";

// The measure is the writer's byte count, and a marker goes in front of
// exactly the streams that hold more than arrays.
TEST_F(SerialStream, MeasureEqualsBytesWritten) {
    struct Case {
        const char32_t* expr;
        UW marker;
    };
    for (Case c : {Case{U"⍳10", 0}, Case{U"(1 2)'ab'(⊂2 2⍴0.5)", 0}, Case{U"0⍴⊂1 2", 0}, Case{U"1J2", 0},
                   Case{U"⎕NS''", SERMARKER}, Case{NAMESPACES, SERMARKER}}) {
        ProtectedLocal k;
        evaluate(&k, c.expr);
        SerialTotals t{};
        ASSERT_EQ(caught([&] { t = ser_size(&k.pocket); }), 0u);
        uint8_t m[SERMARKER];
        EXPECT_EQ(ser_marker(m, &t), c.marker);
        Bytes s;
        SerialOut out = {putbytes, seekbytes, &s};
        SerialTotals w{};
        ASSERT_EQ(caught([&] { ser_write(&k.pocket, &out, &w); }), 0u);
        EXPECT_EQ(UW(t.bytes), s.b.size());
        EXPECT_EQ(w.bytes, t.bytes);
        EXPECT_EQ(w.kinds, t.kinds);
        int got = -1;
        EXPECT_EQ(readback(s, true, &got), 0u);
        EXPECT_EQ(got, 0);
        protdrop(&k);
    }
}

// A reference whose ordinal is known only at the end needs an output that
// can go back: refused before anything of it is written where there is none;
// the measurer, which has none by design, only checks it.
TEST_F(SerialStream, ForwardReferenceNeedsAnOutputThatSeeks) {
    ProtectedLocal k;
    evaluate(&k, NAMESPACES);
    Bytes s;
    SerialOut noseek = {putbytes, nullptr, &s};
    EXPECT_EQ(caught([&] { ser_write(&k.pocket, &noseek, nullptr); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(guardmsgno, MSG_CANNOTSERIALISE);
    EXPECT_EQ(caught([&] { ser_size(&k.pocket); }), 0u);
    protdrop(&k);
    evaluate(&k, U"{'q'⎕NS'' ⋄ q.x←⍳4 ⋄ q}0");
    s = Bytes{};
    EXPECT_EQ(caught([&] { ser_write(&k.pocket, &noseek, nullptr); }), 0u);
    int got = -1;
    EXPECT_EQ(readback(s, false, &got), 0u);
    protdrop(&k);
}

// Positions are the output's own and may lie past 4 GiB (a stream written
// far into a large file): each forward reference's ordinal still lands in its
// record, in 8-byte and 4-byte units, the output ends where the stream ends,
// and the value reads back with the reference naming the right namespace.
TEST_F(SerialStream, ReferencesArePatchedInPlacePastFourGiB) {
    using Write = void (*)(W*, const SerialOut*, SerialTotals*);
    struct Case {
        const char* what;
        Write write;
        W base;
    };
    constexpr W G4 = W(1) << 32;
    for (const Case& c : {Case{"8-byte units from 4 GiB", ser_write, G4},
                          Case{"8-byte units across 4 GiB", ser_write, G4 - 16},
                          Case{"8-byte units past 4 GiB", ser_write, G4 + 8},
                          Case{"8-byte units past 2^40", ser_write, (W(1) << 40) + 3 * G4 + 24},
                          Case{"4-byte units from 4 GiB", ser_write32, G4},
                          Case{"4-byte units across 4 GiB", ser_write32, G4 - 12},
                          Case{"4-byte units past 2^40", ser_write32, (W(1) << 40) + 3 * G4 + 24}}) {
        ProtectedLocal k;
        evaluate(&k, NAMESPACES);
        Bytes near, far;
        far.base = c.base;
        SerialOut nearout = {putbytes, seekbytes, &near}, farout = {putbytes, seekbytes, &far};
        ASSERT_EQ(caught([&] { c.write(&k.pocket, &nearout, nullptr); }), 0u) << c.what;
        ASSERT_EQ(caught([&] { c.write(&k.pocket, &farout, nullptr); }), 0u) << c.what;
        protdrop(&k);
        EXPECT_EQ(far.b, near.b) << c.what;
        EXPECT_EQ(far.at, far.b.size()) << c.what;
        uint8_t opts[SEROPTS] = {};
        opts[2] = c.write == ser_write32;
        ASSERT_EQ(readinto(far, u"r", opts), 0u) << c.what;
        ProtectedLocal ok;
        evaluate(&ok, U"(r.a.fwd=r.z)∧(r.a.fwd.v≡⍳3)∧r.a≠r.z");
        EXPECT_EQ(pock_realat(P(ok.pocket), 0, -1), 1.0) << c.what;
        protdrop(&ok);
    }
}

// An output that cannot go back to a reference's record, or back to its end
// after it, has failed: never an ordinal written in the wrong place.
TEST_F(SerialStream, OutputThatCannotReturnToAReferenceFails) {
    ProtectedLocal k;
    evaluate(&k, NAMESPACES);
    Bytes s;
    s.base = W(1) << 32;
    s.onward = true;
    SerialOut out = {putbytes, seekbytes, &s};
    EXPECT_EQ(caught([&] { ser_write(&k.pocket, &out, nullptr); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(guardmsgno, MSG_WRITEFAILED);
    protdrop(&k);
}

// A stop marker ends the read with 1 and no value.
TEST_F(SerialStream, StopMarkerGivesOne) {
    const W marker[6] = {7, 0, 3, 0x11101101, W(0x80008000), 0};
    Bytes s;
    s.b.assign(reinterpret_cast<const uint8_t*>(marker), reinterpret_cast<const uint8_t*>(marker + 6));
    int got = -1;
    EXPECT_EQ(readback(s, true, &got), 0u);
    EXPECT_EQ(got, 1);
}

// A record whose count and shape agree but that claims 2^50 words: with the
// bytes left known it is refused before anything is made; without, the
// allocation itself fails.  Neither crashes.
TEST_F(SerialStream, HugeRecordRefusedBeforeAllocating) {
    const W count = W(1) << 50;
    const W units[5] = {count, 4 * 256 + 16 + 15, (count - 4) * 2, 1, 2};
    Bytes s;
    s.b.assign(reinterpret_cast<const uint8_t*>(units), reinterpret_cast<const uint8_t*>(units + 5));
    int got = -1;
    EXPECT_EQ(readback(s, true, &got), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(readback(s, false, &got), uint32_t(ERR_WSFULL));
}

// Arrays-only streams: arrays read as written; anything else is invalid; a
// negative count word (of the root or of an item) is the error it carries,
// but never one of the numbers a program cannot signal.  Option bytes 1 and
// 3 leave arrays as they are.
TEST_F(SerialStream, ReaderOptionsArraysOnlyAndCorrections) {
    const W itemerror[5] = {6, 7 + 16 + 6 * 256, 2, -5, 0};   // 2-item nested vector: an error, then nothing
    struct Case {
        std::vector<W> units;   // empty: the stream of expr
        const char32_t* expr;
        uint8_t byte;           // the option byte set
        uint32_t error;
    };
    for (const Case& c : {Case{{}, U"(1 2)'ab'(⊂2 2⍴0.5)", 6, 0}, Case{{}, U"⎕NS''", 6, ERR_DOMAIN},
                          Case{{-5}, nullptr, 6, ERR_LENGTH}, Case{{-1000}, nullptr, 6, ERR_DOMAIN},
                          Case{{-32769}, nullptr, 6, ERR_DOMAIN}, Case{{-5}, nullptr, 1, ERR_DOMAIN},
                          Case{std::vector<W>(itemerror, itemerror + 5), nullptr, 6, ERR_LENGTH},
                          Case{{}, U"(1 2)'ab'(⊂2 2⍴0.5)", 1, 0}, Case{{}, U"'abc'(⍳3)", 3, 0}}) {
        Bytes s;
        if (c.expr) s = written(c.expr);
        else s.b.assign(reinterpret_cast<const uint8_t*>(c.units.data()),
                        reinterpret_cast<const uint8_t*>(c.units.data() + c.units.size()));
        uint8_t opts[SEROPTS] = {};
        opts[c.byte] = 1;
        int got = -1;
        Bytes again;
        EXPECT_EQ(readback(s, true, &got, opts, &again), c.error) << (c.expr ? "expr" : "units") << int(c.byte);
        if (!c.error) {
            EXPECT_EQ(again.b, s.b);
        }
    }
    // a 4-byte arrays-only stream: the count word's sign is that of 32 bits
    const uint32_t four[1] = {uint32_t(-4)};
    Bytes s;
    s.b.assign(reinterpret_cast<const uint8_t*>(four), reinterpret_cast<const uint8_t*>(four + 1));
    uint8_t opts[SEROPTS] = {0, 0, 1, 0, 0, 0, 1};
    int got = -1;
    EXPECT_EQ(readback(s, true, &got, opts), uint32_t(ERR_RANK));
}

// The 4-byte writer (small-span component files) writes namespaces and
// functions too, led by the 24-byte marker: measured as written, and read
// back into the value that the 8-byte stream of the original reads back as.
TEST_F(SerialStream, FourByteUnitsCarryNamespacesAndFunctions) {
    struct Case {
        const char32_t* expr;
        UW marker;
    };
    for (Case c : {Case{U"(1 2)(¯3 4.5)(⊂2 2⍴0.5)", 0}, Case{NAMESPACES, SERMARKER / 2},
                   Case{U"{'q'⎕NS'' ⋄ q.g←{⍵×2} ⋄ {}q.(⎕FX 'r←h y' 'r←y') ⋄ q.k←1 'x' ⋄ q}0", SERMARKER / 2},
                   Case{U"{{}⎕FX 'r←f' 'r←1' ⋄ 1 (⎕OR 'f')}0", SERMARKER / 2},
                   Case{U"{'q'⎕NS'' ⋄ q.d←+/ ⋄ q.t←1 2(+,-)⊢ ⋄ q.o←∘.× ⋄ q.a←+/[1] ⋄ q}0", SERMARKER / 2}}) {
        ProtectedLocal k;
        evaluate(&k, c.expr);
        SerialTotals t{};
        ASSERT_EQ(caught([&] { t = ser_size32(&k.pocket); }), 0u);
        Bytes four;
        four.b.resize(SERMARKER);
        four.b.resize(ser_marker(four.b.data(), &t));
        EXPECT_EQ(four.b.size(), c.marker);
        four.at = four.b.size();
        SerialOut out = {putbytes, seekbytes, &four};
        ASSERT_EQ(caught([&] { ser_write32(&k.pocket, &out, nullptr); }), 0u);
        EXPECT_EQ(UW(t.bytes) + c.marker, four.b.size());
        Bytes wide;
        SerialOut wout = {putbytes, seekbytes, &wide};
        ASSERT_EQ(caught([&] { ser_write(&k.pocket, &wout, nullptr); }), 0u);
        const uint8_t opts[SEROPTS] = {0, 0, 1, 0, 0, 0, 0};
        int got = -1;
        Bytes again;
        EXPECT_EQ(readback(four, true, &got, opts, &again), 0u);
        // functions are fixed again where they are read: the value read from
        // 4-byte units is the one read from 8-byte units
        Bytes wideagain;
        EXPECT_EQ(readback(wide, true, &got, nullptr, &wideagain), 0u);
        EXPECT_EQ(again.b, wideagain.b);
        protdrop(&k);
    }
}

// A function's localisation template travels as [count][kind][c], the
// class word of each of its c names (the last first), then each name and
// saved value, in 4-byte units as in 8-byte ones.  Templates of the older
// layouts (without the namespace's and instance's words) are read too; a
// count that does not fit the layout, or the names' count one too high
// with a unit more for it, is refused.
TEST_F(SerialStream, LocalisationTemplatesOfEveryLayoutAndWidthAreRead) {
    constexpr uint64_t C = 3;   // r, y and loc
    struct Case {
        const char* what;
        int width;
        uint64_t layout, count;
        bool oneup;   // the names' count one higher, a zero unit after it
        bool read;
    };
    const Case cases[] = {
        {"current", 8, 2, 7 + 3 * C, false, true},
        {"first layout", 8, 0, 5 + 3 * C, false, true},
        {"second layout", 8, 1, 6 + 3 * C, false, true},
        {"current, counted as the first", 8, 2, 5 + 3 * C, false, false},
        {"first, counted as the current", 8, 0, 7 + 3 * C, false, false},
        {"4-byte current", 4, 2, 7 + 3 * C, false, true},
        {"4-byte first layout", 4, 0, 5 + 3 * C, false, true},
        {"4-byte names counted one up", 4, 2, 7 + 3 * C, true, false},
    };
    // one function (one fix time) for every case
    ProtectedLocal k;
    evaluate(&k, U"{{}⎕FX 'r←f y;loc' 'loc←y' 'r←loc+1' ⋄ ⎕OR 'f'}0");
    Bytes native;
    SerialOut nout = {putbytes, seekbytes, &native};
    ASSERT_EQ(caught([&] { ser_write(&k.pocket, &nout, nullptr); }), 0u);
    for (const Case& c : cases) {
        Bytes s;
        SerialOut out = {putbytes, seekbytes, &s};
        ASSERT_EQ(caught([&] { c.width == 4 ? ser_write32(&k.pocket, &out, nullptr) : ser_write(&k.pocket, &out, nullptr); }),
                  0u);
        auto unit = [&](size_t at) {
            uint64_t v = 0;
            for (int i = c.width - 1; i >= 0; i--) v = v << 8 | s.b[at + size_t(i)];
            return v;
        };
        auto put = [&](size_t at, uint64_t v) {
            for (int i = 0; i < c.width; i++) s.b[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        size_t w = size_t(c.width), at = 0;
        while (at + 3 * w <= s.b.size() && !(unit(at) == 7 + 3 * C && unit(at + w) == KW_LOCALS && unit(at + 2 * w) == C))
            at += w;
        ASSERT_LT(at + 3 * w, s.b.size()) << c.what;
        put(at, c.count);
        put(at + w, (KW_LOCALS & 0x0FFFFFFFu) | c.layout << 28);
        if (c.oneup) {
            put(at + 2 * w, C + 1);
            s.b.insert(s.b.begin() + W(at + 3 * w), w, 0);
        }
        const uint8_t opts[SEROPTS] = {0, 0, uint8_t(c.width == 4), 0, 0, 0, 0};
        int got = -1;
        Bytes again;
        EXPECT_EQ(readback(s, true, &got, opts, &again), c.read ? 0u : uint32_t(ERR_DOMAIN)) << c.what;
        // the function read is the one written, its template made anew
        if (c.read) {
            EXPECT_EQ(again.b, native.b) << c.what;
        }
    }
    protdrop(&k);
}

// The check of every float read, in each loop the processor may run (the
// plain one, 256-bit and 512-bit vectors), chosen by the feature words:
// every length up to a few of the widest loop's steps (32 floats) with its
// tail, every place in the vector, the floats that are not finite and the
// finite ones nearest to them.
class SerialFiniteCheck : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        cpufeat_init();
        saved = cpufeatures[5];
        if (GetParam() == 2 && !has_avx512()) GTEST_SKIP() << "no AVX-512";
        if (GetParam() == 1 && !has_avx2()) GTEST_SKIP() << "no AVX2";
        if (GetParam() < 2) cpufeatures[5] &= ~(1u << 16);
        if (GetParam() < 1) cpufeatures[5] &= ~(1u << 5);
    }
    void TearDown() override { cpufeatures[5] = saved; }
    uint32_t saved = 0;
};

TEST_P(SerialFiniteCheck, FindsEveryInfinityAndNaNWhereverItLies) {
    const uint64_t bad[] = {0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000, 0x7FF0000000000001,
                            0xFFFFFFFFFFFFFFFF, 0xFFF8000000000000};
    // the largest of each sign, denormals, zeros, one
    const uint64_t good[] = {0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x000FFFFFFFFFFFFF, 1, 0x8000000000000001,
                             0x8000000000000000, 0, 0x3FF0000000000000, 0x7FEF000000000000};
    const size_t most = 131;
    std::vector<uint64_t> x(most + 3);
    for (size_t i = 0; i < x.size(); i++) x[i] = good[i % std::size(good)];
    // from places of every alignment a vector load may meet
    for (size_t from : {0, 1, 3})
        for (size_t n = 0; n + from <= most; n++) {
            uint64_t* v = x.data() + from;
            ASSERT_TRUE(ser_allfinite(v, n)) << n;
            for (size_t at = 0; at < n; at++)
                for (uint64_t b : bad) {
                    uint64_t keep = v[at];
                    v[at] = b;
                    bool found = !ser_allfinite(v, n);
                    v[at] = keep;
                    ASSERT_TRUE(found) << std::hex << b << std::dec << " at " << at << " of " << n << " from " << from;
                }
            // one just past the end is not looked at
            uint64_t keep = v[n];
            v[n] = bad[0];
            EXPECT_TRUE(ser_allfinite(v, n)) << n;
            v[n] = keep;
        }
}
INSTANTIATE_TEST_SUITE_P(Loops, SerialFiniteCheck, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& i) {
    return i.param == 2 ? "Avx512" : i.param == 1 ? "Avx2" : "Plain";
});

}  // namespace

namespace {

// The blocks of the heap, pockets and free blocks alike.
UW heapblocks() {
    UW n = 0;
    for (W* b = heapstart; *b; b += pwords(b)) n++;
    return n;
}

// Under the relocation stress mode every allocation walks the whole heap: the
// blocks that failing reads free (namespaces and frames the error unwinds,
// far behind the roving pointer) must join, or every read costs more than the
// one before.
TEST_F(SerialStream, FailingReadsUnderStressLeaveTheHeapAsItWas) {
    ASSERT_EQ(runquiet(U"'p'⎕NS'' ⋄ 'p.a'⎕NS'' ⋄ 'p.z'⎕NS'' ⋄ p.a.fwd←p.z ⋄ p.z.v←⍳3 ⋄ bn←1(220⌶)p"), 0u);
    ASSERT_EQ(runquiet(U"bad←{0::⎕EN ⋄ 0⊣0(220⌶)⍵↑bn}"), 0u);
    struct Stress {
        decltype(DFLAGS) saved = DFLAGS;
        Stress() { DFLAGS |= DF_STRESS; }
        ~Stress() { DFLAGS = saved; }
    } stress;
    struct Case {
        const char32_t* line;
        const char* where;
    };
    for (Case c : {Case{U"r←bad 100", "in the outer namespace"}, Case{U"r←bad 300", "in an inner one"},
                   Case{U"r←bad ¯1+≢bn", "at the last byte"}, Case{U"r←{0(220⌶)bn}⍬", "a read that succeeds"}}) {
        // the first few make what later ones reuse
        for (int i = 0; i < 50; i++) ASSERT_EQ(runquiet(c.line), 0u) << c.where;
        UW before = heapblocks();
        for (int i = 0; i < 100; i++) ASSERT_EQ(runquiet(c.line), 0u) << c.where;
        EXPECT_LE(heapblocks(), before + 4) << c.where;
    }
}

}  // namespace
