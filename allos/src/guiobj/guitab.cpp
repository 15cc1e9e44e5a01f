// The tab order and the arrow order of GUI objects: walks of the object tree
// by its child lists.
#include "guiobj/guitab.h"

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"

GuiTabHooks guitabhooks;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

const uint8_t* rec(int32_t n) { return guirec_try(n); }
bool active(int32_t n) { return rec(n) && (recflags(rec(n)) & GF_ACTIVE); }
int statecode(int32_t n) { return rec(n) ? int((recflags(rec(n)) >> 16) & 3) : 0; }
bool windowobj(int32_t n) { return guirec_kind(n) == SK_WINDOW; }

bool isradio(int32_t n) { return windowobj(n) && guirec_class(n) == GC_BUTTON && rec(n)[RB_STYLE] == ST_RADIO; }
// (a ToolButton's storage kind is its class number)
bool grouped(int32_t n) { return isradio(n) || guirec_kind(n) == GC_TOOLBUTTON; }

int32_t link(int32_t n, int word) {
    W* o = guiobj_at(n);
    return o ? guilink_number(o[word]) : 0;
}
int32_t nextof(int32_t n) { return link(n, GO_NEXT); }
int32_t prevof(int32_t n) { return link(n, GO_PREV); }
int32_t step(int32_t n, bool backward) { return backward ? prevof(n) : nextof(n); }
int32_t firstchild(int32_t n) {
    W* o = guiobj_at(n);
    return o ? guilink_live(o[GO_CHILD]) : 0;
}
int32_t lastchild(int32_t n) {
    int32_t c = firstchild(n);
    for (int32_t k = c; k; k = nextof(k)) c = k;
    return c;
}
int32_t first(int32_t n, bool backward) { return backward ? lastchild(n) : firstchild(n); }

// A form, a property page or an MDI child: the walk goes round inside it.
bool isframe(int32_t n) {
    int c = guirec_class(n);
    return windowobj(n) && (c == GC_FORM || c == GC_PROPERTYPAGE ||
                            (c == GC_SUBFORM && guirec_class(guiparent(n)) == GC_MDICLIENT));
}

int32_t hiddenpage(int32_t n) { return guitabhooks.hiddenpage ? guitabhooks.hiddenpage(n) : 0; }

// The checked radio button of the run of radio and tool buttons from q on
// in the direction, else q.
int32_t checkedfrom(int32_t q, bool backward) {
    for (int32_t r = q; r && grouped(r); r = step(r, backward))
        if (isradio(r) && statecode(r)) return r;
    return q;
}

// The neighbour of n: a radio group is passed as a whole, and entered at
// its checked button.
int32_t neighbour(int32_t n, bool radio, bool backward) {
    int32_t q = step(n, backward);
    if (!radio) return q;
    if (grouped(n)) {
        while (q && grouped(q)) q = step(q, backward);
        return q;
    }
    return q && isradio(q) ? checkedfrom(q, backward) : q;
}

// The first active stop from n along the siblings, the start itself when met.
int32_t stopfrom(int32_t n, bool radio, bool backward, int32_t start) {
    int32_t stop = 0;
    for (int32_t x = n; x && !stop; x = step(x, backward)) {
        if (x == start) return x;
        if (!active(x)) continue;
        int c = guirec_class(x);
        if (windowobj(x) && (c == GC_MDICLIENT || isframe(x))) continue;
        if (!hiddenpage(x)) stop = x;
    }
    // a radio group is entered at its checked button
    return stop && radio && isradio(stop) ? checkedfrom(stop, backward) : stop;
}

// A walk visits each object a few times at most: a tree that a walk cannot
// come back through (a start out of reach) still ends.
UW walklimit() { return 4 * guiobj_count() + 8; }

}  // namespace

bool gui_canfocus(int32_t n, bool scroll) {
    if (guitabhooks.canfocus) return guitabhooks.canfocus(n, scroll);
    if (!windowobj(n)) return false;
    switch (guirec_class(n)) {
    case GC_STATIC: case GC_LABEL: case GC_GROUP: case GC_TOOLBAR: case GC_STATUSBAR: case GC_TABBAR: return false;
    case GC_SCROLL: if (!scroll) return false; break;
    default: break;
    }
    return (recflags(rec(n)) & (GF_ACTIVE | GF_VISIBLE)) == (GF_ACTIVE | GF_VISIBLE);
}

int32_t gui_blockedby(int32_t n, int mode) {
    int32_t s = n;
    if (mode == 1)
        if (int32_t page = hiddenpage(n)) s = page;
    int32_t found = 0;
    for (int32_t x = s; x; x = guiparent(x)) {
        int c = guirec_class(x);
        bool frame = windowobj(x) && (c == GC_FORM || c == GC_SUBFORM || c == GC_PROPERTYPAGE);
        if (frame ? !active(x) || statecode(x) == 1 : windowobj(x) && !active(x)) found = x;
        if (x == 1 || (windowobj(x) && c == GC_FORM)) break;
    }
    return found;
}

