// Clocks and clock sources over the POSIX clocks.
#include "appshell/timing.h"

#include "platform/pposix.h"

#include <ctime>

#include "state/aplerror.h"

namespace {

double cpubase, wallbase;
bool cpureset = true, wallreset = true;

double clocksec(clockid_t id) {
    timespec t;
    clock_gettime(id, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool always() { return true; }
bool never() { return false; }
[[noreturn]] double unavailable() { syserror(641, "code: %i ", 0); }
double none() { return 1; }
double walltime() { return clocksec(CLOCK_REALTIME); }
double monotonic() { return clocksec(CLOCK_MONOTONIC); }
double threadcpu() { return clocksec(CLOCK_THREAD_CPUTIME_ID); }
double tod() {
    timeval t;
    gettimeofday(&t, nullptr);
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}
double usage() {
    struct rusage u;
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

// The POSIX clocks take the places of the Windows ones: the system time,
// the performance counter (the monotonic clock) and the thread times.
const TimerSource timersources[NTIMERS] = {
    {"gettimeofday", always, tod},
    {"getrusage", always, usage},
    {"GetSystemTimeAsFileTime", always, walltime},
    {"QueryPerformanceCounter", always, monotonic},
    {"GetThreadTimes", always, threadcpu},
    {"QueryThreadCycleTime", never, unavailable},
    {"clock_gettime(elapsed)", always, monotonic},
    {"clock_gettime(CPU)", always, threadcpu},
    {"none", always, none},
};

void timing_reset() { cpureset = wallreset = true; }

double cputimems() {
    double now = threadcpu() * 1000;
    if (cpureset) {
        cpureset = false;
        cpubase = now;
        return 0;
    }
    return now - cpubase;
}

double elapsedms() {
    double now = monotonic() * 1000;
    if (wallreset) {
        wallreset = false;
        wallbase = now;
        return 0;
    }
    return now - wallbase;
}

int64_t perfcounter() { return int64_t(monotonic() * double(PERFFREQUENCY)); }

int choosetimer(int code) {
    if (code >= 0 && code < NTIMERS) return timersources[code].available() ? code : TIMER_NONE;
    if (code == 9) {
        if (timersources[5].available()) return 5;
        return timersources[4].available() ? 4 : TIMER_NONE;
    }
    if (code == 10) return timersources[3].available() ? 3 : 2;
    return TIMER_NONE;
}

bool timerresolution(int index, double durationms, double* resolution, double* coarse) {
    if (index < 0 || index >= NTIMERS || !timersources[index].available()) return false;
    double (*sample)() = timersources[index].read;
    double start = monotonic() * 1000;
    double sum = 0, smallest = 0;
    long trials = 0, backward = 0;
    bool equal = false;
    while (monotonic() * 1000 - start < durationms) {
        for (int counted = 0; counted < 100 && backward < 1024;) {
            double a = sample(), b = sample();
            double d = b - a;
            trials++;
            if (d < 0) {
                backward++;
                continue;
            }
            counted++;
            if (d == 0) equal = true;
            else {
                sum += d;
                if (smallest == 0 || d < smallest) smallest = d;
            }
        }
    }
    if (backward >= 1024 || smallest == 0) return false;
    *resolution = equal ? sum / double(trials) : smallest;
    if (coarse) *coarse = equal && smallest > 10 * *resolution ? smallest : 0;
    return true;
}
