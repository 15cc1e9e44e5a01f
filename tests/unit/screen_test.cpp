// The character-screen manager: fields drawn into the screen image (numbers
// in the punctuation of their type, dates through the masks of the format
// table, text clipped to its window), the numbers that typed text reads as,
// and the terminal update that sends only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apltest.h"
#include "exec/defn.h"
#include "runline.h"
#include "session/console.h"
#include "session/screen.h"
#include "session/smwindow.h"
#include "appshell/kbqueue.h"
#include "platform/pintr.h"
#include "session/trans.h"
#include "sifixture.h"
#include "sysvarfixture.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

namespace {

std::u32string digits(int n) {
    std::u32string t;
    for (char ch : std::to_string(n)) t += char32_t(ch);
    return t;
}

class Screen : public SysVarFixture {
protected:
    std::string dir;
    void SetUp() override {
        SysVarFixture::SetUp();
        runline_init();
        quadsm_init();
        dir = owntemp("screenfmt");
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/default.VFT") << "D: Sunday Monday Tuesday Wednesday Thursday Friday Saturday\n"
                                               "M: January February March April May June July August September "
                                               "October November December\n"
                                               "F0: DD/MM/YYYY\n"
                                               "F1=no date: D* MON* YY\n"
                                               "F2: DAY MON YYYY\n"
                                               "F3: DAY DD/MM/YYYY\n";
        setenv("APLFMT", dir.c_str(), 1);
        fmtread();
        ASSERT_EQ(fmtstatus, 0);
    }
    void TearDown() override {
        fmtfree();
        unsetenv("APLFMT");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        runline_reset();
        smassign_hook = nullptr;   // ⎕SM takes no value without the screen manager
        SysVarFixture::TearDown();
    }
    // Load the workspace image saved at path: 0 or the load code.
    static int load(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ImageSource src{-1, reinterpret_cast<const uint8_t*>(b.data()), b.size(), false};
        return wsload(&src);
    }
    // The characters of screen row r (0-based) from column c, n of them.
    static std::u32string cells(int r, int c, int n) {
        std::u32string s;
        for (int i = 0; i < n; i++) s += char32_t(smimage[size_t(r) * size_t(smcols) + size_t(c + i)] & 0xFFFFFFFF);
        return s;
    }
};

// Numbers right-aligned in their window in the punctuation of their type.
struct NumCase {
    const char* what;
    const char32_t* value;
    int type, width;
    const char32_t* shown;
    const char32_t* stored;   // ⎕SM[1;1] afterwards
};
const NumCase numcases[] = {
    {"thousands with two decimals", U"1234567.891", 62, 12, U"1,234,567.89", U"1234567.89"},
    {"too narrow shows asterisks and keeps the value", U"1234567.891", 62, 8, U"********", U"1234567.891"},
    {"comma point", U"1234.5", 72, 8, U" 1234,50", U"1234.5"},
    {"two fixed decimals", U"12.5", 52, 6, U" 12.50", U"12.5"},
    {"point thousands", U"1234.5", 82, 8, U"1.234,50", U"1234.5"},
    {"half rounds away from zero", U"2.5", 50, 3, U"  3", U"3"},
    {"negative half rounds away from zero", U"¯2.5", 50, 3, U" -3", U"¯3"},
    {"free decimals as the value needs", U"0.125", 5, 0, U"0.125", U"0.125"},
    {"free decimals cut to the width", U"3.14159", 5, 4, U"3.14", U"3.14"},
    {"thousands of a whole number", U"¯1234567", 6, 0, U"-1,234,567", U"¯1234567"},
    {"exponential form is never shown", U"1E20", 5, 6, U"******", U"1E20"},
};

class NumberFields : public Screen, public testing::WithParamInterface<NumCase> {};

TEST_P(NumberFields, ShowTheRoundedValueAndKeepIt) {
    const NumCase& c = GetParam();
    ASSERT_EQ(runquiet((U"⎕SM←1 6⍴" + std::u32string(c.value) + U" 1 1 0 " + digits(c.width) + U" " + digits(c.type)).c_str()),
              0u);
    std::u32string shown = c.shown;
    EXPECT_EQ(cells(0, 0, int(shown.size())), shown);
    // Nothing is drawn beyond the window.
    EXPECT_EQ(cells(0, int(shown.size()), 1), U" ");
    ASSERT_EQ(runquiet((U"ok←(⎕SM[1;1])≡" + std::u32string(c.stored)).c_str()), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
}

INSTANTIATE_TEST_SUITE_P(Types, NumberFields, testing::ValuesIn(numcases),
                         [](const testing::TestParamInfo<NumCase>& i) { return casename(i.param.what, i.index); });

TEST_F(Screen, ZeroDepthAndWidthComeFromTheContents) {
    ASSERT_EQ(runquiet(U"⎕SM←2 3⍴'Hello' 1 1 (3 4⍴'x') 2 8"), 0u);
    EXPECT_EQ(smfields[0].bottom - smfields[0].top + 1, 1);
    EXPECT_EQ(smfields[0].right - smfields[0].left + 1, 5);
    EXPECT_EQ(smfields[1].bottom - smfields[1].top + 1, 3);
    EXPECT_EQ(smfields[1].right - smfields[1].left + 1, 4);
    // One value per row, as wide as the widest with its sign and point.
    ASSERT_EQ(runquiet(U"⎕SM←1 6⍴(1 ¯22.5 3) 1 1 0 0 5"), 0u);
    EXPECT_EQ(smfields[0].bottom - smfields[0].top + 1, 3);
    EXPECT_EQ(smfields[0].right - smfields[0].left + 1, 5);
    EXPECT_EQ(cells(1, 0, 5), U"-22.5");
}

TEST_F(Screen, NumbersOneARowAndTextItemsAsText) {
    ASSERT_EQ(runquiet(U"⎕SM←1 6⍴(1 'ab' 22.5) 3 2 0 0 51"), 0u);
    EXPECT_EQ(cells(2, 1, 4), U" 1.0");
    EXPECT_EQ(cells(3, 1, 4), U"ab  ");
    EXPECT_EQ(cells(4, 1, 4), U"22.5");
}

TEST_F(Screen, CalculatorFieldNarrowerThanItsDecimals) {
    EXPECT_EQ(runquiet(U"⎕SM←1 7⍴1 1 1 0 2 52 8192"), uint32_t(ERR_FSIZE));
    EXPECT_EQ(runquiet(U"⎕SM←1 7⍴1 1 1 0 3 52 8192"), 0u);
}

// Dates through the masks of the format table.
struct DateCase {
    const char* what;
    const char32_t* days;
    int type;
    std::vector<std::u32string> rows;
};
const DateCase datecases[] = {
    {"the first day", U"1", 90, {U"01/01/1900"}},
    {"the last day", U"2958464", 90, {U"31/12/9999"}},
    {"a leap day", U"36584", 90, {U"29/02/2000"}},
    {"names and short forms", U"45", 91, {U"14 February 00"}},
    {"no date shows the empty text", U"0", 91, {U"no date"}},
    {"no date without one shows the mask", U"0", 90, {U"DD/MM/YYYY"}},
    {"short names of day and month", U"1 7", 92, {U"Mon Jan 1900", U"Sun Jan 1900"}},
};

class DateFields : public Screen, public testing::WithParamInterface<DateCase> {};

TEST_P(DateFields, ShowThroughTheirMask) {
    const DateCase& c = GetParam();
    ASSERT_EQ(runquiet((std::u32string(U"⎕SM←1 6⍴(,") + c.days + U") 2 3 0 0 " + digits(c.type)).c_str()), 0u);
    for (size_t i = 0; i < c.rows.size(); i++) EXPECT_EQ(cells(1 + int(i), 2, int(c.rows[i].size())), c.rows[i]);
}

INSTANTIATE_TEST_SUITE_P(Masks, DateFields, testing::ValuesIn(datecases),
                         [](const testing::TestParamInfo<DateCase>& i) { return casename(i.param.what, i.index); });

TEST_F(Screen, DateFieldsCheckTheirValues) {
    EXPECT_EQ(runquiet(U"⎕SM←1 6⍴2958465 1 1 0 0 90"), uint32_t(ERR_FMISMATCH));
    EXPECT_EQ(runquiet(U"⎕SM←1 6⍴¯1 1 1 0 0 90"), uint32_t(ERR_FMISMATCH));
    EXPECT_EQ(runquiet(U"⎕SM←1 6⍴1.5 1 1 0 0 90"), uint32_t(ERR_FMISMATCH));
    EXPECT_EQ(runquiet(U"⎕SM←1 6⍴'abc' 1 1 0 0 90"), uint32_t(ERR_FMISMATCH));
    // A date type without a mask in the table.
    EXPECT_EQ(runquiet(U"⎕SM←1 6⍴1 1 1 0 0 95"), uint32_t(ERR_FTYPE));
    // The field is as wide as its widest date.
    ASSERT_EQ(runquiet(U"⎕SM←2 6⍴1 1 1 0 0 91 'x' 1 1"), 0u);
    // As wide as the mask with the longest month name: 2 + 1 + 9 + 1 + 2.
    EXPECT_EQ(smfields[0].right - smfields[0].left + 1, 15);
}

// What typed text reads as.
struct ReadCase {
    const char* what;
    const char32_t* text;
    int type;
    bool valid;
    double value;
};
const ReadCase readcases[] = {
    {"a plain number", U"  12.5 ", 5, true, 12.5},
    {"high minus", U"¯3", 5, true, -3},
    {"thousands where the type has them", U"1,234.5", 6, true, 1234.5},
    {"thousands where it has none", U"1,234.5", 5, false, 0},
    {"comma point", U"1234,5", 7, true, 1234.5},
    {"blank", U"    ", 5, false, 0},
    {"two points", U"1.2.3", 5, false, 0},
    {"eight integer digits at two decimals", U"12345678", 52, true, 12345678},
    {"nine integer digits at two decimals", U"123456789", 52, false, 0},
    {"eleven digits", U"12345678901", 5, false, 0},
    {"a date", U"29/02/2000", 90, true, 36584},
    {"the thirty-first of February", U"31/02/2001", 90, false, 0},
    {"1900 was no leap year", U"29/02/1900", 90, false, 0},
    {"before 1900", U"31/12/1899", 90, false, 0},
    {"a month of 13", U"01/13/2000", 90, false, 0},
    {"short of the mask", U"1/1/2000", 90, false, 0},
    {"a month's name", U"2 Jan 00", 91, true, 2},
    {"a month's leading letters in any case", U"2 ju 00", 91, true, 153},
    {"no month's name", U"2 Jux 00", 91, false, 0},
    {"a day's name that is the date's", U"Tue 02/01/1900", 93, true, 2},
    {"a day's name in any case", U"tUE 02/01/1900", 93, true, 2},
    {"a day's name that is another day's", U"Wed 02/01/1900", 93, false, 0},
    {"a day's name cut short", U"Tu 02/01/1900", 93, false, 0},
};

class TypedValues : public Screen, public testing::WithParamInterface<ReadCase> {};

TEST_P(TypedValues, ReadAsTheTypeReadsThem) {
    const ReadCase& c = GetParam();
    smpp = 10;
    std::u32string t = c.text;
    double v = 0;
    bool ok = c.type >= 90 ? smreaddate(t.data(), t.size(), c.type, &v) : smreadnumber(t.data(), t.size(), c.type, &v);
    EXPECT_EQ(ok, c.valid);
    if (ok) {
        EXPECT_EQ(v, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedValues, testing::ValuesIn(readcases),
                         [](const testing::TestParamInfo<ReadCase>& i) { return casename(i.param.what, i.index); });

TEST_F(Screen, TextIsClippedAndControlsShowBlank) {
    ASSERT_EQ(runquiet(U"⎕SM←2 5⍴'a\tb' 1 1 0 0 (2 2⍴'wxyz') 3 79 5 0"), 0u);
    EXPECT_EQ(cells(0, 0, 4), U"a b ");
    // Columns 79 and 80 of a 79-column screen: one column shows.
    EXPECT_EQ(cells(2, 78, 1), U"w");
    EXPECT_EQ(cells(3, 78, 1), U"y");
    EXPECT_EQ(cells(4, 78, 1), U" ");
}

TEST_F(Screen, LaterFieldsCoverEarlierOnesAndSubFormsClip) {
    ASSERT_EQ(runquiet(U"⎕SM←2 3⍴'aaaa' 1 1 'bb' 1 2"), 0u);
    EXPECT_EQ(cells(0, 0, 4), U"abba");
    // A sub-form of two fields in a window of 1 row and 3 columns at row 5.
    ASSERT_EQ(runquiet(U"⎕SM←1 5⍴(2 3⍴'hello' 1 1 'there' 2 1) 5 2 1 3"), 0u);
    EXPECT_EQ(cells(4, 1, 4), U"hel ");
    EXPECT_EQ(cells(5, 1, 3), U"   ");
}

// The field being read takes the attribute of column 9 (its bytes 0, 2 and 1
// as bits 0-7, 8-15 and 16-23) on the cells it shows; a later field over it
// keeps its own look, also when the field is drawn again.
TEST_F(Screen, TheFieldBeingReadIsMarkedOnlyWhereItShows) {
    ASSERT_EQ(runquiet(U"⎕SM←2 9⍴'aaaaaa' 1 1 0 0 0 0 7 328707 'bb' 1 3 0 0 0 0 9 0"), 0u);
    smdrawone(0, 328707);
    EXPECT_EQ(cells(0, 0, 6), U"aabbaa");
    std::vector<uint64_t> attrs;
    for (int c = 0; c < 6; c++) attrs.push_back(smimage[c] >> 32);
    const uint64_t mark = 0x040503;
    EXPECT_EQ(attrs, (std::vector<uint64_t>{mark, mark, 9, 9, mark, mark}));
    smdrawone(0);
    attrs.clear();
    for (int c = 0; c < 6; c++) attrs.push_back(smimage[c] >> 32);
    EXPECT_EQ(attrs, (std::vector<uint64_t>{7, 7, 9, 9, 7, 7}));
    EXPECT_EQ(cells(0, 0, 6), U"aabbaa");
}

// ---- the terminal update --------------------------------------------------------------------

std::vector<uint64_t> blankscreen(int rows, int cols) { return std::vector<uint64_t>(size_t(rows) * size_t(cols), U' '); }

TEST(ScreenUpdate, SendsOnlyWhatChanged) {
    const int rows = 25, cols = 79;
    std::vector<uint64_t> now = blankscreen(rows, cols), shown = blankscreen(rows, cols);
    std::vector<uint8_t> out(65536);
    // Unchanged: nothing.
    EXPECT_EQ(smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size()), 0u);
    // One cell: a cursor move and one character.
    now[10 * cols + 40] = U'x';
    size_t n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + long(n)), "\033[11;41Hx");
    EXPECT_EQ(shown[10 * cols + 40], uint64_t(U'x'));
    // Two changes three cells apart after a longer change go as one run.
    for (int c : {5, 6, 7, 11}) now[size_t(c)] = U'y';
    n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + long(n)), "\033[1;6Hyyy   y");
    // Two single changes far apart go as two runs.
    now[2 * cols + 1] = U'a';
    now[2 * cols + 60] = U'b';
    n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + long(n)), "\033[3;2Ha\033[3;61Hb");
    // A blank without attributes equals any other such blank.
    now[3 * cols] = uint64_t(U' ');
    shown[3 * cols] = uint64_t(U' ');
    EXPECT_EQ(smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size()), 0u);
}

