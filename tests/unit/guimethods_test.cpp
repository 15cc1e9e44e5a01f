// Methods that reach the window side through its services: SetColSize on a
// list view, ShowBalloonTip, AddText and the context menus (with the points
// of their messages), with creation routines and services
// that record what they are asked instead of making windows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/stdstream.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "memory/valframe.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "state/symtab.h"
#include "tools/status.h"
#include "guiobj/guisvc.h"

namespace {

struct Sent {
    uint32_t msg;
    uintptr_t wp;
    intptr_t lp;
};
std::vector<Sent> sent;
std::u16string tiptitle, tiptext;
int32_t tipicon;

void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }
intptr_t recordsend(int32_t, uint32_t msg, uintptr_t wp, intptr_t lp) {
    sent.push_back({msg, wp, lp});
    return 1;
}
bool parent400(int32_t, int32_t* w, int32_t* h) {
    *w = 400, *h = 300;
    return true;
}
struct Opened {
    bool frame;
    int32_t x, y;
};
std::vector<Opened> opened;
// Forms have a client area of 400 by 300 pixels; nothing else has a window.
bool client400(int32_t n, int32_t* w, int32_t* h) {
    if (guirec(n)[RB_CLASS] != GC_FORM) return false;
    *w = 400, *h = 300;
    return true;
}
void recordcontext(int32_t, bool frame, int32_t x, int32_t y) { opened.push_back({frame, x, y}); }
int32_t recordballoon(int32_t, const char16_t* title, const char16_t* text, int32_t icon, intptr_t, int32_t) {
    tiptitle = title, tiptext = text, tipicon = icon;
    return 1;
}

class GuiMethods : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        // the Status methods' answers without a Status window, also where
        // the Windows program installed its own
        savedstatus = statussvc;
        statussvc = StatusServices{};
        for (const char16_t* c : {u"Form", u"ListView", u"SysTrayItem", u"Session", u"SessionStatus"})
            guisvc.create[guiclass_find(c)] = madeplain;
        guisvc.ctlsend = recordsend;
        guisvc.parentsize = parent400;
        guisvc.balloon = recordballoon;
        guisvc.clientsize = client400;
        guisvc.contextmenu = recordcontext;
        sent.clear();
        opened.clear();
    }
    void TearDown() override {
        guisvc = saved;
        statussvc = savedstatus;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    StatusServices savedstatus;
    // A SessionStatus belongs to the development session, which ⎕WC cannot
    // make: the object is made here and named S, held in k and ns.
    void makestatus(ProtectedLocal* k, ProtectedLocal* ns) {
        protpush(k);
        guiobj_new(&k->pocket, GC_SESSIONSTATUS, GC_SESSIONSTATUS);
        int32_t n = guislot_alloc(&k->pocket);
        protpush(ns, A(nsnew(find_symbol(u"S", 1, ET_WCHAR16, sym_insert, nullptr))));
        // the symbol is found again: making the namespace may have moved it
        symset(find_symbol(u"S", 1, ET_WCHAR16, sym_insert, nullptr), si_ref(ns->pocket), NC_NS);
        gui_bindns(gui_nsvalue(ns->pocket), guiobj_at(n));
    }
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
};

// -2 and -3 autosize to the contents and to the header, -1 is 100 pixels,
// a positive width is converted from the object's units.
struct ColCase {
    double width;
    int code;
    int32_t pixels;
};
class ListViewColumn : public testing::TestWithParam<ColCase> {};
TEST_P(ListViewColumn, WidthsBecomeWhatTheControlTakes) {
    EXPECT_EQ(listview_colwidth(GetParam().width, GetParam().code, 400, 0, 100), GetParam().pixels);
}
INSTANTIATE_TEST_SUITE_P(Widths, ListViewColumn,
                         testing::Values(ColCase{-1, CO_PROP, 100}, ColCase{-2, CO_PROP, -1}, ColCase{-3, CO_PROP, -2},
                                         ColCase{25, CO_PROP, 100}, ColCase{37, CO_REAL, 37},
                                         ColCase{12.5, CO_USER, 50}));

