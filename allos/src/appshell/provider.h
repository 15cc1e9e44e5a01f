// The shared records of external functions and COM objects, and the
// connections to the processes that provide external functions.
//
// A shared record (a kind-8 pocket, its kind in kind-word bits 4-7: 0
// auxiliary-process function, 1 library function, 2 COM interface set, 3
// COM client record) sits on the list of its kind and holds counted blocks
// that equal records share: a kind-0 record the connection of the process
// that provides it, a kind-1 record the loaded library, a kind-2 record the
// COM object's interface slots, a kind-3 record a client record and its
// text buffer.  When the last holder of a block lets go, what it holds goes:
// the partner process is told to end, the library is unloaded, the COM side
// releases the interfaces or frees the client record.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A shared block: its holder count and what it holds (a connection's
// request record, whose third word is the partner's task-swap handle; a
// library handle; a COM interface set; a client record; a text buffer).
// Blocks and request records live on the process heap (malloc).
struct ProviderConn {
    int32_t count;
    W* request;
};

// Where the list link and the connection words lie in a record of each kind
// (kind 3 keeps two connection words; 0 = none).  The list's link is a counted
// reference to the next record.
struct ExtFnLayout {
    int link;
    int conn;
    int conn2;
};
constexpr int NEXTFNKINDS = 4;
extern const ExtFnLayout extfnlayout[NEXTFNKINDS];

// The list heads by kind (raw pocket addresses, kept up to date by the collector).
extern W extfnlists[NEXTFNKINDS];

// Tell the partner behind a task-swap handle to end; installed by the shell.
extern void (*provider_postfn)(W partner);
// Ends not yet handled; the shell lowers it when it has told the partner.
extern int provider_pending;
// Services run by the events: pending shared-variable and DDE activity, and
// the clean-up of auxiliary processes.
extern void (*provider_svpoll)();
extern void (*provider_apcleanup)();

// Put a record at the head of its kind's list (the list takes a reference).
void provider_link(W* rec);
// The COM side's release of an interface set and of a client record (with
// its connection list and text buffer); null: nothing is released.
extern void (*comshared_freeifaces)(void* ifaces);
extern void (*comshared_freeclient)(void* client);
// The release hook of the shared records, count already lowered: 1 while
// other holders remain; else the record's blocks are let go and the record
// leaves its list, 0.  A kind-8 record on no list (one that other code
// makes) holds no blocks: it is kept while it is referenced at all.
int extfn_release(W* rec);
// Install it as the release hook of kind-8 pockets.
void extfn_install();
// Tell the partner of a request record to end, when it has one.
void provider_post(W* request);
// The interpreter's events: 1 shutdown, 6 clear/load/thread end, 8 after a load.
void provider_eventhook(int event);
