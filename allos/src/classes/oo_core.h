// Classes, interfaces and instances at run time.
//
// A class, an interface and an instance are namespaces told apart by flag
// bits, each holding a class information vector (namespace word 10) that ties
// a class to its base class, constructors, destructor and interfaces, and an
// instance to its class.  An instance holds one instance part per class of
// its inheritance chain, each with its own symbol table (the instance members
// that class declares) and system-variable vector.  Code that runs inside an
// object sees the current namespace and the current class view (state entry
// 40): the view's part supplies the symbol table and the system variables.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/space.h"
#include "state/symtab.h"

// ---- namespace flags (word 13) --------------------------------------------------------------
constexpr W OOF_CLASS = NSF_CLASS;         // class
constexpr W OOF_EXTCLASS = NSF_OBJCLASS;   // external class (its name has class 10)
constexpr W OOF_INTERFACE = 0x10000;
constexpr W OOF_INSTANCE = 0x20000;
constexpr W OOF_CAST = 0x40000;            // a cast view of an instance (with OOF_INSTANCE)
constexpr W OOF_NESTED = 0x80000;          // defined inside another space of its script
constexpr W OOF_PRIVATE = 0x10000000;      // a nested space without :Access Public: its name is private
constexpr W OOF_HASDTOR = NSF_RESCUE;      // the class has a destructor; copied into instances
constexpr W OOF_DTORDONE = NSF_QUEUED;     // destructors queued, or not to run
constexpr W OOF_UNFIXED = 0x400000;        // the class was not successfully fixed
constexpr W OOF_NOINSTANCE = 0x800000;     // fixed, and no instance of it or a derived class made since
constexpr W OOF_INCLUDED = 0x20000000;     // a namespace some class includes
constexpr W OOF_UNPAIRED = 0x40000000;     // overrides wait for a base class still kept by name

// ---- the class information vector: an 11-item nested vector, 0 for an empty item -----------
enum : int {
    CI_CLASS = 0,      // an instance's class; 0 in a class
    CI_BASE = 1,       // the base class, or its name until resolved
    CI_SOURCE = 2,     // the script's source
    CI_CTORS = 3,      // constructor list: 2-item vectors {next entry, constructor function}
    CI_DTOR = 4,       // the destructor's symbol, cached
    CI_CAST = 5,       // a cast view's record: derived record of code 164 {class, 164, instance}
    CI_PARTS = 6,      // the instance parts chain
    CI_IFACES = 7,     // interface list: 2-item vectors {next node, interface}
    CI_BUILDER = 8,    // the builder's
    CI_OVERRIDES = 9,  // overriding list
    CI_FILE = 10,      // source file named by a line pragma
    CI_ITEMS = 11,
};

// ---- instance parts: class-5 records of subkind 165 ---------------------------------------------
// Word 3 the next part, word 4 the slot count 4, then the part's class, its
// symbol table, its system-variable vector and a second per-part record
// (the include list of a class's own part: 2-item nodes {next, namespace},
// newest first).
constexpr uint32_t MK_INSTPART = 165;
enum : int { IP_NEXT = 3, IP_CLASS = 5, IP_TREE = 6, IP_SYSVARS = 7, IP_EXTRA = 8, IP_SLOTS = 4 };
constexpr uint32_t TAG_INSTPART = 0x5A55;   // its kind word's low half
static_assert(TAG_INSTPART == (PK_FRAME | 5u << 12 | MK_INSTPART << 4));

// The word of a namespace or an instance part (a record in use) that holds
// its system-variable vector; null for any other record.
inline W* sysvarword(W* p) {
    if (*p > 0) return nullptr;
    return ptag(p) == TAG_NAMESPACE ? p + NS_SYSVARS : ptag(p) == TAG_INSTPART ? p + IP_SYSVARS : nullptr;
}

