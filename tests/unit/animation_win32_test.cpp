// Animation objects on their Animate controls: a clip written here as the
// bytes of an uncompressed AVI file, opened by its name with the extension
// added, played and stopped with their events; missing files and libraries,
// and a library without the clip.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiwinfixture.h"

namespace {

// The bytes of an AVI file with one video stream of frames frames of w by h
// pixels, 24 bits each, uncompressed, each frame one colour.
std::string avibytes(int32_t w, int32_t h, int32_t frames) {
    std::string s;
    auto u32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    auto tag = [&](const char* t) { s.append(t, 4); };
    auto patch = [&](size_t at) { uint32_t n = uint32_t(s.size() - at - 4); s.replace(at, 4, reinterpret_cast<const char*>(&n), 4); };
    uint32_t frame = uint32_t(((w * 3 + 3) & ~3) * h);
    tag("RIFF");
    size_t riff = s.size();
    u32(0);
    tag("AVI ");
    tag("LIST");
    size_t hdrl = s.size();
    u32(0);
    tag("hdrl");
    tag("avih");
    u32(56);
    for (uint32_t v : {100000u, 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, frame, uint32_t(w), uint32_t(h), 0u, 0u, 0u, 0u}) u32(v);
    tag("LIST");
    size_t strl = s.size();
    u32(0);
    tag("strl");
    tag("strh");
    u32(56);
    tag("vids");
    u32(0);   // no codec: the frames are plain bitmaps
    u32(0);
    u16(0), u16(0);
    for (uint32_t v : {0u, 1u, 10u, 0u, uint32_t(frames), frame, 0xFFFFFFFFu, 0u}) u32(v);
    u16(0), u16(0), u16(uint16_t(w)), u16(uint16_t(h));
    tag("strf");
    u32(40);
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) u32(v);
    u16(1), u16(24);
    for (uint32_t v : {0u, frame, 0u, 0u, 0u, 0u}) u32(v);
    patch(strl);
    patch(hdrl);
    tag("LIST");
    size_t movi = s.size();
    u32(0);
    tag("movi");
    for (int32_t f = 0; f < frames; f++) {
        tag("00db");
        u32(frame);
        s.append(frame, char(f * 40));
    }
    patch(movi);
    tag("idx1");
    u32(16 * uint32_t(frames));
    for (int32_t f = 0; f < frames; f++) {
        tag("00db");
        u32(0x10);
        u32(4 + uint32_t(f) * (8 + frame));
        u32(frame);
    }
    patch(riff);
    return s;
}

std::u32string text32(const std::wstring& w) { return std::u32string(w.begin(), w.end()); }
// The test library of images, which holds no clip, by its Windows name.
std::u32string iconlib() {
    std::string p = QUOREL_ICONLIB;
    return U"Z:" + std::u32string(p.begin(), p.end());
}

