// The session file dialogs' rows, file types and starting names, and the
// themed file pick of I-beam 10001 through a stand-in pick.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/filedialogs.h"
#include "guifixture.h"
#include "state/event.h"
#include "sysfns/ibeamsvc.h"

namespace {

// A list of 0-ended texts ending in an empty one, as one string with "|" for each 0.
std::string pairs(const char16_t* list) {
    std::string s;
    for (const char16_t* p = list;; p++) {
        if (!*p) {
            if (p > list && !p[-1]) break;
            s += '|';
        } else {
            s += char(*p);
        }
    }
    return s;
}

std::string narrow(const char16_t* s) {
    std::string r;
    for (; *s; s++) r += char(*s);
    return r;
}

class FileDialogs : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // the Windows program's own pick is installed only while its tests run
        themedpick_hook = nullptr;
        saved = wsextlist;
        wsfilterbuf[0] = 0;
    }
    void TearDown() override {
        if (wsextlist.list != saved.list) std::free(wsextlist.list);
        if (wsextlist.primary != saved.primary) std::free(wsextlist.primary);
        wsextlist = saved;
        wsfilterbuf[0] = 0;
        themedpick_hook = nullptr;
        GuiFixture::TearDown();
    }
    // The workspace-extension list as the setting would give it.
    void extlist(const std::u16string& l) {
        char16_t* copy = static_cast<char16_t*>(std::malloc((l.size() + 1) * sizeof(char16_t)));
        l.copy(copy, l.size());
        copy[l.size()] = 0;
        wsextlist.list = copy;
        wsextlist.primary = nullptr;
        wsextlist.loaded = true;
    }
    ExtList saved;
};

TEST_F(FileDialogs, WorkspaceFileTypesFollowTheExtensionList) {
    struct Case {
        std::u16string list;
        std::string types;
        std::string defext;
    };
    std::u16string toolong;
    for (int i = 0; i < 40; i++) toolong += u".ext" + std::u16string(1, char16_t(u'a' + i % 26)) + u":";
    const Case cases[] = {
        {u".vws:", "Workspaces|*.vws;|All Files (*.*)|*.*|", ".vws"},
        {u".dws:.vws", "Workspaces|*.dws;*.vws;|All Files (*.*)|*.*|", ".dws"},
        // no extension at all: an empty pattern would end the list
        {u"", "All Files (*.*)|*.*|", ""},
        {u":", "All Files (*.*)|*.*|", ""},
        // a list the buffer cannot hold falls back on all files alone
        {toolong, "All Files (*.*)|*.*|", ".exta"},
    };
    for (const Case& c : cases) {
        extlist(c.list);
        wsfilter();
        EXPECT_EQ(pairs(filedialogfilter(FK_WORKSPACE)), c.types) << narrow(c.list.c_str());
        EXPECT_EQ(narrow(filedialogdefext(FK_WORKSPACE)), c.defext);
        std::free(wsextlist.primary);
        wsextlist.primary = nullptr;
    }
}

TEST_F(FileDialogs, TheDefaultListIsBuiltTheFirstTimeTheFileTypesAreAsked) {
    ASSERT_EQ(wsfilterbuf[0], 0);
    EXPECT_EQ(pairs(filedialogfilter(FK_WORKSPACE)), "Workspaces|*.vws;|All Files (*.*)|*.*|");
    EXPECT_EQ(pairs(filedialogfilter(FK_SESSION)), "Session (*.vse)|*.vse|All Files (*.*)|*.*|");
    EXPECT_EQ(pairs(filedialogfilter(FK_LOG)), "Session log (*.vlf)|*.vlf|All Files (*.*)|*.*|");
    EXPECT_EQ(pairs(filedialogfilter(FK_SOURCE)), "Quorel source files (*.quorel)|*.quorel|All Files (*.*)|*.*|");
}

