// Threads and counting semaphores, on Windows.
#include "platform/pthreads.h"

#include <windows.h>

#include <new>

struct PSem {
    HANDLE sem;
};

PSem* psem_create() {
    PSem* s = new (std::nothrow) PSem;
    if (s && !(s->sem = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr))) {
        delete s;
        s = nullptr;
    }
    return s;
}

void psem_post(PSem* s) {
    while (!ReleaseSemaphore(s->sem, 1, nullptr)) {
    }
}

void psem_wait(PSem* s) {
    while (WaitForSingleObject(s->sem, INFINITE) != WAIT_OBJECT_0) {
    }
}

void psem_free(PSem* s) {
    if (!s) return;
    CloseHandle(s->sem);
    delete s;
}

namespace {

struct Start {
    void (*fn)(void*);
    void* arg;
};

DWORD WINAPI trampoline(void* p) {
    Start s = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    s.fn(s.arg);
    return 0;
}

}  // namespace

bool pthr_start(void (*fn)(void*), void* arg, size_t stack) {
    Start* s = new (std::nothrow) Start{fn, arg};
    if (!s) return false;
    // The stack size is what is reserved; the thread's handle is not kept (detached).
    HANDLE t = CreateThread(nullptr, stack, trampoline, s, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!t) {
        delete s;
        return false;
    }
    CloseHandle(t);
    return true;
}

int pcpu_count() {
    DWORD n = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return n > 0 ? int(n) : 1;
}

void pthr_yield() { SwitchToThread(); }
