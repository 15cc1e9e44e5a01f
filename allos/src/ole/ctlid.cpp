// Control identifiers of GUI objects.
#include "ole/ctlid.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "guiobj/guitable.h"
#include "state/aplerror.h"

namespace {

int32_t* owner;      // identifier -> object number, CTLID_MAX + 2 entries
uint16_t* ids;       // object number -> identifier
int32_t idcap;       // entries of ids
int32_t hint = 1;    // where the next search starts

[[noreturn]] void nomemory() { syserror(981, "code: %i ", errno); }

void ensure(int32_t n) {
    if (!owner && !(owner = static_cast<int32_t*>(std::calloc(CTLID_MAX + 2, sizeof(int32_t))))) nomemory();
    if (n < idcap) return;
    int32_t cap = n + 50;
    auto* grown = static_cast<uint16_t*>(std::realloc(ids, size_t(cap) * sizeof(uint16_t)));
    if (!grown) nomemory();
    std::memset(grown + idcap, 0, size_t(cap - idcap) * sizeof(uint16_t));
    ids = grown;
    idcap = cap;
}

// The first free identifier from start up to CTLID_MAX, 0 when none.
int32_t firstfree(int32_t start) {
    for (int32_t i = start; i <= CTLID_MAX; i++)
        if (!owner[i]) return i;
    return 0;
}

}  // namespace

int32_t guictlid(int32_t n) {
    ensure(n);
    if (ids[n]) return ids[n];
    int32_t start = hint, id = firstfree(start);
    if (!id && start != 1) id = firstfree(start = 1);
    if (!id) syserror(980, "code: %i ", 0);
    // The next search starts after where this one started.
    hint = start + 1;
    owner[id] = n;
    ids[n] = uint16_t(id);
    return id;
}

int32_t guictlidfind(int32_t id) {
    if (!owner || id < 1 || id > CTLID_MAX) return 0;
    int32_t n = owner[id];
    return n && guiobj_at(n) ? n : 0;
}

void guictlidfree(int32_t n) {
    if (n < 1 || n >= idcap || !ids[n]) return;
    owner[ids[n]] = 0;
    ids[n] = 0;
}

void guictlidreset() {
    std::free(owner);
    std::free(ids);
    owner = nullptr;
    ids = nullptr;
    idcap = 0;
    hint = 1;
}