TEST_F(FileDialogs, EachMenuCommandHasItsTitleKindAndBox) {
    struct Case {
        int command;
        const char* title;
        FileKind kind;
        bool save;
        const char* extension;
        FileBox box;
    };
    const Case cases[] = {
        {61445, "Load Workspace", FK_WORKSPACE, false, "LoadExtension", FB_LOADXLOAD},
        {61447, "Save Workspace", FK_WORKSPACE, true, "SaveExtension", FB_CLEARMARKS},
        {61448, "Copy Workspace", FK_WORKSPACE, false, "CopyExtension", FB_COPYPCOPY},
        {61462, "PCopy Workspace", FK_WORKSPACE, false, "CopyExtension", FB_COPYPCOPY},
        {61449, "Drop Workspace", FK_WORKSPACE, false, nullptr, FB_NONE},
        {61456, "Load Session", FK_SESSION, false, nullptr, FB_NONE},
        {61458, "Save Session", FK_SESSION, true, nullptr, FB_NONE},
        {61459, "XLoad Workspace", FK_WORKSPACE, false, "LoadExtension", FB_LOADXLOAD},
        {61562, "Load Log", FK_LOG, false, nullptr, FB_NONE},
        {61564, "Save Log", FK_LOG, true, nullptr, FB_NONE},
        {61532, "Open source file", FK_SOURCE, false, nullptr, FB_NONE},
        {61534, "Save source file", FK_SOURCE, true, nullptr, FB_NONE},
    };
    for (const Case& c : cases) {
        const FileDialogRow* r = filedialogrow(c.command);
        ASSERT_NE(r, nullptr) << c.command;
        EXPECT_EQ(narrow(r->title), c.title);
        EXPECT_EQ(r->kind, c.kind) << c.title;
        EXPECT_EQ(r->save, c.save) << c.title;
        EXPECT_EQ(r->extension ? narrow(r->extension) : "", c.extension ? c.extension : "") << c.title;
        EXPECT_EQ(r->box, c.box) << c.title;
    }
    EXPECT_EQ(filedialogrow(61446), nullptr);
}

TEST_F(FileDialogs, TheDialogStartsFromTheInitialFilesNameAndFolder) {
    struct Case {
        const char16_t* file;
        const char16_t* defext;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {u"C:\\ws\\test", u".vws", "test.vws", "C:\\ws"},
        {u"C:\\ws\\test.dws", u".vws", "test.dws", "C:\\ws"},
        {u"C:/ws/sub/test", u".vws", "test.vws", "C:/ws/sub/"},
        {u"ws\\test", u".vws", "test.vws", "ws"},
        {u"C:test", u".vws", "test.vws", "C:"},
        // a drive root keeps its backslash: "C:" alone is the drive's current folder
        {u"C:\\test", u".vws", "test.vws", "C:\\"},
        {u"test", u".vws", "test.vws", "D:\\apl"},
        // a name that begins with a dot has no extension
        {u"C:\\ws\\.profile", u".vse", ".profile.vse", "C:\\ws"},
        {u"C:\\ws\\..", u".vse", "...vse", "C:\\ws"},
        {u"C:\\my.dir\\log", u".vlf", "log.vlf", "C:\\my.dir"},
        // no initial file: no name, the current folder
        {u"", u".quorel", "", "D:\\apl"},
        {u"C:\\ws\\", u".vws", "", "C:\\ws"},
    };
    for (const Case& c : cases) {
        char16_t name[64], folder[64];
        filedialogstart(c.file, c.defext, u"D:\\apl\\", name, 64, folder, 64);
        EXPECT_EQ(narrow(name), c.name) << narrow(c.file);
        EXPECT_EQ(narrow(folder), c.folder) << narrow(c.file);
    }
}

TEST_F(FileDialogs, StartingNamesAreCutToTheirBuffers) {
    char16_t name[6], folder[4];
    filedialogstart(u"C:\\long\\abc", u".vws", u"", name, 6, folder, 4);
    EXPECT_EQ(narrow(name), "abc.v");
    EXPECT_EQ(narrow(folder), "C:\\");
}

