// The cross-thread request service: an APL thread whose external calls are
// made on an OS thread of its own (thread flag THF_OWNOS) has that thread
// wait on a request semaphore; the interpreter hands it a request block,
// releases the semaphore and waits on the answer semaphore until the
// request has been served there.  What a request does is its server's,
// chosen by the block's first word.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The thread flag (word 37 of a thread record) of an APL thread whose
// external calls run on an OS thread of its own.
constexpr W THF_OWNOS = 0x200;

// Request codes: ask a .NET object for an interface; make a COM object
// (block words: the code, the class identifier's address, the address of
// the slot that receives the object, marshalled for the caller's apartment).
enum SyncRequestCode : W { SYNC_NETIFACE = 0, SYNC_COMCREATE = 9, NSYNCREQUESTS = 16 };

// The server of a request code, run on the OS thread: 0 when served.  An
// empty entry refuses the request.
using SyncServer = int (*)(W* block);
extern SyncServer syncservers[NSYNCREQUESTS];
// Run on each request thread when it starts and before it ends (the COM
// side makes and leaves the thread's apartment); null: nothing.
extern void (*syncthread_begin)();
extern void (*syncthread_end)();

// Start the OS thread of APL thread tid and mark the thread (THF_OWNOS):
// false when no thread or semaphore could be made, or tid has one already.
bool syncthread_start(W tid);
// End the OS thread of APL thread tid (after the request it serves) and
// clear the mark; nothing when it has none.
void syncthread_stop(W tid);
// Whether APL thread tid has an OS thread of its own.
bool syncthread_has(W tid);

// Hand the request block to the OS thread of APL thread tid and wait for its
// answer: 0 when the request was served; non-zero when tid has no such
// thread, no server takes the code, or the server failed.
int sync_request(W tid, W* block);
