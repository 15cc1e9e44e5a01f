// Class member statements: :Access and :Implements, read from a line of a
// script or of a member function into the member's attribute word, and the
// check of :Signature.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The attribute bits that an :Access statement sets.
constexpr W ACCESSBITS = 0xF9E1;

// The access keywords at text[*pos] (names separated by blanks), read until
// a word is not one: their bits, *pos moved past them.  A keyword given
// twice is reported.  The defaults are not applied.
W clsaccesswords(const char32_t* text, UW n, UW* pos);
// Private unless Public or Private, Instance unless Shared or Instance;
// WebMethod makes the member Public and Instance.
W clsaccessdefault(W flags);
// Report every pair of given access keywords that exclude each other.
void clsconflicts(W flags);
// Read one :Access (implements false) or :Implements statement whose
// keyword ends at text[pos] into *flags; the errors are reported at the
// fix's cursor.  Trigger and property names, and a constructor's :Base
// clause (its keyword to the line's end), go to *target (start and length
// in text; length 0 when none).
void clsstatement(const char32_t* text, UW n, UW pos, bool implements, W* flags, UW* target, UW* tlen);
// What a :Signature statement declares besides the function's name: the
// result type's start and length (0 when none), and each argument's type and
// name given to param (when set) in order.
struct SigParts {
    UW rtype, rlen;
    void (*param)(void* user, UW type, UW tlen, UW name, UW nlen);
    void* user;
};
// Check a :Signature statement whose keyword ends at text[pos]:
// [ResultType←] Name [Type name, Type name ...], types possibly dotted or
// ending in "&".  The number of the first fault's message, or 0; the
// function name's start and length in *fn, *fnlen; the rest in *parts when given.
int32_t clssignature(const char32_t* text, UW n, UW pos, UW* fn, UW* fnlen, SigParts* parts = nullptr);
// Check an :Attribute statement whose keyword ends at text[pos]:
// [<target>] Type [expression].  The number of the first fault's message,
// or 0; *expr is where the expression starts (n when there is none), the
// type's start and length in *type, *tlen.
int32_t clsattribute(const char32_t* text, UW n, UW pos, UW* expr, UW* type, UW* tlen);
