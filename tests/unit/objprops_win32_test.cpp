// The Object Properties window under Wine: the pages each kind of name
// gets read back from the sheet's tab control, the summary and value texts,
// the monitor list and its buttons, the events list and its callback's own
// window, Export's name check, and the object kept exactly while the window
// is open.  An image of the window is kept as objprops.bmp.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "exec/names.h"
#include "memory/memory.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "reslib_win32.h"
#include "state/nspath.h"
#include "state/spacefns.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsym.h"
#include "state/symtab.h"
#include "tools/objprops.h"
#include "tools/objprops_win32.h"

namespace {

using Texts = std::vector<std::wstring>;

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

std::wstring textof(HWND w) {
    std::wstring t(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    t.resize(size_t(GetWindowTextW(w, t.data(), int(t.size()))));
    return t;
}

// In-use symbol nodes of the heap named name.
int nodesnamed(const char16_t* name) {
    int n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_SYMBOL && pwords(b) != 6 && (kindword(b) & SYMK_OWNED) &&
            std::u16string(symname(b)) == name)
            n++;
    return n;
}

class ObjpropsWindow : public GuiWindowFixture {
protected:
    ResLibraryAs lib{reslib_built()};
    static std::vector<std::wstring> boxes;
    static std::wstring comserver;

    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
        spacefns_init();
        qsym_init();
        qmarks_init();
        ASSERT_NE(reslib_built(), nullptr);
        boxes.clear();
        comserver.clear();
        objprops_box = [](HWND, const wchar_t* text, const wchar_t*, UINT) {
            boxes.push_back(text);
            return IDOK;
        };
    }
    void TearDown() override {
        aplstarted = false;
        while (HWND s = objprops_sheet(0)) {
            DestroyWindow(s);
            if (objprops_sheet(0) == s) propkeep_remove(uintptr_t(s));
        }
        pump();
        objprops_box = MessageBoxW;
        objprops_gui = OBJPROPS_GUIOBJECTS;
        GuiWindowFixture::TearDown();
    }
    static W* node(const char16_t* name) { return nslookup16(name, std::char_traits<char16_t>::length(name)); }
    // A sheet on the name, opened on the page of type start: its window.
    static HWND open(const char16_t* name, int32_t start = OPP_PROPERTIES) {
        aplstarted = true;   // errors return to the window's own traps, as after start-up (a run ends it)
        EXPECT_TRUE(objprops_dialog(nullptr, node(name), start));
        pump();
        return objprops_sheet(0);
    }
    static Texts tabs(HWND sheet) {
        Texts r;
        HWND tab = PropSheet_GetTabControl(sheet);
        for (int i = 0, n = TabCtrl_GetItemCount(tab); i < n; i++) {
            wchar_t b[64] = {};
            TCITEMW it{};
            it.mask = TCIF_TEXT;
            it.pszText = b;
            it.cchTextMax = 64;
            TabCtrl_GetItem(tab, i, &it);
            r.push_back(b);
        }
        return r;
    }
    // Page i, made by selecting it.
    static HWND page(HWND sheet, int i) {
        PropSheet_SetCurSel(sheet, nullptr, i);
        pump();
        return PropSheet_IndexToHwnd(sheet, i);
    }
    static std::wstring item(HWND d, int id) { return textof(GetDlgItem(d, id)); }
    static std::vector<Texts> rows(HWND list, int cols) {
        std::vector<Texts> r;
        for (int i = 0, n = ListView_GetItemCount(list); i < n; i++) {
            Texts row;
            for (int c = 0; c < cols; c++) {
                wchar_t b[256] = {};
                ListView_GetItemText(list, i, c, b, 256);
                row.push_back(b);
            }
            r.push_back(row);
        }
        return r;
    }
    static void close(HWND sheet) {
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
        pump();
    }
};
std::vector<std::wstring> ObjpropsWindow::boxes;
std::wstring ObjpropsWindow::comserver;