class Animations : public GuiWindowFixture {
protected:
    std::wstring dir;
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        // the process's own folder: the test processes beside this one make
        // and delete their clips at the same time
        dir = std::wstring(tmp) + L"quorel_anim" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
        std::string bytes = avibytes(8, 6, 3);
        FILE* f = _wfopen((dir + L"\\clock.AVI").c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override {
        GuiWindowFixture::TearDown();
        DeleteFileW((dir + L"\\clock.AVI").c_str());
        RemoveDirectoryW(dir.c_str());
    }
};

TEST_F(Animations, AClipOpensByItsNamePlaysAndStops) {
    run(U"'F'⎕WC'Form' ('Event' 'Close' 1)");
    run(U"'F.A'⎕WC'Animation' ('File' '" + text32(dir) + U"\\clock') ('Event' ('AnimStarted' 1)('AnimStopped' 1))");
    HWND a = windowof("F.A");
    ASSERT_NE(a, nullptr);
    wchar_t cls[64];
    GetClassNameW(a, cls, 64);
    EXPECT_EQ(std::wstring(cls).rfind(L"QuorelAnimationCtl", 0), 0u) << "the program's own superclass";
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimOpen'"));
    // the control takes the clip's size (its window, with its border)
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(r.bottom - r.top, 6);
    // the first event a wait on F gives (a Close stands in for none)
    auto next = [] {
        win_pump(100);
        run(U"0⎕NQ'F' 'Close' ⋄ e←⎕DQ'F'");
    };
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimPlay' ⍬ 0 ¯1"));
    next();
    EXPECT_TRUE(holds(U"'#.F.A' 'AnimStarted'≡2↑e"));
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimStop'"));
    // the Close that stood ready behind AnimStarted comes first
    next();
    EXPECT_TRUE(holds(U"'#.F' 'Close'≡2↑e"));
    next();
    EXPECT_TRUE(holds(U"'#.F.A' 'AnimStopped'≡2↑e"));
    // a repeat count must be a number
    EXPECT_EQ(runquiet(U"2⎕NQ'F.A' 'AnimPlay' 'x'"), 11u);
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimClose'"));
    // played closed, the control refuses
    EXPECT_EQ(runquiet(U"2⎕NQ'F.A' 'AnimPlay'"), 11u);
    // a bare name is a clip in the current folder
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    SetCurrentDirectoryW(dir.c_str());
    run(U"'F.A'⎕WS'File' 'clock'");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimOpen'"));
    SetCurrentDirectoryW(here);
}

// AutoPlay, Transparent and Align are the control's style bits, read back
// as given, changed on the live control; a centred clip keeps the size given.
TEST_F(Animations, SwitchesAreTheControlsStyles) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.A'⎕WC'Animation' ('File' '" + text32(dir) + U"\\clock') ('AutoPlay' 1) ('Align' 'Centre') ('Size' 40 50)");
    HWND a = windowof("F.A");
    ASSERT_NE(a, nullptr);
    LONG_PTR st = GetWindowLongPtrW(a, GWL_STYLE);
    EXPECT_EQ(st & (ACS_AUTOPLAY | ACS_TRANSPARENT | ACS_CENTER), ACS_AUTOPLAY | ACS_CENTER);
    EXPECT_TRUE(holds(U"(1 0 'Center')≡F.A.(AutoPlay Transparent Align)"));
    RECT before, after;
    GetWindowRect(a, &before);
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimOpen'"));
    GetWindowRect(a, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    run(U"'F.A'⎕WS('AutoPlay' 0)('Transparent' 1)");
    st = GetWindowLongPtrW(a, GWL_STYLE);
    EXPECT_EQ(st & (ACS_AUTOPLAY | ACS_TRANSPARENT | ACS_CENTER), ACS_TRANSPARENT | ACS_CENTER);
    EXPECT_TRUE(holds(U"(0 1 'Center')≡F.A.(AutoPlay Transparent Align)"));
    EXPECT_TRUE(holds(U"(40 50)≡F.A.Size")) << "the Posn and Size stay as they were";
    EXPECT_NE(runquiet(U"F.A.Align←'Left'"), 0u);
    // none given: all off
    run(U"'F.B'⎕WC'Animation'");
    EXPECT_TRUE(holds(U"(0 0 'None')≡F.B.(AutoPlay Transparent Align)"));
}

// While a clip opens, the size the control takes of itself is offered as
// Configure first; with a Configure callback the window keeps its size.
TEST_F(Animations, TheClipsSizeIsOfferedAsConfigure) {
    run(U"'F'⎕WC'Form' ('Coord' 'Pixel')");
    run(U"seen←⍬");
    run(U"⎕FX'r←conf m' 'seen←seen,⊂m[5 6]' 'r←1'");
    run(U"'F.A'⎕WC'Animation' ('File' '" + text32(dir) + U"\\clock') ('Size' 40 50) ('Event' 'Configure' 'conf')");
    HWND a = windowof("F.A");
    ASSERT_NE(a, nullptr);
    run(U"seen←⍬");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimOpen'"));
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_TRUE(holds(U"(,⊂6 8)≡seen")) << "Configure saw the clip's size";
    // once open, a change of size is the control's own again
    run(U"'F.A'⎕WS'Event' 'Configure' 0");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.A' 'AnimOpen'"));
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 8);
}

TEST_F(Animations, MissingFilesAndClipsAreErrors) {
    run(U"'F'⎕WC'Form'");
    const struct {
        std::u32string file;
        uint32_t error;
    } rows[] = {
        {U"'" + text32(dir) + U"\\nothere'", 102},
        {U"'" + text32(dir) + U"\\nosuchlib' 150", 102},
        // a library that is there without the clip
        {U"'" + iconlib() + U"' 150", 11},
        {U"'" + iconlib() + U"' 'CLOCK'", 11},
        // a file that is no clip
        {U"'" + iconlib() + U"'", 11},
    };
    for (const auto& r : rows) {
        run(U"'F.A'⎕WC'Animation' ('File' (" + r.file + U"))");
        EXPECT_EQ(runquiet(U"2⎕NQ'F.A' 'AnimOpen'"), r.error) << std::string(r.file.begin(), r.file.end());
        run(U"⎕EX'F.A'");
    }
}

}  // namespace
