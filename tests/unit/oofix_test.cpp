// The fix driver called from native code: the fix modes that keep or drop a
// class with errors, and a space built but not named.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "classes/oo_memberpos.h"
#include "exec/defn.h"
#include "handclass.h"
#include "memory/memory.h"
#include "oofixture.h"
#include "runline.h"
#include "session/scriptfile.h"
#include "sifixture.h"
#include "state/spacefns.h"

namespace {

class OoFix : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
    }

    // Fix the lines an APL expression gives, as the editor does, in a mode.
    static Status fix(const char32_t* lines, int mode, uint32_t options = 0) {
        std::u32string line = U"src←" + std::u32string(lines);
        EXPECT_EQ(run(line.c_str()), 0u);
        reg(REG_RIGHT).pocket = si_ref(symget(look(u"src")));
        Status st;
        aplstarted = true;
        fixscript(&st, 0, mode, FK_SCRIPT, options | FO_QUIET | FO_NORESULT);
        aplstarted = false;
        return st;
    }
    static uint32_t nameclass(const std::u16string& name) {
        W* n = look(name);
        return n ? symclass(n) : 0;
    }
};

constexpr const char32_t* BROKEN = U"':Class Broken' '∇Make' ':Implements Constructor' ':Access Public' '∇' "
                                   U"':Frobnicate' ':EndClass'";

