// The selectors and reduction fast paths of the function records.
#include "scalar/dispatch.h"

void selinstall(FunctionRecord*, FunctionRecord*) {}
