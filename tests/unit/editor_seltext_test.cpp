// Selections copied out of editor windows as chains of line records with
// their colours, and such chains back to texts.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editdisp.h"
#include "editor/jwm.h"
#include "editor/seltext.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"

namespace {

constexpr W HWND_EDITOR = 100;

struct SegmentCase {
    const char* name;
    SelectionRecord sel;
    int32_t row, rowlen;
    int32_t from, to;
};
std::ostream& operator<<(std::ostream& o, const SegmentCase& c) { return o << c.name; }

SelectionRecord stream(int32_t sc, int32_t sr, int32_t ec, int32_t er) { return {sc, sr, ec, er, 0, 0, 0, 0, 0, 0, nullptr, 0}; }
SelectionRecord block(int32_t sc, int32_t sr, int32_t ec, int32_t er) { return {sc, sr, ec, er, 1, 0, 0, 0, 0, 0, nullptr, 0}; }

const SegmentCase segmentcases[] = {
    {"StreamFirstRowToItsEnd", stream(3, 1, 2, 3), 1, 10, 3, 10},
    {"StreamRowBetweenWhole", stream(3, 1, 2, 3), 2, 8, 0, 8},
    {"StreamLastRowFromColumnZero", stream(3, 1, 2, 3), 3, 5, 0, 2},
    {"StreamOnOneRow", stream(1, 4, 4, 4), 4, 9, 1, 4},
    {"StreamStartPastTheRowIsEmpty", stream(12, 1, 2, 3), 1, 10, 10, 10},
    {"BlockColumnsOnEveryRow", block(2, 0, 6, 5), 3, 9, 2, 6},
    {"BlockClampedToAShortRow", block(2, 0, 6, 5), 4, 4, 2, 4},
    {"BlockRowShorterThanItsStart", block(2, 0, 6, 5), 1, 1, 1, 1},
};
class EditorTextSegment : public testing::TestWithParam<SegmentCase> {};

TEST_P(EditorTextSegment, Columns) {
    const SegmentCase& c = GetParam();
    SelSegment g = jwm_selsegment(&c.sel, c.row, c.rowlen);
    EXPECT_EQ(g.from, c.from);
    EXPECT_EQ(g.to, c.to);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorTextSegment, testing::ValuesIn(segmentcases),
                         [](const auto& info) { return std::string(info.param.name); });

SelectionRecord current;
bool hasrecord;

class EditorTextCopy : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        saved = jwm;
        keptsel = selsvc;
        selsvc.get = [](SelWindow w) -> SelectionRecord* {
            return hasrecord && w == reinterpret_cast<SelWindow>(HWND_EDITOR) ? &current : nullptr;
        };
        hasrecord = true;
        jwm_newtable();
        jwm.count = 0;
        jwm.current = jwm_indexbyid(jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, HWND_EDITOR, ed.pocket));
        settexts({U"abcdefghij", U"12345678", U"vwxyz", U"tail"});
    }
    void TearDown() override {
        edit_release(&stateentry(SE_SELCOPY));
        jwm_release();
        jwm = saved;
        selsvc = keptsel;
        EditFixture::TearDown();
    }
    // The chain's texts, and the count of colour bytes of each record.
    static std::vector<std::u32string> copied(std::vector<UW>* colourcounts = nullptr) {
        for (W l = stateentry(SE_SELCOPY); colourcounts && isref(l); l = reinterpret_cast<EditLine*>(l)->cache)
            colourcounts->push_back(pocketcount(P(reinterpret_cast<EditLine*>(l)->colours)));
        ProtectedLocal chain;
        protpush(&chain, stateentry(SE_SELCOPY));
        stateentry(SE_SELCOPY) = 0;
        jwm_fromlines(&chain.pocket);
        std::vector<std::u32string> r;
        W* v = P(chain.pocket);
        for (UW i = 0; i < pocketcount(v); i++) r.push_back(textof(static_cast<W*>(pdata(P(chain.pocket)))[i]));
        protdrop(&chain);
        return r;
    }
    JwmState saved;
    SelWindowServices keptsel;
};

TEST_F(EditorTextCopy, AStreamCopiesTheEndOfItsFirstRowTheRowsBetweenAndTheStartOfItsLast) {
    current = stream(3, 0, 2, 2);
    ASSERT_EQ(jwm_selectedtext(HWND_EDITOR), 1);
    std::vector<UW> colours;
    EXPECT_EQ(copied(&colours), (std::vector<std::u32string>{U"defghij", U"12345678", U"vw"}));
    EXPECT_EQ(colours, (std::vector<UW>{7, 8, 2})) << "one colour byte per character";
}

TEST_F(EditorTextCopy, ABlockCopiesTheSameColumnsOfEveryRowClampedToEach) {
    current = block(2, 0, 6, 3);
    ASSERT_EQ(jwm_selectedtext(HWND_EDITOR), 1);
    EXPECT_EQ(copied(), (std::vector<std::u32string>{U"cdef", U"3456", U"xyz", U"il"}));
}

TEST_F(EditorTextCopy, TheLineBeingEditedIsCopiedAsEdited) {
    cursor(1, 0);
    type(U"+");
    current = stream(0, 1, 3, 1);
    ASSERT_EQ(jwm_selectedtext(HWND_EDITOR), 1);
    EXPECT_EQ(copied(), std::vector<std::u32string>{U"+12"});
}

