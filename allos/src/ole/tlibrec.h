// The workspace records of loaded type libraries: libraries, enumerations,
// dispatch and source interfaces, coclasses, member tables, type positions
// and links, their lists, the loaded-library list in the interpreter state,
// the "Unknown Types" pseudo-library and unloading.
//
// Every record is a tagged frame pocket: word 3 links it to the next record
// of its list, word 4 holds N, words 5 to 4+N are counted reference slots
// (slot s is word 4+s) and the raw words after them are never followed.  A
// list holds one reference to each of its records, newest first.  The COM
// pointers in the raw words belong to the Windows side, which releases them
// through tlibcom when a record dies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"
#include "memory/tlibtags.h"

// The record tags (kind words).
constexpr uint32_t TAG_TLIBLIBRARY = 0x52C5, TAG_TLIBENUM = 0x5305, TAG_TLIBSRCIFACE = 0x5315,
                   TAG_TLIBCOCLASS = 0x5325, TAG_TLIBMEMBERS = 0x5335, TAG_TLIBTYPES = 0x5345,
                   TAG_TLIBLINK = 0x5355, TAG_TLIBLOOKUP = 0x5365, TAG_TLIBIFACE = 0x5375;

// Slots of each record (numbered from 1).
enum : int { LIB_NAME = 1, LIB_IFACES, LIB_ENUMS, LIB_COCLASSES, LIB_SRCIFACES, LIB_REFERENCED };
enum : int { ENUM_NAME = 1, ENUM_ITEMS };
enum : int { IF_NAME = 1, IF_PROPS, IF_PUT, IF_GET, IF_PUTREF, IF_METHODS };
enum : int { CO_NAME = 1, CO_IFACES, CO_SRCIFACES };
constexpr int LINK_TO = 1;
// Columns of an enumeration's item matrix.
enum : int { ENUMCOL_NAME, ENUMCOL_DESC, ENUMCOL_VALUE, ENUMCOLS };

struct TlibGuid {
    uint8_t b[16];
};
inline bool guideq(const TlibGuid& a, const TlibGuid& b) {
    for (int i = 0; i < 16; i++)
        if (a.b[i] != b.b[i]) return false;
    return true;
}

// The raw words of each record kind.
struct TlibLibraryRaw {
    TlibGuid libid;
    int32_t one, major, minor, lcid;
    void* typelib;   // ITypeLib, fetched on first use
    W spare;
    int32_t readflags, pad;
};
struct TlibEnumRaw {
    TlibGuid guid;
    void* typeinfo;
    int32_t valuetype, pad;
};
struct TlibIfaceRaw {
    TlibGuid iid;
    void* typeinfo;
    int32_t flags, pad;   // flags bit 0: the member pass has run
};
struct TlibCoClassRaw {
    TlibGuid clsid;
    void* typeinfo;
};
// A member table's entry of one member.
struct TlibEntry {
    int32_t dispid;
    uint8_t optional;
    uint8_t flags;   // bit 0 made at run time, bit 1 an accessor declared as a method
    int16_t funcindex;
};
// A type position: the type word and the parameter flags.
struct TlibTypePos {
    int16_t type, flags;
};
static_assert(sizeof(TlibLibraryRaw) == 7 * sizeof(W) && sizeof(TlibEnumRaw) == 4 * sizeof(W) &&
              sizeof(TlibIfaceRaw) == 4 * sizeof(W) && sizeof(TlibCoClassRaw) == 3 * sizeof(W));

// Read flags of the reading operations.
constexpr int32_t TLRF_QUIET = 1, TLRF_NAMESONLY = 2, TLRF_MEMBERS = 4;
// Invoke kinds.
constexpr int32_t TLIK_FUNC = 1, TLIK_GET = 2, TLIK_PUT = 4, TLIK_PUTREF = 8;
// Parameter flags.
constexpr int32_t TLPF_LCID = 4, TLPF_RETVAL = 8, TLPF_OPT = 16, TLPF_VARARG = 0x8000;

inline W& tlb_slot(W* r, int s) { return r[4 + s]; }
inline W* tlb_at(W* r, int s) { return isref(r[4 + s]) ? P(r[4 + s]) : nullptr; }
inline W* tlb_next(W* r) { return isref(r[3]) ? P(r[3]) : nullptr; }
template <class T>
inline T* tlb_raw(W* r) { return reinterpret_cast<T*>(r + 5 + r[4]); }
inline bool tlb_isiface(W* r) { return r && (ptag(r) == TAG_TLIBIFACE || ptag(r) == TAG_TLIBSRCIFACE); }

