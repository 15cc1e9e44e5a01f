// The Session object ⎕SE made for the session form in the program's own
// process: its default menu bar, its bars taking their room from the session
// window, the form kept when the object goes or the workspace under it is
// replaced, its objects kept when the session is only set aside, and its
// members as names of ⎕SE by the PropertyExposeSE setting.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiplace.h"
#include "memory/memory.h"
#include "session/session.h"
#include "guiwinfixture.h"
#include "sessformwin.h"
#include "winshell/winapp.h"
#include "winshell/winprops.h"
#include "winshell/winsessform.h"
#include "winshell/winsession.h"
#include "winshell/winsessobj.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"
#include "winshell/winutil.h"
#include "tools/devframe_win32.h"

namespace {

constexpr uint32_t GF_SIZEABLE = 0x2;

class SessionObject : public GuiWindowFixture {
protected:
    HWND form = nullptr;
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
        form = sessionform_make(500, 400);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(sessionform, form);
        ASSERT_NE(sessionwindow, nullptr);
    }
    void TearDown() override {
        if (form) {
            HMENU menu = GetMenu(form);
            DestroyWindow(form);
            if (menu) DestroyMenu(menu);
        }
        EXPECT_EQ(sessionform, nullptr);
        GuiWindowFixture::TearDown();
    }
    // The first child of object n of class cls, 0 when none.
    static int32_t childof(int32_t n, int cls) {
        static int want;
        want = cls;
        return guichild_find(n, [](int32_t k, void*) { return guirec_class(k) == want ? k : 0; }, nullptr);
    }
    // The window of object n's first child of class cls; null when none.
    static HWND childwindow(int32_t n, int cls) {
        const uint8_t* r = guirec_try(childof(n, cls));
        return r ? recget<HWND>(r, WR_WINDOW) : nullptr;
    }
    static int sessionchildren() {
        static int count;
        count = 0;
        guichild_find(1, [](int32_t k, void*) { return count += guirec_class(k) == GC_SESSION, 0; }, nullptr);
        return count;
    }
    // The session window's rectangle in the form's client area.
    RECT sessionplace() const {
        RECT r;
        GetWindowRect(sessionwindow, &r);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    RECT client() const {
        RECT r;
        GetClientRect(form, &r);
        return r;
    }
    static int heightof(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.bottom - r.top;
    }
    static void pump() {
        DWORD end = GetTickCount() + 40;
        do {
            pumppending(0);
            Sleep(2);
        } while (GetTickCount() < end);
    }
};

// A system command run as at the session: 0 when it ran.
int command(const char16_t* cmd, const std::string& arg = "") {
    std::u32string a(arg.begin(), arg.end());
    aplstarted = true;
    int r = syscmdrun(cmd, a.empty() ? nullptr : a.c_str());
    aplstarted = false;
    return r;
}

std::wstring menutext(HMENU m, int position) {
    wchar_t t[128] = L"";
    GetMenuStringW(m, UINT(position), t, 128, MF_BYPOSITION);
    return t;
}

TEST_F(SessionObject, IsMadeAsQuadSeWithTheDefaultMenuBar) {
    EXPECT_EQ(gui_sessionobj(), 0);
    EXPECT_EQ(GetMenu(form), nullptr);
    session_init(0);
    const int32_t n = gui_sessionobj();
    ASSERT_GT(n, 1);
    EXPECT_EQ(sessionobject(), n) << "the form stands for it";
    EXPECT_EQ(guiparent(n), 1);
    EXPECT_TRUE(truth(U"'Session'≡⎕SE.⎕WG'Type'"));
    const uint32_t flags = recflags(guirec(n));
    EXPECT_TRUE(flags & GF_SIZEABLE);
    EXPECT_TRUE(flags & GF_SYSTEM);
    // the form shows when the session is first needed, not now
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_FALSE(flags & GF_VISIBLE);

    HMENU bar = GetMenu(form);
    ASSERT_NE(bar, nullptr);
    const struct {
        const wchar_t* popup;
        std::vector<std::pair<std::wstring, UINT>> items;
    } menus[] = {
        {L"&File", {{L"&Exit", 61451}}},
        {L"&Options", {{L"&Configure", 61491}, {L"&Load Session File", 61456}}},
        {L"&Help", {{L"&About", 61464}, {L"&Email Quorel", 61515}}},
    };
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(menutext(bar, i), menus[i].popup);
        HMENU sub = GetSubMenu(bar, i);
        ASSERT_NE(sub, nullptr) << i;
        ASSERT_EQ(GetMenuItemCount(sub), int(menus[i].items.size())) << i;
        for (int k = 0; k < GetMenuItemCount(sub); k++) {
            EXPECT_EQ(menutext(sub, k), menus[i].items[size_t(k)].first);
            EXPECT_EQ(GetMenuItemID(sub, k), menus[i].items[size_t(k)].second) << menus[i].items[size_t(k)].first.c_str();
        }
    }

