// The Windows menus of menu objects.
#include "winshell/winmenuobj.h"

#include <algorithm>
#include <cstring>

#include "controls/toolbar_win32.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "tools/sessmenu.h"
#include "winshell/wincreate.h"
#include "winshell/winmenu.h"

namespace {

// The window list an MDI client appends to its window menu has identifiers from here on.
constexpr int32_t MDI_FIRSTCHILD = 61340;
constexpr uint32_t GF_CHECKED = 0x20;
// Most characters of an entry's text.
constexpr int MENUTEXT = 128, ITEMTEXT = 255;

bool ismenu(int32_t n) { return guirec_kind(n) == GC_MENUBAR || guirec_kind(n) == GC_MENU; }
bool isentry(int32_t n) { return guirec_kind(n) >= GC_MENU && guirec_kind(n) <= GC_SEPARATOR; }
bool onbar(int32_t n) { return guirec_kind(guiparent(n)) == GC_MENUBAR; }

int32_t storedpos(int32_t n) { return recget<int32_t>(guirec(n), menuposnat(guirec_kind(n))); }
void setpos(int32_t n, int32_t p) { recset<int32_t>(guirec(n), menuposnat(guirec_kind(n)), p); }

// The entry being made: it joins its parent's child list once it is made.
int32_t making;

// Each entry among the children of menu p (other children, such as Timers,
// are no entries), with the one being made.
template <class F>
void eachentry(int32_t p, F fn) {
    W* o = guiobj_at(p);
    W c = o ? o[GO_CHILD] : 0;
    bool seen = false;
    while (isref(c)) {
        int32_t k = guilink_number(c);
        c = P(c)[GO_NEXT];
        seen |= k == making;
        if (isentry(k)) fn(k);
    }
    if (making && !seen && guiparent(making) == p) fn(making);
}

// The siblings of n at place from or beyond move one place on; those beyond
// place after move one back.
void posup(int32_t n, int32_t from) {
    eachentry(guiparent(n), [&](int32_t k) {
        if (k != n && storedpos(k) >= from) setpos(k, storedpos(k) + 1);
    });
}
void posdown(int32_t n, int32_t after) {
    eachentry(guiparent(n), [&](int32_t k) {
        if (k != n && storedpos(k) > after) setpos(k, storedpos(k) - 1);
    });
}

// How many of menu p's children come before an entry at place pos: the
// child list is kept in the order of the menu.
int64_t listindex(int32_t p, int32_t pos) {
    int64_t i = 0;
    for (W c = guiobj_at(p)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT], i++) {
        int32_t k = guilink_number(c);
        if (k != making && isentry(k) && storedpos(k) > pos) break;
    }
    return i;
}

bool isvertseparator(int32_t n) { return guirec_kind(n) == GC_SEPARATOR && guirec(n)[RB_STYLE] == ST_VERT; }

// Whether the entry looks as the system would not draw it: a font or a
// colour of its own, or an edge.
bool ownlook(int32_t n) {
    const uint8_t* r = guirec(n);
    int kind = r[RB_KIND];
    W* o = guiobj_at(n);
    bool font = GO_SLOT + 1 <= 4 + o[GO_NSLOTS] && isref(o[GO_SLOT + 1]) && pocketcount(P(o[GO_SLOT + 1])) != 0;
    bool colour = r[menucolourat(kind, true)] != 0 || r[menucolourat(kind, false)] != 0;
    return font || colour || ((recflags(r) >> GF_EDGESHIFT) & 15) != 0;
}

UINT menu_flags(int32_t n) {
    uint32_t f = recflags(guirec(n));
    int kind = guirec_kind(n);
    UINT m = MF_BYPOSITION;
    if (!(f & GF_ACTIVE)) m |= MF_GRAYED;
    if (kind == GC_MENUITEM && (f & GF_CHECKED)) m |= MF_CHECKED;
    if (kind == GC_MENU) m |= MF_POPUP;
    if (kind == GC_SEPARATOR) m |= MF_SEPARATOR | MF_OWNERDRAW | MF_GRAYED;
    else if (!onbar(n)) m |= MF_OWNERDRAW;
    if (int32_t before = menu_sibling(n, -1); before && isvertseparator(before)) m |= MF_MENUBARBREAK;
    if (!ownlook(n)) m &= ~MF_OWNERDRAW;
    return m;
}

// An entry's flags with owner drawing when any entry of its menu is owner-drawn.
UINT menu_itemflags(int32_t n) {
    bool drawn = false;
    eachentry(guiparent(n), [&](int32_t k) { drawn |= (menu_flags(k) & MF_OWNERDRAW) != 0; });
    return menu_flags(n) | (drawn ? MF_OWNERDRAW : 0);
}

