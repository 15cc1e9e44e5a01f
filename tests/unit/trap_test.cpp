// ⎕TRAP: checking assigned values, the empty value, the :Trap view, packing
// with the diagnostic record, and the search when an error is signalled.
#include <csetjmp>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "exec/scope.h"
#include "exec/scan.h"
#include "exec/startup.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/dmxrestore.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/trap.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"
#include "runline.h"
#include "wsfixture.h"

namespace {

// ---- running lines ------------------------------------------------------------------------


class Trap : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        for (int h = 0; h < EH_COUNT; h++) errhook_set(ErrorHook(h), nullptr);
        sysvarinit();
        wsfresh();
        trapflags = TRF_SUSPENDED;
    }
    void TearDown() override {
        runline_reset();
        lochooks = LocaliseHooks{};
        sysvarslot_hook = nullptr;
        sysvar_reset = nullptr;
        trapflags = TRF_SUSPENDED;
        WsFixture::TearDown();
    }

    // Run one line at the session: 0, or the error it signalled.
    static uint32_t run(const char32_t* text) { return runquiet(text); }

    static W trap() { return *quadvarslot(SV_QTRAP); }
    static W item(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }
    static char32_t charof(W v) {
        W* p = P(v);
        switch (ptype(p)) {
        case ET_WCHAR16: return *static_cast<char16_t*>(pdata(p));
        case ET_WCHAR32: return *static_cast<char32_t*>(pdata(p));
        default: return *static_cast<uint8_t*>(pdata(p));
        }
    }
};

// ---- checking -------------------------------------------------------------------------------

struct Line {
    const char32_t* line;
    uint32_t error;
    UW items;   // trap items when accepted
};

const Line lines[] = {
    {U"⎕TRAP←11 'E' '→ERR'", 0, 1},
    {U"⎕TRAP←(0 1000) 'S'", 0, 1},
    {U"⎕TRAP←11 'N'", 0, 1},
    {U"⎕TRAP←(11 'N')((2 3) 'S')", 0, 2},
    {U"⎕TRAP←(5 'C' 'x')((1 2) 'E' 'y')(0 'S')", 0, 3},
    {U"⎕TRAP←11 'E'", ERR_LENGTH, 0},
    {U"⎕TRAP←11 'N' 'x'", ERR_LENGTH, 0},
    {U"⎕TRAP←11 'S' 'x'", ERR_LENGTH, 0},
    {U"⎕TRAP←(11 'N' 'x')(12 'S')", ERR_LENGTH, 0},
    {U"⎕TRAP←(11 'N')(12 'S' 'x' 'y')", ERR_LENGTH, 0},
    {U"⎕TRAP←11 'X' 'x'", ERR_DOMAIN, 0},
    {U"⎕TRAP←11 's'", ERR_DOMAIN, 0},
    {U"⎕TRAP←11 ':' 'x'", ERR_DOMAIN, 0},   // made by :Trap only
    {U"⎕TRAP←11 5", ERR_DOMAIN, 0},
    {U"⎕TRAP←¯1 'S'", ERR_DOMAIN, 0},
    {U"⎕TRAP←40000 'S'", ERR_DOMAIN, 0},
    {U"⎕TRAP←1.5 'S'", ERR_DOMAIN, 0},
    {U"⎕TRAP←'ab' 'S'", ERR_DOMAIN, 0},
    {U"⎕TRAP←11 'E' 5", ERR_DOMAIN, 0},
    {U"⎕TRAP←11", ERR_DOMAIN, 0},
    {U"⎕TRAP←11 'SN'", ERR_RANK, 0},
    {U"⎕TRAP←(11 'N')((2 3) 'S') 4", ERR_RANK, 0},
};

