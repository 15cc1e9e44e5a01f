// A Grid cell's value carried into and out of its editor: the properties
// InputProperties names (one name, a list of names, a name that is none),
// the .NET bridge's and the ActiveX host's default values when it names
// none, a control's image drawn with another cell's value, and a hosted
// control placed over a cell with UserMode off around the move.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "bridge/netbridge.h"
#include "grid/editorvalue.h"
#include "grid/gridcommit.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "ole/comhost.h"

namespace {

// What the stand-in bridge and host were asked, in order.
std::vector<std::string> calls;
void log(const std::string& s) { calls.push_back(s); }
std::string num(int64_t v) { return std::to_string(v); }

// The one control value the stand-ins keep: a number, or text when text is set.
int32_t held;
const char* heldtext;
W heldvalue() { return heldtext ? A(mkstr8(heldtext, std::strlen(heldtext))) : A(mkint(held)); }
// 13 is refused with DOMAIN ERROR.
int takevalue(int32_t n, W* v) {
    int32_t x = pock_intat(P(*v), 0, -1);
    log("set " + num(n) + " " + num(x));
    if (x == 13) return ERR_DOMAIN;
    held = x, heldtext = nullptr;
    return 0;
}

const NetBridge bridge = {nullptr, nullptr, nullptr, nullptr,
                          [](int32_t n) {
                              log("get " + num(n));
                              return heldvalue();
                          },
                          takevalue};

ComHostServices host() {
    ComHostServices s{};
    s.iface = [](int32_t) { return static_cast<void*>(&held); };
    s.getvalue = [](int32_t n) {
        log("get " + num(n));
        return heldvalue();
    };
    s.setvalue = [](int32_t n, W* v) {
        if (takevalue(n, v)) APLERR(ERR_DOMAIN);
        return 1;
    };
    s.drawimage = [](int32_t n, void*, const PixRect* r) {
        log("draw " + num(n) + " " + num(held) + " at " + num(r->left) + " " + num(r->top) + " " + num(r->right) +
            " " + num(r->bottom));
        return 1;
    };
    s.ambientchange = [](int32_t n, int32_t dispid) {
        log("ambient " + num(n) + " " + num(dispid) + " tracking " + num(mousetrack_count));
    };
    s.setrect = [](int32_t n, const PixRect* r, bool extent) {
        log("rect " + num(n) + " " + num(r->left) + " " + num(r->top) + " " + num(r->right) + " " + num(r->bottom) +
            (extent ? " extent" : "") + " tracking " + num(mousetrack_count));
    };
    return s;
}

class GridEditorValue : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        plainclasses({u"Form", u"Grid", u"Edit", u"Spinner", u"Button", u"Font"});
        run(U"'F.G'⎕WC'Grid'");
        g = objectnamed("F.G");
        setslot(GSL_VALUES, U"2 3⍴⍳6");
        calls.clear();
        held = 0, heldtext = nullptr;
        savedhost = comhostsvc;
        comhostsvc = ComHostServices{};
        savedbridge = netbridge;
        netbridge = nullptr;
    }
    void TearDown() override {
        // the records made to stand for hosted controls are Buttons again before they go
        for (auto [n, cls] : reclassed) guirec(n)[RB_CLASS] = uint8_t(cls);
        reclassed.clear();
        grid_droppending();
        comhostsvc = savedhost;
        netbridge = savedbridge;
        GridFixture::TearDown();
    }
    // Editor F.G.E made by made, the grid's Input, with InputProperties props (none: not set).
    int32_t editor(const std::u32string& made, const std::u32string& props) {
        run(U"'F.G.E'⎕WC" + made);
        run(U"'F.G'⎕WS'Input' 'F.G.E'");
        if (!props.empty()) run(U"'F.G'⎕WS'InputProperties'(" + props + U")");
        return objectnamed("F.G.E");
    }
    // A Button made at name and taken for a control of class cls (an
    // ActiveX or .NET control, which this build cannot host).
    int32_t standin(const std::string& name, int cls) {
        run(U"'" + std::u32string(name.begin(), name.end()) + U"'⎕WC'Button'");
        int32_t n = objectnamed(name);
        reclassed.push_back({n, guirec(n)[RB_CLASS]});
        guirec(n)[RB_CLASS] = uint8_t(cls);
        return n;
    }
    // Cell (c, r)'s editor given the value of expr: 0 or the error it signalled.
    uint32_t put(int64_t c, int64_t r, const std::u32string& expr) {
        ProtectedLocal v;
        protpush(&v, si_ref(A(value(expr))));
        uint32_t e = apl_catch([&] { EXPECT_EQ(grid_seteditorvalue(g, c, r, &v.pocket), 1); });
        protdrop(&v);
        return e;
    }
    // Cell (c, r)'s editor's value into got (released by the next call): 0 or the error.
    uint32_t take(int64_t c, int64_t r) {
        drop();
        protpush(&got);
        pushed = true;
        return apl_catch([&] { grid_geteditorvalue(g, c, r, &got.pocket); });
    }
    void drop() {
        if (!pushed) return;
        protdrop(&got);
        pushed = false;
    }
    bool gives(const std::u32string& expr) { return isref(got.pocket) && holds(P(got.pocket), expr); }
    ProtectedLocal got{};
    bool pushed = false;
    ComHostServices savedhost{};
    const NetBridge* savedbridge = nullptr;
    std::vector<std::pair<int32_t, int>> reclassed;
};

