// Stored bytecode: its dump, the check it passes before it runs, and what
// dropping it takes away.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/bcformat.h"
#include "exec/dfns.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "sysvarfixture.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadsym.h"
#include "sysfns/quadvar.h"

namespace {

using Code = std::vector<int32_t>;

// A well-formed vector: the function's entry, which localises ⎕IO and ⎕ML,
// adds 1 to ⍵ and keeps it, and a nested entry that the first makes into
// a dfn; 3 names, 20 token bytes.
Code sample() {
    auto w = [](uint32_t x) { return int32_t(x); };
    return Code{
        BC_VERSION,
        w(BCO_LOCALS | 1u << 7 | 1u << 20),             // 1: ⎕IO ⎕ML
        w(bc_number(BCO_SLOTS, 3)),                     // 2
        w(bc_number(BCO_USLOTS, 2)),                    // 3
        w(bc_word(BCO_LOAD, BCR_LARG, true, BCK_NAMEDCONST, 1)),   // 4
        w(bc_number(BCO_EVAL, 2, 1)),                   // 5: ⍺+⍵, result wanted
        w(bc_number(BCO_TOKOFF, 5)),                    // 6
        w(bc_word(BCO_STORE, BCR_RSLT, false, BCK_SLOT, 2)),      // 7
        w(bc_word(BCO_FORIN, 0, false, BCK_REG, 0)),    // 8: uslots 0 and 1
        w(bc_number(BCO_JUMPFALSE, 8)),                 // 9
        w(bc_number(BCO_OPTOS, 14)),                    // 10
        w(bc_number(BCO_QUADVAR, 2)),                   // 11
        w(bc_number(BCO_EVAL, 299)),                    // 12
        w(bc_number(BCO_TOKOFF, 19)),                   // 13
        w(BCO_LOCALS),                                  // 14: the nested entry
        w(bc_number(BCO_SLOTS, 0)),                     // 15
        w(bc_number(BCO_USLOTS, 0)),                    // 16
        w(bc_word(BCO_LOAD, BCR_RSLT, false, BCK_REG, BCR_RARG)),  // 17
        w(bc_number(BCO_RET, 0, 1)),                    // 18: shy
    };
}

class BcFormat : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        sysnameinit();
    }
    void TearDown() override {
        avustack(AVU_POPALL);
        SysVarFixture::TearDown();
    }
    static bool sound() { return wscheckguarded() == 0; }
    // A dfn record holding code as its bytecode.
    static W* compiled(const Code& code) {
        ProtectedLocal d;
        protpush(&d, A(dfn_new()));
        W* v = getarray(ET_INT32, 1, code.size());
        std::copy(code.begin(), code.end(), static_cast<int32_t*>(pdata(v)));
        // as the compiler keeps it: a compaction must not narrow the words
        kindword(v) |= KW_KEEPTYPE;
        P(d.pocket)[DF_BYTECODE] = A(v);
        W r = d.pocket;
        d.pocket = 0;
        protdrop(&d);
        return P(r);
    }
    static std::u16string text(W v) {
        W* p = P(v);
        std::u16string s;
        for (UW i = 0; i < pocketcount(p); i++) {
            switch (ptype(p)) {
            case ET_CHAR8: case ET_WCHAR8: s += char16_t(static_cast<const uint8_t*>(pdata(p))[i]); break;
            case ET_WCHAR16: s += static_cast<const char16_t*>(pdata(p))[i]; break;
            default: ADD_FAILURE() << "type " << ptype(p);
            }
        }
        return s;
    }
};

