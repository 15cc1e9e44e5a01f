// The packed source of scripts.
#include "classes/oo_packsrc.h"

#include <cstring>

#include "files/zip.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"

namespace {

W* itemsof(W v) { return static_cast<W*>(pdata(P(v))); }

// Characters of one width into the set; false when it is full.
template <class T>
bool scanwidth(const void* data, UW n, CharSet* s) {
    const T* d = static_cast<const T*>(data);
    for (UW i = 0; i < n; i++)
        if (!charset_add(s, d[i])) return false;
    return true;
}

// Characters of any other character type, read as 4-byte characters.
bool scanother(W* line, CharSet* s) {
    static char32_t* buf;
    static UW cap;
    UW n = pocketcount(line);
    growbuffer(buf, cap, n + 1);
    arrtostr32(line, buf, n);
    return scanwidth<char32_t>(buf, n, s);
}

bool scanline(W* line, CharSet* s) {
    UW n = pocketcount(line);
    switch (ptype(line)) {
    case ET_WCHAR8: return scanwidth<uint8_t>(pdata(line), n, s);
    case ET_WCHAR16: return scanwidth<char16_t>(pdata(line), n, s);
    case ET_WCHAR32: return scanwidth<char32_t>(pdata(line), n, s);
    default: return scanother(line, s);
    }
}

bool ischartype(uint32_t t) { return t < NTYPES && (typeinfo[t].flags & TF_CHAR); }

// The packed record of the lines in slot, which then takes it; what is
// built is held by protected locals, which an error releases.
void pack(W* slot) {
    CharSet set;
    charset_scan(P(*slot), &set);
    ProtectedLocal rec;
    protpush(&rec, A(si_newframe(SUB_PACKEDSRC, PS_WORDS - 5, 2)));
    W* chars = getarray(ET_WCHAR32, 1, set.n);
    std::memcpy(pdata(chars), set.c, set.n * sizeof(char32_t));
    squeeze_array(chars);
    P(rec.pocket)[PS_CHARS] = A(chars);
    ProtectedLocal bytes;
    protpush(&bytes);
    zip_packvalue(&bytes.pocket, slot);
    P(rec.pocket)[PS_LINES] = bytes.pocket;
    bytes.pocket = 0;
    protdrop(&bytes);
    slotrelease(slot);
    *slot = rec.pocket;
    rec.pocket = 0;
    protdrop(&rec);
}

// A vector of simple character vectors (or scalars).
bool arelines(W v) {
    if (!isref(v) || !isarray(P(v)) || prank(P(v)) != 1) return false;
    UW n = pocketcount(P(v));
    if (n == 0) return true;
    if (pkind(P(v)) != PK_NESTED) return false;
    for (UW i = 0; i < n; i++) {
        W line = itemsof(v)[i];
        if (!isref(line) || !isarray(P(line)) || pkind(P(line)) != PK_SIMPLE || prank(P(line)) > 1 ||
            (pocketcount(P(line)) && !ischartype(ptype(P(line)))))
            return false;
    }
    return true;
}

template <class T>
bool ascending(const void* data, UW n) {
    const T* d = static_cast<const T*>(data);
    for (UW i = 1; i < n; i++)
        if (!(d[i - 1] < d[i])) return false;
    return true;
}

}  // namespace

bool charset_add(CharSet* s, char32_t ch) {
    // halving without a branch on the comparison (a multiply, not a jump),
    // which a set of more than a few dozen characters makes unpredictable
    const char32_t* b = s->c;
    UW n = s->n;
    if (n) {
        while (n > 1) {
            UW half = n / 2;
            b += UW(b[half - 1] < ch) * half;
            n -= half;
        }
        b += *b < ch;
    }
    UW lo = UW(b - s->c);
    if (lo < s->n && s->c[lo] == ch) return true;
    std::memmove(s->c + lo + 1, s->c + lo, (s->n - lo) * sizeof(char32_t));
    s->c[lo] = ch;
    return ++s->n < CHARSET_MOST;
}

void charset_scan(W* p, CharSet* s) {
    s->n = 0;
    UW n = pkind(p) == PK_NESTED ? pocketcount(p) : 0;
    W* lines = static_cast<W*>(pdata(p));
    for (UW i = 0; i < n; i++)
        if (isref(lines[i]) && !scanline(P(lines[i]), s)) return;
}

bool ispackedsrc(W v) { return isframe(v) && ptag(P(v)) == frametag(FC_MARKER, SUB_PACKEDSRC); }

void fixpacksource(W* slot) {
    if (!guarded([slot] { pack(slot); })) aplerror(guarderror, guardmsgno, 0, __FILE_NAME__, __LINE__);
}

void fixunpacksource(W* slot) {
    if (!ispackedsrc(*slot)) return;
    ProtectedLocal k[3];   // the record, its compressed form, the lines
    protpushn(k, 3);
    k[0].pocket = *slot;
    *slot = 0;
    W packed = P(k[0].pocket)[PS_LINES];
    if (!isref(packed)) aplerror(ERR_DOMAIN, ZIP_MSG_BADDATA, 0, __FILE_NAME__, __LINE__);
    k[1].pocket = si_ref(packed);
    zip_unpackvalue(&k[2].pocket, &k[1].pocket);
    if (!arelines(k[2].pocket)) aplerror(ERR_DOMAIN, ZIP_MSG_BADDATA, 0, __FILE_NAME__, __LINE__);
    *slot = k[2].pocket;
    k[2].pocket = 0;
    prot_cutback(&k[2]);
}

bool packedsrc_sound(W* p) {
    if (pwords(p) != PS_WORDS || p[4] != 2 || !isref(p[PS_LINES]) || !isref(p[PS_CHARS])) return false;
    UW length;
    bool serialised;
    if (!zip_packedform(p[PS_LINES], &length, &serialised) || !serialised) return false;
    W* set = P(p[PS_CHARS]);
    if (!isarray(set) || pkind(set) != PK_SIMPLE || prank(set) != 1) return false;
    UW n = pocketcount(set);
    if (n == 0) return true;
    if (n > CHARSET_MOST) return false;
    switch (ptype(set)) {
    case ET_WCHAR8: return ascending<uint8_t>(pdata(set), n);
    case ET_WCHAR16: return ascending<char16_t>(pdata(set), n);
    case ET_WCHAR32: return ascending<char32_t>(pdata(set), n);
    default: return false;
    }
}
