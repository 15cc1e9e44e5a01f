// The RichEdit's control side: RTF streamed in and out of memory and
// files, the page width it wraps at, and printing with the print dialog.
#include <windows.h>

#include <commdlg.h>
#include <richedit.h>

#include <cstring>
#include <cwchar>

#include "appshell/msgbox.h"
#include "controls/richedit.h"
#include "graphics/printer_win32.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "winshell/winutil.h"

namespace {

// The page answered when no last page was asked for.
constexpr int32_t NOLASTPAGE = 32767;

// ---- stream callbacks ----------------------------------------------------------------------------
DWORD CALLBACK counter(DWORD_PTR cookie, LPBYTE, LONG cb, LONG* done) {
    *reinterpret_cast<int64_t*>(cookie) += cb;
    *done = cb;
    return 0;
}
DWORD CALLBACK bytesout(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* done) {
    *done = richstream_move(reinterpret_cast<RichStreamBuf*>(cookie), bytes, cb, false, false);
    return *done ? 0 : 1;
}
DWORD CALLBACK bytesin(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* done) {
    *done = richstream_move(reinterpret_cast<RichStreamBuf*>(cookie), bytes, cb, false, true);
    return 0;
}
DWORD CALLBACK filein(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* done) {
    DWORD got = 0;
    bool ok = ReadFile(reinterpret_cast<HANDLE>(cookie), bytes, DWORD(cb), &got, nullptr);
    *done = LONG(got);
    return ok ? 0 : 1;
}
DWORD CALLBACK fileout(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* done) {
    DWORD put = 0;
    bool ok = WriteFile(reinterpret_cast<HANDLE>(cookie), bytes, DWORD(cb), &put, nullptr);
    *done = LONG(put);
    return ok && put == DWORD(cb) ? 0 : 1;
}

// A stream in or out of window w: whether the control reported no error.
bool stream(HWND w, UINT msg, WPARAM format, DWORD_PTR cookie, EDITSTREAMCALLBACK fn) {
    EDITSTREAM es{cookie, 0, fn};
    SendMessageW(w, msg, format, reinterpret_cast<LPARAM>(&es));
    return es.dwError == 0;
}

// Rich text of len bytes into window w; the parent's clipping of its
// children is off meanwhile, so that the control repaints whole.
bool streamin(HWND w, const uint8_t* text, size_t len) {
    HWND parent = GetParent(w);
    LONG_PTR ps = parent ? GetWindowLongPtrW(parent, GWL_STYLE) : 0;
    if (ps & WS_CLIPCHILDREN) SetWindowLongPtrW(parent, GWL_STYLE, ps & ~LONG_PTR(WS_CLIPCHILDREN));
    RichStreamBuf b{const_cast<uint8_t*>(text), int64_t(rtf_blocklength(text, len))};
    bool ok = stream(w, EM_STREAMIN, SF_RTF, reinterpret_cast<DWORD_PTR>(&b), bytesin);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    if (ps & WS_CLIPCHILDREN) SetWindowLongPtrW(parent, GWL_STYLE, ps);
    return ok;
}

W getrtf(int32_t n) {
    HWND w = win_ofobject(n);
    int64_t len = 0;
    if (!w || !GetWindowTextLengthW(w) || !stream(w, EM_STREAMOUT, SF_RTF, reinterpret_cast<DWORD_PTR>(&len), counter) ||
        len <= 0)
        return A(mkstr8("", 0));
    W* v = getarray(ET_WCHAR8, 1, UW(len));
    uint8_t* at = static_cast<uint8_t*>(pdata(v));
    RichStreamBuf b{at, len};
    stream(w, EM_STREAMOUT, SF_RTF, reinterpret_cast<DWORD_PTR>(&b), bytesout);
    size_t got = rtf_blocklength(at, size_t(b.at - at));
    if (got == size_t(len)) return A(v);
    // the control ends its RTF with a zero byte: the text is cut before it
    // (read again after making the copy, which may move it)
    ProtectedLocal keep;
    protpush(&keep, A(v));
    W* cut = getarray(ET_WCHAR8, 1, UW(got));
    std::memcpy(pdata(cut), pdata(P(keep.pocket)), got);
    protdrop(&keep);
    return A(cut);
}

bool setrtf(int32_t n, W rtf) {
    HWND w = win_ofobject(n);
    if (!w || !isref(rtf)) return true;
    return streamin(w, static_cast<const uint8_t*>(pdata(P(rtf))), pocketcount(P(rtf)));
}

void setpagewidth(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return;
    int32_t twips = recget<int32_t>(guirec(n), RE_PAGEWIDTH);
    // the control measures against this device; 0 wraps at the window's edge
    static HDC screen = GetDC(nullptr);
    SendMessageW(w, EM_SETTARGETDEVICE, twips ? reinterpret_cast<WPARAM>(screen) : 0, twips);
}

bool file(int32_t n, const char16_t* name, bool write) {
    HWND w = win_ofobject(n);
    if (!w || !name[0]) return false;
    const wchar_t* path = reinterpret_cast<const wchar_t*>(name);
    HANDLE f = write ? CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                     : CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bool ok = stream(w, write ? EM_STREAMOUT : EM_STREAMIN, SF_RTF, reinterpret_cast<DWORD_PTR>(f),
                     write ? fileout : filein);
    CloseHandle(f);
    return ok;
}

// ---- printing ------------------------------------------------------------------------------------
struct PrintJob {
    HWND w;
    HDC dc;
    RECT page;   // twips
};

int32_t formatpage(void* ctx, int32_t from, int32_t to, bool render) {
    auto* j = static_cast<PrintJob*>(ctx);
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = j->dc;
    fr.rc = fr.rcPage = j->page;
    fr.chrg.cpMin = from;
    fr.chrg.cpMax = to;
    return int32_t(SendMessageW(j->w, EM_FORMATRANGE, render, reinterpret_cast<LPARAM>(&fr)));
}
void startpage(void* ctx) { StartPage(static_cast<PrintJob*>(ctx)->dc); }
void endpage(void* ctx) { EndPage(static_cast<PrintJob*>(ctx)->dc); }

// The default printer's device context (null, with the word in the Status
// window, when there is none).
HDC defaultprinterdc() {
    HDC dc = defaultprinter_dc();
    if (!dc) statusprintf("No printers installed.");
    return dc;
}

// The page of a printer in twips: the PageWidth asked, or the paper's.
RECT pageof(int32_t n, HDC dc) {
    int32_t width = recget<int32_t>(guirec(n), RE_PAGEWIDTH);
    if (!width) width = int32_t(GetDeviceCaps(dc, HORZSIZE) * 1440 / 25.4);
    return RECT{0, 0, width, LONG(GetDeviceCaps(dc, VERTSIZE) * 1440 / 25.4)};
}

// A printer context of ours given up after an error, its document with it.
void dropprinter(void* dc) {
    AbortDoc(static_cast<HDC>(dc));
    DeleteDC(static_cast<HDC>(dc));
}

// The pages of the control's text on the default printer: 65535 when there is none.
int32_t pagecount(HWND w, int32_t n) {
    int32_t len = GetWindowTextLengthW(w);
    if (!len) return 0;
    HDC dc = defaultprinterdc();
    if (!dc) return 65535;
    PrintJob job{w, dc, pageof(n, dc)};
    RichPager pg{&job, formatpage, startpage, endpage};
    // the printer's context goes also when the control cannot lay out a page
    ErrorCleanup undo;
    errclean_push(&undo, dropprinter, dc);
    int32_t pages = richedit_countpages(&pg, len);
    errclean_pop(&undo);
    SendMessageW(w, EM_FORMATRANGE, 0, 0);
    DeleteDC(dc);
    return pages;
}

bool print(int32_t n, const RichPrintRequest* rq) {
    HWND w = win_ofobject(n);
    if (!w) return false;
    bool own = !rq->printer;
    HDC dc = own ? defaultprinterdc() : reinterpret_cast<HDC>(richedit_printerbegin(rq->printer));
    if (!dc) return false;
    PrintJob job{w, dc, pageof(n, dc)};
    RichPager pg{&job, formatpage, startpage, endpage};
    int32_t len = GetWindowTextLengthW(w);
    if (own) {
        DOCINFOW di{};
        di.cbSize = sizeof di;
        di.lpszDocName = L"RichEdit";
        StartDocW(dc, &di);
    }
    ErrorCleanup undo;
    if (own) errclean_push(&undo, dropprinter, dc);
    int32_t lo = 0, hi = len;
    if (rq->range == RR_SELECTION) {
        DWORD a = 0, b = 0;
        SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        lo = int32_t(a), hi = int32_t(b);
    } else {
        int32_t first = rq->range == RR_PAGES ? rq->from - 1 : 0;
        int32_t last = rq->range == RR_PAGES ? rq->to - 1 : NOLASTPAGE;
        richedit_pagespan(&pg, len, first, last, &lo, &hi);
    }
    richedit_printrange(&pg, len, lo, hi);
    SendMessageW(w, EM_FORMATRANGE, 0, 0);
    if (own) {
        errclean_pop(&undo);
        EndPage(dc);
        EndDoc(dc);
        DeleteDC(dc);
    }
    return true;
}

// The device, driver and port names of a dialog's answer as "device,driver,port".
void devnames(HGLOBAL h, char16_t* out, size_t cap) {
    out[0] = 0;
    auto* d = h ? static_cast<DEVNAMES*>(GlobalLock(h)) : nullptr;
    if (!d) return;
    const wchar_t* base = reinterpret_cast<const wchar_t*>(d);
    swprintf(reinterpret_cast<wchar_t*>(out), cap, L"%ls,%ls,%ls", base + d->wDeviceOffset, base + d->wDriverOffset,
             base + d->wOutputOffset);
    GlobalUnlock(h);
}

// The dialog's starting printer from Printer p: its DEVMODE, with the
// copies and collation asked, and its names; false when it has none.
bool fromprinter(int32_t p, const RichPrintRequest* rq, PRINTDLGW* pd) {
    wchar_t device[256], driver[256], port[256];
    const DEVMODEW* mode = printer_devmode(p);
    if (!mode || !printer_names(p, device, driver, port)) return false;
    size_t size = size_t(mode->dmSize) + mode->dmDriverExtra;
    pd->hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (auto* dm = pd->hDevMode ? static_cast<DEVMODEW*>(GlobalLock(pd->hDevMode)) : nullptr) {
        std::memcpy(dm, mode, size);
        dm->dmFields |= DM_COPIES | DM_COLLATE;
        dm->dmCopies = short(rq->copies);
        dm->dmCollate = rq->collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        GlobalUnlock(pd->hDevMode);
    }
    // the names, each ended, after the offsets (counted in characters)
    size_t ldriver = wcslen(driver), ldevice = wcslen(device);
    size_t need = (8 + ldriver + ldevice + wcslen(port) + 3) * sizeof(wchar_t);
    // 1024 bytes, more for names too long for them
    pd->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, need > 1024 ? need : 1024);
    if (auto* dn = pd->hDevNames ? static_cast<DEVNAMES*>(GlobalLock(pd->hDevNames)) : nullptr) {
        auto* base = reinterpret_cast<wchar_t*>(dn);
        dn->wDriverOffset = 8;
        dn->wDeviceOffset = WORD(8 + ldriver + 1);
        dn->wOutputOffset = WORD(dn->wDeviceOffset + ldevice + 1);
        dn->wDefault = 0;
        std::wcscpy(base + dn->wDriverOffset, driver);
        std::wcscpy(base + dn->wDeviceOffset, device);
        std::wcscpy(base + dn->wOutputOffset, port);
        GlobalUnlock(pd->hDevNames);
    }
    pd->Flags |= PD_USEDEVMODECOPIESANDCOLLATE;
    return true;
}

