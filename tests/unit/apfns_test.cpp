// Auxiliary processors: the arrays-only form in which values travel to and
// from them, the functions they announce bound as names, calls of those
// functions, and a processor that goes away or answers nonsense.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apltest.h"
#include "exec/defn.h"
#include "exec/fixapfns.h"
#include "format/fdbuf.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "platform/pposix.h"
#include "runline.h"
#include "savedimage.h"
#include "serecord.h"
#include "state/guard.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/apfns.h"
#include "state/space.h"
#include "state/spacefns.h"
#include "sysfns/qsym.h"
#include "sysfns/quaddr.h"
#include "sysfns/quadsh.h"
#include "sysvarfixture.h"
#include "wsfixture.h"
#include "memory/wsinit.h"
#include "state/event.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

namespace {

class ApFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        defn_init();
        quadsh_init();
        quaddr_init();
        qsym_init();
        spacefns_init();
        execdisplay = noshowresult;
    }
    void TearDown() override {
        ap_dropall();
        runline_reset();
        WsFixture::TearDown();
    }
    static W value(const char16_t* name) {
        W* n = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
        return n ? symget(n) : 0;
    }
    // Run f as after start-up, where an error releases the locals of the
    // routines it leaves: 0, or the error.
    template <class F>
    static uint32_t caught(F f) {
        return caughtrun(f);
    }
    // Whether the APL expression gives 1.
    static bool truth(const std::u32string& expr) {
        std::u32string line = U"ok←" + expr;
        if (runquiet(line.c_str()) != 0) return false;
        W v = value(u"ok");
        return isref(v) && isarray(P(v)) && pocketcount(P(v)) == 1 && pock_realat(P(v), 0, -1) == 1;
    }
};

// ---- the arrays-only form -----------------------------------------------------------------------

struct Stream {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};
bool fromstream(void* buf, UW n, void* data) {
    auto* s = static_cast<Stream*>(data);
    if (s->bytes.size() - s->at < n) return false;
    std::memcpy(buf, s->bytes.data() + s->at, n);
    s->at += n;
    return true;
}

class ArraysOnly : public ApFixture {
protected:
    // The value of expr written and read back; true when it matches.
    static bool roundtrip(const std::u32string& expr) {
        std::u32string line = U"v←" + expr;
        EXPECT_EQ(runquiet(line.c_str()), 0u) << "evaluating";
        Stream s;
        ProtectedLocal k;
        protpush(&k, si_ref(value(u"v")));
        uint8_t* out = nullptr;
        UW n = 0;
        EXPECT_EQ(caught([&] { n = ser_writearrays(&k.pocket, &out); }), 0u);
        s.bytes.assign(out, out + n);
        slotrelease(&k.pocket);
        int got = -1;
        EXPECT_EQ(caught([&] { got = ser_readarrays(fromstream, &s, &k.pocket); }), 0u);
        EXPECT_EQ(got, 0);
        EXPECT_EQ(s.at, s.bytes.size()) << "the whole stream is one value";
        W* w = find_symbol(u"w", 1, ET_WCHAR16, sym_insert, nullptr);   // before k is read: it may move
        symset(w, k.pocket, NC_VAR);
        k.pocket = 0;
        protdrop(&k);
        return truth(U"(v≡w)∧(⎕DR v)≡⎕DR w");
    }
    // The error reading the units gives (0 when it reads).
    static uint32_t readerror(const std::vector<W>& units) {
        Stream s;
        s.bytes.resize(units.size() * 8);
        std::memcpy(s.bytes.data(), units.data(), s.bytes.size());
        ProtectedLocal k;
        protpush(&k);
        uint32_t e = caught([&] { ser_readarrays(fromstream, &s, &k.pocket); });
        protdrop(&k);
        return e;
    }
};

TEST_F(ArraysOnly, ValuesComeBackAsTheyWent) {
    for (const char32_t* e : {U"42", U"⍳10", U"0.5 1.5", U"1 0 1 1 0 0 0 1 1", U"'abc'", U"'⍺⍵'", U"2 3⍴⍳6",
                              U"1J2 3J¯4", U"⍬", U"''", U"(1 2)(3 'x')", U"⊂⊂'deep'", U"0⍴⊂1 2", U"(2 0⍴0)'a'",
                              U"2 2⍴(1 2)3 'x' (⊂'y')", U"2*40", U"1 2 3 1E300"})
        EXPECT_TRUE(roundtrip(e)) << std::string(e, e + std::char_traits<char32_t>::length(e)).size();
}

