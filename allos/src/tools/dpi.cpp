// The DPI state and the scaling of designed lengths.
#include "tools/dpi.h"

#include "appshell/devwin.h"
#include "guiobj/coords.h"
#include "guiobj/guilayout.h"

int32_t dpi_screenpercent = 100;
int32_t dpi_currentobject;

bool dpi_autowanted(const char16_t* value) {
    if (!value || !*value) return true;
    bool nonzero = false;
    for (const char16_t* c = value; *c; c++) {
        if (*c < u'0' || *c > u'9') return false;
        nonzero |= *c != u'0';
    }
    return nonzero;
}

void dpi_decide(bool madeaware, int32_t logpixelsx) {
    if (madeaware) coordscale.mode = 1;
    if (logpixelsx != 96) coordscale.mode = 1;
    int32_t pc = coord_muldiv(logpixelsx, 100, 96);
    if (pc <= 0) pc = 100;
    coordscale.percent = dpi_screenpercent = pc;
}

bool dpi_active() {
    if (devlimitedprocess()) return true;
    return dpi_currentobject > 0 && gui_coordsystem(dpi_currentobject) == CO_SCALED;
}

int32_t dpi_scale_always(int32_t length) {
    return coordscale.mode ? coord_muldiv(length, coordscale.percent, 100) : length;
}

int32_t dpi_scale(int32_t length) { return dpi_active() ? dpi_scale_always(length) : length; }

int32_t dpi_setpercent(int32_t percent) {
    int32_t was = dpi_screenpercent;
    coordscale.percent = dpi_screenpercent = percent;
    coordscale.mode = percent != 100;
    return was;
}