// The stand-in pick: what it was asked, and the name it gives back.
int pickopen = -1;
std::u16string pickasked, pickgives;
int pickcode;
int standinpick(int open, char16_t* name) {
    pickopen = open;
    pickasked = name;
    pickgives.copy(name, pickgives.size());
    name[pickgives.size()] = 0;
    return pickcode;
}

TEST_F(FileDialogs, TheThemedPickGetsTheNameAndModeAndGivesItsCodeAndChoice) {
    themedpick_hook = standinpick;
    struct Case {
        const char32_t* line;
        int open;
        const char16_t* asked;
        const char16_t* gives;
        int code;
        const char32_t* expect;
    };
    const Case cases[] = {
        {U"r←10001⌶'C:\\a.txt'", 1, u"C:\\a.txt", u"C:\\b.txt", 1, U"r≡1 'C:\\b.txt'"},
        {U"r←0(10001⌶)'x'", 0, u"x", u"C:\\saved", 7, U"r≡7 'C:\\saved'"},
        {U"r←1(10001⌶)'x'", 1, u"x", u"C:\\opened", 8, U"r≡8 'C:\\opened'"},
        {U"r←(,0)(10001⌶)'x'", 0, u"x", u"C:\\s", 1, U"r≡1 'C:\\s'"},
        {U"r←(0=1)(10001⌶)'x'", 0, u"x", u"C:\\b", 1, U"r≡1 'C:\\b'"},
        {U"r←10001⌶''", 1, u"", u"", 0, U"r≡0 ''"},
        {U"r←10001⌶'y'", 1, u"y", u"", 2, U"r≡2 ''"},
        {U"r←10001⌶⎕UCS 66576 65", 1, u"\xD801\xDC10" u"A", u"\xD801\xDC10", 1, U"r≡1 (,⎕UCS 66576)"},
    };
    for (const Case& c : cases) {
        pickgives = c.gives;
        pickcode = c.code;
        pickopen = -1;
        ASSERT_EQ(runquiet(c.line), 0u) << std::string(c.line, c.line + 10);
        EXPECT_EQ(pickopen, c.open);
        EXPECT_EQ(pickasked, c.asked);
        EXPECT_TRUE(truth(c.expect)) << narrow(c.gives);
    }
}

TEST_F(FileDialogs, TheThemedPickRefusesWhatItCannotTakeWhole) {
    themedpick_hook = standinpick;
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case cases[] = {
        {U"10001⌶ 259⍴'a'", 0},
        {U"10001⌶ 260⍴'a'", ERR_LIMIT},
        // a character beyond 16 bits takes two of the pick's units
        {U"10001⌶ (⎕UCS 66000),258⍴'a'", ERR_LIMIT},
        {U"10001⌶ 1 2", ERR_DOMAIN},
        {U"10001⌶ 2 2⍴'ab'", ERR_RANK},
        {U"10001⌶ 'ab' 'c'", ERR_DOMAIN},
        // the left argument is the mode itself: 0 or 1, one number
        {U"2(10001⌶)'x'", ERR_DOMAIN},
        {U"¯1(10001⌶)'x'", ERR_DOMAIN},
        {U"0.5(10001⌶)'x'", ERR_DOMAIN},
        {U"'s'(10001⌶)'x'", ERR_DOMAIN},
        {U"(⊂1 0)(10001⌶)'x'", ERR_DOMAIN},
        {U"(1 1⍴1)(10001⌶)'x'", ERR_RANK},
        {U"1 0(10001⌶)'x'", ERR_LENGTH},
        {U"⍬(10001⌶)'x'", ERR_LENGTH},
    };
    for (const Case& c : cases) EXPECT_EQ(runquiet(c.line), c.error) << std::string(c.line, c.line + 12);
}

TEST_F(FileDialogs, WithoutAPickTheIBeamIsNotBuilt) {
    EXPECT_EQ(runquiet(U"10001⌶'x'"), uint32_t(ERR_NONCE));
}

}  // namespace
