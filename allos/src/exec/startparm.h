// Start-up parameters read before the workspace is obtained: the installation
// folder, the workspace size and its preferred base address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exec/options.h"

// The installation folder (setting QUOREL, else "/usr/quorel").
constexpr size_t APLFOLDERCAP = 261;
extern char16_t aplfolder[APLFOLDERCAP];

// Read the installation folder, MAXWS and APL_WS_BASEADDR; a malformed value
// ends the process.
void startparams();

// A size setting in bytes: digits, optional blanks, a unit letter K M G T P E
// (either case; none means K) with an optional B after it, and an optional
// comment after "#".  def when the setting is absent or empty; at least minimum.
// A malformed or too large value ends the process through startfail.
uint64_t sizeparam(uint64_t minimum, uint64_t def, const char16_t* name);

// Report a bad start-up value for setting name and end the process (exit code 1).
[[noreturn]] void startfail(const char16_t* name);

// "<n> KB" up to 1 MB, "<n> MB" below 10 GB + 1 byte, else "<n> GB", in out
// (cap bytes, 24 are always enough); the characters written.
int fmtsize(uint64_t bytes, char* out, int cap);
