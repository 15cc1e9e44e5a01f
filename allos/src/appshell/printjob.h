// Print jobs: one at a time, each run twice, a measuring pass that counts
// the pages without drawing and without a document, then the printing pass
// that knows the total for the progress text and the TOTALPAGES field.
// The printer, its pages and the progress window are the window side's,
// through the table below.
#pragma once

#include <cstdint>

#include "appshell/printlayout.h"

// The printer of a job and the job's window side.  The members that open a
// page or a document draw nothing in the measuring modes.
struct PrintDevice {
    void* ctx;
    // The document named name started: false when the printer refused it.
    bool (*startdoc)(void* ctx, const char16_t* name);
    void (*enddoc)(void* ctx);
    // A page begins (the font selected, the margins' origin set) and its
    // geometry is made when geometry is not null; printing: a new page.
    void (*startpage)(void* ctx, bool printing, PrintPage* geometry);
    void (*endpage)(void* ctx, bool printing);
    // The progress window opened (owned by owner), its text, and closed.
    void (*progressopen)(void* ctx);
    void (*progress)(void* ctx, const char16_t* text);
    void (*progressclose)(void* ctx);
    // The messages queued so far dispatched (the progress window's Cancel
    // sets printstop to PSTOP_CANCEL).
    void (*pump)(void* ctx);
};

// Set while a job runs: a second one is refused.
extern bool printing;
// A job's boxes (text, caption, icon style); the message box by default.
extern void (*printbox)(void* owner, const char16_t* text, const char16_t* caption, uint32_t style);
constexpr uint32_t PRINTBOX_ERROR = 0x10;

// The progress text of page of total (total 0: not known yet) for name.
void printprogress_text(char16_t* out, size_t cap, const char16_t* name, int32_t page, int32_t total);

// The pages of count lines of src (a selection when sel is not null) on
// dev, with total pages known: the pages printed, 0 when nothing could be.
// *pieces (when given) counts the printed lines.
int32_t printpages(const PrintSource& src, const PrintDevice& dev, int32_t count, int32_t total,
                   const PrintSelection* sel, PrintFields* f, int64_t* pieces);
// Both passes over the text: 1 printed or cancelled, 0 nothing printed.
int32_t printtext(const PrintSource& src, const PrintDevice& dev, int32_t count, const PrintSelection* sel,
                  PrintFields* f);
// A window's text (count lines of src; a selection when sel is not empty)
// printed as one job on dev, once the print dialog gave it (dev not null):
// the boxes for a second job and for nothing printed.
void printwindow(void* owner, const PrintSource& src, const PrintDevice* dev, int32_t count,
                 const PrintSelection* sel, PrintFields* f);

// An object of a list to print: printable with count lines of src (flags:
// its window's state flags, which make a function an "other" object), or
// not, with the reason (reason -1 and reasontext empty when none is known).
struct PrintableObject {
    bool printable;
    PrintSource src;
    int32_t count;
    uint32_t flags;
    int32_t reason;
    const char16_t *name, *reasontext;
};
// The objects of a list opened by name (false: none can be made) and
// closed.  (A stand-in: the editor's hidden edit objects, which are a later
// piece of work, are to fill it; until then nothing opens.)
struct PrintObjects {
    bool (*open)(const char16_t* name, PrintableObject* out);
    void (*close)(PrintableObject* o);
};
extern PrintObjects printobjects;
constexpr size_t PRINTNAMEMAX = 2047;
// The separator template printed before entry: PT_SEPFN, PT_SEPVAR,
// PT_SEPOTHER or 0 for none (by the DoSep switches).
int32_t printsepkind(const PrintableObject* entry);
// The pages of the names (each 0-ended, an empty one ending the list): an
// entry starts on a new page unless all of it fits in the rest of the one
// it would start on; an unprintable one takes a line with its reason.
int32_t printlistpages(const PrintDevice& dev, const char16_t* names, int32_t total, PrintFields* f);
// Both passes over the list as one job.
void printlist(void* owner, const PrintDevice* dev, const char16_t* names);
