// Clocks: CPU and elapsed milliseconds since a base, and the clock sources
// the profiler chooses among with their measured resolution.
#pragma once

#include <cstdint>

// The next readings of both clocks take new bases (and give 0).
void timing_reset();
// Milliseconds of CPU time of the calling thread since the CPU base.
double cputimems();
// Milliseconds of wall-clock time since the wall base.
double elapsedms();
// The performance counter: ticks of the monotonic clock at a fixed frequency.
constexpr int64_t PERFFREQUENCY = 10000000;
int64_t perfcounter();

// Clock sources, indexed 0 to 8.
constexpr int NTIMERS = 9;
constexpr int TIMER_NONE = 11;
struct TimerSource {
    const char* name;
    bool (*available)();
    double (*read)();   // seconds
};
extern const TimerSource timersources[NTIMERS];
// A source index for code 0 to 8 (that source when available), 9 (CPU time)
// or 10 (elapsed time); TIMER_NONE when none is usable.
int choosetimer(int code);
// Measure the resolution of source index for about durationms of wall time;
// false (outputs untouched) when the index is above 8 or no step was seen.
bool timerresolution(int index, double durationms, double* resolution, double* coarse);
