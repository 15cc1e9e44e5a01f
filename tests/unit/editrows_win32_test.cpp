// The dispatcher's Go to Line and tree view rows on a real edit form: the
// dialog's prompt and the number it gives, the tree pane hidden and shown
// again with the state the row stores, and the focus put on the pane.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "appshell/devforms.h"
#include "appshell/devwin.h"
#include "dialogcloser_win32.h"
#include "editor/editcmd.h"
#include "editor/editobj.h"
#include "editor/editrows_win32.h"
#include "guiwinfixture.h"
#include "guiwinsetup.h"
#include "memory/memory.h"
#include "winshell/windevform.h"
#include "winshell/winclass.h"

namespace {

class EditorRowWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        keptwin = devwinsvc;
        kepthooks = editcmdhooks;
        devwinsvc.hastree = [](void*) { return true; };
        editrows_install();
        form = traceopen(DW_EDITOR, 4, 40, 10, L"f", nullptr, nullptr, DF_TREE, nullptr);
        ASSERT_NE(form, nullptr);
        text = textofform(form);
        protpush(&ed, A(editobj_new(EDT_FUNCTION)));
        eo(&ed.pocket)->window = W(reinterpret_cast<intptr_t>(text));
    }
    void windowsgone() override {
        if (HasFailure() && form) win_saveimage(form, "EditorRowWindows-failed.bmp", true);
        protdrop(&ed);
        if (IsWindow(form)) DestroyWindow(form);
        editcmdhooks = kepthooks;
        devwinsvc = keptwin;
        GuiWindowFixture::windowsgone();
    }
    HWND tree() const { return GetDlgItem(form, DFC_TREE); }
    HWND form = nullptr, text = nullptr;
    ProtectedLocal ed;
    DevWindowService keptwin;
    EditCmdHooks kepthooks;
};

TEST_F(EditorRowWindows, TheTreePaneIsHiddenShownAndFocused) {
    ASSERT_NE(tree(), nullptr) << "the form opened with its pane";
    struct Step {
        int32_t answer;
        bool pane;
    };
    for (Step s : {Step{0, false}, Step{1, true}, Step{0, false}}) {
        EXPECT_EQ(editcmdhooks.treetoggle(&ed.pocket), s.answer);
        EXPECT_EQ(tree() != nullptr, s.pane);
    }
    editcmdhooks.treefocus(&ed.pocket);
    EXPECT_NE(GetFocus(), tree()) << "no pane, no focus to it";
    EXPECT_EQ(editcmdhooks.treetoggle(&ed.pocket), 1);
    editcmdhooks.treefocus(&ed.pocket);
    EXPECT_EQ(GetFocus(), tree());
    // an edit object with no form of its own toggles nothing
    eo(&ed.pocket)->window = 0;
    EXPECT_EQ(editcmdhooks.treetoggle(&ed.pocket), -1);
    EXPECT_NE(tree(), nullptr);
}

std::wstring caption, label;
HWND owner;

TEST_F(EditorRowWindows, GoToLineOffersTheLastLineAndGivesTheNumberEntered) {
    struct Case {
        WPARAM button;
        const wchar_t* typed;
        W line;
    };
    for (Case c : {Case{IDOK, L"7", 7}, Case{IDOK, L"2", 2}, Case{IDCANCEL, L"3", -1}}) {
        static const wchar_t* typed;
        typed = c.typed;
        DialogCloser closer(c.button, [](HWND d) {
            wchar_t t[128] = {};
            GetWindowTextW(d, t, 128);
            caption = t;
            GetDlgItemTextW(d, 98, t, 128);
            label = t;
            owner = GetWindow(d, GW_OWNER);
            SetDlgItemTextW(d, 99, typed);
        });
        ASSERT_TRUE(closer.started());
        EXPECT_EQ(editcmdhooks.gotoline(&ed.pocket, 4), c.line) << c.typed;
        EXPECT_EQ(closer.answered(), 1);
        EXPECT_EQ(caption, L"Go to Line");
        EXPECT_EQ(label, L"&Line Number (0 - 4):");
        EXPECT_EQ(owner, form) << "owned by the editor's form";
    }
}

}  // namespace