// APL_EXTERN_DECF "0": decimals go to a processor as 64-bit floats, and
// complex numbers not at all; any other setting sends them as they are.
class ExternDecf : public ArraysOnly {
protected:
    // ⎕FR makes the decimals.
    void SetUp() override {
        ArraysOnly::SetUp();
        sysvarinit();
        wsfresh();
    }
    void TearDown() override {
        unsetenv("APL_EXTERN_DECF");
        sysvar_teardown();
        ArraysOnly::TearDown();
    }
    // The error writing the value of expr gives (0 when written), its
    // message number in *msg; the written record's type in *type.
    static uint32_t written(const char32_t* expr, int32_t* msg, uint32_t* type) {
        // arithmetic makes decimals once ⎕FR is set
        EXPECT_EQ(runquiet(U"⎕FR←1287"), 0u);
        std::u32string line = std::u32string(U"v←") + expr;
        EXPECT_EQ(runquiet(line.c_str()), 0u) << "evaluating";
        ProtectedLocal k;
        protpush(&k, si_ref(value(u"v")));
        uint8_t* out = nullptr;
        UW n = 0;
        uint32_t e = apl_catch([&] { n = ser_writearrays(&k.pocket, &out); });
        *msg = e ? lasterr.msgno : 0;
        *type = e || n < 16 ? ET_NESTED : uint32_t((reinterpret_cast<const W*>(out)[1] >> 8) & 0xF);
        protdrop(&k);
        return e;
    }
};

TEST_F(ExternDecf, DecimalsGoAsFloatsOnlyWhenTheSettingIsZero) {
    struct Case {
        const char* setting;   // null: unset
        const char32_t* expr;
        uint32_t en;
        int32_t msg;
        uint32_t type;         // of the record written
    } cases[] = {
        {nullptr, U"1.5 2.25×1", 0, 0, ET_DECF_BID},
        {"1", U"1.5 2.25×1", 0, 0, ET_DECF_BID},
        {"00", U"1.5 2.25×1", 0, 0, ET_DECF_BID},
        {"0", U"1.5 2.25×1", 0, 0, ET_FLOAT},
        {"0", U"2 2⍴0.1 1E300 ¯1E¯300 3×1", 0, 0, ET_FLOAT},
        {"0", U"10*400", ERR_DOMAIN, 596, 0},
        {"0", U"1,-10*999", ERR_DOMAIN, 596, 0},
        {"0", U"1J2", ERR_DOMAIN, 595, 0},
        {nullptr, U"1J2", 0, 0, ET_CMPX},
        {"0", U"⍳3", 0, 0, ET_INT8},
    };
    for (const Case& c : cases) {
        if (c.setting) setenv("APL_EXTERN_DECF", c.setting, 1);
        else unsetenv("APL_EXTERN_DECF");
        int32_t msg = -1;
        uint32_t type = 99;
        std::string what = std::string(c.setting ? c.setting : "unset") + " " +
                           std::to_string(std::char_traits<char32_t>::length(c.expr));
        EXPECT_EQ(written(c.expr, &msg, &type), c.en) << what;
        EXPECT_EQ(msg, c.msg) << what;
        if (!c.en) {
            EXPECT_EQ(type, c.type) << what;
        }
    }
}