TEST_F(Trap, AssignedValuesAreCheckedItemByItem) {
    for (const Line& s : lines) {
        int at = int(&s - lines);
        ASSERT_EQ(run(U"⎕TRAP←99 'S'"), 0u);
        ASSERT_EQ(run(s.line), s.error) << at;
        ASSERT_EQ(pkind(P(trap())), uint32_t(PK_NESTED)) << at;
        EXPECT_EQ(prank(P(trap())), 1u) << at;
        if (s.error) {
            // A refused value changes nothing.
            ASSERT_EQ(pocketcount(P(trap())), 1u) << at;
            EXPECT_EQ(*static_cast<int16_t*>(pdata(P(item(item(trap(), 0), 0)))), 99) << at;
        } else {
            EXPECT_EQ(pocketcount(P(trap())), s.items) << at;
        }
    }
}

// Values built directly, for the shapes the session cannot type yet.
W* nestedof(std::initializer_list<W> items) {
    W* v = getarray(ET_NESTED, 1, items.size());
    UW i = 0;
    for (W x : items) static_cast<W*>(pdata(v))[i++] = x;
    return v;
}
W charscalar(char c) {
    W* s = getarray(ET_WCHAR8, 0, 1);
    *static_cast<uint8_t*>(pdata(s)) = uint8_t(c);
    return A(s);
}

uint32_t settrap(W* v) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
    ProtectedLocal* mark = prothead;
    uint32_t e = apl_catch([] { quadvarassign(SV_QTRAP); });
    while (prothead != mark) protdrop(prothead);
    slotrelease(&reg(REG_RIGHT).pocket);
    return e;
}

// v enclosed n times.
W* enclosed(W* v, int n) {
    ProtectedLocal held;
    protpush(&held, A(v));
    for (int i = 0; i < n; i++) {
        W* box = getarray(ET_NESTED, 0, 1);
        static_cast<W*>(pdata(box))[0] = held.pocket;
        held.pocket = A(box);
    }
    W* r = P(held.pocket);
    held.pocket = 0;
    protdrop(&held);
    return r;
}

TEST_F(Trap, EnclosedItemsAndTheirDepth) {
    struct {
        int boxes;
        uint32_t error;
    } cases[] = {{1, 0}, {2, ERR_DOMAIN}};   // depth 2, then 3
    for (auto& c : cases) {
        wsreserve(100);
        W* it = nestedof({A(mkint(11)), charscalar('N')});
        EXPECT_EQ(settrap(enclosed(it, c.boxes)), c.error) << c.boxes;
        if (!c.error) {
            EXPECT_EQ(pocketcount(P(trap())), 1u);
        }
    }
    // One item of depth ¯2, enclosed: ⊂(11 'E' '→ERR').
    wsreserve(100);
    W* e = nestedof({A(mkint(11)), charscalar('E'), A(mkcstr8("x"))});
    ASSERT_EQ(settrap(enclosed(e, 1)), 0u);
    EXPECT_EQ(pocketcount(P(trap())), 1u);
    EXPECT_EQ(pocketcount(P(item(trap(), 0))), 3u);
}

TEST_F(Trap, RankRulesOfListsCodesActionsAndExpressions) {
    // Each value is built under a reserve of its own, so that nothing moves
    // meanwhile: each refusal is an error, which ends the reserve.
    wsreserve(200);
    // A 2×2 list of items.
    W* m = getmatrix(ET_NESTED, 2, 2);
    for (int i = 0; i < 4; i++)
        static_cast<W*>(pdata(m))[i] = A(nestedof({A(mkint(11 + i)), charscalar('S')}));
    EXPECT_EQ(settrap(m), uint32_t(ERR_RANK));
    // Codes as a matrix.
    wsreserve(200);
    W* codes = getmatrix(ET_INT32, 1, 1);
    EXPECT_EQ(settrap(nestedof({A(codes), charscalar('S')})), uint32_t(ERR_RANK));
    // An action that is a one-element vector.
    wsreserve(200);
    EXPECT_EQ(settrap(nestedof({A(mkint(11)), A(mkcstr8("S"))})), uint32_t(ERR_RANK));
    // Expressions: a matrix is refused, and so is anything of higher rank,
    // which could never run as a line.
    wsreserve(200);
    W* e2 = getmatrix(ET_WCHAR8, 1, 1);
    EXPECT_EQ(settrap(nestedof({A(mkint(11)), charscalar('E'), A(e2)})), uint32_t(ERR_RANK));
    wsreserve(200);
    W* e3 = getarray(ET_WCHAR8, 3, 1);
    pshape(e3)[0] = pshape(e3)[1] = pshape(e3)[2] = 1;
    EXPECT_EQ(settrap(nestedof({A(mkint(11)), charscalar('E'), A(e3)})), uint32_t(ERR_RANK));
    // An item that is a matrix.
    wsreserve(200);
    W* im = getmatrix(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(im))[0] = A(mkint(11));
    static_cast<W*>(pdata(im))[1] = charscalar('S');
    EXPECT_EQ(settrap(nestedof({A(im)})), uint32_t(ERR_RANK));
}

