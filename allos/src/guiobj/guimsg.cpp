// Event messages: the nested vector a callback receives, built from the
// current record's descriptor by a row of item codes per event, and the
// readers of a message that the default processing and methods use.
#include <cstring>

#include "controls/htmlrender.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guimethods.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadvar.h"
#include "tools/dragmath.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

// The items after the object and the event, one code each:
//   1-4  argument 1-4                a-d  argument 1-4 plus ⎕IO
//   p q  argument 3, 4 plus ⎕IO, 0 when negative
//   n N  argument 1, 2 plus ⎕IO, -1 when negative
//   o    the other object (extra)    O    the object of argument 1
//   e    the extra value             v    the value, or ''
//   h    1 when there is a value, else 0
//   G    a grid cell mouse event's Y X button shift row column title (Y and
//        X argument 2's 16-bit halves, the message and the shift state
//        argument 1's, the keys extra, row and column argument 4's 32-bit
//        halves plus ⎕IO unless negative, the title argument 3 plus ⎕IO)
//   V    every item of the value     E    ''      Z  ⍬
//   k    the key of argument 2 as a character ('' for a control character)
//   m    a mouse event's Y X button shift (message argument 1, shift extra,
//        Y argument 2, X argument 3, keys argument 4)
//   w    a wheel event's Y X buttons shift, the delta, scroll lines, 120
//   u    the client point (Y argument 1, X argument 2) in the object's
//        units, 0 0 for an object without a window
//   f g  argument 1, 2 holding a float64's bits
//   K    the dock edge name of argument 2 ("None" for -1, '' for no edge)
//   P    the point (X argument 3, Y argument 4, client pixels) in the
//        object's units as Y X
//   D    a drop's Y X height width in the object's units, from the box in
//        screen pixels that arguments 1 and 2 pack; 0 0 0 0 without a window
struct MsgRow {
    int16_t from, to;
    const char* items;
};
constexpr MsgRow msgrows[] = {
    {1, 3, "m"}, {5, 5, "m"}, {6, 7, "o"}, {8, 8, "w"}, {10, 10, "o1"}, {11, 11, "oD3"},
    {15, 16, "ab3"}, {22, 23, "k234"}, {24, 24, "k234o"}, {31, 32, "1234"}, {34, 35, "1"}, {36, 36, "o"},
    {37, 39, "12"}, {40, 43, "o"}, {72, 72, "E"}, {80, 80, "e1234"}, {94, 94, "1v"}, {95, 95, "12"}, {131, 131, "1"},
    {137, 137, "123"}, {139, 139, "1"}, {150, 150, "abvopq"}, {151, 151, "ab34ehv"}, {160, 163, "G"}, {152, 153, "a"}, {157, 157, "abvopq"},
    {164, 164, "abv"}, {180, 180, "o"}, {190, 193, "V"}, {194, 194, "eabcdv"},
    {195, 195, "abcdev"}, {196, 196, "e"}, {210, 210, "ab"}, {223, 223, "nNv34e"}, {224, 224, "nN"},
    {225, 225, "nN34"}, {241, 241, "v"}, {265, 265, "12"}, {266, 266, "12Z"}, {267, 267, "1234"},
    {271, 274, "1234"}, {300, 300, "a"}, {301, 301, "av"}, {302, 305, "a"}, {320, 321, "a23"},
    {322, 322, "a23e4"}, {325, 325, "abv"}, {340, 342, "a234"}, {356, 356, "1"}, {360, 360, "o"},
    {365, 365, "123v"}, {370, 370, "1v"}, {371, 371, "1"}, {373, 373, "V"}, {377, 377, "v"}, {400, 400, "u3"},
    {410, 411, "ou"}, {420, 420, "fg"}, {421, 421, "fv"}, {430, 430, "v"}, {440, 442, "1"},
    {450, 450, "vn2"}, {455, 455, "vn2"}, {481, 483, "OKPv"}, {484, 484, "oO2"}, {493, 497, "V"}, {534, 534, "1"}, {820, 822, "V"}, {830, 830, "V"},
};
constexpr int32_t MSG_NOTTEXT = 98;   // "Invalid argument passed at position %i: character array expected"
constexpr int EV_DATETIMECHANGE = 267, WM_MOUSEWHEEL = 522, WHEELDELTA = 120, WHEELLINES = 3;

const char* msgcodes(const EventDesc& d) {
    if (d.event == EV_DATETIMECHANGE && d.arg[0] == -1 && d.arg[1] == -1) return "Z";
    for (const MsgRow& r : msgrows)
        if (d.event >= r.from && d.event <= r.to) return r.items;
    return "";
}

