// Start-up options that other subsystems test.
#pragma once

#include <cstdint>

// Debugging switches from the "-D" start-up option.
extern uint32_t DFLAGS;
constexpr uint32_t DF_HEAPCHECK = 0x1;   // wscheck also validates the process heap
constexpr uint32_t DF_STRESS = 0x20;     // relocation stress and a check after each collection
constexpr uint32_t DF_ORPHANS = 0x100;   // wscheck also looks for orphans
constexpr uint32_t DF_PLAINKERN = 0x400; // the scalar functions keep the plain kernels (no vector set)
constexpr uint32_t DF_SSEKERN = 0x800;   // the 128-bit set stays where AVX2 would replace it

// Parse the letters that follow "-D" into DFLAGS.
void dflags_parse(const char* letters);

// The workspace size in bytes (setting MAXWS) and the preferred base address
// of the workspace (setting APL_WS_BASEADDR, 0 = anywhere), read at start-up.
extern uint64_t MAXWS;
extern uint64_t WSBASEADDR;
