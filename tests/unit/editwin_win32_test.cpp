// The manager's and the editors' window calls on a real edit form: rows
// invalidated, windows queried, hidden and restored, a maximised form's
// fixed size and the caret moved in character cells.
#include <windows.h>

#include <gtest/gtest.h>

#include "appshell/devwin.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editopen.h"
#include "editor/editsearch.h"
#include "editor/editstatus.h"
#include "editor/editwin_win32.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "guiwinfixture.h"
#include "editwintables_win32.h"
#include "guiwinsetup.h"
#include "memory/memory.h"
#include "winshell/windevform.h"
#include "winshell/winclass.h"

namespace {

class EditorWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        kept.keep();
        editorwin_install();
        form = traceopen(DW_EDITOR, 3, 30, 10, L"f", nullptr, nullptr, 0, nullptr);
        ASSERT_NE(form, nullptr);
        text = textofform(form);
        protpush(&ed, A(editobj_new(EDT_FUNCTION)));
        eo(&ed.pocket)->window = W(reinterpret_cast<intptr_t>(text));
        cell = devcell();
    }
    void windowsgone() override {
        if (HasFailure() && form) win_saveimage(form, "EditorWindows-failed.bmp", true);
        protdrop(&ed);
        if (IsWindow(form)) DestroyWindow(form);
        kept.restore();
        GuiWindowFixture::windowsgone();
    }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    W hwnd() const { return W(reinterpret_cast<intptr_t>(text)); }
    RECT invalid() const {
        RECT r{};
        GetUpdateRect(text, &r, FALSE);
        return r;
    }
    HWND form = nullptr, text = nullptr;
    ProtectedLocal ed;
    SIZE cell{};
    EditorWindowTables kept;
};

TEST_F(EditorWindows, RowsInvalidatedAreTheirCellRows) {
    pump();
    ValidateRect(text, nullptr);
    editviewsvc.invalidaterows(&ed.pocket, 2, 4);
    RECT r = invalid();
    EXPECT_EQ(r.top, 2 * cell.cy);
    EXPECT_EQ(r.bottom, 5 * cell.cy);
    ValidateRect(text, nullptr);
    editviewsvc.invalidaterows(&ed.pocket, 3, -1);
    RECT c;
    GetClientRect(text, &c);
    EXPECT_EQ(invalid().top, 3 * cell.cy);
    EXPECT_EQ(invalid().bottom, c.bottom) << "-1: to the bottom";
}

TEST_F(EditorWindows, WindowsAreQueriedHiddenShownAndRestored) {
    EXPECT_EQ(jwmsvc.query(hwnd(), JQ_EXISTS), 1);
    EXPECT_EQ(jwmsvc.query(hwnd(), JQ_VISIBLE), 1);
    jwmsvc.show(hwnd(), 0);
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_EQ(jwmsvc.query(hwnd(), JQ_VISIBLE), 0);
    jwmsvc.show(hwnd(), 1);
    EXPECT_TRUE(IsWindowVisible(form));
    ShowWindow(form, SW_MINIMIZE);
    EXPECT_EQ(jwmsvc.query(hwnd(), JQ_ICONIC), 1);
    jwmsvc.restore(hwnd());
    EXPECT_EQ(jwmsvc.query(hwnd(), JQ_ICONIC), 0);
    jwmsvc.enable(hwnd(), 0);
    EXPECT_FALSE(IsWindowEnabled(form));
    jwmsvc.enable(hwnd(), 1);
    EXPECT_TRUE(IsWindowEnabled(form));
    EXPECT_EQ(jwmsvc.query(W(12345), JQ_EXISTS), 0);
}

TEST_F(EditorWindows, AMaximisedFormKeepsItsSize) {
    EXPECT_FALSE(editviewsvc.fixedframe(&ed.pocket));
    ShowWindow(form, SW_MAXIMIZE);
    EXPECT_TRUE(editviewsvc.fixedframe(&ed.pocket));
    ShowWindow(form, SW_RESTORE);
    EXPECT_FALSE(editviewsvc.fixedframe(&ed.pocket));
}

TEST_F(EditorWindows, TheCaretMovesInCharacterCells) {
    SetForegroundWindow(form);
    SetFocus(text);
    pump();
    if (GetFocus() != text) GTEST_SKIP() << "the text window could not take the focus";
    CreateCaret(text, nullptr, 2, cell.cy);
    jwmscreensvc.movecaret(hwnd(), 3, 5);
    POINT p{};
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 5 * cell.cx);
    EXPECT_EQ(p.y, 3 * cell.cy);
    DestroyCaret();
}

TEST_F(EditorWindows, APostedMessageReachesTheTextWindow) {
    pump();
    jwmsvc.post(hwnd(), WM_USER + 77, 5, 6);
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, text, WM_USER + 77, WM_USER + 77, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(5));
    EXPECT_EQ(m.lParam, LPARAM(6));
}

}  // namespace
