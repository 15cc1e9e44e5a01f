// The Printer on the spooler: the printers and the default one for
// PrintList, the DEVMODE kept with the object, its device context and job.
// Every call into the spooler or a driver keeps the floating-point state,
// which drivers may change.
#include <windows.h>
#include <winspool.h>

#include <commdlg.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "appshell/msgbox.h"
#include "controls/richedit.h"
#include "graphics/fonts_win32.h"
#include "graphics/grafx.h"
#include "graphics/grafxcoords.h"
#include "graphics/grafxwin32.h"
#include "graphics/printer.h"
#include "graphics/printer_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/fpround.h"
#include "state/aplerror.h"
#include "state/stack.h"

const wchar_t* printer_outputfile = nullptr;

namespace {

constexpr int SETTINGS = GO_SLOT + 2;   // the object's DEVMODE bytes
constexpr size_t NAMECAP = 256;

// ---- the printers of the system -------------------------------------------------------------------

// The last enumeration, its texts living until the next one.
PRINTER_INFO_5W* listed;
PrinterPorts* listports;
wchar_t defentry[1024 + NAMECAP + 2];

// EnumPrintersW level 5 into listed: the number of printers.
DWORD enumprinters(DWORD flags) {
    DWORD need = 0, count = 0;
    keepfp([&] { return EnumPrintersW(flags, nullptr, 5, nullptr, 0, &need, &count); });
    std::free(listed);
    listed = nullptr;
    if (!need) return 0;
    listed = static_cast<PRINTER_INFO_5W*>(std::malloc(need));
    if (!listed) APLERR(ERR_LIMIT);
    if (!keepfp([&] { return EnumPrintersW(flags, nullptr, 5, reinterpret_cast<BYTE*>(listed), need, &need, &count); }))
        count = 0;
    return count;
}

// The port of printer name from GetPrinterW level 2 (and its driver): false when it has none.
bool printerinfo(const wchar_t* name, wchar_t* driver, wchar_t* port, size_t cap) {
    HANDLE h = nullptr;
    if (!keepfp([&] { return OpenPrinterW(const_cast<wchar_t*>(name), &h, nullptr); })) return false;
    DWORD need = 0;
    keepfp([&] { return GetPrinterW(h, 2, nullptr, 0, &need); });
    auto* info = need ? static_cast<PRINTER_INFO_2W*>(std::malloc(need)) : nullptr;
    bool ok = info && keepfp([&] { return GetPrinterW(h, 2, reinterpret_cast<BYTE*>(info), need, &need); });
    if (ok) {
        if (driver) lstrcpynW(driver, info->pDriverName ? info->pDriverName : L"", int(cap));
        if (port) lstrcpynW(port, info->pPortName ? info->pPortName : L"", int(cap));
    }
    std::free(info);
    ClosePrinter(h);
    return ok;
}

// The default printer's name, port and (when asked) driver: false when there is none.
bool defaultprinter(wchar_t* name, wchar_t* driver, wchar_t* port, size_t cap) {
    wchar_t def[1024];
    DWORD n = 1024;
    name[0] = port[0] = 0;
    if (driver) driver[0] = 0;
    if (!keepfp([&] { return GetDefaultPrinterW(def, &n); })) return false;
    lstrcpynW(name, def, int(cap));
    DWORD count = enumprinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_DEFAULT);
    for (DWORD i = 0; i < count; i++)
        if (listed[i].pPrinterName && lstrcmpW(listed[i].pPrinterName, def) == 0 && listed[i].pPortName)
            lstrcpynW(port, listed[i].pPortName, int(cap));
    if (!port[0] || driver) return printerinfo(def, driver, port, cap) || port[0];
    return true;
}

