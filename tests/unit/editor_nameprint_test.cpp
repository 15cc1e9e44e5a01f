// Names opened for printing: which texts open an editor with no window of
// its own (walking namespaces, the session space, the root), which are
// described instead (a locked function, a namespace, GUI objects), which
// give nothing and leave no name behind; closing the editor opened and only
// that one; the print job reading the opened editor's lines; what can be
// edited; and the object at the caret with its place.
#include <cstring>
#include <string>
#include <vector>

#include "appshell/printjob.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "editfixture.h"
#include "guifixture.h"
#include "editor/editreload.h"
#include "editor/jwm.h"
#include "editor/namerec.h"
#include "editor/nameprint.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"
#include "wsimage/syscmd.h"

namespace {

std::u16string u16(const std::u32string& s) { return std::u16string(s.begin(), s.end()); }
std::u32string text32(const char16_t* s) { return s ? std::u32string(s, s + std::char_traits<char16_t>::length(s)) : U"<none>"; }

class NamePrint : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        std::memcpy(commands, syscomtable, sizeof commands);
        guiquad_init();
        gui_resettable();
        editopen_init();
        quaded_init();
        gui.keep();
        savedjwm = jwm;
        windowed = true;
        jwm = jwm_startstate(true);
        jwmsvc = JwmWindowService{};
        editopenhooks = EditOpenHooks{};
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        run(U"⎕FX 'r←f x' 'r←x+1'");
        run(U"⎕FX 'r←lk x' 'r←x'");
        kindword(P(symget(look(u"lk")))) |= FNK_LOCKED;
        run(U"ns←⎕NS'' ⋄ ns.v←1 2 3");
        run(U"'outer'⎕NS'' ⋄ outer.⎕FX 'r←g x' 'r←x' 'r←r+2'");
        run(U"⎕SE.sv←'abc'");
    }
    void TearDown() override {
        jwm_closename();
        printobjects = PrintObjects{};
        gui_resettable();
        gui.restore();
        std::memcpy(syscomtable, commands, sizeof commands);
        editopen_leave();
        EditFixture::TearDown();
    }
    SysComFn commands[32];
    StandinServices gui;

    // Open as the running program does, where an error finds the recovery points.
    static NamedObject* openname(const std::u32string& name) {
        std::u16string t = u16(name);
        aplstarted = true;
        NamedObject* rec = jwm_openname(t.c_str(), t.size());
        aplstarted = false;
        return rec;
    }
    // The name of the edit object of window id, empty when there is none.
    std::u32string editedname(int32_t id) {
        editref_set(ref(), jwm_indexbyid(id));
        if (!isref(*ref()) || !isref(E()->name)) return U"";
        W* sym = P(E()->name);
        return std::u32string(symname(sym), symname(sym) + symnamelen(sym));
    }
};

struct OpenCase {
    const char* label;
    std::u32string text;
    bool opened;
    std::u32string edited;   // the name the editor edits
    int32_t kind;
    std::u32string description;
};

