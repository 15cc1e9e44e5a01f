// The GUI tables as data: the events and methods by number, the classes and
// properties by name, and the bits of each property for each class.  Read
// by the vocabulary lists of 2031⌶.
#pragma once

#include <cstdint>

constexpr int NGUIEVENTS = 320, NGUICLASSES = 91, NGUIPROPS = 453, NGUIPROPRUNS = 1959;

struct GuiEventRow {
    int16_t number;
    const char* name;
};
// The events and methods in order of number.
extern const GuiEventRow guievents[NGUIEVENTS];
extern const char* const guiclassnames[NGUICLASSES];
// By property number; the reserved numbers have empty names.
extern const char* const guipropnames[NGUIPROPS];

// The bits of properties first to last of a class (1 settable, 2 readable,
// 4 a window-style switch, 8 given at creation, 16 an older alias); every
// pair not listed is 0.
struct GuiPropRun {
    uint8_t cls;
    int16_t first, last;
    uint8_t bits;
};
extern const GuiPropRun guiproprows[NGUIPROPRUNS];
