// TransformCoords' arithmetic and the lookup of loaded type libraries.
#include "controls/olesite.h"

#include <cmath>

#include "format/textproc.h"
#include "guiobj/coords.h"

void site_transform(int32_t him[2], float cont[2], uint32_t flags, int32_t dpix, int32_t dpiy) {
    // a float beyond the 32-bit range has no whole value to take
    auto whole = [](float f) {
        double t = std::trunc(double(f));
        return std::isnan(t) ? 0 : t <= -2147483648.0 ? INT32_MIN : t >= 2147483647.0 ? INT32_MAX : int32_t(t);
    };
    int32_t cx = whole(cont[0]), cy = whole(cont[1]);
    if (flags & XFC_HIMETRICTOCONTAINER) {
        cx = coord_muldiv(dpix, him[0], 2540);
        cy = coord_muldiv(dpiy, him[1], 2540);
    }
    if (flags & XFC_CONTAINERTOHIMETRIC) {
        him[0] = coord_muldiv(2540, cx, dpix);
        him[1] = coord_muldiv(2540, cy, dpiy);
    }
    cont[0] = float(cx);
    cont[1] = float(cy);
}

W* tlib_findbyname(W first, const char16_t* name) {
    for (W rec = first; isref(rec);) {
        W* r = P(rec);
        const W* items = static_cast<const W*>(pdata(r));
        if (ptype(r) != ET_NESTED || pocketcount(r) < TLR_COUNT) return nullptr;
        char16_t text[256];
        W nm = items[TLR_NAME];
        W* np = P(nm);
        if (isref(nm)) pocktotext(np, text, 255);
        else text[0] = 0;
        int32_t i = 0;
        while (text[i] && text[i] == name[i]) i++;
        if (text[i] == name[i]) return r;
        rec = items[TLR_NEXT];
    }
    return nullptr;
}
