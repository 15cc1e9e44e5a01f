// Scalar functions, match and grade on .NET objects through the bridge.
#include "scalar/refarith.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "bridge/netbridge.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

namespace {

constexpr int MSG_NOOPERATOR = 127;   // .NET provides no function for this operation
constexpr int MSG_OUTOFMEMORY = 3;

void raise(int en, int line) {
    if (en) aplerror(uint32_t(en), 0, 0, "refarith", line);
}

// The values in two slots (registers or other relocated words) as a nested
// vector, held by rec so that an error releases it.
void argvector(ProtectedLocal* rec, W* left, W* right) {
    protpush(rec);
    W* v = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(v));
    items[0] = *left;
    items[1] = *right;
    pcount(P(*left))++;
    pcount(P(*right))++;
    rec->pocket = A(v);
}

// The bridge's answer for the values in two slots under code; 0 when there
// is none.
W binop(W* left, W* right, void* lo, void* ro, int code, int line) {
    ProtectedLocal args;
    argvector(&args, left, right);
    W answer = 0;
    raise(netbridge->binop(args.pocket, lo, ro, &answer, code), line);
    protdrop(&args);
    return answer;
}

}  // namespace

bool refdyadic(int code) {
    void* lo = netobject(reg(REG_LEFT).pocket);
    void* ro = netobject(reg(REG_RIGHT).pocket);
    if (!lo && !ro) return false;
    // The .NET remainder takes the dividend first.
    if (code == 10) std::swap(reg(REG_LEFT), reg(REG_RIGHT)), std::swap(lo, ro);
    W answer = binop(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket, lo, ro, code, 34);
    if (!answer) aplerror(ERR_DOMAIN, MSG_NOOPERATOR, 0, "refarith", 34);
    W result = answer;
    if (code == 6 || code == 7) {
        // The answer is the comparison that chooses one of the arguments.
        result = reg(pock_intat(P(answer), 0, 0) ? REG_LEFT : REG_RIGHT).pocket;
        _relpref(&answer);
        pcount(P(result))++;
    }
    reg(REG_RESULT).pocket = result;
    return true;
}

int refmatch(W* left, W* right) {
    void* lo = netobject(*left);
    void* ro = netobject(*right);
    if (!lo && !ro) return 0;
    W answer = binop(left, right, lo, ro, 21, 34);
    if (!answer) return 0;
    int eq = pock_intat(P(answer), 0, 0) != 0;
    _relpref(&answer);
    return eq;
}

void refmonadic(int code) {
    void* obj = netobject(reg(REG_RIGHT).pocket);
    if (!obj) aplerror(ERR_DOMAIN, 0, 0, "refarith", 86);
    ProtectedLocal held;
    protpush(&held, reg(REG_RIGHT).pocket);
    pcount(P(held.pocket))++;
    raise(netbridge->unop(&held.pocket, obj, code), 86);
    reg(REG_RESULT).pocket = held.pocket;
    held.pocket = 0;
    protdrop(&held);
}

bool allnetobjects() {
    W* a = P(reg(REG_RIGHT).pocket);
    if (pkind(a) != PK_NESTED) return false;
    UW n = pocketcount(a);
    for (UW i = 0; i < n; i++)
        if (!netobject(static_cast<W*>(pdata(a))[i])) return false;
    return true;
}

void refgrade(bool descending) {
    W* a = P(reg(REG_RIGHT).pocket);
    if (prank(a) != 1) aplerror(ERR_RANK, 0, 0, "refarith", 115);
    UW n = pocketcount(a);
    void** objs = static_cast<void**>(std::malloc((n ? n : 1) * sizeof(void*)));
    if (!objs) aplerror(ERR_LIMIT, MSG_OUTOFMEMORY, uint64_t(errno), "refarith", 121);
    for (UW i = 0; i < n; i++) {
        objs[i] = netobject(static_cast<W*>(pdata(a))[i]);
        if (!objs[i]) {
            std::free(objs);
            aplerror(ERR_DOMAIN, 0, 0, "refarith", 129);
        }
    }
    int en = netbridge ? netbridge->sort(objs, n, descending) : ERR_DOMAIN;
    if (!en) {
        W* z = P(reg(REG_RESULT).pocket);
        for (UW i = 0; i < n; i++) static_cast<void**>(pdata(z))[i] = objs[i];
    }
    std::free(objs);
    raise(en, 150);
}
