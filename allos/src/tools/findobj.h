// The search engine of Find Objects: a walk of the workspace's namespace
// tree from a starting namespace that reports every name passing the
// caller's criteria (name class, name pattern, contained text or referenced
// names, fix time, fixing user, size) through the caller's callbacks.  Each
// namespace is searched once, however many names reach it; an error met
// while one name is tested lists that name with the error's text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"
#include "memory/valframe.h"
#include "state/guard.h"

// Options of a search.
enum : int32_t {
    FOO_CASELESS = 1,    // names, texts and owners matched without case
    FOO_TEXTREGEX = 2,   // the text pattern is a regular expression (else a literal)
    FOO_WHOLEWORD = 4,   // the text must stand as a whole name
    FOO_REFS = 8,        // test the names a function refers to instead of its text
    FOO_SESSION = 16,    // also search the session namespace first
};

// Result codes beyond 0 (the search ran to its end or was stopped): the
// pattern codes of the text search (1 no memory, 2 a text not convertible
// to UTF-8, 3 a compiled pattern too large for its slot, 4 a pattern that
// does not compile), a negative size bound (5), a look-in that names no
// namespace (99).  findobj_find also answers with an interpreter error's
// number.
constexpr int FOC_BADSIZE = 5;

// The visited mark of a namespace (its flags word): set while a search has
// searched it, cleared by findobj_clearmarks.
constexpr W FO_VISITED = 0x200;

// A compiled pattern: the mode (0 no pattern, 1 match anywhere, 2 match as a
// whole name) and the text search's context.
constexpr size_t FO_SLOTBYTES = 8192;
struct FindPattern {
    alignas(8) unsigned char context[FO_SLOTBYTES];
    int32_t mode;
};
enum : int { FOP_NAME, FOP_TEXT, FOP_OWNER, FOPATTERNS };

// What the caller fills for a search.  Texts are UTF-32 with their lengths.
struct SearchCriteria {
    const char32_t* lookin;   // full name of the starting namespace; empty or "#" the root
    size_t lookinlen;
    const char32_t* name;     // regular expression a name must match as a whole; empty: every name
    size_t namelen;
    const char32_t* text;     // text the object must contain; empty: no text test
    size_t textlen;
    const char32_t* owner;    // regular expression for the user who last fixed a function; empty: no test
    size_t ownerlen;
    int64_t timefrom, timeto;   // fix-time range in seconds since 1970; -1 in either: no time test
    int64_t sizemin, sizemax;   // size range in bytes; swapped when the maximum is the smaller,
                                // after which a maximum of 0 means no size test
    // Called with 1 for a namespace about to be searched (current by then):
    // 0 means skip it; with 0 after one has been searched (the parent current
    // again), the answer ignored.
    int (*progress)(int entering, void* user);
    // Called for each hit with its symbol node (valid for the call only; the
    // namespace that holds it is current) and null, or the text of the
    // interpreter error met while testing it.
    void (*hit)(W* symbol, void* user, const char16_t* message);
    void* user;
    int32_t classmask;   // bit n: names of name class n; bit 15: the session namespace
    int32_t options;     // FOO_ bits
    FindPattern compiled[FOPATTERNS];   // filled by findobj_search
};

// Set by the window's Stop button: the walk ends at the next name.
extern volatile bool findobj_stop;
// Run the pending window messages before each name, so that Stop and the
// rest of the interface keep working; null where there are no windows.
extern void (*findobj_pump)();

// One search from the look-in namespace: 0 when it ran to its end or was
// stopped, else a code above (nothing searched).  The current namespace is
// the same afterwards.  Interpreter errors outside the tests of single names
// are signalled; the visited marks stay set.
int findobj_search(SearchCriteria* c);
// Search the current namespace (nothing when it carries the visited mark):
// its script, its own symbol tree and the trees of its class parts, and the
// namespaces its names hold.
void findobj_searchspace(SearchCriteria* c);
// Walk one symbol tree (null: the current namespace's own), with the
// namespaces its names hold.
void findobj_walktree(SearchCriteria* c, W* tree);
// Clear the visited mark of every namespace in the workspace.
void findobj_clearmarks();
// A whole search as Find Now runs it: findobj_search under an error trap of
// its own, the registers and the state indicator as they were, and the
// visited marks cleared afterwards whatever ended it.  0, a code, or the
// number of the interpreter error that ended it.
int findobj_find(SearchCriteria* c);
// The message of a code.
const char16_t* findobj_message(int code);

// ---- shared with the other tools that read the workspace ------------------------------------
// The system-variable number of ⎕SE.
constexpr uint32_t SYSNUM_SE = 13;
// The name class as ⎕NC sees it: a variable holding a namespace is one.
uint32_t symnameclass(W* node);
// The namespace a symbol stands for (a namespace's name, or ⎕SE), or null.
W* symspace(W* node);
// Run fn under a trap of its own with the registers and the state
// indicator kept: 0, or the error it signalled.
template <class F>
uint32_t optrapped(F fn) {
    si_pushregs(1, 3);
    si_pushmark();
    const bool ok = guarded(fn);
    si_popmark();
    si_popregs(1, 3);
    return ok ? 0 : guarderror;
}
