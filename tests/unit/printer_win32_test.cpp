// The Printer on a printer of the spooler: a test printer of our own (the
// system's PostScript driver with a small PPD, the default printer), its
// DEVMODE settings read back, its job's pages in the PostScript it writes,
// and PrintList.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "graphics/printconfig_win32.h"
#include "graphics/printer.h"
#include "graphics/printer_win32.h"
#include "graphics/printjob_win32.h"
#include "dialogcloser_win32.h"
#include "guiwinfixture.h"

namespace {

const char ppd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QUOREL.PPD\"\n*Manufacturer: \"Quorel\"\n"
    "*Product: \"(Quorel Test)\"\n*ModelName: \"Quorel Test PS\"\n*ShortNickName: \"Quorel Test PS\"\n"
    "*NickName: \"Quorel Test PS\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
    "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
    "*TTRasterizer: Type42\n*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
    "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n*DefaultPaperDimension: A4\n"
    "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";

wchar_t drivername[] = L"Wine PostScript Driver";
wchar_t printername[] = L"Quorel Test PS";
// A second printer on the same driver, not the default.
wchar_t secondname[] = L"Quorel Test PS 2";

// Printer name on the test driver and the file port; one that is so already
// is kept, since the test processes that run beside this one share the
// spooler and may be printing on it.
bool addprinter(wchar_t* name) {
    HANDLE old = nullptr;
    if (OpenPrinterW(name, &old, nullptr)) {
        DWORD n = 0;
        GetPrinterW(old, 2, nullptr, 0, &n);
        std::vector<BYTE> info(n ? n : 1);
        auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        bool ours = n && GetPrinterW(old, 2, info.data(), n, &n) && !lstrcmpW(pi->pDriverName, drivername) &&
                    !lstrcmpW(pi->pPortName, L"FILE:");
        if (!ours) DeletePrinter(old);
        ClosePrinter(old);
        if (ours) return true;
    }
    PRINTER_INFO_2W pi{};
    pi.pPrinterName = name;
    pi.pPortName = const_cast<wchar_t*>(L"FILE:");
    pi.pDriverName = drivername;
    pi.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    pi.pDatatype = const_cast<wchar_t*>(L"RAW");
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
    if (!h) return false;
    ClosePrinter(h);
    return true;
}

// Whether the file holds exactly the len bytes of text.
bool fileholds(const std::wstring& file, const char* text, DWORD len) {
    HANDLE f = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::vector<char> got(len + 1);
    DWORD n = 0;
    bool same = ReadFile(f, got.data(), len + 1, &n, nullptr) && n == len && !std::memcmp(got.data(), text, len);
    CloseHandle(f);
    return same;
}

// The test printers and their driver, added once for the process (kept from an
// earlier run or a test process beside this one). The processes make them one
// at a time, and the PPD is written only when it differs: a driver beside this
// one may be reading it.
bool addtestprinter() {
    HANDLE lock = CreateMutexW(nullptr, FALSE, L"QuorelTestPrinters");
    if (!lock) return false;
    WaitForSingleObject(lock, INFINITE);
    bool ok = [] {
        wchar_t dir[MAX_PATH];
        DWORD n = 0;
        if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir, &n))
            return false;
        std::wstring file = std::wstring(dir) + L"\\3\\quorel.ppd";
        if (!fileholds(file, ppd, sizeof ppd - 1)) {
            CreateDirectoryW((std::wstring(dir) + L"\\3").c_str(), nullptr);
            HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (f == INVALID_HANDLE_VALUE) return false;
            DWORD wrote = 0;
            WriteFile(f, ppd, sizeof ppd - 1, &wrote, nullptr);
            CloseHandle(f);
        }
        DRIVER_INFO_3W di{};
        di.cVersion = 3;
        di.pName = drivername;
        di.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
        di.pDataFile = const_cast<wchar_t*>(L"quorel.ppd");
        di.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
        if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&di))) return false;
        return addprinter(printername) && addprinter(secondname) && SetDefaultPrinterW(printername);
    }();
    ReleaseMutex(lock);
    CloseHandle(lock);
    return ok;
}

