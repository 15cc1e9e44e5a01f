// The vector kernel sets: the families of kernels/varith.h and kernels/vcmp.h
// instantiated with the 128-bit (SSE2) and the 256-bit (AVX2) policies, by
// slot.  This source is built for the baseline processor.
#include <cstdio>
#include <cstring>

#include "kernels/avx2cores.h"
#include "kernels/vecset.h"

alignas(32) double lanefp[4];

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
    // The width goes after the family's first word: vsx256_add_i8i8.
    const char* cut = std::strchr(family, '_');
    const int head = cut ? int(cut - family) : int(std::strlen(family));
    std::snprintf(set.name[s], sizeof set.name[s], "%.*s%s%s_%s%s", head, family, set.width, family + head,
                  kerntypename(t1), kerntypename(t2));
}

namespace {

const KernelSet& buildset(KernelSet& s, const char* width, void (*arith)(KernelSet&), void (*cmp)(KernelSet&)) {
    s.width = width;
    arith(s);
    cmp(s);
    return s;
}

}  // namespace

const KernelSet& ssekernels() {
    static KernelSet s{};
    static const KernelSet& set = buildset(s, "", sse_fillarith, sse_fillcmp);
    return set;
}

const KernelSet& avx2kernels() {
    static KernelSet s{};
    static const KernelSet& set = buildset(s, "256", avx2_fillarith, avx2_fillcmp);
    return set;
}
