// The engine thread and the re-entrant execution state.
#include "state/engine.h"

#include <cstring>
#include <utility>

#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/pthreads.h"
#include "state/nsroot.h"
#include "state/stack.h"

int (*engine_appinit)(void* module, int argc, const char16_t* const* argv);

namespace {

// The load step without any load kind.
constexpr int32_t NOLOAD = 11;

bool appstarted;   // the application start-up has succeeded in this process

// The application start-up, once per process.  The engine thread copies the
// argument strings it is given; the starter's block does not outlive the start.
bool engine_init(EngineStartBlock* b) {
    if (__atomic_load_n(&appstarted, __ATOMIC_ACQUIRE)) return true;
    if (!engine_appinit) return aplstarted;
    int n = b->argc > 0 ? b->argc : 0;
    const char16_t** args = new const char16_t*[size_t(n) + 1];
    for (int i = 0; i < n; i++) {
        size_t len = 0;
        while (b->argv[i][len]) len++;
        char16_t* a = new char16_t[len + 1];
        std::memcpy(a, b->argv[i], (len + 1) * sizeof(char16_t));
        args[i] = a;
    }
    args[n] = nullptr;
    bool ok = engine_appinit(b->module, n, args) == 0;
    if (ok) __atomic_store_n(&appstarted, true, __ATOMIC_RELEASE);
    return ok;
}

// The load step: none of its kinds can be served by this build yet.
int32_t engine_load(const EngineStartBlock* b) {
    if (b->flags & (ESF_LOADWS | ESF_LOADCMD | ESF_SOURCE2 | ESF_SOURCE1)) return ERR_NONCE;
    return NOLOAD;
}

void enginebody(void* p) {
    auto* b = static_cast<EngineStartBlock*>(p);
    if (!engine_init(b)) {
        b->result = -1;
        __atomic_store_n(&b->status, 0, __ATOMIC_RELEASE);
        return;
    }
    b->result = engine_load(b);
    // A load giving 0 with flag 1 would keep this thread in the run loop;
    // no load kind gives 0 in this build, so the thread always ends here.
    __atomic_store_n(&b->status, 1, __ATOMIC_RELEASE);
}

}  // namespace

bool engine_startwith(EngineStartBlock* b) {
    __atomic_store_n(&b->status, -1, __ATOMIC_RELEASE);
    if (!pthr_start(enginebody, b, ENGINESTACK)) {
        b->result = -1;
        b->status = 0;
        return false;
    }
    while (__atomic_load_n(&b->status, __ATOMIC_ACQUIRE) == -1) pthr_yield();
    return b->status == 1;
}

bool engine_start() {
    alignas(8) unsigned char room[2096] = {};
    auto* b = reinterpret_cast<EngineStartBlock*>(room);
    b->flags = ESF_RUNLOOP;
    return engine_startwith(b);
}

void engine_savestate(EngineState* s) {
    s->error = error_callback;
    s->abort = abort_callback;
    error_callback = abort_callback = nullptr;
    s->en = rootarea[RW_EN];
    rootarea[RW_EN] = 0;
    std::memcpy(s->flags, execflags, EXECFLAGBYTES);
    s->assign = assignmode;
    W* t = runningthread();
    s->threadstate = t ? t[THR_STATE] : 0;
    s->threadflags = t ? t[THR_FLAGS] : 0;
    protpushn(s->kept, 2);
    s->kept[0].pocket = stateentry(SE_ERRLOC);
    s->kept[1].pocket = itemreg();
    stateentry(SE_ERRLOC) = 0;
    itemreg() = 0;
    // An error in the nested run releases no protected local of the outer one.
    s->mark = protmark;
    protmark = prothead;
    std::memcpy(s->toplevel, toplevel_jmp, sizeof(JmpBuf));
    std::memcpy(s->state, parse_statebuf(), sizeof(JmpBuf));
}

void engine_restorestate(EngineState* s) {
    std::memcpy(toplevel_jmp, s->toplevel, sizeof(JmpBuf));
    std::memcpy(parse_statebuf(), s->state, sizeof(JmpBuf));
    while (prothead && prothead != &s->kept[0]) protdrop(prothead);
    protmark = s->mark;
    const std::pair<W*, int> back[] = {{&stateentry(SE_ERRLOC), 0}, {&itemreg(), 1}};
    for (auto [slot, k] : back) {
        if (isref(*slot)) _relpref(slot);
        *slot = s->kept[k].pocket;
        s->kept[k].pocket = 0;
    }
    protdrop(&s->kept[0]);
    protdrop(&s->kept[1]);
    if (W* t = runningthread()) {
        t[THR_STATE] = s->threadstate;
        t[THR_FLAGS] = s->threadflags;
    }
    assignmode = s->assign;
    std::memcpy(execflags, s->flags, EXECFLAGBYTES);
    rootarea[RW_EN] = s->en;
    error_callback = s->error;
    abort_callback = s->abort;
}
