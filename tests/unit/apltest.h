// Test helpers for code that signals APL errors.
#pragma once

#include <csetjmp>
#include <cctype>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"

// Run f under a recovery point; 0 when it returned, else the error number it signalled.
// Only trivially destructible locals may live in f's frame.
template <class F>
uint32_t apl_catch(F f) {
    std::jmp_buf b;
    std::jmp_buf* saved = startup_jmp;
    // the error's cut-back stops at the records pushed before f ran
    ProtectedLocal* savedmark = protmark;
    protmark = prothead;
    startup_jmp = &b;
    if (setjmp(b)) {
        startup_jmp = saved;
        protmark = savedmark;
        return lasterr.en;
    }
    f();
    startup_jmp = saved;
    protmark = savedmark;
    return 0;
}

// Leave exactly room free words at the heap's end, the rest taken by a
// block that rec holds.
inline void leaveroom(ProtectedLocal* rec, W room) {
    compact(0, -1);
    W* b = getspace(heapend - roving - room);
    pcount(b) = 1;
    kindword(b) = PK_DATA;
    rec->pocket = A(b);
}

// A test-case name from its description: words joined in camel case, other characters dropped,
// the case's index appended so that two descriptions that fold alike stay apart.
inline std::string casename(const char* what, size_t index) {
    std::string n;
    bool up = true;
    for (const char* c = what; *c; c++) {
        unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch) && ch < 128) {
            n += up ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
            up = false;
        } else {
            up = true;
        }
    }
    return n + "_" + std::to_string(index);
}

// A file name in the temporary folder of this test process's own: ctest runs
// the tests of one program in several processes at once.
inline std::string owntemp(const std::string& base) {
    return testing::TempDir() + std::to_string(getpid()) + "_" + base;
}
