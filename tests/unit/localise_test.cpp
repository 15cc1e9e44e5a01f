// Localisation of a defined function's header names: binding arguments,
// strands, operands, labels and system variables from the function's
// template; the ⎕DMX restore at the end of a localisation; the conversion of
// localisation frames of older layouts.
#include <cstring>

#include "sifixture.h"

namespace {

class Localise : public SiFixture {
protected:
    // One template entry: a name (or, for a system variable, null and its
    // number), its binding kind and, for a label, its line.
    struct Ent {
        const char16_t* name;
        W kind;
        int value;
    };

    // A function in register slot 8 whose template lists the entries; the
    // function register holds it (or the derived function made by derived()).
    static void function(std::initializer_list<Ent> ents) {
        W* fn = fnpocket(4);
        slotrelease(&reg(8).pocket);
        reg(8).pocket = A(fn);
        P(reg(8).pocket)[FP_TEMPLATE] = A(si_newlocals(W(ents.size())));
        W i = 0;
        for (const Ent& e : ents) {
            W node = A(e.name ? enter(e.name) : sysname(e.value));
            W* te = lentry(P(P(reg(8).pocket)[FP_TEMPLATE]), i);
            te[LE_NODE] = si_ref(node);
            te[LE_STATE] = e.kind;
            if (e.kind == BK_LABEL) {
                W v = A(mkint(e.value));
                lentry(P(P(reg(8).pocket)[FP_TEMPLATE]), i)[LE_SAVED] = v;
            }
            i++;
        }
        W old = rootarea[RW_FNREG];
        rootarea[RW_FNREG] = si_ref(reg(8).pocket);
        if (isref(old)) _relpref(&old);
    }
    // The function register becomes a derived function of the operator in
    // slot 8 with these operands.
    static void derived(W left, int rightslot) {
        W* d = getspace(6);
        pcount(d) = 1;
        kindword(d) = PK_DERIVED;
        d[3] = left;
        d[4] = si_ref(reg(8).pocket);
        d[5] = rightslot ? si_ref(reg(rightslot).pocket) : 0;
        W old = rootarea[RW_FNREG];
        rootarea[RW_FNREG] = A(d);
        if (isref(old)) _relpref(&old);
    }
    static W* intvec(int n, int base) {
        W* v = getarray(ET_INT32, 1, UW(n));
        for (int i = 0; i < n; i++) static_cast<int32_t*>(pdata(v))[i] = base + i;
        kindword(v) |= KW_KEEPTYPE;
        return v;
    }
    static W sysvalue(int i) { return *symvalslot(sysname(i)); }

