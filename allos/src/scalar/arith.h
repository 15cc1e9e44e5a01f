// The dyadic scalar frame and the globals that it, the element loops, the
// whole-array loops and the operator cores exchange.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "scalar/dispatch.h"
#include "state/aplerror.h"

// The descriptor arrays as built into the image (chain flags in byte 31),
// copied into the tables at start-up.
extern const FunctionDescriptor floatdescinit[NFLOATDESC];
extern const FunctionDescriptor decdescinit[NDECDESC];

// One argument of a whole-array run.
struct ArgPlan {
    uint32_t iterate;   // 1: one element per result element; 0: extended
    uint32_t convert;   // 1: a converted copy is needed
    UW words;           // words of that copy
    void* data;         // first element
    UW pad;
};
static_assert(sizeof(ArgPlan) == 32);

// The run: element offsets into the result (and the right argument), the
// count, the element offset into the left argument.
struct RunState {
    UW zoff;
    UW n;
    UW loff;
};

extern ArgPlan plan_left, plan_right;
extern RunState runstate;
// The result data of a whole-array run.
extern void* rundata;
// An array of count elements of type t for whole-array runs that start at
// offsets into it: a routine writes whole words of its result type from its
// first element, so a run that starts inside a word may write up to a word
// past the count.  The array has room for that: the caller sets its shape,
// and trimarray takes the room off.
W* runresult(uint32_t t, uint32_t rank, UW count);
// The division mode of the run in progress, read once from ⎕DIV on the
// interpreter thread before the run; loops, kernels and chunks read only this.
extern int rundiv;
// The recovery point of the descriptor in progress.
extern JmpBuf kernel_jmp;

// The comparison tolerances in use (tolinuse, dectolinuse) from ⎕CT, ⎕DCT
// and ⎕FR; nothing when needed is false.
void tolload(bool needed);
// Give up the run: on a worker thread internal error 32776, else a jump to
// the kernel recovery point (the result register released first).
[[noreturn]] void kernelabort();
// Nonzero while chunks of a parallel job run (set by par_run).
extern volatile int par_active;

// The minimum length of a parallel run (APL_MIN_PARALLEL) and the thread count.
extern uint64_t par_minlen;
extern int32_t par_threads;

// Agree the shapes of the arrays open in acc_left and acc_right as a scalar
// dyadic function does (a one-element side extends; otherwise RANK ERROR or
// LENGTH ERROR) and copy the result's shape into acc_result.
void conform2();

// The general dyadic path for simple arrays in the registers: conformability,
// descriptor choice, the run and its redo after a give-up.
void scaldesc(int code);
// Test hook: nonzero makes the vector driver decline every case.
extern int scald_declineall;

// DOMAIN ERROR when one of count float64 (type 5), complex (10) or decimal
// (14) values at data is not finite.
void nancheck_data(const void* data, uint32_t type, UW count);
void nancheck(W* array, UW count);
