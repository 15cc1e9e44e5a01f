// Methods of list views, system-tray items, the status window, context
// menus and the system, checked here and done through the window side's
// services.
#include "guiobj/guimethods.h"

#include <cmath>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "tools/status.h"
#include "appshell/service.h"
#include "appshell/stdstream.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "graphics/imagearrays.h"
#include "graphics/printer.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guictlmeth.h"
#include "guiobj/guidq.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/stack.h"
#include "sysfns/quadvar.h"

namespace {

enum : int { EV_FILEREAD = 90, EV_FILEWRITE = 91, EV_SETSERVICESTATE = 93, EV_EXITWINDOWS = 131, EV_SETROWSIZE = 175, EV_SETCOLSIZE = 176, EV_CLEAR = 810, EV_ADDTEXT = 811,
             EV_ADDLINE = 812, EV_SETINPUTENCODING = 850, EV_SETOUTPUTENCODING = 851,
             EV_SHOWBALLOONTIP = 860, EV_ANIMOPEN = 290, EV_ANIMCLOSE = 291, EV_ANIMPLAY = 292, EV_ANIMSTOP = 293, EV_CONTEXTMENU = 410, EV_FRAMECONTEXTMENU = 411 };
constexpr uint32_t LVM_SETCOLUMNWIDTH = 4126;
constexpr int32_t MSG_NOTNUMBER = 99;   // "Invalid argument passed at position %i: numeric value or ICON object expected"
constexpr UW TITLEMAX = 63, TIPMAX = 255;
constexpr uint32_t MB_YESNO = 4, MB_ICONQUESTION = 0x20;
constexpr int IDYES = 6;

// Set while an ExitWindows is served.
bool exiting;

bool isnumber(W it) {
    return isref(it) && pkind(P(it)) == PK_SIMPLE && (typeinfo[ptype(P(it))].flags & TF_NUMERIC);
}
bool isnumscalar(W it) { return isnumber(it) && pocketcount(P(it)) == 1 && prank(P(it)) <= 1; }

// A list view's column width (the Grid's sizes are the grid's own).
int32_t setcolsize(int32_t n) {
    if (recpropclass(guirec(n)) != GC_LISTVIEW || !guisvc.ctlsend) return 1;
    int32_t origin = sysvarint(SV_QIO, 1);
    int32_t col = msg_count() > 2 ? msg_int(2, 0) - origin : -4;
    W it = msg_item(3);
    double width = isnumber(it) && pocketcount(P(it)) ? val_real(P(it)) : -2;
    if (col < -3) return 1;
    int32_t w = 0, h = 0;
    if (width > 0 && guisvc.parentsize) guisvc.parentsize(n, &w, &h);
    CoordRanges rg = gui_ranges(guiparent(n));
    int32_t px = listview_colwidth(width, gui_coordsystem(n), w, rg.xlo, rg.xhi);
    guisvc.ctlsend(n, LVM_SETCOLUMNWIDTH, uintptr_t(col), px);
    return 1;
}

void balloontip(int32_t n) {
    if (recpropclass(guirec(n)) != GC_SYSTRAYITEM) return;
    if (msg_count() > 6) APLERR(ERR_LENGTH);
    ProtectedLocal title, text;
    protpush(&title, msg_text(2, true));
    protpush(&text, msg_text(3, true));
    // the shell keeps at most this many characters of each
    char16_t* t = static_cast<char16_t*>(pdata(P(title.pocket)));
    char16_t* x = static_cast<char16_t*>(pdata(P(text.pocket)));
    if (pocketcount(P(title.pocket)) > TITLEMAX + 1) t[TITLEMAX] = 0;
    if (pocketcount(P(text.pocket)) > TIPMAX + 1) x[TIPMAX] = 0;
    int32_t icon = 0;
    intptr_t handle = 0;   // the Icon object given
    if (msg_count() > 4) {
        W it = msg_item(4);
        int32_t obj = 0;
        if (gui_nsvalue(it)) obj = guins_obj(gui_nsvalue(it));
        if (obj && recpropclass(guirec(obj)) == GC_ICON) {
            handle = obj;
        } else {
            if (!isnumber(it)) aplerror(ERR_DOMAIN, MSG_NOTNUMBER, 0, __FILE_NAME__, __LINE__, 3);
            icon = msg_int(4, 0);
        }
    }
    if (msg_count() > 5 && !isnumscalar(msg_item(5))) APLERR(ERR_DOMAIN);
    int32_t flags = msg_int(5, 0);
    t = static_cast<char16_t*>(pdata(P(title.pocket)));
    x = static_cast<char16_t*>(pdata(P(text.pocket)));
    int32_t r = guisvc.balloon ? guisvc.balloon(n, t, x, icon, handle, flags) : 0;
    protdrop(&text);
    protdrop(&title);
    gui_methodresult(A(mkint(r)));
}

// An Animation's methods: AnimPlay's repeat count (1 when not given or
// empty, -1 without end) and first and last frames (0 and -1, the end).
void animmethod(int32_t n, int32_t ev) {
    if (recpropclass(guirec(n)) != GC_ANIMATION) return;
    auto given = [](UW k) { return msg_count() > k && pocketcount(P(msg_item(k))) > 0; };
    for (UW k = 2; k < 5 && ev == EV_ANIMPLAY; k++)
        if (given(k) && !isnumscalar(msg_item(k))) APLERR(ERR_DOMAIN);
    int32_t repeat = given(2) ? msg_int(2, 1) : 1, first = given(3) ? msg_int(3, 0) : 0,
            last = given(4) ? msg_int(4, -1) : -1;
    int32_t r = guisvc.animmethod ? guisvc.animmethod(n, ev, repeat, first, last) : 0;
    if (!r) APLERR(ERR_DOMAIN);
    gui_methodresult(A(mkint(r)));
}

// AddText and AddLine where the window side keeps a Status window: the text
// through the Status writer; the window's line count, -1 while it is closed.
void addwindowtext(ProtectedLocal* text, int32_t flags) {
    if (flags & status_mask()) {
        UW len = isref(text->pocket) ? pocketcount(P(text->pocket)) : 0;
        W* buf = getarray(ET_WCHAR16, 1, len * 2 + 1);
        char16_t* b = static_cast<char16_t*>(pdata(buf));
        UW k = isref(text->pocket) ? arraytowide(b, len * 2, P(text->pocket), 1) : 0;
        b[k] = 0;
        W keep = A(buf);
        status_write(b, k, flags);
        _relpref(&keep);
    }
    gui_methodresult(A(mkint(status_linecount())));
}

// AddText and AddLine: the text on the Status window when its flags share a
// bit with StatusFlags; the result is the window's line count either way.
void addtext(int32_t n, bool line) {
    if (recpropclass(guirec(n)) != GC_SESSIONSTATUS) return;
    W it = msg_item(2);
    ProtectedLocal text;
    protpush(&text);
    if (isref(it)) {
        W* v = P(it);
        if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_CHAR) || prank(v) > 1) APLERR(ERR_DOMAIN);
        text.pocket = si_ref(it);
    }
    int32_t flags = msg_int(3, 2);
    if (statussvc.append) {
        addwindowtext(&text, flags);
        protdrop(&text);
        return;
    }
    if (flags & status_mask()) {
        UW len = isref(text.pocket) ? pocketcount(P(text.pocket)) : 0;
        W* buf = getarray(ET_CHAR8, 1, len * 4 + 1);
        uint8_t* b = static_cast<uint8_t*>(pdata(buf));
        W k = isref(text.pocket) ? arraytoutf8(P(text.pocket), b, len * 4) : 0;
        b[k < 0 ? 0 : k] = 0;
        statuswrite(reinterpret_cast<char*>(b), line);
        W dead = A(buf);
        _relpref(&dead);
    }
    protdrop(&text);
    gui_methodresult(A(mkint64(int64_t(statuslines))));
}

