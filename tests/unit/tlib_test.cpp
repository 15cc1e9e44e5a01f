// Type-library records built by hand: their layout and lists, the loaded
// list and the pseudo-library, unloading with the libraries only it referred
// to, and the questions asked of them (member lookup with its case and
// argument rules, default members, enumerations, name lists, event numbers,
// type texts, member descriptions, kept lookups).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "ole/tlibquery.h"
#include "ole/tlibrec.h"
#include "ole/vtnames.h"
#include "wsfixture.h"

namespace {

std::u16string text(W* t) {
    std::u16string r;
    for (UW i = 0; i < tlb_len(t); i++) r += char16_t(tlb_char(t, i));
    return r;
}
std::u16string nameof(W* rec) { return text(tlb_at(rec, 1)); }

TlibGuid guid(uint8_t first) {
    TlibGuid g{};
    g.b[0] = first;
    return g;
}

struct Param {
    int16_t type, flags;
};
struct Member {
    std::vector<std::u16string> names;
    int32_t dispid;
    std::vector<Param> params;
    int result = 3;   // -1: no result type
    uint8_t optional = 0, flags = 0;
};

int released = 0;
void countrelease(void*) { released++; }

class TlibRecords : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        keepcom = tlibcom;
        keepquery = tlibquerysvc;
        tlibcom.release = countrelease;
        released = 0;
        base = inuse();
        protpushn(held, 4);
    }
    void TearDown() override {
        prot_cutback(&held[3]);
        while (W* l = tlb_first()) tlb_unload(l);
        EXPECT_EQ(inuse(), base) << "every record released";
        tlibcom = keepcom;
        tlibquerysvc = keepquery;
        FreshWs::TearDown();
    }
    // A library on the loaded list, kept in held[k] with one more reference.
    W* library(int k, uint8_t id, const char16_t* name) {
        W* l = tlb_new(guid(id), 1, 0, 0, 0);
        tlb_pushloaded(l);
        hold(k, l);
        W* nm = mkwstr(name);
        tlb_slot(P(held[k].pocket), LIB_NAME) = A(nm);
        return P(held[k].pocket);
    }
    void hold(int k, W* r) {
        if (isref(held[k].pocket)) _relpref(&held[k].pocket);
        pcount(r)++;
        held[k].pocket = A(r);
    }
    // Slot s of the record in held[k] becomes a table of these members.
    static void table(ProtectedLocal* owner, int s, const std::vector<Member>& ms) {
        W* m = tlb_newmembers(int(ms.size()));
        tlb_slot(P(owner->pocket), s) = A(m);
        auto at = [&]() { return P(tlb_slot(P(owner->pocket), s)); };
        for (int i = 0; i < int(ms.size()); i++) {
            std::vector<const char16_t*> nm;
            for (const std::u16string& n : ms[i].names) nm.push_back(n.c_str());
            W* names = tlb_namestext(nm.data(), int(nm.size()));
            tlb_names(at(), i) = A(names);
            if (!ms[i].params.empty()) {
                W* t = tlb_newtypes(int(ms[i].params.size()));
                for (int j = 0; j < int(ms[i].params.size()); j++) {
                    tlb_pos(t, j)->type = ms[i].params[j].type;
                    tlb_pos(t, j)->flags = ms[i].params[j].flags;
                }
                tlb_ptypes(at(), i) = A(t);
            }
            if (ms[i].result >= 0) {
                W* t = tlb_newtypes(1);
                tlb_pos(t, 0)->type = int16_t(ms[i].result);
                tlb_result(at(), i) = A(t);
            }
            TlibEntry* e = tlb_entry(at(), i);
            e->dispid = ms[i].dispid;
            e->optional = ms[i].optional;
            e->flags = ms[i].flags;
        }
    }
    // An interface of library held[k] with these properties, gets and methods, into held[into].
    W* iface(int k, int into, const char16_t* name, const std::vector<Member>& props,
             const std::vector<Member>& gets, const std::vector<Member>& methods, bool source = false) {
        W* f = source ? tlb_newsrciface(&held[k], guid(uint8_t(0x70 + into)), name)
                      : tlb_newiface(&held[k], guid(uint8_t(0x60 + into)), name);
        hold(into, f);
        if (!props.empty()) table(&held[into], IF_PROPS, props);
        if (!gets.empty()) table(&held[into], IF_GET, gets);
        if (!methods.empty()) table(&held[into], IF_METHODS, methods);
        return P(held[into].pocket);
    }
    // An enumeration of library held[k] with rows of (name, description, value).
    W* enumeration(int k, const char16_t* name, const std::vector<std::vector<std::u16string>>& rows) {
        tlb_newenum(&held[k], guid(0x50), name);
        W* m = getmatrix(ET_NESTED, rows.size(), ENUMCOLS);
        W* e = tlb_at(P(held[k].pocket), LIB_ENUMS);
        tlb_slot(e, ENUM_ITEMS) = A(m);
        for (size_t r = 0; r < rows.size(); r++)
            for (int c = 0; c < ENUMCOLS; c++) {
                W v = c == ENUMCOL_VALUE ? A(mkint(std::stoi(std::string(rows[r][2].begin(), rows[r][2].end()))))
                                         : A(mkwstr(rows[r][c].c_str()));
                W* items = tlb_at(tlb_at(P(held[k].pocket), LIB_ENUMS), ENUM_ITEMS);
                static_cast<W*>(pdata(items))[r * ENUMCOLS + c] = v;
            }
        return tlb_at(P(held[k].pocket), LIB_ENUMS);
    }
    ProtectedLocal held[4];
    int base = 0;
    TlibComServices keepcom{};
    TlibQueryServices keepquery{};
};