// The zero-based place for the system's calls: a maximised MDI child's icon
// at the left of a menu bar is not one of the objects' entries.
int menu_winpos(int32_t n) {
    int p = storedpos(n) - 1;
    HMENU pm = menu_parenthandle(n);
    if (onbar(n) && GetMenuItemCount(pm) > 0 && (GetMenuState(pm, 0, MF_BYPOSITION) & MF_BITMAP)) p++;
    return p;
}

UINT_PTR entryid(int32_t n) {
    return guirec_kind(n) == GC_MENU ? reinterpret_cast<UINT_PTR>(menu_handle(n)) : UINT_PTR(guictlid(n));
}

// The entry's text or, when it is owner-drawn, its object number.
struct EntryText {
    wchar_t text[GUI_NAMEMAX + 1];
    const wchar_t* item;
};
void entrytext(int32_t n, UINT flags, int max, EntryText* t) {
    captionof(n, t->text);
    t->text[std::min(max, GUI_NAMEMAX)] = 0;
    // an item bound to an action with a key names the key after a tab
    if (guirec_kind(n) == GC_MENUITEM)
        menu_captionkey(n, reinterpret_cast<char16_t*>(t->text), wcslen(t->text), GUI_NAMEMAX + 1);
    t->item = t->text;
    if (flags & MF_OWNERDRAW) t->item = reinterpret_cast<const wchar_t*>(intptr_t(n));
    else if (guirec_kind(n) == GC_SEPARATOR) t->item = nullptr;
}

// A menu bar on a tool bar shows it as the bar's buttons.
void redraw(int32_t n) {
    if (HWND w = menu_window(n); w && !menubar_refill(w)) DrawMenuBar(w);
}

void menu_modify(int32_t n, UINT flags) {
    HMENU pm = menu_parenthandle(n);
    if (!pm) return;
    EntryText t;
    entrytext(n, flags, 2 * ITEMTEXT, &t);
    ModifyMenuW(pm, UINT(menu_winpos(n)), flags | MF_BYPOSITION, entryid(n), t.item);
}

// The entry after n re-applied: its menu-bar break follows a Vert Separator.
void menu_refreshnext(int32_t n) {
    int32_t next = menu_sibling(n, 1);
    if (next && guirec_kind(next) != GC_SEPARATOR) menu_modify(next, menu_itemflags(next));
}

// Every entry of menu p re-applied, when one of them changed its look.
void menu_refreshall(int32_t p) {
    eachentry(p, [](int32_t k) {
        if (!isvertseparator(k)) menu_modify(k, menu_itemflags(k));
    });
}

// An entry of a popup with an ImageIndex has its image drawn by the menu's
// owner (HBMMENU_CALLBACK); on a menu bar, or without one, it has none.
void menu_setbitmap(int32_t n) {
    HMENU pm = menu_parenthandle(n);
    int kind = guirec_kind(n);
    if (!pm || onbar(n) || (kind != GC_MENU && kind != GC_MENUITEM)) return;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_BITMAP;
    mi.hbmpItem = menuimageindex(guirec(n)) >= 0 ? HBMMENU_CALLBACK : nullptr;
    SetMenuItemInfoW(pm, UINT(menu_winpos(n)), TRUE, &mi);
}

// The entry of n put into its parent's menu at the place its Posn asks for.
bool insertentry(int32_t n) {
    HMENU pm = menu_parenthandle(n);
    if (!pm) return true;
    int q = menu_pos(n);
    if (storedpos(n) != -1) posup(n, q);
    setpos(n, q);
    UINT f = menu_itemflags(n);
    EntryText t;
    entrytext(n, f, guirec_kind(n) == GC_MENU ? MENUTEXT : ITEMTEXT, &t);
    // a Vert Separator is an empty column break
    if (isvertseparator(n)) {
        f = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
        t.item = reinterpret_cast<const wchar_t*>(intptr_t(n));
    }
    if (!InsertMenuW(pm, UINT(menu_winpos(n)), f, entryid(n), t.item)) return false;
    menu_setbitmap(n);
    if (guirec_kind(n) == GC_SEPARATOR) menu_refreshnext(n);
    // an owner-drawn newcomer makes every entry of a popup drawn alike
    if ((f & MF_OWNERDRAW) && !onbar(n)) menu_refreshall(guiparent(n));
    redraw(n);
    return true;
}

// The entry of n taken out of its menu; its siblings close up.
void removeentry(int32_t n) {
    HMENU pm = menu_parenthandle(n);
    if (!pm) return;
    int32_t next = menu_sibling(n, 1);
    // a Menu's popup survives a move; DeleteMenu would destroy it
    if (guirec_kind(n) == GC_MENU) RemoveMenu(pm, UINT(menu_winpos(n)), MF_BYPOSITION);
    else DeleteMenu(pm, UINT(menu_winpos(n)), MF_BYPOSITION);
    posdown(n, storedpos(n));
    setpos(n, 0);
    if (next && guirec_kind(next) != GC_SEPARATOR) menu_modify(next, menu_itemflags(next));
}

