// Type libraries read into workspace records through ITypeLib: the OLE
// Automation library, Scripting's library when it is registered, and a small
// library made here with the cases that matter (an OLE_COLOR parameter, a
// variable argument list, an LCID parameter, accessors, an enumeration's odd
// constants, a coclass with its event interface).  Each test unloads what it
// read and leaves the workspace and the COM references as it found them.
#include <windows.h>

#include <oaidl.h>
#include <oleauto.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "appshell/sesscmd.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "ole/tlibquery.h"
#include "ole/tlibread_win32.h"
#include "ole/tlibrec.h"
#include "platform/pintr.h"
#include "wsfixture.h"

namespace {

std::u16string text(W* t) {
    std::u16string r;
    for (UW i = 0; i < tlb_len(t); i++) r += char16_t(tlb_char(t, i));
    return r;
}
std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }
size_t len(const char16_t* s) { return std::char_traits<char16_t>::length(s); }

int loaded() {
    int n = 0;
    for (W* l = tlb_first(); l; l = tlb_next(l)) n++;
    return n;
}

// The references an object holds, read without changing them.
ULONG refs(IUnknown* u) {
    u->AddRef();
    return u->Release();
}

ITypeLib* stdole() {
    ITypeLib* tl = nullptr;
    return SUCCEEDED(LoadRegTypeLib(GUID{0x00020430, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}, 2, 0, 0, &tl)) ? tl : nullptr;
}

// The type info named name in a library.
ITypeInfo* named(ITypeLib* tl, const wchar_t* name) {
    for (UINT i = 0; i < tl->GetTypeInfoCount(); i++) {
        BSTR b = nullptr;
        ITypeInfo* ti = nullptr;
        if (SUCCEEDED(tl->GetDocumentation(int(i), &b, nullptr, nullptr, nullptr)) && b && !wcscmp(b, name) &&
            SUCCEEDED(tl->GetTypeInfo(i, &ti))) {
            SysFreeString(b);
            return ti;
        }
        SysFreeString(b);
    }
    return nullptr;
}

class TlibReads : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        CoInitialize(nullptr);
        keepstatus = sessionstatustext;
        base = inuse();
        ole = stdole();
        ASSERT_NE(ole, nullptr) << "the OLE Automation library is registered";
        olerefs = refs(ole);
    }
    void TearDown() override {
        while (W* l = tlb_first()) tlb_unload(l);
        EXPECT_EQ(inuse(), base) << "every record released";
        if (ole) {
            EXPECT_EQ(refs(ole), olerefs) << "every type info of the library released";
            ole->Release();
        }
        sessionstatustext = keepstatus;
        intr_arrived = 0;
        CoUninitialize();
        FreshWs::TearDown();
    }
    // The interface, source interface, enum or coclass named name on list s of lib.
    static W* find(W* lib, int s, const char16_t* name) { return tlb_findnamed(tlb_at(lib, s), name, len(name)); }
    ITypeLib* ole = nullptr;
    ULONG olerefs = 0;
    int base = 0;
    void (*keepstatus)(const char32_t*) = nullptr;
};

