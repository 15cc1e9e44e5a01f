// Menus brought up to date as they drop down, and the editor menu's commands.
#include "winshell/winmenuupd.h"

#include "appshell/sesscmd.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "appshell/devmargin.h"
#include "appshell/devmenus.h"
#include "appshell/kbcommands.h"
#include "appshell/printjob.h"
#include "controls/hotkey.h"
#include "controls/hotkey_win32.h"
#include "guiobj/kbshortcut.h"
#include "state/settings.h"
#include "tools/refactor_win32.h"

namespace {

// The session menu objects are the session's: until it gives their items'
// actions no item carries one.
int32_t itemaction_standin(HMENU, int32_t) { return 0; }
// The shell's states that gray whole menus, until the configuration dialog
// and the session's blocked state exist.
bool configuring_standin() { return false; }
bool blocked_standin() { return false; }
// The session menu object whose menu handle this is: the session object's
// menus come with the session window, none until then.
void* sessionmenuobject_standin(HWND, HMENU) { return nullptr; }
// Its DropDown event, signalled as it opens.
void sessiondropdown_standin(void*) {}
// The tools whose windows the session rules ask about, none of them built:
// no language bar, status window or event viewer, no .NET domain, no link,
// the session manager's load allowed, nothing to print, no exposure option.
SessionMenuExtra tools_standin() { return {0, false, false, false, false, false, true, false, false, false, 0}; }
// The interpreter's side of idebusy, until the session window gives it.
BusyInputs busyinputs_standin(bool gateforbids) { return {gateforbids, false, 1, false, false, false, false}; }

struct Ctx {
    HMENU menu;
    FindMenuItem find;
};

int32_t itemof(void* c, int32_t command) {
    auto* x = static_cast<Ctx*>(c);
    return x->find(x->menu, command);
}
bool has(void* c, int32_t command) { return itemof(c, command) != 0; }
void enable(void* c, int32_t command, bool on) {
    if (int32_t id = itemof(c, command))
        EnableMenuItem(static_cast<Ctx*>(c)->menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}
void check(void* c, int32_t command, bool on) {
    if (int32_t id = itemof(c, command))
        CheckMenuItem(static_cast<Ctx*>(c)->menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
void setcaption(HMENU menu, int32_t id, const char16_t* text) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text));
    SetMenuItemInfoW(menu, id, FALSE, &mi);
}
void caption(void* c, int32_t command, const char16_t* text) {
    if (int32_t id = itemof(c, command)) setcaption(static_cast<Ctx*>(c)->menu, id, text);
}
void shortcut(void* c, int32_t command, int32_t code) {
    if (int32_t id = itemof(c, command)) showshortcut(static_cast<Ctx*>(c)->menu, code, id);
}
void all(void* c, bool gray) { enableall(nullptr, static_cast<Ctx*>(c)->menu, gray); }

// The item's caption (at most 256 characters) into out: false when the menu has no such item.
bool itemtext(HMENU menu, int32_t id, char16_t* out, int cap) {
    out[0] = 0;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = reinterpret_cast<wchar_t*>(out);
    mi.cch = UINT(cap);
    return GetMenuItemInfoW(menu, id, FALSE, &mi);
}

// The templates of the caption items, remembered as first found with the
// caption written over them: a caption once written must not serve as the
// next template.  An item that no longer reads what was written (a new menu,
// even one given a destroyed menu's handle, or a caption set anew) gives its
// own text as the template.  (The session's menu objects will give their
// Caption property instead.)
struct Template {
    HMENU menu;
    int32_t id;
    char16_t text[257], written[257];
};
std::vector<Template> templates;

Template& captiontemplate(HMENU menu, int32_t id) {
    std::erase_if(templates, [](const Template& t) { return !IsMenu(t.menu); });
    char16_t now[257];
    itemtext(menu, id, now, 257);
    auto t = std::find_if(templates.begin(), templates.end(),
                          [&](const Template& t) { return t.menu == menu && t.id == id; });
    if (t == templates.end()) t = templates.insert(t, Template{menu, id, {}, {}});
    else if (std::u16string_view(now) == t->written) return *t;
    std::char_traits<char16_t>::copy(t->text, now, 257);
    return *t;
}

bool rewrite(HMENU menu, int32_t id, const char16_t* subject, bool stop, int32_t line) {
    char16_t out[257];
    Template& t = captiontemplate(menu, id);
    bool built = stop ? stopcaptiontext(t.text, subject, line, out) : helpcaptiontext(t.text, subject, out);
    setcaption(menu, id, out);
    std::char_traits<char16_t>::copy(t.written, out, 257);
    EnableMenuItem(menu, id, MF_BYCOMMAND | (built ? MF_ENABLED : MF_GRAYED));
    return built;
}

}  // namespace

