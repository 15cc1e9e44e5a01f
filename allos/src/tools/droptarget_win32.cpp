// The drop target's OLE object: its methods over the record, the caret on
// the character grid, and a drop's text handed to the window's drop command.
#include "tools/droptarget_win32.h"

#include <cstdlib>

#include "editor/edcodes.h"
#include "session/pastetext.h"
#include "session/selrec.h"
#include "session/sessmouse.h"
#include "tools/droptarget.h"
#include "winshell/winsession.h"

bool (*droptarget_busy)() = [] { return !sessionwaiting(); };

struct DropTargetTable {
    HRESULT(STDMETHODCALLTYPE* query)(DropTarget*, REFIID, void**);
    ULONG(STDMETHODCALLTYPE* addref)(DropTarget*);
    ULONG(STDMETHODCALLTYPE* release)(DropTarget*);
    HRESULT(STDMETHODCALLTYPE* dragenter)(DropTarget*, IDataObject*, DWORD, POINTL, DWORD*);
    HRESULT(STDMETHODCALLTYPE* dragover)(DropTarget*, DWORD, POINTL, DWORD*);
    HRESULT(STDMETHODCALLTYPE* dragleave)(DropTarget*);
    HRESULT(STDMETHODCALLTYPE* drop)(DropTarget*, IDataObject*, DWORD, POINTL, DWORD*);
};

namespace {

FORMATETC textformat = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// The dropped text's lines until the window's drop command takes them.
PasteStore dropped;

DWORD effect(const DropTarget* t, DWORD keys) {
    return droptarget_effect(t->accepted, droptarget_busy(), keys & MK_CONTROL);
}

void placecaret(const DropTarget* t, POINTL at) {
    POINT p{at.x, at.y};
    ScreenToClient(t->window, &p);
    int32_t cw, lh;
    selcellsize(t->window, &cw, &lh);
    DropCaret c = droptarget_caret(p.x, p.y, cw, lh);
    SetCaretPos(c.x, c.y);
}

HRESULT STDMETHODCALLTYPE query(DropTarget* t, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *out = t;
        t->table->addref(t);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE addref(DropTarget* t) { return ULONG(InterlockedIncrement(&t->refs)); }

ULONG STDMETHODCALLTYPE release(DropTarget* t) {
    LONG n = InterlockedDecrement(&t->refs);
    if (n == 0) std::free(t);
    return ULONG(n);
}

HRESULT STDMETHODCALLTYPE dragenter(DropTarget* t, IDataObject* d, DWORD keys, POINTL at, DWORD* out) {
    *out = DROPEFFECT_NONE;
    t->accepted = false;
    if (!d || droptarget_busy()) return S_OK;
    t->data = d;
    d->AddRef();
    // text, into a window that takes drops (not a read-only editor)
    t->accepted = d->QueryGetData(&textformat) == S_OK && seldroptarget(t->window);
    if (t->accepted) {
        int32_t cw, lh;
        selcellsize(t->window, &cw, &lh);
        CreateCaret(t->window, nullptr, 2, lh);
        ShowCaret(t->window);
        placecaret(t, at);
    }
    *out = effect(t, keys);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE dragover(DropTarget* t, DWORD keys, POINTL at, DWORD* out) {
    *out = effect(t, keys);
    if (*out != DROPEFFECT_NONE) placecaret(t, at);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE dragleave(DropTarget* t) {
    if (t->accepted) {
        DestroyCaret();
        // the thread has one caret: a focused window gets its own back
        if (selmousesvc.caretrecreate) selmousesvc.caretrecreate(t->window);
    }
    t->accepted = false;
    if (t->data) t->data->Release();
    t->data = nullptr;
    return S_OK;
}

// The kept text's lines for the slot the drop command pastes from.
bool droppedline(int64_t i, const char32_t** text, int64_t* n) {
    if (i >= dropped.count) return false;
    *text = dropped.text[i];
    *n = dropped.length[i];
    return true;
}

bool taketext(IDataObject* d) {
    STGMEDIUM m{};
    if (d->GetData(&textformat, &m) != S_OK) return false;
    bool got = false;
    if (m.tymed == TYMED_HGLOBAL && m.hGlobal) {
        if (auto* p = static_cast<const char16_t*>(GlobalLock(m.hGlobal))) {
            // the text ends at its 0 or at the block's end
            got = pastestore_text16(&dropped, p, GlobalSize(m.hGlobal) / sizeof(char16_t)) && dropped.count;
            GlobalUnlock(m.hGlobal);
        }
    }
    ReleaseStgMedium(&m);
    return got;
}

// The text goes in at the cell under the point, as a drop of dragged lines does.
void insert(const DropTarget* t, POINTL at) {
    // the window's own selection is no block for a drop: none is given
    bool filled = selslot_fill(nullptr, droppedline) > 0;
    pastestore_release(&dropped);
    if (!filled) return;
    POINT p{at.x, at.y};
    ScreenToClient(t->window, &p);
    int32_t cw, lh, col, row;
    selcellsize(t->window, &cw, &lh);
    const DropCaret cell = droptarget_cell(p.x, p.y, cw, lh);
    if (selsvc.cell2pos) selsvc.cell2pos(t->window, cell.x, cell.y, &col, &row);
    else col = cell.x, row = cell.y;
    if (selmousesvc.movecursor) selmousesvc.movecursor(t->window, row, col);
    SetActiveWindow(GetAncestor(t->window, GA_ROOT));
    if (selmousesvc.setfocus) selmousesvc.setfocus(t->window);
    if (selmousesvc.docommand) selmousesvc.docommand(t->window, CMD_DD);
    else selslot_release();
}

HRESULT STDMETHODCALLTYPE drop(DropTarget* t, IDataObject* d, DWORD, POINTL at, DWORD* out) {
    *out = DROPEFFECT_NONE;
    if (d && t->accepted && !droptarget_busy() && taketext(d)) {
        placecaret(t, at);
        insert(t, at);
    }
    dragleave(t);
    return S_OK;
}

const DropTargetTable methods = {query, addref, release, dragenter, dragover, dragleave, drop};

}  // namespace

DropTarget* droptarget_new() {
    auto* t = static_cast<DropTarget*>(std::calloc(1, sizeof(DropTarget)));
    if (!t) return nullptr;
    t->table = &methods;
    t->refs = 1;
    return t;
}

IDropTarget* droptarget_interface(DropTarget* t) { return reinterpret_cast<IDropTarget*>(t); }

bool droptarget_register(HWND window) {
    DropTarget* t = droptarget_new();
    if (!t) return false;
    t->window = window;
    bool ok = RegisterDragDrop(window, droptarget_interface(t)) == S_OK;
    // the registration holds its own reference
    release(t);
    return ok;
}

void droptarget_revoke(HWND window) { RevokeDragDrop(window); }
