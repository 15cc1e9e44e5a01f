// The clipboard's blocks read into the program's own memory.
#include "winshell/clipblock.h"

#include <cstdlib>
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

void freeheld(void* d) {
    auto* h = static_cast<HeldBytes*>(d);
    std::free(h->p);
    h->p = nullptr;
}

}  // namespace

void holdbytes(HeldBytes* h) {
    *h = HeldBytes{};
    errclean_push(&h->undo, freeheld, h);
}

void dropbytes(HeldBytes* h) {
    errclean_pop(&h->undo);
    freeheld(h);
}

bool addbytes(HeldBytes* h, const void* p, size_t n) {
    if (h->n + n > h->cap) {
        size_t cap = (h->n + n) * 2 + 64;
        auto* q = static_cast<uint8_t*>(std::realloc(h->p, cap));
        if (!q) return false;
        h->p = q;
        h->cap = cap;
    }
    std::memcpy(h->p + h->n, p, n);
    h->n += n;
    return true;
}

bool takeblock(UINT f, HeldBytes* h) {
    if (!f || !IsClipboardFormatAvailable(f) || !OpenClipboard(nullptr)) return false;
    HANDLE g = GetClipboardData(f);
    const void* p = g ? GlobalLock(g) : nullptr;
    bool ok = p && addbytes(h, p, GlobalSize(g)) && addbytes(h, "\0\0", 2);
    if (p) GlobalUnlock(g);
    CloseClipboard();
    return ok;
}

W readformat(UINT f, W (*read)(const HeldBytes* h)) {
    HeldBytes h;
    holdbytes(&h);
    ProtectedLocal v, head;
    protpush(&v);
    // a reader that fails leaves the registers it saved on the state indicator:
    // they are put back
    protpush(&head, si_ref(rootarea[RW_SIHEAD]));
    if (takeblock(f, &h) && !guarded([&] { v.pocket = read(&h); }))
        while (rootarea[RW_SIHEAD] != head.pocket && hastag(sitop(), frametag(FC_MARKER, MK_REGS)))
            si_popregs(1, int(sitop()[4]));
    protdrop(&head);
    // a block with nothing in it (a workbook without a table) gives way too
    if (isref(v.pocket) && isarray(P(v.pocket)) && !pocketcount(P(v.pocket))) _relpref(&v.pocket);
    W r = v.pocket;
    v.pocket = 0;
    protdrop(&v);
    dropbytes(&h);
    return r;
}
