// The Printer's values without a printer: PName's device and port, papers
// found by name, the values given and read back, and PrintList from an
// enumeration the test gives (Printers made by a stand-in creation routine).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/printer.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

struct NameCase {
    const char16_t* pname;
    size_t cap;
    bool ok;
    const char16_t* device;
    const char16_t* port;
};
TEST(PrinterNames, PNameIsADeviceAndAPort) {
    const NameCase cases[] = {
        {u"PS Printer,FILE:", 64, true, u"PS Printer", u"FILE:"},
        {u"HP,LPT1:,more", 64, true, u"HP", u"LPT1:"},
        {u"nocomma", 64, false, u"", u""},
        {u",LPT1:", 64, false, u"", u""},
        {u"HP,", 64, false, u"", u""},
        {u"HP,,LPT1:", 64, false, u"", u""},
        {u"", 64, false, u"", u""},
        {u"Printer,Port", 4, true, u"Pri", u"Por"},   // cut to the room
    };
    for (const NameCase& c : cases) {
        char16_t device[64], port[64];
        std::u16string p(c.pname);
        EXPECT_EQ(printer_splitname(p.data(), p.size(), device, port, c.cap), c.ok) << std::string(p.begin(), p.end());
        EXPECT_EQ(std::u16string(device), c.device) << std::string(p.begin(), p.end());
        EXPECT_EQ(std::u16string(port), c.port) << std::string(p.begin(), p.end());
    }
}

struct SplitCase {
    const char16_t* text;
    int present;
    const char16_t* parts[3];
};
TEST(PrinterNames, ATextOfDeviceDriverAndPortHasEachPartOrNone) {
    const SplitCase cases[] = {
        {u"PS,wineps,FILE:", 3, {u"PS", u"wineps", u"FILE:"}},
        {u"PS,wineps", 2, {u"PS", u"wineps", u""}},
        {u"PS,,FILE:", 1, {u"PS", u"", u"FILE:"}},
        {u"PS", 1, {u"PS", u"", u""}},
        {u"", 0, {u"", u"", u""}},
        {u"a,b,c,d", 3, {u"a", u"b", u"c"}},
    };
    for (const SplitCase& c : cases) {
        char16_t a[16], b[16], d[16];
        char16_t* parts[3] = {a, b, d};
        std::u16string t(c.text);
        EXPECT_EQ(printer_split(t.data(), t.size(), parts, 3, 16), c.present) << std::string(t.begin(), t.end());
        for (int k = 0; k < 3; k++) EXPECT_EQ(std::u16string(parts[k]), c.parts[k]) << std::string(t.begin(), t.end());
    }
    // the page widths of papers in twips
    for (auto [mm, twips] : {std::pair{210, 11905}, {216, 12245}, {0, 0}}) EXPECT_EQ(printer_twips(mm), twips) << mm;
}

struct PaperCase {
    const char16_t* name;
    int found;
};
TEST(PrinterPapers, AnExactNameWinsOverAnEarlierPrefix) {
    // entries of 8 units, each ended by a NUL or its width
    std::u16string list = std::u16string(u"A4\0\0\0\0\0\0", 8) + std::u16string(u"A4 Extra", 8) +
                          std::u16string(u"Letter\0\0", 8) + std::u16string(u"\0\0\0\0\0\0\0\0", 8);
    const PaperCase cases[] = {
        {u"A4", 0},
        {u"a4", 0},
        {u"A4 Extra", 1},
        {u"a4 EXTRA", 1},
        {u"A4 Small", 0},       // a name the driver lacks: the first it begins with
        {u"Letter Plus", 2},
        {u"Lette", -1},
        {u"Legal", -1},
        {u"", -1},              // an empty entry matches nothing
    };
    for (const PaperCase& c : cases) {
        std::u16string n(c.name);
        EXPECT_EQ(printer_matchname(list.data(), 4, 8, c.name), c.found) << std::string(n.begin(), n.end());
    }
    // the exact name later in the list still wins; an entry as wide as its width
    std::u16string later = std::u16string(u"Lett", 4) + std::u16string(u"Letter\0\0", 8).substr(0, 4);
    EXPECT_EQ(printer_matchname(later.data(), 2, 4, u"Lett"), 0);
    std::u16string b4 = std::u16string(u"B4\0\0", 4) + std::u16string(u"B4 J", 4);
    EXPECT_EQ(printer_matchname(b4.data(), 2, 4, u"B4 J"), 1);
    EXPECT_EQ(printer_matchname(b4.data(), 2, 4, u"B4 JIS"), 0) << "the first it begins with";
}

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// The enumeration a case gives.
PrinterList given;
bool enumerate(PrinterList* out) {
    *out = given;
    return given.count > 0 || given.deflt;
}

