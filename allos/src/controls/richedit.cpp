// The RichEdit's rich text, files and printing without windows: stream
// bounds, the print request and answer, page plans, and the glue of its
// properties and methods to the window side's services.
#include "controls/richedit.h"

#include <algorithm>
#include <cstring>

#include "controls/textpropop.h"
#include "graphics/iconobj.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"

RichEditServices richsvc;
intptr_t (*richedit_printerbegin)(int32_t printer) = nullptr;

namespace {

constexpr int EV_RTFPRINTSETUP = 460, EV_RTFPRINT = 461;

bool isrichedit(int32_t n) { return recpropclass(guirec(n)) == GC_RICHEDIT; }

bool hascontrol(int32_t n) { return recget<intptr_t>(guirec(n), WR_WINDOW) != 0; }

W* rtfword(int32_t n) { return &guiobj_at(n)[GO_SLOT + RE_RTFSLOT]; }

int rangecode(W* v) {
    if (wordis(v, "All")) return RR_ALL;
    if (wordis(v, "Selection")) return RR_SELECTION;
    if (wordis(v, "Pages")) return RR_PAGES;
    APLERR(ERR_DOMAIN);
}

W* numberitem(W it) {
    if (!isref(it) || pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_NUMERIC) ||
        pocketcount(P(it)) != 1)
        APLERR(ERR_DOMAIN);
    return P(it);
}

}  // namespace

int32_t richstream_move(RichStreamBuf* b, uint8_t* control, int32_t cb, bool wide, bool tocontrol) {
    int64_t n = std::min<int64_t>(std::max(cb, 0), std::max<int64_t>(b->room, 0));
    if (wide) n &= ~int64_t(1);
    if (n <= 0) return 0;
    if (tocontrol) std::memcpy(control, b->at, size_t(n));
    else std::memcpy(b->at, control, size_t(n));
    b->at += n;
    b->room -= n;
    return int32_t(n);
}

size_t rtf_blocklength(const uint8_t* block, size_t size) {
    const void* z = block ? std::memchr(block, 0, size) : nullptr;
    return z ? size_t(static_cast<const uint8_t*>(z) - block) : block ? size : 0;
}

namespace {

bool lineendat(const char16_t* text, size_t len, size_t i) { return i + 1 < len && text[i] == u'\r' && text[i + 1] == u'\n'; }

// Walk the text in control offsets, stopping when stop(offset, lines) says so: the offset and lines reached.
template <class F>
void walklines(const char16_t* text, size_t len, bool rich, int32_t* pos, int32_t* lines, F stop) {
    *pos = *lines = 0;
    for (size_t i = 0; i < len && !stop(*pos, *lines);) {
        if (lineendat(text, len, i)) {
            i += 2;
            *pos += rich ? 1 : 2;
            ++*lines;
        } else {
            i++;
            ++*pos;
        }
    }
}

}  // namespace

int32_t richedit_lineofpos(const char16_t* text, size_t len, bool rich, int32_t at) {
    int32_t pos, lines;
    walklines(text, len, rich, &pos, &lines, [&](int32_t p, int32_t) { return p >= at; });
    return lines;
}

int32_t richedit_linestart(const char16_t* text, size_t len, bool rich, int32_t line) {
    int32_t pos, lines;
    walklines(text, len, rich, &pos, &lines, [&](int32_t, int32_t l) { return l >= line; });
    return pos;
}

int32_t richedit_linelength(const char16_t* text, size_t len, int32_t at) {
    size_t from = size_t(std::clamp<int64_t>(at, 0, int64_t(len)));
    size_t start = from;
    while (start > 0 && !(start >= 2 && lineendat(text, len, start - 2))) start--;
    for (size_t i = from; i < len; i++)
        if (lineendat(text, len, i)) return int32_t(i + 2 - start);
    return int32_t(len);
}

void richedit_printrequest(RichPrintRequest* rq) {
    *rq = {RR_ALL, 0, 0, 1, false, 0};
    W it = msg_item(2);
    if (isref(it) && pkind(P(it)) == PK_NESTED) {
        W* v = P(it);
        UW k = pocketcount(v);
        if (prank(v) > 1 || k < 1 || k > 4) APLERR(ERR_DOMAIN);
        W* items = static_cast<W*>(pdata(v));
        if (!isref(items[0])) APLERR(ERR_DOMAIN);
        rq->range = rangecode(P(items[0]));
        if (k > 1) rq->from = val_int(numberitem(items[1]));
        if (k > 2) rq->to = val_int(numberitem(items[2]));
        if (k > 3) {
            W obj = items[3];
            int32_t p = gui_objofitem(&obj);
            if (!p || recpropclass(guirec(p)) != GC_PRINTER) APLERR(ERR_DOMAIN);
            rq->printer = p;
        }
    } else if (isref(it) && pocketcount(P(it))) {
        rq->range = rangecode(P(it));
    }
    if (msg_item(3)) rq->copies = val_int(numberitem(msg_item(3)));
    if (msg_item(4)) rq->collate = val_int(numberitem(msg_item(4))) != 0;
    if (rq->from < 0 || rq->to < 0 || rq->copies < 1 || (rq->to && rq->to < rq->from)) APLERR(ERR_DOMAIN);
    // a range of pages not given is the first page
    if (rq->range == RR_PAGES && !rq->from && !rq->to) rq->from = rq->to = 1;
    if (rq->range == RR_PAGES && !rq->from) APLERR(ERR_DOMAIN);
}

