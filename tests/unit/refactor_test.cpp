// The Refactor commands without their windows: member templates and where
// the editor puts them, the rule that enables the commands, and Refactor as
// Method's analysis of a selection (names, roles, header, call, renaming),
// under relocation stress.
#include <string>
#include <vector>

#include "editfixture.h"
#include "exec/idioms.h"
#include "exec/scan.h"
#include "sysfns/quadsym.h"
#include "tools/refactor.h"

namespace {

std::u32string text32(W t) {
    std::u32string s;
    for (UW i = 0, n = isref(t) ? pocketcount(P(t)) : 0; i < n; i++) s += char32_t(charat(P(t), i));
    return s;
}
std::vector<std::u32string> lines32(W v) {
    std::vector<std::u32string> r;
    for (UW i = 0, n = isref(v) ? pocketcount(P(v)) : 0; i < n; i++) r.push_back(text32(static_cast<W*>(pdata(P(v)))[i]));
    return r;
}
std::string u8lines(const std::vector<std::u32string>& v) {
    std::string r;
    for (const auto& l : v) r += u8(l) + "\n";
    return r;
}

class Refactor : public EditFixture {
protected:
    static void SetUpTestSuite() {
        sysnameinit();
        cskw_init();
        idiomtrie_build();
    }
    void TearDown() override {
        if (begun) refactor_end(&st);
        EditFixture::TearDown();
    }
    // A state for these selected lines, made by APL (narrow characters where they fit).
    void begin(const std::vector<std::u32string>& selection) {
        std::u32string line = U"zzsel←⍬";
        for (const auto& t : selection) line += U",(⊂,'" + t + U"')";
        run(line);
        refactor_begin(&st, symget(look(u"zzsel")));
        begun = true;
    }
    void prepare(const std::vector<std::u32string>& selection) {
        begin(selection);
        refactor_prepare(&st);
    }
    // The names as "name:role" in list order.
    std::string names() {
        std::string r;
        const W text = st.slot[RS_TEXT].pocket;
        for (int32_t i = 0; i < st.count; i++) {
            const RefactorEntry e = refactor_entry(&st, i);
            const std::u32string line = text32(static_cast<W*>(pdata(P(text)))[e.line - 1]);
            const std::u16string role = refactor_roletext(e.role);
            r += (r.empty() ? "" : " ") + u8(line.substr(size_t(e.offset), size_t(e.length))) + ":" +
                 std::string(role.begin(), role.end());
        }
        return r;
    }
    std::string header(RefactorForm form) {
        ProtectedLocal h;
        protpush(&h, refactor_header(&st, form));
        std::string r = u8(text32(h.pocket));
        protdrop(&h);
        return r;
    }
    std::string call() { return u8(text32(st.slot[RS_CALL].pocket)); }
    std::vector<std::u32string> preview() { return lines32(st.slot[RS_METHOD].pocket); }
    int32_t row(const std::u32string& name) {
        const W table = st.slot[RS_TABLE].pocket;
        for (UW r = 0; r < pocketcount(P(table)) / 3; r++)
            if (text32(static_cast<W*>(pdata(P(table)))[3 * r]) == name) return int32_t(r);
        ADD_FAILURE() << "no row " << u8(name);
        return 0;
    }
    // The grid commits a new name into its Values (as the characters APL gives it).
    void rename(const std::u32string& from, const std::u32string& to) {
        run(U"zznew←,'" + to + U"'");
        W* item = static_cast<W*>(pdata(P(st.slot[RS_TABLE].pocket))) + 3 * row(from) + 1;
        si_drop(item);
        *item = si_ref(symget(look(u"zznew")));
        refactor_edited(&st);
    }
    RefactorState st{};
    bool begun = false;
};

// ---- the analysis ------------------------------------------------------------------------

struct ScanCase {
    const char* name;
    std::vector<std::u32string> selection;
    std::string names;     // after both passes
    std::string header;    // the new method's
    std::string call;
};
const ScanCase scancases[] = {
    {"AssignedNamesAreLocalTheRestRightArgumentsTheLastTheResult", {U"z←x+y"},
     "z:Local x:Right Argument y:Result get_y:Function Name", " y ←get_y x ;z", " y ←get_y x "},
    {"NamesInsideADfnAreNotListed", {U"r←{⍺+b×⍵}/v"}, "r:Local v:Result get_v:Function Name", " v ←get_v;r",
     " v ←get_v"},
    {"ADfnOverSeveralLinesHidesItsNamesToo", {U"f←{", U"q×⍵", U"}", U"s←f t"},
     "f:Local s:Local t:Result get_t:Function Name", " t ←get_t;f;s", " t ←get_t"},
    {"ARepeatedNameKeepsTheRoleOfItsFirstOccurrence", {U"a←b+b ⋄ c←a"},
     "a:Local b:Right Argument c:Result get_c:Function Name", " c ←get_c b ;a", " c ←get_c b "},
    {"OnlyTheStatementBeforeTheArrowTurnsLocal", {U"p+q ⋄ r←s"},
     "p:Unknown q:Unknown r:Local s:Result get_s:Function Name", " s ←get_s;r", " s ←get_s"},
    {"TheRoleCarriesOverToTheNextLine", {U"m←n", U"k"},
     "m:Local n:Right Argument k:Result get_k:Function Name", " k ←get_k n ;m", " k ←get_k n "},
    {"SystemVariablesAreNamesLabelsAndCommentsAreNot", {U"L: r←⎕IO+w ⍝ note"},
     "r:Local ⎕IO:Right Argument w:Result get_w:Function Name", " w ←get_w ⎕IO ;r", " w ←get_w ⎕IO "},
    {"SeveralResultsGetTheNameOfEach", {U"a b←c"}, "a:Local b:Local c:Result get_c:Function Name",
     " c ←get_c;a;b", " c ←get_c"},
    {"NoNamesAtAll", {U"1+2"}, "get_:Function Name", "get_", "get_"},
};
class RefactorScan : public Refactor, public testing::WithParamInterface<ScanCase> {};

TEST_P(RefactorScan, NamesRolesHeaderAndCall) {
    const ScanCase& c = GetParam();
    prepare(c.selection);
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(u8(preview()[0]), c.header);
    EXPECT_EQ(call(), c.call);
    EXPECT_EQ(header(RH_REFRESH), c.header) << "the header names the function the header line gives";
    std::vector<std::u32string> method = preview();
    method.erase(method.begin());
    EXPECT_EQ(method, c.selection) << "the selected lines follow the header";
}
INSTANTIATE_TEST_SUITE_P(Selections, RefactorScan, testing::ValuesIn(scancases),
                         [](const testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.name); });

