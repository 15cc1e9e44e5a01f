// The least of the namespace, state-indicator and thread structures that a
// clear workspace needs: namespace records without symbol-tree operations, the
// root namespace, the base state-indicator frame and a thread table holding
// thread 0.  The full namespace, frame and thread code replaces these.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// State entries (root word 56 + i) used here.
constexpr int SE_CURNS = 3;      // the current namespace
constexpr int SE_SYSVARS = 6;    // the current system-variable vector (12 items)
constexpr int SE_THREADS = 30;   // the thread system
constexpr int SE_ROOTNS = 33;    // the root namespace "#"

// Kind words of records made here (namespaces and their references carry
// TAG_NAMESPACE and TAG_NSREF).
constexpr uint32_t KW_THREADREC = 0x5495;        // thread system, list, thread, hold list
constexpr uint32_t KW_BASEFRAME = PK_FRAME;      // class 0, subkind 0

// Namespace record words.
constexpr int NS_PARENT = 3, NS_TREE = 5, NS_SYSVARS = 6, NS_NAME = 7, NS_SELF = 8, NS_FLAGS = 13;
constexpr int NSWORDS = 14;
constexpr W NSF_ROOT = 0x2;

// Thread record words used here.
constexpr int THR_HOLDS = 13, THR_GUI = 33, THR_STATE = 28, THR_FLAGS = 37;
constexpr int THRWORDS = 44;
constexpr W THS_SUSPENDED = 17;
constexpr W THF_SESSION = 0x10;

// A new unnamed namespace, child of the current one, sharing the current
// system-variable vector; its own reference and an empty symbol tree (header
// only) come with it.  Count 2: its reference's and the caller's.  LIMIT ERROR
// when the current namespace already has 256 ancestors.
W* nsnew();

// Make the root namespace (state entry 33, flag 0x2) and make it current.
void nsrootinit();

// Link a base frame (4 words, class 0) under the state-indicator head.
void si_pushbase();

// The thread system (state entry 30) with thread 0 alone: suspended, session
// attached, owning the GUI objects, an empty hold list.
void thr_init();