class NamePrintOpens : public NamePrint, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(NamePrintOpens, RecordSaysWhatWasFound) {
    const OpenCase& c = GetParam();
    int32_t before = jwm.count;
    NamedObject* rec = openname(c.text);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(text32(rec->name), c.text);
    EXPECT_EQ(rec->done, 0);
    EXPECT_EQ(rec->opened, c.opened ? 1 : 0);
    EXPECT_EQ(rec->kind, c.kind);
    EXPECT_EQ(text32(rec->description), c.description.empty() ? U"<none>" : c.description);
    if (c.opened) {
        ASSERT_GT(rec->window, 0);
        EXPECT_EQ(jwm.count, before + 1);
        EXPECT_EQ(jwm_kindbyid(rec->window), JK_EDITOR);
        EXPECT_EQ(editedname(rec->window), c.edited);
        // no native window, and the session keeps the focus
        EXPECT_EQ(jwm_handlebyid(rec->window), 0);
        EXPECT_EQ(jwm.current, 0);
    } else {
        EXPECT_EQ(rec->window, 0);
        EXPECT_EQ(jwm.count, before);
    }
    // the session's line is as before: no error was left to report
    EXPECT_EQ(runquiet(U"zzok←1"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NamePrintOpens,
    ::testing::Values(
        OpenCase{"PlainFunction", U"f", true, U"f", NOK_NONE, U""},
        OpenCase{"FromTheRoot", U"#.f", true, U"f", NOK_NONE, U""},
        OpenCase{"WalksANamespace", U"#.outer.g", true, U"g", NOK_NONE, U""},
        OpenCase{"WalksANamespaceHeldByAVariable", U"ns.v", true, U"v", NOK_NONE, U""},
        OpenCase{"SessionSpace", U"⎕SE.sv", true, U"sv", NOK_NONE, U""},
        OpenCase{"SessionSpaceInAnyCase", U"⎕se.sv", true, U"sv", NOK_NONE, U""},
        OpenCase{"NamedNamespace", U"outer", true, U"outer", NOK_NONE, U""},
        OpenCase{"LockedFunctionIsDescribed", U"lk", false, U"", NOK_OTHER, U"Locked Function"},
        OpenCase{"NamespaceGetsItsKind", U"ns", false, U"", NOK_NAMESPACE, U"NameSpace"},
        OpenCase{"UndefinedName", U"nothere", false, U"", NOK_NONE, U""},
        OpenCase{"UndefinedMember", U"outer.nothere", false, U"", NOK_NONE, U""},
        OpenCase{"EmptyText", U"", false, U"", NOK_NONE, U""},
        OpenCase{"NotAName", U"1abc", false, U"", NOK_NONE, U""},
        OpenCase{"Blanks", U"f g", false, U"", NOK_NONE, U""},
        OpenCase{"TrailingDot", U"outer.", false, U"", NOK_NONE, U""},
        OpenCase{"RootAlone", U"#", false, U"", NOK_NONE, U""},
        OpenCase{"ThroughAFunction", U"f.x", false, U"", NOK_NONE, U""},
        OpenCase{"ThroughAVariable", U"ns.v.w", false, U"", NOK_NONE, U""}),
    [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.label); });

TEST_F(NamePrint, UnresolvedPathsLeaveNoNameBehind) {
    for (const char32_t* t : {U"nowhere.f", U"#.nowhere.deeper.f", U"outer.missing.g", U"lost"}) {
        NamedObject* rec = openname(t);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->kind, NOK_NONE) << u8(t);
        EXPECT_EQ(rec->window, 0) << u8(t);
    }
    check(U"0 0 0≡⎕NC 'nowhere' 'lost' 'outer.missing'");
    // the walk leaves the current namespace where it was
    check(U"#≡⎕THIS");
}

TEST_F(NamePrint, AnErrorWhileOpeningDoesNotEscape) {
    // outside a session the editor refuses with an APL error
    jwm.active = 0;
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"ns")));
    NamedObject* rec = openname(U"#.outer.g");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->kind, NOK_NONE);
    EXPECT_EQ(rec->window, 0);
    EXPECT_EQ(rec->opened, 0);
    // the caller's registers and namespace are as they were
    EXPECT_EQ(reg(REG_RIGHT).pocket, symget(look(u"ns")));
    slotrelease(&reg(REG_RIGHT).pocket);
    check(U"#≡⎕THIS");
    jwm.active = 1;
}

TEST_F(NamePrint, GuiObjectsGetTheirClass) {
    for (int cls : {GC_FORM, GC_BUTTON})
        guisvc.create[cls] = [](GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); };
    run(U"'F'⎕WC'Form' ⋄ 'F.B'⎕WC'Button'");
    NamedObject* rec = openname(U"F.B");
    EXPECT_EQ(rec->kind, int32_t(GC_BUTTON));
    EXPECT_EQ(text32(rec->description), U"Button");
    EXPECT_EQ(rec->window, 0);
    rec = openname(U"F");
    EXPECT_EQ(rec->kind, int32_t(GC_FORM));
    EXPECT_EQ(text32(rec->description), U"Form");
}