TEST_F(Refactor, TheFirstPassListsTheSelectionsNamesOnly) {
    begin({U"z←x+y"});
    refactor_scan(&st, 1);
    EXPECT_EQ(names(), "z:Local x:Right Argument y:Result");
    EXPECT_EQ(header(RH_NEW), " y ←get_y x ;z");
}

TEST_F(Refactor, NoLinesOrNoNestedTextListNoNames) {
    for (const std::u32string value : {U"0⍴⊂''", U"'z←x+y'", U"42"}) {
        run(U"zzsel←" + value);
        refactor_begin(&st, symget(look(u"zzsel")));
        refactor_prepare(&st);
        EXPECT_EQ(names(), "get_:Function Name") << u8(value);
        EXPECT_EQ(preview(), std::vector<std::u32string>{U"get_"}) << u8(value);
        ProtectedLocal m;
        protpush(&m, refactor_methodlines(&st));
        EXPECT_EQ(u8lines(lines32(m.pocket)), "∇get_\n∇\n\n") << u8(value);
        protdrop(&m);
        refactor_end(&st);
    }
}

// A role chosen in the grid: the header and the call at once.
struct RoleCase {
    const char* name;
    std::u32string row;
    int32_t index;   // in the role combo
    std::string header, call;
};
const RoleCase rolecases[] = {
    {"TwoResultsAreParenthesisedInTheHeaderOnly", U"z", 3, "( z  y )←get_y x ", " z  y ←get_y x "},
    {"ALeftArgument", U"x", 4, " y ← x get_y;z", " y ← x get_y"},
    {"TwoRightArguments", U"z", 5, " y ←get_y( z  x )", " y ←get_y z  x "},
    {"AGlobalIsNeitherArgumentNorLocal", U"z", 2, " y ←get_y x ", " y ←get_y x "},
    {"NoResultNoArrow", U"y", 1, "get_y x ;z;y", "get_y x "},
    {"UnknownChangesNothing", U"z", 0, " y ←get_y x ;z", " y ←get_y x "},
};
class RefactorRole : public Refactor, public testing::WithParamInterface<RoleCase> {};

