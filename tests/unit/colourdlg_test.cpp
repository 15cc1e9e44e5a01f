// The colour scheme dialog's rows without its window: the tabs, the element
// a click or the list selects and its status, colours changed one at a time
// or all syntax backgrounds at once, a stored scheme shown, Apply and
// Cancel, and the questions before Save As overwrites and before Delete.
#include "tools/colourdlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "apltest.h"
#include "schemestore.h"

#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"

namespace {

struct Box {
    std::u16string text, caption;
    void* owner;
    uint32_t style;
};
std::vector<Box> boxes;
int answer = BOX_YES;
auto& store = schemestore;
std::vector<std::u16string> deleted;

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
std::u16string datapath(const std::u16string& name) { return u"Colours\\Schemes\\" + name + u"\\Data"; }

// A record of (code, flags, r, g, b) rows.
std::vector<uint8_t> record(std::initializer_list<std::vector<uint8_t>> rows) {
    std::vector<uint8_t> r(4);
    int32_t n = int32_t(rows.size());
    std::memcpy(r.data(), &n, 4);
    for (const auto& row : rows) r.insert(r.end(), row.begin(), row.end());
    return r;
}

// The first row of group with that name, and the row of code of one kind.
int32_t named(int32_t group, const char16_t* name) {
    for (int32_t i = 0; i < COLOURELEMENTS; i++)
        if (colourelements[i].group == group && colourelements[i].name &&
            std::u16string(colourelements[i].name) == name)
            return i;
    ADD_FAILURE() << "no such row";
    return 0;
}
int32_t coderow(int32_t code, uint32_t kind) {
    for (int32_t i = 0; i < COLOURELEMENTS; i++)
        if (colourelements[i].code == code && (colourelements[i].flags & kind)) return i;
    ADD_FAILURE() << "no row for " << code;
    return 0;
}

void* const DIALOG = reinterpret_cast<void*>(intptr_t(0x7171));

class ColourDialogRows : public ::testing::Test {
protected:
    BoxServices savedbox;
    ColourElement savedrows[COLOURELEMENTS];
    SchemeColours savededitor;
    bool savedsingle = true;
    std::string file;
    void SetUp() override {
        // Apply writes the settings: into a file of this process's own
        file = owntemp("quorel-colourdlg-settings");
        std::remove(file.c_str());
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
        savedbox = boxsvc;
        std::memcpy(savedrows, colourelements, sizeof savedrows);
        savededitor = editorcolours;
        savedsingle = schemesinglebcol;
        boxes.clear();
        deleted.clear();
        answer = BOX_YES;
        boxsvc.show = [](void* owner, const char16_t* text, const char16_t* caption, uint32_t style) {
            boxes.push_back({text, caption, owner, style});
            return answer;
        };
        schemestore_install();
        schemesvc.deletescheme = [](const char16_t* name) { deleted.push_back(name); };
        for (const char* v : {"COLOURS_SCHEMENAME", "COLOURS_SESSIONSCHEMENAME", "COLOURS_SINGLEBCOL",
                              "COLOURS_SETTINGS", "PRINTING_SCHEMENAME"})
            unsetenv(v);
        std::memset(&editorcolours, 0, sizeof editorcolours);
        schemesinglebcol = false;
        editorschemename[0] = sessionschemename[0] = 0;
    }
    void TearDown() override {
        boxsvc = savedbox;
        std::memcpy(colourelements, savedrows, sizeof savedrows);
        editorcolours = savededitor;
        schemesinglebcol = savedsingle;
        schemehotkeys_free();
        schemesvc = SchemeServices{};
        editorschemename[0] = sessionschemename[0] = 0;
        std::remove(file.c_str());
        unsetenv("INIFILE");
        regbasereset();
    }
};

TEST_F(ColourDialogRows, TheFourTabs) {
    std::u16string seen;
    for (const ColourTab& t : colourtabs)
        seen += std::u16string(t.caption) + u"/" + t.picture + u"/" + t.map + u"/" + char16_t(u'0' + t.conversion) +
                u"/" + char16_t(u'0' + t.group) + u";";
    EXPECT_EQ(seen, u"Syntax/BM_SYNTAX/BM_SYNTAX/0/0;Variables/BM_VARS/BM_VARS/1/1;"
                    u"Session/Trace/BM_SESSION/BM_SESSION/1/2;Status/BM_STATUS/BM_STATUSM/1/3;");
}

struct HitCase {
    const char* name;
    int32_t group;
    uint32_t key;
    const char16_t* element;   // null: nothing is hit
    bool fore, back;
};
class ColourHits : public ColourDialogRows, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ColourHits, AClickSelectsTheElementPaintedThere) {
    const HitCase& c = GetParam();
    int32_t hit = colours_hit(c.group, c.key);
    ColourPick p = colours_element(hit);
    if (!c.element) {
        EXPECT_EQ(hit, -1);
        EXPECT_EQ(p.row, -1);
        return;
    }
    ASSERT_GE(p.row, 0);
    EXPECT_EQ(p.row, named(c.group, c.element));
    EXPECT_EQ(p.fore, c.fore);
    EXPECT_EQ(p.back, c.back);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ColourHits,
    ::testing::Values(HitCase{"AForeground", 0, rgb(255, 0, 0), u"Error", true, true},
                      // a background's area selects its element's foreground row
                      HitCase{"ABackgroundSelectsItsForeground", 0, rgb(192, 0, 0), u"Error", true, true},
                      HitCase{"BackgroundOnly", 0, rgb(255, 255, 255), u"Background", false, true},
                      HitCase{"ForegroundOnly", 3, rgb(255, 0, 0), u"Error Messages", true, false},
                      HitCase{"StatusBackground", 3, rgb(255, 255, 0), u"Background", false, true},
                      HitCase{"OtherTabsKeysMiss", 1, rgb(192, 0, 0), nullptr, false, false},
                      HitCase{"NoElement", 0, rgb(1, 2, 3), nullptr, false, false}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(ColourDialogRows, TheStatusNamesTheElementAndItsColours) {
    int32_t error = named(0, u"Error");
    colourelements[error].current = rgb(1, 2, 3);
    colourelements[error + 1].current = rgb(4, 5, 6);
    char16_t a[64], b[64];
    colours_status(error + 1, a, b, 64);
    EXPECT_EQ(std::u16string(a), u"Colour for Error");
    EXPECT_EQ(std::u16string(b), u"1:2:3 on 4:5:6");
    int32_t info = named(3, u"Information Messages");
    colourelements[info].current = rgb(0, 128, 255);
    colours_status(info, a, b, 64);
    EXPECT_EQ(std::u16string(b), u"0:128:255");
    colours_status(-1, a, b, 64);
    EXPECT_EQ(std::u16string(a) + std::u16string(b), u"");
}

TEST_F(ColourDialogRows, ASingleBackgroundChangesEverySyntaxBackgroundButSearchedText) {
    int32_t label = named(0, u"Label"), comment = named(0, u"Comment"), searched = named(0, u"Searched Text");
    colourelements[searched + 1].current = rgb(9, 9, 9);
    schemesinglebcol = true;
    EXPECT_TRUE(colours_setcolour(label, true, rgb(10, 20, 30)));
    EXPECT_EQ(colourelements[label + 1].current, rgb(10, 20, 30));
    EXPECT_EQ(colourelements[comment + 1].current, rgb(10, 20, 30));
    EXPECT_EQ(colourelements[coderow(254, CE_BACK)].current, rgb(10, 20, 30));
    EXPECT_EQ(colourelements[searched + 1].current, rgb(9, 9, 9));
    // Searched Text's own background changes alone
    EXPECT_FALSE(colours_setcolour(searched, true, rgb(7, 7, 7)));
    EXPECT_EQ(colourelements[searched + 1].current, rgb(7, 7, 7));
    EXPECT_EQ(colourelements[label + 1].current, rgb(10, 20, 30));
    // a foreground is its own
    EXPECT_FALSE(colours_setcolour(label, false, rgb(1, 1, 1)));
    EXPECT_EQ(colourelements[label].current, rgb(1, 1, 1));
    EXPECT_EQ(colourelements[comment].current, savedrows[comment].current);
    // without a single background a background is its own too
    schemesinglebcol = false;
    EXPECT_FALSE(colours_setcolour(comment, true, rgb(2, 2, 2)));
    EXPECT_EQ(colourelements[comment + 1].current, rgb(2, 2, 2));
    EXPECT_EQ(colourelements[label + 1].current, rgb(10, 20, 30));
}

TEST_F(ColourDialogRows, ATabLoadsTheEditorColoursAndStyles) {
    int32_t label = named(0, u"Label");
    uint8_t* fg = editorcolours.fg[133];
    fg[0] = 11, fg[1] = 12, fg[2] = 13;
    editorcolours.bg[133][2] = 200;
    editorcolours.bg[254][0] = 50;
    editorcolours.style[133] = CE_BOLD | 0x01;
    colours_loadtab(0);
    EXPECT_EQ(colourelements[label].current, rgb(11, 12, 13));
    EXPECT_EQ(colourelements[label].flags, CE_FORE | CE_BOLD);
    EXPECT_EQ(colourelements[label + 1].current, rgb(0, 0, 200));
    schemesinglebcol = true;
    colours_loadtab(0);
    EXPECT_EQ(colourelements[label + 1].current, rgb(50, 0, 0));
    // switched on in the dialog: the editor's background everywhere but Searched Text
    schemesinglebcol = false;
    colours_loadtab(0);
    colours_singlebackground();
    EXPECT_EQ(colourelements[label + 1].current, rgb(50, 0, 0));
    EXPECT_EQ(colourelements[named(0, u"Searched Text") + 1].current, 0u);
}

TEST_F(ColourDialogRows, AStoredSchemeIsShownInTheRows) {
    int32_t label = named(0, u"Label"), comment = named(0, u"Comment");
    store[datapath(u"Night")] = record({{133, CE_FORE | CE_ITALIC, 1, 2, 3}, {254, CE_BACK, 40, 50, 60},
                                        {137, CE_BACK | CE_SHOWN, 7, 8, 9}});
    ASSERT_TRUE(colours_pickscheme(DIALOG, u"Night"));
    EXPECT_EQ(colourelements[label].current, rgb(1, 2, 3));
    EXPECT_EQ(colourelements[label].flags, CE_FORE | CE_ITALIC | CE_SHOWN);
    EXPECT_EQ(colourelements[comment + 1].current, rgb(7, 8, 9));
    // a syntax background the scheme leaves out is the editor's background
    EXPECT_EQ(colourelements[label + 1].current, rgb(40, 50, 60));
    EXPECT_EQ(std::u16string(colourdlg.scheme), u"Night");
    EXPECT_EQ(std::u16string(editorschemename), u"Night");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ColourDialogRows, ASchemeThatCannotBeReadIsReported) {
    colourdlg.scheme[0] = u'X', colourdlg.scheme[1] = 0;
    EXPECT_FALSE(colours_pickscheme(DIALOG, u"Missing"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"There is an error with the selected scheme");
    EXPECT_EQ(boxes[0].owner, DIALOG);
    EXPECT_EQ(std::u16string(colourdlg.scheme), u"X");   // left as it was
    boxes.clear();
    store[datapath(u"Short")] = {1, 0, 0, 0, 133, 0x20};
    EXPECT_FALSE(colours_pickscheme(DIALOG, u"Short"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(std::u16string(colourdlg.scheme), u"");   // no scheme chosen
    EXPECT_EQ(std::u16string(editorschemename), u"");
}

TEST_F(ColourDialogRows, CancelAfterApplyKeepsTheAppliedColours) {
    std::u16string a = u"Day", s = u"Term";
    a.copy(editorschemename, a.size());
    editorschemename[a.size()] = 0;
    s.copy(sessionschemename, s.size());
    sessionschemename[s.size()] = 0;
    store[datapath(u"Day")] = record({{133, CE_FORE, 1, 1, 1}});
    colours_open();
    ASSERT_TRUE(colours_pickscheme(DIALOG, u"Day"));
    int32_t label = named(0, u"Label");
    colours_setcolour(label, false, rgb(90, 91, 92));
    colours_apply(DIALOG, 5);
    EXPECT_EQ(editorcolours.fg[133][0], 90);
    EXPECT_EQ(editorcolours.fg[133][2], 92);
    // the scheme shown was saved with the change
    const std::vector<uint8_t>& saved = store[datapath(u"Day")];
    ASSERT_EQ(saved.size(), SCHEMERECORD);
    EXPECT_EQ(saved[4 + 5 * label + 2], 90);
    colours_setcolour(label, false, rgb(3, 3, 3));
    colours_cancel();
    EXPECT_EQ(editorcolours.fg[133][0], 90);   // the applied colour stays
    EXPECT_EQ(std::u16string(editorschemename), a);
    EXPECT_EQ(std::u16string(sessionschemename), s);
}

TEST_F(ColourDialogRows, SaveAsOverAStoredSchemeAsksFirst) {
    store[datapath(u"Dark")] = record({{133, CE_FORE, 5, 5, 5}});
    std::vector<uint8_t> before = store[datapath(u"Dark")];
    answer = BOX_NO;
    EXPECT_FALSE(colours_saveas(DIALOG, u"dark"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"ColorScheme dark already exists. Do you want to overwrite it?");
    EXPECT_NE(boxes[0].caption.find(u"Quorel Vessa-64 Colour Schemes"), std::u16string::npos);
    EXPECT_EQ(boxes[0].style & MB_YESNOBOX, MB_YESNOBOX);
    EXPECT_EQ(store[datapath(u"Dark")], before);
    EXPECT_EQ(store.count(datapath(u"dark")), 0u);
    answer = BOX_YES;
    boxes.clear();
    EXPECT_TRUE(colours_saveas(DIALOG, u"Dark"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(store[datapath(u"Dark")].size(), SCHEMERECORD);
    // a new name needs no question; no name saves nothing
    boxes.clear();
    EXPECT_TRUE(colours_saveas(DIALOG, u"Fresh"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(store[datapath(u"Fresh")].size(), SCHEMERECORD);
    EXPECT_FALSE(colours_saveas(DIALOG, u""));
}

TEST_F(ColourDialogRows, DeleteAsksFirst) {
    answer = BOX_NO;
    EXPECT_FALSE(colours_delete(DIALOG, u"Dark"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Are you sure you want to delete color scheme Dark?");
    EXPECT_NE(boxes[0].caption.find(u"Quorel Vessa-64 Colours"), std::u16string::npos);
    EXPECT_TRUE(deleted.empty());
    answer = BOX_YES;
    EXPECT_TRUE(colours_delete(DIALOG, u"Dark"));
    EXPECT_EQ(deleted, std::vector<std::u16string>{u"Dark"});
}

}  // namespace
