// The development forms' records answered from the window table: a form
// bound to an editor or tracer of the table names its record, goes with
// it, and runs its codes there; forms the table never opened keep the
// stand-in's records.
#include <algorithm>
#include <string>

#include "appshell/devwin.h"
#include "editfixture.h"
#include "editor/devwinrec.h"
#include "editor/editcursor.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "exec/startup.h"

namespace {

void* windowat(intptr_t h) { return reinterpret_cast<void*>(h); }

class DevWindowRecords : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        quaded_init();
        editopen_init();
        quadedstate = QuadEdState{};
        keptstate = jwm;
        jwm = jwm_startstate(true);
        keptjwm = jwmsvc;
        jwmsvc = JwmWindowService{};
        keptview = editviewsvc;
        editviewsvc = EditViewService{};
        keptopen = editopenhooks;
        editopenhooks = EditOpenHooks{};
        keptrec = devwinsvc;
        devwinsvc = devwinsvc_standin;
        devwinrec_install();
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        wasinexec = inexec;
        inexec = 0;
    }
    void TearDown() override {
        devwinsvc = keptrec;
        jwmsvc = keptjwm;
        editviewsvc = keptview;
        inexec = wasinexec;
        jwm_release();
        jwm = keptstate;
        editopenhooks = keptopen;
        quadedstate = QuadEdState{};
        editopen_leave();
        EditFixture::TearDown();
    }
    // An editor opened on name, bound to the form of handle h: its id.
    int32_t editor(const std::u32string& name, intptr_t h) {
        run(U"⎕ED'" + name + U"'");
        int32_t id = jwm_record(jwm.count - 1)[JR_ID];
        devwinsvc.bind(windowat(h), id, DW_EDITOR);
        return id;
    }
    // The edit object of window id in the fixture's reference.
    EditObject* window(int32_t id) {
        editref_set(ref(), jwm_indexbyid(id));
        return isref(*ref()) ? E() : nullptr;
    }
    DevWindowService keptrec{};
    JwmWindowService keptjwm{};
    EditViewService keptview{};
    EditOpenHooks keptopen{};
    JwmState keptstate{};
    int32_t wasinexec = 0;
};

TEST_F(DevWindowRecords, AFormBoundToAnEditorNamesItsRecord) {
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    EXPECT_EQ(devwinsvc.windowbyid(id), windowat(0x4321));
    EXPECT_EQ(devwinsvc.idof(windowat(0x4321)), id);
    EXPECT_EQ(devwinsvc.kindof(windowat(0x4321)), DW_EDITOR);
    EXPECT_TRUE(devwinsvc.intable(windowat(0x4321)));
    EXPECT_EQ(jwm_handlebyid(id), 0x4321);
    EXPECT_EQ(window(id)->window, 0x4321) << "the edit object knows its window";
    EXPECT_EQ(devwinsvc.editkind(windowat(0x4321)), uint32_t(EDT_FUNCTION));
    // the session is the window of id 0
    EXPECT_EQ(devwinsvc.windowbyid(0), windowat(100));
    EXPECT_EQ(devwinsvc.kindof(windowat(100)), DW_SESSION);
}

TEST_F(DevWindowRecords, AReleasedFormIsNoLongerNamed) {
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    devwinsvc.release(windowat(0x4321));
    EXPECT_EQ(devwinsvc.windowbyid(id), nullptr);
    EXPECT_FALSE(devwinsvc.intable(windowat(0x4321)));
    EXPECT_EQ(devwinsvc.idof(windowat(0x4321)), -1);
    EXPECT_EQ(devwinsvc.kindof(windowat(0x4321)), -1);
    ASSERT_NE(window(id), nullptr) << "the window stays in the table";
    EXPECT_EQ(window(id)->window, 0);
    // a window without a native one is no answer for the null window
    EXPECT_EQ(devwinsvc.idof(nullptr), -1);
    EXPECT_FALSE(devwinsvc.intable(nullptr));
}