    // made again, nothing changes: one Session object, the same menu
    session_init(0);
    EXPECT_EQ(gui_sessionobj(), n);
    EXPECT_EQ(sessionchildren(), 1);
    EXPECT_EQ(GetMenu(form), bar);
    // ⎕WC makes no Session object: only the system does
    EXPECT_NE(runquiet(U"'⎕SE.S'⎕WC'Session'"), 0u);
    EXPECT_NE(runquiet(U"'S'⎕WC'Session'"), 0u);
    EXPECT_EQ(sessionchildren(), 1);
}

TEST_F(SessionObject, WithoutTheFormNothingIsMade) {
    HWND was = sessionform;
    sessionform = nullptr;
    session_init(0);
    EXPECT_EQ(gui_sessionobj(), 0);
    // asked for regardless, the class still has no window to take
    session_init(1);
    EXPECT_EQ(gui_sessionobj(), 0);
    EXPECT_EQ(sessionchildren(), 0);
    sessionform = was;
    EXPECT_EQ(GetMenu(form), nullptr);
}

TEST_F(SessionObject, ItsBarsTakeTheirRoomFromTheSessionWindow) {
    ShowWindow(form, SW_SHOWNA);
    pump();
    // no Session object: the strips kept for the bars of a session file
    const RECT plain = sessionplace();
    EXPECT_GT(plain.top, 0);
    session_init(0);
    const int32_t n = gui_sessionobj();
    ASSERT_GT(n, 1);
    pump();
    const RECT c = client();
    auto place = sessionplace();
    EXPECT_EQ(place.top, 0) << "no bars: the whole client area";
    EXPECT_EQ(place.bottom, c.bottom);

    run(U"'⎕SE.tb'⎕WC'ToolBar'('Align' 'Top')");
    pump();
    const int32_t tb = childof(n, GC_TOOLBAR);
    ASSERT_GT(tb, 0);
    HWND tbw = recget<HWND>(guirec(tb), WR_WINDOW);
    ASSERT_NE(tbw, nullptr);
    const int th = heightof(tbw);
    ASSERT_GT(th, 0);
    place = sessionplace();
    EXPECT_EQ(place.top, th) << "below the tool bar";
    EXPECT_EQ(place.bottom - place.top, c.bottom - th) << "shorter by the bar's height";

    run(U"'⎕SE.sb'⎕WC'StatusBar'('Align' 'Bottom')");
    pump();
    const int32_t sb = childof(n, GC_STATUSBAR);
    ASSERT_GT(sb, 0);
    const int sh = heightof(recget<HWND>(guirec(sb), WR_WINDOW));
    ASSERT_GT(sh, 0);
    place = sessionplace();
    EXPECT_EQ(place.top, th);
    EXPECT_EQ(place.bottom, c.bottom - sh) << "above the status bar";

    // a bar hidden or gone gives its room back
    run(U"⎕SE.tb.Visible←0");
    pump();
    run(U"⎕SE.⎕EX'tb'");
    pump();
    place = sessionplace();
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.bottom, c.bottom - sh);
    run(U"⎕SE.⎕EX'sb'");
    pump();
    EXPECT_EQ(sessionplace().bottom, c.bottom);

    // the form sized: the session window fills what is left again
    run(U"'⎕SE.tb'⎕WC'ToolBar'('Align' 'Top')");
    SetWindowPos(form, nullptr, 0, 0, 600, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    const RECT bigger = client();
    place = sessionplace();
    HWND again = recget<HWND>(guirec(childof(n, GC_TOOLBAR)), WR_WINDOW);
    EXPECT_EQ(place.top, heightof(again));
    EXPECT_EQ(place.bottom, bigger.bottom);
    EXPECT_EQ(place.right, bigger.right);
}