bool enumerate(PrinterList* out) {
    wchar_t name[NAMECAP], port[NAMECAP];
    defentry[0] = 0;
    if (defaultprinter(name, nullptr, port, NAMECAP)) {
        lstrcpynW(defentry, name, NAMECAP);
        if (port[0]) {
            // the default's first port
            wchar_t* comma = wcschr(port, L',');
            if (comma) *comma = 0;
            lstrcatW(defentry, L",");
            lstrcatW(defentry, port);
        }
    }
    DWORD count = enumprinters(PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_LOCAL);
    std::free(listports);
    listports = count ? static_cast<PrinterPorts*>(std::malloc(count * sizeof(PrinterPorts))) : nullptr;
    if (count && !listports) APLERR(ERR_LIMIT);
    for (DWORD i = 0; i < count; i++)
        listports[i] = PrinterPorts{reinterpret_cast<const char16_t*>(listed[i].pPrinterName),
                                    reinterpret_cast<const char16_t*>(listed[i].pPortName)};
    *out = PrinterList{reinterpret_cast<const char16_t*>(defentry), listports, int(count)};
    return count > 0 || defentry[0];
}

// ---- a Printer's device ------------------------------------------------------------------------------

// The device, port and driver of Printer n: from its PName, else the default printer's.
bool printernames(int32_t n, wchar_t* device, wchar_t* port, wchar_t* driver) {
    W* o = guiobj_at(n);
    W v = o[GO_SLOT];
    UW len = isref(v) ? pocketcount(P(v)) : 0;
    if (!len) return defaultprinter(device, driver, port, NAMECAP);
    char16_t text[NAMECAP * 2];
    if (len >= NAMECAP * 2) len = NAMECAP * 2 - 1;
    for (UW i = 0; i < len; i++) text[i] = gui_charat(P(v), i);
    if (!printer_splitname(text, len, reinterpret_cast<char16_t*>(device), reinterpret_cast<char16_t*>(port), NAMECAP))
        return false;
    return !driver || printerinfo(device, driver, nullptr, NAMECAP);
}

DEVMODEW* storeddevmode(int32_t n) {
    W v = guiobj_at(n)[SETTINGS];
    return isref(v) && pocketcount(P(v)) >= sizeof(DEVMODEW) ? static_cast<DEVMODEW*>(pdata(P(v))) : nullptr;
}

PrinterFields fieldsof(const DEVMODEW& d) {
    return PrinterFields{d.dmFields, d.dmOrientation, d.dmCopies, d.dmPrintQuality, d.dmYResolution,
                         d.dmColor, d.dmDuplex, d.dmCollate};
}
void putfields(DEVMODEW* d, const PrinterFields& f) {
    d->dmFields = f.fields;
    d->dmOrientation = short(f.orientation);
    d->dmCopies = short(f.copies);
    d->dmPrintQuality = short(f.quality);
    d->dmYResolution = short(f.yresolution);
    d->dmColor = short(f.color);
    d->dmDuplex = short(f.duplex);
    d->dmCollate = short(f.collate);
}

// ---- the driver's papers and bins -----------------------------------------------------------------

// A capability list of Printer n's device: its count (0 for none), its
// entries of step bytes into a new byte vector held in slot (a protected
// local), which the heap may move once the list is in it.
int devcaps(int32_t n, WORD cap, size_t step, W* slot) {
    wchar_t device[NAMECAP], port[NAMECAP];
    if (!storeddevmode(n) || !printernames(n, device, port, nullptr)) return 0;
    int count = keepfp([&] { return DeviceCapabilitiesW(device, port, cap, nullptr, storeddevmode(n)); });
    if (count <= 0) return 0;
    W* v = getarray(ET_INT8, 1, UW(count) * step + 2);
    std::memset(pdata(v), 0, UW(count) * step + 2);
    *slot = A(v);
    DEVMODEW* d = storeddevmode(n);
    count = keepfp([&] { return DeviceCapabilitiesW(device, port, cap, static_cast<wchar_t*>(pdata(v)), d); });
    return count > 0 ? count : 0;
}
template <class T>
T* capsat(W slot) { return static_cast<T*>(pdata(P(slot))); }

