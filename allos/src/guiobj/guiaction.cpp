// The default processing of events and the methods of objects, by number:
// the work that needs no window (the Root's methods, Close and Detach,
// dates, the environment, the character table).  The numbers whose work
// needs a window or a control answer as handled without doing it here.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "controls/htmlrender.h"
#include "controls/richedit.h"
#include "controls/spinner.h"
#include "controls/textprop.h"
#include "format/unicode.h"
#include "graphics/fontlist.h"
#include "graphics/iconobj.h"
#include "graphics/imagebytes.h"
#include "grid/gridmethods.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "memory/itemvector.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/daynum.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "tools/dragmath.h"

namespace {

enum : int { EV_MOUSEDOWN = 1, EV_MOUSEUP = 2, EV_MOUSEMOVE = 3, EV_MOUSEDBLCLICK = 5,
             EV_DRAGDROP = 11, EV_KEYPRESS = 22, EV_GRIDKEYPRESS = 24, EV_SELECT = 30, EV_CLOSE = 33, EV_CHANGE = 36, EV_SETUNICODETABLE = 143, EV_GETTEXTSIZE = 146, EV_SHOWSIP = 25,
             EV_IDNTODATE = 263, EV_DATETOIDN = 264, EV_DETACH = 270, EV_GETENVIRONMENT = 510,
             EV_SPIN = 420, EV_SETSPINNERTEXT = 421, EV_COLORCHANGE = 430 };
constexpr uint32_t GF_CHANGEREFUSED = 0x8000;
constexpr int32_t FIRSTDAY = -DAYBASE;   // 1 March 1600

// The numbers that have a handler (here or where their windows and
// controls are): a method of another kind of object answers 1.
constexpr int16_t handled[] = {
    1, 2, 3, 5, 8, 11, 15, 16, 22, 23, 24, 25, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 43, 90, 91,
    92, 93, 100, 101, 102, 103, 110, 111, 112, 129, 131, 135, 136, 138, 139, 143, 145, 146, 147, 148, 149, 150,
    151, 152, 153, 154, 155, 156, 157, 158, 159, 161, 162, 163, 170, 171, 173, 174, 175, 176, 177, 178, 180, 190,
    191, 192, 193, 194, 195, 196, 200, 201, 220, 221, 222, 223, 224, 225, 226, 227, 240, 250, 260, 261, 262, 263,
    264, 266, 270, 275, 281, 282, 290, 291, 292, 293, 300, 301, 302, 304, 306, 307, 308, 309, 310, 311, 312, 313,
    315, 316, 322, 323, 324, 350, 353, 354, 355, 356, 360, 365, 366, 367, 370, 371, 374, 375, 376, 380, 410, 411,
    420, 421, 430, 460, 461, 509, 510, 511, 512, 520, 521, 530, 531, 533, 540, 541, 542, 543, 545, 546, 547, 548,
    550, 551, 552, 553, 554, 555, 556, 560, 570, 580, 585, 590, 591, 592, 800, 801, 803, 804, 810, 811, 812, 840,
    841, 842, 843, 844, 845, 847, 848, 849, 850, 851, 860, 990, 991, 992, 993, 994, 996, 997, 998,
};

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// DragDrop's own processing on object n: the dropped object and the top
// and left of where it goes, from the message APL gave (items 3 to 5, the
// message checked when it was given), else from the record.
void dragdrop(int32_t n) {
    W rec = qdq_curframe();
    if (!isref(rec)) return;
    const EventDesc* d = evrec_desc(P(rec));
    if (!(d->flags & EVR_SUPPLIED)) {
        // the record's box is in screen pixels
        DragBox b = drag_unpack(d->arg[0], d->arg[1]);
        if (guisvc.screentoclient && guisvc.screentoclient(n, &b.left, &b.top))
            guisvc.dragdrop(n, d->extra, b.top, b.left);
        return;
    }
    W msg = P(rec)[QE_MSG];
    if (!isref(msg) || pocketcount(P(msg)) < 5 || !isref(itemsof(P(msg))[3]) || !isref(itemsof(P(msg))[4])) return;
    // Y and X are in the target's own units; read before the object's name
    // is looked up, which may allocate and move the message
    double y = val_real(P(itemsof(P(msg))[3])), x = val_real(P(itemsof(P(msg))[4]));
    ProtectedLocal item;
    protpush(&item, si_ref(itemsof(P(msg))[2]));
    int32_t obj = gui_objofitem(&item.pocket);
    protdrop(&item);
    int32_t top, left;
    if (gui_pointpixels(n, y, x, &top, &left)) guisvc.dragdrop(n, obj, top, left);
}


W intvector(std::initializer_list<int32_t> v) {
    W* z = getarray(ET_INT32, 1, v.size());
    std::copy(v.begin(), v.end(), static_cast<int32_t*>(pdata(z)));
    return A(z);
}

// Close and Detach: the object goes, and so does the name that holds its namespace.
void dropobject(int32_t n) {
    ProtectedLocal ns, name;
    protpush(&ns, si_ref(A(gui_nsvalue(guiobj_at(n)[GO_NS]))));
    protpush(&name);
    W* space = isref(ns.pocket) ? P(ns.pocket) : nullptr;
    if (space && isref(space[NS_NAME]) && nsparent(space)) {
        ProtectedLocal own;
        protpush(&own, si_ref(space[NS_NAME]));
        name.pocket = A(mknamestrat(&own.pocket));
        protdrop(&own);
    }
    guiobj_delete(n);
    if (isref(name.pocket) && nsparent(P(ns.pocket))) {
        nspush();
        nssetcur(nsparent(P(ns.pocket)));
        W* node = find_symbol_arr(nullptr, P(name.pocket));
        nspop();
        if (node && gui_heldns(node) == P(ns.pocket)) symexpunge(node);
    }
    protdrop(&name);
    protdrop(&ns);
}

// The colour of a ColorChange message, red, green and blue, each kept
// within 0 to 255: false for an item that is no such colour.
bool colourarg(uint32_t* rgb) {
    W it = msg_item(2);
    W* v = isref(it) ? P(it) : nullptr;
    if (!v || pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC) || pocketcount(v) != 3) return false;
    *rgb = 0;
    for (UW i = 0; i < 3; i++) *rgb |= uint32_t(std::clamp(pock_intat(v, i, 0), 0, 255)) << (8 * i);
    return true;
}

