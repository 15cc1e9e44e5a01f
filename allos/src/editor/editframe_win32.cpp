// The editor frame's windows: the top-level frame, the subclassed MDI
// client, the Window menu's commands and the children's maximised state.
#include "editor/editframe_win32.h"

#include "appshell/devforms.h"
#include "appshell/devmargin.h"
#include "appshell/devwin.h"
#include "editor/editframe.h"
#include "editor/editwin_win32.h"
#include "editor/jwm.h"
#include "state/settings.h"
#include "tools/devframe_win32.h"
#include "tools/dock_win32.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"
#include "winshell/wintoolbar.h"
#include "winshell/winutil.h"

HWND editorframe, editorclient;

namespace {

WNDPROC clientold;
int32_t laststate = EF_NORMAL;
HMENU lastmenu;

// The frame's own messages.
constexpr UINT EFM_HIDE = 2210, EFM_FRAMEMENUS = DM_FRAMEMENUS, EFM_INSTALLMENU = DM_BEFORESHOW,
               EFM_MENUBAR = DM_MENUBAR, EFM_MENU = DM_MENU, EFM_OWNEDGE = DM_OWNEDGE, EFM_FORWARD = DM_RESTORE,
               EFM_SETCLIENT = DM_SETCLIENT, EFM_MOVE = DM_RECREATED;
constexpr int FRAMEICONS = 10;

int32_t settingstate() { return int32_t(setting_int(u"EditorState", EF_NORMAL)); }

HWND activechild(HWND client) {
    return client ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

bool childmaximised(HWND client) {
    BOOL max = FALSE;
    if (client) SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&max));
    return max;
}

bool docked(HWND client) { return window_prop_get(client, WP_DOCKPANE) && win_ischild(client) && GetParent(client); }

void redrawmenubar(HWND w) {
    if (!SendMessageW(w, EFM_FRAMEMENUS, 0, 0)) DrawMenuBar(w);
}

// Install menu (its popup n) as the client's Window menu.
void setwindowmenu(HWND client, HMENU menu, int n) {
    SendMessageW(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                 reinterpret_cast<LPARAM>(GetSubMenu(menu, n)));
}

void destroymenuprop(intptr_t m) {
    if (m) DestroyMenu(reinterpret_cast<HMENU>(m));
}

// The Window menu's commands: whether handled here (else default processing).
bool windowcommand(HWND client, UINT id) {
    switch (id) {
    case EFC_CASCADE: SendMessageW(client, WM_MDICASCADE, 0, 0); return true;
    case EFC_TILEVERT: SendMessageW(client, WM_MDITILE, MDITILE_VERTICAL, 0); return true;
    case EFC_TILEHORZ: SendMessageW(client, WM_MDITILE, MDITILE_HORIZONTAL, 0); return true;
    case EFC_ARRANGE: SendMessageW(client, WM_MDIICONARRANGE, 0, 0); return true;
    default: break;
    }
    // the View menu's mark columns, then like the child list: default processing
    if (tsmflip(int32_t(id))) return false;
    if (id >= EFC_FIRSTCHILD && id <= EFC_LASTCHILD) return false;
    if (HWND child = activechild(client)) SendMessageW(child, WM_COMMAND, id, 0);
    return true;
}

UINT commandof(UINT msg, WPARAM wp, LPARAM lp) {
    return msg == WM_MENUCOMMAND ? GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)) : LOWORD(wp);
}

bool menutracking(UINT msg) { return msg == WM_INITMENUPOPUP || msg == WM_MENUSELECT || msg == WM_ENTERIDLE; }

// The editors inside the frame, as the table's records hold their windows.
int32_t insideframe(W hwnd, int32_t) { return editor_belongs(editwin_handle(hwnd)); }
// Closing the frame: whether the editors inside it refuse it (asked about
// changes, those bound to names closed).
// Fixing may signal an error, which refuses the close.
bool closerefused() {
    bool refused = true;
    if (jwm_table()) jwm_sheltered([&] { refused = jwm_closeedits(insideframe, 5) != 0; });
    else refused = false;
    return refused;
}

