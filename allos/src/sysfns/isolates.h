// Isolates: namespaces marked as standing for a space that lives elsewhere.
// A name asked of a marked namespace is classified by the workspace's
// function iSyntax and its value fetched, or its function called, through
// iEvaluate; both are ordinary APL calls, under a request frame (class 5,
// sub-kind 219) from which the step that asked resumes.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct ProtectedLocal;

constexpr uint32_t MK_ISOLATE = 219;
// The operator word of a function that an isolate's member stands for.
constexpr W CODE_ISOLATEFN = 219;
constexpr W NSF_ISOLATE = W(1) << 31;

// I-beam 700: whether the namespace ⍵ carries the isolate mark; with ⍺ 0 or
// 1 the mark is then cleared or set (the result is the mark before).
void ibeam700();

// The member of the isolate in *got named by the text in *name (a.b for a
// path; protected locals, name the newer, both dropped here) is read by the
// chain being executed, or assigned when target (also modified, x f←v, with
// f a primitive): iSyntax says what it is, then iEvaluate gives its value,
// or a function standing for it is the chain's item.  The reading position
// is already before the chain.
[[noreturn]] void isolate_member(ProtectedLocal* got, ProtectedLocal* name, uint8_t target);
// The same member named in the namespace at index of the array of
// namespaces spaces, as the target of an assignment: its item of the value
// is assigned through iEvaluate, and the member's handle is then the array
// walk's result for that namespace.
[[noreturn]] void isolate_distset(ProtectedLocal* got, ProtectedLocal* name, W spaces, UW index);
// Set for an assignment through a selection of a name that holds a proxy,
// about to be made by the run loop: the member is to be assigned under the
// request frame (isolate_assignrequest).
extern bool isolate_setlater;
// The member's value asked for the selective assignment through the proxy
// under way (kept by the proxy until then), or 0 when there is none.
W isolate_selectedvalue(W proxy);
// The value a proxy keeps for the assignment under way, or 0.
W isolate_heldvalue(W v);
// The result register holds the name of an indexed assignment in
// parentheses ((p[i])←v): when the name holds a proxy, the member's value is
// asked for first, kept by the proxy for the selection, and the step goes on
// at run-loop state.
void isolate_awaittarget(int state);
// The member the proxy in *proxy stands for is assigned the value in *value
// (protected locals, the value the newer, the newest two, both dropped here):
// the assignment ends once iEvaluate has answered, as its function does.
[[noreturn]] void isolate_assignrequest(ProtectedLocal* proxy, ProtectedLocal* value);
// The name node is read as an assignment's target: when it holds a proxy
// and the assignment is indexed or modified (p[i]←v, p f←v), the member is
// assigned as iso.x[i]←v assigns it, and the assignment's value arrives
// (node's reference dropped); otherwise nothing happens.
void isolate_nametarget(W node);
// Whether v is a proxy: the value reference that a variable of an isolate
// read by name gives, its value asked of iEvaluate wherever it is used.
bool isolate_isproxy(W v);
// Whether v is a proxy or an array holding one at any depth.
bool isolate_holdsproxy(W v);
// The member a proxy stands for is assigned the value in *value (a
// protected local's) through iEvaluate, at once.
void isolate_assignthrough(W proxy, const W* value);
// An assignment to a name that holds a proxy: the value in the right
// register is assigned to the member through iEvaluate (at once), and the
// name keeps the proxy.
void isolate_setthrough(W proxy);
// Install the fetch of proxies.
void isolates_init();
// Set once a proxy has been made: the executor looks for proxies (in
// strands, in a derived function's arguments) only then.
extern bool isolate_proxies;
// A proxy in register a or b is replaced by its value at once (in a nested
// run), where the step that needs it cannot wait in a frame.
void isolate_fetchregs(int a, int b);
// A proxy in register a or b is asked of iEvaluate first, the step that
// needs its value going on at run-loop state with the value in its place;
// nothing happens when there is none.  For the arguments of the function
// about to be applied, only where it uses their values.
void isolate_await(int a, int b, int state);
void isolate_awaitargs(int state);
// The same for register k, and for the proxies inside its array, at any
// depth: one request for each, whose answer takes every place of the
// registers that holds that proxy.
void isolate_awaitdeep(int k, int state);
// A control keyword's or a guard's value in the result register, the read
// position at the token's id byte: when it holds proxies, they are asked for
// first, and the token is read again with the value.
void isolate_awaitcontrol();
// The operator of code op goes on with its operand's result: the proxies in
// it are asked for first, as operators use the values, except by each,
// which only collects them.
void isolate_awaitoperand(W op);
// A strand assignment's target that is such a handle: already assigned.
bool isolate_assigned(W v);
// The operator table's row: a function standing for an isolate's member is
// applied (resume 0), or a request has returned (resume 1).
void isolateop(int resume, W code);
