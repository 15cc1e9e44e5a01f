// The values of gesture events.
#include "graphics/gestures.h"

#include "guiobj/coords.h"
#include "guiobj/guilayout.h"
#include "memory/memory.h"
#include "memory/pockutil.h"

namespace {

// Client pixels (a position, or with size an extent) into object n's units.
void tounits(int32_t n, const GestureRecord& g, double x, double y, bool size, double* ux, double* uy) {
    int code = gui_coordsystem(n);
    CoordRanges rg = gui_ranges(n);
    *ux = coord_convert(CO_REAL, code, x, g.cw, rg.xlo, rg.xhi, size);
    *uy = coord_convert(CO_REAL, code, y, g.ch, rg.ylo, rg.yhi, size);
}

W pair(double a, double b) {
    W* z = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(z))[0] = a;
    static_cast<double*>(pdata(z))[1] = b;
    return A(z);
}

W argument(int32_t n, int ev, const GestureRecord& g) {
    uint64_t a = g.arguments;
    if (ev == EV_GESTUREROTATE) return A(mkfloat(gesture_angle(a)));
    if (ev == EV_GESTUREPRESSANDTAP) {
        double dx, dy;
        tounits(n, g, int16_t(a & 0xFFFF), int16_t(a >> 16 & 0xFFFF), true, &dx, &dy);
        W* z = getarray(ET_FLOAT, 1, 3);
        double* d = static_cast<double*>(pdata(z));
        d[0] = double(uint32_t(a >> 32));
        d[1] = dy;
        d[2] = dx;
        return A(z);
    }
    W* z = getarray(ET_INT32, 1, 2);
    static_cast<int32_t*>(pdata(z))[0] = int32_t(a & 0xFFFF);
    static_cast<int32_t*>(pdata(z))[1] = int32_t(a >> 16 & 0xFFFF);
    return A(z);
}

}  // namespace

int gesture_event(uint32_t id) {
    return id >= 3 && id <= 7 ? EV_GESTUREZOOM + int(id) - 3 : 0;
}

double gesture_angle(uint64_t arguments) {
    return double(arguments) / 65535 * 4 * 3.14159265 - 6.2831853;
}

W gesture_eventargs(int32_t n, int ev, const GestureRecord& g) {
    ProtectedLocal result;
    protpush(&result, A(getarray(ET_NESTED, 1, 3)));
    double x, y;
    tounits(n, g, g.x, g.y, false, &x, &y);
    W v = A(mkint(int32_t(g.flags)));
    static_cast<W*>(pdata(P(result.pocket)))[0] = v;
    v = pair(y, x);
    static_cast<W*>(pdata(P(result.pocket)))[1] = v;
    v = argument(n, ev, g);
    static_cast<W*>(pdata(P(result.pocket)))[2] = v;
    W out = result.pocket;
    result.pocket = 0;
    protdrop(&result);
    return out;
}