// Entry n moved to place a.
void menu_setposn(int32_t n, int32_t a) {
    if (!menu_parenthandle(n)) {
        setpos(n, a);
        return;
    }
    if (a == storedpos(n)) return;
    removeentry(n);
    setpos(n, a <= 0 ? 1 : a);
    insertentry(n);
    W* o = guiobj_at(n);
    guiunlink(o);
    guichild_insert(o, listindex(guiparent(n), storedpos(n)));
}

// The entry being made goes into its parent's child list in the menu's order.
bool insertnew(int32_t n) {
    making = n;
    bool inserted = insertentry(n);
    making = 0;
    if (inserted && menu_parenthandle(n)) propstage.tabindex = int32_t(listindex(guiparent(n), storedpos(n)));
    return inserted;
}

void newmenu(GuiCreateResult* res, int32_t n, int) {
    HMENU h = guirec_kind(n) == GC_MENUBAR ? CreateMenu() : CreatePopupMenu();
    win_fillresult(res, n, h != nullptr);
    if (!h) return;
    recset<HMENU>(guirec(n), MR_HANDLE, h);
    if (guirec_kind(n) == GC_MENUBAR) {
        menu_showbar(n);
        return;
    }
    if (!insertnew(n)) {
        win_fillresult(res, n, false);
        recset<HMENU>(guirec(n), MR_HANDLE, nullptr);
        DestroyMenu(h);
    }
}

void newentry(GuiCreateResult* res, int32_t n, int) { win_fillresult(res, n, insertnew(n)); }

}  // namespace

HMENU menu_handle(int32_t n) { return ismenu(n) ? recget<HMENU>(guirec(n), MR_HANDLE) : nullptr; }

HMENU menu_parenthandle(int32_t n) { return isentry(n) ? menu_handle(guiparent(n)) : nullptr; }

int menu_pos(int32_t n) {
    HMENU pm = menu_parenthandle(n);
    int p = storedpos(n), count = pm ? GetMenuItemCount(pm) : 0;
    if (onbar(n)) {
        // a maximised MDI child's buttons at the right and its icon at the left
        while (count > 0 && (GetMenuState(pm, UINT(count - 1), MF_BYPOSITION) & MF_BITMAP)) count--;
        if (count > 0 && (GetMenuState(pm, 0, MF_BYPOSITION) & MF_BITMAP)) count--;
    } else if (pm) {
        int list = 0;
        while (list < count && int32_t(GetMenuItemID(pm, count - 1 - list)) >= MDI_FIRSTCHILD) list++;
        // the window list comes after a separator of its own
        if (list) count -= list + 1;
    }
    if (p < 0 || p > count) return count + 1;
    return std::max(p, 1);
}

int32_t menu_sibling(int32_t n, int k) {
    int32_t found = 0, want = storedpos(n) + k;
    if (want <= 0) return 0;
    eachentry(guiparent(n), [&](int32_t s) {
        if (s != n && !found && storedpos(s) == want) found = s;
    });
    return found;
}

int32_t menu_ofhandle(HMENU h) {
    if (!h) return 0;
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n) && menu_handle(n) == h) return n;
    return 0;
}

HWND menu_window(int32_t n) {
    for (int32_t p = n; p > 1; p = guiparent(p)) {
        const uint8_t* r = guirec_try(p);
        if (!r) return nullptr;
        if (r[RB_KIND] == SK_WINDOW) return recget<HWND>(r, WR_WINDOW);
    }
    return nullptr;
}