TEST_F(TlibRecords, RecordsHaveTheirTagsSizesAndSlotsAndListsRunNewestFirst) {
    library(0, 1, u"Lib");
    tlb_newenum(&held[0], guid(0x11), u"First");
    tlb_newenum(&held[0], guid(0x12), u"Second");
    tlb_newiface(&held[0], guid(1), u"I");
    tlb_newsrciface(&held[0], guid(2), u"S");
    tlb_newcoclass(&held[0], guid(3), u"C");
    W* lib = P(held[0].pocket);
    W* second = tlb_at(lib, LIB_ENUMS);
    W* first = tlb_next(second);
    struct Case {
        W* rec;
        uint32_t tag;
        W words, slots;
    } cases[] = {
        {lib, TAG_TLIBLIBRARY, 18, 6},
        {second, TAG_TLIBENUM, 11, 2},
        {tlb_at(lib, LIB_IFACES), TAG_TLIBIFACE, 16, 7},
        {tlb_at(lib, LIB_SRCIFACES), TAG_TLIBSRCIFACE, 16, 7},
        {tlb_at(lib, LIB_COCLASSES), TAG_TLIBCOCLASS, 11, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ptag(c.rec), c.tag);
        EXPECT_TRUE(istlibobj(c.rec));
        EXPECT_EQ(pwords(c.rec), c.words) << std::hex << c.tag;
        EXPECT_EQ(c.rec[4], c.slots) << std::hex << c.tag;
        if (c.rec == lib) continue;
        EXPECT_EQ(pcount(c.rec), 1u) << "the list's one reference";
        EXPECT_EQ(tlb_holder(c.rec), lib);
    }
    EXPECT_EQ(tlb_next(first), nullptr);
    EXPECT_EQ(nameof(first), u"First");
    EXPECT_EQ(nameof(second), u"Second");
    EXPECT_EQ(tlb_raw<TlibEnumRaw>(first)->guid.b[0], 0x11);
    EXPECT_EQ(tlb_raw<TlibLibraryRaw>(lib)->one, 1);
    EXPECT_EQ(tlb_findlib(guid(1), 1, 0), lib);
    EXPECT_EQ(tlb_findlib(guid(1), 1, 1), nullptr) << "another minor version is another library";
    auto loose = [](W* r, W words, W slots, uint32_t tag) {
        EXPECT_EQ(pwords(r), words);
        EXPECT_EQ(r[4], slots);
        EXPECT_EQ(ptag(r), tag);
        W v = A(r);
        _relpref(&v);
    };
    loose(tlb_newmembers(2), 13, 6, TAG_TLIBMEMBERS);
    struct Types {
        int k;
        W words;
    } types[] = {{1, 7}, {2, 8}, {3, 10}, {34, 56}};
    for (const Types& t : types) loose(tlb_newtypes(t.k), t.words, t.k, TAG_TLIBTYPES);
    EXPECT_EQ(tlb_newmembers(0), nullptr);
    W* plain = getarray(ET_INT32, 1, 1);
    EXPECT_FALSE(istlibobj(plain));
    W v = A(plain);
    _relpref(&v);
}

TEST_F(TlibRecords, TheUnknownTypesLibraryIsMadeOnceAndNamesInterfacesByTheirIid) {
    W* u = tlb_unknowntypes();
    EXPECT_EQ(tlb_unknowntypes(), u);
    EXPECT_EQ(tlb_first(), u);
    EXPECT_EQ(nameof(u), u"Unknown Types");
    hold(0, u);
    TlibGuid iid = tlb_stdoleid;
    W* f = tlb_newunknown(&held[0], iid);
    EXPECT_EQ(nameof(f), u"{00020430-0000-0000-C000-000000000046}");
    EXPECT_EQ(tlb_at(P(held[0].pocket), LIB_IFACES), f);
    EXPECT_EQ(tlb_at(f, IF_METHODS), nullptr);
}

