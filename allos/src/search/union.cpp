// Dyadic ∪ (union): ⍺∪⍵ is exactly ⍺,⍵~⍺: every item of ⍺ in order,
// duplicates included, then the items of ⍵ absent from ⍺, in their order and
// as often as they occur.  ⍺ is the table searched in; the result is
// allocated at n+m items, ⍺ copied to its front in the common type, and the
// search appends the rest.
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/narrow.h"
#include "search/same.h"
#include "search/sets.h"
#include "state/aplerror.h"
#include "structural/cat.h"

namespace {

// ⍺,⍵ without a search.
void join() {
    if (reg(REG_AXIS).pocket) return catenate();
    catcheck();
    catcore(0, 0);
}

}  // namespace

void setunion() {
    searchargs(OPC_UNION, REG_LEFT);
    if (prank(P(reg(REG_LEFT).pocket)) > 1 || prank(P(reg(REG_RIGHT).pocket)) > 1)
        aplerror(ERR_RANK, 0, 0, "same", 2291);
    UW n = pocketcount(P(reg(REG_LEFT).pocket)), m = pocketcount(P(reg(REG_RIGHT).pocket));
    if (setviamember(2, n, m)) {
    } else if (n == 0 || !searchsetup(0)) {
        join();
    } else {
        uint32_t t = srch.commontype;
        openresult(t, n + m);
        AccCursor src;
        acc_openmove(&src, &reg(REG_LEFT).pocket);
        acc_moves[src.type][t](&acc_result, &src, n);
        reg(REG_LEFT).data = reg(REG_LEFT).cursor = 0;   // src lives on this frame only
        srch.resultcount = n;
        if (!narrowappend(false)) searchdriver(foundprobe, appendprobe, 0, SK_UNION);
        searchfinish();
    }
    if (reg(REG_HASHED).pocket) hashedstore();
}