void idntodate() {
    int32_t idn = msg_int(2, -1);
    if (idn < FIRSTDAY) APLERR(ERR_DOMAIN);
    int32_t y, m, d;
    daytodate(int64_t(idn) + DAYBASE, &y, &m, &d);
    // 0 Monday (1 January 1900) to 6 Sunday
    int32_t r = idn > 0 ? idn % 7 : (7 - (-idn) % 7) % 7;
    gui_methodresult(intvector({y, m + 1, d, r == 0 ? 6 : r - 1}));
}

void datetoidn() {
    int32_t y = 1900, m = 1, d = 1;
    if (msg_count() == 3) {
        W it = msg_item(2);
        if (!isref(it) || pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_NUMERIC) ||
            pocketcount(P(it)) < 3)
            APLERR(ERR_DOMAIN);
        y = val_intat(P(it), 0), m = val_intat(P(it), 1), d = val_intat(P(it), 2);
    } else {
        if (msg_count() < 5) APLERR(ERR_DOMAIN);
        y = msg_int(2, 1900), m = msg_int(3, 1), d = msg_int(4, 1);
    }
    int32_t idn;
    if (m < 1 || m > 12 || y < 1600 || (y == 1600 && m < 3) || !datevalid(y, m, d) || !datetoday(&idn, y, m, d))
        APLERR(ERR_DOMAIN);
    gui_methodresult(A(mkint(idn)));
}

// The value of the setting item n names, or of each setting of a vector of
// names, as character vectors ('' when not set).
W settingof(W* name) {
    const char16_t* v = get_setting(static_cast<const char16_t*>(pdata(P(*name))), SET_USUAL);
    return A(v ? mkwstr(v) : mkstr8("", 0));
}