TEST_F(Trap, CheckedItemsHoldIntegerCodesAndVectorExpressions) {
    ASSERT_EQ(run(U"⎕TRAP←(5 'C' 'x')((1000 0) 'E' 'yz')"), 0u);
    W first = item(trap(), 0), second = item(trap(), 1);
    W c = item(first, 0);
    EXPECT_EQ(ptype(P(c)), uint32_t(ET_INT16));
    EXPECT_EQ(prank(P(c)), 1u);   // a scalar code is ravelled
    EXPECT_EQ(*static_cast<int16_t*>(pdata(P(c))), 5);
    EXPECT_EQ(charof(item(first, 1)), U'C');
    W x = item(first, 2);
    EXPECT_EQ(prank(P(x)), 1u);   // so is a one-character expression
    EXPECT_EQ(charof(x), U'x');
    W c2 = item(second, 0);
    ASSERT_EQ(pocketcount(P(c2)), 2u);
    EXPECT_EQ(static_cast<int16_t*>(pdata(P(c2)))[0], 1000);
    EXPECT_EQ(static_cast<int16_t*>(pdata(P(c2)))[1], 0);
    EXPECT_EQ(pocketcount(P(item(second, 2))), 2u);
}

TEST_F(Trap, EmptyValueIsMadeOfTheSharedConstants) {
    W* e = trap_emptyval();
    EXPECT_EQ(pkind(e), uint32_t(PK_NESTED));
    EXPECT_EQ(prank(e), 1u);
    EXPECT_EQ(pocketcount(e), 0u);
    W proto = static_cast<W*>(pdata(e))[0];
    ASSERT_EQ(pocketcount(P(proto)), 3u);
    EXPECT_EQ(item(proto, 0), rootarea[RW_ZILDE]);
    EXPECT_EQ(charof(item(proto, 1)), U' ');
    EXPECT_EQ(prank(P(item(proto, 1))), 0u);
    EXPECT_EQ(item(proto, 2), rootarea[RW_EMPTYSTR]);
    W v = A(e);
    _relpref(&v);
    // The clear workspace's ⎕TRAP, and what a reset gives.
    ASSERT_EQ(run(U"⎕TRAP←11 'N'"), 0u);
    sysvarreset(SV_QTRAP);
    EXPECT_EQ(pocketcount(P(trap())), 0u);
    // The empty value assigned back is accepted as the empty list.
    ASSERT_EQ(run(U"⎕TRAP←⎕TRAP"), 0u);
    EXPECT_EQ(pocketcount(P(trap())), 0u);
    EXPECT_EQ(pocketcount(P(static_cast<W*>(pdata(P(trap())))[0])), 3u);
}

TEST_F(Trap, ReadingShowsATrapControlStructureAsItsCodesAndColon) {
    ASSERT_EQ(run(U"⎕TRAP←(1 2) 'E' 'x'"), 0u);
    W v = quadvarget(SV_QTRAP);
    EXPECT_EQ(v, trap());   // an ordinary value reads as stored
    _relpref(&v);
    // What the control structure stores: one item whose action is ':'.
    *static_cast<uint8_t*>(pdata(P(item(item(trap(), 0), 1)))) = ':';
    v = quadvarget(SV_QTRAP);
    ASSERT_NE(v, trap());
    ASSERT_EQ(pocketcount(P(v)), 1u);
    W pair = item(v, 0);
    ASSERT_EQ(pocketcount(P(pair)), 2u);
    EXPECT_EQ(item(pair, 0), item(item(trap(), 0), 0));
    EXPECT_EQ(charof(item(pair, 1)), U':');
    _relpref(&v);
}

