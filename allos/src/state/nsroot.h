// The state-indicator base frame and the thread table a clear workspace
// starts with; the namespaces come from the namespace code.  The thread code
// (state/thread.h) builds on these.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/space.h"
#include "state/stack.h"

// Kind words of records made here.
constexpr uint32_t KW_THREADREC = 0x5495;        // thread system, list, thread, hold list
constexpr uint32_t KW_BASEFRAME = PK_FRAME;      // class 0, subkind 0

// Thread record words used here.
constexpr int THR_HOLDS = 13, THR_GUI = 33, THR_STATE = 28, THR_FLAGS = 37;
constexpr int THRWORDS = 44;
constexpr W THS_SUSPENDED = 17;
constexpr W THF_SESSION = 0x10;

// Link a base frame (4 words, class 0) under the state-indicator head.
void si_pushbase();

// The thread system (state entry SE_THREADSYS) with thread 0 alone: suspended, session
// attached, owning the GUI objects, an empty hold list.
void thr_init();