TEST_F(GuiMethods, SetColSizeSendsTheListViewItsColumnWidth) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.L'⎕WC'ListView'");
    run(U"2⎕NQ'F.L' 'SetColSize' 1 ¯1");
    run(U"2⎕NQ'F.L' 'SetColSize' 2 ¯3");
    run(U"⎕IO←0 ⋄ 2⎕NQ'F.L' 'SetColSize' 0 ¯2 ⋄ ⎕IO←1");
    // a column below ¯3 is no column; the message is checked as ⎕NQ checks it
    run(U"2⎕NQ'F.L' 'SetColSize' ¯3 ¯1");
    EXPECT_EQ(runquiet(U"2⎕NQ'F.L' 'SetColSize' 1"), 11u);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].msg, 4126u);
    EXPECT_EQ(sent[0].wp, 0u);
    EXPECT_EQ(sent[0].lp, 100);
    EXPECT_EQ(sent[1].wp, 1u);
    EXPECT_EQ(sent[1].lp, -2);
    EXPECT_EQ(sent[2].wp, 0u);
    EXPECT_EQ(sent[2].lp, -1);
    // the form itself has no columns
    run(U"2⎕NQ'F' 'SetColSize' 1 ¯1");
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(GuiMethods, ShowBalloonTipTakesSixItemsATitleAndAText) {
    run(U"'T'⎕WC'SysTrayItem'");
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 1 0 0"), 5u);
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip'"), 11u);
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip' 'Title' 42"), 11u);
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 'x'"), 11u);
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 1 (1 2)"), 11u);
    EXPECT_TRUE(tiptitle.empty());
    // the title is cut at 63 characters and the text at 255
    EXPECT_TRUE(holds(U"1≡2⎕NQ'T' 'ShowBalloonTip' (70⍴'t') (300⍴'x') 2"));
    EXPECT_EQ(tiptitle, std::u16string(63, u't'));
    EXPECT_EQ(tiptext, std::u16string(255, u'x'));
    EXPECT_EQ(tipicon, 2);
}

TEST_F(GuiMethods, AddTextShowsOnlyTheFlagsOfStatusFlagsAndGivesTheLineCount) {
    ProtectedLocal k, ns;
    makestatus(&k, &ns);
    testing::internal::CaptureStderr();
    uint64_t before = statuslines;
    run(U"a←2⎕NQ S 'AddLine' 'shown' 2");
    run(U"b←2⎕NQ S 'AddText' 'hidden' 8");
    run(U"c←2⎕NQ S 'AddText' 'half'");
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "shown\nhalf");
    EXPECT_EQ(statuslines, before + 1);
    // the hidden text leaves the count as it was, and the count is the window's
    std::string count = std::to_string(statuslines);
    EXPECT_TRUE(holds(U"(a≡b)∧(c≡a)∧a=" + std::u32string(count.begin(), count.end())));
    EXPECT_EQ(runquiet(U"2⎕NQ S 'AddText' (2 2⍴'ab')"), 11u);
    statuswrite("\n", false);
    protdrop(&ns);
    protdrop(&k);
}

// A Status window kept as its text: lines counted as the rich-text control
// counts them (the last one, empty or not).
std::u16string statustext;
bool statusopen;
std::vector<int32_t> statusclasses;

TEST_F(GuiMethods, AddLineGivesMinusOneWhileTheStatusWindowIsClosedElseItsLineCount) {
    ProtectedLocal k, ns;
    makestatus(&k, &ns);
    StatusServices keep = statussvc;
    bool autowas = status_setautoshow(false);
    statustext.clear();
    statusclasses.clear();
    statusopen = false;
    statussvc.exists = [] { return statusopen; };
    statussvc.open = [] { statusopen = true; };
    statussvc.append = [](const char16_t* t, size_t n, int32_t cls) {
        statustext.append(t, n);
        statusclasses.push_back(cls);
    };
    statussvc.linecount = [] {
        int32_t n = 1;
        for (char16_t c : statustext) n += c == u'\n';
        return n;
    };
    EXPECT_TRUE(holds(U"¯1≡2⎕NQ S 'AddLine' 'lost' 2"));
    EXPECT_TRUE(statustext.empty()) << "nothing reaches a closed window";
    statusopen = true;
    EXPECT_TRUE(holds(U"1≡2⎕NQ S 'AddLine' 'one'"));
    EXPECT_TRUE(holds(U"2≡2⎕NQ S 'AddText' ((⎕UCS 13 10),'two ⍺𝛼') 1"));
    EXPECT_TRUE(holds(U"2≡2⎕NQ S 'AddLine' 'hidden' 8")) << "class 8 is not in the mask";
    EXPECT_EQ(statustext, u"one\r\ntwo ⍺𝛼");
    EXPECT_EQ(statusclasses, (std::vector<int32_t>{2, 1}));
    // ShowStatusOnError opens the window at the first output
    statusopen = false;
    status_setautoshow(true);
    EXPECT_TRUE(holds(U"3≡2⎕NQ S 'AddLine' ((⎕UCS 13 10),'three')"));
    EXPECT_TRUE(statusopen);
    EXPECT_EQ(runquiet(U"2⎕NQ S 'AddLine' (2 2 2⍴'ab')"), 11u);
    status_setautoshow(autowas);
    statussvc = keep;
    protdrop(&ns);
    protdrop(&k);
}

