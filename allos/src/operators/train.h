// Function trains: the atop (g h), the fork (f g h) and the array fork (A g h).
#pragma once

// Apply the train in the function register to the argument registers
// (resume 0), or go on with the train frame at the head of the state
// indicator once a tine that ran under the executor has returned (resume 1).
// The result is left in the result register.
void trainapply(int resume);