void getenvironment() {
    if (msg_count() != 3) APLERR(ERR_LENGTH);
    ProtectedLocal names, name;
    protpush(&names, si_ref(msg_item(2)));
    protpush(&name);
    if (pkind(P(names.pocket)) != PK_NESTED) {
        name.pocket = msg_text(2, true);
        gui_methodresult(settingof(&name.pocket));
    } else {
        gui_methodresult(itemvector(pocketcount(P(names.pocket)), [&](UW i) {
            W* it = P(itemsof(P(names.pocket))[i]);
            if (pkind(it) != PK_SIMPLE || !(typeinfo[ptype(it)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
            si_drop(&name.pocket);
            name.pocket = si_ref(A(it));
            W text = gui_text16z(&name.pocket);
            si_drop(&name.pocket);
            name.pocket = text;
            return settingof(&name.pocket);
        }));
    }
    protdrop(&name);
    protdrop(&names);
}

// The character table through register slot 5, whose own value is kept.
void setunicode() {
    ProtectedLocal saved;
    protpush(&saved, reg(5).pocket);
    reg(5).pocket = si_ref(msg_item(2));
    setunicodetable();
    W v = reg(5).pocket;
    reg(5).pocket = saved.pocket;
    saved.pocket = 0;
    protdrop(&saved);
    gui_methodresult(v);
}

// The lines of a text (a vector, a matrix's rows, a vector's items) in
// slot as one 2-byte character vector, LF between them and a 0 after.
W textlines(W* slot) {
    W* v = P(*slot);
    bool nested = pkind(v) == PK_NESTED;
    UW rows = nested ? pocketcount(v) : prank(v) == 2 ? pshape(v)[0] : 1;
    UW cols = nested ? 0 : prank(v) == 2 ? pshape(v)[1] : pocketcount(v);
    UW total = 0;
    for (UW r = 0; r < rows; r++) total += (nested ? pocketcount(P(itemsof(v)[r])) : cols) + 1;
    W* z = getarray(ET_WCHAR16, 1, total ? total : 1);
    v = P(*slot);
    char16_t* t = static_cast<char16_t*>(pdata(z));
    for (UW r = 0; r < rows; r++) {
        W* line = nested ? P(itemsof(v)[r]) : v;
        UW from = nested ? 0 : r * cols, k = nested ? pocketcount(line) : cols;
        for (UW i = 0; i < k; i++) {
            char32_t c = gui_charat(line, from + i);
            *t++ = c > 0xFFFF ? u'\uFFFD' : char16_t(c);
        }
        *t++ = r + 1 < rows ? u'\n' : 0;
    }
    if (!total) *t = 0;
    return A(z);
}

void gettextsize(int32_t n) {
    W it = msg_item(2);
    if (!isref(it)) return gui_methodresult(intvector({0, 0}));
    guitext_checkarg(P(it), 2, ~UW(0));
    W f = msg_item(3);
    int32_t font = f && gui_nsvalue(f) ? guins_obj(gui_nsvalue(f)) : 0;
    ProtectedLocal text;
    protpush(&text, si_ref(it));
    W size = gui_measuretext(n, &text.pocket, font);
    protdrop(&text);
    gui_methodresult(size);
}

}  // namespace

W gui_measuretext(int32_t n, W* slot, int32_t font) {
    // text is measured with a font, which only the window side has
    if (!guisvc.textextent) APLERR(ERR_NONCE);
    ProtectedLocal text;
    protpush(&text, textlines(slot));
    int32_t h = 0, w = 0;
    if (!guisvc.textextent(n, font, static_cast<char16_t*>(pdata(P(text.pocket))), &h, &w)) APLERR(ERR_DOMAIN);
    protdrop(&text);
    return gui_pixelextent(n, h, w);
}

void gui_closeobject(int32_t n) {
    if (guiobj_at(n) && n != 1) dropobject(n);
}

void gui_methodresult(W v) {
    W& slot = qdq_curnode()[DQ_RESULT];
    si_drop(&slot);
    slot = v;
}

int32_t gui_doaction(int32_t n, int32_t ev, int perform, int fromapl) {
    if (ev != int16_t(ev) || !std::binary_search(std::begin(handled), std::end(handled), int16_t(ev))) return 0;
    if (!guiobj_at(n)) return 1;
    switch (ev) {
    case EV_CLOSE:
        if (perform && n != 1) dropobject(n);
        break;
    case EV_DETACH:
        if (n == 1) APLERR(ERR_DOMAIN);
        if (perform) dropobject(n);
        break;
    case EV_CHANGE: {
        uint8_t* r = guirec(n);
        uint32_t f = recflags(r);
        recsetflags(r, perform ? f & ~GF_CHANGEREFUSED : f | GF_CHANGEREFUSED);
        break;
    }
    case EV_KEYPRESS:
        if (perform && guisvc.keypress) guisvc.keypress(n);
        break;
    case EV_GRIDKEYPRESS:
        if (perform && guisvc.gridkeypress) guisvc.gridkeypress(n);
        break;
    case EV_SELECT:
        if (perform && guisvc.selectdefault) guisvc.selectdefault(n);
        break;
    case EV_DRAGDROP:
        if (perform && guisvc.dragdrop) dragdrop(n);
        break;
    case EV_MOUSEDOWN:
    case EV_MOUSEUP:
    case EV_MOUSEMOVE:
    case EV_MOUSEDBLCLICK:
        if (perform && guisvc.mousedefault) guisvc.mousedefault(n);
        break;
    case EV_SHOWSIP:
        gui_methodresult(A(mkint(0)));
        return 0;
    case EV_SETUNICODETABLE: setunicode(); break;
    case EV_GETTEXTSIZE: gettextsize(n); break;
    case EV_WAIT: gui_methodresult(gui_dqwait(n)); break;
    case EV_IDNTODATE: idntodate(); break;
    case EV_SPIN:
        if (perform) spin_defaultspin(n);
        break;
    case EV_COLORCHANGE:
        // the colour chosen, red, green and blue, becomes the button's
        if (uint32_t rgb; perform && colourarg(&rgb)) gui_setcurrentcolor(n, rgb);
        break;
    case EV_SETSPINNERTEXT:
        if (perform) spin_defaultsettext(n);
        break;
    case EV_DATETOIDN:
        if (perform) datetoidn();
        break;
    case EV_GETENVIRONMENT: getenvironment(); break;
    case EV_TCPERROR:
    case EV_TCPCLOSE:
    case EV_TCPACCEPT:
        // an error and an accepted connection are the system's to report: from APL they do nothing
        if (!perform || (ev != EV_TCPCLOSE && fromapl)) break;
        // the accepted connection's number is the event's first argument
        if (W r = qdq_curframe(); ev == EV_TCPACCEPT) {
            if (r) tcp_untaken(PSock(evrec_desc(P(r))->arg[0]));
        } else if (tcp_closed(n)) {
            dropobject(n);
        }
        break;
    case EV_TCPSEND:
        if (perform) {
            ProtectedLocal msg;
            protpush(&msg, si_ref(P(qdq_curframe())[QE_MSG]));
            tcp_send(n, &msg.pocket);
            protdrop(&msg);
        }
        break;
    case EV_TCPGETHOSTID: gui_methodresult(tcp_gethostid(n)); break;
    case EV_MAKEPNG:
    case EV_MAKEGIF:
    case EV_TCPSENDPICTURE: return imagebytes_method(n, ev, perform);
    default: {
        // an Icon's or a Cursor's FileWrite is theirs; the other image objects' files are the methods'
        if (int32_t code = iconobj_filemethod(n, ev, perform); code != GUI_NOTMINE) return code;
        if (int32_t code = choosefont_method(n, ev, perform); code != GUI_NOTMINE) return code;
        if (int32_t code = richedit_method(n, ev, perform); code != GUI_NOTMINE) return code;
        if (int32_t code = html_method(n, ev, perform); code != GUI_NOTMINE) return code;
        if (int32_t code = grid_method(n, ev, perform, fromapl); code != GUI_NOTMINE) return code;
        int32_t code = gui_moremethods(n, ev, perform, fromapl);
        if (code != GUI_NOTMINE) return code;
        break;
    }
    }
    return 1;
}
