// FileRead and FileWrite of Icon and Cursor objects: the File name (or a
// library and its resource) completed with the class's own extension and
// refused for another type to be written, the errors of the window side's
// writing and its reading, with objects made by stand-ins.
#include "graphics/iconobj.h"

#include <gtest/gtest.h>

#include <string>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

namespace {

std::u16string written;
int writeanswer;
void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }
int32_t readobject;
void recordread(int32_t n) { readobject = n; }
int recordwrite(int32_t, const char16_t* name) {
    written = name;
    return writeanswer;
}

class IconFileWrite : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        guisvc.create[GC_ICON] = guisvc.create[GC_CURSOR] = madeplain;
        guisvc.iconwrite = recordwrite;
        guisvc.iconread = recordread;
        readobject = 0;
        written.clear();
        writeanswer = 0;
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    // Whether APL expression e is true: a line that fails unless it is.
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
};

struct FileCase {
    const char32_t* make;
    const char16_t* wrote;   // the name the window side was given, or null
    uint32_t error;
    int32_t msgno;
};

TEST_F(IconFileWrite, TheFileMustBeOfTheObjectsOwnType) {
    const FileCase cases[] = {
        {U"'i'⎕WC'Icon' ('File' 'x')", u"x.ICO", 0, 0},
        {U"'i'⎕WC'Icon' ('File' 'dir/x.ico')", u"dir/x.ico", 0, 0},
        {U"'i'⎕WC'Icon' ('File' 'x.BMP')", nullptr, ERR_DOMAIN, 100},
        {U"'i'⎕WC'Icon' ('File' 'x.CUR')", nullptr, ERR_DOMAIN, 100},
        {U"'i'⎕WC'Icon'", nullptr, ERR_DOMAIN, 100},
        {U"'i'⎕WC'Cursor' ('File' 'c')", u"c.CUR", 0, 0},
        {U"'i'⎕WC'Cursor' ('File' 'c.ICO')", nullptr, ERR_DOMAIN, 100},
        // a library's resource is no file to write
        {U"'i'⎕WC'Icon' ('File' ('x' 3))", nullptr, ERR_DOMAIN, 100},
        {U"'i'⎕WC'Icon' ('File' ('x.ico' 'NAME'))", nullptr, ERR_DOMAIN, 100},
        {U"'i'⎕WC'Cursor' ('File' ('' 'NAME'))", nullptr, ERR_DOMAIN, 100},
    };
    for (const FileCase& c : cases) {
        written.clear();
        run(c.make);
        uint32_t e = runquiet(U"2⎕NQ'i' 'FileWrite'");
        std::string what(c.make, c.make + std::char_traits<char32_t>::length(c.make));
        EXPECT_EQ(e, c.error) << what;
        if (c.error) {
            EXPECT_EQ(lasterr.msgno, c.msgno) << what;
        }
        EXPECT_EQ(written, c.wrote ? std::u16string(c.wrote) : u"") << what;
        run(U"⎕EX'i'");
    }
}

// The File as the loaders take it: completed with the class's extension,
// a library's with ".DLL", its resource handed back as it was given.
TEST_F(IconFileWrite, TheFileNamesALibrarysResourceOrAFile) {
    struct Case {
        const char32_t* make;
        const char16_t* name;
        bool named;
        int32_t number;             // the resource's number, or -1
        const char16_t* resource;   // its name, or null
    };
    const Case cases[] = {
        {U"'i'⎕WC'Icon' ('File' 'a.b/x')", u"a.b/x.ICO", true, -1, nullptr},
        {U"'i'⎕WC'Cursor' ('File' 'x.ani')", u"x.ani", true, -1, nullptr},
        {U"'i'⎕WC'Icon' ('File' ('shell32' 3))", u"shell32.DLL", true, 3, nullptr},
        {U"'i'⎕WC'Cursor' ('File' ('x.ocx' 'PTR'))", u"x.ocx", true, -1, u"PTR"},
        {U"'i'⎕WC'Icon' ('File' ('' 'NAME'))", u"", true, -1, u"NAME"},
        {U"'i'⎕WC'Icon'", u"", false, -1, nullptr},
    };
    for (const Case& c : cases) {
        std::string what(c.make, c.make + std::char_traits<char32_t>::length(c.make));
        run(c.make);
        char16_t name[GUI_NAMEMAX + 8];
        W res = 1;
        EXPECT_EQ(iconobj_filename(objectnamed("i"), name, sizeof name / sizeof *name, &res), c.named) << what;
        EXPECT_EQ(std::u16string(name), c.name) << what;
        if (c.number < 0 && !c.resource) {
            EXPECT_EQ(res, 0) << what;
        } else if (!isref(res)) {
            ADD_FAILURE() << what << ": no resource";
        } else if (c.resource) {
            char16_t got[GUI_NAMEMAX + 1];
            gui_text16(P(res), got);
            EXPECT_EQ(std::u16string(got), c.resource) << what;
        } else {
            EXPECT_EQ(pock_intat(P(res), 0, -1), c.number) << what;
        }
        run(U"⎕EX'i'");
    }
}