TEST_P(RefactorRole, RebuildsTheHeaderAndTheCall) {
    const RoleCase& c = GetParam();
    prepare({U"z←x+y"});
    refactor_setrole(&st, row(c.row), c.index);
    EXPECT_EQ(u8(preview()[0]), c.header);
    EXPECT_EQ(call(), c.call);
    EXPECT_EQ(u8(preview()[1]), "z←x+y");
}
INSTANTIATE_TEST_SUITE_P(Roles, RefactorRole, testing::ValuesIn(rolecases),
                         [](const testing::TestParamInfo<RoleCase>& i) { return std::string(i.param.name); });

TEST_F(Refactor, TheRoleTexts) {
    const std::vector<std::pair<int32_t, std::u16string>> want = {
        {0, u"Unknown"}, {1, u"Local"}, {2, u"Global"}, {4, u"Result"}, {8, u"Left Argument"},
        {16, u"Right Argument"}, {32, u"Function Name"}, {4 | 16, u"Result"}};
    for (const auto& [role, text] : want) EXPECT_EQ(std::u16string(refactor_roletext(role)), text) << role;
}

TEST_F(Refactor, MoreThan128NamesAreAllListed) {
    std::vector<std::u32string> lines;
    std::string want;
    std::u32string args;
    for (int l = 0; l < 30; l++) {
        std::u32string line = U"v" + std::u32string(1, U'0' + char32_t(l / 10)) + char32_t(U'0' + l % 10) + U"←0";
        for (int k = 0; k < 9; k++) {
            const std::u32string n = U"n" + std::u32string(1, U'a' + char32_t(l % 26)) + char32_t(U'0' + l / 26) +
                                     char32_t(U'0' + k);
            line += U"+" + n;
        }
        lines.push_back(line);
    }
    prepare(lines);
    ASSERT_EQ(st.count, 30 * 10 + 1) << "every distinct name, then the function's";
    const RefactorEntry last = refactor_entry(&st, st.count - 2);
    EXPECT_EQ(last.role, RR_RESULT);
    EXPECT_EQ(last.line, 31) << "the last line of the method text";
    EXPECT_EQ(refactor_entry(&st, 201).role, RR_RIGHT);
    EXPECT_EQ(refactor_entry(&st, 290).role, RR_LOCAL);
    EXPECT_EQ(refactor_entry(&st, st.count - 1).role, RR_FNNAME);
    EXPECT_EQ(pocketcount(P(st.slot[RS_TABLE].pocket)), UW(3 * st.count)) << "a grid row for each";
    const std::u32string h = preview()[0];
    EXPECT_EQ(h.substr(0, 15), U" nd18 ←get_nd18");
    EXPECT_EQ(h.substr(h.size() - 4), U";v29") << "every local, the last one too";
}

// ---- renaming ----------------------------------------------------------------------------

TEST_F(Refactor, ANewNameRenamesThePreviewButNotTheCallsArguments) {
    prepare({U"z←x+y", U"z×x"});
    rename(U"x", U"left");
    EXPECT_EQ(preview(), (std::vector<std::u32string>{U" y ←get_y left ;z", U"z←left+y", U"z×left"}));
    EXPECT_EQ(call(), " y ←get_y x ") << "the call passes the selection's own names";
    rename(U"x", U"lft");
    EXPECT_EQ(preview()[1], U"z←lft+y") << "renamed again from the text, not from the last preview";
}

TEST_F(Refactor, ARenamedFunctionIsCalledByItsNewName) {
    prepare({U"z←x+y"});
    rename(U"get_y", U"total");
    EXPECT_EQ(u8(preview()[0]), " y ←total x ;z");
    EXPECT_EQ(call(), " y ←total x ");
    refactor_setrole(&st, row(U"z"), 3);
    EXPECT_EQ(u8(preview()[0]), "( z  y )←total x ") << "a refreshed header keeps the new name";
}

struct RenameCase {
    const char* name;
    std::u32string line, from, to, want;
};
const RenameCase renamecases[] = {
    {"NotInsideADfn", U"r←{x+⍵}x", U"x", U"w", U"r←{x+⍵}w"},
    {"WholeNamesOnly", U"r←xx+x", U"x", U"ab", U"r←xx+ab"},
    {"IdiomsAreCopiedOnce", U"r←⊃¨⊂x", U"x", U"w", U"r←⊃¨⊂w"},
    {"SystemVariables", U"r←⎕IO+x", U"⎕IO", U"io", U"r←io+x"},
    {"TextAndCommentsStay", U"r←'x',x ⍝ x", U"x", U"w", U"r←'x',w ⍝ x"},
};
class RefactorRename : public Refactor, public testing::WithParamInterface<RenameCase> {};

