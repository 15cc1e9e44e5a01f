// Links between tabs and their pages.
#include "guiobj/tablinks.h"

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/space.h"
#include "state/stack.h"
#include "sysfns/quadcons.h"

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

bool keepslink(int cls) { return cls == GC_SUBFORM || cls == GC_TABBAR; }

int windowclass(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW ? r[RB_CLASS] : -1;
}

}  // namespace

bool tab_istab(int cls) { return cls == GC_TABBTN || cls == GC_TABBUTTON; }
bool tab_isset(int cls) { return cls == GC_TABBAR || cls == GC_TABCONTROL; }

W* tablink_word(int32_t k) {
    W* o = guiobj_at(k);
    if (!o || !keepslink(windowclass(k))) return nullptr;
    return &itemsof(P(P(o[GO_STORE])[PS_VALUES]))[PVI_TABOBJ];
}

W tablink_stored(int32_t n) {
    W* w = tablink_word(n);
    return w && isref(*w) ? *w : 0;
}

int32_t tablink_object(W v) {
    if (!isref(v)) return 0;
    if (gui_isnamedref(v)) return gui_namedrefobj(v);
    W* ns = gui_nsvalue(v);
    int32_t n = ns ? guins_obj(ns) : 0;
    // 1 answers a null namespace: no tab is the Root
    return n > 1 ? n : 0;
}

int32_t tablink_of(int32_t n) {
    int cls = guirec_class(n);
    if (cls < 0) return 0;
    if (keepslink(windowclass(n))) return tablink_object(tablink_stored(n));
    if (cls == GC_TABCONTROL) return guisvc.tabselected ? guisvc.tabselected(n) : 0;
    for (int32_t k = 2; UW(k) <= guiobj_count(); k++)
        if (windowclass(k) == GC_SUBFORM && tablink_object(tablink_stored(k)) == n) return k;
    return 0;
}

int32_t tabbuttonof(int32_t n) {
    int32_t t = tablink_of(n);
    return tab_istab(guirec_class(t)) ? t : 0;
}

int32_t tabsubform_of(int32_t n) {
    int32_t t = tablink_of(n);
    return windowclass(t) == GC_SUBFORM ? t : 0;
}

int32_t tab_named(W v) {
    int32_t t = tablink_object(v);
    return tab_istab(guirec_class(t)) ? t : 0;
}

W tabobj_show(int32_t n) {
    if (windowclass(n) == GC_SUBFORM) {
        W v = tablink_stored(n);
        if (gui_isnamedref(v)) return gui_namedrefshow(v);
        if (isref(v)) return si_ref(v);
    } else if (W ref = tabobj_ref(tablink_of(n))) {
        return ref;
    }
    return A(quadnull());
}

void tabobj_store(int32_t n, W v) {
    W* w = tablink_word(n);
    if (!w) {
        if (isref(v)) _relpref(&v);
        return;
    }
    if (isref(*w)) _relpref(w);
    *w = v;
}

W tabobj_ref(int32_t tab) {
    W* o = guiobj_at(tab);
    return o && isref(o[GO_NS]) ? si_ref(o[GO_NS]) : 0;
}

void tabset_keepselected(int32_t set, int32_t tab) { tabobj_store(set, tab ? tabobj_ref(tab) : 0); }

void subform_settabobj(int32_t sf, W v, bool reframe) {
    int32_t a = tab_named(v), b = tabbuttonof(sf);
    int32_t d = a ? guiparent(a) : b ? guiparent(b) : 0;
    bool wasselected = d && tabbuttonof(d) == b;
    tabobj_store(sf, v);
    // the page of the selected tab takes its new tab along as the selected one
    if (wasselected) {
        if (guisvc.tabselect) guisvc.tabselect(d, a, true);
        else if (guirec_class(d) == GC_TABBAR) tabset_keepselected(d, a);
    }
    if (reframe && guisvc.tabreframe) guisvc.tabreframe(sf);
}

namespace {
// The nearest page of n towards the Root (short of the session): the page
// itself into *page, its tab as the answer; 0 when none.
int32_t nearestpage(int32_t n, int32_t* page) {
    const W* se = sessionns();
    for (int32_t k = n; k > 1; k = guiparent(k)) {
        int cls = windowclass(k);
        if (cls == GC_SESSION) break;
        W* o = guiobj_at(k);
        if (se && o && isref(o[GO_NS]) && nsderef(P(o[GO_NS])) == se) break;
        if (cls == GC_SUBFORM || cls == GC_TABCONTROL)
            if (int32_t t = tabbuttonof(k)) {
                *page = k;
                return t;
            }
    }
    return 0;
}
}  // namespace

int32_t tabpage_of(int32_t n) {
    int32_t page = 0;
    return nearestpage(n, &page);
}

int32_t tabpage_hidden(int32_t n) {
    int32_t page = 0, t = nearestpage(n, &page);
    return t && tabbuttonof(guiparent(t)) != t ? page : 0;
}

bool tabpage_isshown(int32_t n) { return !tabpage_hidden(n); }

int32_t tabpage_subformof(int32_t n) {
    int32_t a = tabbuttonof(n);
    return a ? tabsubform_of(tabbuttonof(guiparent(a))) : 0;
}

void tablink_created(int32_t n) {
    if (windowclass(n) != GC_SUBFORM) return;
    W v = stage_take(SV_TABOBJ);
    if (isref(v)) subform_settabobj(n, v, true);
}