class GuiPrinter : public GuiWindowFixture {
protected:
    static void SetUpTestSuite() { added = addtestprinter(); }
    void TearDown() override {
        printer_outputfile = nullptr;
        GuiWindowFixture::TearDown();
    }
    static bool added;
    static bool failswith(const std::u32string& line, const std::u32string& message) {
        return holds(U"(⊂'" + message + U"')≡{0::⊂⎕DMX.Message ⋄ ⊂''⊣" + line + U"}0");
    }
};
bool GuiPrinter::added;

TEST_F(GuiPrinter, APNameWithoutAPortMakesNoPrinter) {
    uint64_t before = statuslines;
    EXPECT_EQ(runquiet(U"'P'⎕WC'Printer'('PName' 'nocomma')"), uint32_t(ERR_LIMIT));
    EXPECT_EQ(statuslines, before + 1) << "Invalid PName value: nocomma";
    EXPECT_TRUE(failswith(U"'P'⎕WC'Printer'('PName' 'nocomma')", U"The object could not be created"));
    EXPECT_TRUE(holds(U"0=⎕NC'P'"));
}

TEST_F(GuiPrinter, TheDefaultPrinterIsNamedAndListedFirst) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    run(U"'P'⎕WC'Printer'");
    EXPECT_TRUE(holds(U"'Quorel Test PS,FILE:'≡P.PName"));
    EXPECT_TRUE(holds(U"'Quorel Test PS,FILE:'≡⊃'.'⎕WG'PrintList'"));
    EXPECT_TRUE(holds(U"1=+/(⊂'Quorel Test PS,FILE:')≡¨'.'⎕WG'PrintList'"));
    run(U"'Q'⎕WC'Printer'('PName' 'Quorel Test PS,FILE:')");
    EXPECT_TRUE(holds(U"'Quorel Test PS,FILE:'≡Q.PName"));
}

TEST_F(GuiPrinter, DeviceSettingsReadBackFromTheDevmode) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    run(U"'P'⎕WC'Printer'('Orientation' 'Landscape')('Copies' 2)");
    EXPECT_TRUE(holds(U"'Landscape'≡P.Orientation"));
    EXPECT_TRUE(holds(U"2≡P.Copies"));
    EXPECT_TRUE(failswith(U"P.Orientation←'Sideways'", U"Invalid orientation type: Sideways"));
    EXPECT_TRUE(holds(U"'Landscape'≡P.Orientation")) << "kept after the refusal";
    run(U"P.Orientation←'portrait'");
    EXPECT_TRUE(holds(U"'Portrait'≡P.Orientation"));
    run(U"P.Resolution←'medium'");
    EXPECT_TRUE(holds(U"'Medium'≡P.Resolution"));
    run(U"P.Resolution←600 600");
    EXPECT_TRUE(holds(U"600 600≡P.Resolution"));
    run(U"P.PrintRange←'Pages' 3");
    EXPECT_TRUE(holds(U"('Pages' 3 3)≡P.PrintRange"));
    run(U"P.PrintRange←'Pages' 2 5 9");
    EXPECT_TRUE(holds(U"('Pages' 2 5 9)≡P.PrintRange"));
}

TEST_F(GuiPrinter, PapersAreFoundInTheDriversList) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    run(U"'P'⎕WC'Printer'('PaperSize' 'a4')");
    EXPECT_TRUE(holds(U"'A4'≡P.PaperSize"));
    // the PPD's A4 of 595 × 842 points, in tenths of a millimetre as the driver rounds them
    EXPECT_TRUE(holds(U"(('A4' (2970 2099))('US Letter' (2794 2159)))≡P.PaperSizes"));
    // a name the driver lacks that begins with one it has is that paper
    run(U"P.PaperSize←'A4 Wide'");
    EXPECT_TRUE(holds(U"'A4'≡P.PaperSize"));
    run(U"P.PaperSize←2794 2159");
    EXPECT_TRUE(holds(U"2794 2159≡P.PaperSize"));
    EXPECT_EQ(runquiet(U"P.PaperSize←'Legal'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"P.PaperSize←100 100"), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"2794 2159≡P.PaperSize")) << "kept after the refusal";
    run(U"P.PaperSize←'us letter'");
    EXPECT_TRUE(holds(U"'US Letter'≡P.PaperSize"));
    EXPECT_EQ(runquiet(U"'Q'⎕WC'Printer'('PaperSize' 'Legal')"), uint32_t(ERR_LIMIT));
    EXPECT_TRUE(holds(U"2=≢P.Resolution"));
}

TEST_F(GuiPrinter, TheSessionPrintsOnTheDefaultPrinter) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    HDC dc = defaultprinter_dc();
    ASSERT_NE(dc, nullptr);
    int32_t mm = GetDeviceCaps(dc, HORZSIZE);
    DeleteDC(dc);
    EXPECT_EQ(printer_pagewidth(true), printer_twips(mm));
    EXPECT_GT(printer_pagewidth(false), 11000) << "an A4 page";
    for (const wchar_t* text : {L"", L"Quorel Test PS,Wine PostScript Driver,FILE:"}) {
        HDC t = printerdc_fromtext(text);
        EXPECT_NE(t, nullptr);
        if (t) DeleteDC(t);
    }
    EXPECT_EQ(printerdc_fromtext(L"Quorel Test PS,,FILE:"), nullptr) << "no driver";
}

