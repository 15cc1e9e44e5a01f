// Monadic ! (factorial) and ? (roll): the primitive handlers and their array
// handlers (codes 11 and 1 of the monadic scalar driver).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

void factorialfn();
// Dyadic !: the binomial through the scalar descriptors.
void binomialfn();
// The random state from ⎕RL, roll of the right register, the state back.
void rollfn();

void factorialarr(UW n, bool dec, uint32_t type, uint32_t rank);
void rollarr(UW n, bool dec, uint32_t type, uint32_t rank);