// The buttons of a mouse event: held ones for moves and wheels (key flags), else the message's.
int32_t mousebuttons(int64_t keys, int64_t msg) {
    if (msg == 512 || msg == WM_MOUSEWHEEL) return int32_t((keys & 3) | ((keys >> 2) & 0x1C));
    if ((msg >= 513 && msg <= 515) || (msg >= 161 && msg <= 163)) return 1;
    if ((msg >= 516 && msg <= 518) || (msg >= 164 && msg <= 166)) return 2;
    if ((msg >= 519 && msg <= 521) || (msg >= 167 && msg <= 169)) return 4;
    return 0;
}

// The number of items a code stands for (the value's items for V).
UW codeitems(char c, W value) {
    switch (c) {
    case 'm': return 4;
    case 'w': return 7;
    case 'G': return 7;
    case 'u': case 'P': return 2;
    case 'D': return 4;
    case 'V': return !isref(value) ? 0 : pkind(P(value)) == PK_NESTED ? pocketcount(P(value)) : 1;
    default: return 1;
    }
}

W number(int64_t v) { return A(mkint64(v)); }

// The name a docking event gives an edge code: the sides, None, '' otherwise.
const char* dockedgename(int64_t edge) {
    switch (edge) {
    case -1: return "None";
    case 3: return "Top";
    case 6: return "Left";
    case 9: return "Bottom";
    case 12: return "Right";
    default: return "";
    }
}

// Item j (0-based) of the group of code c in object n's message.
W codeitem(char c, UW j, int32_t n, const EventDesc& d, W value, int origin) {
    switch (c) {
    case '1': case '2': case '3': case '4': return number(d.arg[c - '1']);
    case 'a': case 'b': case 'c': case 'd': return number(d.arg[c - 'a'] + origin);
    case 'p': case 'q': return number(d.arg[c - 'p' + 2] < 0 ? 0 : d.arg[c - 'p' + 2] + origin);
    case 'n': case 'N': return number(d.arg[c == 'N'] < 0 ? -1 : d.arg[c == 'N'] + origin);
    case 'o': return gui_msgobject(guiobj_at(d.extra) ? d.extra : 0);
    case 'O': return gui_msgobject(guiobj_at(int32_t(d.arg[0])) ? int32_t(d.arg[0]) : 0);
    case 'e': return number(d.extra);
    case 'v': return isref(value) ? si_ref(value) : A(mkstr8("", 0));
    case 'h': return number(isref(value) ? 1 : 0);
    case 'V':
        if (pkind(P(value)) != PK_NESTED) return si_ref(value);
        return si_ref(itemsof(P(value))[j]);
    case 'E': return A(mkstr8("", 0));
    case 'Z': return si_ref(rootarea[RW_ZILDE]);
    case 'k': {
        char32_t ch[2] = {char32_t(d.arg[1]), 0};
        return d.arg[1] < 32 ? A(mkstr8("", 0)) : A(mkstr32(ch));
    }
    case 'm': {
        const int64_t parts[] = {d.arg[1], d.arg[2], mousebuttons(d.arg[3], d.arg[0]), d.extra};
        return number(parts[j]);
    }
    case 'w': {
        const int64_t parts[] = {d.arg[0], d.arg[2], mousebuttons(d.arg[3], WM_MOUSEWHEEL), d.arg[1], d.extra,
                                 WHEELLINES, WHEELDELTA};
        return number(parts[j]);
    }
    case 'G': {
        auto io = [origin](int64_t v) { return v < 0 ? v : v + origin; };
        const int64_t parts[] = {int16_t(d.arg[1] >> 16), int16_t(d.arg[1]),
                                 mousebuttons(d.extra, d.arg[0] & 0xFFFF), d.arg[0] >> 16,
                                 io(int32_t(d.arg[3] >> 32)), io(int32_t(d.arg[3])), d.arg[2] + origin};
        return number(parts[j]);
    }
    case 'f': case 'g': {
        double x;
        std::memcpy(&x, &d.arg[c - 'f'], sizeof x);
        return A(mkfloat(x));
    }
    case 'u': case 'P': {
        float at[2];
        bool dock = c == 'P';
        gui_pointunits(n, int32_t(d.arg[dock ? 3 : 0]), int32_t(d.arg[dock ? 2 : 1]), &at[0], &at[1]);
        return A(mkfloat(at[j]));
    }
    case 'K': return A(mkcstr8(dockedgename(d.arg[1])));
    case 'D': {
        DragBox b = drag_unpack(d.arg[0], d.arg[1]);
        float at[4] = {0, 0, 0, 0}, far[2];
        int32_t rx = b.right, by = b.bottom;
        if (guisvc.screentoclient && guisvc.screentoclient(n, &b.left, &b.top) && guisvc.screentoclient(n, &rx, &by) &&
            gui_pointunits(n, b.top, b.left, &at[0], &at[1]) && gui_pointunits(n, by, rx, &far[0], &far[1]))
            at[2] = far[0] - at[0], at[3] = far[1] - at[1];
        return A(mkfloat(at[j]));
    }
    default: return A(mkint(0));
    }
}

}  // namespace