// The driver's two lists for papers (bins set: for bins), names and numbers, into a and b.
struct CapsPair {
    ProtectedLocal names, numbers;
    int count, width;
};
void readpair(int32_t n, bool bins, CapsPair* c) {
    protpush(&c->names);
    protpush(&c->numbers);
    c->width = bins ? BINNAMEMAX : PAPERNAMEMAX;
    int k = devcaps(n, bins ? DC_BINNAMES : DC_PAPERNAMES, size_t(c->width) * 2, &c->names.pocket);
    int m = devcaps(n, bins ? DC_BINS : DC_PAPERS, sizeof(WORD), &c->numbers.pocket);
    c->count = k < m ? k : m;
}
void droppair(CapsPair* c) {
    protdrop(&c->numbers);
    protdrop(&c->names);
}

// The driver's number of the paper (bins set: bin) named name; -1 for none.
int32_t numbernamed(int32_t n, const char16_t* name, bool bins) {
    CapsPair c;
    readpair(n, bins, &c);
    int i = c.count ? printer_matchname(capsat<char16_t>(c.names.pocket), c.count, c.width, name) : -1;
    int32_t number = i >= 0 ? capsat<WORD>(c.numbers.pocket)[i] : -1;
    droppair(&c);
    return number;
}

// Whether the driver has a paper of exactly height × width tenths of a millimetre.
bool papersized(int32_t n, const int32_t* hw) {
    ProtectedLocal sizes;
    protpush(&sizes);
    int k = devcaps(n, DC_PAPERSIZE, sizeof(POINT), &sizes.pocket);
    bool found = false;
    for (int i = 0; i < k; i++) {
        const POINT& p = capsat<POINT>(sizes.pocket)[i];
        found = found || (p.y == hw[0] && p.x == hw[1]);
    }
    protdrop(&sizes);
    return found;
}

// The name of paper (or bin) number, a new vector; the empty vector for none.
W namenumbered(int32_t n, int32_t number, bool bins) {
    CapsPair c;
    readpair(n, bins, &c);
    char16_t name[PAPERNAMEMAX + 1] = u"";
    for (int i = 0; i < c.count; i++)
        if (capsat<WORD>(c.numbers.pocket)[i] == number) {
            const char16_t* e = capsat<char16_t>(c.names.pocket) + size_t(i) * size_t(c.width);
            int j = 0;
            for (; j < c.width && e[j]; j++) name[j] = e[j];
            name[j] = 0;
            break;
        }
    droppair(&c);
    return A(mkwstr(name));
}

