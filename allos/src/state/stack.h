// The state indicator: the chain of frames, newest first, through which the
// interpreter remembers what each running activity must restore when it ends.
//
// Every frame is a kind-5 pocket of the workspace heap linked through its word
// 3, so the chain is saved with the workspace, relocated by compaction and cut
// back after an error without unwinding native frames.  The head is root word
// 37 for the running thread; the chain of a thread that is not running is kept
// in its thread record.  Word positions are part of the saved-workspace format.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/aplerror.h"
#include "state/space.h"

// ---- layout --------------------------------------------------------------------

// Frame class, kind-word bits 12-15.
enum FrameClass : uint32_t {
    FC_BASE = 0,      // the bottom of a chain (4 words)
    FC_CONTEXT = 2,   // saved argument and function registers (12 words)
    FC_FUNCTION = 3,  // a function call or an execute (25 words)
    FC_LOCALS = 4,    // names shadowed by a function (7 + 3n words)
    FC_MARKER = 5,    // execute, marker or record
    FC_STMTLIST = 6,  // the statements of a line still to run
    FC_ASSIGN = 7,    // indexed or selective assignment in progress
};

// The low 16 bits of a frame's kind word: pocket kind 5, class and subkind.
constexpr uint32_t frametag(uint32_t cls, uint32_t sub) { return PK_FRAME | cls << 12 | sub << 4; }
inline uint32_t fsubkind(W* f) { return (kindword(f) >> 4) & 0xFF; }
inline bool isframe(W v) { return isref(v) && pkind(P(v)) == PK_FRAME; }
inline bool hastag(W* f, uint32_t tag) { return ptag(f) == tag; }

constexpr int F_LINK = 3;

// Subkinds of function-call frames.
enum : uint32_t {
    FN_EVALINPUT = 3,   // the level under which a line typed at a ⎕ prompt runs
    FN_EXECUTE = 4,     // ⍎, also the timed execute
    FN_NATIVE = 7,      // a defined or derived function run from native code
    FN_SUSPENDED = 8,   // a suspended traditional function (or one being traced)
    FN_RUNNING = 9,     // a running traditional function
    FN_ISOLATE = 209,   // isolates and futures
    FN_FUTURE1 = 218,
    FN_FUTURE2 = 219,
};

// Subkinds of class-5 frames that the state-indicator code tells apart.
enum : uint32_t {
    MK_VALUE = 0,        // a value frame
    MK_GUI6 = 6,         // popped by the GUI event code
    MK_GUI9 = 9,
    MK_ERRPOP = 10,      // popped by the error handler with the function frame below it
    MK_NSREF = 15,
    MK_MARK = 18,        // a marker to cut back to
    MK_REENTRY = 19,     // APL code run by native code outside any function call
    MK_DFN = 20,         // a dfn frame
    MK_SYS23 = 23,       // system-function frames that restore their own state
    MK_REGS = 35,        // saved register slots
    MK_DTOR = 37,        // destructor record
    MK_DTORTAG = 38,     // the owner tag of a destructor record
    MK_OUTSIDE = 65,     // an outside-call marker
    MK_SPACEMARK = 70,
    MK_THREAD = 73,      // thread base frame (and thread records)
    MK_TAKE = 137,       // a value moved out of a slot
    MK_SPACECTX = 138,   // a saved namespace context
    MK_NAMESPACE = 141,
    MK_CALLBACK1 = 142,  // callbacks from outside
    MK_CALLBACK2 = 143,
    MK_SCRIPT = 146,     // a script being fixed
    MK_NATIVE = 170,     // a native caller with its own recovery point
    MK_SYS181 = 181,
    MK_OPJUMP = 191,     // an operator's native caller (jump buffer in word 6)
    MK_CALLBACK3 = 198,
    MK_BYTECODE = 203,
    MK_DMX = 208,        // the diagnostic record
};

constexpr uint32_t TAG_DFN = frametag(FC_MARKER, MK_DFN);            // 0x5145
constexpr uint32_t TAG_BYTECODE = frametag(FC_MARKER, MK_BYTECODE);  // 0x5CB5
constexpr uint32_t TAG_THREADREC = frametag(FC_MARKER, MK_THREAD);   // 0x5495
// A thread's base frame at which the thread stopped at the session, its
// function gone with an error: the chain ends there, and the session's lines
// run on it as on thread 0's base frame.
constexpr uint32_t KW_SESSIONBASE = 1u << 16;
inline bool sessionbase(W* f) { return hastag(f, TAG_THREADREC) && (kindword(f) & KW_SESSIONBASE); }

