#include "winshell/windevform.h"
#include "winshell/winsession.h"
#include "winshell/wincells.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <cwchar>

#include "appshell/devforms.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/sessform.h"
#include "editor/editframe_win32.h"
#include "exec/startup.h"
#include "session/editbyname.h"
#include "state/settings.h"
#include "state/thread.h"
#include "winshell/winclass.h"
#include "winshell/windevshow.h"
#include "winshell/winprops.h"
#include "winshell/winsessform.h"
#include "winshell/winsesskeys.h"
#include "winshell/winstatusruler.h"
#include "winshell/winmargin.h"
#include "editor/jwm.h"
#include "tools/droptarget_win32.h"
#include "tools/valuetip_win32.h"
#include "winshell/winmenuupd.h"
#include "winshell/wintoolbar.h"
#include "winshell/winutil.h"

namespace {

// ---- stand-ins until the session window, the cells and the editor come ----

HWND nowindow_standin() { return nullptr; }

// The session's cell and font; the system's fixed font where no session
// made the fonts.
SIZE cellsize() { return SIZE{aplcell.width, aplcell.height}; }
HFONT aplfont() { return aplfonts[0] ? aplfonts[0] : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)); }

// An empty character window where the editor's rows will be painted.
void paint_standin(HWND, HDC dc, const RECT* r) { FillRect(dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); }

int openingkind = DW_EDITOR;   // the kind of the form traceopen is making

// The stand-in window manager's AB: the save question, then the form closes.
void endedit(void* text, int32_t code) {
    auto w = static_cast<HWND>(text);
    if (confirmexit(devwinsvc.idof(w), code)) closeform(0, w);
}

}  // namespace

DevFormServices devformsvc = {
    .sessionform = [] { return sessionform; },
    .sessionwindow = [] { return sessionwindow; },
    .smwindow = nowindow_standin,
    .cellsize = cellsize,
    .aplfont = aplfont,
    .paint = paint_standin,
};

void windevform_install() {
    devshellhooks.show = [](void* w) { showidewindow(static_cast<HWND>(w)); };
    devshellhooks.endedit = endedit;
}