// The staged paper and bin into the DEVMODE of Printer n: false when the
// driver has no such paper or bin.
bool applypaper(int32_t n) {
    const PrinterStage& s = propstage.printer;
    int32_t paper = s.paper[0] ? numbernamed(n, s.paper, false) : 0;
    int32_t bin = s.bin[0] ? numbernamed(n, s.bin, true) : 0;
    if (paper < 0 || bin < 0 || (s.papersize[0] && !papersized(n, s.papersize))) return false;
    DEVMODEW* d = storeddevmode(n);
    if (s.paper[0]) {
        d->dmPaperSize = short(paper);
        d->dmPaperLength = d->dmPaperWidth = 0;
        d->dmFields |= DM_PAPERSIZE;
    } else if (s.papersize[0]) {
        d->dmPaperSize = 0;
        d->dmPaperLength = short(s.papersize[0]);
        d->dmPaperWidth = short(s.papersize[1]);
        d->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    if (s.bin[0]) {
        d->dmDefaultSource = short(bin);
        d->dmFields |= DM_DEFAULTSOURCE;
    }
    return true;
}

HDC createdc(int32_t n, bool measuring) {
    wchar_t device[NAMECAP], port[NAMECAP], driver[NAMECAP];
    if (!printernames(n, device, port, driver)) return nullptr;
    DEVMODEW* d = storeddevmode(n);
    // measuring needs no output port
    return keepfp([&] { return CreateDCW(driver, device, measuring ? L"LPT1:" : port, d); });
}

void closedc(int32_t n) {
    uint8_t* r = guirec(n);
    HDC dc = reinterpret_cast<HDC>(recget<int64_t>(r, PR_HANDLE));
    if (recget<int32_t>(r, PR_JOB)) {
        keepfp([&] { return EndPage(dc); });
        keepfp([&] { return EndDoc(dc); });
        recset<int32_t>(r, PR_JOB, 0);
    }
    if (dc) DeleteDC(dc);
    recset<int64_t>(r, PR_HANDLE, 0);
}

void resetdc(int32_t n) {
    wchar_t device[NAMECAP], port[NAMECAP];
    if (!printernames(n, device, port, nullptr)) return;
    closedc(n);
    recset<int64_t>(guirec(n), PR_HANDLE, int64_t(reinterpret_cast<intptr_t>(createdc(n, false))));
}

void closeprinter(void* h) { ClosePrinter(static_cast<HANDLE>(h)); }

// The driver's DEVMODE for Printer n with the given values applied, into its
// settings slot: false when no printer is found.
bool makedevmode(int32_t n) {
    wchar_t device[NAMECAP], port[NAMECAP];
    if (!printernames(n, device, port, nullptr)) {
        W v = guiobj_at(n)[GO_SLOT];
        char text[336];
        size_t k = 0;
        for (UW i = 0; isref(v) && i < pocketcount(P(v)) && k + 4 < sizeof text - 22; i++) {
            char16_t c = gui_charat(P(v), i);
            k += size_t(WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(&c), 1, text + k, 4, nullptr, nullptr));
        }
        text[k] = 0;
        statusprintf("Invalid PName value: %s", text);
        return false;
    }
    HANDLE h = nullptr;
    if (!keepfp([&] { return OpenPrinterW(device, &h, nullptr); })) return false;
    LONG size = keepfp([&] { return DocumentPropertiesW(nullptr, h, device, nullptr, nullptr, 0); });
    if (size < LONG(sizeof(DEVMODEW))) {
        ClosePrinter(h);
        return false;
    }
    // the printer is closed also when the settings' vector signals WS FULL
    ErrorCleanup undo;
    errclean_push(&undo, closeprinter, h);
    W* v = getarray(ET_INT8, 1, UW(size));
    errclean_pop(&undo);
    std::memset(pdata(v), 0, UW(size));
    W* o = guiobj_at(n);
    if (isref(o[SETTINGS])) _relpref(&o[SETTINGS]);
    o[SETTINGS] = A(v);
    auto* d = static_cast<DEVMODEW*>(pdata(v));
    LONG got = keepfp([&] { return DocumentPropertiesW(nullptr, h, device, d, nullptr, DM_OUT_BUFFER); });
    ClosePrinter(h);
    if (got != IDOK) return false;
    PrinterFields f = fieldsof(*d);
    printer_applystage(&f, propstage.printer);
    putfields(d, f);
    return applypaper(n);
}

void create_printer(GuiCreateResult* r, int32_t n, int) {
    if (!recget<int64_t>(guirec(n), PR_HANDLE)) {
        if (!storeddevmode(n) && !makedevmode(n)) {
            *r = gui_notcreated(n);
            return;
        }
        recset<int32_t>(guirec(n), PR_JOB, 0);
        HDC dc = createdc(n, false);
        if (!dc) {
            *r = gui_notcreated(n, 1, int32_t(GetLastError()));
            return;
        }
        recset<int64_t>(guirec(n), PR_HANDLE, int64_t(reinterpret_cast<intptr_t>(dc)));
    }
    *r = gui_created(n);
}