TEST_F(TlibRecords, UnloadingTakesTheLibrariesOnlyItReferredToAndTheLinksToIt) {
    library(0, 1, u"Main");
    library(1, 2, u"OnlyMain");
    library(2, 3, u"AlsoHeld");
    library(3, 4, u"Other");
    tlb_pushlink(&held[0], LIB_REFERENCED, P(held[1].pocket));
    tlb_pushlink(&held[0], LIB_REFERENCED, P(held[2].pocket));
    tlb_pushlink(&held[3], LIB_REFERENCED, P(held[0].pocket));
    // a type of Other refers to an enum of Main
    W* e = tlb_newenum(&held[0], guid(9), u"Colours");
    ProtectedLocal en;
    protpush(&en, A(e));
    pcount(e)++;
    // held[1] holds IOther from here on: OnlyMain keeps the list's and the link's references
    iface(3, 1, u"IOther", {{{u"Tint"}, 1, {}}}, {}, {});
    W* res = P(tlb_result(tlb_at(P(held[1].pocket), IF_PROPS), 0));
    e = P(en.pocket);
    tlb_slot(res, 1) = A(e);
    pcount(e)++;
    W* alsoheld = P(held[2].pocket);
    tlb_unload(P(held[0].pocket));
    EXPECT_EQ(tlb_findlib(guid(1), 1, 0), nullptr);
    EXPECT_EQ(tlb_findlib(guid(2), 1, 0), nullptr) << "only Main referred to it";
    EXPECT_EQ(tlb_findlib(guid(3), 1, 0), alsoheld) << "held elsewhere: kept";
    EXPECT_EQ(tlb_at(P(held[3].pocket), LIB_REFERENCED), nullptr) << "the link to Main is gone";
    EXPECT_EQ(pcount(e), 3u) << "Other's type, the test and Main's list that is still held";
    EXPECT_EQ(P(tlb_slot(res, 1)), e);
    protdrop(&en);
}

TEST_F(TlibRecords, AComPointerIsReleasedWithItsRecord) {
    library(0, 1, u"Lib");
    W* f = tlb_newiface(&held[0], guid(1), u"I");
    tlb_raw<TlibIfaceRaw>(f)->typeinfo = &released;
    tlb_raw<TlibLibraryRaw>(P(held[0].pocket))->typelib = &released;
    tlb_unload(P(held[0].pocket));
    EXPECT_EQ(released, 0) << "the test still holds the library";
    _relpref(&held[0].pocket);
    EXPECT_EQ(released, 2);
}

int asked = 0, answer = 0;
int answerbox(void*, const char16_t* text, const char16_t* caption, uint32_t style) {
    asked++;
    EXPECT_EQ(std::u16string(caption), u"Quorel Vessa-64");
    EXPECT_EQ(std::u16string(text), u"This Type Library is in use. Do you want to unload it anyway?");
    EXPECT_EQ(style, MB_YESNOBOX | MB_QUESTIONICON | MB_TASKMODALBOX);
    return answer;
}

TEST_F(TlibRecords, ALibraryInUseIsUnloadedOnlyWhenTheUserAgrees) {
    BoxServices keep = boxsvc;
    boxsvc.show = answerbox;
    unsetenv("QUOREL_NOPOPUPS");
    const uint32_t options = optionword;
    optionword &= ~OW_NOTINTERACTIVE;
    asked = 0;
    library(0, 1, u"Used");
    {
        W* l = tlb_findlib(guid(1), 1, 0);
        struct Case {
            int answer, result, asks;
            bool loaded;
        } cases[] = {{BOX_NO, 0, 1, true}, {BOX_YES, 1, 2, false}};
        for (const Case& c : cases) {
            answer = c.answer;
            EXPECT_EQ(tlb_unloadask(guid(1)), c.result);
            EXPECT_EQ(asked, c.asks);
            EXPECT_EQ(tlb_findlib(guid(1), 1, 0) == l, c.loaded);
        }
    }
    EXPECT_EQ(tlb_unloadask(guid(1)), 0) << "no longer loaded";
    library(1, 2, u"Unused");
    _relpref(&held[1].pocket);
    EXPECT_EQ(tlb_unloadask(guid(2)), 1);
    EXPECT_EQ(asked, 2) << "held by the list alone: no question";
    EXPECT_EQ(tlb_findlib(guid(2), 1, 0), nullptr);
    optionword = options;
    boxsvc = keep;
}

TEST_F(TlibRecords, EnumerationsByNameAgreeOverTheShorterLengthIgnoringCaseNewestFirst) {
    library(0, 1, u"Lib");
    tlb_newenum(&held[0], guid(1), u"Colour");
    tlb_newenum(&held[0], guid(2), u"ColorIndex");
    W* lib = P(held[0].pocket);
    struct Case {
        const char16_t* name;
        const char16_t* found;
    } cases[] = {
        {u"Color", u"ColorIndex"}, {u"COLORINDEXES", u"ColorIndex"}, {u"colou", u"Colour"}, {u"Shade", nullptr},
    };
    for (const Case& c : cases) {
        W* e = tlb_findenum(lib, c.name, std::char_traits<char16_t>::length(c.name));
        if (!c.found) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(nameof(e), c.found);
    }
    EXPECT_EQ(nameof(tlb_findnamed(tlb_at(lib, LIB_ENUMS), u"Colour", 6)), u"Colour");
    EXPECT_EQ(tlb_findnamed(tlb_at(lib, LIB_ENUMS), u"colour", 6), nullptr) << "exact";
    EXPECT_EQ(tlb_findnamed(tlb_at(lib, LIB_ENUMS), u"Colou", 5), nullptr) << "whole length";
}

