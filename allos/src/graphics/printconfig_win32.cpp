// The session printing's configuration dialog, on a template made in memory.
#include "graphics/printconfig_win32.h"

#include <cwchar>
#include <iterator>

#include "appshell/w3task.h"
#include "controls/dlgtemplate_win32.h"
#include "graphics/printer_win32.h"
#include "state/settings.h"

namespace {

const char16_t* wide16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }

// A text setting into field (cap units, its terminator included): empty
// when absent or longer.
void readtext(const char16_t* name, wchar_t* field, size_t cap) {
    setting_buf(name, u"", reinterpret_cast<char16_t*>(field), cap, SET_USUAL);
}
bool readflag(const char16_t* name) { return setting_int(name, 0) != 0; }
bool writeflag(const char16_t* name, bool on) { return regkeepstring(name, on ? u"1" : u"0"); }

}  // namespace

void printsettings_read(PrintSettings* s) {
    readtext(u"Printing\\PrinterField", s->printer, 255);
    s->doheader = readflag(u"Printing\\DoHeader");
    s->dofooter = readflag(u"Printing\\DoFooter");
    readtext(u"Printing\\HeaderText", s->header, 2049);
    readtext(u"Printing\\FooterText", s->footer, 2049);
    s->what = readflag(u"Printing\\PrintSelText") ? PRINT_SELTEXT
              : readflag(u"Printing\\PrintThisLog") ? PRINT_THISLOG
                                                     : PRINT_ENTIRE;
}

bool printsettings_write(const PrintSettings& s) {
    // every one tried, whichever fails
    bool ok = regkeepstring(u"Printing\\PrinterField", wide16(s.printer));
    ok &= writeflag(u"Printing\\DoHeader", s.doheader);
    ok &= writeflag(u"Printing\\DoFooter", s.dofooter);
    ok &= regkeepstring(u"Printing\\HeaderText", wide16(s.header));
    ok &= regkeepstring(u"Printing\\FooterText", wide16(s.footer));
    ok &= writeflag(u"Printing\\PrintThisLog", s.what == PRINT_THISLOG);
    ok &= writeflag(u"Printing\\PrintSelText", s.what == PRINT_SELTEXT);
    return ok;
}

namespace {

// The dialog's own record: the job it was opened for and the settings it shows.
struct ConfigDialog {
    int kind;
    bool hasselection;
    PrintSettings s;
};

constexpr int LABELX = 7, FIELDX = 50, BUTTONX = 196;

void configtemplate(DialogTemplate* t) {
    t->begin(L"Print Setup", 260, 162, 16);
    t->item(SS_LEFT, LABELX, 7, 40, 10, -1, DialogTemplate::STATIC, L"&Printer:");
    t->item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, FIELDX, 5, 140, 100, PC_PRINTER, DialogTemplate::COMBOBOX, L"");
    t->item(BS_PUSHBUTTON | WS_TABSTOP, BUTTONX, 5, 57, 14, PC_PROPERTIES, DialogTemplate::BUTTON, L"P&roperties...");
    t->item(SS_LEFT, FIELDX, 22, 203, 10, PC_PORTTEXT, DialogTemplate::STATIC, L"");
    t->item(SS_LEFT, LABELX, 37, 40, 10, -1, DialogTemplate::STATIC, L"Font:");
    t->item(SS_LEFT, FIELDX, 37, 140, 10, PC_FONTTEXT, DialogTemplate::STATIC, L"");
    t->item(BS_PUSHBUTTON | WS_TABSTOP, BUTTONX, 35, 57, 14, PC_FONTBUTTON, DialogTemplate::BUTTON, L"&Font...");
    t->item(BS_AUTOCHECKBOX | WS_TABSTOP, LABELX, 55, 80, 12, PC_DOHEADER, DialogTemplate::BUTTON, L"Print &header");
    t->item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 54, 163, 13, PC_HEADERTEXT, DialogTemplate::EDIT, L"");
    t->item(BS_AUTOCHECKBOX | WS_TABSTOP, LABELX, 72, 80, 12, PC_DOFOOTER, DialogTemplate::BUTTON, L"Print f&ooter");
    t->item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 71, 163, 13, PC_FOOTERTEXT, DialogTemplate::EDIT, L"");
    t->item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, LABELX, 92, 200, 12, PC_ENTIRE, DialogTemplate::BUTTON,
            L"Print &everything");
    t->item(BS_AUTORADIOBUTTON, LABELX, 105, 200, 12, PC_THISLOG, DialogTemplate::BUTTON,
            L"Print only this session's &log");
    t->item(BS_AUTORADIOBUTTON, LABELX, 118, 200, 12, PC_SELTEXT, DialogTemplate::BUTTON, L"Print only the &selection");
    t->item(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 147, 141, 50, 14, IDOK, DialogTemplate::BUTTON, L"&OK");
    t->item(BS_PUSHBUTTON | WS_TABSTOP, 203, 141, 50, 14, IDCANCEL, DialogTemplate::BUTTON, L"&Cancel");
}

