// A FileBox's values on their way to the file dialog and back: the filter
// list the dialog is given, the start folder it opens in, and the folder and
// names it returns spread into Directory and File.
#include <string>

#include <gtest/gtest.h>

#include "controls/filebox.h"
#include "guifixture.h"

namespace {

class FileBox : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        standindialogs();
    }
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
    // The filter list of FileBox FB's Filters, with its 0s shown as '|'.
    static std::string filters() {
        W v = guiobj_at(objectnamed("FB"))[GO_SLOT + 2];
        size_t n = filterstring(v, nullptr);
        std::u16string s(n, u'?');
        EXPECT_EQ(filterstring(v, s.data()), n);
        std::string out;
        for (char16_t c : s) out += c == 0 ? '|' : c < 128 ? char(c) : '#';
        return out;
    }
};

struct FilterCase {
    const char32_t* filters;   // the property as given (empty: none)
    const char* list;
};

TEST_F(FileBox, TheDialogListsEachFilterAsDescriptionThenPattern) {
    const FilterCase cases[] = {
        {U"", "All Files (*.*)|*.*||"},
        {U"'*.txt'", "*.txt|*.txt||"},
        {U"⊂'*.apl' 'Scripts'", "Scripts|*.apl||"},
        {U"('*.apl' 'Scripts')('*.dws' 'Workspaces')", "Scripts|*.apl|Workspaces|*.dws||"},
        {U"(,⊂'*.log')('*.*' 'All')", "*.log|*.log|All|*.*||"},
        {U"'*.apl' 'Scripts'", "*.apl|*.apl|Scripts|Scripts||"},
        // a character beyond the basic plane takes two units
        {U"⊂'*.x' ('a',⎕UCS 128512)", "a##|*.x||"},
    };
    for (const FilterCase& c : cases) {
        std::u32string f = *c.filters ? U" ('Filters' (" + std::u32string(c.filters) + U"))" : U"";
        run(U"'FB'⎕WC'FileBox'" + f);
        EXPECT_EQ(filters(), c.list) << std::string(c.list);
    }
}

struct BadFilter {
    const char32_t* filters;
    uint32_t error;
};

TEST_F(FileBox, FiltersOfTheWrongShapeOrTypeAreRefusedAndTheOldOnesKept) {
    const BadFilter cases[] = {
        {U"2 3⍴'*.apl'", ERR_RANK},
        {U"⊂2 2⍴'ab'", ERR_RANK},
        {U"⊂'*.a' 'A' 'x'", ERR_LENGTH},
        {U"⊂'*.a' 42", ERR_DOMAIN},
        {U"⊂'*.a' (⊂,'A')", ERR_DOMAIN},
        {U"1 2 3", ERR_DOMAIN},
        {U"(⊂'*.a' 'A') 7", ERR_DOMAIN},
    };
    run(U"'FB'⎕WC'FileBox' ('Filters' (⊂'*.apl' 'Scripts'))");
    for (const BadFilter& c : cases) {
        EXPECT_EQ(runquiet((U"'FB'⎕WS'Filters' (" + std::u32string(c.filters) + U")").c_str()), c.error);
        EXPECT_EQ(runquiet((U"'FX'⎕WC'FileBox' ('Filters' (" + std::u32string(c.filters) + U"))").c_str()), c.error);
        EXPECT_TRUE(holds(U"(⊂'*.apl' 'Scripts')≡'FB'⎕WG'Filters'"));
        EXPECT_TRUE(holds(U"0=⎕NC'FX'"));
    }
}

struct StartCase {
    const char16_t* given;
    const char16_t* passed;
};

TEST_F(FileBox, TheStartFolderLosesItsLastBackslashButADriveRootKeepsIt) {
    const StartCase cases[] = {
        {u"C:\\data\\", u"C:\\data"},     {u"C:\\data\\\\", u"C:\\data"}, {u"C:\\", u"C:\\"},
        {u"C:\\\\", u"C:\\"},             {u"C:\\data", u"C:\\data"},     {u"\\", u""},
        {u"", u""},                       {u"\\\\server\\share\\", u"\\\\server\\share"},
    };
    for (const StartCase& c : cases) {
        char16_t dir[64];
        std::u16string given(c.given);
        std::copy(given.begin(), given.end() + 1, dir);
        dir[given.size()] = 0;
        filebox_startdir(dir);
        EXPECT_EQ(std::u16string(dir), std::u16string(c.passed)) << std::string(given.begin(), given.end());
    }
}

struct TextCase {
    const char32_t* value;
    size_t cap;
    std::u16string text;
};

TEST_F(FileBox, ADialogTextIsAVectorOrTheFirstItemCutToItsRoom) {
    const TextCase cases[] = {
        {U"'notes.txt'", 64, u"notes.txt"},
        {U"'a.txt' 'b.txt'", 64, u"a.txt"},
        {U"'notes.txt'", 6, u"notes"},
        {U"'ab',(⎕UCS 128512),'c'", 4, u"ab"},   // a pair is never split
        {U"'ab',(⎕UCS 128512),'c'", 5, u"ab\xD83D\xDE00"},
        {U"42", 64, u""},
        {U"⍬", 64, u""},
    };
    run(U"'FB'⎕WC'FileBox'");
    for (const TextCase& c : cases) {
        // the value held where any object keeps its Data
        run(U"'FB'⎕WS'Data' (" + std::u32string(c.value) + U")");
        char16_t out[64];
        filebox_text(P(guiobj_at(objectnamed("FB"))[GO_STORE])[PS_DATA], out, c.cap);
        std::u32string given(c.value);
        EXPECT_EQ(std::u16string(out), c.text) << std::string(given.begin(), given.end()) << " in " << c.cap;
    }
}

struct ChoiceCase {
    const char* what;
    std::u16string buf;   // as the dialog leaves it
    unsigned offset;
    bool multi;
    const char32_t* directory;
    const char32_t* file;
};

TEST_F(FileBox, TheChosenNamesBecomeDirectoryAndFile) {
    const ChoiceCase cases[] = {
        {"one file", std::u16string(u"C:\\data\\notes.txt\0", 18), 8, false, U"'C:\\data\\'", U"'notes.txt'"},
        {"three files of a Multi box",
         std::u16string(u"C:\\data\0a.txt\0b.txt\0c.txt\0\0", 28), 8, true, U"'C:\\data\\'",
         U"'a.txt' 'b.txt' 'c.txt'"},
        {"one file of a Multi box: its full path", std::u16string(u"C:\\data\\a.txt\0\0", 15), 8, true,
         U"'C:\\data\\'", U",⊂'a.txt'"},
        {"a drive root: its backslash is not doubled", std::u16string(u"C:\\\0x.apl\0y.apl\0\0", 17), 4, true, U"'C:\\'",
         U"'x.apl' 'y.apl'"},
        {"a name beyond the basic plane", std::u16string(u"C:\\d\\\xD83D\xDE00.txt\0", 12), 5, false,
         U"'C:\\d\\'", U"(⎕UCS 128512),'.txt'"},
    };
    for (const ChoiceCase& c : cases) {
        run(U"'FB'⎕WC'FileBox' ('Directory' 'X:\\old') ('File' 'old.txt')");
        std::u16string buf = c.buf;
        filebox_store(objectnamed("FB"), buf.data(), buf.size(), c.offset, c.multi);
        EXPECT_TRUE(holds(std::u32string(c.directory) + U"≡'FB'⎕WG'Directory'")) << c.what;
        EXPECT_TRUE(holds(U"(" + std::u32string(c.file) + U")≡'FB'⎕WG'File'")) << c.what;
    }
}

}  // namespace