TEST_F(BcFormat, DumpDecodesEveryWord) {
    ProtectedLocal f;
    protpush(&f, A(compiled(sample())));
    bc_dump(P(f.pocket));
    std::u16string dump = text(reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    // Lines end in ⎕AVU[3], a carriage return by default.
    std::vector<std::u16string> lines;
    for (size_t at = 0;;) {
        size_t e = dump.find(u'\r', at);
        lines.push_back(dump.substr(at, e == std::u16string::npos ? e : e - at));
        if (e == std::u16string::npos) break;
        at = e + 1;
    }
    const char16_t* const want[] = {
        u"Dump of bytecode:",
        u"  0000: 00000013 // version 19",
        u"  0001: 00100080 // localised system variables: ⎕IO ⎕ML",
        u"  0002: 00000301 // 3 slots",
        u"  0003: 00000202 // 2 uslots",
        u"  0004: 00003725 cpy Larg, namedconst[1]",
        u"  0005: 00000224 eval 0x02 // +",
        u"  0006: 00000511 tokoff 0005",
        u"  0007: 00004E66 mov slot[2], Rslt",
        u"  0008: 00000018 forin uslot[0, 1]",
        u"  0009: 0000080E jumpfalse 0008",
        u"  000A: 00000E07 optos 000E",
        u"  000B: 0000020C quadvar 2 // ⎕IO",
        u"  000C: 00012B04 eval 0x12B // idiom 2b",
        u"  000D: 00001311 tokoff 0013",
        u"  000E: 00000000 // localised system variables: none",
        u"  000F: 00000001 // 0 slots",
        u"  0010: 00000002 // 0 uslots",
        u"  0011: 00004065 mov Rslt, Rarg",
        u"  0012: 00000023 ret shy",
    };
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(lines[i], want[i]) << "line " << i;
    protdrop(&f);
    EXPECT_TRUE(sound());
}

TEST_F(BcFormat, NoBytecodeDumpsNothing) {
    ProtectedLocal d;
    protpush(&d, A(dfn_new()));
    bc_dump(P(d.pocket));
    EXPECT_EQ(reg(REG_RESULT).pocket, sharedconst(PC_EMPTYSTR));
    slotrelease(&reg(REG_RESULT).pocket);
    protdrop(&d);
}

// Each case spoils one word of the sample; the check refuses every one.
// One word of good code replaced, for each case: the check refuses it.
struct Spoilt {
    const char* what;
    size_t at;
    uint32_t word;
};
template <size_t N>
void expectrefused(const Code& good, const Spoilt (&cases)[N], UW nsyms, UW toklen) {
    EXPECT_TRUE(bc_verify(good.data(), good.size(), nsyms, toklen));
    for (const Spoilt& c : cases) {
        Code bad = good;
        bad[c.at] = int32_t(c.word);
        EXPECT_FALSE(bc_verify(bad.data(), bad.size(), nsyms, toklen)) << c.what;
    }
}

TEST(BcVerify, OutOfBoundsCodeIsRefused) {
    Code good = sample();
    const Spoilt cases[] = {
        {"stale version", 0, 17},
        {"slot beyond the count", 7, bc_word(BCO_STORE, BCR_RSLT, false, BCK_SLOT, 3)},
        {"name beyond the vector", 4, bc_word(BCO_LOAD, BCR_LARG, true, BCK_SYMVAL, 3)},
        {"constant beyond the vector", 4, bc_word(BCO_LOAD, BCR_LARG, true, BCK_LST, 3)},
        {"store into a name", 7, bc_word(BCO_STORE, BCR_RSLT, false, BCK_SYMVAL, 0)},
        {"release of a constant", 17, bc_word(BCO_LOAD, BCR_NONE, false, BCK_NAMEDCONST, 1)},
        {"operand beyond ⍵⍵", 4, bc_word(BCO_LOAD, BCR_LARG, true, BCK_OPERAND, 3)},
        {"unknown operand kind", 4, bc_word(BCO_LOAD, BCR_LARG, true, 15, 0)},
        {"jump beyond the entry", 9, bc_number(BCO_JUMPFALSE, 14)},
        {"jump into the prologue", 9, bc_number(BCO_JUMPFALSE, 2)},
        {"tail call not to the start", 9, bc_number(BCO_TAILRECURSE, 5)},
        {"token offset beyond the line", 6, bc_number(BCO_TOKOFF, 20)},
        {"eval without its token offset", 6, bc_number(BCO_RET, 0)},
        {"function code beyond the idioms", 12, bc_number(BCO_EVAL, 319)},
        {"loop slots beyond the count", 8, bc_word(BCO_FORIN, 0, false, BCK_REG, 1)},
        {"nested entry that is none", 10, bc_number(BCO_OPTOS, 15)},
        {"branch to a word that is no target", 9, bc_number(BCO_BRANCH, 5)},
        {"system variable beyond the table", 11, bc_number(BCO_QUADVAR, 27)},
        {"more localised than slots", 2, bc_number(BCO_SLOTS, 1)},
        {"wrap of the slot that keeps its variable", 7, bc_word(BCO_WRAP, BCR_LARG | BC_WRAPCELL, false, BCK_SLOT, 2)},
    };
    expectrefused(good, cases, 3, 20);
    // A wrap of any other slot may keep its variable in the last one.
    Code kept = good;
    kept[7] = int32_t(bc_word(BCO_WRAP, BCR_LARG | BC_WRAPCELL, false, BCK_SLOT, 1));
    EXPECT_TRUE(bc_verify(kept.data(), kept.size(), 3, 20));
    // Too short to hold a prologue, and code that stops inside one.
    EXPECT_FALSE(bc_verify(good.data(), 3, 3, 20));
    Code cut(good.begin(), good.begin() + 16);
    EXPECT_FALSE(bc_verify(cut.data(), cut.size(), 3, 20));
}

// A vector of one entry without localised names: its slot count, then its
// words from word 4 on.
Code oneentry(uint32_t slots, std::initializer_list<uint32_t> words) {
    Code code{BC_VERSION, int32_t(BCO_LOCALS), int32_t(bc_number(BCO_SLOTS, slots)),
              int32_t(bc_number(BCO_USLOTS, 0))};
    for (uint32_t x : words) code.push_back(int32_t(x));
    return code;
}

TEST(BcVerify, BranchTablesAndTargets) {
    Code code = oneentry(0, {
                                bc_number(BCO_BRANCH, 6),   // 4: → through the table at 6
                                bc_number(BCO_RET, 0),      // 5
                                bc_number(BCO_TARGET, 8),   // 6: line 0, the exit at the end
                                bc_number(BCO_TARGET, 4),   // 7: line 1
                            });
    EXPECT_TRUE(bc_verify(code.data(), code.size(), 0, 1));
    code[7] = int32_t(bc_number(BCO_TARGET, 9));
    EXPECT_FALSE(bc_verify(code.data(), code.size(), 0, 1));
}

// The item a multiple assignment takes must be one of its count, and the
// argument words of a strand or an indexing must end inside the entry (an
// indexing's in its token offset).
TEST(BcVerify, ItemsAndArgumentWords) {
    Code code = oneentry(1, {
                                bc_word(BCO_LOAD, BCR_RARG, true, BCK_SLOT, 0),   // 4
                                bc_number(BCO_VELT, 1 | 2 << 12),                 // 5: item 1 of 2
                                bc_number(BCO_BRACKETINDEX, 0),                   // 6
                                bc_word(BCO_ARGUMENT, 0, true, BCK_SLOT, 0),      // 7
                                BCO_ARGUMENT,                                     // 8: an elided index
                                bc_number(BCO_TOKOFF, 3),                         // 9
                                bc_number(BCO_STRAND, 0),                         // 10
                                bc_word(BCO_ARGUMENT, 1, true, BCK_SLOT, 0),      // 11
                                bc_number(BCO_RET, 0),                            // 12
                            });
    const Spoilt cases[] = {
        {"item beyond the count", 5, bc_number(BCO_VELT, 2 | 2 << 12)},
        {"item of no items", 5, bc_number(BCO_VELT, 0)},
        {"indexing without its token offset", 9, bc_number(BCO_RET, 0)},
        {"index naming a slot beyond the count", 8, bc_word(BCO_ARGUMENT, 0, true, BCK_SLOT, 1)},
    };
    expectrefused(code, cases, 0, 4);
    // A strand whose argument words run to the end of the vector.
    Code cut(code.begin(), code.begin() + 12);
    EXPECT_FALSE(bc_verify(cut.data(), cut.size(), 0, 4));
}

// A statement that reads names that may hold an isolate's proxy starts with
// a check of each, the group closed by a token offset inside the statement,
// where the call goes on from its tokens.
TEST(BcVerify, NameChecksNameNodesAndEndInATokenOffset) {
    Code code = oneentry(1, {
                                bc_word(BCO_NAMECHECK, 0, false, BCK_SYMVAL, 0),   // 4
                                bc_word(BCO_NAMECHECK, 0, false, BCK_SYMVAL, 2),   // 5
                                bc_number(BCO_TOKOFF, 3),                          // 6
                                bc_word(BCO_LOAD, BCR_RSLT, true, BCK_SYMVAL, 0),  // 7
                                bc_number(BCO_RET, 0),                             // 8
                            });
    const Spoilt cases[] = {
        {"name beyond the vector", 5, bc_word(BCO_NAMECHECK, 0, false, BCK_SYMVAL, 3)},
        {"a slot for a name", 4, bc_word(BCO_NAMECHECK, 0, false, BCK_SLOT, 0)},
        {"a constant for a name", 4, bc_word(BCO_NAMECHECK, 0, false, BCK_LST, 0)},
        {"group without its token offset", 6, bc_number(BCO_RET, 0)},
        {"token offset beyond the line", 6, bc_number(BCO_TOKOFF, 4)},
        {"code of the previous version", 0, uint32_t(BC_VERSION - 1)},
    };
    expectrefused(code, cases, 3, 4);
    // A check that ends the vector has no token offset.
    Code cut(code.begin(), code.begin() + 6);
    EXPECT_FALSE(bc_verify(cut.data(), cut.size(), 3, 4));
}

TEST_F(BcFormat, DumpNamesTheNameChecked) {
    ProtectedLocal f;
    protpush(&f, A(compiled(oneentry(0, {bc_word(BCO_NAMECHECK, 0, false, BCK_SYMVAL, 2), bc_number(BCO_TOKOFF, 3),
                                          bc_number(BCO_RET, 0)}))));
    bc_dump(P(f.pocket));
    std::u16string dump = text(reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    EXPECT_NE(dump.find(u"  0004: 0000421E namecheck sym[2]\r  0005: 00000311 tokoff 0003"), std::u16string::npos)
        << std::string(dump.begin(), dump.end());
    protdrop(&f);
    EXPECT_TRUE(sound());
}

// Dropping bytecode takes the constants the compiler appended off the end of
// the symbol vector and leaves the names before them.
TEST_F(BcFormat, DropTakesTheAppendedConstants) {
    ProtectedLocal f, sv;
    protpush(&f, A(compiled(sample())));
    protpush(&sv, A(symvec_new()));
    // Three entries in use, the last two appended by the compiler: the count
    // first, so that every entry stored is one the collector visits.
    kindword(P(sv.pocket)) = (kindword(P(sv.pocket)) & ~0xFFF0u) | 3u << 4 | 2u << 16;
    for (int k = 0; k < 3; k++) {
        W v = A(mkstr8("abc", 1 + k));
        P(sv.pocket)[3 + k] = v;
    }
    P(f.pocket)[DF_SYMVEC] = si_ref(sv.pocket);
    bc_drop(P(f.pocket));
    EXPECT_EQ(P(f.pocket)[DF_BYTECODE], 0);
    EXPECT_EQ(symveccount(P(sv.pocket)), 1u);
    EXPECT_EQ(kindword(P(sv.pocket)) >> 16 & 0xFFF, 0u);
    EXPECT_TRUE(isref(P(sv.pocket)[3]));
    EXPECT_EQ(P(sv.pocket)[4], 0);
    EXPECT_EQ(P(sv.pocket)[5], 0);
    bc_drop(P(f.pocket));   // nothing left to drop
    EXPECT_EQ(symveccount(P(sv.pocket)), 1u);
    protdrop(&sv);
    protdrop(&f);
    EXPECT_TRUE(sound());
}

}  // namespace
