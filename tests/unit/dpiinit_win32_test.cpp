// The start's DPI decision under Wine: AutoDPI "0" leaves the process
// unaware, and a screen other than 96 pixels per inch scales anyway; the
// screen's pixels per inch are injected.
#include <windows.h>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "guiobj/coords.h"
#include "tools/dpi.h"
#include "tools/dpi_win32.h"

namespace {

int injected, awarecalls;

TEST(DpiInit, AutoDpiAndTheScreensPixelsDecideTheModeAndPercentage) {
    DpiProbe keep = dpiprobe;
    CoordScale was = coordscale;
    int32_t screen = dpi_screenpercent;
    int realpixels = keep.logpixelsx();
    EXPECT_GT(realpixels, 0) << "the screen answers";
    dpiprobe.makeaware = [] {
        awarecalls++;
        return true;
    };
    dpiprobe.logpixelsx = [] { return injected; };
    struct Case {
        const char16_t* autodpi;  // null: no setting
        int logpixels;
        int calls, mode;
        int32_t percent;
    } cases[] = {
        {u"AutoDPI=0", 96, 0, 0, 100},  {u"AutoDPI=0", 144, 0, 1, 150}, {nullptr, 96, 1, 1, 100},
        {u"AutoDPI=", 120, 1, 1, 125}, {u"AutoDPI=1", 96, 1, 1, 100},
    };
    for (const Case& c : cases) {
        setcmditems(c.autodpi ? 1 : 0, &c.autodpi);
        coordscale = CoordScale{0, 100};
        injected = c.logpixels;
        awarecalls = 0;
        dpi_init();
        EXPECT_EQ(awarecalls, c.calls) << c.logpixels;
        EXPECT_EQ(coordscale.mode, c.mode) << c.logpixels;
        EXPECT_EQ(coordscale.percent, c.percent) << c.logpixels;
        EXPECT_EQ(dpi_screenpercent, c.percent) << c.logpixels;
    }
    // at 150 % a designed 25 pixels are 38 whatever the object
    EXPECT_EQ(dpi_scale_always(25), 25) << "the last case is 100 %";
    injected = 144;
    dpi_init();
    EXPECT_EQ(dpi_scale_always(25), 38);
    setcmditems(0, nullptr);
    dpiprobe = keep;
    coordscale = was;
    dpi_screenpercent = screen;
}

}  // namespace
