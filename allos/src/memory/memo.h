// The conversion memo: for walks that copy, convert, size or serialise a
// structure, the pockets already met (their sources), what each became (the
// converted pocket) and the order in which they were met, so that a shared
// pocket is treated once.
//
// The memo and its entries are 17-word pockets (kind word 0x8005) in state
// entry 18.  Each entry lies in three AVL trees, by source address, by
// converted address and by ordinal; every child and root word holds a
// counted reference, and so does the list of entries, newest first.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int SE_MEMO = 18;
// Memo words.
enum : int { MEMO_NEWEST = 3, MEMO_BYSRC = 4, MEMO_BYCONV = 8, MEMO_BYORD = 12, MEMO_NEXT = 14 };
// Entry words.
enum : int { ME_OLDER = 3, ME_SOURCE = 6, ME_CONVERTED = 10, ME_ORDINAL = 14, ME_USER = 16 };
constexpr W MEMOWORDS = 17;
constexpr uint32_t MEMOTAG = 0x8005;   // the memo and its entries: kind 5, class 8

// The memo, made when there is none.
W* memocreate();
// Convert the pocket in slot once: the first time fn(slot) replaces it (or
// leaves it, for the identity) and -1 is the result; every later time the
// slot takes the recorded converted pocket and the result is the
// back-distance, 0 for the most recent conversion.
W memoconvert(void (*fn)(W* slot), W* slot);
// Entries by source pocket, by converted pocket, by ordinal and by
// back-distance; null when none.
W* memofindorig(W p);
bool memoisconv(W p);
W* memofindord(W k);
W* memofindback(W d);
// The entry whose converted pocket is key takes value in its place (key loses
// the entry's reference, value gains one) and moves to its new place in the
// tree by converted pocket; null, and nothing done, when no entry has key.
W* memoreplace(W* memo, W key, W value);
// fn(entry, data) for every entry, newest first, each held while fn runs.
void memoforeach(void (*fn)(W* entry, void* data), void* data);
// Release an entry's pockets and its child references (the list link stays).
void memoentryfree(W* entry, void* data);
// Forget everything: the memo becomes absent.
void memoclear();