TEST_F(SessionObject, TheFormOutlivesItsObjectAndGetsAnotherAfterAWorkspaceChange) {
    session_init(0);
    const int32_t n = gui_sessionobj();
    ASSERT_GT(n, 1);
    guiobj_delete(n);
    EXPECT_TRUE(IsWindow(form)) << "the form lives on";
    EXPECT_EQ(win_objectof(form), 0) << "unbound";
    EXPECT_EQ(sessionobject(), 0);
    EXPECT_EQ(gui_sessionobj(), 0);

    // the form with no Session object gets one
    sessionobj_check(true);
    const int32_t again = gui_sessionobj();
    ASSERT_GT(again, 1);
    EXPECT_EQ(sessionobject(), again);

    // a number left from a replaced workspace naming some other object now:
    // the form lets it go, and the object keeps its own window
    run(U"'F'⎕WC'Form'");
    const int32_t f = objectnamed("F");
    ASSERT_GT(f, 0);
    window_prop_set(form, WP_OBJECT, f, nullptr);
    sessionobj_check(false);
    EXPECT_EQ(win_objectof(form), 0);
    EXPECT_EQ(objectnamed("F"), f);
    EXPECT_NE(windowof("F"), nullptr);
    EXPECT_TRUE(IsWindow(windowof("F")));
}

// Setting the session aside touches none of its objects: a session file
// saved, the workspace saved without the session, or a load refused because
// the session would not fit beside the image, leaves the tool bar, the menu
// bar and its item with their windows, menus and texts, and the session
// window below the bar.
TEST_F(SessionObject, ASaveOrARefusedLoadLeavesItsObjectsAsTheyWere) {
    ShowWindow(form, SW_SHOWNA);
    session_init(0);
    const int32_t n = gui_sessionobj();
    ASSERT_GT(n, 1);
    run(U"'⎕SE.tb'⎕WC'ToolBar'('Align' 'Top')");
    run(U"'⎕SE.mb'⎕WC'MenuBar' ⋄ '⎕SE.mb.m'⎕WC'Menu' '&Tools' ⋄ '⎕SE.mb.m.i'⎕WC'MenuItem' '&Hello'");
    pump();
    const int32_t tb = childof(n, GC_TOOLBAR);
    HWND tbw = childwindow(n, GC_TOOLBAR);
    ASSERT_NE(tbw, nullptr);
    HMENU bar = GetMenu(form);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(menutext(bar, 0), L"&Tools");
    ASSERT_EQ(menutext(GetSubMenu(bar, 0), 0), L"&Hello");
    auto unchanged = [&](const char* after) {
        pump();
        EXPECT_EQ(gui_sessionobj(), n) << after;
        EXPECT_EQ(sessionobject(), n) << after;
        EXPECT_EQ(childof(n, GC_TOOLBAR), tb) << after;
        EXPECT_TRUE(IsWindow(tbw)) << after;
        EXPECT_EQ(childwindow(n, GC_TOOLBAR), tbw) << after;
        EXPECT_TRUE(holds(U"(9=⌊⎕SE.⎕NC⊂'tb')∧(9=⌊⎕SE.mb.m.⎕NC⊂'i')∧'&Hello'≡⎕SE.mb.m.i.⎕WG'Caption'")) << after;
        EXPECT_EQ(GetMenu(form), bar) << after;
        EXPECT_EQ(menutext(bar, 0), L"&Tools") << after;
        EXPECT_EQ(menutext(GetSubMenu(bar, 0), 0), L"&Hello") << after;
        EXPECT_EQ(sessionplace().top, heightof(tbw)) << after;
    };

    char dir[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, dir), 0u);
    const std::string sefile = std::string(dir) + "sessobjkept.vse", wsfile = std::string(dir) + "sessobjbig.vws";
    int code = -1;
    EXPECT_EQ(caughtrun([&] { code = se_savefile(sefile.c_str()); }), 0u);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetFileAttributesA(sefile.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    DeleteFileA(sefile.c_str());
    unchanged("a session save");

    // the workspace saved without the session, then that image, too large
    // to have this session beside it, loaded
    ASSERT_EQ(runquiet(U"big←400000⍴0.5"), 0u);
    EXPECT_EQ(caughtrun([&] { code = wssave_ws(wsfile.c_str(), SM_WSONLY); }), 0u);
    ASSERT_EQ(code, 0);
    unchanged("a save without the session");
    ASSERT_EQ(runquiet(U"⎕EX 'big' ⋄ ⎕SE.big←200000⍴0.25"), 0u);
    std::vector<uint8_t> image;
    if (FILE* f = std::fopen(wsfile.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) image.push_back(uint8_t(c));
        std::fclose(f);
    }
    DeleteFileA(wsfile.c_str());
    ASSERT_FALSE(image.empty());
    const W limit = wslimit;
    wslimit = W(image.size()) + (W(1) << 20);
    ImageSource src{-1, image.data(), image.size(), false};
    EXPECT_EQ(caughtrun([&] { code = wsload(&src); }), 0u);
    wslimit = limit;
    EXPECT_EQ(code, LC_TOOLARGE);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    unchanged("a refused load");
    run(U"⎕SE.⎕EX 'big'");
}

