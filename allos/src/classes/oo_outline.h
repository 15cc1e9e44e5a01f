// Lookups on the outline of a script, as the editor and the tracer walk it:
// which item spans a line, which keyword covers a column, the path of the
// spaces around a line, the item a qualified name denotes, the name after a
// keyword and the text of a new member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One item of a script's outline: a block (a space, a function, a property, a
// control structure) or a one-line member (a field, an :Include).  Lines and
// columns count from 0.
struct OutlineItem {
    OutlineItem* next;
    int32_t first, last;   // the item's lines
    int32_t code;          // the control-structure keyword id that opens it
    int32_t openline, opencol;
    int32_t closeline, closecol, closecode;
    uint32_t flags;        // member access attributes (0x18: not listed as a method)
    const char32_t* name;  // the name the item defines, or null
    uint32_t namelen;
    int32_t depth = 0;     // nesting depth of a control structure
};

// Keyword codes the lookups know by number.
constexpr int32_t OK_DFN = 27, OK_CLASS = 50, OK_INTERFACE = 52, OK_NAMESPACE = 54, OK_PROPERTY = 56,
                  OK_FIELD = 60, OK_FUNCTION = 61, OK_SECTION = 64;
// Kind arguments: any code, or any of the space codes (class, interface, namespace).
constexpr int32_t OK_ANY = -1, OK_SPACE = 253;

// The item whose opening keyword lies on line and covers column: when no
// later item opens or closes on that line either, the item opening there
// whatever the column.  Null when none.
const OutlineItem* kwitemat(const OutlineItem* items, int32_t line, int32_t column);
// The same for the closing keyword.
const OutlineItem* kwenditemat(const OutlineItem* items, int32_t line, int32_t column);
// The innermost item of more than one line around line whose code one of the
// count kinds matches (the largest first line; of two, the earlier in the
// list), or null.
const OutlineItem* ctlitemat(const OutlineItem* items, int32_t line, int count, const int32_t* kinds);
const OutlineItem* ctlitem1(const OutlineItem* items, int32_t line, int32_t kind);
// The first line of the first item of the child kind directly inside the
// innermost item of the enclosing kind around line (a child's parent holds
// both its first line and the line before), or -1.  Functions flagged 0x18
// are not children.
int32_t firstchildline(const OutlineItem* items, int32_t line, int32_t childkind, int32_t enclosingkind);
// The text of a new member of the kind code numbered number ("r←Method3 args"),
// in one buffer that the next call reuses, or null for a kind without one.
// *nameoffset: where the name starts; *wordlen: the length of its kind word.
const char16_t* membertemplate(int32_t code, int32_t number, int32_t* nameoffset, int32_t* wordlen);
// The names of the spaces around line, outermost first, joined by full stops.
std::u32string spacepath(const OutlineItem* items, int32_t line);
// The item that the qualified name (len characters) denotes among the items
// within lines 0 to linecount, each component found among the items directly
// inside the one found before; null when a component is missing.  *parent
// (when given) receives the item of the component before the last, or null.
const OutlineItem* itemfind(const OutlineItem* items, int32_t linecount, const char32_t* name, size_t len,
                            const OutlineItem** parent);
// The column of the name after the keyword code standing at column of the line
// (n characters), its length in *length; -1 and 0 when no name follows.
int32_t wordafterkw(const char32_t* line, size_t n, int32_t code, int32_t column, int32_t* length);
