// Isolates: the mark that makes a namespace an isolate.
#include "sysfns/isolates.h"

#include <cmath>

#include "exec/apply.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

constexpr W NSF_ISOLATE = W(1) << 31;
constexpr int MSG_BADLEFT = 41;   // "Invalid left argument"

}  // namespace

void ibeam700() {
    W w = reg(REG_RIGHT).pocket;
    if (!isnsref(w)) aplerror(ERR_DOMAIN, 0, 0, "isolates", 1);
    W* ns = nsderef(P(w));
    if (!ns || !isnamespace(ns)) aplerror(ERR_DOMAIN, 0, 0, "isolates", 2);
    bool marked = ns[NS_FLAGS] & NSF_ISOLATE;
    if (W l = reg(REG_LEFT).pocket) {
        W* a = P(l);
        bool number = isarray(a) && pkind(a) == PK_SIMPLE && pocketcount(a) == 1 &&
                      (typeinfo[ptype(a)].flags & TF_NUMERIC);
        double x = number ? pock_realat(a, 0, 0.5) : 0.5;
        if (x != std::floor(x)) aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "isolates", 3);
        if (x != 0 && x != 1) aplerror(ERR_DOMAIN, 0, 0, "isolates", 4);
        ns[NS_FLAGS] = x ? ns[NS_FLAGS] | NSF_ISOLATE : ns[NS_FLAGS] & ~NSF_ISOLATE;
    }
    reg(REG_RESULT).pocket = si_ref(rootarea[marked ? RW_ONE : RW_ZERO]);
}
