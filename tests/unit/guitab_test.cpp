// The tab order and the arrow order of GUI objects, walked on records made
// here (no windows): containers stepped over, radio groups entered at their
// checked button, disabled containers and hidden tab pages skipped, and the
// walk's ends.
#include <string>
#include <vector>

#include "guiobj/guiclass.h"
#include "guiobj/guitab.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/stack.h"
#include "guitablefixture.h"

namespace {

class GuiTab : public GuiTableWs {
protected:
    void SetUp() override {
        GuiTableWs::SetUp();
        guitabhooks = {};
    }
    void TearDown() override {
        guitabhooks = {};
        GuiTableWs::TearDown();
    }
    ProtectedLocal keep[40];
    int made = 0;
    std::vector<std::string> names{"", "#"};
    // A new active, visible object of a class under parent (appended),
    // named for the messages; its number.
    int32_t make(const char* name, int cls, int32_t parent, int style = 0, int kind = SK_WINDOW) {
        ProtectedLocal* k = &keep[made++];
        protpush(k);
        guiobj_new(&k->pocket, kind, cls);
        int32_t n = guislot_alloc(&k->pocket);
        uint8_t* r = guirec(n);
        recsetflags(r, recflags(r) | GF_ACTIVE | GF_VISIBLE);
        r[RB_STYLE] = uint8_t(style);
        W* o = guiobj_at(n);
        o[GO_PARENT] = si_ref(A(guiobj_at(parent)));
        guichild_insert(o, INT32_MAX);
        if (names.size() <= size_t(n)) names.resize(n + 1);
        names[n] = name;
        return n;
    }
    void setflag(int32_t n, uint32_t bit, bool on) {
        uint8_t* r = guirec(n);
        recsetflags(r, on ? recflags(r) | bit : recflags(r) & ~bit);
    }
    void check(int32_t n) { setflag(n, 1u << 16, true); }
    // The stops from a, one step after another, named (as many as expected has).
    std::string walk(int32_t a, bool backward, int mode, const std::string& expected) {
        int steps = 1;
        for (char c : expected) steps += c == ' ';
        std::string s;
        for (int i = 0; i < steps; i++) {
            a = gui_tabnext(a, backward, mode);
            s += (i ? " " : "") + (a ? names[a] : std::string("0"));
            if (!a) break;
        }
        return s;
    }
    void TearDownObjects() {
        for (int i = made - 1; i >= 0; i--) protdrop(&keep[i]);
    }
};

enum : int { RADIO = 3 };

struct WalkCase {
    const char* what;
    const char* from;
    bool backward;
    int mode;
    const char* stops;
};

TEST_F(GuiTab, TabAndArrowsFollowTheChildListsThroughTheirContainers) {
    // F: B1, G(R1 R2 R3 checked, B2), E, DG (disabled: E2), L (a label), B3
    int32_t f = make("F", GC_FORM, 1);
    int32_t b1 = make("B1", GC_BUTTON, f);
    int32_t g = make("G", GC_GROUP, f);
    make("R1", GC_BUTTON, g, RADIO);
    make("R2", GC_BUTTON, g, RADIO);
    int32_t r3 = make("R3", GC_BUTTON, g, RADIO);
    make("B2", GC_BUTTON, g);
    make("E", GC_EDIT, f);
    int32_t dg = make("DG", GC_GROUP, f);
    int32_t e2 = make("E2", GC_EDIT, dg);
    make("L", GC_LABEL, f);
    int32_t b3 = make("B3", GC_BUTTON, f);
    check(r3);
    setflag(dg, GF_ACTIVE, false);
    auto at = [&](const char* name) {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == name) return int32_t(i);
        return int32_t(0);
    };
    const WalkCase cases[] = {
        {"Tab enters a radio group at its checked button and leaves it as a whole", "B1", false, 1, "R3 B2 E B3 B1"},
        {"Shift+Tab goes the other way and wraps at the start", "B1", true, 1, "B3 E B2 R3 B1"},
        {"Tab from inside a disabled group goes on after it", "E2", false, 1, "B3 B1"},
        {"the form itself starts at its first stop", "F", false, 1, "B1 R3"},
        {"arrows move among siblings and wrap within the parent", "R1", false, 0, "R2 R3 B2 R1"},
        {"arrows backwards", "R1", true, 0, "B2 R3 R2 R1"},
        {"arrows at the form's level step over groups and labels", "B1", false, 0, "E B3 B1"},
    };
    for (const WalkCase& c : cases) EXPECT_EQ(walk(at(c.from), c.backward, c.mode, c.stops), c.stops) << c.what;
    EXPECT_EQ(gui_blockedby(e2, 1), dg);
    EXPECT_EQ(gui_blockedby(b1, 1), 0);
    (void)b3;
    TearDownObjects();
}

TEST_F(GuiTab, AWalkEndsWithNothingWhenItComesBackOrFindsNoStop) {
    // a form with one stop: Tab comes back to it
    int32_t f = make("F", GC_FORM, 1);
    int32_t e = make("E", GC_EDIT, f);
    EXPECT_EQ(gui_tabnext(e, false, 1), 0);
    // a form whose only child is a label: its walk finds no stop at all
    int32_t f2 = make("F2", GC_FORM, 1);
    make("L", GC_LABEL, f2);
    EXPECT_EQ(gui_tabnext(f2, false, 1), 0);
    // an object outside every form: the ascent reaches the Root
    int32_t t = make("T", GC_TIMER, 1, 0, GC_TIMER);
    EXPECT_EQ(gui_tabnext(t, false, 1), 0);
    EXPECT_EQ(gui_tabnext(t, true, 0), 0);
    TearDownObjects();
}

// Objects on the page of an unselected tab are skipped: here the page that
// the window side would call hidden is the SubForm named P2.
int32_t hiddenp2;
int32_t hiddenpage(int32_t n) {
    for (int32_t x = n; x && x != 1; x = guiparent(x))
        if (x == hiddenp2) return x;
    return 0;
}

TEST_F(GuiTab, TabSkipsTheObjectsOfAnUnselectedTabPage) {
    int32_t f = make("F", GC_FORM, 1);
    int32_t b = make("B", GC_BUTTON, f);
    int32_t p1 = make("P1", GC_SUBFORM, f);
    make("E1", GC_EDIT, p1);
    hiddenp2 = make("P2", GC_SUBFORM, f);
    make("E2", GC_EDIT, hiddenp2);
    make("B4", GC_BUTTON, f);
    guitabhooks.hiddenpage = hiddenpage;
    EXPECT_EQ(walk(b, false, 1, "E1 B4 B E1"), "E1 B4 B E1");
    TearDownObjects();
}

TEST_F(GuiTab, TheDefaultAndCancelButtonsAreFoundInsideTheForm) {
    int32_t f = make("F", GC_FORM, 1);
    int32_t g = make("G", GC_GROUP, f);
    int32_t ok = make("OK", GC_BUTTON, g);
    int32_t cancel = make("C", GC_BUTTON, f);
    int32_t mdi = make("M", GC_MDICLIENT, f);
    int32_t child = make("S", GC_SUBFORM, mdi);
    int32_t inner = make("D", GC_BUTTON, child);
    setflag(ok, 0x100, true);
    setflag(cancel, 0x200, true);
    setflag(inner, 0x300, true);
    EXPECT_EQ(gui_findbutton(f, 2), ok);
    EXPECT_EQ(gui_findbutton(f, 4), cancel);
    EXPECT_EQ(gui_findbutton(f, 1), 0);
    EXPECT_EQ(gui_findbutton(child, 2), inner);
    TearDownObjects();
}

}  // namespace