void devset(int32_t n, int prop) {
    DEVMODEW* d = storeddevmode(n);
    if (!d) return;
    if ((prop == PP_PAPERSIZE || prop == PP_PAPERSOURCE) && !applypaper(n)) APLERR(ERR_DOMAIN);
    d = storeddevmode(n);
    PrinterFields f = fieldsof(*d);
    printer_applystage(&f, propstage.printer);
    putfields(d, f);
    // between pages the context takes the new settings; without one it is made again
    uint8_t* r = guirec(n);
    HDC dc = reinterpret_cast<HDC>(recget<int64_t>(r, PR_HANDLE));
    if ((prop == PP_ORIENTATION || prop == PP_PAPERSIZE || prop == PP_PAPERSOURCE) && dc && recget<int32_t>(r, PR_JOB)) {
        keepfp([&] { return EndPage(dc); });
        bool ok = keepfp([&] { return ResetDCW(dc, d); }) != nullptr;
        keepfp([&] { return StartPage(dc); });
        if (ok) return;
    }
    resetdc(n);
}

W intpair(int32_t a, int32_t b) {
    W* v = getarray(ET_INT32, 1, 2);
    static_cast<int32_t*>(pdata(v))[0] = a;
    static_cast<int32_t*>(pdata(v))[1] = b;
    return A(v);
}

// What the device itself gives: its resolution (x y), or its physical
// page as (height width) in tenths of a millimetre.
W devicevalue(int32_t n, bool page) {
    HDC dc = printer_dc(n);
    bool temporary = dc && dc != reinterpret_cast<HDC>(recget<int64_t>(guirec(n), PR_HANDLE));
    int32_t x = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0, y = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    int32_t h = dc && y ? GetDeviceCaps(dc, PHYSICALHEIGHT) * 254 / y : 0;
    int32_t w = dc && x ? GetDeviceCaps(dc, PHYSICALWIDTH) * 254 / x : 0;
    if (temporary) DeleteDC(dc);
    return page ? intpair(h, w) : intpair(x, y);
}

// A capability list as a nested vector: names of their width, or pairs.
W capsvector(int32_t n, WORD cap) {
    bool names = cap == DC_PAPERNAMES || cap == DC_BINNAMES;
    size_t width = cap == DC_BINNAMES ? BINNAMEMAX : PAPERNAMEMAX;
    ProtectedLocal list;
    protpush(&list);
    int k = devcaps(n, cap, names ? width * 2 : sizeof(POINT), &list.pocket);
    W v = k <= 0 ? A(mkstr8("", 0)) : itemvector(UW(k), [&](UW i) -> W {
        if (!names) {
            const int32_t* p = capsat<int32_t>(list.pocket) + 2 * i;
            return cap == DC_PAPERSIZE ? intpair(p[1], p[0]) : intpair(p[0], p[1]);
        }
        size_t len = 0;
        while (len < width && capsat<char16_t>(list.pocket)[i * width + len]) len++;
        W* e = getarray(ET_WCHAR16, 1, len);
        std::memcpy(pdata(e), capsat<char16_t>(list.pocket) + i * width, len * 2);
        return A(e);
    });
    protdrop(&list);
    return v;
}