std::u16string asked;
int answer;
int recordbox(void*, const char16_t* text, const char16_t*, uint32_t) {
    asked = text;
    return answer;
}

TEST_F(GuiMethods, ClearEmptiesTheStatusWindowOnceTheUserAgrees) {
    ProtectedLocal k, ns;
    makestatus(&k, &ns);
    BoxServices box = boxsvc;
    boxsvc.show = recordbox;
    testing::internal::CaptureStderr();
    run(U"2⎕NQ S 'AddLine' 'one' ⋄ 2⎕NQ S 'AddLine' 'two'");
    // refused: the lines stay
    answer = 7;
    run(U"2⎕NQ S 'Clear' 1");
    EXPECT_EQ(asked, u"Clear Current Contents?");
    EXPECT_GE(statuslines, 3u);
    // only the selection, and nothing is selected
    answer = 6;
    uint64_t before = statuslines;
    run(U"2⎕NQ S 'Clear' 1 0");
    EXPECT_EQ(asked, u"Clear Current Selection?");
    EXPECT_EQ(statuslines, before);
    asked.clear();
    EXPECT_TRUE(holds(U"1≡2⎕NQ S 'Clear'"));
    EXPECT_TRUE(asked.empty()) << "not asked";
    EXPECT_EQ(statuslines, 1u);
    EXPECT_TRUE(holds(U"1≡2⎕NQ S 'AddText' ''")) << "one empty line shown";
    run(U"2⎕NQ S 'AddLine' 'three' ⋄ 2⎕NQ S 'Clear' 1");
    EXPECT_EQ(statuslines, 1u) << "agreed";
    // a Form has no Status window to clear
    run(U"'F'⎕WC'Form' ⋄ 2⎕NQ S 'AddLine' 'four' ⋄ 2⎕NQ'F' 'Clear'");
    EXPECT_EQ(statuslines, 2u);
    testing::internal::GetCapturedStderr();
    boxsvc = box;
    protdrop(&ns);
    protdrop(&k);
}

// The first Form under the Root.
int32_t firstform() {
    return guichild_find(1, [](int32_t c, void*) { return guirec(c)[RB_CLASS] == GC_FORM ? c : 0; }, nullptr);
}

TEST_F(GuiMethods, AContextMenuOpensWhereTheMessageSaysInTheObjectsUnits) {
    struct {
        const char32_t* form;
        const char32_t* method;
        bool frame;
        int32_t x, y;
    } rows[] = {
        {U"'F'⎕WC'Form'('Coord' 'RealPixel')", U"2⎕NQ'F' 'ContextMenu' '' 7 9", false, 9, 7},
        {U"'F'⎕WC'Form'('Coord' 'RealPixel')", U"2⎕NQ'F' 'ContextMenu'", false, 0, 0},   // no point: the corner
        {U"'F'⎕WC'Form'('Coord' 'Prop')", U"2⎕NQ'F' 'FrameContextMenu' 'F' 50 25", true, 100, 150},
        {U"'F'⎕WC'Form'('Coord' 'Prop')", U"2⎕NQ'F' 'ContextMenu' '' 33.3 10.1", false, 40, 100},
        // ranges of the form itself: 10 pixels to a unit along each axis
        {U"'F'⎕WC'Form'('Coord' 'User')('YRange' 10 40)('XRange' 0 40)", U"2⎕NQ'F' 'ContextMenu' '' 25 5", false, 50,
         150},
        {U"'F'⎕WC'Form'('Coord' 'User')('YRange' 10 40)('XRange' 0 40)", U"2⎕NQ'F' 'FrameContextMenu' '' 0 ¯2", true,
         -20, -100},
    };
    for (const auto& r : rows) {
        opened.clear();
        run(r.form);
        EXPECT_TRUE(holds((U"1≡" + std::u32string(r.method)).c_str())) << std::u32string(r.method).size();
        ASSERT_EQ(opened.size(), 1u) << std::u32string(r.method).size();
        EXPECT_EQ(opened[0].frame, r.frame);
        EXPECT_EQ(opened[0].x, r.x) << std::u32string(r.method).size();
        EXPECT_EQ(opened[0].y, r.y) << std::u32string(r.method).size();
    }
    // an object without a window opens nothing, and neither does a method not performed
    opened.clear();
    run(U"'N'⎕WC'NameSpace'");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'N' 'ContextMenu' '' 1 2"));
    run(U"4⎕NQ'F' 'ContextMenu' '' 1 2");
    EXPECT_TRUE(opened.empty());
}

