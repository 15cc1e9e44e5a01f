// Making instances: the instance namespace and its parts, one per class of
// its inheritance chain (each class's interfaces first, then the class).
#pragma once

#include "memory/pocket.h"

struct ProtectedLocal;

// The class in *slot replaced by a new instance of it, a child of the
// current namespace, with its parts built.
void ooinstnew(W* slot);
// Build the parts chain of instance (a namespace with a class item).
void ooinstparts(W* instance);
// A new part of instance for cls (count 1): a symbol table of cls's
// members, and the system variables and include list of cls's own part.
W* oopartnew(W* instance, W* cls, int tmpl);
// A class's own part, for the class itself (count 1).
W* ooownpartnew(W* space);
// Append part to the parts chain of the namespace in *slot; when a part for
// the same class is there already, only its system variables are replaced.
void oopartadd(W* slot, W* part);
// The symbol table of instance's part for cls (count 0, like a new tree).
// With tmpl, public fields without triggers are left out.
W* ooparttable(W* instance, W* cls, int tmpl);

// The names of a constructor's right argument: its strand's length, -1 for
// a single name, 0 for a niladic function.
int classcount(W fn);
// The constructor of cls (or, for an empty list and no argument, of a base)
// for the argument arg (0 for none): a niladic one without an argument, one
// whose strand has as many names as a vector argument has elements, else one
// taking a single name; 0 when none fits.  defined is set when the list
// searched holds constructors; owner receives the class whose list it is.
W ooctorfind(W* cls, W arg, bool* defined, W** owner);

// What ⎕NEW does before a constructor runs: the class in *cls (its checks:
// DOMAIN ERROR for no class or one not successfully fixed) replaced by a new
// instance; *fn and *owner receive the constructor for arg (0 for none) and
// its class, *fn 0 when none is to run; LENGTH ERROR when none takes arg.
// The slots are protected by the caller.
void oonewprepare(W* cls, W arg, W* fn, W* owner);
// Run constructor fn of class owner on the new instance in inst with the
// argument in arg (0 for none), the four protected locals pushed in that
// order and dropped here.  The constructor's return comes back through
// ooctorresume, which yields the instance in the result register.
[[noreturn]] void ooctorrun(ProtectedLocal* inst, ProtectedLocal* arg, ProtectedLocal* fn, ProtectedLocal* owner);
// ⎕NEW of a class named by text, a GUI class (its name in *cls, its
// properties in *arg, 0 for none): the GUI object system's, which leaves
// the new object's reference in the result register.  Null without it.
extern void (*oonewgui_hook)(W* cls, W* arg);
// ⎕NEW: an instance of the class in the right argument (a class, or a
// vector of the class and the constructor's argument).
void quadnew();
// Row 147 of the operator table: the constructor has returned; the instance
// becomes ⎕NEW's result.
void ooctorresume(int resume, W code);
// The :Implements statement of a running function: a constructor with a
// :Base clause, run on an instance, runs the base class's constructor for
// the clause's value (niladic for none) before its body goes on; a
// function that is not traditional is SYNTAX ERROR; nothing otherwise.
void oobasector();
// Row 152 of the operator table: the clause's value is there, or the base
// constructor has returned.
[[noreturn]] void oobasectorresume(int resume, W code);
// The destructor that cls declares in its own table (a niladic function with
// the Destructor attribute, first in tree order; kept in its class
// information), or null.
W* oodtorfind(W* cls);
// The first destructor from cls up its base classes, or null; *home
// receives the class that declares it.
W* oodtorget(W* cls, W** home);
// Run the destructors of the instances on the release chain, each derived
// class's first and then its bases', under a frame of subkind 153; the
// statement then ends at the top level.  Nothing happens when the chain is
// empty or a destructor is running (suspended, maybe) already.  An activity
// that a command run by native code left waiting runs first (the queue, then
// the activity).
void oodtorrun();
// What goes on once the destructors run by oodtorall have run: the top
// level, or an activity that oodtoractivity names.
enum : int { DTA_TOP = 0, DTA_CLEAR = 1, DTA_OFF = 2, DTA_LOAD = 3, DTA_COUNT = 4 };
// Queue every instance whose destructors are due (with rootonly, only those
// whose parents lead to the root namespace) and run the whole queue: before
// the workspace is cleared or replaced and at the end of the session.  When
// any is queued they run as at the top level (above a destructor that is
// suspended, too) and the activity then (it queues none again) starts
// afresh, and this never returns; an error suspends the destructor and
// gives the activity up.  Under a command that native code runs
// (syscmdnative) the command ends first: the top level runs them and the
// activity when it next comes round, as it runs those a command lets go of.
void oodtorall(bool rootonly, int then);
// Queue the instances as oodtorall does; whether any waits for its
// destructors (oodtorall would run them then).
bool oodtorsdue(bool rootonly);
// The activity then: fn does it again, and does not return.
void oodtoractivity(int then, void (*fn)());
// The session is about to read a line under a destructor that waits on it
// (suspended): the activities waiting for destructors are given up.  Once
// the queue is empty the top level follows, the function that asked for the
// activity (⎕OFF in it) suspended on its line.
void oodtorgiveup();
// Let go of the instances queued for their destructors without running them
// (a full )RESET: what a suspended run of destructors left waits no more).
void ooreleaseq();
// Row 153 of the operator table: a destructor has returned.
[[noreturn]] void oodtorresume(int resume, W code);

// Install the handlers of the class system functions.
void ooctors_init();