// Member tables: member i's slots and entry.
inline int tlb_nmembers(W* m) { return m ? int(m[4] / 3) : 0; }
inline W& tlb_ptypes(W* m, int i) { return tlb_slot(m, 3 * i + 1); }
inline W& tlb_result(W* m, int i) { return tlb_slot(m, 3 * i + 2); }
inline W& tlb_names(W* m, int i) { return tlb_slot(m, 3 * i + 3); }
inline TlibEntry* tlb_entry(W* m, int i) { return tlb_raw<TlibEntry>(m) + i; }
// Type positions.
inline int tlb_npos(W* t) { return t ? int(t[4]) : 0; }
inline TlibTypePos* tlb_pos(W* t, int j) { return tlb_raw<TlibTypePos>(t) + j; }

// The record's COM pointer word (ITypeLib or ITypeInfo), null for kinds that have none.
void** tlb_comword(W* r);
// What the Windows side supplies: the release of a record's COM pointer.
struct TlibComServices {
    void (*release)(void* p);
};
extern TlibComServices tlibcom;

// ---- making records ----------------------------------------------------------
// A new record: count 1, zeroed slots and raw words.
W* tlb_record(uint32_t tag, W words, W nslots);
// A new record named name (0-ended; null is empty) pushed at the head of the
// list in slot s of the record that owner holds; valid until the next allocation.
W* tlb_pushnew(ProtectedLocal* owner, int s, uint32_t tag, const char16_t* name);
// A library record linked nowhere, with its identity and the int32 1.
W* tlb_new(const TlibGuid& libid, int32_t major, int32_t minor, int32_t lcid, int32_t readflags);
// The new library lib becomes the head of the loaded list, which takes its reference.
void tlb_pushloaded(W* lib);
W* tlb_newenum(ProtectedLocal* lib, const TlibGuid& guid, const char16_t* name);
W* tlb_newiface(ProtectedLocal* lib, const TlibGuid& iid, const char16_t* name);
W* tlb_newsrciface(ProtectedLocal* lib, const TlibGuid& iid, const char16_t* name);
W* tlb_newcoclass(ProtectedLocal* lib, const TlibGuid& clsid, const char16_t* name);
// A member table for n members (null for 0), a types record of k positions.
W* tlb_newmembers(int n);
W* tlb_newtypes(int k);
// A link to the record held in slot target pushed on the list in slot s of
// the record held by owner.
void tlb_pushlink(ProtectedLocal* owner, int s, W* target);
// The names text of a member: each name followed by one 0 character.
W* tlb_namestext(const char16_t* const* names, int n);

// The standard OLE alias types by name, code and GUID (IPictureDisp has none).
struct TlibAlias {
    const char16_t* name;
    int32_t code;
    bool hasguid;
    TlibGuid guid;
};
extern const TlibAlias tlb_aliases[6];
// The code of the alias with that GUID; 0 when none has it.
int32_t tlb_aliascode(const TlibGuid& g);

// The busy counter of reading and writing type libraries (never below 0).
extern int32_t tlb_busy;

// ---- the loaded list ------------------------------------------------------------
// The interpreter-state entry of the loaded-library list (the newest library).
constexpr int SE_TLIBS = 45;
inline W* tlb_first() { W v = stateentry(SE_TLIBS); return isref(v) ? P(v) : nullptr; }
// The first loaded library with that identity; null when none.
W* tlb_findlib(const TlibGuid& libid, int32_t major, int32_t minor);
extern const TlibGuid tlb_stdoleid, tlb_unknownid;
// The "Unknown Types" pseudo-library, made on first use (no new reference).
W* tlb_unknowntypes();
// A new dispatch interface in the library held by lib, named by the IID's registry text.
W* tlb_newunknown(ProtectedLocal* lib, const TlibGuid& iid);
// The registry text of a GUID: braces, upper-case hexadecimal, 0-ended.
void tlb_guidtext(const TlibGuid& g, char16_t out[39]);

// ---- texts and searches -------------------------------------------------------------
// Character i of a character vector (of any width).
char32_t tlb_char(W* text, UW i);
UW tlb_len(W* text);
// Whether the record's name (slot 1) equals name[0..n) in length and every character.
bool tlb_nameis(W* r, const char16_t* name, size_t n);
// The first record of the list from first whose name equals the name; null when none.
W* tlb_findnamed(W* first, const char16_t* name, size_t n);
// The first enumeration of the library, newest first, whose name and name
// agree ignoring case over the shorter of the two lengths.
W* tlb_findenum(W* lib, const char16_t* name, size_t n);
// The first record of the list with that GUID (the first raw words); null when none.
W* tlb_findguid(W* first, const TlibGuid& g);
// The loaded library whose lists hold the record; null when none.
W* tlb_holder(W* r);

// ---- unloading -------------------------------------------------------------------
// Unload the library: the links to it go from every loaded library, the type
// references of its members are cut, the libraries that only it referred to
// are unloaded too, and it leaves the loaded list.  Nothing is allocated.
void tlb_unload(W* lib);
// Unload the first loaded library with the LIBID: silently when only the
// list holds it, else when the user agrees; 1 when it was unloaded.
int tlb_unloadask(const TlibGuid& libid);
