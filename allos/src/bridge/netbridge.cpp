// The bridge to .NET: none is loaded in this build.
#include "bridge/netbridge.h"

#include "state/aplerror.h"

const NetBridge* netbridge = nullptr;

void* netobject(W v) {
    if (!netbridge || !isref(v) || (kindword(P(v)) & 0xFFFF) != TAG_NAMESPACE) return nullptr;
    return netbridge->object(P(v));
}

W net_getvalue(int32_t n) { return netbridge && netbridge->getvalue ? netbridge->getvalue(n) : 0; }

void net_setvalue(int32_t n, W* value) {
    if (!netbridge || !netbridge->setvalue) return;
    if (int en = netbridge->setvalue(n, value)) APLERR(en);
}