// FileRead hands the object to the window side, whatever its File; with
// no window side it is a NONCE ERROR.
TEST_F(IconFileWrite, FileReadLoadsOnTheWindowSide) {
    for (const char32_t* make : {U"'i'⎕WC'Icon' ('File' 'x.BMP')", U"'i'⎕WC'Cursor'"}) {
        run(make);
        readobject = 0;
        EXPECT_EQ(runquiet(U"2⎕NQ'i' 'FileRead'"), 0u);
        EXPECT_EQ(readobject, objectnamed("i"));
        run(U"⎕EX'i'");
    }
    guisvc.iconread = nullptr;
    run(U"'i'⎕WC'Icon'");
    EXPECT_EQ(runquiet(U"2⎕NQ'i' 'FileRead'"), uint32_t(ERR_NONCE));
}

TEST_F(IconFileWrite, AnImageTooLargeOrAFileNotWrittenIsAnError) {
    run(U"'i'⎕WC'Icon' ('File' 'big')");
    writeanswer = ERR_LIMIT;
    EXPECT_EQ(runquiet(U"2⎕NQ'i' 'FileWrite'"), uint32_t(ERR_LIMIT));
    EXPECT_EQ(lasterr.msgno, 112);
    writeanswer = ERR_DOMAIN;
    EXPECT_EQ(runquiet(U"2⎕NQ'i' 'FileWrite'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(written, u"big.ICO");
}

// A Cursor's HotSpot (y x) and an Icon's or Cursor's Mask are checked when
// given and kept; HotSpot is given only when the object is made.
TEST_F(IconFileWrite, HotSpotAndMaskAreCheckedAndKept) {
    run(U"'c'⎕WC'Cursor' ('HotSpot' 3 5)");
    EXPECT_TRUE(holds(U"3 5≡c.HotSpot"));
    run(U"'d'⎕WC'Cursor'");
    EXPECT_TRUE(holds(U"0 0≡d.HotSpot"));
    EXPECT_EQ(runquiet(U"c.HotSpot←1 1"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"3 5≡c.HotSpot")) << "kept";
    struct Bad {
        const char32_t* make;
        uint32_t error;
    };
    const Bad bad[] = {
        {U"'e'⎕WC'Cursor' ('HotSpot' 1)", ERR_LENGTH},
        {U"'e'⎕WC'Cursor' ('HotSpot' (2 1⍴1 2))", ERR_RANK},
        {U"'e'⎕WC'Cursor' ('HotSpot' ¯1 0)", ERR_DOMAIN},
        {U"'e'⎕WC'Cursor' ('HotSpot' 0 32768)", ERR_DOMAIN},
        {U"'e'⎕WC'Icon' ('Mask' (2 2 2⍴0))", ERR_RANK},
        {U"'e'⎕WC'Cursor' ('Mask' (2 2⍴'ab'))", ERR_DOMAIN},
    };
    for (const Bad& b : bad) {
        std::string what(b.make, b.make + std::char_traits<char32_t>::length(b.make));
        EXPECT_EQ(runquiet(b.make), b.error) << what;
        EXPECT_TRUE(holds(U"0=⎕NC'e'")) << what;
    }
    run(U"'i'⎕WC'Icon' ('Mask' (2 3⍴1 0)) ('KeepBits' 1)");
    EXPECT_TRUE(holds(U"((2 3⍴1 0) 1)≡i.(Mask KeepBits)"));
    // without an image, every pixel of the Bits kept is shown
    run(U"'j'⎕WC'Icon' ('Bits' (3 4⍴1))");
    EXPECT_TRUE(holds(U"(3 4⍴0)≡j.Mask"));
    run(U"'j'⎕WC'Cursor'");
    EXPECT_TRUE(holds(U"(32 32⍴0)≡j.Mask"));
}

}  // namespace