TEST_P(RefactorRename, ThePreviewsLine) {
    const RenameCase& c = GetParam();
    std::u32string quoted;
    for (char32_t ch : c.line) quoted += ch == U'\'' ? U"''" : std::u32string(1, ch);
    prepare({quoted});
    ASSERT_EQ(preview()[1], c.line);
    rename(c.from, c.to);
    EXPECT_EQ(preview()[1], c.want);
}
INSTANTIATE_TEST_SUITE_P(Lines, RefactorRename, testing::ValuesIn(renamecases),
                         [](const testing::TestParamInfo<RenameCase>& i) { return std::string(i.param.name); });

TEST_F(Refactor, TheMethodAsInsertedIntoTheScript) {
    prepare({U"z←x+y"});
    ProtectedLocal m;
    protpush(&m, refactor_methodlines(&st));
    EXPECT_EQ(u8lines(lines32(m.pocket)), "∇ y ←get_y x ;z\nz←x+y\n∇\n\n");
    protdrop(&m);
}

// ---- member templates ----------------------------------------------------------------------

struct TemplateCase {
    const char* name;
    int32_t kind;
    std::u32string member;
    std::vector<std::u32string> lines;
    int32_t offset;
};
const TemplateCase templatecases[] = {
    {"Property", OK_PROPERTY, U"Total",
     {U":Property Total", U"", U"∇r←get", U"r←0", U"∇", U"", U"∇set args", U"∇", U":EndProperty", U"", U""}, 1},
    {"Class", OK_CLASS, U"Inner", {U":Class Inner", U"", U":EndClass", U"", U""}, 1},
    {"Field", OK_FIELD, U"count", {U":field public count", U""}, 0},
    {"Function", OK_FUNCTION, U"Run", {U"∇ Run", U"", U"∇", U"", U""}, 1},
    {"Constructor", RF_CONSTRUCTOR, U"Make",
     {U"∇ Make", U":Access public", U":Implements constructor", U"", U"∇", U"", U""}, 3},
    {"NoTemplateForANamespace", OK_NAMESPACE, U"N", {U""}, 0},
    {"TheNameIsSubstitutedToo", OK_FIELD, U"a<b^c∧", {U":field public a←b∇c∇", U""}, 0},
};
class RefactorTemplate : public Refactor, public testing::WithParamInterface<TemplateCase> {};

TEST_P(RefactorTemplate, LinesAndCursorOffset) {
    const TemplateCase& c = GetParam();
    run(U"zzkept←'kept'");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zzkept")));
    EXPECT_EQ(refactor_template(c.kind, c.member.data(), c.member.size()), c.offset);
    EXPECT_EQ(u8lines(lines32(reg(REG_RIGHT).pocket)), u8lines(c.lines));
    slotrelease(&reg(REG_RIGHT).pocket);
}
INSTANTIATE_TEST_SUITE_P(Kinds, RefactorTemplate, testing::ValuesIn(templatecases),
                         [](const testing::TestParamInfo<TemplateCase>& i) { return std::string(i.param.name); });

// A class script with a nested namespace, in an editor window.
const std::vector<std::u32string> SCRIPT = {
    U":Class K",              // 0
    U":field public v",       // 1
    U"∇ r←One",               // 2
    U"r←1",                   // 3
    U"∇",                     // 4
    U":Namespace N",          // 5
    U"∇ Deep",                // 6
    U"∇",                     // 7
    U":EndNamespace",         // 8
    U":EndClass",             // 9
};
constexpr W HWND = 101;

struct AddCase {
    const char* name;
    int32_t command;
    W line;                // the cursor's before
    W at;                  // where the member's first line goes
    std::vector<std::u32string> member;
    W cursor;              // the cursor's line after
};
const AddCase addcases[] = {
    // every line of the template, its empty last one too: eleven for a property
    {"PropertyInTheClass", RF_ADDPROPERTY, 1, 1,
     {U":Property Total", U"", U"∇r←get", U"r←0", U"∇", U"", U"∇set args", U"∇", U":EndProperty", U"", U""}, 2},
    {"FieldBeforeTheFirstField", RF_ADDFIELD, 3, 1, {U":field public Total", U""}, 1},
    {"MethodInTheNamespace", RF_ADDMETHOD, 7, 6, {U"∇ Total", U"", U"∇", U"", U""}, 7},
};
class RefactorAdd : public Refactor, public testing::WithParamInterface<AddCase> {};