TEST_F(TlibReads, TheOleAutomationLibraryReadsWithIFontDispAndItsEnumerations) {
    W* lib = tlb_forlib(nullptr, ole, 0);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(tlb_findlib(tlb_stdoleid, 2, 0), lib);
    EXPECT_NE(tlb_findlib(tlb_unknownid, 1, 0), nullptr) << "the pseudo-library comes with it";
    // IFontDisp names the Font dispatch interface, by its IID
    const TlibAlias& fontdisp = tlb_aliases[5];
    ASSERT_EQ(std::u16string(fontdisp.name), u"IFontDisp");
    GUID iid;
    std::memcpy(&iid, fontdisp.guid.b, 16);
    W* font = tlb_findiface(lib, iid, false, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, find(lib, LIB_IFACES, u"Font"));
    EXPECT_EQ(tlb_holder(font), lib);
    EXPECT_EQ(tlb_findiface(nullptr, iid, false, 0), font) << "among all loaded libraries";
    TlibLookup l;
    tlb_lookupinit(&l);
    int partial = 0;
    EXPECT_NE(tlb_findprop(find(lib, LIB_IFACES, u"Font"), u"bold", 4, &l, true, true, &partial), 0);
    EXPECT_EQ(tlb_findprop(find(lib, LIB_IFACES, u"Font"), u"bold", 4, &l, true, false, &partial), 0) << "exact";
    tlb_lookupdone(&l);
    W* tristate = tlb_findenum(lib, u"OLE_TRISTATE", 12);
    ASSERT_NE(tristate, nullptr);
    struct Case {
        const char* item;
        int value;
    } cases[] = {{"Checked", 1}, {"gray", 2}, {"Unchecked", 0}, {"Check", -1}};
    for (const Case& c : cases) {
        ProtectedLocal a;
        protpush(&a, A(mkcstr8(c.item)));
        int32_t type = 0;
        W v = tlb_enumvalue(P(a.pocket), tlb_findenum(tlb_findlib(tlb_stdoleid, 2, 0), u"OLE_TRISTATE", 12), &type);
        EXPECT_EQ(v ? pock_intat(P(v), 0, -9) : -1, c.value) << c.item;
        EXPECT_EQ(type, VT_I4) << c.item;
        if (v) _relpref(&v);
        protdrop(&a);
    }
}

TEST_F(TlibReads, OneLibidAndVersionReadTwiceGivesOneRecord) {
    W* first = tlb_forlib(nullptr, ole, 0);
    const int n = loaded();
    EXPECT_EQ(tlb_forlib(nullptr, ole, 0), first);
    EXPECT_EQ(loaded(), n);
    EXPECT_EQ(tlb_forlib(first, ole, 0), nullptr) << "the current library itself";
}

void interruptreading(const char32_t* text) {
    if (std::u32string(text) == U"Reading Interfaces") intr_arrived = 1;
}

TEST_F(TlibReads, AnInterruptDuringAReadLeavesNoNewLibrary) {
    tlb_unknowntypes();
    const int n = loaded();
    sessionstatustext = interruptreading;
    TLIBATTR* la = nullptr;
    ASSERT_EQ(ole->GetLibAttr(&la), S_OK);
    W* head = tlb_read(ole, la, 0);
    ole->ReleaseTLibAttr(la);
    EXPECT_EQ(intr_arrived, 1) << "the interrupt stays pending for the interpreter";
    EXPECT_EQ(loaded(), n);
    EXPECT_EQ(tlb_findlib(tlb_stdoleid, 2, 0), nullptr);
    EXPECT_EQ(head, tlb_first());
}

[[noreturn]] void noroom(W) { APLERR(ERR_WSFULL); }

TEST_F(TlibReads, AWorkspaceFullDuringAReadLeavesTheBusyCounterDown) {
    // the relocation stress makes room of its own: the heap is filled as it stands
    const uint32_t flags = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    for (W room : {W(0), W(60), W(400)}) {
        ProtectedLocal fill;
        protpush(&fill);
        leaveroom(&fill, room);
        oospace = noroom;
        TLIBATTR* la = nullptr;
        ASSERT_EQ(ole->GetLibAttr(&la), S_OK);
        // after start-up, as in the interpreter, so that the error's clean-ups run
        aplstarted = true;
        lasterr.en = 0;
        if (fast_setjmp(toplevel_jmp) == 0) tlb_read(ole, la, TLRF_QUIET);
        aplstarted = false;
        const uint32_t e = lasterr.en;
        oospace = wscollect;
        ole->ReleaseTLibAttr(la);
        protdrop(&fill);
        EXPECT_EQ(e, ERR_WSFULL) << room;
        EXPECT_EQ(tlb_busy, 0) << room;
        EXPECT_EQ(wscheckguarded(), 0) << room;
        while (W* l = tlb_first()) tlb_unload(l);
    }
    DFLAGS = flags;
}

