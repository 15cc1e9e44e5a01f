// Value references: placeholders (pockets of kind 10) for values that live
// elsewhere or are made on demand (shared variables, object properties,
// instance fields, futures, file-backed arrays...).  Code about to use the
// value in a slot calls vref_get; assignment through a reference goes through
// vref_set.  Both dispatch on the sub-kind (kind-word bits 4-15); word 3 holds
// the value once fetched or stored.
#pragma once

#include "memory/pocket.h"

constexpr int VR_VALUE = 3;
constexpr int NVREFKINDS = 30;
constexpr uint32_t VR_EXTERNAL = 27;   // an externalised value (I-beam 8674): word 3 the array, 6 the array again
constexpr uint32_t VR_HASHED = 28;   // a hashed array (I-beam 1500): word 3 the array, 4 its kept search table, 5 that table's strategy

inline uint32_t vrefkind(W* r) { return (kindword(r) >> 4) & 0xFFF; }
inline bool isvref(W v) { return isref(v) && pkind(P(v)) == PK_RESOURCE; }

// A fetch handler: the value (a pocket the reference or its owner holds), or
// VREF_LEAVE to keep the reference in the slot.
constexpr W VREF_LEAVE = 1;
using VrefFetch = W (*)(W* slot, int mode, int need);
using VrefStore = void (*)(W* ref, int mode);
// The owners install their fetches and stores here; an empty entry does what
// the sub-kind does without its owner.
extern VrefFetch vreffetch[NVREFKINDS];
extern VrefStore vrefstore[NVREFKINDS];

// Replace a value reference in slot by the value it stands for; any other
// value (or an empty slot) is left alone.  mode is 0 for a plain fetch or the
// caller's request code; need 1 when an ordinary value is required.
void vref_get(W* slot, int mode, int need);
// vref_get with mode 0 and need 1.
void vref_resolve(W* slot);
// Assign the right register's value through the reference.
void vref_set(W* ref, int mode);
// A new reference of that many words and sub-kind, count 1, words from 3 zero.
W* vref_new(W words, uint32_t subkind);
// The generic end of a fetch: word 3 of the reference in slot (VALUE ERROR
// when empty) is taken out of it and returned.
W vref_take(W* slot);
