// Text values as 16-bit text.
#include "format/textproc.h"

#include "format/utf.h"
#include "state/aplerror.h"

UW pocktextlen(W* a, UW* rows, UW* rowlen) {
    *rows = *rowlen = 0;
    if (!a) return 0;
    UW units = 0;
    if (ptype(a) == ET_NESTED) {
        *rows = pocketcount(a);
        const W* items = static_cast<const W*>(pdata(a));
        for (UW i = 0; i < *rows; i++)
            if (isref(items[i])) units += widecount(P(items[i]));
    } else {
        uint32_t rank = prank(a);
        *rowlen = rank ? pshape(a)[rank - 1] : 1;
        *rows = rank < 2 ? 1 : (*rowlen ? pocketcount(a) / *rowlen : pshape(a)[0]);
        units = widecount(a);
    }
    return units ? units + 2 * (*rows - 1) + 1 : 0;
}

UW pocktotext(W* a, char16_t* buf, UW cap) {
    UW rows, rowlen;
    if (pocktextlen(a, &rows, &rowlen) == 0) {
        if (cap) buf[0] = 0;
        return 0;
    }
    bool nested = ptype(a) == ET_NESTED;
    UW n = 0;
    for (UW r = 0; r < rows; r++) {
        W* line = nested ? P(static_cast<const W*>(pdata(a))[r]) : a;
        if (!isref(A(line))) APLERR(ERR_DOMAIN);
        uint32_t type = ptype(line);
        const char* src = static_cast<const char*>(pdata(line));
        UW count = nested ? pocketcount(line) : rowlen;
        if (!nested) src += r * rowlen * typeinfo[type].bytes;
        n += towide(buf + n, cap - n, src, count, type, 1);
        if (cap - n == 1) break;
        if (r + 1 < rows) {
            if (cap - n < 2) break;
            buf[n++] = u'\r';
            buf[n++] = u'\n';
        }
    }
    buf[n] = 0;
    return n;
}
