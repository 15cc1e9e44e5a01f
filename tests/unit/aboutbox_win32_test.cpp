// The About box, shown and read in-program.
#include <windows.h>
#include <richedit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/about.h"
#include "appshell/help.h"
#include "appshell/w3task.h"
#include "state/services.h"
#include "winshell/winabout.h"
#include "guiwinsetup.h"

namespace {

std::wstring caption, version, contact;
std::vector<std::u16string> opened;
int shown;
// Where the parts sit in the client area, and the colour under the panel.
RECT client, closebtn, logo, panelrect;
COLORREF underpanel;
bool saveimage;
// Character ranges of the contact panel to click, as the panel reports them.
std::vector<CHARRANGE> clicks;

intptr_t fakeopen(void*, const char16_t*, const char16_t* file, const char16_t*, const char16_t*, int) {
    opened.push_back(file);
    return 33;
}

std::wstring windowtext(HWND w) {
    wchar_t t[1024];
    GetWindowTextW(w, t, 1024);
    return t;
}

void CALLBACK readbox(HWND, UINT, UINT_PTR id, DWORD) {
    if (!aboutwindow) return;
    KillTimer(nullptr, id);
    shown++;
    HWND w = aboutwindow;
    caption = windowtext(w);
    version = windowtext(GetDlgItem(w, 31));
    HWND panel = GetDlgItem(w, 33);
    contact = windowtext(panel);
    GetClientRect(w, &client);
    auto rect = [w](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(w, id), &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    closebtn = rect(1);
    logo = rect(35);
    panelrect = rect(33);
    RedrawWindow(w, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(w);
    underpanel = GetPixel(dc, panelrect.left + 1, panelrect.bottom + 1);
    ReleaseDC(w, dc);
    if (saveimage) win_saveimage(w, "aboutbox.bmp");
    for (CHARRANGE r : clicks) {
        ENLINK link{};
        link.nmhdr = {panel, 33, UINT(EN_LINK)};
        link.msg = WM_LBUTTONUP;
        link.chrg = r;
        SendMessageW(w, WM_NOTIFY, 33, LPARAM(&link));
    }
    PostMessageW(GetDlgItem(w, 1), WM_KEYDOWN, VK_ESCAPE, 0);
}

class AboutBox : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("QuorelWebSite");
        saved = shellopenentry;
        shellopenentry = fakeopen;
        opened.clear();
        clicks.clear();
        shown = 0;
    }
    void TearDown() override {
        shellopenentry = saved;
        unsetenv("QuorelWebSite");
    }
    void show(const wchar_t* creation) {
        shown = 0;
        SetTimer(nullptr, 0, 20, readbox);
        aboutbox(GetModuleHandleW(nullptr), nullptr, creation);
        ASSERT_EQ(shown, 1);
    }
    ShellOpenEntry saved;
};

TEST_F(AboutBox, ShowsTheVersionAndTheContacts) {
    show(nullptr);
    EXPECT_EQ(caption, L"Quorel Vessa-64");
    wchar_t id[16];
    swprintf(id, 16, L"%08x", buildid());
    EXPECT_EQ(version, std::wstring(L"Version: 17.1.37353.0 64 Unicode\r\nCreated: Nov 27 2019 at 19:41:54\r\nBuild ID: ") + id);
    char16_t mail[40], site[80];
    supportaddress(mail, 40);
    websiteaddress(site, 80);
    EXPECT_EQ(contact, L"Tel: " + std::wstring(reinterpret_cast<const wchar_t*>(makerphone)) + L"\r\n" +
                           reinterpret_cast<const wchar_t*>(mail) + L"\r\n" + reinterpret_cast<const wchar_t*>(site) + L"\r\n");
    show(L"Created: by the test");
    EXPECT_NE(version.find(L"\r\nCreated: by the test\r\n"), std::wstring::npos);
}

TEST_F(AboutBox, LaidOutInItsColumns) {
    saveimage = true;   // the image is kept with the test's output
    show(nullptr);
    saveimage = false;
    HDC dc = GetDC(nullptr);
    auto S = [dpi = GetDeviceCaps(dc, LOGPIXELSY)](int n) { return MulDiv(n, dpi, 96); };
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(closebtn.right, client.right - S(4));
    EXPECT_EQ(closebtn.bottom, client.bottom - S(4));
    EXPECT_EQ(closebtn.right - closebtn.left, S(50));
    EXPECT_EQ(logo.left, client.right - S(140));
    EXPECT_EQ(logo.top, 0);
    EXPECT_EQ(panelrect.top, S(140));
    EXPECT_EQ(panelrect.bottom, closebtn.top - S(4));
    EXPECT_EQ(underpanel, RGB(224, 128, 0)) << "the accent below the panel";
}

TEST_F(AboutBox, WebSiteSettingShownOnlyWhenItFits) {
    struct Case {
        size_t length;
        bool shown;
    } cases[] = {{77, true}, {78, false}};
    for (const Case& c : cases) {
        std::string v = "www." + std::string(c.length - 4, 'q');
        setenv("QuorelWebSite", v.c_str(), 1);
        show(nullptr);
        EXPECT_EQ(contact.find(std::wstring(v.begin(), v.end())) != std::wstring::npos, c.shown) << c.length;
    }
}

TEST_F(AboutBox, LinksOpenOnlyAsWebOrMail) {
    setenv("QuorelWebSite", "www.site.example", 1);
    // the panel's lines, each end one character: Tel, mail, site
    char16_t mail[40];
    supportaddress(mail, 40);
    LONG mailfrom = LONG(5 + std::u16string(makerphone).size() + 1), mailto = mailfrom + LONG(std::u16string(mail).size());
    LONG sitefrom = mailto + 1, siteto = sitefrom + 16;
    clicks = {{sitefrom, siteto}, {mailfrom, mailto}, {0, 4}};
    show(nullptr);
    ASSERT_EQ(opened.size(), 2u) << "\"Tel: \" opens nothing";
    EXPECT_EQ(opened[0], u"http://www.site.example");
    EXPECT_EQ(opened[1].substr(0, 7 + std::u16string(mail).size() + 9), u"mailto:" + std::u16string(mail) + u"?subject=");
}

TEST_F(AboutBox, BuildIdFromTheProgramsResource) {
    // the test program carries no RCDATA 13: the checksum of the program
    winabout_install();
    EXPECT_EQ(buildid(), exechecksum());
    buildresourceword = nullptr;
}

}  // namespace