// ---- InputProperties -------------------------------------------------------------------------------

struct PropsCase {
    const char* what;
    const char32_t* made;    // the editor's ⎕WC right argument
    const char32_t* props;   // InputProperties
    const char32_t* value;   // the value put in
    const char32_t* after;   // true of the editor afterwards
    const char32_t* read;    // the value read back
    bool simple;             // read back as a simple array
};
const PropsCase propscases[] = {
    {"a spinner's value", U"'Spinner'", U",⊂'Value'", U"42", U"42≡'F.G.E'⎕WG'Value'", U"42", true},
    {"an edit's text", U"'Edit'", U",⊂'Text'", U"'abc'", U"'abc'≡'F.G.E'⎕WG'Text'", U"'abc'", true},
    {"one name takes a nested value whole", U"'Edit'('Style' 'Multi')", U",⊂'Text'", U"'ab' 'cd'",
     U"'ab' 'cd'≡'F.G.E'⎕WG'Text'", U"'ab' 'cd'", false},
    {"a list of names takes the items in order", U"'Edit'", U",⊂'Text' 'Active'", U"'xy' 0",
     U"('xy' 0)≡'F.G.E'⎕WG'Text' 'Active'", U"'xy' 0", false},
    {"a list's simple values come back simple", U"'Spinner'", U",⊂'Value' 'Active'", U"7 0",
     U"7 0≡'F.G.E'⎕WG'Value' 'Active'", U"7 0", true},
    {"names past the value's items are left alone", U"'Edit'", U",⊂'Text' 'Active'", U"⊂'only'",
     U"('only' 1)≡'F.G.E'⎕WG'Text' 'Active'", U"'only' 1", false},
};

class GridEditorProps : public GridEditorValue, public testing::WithParamInterface<PropsCase> {};

TEST_P(GridEditorProps, TheNamedPropertiesCarryTheValue) {
    const PropsCase& c = GetParam();
    editor(c.made, c.props);
    ASSERT_EQ(put(1, 0, c.value), 0u) << c.what;
    EXPECT_TRUE(truth(c.after)) << c.what;
    ASSERT_EQ(take(1, 0), 0u) << c.what;
    EXPECT_TRUE(gives(c.read)) << c.what;
    ASSERT_TRUE(isref(got.pocket)) << c.what;
    EXPECT_EQ(pkind(P(got.pocket)) == PK_SIMPLE, c.simple) << c.what;
    drop();
}

