// The menus of GUI objects' windows.
#define OEMRESOURCE
#include "winshell/winmenu.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "graphics/fonts.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guinow.h"
#include "guiobj/guistage.h"
#include "guiobj/guistatus.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmenuobj.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"

HWND menuloopwindow;

namespace {

// Record flag bits of a form's frame and border buttons.
constexpr uint32_t GF_SIZEABLE = 2, GF_MINBUTTON = 0x400, GF_MAXBUTTON = 0x800;
constexpr int EV_DROPDOWN = 45;

// The last entry highlighted (-1 none), and the focus to give back when a
// top-level window's menu closes.
int32_t lasthighlight = -1;
HWND focusback;

bool toplevel(int32_t n) { return n && guiparent(n) == 1; }

int checkwidth() { return LOWORD(GetMenuCheckMarkDimensions()); }

// The width and height of a system bitmap.
SIZE bitmapsize(int id) {
    SIZE s{0, 0};
    if (HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))) {
        BITMAP bm;
        if (GetObjectW(b, sizeof bm, &bm)) s = {bm.bmWidth, bm.bmHeight};
        DeleteObject(b);
    }
    return s;
}

// The font an entry names for itself: a Font's, or its description's face
// (and size, when given) over the menu font (null for none; the caller
// deletes it).
HFONT entryfont(int32_t n) {
    FontInEffect e = fontobj_find(n);
    LOGFONTW lf{};
    if (e.font) {
        auto h = reinterpret_cast<HFONT>(fontrec_get(guirec(e.font)).handle);
        return h && GetObjectW(h, sizeof lf, &lf) ? CreateFontIndirectW(&lf) : nullptr;
    }
    FontRecord f;
    wchar_t face[FONT_FACEMAX + 1];
    if (e.holder != n || fontdesc_read(P(fontobj_value(n)), &f, reinterpret_cast<char16_t*>(face)) <= 0 ||
        std::wcslen(face) >= LF_FACESIZE)
        return nullptr;
    if (HFONT m = menufont()) GetObjectW(m, sizeof lf, &lf);
    else lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, face);
    if (f.size) lf.lfHeight = f.size;
    return CreateFontIndirectW(&lf);
}

// An entry's text: its caption.
void entrytext(int32_t n, wchar_t* buf) { captionof(n, buf); }

}  // namespace

int menu_measure(HWND w, MEASUREITEMSTRUCT* m) {
    if (m->CtlType != ODT_MENU) return 1;
    auto n = int32_t(m->itemData);
    if (!n || !guiobj_at(n)) {
        // an image drawn by the owner (no item data): the size of its menu's images
        int32_t e = n ? 0 : guictlidfind(int32_t(m->itemID));
        if (!e) e = menu_ofhandle(reinterpret_cast<HMENU>(UINT_PTR(m->itemID)));
        int cx = 20, cy = 16;
        if (HIMAGELIST l = e && guiobj_at(e) ? menu_imagelist(guiparent(e), 0) : nullptr) ImageList_GetIconSize(l, &cx, &cy);
        m->itemWidth = UINT(cx);
        m->itemHeight = UINT(cy);
        return 1;
    }
    if (guirec_kind(n) == GC_SEPARATOR) {
        bool vert = guirec(n)[RB_STYLE] == ST_VERT;
        m->itemWidth = vert ? 0 : 10;
        m->itemHeight = vert ? 0 : 9;
        return 1;
    }
    wchar_t text[GUI_NAMEMAX + 1];
    entrytext(n, text);
    HFONT own = entryfont(n);
    HDC dc = GetDC(w);
    HGDIOBJ was = SelectObject(dc, own ? own : menufont() ? menufont() : GetStockObject(DEFAULT_GUI_FONT));
    DWORD e = GetTabbedTextExtentW(dc, text, int(wcslen(text)), 0, nullptr);
    int th = HIWORD(e);
    if (!th) {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        th = tm.tmHeight;
    }
    SelectObject(dc, was);
    ReleaseDC(w, dc);
    if (own) DeleteObject(own);
    m->itemWidth = LOWORD(e) + checkwidth();
    m->itemHeight = own ? UINT(th * 1.4) : UINT(GetSystemMetrics(SM_CYMENU) + 2);
    if (guirec_kind(n) == GC_MENU) m->itemWidth += bitmapsize(OBM_MNARROW).cx;
    return 1;
}