TEST_F(ObjpropsWindow, AFunctionGetsItsSummaryValueAndMonitorPages) {
    run(U"⎕FX 'r←foo x' 'r←x+1'");
    HWND s = open(u"foo");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tabs(s), (Texts{L"Properties", L"Value", L"Monitor"}));
    EXPECT_EQ(textof(s), L"#.foo - Properties");
    EXPECT_EQ(GetWindowLongW(s, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    HWND p = page(s, 0);
    EXPECT_EQ(item(p, OPC_NAME), L"foo");
    EXPECT_EQ(item(p, OPC_PATH), L"#");
    EXPECT_EQ(item(p, OPC_KIND), L"Function");
    EXPECT_EQ(item(p, OPC_DESCRIPTION), L"r←foo x");
    EXPECT_NE(item(p, OPC_SIZE).find(L" bytes)"), std::wstring::npos);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p, 1106))) << "a function's own field";
    EXPECT_EQ(IsDlgButtonChecked(p, OPC_LOCKED), BST_UNCHECKED);
    EXPECT_NE(SendDlgItemMessageW(p, OPC_ICON, STM_GETICON, 0, 0), 0) << "the class icon";
    win_saveimage(s, "objprops.bmp", true);
    HWND v = page(s, 1);
    EXPECT_EQ(item(v, OPC_VALUE), L"r←foo x\r\nr←x+1");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(v, OPC_VALUE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(v, OPC_PICTURE)));
    close(s);
    EXPECT_FALSE(IsWindow(s)) << "Cancel closes the sheet";
    EXPECT_EQ(objprops_sheet(0), nullptr);
}

TEST_F(ObjpropsWindow, AVariableGetsItsSummaryAndValue) {
    run(U"'ns'⎕NS⍬ ⋄ ns.mat←2 2⍴⍳4");
    HWND s = open(u"ns.mat", OPP_MONITOR);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tabs(s), (Texts{L"Properties", L"Value"}));
    EXPECT_EQ(TabCtrl_GetCurSel(PropSheet_GetTabControl(s)), 0) << "no monitor page: it opens on Properties";
    HWND p = PropSheet_GetCurrentPageHwnd(s);
    EXPECT_EQ(item(p, OPC_NAME), L"mat");
    EXPECT_EQ(item(p, OPC_PATH), L"#.ns");
    EXPECT_EQ(item(p, OPC_KIND), L"Variable");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, 1106))) << "only functions and operators";
    EXPECT_EQ(textof(s), L"#.ns.mat - Properties");
    EXPECT_EQ(item(page(s, 1), OPC_VALUE), L"1 2\r\n3 4");
}

TEST_F(ObjpropsWindow, ALockedFunctionShowsLocked) {
    run(U"⎕FX 'r←secret x' 'r←x' ⋄ ⎕LOCK 'secret'");
    HWND s = open(u"secret", OPP_DISPVALUE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(item(PropSheet_GetCurrentPageHwnd(s), OPC_VALUE), L"--Locked--");
    EXPECT_EQ(IsDlgButtonChecked(page(s, 0), OPC_LOCKED), BST_CHECKED);
}

TEST_F(ObjpropsWindow, TheWindowKeepsItsObjectUntilItCloses) {
    run(U"⎕FX 'r←gone x' 'r←x' ⋄ v←1");
    HWND s = open(u"gone");
    ASSERT_NE(s, nullptr);
    HWND t = open(u"v");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(s, t);
    run(U"⎕EX 'gone'");
    compact(0, -1);
    W* kept = propkeep_find(uintptr_t(s));
    ASSERT_NE(kept, nullptr) << "erased, still shown";
    EXPECT_EQ(std::u16string(symname(kept)), u"gone");
    EXPECT_EQ(nodesnamed(u"gone"), 1);
    EXPECT_EQ(propkeep_find(uintptr_t(t)), node(u"v")) << "the other window keeps its own";
    close(s);
    EXPECT_EQ(propkeep_find(uintptr_t(s)), nullptr) << "closing released the object";
    compact(0, -1);
    EXPECT_EQ(nodesnamed(u"gone"), 0) << "and it left the workspace";
    EXPECT_EQ(objprops_sheet(0), t);
    SendMessageW(t, WM_CLOSE, 0, 0);
    pump();
}

TEST_F(ObjpropsWindow, AMissingObjectOpensNothing) {
    run(U"v←1 ⋄ ⎕EX 'v'");
    EXPECT_FALSE(objprops_dialog(nullptr, nullptr, OPP_PROPERTIES));
    EXPECT_EQ(boxes, Texts{L"One of the selected object(s) does not exist."});
    EXPECT_EQ(objprops_sheet(0), nullptr);
    ResLibraryAs none{nullptr};
    run(U"v←1");
    EXPECT_FALSE(objprops_dialog(nullptr, node(u"v"), OPP_PROPERTIES)) << "no resource library: nothing";
}

TEST_F(ObjpropsWindow, TheMonitorListAndItsButtons) {
    run(U"⎕FX 'r←mon x' 'r←x+1' 'r←r×2' ⋄ 1 2 ⎕MONITOR 'mon' ⋄ mon 1 ⋄ mon 2");
    HWND s = open(u"mon", OPP_MONITOR);
    ASSERT_NE(s, nullptr);
    HWND p = PropSheet_GetCurrentPageHwnd(s);
    HWND l = GetDlgItem(p, OPC_MONLIST);
    ASSERT_NE(l, nullptr);
    HWND header = ListView_GetHeader(l);
    ASSERT_EQ(Header_GetItemCount(header), 4);
    wchar_t title[64] = {};
    HDITEMW hd{};
    hd.mask = HDI_TEXT;
    hd.pszText = title;
    hd.cchTextMax = 64;
    Header_GetItem(header, 3, &hd);
    EXPECT_EQ(std::wstring(title), L"Elapsed time (ms)");
    auto linecounts = [&] {
        std::vector<Texts> r;
        for (auto& row : rows(l, 2)) r.push_back(row);
        return r;
    };
    EXPECT_EQ(linecounts(), (std::vector<Texts>{{L"1", L"2"}, {L"2", L"2"}}));
    EXPECT_EQ(textof(GetDlgItem(p, OPC_CLEARALL)), L"Clear All Lines");
    SendMessageW(p, WM_COMMAND, OPC_RESET, 0);
    EXPECT_EQ(linecounts(), (std::vector<Texts>{{L"1", L"0"}, {L"2", L"0"}})) << "counts from zero";
    SendMessageW(p, WM_COMMAND, OPC_CLEARALL, 0);
    EXPECT_TRUE(linecounts().empty());
    SendMessageW(p, WM_COMMAND, OPC_SETALL, 0);
    EXPECT_EQ(linecounts().size(), 3u) << "every line, the header's too";
}

TEST_F(ObjpropsWindow, TheEventsPageOpensTheActionsFunction) {
    run(U"⎕FX 'onclose msg' '⍝ closing'");
    run(U"'F'⎕WC'Form' ('Visible' 0) ('Event' 'Close' 'onclose')");
    HWND s = open(u"F", OPP_EVENTS);
    ASSERT_NE(s, nullptr);
    const Texts t = tabs(s);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), L"Events");
    HWND p = PropSheet_GetCurrentPageHwnd(s);
    HWND l = GetDlgItem(p, OPC_EVENTLIST);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(boxes, Texts{});
    const auto r = rows(l, 2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1], L"onclose") << "the Action column";
    ListView_SetItemState(l, 0, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(p, WM_COMMAND, OPC_CALLBACKPROPS, 0);
    pump();
    HWND cb = objprops_sheet(0);
    ASSERT_NE(cb, s) << "a window of its own";
    EXPECT_EQ(textof(cb), L"#.onclose - Properties") << "the Action's function, not the Event's name";
}