// Clear: the Status window's text goes, once the user agrees when asked
// (with nobody to ask it goes).  This build's Status window is standard
// error, where nothing is selected: only the whole text can go, leaving one
// empty line.
void clearstatus(int32_t n) {
    if (recpropclass(guirec(n)) != GC_SESSIONSTATUS) return;
    bool all = msg_int(3, 1) != 0;
    if (statussvc.clear) {
        statussvc.clear(msg_int(2, 0) != 0, all);
        return;
    }
    if (msg_int(2, 0) && aplmessagebox(nullptr, all ? u"Clear Current Contents?" : u"Clear Current Selection?",
                                       PRODUCTTITLE, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES)
        return;
    if (all) statuslines = 1;
}

// ExitWindows: without the shutdown privilege nothing closes.
void exitwindows(int fromapl) {
    if (exiting) return;
    uint32_t flags = fromapl ? uint32_t(msg_int(2, 1)) : 1;
    if (!guisvc.shutdown || !guisvc.shutdown(flags, false)) APLERR(ERR_DOMAIN);
    exiting = true;
    guisvc.shutdown(flags, true);
    aplexit(7);
}

// SetServiceState: the message's items after the name are the new leading
// status fields (at most seven integers); the result is the Windows error
// code of reporting them.
void setservicestate() {
    int64_t items[SERVICESTATUSN + 1];
    UW count = msg_count() > 2 ? msg_count() - 2 : 0;
    if (count > SERVICESTATUSN) APLERR(ERR_DOMAIN);
    for (UW k = 0; k < count; k++) {
        W v = msg_item(k + 2);
        double d = isnumscalar(v) ? val_real(P(v)) : -1;
        if (!(d >= 0 && d <= 4294967295.0 && d == std::floor(d))) APLERR(ERR_DOMAIN);
        items[k] = int64_t(d);
    }
    if (!guisvc.servicestate) APLERR(ERR_NONCE);
    uint32_t code = guisvc.servicestate(items, int64_t(count));
    gui_methodresult(A(mkint(int32_t(code))));
}

// SetInputEncoding, SetOutputEncoding: the stream of item 2 (every one for
// ¯1) reads and writes the encoding named by item 3 with the newline style of
// item 4; DOMAIN ERROR for a name, stream or style the streams do not know.
void setencoding() {
    constexpr UW NAMEMOST = 15;   // no encoding's name is longer
    char name[NAMEMOST + 1];
    ProtectedLocal text;
    protpush(&text, msg_text(3, true));
    const char16_t* t = static_cast<const char16_t*>(pdata(P(text.pocket)));
    UW k = 0;
    for (; t[k] && t[k] < 0x80 && k < NAMEMOST; k++) name[k] = char(t[k]);
    bool whole = !t[k];
    name[k] = 0;
    protdrop(&text);
    if (!whole || setencodingbyname(msg_int(2, -1), name, msg_int(4, SNL_CRLF)) < 0) APLERR(ERR_DOMAIN);
}

// ContextMenu and FrameContextMenu: the window's own menu opens where the
// message says in the object's units, or, after an event the window made,
// at the client point of its record.
void contextmenu(int32_t n, int32_t ev, int fromapl) {
    if (!guisvc.contextmenu) return;
    int32_t y, x;
    if (fromapl) {
        W iy = msg_item(3), ix = msg_item(4);
        double uy = isnumscalar(iy) ? val_real(P(iy)) : 0, ux = isnumscalar(ix) ? val_real(P(ix)) : 0;
        if (!gui_pointpixels(n, uy, ux, &y, &x)) return;
    } else {
        y = gui_argint(0, 0, 0, 0), x = gui_argint(0, 0, 0, 1);
    }
    guisvc.contextmenu(n, ev == EV_FRAMECONTEXTMENU, x, y);
}

// The reference of a point in object n: its own client area, ranges and system.
bool pointref(int32_t n, PixRect* ref, CoordRanges* rg, int* code) {
    int32_t w = 0, h = 0;
    if (!guisvc.clientsize || !guisvc.clientsize(n, &w, &h)) return false;
    *ref = {0, 0, w, h};
    *rg = gui_ranges(n);
    *code = gui_coordsystem(n);
    return true;
}

}  // namespace

