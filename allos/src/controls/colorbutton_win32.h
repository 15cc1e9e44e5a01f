// ColorButton objects on the colour button control: made with their
// CurrentColor, OtherButton and ShowDropDown, under the controls' procedure.
#pragma once

#include <cstdint>

// ColorButton n's window shows its CurrentColor.
void colorbutton_show(int32_t n);
// Its ShowDropDown and OtherButton given to its control, which is drawn again.
void colorbutton_restyle(int32_t n);
void colorbutton_install();
