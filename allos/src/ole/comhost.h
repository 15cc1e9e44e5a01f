// What the grid and the object views ask of the host of ActiveX controls:
// the controls' interfaces, default values, images and rectangles, and the
// ambient UserMode they read.  The COM host fills the table; until it does
// (and on systems without COM) every entry answers nothing: no interface,
// no value, 0.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

struct ComHostServices {
    // The live COM interface of a hosted control object, or null.
    void* (*iface)(int32_t n);
    // The control's default (value) property: a new reference, or 0.
    W (*getvalue)(int32_t n);
    // Set it from the relocated word value: 1 when set; an error of the
    // control is signalled as an APL error.
    int (*setvalue)(int32_t n, W* value);
    // The control draws itself into device context dc at rectangle r.
    int (*drawimage)(int32_t n, void* dc, const PixRect* r);
    // IOleControl::OnAmbientPropertyChange with dispid.
    void (*ambientchange)(int32_t n, int32_t dispid);
    // The in-place object's position and clip rectangle (with extent: also
    // the object's stored position and the control's extent), then the
    // object's geometry recomputed; nothing without an in-place object.
    void (*setrect)(int32_t n, const PixRect* r, bool extent);
};
extern ComHostServices comhostsvc;

// The process-wide mouse-tracking counter: raised while the GUI tracks the
// mouse (a drag of the design-time handles, a grid placing a hosted
// control); the host answers the ambient UserMode FALSE while it is above 0.
extern int32_t mousetrack_count;

// The ambient property UserMode's identifier.
constexpr int32_t DISPID_USERMODE = -709;

// Whether object n is a control the ActiveX host holds: an OCXControl or a NetControl.
bool ocx_hosted(int32_t n);
// The table's entries for object n; each answers nothing (null, 0, no
// value) when its entry is empty or n is no hosted control.
void* guicomiface(int32_t n);
W ocx_getvalue(int32_t n);
int ocx_setvalue(int32_t n, W* value);
int ocx_drawimage(int32_t n, void* dc, const PixRect* r);
void ocxsetrect(int32_t n, const PixRect* r, bool extent);
// Tells hosted control n that the ambient property dispid changed (other
// objects are passed over): 1.
int ocxambientchange(int32_t n, int32_t dispid);
// Every hosted control told that UserMode changed.
void ocx_tellusermode();
