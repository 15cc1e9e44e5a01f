// Questions about loaded type libraries: which member of an interface a name
// denotes for a reference, an assignment or a call; the default member;
// enumerations by name and by item; the name lists OLE objects show as
// properties; event numbers across a library's source interfaces; the
// display texts of types and the descriptions of members; the lookups of
// type texts' unknown words.  Nothing here signals an APL error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"

// A member lookup: nine pairs of a counted record reference and a row, each
// on the protected-locals chain (the row in the spare word), so that an APL
// error releases them.
enum : int {
    LK_METHOD, LK_PROP, LK_GET, LK_PUT, LK_PUTREF, LK_ENUMITEM, LK_SPARE, LK_ENUM, LK_EVENT, LK_PAIRS
};
struct TlibLookup {
    ProtectedLocal pair[LK_PAIRS];
};
// Clear the lookup and chain its pairs; tlb_lookupdone releases them and
// takes them off the chain (they must be its newest records).
void tlb_lookupinit(TlibLookup* l);
void tlb_lookupdone(TlibLookup* l);
inline W* tlb_pairrec(TlibLookup* l, int k) { return isref(l->pair[k].pocket) ? P(l->pair[k].pocket) : nullptr; }
inline int32_t tlb_pairrow(TlibLookup* l, int k) { return int32_t(l->pair[k].spare); }
// Pair k holds rec (one more reference) and row; the old record is released.
void tlb_setpair(TlibLookup* l, int k, W* rec, int32_t row);
// A new record that keeps the lookup; the lookup restored from such a record.
W* tlb_lookupsave(TlibLookup* l);
void tlb_lookupload(TlibLookup* l, W* rec);

// 0 when name[0..n) equals the member name of a names text (exactly, or
// ignoring case).
int tlb_namecmp(const char16_t* name, size_t n, W* names, bool ignorecase);
// The n-th name of a names text (0 the member's name): its first character's
// index and its length; -1 when the text has fewer names.
long tlb_nthname(W* names, int n, UW* length);
// The same as a 0-ended UTF-16 text in a shared buffer of 256 characters.
const char16_t* tlb_nthnamew(W* names, int n);
// Parameter positions of a member not flagged as the return value.
int tlb_nargs(W* members, int row);
// tlb_nargs of the get accessor found, else of the method found, else 0.
int tlb_lookupnargs(TlibLookup* l);
// The syntax bit mask of a kept lookup.
int tlb_syntax(W* lookuprec);

// The member of the interface that a name denotes for a reference or an
// assignment (noargs: the name is used without arguments): bit 0 property,
// 1 get, 2 put, 3 putref; without a lookup only whether one exists.  partial
// is set when a row matched but did not take that many arguments, or anything was found.
int tlb_findprop(W* iface, const char16_t* name, size_t n, TlibLookup* l, bool noargs, bool ignorecase, int* partial);
// The same for a call (withargs: the call has arguments): bit 0 method, 1 get, 2 put, 3 putref.
int tlb_findcall(W* iface, const char16_t* name, size_t n, TlibLookup* l, bool withargs, bool ignorecase, int* partial);
// The default members (DISPID 0): bit 0 property, 1 get, 2 put, 3 putref, 4 method.
int tlb_findvalue(W* iface, TlibLookup* l);

// Enumerations: by their own name (pair LK_ENUM) or by an item's name or
// description (pair LK_ENUMITEM with the row); the _all forms also search
// the referenced libraries, depth first.  1 when found.
int tlb_findenumname(W* lib, const char16_t* name, size_t n, TlibLookup* l);
int tlb_findenumname_all(W* lib, const char16_t* name, size_t n, TlibLookup* l);
int tlb_findenumitem(W* lib, const char16_t* name, size_t n, TlibLookup* l);
int tlb_findenumitem_all(W* lib, const char16_t* name, size_t n, TlibLookup* l);
// A new nested vector of (name value description) for every item of the
// first enumeration, here or in a referenced library, whose name agrees with
// name ignoring case over the shorter length; null when there is none.
W* tlb_enumrows(W* lib, const char16_t* name, size_t n);
// The value (one more reference) of the enum's item whose description, or
// else whose name, equals the character array ignoring case; 0 when none.
// *valuetype: the enum's value type.
W tlb_enumvalue(W* array, W* enm, int32_t* valuetype);
// The value type of an enumeration record; -1 for any other value.
int32_t tlb_enumtype(W record);