class Printers : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        guisvc.create[GC_PRINTER] = made;
        guisvc.create[GC_FORM] = made;
        // no printers but those a case gives, also where the system has some
        enumerate0 = printer_enumerate;
        devset0 = printer_devset;
        devget0 = printer_devget;
        method0 = printer_method;
        printer_enumerate = nullptr;
        printer_devset = nullptr;
        printer_devget = nullptr;
        printer_method = nullptr;
    }
    void TearDown() override {
        guisvc = saved;
        printer_enumerate = enumerate0;
        printer_devset = devset0;
        printer_devget = devget0;
        printer_method = method0;
        given = PrinterList{};
        GuiFixture::TearDown();
    }
    GuiServices saved;
    bool (*enumerate0)(PrinterList*);
    void (*devset0)(int32_t, int);
    W (*devget0)(int32_t, int);
    void (*method0)(int32_t, int32_t);
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
    // The message a line fails with ('' when it does not).
    static bool failswith(const std::u32string& line, const std::u32string& message) {
        return holds(U"(⊂'" + message + U"')≡{0::⊂⎕DMX.Message ⋄ ⊂''⊣" + line + U"}0");
    }
};

// The name got holds v (its reference moves).
void keep(W v) {
    ProtectedLocal val;
    protpush(&val, v);
    W* n = find_symbol(u"got", 3, ET_WCHAR16, sym_insert, nullptr);
    symset(n, val.pocket, NC_VAR);
    val.pocket = 0;
    prothead = val.next;
}

std::string narrow(const std::u32string& s) {
    std::string r;
    for (char32_t c : s) r += c < 128 ? char(c) : '?';
    return r;
}

struct RangeCase {
    const char32_t* value;   // given
    const char32_t* reads;   // an expression of what it reads back; null for an error
    uint32_t error = 0;
};
TEST_F(Printers, PrintRangeIsKeptInItsNormalForm) {
    run(U"'F'⎕WC'Form'");
    const RangeCase cases[] = {
        {U"'Pages' 3", U"'Pages' 3 3"},
        {U"'Pages' 2 5 9", U"'Pages' 2 5 9"},
        {U"'Pages' 2 5", U"'Pages' 2 5"},
        {U"'Pages' 2 5 65535", U"'Pages' 2 5"},   // 65535: no maximum page
        {U"'pages' 0 65535 0", U"'Pages' 0 65535 0"},
        {U"⊂'Pages'", U"'Pages' 0 0"},
        {U"'Pages' 2 5 F", U"'Pages' 2 5 F"},
        {U"'All'", U"'All'"},
        {U"'selection'", U"'Selection'"},
        {U"⊂'All'", U"'All'"},
        {U"'Pages' 70000", nullptr, ERR_DOMAIN},
        {U"'Pages' ¯1", nullptr, ERR_DOMAIN},
        {U"'Pages' 1 2 3 4", nullptr, ERR_LENGTH},
        {U"'Some'", nullptr, ERR_DOMAIN},
        {U"3", nullptr, ERR_DOMAIN},
        {U"'Pages' 'x'", nullptr, ERR_DOMAIN},
    };
    run(U"'P'⎕WC'Printer'");
    EXPECT_TRUE(holds(U"''≡P.PrintRange")) << "none given";
    for (const RangeCase& c : cases) {
        std::u32string v = c.value;
        if (!c.reads) {
            EXPECT_EQ(runquiet((U"P.PrintRange←" + v).c_str()), c.error) << narrow(v);
            continue;
        }
        run(U"P.PrintRange←" + v);
        EXPECT_TRUE(holds(U"(" + std::u32string(c.reads) + U")≡P.PrintRange")) << narrow(v);
        // given at creation it is the same
        run(U"'Q'⎕WC'Printer'('PrintRange' (" + v + U"))");
        EXPECT_TRUE(holds(U"(" + std::u32string(c.reads) + U")≡Q.PrintRange")) << narrow(v);
    }
    // a failed change leaves the range it had
    run(U"P.PrintRange←'Pages' 4 6");
    EXPECT_NE(runquiet(U"P.PrintRange←'Pages' 1 99999"), 0u);
    EXPECT_TRUE(holds(U"('Pages' 4 6)≡P.PrintRange"));
}