// Function-call frame words.
enum : int {
    FF_ASIDE = 4,      // frames kept aside by an execute that runs levels up
    FF_LINE = 5,       // current line number (0 while the function is being left)
    FF_FN = 6,         // the function pocket (counted)
    FF_CODE = 7,       // the caller's current-line pocket
    FF_TOKOFF = 8,     // the caller's token pointer minus its pocket
    FF_NAMES = 9,      // the caller's names cache
    FF_PENDING = 11,   // the caller's pending value
    FF_NS = 12,        // the caller's namespace (counted)
    FF_CPU0 = 13,      // monitor marks in milliseconds: line 0 and the current line
    FF_CPU = 14,
    FF_ELAPSED0 = 15,
    FF_ELAPSED = 16,
    FF_TRACER = 17,    // tracer window id, 0 when not traced
    FF_OWNNAMES = 18,  // the function's own names cache (counted)
    FF_CTRL = 19,      // the control frames of running structures, newest first
                       // (:Disposable's objects go when the frame ends)
    FF_FLAGS = 20,     // flag bytes 0-15 (words 20, 21) and 16-23 (word 22)
    FF_INST = 23,      // the caller's instance (counted when a pocket)
    FF_TOKEN = 24,     // the caller's offset of the token being executed
    FNFRAMEWORDS = 25,
};
constexpr uint32_t FFK_STOPPED = 1u << 17;   // stopped at by the last cut to the suspension
constexpr uint32_t FFK_PUSHED = 1u << 29;
constexpr uint32_t FFK_RESUMED = 1u << 18;   // resumed at its line: that line's stop does not fire again
// The traditional function was called without a left argument (900⌶); a
// compiled call's frame carries it too.
constexpr uint32_t FFK_MONADIC = 1u << 19;
// The call was traced into: the function stops before its first line.
constexpr uint32_t FFK_TRACEINTO = 1u << 20;

// Context frame words.
enum : int { CF_LEFT = 4, CF_RIGHT = 5, CF_FNREG = 6, CF_TOKEN = 8, CF_FLAGS = 9, CTXFRAMEWORDS = 12 };

// Localisation frame: word 4 the number of entries, 5 the namespace and 6 the
// instance current when it was pushed (counted), then entries of three words.
enum : int { LF_COUNT = 4, LF_NS = 5, LF_INST = 6, LF_ENTRIES = 7 };
enum : int { LE_NODE = 0, LE_SAVED = 1, LE_STATE = 2, LE_WORDS = 3 };
constexpr uint32_t KW_LOCALS = 0x20000000u | frametag(FC_LOCALS, 0);
// Saved state of an entry.
constexpr W LS_CLASS = 0xF;
constexpr W LS_WINDOW = 0xFF0;              // an editor window open on the name
constexpr W LS_SHADOWED = W(1) << 30;       // the node's bit 29 before
constexpr W LS_NODEBIT30 = W(1) << 31;      // the node's bit 30 before
inline W* lentry(W* f, W i) { return f + LF_ENTRIES + LE_WORDS * i; }

// Value frame of si_pushval: word 4 = 0, word 5 a plain value.
constexpr int VF_VALUE = 5;

// Dfn frame words and flag bits (word 26).
enum : int { DF_CODE = 5, DF_LINEPOCKET = 6, DF_SYMVEC = 7, DF_LINENAMES = 8, DF_NAME = 15, DF_ENTRY = 20,
             DF_SAVEDPOS = 21, DF_CURPOS = 24, DF_FLAGS = 26, DF_TOKEN = 30 };
// Bytecode frame words: its line, names cache and function; the token offset
// follows its n locals (word 5 + n).
enum : int { BC_LINE = 5, BC_NAMES = 6, BC_FN = 9 };
constexpr W DFF_SUSPENDED = W(1) << 20;
constexpr W DFF_HIDDEN = W(1) << 23;    // hidden from listings
constexpr W DFF_REGION = W(1) << 27;    // starts a hidden region
inline int dfntracer(W* f) { return int((f[DF_FLAGS] >> 8) & 0xFF); }

// Code pockets: line entries from word 3, one 32-bit word per line, the count
// in kind-word bits 4-15; marks in bits 0-3, the line's end in bits 16-31.
constexpr uint32_t LM_STOP = 1, LM_TRACE = 2, LM_MONITOR = 4, LM_EMPTY = 8;
inline uint32_t codelines(W* code) { return (kindword(code) >> 4) & 0xFFF; }
inline uint32_t& lineentry(W* code, uint32_t i) { return reinterpret_cast<uint32_t*>(code + 3)[i]; }

