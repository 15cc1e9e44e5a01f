// Parallel runs of element loops: one long loop split into contiguous chunks
// that worker threads and the interpreter thread compute at the same time.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// One job, or one chunk of it (pointers advanced, count cut down).
struct ParallelTask {
    void (*fn)(ParallelTask* t);   // the chunk routine
    const void* l;
    UW lbits;   // element size in bits: 1, 64 or 128
    const void* r;
    UW rbits;
    void* z;
    UW zbits;
    UW n;
    uint32_t extra;   // passed to every chunk unchanged
};

// The thread count (APL_MAX_THREADS, I-beam 1111) and the minimum length of a
// parallel run (APL_MIN_PARALLEL, I-beam 1112), read at start-up.
extern int32_t par_threads;
extern uint64_t par_minlen;
void par_settings();

// Run the task's chunks on min(thread count, 64) threads, the last chunk on
// the interpreter thread; returns 0 when all are done.  An error in a chunk
// is raised here afterwards (the first chunk in order decides); a give-up
// becomes kernelabort; floating-point and decimal faults of the workers are
// put into the interpreter thread's own status words.
int par_run(const ParallelTask* task);
// Cut task into count chunks (record 0, the interpreter's, takes the rest);
// every other chunk starts at a multiple of 64 bits of the narrowest size.
void par_split(const ParallelTask* task, int count, ParallelTask* out);

// The handlers of I-beams 1111 (thread count) and 1112 (minimum parallel
// length): the right argument in the right register, the result in the
// result register.
void ibeam1111();
void ibeam1112();