struct WordCase {
    const char32_t* line;
    const char32_t* message;
};
TEST_F(Printers, WordsOutsideTheirListsAreNamed) {
    run(U"'P'⎕WC'Printer'");
    const WordCase cases[] = {
        {U"P.Orientation←'Sideways'", U"Invalid orientation type: Sideways"},
        {U"P.Resolution←'ultra'", U"Invalid printer resolution: ultra"},
        {U"P.Resolution←'Invalid Entry'", U"Invalid printer resolution: Invalid Entry"},
        {U"P.Duplex←'Both'", U"Invalid duplex mode: Both"},
        {U"P.PrintRange←'Some' 1", U"Invalid print range: Some"},
    };
    for (const WordCase& c : cases)
        EXPECT_TRUE(failswith(c.line, c.message)) << narrow(c.line);
    struct ErrorCase {
        const char32_t* line;
        uint32_t error;
    };
    for (ErrorCase c : {ErrorCase{U"P.Copies←0", ERR_DOMAIN}, {U"P.Copies←2.5", ERR_DOMAIN},
                        {U"P.Resolution←600", ERR_LENGTH}, {U"P.Resolution←600 0", ERR_DOMAIN},
                        {U"P.Resolution←2 1⍴600", ERR_RANK}, {U"P.Collate←2", ERR_DOMAIN},
                        {U"P.PName←'PS,FILE:'", ERR_NONCE}, {U"P.PaperSize←65⍴'x'", ERR_LENGTH},
                        {U"P.PaperSize←''", ERR_LENGTH}, {U"P.PaperSize←0 2100", ERR_DOMAIN},
                        {U"P.PaperSize←2970 2100 1", ERR_LENGTH}, {U"P.PaperSize←2 2⍴'ab'", ERR_RANK},
                        {U"P.PaperSource←25⍴'x'", ERR_LENGTH}, {U"P.PaperSource←1", ERR_DOMAIN}})
        EXPECT_EQ(runquiet(c.line), c.error) << narrow(c.line);
    // names up to their width and sizes of two positive numbers are taken
    for (const char32_t* line : {U"P.PaperSize←64⍴'x'", U"P.PaperSize←2970 2100", U"P.PaperSource←24⍴'x'"})
        EXPECT_EQ(runquiet(line), 0u) << narrow(line);
}

struct FieldCase {
    const char32_t* line;   // sets the staged values
    int prop;
    const char32_t* reads;  // an expression of the value read back; null: the device's (none here)
};
// The fields of the staging as the device takes them, while the setting runs.
PrinterFields devfields;