W devget(int32_t n, int prop) {
    DEVMODEW* d = storeddevmode(n);
    if (!d) return 0;
    if (W v = printer_fieldvalue(prop, fieldsof(*d))) return v;
    switch (prop) {
    case PP_RESOLUTION: return devicevalue(n, false);
    case PP_PAPERSIZE:
        if ((d->dmFields & DM_PAPERSIZE) && d->dmPaperSize) return namenumbered(n, d->dmPaperSize, false);
        if ((d->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == (DM_PAPERLENGTH | DM_PAPERWIDTH))
            return intpair(d->dmPaperLength, d->dmPaperWidth);
        return devicevalue(n, true);
    case PP_PAPERSOURCE:
        return d->dmFields & DM_DEFAULTSOURCE ? namenumbered(n, d->dmDefaultSource, true) : A(mkstr8("", 0));
    case PP_PAPERSOURCES: return capsvector(n, DC_BINNAMES);
    case PP_RESOLUTIONS: return capsvector(n, DC_ENUMRESOLUTIONS);
    case PP_PAPERSIZES: {
        ProtectedLocal names, sizes;
        protpush(&names, capsvector(n, DC_PAPERNAMES));
        protpush(&sizes, capsvector(n, DC_PAPERSIZE));
        UW k = pocketcount(P(names.pocket)), m = pocketcount(P(sizes.pocket));
        W v = itemvector(k ? k : m, [&](UW i) {
            return itemvector(2, [&](UW j) {
                W from = j == 0 ? names.pocket : sizes.pocket;
                UW count = j == 0 ? k : m;
                if (i < count && ptype(P(from)) == ET_NESTED) return si_ref(static_cast<W*>(pdata(P(from)))[i]);
                return j == 0 ? A(mkstr8("", 0)) : intpair(0, 0);
            });
        });
        protdrop(&sizes);
        protdrop(&names);
        return v;
    }
    default: return 0;
    }
}

void method(int32_t n, int32_t ev) {
    uint8_t* r = guirec(n);
    HDC dc = reinterpret_cast<HDC>(recget<int64_t>(r, PR_HANDLE));
    int32_t job = recget<int32_t>(r, PR_JOB);
    switch (ev) {
    case PM_PRINT:
        if (!dc || !job) return;
        keepfp([&] { return EndPage(dc); });
        keepfp([&] { return EndDoc(dc); });
        recset<int32_t>(r, PR_JOB, 0);
        return;
    case PM_NEWPAGE:
        if (!dc || !job) return;
        keepfp([&] { return EndPage(dc); });
        keepfp([&] { return StartPage(dc); });
        return;
    case PM_ABORT:
        if (!job) return;
        recset<int32_t>(r, PR_JOB, 0);
        keepfp([&] { return AbortDoc(dc); });
        // a context whose job was cancelled may start no other: the next job has a new one
        resetdc(n);
        return;
    case PM_SETUP: {
        wchar_t device[NAMECAP], port[NAMECAP];
        HANDLE h = nullptr;
        if (!storeddevmode(n) || !printernames(n, device, port, nullptr) ||
            !keepfp([&] { return OpenPrinterW(device, &h, nullptr); }))
            return;
        // the dialog runs a message loop, in which the heap may move: it
        // works on a copy, written back while the Printer still keeps as much
        UW size = pocketcount(P(guiobj_at(n)[SETTINGS]));
        auto* d = static_cast<DEVMODEW*>(std::malloc(size));
        if (!d) {
            ClosePrinter(h);
            return;
        }
        std::memcpy(d, storeddevmode(n), size);
        HWND focus = GetFocus();
        LONG ok = keepfp([&] {
            return DocumentPropertiesW(nullptr, h, device, d, d, DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
        });
        ClosePrinter(h);
        bool kept = ok == IDOK && guiobj_at(n) && storeddevmode(n) && pocketcount(P(guiobj_at(n)[SETTINGS])) == size;
        if (kept) std::memcpy(storeddevmode(n), d, size);
        std::free(d);
        if (kept) resetdc(n);
        if (focus && IsWindow(focus)) SetFocus(focus);
        return;
    }
    default: return;
    }
}

}  // namespace

HDC printer_keptdc(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_PRINTER ? reinterpret_cast<HDC>(recget<int64_t>(r, PR_HANDLE)) : nullptr;
}

HDC printer_dc(int32_t n) {
    if (guirec_class(n) != GC_PRINTER) return nullptr;
    if (HDC dc = printer_keptdc(n)) return dc;
    return createdc(n, true);
}

bool printer_begin(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_PRINTER) return false;
    HDC dc = reinterpret_cast<HDC>(recget<int64_t>(r, PR_HANDLE));
    if (dc && !recget<int32_t>(r, PR_JOB)) {
        wchar_t docname[NAMECAP] = L"";
        W name = gui_objnsname(n);
        UW len = pocketcount(P(name));
        if (len >= NAMECAP) len = NAMECAP - 1;
        for (UW i = 0; i < len; i++) docname[i] = wchar_t(gui_charat(P(name), i));
        docname[len] = 0;
        _relpref(&name);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = docname;
        info.lpszOutput = printer_outputfile;
        int job = keepfp([&] { return StartDocW(dc, &info); });
        r = guirec(n);
        recset<int32_t>(r, PR_JOB, job > 0 ? job : 0);
        if (job > 0) keepfp([&] { return StartPage(dc); });
    }
    return dc && recget<int32_t>(r, PR_JOB);
}