void checkradioitem(int32_t n, bool on) {
    uint8_t* r = guirec(n);
    recsetflags(r, on ? recflags(r) | GF_CHECKED : recflags(r) & ~GF_CHECKED);
    HMENU pm = menu_parenthandle(n);
    if (!pm) return;
    if (!on || r[RB_STYLE] != ST_RADIO) {
        CheckMenuItem(pm, UINT(guictlid(n)), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    // the run of radio items around it, ended by any other entry
    auto radio = [](int32_t k) { return guirec_kind(k) == GC_MENUITEM && guirec(k)[RB_STYLE] == ST_RADIO; };
    int32_t first = n, last = n;
    while (int32_t s = menu_sibling(first, -1)) {
        if (!radio(s)) break;
        first = s;
    }
    while (int32_t s = menu_sibling(last, 1)) {
        if (!radio(s)) break;
        last = s;
    }
    for (int32_t k = first;; k = menu_sibling(k, 1)) {
        if (k != n) recsetflags(guirec(k), recflags(guirec(k)) & ~GF_CHECKED);
        if (k == last) break;
    }
    CheckMenuRadioItem(pm, UINT(guictlid(first)), UINT(guictlid(last)), UINT(guictlid(n)), MF_BYCOMMAND);
}

void menu_applystate(int32_t n, int prop) {
    if (!isentry(n)) return;
    HMENU pm = menu_parenthandle(n);
    switch (prop) {
    case GP_POSN: return menu_setposn(n, int32_t(propstage.posn[0]));
    case GP_ACTIVE:
        if (!pm) return;
        if (guirec_kind(n) == GC_MENU)
            EnableMenuItem(pm, UINT(menu_winpos(n)),
                           MF_BYPOSITION | (recflags(guirec(n)) & GF_ACTIVE ? MF_ENABLED : MF_GRAYED));
        else
            EnableMenuItem(pm, UINT(guictlid(n)), MF_BYCOMMAND | (recflags(guirec(n)) & GF_ACTIVE ? MF_ENABLED : MF_GRAYED));
        break;
    case GP_CHECKED:
        if (guirec_kind(n) != GC_MENUITEM) return;
        checkradioitem(n, recflags(guirec(n)) & GF_CHECKED);
        break;
    case GP_FCOL:
    case GP_BCOL:
    case GP_BTNPIX:
        if (!onbar(n)) menu_refreshall(guiparent(n));
        else menu_modify(n, menu_itemflags(n));
        break;
    case GP_CAPTION:
        if (guirec_kind(n) != GC_SEPARATOR) menu_modify(n, menu_itemflags(n));
        break;
    case GP_IMAGEINDEX2:
        menu_setbitmap(n);
        break;
    default: return;
    }
    redraw(n);
}

bool win_destroymenu(int32_t n) {
    int kind = guirec_kind(n);
    if (kind < GC_MENUBAR || kind > GC_SEPARATOR) return false;
    HMENU own = menu_handle(n);
    if (own) recset<HMENU>(guirec(n), MR_HANDLE, nullptr);
    if (kind == GC_MENUBAR) {
        HWND w = menu_window(n);
        if (w && GetMenu(w) == own) SetMenu(w, nullptr);
        if (own) DestroyMenu(own);
        return true;
    }
    HMENU pm = menu_parenthandle(n);
    if (!pm) {
        if (own) DestroyMenu(own);
        return true;
    }
    // the entry goes, a Menu's popup with it
    int32_t next = menu_sibling(n, 1);
    DeleteMenu(pm, UINT(menu_winpos(n)), MF_BYPOSITION);
    posdown(n, storedpos(n));
    setpos(n, 0);
    if (kind == GC_SEPARATOR && next && guirec_kind(next) != GC_SEPARATOR) menu_modify(next, menu_itemflags(next));
    redraw(n);
    return true;
}

int32_t menu_objfromdraw(UINT_PTR item, HMENU menu) {
    int32_t holder = menu_ofhandle(menu);
    if (!holder) return 0;
    if (item <= 0xFFFF)
        if (int32_t k = guictlidfind(int32_t(item)); k && guiobj_at(k) && guirec_kind(k) == GC_MENUITEM && guiparent(k) == holder)
            return k;
    // else the entry opens a submenu: the identifier is its handle
    int32_t sub = menu_ofhandle(reinterpret_cast<HMENU>(item));
    return sub && guirec_kind(sub) == GC_MENU && guiparent(sub) == holder ? sub : 0;
}

HIMAGELIST menu_imagelist(int32_t menu, int k) {
    return guiobj_at(menu) && (guirec_kind(menu) == GC_MENU || guirec_class(menu) == GC_TOOLCONTROL) ? win_imagelistnamed(menu, k) : nullptr;
}

HIMAGELIST win_imagelistnamed(int32_t n, int k) {
    W* o = guiobj_at(n);
    return o ? imagelist_named(static_cast<W*>(pdata(P(P(o[GO_STORE])[PS_VALUES])))[PVI_MENUIMAGES], k) : nullptr;
}

bool menu_drawimage(const DRAWITEMSTRUCT* d) {
    int32_t n = menu_objfromdraw(d->itemID, reinterpret_cast<HMENU>(d->hwndItem));
    int index = n ? menuimageindex(guirec(n)) : -1;
    if (index < 0) return false;
    // normal, highlighted and disabled entries each from their own list
    int k = d->itemState & ODS_DISABLED ? 2 : d->itemState & ODS_SELECTED ? 1 : 0;
    HIMAGELIST list = menu_imagelist(guiparent(n), k);
    return list && ImageList_Draw(list, index, d->hDC, d->rcItem.left, d->rcItem.top, ILD_NORMAL);
}

void winmenuobj_install() {
    guisvc.create[GC_MENUBAR] = guisvc.create[GC_MENU] = newmenu;
    guisvc.create[GC_MENUITEM] = guisvc.create[GC_SEPARATOR] = newentry;
}
