// The 128-bit kernel set: the families of kernels/varith.h and kernels/vcmp.h
// instantiated with the SSE2 policy, by slot.
#include <cstdio>

#include "kernels/vecset.h"

const char* kerntypename(uint32_t t) {
    switch (t) {
    case ET_BOOL: return "b";
    case ET_INT8: return "i8";
    case ET_INT16: return "i16";
    case ET_INT32: return "i32";
    case ET_FLOAT: return "f64";
    case ET_WCHAR16: return "c16";
    case ET_WCHAR32: return "c32";
    default: return "";
    }
}

void kernset(KernelSet& set, int s, AnyKernel f, const char* family, uint32_t t1, uint32_t t2) {
    set.k[s] = f;
    std::snprintf(set.name[s], sizeof set.name[s], "%s_%s%s", family, kerntypename(t1), kerntypename(t2));
}

const KernelSet& ssekernels() {
    static const KernelSet* set = [] {
        static KernelSet s{};
        sse_fillarith(s);
        sse_fillcmp(s);
        return &s;
    }();
    return *set;
}
