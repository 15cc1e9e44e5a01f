// The object under an editor's cursor: which name the finder takes for a
// cursor column (looked up, with the line number in brackets after it), the
// single character it falls back on, and the current object with the status
// text that the session's status bar shows, kept as it was when the finder
// fails.
#include <string>
#include <vector>

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "editfixture.h"
#include "editor/editgeom.h"
#include "editor/jwm.h"
#include "editor/namerec.h"
#include "sysfns/quadvar.h"

namespace {

constexpr W HWND = 301;
std::vector<std::pair<int32_t, std::u32string>> statustexts;

class EditorNameRecord : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        statustexts.clear();
        stateentry(SE_CUROBJ) = 0;
        saved = jwmscreensvc;
        jwmscreensvc = JwmScreenService{};
        jwmscreensvc.statusfields = [](int32_t style, const char32_t* t, int32_t n) {
            statustexts.emplace_back(style, std::u32string(t, size_t(n)));
        };
        run(U"foo←1 ⋄ bar←2 ⋄ ns←⎕NS'' ⋄ ns.v←3");
    }
    void TearDown() override {
        edit_release(&stateentry(SE_CUROBJ));
        jwmscreensvc = saved;
        EditFixture::TearDown();
    }
    JwmScreenService saved{};

    void online(const std::u32string& text, W col) {
        settexts({text});
        E()->curline = 0;
        E()->curcol = col;
    }
    // The text in the current editor window, the cursor at col.
    void current(const std::u32string& text, W col) {
        inwindow(JK_EDITOR, HWND);
        jwm.current = 0;
        online(text, col);
    }
    static std::u32string nameof(W rec) {
        W n = static_cast<W*>(pdata(P(rec)))[NR_NAME];
        std::u32string s;
        for (UW i = 0; i < pocketcount(P(n)); i++) s += static_cast<const char16_t*>(pdata(P(n)))[i];
        return s;
    }
    static std::u32string symbolname(W rec) {
        W* node = namerec_symbol(rec);
        return node ? std::u32string(symname(node), symname(node) + symnamelen(node)) : U"<none>";
    }
};

struct FinderCase {
    const char* label;
    std::u32string text;
    W col;
    std::u32string name;     // the record's characters
    std::u32string symbol;   // the node's own name, <none> when not looked up or not found
    int64_t line;
};