W gui_msgobject(int32_t n) {
    if (!n) return A(mkstr8("", 0));
    // kept narrow as every character result is (the full name is built 2 bytes wide)
    W v = gui_objnsname(n);
    squeeze_array(P(v));
    return v;
}

namespace {
// The event as its message's second item: its name when the object's Event list asks for names.
W eventword(int32_t n, int event) {
    W entry = guiobj_at(n) ? evlist_entry(guiobj_at(n)[GO_EVENTS], event) : 0;
    bool named = isref(entry) && (uint64_t(P(entry)[EB_ACTION]) & EB_BYNAME) && gui_eventname(event);
    return named ? A(mkcstr8(gui_eventname(event))) : number(event);
}
}  // namespace

void gui_eventmsg(int32_t n) {
    W* rec = P(qdq_curframe());
    EventDesc d = *evrec_desc(rec);
    // ⎕NQ named the object in full
    if (isref(rec[QE_MSG]) && (d.flags & EVR_NAMED)) return;
    ProtectedLocal keep, msg;
    protpush(&keep, si_ref(A(rec)));
    protpush(&msg);
    if (isref(rec[QE_MSG])) {
        // a given message keeps its items, its object named again
        msg.pocket = si_ref(rec[QE_MSG]);
        si_drop(&P(keep.pocket)[QE_MSG]);
        pocketunshare(&msg.pocket);
        W name = gui_msgobject(n);
        W& first = itemsof(P(msg.pocket))[0];
        if (!gui_nsvalue(first)) {
            si_drop(&first);
            first = name;
        } else {
            si_drop(&name);
        }
    } else if (W args = html_eventargs(n, d.event, rec[QE_VALUE])) {
        // a request of the HTML renderer's library: its arguments read from the request
        ProtectedLocal a;
        protpush(&a, args);
        msg.pocket = itemvector(pocketcount(P(a.pocket)) + 2, [&](UW i) -> W {
            if (i == 0) return gui_msgobject(n);
            if (i == 1) return eventword(n, d.event);
            return si_ref(itemsof(P(a.pocket))[i - 2]);
        });
        protdrop(&a);
    } else {
        const char* codes = msgcodes(d);
        int origin = sysvarint(SV_QIO, 1);
        UW count = 2;
        for (const char* c = codes; *c; c++) count += codeitems(*c, rec[QE_VALUE]);
        const char* c = codes;
        UW j = 0;
        msg.pocket = itemvector(count, [&](UW i) -> W {
            if (i == 0) return gui_msgobject(n);
            if (i == 1) return eventword(n, d.event);
            while (j >= codeitems(*c, P(keep.pocket)[QE_VALUE])) {
                c++;
                j = 0;
            }
            return codeitem(*c, j++, n, d, P(keep.pocket)[QE_VALUE], origin);
        });
    }
    P(keep.pocket)[QE_MSG] = msg.pocket;
    msg.pocket = 0;
    protdrop(&msg);
    protdrop(&keep);
}

UW msg_count() {
    W r = qdq_curframe();
    W m = isref(r) ? P(r)[QE_MSG] : 0;
    if (!isref(m)) return 0;
    return pkind(P(m)) == PK_NESTED ? pocketcount(P(m)) : 1;
}

W msg_item(UW n) {
    if (n >= msg_count()) return 0;
    W* m = P(P(qdq_curframe())[QE_MSG]);
    return pkind(m) == PK_NESTED ? itemsof(m)[n] : A(m);
}

W gui_text16z(W* slot) {
    UW k = pocketcount(P(*slot));
    W* z = getarray(ET_WCHAR16, 1, k + 1);
    char16_t* t = static_cast<char16_t*>(pdata(z));
    for (UW i = 0; i < k; i++) {
        char32_t c = gui_charat(P(*slot), i);
        t[i] = c > 0xFFFF ? u'\uFFFD' : char16_t(c);
    }
    t[k] = 0;
    return A(z);
}

W msg_text(UW n, bool required) {
    W it = msg_item(n);
    if (!isref(it) || pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_CHAR)) {
        if (required) aplerror(ERR_DOMAIN, MSG_NOTTEXT, 0, __FILE_NAME__, __LINE__, int(n) - 1);
        return 0;
    }
    ProtectedLocal item;
    protpush(&item, si_ref(it));
    W z = gui_text16z(&item.pocket);
    protdrop(&item);
    return z;
}

int32_t msg_int(UW n, int32_t dflt) {
    W it = msg_item(n);
    if (!isref(it) || pkind(P(it)) != PK_SIMPLE || !(typeinfo[ptype(P(it))].flags & TF_NUMERIC) ||
        pocketcount(P(it)) == 0)
        return dflt;
    return val_intat(P(it), 0);
}