// The workspace really replaced (a clear, a load) or the session read back
// from a session file: the Session object's tree comes back in the new
// table with windows and menus of its own, the form bound to it, its menu
// bar the form's again with its texts, and the session window below the
// tool bar.
TEST_F(SessionObject, ItsObjectsOutliveAClearALoadAndASessionFileRead) {
    ShowWindow(form, SW_SHOWNA);
    session_init(0);
    char dir[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, dir), 0u);
    const std::string wsfile = std::string(dir) + "sessobjload.vws", sefile = std::string(dir) + "sessobjread.vse";
    const struct {
        const char* what;
        void (*before)(const std::string& ws, const std::string& se);   // after the objects are made
        int (*act)(const std::string& ws, const std::string& se);   // 0 when it succeeds
    } cases[] = {
        {"a clear", [](const std::string&, const std::string&) {},
         [](const std::string&, const std::string&) { return command(u")CLEAR"); }},
        {"a load of a workspace saved without it",
         [](const std::string& ws, const std::string&) {
             int code = -1;
             EXPECT_EQ(caughtrun([&] { code = wssave_ws(ws.c_str(), SM_WSONLY); }), 0u);
             EXPECT_EQ(code, 0);
         },
         [](const std::string& ws, const std::string&) { return command(u")LOAD", ws); }},
        {"a load of a workspace saved with it, after they were dropped",
         [](const std::string& ws, const std::string&) {
             int code = -1;
             EXPECT_EQ(caughtrun([&] { code = wssave_ws(ws.c_str(), SM_ANDSE); }), 0u);
             EXPECT_EQ(code, 0);
             EXPECT_EQ(runquiet(U"⎕SE.⎕EX 'tb' 'mb'"), 0u);
         },
         [](const std::string& ws, const std::string&) { return command(u")LOAD", ws); }},
        {"a session file read after a clear that dropped them",
         [](const std::string&, const std::string& se) {
             int code = -1;
             EXPECT_EQ(caughtrun([&] { code = se_savefile(se.c_str()); }), 0u);
             EXPECT_EQ(code, 0);
             EXPECT_EQ(runquiet(U"⎕SE.⎕EX 'tb' 'mb'"), 0u);
         },
         [](const std::string&, const std::string& se) {
             if (int r = command(u")CLEAR")) return r;
             int code = -1;
             return caughtrun([&] { code = se_loadpath(se.c_str()); }) ? -1 : code;
         }},
    };
    for (const auto& c : cases) {
        run(U"'⎕SE.tb'⎕WC'ToolBar'('Align' 'Top')");
        run(U"'⎕SE.mb'⎕WC'MenuBar' ⋄ '⎕SE.mb.m'⎕WC'Menu' '&Tools' ⋄ '⎕SE.mb.m.i'⎕WC'MenuItem' '&Hello'");
        run(U"'⎕SE.s'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')");
        pump();
        HWND oldtb = childwindow(gui_sessionobj(), GC_TOOLBAR);
        ASSERT_NE(oldtb, nullptr) << c.what;
        // the session's own saved layout names its tool bar by number
        const int64_t tbnumber = objectnamed("⎕SE.tb");
        std::vector<uint8_t> layout(32 + 96, 0);
        layout[0] = 1;
        std::memcpy(layout.data() + 32, &tbnumber, 8);
        ASSERT_TRUE(gui_storeblob(gui_sessionobj(), -1, layout.data(), layout.size())) << c.what;
        c.before(wsfile, sefile);
        EXPECT_EQ(c.act(wsfile, sefile), 0) << c.what;
        pump();
        const int32_t n = gui_sessionobj();
        ASSERT_GT(n, 1) << c.what;
        EXPECT_EQ(sessionchildren(), 1) << c.what;
        EXPECT_EQ(sessionobject(), n) << c.what << ": the form stands for it";
        EXPECT_FALSE(IsWindow(oldtb)) << c.what << ": the old tool bar went";
        HWND tbw = childwindow(n, GC_TOOLBAR);
        ASSERT_NE(tbw, nullptr) << c.what;
        EXPECT_TRUE(IsWindow(tbw)) << c.what;
        EXPECT_TRUE(holds(U"(9=⌊⎕SE.⎕NC⊂'tb')∧(9=⌊⎕SE.mb.m.⎕NC⊂'i')∧'&Hello'≡⎕SE.mb.m.i.⎕WG'Caption'")) << c.what;
        HMENU bar = GetMenu(form);
        ASSERT_NE(bar, nullptr) << c.what;
        EXPECT_EQ(menutext(bar, 0), L"&Tools") << c.what;
        EXPECT_EQ(menutext(GetSubMenu(bar, 0), 0), L"&Hello") << c.what;
        EXPECT_EQ(sessionplace().top, heightof(tbw)) << c.what;
        EXPECT_TRUE(holds(U"'Listening'≡⎕SE.s.CurrentState")) << c.what << ": its socket made again and kept open";
        size_t bytes = 0;
        const uint8_t* kept = gui_placeblob(n, -1, &bytes);
        ASSERT_NE(kept, nullptr) << c.what;
        int64_t named = 0;
        std::memcpy(&named, kept + 32, 8);
        EXPECT_EQ(named, objectnamed("⎕SE.tb")) << c.what << ": the layout follows the tool bar's new number";
    }
    DeleteFileA(wsfile.c_str());
    DeleteFileA(sefile.c_str());
}

