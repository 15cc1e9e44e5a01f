/* fesetexceptflag for the decimal library of the Windows build.  MinGW-w64's
   own (10.0) writes the flags over the whole MXCSR, so that every SSE
   exception becomes unmasked after the library's first call that puts the
   binary flags back.  This one changes the flags and nothing else. */
#include <fenv.h>

int fesetexceptflag(const fexcept_t* flagp, int excepts) {
    excepts &= FE_ALL_EXCEPT;
    fenv_t env;
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env.__status_word = (unsigned short)((env.__status_word & ~excepts) | (*flagp & excepts));
    __asm__ volatile("fldenv %0" : : "m"(env));
    unsigned mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~(unsigned)excepts) | (*flagp & excepts);
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
    return 0;
}