// Function pockets: word 3 the symbol vector, 4 the code, 9 the localisation
// template; kind-word bit 20 locked (cannot be suspended), bit 25 lifts it.
enum : int { FP_SYMVEC = 3, FP_CODE = 4, FP_TEMPLATE = 9 };
constexpr uint32_t FPK_LOCKED = 1u << 20;
constexpr uint32_t FPK_UNLOCK = 1u << 25;

// ---- interpreter state that frames save ----------------------------------------------

// Root words: the current-line register is register slot 1 (code pocket,
// token pointer, cursor).
constexpr int REG_LINE = 1;
constexpr int RW_NAMESCACHE = 36;   // the symbol vector of the code being run
constexpr int RW_AUX = 43;          // the executor's auxiliary pocket slot
constexpr int RW_FNREG = 46;        // the function register (a pocket or a code)
constexpr int RW_PENDING = 47;      // the executor's pending value (a pocket or a code)
// State entries.
constexpr int SE_ERRLOC = 19;       // the error location record
constexpr int SE_TOKEN = 42;        // offset of the token being executed (no reference)
constexpr int SE_PENDINGERR = 48;   // a pending error object

// The executor's flag block: byte 0 value required, 1 and 8 the current line's
// flags, 11 cleared by a context push, 12 step into, 13 cleared by a function
// push, 14 and 18 sticky across pops, 16 cleared by a function pop.
constexpr int EXECFLAGBYTES = 24;
extern uint8_t execflags[EXECFLAGBYTES];

// The flag block into three words and back; bytes 14 and 18 stay set once set
// (or-ed with the values being replaced), byte 0 is kept when asked.
void saveflags(W* to);
void restoreflags(const W* from, bool keepbyte0);

// Drop whatever a word holds: a reference is released, a code just cleared.
void si_drop(W* w);

// A reference more on v when it is a pocket; v itself.
inline W si_ref(W v) {
    if (isref(v)) pcount(P(v))++;
    return v;
}

// The head frame, or null when the chain is empty.
inline W* sitop() { W v = rootarea[RW_SIHEAD]; return isref(v) ? P(v) : nullptr; }

// Link frame f in as the head: the head's reference moves into its link.
inline void si_link(W* f) {
    f[F_LINK] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = A(f);
}

// Unlink the head frame: its link's reference moves to the head word.
inline W* si_unlink() {
    W* f = P(rootarea[RW_SIHEAD]);
    rootarea[RW_SIHEAD] = f[F_LINK];
    f[F_LINK] = 0;
    return f;
}

// ---- services of other subsystems ---------------------------------------------------------
// The owners install these once; an empty slot does the plain thing named.
struct SiHooks {
    // Relink the frames an execute keeps aside in word 4 below it (nothing).
    void (*putback)(W* frame);
    // Take them aside again: those between frame and below, which was right
    // below it before they came back (nothing).
    void (*setaside)(W* frame, W below);
    // Pop the dfn frame / bytecode frame at the head (unlink and release).
    void (*dfnpop)(int flag);
    void (*bcpopframe)();
    // The compiled function whose frame is at the head goes on as a running
    // function of the token executor (false: it cannot).
    bool (*bcsuspend)();
    // Exchange a bytecode frame's locals with their names (nothing).
    void (*bcswaplocals)(W* frame);
    // The thread base frame at the head: end the thread or pop it (unlink and release).
    void (*thrpopbase)();
    // Record the state-indicator depths of the threads (nothing).
    void (*thrdepths)();
    // Callback frames from outside and operator jump frames at the head.
    void (*callbackpop)(int how);
    void (*opjumpframe)(int how);
    // GUI markers (subkinds 6, 9) and GUI localisation frames (subkind 3).
    void (*guipop)();
    // System-function markers (subkinds 23, 181): restore their state and pop.
    void (*sysmarkerpop)();
    // ⎕TRAP and ⎕SM restores of a popped localisation: take the value saved in
    // slot back and clear the slot (plain restore).  ⎕TRAP packing (nothing).
    void (*traprestore)(W* slot);
    void (*trappack)();
    void (*smrestore)(W* slot);
    // 2 when system variable i is namespace-scoped (0 session, 1 workspace).
    int (*quadvarscope)(int i);
    // Restoring ⎕USING: forget the namespace's cached .NET using handle.
    void (*usingreset)(W* ns);
    // Let pending shared-variable traffic finish.
    void (*svflush)();
    // Release the .NET objects of a frame's disposal list.
    void (*dispose)(W list);
    // Editor windows on names: mode 0 close, 1 read-only, 2 read-write; null
    // when no development environment is active.
    void (*editmode)(int window, int mode);
    // A name claimed by editor window took a new value: reload the editor.
    void (*editreload)(int window, uint32_t nameclass);
    // Tracer: follow after a pop (its result is si_popfn's), repaint a window.
    int (*tracefollow)(int window, int flag);
    void (*tracerepaint)(int window);
    // Profiler intervals of function and dfn frames (nothing when it is off).
    void (*profenter)(W* frame);
    void (*profleave)(W* frame);
    void (*profline)(W* frame, W line);
    // The profiler's position of each APL thread: kept under the number of
    // the thread that gives way, taken up (or built) for the one that runs,
    // ended with a thread destroyed.
    void (*profaway)(W tid);
    void (*profto)(W tid);
    void (*profgone)(W tid);
    // The GUI event queue of the thread that gives way goes into its record
    // (away), the queue of the one that runs comes out of its record (to).
    void (*threadqueue)(W* away, W* to);
    // Monitor: thread CPU and elapsed times in milliseconds, and the 4-integer
    // counter record of a line of the function (null when not monitored).
    uint64_t (*cputime)();
    uint64_t (*elapsed)();
    int64_t* (*monrecord)(W* fn, W line);
    // Trace: write the head of a traced line's report (its function and line),
    // ending the line when the line gives no value.
    void (*tracehead)(W* frame, bool value);
    // A call traced into is about to stop before its first line: show its
    // frame in a tracer (nothing).
    void (*traceinto)(W* frame);
    // Names of functions and dfn frames.
    W* (*fnnamesym)(W fn);
    W* (*fnframe)(W* frame, int flag);
    W (*frameline)(W* frame);
    W* (*curfn)(W* frame);
    // The state bits of the external-call bookkeeping.
    int (*extcallstate)();
};
extern SiHooks sihooks;

