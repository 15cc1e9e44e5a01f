// Print jobs: the passes, the pages and the job's boxes.
#include "appshell/printjob.h"

#include <algorithm>
#include <cstdio>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "memory/memory.h"
#include "state/aplerror.h"

bool printing;

namespace {

void boxbydefault(void* owner, const char16_t* text, const char16_t* caption, uint32_t style) {
    aplmessagebox(owner, text, caption, style, 0);
}

// The progress window is opened by the first pass that needs it and kept
// for the second, so that Cancel works while the pages are counted.
bool progressup;

void closeprogress(const PrintDevice& dev) {
    if (progressup && dev.progressclose) dev.progressclose(dev.ctx);
    progressup = false;
}

// Append UTF-16 text or a number to out (cap units, kept 0-ended).
struct Text16 {
    char16_t* out;
    size_t cap, len;
    Text16& add(const char16_t* s) {
        while (s && *s && len + 1 < cap) out[len++] = *s++;
        out[len] = 0;
        return *this;
    }
    Text16& add(const char* s) {
        while (*s && len + 1 < cap) out[len++] = char16_t(*s++);
        out[len] = 0;
        return *this;
    }
    Text16& add(int32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "%d", v);
        return add(b);
    }
};

// The job's recovery point: an interpreter error raised inside the job
// (by a handler its pumping runs) ends the job there with its code.
JmpBuf jobjmp;
ProtectedLocal* joblocals;
uint32_t joberror;

void jobcatch(uint32_t code) {
    joberror = code;
    while (prothead && prothead != joblocals) protdrop(prothead);
    fast_longjmp(jobjmp, 1);
}

// The lines a template takes, counted without drawing it.
int32_t templatelines(int32_t kind, const PrintPage& geo, const PrintFields& f) {
    int32_t mode = printmode, line = 0;
    printmode = PMODE_MEASURE;
    int32_t n = printtemplate(kind, &line, geo, f);
    printmode = mode;
    return n;
}

// A page begun (its geometry made on the first), its progress text shown
// (shown: the total, or 0 for a list), header and footer printed: the
// lines it leaves for text below at.
int32_t beginpage(const PrintDevice& dev, PrintPage* geo, int32_t* pages, int32_t total, int32_t shown,
                  PrintFields* f, PrintCursor* at, bool header, bool footer) {
    bool measuring = printmode != PMODE_PRINT;
    dev.startpage(dev.ctx, !measuring, *pages == 0 ? geo : nullptr);
    f->page = ++*pages;
    f->total = total;
    if (!measuring && dev.progress) {
        char16_t text[1000];
        printprogress_text(text, sizeof text / sizeof *text, f->objname, *pages, shown);
        dev.progress(dev.ctx, text);
    }
    *at = {0, 0};
    if (header) {
        printtemplate(PT_HEADER, &at->used, *geo, *f);
        at->y = at->used * geo->celly;
    }
    int32_t available = geo->lines;
    if (footer) {
        // counted first, to be printed at the page's foot
        available -= templatelines(PT_FOOTER, *geo, *f);
        int32_t line = available;
        printtemplate(PT_FOOTER, &line, *geo, *f);
    }
    return available;
}

}  // namespace

void (*printbox)(void* owner, const char16_t* text, const char16_t* caption, uint32_t style) = boxbydefault;

void printprogress_text(char16_t* out, size_t cap, const char16_t* name, int32_t page, int32_t total) {
    Text16 t{out, cap, 0};
    out[0] = 0;
    if (total) t.add("Printing ").add(name).add("\nPage ").add(page).add(" of ").add(total).add("\n");
    else t.add("Printing objects:  Page ").add(page).add("\nCurrent object is ").add(name).add("\n");
}

int32_t printpages(const PrintSource& src, const PrintDevice& dev, int32_t count, int32_t total,
                   const PrintSelection* sel, PrintFields* f, int64_t* pieces) {
    if (count < 1) return 0;
    bool measuring = printmode != PMODE_PRINT;
    bool header = printopts.doheader && printmode != PMODE_FIT, footer = printopts.dofooter && printmode != PMODE_FIT;
    if (!measuring && !dev.startdoc(dev.ctx, f->objname ? f->objname : u"")) return 0;
    // A window's text runs from its first line on; the log from its oldest.
    bool log = src.kind == PJ_LOG;
    int32_t first = log ? count - 1 : 0, last = log ? 0 : count - 1;
    if (log && printopts.thislog && src.sessionstart >= 0) first = std::min(first, src.sessionstart);
    if (sel && !printselection_empty(*sel)) {
        first = log ? count - sel->startline - 1 : sel->startline;
        last = log ? count - sel->endline - 1 : sel->endline;
    } else {
        sel = nullptr;
    }
    int32_t step = log ? -1 : 1;
    if (!progressup && dev.progressopen) dev.progressopen(dev.ctx);
    progressup = true;
    bool numbers = !log && (src.fnkind ? printopts.linenumsfns : printopts.linenumsvars);
    static PrintPage geo;
    int32_t pages = 0, line = first, offset = 0;
    int64_t printed = 0;
    bool left = true;
    while (left && printstop == PSTOP_RUN) {
        if (dev.pump) dev.pump(dev.ctx);
        if (printstop != PSTOP_RUN) break;
        PrintCursor at;
        int32_t available = beginpage(dev, &geo, &pages, total, total, f, &at, header, footer);
        if (available <= at.used) {
            // no room for text: a page that prints nothing would never end
            dev.endpage(dev.ctx, !measuring);
            break;
        }
        while (printstop == PSTOP_RUN && at.used < available) {
            if (dev.pump) dev.pump(dev.ctx);
            if (printstop != PSTOP_RUN) break;
            if (!printline(src, line, &at, geo, available, &offset, sel, &printed, numbers)) break;
            if (offset) continue;
            if (line == last) {
                left = false;
                break;
            }
            line += step;
        }
        dev.endpage(dev.ctx, !measuring);
    }
    if (!measuring) {
        dev.enddoc(dev.ctx);
        closeprogress(dev);
    }
    if (pieces) *pieces = printed;
    return pages;
}

