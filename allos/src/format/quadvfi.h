// ⎕VFI: verify and fix numbers in text.
#pragma once

void quadvfi_init();
