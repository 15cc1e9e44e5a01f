// The About box.
#include "winshell/winabout.h"

#include <richedit.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string_view>

#include "appshell/about.h"
#include "appshell/help.h"
#include "winshell/winutil.h"

HWND aboutwindow;

namespace {

constexpr int VERSION = 31, CONTACT = 33, BANNER = 34, LOGO = 35, COPY = 36, SEPARATOR = 37;
constexpr COLORREF ACCENT = RGB(224, 128, 0);
HBRUSH accentbrush;

// The panel's text with the mail address and the web site marked as links.
void fillcontact(HWND panel) {
    char16_t mail[40], site[80];
    supportaddress(mail, std::size(mail));
    websiteaddress(site, std::size(site));
    wchar_t text[256];
    std::swprintf(text, std::size(text), L"Tel: %ls\n%ls\n%ls\n", reinterpret_cast<const wchar_t*>(makerphone),
             reinterpret_cast<const wchar_t*>(mail), reinterpret_cast<const wchar_t*>(site));
    SendMessageW(panel, EM_SETBKGNDCOLOR, 0, ACCENT);
    SetWindowTextW(panel, text);
    // the second and third lines; the rich edit counts a line end as one
    int from = int(wcschr(text, L'\n') - text) + 1;
    int mailend = from + int(std::char_traits<char16_t>::length(mail));
    int siteend = mailend + 1 + int(std::char_traits<char16_t>::length(site));
    CHARFORMAT2W link{};
    link.cbSize = sizeof link;
    link.dwMask = CFM_LINK;
    link.dwEffects = CFE_LINK;
    for (CHARRANGE r : {CHARRANGE{from, mailend}, CHARRANGE{mailend + 1, siteend}}) {
        SendMessageW(panel, EM_EXSETSEL, 0, LPARAM(&r));
        SendMessageW(panel, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&link));
    }
    SendMessageW(panel, EM_SETEVENTMASK, 0, ENM_LINK);
}

