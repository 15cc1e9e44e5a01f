// Classes and instances at run time: class information, instance parts and
// their symbol tables, the class view, base classes, fields and the
// constructor list, on classes laid out by hand over namespaces made by ⎕NS.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_lookup.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/options.h"
#include "handclass.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "oofixture.h"
#include "runline.h"
#include "session/session.h"
#include "sifixture.h"
#include "state/records.h"
#include "state/spacefns.h"
#include "sysfns/qsym.h"
#include "sysfns/quadvar.h"

namespace {

class OoCore : public OoFixture {
protected:
    static W* space(const std::u16string& name) { return rootspace(name); }
    static W* node(W* ns, const std::u16string& name) {
        return find_symbol_in(P(ns[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
    }

    // A class of that name in the root (from ⎕NS), with its own part.
    static W* mkclass(const std::u16string& name, W flags = OOF_CLASS) {
        aplstarted = true;
        EXPECT_EQ(handclass(name, flags), 0u);
        aplstarted = false;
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
        aplstarted = true;
        EXPECT_EQ(handmethod(cls, def, name, attrs), 0u);
        aplstarted = false;
    }

    static W ival(W v) { return SiFixture::ival(v); }
    // Nothing above the base frame.
    static bool sibase() { return !sitop() || pclass(sitop()) == FC_BASE; }
};

TEST_F(OoCore, EveryClassInformationVectorHasElevenEmptyItems) {
    W* k = mkclass(u"K");
    W* info = ooinfo(k);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(pocketcount(info), UW(CI_ITEMS));
    for (int i = 0; i < CI_ITEMS; i++) {
        if (i != CI_PARTS) {
            EXPECT_EQ(ooinfoitem(k, i), 0) << i;
        }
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
    // resolving looks the name up and may allocate: the answer is compared
    // with where the class lies afterwards
    W got = ooclassof(space(u"Derived"), OOB_ERROR | OOB_RESOLVE);
    EXPECT_EQ(got, A(space(u"Base")));
    EXPECT_EQ(ooinfoitem(space(u"Derived"), CI_BASE), A(space(u"Base")));
    got = ooclassof(space(u"Derived"), OOB_QUIET);
    EXPECT_EQ(got, A(space(u"Base")));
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

// A member of a class met outside the class's own table shows by the class
// fixer's public bit alone: a shared member without it is hidden, through an
// inherited part or not.
TEST_F(OoCore, OutsideItsClassTreeAMemberShowsByThePublicBit) {
    mkclass(u"K");
    ASSERT_EQ(run(U"'N'⎕NS''"), 0u);
    for (const char32_t* line : {U"N.pub←1", U"N.shared←1", U"N.both←1", U"N.none←1"}) ASSERT_EQ(run(line), 0u);
    struct Case {
        const char16_t* name;
        uint32_t bits;
        int listed, inherited;
    } cases[] = {
        {u"pub", SYMK_PUBLIC, 21, 21},
        {u"shared", SYMK_SHARED, 0, 0},
        {u"both", SYMK_PUBLIC | SYMK_SHARED, 21, 21},
        {u"none", 0, 0, 0},
    };
    for (const Case& c : cases) {
        W* n = node(space(u"N"), c.name);
        ASSERT_TRUE(kindword(n) & SYMK_OWNED) << &c - cases;
        W old = n[SYM_OWNER];
        n[SYM_OWNER] = si_ref(space(u"K")[NS_SELF]);
        _relpref(&old);
        kindword(n) |= c.bits;
        EXPECT_EQ(namesubclass(n, NSC_LISTING), c.listed) << &c - cases;
        EXPECT_EQ(namesubclass(n, NSC_INHERITED | NSC_LISTING), c.inherited) << &c - cases;
    }
    // in its own class's table a private member shows
    mkfield(u"K", u"F", 1, FA_INSTANCE, 0);
    EXPECT_EQ(namesubclass(node(space(u"K"), u"F"), NSC_LISTING), 22);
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

namespace {

// Names used by code that runs in the instance: members of other parts and
// of base classes, by visibility; fields assigned through their records;
// methods run under their own class's view.
class OoLookup : public OoInstance {
protected:
    void SetUp() override {
        OoInstance::SetUp();
        mkfn(u"Base", U"'r←Twice x' 'r←Hidden×x'", u"Twice", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Base", U"'r←Half x' 'r←x÷2'", u"Half", FA_PUBLIC | FA_SHARED);
        mkfn(u"Base", U"'r←Who x' 'r←x+200'", u"Who", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Derived", U"'r←Who x' 'r←x+100'", u"Who", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Derived", U"'Make x' 'DX←x'", u"Make", FA_PUBLIC | FA_CTOR);
        // niladic methods: an instance one with a value, one without, a shared one
        mkfn(u"Base", U"'r←Seven' 'r←6+BX'", u"Seven", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Base", U"'Bump' 'BX←BX+1'", u"Bump", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Base", U"'r←Nine' 'r←9'", u"Nine", FA_PUBLIC | FA_SHARED);
        for (const char16_t* f : {u"Twice", u"Half", u"Who", u"Seven", u"Bump", u"Nine"})
            kindword(node(space(u"Base"), f)) |= SYMK_PUBLIC;
        kindword(node(space(u"Base"), u"Half")) |= SYMK_SHARED;
        kindword(node(space(u"Base"), u"Nine")) |= SYMK_SHARED;
        for (const char16_t* f : {u"Who", u"Make"}) kindword(node(space(u"Derived"), f)) |= SYMK_PUBLIC;
        makeinst();
    }
    // Run in the instance under the view of class cls.
    static uint32_t runin(const char16_t* cls, const char32_t* line) {
        nssetcur(inst());
        ooinstset(space(cls));
        return run(line);
    }
    // The integer value of name r in the current table.
    static int64_t r() {
        W* n = look(u"r");
        return n ? ival(symget(n)) : -999;
    }
    static void resolvetable();
    static int64_t fieldof(const char16_t* cls, const char16_t* name) {
        std::u16string s(name);
        W* n = find_symbol_in(parttree(space(cls)), s.data(), s.size(), ET_WCHAR16, 1);
        return ival(P(symget(n))[FLD_VALUE]);
    }
};

// Each name of the table, run in the instance: its value or error, and the
// view and table in force again afterwards.
void OoLookup::resolvetable() {
    struct Case {
        const char16_t* view;
        const char32_t* line;
        uint32_t error;
        int64_t value;
    } cases[] = {
        {u"Derived", U"r←DX", 0, 3},                // its own part's field
        {u"Derived", U"r←BX", 0, 1},                // a public field of the base part
        {u"Derived", U"r←Count", 0, 7},             // a shared field of the base
        {u"Derived", U"r←Hidden", ERR_VALUE, 0},    // private to the base part
        {u"Derived", U"r←IX", ERR_VALUE, 0},        // interface parts are not searched
        {u"Base", U"r←Hidden", 0, 2},               // found by the base part's own code
        {u"Base", U"r←DX", ERR_VALUE, 0},           // the derived part lies above the view
        {u"Derived", U"r←Twice 4", 0, 8},           // runs under the base's view: Hidden is its own
        {u"Derived", U"r←Half 8", 0, 4},            // shared methods run too
        {u"Derived", U"r←Who 1", 0, 101},           // the derived member hides the base's
        {u"Derived", U"r←⎕BASE.Who 1", 0, 201},     // ⎕BASE starts at the base class
        {u"Derived", U"Make 5", ERR_SYNTAX, 0},     // a constructor is not called by name
        {u"Base", U"r←Twice 3", 0, 6},              // methods of the view's own part run directly
        {u"Derived", U"r←Seven", 0, 7},             // a niladic method runs where its name stands
        {u"Derived", U"r←1+Seven", 0, 8},
        {u"Derived", U"r←Seven+Seven×2", 0, 21},
        {u"Derived", U"r←{⍵+Seven}10", 0, 17},      // called from a dfn
        {u"Derived", U"r←Nine", 0, 9},              // a shared one
        {u"Derived", U"Bump ⋄ r←BX", 0, 2},         // one without a value, as a whole statement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(runin(c.view, c.line), c.error);
        if (!c.error) {
            EXPECT_EQ(r(), c.value);
        }
        // the view and its table are in force again after every call
        EXPECT_EQ(curns(), inst());
        EXPECT_EQ(stateentry(SE_CURINST), A(space(c.view)));
        EXPECT_EQ(curtree(), parttree(space(c.view)));
        EXPECT_FALSE(oobaseflag);
        nssetcur(rootns());
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoLookup, NamesResolveByPartAndVisibility) { resolvetable(); }

TEST_F(OoLookup, AssigningAFieldOfAnotherPartStoresInItsRecord) {
    EXPECT_EQ(runin(u"Derived", U"BX←5"), 0u);
    EXPECT_EQ(fieldof(u"Base", u"BX"), 5);
    W* made = find_symbol_in(parttree(space(u"Derived")), u"BX", 2, ET_WCHAR16, 1);
    EXPECT_TRUE(made == nullptr || symclass(made) == NC_UNDEF);
    // a readonly field refuses and keeps its value
    EXPECT_EQ(runin(u"Derived", U"DX←9"), uint32_t(ERR_SYNTAX));
    EXPECT_EQ(fieldof(u"Derived", u"DX"), 3);
    // a method assigns the field of its own part
    nssetcur(rootns());
    mkfn(u"Base", U"'SetBX x' 'BX←x'", u"SetBX", FA_PUBLIC | FA_INSTANCE);
    kindword(node(space(u"Base"), u"SetBX")) |= SYMK_PUBLIC;
    ProtectedLocal slot;   // a new instance sees the new method
    protpush(&slot, si_ref(A(space(u"Derived"))));
    ooinstnew(&slot.pocket);
    nssetcur(P(slot.pocket));
    ooinstset(space(u"Derived"));
    EXPECT_EQ(run(U"SetBX 11"), 0u);
    W* bx = nullptr;
    for (W p = ooinfoitem(curns(), CI_PARTS); isref(p); p = P(p)[IP_NEXT])
        if (oons(P(p)[IP_CLASS]) == space(u"Base")) bx = find_symbol_in(P(P(p)[IP_TREE]), u"BX", 2, ET_WCHAR16, 1);
    ASSERT_NE(bx, nullptr);
    EXPECT_EQ(ival(P(symget(bx))[FLD_VALUE]), 11);
    nssetcur(rootns());
    protdrop(&slot);
}

TEST_F(OoLookup, InTheClassItselfOnlySharedMembersServe) {
    struct Case {
        const char32_t* line;
        uint32_t error;
        int64_t value;
    } cases[] = {
        {U"r←Count", 0, 7},
        {U"r←Half 6", 0, 3},
        {U"r←Twice 6", ERR_VALUE, 0},   // an instance method needs an instance
        {U"r←Nine", 0, 9},
        {U"r←Seven", ERR_VALUE, 0},
        {U"r←BX", ERR_SYNTAX, 0},       // Access error: Cannot access instance field from within a class
    };
    for (const Case& c : cases) {
        nsenter(space(u"Base"));
        EXPECT_EQ(run(c.line), c.error) << &c - cases;
        if (!c.error) {
            EXPECT_EQ(r(), c.value);
        }
        if (c.error == ERR_SYNTAX) {
            EXPECT_EQ(lasterr.msgno, 131);
        }
        nssetcur(rootns());
    }
}

TEST_F(OoLookup, HiddenFromOutsideAreInstanceMembersSeenFromTheClassAndSpecialFunctions) {
    EXPECT_EQ(oovisible(node(space(u"Base"), u"Twice"), inst()), node(space(u"Base"), u"Twice"));
    EXPECT_EQ(oovisible(node(space(u"Derived"), u"Make"), inst()), nullptr);
    EXPECT_EQ(oovisible(nullptr, inst()), nullptr);
    EXPECT_EQ(oovisible(node(space(u"Base"), u"Twice"), space(u"Base")), nullptr);
    EXPECT_EQ(oovisible(node(space(u"Base"), u"Half"), space(u"Base")), node(space(u"Base"), u"Half"));
    // member attribute words by name class
    EXPECT_EQ(oomemberattrs(node(space(u"Base"), u"Half"), 0), FA_PUBLIC | FA_SHARED);
    EXPECT_EQ(oomemberattrs(node(space(u"Base"), u"BX"), 0), FA_PUBLIC | FA_INSTANCE);
    W count = 0;
    EXPECT_EQ(oomemberread(node(space(u"Base"), u"Count"), &count), 1);
    EXPECT_EQ(ival(count), 7);
    si_drop(&count);
    // the class of the part that holds a member
    W* bx = find_symbol_in(parttree(space(u"Base")), u"BX", 2, ET_WCHAR16, 1);
    EXPECT_EQ(oomemberclass(bx), space(u"Base"));
}

TEST_F(OoLookup, BaseOutsideAnObjectIsADomainError) {
    EXPECT_EQ(run(U"⎕BASE.x"), uint32_t(ERR_DOMAIN));
    EXPECT_FALSE(oobaseflag);
}

}  // namespace

namespace {

// ⎕NEW: its argument, the class's state and the choice of constructor.
class OoNew : public OoCore {
protected:
    void SetUp() override {
        OoCore::SetUp();
        ooctors_init();
        mkclass(u"Plain");
        // each constructor leaves a trace of its argument in the public field Got
        mkclass(u"Many");
        mkfield(u"Many", u"Got", -1, FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Many", U"'Make0' 'Got←0'", u"Make0", FA_PUBLIC | FA_CTOR);
        mkfn(u"Many", U"'Make1 x' 'Got←100+x'", u"Make1", FA_PUBLIC | FA_CTOR);
        mkfn(u"Many", U"'Make2(a b)' 'Got←200+a×b'", u"Make2", FA_PUBLIC | FA_CTOR);
        mkfn(u"Many", U"'Make3(a b c)' 'Got←300+a×b×c'", u"Make3", FA_PUBLIC | FA_CTOR);
        ooctorlist(space(u"Many"));
        mkclass(u"Niladic");
        mkfield(u"Niladic", u"Got", -1, FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Niladic", U"'Make' 'Got←7'", u"Make", FA_PUBLIC | FA_CTOR);
        ooctorlist(space(u"Niladic"));
        mkclass(u"Heir");
        ooinfoset(space(u"Heir"), CI_BASE, A(space(u"Niladic")));
    }
    // The constructor chosen for the value of an APL expression (none: no argument).
    static std::u16string chosen(const char16_t* cls, const char32_t* expr, W** owner = nullptr) {
        ProtectedLocal arg;
        protpush(&arg);
        if (expr) {
            std::u32string line = U"arg←" + std::u32string(expr);
            EXPECT_EQ(run(line.c_str()), 0u);
            arg.pocket = si_ref(symget(look(u"arg")));
        }
        bool defined;
        W* own;
        W fn = ooctorfind(space(cls), arg.pocket, &defined, &own);
        protdrop(&arg);
        if (owner) *owner = own;
        W* name = fn ? fnnamesym(fn) : nullptr;
        return name ? nameof(name) : u"";
    }
};

TEST_F(OoNew, TheConstructorIsChosenByTheArgument) {
    struct Case {
        const char16_t* cls;
        const char32_t* arg;
        const char16_t* want;
    } cases[] = {
        {u"Many", nullptr, u"Make0"},
        {u"Many", U"1 2 3", u"Make3"},
        {u"Many", U"1 2", u"Make2"},
        {u"Many", U"1 2 3 4 5", u"Make1"},   // no strand of 5: the single name takes it
        {u"Many", U"1 3⍴1 2 3", u"Make1"},   // strands take vectors only
        {u"Many", U"7", u"Make1"},
        {u"Many", U"⍬", u"Make1"},           // an empty argument is still an argument
        {u"Niladic", U"5", u""},             // only a niladic one: no match
        {u"Plain", nullptr, u""},
        {u"Heir", nullptr, u"Make"},         // none declared: the base's niladic one
        {u"Heir", U"5", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(chosen(c.cls, c.arg), c.want) << &c - cases;
    W* owner = nullptr;
    chosen(u"Heir", nullptr, &owner);
    EXPECT_EQ(owner, space(u"Niladic"));
}

TEST_F(OoNew, StrandLengthsOfConstructorHeaders) {
    struct Case {
        const char16_t* name;
        int count;
    } cases[] = {{u"Make0", 0}, {u"Make1", -1}, {u"Make2", 2}, {u"Make3", 3}};
    for (const Case& c : cases) EXPECT_EQ(classcount(symget(node(space(u"Many"), c.name))), c.count);
}

TEST_F(OoNew, AClassWithoutConstructorsGivesAnInstance) {
    ASSERT_EQ(run(U"i←⎕NEW Plain"), 0u);
    W* i = space(u"i");
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i[NS_FLAGS] & OOF_INSTANCE);
    EXPECT_EQ(ooinstclass(i), space(u"Plain"));
    EXPECT_EQ(oons(P(ooinfoitem(i, CI_PARTS))[IP_CLASS]), space(u"Plain"));
    EXPECT_EQ(nsparent(i), rootns());
    ASSERT_EQ(run(U"j←⎕NEW ⊂Plain"), 0u);
    EXPECT_NE(space(u"j"), i);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoNew, RefusedArgumentsAndClasses) {
    ASSERT_EQ(run(U"'NotAClass'⎕NS''"), 0u);
    space(u"Plain");
    mkclass(u"Broken");
    space(u"Broken")[NS_FLAGS] |= OOF_UNFIXED;
    struct Case {
        const char32_t* line;
        uint32_t error;
        int32_t msg;
    } cases[] = {
        {U"⎕NEW 1", ERR_DOMAIN, 0},
        {U"⎕NEW 'Plain'", ERR_DOMAIN, 0},          // GUI classes by name need the GUI objects
        {U"⎕NEW NotAClass", ERR_DOMAIN, 0},
        {U"⎕NEW Plain 1 2", ERR_LENGTH, 0},        // three items
        {U"⎕NEW 1 2⍴Plain 1", ERR_RANK, 0},        // a matrix of two
        {U"⎕NEW Plain 5", ERR_LENGTH, 133},        // No matching constructor
        {U"⎕NEW Niladic 5", ERR_LENGTH, 133},
        {U"⎕NEW Broken", ERR_DOMAIN, 253},         // Class was not successfully fixed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), c.error) << &c - cases;
        if (c.msg) {
            EXPECT_EQ(lasterr.msgno, c.msg) << &c - cases;
        }
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// The constructor chosen runs on the new instance with ⎕NEW's argument, and
// ⎕NEW gives the instance wherever it stands in the line.
TEST_F(OoNew, TheChosenConstructorRunsWithTheArgument) {
    struct Case {
        const char32_t* line;
        int64_t got;
    } cases[] = {
        {U"i←⎕NEW Many", 0},
        {U"i←⎕NEW Many 7", 107},
        {U"i←⎕NEW Many (3 4)", 212},
        {U"i←⎕NEW Many (2 3 4)", 324},
        {U"i←⎕NEW Many (1 2 3 4)", 410},     // no strand of four: the single name takes the vector
        {U"i←⎕NEW Niladic", 7},
        {U"i←⎕NEW Heir", 7},                 // the base's niladic constructor, in the base's part
        {U"i←⊃⌽(⎕NEW Many 1)(⎕NEW Many 2)", 102},
        {U"i←⎕NEW¨Many,¨⍳2 ⋄ i←⊃⌽i", 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        ASSERT_EQ(run(c.line), 0u);
        ASSERT_EQ(run(U"g←+/i.Got"), 0u);
        EXPECT_EQ(ival(symget(look(u"g"))), c.got);
        // the caller's namespace and view are in force again, the instance's flags clean
        EXPECT_EQ(curns(), rootns());
        EXPECT_EQ(stateentry(SE_CURINST), 0);
        EXPECT_EQ(space(u"i")[NS_FLAGS] & (OOF_INSTANCE | OOF_DTORDONE), OOF_INSTANCE);
        EXPECT_TRUE(sibase());
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// What a constructor gives is dropped; one called by name is refused; one
// that fails leaves an instance that is never listed and never destroyed.
TEST_F(OoNew, ConstructorResultsAndFailures) {
    oocast_init();
    mkclass(u"K");
    mkfield(u"K", u"Got", -1, FA_PUBLIC | FA_INSTANCE);
    mkfn(u"K", U"'r←Make x' 'Got←(5 6 7)[x]' 'r←Got'", u"Make", FA_PUBLIC | FA_CTOR);
    kindword(node(space(u"K"), u"Make")) |= SYMK_PUBLIC;
    ooctorlist(space(u"K"));
    ASSERT_EQ(run(U"i←⎕NEW K 2 ⋄ g←i.Got ⋄ n←≢⎕INSTANCES K"), 0u);
    EXPECT_EQ(space(u"i")[NS_FLAGS] & OOF_INSTANCE, OOF_INSTANCE);
    EXPECT_EQ(ival(symget(look(u"g"))), 6);
    EXPECT_EQ(ival(symget(look(u"n"))), 1);
    EXPECT_EQ(run(U"j←⎕NEW K 0"), uint32_t(ERR_INDEX));
    si_cutback(0);   // the constructor was suspended
    EXPECT_EQ(look(u"j") ? symclass(look(u"j")) : uint32_t(NC_UNDEF), uint32_t(NC_UNDEF));
    // the half-made instance is not one of K's
    ASSERT_EQ(run(U"n←≢⎕INSTANCES K"), 0u);
    EXPECT_EQ(ival(symget(look(u"n"))), 1);
    EXPECT_EQ(run(U"i.Make 5"), uint32_t(ERR_SYNTAX));   // even a public one
    EXPECT_EQ(wscheckguarded(), 0);
}

// Destructors: D (base B) declares one, as does B; each appends its mark to
// the root's log when an instance has gone.
class OoDtor : public OoNew {
protected:
    void SetUp() override {
        OoNew::SetUp();
        qsym_init();
        mkclass(u"B");
        mkfn(u"B", U"'Gone' '#.log,←1'", u"Gone", FA_PUBLIC | FA_DTOR);
        mkclass(u"D");
        ooinfoset(space(u"D"), CI_BASE, A(space(u"B")));
        mkfn(u"D", U"'Bye' '#.log,←2'", u"Bye", FA_DTOR);
        mkfield(u"D", u"Got", -1, FA_PUBLIC | FA_INSTANCE);
        mkfn(u"D", U"'Make x' 'Got←(5 6 7)[x]'", u"Make", FA_PUBLIC | FA_CTOR);
        ooctorlist(space(u"D"));
        for (const char16_t* c : {u"B", u"D"}) space(c)[NS_FLAGS] |= OOF_HASDTOR;
        ASSERT_EQ(run(U"log←⍬"), 0u);
    }
    // The marks logged so far as the digits of one number (0 for none).
    static int64_t log() {
        EXPECT_EQ(run(U"t←10⊥log"), 0u);
        return ival(symget(look(u"t")));
    }
};

TEST_F(OoDtor, DerivedThenBaseOnceEachWhenTheLastReferenceGoes) {
    ASSERT_EQ(run(U"i←⎕NEW D 1 ⋄ j←i ⋄ ⎕EX'i'"), 0u);
    EXPECT_EQ(log(), 0);   // j still holds it
    ASSERT_EQ(run(U"⎕EX'j'"), 0u);
    EXPECT_EQ(log(), 21);
    ASSERT_EQ(run(U"k←1"), 0u);
    EXPECT_EQ(log(), 21);   // never again
    // the caller's namespace, and nothing left on the state indicator or the chain
    EXPECT_EQ(curns(), rootns());
    EXPECT_TRUE(sibase());
    EXPECT_EQ(stateentry(SE_NSCHAIN), 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoDtor, InstancesThatDieInALineAllRunBeforeTheNextLine) {
    ASSERT_EQ(run(U"n←≢{⎕NEW D ⍵}¨1 2 3"), 0u);
    EXPECT_EQ(log(), 212121);
    // a class with only a base's destructor runs that one
    mkclass(u"E");
    ooinfoset(space(u"E"), CI_BASE, A(space(u"B")));
    space(u"E")[NS_FLAGS] |= OOF_HASDTOR;
    ASSERT_EQ(run(U"log←⍬ ⋄ {}⎕NEW E"), 0u);
    EXPECT_EQ(log(), 1);
    EXPECT_TRUE(sibase());
}

// A command that native code runs (syscmdrun) and that replaces the
// workspace: the destructors of its instances never run in the caller's
// frame; the command ends, and the top level runs them, then the command.
TEST_F(OoDtor, AClearRunByNativeCodeLeavesItsDestructorsToTheTopLevel) {
    static UW marks;
    marks = 99;
    oodtoractivity(DTA_CLEAR, [] {
        marks = pocketcount(P(symget(look(u"log"))));
        abort_toplevel(-1);
    });
    ASSERT_EQ(run(U"i←⎕NEW D 1"), 0u);
    aplstarted = true;
    EXPECT_EQ(syscmdrun(u")CLEAR", nullptr), 0);
    aplstarted = false;
    // back here at once: nothing has run, nothing is cleared, the instance waits
    EXPECT_EQ(marks, 99u);
    EXPECT_EQ(pocketcount(P(symget(look(u"log")))), 0u);
    EXPECT_NE(look(u"i"), nullptr);
    EXPECT_TRUE(isref(stateentry(SE_NSCHAIN)));
    EXPECT_TRUE(sibase());
    EXPECT_EQ(error_callback, nullptr);
    // the end of the next line is the top level: both destructors, then the clear
    EXPECT_EQ(run(U"k←1"), 0u);
    EXPECT_EQ(marks, 2u);
    EXPECT_EQ(stateentry(SE_NSCHAIN), 0);
    EXPECT_TRUE(sibase());
    oodtoractivity(DTA_CLEAR, nullptr);
}

TEST_F(OoDtor, AFailedConstructionNeverRunsOne) {
    EXPECT_EQ(run(U"i←⎕NEW D 0"), uint32_t(ERR_INDEX));   // the constructor fails
    // the constructor is suspended in the instance
    EXPECT_EQ(ooinstclass(curns()), space(u"D"));
    si_cutback(0);
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(run(U"i←⎕NEW D"), uint32_t(ERR_LENGTH));     // No matching constructor
    ASSERT_EQ(run(U"k←1 ⋄ k←2"), 0u);
    EXPECT_EQ(log(), 0);
    EXPECT_EQ(stateentry(SE_NSCHAIN), 0);
}

// ⎕EX of a name holding 2×10^4 instances (as many as the test workspace
// holds), run as a line from native code (the entry benchmarks use): every
// instance goes, each destructor runs once, and the line ends cleanly, at the
// top level, in a dfn and in a function whose local the name is.
TEST_F(OoDtor, ExpungingANameThatHoldsManyInstancesLetsEachGo) {
    // The stress mode's whole-heap pass at each of these 10^5 allocations
    // would be quadratic; the smaller destructor tests run stressed.
    struct NoStress {
        uint32_t was = DFLAGS & DF_STRESS;
        NoStress() { DFLAGS &= ~DF_STRESS; }
        ~NoStress() { DFLAGS |= was; }
    } nostress;
    oocast_init();
    mkclass(u"Bare");   // no destructor
    ooctorlist(space(u"Bare"));
    ASSERT_EQ(run(U"⎕FX 'r←local;lives' 'lives←{⎕NEW D 1}¨⍳20000' 'r←⎕EX''lives'''"), 0u);
    struct Case {
        const char32_t* make;      // none: the expunging line makes them
        const char32_t* expunge;
        const char32_t* count;     // the instances left
        UW marks;                  // destructor runs logged: D's and B's for each instance
    } cases[] = {
        {U"lives←{⎕NEW D 1}¨⍳20000", U"⎕EX'lives'", U"k←≢⎕INSTANCES D", 40000},
        {U"lives←⎕NEW¨20000⍴Bare", U"⎕EX'lives'", U"k←≢⎕INSTANCES Bare", 0},
        {U"lives←{⎕NEW D 1}¨⍳20000", U"{⎕EX'lives'}0", U"k←≢⎕INSTANCES D", 40000},
        {nullptr, U"gone←local", U"k←≢⎕INSTANCES D", 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        ASSERT_EQ(run(U"log←⍬"), 0u);
        if (c.make) ASSERT_EQ(run(c.make), 0u);
        ASSERT_EQ(run(c.expunge), 0u);
        ASSERT_EQ(run(U"n←≢log ⋄ c←⎕NC'lives'"), 0u);
        EXPECT_EQ(UW(ival(symget(look(u"n")))), c.marks);
        EXPECT_EQ(ival(symget(look(u"c"))), 0);
        ASSERT_EQ(run(c.count), 0u);
        EXPECT_EQ(ival(symget(look(u"k"))), 0);
        EXPECT_TRUE(sibase());
        EXPECT_EQ(curns(), rootns());
    }
    EXPECT_EQ(ival(symget(look(u"gone"))), 1);
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace

namespace {

// ⎕CLASS and ⎕INSTANCES over Derived (base Base, interface Ifc).
class OoQuery : public OoInstance {
protected:
    void SetUp() override {
        OoInstance::SetUp();
        oocast_init();
        ooctors_init();
        mkclass(u"Other");
        makeinst();
    }
    // The namespaces of a nested result, item by item (a scalar item as one).
    static std::vector<std::vector<W*>> classes(const std::u16string& name) {
        std::vector<std::vector<W*>> r;
        W* v = P(symget(look(name)));
        for (UW i = 0; i < pocketcount(v); i++) {
            W item = static_cast<W*>(pdata(v))[i];
            std::vector<W*> row;
            if (oons(item)) {
                row.push_back(oons(item));
            } else {
                for (UW j = 0; j < pocketcount(P(item)); j++) row.push_back(oons(static_cast<W*>(pdata(P(item)))[j]));
            }
            r.push_back(row);
        }
        return r;
    }
};

TEST_F(OoQuery, ClassesOfAnInstanceAndOfItsClassComeBaseLast) {
    // the classes are placed after each line: running it moves them
    auto want = [] { return std::vector<std::vector<W*>>{{space(u"Derived"), space(u"Ifc")}, {space(u"Base")}}; };
    ASSERT_EQ(run(U"c←⎕CLASS I"), 0u);
    EXPECT_EQ(classes(u"c"), want());
    ASSERT_EQ(run(U"c←⎕CLASS Derived"), 0u);
    EXPECT_EQ(classes(u"c"), want());
    ASSERT_EQ(run(U"c←⎕CLASS Base"), 0u);
    EXPECT_EQ(classes(u"c"), (std::vector<std::vector<W*>>{{space(u"Base")}}));
}

TEST_F(OoQuery, ACastToTheOwnClassIsTheInstanceItself) {
    ASSERT_EQ(run(U"v←Derived ⎕CLASS I"), 0u);
    EXPECT_EQ(space(u"v"), inst());
    // a cast to a base class is a view whose names are the base part's
    ASSERT_EQ(run(U"b←Base ⎕CLASS I"), 0u);
    W* b = space(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, inst());
    EXPECT_EQ(b[NS_FLAGS] & (OOF_INSTANCE | OOF_CAST), OOF_INSTANCE | OOF_CAST);
    ASSERT_EQ(run(U"BX←0 ⋄ x←b.BX"), 0u);
    EXPECT_EQ(ival(symget(look(u"x"))), 1);
    // and a cast of the view to the own class gives the real instance back
    ASSERT_EQ(run(U"r←Derived ⎕CLASS b"), 0u);
    EXPECT_EQ(space(u"r"), inst());
    // the interface gives a view too
    EXPECT_EQ(run(U"f←Ifc ⎕CLASS I"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoQuery, RefusedQueries) {
    ASSERT_EQ(run(U"'N'⎕NS''"), 0u);
    struct Case {
        const char32_t* line;
        uint32_t error;
    } cases[] = {
        {U"⎕CLASS 1", ERR_DOMAIN},
        {U"⎕CLASS N", ERR_NONCE},        // a namespace without a class
        {U"Other ⎕CLASS I", ERR_DOMAIN},   // not one of its classes
        {U"1 ⎕CLASS I", ERR_DOMAIN},
        {U"Base ⎕CLASS Derived", ERR_DOMAIN},   // no instance
        {U"N ⎕CLASS I", ERR_DOMAIN},
        {U"⎕INSTANCES 'x'", ERR_DOMAIN},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.error) << &c - cases;
}

TEST_F(OoQuery, InstancesOfABaseListThoseOfDerivedClasses) {
    ASSERT_EQ(run(U"J←⎕NEW Base"), 0u);
    ASSERT_EQ(run(U"d←⎕INSTANCES Derived ⋄ b←⎕INSTANCES Base ⋄ f←⎕INSTANCES Ifc ⋄ o←⎕INSTANCES Other"), 0u);
    EXPECT_EQ(classes(u"d"), (std::vector<std::vector<W*>>{{inst()}}));
    EXPECT_EQ(classes(u"f"), (std::vector<std::vector<W*>>{{inst()}}));
    std::vector<std::vector<W*>> b = classes(u"b");
    EXPECT_EQ(b.size(), 2u);
    EXPECT_TRUE(b == (std::vector<std::vector<W*>>{{inst()}, {space(u"J")}}) ||
                b == (std::vector<std::vector<W*>>{{space(u"J")}, {inst()}}));
    EXPECT_EQ(pocketcount(P(symget(look(u"o")))), 0u);
    // an instance whose destructors are under way is not listed
    space(u"J")[NS_FLAGS] |= OOF_DTORDONE;
    ASSERT_EQ(run(U"b←⎕INSTANCES Base"), 0u);
    EXPECT_EQ(classes(u"b"), (std::vector<std::vector<W*>>{{inst()}}));
    space(u"J")[NS_FLAGS] &= ~OOF_DTORDONE;
}

}  // namespace

namespace {

TEST_F(OoInstance, TheFillOfEmptyInstancesIsANewInstanceOfTheirClass) {
    makeinst();
    ASSERT_EQ(run(U"e←0⍴I ⋄ f←⊃e"), 0u);
    W* f = space(u"f");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f, inst());
    EXPECT_EQ(ooinstclass(f), space(u"Derived"));
    std::vector<W*> want{space(u"Ifc"), space(u"Derived"), space(u"Base")};
    std::vector<W*> parts;
    for (W p = ooinfoitem(f, CI_PARTS); isref(p); p = P(p)[IP_NEXT]) parts.push_back(oons(P(p)[IP_CLASS]));
    EXPECT_EQ(parts, want);
    // the class's niladic constructor makes it, in the new instance
    mkfn(u"Derived", U"'Make' 'BX←10×BX'", u"Make", FA_PUBLIC | FA_CTOR);
    ooctorlist(space(u"Derived"));
    ASSERT_EQ(run(U"g←⊃e ⋄ x←g.BX ⋄ y←I.BX"), 0u);
    EXPECT_EQ(ival(symget(look(u"x"))), 10);
    EXPECT_EQ(ival(symget(look(u"y"))), 1);
    EXPECT_EQ(space(u"g")[NS_FLAGS] & OOF_DTORDONE, 0);
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(stateentry(SE_CURINST), 0);
    EXPECT_TRUE(sibase());
    // (a constructor that fails suspends in the session: instanceproto.apl)
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace

namespace {

// The same under relocation stress: every pocket moves at every allocation,
// from the classes' making on.
template <class Fixture>
class Stressed : public Fixture {
protected:
    uint32_t dflags = 0;
    void SetUp() override {
        dflags = DFLAGS;
        DFLAGS |= DF_STRESS;
        Fixture::SetUp();
    }
    void TearDown() override {
        DFLAGS = dflags;
        Fixture::TearDown();
    }
};
using OoStress = Stressed<OoLookup>;

TEST_F(OoStress, NamesResolveWhilePocketsMove) { resolvetable(); }

TEST_F(OoStress, QueriesAndNewInstancesWhilePocketsMove) {
    oocast_init();
    ooctors_init();
    ASSERT_EQ(run(U"b←Base ⎕CLASS I ⋄ x←b.BX ⋄ c←⎕CLASS I ⋄ J←⎕NEW Base ⋄ f←⊃0⍴I ⋄ n←≢⎕INSTANCES Base"), 0u);
    EXPECT_EQ(ival(symget(look(u"x"))), 1);
    EXPECT_EQ(ival(symget(look(u"n"))), 3);   // I, J and the fill item f
    EXPECT_EQ(ooinstclass(space(u"f")), space(u"Derived"));
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
namespace {

// A niladic method reached through a dot runs there too.
TEST_F(OoLookup, ANiladicMethodRunsThroughADot) {
    struct Case {
        const char32_t* line;
        int64_t value;
    } cases[] = {
        {U"r←I.Seven", 7},
        {U"r←1+I.Seven", 8},
        {U"I.Bump ⋄ r←I.BX", 2},
        {U"r←I.Seven", 8},
        {U"r←Derived.Nine", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        ASSERT_EQ(run(c.line), 0u);
        EXPECT_EQ(r(), c.value);
        EXPECT_EQ(curns(), rootns());
        EXPECT_EQ(stateentry(SE_CURINST), 0);
    }
    EXPECT_EQ(run(U"r←Derived.Seven"), uint32_t(ERR_VALUE));   // an instance method in the class
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
namespace {

// Properties: class Pt keeps its value in the private field Store; X has a
// niladic get and a set, Y accessors that take the arguments namespace, and
// the others are refused for their kind, their access or a missing accessor.
class OoProp : public OoNew {
protected:
    void SetUp() override {
        OoNew::SetUp();
        mkclass(u"Pt");
        mkfield(u"Pt", u"Store", 0, FA_INSTANCE, 0);
        constexpr W get = FA_PUBLIC | FA_INSTANCE | FA_PROPGET, set = FA_PUBLIC | FA_INSTANCE | FA_PROPSET;
        mkfn(u"Pt", U"'r←GetX' 'r←Store'", u"GetX", get);
        mkfn(u"Pt", U"'SetX a' 'Store←a.NewValue'", u"SetX", set);
        mkfn(u"Pt", U"'r←GetY a' 'r←a.Name'", u"GetY", get);
        mkfn(u"Pt", U"'r←SetY a' 'Store←2×a.NewValue' 'r←99'", u"SetY", set);
        mkfn(u"Pt", U"'r←GetPriv' 'r←Store+1000'", u"GetPriv", FA_INSTANCE | FA_PROPGET);
        mkfn(u"Pt", U"'r←GetBad' 'r←1÷0'", u"GetBad", get);
        mkfn(u"Pt", U"'r←GetC' 'r←42'", u"GetC", FA_PUBLIC | FA_SHARED | FA_PROPGET);
        mkprop(u"X", u"GetX", u"SetX", PA_SIMPLE);
        mkprop(u"Y", u"GetY", u"SetY", PA_SIMPLE);
        mkprop(u"K", u"GetX", u"SetX", PA_KEYED);
        mkprop(u"N", u"GetX", u"SetX", PA_NUMBERED);
        mkprop(u"Priv", u"GetPriv", nullptr, PA_SIMPLE);
        mkprop(u"NoSet", u"GetX", nullptr, PA_SIMPLE);
        mkprop(u"NoGet", nullptr, u"SetX", PA_SIMPLE);
        mkprop(u"Bad", u"GetBad", nullptr, PA_SIMPLE);
        mkprop(u"C", u"GetC", nullptr, W(PA_SIMPLE) | FA_SHARED, SYMK_PUBLIC | SYMK_SHARED);
        // a shared property over a shared field
        mkfield(u"Pt", u"ShStore", 1, FA_SHARED, SYMK_SHARED);
        mkfn(u"Pt", U"'r←GetS' 'r←ShStore'", u"GetS", FA_PUBLIC | FA_SHARED | FA_PROPGET);
        mkfn(u"Pt", U"'SetS a' 'ShStore←a.NewValue'", u"SetS", FA_PUBLIC | FA_SHARED | FA_PROPSET);
        mkprop(u"S", u"GetS", u"SetS", W(PA_SIMPLE) | FA_SHARED, SYMK_PUBLIC | SYMK_SHARED);
        // methods that use the properties from inside
        mkfn(u"Pt", U"'r←Twice' 'r←2×X'", u"Twice", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Pt", U"'Bump' 'X←X+1'", u"Bump", FA_PUBLIC | FA_INSTANCE);
        mkfn(u"Pt", U"'r←SeePriv' 'r←Priv'", u"SeePriv", FA_PUBLIC | FA_INSTANCE);
        for (const char16_t* f : {u"Twice", u"Bump", u"SeePriv"}) kindword(node(space(u"Pt"), f)) |= SYMK_PUBLIC;
        ASSERT_EQ(run(U"I←⎕NEW Pt"), 0u);
    }
    static void mkprop(const char16_t* name, const char16_t* get, const char16_t* set, W kind,
                       uint32_t symbits = SYMK_PUBLIC) {
        handprop(u"Pt", name, get, set, kind, symbits);
    }
    static int64_t val(const char16_t* name) { return ival(symget(look(name))); }
};

// Reading and assigning run the accessors wherever the name stands, from
// outside and from the class's own code.
TEST_F(OoProp, AccessorsRunWhereThePropertyStands) {
    struct Case {
        const char32_t* line;
        int64_t r;
    } cases[] = {
        {U"r←I.X", 0},
        {U"I.X←5 ⋄ r←I.X", 5},
        {U"r←I.X+1", 6},
        {U"r←1+I.X×2", 11},
        {U"r←(I.X←3)+1", 4},              // the assigned value goes on past the set function
        {U"r←I.X", 3},
        {U"r←{I.X+⍵}10", 13},
        {U"r←(,'Y')≡I.Y", 1},            // the get function is told the name
        {U"I.Y←4 ⋄ r←I.X", 8},            // the set function sees NewValue; its own value is dropped
        {U"r←I.Twice", 16},               // read inside the class's own code
        {U"I.Bump ⋄ I.Bump ⋄ r←I.X", 10},
        {U"r←I.SeePriv", 1010},           // a private accessor serves the class's own code
        {U"r←Pt.C", 42},                  // a shared property through its class
        {U"r←I.C+I.X", 52},
        {U"r←Pt.S", 1},                   // a shared one assigned through its class or an instance
        {U"Pt.S←5 ⋄ r←Pt.S+I.S", 10},
        {U"I.S←6 ⋄ r←Pt.S", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        ASSERT_EQ(run(c.line), 0u);
        EXPECT_EQ(val(u"r"), c.r);
        EXPECT_EQ(curns(), rootns());
        EXPECT_EQ(stateentry(SE_CURINST), 0);
        EXPECT_TRUE(sibase());
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoProp, RefusedReadsAndAssignments) {
    struct Case {
        const char32_t* line;
        uint32_t error;
        int msgno;
    } cases[] = {
        {U"r←I.K", ERR_NONCE, 0},          // KEYED needs an index
        {U"r←I.N", ERR_SYNTAX, 0},         // NUMBERED without a shape function
        {U"I.K←1", ERR_NONCE, 0},
        {U"r←I.Priv", ERR_VALUE, 131},     // Access error: Cannot access a private property accessor
        {U"I.NoSet←1", ERR_SYNTAX, 0},
        {U"r←I.NoGet", ERR_SYNTAX, 0},
        {U"r←Pt.X", ERR_VALUE, 0},         // an instance property in the class
        {U"r←1+I.Bad", ERR_DOMAIN, 0},     // an error in the get function
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(run(c.line), c.error);
        if (c.msgno) {
            EXPECT_EQ(lasterr.msgno, c.msgno);
        }
        si_cutback(0);
        nssetcur(rootns());
        EXPECT_TRUE(sibase());
    }
    // the value kept through every refusal
    ASSERT_EQ(run(U"r←I.X"), 0u);
    EXPECT_EQ(val(u"r"), 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

using OoPropStress = Stressed<OoProp>;

TEST_F(OoPropStress, AccessorsRunWhilePocketsMove) {
    ASSERT_EQ(run(U"I.Y←4 ⋄ r←(I.X←I.X+1)+I.Twice+((,'Y')≡I.Y)"), 0u);
    EXPECT_EQ(val(u"r"), 9 + 16 + 1);   // read right to left: Twice sees X before it is raised
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
