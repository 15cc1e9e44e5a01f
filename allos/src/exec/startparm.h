// Start-up parameters read before the workspace is obtained: the installation
// folder, the workspace size and its preferred base address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exec/options.h"

// The installation folder (setting QUOREL, else "/usr/quorel").
constexpr size_t APLFOLDERCAP = 261;
extern char16_t aplfolder[APLFOLDERCAP];

// Read the installation folder, MAXWS and APL_WS_BASEADDR (a malformed value
// ends the process), then the development settings (ide_initsettings).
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
int memsizetext(uint64_t bytes, char* out, int cap);

// ---- brace templates ---------------------------------------------------------------
// A caption or message template names fields in braces ("{WSID} - {PRODUCT}").
// The writers of the fields come in a chain of tables, tried in order.
struct BraceEntry {
    const char16_t* name;   // the field's name, matched without regard to case; null ends the table
    intptr_t arg;           // what the table's writer is given for it
};
struct BraceTable {
    const BraceEntry* entries;
    // Write the text of an entry's argument into out, at most cap units; the units written.
    size_t (*write)(intptr_t arg, char16_t* out, size_t cap);
    // Null, or the writer of a field that no entry names, given the name as it
    // stands (len units, not 0-ended); a table that has one ends the search.
    size_t (*fallback)(const char16_t* name, size_t len, char16_t* out, size_t cap);
    const BraceTable* next;
};

// Copy template into out (cap units, the terminating 0 among them), each field
// replaced by the text its first writer in chain gives, or by nothing.  A "{"
// starts a field when the next character is not "{" and a "}" follows later;
// every other character is copied as it stands.  The units written, the 0 not
// counted.
size_t expandbraces(const char16_t* tmpl, char16_t* out, size_t cap, const BraceTable* chain);