void initdialog(HWND w, const wchar_t* creation) {
    ShowWindow(GetDlgItem(w, SEPARATOR), SW_HIDE);
    SetWindowPos(w, nullptr, 0, 0, dpiscaled(w, 400), dpiscaled(w, 450), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    // the template's caption with the product's title for its %s
    wchar_t format[64], caption[128];
    GetWindowTextW(w, format, 64);
    std::wstring_view f = format;
    size_t at = f.find(L"%s");
    std::swprintf(caption, std::size(caption), L"%.*ls%ls%ls", int(at == f.npos ? f.size() : at), format,
                  at == f.npos ? L"" : L"Quorel Vessa-64", at == f.npos ? L"" : format + at + 2);
    SetWindowTextW(w, caption);
    auto font = WPARAM(GetStockObject(DEFAULT_GUI_FONT));
    for (int item : {VERSION, CONTACT, COPY, IDOK}) SendDlgItemMessageW(w, item, WM_SETFONT, font, FALSE);
    fillcontact(GetDlgItem(w, CONTACT));
    char16_t text[1024];
    versiontext(text, std::size(text), reinterpret_cast<const char16_t*>(creation));
    SetDlgItemTextW(w, VERSION, reinterpret_cast<const wchar_t*>(text));
    accentbrush = CreateSolidBrush(ACCENT);
    ShowWindow(w, SW_SHOW);
    SetFocus(GetDlgItem(w, IDOK));
}

void place(HWND w, int item, int x, int y, int cx, int cy) {
    SetWindowPos(GetDlgItem(w, item), nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
RECT itemrect(HWND w, int item) {
    RECT r;
    GetWindowRect(GetDlgItem(w, item), &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void layout(HWND w, int width, int height) {
    auto S = [w](int n) { return dpiscaled(w, n); };
    int column = S(140), y = height - S(25) - S(4);
    place(w, IDOK, width - S(50) - S(4), y, S(50), S(25));
    place(w, COPY, width - column - S(50) - S(4), y, S(50), S(25));
    place(w, LOGO, width - column, 0, column, column);
    place(w, CONTACT, width - column, column, column, y - column - S(4));
    RECT b = itemrect(w, BANNER);
    int bh = b.bottom - b.top;
    place(w, BANNER, 0, 0, width - column, bh);
    int sepwidth = width - 2 * S(4) - column, septop = bh + S(250) + S(4) + S(4);
    place(w, SEPARATOR, S(4), septop, sepwidth, S(3));
    int vtop = septop + S(3) + S(4) + S(4);
    place(w, VERSION, S(4), vtop, sepwidth, y - S(4) - vtop);
}

void erase(HWND w, HDC dc) {
    RECT client;
    GetClientRect(w, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT panel = itemrect(w, CONTACT);
    RECT below{panel.left, panel.bottom, client.right, client.bottom};
    FillRect(dc, &below, accentbrush);
    RECT s = itemrect(w, SEPARATOR);
    TRIVERTEX v[2] = {{s.left, s.top, COLOR16(GetRValue(ACCENT) << 8), COLOR16(GetGValue(ACCENT) << 8),
                       COLOR16(GetBValue(ACCENT) << 8), 0},
                      {s.right, s.bottom, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT g{0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
}

// A clicked link: only web addresses and mail addresses open.
void clicked(HWND panel, const ENLINK* link) {
    wchar_t text[512];
    LONG n = link->chrg.cpMax - link->chrg.cpMin;
    if (n <= 0 || n >= LONG(std::size(text))) return;
    TEXTRANGEW range{link->chrg, text};
    SendMessageW(panel, EM_GETTEXTRANGE, 0, LPARAM(&range));
    char16_t target[600];
    switch (aboutlink(reinterpret_cast<const char16_t*>(text), target, std::size(target))) {
    case AL_WEB: shellopenentry(panel, u"open", target, nullptr, u"", SW_SHOWNORMAL); break;
    case AL_MAIL: mailversion(target); break;
    case AL_NONE: break;
    }
}

INT_PTR CALLBACK aboutproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        aboutwindow = w;
        initdialog(w, reinterpret_cast<const wchar_t*>(lp));
        return 0;
    case WM_SIZE: layout(w, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_ERASEBKGND:
        erase(w, HDC(wp));
        SetWindowLongPtrW(w, DWLP_MSGRESULT, 1);
        return 1;
    case WM_CTLCOLORSTATIC: {
        int id = GetDlgCtrlID(HWND(lp));
        if (id == LOGO) {
            SetBkColor(HDC(wp), ACCENT);
            return INT_PTR(accentbrush);
        }
        if (id == BANNER) return INT_PTR(GetStockObject(WHITE_BRUSH));
        return 0;
    }
    case WM_NOTIFY: {
        auto* n = reinterpret_cast<const NMHDR*>(lp);
        if (n->code == EN_LINK) {
            auto* link = reinterpret_cast<const ENLINK*>(lp);
            if (link->msg == WM_LBUTTONUP) clicked(n->hwndFrom, link);
        }
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case IDCANCEL: EndDialog(w, IDOK); return 1;
        case COPY: {
            HWND version = GetDlgItem(w, VERSION);
            clip_copytexts(1, &version);
            return 1;
        }
        default: return 0;
        }
    case WM_CLOSE: EndDialog(w, IDOK); return 1;
    case WM_DESTROY:
        DeleteObject(accentbrush);
        accentbrush = nullptr;
        aboutwindow = nullptr;
        return 0;
    default: return 0;
    }
}

// The first word of the program's RCDATA 13, which a bound program carries
// for the build it was made from; 0 without one.
uint32_t resourceword() {
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(13), MAKEINTRESOURCEW(10));
    if (!r || SizeofResource(nullptr, r) < 4) return 0;
    HGLOBAL g = LoadResource(nullptr, r);
    const void* p = g ? LockResource(g) : nullptr;
    uint32_t word = 0;
    if (p) std::memcpy(&word, p, 4);
    return word;
}

}  // namespace

void winabout_install() { buildresourceword = resourceword; }

void aboutbox(HINSTANCE instance, HWND owner, const wchar_t* creation) {
    lib_system(L"riched20.dll");
    DialogBoxParamW(instance, L"ABOUT", owner, aboutproc, LPARAM(creation));
}

void mailversion(const char16_t* address) {
    char16_t link[2048];
    if (mailversionlink(address, link, std::size(link)))
        shellopenentry(helpowner, u"open", link, nullptr, u"", SW_SHOWNORMAL);
}