// A terminal with a scroll region, insert line and clear to end of line,
// whose table has bytes for attribute 3 (bold) and second attribute 4 (a
// background), none for attribute 5.
int attrbytes(int key, uint8_t* out, size_t cap) {
    const char* s = key == TK_RESET ? "<0>" : key == -(768 + 3) ? "<b>" : key == -(1280 + 4) ? "<g>" : "";
    size_t n = std::min(std::strlen(s), cap);
    std::memcpy(out, s, n);
    return int(n);
}
const SmTermCaps fullcaps{true, true, true, attrbytes};

uint64_t withattr(char32_t c, uint32_t first, uint32_t second = 0) {
    return uint64_t(c) | uint64_t(first) << 32 | uint64_t(second) << 48;
}

std::string update(std::vector<uint64_t>& now, std::vector<uint64_t>& shown, int rows, int cols) {
    std::vector<uint8_t> out(65536);
    size_t n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size(), fullcaps);
    EXPECT_EQ(shown, now);
    return std::string(out.begin(), out.begin() + long(n));
}

TEST(ScreenUpdate, AttributesAreSentAndTheLookEndsPlain) {
    const int rows = 4, cols = 20;
    std::vector<uint64_t> now = blankscreen(rows, cols), shown = blankscreen(rows, cols);
    now[cols + 2] = withattr(U'x', 3);
    now[cols + 3] = withattr(U'y', 3, 4);
    now[cols + 4] = U'z';
    EXPECT_EQ(update(now, shown, rows, cols), "\033[2;3H<0><b>x<0><b><g>y<0>z");
    // A blank whose attribute shows is drawn; one whose attribute shows
    // nothing is any blank.
    now[2 * cols] = withattr(U' ', 0, 4);
    now[2 * cols + 9] = withattr(U' ', 5);
    EXPECT_EQ(update(now, shown, rows, cols), "\033[3;1H<0><g> <0>");
    EXPECT_EQ(update(now, shown, rows, cols), "");
}

