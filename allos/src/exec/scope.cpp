// Scope lifting and the return of the lifted frames.
#include "exec/scope.h"

#include "state/space.h"
#include "state/stack.h"

namespace {

// What a frame standing right below head changed when it was pushed is
// undone (or redone): the names of a localisation frame, the namespace of a
// space context.
void exchange(W* f, W* head) {
    if (pclass(f) == FC_LOCALS) si_exchangelocals(f, head);
    else if (hastag(f, TAG_SPACECTX)) nsexchange(f);
}

// The frame right below head goes aside.
void liftone(W* head) {
    W* f = P(head[F_LINK]);
    exchange(f, head);
    // The link references move: f's place below the head goes to the frame
    // below it, and f heads the side list.
    head[F_LINK] = f[F_LINK];
    f[F_LINK] = head[FF_ASIDE];
    head[FF_ASIDE] = A(f);
}

}  // namespace

void scopelift(W* head, int levels) {
    W count = levels + 1;
    while (isframe(head[F_LINK])) {
        W* f = P(head[F_LINK]);
        uint32_t c = pclass(f);
        if (c == FC_BASE) return;
        if (hastag(f, TAG_DFN) || (c == FC_FUNCTION && (fsubkind(f) != FN_EXECUTE || count == 1))) count--;
        if (count == 0) return;
        liftone(head);
    }
}

void scopeaside(W* head, W below) {
    while (head[F_LINK] != below) liftone(head);
}

void scopedrop(W* frame) {
    while (isframe(frame[FF_ASIDE])) {
        W* f = P(frame[FF_ASIDE]);
        exchange(f, frame);
        frame[FF_ASIDE] = f[F_LINK];
        f[F_LINK] = frame[F_LINK];
        frame[F_LINK] = A(f);
    }
}