TEST_F(GuiMethods, HelpAndContextMenuMessagesGiveTheClientPointInTheObjectsUnits) {
    struct {
        const char32_t* form;
        int event;
        int64_t y, x;   // client pixels
        double uy, ux;  // items 3 and 4 (Help) or 4 and 5
    } rows[] = {
        {U"'F'⎕WC'Form'('Coord' 'Prop')", 410, 150, 100, 50, 25},
        {U"'F'⎕WC'Form'('Coord' 'Prop')", 400, 100, 400, float(100 * 100.0 / 300), 100},
        {U"'F'⎕WC'Form'('Coord' 'RealPixel')", 411, 12, -3, 12, -3},
        {U"'F'⎕WC'Form'('Coord' 'User')('YRange' 10 40)('XRange' 0 40)", 411, 0, 55, 10, 5.5},
    };
    for (const auto& r : rows) {
        run(r.form);
        int32_t n = firstform();
        ASSERT_NE(n, 0);
        si_pushframe(MK_GUI9, 5, 4);
        EventDesc d{};
        d.event = r.event;
        d.arg[0] = r.y, d.arg[1] = r.x, d.arg[2] = 1;
        d.object = n;
        d.flags = EVR_LIVE | EVR_DELIVER;
        qdq_curnode()[DQ_RECORD] = evrec_new(d, nullptr);
        gui_eventmsg(n);
        W* m = P(P(qdq_curframe())[QE_MSG]);
        ASSERT_EQ(pocketcount(m), 5u);
        W* items = static_cast<W*>(pdata(m));
        UW at = r.event == 400 ? 2 : 3;
        EXPECT_FLOAT_EQ(val_real(P(items[at])), r.uy) << r.event;
        EXPECT_FLOAT_EQ(val_real(P(items[at + 1])), r.ux) << r.event;
        // Help's last item says whether a key asked; a context menu's first names the other object
        if (r.event == 400) EXPECT_EQ(val_intat(P(items[4]), 0), 1);
        else EXPECT_EQ(pocketcount(P(items[2])), 0u);
        si_pop();
    }
}

TEST_F(GuiMethods, TheEncodingMethodsSetAStreamsEncodingAndNewlines) {
    struct {
        const char32_t* expr;
        uint32_t error;
        int fd, encoding, newline;   // the record afterwards (fd -1: none to look at)
    } rows[] = {
        {U"2⎕NQ'#' 'SetOutputEncoding' 7 'UTF-16BE' 1", 0, 7, SENC_UTF16BE, SNL_LF},
        {U"2⎕NQ'#' 'SetInputEncoding' 8 'UTF-32LE'", 0, 8, SENC_UTF32LE, SNL_CRLF},   // CR LF unless given
        {U"2⎕NQ'#' 'SetOutputEncoding' ¯1 'ASCII' 3", 0, 6, SENC_ASCII, SNL_NEL},      // every stream
        {U"2⎕NQ'#' 'SetOutputEncoding' 7 'utf-8'", ERR_DOMAIN, 7, SENC_ASCII, SNL_NEL}, // names mind case
        {U"2⎕NQ'#' 'SetOutputEncoding' 7 'UTF-8-AND-MORE'", ERR_DOMAIN, 7, SENC_ASCII, SNL_NEL},
        {U"2⎕NQ'#' 'SetOutputEncoding' 7 'UTF-8' 5", ERR_DOMAIN, 7, SENC_ASCII, SNL_NEL},
        {U"2⎕NQ'#' 'SetOutputEncoding' 10 'UTF-8'", ERR_DOMAIN, -1, 0, 0},
        {U"2⎕NQ'#' 'SetInputEncoding' 7", ERR_DOMAIN, 7, SENC_ASCII, SNL_NEL},          // no name
        {U"2⎕NQ'#' 'SetInputEncoding' 7 'UTF⍺8'", ERR_DOMAIN, 7, SENC_ASCII, SNL_NEL},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(runquiet(r.expr), r.error) << std::u32string(r.expr).size();
        if (r.fd < 0) continue;
        const StdStream* s = stdstreaminfo(r.fd);
        EXPECT_EQ(s->encoding, r.encoding) << std::u32string(r.expr).size();
        EXPECT_EQ(s->newline, r.newline) << std::u32string(r.expr).size();
    }
    // the streams as they were: chosen again on their next use
    setstreamencoding(-1, SENC_UNKNOWN, SNL_UNKNOWN);
}

}  // namespace