// ---- packing ----------------------------------------------------------------------------------

W* dmxrec() {
    W* r = si_newframe(MK_DMX, 14, 7);
    return r;
}

TEST_F(Trap, PackingKeepsTheDiagnosticRecordWithTheValue) {
    ASSERT_EQ(run(U"⎕TRAP←11 'N'"), 0u);
    ProtectedLocal value, rec, saved;
    protpush(&value, si_ref(trap()));
    protpush(&rec, A(dmxrec()));
    W start = runningthread()[TR_DMX];   // the record the thread starts with
    runningthread()[TR_DMX] = si_ref(rec.pocket);
    _relpref(&start);
    trap_pack();
    W pair = trap();
    ASSERT_EQ(prank(P(pair)), 2u);
    EXPECT_EQ(pshape(P(pair))[0], 2u);
    EXPECT_EQ(pshape(P(pair))[1], 1u);
    EXPECT_EQ(item(pair, 0), value.pocket);
    EXPECT_EQ(item(pair, 1), rec.pocket);
    EXPECT_EQ(P(rec.pocket)[DMX_SHARECOUNT], 1);
    EXPECT_EQ(pcount(P(rec.pocket)), 3u);     // the thread, the pair and ours
    EXPECT_EQ(pcount(P(value.pocket)), 2u);   // moved into the pair, not copied

    // What a localisation does: the pair is set aside; meanwhile the thread
    // gets another record and ⎕TRAP another value.
    protpush(&saved, trap());
    *quadvarslot(SV_QTRAP) = 0;
    W e = A(trap_emptyval());
    *quadvarslot(SV_QTRAP) = e;
    W other = A(dmxrec());
    W old = runningthread()[TR_DMX];
    runningthread()[TR_DMX] = other;
    _relpref(&old);
    trap_restore(&saved.pocket);
    EXPECT_EQ(saved.pocket, 0);
    EXPECT_EQ(trap(), value.pocket);
    EXPECT_EQ(runningthread()[TR_DMX], rec.pocket);
    EXPECT_EQ(P(rec.pocket)[DMX_SHARECOUNT], 0);
    EXPECT_EQ(pcount(P(rec.pocket)), 2u);
    protdrop(&saved);
    protdrop(&rec);
    protdrop(&value);
}

TEST_F(Trap, LocalisationUsesThePackingSteps) {
    EXPECT_EQ(sihooks.trappack, trap_pack);
    EXPECT_EQ(sihooks.traprestore, trap_restore);
    ASSERT_NE(lochooks.trapempty, nullptr);
    W e = lochooks.trapempty();
    EXPECT_EQ(pocketcount(P(e)), 0u);
    _relpref(&e);
    // A plain saved value is put back as it is.
    W saved = A(trap_emptyval());
    W expect = saved;
    trap_restore(&saved);
    EXPECT_EQ(trap(), expect);
}