// Name lists: new nested vectors of character vectors (an empty one has the
// empty character vector as prototype).
W* tlb_enumnames(W* lib);                 // oldest first
W* tlb_methodnames(W* iface);             // in row order
W* tlb_membernames(W* iface);             // properties, get, put and putref rows
// The rows of the properties, get, put and putref tables, in that order.
void tlb_formembers(W* iface, void (*fn)(W* members, int row, void* data), void* data);

// Events: numbered from 0 across the library's source interfaces in list order.
// 1 when the source interface has a method with the DISPID; *number = base + row.
int tlb_eventbydispid(W* srciface, int32_t dispid, int32_t base, int32_t* number);
// 1 when the source interface with that IID (the first 16 bytes), or
// without one any source interface the object is connected to, has a member
// with the DISPID; *number counts the rows of the interfaces before it.
int tlb_eventnumber(W* lib, int32_t object, const void* iid, int32_t dispid, int32_t* number);
// 1 when a source interface the object is connected to has an event of that
// name: its number and the interface.
int tlb_findevent(W* lib, int32_t object, const char16_t* name, size_t n, int32_t* number, W** srciface,
                  bool ignorecase);
// The names of the events the object offers: for an OLE client those of the
// source interfaces of the first coclass that links to its interface (every
// source interface of the library when none does), for a control those of
// the source interfaces it is connected to; a new nested vector.
W* tlb_eventnames(W* iface, int32_t object, bool client);
// The source interface and row of event number n; null when there is none.
W* tlb_eventat(W* lib, int32_t n, int32_t* row);

// The display text of the type at a position of a types record, in a shared
// buffer of 256 characters (empty for a null record).
const char16_t* tlb_typetext(W* types, int pos);
// The description of a member: its documentation, its result type's text and
// each parameter as (name type), optional ones in brackets (Algorithms of the
// member description); a new nested vector.
W* tlb_memberdesc(W* iface, W* members, int row, bool resultfirst);

// What the Windows side answers: a member's documentation string and an
// enumeration's in a shared buffer (empty when there is none); the library
// of a GUI object.
struct TlibQueryServices {
    const char16_t* (*memberdoc)(W* iface, int32_t dispid, const char16_t** helpfile, uint32_t* helpcontext);
    W* (*objectlibrary)(int32_t object);
    const char16_t* (*enumdoc)(W* enm, const char16_t** helpfile, uint32_t* helpcontext);
    // Whether the object holds a connection with a live sink to the source interface.
    bool (*connected)(int32_t object, W* srciface);
};

// What the development tools ask of a member or enumeration: flags bits 0
// to 7 select the lookup pairs to describe (1 methods, 2 properties, 4 put,
// 8 get, 16 putref, 32 enum item, 64 enum, 128 event), bits 28 to 31 the
// texts to fill.  The texts are the owner's, from the process heap (null
// when not filled or when memory is short).
constexpr int32_t TLIR_NAME = 0x10000000, TLIR_DOC = 0x20000000, TLIR_TYPE = 0x40000000,
                  TLIR_IFACE = int32_t(0x80000000u);
struct TlibInfoRequest {
    int32_t flags;
    char16_t* name;
    char16_t* documentation;
    char16_t* typetext;
    char16_t* ifacename;
    char16_t* helpfile;
    uint32_t helpcontext;
    int16_t typeword;
};
// Row row of a member table of the interface (documented when withdoc).
void tlb_memberinfo(bool withdoc, W* iface, W* members, int row, TlibInfoRequest* r);
// An enumeration.
void tlb_enuminfotip(W* iface, W* enm, TlibInfoRequest* r);
// The first pair of a kept lookup that the request selects.
void tlb_lookupinfo(W* iface, W* lookuprec, TlibInfoRequest* r);
// The last row of the table named name (exactly); 1 when found.
int tlb_findinfo(W* iface, W* members, const char16_t* name, size_t n, TlibInfoRequest* r);
// The first member named name of the library's interfaces, then of its events; 1 when found.
int tlb_libfindinfo(W* lib, const char16_t* name, size_t n, TlibInfoRequest* r);
// Event number n of the library; its result type word (0 when there is none).
int32_t tlb_eventinfo(W* lib, int32_t n, TlibInfoRequest* r);
extern TlibQueryServices tlibquerysvc;

// The lookups of a type text's unknown words in a GUI object's library.
W tlb_vtinterface(int32_t object, const char16_t* name, size_t n);
W tlb_vtenum(int32_t object, const char16_t* name, size_t n);