int32_t gui_istabstop(int32_t e, int mode) {
    if (windowobj(e)) {
        switch (guirec_class(e)) {
        case GC_FORM: case GC_GROUP: case GC_MDICLIENT: case GC_COOLBAR: case GC_COOLBAND: return 0;
        case GC_SUBFORM:
            // the page of a TabBar's tab is a stop of its own: focused, it selects its tab
            if (int32_t t = mode ? tabbuttonof(e) : 0; t && guirec_class(guiparent(t)) != GC_TABCONTROL) return e;
            return 0;
        case GC_TOOLCONTROL: return recflags(rec(e)) & GF_BUTTONSFOCUS ? 0 : e;
        case GC_TABCONTROL:
            if (mode == 0) return 0;
            break;
        default: break;
        }
    }
    return gui_canfocus(e, true) && !gui_blockedby(e, mode) ? e : 0;
}

int32_t gui_tabwalk(int32_t a, bool backward, GuiTabTest test, int mode) {
    bool radio = test == gui_istabstop;
    int32_t g = gui_blockedby(a, mode);
    if (!g) g = a;
    if (isframe(g)) {
        g = stopfrom(first(g, backward), radio, backward, g);
        if (!g) return 0;
        if (int32_t r = test(g, mode)) return r;
    }
    int32_t h = g;
    for (UW guard = walklimit(); guard; guard--) {
        int32_t e = 0;
        if (firstchild(h) && guirec_class(h) != GC_MDICLIENT) e = stopfrom(first(h, backward), radio, backward, g);
        if (!e) e = stopfrom(neighbour(h, radio, backward), radio, backward, g);
        // up to the first container that has a stop after it; a form or
        // an MDI child starts again at its first stop
        for (int32_t u = h == 1 ? 1 : guiparent(h); !e;) {
            if (!u || u == 1 || guirec_class(u) == GC_SESSION) return 0;
            if (isframe(u)) {
                e = stopfrom(first(u, backward), radio, backward, g);
                if (!e) return 0;
                break;
            }
            e = stopfrom(neighbour(u, radio, backward), radio, backward, g);
            u = guiparent(u);
        }
        if (e == g || e == h) return 0;
        if (int32_t r = test(e, mode)) return r;
        h = e;
    }
    return 0;
}

int32_t gui_sibnext(int32_t a, bool backward) {
    int32_t d = a;
    for (UW guard = walklimit(); guard; guard--) {
        int32_t e = stopfrom(step(d, backward), false, backward, a);
        if (!e) e = stopfrom(first(d == 1 ? 1 : guiparent(d), backward), false, backward, a);
        if (!e || e == a || e == d) return 0;
        switch (windowobj(e) ? guirec_class(e) : -1) {
        case GC_FORM: case GC_GROUP: case GC_MDICLIENT: case GC_SUBFORM: case GC_COOLBAR: case GC_TABCONTROL:
        case GC_COOLBAND:
            break;
        case GC_TOOLCONTROL:
            if (!(recflags(rec(e)) & GF_BUTTONSFOCUS)) return e;
            break;
        default:
            if (gui_canfocus(e, true) && !gui_blockedby(e, 0)) return e;
        }
        d = e;
    }
    return 0;
}

int32_t gui_tabnext(int32_t a, bool backward, int mode) {
    return mode ? gui_tabwalk(a, backward, gui_istabstop, mode) : gui_sibnext(a, backward);
}

int32_t gui_findbutton(int32_t f, int which) {
    for (int32_t c = firstchild(f); c; c = nextof(c)) {
        if (isframe(c)) continue;
        if (windowobj(c) && guirec_class(c) == GC_BUTTON) {
            if ((recflags(rec(c)) >> 7) & 7 & uint32_t(which)) return c;
            continue;
        }
        if (int32_t b = gui_findbutton(c, which)) return b;
    }
    return 0;
}

void ibeam2030(int32_t) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (prank(r) > 1) APLERR(ERR_RANK);
    if (pocketcount(r) != 3) APLERR(ERR_LENGTH);
    if (pkind(r) != PK_NESTED) APLERR(ERR_DOMAIN);
    W* ns = gui_nsvalue(itemsof(r)[0]);
    int32_t n = ns ? guins_obj(ns) : 0;
    if (!n || !guiobj_at(n)) APLERR(ERR_DOMAIN);
    int32_t flags[2];
    for (int i = 0; i < 2; i++) {
        W* v = P(itemsof(r)[i + 1]);
        if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC) || pocketcount(v) != 1)
            APLERR(ERR_DOMAIN);
        flags[i] = val_int(v);
    }
    // the objects met, in order: at most every object once
    UW cap = guiobj_count() + 1, k = 0;
    W* seen = getarray(ET_INT32, 1, cap);
    ProtectedLocal keep;
    protpush(&keep, A(seen));
    int32_t* list = static_cast<int32_t*>(pdata(seen));
    for (int32_t x = n; x && k < cap;) {
        bool again = false;
        for (UW i = 0; i < k && !again; i++) again = list[i] == x;
        if (again) break;
        list[k++] = x;
        x = gui_tabnext(x, flags[1] != 0, flags[0] ? 0 : 1);
    }
    W z = itemvector(k, [&](UW i) {
        W* own = gui_nsvalue(guiobj_at(static_cast<int32_t*>(pdata(P(keep.pocket)))[i])[GO_NS]);
        return own ? si_ref(A(own)) : A(mkstr8("", 0));
    });
    protdrop(&keep);
    reg(REG_RESULT).pocket = z;
}
