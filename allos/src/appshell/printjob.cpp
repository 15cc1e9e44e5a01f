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
        dev.startpage(dev.ctx, !measuring, pages == 0 ? &geo : nullptr);
        f->page = ++pages;
        f->total = total;
        if (!measuring && dev.progress) {
            char16_t text[1000];
            printprogress_text(text, sizeof text / sizeof *text, f->objname, pages, total);
            dev.progress(dev.ctx, text);
        }
        PrintCursor at{0, 0};
        if (header) {
            printtemplate(PT_HEADER, &at.used, geo, *f);
            at.y = at.used * geo.celly;
        }
        int32_t available = geo.lines;
        if (footer) {
            int32_t mode = printmode, at0 = 0;
            printmode = PMODE_MEASURE;
            int32_t n = printtemplate(PT_FOOTER, &at0, geo, *f);
            printmode = mode;
            available -= n;
            at0 = available;
            printtemplate(PT_FOOTER, &at0, geo, *f);
        }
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

void printwindow(void* owner, const PrintSource& src, const PrintDevice* dev, int32_t count,
                 const PrintSelection* sel, PrintFields* f) {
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
        done = printtext(src, *dev, count, printopts.seltext ? sel : nullptr, f);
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