TEST_F(OoFix, AClassWithErrorsKeptByModeOneIsMarkedAndMakesNoInstances) {
    Status st = fix(BROKEN, 1);
    EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(st.msg, 167);   // unrecognised keyword encountered
    ASSERT_EQ(nameclass(u"Broken"), uint32_t(NC_NS));
    W* cls = rootspace(u"Broken");
    EXPECT_TRUE(cls[NS_FLAGS] & OOF_CLASS);
    EXPECT_TRUE(cls[NS_FLAGS] & OOF_UNFIXED);
    EXPECT_EQ(run(U"⎕NEW Broken"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 253);   // Class was not successfully fixed
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFix, ModeZeroNeverInstallsAClassWithErrors) {
    Status st = fix(BROKEN, 0);
    EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(nameclass(u"Broken"), 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFix, AClassWithoutErrorsCarriesNoMarkInEitherMode) {
    for (int mode : {0, 1}) {
        Status st = fix(U"':Class Sound' '∇Make' ':Implements Constructor' ':Access Public' '∇' ':EndClass'", mode);
        EXPECT_EQ(st.en, 0u) << mode;
        ASSERT_EQ(nameclass(u"Sound"), uint32_t(NC_NS)) << mode;
        EXPECT_FALSE(rootspace(u"Sound")[NS_FLAGS] & OOF_UNFIXED) << mode;
        EXPECT_EQ(run(U"s←⎕NEW Sound"), 0u) << mode;
    }
}

TEST_F(OoFix, ASpaceBuiltButNotInstalledKeepsItsNameFree) {
    Status st = fix(U"':Namespace Loose' 'v←1' ':EndNamespace'", 0, FO_NOINSTALL);
    EXPECT_EQ(st.en, 0u);
    EXPECT_EQ(nameclass(u"Loose"), 0u);
}

TEST_F(OoFix, SeveralObjectsInstallEveryTopLevelSpace) {
    Status st = fix(U"':Namespace A' ':EndNamespace' ':Class B' ':EndClass' ':Interface C' ':EndInterface'", 0,
                    FO_NAMES);
    EXPECT_EQ(st.en, 0u);
    EXPECT_EQ(nameclass(u"A"), uint32_t(NC_NS));
    EXPECT_TRUE(rootspace(u"B")[NS_FLAGS] & OOF_CLASS);
    EXPECT_TRUE(rootspace(u"C")[NS_FLAGS] & OOF_INTERFACE);
    EXPECT_EQ(fixtop, nullptr);
}

// Run-time class code reports with no fix under way: no position, no quoted
// line and no caret, and the message number itself where a fix shows the AC
// number (133 would be AC0003 in a fix).
TEST_F(OoFix, AReportOutsideAFixShowsTheMessageNumber) {
    struct Case {
        const char* what;
        bool error;
        int32_t msg;
        const char16_t* arg;
        const char* line;
    };
    const Case cases[] = {
        {"an error without arguments", true, 133, nullptr, "error AC0133: No matching constructor\n"},
        {"an error with an argument", true, 131, u"Secret", "error AC0131: Access error: Secret\n"},
        {"a warning", false, 240, u"Run", "warning AC0240: interface method \"Run\" has not been implemented\n"},
        {"a bare text", true, 0, u"plain words", "error AC0000: plain words\n"},
    };
    ASSERT_EQ(fixtop, nullptr);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        if (c.error) fixreport(c.msg, c.arg);
        else fixwarn(c.msg, c.arg);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.what;
    }
}

// The line pragmas of a script are left in its source record, in order of
// the line numbers they give, the newest completed by an End.
TEST_F(OoFix, LinePragmasMapTheScriptToItsFileInLineOrder) {
    Status st = fix(U"':Class Mapped' ':Pragma Line 30 \"m.aplc\"' ':Pragma Line 10 \"m.aplc\"' "
                    U"'∇r←F' 'r←1' '∇' ':Pragma Line End 5 (3 lines) \"m.aplc\"' ':EndClass'",
                    0);
    ASSERT_EQ(st.en, 0u);
    W ref = ooinfoitem(rootspace(u"Mapped"), CI_SOURCE);
    ASSERT_TRUE(isref(ref));
    W rec = static_cast<W*>(pdata(P(ref)))[0];
    W map = static_cast<W*>(pdata(P(rec)))[SR_PRAGMAS];
    ASSERT_TRUE(isref(map));
    ASSERT_EQ(pocketcount(P(map)), 2u);
    // {file, pragma's line, End's line, line given, count given}
    auto item = [&](UW r, int i) {
        W row = static_cast<W*>(pdata(P(map)))[r];
        return pock_firstint64(P(static_cast<W*>(pdata(P(row)))[i]));
    };
    const int64_t want[2][4] = {{2, 6, 10, 3}, {1, -1, 30, 0}};
    for (UW r = 0; r < 2; r++)
        for (int i = 1; i < 5; i++) EXPECT_EQ(item(r, i), want[r][i - 1]) << r << ' ' << i;
}

// The symbol of name in space (null when none).
W* symin(W* space, const std::u16string& name) {
    return find_symbol_in(P(space[NS_TREE]), name.data(), name.size(), ET_WCHAR16, 1);
}

// Where membersrc puts a function of a script: {first line, count}, or
// {-1, -1} when it finds none; the record is the script's source record.
std::pair<int64_t, int64_t> wherefn(W* space, const std::u16string& name) {
    W* sym = symin(space, name);
    EXPECT_NE(sym, nullptr) << std::string(name.begin(), name.end());
    if (!sym) return {-1, -1};
    int64_t first, count;
    W rec = membersrc(sym, &first, &count);
    if (!rec) return {-1, -1};
    W ref = ooinfoitem(space, CI_SOURCE);
    EXPECT_EQ(rec, static_cast<W*>(pdata(P(ref)))[0]);
    return {first, count};
}

// A function's lines in its script, found by the path of the spaces nested
// in the script; two functions of one name in different spaces each find
// their own.
TEST_F(OoFix, AMembersLinesAreFoundInItsScript) {
    Status st = fix(U"':Namespace Top' '∇r←F' 'r←1' '∇' ':Class In' '∇G' ':Access Public' '∇' "
                    U"'∇r←F' ':Access Public Shared' 'r←2' '∇' ':EndClass' 'H←{' '⍵' '}' ':EndNamespace'",
                    0);
    ASSERT_EQ(st.en, 0u);
    W* top = rootspace(u"Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(wherefn(top, u"F"), std::make_pair(int64_t(1), int64_t(3)));
    EXPECT_EQ(wherefn(top, u"H"), std::make_pair(int64_t(13), int64_t(3)));
    W* in = oons(symget(symin(top, u"In")));
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in[NS_FLAGS] & OOF_NESTED);
    EXPECT_FALSE(top[NS_FLAGS] & OOF_NESTED);
    EXPECT_EQ(wherefn(in, u"G"), std::make_pair(int64_t(5), int64_t(3)));
    EXPECT_EQ(wherefn(in, u"F"), std::make_pair(int64_t(8), int64_t(4)));
}

// The positions are kept in order of their first lines, spaces among
// functions, each with its keyword code.
TEST_F(OoFix, MemberPositionsAreKeptInLineOrder) {
    Status st = fix(U"':Class Outer' '∇A' '∇' ':Class Inner' 'D←{⍵}' ':EndClass' '∇B' '∇' ':EndClass'", 0);
    ASSERT_EQ(st.en, 0u);
    W ref = ooinfoitem(rootspace(u"Outer"), CI_SOURCE);
    W rec = static_cast<W*>(pdata(P(ref)))[0];
    W list = static_cast<W*>(pdata(P(rec)))[SR_MEMBERS];
    ASSERT_TRUE(isref(list));
    const int64_t want[][3] = {{0, 8, 50}, {1, 2, 61}, {3, 5, 50}, {4, 4, 27}, {6, 7, 61}};
    ASSERT_EQ(pocketcount(P(list)), 5u);
    for (UW r = 0; r < 5; r++) {
        W row = static_cast<W*>(pdata(P(list)))[r];
        for (int i = MP_FIRST; i < MP_ITEMS; i++)
            EXPECT_EQ(pock_firstint64(P(static_cast<W*>(pdata(P(row)))[i])), want[r][i - MP_FIRST]) << r << ' ' << i;
    }
}

// A function that no script made, or made by ⎕FX into a scripted class
// after the fix, has no place in the script.
TEST_F(OoFix, AFunctionFromNoScriptHasNoSource) {
    ASSERT_EQ(run(U"⎕FX'r←Plain' 'r←1'"), 0u);
    int64_t first = 7, count = 7;
    EXPECT_EQ(membersrc(look(u"Plain"), &first, &count), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(fix(U"':Class Later' '∇A' '∇' ':EndClass'", 0).en, 0u);
    ASSERT_EQ(run(U"Later.⎕FX'B' '⍝'"), 0u);
    EXPECT_EQ(wherefn(rootspace(u"Later"), u"B"), std::make_pair(int64_t(-1), int64_t(-1)));
    EXPECT_EQ(wherefn(rootspace(u"Later"), u"A"), std::make_pair(int64_t(1), int64_t(2)));
}

// Item i of a nested vector (borrowed).
W itemof(W v, UW i) { return static_cast<W*>(pdata(P(v)))[i]; }

// Whether v is the character vector text.
bool istext(W v, const std::u16string& text) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || pocketcount(P(v)) != text.size()) return false;
    for (UW i = 0; i < text.size(); i++) {
        const void* d = pdata(P(v));
        uint32_t c = ptype(P(v)) == ET_WCHAR32   ? static_cast<const uint32_t*>(d)[i]
                     : ptype(P(v)) == ET_WCHAR16 ? static_cast<const char16_t*>(d)[i]
                                                 : static_cast<const uint8_t*>(d)[i];
        if (c != text[i]) return false;
    }
    return true;
}

