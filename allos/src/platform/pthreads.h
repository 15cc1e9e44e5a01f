// Threads and counting semaphores for the interpreter's worker threads.
#pragma once

#include <cstddef>

struct PSem;

// A semaphore with count 0, or null when none can be made.
PSem* psem_create();
// Count up by one; retried until it succeeds.
void psem_post(PSem* s);
// Wait until the count is above 0 and take one; retried after an interruption.
void psem_wait(PSem* s);
// Free a semaphore that no thread waits on any more (null: nothing).
void psem_free(PSem* s);

// Start fn(arg) on a new detached thread with at least stack bytes of stack;
// false when the thread could not be started.
bool pthr_start(void (*fn)(void*), void* arg, size_t stack);

// Give the rest of the calling thread's time slice to other threads.
void pthr_yield();

// The number of processors the operating system reports (at least 1).
int pcpu_count();
