/* A stand-in for libcef.dll, built for the tests: the two entry points the
   program reads the browser engine's version from. */
#include <stdint.h>

#define EXPORT __declspec(dllexport)

EXPORT int32_t cef_version_info(int32_t i) {
    static const int32_t v[6] = {120, 1, 2, 0, 6099, 109};
    return i >= 0 && i < 6 ? v[i] : 0;
}
EXPORT const char* cef_api_hash(int32_t i) {
    static const char* const h[3] = {"5f7a1b2c", "platformhash", "0123456789abcdef"};
    return i >= 0 && i < 3 ? h[i] : 0;
}
