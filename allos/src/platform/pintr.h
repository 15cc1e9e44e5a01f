// Interrupt requests from the user or the system, the time-slice timer and the
// floating-point trap check.  The interpreter registers what a request does
// through the callbacks below; this layer only records and forwards.
#pragma once

#include <csignal>

// Set when an interrupt request arrives; intr_hard for a hard one (Ctrl-\,
// Ctrl-Break, a termination request), which also calls intr_hardhook.
extern volatile sig_atomic_t intr_arrived, intr_hard;
// Called on every request, never re-entered, with the interpreter thread
// stopped where it was; null for none.
extern void (*intr_callback)();
// Called first on a hard request; null for none.
extern void (*intr_hardhook)();

// Take the interrupt requests (Ctrl-C weak; the others hard), leaving a request
// that the process was started to ignore ignored; a write past the file size
// limit fails instead of ending the process.
void sig_install();
// Stop the time-slice timer, clear the request flags and take the requests again.
void sig_clear();
// Stop the timer and put back what the first sig_install found.
void sig_remove();
// What a request does: sig is SIGINT for a weak interrupt, any other for a hard one.
void sig_handler(int sig);
// A request made on another thread (Windows): the interpreter thread is
// stopped while it is recorded, as a signal would stop it.
void sig_fromthread(int sig);
// The time-slice timer: every ms milliseconds tick runs.
void sig_timerstart(int ms, void (*tick)());
// Stop the time-slice timer; nothing when it does not run.
void sig_timerstop();

// 1 when a floating division by zero traps, 0 when it quietly gives an
// infinity, -1 when the check cannot be made (the handler in force before the
// check is put back).
int fpe_trapcheck();
