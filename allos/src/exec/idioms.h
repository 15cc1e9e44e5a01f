// Idiom texts and the trie through which the scanner recognises them, and the
// crash locator block that the interpreter keeps on its stack for post-mortem
// readers.
#pragma once

#include <cstdint>

// ---- idiom texts ----------------------------------------------------------------------
constexpr int NIDIOMS = 63;
// Idiom n (function code 256 + n) is written as idiomtexts[n]; empty for the
// records that are never recognised.  U+00C1 stands for the constant 0.5.
extern const char16_t* const idiomtexts[NIDIOMS];
constexpr char16_t IDIOM_HALF = u'\u00C1';

// The non-empty texts in record order, as a nested vector of wchar16 vectors
// (U+00C1 written as 0.5), in the result register.
void idiomlist();

// ---- the trie ---------------------------------------------------------------------------
// index: the idiom whose text ends here (0 to 62), IDX_INNER when none does,
// IDX_FIRST on every first-level node, IDX_HEADER on the header.
struct IdiomNode {
    IdiomNode* child;     // alternatives for the next character
    IdiomNode* sibling;   // the next alternative at this position
    int32_t index;
    char16_t ch;
};
constexpr int32_t IDX_INNER = -1, IDX_HEADER = -2, IDX_FIRST = -3;
constexpr int IDIOMPOOL = 254;

// The header node: character 0xFFFF (never met in text), index -2; its
// sibling list is the first level of the trie.
extern IdiomNode idiomroot;

// Build the trie from the idiom texts, once (fatal error 460 when the node
// pool runs out).
void idiomtrie_build();
// Insert text (0-ended) for idiom n into list; returns the list.
IdiomNode* idiomtrie_insert(IdiomNode* list, const char16_t* text, int n);

// ---- crash locator ------------------------------------------------------------------------
// 128 bytes naming the key data's address ranges, the build identifier text
// above them; kept on the interpreter thread's stack for the process's life.
struct CrashLocator {
    uint8_t block[128];
    char buildid[24];
};
// The 8-byte signature that begins this build's workspace images.
extern uint8_t wssignature[8];
// The end of the build identifier text of the locator: the base of the
// interpreter thread's stack as the crash report measures it.
extern const char* stackbase_mark;

// Write the locator (once, from the start-up frame that lives until the end).
void crashlocator_init(CrashLocator* loc);