TEST_F(Trap, LoadedLocalisationsGetTheirTrapValuesPacked) {
    auto node = [](int i) { return P(P(rootarea[RW_SYSVARS])[3 + i]); };
    ProtectedLocal plain, io;
    protpush(&plain, A(trap_emptyval()));
    protpush(&io, A(mkint(0)));
    si_pushlocals(4);
    W* e = lentry(sitop(), 0);
    e[LE_NODE] = si_ref(A(node(SV_QTRAP)));
    e[LE_SAVED] = si_ref(plain.pocket);
    e = lentry(sitop(), 1);
    e[LE_NODE] = si_ref(A(node(SV_QTRAP)));   // nothing saved
    e = lentry(sitop(), 2);
    e[LE_NODE] = si_ref(A(node(SV_QIO)));
    e[LE_SAVED] = si_ref(io.pocket);
    trap_wrapshadow(sitop());
    W first = lentry(sitop(), 0)[LE_SAVED];
    ASSERT_EQ(prank(P(first)), 2u);
    EXPECT_EQ(item(first, 0), plain.pocket);
    EXPECT_EQ(item(first, 1), 0);
    EXPECT_EQ(lentry(sitop(), 1)[LE_SAVED], 0);
    EXPECT_EQ(lentry(sitop(), 2)[LE_SAVED], io.pocket);
    // Packed already: left alone.
    trap_wrapshadow(sitop());
    EXPECT_EQ(lentry(sitop(), 0)[LE_SAVED], first);
    // The restore takes the packed value with no record to hand back.
    W rec = runningthread()[TR_DMX];
    W saved = lentry(sitop(), 0)[LE_SAVED];
    lentry(sitop(), 0)[LE_SAVED] = 0;
    trap_restore(&saved);
    EXPECT_EQ(trap(), plain.pocket);
    EXPECT_EQ(runningthread()[TR_DMX], rec);
    protdrop(&io);
    protdrop(&plain);
}

TEST_F(Trap, ClearSlotReleasesWord6) {
    ProtectedLocal r;
    protpush(&r, A(si_newframe(0, 3, 2)));
    W text = A(mkcstr8("cont"));
    P(r.pocket)[6] = text;
    trap_clearslot(P(r.pocket));
    EXPECT_EQ(P(r.pocket)[6], 0);
    protdrop(&r);
}

// ---- the search -------------------------------------------------------------------------------

// The search is seen through an execute frame that keeps frames aside, at
// the bottom of the chain: the walk reaches it only when nothing took the
// error above it.
int putbacks;
ProtectedLocal* dmxfillhead;

class Search : public Trap {
protected:
    void SetUp() override {
        Trap::SetUp();
        putbacks = 0;
        errhook_set(EH_EXECUTING, [](uint32_t) { return 1; });
        errhook_set(EH_DMXFILL, [](uint32_t) {
            dmxfillhead = prothead;
            return 0;
        });
        sihooks.putback = [](W* f) {
            putbacks++;
            if (isref(f[FF_ASIDE])) _relpref(&f[FF_ASIDE]);
        };
    }
    // A bare function-call frame of that subkind at the head.
    static void frame(uint32_t sub) {
        W* f = getspace(FNFRAMEWORDS);
        std::memset(f + 1, 0, (FNFRAMEWORDS - 1) * sizeof(W));
        pcount(f) = 1;
        kindword(f) = frametag(FC_FUNCTION, sub);
        si_link(f);
        if (sub == FN_EXECUTE) f[FF_ASIDE] = A(mkint(1));
    }
    static void popframe() {
        W f = A(si_unlink());
        _relpref(&f);
    }
    static int depth() {
        int n = 0;
        for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
        return n;
    }
    // A localisation frame at the head whose one entry saved the current
    // ⎕TRAP, packed as a localisation packs it; ⎕TRAP is left empty.
    static void localised() {
        ProtectedLocal held;
        protpush(&held, trap());
        *quadvarslot(SV_QTRAP) = A(trap_emptyval());
        W* pair = getmatrix(ET_NESTED, 2, 1);
        static_cast<W*>(pdata(pair))[0] = held.pocket;
        held.pocket = A(pair);
        W* e = lentry(si_pushlocals(1), 0);
        e[LE_NODE] = si_ref(P(rootarea[RW_SYSVARS])[3 + SV_QTRAP]);
        e[LE_SAVED] = held.pocket;
        e[LE_STATE] = NC_SYS;
        held.pocket = 0;
        protdrop(&held);
    }
    // Assign ⎕TRAP a list of items, each {codes, action} with the expression
    // 'x' for C and E.
    struct Item {
        std::initializer_list<int> codes;
        char action;
    };
    static void settraps(std::initializer_list<Item> items) {
        wsreserve(4000);   // nothing moves while the value is built
        W* list = getarray(ET_NESTED, 1, items.size());
        UW i = 0;
        for (const Item& it : items) {
            W* codes = getarray(ET_INT32, 1, it.codes.size());
            UW k = 0;
            for (int c : it.codes) static_cast<int32_t*>(pdata(codes))[k++] = c;
            bool expr = it.action == 'C' || it.action == 'E';
            W* one = expr ? nestedof({A(codes), charscalar(it.action), A(mkcstr8("x"))})
                          : nestedof({A(codes), charscalar(it.action)});
            static_cast<W*>(pdata(list))[i++] = A(one);
        }
        ASSERT_EQ(settrap(list), 0u);
    }
    // Signal en; true when the walk went past every frame.
    static bool signalled(uint32_t en) {
        putbacks = 0;
        aplstarted = true;
        dmxfillhead = reinterpret_cast<ProtectedLocal*>(1);
        if (fast_setjmp(toplevel_jmp) == 0) aplerror(en, 0, 0, "test", 1);
        aplstarted = false;
        EXPECT_EQ(dmxfillhead, nullptr);   // nothing of the search left on the chain
        EXPECT_EQ(rootarea[RW_EN], W(en));
        // Put the execute frame's set-aside frames back for the next signal.
        W* f = sitop();
        while (f && !(pclass(f) == FC_FUNCTION && fsubkind(f) == FN_EXECUTE)) f = P(f[F_LINK]);
        if (f && !isref(f[FF_ASIDE])) f[FF_ASIDE] = A(mkint(1));
        return putbacks != 0;
    }
};