// ---- member values: kind-10 records by subtype (kind-word bits 4-15) ----------------------------
constexpr uint32_t SUB_PROPTYPE = 12, SUB_EVENT = 13, SUB_PROPELEM = 14, SUB_FIELD = 17, SUB_WRAPPER = 26;
// Field: value, two builder's words, trigger list, attribute word, own symbol.
enum : int { FLD_VALUE = 3, FLD_TRIGGERS = 6, FLD_ATTR = 7, FLD_SYMBOL = 8, FIELDWORDS = 9 };
// Property type: set, get and shape functions, a further accessor, the
// attribute word, the property's symbol (more accessor slots with kind-word bits 16-23).
enum : int { PT_SET = 3, PT_GET = 4, PT_SHAPE = 5, PT_ATTR = 7, PT_SYMBOL = 8 };
// Both keep their own symbol in the same word.
constexpr int MEM_SYMBOL = 8;
// An event member (subtype 13): the :Event statement's declaration, a
// :Signature record; the function that stands for the event (none here);
// a word kept empty; the access attribute word (a plain word).
enum : int { EV_DECL = 3, EV_FN = 4, EV_ATTR = 6, EV_WORDS = 7 };
// Reference wrapper: the namespace or object it refers to.
enum : int { WRAP_REF = 3 };

inline uint32_t ressubtype(W* p) { return (kindword(p) >> 4) & 0xFFF; }
inline bool isresource(W v, uint32_t sub) {
    return isref(v) && pkind(P(v)) == PK_RESOURCE && ressubtype(P(v)) == sub;
}

// ---- attribute words ---------------------------------------------------------------------
// Function attributes (:Access and :Implements), also a field's access bits.
enum : W {
    FA_PUBLIC = 0x1, FA_CTOR = 0x2, FA_PROPSET = 0x8, FA_PROPGET = 0x10, FA_INSTANCE = 0x20,
    FA_SHARED = 0x40, FA_PROTECTED = 0x80, FA_WEBMETHOD = 0x100, FA_CLASSCTOR = 0x200,
    FA_FINAL = 0x400, FA_INDEXER = 0x800, FA_OVERRIDE = 0x1000, FA_PRIVATE = 0x2000,
    FA_READONLY = 0x4000, FA_OVERRIDABLE = 0x8000, FA_DTOR = 0x20000, FA_VALIDATOR = 0x40000,
    FA_TRIGGER = 0x80000, FA_PROPSHAPE = 0x100000, FA_METHOD = 0x200000, FA_PROPERTY = 0x800000,
};
// Functions never called by name (constructors, destructors, accessors):
// hidden from outside and from name lists.
constexpr W FA_HIDDEN = FA_CTOR | FA_PROPSET | FA_PROPGET | FA_DTOR | FA_PROPSHAPE;
// Property kinds (low half of a property type's attribute word).
enum : W {
    PA_KEYED = 0x1000000, PA_NUMBERED = 0x2000000, PA_SIMPLE = 0x4000000, PA_DEFAULT = 0x8000000,
    PA_DEPENDENCY = 0x20000000, PA_TYPEMASK = 0x27400000,
};
// Member symbols: public, and shared (symbol kind-word bits).
constexpr uint32_t SYMK_PUBLIC = SYMK_NET, SYMK_SHARED = SYMK_ATTR28;

// A function's attribute record: a four-slot record (class 5, subkind 0xBC)
// in word FP_ATTR of a traditional function's pocket; its word 9 the attribute word,
// its slot 8 a constructor's :Base argument text (empty for none).
constexpr int AR_WORD = 9, AR_BASEARG = 8;
// Its slots: the member's :Signature records in order, its :Attribute records newest first.
constexpr int AR_SIGS = 6, AR_ATTRS = 7;
// A :Signature record: {the result {'' type}, the arguments' {name type} pairs, the function name}.
enum : int { SG_RESULT, SG_ARGS, SG_NAME, SG_ITEMS };
// An :Attribute record: {type, value (0 without an expression), target (0 without one), 0}.
// A class's own attributes are its class information's CI_BUILDER item.
enum : int { AT_TYPE, AT_VALUE, AT_TARGET, AT_SPARE, AT_ITEMS };
// The attribute word of a function value (0 without a record).
W fnattrs(W fn);

// Store v (one more reference) in word w, releasing what was there.
void oostore(W* w, W v);

