// Line colouring: every character of a function, script or session line gets
// its colour class (syncolour.h), from the mini tokeniser's tokens and what a
// token alone cannot know: locals of the function, names inside dfns, labels,
// system and user commands in the session, parentheses without a partner and
// the statements of class scripts.  The control-structure keywords met on the
// way are collected for the matching of outline.h.
//
// The text and its records are native memory owned by the caller (an editor,
// the session, or the colouring service of 200⌶); colouring never signals an
// APL error, so nothing it holds can be jumped over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/oo_outline.h"
#include "memory/pocket.h"

// Edit kinds, one bit each.
constexpr uint32_t EK_FUNCTION = 0x1, EK_NAMESPACE = 0x100, EK_CLASS = 0x200, EK_INTERFACE = 0x400,
                   EK_SESSION = 0x800, EK_MULTIPLE = 0x4000;
// The kinds whose ∇ lines open functions.
constexpr uint32_t EK_SCRIPTS = EK_FUNCTION | EK_NAMESPACE | EK_CLASS | EK_INTERFACE | EK_MULTIPLE;

// Line flags the colouring sets.
constexpr uint32_t LF_KEYWORD = 0x1, LF_HEADER = 0x2, LF_INDFN = 0x4, LF_LOCALS = 0x8, LF_RECOLOURED = 0x10,
                   LF_PROPERTY = 0x100, LF_LABEL = 0x800, LF_OPERATOR = 0x1000, LF_DECLARATION = 0x2000,
                   LF_COMMENT = 0x4000, LF_CODE = 0x10000;
// The bits a colouring replaces; the others belong to the outline and the editor.
constexpr uint32_t LF_COLOURBITS = LF_KEYWORD | LF_HEADER | LF_INDFN | LF_LOCALS | LF_RECOLOURED | LF_LABEL |
                                   LF_OPERATOR | LF_DECLARATION | LF_COMMENT | LF_CODE;

// Colouring modes.
constexpr uint32_t CM_NOTIFY = 0x1, CM_NOMATCH = 0x2, CM_GUI = 0x4;

// A local of a function: where its name stands, and its kind (7 name, 14
// system variable, 6 label).  A removed entry is all zero.
struct LocalEntry {
    int32_t line, length, position, kind;
};

struct ColourLine {
    std::u32string text;
    std::vector<uint8_t> colours;    // one class per character
    std::vector<LocalEntry> locals;  // on a header line: its function's locals
    bool haslocals = false;
    uint32_t flags = 0;
    uint8_t carried = 0;             // the dfn depth at the end of the line
    int32_t header = -1;             // the header line whose locals govern the line
    uint32_t attributes = 0;         // :Access words and :Implements Constructor on the line
    bool hidden = false;             // folded away by the class's surrounding lines
};

// A changed column, for the painter: line and the first column that differs.
struct ColourChange {
    int32_t line, column;
};

// The control-structure list: a 16-byte head and a 20-byte record per keyword
// (depth, next record's number big-endian, keyword id, consumed flag, own
// number, 0, then line, column and length as int32), in the order met.
struct ControlList {
    std::vector<uint8_t> bytes;
    UW count() const { return bytes.size() < 16 ? 0 : (bytes.size() - 16) / 20; }
};

struct ColourText {
    std::vector<ColourLine> lines;
    uint32_t kind = EK_FUNCTION;
    bool editwindow = false;              // build the outline too
    int32_t firstvisible = 0, lastvisible = INT32_MAX;
    ControlList ctl;
    std::vector<OutlineItem> outline;     // text order of start; next links within it
    std::vector<ColourChange> changes;    // what the last colouring changed
    std::vector<int32_t> coloured;        // the lines the last request coloured
    // An edited class member shown inside its space's lines: its lines
    // [memberfirst, memberfirst + membercount), when addclassheaders (the
    // editor's AddClassHeaders setting) is set.
    bool addclassheaders = false;
    int32_t memberfirst = 0, membercount = 0;
};

// Colour lines first to last (0-based) of the text; unless mode has
// CM_NOMATCH, match the collected keywords (outline.h).
void newcol_lines(ColourText* t, int32_t first, int32_t last, uint32_t mode);
// An edit of line (its text already replaced): colours that line alone and
// falls back to colouring every line when its role changed (header, label,
// local declarations, comment or code, dfn depth); every line when line is
// negative.  The keywords of a line that has or had some are matched again
// (session texts match none).  t->coloured lists the lines coloured.
void newcol_request(ColourText* t, int32_t line);
// The locals of the function that holds line: visit(text, length, kind) for
// each entry in list order, stopping at the first non-zero answer, which is
// returned; 0 when none answers or no list governs the line.
using LocalVisitor = int (*)(const char32_t* text, int32_t length, int32_t kind, void* context);
int newcol_locals(const ColourText* t, int32_t line, LocalVisitor visit, void* context);
// The run of name-run characters (class 66) around column of line: its first
// column in *start and its length, 0 when the class there is another.
int32_t newcol_runname(const ColourText* t, int32_t line, int32_t column, int32_t* start);
// A colourer of the whole text (JSON, XML): one class for every character of
// every line in order.
using WholeColourer = void (*)(const ColourText* t, std::vector<uint8_t>* classes);
// Colour the text with such a colourer: its classes cut into the lines by
// their lengths (a short answer leaves the rest 0), every line reported changed.
void newcol_wholetext(ColourText* t, WholeColourer colourer);