    // A diagnostic record marked by its word 17.
    static W* dmxrecord(W mark) {
        W* r = getspace(19);
        pcount(r) = 1;
        kindword(r) = frametag(FC_MARKER, MK_DMX);
        std::memset(r + 3, 0, 16 * sizeof(W));
        r[4] = 7;
        r[17] = mark;
        return r;
    }
    static W* threaddmx() { W v = runningthread()[TR_DMX]; return isref(v) ? P(v) : nullptr; }
    // The running thread's record becomes r (null: none, as after 511⌶¯1);
    // the one it had goes.
    static void setdmx(W* r) {
        W old = runningthread()[TR_DMX];
        runningthread()[TR_DMX] = r ? A(r) : 0;
        if (isref(old)) _relpref(&old);
    }
    // ⎕DMX is read through the running thread's record.
    static W* dmxslot(int i, int) {
        if (i == QV_DMX) return &runningthread()[TR_DMX];
        W* s = nssysvarslot(i, 0);
        return s ? s : &sysname(i)[SYM_VALUE];
    }
    // A symbol vector holding system variable i alone.
    static void sysvec(int i) {
        symvec({u"X"});
        W old = P(reg(7).pocket)[3];
        P(reg(7).pocket)[3] = si_ref(A(sysname(i)));
        _relpref(&old);
    }
};

TEST_F(Localise, HeaderNamesAreBoundAndRestored) {
    setvar(u"L", 100);
    setvar(u"T", 200);
    function({{u"R", BK_RESULT, 0}, {u"L", BK_LEFT, 0}, {u"W", BK_RIGHT, 0}, {u"T", BK_LOCAL, 0},
              {u"LAB", BK_LABEL, 5}});
    reg(REG_LEFT).pocket = A(mkint(1));
    reg(REG_RIGHT).pocket = A(mkint(2));
    int d = depth();
    si_bindheader();
    EXPECT_EQ(depth(), d + 1);
    EXPECT_EQ(sitop()[LF_NS], stateentry(SE_CURNS));
    EXPECT_EQ(valueof(u"L"), 1);
    EXPECT_EQ(classof(u"L"), uint32_t(NC_VAR));
    EXPECT_EQ(valueof(u"W"), 2);
    EXPECT_EQ(look(u"R")[SYM_VALUE], 0);
    EXPECT_EQ(classof(u"R"), uint32_t(NC_UNDEF));
    EXPECT_EQ(look(u"T")[SYM_VALUE], 0);
    EXPECT_EQ(classof(u"T"), uint32_t(NC_UNDEF));
    EXPECT_EQ(valueof(u"LAB"), 5);
    EXPECT_EQ(classof(u"LAB"), uint32_t(NC_LABEL));
    EXPECT_EQ(reg(REG_LEFT).pocket, 0);   // the arguments moved into their names
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    EXPECT_EQ(si_nlocal, 5);
    EXPECT_TRUE(sound());

    si_poplocals();
    EXPECT_EQ(valueof(u"L"), 100);
    EXPECT_EQ(valueof(u"T"), 200);
    EXPECT_EQ(look(u"W")[SYM_VALUE], 0);
    EXPECT_EQ(look(u"LAB")[SYM_VALUE], 0);
    EXPECT_TRUE(sound());
}

TEST_F(Localise, LeftArgumentClassFollowsItsValue) {
    struct Case {
        W nsflags;   // -1: no left argument; -2: an array
        uint32_t cls;
    };
    const Case cases[] = {{-1, NC_UNDEF}, {-2, NC_VAR}, {0, NC_NS}, {NSF_OBJCLASS, NC_OBJNS}};
    function({{u"L", BK_LEFT, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nsflags);
        if (c.nsflags == -2) reg(REG_LEFT).pocket = A(mkint(3));
        if (c.nsflags >= 0) {
            reg(REG_LEFT).pocket = A(nsnew(nullptr));
            P(reg(REG_LEFT).pocket)[NS_FLAGS] = c.nsflags;
        }
        si_bindheader();
        EXPECT_EQ(classof(u"L"), c.cls);
        si_poplocals();
        EXPECT_EQ(classof(u"L"), uint32_t(NC_UNDEF));
    }
    EXPECT_TRUE(sound());
}

TEST_F(Localise, StrandHeaderBindsTheItemsOfItsArgument) {
    function({{u"A", BK_RIGHT, 0}, {u"B", BK_RIGHT, 0}, {u"C", BK_RIGHT, 0}});
    reg(REG_RIGHT).pocket = A(intvec(3, 7));
    si_bindheader();
    EXPECT_EQ(valueof(u"A"), 7);
    EXPECT_EQ(valueof(u"B"), 8);
    EXPECT_EQ(valueof(u"C"), 9);
    EXPECT_EQ(classof(u"C"), uint32_t(NC_VAR));
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    EXPECT_TRUE(sound());
}

TEST_F(Localise, StrandHeaderRefusesAnArgumentThatDoesNotFit) {
    setvar(u"A", 1);
    function({{u"A", BK_RIGHT, 0}, {u"B", BK_RIGHT, 0}, {u"C", BK_RIGHT, 0}});
    struct Case {
        int length;   // -1 a scalar
        uint32_t err;
    };
    for (Case c : {Case{-1, ERR_RANK}, Case{2, ERR_LENGTH}, Case{4, ERR_LENGTH}}) {
        SCOPED_TRACE(c.length);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(c.length < 0 ? mkint(5) : intvec(c.length, 0));
        int d = depth();
        EXPECT_EQ(apl_catch([] { si_bindheader(); }), c.err);
        EXPECT_EQ(lasterr.msgno, MSG_STRANDARG);
        EXPECT_EQ(depth(), d);   // nothing was shadowed
        EXPECT_EQ(valueof(u"A"), 1);
    }
}

TEST_F(Localise, OperandsAreBoundAndAPrimitiveIsWrapped) {
    function({{u"LOP", BK_LOPERAND, 0}, {u"ROP", BK_ROPERAND, 0}});
    reg(9).pocket = A(fnpocket(2));
    derived(43, 9);
    si_bindheader();
    W lop = look(u"LOP")[SYM_VALUE];
    ASSERT_TRUE(isref(lop));
    EXPECT_EQ(kindword(P(lop)) & 0xFF, PK_DERIVED | 0x80u);
    EXPECT_EQ(P(lop)[3], 43);
    EXPECT_EQ(classof(u"LOP"), uint32_t(NC_FN));
    EXPECT_EQ(look(u"ROP")[SYM_VALUE], reg(9).pocket);
    EXPECT_EQ(classof(u"ROP"), uint32_t(NC_FN));
    EXPECT_TRUE(sound());
    si_poplocals();
    EXPECT_EQ(look(u"LOP")[SYM_VALUE], 0);
    EXPECT_TRUE(sound());
}

TEST_F(Localise, MissingOperandIsASyntaxErrorAndTheCutbackUndoesTheRest) {
    setvar(u"LOP", 1);
    setvar(u"ROP", 2);
    function({{u"LOP", BK_LOPERAND, 0}, {u"ROP", BK_ROPERAND, 0}});
    derived(43, 0);   // no right operand
    aplstarted = true;   // the handler releases what the binding held
    if (fast_setjmp(toplevel_jmp) == 0) si_bindheader();
    EXPECT_EQ(lasterr.en, uint32_t(ERR_SYNTAX));
    EXPECT_EQ(prothead, nullptr);
    EXPECT_EQ(valueof(u"ROP"), 2);   // not reached
    EXPECT_EQ(classof(u"LOP"), uint32_t(NC_FN));
    si_cutback(1);
    EXPECT_EQ(valueof(u"LOP"), 1);
    EXPECT_EQ(classof(u"LOP"), uint32_t(NC_VAR));
    EXPECT_TRUE(sound());
}

TEST_F(Localise, LocalisedSystemVariablesKeepTheirValueButTrapStartsEmpty) {
    static int packs;
    packs = 0;
    sihooks.trappack = [] { packs++; };
    lochooks.trapempty = [] { return A(mkint(99)); };
    W trap = A(mkint(11));
    *symvalslot(sysname(QV_TRAP)) = trap;
    function({{nullptr, BK_SYSVAR, 2}, {nullptr, BK_SYSVAR, QV_TRAP}});
    si_bindheader();
    EXPECT_EQ(curio(), 1);
    EXPECT_EQ(ival(sysvalue(QV_TRAP)), 99);
    EXPECT_EQ(packs, 1);
    EXPECT_EQ(ival(lentry(sitop(), 0)[LE_SAVED]), 1);
    si_poplocals();
    EXPECT_EQ(curio(), 1);
    EXPECT_EQ(ival(sysvalue(QV_TRAP)), 11);
    EXPECT_EQ(symclass(sysname(QV_TRAP)), uint32_t(NC_SYS));
    EXPECT_TRUE(sound());
}

TEST_F(Localise, AVariableBoundToASymbolNodeKeepsItsValue) {
    setvar(u"A", 6);
    symvec({u"A", u"B"});
    si_pushlocals(1);
    W node = si_ref(P(reg(7).pocket)[4]);
    si_localise(112, node, NC_VAR, vec());
    EXPECT_EQ(valueof(u"A"), 6);
    EXPECT_TRUE(sound());
    si_poplocals();
    EXPECT_EQ(valueof(u"A"), 6);
}

// ---- ⎕DMX -----------------------------------------------------------------------------------------

TEST_F(Localise, DmxDefaultsAreTheSharedConstants) {
    UW before = pcount(P(rootarea[RW_EMPTYSTR]));
    EXPECT_EQ(dmx_defaultempty(), rootarea[RW_EMPTYSTR]);
    EXPECT_EQ(dmx_defaultempty(), rootarea[RW_EMPTYSTR]);
    EXPECT_EQ(pcount(P(rootarea[RW_EMPTYSTR])), before + 2);
    pcount(P(rootarea[RW_EMPTYSTR])) -= 2;
    EXPECT_EQ(dmxfields[2].deflt, dmx_defaultzero);
    EXPECT_EQ(dmxfields[4].deflt, dmx_defaultzilde);
    EXPECT_EQ(dmxfieldorder[2], 10);
    W z = dmxfields[7].deflt();
    EXPECT_EQ(z, rootarea[RW_ZILDE]);
    _relpref(&z);
}

TEST_F(Localise, DmxLocalisedWithoutAnErrorKeepsTheRecord) {
    sysvarslot_hook = dmxslot;
    setdmx(dmxrecord(1));
    sysvec(QV_DMX);
    si_pushlocals(1);
    si_localise(112, si_ref(runningthread()[TR_DMX]), NC_SYS, vec());
    EXPECT_EQ(threaddmx()[DMX_SHARECOUNT], 1);
    EXPECT_EQ(pcount(threaddmx()), 2u);
    EXPECT_TRUE(sound());
    si_poplocals();
    EXPECT_EQ(threaddmx()[17], 1);
    EXPECT_EQ(threaddmx()[DMX_SHARECOUNT], 0);
    EXPECT_EQ(pcount(threaddmx()), 1u);
    EXPECT_TRUE(sound());
}

TEST_F(Localise, DmxLocalisedWithoutARecordKeepsTheOneAnErrorMade) {
    sysvarslot_hook = dmxslot;
    setdmx(nullptr);
    sysvec(QV_DMX);
    si_pushlocals(1);
    si_localise(112, 0, NC_SYS, vec());
    runningthread()[TR_DMX] = A(dmxrecord(2));   // the error's record
    si_poplocals();
    ASSERT_NE(threaddmx(), nullptr);
    EXPECT_EQ(threaddmx()[17], 2);
    EXPECT_EQ(threaddmx()[DMX_SHARECOUNT], 0);
    EXPECT_TRUE(sound());
}

TEST_F(Localise, DmxLocalisedAcrossAnErrorGetsTheOldRecordBack) {
    sysvarslot_hook = dmxslot;
    setdmx(dmxrecord(1));
    sysvec(QV_DMX);
    si_pushlocals(1);
    si_localise(112, si_ref(runningthread()[TR_DMX]), NC_SYS, vec());
    // the error fills a fresh record, the shared one being left alone
    reg(8).pocket = A(dmxrecord(2));
    W old = runningthread()[TR_DMX];
    runningthread()[TR_DMX] = si_ref(reg(8).pocket);
    _relpref(&old);
    EXPECT_EQ(pcount(P(reg(8).pocket)), 2u);
    si_poplocals();
    EXPECT_EQ(threaddmx()[17], 1);
    EXPECT_EQ(threaddmx()[DMX_SHARECOUNT], 0);
    EXPECT_EQ(pcount(threaddmx()), 1u);
    EXPECT_EQ(pcount(P(reg(8).pocket)), 1u);   // the inner record was let go
    EXPECT_TRUE(sound());
}

TEST_F(Localise, LoadFixupEmptiesDiagnosticNamespacesOnly) {
    reg(8).pocket = A(nsnew(nullptr));
    reg(9).pocket = A(nsnew(nullptr));
    P(reg(8).pocket)[NS_FLAGS] |= NSF_DMX;
    for (int k : {8, 9}) {
        nspush();
        nssetcur(P(reg(k).pocket));
        setvar(u"Member", 1);
        nspop();
    }
    W* ns = ns_loadfixup(P(reg(8).pocket));
    EXPECT_EQ(A(ns), reg(8).pocket);
    W* tree = P(ns[NS_TREE]);
    EXPECT_EQ(kindword(tree), 0x88000001u);
    EXPECT_EQ(tree[SYM_LEFT], 0);
    EXPECT_EQ(tree[SYM_OWNER], ns[NS_SELF]);
    EXPECT_EQ(tree[SYM_NAME], 0xFFFF);
    EXPECT_EQ(pcount(tree), 1u);
    W* other = P(reg(9).pocket);
    W othertree = other[NS_TREE];
    EXPECT_EQ(ns_loadfixup(other), P(reg(9).pocket));
    EXPECT_EQ(P(reg(9).pocket)[NS_TREE], othertree);
    W* plain = P(rootarea[RW_ZILDE]);
    EXPECT_EQ(ns_loadfixup(plain), plain);
    nspush();
    nssetcur(P(reg(8).pocket));
    EXPECT_EQ(look(u"Member"), nullptr);
    nspop();
    EXPECT_TRUE(sound());
}

// ---- older layouts -----------------------------------------------------------------------------------

TEST_F(Localise, OldFramesAreConvertedTwiceAndEveryReferenceFollows) {
    setvar(u"A", 1);
    // A layout-0 frame on the chain: entries from word 5.
    W* f = getspace(8);
    pcount(f) = 1;
    kindword(f) = frametag(FC_LOCALS, 0);
    std::memset(f + 3, 0, 5 * sizeof(W));
    f[4] = 1;
    f[F_LINK] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = A(f);
    W node = si_ref(A(look(u"A")));
    sitop()[5] = node;
    sitop()[6] = rootarea[RW_ONE];
    pcount(P(rootarea[RW_ONE]))++;
    sitop()[7] = NC_VAR;
    // and held by a nested array as well
    W* v = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_SIHEAD]);
    reg(8).pocket = A(v);
    EXPECT_TRUE(sound());

    si_upgradeframes1();
    W* h = sitop();
    EXPECT_EQ(kindword(h) >> 28, 1u);
    EXPECT_EQ(pwords(h), 9);
    EXPECT_EQ(h[LF_NS], 0);
    EXPECT_EQ(h[6], A(look(u"A")));
    EXPECT_EQ(static_cast<W*>(pdata(P(reg(8).pocket)))[0], A(h));
    EXPECT_TRUE(sound());

    si_upgradeframes2();
    h = sitop();
    EXPECT_EQ(kindword(h) >> 28, 2u);
    EXPECT_EQ(pwords(h), 10);
    EXPECT_EQ(h[LF_INST], 0);
    EXPECT_EQ(lentry(h, 0)[LE_NODE], A(look(u"A")));
    EXPECT_EQ(lentry(h, 0)[LE_SAVED], rootarea[RW_ONE]);
    EXPECT_EQ(static_cast<W*>(pdata(P(reg(8).pocket)))[0], A(h));
    EXPECT_EQ(pcount(h), 2u);
    EXPECT_TRUE(sound());

    slotrelease(&reg(8).pocket);
    si_poplocals();
    EXPECT_EQ(valueof(u"A"), 1);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(sound());
}

}  // namespace