LRESULT CALLBACK clientproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_DESTROY:
        window_prop_delete(w, PROP_FRAMEMENU);
        if (w == editorclient) editorclient = nullptr;
        if (w == editorframe) editorframe = nullptr;
        break;
    case WM_SIZE: SendMessageW(w, WM_MDIICONARRANGE, 0, 0); break;
    case WM_CLOSE:
        if (closerefused()) return 0;
        break;
    case WM_ERASEBKGND:
        if (childmaximised(w)) return 1;
        break;
    case WM_LBUTTONDOWN: SetFocus(w); break;
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (windowcommand(w, commandof(msg, wp, lp))) return 0;
        break;
    case WM_MDICREATE: {
        auto* cs = reinterpret_cast<MDICREATESTRUCTW*>(lp);
        HWND active = activechild(w);
        int32_t activestate = active ? editor_childstate(w, EF_NORMAL) : -1;
        if (docked(w)) SendMessageW(GetParent(w), DM_LAYOUT, 0, 0);
        int32_t children = 0;
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children++;
        if (editor_newmaximised(activestate, children, laststate, settingstate())) {
            cs->style |= WS_MAXIMIZE;
            // the form's creation block: its flags word tells it not to place itself
            if (cs->lParam) reinterpret_cast<int32_t*>(cs->lParam)[1] |= int32_t(DF_MDIFREE);
        } else {
            cs->style &= ~WS_MAXIMIZE;
        }
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        LRESULT r = CallWindowProcW(clientold, w, msg, wp, lp);
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        // hidden until its owner shows it
        if (r) ShowWindow(reinterpret_cast<HWND>(r), SW_HIDE);
        return r;
    }
    case WM_MDIDESTROY: {
        laststate = editor_closedstate(activechild(w) ? editor_childstate(w, EF_NORMAL) : -1, laststate);
        wchar_t text[12];
        wsprintfW(text, L"%d", laststate);
        frame_store(u"EditorState", reinterpret_cast<const char16_t*>(text));
        LRESULT r = CallWindowProcW(clientold, w, msg, wp, lp);
        InvalidateRect(w, nullptr, TRUE);
        return r;
    }
    case EFM_INSTALLMENU: laststate = settingstate(); return 0;
    case EFM_MENUBAR: {
        auto menu = reinterpret_cast<HMENU>(lp);
        if (menu && menu != lastmenu) {
            setwindowmenu(w, menu, childmaximised(w) ? 4 : 3);
            lastmenu = menu;
        }
        redrawmenubar(GetParent(w));
        return 1;
    }
    case EFM_MOVE: editor_move(w, reinterpret_cast<HWND>(wp)); return 0;
    case EFM_MENU: return window_prop_get(w, PROP_FRAMEMENU);
    case EFM_OWNEDGE: return childmaximised(w) ? -1 : 2048;
    default:
        if (menutracking(msg)) {
            if (HWND c = activechild(w)) return SendMessageW(c, msg, wp, lp);
            return 0;
        }
        break;
    }
    return CallWindowProcW(clientold, w, msg, wp, lp);
}

}  // namespace

int32_t editor_laststate() { return laststate; }

namespace {

// The MDI client of a frame: its child 0x8000, or the frame itself.
HWND clientof(HWND frame) {
    HWND c = GetDlgItem(frame, EDITORCLIENT_ID);
    return c ? c : frame;
}

// The form of one moved child made again inside target, as it was: its
// title, placement, size in cells and toolbar states; null when none could be made.
HWND moveform(HWND target, HWND child) {
    HWND text = textofform(child);
    const int32_t id = text ? devwinsvc.idof(text) : -1;
    if (id < 0) return nullptr;
    WINDOWPLACEMENT place{sizeof place};
    GetWindowPlacement(child, &place);
    wchar_t title[256];
    GetWindowTextW(child, title, 256);
    const int32_t kind = devwinsvc.kindof(text) == DW_TRACER ? DW_TRACER : DW_EDITOR;
    const uint32_t flags = editonly_standin() ? DF_EDITONLY | DF_UNDOCKED | DF_CHILD | DF_NOFOCUS
                                              : (editorframe ? DF_UNDOCKED : 0) | DF_CHILD | DF_NOFOCUS;
    HWND form = traceopen(kind, id, 0, 0, title, target, nullptr, flags | DF_HIDDEN | DF_KEEPPOS, nullptr);
    HWND moved = form ? textofform(form) : nullptr;
    if (!moved) return nullptr;
    SetWindowLongW(moved, 0, 1);
    ShowWindow(form, SW_SHOWNA);
    SetWindowTextW(form, title);
    // a maximised child comes back restored; the active one is maximised at the end
    if (place.showCmd == SW_SHOWMAXIMIZED) place.showCmd = SW_SHOWNORMAL;
    place.showCmd = place.showCmd == SW_SHOWMINIMIZED ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
    SetWindowPlacement(form, &place);
    RECT c;
    GetClientRect(moved, &c);
    const SIZE cell = devcell();
    devwinsvc.sized(moved, c.right / cell.cx, c.bottom / cell.cy);
    if (HWND tb = GetDlgItem(form, DFC_TOOLBAR)) toolbarstates(moved, tb);
    return form;
}

}  // namespace