INSTANTIATE_TEST_SUITE_P(All, GridEditorProps, testing::ValuesIn(propscases),
                         [](const testing::TestParamInfo<PropsCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridEditorValue, ANameThatIsNoPropertyIsAValueErrorToReadAndLeftAloneBySetting) {
    editor(U"'Edit'('Text' 'kept')", U",⊂'Nonsense'");
    EXPECT_EQ(put(0, 0, U"'new'"), 0u);
    EXPECT_TRUE(truth(U"'kept'≡'F.G.E'⎕WG'Text'"));
    EXPECT_EQ(take(0, 0), uint32_t(ERR_VALUE));
    run(U"'F.G'⎕WS'InputProperties'(,⊂'Text' 'Nonsense')");
    EXPECT_EQ(take(0, 0), uint32_t(ERR_VALUE)) << "one name of a list";
    drop();
}

TEST_F(GridEditorValue, ThePropertyIsSetInTheEditorsNamespace) {
    // a name the value gives is found from the editor, not from where the grid's code runs
    editor(U"'Edit'", U",⊂'FontObj'");
    run(U"'F.G.E.FN'⎕WC'Font'");
    ASSERT_EQ(put(0, 0, U"'FN'"), 0u);
    EXPECT_TRUE(truth(U"'F.G.E.FN'≡'F.G.E'⎕WG'FontObj'"));
}

TEST_F(GridEditorValue, EachCellTypeHasItsEditorsItem) {
    run(U"'F.G.S'⎕WC'Spinner' ⋄ 'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS('Input' ('F.G.S' 'F.G.E'))('CellTypes'(2 3⍴1 2 2))('InputProperties'('Value' 'Text'))");
    ASSERT_EQ(put(0, 0, U"5"), 0u);
    ASSERT_EQ(put(1, 0, U"'five'"), 0u);
    EXPECT_TRUE(truth(U"(5 'five')≡('F.G.S'⎕WG'Value')('F.G.E'⎕WG'Text')"));
    run(U"'F.G'⎕WS'InputProperties'('' 'Text')");
    ASSERT_EQ(take(0, 0), 0u);
    EXPECT_FALSE(isref(got.pocket)) << "an empty item names nothing: a Spinner gives nothing";
    drop();
}

// ---- the .NET bridge and the ActiveX host ------------------------------------------------------

TEST_F(GridEditorValue, ANetEditorWithoutAnItemUsesTheBridge) {
    for (int cls : {GC_NETCLIENT, GC_NETCONTROL}) {
        calls.clear();
        int32_t n = standin(cls == GC_NETCLIENT ? "F.G.N" : "F.G.M", cls);
        run(U"'F.G'⎕WS'Input' " + std::u32string(cls == GC_NETCLIENT ? U"'F.G.N'" : U"'F.G.M'"));
        EXPECT_EQ(put(0, 0, U"4"), 0u) << "no bridge: nothing";
        EXPECT_EQ(take(0, 0), 0u);
        EXPECT_FALSE(isref(got.pocket));
        netbridge = &bridge;
        EXPECT_EQ(put(2, 1, U"6"), 0u);
        EXPECT_EQ(take(2, 1), 0u);
        EXPECT_TRUE(gives(U"6"));
        EXPECT_EQ(put(0, 0, U"13"), uint32_t(ERR_DOMAIN)) << "the bridge's refusal";
        EXPECT_EQ(calls, (std::vector<std::string>{"set " + num(n) + " 6", "get " + num(n), "set " + num(n) + " 13"}));
        drop();
        netbridge = nullptr;
    }
}

TEST_F(GridEditorValue, AnItemGoesBeforeTheBridge) {
    int32_t n = standin("F.G.N", GC_NETCLIENT);
    run(U"'F.G'⎕WS('Input' 'F.G.N')('InputProperties'(,⊂'Nonsense'))");
    netbridge = &bridge;
    EXPECT_EQ(put(0, 0, U"4"), 0u);
    EXPECT_EQ(take(0, 0), uint32_t(ERR_VALUE));
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls for " << n;
    drop();
}

TEST_F(GridEditorValue, ReadingANetOrActiveXEditorGivesItsValueForTheCommit) {
    int32_t x = standin("F.G.X", GC_OCXCONTROL);
    run(U"'F.G'⎕WS'Input' 'F.G.X'");
    comhostsvc = host();
    held = 8;
    EXPECT_EQ(grid_editorvalue(g, x), GVC_VALID);
    EXPECT_TRUE(holds(P(grid_pending()), U"8"));
    heldtext = "12";
    EXPECT_EQ(grid_editorvalue(g, x), GVC_VALID);
    EXPECT_TRUE(holds(P(grid_pending()), U"12")) << "a text of one number is the number";
    heldtext = "12 b";
    EXPECT_EQ(grid_editorvalue(g, x), GVC_VALID);
    EXPECT_TRUE(holds(P(grid_pending()), U"'12 b'"));
    comhostsvc = ComHostServices{};
    uint8_t* r = guirec(x);
    recsetflags(r, recflags(r) & ~GF_VALIDIFEMPTY);
    EXPECT_EQ(grid_editorvalue(g, x), GVC_EMPTYREFUSED) << "no value at all";
    EXPECT_TRUE(holds(P(grid_pending()), U"''"));
    r = guirec(x);
    recsetflags(r, recflags(r) | GF_VALIDIFEMPTY);
    EXPECT_EQ(grid_editorvalue(g, x), GVC_EMPTY) << "no value, and allowed";
}

TEST_F(GridEditorValue, WithoutAHostTheControlsAnswerNothing) {
    int32_t x = standin("F.G.X", GC_OCXCONTROL);
    EXPECT_EQ(guicomiface(x), nullptr);
    EXPECT_EQ(ocx_getvalue(x), W(0));
    EXPECT_EQ(ocx_drawimage(x, nullptr, nullptr), 0);
    EXPECT_EQ(ocxambientchange(x, DISPID_USERMODE), 1);
    comhostsvc = host();
    EXPECT_NE(guicomiface(x), nullptr);
    EXPECT_EQ(guicomiface(g), nullptr) << "a grid is no hosted control";
    EXPECT_EQ(ocxambientchange(g, DISPID_USERMODE), 1);
    EXPECT_TRUE(calls.empty()) << "only hosted controls are told";
}

TEST_F(GridEditorValue, AHostedControlIsPlacedWithUserModeOffAroundTheMove) {
    int32_t x = standin("F.G.X", GC_OCXCONTROL);
    int32_t y = standin("F.Y", GC_NETCONTROL);
    run(U"'F.G'⎕WS'Input' 'F.G.X'");
    comhostsvc = host();
    const PixRect at{10, 20, 70, 40};
    const std::string ux = "ambient " + num(x) + " -709 tracking ", uy = "ambient " + num(y) + " -709 tracking ";
    EXPECT_TRUE(grid_placehosted(g, x, 1, 1, &at, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"set " + num(x) + " 5", ux + "1", uy + "1",
                                               "rect " + num(x) + " 10 20 70 40 extent tracking 1", ux + "0",
                                               uy + "0"}));
    EXPECT_EQ(mousetrack_count, 0);
    calls.clear();
    EXPECT_FALSE(grid_placehosted(g, x, 2, 0, &at, false)) << "not the grid's child: its window is moved";
    EXPECT_EQ(calls, (std::vector<std::string>{"set " + num(x) + " 3"}));
}