// The pages of a PostScript file: the text before each showpage (none
// when there is no file).
std::vector<std::string> pagesin(const std::string& file) {
    std::vector<std::string> pages;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return pages;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    for (size_t at = 0, end; (end = text.find("showpage", at)) != std::string::npos; at = end + 8)
        pages.push_back(text.substr(at, end - at));
    return pages;
}
int pagesof(const std::string& file) { return int(pagesin(file).size()); }

TEST_F(GuiPrinter, AJobOfTwoPagesIsWrittenAsTwoPages) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "quorel-printer.ps";
    std::wstring wfile(file.begin(), file.end());
    DeleteFileA(file.c_str());
    printer_outputfile = wfile.c_str();
    run(U"'P'⎕WC'Printer'");
    int32_t n = objectnamed("P");
    // with no job NewPage and Abort do nothing
    run(U"2 ⎕NQ'P' 'NewPage'");
    run(U"2 ⎕NQ'P' 'Abort'");
    EXPECT_EQ(recget<int32_t>(guirec(n), PR_JOB), 0);
    // two Rects, a new page, one Rect: drawn as drawn objects are
    run(U"'P.R1'⎕WC'Rect'(100 100)(300 300)('Coord' 'Pixel')");
    run(U"'P.R2'⎕WC'Rect'(200 200)(300 300)('Coord' 'Pixel')('FillCol' 255 0 0)('FStyle' 0)");
    ASSERT_TRUE(printer_drawchild(objectnamed("P.R1"), n));
    EXPECT_NE(recget<int32_t>(guirec(n), PR_JOB), 0) << "the first drawing starts the job";
    ASSERT_TRUE(printer_drawchild(objectnamed("P.R2"), n));
    run(U"2 ⎕NQ'P' 'NewPage'");
    run(U"'P.R3'⎕WC'Rect'(50 50)(250 250)('Coord' 'Pixel')");
    ASSERT_TRUE(printer_drawchild(objectnamed("P.R3"), n)) << "the job runs on";
    run(U"2 ⎕NQ'P' 'Print'");
    EXPECT_EQ(recget<int32_t>(guirec(n), PR_JOB), 0);
    std::vector<std::string> pages = pagesin(file);
    ASSERT_EQ(pages.size(), 2u);
    // the PostScript driver draws in its own units: the Pixel points as given
    EXPECT_NE(pages[0].find("100 100 moveto"), std::string::npos);
    EXPECT_NE(pages[0].find("200 200 moveto"), std::string::npos);
    EXPECT_NE(pages[0].find("1.00 0.00 0.00 setrgbcolor"), std::string::npos) << "the red fill";
    EXPECT_EQ(pages[1].find("100 100 moveto"), std::string::npos);
    EXPECT_NE(pages[1].find("50 50 moveto"), std::string::npos);
    HDC dc = printer_dc(n);
    // an aborted job leaves no pages behind
    DeleteFileA(file.c_str());
    ASSERT_TRUE(printer_begin(n));
    Rectangle(dc, 50, 50, 300, 300);
    run(U"2 ⎕NQ'P' 'Abort'");
    EXPECT_EQ(recget<int32_t>(guirec(n), PR_JOB), 0);
    EXPECT_EQ(pagesof(file), 0);
    // a Printer that goes ends its job: the page drawn is printed
    ASSERT_TRUE(printer_begin(n)) << "a job after the one cancelled";
    Rectangle(printer_dc(n), 50, 50, 300, 300);
    run(U"⎕EX'P'");
    EXPECT_EQ(pagesof(file), 1);
    // a job's orientation changes between its pages: the page it was set on ends
    run(U"'P'⎕WC'Printer'");
    n = objectnamed("P");
    ASSERT_TRUE(printer_begin(n));
    run(U"P.Orientation←'Landscape'");
    EXPECT_NE(recget<int32_t>(guirec(n), PR_JOB), 0) << "the job runs on";
    run(U"2 ⎕NQ'P' 'NewPage'");
    run(U"2 ⎕NQ'P' 'Print'");
    EXPECT_EQ(pagesof(file), 3);
    EXPECT_TRUE(holds(U"'Landscape'≡P.Orientation"));
}

