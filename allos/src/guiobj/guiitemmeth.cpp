// Methods of the items of TreeViews and ListViews.
#include "guiobj/guiitemmeth.h"

#include "controls/items.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadvar.h"

namespace {

enum : int { EV_DRAGLISTMOVE = 15, EV_DRAGLISTCOPY = 16, EV_ADDITEMS = 308, EV_DELETEITEMS = 309, EV_ADDCHILDREN = 310, EV_DELETECHILDREN = 311,
             EV_BEGINEDITLABEL = 300, EV_ENDEDITLABEL = 301, EV_EXPANDING = 302, EV_RETRACTING = 304, EV_GETITEMSTATE = 306,
             EV_SETITEMSTATE = 307, EV_GETPARENTITEM = 312, EV_GETITEMHANDLE = 313, EV_SETITEMIMAGE = 315, EV_SHOWITEM = 316,
             EV_SETITEMPOSITION = 322, EV_GETITEMPOSITION = 323, EV_UPDATE = 324 };
constexpr uint32_t TVM_EXPAND = 0x1102, TVM_GETNEXTITEM = 0x110A, TVM_ENSUREVISIBLE = 0x1114,
                   LVM_GETITEMPOSITION = 0x1010, LVM_GETORIGIN = 0x1029, LVM_UPDATE = 0x102A,
                   LVM_SETITEMPOSITION32 = 0x1031;
constexpr uintptr_t TVGN_ROOT = 0, TVGN_NEXT = 1, TVGN_PARENT = 3, TVGN_CHILD = 4;
constexpr uintptr_t TVE_COLLAPSE = 1, TVE_EXPAND = 2;

bool isview(int32_t n) { return gui_iscontrol(n, GC_TREEVIEW) || gui_iscontrol(n, GC_LISTVIEW); }
bool istree(int32_t n) { return gui_iscontrol(n, GC_TREEVIEW); }

int32_t origin() { return sysvarint(SV_QIO, 1); }

// Item k of a message as an item number from 0, d when absent.
int32_t itemarg(UW k, int32_t d) { return k < msg_count() ? msg_int(k, d + origin()) - origin() : d; }
// The same from APL; from Windows the event record's first argument.
int32_t itemorarg(int fromapl, UW k, int32_t d) { return fromapl ? itemarg(k, d) : gui_argint(0, k, d, 0); }

intptr_t treesend(int32_t n, uintptr_t how, intptr_t h) { return guisvc.ctlsend(n, TVM_GETNEXTITEM, how, h); }

// The item after h in depth-first order: its first child, else the next
// sibling of it or of its nearest ancestor that has one.
intptr_t treenext(int32_t n, intptr_t h) {
    if (intptr_t c = treesend(n, TVGN_CHILD, h)) return c;
    for (; h; h = treesend(n, TVGN_PARENT, h))
        if (intptr_t s = treesend(n, TVGN_NEXT, h)) return s;
    return 0;
}

// The handle of item k of a view: a tree's handle, a list's own index.
intptr_t itemof(int32_t n, int32_t k) { return istree(n) ? tree_itemat(n, k) : k; }

// A list view's origin, where the items' positions are measured from (0 0
// when it cannot tell).
void vieworigin(int32_t n, int32_t (&o)[2]) {
    o[0] = o[1] = 0;
    if (!guisvc.ctlsend(n, LVM_GETORIGIN, 0, reinterpret_cast<intptr_t>(o))) o[0] = o[1] = 0;
}

void itemposition(int32_t n, int32_t k) {
    int32_t at[2] = {}, o[2];
    bool got = k >= 0 && guisvc.ctlsend(n, LVM_GETITEMPOSITION, uintptr_t(k), reinterpret_cast<intptr_t>(at));
    W* z = getarray(ET_INT32, 1, got ? 2 : 0);
    if (got) {
        vieworigin(n, o);
        static_cast<int32_t*>(pdata(z))[0] = at[1] - o[1];
        static_cast<int32_t*>(pdata(z))[1] = at[0] - o[0];
    }
    gui_methodresult(A(z));
}

void setitemposition(int32_t n, int fromapl) {
    int32_t k = itemorarg(fromapl, 2, -1);
    if (k < 0) return;
    int32_t y = gui_argint(fromapl, 3, -1, 1), x = gui_argint(fromapl, 4, -1, 2);
    int32_t o[2];
    vieworigin(n, o);
    int32_t at[2] = {x + o[0], y + o[1]};
    guisvc.ctlsend(n, LVM_SETITEMPOSITION32, uintptr_t(k), reinterpret_cast<intptr_t>(at));
}

// EndEditLabel: item k's label becomes the message's text (DOMAIN ERROR
// without one) in Items and, from APL, in the control, where the user's own
// edit is already; nothing for no such item.
void setlabel(int32_t n, int32_t k, int fromapl) {
    ProtectedLocal text;
    protpush(&text, msg_text(3, fromapl != 0));
    intptr_t h = k >= 0 ? itemof(n, k) : 0;
    if (isref(text.pocket) && k >= 0 && (h || !istree(n))) {
        if (fromapl) guisvc.setlabel(n, h, static_cast<const char16_t*>(pdata(P(text.pocket))));
        itemtext_replace(n, UW(k), &text);
    }
    protdrop(&text);
}

// GetParentItem: the parent's number, ⎕IO - 1 for a top item.
int32_t parentitem(int32_t n, int32_t k) {
    intptr_t h = k >= 0 ? tree_itemat(n, k) : 0;
    if (!h) return -1;
    intptr_t p = treesend(n, TVGN_PARENT, h);
    return (p ? tree_ordinal(n, p) : -1) + origin();
}

// A message a method sends, with the notifications it causes marked as
// the program's (how: 1, or 2 for a tree item opening or closing).
intptr_t bymethod(int how, int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp) {
    gui_byprogram = how;
    intptr_t r = guisvc.ctlsend(n, msg, wp, lp);
    gui_byprogram = 0;
    return r;
}

// The depths of new tree items: integers from 0, each at most one more than
// the one before.
void depthcheck(W* d) {
    if (pkind(d) != PK_SIMPLE || (pocketcount(d) && !(typeinfo[ptype(d)].flags & TF_NUMERIC))) APLERR(ERR_DOMAIN);
    if (prank(d) > 1) APLERR(ERR_RANK);
    double before = -1;
    for (UW i = 0; i < pocketcount(d); i++) {
        double x = pock_realat(d, i, 0.5);
        if (x != double(int32_t(x)) || x < 0 || x > before + 1) APLERR(ERR_DOMAIN);
        before = x;
    }
}

// AddItems and AddChildren: the position (the item after which, or under
// which), the texts, depths and images from the message; the first new
// item's number, -1 for none.
int32_t additems(int32_t n, bool children) {
    int32_t k = itemarg(2, -1);
    if (k < -1 || !isref(msg_item(3))) return -1;
    ProtectedLocal add[4];
    for (UW i = 0; i < 4; i++) protpush(&add[i], si_ref(msg_item(3 + i)));
    if (isref(add[1].pocket)) depthcheck(P(add[1].pocket));
    for (int i = 2; i < 4; i++)
        if (isref(add[i].pocket)) {
            if (prank(P(add[i].pocket)) > 1) APLERR(ERR_RANK);
            // image numbers are given from ⎕IO
            arr_addint(&add[i].pocket, -origin());
        }
    int32_t at = guisvc.treeadd(n, k, children, add);
    for (int i = 3; i >= 0; i--) protdrop(&add[i]);
    if (at == TREEADD_REFUSED) APLERR(ERR_LIMIT);
    return at < 0 ? -1 : at + origin();
}

}  // namespace