namespace {

void menu_checkmark(HDC dc, const RECT& rc, int32_t n, COLORREF text) {
    int cw = checkwidth();
    if (guirec_kind(n) == GC_MENUITEM && guirec(n)[RB_STYLE] == ST_RADIO) {
        int d = std::max(2, (cw + 2) / 3);
        int left = rc.left + int(1.25 * d), top = (rc.top + rc.bottom - d) / 2;
        HBRUSH b = CreateSolidBrush(text);
        HPEN p = CreatePen(PS_SOLID, 1, text);
        HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
        Ellipse(dc, left, top, left + d + 1, top + d + 1);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(b);
        DeleteObject(p);
        return;
    }
    HBITMAP check = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECK));
    if (!check) return;
    BITMAP bm;
    GetObjectW(check, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(mem, check);
    BitBlt(dc, rc.left + cw / 4, (rc.top + rc.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
    SelectObject(mem, was);
    DeleteDC(mem);
    DeleteObject(check);
}

void separatorlines(HDC dc, const RECT& rc) {
    int y = (rc.top + rc.bottom) / 2;
    int right = rc.right > rc.left ? rc.right : rc.left + 1;
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ was = SelectObject(dc, shadow);
    MoveToEx(dc, rc.left, y, nullptr);
    LineTo(dc, right, y);
    SelectObject(dc, light);
    MoveToEx(dc, rc.left, y + 1, nullptr);
    LineTo(dc, right, y + 1);
    SelectObject(dc, was);
    DeleteObject(shadow);
    DeleteObject(light);
}

}  // namespace

void menuitem_draw(const DRAWITEMSTRUCT* d) {
    if (d->CtlType != ODT_MENU) return;
    auto n = int32_t(d->itemData);
    // without item data the call is for the image of a system-drawn entry
    if (!n) menu_drawimage(d);
    if (!n || !guiobj_at(n)) return;
    HDC dc = d->hDC;
    RECT rc = d->rcItem;
    bool separator = guirec_kind(n) == GC_SEPARATOR;
    bool grayed = d->itemState & (ODS_GRAYED | ODS_DISABLED);
    bool selected = (d->itemState & ODS_SELECTED) && !separator;
    int edge = int((recflags(guirec(n)) >> GF_EDGESHIFT) & 15);
    if (edge == 6) edge = 0;
    HFONT own = entryfont(n);
    HGDIOBJ wasfont = own ? SelectObject(dc, own) : nullptr;
    int wasmode = SetBkMode(dc, TRANSPARENT);
    COLORREF text;
    HBRUSH brush;
    if (selected) {
        brush = CreateSolidBrush(edge ? RGB(192, 192, 192) : GetSysColor(COLOR_HIGHLIGHT));
        text = edge ? objforeground(n, GetSysColor(COLOR_MENUTEXT))
                    : GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT);
    } else {
        text = grayed ? GetSysColor(COLOR_GRAYTEXT) : objforeground(n, GetSysColor(COLOR_MENUTEXT));
        brush = edge ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : objbrush(n);
        if (!brush) brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    }
    FillRect(dc, &rc, brush);
    if (edge) {
        RECT frame = rc;
        DrawEdge(dc, &frame, selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (d->itemState & ODS_CHECKED) menu_checkmark(dc, rc, n, text);
    if (separator) {
        separatorlines(dc, rc);
    } else {
        wchar_t caption[GUI_NAMEMAX + 1];
        entrytext(n, caption);
        RECT tr = rc;
        tr.left += checkwidth();
        wchar_t* tab = wcschr(caption, L'\t');
        int len = tab ? int(tab - caption) : -1;
        UINT fmt = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
        if (grayed && !selected) {
            // engraved: a light copy one pixel down and right first
            RECT lit = tr;
            OffsetRect(&lit, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, caption, len, &lit, fmt);
        }
        SetTextColor(dc, text);
        DrawTextW(dc, caption, len, &tr, fmt);
        if (tab) {
            RECT sr = tr;
            sr.left = rc.right - bitmapsize(OBM_MNARROW).cx * 3 / 2 - 2 * checkwidth();
            DrawTextW(dc, tab + 1, -1, &sr, fmt | DT_EXPANDTABS);
        }
    }
    if (!separator) menu_drawimage(d);
    SetBkMode(dc, wasmode);
    if (own) {
        SelectObject(dc, wasfont);
        DeleteObject(own);
    }
    DeleteObject(brush);
}

LRESULT menuchar(int32_t n, wchar_t ch, UINT flags, HMENU menu) {
    wchar_t up = wchar_t(std::towupper(ch));
    if (flags & MF_POPUP) {
        int32_t m = menu_ofhandle(menu);
        if (!m) return 0;
        LRESULT found = 0;
        for (W c = guiobj_at(m)[GO_CHILD]; isref(c) && !found; c = P(c)[GO_NEXT]) {
            int32_t k = guilink_number(c);
            if (guirec_kind(k) != GC_MENU && guirec_kind(k) != GC_MENUITEM) continue;
            wchar_t t[GUI_NAMEMAX + 1];
            entrytext(k, t);
            const wchar_t* amp = wcschr(t, L'&');
            if (amp && amp[1] && wchar_t(std::towupper(amp[1])) == up) found = MAKELRESULT(menu_pos(k) - 1, MNC_EXECUTE);
        }
        return found;
    }
    // the menu bar: a tool button's mnemonic, or an MDI client's, ends the menu loop
    for (int32_t k = 2; k <= int32_t(guiobj_count()); k++) {
        const uint8_t* r = guirec_try(k);
        if (!r || r[RB_KIND] != SK_WINDOW || guiparent(k) != n) continue;
        if (r[RB_CLASS] == GC_MDICLIENT) return MAKELRESULT(0, MNC_CLOSE);
        UINT id;
        if (r[RB_CLASS] == GC_TOOLCONTROL &&
            SendMessageW(recget<HWND>(r, WR_WINDOW), TB_MAPACCELERATORW, up, reinterpret_cast<LPARAM>(&id)))
            return MAKELRESULT(0, MNC_CLOSE);
    }
    return 0;
}

void menu_skipseparator(int32_t item) {
    if (guirec_kind(item) != GC_SEPARATOR) {
        lasthighlight = item;
        return;
    }
    int32_t last = lasthighlight;
    bool samemenu = last > 0 && guiobj_at(last) && guiparent(last) == guiparent(item);
    bool up = samemenu && menu_pos(last) > menu_pos(item);
    // the first entry going up, or the last going down, ends the movement
    if (up ? menu_pos(item) == 1 : !menu_sibling(item, 1)) return;
    UINT vk = up ? VK_UP : VK_DOWN;
    LPARAM lp = LPARAM((1u << 31) | (1u << 30) | (1u << 28) | (1u << 24) | (MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16) | 1);
    if (menuloopwindow) PostMessageW(menuloopwindow, WM_KEYDOWN, vk, lp);
    lasthighlight = -1;
}

void menumessage(int32_t n, HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITMENUPOPUP:
        if (!n || toplevel(n)) focusback = GetFocus();
        if (int32_t m = menu_ofhandle(reinterpret_cast<HMENU>(wp))) gui_eventnow(EV_DROPDOWN, m, 0, 0, 0, 0, 0);
        break;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(wp);
        bool closed = flags == 0xFFFF && !lp;
        int32_t item = closed || (flags & MF_POPUP) ? 0 : guictlidfind(int32_t(LOWORD(wp)));
        // an entry that opens a submenu shows the hint of its Menu
        if (!closed && (flags & MF_POPUP) && lp)
            item = menu_ofhandle(GetSubMenu(reinterpret_cast<HMENU>(lp), int(LOWORD(wp))));
        if (closed) {
            // the loop is over: no window takes its keys
            menuloopwindow = nullptr;
            gui_showhint(n);
        }
        if (item && (flags & (MF_SYSMENU | MF_BITMAP))) {
            menuloopwindow = nullptr;
            gui_showhint(n);
            lasthighlight = -1;
        } else if (item) {
            gui_showhint(item);
            if (menuloopwindow && !(flags & MF_MOUSESELECT)) menu_skipseparator(item);
        }
        if (closed && focusback && toplevel(n)) {
            if (IsWindow(focusback)) SetFocus(focusback);
            focusback = nullptr;
        }
        break;
    }
    case WM_ENTERIDLE: menuloopwindow = wp == MSGF_MENU ? reinterpret_cast<HWND>(lp) : nullptr; break;
    default: break;
    }
    (void)w;
}