TEST_F(GridEditorValue, AHostThatFailsThePlacingLeavesTrackingOffAndTheErrorGoesOn) {
    int32_t x = standin("F.G.X", GC_OCXCONTROL);
    run(U"'F.G'⎕WS'Input' 'F.G.X'");
    comhostsvc = host();
    comhostsvc.setrect = [](int32_t n, const PixRect*, bool) {
        log("rect " + num(n) + " tracking " + num(mousetrack_count));
        APLERR(ERR_LIMIT);
    };
    const PixRect at{10, 20, 70, 40};
    uint32_t e = caughtrun([&] { grid_placehosted(g, x, 1, 1, &at, true); });
    EXPECT_EQ(e, uint32_t(ERR_LIMIT)) << "the host's error reaches the caller";
    EXPECT_EQ(mousetrack_count, 0) << "the counter raised around the call came down";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ambient " + num(x) + " -709 tracking 0") << "UserMode told after the fall";
    calls.clear();
    comhostsvc = host();
    EXPECT_TRUE(grid_placehosted(g, x, 1, 1, &at, true));
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[2], "rect " + num(x) + " 10 20 70 40 extent tracking 1") << "the next placing tracks from 0";
}

TEST_F(GridEditorValue, OnlyHostedControlsArePlacedByTheHost) {
    comhostsvc = host();
    netbridge = &bridge;
    int32_t n = standin("F.G.N", GC_NETCLIENT);
    run(U"'F.G'⎕WS'Input' 'F.G.N'");
    const PixRect at{0, 0, 5, 5};
    EXPECT_FALSE(grid_placehosted(g, n, 0, 1, &at, true)) << "a NetClient is moved as a window";
    EXPECT_EQ(calls, (std::vector<std::string>{"set " + num(n) + " 4"}));
    calls.clear();
    int32_t e = editor(U"'Edit'", U"");
    EXPECT_FALSE(grid_placehosted(g, e, 0, 1, &at, true));
    EXPECT_TRUE(calls.empty());
}

TEST_F(GridEditorValue, AnImageIsDrawnWithTheCellsValueAndTheControlGetsItsOwnBack) {
    int32_t x = standin("F.G.X", GC_OCXCONTROL);
    run(U"'F.G'⎕WS'Input' 'F.G.X'");
    comhostsvc = host();
    held = 9;
    const PixRect at{1, 2, 3, 4};
    EXPECT_EQ(grid_painteditorimage(g, x, 2, 0, nullptr, &at), 1);
    const std::string sx = num(x);
    EXPECT_EQ(calls, (std::vector<std::string>{"get " + sx, "set " + sx + " 3", "draw " + sx + " 3 at 1 2 3 4",
                                               "set " + sx + " 9"}));
    EXPECT_EQ(held, 9);
    // a value the control refuses leaves the image undrawn and signals nothing
    calls.clear();
    setslot(GSL_VALUES, U"2 3⍴13");
    // as while the session runs, where an error that got out would leave for the top level
    volatile bool escaped = true;
    aplstarted = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        grid_painteditorimage(g, x, 0, 0, nullptr, &at);
        escaped = false;
    }
    aplstarted = false;
    EXPECT_FALSE(escaped);
    EXPECT_EQ(calls, (std::vector<std::string>{"get " + sx, "set " + sx + " 13", "set " + sx + " 9"}));
    EXPECT_EQ(held, 9);
}

}  // namespace