bool gui_pointunits(int32_t n, int32_t y, int32_t x, float* uy, float* ux) {
    *uy = *ux = 0;
    PixRect ref;
    CoordRanges rg;
    int code;
    if (!pointref(n, &ref, &rg, &code)) return false;
    // an axis the system cannot measure keeps the pixels
    PosnSize ps{float(x), float(y), 0, 0};
    rect_topos(&ps, PixRect{x, y, x, y}, code, ref, rg);
    *uy = ps.y, *ux = ps.x;
    return true;
}

bool gui_pointpixels(int32_t n, double y, double x, int32_t* py, int32_t* px) {
    PixRect ref, at;
    CoordRanges rg;
    int code;
    if (!pointref(n, &ref, &rg, &code)) return false;
    if (rect_frompos(&at, PosnSize{float(x), float(y), 0, 0}, code, ref, rg)) {
        *py = at.top, *px = at.left;
    } else {
        *py = coord_round(y), *px = coord_round(x);
    }
    return true;
}

int32_t listview_colwidth(double width, int code, double extent, double lo, double hi) {
    if (width == -2) return -1;
    if (width == -1) return 100;
    if (width == -3) return -2;
    if (width <= 0) return int32_t(width);
    return coord_round(coord_convert(code, CO_PIXEL, width, extent, lo, hi, true));
}

