// Roll and the random link (⎕RL): the stored form, its assignment and
// reading, the three generators and the draws that roll and deal make.
//
// Every user of the generators brackets its draws the same way:
//     rand_setup();          // the working state from the current ⎕RL
//     ... roll1(n), rand_draw(n), rand_real() ...
//     rand_storeback();      // the advanced state back into ⎕RL
// The working state is process-wide and valid only between the two; nothing
// that runs APL code may come in between.
//
// The stored value, once set up, is a nested 3-item vector: the generator
// number (0 Lehmer, 1 64-bit Mersenne Twister, 2 the system's source), its
// seed or state (an int32 scalar, the 625-element int32 state, ⍬) and the
// mode character: Y unseeded (seeded from the system, state hidden), N seeded.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/decconv.h"

enum : int { GEN_LEHMER = 0, GEN_MT = 1, GEN_SYS = 2 };

// The integer draw, real draw and largest accepted range of a generator.
struct Generator {
    uint64_t (*draw)(uint64_t n);   // 0 … n−1, n ≥ 1
    double (*real)();               // strictly between 0 and 1
    uint64_t limit;
};
extern const Generator generators[3];

// The working state of a roll or deal.
struct RandWork {
    int gen;          // the current generator number
    int32_t lehmer;   // the Lehmer state, 1 … 2147483646
    int io;           // ⎕IO
    uint64_t cache;   // bit cache of the Mersenne draw
    int cachebits;    // bits left in it; −1 no caching (seeded mode)
};
extern RandWork randwork;

void rand_setup();
// Store the working state back: generator 0 its Lehmer state, generator 1 its
// Mersenne state, generator 2 nothing.
void rand_storeback();

// One draw of the current generator: rand_draw(n) in 0 … n−1 (n ≥ 1 within
// the generator's limit), rand_real() strictly between 0 and 1.
inline uint64_t rand_draw(uint64_t n) { return generators[randwork.gen].draw(n); }
inline double rand_real() { return generators[randwork.gen].real(); }
inline uint64_t rand_limit() { return generators[randwork.gen].limit; }

// One element of roll: ⎕IO … ⎕IO+n−1; DOMAIN ERROR for n < 1 or beyond the
// generator's range.
int64_t roll1(int64_t n);
// Roll of every element of the right register's array (read as integers in
// ravel order; 0 gives a real draw) into count float64 or decimal results.
void rollfloat(double* dst, UW count);
void rolldec(Decimal128* dst, UW count);
// A random 34-digit decimal fraction in (0, 1).
Decimal128 rollrealdec();
// count random bits into dst, the first in the high bit of the first byte; the
// spare bits of the last byte are 0.
void rollbits(uint8_t* dst, UW count);

// ⎕RL←v with v in the right register; a is the current generator number.
void rl_set(int a);
// ⎕RL assignment and reading from the system-variable code.
void rl_assign();
W rl_get();
// 1 when the current random link is in mode Y.
int rl_unseeded();
// The default random link when none is set; the internal form.
void rl_ensure();
void rl_internal();
// Item i (from 0) of the internal vector; store v (a reference the call
// takes over) as item i; make item i unshared for writing in place.
W rl_item(int i);
void rl_setitem(int i, W v);
W* rl_ownitem(int i);
// Item i becomes the int32 v (0 the generator number, 1 the Lehmer seed).
void setsysint(int i, int32_t v);
// The mode character becomes c.
void rl_setmode(char32_t c);

// The system's source, for seeding and generator 2: a value in 0 … n−1, or
// any 64-bit value when unbounded.  On failure: DOMAIN ERROR 21 when raise is
// set, else false.
bool sys_roll(uint64_t n, bool unbounded, uint64_t* out, bool raise);

// ---- the 64-bit Mersenne Twister ----
struct MtState {
    uint64_t mt[312];
    int32_t mti;   // 0 … 311 next word; 312 twist due; 313 never seeded
};
extern MtState mtstate;

void mt_seed(uint64_t s);
uint64_t mt_next();
// The stored state into the generator, in the mode's layout; resets the bit
// cache.  The stored state into ⎕RL.
void mt_loadstate();
void rl_storestate();
// The generator-1 seed handler: the seed in the right register.
void mt_setseed();
// Whether a stored state vector (625 int32 elements) has a position in 0 … 313.
bool mt_stateok(W* v);
