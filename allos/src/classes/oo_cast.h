// Class queries and casting: ⎕CLASS (the classes and interfaces of an
// object; dyadic, a view of an instance as one of them) and ⎕INSTANCES.
#pragma once

#include "memory/memory.h"
#include "memory/pocket.h"

// The operator word of a cast view's record {class or interface, 164, instance}.
constexpr W CODE_CAST = 164;

// cls is obj's class, one of its base classes, or an interface that one of
// them lists (base classes given by unresolved names end the search).
bool ooisclassof(W* obj, W* cls);

// The class of the namespace in the right-argument register: a class
// itself, or an instance's class; null when it has none.  DOMAIN ERROR when
// the argument is no namespace.
W* ooclassarg();

// The live instances of the class in *cls (held by the caller), of its
// derived classes and of the classes implementing it, as a nested vector
// (count 1); 0 when there are none.
W ooinstancesof(ProtectedLocal* cls);

void quadclass();
void quadclass2();
void quadinstances();
// Install their handlers.
void oocast_init();
