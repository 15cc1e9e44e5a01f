// The session drop target on a live window: a file is refused with no caret,
// text shows a caret snapped to the character grid and reports a move or,
// with Ctrl, a copy, nothing is taken while APL code runs, and a drop hands
// its lines to the window's drop command at the cell under the point.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/edcodes.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "tools/droptarget_win32.h"

namespace {

// A data object that holds Unicode text, or (without text) only a file list.
class Data : public IDataObject {
public:
    explicit Data(const wchar_t* text) : text(text) {}
    LONG refs = 1;
    const wchar_t* text;   // null: a dragged file
    int gets = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
        gets++;
        if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
        size_t n = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(GlobalLock(h), text, n);
        GlobalUnlock(h);
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = h;
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
        CLIPFORMAT have = text ? CLIPFORMAT(CF_UNICODETEXT) : CLIPFORMAT(CF_HDROP);
        return f->cfFormat == have && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

bool busy;
HWND target;
struct Command {
    int32_t cmd;
    int32_t row, col;
    std::vector<std::u32string> lines;
};
std::vector<Command> commands;
int32_t cursorrow = -1, cursorcol = -1;
int recreated;   // carets given back to their window

class DropTargets : public ::testing::Test {
protected:
    void SetUp() override {
        busy = false;
        commands.clear();
        cursorrow = cursorcol = -1;
        recreated = 0;
        savedbusy = droptarget_busy;
        savedsel = selsvc;
        savedmouse = selmousesvc;
        droptarget_busy = [] { return busy; };
        // a session window of cells 9 pixels wide and 16 high, its cells its text positions
        selsvc.cellsize = [](SelWindow, int32_t* w, int32_t* h) { *w = 9, *h = 16; };
        selsvc.cell2pos = [](SelWindow, int32_t col, int32_t row, int32_t* tc, int32_t* tr) { *tc = col, *tr = row; };
        selmousesvc.kind = [](SelWindow w) { return w == SelWindow(target) ? int32_t(SWK_SESSION) : int32_t(SWK_NONE); };
        selmousesvc.readonly = [](SelWindow) { return int32_t(0); };
        selmousesvc.movecursor = [](SelWindow, int32_t row, int32_t col) { cursorrow = row, cursorcol = col; };
        selmousesvc.setfocus = [](SelWindow) {};
        selmousesvc.caretrecreate = [](SelWindow w) { recreated += w == SelWindow(target); };
        selmousesvc.docommand = [](SelWindow, int32_t cmd) {
            Command c{cmd, cursorrow, cursorcol, {}};
            SessPasteLines l{};
            if (selslot_lines(&l))
                for (int64_t i = 0; i < l.count; i++) c.lines.emplace_back(l.text[i], size_t(l.length[i]));
            selslot_release();
            commands.push_back(c);
        };
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 120, 400, 300, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        target = window;
        t = droptarget_new();
        ASSERT_NE(t, nullptr);
        t->window = window;
        d = droptarget_interface(t);
    }
    void TearDown() override {
        d->Release();
        DestroyWindow(window);
        droptarget_busy = savedbusy;
        selsvc = savedsel;
        selmousesvc = savedmouse;
    }
    // Client point (x, y) on the screen.
    POINTL at(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return {p.x, p.y};
    }
    // The caret's window (null: none) and its place.
    static HWND caret(POINT* p = nullptr) {
        GUITHREADINFO g{};
        g.cbSize = sizeof g;
        GetGUIThreadInfo(GetCurrentThreadId(), &g);
        if (p) *p = {g.rcCaret.left, g.rcCaret.top};
        return g.hwndCaret;
    }