// Scripting's Dictionary and FileSystemObject, when Wine registers them.
TEST_F(TlibReads, ScriptingMembersAreLookedUpByNameWithTheCaseRules) {
    ITypeLib* tl = nullptr;
    const GUID scripting = {0x420B2830, 0xE718, 0x11CF, {0x89, 0x3D, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x28}};
    if (FAILED(LoadRegTypeLib(scripting, 1, 0, 0, &tl))) GTEST_SKIP() << "Scripting is not registered";
    W* lib = tlb_forlib(nullptr, tl, 0);
    tl->Release();
    ASSERT_NE(lib, nullptr);
    W* dict = find(lib, LIB_IFACES, u"IDictionary");
    ASSERT_NE(dict, nullptr);
    ASSERT_NE(find(lib, LIB_COCLASSES, u"Dictionary"), nullptr);
    ASSERT_NE(find(lib, LIB_COCLASSES, u"FileSystemObject"), nullptr);
    TlibLookup l;
    tlb_lookupinit(&l);
    struct Case {
        const char16_t* name;
        bool ignorecase;
        int found;
    } cases[] = {{u"Exists", false, 1}, {u"exists", false, 0}, {u"exists", true, 1}, {u"Add", false, 1}, {u"Count", false, 2}};
    for (const Case& c : cases) {
        int partial = 0;
        EXPECT_EQ(tlb_findcall(dict, c.name, len(c.name), &l, false, c.ignorecase, &partial), c.found)
            << ascii(c.name) << " " << c.ignorecase;
    }
    EXPECT_EQ(tlb_findvalue(dict, &l) & 6, 6) << "Item's get and put accessors";
    EXPECT_EQ(ascii(tlb_nthnamew(P(tlb_names(tlb_pairrec(&l, LK_GET), tlb_pairrow(&l, LK_GET))), 0)), "Item");
    EXPECT_EQ(tlb_lookupnargs(&l), 1);
    tlb_lookupdone(&l);
    const TlibGuid id = tlb_raw<TlibLibraryRaw>(lib)->libid;
    ProtectedLocal a;
    protpush(&a, A(mkcstr8("ForAppending")));
    W v = tlb_enumvalue(P(a.pocket), tlb_findenum(tlb_findlib(id, 1, 0), u"IOMode", 6), nullptr);
    EXPECT_EQ(v ? pock_intat(P(v), 0, -1) : -1, 8);
    if (v) _relpref(&v);
    protdrop(&a);
}