int32_t printtext(const PrintSource& src, const PrintDevice& dev, int32_t count, const PrintSelection* sel,
                  PrintFields* f) {
    printstop = PSTOP_RUN;
    printmode = PMODE_MEASURE;
    int32_t pages = printpages(src, dev, count, 0, sel, f, nullptr);
    printmode = PMODE_PRINT;
    if (printstop == PSTOP_CANCEL) return 1;
    printstop = PSTOP_RUN;
    return printpages(src, dev, count, pages, sel, f, nullptr) ? 1 : 0;
}

namespace {

// The frame of every job: one at a time, the settings read, errors caught
// at the job's own recovery point.  work gives 0 when nothing was printed.
template <class F>
void runjob(void* owner, const PrintDevice* dev, F work) {
    if (printing) {
        printbox(owner, u"Quorel APL is already printing", PRODUCTTITLE, 0);
        return;
    }
    if (!dev) return;   // the print dialog was cancelled: nothing to say
    printing = true;
    printoptions_read(&printopts);
    const ErrorCallback saved = error_callback;
    joblocals = prothead;
    int32_t done = 1;
    bool failed = false;
    if (fast_setjmp(jobjmp) == 0) {
        error_callback = jobcatch;
        done = work();
    } else {
        printstop = PSTOP_CANCEL;
        printmode = PMODE_PRINT;
        failed = true;
    }
    error_callback = saved;
    closeprogress(*dev);
    printing = false;
    if (failed)
        printbox(owner,
                 joberror == ERR_WSFULL ? u"There is not enough free workspace to complete this operation.\r\n"
                                          u"Please free some workspace and retry"
                                        : u"An unexpected error occurred during this operation.",
                 u"Quorel APL Printing Error", 0);
    else if (!done)
        printbox(owner, u"Cannot print object.", u"Printer Error", PRINTBOX_ERROR);
}

}  // namespace

void printwindow(void* owner, const PrintSource& src, const PrintDevice* dev, int32_t count,
                 const PrintSelection* sel, PrintFields* f) {
    runjob(owner, dev, [&] { return printtext(src, *dev, count, printopts.seltext ? sel : nullptr, f); });
}

PrintObjects printobjects;

int32_t printsepkind(const PrintableObject* entry) {
    if (!entry) return 0;
    if (!entry->printable || (entry->src.fnkind && entry->flags)) return printopts.dosepother ? PT_SEPOTHER : 0;
    if (entry->src.fnkind) return printopts.dosepfn ? PT_SEPFN : 0;
    return printopts.dosepvar ? PT_SEPVAR : 0;
}

