// Two-way cell choice kernels.
#include "kernels/cellpick.h"

#include <cstring>

namespace {

constexpr std::array<uint64_t, 256> makebittobyte() {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; b++)
        for (int j = 0; j < 8; j++)
            if (b & (0x80 >> j)) t[b] |= uint64_t{1} << (8 * j);
    return t;
}

template <class T>
void cellpick(void* dstv, const uint8_t* bits, const void* c0v, const void* c1v, UW n) {
    T c0, c1;
    std::memcpy(&c0, c0v, sizeof(T));
    std::memcpy(&c1, c1v, sizeof(T));
    const T x = c0 ^ c1;
    T* dst = static_cast<T*>(dstv);
    for (UW g = 0; g * 8 < n; g++) {
        uint8_t bytes[8];
        std::memcpy(bytes, &bittobyte[bits[g]], 8);
        UW k = n - 8 * g < 8 ? n - 8 * g : 8;
        for (UW j = 0; j < k; j++) dst[8 * g + j] = T(c0 ^ (T(0 - T(bytes[j])) & x));
    }
}

}  // namespace

constexpr std::array<uint64_t, 256> bittobyte = makebittobyte();

const CellPick MajorCellKernelTable[4] = {cellpick<uint8_t>, cellpick<uint16_t>, cellpick<uint32_t>, cellpick<uint64_t>};
