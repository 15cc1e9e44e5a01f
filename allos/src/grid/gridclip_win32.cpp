// The Grid's cells on the Windows clipboard: put as tab-separated Unicode
// text and as the array format; read back from the array format, else the
// "Xml Spreadsheet" format of spreadsheet programs, else plain text cut at
// tabs and line ends.  Blocks from other programs are read within their
// GlobalSize, and a block that does not parse is passed over.
#include "grid/gridclip_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "format/xmlspreadsheet.h"
#include "graphics/clipboard.h"
#include "graphics/imageobjs_win32.h"
#include "grid/celltext.h"
#include "grid/gridclip.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridselect.h"
#include "guiobj/guitable.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "winshell/clipblock.h"
#include "winshell/winclass.h"
#include "winshell/winclipview.h"

namespace {

constexpr WORD NOTIFY_CELLSCHANGED = 64;

HGLOBAL globalof(const void* p, size_t n) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
    if (!g) return nullptr;
    if (void* d = GlobalLock(g)) {
        std::memcpy(d, p, n);
        GlobalUnlock(g);
    }
    return g;
}

// ---- putting --------------------------------------------------------------------------------------------

// The values matrix as text: each cell as the grid shows it, tabs between
// cells, CR LF after each row; 0-ended.
bool celltexts(W* values, HeldBytes* text) {
    W* v = P(*values);
    UW rows = prank(v) == 2 ? pshape(v)[0] : 1, cols = pocketcount(v) / (rows ? rows : 1);
    ProtectedLocal cell;
    protpush(&cell);
    bool ok = true;
    for (UW r = 0; r < rows && ok; r++)
        for (UW c = 0; c < cols && ok; c++) {
            acc_item(&cell.pocket, P(*values), r * cols + c);
            CellTextSource s{1, 0, 0, 1, 0, 0, 0};
            CellText t = grid_celltext(&cell.pocket, &s);
            ok = addbytes(text, t.text, t.length * sizeof(char16_t)) &&
                 addbytes(text, c + 1 < cols ? u"\t" : u"\r\n", (c + 1 < cols ? 1 : 2) * sizeof(char16_t));
            _relpref(&cell.pocket);
        }
    protdrop(&cell);
    return ok && addbytes(text, u"", sizeof(char16_t));
}

void setformat(UINT f, HGLOBAL g) {
    if (g && !SetClipboardData(f, g)) GlobalFree(g);
}

bool putcells(W* values) {
    HeldBytes text;
    holdbytes(&text);
    bool made = celltexts(values, &text);
    ProtectedLocal bytes;
    protpush(&bytes);
    clip_arraybytes(&bytes.pocket, values);
    clip_ownwritebegin();
    bool open = made && OpenClipboard(clipboard_owner());
    if (open) {
        EmptyClipboard();
        setformat(CF_UNICODETEXT, globalof(text.p, text.n));
        if (cf_quorel) setformat(cf_quorel, globalof(pdata(P(bytes.pocket)), pocketcount(P(bytes.pocket))));
        CloseClipboard();
    }
    clip_ownwriteend();
    protdrop(&bytes);
    dropbytes(&text);
    return open;
}

// ---- getting --------------------------------------------------------------------------------------------

// The text's lines (LF or CR LF ended) cut at tabs into a matrix of
// strings, short lines padded with empty ones.
W textcells(const char16_t* t, size_t units) {
    if (units && t[units - 1] == u'\n') units--;
    if (units && t[units - 1] == u'\r') units--;
    UW rows = 1, cols = 1, here = 1;
    for (size_t i = 0; i < units; i++) {
        if (t[i] == u'\t') cols = std::max(cols, ++here);
        if (t[i] == u'\n') {
            rows++;
            here = 1;
        }
    }
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 2, rows * cols)));
    pshape(P(z.pocket))[0] = rows;
    pshape(P(z.pocket))[1] = cols;
    std::memset(pdata(P(z.pocket)), 0, rows * cols * sizeof(W));
    size_t at = 0;
    for (UW r = 0; r < rows; r++) {
        size_t end = at;
        while (end < units && t[end] != u'\n') end++;
        size_t lineend = end > at && t[end - 1] == u'\r' ? end - 1 : end;
        size_t p = at;
        for (UW c = 0; c < cols; c++) {
            size_t q = p;
            while (q < lineend && t[q] != u'\t') q++;
            size_t len = p <= lineend ? q - p : 0;   // past the line's last cell: empty
            W* s = getarray(ET_WCHAR16, 1, len);
            std::memcpy(pdata(s), t + p, len * sizeof(char16_t));
            squeeze_array(s);
            static_cast<W*>(pdata(P(z.pocket)))[r * cols + c] = A(s);
            p = q + 1;
        }
        at = end + 1;
    }
    W r = z.pocket;
    z.pocket = 0;
    protdrop(&z);
    return r;
}

W getcells() {
    static UINT xmlss = RegisterClipboardFormatW(L"Xml Spreadsheet");
    W v = readformat(cf_quorel, [](const HeldBytes* h) -> W {
        ProtectedLocal a;
        protpush(&a);
        clip_arrayvalue(h->p, h->n - 2, &a.pocket);
        W r = a.pocket;
        a.pocket = 0;
        protdrop(&a);
        return r;
    });
    if (!isref(v)) v = readformat(xmlss, [](const HeldBytes* h) { return A(xmlss_read(reinterpret_cast<const char*>(h->p))); });
    if (!isref(v))
        v = readformat(CF_UNICODETEXT, [](const HeldBytes* h) {
            auto* t = reinterpret_cast<const char16_t*>(h->p);
            size_t units = 0;
            while (units < (h->n - 2) / 2 && t[units]) units++;
            return textcells(t, units);
        });
    return v;
}

}  // namespace

void gridclip_install() {
    gridclipsvc.get = getcells;
    gridclipsvc.put = putcells;
    gridclipsvc.select = [](int32_t n, const GridBlock* b) {
        SelectionRecord r{};
        r.startcol = r.anchorcol = b->left, r.startrow = r.anchorrow = b->top;
        r.endcol = r.lastcol = b->right, r.endrow = r.lastrow = b->bottom;
        grid_setsel(n, &r);
    };
    gridclipsvc.beep = [] { MessageBeep(MB_OK); };
    // the whole grid: the block's rectangle is the selection painter's to give
    gridclipsvc.repaint = [](int32_t n, const GridBlock*) { grid_invalidate(n, nullptr); };
    gridclipsvc.changed = [](int32_t n, bool update) {
        HWND w = grid_window(n);
        if (!w) return;
        grid_invalidate(n, nullptr);
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), NOTIFY_CELLSCHANGED), LPARAM(w));
        if (update) grid_update(n);
    };
}