// A library made for the cases below, saved to a file and loaded back.
class TlibMade : public TlibReads {
protected:
    void SetUp() override {
        TlibReads::SetUp();
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        // one file per process: the shards of the suite run side by side
        path = std::wstring(dir) + L"quoreltlib" + std::to_wstring(GetCurrentProcessId()) + L".tlb";
        ASSERT_TRUE(make());
        ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &tl), S_OK);
        ASSERT_NE(tlb_forlib(nullptr, tl, 0), nullptr);
        // as if fetched from the registry, where the library is not
        tl->AddRef();
        tlb_raw<TlibLibraryRaw>(lib())->typelib = tl;
    }
    void TearDown() override {
        while (W* l = tlb_first()) tlb_unload(l);
        if (tl) {
            EXPECT_EQ(refs(tl), 1u) << "nothing but the test holds the library";
            tl->Release();
        }
        DeleteFileW(path.c_str());
        TlibReads::TearDown();
    }
    bool make() {
        ICreateTypeLib2* ctl = nullptr;
        if (FAILED(CreateTypeLib2(SYS_WIN64, path.c_str(), &ctl))) return false;
        ctl->SetGuid(GUID{0x5A1E0001, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
        ctl->SetVersion(1, 0);
        ctl->SetName(const_cast<LPOLESTR>(L"QuorelTest"));
        ITypeInfo* color = named(ole, L"OLE_COLOR");
        ITypeInfo* dispatch = named(ole, L"IDispatch");
        bool ok = color && dispatch;
        // enumerations
        ICreateTypeInfo* shade = nullptr;
        ok = ok && SUCCEEDED(ctl->CreateTypeInfo(const_cast<LPOLESTR>(L"Shade"), TKIND_ENUM, &shade));
        if (ok) {
            shade->SetGuid(GUID{0x5A1E0002, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
            constant(shade, 0, L"Light", L"Pale", VT_I4, 1);
            constant(shade, 1, L"Dark", L"Light", VT_I4, 2);
        }
        ICreateTypeInfo* odd = nullptr;
        ok = ok && SUCCEEDED(ctl->CreateTypeInfo(const_cast<LPOLESTR>(L"Odd"), TKIND_ENUM, &odd));
        if (ok) {
            odd->SetGuid(GUID{0x5A1E0003, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
            constant(odd, 0, L"Big", L"", VT_UI2, 65535);
            constant(odd, 1, L"Minus", L"", VT_I1, -1);
            constant(odd, 2, L"Truth", L"", VT_BOOL, -1);
        }
        // the dispatch interface and its events
        ICreateTypeInfo* paint = nullptr;
        ok = ok && SUCCEEDED(ctl->CreateTypeInfo(const_cast<LPOLESTR>(L"IPaint"), TKIND_DISPATCH, &paint));
        HREFTYPE hdisp = 0, hcolor = 0, hshade = 0;
        if (ok) {
            paint->SetGuid(GUID{0x5A1E0004, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
            paint->AddRefTypeInfo(dispatch, &hdisp);
            paint->AddImplType(0, hdisp);
            paint->AddRefTypeInfo(color, &hcolor);
            ITypeInfo* shadeinfo = nullptr;
            shade->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&shadeinfo));
            paint->AddRefTypeInfo(shadeinfo, &hshade);
            shadeinfo->Release();
            TYPEDESC variant{}, i4{}, bstr{}, colour{}, shadetd{}, sarr{}, sarrbstr{}, ptrsarr{};
            variant.vt = VT_VARIANT;
            i4.vt = VT_I4;
            bstr.vt = VT_BSTR;
            colour.vt = VT_USERDEFINED;
            colour.hreftype = hcolor;
            shadetd.vt = VT_USERDEFINED;
            shadetd.hreftype = hshade;
            sarr.vt = VT_SAFEARRAY;
            sarr.lptdesc = &variant;
            sarrbstr.vt = VT_SAFEARRAY;
            sarrbstr.lptdesc = &bstr;
            ptrsarr.vt = VT_PTR;
            ptrsarr.lptdesc = &sarrbstr;
            const USHORT INP = PARAMFLAG_FIN;
            UINT k = 0;
            ok = method(paint, k++, 1, INVOKE_FUNC, {L"SetColour", L"c"}, {{colour, INP}}) &&
                 method(paint, k++, 2, INVOKE_FUNC, {L"Many", L"a", L"rest"}, {{i4, INP}, {sarr, INP}}, -1) &&
                 method(paint, k++, 3, INVOKE_FUNC, {L"Localised", L"a", L"l", L"b"},
                        {{i4, INP}, {i4, INP | PARAMFLAG_FLCID}, {bstr, INP}}) &&
                 method(paint, k++, 0, INVOKE_PROPERTYGET, {L"Item", L"Index"}, {{variant, INP}}, 0, VT_VARIANT) &&
                 method(paint, k++, 0, INVOKE_PROPERTYPUT, {L"Item", L"Index"}, {{variant, INP}, {variant, INP}}) &&
                 method(paint, k++, 5, INVOKE_FUNC, {L"Names"}, {}, 0, 0, &ptrsarr) &&
                 method(paint, k++, 6, INVOKE_FUNC, {L"Paint", L"s", L"how"},
                        {{shadetd, INP}, {variant, INP | PARAMFLAG_FOPT}}) &&
                 method(paint, k++, 7, INVOKE_FUNC, {L"Secret"}, {}, 0, 0, nullptr, FUNCFLAG_FRESTRICTED);
            paint->SetFuncDocString(6, const_cast<LPOLESTR>(L"Paints in a shade"));
            VARDESC vd{};
            vd.memid = 10;
            vd.varkind = VAR_DISPATCH;
            vd.elemdescVar.tdesc = colour;
            ok = ok && SUCCEEDED(paint->AddVarDesc(0, &vd)) && SUCCEEDED(paint->SetVarName(0, const_cast<LPOLESTR>(L"Colour")));
        }
        ICreateTypeInfo* events = nullptr;
        ok = ok && SUCCEEDED(ctl->CreateTypeInfo(const_cast<LPOLESTR>(L"PaintEvents"), TKIND_DISPATCH, &events));
        if (ok) {
            events->SetGuid(GUID{0x5A1E0005, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
            HREFTYPE h;
            events->AddRefTypeInfo(dispatch, &h);
            events->AddImplType(0, h);
            TYPEDESC i4{};
            i4.vt = VT_I4;
            ok = method(events, 0, 1, INVOKE_FUNC, {L"Done"}, {}) &&
                 method(events, 1, 2, INVOKE_FUNC, {L"Fail", L"code"}, {{i4, PARAMFLAG_FIN}});
        }
        ICreateTypeInfo* painter = nullptr;
        ok = ok && SUCCEEDED(ctl->CreateTypeInfo(const_cast<LPOLESTR>(L"Painter"), TKIND_COCLASS, &painter));
        if (ok) {
            painter->SetGuid(GUID{0x5A1E0006, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}});
            for (auto [i, from, flags] : {std::tuple{0u, paint, IMPLTYPEFLAG_FDEFAULT},
                                          std::tuple{1u, events, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}) {
                ITypeInfo* info = nullptr;
                HREFTYPE h;
                from->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&info));
                painter->AddRefTypeInfo(info, &h);
                painter->AddImplType(i, h);
                painter->SetImplTypeFlags(i, flags);
                info->Release();
            }
        }
        ok = ok && SUCCEEDED(ctl->SaveAllChanges());
        for (IUnknown* u : std::initializer_list<IUnknown*>{shade, odd, paint, events, painter, color, dispatch})
            if (u) u->Release();
        ctl->Release();
        return ok;
    }
    static void constant(ICreateTypeInfo* ti, UINT i, const wchar_t* name, const wchar_t* doc, VARTYPE vt, int value) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        V_I4(&v) = value;
        if (vt == VT_UI2) V_VT(&v) = VT_UI2, V_UI2(&v) = USHORT(value);
        if (vt == VT_I1) V_VT(&v) = VT_I1, V_I1(&v) = CHAR(value);
        if (vt == VT_BOOL) V_VT(&v) = VT_BOOL, V_BOOL(&v) = VARIANT_BOOL(value);
        VARDESC vd{};
        vd.memid = MEMBERID(0x40000000 + i);
        vd.varkind = VAR_CONST;
        vd.elemdescVar.tdesc.vt = vt;
        vd.lpvarValue = &v;
        ti->AddVarDesc(i, &vd);
        ti->SetVarName(i, const_cast<LPOLESTR>(name));
        if (*doc) ti->SetVarDocString(i, const_cast<LPOLESTR>(doc));
    }
    struct Arg {
        TYPEDESC td;
        USHORT flags;
    };
    static bool method(ICreateTypeInfo* ti, UINT index, MEMBERID id, INVOKEKIND kind, std::vector<const wchar_t*> names,
                       std::vector<Arg> args, SHORT opt = 0, VARTYPE result = VT_VOID, TYPEDESC* resulttd = nullptr,
                       WORD funcflags = 0) {
        std::vector<ELEMDESC> params(args.size());
        for (size_t i = 0; i < args.size(); i++) {
            params[i].tdesc = args[i].td;
            params[i].paramdesc.wParamFlags = args[i].flags;
        }
        FUNCDESC fd{};
        fd.memid = id;
        fd.funckind = FUNC_DISPATCH;
        fd.invkind = kind;
        fd.callconv = CC_STDCALL;
        fd.cParams = SHORT(args.size());
        fd.cParamsOpt = opt;
        fd.lprgelemdescParam = params.empty() ? nullptr : params.data();
        fd.elemdescFunc.tdesc.vt = result;
        if (resulttd) fd.elemdescFunc.tdesc = *resulttd;
        fd.wFuncFlags = funcflags;
        if (FAILED(ti->AddFuncDesc(index, &fd))) return false;
        // a put accessor's last parameter has no name of its own
        UINT n = UINT(names.size());
        return SUCCEEDED(ti->SetFuncAndParamNames(index, const_cast<LPOLESTR*>(names.data()), n));
    }
    W* paint() { return find(lib(), LIB_IFACES, u"IPaint"); }
    // The row of the table in slot s named name.
    static int row(W* f, int s, const char16_t* name) {
        W* m = tlb_at(f, s);
        for (int i = 0; i < tlb_nmembers(m); i++)
            if (!tlb_namecmp(name, len(name), P(tlb_names(m, i)), false)) return i;
        return -1;
    }
    std::wstring path;
    ITypeLib* tl = nullptr;
    // The library read, found again after anything may have moved it.
    static W* lib() {
        static const TlibGuid id = {{0x01, 0x00, 0x1E, 0x5A, 0x34, 0x12, 0x21, 0x43, 1, 2, 3, 4, 5, 6, 7, 8}};
        return tlb_findlib(id, 1, 0);
    }
};

TEST_F(TlibMade, AnOleColorParameterHasItsOwnTypeWordAndAPropertyToo) {
    W* f = paint();
    ASSERT_NE(f, nullptr);
    W* m = tlb_at(f, IF_METHODS);
    int r = row(f, IF_METHODS, u"SetColour");
    ASSERT_GE(r, 0);
    W* t = P(tlb_ptypes(m, r));
    ASSERT_EQ(tlb_npos(t), 1);
    EXPECT_EQ(tlb_pos(t, 0)->type, 256);
    EXPECT_EQ(tlb_pos(t, 0)->flags, PARAMFLAG_FIN);
    EXPECT_EQ(tlb_entry(m, r)->dispid, 1);
    W* props = tlb_at(f, IF_PROPS);
    ASSERT_EQ(tlb_nmembers(props), 1);
    EXPECT_EQ(tlb_pos(P(tlb_result(props, 0)), 0)->type, 256);
    EXPECT_EQ(ascii(tlb_typetext(P(tlb_result(props, 0)), 0)), "VT_COLOR");
}

TEST_F(TlibMade, ParametersAreStoredAsTheLibraryDeclaresThem) {
    W* f = paint();
    ASSERT_NE(f, nullptr);
    W* m = tlb_at(f, IF_METHODS);
    int many = row(f, IF_METHODS, u"Many");
    ASSERT_GE(many, 0);
    W* t = P(tlb_ptypes(m, many));
    ASSERT_EQ(tlb_npos(t), 34) << "the first, the list as an optional VARIANT, 32 more";
    EXPECT_EQ(tlb_pos(t, 0)->type, VT_I4);
    EXPECT_EQ(tlb_pos(t, 1)->type, VT_VARIANT);
    EXPECT_EQ(tlb_pos(t, 1)->flags, PARAMFLAG_FOPT);
    EXPECT_EQ(uint16_t(tlb_pos(t, 33)->flags), PARAMFLAG_FOPT | 0x8000);
    EXPECT_EQ(tlb_entry(m, many)->optional, 33);
    int loc = row(f, IF_METHODS, u"Localised");
    ASSERT_GE(loc, 0);
    EXPECT_EQ(tlb_npos(P(tlb_ptypes(m, loc))), 2) << "the LCID parameter is left out";
    EXPECT_EQ(ascii(tlb_nthnamew(P(tlb_names(m, loc)), 2)), "b");
    EXPECT_EQ(tlb_pos(P(tlb_ptypes(m, loc)), 1)->type, VT_BSTR);
    int names = row(f, IF_METHODS, u"Names");
    ASSERT_GE(names, 0);
    EXPECT_EQ(tlb_pos(P(tlb_result(m, names)), 0)->type, 0x6008);
    EXPECT_EQ(tlb_ptypes(m, names), 0) << "no parameters, no types record";
    int p = row(f, IF_METHODS, u"Paint");
    ASSERT_GE(p, 0);
    W* pt = P(tlb_ptypes(m, p));
    EXPECT_EQ(tlb_pos(pt, 0)->type, VT_USERDEFINED);
    EXPECT_EQ(tlb_at(pt, 1), tlb_findenum(lib(), u"Shade", 5)) << "the enumeration's record";
    EXPECT_EQ(ascii(tlb_typetext(pt, 0)), "Shade");
    EXPECT_EQ(tlb_entry(m, p)->optional, 1);
    EXPECT_EQ(row(f, IF_METHODS, u"Secret"), -1) << "restricted";
    EXPECT_EQ(tlb_entry(m, p)->funcindex, tlb_entry(m, names)->funcindex + 1) << "its index in the type info";
}

std::u16string recordediid;
bool wholelibrary;
int32_t locale3(int32_t object) { return object == 3 ? 1033 : -1; }
bool fullread3(int32_t object) { return object == 3 && wholelibrary; }
void setiid(int32_t, const char16_t* text) { recordediid = text; }

TEST_F(TlibMade, AnObjectsDispatchRevealsItsLibraryAndReadsItsInterface) {
    TlibObjectServices keep = tlibobjsvc;
    tlibobjsvc = {locale3, fullread3, setiid};
    ITypeInfo* info = named(tl, L"IPaint");
    ASSERT_NE(info, nullptr);
    static int self;
    IUnknown* unk = nullptr;
    ASSERT_EQ(CreateStdDispatch(nullptr, &self, info, &unk), S_OK);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    for (bool whole : {true, false}) {
        while (W* l = tlb_first()) tlb_unload(l);
        wholelibrary = whole;
        recordediid.clear();
        W* got = tlb_ofdispatch(3, dispatch);
        ASSERT_NE(got, nullptr) << whole;
        EXPECT_EQ(got, lib());
        EXPECT_EQ(ascii(recordediid), "{5A1E0004-1234-4321-0102-030405060708}");
        W* f = paint();
        ASSERT_NE(f, nullptr) << whole;
        EXPECT_EQ(tlb_at(f, IF_METHODS) != nullptr, whole) << "names only: the interface without members";
        EXPECT_EQ(tlb_at(lib(), LIB_ENUMS) != nullptr, whole) << "names only: nothing else of the library";
    }
    EXPECT_EQ(tlb_ofdispatch(3, dispatch), lib()) << "the library and interface already read";
    dispatch->Release();
    unk->Release();
    info->Release();
    tlibobjsvc = keep;
}

TEST_F(TlibMade, AnEventInterfaceIsReadAsASourceInterfaceOfItsLibrary) {
    ITypeInfo* info = named(tl, L"PaintEvents");
    ASSERT_NE(info, nullptr);
    while (W* l = tlb_first()) tlb_unload(l);
    W* got = tlb_srciface(0, info);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, lib());
    W* events = find(lib(), LIB_SRCIFACES, u"PaintEvents");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(tlb_nmembers(tlb_at(events, IF_METHODS)), 2);
    EXPECT_EQ(tlb_srciface(0, info), lib()) << "read once";
    info->Release();
}

W* madelibrary(int32_t object) {
    static const TlibGuid id = {{0x01, 0x00, 0x1E, 0x5A, 0x34, 0x12, 0x21, 0x43, 1, 2, 3, 4, 5, 6, 7, 8}};
    return object == 4 ? tlb_findlib(id, 1, 0) : nullptr;
}

TEST_F(TlibMade, AnObjectsEventInterfaceIsReadFromItsLibraryOnDemand) {
    TlibQueryServices keep = tlibquerysvc;
    tlibquerysvc.objectlibrary = madelibrary;
    const GUID iid = {0x5A1E0005, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    // the library with its name only, as an object's library is read
    while (W* l = tlb_first()) tlb_unload(l);
    TLIBATTR* la = nullptr;
    ASSERT_EQ(tl->GetLibAttr(&la), S_OK);
    tlb_read(tl, la, TLRF_NAMESONLY | TLRF_QUIET);
    tl->ReleaseTLibAttr(la);
    tl->AddRef();
    tlb_raw<TlibLibraryRaw>(lib())->typelib = tl;
    EXPECT_EQ(tlb_at(lib(), LIB_SRCIFACES), nullptr);
    EXPECT_EQ(tlb_srcofobj(4, iid), lib());
    W* events = find(lib(), LIB_SRCIFACES, u"PaintEvents");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(tlb_nmembers(tlb_at(events, IF_METHODS)), 2);
    EXPECT_EQ(tlb_srcofobj(5, iid), nullptr) << "an object without a library";
    tlibquerysvc = keep;
}

TEST_F(TlibMade, TheDefaultMemberIsItemsGetAndPutAccessors) {
    W* f = paint();
    ASSERT_NE(f, nullptr);
    TlibLookup l;
    tlb_lookupinit(&l);
    EXPECT_EQ(tlb_findvalue(f, &l), 2 | 4) << "Item's get and put accessors";
    EXPECT_EQ(ascii(tlb_nthnamew(P(tlb_names(tlb_pairrec(&l, LK_GET), tlb_pairrow(&l, LK_GET))), 0)), "Item");
    int partial = 0;
    EXPECT_EQ(tlb_findprop(f, u"Item", 4, &l, true, false, &partial), 0) << "Item takes an index";
    EXPECT_EQ(partial, 1);
    EXPECT_EQ(tlb_findcall(f, u"item", 4, &l, true, true, &partial), 2 | 4);
    EXPECT_EQ(tlb_findcall(f, u"item", 4, &l, true, false, &partial), 0);
    tlb_lookupdone(&l);
}

TEST_F(TlibMade, EnumerationConstantsReadByTheirTypes) {
    W* e = tlb_findenum(lib(), u"Odd", 3);
    ASSERT_NE(e, nullptr);
    W* items = tlb_at(e, ENUM_ITEMS);
    ASSERT_EQ(pshape(items)[0], 3u);
    const int want[] = {-1, 255, 1};
    for (int r = 0; r < 3; r++) {
        W* v = P(static_cast<W*>(pdata(items))[r * ENUMCOLS + ENUMCOL_VALUE]);
        EXPECT_EQ(pock_intat(v, 0, -9), want[r]) << r;
    }
    EXPECT_EQ(static_cast<W*>(pdata(items))[2 * ENUMCOLS + ENUMCOL_VALUE], rootarea[RW_ONE]) << "the shared boolean 1";
    EXPECT_EQ(tlb_raw<TlibEnumRaw>(e)->valuetype, VT_BOOL) << "the last constant's type";
    ProtectedLocal a;
    protpush(&a, A(mkcstr8("light")));
    W v = tlb_enumvalue(P(a.pocket), tlb_findenum(lib(), u"Shade", 5), nullptr);
    EXPECT_EQ(v ? pock_intat(P(v), 0, -1) : -1, 2) << "Dark's description before Light's name";
    if (v) _relpref(&v);
    protdrop(&a);
}

TEST_F(TlibMade, TheCoclassLinksItsInterfacesAndEventsAreNumbered) {
    W* co = find(lib(), LIB_COCLASSES, u"Painter");
    ASSERT_NE(co, nullptr);
    W* k = tlb_at(co, CO_IFACES);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(tlb_at(k, LINK_TO), paint());
    W* s = tlb_at(co, CO_SRCIFACES);
    ASSERT_NE(s, nullptr);
    W* events = find(lib(), LIB_SRCIFACES, u"PaintEvents");
    EXPECT_EQ(tlb_at(s, LINK_TO), events);
    EXPECT_EQ(find(lib(), LIB_IFACES, u"PaintEvents"), nullptr);
    int32_t n = -1;
    const GUID eventsiid = {0x5A1E0005, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(tlb_eventnumber(lib(), 0, &eventsiid, 2, &n), 1);
    EXPECT_EQ(n, 1);
    const GUID clsid = {0x5A1E0006, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    const GUID iid = {0x5A1E0004, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(tlb_findiface(lib(), iid, false, 0), paint());
    EXPECT_EQ(tlb_findiface(nullptr, clsid, false, 0), paint()) << "the coclass's dispatch interface";
}

TEST_F(TlibMade, AMemberIsDescribedWithItsDocumentation) {
    W* f = paint();
    ASSERT_NE(f, nullptr);
    ProtectedLocal v;
    protpush(&v, A(tlb_memberdesc(f, tlb_at(f, IF_METHODS), row(f, IF_METHODS, u"Paint"), true)));
    W* d = P(v.pocket);
    ASSERT_EQ(pocketcount(d), 4u);
    auto item = [&](UW i) { return P(static_cast<W*>(pdata(P(v.pocket)))[i]); };
    EXPECT_EQ(ascii(text(item(0))), "VT_VOID");
    EXPECT_EQ(ascii(text(item(1))), "Paints in a shade");
    EXPECT_EQ(ascii(text(P(static_cast<W*>(pdata(item(3)))[0]))), "[how]");
    protdrop(&v);
}

}  // namespace