class TlibQueries : public TlibRecords {
protected:
    void SetUp() override {
        TlibRecords::SetUp();
        tlb_lookupinit(&l);
        library(0, 1, u"Lib");
    }
    void TearDown() override {
        tlb_lookupdone(&l);
        TlibRecords::TearDown();
    }
    // The Value interface: a property Value, a get accessor Value with an
    // index, a get accessor Count that only returns, and methods.
    W* valueiface() {
        return iface(0, 1, u"IValue", {{{u"Value"}, 0, {}}, {{u"Name"}, 5, {}}},
                     {{{u"Value", u"Index"}, 0, {{3, 1}}}, {{u"Count", u"retval"}, 7, {{0x4003, 10}}}},
                     {{{u"Add", u"Key", u"Item"}, 0, {{8, 1}, {12, 17}}, 11, 1}, {{u"Remove"}, 0, {}, -1}});
    }
    static int findprop(W* f, const char16_t* name, bool noargs, bool ignorecase, TlibLookup* l, int* partial) {
        return tlb_findprop(f, name, std::char_traits<char16_t>::length(name), l, noargs, ignorecase, partial);
    }
    TlibLookup l;
};

struct Request : TlibInfoRequest {
    Request(int32_t f) : TlibInfoRequest{f, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0} {}
    ~Request() {
        for (char16_t* t : {name, documentation, typetext, ifacename, helpfile}) std::free(t);
    }
    static std::string str(const char16_t* t) { return t ? std::string(t, t + std::char_traits<char16_t>::length(t)) : "(null)"; }
};

TEST_F(TlibQueries, AReferenceFindsThePropertyAndCallsTheIndexedGetAccessorPartial) {
    W* f = valueiface();
    int partial = -1;
    EXPECT_EQ(findprop(f, u"Value", true, false, &l, &partial), 1);
    EXPECT_EQ(partial, 1);
    EXPECT_EQ(tlb_pairrec(&l, LK_PROP), tlb_at(f, IF_PROPS));
    EXPECT_EQ(tlb_pairrow(&l, LK_PROP), 0);
    EXPECT_EQ(tlb_pairrec(&l, LK_GET), nullptr) << "the get accessor takes an index";
    EXPECT_EQ(findprop(f, u"Value", false, false, &l, &partial), 3);
    EXPECT_EQ(tlb_pairrow(&l, LK_GET), 0);
    int found = tlb_findcall(f, u"Value", 5, &l, true, false, &partial);
    EXPECT_EQ(found, 2) << "the call takes the indexed get accessor";
    EXPECT_EQ(partial, 1);
    EXPECT_EQ(tlb_findcall(f, u"Add", 3, &l, true, false, &partial), 1);
    EXPECT_EQ(partial, 0) << "a method alone is no partial find";
    EXPECT_EQ(tlb_pairrow(&l, LK_METHOD), 0);
}

TEST_F(TlibQueries, NamesCompareExactlyUnlessCaseIsIgnored) {
    W* f = valueiface();
    struct Case {
        const char16_t* name;
        bool ignorecase;
        int found;
    } cases[] = {
        {u"Value", false, 1}, {u"value", false, 0}, {u"value", true, 1}, {u"NAME", true, 1},
        {u"Valu", true, 0},   {u"Values", true, 0}, {u"", true, 0},
    };
    for (const Case& c : cases) {
        int partial = 0;
        EXPECT_EQ(findprop(f, c.name, true, c.ignorecase, nullptr, &partial) != 0, c.found != 0)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << " " << c.ignorecase;
    }
    EXPECT_EQ(findprop(nullptr, u"Value", true, true, nullptr, nullptr), 0) << "no interface";
}

TEST_F(TlibQueries, AGetAccessorThatOnlyReturnsTakesNoArguments) {
    W* f = valueiface();
    int partial = 0;
    EXPECT_EQ(findprop(f, u"Count", true, false, &l, &partial), 2);
    EXPECT_EQ(tlb_nargs(tlb_at(f, IF_GET), 1), 0);
    EXPECT_EQ(tlb_nargs(tlb_at(f, IF_GET), 0), 1);
    EXPECT_EQ(tlb_lookupnargs(&l), 0);
}

TEST_F(TlibQueries, TheDefaultMemberIsTheLastRowWithDispidZeroOfEachTable) {
    W* f = valueiface();
    EXPECT_EQ(tlb_findvalue(f, &l), 1 | 2 | 16);
    EXPECT_EQ(tlb_pairrow(&l, LK_METHOD), 1) << "of two methods with DISPID 0 the later";
    EXPECT_EQ(tlb_pairrow(&l, LK_PROP), 0);
    EXPECT_EQ(tlb_findvalue(nullptr, &l), 0);
}

