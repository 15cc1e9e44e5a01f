// Classes and instances at run time: class information, instance parts and
// their symbol tables, the class view, base classes, fields and the
// constructor list, on classes laid out by hand over namespaces made by ⎕NS.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "runline.h"
#include "sifixture.h"
#include "state/records.h"
#include "state/spacefns.h"
#include "sysfns/quadvar.h"

namespace {

class OoCore : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        defn_init();
        spacefns_init();
        oo_init();
        execdisplay = noshowresult;
    }
    void TearDown() override {
        runline_reset();
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        WsFixture::TearDown();
    }

    // Errors of the routines under test return to apl_catch: lines run as after start-up.
    static uint32_t run(const char32_t* line) {
        aplstarted = true;
        uint32_t e = runsession(line);
        aplstarted = false;
        return e;
    }

    // The namespace a name of the root holds.
    static W* space(const std::u16string& name) {
        W* n = find_symbol_in(P(rootns()[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
        return n ? oons(symget(n)) : nullptr;
    }
    static W* node(W* ns, const std::u16string& name) {
        return find_symbol_in(P(ns[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
    }

    // A class of that name in the root (from ⎕NS), with its own part.
    static W* mkclass(const std::u16string& name, W flags = OOF_CLASS) {
        std::u32string line = U"'" + std::u32string(name.begin(), name.end()) + U"'⎕NS''";
        EXPECT_EQ(run(line.c_str()), 0u);
        W* ns = space(name);
        ns[NS_FLAGS] |= flags;
        ooinfoensure(ns);
        ProtectedLocal part;
        protpush(&part, A(ooownpartnew(space(name))));
        W slot = A(space(name));
        oopartadd(&slot, P(part.pocket));
        protdrop(&part);
        return space(name);
    }

    // Give the member name of class ns a field record {value v, attribute word}.
    static void mkfield(const std::u16string& cls, const std::u16string& name, int32_t v, W attrs,
                        uint32_t symbits = SYMK_PUBLIC) {
        nspush();
        nssetcur(space(cls));
        W* n = find_symbol(name.data(), name.size(), ET_WCHAR16, sym_insert, nullptr);
        ProtectedLocal keep[2];
        protpushn(keep, 2);
        keep[0].pocket = si_ref(A(n));
        W* f = getspace(FIELDWORDS);
        pcount(f) = 1;
        kindword(f) = PK_RESOURCE | SUB_FIELD << 4;
        for (int i = 3; i < FIELDWORDS; i++) f[i] = 0;
        keep[1].pocket = A(f);
        W val = A(mkint(v));
        f = P(keep[1].pocket);
        f[FLD_VALUE] = val;
        f[FLD_ATTR] = attrs;
        f[FLD_SYMBOL] = si_ref(keep[0].pocket);
        n = P(keep[0].pocket);
        kindword(n) |= symbits;
        symset(n, keep[1].pocket, NC_PROP);
        keep[1].pocket = 0;
        protdrop(&keep[0]);
        prothead = keep[1].next;
        nspop();
    }

    // Fix a function in class cls from its lines and give it the attribute word.
    static void mkfn(const std::u16string& cls, const char32_t* def, const std::u16string& name, W attrs) {
        std::u32string line = std::u32string(cls.begin(), cls.end()) + U".⎕FX " + def;
        ASSERT_EQ(run(line.c_str()), 0u);
        W* t = si_newtag();
        t[AR_WORD] = attrs;
        W* fn = P(symget(node(space(cls), name)));
        fn[FP_ATTR] = A(t);
    }

    static W ival(W v) { return SiFixture::ival(v); }
};

TEST_F(OoCore, EveryClassInformationVectorHasElevenEmptyItems) {
    W* k = mkclass(u"K");
    W* info = ooinfo(k);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(pocketcount(info), UW(CI_ITEMS));
    for (int i = 0; i < CI_ITEMS; i++) {
        if (i != CI_PARTS) EXPECT_EQ(ooinfoitem(k, i), 0) << i;
    }
    EXPECT_EQ(ooownsymtab(k), P(k[NS_TREE]));
}

TEST_F(OoCore, ShorterVectorsFromOlderWorkspacesAreWidenedKeepingTheirItems) {
    ASSERT_EQ(run(U"'K'⎕NS''"), 0u);
    W* v = getarray(ET_NESTED, 1, 8);
    for (int i = 0; i < 8; i++) static_cast<W*>(pdata(v))[i] = 0;
    static_cast<W*>(pdata(v))[CI_SOURCE] = A(mkint(42));
    space(u"K")[NS_CLASS] = A(v);
    ooinfoupgrade(space(u"K"));
    W* k = space(u"K");
    EXPECT_EQ(pocketcount(ooinfo(k)), UW(CI_ITEMS));
    EXPECT_EQ(ival(ooinfoitem(k, CI_SOURCE)), 42);
    for (int i = 8; i < CI_ITEMS; i++) EXPECT_EQ(ooinfoitem(k, i), 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoCore, ABaseNamedByTextIsResolvedOnFirstAskAndKeptAsTheClass) {
    mkclass(u"Base");
    mkclass(u"Derived");
    W name = A(mkwstr(u"Base"));
    ooinfoset(space(u"Derived"), CI_BASE, name);
    _relpref(&name);
    // asking without resolution leaves the name as it is
    EXPECT_EQ(apl_catch([] { ooclassof(space(u"Derived"), OOB_QUIET); }), uint32_t(ERR_INTERNAL));
    W asname = ooclassof(space(u"Derived"), OOB_NAME);
    EXPECT_EQ(ptype(P(asname)) == ET_WCHAR16 || ptype(P(asname)) == ET_WCHAR8, true);
    EXPECT_EQ(ooclassof(space(u"Derived"), OOB_NONE), 0);
    EXPECT_EQ(ooclassof(space(u"Derived"), OOB_ERROR | OOB_RESOLVE), A(space(u"Base")));
    EXPECT_EQ(ooinfoitem(space(u"Derived"), CI_BASE), A(space(u"Base")));
    EXPECT_EQ(ooclassof(space(u"Derived"), OOB_QUIET), A(space(u"Base")));
    EXPECT_EQ(curns(), rootns());
}

TEST_F(OoCore, AnUnresolvableBaseIsDomainErrorNamingTheClass) {
    mkclass(u"Orphan");
    W name = A(mkwstr(u"Nowhere"));
    ooinfoset(space(u"Orphan"), CI_BASE, name);
    _relpref(&name);
    EXPECT_EQ(apl_catch([] { ooclassof(space(u"Orphan"), OOB_ERROR | OOB_RESOLVE); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 254);   // Base class for Class "%ls" has not been resolved
    EXPECT_EQ(curns(), rootns());
    // a namespace that is not a class does not resolve a base either
    ASSERT_EQ(run(U"'Plain'⎕NS''"), 0u);
    W name2 = A(mkwstr(u"Plain"));
    ooinfoset(space(u"Orphan"), CI_BASE, name2);
    _relpref(&name2);
    EXPECT_EQ(ooclassof(space(u"Orphan"), OOB_NONE | OOB_RESOLVE), 0);
}

TEST_F(OoCore, AClassWithoutABaseHasNone) {
    mkclass(u"K");
    for (int flags : {int(OOB_QUIET), OOB_ERROR | OOB_RESOLVE, int(OOB_NAME)})
        EXPECT_EQ(ooclassof(space(u"K"), flags), 0) << flags;
    ASSERT_EQ(run(U"'N'⎕NS''"), 0u);
    EXPECT_EQ(ooclassof(space(u"N"), OOB_ERROR | OOB_RESOLVE), 0);
}

// Derived (base Base, interface Ifc): an instance's parts are Ifc, Derived,
// Base in that order; walks for base classes skip the interface.
class OoInstance : public OoCore {
protected:
    void SetUp() override {
        OoCore::SetUp();
        mkclass(u"Base");
        mkclass(u"Ifc", OOF_INTERFACE);
        mkclass(u"Derived");
        ooinfoset(space(u"Derived"), CI_BASE, A(space(u"Base")));
        W* node = getarray(ET_NESTED, 1, 2);
        static_cast<W*>(pdata(node))[0] = 0;
        static_cast<W*>(pdata(node))[1] = si_ref(A(space(u"Ifc")));
        W n = A(node);
        ooinfoset(space(u"Derived"), CI_IFACES, n);
        _relpref(&n);
        mkfield(u"Base", u"BX", 1, FA_PUBLIC | FA_INSTANCE);
        mkfield(u"Base", u"Hidden", 2, FA_INSTANCE, 0);
        mkfield(u"Base", u"Count", 7, FA_PUBLIC | FA_SHARED, SYMK_PUBLIC | SYMK_SHARED);
        mkfield(u"Derived", u"DX", 3, FA_PUBLIC | FA_INSTANCE | FA_READONLY);
        mkfield(u"Ifc", u"IX", 4, FA_INSTANCE, 0);
    }
    // The instance, held by name I in the root.
    static W* inst() { return space(u"I"); }
    void makeinst() {
        ProtectedLocal slot;
        protpush(&slot, si_ref(A(space(u"Derived"))));
        ooinstnew(&slot.pocket);
        W* n = find_symbol(u"I", 1, ET_WCHAR16, sym_insert, nullptr);
        symset(n, si_ref(P(slot.pocket)[NS_SELF]), NC_NS);
        protdrop(&slot);
    }
    static std::vector<W*> partclasses() {
        std::vector<W*> r;
        for (W p = ooinfoitem(inst(), CI_PARTS); isref(p); p = P(p)[IP_NEXT]) r.push_back(oons(P(p)[IP_CLASS]));
        return r;
    }
    static W* parttree(W* cls) {
        for (W p = ooinfoitem(inst(), CI_PARTS); isref(p); p = P(p)[IP_NEXT])
            if (oons(P(p)[IP_CLASS]) == cls) return P(P(p)[IP_TREE]);
        return nullptr;
    }
};

TEST_F(OoInstance, PartsFollowTheChainInterfacesFirst) {
    makeinst();
    EXPECT_TRUE(inst()[NS_FLAGS] & OOF_INSTANCE);
    EXPECT_EQ(ooinstclass(inst()), space(u"Derived"));
    std::vector<W*> want{space(u"Ifc"), space(u"Derived"), space(u"Base")};
    EXPECT_EQ(partclasses(), want);
    W* first = P(ooinfoitem(inst(), CI_PARTS));
    EXPECT_EQ(oons(oofirstpart(first)[IP_CLASS]), space(u"Derived"));
    EXPECT_EQ(pcount(first), 1u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoInstance, InstanceFieldsAreCopiedSharedOnesShared) {
    makeinst();
    struct Case {
        const char16_t* cls;
        const char16_t* name;
        bool own;       // a record of the instance's own
        bool pub;       // public in the part
    } cases[] = {
        {u"Base", u"BX", true, true},
        {u"Base", u"Hidden", true, false},
        {u"Base", u"Count", false, true},
        {u"Derived", u"DX", true, true},
        {u"Ifc", u"IX", true, true},   // every member of an interface part is public
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        std::u16string nm(c.name);
        W* mine = find_symbol_in(parttree(space(c.cls)), nm.data(), nm.size(), ET_WCHAR16, 1);
        W* theirs = node(space(c.cls), nm);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(symclass(mine), uint32_t(NC_PROP));
        EXPECT_EQ(symget(mine) != symget(theirs), c.own);
        EXPECT_EQ((kindword(mine) & SYMK_PUBLIC) != 0, c.pub);
        EXPECT_EQ(P(symget(mine))[FLD_VALUE], P(symget(theirs))[FLD_VALUE]);   // the initial value is shared
        if (c.own) {
            EXPECT_EQ(P(symget(mine))[FLD_SYMBOL], A(mine));
        }
        EXPECT_EQ(oons(mine[SYM_OWNER]), inst());
    }
}

TEST_F(OoInstance, TheViewPutsItsPartsNamesAndSystemVariablesInForce) {
    mkclass(u"Other");
    makeinst();
    nssetcur(inst());
    ooinstset(space(u"Base"));
    EXPECT_EQ(stateentry(SE_CURINST), A(space(u"Base")));
    EXPECT_EQ(curtree(), parttree(space(u"Base")));
    EXPECT_NE(look(u"BX"), nullptr);
    EXPECT_EQ(look(u"DX"), nullptr);
    ooinstset(space(u"Derived"));
    EXPECT_EQ(curtree(), parttree(space(u"Derived")));
    // a view without a part in the instance is refused and the old one stays
    EXPECT_EQ(apl_catch([] { ooinstset(space(u"Other")); }), uint32_t(ERR_NONCE));
    EXPECT_EQ(stateentry(SE_CURINST), A(space(u"Derived")));
    // activating a part leaves the view
    ooviewactivate(space(u"Base"));
    EXPECT_EQ(curtree(), parttree(space(u"Base")));
    EXPECT_EQ(stateentry(SE_CURINST), A(space(u"Derived")));
    nssetcur(rootns());
    EXPECT_EQ(stateentry(SE_CURINST), 0);
}

TEST_F(OoInstance, EnteringAClassMakesItsOwnPartTheView) {
    nsenter(space(u"Base"));
    EXPECT_EQ(curns(), space(u"Base"));
    EXPECT_EQ(stateentry(SE_CURINST), A(space(u"Base")));
    EXPECT_EQ(curtree(), P(space(u"Base")[NS_TREE]));
    // a plain namespace is entered without a view
    nssetcur(rootns());
    ASSERT_EQ(run(U"'N'⎕NS''"), 0u);
    nsenter(space(u"N"));
    EXPECT_EQ(stateentry(SE_CURINST), 0);
    // a view in a namespace that is no object is refused
    EXPECT_EQ(apl_catch([] { ooinstset(space(u"Base")); }), uint32_t(ERR_NONCE));
}

TEST_F(OoInstance, ASavedViewIsRevalidatedWhenTheContextIsRestored) {
    makeinst();
    nssetcur(inst());
    ooinstset(space(u"Base"));
    nspush();
    nssetcur(rootns());
    EXPECT_EQ(curtree(), P(rootns()[NS_TREE]));
    nspop();
    EXPECT_EQ(curns(), inst());
    EXPECT_EQ(curtree(), parttree(space(u"Base")));
}

TEST_F(OoInstance, AReadonlyFieldRefusesAssignmentAndKeepsItsValue) {
    makeinst();
    nssetcur(inst());
    W* dx = find_symbol_in(parttree(space(u"Derived")), u"DX", 2, ET_WCHAR16, 1);
    reg(REG_LEFT).pocket = si_ref(symget(dx));
    reg(REG_RIGHT).pocket = A(mkint(99));
    EXPECT_EQ(apl_catch([] { oofieldput(); }), uint32_t(ERR_SYNTAX));
    dx = find_symbol_in(parttree(space(u"Derived")), u"DX", 2, ET_WCHAR16, 1);
    EXPECT_EQ(ival(P(symget(dx))[FLD_VALUE]), 3);
    clearargregs();
    // a writable one takes the value
    W* bx = find_symbol_in(parttree(space(u"Base")), u"BX", 2, ET_WCHAR16, 1);
    reg(REG_LEFT).pocket = si_ref(symget(bx));
    reg(REG_RIGHT).pocket = A(mkint(99));
    oofieldput();
    clearargregs();
    bx = find_symbol_in(parttree(space(u"Base")), u"BX", 2, ET_WCHAR16, 1);
    EXPECT_EQ(ival(P(symget(bx))[FLD_VALUE]), 99);
    // and the class's own record is untouched
    EXPECT_EQ(ival(P(symget(node(space(u"Base"), u"BX")))[FLD_VALUE]), 1);
}

TEST_F(OoInstance, AnInstanceFieldReadInTheClassIsAnAccessError) {
    // current namespace the class itself: SYNTAX ERROR
    nssetcur(space(u"Base"));
    EXPECT_EQ(apl_catch([] {
                  W s = symget(node(space(u"Base"), u"BX"));
                  oofieldget(&s);
              }),
              uint32_t(ERR_SYNTAX));
    EXPECT_EQ(lasterr.msgno, 131);   // Access error: %ls
    // read from elsewhere: VALUE ERROR
    nssetcur(rootns());
    EXPECT_EQ(apl_catch([] {
                  W s = symget(node(space(u"Base"), u"BX"));
                  oofieldget(&s);
              }),
              uint32_t(ERR_VALUE));
    EXPECT_EQ(lasterr.msgno, 131);   // Access error: %ls
    // a shared field reads anywhere, an instance's own field in the instance
    W s = symget(node(space(u"Base"), u"Count"));
    EXPECT_EQ(ival(oofieldget(&s)), 7);
    makeinst();
    W mine = symget(find_symbol_in(parttree(space(u"Base")), u"BX", 2, ET_WCHAR16, 1));
    EXPECT_EQ(ival(oofieldget(&mine)), 1);
}

TEST_F(OoInstance, SystemVariablesAreStoredInTheViewsPart) {
    makeinst();
    nssetcur(inst());
    ooinstset(space(u"Base"));
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, NSVITEMS)));
    for (int i = 0; i < NSVITEMS; i++) static_cast<W*>(pdata(P(v.pocket)))[i] = 0;
    nssysslotset(v.pocket);
    W p = ooinfoitem(inst(), CI_PARTS);
    while (oons(P(p)[IP_CLASS]) != space(u"Base")) p = P(p)[IP_NEXT];
    EXPECT_EQ(P(p)[IP_SYSVARS], v.pocket);
    EXPECT_NE(inst()[NS_SYSVARS], v.pocket);
    // without a view, the namespace's own vector
    nssetcur(rootns());
    nssetcur(space(u"Base"));
    nssysslotset(v.pocket);
    EXPECT_EQ(space(u"Base")[NS_SYSVARS], v.pocket);
    protdrop(&v);
}

TEST_F(OoCore, TheConstructorListHoldsConstructorsInReverseTreeOrder) {
    mkclass(u"K");
    mkfn(u"K", U"'Alpha x' 'y←x'", u"Alpha", FA_PUBLIC | FA_CTOR);
    mkfn(u"K", U"'Beta' 'y←1'", u"Beta", FA_PUBLIC);
    mkfn(u"K", U"'Gamma(a b)' 'y←a'", u"Gamma", FA_PUBLIC | FA_CTOR);
    ASSERT_EQ(run(U"'ctor'K.⎕NS''"), 0u);   // a name that is no function
    ooctorlist(space(u"K"));
    std::vector<W> fns;
    for (W e = ooinfoitem(space(u"K"), CI_CTORS); isref(e); e = static_cast<W*>(pdata(P(e)))[0])
        fns.push_back(static_cast<W*>(pdata(P(e)))[1]);
    std::vector<W> want{symget(node(space(u"K"), u"Gamma")), symget(node(space(u"K"), u"Alpha"))};
    EXPECT_EQ(fns, want);
    // rebuilt from scratch: a constructor that lost its attribute goes
    P(P(symget(node(space(u"K"), u"Gamma")))[FP_ATTR])[AR_WORD] = FA_PUBLIC;
    ooctorlist(space(u"K"));
    W e = ooinfoitem(space(u"K"), CI_CTORS);
    ASSERT_TRUE(isref(e));
    EXPECT_EQ(static_cast<W*>(pdata(P(e)))[1], symget(node(space(u"K"), u"Alpha")));
    EXPECT_EQ(static_cast<W*>(pdata(P(e)))[0], 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoCore, TheViewOfAFunctionIsTheNamespaceItWasDefinedIn) {
    mkclass(u"K");
    mkfn(u"K", U"'F' 'y←1'", u"F", FA_PUBLIC);
    ooviewhome(symget(node(space(u"K"), u"F")));
    EXPECT_EQ(stateentry(SE_CURINST), A(space(u"K")));
    ooviewhome(0);
    EXPECT_EQ(stateentry(SE_CURINST), A(rootns()));
}

}  // namespace
