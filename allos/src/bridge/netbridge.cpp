// The bridge to .NET: none is loaded in this build.
#include "bridge/netbridge.h"

const NetBridge* netbridge = nullptr;

void* netobject(W v) {
    if (!netbridge || !isref(v) || (kindword(P(v)) & 0xFFFF) != TAG_NAMESPACE) return nullptr;
    return netbridge->object(P(v));
}