TEST_F(ExternDecf, FloatsSentForDecimalsReadBackAsTheNumbers) {
    setenv("APL_EXTERN_DECF", "0", 1);
    ASSERT_EQ(runquiet(U"⎕FR←1287"), 0u);
    ASSERT_EQ(runquiet(U"v←2 3⍴0.5 1.25 ¯3 1E10 0 7×1"), 0u);
    ASSERT_TRUE(truth(U"1287≡⎕DR v"));
    ProtectedLocal k;
    protpush(&k, si_ref(value(u"v")));
    uint8_t* out = nullptr;
    UW n = 0;
    ASSERT_EQ(caught([&] { n = ser_writearrays(&k.pocket, &out); }), 0u);
    Stream s;
    s.bytes.assign(out, out + n);
    slotrelease(&k.pocket);
    ASSERT_EQ(caught([&] { ser_readarrays(fromstream, &s, &k.pocket); }), 0u);
    W* w = find_symbol(u"w", 1, ET_WCHAR16, sym_insert, nullptr);
    symset(w, k.pocket, NC_VAR);
    k.pocket = 0;
    protdrop(&k);
    ASSERT_EQ(runquiet(U"⎕FR←645"), 0u);
    EXPECT_TRUE(truth(U"(2 3⍴0.5 1.25 ¯3 1E10 0 7)≡w"));
    EXPECT_TRUE(truth(U"645≡⎕DR w"));
}

TEST_F(ArraysOnly, FunctionsAndNamespacesAreRefused) {
    ASSERT_EQ(runquiet(U"v←⎕NS''"), 0u);
    ProtectedLocal k;
    protpush(&k, si_ref(value(u"v")));
    uint8_t* out;
    EXPECT_EQ(caught([&] { ser_writearrays(&k.pocket, &out); }), uint32_t(ERR_DOMAIN));
    protdrop(&k);
}

// Records that are not well-formed arrays, each refused before anything is
// built from them.
struct BadStream {
    const char* what;
    std::vector<W> units;
    uint32_t error;
};

class ArraysOnlyBad : public ArraysOnly, public testing::WithParamInterface<BadStream> {};

constexpr W INT8SCALAR = 2 * 256 + 15, INT32VEC = 4 * 256 + 16 + 15, NESTVEC = 6 * 256 + 16 + 7;
constexpr W NESTSCALAR = 6 * 256 + 7, FLOATSCALAR = 5 * 256 + 15;