void editor_move(HWND target, HWND source) {
    if (!target || !source) return;
    HWND from = clientof(source), to = clientof(target);
    if (from == to) return;
    HWND active = activechild(from), newactive = nullptr;
    const bool maximised = childmaximised(from);
    HWND children[DEVIDS];
    int n = 0;
    for (HWND c = GetWindow(from, GW_CHILD); c && n < DEVIDS; c = GetWindow(c, GW_HWNDNEXT))
        if (!GetWindow(c, GW_OWNER)) children[n++] = c;   // not the icon titles
    for (int i = 0; i < n; i++) {
        HWND made = moveform(to, children[i]);
        if (children[i] == active) newactive = made;
    }
    for (int i = 0; i < n; i++) SendMessageW(from, WM_MDIDESTROY, reinterpret_cast<WPARAM>(children[i]), 0);
    if (newactive) {
        SendMessageW(to, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(newactive), 0);
        if (maximised) SendMessageW(to, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(newactive), 0);
    }
    const UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN;
    RedrawWindow(source, nullptr, nullptr, redraw);
    RedrawWindow(target, nullptr, nullptr, redraw);
}

HWND editor_client(HWND parent, const RECT* r, bool named) {
    CLIENTCREATESTRUCT ccs{nullptr, EFC_FIRSTCHILD};
    HWND c = CreateWindowExW(0, L"MDICLIENT", named ? L"Editor" : nullptr,
                             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, r->left, r->top,
                             r->right - r->left, r->bottom - r->top, parent,
                             reinterpret_cast<HMENU>(intptr_t(EDITORCLIENT_ID)), shellinstance, &ccs);
    if (!c) return nullptr;
    clientold = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(clientproc)));
    editorclient = c;
    laststate = settingstate();
    // the Editor pane is the docked client, or the top-level frame around it
    dock_register(named ? c : parent, nullptr, PANE_EDITOR, 9);
    return c;
}

HWND editor_create(HWND parent, const RECT* r, DWORD style) {
    HWND made;
    if (style & WS_CHILD) {
        made = editor_client(parent, r, true);
    } else {
        made = CreateWindowExW(0, classname(L"QuorelEditor"), L"Editor", style, r->left, r->top, r->right - r->left,
                               r->bottom - r->top, parent, nullptr, shellinstance, nullptr);
    }
    if (!made || !editorclient) return made;
    HMENU menu = LoadMenuW(shellinstance, MAKEINTRESOURCEW(editonly_standin() ? 1211 : 1201));
    if (HMENU wm = LoadMenuW(shellinstance, L"WindowMenu"); menu && wm) {
        InsertMenuW(menu, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(wm, 0)), L"&Window");
        // the popup now belongs to the frame's menu
        RemoveMenu(wm, 0, MF_BYPOSITION);
        DestroyMenu(wm);
    }
    if (menu) window_prop_set(editorclient, PROP_FRAMEMENU, reinterpret_cast<intptr_t>(menu), destroymenuprop);
    if (!(style & WS_CHILD)) PostMessageW(made, EFM_SETCLIENT, reinterpret_cast<WPARAM>(editorclient), 1);
    return made;
}

