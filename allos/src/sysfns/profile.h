// ⎕PROFILE: call-path profiles of defined functions by line.
#pragma once

// Whether entries, exits and lines are being collected.
bool prof_active();

void profile_init();