// A member's :Signature and :Attribute statements are kept on its attribute
// record (signatures in order, attributes newest first, each attribute's
// expression run for its value); the class's own attributes on the class.
TEST_F(OoFix, SignaturesAndAttributesAreKeptOnTheMember) {
    Status st = fix(U"':Class Decl' ':Attribute Serializable' ':Attribute <assembly> Version 1+2' "
                    U"'∇r←F x' ':Access Public' ':Signature Int32←F Int32 count, System.String& label' "
                    U"':Signature Frob' ':Attribute Obsolete' ':Attribute <return> Marshal ''ab''' 'r←x' '∇' "
                    U"'∇G' '∇' ':EndClass'",
                    0);
    ASSERT_EQ(st.en, 0u);
    W* cls = rootspace(u"Decl");
    // the class's: newest first
    W own = ooinfoitem(cls, CI_BUILDER);
    ASSERT_TRUE(isref(own));
    ASSERT_EQ(pocketcount(P(own)), 2u);
    EXPECT_TRUE(istext(itemof(itemof(own, 0), AT_TYPE), u"Version"));
    EXPECT_TRUE(istext(itemof(itemof(own, 0), AT_TARGET), u"assembly"));
    EXPECT_EQ(pock_firstint64(P(itemof(itemof(own, 0), AT_VALUE))), 3);
    EXPECT_TRUE(istext(itemof(itemof(own, 1), AT_TYPE), u"Serializable"));
    EXPECT_EQ(itemof(itemof(own, 1), AT_VALUE), 0);
    EXPECT_EQ(itemof(itemof(own, 1), AT_TARGET), 0);
    W fn = symget(symin(cls, u"F"));
    ASSERT_TRUE(isref(fn));
    W rec = P(fn)[FP_ATTR];
    ASSERT_TRUE(isref(rec));
    EXPECT_EQ(P(rec)[AR_WORD] & FA_PUBLIC, FA_PUBLIC);
    W sigs = P(rec)[AR_SIGS];
    ASSERT_TRUE(isref(sigs));
    ASSERT_EQ(pocketcount(P(sigs)), 2u);
    W s0 = itemof(sigs, 0);
    EXPECT_TRUE(istext(itemof(s0, SG_NAME), u"F"));
    EXPECT_TRUE(istext(itemof(itemof(s0, SG_RESULT), 0), u""));
    EXPECT_TRUE(istext(itemof(itemof(s0, SG_RESULT), 1), u"Int32"));
    W args = itemof(s0, SG_ARGS);
    ASSERT_EQ(pocketcount(P(args)), 2u);
    EXPECT_TRUE(istext(itemof(itemof(args, 0), 0), u"count"));
    EXPECT_TRUE(istext(itemof(itemof(args, 0), 1), u"Int32"));
    EXPECT_TRUE(istext(itemof(itemof(args, 1), 0), u"label"));
    EXPECT_TRUE(istext(itemof(itemof(args, 1), 1), u"System.String&"));
    W s1 = itemof(sigs, 1);
    EXPECT_TRUE(istext(itemof(s1, SG_NAME), u"Frob"));
    EXPECT_TRUE(istext(itemof(itemof(s1, SG_RESULT), 1), u""));
    EXPECT_EQ(pocketcount(P(itemof(s1, SG_ARGS))), 0u);
    W attrs = P(rec)[AR_ATTRS];
    ASSERT_TRUE(isref(attrs));
    ASSERT_EQ(pocketcount(P(attrs)), 2u);
    EXPECT_TRUE(istext(itemof(itemof(attrs, 0), AT_TYPE), u"Marshal"));
    EXPECT_TRUE(istext(itemof(itemof(attrs, 0), AT_TARGET), u"return"));
    EXPECT_TRUE(istext(itemof(itemof(attrs, 0), AT_VALUE), u"ab"));
    EXPECT_TRUE(istext(itemof(itemof(attrs, 1), AT_TYPE), u"Obsolete"));
    // a member without them has none
    W g = symget(symin(cls, u"G"));
    EXPECT_FALSE(isref(P(g)[FP_ATTR]));
}

