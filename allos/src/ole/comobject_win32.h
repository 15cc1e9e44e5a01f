// The program's own COM interface objects.  Every interface the program
// hands out is a ComObject whose first word is com_thunk_table, the one
// method table of 256 thunks shared by every kind; thunk N forwards to entry
// N of the kind's own table, the second word.  A kind is a static table of
// plain routines that receive the record, plus fields of its own after the
// ComObject header.  Each call in progress through a thunk holds a record
// on this thread's call-record stack (512 deep; a 513th nested call is fatal
// error 230).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// One entry of a method table: any routine, whatever its signature.
using ComMethod = const void*;
template <class F>
ComMethod commethod(F* fn) {
    return reinterpret_cast<ComMethod>(fn);
}

constexpr int COMSLOTS = 256;
constexpr int COMCALLDEPTH = 512;

struct ComObject {
    const ComMethod* thunks;        // com_thunk_table
    const ComMethod* methods;       // the kind's table: QueryInterface, AddRef, Release, ...
    char* tag;                      // the object's own copy of its kind's tag
    int32_t refs;
    void (*ondestroy)(ComObject*);  // at the last Release of the families that call it
    int32_t objnum;                 // the GUI object the interface belongs to, 0 for none
};

// One call in progress through a thunk.
struct ComCallRecord {
    void* retaddr;      // where the thunk returns in its caller
    ComMethod method;   // entry slot of the object's table
    ComObject* object;
    uint32_t slot;
};
static_assert(sizeof(ComCallRecord) == 32, "the thunks step through the records by 32 bytes");

extern "C" const ComMethod com_thunk_table[COMSLOTS];

// References to server-side interface objects plus class-object locks: the
// module may be unloaded when it is 0 or less.
extern int32_t comobjcount;

// A zeroed record of size bytes (at least a ComObject) from the general heap,
// with the header filled; null when the memory is not there.
ComObject* comobj_new(size_t size, const ComMethod* methods, const char* tag, int32_t objnum,
                      void (*ondestroy)(ComObject*));
// The record and its tag back to the heap.
void comobj_free(ComObject* o);
// Whether the interface pointer iface (from anywhere) is one of the program's
// own objects: its method table's first entry is thunk 0.
bool comobj_isown(const void* iface);
// An own object's kind, told by its QueryInterface routine; null for any other pointer.
ComMethod comobj_kind(const void* iface);

// The thunks' common body claims the record at this thread's top for each
// call (the top is comcalltop, which recovery points keep) and drops it
// again when the method returns; with all records in use it calls
// comcall_full, fatal error 230.
extern "C" [[noreturn]] void comcall_full();
// This thread's records, the calls in progress on it, and the innermost one (null for none).
extern "C" ComCallRecord* comcall_stack();
int64_t comcall_depth();
const ComCallRecord* comcall_current();

// Routines that many method tables share.
HRESULT STDMETHODCALLTYPE com_notimpl(ComObject* o);   // every slot a kind leaves out
HRESULT STDMETHODCALLTYPE com_ok(ComObject* o);
void STDMETHODCALLTYPE com_donothing(ComObject* o);
ULONG STDMETHODCALLTYPE com_addref(ComObject* o);
// Release of the interfaces a container site offers: the site owns them, so
// nothing is freed; refs stays at 0 or above.
ULONG STDMETHODCALLTYPE site_release(ComObject* o);
// Release of the kinds that own themselves: at 0 the destroy callback (when
// there is one) and then the record and its tag go.
ULONG STDMETHODCALLTYPE com_release(ComObject* o);

// The item container that a container site offers answers every request with
// a constant: entries 3 to 8 of its table (after the site's IUnknown trio).
// ParseDisplayName and EnumObjects store null and answer E_NOTIMPL;
// LockContainer and IsRunning S_OK; GetObject MK_E_NOOBJECT; GetObjectStorage E_FAIL.
extern const ComMethod itemcontainer_methods[6];
