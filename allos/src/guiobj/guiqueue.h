// Queued events: the records, one queue per APL thread, posting, the
// pending Change, blocking, and the names and numbers of events as the
// event loop and ⎕NQ read them.
//
// A queued event is a pocket of 21 words (tag 0x50E5, sub-kind 0x0E): word
// 3 the next record of its queue, word 4 = 3 slots (word 5 kept empty, word
// 6 the value that travels with the event, word 7 the event message), the
// packed 52-byte descriptor from word 8.  The running thread's queue hangs
// from item 0 of the object table (and is saved with it); every other
// thread's from a word of its thread record, exchanged at each switch.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

#pragma pack(push, 1)
struct EventDesc {
    int32_t event;
    int64_t arg[4];
    int32_t object;   // -1: the object that has the focus when dequeued
    int32_t extra;    // the other object, the shift state, the wheel delta
    uint32_t flags;
    uint32_t seq;
};
#pragma pack(pop)
static_assert(sizeof(EventDesc) == 52);

enum QueuedEventWord : int { QE_NEXT = 3, QE_VALUE = 6, QE_MSG = 7, QE_DESC = 8 };
constexpr int QE_WORDS = 21;
// Descriptor flags.
constexpr uint32_t EVR_SUPPLIED = 1,   // the message was given (⎕NQ); the arguments are not used
    EVR_LIVE = 2,                      // a record without it is dropped unread
    EVR_DELIVER = 4,                   // its object takes part in the current ⎕DQ
    EVR_INCALLBACK = 8,                // posted from inside a marked callback
    EVR_NAMED = 0x20;                  // the given message's first item names its object already

// Events that carry a second object in their extra field.
bool event_hasother(int event);

inline EventDesc* evrec_desc(W* rec) { return reinterpret_cast<EventDesc*>(rec + QE_DESC); }
// The next sequence number (every record made takes one).
uint32_t evseq_next();
// A new record (count 1) with a copy of the descriptor; the value in slot
// (when given and not empty) moves into it.
W evrec_new(const EventDesc& d, W* value);

// The APL thread that owns object n (0 for the Root and unknown objects).
int32_t gui_objthread(int32_t n);
// Append record rec (its reference moves in) to the queue of the thread
// that owns object owner, or put it at the front; a record for a thread
// that no longer exists is released.
void evq_queue(W rec, int32_t owner, bool front);
// Forget where the running thread's queue ends (its records may move or go).
void evq_forget();
// The first live, deliverable record of the running thread's queue (dead
// ones on the way are unlinked and released); with unlink it leaves the
// queue and its reference is the caller's.  0 when none.
W evq_take(bool unlink);
// The next record the event loop dispatches: the queue's, else, when the
// Root's Event list handles Idle, a new Idle record for the Root (not
// queued, its message not given).  0 when none.
W evq_next();
// Call fn on the descriptor of each record of the running thread's queue.
void evq_eachdesc(void (*fn)(EventDesc* d, void* arg), void* arg);
// The live records of the main thread's queue (the events waiting).
int64_t evq_livecount();
// Records of a destroyed object die, and events naming it as their other
// object forget it; a queued DragDrop dies with any object.
void evq_withdraw(int32_t n);

// ---- actions and posting ------------------------------------------------------------------------
// Whether input to an object is blocked (never for the Root).
bool gui_inputblocked(int32_t n);
// The action of an event for an object after the KeyPress rule and blocking.
int gui_eventaction(int32_t n, int event);
// Post an event an object has received: queued (at the tail, a pending
// Change first) when its action queues it.  1 when the caller must skip its
// own default processing, 0 when it goes on.
int gui_postevent(int event, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value);
// As gui_postevent at the front of the queue, without the Change flush; the action.
int gui_postfirst(int event, int32_t n, int32_t extra, int64_t a1, int64_t a2, int64_t a3, int64_t a4, W* value);
// The edit-kind object whose Change has not been posted yet (0 for none),
// and the service that posts it (set by the controls that keep it).
extern int32_t gui_pendingchange;
extern void (*gui_postchange)(int32_t n);
// Post the pending Change before event event of object target, unless
// that object or event does not call for it.
void gui_flushchange(int32_t target, int event);
// The private number a replayed keyboard or mouse message is sent under, and
// back; 0 for any other.
uint32_t gui_msgxlate(uint32_t msg);

// ---- names and numbers ------------------------------------------------------------------------------
// An event's name (the table's), or its number in decimal: 0-ended UTF-16
// in a buffer that the next call overwrites.
const char16_t* eventname(int32_t object, int32_t event);
// An event named by len characters of text (1 to 1022): by name through the
// whole table (byname) or through the object's class only, else a string of
// decimal digits (*wasname 0); -1 when none.
int32_t eventnumber(int32_t object, const char16_t* text, UW len, bool byname, bool* wasname);
// Whether the Event Viewer watches object n's event in a mode (1 queued, 4
// posted, 6 dispatched); 0 while nothing watches (guiobj/spyfeed).
int spy_wants(int32_t n, int32_t event, int mode);
// The viewer's row of the record rec, when it watches the record's object
// and event in mode: a record as it is posted (4) or dispatched (6).
void spy_feed(W rec, int mode);

// Install the queue's thread hook.
void guiqueue_init();