TEST_F(Search, MatchingCodesDecide) {
    struct Case {
        std::initializer_list<Item> traps;
        uint32_t en;
        bool walked;
    };
    const Case cases[] = {
        {{{{11}, 'S'}}, ERR_DOMAIN, false},
        {{{{11}, 'N'}}, ERR_DOMAIN, true},
        {{{{5}, 'S'}}, ERR_DOMAIN, true},
        {{{{4, 5, 11}, 'S'}}, ERR_DOMAIN, false},
        {{{{0}, 'S'}}, ERR_DOMAIN, false},
        {{{{0}, 'S'}}, ERR_INTERRUPT, true},   // 0 is 1 to 999
        {{{{1000}, 'S'}}, ERR_INTERRUPT, false},
        {{{{1000}, 'S'}}, ERR_DOMAIN, true},
        {{{{11}, 'N'}, {{11}, 'S'}}, ERR_DOMAIN, true},   // N ends this value's search
        {{{{5}, 'N'}, {{11}, 'S'}}, ERR_DOMAIN, false},
        // "E" and "C" run their expression at the top level: trap.apl.
        {{}, ERR_DOMAIN, true},
    };
    frame(FN_EXECUTE);
    for (const Case& c : cases) {
        if (c.traps.size()) settraps(c.traps);
        else sysvarreset(SV_QTRAP);
        EXPECT_EQ(signalled(c.en), c.walked) << int(&c - cases);
    }
}

TEST_F(Search, ShadowedValuesAreSearchedOutward) {
    frame(FN_EXECUTE);
    settraps({{{11}, 'S'}});
    localised();   // the caller's value, shadowed by this level's
    settraps({{{11}, 'N'}});
    EXPECT_FALSE(signalled(ERR_DOMAIN));
    // Another error passes both.
    EXPECT_TRUE(signalled(ERR_LENGTH));
}

TEST_F(Search, ATrapBeyondASuspendedFunctionIsRefused) {
    frame(FN_EXECUTE);
    settraps({{{11}, 'N'}});
    localised();
    settraps({{{11}, 'N'}});
    frame(FN_SUSPENDED);
    // This level's ⎕TRAP was set below the suspended function: refused, and
    // the walk stops there.
    EXPECT_FALSE(signalled(ERR_DOMAIN));
    // Without the flag both N are taken and the walk goes on.
    trapflags = 0;
    EXPECT_TRUE(signalled(ERR_DOMAIN));
    // A function that the last cut stopped at does not count.
    trapflags = TRF_SUSPENDED;
    kindword(sitop()) |= FFK_STOPPED;
    EXPECT_TRUE(signalled(ERR_DOMAIN));
}