int32_t findmenuitem(HMENU menu, int32_t command) {
    for (int k = GetMenuItemCount(menu) - 1; k >= 0; k--) {
        UINT id = GetMenuItemID(menu, k);
        if (id == UINT(-1)) continue;
        if (int32_t(id) == command || itemaction_standin(menu, int32_t(id)) == command) return int32_t(id);
    }
    return 0;
}

void shortcuttext(int32_t code, char16_t* out) {
    // the key the command answers to: the one given it, else its default
    hotkeytext(kbsc_keyvalue(code, 3), out);
}

void showshortcut(HMENU menu, int32_t code, int32_t item) {
    char16_t key[HOTKEYNAMEMAX], old[257], now[257];
    shortcuttext(code, key);
    if (!itemtext(menu, item, old, 257)) return;
    captionwithshortcut(old, key, now);
    setcaption(menu, item, now);
}

void shortcuts(HWND, HMENU menu, FindMenuItem find) {
    if (devpreviewprocess()) return;
    for (const ShortcutAction& a : shortcutactions)
        if (int32_t id = find(menu, a.command)) showshortcut(menu, a.code, id);
}

void enableall(void*, HMENU menu, bool gray) {
    for (int k = GetMenuItemCount(menu) - 1; k >= 0; k--)
        EnableMenuItem(menu, k, MF_BYPOSITION | (gray ? MF_GRAYED : MF_ENABLED));
}

int32_t idebusy(HWND window) {
    DevWindowInfo i{};
    if (!devwinsvc.info(window, &i)) return 0;
    return idebusyof(busyinputs_standin(i.readonly));
}

bool stopcaption(HWND window, HMENU menu, FindMenuItem find) {
    int32_t id = find(menu, CM_OBJSTOP);
    if (!id) return false;
    DevName name{};
    bool function = devwinsvc.currentname(window, &name) && name.name && name.nameclass == 3;
    return rewrite(menu, id, function ? name.name : nullptr, true, name.line);
}

bool helpcaption(HWND window, HMENU menu, FindMenuItem find) {
    int32_t id = find(menu, CM_OBJHELP);
    if (!id) return false;
    DevName name{};
    bool text = devwinsvc.currentname(window, &name) && name.help;
    return rewrite(menu, id, text ? name.help : nullptr, false, 0);
}

void menuupdate(HWND window, HMENU menu, FindMenuItem find) {
    MenuState s{};
    if (!devwinsvc.info(window, &s.w)) {
        s.w = {};
        s.w.kind = DW_NONE;
    }
    s.busy = idebusy(window);
    s.configuring = configuring_standin();
    s.printing = printing;
    s.blocked = blocked_standin();
    s.autoformat = autoformatsetting();
    s.highlightall = highlightallmatches;
    s.tsm = tsmmask();
    void* object = sessionmenuobject_standin(window, menu);
    if (object) sessiondropdown_standin(object);
    shortcuts(window, menu, find);
    Ctx c = {menu, find};
    MenuOps ops = {&c, has, enable, check, caption, shortcut, all};
    if (!object) {
        resmenurules(s, ops);
        // the Refactor commands that the cursor's place allows, of those the rules left on
        if (find(menu, CM_REFACTOR)) refactor_menu(window, menu);
        return;
    }
    SessionMenuExtra x = tools_standin();
    x.trapflags = int32_t(setting_int(u"TrapFlags", 2));
    DevName name{};
    if (devwinsvc.currentname(window, &name)) {
        x.nameclass = name.nameclass != 0;
        x.helpknown = helpknows(name.help ? name.help : name.name);
    }
    sessmenurules(s, x, ops);
    // the captions after the rules, which enable their items only when built
    stopcaption(window, menu, find);
    helpcaption(window, menu, find);
}

int32_t editormenutable(HWND window, int32_t command) {
    if (int32_t code = editormenucode(command)) {
        devwinsvc.runcode(window, code);
        return 1;
    }
    DevWindowInfo i{};
    devwinsvc.info(window, &i);
    switch (command) {
    case CM_FULLSCRIPT: togglefullscript((i.edittype & 0x200) ? 1 : 0); return 1;
    case CM_AUTOFORMAT: autoformatscripts = !autoformatsetting(); return 1;
    case CM_HIGHLIGHTALL: highlightallmatches = !highlightallmatches; return 1;
    case CM_CLOSEAPPDOMAIN: return 1;  // no .NET application domain is ever made
    default: break;
    }
    if (refactor_command(window, command)) return 1;
    if (command >= CM_SYNTAX0 && command <= 61542) {
        devwinsvc.option(window, command);
        return 1;
    }
    return 0;
}

int32_t editormenucommand(HWND window, int32_t command) {
    return editormenutable(window, command) || sessioncommand(window, command, 0);
}