TEST(ScreenUpdate, BlanksToTheEndOfALineAreCleared) {
    const int rows = 3, cols = 30;
    std::vector<uint64_t> now = blankscreen(rows, cols), shown = blankscreen(rows, cols);
    for (int c = 0; c < 12; c++) shown[size_t(cols + c)] = U'a' + char32_t(c);
    now[size_t(cols)] = U'a';
    now[size_t(cols + 1)] = U'X';
    EXPECT_EQ(update(now, shown, rows, cols), "\033[2;2HX\033[K");
    // A change with nothing to blank after it is only written.
    now[size_t(cols + 2)] = U'c';
    EXPECT_EQ(update(now, shown, rows, cols), "\033[2;3Hc");
}

// Text rows 0 to rows-1 of a screen, each row telling its number.
std::vector<uint64_t> numbered(int rows, int cols, int from) {
    std::vector<uint64_t> v = blankscreen(rows, cols);
    for (int r = 0; r < rows; r++) {
        std::string t = "row " + std::to_string(from + r);
        for (size_t c = 0; c < t.size(); c++) v[size_t(r) * size_t(cols) + c] = char32_t(t[c]);
    }
    return v;
}

TEST(ScreenUpdate, RowsMovedALineUpScrollInARegion) {
    const int rows = 25, cols = 79;
    std::vector<uint64_t> shown = numbered(rows, cols, 0), now = numbered(rows, cols, 1);
    // One line feed at the foot of the region, then only the new last row.
    EXPECT_EQ(update(now, shown, rows, cols), "\033[1;25r\033[25;79H\n\033[r\033[25;1Hrow 25");
    // Rows below the block that did not move stay as they are.
    shown = numbered(rows, cols, 0);
    now = shown;
    for (int r = 3; r < 9; r++)
        std::copy(shown.begin() + (r + 1) * cols, shown.begin() + (r + 2) * cols, now.begin() + r * cols);
    std::fill(now.begin() + 9 * cols, now.begin() + 10 * cols, uint64_t(U' '));
    EXPECT_EQ(update(now, shown, rows, cols), "\033[4;10r\033[10;79H\n\033[r");
}

