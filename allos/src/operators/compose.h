// Compose and bind ∘ (operator word 56) and commute ⍨ (74).
#pragma once

#include "memory/pocket.h"

// f∘g: ⍺ f (g ⍵); f∘B: ⍵ f B; A∘g: A g ⍵ (the bound forms take no left
// argument).  g runs first under a frame when it is a defined function.
void opcompose(int resume, W code);
// f⍨: ⍵ f ⍺, or ⍵ f ⍵ without a left argument.
void opcommute(int resume, W code);
