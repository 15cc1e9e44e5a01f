// Which windows may take the focus: a minimised or disabled window, one
// without a handle, and, while a ⎕ED waits, every window but the editors it
// opened are refused; Tab passes the refused windows by.
#include <map>
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editactivate.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "editor/tracer.h"

namespace {

struct WindowState {
    bool iconic = false, disabled = false;
};
std::map<W, WindowState> windowstates;

class EditorActivate : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        tracer_init();
        windowstates.clear();
        savedsvc = jwmsvc;
        savedquaded = quadedstate;
        jwmsvc = JwmWindowService{};
        jwmsvc.query = [](W h, int32_t what) -> int32_t {
            const WindowState& s = windowstates[h];
            return what == JQ_ICONIC ? s.iconic : what == JQ_DISABLED ? s.disabled : 0;
        };
        jwmsvc.show = [](W h, int32_t) { shown.push_back(h); };
        shown.clear();
        savedjwm = jwm;
        windowed = true;
        jwm_newtable();
        jwm.active = 1;
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, SESSION, ed.pocket);
    }
    void TearDown() override {
        jwmsvc = savedsvc;
        quadedstate = savedquaded;
        EditFixture::TearDown();
    }
    static constexpr W SESSION = 500;
    static inline std::vector<W> shown;
    JwmWindowService savedsvc{};
    QuadEdState savedquaded{};

    // A new window of kind with an edit object of its own whose wait level
    // is edwait: its id (a new window moves the others' indexes).
    int32_t window(int32_t kind, W hwnd, W edwait = 0) {
        ProtectedLocal e;
        protpush(&e, A(editobj_new(EDT_FUNCTION)));
        eo(&e.pocket)->edwait = edwait;
        int32_t id = jwm_newwindow(kind, 0, 0, 0, 0, 0, hwnd, e.pocket);
        protdrop(&e);
        return id;
    }
    // Tab or Back-Tab from the current window: the id of the window current then.
    static int32_t tab(int32_t code) { return jwm_record(jwm_tab(code))[JR_ID]; }
};

struct ActivateCase {
    const char* label;
    int32_t kind;
    W hwnd;             // 0: the window has no handle yet
    WindowState state;
    W edwait;           // the wait level the editor was opened at
    int32_t floor;      // the waiting ⎕ED's level, 0 none
    int32_t expected;
};

class EditorActivateCases : public EditorActivate, public ::testing::WithParamInterface<ActivateCase> {};

TEST_P(EditorActivateCases, RefusesTheWindowsThatMayNotTakeTheFocus) {
    const ActivateCase& c = GetParam();
    quadedstate = QuadEdState{c.floor, 0, c.floor};
    int32_t i = c.kind == JK_SESSION ? 0 : jwm_indexbyid(window(c.kind, c.hwnd, c.edwait));
    windowstates[c.hwnd] = c.state;
    EXPECT_EQ(jwm_canactivate(i), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditorActivateCases,
    ::testing::Values(
        ActivateCase{"SessionPlain", JK_SESSION, 500, {}, 0, 0, 0},
        ActivateCase{"SessionWhileEdWaits", JK_SESSION, 500, {}, 0, 2, -1},
        ActivateCase{"EditorPlain", JK_EDITOR, 601, {}, 0, 0, 0},
        ActivateCase{"EditorMinimised", JK_EDITOR, 602, {true, false}, 0, 0, -1},
        ActivateCase{"EditorDisabled", JK_EDITOR, 603, {false, true}, 0, 0, -1},
        ActivateCase{"EditorWithoutHandle", JK_EDITOR, 0, {}, 0, 0, -1},
        ActivateCase{"EditorOfTheWaitingEd", JK_EDITOR, 604, {}, 3, 2, 0},
        ActivateCase{"EditorOfAnOuterEd", JK_EDITOR, 605, {}, 1, 2, -1},
        ActivateCase{"EditorOpenedOutsideTheWait", JK_EDITOR, 606, {}, 0, 2, -1},
        ActivateCase{"EditorOfTheWaitButMinimised", JK_EDITOR, 607, {true, false}, 2, 2, -1},
        ActivateCase{"TracerPlain", JK_TRACER, 701, {}, 0, 0, 0},
        ActivateCase{"TracerDisabled", JK_TRACER, 702, {false, true}, 0, 0, -1},
        ActivateCase{"TracerMinimised", JK_TRACER, 703, {true, false}, 0, 0, -1},
        ActivateCase{"TracerWhileEdWaits", JK_TRACER, 704, {}, 2, 2, -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditorActivate, ATracerThatMayTakeTheFocusIsRepaintedAsItDoes) {
    int32_t i = jwm_indexbyid(window(JK_TRACER, 701));
    ProtectedLocal r;
    protpush(&r);
    editref_set(&r.pocket, i);
    eo(&r.pocket)->repaint = 0;
    windowstates[701].disabled = true;
    EXPECT_EQ(jwm_canactivate(i), -1);
    EXPECT_EQ(eo(&r.pocket)->repaint, 0) << "a refused window is left alone";
    windowstates[701].disabled = false;
    EXPECT_EQ(jwm_canactivate(i), 0);
    EXPECT_EQ(eo(&r.pocket)->repaint, 1);
    protdrop(&r);
}

TEST_F(EditorActivate, TabPassesADisabledEditorBy) {
    int32_t a = window(JK_EDITOR, 801);
    window(JK_EDITOR, 802);
    int32_t c = window(JK_EDITOR, 803);
    jwm.current = jwm_indexbyid(a);
    windowstates[802].disabled = true;
    EXPECT_EQ(tab(CMD_BT), c) << "from A past the disabled B to C";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 803);
    windowstates[803].iconic = true;
    jwm.current = jwm_indexbyid(a);
    shown.clear();
    EXPECT_EQ(tab(CMD_BT), a) << "B and the minimised C refused: A stays current";
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorActivate, WhileEdWaitsTabStaysAmongItsEditors) {
    int32_t a = window(JK_EDITOR, 801, 2);
    window(JK_EDITOR, 802, 0);
    int32_t c = window(JK_EDITOR, 803, 3);
    quadedstate = QuadEdState{3, 0, 2};
    jwm.current = jwm_indexbyid(a);
    EXPECT_EQ(tab(CMD_BT), c) << "the editor opened before the wait is passed by";
    EXPECT_EQ(tab(CMD_BT), a) << "and so is the session";
}

}  // namespace
