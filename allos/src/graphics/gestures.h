// Touch gestures as events: which event a gesture is, and the three extra
// items of its message.  The window side reads the gesture (a record of
// the fields used here) and runs the event; the values are made here.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

enum GestureEvent : int {
    EV_GESTUREZOOM = 493, EV_GESTUREPAN = 494, EV_GESTUREROTATE = 495, EV_GESTURETWOFINGERTAP = 496,
    EV_GESTUREPRESSANDTAP = 497
};

// What the window side reads of one gesture message.
struct GestureRecord {
    uint32_t id;          // 3 zoom, 4 pan, 5 rotate, 6 two-finger tap, 7 press and tap
    uint32_t flags;       // begin 1, inertia 2, end 4
    int32_t x, y;         // the location in the window's client pixels
    int32_t cw, ch;       // the window's client size in pixels
    uint64_t arguments;   // the gesture's 64-bit argument
};

// The event of gesture identifier id: 0 for begin, end and unknown ones,
// which are left to default processing.
int gesture_event(uint32_t id);
// A rotation argument as radians: 0 is -2π, 65535 is 2π.
double gesture_angle(uint64_t arguments);
// The three extra items of gesture g's event ev for object n: the flags,
// the location (y, x) in n's coordinate system, and the argument (the angle
// for a rotation; for press and tap the argument's high 32 bits and the
// offset (y, x) from the press to the tap in n's units; else its low two
// 16-bit halves, unsigned).  A 3-item nested vector.
W gesture_eventargs(int32_t n, int ev, const GestureRecord& g);