// Install the state indicator's steps of the error handler.
void si_init();

// ---- frames -------------------------------------------------------------------------

// Link a base frame (4 words, class 0) under the head: the bottom of a chain.
void si_pushbase();

// Function-call frames: save the caller's line, names cache, pending value,
// namespace, instance and flags; pop restores them (not the namespace: see
// si_restorens).  si_popfn returns the frame's size, or the tracer's answer.
void si_pushfn(uint32_t subkind);
W si_popfn(int flag = 1);

// Evaluated input (⎕ read as a value): mode 0 enters a level under which the
// next session line runs and returns to the top level; mode 1, when that line
// has run, leaves the level with its value in the result register (the
// executor then takes the value up).
void si_evalinput(int mode);

// Whether bracket indexing runs as the right operand of an inner product:
// the newest context frame (tag 0x2025) holds a derived function of operator
// code 58, or idiom code 298, as its function.  Marker frames of subkind 70
// (tag 0x5465) on the way are passed over only while their size is their slot
// count plus 10; one that is not ends the walk (false), as does the chain's end.
bool parse_inproduct();

// Context frames: save and clear the argument registers and the function register.
void si_pushctx(uint32_t subkind);
void si_popctx();

// Shadow the name of token (112 on) of symbol vector symvec in the next free
// entry of the localisation frame at the head: the caller's reference to value
// moves into the name, which takes class cls.
void si_localise(int token, W value, uint32_t cls, W* symvec);
// Entries filled so far in the localisation frame at the head.
extern W si_nlocal;

// A frame holding a plain 64-bit value; take pops it and returns the value.
void si_pushval(W value);
W si_takeval();

// Make the frame's saved namespace and instance current again.
void si_restorens(W* frame);
// From frame down: 0 base, suspended function or dfn; 1 evaluated input; 2 an
// execute that keeps no frames aside; 3 a running function or dfn.
int si_topkind(W* frame);
// The nearest dfn or traditional-function frame at or below frame, or null
// when a base or evaluated-input frame comes first.
W* si_findfn(W* frame);
// Exchange the two newest frames.
void si_swaptop();
// The symbol node naming a function pocket or the function of a dfn frame.
W* si_fnname(W* x);
// Make the suspended function at the head current again.
void si_restoreframe();
// The frame traced in a tracer window, or null.
W* si_tracedframe(int window);
// 2 when a frame from frame down runs fn, else 1 when one is suspended in it, else 0.
int si_fnactive(W* frame, W fn);
// Dfn code: the offset of the current statement's start (token 27) and of the
// nearest statement separator (30 to 32).
W line_start(W* dfn);
W stmt_start(W* dfn);
// Move a line number forward over lines the tracer skips (options bits 0 to 2).
W linetab_skip(W* code, W line, int options);
// The line of code pocket code whose token bytes hold offset o: 0 for an
// offset in the header, the last line beyond the end (binary search).
W linetab_find(W* code, W o);
// The executable line numbers of a function (a 16-bit integer vector).
W* si_linetable(W* fn);
// The oldest frame of the hidden region that dfn frame f starts (flag
// DFF_REGION): the one just above the nearest older frame whose kind word
// has bit 16.
W* si_regionlast(W* f);
// Build the error location record (state entry 19).
void si_errlocation();
// Monitor marks and accounting.
void si_linemark(int which);
void si_linetime();

