// Keyboard shortcut lookup over sorted copies of the rows: every keystroke
// goes through it, so the rows are binary-searched rather than scanned.
#include "guiobj/kbshortcut.h"

#include <cstdlib>
#include <cstring>

#include "session/console.h"

bool kbsc_ready = false;
bool kbd_noaplkeyboard = false;

namespace {
const KbShortcut* srcbuiltin = nullptr;
const KbShortcut* srcuser = nullptr;
int nbuiltin = 0, nuser = 0;

// The sorted copies, grown as the tables grow; they live for the process.
struct Copy {
    KbShortcut* rows = nullptr;
    int n = 0, cap = 0;
    void fill(const KbShortcut* src, int count, int (*cmp)(const void*, const void*)) {
        if (count > cap) {
            auto* grown = static_cast<KbShortcut*>(std::realloc(rows, sizeof(KbShortcut) * count));
            if (!grown) {
                n = 0;
                return;
            }
            rows = grown;
            cap = count;
        }
        n = count;
        // an empty table has no rows to copy or sort (and may have no block)
        if (!count) return;
        std::memcpy(rows, src, sizeof(KbShortcut) * count);
        std::qsort(rows, n, sizeof(KbShortcut), cmp);
    }
    const KbShortcut* find(const KbShortcut& probe, int (*cmp)(const void*, const void*)) const {
        if (!n) return nullptr;
        return static_cast<const KbShortcut*>(std::bsearch(&probe, rows, n, sizeof(KbShortcut), cmp));
    }
};
Copy bydefault, bycurrent, bycode, userbycurrent;
static_assert(KBSC_NONE == KEY_ILLEGAL);

uint32_t keyword(int32_t key, int32_t state) { return (static_cast<uint32_t>(key) << 16) | static_cast<uint32_t>(state); }
int order(uint32_t a, uint32_t b) { return a < b ? -1 : a > b; }
int cmpdefault(const void* a, const void* b) {
    auto* x = static_cast<const KbShortcut*>(a);
    auto* y = static_cast<const KbShortcut*>(b);
    return order(keyword(x->defkey, x->defstate), keyword(y->defkey, y->defstate));
}
int cmpcurrent(const void* a, const void* b) {
    auto* x = static_cast<const KbShortcut*>(a);
    auto* y = static_cast<const KbShortcut*>(b);
    return order(keyword(x->curkey, x->curstate), keyword(y->curkey, y->curstate));
}
int cmpcode(const void* a, const void* b) {
    int32_t x = static_cast<const KbShortcut*>(a)->code, y = static_cast<const KbShortcut*>(b)->code;
    return x < y ? -1 : x > y;
}
KbShortcut keyprobe(int32_t key, int32_t state) {
    KbShortcut p{};
    p.defkey = p.curkey = key;
    p.defstate = p.curstate = state;
    return p;
}
}  // namespace

const KbShortcut* kbsc_boundrow(int32_t key, int32_t state) {
    kbsc_init();
    KbShortcut p = keyprobe(key, state);
    if (const KbShortcut* r = bycurrent.find(p, cmpcurrent)) return r;
    return kbsc_defaultrow(key, state);
}

void kbsc_settables(const KbShortcut* builtin, int nb, const KbShortcut* user, int nu) {
    srcbuiltin = builtin;
    nbuiltin = builtin ? nb : 0;
    srcuser = user;
    nuser = user ? nu : 0;
    kbsc_ready = false;
}

void kbsc_init() {
    if (kbsc_ready) return;
    bydefault.fill(srcbuiltin, nbuiltin, cmpdefault);
    bycurrent.fill(srcbuiltin, nbuiltin, cmpcurrent);
    bycode.fill(srcbuiltin, nbuiltin, cmpcode);
    userbycurrent.fill(srcuser, nuser, cmpcurrent);
    kbsc_ready = true;
}

const KbShortcut* kbsc_defaultrow(int32_t key, int32_t state) {
    kbsc_init();
    KbShortcut p = keyprobe(key, state);
    if (const KbShortcut* r = bydefault.find(p, cmpdefault)) return r;
    if (!kbd_noaplkeyboard || state != 2) return nullptr;
    switch (key) {
    case 'X': return kbsc_coderow(KEY_CT);
    case 'C': return kbsc_coderow(KEY_CP);
    case 'V': return kbsc_coderow(KEY_PT);
    default: return nullptr;
    }
}

const KbShortcut* kbsc_coderow(int32_t code) {
    kbsc_init();
    KbShortcut p{};
    p.code = code;
    return bycode.find(p, cmpcode);
}

const KbShortcut* kbsc_userrow(int32_t key, int32_t state) {
    kbsc_init();
    KbShortcut p = keyprobe(key, state);
    return userbycurrent.find(p, cmpcurrent);
}

int32_t kbsc_command(int32_t key, int32_t state) {
    const KbShortcut* r = kbsc_boundrow(key, state);
    return r ? r->code : KBSC_NONE;
}

int32_t kbsc_enabledcmd(int32_t key, int32_t state) {
    const KbShortcut* r = kbsc_boundrow(key, state);
    return r && (r->flags & KBSC_ENABLED) ? r->code : 0;
}