// The driver's dialog: its Landscape button clicked (the orientation
// is on its first page).
BOOL CALLBACK clicklandscape(HWND w, LPARAM) {
    wchar_t text[64] = {};
    GetWindowTextW(w, text, 63);
    if (std::wstring(text).find(L"Landscape") != std::wstring::npos) SendMessageW(w, BM_CLICK, 0, 0);
    return TRUE;
}
void tolandscape(HWND sheet) { EnumChildWindows(sheet, clicklandscape, 0); }

TEST_F(GuiPrinter, SetupShowsTheDriversDialogOnThePrintersSettings) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    run(U"'P'⎕WC'Printer'");
    int32_t n = objectnamed("P");
    {
        DialogCloser closer(IDCANCEL, tolandscape);
        ASSERT_TRUE(closer.started());
        run(U"2 ⎕NQ'P' 'Setup'");
        EXPECT_EQ(closer.answered(), 1) << "one dialog, cancelled";
    }
    // (Wine's driver answers IDOK also when cancelled: the context is then made again)
    EXPECT_TRUE(holds(U"'Portrait'≡P.Orientation")) << "a cancelled dialog changes nothing";
    {
        DialogCloser closer(IDOK, tolandscape);
        run(U"2 ⎕NQ'P' 'Setup'");
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_TRUE(holds(U"'Landscape'≡P.Orientation")) << "the settings chosen are the Printer's";
    HDC dc = printer_keptdc(n);
    ASSERT_NE(dc, nullptr) << "the context is made again";
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)) << "on the new settings";
    // a running job ends on its page when the context is made again
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "quorel-setup.ps";
    std::wstring wfile(file.begin(), file.end());
    DeleteFileA(file.c_str());
    printer_outputfile = wfile.c_str();
    ASSERT_TRUE(printer_begin(n));
    Rectangle(printer_keptdc(n), 50, 50, 300, 300);
    {
        DialogCloser closer(IDOK);
        run(U"2 ⎕NQ'P' 'Setup'");
    }
    EXPECT_EQ(recget<int32_t>(guirec(n), PR_JOB), 0);
    EXPECT_EQ(pagesof(file), 1);
}

// What the print dialog showed: its printer and copies.
std::wstring shownprinter, showncopies;
void lookatprint(HWND dialog) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, cmb4, text, 255);
    shownprinter = text;
    GetDlgItemTextW(dialog, edt3, text, 255);
    showncopies = text;
}

TEST_F(GuiPrinter, APrintersPrintSetupStartsFromItsPrinter) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    run(U"'F'⎕WC'Form'");
    run(U"'F.R'⎕WC'RichEdit'");
    run(U"'Q'⎕WC'Printer'('PName' 'Quorel Test PS 2,FILE:')");
    shownprinter.clear();
    showncopies.clear();
    {
        DialogCloser closer(IDOK, lookatprint);
        run(U"res←2⎕NQ'F.R' 'RTFPrintSetup' ('Pages' 1 1 'Q') 3 0");
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(shownprinter, L"Quorel Test PS 2") << "not the default printer";
    EXPECT_EQ(showncopies, L"3") << "the copies asked, through the DEVMODE";
    // the driver's name as the dialog gives it (Wine: its file)
    EXPECT_TRUE(holds(U"('Quorel Test PS 2' 'FILE:')≡(','(≠⊆⊢)⊃res)[1 3]"));
    EXPECT_TRUE(holds(U"3=≢','(≠⊆⊢)⊃res"));
    EXPECT_TRUE(holds(U"3≡3⊃res"));
    // without a Printer the dialog starts on the default printer
    {
        DialogCloser closer(IDOK, lookatprint);
        run(U"res←2⎕NQ'F.R' 'RTFPrintSetup' ('Pages' 1 1) 2 0");
    }
    EXPECT_EQ(shownprinter, L"Quorel Test PS");
    EXPECT_TRUE(holds(U"('Quorel Test PS' 'FILE:')≡(','(≠⊆⊢)⊃res)[1 3]"));
    {
        DialogCloser closer(IDCANCEL);
        EXPECT_TRUE(holds(U"''≡2⎕NQ'F.R' 'RTFPrintSetup' ('Pages' 1 1 'Q')"));
    }
}

