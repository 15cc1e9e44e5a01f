// The namespace system functions ⎕NS, ⎕CS, ⎕EXPORT and ⎕DF.
#pragma once

// Install their handlers.
void spacefns_init();
