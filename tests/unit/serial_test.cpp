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
#include "files/serial.h"
#include "runline.h"
#include "state/spacefns.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "wsfixture.h"

namespace {

struct Bytes {
    std::vector<uint8_t> b;
    size_t at = 0;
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
    s->at = size_t(mode == 1 ? W(s->at) + pos : pos);
    return W(s->at);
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
    // Read the bytes into a protected local; the error, or 0 with the reader's result in *got.
    static uint32_t readback(Bytes& s, bool withleft, int* got) {
        s.at = 0;
        SerialIn in = {getbytes, withleft ? leftbytes : nullptr, &s, nullptr};
        uint8_t opts[SEROPTS] = {};
        ProtectedLocal k;
        protpush(&k);
        uint32_t e = caught([&] { *got = ser_read(&k.pocket, &in, opts); });
        protdrop(&k);
        return e;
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
    EXPECT_EQ(caught([&] { ser_size(&k.pocket); }), 0u);
    protdrop(&k);
    evaluate(&k, U"{'q'⎕NS'' ⋄ q.x←⍳4 ⋄ q}0");
    s = Bytes{};
    EXPECT_EQ(caught([&] { ser_write(&k.pocket, &noseek, nullptr); }), 0u);
    int got = -1;
    EXPECT_EQ(readback(s, false, &got), 0u);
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

}  // namespace