TEST_F(Printers, TheDeviceSettingsReadBackAsGiven) {
    run(U"'P'⎕WC'Printer'");
    printer_devset = [](int32_t, int) {
        devfields = PrinterFields{};
        printer_applystage(&devfields, propstage.printer);
    };
    const FieldCase cases[] = {
        {U"P.Orientation←'landscape'", PP_ORIENTATION, U"'Landscape'"},
        {U"P.Orientation←'Portrait'", PP_ORIENTATION, U"'Portrait'"},
        {U"P.Resolution←'medium'", PP_RESOLUTION, U"'Medium'"},
        {U"P.Resolution←'DRAFT'", PP_RESOLUTION, U"'Draft'"},
        {U"P.Resolution←600 600", PP_RESOLUTION, U"600 600"},
        {U"P.Resolution←300 600", PP_RESOLUTION, U"300 600"},
        {U"P.Copies←3", PP_COPIES, U"3"},
        {U"P.Collate←1", PP_COLLATE, U"1"},
        {U"P.Collate←0", PP_COLLATE, U"0"},
        {U"P.ColorMode←1", PP_COLORMODE, U"1"},
        {U"P.ColorMode←0", PP_COLORMODE, U"0"},
        {U"P.Duplex←'vertical'", PP_DUPLEX, U"'Vertical'"},
        {U"P.Duplex←'Simplex'", PP_DUPLEX, U"'Simplex'"},
    };
    for (const FieldCase& c : cases) {
        run(c.line);
        W v = printer_fieldvalue(c.prop, devfields);
        ASSERT_NE(v, 0) << narrow(c.line);
        keep(v);
        EXPECT_TRUE(holds(U"(" + std::u32string(c.reads) + U")≡got")) << narrow(c.line);
    }
    // what the settings do not carry
    PrinterFields none{};
    struct Unset {
        int prop;
        const char32_t* reads;
    };
    for (Unset u : {Unset{PP_ORIENTATION, U"'Portrait'"}, {PP_COPIES, U"1"}, {PP_COLLATE, U"0"},
                    {PP_COLORMODE, U"0"}, {PP_DUPLEX, U"''"}}) {
        keep(printer_fieldvalue(u.prop, none));
        EXPECT_TRUE(holds(U"(" + std::u32string(u.reads) + U")≡got")) << u.prop;
    }
    EXPECT_EQ(printer_fieldvalue(PP_RESOLUTION, none), 0) << "from the device";
    // a positive quality without its y resolution is square; quality 0 gives nothing
    PrinterFields q{DMF_PRINTQUALITY, 0, 0, 720, 0, 0, 0, 0};
    keep(printer_fieldvalue(PP_RESOLUTION, q));
    EXPECT_TRUE(holds(U"720 720≡got"));
    q.quality = 0;
    keep(printer_fieldvalue(PP_RESOLUTION, q));
    EXPECT_TRUE(holds(U"⍬≡got"));
}

struct ListCase {
    const char* label;
    const char16_t* deflt;
    std::initializer_list<PrinterPorts> printers;
    const char32_t* reads;
};
TEST_F(Printers, PrintListHasTheDefaultFirstAndEachPortOnce) {
    run(U"'P'⎕WC'Printer'");
    EXPECT_TRUE(holds(U"(,⊂'')≡'.'⎕WG'PrintList'")) << "no enumeration";
    EXPECT_TRUE(holds(U"''≡P.PName")) << "no default printer";
    printer_enumerate = enumerate;
    const ListCase cases[] = {
        {"none", nullptr, {}, U",⊂''"},
        {"two ports", u"PS,FILE:", {{u"PS", u"FILE:,LPT1:"}}, U"'PS,FILE:' 'PS,LPT1:'"},
        {"default second", u"PS,LPT1:", {{u"HP", u"COM1:"}, {u"PS", u"FILE:,LPT1:"}},
         U"'PS,LPT1:' 'HP,COM1:' 'PS,FILE:'"},
        {"no ports", u"Q", {{u"Q", u""}, {u"R", nullptr}}, U"(,'Q') 'Q,' 'R,'"},
        {"local and connected", nullptr, {{u"HP", u"LPT1:"}, {u"HP", u"LPT1:"}}, U",⊂'HP,LPT1:'"},
        {"trailing comma", u"", {{u"HP", u"LPT1:,"}}, U",⊂'HP,LPT1:'"},
        {"default only", u"PS,FILE:", {}, U",⊂'PS,FILE:'"},
    };
    for (const ListCase& c : cases) {
        std::vector<PrinterPorts> list(c.printers);
        given = PrinterList{c.deflt, list.data(), int(list.size())};
        EXPECT_TRUE(holds(U"(" + std::u32string(c.reads) + U")≡'.'⎕WG'PrintList'")) << c.label;
    }
    // PName without one given is the default printer's
    given = PrinterList{u"PS,FILE:", nullptr, 0};
    EXPECT_TRUE(holds(U"'PS,FILE:'≡P.PName"));
    run(U"'R'⎕WC'Printer'('PName' 'HP,LPT1:')");
    EXPECT_TRUE(holds(U"'HP,LPT1:'≡R.PName"));
}

}  // namespace