TEST_P(RefactorAdd, TheTemplateGoesWhereItsKindBelongs) {
    const AddCase& c = GetParam();
    settexts(SCRIPT);
    E()->edittype = EDT_CLASS;
    E()->colouring = 1;
    const int32_t index = jwm_indexbyid(inwindow(JK_EDITOR, HWND));
    jedit_setcursor(ref(), c.line, 0);
    run(U"zzkept←'kept'");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zzkept")));
    refactor_addmember(index, c.command, U"Total", 5);
    std::vector<std::u32string> want = SCRIPT;
    want.insert(want.begin() + c.at, c.member.begin(), c.member.end());
    EXPECT_EQ(u8lines(texts()), u8lines(want));
    EXPECT_EQ(E()->curline, c.cursor);
    EXPECT_EQ(text32(reg(REG_RIGHT).pocket), U"kept") << "the running code's register is kept";
    slotrelease(&reg(REG_RIGHT).pocket);
}
INSTANTIATE_TEST_SUITE_P(Commands, RefactorAdd, testing::ValuesIn(addcases),
                         [](const testing::TestParamInfo<AddCase>& i) { return std::string(i.param.name); });

// ---- Refactor as Method in the editor -----------------------------------------------------

const std::vector<std::u32string> SPACE = {
    U":Namespace N",    // 0
    U"∇ r←Old",         // 1
    U"z←x+y",           // 2
    U"r←z",             // 3
    U"∇",               // 4
    U":EndNamespace",   // 5
};

// The dialog's stand-in: counts its runs, may choose a role, answers OK or Cancel.
struct Dialog {
    int runs = 0;
    bool ok = true;
    const char32_t* resultname = nullptr;   // given the role Result first
};
bool rundialog(RefactorState* s, void* data) {
    auto* d = static_cast<Dialog*>(data);
    d->runs++;
    for (int32_t i = 0; d->resultname && i < s->count; i++) {
        const RefactorEntry e = refactor_entry(s, i);
        const std::u32string line = text32(static_cast<W*>(pdata(P(s->slot[RS_TEXT].pocket)))[e.line - 1]);
        if (line.substr(size_t(e.offset), size_t(e.length)) == d->resultname) refactor_setrole(s, i, 3);
    }
    return d->ok;
}

class RefactorMethod : public Refactor, protected SelectionStub {
protected:
    void SetUp() override {
        Refactor::SetUp();
        settexts(SPACE);
        E()->edittype = EDT_NAMESPACE;
        E()->colouring = 1;
        index = jwm_indexbyid(inwindow(JK_EDITOR, HWND));
        attach(ref());
    }
    void TearDown() override {
        selsvc = {};
        Refactor::TearDown();
    }
    int32_t index = -1;
    Dialog dialog;
};

TEST_F(RefactorMethod, OKPutsTheCallForTheSelectionAndTheMethodFirstInTheNamespace) {
    select(2, 0, 2, 5, 0);
    run(U"zzkept←'kept'");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zzkept")));
    EXPECT_TRUE(refactor_run(index, rundialog, &dialog));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(u8lines(texts()), u8lines({U":Namespace N", U"∇ y ←get_y x ;z", U"z←x+y", U"∇", U"", U"∇ r←Old",
                                         U" y ←get_y x ", U"r←z", U"∇", U":EndNamespace"}));
    EXPECT_EQ(text32(reg(REG_RIGHT).pocket), U"kept") << "the running code's register is kept";
    slotrelease(&reg(REG_RIGHT).pocket);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(u8lines(texts()), u8lines(SPACE)) << "one step takes the call and the method out again";
}

TEST_F(RefactorMethod, ARoleChosenInTheDialogShapesTheHeaderAndTheCall) {
    select(2, 0, 2, 5, 0);
    dialog.resultname = U"z";
    EXPECT_TRUE(refactor_run(index, rundialog, &dialog));
    EXPECT_EQ(u8lines(texts()), u8lines({U":Namespace N", U"∇( z  y )←get_y x ", U"z←x+y", U"∇", U"", U"∇ r←Old",
                                         U" z  y ←get_y x ", U"r←z", U"∇", U":EndNamespace"}));
}

TEST_F(RefactorMethod, CancelLeavesTheScriptAlone) {
    select(2, 0, 2, 5, 0);
    dialog.ok = false;
    EXPECT_FALSE(refactor_run(index, rundialog, &dialog));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(u8lines(texts()), u8lines(SPACE));
}