TEST_F(NamePrint, ClosingRemovesTheEditorItOpened) {
    NamedObject* rec = openname(U"f");
    int32_t id = rec->window;
    ASSERT_GT(id, 0);
    EXPECT_EQ(jedit_claim(look(u"f")), id);
    rec->done = 1;
    jwm_closename();
    EXPECT_EQ(jwm_indexbyid(id), -1);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jedit_claim(look(u"f")), 0);
    // the name can be edited again, and a second close does nothing
    jwm_closename();
    run(U"⎕ED'f'");
    EXPECT_EQ(jwm.count, 2);
}

TEST_F(NamePrint, AnEditorLeftUnfinishedStillCloses) {
    // printing stopped short: the hidden editor must not keep its hold on the name
    NamedObject* rec = openname(U"f");
    int32_t id = rec->window;
    ASSERT_GT(id, 0);
    jwm_closename();
    EXPECT_EQ(jwm_indexbyid(id), -1);
    EXPECT_EQ(jedit_claim(look(u"f")), 0);
}

TEST_F(NamePrint, TheUsersOwnEditorStaysOpen) {
    run(U"⎕ED'f'");
    ASSERT_EQ(jwm.count, 2);
    int32_t mine = jwm_record(1)[JR_ID];
    NamedObject* rec = openname(U"f");
    EXPECT_EQ(rec->window, mine);
    EXPECT_EQ(rec->opened, 0);
    rec->done = 1;
    jwm_closename();
    EXPECT_EQ(jwm_indexbyid(mine), 1);
    EXPECT_EQ(jedit_claim(look(u"f")), mine);
}

TEST_F(NamePrint, OpeningAgainFreesTheRecordBefore) {
    NamedObject* first = openname(U"f");
    int32_t id = first->window;
    ASSERT_GT(id, 0);
    NamedObject* second = openname(U"#.outer.g");
    // the first editor has gone (its id is free for the second)
    ASSERT_GT(second->window, 0);
    EXPECT_EQ(jwm.count, 2);
    EXPECT_EQ(editedname(second->window), U"g");
}

TEST_F(NamePrint, ThePrintJobReadsTheOpenedLines) {
    nameprint_init();
    PrintableObject o{};
    ASSERT_TRUE((printobjects.open)(u"#.outer.g", &o));
    ASSERT_TRUE(o.printable);
    EXPECT_TRUE(o.src.fnkind);
    ASSERT_EQ(o.count, 3);
    EXPECT_EQ(text32(o.name), U"#.outer.g");
    std::vector<std::u32string> lines;
    PrintText t{};
    for (int32_t i = 0; i < o.count; i++) {
        ASSERT_TRUE(o.src.line(o.src.ctx, i, &t));
        lines.emplace_back(t.chars, size_t(t.len));
    }
    EXPECT_EQ(joined(lines), "[r←g x][r←x][r←r+2]");
    EXPECT_FALSE(o.src.line(o.src.ctx, 3, &t));
    printobjects.close(&o);
    EXPECT_EQ(jwm.count, 1);

    ASSERT_TRUE((printobjects.open)(u"lk", &o));
    EXPECT_FALSE(o.printable);
    EXPECT_EQ(o.reason, NOK_OTHER);
    EXPECT_EQ(text32(o.reasontext), U"Locked Function");
    printobjects.close(&o);

    ASSERT_TRUE((printobjects.open)(u"nothere", &o));
    EXPECT_FALSE(o.printable);
    EXPECT_EQ(o.reason, -1);
    printobjects.close(&o);
}

