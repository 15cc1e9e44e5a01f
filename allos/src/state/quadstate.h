// ⎕STATE: how a name is localised along the state indicator.
#pragma once

// Install the handler of ⎕STATE.
void quadstate_init();
