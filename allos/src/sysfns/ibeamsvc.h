// Small services of the I-beam operator: interpreter switches, the bytes of
// floating data as hexadecimal text, retyping by native-file data-type code,
// and the name lists of the vocabulary I-beam.  Each reads ⍺ and ⍵ from the
// argument registers and leaves its result in the result register.
#pragma once

#include <cstdint>

// 1234: the bytes of a float64, complex or decimal array in memory order,
// two lower-case hexadecimal digits each, the last axis widened.
void ibeam1234(int32_t number);
// 10: the E-magnitude of numbers written in code (¯1, or 2 to 34) becomes
// ⍵'s first element clamped into range; the previous one.
void ibeam10(int32_t number);
// The E-magnitude in force (setting APL_CODE_E_MAGNITUDE at first use).
int32_t codeemagnitude();
// 182: ⍵ converted in place to the element type of native-file data-type
// code ⍺.
void ibeam182(int32_t number);
// 600: the trap-flags word becomes ⍵'s first element; the previous one.
void ibeam600(int32_t number);
// The trap-flags word in force (setting TrapFlags at first use).
int32_t trapflags();
// 2035: the meaning of the coordinate "Pixel" ("ScaledPixel" or
// "RealPixel") becomes ⍵; the previous name.
void ibeam2035(int32_t number);
// 2033: the header style of themed header cells becomes ⍵ when ⍵ is 0, 1
// or 2; the previous style.  NONCE ERROR where nothing is drawn themed.
void ibeam2033(int32_t number);
// 2034: the DPI percentage (both of them) becomes ⍵, a whole number from 1
// to 1000, scaling on unless it is 100; the screen percentage as it was.
void ibeam2034(int32_t number);
// 2023: close every tracer and editor without asking: 0, -1 when a fix
// failed.
void ibeam2023(int32_t number);
// 2328: the switch the development windows read when they lose the focus
// becomes ⍵'s first element (0 when ⍵ is not numeric); the previous value.
void ibeam2328(int32_t number);
// 2036: ShowStatusOnError becomes ⍵ (0 or 1); the previous value.
void ibeam2036(int32_t number);
// 2400: the compiler option word becomes ⍵ (0 or 1), clearing the compile
// mode of 400⌶ too; the previous word.
void ibeam2400(int32_t number);
// 2401: the GUI object table's switch becomes ⍵ (0 or 1); the previous value.
void ibeam2401(int32_t number);
// Bit 0 of the compiler option word: a save first clears every trace, stop
// and monitor mark of the workspace.
bool clearmarksonsave();
// The vocabulary lists 7 and 8 (enabled system names of the kind, each with
// ⎕ in front) and 9 (the system commands with ")" in front), in the result
// register.
void sysnamelist(uint32_t kind);
// The vocabulary list 3: the display names of the control keywords that
// begin with ":", in the keyword table's order.
void keywordlist();
// The vocabulary lists 0 (the GUI events: number and name of each) and 5
// (the GUI property names, the class names and the property-by-class bits).
void guieventlist();
void guiproplists();
void cmdnamelist();
// The vocabulary list 4: the names of the system variables kept per session,
// per workspace and per namespace, three vectors in the result register.
void sysvarlists();
// 2350: the word list of the current GUI object, replaced by ⍵ unless ⍵ is
// ⎕NULL.  No GUI object is ever current in this build: the list in force
// is empty and a valid ⍵ is checked but not stored.
void ibeam2350(int32_t number);
// 2020: the completion text that ends at the caret of ⍵'s text (⍺ 1), the
// names offered for ⍵'s text as it stands (2), or both in turn (3, the
// default): for 2 and 3 the length that a completion replaces and the names.
void ibeam2020(int32_t number);
// 10001: the themed file pick, ⍵ the initial name (refused with LIMIT ERROR
// rather than cut when it does not fit the pick's room), the left argument
// 1 for an open dialog (as without one) or 0 for a save; the pick's code and
// the name chosen ('' for none).  NONCE ERROR where there is no pick.
void ibeam10001(int32_t number);
// The pick (open 1 or save 0, the name in and out in THEMEDPICKCAP units):
// its code.  Null: no pick in this build.
constexpr int THEMEDPICKCAP = 260;
extern int (*themedpick_hook)(int open, char16_t* name);
