// The RichEdit's rich text, files and printing: what needs no window (the
// file name, the bounds of the buffers its streams copy through, the print
// request a message gives, the page plans over a measuring routine, the
// property and method glue) and the window side's services, filled by
// controls/richedit_win32.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// ---- stream buffers ----------------------------------------------------------------------------------
// Where the next byte of a stream goes or comes from, and the room left in bytes.
struct RichStreamBuf {
    uint8_t* at;
    int64_t room;
};
// Copy what a stream callback offers (cb bytes of the control's memory)
// between the control and the buffer, at most the room left; a 16-bit
// stream copies whole characters only.  The buffer advances; the bytes
// copied (0 tells the control to stop).
int32_t richstream_move(RichStreamBuf* b, uint8_t* control, int32_t cb, bool wide, bool tocontrol);
// The length of rich text in a block of size bytes made by another program:
// up to its first zero byte, or the whole block when it holds none.
size_t rtf_blocklength(const uint8_t* block, size_t size);

// ---- lines of a multi-line text --------------------------------------------------------------------
// A control's text (len characters, its line ends CR LF) counted as the
// control counts it: a RichEdit takes a line end for one character, an Edit
// for two.  The line ends before control offset at; the control offset of
// the start of line (from 0; the text's end for a line past it).
int32_t richedit_lineofpos(const char16_t* text, size_t len, bool rich, int32_t at);
int32_t richedit_linestart(const char16_t* text, size_t len, bool rich, int32_t line);
// The length, line end included, of the line holding text offset at; the
// whole text's length when that is the last line.
int32_t richedit_linelength(const char16_t* text, size_t len, int32_t at);

// ---- printing ----------------------------------------------------------------------------------------
enum RichRange : int { RR_ALL = 0, RR_SELECTION = 1, RR_PAGES = 2 };
// What RTFPrintSetup and RTFPrint are asked: the range (pages counted from
// 1), the copies, collation and the Printer object to print on (0: none).
struct RichPrintRequest {
    int range;
    int32_t from, to, copies;
    bool collate;
    int32_t printer;
};
// The current message's items 2 to 4: the range ('All', 'Selection' or
// 'Pages', or the vector 'Pages' from to [Printer]), the copies (1) and
// collation (0).  DOMAIN ERROR for anything else or a last page before the first.
void richedit_printrequest(RichPrintRequest* rq);
// The answer of a confirmed print dialog: the text "device,driver,port"; the
// range ('All', 'Selection', or 'Pages' from to maxpage); copies; collation.
W richedit_setupresult(const char16_t* names, const RichPrintRequest* rq, int32_t maxpage);

// Formatting pages of a control: format(ctx, from, to, render) lays out (and
// with render draws) one page from character from, stopping at to: the
// first character of the next page, -1 when it failed; startpage and
// endpage open and close a printed page.
struct RichPager {
    void* ctx;
    int32_t (*format)(void* ctx, int32_t from, int32_t to, bool render);
    void (*startpage)(void* ctx);
    void (*endpage)(void* ctx);
};
// The pages a text of len characters takes (0 without text); DOMAIN ERROR
// when the control cannot lay one out.
int32_t richedit_countpages(const RichPager* pg, int32_t len);
// The characters from first to last page (counted from 0) cover: [*cpmin,
// *cpmax), the end len + 1 when the text ends first; *cpmin >= len when the
// text has fewer pages than first.
void richedit_pagespan(const RichPager* pg, int32_t len, int32_t first, int32_t last, int32_t* cpmin,
                       int32_t* cpmax);
// Print characters [cpmin, cpmax) page by page; the last page is left open
// for the caller to close: the pages started.
int32_t richedit_printrange(const RichPager* pg, int32_t len, int32_t cpmin, int32_t cpmax);

// The Printer object's job and page made ready for printing on: its device
// context (0 when it has none).  Filled by the Printer objects; while it is
// null, printing to a Printer is a NONCE ERROR.
extern intptr_t (*richedit_printerbegin)(int32_t printer);

// ---- the window side ---------------------------------------------------------------------------------
struct RichEditServices {
    // The control's RTF as a vector of 1-byte characters, '' without text.
    W (*getrtf)(int32_t n);
    // RTF (a 1-byte character vector) streamed into the control: false when refused.
    bool (*setrtf)(int32_t n, W rtf);
    // The record's PageWidth given to the control.
    void (*setpagewidth)(int32_t n);
    // FileRead or FileWrite of the named file: false when it failed.
    bool (*file)(int32_t n, const char16_t* name, bool write);
    // The print dialog: its answer, or 0 when it was cancelled.
    W (*printsetup)(int32_t n, RichPrintRequest* rq);
    // Print as asked: false when there is no printer.
    bool (*print)(int32_t n, const RichPrintRequest* rq);
};
extern RichEditServices richsvc;
// The window side's services go into richsvc (controls/richedit_win32).
void richedit_install();

// Where a RichEdit keeps its RTFText (an object slot) and its PageWidth (a
// record field, twips); the stage item RTFText waits in (it moves to the
// slot when the object is made).
constexpr int RE_RTFSLOT = 4, RE_PAGEWIDTH = 70, SV_RTFTEXT = 2;

// The message of a bad RTFText: "RTFText must be a vector of 8 bit characters".
constexpr int32_t MSG_RTFTEXT = 95;

// RTFText: read from the control (the stored value without one); the
// staged value stored and streamed into the control, LIMIT ERROR when it refuses it.
W richedit_rtftext(int32_t n);
void richedit_rtfset(int32_t n);
// The control's RTFText kept in the object, as a workspace save stores it
// (nothing for an object without a control).
void richedit_sync(int32_t n);
// The staged RTFText checked: a vector of 1-byte characters.
void richedit_rtfcheck(W* v);
// The record's PageWidth (already stored) given to a live control.
void richedit_pagewidthset(int32_t n);
// A new control takes the RTFText and PageWidth the object was made with.
void richedit_realized(int32_t n);
// FileRead, FileWrite, RTFPrintSetup and RTFPrint of a RichEdit: the code,
// or GUI_NOTMINE for other objects and events.
int32_t richedit_method(int32_t n, int32_t ev, int perform);
