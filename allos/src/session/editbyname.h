// Opening editors by name: )ED's words and every other request for an
// editor on a name turned into the symbol to edit, in its namespace, and
// handed to the editor; a member of a script opens the script at the member,
// a word that looks like a path opens a source file.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Edit-type bits, and the prefix characters of )ED that select them.
constexpr uint32_t EDT_FUNCTION = 1, EDT_CHARMATRIX = 2, EDT_NESTED = 16, EDT_CHARVECTOR = 128, EDT_NAMESPACE = 256,
                   EDT_CLASS = 512, EDT_INTERFACE = 1024, EDT_SOURCEFILE = 8192,
                   EDT_SCRIPT = EDT_NAMESPACE | EDT_CLASS | EDT_INTERFACE;  // a script's bits
// The bits of a prefix character (∇ - ∊ → ⍟ ○ ∘ /), 0 for any other.
uint32_t edprefix(char32_t c);
// Names and quoted file names are at most this many characters.
constexpr UW EDNAMEMAX = 260;

// The editor as the session reaches it.  Until the development windows come
// the stand-in below takes the requests.
struct EditorService {
    // An editor on sym (a symbol of the current namespace, borrowed) with the
    // name-kind flags, edit-type bits and the asking window's id (-1 none):
    // the new window's id, 0 when none opened.
    int64_t (*open)(W* sym, int32_t kind, uint32_t types, int64_t asker);
    // An editor on the source file name (n 0: a new, unnamed one).
    int64_t (*openfile)(const char32_t* name, UW n, int64_t asker);
    // The script window placed at the definition of the member name.
    void (*gotomember)(int64_t window, int32_t kind, const char16_t* name, UW n);
};
extern EditorService editorsvc;

// What the stand-in editor was asked, oldest first: the symbol's full name
// ("#.a.f") or the file's name, whether it is a file, the flags, the bits,
// the asking window and the member a script window is placed at (empty for
// none).  It answers with window ids 1, 2, ...
struct EditRequest {
    char16_t name[EDNAMEMAX + 1];
    char16_t member[EDNAMEMAX + 1];
    bool file;
    int32_t kind;
    uint32_t types;
    int64_t asker, window;
};
constexpr int EDREQUESTS = 32;
extern EditRequest editrequests[EDREQUESTS];
extern int neditrequests;
// Forget the requests (ids count from 1 again).
void editrequests_clear();
// The stand-in's entries.
int64_t editor_standin_open(W* sym, int32_t kind, uint32_t types, int64_t asker);
int64_t editor_standin_openfile(const char32_t* name, UW n, int64_t asker);
void editor_standin_gotomember(int64_t window, int32_t kind, const char16_t* name, UW n);

// Whether the session window runs the session ()ED needs it); none until
// the session window sets it.  After )ED the session prepares its input
// line through sessready, when set.
extern bool (*ed_sessionpresent)();
extern void (*ed_sessready)();

// Open an editor on the name (n characters; blanks around it are dropped):
// the window's id, or 0 when nothing was opened.  askns, when given, is the
// namespace of the asking editor's object, in which the name is looked up
// (askid its window); kind the name-kind flags of a defined name; types the
// edit-type bits (EDT_SOURCEFILE: the name is a file's); path: a simple name
// not defined is searched for as a function or operator on ⎕PATH, whose
// namespace it then opens in.  A name that is not found is made in the
// namespace it names (a new object); a member of a script opens the script
// placed at the member.
int64_t editbyname(W* askns, int64_t askid, int32_t kind, uint32_t types, bool path, const char32_t* name, UW n);

// Open the word from first to end (exclusive) of the line image with the
// type bits: a path or a source-file word must be a name without blanks or a
// double-quoted text of at most EDNAMEMAX characters, else "unacceptable
// char" is written.
void edword(int64_t first, int64_t end, uint32_t types);
// Open the words of the line image from position to its end, each with its
// own prefix, the last word first.
void edwords(int64_t position);
// )ED: without the session ")ED needs a session"; else the words, then the
// input line prepared again.
void cmd_ed(int64_t argpos);
