// The workspace side of the system commands: the handler table, the dispatch
// step and leaving the interpreter.
#pragma once

#include <cstdint>

// A handler gets the line-image cell where its argument begins.
using SysComFn = void (*)(char32_t* arg);
extern const SysComFn syscomtable[32];

// Run workspace command index with its argument at line-image cell argpos,
// end a line the command left open and reset the line image.
void syscomrun(uint32_t argpos, uint32_t index);
// Set by command output that may have left the line unfinished.
extern int32_t cmdoutopen;

// The stored exit code and the process's embedded state.
extern int32_t storedexit;
extern bool embedded;
// End the interpreter on request: line is null for ⎕OFF and the end of input;
// noarg is set when ⎕OFF was given no value.  With a value in the
// right-argument register (⎕OFF n) that becomes the exit code.
void sys_off(char32_t* line, int noarg);
// )OFF
void cmd_off(char32_t* arg);

// Load the workspace named on the command line.  The name is data: it never
// passes through command text, so nothing in it can act as another command.
void wsload_named(const char16_t* name);
