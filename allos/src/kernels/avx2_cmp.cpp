// The 256-bit comparison, first-hit and logical-not kernels by slot, and
// the names of their cores (compiled for AVX2; run only where the start-up
// test allows).
#include "kernels/vfillcmp.h"
#include "kernels/vwidth256.h"

void avx2_fillcmp(KernelSet& set) { vk::FillCmp<vk::V256>{set}.all(); }

using vk::V256;
#define BCMP_PAIR(name, pr, l, r) const BcmpInt name = vk::vcmpcore<V256, vk::pr, l, r, false>;
#define BCMP_BLOCK(name, pr, t) const BcmpInt name = vk::vcmpcore<V256, vk::pr, t, t, true>;
AVX2_INTCORES(BCMP_PAIR, BCMP_BLOCK, bcmp)
#define FHIT_PAIR(name, pr, l, r) const FhitInt name = vk::vfirstcore<V256, vk::pr, l, r, false>;
#define FHIT_BLOCK(name, pr, t) const FhitInt name = vk::vfirstcore<V256, vk::pr, t, t, true>;
AVX2_INTCORES(FHIT_PAIR, FHIT_BLOCK, fhit)
#define BCMP_EXACT(name, rel, l) const BcmpExact name = vk::vcmpcore_exact<V256, rel, l>;
AVX2_EXACT(BCMP_EXACT, bcmp)
#define FHIT_EXACT(name, rel, l) const FhitExact name = vk::vfirstcore_exact<V256, rel, l>;
AVX2_EXACT(FHIT_EXACT, fhit)
#define BCMP_THR(name, test) const BcmpThr name = vk::vcmpcore_bound<V256, test, ET_FLOAT>;
#define BCMP_RANGE(name, in) const BcmpRange name = vk::vcmpcore_range<V256, in, ET_FLOAT>;
AVX2_THR(BCMP_THR, BCMP_RANGE, bcmp)
#define FHIT_THR(name, test) const FhitThr name = vk::vfirstcore_bound<V256, test, ET_FLOAT>;
#define FHIT_RANGE(name, in) const FhitRange name = vk::vfirstcore_range<V256, in, ET_FLOAT>;
AVX2_THR(FHIT_THR, FHIT_RANGE, fhit)
#define NOTBITS(name, t) const NotCore name = vk::vnot<V256, t>;
AVX2_NOT(NOTBITS)
