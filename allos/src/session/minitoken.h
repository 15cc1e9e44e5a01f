// The development windows' mini tokeniser: one line of source text (4-byte
// characters) into tokens of the lexical classes that colouring and the
// editor's look-ups work with.  It never fails: a malformed piece gets one of
// the error classes.  States and tokens are plain values; nothing is
// allocated.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The token classes (21 and 22, the header names, come from minihdr.h).
enum MiniClass : uint32_t {
    MINI_NULL = 0, MINI_COMMENT = 1, MINI_UCC = 2, MINI_WHITE = 3, MINI_CC = 4, MINI_NC = 5, MINI_LABEL = 6,
    MINI_NAME = 7, MINI_SPACE = 8, MINI_SPACEERR = 9, MINI_META = 10, MINI_METAERR = 11, MINI_QUADCON = 12,
    MINI_QUADFN = 13, MINI_QUADVAR = 14, MINI_QUADERR = 15, MINI_KEYWORD = 16, MINI_KEYWORDERR = 17, MINI_DOT = 18,
    MINI_PRIMITIVE = 19, MINI_PRIMERR = 20, MINI_IDIOM = 23, MINI_QUADOP = 24, MINI_DIAMOND = 25, MINI_COLON = 26,
};

struct IdiomNode;

// A place in the idiom trie that the tokens so far have reached, and where
// the idiom would begin.
struct MiniIdiom {
    const IdiomNode* node;   // null: not yet stepped
    UW start;
};
constexpr int MINIIDIOMS = 4;

// Flag bits of a state.
constexpr uint32_t MINIF_LABELPENDING = 1, MINIF_LABELTAKEN = 2, MINIF_HEADER = 8;

struct MiniState {
    const char32_t* text;
    UW pos, end;
    int16_t dfn, paren, bracket;   // depths; a closing one too many sets 512
    uint32_t flags;
    uint32_t prev;                 // the class of the last token that was not white
    uint32_t value;                // keyword id, system-name code or number class
    void* context;                 // the caller's, passed through
    uint8_t idioms;                // idiom candidates live, oldest first
    MiniIdiom idiom[MINIIDIOMS + 1];
};

struct MiniToken {
    uint32_t cls;
    MiniState before, after;
};

// The state for text[0, end) at the start of a line outside any dfn.
MiniState mini_state(const char32_t* text, UW end);

// The one token that starts at state.pos (which is below state.end).
MiniToken mini_next(MiniState s);

// Sets the label-pending flag when the line is a labelled line (name, colon).
MiniState mini_labelscan(MiniState s);

// Tokenise from s.pos to s.end, calling cb once per token in text order;
// the scan goes on from the state cb returns (a state whose pos is its end
// stops it).  An idiom ending with a token is reported after it with class
// MINI_IDIOM: before is the state at the idiom's first character, after the
// state after the token.  The final state: its depths carry to the next line.
using MiniCallback = MiniState (*)(uint32_t cls, UW length, const MiniState& before, const MiniState& after);
MiniState mini_scan(MiniState s, MiniCallback cb);
