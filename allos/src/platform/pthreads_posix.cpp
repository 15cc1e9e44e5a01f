#include "platform/pthreads.h"

#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>

struct PSem {
    sem_t sem;
};

PSem* psem_create() {
    PSem* s = new (std::nothrow) PSem;
    if (s && sem_init(&s->sem, 0, 0) != 0) {
        delete s;
        s = nullptr;
    }
    return s;
}

void psem_post(PSem* s) {
    while (sem_post(&s->sem) != 0) {
    }
}

void psem_wait(PSem* s) {
    while (sem_wait(&s->sem) != 0) {
    }
}

void psem_free(PSem* s) {
    if (!s) return;
    sem_destroy(&s->sem);
    delete s;
}

namespace {

struct Start {
    void (*fn)(void*);
    void* arg;
};

void* trampoline(void* p) {
    Start s = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    s.fn(s.arg);
    return nullptr;
}

}  // namespace

bool pthr_start(void (*fn)(void*), void* arg, size_t stack) {
    Start* s = new (std::nothrow) Start{fn, arg};
    if (!s) return false;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stack < size_t(PTHREAD_STACK_MIN)) stack = PTHREAD_STACK_MIN;
    pthread_attr_setstacksize(&attr, stack);
    pthread_t t;
    int rc = pthread_create(&t, &attr, trampoline, s);
    pthread_attr_destroy(&attr);
    if (rc != 0) delete s;
    return rc == 0;
}

int pcpu_count() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

void pthr_yield() { sched_yield(); }
