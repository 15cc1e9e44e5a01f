// Binding the functions an auxiliary processor announces, and re-fixing
// running functions: when a traditional function is defined anew
// while calls of its old definition are still on the state indicator, the
// suspended calls go on in the new definition and their local names follow
// the new header; pendent calls finish in the old code.
#pragma once

#include "memory/pocket.h"

// The old definition in the result register, the new one in the
// right-argument register (both stay).  Every suspended call of the old
// definition is switched to the new one; its localisation frame becomes one
// laid out as the new header's: a name the new header adds is localised now
// (undefined, or its label value), a name it drops gets its outer value and
// class back at once, a name both localise keeps what the call saved.
void refix_frames();

// The marker of dfn code before the statement a call runs at line `line`
// (as dfnstmtpos reads it): the first from the entry on whose statement lies
// on that line or after it, or the closing brace.
W dfnlinepos(W* code, W entry, W line);

// The dfn olddfn was fixed anew as newdfn: every suspended call of its code
// goes on in the new code, at the line it had reached (the new code's last
// line when it has fewer); pendent calls finish in the old code.
void si_replacedfn(W newdfn, W olddfn);

// A traditional function was fixed anew: the names that hold its old
// definition as their value (a function assigned to another name) and the
// derived functions built on it (f¨, trains, f bound to a namespace) take the
// new one.  Calls on the state indicator are left to refix_frames.
void si_replacefn(W newfn, W oldfn);

// Bind, in list order, each external function of the vector in slot fns to
// the name that the vector in slot names holds at the same index, in the
// current namespace.  A name that is not a well-formed APL name, or a syntax
// that is not a plain function's, is DOMAIN ERROR; the names bound before it
// stay bound.
void fixapfns(W* names, W* fns);