// An :Event statement makes its name an event member of the space, whose
// record keeps the declaration (as a :Signature's) and the access word; the
// symbol is public or shared as the access says.  A second :Event of the
// name keeps the member and takes the new declaration.
TEST_F(OoFix, EventsAreKeptAsMembersWithTheirDeclarations) {
    Status st = fix(U"':Class Ev' ':Event Public Changed Int32 old, System.String& why' ':Event Shared Bool←Asked' "
                    U"':Event Public Shared Twice' ':Event Twice Int32 n' ':Event I.Other' ':EndClass'",
                    0);
    ASSERT_EQ(st.en, 0u);
    W* cls = rootspace(u"Ev");
    struct Row {
        const char16_t* name;
        W attrs;
        bool pub, shared;
        const char16_t* rtype;
        std::vector<std::pair<const char16_t*, const char16_t*>> args;
    };
    const Row rows[] = {
        {u"Changed", FA_PUBLIC | FA_INSTANCE, true, false, u"", {{u"old", u"Int32"}, {u"why", u"System.String&"}}},
        {u"Asked", FA_PRIVATE | FA_SHARED, false, true, u"Bool", {}},
        {u"Twice", FA_PRIVATE | FA_INSTANCE, false, false, u"", {{u"n", u"Int32"}}},
    };
    for (const Row& r : rows) {
        std::u16string name = r.name;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        W* node = symin(cls, r.name);
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(symclass(node), NC_PROP);
        W v = symget(node);
        ASSERT_TRUE(isresource(v, SUB_EVENT));
        EXPECT_EQ(P(v)[EV_ATTR], r.attrs);
        EXPECT_EQ(bool(kindword(node) & SYMK_PUBLIC), r.pub);
        EXPECT_EQ(bool(kindword(node) & SYMK_SHARED), r.shared);
        EXPECT_FALSE(isref(P(v)[EV_FN]));
        W d = P(v)[EV_DECL];
        ASSERT_TRUE(isref(d));
        EXPECT_TRUE(istext(itemof(d, SG_NAME), r.name));
        EXPECT_TRUE(istext(itemof(itemof(d, SG_RESULT), 1), r.rtype));
        W args = itemof(d, SG_ARGS);
        ASSERT_EQ(pocketcount(P(args)), r.args.size());
        for (size_t k = 0; k < r.args.size(); k++) {
            EXPECT_TRUE(istext(itemof(itemof(args, k), 0), r.args[k].first));
            EXPECT_TRUE(istext(itemof(itemof(args, k), 1), r.args[k].second));
        }
    }
    // an interface's event names no member here
    EXPECT_EQ(symin(cls, u"I.Other"), nullptr);
}