W richedit_setupresult(const char16_t* names, const RichPrintRequest* rq, int32_t maxpage) {
    return itemvector(4, [&](UW i) -> W {
        switch (i) {
        case 0: return A(mkwstr(names));
        case 1:
            if (rq->range == RR_SELECTION) return A(mkcstr8("Selection"));
            if (rq->range == RR_ALL) return A(mkcstr8("All"));
            return itemvector(4, [&](UW j) -> W {
                return j == 0 ? A(mkcstr8("Pages")) : A(mkint(j == 1 ? rq->from : j == 2 ? rq->to : maxpage));
            });
        case 2: return A(mkint(rq->copies));
        default: return A(mkint(rq->collate ? 1 : 0));
        }
    });
}

int32_t richedit_countpages(const RichPager* pg, int32_t len) {
    int32_t pages = 0;
    for (int32_t at = 0; at < len;) {
        int32_t next = pg->format(pg->ctx, at, len, false);
        if (next < 0) APLERR(ERR_DOMAIN);
        pages++;
        if (next <= at) break;
        at = next;
    }
    return pages;
}

void richedit_pagespan(const RichPager* pg, int32_t len, int32_t first, int32_t last, int32_t* cpmin,
                       int32_t* cpmax) {
    int32_t at = 0;
    for (int32_t page = 0; page < first && at < len; page++) {
        int32_t next = pg->format(pg->ctx, at, len, false);
        if (next < 0) APLERR(ERR_DOMAIN);
        at = next > at ? next : len;
    }
    *cpmin = at;
    for (int32_t page = first; page <= last && at < len; page++) {
        int32_t next = pg->format(pg->ctx, at, len, false);
        if (next < 0) APLERR(ERR_DOMAIN);
        at = next > at ? next : len;
    }
    // the text ended before the page after the last one
    *cpmax = at >= len ? len + 1 : at;
}

int32_t richedit_printrange(const RichPager* pg, int32_t len, int32_t cpmin, int32_t cpmax) {
    int32_t pages = 0, end = std::min(cpmax, len);
    for (int32_t at = cpmin; at < end;) {
        if (pages) pg->endpage(pg->ctx);
        pg->startpage(pg->ctx);
        pages++;
        int32_t next = pg->format(pg->ctx, at, end, true);
        if (next <= at) break;
        at = next;
    }
    return pages;
}

W richedit_rtftext(int32_t n) {
    if (hascontrol(n) && richsvc.getrtf) return richsvc.getrtf(n);
    W v = *rtfword(n);
    return isref(v) ? si_ref(v) : A(mkstr8("", 0));
}

void richedit_sync(int32_t n) {
    if (!hascontrol(n) || !richsvc.getrtf) return;
    W v = richsvc.getrtf(n);
    // the object's word is found after the read: reading may move it
    putword(*rtfword(n), v);
}

void richedit_rtfcheck(W* v) {
    // a wider text of 1-byte characters only is narrowed to them
    if (isref(*v) && pkind(P(*v)) == PK_SIMPLE && (typeinfo[ptype(P(*v))].flags & TF_CHAR)) squeeze_array(P(*v));
    if (!isref(*v) || pkind(P(*v)) != PK_SIMPLE || prank(P(*v)) > 1 || ptype(P(*v)) != ET_WCHAR8)
        aplerror(ERR_DOMAIN, MSG_RTFTEXT, 0, __FILE_NAME__, __LINE__);
}

void richedit_rtfset(int32_t n) {
    W* w = rtfword(n);
    W v = stage_take(SV_RTFTEXT);
    if (isref(*w)) _relpref(w);
    *w = v;
    if (hascontrol(n) && richsvc.setrtf && !richsvc.setrtf(n, *rtfword(n))) APLERR(ERR_LIMIT);
}

void richedit_pagewidthset(int32_t n) {
    if (hascontrol(n) && richsvc.setpagewidth) richsvc.setpagewidth(n);
}

void richedit_realized(int32_t n) {
    if (isref(*rtfword(n)) && richsvc.setrtf) richsvc.setrtf(n, *rtfword(n));
    if (recget<int32_t>(guirec(n), RE_PAGEWIDTH)) richedit_pagewidthset(n);
}

int32_t richedit_method(int32_t n, int32_t ev, int perform) {
    if (!isrichedit(n) ||
        (ev != EV_FILEREAD && ev != EV_FILEWRITE && ev != EV_RTFPRINTSETUP && ev != EV_RTFPRINT))
        return GUI_NOTMINE;
    if (!perform) return 1;
    if (!hascontrol(n) || !richsvc.file) APLERR(ERR_NONCE);
    if (ev == EV_FILEREAD || ev == EV_FILEWRITE) {
        char16_t name[GUI_NAMEMAX + 8] = {};
        iconobj_filename(n, name, sizeof name / sizeof *name);
        gui_methodresult(A(mkint(richsvc.file(n, name, ev == EV_FILEWRITE) ? 1 : 0)));
        return 1;
    }
    RichPrintRequest rq;
    richedit_printrequest(&rq);
    if (rq.printer && !richedit_printerbegin) APLERR(ERR_NONCE);
    if (ev == EV_RTFPRINTSETUP) {
        W v = richsvc.printsetup(n, &rq);
        gui_methodresult(v ? v : A(mkstr8("", 0)));
    } else {
        gui_methodresult(A(mkint(richsvc.print(n, &rq) ? 1 : 0)));
    }
    return 1;
}