TEST_F(TlibQueries, AKeptLookupComesBackWithItsRowsAndReleasesItsReferences) {
    W* e = enumeration(0, u"Shade", {{u"a", u"", u"1"}, {u"b", u"", u"2"}, {u"c", u"", u"3"}, {u"d", u"", u"4"}});
    tlb_setpair(&l, LK_ENUMITEM, e, 3);
    tlb_setpair(&l, LK_ENUM, e, 0);
    EXPECT_EQ(pcount(e), 3u);
    ProtectedLocal kept;
    protpush(&kept, A(tlb_lookupsave(&l)));
    EXPECT_EQ(ptag(P(kept.pocket)), TAG_TLIBLOOKUP);
    EXPECT_EQ(pwords(P(kept.pocket)), 22);
    TlibLookup back;
    tlb_lookupinit(&back);
    tlb_lookupload(&back, P(kept.pocket));
    EXPECT_EQ(tlb_pairrec(&back, LK_ENUMITEM), tlb_at(P(held[0].pocket), LIB_ENUMS));
    EXPECT_EQ(tlb_pairrow(&back, LK_ENUMITEM), 3);
    EXPECT_EQ(tlb_pairrec(&back, LK_ENUM), tlb_pairrec(&back, LK_ENUMITEM));
    EXPECT_EQ(tlb_pairrec(&back, LK_METHOD), nullptr);
    tlb_lookupdone(&back);
    protdrop(&kept);
    EXPECT_EQ(pcount(tlb_at(P(held[0].pocket), LIB_ENUMS)), 3u);
}

TEST_F(TlibQueries, EnumerationItemsAreFoundByNameOrDescriptionAndValuedIgnoringCase) {
    enumeration(0, u"Older", {{u"Red", u"", u"9"}});
    W* e = enumeration(0, u"Shade", {{u"Light", u"Red", u"1"}, {u"Red", u"Dark", u"2"}, {u"Mid", u"", u"3"}});
    W* lib = P(held[0].pocket);
    ASSERT_EQ(tlb_findenumitem(lib, u"Red", 3, &l), 1);
    EXPECT_EQ(tlb_pairrec(&l, LK_ENUMITEM), e) << "newest enumeration first";
    EXPECT_EQ(tlb_pairrow(&l, LK_ENUMITEM), 0) << "row 0's description";
    EXPECT_EQ(tlb_findenumitem(lib, u"red", 3, &l), 0) << "exact";
    EXPECT_EQ(tlb_findenumname(lib, u"Older", 5, &l), 1);
    EXPECT_EQ(nameof(tlb_pairrec(&l, LK_ENUM)), u"Older");
    EXPECT_EQ(tlb_findenumname(lib, u"older", 5, &l), 0);
    struct Case {
        const char* item;
        int value;
    } cases[] = {{"RED", 1}, {"dark", 2}, {"mid", 3}, {"Light", 1}, {"Mi", -1}, {"Mids", -1}};
    for (const Case& c : cases) {
        ProtectedLocal a;
        protpush(&a, A(mkcstr8(c.item)));
        int32_t type = -1;
        W v = tlb_enumvalue(P(a.pocket), tlb_at(P(held[0].pocket), LIB_ENUMS), &type);
        if (c.value < 0) {
            EXPECT_EQ(v, 0) << c.item;
        } else {
            EXPECT_NE(v, 0) << c.item;
            EXPECT_EQ(v ? pock_intat(P(v), 0, -9) : -9, c.value) << c.item;
        }
        if (v) _relpref(&v);
        protdrop(&a);
    }
}

TEST_F(TlibQueries, EnumerationsOfReferencedLibrariesAreSearchedToo) {
    library(1, 2, u"Ref");
    enumeration(1, u"ColorIndex", {{u"Black", u"", u"0"}, {u"White", u"Snow", u"1"}});
    tlb_pushlink(&held[0], LIB_REFERENCED, P(held[1].pocket));
    W* lib = P(held[0].pocket);
    EXPECT_EQ(tlb_findenumname(lib, u"ColorIndex", 10, &l), 0);
    EXPECT_EQ(tlb_findenumname_all(lib, u"ColorIndex", 10, &l), 1);
    EXPECT_EQ(tlb_findenumitem_all(lib, u"Snow", 4, &l), 1);
    EXPECT_EQ(tlb_pairrow(&l, LK_ENUMITEM), 1);
    ProtectedLocal rows;
    protpush(&rows, A(tlb_enumrows(lib, u"color", 5)));
    ASSERT_TRUE(isref(rows.pocket));
    ASSERT_EQ(pocketcount(P(rows.pocket)), 2u);
    lib = P(held[0].pocket);
    W* second = P(static_cast<W*>(pdata(P(rows.pocket)))[1]);
    W* items = static_cast<W*>(pdata(second));
    EXPECT_EQ(text(P(items[0])), u"White");
    EXPECT_EQ(pock_intat(P(items[1]), 0, -1), 1) << "the value second";
    EXPECT_EQ(text(P(items[2])), u"Snow");
    protdrop(&rows);
    EXPECT_EQ(tlb_enumrows(lib, u"Shade", 5), nullptr);
}