int gui_byprogram;

intptr_t tree_itemat(int32_t n, int32_t k) {
    if (k < 0) return 0;
    if (guisvc.treeitem) return guisvc.treeitem(n, k);
    intptr_t h = treesend(n, TVGN_ROOT, 0);
    for (int32_t i = 0; h && i < k; i++) h = treenext(n, h);
    return h;
}

int32_t tree_ordinal(int32_t n, intptr_t h) {
    if (guisvc.treeordinal) return guisvc.treeordinal(n, h);
    int32_t i = 0;
    for (intptr_t at = treesend(n, TVGN_ROOT, 0); at; at = treenext(n, at), i++)
        if (at == h) return i;
    return -1;
}

int32_t gui_itemmethods(int32_t n, int32_t ev, int perform, int fromapl) {
    int32_t code;
    switch (ev) {
    case EV_ADDITEMS:
    case EV_ADDCHILDREN:
        if (!perform || !istree(n) || !guisvc.treeadd) return 1;
        code = additems(n, ev == EV_ADDCHILDREN);
        gui_methodresult(A(mkint(code)));
        return code;
    case EV_DELETEITEMS:
    case EV_DELETECHILDREN: {
        if (!perform || !istree(n) || !guisvc.treedelete) return 1;
        int32_t k = itemarg(2, -1), count = msg_int(3, 1);
        code = k >= 0 && count >= 0 ? guisvc.treedelete(n, k, ev == EV_DELETECHILDREN, count) : -1;
        gui_methodresult(A(mkint(code)));
        return code;
    }
    case EV_DRAGLISTMOVE:
    case EV_DRAGLISTCOPY: {
        if (!perform || !gui_iscontrol(n, GC_DRAGLIST) || !guisvc.draglistmove) return 1;
        int32_t from = fromapl ? itemarg(2, -1) : gui_argint(0, 0, -1, 0);
        int32_t to = fromapl ? itemarg(3, -1) : gui_argint(0, 0, -1, 1);
        code = guisvc.draglistmove(n, from, to, ev == EV_DRAGLISTCOPY);
        gui_methodresult(A(mkint(code)));
        return code;
    }
    case EV_SETITEMIMAGE: {
        if (!perform || !istree(n) || !guisvc.treeimage) return 1;
        int32_t k = itemarg(2, -1), image = itemarg(3, 0);
        code = k >= 0 && image >= 0 ? guisvc.treeimage(n, k, image) : -1;
        gui_methodresult(A(mkint(code)));
        return code;
    }
    case EV_BEGINEDITLABEL:
        if (!perform || !isview(n) || !guisvc.editlabel) return 1;
        gui_byprogram = 1;
        code = int32_t(guisvc.editlabel(n, itemof(n, itemorarg(fromapl, 2, 0))));
        gui_byprogram = 0;
        return code;
    case EV_ENDEDITLABEL:
        if (perform && isview(n) && guisvc.setlabel) setlabel(n, itemorarg(fromapl, 2, 0), fromapl);
        return 1;
    case EV_EXPANDING:
    case EV_RETRACTING:
        // a Grid's rows expand with the Grid's contents
        if (perform && istree(n))
            if (intptr_t h = tree_itemat(n, itemorarg(fromapl, 2, -1)))
                bymethod(2, n, TVM_EXPAND, ev == EV_EXPANDING ? TVE_EXPAND : TVE_COLLAPSE, h);
        return 1;
    case EV_GETITEMSTATE:
    case EV_SETITEMSTATE: {
        if (!isview(n) || !guisvc.itemstate) return 1;
        int32_t k = itemarg(2, -1), s = ev == EV_SETITEMSTATE ? msg_int(3, -1) : -1;
        if (k < 0 || (ev == EV_SETITEMSTATE && s < 0)) return -1;
        intptr_t h = itemof(n, k);
        int32_t v = istree(n) && !h ? -1 : guisvc.itemstate(n, h, s);
        if (ev == EV_GETITEMSTATE) gui_methodresult(A(mkint(v)));
        return v;
    }
    case EV_GETPARENTITEM:
        if (istree(n)) gui_methodresult(A(mkint(parentitem(n, itemarg(2, -1)))));
        return 1;
    case EV_GETITEMHANDLE:
        if (istree(n)) gui_methodresult(A(mkint64(int64_t(tree_itemat(n, itemarg(2, -1))))));
        return 1;
    case EV_SHOWITEM: {
        if (!perform || !istree(n)) return 1;
        intptr_t h = tree_itemat(n, itemarg(2, -1));
        return h ? int32_t(guisvc.ctlsend(n, TVM_ENSUREVISIBLE, 0, h)) : -1;
    }
    case EV_SETITEMPOSITION:
        if (perform && gui_iscontrol(n, GC_LISTVIEW)) setitemposition(n, fromapl);
        return 1;
    case EV_GETITEMPOSITION:
        if (perform && gui_iscontrol(n, GC_LISTVIEW)) itemposition(n, itemarg(2, -1));
        return 1;
    case EV_UPDATE:
        // the item as given, not from ⎕IO
        if (perform && gui_iscontrol(n, GC_LISTVIEW))
            guisvc.ctlsend(n, LVM_UPDATE, uintptr_t(gui_argint(fromapl, 2, 0, 0)), 0);
        return 1;
    default:
        return GUI_NOTMINE;
    }
}
