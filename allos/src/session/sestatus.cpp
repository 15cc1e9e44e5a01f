// The session's status indicators.
#include "session/sestatus.h"

#include <cstdio>
#include <iterator>

#include "appshell/sesscmd.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistatus.h"
#include "memory/collect.h"
#include "memory/wsinit.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/trap.h"
#include "sysfns/quadvar.h"

SeStatusServices sestatussvc;

namespace {

// An indicator's value is a number, its text that number (the storage's two
// of them), remembered so that only a change is sent; -1 unknown.
struct Indicator {
    int code;
    int64_t (*value)();
    bool (*red)(int64_t v);   // null: the colour is left as it is
    int64_t shown;
};

int64_t io() { return sysvarint(SV_QIO, 1); }
int64_t ml() { return sysvarint(SV_QML, 1); }
int64_t depth() { return sitop() ? si_fndepth(sitop()) : 0; }
int64_t trapset() { return trapactive(); }
int64_t threads() { return thr_count() ? thr_count() : 1; }
// Collections that found garbage in the high half, collections in the low.
int64_t storage() { return int64_t(gccounters.garbage) << 32 | gccounters.runs; }

bool notone(int64_t v) { return v != 1; }
bool notzero(int64_t v) { return v != 0; }
bool many(int64_t v) { return v >= 2; }
bool storagered(int64_t v) { return (v >> 32) != 0 || (v & 0xFFFFFFFF) > 16; }

Indicator indicators[] = {
    {SI_IO, io, notone, -1},         {SI_ML, ml, notone, -1},          {SI_EVENTS, evq_livecount, nullptr, -1},
    {SI_DEPTH, depth, notzero, -1},
    {SI_TRAP, trapset, notzero, -1}, {SI_THREADS, threads, many, -1}, {SI_STORAGE, storage, storagered, -1},
};

void send(Indicator& k, bool force) {
    int64_t v = k.value();
    if (!force && v == k.shown) return;
    k.shown = v;
    char32_t text[48] = {};
    char buf[48];
    if (k.code == SI_STORAGE) std::snprintf(buf, sizeof buf, "%lld/%lld", (long long)(v >> 32), (long long)(v & 0xFFFFFFFF));
    else if (k.code != SI_TRAP) std::snprintf(buf, sizeof buf, "%lld", (long long)v);
    else buf[0] = 0;
    for (size_t i = 0; buf[i] && i + 1 < std::size(text); i++) text[i] = char32_t(buf[i]);
    if (k.code != SI_TRAP) gui_walkall(k.code, text);
    if (k.red) gui_walkred(k.code, k.red(v));
}

struct LockKey {
    int vk, code;
    int shown;
};
LockKey lockkeys[] = {{20, SI_CAPS, -1}, {144, SI_NUM, -1}, {145, SI_SCROLL, -1}};

void refreshall(bool force) {
    for (Indicator& k : indicators) send(k, force);
    sestatus_keys(force);
}

}  // namespace

void sestatus_refresh(bool force) {
    // the objects the fields are go with the workspace
    if (wsclearing) return;
    guarded([&] { refreshall(force); });
}

void sestatus_reset() {
    if (wsclearing) return;
    guarded([] {
        gui_walkall(SI_LOADING, U"");
        statustextload(nullptr, false);
    });
    sestatus_refresh(true);
}

void sestatus_field(bool force, int code) {
    guarded([&] {
        for (Indicator& k : indicators)
            if (k.code == code || (code == SI_THREADS && k.code == SI_STORAGE)) send(k, force);
        for (LockKey& k : lockkeys)
            if (k.code == code) k.shown = -1;
        sestatus_keys(false);
    });
}

void sestatus_keys(bool force) {
    for (LockKey& k : lockkeys) {
        int on = sestatussvc.keyon && sestatussvc.keyon(k.vk) ? 1 : 0;
        if (!force && on == k.shown) continue;
        k.shown = on;
        gui_keyfield_all(k.code, on);
    }
}