TEST_F(NamePrint, AClassIsEditableAndItsInstanceIsDescribed) {
    oo_init();
    ooctors_init();
    oofix_init();
    run(U"⎕FIX ':Class Kls' ':EndClass' ⋄ kv←Kls ⋄ inst←⎕NEW Kls");
    EXPECT_TRUE(jwm_editable(look(u"Kls")));
    EXPECT_TRUE(jwm_editable(look(u"kv")));
    EXPECT_FALSE(jwm_editable(look(u"inst")));
    NamedObject* rec = openname(U"inst");
    EXPECT_EQ(rec->kind, NOK_NAMESPACE);
    EXPECT_EQ(rec->window, 0);
    rec = openname(U"Kls");
    EXPECT_EQ(rec->opened, 1);
    sysvar_reset = nullptr;
    oothischeck_hook = nullptr;
}

// What jwm_objectcursor gives for the current window, held while the test reads it.
struct Found {
    ProtectedLocal rec, extra;
    W row = -1, col = -1;
    Found() {
        protpush(&rec);
        protpush(&extra);
        jwm_objectcursor(&rec.pocket, &row, &col, &extra.pocket);
    }
    ~Found() {
        protdrop(&extra);
        protdrop(&rec);
    }
};

struct EditableCase {
    const char* label;
    std::u32string setup;   // defines zz
    bool editable;
    bool lock = false;      // zz's function record locked after
};

class NamePrintEditable : public NamePrint, public ::testing::WithParamInterface<EditableCase> {};

TEST_P(NamePrintEditable, ByWhatTheNameHolds) {
    const EditableCase& c = GetParam();
    if (!c.setup.empty()) run(c.setup);
    if (c.lock) kindword(P(symget(look(u"zz")))) |= FNK_LOCKED;
    W* sym = look(u"zz");
    if (!sym) sym = find_symbol(u"zz", 2, ET_WCHAR16, sym_insert, nullptr);
    EXPECT_EQ(jwm_editable(sym), c.editable);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamePrintEditable,
    ::testing::Values(EditableCase{"NumericArray", U"zz←2 3⍴⍳6", true},
                      EditableCase{"TextVector", U"zz←'abc'", true},
                      EditableCase{"NestedArray", U"zz←(1 2)'ab'", true},
                      EditableCase{"DefinedFunction", U"⎕FX 'r←zz x' 'r←x'", true},
                      EditableCase{"Dfn", U"zz←{⍵+1}", true},
                      EditableCase{"DerivedFunction", U"zz←+/", true},
                      EditableCase{"DefinedOperator", U"⎕FX 'r←(fn zz) x' 'r←fn x'", true},
                      EditableCase{"NamedNamespace", U"'zz'⎕NS''", true},
                      EditableCase{"NamespaceHeldByAVariable", U"zz←⎕NS''", false},
                      EditableCase{"LockedFunction", U"⎕FX 'r←zz x' 'r←x'", false, true},
                      EditableCase{"LockedOperator", U"⎕FX 'r←(fn zz) x' 'r←fn x'", false, true},
                      EditableCase{"Undefined", U"", false}),
    [](const ::testing::TestParamInfo<EditableCase>& i) { return std::string(i.param.label); });

TEST_F(NamePrint, ObjectAtAnEditorsCaret) {
    int32_t id = jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 101, ed.pocket);
    jwm.current = jwm_indexbyid(id);
    opename(u"f", NC_FN);
    cursor(1, 3);
    Found found;
    W* sym = namerec_symbol(found.rec.pocket);
    EXPECT_NE(sym, nullptr);
    if (sym) EXPECT_EQ(std::u16string(symname(sym), symnamelen(sym)), u"x");
    EXPECT_EQ(found.row, 1);
    EXPECT_EQ(found.col, 3);
    EXPECT_EQ(found.extra.pocket, A(look(u"f")));
}

TEST_F(NamePrint, ObjectAtTheSessionsCaretIsLookedUp) {
    jwmkinds[JK_SESSION].objectatcursor = [](W*) {
        W* v = getarray(ET_WCHAR32, 1, 2);
        std::memcpy(pdata(v), U"ns", 2 * sizeof(char32_t));
        return A(v);
    };
    Found found;
    EXPECT_EQ(namerec_symbol(found.rec.pocket), look(u"ns"));
    EXPECT_EQ(found.extra.pocket, 0);
}

}  // namespace
