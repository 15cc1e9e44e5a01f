// The Event Viewer's feed: one row for a queued event as it is posted,
// queued or dispatched, with the object's class and name, the event, its
// message, what the object does with it, when, and the record's sequence
// number and thread.  The viewer's window takes the rows through spysvc
// while it is open (tools/spylog).
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

constexpr size_t SPYNAMECAP = 256, SPYACTIONCAP = 260, SPYSTAMPCAP = 40;

struct SpyRow {
    char16_t classname[64];
    char16_t object[SPYNAMECAP];
    int32_t event;
    char16_t eventname[64];
    char16_t action[SPYACTIONCAP];
    char16_t stamp[SPYSTAMPCAP];
    uint32_t seq;
    bool supplied;    // the message was given (⎕NQ)
    int32_t thread;   // the APL thread that owns the object
    // A slot holding the event message, whose items from the third are the
    // arguments; null when the record has none.
    W* message;
};

// The viewer: whether it watches object n's event in a mode (1 queued, 4
// posted, 6 dispatched), a row to add, and its listing of the queue made
// again (when a record it lists is queued).  Null: no viewer.
struct SpyServices {
    int (*wants)(int32_t n, int32_t event, int mode);
    void (*addrow)(const SpyRow* row);
    void (*relist)();
};
extern SpyServices spysvc;

// What object n does with event, as the viewer shows it: the action code in
// decimal (0, 1, 103), the callback's name (100), the same followed by " &"
// when it runs in a thread (104), ⍎ and the expression (101), the system
// operation's number (102).  0-ended into out (cap units); its length.
size_t spy_actiontext(int32_t n, int32_t event, char16_t* out, size_t cap);
// ⎕TS as "%4i %2i %2i %2i %2i %2i %3i".
void spy_stamp(const int32_t ts[7], char16_t* out, size_t cap);
// The row of the record in slot, added when its object is alive.
void spy_addrecord(W* slot);
// Every live record of the running thread's queue fed again, those the
// viewer watches in mode 1; arg is given back.
W spy_refeed(W ignored, W arg);
// The queued record of the running thread with running number seq loses
// its live flag, so that the next search of the queue drops it unread.
void spy_dropqueued(uint32_t seq);