namespace {

// The creation block handed to a form.
struct FormBlock {
    int32_t id, flags;
};

bool setting_on(const char16_t* name, int def) { return setting_int(name, def) != 0; }

bool isclass(HWND w, const wchar_t* base) {
    wchar_t name[128];
    return w && GetClassNameW(w, name, 128) && std::wcscmp(name, classname(base)) == 0;
}

int heightof(HWND w) {
    RECT r{};
    if (w) GetWindowRect(w, &r);
    return r.bottom - r.top;
}

int rulerheight() { return devcell().cy + 2; }

void place(HDWP* dwp, HWND w, const DevRect& r) {
    if (w && *dwp)
        *dwp = DeferWindowPos(*dwp, w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

FormRects rectsof(HWND form) {
    RECT c;
    GetClientRect(form, &c);
    return formrects(c.right, c.bottom, heightof(GetDlgItem(form, DFC_STATUS)), heightof(GetDlgItem(form, DFC_TOOLBAR)));
}

// What the form's layout gives its text window for a size.
struct FitContext {
    HWND form, text;
};
void fitsize(void* ctx, int w, int h, int* tw, int* th) {
    auto* f = static_cast<FitContext*>(ctx);
    SetWindowPos(f->form, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT c{};
    GetClientRect(f->text, &c);
    *tw = c.right;
    *th = c.bottom;
}

// The focus window's destructor-less property: the window kept as it was.
void settextprop(HWND text, int32_t key, intptr_t value) { window_prop_set(text, key, value, nullptr); }

}  // namespace

SIZE devcell() {
    SIZE c = devformsvc.cellsize();
    return {c.cx > 0 ? c.cx : 1, c.cy > 0 ? c.cy : 1};
}

HWND formoftext(HWND text) { return text ? GetParent(GetParent(text)) : nullptr; }
HWND textofform(HWND form) { return form ? GetDlgItem(GetDlgItem(form, DFC_CONTAINER), DFC_TEXT) : nullptr; }
HWND formof(HWND w) {
    HWND form = formoftext(w);
    return form && (istraceform(form) || isclass(form, L"QuorelTraceFormPopup")) ? form : w;
}

HWND traceopen(int kind, int id, int columns, int rows, const wchar_t* title, HWND parent, HWND owner,
               uint32_t flags, HMENU menu) {
    flags = formopenflags(flags);
    if (!owner) owner = devformsvc.sessionform();
    // The Debugger and Editor panes come with the window manager: without
    // them an undocked form is owned, by its owner (a tracer) or the session
    // form (an editor), and stays a top-level window.
    if (parent) flags |= DF_CHILD;
    else parent = kind == DW_TRACER || !(flags & DF_UNDOCKED) ? owner : devformsvc.sessionform();
    openingkind = kind;
    int mdi = 0;
    HWND form = traceformcreate(id, title, parent, flags, menu, &mdi);
    if (!form) return nullptr;
    HWND text = textofform(form);
    // a form whose text window could not be made shows nothing
    if (!text) {
        DestroyWindow(form);
        return nullptr;
    }
    // an MDI child its client opened maximised keeps its place
    if (!(flags & (DF_KEEPPOS | DF_EDITONLY)) && !(mdi && IsZoomed(form)))
        formplace(form, owner, kind, columns, rows, false, flags);
    SetWindowLongW(text, 0, 1);
    RECT c;
    GetClientRect(text, &c);
    SIZE cc = devcell();
    if (c.right / cc.cx && c.bottom / cc.cy) devwinsvc.sized(text, c.right / cc.cx, c.bottom / cc.cy);
    if (!(flags & DF_HIDDEN)) ShowWindow(form, SW_SHOWNA);
    if (!(flags & DF_NOFOCUS)) SetFocus(form);
    return form;
}

HWND traceformcreate(int id, const wchar_t* title, HWND parent, uint32_t flags, HMENU menu, int* mdi) {
    HWND focus = GetFocus();
    wchar_t caption[320];
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    formtitle(reinterpret_cast<const char16_t*>(title), reinterpret_cast<char16_t*>(caption), 320);
    bool editonly = flags & DF_EDITONLY;
    int size = editonly ? CW_USEDEFAULT : 200;
    *mdi = 0;
    FormBlock block{id, int32_t(flags)};
    bool child = flags & DF_CHILD, popup = flags & DF_POPUP;
    if (!child) {
        if (parent && parent == devformsvc.sessionform() && setting_on(u"VentroMode", 0) &&
            setting_on(u"SessionOnTop", 0))
            parent = nullptr;
        if (editonly) parent = nullptr;
    }
    HMENU loaded = !child && !menu && !popup ? LoadMenuW(shellinstance, MAKEINTRESOURCEW(editonly ? 1211 : 1201))
                                             : nullptr;
    if (loaded) menu = loaded;
    DWORD style = child ? WS_CHILD | WS_CLIPSIBLINGS
                  : popup ? WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER
                          : WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    // a form inside the editor frame is made by its MDI client, which decides whether it opens maximised
    if (child && parent && parent == editorclient) {
        MDICREATESTRUCTW cs{classname(L"QuorelTraceForm"), caption, shellinstance, CW_USEDEFAULT, CW_USEDEFAULT,
                            size, size, WS_CLIPSIBLINGS, reinterpret_cast<LPARAM>(&block)};
        HWND form = reinterpret_cast<HWND>(SendMessageW(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
        *mdi = 1;
        if (form) settextprop(textofform(form), PROP_RETURNFOCUS, reinterpret_cast<intptr_t>(focus));
        return form;
    }
    HWND form = CreateWindowExW(popup && !child ? WS_EX_TOOLWINDOW : 0,
                                classname(popup ? L"QuorelTraceFormPopup" : L"QuorelTraceForm"), caption, style,
                                CW_USEDEFAULT, CW_USEDEFAULT, size, size, parent, child ? nullptr : menu,
                                shellinstance, &block);
    // the caller decides what a missing form means
    if (!form) {
        if (loaded) DestroyMenu(loaded);
        return nullptr;
    }
    settextprop(textofform(form), PROP_RETURNFOCUS, reinterpret_cast<intptr_t>(focus));
    return form;
}

void formplace(HWND form, HWND owner, int kind, int columns, int rows, bool keep, uint32_t flags) {
    bool child = win_ischild(form);
    if (!columns || !rows || (child && kind != DW_EDITOR) || (!child && IsZoomed(form))) return;
    HWND text = textofform(form);
    SIZE cell = devcell();
    int wantw = columns * cell.cx, wanth = rows * cell.cy;
    RECT fr{}, tr{};
    GetWindowRect(form, &fr);
    GetClientRect(text, &tr);
    int framew = (fr.right - fr.left) - tr.right, frameh = (fr.bottom - fr.top) - tr.bottom;
    FormCascade cascade = formcascade(kind, cell.cx, cell.cy);
    POINT at{cascade.firstx, cascade.firsty};
    if (child || keep) {
        at = {fr.left, fr.top};
        if (child) ScreenToClient(GetParent(form), &at);
    } else if (owner && owner != devformsvc.sessionform() && (win_isnormal(owner) || win_ischild(owner))) {
        RECT o;
        GetWindowRect(owner, &o);
        at = {o.left + cascade.stepx, o.top + cascade.stepy};
    } else if (setting_on(u"VentroMode", 0) && setting_on(u"VentroModeSavePosition", 0) && !(flags & DF_POPUP)) {
        DevBox kept{};
        devwinsvc.keptrect(kind, &kept, false);
        if (kept.right > kept.left && kept.bottom > kept.top) {
            MoveWindow(form, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top, TRUE);
            return;
        }
    }
    int w = wantw + framew, h = wanth + frameh;
    MoveWindow(form, at.x, at.y, w, h, TRUE);
    FitContext ctx{form, text};
    formfit(&w, &h, wantw, wanth, cell.cx, cell.cy, GetSystemMetrics(SM_CXVIRTUALSCREEN),
            GetSystemMetrics(SM_CYVIRTUALSCREEN), fitsize, &ctx);
}

void formchildren(HWND form, int id, uint32_t flags) {
    RECT c;
    GetClientRect(form, &c);
    HWND container = CreateWindowExW(flags & DF_POPUP ? 0 : WS_EX_CLIENTEDGE, classname(L"QuorelTraceContainer"),
                                     L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, c.right, c.bottom,
                                     form, reinterpret_cast<HMENU>(intptr_t(DFC_CONTAINER)), shellinstance,
                                     reinterpret_cast<void*>(intptr_t(flags)));
    if (!container) return;
    GetClientRect(container, &c);
    HWND text = CreateWindowExW(0, classname(L"QuorelTrace"), L"", WS_CHILD | WS_VISIBLE, 0, 0, c.right, c.bottom,
                                container, reinterpret_cast<HMENU>(intptr_t(DFC_TEXT)), shellinstance,
                                reinterpret_cast<void*>(intptr_t(id)));
    uint32_t kind = devwinsvc.editkind(text);
    if ((kind == EDT_FUNCTION || (kind & EDT_SCRIPT)) && setting_on(u"RulersOnEdit", 0) && !(flags & DF_NORULER))
        ruler_create(container);
    if (!(flags & DF_NOTOOLBAR)) maketoolbar(form, text);
    if ((flags & DF_TREE) && !(flags & DF_POPUP)) treecreate(text);
    if (setting_on(u"StatusOnEdit", 1) && !(flags & DF_NOSTATUS)) statusbar_create(form);
    formlayout(form);
    containerlayout(container);
}

void formlayout(HWND form) {
    FormRects r = rectsof(form);
    HWND status = GetDlgItem(form, DFC_STATUS), tool = GetDlgItem(form, DFC_TOOLBAR);
    HWND tree = GetDlgItem(form, DFC_TREE);
    HDWP dwp = BeginDeferWindowPos(4);
    place(&dwp, status, r.status);
    place(&dwp, tool, r.toolbar);
    // the tree pane's docking host places the pane and the container beside
    // it; without a host the pane takes its width at the left
    if (tree) {
        RECT t;
        GetWindowRect(tree, &t);
        DevRect pane = r.container;
        pane.right = pane.left + (t.right - t.left);
        place(&dwp, tree, pane);
        r.container.left = pane.right;
    }
    place(&dwp, GetDlgItem(form, DFC_CONTAINER), r.container);
    if (dwp) EndDeferWindowPos(dwp);
    if (status) statusbar_parts(status);
}

void containerlayout(HWND container) {
    RECT c;
    GetClientRect(container, &c);
    HWND ruler = GetDlgItem(container, DFC_RULER);
    DevRect rr, tr;
    containerrects(c.right, c.bottom, ruler ? rulerheight() : 0, &rr, &tr);
    HDWP dwp = BeginDeferWindowPos(2);
    place(&dwp, ruler, rr);
    place(&dwp, GetDlgItem(container, DFC_TEXT), tr);
    if (dwp) EndDeferWindowPos(dwp);
}

void formlayoutquery(HWND form, RECT* out) {
    DevRect c = rectsof(form).container;
    *out = {c.left, c.top, c.right, c.bottom};
}

void treecreate(HWND text) {
    HWND form = formoftext(text);
    if (!devwinsvc.hastree(text) || GetDlgItem(form, DFC_TREE)) return;
    // The pane's record, owned by the property store; the outline the
    // editor gives fills the tree view.
    void* pane = std::calloc(1, 80);
    if (!pane) return;
    *static_cast<HWND*>(pane) = form;
    window_prop_set(form, PROP_TREEPANE, reinterpret_cast<intptr_t>(pane),
                    [](intptr_t p) { std::free(reinterpret_cast<void*>(p)); });
    int width = int(setting_int(u"Editor\\TreeSize", 150));
    RECT c;
    GetClientRect(form, &c);
    CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, 0, 0, width,
                    c.bottom, form, reinterpret_cast<HMENU>(intptr_t(DFC_TREE)), shellinstance, nullptr);
}

void treetoggle(HWND text) {
    HWND form = formoftext(text);
    if (HWND tree = GetDlgItem(form, DFC_TREE)) {
        SetFocus(text);
        SendMessageW(form, DWM_TREEREMOVE, 0, reinterpret_cast<LPARAM>(tree));
        DestroyWindow(tree);
        window_prop_delete(form, PROP_TREEPANE);
    } else {
        treecreate(text);
    }
    formlayout(form);
    SendMessageW(form, DWM_TOOLSTATES, 0, 0);
}

void statuslinetoggle(int id, int mode) {
    HWND text = devwindow(id), form = formoftext(text);
    if (!form) return;
    HWND status = GetDlgItem(form, DFC_STATUS);
    if (mode == 0 && status) DestroyWindow(status);
    if (mode == 1 && !status) {
        statusbar_create(form);
        SendMessageW(text, DWM_STATUSAGAIN, WPARAM(-1), 0);
    }
    formlayout(form);
}

void fontchanged(int id) {
    if (HWND w = devwindow(id)) SendMessageW(w, DWM_STATUSAGAIN, WPARAM(-1), 0);
}

bool istraceform(HWND w) { return isclass(w, L"QuorelTraceForm"); }

bool istraceclass(HWND w) {
    return isclass(w, L"QuorelTrace") || isclass(w, L"QuorelTraceForm") || isclass(w, L"QuorelTSM");
}

HWND tooltipcreate(HWND text) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, text, nullptr,
                               shellinstance, nullptr);
    if (!tip) return nullptr;
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(devformsvc.aplfont()), 0);
    settextprop(text, PROP_TOOLTIP, reinterpret_cast<intptr_t>(tip));
    return tip;
}

namespace {

// Set while dragtracers moves the others, whose moves take nobody along.
bool dragging;
// Raised while a scroll bar message of a form is handled: the bars then
// change only their positions.  Set while the bars are updated.
int scrolling;
bool updatingbars;

// The container's scroll bars from the editor's scroll state.
void updatebars(HWND form) {
    if (updatingbars) return;
    HWND text = textofform(form), container = GetDlgItem(form, DFC_CONTAINER);
    DevScroll v{}, h{};
    if (!container || !devwinsvc.scrollstate(text, &v, &h)) return;
    withflag(updatingbars, [&] {
        for (auto [bar, state] : {std::pair{SB_VERT, &v}, std::pair{SB_HORZ, &h}}) {
            SCROLLINFO info{sizeof info, UINT(scrolling ? SIF_POS : SIF_RANGE | SIF_PAGE | SIF_POS), state->min,
                            state->max, UINT(state->page), state->pos, 0};
            SetScrollInfo(container, bar, &info, TRUE);
        }
        return 0;
    });
}

// A top-level form's move or reorder: kept behind the last used development
// window unless the system raises windows under the pointer, and the other
// tracers dragged along.
void formposchanging(HWND form, WINDOWPOS* p) {
    if (win_ischild(form) || IsIconic(form)) return;
    BOOL tracking = FALSE;
    SystemParametersInfoW(SPI_GETACTIVEWINDOWTRACKING, 0, &tracking, 0);
    HWND last = IsWindow(lasttoplevel) ? lasttoplevel : nullptr;
    HWND lasttext = last == devformsvc.sessionform() ? devformsvc.sessionwindow() : textofform(last);
    if (!tracking && last && devwinsvc.windoworder(textofform(form), lasttext)) p->flags |= SWP_NOZORDER;
    if (!(p->flags & SWP_NOMOVE)) {
        RECT r;
        GetWindowRect(form, &r);
        dragtracers(form, {p->x - r.left, p->y - r.top});
    }
}

}  // namespace

void dragtracers(HWND form, POINT offset) {
    HWND text = textofform(form);
    if (dragging || devwinsvc.kindof(text) != DW_TRACER || !(GetKeyState(VK_SHIFT) & 0x8000)) return;
    if (!offset.x && !offset.y) return;
    bool all = GetKeyState(VK_CONTROL) & 0x8000;
    withflag(dragging, [&] {
        devwindows_each([&](HWND t) {
            if (t == text || devwinsvc.kindof(t) != DW_TRACER || (!all && !devwinsvc.windoworder(text, t))) return;
            HWND f = formoftext(t);
            RECT r;
            GetWindowRect(f, &r);
            SetWindowPos(f, nullptr, r.left + offset.x, r.top + offset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        return 0;
    });
}

namespace {

// A form's default processing: an MDI child's through its client.
LRESULT formdefault(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD ? DefMDIChildProcW(w, msg, wp, lp)
                                                             : DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

LRESULT CALLBACK traceformproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE: SetWindowLongW(w, 0, LONG(thr_curtid())); break;
    case WM_CREATE: {
        const void* params = reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams;
        // an MDI child's block comes through its client's creation record
        if (params && (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD))
            params = reinterpret_cast<const void*>(static_cast<const MDICREATESTRUCTW*>(params)->lParam);
        auto* b = static_cast<const FormBlock*>(params);
        if (b) formchildren(w, b->id, uint32_t(b->flags));
        break;
    }
    case WM_DESTROY: {
        ShowWindow(w, SW_HIDE);
        if (setting_on(u"VentroMode", 0) && setting_on(u"VentroModeSavePosition", 0) &&
            !isclass(w, L"QuorelTraceFormPopup") && !IsIconic(w)) {
            RECT r;
            GetWindowRect(w, &r);
            DevBox kept{r.left, r.top, r.right, r.bottom};
            devwinsvc.keptrect(devwinsvc.kindof(textofform(w)), &kept, true);
        }
        if (lasttoplevel == w) lasttoplevel = nullptr;
        for (int32_t key : {PROP_TREEPANE, PROP_SHOWSTATE}) window_prop_delete(w, key);
        break;
    }
    case WM_SIZE:
    case PM_FONTS: formlayout(w); break;
    case WM_SETFOCUS: SetFocus(textofform(w)); break;
    case WM_CLOSE: return SendMessageW(textofform(w), WM_CLOSE, 0, 0);
    case WM_ERASEBKGND:
        if (IsIconic(w)) return 1;
        break;
    case WM_GETMINMAXINFO: {
        LRESULT r = formdefault(w, msg, wp, lp);
        reinterpret_cast<MINMAXINFO*>(lp)->ptMaxPosition = {0, 0};
        return r;
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (d->CtlID == DFC_STATUS) {
            StatusDraw s{d->hwndItem, d->hDC, d->rcItem, int(d->itemID)};
            statusbar_drawpart(&s);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
    case WM_MENUCOMMAND: {
        // the Window menu's list of development windows, the tool bar's
        // buttons and boxes, then the editor's and the session's commands
        UINT cmd = msg == WM_COMMAND ? LOWORD(wp) : GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp));
        HWND text = textofform(w);
        if (cmd >= SFC_WINDOWFIRST && cmd <= SFC_WINDOWLAST) devwinsvc.activate(int(cmd - SFC_WINDOWFIRST));
        else if (msg == WM_COMMAND && toolbarcommand(text, int16_t(LOWORD(wp)), HIWORD(wp))) return 0;
        else if (msg == WM_MENUCOMMAND || (!lp && !HIWORD(wp))) editormenucommand(text, int32_t(cmd));
        break;
    }
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (toolbartooltip(textofform(w), h)) return 1;
        // the user's choice in the outline tree, not the one its refilling makes
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(lp);
        if (h->idFrom == DFC_TREE && h->code == TVN_SELCHANGEDW &&
            (tv->action == TVC_BYMOUSE || tv->action == TVC_BYKEYBOARD))
            devwinsvc.treeline(textofform(w), int32_t(tv->itemNew.lParam));
        break;
    }
    case WM_INITMENUPOPUP:
        menuupdate(textofform(w), reinterpret_cast<HMENU>(wp), findmenuitem);
        break;
    case DWM_TOOLBAR:
        filltoolbar(w, textofform(w));
        if (HWND ruler = GetDlgItem(GetDlgItem(w, DFC_CONTAINER), DFC_RULER)) InvalidateRect(ruler, nullptr, TRUE);
        break;
    case DWM_TOOLSTATES: {
        HWND text = textofform(w);
        toolbarstates(text, GetDlgItem(w, DFC_TOOLBAR));
        InvalidateRect(text, nullptr, FALSE);
        break;
    }
    case WM_WINDOWPOSCHANGING: formposchanging(w, reinterpret_cast<WINDOWPOS*>(lp)); break;
    case WM_SYSCOMMAND: {
        // a minimised tracer stack restored shows all its forms again
        HWND text = textofform(w);
        bool restoring = (wp & 0xFFF0) == SC_RESTORE && IsIconic(w) && devwinsvc.kindof(text) == DW_TRACER;
        LRESULT r = formdefault(w, msg, wp, lp);
        if (restoring)
            devwindows_each([&](HWND t) {
                if (t != text && devwinsvc.samestack(text, t)) showform(t);
            });
        return r;
    }
    case WM_QUERYDRAGICON: {
        // the application icon the class was given, else the system's
        auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(w, GCLP_HICON));
        return reinterpret_cast<LRESULT>(icon ? icon : LoadIconW(nullptr, IDI_APPLICATION));
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        scrolling++;
        SendMessageW(textofform(w), msg, wp, lp);
        scrolling--;
        break;
    case SFM_SCROLLBARS: updatebars(w); break;
    case DWM_LAYOUTQUERY: formlayoutquery(w, reinterpret_cast<RECT*>(lp)); return 1;
    case 5129:
    case 5185: return 1;
    case DWM_DOCKABLE: return setting_on(u"DockableEditWindows", 1) ? 1 : -1;
    case DWM_FLOATSIZE:
        // no Debugger pane here: the form's own rectangle
        GetWindowRect(w, reinterpret_cast<RECT*>(lp));
        return 1;
    }
    return formdefault(w, msg, wp, lp);
}

LRESULT CALLBACK containerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        SetScrollInfo(w, SB_VERT, &si, FALSE);
        SetScrollInfo(w, SB_HORZ, &si, FALSE);
        auto flags = uint32_t(reinterpret_cast<intptr_t>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        if (flags & 0x40000) {
            SetWindowLongPtrW(w, GWL_EXSTYLE, GetWindowLongPtrW(w, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
            win_delstyle(w, WS_BORDER);
        }
        break;
    }
    case WM_SIZE: containerlayout(w); break;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MENUCOMMAND: return SendMessageW(GetParent(w), msg, wp, lp);
    }
    return DefWindowProcW(w, msg, wp, lp);
}

namespace {

// A close asked of a text window.
void closetext(HWND w) {
    HWND form = formoftext(w);
    bool tracer = devwinsvc.kindof(w) == DW_TRACER;
    if (tracer && IsIconic(form)) {
        auto outer = static_cast<HWND>(devwinsvc.outermosttracer(w));
        if (outer && outer != w) {
            SendMessageW(outer, WM_CLOSE, 0, 0);
            return;
        }
    }
    if (tracer && aplrunning()) {
        aplmessagebox(form, u"Can't close while function executing", u"Quorel APL", 0, 1);
        return;
    }
    if (!tracer && !aplrunning()) devwinsvc.docommand(w, CMD_AB);
    else pushkey(CMD_AB);
}

}  // namespace

LRESULT CALLBACK traceproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        devwinsvc.bind(w, int(reinterpret_cast<intptr_t>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams)),
                       openingkind);
        tooltipcreate(w);
        droptarget_register(w);
        break;
    case WM_DESTROY: droptarget_revoke(w); break;
    case WM_SIZE:
        if (GetWindowLongW(w, 0) & 1) {
            SIZE cc = devcell();
            devwinsvc.sized(w, LOWORD(lp) / cc.cx, HIWORD(lp) / cc.cy);
            SendMessageW(formoftext(w), SFM_SCROLLBARS, 0, 0);
        }
        break;
    case WM_PAINT: {
        SendMessageW(formoftext(w), SFM_SCROLLBARS, 0, 0);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        devformsvc.paint(w, dc, &ps.rcPaint);
        marginpaint(w, dc, ps.rcPaint);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        // a tracer's names show their values; an editor's are being edited
        if (DevWindowInfo i{}; msg == WM_MOUSEMOVE && devwinsvc.info(w, &i) && i.kind == JK_TRACER) valuetip_arm(w);
        marginmouse(w, msg, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_SETCURSOR: {
        POINT p;
        if (LOWORD(lp) == HTCLIENT && GetCursorPos(&p) && ScreenToClient(w, &p) &&
            marginmouse(w, WM_SETCURSOR, p.x, p.y))
            return 1;
        break;
    }
    case WM_NOTIFY:
        if (margintip(w, reinterpret_cast<NMHDR*>(lp))) return 0;
        break;
    case WM_CLOSE: closetext(w); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // the message's word holds only 16 bits of the thumb's position
        int32_t request = LOWORD(wp);
        bool thumb = request == SB_THUMBPOSITION || request == SB_THUMBTRACK;
        devwinsvc.scroll(w, msg, request, thumb ? thumbposition(w, wp, msg == WM_VSCROLL) : 0);
        return 0;
    }
    case WM_MOUSEACTIVATE: SetFocus(w); return MA_ACTIVATE;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(devformsvc.aplfont());
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_NCDESTROY:
        if (lasttoplevel == w) lasttoplevel = nullptr;
        for (int32_t key : {PROP_RETURNFOCUS, 66, PROP_SHOWSTATE}) window_prop_delete(w, key);
        devwinsvc.release(w);
        break;
    case SFM_SCROLLBARS: return SendMessageW(formoftext(w), msg, wp, lp);
    case PM_FONTS:
        if (HWND tip = reinterpret_cast<HWND>(window_prop_get(w, PROP_TOOLTIP)))
            SendMessageW(tip, WM_SETFONT, wp, TRUE);
        break;
    case DWM_STATUSAGAIN:
        if (HWND bar = GetDlgItem(formoftext(w), DFC_STATUS)) statusbar_refresh(bar, 7);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}
