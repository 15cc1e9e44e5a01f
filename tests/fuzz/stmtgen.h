// A generator of well-formed random APL statements: values of every element
// type (boolean, 1-, 2- and 4-byte integers, float64, complex, decimal128,
// 1-, 2- and 4-byte characters, nested arrays and namespaces) under every
// primitive function and operator, system function, variable, operator and
// I-beam, with dfns, defined functions with control structures, trains,
// indexing, assignments of every form and execute.  The vocabulary comes
// from the interpreter's tables (vocab.h).
//
// Left out: what ends the session, starts a shell or waits for the user or
// for other threads (⎕OFF ⎕SH ⎕CMD ⎕DL ⎕SR ⎕TGET ⎕TREQ ⎕TSYNC and ⍞, ⎕ input),
// so that the statements can be piped into the interpreter unattended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where the choices come from: the bytes of a fuzzer's input while they
// last, then a pseudo-random sequence seeded by those bytes; or a
// pseudo-random sequence from a seed alone.
struct Chooser {
    const uint8_t* bytes;
    size_t left;      // bytes not yet used
    uint64_t state;
};
Chooser chooser_bytes(const uint8_t* data, size_t size);
Chooser chooser_seeded(uint64_t seed);

// The lines that set up one variable of every element type (and a
// namespace) and the statements' own variables, to run before the statements.
std::u32string stmt_prelude(Chooser& c);
// One statement (a session line, or a few joined by ⋄), without a line end.
std::u32string stmt_line(Chooser& c);