void showport(HWND d) { printer_showport(GetDlgItem(d, PC_PRINTER), GetDlgItem(d, PC_PORTTEXT)); }

void showfont(HWND d) { printerfont_show(GetDlgItem(d, PC_FONTTEXT)); }

void enablefields(HWND d) {
    EnableWindow(GetDlgItem(d, PC_HEADERTEXT), IsDlgButtonChecked(d, PC_DOHEADER) == BST_CHECKED);
    EnableWindow(GetDlgItem(d, PC_FOOTERTEXT), IsDlgButtonChecked(d, PC_DOFOOTER) == BST_CHECKED);
}

// The stored choice of what to print when the job offers it; otherwise the
// log of this session for the log, everything for the rest.
void choosewhat(HWND d, const ConfigDialog* c) {
    bool log = c->kind == PRINTKIND_LOG;
    EnableWindow(GetDlgItem(d, PC_THISLOG), log);
    EnableWindow(GetDlgItem(d, PC_SELTEXT), c->hasselection);
    int what = c->s.what;
    if ((what == PRINT_THISLOG && !log) || (what == PRINT_SELTEXT && !c->hasselection) || what < 0 || what > 2)
        what = log ? PRINT_THISLOG : PRINT_ENTIRE;
    CheckRadioButton(d, PC_ENTIRE, PC_SELTEXT, PC_ENTIRE + what);
}

void setup(HWND d, ConfigDialog* c) {
    SetWindowLongPtrW(d, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
    printer_fillcombo(GetDlgItem(d, PC_PRINTER), c->s.printer);
    showport(d);
    showfont(d);
    EnableWindow(GetDlgItem(d, PC_FONTBUTTON), printerfont_canchoose());
    CheckDlgButton(d, PC_DOHEADER, c->s.doheader ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, PC_DOFOOTER, c->s.dofooter ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(d, PC_HEADERTEXT, c->s.header);
    SetDlgItemTextW(d, PC_FOOTERTEXT, c->s.footer);
    enablefields(d);
    choosewhat(d, c);
}

void readback(HWND d, PrintSettings* s) {
    if (!printer_chosen(GetDlgItem(d, PC_PRINTER), s->printer, int(std::size(s->printer)))) s->printer[0] = 0;
    s->doheader = IsDlgButtonChecked(d, PC_DOHEADER) == BST_CHECKED;
    s->dofooter = IsDlgButtonChecked(d, PC_DOFOOTER) == BST_CHECKED;
    GetDlgItemTextW(d, PC_HEADERTEXT, s->header, int(std::size(s->header)));
    GetDlgItemTextW(d, PC_FOOTERTEXT, s->footer, int(std::size(s->footer)));
    s->what = PRINT_ENTIRE;
    for (int k = PRINT_THISLOG; k <= PRINT_SELTEXT; k++)
        if (IsDlgButtonChecked(d, PC_ENTIRE + k) == BST_CHECKED) s->what = k;
}

INT_PTR CALLBACK configproc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<ConfigDialog*>(GetWindowLongPtrW(d, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        setup(d, reinterpret_cast<ConfigDialog*>(lp));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case PC_DOHEADER:
        case PC_DOFOOTER: enablefields(d); return TRUE;
        case PC_PRINTER:
            if (HIWORD(wp) == CBN_SELCHANGE) showport(d);
            return TRUE;
        case PC_PROPERTIES: printer_properties(GetDlgItem(d, PC_PRINTER), d); return TRUE;
        case PC_FONTBUTTON:
            if (printerfont_choose(d)) showfont(d);
            return TRUE;
        case IDOK:
            readback(d, &c->s);
            EndDialog(d, 1);
            return TRUE;
        case IDCANCEL: EndDialog(d, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

bool opened;

}  // namespace

int printconfig_open(HWND owner, int kind, bool hasselection) {
    // one at a time
    if (opened) return 0;
    opened = true;
    static ConfigDialog c;
    c = {kind, hasselection, {}};
    printsettings_read(&c.s);
    DialogTemplate t;
    configtemplate(&t);
    INT_PTR r = t.run(owner, configproc, &c);
    opened = false;
    if (r != 1) return 0;
    printsettings_write(c.s);
    return 1;
}
