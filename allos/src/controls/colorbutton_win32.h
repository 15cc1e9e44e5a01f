// ColorButton objects on the colour button control: made with their
// CurrentColor, OtherButton, ShowDropDown, DefaultColors and CustomColors,
// under the controls' procedure.
#pragma once

#include <cstdint>

// ColorButton n's window shows its CurrentColor.
void colorbutton_show(int32_t n);
// Its DefaultColors (custom false) or CustomColors given to its control's
// palette, the control's own defaults when it has none; a DefaultColors
// matrix lays the palette out in its rows and columns.
void colorbutton_setlist(int32_t n, bool custom);
// Its CurrentColor and both colour lists given to its control.
void colorbutton_init(int32_t n);
// Its ShowDropDown and OtherButton given to its control, which is drawn again.
void colorbutton_restyle(int32_t n);
void colorbutton_install();
