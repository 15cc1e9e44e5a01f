// ⎕DL: a delay of the interpreter.
#pragma once

void quaddl_init();