// PropertyExposeSE, read when the Session object is made (decimal, 0 when
// missing or empty), says whether the Session object's properties are names
// of ⎕SE; the objects under ⎕SE show theirs either way, and ⎕WG reads them
// regardless.  A member read while they are names does not stop the session
// being set aside, and is found again afterwards.
TEST_F(SessionObject, PropertyExposeSeMakesItsPropertiesNamesOfQuadSe) {
    const struct {
        const char* value;
        bool exposed;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"12", true}};
    for (const auto& c : cases) {
        const char* shown = c.value ? c.value : "(missing)";
        if (c.value) setenv("PropertyExposeSE", c.value, 1);
        else unsetenv("PropertyExposeSE");
        session_init(0);
        const int32_t n = gui_sessionobj();
        ASSERT_GT(n, 1) << shown;
        if (!childof(n, GC_TOOLBAR)) run(U"'⎕SE.tb'⎕WC'ToolBar'");
        EXPECT_EQ(holds(U"'Session'≡⎕SE.Type"), c.exposed) << shown;
        EXPECT_EQ(holds(U"0=⎕SE.⎕NC⊂'Type'"), !c.exposed) << shown;
        EXPECT_TRUE(holds(U"'Session'≡⎕SE.⎕WG'Type'")) << shown;
        EXPECT_TRUE(holds(U"'ToolBar'≡⎕SE.tb.Type")) << shown;
        // a name of ⎕SE that is no member is a name as any other
        run(U"⎕SE.v←3");
        EXPECT_TRUE(holds(U"3≡⎕SE.v")) << shown;
        if (c.exposed) {
            EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u) << shown;
            EXPECT_EQ(memspace[SAVESPACE].start, nullptr) << shown;
            // as the session does after a clear: a Session object for the form
            sessionobj_check(true);
            EXPECT_TRUE(holds(U"'Session'≡⎕SE.Type")) << shown;
        }
    }
    unsetenv("PropertyExposeSE");
}

