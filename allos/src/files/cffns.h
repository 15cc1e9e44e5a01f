// The component-file system functions: ⎕FCREATE ⎕FTIE ⎕FSTIE ⎕FUNTIE
// ⎕FAPPEND ⎕FREPLACE ⎕FREAD ⎕FDROP ⎕FRDCI ⎕FSIZE ⎕FRESIZE ⎕FPROPS ⎕FERASE
// ⎕FRENAME, and the lists ⎕FNUMS and ⎕FNAMES.
#pragma once

#include "memory/pocket.h"

// ⎕FNUMS: the user's tie numbers; ⎕FNAMES: the names of every tie, as given.
W* quadfnums();
W* quadfnames();

// I-beams 3002 (checksum verification), 3003 3004 3005 (the default span,
// checksums and journaling level of new files), 3006 (the three), 3008 and
// 3009 (the counters, which count nothing).
void cfbeam(int32_t n);
// I-beams 3320 and 3323: transactions.
void cftrans(int32_t n);
// I-beam 3321: the ties (⍵ 0 every one, else tie ⍵) whose descriptor no
// longer reaches the file their name names (deleted, renamed or replaced
// since it was tied); their number when a result is wanted.
void cfbeamties(int32_t n);

// A file name argument (characters, at most a vector, trailing blanks
// dropped, 1 to 260 of them; FILE NAME ERROR otherwise) with ext added when
// it has none: 0-ended, in the file functions' buffer; its length as given.
const char32_t* cf_argname(W v, const char16_t* ext, uint32_t* length);

// Install the handlers and the engine's hooks.
void cffns_init();
