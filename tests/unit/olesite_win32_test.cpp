// The container site's method bodies called as a hosted control calls
// them: TransformCoords on the screen's resolution, TranslateAccelerator
// with the host's key translation, GetContainer through the site's own
// QueryInterface, the E_NOTIMPL methods; and the type-library reader's
// progress text in its window or the session's status.
#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/olesite.h"
#include "controls/olesite_win32.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

TEST(OleSite, TransformCoordsConvertsOnTheScreensResolution) {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    ASSERT_EQ(dpi, 96) << "the cases below are for 96 pixels per inch";
    const struct {
        DWORD flags;
        POINTL him;
        POINTF cont;
        POINTL him2;
        POINTF cont2;
    } rows[] = {
        {4, {2540, -1270}, {0, 0}, {2540, -1270}, {96, -48}},
        {8, {0, 0}, {96, 48}, {2540, 1270}, {96, 48}},
        {4 | 1, {2540, 2540}, {5, 5}, {2540, 2540}, {96, 96}},
        {0, {7, 8}, {12.7f, -3.9f}, {7, 8}, {12, -3}},
        {12, {100, 2540}, {0, 0}, {106, 2540}, {4, 96}},
    };
    for (const auto& r : rows) {
        POINTL h = r.him;
        POINTF c = r.cont;
        EXPECT_EQ(site_transformcoords(nullptr, &h, &c, r.flags), S_OK);
        EXPECT_EQ(h.x, r.him2.x) << r.flags;
        EXPECT_EQ(h.y, r.him2.y) << r.flags;
        EXPECT_FLOAT_EQ(c.x, r.cont2.x) << r.flags;
        EXPECT_FLOAT_EQ(c.y, r.cont2.y) << r.flags;
    }
}

// The host's key translation, recording what it was asked.
std::vector<std::pair<int32_t, WPARAM>> asked;
bool usedkey;
bool translate(int32_t n, const MSG*, WPARAM vk) {
    asked.push_back({n, vk});
    return usedkey;
}

TEST(OleSite, OnlyKeyDownsAreOfferedToTheAccelerators) {
    SiteInterface site{nullptr, 42};
    ocx_translatekey = translate;
    MSG m{};
    const struct {
        UINT msg;
        bool used;
        HRESULT answer;
        size_t asks;
    } rows[] = {
        {WM_KEYDOWN, true, S_OK, 1}, {WM_SYSKEYDOWN, true, S_OK, 1}, {WM_KEYDOWN, false, S_FALSE, 1},
        {WM_CHAR, true, S_FALSE, 0}, {WM_KEYUP, true, S_FALSE, 0},
    };
    for (const auto& r : rows) {
        asked.clear();
        usedkey = r.used;
        m.message = r.msg;
        m.wParam = VK_F2;
        EXPECT_EQ(site_translateaccel(&site, &m, 0xFFFF), r.answer) << r.msg;
        ASSERT_EQ(asked.size(), r.asks) << r.msg;
        if (r.asks) {
            EXPECT_EQ(asked[0].first, 42);
            EXPECT_EQ(asked[0].second, WPARAM(VK_F2));
        }
    }
    ocx_translatekey = nullptr;
    m.message = WM_KEYDOWN;
    EXPECT_EQ(site_translateaccel(&site, &m, 0), S_FALSE) << "no host: no key is used";
}

// A site whose QueryInterface hands out itself, recording the interface asked for.
IID askedfor;
HRESULT STDMETHODCALLTYPE query(void* self, REFIID iid, void** out) {
    askedfor = iid;
    *out = self;
    return S_OK;
}
ULONG STDMETHODCALLTYPE one(void*) { return 1; }

TEST(OleSite, GetContainerAsksTheSitesOwnQueryInterfaceAndMonikersAreNotThere) {
    static const void* methods[] = {reinterpret_cast<void*>(query), reinterpret_cast<void*>(one),
                                    reinterpret_cast<void*>(one)};
    SiteInterface site{methods, 7};
    IOleContainer* c = nullptr;
    EXPECT_EQ(site_getcontainer(&site, &c), S_OK);
    EXPECT_TRUE(IsEqualIID(askedfor, IID_IOleContainer));
    EXPECT_EQ(static_cast<void*>(c), static_cast<void*>(&site));
    void* moniker = &site;
    EXPECT_EQ(com_notimpl_out(&site, 1, 2, &moniker), E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
}

// Texts the progress window and the session's status were given.
std::vector<std::wstring> progressed, statused;
WNDPROC staticproc;
LRESULT CALLBACK progressproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PROGRESSTEXT) progressed.push_back(reinterpret_cast<const wchar_t*>(lp));
    return CallWindowProcW(staticproc, w, m, wp, lp);
}
void status(const wchar_t* t) { statused.push_back(t); }

class TlibProgress : public WsFixture {};

TEST_F(TlibProgress, TheTextGoesToTheProgressWindowElseToTheStatusUnlessQuiet) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    staticproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(progressproc)));
    sessiontextprop = status;
    wsreserve(256);
    W* rec = getarray(ET_NESTED, 1, TLR_COUNT);
    W* items = static_cast<W*>(pdata(rec));
    W* hwnd = getarray(ET_INT32, 0, 1);
    *static_cast<int32_t*>(pdata(hwnd)) = int32_t(reinterpret_cast<intptr_t>(w));
    items[TLR_NAME] = 0;
    items[TLR_NEXT] = 0;
    items[TLR_PROGRESS] = A(hwnd);
    tlib_progress(rec, L"Reading Enums", 1);
    EXPECT_TRUE(IsWindowVisible(w));
    ASSERT_EQ(progressed.size(), 1u);
    EXPECT_EQ(progressed[0], L"Reading Enums");
    EXPECT_TRUE(statused.empty());
    // no progress window: the session's status, unless the load is quiet
    items[TLR_PROGRESS] = 0;
    tlib_progress(rec, L"Reading Methods", 0);
    tlib_progress(rec, L"Counting Methods", 1);
    ASSERT_EQ(statused.size(), 1u);
    EXPECT_EQ(statused[0], L"Reading Methods");
    // a window that went counts as none
    items[TLR_PROGRESS] = A(hwnd);
    DestroyWindow(w);
    tlib_progress(rec, L"", 0);
    EXPECT_EQ(progressed.size(), 1u);
    EXPECT_EQ(statused.size(), 2u);
    wsreserveend();
    sessiontextprop = nullptr;
}

}  // namespace