bool gui_iscontrol(int32_t n, int cls) {
    const uint8_t* r = guirec(n);
    return r[RB_KIND] == SK_WINDOW && r[RB_CLASS] == cls && guisvc.ctlsend;
}

int32_t gui_argint(int fromapl, UW k, int32_t d, int a) {
    return fromapl ? msg_int(k, d) : int32_t(evrec_desc(P(qdq_curframe()))->arg[a]);
}

W gui_pixelextent(int32_t n, int32_t h, int32_t w) {
    int32_t ph = 0, pw = 0;
    if (guisvc.parentsize) guisvc.parentsize(n, &pw, &ph);
    CoordRanges rg = gui_ranges(guiparent(n));
    int code = gui_coordsystem(n);
    double y = coord_convert(CO_PIXEL, code, h, ph, rg.ylo, rg.yhi, true);
    double x = coord_convert(CO_PIXEL, code, w, pw, rg.xlo, rg.xhi, true);
    if (!std::isfinite(y) || !std::isfinite(x)) APLERR(ERR_DOMAIN);
    W* z = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(z))[0] = std::fabs(y);
    static_cast<double*>(pdata(z))[1] = std::fabs(x);
    return A(z);
}

int32_t gui_moremethods(int32_t n, int32_t ev, int perform, int fromapl) {
    switch (ev) {
    case PM_PRINT:
    case PM_SETUP:
    case PM_NEWPAGE:
    case PM_ABORT:
        if (perform && guirec(n)[RB_CLASS] == GC_PRINTER && printer_method) printer_method(n, ev);
        return 1;
    case EV_SETROWSIZE:
    case EV_SETCOLSIZE:
        return perform && ev == EV_SETCOLSIZE ? setcolsize(n) : 1;
    case EV_SHOWBALLOONTIP:
        balloontip(n);
        return 1;
    case EV_ANIMOPEN:
    case EV_ANIMCLOSE:
    case EV_ANIMPLAY:
    case EV_ANIMSTOP:
        if (perform && fromapl) animmethod(n, ev);
        return 1;
    case EV_CLEAR:
        if (perform) clearstatus(n);
        return 1;
    case EV_ADDTEXT:
    case EV_ADDLINE:
        if (perform && fromapl) addtext(n, ev == EV_ADDLINE);
        return 1;
    case EV_EXITWINDOWS:
        if (perform) exitwindows(fromapl);
        return 1;
    case EV_CONTEXTMENU:
    case EV_FRAMECONTEXTMENU:
        if (perform) contextmenu(n, ev, fromapl);
        return 1;
    case EV_SETSERVICESTATE:
        if (perform && fromapl) setservicestate();
        return 1;
    case EV_SETINPUTENCODING:
    case EV_SETOUTPUTENCODING:
        if (perform) setencoding();
        return 1;
    case EV_FILEREAD:
    case EV_FILEWRITE:
        // the image objects' files, where there are images
        if (perform) {
            if (!imagefileio_hook) APLERR(ERR_NONCE);
            imagefileio_hook(n, ev == EV_FILEWRITE);
        }
        return 1;
    default:
        return gui_ctlmethods(n, ev, perform, fromapl);
    }
}
