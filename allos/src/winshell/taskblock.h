// The block of shared memory between a process and the auxiliary task
// processes it starts, found by a child through Quorel_task_swap_env.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr size_t TASKBLOCKSIZE = 65584, TASKBLOCKHEAD = 48;
constexpr size_t TASKENVLEN = 33;   // "%016x %016llx": process id and handle

struct TaskBlockView {
    uint8_t* view;
    uint8_t* data;   // view + 48
    uint8_t* fill;   // where the next data goes
    uint8_t* end;    // view + 65584
};
extern TaskBlockView taskblock;
extern HANDLE taskmapping;

// The role marker: "aplmain" in a process started normally; a starter that
// makes a child changes it in the child.
extern char taskrole[8];

// Make the block (the parent role) or attach the parent's (a child: without
// the variable the process ends with code 1).  Failures are internal errors
// 908, 915, 916, 917, 918 and 910.
void taskblock_open();
// Unmap the block and close its mapping (run at exit).
void taskblock_close();
// Copy environment block src (NAME=value strings ended by an empty one) to
// dst, the value of Quorel_task_swap_env replaced by value; a block without
// it is copied as it is.  dst must have room for src plus the value.
void taskblock_env(wchar_t* dst, const wchar_t* src, const wchar_t* value);