// ---- cut-back --------------------------------------------------------------------------

// Pop frames until target is the head: 1 down to the base, 0 down to the next
// suspension below the frames popped.  Returns target.
W si_cutback(W target);
// Pop the class-5 frame at the head by its subkind.
void si_popmarker();
// Pop the localisation frame at the head, giving every name its value back.
void si_poplocals();
// Cut back to the most recent suspension; flag bit 0 is kept in kind-word bit 17.
void si_cutsusp(int flag = 0);
// The frame to cut back to so that no locked function stays on the chain.
W si_findsusp();
void si_cuttosusp();
// Pop the frames of running code down to the newest suspension (or the
// base): what a workspace saved from a running function brings.
void si_cutrunning();
// Cut back to the nearest frame that may stand at the head after an error.
void si_cuttobase();
int si_isbase(W* frame);
// Exchange the values of all localised names with those in the symbol tables:
// flag 0 newest frame first, 1 oldest first (which undoes a 0).
void si_swaplocals(int flag);
// si_swaplocals(0), or nothing at all: false when the switch signalled an
// error (only the packing before the exchanges allocates, and is undone).
bool si_tryglobalview();
// A ⎕TRAP value that a switch away from another thread left packed with that
// thread's diagnostic record: the value back in place, the record the running
// thread's.
void si_trapunpack();
// Exchange the saved values of the localisation frame f with its names'
// values (system variables through their slots); the current namespace stays.
// f is taken as standing right below the frame `under` of the running chain:
// a name that a frame between the head and `under` localised again is
// exchanged with the nearest such frame's saved value instead.
void si_exchangelocals(W* f, W* under);
// Exchange one entry of localisation frame f with its name (as above).
void si_swapentry(W* f, W* e);
// Whether sound holds for what every localisation frame in the heap (of any
// thread, set aside or not) keeps for system variable sv: a loaded image's
// saved values are taken back unchecked when their frames end.
bool si_savedsound(int sv, bool (*sound)(W saved));
// ⎕SM packed with its companion value for a switch, and unpacked.
void si_smpack();
void si_smunpack();

// Native callers with a recovery point of their own: a frame that a cut-back
// leaves by resuming buf with -1 (the owner pops it and goes on unwinding).
void si_pushnative(JmpBuf* buf);

// ---- names that frames restore specially ----------------------------------------------
// System-variable numbers (kind-word bits 4-9 of a class-15 symbol node).
constexpr int QV_TRAP = 8, QV_SM = 9, QV_USING = 18, QV_FR = 21, QV_DMX = 23;
// Root state entries of the chains of ended calls' function and localisation
// frames kept for the next calls (through their word 3, holding nothing
// else); a loaded image's chains are released.
constexpr int SE_FNSPARE = 64, SE_LOCSPARE = 65;
// A frame of words words (count 1, its words from 3 on to be set): a kept
// one of that size from the chain, or a new one.
W* si_takespare(int chain, W words);
// Release both chains.
void si_dropspares();

// The thread system (state entry 30): word 5 the thread list, whose word 4 is
// the number of threads and words 5 on the records, the running thread first.
constexpr int SE_THREADSYS = 30;
// The workspace-global system-variable record (state entry 5): ⎕SM in word 6,
// its companion value in word 5.
constexpr int SE_GLOBALVARS = 5;
constexpr int GV_SMPAIR = 5, GV_SM = 6;
// Thread record words read here.
constexpr int TR_SIHEAD = 3, TR_DMX = 21;

inline W* threadlist() {
    W s = stateentry(SE_THREADSYS);
    if (!isref(s) || !isref(P(s)[5])) return nullptr;
    return P(P(s)[5]);
}
// The running thread's record, or null.
inline W* runningthread() {
    W* l = threadlist();
    return l && l[4] > 0 && isref(l[5]) ? P(l[5]) : nullptr;
}
