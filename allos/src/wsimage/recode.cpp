// Images of the 8-bit character edition: its characters are positions in the
// 256-character atomic vector, its names 8-bit texts.  Each is translated to
// Unicode through a ⎕AVU mapping once the image's heap is in place: byte
// arrays that are not text are marked first, every text array and name gets
// a translated twin, and every reference moves to the twin.
#include <cstring>
#include <initializer_list>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "wsimage/wsfile.h"

namespace {

constexpr uint32_t KW_TYPE = 0xF00;
constexpr uint32_t TAG_BYTEARRAY = 0x5295;   // a record whose word 5 holds bytes, never text
constexpr uint32_t KW_FORWARDER = PK_NESTED;  // rank 0, no element type: word 3 the new array
constexpr W FORWARDERWORDS = 5;

bool text8(W v) {
    if (!isref(v)) return false;
    W* a = P(v);
    return pkind(a) == PK_SIMPLE && ptype(a) == ET_CHAR8;
}
void retype(W v, uint32_t type, uint32_t flags) {
    if (text8(v)) kindword(P(v)) = (kindword(P(v)) & ~KW_TYPE) | type << 8 | flags;
}

// Byte arrays that code reads as tokens or as numbers stay what they are.
void marknontext() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_FRAME) continue;
        W n = pwords(p);
        if (hastag(p, TAG_DFN) && n > 5) retype(p[5], ET_WCHAR8, 0);
        else if (pclass(p) == FC_FUNCTION && n > FF_CODE) retype(p[FF_CODE], ET_WCHAR8, 0);
        else if (hastag(p, TAG_BYTEARRAY) && n > 5) retype(p[5], ET_INT8, KW_KEEPTYPE);
    }
    retype(reg(REG_LINE).pocket, ET_WCHAR8, 0);
}

// A symbol node with a name (more than 6 words) of 8-bit text.
bool name8(W* p) { return pkind(p) == PK_SYMBOL && pwords(p) > 6 && !(kindword(p) & SYMK_WIDE); }
UW nameat(W* p) { return kindword(p) & SYMK_OWNED ? 7 : 6; }
// The head of a symbol tree: no right link, a name byte of 0x7F or 0xFF.
bool treehead(W* p) { return !p[4] && (reinterpret_cast<uint8_t*>(p + nameat(p))[0] & 0x7F) == 0x7F; }

// Names the system makes for itself, widened byte by byte.
bool ownname(const uint8_t* s) {
    for (const char* n : {" NetUsingHandle", " NetSavedType", " FULLNAME"})
        if (!std::strcmp(reinterpret_cast<const char*>(s), n)) return true;
    return false;
}

UW namelen(W* p) { return std::strlen(reinterpret_cast<const char*>(p + nameat(p))); }
W twinwords(W* p) { return W(nameat(p) + (2 * (namelen(p) + 1) + 7) / 8); }

// The node's twin with its name in 16-bit units; the links, value and owner
// move to it, and word 5 of the old node holds it.
void nametwin(W* p, const uint32_t* map) {
    UW at = nameat(p), len = namelen(p);
    W* q = getspace(twinwords(p));
    pcount(q) = 1;
    q[2] = W(kindword(p) | SYMK_WIDE);
    for (UW i = 3; i < at; i++) {
        q[i] = p[i];
        p[i] = 0;
    }
    const uint8_t* s = reinterpret_cast<const uint8_t*>(p + at);
    auto* d = reinterpret_cast<char16_t*>(q + at);
    std::memset(d, 0, size_t(pwords(q) - W(at)) * 8);
    bool own = ownname(s);
    for (UW i = 0; i < len; i++) d[i] = own ? char16_t(s[i]) : char16_t(map[s[i]]);
    kindword(p) &= ~SYMK_CLASS;
    p[5] = A(q);
}

// The text array's twin of 16-bit characters, narrowed; p becomes its
// forwarder and gives back its other words.
void arraytwin(W* p, UW count, const uint32_t* map) {
    uint32_t r = prank(p);
    W* q = getarray(ET_WCHAR16, r, count);
    for (uint32_t i = 0; i < r; i++) pshape(q)[i] = pshape(p)[i];
    const auto* s = static_cast<const uint8_t*>(pdata(p));
    auto* d = static_cast<char16_t*>(pdata(q));
    for (UW i = 0; i < count; i++) d[i] = char16_t(map[s[i]]);
    squeeze_array(q);
    W n = pwords(p);
    p[0] = -FORWARDERWORDS;
    if (n > FORWARDERWORDS) p[FORWARDERWORDS] = n - FORWARDERWORDS;
    p[2] = KW_FORWARDER;
    p[3] = A(q);
    p[4] = 0;
}

bool forwarder(W* p) { return kindword(p) == KW_FORWARDER && pwords(p) == FORWARDERWORDS; }

// A reference to a replaced node or array moves to its twin.
void follow(W* slot, void*) {
    if (!isref(*slot)) return;
    W* p = P(*slot);
    W to;
    if (name8(p)) to = p[5];
    else if (forwarder(p)) to = p[3];
    else return;
    *slot = to;
    pcount(P(to))++;
    pcount(p)--;
}

}  // namespace

void unicodeconvert(const uint32_t* map) {
    // Room for every twin, so that nothing moves while the heap is walked
    // (nor is checked while the constants are out of order): taken before
    // anything changes, the token arrays counted too.
    W need = 0;
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (text8(A(p)) && pocketcount(p) > 1) need += arraywords(ET_WCHAR16, prank(p), pocketcount(p));
        else if (name8(p) && !treehead(p)) need += twinwords(p);
    }
    if (need) wsreserve(need);
    marknontext();
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (text8(A(p))) {
            UW n = pocketcount(p);
            if (n > 1) {
                arraytwin(p, n, map);
                continue;
            }
            // the narrowest flag of the byte text says nothing of its translation
            kindword(p) = (kindword(p) & ~(KW_TYPE | KW_NARROWEST)) | (n ? ET_WCHAR16 : ET_WCHAR8) << 8;
            if (n) {
                auto* c = static_cast<char16_t*>(pdata(p));
                *c = char16_t(map[*reinterpret_cast<uint8_t*>(c)]);
                squeeze_array(p);
            }
        } else if (name8(p)) {
            if (!treehead(p)) {
                nametwin(p, map);
                continue;
            }
            auto* d = reinterpret_cast<char16_t*>(p + nameat(p));
            d[0] = 0xFFFF;
            d[1] = 0;
            kindword(p) |= SYMK_WIDE;
        }
    }
    wsreserveend();
    walkall(follow, nullptr);
    // the old nodes and arrays that nothing holds now go, with their hold on the twin
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pcount(p) || !(name8(p) || forwarder(p))) continue;
        W* twin = P(name8(p) ? p[5] : p[3]);
        pcount(twin)--;
        freespace(p);
    }
}