bool winmenu_message(int32_t n, HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* res) {
    switch (msg) {
    case WM_MEASUREITEM:
        // the structure comes by pointer: never by post
        if (dispatchingpost(w, msg) || !lp || reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType != ODT_MENU)
            return false;
        *res = menu_measure(w, reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        return true;
    case WM_DRAWITEM:
        if (dispatchingpost(w, msg) || !lp || reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType != ODT_MENU)
            return false;
        menuitem_draw(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        *res = TRUE;
        return true;
    case WM_MENUCHAR: {
        LRESULT k = menuchar(n, wchar_t(LOWORD(wp)), HIWORD(wp), reinterpret_cast<HMENU>(lp));
        if (!k) return false;
        *res = k;
        return true;
    }
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_ENTERIDLE:
        menumessage(n, w, msg, wp, lp);
        return false;
    default: return false;
    }
}

int popupmenu(int32_t n) {
    HMENU h = menu_handle(n);
    if (!h) return pumppending(0);
    // characters typed before it opened are not its mnemonics
    MSG m;
    while (PeekMessageW(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {
    }
    gui_markpopup();
    HWND owner = win_containerwindow(1);
    const uint8_t* r = guirec(n);
    float y = recget<float>(r, MR_POPUPY), x = recget<float>(r, MR_POPUPX);
    POINT cursor, at;
    GetCursorPos(&cursor);
    at = cursor;
    HWND parent = menu_window(n);
    if (y < POSN_NONE && x < POSN_NONE && parent) {
        // where its Posn says, in its parent's coordinates
        RECT client;
        GetClientRect(parent, &client);
        PixRect px{}, ref{0, 0, client.right, client.bottom};
        rect_frompos(&px, PosnSize{x, y, 0, 0}, gui_coordsystem(n), ref, gui_ranges(guiparent(n)));
        at = {px.left, px.top};
        ClientToScreen(parent, &at);
        SetCursorPos(at.x, at.y);
        TrackPopupMenu(h, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
        SetCursorPos(cursor.x, cursor.y);
    } else {
        TrackPopupMenu(h, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    }
    // a choice has left its command; a cancelled menu leaves nothing to wait for
    return pumppending(0);
}

namespace {

int classof(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r ? recpropclass(r) : -1;
}

// The first child of object n of class cls (0 for none).
int32_t childof(int32_t n, int cls) {
    W* o = guiobj_at(n);
    for (W c = o ? o[GO_CHILD] : 0; isref(c); c = P(c)[GO_NEXT])
        if (classof(guilink_number(c)) == cls) return guilink_number(c);
    return 0;
}

HWND windowof(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW ? recget<HWND>(r, WR_WINDOW) : nullptr;
}

// The MDI child (0 for none) active in frame's MDIClient.
int32_t activechild(int32_t frame) {
    HWND client = windowof(childof(frame, GC_MDICLIENT));
    return client ? win_objectof(reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0))) : 0;
}

}  // namespace

void mdiframe_setmenus(int32_t frame, int32_t child) {
    int32_t bar = child ? childof(child, GC_MENUBAR) : 0;
    if (!bar) bar = childof(frame, GC_MENUBAR);
    HWND w = windowof(frame);
    HMENU m = menu_handle(bar);
    if (!w || !m) return;
    // only the latest choice counts
    MSG old;
    while (PeekMessageW(&old, w, PM_MDIMENU, PM_MDIMENU, PM_REMOVE)) {
    }
    SendMessageW(w, PM_MDIMENU, reinterpret_cast<WPARAM>(m), 0);
}

void menu_showbar(int32_t bar) {
    int32_t form = guiparent(bar);
    int32_t client = guiparent(form);
    if (classof(client) == GC_MDICLIENT) {
        // an MDI child's bar is its frame's while the child is active
        if (activechild(guiparent(client)) == form) mdiframe_setmenus(guiparent(client), form);
    } else if (childof(form, GC_MDICLIENT)) {
        mdiframe_setmenus(form, activechild(form));
    } else if (HWND w = windowof(form)) {
        SendMessageW(w, PM_MENUBAR, 0, reinterpret_cast<LPARAM>(menu_handle(bar)));
    }
}

void menu_mdiactivated(int32_t child) {
    int32_t client = guiparent(child);
    if (classof(client) == GC_MDICLIENT) mdiframe_setmenus(guiparent(client), child);
}

int accelkey(HWND w, UINT vk, int shift) {
    if (vk == 0 || (vk >= VK_SHIFT && vk <= VK_MENU) || vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)
        return 0;
    if (shift < 0) shift = kbd_shiftstate();
    for (int32_t k = 2; k <= int32_t(guiobj_count()); k++) {
        W* o = guiobj_at(k);
        if (!o || !(recflags(guirec(k)) & GF_ACTIVE)) continue;
        W a = static_cast<W*>(pdata(P(P(o[GO_STORE])[PS_VALUES])))[PVI_ACCEL];
        if (!isref(a) || pocketcount(P(a)) != 2 || val_intat(P(a), 0) != int32_t(vk) || val_intat(P(a), 1) != shift)
            continue;
        // the key belongs to the top-level window the object lies in
        HWND home = menu_window(k);
        if (home && GetAncestor(home, GA_ROOT) == GetAncestor(w, GA_ROOT)) {
            gui_onselect(WM_COMMAND, k);
            return 1;
        }
    }
    return 0;
}

void trimsysmenu(HWND w, int32_t n) {
    const uint8_t* r = guirec_try(n);
    HMENU m = r ? GetSystemMenu(w, FALSE) : nullptr;
    if (!m) return;
    uint32_t f = recflags(r);
    int removed = 0;
    auto drop = [&](UINT command) { removed += RemoveMenu(m, command, MF_BYCOMMAND) != 0; };
    RemoveMenu(m, 7, MF_BYPOSITION);
    if (f & GF_MAXBUTTON) {
        if (!(f & GF_MINBUTTON)) drop(SC_MINIMIZE);
    } else {
        drop(SC_MAXIMIZE);
        if (!(f & GF_MINBUTTON)) {
            drop(SC_RESTORE);
            drop(SC_MINIMIZE);
        }
    }
    if (!(f & GF_MOVEABLE)) drop(SC_MOVE);
    if (!(f & GF_SIZEABLE)) drop(SC_SIZE);
    // the separator above Close goes with the items it parted
    if (removed > 3) RemoveMenu(m, UINT(5 - removed), MF_BYPOSITION);
    RemoveMenu(m, SC_TASKLIST, MF_BYCOMMAND);
}