W printsetup(int32_t n, RichPrintRequest* rq) {
    HWND w = win_ofobject(n);
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = w ? GetAncestor(w, GA_ROOT) : nullptr;
    pd.Flags = (rq->range == RR_SELECTION ? PD_SELECTION : 0) |
               (rq->range == RR_PAGES ? PD_PAGENUMS : 0) | (rq->collate ? PD_COLLATE : 0);
    pd.nCopies = WORD(rq->copies);
    pd.nFromPage = WORD(rq->range == RR_PAGES ? rq->from : 1);
    pd.nToPage = WORD(rq->range == RR_PAGES ? rq->to : 1);
    pd.nMinPage = 1;
    pd.nMaxPage = WORD(w ? pagecount(w, n) : 0);
    // a request's pages may lie past what the printer would take
    if (pd.nMaxPage < pd.nToPage) pd.nMaxPage = pd.nToPage;
    if (pd.nMaxPage < pd.nMinPage) pd.nMaxPage = pd.nMinPage;
    if (rq->printer) fromprinter(rq->printer, rq, &pd);
    bool confirmed = PrintDlgW(&pd);
    char16_t names[3 * 256 + 3];
    if (confirmed) {
        devnames(pd.hDevNames, names, sizeof names / sizeof *names);
        rq->range = pd.Flags & PD_SELECTION ? RR_SELECTION : pd.Flags & PD_PAGENUMS ? RR_PAGES : RR_ALL;
        rq->from = pd.nFromPage;
        rq->to = pd.nToPage;
        rq->copies = pd.nCopies;
        rq->collate = pd.Flags & PD_COLLATE;
        if (auto* dm = pd.hDevMode ? static_cast<DEVMODEW*>(GlobalLock(pd.hDevMode)) : nullptr) {
            // a driver that copies and collates itself answers in its mode
            if (dm->dmFields & DM_COPIES) rq->copies = dm->dmCopies;
            if (dm->dmFields & DM_COLLATE) rq->collate = dm->dmCollate == DMCOLLATE_TRUE;
            GlobalUnlock(pd.hDevMode);
        }
    }
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (pd.hDC) DeleteDC(pd.hDC);
    return confirmed ? richedit_setupresult(names, rq, pd.nMaxPage) : 0;
}

}  // namespace

void richedit_install() { richsvc = {getrtf, setrtf, setpagewidth, file, printsetup, print}; }