TEST_P(ArraysOnlyBad, IsRefused) { EXPECT_EQ(readerror(GetParam().units), GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Records, ArraysOnlyBad,
    testing::Values(
        BadStream{"an empty slot as the value", {0}, ERR_DOMAIN},
        BadStream{"a count too small for the shape", {5, INT32VEC, 4, 1, 2}, ERR_DOMAIN},
        BadStream{"a count too large for the shape", {6, INT32VEC, 1, 1, 2}, ERR_DOMAIN},
        BadStream{"a shape whose product overflows", {5, INT32VEC | 0x10, W(1) << 40, W(1) << 40, 0}, ERR_DOMAIN},
        BadStream{"a pocket kind that is no array", {4, 3, 0, 0}, ERR_DOMAIN},
        BadStream{"a nested type in a simple kind", {4, 6 * 256 + 15, 0, 0}, ERR_DOMAIN},
        BadStream{"an element type past the last", {4, 15 * 256 + 15, 0, 0}, ERR_DOMAIN},
        BadStream{"an infinity", {4, FLOATSCALAR, 0x7FF0000000000000}, ERR_DOMAIN},
        BadStream{"a NaN", {4, FLOATSCALAR, 0x7FF8000000000000}, ERR_DOMAIN},
        BadStream{"a decimal NaN", {5, 14 * 256 + 15, 0, 0x7C00000000000000}, ERR_DOMAIN},
        BadStream{"a decimal infinity in the older encoding", {5, 12 * 256 + 15, 0, 0x7800000000000000}, ERR_DOMAIN},
        BadStream{"an empty item slot", {5, NESTVEC, 1, 0}, ERR_DOMAIN},
        BadStream{"a stream that ends inside the data", {6, INT32VEC, 3, 7}, ERR_DOMAIN},
        BadStream{"a stream that ends inside the items", {6, NESTVEC, 2, 4, INT8SCALAR, 1}, ERR_DOMAIN},
        BadStream{"an error record for DOMAIN ERROR", {-11}, ERR_DOMAIN},
        BadStream{"an error record for LENGTH ERROR", {-5}, ERR_LENGTH},
        BadStream{"an error record inside an array", {5, NESTVEC, 1, -5}, ERR_DOMAIN}),
    [](const testing::TestParamInfo<BadStream>& i) { return casename(i.param.what, i.index); });

// Characters of the older 1-byte set come back through ⎕AVU, and decimals of
// the older encoding as the decimals they stand for.
TEST_F(ArraysOnly, OlderCharactersAndDecimalsAreTakenAsTheWorkspaceKeepsThem) {
    auto read = [](const std::vector<W>& units) {
        Stream s;
        s.bytes.resize(units.size() * 8);
        std::memcpy(s.bytes.data(), units.data(), s.bytes.size());
        ProtectedLocal k;
        protpush(&k);
        EXPECT_EQ(caught([&] { ser_readarrays(fromstream, &s, &k.pocket); }), 0u);
        W* w = find_symbol(u"w", 1, ET_WCHAR16, sym_insert, nullptr);
        symset(w, k.pocket, NC_VAR);
        k.pocket = 0;
        protdrop(&k);
    };
    read({5, 16 + 15, 3, 0x434241});
    EXPECT_TRUE(truth(U"(⎕AV[⎕IO+65 66 67])≡w"));
    // 0.7, ¯0.7 and 123.456: the coefficient in declets of three digits, the
    // exponent's bias split between the combination field and its continuation
    read({5, 12 * 256 + 15, 7, 0x2207C00000000000});
    EXPECT_TRUE(truth(U"(0.7=w)∧1287=⎕DR w"));
    read({8, 12 * 256 + 16 + 15, 2, 7, W(0xA207C00000000000), 0x28E56, 0x2207400000000000});
    EXPECT_TRUE(truth(U"(2=≢w)∧(∧/¯0.7 123.456=w)∧1287=⎕DR w"));
}

TEST_F(ArraysOnly, NestingPastTheLimitIsRefused) {
    std::vector<W> units;
    for (int i = 0; i < 1200; i++) units.insert(units.end(), {4, NESTSCALAR});
    units.insert(units.end(), {4, INT8SCALAR, 1});
    EXPECT_EQ(readerror(units), uint32_t(ERR_DOMAIN));
}

// ---- binding the announced functions ---------------------------------------------------------

class ApBind : public ApFixture {
protected:
    // A processor record without a connection, and functions of the given
    // syntaxes owned by it, named as given; the error fixapfns gives.
    static uint32_t bind(const std::vector<std::u16string>& names, const std::vector<uint32_t>& syntax) {
        ProtectedLocal k[3];
        protpushn(k, 3);
        k[2].pocket = A(getarray(ET_NESTED, 1, 1));
        static_cast<W*>(pdata(P(k[2].pocket)))[0] = si_ref(rootarea[RW_ZILDE]);
        W* rec = ap_newrecord(ap_newconn(), "/none", &k[2].pocket);
        reinterpret_cast<ApConn*>(rec[AP_CONN])->count = 0;
        rec[AP_CONN] = 0;
        k[1].pocket = A(getarray(ET_NESTED, 1, names.size()));
        k[0].pocket = A(getarray(ET_NESTED, 1, names.size()));
        for (size_t i = 0; i < names.size(); i++) {
            W* f = getspace(6);
            pcount(f) = 1;
            kindword(f) = PK_SUBTYPED | syntax[i] << 4 | 1u << 28;
            f[XF_SYMBOL] = 0;
            f[XF_OWNER] = si_ref(stateentry(SE_APLIST));
            f[XF_NUMBER] = W(i);
            static_cast<W*>(pdata(P(k[1].pocket)))[i] = A(f);
            W name = A(mkwstr(names[i].c_str()));   // before the vector is read: it may move
            static_cast<W*>(pdata(P(k[0].pocket)))[i] = name;
        }
        uint32_t e = caught([&] { fixapfns(&k[0].pocket, &k[1].pocket); });
        for (auto& p : k) protdrop(&p);
        return e;
    }
};

TEST_F(ApBind, NamesBecomeFunctionsOfTheCurrentSpace) {
    ASSERT_EQ(runquiet(U"f←1"), 0u);
    ASSERT_EQ(bind({u"f", u"g∆_1"}, {0x24, 0x2C}), 0u);
    EXPECT_TRUE(truth(U"3 3≡⎕NC 2 4⍴'f   g∆_1'"));
    W f = value(u"f");
    ASSERT_TRUE(isextfn(f));
    EXPECT_EQ(P(f)[XF_SYMBOL], A(find_symbol(u"f", 1, ET_WCHAR16, nullptr, nullptr)));
    // a processor that has gone answers no call
    EXPECT_EQ(runquiet(U"f 1"), uint32_t(ERR_VALUE));
}

TEST_F(ApBind, ABadNameStopsTheBindingAfterTheGoodOnes) {
    EXPECT_EQ(bind({u"good", u"a b", u"later"}, {0x24, 0x24, 0x24}), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"3 0≡⎕NC 2 5⍴'good later'"));
    EXPECT_EQ(bind({u""}, {0x24}), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(bind({u"⎕IO"}, {0x24}), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(bind({u"1x"}, {0x24}), uint32_t(ERR_DOMAIN));
}

// Syntaxes a plain function may have, and those it may not.
struct SyntaxCase {
    uint32_t syntax;
    bool ok;
};
class ApSyntax : public ApBind, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(ApSyntax, IsCheckedAtBinding) {
    EXPECT_EQ(bind({u"f"}, {GetParam().syntax}), GetParam().ok ? 0u : uint32_t(ERR_DOMAIN));
}

INSTANTIATE_TEST_SUITE_P(Syntax, ApSyntax,
                         testing::Values(SyntaxCase{0x00, true}, SyntaxCase{0x20, true}, SyntaxCase{0x04, true},
                                         SyntaxCase{0x24, true}, SyntaxCase{0x2C, true}, SyntaxCase{0x3C, true},
                                         SyntaxCase{0x64, true}, SyntaxCase{0x01, false}, SyntaxCase{0x02, false},
                                         SyntaxCase{0x80, false}, SyntaxCase{0x100, false}, SyntaxCase{0x08, false},
                                         SyntaxCase{0x14, false}, SyntaxCase{0x44, false}),
                         [](const testing::TestParamInfo<SyntaxCase>& i) {
                             return "Syntax" + std::to_string(i.param.syntax) + (i.param.ok ? "Plain" : "Refused");
                         });

// Replies are read through the descriptor buffer: an error that cuts an
// exchange short leaves none of its bytes there for the next.
TEST_F(ApFixture, AnErrorDropsWhatTheDescriptorBufferHolds) {
    apfns_init();
    std::string name = testing::TempDir() + "apreply" + std::to_string(getpid());
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::vector<char> bytes(3000, 'r');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    int fd = ::open(name.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char got[10];
    EXPECT_EQ(fdbuf_read(fd, got, 10), 10u);
    EXPECT_GT(fdbuf_held(), 0u);
    EXPECT_EQ(runquiet(U"nosuchname"), uint32_t(ERR_VALUE));
    EXPECT_EQ(fdbuf_held(), 0u);
    ::close(fd);
    std::remove(name.c_str());
}

// ---- a real processor --------------------------------------------------------------------------

#ifndef _WIN32

class ApPosix : public ApFixture {
protected:
    static uint32_t start(const char32_t* mode) {
        std::u32string line = U"pid←'" + std::u32string(QUOREL_APPROC, QUOREL_APPROC + std::strlen(QUOREL_APPROC)) +
                              U"' ⎕SH '" + mode + U"'";
        return runquiet(line.c_str());
    }
};

TEST_F(ApPosix, AnnouncedFunctionsAreCalledWithTheirArguments) {
    ASSERT_EQ(start(U"fns"), 0u);
    EXPECT_TRUE(truth(U"(0<pid)∧0=⍴⍴pid"));
    EXPECT_TRUE(truth(U"(⍳5)≡Echo ⍳5"));
    EXPECT_TRUE(truth(U"(2 3⍴'abcdef')≡Echo 2 3⍴'abcdef'"));
    EXPECT_TRUE(truth(U"((1 2)'xy')≡1 2 Pair 'xy'"));
    EXPECT_TRUE(truth(U"42≡Tick"));
    EXPECT_TRUE(truth(U"43≡1+Tick"));
    EXPECT_TRUE(truth(U"7≡7 Opt 1"));
    EXPECT_TRUE(truth(U"0≡Opt 1"));
    // as the operand of an operator, and bound to another name
    EXPECT_TRUE(truth(U"(1 2 3)≡Echo¨1 2 3"));
    EXPECT_TRUE(truth(U"((1 'a')(2 'b'))≡1 2 Pair¨'ab'"));
    ASSERT_EQ(runquiet(U"E←Echo"), 0u);
    EXPECT_TRUE(truth(U"'same'≡E 'same'"));
    // a function without a result gives none
    EXPECT_EQ(runquiet(U"Sink 1 2 3"), 0u);
    EXPECT_EQ(runquiet(U"z←Sink 1 2 3"), uint32_t(ERR_VALUE));
    EXPECT_TRUE(truth(U"'after'≡Echo 'after'")) << "the processor is still in step";
}

TEST_F(ApPosix, TheValenceIsChecked) {
    ASSERT_EQ(start(U"fns"), 0u);
    EXPECT_EQ(runquiet(U"1 Echo 2"), uint32_t(ERR_SYNTAX));
    EXPECT_EQ(runquiet(U"Pair 2"), uint32_t(ERR_SYNTAX));
    EXPECT_TRUE(truth(U"3≡Echo 3")) << "a refused call sends nothing";
}

TEST_F(ApPosix, TwoByteNamesAreBoundAlike) {
    ASSERT_EQ(start(U"wide"), 0u);
    EXPECT_TRUE(truth(U"'w'≡Echo 'w'"));
}

TEST_F(ApPosix, AProcessorAnnouncingNothingBindsNothing) {
    ASSERT_EQ(start(U"none"), 0u);
    EXPECT_TRUE(truth(U"0<pid"));
    EXPECT_TRUE(truth(U"0=⎕NC'Echo'"));
}

TEST_F(ApPosix, ABadListBindsWhatCameBeforeTheFault) {
    EXPECT_EQ(start(U"blank"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"'ok'≡Echo 'ok'"));
    EXPECT_EQ(start(U"operand"), uint32_t(ERR_DOMAIN));
}

// A processor that goes away during a call takes its functions with it:
// the call ends without a result.
TEST_F(ApPosix, ALostProcessorTakesItsFunctions) {
    ASSERT_EQ(start(U"fns"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←f' 'Echo' 'r←⎕NC ''Echo'''"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'r←g;Echo' 'Echo←1' 'Quit 0'"), 0u);
    EXPECT_EQ(runquiet(U"Quit 0"), 0u);
    EXPECT_TRUE(truth(U"0 0 0≡⎕NC 3 4⍴'EchoPairTick'"));
    ASSERT_EQ(start(U"fns"), 0u);
    EXPECT_EQ(runquiet(U"z←Quit 0"), uint32_t(ERR_VALUE));
    EXPECT_TRUE(truth(U"0=⎕NC'Echo'"));
}

// A processor that no longer reads its requests (its pipe broken) is FILE
// ERROR for the call, never a signal that ends the interpreter; it is ended
// with its functions, whether the request waited in the descriptor buffer or
// was too long for it.
TEST_F(ApPosix, AProcessorThatClosesItsInputIsAFileError) {
    for (const char32_t* call : {U"Echo 1", U"Echo 10000⍴'x'"}) {
        ASSERT_EQ(start(U"fns"), 0u);
        ASSERT_TRUE(truth(U"0≡Deaf 1"));
        ASSERT_EQ(runquiet(U"keep←⍳3"), 0u);
        EXPECT_EQ(runquiet(call), uint32_t(100 + EPIPE)) << std::u32string(call).size();
        EXPECT_EQ(fdbuf_held(), 0u);
        EXPECT_TRUE(truth(U"(⍳3)≡keep")) << "the workspace is intact";
        EXPECT_TRUE(truth(U"0 0≡⎕NC 2 4⍴'EchoDeaf'"));
        EXPECT_EQ(runquiet(U"Echo 1"), uint32_t(ERR_VALUE)) << "the next call reports the processor gone";
    }
    ASSERT_EQ(start(U"fns"), 0u);
    EXPECT_TRUE(truth(U"'again'≡Echo 'again'")) << "a new processor answers";
}

// A reply that is not a well-formed array is DOMAIN ERROR, and the processor
// is ended: its next reply could not be found.
TEST_F(ApPosix, AMalformedReplyEndsTheProcessor) {
    for (const char32_t* bad : {U"Junk 1", U"Inf", U"Deep"}) {
        ASSERT_EQ(start(U"fns"), 0u);
        EXPECT_EQ(runquiet(bad), uint32_t(ERR_DOMAIN));
        EXPECT_TRUE(truth(U"0=⎕NC'Echo'"));
    }
    // an error record is a whole reply: the processor goes on
    ASSERT_EQ(start(U"fns"), 0u);
    EXPECT_EQ(runquiet(U"Fail 1"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(truth(U"'on'≡Echo 'on'"));
}

// A function of another external kind (a foreign function, a method, an
// isolate call) comes only from a workspace saved where they exist: it is
// not taken for a processor's.
TEST_F(ApPosix, OtherExternalKindsAreNotCalledAsAProcessorsFunctions) {
    ASSERT_EQ(start(U"fns"), 0u);
    // The functions are looked up afresh each time: running a line moves them.
    auto setkind = [](const char16_t* name, uint32_t kind) {
        W* f = P(value(name));
        kindword(f) = (kindword(f) & ~(0xFu << 20)) | kind << 20;
    };
    for (uint32_t kind = 1; kind <= 5; kind++) {
        setkind(u"Echo", kind);
        setkind(u"Tick", kind);
        EXPECT_EQ(runquiet(U"Echo 1"), uint32_t(ERR_NONCE)) << kind;
        setkind(u"Tick", kind);
        EXPECT_EQ(runquiet(U"1+Tick"), uint32_t(ERR_NONCE)) << kind;
    }
    // a foreign function without its library is missing
    setkind(u"Echo", 1);
    ProtectedLocal owner;   // the record's reference, kept where the heap's moves reach it
    protpush(&owner, P(value(u"Echo"))[XF_OWNER]);
    P(value(u"Echo"))[XF_OWNER] = 0;
    EXPECT_EQ(runquiet(U"Echo 1"), uint32_t(ERR_VALUE));
    P(value(u"Echo"))[XF_OWNER] = owner.pocket;
    owner.pocket = 0;
    protdrop(&owner);
    setkind(u"Echo", 0);
    setkind(u"Tick", 0);
    EXPECT_TRUE(truth(U"(42≡Tick)∧2≡Echo 2"));
}

TEST_F(ApPosix, ClearingEndsTheProcessors) {
    ASSERT_EQ(start(U"fns"), 0u);
    W rec = stateentry(SE_APLIST);
    ASSERT_TRUE(isref(rec));
    ASSERT_NE(P(rec)[AP_CONN], 0);
    ap_dropall();
    EXPECT_EQ(P(rec)[AP_CONN], 0);
    EXPECT_EQ(runquiet(U"Echo 1"), uint32_t(ERR_VALUE));
}

// A processor whose functions the session namespace holds outlives a clear:
// the set-aside session keeps its record, which comes back as the fresh
// workspace's own; one started in the workspace ends.
class ApSessionPosix : public ApPosix {
protected:
    void SetUp() override {
        ApPosix::SetUp();
        apfns_init();
        serecord_make(3);
    }
    void TearDown() override {
        si_drop(&stateentry(SE_SESSION));
        ApPosix::TearDown();
    }
    // The processors' records on the workspace's list, and whether each
    // keeps its file and arguments in the workspace itself.
    static int records(bool* local) {
        int n = 0;
        *local = true;
        for (W r = stateentry(SE_APLIST); isref(r); r = P(r)[AP_NEXT], n++)
            *local = *local && spaceof(P(P(r)[AP_INFO])) == MAINSPACE;
        return n;
    }
};

TEST_F(ApSessionPosix, TheSessionsProcessorOutlivesAClear) {
    std::u32string path(QUOREL_APPROC, QUOREL_APPROC + std::strlen(QUOREL_APPROC));
    ASSERT_EQ(runquiet((U"⎕SE.(pid←'" + path + U"' ⎕SH 'fns') ⋄ ⎕SE.E←⎕SE.Echo").c_str()), 0u);
    ASSERT_EQ(start(U"fns"), 0u);
    int64_t gone = pock_intat(P(value(u"pid")), 0, 0);
    for (int round = 0; round < 2; round++) {
        EXPECT_EQ(caughtrun([] { se_keepacross([] { wsfresh(); }); }), 0u);
        EXPECT_TRUE(truth(U"(⍳3)≡⎕SE.Echo ⍳3")) << round;
        EXPECT_TRUE(truth(U"'e'≡⎕SE.E 'e'")) << round;
        EXPECT_TRUE(truth(U"0=⎕NC'Echo'")) << round;
        bool local;
        EXPECT_EQ(records(&local), 1) << "both names share one record";
        EXPECT_TRUE(local);
    }
    // the workspace's processor ended at the first clear, the session's runs
    EXPECT_EQ(kill(pid_t(gone), 0), -1);
    ASSERT_EQ(runquiet(U"sepid←⎕SE.pid"), 0u);
    EXPECT_EQ(kill(pid_t(pock_intat(P(value(u"sepid")), 0, 0)), 0), 0);
}

// A load brings the session back before it tells of the fresh workspace:
// the processor that the session's records name is kept then too.
TEST_F(ApSessionPosix, TheSessionsProcessorOutlivesALoad) {
    std::u32string path(QUOREL_APPROC, QUOREL_APPROC + std::strlen(QUOREL_APPROC));
    ASSERT_EQ(runquiet((U"⎕SE.(pid←'" + path + U"' ⎕SH 'fns')").c_str()), 0u);
    ASSERT_EQ(start(U"fns"), 0u);
    int64_t gone = pock_intat(P(value(u"pid")), 0, 0);
    EXPECT_EQ(caughtrun([] {
                  se_keepacross([] { wsinit(); });
                  event_signal(EV_FRESHWS);
              }),
              0u);
    EXPECT_TRUE(truth(U"(⍳3)≡⎕SE.Echo ⍳3"));
    EXPECT_EQ(kill(pid_t(gone), 0), -1);
}

// A loaded image's records name no connection, even one whose saved word is
// the address of a live one: the workspace's processor ends on a load of the
// image saved with it.
TEST_F(ApSessionPosix, TheWorkspacesProcessorEndsOnALoadOfItsOwnImage) {
    ASSERT_EQ(start(U"fns"), 0u);
    int64_t gone = pock_intat(P(value(u"pid")), 0, 0);
    std::vector<uint8_t> b = savedimage("aploaded.vws");
    ASSERT_FALSE(b.empty());
    ImageSource src{-1, b.data(), b.size(), false};
    ASSERT_EQ(wsload(&src), 0);
    EXPECT_EQ(kill(pid_t(gone), 0), -1);
    EXPECT_EQ(runquiet(U"Echo 1"), uint32_t(ERR_VALUE));
    W rec = stateentry(SE_APLIST);
    ASSERT_TRUE(isref(rec));
    EXPECT_EQ(P(rec)[AP_CONN], 0);
}

// A record whose processor has gone is copied as it is, kept by the
// functions that name it alone, its file and arguments brought along.
TEST_F(ApSessionPosix, AGoneProcessorsRecordComesBackWhole) {
    ASSERT_EQ(start(U"fns"), 0u);
    ASSERT_EQ(runquiet(U"⎕SE.F←Echo"), 0u);
    EXPECT_TRUE(truth(U"3=⎕SE.⎕NC'F'"));
    ap_dropall();
    EXPECT_TRUE(truth(U"3=⎕SE.⎕NC'F'"));
    EXPECT_EQ(caughtrun([] { se_keepacross([] { wsfresh(); }); }), 0u);
    EXPECT_TRUE(truth(U"3=⎕SE.⎕NC'F'"));
    EXPECT_EQ(runquiet(U"⎕SE.F 1"), uint32_t(ERR_VALUE));
    W* f = find_symbol_in(P(sessionns()[NS_TREE]), u"F", 1, ET_WCHAR16, 1);
    ASSERT_TRUE(f);
    // the name holds the function bound where it was assigned from
    W v = symget(f);
    if (isref(v) && pkind(P(v)) == PK_DERIVED) v = P(v)[DR_LEFT];
    ASSERT_TRUE(isextfn(v));
    W* rec = P(P(v)[XF_OWNER]);
    EXPECT_EQ(spaceof(P(rec[AP_INFO])), MAINSPACE);
    EXPECT_EQ(rec[AP_NEXT], 0);
    EXPECT_EQ(stateentry(SE_APLIST), 0);
}

#endif

}  // namespace
