// The session's status indicators: StatusFields whose Style names a state of
// the interpreter (⎕IO, ⎕ML, the events waiting, the state indicator's
// depth, a trap, the threads, the storage counts) or a lock key, each sent
// its text and its colour (red when the value is not the usual one) when it
// changed.
#pragma once

#include <cstdint>

// The Style codes of the indicators.
enum : int {
    SI_IO = ')', SI_ML = '*', SI_EVENTS = '&', SI_DEPTH = '(', SI_TRAP = '\'', SI_THREADS = '/', SI_STORAGE = '8',
    SI_CAPS = 31, SI_NUM = 32, SI_SCROLL = 33,
    SI_LOADING = 37,   // what a load shows while it runs
};
// Highlight values: red, and the field's own colour.
constexpr int32_t SI_RED = 255, SI_PLAIN = -1;

struct SeStatusServices {
    // Whether the lock key (a virtual key: 20 caps, 144 num, 145 scroll) is
    // toggled on; null: none is.
    bool (*keyon)(int vk);
};
extern SeStatusServices sestatussvc;

// Every indicator whose value changed is sent; with force every one is.
// An error on the way abandons the refresh: the fields keep what they show.
void sestatus_refresh(bool force);
// After a workspace is loaded: the load's texts cleared and every indicator sent.
void sestatus_reset();
// The one indicator of Style code (the threads' also refreshes the storage's).
void sestatus_field(bool force, int code);
// The lock keys' fields whose state changed (every one with force).
void sestatus_keys(bool force);