TEST_F(GuiPrinter, TheConfigurationDevmodeIsKeptForItsDevice) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(printername, &h, nullptr));
    const wchar_t* device = nullptr;
    {
        DialogCloser closer(IDOK, tolandscape);
        EXPECT_EQ(printer_devmodecache(printername, h, nullptr), IDOK);
    }
    const DEVMODEW* kept = printer_configdevmode(&device);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::wstring(device), printername);
    EXPECT_EQ(kept->dmOrientation, DMORIENT_LANDSCAPE);
    // the same device again starts from what was chosen
    {
        DialogCloser closer(IDCANCEL);
        // (Wine's driver answers IDOK also when cancelled)
        printer_devmodecache(printername, h, nullptr);
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(printer_configdevmode(nullptr), kept) << "the same buffer";
    EXPECT_EQ(kept->dmOrientation, DMORIENT_LANDSCAPE);
    ClosePrinter(h);
    // another device starts from its driver's settings
    ASSERT_TRUE(OpenPrinterW(secondname, &h, nullptr));
    {
        DialogCloser closer(IDOK);
        EXPECT_EQ(printer_devmodecache(secondname, h, nullptr), IDOK);
    }
    kept = printer_configdevmode(&device);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::wstring(device), secondname);
    EXPECT_EQ(kept->dmOrientation, DMORIENT_PORTRAIT);
    ClosePrinter(h);
    // a device the driver knows nothing of shows no dialog and keeps nothing
    {
        DialogCloser closer(IDOK);
        EXPECT_EQ(printer_devmodecache(L"Quorel No Such Printer", nullptr, nullptr), -1);
        EXPECT_EQ(closer.answered(), 0);
    }
    EXPECT_EQ(printer_configdevmode(nullptr), nullptr);
}

TEST_F(GuiPrinter, ThePrintingFontIsChosenFromThePrintersFonts) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    SessionPrintFont was = sessionprintfont;
    sessionprintfont = SessionPrintFont{L"Courier", 12, FW_BOLD, false};
    {
        DialogCloser closer(IDCANCEL);
        EXPECT_FALSE(printerfont_choose(nullptr));
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(sessionprintfont.points, 12) << "kept when cancelled";
    {
        DialogCloser closer(IDOK);
        EXPECT_TRUE(printerfont_choose(nullptr));
    }
    // confirmed as shown: the font it started from, in whole points
    EXPECT_EQ(std::wstring(sessionprintfont.face), L"Courier");
    EXPECT_EQ(sessionprintfont.points, 12);
    EXPECT_EQ(sessionprintfont.weight, FW_BOLD);
    sessionprintfont = was;
}