TEST(ScreenUpdate, RowsMovedALineDownComeByInsertLine) {
    const int rows = 12, cols = 40;
    std::vector<uint64_t> shown = numbered(rows, cols, 0), now = shown;
    for (int r = 9; r > 2; r--)
        std::copy(shown.begin() + (r - 1) * cols, shown.begin() + r * cols, now.begin() + r * cols);
    std::fill(now.begin() + 2 * cols, now.begin() + 3 * cols, uint64_t(U' '));
    now[2 * cols] = U'N';
    EXPECT_EQ(update(now, shown, rows, cols), "\033[3;10r\033[3;1H\033[L\033[r\033[3;1HN");
    // Without a scroll region every changed row is written.
    shown = numbered(rows, cols, 0);
    std::vector<uint8_t> out(65536);
    size_t n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size());
    EXPECT_GT(n, 40u);
    EXPECT_EQ(shown, now);
}

TEST_F(Screen, AFieldChangedRepaintsOnlyItsRun) {
    ASSERT_EQ(runquiet(U"⎕SM←3 3⍴'Name:' 1 1 (20⍴'x') 1 7 (5 60⍴'filler') 3 1"), 0u);
    std::vector<uint64_t> shown = blankscreen(smrows, smcols);
    std::vector<uint8_t> out(65536);
    size_t full = smupdatebytes(smimage, shown.data(), smrows, smcols, out.data(), out.size());
    ASSERT_EQ(runquiet(U"⎕SM[2;1]←⊂'Fred',16⍴'x'"), 0u);
    size_t one = smupdatebytes(smimage, shown.data(), smrows, smcols, out.data(), out.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + long(one)), "\033[1;7HFred");
    EXPECT_LT(one * 20, full);
}