// ---- tests -----------------------------------------------------------------------------------
// The namespace a value stands for (a NamespaceRef, a reference wrapper or a
// namespace without flag 0x1), or null.
W* oons(W v);
// A namespace with flag 0x8 or 0x10.
bool ooisclass(W* ns);
// The class information vector of ns, or null.
W* ooinfo(W* ns);
// Item i of ns's class information (borrowed), 0 when absent.
W ooinfoitem(W* ns, int i);
// The class an instance was made from (null for anything else).
W* ooinstclass(W* ns);

// ---- records ------------------------------------------------------------------------------
// A new empty class information vector (count 1).
W* ooinfonew();
// Give ns an empty class information vector when it has none.
void ooinfoensure(W* ns);
// Set item i of ns's class information to v (one more reference; the old one released).
void ooinfoset(W* ns, int i, W v);
// Widen a shorter class information vector (from an older workspace) to 11 items.
void ooinfoupgrade(W* space);

// ---- the class view -------------------------------------------------------------------------
// Make the namespace a value stands for current; a class or an interface also
// becomes the view, so that its own part is in force.
void nsenter(W* space);
// fn(arg) run with space current, both held across the switch.
void oowithin(W* space, W* arg, void (*fn)(W* arg));
// The first part of the current namespace whose class is cls, or null.
W* ooinstpart(W* cls);
// Make cls the class view (NONCE ERROR when the current namespace has no part for it).
void ooinstset(W* cls);
// Make instance ns current under the view of class cls (as nssetcur then
// ooinstset do, with the symbol table and system variables set once).
void ooenterview(W* ns, W* cls);
// Re-validate the view against the current namespace and put its part in force.
void oothischeck();
// Put cls's part in force without changing the view.
void ooviewactivate(W* cls);
// The view becomes the namespace in which fn was defined (the current one when it has none).
void ooviewhome(W fn);
// The first part from part on whose class is not an interface, or null.
W* oofirstpart(W* part);
// The symbol table of space's own part, or null.
W* ooownsymtab(W* space);
// Store a new system-variable vector for the current space (the view's part, or the space).
// The word that holds the current space's system-variable vector: the part
// of the class view when the space has one, else the namespace's own word.
W* sysvarhome();
void nssysslotset(W value);

// ---- base classes --------------------------------------------------------------------------
// Flags of ooclassof.
enum : int {
    OOB_ERROR = 1,     // DOMAIN ERROR when unresolved
    OOB_NAME = 2,      // an unresolved name comes back as itself
    OOB_NONE = 4,      // an unresolved name gives 0
    OOB_QUIET = 8,     // no resolution
    OOB_RESOLVE = 16,  // resolve a name
    OOB_USING = 32,    // resolve through ⎕USING too
};
// The base class of a class or instance (a namespace), 0 when it has none;
// with OOB_NAME an unresolved name is returned as its character vector.
W ooclassof(W* space, int flags);
// Whether two symbols have the same name.
bool oosamename(W* a, W* b);
// DOMAIN ERROR with message msg, whose text names the space.
[[noreturn]] void oonamederror(W* space, int32_t msg);

// ---- fields ---------------------------------------------------------------------------------
// The field attribute word after the instance-field check.
W oofieldcheck(W* field);
// The value of the field record in *slot (a namespace reference gives its namespace), 0 for none.
W oofieldget(W* slot);
// Assign the right-argument register to the field record in the left-argument
// register, its triggers queued first.
void oofieldput();
// The checks of an assignment to the field record: SYNTAX ERROR for a readonly field.
void oofieldwritable(W* field);
// The field record a member symbol holds, or null when it holds none.
W* oofieldof(W* node);
// The value a store into part of the name's value starts from: a field's
// value, or the name's own (borrowed; 0 for none).
W oostoredvalue(W* node);

// ---- constructors -------------------------------------------------------------------------
// Rebuild the constructor list of cls; returns cls.
W* ooctorlist(W* cls);
// The same for the current namespace, given class information first.
void ooctorlistcur();

// Install the class system's hooks.
void oo_init();