    bool (*savedbusy)();
    SelWindowServices savedsel;
    SelMouseServices savedmouse;
    HWND window = nullptr;
    DropTarget* t = nullptr;
    IDropTarget* d = nullptr;
};

TEST_F(DropTargets, AFileIsRefusedWithNoCaret) {
    Data file(nullptr);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(d->DragEnter(&file, 0, at(40, 37), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(caret(), nullptr);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(d->DragOver(MK_CONTROL, at(50, 50), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(d->Drop(&file, 0, at(50, 50), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(file.gets, 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(file.refs, 1) << "let go";
    EXPECT_EQ(recreated, 0) << "no caret was taken";
}

TEST_F(DropTargets, TextShowsACaretOnTheCharacterGrid) {
    Data text(L"abc");
    DWORD effect = 0;
    d->DragEnter(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    POINT c;
    ASSERT_EQ(caret(&c), window);
    EXPECT_EQ(c.x, 36);
    EXPECT_EQ(c.y, 32);
    EXPECT_EQ(text.refs, 2) << "kept while dragged over";
    // the caret follows the point; Ctrl makes it a copy
    const struct {
        int x, y;
        DWORD keys, effect;
        LONG cx, cy;
    } moves[] = {
        {100, 70, MK_CONTROL, DROPEFFECT_COPY, 99, 64},
        {8, 15, 0, DROPEFFECT_MOVE, 0, 0},
        {9, 16, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, 9, 16},
    };
    for (const auto& m : moves) {
        d->DragOver(m.keys, at(m.x, m.y), &effect);
        EXPECT_EQ(effect, m.effect) << m.x << "," << m.y;
        caret(&c);
        EXPECT_EQ(c.x, m.cx) << m.x << "," << m.y;
        EXPECT_EQ(c.y, m.cy) << m.x << "," << m.y;
    }
    d->DragLeave();
    EXPECT_EQ(caret(), nullptr);
    EXPECT_EQ(recreated, 1) << "the window's own caret back";
    EXPECT_EQ(text.refs, 1);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DropTargets, CtrlAtTheStartReportsACopy) {
    Data text(L"abc");
    DWORD effect = 0;
    d->DragEnter(&text, MK_CONTROL | MK_LBUTTON, at(5, 5), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    d->DragLeave();
}

TEST_F(DropTargets, WhileAPLRunsEveryDragIsRefused) {
    Data text(L"abc");
    busy = true;
    DWORD effect = DROPEFFECT_MOVE;
    d->DragEnter(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(caret(), nullptr);
    d->Drop(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(text.gets, 0);
    EXPECT_TRUE(commands.empty());
    // accepted before the code started: the drag over it and the drop are refused
    busy = false;
    d->DragEnter(&text, 0, at(40, 37), &effect);
    ASSERT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    busy = true;
    d->DragOver(0, at(60, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    d->Drop(&text, 0, at(60, 37), &effect);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(caret(), nullptr);
    EXPECT_EQ(text.refs, 1);
}

TEST_F(DropTargets, AWindowThatTakesNoDropsRefusesText) {
    Data text(L"abc");
    target = nullptr;   // the window kind is none: say, a read-only editor's
    DWORD effect = DROPEFFECT_MOVE;
    d->DragEnter(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(caret(), nullptr);
    d->DragLeave();
}

TEST_F(DropTargets, ADropTypesTheLinesInAtTheCellUnderThePoint) {
    Data text(L"a\x2190" L"1\r\nb\x2190" L"2\nlast");
    DWORD effect = 0;
    d->DragEnter(&text, 0, at(10, 10), &effect);
    d->DragOver(0, at(40, 37), &effect);
    ASSERT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    d->Drop(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "the source keeps its text";
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].cmd, CMD_DD);
    EXPECT_EQ(commands[0].row, 2);
    EXPECT_EQ(commands[0].col, 4);
    EXPECT_EQ(commands[0].lines, (std::vector<std::u32string>{U"a←1", U"b←2", U"last"}));
    EXPECT_EQ(caret(), nullptr);
    EXPECT_EQ(recreated, 1);
    EXPECT_EQ(text.refs, 1);
}

TEST_F(DropTargets, AnEmptyTextTypesNothing) {
    Data text(L"");
    DWORD effect = 0;
    d->DragEnter(&text, 0, at(10, 10), &effect);
    d->Drop(&text, 0, at(40, 37), &effect);
    EXPECT_EQ(text.gets, 1);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(cursorrow, -1) << "the cursor stays";
}

TEST_F(DropTargets, AnswersForItsOwnInterfacesOnly) {
    void* out = nullptr;
    EXPECT_EQ(d->QueryInterface(IID_IDropTarget, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(d));
    EXPECT_EQ(d->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(d));
    out = &out;
    EXPECT_EQ(d->QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // two references taken above, one of ours: each release counts down
    EXPECT_EQ(d->Release(), 2u);
    EXPECT_EQ(d->Release(), 1u);
    EXPECT_EQ(d->AddRef(), 2u);
    EXPECT_EQ(d->Release(), 1u);
}

TEST_F(DropTargets, RegisteredOncePerWindow) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    EXPECT_TRUE(droptarget_register(window));
    EXPECT_EQ(RegisterDragDrop(window, d), DRAGDROP_E_ALREADYREGISTERED);
    droptarget_revoke(window);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
    OleUninitialize();
}

}  // namespace
