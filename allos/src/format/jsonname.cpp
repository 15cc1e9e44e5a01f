// The two conversions between JSON member names and APL names, and 7162⌶.
#include "format/jsonname.h"

#include "exec/scan.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "structural/mixed.h"

namespace {

constexpr char32_t ESC = U'⍙';
constexpr uint32_t MAXCHAR = 0x10FFFF;
constexpr int32_t MSG_BADLEFT = 41;    // "Invalid left argument"
constexpr int32_t MSG_BADRIGHT = 42;   // "Invalid right argument"

char32_t* text;
UW textcap;

// The characters of the character vector in slot, into text.
UW readname(W* slot) {
    UW n = pocketcount(P(*slot));
    growbuffer(text, textcap, n + 1);
    return arrtostr32(P(*slot), text, n);
}

bool allowed(char32_t c) {
    uint8_t k = chartoken(c);
    return c != ESC && (k == CC_NAME || k == CC_DIGIT);
}

// A 4-byte character vector of the n characters at s in place of slot's array.
void putname(W* slot, const char32_t* s, UW n) {
    W* z = getarray(ET_WCHAR32, 1, n);
    pshape(z)[0] = n;
    char32_t* d = static_cast<char32_t*>(pdata(z));
    for (UW i = 0; i < n; i++) d[i] = s[i];
    slotrelease(slot);
    *slot = A(z);
}

}  // namespace

void jsonmangle(W* slot) {
    UW n = readname(slot);
    W* p = P(*slot);
    if (n && text[0] != ESC && namelen(pdata(p), ptype(p), n) == n) return;
    // Room for the worst case: every character a group of up to ten digits.
    static char32_t* out;
    static UW outcap;
    growbuffer(out, outcap, 12 * n + 1);
    UW k = 0;
    out[k++] = ESC;
    for (UW i = 0; i < n; i++) {
        char32_t c = text[i];
        if (allowed(c)) {
            out[k++] = c;
            continue;
        }
        char digits[12];
        int m = 0;
        uint32_t v = c;
        do digits[m++] = char('0' + v % 10);
        while (v /= 10);
        out[k++] = ESC;
        while (m) out[k++] = char32_t(digits[--m]);
        out[k++] = ESC;
    }
    putname(slot, out, k);
}

void jsondemangle(W* slot, UW n) {
    readname(slot);
    if (text[0] != ESC) return;
    // Check: groups of digits only, each worth a character that exists.
    UW count = 0;
    bool group = false;
    uint64_t value = 0;
    for (UW i = 1; i < n; i++) {
        char32_t c = text[i];
        if (!group) {
            if (c == ESC) group = true, value = 0;
            else count++;
        } else if (c == ESC) {
            group = false;
            count++;
        } else if (c >= U'0' && c <= U'9') {
            value = value * 10 + (c - U'0');
            if (value > MAXCHAR) return;
        } else {
            return;
        }
    }
    if (group) return;
    // Build in place: the result is never longer than the name.
    UW k = 0;
    for (UW i = 1; i < n; i++) {
        char32_t c = text[i];
        if (c != ESC) {
            text[k++] = c;
            continue;
        }
        uint32_t v = 0;
        while (text[++i] != ESC) v = v * 10 + uint32_t(text[i] - U'0');
        text[k++] = char32_t(v);
    }
    putname(slot, text, k);
}

void ibeam7162(int32_t) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(r) || pkind(r) != PK_SIMPLE || !(typeinfo[ptype(r)].flags & TF_CHAR))
        aplerror(ERR_DOMAIN, MSG_BADRIGHT, 0, "json", 1);
    W* l = P(reg(REG_LEFT).pocket);
    if (!isarray(l) || pocketcount(l) != 1) aplerror(ERR_LENGTH, MSG_BADLEFT, 0, "json", 2);
    AccCursor c;
    acc_open(&c, &reg(REG_LEFT).pocket, MSG_BADLEFT);
    acc_as(&c, &reg(REG_LEFT).pocket, ET_BOOL, MSG_BADLEFT);
    int demangle = c.value.b[0];
    reg(REG_LEFT).cursor = reg(REG_LEFT).data = 0;
    if (prank(r) == 0) {
        ravel();
        ztow();
    }
    if (prank(P(reg(REG_RIGHT).pocket)) != 1) aplerror(ERR_RANK, MSG_BADRIGHT, 0, "json", 3);
    W* slot = &reg(REG_RIGHT).pocket;
    UW n = pocketcount(P(*slot));
    if (!demangle) jsonmangle(slot);
    else if (n) jsondemangle(slot, n);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = *slot;
    *slot = 0;
}