// A script in a file: fixed from its lines, which ⎕SRC reads again.
class OoFixFile : public OoFix {
protected:
    void TearDown() override {
        for (const std::string& f : files) std::remove(f.c_str());
        for (const std::string& d : dirs) std::filesystem::remove(d);
        OoFix::TearDown();
    }
    std::vector<std::string> files, dirs;
    static void put(const std::string& name, const std::string& bytes) {
        FILE* p = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), p);
        std::fclose(p);
    }
    std::string file(const char* base, const std::string& bytes) {
        std::string n = owntemp(std::string("oofix_") + base);
        files.push_back(n);
        put(n, bytes);
        return n;
    }
    // ⎕FIX 'file://name' as a line of APL
    static std::u32string fixline(const std::string& name, const char32_t* before = U"") {
        return std::u32string(before) + U"⎕FIX 'file://" + std::u32string(name.begin(), name.end()) + U"'";
    }
};

TEST_F(OoFixFile, AFixedFileIsReadAgainBySrc) {
    std::string f = file("lib.apl", ":Namespace Lib\n\xE2\x88\x87r\xE2\x86\x90Twice x\nr\xE2\x86\x90" "2\xC3\x97x\n\xE2\x88\x87\n"
                                    ":EndNamespace\n");
    ASSERT_EQ(run(fixline(f).c_str()), 0u);
    ASSERT_EQ(run(U"r←Lib.Twice 21"), 0u);
    EXPECT_EQ(SiFixture::ival(symget(look(u"r"))), 42);
    ASSERT_EQ(run(U"n←≢⎕SRC Lib"), 0u);
    EXPECT_EQ(SiFixture::ival(symget(look(u"n"))), 5);
    file("lib.apl", ":Namespace Lib\nv\xE2\x86\x90" "1\n:EndNamespace\n");
    ASSERT_EQ(run(U"n←≢⎕SRC Lib"), 0u);
    EXPECT_EQ(SiFixture::ival(symget(look(u"n"))), 3);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFixFile, Utf16ScriptsWithEitherLineEndAreFixed) {
    std::string f = file("cls.apl", std::string("\xFF\xFE:\0C\0l\0a\0s\0s\0 \0W\0\r\0\n\0:\0E\0n\0d\0C\0l\0a\0s\0s\0", 40));
    ASSERT_EQ(run(fixline(f).c_str()), 0u);
    EXPECT_TRUE(rootspace(u"W")[NS_FLAGS] & OOF_CLASS);
}