// ---- following the terminal between shows --------------------------------------------------

// A terminal as the usual emulators behave for what the session and the
// update send: text wrapping at the last column (the wrap waits for the next
// character), a line feed returning the carriage and scrolling at the foot of
// the scroll region, cursor moves, clear to end of line, clearing, the
// region, insert line.  What it shows is compared with the form.
struct Vt {
    int rows, cols, row = 0, col = 0, top = 0, bottom;
    bool wrapnext = false;
    std::vector<char32_t> cells;
    Vt(int r, int c) : rows(r), cols(c), bottom(r - 1), cells(size_t(r) * size_t(c), U' ') {}
    char32_t& at(int r, int c) { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
    void blankrow(int r) { std::fill_n(&at(r, 0), cols, U' '); }
    void index() {
        if (row != bottom) {
            row = std::min(row + 1, rows - 1);
            return;
        }
        for (int r = top; r < bottom; r++) std::copy_n(&at(r + 1, 0), cols, &at(r, 0));
        blankrow(bottom);
    }
    void put(char32_t c) {
        if (wrapnext) col = 0, index(), wrapnext = false;
        at(row, col) = c;
        if (col == cols - 1) wrapnext = true;
        else col++;
    }
    void feed(const std::string& s) {
        for (size_t i = 0; i < s.size(); i++) {
            char c = s[i];
            if (c == '\n') col = 0, wrapnext = false, index();
            else if (c == '\r') col = 0, wrapnext = false;
            else if (c != '\033') put(char32_t(uint8_t(c)));
            else {
                int p[2] = {0, 0}, n = 0;
                for (i += 2; std::isdigit(uint8_t(s[i])) || s[i] == ';'; i++)
                    if (s[i] == ';') n = 1;
                    else p[n] = p[n] * 10 + (s[i] - '0');
                wrapnext = false;
                switch (s[i]) {
                case 'H': row = std::max(p[0], 1) - 1, col = std::max(p[1], 1) - 1; break;
                case 'K': std::fill(&at(row, col), &at(row, 0) + cols, U' '); break;
                case 'J': std::fill(cells.begin(), cells.end(), U' '); break;
                case 'r': top = p[0] ? p[0] - 1 : 0, bottom = p[1] ? p[1] - 1 : rows - 1, row = col = 0; break;
                case 'L':
                    for (int r = bottom; r > row; r--) std::copy_n(&at(r - 1, 0), cols, &at(r, 0));
                    blankrow(row);
                    break;
                default: break;
                }
            }
        }
    }
    // Rows 0 to n-1 as far as columns c.
    bool shows(const std::vector<uint64_t>& form, int n, int c) {
        for (int r = 0; r < n; r++)
            for (int k = 0; k < c; k++)
                if (at(r, k) != char32_t(form[size_t(r) * size_t(c) + size_t(k)])) return false;
        return true;
    }
};

// A form drawn whole on a terminal, then followed.
struct Followed {
    Vt vt;
    TermTrack track{};
    std::vector<uint64_t> shown;
    int rows, cols;
    size_t whole = 0;
    Followed(int trows, int tcols, const std::vector<uint64_t>& form, int frows, int fcols)
        : vt(trows, tcols), shown(blankscreen(frows, fcols)), rows(frows), cols(fcols) {
        std::vector<uint64_t> now = form;
        std::string bytes = "\033[H\033[2J" + show(now);
        whole = bytes.size();
    }
    std::string show(std::vector<uint64_t>& now) {
        std::vector<uint8_t> out(65536);
        int cursor[2];
        size_t n = smupdatebytes(now.data(), shown.data(), rows, cols, out.data(), out.size(), fullcaps, cursor);
        std::string bytes(out.begin(), out.begin() + long(n));
        vt.feed(bytes);
        if (cursor[0] < 0) cursor[0] = track.row, cursor[1] = track.col;
        termtrack_start(&track, vt.rows, vt.cols, cursor[0], cursor[1]);
        return bytes;
    }
    void session(const std::string& text) {
        vt.feed(text);
        termtrack_feed(&track, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // The next show after what the session wrote: what it sends.
    std::string again(std::vector<uint64_t>& now) {
        EXPECT_TRUE(termtrack_apply(&track, shown.data(), rows, cols));
        std::string bytes = show(now);
        EXPECT_TRUE(vt.shows(now, rows, cols));
        return bytes;
    }
};

TEST(TermTrack, ALineTheSessionScrolledComesBackByOneInsertLine) {
    const int rows = 10, cols = 30;
    std::vector<uint64_t> form = numbered(rows, cols, 0);
    for (int r = 0; r < rows; r++) std::fill_n(form.begin() + r * cols + 10, 20, uint64_t(U'.'));
    Followed f(rows, cols, form, rows, cols);
    ASSERT_TRUE(f.vt.shows(form, rows, cols));
    // The cursor ends on the last row: the session's line feed scrolls the
    // screen by a line, its prompt and the typed line go on the new last row.
    f.session("\n      x");
    EXPECT_EQ(f.track.scrolled, 1);
    form[2 * cols + 20] = U'Z';
    std::string bytes = f.again(form);
    EXPECT_EQ(bytes.find("\033[2J"), std::string::npos);
    EXPECT_LT(bytes.size() * 3, f.whole);
    // Exactly: one insert line, which also pushes the session's line out of
    // the screen, and the top row written again.
    Followed g(rows, cols, form, rows, cols);
    g.session("\n      y");
    EXPECT_EQ(g.again(form), "\033[1;10r\033[1;1H\033[L\033[r\033[1;1Hrow 0\033[1;11H" + std::string(20, '.'));
    // Two lines from the foot of the screen: the rows are written again,
    // still without clearing.
    g.session("\033[10;1H\n      a\n      b");
    EXPECT_EQ(g.track.scrolled, 2);
    EXPECT_EQ(g.again(form).find("\033[2J"), std::string::npos);
}

TEST(TermTrack, TextBelowTheFormOnATallerTerminalChangesNothing) {
    const int rows = 6, cols = 20;
    std::vector<uint64_t> form = numbered(rows, cols, 0);
    Followed f(12, 40, form, rows, cols);
    // From the end of "row 5": two lines below the form.
    f.session("\n      1+1\n2\n");
    EXPECT_EQ(f.again(form), "");
    // Enough lines to scroll the form up by three, one of them wrapping.
    f.session("      " + std::string(40, 'w') + "\n3\n4\n5\n6\n");
    EXPECT_EQ(f.track.scrolled, 3);
    std::string bytes = f.again(form);
    EXPECT_EQ(bytes.find("\033[2J"), std::string::npos);
    // Text written over the form, from a cursor placed there.
    f.session("\033[3;4Habc\r\n");
    bytes = f.again(form);
    EXPECT_EQ(bytes, "\033[3;1Hrow 2\033[K");
}

// What the track cannot follow: the next show draws the screen whole.
struct LostCase {
    const char* name;
    const char* bytes;
};
const LostCase lostcases[] = {
    {"WideCharacter", "\xe4\xb8\x80"},
    {"CombiningMark", "a\xcc\x81"},
    {"SavedCursor", "\0337"},
    {"AlternateScreen", "\033[?1049h"},
    {"UnknownControl", "\x01"},
    {"StrayContinuationByte", "\x80"},
    {"BackspaceAfterTheLastColumn", "\033[1;20Hx\b"},
};
class TrackLost : public testing::TestWithParam<LostCase> {};

TEST_P(TrackLost, DrawsTheScreenWhole) {
    std::vector<uint64_t> form = numbered(4, 20, 0);
    Followed f(8, 20, form, 4, 20);
    f.session(GetParam().bytes);
    EXPECT_FALSE(termtrack_apply(&f.track, f.shown.data(), 4, 20));
}
INSTANTIATE_TEST_SUITE_P(Bytes, TrackLost, testing::ValuesIn(lostcases),
                         [](const testing::TestParamInfo<LostCase>& i) { return std::string(i.param.name); });

TEST(TermTrack, WithoutItsSizeOnlyCursorMovesAreFollowed) {
    std::vector<uint64_t> form = numbered(4, 20, 0);
    Followed f(4, 20, form, 4, 20);
    termtrack_start(&f.track, 0, 0, 3, 5);
    f.session("\033[2;3H\033[?25l");
    EXPECT_TRUE(termtrack_apply(&f.track, f.shown.data(), 4, 20));
    f.session("x");
    EXPECT_FALSE(termtrack_apply(&f.track, f.shown.data(), 4, 20));
}

// ---- after a load ----------------------------------------------------------------------------

// A workspace saved with a form, loaded again into a workspace whose form is
// gone: the loaded form is checked and drawn at once.
TEST_F(Screen, ALoadedFormIsDrawnAgain) {
    ASSERT_EQ(runquiet(U"⎕SM←2 3⍴'Hello' 2 3 'abc' 4 1"), 0u);
    std::string path = dir + "/form.vws";
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(runquiet(U"⎕SM←0 13⍴0"), 0u);
    EXPECT_EQ(smcount, 0);
    EXPECT_EQ(cells(1, 2, 5), U"     ");
    ASSERT_EQ(load(path), 0);
    EXPECT_EQ(smcount, 2);
    EXPECT_EQ(cells(1, 2, 5), U"Hello");
    EXPECT_EQ(cells(3, 0, 3), U"abc");
    ASSERT_EQ(runquiet(U"ok←2=≢⎕SM"), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
    EXPECT_EQ(wscheckguarded(), 0);
}

// A form saved on a taller screen that no longer fits: the load succeeds,
// ⎕SM keeps the form and nothing of it is drawn.
TEST_F(Screen, ALoadedFormThatNoLongerFitsStaysUndrawn) {
    ASSERT_EQ(runquiet(U"⎕SM←1 3⍴'Low' 20 1"), 0u);
    std::string path = dir + "/tall.vws";
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    const int32_t rows = termsizes.smrows;
    termsizes.smrows = 10;
    int code = -1;
    // As after start-up, where an error has a place to go.
    EXPECT_EQ(caughtrun([&] { code = load(path); }), 0u);
    termsizes.smrows = rows;
    ASSERT_EQ(code, 0);
    EXPECT_EQ(smcount, 0);
    ASSERT_EQ(runquiet(U"ok←(1 3≡⍴⎕SM)∧'Low'≡⊃⎕SM"), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
    EXPECT_EQ(wscheckguarded(), 0);
}

// The screen images kept by localisations of ⎕SM on the state indicator, newest first.
std::vector<W*> keptscreens() {
    std::vector<W*> r;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) != FC_LOCALS) continue;
        for (W i = 0; i < f[LF_COUNT]; i++) {
            W pair = lentry(f, i)[LE_SAVED];
            if (!isref(pair) || pkind(P(pair)) != PK_NESTED || pocketcount(P(pair)) != 2) continue;
            W img = static_cast<W*>(pdata(P(pair)))[1];
            if (isref(img) && isarray(P(img)) && ptype(P(img)) == ET_INT64) r.push_back(P(img));
        }
    }
    return r;
}

// The characters of a kept screen image's row r from column c, n of them.
std::u32string keptcells(W* img, int r, int c, int n) {
    const int64_t* d = static_cast<const int64_t*>(pdata(img));
    std::u32string s;
    for (int i = 0; i < n; i++) s += char32_t(d[UW(r) * pshape(img)[1] + UW(c + i)] & 0xFFFFFFFF);
    return s;
}

// Functions suspended with ⎕SM localised keep the outer screens; after a
// load each is drawn again from its own ⎕SM, whatever the kept image held,
// and the outer form is what comes back when the functions are left.
TEST_F(Screen, ScreensKeptByLocalisationsAreDrawnAgainAfterALoad) {
    defn_init();
    ASSERT_EQ(runquiet(U"⎕FX 'f;⎕SM' '⎕SM←1 3⍴''in'' 5 1' 'nothing'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'g;⎕SM' '⎕SM←1 3⍴''Middle'' 3 3' 'f'"), 0u);
    EXPECT_EQ(runquiet(U"⎕SM←1 3⍴'Outer' 1 2 ⋄ g"), uint32_t(ERR_VALUE));
    std::vector<W*> kept = keptscreens();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(keptcells(kept[0], 2, 2, 6), U"Middle");
    EXPECT_EQ(cells(4, 0, 2), U"in");
    // The kept images blanked: only drawing them again brings the forms back.
    for (W* img : kept) std::fill_n(static_cast<int64_t*>(pdata(img)), pocketcount(img), int64_t(U' '));
    std::string path = dir + "/kept.vws";
    ASSERT_EQ(wssave(path.c_str(), IK_WS), 0);
    ASSERT_EQ(load(path), 0);
    EXPECT_EQ(cells(4, 0, 2), U"in");
    kept = keptscreens();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(keptcells(kept[0], 2, 2, 6), U"Middle");
    EXPECT_EQ(keptcells(kept[0], 0, 1, 5), U"     ");
    EXPECT_EQ(keptcells(kept[1], 0, 1, 5), U"Outer");
    ASSERT_EQ(runquiet(U"→"), 0u);
    EXPECT_EQ(cells(0, 1, 5), U"Outer");
    EXPECT_EQ(cells(4, 0, 2), U"  ");
    ASSERT_EQ(runquiet(U"ok←'Outer'≡⊃⎕SM"), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
    EXPECT_EQ(wscheckguarded(), 0);
}

// More localisations than a load draws again: the load still completes.
// Before, it stopped with LIMIT ERROR after the workspace was replaced,
// with ⎕WSID left as it was and the file open.
TEST_F(Screen, ALoadWithMoreLocalisationsThanItDrawsAgainCompletes) {
    defn_init();
    ASSERT_EQ(runquiet(U"⎕FX 'f n;⎕SM' '⎕SM←1 3⍴''x'' 1 1' '→(n=0)/4' 'f n-1' 'nothing'"), 0u);
    EXPECT_EQ(runquiet(U"f 300"), uint32_t(ERR_VALUE));
    ASSERT_GT(keptscreens().size(), 256u);
    std::string path = dir + "/many";
    ASSERT_EQ(wssave((path + ".vws").c_str(), IK_WS), 0);
    ASSERT_EQ(runquiet(U"⎕WSID←'other'"), 0u);
    std::u16string name(path.begin(), path.end());
    EXPECT_EQ(caughtrun([&name] { wsload_named(name.c_str()); }), 0u);
    ASSERT_EQ(runquiet(U"ok←'many'≡¯4↑⎕WSID"), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
    EXPECT_GT(keptscreens().size(), 256u);
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- the screen's window ------------------------------------------------------------------

TEST_F(Screen, PaintRunsAreCellsOfOneAttribute) {
    // two fields side by side in different attributes, then blanks in the plain one
    ASSERT_EQ(runquiet(U"⎕SM←2 8⍴'ab' 1 1 1 2 0 0 (2×65536+3×256) 'cd' 1 3 1 2 0 0 0"), 0u);
    // the palettes told apart
    uint8_t fore = forepalette[0][2][0], back = backpalette[0][3][1];
    forepalette[0][2][0] = 17, backpalette[0][3][1] = 34;
    struct Case {
        int32_t row, col, count;
        std::u32string chars;
    } cases[] = {
        {0, 0, 10, U"ab"}, {0, 2, 10, U"cd        "}, {0, 1, 1, U"b"},
        {1, 0, 4, U"    "}, {0, smcols - 2, 10, U"  "},
        // past the last row: blanks, as many as asked for
        {smrows, 0, 5, U"     "},
    };
    for (const Case& c : cases) {
        SmPaintRun run;
        smpaintrun(c.row, c.col, c.count, &run);
        EXPECT_EQ(std::u32string(run.chars, size_t(run.count)), c.chars) << c.row << "," << c.col;
        // the colours of the attribute's foreground and background bytes
        uint32_t a = uint32_t(smimage[size_t(c.row < smrows ? c.row : 0) * size_t(smcols) + size_t(c.col)] >> 32);
        if (c.row >= smrows) a = 0;
        EXPECT_EQ(std::memcmp(run.fore, forepalette[0][(a >> 16) & 0xFF], 3), 0) << c.row << "," << c.col;
        EXPECT_EQ(std::memcmp(run.back, backpalette[0][(a >> 8) & 0xFF], 3), 0) << c.row << "," << c.col;
    }
    struct Hit {
        int32_t row, col;
        bool field;
    } hits[] = {{0, 0, true}, {0, 3, true}, {0, 4, false}, {1, 0, false}};
    for (const Hit& h : hits) EXPECT_EQ(smfieldat(h.row, h.col), h.field) << h.row << "," << h.col;
    forepalette[0][2][0] = fore, backpalette[0][3][1] = back;
}

TEST_F(Screen, WindowKeysAsTheReadTakesThem) {
    struct Case {
        const char* what;
        std::vector<int32_t> queued;
        int32_t key;
    } cases[] = {
        {"a character", {'x'}, 'x'},
        {"a key code", {KEY_EP}, KEY_EP},
        {"left press", {KEY_CODENEXT, 161}, KEY_D1},
        {"right press", {KEY_CODENEXT, 163}, KEY_D1 - 2},
        {"middle release", {KEY_CODENEXT, 172}, KEY_U1 - 1},
        {"the character 161", {161}, 161},
        {"a character after its marker", {KEY_CHARNEXT, 171}, 171},
        {"nothing", {}, KEY_NONE},
    };
    for (const Case& c : cases) {
        flushinput();
        for (int32_t k : c.queued) pushkey(k);
        EXPECT_EQ(smwindowkey(), c.key) << c.what;
        EXPECT_EQ(typeaheadcount(), 0) << c.what;
    }
    intr_arrived = 1;
    EXPECT_EQ(smwindowkey(), KEY_EOF) << "an interrupt ends the wait";
    intr_arrived = 0;
}

TEST_F(Screen, WindowSizeSetsTheScreensSize) {
    TermSizes was = termsizes;
    struct Case {
        int32_t rows, cols;
        bool taken;
    } cases[] = {{30, 80, true}, {30, 80, false}, {0, 80, false}, {256, 80, false}, {255, 40, true}, {1, 1, true},
                 {20, 0, false}};
    for (const Case& c : cases) {
        TermSizes before = termsizes;
        EXPECT_EQ(smsetsize(c.rows, c.cols), c.taken) << c.rows << "x" << c.cols;
        EXPECT_EQ(termsizes.smrows, c.taken ? c.rows : before.smrows);
        EXPECT_EQ(termsizes.smcols, c.taken ? c.cols : before.smcols);
        if (c.taken) EXPECT_EQ(termsizes.smlastrow, c.rows - 1);
    }
    termsizes = was;
}

// ⎕SR on a window's screen: no terminal needed, keys from the window's queue.
std::vector<int32_t> windowkeys;
void standinwindow() {
    smwinsvc = SmWindowServices{
        [] {}, [] {},
        [](uint64_t, bool) {
            // the user acts once the read waits
            for (int32_t k : windowkeys) pushkey(k);
            windowkeys.clear();
            return typeaheadcount() > 0;
        },
        [](int32_t, int32_t) {}};
}

TEST_F(Screen, ReadOnAWindowTakesItsKeys) {
    // ⎕SR's handler stays, as the program's start installs it
    static bool sr = (quadsr_init(), true);
    (void)sr;
    ASSERT_EQ(runquiet(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64"), 0u);
    standinwindow();
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        MouseCell mouse;
        const char32_t* check;
    } cases[] = {
        {"typed, then closed", {'x', KEY_EP}, {-1, -1}, U"('EP'≡4⊃R)∧'xbc'≡⊃⎕SM[1;1]"},
        {"a press on the button field", {KEY_CODENEXT, 161}, {2, 0}, U"(64=5⊃R)∧(9=≢R)∧'D1'≡4⊃R"},
        {"a character after its marker", {KEY_CHARNEXT, 'q', KEY_ER}, {-1, -1}, U"'qbc'≡⊃⎕SM[1;1]"},
    };
    for (const Case& c : cases) {
        windowkeys = c.keys;
        keymouse = c.mouse;
        ASSERT_EQ(runquiet(U"R←⎕SR 1 2"), 0u) << c.what;
        ASSERT_EQ(runquiet((U"ok←" + std::u32string(c.check)).c_str()), 0u) << c.what;
        EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1}) << c.what;
        EXPECT_FALSE(smreading) << c.what;
    }
    // the window sized anew while the read waits: it ends, reporting 0 and no key
    TermSizes was = termsizes;
    smwinsvc.wait = [](uint64_t, bool) {
        smsetsize(termsizes.smrows - 1, termsizes.smcols);
        return true;
    };
    ASSERT_EQ(runquiet(U"R←⎕SR 1 2"), 0u);
    ASSERT_EQ(runquiet(U"ok←(0=5⊃R)∧''≡4⊃R"), 0u);
    EXPECT_EQ(numbersof(u"ok"), std::vector<double>{1});
    EXPECT_EQ(termsizes.smrows, was.smrows - 1);
    EXPECT_FALSE(smresized);
    termsizes = was;
    smwinsvc = SmWindowServices{};
    flushinput();
}

}  // namespace