HWND editor_dockcreate(uint32_t, const DockCreateParams* p) {
    RECT r{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    if (p->width != DOCK_DEFAULTPOS) r = RECT{p->x, p->y, p->x + p->width, p->y + p->height};
    return editor_create(p->parent, &r, p->style);
}

HWND editor_ensure() {
    if (!editorclient) {
        // the docking framework's Editor pane, docked in the session window when it was left docked
        if (DockPane* p = dock_findkey(PANE_EDITOR); p && p->create) {
            dock_show(dock_savedflags(p->key, p->flags) & PF_DOCKED ? sessionwindow : nullptr, PANE_EDITOR, nullptr);
        } else {
            RECT r{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
            editor_create(nullptr, &r, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
        }
        if (editorframe) ShowWindow(editorframe, SW_SHOWNA);
    } else if (!editorframe) {
        SendMessageW(GetParent(editorclient), EFM_FORWARD, 0, 0);
    }
    return editorclient;
}

void editor_closeempty() {
    if (!editorclient || activechild(editorclient)) return;
    if (editorframe) DestroyWindow(editorframe);
    else ShowWindow(GetParent(editorclient), SW_MINIMIZE);
}

bool editor_ischild(HWND w) { return w && editorclient && GetParent(w) == editorclient; }

void editor_activate(HWND w) {
    if (!editor_ischild(w)) return;
    SendMessageW(editorclient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    if (!editorframe) SendMessageW(GetParent(editorclient), EFM_FORWARD, 0, 0);
}

int32_t editor_childstate(HWND client, int32_t def) {
    HWND c = activechild(client);
    WINDOWPLACEMENT p{sizeof p};
    if (!c || !GetWindowPlacement(c, &p)) return def;
    return int32_t(p.showCmd);
}

int32_t editor_belongs(HWND w) {
    // a docked frame is its client
    HWND frame = editorframe ? editorframe : editorclient;
    if (!w || !frame) return 0;
    HWND top = w;
    for (; top; top = GetParent(top)) {
        if (top == frame) return 1;
        if (!(GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD)) break;
    }
    for (HWND o = top; o; o = GetWindow(o, GW_OWNER))
        if (o == frame) return 1;
    return 0;
}

LRESULT CALLBACK editor_frameproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    const bool child = win_ischild(w);
    switch (msg) {
    case WM_CREATE: {
        editorframe = w;
        dlg_subclass(w, L"Editor", 119, 0);
        RECT none{};
        if (HWND c = editor_client(w, &none, false)) ShowWindow(c, SW_SHOW);
        setwindowicons(w, FRAMEICONS);
        return 0;
    }
    case WM_CLOSE:
        if (closerefused()) return 0;
        break;
    case WM_DESTROY:
        if (!child) SetMenu(w, nullptr);
        if (w == editorframe) editorframe = nullptr;
        break;
    case WM_SIZE:
        // the client fills the frame; no default processing
        if (!child && editorclient) MoveWindow(editorclient, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (editorclient && windowcommand(editorclient, commandof(msg, wp, lp))) return 0;
        break;
    case EFM_HIDE: ShowWindow(w, SW_HIDE); return 0;
    case EFM_SETCLIENT:
    case EFM_INSTALLMENU: {
        auto menu = editorclient ? reinterpret_cast<HMENU>(window_prop_get(editorclient, PROP_FRAMEMENU)) : nullptr;
        if (menu && !child) SetMenu(w, menu);
        if (menu && editorclient) setwindowmenu(editorclient, menu, 3);
        redrawmenubar(w);
        if (msg == EFM_INSTALLMENU && editorclient) SendMessageW(editorclient, EFM_INSTALLMENU, 0, 0);
        return 0;
    }
    case EFM_MENUBAR:
    case EFM_MENU:
        return editorclient ? SendMessageW(editorclient, msg, wp, lp) : 0;
    case EFM_MOVE: editor_move(w, reinterpret_cast<HWND>(wp)); return 0;
    default:
        if (menutracking(msg)) {
            if (HWND c = activechild(editorclient)) return SendMessageW(c, msg, wp, lp);
            return 0;
        }
        break;
    }
    if (child) return DefWindowProcW(w, msg, wp, lp);
    return DefFrameProcW(w, editorclient, msg, wp, lp);
}