bool printer_drawchild(int32_t n, int32_t printer) {
    if (!printer_begin(printer)) return false;
    HDC dc = printer_dc(printer);
    int saved = SaveDC(dc);
    grafxds.dc = dc;
    grafx_setarea(printer);
    grafx_drawone(n);
    grafxds.dc = nullptr;
    RestoreDC(dc, saved);
    return true;
}

bool printer_port(const wchar_t* name, wchar_t* port, size_t cap) { return printerinfo(name, nullptr, port, cap); }

void printer_fillcombo(HWND combo, const wchar_t* stored) {
    static wchar_t names[2048];
    GetProfileStringW(L"devices", nullptr, L"", names, 2048);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* p = names; *p; p += std::wcslen(p) + 1)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
    wchar_t current[256];
    DWORD n = 256;
    if (stored && stored[0]) lstrcpynW(current, stored, 256);
    else if (!GetDefaultPrinterW(current, &n)) current[0] = 0;
    LRESULT k = SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(current));
    if (k != CB_ERR) SendMessageW(combo, CB_SETCURSEL, WPARAM(k), 0);
}

bool printer_chosen(HWND combo, wchar_t* name, int cap) {
    LRESULT k = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    name[0] = 0;
    if (k == CB_ERR || SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(k), 0) >= cap) return false;
    return SendMessageW(combo, CB_GETLBTEXT, WPARAM(k), reinterpret_cast<LPARAM>(name)) > 0;
}

void printer_showport(HWND combo, HWND label) {
    wchar_t name[256], port[256] = L"";
    if (printer_chosen(combo, name, 256)) printer_port(name, port, 256);
    SetWindowTextW(label, port);
}

void printer_properties(HWND combo, HWND owner) {
    wchar_t name[256];
    HANDLE h = nullptr;
    if (!printer_chosen(combo, name, 256) || !OpenPrinterW(name, &h, nullptr)) return;
    printer_devmodecache(name, h, owner);
    ClosePrinter(h);
}

HDC defaultprinter_dc() {
    wchar_t name[NAMECAP], driver[NAMECAP], port[NAMECAP];
    if (!defaultprinter(name, driver, port, NAMECAP)) return nullptr;
    return keepfp([&] { return CreateDCW(driver, name, port, nullptr); });
}

HDC printerdc_fromtext(const wchar_t* text) {
    size_t len = text ? size_t(lstrlenW(text)) : 0;
    if (!len) return defaultprinter_dc();
    wchar_t device[NAMECAP], driver[NAMECAP], port[NAMECAP];
    char16_t* parts[3] = {reinterpret_cast<char16_t*>(device), reinterpret_cast<char16_t*>(driver),
                          reinterpret_cast<char16_t*>(port)};
    if (printer_split(reinterpret_cast<const char16_t*>(text), len, parts, 3, NAMECAP) < 3) return nullptr;
    return keepfp([&] { return CreateDCW(driver, device, port, nullptr); });
}

