// The regular-expression library (PCRE, 8-bit, UTF-8) behind ⎕R and ⎕S,
// file-name wildcards and text search: compile, search and release, with the
// library's types kept out of the callers.  Patterns and subjects are UTF-8
// and checked as such by the library; offsets are byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>

// A compiled and studied pattern.
struct RxCode;

// Compile options.
enum : uint32_t {
    RXC_CASELESS = 1,
    RXC_MULTILINE = 2,   // ^ and $ at every line end
    RXC_DOTALL = 4,      // . matches line ends too
    RXC_UNGREEDY = 8,
    RXC_UCP = 16,        // \w \d \s and classes by Unicode properties
    RXC_ANCHORED = 32,
};
// Search options.
enum : uint32_t {
    RXE_NOTBOL = 1,              // the subject's start is no line start
    RXE_NOTEOL = 2,              // its end is no line end
    RXE_NOTEMPTY_ATSTART = 4,    // no empty match at the start offset
    RXE_CHECKED = 8,             // the subject passed the library's UTF-8 check already
};

// Compile pattern (len bytes): the code, or null with the library's message
// in *err (static text) and the byte offset of the fault in *erroffset.
RxCode* rx_compile(const char* pattern, size_t len, uint32_t options, const char** err, int* erroffset);
// Search subject (len bytes) from byte start: the number of the pattern's
// groups set plus one (the whole match), 0 when the ovector was too small,
// -1 no match, below -1 a library failure.  ovector holds byte offsets as
// start/end pairs, -1 for a group unset; ovsize is its length in ints and a
// multiple of 3 (the last third is the library's work space).
int rx_search(const RxCode* code, const char* subject, size_t len, size_t start, uint32_t options, int* ovector,
              int ovsize);
// Groups of the pattern (not counting the whole match).
int rx_groups(const RxCode* code);
// The number of the named group, or -1.
int rx_groupnumber(const RxCode* code, const char* name);
// The names of the groups: calls fn(number, name) for each named group.
void rx_eachname(const RxCode* code, void (*fn)(int number, const char* name, void* data), void* data);
void rx_free(RxCode* code);

// Where the matcher takes the frames of its backtracking from, when the
// library keeps them off the machine stack.
void rx_framehooks(void* (*alloc)(size_t), void (*release)(void*));

// The deepest backtracking the library's interpreter may take from here on
// the calling thread's machine stack (it recurses once a level): searches go
// that deep at most and then fail instead of overrunning the stack.
unsigned long rx_depthlimit();

// The library's version text.
const char* rx_version();
