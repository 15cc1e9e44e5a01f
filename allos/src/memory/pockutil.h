// Small constructors and services on pockets: integer, float and character
// scalars and vectors from machine values, simple <-> nested conversion, copy on
// write, overflow-checked element counts.
//
// Every constructor returns a pocket carrying one reference owned by the
// caller; a shared constant or cached scalar comes with one more reference.
// mkint must not be called before the workspace exists (it reads the
// small-integer cache).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- scalars -------------------------------------------------------------------------------
// The cached scalar, the shared 0 or 1, else the narrowest of int8, int16 and
// int32, flagged already narrowest.
W* mkint(int32_t v);
// mkint when v fits in 32 bits, else an int64 scalar flagged already narrowest.
W* mkint64(int64_t v);
// mkint when v fits in 32 bits, else a float64 scalar of v flagged already narrowest.
W* mkintf(int64_t v);
// mkint up to 2147483647, else a float64 scalar of v flagged already narrowest.
W* mkuint(uint64_t v);
// A float64 scalar, not flagged.
W* mkfloat(double x);
// A tagged number: element type 5 (the first 8 value bytes), 10 or 14 (all
// 16); any other tag is DOMAIN ERROR.  The scalar is narrowed.
struct NumRec {
    int32_t type;
    uint8_t value[16];
};
W* mknumrec(const NumRec* r);
// v as a decimal128 scalar, narrowed.
W* mkdecu64(uint64_t v);

// ---- character vectors ------------------------------------------------------------------------
// A wchar8 vector of n bytes (the shared empty vector for n = 0).
W* mkstr8(const char* s, UW n);
// mkstr8 of a 0-ended byte string (null as empty).
W* mkcstr8(const char* s);
// A wchar16 vector of a 0-ended UTF-16 string (null or empty: the shared empty vector).
W* mkwstr(const char16_t* s);
W* mkwstr1(const char16_t* s);
W* wstrtoarr(const char16_t* s);
// A wchar32 vector of a 0-ended UTF-32 string.
W* mkstr32(const char32_t* s);
// A wchar16 vector of a symbol node's name.
W* mknamestr(W* node);
// The same for the node held in slot, read again after the allocation; the
// slot must be one that compaction relocates.
W* mknamestrat(W* slot);

// Base64 text (n bytes) decoded into an int8 vector; decoding stops at the
// first "=" or character outside the alphabet.
W* b64toarr(const char* text, UW n);

// ---- readers and tests -----------------------------------------------------------------------------
// A read cursor over a character array that reads its characters as wchar32
// without allocating (slot: three words that it uses); false for an array
// that is not simple characters.
struct AccCursor;
bool charcursor(AccCursor* c, W* slot, W* array);
// Copy up to n characters of a character array into a 32-bit buffer of n + 1
// units, 0-ended; the number copied.
UW arrtostr32(W* array, char32_t* buffer, UW n);
UW pockwcslen(const char16_t* s);
// 1 when the character array spells the node's name.
int arrnameeq(W* array, W* node);
// a x b; LIMIT ERROR when the product overflows 64 bits.
UW mulchk(UW a, UW b);
// Product of n shape words (1 for n = 0); on overflow 0 when a later word is 0,
// else LIMIT ERROR.
UW shapecount(UW n, const UW* shape);
// 1 when p and q are the same pocket or equal word for word from the kind word on.
int pocketsame(W* p, W* q);
// 1 when the array is simple or every item is a simple scalar.
int allsimplescalars(W* p);
// The pocket in slot with one more reference (null stays null).
W addref(W* slot);
// The common element type of a bit set of element types.
uint32_t mixtype(uint32_t bits);
// A new array of element type t shaped like the array in register slot, into
// the result register.
W* resultlike(int slot, uint32_t t);

// ---- conversions in place --------------------------------------------------------------------------
// The result register's pocket replaces the right argument's.
void ztow();
// A nested array of simple scalars in slot becomes the simple array of their
// common type (an enclosed simple scalar or namespace: the item itself).
void pocketsimplify(W* slot);
// The array in slot becomes a nested array of its elements as scalars (built
// in the result register, which must be empty).
void tonested(W* slot);
// Copy on write: a shared (or mapped) pocket in slot is replaced by a private copy.
void pocketunshare(W* slot);
// The pocket in slot is replaced by a copy in the current memory space, with
// one reference, whatever its count and wherever it lies; the copy's
// references are counted again.
void pocketcopy(W* slot);

// ---- readers ----------------------------------------------------------------------------
// The one element of a simple numeric array of any rank as a 32-bit integer
// (within the fixed tolerance of a whole number).  DOMAIN ERROR with message
// msg for anything else: not simple, not numeric, not one element, not whole
// or beyond 32 bits.
int32_t pock_scalarint(W* p, int32_t msg);

// Element index of a simple numeric array as a 32-bit integer (int8 and int16
// sign-extended, float64 truncated toward zero, int64 its low 32 bits, a
// decimal truncated); a one-element array gives its element whatever the
// index.  The default for null, other arrays, an index beyond the elements
// and a value with no 32-bit integer part.  Never fails.
int32_t pock_intat(W* p, UW index, int32_t dflt);
// Element index as a float64 (a complex one's real part); the default for
// null, other arrays and an index beyond the elements.  Never fails.
double pock_realat(W* p, UW index, double dflt);
// Element index of a boolean array.
int pock_bitat(W* p, UW index);
// The first element of a simple numeric array (its prototype when empty)
// through the element readers: as a float64, a decimal128 (16 bytes at out),
// or a 64-bit integer read from the decimal value.  Reader errors (a complex
// element that is not real, a decimal beyond float64) are DOMAIN ERROR.
int pock_firstreal(W* p, double* out);
int pock_firstdec(W* p, void* out);
int64_t pock_firstint64(W* p);
// Element index of an array of any rank but 2 (the last one beyond them), or
// row index of a simple matrix (the last row beyond them) as a vector of its
// type; anything else is itself.  The result stays in the scratch register
// (slot 5, its old value released) with one reference; null for an empty array.
W* pock_itemat(W* p, UW index);
// The numeric array of rank 0 to 2 in slot is replaced by the int32 array of
// its elements read as integers plus offset (RANK ERROR above rank 2, DOMAIN
// ERROR for other values and for a sum beyond 32 bits, the value unchanged).
// The scratch register (slot 5) is used, and left empty.
void arr_addint(W* slot, int32_t offset);

// ---- services for I-beams ------------------------------------------------------------------------
// Fill the body of every free block of the heap with the byte 0xAA.  The right
// argument must be an empty vector (RANK ERROR, LENGTH ERROR); the shared
// scalar 1 is returned without a new reference.
W* scribblefree();
// State entry holding the two-item vector of conversion substitutes.
constexpr int SE_IBEAMHOOKS = 54;
// Item n (1 or 2; DOMAIN ERROR otherwise) of the substitutes vector, made on
// first use, becomes value (one more reference; 0 for none); the old item is released.
void ibeam2041set(int n, W value);
// Item n (1 or 2) of the substitutes vector, without a new reference; 0 when
// the vector or the item is absent.
W ibeam2041get(int n);
// A nested vector of the namespaces in the heap that hold exactly one
// reference, each with one more (the shared empty numeric vector when none).
W* nsdropunique();
struct ProtectedLocal;
// A nested vector of n items (0 or 1) whose item, or prototype when empty, is
// the pocket the protected local holds; the local, the newest, is dropped.
W* vecofheld(ProtectedLocal* held, UW n);
