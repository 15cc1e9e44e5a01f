// Namespaces and their references.
//
// A namespace (tag 0x58D5, 14 words) owns a symbol tree, a system-variable
// vector and a link to its parent; namespaces form a tree rooted at "#".  A
// namespace and its own NamespaceRef (tag 0x50F5, 5 words) hold each other.
// Exactly one namespace is current; code that runs in another one brackets
// the change with nspush / nssetcur / nspop, whose SpaceContext (tag 0x58A5)
// is a state-indicator frame, so a cut-back discards pending contexts.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- records ------------------------------------------------------------------------
// Namespace words.
constexpr int NS_PARENT = 3, NS_TREE = 5, NS_SYSVARS = 6, NS_NAME = 7, NS_SELF = 8, NS_OBJECT = 9,
              NS_CLASS = 10, NS_DF = 11, NS_CHAIN = 12, NS_FLAGS = 13;
constexpr W NSWORDS = 14;
constexpr W NSREFWORDS = 5;
constexpr W CTXWORDS = 7;
constexpr W LINKWORDS = 7;

// Tags (low 16 bits of the kind word) of the namespace world's records.
constexpr uint32_t TAG_SPACECTX = 0x58A5;
constexpr uint32_t TAG_NSLINK = 0x5AD5;
// A value reference that stands for a namespace through its word 3.
constexpr uint32_t KW_NSVALREF = 0x01AA;

// Namespace flags (word 13).
constexpr W NSF_OBJREP = 0x1;       // internal placeholder, not a namespace value
constexpr W NSF_ROOT = 0x2;
constexpr W NSF_CLASSSCRIPT = 0x4;
constexpr W NSF_CLASS = 0x8;
constexpr W NSF_OBJCLASS = 0x10;    // its name has class 10
constexpr W NSF_VARIABLE = 0x100;   // classified as a variable value
constexpr W NSF_WEAK = 0x1000;      // weak references to it exist
constexpr W NSF_EXPOSE = 0x4000;    // the session namespace: its object's members are its names
constexpr W NSF_INSTANCE = 0x30008;
constexpr W NSF_RESCUE = 0x100000;  // the collector keeps it when unreachable
constexpr W NSF_QUEUED = 0x200000;  // on the release chain (word 12)

// SpaceContext words: 5 the saved namespace, 6 the saved instance.
constexpr int CTX_NS = 5, CTX_INST = 6;

// ---- interpreter state (state entries) -------------------------------------------------
constexpr int SE_CURNS = 3;      // the current namespace
constexpr int SE_SESSION = 4;    // the session record: item 1 the session object ⎕SE
constexpr int SE_SYSVARS = 6;    // the current system-variable vector (12 items)
constexpr int SE_ROOTNS = 33;    // the root namespace "#"
constexpr int SE_NSCHAIN = 38;   // chain of queued namespaces (through word 12)
constexpr int SE_CURINST = 40;   // the current instance
constexpr int NSMAXDEPTH = 256;

// Items of the system-variable vector.
constexpr int SV_CT = 0, SV_DIV = 1, SV_IO = 2, SV_DCT = 10, SV_FR = 11;
constexpr int NSVITEMS = 12;

inline W* curns() { W v = stateentry(SE_CURNS); return isref(v) ? P(v) : nullptr; }
inline W* rootns() { W v = stateentry(SE_ROOTNS); return isref(v) ? P(v) : nullptr; }