TEST_F(EditorTextCopy, NoSelectionLeavesTheSlotEmpty) {
    current = stream(0, 0, 3, 1);
    ASSERT_EQ(jwm_selectedtext(HWND_EDITOR), 1);
    current = stream(2, 1, 2, 1);
    EXPECT_EQ(jwm_selectedtext(HWND_EDITOR), 0) << "an empty selection";
    EXPECT_EQ(stateentry(SE_SELCOPY), 0) << "the last copy is released";
    hasrecord = false;
    EXPECT_EQ(jwm_selectedtext(HWND_EDITOR), 0) << "no selection record";
    EXPECT_EQ(jwm_selectedtext(999), 0) << "no development window";
}

// The slot the mouse selection's copy and drags read.
std::vector<std::u32string> slotlines(int32_t* block) {
    SessPasteLines d{};
    std::vector<std::u32string> r;
    if (!selslot_lines(&d)) return r;
    for (int64_t i = 0; i < d.count; i++) r.emplace_back(d.text[i], size_t(d.length[i]));
    *block = d.block;
    return r;
}

struct SlotCase {
    const char* name;
    SelectionRecord sel;
    std::vector<std::u32string> lines;
};
std::ostream& operator<<(std::ostream& o, const SlotCase& c) { return o << c.name; }
const SlotCase slotcases[] = {
    {"Stream", stream(3, 0, 2, 2), {U"defghij", U"12345678", U"vw"}},
    {"Block", block(2, 0, 6, 3), {U"cdef", U"3456", U"xyz", U"il"}},
    {"OneRow", stream(1, 3, 3, 3), {U"ai"}},
    {"ToAnEmptyRowEnd", stream(4, 2, 0, 3), {U"z", U""}},
};
class EditorTextSlot : public EditorTextCopy, public testing::WithParamInterface<SlotCase> {
protected:
    void TearDown() override {
        selslot_release();
        EditorTextCopy::TearDown();
    }
};

TEST_P(EditorTextSlot, AnEditorsSelectionFillsTheSelectedTextSlot) {
    const SlotCase& c = GetParam();
    current = c.sel;
    const int32_t got = jwm_seltoslot(reinterpret_cast<SelWindow>(HWND_EDITOR));
    int32_t isblock = -1;
    EXPECT_EQ(slotlines(&isblock), c.lines);
    EXPECT_EQ(got, int32_t(c.lines.size())) << "one line of the slot a row";
    EXPECT_EQ(isblock, c.sel.block);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorTextSlot, testing::ValuesIn(slotcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTextCopy, NoEditorSelectionEmptiesTheSlot) {
    current = stream(0, 0, 3, 1);
    ASSERT_EQ(jwm_seltoslot(reinterpret_cast<SelWindow>(HWND_EDITOR)), 2);
    current = stream(2, 1, 2, 1);
    EXPECT_EQ(jwm_seltoslot(reinterpret_cast<SelWindow>(HWND_EDITOR)), 0) << "an empty selection";
    int32_t isblock = -1;
    EXPECT_TRUE(slotlines(&isblock).empty()) << "the last copy is not left for a paste";
    EXPECT_EQ(jwm_seltoslot(reinterpret_cast<SelWindow>(999)), 0) << "no development window";
    selslot_release();
}

}  // namespace

namespace {

TEST_F(EditorTextCopy, OneLineTakesOverItsText) {
    ProtectedLocal text, lines;
    protpush(&text, A(mkstr32(U"hello")));
    protpush(&lines, A(jwm_oneline(&text.pocket)));
    EXPECT_EQ(text.pocket, 0) << "the slot is emptied";
    W* v = P(lines.pocket);
    ASSERT_EQ(pocketcount(v), 1u);
    auto* line = reinterpret_cast<EditLine*>(static_cast<W*>(pdata(v))[0]);
    EXPECT_EQ(textof(line->text), U"hello");
    EXPECT_EQ(pcount(P(line->text)), 1u) << "the text itself, held by the record alone";
    protdrop(&lines);
    protdrop(&text);
}

struct ToLinesCase {
    const char* label;
    std::u32string expr;
    std::vector<std::u32string> lines;
};

class EditorTextToLines : public EditorTextCopy, public testing::WithParamInterface<ToLinesCase> {};

TEST_P(EditorTextToLines, TextsBecomeLineRecordsOfFourByteCharacters) {
    run(U"zz←" + GetParam().expr);
    ProtectedLocal slot;
    protpush(&slot, si_ref(symget(look(u"zz"))));
    jwm_tolines(&slot.pocket);
    std::vector<std::u32string> got;
    for (UW i = 0; i < pocketcount(P(slot.pocket)); i++) {
        auto* line = reinterpret_cast<EditLine*>(static_cast<W*>(pdata(P(slot.pocket)))[i]);
        ASSERT_EQ(ptag(reinterpret_cast<W*>(line)), KW_EDITLINE);
        EXPECT_EQ(ptype(P(line->text)), uint32_t(ET_WCHAR32));
        got.push_back(textof(line->text));
    }
    EXPECT_EQ(got, GetParam().lines);
    protdrop(&slot);
}

INSTANTIATE_TEST_SUITE_P(Texts, EditorTextToLines,
                         testing::Values(ToLinesCase{"TwoTexts", U"'ab' 'c⍴d'", {U"ab", U"c⍴d"}},
                                         ToLinesCase{"AScalarIsOneCharacter", U"'ab' 'c'", {U"ab", U"c"}},
                                         ToLinesCase{"AnEmptyVectorIsOneEmptyLine", U"0⍴⊂''", {U""}},
                                         ToLinesCase{"AnEmptyTextStays", U"'' 'x'", {U"", U"x"}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