TEST_F(RefactorMethod, AnEmptySelectionOrNoWindowDoesNothing) {
    select(2, 1, 2, 1, 0);
    EXPECT_FALSE(refactor_run(index, rundialog, &dialog));
    EXPECT_FALSE(refactor_run(99, rundialog, &dialog));
    EXPECT_EQ(dialog.runs, 0) << "no dialog";
    EXPECT_EQ(u8lines(texts()), u8lines(SPACE));
}

// ---- the dialog's layout ------------------------------------------------------------------

int32_t same(int32_t n) { return n; }
int32_t doubled(int32_t n) { return 2 * n; }

struct LayoutCase {
    const char* name;
    int32_t (*scale)(int32_t);
    RefactorLayout want;
};
const LayoutCase layoutcases[] = {
    {"Unscaled", same,
     {{520, 570, 590, 590}, {440, 570, 510, 590}, {10, 260, 590, 560}, {10, 225, 590, 250}, {10, 10, 590, 215}}},
    {"ScaledButtonsAndCallField", doubled,
     {{450, 550, 590, 590}, {300, 550, 440, 590}, {10, 240, 590, 540}, {10, 180, 590, 230}, {10, 10, 590, 170}}},
};
class RefactorLayoutRule : public testing::TestWithParam<LayoutCase> {};

std::string boxtext(const RefactorBox& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
           std::to_string(b.bottom);
}
TEST_P(RefactorLayoutRule, ButtonsBottomRightThePreviewAboveTheCallAboveTheGridFillsTheRest) {
    const LayoutCase& c = GetParam();
    const RefactorLayout l = refactor_layout(600, 600, c.scale);
    EXPECT_EQ(boxtext(l.cancel), boxtext(c.want.cancel));
    EXPECT_EQ(boxtext(l.ok), boxtext(c.want.ok));
    EXPECT_EQ(boxtext(l.preview), boxtext(c.want.preview));
    EXPECT_EQ(boxtext(l.call), boxtext(c.want.call));
    EXPECT_EQ(boxtext(l.grid), boxtext(c.want.grid));
}
INSTANTIATE_TEST_SUITE_P(Scales, RefactorLayoutRule, testing::ValuesIn(layoutcases),
                         [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// ---- enabling ----------------------------------------------------------------------------

constexpr uint32_t FIELD = 1, PROPERTY = 2, METHOD = 4, MOVE = 8;
struct EnableCase {
    const char* name;
    int32_t section;    // the code of the section around line 3; 0 for none
    uint32_t edittype;
    uint32_t enabled;
};
const EnableCase enablecases[] = {
    {"InAClassSection", OK_CLASS, EDT_NAMESPACE, FIELD | PROPERTY | METHOD | MOVE},
    {"InAnInterfaceSection", OK_INTERFACE, EDT_NAMESPACE, FIELD | PROPERTY | METHOD | MOVE},
    {"InANamespaceSection", OK_NAMESPACE, EDT_CLASS, METHOD | MOVE},
    {"NoSectionAClassScript", 0, EDT_CLASS, FIELD | PROPERTY | METHOD | MOVE},
    {"NoSectionAnInterfaceScript", 0, EDT_INTERFACE, FIELD | PROPERTY | METHOD | MOVE},
    {"NoSectionANamespaceScript", 0, EDT_NAMESPACE, METHOD | MOVE},
    {"NoSectionAFunction", 0, EDT_FUNCTION, MOVE},
};
class RefactorEnable : public testing::TestWithParam<EnableCase> {};

TEST_P(RefactorEnable, TheCommandsForTheCursorsLine) {
    const EnableCase& c = GetParam();
    // an outer class around everything, the section around lines 2-5, a function inside it
    OutlineItem items[3] = {};
    items[0].first = 0, items[0].last = 9, items[0].code = c.section ? OK_CLASS : OK_FUNCTION;
    items[1].first = 2, items[1].last = 5, items[1].code = c.section ? c.section : OK_FUNCTION;
    items[2].first = 3, items[2].last = 4, items[2].code = OK_FUNCTION;
    items[0].next = &items[1], items[1].next = &items[2];
    EXPECT_EQ(refactor_enabled(items, 3, c.edittype), c.enabled);
}
INSTANTIATE_TEST_SUITE_P(Places, RefactorEnable, testing::ValuesIn(enablecases),
                         [](const testing::TestParamInfo<EnableCase>& i) { return std::string(i.param.name); });

}  // namespace