TEST_F(TlibQueries, NameListsRunInTheirOrderAndAnEmptyOneHasACharacterPrototype) {
    ProtectedLocal v;
    protpush(&v, A(tlb_enumnames(P(held[0].pocket))));
    EXPECT_EQ(pocketcount(P(v.pocket)), 0u);
    W proto = static_cast<W*>(pdata(P(v.pocket)))[0];
    ASSERT_TRUE(isref(proto));
    EXPECT_TRUE(typeinfo[ptype(P(proto))].flags & TF_CHAR);
    EXPECT_EQ(pocketcount(P(proto)), 0u);
    _relpref(&v.pocket);
    enumeration(0, u"First", {});
    enumeration(0, u"Second", {});
    valueiface();
    struct Case {
        W* (*list)(W*);
        int of;   // the held record
        std::vector<std::u16string> names;
    } cases[] = {
        {tlb_enumnames, 0, {u"First", u"Second"}},
        {tlb_methodnames, 1, {u"Add", u"Remove"}},
        {tlb_membernames, 1, {u"Value", u"Name", u"Value", u"Count"}},
    };
    for (const Case& c : cases) {
        v.pocket = A(c.list(P(held[c.of].pocket)));
        ASSERT_EQ(pocketcount(P(v.pocket)), c.names.size());
        for (size_t i = 0; i < c.names.size(); i++)
            EXPECT_EQ(text(P(static_cast<W*>(pdata(P(v.pocket)))[i])), c.names[i]);
        _relpref(&v.pocket);
    }
    protdrop(&v);
}

// Object 5 is connected to the interface named B only.
bool connectedtob(int32_t object, W* srciface) { return object == 5 && nameof(srciface) == u"B"; }

