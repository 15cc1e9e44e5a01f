// Eigenvalues and eigenvectors of a square matrix, in complex arithmetic.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/z.h"

// A = Q·R for A of rows × cols (row after row), in place: R in a and Q
// (rows × rows) in q, by plane rotations of each column's lower elements
// against its diagonal.
void zqrgivens(Cmpx* q, Cmpx* a, UW rows, UW cols);

// The eigenvalues of the n × n matrix a into its first n elements and the
// eigenvectors (unit columns, each largest element real and positive) into
// vec; s1 and s2 are n × n scratch.  False when the QR steps did not
// converge within 20·n passes (the results are then those of the last one).
bool zeigen(Cmpx* vec, Cmpx* a, Cmpx* s1, Cmpx* s2, UW n);

// 8417⌶⍵: eigenvalues, eigenvectors and the convergence flag of a square ⍵.
void ibeam8417(int32_t);