int32_t printer_pagewidth(bool reload) {
    static int32_t width;
    static bool known;
    if (known && !reload) return width;
    HDC dc = defaultprinter_dc();
    width = dc ? printer_twips(GetDeviceCaps(dc, HORZSIZE)) : 10080;
    if (dc) DeleteDC(dc);
    known = true;
    return width;
}

bool printer_names(int32_t n, wchar_t* device, wchar_t* driver, wchar_t* port) {
    return guirec_class(n) == GC_PRINTER && printernames(n, device, port, driver);
}

const DEVMODEW* printer_devmode(int32_t n) { return guirec_class(n) == GC_PRINTER ? storeddevmode(n) : nullptr; }

namespace {
// The configuration dialog's DEVMODE and the device it belongs to.
DEVMODEW* configmode;
wchar_t configdevice[NAMECAP];
}  // namespace

LONG printer_devmodecache(const wchar_t* device, HANDLE printer, HWND owner) {
    wchar_t* name = const_cast<wchar_t*>(device);
    if (configmode && lstrcmpW(configdevice, device) == 0)
        return keepfp([&] {
            return DocumentPropertiesW(owner, printer, name, configmode, configmode,
                                       DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
        });
    printer_configdiscard();
    LONG size = keepfp([&] { return DocumentPropertiesW(owner, printer, name, nullptr, nullptr, 0); });
    if (size < LONG(sizeof(DEVMODEW))) return -1;
    configmode = static_cast<DEVMODEW*>(std::calloc(1, size_t(size)));
    if (!configmode) return -1;
    lstrcpynW(configdevice, device, NAMECAP);
    // a device met for the first time starts from the driver's own settings
    return keepfp([&] { return DocumentPropertiesW(owner, printer, name, configmode, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER); });
}

void printer_configdiscard() {
    std::free(configmode);
    configmode = nullptr;
    configdevice[0] = 0;
}

const DEVMODEW* printer_configdevmode(const wchar_t** device) {
    if (device) *device = configdevice;
    return configmode;
}

SessionPrintFont sessionprintfont = {L"Courier New", 10, FW_NORMAL, false};

void printerfont_show(HWND label) {
    wchar_t text[256];
    std::swprintf(text, 256, L"%ls ,  %d", sessionprintfont.face, int(sessionprintfont.points));
    SetWindowTextW(label, text);
}

bool printerfont_canchoose() {
    HDC dc = defaultprinter_dc();
    if (dc) DeleteDC(dc);
    return dc != nullptr;
}

bool printerfont_choose(HWND owner) {
    HDC dc = defaultprinter_dc();
    if (!dc) return false;
    // the dialog gives sizes in the screen's points
    HDC screen = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(sessionprintfont.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    lf.lfWeight = sessionprintfont.weight;
    lf.lfItalic = sessionprintfont.italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, sessionprintfont.face, LF_FACESIZE);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.hDC = dc;
    cf.lpLogFont = &lf;
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_PRINTERFONTS;
    bool ok = keepfp([&] { return ChooseFontW(&cf); });
    DeleteDC(dc);
    if (!ok) return false;
    lstrcpynW(sessionprintfont.face, lf.lfFaceName, LF_FACESIZE);
    sessionprintfont.points = cf.iPointSize / 10;
    sessionprintfont.weight = lf.lfWeight;
    sessionprintfont.italic = lf.lfItalic != 0;
    return true;
}

bool printer_destroy(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_PRINTER) return false;
    closedc(n);
    return true;
}

void printer_install() {
    guisvc.create[GC_PRINTER] = create_printer;
    printer_enumerate = enumerate;
    printer_devset = devset;
    printer_devget = devget;
    printer_method = method;
    // the fonts of a Printer's children are made on its own context, its
    // drawn children drawn on its page, and a RichEdit prints on its job
    fontprinterdc = printer_keptdc;
    grafx_printerhook = printer_drawchild;
    richedit_printerbegin = [](int32_t p) { return printer_begin(p) ? intptr_t(printer_keptdc(p)) : intptr_t(0); };
}