// :Require fixes another file first, found beside the script's own file
// however deep its folder's name, and keeps what already has a value.
TEST_F(OoFixFile, ARequiredFileIsReadFromTheScriptsOwnFolder) {
    std::string folder = owntemp("oofix_" + std::string(150, 'd'));
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    dirs.push_back(folder);
    folder += "/";
    files.push_back(folder + "dep.apl");
    files.push_back(folder + "main.apl");
    put(folder + "dep.apl", ":Namespace Dep\nv\xE2\x86\x90" "42\n:EndNamespace\n");
    put(folder + "main.apl", ":Require file://dep.apl\n:Namespace Main\nw\xE2\x86\x90#.Dep.v+1\n:EndNamespace\n");
    ASSERT_EQ(run(fixline(folder + "main.apl").c_str()), 0u);
    ASSERT_EQ(run(U"r←42 43≡Dep.v Main.w"), 0u);
    EXPECT_EQ(SiFixture::ival(symget(look(u"r"))), 1);
    // a second fix: Dep has a value and is kept as it is
    ASSERT_EQ(run(U"Dep.v←7"), 0u);
    ASSERT_EQ(run(fixline(folder + "main.apl").c_str()), 0u);
    ASSERT_EQ(run(U"r←7 8≡Dep.v Main.w"), 0u);
    EXPECT_EQ(SiFixture::ival(symget(look(u"r"))), 1);
    // a required file that is not there is one error of the script
    put(folder + "main.apl", ":Require file://gone.apl\n:Namespace Main\n:EndNamespace\n");
    EXPECT_EQ(run(fixline(folder + "main.apl").c_str()), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 246);   // cannot read required file
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(OoFixFile, FilesThatCannotBeFixed) {
    std::string comments = file("comments.apl", "\xE2\x8D\x9D nothing\n\n");
    struct Case {
        std::u32string line;
        uint32_t error;
        int32_t msg;
    } cases[] = {
        {fixline(owntemp("oofix_missing.apl")), 22, 465},   // FILE NAME ERROR: Unable to open file
        {U"⎕FIX 'file://" + std::u32string(300, U'a') + U"'", 22, 465},   // a name too long to open
        {U"⎕FIX 'file://'", 22, 465},
        {U"⎕FIX 'File://x'", uint32_t(ERR_DOMAIN), 728},   // The prefix "file://" was expected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line.c_str()), c.error) << &c - cases;
        EXPECT_EQ(lasterr.msgno, c.msg) << &c - cases;
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// A file of only blank and comment lines fixes nothing: no error, no result.
TEST_F(OoFixFile, AFileOfCommentsFixesNothing) {
    std::string comments = file("comments.apl", "\xE2\x8D\x9D nothing\n\n");
    EXPECT_EQ(run(fixline(comments).c_str()), 0u);
    EXPECT_EQ(run(fixline(comments, U"r←").c_str()), uint32_t(ERR_VALUE));
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
