// ⎕JSON: JSON text to APL values and APL values to JSON text.
#pragma once

// The handler of ⎕JSON (both valences): the argument registers to the result register.
void quadjson();