TEST_F(Search, ASuspendedFunctionBetweenTheLocalisationsRefusesTheOuterTrap) {
    frame(FN_EXECUTE);
    settraps({{{11}, 'N'}});
    localised();
    frame(FN_SUSPENDED);
    settraps({{{11}, 'N'}});
    localised();
    settraps({{{5}, 'S'}});
    // The newest value does not match.  The value the newest localisation
    // shadows is the one of the older localisation's level, and the
    // suspended function lies above that level: refused.
    EXPECT_FALSE(signalled(ERR_DOMAIN));
    trapflags = 0;
    EXPECT_TRUE(signalled(ERR_DOMAIN));
}

// An operand's level above a definition whose frames are set aside: the
// search puts them back to read the ⎕TRAP values they hold, and sets them
// aside again both when it ends without a trap and when it stops at one
// among them that does not catch, so the operand, suspended, sees its
// caller's ⎕TRAP.
TEST_F(Search, FramesPutBackGoAsideAgainWhenNothingCatches) {
    sihooks.putback = [](W* f) {
        putbacks++;
        scopedrop(f);
    };
    sihooks.setaside = scopeaside;
    struct Case {
        char action;   // of the definition's own ⎕TRAP
        uint32_t en;
    };
    // The action of the first item of ⎕TRAP, which a lift may leave packed
    // with a diagnostic record as a localisation packs it.
    auto action = [] {
        W v = trap();
        if (prank(P(v)) == 2) v = item(v, 0);
        return charof(item(item(v, 0), 1));
    };
    for (Case c : {Case{'N', ERR_DOMAIN}, Case{'S', ERR_DOMAIN}, Case{'S', ERR_LENGTH}}) {
        SCOPED_TRACE(std::string(1, c.action) + " " + std::to_string(c.en));
        settraps({{{11}, 'N'}});   // the caller's
        frame(FN_RUNNING);
        localised();
        settraps({{{11}, c.action}});
        frame(FN_RUNNING);
        frame(FN_ISOLATE);
        scopelift(sitop(), 1);
        int lifted = depth();
        ASSERT_EQ(action(), U'N');

        signalled(c.en);
        EXPECT_EQ(putbacks, 1);
        EXPECT_EQ(depth(), lifted);
        EXPECT_TRUE(isframe(sitop()[FF_ASIDE]));
        EXPECT_EQ(action(), U'N');
        EXPECT_EQ(wscheckguarded(), 0);

        scopedrop(sitop());
        EXPECT_EQ(action(), char32_t(c.action));
        popframe();
        popframe();
        si_poplocals();
        popframe();
    }
}

// A value no search could read: fatal when searched.
void badvalue() {
    W* bad = getmatrix(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(bad))[0] = A(mkint(1));
    W* slot = quadvarslot(SV_QTRAP);
    _relpref(slot);
    *slot = A(bad);
}

TEST_F(Search, TheSearchCanBeSwitchedOff) {
    frame(FN_EXECUTE);
    badvalue();
    trapflags = TRF_NOSEARCH | TRF_SUSPENDED;
    EXPECT_FALSE(signalled(ERR_DOMAIN));
}

void badtrap() {
    MAXWS = uint64_t(64) << 20;
    setenv("MAXAPLCORES", "0", 1);
    wsobtain();
    sysvarinit();
    wsfresh();
    errhook_set(EH_EXECUTING, [](uint32_t) { return 1; });
    badvalue();
    aplstarted = true;
    if (fast_setjmp(toplevel_jmp) == 0) APLERR(ERR_DOMAIN);
    std::exit(0);
}

TEST(TrapFatal, ATrapValueThatIsNotAVectorIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(badtrap(), testing::ExitedWithCode(3), "");
}

}  // namespace
