// The cross-thread request service: one OS thread per marked APL thread,
// each serving one request at a time between its semaphore pair.
#include "state/syncreq.h"

#include <new>

#include "platform/pthreads.h"
#include "state/thrquery.h"

SyncServer syncservers[NSYNCREQUESTS];
void (*syncthread_begin)();
void (*syncthread_end)();

namespace {

// One request thread: the APL thread it serves, the semaphore it waits on
// and the one it answers on, the block being served and its answer.
struct SyncThread {
    W tid;
    PSem* request;
    PSem* answer;
    W* block;   // null asks the thread to end
    int result;
};

constexpr int MAXSYNCTHREADS = 64;
SyncThread* syncthreads[MAXSYNCTHREADS];

SyncThread** slotof(W tid) {
    for (SyncThread*& s : syncthreads)
        if (s && s->tid == tid) return &s;
    return nullptr;
}

int serve(W* block) {
    W code = block[0];
    SyncServer fn = code >= 0 && code < NSYNCREQUESTS ? syncservers[code] : nullptr;
    return fn ? fn(block) : -1;
}

void threadbody(void* arg) {
    SyncThread* t = static_cast<SyncThread*>(arg);
    if (syncthread_begin) syncthread_begin();
    for (;;) {
        psem_wait(t->request);
        if (!t->block) break;
        t->result = serve(t->block);
        psem_post(t->answer);
    }
    if (syncthread_end) syncthread_end();
    psem_post(t->answer);   // the last thing the thread does with the record
}

void freethread(SyncThread* t) {
    psem_free(t->request);
    psem_free(t->answer);
    delete t;
}

}  // namespace

bool syncthread_start(W tid) {
    if (slotof(tid)) return false;
    SyncThread** slot = nullptr;
    for (SyncThread*& s : syncthreads)
        if (!s) {
            slot = &s;
            break;
        }
    if (!slot) return false;
    SyncThread* t = new (std::nothrow) SyncThread{tid, psem_create(), psem_create(), nullptr, 0};
    if (!t) return false;
    if (!t->request || !t->answer || !pthr_start(threadbody, t, 256 * 1024)) {
        freethread(t);
        return false;
    }
    *slot = t;
    thr_setflags(tid, THF_OWNOS, 0);
    return true;
}

void syncthread_stop(W tid) {
    SyncThread** slot = slotof(tid);
    if (!slot) return;
    SyncThread* t = *slot;
    *slot = nullptr;
    t->block = nullptr;
    psem_post(t->request);
    psem_wait(t->answer);
    freethread(t);
    thr_setflags(tid, 0, THF_OWNOS);
}

bool syncthread_has(W tid) { return slotof(tid) != nullptr; }

int sync_request(W tid, W* block) {
    SyncThread** slot = slotof(tid);
    if (!slot || !block) return -1;
    SyncThread* t = *slot;
    t->block = block;
    psem_post(t->request);
    psem_wait(t->answer);
    t->block = nullptr;
    return t->result;
}
