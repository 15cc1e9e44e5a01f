// Class queries and casting: ⎕CLASS (the classes and interfaces of an
// object; dyadic, a view of an instance as one of them) and ⎕INSTANCES.
#pragma once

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

void quadclass();
void quadclass2();
void quadinstances();
// Install their handlers.
void oocast_init();
