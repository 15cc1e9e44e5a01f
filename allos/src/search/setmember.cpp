// Without, intersection and union through membership and compress: when one
// side is long and the other a single item or boolean, the vectorised scalar
// functions, membership and compress beat building a table.
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "search/same.h"
#include "search/sets.h"
#include "structural/bits.h"
#include "structural/cat.h"
#include "structural/dfs.h"
#include "structural/mixed.h"
#include "structural/replicate.h"

namespace {

constexpr int CODE_EQUAL = 21, CODE_NOTEQUAL = 24;

bool nested(int k) { return ptype(arg(k)) == ET_NESTED; }
bool boolean(int k) { return ptype(arg(k)) == ET_BOOL; }

}  // namespace

int setviamember(int mode, UW a, UW b) {
    UW big = a > b ? a : b, small = a < b ? a : b;
    if (big < 32 || nested(REG_LEFT) || nested(REG_RIGHT)) return 0;
    if (small != 1 && !boolean(REG_LEFT) && !boolean(REG_RIGHT)) return 0;
    // P, the lookup side, goes left; T, the table, right.
    swapargs();
    ProtectedLocal keep[2]{};
    protpushn(keep, 2);
    ProtectedLocal& table = keep[1];
    ProtectedLocal& probe = keep[0];
    if (mode == 2) table.pocket = addref(&reg(REG_RIGHT).pocket);
    probe.pocket = addref(&reg(REG_LEFT).pocket);
    UW count = b;
    if (a == 1) {
        pickfirst(1);
        ztow();
        if (mode == 1) {
            // The item, as often as P holds it.
            slotrelease(&probe.pocket);
            probe.pocket = addref(&reg(REG_RIGHT).pocket);
            scalardyadic(CODE_EQUAL);
            W* m = P(reg(REG_RESULT).pocket);
            count = ptype(m) == ET_BOOL ? popcnt_range(pdata(m), 0, pocketcount(m), 0) : pocketcount(m) && pock_intat(m, 0, 0);
            slotrelease(&reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = A(scalaru64(count));
            b = 1;
        } else {
            scalardyadic(CODE_NOTEQUAL);
        }
    } else {
        membership();
        if (mode != 1) {
            ztow();
            notfn();
        }
    }
    releaseargs();
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    reg(REG_RIGHT).pocket = probe.pocket;
    probe.pocket = 0;
    if (b == 1) {
        W* m = P(reg(REG_LEFT).pocket);
        UW c = mode == 1 && a == 1 ? count : UW(pock_intat(m, 0, 0));
        reshape(1, &c, c);
    } else {
        replicate(-1, 0, 0, 0);
        if (mode == 1) squeeze_array(P(reg(REG_RESULT).pocket));
    }
    if (mode == 2) {
        releaseargs();
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
        reg(REG_LEFT).pocket = table.pocket;
        table.pocket = 0;
        if (reg(REG_AXIS).pocket) {
            catenate();
        } else {
            catcheck();
            catcore(0, 0);
        }
    }
    prot_cutback(&keep[1]);
    return 1;
}