TEST_F(DevWindowRecords, FormsTheTableNeverOpenedKeepTheStandInsRecords) {
    // no window of that id, and an id whose window is of the other kind
    devwinsvc.bind(windowat(0x700), 77, DW_EDITOR);
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    devwinsvc.bind(windowat(0x800), id, DW_TRACER);
    EXPECT_EQ(devwinsvc.windowbyid(77), windowat(0x700));
    EXPECT_EQ(devwinsvc.kindof(windowat(0x700)), DW_EDITOR);
    EXPECT_EQ(devwinsvc.kindof(windowat(0x800)), DW_TRACER);
    EXPECT_EQ(devwinsvc.windowbyid(id), windowat(0x4321)) << "the table's window comes first";
    EXPECT_EQ(jwm_handlebyid(id), 0x4321);
    devwinsvc.release(windowat(0x700));
    devwinsvc.release(windowat(0x800));
    EXPECT_EQ(devwinsvc.windowbyid(77), nullptr);
    EXPECT_FALSE(devwinsvc.intable(windowat(0x800)));
}

TEST_F(DevWindowRecords, ChangedFollowsTheEditAndAKeyRunsInItsWindow) {
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    EXPECT_FALSE(devwinsvc.changed(id));
    window(id)->curline = 1;
    window(id)->curcol = 0;
    jwm.current = 0;
    devwinsvc.docommand(windowat(0x4321), 'x');
    EXPECT_EQ(jwm_record(jwm.current)[JR_ID], 0) << "the session is current again";
    window(id);
    EXPECT_EQ(u8(textof(jedit_linetext(ref(), 1))), "xr←1");
    EXPECT_TRUE(devwinsvc.changed(id));
    EXPECT_FALSE(devwinsvc.changed(99)) << "no such window";
    // the same through the tool bar's entry
    devwinsvc.runcode(windowat(0x4321), 'y');
    window(id);
    EXPECT_EQ(u8(textof(jedit_linetext(ref(), 1))), "xyr←1");
}

TEST_F(DevWindowRecords, TheFormsSizeIsTheEditorsAndActivatingMakesItCurrent) {
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    devwinsvc.sized(windowat(0x4321), 57, 13);
    EXPECT_EQ(window(id)->rows, 13);
    EXPECT_EQ(window(id)->cols, 57);
    EXPECT_EQ(window(id)->reqrows, 13);
    devwinsvc.sized(windowat(0x9999), 5, 5);   // no window: nothing
    EXPECT_EQ(window(id)->cols, 57);
    jwm.current = 0;
    devwinsvc.activate(id);
    EXPECT_EQ(jwm_record(jwm.current)[JR_ID], id);
}

TEST_F(DevWindowRecords, AMinimisedFormKeepsTheEditorsSize) {
    run(U"⎕FX 'r←f' 'r←1'");
    int32_t id = editor(U"f", 0x4321);
    devwinsvc.sized(windowat(0x4321), 57, 13);
    struct Case {
        int32_t columns, rows;
    };
    for (Case c : {Case{0, 0}, Case{57, 0}, Case{0, 13}, Case{-4, 20}}) {
        devwinsvc.sized(windowat(0x4321), c.columns, c.rows);
        EXPECT_EQ(window(id)->rows, 13) << c.columns << "x" << c.rows;
        EXPECT_EQ(window(id)->cols, 57) << c.columns << "x" << c.rows;
        EXPECT_EQ(window(id)->reqrows, 13) << c.columns << "x" << c.rows;
        EXPECT_EQ(window(id)->reqcols, 57) << c.columns << "x" << c.rows;
    }
    // restored, it takes the size it is given again
    devwinsvc.sized(windowat(0x4321), 40, 9);
    EXPECT_EQ(window(id)->rows, 9);
    EXPECT_EQ(window(id)->cols, 40);
}

TEST_F(DevWindowRecords, ATracersFormHasNoEditedKind) {
    run(U"⎕FX 'r←f' 'r←1'");
    reg(REG_RIGHT) = RegisterSlot{si_ref(A(look(u"f"))), 0, 0};
    int32_t id = jedit_open(JK_TRACER, 0, 0, 0, nullptr, 0, 0, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    ASSERT_GT(id, 0);
    devwinsvc.bind(windowat(0x5555), id, DW_TRACER);
    EXPECT_EQ(devwinsvc.kindof(windowat(0x5555)), DW_TRACER);
    EXPECT_EQ(devwinsvc.editkind(windowat(0x5555)), 0u);
    EXPECT_EQ(devwinsvc.windowbyid(id), windowat(0x5555));
}

}  // namespace
