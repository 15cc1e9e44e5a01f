// Error texts and ⎕EM.
#include "state/qem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exec/apply.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "platform/penv.h"
#include "state/aplerror.h"

namespace {

constexpr int CODE_EM = 118;

// The language's errors, by number; a null entry has the text "ERROR n".
const char16_t* const langtexts[100] = {
    nullptr,
    u"WS FULL", u"SYNTAX ERROR", u"INDEX ERROR", u"RANK ERROR", u"LENGTH ERROR",
    u"VALUE ERROR", u"FORMAT ERROR", nullptr, nullptr, u"LIMIT ERROR",
    u"DOMAIN ERROR", u"HOLD ERROR", u"OPTION ERROR", nullptr, u"LST FULL",
    u"NONCE ERROR", u"ACCESS ERROR", u"FILE TIE ERROR", u"FILE ACCESS ERROR", u"FILE INDEX ERROR",
    u"FILE FULL", u"FILE NAME ERROR", u"FILE DAMAGED", u"FILE TIED", u"FILE TIED REMOTELY",
    u"FILE SYSTEM ERROR", nullptr, u"FILE SYSTEM NOT AVAILABLE", nullptr, u"FILE SYSTEM TIES USED UP",
    u"FILE TIE QUOTA USED UP", u"FILE NAME QUOTA USED UP", nullptr, u"FILE SYSTEM NO SPACE",
    u"FILE ACCESS ERROR - CONVERTING FILE",
    u"INCOMPATIBLE ARRAY", nullptr, u"FILE COMPONENT DAMAGED", nullptr, nullptr,              // 36-40
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 41-50
    nullptr, u"FIELD CONTENTS RANK ERROR", u"FIELD CONTENTS TOO MANY COLUMNS",
    u"FIELD POSITION ERROR", u"FIELD SIZE ERROR", u"FIELD CONTENTS/TYPE MISMATCH",
    u"FIELD TYPE/BEHAVIOUR UNRECOGNISED", u"FIELD ATTRIBUTES RANK ERROR",
    u"FIELD ATTRIBUTES LENGTH ERROR", u"FULL-SCREEN ERROR",                                   // 51-60
    u"KEY CODE UNRECOGNISED", u"KEY CODE RANK ERROR", u"KEY CODE TYPE ERROR", nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, u"FORMAT FILE ACCESS ERROR",                          // 61-70
    u"FORMAT FILE ERROR", u"NO PIPES", u"LOST SLAVE", nullptr, nullptr,
    nullptr /* 76: by errno */, nullptr, nullptr, nullptr, nullptr,                           // 71-80
    nullptr, nullptr, nullptr, u"TRAP ERROR", nullptr,
    u"FUTURE ERROR", nullptr, nullptr, nullptr, u"EXCEPTION",                                 // 81-90
    u"EXTERNAL DLL EXCEPTION", u"TRANSLATION ERROR", u"UNACCEPTABLE CHARACTER",
    u"CHARACTER NOT REPRESENTABLE IN VENTRO", nullptr, nullptr, nullptr, u"AFFIRM ERROR",
    u"INTERNAL ERROR",                                                                        // 91-99
};

// Interrupting events 1001-1008.
const char16_t* const eventtexts[8] = {
    u"", u"", u"INTERRUPT", u"INPUT INTERRUPT", u"EOF INTERRUPT", u"TIMEOUT", u"RESIZE", u"DEADLOCK",
};

constexpr int TEXTMAX = 127;
char16_t textbuf[TEXTMAX + 1];
char16_t fmtbuf[TEXTMAX + 1];

// Formats "ERROR n" or "FILE ERROR e text" into the format buffer.
const char16_t* formatted(uint32_t n) {
    char text[1024];
    if (n >= 101 && n <= 199)
        std::snprintf(text, sizeof text, "FILE ERROR %u %s", n - 100, std::strerror(int(n - 100)));
    else
        std::snprintf(text, sizeof text, "ERROR %u", n);
    char16_t wide[sizeof text];
    size_t len = native_to16(text, std::strlen(text), wide, sizeof text);
    if (len > TEXTMAX) len = TEXTMAX;
    std::memcpy(fmtbuf, wide, len * sizeof(char16_t));
    fmtbuf[len] = 0;
    return fmtbuf;
}

const char16_t* lookup(uint32_t n) {
    if (n >= 1 && n <= 99) {
        if (n == 76) {
            return errno == EAGAIN ? u"PROCESSOR TABLE FULL"
                 : errno == ENOMEM ? u"INSUFFICIENT SWAP SPACE"
                 : u"UNABLE TO FORK PROCESS";
        }
        if (langtexts[n]) return langtexts[n];
    }
    if (n >= 1001 && n <= 1008) return eventtexts[n - 1001];
    if (n == ERR_SILENT) return u"";
    if (n == ERR_CUTSTACK) return u"DEBUG CUTSTACK";
    if (n == ERR_DEBUGRESET) return u"DEBUG RESET";
    return formatted(n);
}

}  // namespace

int errtextlen;

const char16_t* errtext(uint32_t n) {
    const char16_t* s = lookup(n);
    int len = 0;
    while (len < TEXTMAX && s[len]) {
        textbuf[len] = s[len];
        ++len;
    }
    textbuf[len] = 0;
    errtextlen = len;
    return textbuf;
}

namespace {

// A new 2-byte character vector holding the text of error n.
W* textvector(uint32_t n) {
    const char16_t* t = errtext(n);
    W* v = getarray(ET_WCHAR16, 1, UW(errtextlen));
    std::memcpy(pdata(v), t, size_t(errtextlen) * sizeof(char16_t));
    return v;
}

// The error number a cursor has just read.
uint32_t number(const AccCursor* c) {
    if (c->value.i16 < 0) APLERR(ERR_DOMAIN);
    return uint32_t(c->value.i16);
}

}  // namespace

void quadem() {
    W* right = &reg(REG_RIGHT).pocket;
    W* result = &reg(REG_RESULT).pocket;
    AccCursor c;
    acc_open(&c, right, 0);
    if (c.rank > 1) APLERR(ERR_RANK);
    acc_as(&c, right, ET_INT16, 0);
    if (c.rank == 0) {
        *result = A(textvector(number(&c)));
    } else {
        *result = A(getarray(ET_NESTED, 1, c.count));
        if (c.count == 0) {
            W empty = rootarea[RW_EMPTYSTR];
            ++pcount(P(empty));
            static_cast<W*>(pdata(P(*result)))[0] = empty;   // the prototype
        }
        for (UW i = 0; i < c.count; ++i) {
            acc_step(&c);
            W* t = textvector(number(&c));
            // The result may have moved while the text was allocated.
            static_cast<W*>(pdata(P(*result)))[i] = A(t);
        }
    }
    slotrelease(right);
}

void qem_init() { sethandler(CODE_EM, quadem, nullptr); }