class EditorNameFinder : public EditorNameRecord, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(EditorNameFinder, TakesTheNameTheCursorReaches) {
    const FinderCase& c = GetParam();
    online(c.text, c.col);
    W col = -1, line = -1, sym = 0;
    ProtectedLocal rec;
    protpush(&rec, A(jedit_finder(ref(), &col, &line, &sym)));
    EXPECT_EQ(nameof(rec.pocket), c.name);
    EXPECT_EQ(symbolname(rec.pocket), c.symbol);
    EXPECT_EQ(namerec_line(rec.pocket), c.line);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(line, 0);
    if (isref(sym)) _relpref(&sym);
    protdrop(&rec);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EditorNameFinder,
    ::testing::Values(FinderCase{"InsideTheFirstName", U"foo+bar", 2, U"foo", U"foo", -1},
                      FinderCase{"JustAfterAName", U"foo+bar", 3, U"foo", U"foo", -1},
                      FinderCase{"OnTheSecondName", U"foo+bar", 4, U"bar", U"bar", -1},
                      FinderCase{"AtTheEndOfTheLine", U"foo+bar", 7, U"bar", U"bar", -1},
                      FinderCase{"ColumnZeroTakesTheCharacterThere", U"foo+bar", 0, U"f", U"<none>", -1},
                      FinderCase{"NoNameReachesTheCursor", U"x  +  foo", 3, U" ", U"<none>", -1},
                      FinderCase{"UnknownNameIsNotFound", U"1+nope", 4, U"nope", U"<none>", -1},
                      FinderCase{"BracketedLineAfterTheName", U"foo[12]", 2, U"foo", U"foo", 12},
                      FinderCase{"BlanksInsideTheBracket", U"foo[ 7 ]", 3, U"foo", U"foo", -1},
                      FinderCase{"QualifiedNameReachesIntoItsSpace", U"ns.v×2", 3, U"ns.v", U"v", -1},
                      FinderCase{"PastTheLineEnd", U"ab", 9, U"", U"<none>", -1},
                      FinderCase{"ACharacterPastSixteenBits", U"⍝ \U0001F600 x", 3, U"\uFFFD", U"<none>", -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditorNameRecord, BlanksAfterTheLineNumberStillGiveIt) {
    online(U"bar[3 ]", 1);
    ProtectedLocal rec;
    protpush(&rec, A(jedit_finder(ref(), nullptr, nullptr, nullptr)));
    EXPECT_EQ(namerec_line(rec.pocket), 3);
    protdrop(&rec);
}

TEST_F(EditorNameRecord, CurrentObjectAndItsStatusText) {
    current(U"r←foo+bar", 5);
    jwm_nameatcursor();
    ASSERT_TRUE(isref(stateentry(SE_CUROBJ)));
    EXPECT_EQ(nameof(stateentry(SE_CUROBJ)), U"foo");
    ASSERT_EQ(statustexts.size(), 1u);
    EXPECT_EQ(statustexts[0].first, ST_CUROBJ);
    EXPECT_EQ(statustexts[0].second, U"foo");
}

TEST_F(EditorNameRecord, AnInstanceShowsItsClass) {
    oo_init();
    ooctors_init();
    oofix_init();
    run(U"⎕FIX ':Class Kls' ':EndClass'");
    run(U"inst←⎕NEW Kls");
    current(U"inst", 2);
    jwm_nameatcursor();
    ASSERT_EQ(statustexts.size(), 1u);
    EXPECT_EQ(statustexts[0].second, U"inst (Kls)");
    sysvar_reset = nullptr;
    oothischeck_hook = nullptr;
}

TEST_F(EditorNameRecord, ANameWithoutValueIsCurrentButShowsNothing) {
    run(U"nope←0 ⋄ ⎕EX'nope'");
    current(U"nope", 2);
    jwm_nameatcursor();
    ASSERT_TRUE(isref(stateentry(SE_CUROBJ)));
    EXPECT_EQ(nameof(stateentry(SE_CUROBJ)), U"nope");
    EXPECT_TRUE(statustexts.empty());
}

TEST_F(EditorNameRecord, AFailingFinderKeepsTheObjectAndTheRegisters) {
    current(U"foo", 1);
    jwm_nameatcursor();
    ASSERT_TRUE(isref(stateentry(SE_CUROBJ)));
    ProtectedLocal before;   // kept current when the heap moves
    protpush(&before, si_ref(stateentry(SE_CUROBJ)));
    jwmkinds[JK_EDITOR].objectatcursor = [](W*) -> W {
        reg(REG_RIGHT).pocket = 0;   // a finder that uses the registers and fails
        APLERR(ERR_DOMAIN);
    };
    ProtectedLocal keep;
    protpush(&keep, A(mkint(42)));
    reg(REG_RIGHT).pocket = si_ref(keep.pocket);
    statustexts.clear();
    aplstarted = true;   // the error returns to the finder's recovery point
    jwm_nameatcursor();
    aplstarted = false;
    EXPECT_EQ(stateentry(SE_CUROBJ), before.pocket);
    EXPECT_TRUE(statustexts.empty());
    EXPECT_EQ(reg(REG_RIGHT).pocket, keep.pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    protdrop(&keep);
    protdrop(&before);
}

TEST_F(EditorNameRecord, NoCurrentWindowFindsNothing) {
    inwindow(JK_EDITOR, HWND);
    jwm.current = -1;
    online(U"foo", 1);
    jwm_nameatcursor();
    EXPECT_FALSE(isref(stateentry(SE_CUROBJ)));
}

}  // namespace
