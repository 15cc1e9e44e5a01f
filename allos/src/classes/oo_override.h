// Overrides and interface members.
//
// A function marked Override stands in for the Overridable function of the
// same name and syntax in its base classes, also where the base class's own
// code calls it; a function that implements I.M stands for member M of an
// interface I the class declares.  Each pairing is an override record on the
// class's overriding list (class information item CI_OVERRIDES), newest
// first: a 4-item vector {next record, the overridden class or the
// interface, the member's symbol there, the function}.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "memory/memory.h"

// The function of the symbol in *node, fixed in the current class with
// Override: paired with every base class that declares an Overridable
// function of its name and syntax.
// The pairings stop at a base class kept by name: the class is marked to
// be paired again once its bases are resolved.
void oomapoverrides(ProtectedLocal* node);
// A class marked so, its bases now resolved: its overriding functions are
// paired with the bases past the name.
void oopairlate(W* cls);
// The current class's pairings of functions named as the symbol node are
// dropped (the function is being fixed again).
void oooverridesdrop(W* node);
// A function was assigned to the symbol node: in a class, the pairings of
// the function it held give way (an assignment reads no :Access statement).
void oofnassigned(W* node);
// A function was fixed or assigned to the symbol node in a class: the live
// instances' parts for the class take it, also where the instance was made
// before the class had the name.  With SPREAD_REBIND, a binding of the name
// to the class's former overriding function in a base class's part goes
// too.  SPREAD_ERASE: the function is being erased from the class, and goes
// from the parts as well (bindings to it included).
enum Spread { SPREAD_SET, SPREAD_REBIND, SPREAD_ERASE };
void oomemberspread(W* node, Spread mode);
// ⎕EX is about to erase the function of the symbol node: in a class, its
// pairings and the live instances' copies go first.  The node's address after.
W* oofnerasing(W* node);
// The function of the symbol in *node implements member (n characters of
// text) of the interface iface: paired when the interface declares a
// function of that name; whether it does.
bool ooimplmap(ProtectedLocal* node, W* iface, const char32_t* member, UW n);
// After the current class is built: a warning (AC0110) for each function of
// its interfaces that neither it nor a base class implements.
void ooimplcheckall();
// In an instance whose parts are made, each overridden class's part calls
// the overriding function under its own class's view.
void oooverridebind(W* instance);
// After classes were fixed again (newof gives the class that replaced a
// class, or null): cls's pairings with a replaced class go to the new one
// where it still declares the member Overridable with the same syntax, and
// are dropped where it does not.
void oooverridesmove(W* cls, W* (*newof)(W* old));
