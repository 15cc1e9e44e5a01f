// Dyadic ~ (without): X~Y is the items of X, in order and repeats included,
// that are not found in Y (of any rank: its items are its elements), always
// as a vector.  Y is the table searched in, X the lookup argument, so the
// argument registers are exchanged before the search.
#include <cstring>

#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/narrow.h"
#include "search/same.h"
#include "search/sets.h"
#include "state/aplerror.h"
#include "structural/mixed.h"

void appendprobe(UW j) {
    AccCursor* c = &acc_right;
    if (c->count > 1) {
        if (c->type == ET_BOOL) {
            c->cur = c->start + (j >> 3);
            c->mask = uint8_t(128 >> (j & 7));
        } else {
            c->cur = c->start + j * typeinfo[c->type].bytes;
        }
        c->step(c);
    }
    acc_result.value = c->value;
    acc_result.step(&acc_result);
    srch.resultcount++;
}

void foundprobe(UW, UW) {}

void openresult(uint32_t t, UW capacity) {
    acc_openas(&acc_right, &reg(REG_RIGHT).pocket, int32_t(t));
    acc_result.type = acc_result.want = int32_t(t);
    acc_result.rank = 1;
    acc_result.count = capacity;
    acc_result.shape[0] = capacity;
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    srch.resultcount = 0;
}

void without() {
    searchargs(OPC_WITHOUT, REG_RIGHT);
    if (prank(P(reg(REG_LEFT).pocket)) > 1) aplerror(ERR_RANK, 0, 0, "same", 1775);
    swapargs();
    UW c = pocketcount(P(reg(REG_LEFT).pocket)), k = pocketcount(P(reg(REG_RIGHT).pocket));
    if (setviamember(0, c, k)) {
    } else if (c == 0 || !searchsetup(0)) {
        ravel();
    } else {
        uint32_t yt = srch.tabletype, xt = srch.lookuptype;
        // A boolean X searched among floats keeps its items as bytes,
        // whichever route answers.
        uint32_t t = xt == ET_BOOL && (yt == ET_FLOAT || yt == ET_CMPX) ? ET_INT8 : xt;
        openresult(t, k);
        if (!narrowappend(false)) searchdriver(foundprobe, appendprobe, 1, SK_WITHOUT);
        searchfinish();
    }
    if (reg(REG_HASHED).pocket) hashedstore();
}
