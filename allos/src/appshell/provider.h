// Connections to the processes that provide external functions.
//
// An external-function record (a kind-8 pocket, its kind in kind-word bits 4-7:
// 0 auxiliary-process function, 1 library function, 2 and 3 others) sits on
// the list of its kind; a kind-0 record holds a counted reference to the
// connection of the process that provides it.  When the last reference to a
// connection goes, the partner process is told to end.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A connection: its count and its request record, whose third word is the
// partner's task-swap handle.  Both live on the process heap (malloc).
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
// Release of a kind-0 record, count already lowered: 1 while still shared.
int provider_release(W* rec);
// Tell the partner of a request record to end, when it has one.
void provider_post(W* request);
// The interpreter's events: 1 shutdown, 6 clear/load/thread end, 8 after a load.
void provider_eventhook(int event);