// The frame's activation (2208 with WM_NCACTIVATE's arguments) reaches the
// Session object's children that have a title bar of their own, once each,
// and no other child.
std::vector<std::pair<HWND, WPARAM>> activations;
WNDPROC activationprocs[2];
HWND activationwatched[2];
LRESULT CALLBACK watchactivation(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCACTIVATE) activations.push_back({w, wp});
    return CallWindowProcW(activationprocs[w == activationwatched[0] ? 0 : 1], w, m, wp, lp);
}

// The frame's close message only hides the session form: the session never goes so.
TEST_F(SessionObject, TheFramesCloseMessageOnlyHidesTheForm) {
    ASSERT_TRUE(dlg_hasframe(form));
    ShowWindow(form, SW_SHOWNOACTIVATE);
    SendMessageW(form, SFM_HIDE, 0, 0);
    ASSERT_TRUE(IsWindow(form));
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_EQ(sessionform, form);
}

TEST_F(SessionObject, ItsActivationReachesItsChildrenWithTitleBars) {
    session_init(0);
    const int32_t n = gui_sessionobj();
    ASSERT_GT(n, 1);
    run(U"'⎕SE.A'⎕WC'StatusBar'");
    run(U"'⎕SE.B'⎕WC'StatusBar'");
    static std::vector<HWND> bars;
    bars.clear();
    guichild_find(n, [](int32_t k, void*) {
        if (guirec_class(k) == GC_STATUSBAR) bars.push_back(win_ofobject(k));
        return 0;
    }, nullptr);
    ASSERT_EQ(bars.size(), 2u);
    // one given a title bar of its own
    HWND titled = bars[0], plain = bars[1];
    ASSERT_TRUE(titled && plain);
    SetWindowLongPtrW(plain, GWL_STYLE, GetWindowLongPtrW(plain, GWL_STYLE) & ~LONG_PTR(WS_CAPTION));
    SetWindowLongPtrW(titled, GWL_STYLE, GetWindowLongPtrW(titled, GWL_STYLE) | WS_CAPTION);
    for (HWND w : {titled, plain}) SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    activationwatched[0] = titled;
    activationwatched[1] = plain;
    for (int i = 0; i < 2; i++)
        activationprocs[i] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(activationwatched[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchactivation)));
    for (WPARAM active : {WPARAM(TRUE), WPARAM(FALSE)}) {
        activations.clear();
        SendMessageW(form, 2208, active, 0);
        ASSERT_EQ(activations.size(), 1u) << active;
        EXPECT_EQ(activations[0].first, titled);
        EXPECT_EQ(activations[0].second, active);
    }
    // the form's frame passes its own activation on the same way
    ASSERT_TRUE(dlg_hasframe(form));
    activations.clear();
    SendMessageW(form, WM_NCACTIVATE, TRUE, 0);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].first, titled);
    // the form without its object: no pass
    activations.clear();
    window_prop_set(form, WP_OBJECT, 0, nullptr);
    SendMessageW(form, 2208, TRUE, 0);
    EXPECT_TRUE(activations.empty());
    for (int i = 0; i < 2; i++)
        SetWindowLongPtrW(activationwatched[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(activationprocs[i]));
}

}  // namespace