// ---- tests and relations ------------------------------------------------------------------
// A NamespaceRef or a namespace value reference gives its namespace; another
// kind-10 value null; anything else itself.
inline W* nsderef(W* v) {
    if (!v) return nullptr;
    uint32_t k = pkind(v);
    if (k == PK_FRAME && ptag(v) == TAG_NSREF) return isref(v[3]) ? P(v[3]) : nullptr;
    if (k == PK_RESOURCE) return (kindword(v) & 0xFFFF) == KW_NSVALREF && isref(v[3]) ? P(v[3]) : nullptr;
    return v;
}
W nsderefw(W value);
bool isnamespace(W* p);
// The namespace that ⎕SE names, or null when this process has none.
W* sessionns();
// A NamespaceRef, or a namespace without flag 0x1.
bool isnsref(W value);
// Bit 8 of the flags of the namespace (through a reference).
bool nsflag100(W value);
// Two namespace values stand for one namespace, whichever face each shows
// (the namespace itself, as its name holds it, or its NamespaceRef, as ## and
// ⎕NS give it); two that stand for the shared variable-class one are the same too.
bool nssame(W a, W b);
// q is p or one of p's ancestors.
bool nswithin(W* p, W* q);
// ns is the current namespace or one of its ancestors (true for null).
bool nsincur(W* ns);
bool nscurisclass();
// The parent namespace, or null for the root.
W* nsparent(W* ns);
// The saved namespace of the k-th frame below the state-indicator head.
W nsstackns(int k);

// ---- making namespaces -----------------------------------------------------------------------
// A new namespace, child of the current one, named by name when given.  Its
// count is 2: its own reference's and the caller's (the caller must store it
// before anything allocates).
// LIMIT ERROR when the current namespace already has 256 ancestors.
W* nsnew(W* name = nullptr);
// ns made the session namespace: no parent (its ## is itself, its full name
// ⎕SE), named by ⎕SE's system node.
void nsassession(W* ns);
// A new session namespace, counted as nsnew's.
W* nsnewsession();
// Name ns by node (looked up in ns's own tree); with bind, node's value becomes ns.
void nsbindname(W* ns, W* node, int bind);
// What nsbindname(ns, node, 1) would replace (the node's value, or the target
// of the member it refers to), with one more reference; nsunbind puts it back
// with the node's class cls, the reference moving in.
W nsbound(W* node);
void nsunbind(W* node, W old, uint32_t cls);
// Make the root namespace, make it current and return its name node "#".
W* nsrootinit();

// ---- the current namespace --------------------------------------------------------------------
void nssetcur(W* x);
// The same with the given symbol table and system variables in force in
// place of the namespace's own (a class view's part).
void nssetcurwith(W* x, W tree, W sysvars);
void nssetcurthis(W* ns, W* instance);
// Make a system-variable vector current.
void nssysvarset(W* vector);
// Address of item i of the current system-variable vector for the
// namespace-scoped system variable number i (null for the others); with
// forwrite the current namespace first gets a vector of its own when it
// shares one (copy on write), which allocates.
W* nssysvarslot(int i, int forwrite);
void nspush();
void nspop();
// Restore from a given SpaceContext without popping it; NONCE ERROR when it is none.
void nsrestore(W* frame);
// Restore the namespace and instance held in a caller's {namespace, instance}
// record (two words) and release them.
void nsframerestore(W* saved);
// Exchange the namespace and instance saved in the SpaceContext ctx with the
// current ones, making the saved ones current.
void nsexchange(W* ctx);
// Push a namespace-bound record onto the chain in slot (and the instance when current).
void nscallpush(W* slot);
void nscallinst(W* slot);

// Class-system hooks: re-validation of the current instance after a change
// of namespace, and the clean-up of an attached object.  Null: nothing to do.
extern void (*oothischeck_hook)(W* instslot);
extern void (*nsobjdestroy_hook)(W* ns);
// The references to pocket p that the GUI object system keeps for itself
// (the object table's and the object tree's links), which do not hold a
// namespace's object alive; 0 for any other pocket.
extern UW (*nsguirefs_hook)(W* p);
extern void (*nsweakdrop_hook)(W* ns);
// The word holding the current space's system-variable vector and the
// store into it (a class view's part keeps its own).  Null: the namespace's word.
extern W* (*sysvarhome_hook)();
extern void (*sysvarstore_hook)(W vector);
// Re-apply ⎕FR after a change of system-variable vector.
extern void (*setfr_hook)(int fr);

// ---- release -------------------------------------------------------------------------------------
// Release hook of namespace records; installed by space_init.
int nsrelease(W* ns);
// An instance with destructors to run (NSF_RESCUE, neither queued nor a
// class) goes on the release chain, which holds it with one reference until
// they have run: true when it went.
bool nsrescue(W* ns);
void space_init();