// What the helper thread saw in the configuration dialog, and what it changes.
struct ConfigSeen {
    std::wstring printer, port, font;
    int checked;                     // the radio of what to print that was checked
    bool thislog, seltext, header;   // enabled: those radios, the header field
};
ConfigSeen seen;
std::wstring itemtext(HWND d, int id) {
    wchar_t t[256] = {};
    GetDlgItemTextW(d, id, t, 255);
    return t;
}
void lookatconfig(HWND d) {
    seen.printer = itemtext(d, PC_PRINTER);
    seen.port = itemtext(d, PC_PORTTEXT);
    seen.font = itemtext(d, PC_FONTTEXT);
    seen.checked = 0;
    for (int id = PC_ENTIRE; id <= PC_SELTEXT; id++)
        if (IsDlgButtonChecked(d, id) == BST_CHECKED) seen.checked = id;
    seen.thislog = IsWindowEnabled(GetDlgItem(d, PC_THISLOG));
    seen.seltext = IsWindowEnabled(GetDlgItem(d, PC_SELTEXT));
    seen.header = IsWindowEnabled(GetDlgItem(d, PC_HEADERTEXT));
}
// Looks, then chooses the second printer, a header and the selection only.
void fillconfig(HWND d) {
    lookatconfig(d);
    HWND combo = GetDlgItem(d, PC_PRINTER);
    SendMessageW(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(secondname));
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(PC_PRINTER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SendMessageW(GetDlgItem(d, PC_DOHEADER), BM_CLICK, 0, 0);
    SetDlgItemTextW(d, PC_HEADERTEXT, L"{OBJNAME} page {PAGE}");
    SendMessageW(GetDlgItem(d, PC_SELTEXT), BM_CLICK, 0, 0);
    seen.header = IsWindowEnabled(GetDlgItem(d, PC_HEADERTEXT));
    seen.port = itemtext(d, PC_PORTTEXT);
}

// The settings store of a test: a key of its own under HKEY_CURRENT_USER,
// named by INIFILE, gone at the end.
struct TestSettingsKey {
    char key8[64];
    wchar_t key[64];
    TestSettingsKey() {
        std::snprintf(key8, sizeof key8, "Software\\QuorelPrintTest%lu", GetCurrentProcessId());
        for (size_t i = 0; i <= std::strlen(key8); i++) key[i] = wchar_t(key8[i]);
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
        setenv("INIFILE", key8, 1);
        regbasereset();
    }
    ~TestSettingsKey() {
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
        unsetenv("INIFILE");
        regbasereset();
    }
    // A value as the registry holds it under the key's Printing subkey.
    std::wstring stored(const wchar_t* name) const {
        wchar_t v[4096] = L"<none>";
        DWORD size = sizeof v;
        RegGetValueW(HKEY_CURRENT_USER, (std::wstring(key) + L"\\Printing").c_str(), name, RRF_RT_REG_SZ, nullptr, v,
                     &size);
        return v;
    }
};

// The configuration dialog shows the printing settings of the settings store
// (the default printer when none is stored) and stores there what OK
// confirms, for the next start; Cancel keeps them.
TEST_F(GuiPrinter, TheConfigurationDialogStoresWhatItShows) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    TestSettingsKey store;
    SessionPrintFont font = sessionprintfont;
    sessionprintfont = SessionPrintFont{L"Courier", 12, FW_NORMAL, false};
    static const PrintSettings start = {L"", false, true, L"", L"{PAGE}", PRINT_ENTIRE};
    ASSERT_TRUE(printsettings_write(start));
    static PrintSettings got;
    {
        DialogCloser closer(IDOK, fillconfig);
        EXPECT_EQ(printconfig_open(nullptr, PRINTKIND_WINDOW, true), 1);
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(seen.printer, printername) << "the default printer";
    EXPECT_EQ(seen.font, L"Courier ,  12");
    EXPECT_EQ(seen.checked, PC_ENTIRE);
    EXPECT_FALSE(seen.thislog) << "a window's text has no log";
    EXPECT_TRUE(seen.seltext);
    EXPECT_TRUE(seen.header) << "the header's field follows its box";
    EXPECT_FALSE(seen.port.empty()) << "the chosen printer's port";
    printsettings_read(&got);
    EXPECT_EQ(std::wstring(got.printer), secondname);
    EXPECT_TRUE(got.doheader);
    EXPECT_EQ(std::wstring(got.header), L"{OBJNAME} page {PAGE}");
    EXPECT_TRUE(got.dofooter);
    EXPECT_EQ(std::wstring(got.footer), L"{PAGE}");
    EXPECT_EQ(got.what, PRINT_SELTEXT);
    // as the registry holds them
    struct Stored {
        const wchar_t* name;
        std::wstring value;
    };
    const Stored values[] = {
        {L"PrinterField", secondname}, {L"DoHeader", L"1"},    {L"DoFooter", L"1"},
        {L"HeaderText", L"{OBJNAME} page {PAGE}"}, {L"FooterText", L"{PAGE}"},
        {L"PrintSelText", L"1"},       {L"PrintThisLog", L"0"},
    };
    for (const Stored& v : values) EXPECT_EQ(store.stored(v.name), v.value) << std::string(v.name, v.name + 4);

    // cancelled: the settings stay, whatever the fields showed
    static PrintSettings kept;
    kept = got;
    {
        DialogCloser closer(IDCANCEL, fillconfig);
        EXPECT_EQ(printconfig_open(nullptr, PRINTKIND_WINDOW, true), 0);
    }
    EXPECT_EQ(seen.printer, secondname) << "the stored printer is chosen";
    EXPECT_EQ(seen.checked, PC_SELTEXT);
    printsettings_read(&got);
    EXPECT_EQ(std::wstring(got.header), kept.header);
    EXPECT_EQ(std::wstring(got.printer), kept.printer);

    // a choice the job does not offer falls back: the session log prints
    // this session's part, other jobs everything
    struct Case {
        int kind;
        bool selection;
        int checked;
        int32_t what;
    };
    const Case cases[] = {{PRINTKIND_LOG, false, PC_THISLOG, PRINT_THISLOG},
                          {PRINTKIND_OBJECTS, false, PC_ENTIRE, PRINT_ENTIRE}};
    for (const Case& c : cases) {
        got.what = PRINT_SELTEXT;
        ASSERT_TRUE(printsettings_write(got));
        {
            DialogCloser closer(IDOK, lookatconfig);
            EXPECT_EQ(printconfig_open(nullptr, c.kind, c.selection), 1);
        }
        EXPECT_EQ(seen.checked, c.checked) << c.kind;
        EXPECT_FALSE(seen.seltext) << c.kind;
        EXPECT_EQ(seen.thislog, c.kind == PRINTKIND_LOG);
        printsettings_read(&got);
        EXPECT_EQ(got.what, c.what) << c.kind;
    }
    sessionprintfont = font;
}

// The session's print jobs on the test printer: the page the margins leave,
// the pages written, the progress window's Cancel, and the refusals.
std::vector<std::u16string> jobboxes;

struct JobLines {
    std::vector<std::u32string> text;
    std::vector<const char32_t*> ptrs;
    std::vector<int32_t> lens;
    explicit JobLines(int n) {
        for (int i = 0; i < n; i++) text.push_back(U"line " + std::u32string(size_t(i % 70), U'x'));
        for (const std::u32string& t : text) {
            ptrs.push_back(t.data());
            lens.push_back(int32_t(t.size()));
        }
    }
};

TEST_F(GuiPrinter, SessionJobsMeasureThenPrintTheirPages) {
    ASSERT_TRUE(added) << "the test printer could not be added";
    std::string path = std::string("Z:") + QUOREL_PROGRAM;
    std::wstring wide(path.begin(), path.end());
    printmesg_module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(printmesg_module, nullptr);
    auto* savedbox = printbox;
    printbox = [](void*, const char16_t* t, const char16_t* c, uint32_t) { jobboxes.push_back(std::u16string(c) + u": " + t); };
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "quorel-session-print.ps";
    std::wstring wfile(file.begin(), file.end());
    printer_outputfile = wfile.c_str();
    HDC dc = defaultprinter_dc();
    ASSERT_NE(dc, nullptr);

    // a left margin of 2.54 cm is one inch: the page's origin and width
    _putenv("PRINTING_USEMARGINS=1");
    _putenv("PRINTING_MARGINCM=1");
    _putenv("PRINTING_MARGINLEFT=2.54");
    printoptions_read(&printopts);
    EXPECT_DOUBLE_EQ(printopts.margins[0], 1.0);
    GdiPrintJob job{dc, nullptr, nullptr, nullptr, nullptr};
    PrintDevice dev = gdiprintdevice(&job);
    PrintPage page{};
    printmode = PMODE_MEASURE;
    dev.startpage(dev.ctx, false, &page);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    int dpix = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_EQ(origin.x, dpix);
    EXPECT_EQ(page.width, GetDeviceCaps(dc, HORZRES) - dpix);
    EXPECT_GT(page.lines, 20);
    EXPECT_GT(page.columns, 40);
    dev.endpage(dev.ctx, false);
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    printmode = PMODE_PRINT;
    for (const char* v : {"PRINTING_USEMARGINS=", "PRINTING_MARGINCM=", "PRINTING_MARGINLEFT="}) _putenv(v);

    // a job of two and a half pages writes three, and closes its progress window
    int32_t perpage = page.lines;
    JobLines some(perpage * 2 + perpage / 2);
    DeleteFileA(file.c_str());
    printlines_dc(nullptr, dc, some.ptrs.data(), some.lens.data(), int32_t(some.ptrs.size()), u"f", true);
    EXPECT_EQ(pagesof(file), 3);
    EXPECT_EQ(FindWindowW(L"#32770", L"Printing"), nullptr);
    EXPECT_TRUE(jobboxes.empty());

    // Cancel in the progress window while the pages are counted: no document
    JobLines many(perpage * 400);
    DeleteFileA(file.c_str());
    {
        DialogCloser closer(IDCANCEL);
        printlines_dc(nullptr, dc, many.ptrs.data(), many.lens.data(), int32_t(many.ptrs.size()), u"f", false);
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << "a document was started";
    EXPECT_TRUE(jobboxes.empty());

    // a window without lines, a second job, and the print dialog cancelled
    printlines_dc(nullptr, dc, nullptr, nullptr, 0, u"f", false);
    printing = true;
    printlines(nullptr, some.ptrs.data(), some.lens.data(), 3, u"f", false);
    printing = false;
    {
        DialogCloser closer(IDCANCEL);
        printlines(nullptr, some.ptrs.data(), some.lens.data(), 3, u"f", false);
        EXPECT_EQ(closer.answered(), 1) << "the print dialog";
    }
    ASSERT_EQ(jobboxes.size(), 2u);
    EXPECT_EQ(jobboxes[0], u"Printer Error: Cannot print object.");
    EXPECT_NE(jobboxes[1].find(u"Quorel APL is already printing"), std::u16string::npos);

    // a list of two objects after the print dialog's OK: a page each when
    // the second does not fit under the first
    static JobLines* listed;
    listed = &some;
    printobjects = {[](const char16_t* name, PrintableObject* o) {
                        static int32_t count;
                        count = std::u16string(name) == u"#.a" ? 3 : int32_t(listed->ptrs.size()) / 2 + 1;
                        static PrintSource src;
                        src = {listed, [](void* ctx, int32_t i, PrintText* t) {
                                   auto* l = static_cast<JobLines*>(ctx);
                                   *t = {l->ptrs[size_t(i)], l->lens[size_t(i)], nullptr, 0};
                                   return true;
                               },
                               true, PJ_LIST};
                        *o = PrintableObject{true, src, count, 0, -1, name, u""};
                        return true;
                    },
                    nullptr};
    DeleteFileA(file.c_str());
    {
        DialogCloser closer(IDOK);
        printnames(nullptr, u"#.a\0#.b\0");
    }
    printobjects = PrintObjects{};
    EXPECT_EQ(pagesof(file), 3) << "a, then b over two pages";
    EXPECT_EQ(jobboxes.size(), 2u);

    // no stored font: the default face, 12 points
    LOGFONTW lf;
    EXPECT_EQ(printfont_read(&lf), 12);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"APL385 Unicode");
    EXPECT_EQ(lf.lfWeight, 300);
    EXPECT_EQ(lf.lfCharSet, 2) << "no font of the face is installed";
    // one stored is read back, its face ended within its 32 characters
    LOGFONTW mine{};
    mine.lfWeight = 700;
    for (int i = 0; i < 32; i++) mine.lfFaceName[i] = L'A' + i % 26;
    ASSERT_TRUE(printfont_save(mine, 9));
    EXPECT_EQ(printfont_read(&lf), 9);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE");
    wchar_t text[256];
    printfont_text(text, 256);
    EXPECT_EQ(std::wstring(text), L"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE ,  9");
    // a value of another size is not a font record
    wchar_t key[1024];
    MultiByteToWideChar(CP_UTF8, 0, regbase(), -1, key, 1000);
    lstrcatW(key, L"\\Printing");
    BYTE odd[10] = {};
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Font", REG_BINARY, odd, sizeof odd);
    EXPECT_EQ(printfont_read(&lf), 12);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Font");

    DeleteDC(dc);
    printbox = savedbox;
    FreeLibrary(printmesg_module);
    printmesg_module = nullptr;
    DeleteFileA(file.c_str());
}

}  // namespace
