// JSON and XML colouring of an editor's text, and the links in the text of a
// development window.  The colourers are APL functions carried as text and
// run through the interpreter; this side prepares their argument and turns
// their classes into the syntax-colouring palette's codes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Replace the nested vector of character vectors in slot by their
// catenation as one wchar32 vector (the old value released).
void joinlines(W* slot);
// The lines in slot (a protected slot, joined there) coloured as JSON: an
// int8 vector (one reference) of one code per character, 68 to 75; null when
// the colouring function fails.
W json_colour(W* lines);
// The same as XML, codes 76 to 83; every character 83 when the colouring
// function fails.
W xml_colour(W* lines);

// Letters, digits and the characters a link runs over.
bool link_char(char32_t c);
// The first link prefix ("http://", "https://", "mailto:", "www.", tried in
// that order) in the first count characters of text that is not glued to a
// link character before it: its position, its length into *prefixlen; -1
// when there is none.
ptrdiff_t link_find(const char32_t* text, size_t count, size_t* prefixlen);
// The link of line (len characters) that covers column: its length, its
// start into *start; 0 when none does.
size_t link_at(const char32_t* line, size_t len, size_t column, size_t* start);

// What a link opens: a web address or a mail link, into out (cap units,
// 0-ended); only a text that begins with one of the link prefixes opens
// anything, a "www." one as "http://" put in front.
enum LinkTarget : int { LT_NONE, LT_WEB, LT_MAIL };
LinkTarget link_target(const char16_t* text, char16_t* out, size_t cap);
// A mail link's handler (owner window, the link).
using LinkHandler = void (*)(void* hwnd, const char16_t* text);
// Give text to handler when there is one, else to the shell's open; whether
// it went somewhere.
bool link_shellopen(void* hwnd, const char16_t* text, LinkHandler handler);
// Open the link text (see link_target), a mail link through link_shellopen
// with mail as the handler; whether something was opened.
bool link_open(void* hwnd, const char16_t* text, LinkHandler mail);
