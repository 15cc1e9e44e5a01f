/* A keyboard layout library of our own, built for the tests: it answers by
   atomic-vector position only (no Unicode entry, no IsAPLKey): position p is
   on the key with virtual key p and Ctrl+Alt. */
#include <stdint.h>

#define EXPORT __declspec(dllexport)

EXPORT uint32_t APLKeyScan(uint32_t position) { return position < 256 ? 0x0600u | position : 0xffffu; }