TEST_F(ObjpropsWindow, ExportTakesLettersAndDigitsOnly) {
    run(U"'srv'⎕NS⍬ ⋄ srv.⎕FX 'r←Total x' 'r←+/x' ⋄ srv.⎕FX 'r←a_b x' 'r←x'");
    comserver = L"#.srv";
    objprops_gui.exporter = [](W* ns) -> int32_t {
        char16_t b[64];
        const UW n = nspathput(ns, nullptr);
        if (n >= 64) return 0;
        nspathput(ns, b + n);
        return std::wstring(reinterpret_cast<wchar_t*>(b), n) == comserver ? 1 : 0;
    };
    HWND s = open(u"srv", OPP_OLEFNS);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tabs(s), (Texts{L"Properties", L"COM Events", L"COM Functions", L"COM Variables"}));
    HWND p = PropSheet_GetCurrentPageHwnd(s);
    HWND available = GetDlgItem(p, OPC_AVAILABLE), exported = GetDlgItem(p, OPC_EXPORTED);
    EXPECT_EQ(SendMessageW(available, CB_GETCOUNT, 0, 0), 2) << "the namespace's functions";
    SetWindowTextW(available, L"a_b");
    SendMessageW(p, WM_COMMAND, OPC_EXPORT, 0);
    EXPECT_EQ(boxes, Texts{L"Cannot export an object of this name"});
    EXPECT_EQ(SendMessageW(exported, CB_GETCOUNT, 0, 0), 0) << "nothing exported";
    boxes.clear();
    SetWindowTextW(available, L"Total");
    SendMessageW(p, WM_COMMAND, OPC_EXPORT, 0);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(SendMessageW(exported, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(textof(exported), L"Total") << "selected";
    EXPECT_EQ(SendMessageW(available, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Total")), CB_ERR) << "moved across";
    SendMessageW(p, WM_COMMAND, OPC_REMOVE, 0);
    EXPECT_EQ(SendMessageW(exported, CB_GETCOUNT, 0, 0), 0);
    EXPECT_NE(SendMessageW(available, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Total")), CB_ERR) << "and back";
}

}  // namespace