TEST_F(TlibQueries, EventsAreNumberedAcrossTheSourceInterfacesInListOrder) {
    tlibquerysvc.connected = connectedtob;
    // pushed B first, so that the list runs A, B
    iface(0, 1, u"B", {}, {}, {{{u"b0"}, 20, {}}, {{u"b1"}, 21, {}}}, true);
    iface(0, 2, u"A", {}, {}, {{{u"a0"}, 10, {}}, {{u"a1"}, 11, {}}, {{u"a2"}, 12, {}}}, true);
    W* lib = P(held[0].pocket);
    int32_t n = -1, row = -1;
    EXPECT_EQ(tlb_eventnumber(lib, 5, nullptr, 21, &n), 1);
    EXPECT_EQ(n, 4) << "B's second event";
    EXPECT_EQ(tlb_eventnumber(lib, 5, nullptr, 11, &n), 0) << "not connected to A";
    EXPECT_EQ(tlb_eventnumber(lib, 6, &tlb_raw<TlibIfaceRaw>(P(held[2].pocket))->iid, 11, &n), 1) << "A by its IID";
    EXPECT_EQ(n, 1);
    EXPECT_EQ(tlb_eventnumber(lib, 5, nullptr, 99, &n), 0);
    W* found = nullptr;
    EXPECT_EQ(tlb_findevent(lib, 5, u"B1", 2, &n, &found, true), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(found, P(held[1].pocket));
    EXPECT_EQ(tlb_findevent(lib, 5, u"B1", 2, &n, &found, false), 0) << "exact";
    EXPECT_EQ(tlb_findevent(lib, 5, u"a0", 2, &n, &found, false), 0) << "not connected";
    EXPECT_EQ(tlb_eventat(lib, 4, &row), P(held[1].pocket));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(tlb_eventat(lib, 5, &row), nullptr);
    Request r(TLIR_NAME | TLIR_IFACE);
    EXPECT_EQ(tlb_eventinfo(lib, 4, &r), 3);
    EXPECT_EQ(Request::str(r.name), "b1");
    EXPECT_EQ(Request::str(r.ifacename), "B");
}

TEST_F(TlibQueries, TheEventNamesAreThoseOfTheCoclassOrOfTheConnections) {
    tlibquerysvc.connected = connectedtob;
    iface(0, 1, u"B", {}, {}, {{{u"b0"}, 20, {}}, {{u"b1"}, 21, {}}}, true);
    iface(0, 2, u"A", {}, {}, {{{u"a0"}, 10, {}}}, true);
    iface(0, 3, u"IMain", {}, {}, {});
    auto names = [&](bool client) {
        std::vector<std::u16string> r;
        ProtectedLocal v;
        protpush(&v, A(tlb_eventnames(P(held[3].pocket), 5, client)));
        for (UW i = 0; i < pocketcount(P(v.pocket)); i++) {
            W* x = P(static_cast<W*>(pdata(P(v.pocket)))[i]);
            r.push_back(text(x));
            EXPECT_TRUE(!tlb_len(x) || ptype(x) == ET_WCHAR8) << "squeezed";
        }
        protdrop(&v);
        return r;
    };
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(names(true), (Names{u"a0", u"b0", u"b1"})) << "no coclass: every source interface";
    EXPECT_EQ(names(false), (Names{u"b0", u"b1"})) << "a control: its connections";
    // a coclass that implements IMain with B as its events
    tlb_newcoclass(&held[0], guid(0x30), u"Main");
    ProtectedLocal co;
    protpush(&co, tlb_slot(P(held[0].pocket), LIB_COCLASSES));
    pcount(P(co.pocket))++;
    tlb_pushlink(&co, CO_IFACES, P(held[3].pocket));
    tlb_pushlink(&co, CO_SRCIFACES, P(held[1].pocket));
    protdrop(&co);
    EXPECT_EQ(names(true), (Names{u"b0", u"b1"}));
}

TEST_F(TlibQueries, TypeTextsNameTheRecordsOfUserDefinedTypes) {
    enumeration(0, u"Shade", {});
    ProtectedLocal t;
    protpush(&t, A(tlb_newtypes(6)));
    W* e = tlb_at(P(held[0].pocket), LIB_ENUMS);
    struct Case {
        int16_t type;
        bool record;
        const char* text;
    } cases[] = {
        {0x401D, true, "VT_PTR to Shade"},  {0x201D, true, "VT_ARRAY of Shade"}, {29, false, "VT_UNSUPPORTED"},
        {9, true, "Shade"},                 {9, false, "VT_DISPATCH"},          {0x6008, false, "VT_PTR to VT_ARRAY of VT_BSTR"},
    };
    for (int j = 0; j < 6; j++) {
        tlb_pos(P(t.pocket), j)->type = cases[j].type;
        if (cases[j].record) {
            pcount(e)++;
            tlb_slot(P(t.pocket), j + 1) = A(e);
        }
    }
    for (int j = 0; j < 6; j++) {
        std::u16string got = tlb_typetext(P(t.pocket), j);
        EXPECT_EQ(std::string(got.begin(), got.end()), cases[j].text) << j;
    }
    EXPECT_EQ(tlb_typetext(nullptr, 0)[0], 0);
    protdrop(&t);
}

const char16_t* docof(W*, int32_t dispid, const char16_t** help, uint32_t*) {
    *help = u"";
    return dispid == 0 ? u"Adds an item" : u"";
}

TEST_F(TlibQueries, AMemberIsDescribedWithItsOptionalParametersInBrackets) {
    tlibquerysvc.memberdoc = docof;
    W* f = valueiface();
    auto items = [](W* v) {
        std::vector<std::u16string> r;
        for (UW i = 0; i < pocketcount(v); i++) {
            W* x = P(static_cast<W*>(pdata(v))[i]);
            if (ptype(x) != ET_NESTED) {
                r.push_back(text(x));
                continue;
            }
            for (UW k = 0; k < pocketcount(x); k++) r.push_back(text(P(static_cast<W*>(pdata(x))[k])));
        }
        return r;
    };
    ProtectedLocal v;
    protpush(&v, A(tlb_memberdesc(f, tlb_at(f, IF_METHODS), 0, false)));
    std::vector<std::u16string> want = {u"Adds an item", u"VT_BOOL", u"Key", u"VT_BSTR", u"[Item]", u"VT_VARIANT"};
    EXPECT_EQ(pocketcount(P(v.pocket)), 3u);
    EXPECT_EQ(items(P(v.pocket)), want);
    _relpref(&v.pocket);
    f = P(held[1].pocket);
    v.pocket = A(tlb_memberdesc(f, tlb_at(f, IF_METHODS), 0, true));
    want = {u"VT_BOOL", u"Adds an item", u"Key", u"VT_BSTR", u"[Item]", u"VT_VARIANT"};
    EXPECT_EQ(pocketcount(P(v.pocket)), 4u);
    EXPECT_EQ(items(P(v.pocket)), want);
    protdrop(&v);
}

TEST_F(TlibQueries, TheSyntaxMaskFollowsTheResultTypeAndTheParameters) {
    iface(0, 1, u"ISyntax", {{{u"P"}, 1, {}, 9}},
          {{{u"G"}, 2, {{3, 1}}, 12}, {{u"R"}, 3, {}, 8}, {{u"N"}, 4, {{3, 1}}, -1}, {{u"M"}, 5, {}, 3, 0, 1}}, {});
    table(&held[1], IF_PUT, {{{u"P2"}, 6, {{3, 1}, {3, 1}}}, {{u"P1"}, 7, {{3, 1}}}, {{u"P0"}, 8, {}}});
    struct Case {
        int pair, row, mask;
    } cases[] = {
        {LK_PROP, 0, 96}, {LK_GET, 0, 60}, {LK_GET, 1, 32}, {LK_GET, 2, 4}, {LK_GET, 3, 60},
        {LK_PUT, 0, 28},  {LK_PUT, 1, 4},  {LK_PUT, 2, 0},
    };
    static const int slotof[] = {IF_METHODS, IF_PROPS, IF_GET, IF_PUT, IF_PUTREF};
    for (const Case& c : cases) {
        TlibLookup one;
        tlb_lookupinit(&one);
        tlb_setpair(&one, c.pair, tlb_at(P(held[1].pocket), slotof[c.pair]), c.row);
        ProtectedLocal kept;
        protpush(&kept, A(tlb_lookupsave(&one)));
        EXPECT_EQ(tlb_syntax(P(kept.pocket)), c.mask) << c.pair << " " << c.row;
        protdrop(&kept);
        tlb_lookupdone(&one);
    }
}

const char16_t* docwithhelp(W*, int32_t dispid, const char16_t** help, uint32_t* context) {
    *help = u"paint.hlp";
    *context = 40 + uint32_t(dispid);
    return dispid == 0 ? u"The default" : u"";
}

TEST_F(TlibQueries, InformationRequestsFillTheTextsTheyAskFor) {
    tlibquerysvc.memberdoc = docwithhelp;
    W* f = valueiface();
    {
        Request r(TLIR_NAME | TLIR_DOC | TLIR_TYPE | TLIR_IFACE);
        tlb_memberinfo(true, f, tlb_at(f, IF_METHODS), 0, &r);
        EXPECT_EQ(Request::str(r.name), "Add");
        EXPECT_EQ(Request::str(r.documentation), "The default");
        EXPECT_EQ(Request::str(r.helpfile), "paint.hlp");
        EXPECT_EQ(r.helpcontext, 40u);
        EXPECT_EQ(Request::str(r.typetext), "VT_BOOL");
        EXPECT_EQ(Request::str(r.ifacename), "IValue");
        EXPECT_EQ(r.typeword, 11);
    }
    {
        Request r(TLIR_NAME);
        tlb_memberinfo(true, f, tlb_at(f, IF_METHODS), 0, &r);
        EXPECT_EQ(r.documentation, nullptr) << "only the name was asked for";
        EXPECT_EQ(r.typetext, nullptr);
    }
    {
        // Value is both a property (row 0) and a get accessor: the request's bits choose
        TlibLookup one;
        tlb_lookupinit(&one);
        tlb_setpair(&one, LK_PROP, tlb_at(P(held[1].pocket), IF_PROPS), 1);
        tlb_setpair(&one, LK_GET, tlb_at(P(held[1].pocket), IF_GET), 1);
        ProtectedLocal kept;
        protpush(&kept, A(tlb_lookupsave(&one)));
        f = P(held[1].pocket);
        struct Case {
            int32_t bits;
            const char* name;
        } cases[] = {{2 | 8, "Name"}, {8, "Count"}, {1 | 4, "(null)"}};
        for (const Case& c : cases) {
            Request r(TLIR_NAME | c.bits);
            tlb_lookupinfo(f, P(kept.pocket), &r);
            EXPECT_EQ(Request::str(r.name), c.name) << c.bits;
        }
        protdrop(&kept);
        tlb_lookupdone(&one);
    }
    Request found(TLIR_NAME | TLIR_DOC);
    EXPECT_EQ(tlb_libfindinfo(P(held[0].pocket), u"Value", 5, &found), 1);
    EXPECT_EQ(Request::str(found.name), "Value");
    EXPECT_EQ(Request::str(found.documentation), "The default");
    Request none(TLIR_NAME);
    EXPECT_EQ(tlb_libfindinfo(P(held[0].pocket), u"value", 5, &none), 0) << "exact";
}

W* libofobject(int32_t object) { return object == 7 ? tlb_findlib(guid(1), 1, 0) : nullptr; }

TEST_F(TlibQueries, TypeTextsNameTheInterfacesAndEnumerationsOfTheObjectsLibrary) {
    tlibquerysvc.objectlibrary = libofobject;
    enumeration(0, u"Shade", {});
    W* f = valueiface();
    W* e = tlb_at(P(held[0].pocket), LIB_ENUMS);
    struct Case {
        int32_t object;
        const char16_t* text;
        int32_t word;
        W* record;
    } cases[] = {
        {7, u"VT_DISPATCH IValue", 9, f},
        {7, u"VT_PTR to shade", 0x401D, e},
        {7, u"VT_DISPATCH ivalue", 9, nullptr},
        {8, u"Shade", -1, nullptr},
    };
    for (const Case& c : cases) {
        W rec = 0;
        EXPECT_EQ(vt_parse(c.object, c.text, std::char_traits<char16_t>::length(c.text), &rec), c.word);
        EXPECT_EQ(P(rec), c.record);
        if (isref(rec)) _relpref(&rec);
    }
}

}  // namespace
