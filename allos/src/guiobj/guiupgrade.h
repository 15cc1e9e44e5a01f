// Record values that older versions stored out of range, put right when a
// workspace's objects are made again after a load: window flag bytes, the
// Edit and Label field type, a Font's weight.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Put right the record of the object pocket o (only the bytes its pocket
// holds are looked at).
void fixrecordvalues(W* o);
