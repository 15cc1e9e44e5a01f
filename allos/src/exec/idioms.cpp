// Idiom texts, the idiom trie and the crash locator.
#include "exec/idioms.h"

#include <cstdio>
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/services.h"

const char16_t* const idiomtexts[NIDIOMS] = {
    u"⍴⍴", u"/⍳", u"/⍳⍴", u"⊃¨⊂", u"{}", u"{⍺}", u"{⍵}", u"{⍺⍵}", u"{0}", u"{0}¨",   // 0-9
    u",/", u"⊃⌽", u"↑⌽", u"⊃⌽,", u"↑⌽,", u"0=⍴", u"0=⍴⍴", u"0=≡", u"", u"↓⍉↑",     // 10-19
    u"↓⍉⊃", u"+/∧\\", u"", u"+/∧\\' '=", u"", u"{(↓⍺)⍳↓⍵}", u"~∘' '¨↓",               // 20-26
    u"{(+/∨\\' '≠⌽⍵)↑¨↓⍵}", u"∧\\' '=", u"{(∨\\' '≠⍵)/⍵}", u"{(+/∧\\' '=⍵)↓⍵}",      // 27-30
    u"", u"", u"", u"", u"", u"1=≡", u"1=≡,", u"0∊⍴", u"~0∊⍴",                          // 31-39
    u"⊃∘⍴¨", u"↑∘⍴¨", u",←", u"{⍵[⍋⍵]}", u"{⍵[⍒⍵]}", u"{⍵[⍋⍵;]}", u"{⍵[⍒⍵;]}",       // 40-46
    u"⍪←", u"⍪/", u"", u"", u"*○", u"⊣/", u"⊢/", u"⊣⌿", u"⊢⌿",                        // 47-55
    u"0=⊃⍴", u"0≠⊃⍴", u"⌊\u00C1+", u"≢⍴", u"↓⍨←", u"{(⊂⍋⍵)⌷⍵}", u"{(⊂⍒⍵)⌷⍵}",       // 56-62
};

IdiomNode idiomroot = {nullptr, nullptr, IDX_HEADER, 0xFFFF};

static IdiomNode nodepool[IDIOMPOOL];
static int nodesleft = IDIOMPOOL;
static bool built = false;

static IdiomNode* newnode(char16_t ch) {
    if (nodesleft == 0) syserror(460, "code: %d", 460);
    IdiomNode* n = &nodepool[--nodesleft];
    *n = IdiomNode{nullptr, nullptr, IDX_INNER, ch};
    return n;
}

IdiomNode* idiomtrie_insert(IdiomNode* list, const char16_t* text, int n) {
    IdiomNode* node = list ? list : newnode(text[0]);
    if (node->ch != text[0]) node->sibling = idiomtrie_insert(node->sibling, text, n);
    else if (text[1]) node->child = idiomtrie_insert(node->child, text + 1, n);
    else node->index = n;
    return node;
}

void idiomtrie_build() {
    if (built) return;
    built = true;
    for (int i = 0; i < NIDIOMS; i++) {
        const char16_t* t = idiomtexts[i];
        if (t[0]) idiomtrie_insert(&idiomroot, t, i);
    }
    for (IdiomNode* n = idiomroot.sibling; n; n = n->sibling) n->index = IDX_FIRST;
}

void idiomlist() {
    int n = 0;
    for (const char16_t* t : idiomtexts) n += t[0] != 0;
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_NESTED, 1, UW(n))));
    for (int i = 0, k = 0; i < NIDIOMS; i++) {
        const char16_t* t = idiomtexts[i];
        if (!t[0]) continue;
        UW len = 0;
        for (const char16_t* s = t; *s; s++) len += *s == IDIOM_HALF ? 3 : 1;
        W* v = getarray(ET_WCHAR16, 1, len);
        char16_t* d = static_cast<char16_t*>(pdata(v));
        for (const char16_t* s = t; *s; s++) {
            if (*s != IDIOM_HALF) {
                *d++ = *s;
                continue;
            }
            *d++ = u'0';
            *d++ = u'.';
            *d++ = u'5';
        }
        static_cast<W*>(pdata(P(keep.pocket)))[k++] = A(v);
    }
    slotrelease(&reg(4).pocket);
    reg(4).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

// ---- crash locator ----------------------------------------------------------------------

// The seventh byte is written when the locator is made, so that the complete
// signature is found in memory only once the interpreter has started.
uint8_t wssignature[8] = {170, 3, 17, 16, 17, 1, 0, 164};
const char* stackbase_mark = nullptr;

static void putrange(uint8_t* at, const void* addr, uint64_t size) {
    uint64_t a = reinterpret_cast<uintptr_t>(addr);
    std::memcpy(at, &a, 8);
    std::memcpy(at + 8, &size, 8);
}

void crashlocator_init(CrashLocator* loc) {
    std::memcpy(loc->block, "Quorel_APL_", 11);
    std::memcpy(loc->block + 11, "critical_addresses=  ", 21);
    wssignature[6] = 233;
    putrange(loc->block + 32, spacetab, sizeof spacetab);
    putrange(loc->block + 48, wssignature, sizeof wssignature);
    putrange(loc->block + 64, rootarea, sizeof rootarea);
    putrange(loc->block + 80, rootarea, 1024);
    putrange(loc->block + 96, memspace, sizeof memspace);
    putrange(loc->block + 112, &rootowner, sizeof rootowner);
    std::memset(loc->buildid, 0, sizeof loc->buildid);
    int n = std::snprintf(loc->buildid, sizeof loc->buildid, "BuildID=%08x", exechecksum());
    if (!stackbase_mark) stackbase_mark = loc->buildid + n;
}
