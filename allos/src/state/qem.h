// Error numbers and their texts, and the system function ⎕EM.
#pragma once

#include <cstdint>

// The text of an error number, in a static buffer valid until the next call
// (interpreter thread only).  Its length in characters is left in errtextlen.
// Texts are cut at 127 characters.
const char16_t* errtext(uint32_t n);
extern int errtextlen;

// ⎕EM: right argument in the right-argument register, result in the result register.
void quadem();
// Installs ⎕EM's handler.
void qem_init();