namespace {

// The list being printed: the cursor in the names, the current entry.
struct ListJob {
    const char16_t* cursor;
    PrintableObject entry;
    bool current, first;
    int32_t line, offset;
    char16_t ns[PRINTNAMEMAX + 1];
};

void closeentry(ListJob& j) {
    if (j.current && printobjects.close) printobjects.close(&j.entry);
    j.current = false;
}

// The next name of the list made the current entry: false at the list's end.
bool nextentry(ListJob& j, PrintFields* f) {
    closeentry(j);
    const char16_t* name = j.cursor;
    size_t n = 0;
    while (name[n]) n++;
    if (!n) return false;
    j.cursor = name + n + 1;
    j.entry = PrintableObject{};
    if (!printobjects.open || !printobjects.open(name, &j.entry)) return false;
    j.current = j.first = true;
    j.line = j.offset = 0;
    // its namespace: the name up to its last "." after the first character
    size_t dot = 0;
    for (size_t i = 1; i < n; i++)
        if (name[i] == u'.') dot = i;
    size_t k = std::min(dot, size_t(PRINTNAMEMAX));
    std::copy(name, name + k, j.ns);
    j.ns[k] = 0;
    f->objname = j.entry.name && *j.entry.name ? j.entry.name : u"Unknown";
    f->nsname = k ? j.ns : u"#";
    return true;
}

int32_t entrylines(const PrintableObject& e) { return e.printable ? e.count : 1; }

// The line of an unprintable entry: its reason in parentheses.
void badobject(const PrintableObject& e, PrintCursor* at, const PrintPage& page) {
    if (printmode == PMODE_PRINT && printdraw.text) {
        char16_t text[PRINTLINEMAX];
        Text16 t{text, size_t(std::min(page.columns, PRINTLINEMAX - 1)) + 1, 0};
        text[0] = 0;
        bool known = e.reason != -1 && e.reasontext && *e.reasontext;
        t.add("  (").add(known ? e.reasontext : u"Unknown").add(")  ");
        printdraw.text(printdraw.ctx, text, int32_t(t.len), 0, at->y);
    }
    at->used++;
    at->y += page.celly;
}

// Whether all of the entry fails to fit below used of available lines.
bool overflows(const PrintableObject& e, int32_t used, int32_t available, const PrintPage& page, bool numbers) {
    if (!e.printable) return used >= available;
    int32_t mode = printmode, stop = printstop;
    printmode = PMODE_FIT;
    PrintCursor at{0, 0};
    int64_t needed = 0;
    for (int32_t i = 0; i < e.count && printstop == PSTOP_RUN; i++) {
        int32_t offset = 0;
        printline(e.src, i, &at, page, INT32_MAX, &offset, nullptr, &needed, numbers);
    }
    printmode = mode;
    printstop = stop;
    return available - used < needed;
}

bool numbersfor(const PrintableObject& e) { return e.src.fnkind ? printopts.linenumsfns : printopts.linenumsvars; }

}  // namespace

int32_t printlistpages(const PrintDevice& dev, const char16_t* names, int32_t total, PrintFields* f) {
    bool measuring = printmode != PMODE_PRINT;
    static ListJob j;
    j = ListJob{};
    j.cursor = names;
    if (!nextentry(j, f) || (!measuring && !dev.startdoc(dev.ctx, f->objname))) {
        closeentry(j);
        printstop = PSTOP_CANCEL;
        return 0;
    }
    if (!progressup && dev.progressopen) dev.progressopen(dev.ctx);
    progressup = true;
    static PrintPage geo;
    int32_t pages = 0;
    bool ended = false;
    while (!ended && printstop != PSTOP_CANCEL) {
        if (dev.pump) dev.pump(dev.ctx);
        if (printstop == PSTOP_CANCEL) break;
        if (!j.current && !nextentry(j, f)) break;
        PrintCursor at;
        int32_t available = beginpage(dev, &geo, &pages, total, 0, f, &at, printopts.doheader, printopts.dofooter);
        if (available <= at.used) {
            dev.endpage(dev.ctx, !measuring);
            break;
        }
        int32_t sep = j.first ? printsepkind(&j.entry) : 0;
        if (sep) printtemplate(sep, &at.used, geo, *f);
        at.y = at.used * geo.celly;
        j.first = false;
        while (at.used < available) {
            if (dev.pump) dev.pump(dev.ctx);
            if (printstop == PSTOP_CANCEL) break;
            if (printstop == PSTOP_RUN && j.line < entrylines(j.entry)) {
                if (!j.entry.printable) {
                    badobject(j.entry, &at, geo);
                    j.line = 1;
                } else if (printline(j.entry.src, j.line, &at, geo, available, &j.offset, nullptr, nullptr,
                                     numbersfor(j.entry)) && !j.offset) {
                    j.line++;
                }
                continue;
            }
            // the entry is done (or could not go on): the next starts here
            // only when all of it fits
            if (!nextentry(j, f)) {
                ended = true;
                break;
            }
            printstop = PSTOP_RUN;
            sep = printsepkind(&j.entry);
            int32_t seplines = sep ? templatelines(sep, geo, *f) : 0;
            if (overflows(j.entry, at.used + seplines, available, geo, numbersfor(j.entry))) break;
            if (sep) printtemplate(sep, &at.used, geo, *f);
            at.y = at.used * geo.celly;
            j.first = false;
        }
        dev.endpage(dev.ctx, !measuring);
        if (j.current && (j.line >= entrylines(j.entry) || printstop != PSTOP_RUN) && !j.first) {
            closeentry(j);
            if (printstop == PSTOP_LINE) printstop = PSTOP_RUN;
        }
    }
    if (!measuring) dev.enddoc(dev.ctx);
    closeentry(j);
    if (!measuring) closeprogress(dev);
    return pages;
}

void printlist(void* owner, const PrintDevice* dev, const char16_t* names) {
    runjob(owner, dev, [&] {
        PrintFields f{};
        printstop = PSTOP_RUN;
        printmode = PMODE_MEASURE;
        int32_t pages = printlistpages(*dev, names, 0, &f);
        printmode = PMODE_PRINT;
        if (printstop != PSTOP_CANCEL) {
            printstop = PSTOP_RUN;
            printlistpages(*dev, names, pages, &f);
        }
        return 1;
    });
}
