// Parallel runs of element loops on a pool of worker threads kept for the
// life of the process; the interpreter thread takes the last chunk itself.
#include "operators/parallel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "memory/acc.h"
#include "memory/memory.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "platform/pthreads.h"
#include "scalar/arith.h"
#include "state/aplerror.h"
#include "memory/pockutil.h"
#include "state/settings.h"

int32_t par_threads = 1;
uint64_t par_minlen = 32768;
volatile int par_active;

namespace {

constexpr int MAXWORKERS = 64;
// Worker stacks: the chunks call the decimal library, which wants more than
// the smallest stack a thread may have.
constexpr size_t WORKERSTACK = 256 * 1024;

struct WorkerRecord {
    PSem* start;
    ParallelTask task;
    uint32_t err;       // error number raised in the chunk, 0 none
    int32_t msg;        // its message number
    uint32_t fpflags;   // binary fault flags the chunk left
    uint32_t decflags;  // decimal fault flags the chunk left
};

WorkerRecord workers[MAXWORKERS];
int started;   // threads that exist, the interpreter thread included
PSem* donesem;
// This thread's recovery point while it runs a chunk.
thread_local JmpBuf* chunkjmp;

// The error signal's first step during a run: back to the recovery point of
// the thread that raised it.
int par_abort(uint32_t code) {
    if (par_active && chunkjmp) fast_longjmp(*chunkjmp, int(code));
    return 0;
}

void runchunk(WorkerRecord* w) {
    JmpBuf buf;
    chunkjmp = &buf;
    int e = fast_setjmp(buf);
    if (e == 0) {
        w->task.fn(&w->task);
    } else {
        w->err = uint32_t(e) & 0xFFFF;
        w->msg = int32_t(uint32_t(e) >> 16);
    }
    chunkjmp = nullptr;
}

void par_worker(void* arg) {
    auto* w = static_cast<WorkerRecord*>(arg);
    for (;;) {
        psem_wait(w->start);
        runchunk(w);
        w->fpflags = fpcheck();
        w->decflags = decflagsread() & DEC_FAULTS;
        psem_post(donesem);
    }
}

// Start workers up to count (fatal when a semaphore cannot be made); a thread
// that cannot start leaves the pool at the threads that exist.
int ensureworkers(int count) {
    if (!donesem) {
        donesem = psem_create();
        if (!donesem) syserror(710, "code: %i ", errno);
        started = 1;
    }
    while (started < count) {
        WorkerRecord& w = workers[started];
        if (!w.start) w.start = psem_create();
        if (!w.start) syserror(710, "code: %i ", errno);
        if (!pthr_start(par_worker, &w, WORKERSTACK)) break;
        started++;
    }
    return started < count ? started : count;
}

int64_t settingint(const char16_t* name, int64_t absent) {
    const char16_t* v = get_setting(name, 23);
    if (!v || !*v) return absent;
    int64_t n = 0;
    bool neg = *v == u'-';
    for (const char16_t* p = v + neg; *p >= u'0' && *p <= u'9'; p++) n = n * 10 + (*p - u'0');
    return neg ? -n : n;
}

}  // namespace

void par_settings() {
    int64_t t = settingint(u"APL_MAX_THREADS", 1);
    int64_t cap = 16 * int64_t(pcpu_count());
    par_threads = int32_t(t < 1 ? 1 : t > cap ? cap : t);
    int64_t m = settingint(u"APL_MIN_PARALLEL", 32768);
    par_minlen = uint64_t(m < 1 ? 1 : m);
}

void par_split(const ParallelTask* task, int count, ParallelTask* out) {
    UW s = task->lbits;
    if (task->rbits < s) s = task->rbits;
    if (task->zbits < s) s = task->zbits;
    UW n = task->n;
    UW g = ((n * s) / UW(count) / 64 * 64) / s;
    auto advance = [](const void* p, UW bits, UW u) {
        return static_cast<const uint8_t*>(p) + (bits >= 8 ? u * (bits / 8) : u / 8);
    };
    for (int i = count - 1; i >= 0; i--) {
        UW u = g * UW(count - 1 - i);
        ParallelTask& c = out[i];
        c = *task;
        c.l = advance(task->l, task->lbits, u);
        c.r = advance(task->r, task->rbits, u);
        c.z = const_cast<uint8_t*>(advance(task->z, task->zbits, u));
        c.n = g;
    }
    out[0].n = n - UW(count - 1) * g;
}

int par_run(const ParallelTask* task) {
    int count = ensureworkers(par_threads < MAXWORKERS ? par_threads : MAXWORKERS);
    ParallelTask chunks[MAXWORKERS];
    par_split(task, count, chunks);
    for (int i = 0; i < count; i++) workers[i] = {workers[i].start, chunks[i], 0, 0, 0, 0};
    errhook_set(EH_PARALLEL, par_abort);
    par_active = 1;
    for (int i = count - 1; i >= 1; i--) psem_post(workers[i].start);
    runchunk(&workers[0]);
    for (int i = 1; i < count; i++) psem_wait(donesem);
    par_active = 0;
    for (int i = 0; i < count; i++) {
        WorkerRecord& w = workers[i];
        if (w.err == ERR_KERNELABORT) kernelabort();
        if (w.err) aplerror(w.err, w.msg, 0, "parallel", 356);
        // Each fault reaches the status word that its check reads.
        if (w.fpflags) {
            volatile double big = 1e308;
            big = big * big;
        }
        *decstatus() |= w.decflags;
    }
    return 0;
}

// ---- I-beams 1111 and 1112 ----------------------------------------------------------------------

namespace {

// The first element of the right argument read as type want (0 for an empty one).
AccValue firstof(int32_t want) {
    AccCursor c;
    acc_open(&c, &reg(REG_RIGHT).pocket, 0);
    acc_as(&c, &reg(REG_RIGHT).pocket, want, 0);
    if (c.count > 1) acc_step(&c);
    AccValue v = c.value;
    reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    return v;
}

}  // namespace

void ibeam1111() {
    AccCursor c;
    acc_open(&c, &reg(REG_RIGHT).pocket, 0);
    int32_t previous = par_threads;
    if (c.rank == 1 && c.count == 0) {
        reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
        previous = pcpu_count();
    } else {
        reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
        int32_t v = firstof(ET_INT32).i32;
        if (v < 1) aplerror(ERR_DOMAIN, 0, 0, "parallel", 395);
        par_threads = v;
    }
    reg(REG_RESULT).pocket = A(mkint(previous));
}

void ibeam1112() {
    double v = firstof(ET_FLOAT).d;
    uint64_t n = v >= 1 && v < 18446744073709551616.0 ? uint64_t(v) : 0;
    if (n == 0 || double(n) != v) aplerror(ERR_DOMAIN, 0, 0, "parallel", 413);
    double previous = double(par_minlen);
    par_minlen = n;
    reg(REG_RESULT).pocket = A(mkfloat(previous));
}
